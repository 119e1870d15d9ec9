// The back-up generator: its stored form, copy, comparison and the two figures the controller and the system read.
#include "components/storage/generator.h"

#include <algorithm>
#include <cmath>

#include "base/objects/tag_pv_object.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_error_list.h"
#include "util/tags/tags_real.h"

namespace tarvik {

TGenerator::TGenerator() : TObjPV(pvGenerator, nullptr) {
  Commercial = std::make_unique<TCommercial>(this);
  InitInst(0);
}

TGenerator::~TGenerator() = default;

std::unique_ptr<TTaggedObject> TGenerator::NewInstance() const { return std::make_unique<TGenerator>(); }

void TGenerator::InitInst(int options) {
  TObjPV::InitInst(options);
  TypeGen = 1;
  PNomGen = 1.0;
  CFuelHor = 0.5;
  Calcul |= 1u << 1;
  if (Commercial) Commercial->InitInst(0);
}

void TGenerator::SetTagList(int options) {
  TObjPV::SetTagList(options);
  TTagList& list = *TagList;
  const int32_t ind = list.NSPIndent;
  list.AddNew<TTagPVObject>("Commercial", *Commercial, ind,
                            kTagOptBlankLineBefore | kObjPVOptNoVersion | kObjPVOptNoParObj, this);
  list.AddNew<TTagByte>("TypeGen", &TypeGen, ind, 0, 255);
  // A power or a consumption of 0 is written as such: it must not come back as the creation default.
  list.AddNew<TTagReal>("PNomGen", &PNomGen, ind, kTagOptWriteZero, 2);
  list.AddNew<TTagReal>("CFuelHor", &CFuelHor, ind, kTagOptWriteZero, 3);
}

tErrorRec TGenerator::Read(TDOSStr& stream) { return TObjPV::Read(stream); }

tErrorRec TGenerator::ReadLegacyBody(TDOSStr& stream) {
  TypeGen = stream.ReadByte();
  PNomGen = stream.ReadReal();
  CFuelHor = stream.ReadReal();
  stream.ReadCLN(128);
  Commercial->NSPIndent = 0;
  const int16_t ioBefore = stream.IOError;
  (void)Commercial->Read(stream);
  // A damaged commercial block does not make the generator unreadable: its three values are already in.
  stream.IOError = ioBefore;
  return {};
}

int TGenerator::Write(TDOSStr& stream) {
  if (Commercial) Commercial->SetYears();
  return TObjPV::Write(stream);
}

void TGenerator::CopyInst(const TObjPV& source) {
  const auto* s = dynamic_cast<const TGenerator*>(&source);
  if (s == nullptr || s == this) return;
  TObjPV::CopyInst(source);
  TypeGen = s->TypeGen;
  PNomGen = s->PNomGen;
  CFuelHor = s->CFuelHor;
  if (!Commercial) Commercial = std::make_unique<TCommercial>(this);
  Commercial->CopyInst(*s->Commercial);
  Commercial->SetParentObj(this);
}

uint32_t TGenerator::IsEqual(const TGenerator* other, bool complete) const {
  if (other == nullptr) return 0xFFFFFFFFu;
  uint32_t r = (Commercial && other->Commercial) ? Commercial->isEqual(*other->Commercial, true) : 0;
  if (NomF != other->NomF) r |= kGenDiffFileName;
  if (!complete && r != 0) return r;
  if (TypeGen != other->TypeGen) r |= kGenDiffType;
  if (std::fabs(PNomGen - other->PNomGen) > 0.01) r |= kGenDiffPower;
  if (std::fabs(CFuelHor - other->CFuelHor) > 0.001) r |= kGenDiffFuel;
  if (Comment != other->Comment) r |= kGenDiffFileName;
  return r;
}

uint32_t TGenerator::IsEqual(const TObjPV& ref, uint32_t calculMask, bool compareComment) const {
  const auto* o = dynamic_cast<const TGenerator*>(&ref);
  if (o == nullptr) return 0xFFFFFFFFu;
  return TObjPV::IsEqual(ref, calculMask, compareComment) | IsEqual(o, false);
}

double TGenerator::Efficiency() const {
  // Without fuel use the ratio has no meaning (the dialog keeps it between 0.1 and 1000 l/h).
  if (!(CFuelHor > 1e-9)) return 0;
  return PNomGen / (CFuelHor * 10);
}

double TGenerator::ILoadGen(double aVBatterie) const { return PNomGen * 1000 / std::max(aVBatterie, 1.0); }

bool RegisterGeneratorClass() {
  return RegisterObjPVClass(pvGenerator, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TGenerator>(); });
}

}  // namespace tarvik
