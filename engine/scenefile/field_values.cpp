/*
 * Checks JSON values against the kind of a field and converts them into the memory of a member.
 * checkScalar has to come first: it returns the complaint, or "" when the value fits, and
 * writeScalar then converts without looking at failures. Both go through the same helpers for
 * whole numbers, floats and colours, so what is accepted and what is converted agree. Lists are
 * not handled as a whole; callers pass their elements one by one. Nothing is remembered between
 * calls.
 */
#include "engine/scenefile/field_values.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace engine {

namespace {

// Float fields are floats: a number counts as finite only once narrowed (see finiteFloat).
bool finiteNumber(const Json& v) { return finiteFloat(v).has_value(); }

// The length must match exactly, and each element must stay finite as a float: [1, 2, 1e39] fails
// for n = 3 because 1e39 is beyond the float range.
bool numberArray(const Json& v, std::size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (auto& e : v)
        if (!finiteNumber(e)) return false;
    return true;
}

// 'b' gives 'b' - 'a' + 10 = 11. The -1 for other characters must be tested before two digits are
// combined.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Also takes floats without a fraction: 3.0 gives 3, 3.5 is refused. `out` is left alone on
// failure.
bool wholeNumber(const Json& v, long long& out) {
    if (v.is_number_integer()) {
        // A larger unsigned value would not fit the signed result, so it is refused before the
        // conversion.
        if (v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
            return false;
        out = v.get<long long>();
        return true;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // Doubles hold every whole number exactly up to 2^53, about 9.007e15; the limit stays just
        // below that, which also keeps the cast in range.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15) return false;
        out = static_cast<long long>(d);
        return true;
    }
    return false;
}

}  // namespace

// The phrases are worded to follow "expects " in the message of checkScalar.
const char* expectedForm(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool: return "true or false";
        case FieldKind::Int: return "a whole number";
        case FieldKind::Float: return "a number";
        case FieldKind::String: return "a string";
        case FieldKind::Vec2: return "[x, y]";
        case FieldKind::Vec3: return "[x, y, z]";
        case FieldKind::Color: return "a colour: [r, g, b, a] in 0..255, \"#rrggbb\" or \"#rrggbbaa\"";
        case FieldKind::ObjectRef: return "an object path or null";
        case FieldKind::ComponentRef: return "a component path (\"path\" or \"path#Type\") or null";
        case FieldKind::List: return "an array";
    }
    return "?";
}

// Worded to follow "got ". A string of 70 bytes is shown as its first 64, followed by its full
// size.
std::string describeJson(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return v.get<bool>() ? "true" : "false";
        case Json::value_t::string: {
            const std::string& t = v.get_ref<const std::string&>();
            if (t.size() <= 64) return "the string \"" + t + "\"";
            return "the string \"" + t.substr(0, 64) + "...\" (" + std::to_string(t.size()) + " characters)";
        }
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "the number " + v.dump();
        case Json::value_t::array: return "an array of " + std::to_string(v.size()) + (v.size() == 1 ? " value" : " values");
        case Json::value_t::object: return "an object";
        default: return "an unusable value";
    }
}

