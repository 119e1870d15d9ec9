/*
 * Stands in for a scene with neutral answers, so that callers can use the TVariantScene interface
 * without testing for a missing scene. Counts and areas are zero, checks return a default record
 * or a fixed verdict, and setters discard what they are given. The class has no data, so no call
 * changes a later answer and the order of calls is free.
 */
#pragma once
// The scene of a variant that holds none: no object, no mode, no table. The input checks read it in place of a
// missing scene, so that a variant without near shadings is told as such (an information), never as a broken one.
#include "project/scene_link/variant_scene.h"

namespace tarvik {

// Functions that the interface already defines, such as IsTracking and ObjectFacts, are inherited
// with their defaults. A pure function added to the interface needs an answer here, or this class
// can no longer be instantiated.
class TEmptyVariantScene final : public TVariantScene {
 public:
  void SetSgnLat(int) override {}
  int NObjects() const override { return 0; }
  int NFields() const override { return 0; }
  int NObstacles() const override { return 0; }
  int NTables() const override { return 0; }
  int NTrackerTables() const override { return 0; }
  bool FirstIsTracker() const override { return false; }
  bool IsNewScene() const override { return false; }
  double SurfActive(int, bool) const override { return 0.0; }
  double SurfActivePC(int, bool) const override { return 0.0; }
  double PartialSurfActive() const override { return 0.0; }
  // Zero orientations means a loop from 1 to NOrient() never runs.
  int NOrient() const override { return 0; }
  double OrientTilt(int) const override { return 0.0; }
  double OrientAzim(int) const override { return 0.0; }
  std::vector<TSceneFieldFacts> FieldFacts() const override { return {}; }
  bool SimulUses(TSceneShading) const override { return false; }
  void SetSimulShadings(bool, bool) override {}
  void ClearSimulShadings() override {}
  void RemoveModLayoutShading() override {}
  bool UsesPartialShadingsFactor() const override { return false; }
  // The value is dropped: UsesPartialShadingsFactor still answers false after a call with true.
  void SetUsesPartialShadingsFactor(bool) override {}
  tErrorRec VerifFieldsOrientation(tErrOptions, TErrorCode) override { return {}; }
  tErrorRec VerifTrackingParams(tErrOptions, TErrorCode) override { return {}; }
  tErrorRec VerifFieldsDistances(tErrOptions, double, double& bDistMin) override {
    // The output is set so that the caller never reads an unassigned distance; 0 would look like
    // fields that touch.
    bDistMin = 10000;
    return {};
  }
  // True because no field lacks its strings, while CheckTablesOmbrage is false because no table
  // exists.
  bool VerifModulesDefined() override { return true; }
  bool CheckTablesOmbrage(TSceneTableKinds, bool) override { return false; }
  bool ShdTableFromOldVersion(TSceneTableKinds) const override { return false; }
  bool IsToBeRebuilt() const override { return false; }
  bool HasLinearTable(int) const override { return false; }
  double LinearLossTab(int, double, double) const override { return 0.0; }
  void SetDialogFlags(bool, bool) override {}
  void ResetSceneModif() override {}
  void SetSceneModifBit(int) override {}
  void SetSceneEState(const tErrorRec&) override {}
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
  RealI GetPitch(int, int) const override { return RealI{0.0, 1 << 4}; }
  void SetRebuildNeeded() override {}
  void SetSimulParEdited() override {}
};

}  // namespace tarvik
