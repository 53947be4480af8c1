// The loading screen's percentage text: a single-precision number in general format with at
// most 7 significant digits, no trailing zeros, no decimal point for whole numbers, and the
// device's decimal separator, followed by "%".
#pragma once

#include <string>

namespace game {

/// "83.33334" for 83.33334f with separator '.', "83,33334" with ','.
std::string formatGeneral(float value, char decimalSeparator);

/// A load operation's progress (0..0.9 while loading) as the fraction shown: 0..1.
float loadFraction(float operationProgress);

/// The text shown for a load operation's progress (0..1 after the 0.9 scaling): "55.55556%".
std::string progressText(float operationProgress, char decimalSeparator);

/// The decimal separator of the device's regional number format (read once).
char deviceDecimalSeparator();

}  // namespace game
