#include "progression/progress_text.h"

#include <algorithm>
#include <cstdio>
#include <locale>

namespace game {

std::string formatGeneral(float value, char sep) {
    char buf[48];
    // %.7g on the exact value of the float: seven significant digits, trailing zeros dropped.
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    std::string s(buf);
    std::replace(s.begin(), s.end(), '.', sep);
    std::replace(s.begin(), s.end(), 'e', 'E');  // the exponent of very small values: 1.111111E-05
    return s;
}

float loadFraction(float operationProgress) { return std::clamp(operationProgress / 0.9f, 0.0f, 1.0f); }

std::string progressText(float operationProgress, char sep) {
    return formatGeneral(loadFraction(operationProgress) * 100.0f, sep) + "%";
}

char deviceDecimalSeparator() {
    static const char sep = [] {
        try {
            return std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
        } catch (...) {
            return '.';  // an unknown regional setting falls back to the point
        }
    }();
    return sep;
}

}  // namespace game
