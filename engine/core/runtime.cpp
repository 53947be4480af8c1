/*
 * Drives the game one frame at a time and replaces scenes between frames. frame first settles a
 * waiting scene and the load queue, then raises inFrame_ while modules, scene and routines run;
 * during that span setScene only parks its scene. A quit request is likewise held as a flag until
 * the frame's work is done.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <cmath>

#include "engine/core/camera.h"

namespace engine {

namespace {
void registerCoreComponents(ComponentRegistry& r) {
    r.add<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearPlane", &Camera::nearPlane)
        .field("farPlane", &Camera::farPlane)
        .field("skyTop", &Camera::skyTop)
        .field("skyHorizon", &Camera::skyHorizon)
        .field("fogDensity", &Camera::fogDensity)
        .summary("View settings; the active camera tagged MainCamera is the one rendered.");
}
}  // namespace

Runtime::Runtime(std::string dataDir) : storage_(std::move(dataDir)) {
    storage_.setLog(&log_);
    registerCoreComponents(registry_);
}

Runtime::~Runtime() {
    // Modules hear of the ending while the scene still exists, and the scene is destroyed while
    // they are still there.
    if (scene_)
        for (auto& m : modules_) m->sceneEnding(*scene_);
    scene_.reset();
    routines_.clear();
    // Last added first: a module added later may depend on an earlier one (the sound
    // device's link on the audio module).
    while (!modules_.empty()) modules_.pop_back();
}

Module& Runtime::addModule(std::unique_ptr<Module> m) {
    modules_.push_back(std::move(m));
    return *modules_.back();
}

Scene& Runtime::newScene(std::string name, int buildIndex) {
    setScene(std::make_unique<Scene>(*this, std::move(name), buildIndex));
    return *scene_;
}

void Runtime::setScene(std::unique_ptr<Scene> scene) {
    if (inFrame_) {
        // Replacing the scene under a running step would pull it out from under its
        // caller: the swap waits for the start of the next frame.
        pendingScene_ = std::move(scene);
        return;
    }
    if (scene_) {
        for (auto& m : modules_) m->sceneEnding(*scene_);
        scene_.reset();
    }
    // Owners that died with the old scene resolve to null, so their routines go; the rest carry
    // on.
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const Routine& r) { return !r.owner; }),
                    routines_.end());
    // Time left over from the old scene must not cause physics steps in the new one.
    accumulator_ = 0.0;
    scene_ = std::move(scene);
    if (!scene_) return;
    registry_.sceneStarting(*scene_);
    scene_->start();
}

bool Runtime::loadSceneNow(int buildIndex, std::string& error) {
    if (!source_) {
        error = "no scene list";
        return false;
    }
    auto prepared = source_->prepare(buildIndex, error);
    if (!prepared) return false;
    // The new scene is built completely before the swap, so a failed load leaves the current one
    // in place.
    auto scene = std::make_unique<Scene>(*this, source_->sceneName(buildIndex), buildIndex);
    if (!source_->instantiate(*prepared, *scene, error)) return false;
    setScene(std::move(scene));
    return true;
}

std::shared_ptr<LoadOperation> Runtime::beginSceneLoad(int buildIndex) {
    auto op = std::make_shared<LoadOperation>();
    op->buildIndex = buildIndex;
    loads_.push_back({op, nullptr});
    return op;
}

// Serves only the oldest load, in two stages on separate frames: prepare, then instantiate and
// swap.
void Runtime::pumpLoads() {
    if (loads_.empty()) return;
    PendingLoad& load = loads_.front();
    LoadOperation& op = *load.op;
    auto fail = [&](const std::string& why) {
        op.failed = true;
        op.done = true;
        op.error = why;
        log_.error("Cannot load scene " + std::to_string(op.buildIndex) + ": " + why);
        loads_.erase(loads_.begin());
    };
    if (!source_) return fail("no scene list");
    if (!load.prepared) {
        std::string error;
        load.prepared = source_->prepare(op.buildIndex, error);
        if (!load.prepared) return fail(error);
        op.progress = 0.9f;
        return;
    }
    std::string error;
    auto scene = std::make_unique<Scene>(*this, source_->sceneName(op.buildIndex), op.buildIndex);
    if (!source_->instantiate(*load.prepared, *scene, error)) return fail(error);
    // The handle keeps the operation alive past the erase. The entry goes before setScene, because
    // starting the scene may queue another load and move the vector's elements.
    auto opHandle = load.op;
    loads_.erase(loads_.begin());
    setScene(std::move(scene));
    opHandle->done = true;
}

void Runtime::startRoutine(Component& owner, RoutineStep step) {
    // A routine that finishes in its first step never enters the list.
    if (step()) routines_.push_back({Ref<Component>(&owner), std::move(step)});
}

// Only the first n routines step; those started meanwhile already ran their first step and wait
// for the next frame. If the first of two routines finishes and starts a third, the second and
// third are kept.
void Runtime::runRoutines() {
    const std::size_t n = routines_.size();
    std::vector<bool> finished(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        if (!routines_[i].owner) {
            finished[i] = true;
            continue;
        }
        // Copy the step: a step may start routines and grow the vector.
        RoutineStep step = routines_[i].step;
        finished[i] = !step();
    }
    std::size_t k = 0;
    std::vector<Routine> kept;
    kept.reserve(routines_.size());
    for (auto& r : routines_) {
        if (k < n && finished[k]) {
            ++k;
            continue;
        }
        ++k;
        kept.push_back(std::move(r));
    }
    routines_ = std::move(kept);
}

void Runtime::quit() { quitRequested_ = true; }

void Runtime::runQuitPath() {
    quitRequested_ = true;
    if (quitDelivered_) return;
    // Set before the call, so an onQuit that comes back here returns at once.
    quitDelivered_ = true;
    if (scene_) scene_->runQuit();
}

void Runtime::frame(float unscaledDt, const std::vector<InputEvent>& events) {
    unscaledDt = std::clamp(unscaledDt, 0.0f, kMaxFrameTime);
    // This and pumpLoads come before inFrame_ is set; otherwise setScene would only defer the swap
    // again.
    if (pendingScene_) setScene(std::move(pendingScene_));
    pumpLoads();
    inFrame_ = true;

    // 1. platform events
    auto dispatched = input_.beginFrame(events);
    for (auto& e : dispatched)
        if (e.kind == InputEvent::Kind::Quit) quit();
    const float scaled = time_.beginFrame(unscaledDt);
    lastSteps_ = 0;
    if (scene_) {
        for (auto& m : modules_) m->dispatchInput(*scene_, dispatched);

        // 2. activation
        scene_->runActivations();

        // 3. physics
        const double step = time_.physicsStep();
        accumulator_ += scaled;
        // However large the time scale, a frame runs at most the steps of the longest frame.
        const int maxSteps = step > 0.0 ? static_cast<int>(std::ceil(kMaxFrameTime / step)) : 0;
        // The tolerance still runs a step when rounding leaves the sum just short of it.
        while (step > 0.0 && accumulator_ >= step - 1e-7 && lastSteps_ < maxSteps) {
            accumulator_ -= step;
            time_.setInPhysicsStep(true);
            scene_->runPhysicsStep();
            for (auto& m : modules_) m->physicsStep(*scene_, static_cast<float>(step));
            time_.setInPhysicsStep(false);
            ++lastSteps_;
        }
        if (accumulator_ < 0.0) accumulator_ = 0.0;
        // At the cap the backlog is cut to one step: with 1.0 s accumulated and 0.02 s steps, 17
        // steps use 0.34 s and the remaining 0.66 s becomes 0.02 s.
        if (lastSteps_ == maxSteps) accumulator_ = std::min(accumulator_, step);

        // 4. frame
        scene_->runFrame();
    }
    // 5. routines
    runRoutines();
    if (scene_) {
        // 6. animation
        for (auto& m : modules_) m->animate(*scene_, scaled);
        scene_->flushDestroyed();
    }
    inFrame_ = false;
    if (quitRequested_) runQuitPath();
    // 7. output
    for (auto& m : modules_) m->present(*this);
}

// pred is checked before each frame and once more after the last, so a limit of zero frames still
// returns its current value.
bool Runtime::runUntil(const std::function<bool()>& pred, int maxFrames, float dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        frame(dt);
    }
    return pred();
}

}  // namespace engine
