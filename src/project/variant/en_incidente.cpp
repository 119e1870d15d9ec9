#include "project/variant/en_incidente.h"

#include "base/objects/tag_pv_object.h"
#include "util/core/log.h"
#include "util/files/dos_str.h"

namespace tarvik {

namespace {
constexpr uint32_t kMirroredBits = 0x3F00u;  // bits 8 .. 13
}

TEnIncidente::TEnIncidente(TObjPV* aParent) : TObjPV(pvEnIncid, aParent) {
  PlanCapteurs = std::make_unique<TPlanCapteurs>();
  PlanCapteurs->SetParentObj(this);
}

TEnIncidente::~TEnIncidente() = default;

void TEnIncidente::SetTagList(int aOptions) {
  TObjPV::SetTagList(aOptions);
  TagList->AddNew<TTagPVObject>("PlanCapteurs", *PlanCapteurs, TagList->NSPIndent,
                                kObjPVOptNoComment | kObjPVOptNoVersion, this);
}

tErrorRec TEnIncidente::ReadBody(TDOSStr& S) {
  tErrorRec rec = TObjPV::ReadBody(S);
  PlanCapteurs->Calcul = (PlanCapteurs->Calcul & ~kMirroredBits) | (Calcul & kMirroredBits);
  PlanCapteurs->SetParentObj(this);
  rec.EContext = "EnIncidente";
  return rec;
}

int TEnIncidente::Write(TDOSStr& S) {
  Calcul = (Calcul & ~kMirroredBits) | (PlanCapteurs->Calcul & kMirroredBits);
  return TObjPV::Write(S);
}

void TEnIncidente::CopyInst(const TObjPV& aSource) {
  const auto* src = dynamic_cast<const TEnIncidente*>(&aSource);
  if (src == nullptr) return;
  TObjPV* parent = GetParentObj();
  TObjPV::CopyInst(aSource);
  SetParentObj(parent);
  PlanCapteurs->CopyInst(*src->PlanCapteurs);
  PlanCapteurs->SetParentObj(this);
}

uint32_t TEnIncidente::IsEqual(const TObjPV& aRef, uint32_t aCalculMask, bool /*aCompareComment*/) const {
  const auto* ref = dynamic_cast<const TEnIncidente*>(&aRef);
  if (ref == nullptr) return 1;
  uint32_t r = 0;
  if (((Calcul ^ ref->Calcul) & aCalculMask) != 0 || ParObj1 != ref->ParObj1 || ParObj2 != ref->ParObj2) r |= 1;
  if (PlanCapteurs->IsEqual(*ref->PlanCapteurs, 255, true) != 0) r |= 2;
  return r;
}

void TEnIncidente::SetSimulationSuccessful() {
  TObjPV::SetSimulationSuccessful();
  PlanCapteurs->SetSimulationSuccessful();
}

void TEnIncidente::SetSimulationAborted() {
  TObjPV::SetSimulationAborted();
  PlanCapteurs->SetSimulationAborted();
}

void TEnIncidente::SetResultsLoaded() {
  TObjPV::SetResultsLoaded();
  PlanCapteurs->SetResultsLoaded();
}

bool TEnIncidente::HasValidResults() const {
  return TObjPV::HasValidResults() && PlanCapteurs->HasValidResults();
}

bool TEnIncidente::NeedsSaving() const {
  return TObjPV::NeedsSaving() || (PlanCapteurs->IsDefined && PlanCapteurs->NeedsSaving());
}

bool RegisterEnIncidenteClass() {
  return RegisterObjPVClass(pvEnIncid, [] { return std::unique_ptr<TObjPV>(new TEnIncidente()); });
}

}  // namespace tarvik
