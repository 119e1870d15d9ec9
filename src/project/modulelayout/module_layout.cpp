// The module layout object: its stored forms, copy and comparison, the overall state derived from its tables, the
// plane values of the applied sun position, and the look-ups and counts the other parts of the layout use.
#include "project/modulelayout/module_layout.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "base/objects/tag_pv_object.h"
#include "project/array/main_array.h"
#include "project/modulelayout/strings_attrib.h"
#include "project/variant/vcalcul.h"
#include "util/core/log.h"
#include "util/core/system_folders.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_elem.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_object_list.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {
// 21 December 2011, 12:00: the date of the shades of a new layout.
constexpr TDate kModuleLayoutDate{11, 12, 21, 12, 0, 0};

// A table against the modules its polygonal scene field holds: bit 27 when their present modules differ in count,
// row or column, bit 28 when one's string differs. Suppressed modules hold no place in the field.
uint32_t ModuleLayoutOwnTableBits(const TMLTable& aTable, const TMLTable& aOwn) {
  // Only unsuppressed modules are gathered, in list order, and the two lists are then compared
  // place by place, so both tables must keep their modules in the same order.
  std::vector<const TModule*> a, b;
  for (const auto& m : aTable.Modules)
    if (!m->Suppressed) a.push_back(m.get());
  for (const auto& m : aOwn.Modules)
    if (!m->Suppressed) b.push_back(m.get());
  uint32_t r = a.size() != b.size() ? 1u << 27 : 0u;
  // The shorter list bounds the loop. With 24 present modules against 23, bit 27 is already set by
  // the counts, and the first 23 pairs are still compared, so bit 28 can be added.
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (a[i]->NoModLig != b[i]->NoModLig || a[i]->NoModCol != b[i]->NoModCol) r |= 1u << 27;
    if (a[i]->NoStringPar != b[i]->NoStringPar) r |= 1u << 28;
  }
  return r;
}
}  // namespace

TModuleLayout::TModuleLayout(TObjPV* aParent) : TObjPV(pvModuleLayout, aParent) {
  VarName = "ModuleLayout";
  Calcul = (1u << kBitVmppMinInShdLoss) | (1u << kBitSecondaryMaximum) | (1u << kBitLinShadings);
  DateOmbreM = DateombreMI = kModuleLayoutDate;
  // Until SetPlaneValues is called, orientation 1 gives 1000 global and 150 diffuse.
  GlobPl[1] = 1000;
  DiffPl[1] = 150;
  // Only the low 32 bits of the tick count are kept, so an elapsed time has to be taken as an
  // unsigned 32-bit difference to survive a wrap.
  DebTimeML = uint32_t(TickCount64());
}

TModuleLayout::~TModuleLayout() { FreeAll(); }

std::unique_ptr<TTaggedObject> TModuleLayout::NewInstance() const { return std::make_unique<TModuleLayout>(); }

void TModuleLayout::FreeAll() {
  // The circuits hold the tables' modules: they go with them (a layout read again in place otherwise kept
  // circuits of the modules just deleted, and its check of the attributions took every string away).
  InvCircuits.clear();
  while (!MLTables.empty()) MLTables.pop_back();
  // With no table left, both states return to their start values. The print pages, the option
  // flags and the plane values are not touched here.
  ModLayoutGlobState = mlNone;
  SubFieldsOrigin = soNone;
}

// aBit is a bit position, not a mask: 3 changes the value 8 in Calcul.
void TModuleLayout::SetFlagBit(int aBit, bool aValue) {
  if (aValue) Calcul |= 1u << aBit;
  else Calcul &= ~(1u << aBit);
}

// The option is held twice, as a flag of the layout and as a copy in each table. Changing the flag
// alone through SetFlagBit would leave the tables with the old value; Read and AddMLTable hand the
// same copy to the tables they bring in.
void TModuleLayout::SetUsesLinShadings(bool aValue) {
  SetFlagBit(kBitLinShadings, aValue);
  for (const auto& o : MLTables)
    if (auto* t = dynamic_cast<TMLTable*>(o.get())) t->UsesLinShadings = aValue;
}

