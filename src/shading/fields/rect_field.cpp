/*
 * Keeps flat rectangles as parallel arrays of sizes and reference points, and derives PV faces,
 * module positions and areas from them. NElements and NTablesInArray are kept at the same count;
 * rectangle numbers start at 1, array indices at 0. Loading and editing change the arrays first,
 * and ConstruitObjet3D then builds the geometry, so it has to run after a change of size, place,
 * count or tilt. CheckDefByModules and AdjustToModules bring the sizes to whole modules.
 * GetModules repeats the placement and turns of ConstruitObjet3D, so the two must change together.
 */
#include "shading/fields/rect_field.h"

#include <algorithm>
#include <cmath>

#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/text/number_parse.h"
#include "util/text/string_utils.h"
#include "util/text/number_format.h"
#include "util/tags/tags_int.h"
#include "util/tags/tags_real.h"

namespace tarvik {

namespace rect_field_detail {

constexpr double kRectPi = 3.14159265358979;
// Has to stay within int16_t, as the count is cast to that type for NTablesInArray.
constexpr int kRectMaxCount = 10000;

// Read reports and ConstruitObjet3D skips by this same test. The finite checks are needed besides
// the signs because an infinite size would pass "> 0".
bool RectUsable(double l, double w) { return std::isfinite(l) && std::isfinite(w) && l > 0 && w > 0; }

}  // namespace rect_field_detail

TShdRectField::TShdRectField(TObjPV* parent) : TShdField(pvShdArrayRect, parent) {
  Comment = ObjName();
  NTablesInArray = 1;
  NElements = 1;
  NElemRes = 1;
  NPElements = 5;
  NPElemRes = 5;
  LongA = {10.0};
  LargA = {5.0};
  XOrig = {0.0};
  YOrig = {0.0};
  // A field made in a variant's scene starts in the variant's collector plane.
  DInclin = TShdSceneContext::NewFieldTilt(parent, 0.5235987);
  ColorTechn = 0xFF0000;
  ColorSurf = 0xFF9999;
  ColorBord = 0x505050;
}

void TShdRectField::CopyInst(const TObjPV& source) {
  const auto* src = dynamic_cast<const TShdRectField*>(&source);
  // Tested before the base copy, so that a source of another kind leaves even the common settings
  // as they were.
  if (!src || src == this) return;
  TShdField::CopyInst(source);
  TypeOrigine = src->TypeOrigine;
  LongA = src->LongA;
  LargA = src->LargA;
  XOrig = src->XOrig;
  YOrig = src->YOrig;
}

uint32_t TShdRectField::IsEqual(const TObjPV& ref, uint32_t calculMask, bool compareComment) const {
  const auto* r = dynamic_cast<const TShdRectField*>(&ref);
  if (!r) return 1;
  uint32_t res = TShdField::IsEqual(ref, calculMask, compareComment);
  // Rectangles are compared one by one only when the counts agree; otherwise bit 8 alone stands
  // for the difference in the arrays.
  if (NElements == r->NElements) {
    // An array may hold fewer entries than NElements; a missing entry compares as 0 instead of
    // being read out of bounds.
    auto at = [](const std::vector<double>& v, int i) { return size_t(i) < v.size() ? v[size_t(i)] : 0.0; };
    for (int i = 0; i < NElements; ++i) {
      if (std::fabs(at(LongA, i) - at(r->LongA, i)) > 0.001) res |= 1u << 9;
      if (std::fabs(at(LargA, i) - at(r->LargA, i)) > 0.001) res |= 1u << 10;
      if (std::fabs(at(XOrig, i) - at(r->XOrig, i)) > 0.001) res |= 1u << 11;
      if (std::fabs(at(YOrig, i) - at(r->YOrig, i)) > 0.001) res |= 1u << 12;
    }
  } else {
    res |= 1u << 8;
  }
  if (TypeOrigine != r->TypeOrigine) res |= 1u << 13;
  return res;
}

void TShdRectField::SetTagList(int options) {
  TShdField::SetTagList(options);
  const int32_t ind = TagList->NSPIndent;
  // The four arrays share NElements as their count, passed by address rather than as the value it
  // has here.
  TagList->Add(TTagRealNewDynArray::CreateV("LongA", &LongA, ind, 0, 3, &NElements));
  TagList->Add(TTagRealNewDynArray::CreateV("LargA", &LargA, ind, 0, 3, &NElements));
  TagList->Add(TTagRealNewDynArray::CreateV("XOrig", &XOrig, ind, 0, 3, &NElements));
  TagList->Add(TTagRealNewDynArray::CreateV("YOrig", &YOrig, ind, 0, 3, &NElements));
  TagList->AddNew<TTagByte>("TypeOrigine", &TypeOrigine, ind);
}

tErrorRec TShdRectField::Read(TDOSStr& stream) {
  using namespace rect_field_detail;
  tErrorRec e = TShdField::Read(stream);
  if (e.GetSeverity() >= esSerious) return e;
  if (NElements < 1 || NElements > kRectMaxCount) {
    tErrorRec bad;
    bad.SetError(efGEN_ValueOutOfRangeRead, {}, "NElements", std::to_string(NElements));
    e.CombineError(bad);
    // Brought into range before the arrays are sized from it: a stored 0 becomes 1, and the error
    // is already recorded.
    NElements = std::clamp<int32_t>(NElements, 1, kRectMaxCount);
  }
  const size_t n = size_t(NElements);
  // Short arrays are filled with 0 and longer ones keep their extra entries. With a count of 3 and
  // two stored lengths, rectangle 3 gets length 0, which the loop below reports and
  // ConstruitObjet3D leaves out.
  for (auto* v : {&LongA, &LargA, &XOrig, &YOrig})
    if (v->size() < n) v->resize(n, 0.0);
  NElemRes = std::max<int32_t>(NElemRes, NElements);
  NPElements = 5 * NElements;
  NPElemRes = std::max<int32_t>(NPElemRes, NPElements);
  NTablesInArray = int16_t(NElements);
  for (size_t i = 0; i < n; ++i)
    if (!RectUsable(LongA[i], LargA[i]) || !std::isfinite(XOrig[i]) || !std::isfinite(YOrig[i])) {
      tErrorRec bad;
      bad.SetError(efGEN_ValueOutOfRangeRead, {}, "LongA / LargA " + std::to_string(i + 1),
                   std::to_string(LongA[i]) + " x " + std::to_string(LargA[i]));
      e.CombineError(bad);
    }
  // Comes before the build because option 7 contains bit 4, which lets the fit rewrite LongA and
  // LargA; the faces must be made from the final sizes.
  CheckDefByModules(7, 0, 0.03);
  ConstruitObjet3D();
  return e;
}

tErrorRec TShdRectField::ReadLegacyBody(TDOSStr& stream) {
  using namespace rect_field_detail;
  tErrorRec rec = TShdField::ReadLegacyBody(stream);
  if (rec.GetSeverity() >= esSerious) return rec;
  // Bytes per stored real, used to check the count against what is left in the stream: 100
  // rectangles need 100 * 4 * 6 = 2400 bytes in the short format and 3200 in the long one.
  const int realSize = stream.FormatDble ? 8 : 6;
  // A count that the rest of the record cannot hold is a damaged file, never an allocation.
  if (NElements < 1 || NElements > kRectMaxCount ||
      int64_t(NElements) * 4 * realSize > stream.Size() - stream.Position()) {
    rec.SetError(efIOF_ReadError, {}, stream.NomFich, std::to_string(stream.NoLigne));
    return rec;
  }
  NTablesInArray = int16_t(NElements);
  TypeOrigine = uint8_t(std::clamp<int32_t>(ValInt(TrimSpaces(stream.ReadLn())), 0, 255));
  // The order of this list is the order of the arrays in the record, so it cannot be rearranged.
  for (auto* v : {&LongA, &LargA, &XOrig, &YOrig}) {
    v->clear();
    stream.ReadRealsInDynArray(*v, NElements);
  }
  if (stream.IOError != 0) rec.SetError(efIOF_ReadError, {}, stream.NomFich, std::to_string(stream.NoLigne));
  return rec;
}

// Works in the unturned plane, x along the length and y along the width. Types 2 and 3 put the
// reference point at the middle and right of the lower edge, 4 to 6 at the left, middle and right
// of the upper edge, 7 at the centre; other values mean the lower-left corner. A 10 x 5 rectangle
// of type 7 gives (-5, -2.5).
void TShdRectField::OriginOffsets(double l, double w, double& dx, double& dy) const {
  switch (TypeOrigine) {
    case 2: dx = -l / 2, dy = 0; break;
    case 3: dx = -l, dy = 0; break;
    case 4: dx = 0, dy = -w; break;
    case 5: dx = -l / 2, dy = -w; break;
    case 6: dx = -l, dy = -w; break;
    case 7: dx = -l / 2, dy = -w / 2; break;
    default: dx = 0, dy = 0; break;
  }
}

void TShdRectField::SetOrigine2D() {
  double dx = 0, dy = 0;
  if (!LongA.empty() && !LargA.empty()) OriginOffsets(LongA[0], LargA[0], dx, dy);
  XOPtsOmbre = dx;
  YOPtsOmbre = dy;
}

void TShdRectField::ConstruitObjet3D() {
  using namespace rect_field_detail;
  TShdField::ConstruitObjet3D();
  NTablesInArray = int16_t(std::clamp<int32_t>(NElements, 0, kRectMaxCount));
  // The shortest array limits the loop, so every index below is valid in all four.
  const size_t n = std::min({size_t(NTablesInArray), LongA.size(), LargA.size(), XOrig.size(), YOrig.size()});
  // Vertices first, turned as the field lies, then one PV face per rectangle that has a size.
  std::vector<size_t> built;
  for (size_t i = 0; i < n; ++i) {
    const double l = LongA[i], w = LargA[i];
    if (!RectUsable(l, w) || !std::isfinite(XOrig[i]) || !std::isfinite(YOrig[i])) continue;
    double dx, dy;
    OriginOffsets(l, w, dx, dy);
    const double x0 = XOrig[i] + dx, y0 = YOrig[i] + dy;
    AddVertex(x0, y0, 0, true);
    AddVertex(x0 + l, y0, 0, true);
    AddVertex(x0 + l, y0 + w, 0, true);
    AddVertex(x0, y0 + w, 0, true);
    // Remembers which rectangle the four vertices belong to, since skipped ones leave no gap in
    // the vertex list. If rectangle 2 of 3 is skipped, built is {0, 2}: the second face takes
    // vertices 4 to 7 but carries ParentSubObjNb 3.
    built.push_back(i);
  }
  // The half turn takes (x, y) to (-x, -y) and must precede the tilt: done afterwards, it would
  // make the plane lean the other way.
  VerticesRotateAroundZ(kRectPi);
  VerticesRotateAroundX(DInclin);
  for (size_t k = 0; k < built.size(); ++k) {
    const int32_t b = int32_t(4 * k);
    TFace pv = NewFaceOfKind(TFaceKind::fkBasic, this, {b, b + 1, b + 2, b + 3});
    pv.IsPV = true;
    pv.ParentSubObjNb = int32_t(built[k] + 1);
    pv.FrameFaceIndex = -1;
    AddFace(pv);
  }
  SetAbsoluteVertices();
}

uint32_t TShdRectField::Color(int opt, int /*noObjet*/, int /*noElement*/) const {
  if (opt == 0) return 0xFF0000;
  if (opt == 1) return ColorSurf;
  return 0;
}

double TShdRectField::HeightGR(int option) const {
  // Any of bits 1 to 6 brings bit 0 with it, so an option of 4 reaches the base method as 5.
  if (option & 0x7E) option |= 1;
  return TShdField::HeightGR(option);
}

double TShdRectField::GetSensitiveLength(int noTable) const {
  // A number outside the array gives 0, so SurfActive adds nothing for it. The test for 1 comes
  // first because a negative number would become huge as size_t.
  return noTable >= 1 && size_t(noTable) <= LongA.size() ? LongA[size_t(noTable - 1)] : 0.0;
}

double TShdRectField::GetSensitiveHeight(int noTable) const {
  return noTable >= 1 && size_t(noTable) <= LargA.size() ? LargA[size_t(noTable - 1)] : 0.0;
}

namespace rect_field_detail {

tErrorRec SetRectSize(std::vector<double>& arr, double value, int noTable, double tol, const char* name) {
  tErrorRec e;
  // The range test has to precede the array access. With a tolerance of 0.03, a length of 10 stays
  // for 10.02 and is replaced for 10.05. A refused number, a non-finite value and too small a
  // change all give the same "unchanged" warning.
  if (noTable >= 1 && size_t(noTable) <= arr.size() && std::isfinite(value) &&
      std::fabs(value - arr[size_t(noTable - 1)]) >= tol) {
    arr[size_t(noTable - 1)] = value;
    e.SetError(eiBTM_ParameterWasSet, {}, name);
  } else {
    e.SetError(ewBTM_ParameterUnchanged, {}, name);
  }
  return e;
}

}  // namespace rect_field_detail

tErrorRec TShdRectField::SetSensitiveLength(double length, int noTable, double tol) {
  return rect_field_detail::SetRectSize(LongA, length, noTable, tol, "Length");
}

tErrorRec TShdRectField::SetSensitiveHeight(double height, int noTable, double tol) {
  return rect_field_detail::SetRectSize(LargA, height, noTable, tol, "Width");
}

void TShdRectField::SetPlanChamp(int aSsChamp) {
  TShdField::SetPlanChamp(aSsChamp);
  const auto& v = VerticesAbsolute();
  // The rectangles lie in one plane, so the first three vertices serve whichever one is asked for.
  // When no face was built, the plane stays as the base method left it.
  if (v.size() >= 3) PlanChamp.Def3Vertices(v[0], v[1], v[2], true);
}

double TShdRectField::SurfActive() const {
  double s = 0;
  for (int r = 1; r <= NTablesInArray; ++r) s += GetSensitiveLength(r) * GetSensitiveHeight(r);
  return s;
}

int TShdRectField::NModInField() const {
  int s = 0;
  // Uses the same 0.03 tolerance as GetModules, so that the count matches the modules laid out
  // there.
  for (int r = 1; r <= NTablesInArray; ++r) s += GetNModInLength(r, 0.03) * GetNModInHeight(r, 0.03);
  return s;
}

bool TShdRectField::CheckDefByModules(int option, int noTable, double tol) {
  // This is where the recursion ends: the loop below calls back with a number from 1 up, which
  // goes straight to the base test.
  if (noTable > 0) return TShdField::CheckDefByModules(option, noTable, tol);
  if (NTablesInArray < 1) return false;
  bool result = true;
  int opt = option;
  for (int b = 1; b <= NTablesInArray && result; ++b) {
    result = CheckDefByModules(opt, b, tol);
    // With option 7, rectangle 1 is checked with 7 and the following ones with 0.
    opt &= ~7;  // the orientation and counts are chosen on the first rectangle; the others are tested
  }
  // Looks at option, not opt, which has lost this bit after the first pass.
  if (!(option & 4)) return result;
  if (!GetModOrientFixed()) SetDefByModules(result);
  if (result)
    for (int i = 1; i <= NTablesInArray; ++i) {
      // Both sizes are worked out before either is stored, so neither calculation sees the other's
      // new value.
      const double l = GetLengthFromModules(i), h = GetHeightFromModules(i);
      SetSensitiveLength(l, i, tol);
      SetSensitiveHeight(h, i, tol);
    }
  return result;
}

std::vector<TModuleQuad> TShdRectField::GetModules() const {
  using namespace rect_field_detail;
  std::vector<TModuleQuad> out;
  const double m = ModLengthInTable(), l = ModHeightInTable();
  for (int r = 1; r <= NTablesInArray; ++r) {
    if (size_t(r) > XOrig.size() || size_t(r) > YOrig.size()) break;
    const int nl = GetNModInLength(r, 0.03), nh = GetNModInHeight(r, 0.03);
    double dx, dy;
    OriginOffsets(GetSensitiveLength(r), GetSensitiveHeight(r), dx, dy);
    const double x0 = XOrig[size_t(r - 1)] + dx, y0 = YOrig[size_t(r - 1)] + dy;
    for (int o = 0; o < nh; ++o)
      for (int u = 0; u < nl; ++u) {
        // Modules step by their size plus the spacing: with 1 m modules 0.02 m apart, the third in
        // a row starts 2.04 m from the corner.
        const double v = x0 + u * (m + ModSpacingX), t = y0 + o * (l + ModSpacingY);
        TModuleQuad q = {TVector3f{float(v), float(t), 0}, TVector3f{float(v + m), float(t), 0},
                         TVector3f{float(v + m), float(t + l), 0}, TVector3f{float(v), float(t + l), 0}};
        for (auto& p : q) {
          // Same turns in the same order as the faces, otherwise the modules would not lie on
          // them.
          RotateVertexAroundZ(p, kRectPi);
          RotateVertexAroundX(p, DInclin);
        }
        out.push_back(q);
      }
  }
  return out;
}

void TShdRectField::AdjustToModules(int noTable) {
  if (PVModSizeStr.empty()) return;
  const double ml = ModLengthInTable(), mh = ModHeightInTable();
  auto resize = [&](int i, int nl, int nh) {
    // There is one gap fewer than modules, hence the spacing taken off: 10 modules of 1 m with
    // 0.02 m between them give 10 * 1.02 - 0.02 = 10.18 m.
    SetSensitiveLength(nl * (ml + ModSpacingX) - ModSpacingX, i, 0.03);
    SetSensitiveHeight(nh * (mh + ModSpacingY) - ModSpacingY, i, 0.03);
  };
  if (noTable <= 0) {
    for (int i = 1; i <= NElements; ++i) {
      // NModInLength and NModInHeight describe the edited rectangle; the others keep the number of
      // modules that their present size holds.
      if (i == NoRectEdited) resize(i, NModInLength, NModInHeight);
      else resize(i, GetNModInLength(i, 0.03), GetNModInHeight(i, 0.03));
    }
  } else {
    resize(noTable, NModInLength, NModInHeight);
  }
  ConstruitObjet3D();
  StructureChanged();
}

void TShdRectField::SetRectangles(int16_t count) {
  const int32_t n = NElements;
  if (count == n || count < 1 || count > rect_field_detail::kRectMaxCount) return;
  NTablesInArray = count;
  NElements = count;
  NPElements = 5 * count;
  // A decrease touches the counts alone. Going from 3 to 1 and back to 3 finds rectangles 2 and 3
  // with their former sizes and places.
  if (count < n) return;
  const int32_t oldRes = NElemRes;
  if (oldRes < count || LargA.size() < size_t(count)) {
    NElemRes = count;
    NPElemRes = 5 * count;
    Elements.resize(size_t(5 * count));
    for (auto* v : {&LongA, &LargA, &XOrig, &YOrig}) v->resize(size_t(count), 0.0);
  }
  // Starts at 2 at the earliest, because a new rectangle copies the one before it. From one 10 x 5
  // rectangle at (0, 0), a count of 3 adds others at (1, 6) and (2, 12).
  for (int32_t i = std::max<int32_t>(oldRes + 1, 2); i <= count; ++i) {
    const size_t k = size_t(i - 1);
    if (LongA[k] != 0.0 || LargA[k] != 0.0) continue;
    LongA[k] = LongA[k - 1];
    LargA[k] = LargA[k - 1];
    XOrig[k] = XOrig[k - 1] + 1.0;
    YOrig[k] = YOrig[k - 1] + LargA[k - 1] + 1.0;
  }
}

int TShdRectField::NModulesInLengthOld(tModuleOrient aModOrient) const {
  const size_t i = size_t(NoRectEdited - 1);
  // For a NoRectEdited of 0 the index wraps to a huge value, but the test for 1 stops it from
  // being used.
  return NoRectEdited >= 1 && i < LongA.size() ? ModulesFitIdentified(LongA[i], aModOrient, false) : 0;
}

int TShdRectField::NModulesInWidthOld(tModuleOrient aModOrient) const {
  const size_t i = size_t(NoRectEdited - 1);
  return NoRectEdited >= 1 && i < LargA.size() ? ModulesFitIdentified(LargA[i], aModOrient, true) : 0;
}

int TShdRectField::NModulesInTable(tModuleOrient aModOrient) const {
  return NModulesInLengthOld(aModOrient) * NModulesInWidthOld(aModOrient);
}

tModuleOrient TShdRectField::SetBestOrient() const {
  // A tie, including no fitting module in either orientation, gives landscape.
  return NModulesInTable(moPortrait) > NModulesInTable(moLandScape) ? moPortrait : moLandScape;
}

std::string TShdRectField::DisplayRectanglesStr(int aNDec) const {
  // Clamped before the cast, as -1 would otherwise turn into 255 decimals.
  const auto dec = static_cast<uint8_t>(std::clamp(aNDec, 0, 12));
  std::string s = "Comment = " + Comment + ", NElemChamp = " + std::to_string(NElements) + "\r\n";
  const size_t n = std::min({size_t(std::max(NElements, 0)), XOrig.size(), YOrig.size(), LongA.size(), LargA.size()});
  for (size_t i = 0; i < n; ++i)
    s += "XOrig = " + ReStr(XOrig[i], 0, dec) + ", YOrig = " + ReStr(YOrig[i], 0, dec) +
         ", LongA = " + ReStr(LongA[i], 0, dec) + ", LargA = " + ReStr(LargA[i], 0, dec) + "\r\n";
  return s;
}

void TShdRectField::DeleteRectangle(int16_t noRect) {
  if (noRect < 1 || noRect > NElements) return;
  // Later rectangles, hidden ones beyond NElements included, move down by one number. Each array
  // is tested by itself because their lengths may differ.
  for (auto* v : {&LongA, &LargA, &XOrig, &YOrig})
    if (size_t(noRect) <= v->size()) v->erase(v->begin() + (noRect - 1));
  --NElements;
  NTablesInArray = int16_t(NElements);
}

}  // namespace tarvik
