// The running state machine of one Animator: per layer the current state, its normalised
// time and the cross-fade in progress, and the objects the clips pose with their rest
// placements. The controller it runs on is shared and never changed.
//
// Order within one step (advance): per layer, the current state's reset triggers are
// cleared, the states' times advance, then at most one transition fires (from-any
// transitions first, then the current state's own in file order; the current state's own
// are not checked during a cross-fade). Root motion comes from layer 0 only. The pose
// (applyPose) is computed afterwards from the new times, layer by layer.
#pragma once

#include <vector>

#include "engine/anim/controller.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

struct LayerRun {
    int state = 0;
    double time = 0.0;    ///< normalised time of `state`
    int from = -1;        ///< state being faded out, or -1
    double fromTime = 0.0;
    float fadeElapsed = 0.0f;
    float fadeDuration = 0.0f;
};

struct BoundTarget {
    Ref<Object> object;  ///< null when the path names no object
    glm::vec3 restPosition{0.0f};
    glm::quat restRotation{1, 0, 0, 0};
    glm::vec3 restScale{1.0f};
    bool restActive = true;
};

/// One clip of a motion with its blend weight.
struct Leaf {
    int clip = -1;
    float weight = 0.0f;
};

/// The clips a motion plays at the current parameter values, with weights summing to w.
void collectLeaves(const Motion& motion, const std::vector<AnimatorParam>& params, float w, std::vector<Leaf>& out);

struct AnimatorState {
    std::vector<LayerRun> layers;
    std::vector<BoundTarget> targets;  ///< per controller path

    /// Binds the controller's paths under `root` and starts every layer in its default state.
    void start(const AnimatorController& c, Object& root);
    /// Advances by dt seconds of animation time; returns the root position change (local space).
    glm::vec3 advance(const AnimatorController& c, std::vector<AnimatorParam>& params, float dt);
    /// Writes the pose of the current times to the bound objects.
    void applyPose(const AnimatorController& c, const std::vector<AnimatorParam>& params);

private:
    struct Accum {
        glm::vec3 position{0.0f};
        glm::quat rotation{0, 0, 0, 0};
        glm::vec3 scale{0.0f};
        float wPosition = 0, wRotation = 0, wScale = 0, wOn = 0, wOff = 0;
    };
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 scale{1.0f};
        bool active = true;
    };
    void contribute(const AnimatorController& c, const LayerDef& layer, const StateDef& state, double time,
                    float weight, const std::vector<AnimatorParam>& params);

    std::vector<Leaf> leaves_;  // scratch
    std::vector<Accum> accum_;
    std::vector<Pose> pose_;
};

}  // namespace engine
