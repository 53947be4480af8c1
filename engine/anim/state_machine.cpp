// State machine steps and pose blending (rules in docs/animation.md).
//
// A blend tree plays its clips in step: one normalised time for the whole state, each clip
// sampled at that fraction of its own length, the state's length being the blend-weighted
// mean of the clip lengths. Poses are offsets from the rest placement (position added,
// rotation applied on top, scale multiplied); each layer blends its offsets over the ones
// below it by layer weight × the share of blend weight that keys the channel, so a state
// that keys nothing leaves the layers below it visible.
#include "engine/anim/state_machine.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Runs an animator in two phases that share per-layer run state. advance() moves each layer's
// normalised time, returns the root motion and fires transitions; applyPose() samples the clips at
// the times advance() left behind and writes the result to the bound objects. start() has to come
// first, because it sizes the arrays both phases index by layer or path. Both flatten blend trees
// into weighted clip leaves through collectLeaves(), using one scratch list that is cleared before
// each use, so its contents last only until the next flattening.
float paramValue(const std::vector<AnimatorParam>& params, int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= params.size()) return 0.0f;
    const AnimatorParam& p = params[static_cast<std::size_t>(i)];
    return p.type == ParamType::Int ? static_cast<float>(p.i) : p.f;
}

// Equals and NotEquals compare the integer field with the threshold truncated toward zero, so a
// threshold of 2.9 matches 2. The parameter index is used directly here and must be valid.
bool holds(const Condition& c, const std::vector<AnimatorParam>& params) {
    const AnimatorParam& p = params[static_cast<std::size_t>(c.param)];
    switch (c.op) {
    case Condition::Op::IsTrue: return p.b;
    case Condition::Op::IsFalse: return !p.b;
    case Condition::Op::Greater: return paramValue(params, c.param) > c.value;
    case Condition::Op::Less: return paramValue(params, c.param) < c.value;
    case Condition::Op::Equals: return p.i == static_cast<int>(c.value);
    case Condition::Op::NotEquals: return p.i != static_cast<int>(c.value);
    }
    return false;
}

// Expects positions in ascending x, one per child. With positions 0, 2, 6 and x = 3, the second
// segment is chosen, u = 1/4, and its two children get 0.75w and 0.25w.
void blend1D(const Motion& m, const std::vector<AnimatorParam>& params, float w, std::vector<Leaf>& out) {
    const auto& pos = m.positions;
    float x = paramValue(params, m.paramX);
    // Values at or beyond either end give the whole weight to the end child, which leaves x
    // strictly inside the range for the segment search.
    if (x <= pos.front().x) return collectLeaves(m.children.front(), params, w, out);
    if (x >= pos.back().x) return collectLeaves(m.children.back(), params, w, out);
    for (std::size_t i = 0; i + 1 < pos.size(); ++i) {
        // The first segment whose right end reaches x wins. Its left end is then strictly below x,
        // so the divisor is positive even when two positions coincide.
        if (x > pos[i + 1].x) continue;
        float u = (x - pos[i].x) / (pos[i + 1].x - pos[i].x);
        collectLeaves(m.children[i], params, w * (1.0f - u), out);
        collectLeaves(m.children[i + 1], params, w * u, out);
        return;
    }
}

// Gradient-band interpolation over freely placed points: each child's influence falls
// linearly to zero toward every other child, then the influences are normalised. It gives
// exact weights at the points and linear blends along the lines between neighbours.
void blend2D(const Motion& m, const std::vector<AnimatorParam>& params, float w, std::vector<Leaf>& out) {
    const auto& pos = m.positions;
    const glm::vec2 p(paramValue(params, m.paramX), paramValue(params, m.paramY));
    const std::size_t n = pos.size();
    if (n == 1) return collectLeaves(m.children[0], params, w, out);
    // Up to 32 children use the stack buffer; only larger trees pay for a heap allocation.
    float h[32];
    std::vector<float> big;
    float* hw = h;
    if (n > 32) {
        big.resize(n);
        hw = big.data();
    }
    float sum = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        float v = 1.0f;
        // Once the influence is zero no other child can raise it, so the scan stops early.
        for (std::size_t j = 0; j < n && v > 0.0f; ++j) {
            if (j == i) continue;
            glm::vec2 ij = pos[j] - pos[i];
            // f is 1 at point i, 0 at point j and linear between. For points (0,0) and (1,0) with
            // p = (0.25,0), the influences are 0.75 and 0.25.
            float f = 1.0f - glm::dot(p - pos[i], ij) / glm::dot(ij, ij);
            v = std::min(v, std::clamp(f, 0.0f, 1.0f));
        }
        hw[i] = v;
        sum += v;
    }
    // The nearest child is at most halfway toward any other, so it keeps an influence of at least
    // 0.5; the fallback simply picks that nearest child.
    if (sum <= 0.0f) {  // cannot happen for distinct points, but never divide by zero
        std::size_t best = 0;
        for (std::size_t i = 1; i < n; ++i)
            if (glm::dot(p - pos[i], p - pos[i]) < glm::dot(p - pos[best], p - pos[best])) best = i;
        return collectLeaves(m.children[best], params, w, out);
    }
    // Dividing by the sum makes the children's weights add up to w again.
    for (std::size_t i = 0; i < n; ++i)
        if (hw[i] > 0.0f) collectLeaves(m.children[i], params, w * hw[i] / sum, out);
}

