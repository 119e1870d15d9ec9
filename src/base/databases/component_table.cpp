/*
 * Builds the rows of the component choice lists in two passes that share a set of parallel working
 * columns. The collecting pass walks the elements, filters them by list mode, kind and year, and
 * inserts each accepted one at its sorted position in the columns. The line pass then turns each
 * position into one semicolon-separated row and gives it to the attached controls with its element
 * number. Collecting must come first, since the line pass empties the columns and keeps just the
 * element numbers. Titles and widths come from one constant layout table per kind.
 */
#include "base/databases/component_table.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/databases/component_lists.h"
#include "base/environment/env_manager.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/path_utils.h"
#include "util/tags/enum_labels.h"
#include "util/tags/units_display.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// Columns are counted from 1 and 0 in ManufCol means none, while Widths is indexed from 0: column
// 3 is Widths[2]. Seven widths are present for each kind, even when NCol is smaller.
struct TColumnLayout {
  tObjPVType Kind;
  int NCol;
  int ManufCol;
  std::array<int, 7> Widths;
};

// Read pvBattery as six columns with the manufacturer in column 5. A kind without an entry has no
// table of its own, and the list then falls back on the base class for its columns. The width
// written at the manufacturer's place is replaced by 80 or 150 when a list asks for it.
constexpr TColumnLayout kLayouts[] = {
    {pvModule, 5, 0, {85, 80, 240, 110, 70, 120, 100}},
    {pvGInverter, 7, 6, {50, 60, 34, 46, 180, 160, 100}},
    {pvDCConverter, 4, 4, {60, 160, 60, 100, 100, 100, 100}},
    {pvBattery, 6, 5, {64, 64, 100, 180, 100, 100, 100}},
    {pvRegulator, 6, 6, {85, 60, 60, 60, 180, 150, 120}},
    {pvGenerator, 5, 0, {64, 64, 180, 120, 100, 100, 100}},
    {pvPump, 5, 5, {60, 68, 170, 150, 100, 100, 100}},
    {pvRegulPumping, 4, 4, {60, 128, 180, 180, 120, 100, 100}},
    {pvAddress, 3, 0, {250, 100, 300, 120, 100, 100, 100}},
    {pvClient, 5, 0, {225, 225, 225, 225, 225, 100, 100}},
};

// Gives null for a kind without an entry, so each caller tests the result before reading it.
const TColumnLayout* Layout(tObjPVType kind) {
  for (const TColumnLayout& l : kLayouts)
    if (l.Kind == kind) return &l;
  return nullptr;
}

// Serves both as the limit under which a figure counts as missing and as the tolerance when two
// reals are compared.
constexpr double kNull = 1e-9;

// True when the value has a decimal part worth showing: 25.6 gives true, 48.0 gives false.
// Truncation goes toward zero, so negative values work the same way.
bool Frac(double v) { return std::fabs(v - std::trunc(v)) > kNull; }

// Without an environment manager the scale is 1, which leaves the widths at their reference
// values.
double ScreenScale() { return TEnvManager::Instance() ? TEnvManager::Instance()->ScreenScale() : 1.0; }

std::string Unit(tUnitIdent u) { return TUnits::UName(u); }

bool SameReal(double a, double b) { return std::fabs(a - b) < kNull; }

}  // namespace

int ComponentColumnCount(tObjPVType aKind) {
  const TColumnLayout* l = Layout(aKind);
  return l ? l->NCol : 0;
}

int ComponentColumnRefWidth(tObjPVType aKind, int aCol) {
  const TColumnLayout* l = Layout(aKind);
  return (l && aCol >= 1 && aCol <= 7) ? l->Widths[aCol - 1] : 0;
}

int ComponentManufColumn(tObjPVType aKind) {
  const TColumnLayout* l = Layout(aKind);
  return l ? l->ManufCol : 0;
}

std::string InvTransfoShortText(tInvTransfo t) {
  switch (t) {
    case itWithout: return "TL";
    case itTransfo: return "Trnsfo";
    case itLFTransfo: return "LF Tr";
    case itHFTransfo: return "HF Tr";
    default: return {};
  }
}

