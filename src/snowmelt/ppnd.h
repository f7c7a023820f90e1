// The standard normal deviate of a lower-tail probability, for the AEPs of the snowmelt
// lapse rates.
#pragma once

namespace kova::snowmelt {

// The deviate z with P(Z <= z) = p, by the rational approximations of algorithm AS 111
// (Beasley and Springer) in single precision. For p at or outside 0 and 1 there is no
// deviate: fault is set to 1 and the result is 0; otherwise fault is 0.
float ppnd(float p, int& fault);

}  // namespace kova::snowmelt
