#pragma once
// The system summary of a variant as the summary window shows it: the variant's own part (project, variant, site,
// meteo file, system kind, orientation and the array's totals), then the PV array sub-array by sub-array, then the
// near-shading scene, in this order, as styled runs of text. The window renders the runs; the position where the
// shading part starts lets it scroll there.
#include <cstdint>
#include <string>
#include <vector>

namespace tarvik {

class TVCalcul;

struct TVariantSummaryRun {
  std::string Text;
  uint32_t Color = 0;  // $00BBGGRR
  bool Bold = false;
  int Size = 8;        // points
  bool Label = false;  // a label cell: the value that follows it starts at the label column's end
  bool LineBreak = false;
};

struct TVariantSummary {
  std::vector<TVariantSummaryRun> Runs;
  // The character position where the near-shading part begins in SummaryPlainText (a label ends with one tab, a
  // line break is one character), which is also its position in the window's text.
  int ShadingStart = 0;
};

// The array's totals that the variant's part states (all orientations).
struct TVariantTotals {
  int NModules = 0;
  double PNomKWp = 0;     // nominal PV power
  double AreaM2 = 0;      // modules' area
  double NInverters = 0;  // inverters shared between sub-arrays count in fractions
  double PNomACkW = 0;    // inverters' nominal AC power
  double PNomRatio = 0;   // PNom DC / AC, 0 without inverters
};
TVariantTotals VariantTotals(const TVCalcul& aVariant);

// The whole summary. The variant is not changed, except the bookkeeping that the array's and the scene's own
// summaries do (the scene's fields grouped into orientations, the array's check state).
TVariantSummary VariantSummary(TVCalcul& bVariant);
// The runs as plain text: a label followed by a tab, a line break as "\n".
std::string SummaryPlainText(const TVariantSummary& aSummary);

}  // namespace tarvik
