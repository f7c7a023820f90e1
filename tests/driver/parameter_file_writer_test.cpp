// Parameters written as a parameter file: the reader's columns, and every value read back.
#include "driver/parameter_file_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/parameter_file.h"
#include "support/test_support.h"

namespace kova::driver {
namespace {

// The expected text pads each label to ten characters, so most values start in column eleven; the
// NumISA and NumBurst counts start one column later, in column twelve.
TEST(ParameterFileWriter, WritesTheLabelsInColumnsOneToTenAndTheValuesFromEleven) {
  // Single and Print are not set here, so the T and 3 in the expected text are the defaults of a
  // fresh Parameters.
  Parameters p;
  p.catchmentFile = "Example.cat";
  // The folder and the blank in the storm name are written as given, with no quoting.
  p.stormFile = "storms/Jan 74.stm";
  p.lossModelOption = 2;
  p.nIsaParams = 1;
  // 2.2F prints as 2.2 and 20.0F prints as 20: no padding zeros are written.
  p.kc[0] = 2.2F;
  p.m[0] = 0.8F;
  p.nBurstParams = 2;
  // Loss values are indexed by burst and then by area, and each burst gets its own IL, RC line.
  p.initialLoss[0][0] = 20.0F;
  p.lossRate[0][0] = 0.45F;
  p.initialLoss[1][0] = 0.0F;
  p.lossRate[1][0] = 0.5F;
  // Each comment line is written as "! " followed by the comment. No side file is set, so no line
  // for one appears.
  EXPECT_EQ(parameterFileText(p, {"Fitted by calibration"}),
            "! Fitted by calibration\n"
            "# BEGIN\n"
            "Catchment Example.cat\n"
            "Storm     storms/Jan 74.stm\n"
            "Single    T\n"
            "Print     3\n"
            "Loss      2\n"
            "NumISA     1\n"
            "kc, m     2.2 0.8\n"
            "NumBurst   2\n"
            "IL, RC    20 0.45\n"
            "IL, RC    0 0.5\n"
            "# END\n");
}

// Per-area routing values, a loss table of 2 bursts by 3 areas (the burst loop outside),
// values that need every digit of a float, and all three side files, one name with a blank.
TEST(ParameterFileWriter, ReadsBackToTheSameParameters) {
  Parameters p;
  p.catchmentFile = "Main.cat";
  p.stormFile = "Jan74.stm";
  // These values differ from the defaults, so reading them back shows they were written and not
  // defaulted.
  p.singleParamSet = false;
  p.printOption = 1;
  p.nIsaParams = 3;
  p.nBurstParams = 2;
  for (std::size_t i = 0; i < 3; ++i) {
    // 1/3 and i/7 have no short decimal form, so the exact equality below holds only if every
    // digit survives.
    p.kc[i] = 1.0F / 3.0F + static_cast<float>(i);
    p.m[i] = 0.7F + 0.01F * static_cast<float>(i);
    for (std::size_t b = 0; b < 2; ++b) {
      p.initialLoss[b][i] = 10.0F * static_cast<float>(b + 1) + static_cast<float>(i) / 7.0F;
      p.lossRate[b][i] = 1.25e-3F * static_cast<float>(b + i + 1);
    }
  }
  p.gateOpsFile = "gates/dam gates.ctl";
  p.snowmeltFile = "snow fall.snw";
  p.overrideFile = "over/ride.lst";

  test::ScratchDir dir;
  const std::string path = dir.write("fitted.par", parameterFileText(p, {"one", "two"}));
  Parameters back;
  std::vector<std::string> messages;
  ASSERT_TRUE(loadParameters(path, back, messages)) << test::readFile(path);
  EXPECT_EQ(back.catchmentFile, p.catchmentFile);
  EXPECT_EQ(back.stormFile, p.stormFile);
  EXPECT_EQ(back.singleParamSet, p.singleParamSet);
  EXPECT_EQ(back.printOption, p.printOption);
  EXPECT_EQ(back.lossModelOption, p.lossModelOption);
  EXPECT_EQ(back.nIsaParams, p.nIsaParams);
  EXPECT_EQ(back.nBurstParams, p.nBurstParams);
  // Whole arrays are compared, so the unused entries past the counts must also come back equal.
  EXPECT_EQ(back.kc, p.kc);
  EXPECT_EQ(back.m, p.m);
  EXPECT_EQ(back.initialLoss, p.initialLoss);
  EXPECT_EQ(back.lossRate, p.lossRate);
  EXPECT_EQ(back.gateOpsFile, p.gateOpsFile);
  EXPECT_EQ(back.snowmeltFile, p.snowmeltFile);
  EXPECT_EQ(back.overrideFile, p.overrideFile);
}

}  // namespace
}  // namespace kova::driver
