#pragma once
// The variant as its input checks read it: the owned objects handed over as they are, the near-shading scene through
// its narrow interface (an empty scene when the variant has none, or keeps its block unread without a scene class).
#include "project/scene_link/empty_scene.h"
#include "project/variant_checks/check_source.h"

namespace tarvik {

class TVCalcul;

class TVCalculCheckSource final : public TVariantCheckSource {
 public:
  explicit TVCalculCheckSource(TVCalcul& aVariant);
  // The variant checked with another scene in place of its own (the 3D editor's working copy, not yet kept).
  TVCalculCheckSource(TVCalcul& aVariant, TVariantScene& aScene);

  const TPlanCapteurs* CollectorPlane() const override;
  tSystemType SystemType() const override;
  int SgnLat() const override;
  const TMeteo* ProjectMeteo() const override;
  THorizon* Horizon() override;
  TVariantScene* Scene() const override;
  double ModulesArea(int aNoOrient) const override;
  double ProjectParam(TParamIdent aIdent, double aDefault) const override;
  bool IsSimulationDone() const override;
  bool HasValidResults() const override;
  bool UsesGridStorage() const override;
  bool HasGridStorage() const override;
  bool HasAgingTool() const override;
  void DropAgingResults() override;
  bool HasEcoEvaluation() const override;
  TMainArray* PVArray() override;
  TSysteme* System() override;
  TUserNeeds* Needs() override;
  TGridStorage* Storage() override;
  TModuleLayout* ModuleLayout() override;
  tErrorRec VerifMLConstruction(tErrOptions aOptions, TErrorCode aErrCodeBeg) override;
  bool IsMeasuredData() const override;
  std::string MeasuredDataName() const override;
  const TMeteo* SimulMeteo() const override;
  bool P50P90Defined() const override;
  TSystemKind SystemKind() const override;
  bool ResultPeriod(TDate& bFirst, TDate& bLast) const override;
  tErrorRec ResultBalance(int aNoBalance) const override;
  double ArrayPMaxAC_ClearSky() override;
  double ArrayPNomInvACEff(double aTemper, double aCosPhi) override;
  bool VariantModifBit(int aBit) const override;
  bool IsBatchModeActivated() const override;
  TPVModule::TProjectDesign ProjectDesign() const override;

 private:
  TVCalcul& fVariant;
  TVariantScene* fScene = nullptr;  // in place of the variant's, when given
  // What the checks read of a variant without scene (or whose scene block is kept unread).
  mutable TEmptyVariantScene fNoScene;
};

}  // namespace tarvik