// ---- Stored form ----

void TModuleLayout::SetTagList(int aOptions) {
  // The variant carries the version of its layout.
  TagOptions |= 1 << 15;
  // The base call has to come first, as TagList is dereferenced right after it.
  TObjPV::SetTagList(aOptions);
  TTagList& l = *TagList;
  const int32_t ind = l.NSPIndent;
  // The tags receive the addresses of the members, so reading and writing work directly on this
  // layout.
  l.AddNew<TTagEnum>("ModLayoutGlobState", &ModLayoutGlobState, ind, kTagOptEnumWithPrefix);
  l.AddNew<TTagEnum>("SubFieldsOrigin", &SubFieldsOrigin, ind, kTagOptEnumWithPrefix);
  l.AddNew<TTagObjPVList>("SubFields", &MLTables, ind, 1 << 12, this);
  l.AddNew<TTagTggdObjList<TMLPrintPage>>("PrintPages", &MLPrintPages, ind);
  l.AddNew<TTagBool>("PrintOnReport", &EnablePrintOnReport, ind);
  l.AddNew<TTagInteger>("ShowNames", &ShowNames, ind, kTagOptWriteZero);
}

// The checks after the base reading run whatever it returned, so a layout read with an error still
// has numbered tables that point to it. The error itself is returned unchanged.
tErrorRec TModuleLayout::Read(TDOSStr& aStream) {
  FreeAll();
  tErrorRec rec = TObjPV::Read(aStream);
  // Only tables belong to the list: any other object a damaged file nests there is dropped.
  std::erase_if(MLTables, [](const std::unique_ptr<TObjPV>& o) { return dynamic_cast<TMLTable*>(o.get()) == nullptr; });
  // Numbers come from the place in the list, not from the file. This must follow the removal
  // above: a dropped second object would otherwise leave the tables numbered 1 and 3, while
  // MLTable finds them at 1 and 2. The static_cast relies on that removal too.
  int32_t no = 0;
  for (const auto& o : MLTables) {
    auto* t = static_cast<TMLTable*>(o.get());
    t->SetParentObj(this);
    t->NoMLTable = ++no;
    t->UsesLinShadings = UsesLinShadings();
  }
  // mlLast is the start value of the minimum in GetModLayoutGlobState, which gives mlNone for an
  // empty list; the stored state is brought to the same answer.
  if (ModLayoutGlobState == mlLast && MLTables.empty()) ModLayoutGlobState = mlNone;
  // A layout serves grid-connected systems only.
  else if (!IsGridSystem()) ModLayoutGlobState = mlNone;
  // The states come from a file as plain numbers, so they are compared as integers, and one beyond
  // the last known value falls back to the start state.
  if (static_cast<int>(ModLayoutGlobState) > static_cast<int>(mlLast)) ModLayoutGlobState = mlNone;
  if (static_cast<int>(SubFieldsOrigin) > static_cast<int>(so3DShadingsMod)) SubFieldsOrigin = soNone;
  return rec;
}

