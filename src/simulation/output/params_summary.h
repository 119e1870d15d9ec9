#pragma once
// The short coloured summary of a variant's orientations, sub-arrays, module areas and shading fields, with the
// area check of each orientation: lets the user see at a glance whether the system definition and the
// near-shading scene agree. Built as text runs (text, colour, size, bold, line break, label width) that a dialog
// puts into its rich-text control.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "util/core/error_rec.h"

namespace tarvik {

class TPlanCapteurs;

struct TSummaryRun {
  std::string Text;
  uint32_t Color = 0;  // $00BBGGRR
  int Size = 8;
  bool Bold = false;
  bool LineBreak = false;
  int TabMM = 0;  // a label cut to this width (mm); 0 for a line
};

inline constexpr uint32_t kSummaryBlue = 0xFF0000;
inline constexpr uint32_t kSummaryBlack = 0x000000;
inline constexpr uint32_t kSummaryRed = 0x0000FF;

// What the summary needs of the array and the scene, per orientation number (0: all orientations).
struct TParamsSummarySource {
  std::function<int(int)> NSubArrayOrient;
  std::function<double(int)> PNomPV;       // kWp
  std::function<double(int)> ModulesArea;  // m2
  bool SceneDefined = false;               // shading modes set or fields present
  bool SceneHasFields = false;
  std::function<int(int)> NTables;
  std::function<double(int)> SurfActivePC;  // m2
  // The area check of an orientation (an empty record when none applies).
  std::function<tErrorRec(int)> VerifAreas;
};

std::vector<TSummaryRun> ShowParams(const TPlanCapteurs& aPlane, const TParamsSummarySource& aSource, int aTabMM);

// "PNom = ..." of a nominal power: Wp below 1 kWp, 2 decimals to 5 kWp, 1 to 10 kWp, none above.
std::string SummaryPNomText(double aPNomKWp);

}  // namespace tarvik
