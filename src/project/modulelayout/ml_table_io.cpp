// A layout table as a stored object: its tags, the module lines of its list, the older untagged record, the
// values a read fills in for what the file lacks, copy, comparison and the table's own state.
#include <algorithm>
#include <cmath>

#include "base/objects/tag_list_objects.h"
#include "geometry/tags_geometry.h"
#include "project/modulelayout/ml_table.h"
#include "project/modulelayout/module_layout.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/files/read_limits.h"
#include "util/tags/tag_elem.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_real.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// One line of a table's module list, as the list element reads and writes it.
class TMLModuleLine final : public TTaggedObject {
 public:
  std::string_view ClassName() const override { return "TModule"; }
  void ReadTagField(std::string& aText) override { Line = aText; }
  std::string WriteTagField() override { return Line; }
  std::string Line;
};

std::unique_ptr<TTaggedObject> MLTableIONewModuleLine(TTaggedObject*, int) {
  return std::make_unique<TMLModuleLine>();
}

// A module of a list of its own, outside any table: the placed module is a shading view, not a stored object, so
// the element holds one (no table, numbers 0, 0, 0) and gives it its line.
class TMLFreeModule final : public TTaggedObject {
 public:
  std::string_view ClassName() const override { return "TModule"; }
  void ReadTagField(std::string& aText) override { Module.ReadTagField(aText); }
  std::string WriteTagField() override { return Module.WriteTagField(); }
  TModule Module{nullptr};
};

std::unique_ptr<TTaggedObject> MLTableIONewFreeModule(TTaggedObject*, int) {
  return std::make_unique<TMLFreeModule>();
}

// The bit of Calcul that marks a polygon table in older files.
constexpr int kMLTableIOPolyBit = 4;
// Bits of Calcul that tell only what one pass found: bit 1, a table the scene link refreshed rather than made;
// bits 15 to 19, what the last reading found in the file (every field they stand for is written, so the next
// reading sets them again). Written, they would make a project saved after its reopening differ from the save
// that made it.
constexpr uint32_t kMLTablePassBits = (1u << 1) | (0x1Fu << 15);

}  // namespace

std::unique_ptr<TTaggedObject> NewMLModuleLine(std::string aLine) {
  auto l = std::make_unique<TMLModuleLine>();
  l->Line = std::move(aLine);
  return l;
}

// A count the rest of the record cannot hold is a damaged file, never an allocation.
bool ReadLegacyPoly2D(TDOSStr& aStream, TPoly2D& bPoly) {
  bPoly.FreeAll();
  const int32_t n = aStream.ReadInteger();
  const int realSize = aStream.FormatDble ? 8 : 6;
  if (n < 0 || int64_t{n} * 2 * realSize > aStream.Size() - aStream.Position()) return false;
  for (int32_t i = 0; i < n; ++i) {
    const double x = aStream.ReadReal();
    const double y = aStream.ReadReal();
    bPoly.AddXY(x, y);
  }
  aStream.ReadCLN();
  return true;
}

TMLTable::TMLTable(TObjPV* aParent, int32_t aNoMLTable, int32_t aNoSubArrayPar)
    : TObjPV(pvMLTable, aParent), NoMLTable(aNoMLTable), NoSubArrayPar(aNoSubArrayPar) {
  Modules.ModuleLayout = dynamic_cast<TModuleLayout*>(aParent);
}

std::unique_ptr<TTaggedObject> TMLTable::NewInstance() const { return std::make_unique<TMLTable>(); }

TModuleLayout* TMLTable::Layout() const { return dynamic_cast<TModuleLayout*>(GetParentObj()); }

// ---- Module lines ----

std::string TModule::WriteTagField() const {
  std::string s = std::to_string(NoModule) + "," + std::to_string(NoModLig) + "," + std::to_string(NoModCol) + "," +
                  std::to_string(NoStringPar) + ",";
  if (Suppressed) s += "Suppressed,";
  return s;
}

