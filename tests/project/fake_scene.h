/*
 * Answers scene queries from public fields that a test fills in beforehand, with no geometry
 * computed. Some setters write back to these fields, so a test can read afterwards what the caller
 * asked for or changed. The geometry setters change nothing, and several queries return constants.
 * No call has to come before another, but the shading modes and the modification bits carry over
 * from one call to the next.
 */
#pragma once
// A near-shading scene as the variant sees it, given by its figures: the project area's tests stand it for the
// shading area's scene, which they do not link.
#include <string>
#include <vector>

#include "base/objects/obj_pv.h"
#include "project/scene_link/variant_scene.h"

namespace tarvik {

struct TFakeScene : public TObjPV, public TVariantScene {
  TFakeScene() : TObjPV(pvShading) {}
  std::string_view ClassName() const override { return "TFakeScene"; }
  // A default-constructed scene: none of the figures set on this one are carried over.
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TFakeScene>(); }

  bool LinearMode = false, ModulesMode = false, ModLayoutMode = false;
  bool HasPVField = false;
  bool IsNew = false;
  int ObjectCount = 0, Obstacles = 0;
  bool FirstTracker = false;
  double FirstOrientTilt = 0.0;
  std::vector<double> ActiveArea;  // index 0 the whole scene, i orientation i
  std::vector<double> ActiveAreaPC;  // the same by the collector plane's orientation; empty: as ActiveArea
  tErrorRec OrientationFinding, TrackingFinding, DistanceFinding;
  bool ModulesDefined = true, TablesOk = true;
  bool ThinObjects = false;
  // What the last table check asked.
  TSceneTableKinds TablesAsked;
  // Starts true, so reading false proves that a table check was made with partial off.
  bool TablesPartialAsked = true;
  std::vector<double> LinearLoss;  // by orientation (index i - 1): the loss of its table at any sun
  bool PartialFactor = false;
  double PartialArea = 0.0;
  int SgnLatSet = 0;
  bool ShowUpdate = false, ShowBTCorr = false;
  // All eight low bits start set; a test interested in single bits calls ResetSceneModif first.
  uint32_t ModifBits = 0xFFu;
  std::vector<TSceneFieldFacts> Facts;