// The first line holds the table count, the state and the origin, and the tables follow. They are
// appended and numbered from 1, so the list has to be empty on entry.
tErrorRec TModuleLayout::ReadLegacyBody(TDOSStr& aStream) {
  tErrorRec rec;
  const std::string head = aStream.ReadLn();
  const int32_t n = ValLongInt(TrimSpaces(NthField(head, 1)));
  ModLayoutGlobState = StrToModLayoutState(TrimSpaces(NthField(head, 2)));
  SubFieldsOrigin = StrToSubFieldsOrigin(TrimSpaces(NthField(head, 3)));
  // Version 6.3.2 and older get fixed values for these two options, in place of those set by the
  // constructor.
  if (!GetVersion().IsNewerThan(6, 3, 2)) {
    SetFlagBit(kBitVmppMinInShdLoss, true);
    SetFlagBit(kBitSecondaryMaximum, false);
  }
  // A count is never trusted: each table needs at least its two header lines.
  for (int32_t i = 1; i <= n && aStream.Position() < aStream.Size(); ++i) {
    auto t = std::make_unique<TMLTable>(this, i);
    const tErrorRec r = t->Read(aStream);
    // After a fatal error the stream no longer stands at the start of a table, so reading stops.
    // The failed table is dropped with its partial content, and those before it stay.
    if (!r.HasNoFatalError()) {
      rec = r;
      break;
    }
    MLTables.push_back(std::move(t));
  }
  // Versions after 6.2.4 have one more line behind the tables. It is read and discarded so that
  // the stream stands after the layout for the next reader.
  if (rec.HasNoFatalError() && GetVersion().IsNewerThan(6, 2, 4)) aStream.ReadLn();
  return rec;
}

void TModuleLayout::CopyInst(const TObjPV& aSource) {
  const auto* src = dynamic_cast<const TModuleLayout*>(&aSource);
  if (src == nullptr) return;
  // The parent is kept aside and put back after the base copy, so this layout stays with its own
  // variant whatever the base does to the link.
  TObjPV* parent = GetParentObj();
  TObjPV::CopyInst(aSource);
  SetParentObj(parent);
  ModLayoutGlobState = src->ModLayoutGlobState;
  SubFieldsOrigin = src->SubFieldsOrigin;
  DateOmbreM = src->DateOmbreM;
  DateombreMI = src->DateombreMI;
  HSol = src->HSol;
  AzSol = src->AzSol;
  GlobPl = src->GlobPl;
  DiffPl = src->DiffPl;
  AlbPl = src->AlbPl;
  TempMod = src->TempMod;
  CosIncML = src->CosIncML;
  FOmbreDiff = src->FOmbreDiff;
  FOmbreAlb = src->FOmbreAlb;
  NoInvMixed = src->NoInvMixed;
  NoStrMixed = src->NoStrMixed;
  TotalAreaGlob = src->TotalAreaGlob;
  ShadedAreaGlob = src->ShadedAreaGlob;
  CopyPrint(*src);
  // The tables are rebuilt before the circuits are copied, because the circuits' places are to
  // refer to the new modules. The source must be another object, since this list is emptied before
  // the source's list is walked.
  MLTables.clear();
  for (const auto& o : src->MLTables) {
    const auto* st = dynamic_cast<const TMLTable*>(o.get());
    if (st == nullptr) continue;
    // Each table is a new object with the source's number. Its parent is set again after CopyInst
    // so that it points to this layout and not to the source.
    auto t = std::make_unique<TMLTable>(this, st->NoMLTable, st->NoSubArrayPar);
    t->CopyInst(*st);
    t->SetParentObj(this);
    MLTables.push_back(std::move(t));
  }
  // The circuits, their places holding this layout's copies of the source's modules (same table, same number).
  InvCircuits.CopyInst(&src->InvCircuits);
  InvModelsList = src->InvModelsList;
  // The scale is reset, not taken from the source.
  ScaleFirst = 1.0;
  DebTimeML = src->DebTimeML;
}

