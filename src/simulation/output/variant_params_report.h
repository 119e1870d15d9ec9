#pragma once
// The description of the simulated system in the variant's report, as data blocks for the report layer: the
// system summary of the first page, the general parameters and PV array characteristics of the parameters section
// (with their pumping forms), and the near-shadings summary they share. The contents of the collector plane, the
// PV array, the user's needs and the system are those objects' own blocks, with fixed option sets.
#include <string>

#include "components/content/report_content.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TPlanCapteurs;
class TPmpController;
class TVCalcul;

// What the reports read of the near-shading scene, which the variant keeps unread: its simulation modes and
// fractions (Exists false: no scene).
struct TSceneReportFacts {
  bool Exists = false;
  bool Linear = false;       // linear shadings
  bool Modules = false;      // according to module strings
  bool ModLayout = false;    // detailed, by the module layout
  bool CalculSimul = false;  // computed at each hour (slow) rather than from the table (fast)
  double FracOmbreMod = 0, FracOmbreThin = 0;  // electrical effect fractions, strings and thin objects
  bool HasThinObjects = false;
  bool UsesPartialShadingsFactor = false;
  double PartialSurfRatio = 0;
  bool IsTrackingShd = false;  // shading computed on trackers
  std::string TrackerDiffuseShadingDescription;
};

// The near shadings block: the mode by its first case (module layout, strings with the thin objects' sibling
// block, linear; else the sheds' mutual shading or "no shadings"), the partial shading factor and the trackers'
// diffuse shading. Stand-alone and pumping systems show it only with linear shadings.
void PrintShadings(tSystemType aKind, const TSceneReportFacts& aScene, const TPlanCapteurs* aPlane,
                   TReportBlockContent& bParent);

// The system kind text: the label of the variant's kind unless the user wrote one of their own.
void RefreshSystemKindText(TVCalcul& aVariant);

void PrintVarSummary(TVCalcul& aVariant, const TSceneReportFacts& aScene, TReportBlockContent& bParent);
void PrintGeneralSimParameters(TVCalcul& aVariant, const TSceneReportFacts& aScene, TReportBlockContent& bParent);
void PrintGeneralPVCharac(TVCalcul& aVariant, TReportBlockContent& bParent);
void PrintGeneralSimParamPumping(TVCalcul& aVariant, const TSceneReportFacts& aScene, TReportBlockContent& bParent);
// The PV array, with monthly water needs their monthly table, and the operating control of the system's pump
// controller (the controller of the first sub-array).
void PrintGeneralPVCharacPumping(TVCalcul& aVariant, TReportBlockContent& bParent);
// The pump controller of the first sub-array, or null (no array, or a controller of another kind).
TPmpController* SystemPumpController(TVCalcul& aVariant);

}  // namespace tarvik
