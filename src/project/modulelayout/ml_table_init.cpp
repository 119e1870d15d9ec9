// The first sizing of a new table: from the scene's PV field when the scene has one, else for the whole selected
// sub-array in a block of about the plane's aspect; and the default name of a table by the collector plane.
#include <algorithm>
#include <cmath>

#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/modulelayout/module_layout.h"
#include "project/orientation/coll_plane.h"
#include "project/variant/vcalcul.h"

namespace tarvik {

namespace {

// Whole modules of size aModule with aSpacing between them in aLength (none for a module without size).
int32_t MLTableInitFit(double aLength, double aModule, double aSpacing) {
  const double pitch = aModule + aSpacing;
  if (!(pitch > 0) || !(aLength > 0)) return 0;
  return static_cast<int32_t>(std::min(aLength / pitch, 1.0e6));
}

}  // namespace

std::string TMLTable::CommentDefault(int32_t aNoSubField) const {
  const TModuleLayout* l = Layout();
  const TVCalcul* v = l != nullptr ? l->Variant() : nullptr;
  const TPlanCapteurs* pc = v != nullptr ? v->GetPlanCapteurs() : nullptr;
  const TFieldType k = pc != nullptr ? pc->FieldType : ftFixedPlane;
  const char* area = "Area of SubField";
  if (k == ftSheds)
    area = "Area of Shed";
  else if (k == ftTrackSunShield || k == ftSunShields)
    area = "Area of Sun-shield";
  else if ((k >= ftTrackHorizNSAxis && k <= ftTrackVertAxis) || k == ftTrackTwoAxis || k == ftTrackFrameNS ||
           k == ftTrackFrameEW)
    area = "Area of Tracker";
  return std::string(area) + " #" + std::to_string(aNoSubField);
}

void TMLTable::InitInstSF(int32_t aNoChamp, TMLSceneLink* aScene) {
  TModuleLayout* l = Layout();
  TMainArray* a = MainArray();
  const TSubArray* sa = a != nullptr && a->NSubArrays() > 0 ? a->SubArrayEff() : nullptr;
  if (sa == nullptr) return;
  // A new table takes the module of the selected sub-array when it has none of its own yet.
  if ((ModLength <= 0 || ModWidth <= 0) && sa->PVModule) {
    ModLength = sa->PVModule->LongEff();
    ModWidth = sa->PVModule->LargEff();
  }
  tObjPVType kind = pvNone;
  if (aScene != nullptr && aScene->SizeTableFromField(*this, std::max<int32_t>(aNoChamp, 1), kind)) {
    // The counts as in landscape: the module's width across the rows, its length along them.
    NLigMod = MLTableInitFit(MainHeight, ModWidth, ModSpacingY);
    NColMod = MLTableInitFit(MainWidth, ModLength, ModSpacingX);
    switch (kind) {
      case pvShdArrayTable: Comment = "Simple table"; break;
      case pvShdArrayRect: Comment = "First array rectangle"; break;
      case pvShdArrayPoly: Comment = "Polygonal array (as rectangles)"; break;
      case pvShdArrayShed:
      case pvShdArrayDome: Comment = "One shed"; break;
      case pvShdArraySunShield: Comment = "Sun-shield element"; break;
      case pvShdArrayTracking: Comment = "Tracker element"; break;
      default: break;
    }
    return;
  }
  Comment = CommentDefault(NoMLTable);
  if (aNoChamp != 1) return;
  NSheds3D = 1;
  const int64_t m = static_cast<int64_t>(std::max<int32_t>(sa->NModSerie, 0)) * std::max<int32_t>(sa->NStringCh, 0);
  const TVCalcul* v = l->Variant();
  const TPlanCapteurs* pc = v != nullptr ? v->GetPlanCapteurs() : nullptr;
  double q = 1.5;
  if (pc != nullptr && (pc->FieldType == ftSheds || pc->FieldType == ftSunShields)) {
    NSheds3D = std::max<int32_t>(pc->NSheds, 1);
    q = pc->FieldType == ftSheds ? 12 : 20;
  }
  // Rounded up, here and for the rows: a block must hold every module of its share, not lose the remainder.
  const auto n = static_cast<int32_t>(std::min<int64_t>((m + NSheds3D - 1) / NSheds3D, 1000000));
  NLigMod = n;
  NColMod = 1;
  ModOrient = moLandScape;
  if (ModLength > 0 && ModWidth > 0)
    while (NColMod < n && NLigMod * ModWidth / (NColMod * ModLength) > q) {
      ++NColMod;
      NLigMod = (n + NColMod - 1) / NColMod;
    }
  const double w = (ModLength + ModSpacingX) * NColMod - ModSpacingX;
  const double h = (ModWidth + ModSpacingY) * NLigMod - ModSpacingY;
  MainWidth = std::trunc(w + 1.01);
  MainHeight = std::trunc(h + 1.01);
}

}  // namespace tarvik