// Values that are already a family reach the default and come back unchanged, so applying the
// function twice gives the same result.
tRegTechnol RegTechnolFamily(tRegTechnol t) {
  switch (t) {
    case rtSerTrans: case rtuP_SerTrans: case rtSerRelay: case rtuP_SerRelay: return rtSeries;
    case rtShuntTrans: case rtuP_ShuntTrans: return rtShunt;
    case rtMPPT_Conv: return rtMPPT;
    case rtDCDC_Conv: return rtDCDC;
    default: return t;
  }
}

// ---- Columns ----

int TListeComposants::NColumns() const {
  const int n = ComponentColumnCount(ObjPVTypeL);
  return n > 0 ? n : TListeObjetsPV::NColumns();
}

int TListeComposants::ColumnWidth(int aCol) const {
  if (ComponentColumnCount(ObjPVTypeL) == 0) return TListeObjetsPV::ColumnWidth(aCol);
  // This column holds either the manufacturer or, when a single manufacturer is listed, the
  // shorter availability text, hence the two fixed widths.
  if (aCol == ComponentManufColumn(ObjPVTypeL)) return ComponentsListMode == lmOneManuf ? 80 : 150;
  // Column 3 of pvModule at a scale of 1.25 gives 240 x 1.25 = 300.
  return static_cast<int>(std::lround(ComponentColumnRefWidth(ObjPVTypeL, aCol) * ScreenScale()));
}

std::string TListeComposants::ColumnTitles() const {
  auto cap = [](std::string_view key) { return T(key, toCapital); };
  // With one manufacturer chosen its name would be the same on each row, so the column shows the
  // availability instead. CollectAndSortData makes the same switch for the cell texts, and the two
  // must agree.
  const std::string m = cap(ComponentsListMode == lmOneManuf ? "Availability" : "Manufacturer");
  std::vector<std::string> t;
  switch (ObjPVTypeL) {
    case pvModule: t = {cap("PNom"), cap("Technol_Short"), cap("Model_Comp"), m, cap("Specifications")}; break;
    case pvGInverter:
      t = {cap("PNom"), cap("MPPRange"), cap("Transfo"), cap("Freq_Short"), cap("Model_Comp"), m,
           cap("Specifications")};
      break;
    case pvDCConverter: t = {cap("PNom")}; break;
    case pvBattery:
      t = {cap("V_Nom"), cap("Capacity"), cap("Technology"), cap("Model_Comp"), m, cap("Specifications")};
      break;
    case pvRegulator:
      // The last title closes with a semicolon, which makes a seventh, empty field. SetTitres cuts
      // the titles to the six columns of this kind, so it is not shown.
      t = {cap("Technol_Short"), T("VBatteries"), "Imax charge", "Imax load", cap("Model_Comp"), m + ";"};
      break;
    case pvPump:
      t = {T("Power", toCapital | toCommaAfter), cap("Head"), cap("PumpAndMotorType"), cap("Model_Comp"), m};
      break;
    case pvRegulPumping:
      t = {T("Power", toCapital | toCommaAfter), T("ControlType", toCapital | toCommaAfter), cap("Model_Comp"), m,
           cap("Specifications")};
      break;
    case pvAddress: t = {cap("Company"), cap("Country"), cap("Remarks")}; break;
    case pvClient: t = {cap("Company"), cap("PersonalContact"), cap("Town"), cap("Country"), cap("Remarks")}; break;
    default: return TListeObjetsPV::ColumnTitles();
  }
  std::string s;
  for (size_t i = 0; i < t.size(); ++i) s += (i ? ";" : "") + t[i];
  return s;
}

void TListeComposants::SLT_ColomnWidths() {
  if (fListColBox == nullptr) return;
  const int n = ComponentColumnCount(ObjPVTypeL);
  if (n == 0) return;
  // The column count is set at each call, before the test that may keep the present widths.
  fListColBox->NColDef = n;
  // A non-zero first column means that the widths were set before, and they are kept. To get the
  // default widths again, the first one must be put back to 0.
  if (fListColBox->ColWidths[1] != 0) return;
  const double scale = ScreenScale();
  for (int j = 1; j <= 7; ++j)
    fListColBox->ColWidths[j] = static_cast<int>(std::lround(ComponentColumnRefWidth(ObjPVTypeL, j) * scale));
  // Comes after the loop, which would otherwise overwrite the fixed width with the scaled one.
  if (const int mc = ComponentManufColumn(ObjPVTypeL); mc > 0)
    fListColBox->ColWidths[mc] = ComponentsListMode == lmOneManuf ? 80 : 150;
}