bool parseColor(const Json& v, Color32& out) {
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        // Alpha starts at 255, so a colour given without it is opaque.
        std::uint8_t c[4] = {0, 0, 0, 255};
        // Takes two digits per channel: 7 characters give three rounds, 9 give four. In "#ff8000"
        // the second round reads '8' and '0', which is 8 * 16 + 0 = 128.
        for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            int hi = hexDigit(s[1 + i * 2]), lo = hexDigit(s[2 + i * 2]);
            if (hi < 0 || lo < 0) return false;
            c[i] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
    std::uint8_t c[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < v.size(); ++i) {
        long long n = 0;
        // Going through wholeNumber lets 255.0 pass and refuses 0.5. `out` is written only after
        // all channels are good.
        if (!wholeNumber(v[i], n) || n < 0 || n > 255) return false;
        c[i] = static_cast<std::uint8_t>(n);
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool parseVec3(const Json& v, glm::vec3& out) {
    // This check is what makes the dereferences below valid, since finiteFloat gives nothing for
    // an unfit number.
    if (!numberArray(v, 3)) return false;
    out = glm::vec3(*finiteFloat(v[0]), *finiteFloat(v[1]), *finiteFloat(v[2]));
    return true;
}

std::string checkScalar(FieldKind kind, std::size_t bytes, const Json& v) {
    bool ok = false;
    switch (kind) {
        case FieldKind::Bool: ok = v.is_boolean(); break;
        case FieldKind::Int: {
            long long n = 0;
            // Leaves `ok` false, so a value that is not whole gets the general message; a whole
            // one outside the limits gets the message with the range.
            if (!wholeNumber(v, n)) break;
            // An unknown width (0) and anything wider than 4 bytes are checked as 32 bits.
            std::size_t width = bytes == 0 || bytes > 4 ? 4 : bytes;
            long long lo = -(1LL << (width * 8 - 1));
            // Only the width of a narrow member is known here, not its sign, so the range covers
            // both readings: one byte takes -128 to 255, two bytes -32768 to 65535. Four bytes
            // keep the plain int32 range.
            long long hi = width == 4 ? std::numeric_limits<std::int32_t>::max() : (1LL << (width * 8)) - 1;
            if (n < lo || n > hi) return "expects a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " + v.dump();
            ok = true;
            break;
        }
        case FieldKind::Float: ok = finiteNumber(v); break;
        case FieldKind::String: ok = v.is_string(); break;
        case FieldKind::Vec2: ok = numberArray(v, 2); break;
        case FieldKind::Vec3: ok = numberArray(v, 3); break;
        case FieldKind::Color: {
            Color32 c;
            ok = parseColor(v, c);
            break;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            // An empty path names nothing; a reference that is meant to be unset is null.
            ok = v.is_null() || (v.is_string() && !v.get_ref<const std::string&>().empty());
            break;
        // A list is never a scalar, so it is refused here whatever the value.
        case FieldKind::List: ok = false; break;
    }
    if (ok) return "";
    return std::string("expects ") + expectedForm(kind) + ", got " + describeJson(v);
}

// `addr` must point to a live member of the type that `kind` and `bytes` describe; the casts below
// rely on it.
void writeScalar(FieldKind kind, std::size_t bytes, const Json& v, void* addr) {
    switch (kind) {
        case FieldKind::Bool: *static_cast<bool*>(addr) = v.get<bool>(); break;
        case FieldKind::Int: {
            long long n = 0;
            wholeNumber(v, n);
            // Enum members may be narrower than int: write exactly their width.
            switch (bytes) {
                // The bits are what counts: 200 is stored as the byte 0xC8, which an unsigned
                // member reads back as 200. Copying bytes avoids writing an enum through a pointer
                // to another type.
                case 1: { auto x = static_cast<std::int8_t>(n); std::memcpy(addr, &x, 1); break; }
                case 2: { auto x = static_cast<std::int16_t>(n); std::memcpy(addr, &x, 2); break; }
                // The value is sign-extended to fill the whole member, so -1 stays -1.
                case 8: { auto x = static_cast<std::int64_t>(n); std::memcpy(addr, &x, 8); break; }
                default: { auto x = static_cast<std::int32_t>(n); std::memcpy(addr, &x, 4); break; }
            }
            break;
        }
        case FieldKind::Float: *static_cast<float*>(addr) = *finiteFloat(v); break;
        case FieldKind::String: *static_cast<std::string*>(addr) = v.get<std::string>(); break;
        case FieldKind::Vec2: *static_cast<glm::vec2*>(addr) = glm::vec2(*finiteFloat(v[0]), *finiteFloat(v[1])); break;
        case FieldKind::Vec3: parseVec3(v, *static_cast<glm::vec3*>(addr)); break;
        case FieldKind::Color: parseColor(v, *static_cast<Color32*>(addr)); break;
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
        // Left untouched; references and the size of a list are set by whoever builds the
        // component.
        case FieldKind::List: break;
    }
}

}  // namespace engine