  void SetSgnLat(int s) override { SgnLatSet = s; }
  int NObjects() const override { return ObjectCount; }
  int NFields() const override { return HasPVField ? 1 : 0; }
  int NObstacles() const override { return Obstacles; }
  int NTables() const override { return NFields(); }
  int NTrackerTables() const override { return 0; }
  // Independent of NTrackerTables, which stays 0 even when this answers true.
  bool FirstIsTracker() const override { return FirstTracker; }
  bool IsNewScene() const override { return IsNew; }
  double SurfActive(int no, bool) const override {
    // An index outside the list gives 0 instead of failing. With areas {100, 60, 40}, orientation
    // 2 gives 40 and orientation 3 gives 0.
    return no >= 0 && no < static_cast<int>(ActiveArea.size()) ? ActiveArea[size_t(no)] : 0.0;
  }
  double SurfActivePC(int no, bool partial) const override {
    // The fallback is for the whole list only: once ActiveAreaPC has an entry, an orientation it
    // lacks gives 0, not its ActiveArea value.
    if (ActiveAreaPC.empty()) return SurfActive(no, partial);
    return no >= 0 && no < static_cast<int>(ActiveAreaPC.size()) ? ActiveAreaPC[size_t(no)] : 0.0;
  }
  double PartialSurfActive() const override { return PartialArea; }
  int NOrient() const override { return 1; }
  double OrientTilt(int) const override { return FirstOrientTilt; }
  double OrientAzim(int) const override { return 0.0; }
  std::vector<TSceneFieldFacts> FieldFacts() const override { return Facts; }
  // Names the blocks asked for, so that a caller's order shows.
  std::string SceneDisplayStr(int opt) const override { return "Scene blocks " + std::to_string(opt) + "\r\n"; }
  bool SimulUses(TSceneShading s) const override {
    switch (s) {
      case TSceneShading::Linear: return LinearMode;
      case TSceneShading::Modules: return ModulesMode;
      case TSceneShading::ModLayout: return ModLayoutMode;
      // Thin objects count only while the modules mode is on, so clearing that mode switches them
      // off without touching ThinObjects.
      case TSceneShading::Thin: return ModulesMode && ThinObjects;
    }
    return false;
  }
  // The modules mode needs the linear one: (false, true) leaves both off. ModLayoutMode keeps its
  // value.
  void SetSimulShadings(bool l, bool m) override { LinearMode = l, ModulesMode = l && m; }
  void ClearSimulShadings() override { LinearMode = ModulesMode = ModLayoutMode = false; }
  void RemoveModLayoutShading() override { ModLayoutMode = false; }
  bool UsesPartialShadingsFactor() const override { return PartialFactor; }
  void SetUsesPartialShadingsFactor(bool v) override { PartialFactor = v; }
  tErrorRec VerifFieldsOrientation(tErrOptions, TErrorCode) override { return OrientationFinding; }
  tErrorRec VerifTrackingParams(tErrOptions, TErrorCode) override { return TrackingFinding; }
  tErrorRec VerifFieldsDistances(tErrOptions, double, double& d) override {
    // The distance is written whatever the finding, so the caller's variable is set even when an
    // error is returned.
    d = 10000;
    return DistanceFinding;
  }
  bool VerifModulesDefined() override { return ModulesDefined; }
  bool CheckTablesOmbrage(TSceneTableKinds k, bool partial) override {
    TablesAsked = k;
    TablesPartialAsked = partial;
    return TablesOk;
  }
  bool ShdTableFromOldVersion(TSceneTableKinds) const override { return false; }
  bool TablesDropped = false;
  // Only records the request: LinearLoss stays, so HasLinearTable still answers true afterwards.
  void RAZTablesOmbrage(bool) override { TablesDropped = true; }
  bool IsToBeRebuilt() const override { return false; }
  bool HasLinearTable(int no) const override { return no >= 1 && no <= static_cast<int>(LinearLoss.size()); }
  // Orientations count from 1 and the list from 0. With losses {0.1, 0.2}, orientation 2 gives
  // 0.2, while 0 and 3 have no table and give 0.
  double LinearLossTab(int no, double, double) const override { return HasLinearTable(no) ? LinearLoss[size_t(no - 1)] : 0; }
  void SetDialogFlags(bool u, bool b) override { ShowUpdate = u, ShowBTCorr = b; }
  void ResetSceneModif() override { ModifBits = 0; }
  // Adds to the bits already set; b must lie in 0 to 31, the width of the shifted value.
  void SetSceneModifBit(int b) override { ModifBits |= 1u << b; }
  void SetSceneEState(const tErrorRec& r) override {
    // Bits 3 and 4 are cleared first, so a new finding replaces the last one and the two are never
    // set together here. From 0xFF, a warning gives 0xEF, a serious error 0xF7 and no finding
    // 0xE7.
    ModifBits &= ~0x18u;
    if (r.GetSeverity() == esWarning) ModifBits |= 1u << 3;
    else if (r.GetSeverity() >= esSerious) ModifBits |= 1u << 4;
  }
  // This and the setters below accept the call and leave the figures alone: after
  // SetFieldsTilt(30), OrientTilt still returns FirstOrientTilt.
  bool SetFieldsTilt(double) override { return false; }
  bool SetSceneAzimuth(double) override { return false; }
  tErrorRec SetFieldsPitch(double) override { return {}; }
  bool SetFieldsGCR(double) override { return false; }
  tErrorRec SetFieldsWidth(double, bool) override { return {}; }
  tErrorRec SetFieldsLength(double) override { return {}; }
  void SetFieldsLimitAngle(double) override {}
  tErrorRec SetFieldsTiltKeepLimitAngle(double) override { return {}; }
  void FindOrientInFields(bool) override {}
  int Transfer_To_EnIncidente(TPlanCapteurs&) override { return 0; }
  RealI GetPitch(int, int) const override { return RealI{5.0, 0}; }
  void SetRebuildNeeded() override {}
  // The qualified name reaches the base's version; a plain call would recurse into this override
  // without end.
  void SetSimulParEdited() override { TObjPV::SetSimulParEdited(); }
};

}  // namespace tarvik
