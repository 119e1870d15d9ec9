#include "shading/fields/dome_field.h"

#include <cmath>

#include "shading/lists/shd_object_group.h"
#include "shading/lists/shd_object_list.h"
#include "site/orient_params.h"
#include "util/core/texts.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_int.h"
#include "util/tags/tags_real.h"

namespace tarvik {

namespace dome_field_detail {

constexpr double kDomePi = 3.14159265358979;

double DomeAngleInHalfOpenPi(double a) {
  while (a > kDomePi) a -= 2 * kDomePi;
  while (a <= -kDomePi) a += 2 * kDomePi;
  return a;
}

}  // namespace dome_field_detail

TShdDomeField::TShdDomeField(TObjPV* parent) : TShdShedField(parent) {
  ObjPVType = pvShdArrayDome;
  Comment = ObjName();
  DInclin = 0.1745329;
  DAzimut = 1.5707961;
}

TShdDomeField::~TShdDomeField() = default;

TShdDomeField* TShdDomeField::GetPairField() const {
  if (FIsTempPairFieldOf) return FIsTempPairFieldOf;
  if (FNoPairField <= 0) return nullptr;
  auto* owner = dynamic_cast<TShdObjectListOwner*>(GetParentObj());
  TShdObjectList* list = owner ? owner->OwnedObjectsList() : nullptr;
  if (!list) return nullptr;
  auto* pair = dynamic_cast<TShdDomeField*>(list->ShdObjectByCreated(FNoPairField));
  return pair == this ? nullptr : pair;
}

void TShdDomeField::SetMainField(TShdDomeField& pair) {
  if (&pair == this) return;
  FNoPairField = pair.NoObjCreated;
  FIsMainField = true;
  pair.SetSecondaryField(*this);
}

void TShdDomeField::SetSecondaryField(TShdDomeField& pair) {
  if (&pair == this) return;
  FNoPairField = pair.NoObjCreated;
  TopSpacing = pair.TopSpacing;
  FIsMainField = false;
  const int32_t ownNumber = NoObjCreated, ownOrient = fNoOrient;
  TShdShedField::CopyInst(pair);
  NoObjCreated = ownNumber;
  fNoOrient = ownOrient;
  Comment = pair.Comment + T("DomeFieldBackFaces", 16);
}

void TShdDomeField::CopyInst(const TObjPV& source) {
  const auto* src = dynamic_cast<const TShdDomeField*>(&source);
  if (!src || src == this) return;
  TShdShedField::CopyInst(source);
  TopSpacing = src->TopSpacing;
  FIsMainField = src->FIsMainField;
  FNoPairField = src->FNoPairField;
  TShdDomeField* pair = GetPairField();
  if (!pair || pair->GetPairField()) {
    ConstruitObjet3D();
  } else if (FIsMainField) {
    SetMainField(*pair);
    pair->ConstruitObjet3D();
    ConstruitObjet3D();
  } else {
    pair->SetMainField(*this);
    ConstruitObjet3D();
    pair->ConstruitObjet3D();
  }
}

uint32_t TShdDomeField::IsEqual(const TObjPV& ref, uint32_t calculMask, bool compareComment) const {
  const auto* r = dynamic_cast<const TShdDomeField*>(&ref);
  if (!r) return 1;
  uint32_t res = TShdShedField::IsEqual(ref, calculMask, compareComment);
  if (std::fabs(TopSpacing - r->TopSpacing) > 0.001) res |= 1u << 10;
  return res;
}

void TShdDomeField::SetTagList(int options) {
  TShdShedField::SetTagList(options);
  const int32_t ind = TagList->NSPIndent;
  TagList->AddNew<TTagBool>("IsMainField", &FIsMainField, ind);
  TagList->AddNew<TTagReal>("TopSpacing", &TopSpacing, ind, kTagOptWriteZero, 3);
  TagList->AddNew<TTagInteger>("NoPairField", &FNoPairField, ind);
}

tErrorRec TShdDomeField::Read(TDOSStr& stream) {
  tErrorRec e = TShdShedField::Read(stream);
  if (e.GetSeverity() >= esSerious) return e;
  if (!std::isfinite(TopSpacing)) TopSpacing = 0.2;
  TShdDomeField* pair = GetPairField();
  if (!pair) {
    ConstruitObjet3D();
  } else if (FIsMainField) {
    SetMainField(*pair);
    pair->ConstruitObjet3D();
    ConstruitObjet3D();
  } else {
    pair->SetMainField(*this);
    ConstruitObjet3D();
    pair->ConstruitObjet3D();
  }
  return e;
}

void TShdDomeField::ConstruitObjet3D() {
  const TShdDomeField* pair = IsBeingEdited() || FIsMainField ? nullptr : GetPairField();
  if (pair) {
    DInclin = pair->DInclin;
    if (pair->IsBeingEdited()) {
      DAzimut = 0;
    } else {
      DAzimut = pair->DAzimut;
      BaseSlope = pair->BaseSlope;
    }
  }
  TShdShedField::ConstruitObjet3D();
  if (IsBeingEdited()) {
    if (FTempPairField) {
      FTempPairField->SetSecondaryField(*this);
      FTempPairField->ConstruitObjet3D();
    }
    return;
  }
  if (!pair) return;
  // Each table of the back faces turned half a turn about the vertical through the middle of its length, half the
  // ridge gap beyond its upper edge, in the plane without the base slope.
  VerticesRotateAroundY(-BaseSlope);
  auto& v = MutableVertices();
  const size_t n = v.size() / 8;
  for (size_t i = 0; i < n; ++i) {
    TVector3f* p = &v[8 * i];
    const double cx = (double(p[0].x) + p[1].x) / 2, cy = double(p[2].y) - TopSpacing / 2;
    for (int k = 0; k < 8; ++k) p[k] = {float(2 * cx - p[k].x), float(2 * cy - p[k].y), p[k].z};
  }
  VerticesRotateAroundY(BaseSlope);
  for (auto& f : MutableFaces())
    if (f) f->Init();
  SetAbsoluteVertices();
}

void TShdDomeField::SetAutoAltitude(double groundMargin, tAutoAltAlignment align,
                                    const std::vector<const TShdObject*>& excluded) {
  TShdDomeField* pair = GetPairField();
  if (pair != nullptr && !FIsMainField) return;
  TShdShedField::SetAutoAltitude(groundMargin, align, excluded);
  if (pair == nullptr) return;
  pair->ConstruitObjet3D();
  pair->BaseSlope = BaseSlope;
  pair->DOrigine.Z = DOrigine.Z;
  pair->ConstruitObjet3D();
  pair->StructureChanged();
}

void TShdDomeField::StartEdition() {
  TShdShedField::StartEdition();
  FTempPairField = std::make_unique<TShdDomeField>(GetParentObj());
  FTempPairField->SetSecondaryField(*this);
  FTempPairField->FIsTempPairFieldOf = this;
  FIsTempPairFieldOf = FTempPairField.get();
}

void TShdDomeField::EndEdition() {
  TShdShedField::EndEdition();
  FTempPairField.reset();
  FIsTempPairFieldOf = nullptr;
}

double TShdDomeField::PlaneAzim() const {
  using namespace dome_field_detail;
  if (FIsMainField || !GetPairField()) return TShdShedField::PlaneAzim();
  const double back = DomeAngleInHalfOpenPi(DAzimut + kDomePi);
  if (std::fabs(BaseSlope) < 0.008726645) return back;
  // Facing the other way, the back faces see the base slope the other way round.
  return AzimBaseSlope(DInclin, back, -BaseSlope, SgnLatProjet());
}

int TShdDomeField::NModInField() const {
  if (!FIsMainField) return 0;
  return 2 * GetNModInHeight(1, 0.03) * GetNModInLength(1, 0.03) * NTablesInArray;
}

TRealI TShdDomeField::GetPitch(int /*option*/, double /*pitchLim*/) const { return {PitchNS / 2, 0}; }

double TShdDomeField::SurfActive() const { return LongShed * LargShed * NTablesInArray; }

}  // namespace tarvik
