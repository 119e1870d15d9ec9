// The variant's simulation plots cleared whole, of the user's own plots, or of their collected values; and the
// variables whose hourly values a run keeps.
//
// The variant keeps its plots as the lines of the list tag "SimulPlots" (each plot a "PVObject_=pvSimulPlot"
// block two spaces deeper): the clearing works on those lines, so that what it does not clear stays exactly as
// it was read.
#include <string>
#include <string_view>
#include <vector>

#include "project/variant/vcalcul.h"
#include "simvars/var_simul_list.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

constexpr uint32_t kPlotValuesBit = 1u;  // bit 0 of a plot's flags: its values belong to the last run

size_t Depth(const std::string& aLine) { return aLine.find_first_not_of(' '); }

// The plots of a list block: for each, the index of its header line and of its end line. A plot without its end
// line (a damaged block) ends the scan: it and what follows are left as they stand.
struct TPlotLines {
  size_t First, Last;
};
std::vector<TPlotLines> PlotsOf(const std::vector<std::string>& aLines) {
  std::vector<TPlotLines> plots;
  if (aLines.size() < 2 || Depth(aLines.front()) == std::string::npos) return plots;
  const size_t item = Depth(aLines.front()) + 2;
  for (size_t i = 1; i < aLines.size(); ++i) {
    if (Depth(aLines[i]) != item || aLines[i].compare(item, 9, "PVObject_") != 0) continue;
    size_t end = i + 1;
    while (end < aLines.size() && !(Depth(aLines[end]) == item && aLines[end].compare(item, 6, "End of") == 0)) ++end;
    if (end >= aLines.size()) break;
    plots.push_back({i, end});
    i = end;
  }
  return plots;
}

TOpaqueBlock PlotBlock(const std::vector<std::string>& aLines, const TPlotLines& aPlot) {
  TOpaqueBlock b;
  b.Lines.assign(aLines.begin() + static_cast<std::ptrdiff_t>(aPlot.First),
                 aLines.begin() + static_cast<std::ptrdiff_t>(aPlot.Last + 1));
  return b;
}

// One of the user's plots: no predefined kind (the tag "PlotDefault" absent, or "None").
bool IsCustomPlot(const TOpaqueBlock& aPlot) {
  std::string value;
  if (!aPlot.FindTag("PlotDefault", &value)) return true;
  value = TrimSpaces(value);
  return value.empty() || SameTextAscii(value, "None") || SameTextAscii(value, "pdNone");
}

// The values a run collected for the plot freed, its definition kept (as the plot object frees them: the count
// of accumulated values, for a time evolution or a scatter the count of values too, the value arrays or the
// histogram, and the flag of values present; the zero counts are not written). False when it held none.
bool FreePlotValues(TOpaqueBlock& bPlot) {
  static constexpr std::string_view kValueTags[] = {"ValuesX", "ValuesY", "ValuesZ", "ValuesU", "Histogram"};
  std::string text;
  const uint32_t flags = bPlot.FindTag("Flags", &text) ? static_cast<uint32_t>(ValHex64(TrimSpaces(text))) : 0u;
  bool values = (flags & kPlotValuesBit) != 0;
  for (std::string_view tag : kValueTags) values = values || bPlot.FindTag(tag);
  if (bPlot.FindTag("NValAcc", &text) && ValLongInt(TrimSpaces(text)) != 0) values = true;
  if (!values) return false;
  for (std::string_view tag : kValueTags)
    while (bPlot.RemoveTag(tag)) {
    }
  bPlot.RemoveTag("NValAcc");
  std::string kind;
  if (bPlot.FindTag("PlotType", &kind)) {
    kind = TrimSpaces(kind);
    if (SameTextAscii(kind, "TimeEvol") || SameTextAscii(kind, "Scatter")) bPlot.RemoveTag("NValRes");
  }
  if ((flags & kPlotValuesBit) != 0) bPlot.SetTagValue("Flags", HexStrLW(flags & ~kPlotValuesBit, 0));
  return true;
}

}  // namespace

void TVCalcul::SimulPlotsClearAll() {
  SimulPlots = TOpaqueBlock{};
  NoSimulPlot = 0;
}

void TVCalcul::SimulPlotsClearCustom() {
  NoSimulPlot = 1;
  std::vector<std::string>& lines = SimulPlots.Lines;
  const std::vector<TPlotLines> plots = PlotsOf(lines);
  size_t removed = 0;
  for (auto it = plots.rbegin(); it != plots.rend(); ++it) {
    if (!IsCustomPlot(PlotBlock(lines, *it))) continue;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(it->First),
                lines.begin() + static_cast<std::ptrdiff_t>(it->Last + 1));
    ++removed;
  }
  // A list left with no plot is not written, as for a variant that never had any.
  if (removed > 0 && removed == plots.size() && lines.size() <= 2) SimulPlots = TOpaqueBlock{};
}

void TVCalcul::SimulPlotsClearData() {
  std::vector<std::string>& lines = SimulPlots.Lines;
  const std::vector<TPlotLines> plots = PlotsOf(lines);
  // From the last, so that the positions of the plots before stay valid.
  for (auto it = plots.rbegin(); it != plots.rend(); ++it) {
    TOpaqueBlock plot = PlotBlock(lines, *it);
    if (!FreePlotValues(plot)) continue;
    const auto at = lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(it->First),
                                lines.begin() + static_cast<std::ptrdiff_t>(it->Last + 1));
    lines.insert(at, plot.Lines.begin(), plot.Lines.end());
  }
}

void TVCalcul::SetHourlyVars(const TVarIdentSet& aVarIdentSet) {
  if (!VarList) return;
  if (VarList->SetHourlyVars(aVarIdentSet)) SetObjectEdited();
}

TVarIdentSet TVCalcul::GetHourlyVars() { return VarList ? VarList->GetHourlyVars() : TVarIdentSet{}; }

}  // namespace tarvik
