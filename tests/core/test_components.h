// Small components that record what the engine calls, shared by the core tests.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace coretest {

/// Appends "<name>:<hook>" to a shared journal on each call.
struct Recorder : engine::Component {
    std::vector<std::string>* journal = nullptr;
    std::string name;
    int frames = 0, steps = 0, activations = 0;
    void onActivate() override {
        ++activations;
        if (journal) journal->push_back(name + ":activate");
    }
    void onFrame() override {
        ++frames;
        if (journal) journal->push_back(name + ":frame");
    }
    void onPhysicsStep() override {
        ++steps;
        if (journal) journal->push_back(name + ":step");
    }
};

/// Overrides nothing: must never be put on a step list.
struct Inert : engine::Component {};

}  // namespace coretest