void TModule::ReadTagField(const std::string& aField) {
  std::vector<std::string> f;
  size_t b = 0;
  for (size_t i = 0; i <= aField.size(); ++i)
    if (i == aField.size() || aField[i] == ',') {
      f.push_back(TrimSpaces(std::string_view(aField).substr(b, i - b)));
      b = i + 1;
    }
  // A trailing comma ends the last field.
  if (!f.empty() && f.back().empty()) f.pop_back();
  auto at = [&f](size_t i) -> const std::string& {
    static const std::string empty;
    return i < f.size() ? f[i] : empty;
  };
  NoModule = ValLongInt(at(0));
  NoModLig = ValLongInt(at(1));
  NoModCol = ValLongInt(at(2));
  if (f.size() < 7) {
    NoStringPar = ValLongInt(at(3));
    Suppressed = UpperCaseStr(at(4)) == "SUPPRESSED";
    return;
  }
  NoStringPar = ValLongInt(at(5));
  NoInvCircuitPar = ValLongInt(at(7));
  OrigX = ValR(at(9));
  OrigY = ValR(at(10));
  std::string hex = at(11);
  if (!hex.empty() && hex[0] != '$') hex.insert(hex.begin(), '$');
  ColorMod = hex.empty() ? 0xFFFFFFu : static_cast<uint32_t>(ValHex64(hex));
  Suppressed = UpperCaseStr(at(12)) == "TRUE";
}

std::string TModule::WriteTagFieldWithOrigin() const {
  auto real = [](double aValue) { return FixedPointText(std::isfinite(aValue) ? aValue : 0.0, 4); };
  return std::to_string(NoModule) + "," + std::to_string(NoModLig) + "," + std::to_string(NoModCol) + ",0,0," +
         std::to_string(NoStringPar) + ",0,0,0," + real(OrigX) + "," + real(OrigY) + "," +
         HexStrLW(ColorMod & 0xFFFFFFu, 6).substr(1) + "," + (Suppressed ? "TRUE," : "FALSE,");
}

bool TModule::IsTagFieldWithOrigin(std::string_view aField) {
  // The fields a trailing comma ends do not count one more.
  size_t fields = aField.empty() ? 0 : 1;
  for (char c : aField) fields += c == ',' ? 1 : 0;
  if (!aField.empty() && aField.back() == ',') --fields;
  return fields >= 7;
}

bool TModule::ReadLegacy(TDOSStr& aStream, bool aWithPlace) {
  auto i32 = [&aStream]() { return aStream.ReadInteger(); };
  if (!ReadLegacyRect(aStream)) return false;
  i32();
  i32();
  NoStringPar = i32();
  i32();
  NoInvCircuitPar = i32();
  for (int j = 0; j < 3; ++j) i32();
  aStream.ReadCLN();
  if (aWithPlace) {
    NoModLig = i32();
    NoModCol = i32();
    aStream.ReadCLN();
  }
  return aStream.IOError == 0;
}

tErrorRec TModule::Read(TDOSStr& aStream) {
  if (!InLegacyTable()) return TSubRect::Read(aStream);
  tErrorRec rec;
  if (!ReadLegacy(aStream, Table->GetVersion().IsNewerThan(6, 1, 7)))
    rec.SetError(efIOF_ReadError, {}, aStream.NomFich, std::to_string(aStream.NoLigne));
  return rec;
}

tErrorRec TModules::Read(TDOSStr& S) {
  tErrorRec rec;
  if (MLTable == nullptr || !MLTable->GetVersion().IsNewerThan(6, 1, 7)) return rec;
  const double count = std::round(S.ReadReal());
  // Each module holds at least its name line and a record: a count beyond the rest of the stream is damage, never
  // an allocation.
  if (S.IOError != 0 || !(count >= 0) || count * 8 > static_cast<double>(S.Size() - S.Position())) {
    rec.SetError(efIOF_ReadError, {}, S.NomFich, std::to_string(S.NoLigne));
    return rec;
  }
  for (int32_t k = 0; k < static_cast<int32_t>(count); ++k) {
    auto m = std::make_unique<TModule>(MLTable);
    m->NoModule = static_cast<int32_t>(size()) + 1;
    rec = m->Read(S);
    if (rec.GetSeverity() >= esSerious) return rec;
    push_back(std::move(m));
  }
  return rec;
}

uint32_t TModule::IsEqual(const TModule& aRef) const {
  // Without the rectangle's name and size (bits 0, 4, 5): a module's line in its table's list keeps neither (the
  // table gives them again), so a module read back compares equal to the one written.
  uint32_t r = TSubRect::IsEqual(aRef) & ~((1u << 0) | (1u << 4) | (1u << 5));
  auto bit = [&r](int b, bool differs) {
    if (differs) r |= 1u << b;
  };
  bit(8, NoModLig != aRef.NoModLig);
  bit(9, NoModCol != aRef.NoModCol);
  bit(10, NoStringPar != aRef.NoStringPar);
  bit(11, NoInvCircuitPar != aRef.NoInvCircuitPar);
  return r;
}

