/*
 * Tells the engine's component registry about the progression components: the name each is known
 * by, the fields that can be set and the methods that can be called by name. The numbered zone
 * classes and the per-level fields of Unlocklevel are expanded from the lists in levels.h, and the
 * rest are written out by hand. Small templates hold what several classes share. The quoted names
 * are what outside data and buttons refer to, so renaming a C++ member does not require changing
 * its string, and changing a string breaks whatever uses it.
 */
#include "progression/register.h"

#include "engine/core/registry.h"
#include "progression/end_zones.h"
#include "progression/hide_after.h"
#include "progression/explain_once.h"
#include "progression/hide_on_back.h"
#include "progression/hint_recall.h"
#include "progression/pause_control.h"
#include "progression/tutorial.h"
#include "progression/level_lock.h"
#include "progression/level_select_view.h"
#include "progression/menus.h"
#include "progression/profile_store.h"
#include "progression/save_notice.h"
#include "progression/scene_by_name.h"
#include "progression/services.h"
#include "progression/show_hide.h"
#include "progression/station_sign.h"
#include "progression/unlock_level.h"
#include "progression/volume_setting.h"

namespace game {

namespace {

// The fields are named through EndZone, so one body serves unlocklevel2 to unlocklevel20 and
// GATEWINE; only the type and the registered name differ.
template <class T>
void registerEndZone(engine::ComponentRegistry& r, const char* name) {
    r.add<T>(name)
        .field("ticketsorce", &EndZone::ticketsorce)  // replaced at activation by the zone's own source
        .field("heart1", &EndZone::heart1)
        .summary("End zone: when the character arrives, shows heart1, raises the level's unlock flag and plays its sound.");
}

// Used for loadlevel1 to loadlevel20, which share the single LOAD field.
template <class T>
void registerLoadZone(engine::ComponentRegistry& r, const char* name) {
    r.add<T>(name).field("LOAD", &LoadZone::LOAD).summary("Load zone: shows LOAD when the character arrives.");
}

// Adds the members both menus inherit from MenuBase. It takes the caller's builder by reference,
// so the caller can go on adding its own methods and summary to the same type.
template <class T>
void registerMenu(engine::TypeBuilder<T>& b) {
    b.field("loadingScreen", &MenuBase::loadingScreen)
        .field("slider", &MenuBase::slider)
        .field("progressText", &MenuBase::progressText)
        .method("Loadlevel", &MenuBase::Loadlevel)
        .method("QuitGame", &MenuBase::QuitGame)
        .method("LoadAsynchronously", &MenuBase::LoadAsynchronously);
}

}  // namespace

void registerProgressionComponents(engine::ComponentRegistry& r) {
// For N = 2 this expands to registerEndZone<unlocklevel2>(r, "unlocklevel2"): #N turns the number
// into a string, and the compiler joins the two neighbouring literals.
#define SHAPES_REGISTER_END_ZONE(N) registerEndZone<unlocklevel##N>(r, "unlocklevel" #N);
    SHAPES_UNLOCKABLE_LEVELS(SHAPES_REGISTER_END_ZONE)
#undef SHAPES_REGISTER_END_ZONE
    registerEndZone<GATEWINE>(r, "GATEWINE");
// This list starts at 1, unlike the one above: level 1 can be loaded but has no unlock to record,
// so there is a loadlevel1 and no unlocklevel1.
#define SHAPES_REGISTER_LOAD_ZONE(N) registerLoadZone<loadlevel##N>(r, "loadlevel" #N);
    SHAPES_ALL_LEVELS(SHAPES_REGISTER_LOAD_ZONE)
#undef SHAPES_REGISTER_LOAD_ZONE

    auto unlock = r.add<Unlocklevel>("Unlocklevel");
// Two passes over the list give Unlocklevel two fields per level, 38 in all: levvelN, the value
// that recordOf copies, and levelN. The names differ by a single letter group, so take care not to
// swap them.
#define SHAPES_REGISTER_LEVVEL(N) unlock.field("levvel" #N, &Unlocklevel::levvel##N);
    SHAPES_UNLOCKABLE_LEVELS(SHAPES_REGISTER_LEVVEL)
#undef SHAPES_REGISTER_LEVVEL
#define SHAPES_REGISTER_LOCK(N) unlock.field("level" #N, &Unlocklevel::level##N);
    SHAPES_UNLOCKABLE_LEVELS(SHAPES_REGISTER_LOCK)
#undef SHAPES_REGISTER_LOCK
    unlock.summary("Level select: takes over unlock flags, saves them and hides the locks of unlocked levels.");

    // Only the record is set from outside. The tiles are found by their names among the object's
    // children, and the built levels are read from the scene list at activation.
    r.add<LevelTiles>("LevelTiles")
        .field("levels", &LevelTiles::levels)
        .summary("Level select grid: numbers on locked tiles, a star on finished levels, \"coming soon\" on levels not built.");
    // The button itself is not a field: ContinueButton::onFrame looks for it on its own object, so
    // the component must sit beside an engine::Button to have a level to pass on.
    r.add<ContinueButton>("ContinueButton")
        .field("levels", &ContinueButton::levels)
        .field("label", &ContinueButton::label)
        .summary("Play button: loads the furthest unlocked level and reads \"Continue\" once a level is unlocked.");
    // Has no fields, because the text is looked up on the same object and the title comes from the
    // scene's name.
    r.add<LevelTitleText>("LevelTitleText").summary("Shows the current level's number and name (\"Level 3 \u00b7 The Ferry\").");

    auto main = r.add<mainmenu>("mainmenu");
    registerMenu(main);
    main.summary("Main menu operations: Loadlevel(index), QuitGame().");
    auto pause = r.add<pausemenuu>("pausemenuu");
    registerMenu(pause);
    // Registered for pausemenuu alone, so a button cannot call pause or resume on a mainmenu.
    pause.method("pause", &pausemenuu::pause).method("resume", &pausemenuu::resume);
    pause.summary("Pause menu operations: Loadlevel(index), QuitGame(), pause(), resume().");
    // The references may be left unset, as PauseControl tests them before use. pauseNow can be
    // called by name and goes through the same blocking check as Escape, so a call while the
    // game-over panel shows does nothing.
    r.add<PauseControl>("PauseControl")
        .field("menu", &PauseControl::menu)
        .field("panel", &PauseControl::panel)
        .field("pauseButton", &PauseControl::pauseButton)
        .field("gameOver", &PauseControl::gameOver)
        .field("levelComplete", &PauseControl::levelComplete)
        .method("pauseNow", &PauseControl::pauseNow)
        .summary("Escape and focus loss pause; the pause button is hidden over the game-over and level-complete panels.");
    r.add<ExplainOnce>("ExplainOnce")
        .field("when", &ExplainOnce::when)
        .summary("A caption shown the first time in a run that the control `when` is shown.");
    r.add<HideOnBack>("HideOnBack").summary("Escape (the back key) hides this object: a menu page goes back.");
    r.add<HintRecall>("HintRecall").method("showAgain", &HintRecall::showAgain).summary("Shows the level's hints again.");
    // `throw` is a reserved word in C++, so that field cannot follow the short form of `take`.
    r.add<Tutorial>("Tutorial")
        .field("text", &Tutorial::text)
        .field("joystick", &Tutorial::joystick)
        .field("touchField", &Tutorial::touchField)
        .field("take", &Tutorial::take)
        .field("throwButton", &Tutorial::throwButton)
        .field("walkText", &Tutorial::walkText)
        .field("cameraText", &Tutorial::cameraText)
        .field("takeText", &Tutorial::takeText)
        .field("throwText", &Tutorial::throwText)
        .field("doneText", &Tutorial::doneText)
        .summary("Teaches walking, the camera, TAKE and THROW step by step, each hint waiting for its action.");

    r.add<SceneByName>("SceneByName")
        .field("menu", &SceneByName::menu)
        .method("Loadscene", &SceneByName::Loadscene)
        .summary("Loads the scene of the given name through a menu (the practice yard, whose build index moves).");

    r.add<volumscribt>("volumscribt")
        .field("audioMixer", &volumscribt::audioMixer)
        .method("Setvolume", &volumscribt::Setvolume)
        .summary("Passes a volume value to the mixer's exposed parameter \"volume\".");
    r.add<VolumeSetting>("VolumeSetting")
        .field("audioMixer", &VolumeSetting::audioMixer)
        .field("slider", &VolumeSetting::slider)
        .field("profile", &VolumeSetting::profile)
        .field("settleSeconds", &VolumeSetting::settleSeconds)
        .summary("Shows the run's volume on the menu slider and keeps it in the profile store across restarts.");
    r.add<adsinterstitial>("adsinterstitial")
        .field("androidGameID", &adsinterstitial::androidGameID)
        .field("lastshowIntTime", &adsinterstitial::lastshowIntTime)
        .method("showInterstitial", &adsinterstitial::showInterstitial)
        .summary("Requests an interstitial advertisement at most once per 250 s of game time.");
    r.add<HideAfter>("HideAfter")
        .field("seconds", &HideAfter::seconds)
        .summary("Hides its own object after it has been shown for `seconds` of game time (a level's opening hint).");

    r.add<ShowHide>("ShowHide")
        .field("target", &ShowHide::target)
        .method("show", &ShowHide::show)
        .method("hide", &ShowHide::hide)
        .method("toggle", &ShowHide::toggle)
        .summary("Shows or hides an object (default: its own) when a button calls show, hide or toggle.");
    r.add<StationSign>("StationSign")
        .field("sign", &StationSign::sign)
        .summary("Shows `sign` when the character arrives and hides the signs beside it (the practice yard's stations).");
    r.add<LevelLock>("LevelLock")
        .summary("On a level button's lock: takes the presses on it, so a locked level cannot be started.");
    r.add<SaveNotice>("SaveNotice")
        .field("notice", &SaveNotice::notice)
        .summary("Shows `notice` while progress cannot be saved (the last save failed), hides it after a save succeeds.");
    // fileName comes from outside, which is why ProfileStore::onActivate checks it and falls back
    // to "Profile.bin". The functions get, set and write are not registered, so they are reached
    // from C++ code and not by name from a button.
    r.add<ProfileStore>("ProfileStore")
        .field("fileName", &ProfileStore::fileName)
        .summary("General key-value store in the data folder, loaded at activation and written at quit.");
}

}  // namespace game
