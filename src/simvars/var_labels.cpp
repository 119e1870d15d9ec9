// Texts of one simulation variable: its label adapted to the system of the variant that owns it, the turning of a
// variable into the heading of its group, its values as text in their display unit (one value, a column with an
// optional header, the column of dates) and the developer's dump.
#include "simvars/var_labels.h"

#include <algorithm>

#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/tags/units_display.h"
#include "util/text/dates.h"
#include "util/text/enum_info.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

const TUnits& Units() {
  static const TUnits kDefaultUnits;
  // The global pointer is tested at each call, so units installed later are picked up; until then
  // the default object serves.
  return GlobalUnits ? *GlobalUnits : kDefaultUnits;
}

// Clamping comes before the narrowing cast, which would otherwise wrap: 300 would become 44 and -1
// would become 255.
uint8_t Width(int n) { return static_cast<uint8_t>(std::clamp(n, 0, 255)); }

// The label of the unused energy, by the kind of the variant's system.
std::string UnusedEnergyLabel(const TVariantContext& variant, const TSystemContext& sys, std::string base) {
  // Only the grid case combines several reasons in one pair of parentheses; the DC grid and
  // pumping cases replace the whole text by one of their own.
  switch (sys.SystemType()) {
    case stGrid: {
      std::string s = T("UnusedEnergy", toCapital) + " (";
      if (sys.usesGridStorage()) {
        s += T("BatteryFull");
        // The comma is written only when a second reason is sure to follow. With storage and no
        // injection the text reads UnusedEnergy (BatteryFull, NoGridInjection), each word standing
        // for its translation.
        if (sys.IsNoGridInjection()) s += ", ";
      }
      // Exactly one branch of this chain runs and each one closes the parenthesis opened above, so
      // a new branch must close it as well. The injection limit is tested first and hides the
      // storage strategy.
      if (sys.IsNoGridInjection())
        s += T("NoGridInjection") + ")";
      else if (variant.usesGridStorage() && variant.GridStorageStrategy() == gsWeakGrid)
        s += ")";
      else if (variant.usesGridStorage())
        s += " " + T("OrConvOverload") + ")";
      else
        s += T("GridOFF") + ")";
      return s;
    }
    case stDCGrid:
      return T("EUnused_DCGrid", toCapital);
    case stBattery:
      return T("UnusedEnergy", toCapital) + " (" + T("BatteryFull") + ")";
    case stPumping:
      return T("EUnused_Pumping", toCapital);
    default:
      // Other system kinds keep the label that the caller had already found.
      return base;
  }
}

// Sets the thread's "write with the user's decimal character" switch for the life of the object.
class TDecCarWScope {
 public:
  // The former value is saved rather than assumed false, so nested scopes each restore what they
  // found, also when an exception leaves the block.
  TDecCarWScope() : fVars(ThreadGlobalVars()), fSaved(fVars.DecCarW) { fVars.DecCarW = true; }
  ~TDecCarWScope() { fVars.DecCarW = fSaved; }
  // A copy would restore the switch a second time, at the end of its own life, so copying is ruled
  // out.
  TDecCarWScope(const TDecCarWScope&) = delete;
  TDecCarWScope& operator=(const TDecCarWScope&) = delete;

 private:
  TGlobalVars& fVars;
  bool fSaved;
};

}  // namespace

const TVarOwnerContext* VarOwnerContext(const TVarSimul& aVarSimul) {
  if (aVarSimul.ParentList != nullptr && aVarSimul.ParentList->Parent != nullptr) return aVarSimul.ParentList->Parent;
  return OwnerContextOf(aVarSimul.Parent);
}

// ---------------------------------------------------------------------------------------------------------------
// Label