// The result is a mask in which 0 means equal. The bits of the base class, of the layout and of
// every compared table are merged into it, so a set bit does not tell which table differs; the log
// line written for each table does.
uint32_t TModuleLayout::IsEqual(const TObjPV& aRef, uint32_t aCalculMask, bool aCompareComment) const {
  const auto* ref = dynamic_cast<const TModuleLayout*>(&aRef);
  if (ref == nullptr) return 1u;
  uint32_t r = TObjPV::IsEqual(aRef, aCalculMask, aCompareComment);
  // A difference in state counts only while both are at mlDefStrings or below. If one layout is at
  // mlDefStrings and the other beyond it, no bit is set.
  if (ModLayoutGlobState != ref->ModLayoutGlobState && ModLayoutGlobState <= mlDefStrings &&
      ref->ModLayoutGlobState <= mlDefStrings)
    r |= 1u << 1;
  if (SubFieldsOrigin != ref->SubFieldsOrigin) r |= 1u << 2;
  // Bit 4 says that just one side has tables, bit 5 that both have some but not the same number.
  // The tables are compared one by one only when the counts agree.
  if (MLTables.empty() != ref->MLTables.empty()) {
    r |= 1u << 4;
  } else if (MLTables.size() != ref->MLTables.size()) {
    r |= 1u << 5;
  } else {
    // A polygonal scene field keeps its own copy of its table's modules: it should be the table's.
    std::unique_ptr<TMLSceneLink> scene;
    const TVCalcul* v = Variant();
    // The link to the scene is made once, at the first polygon table, and not at all when there is
    // none or when the layout has no variant.
    for (int32_t i = 1; i <= NMLTables() && v != nullptr && scene == nullptr; ++i)
      if (const TMLTable* a = MLTable(i); a != nullptr && a->FieldObjType == pvShdArrayPoly)
        scene = MakeMLSceneLink(v->ShdScene.get());
    for (int32_t i = 1; i <= NMLTables(); ++i) {
      const TMLTable* a = MLTable(i);
      const TMLTable* b = ref->MLTable(i);
      if (a == nullptr || b == nullptr) continue;
      uint32_t t = a->IsEqualTable(*b, 0.02);
      // This sets the table against its own scene field, not against aRef, so bits 27 and 28 can
      // appear even when the tables of both layouts agree.
      if (scene != nullptr && a->FieldObjType == pvShdArrayPoly)
        if (const TMLTable* own = scene->FieldOwnMLTable(*a); own != nullptr) t |= ModuleLayoutOwnTableBits(*a, *own);
      r |= t;
      WriteLogMsg("Table " + std::to_string(i) + ": " + HexStrLW(t, 8) + " / " + HexStrLW(r, 8) + ", W = " +
                      ReStrN(a->MainWidth, 3) + " / " + ReStrN(b->MainWidth, 3) + ", H = " + ReStrN(a->MainHeight, 3) +
                      " / " + ReStrN(b->MainHeight, 3),
                  "TModuleLayout", "IsEqual", ltDev);
    }
  }
  for (const auto& page : MLPrintPages) {
    // A page may match at any place in the other list, so the order of the pages does not count.
    const bool matched = std::any_of(ref->MLPrintPages.begin(), ref->MLPrintPages.end(),
                                     [&](const std::unique_ptr<TMLPrintPage>& other) { return page->IsEqual(*other); });
    if (!matched) r |= 1u << 6;
  }
  if (EnablePrintOnReport != ref->EnablePrintOnReport) r |= 1u << 7;
  return r;
}

void TModuleLayout::CopyPrint(const TModuleLayout& aObjSource) {
  // Copying onto itself would clear the very pages that are about to be copied.
  if (&aObjSource == this) return;
  // The current page is let go before the pages are destroyed. While it is null, CountsOnDrawing
  // counts every table.
  ActualMLPrintPage = nullptr;
  MLPrintPages.clear();
  for (const auto& page : aObjSource.MLPrintPages) {
    auto copy = std::make_unique<TMLPrintPage>();
    copy->CopyInst(*page);
    MLPrintPages.push_back(std::move(copy));
  }
  EnablePrintOnReport = aObjSource.EnablePrintOnReport;
}

// ---- The variant's objects ----

TVCalcul* TModuleLayout::Variant() const { return dynamic_cast<TVCalcul*>(GetParentObj()); }

// Like the three look-ups below, this returns null when the parent is not a variant, so callers
// have to test the result.
TVariantScene* TModuleLayout::ShdScene() const {
  TVCalcul* v = Variant();
  return v != nullptr ? v->Scene() : nullptr;
}

TSysteme* TModuleLayout::Systeme() const {
  TVCalcul* v = Variant();
  return v != nullptr ? v->Systeme.get() : nullptr;
}

