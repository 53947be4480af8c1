// Class-wide values: state that belongs to a component class, not to an instance.
//
// A class-wide value is a `static inline ClassValue<T>` member of its class
// (`sounddoor::yes1`, `healthplayer::health`). Each one records its start value in one
// registry when it is constructed, so `resetClassValues()` puts every class-wide value of
// the process back to its start state in one call ("application start"), for tests and for
// a new run of the game in the same process. Scene loads do not touch them (a game rule
// that does so goes through ComponentRegistry::onSceneStart).
//
// Values are registered on first construction (static initialisation of the defining
// class); a value whose class is never linked in is never used either, so nothing is lost.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace detail {
struct ClassValueEntry {
    const char* owner;  // class name
    const char* name;
    std::function<void()> reset;
    std::function<double()> read;
};
std::vector<ClassValueEntry>& classValueEntries();
}  // namespace detail

/// Puts every class-wide value back to its start value.
void resetClassValues();

/// Number of class-wide values registered so far (for tests and dumps).
std::size_t classValueCount();

/// Reads the class-wide value `owner.name` as a number (bools as 0/1), for tools such as the
/// autopilot and debug overlays. False when no such value is registered.
bool readClassValue(std::string_view owner, std::string_view name, double& out);

/// Calls f(owner, name, value) for every registered class-wide value.
void forEachClassValue(const std::function<void(const char*, const char*, double)>& f);

template <class T>
class ClassValue {
public:
    explicit ClassValue(T start, const char* owner = "", const char* name = "") : value_(start), start_(start) {
        detail::classValueEntries().push_back(
            {owner, name, [this] { value_ = start_; }, [this] { return static_cast<double>(value_); }});
    }
    ClassValue(const ClassValue&) = delete;
    ClassValue& operator=(const ClassValue&) = delete;

    operator T() const { return value_; }
    ClassValue& operator=(T v) {
        value_ = v;
        return *this;
    }
    T get() const { return value_; }
    T start() const { return start_; }

    ClassValue& operator+=(T d) { value_ += d; return *this; }
    ClassValue& operator-=(T d) { value_ -= d; return *this; }

private:
    T value_;
    T start_;
};

}  // namespace engine
