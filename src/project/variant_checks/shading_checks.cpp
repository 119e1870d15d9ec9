// Checks of the near-shading scene and of the module layout's electrical shading model against the array's
// modules. The scene's own checks (field orientations, tracking, distances, tables) are asked through the variant's
// narrow view of its scene.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/environment/params.h"
#include "base/objects/commercial.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/modulelayout/module_layout.h"
#include "project/orientation/coll_plane.h"
#include "project/variant_checks/variant_checks.h"
#include "util/core/error_messages.h"
#include "util/core/log.h"
#include "util/core/texts.h"

namespace tarvik {

namespace {

// Runs two checks on a variant, one of the shading scene and one of the module layout, each
// returning a single tErrorRec. VerifShadings first settles whether shadings can be used,
// switching the simulation's shading modes off in several cases where they cannot, and goes
// through geometry, areas and tables only in Linear mode. VerifModuleLayout looks at the modules
// of the sub-arrays, then at power, construction, placement and strings. In both, an earlier
// finding generally stops later tests, while one kind of warning is set aside and given back near
// the end. Both also act outside the record: the scene receives the finding as its state, the
// layout its modification bits.
bool IsTrackingField(TFieldType aKind) { return aKind >= ftTrackHorizNSAxis && aKind <= ftTrackFrameEW; }

// Relies on the twin layouts being contiguous in the enumeration, both ends included; a new twin
// value must be placed between them.
bool IsTwinLayout(tSubModLayout l) { return l >= slTwinHalfCells && l <= slTwinThrdCells6; }

}  // namespace

// A missing scene is itself a finding, but a missing collector plane gives an empty record. Both
// return before the scene's state is reset or written.
tErrorRec TVariantChecks::VerifShadings(tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  tErrorRec r;
  TVariantScene* scene = fSource.Scene();
  if (scene == nullptr) {
    if (CheckRuns(aErrCodeBeg, ebSHD_TOmbrageNotDefined)) r.SetError(ebSHD_TOmbrageNotDefined, aOptions);
    return r;
  }
  const TPlanCapteurs* plane = fSource.CollectorPlane();
  if (plane == nullptr) return r;
  scene->ResetSceneModif();
  // A starting state only: the sub-checks below replace the whole record, state included, which is
  // why the end of the method fills in a state that is zero.
  r.EState = kStateLED;
  const bool tracking = IsTrackingField(plane->FieldType);
  const bool noField = scene->NFields() == 0;
  // A function and not a stored value, so the mode is asked afresh after the calls that clear the
  // simulation's shadings.
  auto linear = [scene] { return scene->SimulUses(TSceneShading::Linear); };
  auto runs = [&](TErrorCode c) { return r.IsEmpty() && CheckRuns(aErrCodeBeg, c); };
  // The chain goes from the particular to the general: a tracking plane without usable shadings
  // gets its own code before the plain "no shadings" one. A code that CheckRuns skips lets the
  // same situation fall through to a later branch.
  if (runs(efSHD_BkTracking_NoShadings) && tracking && plane->IsBacktracking() && (noField || !linear())) {
    r.SetError(efSHD_BkTracking_NoShadings, aOptions);
    scene->ClearSimulShadings();
  } else if (runs(ewSHD_Tracking_NoShadings) && tracking && !plane->IsBacktracking() && (noField || !linear())) {
    r.SetError(ewSHD_Tracking_NoShadings, aOptions);
    scene->ClearSimulShadings();
  } else if (runs(eiSHD_NoShadingsDefined) && noField) {
    r.SetError(eiSHD_NoShadingsDefined, aOptions);
    r.SetNotSignificant();
    scene->ClearSimulShadings();
  } else if (runs(eiSHD_ShdDef_NotUsed) && scene->NObjects() > 0 && !linear() &&
             !scene->SimulUses(TSceneShading::Modules)) {
    r.SetError(eiSHD_ShdDef_NotUsed, aOptions);
    r.SetNotSignificant();
  } else if (runs(efSHD_SceneNotDefined) && (scene->IsNewScene() || scene->NObjects() == 0)) {
    r.SetError(efSHD_SceneNotDefined, aOptions);
    r.EAdvice = GetErrorMessage(eiSHD_ChoosePerspRead);
    r.SetNotSignificant();
    scene->ClearSimulShadings();
  }
  tErrorRec distanceWarning;
  if (r.IsEmpty() && linear()) {
    // A scene without fields is normally caught by eiSHD_NoShadingsDefined above; this branch is
    // reached when CheckRuns has skipped that code.
    if (runs(efSHD_NoFieldDefined) && noField && scene->NObstacles() > 0) {
      char area[32];
      std::snprintf(area, sizeof area, "%.0f m²", fSource.ModulesArea(0));
      r.SetError(efSHD_NoFieldDefined, aOptions, area);
      r.EAdvice = GetErrorMessage(eiSHD_ChoosePerspButton);
    } else if (runs(efSHD_TrkInShdNotEnIncid) && !tracking && scene->FirstIsTracker()) {
      r.SetError(efSHD_TrkInShdNotEnIncid, aOptions, T("Orientation"));
    } else if (runs(efSHD_TrkInEnIncidNotShd) && tracking && !scene->FirstIsTracker()) {
      r.SetError(efSHD_TrkInEnIncidNotShd, aOptions, T("Orientation"));
    }
    if (r.IsEmpty()) r = scene->VerifFieldsOrientation(aOptions, aErrCodeBeg);
    if (r.IsEmpty()) r = scene->VerifTrackingParams(aOptions, aErrCodeBeg);
    // Advice by the finding, and the dialog's buttons that offer its remedy.
    bool showUpdate = false, showBTCorr = false;
    switch (r.ErrCode) {
      case efSHD_TrkInShdNotEnIncid: case efSHD_TrkInEnIncidNotShd: case efSHO_FixedWithTrackingOrient:
      case efSHO_DiffBaseslopes: case efSHO_OneOrient_SeveralIn3D: case efSHO_NOrient_NE_NOrient3D:
      case efSHO_Orient_Not_Matching3D: case efSHO_3DField_NoCorrespOrient: case efSHO_3DFields_NoCorrespOrient:
      case efSHT_TrackParams3D_NE_Orient:
        r.EAdvice = GetErrorMessage(eiSHD_UpdateOrient_OR_3D);
        showUpdate = true;
        break;
      case efSHT_NotAllFieldsBackTracking: case efSHT_BTOffin3D_ONinOrientation: case efSHT_BTONin3D_OFFinOrientation:
        r.EAdvice = GetErrorMessage(eiSHD_ChooseBTRConditions);
        showBTCorr = true;
        break;
      case efSHT_BTNoFieldMultisheds: case efSHT_BTPitchONLtotFarToolow:
        r.EAdvice = GetErrorMessage(eiSHD_CorrectShdScene);
        break;
      default:
        break;
    }
    // Called with both flags false as well, so that a pass without such a finding does not offer
    // the buttons.
    scene->SetDialogFlags(showUpdate, showBTCorr);
    // The areas are checked in two passes, fatal findings here and warnings after the distances,
    // so that an area warning does not hide a more serious finding between them.
    if (r.IsEmpty()) r = VerifAreas(aOptions | tErrOptions(eoFatal), aErrCodeBeg, 0);
    if (r.IsEmpty() && CheckRuns(aErrCodeBeg, efSHD_NoAllModStringDefined) &&
        scene->SimulUses(TSceneShading::Modules) && !scene->VerifModulesDefined()) {
      r.SetError(efSHD_NoAllModStringDefined, aOptions);
      r.EAdvice = GetErrorMessage(eiSHD_ChoosePerspButton);
    }
    if (r.IsEmpty()) {
      double distMin = 0.0;
      r = scene->VerifFieldsDistances(aOptions, GlobalParams().GetVal(pi_ShdTablesMinSpacing, 0.02), distMin);
      // A distance warning does not stop the checks; it is the answer when nothing else is found.
      if (r.GetSeverity() == esWarning) {
        distanceWarning = r;
        r = tErrorRec{};
      }
    }
    if (r.IsEmpty()) r = VerifAreas(aOptions | tErrOptions(eoWarning), aErrCodeBeg, 0);
    // Must come before the next test, which would otherwise ask for partial shading tables on a
    // plane where they are not pertinent.
    if (!plane->IsPartialShadingPertinent()) scene->SetUsesPartialShadingsFactor(false);
    if (r.IsEmpty() && CheckRuns(aErrCodeBeg, efSHD_PartialTablesNotDef) && scene->UsesPartialShadingsFactor() &&
        scene->PartialSurfActive() < 1.0) {
      r.SetError(efSHD_PartialTablesNotDef, aOptions);
      r.EAdvice = GetErrorMessage(eiSHD_DefinePartialTables);
    }
    // The tables of the simulation's current modes, complete.
    const TSceneTableKinds simulKinds{scene->SimulUses(TSceneShading::Linear),
                                      scene->SimulUses(TSceneShading::Modules), scene->SimulUses(TSceneShading::Thin)};
    // In batch mode tables not yet computed are not reported.
    if (r.IsEmpty() && CheckRuns(aErrCodeBeg, ewSHD_TableNotComputed) && !fSource.IsBatchModeActivated() &&
        !scene->CheckTablesOmbrage(simulKinds, false)) {
      r.SetError(ewSHD_TableNotComputed, aOptions);
      if (aOptions.Contains(eoDialog)) r.EContext = GetErrorMessage(eiSHD_PressTableButton);
      scene->SetSceneModifBit(8);
    }
    // Tables that lose nearly all the beam of a high sun at every azimuth: the fields lie under the ground.
    if (r.HasNoErrorOrWarning()) {
      // At least one orientation is examined, even if the plane counts none.
      const int nOrient = std::max<int>(1, plane->NOrient);
      for (int i = 1; i <= nOrient; ++i) {
        if (!scene->HasLinearTable(i)) continue;
        double m = 1.0;
        // In radians, five azimuths from -90 to 90 degrees in steps of 45, with the sun 80 degrees
        // high.
        for (double az : {-1.5707961, -0.78539805, 0.0, 0.78539805, 1.5707961})
          m = std::min(m, scene->LinearLossTab(i, 1.3962632, az));
        // The smallest loss decides. Losses of 0.95, 0.97, 0.92, 0.96 and 0.98 give 0.92 and a
        // warning, but a single azimuth at 0.4 is enough to pass. The first orientation that fails
        // ends the loop.
        if (m > 0.9) {
          r.SetError(ewSHD_FieldsBelowGround, {}, plane->NOrient > 1 ? ", orientation #" + std::to_string(i) : "");
          break;
        }
      }
    }
  }
  if (r.IsEmpty() && distanceWarning.NotEmpty()) r = distanceWarning;
  // The scene is given the record before the warning or fatal mark is added to it below.
  scene->SetSceneEState(r);
  const tErrorSeverity s = r.GetSeverity();
  if (s == esWarning) r.SetWarning();
  else if (s >= esSerious) r.SetFatalError();
  if (r.EState == 0) r.EState = kStateNoOther;
  return r;
}

// With eoSpecial only the modules are examined; power, construction, placement, strings and
// readiness are left out. The finding also goes into the layout's modification bits, so a call
// changes the layout when there is one.
tErrorRec TVariantChecks::VerifModuleLayout(tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  tErrorRec r;
  r.EContext = T("ModuleLayout", toCapital);
  // Which orientation the layout's first table and first circuit stand for, when it has both.
  const TModuleLayout* traced = fSource.ModuleLayout();
  if (const TMLTable* first = traced != nullptr ? traced->MLTable(1) : nullptr;
      first != nullptr && !traced->InvCircuits.empty() && traced->InvCircuits.front())
    WriteLogMsg("MLTable(1).NoOrient3D = " + std::to_string(first->NoOrient3D) +
                    "\r\nInvCircuit(1).NoOrientChPar = " + std::to_string(traced->InvCircuits.front()->NoOrientChPar),
                "TVCalcul", "VerifModuleLayout", ltNorm);
  TMainArray* a = fSource.PVArray();
  TVariantScene* scene = fSource.Scene();
  TModuleLayout* layout = fSource.ModuleLayout();
  // The layout's own state follows this check's finding: its earlier one goes.
  if (layout != nullptr)
    for (int bit : {kModifInactive, kModifWarning, kModifFatalError}) layout->RAZModifBit(bit);
  bool inactive = false;
  // Information does not count as a finding here, so later tests still run over it and may replace
  // it.
  auto clean = [&r] { return r.HasNoErrorOrWarning(); };
  // A finding replaced by a fresh one keeps the record's context.
  auto restart = [&r] {
    const std::string context = r.EContext;
    r = tErrorRec{};
    r.EContext = context;
  };
  tErrorRec constructionWarning;
  if (a != nullptr) {
    if (CheckRuns(aErrCodeBeg, efMLA_NotWithThinFilm) && a->UsesThinFilm()) {
      r.SetError(efMLA_NotWithThinFilm, aOptions);
      r.EAdvice = GetErrorMessage(eiMLA_ThinFilm_LinShd, aOptions);
      inactive = true;
      if (scene != nullptr) scene->RemoveModLayoutShading();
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
    // One of the three is reported at most, in this order, but a code skipped by CheckRuns gives
    // way to the next.
    if (clean() && CheckRuns(aErrCodeBeg, efMLA_NDiodes_Out) && badDiodes >= 0) {
      r.SetError(efMLA_NDiodes_Out, {}, std::to_string(badDiodes));
    } else if (clean() && CheckRuns(aErrCodeBeg, efMLA_SubModLayoutNotDef) && undefLayout != nullptr) {
      r.SetError(efMLA_SubModLayoutNotDef, {}, undefLayout->Comment, SubModLayoutStr(slNotDef));
    } else if (clean() && CheckRuns(aErrCodeBeg, efMLA_SubModLayout) && badLayout != nullptr) {
      r.SetError(efMLA_SubModLayout, {}, SubModLayoutStr(badLayout->SubModLayout));
    }
    // A module without commercial data gives an empty name instead of a null access.
    auto model = [](const TPVModule& m) { return m.Commercial ? m.Commercial->Model : std::string(); };
    // Twin layouts require NCelP to be exactly 2. Unlike the loop above, this one stops at the
    // first offender, since its condition includes clean().
    for (int32_t i = 1; i <= a->NSubArrays() && clean(); ++i) {
      const TPVModule* m = a->SubArray(i)->PVModule.get();
      if (m != nullptr && IsTwinLayout(m->SubModLayout) && m->NCelP != 2)
        r.SetError(efMLA_TwinWithNCelPNE2, {}, model(*m));
    }
    // The counterpart for the plain layouts: an NCelP of 2 or more is refused, and the value is
    // put in the message.
    for (int32_t i = 1; i <= a->NSubArrays() && clean(); ++i) {
      const TPVModule* m = a->SubArray(i)->PVModule.get();
      if (m != nullptr && (m->SubModLayout == slInLength || m->SubModLayout == slInWidth) && m->NCelP > 1)
        r.SetError(efMLA_InlengthWithNCelPNE1, {}, model(*m), std::to_string(m->NCelP));
    }
    // HasShingleModules is asked only when ReplacebyTwinHalfCells has returned false, so the order
    // of the two calls matters.
    if (clean() && aOptions.Contains(eoSpecial) && !a->ReplacebyTwinHalfCells() && a->HasShingleModules()) {
      r.SetError(ewMLA_ShingleModules);
      r.EAdvice = GetErrorMessage(eiMLA_ShingleModules);
    }
  }
  // Read after the thin-film branch, which may have removed the module layout shading from the
  // scene.
  const bool modLayoutMode = scene != nullptr && scene->SimulUses(TSceneShading::ModLayout);
  if (!aOptions.Contains(eoSpecial)) {
    if (clean() && CheckRuns(aErrCodeBeg, efMLA_TooMuchPower) && a != nullptr &&
        a->PNomPV(0, 0) > GlobalParams().GetVal(pi_ModLayoutMinPowerError, 5000)) {
      r.SetError(efMLA_TooMuchPower, aOptions);
      r.EAdvice = GetErrorMessage(eiMLA_TooMuchPower);
      inactive = true;
    }
    // The layout built on the scene's fields: its errors stand, its warning is told only when nothing worse comes.
    if (clean() && CheckRuns(aErrCodeBeg, efMLC_Scene3DNotDefined)) {
      const tErrorRec built = fSource.VerifMLConstruction(tErrOptions{eoParam1, eoParam2, eoParam3}, ecNone);
      const tErrorSeverity sev = built.GetSeverity();
      if (sev == esWarning) constructionWarning = built;
      else if (sev > esWarning) r = built;
    }
    if (modLayoutMode) {
      // The layout must place every module of the array on the tables.
      if (CheckRuns(aErrCodeBeg, efMLA_ModNotWellPositioned)) {
        // The placement errors from the construction check are replaced by one general code. That
        // is why the error code is looked at first, without requiring a clean record.
        const TErrorCode c = r.ErrCode;
        if (c == efMLF_ModulesOutsideArea || c == efMLC_ModulesNotPositioned || c == efMLC_NotAllModulesPositioned ||
            c == efMLC_ExcessModulesPositioned) {
          restart();
          r.SetError(efMLA_ModNotWellPositioned, aOptions);
        } else if (clean() && (layout == nullptr || layout->NMLTables() == 0 ||
                               layout->GetModLayoutGlobState(true) <= mlDefRect)) {
          r.SetError(efMLA_ModNotWellPositioned, aOptions);
        }
      }
      // Sub-arrays edited in the system since the strings were attributed: the layout's strings no longer are
      // the array's, and a run would shade other strings than those simulated.
      if (clean() && CheckRuns(aErrCodeBeg, efMLA_SubArraysChanged) && layout != nullptr) {
        // Any code from the strings check counts, whatever its severity, and its message is
        // appended to tell the user what differs.
        const tErrorRec strings = layout->VerifStrAttributed(tErrOptions{eoDialog}, ecNone);
        if (strings.ErrCode != ecNone) {
          r.SetError(efMLA_SubArraysChanged, aOptions);
          r.EMessage += "\r\n" + strings.EMessage;
        }
      }
    } else {
      // When the simulation does not use the module layout, what was found so far is dropped and
      // the layout marked inactive. A construction warning set aside earlier is not lost and can
      // still be returned below.
      inactive = true;
      restart();
    }
    // Asked for its readiness (the dialogs' status), the layout tells whether the run can use it.
    if (aOptions.Contains(eoInfo) && clean() && CheckRuns(aErrCodeBeg, eiMLC_ModuleLayoutReady)) {
      const tErrorRec ready = fSource.VerifMLConstruction(tErrOptions{eoInfo}, ecNone);
      if (ready.NotEmpty()) r = ready;
    }
    // Comes after the readiness answer and overrides it, since that information leaves the record
    // clean.
    if (clean() && constructionWarning.NotEmpty()) r = constructionWarning;
  }
  // The record may be a copy from another check with that check's state in it, so the state is
  // rebuilt here from the severity alone.
  r.EState = 0;
  const tErrorSeverity s = r.GetSeverity();
  if (s == esWarning) r.SetWarning();
  else if (s >= esSerious) r.SetFatalError();
  if (layout != nullptr) {
    if (s == esWarning) layout->SetModifBit(kModifWarning);
    else if (s >= esSerious) layout->SetModifBit(kModifFatalError);
    if (inactive) layout->SetModifBit(kModifInactive);
    if (layout->GetFileImage()) r.SetLEDOn();
  }
  if (inactive) r.SetNotSignificant();
  // In a dialog, a fatal state is shown as a warning while the simulation does not use the layout.
  // Only EState changes; the error code and the layout's fatal bit stay.
  if (aOptions.Contains(eoDialog) && (r.EState & kStateFatal) != 0 && !modLayoutMode) {
    r.EState |= kStateWarning;
    r.EState &= ~kStateFatal;
  }
  // No mark was set above, so the state falls back to the plain LED instead of zero.
  if (r.EState == 0) r.SetLEDOn();
  return r;
}

}  // namespace tarvik