TPlanCapteurs* TModuleLayout::PlanCapteurs() const {
  TVCalcul* v = Variant();
  return v != nullptr ? v->GetPlanCapteurs() : nullptr;
}

TMainArray* TModuleLayout::MainArray() const {
  TVCalcul* v = Variant();
  return v != nullptr ? v->GetMainArray() : nullptr;
}

bool TModuleLayout::IsGridSystem() const {
  const TVCalcul* v = Variant();
  // A layout read on its own (no variant yet) keeps its state: the variant's reading decides.
  if (v == nullptr) return true;
  // A variant without a system counts as not grid-connected, which makes Read reset the state to
  // mlNone.
  return v->Systeme != nullptr && v->GetSystemType() == stGrid;
}

// ---- State ----

tModLayoutState TModuleLayout::GetModLayoutGlobState(bool aUpDateTables) {
  // With aUpDateTables false, the states last stored in the tables are used as they are.
  if (aUpDateTables)
    for (const auto& o : MLTables) static_cast<TMLTable*>(o.get())->UpDateModLayoutState();
  tModLayoutState s = mlNone;
  if (!MLTables.empty()) {
    // The layout is only as far as its least advanced table, so the minimum starts from the
    // highest value.
    s = mlLast;
    for (const auto& o : MLTables) s = std::min(s, static_cast<const TMLTable*>(o.get())->ModLayoutState);
  }
  if (s == mlSetModules || s == mlSetModManual) {
    // An equal total is not enough. With 110 and 90 modules defined on two orientations that need
    // 100 each, the total of 200 agrees, but the first orientation already fails.
    bool all = NModDefined(0) == NModInMainArray();
    for (int32_t k = 1; all && k <= std::min<int32_t>(NOrientations, kMLNOrient); ++k)
      all = NModOfOrient(k) == NModDefined(k);
    if (all) s = mlAllModules;
  }
  if ((s == mlBegStrings || s == mlDefStrings) && NModAttributed(0) == NModInMainArray()) s = mlDefStrings;
  // States beyond mlDefStrings cannot be derived here, so the stored one is kept as long as the
  // tables still reach mlDefStrings. If a table falls below that, the lower state is returned. The
  // stored state is not changed by this call.
  if (ModLayoutGlobState > mlDefStrings && s >= mlDefStrings) return ModLayoutGlobState;
  return s;
}

// ---- Plane values ----

