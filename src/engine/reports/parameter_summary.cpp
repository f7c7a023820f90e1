// The parameter summary: routing parameters and, per interstation area and burst, the
// initial loss and loss parameter the run used; and the table-column decimals.
#include "engine/reports/parameter_summary.h"

#include <array>
#include <string_view>

#include "engine/losses/loss_model.h"
#include "io/format.h"
#include "io/units.h"

namespace kova::engine {

namespace {

// Width the station name is cut or padded to, so that every area row starts its numbers in the
// same column.
constexpr std::size_t nameWidth = 21;

// A loss-table value, 0 for a burst or area beyond the table.
float lossValue(const std::array<std::array<float, state::NISAMAX>, state::maxLossBursts>& table, int burst,
                int area) {
  // Burst and area are 1-based, while the table is 0-based and burst-major: burst 2 of area 3
  // reads table[1][2]. Anything out of range prints as 0.00 rather than reading outside the
  // arrays.
  if (burst < 1 || burst > state::maxLossBursts || area < 1 || area > state::NISAMAX) return 0.0F;
  return table[static_cast<std::size_t>(burst - 1)][static_cast<std::size_t>(area - 1)];
}

// The same bounds rule, applied to per-area tables such as kc and m.
float tableValue(const std::array<float, state::NISAMAX>& table, int area) {
  return area >= 1 && area <= state::NISAMAX ? table[static_cast<std::size_t>(area - 1)] : 0.0F;
}

// The first 21 characters of the station name of `area`, blank-padded.
std::string nameField(std::span<const std::string> names, int area) {
  std::string name;
  // An area past the end of the span keeps an empty name, which the resize below turns into 21
  // blanks.
  if (area >= 1 && static_cast<std::size_t>(area) <= names.size()) name = names[static_cast<std::size_t>(area - 1)];
  name.resize(nameWidth, ' ');
  return name;
}

struct Writer {
  state::Job& job;
  int unit;
  // Both overloads write to the same unit of job.units, so every line of the summary lands in one
  // report.
  void line(std::string_view text) const { io::writeLine(job.units, unit, text); }
  void line(const io::Fmt& record) const { io::writeLine(job.units, unit, record); }
};

// Appends the opening text, then the burst number right-aligned in 3 columns, then a closing
// parenthesis, for example "  (Burst  2)".
void burstTag(io::Fmt& line, std::string_view opening, int burst) { line.a(opening).i(3, burst).a(")"); }

}  // namespace

void writeparam(state::Job& job, int unit, std::span<const std::string> stationNames) {
  const Writer out{job, unit};
  const state::Genpar& g = job.genpar;
  const int areas = job.kov.nIsas;
  const int bursts = job.kov.nBursts;
  const bool continuingLoss = lossModel(job) == LossModel::continuingLoss;
  const auto& il = g.initialLoss;
  const auto& loss = g.lossRate;

  io::Fmt parameters;
  // Only the first kc and m go on this line. With several parameter sets this line is not written,
  // and the per-area values appear as columns below instead.
  parameters.slash().a(" Parameters:  kc = ").f(8, 2, g.kc[0]).a("    m = ").f(4, 2, g.m[0]);
  // With no interstation areas there are no loss values to list, so the summary is just the
  // parameter line.
  if (areas <= 0) {
    out.line(parameters);
    return;
  }
  const char* lossHead = continuingLoss ? "   Cont. loss (mm/h)" : "     Runoff coeff.";
  // One set is used when the job asks for it or when there is a single area. Then kc and m are
  // printed once above, and the table carries losses only.
  const bool singleSet = g.singleParamSet == 1 || areas == 1;
  if (singleSet) {
    out.line(parameters);
    out.line("");
    out.line(std::string(" Loss parameters     Initial loss (mm)") + lossHead);
  } else {
    out.line(std::string(" Model parameters             Kc       m      Initial loss (mm)") + lossHead);
  }

  // A single area needs no name column: it gets one row per burst, indented past where a name
  // would sit.
  if (areas == 1) {
    for (int b = 1; b <= bursts; ++b) {
      io::Fmt line;
      line.x(24).f(8, 2, lossValue(il, b, 1)).f(18, 2, lossValue(loss, b, 1));
      if (bursts > 1) burstTag(line, "  (Burst", b);
      out.line(line);
    }
    return;
  }

  out.line("   Interstation area above:");
  for (int a = 1; a <= areas; ++a) {
    for (int b = 1; b <= bursts; ++b) {
      io::Fmt line;
      // In the multi-set layout only a burst-1 row carries the name, kc and m. Later bursts skip
      // 40 columns, the width of 3 + 21 + 8 + 8, so their losses line up under the first row's.
      if (b == 1 || singleSet) {
        line.x(3).a(nameField(stationNames, a));
        if (singleSet) {
          line.f(8, 2, lossValue(il, b, a)).f(18, 2, lossValue(loss, b, a));
        } else {
          line.f(8, 2, tableValue(g.kc, a)).f(8, 2, tableValue(g.m, a));
          line.f(17, 2, lossValue(il, b, a)).f(18, 2, lossValue(loss, b, a));
        }
      } else {
        line.x(40).f(17, 2, lossValue(il, b, a)).f(18, 2, lossValue(loss, b, a));
      }
      if (bursts > 1) burstTag(line, " (Burst", b);
      out.line(line);
    }
  }
}

// Fewer decimals are chosen as the largest value grows: 85 gives 4, 250 gives 3, 5000 gives 2 and
// 20000 gives 1. Zero and negative values take 4.
int numsigfig(float x) {
  if (x < 100.0F) return 4;
  if (x < 1000.0F) return 3;
  if (x < 10000.0F) return 2;
  return 1;
}

}  // namespace kova::engine