std::string TVarSimul::Libelle(tSystemType /*aSystemType*/, bool /*aConcentration*/, bool aTest) {
  // The two unnamed parameters have no effect: system kind and concentration are taken from the
  // owning variant. The label is built in two stages, first a neutral text for the identifier,
  // then the adaptations for that variant. viNone and viLast skip both and give an empty text.
  std::string result;
  const std::string k = (VarIdent == viNone || VarIdent >= viLast) ? std::string() : VarIdentToStr(VarIdent);
  if (!k.empty()) {
    // A variable named in the texts takes its translated name; the others their description of the variable
    // table, never a name made up from the identifier.
    result = T(k, toCapital, true);
    // A translation that merely repeats the identifier counts as missing, and field 10 of the
    // definition, without its padding, takes its place.
    if (result.empty() || SameTextAscii(result, k))
      result = std::string(TrimSpacesView(DefinitionField(VarDefinition(VarIdent), 10)));
    const TVarOwnerContext* owner = VarOwnerContext(*this);
    const TVariantContext* variant = owner != nullptr ? owner->AsVariant() : nullptr;
    // A variable whose owner is not a variant keeps the neutral label. The system and the array
    // may each be null even with a variant, hence the tests in the cases below.
    if (variant != nullptr) {
      const TSystemContext* sys = variant->Systeme();
      const TArrayContext* arr = variant->MainArray();
      switch (VarIdent) {
        case viT_Amb:
          result = T("T_Ambient", toCapital);
          break;
        case viGlobEff:
          if (arr != nullptr && arr->IsConcentrating()) result = T("NormalBeamEffective", toCapital);
          break;
        case viSpctCor:
          if (arr == nullptr) break;
          // The first match wins: an array with the Sandia model gets that suffix even if it is
          // also amorphous or concentrating. The first two branches add to the label, the third
          // replaces it.
          if (arr->UsesSandiaModel())
            result += " (" + T("SandiaModel") + ")";
          else if (arr->UsesAmorphous())
            result += " " + T("ForAmorphous");
          else if (arr->IsConcentrating())
            result = T("CPVSpecificLoss", toCapital);
          break;
        case viEUnused:
          if (sys != nullptr) result = UnusedEnergyLabel(*variant, *sys, result);
          break;
        case viE_Miss:
          if (sys != nullptr && sys->SystemType() == stDCGrid) result = T("E_Miss_DCGrid", toCapital);
          break;
        default:
          break;
      }
    }
  }
  if (result.empty() && !aTest) result = std::string(TrimSpacesView(DefinitionField(VarDefinition(VarIdent), 10)));
  return result;
}

// ---------------------------------------------------------------------------------------------------------------
// Group heading

void TVarSimul::SetGroupVar(TVarIdent aVarIdent) {
  // Walks the table in order and remembers the latest group row met, up to and including
  // aVarIdent. With group rows at 1 and 10, variable 12 gives row 10. VarIdent and VarStore of
  // this object serve as working fields, so their former values are lost. An identifier that is
  // not in the table never stops the walk and ends with the last group.
  TVarIdent heading = viNone;
  for (int i = kFirstVarIdent; i <= kLastVarIdent; ++i) {
    VarIdent = static_cast<TVarIdent>(i);
    VarStore = VarStoreFromDefinition(VarIdent);
    // This test comes before the break so that a group row asked for its heading gives itself.
    if (VarStore == vsGroup) heading = VarIdent;
    if (VarIdent == aVarIdent) break;
  }
  VarIdent = heading;
  // The walk has left VarStore at the last row visited; the defaults are reloaded once VarIdent
  // holds the heading.
  SetDefaultValues('*', kAllVarCategories);
}

// ---------------------------------------------------------------------------------------------------------------
// Values as text

