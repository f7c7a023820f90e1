// The small gauged job the ensemble tests run, copied into a scratch folder.
#pragma once

#include <string>

#include "support/test_support.h"

namespace kova::test {

// Copies the gauged example (Wattle.cat, March24.stm, gauged.par) into `folder`.
inline void copyGaugedJob(const ScratchDir& folder) {
  const std::string from = testDataDir() + "/../docs/examples/gauged/";
  for (const char* name : {"Wattle.cat", "March24.stm", "gauged.par"}) folder.write(name, readFile(from + name));
}

}  // namespace kova::test
