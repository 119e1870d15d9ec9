/*
 * Stores, compares, edits and cuts polygonal zones that are filled with rows of tables. A row
 * refers to its tables only by creation number, while the group part of the zone holds the
 * objects, so a removal has to go through both. Records are read through tag lists or in an older
 * untagged form, whose counts are checked against the bytes left before anything is filled.
 * Outline edits change the polygon and then tell the listeners; the final shapes are computed
 * separately by ApplyMasks and have to be asked for again after an edit.
 */
#include "shading/lists/shd_zone.h"

#include <algorithm>
#include <cmath>

#include "base/objects/tag_list_objects.h"
#include "base/objects/tag_pv_object.h"
#include "geometry/clipping.h"
#include "geometry/tags_geometry.h"
#include "geometry/triangulation.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_int.h"
#include "util/tags/tags_real.h"

namespace tarvik {

// ---- Rows ----

void TShdZoneRow::SetTagList(int options) {
  // The base call comes first because the lines below add to TagList and take their indentation
  // from it.
  TTaggedObject::SetTagList(options);
  const int32_t ind = TagList->NSPIndent;
  TagList->AddNew<TTagRealArray>("XY", XY, ind, 0, 2, 3);
  TagList->AddNew<TTagReal>("TableBaseY", &TableBaseY, ind, 0, 3);
  TagList->AddNew<TTagReal>("TablesSpacing", &TablesSpacing, ind, 0, 3);
  TagList->AddNew<TTagDictInt_Int>("Columns", &Columns, ind);
  TagList->EndTag = "End of TShdZoneRow";
}

tErrorRec TShdZoneRow::Read(TDOSStr& stream) {
  // The indentation alone decides the form, so whoever embeds a tagged row must set NSPIndent
  // above zero before calling Read.
  if (NSPIndent > 0) return TTaggedObject::Read(stream);
  tErrorRec rec;
  if (!ReadLegacy(stream)) rec.SetError(efIOF_ReadError, {}, stream.NomFich, std::to_string(stream.NoLigne));
  return rec;
}

bool TShdZoneRow::ReadLegacy(TDOSStr& stream) {
  XY[0] = stream.ReadReal();
  XY[1] = stream.ReadReal();
  TableBaseY = stream.ReadReal();
  TablesSpacing = stream.ReadReal();
  const int32_t n = stream.ReadInteger();
  // Eight bytes a pair: a count the stream cannot hold is a damaged record, never an allocation.
  if (stream.IOError != 0 || n < 0 || int64_t{n} * 8 > stream.Size() - stream.Position()) return false;
  // Cleared only once the count is accepted: a refused count leaves the former columns, although
  // the four reals above are already replaced. A column that occurs twice keeps its last table
  // number.
  Columns.clear();
  for (int32_t k = 0; k < n; ++k) {
    // The column is read into a local first. In a single assignment the right-hand side would be
    // evaluated before the index, and the two integers of the pair would be swapped.
    const int32_t column = stream.ReadInteger();
    Columns[column] = stream.ReadInteger();
  }
  return stream.IOError == 0;
}

void TShdZoneRow::CopyInst(const TShdZoneRow& source) {
  XY[0] = source.XY[0];
  XY[1] = source.XY[1];
  TableBaseY = source.TableBaseY;
  TablesSpacing = source.TablesSpacing;
  Columns = source.Columns;
}

bool TShdZoneRow::operator==(const TShdZoneRow& o) const {
  // Lengths match within 0.0005, so 1.0000 equals 1.0004 but not 1.0006; the column map has to
  // match exactly. A NaN makes a row differ even from itself.
  auto near = [](double a, double b) { return std::fabs(a - b) <= 0.0005; };
  return near(XY[0], o.XY[0]) && near(XY[1], o.XY[1]) && near(TableBaseY, o.TableBaseY) &&
         near(TablesSpacing, o.TablesSpacing) && Columns == o.Columns;
}

namespace shd_zone_detail {
std::unique_ptr<TTaggedObject> NewZoneRow(TTaggedObject* /*parent*/, int /*position*/) {
  return std::make_unique<TShdZoneRow>();
}

// Goes to the integer coordinates of the clipping and drops z; ZonePolygon is the way back and
// sets z to 0.
TIntPath ZonePath(const TVertexArray& poly) {
  TIntPath path;
  path.reserve(poly.size());
  for (const TVector3f& v : poly) path.emplace_back(ToClipUnits(v.x), ToClipUnits(v.y));
  return path;
}

// The older files' 3D polygon: its point count, then x, y, z reals for each point and the record end.
bool ReadLegacyPoly3D(TDOSStr& stream, TVertexArray& poly) {
  poly.clear();
  const int32_t n = stream.ReadInteger();
  const int realSize = stream.FormatDble ? 8 : 6;
  // The product is taken in 64 bits so that a huge count cannot wrap around and pass. For example,
  // 10 points of 6-byte reals need 180 bytes, and with fewer left the polygon is refused before
  // the reserve.
  if (stream.IOError != 0 || n < 0 || int64_t{n} * 3 * realSize > stream.Size() - stream.Position()) return false;
  poly.reserve(size_t(n));
  for (int32_t i = 0; i < n; ++i) {
    // Declarators of one declaration are evaluated from left to right, which keeps the x, y, z
    // order of the file; calls placed in a function's arguments would not have that guarantee.
    const double x = stream.ReadReal(), y = stream.ReadReal(), z = stream.ReadReal();
    poly.push_back({float(x), float(y), float(z)});
  }
  stream.ReadCLN();
  return stream.IOError == 0;
}

TVertexArray ZonePolygon(const TIntPath& path) {
  TVertexArray poly;
  poly.reserve(path.size());
  for (const auto& p : path) poly.push_back({float(double(p.X) / kClipScale), float(double(p.Y) / kClipScale), 0.0f});
  return poly;
}
}  // namespace shd_zone_detail

void RegisterZoneRowElement() { RegisterListElementClass(toChampZoneRow, &shd_zone_detail::NewZoneRow); }

void RegisterZoneAndGroupElements() {
  // The position in the list becomes the zone's number. A parent that is not a TObjPV gives a null
  // parent, and the element is still created.
  RegisterListElementClass(toChampZone, [](TTaggedObject* parent, int position) -> std::unique_ptr<TTaggedObject> {
    return std::make_unique<TShdZone>(dynamic_cast<TObjPV*>(parent), position);
  });
  RegisterListElementClass(toGroupeObjetsOmbrage, [](TTaggedObject* parent, int) -> std::unique_ptr<TTaggedObject> {
    return std::make_unique<TShdObjectGroup>(dynamic_cast<TObjPV*>(parent));
  });
}

// ---- Zones ----

TShdZone::TShdZone(TObjPV* aParentObj, int aNum) : TShdObjectGroup(aParentObj, pvShdFieldZone), Num(aNum) {
  Comment = "Zone #" + std::to_string(aNum);
  SampleField = std::make_unique<TShdTableField>(aParentObj);
  SampleField->LongShed = 4.0;
  SampleField->LargShed = 2.0;
  // Radians: 30 degrees times the 0.01745329 used by ReadLegacyBody gives exactly this value.
  SampleField->DInclin = 0.5235987;
  SampleField->Comment = "Sample table";
  SampleField->TypeOrigine = 1;
}

TShdZone::~TShdZone() {
  // The listeners run while the rows and tables are still in place. They are called from a copy,
  // so one that changes OnDelete does not disturb the loop.
  const auto listeners = OnDelete;
  for (const auto& l : listeners) {
    if (l) l(*this);
  }
  // The group's destructor cannot reach this class's RemoveObject: the tables leave their rows here.
  Clear();
}

TShdZoneRow* TShdZone::Row(int index) const {
  return (index < 0 || index >= int(Rows.size())) ? nullptr : dynamic_cast<TShdZoneRow*>(Rows[size_t(index)].get());
}

void TShdZone::SetTagList(int options) {
  TShdObjectGroup::SetTagList(options);
  const int32_t ind = TagList->NSPIndent;
  TagList->AddNew<TTagByte>("ZoneType", &ZoneType, ind);
  TagList->AddNew<TTagInteger>("Num", &Num, ind);
  TagList->AddNew<TTagReal>("Azimut", &Azimut, ind, 0, 1);
  TagList->AddNew<TTagReal>("Pitch", &Pitch, ind, kTagOptWriteZero, 3);
  TagList->AddNew<TTagReal>("TablesSpacing", &TablesSpacing, ind, kTagOptWriteZero, 3);
  TagList->AddNew<TTagByte>("AlignModules", &AlignModules, ind, kTagOptWriteZero);
  TagList->AddNew<TTagBool>("AutoTilt", &AutoTilt, ind);
  TagList->AddNew<TTagBool>("AutoLength", &AutoLength, ind);
  TagList->AddNew<TTagReal>("GroundMargin", &GroundMargin, ind, kTagOptWriteZero, 3);
  TagList->AddNew<TTagVertexArray>("Poly", &Poly, ind, 3);
  TagList->AddNew<TTagListObjects>("Rows", &Rows, ind, 0, toChampZoneRow, this);
  // The sample field is dereferenced here, so it must exist before any tag list is built; the
  // constructor makes it.
  TagList->AddNew<TTagPVObject>("TableField", *SampleField, ind, 0, GetParentObj());
  TagList->AddNew<TTagBool>("FilledWithAutoLength", &FilledWithAutoLength, ind);
  TagList->AddNew<TTagBool>("IsTracking", &IsTracking, ind);
  TagList->AddNew<TTagBool>("IsMask", &IsMask, ind);
  // Bit 0 adds the older names. They point at members of the same sample field, so both forms of
  // file fill the same place.
  if (options & 1) {
    // Files written before the sample table was stored whole.
    TagList->AddNew<TTagReal>("Tilt", &SampleField->DInclin, ind, kTagRealAngle, 3);
    TagList->AddNew<TTagReal>("TableWidth", &SampleField->LargShed, ind, 0, 3);
    TagList->AddNew<TTagReal>("TableLength", &SampleField->LongShed, ind, 0, 3);
  }
}

tErrorRec TShdZone::Read(TDOSStr& S) {
  // Rows left from earlier content go first, so a record without a "Rows" list does not keep them.
  FreeRows();
  tErrorRec rec = TShdObjectGroup::Read(S);
  // Undoes the range used by Write: 270 becomes -90, while 180 stays as it is.
  if (Azimut > 180.0) Azimut -= 360.0;
  return rec;
}

tErrorRec TShdZone::ReadLegacyBody(TDOSStr& S) {
  tErrorRec rec = TShdObjectGroup::ReadLegacyBody(S);
  // The fields below follow the group's record directly, so after a fatal error there the stream
  // position means nothing for them.
  if (!rec.HasNoFatalError()) return rec;
  auto damaged = [&]() {
    rec.SetError(efIOF_ReadError, {}, S.NomFich, std::to_string(S.NoLigne));
    return rec;
  };
  ZoneType = S.ReadByte();
  Num = S.ReadInteger();
  Azimut = S.ReadInt();
  // Those files converted the whole degrees with this factor, not with pi/180.
  SampleField->DInclin = S.ReadInt() * 0.01745329;
  SampleField->LargShed = S.ReadReal();
  SampleField->LongShed = S.ReadReal();
  Pitch = S.ReadReal();
  TablesSpacing = S.ReadReal();
  if (!shd_zone_detail::ReadLegacyPoly3D(S, Poly)) return damaged();
  AlignModules = S.ReadByte();
  AutoTilt = S.ReadBool();
  const int32_t nRows = S.ReadInteger();
  // Each row holds at least its four reals and its count.
  const int64_t rowBytes = 4 * (S.FormatDble ? 8 : 6) + 4;
  // This is a lower bound: with 6-byte reals a row takes at least 4 * 6 + 4 = 28 bytes, so 10 rows
  // need 280. The column pairs are not counted here; ReadLegacy checks them row by row.
  if (S.IOError != 0 || nRows < 0 || int64_t{nRows} * rowBytes > S.Size() - S.Position()) return damaged();
  FreeRows();
  for (int32_t k = 0; k < nRows; ++k) {
    auto row = std::make_unique<TShdZoneRow>();
    // A damaged row ends the reading and is not added; the rows read before it stay in the zone.
    if (!row->ReadLegacy(S)) return damaged();
    Rows.push_back(std::move(row));
  }
  if (S.IOError != 0) return damaged();
  return rec;
}

int TShdZone::Write(TDOSStr& S) {
  // The member itself is changed for the duration of the write and then folded back: -90 is stored
  // as 270 and returns to -90. Code called during the write sees the 0..360 value.
  if (Azimut < 0.0) Azimut += 360.0;
  const int n = TShdObjectGroup::Write(S);
  if (Azimut > 180.0) Azimut -= 360.0;
  return n;
}

void TShdZone::CopyInst(const TObjPV& source) {
  const auto* src = dynamic_cast<const TShdZone*>(&source);
  // Copying a zone onto itself must stop here, because FreeRows below would empty the source
  // before its rows are copied. The listeners and final shapes are not copied, so the target needs
  // its own ApplyMasks.
  if (!src || src == this) return;
  TShdObjectGroup::CopyInst(source);
  ZoneType = src->ZoneType;
  Poly = src->Poly;
  Num = src->Num;
  Azimut = src->Azimut;
  Pitch = src->Pitch;
  TablesSpacing = src->TablesSpacing;
  AlignModules = src->AlignModules;
  AutoTilt = src->AutoTilt;
  AutoLength = src->AutoLength;
  GroundMargin = src->GroundMargin;
  SampleField->CopyInst(*src->SampleField);
  // The sample field takes the parent of the source's sample field, not the parent of this zone.
  SampleField->SetParentObj(src->SampleField->GetParentObj());
  FilledWithAutoLength = src->FilledWithAutoLength;
  IsTracking = src->IsTracking;
  IsMask = src->IsMask;
  // The zone owns its rows, so each is duplicated rather than shared. The creation numbers in the
  // columns are carried over unchanged.
  FreeRows();
  for (const auto& r : src->Rows) {
    const auto* row = dynamic_cast<const TShdZoneRow*>(r.get());
    if (!row) continue;
    auto copy = std::make_unique<TShdZoneRow>();
    copy->CopyInst(*row);
    Rows.push_back(std::move(copy));
  }
}

uint32_t TShdZone::IsEqual(const TObjPV& ref, uint32_t calculMask, bool compareComment) const {
  const auto* r = dynamic_cast<const TShdZone*>(&ref);
  // An object of another class answers 1 at once, without the detailed bits. Otherwise the bits
  // add up: a zone whose rows and sample table alone differ gets 512 + 1024 = 1536.
  if (!r) return 1;
  uint32_t res = TShdObjectGroup::IsEqual(ref, calculMask, compareComment);
  auto near = [](double a, double b, double tol) { return std::fabs(a - b) <= tol; };
  if (ZoneType != r->ZoneType || Num != r->Num || !near(Azimut, r->Azimut, 0.05) || !near(Pitch, r->Pitch, 0.0005) ||
      !near(TablesSpacing, r->TablesSpacing, 0.0005) || AlignModules != r->AlignModules || AutoTilt != r->AutoTilt ||
      AutoLength != r->AutoLength || !near(GroundMargin, r->GroundMargin, 0.0005) ||
      FilledWithAutoLength != r->FilledWithAutoLength || IsTracking != r->IsTracking || IsMask != r->IsMask ||
      !SameVertexSet(Poly, r->Poly, 0.0005) || Poly.size() != r->Poly.size())
    res |= 1u << 8;
  // The sizes are compared first, which keeps the index into the other zone's rows within range in
  // the loop.
  bool rowsDiffer = Rows.size() != r->Rows.size();
  for (size_t k = 0; !rowsDiffer && k < Rows.size(); ++k) {
    const auto* a = dynamic_cast<const TShdZoneRow*>(Rows[k].get());
    const auto* b = dynamic_cast<const TShdZoneRow*>(r->Rows[k].get());
    rowsDiffer = !a || !b || !(*a == *b);
  }
  if (rowsDiffer) res |= 1u << 9;
  if (SampleField->IsEqual(*r->SampleField, calculMask, compareComment) != 0) res |= 1u << 10;
  return res;
}

std::string TShdZone::GetIconName() const {
  // Any type other than 0 or 1 falls to the lasso icon, including a value read from a file that is
  // not 2.
  return ZoneType == 0 ? "PolyZone" : (ZoneType == 1 ? "RectZone" : "LassoZone");
}

TShdObject* TShdZone::GetFirstObject() const {
  const TShdObjArray objs = Objects();
  return objs.empty() ? nullptr : objs.front();
}

TShdFieldArray TShdZone::Fields() const {
  TShdFieldArray out;
  for (TShdObject* o : Objects()) {
    if (auto* f = dynamic_cast<TShdField*>(o)) out.push_back(f);
  }
  return out;
}

void TShdZone::ApplyMasks(const std::vector<const TShdZone*>& aExclusions) {
  using namespace shd_zone_detail;
  FinalShape.clear();
  FinalShapeTess.clear();
  // With no exclusions the outline is taken as it is and keeps its z values; the clipped path
  // below returns points with z at 0.
  if (aExclusions.empty()) {
    FinalShape.push_back(Poly);
    // The triangulation replaces its argument with the triangles, so it works on a copy and Poly
    // stays the outline.
    TVertexArray tess = Poly;
    // A triangular zone is its own triangulation.
    if (TriangulatePolygon(tess) || tess.size() == 3) FinalShapeTess.push_back(std::move(tess));
    return;
  }
  TIntPaths current{ZonePath(Poly)};
  for (const TShdZone* z : aExclusions) {
    // A zone that is itself in the list is skipped, or it would subtract itself to nothing. IsMask
    // is not tested here: the caller's list decides what is cut.
    if (!z || z == this) continue;
    TIntPaths out;
    if (!ClipPaths(TClipOp::Difference, current, {ZonePath(z->Poly)}, out)) out.clear();
    current = std::move(out);
  }
  // The contours as the clipping nests them: each outer contour with the holes directly inside it, so that a hole
  // is drawn open and never filled as a polygon of its own.
  ClipperLib::Clipper& c = ThreadClipper();
  // The clipper is reached by reference and may hold paths from an earlier use, which would join
  // this union; it is emptied again after the call.
  c.Clear();
  c.AddPaths(current, ClipperLib::ptSubject, true);
  ClipperLib::PolyTree tree;
  // The union leaves the area unchanged and serves to obtain the nesting. The non-zero rule relies
  // on holes running opposite to their outer contour, as the differences above return them.
  c.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  c.Clear();
  std::vector<const ClipperLib::PolyNode*> outers;
  // The walk covers every depth, so an island inside a hole counts as an outer contour too. If
  // masks form a closed ring within a zone, FinalShape gets three contours (outer, hole, island)
  // and FinalShapeTess at most two entries.
  for (const ClipperLib::PolyNode* n = tree.GetFirst(); n; n = n->GetNext()) {
    if (!n->IsHole()) outers.push_back(n);
  }
  for (const ClipperLib::PolyNode* outer : outers) {
    const TVertexArray contour = ZonePolygon(outer->Contour);
    FinalShape.push_back(contour);
    std::vector<TVertexArray> holes;
    for (const ClipperLib::PolyNode* h : outer->Childs) {
      holes.push_back(ZonePolygon(h->Contour));
      FinalShape.push_back(holes.back());
    }
    std::vector<int32_t> tri;
    // A failed triangulation leaves the contour in FinalShape without triangles, so the two lists
    // must not be matched by index.
    if (!TriangulatePolygonWithHolesIndices(contour, holes, tri)) continue;
    // The indices count the contour's points first, then those of each hole in turn, so this array
    // must keep that order. With a contour of 4 points, index 5 is the second point of the first
    // hole.
    TVertexArray all = contour;
    for (const auto& h : holes) all.insert(all.end(), h.begin(), h.end());
    TVertexArray tess;
    tess.reserve(tri.size());
    for (int32_t i : tri) tess.push_back(all[size_t(i)]);
    FinalShapeTess.push_back(std::move(tess));
  }
}

void TShdZone::RemoveObject(int32_t aNoObjCreated, bool aDelGroupInObj) {
  bool done = false;
  for (auto& r : Rows) {
    auto* row = dynamic_cast<TShdZoneRow*>(r.get());
    if (!row) continue;
    for (auto it = row->Columns.begin(); it != row->Columns.end(); ++it) {
      if (it->second == aNoObjCreated) {
        // Erasing invalidates the iterator, so the loop has to be left at once. A row that loses
        // its last column stays in Rows.
        row->Columns.erase(it);
        done = true;
        break;
      }
    }
    if (done) break;
  }
  // Runs even when no row held the number, since a table can belong to the group without standing
  // in a row.
  TShdObjectGroup::RemoveObject(aNoObjCreated, aDelGroupInObj);
}

bool TShdZone::DragVertexTo(int AIndex, double X, double Y) {
  if (AIndex < 0 || AIndex >= int(Poly.size())) return false;
  // Only x and y move; the vertex keeps its z.
  Poly[size_t(AIndex)].x = float(X);
  Poly[size_t(AIndex)].y = float(Y);
  StructureChanged();
  return true;
}

bool TShdZone::InsertVertexAt(TVector3f AVertex, int AIndex) {
  // An index equal to the size is allowed and appends: an outline of 4 vertices accepts 0 to 4,
  // whereas moving or deleting accepts 0 to 3.
  if (AIndex < 0 || AIndex > int(Poly.size())) return false;
  Poly.insert(Poly.begin() + AIndex, AVertex);
  StructureChanged();
  return true;
}

bool TShdZone::DeleteVertex(int AIndex) {
  if (AIndex < 0 || AIndex >= int(Poly.size())) return false;
  // Later vertices move down by one, so an index kept beyond this one now means the next vertex.
  Poly.erase(Poly.begin() + AIndex);
  StructureChanged();
  return true;
}

void TShdZone::Translate(TVector3f AVector) {
  // Only the outline moves here; the rows and the placed tables are left to whoever listens to the
  // change.
  TranslateVertices(Poly, AVector);
  StructureChanged();
}

void TShdZone::Rotate(double AAngle) {
  const auto* scene = dynamic_cast<const TShdSceneContext*>(GetParentObj());
  // A negative latitude reverses the turn, so 10 becomes -10. A latitude of zero, or a parent that
  // is no scene, keeps the angle as given.
  const int sgn = scene && scene->SgnLatProjet() < 0 ? -1 : 1;
  RotateVerticesAroundZ(Poly, AAngle * sgn);
  StructureChanged();
}

void TShdZone::StructureChanged() {
  // Iterating over a copy lets a listener add or remove entries during the call; such a change
  // takes effect at the next notification.
  const auto listeners = OnStructureChange;
  for (const auto& l : listeners) {
    if (l) l(*this);
  }
}

}  // namespace tarvik
