// The main menu (mainmenu) and the pause menu (pausemenuu). Their operations are called by
// interface buttons by name. A load resets the carry state, shows the loading screen and
// starts the loading routine, which writes the progress into the slider and the percentage
// text once per frame until the load is done (or the scene that owns it is gone). A load that
// fails shows kLoadFailedText on the loading screen for kLoadFailedSeconds, then the screen
// goes and the player is where they were.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

namespace game {

inline constexpr const char* kLoadFailedText = "This level cannot be loaded";
inline constexpr float kLoadFailedSeconds = 2.5f;

class MenuBase : public engine::Component {
public:
    engine::Ref<engine::Object> loadingScreen;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> progressText;

    /// Resets the carry state and loads the scene with build index `sceneindex`.
    void Loadlevel(int sceneindex);
    /// Asks the application to quit and resets the carry state.
    void QuitGame();
    /// Starts the loading routine for `sceneindex` on this component.
    void LoadAsynchronously(int sceneindex);
};

class mainmenu : public MenuBase {};

class pausemenuu : public MenuBase {
public:
    /// Stops game time (time scale 0).
    void pause();
    /// Game time runs again (time scale 1).
    void resume();
};

}  // namespace game
