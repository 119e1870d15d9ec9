/*
 * Answers what shading and orientation code asks of a PV field (its plane, orientation number,
 * partitions and stored shades) and gives a framed table its defaults, copy, comparison and stored
 * tags. Plane and orientation depend on the scene: an averaged plane replaces the field's own
 * angles, and an automatic orientation is found by matching that plane against the scene's
 * references. Partition counts are derived from the partition size and the extent of table 1, so
 * the size is the stored value. The table kind extends the base operations and calls each base
 * version first.
 */
#include "shading/objects/shd_field.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "base/environment/params.h"
#include "util/core/log.h"
#include "util/math/math_angles.h"

#include "util/tags/tag_list.h"
#include "util/tags/tags_real.h"

namespace tarvik {

double TShdField::PVFacesArea() const {
  double a = 0.0;
  for (const auto& f : Faces()) {
    if (f->IsPV) a += f->Area;
  }
  return a;
}

double TShdField::PlaneTilt() const {
  double t = 0.0, a = 0.0;
  const TShdSceneContext* scene = SceneContext();
  return scene != nullptr && scene->AveragedPlane(t, a) ? t : DInclin;
}

double TShdField::PlaneAzim() const {
  double t = 0.0, a = 0.0;
  // This cast accepts a scene only as the direct parent. Going through SceneContext, as the tilt
  // does, would also give the averaged azimuth to a field held in a composed object, which must
  // keep DAzimut.
  const auto* scene = dynamic_cast<const TShdSceneContext*>(GetParentObj());
  return scene != nullptr && scene->AveragedPlane(t, a) ? a : DAzimut;
}

namespace {

// The field's scene, or null. A field that has no parent at all leaves a note: it was asked for its scene's
// orientations while it belongs to none (a field held in a composed object leaves none).
const TShdSceneContext* SceneOfField(const TObjPV& aField) {
  if (aField.GetParentObj() == nullptr) {
    WriteLogMsg("ParentObj of parameter object is nil", "", "GetParentObjAsShdScene", ltNorm);
    return nullptr;
  }
  return dynamic_cast<const TShdSceneContext*>(aField.GetParentObj());
}

}  // namespace

int TShdField::GetNoOrient() const {
  // A stored 0 is an answer and is returned as it is; only a negative number leads to matching.
  if (fNoOrient >= 0) return fNoOrient;
  const TShdSceneContext* scene = SceneOfField(*this);
  if (scene == nullptr) return -1;
  const int i = scene->MatchOrientRef(PlaneTilt(), PlaneAzim());
  return i > 0 ? i : -1;
}

int TShdField::GetNoOrientInSystem() const {
  const TShdSceneContext* scene = SceneOfField(*this);
  if (scene == nullptr) return -1;
  // Unlike GetNoOrient, a stored 0 is not final here: it goes on to matching like -1.
  if (fNoOrient > 0) return scene->OrientInPlane(fNoOrient);
  const int i = scene->MatchOrientRef(PlaneTilt(), PlaneAzim());
  if (i > 0) return scene->OrientInPlane(i);
  return scene->HasTrackerFields() ? 0 : -1;
}

double TShdField::GetNTablesInPartitionXFor(double aDXStrMod) const {
  // The negated test also catches a not-a-number size, which a plain "<=" would let through to the
  // division.
  if (!(std::fabs(aDXStrMod) > 1e-9)) return std::numeric_limits<double>::quiet_NaN();
  return std::fabs(GetSensitiveLength(1) / aDXStrMod);
}

double TShdField::GetNTablesInPartitionYFor(double aDYStrMod) const {
  if (!(std::fabs(aDYStrMod) > 1e-9)) return std::numeric_limits<double>::quiet_NaN();
  return std::fabs(GetSensitiveHeight(1) / aDYStrMod);
}

void TShdField::SetNTablesInPartitionX(double aNStrModX) {
  // With a 5 m table, 4 partitions give a size of 1.25 m. A count of zero or not-a-number leaves
  // the former size.
  if (std::fabs(aNStrModX) > 1e-9) DXStrMod = std::fabs(GetSensitiveLength(1) / aNStrModX);
}

void TShdField::SetNTablesInPartitionY(double aNStrModY) {
  if (std::fabs(aNStrModY) > 1e-9) DYStrMod = std::fabs(GetSensitiveHeight(1) / aNStrModY);
}

double TShdField::NTablesInPartition() const {
  const double module = ModLength() * ModWidth();
  // This is a ratio of areas, so it need not be whole: a 3 x 1 m partition of 2 x 1 m modules
  // gives 1.5.
  return module > 0.0 ? DXStrMod * DYStrMod / module : 1.0;
}

tErrorRec TShdField::SetPitch(double /*aPitch*/) {
  tErrorRec r;
  r.SetError(ewBTM_NonPertinentParameter, {}, "Attempting to set pitch on TShdField");
  return r;
}

double TShdField::PlaneAngInc(double aHSol, double aAzSol) const {
  const double t = PlaneTilt(), a = PlaneAzim();
  // Cosine of the angle between the plane's normal and the sun's direction. For a flat plane (t =
  // 0) it reduces to sin(aHSol), an incidence of pi/2 minus the sun's height.
  const double c = std::sin(t) * std::sin(a) * std::cos(aHSol) * std::sin(aAzSol) +
                   std::sin(t) * std::cos(a) * std::cos(aHSol) * std::cos(aAzSol) + std::cos(t) * std::sin(aHSol);
  // Rounding can push the cosine just past 1 when the sun faces the plane, and acos would then
  // give not-a-number.
  return std::acos(std::clamp(c, -1.0, 1.0));
}

double TShdField::FieldTiltFrom3D() const {
  const PFace face = FirstPVFace();
  if (!face || face->NVertices() < 1) return 0.0;
  const auto& v = Vertices();
  // Only the face's first index is used; the edges then run through the vertices stored after it,
  // so the face's corners must be consecutive in Vertices().
  const size_t j = size_t(face->Indices[0]);
  double steepest = 0.0;
  for (size_t k = 0; k < 3 && j + k + 1 < v.size(); ++k) {
    const TVector3f d = v[j + k + 1] - v[j + k];
    const double h = std::hypot(double(d.x), double(d.y));
    // An edge without horizontal extent is vertical (pi/2), or has no length at all (0) when its
    // ends coincide. A run of 2 m rising or falling 1 m gives about 0.464 rad.
    const double e = h > 0 ? std::atan(std::fabs(double(d.z)) / h) : (d.z != 0 ? 1.5707963267948966 : 0.0);
    steepest = std::max(steepest, e);
  }
  return steepest;
}

PFace TShdField::GetNthPVFace(int aN) const {
  // Counting starts at 1, so an aN of 0 or less finds nothing. The face returned still belongs to
  // the field.
  int n = 0;
  for (const auto& f : Faces())
    if (f->IsPV && ++n == aN) return f.get();
  return nullptr;
}

double TShdField::DefaultModSpacing() { return GlobalParams().GetVal(pi_ModulesDefaultSpacing, 0.02); }

TPVModule* TShdField::PVModuleField() const {
  const TShdSceneContext* scene = SceneContext();
  return scene != nullptr ? scene->PVModuleBySize(PVModSizeStr) : nullptr;
}

std::vector<TFaceShades> TShdField::GetShades() const {
  std::vector<TFaceShades> s;
  s.reserve(Faces().size());
  for (const auto& f : Faces()) s.push_back(f->Sun.Read().Shades);
  return s;
}

bool TShdField::ApplyShades(const std::vector<TFaceShades>& aShades) {
  // Refused before anything is written, so the faces keep their shades. Entries match faces by
  // position alone, hence the face order must be the one GetShades saw; surplus entries are
  // ignored.
  if (aShades.size() < Faces().size()) return false;
  for (size_t i = 0; i < Faces().size(); ++i) Faces()[i]->Sun->Shades = aShades[i];
  return true;
}

void TShdField::ClearShades() {
  for (const auto& f : Faces()) f->ClearShades();
  StructureChanged();
}

bool TShdField::HasShades() const {
  for (const auto& f : Faces())
    if (!f->Sun.Read().Shades.All.empty()) return true;
  return false;
}

std::string TShdMask::DisplayStr() const {
  // Pads with spaces on the left, so 7 in width 3 takes three characters; a longer number is not
  // cut.
  auto num = [](int32_t v, int width) {
    std::string t = std::to_string(v);
    return t.size() < size_t(width) ? std::string(size_t(width) - t.size(), ' ') + t : t;
  };
  const char* side = (AzimuthMask & 1) ? ", East" : ((AzimuthMask & 2) ? ", West" : ", No shade");
  return "NoTable ref =" + num(NoTable, 3) + "MaskNoObjCreated =" + num(MaskNoObj, 4) + "MaskNoTable =" +
         num(MaskNoTable, 3) + side;
}

// Keeps one mask per triple of table, object and shading table: adding the same triple with flag
// 1, then 2, leaves a single entry holding 3.
void TShdField::InsertObjShdSignif(int aNoSsChamp, int aNoObjShd, int aNoSsObjShd, int aAzimShd) {
  for (TShdMask& m : Masks)
    if (m.NoTable == aNoSsChamp && m.MaskNoObj == aNoObjShd && m.MaskNoTable == aNoSsObjShd) {
      m.AzimuthMask |= aAzimShd;
      return;
    }
  Masks.push_back(TShdMask{aNoSsChamp, aNoObjShd, aNoSsObjShd, aAzimShd});
}

double TShdField::GetNTablesInPartitionX() const { return GetNTablesInPartitionXFor(DXStrMod); }

double TShdField::GetNTablesInPartitionY() const { return GetNTablesInPartitionYFor(DYStrMod); }

void TShdField::ConstruitObjet3D() {
  TShdObject::ConstruitObjet3D();
  FPVArea = FPVShadedArea = FPVModulesShadedArea = FPVModulesThinShadedArea = 0.0;
}

void TShdTableField::SetCreationDefaults() {
  Comment = "Table";
  NTablesInArray = 1;
  NElements = 2;
  LongShed = 5.0;
  LargShed = 2.0;
  const double frame = GlobalParams().GetVal(pi_TableFrameDefault, 0.02);
  Cadre = {frame, frame, frame, frame};
  TypeOrigine = 2;
  // The tilt is asked of the parent, so the parent must be set before this call; 0.5235987 rad is
  // 30 degrees.
  DInclin = TShdSceneContext::NewFieldTilt(GetParentObj(), 0.5235987);
  // Blue is the highest of the three colour bytes: 16711680 is 0xFF0000.
  ColorTechn = 16711680;  // blue
  ColorSurf = 16751001;   // light blue
  ColorBord = 5263440;    // dark grey
}

void TShdTableField::CopyInst(const TObjPV& source) {
  TShdField::CopyInst(source);
  // A source of another field kind passes on only its base part.
  if (const auto* src = dynamic_cast<const TShdTableField*>(&source); src && src != this) {
    TypeOrigine = src->TypeOrigine;
    Cadre = src->Cadre;
    LongShed = src->LongShed;
    LargShed = src->LargShed;
    BaseSlope = src->BaseSlope;
  }
}

// Sizes and bands may differ by 1 mm and the slope by 0.1 degree (0.001745329 rad): lengths of 5
// and 5.0005 m count as equal, 5 and 5.002 m set bit 8.
uint32_t TShdTableField::IsEqual(const TObjPV& ref, uint32_t calculMask, bool compareComment) const {
  const auto* r = dynamic_cast<const TShdTableField*>(&ref);
  if (!r) return 1;
  uint32_t res = TShdField::IsEqual(ref, calculMask, compareComment);
  bool differ = TypeOrigine != r->TypeOrigine || std::fabs(LongShed - r->LongShed) > 0.001 ||
                std::fabs(LargShed - r->LargShed) > 0.001 || std::fabs(BaseSlope - r->BaseSlope) > 0.001745329;
  for (size_t k = 0; k < Cadre.size(); ++k) differ = differ || std::fabs(Cadre[k] - r->Cadre[k]) > 0.001;
  if (differ) res |= 1u << 8;
  return res;
}

void TShdTableField::SetTagList(int options) {
  TShdField::SetTagList(options);
  const int32_t ind = TagList->NSPIndent;
  // Sizes of a table (m) are bounded as the field dialogs bound them; a negative or not-a-number one is refused by
  // name rather than giving a field without area.
  // Written even when 0: a table of no size must not reopen at the size of a new one.
  TagList->AddNew<TTagReal>("LongShed", &LongShed, ind, kTagOptWriteZero, 3)->SetRange(0, 10000);
  TagList->AddNew<TTagReal>("LargShed", &LargShed, ind, kTagOptWriteZero, 3)->SetRange(0, 10000);
  // The count of 4 must stay equal to the size of Cadre, whose storage is handed over as a bare
  // pointer.
  TagList->AddNew<TTagRealArray>("Cadre", Cadre.data(), ind, 0, 4, 3);
  TagList->AddNew<TTagReal>("BaseSlope", &BaseSlope, ind, kTagRealAngle, 1);
  TagList->AddNew<TTagByte>("TypeOrigine", &TypeOrigine, ind);
}

}  // namespace tarvik