void TListeComposants::SLT_ColumnTitles() {
  if (fListColBox == nullptr) return;
  fListColBox->SetTitres(NColumns(), ColumnTitles());
}

// ---- Collection ----

void TListeComposants::SLT_CollectAndSortData(int aTriOpt, int aSpecParam) {
  try {
    CollectAndSortData(aTriOpt, aSpecParam);
  } catch (const std::exception& e) {
    ReportError(e.what(), "TListeComposants", "SLT_CollectAndSortData");
    // The error is told and then passed on, because the columns may be partly filled and the
    // caller must not build lines from them.
    throw;
  }
}

// An insertion sort over parallel vectors: index i describes the same element in each of them.
// Anything added to one column must be added to the others at the same position, or the rows mix
// the figures of different products.
void TListeComposants::CollectAndSortData(int aTriOpt, int aSpecParam) {
  fNameCombo.clear();
  fFabrCombo.clear();
  fDataCombo.clear();
  fAuxCombo.clear();
  fTriCombo.clear();
  fPar1List.clear();
  fPar2List.clear();
  fPar3List.clear();
  fPar4List.clear();
  fFavorList.clear();
  fListeNoObj.clear();
  // A negative count must not reach the conversion, where it would become a huge size to reserve.
  const size_t cap = static_cast<size_t>(std::max(NObjets, 0));
  for (auto* v : {&fPar1List, &fPar2List, &fPar3List, &fPar4List}) v->reserve(cap);
  fListeNoObj.reserve(cap);

  const std::string m = ManufacturerFilter();
  const std::string notDefined = T("NotDefined");
  const bool addrKind = ObjPVTypeL == pvAddress || ObjPVTypeL == pvClient;
  // Only the two low bits choose the order, so a flag in a higher bit does no harm: 0x83 gives 3.
  // Order 1 sorts by the first key, 2 by the second key and 3 by the manufacturer.
  int s = aTriOpt & 3;
  if (ComponentsListMode == lmMaxim && !addrKind) s = 3;
  const TBattMainTechno techno = BattTechnoFilter();
  const std::string force = ForceAvailModel;

  for (int no = 1; no <= NObjets; ++no) {
    const TSortObject* k = SortObject(no);
    // An element without keys is reported and left out, and the collection goes on with the next
    // one.
    if (k == nullptr) {
      ShowWarning("NoObject = " + std::to_string(no) + "\r\nNObjets = " + std::to_string(NObjets) +
                      "\r\nNomFich(NoObject) = " + GetNomFByFileNo(no) + "\r\nSortObject (NoObject) = nil",
                  "SetListeTriee");
      continue;
    }
    // A database line replaced by a user's file is hidden. Not even the forced model below brings
    // it back, so the product is not listed twice.
    const bool hidden = k->StatusBit(kSortOverridden);
    const bool fav = k->IsFavorite();
    bool ok = !hidden;
    // The list mode test shared by several kinds. The argument says whether the lmMaxim mode can
    // accept the kind at all; pumping controllers pass false and are refused in that mode.
    auto byMode = [&](bool withMaxim) {
      switch (ComponentsListMode) {
        case lmOneManuf: return SameStrOpt(k->Manuf, m, 7);
        case lmAllManuf: return true;
        case lmFavorites: return fav;
        case lmMaxim: return withMaxim && k->StatusBit(kSortOptimizerMod);
        default: return false;
      }
    };
    switch (ObjPVTypeL) {
      case pvModule: case pvGInverter: case pvBattery: case pvRegulator: case pvPump:
        ok = ok && byMode(true) &&
             AvailableInYearMode(k->YearBeg, k->YearEnd, fav, !k->SandiaMod.empty(), YearMode, ReferenceYear);
        if (ok && ObjPVTypeL == pvModule) {
          // A choice filter other than these two leaves the result of the mode and year tests as
          // it is.
          if (ChoiceFilter == cfBiFacial) ok = k->StatusBit(kSortModuleFlag23);
          if (ChoiceFilter == cf1500V) ok = k->StatusBit(kSortHighVoltage);
        }
        if (ok && ObjPVTypeL == pvBattery) {
          if (techno == baLithium) ok = IsLithiumTechnol(k->BattTechnol);
          if (techno == baLeadAcid) ok = IsLeadAcidTechnol(k->BattTechnol);
          if (techno == baNiCd) ok = IsNiCdTechnol(k->BattTechnol);
        }
        if (ok && ObjPVTypeL == pvRegulator) {
          // A regulator is tested on the batteries it can control, not on a technology of its own,
          // so one that controls both passes under either choice.
          if (techno == baLithium) ok = k->ControlsLIBattery;
          if (techno == baLeadAcid) ok = k->ControlsLABattery;
        }
        break;
      case pvDCConverter:
        // The list mode is not tested for this kind: its elements pass whatever manufacturer mode
        // is set, subject to the optimizer type and the year.
        if (OptimizTypeL == opSolarEdge && k->OptimizType != opSolarEdge)
          ok = false;
        else
          ok = ok && AvailableInYearMode(k->YearBeg, k->YearEnd, true, true, YearMode, ReferenceYear);
        break;
      case pvRegulPumping:
        ok = ok && byMode(false);
        // A parameter of 0 or less keeps the controllers of any type.
        if (ok && aSpecParam > 0) ok = static_cast<int>(k->TypeRegulPmp) == aSpecParam;
        break;
      // The contact must share at least one category bit with the selection: 0x0300 against 0x0100
      // shares 0x0100 and is accepted, against 0x0400 it shares none.
      case pvAddress: ok = ok && (k->fCalcul & (static_cast<uint32_t>(SelOption) & 0x7F00u)) != 0; break;
      case pvClient: break;
      default: ok = false; break;
    }
    // The model named by ForceAvailModel is listed even when the mode, year or technology refused
    // it.
    if (!ok && !hidden && !force.empty() && SameStrOpt(NomFichSansExt(GetNomFByFileNo(no)), force, 7)) ok = true;
    if (!ok) continue;

    // Keys and texts of the accepted element.
    double p1 = k->PNom, p2 = 0, p3 = 0, p4 = 0;
    std::string aux;
    switch (ObjPVTypeL) {
      case pvModule: p2 = k->Technol; p4 = k->VNom; break;
      case pvGInverter:
        // A fixed-voltage inverter stores 0 as its maximum and its nominal voltage as the other
        // key. The line pass recognises it by that 0 and writes "Fixed" before the voltage.
        p2 = k->ModeOper == cvDCDC ? 0 : k->Vmax;
        p3 = k->ModeOper == cvDCDC ? k->VNom : k->Vmin;
        // Two columns in one text. The semicolon matters twice: it separates the cells, and the
        // line pass looks for it to find the frequency.
        aux = InvTransfoShortText(k->Transfo) + ";" + k->FreqStr;
        break;
      case pvDCConverter: aux = AvailabilityStr(k); break;
      // The voltage is stored as its complement so that an ascending sort puts the highest first:
      // 48 V becomes 4952 and comes before 12 V, which becomes 4988. The line pass subtracts again
      // to show it.
      case pvBattery: p1 = 5000 - k->VNom; p2 = k->CapaNom; p3 = k->BattTechnol; break;
      case pvRegulator: {
        p1 = k->Vmin;
        p2 = k->IMax;
        p3 = k->Vmax;
        p4 = k->IMaxOut;
        aux = RegTechnolText(RegTechnolFamily(k->RegTechnol));
        if (k->PNom >= kNull) {
          tUnitsAff ua;
          UnitsAffByThresholds(ua, k->PNom * 1000, uiW, 30, 300, 3000, 30000, 0, 0);
          // The number of decimals is brought into 0..9 before the cast, since a negative one
          // would wrap to a large unsigned value.
          aux += " " + ReStr(k->PNom * 1000 * ua.Mult, 0, static_cast<uint8_t>(std::clamp(ua.NDec, 0, 9))) + " " +
                 ua.UName;
        }
        break;
      }
      case pvPump:
        p2 = k->HeadMax;
        p3 = k->HeadMin;
        aux = k->PumpLayout == plSurface ? " Surf, " : (k->PumpLayout == plDeepWell ? " Well, " : " ");
        // Relies on the order of the enumeration: the motor types declared before mtACMono count
        // as DC.
        aux += k->MotorType < mtACMono ? "DC, " : "AC, ";
        aux += PumpTypeText(k->PumpType);
        break;
      case pvRegulPumping: p2 = k->TypeRegulPmp; aux = TypeRegulPmpStr(k->TypeRegulPmp); break;
      case pvClient: aux = k->Pays; break;
      default: break;
    }
    const std::string fabr =
        (ComponentsListMode == lmOneManuf && ObjPVTypeL != pvDCConverter) ? AvailabilityStr(k) : k->Manuf;
    std::string data = k->Source;
    if (ObjPVTypeL == pvModule && !k->SandiaMod.empty()) data += " + Sandia DB";
    std::string tri;
    // The key below holds no other space, so this leading one sorts the undefined manufacturer
    // before the names.
    if (k->Manuf == notDefined) tri = " ";
    for (char c : UpperCaseStr(k->Manuf))
      if (c != ' ') tri += c;

    // Position among the elements already placed.
    const size_t n = fListeNoObj.size();
    // The loops below step over the smaller keys in turn, each later one staying inside the group
    // of equal earlier keys. With order 1 and rows (100, 1), (200, 1), (200, 3), a new (200, 2)
    // passes the first row, then the second, and goes in at index 2. Reals are compared with a
    // tolerance so that rounding does not split a group.
    size_t p = 0;
    if (addrKind) {
      // Contacts know two orders, by company and by name; order 3 is taken as the company order.
      const int sa = s == 0 ? 0 : (s == 2 ? 2 : 1);
      if (sa == 1) {
        while (p < n && fTriCombo[p] < tri) ++p;
        while (p < n && fTriCombo[p] == tri && fNameCombo[p] < k->Model) ++p;
      } else if (sa == 2) {
        while (p < n && fNameCombo[p] < k->Model) ++p;
        while (p < n && fNameCombo[p] == k->Model && fTriCombo[p] < tri) ++p;
      }
    } else if (s == 1) {
      while (p < n && fPar1List[p] < p1 && !SameReal(fPar1List[p], p1)) ++p;
      while (p < n && SameReal(fPar1List[p], p1) && fPar2List[p] < p2 && !SameReal(fPar2List[p], p2)) ++p;
      while (p < n && SameReal(fPar1List[p], p1) && SameReal(fPar2List[p], p2) && fTriCombo[p] < tri) ++p;
    } else if (s == 2) {
      while (p < n && fPar2List[p] < p2 && !SameReal(fPar2List[p], p2)) ++p;
      while (p < n && SameReal(fPar2List[p], p2) && fPar1List[p] < p1 && !SameReal(fPar1List[p], p1)) ++p;
      while (p < n && SameReal(fPar1List[p], p1) && SameReal(fPar2List[p], p2) && fTriCombo[p] < tri) ++p;
    } else if (s == 3) {
      while (p < n && fTriCombo[p] < tri) ++p;
      while (p < n && fTriCombo[p] == tri && fPar1List[p] < p1 && !SameReal(fPar1List[p], p1)) ++p;
    }
    if (ObjPVTypeL == pvClient) tri = k->Remark;
    const auto at = [p](auto& v) { return v.begin() + static_cast<std::ptrdiff_t>(p); };
    fListeNoObj.insert(at(fListeNoObj), no);
    fFavorList.insert(at(fFavorList), fav);
    fPar1List.insert(at(fPar1List), p1);
    fPar2List.insert(at(fPar2List), p2);
    fPar3List.insert(at(fPar3List), p3);
    fPar4List.insert(at(fPar4List), p4);
    fNameCombo.insert(at(fNameCombo), k->Model);
    fFabrCombo.insert(at(fFabrCombo), fabr);
    fDataCombo.insert(at(fDataCombo), data);
    fAuxCombo.insert(at(fAuxCombo), aux);
    fTriCombo.insert(at(fTriCombo), tri);
    // The negative count tells UpdateProgressbar that reading is over and that n + 1 elements are
    // now placed.
    UpdateProgressbar(-static_cast<int>(n + 1));
  }
}

