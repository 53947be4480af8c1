// Calling a component's operation by name, as buttons and sliders do: the operation is
// looked up in the component registry (by the target's registered type, else its C++
// type) and the argument text is parsed for the operation's argument kind. A scene that
// names a missing operation or gives a bad argument gets one error line naming both.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/ui.h"

namespace engine {

namespace {

const ComponentType* typeOf(Component& c) {
    if (c.type()) return c.type();
    return c.runtime().registry().find(std::type_index(typeid(c)));
}

const MethodInfo* findMethod(Component& target, const std::string& method) {
    const ComponentType* type = typeOf(target);
    const MethodInfo* m = type ? type->method(method) : nullptr;
    if (!m)
        target.log().error("No operation '" + method + "' on " + (type ? "'" + type->name + "'" : "an unregistered component"),
                           &target.object());
    return m;
}

template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    while (b < e && *b == ' ') ++b;
    while (e > b && e[-1] == ' ') --e;
    if (b < e && *b == '+') ++b;
#if !defined(__cpp_lib_to_chars)
    // The web build's C++ library reads only whole numbers with from_chars; read decimals
    // with strtod, accepting just what from_chars would.
    if constexpr (std::is_floating_point_v<T>) {
        std::string s(b, e);
        if (s.empty() || s.find_first_of("xX+ \t\n\r\f\v") != std::string::npos) return false;
        char* end = nullptr;
        errno = 0;
        double v = std::strtod(s.c_str(), &end);
        if (errno == ERANGE || end != s.c_str() + s.size()) return false;
        out = static_cast<T>(v);
        return true;
    } else
#endif
    {
        auto [p, ec] = std::from_chars(b, e, out);
        return ec == std::errc() && p == e;
    }
}

}  // namespace

bool UiAction::call(Component* target, const std::string& method, const std::string& argument) {
    if (!target || method.empty()) return false;
    const MethodInfo* m = findMethod(*target, method);
    if (!m) return false;
    MethodArg arg;
    bool ok = true;
    switch (m->arg) {
        case ArgKind::None: break;
        case ArgKind::Int: ok = parseNumber(argument, arg.i); break;
        case ArgKind::Float: ok = parseNumber(argument, arg.f); break;
        case ArgKind::String: arg.s = argument; break;
    }
    if (!ok) {
        target->log().error("Argument '" + argument + "' of operation '" + method + "' is not a number", &target->object());
        return false;
    }
    m->call(*target, arg);
    return true;
}

bool UiAction::callWithNumber(Component* target, const std::string& method, float number) {
    if (!target || method.empty()) return false;
    const MethodInfo* m = findMethod(*target, method);
    if (!m) return false;
    MethodArg arg;
    arg.f = number;
    arg.i = static_cast<int>(std::lround(number));
    arg.s = std::to_string(number);
    m->call(*target, arg);
    return true;
}

bool UiAction::invoke(const std::string& argOverride) const {
    return call(target.get(), method, argOverride.empty() ? argument : argOverride);
}

}  // namespace engine