TModule::TModule(TMLTable* aTable) : TSubRect(aTable, kKindModule) {
  if (aTable == nullptr) return;
  RectWidth = aTable->ModWidthInTable();
  RectHeight = aTable->ModHeightInTable();
}

std::unique_ptr<TTaggedObject> TModule::NewInstance() const { return std::make_unique<TModule>(); }

void TModule::CopyInst(const TModule* aModuleExt, TMLTable* aParentSubF) {
  if (aModuleExt == nullptr) return;
  TSubRect::CopyInst(aModuleExt, aParentSubF);
  CopyFrom(*aModuleExt);
}

void TModule::CopyFrom(const TModule& aSource) {
  Name = aSource.Name;
  NoModule = aSource.NoModule;
  NoModLig = aSource.NoModLig;
  NoModCol = aSource.NoModCol;
  NoStringPar = aSource.NoStringPar;
  NoModInString = aSource.NoModInString;
  NoInvCircuitPar = aSource.NoInvCircuitPar;
  Suppressed = aSource.Suppressed;
  OrigX = aSource.OrigX;
  OrigY = aSource.OrigY;
  RectWidth = aSource.RectWidth;
  RectHeight = aSource.RectHeight;
  Sommets.Copy(aSource.Sommets);
  SommetsLayout.Copy(aSource.SommetsLayout);
  ColorMod = aSource.ColorMod;
  CornerShadeState = aSource.CornerShadeState;
  ShadedAreas = aSource.ShadedAreas;
  YShdMax = aSource.YShdMax;
  CornerShdElim = aSource.CornerShdElim;
}

// ---- Tags ----

void TMLTable::SetTagList(int aOptions) {
  TObjPV::SetTagList(aOptions);
  const bool rd = (aOptions & 1) != 0;
  TTagList& l = *TagList;
  if (auto* flags = dynamic_cast<TTagLongWord*>(l.GetTagByVarAdr(&Calcul)); flags != nullptr && !rd) {
    flags->Mask = ~kMLTablePassBits;
    flags->TagOptions |= 1 << 13;
  }
  const int32_t ind = l.NSPIndent;
  l.AddNew<TTagInteger>("NoSubField", &NoMLTable, ind);
  l.AddNew<TTagInteger>("NIdentical", &NSheds3D, ind);
  l.AddNew<TTagInteger>("NoSubArrayPar", &NoSubArrayPar, ind, kTagOptWriteZero);
  l.AddNew<TTagInteger>("NLigMod", &NLigMod, ind);
  l.AddNew<TTagInteger>("NColMod", &NColMod, ind);
  l.AddNew<TTagInteger>("WPixPrint", &WPixPrint, ind);
  l.AddNew<TTagInteger>("HPixPrint", &HPixPrint, ind);
  l.AddNew<TTagInteger>("NoField3D", &NoField3D, ind, kTagOptWriteZero);
  l.AddNew<TTagInteger>("NoTrackerFace", &NoTrackerFace, ind);
  l.AddNew<TTagInteger>("NoShed3D", &NoShed3D, ind, kTagOptWriteZero);
  l.AddNew<TTagInteger>("NoField3DCreated", &NoField3DCreated, ind);
  l.AddNew<TTagEnum>("ModLayoutState", &ModLayoutState, ind, kTagOptEnumWithPrefix);
  l.AddNew<TTagEnum>("ModOrient", &ModOrient, ind, kTagOptEnumWithPrefix);
  l.AddNew<TTagBool>("ShowModules", &ShowModules, ind);
  l.AddNew<TTagBool>("ShowSubMod", &ShowSubMod, ind);
  l.AddNew<TTagBool>("ShowNoString", &ShowNoString, ind);
  if (rd || !IsPolyMLTable()) {
    l.AddNew<TTagByte>("XFillPos", &XFillPos, ind);
    l.AddNew<TTagByte>("YFillPos", &YFillPos, ind);
  }
  if (rd || IsPolyMLTable()) {
    l.AddNew<TTagReal>("XModOrig", &XModOrig, ind, kTagOptWriteZero, 3, 4);
    l.AddNew<TTagReal>("YModOrig", &YModOrig, ind, kTagOptWriteZero, 3, 4);
  }
  l.AddNew<TTagReal>("ModSpacingX", &ModSpacingX, ind, kTagOptWriteZero, 3, 4);
  l.AddNew<TTagReal>("ModSpacingY", &ModSpacingY, ind, kTagOptWriteZero, 3, 4);
  l.AddNew<TTagReal>("RowPadding", &RowPadding, ind, kTagOptWriteZero, 3, 4);
  fModuleLines.clear();
  if (!rd)
    for (const auto& m : Modules) {
      auto line = std::make_unique<TMLModuleLine>();
      line->Line = m->WriteTagField();
      fModuleLines.push_back(std::move(line));
    }
  l.AddNew<TTagListObjects>("Modules", &fModuleLines, ind, 0, toMLModule, this);
  if (rd || IsPolyMLTable()) l.AddNew<TTagPoly2D>("SommetsRect", &TableSummits, ind, 0, 3);
}