std::string TVarSimul::GetStringValue(int aNoVal, tVarAcc aVarAcc, int aNCarCol) {
  // Pumped and used water are shown as volumes, not as volumes per period.
  tUnitVarType kind = VarType;
  if (VarIdent == viWPumped || VarIdent == viW_Used) kind = tUnitVarType::vtWaterVol;
  const tUnitIdent u = Units().UnitByVType(kind, aVarAcc, utGlob, ucCurrent, usUnits);
  const double x = ValueN(aNoVal, aVarAcc, u, 1.0);
  // Has to live until the number is formatted; the switch goes back to its former state when the
  // method returns.
  TDecCarWScope decimalChar;
  if (aNCarCol > 0) return ReStr(x, Width(aNCarCol), 3);
  // The decimals are raised to at least 0 before the cast, since -1 would become 255.
  return ReStrCompact(x, static_cast<uint8_t>(std::max(SignifDecimals(x, 5, 4), 0)));
}

std::vector<std::string> TVarSimul::GetStringColumn(tVarAcc aVarAcc, bool aHeader, int aNCarCol) {
  // A negative count is raised to 0; cast to size_t it would ask reserve for an enormous size.
  const int n = std::max(GetNEntries(aVarAcc), 0);
  std::vector<std::string> col;
  col.reserve(static_cast<size_t>(n) + (aHeader ? 3 : 0));
  // The header takes three rows: name, unit and an empty one. Twelve months with a header thus
  // give 15 rows, the first value at index 3.
  if (aHeader) {
    std::string name = VarIdentToStr(VarIdent);
    std::string unit = TUnits::UName(Units().UnitByVType(VarType, aVarAcc, utGlob, ucCurrent, usUnits));
    if (aNCarCol > 0) {
      name = LeftChars(name, aNCarCol);
      // The unit is padded to the column width, then cut, because padding alone leaves a longer
      // unit at its full length.
      unit = LeftChars(PadLeft(unit, aNCarCol), aNCarCol);
    }
    col.push_back(std::move(name));
    col.push_back(std::move(unit));
    col.emplace_back();
  }
  for (int i = 1; i <= n; ++i) col.push_back(GetStringValue(i, aVarAcc, aNCarCol));
  return col;
}

std::vector<TDate> TVarSimul::GetDatesColumn(tVarAcc aVarAcc) const {
  const int n = std::max(GetNEntries(aVarAcc), 0);
  std::vector<TDate> dates;
  dates.reserve(static_cast<size_t>(n));
  // Entry numbers start at 1 as in GetStringColumn, so date and value of one entry share an index
  // when that column has no header; with a header the values lie three rows further down.
  for (int i = 1; i <= n; ++i) dates.push_back(DateN(i, aVarAcc));
  return dates;
}

// ---------------------------------------------------------------------------------------------------------------
// Developer dump

