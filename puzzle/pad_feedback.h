// PadFeedback: what a target pad shows and plays, beside the pad and without touching it.
//
// It reads the pad on its own object (any TargetPad class) only through its tag table and
// the trigger events the pad also gets, so the pad's rules, fields and flags stay as they are.
//
// - At activation the plate gets a frame fitted to it ("Frame" child, scaled to the plate)
//   and the symbol of its shape ("Symbol" child): the mesh of the first object in the scene
//   that carries one of the pad's tags, laid flat, so the match reads without colour.
// - A shape the pad takes (its tag is in the table and the pad has an animation controller,
//   the same test the pad makes): the plate flashes for `flashTime` seconds, the "Yes" child's
//   sound plays, the "Door" child's sound plays, and the scene's DoorMarker points at the
//   door when it is off screen. The plate then stays lit while such a shape is on it, and
//   the pad's PointLight (dark until then, in the plate's colour) shines on the shape.
// - Any other carried shape (an object with a rigid body and a tag that is not the
//   character's): the "No" child's sound plays and the "No" child (a mark) shows for
//   `markTime` seconds.
// Missing children or sounds skip their part only.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine { class Collider; class MeshRenderer; class Object; class PointLight; }

namespace game {

class TargetPad;
class DoorMarker;

class PadFeedback : public engine::Component {
public:
    float flashTime = 0.6f;                  ///< seconds the plate glows after a match
    glm::vec3 flash{0.9f, 0.9f, 0.9f};       ///< emission added at the start of the flash
    float markTime = 0.8f;                   ///< seconds the "no" mark shows
    glm::vec3 lit{0.3f, 0.3f, 0.3f};         ///< emission added while a shape it takes is on it

    /// What the last shape to enter got: "yes", "no" or "" (nothing yet). For tests and tools.
    const std::string& lastAnswer() const { return lastAnswer_; }
    /// The mesh drawn as the pad's symbol ("" when no shape in the scene carries its tags).
    const std::string& symbolMesh() const { return symbolMesh_; }

    /// True when `tag` is one the pad on this object takes (and the pad can act).
    bool takes(const std::string& tag) const;

    void onActivate() override;
    void onEnter(engine::Collider& other) override;
    void onLeave(engine::Collider& other) override;
    void onFrame() override;

private:
    void fitFrame();
    void drawSymbol();
    void answerYes();
    void answerNo();
    void showPlate();

    engine::Ref<TargetPad> pad_;
    engine::Ref<engine::MeshRenderer> plate_;
    engine::Ref<engine::Object> mark_;
    engine::Ref<engine::PointLight> light_;
    float lightIntensity_ = 0.0f;
    glm::vec3 plateEmission_{0.0f};
    float flashLeft_ = 0.0f;
    float markLeft_ = 0.0f;
    int takenInside_ = 0;  ///< colliders of taken shapes inside the trigger
    std::string lastAnswer_;
    std::string symbolMesh_;
};

}  // namespace game
