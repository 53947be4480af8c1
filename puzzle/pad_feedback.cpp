/*
 * Activation looks up the pad, plate, light and mark and stores the plate's emission and the
 * light's intensity as baselines. Trigger events choose an answer through takes(), and onFrame()
 * runs down one timer for the flash and one for the mark. showPlate() rebuilds the plate and light
 * from the baselines, the count of taken colliders and the flash time left, so repeated calls
 * never add up.
 */
#include "puzzle/pad_feedback.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/point_light.h"
#include "puzzle/door_marker.h"
#include "puzzle/target_pad.h"

namespace game {

namespace {
// The plate the prefab's frame was built for.
constexpr float kFramedPlate = 1.6f;

void playChild(engine::Object& o, const char* name) {
    if (auto* child = o.findChild(name))
        if (auto* s = child->find<engine::AudioSource>()) s->play();
}
}  // namespace

bool PadFeedback::takes(const std::string& tag) const {
    const TargetPad* pad = pad_.get();
    if (!pad || !object().find<engine::Animator>()) return false;
    auto e = pad->entries();
    return std::any_of(e.begin(), e.end(), [&](const PadEntry& entry) { return tag == entry.tag; });
}

void PadFeedback::onActivate() {
    pad_ = object().find<TargetPad>();
    plate_ = object().find<engine::MeshRenderer>();
    if (plate_) plateEmission_ = plate_->emission;
    light_ = object().find<engine::PointLight>();
    if (auto* l = light_.get()) {
        // Read before the light is darkened: showPlate() multiplies by this value, so a zero
        // stored here would keep the light dark for good.
        lightIntensity_ = l->intensity;
        l->intensity = 0.0f;
        if (plate_) l->color = plate_->color;
    }
    mark_ = object().findChild("No");
    if (mark_) mark_->setActive(false);
    fitFrame();
    drawSymbol();
}

void PadFeedback::fitFrame() {
    engine::Object* frame = object().findChild("Frame");
    if (!frame || !plate_) return;
    glm::vec3 s = plate_->meshScale;
    // A plate 3.2 wide doubles the frame in x; y stays at 1, so the frame's height does not grow
    // with the plate.
    frame->setLocalScale({s.x / kFramedPlate, 1.0f, s.z / kFramedPlate});
}

void PadFeedback::drawSymbol() {
    engine::Object* symbol = object().findChild("Symbol");
    if (!symbol) return;
    auto* mesh = symbol->find<engine::MeshRenderer>();
    const TargetPad* pad = pad_.get();
    symbolMesh_.clear();
    if (pad && mesh)
        for (const PadEntry& e : pad->entries()) {
            // Entries are tried in table order; one whose tag has no object, or an object without
            // a renderer, passes the search on to the next.
            engine::Object* shape = scene().findWithTag(e.tag);
            if (!shape) continue;
            auto* look = shape->findInChildren<engine::MeshRenderer>();
            if (!look) continue;
            symbolMesh_ = look->mesh;
            break;
        }
    // Also covers a symbol without a renderer: the mesh name is filled only when `mesh` is set, so
    // `mesh` is not null below.
    if (symbolMesh_.empty()) {
        symbol->setActive(false);
        return;
    }
    mesh->mesh = symbolMesh_;
    // The prisms' outlines face along z: turn them to face up so they lie on the plate.
    bool prism = symbolMesh_ == "star" || symbolMesh_ == "triangle";
    symbol->setLocalRotation(prism ? glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)) : glm::quat(1, 0, 0, 0));
    // The thin side is z for a prism, because the turn above brings that axis upright, and y for
    // any other mesh.
    mesh->meshScale = prism ? glm::vec3(0.9f, 0.9f, 0.03f) : glm::vec3(0.7f, 0.03f, 0.7f);
    // Two pads laid on one wide plate (a pad per shape) show their symbols side by side.
    if (plate_ && plate_->meshScale.x >= 2.0f * kFramedPlate * 0.8f) {
        // Reached from a plate width of 2.56 (2 x 1.6 x 0.8). Pads within 0.05 of this one, itself
        // included, count as sharing the plate, and their order in the scene's object list gives
        // each its own side.
        int before = 0, sharing = 0;
        bool seenSelf = false;
        for (const auto& o : scene().objects()) {
            if (!o->find<PadFeedback>() || glm::distance(o->worldPosition(), object().worldPosition()) > 0.05f) continue;
            ++sharing;
            if (o.get() == &object()) seenSelf = true;
            else if (!seenSelf) ++before;
        }
        if (sharing == 2) {
            glm::vec3 p = symbol->localPosition();
            // On a plate 3.2 wide the first pad's symbol goes to x = -0.8 and the second's to 0.8,
            // the middle of each half.
            p.x = (before == 0 ? -0.25f : 0.25f) * plate_->meshScale.x;
            symbol->setLocalPosition(p);
        }
    }
}

void PadFeedback::onEnter(engine::Collider& other) {
    const engine::Object& o = other.object();
    const std::string& tag = o.tag();
    if (takes(tag)) {
        // Counted before the answer, since answerYes() calls showPlate(), which reads the count.
        ++takenInside_;
        answerYes();
        return;
    }
    // Only carried shapes get a "no": the character, scenery and untagged bodies pass quietly.
    if (tag == "Player" || tag == "Untagged" || !other.attachedBody()) return;
    answerNo();
}

void PadFeedback::onLeave(engine::Collider& other) {
    // The guard keeps the count from going below zero when an exit comes without a counted entry.
    if (takenInside_ > 0 && takes(other.object().tag())) --takenInside_;
    showPlate();
}

void PadFeedback::showPlate() {
    // k falls from 1 to 0 over the flash, and a zero flashTime gives 0 instead of a division by
    // zero. With a shape inside and half the flash left, the light shines at 1.5 times its stored
    // intensity.
    float k = flashTime > 0.0f ? flashLeft_ / flashTime : 0.0f;
    if (auto* l = light_.get()) l->intensity = lightIntensity_ * ((takenInside_ > 0 ? 1.0f : 0.0f) + k);
    if (!plate_) return;
    plate_->emission = plateEmission_ + (takenInside_ > 0 ? lit : glm::vec3(0.0f)) + flash * k;
}

void PadFeedback::answerYes() {
    lastAnswer_ = "yes";
    flashLeft_ = flashTime;
    showPlate();  // at once, not at the next frame
    playChild(object(), "Yes");
    engine::Object* door = object().findChild("Door");
    if (!door) return;
    if (auto* s = door->find<engine::AudioSource>()) s->play();
    if (auto* marker = findDoorMarker(scene())) marker->point(door->worldPosition());
}

void PadFeedback::answerNo() {
    lastAnswer_ = "no";
    markLeft_ = markTime;
    if (mark_) mark_->setActive(true);  // first: a hidden object's sound does not play
    playChild(object(), "No");
}

void PadFeedback::onFrame() {
    float dt = time().unscaledFrame();
    if (flashLeft_ > 0.0f) {
        // Clamped to exactly zero, so the last showPlate() of a flash runs with k = 0 and leaves
        // no trace of it.
        flashLeft_ = std::max(0.0f, flashLeft_ - dt);
        showPlate();
    }
    if (markLeft_ > 0.0f) {
        markLeft_ = std::max(0.0f, markLeft_ - dt);
        if (markLeft_ == 0.0f && mark_) mark_->setActive(false);
    }
}

}  // namespace game
