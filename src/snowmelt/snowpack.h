// The snowpack of one sub-area in one elevation zone and its melt over one time increment.
#pragma once

#include "state/snowmelt_state.h"

namespace kova::snowmelt {

// State of one snowpack; depths and water in mm except E.
struct Snowpack {
  float E = 0.0F;     // cm: water held as seen from outside; 0 once the pack is used up
  float W0 = 0.0F;    // initial water content
  float h = 0.0F;     // snow depth
  float WC = 0.0F;    // water equivalent of the ice
  float TW = 0.0F;    // total water put into the pack
  float cumP = 0.0F;  // precipitation since the first increment
  bool ripe = false;
  float rd = 0.0F;    // depth of the ripe pack
  float cap = 0.0F;   // liquid water the ripe pack can hold
  float rho0 = 0.0F;  // %: initial density, constant over the storm
};

// A fresh, unripe pack of initial water content wcDepth cm and density rho0 %.
Snowpack freshSnowpack(float wcDepth, float rho0);

// One increment of a snowpack by the USBR melt equations: air temperature t (°C),
// precipitation p (mm) and wind (km/h) over dt hours, for forestation flag 1 (open, with a
// wind term) or 2 (forested). Returns the water the pack releases, in cm.
float burec(int fFlag, float t, float p, float wind, float dt, const state::Usbrparam& u, Snowpack& pack);

}  // namespace kova::snowmelt
