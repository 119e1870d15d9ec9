#pragma once
// The incident-energy object of a variant (kind pvEnIncid, tag "EnIncidente" of the variant file): it wraps the
// variant's collector plane, stored as its nested block "PlanCapteurs". Flag bits 8 to 13 of its Calcul mirror
// those of the plane (copied to the plane when read, from the plane when written). Its simulation and saving
// states pass through to the plane. Older untagged files hold the plane's record right after this object's header.
#include <memory>

#include "base/objects/obj_pv.h"
#include "components/content/report_content.h"
#include "project/orientation/coll_plane.h"

namespace tarvik {

class TEnIncidente : public TObjPV {
 public:
  explicit TEnIncidente(TObjPV* aParent = nullptr);
  ~TEnIncidente() override;

  std::string_view ClassName() const override { return "TEnIncidente"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TEnIncidente>(); }

  void SetTagList(int aOptions) override;
  tErrorRec ReadBody(TDOSStr& S) override;
  // The untagged form of older variant files: the plane's record follows the object's header directly, without a
  // header of its own, and takes the object's version and flag word.
  tErrorRec ReadLegacyBody(TDOSStr& S) override;
  int Write(TDOSStr& S) override;
  void CopyInst(const TObjPV& aSource) override;
  // Bit 0: flags (masked) or ParObj differ; bit 1: the planes differ. Comments are not compared.
  uint32_t IsEqual(const TObjPV& aRef, uint32_t aCalculMask = 0xFFFFFFFFu, bool aCompareComment = true) const override;

  void SetSimulationSuccessful() override;
  void SetSimulationAborted() override;
  void SetResultsLoaded() override;
  bool HasValidResults() const override;
  bool NeedsSaving() const override;
  TFieldType GetFieldType() const { return PlanCapteurs ? PlanCapteurs->FieldType : ftFixedPlane; }
  // Its report section into aParentBlock (nothing without one): with proObjNameAndComment a block of its own
  // ("TEnIncident") with its comment; with proEnIncOrientation the plane's orientation, with proEnIncMeteoModels
  // (and the preferences' option bit 12) its models, into that block or the parent. Returns its own block or null.
  TReportBlockContent* Print(TReportBlockContent* aParentBlock, const TPrintOptions& aOpt) const;

  std::unique_ptr<TPlanCapteurs> PlanCapteurs;
};

bool RegisterEnIncidenteClass();

}  // namespace tarvik