double TModuleLayout::GlobPlane(int aNoOrient) const {
  // Bit 1 of TestML replaces the values of every orientation. With those of SetTestConditions,
  // global 500 and diffuse 50, and albedo 0 in this mode, BeamPlane gives 450.
  if ((TestML & 2) != 0) return GlobTest;
  const int n = OrientIndex(aNoOrient);
  return n <= kMLNOrient ? GlobPl[static_cast<size_t>(n)] : 0.0;
}
double TModuleLayout::DiffPlane(int aNoOrient) const {
  if ((TestML & 2) != 0) return DiffTest;
  const int n = OrientIndex(aNoOrient);
  return n <= kMLNOrient ? DiffPl[static_cast<size_t>(n)] : 0.0;
}
double TModuleLayout::AlbPlane(int aNoOrient) const {
  if ((TestML & 2) != 0) return 0.0;
  const int n = OrientIndex(aNoOrient);
  return n <= kMLNOrient ? AlbPl[static_cast<size_t>(n)] : 0.0;
}
double TModuleLayout::BeamPlane(int aNoOrient) const {
  // The beam is what remains of the global, held at 0 when diffuse and albedo together exceed it:
  // 100 global with 110 diffuse gives 0, not -10.
  return std::max(0.0, GlobPlane(aNoOrient) - DiffPlane(aNoOrient) - AlbPlane(aNoOrient));
}
double TModuleLayout::GlobPlEff(int aNoOrient) const {
  const int n = OrientIndex(aNoOrient);
  if (n > kMLNOrient) return 0.0;
  const auto i = static_cast<size_t>(n);
  // The shade factors are the lost fractions of diffuse and albedo. For 1000 global, 150 diffuse,
  // a factor of 0.1 and no albedo, 15 is lost and 985 remains.
  return GlobPl[i] - DiffPl[i] * FOmbreDiff[i] - AlbPl[i] * FOmbreAlb[i];
}
double TModuleLayout::DiffShaded(int aNoOrient) const {
  const int n = OrientIndex(aNoOrient);
  if (n > kMLNOrient) return 0.0;
  const auto i = static_cast<size_t>(n);
  // This is the diffuse and albedo left after the losses. In the same example it is 150 * 0.9 =
  // 135, which with a beam of 850 gives the 985 of GlobPlEff.
  return DiffPl[i] * (1 - FOmbreDiff[i]) + AlbPl[i] * (1 - FOmbreAlb[i]);
}
double TModuleLayout::TempModEff(int aNoOrient) const {
  const int n = OrientIndex(aNoOrient);
  return n <= kMLNOrient ? TempMod[static_cast<size_t>(n)] : 0.0;
}
void TModuleLayout::SetPlaneValues(int aNoOrient, double aGlob, double aDiff, double aAlb, double aTempMod) {
  // The number is used directly, without OrientIndex, and one outside 1 to kMLNOrient is ignored.
  // The shade factors keep their values.
  if (aNoOrient < 1 || aNoOrient > kMLNOrient) return;
  const auto i = static_cast<size_t>(aNoOrient);
  GlobPl[i] = aGlob;
  DiffPl[i] = aDiff;
  AlbPl[i] = aAlb;
  TempMod[i] = aTempMod;
}

// ---- Look-ups ----

TMLTable* TModuleLayout::MLTable(int32_t aNoMLTable) const {
  // Table numbers start at 1, so table 1 is at index 0. Any number out of range, 0 included, gives
  // null.
  if (aNoMLTable < 1 || aNoMLTable > NMLTables()) return nullptr;
  return dynamic_cast<TMLTable*>(MLTables[static_cast<size_t>(aNoMLTable - 1)].get());
}

TMLTable* TModuleLayout::MLTableByParent3D(int32_t aNoObjet, int32_t aNoShed) const {
  for (const auto& o : MLTables) {
    auto* t = static_cast<TMLTable*>(o.get());
    if (t->NoField3D == aNoObjet && t->NoShed3D == aNoShed) return t;
  }
  return nullptr;
}

TMLTable* TModuleLayout::MLTableByPar3DCreated(int32_t aNoCreated, int32_t aNoShed, int32_t aNoTrackerFace) const {
  for (const auto& o : MLTables) {
    auto* t = static_cast<TMLTable*>(o.get());
    // A face of 0 accepts any face, a positive one must match exactly, and a negative one finds
    // nothing.
    if (t->NoField3DCreated == aNoCreated && t->NoShed3D == aNoShed &&
        (aNoTrackerFace == 0 || (aNoTrackerFace > 0 && t->NoTrackerFace == aNoTrackerFace)))
      return t;
  }
  return nullptr;
}

TMLTable* TModuleLayout::MLTableByLigCol(int32_t aNoOrient, int32_t aNoLig, int32_t aNoCol) const {
  for (const auto& o : MLTables) {
    auto* t = static_cast<TMLTable*>(o.get());
    // When several tables share the same place, the first in list order is returned.
    if (t->NoOrient3D == aNoOrient && t->NoLigTable == aNoLig && t->NoColTable == aNoCol) return t;
  }
  return nullptr;
}

TMLTable& TModuleLayout::AddMLTable(int32_t aNoSubArrayPar) {
  // The new number equals the place the table takes in the list, as MLTable expects. The list owns
  // the table by pointer, so the returned reference stays valid while more tables are added, until
  // this table is removed.
  auto t = std::make_unique<TMLTable>(this, NMLTables() + 1, aNoSubArrayPar);
  t->UsesLinShadings = UsesLinShadings();
  TMLTable& r = *t;
  MLTables.push_back(std::move(t));
  return r;
}