void TMLTable::ResetBeforeRead() {
  TableSummits.FreeAll();
  XFillPos = YFillPos = 0;
  ModSpacingX = ModSpacingY = RowPadding = -1;
  ModOrient = moUndef;
  Modules.clear();
  Shades.clear();
}

tErrorRec TMLTable::ReadBody(TDOSStr& aStream) {
  ResetBeforeRead();
  tErrorRec rec = TObjPV::ReadBody(aStream);
  for (const auto& e : fModuleLines) {
    auto m = std::make_unique<TModule>(this);
    m->ReadTagField(static_cast<const TMLModuleLine&>(*e).Line);
    Modules.push_back(std::move(m));
  }
  fModuleLines.clear();
  Modules.MLTable = this;
  Modules.ModuleLayout = Layout();
  FinishRead(rec);
  return rec;
}

tErrorRec TMLTable::ReadLegacyBody(TDOSStr& aStream) {
  ResetBeforeRead();
  // This record is the untagged form whoever calls it: the modules below take their older records by it.
  UsesTags = false;
  tErrorRec rec;
  const TVersion v = GetVersion();
  auto i32 = [&aStream]() { return aStream.ReadInteger(); };
  auto u8 = [&aStream]() { return aStream.ReadByte(); };
  auto b = [&aStream]() { return aStream.ReadBool(); };
  NoMLTable = i32();
  NSheds3D = i32();
  NoSubArrayPar = i32();
  NLigMod = i32();
  NColMod = i32();
  WPixPrint = i32();
  HPixPrint = i32();
  if (!v.IsNewerThan(5, 4, 0)) {
    for (int k = 0; k < 4; ++k) i32();
  } else if (!v.IsNewerThan(5, 5, 0)) {
    NoField3D = i32();
    NoShed3D = i32();
    const uint8_t st = u8();
    ModLayoutState = st <= mlLast ? static_cast<tModLayoutState>(st) : mlNone;
    ShowModules = b();
    ShowSubMod = b();
    const uint8_t o = u8();
    ModOrient = o >= 1 && o <= 2 ? static_cast<tModuleOrient>(o) : moLandScape;
    NDiodes = std::clamp<int32_t>(u8(), 1, 10);
    b();
    IsThinFilm = b();
    XFillPos = static_cast<uint8_t>(std::clamp<int32_t>(u8(), 1, 3));
    YFillPos = static_cast<uint8_t>(std::clamp<int32_t>(YFillPos, 1, 3));
  } else {
    NoField3D = i32();
    NoShed3D = i32();
    NoField3DCreated = i32();
    ShowModules = b();
    ShowSubMod = b();
    const uint8_t o = u8();
    ModOrient = o <= 2 ? static_cast<tModuleOrient>(o) : moUndef;
    NDiodes = u8();
    b();
    IsThinFilm = b();
    XFillPos = u8();
    YFillPos = u8();
    ShowNoString = b();
    u8();
    NoOrient3D = u8();
    for (int k = 0; k < 5; ++k) u8();
  }
  aStream.ReadCLN();
  MainWidth = aStream.ReadReal();
  MainHeight = aStream.ReadReal();
  ModSpacingX = aStream.ReadReal();
  ModSpacingY = aStream.ReadReal();
  RowPadding = aStream.ReadReal();
  for (int k = 0; k < 3; ++k) aStream.ReadReal();
  aStream.ReadCLN();
  const bool poly = ((Calcul >> kMLTableIOPolyBit) & 1u) != 0;
  auto damaged = [&]() {
    rec.SetError(efIOF_ReadError, {}, aStream.NomFich, std::to_string(aStream.NoLigne));
    return rec;
  };
  if (poly && !ReadLegacyPoly2D(aStream, TableSummits)) return damaged();
  const std::string counts = aStream.ReadLn();
  const int32_t nMod = ValLongInt(TrimSpaces(NthField(counts, 2)));
  const int32_t nShd = ValLongInt(TrimSpaces(NthField(counts, 3)));
  if (v.IsNewerThanOrEqualTo(5, 5, 1)) ModLayoutState = StrToModLayoutState(TrimSpaces(NthField(counts, 4)));
  // Each module holds at least its name line and a record: a count beyond the rest of the stream is damage.
  if (nMod < 0 || nShd < 0 || int64_t{nMod} * 8 > aStream.Size() - aStream.Position()) return damaged();
  for (int32_t k = 1; k <= nMod; ++k) {
    auto m = std::make_unique<TModule>(this);
    m->NoModule = k;
    if (!m->Read(aStream).IsEmpty()) return damaged();
    Modules.push_back(std::move(m));
  }
  if (!v.IsNewerThanOrEqualTo(6, 1, 7) && NColMod > 0) {
    int32_t n = 0;
    for (const auto& m : Modules) {
      m->NoModLig = n / NColMod + 1;
      m->NoModCol = n % NColMod + 1;
      ++n;
    }
  }
  for (int32_t k = 1; k <= nShd; ++k) {
    TPoly2D p;
    if (!ReadLegacyPoly2D(aStream, p)) return damaged();
    Shades.push_back(std::move(p));
  }
  if (v.IsNewerThan(6, 2, 4)) {
    X3DOrig = aStream.ReadReal();
    Y3DOrig = aStream.ReadReal();
    if (poly && !ReadLegacyPoly2D(aStream, TableSummits)) return damaged();
  }
  FinishRead(rec);
  return rec;
}