/// Blend-weighted clip length of the leaves, and whether every clip loops.
float leavesLength(const AnimatorController& c, const std::vector<Leaf>& leaves, bool& loops) {
    float len = 0.0f, sum = 0.0f;
    // With no leaves there is nothing to repeat, so an empty state counts as not looping.
    loops = !leaves.empty();
    for (auto& l : leaves) {
        const AnimClip& clip = c.clips[static_cast<std::size_t>(l.clip)];
        len += clip.length * l.weight;
        sum += l.weight;
        loops = loops && clip.loop;
    }
    // The fallback of 1 keeps the caller's division valid when there are no leaves or all lengths
    // are zero; normalised time then advances by dt times speed.
    return sum > 0.0f && len > 0.0f ? len / sum : 1.0f;
}

// The weights are not renormalised, so a child without motion reduces the root movement by its
// share, although leavesLength() ignores that child.
glm::vec3 leavesRoot(const AnimatorController& c, const std::vector<Leaf>& leaves, double from, double to) {
    glm::vec3 d(0.0f);
    for (auto& l : leaves) d += c.clips[static_cast<std::size_t>(l.clip)].rootDelta(from, to) * l.weight;
    return d;
}

// For a looping state, an exit time below 1 is met only in the step that crosses it, once per
// loop: with e = 0.75, going from 1.6 to 1.8 passes, from 1.8 to 1.9 does not. Otherwise the test
// stays true once reached, so conditions may become true later.
bool exitReached(const Transition& t, bool loops, double prev, double now) {
    if (!t.usesExitTime) return true;
    const double e = t.exitTime;
    if (loops && e < 1.0) return now >= e && std::floor(now - e) > std::floor(prev - e);
    return now >= e;
}

}  // namespace

// Weights multiply on the way down the tree, and branches of zero weight are pruned. Leaves are
// appended, so the caller clears the list, and a clip used by several children appears several
// times.
void collectLeaves(const Motion& m, const std::vector<AnimatorParam>& params, float w, std::vector<Leaf>& out) {
    if (w <= 0.0f) return;
    switch (m.kind) {
    case Motion::Kind::None: return;
    case Motion::Kind::Clip: out.push_back({m.clip, w}); return;
    case Motion::Kind::Blend1D: blend1D(m, params, w, out); return;
    case Motion::Kind::Blend2D: blend2D(m, params, w, out); return;
    }
}

// Whatever placement the objects have at this call becomes the rest pose that later offsets build
// on, so calling it on an already animated object would bake that pose in.
void AnimatorState::start(const AnimatorController& c, Object& root) {
    // Indexed like the controller's paths, which lets a curve's path index address its target
    // directly. Paths that find no object keep a default entry, so the indices stay aligned.
    targets.assign(c.paths.size(), BoundTarget{});
    for (std::size_t i = 0; i < c.paths.size(); ++i) {
        Object* o = c.paths[i].empty() ? &root : root.findChild(c.paths[i]);
        if (!o) continue;  // a shared controller may key parts that this object lacks
        BoundTarget& t = targets[i];
        t.object = o;
        t.restPosition = o->localPosition();
        t.restRotation = o->localRotation();
        t.restScale = o->localScale();
        t.restActive = o->activeSelf();
    }
    layers.assign(c.layers.size(), LayerRun{});
    for (std::size_t i = 0; i < c.layers.size(); ++i) {
        layers[i].state = c.layers[i].defaultState;
        layers[i].time = c.layers[i].states[static_cast<std::size_t>(layers[i].state)].startTime;
    }
    accum_.assign(targets.size(), Accum{});
    pose_.assign(targets.size(), Pose{});
}

