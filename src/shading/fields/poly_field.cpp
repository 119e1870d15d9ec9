#include "shading/fields/poly_field.h"

#include <algorithm>
#include <cmath>

#include "base/objects/tag_list_objects.h"
#include "geometry/tags_geometry.h"
#include "project/modulelayout/ml_display.h"
#include "util/core/log.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_real.h"

namespace tarvik {

namespace poly_field_detail {

constexpr double kPolyPi = 3.14159265358979;
// A grid of more cells than this is not a module layout but a damaged size.
constexpr double kPolyMaxCells = 4e6;

}  // namespace poly_field_detail

TShdPolyField::TShdPolyField(TObjPV* parent) : TShdField(pvShdArrayPoly, parent) {
  Comment = ObjName();
  // A field made in a variant's scene starts in the variant's collector plane.
  DInclin = TShdSceneContext::NewFieldTilt(parent, 0.5235987);
  ColorTechn = 0xFF0000;
  ColorSurf = 0xFF9999;
  ColorBord = 0x505050;
  NTablesInArray = 1;
  NModInLength = 0;
  NModInHeight = 0;
  MLTableP = std::make_unique<TMLTable>(this, 1, 1);
  SyncModuleTable();
}

TShdPolyField::~TShdPolyField() = default;

void TShdPolyField::SyncModuleTable() {
  TMLTable& t = *MLTableP;
  t.SetParentObj(this);
  t.FieldObjType = pvShdArrayPoly;
  t.XFillPos = t.YFillPos = 0;
  t.ModOrient = ModuleOrient == moUndef ? moLandScape : ModuleOrient;
  // The table's length and width are the module's, whatever way it lies.
  t.ModLength = std::max(ModLength(), 0.0);
  t.ModWidth = std::max(ModWidth(), 0.0);
  t.ModSpacingX = ModSpacingX;
  t.ModSpacingY = ModSpacingY;
  t.RowPadding = RowPadding;
  t.NLigMod = NModInHeight;
  t.NColMod = NModInLength;
}

// Each module gets its number in the list (not 0): the layout and its dialogs name modules by it.
TModule& TShdPolyField::AddModule(int32_t aNoModLig, int32_t aNoModCol) {
  auto m = std::make_unique<TModule>(MLTableP.get());
  m->NoModule = int32_t(MLTableP->Modules.size()) + 1;
  m->NoModLig = aNoModLig;
  m->NoModCol = aNoModCol;
  m->OrigX = m->GetOrigX();
  m->OrigY = m->GetOrigY();
  MLTableP->Modules.push_back(std::move(m));
  return *MLTableP->Modules.back();
}

void TShdPolyField::CopyInst(const TObjPV& source) {
  const auto* src = dynamic_cast<const TShdPolyField*>(&source);
  if (!src || src == this) return;
  TShdField::CopyInst(source);
  Sommets2D.Copy(src->Sommets2D);
  RowPadding = src->RowPadding;
  CellMargin = src->CellMargin;
  MLTableP->CopyInst(*src->MLTableP);
  MLTableP->SetParentObj(this);
}

uint32_t TShdPolyField::IsEqual(const TObjPV& ref, uint32_t calculMask, bool compareComment) const {
  const auto* r = dynamic_cast<const TShdPolyField*>(&ref);
  if (!r) return 1;
  uint32_t res = TShdField::IsEqual(ref, calculMask, compareComment);
  if (std::fabs(CellMargin - r->CellMargin) > 0.001 || std::fabs(RowPadding - r->RowPadding) > 0.001) res |= 1u << 8;
  if ((Sommets2D.Count() > 0) != (r->Sommets2D.Count() > 0) ||
      (Sommets2D.Count() > 0 && !Sommets2D.Equal(r->Sommets2D, 0.001)))
    res |= 1u << 10;
  // Both fields always own a table: bit 9 tells instead that their module lists differ, which the table's own
  // comparison (bits 16 to 31) does not look at module by module.
  const auto &mine = ModulesList(), &theirs = r->ModulesList();
  bool differ = mine.size() != theirs.size();
  for (size_t i = 0; !differ && i < mine.size(); ++i) differ = mine[i]->IsEqual(*theirs[i]) != 0;
  if (differ) res |= 1u << 9;
  res |= MLTableP->IsEqualTable(*r->MLTableP, 1e-9) & 0xFFFF0000u;
  return res;
}

void TShdPolyField::SetTagList(int options) {
  TShdField::SetTagList(options);
  const int32_t ind = TagList->NSPIndent;
  TagList->AddNew<TTagReal>("CellMargin", &CellMargin, ind, 0, 3);
  TagList->AddNew<TTagReal>("RowPadding", &RowPadding, ind, 0, 3);
  if ((options & 1) || Sommets2D.Count() > 0) TagList->AddNew<TTagPoly2D>("Sommets2D", &Sommets2D, ind, 0, 3);
  fModuleLines.clear();
  if ((options & 1) == 0)
    // With their origins: a module the layout wrote back need not lie on a place of the field's grid.
    for (const auto& m : ModulesList()) fModuleLines.push_back(NewMLModuleLine(m->WriteTagFieldWithOrigin()));
  TagList->AddNew<TTagListObjects>("ModuleList", &fModuleLines, ind, 0, toMLModule, this);
}

tErrorRec TShdPolyField::Read(TDOSStr& stream) {
  Sommets2D.FreeAll();
  FreeModules();
  fModuleLines.clear();
  tErrorRec e = TShdField::Read(stream);
  if (e.GetSeverity() >= esSerious) {
    fModuleLines.clear();
    return e;
  }
  // A vertex that is not a finite number would make every face and area of the field not a number.
  bool finite = true;
  for (const auto& p : Sommets2D.Points()) finite = finite && std::isfinite(p.X) && std::isfinite(p.Y);
  if (!finite) {
    tErrorRec bad;
    bad.SetError(efGEN_ValueOutOfRangeRead, {}, "Sommets2D", Comment);
    e.CombineError(bad);
    Sommets2D.FreeAll();
  }
  if (!std::isfinite(RowPadding)) RowPadding = 0;
  if (!std::isfinite(CellMargin)) CellMargin = 0.15;
  SyncModuleTable();
  TMLTable& t = *MLTableP;
  t.XModOrig = t.YModOrig = 0;
  for (const auto& l : fModuleLines) {
    const std::string line = l->WriteTagField();
    auto m = std::make_unique<TModule>(&t);
    m->ReadTagField(line);
    // A short line gives only the place: the origin is that of the field's grid.
    if (!TModule::IsTagFieldWithOrigin(line)) {
      m->OrigX = m->GetOrigX();
      m->OrigY = m->GetOrigY();
    }
    if (!std::isfinite(m->OrigX) || !std::isfinite(m->OrigY)) {
      tErrorRec bad;
      bad.SetError(efGEN_ValueOutOfRangeRead, {}, "ModuleList", Comment);
      e.CombineError(bad);
      continue;
    }
    t.Modules.push_back(std::move(m));
  }
  fModuleLines.clear();
  // The grid's origin where the first module's place puts it, so that a rebuild keeps the modules where they are.
  if (!t.Modules.empty() && t.HasModuleSize()) {
    const TModule& m = *t.Modules.front();
    t.XModOrig = m.OrigX - m.GetOrigX();
    t.YModOrig = m.OrigY - m.GetOrigY();
  }
  for (const auto& m : t.Modules) m->Table = &t;
  ConstruitObjet3D();
  return e;
}

tErrorRec TShdPolyField::ReadLegacyBody(TDOSStr& stream) {
  tErrorRec rec = TShdField::ReadLegacyBody(stream);
  if (rec.GetSeverity() >= esSerious) return rec;
  auto damaged = [&]() {
    rec.SetError(efIOF_ReadError, {}, stream.NomFich, std::to_string(stream.NoLigne));
    return rec;
  };
  if (!ReadLegacyPoly2D(stream, Sommets2D)) return damaged();
  if (!GetVersion().IsNewerThan(6, 1, 7)) return rec;
  CellMargin = stream.ReadReal();
  RowPadding = stream.ReadReal();
  const double count = stream.ReadReal();
  // Each module's record holds far more than eight bytes: a count beyond the rest of the stream is damage.
  if (!std::isfinite(count) || count < 0 || count * 8 > double(stream.Size() - stream.Position())) return damaged();
  const auto n = int32_t(std::lround(count));
  FreeModules();
  for (int32_t k = 1; k <= n; ++k) {
    auto m = std::make_unique<TModule>(MLTableP.get());
    m->NoModule = k;
    if (!m->ReadLegacy(stream, true)) return damaged();
    MLTableP->Modules.push_back(std::move(m));
  }
  return rec;
}

void TShdPolyField::ConstruitObjet3D() {
  using namespace poly_field_detail;
  TShdField::ConstruitObjet3D();
  if (Sommets2D.Count() > 2) {
    std::vector<int32_t> idx;
    for (const auto& p : Sommets2D.Points()) idx.push_back(AddVertex(p.X, p.Y, 0.0, true));
    VerticesRotateAroundZ(kPolyPi);
    VerticesRotateAroundX(DInclin);
    TFace pv = NewFaceOfKind(TFaceKind::fkBasic, this, idx);
    pv.IsPV = true;
    pv.ParentSubObjNb = 1;
    pv.FrameFaceIndex = -1;
    AddFace(pv);
  }
  SetAbsoluteVertices();
  // The outline may run either way round (drawn clockwise, or imported): the active surface always faces up, else
  // the sun above would see the field from behind.
  for (auto& f : MutableFaces())
    if (f && f->IsPV) {
      f->CalculateNormalVect();
      if (f->NormalVectAbsolute.z < 0.0f) {
        f->Reverse();
        f->Init();
      }
      f->SetupStringPolygons();
    }
}

uint32_t TShdPolyField::Color(int opt, int /*noObjet*/, int /*noElement*/) const {
  if (opt == 0) return 0xFF0000;
  if (opt == 1) return ColorSurf;
  return 0;
}

bool TShdPolyField::SetPlanarOutline(const TPoly2D& outline) {
  if (outline.Count() < 3) return false;
  Sommets2D.Copy(outline);
  return true;
}

double TShdPolyField::XLeft() const { return Sommets2D.Count() > 0 ? Sommets2D.GetXMin() : 0.0; }
double TShdPolyField::XRight() const { return Sommets2D.Count() > 0 ? Sommets2D.GetXMax() : 0.0; }
double TShdPolyField::YBottom() const { return Sommets2D.Count() > 0 ? Sommets2D.GetYMin() : 0.0; }
double TShdPolyField::YTop() const { return Sommets2D.Count() > 0 ? Sommets2D.GetYMax() : 0.0; }

void TShdPolyField::SetPlanChamp(int aSsChamp) {
  TShdField::SetPlanChamp(aSsChamp);
  const auto& v = VerticesAbsolute();
  for (size_t i = 0; i + 2 < v.size(); ++i)
    if (PlanChamp.Def3Vertices(v[i], v[i + 1], v[i + 2], true) == 0) return;
  PlanChamp.RAZ();
}

double TShdPolyField::SurfActive() const {
  if (Sommets2D.Count() == 0) return 0.0;
  TPoly2D p;
  p.Copy(Sommets2D);
  return std::fabs(p.Surface(true));
}

double TShdPolyField::ModuleCellWidth() const {
  return ModuleOrient == moLandScape ? ModLength() : (ModuleOrient == moPortrait ? ModWidth() : 0.0);
}

double TShdPolyField::ModuleCellHeight() const {
  return ModuleOrient == moLandScape ? ModWidth() : (ModuleOrient == moPortrait ? ModLength() : 0.0);
}

void TShdPolyField::FillWithModules() {
  using namespace poly_field_detail;
  FreeModules();
  SyncModuleTable();
  MLTableP->XModOrig = MLTableP->YModOrig = 0;
  if (PVModSizeStr.empty()) return;
  const double b = ModuleCellWidth(), a = ModuleCellHeight();
  if (!(b > 0) || !(a > 0)) return;
  const double sx = ModSpacingX, sy = ModSpacingY, p = RowPadding;
  if (!(b + sx > 0) || !(a + sy > 0) || !std::isfinite(p)) return;
  double rMin = 100, rMax = -100, cMin = 100, cMax = -100;
  for (const auto& v : Sommets2D.Points()) {
    const double r = std::floor(v.Y / (a + sy));
    const double c = std::floor((v.X - r * p) / (b + sx));
    rMin = std::min(rMin, r), rMax = std::max(rMax, r);
    cMin = std::min(cMin, c), cMax = std::max(cMax, c);
  }
  if (Sommets2D.Count() == 0 || (rMax - rMin + 1) * (cMax - cMin + 1) > kPolyMaxCells) return;
  for (double i = rMin; i <= rMax; ++i)
    for (double j = cMin; j <= cMax; ++j) {
      const double x0 = i * p + j * (b + sx), y0 = i * (a + sy);
      const TPoint2D corners[4] = {{x0, y0}, {x0 + b, y0}, {x0 + b, y0 + a}, {x0, y0 + a}};
      bool inside = true;
      for (const auto& q : corners) inside = inside && q.X >= 0 && q.Y >= 0 && Sommets2D.ContainsPoint(q, 0.005);
      if (inside) {
        TModule& m = AddModule(int32_t(i + 1), int32_t(j + 1));
        m.OrigX = x0;
        m.OrigY = y0;
      }
    }
  StructureChanged();
}

// Each module where it lies (its stored origin) and the size of a module's cell, not the grid place of its row and
// column: a module the layout wrote back off the field's grid is next to the cells around it, not around its place.
bool TShdPolyField::IsVertexAdjacentToPolyModules(TVector3f vertex) const {
  const double x = vertex.x, y = vertex.y, w = ModuleCellWidth(), h = ModuleCellHeight();
  for (const auto& m : ModulesList()) {
    const double x0 = m->OrigX, y0 = m->OrigY;
    if ((x0 < x && x < x0 + w && y0 - h < y && y < y0 + 2 * h) || (x0 - w < x && x < x0 + 2 * w && y0 < y && y < y0 + h))
      return true;
  }
  return false;
}

// The quadrilaterals from each module's origin and the cell of the field's own module size, turned as the field's
// face: the field knows its module without the variant's array, so a field being drawn or edited outside a
// variant shows its modules as well.
std::vector<TModuleQuad> TShdPolyField::GetModules() const {
  using namespace poly_field_detail;
  std::vector<TModuleQuad> out;
  const double w = ModuleCellWidth(), h = ModuleCellHeight();
  if (!(w > 0) || !(h > 0)) return out;
  for (const auto& mp : ModulesList()) {
    if (!mp || mp->Suppressed) continue;
    const TModule& m = *mp;
    TModuleQuad q = {TVector3f{float(m.OrigX), float(m.OrigY), 0}, TVector3f{float(m.OrigX + w), float(m.OrigY), 0},
                     TVector3f{float(m.OrigX + w), float(m.OrigY + h), 0}, TVector3f{float(m.OrigX), float(m.OrigY + h), 0}};
    for (auto& p : q) {
      RotateVertexAroundZ(p, kPolyPi);
      RotateVertexAroundX(p, DInclin);
    }
    out.push_back(q);
  }
  return out;
}

void TShdPolyField::RebuildModules() {
  SyncModuleTable();
  MLTableP->ConstructAllRects();
  // The module list's own description tells only the shaded corners: the log says what was rebuilt, the count
  // and each module's place.
  std::string text = std::to_string(ModulesList().size()) + " modules";
  for (const auto& m : ModulesList()) text += "\r\n" + tarvik::DisplayStr(*m, 1 << 4);
  WriteLogMsg(text, "TShdPolyField", "RebuildModules", ltNorm);
  StructureChanged();
}

void TShdPolyField::AdjustToModules(int /*noTable*/) {
  IdentifyPVModule();
  SyncModuleTable();
  (void)MLTableP->SortAndCleanModules();
  // Without a module size there is no envelope, and an envelope of fewer than 3 points would take the field's
  // face away: the polygon then stays as it was.
  if (ModulesList().empty() || !MLTableP->HasModuleSize()) return;
  (void)MLTableP->BuildPolyEnvelope();
  if (MLTableP->TableSummits.Count() < 3) return;
  Sommets2D.Copy(MLTableP->TableSummits);
  // The envelope now lives in the polygon; the table keeps none, as after a read.
  MLTableP->TableSummits.FreeAll();
  ConstruitObjet3D();
  StructureChanged();
}

}  // namespace tarvik