// ---- Lines ----

void TListeComposants::SLT_ConstructLines(int aSpecParam) {
  if (ComboBox) ComboBox->Clear();
  if (ListBox) ListBox->Clear();
  if (fListColBox) fListColBox->Clear();
  const std::string notDefined = T("NotDefined");
  const std::string uV = Unit(uiV), uA = Unit(uiA);

  for (size_t i = 0; i < fListeNoObj.size(); ++i) {
    const int no = fListeNoObj[i];
    const double p1 = fPar1List[i], p2 = fPar2List[i], p3 = fPar3List[i], p4 = fPar4List[i];
    const std::string& model = fNameCombo[i];
    const std::string& fabr = fFabrCombo[i];
    const std::string& data = fDataCombo[i];
    const std::string& aux = fAuxCombo[i];
    // L is the full row of the multi-column box, P the short text for the combo and the plain
    // list. A kind whose row is already whole sets complete, which skips the cells appended below.
    std::string L, P;
    bool complete = false;
    switch (ObjPVTypeL) {
      case pvModule: {
        // The technology travelled through a column of reals, so it is rounded and held within
        // 0..15 before it becomes an enumeration value again.
        const int t = std::clamp(static_cast<int>(std::lround(p2)), 0, 15);
        L = ReStr(p1, 4, 0) + " Wp " + ReStr(p4 * 0.8425, 0, 0) + "V;" +
            std::string(ModTechnolLabel(static_cast<tModTechnol>(t))) + ";";
        break;
      }
      case pvGInverter: {
        // Small powers get more decimals: 0.85 shows two, 4.2 one, 33.3 one, while 33.05 and 250
        // show none.
        int dec = 0;
        if (p1 < 1)
          dec = 2;
        else if (p1 < 10)
          dec = 1;
        else if (p1 < 100)
          dec = (p1 - std::trunc(p1)) > 0.1 ? 1 : 0;
        P = ReStr(p1, 0, static_cast<uint8_t>(dec)) + " " + Unit(uikW);
        const std::string mpp = p2 > 1 ? ReStr(p3, 0, 0) + " - " + ReStr(p2, 0, 0) + " " + uV
                                       : "Fixed " + ReStr(p3, 0, 0) + " " + uV;
        L = P + ";" + mpp + ";" + aux + ";";
        break;
      }
      case pvDCConverter:
        P = ReStr(p1, 0, 0) + " W";
        L = fabr + ";" + model + ";   " + P + ";   " + aux;
        complete = true;
        break;
      case pvBattery: {
        const double v = 5000 - p1;
        // A decimal appears for fractional voltages under 60: 25.6 stays as it is, and 384.5 is
        // shown without a decimal.
        P = v < kNull ? "N/A" : ReStr(v, 0, (Frac(v) && v < 60) ? 1 : 0) + " " + uV;
        const std::string capa = p2 < kNull ? "N/A" : ReStr(p2, 0, (Frac(p2) && p2 <= 30) ? 1 : 0) + " " + Unit(uiAh);
        L = P + ";" + capa + ";" + BattTechnolText(static_cast<TBattTechnol>(std::lround(p3))) + ";";
        break;
      }
      case pvRegulator: {
        P = aux;
        // A maximum of 0 stands for a single battery voltage, shown as "12 V"; otherwise the cell
        // reads like "12-24 V".
        const std::string vr = p3 < kNull ? ReStr(p1, 0, 0) + " " + uV
                                          : ReStr(p1, 0, 0) + "-" + ReStr(p3, 0, 0) + " " + uV;
        auto cur = [&](double a) { return a < kNull ? std::string("N/A") : ReStr(a, 0, Frac(a) ? 1 : 0) + " " + uA; };
        L = P + ";" + vr + ";" + cur(p2) + ";" + cur(p4) + ";";
        break;
      }
      case pvPump: {
        std::string pw;
        // The key is in watts: 750 gives "750 W", 1500 gives "1.5 kW", 37000 gives "37 kW".
        if (p1 > 1000)
          pw = ReStr(p1 / 1000, 0, p1 > 30000 ? 0 : 1) + " " + Unit(uikW);
        else
          pw = ReStr(p1, 0, 0) + " " + Unit(uiW);
        // The heads were multiplied by 0.0981 when read from the database, so the division gives
        // metres back: 50 is stored as 4.905 and shown as 50.
        double mult = 0.0981;
        int ndec = 0;
        std::string hu = "m";
        if (GlobalUnits) {
          mult = GlobalUnits->MultH();
          ndec = std::clamp(GlobalUnits->NDecH(0), 0, 9);
          if (GlobalUnits->HeadUnitPref != uimeterW) hu = GlobalUnits->UNameH(false);
        }
        // A zero factor would make the divisions below infinite, so the metre factor replaces it.
        if (std::fabs(mult) < kNull) mult = 0.0981;
        const std::string head = ReStr(p3 / mult, 0, static_cast<uint8_t>(ndec)) + "-" +
                                 ReStr(p2 / mult, 0, static_cast<uint8_t>(ndec)) + " " + hu;
        P = pw + ";" + head;
        L = P + ";" + aux + ";";
        break;
      }
      case pvRegulPumping: {
        // Here the key is in kilowatts: 0.75 gives watts, 5.5 one decimal and 15 none.
        if (p1 < kNull)
          P = "  N/A";
        else if (p1 <= 1)
          P = ReStr(p1 * 1000, 4, 0) + " " + Unit(uiW);
        else if (p1 < 10)
          P = ReStr(p1, 4, 1) + " " + Unit(uikW);
        else
          P = ReStr(p1, 4, 0) + " " + Unit(uikW);
        L = P + ";" + TypeRegulPmpText(StrToTypeRegulPmp(aux)) + ";";
        break;
      }
      case pvAddress: {
        // The contact's own categories and components (its sort key 1 is not them).
        const TSortObject* rec = SortObject(no);
        const uint32_t bits = rec != nullptr ? rec->fCalcul : 0u;
        const uint32_t sel = SelOption;
        // A record lacking either group of bits is shown. Otherwise both groups must meet the
        // selection: 0x0110 against 0x0120 shares the category 0x0100 but no component bit, so L
        // stays empty.
        const bool show = (bits & 0x7F00u) == 0 || (bits & 0xF0u) == 0 ||
                          ((bits & sel & 0x7F00u) != 0 && (bits & sel & 0xF0u) != 0);
        if (show) L = fabr + ";" + model + ";" + data;
        P = fabr;
        complete = true;
        break;
      }
      case pvClient:
        L = fabr + ";" + model + ";" + data + ";" + aux + ";" + fTriCombo[i];
        P = fabr;
        complete = true;
        break;
      default: break;
    }
    // The cells follow the order of ColumnTitles: model, manufacturer, then the source for the
    // kinds that show it.
    if (!complete) {
      L += "  " + model + ";";
      L += "  " + fabr + ";";
      if (ObjPVTypeL == pvModule || ObjPVTypeL == pvGInverter || ObjPVTypeL == pvBattery ||
          ObjPVTypeL == pvRegulator || ObjPVTypeL == pvRegulPumping)
        L += data;
    }
    if (ObjPVTypeL == pvGInverter) {
      const size_t sc = aux.find(';');
      const std::string freq = TrimSpaces(sc == std::string::npos ? std::string() : aux.substr(sc + 1));
      // The text must equal the frequency exactly, so a model whose text names both frequencies,
      // or none, stays under either choice.
      if ((aSpecParam == 1 && freq == "60 Hz") || (aSpecParam == 2 && freq == "50 Hz")) continue;
    }
    if (!L.empty()) {
      const TSortObject* k = SortObject(no);
      // The colour goes last because ListLineColor reads the last field of a row. A favourite's
      // colour wins over that of a user's file, except in favourites mode, where it is left out.
      if (YearMode != ymFavorite && fFavorList[i])
        L += ";" + ListLineColorField(kColorFavoriteLine);
      else if (k && k->IsUserData())
        L += ";" + ListLineColorField(kColorUserFileLine);
    }
    if (ObjPVTypeL == pvRegulPumping) P = L;
    // The list's own "not defined" entry (no file behind it) is no contact to show either.
    if ((ObjPVTypeL == pvAddress || ObjPVTypeL == pvClient) && fListColBox &&
        (fabr == notDefined || (fabr.empty() && GetNomFByFileNo(no).empty())))
      continue;
    // The row carries the element number, not its position, so a selection leads to the right
    // element whatever the order.
    if (!L.empty() && fListColBox) fListColBox->AddObject(L, no);
    if (!P.empty()) {
      if (ComboBox) ComboBox->AddObject(P, no);
      if (ListBox) ListBox->AddObject(P, no);
    }
  }
  // The working columns are released; fListeNoObj stays as the display order for callers without controls.
  for (auto* v : {&fPar1List, &fPar2List, &fPar3List, &fPar4List}) v->clear();
  for (auto* v : {&fNameCombo, &fFabrCombo, &fDataCombo, &fAuxCombo, &fTriCombo}) v->clear();
  fFavorList.clear();
}

}  // namespace tarvik
