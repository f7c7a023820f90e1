// Snowmelt data files for the tests: a FIT file and a DESIGN file for two sub-areas in two
// elevation zones, each section written once with values that tell the items apart.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kova::test {

inline const std::string fitSnowmeltFile = R"(Snowmelt data for the two sub-areas
>>> TYPE
FIT
>>> SUB-AREA ELEVATION ZONES
2
1000.0, 1500.0, 2000.0
0.6 0.4
0.0 1.0
>>> DEGREE FORESTATION
1 2
>>> TEMPERATURE
Alpine Hut   ! read at 9 am
1200.0
4
-2.0 1.0
3.5 6.0
>>> WIND
Ridge anemometer
4
10.0 20.0 15.0 5.0
>>> USBR SNOWMELT PARAM
0.6
1.1
0.2
0.3
0.5
0.9
40.0
>>> INITAL WATER CONTENT
2
5.0 8.0
>>> INITAL SNOWPACK DENSITY
30.0
)";

inline const std::string designSnowmeltFile = R"(>>> TYPE
DESIGN
>>>USE SNOWMELT
3
T F .true.
>>> SUB-AREA ELEVATION ZONES
2
1000.0 1500.0 2000.0
0.6 0.4
0.0 1.0
>>> DEGREE FORESTATION
1 2
>>> TEMPERATURE
Alpine Hut
1200.0
2
3
Winter group
-5.0 -3.0 -1.0
Spring group
0.0 2.0 4.0
>>> WIND
Ridge anemometer
1
2
Ridge group
12.0 15.0
>>> USBR SNOWMELT PARAM
0.6
1.1
0.2
0.3
0.5
0.9
40.0
>>> TEMP LAPSE RATE
2
0.05 0.5
0.61 0.65
1 2
>>> SNOWPACK WC
2
3
10.0 50.0 90.0
1.0 2.0 3.0
4.0 5.0 6.0
>>> SNOWPACK WC ELEVATION FACTOR
2
2
10.0 90.0
1.1 1.2
1.3 1.4
>>> INITAL WATER CONTENT
2
7.0 9.0
>>> INITAL SNOWPACK DENSITY
30.0
>>> HYPSOMETRIC RANGES
2
1100.0 0.5 0.5
1900.0
>>> SNOW COVER PARAMETERS
2
0.5 0.7
1.0 1.1
0.9 1.2
)";

// The text with each (find, replace) edit made at the first place it finds; an edit with
// nothing to find appends its text at the end.
inline std::string edited(std::string text, const std::vector<std::pair<std::string, std::string>>& edits) {
  for (const auto& [find, replace] : edits) {
    if (find.empty()) {
      text += replace;
      continue;
    }
    const std::size_t at = text.find(find);
    if (at == std::string::npos) return "edit not found: " + find;
    text.replace(at, find.size(), replace);
  }
  return text;
}

}  // namespace kova::test