// ---- Counts ----

int32_t TModuleLayout::NOrientEff() const {
  int32_t n = 0;
  // Tables may carry orientation numbers above NOrientations, so the search goes ten further: with
  // 3 orientations it covers 1 to 13. Numbers without a table are not counted.
  for (int32_t k = 1; k <= NOrientations + 10; ++k) {
    bool any = false;
    for (const auto& o : MLTables) any = any || static_cast<const TMLTable*>(o.get())->NoOrient3D == k;
    n += any ? 1 : 0;
  }
  return n;
}

bool TModuleLayout::IsOnlyDomeOpposite(int32_t aNoOrient) const {
  bool any = false;
  for (const auto& o : MLTables) {
    const auto* t = static_cast<const TMLTable*>(o.get());
    if (t->NoOrient3D != aNoOrient) continue;
    if (!t->IsDomeOpposite()) return false;
    any = true;
  }
  // An orientation without tables gives false, not true.
  return any;
}

int32_t TModuleLayout::NModDefined(int32_t aNoOrient) const {
  int32_t n = 0;
  for (const auto& o : MLTables) {
    const auto* t = static_cast<const TMLTable*>(o.get());
    // Orientation 0 stands for the whole layout, here and in NModAttributed.
    if (aNoOrient == 0 || t->NoOrient3D == aNoOrient) n += t->NModulesDef();
  }
  return n;
}

int32_t TModuleLayout::NModAttributed(int32_t aNoOrient) const {
  int32_t n = 0;
  for (const auto& o : MLTables) {
    const auto* t = static_cast<const TMLTable*>(o.get());
    if (aNoOrient == 0 || t->NoOrient3D == aNoOrient) n += t->NModulesAttr();
  }
  return n;
}

int32_t TModuleLayout::NModInTable(int32_t aNoTable, int32_t aNoStrBeg, int32_t aNoStrEnd) const {
  const TMLTable* t = MLTable(aNoTable);
  if (t == nullptr) return 0;
  int32_t n = 0;
  // Both string limits are included, so 2 to 2 counts the modules of string 2. Suppressed modules
  // are not left out here.
  for (const auto& m : t->Modules) n += m->NoStringPar >= aNoStrBeg && m->NoStringPar <= aNoStrEnd ? 1 : 0;
  return n;
}

int32_t TModuleLayout::NModInMainArray() const {
  const TMainArray* a = MainArray();
  return a != nullptr ? a->NModuleTot(0) : 0;
}

int32_t TModuleLayout::NStringsDefined() const {
  const TMainArray* a = MainArray();
  return a != nullptr ? a->NStringTot() : 0;
}

int32_t TModuleLayout::NModOfOrient(int32_t aNoOrient) const {
  const TMainArray* a = MainArray();
  if (a == nullptr) return 0;
  // With tracking, the array's modules are not divided by orientation, so each orientation is
  // given the full total.
  return a->IsTracking() ? a->NModuleTot(0) : a->NModuleTot(aNoOrient);
}

int32_t TModuleLayout::NAvailModForOrient(int32_t aNoOrient) const {
  const TMainArray* a = MainArray();
  if (a == nullptr) return 0;
  const bool tracking = a->IsTracking();
  int32_t used = 0;
  for (const auto& o : MLTables) {
    const auto* t = static_cast<const TMLTable*>(o.get());
    // With tracking, the modules of all tables are counted as used, to match the full total that
    // NModOfOrient returns.
    if (tracking || t->NoOrient3D == aNoOrient) used += t->NModulesDef();
  }
  // The result is negative when the tables hold more modules than the array provides: 100 needed
  // and 110 defined gives -10.
  return NModOfOrient(aNoOrient) - used;
}

}  // namespace tarvik