namespace {
// A table and its shades lie on their site: 10 km from its origin at most.
constexpr double kMLTableMaxExtent = 10000.0;

bool WithinSite(const TPoly2D& aPoly) {
  for (const TPoint2D& p : aPoly.Points())
    if (!(std::fabs(p.X) <= kMLTableMaxExtent && std::fabs(p.Y) <= kMLTableMaxExtent)) return false;
  return true;
}
}  // namespace

void TMLTable::FinishRead(tErrorRec& aRec) {
  // An outline or a shade beyond the site (a damaged file) is refused before the table is built from it: the
  // search of its modules' places would walk an outline hundreds of kilometres wide.
  bool within = WithinSite(TableSummits);
  for (const TPoly2D& s : Shades) within = within && WithinSite(s);
  if (!within) {
    if (!aRec.HasFatalError())
      aRec.SetError(efGEN_ValueOutOfRangeRead, {}, "SommetsRect", "a vertex", RangeText(-kMLTableMaxExtent, kMLTableMaxExtent));
    TableSummits.FreeAll();
    Shades.clear();
  }
  Calcul |= 1u << 15;
  if (XFillPos != 0 && YFillPos != 0) Calcul |= 1u << 16;
  else XFillPos = YFillPos = 1;
  if (ModSpacingX > -1e-9 && ModSpacingY > -1e-9) {
    Calcul |= 1u << 17;
  } else {
    ModSpacingX = ModSpacingY = 0.02;
  }
  if (RowPadding >= -1e-9) Calcul |= 1u << 18;
  else RowPadding = 0;
  if (ModOrient != moUndef) Calcul |= 1u << 19;
  else ModOrient = moLandScape;
  if (((Calcul >> kMLTableIOPolyBit) & 1u) != 0) {
    FieldObjType = pvShdArrayPoly;
    XFillPos = YFillPos = 0;
  }
  ModLayoutState = mlDefRect;
  if (NDiodes < 1 || NDiodes > 64) NDiodes = 3;
  ConstructTable();
  if (aRec.HasErrorOrWarning()) (void)ShowWarning("End ReadTagList: " + aRec.EMessage, "TMLTable.Read");
}

void TMLTable::ConstructTable() {
  if (IsPolyMLTable()) return;
  TableSummits.FreeAll();
  TableSummits.AddXY(0, 0);
  TableSummits.AddXY(MainWidth, 0);
  TableSummits.AddXY(MainWidth, MainHeight);
  TableSummits.AddXY(0, MainHeight);
}

