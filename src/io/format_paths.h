// The two ways an Fw.d field is written, which give the same text wherever both apply:
// the general one on the exact decimal expansion of the double, and the integer one for
// the values whose scaled magnitude is worked out exactly in 64 bits (nearly every value
// a report prints). formatF takes the integer one when it can.
#pragma once

#include <optional>
#include <string>

namespace kova::io {

// Fw.d on the exact decimal expansion: every finite double, any scale factor.
std::string formatFGeneral(int w, int d, double v, int scale);

// Fw.d by integer arithmetic: |v| x 10^(d + scale) rounded half away from zero in 64
// bits. Nothing when the value or the field does not allow it exactly.
std::optional<std::string> formatFInteger(int w, int d, double v, int scale);

}  // namespace kova::io