// Layers run in order and share the parameters, so a trigger cleared by one layer is already false
// for the layers after it in the same step. A state entered here starts playing on the next call.
glm::vec3 AnimatorState::advance(const AnimatorController& c, std::vector<AnimatorParam>& params, float dt) {
    glm::vec3 root(0.0f);
    for (std::size_t li = 0; li < layers.size(); ++li) {
        const LayerDef& layer = c.layers[li];
        LayerRun& run = layers[li];
        const StateDef& state = layer.states[static_cast<std::size_t>(run.state)];
        // Runs before any condition is tested, so a trigger listed by the current state cannot
        // fire a transition out of it in this step.
        for (int t : state.resetTriggers) params[static_cast<std::size_t>(t)].b = false;

        // Advances a playing state's time by dt; its root motion over the step (layer 0 only).
        auto play = [&](const StateDef& st, double& time, bool& loops) {
            leaves_.clear();
            collectLeaves(st.motion, params, 1.0f, leaves_);
            const double before = time;
            // Time is not wrapped: its whole part counts finished loops, which exitReached()
            // relies on. With dt = 0.1, speed 2 and a blended length of 0.5, time grows by 0.4.
            time += static_cast<double>(dt) * st.speed / leavesLength(c, leaves_, loops);
            return li == 0 ? leavesRoot(c, leaves_, before, time) : glm::vec3(0.0f);
        };
        bool loops = false;
        // Saved before play() changes run.time, because the exit test needs both ends of the step.
        const double prev = run.time;
        glm::vec3 stateRoot = play(state, run.time, loops);

        // The outgoing state keeps playing during a fade, and its root motion is mixed with that
        // of the new state.
        if (run.from >= 0) {
            bool fromLoops = false;
            glm::vec3 fromRoot = play(layer.states[static_cast<std::size_t>(run.from)], run.fromTime, fromLoops);
            // The absolute value lets a fade finish even when dt is negative.
            run.fadeElapsed += std::abs(dt);
            float w = run.fadeDuration > 0.0f ? std::min(run.fadeElapsed / run.fadeDuration, 1.0f) : 1.0f;
            stateRoot = glm::mix(fromRoot, stateRoot, w);
            // Ending the fade before transitions are examined lets the state's own transitions
            // fire in this same step.
            if (w >= 1.0f) run.from = -1;
        }
        root += stateRoot;

        // At most one transition per layer and step; the first that may fire wins.
        const Transition* fire = nullptr;
        for (const Transition& t : layer.fromAny) {
            // Without this skip, a condition that stays true would re-enter the current state on
            // every step; restart asks for exactly that.
            if (t.to == run.state && !t.restart) continue;
            if (std::all_of(t.conditions.begin(), t.conditions.end(), [&](auto& k) { return holds(k, params); })) {
                fire = &t;
                break;
            }
        }
        // A state's own transitions wait until a running fade has ended, while those in fromAny
        // may interrupt it.
        if (!fire && run.from < 0)
            for (const Transition& t : state.transitions) {
                if (!exitReached(t, loops, prev, run.time)) continue;
                if (std::all_of(t.conditions.begin(), t.conditions.end(), [&](auto& k) { return holds(k, params); })) {
                    fire = &t;
                    break;
                }
            }
        if (!fire) continue;
        for (const Condition& k : fire->conditions) {
            AnimatorParam& p = params[static_cast<std::size_t>(k.param)];
            if (p.type == ParamType::Trigger) p.b = false;  // consumed by this transition only
        }
        double start = fire->offset;
        // Starts the new state at the mirrored point of the old one and replaces the fixed offset.
        // A looping time of 2.3 gives 0.7; a finished non-looping state gives 0.
        if (fire->reverseOffset) {
            double src = loops ? run.time - std::floor(run.time) : std::clamp(run.time, 0.0, 1.0);
            start = 1.0 - src;
        }
        // Only two states blend at once, so interrupting a fade drops the older outgoing state and
        // fades from the one that was coming in.
        if (fire->duration > 0.0f) {
            run.from = run.state;
            run.fromTime = run.time;
            run.fadeElapsed = 0.0f;
            run.fadeDuration = fire->duration;
        } else {
            run.from = -1;
        }
        run.state = fire->to;
        run.time = start;
    }
    return root;
}

