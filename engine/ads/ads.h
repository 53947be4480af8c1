// The advertising service as the game uses it: initialise with the application's identifier,
// show a placement by name. The built-in service works offline: it shows a house
// interstitial for a few seconds that the player can close, and records the calls.
#pragma once

#include <string>
#include <vector>

namespace engine {

class AdsService {
public:
    virtual ~AdsService() = default;
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    /// Returns at once; the service presents the advertisement on its own.
    virtual void show(const std::string& placement) = 0;
    /// True while the service's own screen takes every pointer press (the interface then
    /// routes none to the game's elements).
    virtual bool capturesPointer() const { return false; }
};

/// The offline house service; also what tests inspect.
class HouseAds : public AdsService {
public:
    struct Call {
        std::string what;  // "initialize" or "show"
        std::string arg;   // identifier or placement
        bool testMode = false;
    };
    void initialize(const std::string& gameId, bool testMode) override { calls.push_back({"initialize", gameId, testMode}); }
    void show(const std::string& placement) override {
        calls.push_back({"show", placement, false});
        showing = true;
        shownFor = 0.0f;
    }
    bool capturesPointer() const override { return showing; }
    int showCount() const {
        int n = 0;
        for (auto& c : calls) n += c.what == "show";
        return n;
    }
    std::vector<Call> calls;
    bool showing = false;    ///< the interstitial is on screen
    float shownFor = 0.0f;   ///< seconds it has been on screen
};

}  // namespace engine