std::string TVarSimul::DisplayStr(int aOptions) {
  // aOptions is a set of bits, each adding its own block in this order: 1 the definition fields, 2
  // the value arrays, 4 the months and the year, 8 the first hours. For example, 5 gives blocks 1
  // and 4.
  const std::string nl = "\r\n";
  std::string s;
  if (aOptions & 1) {
    s += "Index in list =" + IntStr(IndexList()) + nl;
    s += "Acronym = " + Acronym + nl;
    s += "Libelle = " + Libelle(stNone, false, false) + nl;
    s += "ShortLib = " + ShortLib + nl;
    s += "OldIndex = " + IntStr(OldIndex) + nl;
    s += "VarIdent = " + std::string(EnumName(VarIdent)) + nl;
    s += "VarType = " + std::string(EnumName(VarType)) + nl;
    s += "VarAcc = " + std::string(EnumName(VarAcc)) + nl;
    s += "VarMode = " + std::string(EnumName(VarMode)) + nl;
    s += "VarModeSS=" + std::string(EnumName(VarModeSs)) + nl;
    s += "VarStore = " + std::string(EnumName(VarStore)) + nl;
    s += "StoreMode =" + std::string(EnumName(fStoreMode)) + nl;
    s += "VarIdent1 =" + std::string(EnumName(VarAssoc1)) + nl;
    if (VarAssoc2 != viNone) s += "VarIdent2 =" + std::string(EnumName(VarAssoc2)) + nl;
    if (VarAssoc3 != viNone) s += "VarIdent3 =" + std::string(EnumName(VarAssoc3)) + nl;
    if (VarAssoc4 != viNone) s += "VarIdent4 =" + std::string(EnumName(VarAssoc4)) + nl;
    s += "DateDebut=" + DateStr(DateDebut, "dd/mm/yy hh:nn") + nl;
    s += "NValHor / Day / Month=" + IntStr(NValHor) + " / " + IntStr(NValDay) + " / " + IntStr(NValMonth) + nl;
  }
  if (aOptions & 2) {
    // Generic because the arrays hold different element types. It appends directly to s, so the
    // order of the calls is the order of the lines.
    auto arrayLine = [&](const auto& arr, const char* nilText, const char* label) {
      s += arr.empty()
               ? std::string(nilText)
               : std::string(label) + ArrayAddressStr(arr) + ", NVal=" + IntStr(static_cast<int32_t>(arr.size()));
      s += nl;
    };
    s += "Variables de simulation" + nl;
    arrayLine(ValHorSingle, "ValHorSingle=NIL", "ValHorSingle = ");
    arrayLine(ValDaySingle, "ValDaySingle=NIL", "ValDaySingle = ");
    s += "Variables de stockage fichiers" + nl;
    arrayLine(ValHorWord, "ValHorWord=NIL", "ValHorWord = ");
    arrayLine(ValDayWord, "ValDayWord=NIL", "ValDayWord = ");
    s += "Variables mensuelles" + nl;
    arrayLine(ValMonth, "ValMonth=NIL", "Month = ");
    // At most 12 entries are listed, so the year entry stays out; a shorter array is listed as far
    // as it goes.
    if (!ValMonth.empty())
      s += RealDynArrayStr(ValMonth, std::min<int>(12, static_cast<int>(ValMonth.size())), 7, 1, ' ') + nl;
  }
  if (aOptions & 4) {
    s += "Variable " + VarIdentToStr(VarIdent) + nl;
    const tUnitIdent unit = VarType == tUnitVarType::vtIrrad ? uikWh_m2 : uikWh;
    tUnitsAff aff;
    // June, the sixth entry, sets the display unit once for all lines, so the months and the year
    // can be compared directly. With fewer than six entries the reference is 0.
    const double ref = ValMonth.size() >= 6 ? ValMonth[5] / 3.6 : 0.0;
    UnitsAffByThresholds(aff, ref, unit, 200, 2000, 20000, 0, 0, 0);
    for (int m = 1; m <= 12; ++m) {
      // Months are numbered from 1 and the array from 0. A month beyond the end of the array is
      // shown as 0 instead of being read.
      const double v = m <= static_cast<int>(ValMonth.size()) ? ValMonth[static_cast<size_t>(m - 1)] / 3.6 : 0.0;
      s += MonthName(m, 0, true) + "  " + aff.Value_UStr(v, 0) + nl;
    }
    // The year is entry 14, at index 13, so the array must hold at least 14 values; otherwise 0 is
    // shown.
    const double y = ValMonth.size() >= 14 ? ValMonth[13] / 3.6 : 0.0;
    s += "Year  " + aff.Value_UStr(y, 0) + nl;
  }
  if (aOptions & 8) {
    s += "\r\n\nValues Unavail = 1 or 0" + nl;
    for (int d = 1; d <= 5; ++d) {
      s += "Day" + IntStr(d, 3) + ":    ";
      for (int h = 0; h < 24; ++h) {
        // Hours of successive days follow each other: day 2, hour 3 is index 24 * 1 + 3 = 27.
        // Hours beyond the array print as 0, so the block has five rows of 24 whatever the period.
        const size_t k = static_cast<size_t>(24 * (d - 1) + h);
        const double x = k < ValHorSingle.size() ? static_cast<double>(ValHorSingle[k]) : 0.0;
        s += IntStr(static_cast<int32_t>(std::lround(x)), 2);
      }
      s += nl;
    }
  }
  return s;
}

}  // namespace tarvik