void TMLTable::CopyInst(const TObjPV& aSource, bool aCopyModules) {
  const auto* src = dynamic_cast<const TMLTable*>(&aSource);
  if (src == nullptr) return;
  TObjPV* parent = GetParentObj();
  TObjPV::CopyInst(aSource);
  SetParentObj(parent);
  NoMLTable = src->NoMLTable;
  NoField3DCreated = src->NoField3DCreated;
  NoTrackerFace = src->NoTrackerFace;
  NoField3D = src->NoField3D;
  NSheds3D = src->NSheds3D;
  NoShed3D = src->NoShed3D;
  NoOrient3D = src->NoOrient3D;
  FieldObjType = src->FieldObjType;
  MainWidth = src->MainWidth;
  MainHeight = src->MainHeight;
  X3DOrig = src->X3DOrig;
  Y3DOrig = src->Y3DOrig;
  X3DRotOrig = src->X3DRotOrig;
  Y3DRotOrig = src->Y3DRotOrig;
  NoSubArrayPar = src->NoSubArrayPar;
  // The module's size is kept as a field here (it is derived from the sub-array's module elsewhere): it goes with
  // the module settings it belongs to, so a copy measures its modules as the source does.
  ModLength = src->ModLength;
  ModWidth = src->ModWidth;
  ModOrient = src->ModOrient;
  NDiodes = src->NDiodes;
  SubModLayout = src->SubModLayout;
  IsThinFilm = src->IsThinFilm;
  ModLayoutState = src->ModLayoutState;
  IsSelected = src->IsSelected;
  XPlotOrig = src->XPlotOrig;
  YPlotOrig = src->YPlotOrig;
  NoLigTable = src->NoLigTable;
  NoColTable = src->NoColTable;
  ShowModules = src->ShowModules;
  ShowSubMod = src->ShowSubMod;
  ShowNoString = src->ShowNoString;
  WPixPrint = src->WPixPrint;
  HPixPrint = src->HPixPrint;
  NLigMod = src->NLigMod;
  NColMod = src->NColMod;
  XFillPos = src->XFillPos;
  YFillPos = src->YFillPos;
  XModOrig = src->XModOrig;
  YModOrig = src->YModOrig;
  ModSpacingX = src->ModSpacingX;
  ModSpacingY = src->ModSpacingY;
  RowPadding = src->RowPadding;
  // The shading rule is the layout's, held by each of its tables: a copy keeps it, or the editor's Cancel (which
  // gives the layout back from its copy) would leave the tables on the rule the user cancelled.
  UsesLinShadings = src->UsesLinShadings;
  NoModuleSel = 0;
  TableSummits.Copy(src->TableSummits);
  Shades.clear();
  for (const TPoly2D& sh : src->Shades) Shades.push_back(sh);
  if (!aCopyModules) return;
  // The inputs must not keep places on the modules that go.
  ForgetModulesInCircuits();
  Modules.CopyInst(src->Modules, this);
  // The list is this table's own, in this table's layout.
  Modules.MLTable = this;
  Modules.ModuleLayout = Layout();
}

void TMLTable::FreeAll() {
  ClearShades();
  FreeSubModCorners();
  ForgetModulesInCircuits();
  Modules.clear();
  TableSummits.FreeAll();
}

void TMLTable::CopyTableDlg(const TMLTable* aMLTable) {
  if (aMLTable == nullptr) return;
  NoOrient3D = aMLTable->NoOrient3D;
  FieldObjType = aMLTable->FieldObjType;
  MainWidth = aMLTable->MainWidth;
  MainHeight = aMLTable->MainHeight;
  ModOrient = aMLTable->ModOrient;
  NDiodes = aMLTable->NDiodes;
  ModSpacingX = aMLTable->ModSpacingX;
  ModSpacingY = aMLTable->ModSpacingY;
  XFillPos = aMLTable->XFillPos;
  YFillPos = aMLTable->YFillPos;
}


