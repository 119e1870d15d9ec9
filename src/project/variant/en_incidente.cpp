#include "project/variant/en_incidente.h"

#include "base/environment/init_var.h"
#include "base/objects/tag_pv_object.h"
#include "project/orientation/orientation_report.h"
#include "util/core/log.h"
#include "util/files/dos_str.h"
#include "util/files/file_errors.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {
constexpr uint32_t kMirroredBits = 0x3F00u;  // bits 8 .. 13
}

TEnIncidente::TEnIncidente(TObjPV* aParent) : TObjPV(pvEnIncid, aParent) {
  PlanCapteurs = std::make_unique<TPlanCapteurs>();
  PlanCapteurs->SetParentObj(this);
  // The plane's site and transposition come from the variant's project once the variant links the plane
  // (TVCalcul::LinkPlane): the plane reads the site through its owner, so it follows a project changed later.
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
  WriteLogMsg("EnIncidente: InclAxe = " + DegStr(PlanCapteurs->InclAxe, 0, 1), "TEnIncidente", "Read IA", ltDev);
  rec.EContext = "EnIncidente";
  // Returned, not handed to the parent's list as the older form does: the variant refuses a damaged tagged file
  // by this record, where the older form stops its reader through the stream's error.
  return rec;
}

tErrorRec TEnIncidente::ReadLegacyBody(TDOSStr& S) {
  const int64_t start = S.Position();
  TPlanCapteurs& plane = *PlanCapteurs;
  // The plane has no header in this form: it is read with this object's version and flags. Whether the plane
  // owns its site is a state of the running program, not of the file.
  plane.SetVersion(GetVersion());
  plane.Calcul = (Calcul & ~kPCOwnsSite) | (plane.Calcul & kPCOwnsSite);
  plane.UsesTags = false;
  tErrorRec planeRec = plane.ReadLegacyBody(S);
  // The plane's record ends with a record end from 3.0.0 on; a stream that ran out before it is a cut block,
  // which must stop the enclosing reader rather than let it go on from the wrong place.
  const TVersion v = GetVersion();
  if (S.IOError == 0 && v.IsNewerThanOrEqualTo(3, 0, 0) && S.Position() >= S.Size()) {
    const std::string& bytes = S.Text();
    const auto pos = static_cast<size_t>(S.Position());
    if (pos < kRecordEnd.size() || bytes.compare(pos - kRecordEnd.size(), kRecordEnd.size(), kRecordEnd) != 0 ||
        pos - static_cast<size_t>(start) < kRecordEnd.size())
      S.IOError = kIOErrRead;
  }
  if (S.IOError != 0)
    S.ErrorBuf += "Error reading TEnIncidente, PosInt = " + std::to_string(S.Position() - start) + "\r\n";
  if (plane.FieldType == ftFixedPlane || plane.FieldType == ftSeasonalTilt || plane.FieldType == ftTrackTwoAxis) {
    plane.InclAxe = 0;
    plane.AzimAxe = 0;
  }
  plane.Calcul = (plane.Calcul & ~kMirroredBits) | (Calcul & kMirroredBits);
  plane.SetParentObj(this);
  tErrorRec rec;
  if (S.IOError != 0) {
    rec.SetError(efIOF_Generic_IOError);
    rec.EMessage = FileErrorText(S.IOError);
    rec.EFileName = S.NomFich;
  } else if (planeRec.NotEmpty()) {
    rec = planeRec;  // a field kind this program does not know
  }
  WriteLogMsg("EnIncidente: InclAxe = " + DegStr(plane.InclAxe, 0, 1), "TEnIncidente", "Read IA", ltDev);
  rec.EContext = "EnIncidente";
  return TransferErrorToParent(rec, 49);
}

// Written in the current tagged form only, the plane nested in the block: an older untagged file read here is saved
// in that form, so the plane never follows the object as its own record.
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

TReportBlockContent* TEnIncidente::Print(TReportBlockContent* aParentBlock, const TPrintOptions& aOpt) const {
  if (aParentBlock == nullptr) return nullptr;
  TReportBlockContent* own = nullptr;
  if (aOpt.Has(TPrintOption::proObjNameAndComment)) {
    own = &aParentBlock->AddChild(ObjName(), "TEnIncident");
    if (!IsNewComment()) own->AddLine(Comment);
  }
  const bool orientation = aOpt.Has(TPrintOption::proEnIncOrientation);
  const bool models = aOpt.Has(TPrintOption::proEnIncMeteoModels);
  if ((orientation || models) && PlanCapteurs) {
    TPrintOptions planeOpt;
    if (orientation) planeOpt.Include(TPrintOption::proPCOrientation);
    // The models are printed only when the preferences ask for them (option bit 12).
    if (models && InitVar && (static_cast<uint32_t>(InitVar->Calcul) & (1u << 12)) != 0)
      planeOpt.Include(TPrintOption::proPCModels);
    TReportBlockContent& target = own != nullptr ? *own : *aParentBlock;
    target.Children.push_back(OrientationReportSection(*PlanCapteurs, planeOpt));
  }
  return own;
}

bool RegisterEnIncidenteClass() {
  return RegisterObjPVClass(pvEnIncid, [] { return std::unique_ptr<TObjPV>(new TEnIncidente()); });
}

}  // namespace tarvik