// Adds weighted samples to the shared accumulators without dividing. applyPose() calls this for
// the incoming and outgoing states, then normalises the combined sums.
void AnimatorState::contribute(const AnimatorController& c, const LayerDef& layer, const StateDef& state, double time,
                               float weight, const std::vector<AnimatorParam>& params) {
    leaves_.clear();
    collectLeaves(state.motion, params, weight, leaves_);
    for (const Leaf& leaf : leaves_) {
        const AnimClip& clip = c.clips[static_cast<std::size_t>(leaf.clip)];
        const float t = clip.timeAt(time);
        for (const ClipCurve& curve : clip.curves) {
            const auto pi = static_cast<std::size_t>(curve.path);
            if (!layer.pathInMask[pi]) continue;
            Accum& a = accum_[pi];
            const float w = leaf.weight;
            if (!curve.position.empty()) {
                a.position += curve.position.sample(t) * w;
                a.wPosition += w;
            }
            if (!curve.rotation.empty()) {
                glm::quat q = eulerDegrees(curve.rotation.sample(t));
                // q and -q are the same rotation, but summing opposite signs would cancel them, so
                // each later sample is flipped to the side of the running sum.
                if (a.wRotation > 0.0f && glm::dot(a.rotation, q) < 0.0f) q = -q;
                a.rotation += q * w;
                a.wRotation += w;
            }
            if (!curve.scale.empty()) {
                a.scale += curve.scale.sample(t) * w;
                a.wScale += w;
            }
            // On and off cannot be averaged, so each side collects weight as a vote.
            if (!curve.active.empty()) (curve.active.sample(t) ? a.wOn : a.wOff) += w;
        }
    }
}

// Rebuilds the pose from the identity offset on each call and does not move time, so repeating it
// with unchanged state gives the same result.
void AnimatorState::applyPose(const AnimatorController& c, const std::vector<AnimatorParam>& params) {
    for (auto& p : pose_) p = Pose{};
    for (std::size_t i = 0; i < targets.size(); ++i) pose_[i].active = targets[i].restActive;

    for (std::size_t li = 0; li < layers.size(); ++li) {
        const LayerDef& layer = c.layers[li];
        const LayerRun& run = layers[li];
        // The sums belong to one layer; what carries over to the next layer is the blended pose.
        for (auto& a : accum_) a = Accum{};
        float w = 1.0f;
        if (run.from >= 0 && run.fadeDuration > 0.0f) w = std::min(run.fadeElapsed / run.fadeDuration, 1.0f);
        contribute(c, layer, layer.states[static_cast<std::size_t>(run.state)], run.time, w, params);
        if (run.from >= 0) contribute(c, layer, layer.states[static_cast<std::size_t>(run.from)], run.fromTime, 1.0f - w, params);

        for (std::size_t i = 0; i < targets.size(); ++i) {
            const Accum& a = accum_[i];
            Pose& p = pose_[i];
            // Dividing gives the mean offset, and the keyed weight then sets how far to move
            // toward it. Halfway through a fade where only one state keys an offset of 2, the sum
            // is 1, the mean 2 and the share 0.5, so a full-weight first layer yields 1.
            if (a.wPosition > 0.0f)
                p.position = glm::mix(p.position, a.position / a.wPosition, layer.weight * std::min(a.wPosition, 1.0f));
            if (a.wRotation > 0.0f) {
                glm::quat q = glm::normalize(a.rotation);
                p.rotation = glm::slerp(p.rotation, q, layer.weight * std::min(a.wRotation, 1.0f));
            }
            if (a.wScale > 0.0f) p.scale = glm::mix(p.scale, a.scale / a.wScale, layer.weight * std::min(a.wScale, 1.0f));
            const float wActive = a.wOn + a.wOff;
            // A layer decides the active flag only with an influence of at least one half; below
            // that the lower layers or the rest value stand. Ties turn the object on.
            if (wActive > 0.0f && layer.weight * std::min(wActive, 1.0f) >= 0.5f) p.active = a.wOn >= a.wOff;
        }
    }

    // Write only the channels this controller keys, and only when they change, so objects
    // at rest keep their placement version (the physics world re-syncs on changes).
    auto near = [](const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-6f))); };
    for (std::size_t i = 0; i < targets.size(); ++i) {
        Object* o = targets[i].object.get();
        if (!o) continue;
        const BoundTarget& t = targets[i];
        const Pose& p = pose_[i];
        const unsigned ch = c.pathChannels[i];
        if (ch & ChannelPosition) {
            glm::vec3 v = t.restPosition + p.position;
            // Compares with the object's current value, not the last one written, so a keyed
            // channel moved by other code is set back to the animated pose.
            if (!near(v, o->localPosition())) o->setLocalPosition(v);
        }
        if (ch & ChannelRotation) {
            glm::quat q = glm::normalize(t.restRotation * p.rotation);
            const glm::quat& cur = o->localRotation();
            if (!near(glm::vec3(q.x, q.y, q.z), glm::vec3(cur.x, cur.y, cur.z)) || std::abs(q.w - cur.w) >= 1e-6f)
                o->setLocalRotation(q);
        }
        if (ch & ChannelScale) {
            glm::vec3 v = t.restScale * p.scale;
            if (!near(v, o->localScale())) o->setLocalScale(v);
        }
        if (ch & ChannelActive) o->setActive(p.active);
    }
}

}  // namespace engine