uint32_t TMLTable::IsEqualTable(const TMLTable& aRef, double aEpsi) const {
  uint32_t r = 0;
  auto bit = [&r](int b, bool differs) {
    if (differs) r |= 1u << b;
  };
  auto far = [aEpsi](double a, double b) { return std::fabs(a - b) > aEpsi; };
  bit(8, NoField3D != aRef.NoField3D);
  bit(9, NoField3DCreated != aRef.NoField3DCreated);
  bit(10, NoShed3D != aRef.NoShed3D);
  bit(11, NoOrient3D != aRef.NoOrient3D);
  bit(12, far(MainWidth, aRef.MainWidth));
  bit(13, far(MainHeight, aRef.MainHeight));
  bit(14, far(ModSpacingX, aRef.ModSpacingX) || far(ModSpacingY, aRef.ModSpacingY));
  bit(15, far(XModOrig, aRef.XModOrig) || far(YModOrig, aRef.YModOrig) || far(RowPadding, aRef.RowPadding));
  bit(16, XFillPos != aRef.XFillPos || YFillPos != aRef.YFillPos);
  bit(17, ModOrient != aRef.ModOrient || SubModLayout != aRef.SubModLayout || NDiodes != aRef.NDiodes);
  // The module list is owned by value here, so "one has none" is one list empty and the other not.
  bit(20, Modules.empty() != aRef.Modules.empty());
  if (Modules.size() != aRef.Modules.size()) {
    bit(21, true);
  } else {
    for (size_t i = 0; i < Modules.size(); ++i) bit(22, Modules[i]->IsEqual(*aRef.Modules[i]) != 0);
  }
  if (IsPolyMLTable()) {
    const int32_t n = TableSummits.Count(), nr = aRef.TableSummits.Count();
    bit(24, (n == 0) != (nr == 0));
    bit(25, n != nr);
    if (n == nr && n > 0) bit(26, !TableSummits.Equal(aRef.TableSummits, aEpsi));
  }
  return r;
}

uint32_t TMLTable::IsEqual(const TObjPV& aRef, uint32_t aCalculMask, bool aCompareComment) const {
  const auto* ref = dynamic_cast<const TMLTable*>(&aRef);
  if (ref == nullptr) return 1u;
  return TObjPV::IsEqual(aRef, aCalculMask, aCompareComment) | IsEqualTable(*ref);
}

// ---- State ----

int32_t TMLTable::NModulesDef() const {
  int32_t n = 0;
  for (const auto& m : Modules) n += m->Suppressed ? 0 : 1;
  return n;
}

int32_t TMLTable::NModulesAttr() const {
  int32_t n = 0;
  for (const auto& m : Modules) n += m->NoStringPar > 0 && !m->Suppressed ? 1 : 0;
  return n;
}

tModLayoutState TMLTable::UpDateModLayoutState() {
  tModLayoutState s = MainWidth > 0.01 && MainHeight > 0.01 && FieldObjType != pvNone ? mlDefRect : mlNone;
  if (!Modules.empty() || GetNLigMod() == 0 || GetNColMod() == 0) s = mlSetModules;
  if (!Modules.empty()) {
    // Every module of the array placed is enough here, whether or not the table's size also matches its
    // modules: the editor opens its electrical page from this state right after "Set modules", and a scene
    // table somewhat larger than its block (as the demo's tables and many stored ones are) would otherwise keep
    // the page shut though nothing is missing. The construction check reports the size mismatch on its own.
    if (const TModuleLayout* l = Layout()) {
      bool all = true;
      for (int32_t k = 1; all && k <= std::min<int32_t>(l->NOrientations, TModuleLayout::kMLNOrient); ++k)
        all = l->NModOfOrient(k) == l->NModDefined(k);
      if (all) s = mlAdjustToMod;
    }
    const int32_t d = NModulesDef(), a = NModulesAttr();
    if (a > 0 && a < d) s = mlBegStrings;
    else if (a == d) s = mlDefStrings;  // all suppressed: nothing left to attribute, the table holds no one back
    if (s == mlSetModules && ModLayoutState == mlSetModManual) return ModLayoutState;
    if (ModLayoutState >= mlDefShades && s >= mlDefStrings) s = ModLayoutState;
  }
  ModLayoutState = s;
  return s;
}

void RegisterModuleLayoutClasses() {
  RegisterObjPVClass(pvModuleLayout, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TModuleLayout>(); });
  RegisterObjPVClass(pvMLTable, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TMLTable>(); });
  RegisterListElementClass(toMLModule, MLTableIONewModuleLine);
  RegisterListElementClass(toPLModule, MLTableIONewFreeModule);
}

}  // namespace tarvik
