// Checks of the near-shading scene and of the module layout's electrical shading model against the array's
// modules. The scene's own services (field orientations, distances, shading tables) run with the scene object; the
// checks here read the scene through its figures.
#include <cmath>
#include <cstdio>

#include "base/environment/params.h"
#include "base/objects/commercial.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/orientation/coll_plane.h"
#include "project/variant_checks/variant_checks.h"
#include "util/core/error_messages.h"
#include "util/core/texts.h"

namespace tarvik {

namespace {

bool IsTrackingField(TFieldType aKind) { return aKind >= ftTrackHorizNSAxis && aKind <= ftTrackFrameEW; }

bool IsTwinLayout(tSubModLayout l) { return l >= slTwinHalfCells && l <= slTwinThrdCells6; }

}  // namespace

tErrorRec TVariantChecks::VerifShadings(tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  tErrorRec r;
  const TSceneAreaFacts* scene = fSource.Scene();
  if (scene == nullptr) {
    if (CheckRuns(aErrCodeBeg, ebSHD_TOmbrageNotDefined)) r.SetError(ebSHD_TOmbrageNotDefined, aOptions);
    return r;
  }
  const TPlanCapteurs* plane = fSource.CollectorPlane();
  if (plane == nullptr) return r;
  r.EState = kStateLED;
  const bool tracking = IsTrackingField(plane->FieldType);
  const bool noField = !scene->HasPVField;
  auto runs = [&](TErrorCode c) { return r.IsEmpty() && CheckRuns(aErrCodeBeg, c); };
  if (runs(efSHD_BkTracking_NoShadings) && tracking && plane->IsBacktracking() && (noField || !scene->LinearMode)) {
    r.SetError(efSHD_BkTracking_NoShadings, aOptions);
  } else if (runs(ewSHD_Tracking_NoShadings) && tracking && !plane->IsBacktracking() &&
             (noField || !scene->LinearMode)) {
    r.SetError(ewSHD_Tracking_NoShadings, aOptions);
  } else if (runs(eiSHD_NoShadingsDefined) && noField) {
    r.SetError(eiSHD_NoShadingsDefined, aOptions);
    r.SetNotSignificant();
  } else if (runs(eiSHD_ShdDef_NotUsed) && scene->ObjectCount > 0 && !scene->LinearMode && !scene->ModulesMode) {
    r.SetError(eiSHD_ShdDef_NotUsed, aOptions);
    r.SetNotSignificant();
  } else if (runs(efSHD_SceneNotDefined) && (scene->IsNew || scene->ObjectCount == 0)) {
    r.SetError(efSHD_SceneNotDefined, aOptions);
    r.EAdvice = GetErrorMessage(eiSHD_ChoosePerspRead);
    r.SetNotSignificant();
  }
  if (r.IsEmpty() && scene->LinearMode) {
    if (runs(efSHD_NoFieldDefined) && noField && scene->NObstacles > 0) {
      char area[32];
      std::snprintf(area, sizeof area, "%.0f m²", fSource.ModulesArea(0));
      r.SetError(efSHD_NoFieldDefined, aOptions, area);
      r.EAdvice = GetErrorMessage(eiSHD_ChoosePerspButton);
    } else if (runs(efSHD_TrkInShdNotEnIncid) && !tracking && scene->FirstIsTracker) {
      r.SetError(efSHD_TrkInShdNotEnIncid, aOptions, T("Orientation"));
    } else if (runs(efSHD_TrkInEnIncidNotShd) && tracking && !scene->FirstIsTracker) {
      r.SetError(efSHD_TrkInEnIncidNotShd, aOptions, T("Orientation"));
    }
    if (r.ErrCode == efSHD_TrkInShdNotEnIncid || r.ErrCode == efSHD_TrkInEnIncidNotShd)
      r.EAdvice = GetErrorMessage(eiSHD_UpdateOrient_OR_3D);
    if (r.IsEmpty()) r = VerifAreas(aOptions | tErrOptions(eoFatal), aErrCodeBeg, 0);
    if (r.IsEmpty()) r = VerifAreas(aOptions | tErrOptions(eoWarning), aErrCodeBeg, 0);
  }
  const tErrorSeverity s = r.GetSeverity();
  if (s == esWarning) r.SetWarning();
  else if (s >= esSerious) r.SetFatalError();
  if (r.EState == 0) r.EState = kStateNoOther;
  return r;
}

tErrorRec TVariantChecks::VerifModuleLayout(tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  tErrorRec r;
  r.EContext = T("ModuleLayout", toCapital);
  TMainArray* a = fSource.PVArray();
  const TSceneAreaFacts* scene = fSource.Scene();
  bool inactive = false;
  auto clean = [&r] { return r.HasNoErrorOrWarning(); };
  if (a != nullptr) {
    if (CheckRuns(aErrCodeBeg, efMLA_NotWithThinFilm) && a->UsesThinFilm()) {
      r.SetError(efMLA_NotWithThinFilm, aOptions);
      r.EAdvice = GetErrorMessage(eiMLA_ThinFilm_LinShd, aOptions);
      inactive = true;
    }
    // The bypass diodes and the sub-module layouts: the last offending sub-array gives the argument.
    int badDiodes = -1;
    const TSubArray* undefLayout = nullptr;
    const TPVModule* badLayout = nullptr;
    for (int32_t i = 1; i <= a->NSubArrays(); ++i) {
      const TPVModule* m = a->SubArray(i)->PVModule.get();
      if (m == nullptr) continue;
      if (m->NDiode < 2 || m->NDiode > 4) badDiodes = m->NDiode;
      if (m->SubModLayout == slNotDef) undefLayout = a->SubArray(i);
      const tSubModLayout l = m->SubModLayout;
      if (l != slInLength && l != slInWidth && !IsTwinLayout(l)) badLayout = m;
    }
    if (clean() && CheckRuns(aErrCodeBeg, efMLA_NDiodes_Out) && badDiodes >= 0) {
      r.SetError(efMLA_NDiodes_Out, {}, std::to_string(badDiodes));
    } else if (clean() && CheckRuns(aErrCodeBeg, efMLA_SubModLayoutNotDef) && undefLayout != nullptr) {
      r.SetError(efMLA_SubModLayoutNotDef, {}, undefLayout->Comment, SubModLayoutStr(slNotDef));
    } else if (clean() && CheckRuns(aErrCodeBeg, efMLA_SubModLayout) && badLayout != nullptr) {
      r.SetError(efMLA_SubModLayout, {}, SubModLayoutStr(badLayout->SubModLayout));
    }
    auto model = [](const TPVModule& m) { return m.Commercial ? m.Commercial->Model : std::string(); };
    for (int32_t i = 1; i <= a->NSubArrays() && clean(); ++i) {
      const TPVModule* m = a->SubArray(i)->PVModule.get();
      if (m != nullptr && IsTwinLayout(m->SubModLayout) && m->NCelP != 2)
        r.SetError(efMLA_TwinWithNCelPNE2, {}, model(*m));
    }
    for (int32_t i = 1; i <= a->NSubArrays() && clean(); ++i) {
      const TPVModule* m = a->SubArray(i)->PVModule.get();
      if (m != nullptr && (m->SubModLayout == slInLength || m->SubModLayout == slInWidth) && m->NCelP > 1)
        r.SetError(efMLA_InlengthWithNCelPNE1, {}, model(*m), std::to_string(m->NCelP));
    }
    if (clean() && aOptions.Contains(eoSpecial) && !a->ReplacebyTwinHalfCells() && a->HasShingleModules()) {
      r.SetError(ewMLA_ShingleModules);
      r.EAdvice = GetErrorMessage(eiMLA_ShingleModules);
    }
  }
  const bool modLayoutMode = scene != nullptr && scene->ModLayoutMode;
  if (!aOptions.Contains(eoSpecial)) {
    if (clean() && CheckRuns(aErrCodeBeg, efMLA_TooMuchPower) && a != nullptr &&
        a->PNomPV(0, 0) > GlobalParams().GetVal(pi_ModLayoutMinPowerError, 5000)) {
      r.SetError(efMLA_TooMuchPower, aOptions);
      r.EAdvice = GetErrorMessage(eiMLA_TooMuchPower);
      inactive = true;
    }
    if (modLayoutMode) {
      // The variant holds no layout that places the modules.
      if (clean() && CheckRuns(aErrCodeBeg, efMLA_ModNotWellPositioned)) r.SetError(efMLA_ModNotWellPositioned, aOptions);
    } else {
      inactive = true;
      const std::string context = r.EContext;
      r = tErrorRec{};
      r.EContext = context;
    }
  }
  r.EState = 0;
  const tErrorSeverity s = r.GetSeverity();
  if (s == esWarning) r.SetWarning();
  else if (s >= esSerious) r.SetFatalError();
  if (inactive) r.SetNotSignificant();
  if (aOptions.Contains(eoDialog) && (r.EState & kStateFatal) != 0 && !modLayoutMode) {
    r.EState |= kStateWarning;
    r.EState &= ~kStateFatal;
  }
  if (r.EState == 0) r.SetLEDOn();
  return r;
}

}  // namespace tarvik
