/*
 * Converts a plot set to and from the lines of one opaque block by way of an in-memory text stream
 * that the tag classes read and write. Reading skips the header line and takes plots off the
 * stream until the outcome says stop; writing lets the list tag produce the text and cuts it back
 * into lines without their line ends. The in-place writer just picks the indentation and hands
 * over.
 */
#include "simulation/output/simul_plot_store.h"

#include <string>

#include "util/files/dos_str.h"
#include "util/tags/tags_object_list.h"

namespace tarvik {

namespace {
constexpr const char* kTagName = "SimulPlots";
}

tErrorRec ReadSimulPlotsBlock(const TOpaqueBlock& aBlock, TSimulPlotSet& bPlots, TObjPV* aParent) {
  bPlots.Plots.clear();
  tErrorRec rec;
  // A header alone holds no plot, so a block of fewer than two lines leaves the set empty.
  if (aBlock.Lines.size() < 2) return rec;
  const std::string& head = aBlock.Lines.front();
  const size_t indent = head.find_first_not_of(' ');
  // The lines after the header, the list's own reader stopping at its end line.
  std::string text;
  for (size_t i = 1; i < aBlock.Lines.size(); ++i) text += aBlock.Lines[i] + "\r\n";
  auto stream = TDOSStr::FromString(std::move(text));
  // Read one by one (rather than through the list tag) to keep the first error of a damaged plot.
  while (true) {
    auto plot = std::make_unique<TSimulPlot>(aParent);
    // A header indented by 2 gives plots at 4; a blank header counts as 0 and gives 2.
    plot->NSPIndent = static_cast<int32_t>(indent == std::string::npos ? 0 : indent) + 2;
    const int64_t before = stream->Position();
    const tErrorRec r = plot->Read(*stream);
    const auto outcome = tags_detail::OwnedItemOutcome(r, stream->Position() != before);
    if (outcome == tags_detail::tItemOutcome::Append) {
      plot->SetParentObj(aParent);
      bPlots.Plots.push_back(std::move(plot));
    } else if (rec.IsEmpty() && r.HasErrorOrWarning() && r.ErrCode != ewIOF_EndOfList) {
      // The end-of-list code is the normal way out of the loop, so it is never kept as the error.
      rec = r;
    }
    if (outcome == tags_detail::tItemOutcome::Stop) break;
  }
  return rec;
}

void WriteSimulPlotsBlock(TSimulPlotSet& aPlots, TOpaqueBlock& bBlock, int aIndent) {
  bBlock.Lines.clear();
  if (aPlots.Plots.empty()) return;
  auto stream = TDOSStr::FromString({}, dosCreate);
  TTagTggdObjList<TSimulPlot> tag(kTagName, &aPlots.Plots, aIndent);
  tag.WriteTag(*stream);
  const std::string& text = stream->Text();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    bBlock.Lines.push_back(std::move(line));
    start = end + 1;
  }
}

void WriteSimulPlotsBlockInPlace(TSimulPlotSet& aPlots, TOpaqueBlock& bBlock, int aIndent) {
  if (!bBlock.Lines.empty()) {
    // Has to be read before the call below, which clears the lines first.
    const size_t at = bBlock.Lines.front().find_first_not_of(' ');
    aIndent = at == std::string::npos ? 0 : static_cast<int>(at);
  }
  WriteSimulPlotsBlock(aPlots, bBlock, aIndent);
}

}  // namespace tarvik
