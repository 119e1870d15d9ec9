// Result variables of a variant (the defaults of its system kind, then those of its options), its monthly result
// tables, and the result getters.
#include <algorithm>
#include <cmath>

#include "project/array/main_array.h"
#include "project/needs/user_needs.h"
#include "project/needs/water_use.h"
#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "simvars/month_table.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/horizon.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// The letter tells TVarSimul::SetDefaultValues which system kind to set its defaults for; a kind
// not listed here passes '*'.
char SystemLetter(tSystemType s) {
  switch (s) {
    case stGrid: return 'G';
    case stDCGrid: return 'D';
    case stBattery: return 'B';
    case stPumping: return 'P';
    default: return '*';
  }
}

// Kinds without a balance table give mtbNone, which callers test before they index MonthTables
// with the result.
tMonthTableIdent BalanceTable(tSystemType s) {
  switch (s) {
    case stGrid: return mtG_Balances;
    case stDCGrid: return mtD_Balances;
    case stBattery: return mtB_Balances;
    case stPumping: return mtP_Balances;
    default: return mtbNone;
  }
}

}  // namespace

// The list is created even when a variable is to be removed, so both branches can use VarList
// without a null test.
void TVCalcul::SetVariable(TVarIdent aVarIdent, bool Exist) {
  if (!VarList) VarList = std::make_unique<TVarSimulList>(this);
  if (Exist)
    VarList->AddVariable(aVarIdent);
  else
    VarList->RemoveVariable(aVarIdent);
}

// Starts the list afresh: whatever it held is cleared, then each identifier from 1 up to viLast
// (excluded) is tried with the defaults of the current system kind.
void TVCalcul::CreateDefaultVariables() {
  if (!VarList) VarList = std::make_unique<TVarSimulList>(this);
  VarList->Clear();
  const char letter = SystemLetter(GetSystemType());
  for (int id = 1; id < static_cast<int>(viLast); ++id) {
    auto v = std::make_unique<TVarSimul>(VarList.get(), this, static_cast<TVarIdent>(id));
    v->DateDebut = VarList->DateBeg;
    v->DateFin = VarList->DateEnd;
    const bool exists = v->SetDefaultValues(letter, kAllVarCategories);
    // A variable enters the list only if it exists for this system kind and its storage is one of
    // these three; otherwise it is freed at the end of the pass.
    if (exists && (v->VarStore == vsSimul || v->VarStore == vsMeas || v->VarStore == vsShow))
      VarList->Add(std::move(v));
  }
  VarList->RebuildIndex();
}

// Rebuilds the tables from scratch for the current system, strategy and options, so changes made
// directly in MonthTables are lost. With aDefault the user's own columns are left out, which is
// how the defaults are obtained.
void TVCalcul::SetContextMonthTables(bool aDefault) {
  const tGridStorageStrategy g = GetgsStrategy();
  const bool sc = UsesSelfConsumption();
  const bool ni = Systeme && Systeme->IsNoGridInjection();
  // A concentrating array collects the beam only: its tables show the beam and the focusing losses.
  const bool conc = fMainArray && fMainArray->IsConcentrating();
  for (int i = 1; i <= 21; ++i) {
    TMonthTable& t = MonthTables[static_cast<size_t>(i)];
    t = TMonthTable(static_cast<tMonthTableIdent>(i));
    t.SetValues("");
    if (i == mtG_Balances && conc) {
      t.SetValues("GlobHor;  T_Amb; BeamInc; GlobEff; EArray;  E_Grid; EffArrB; EffSysB");
    } else if (i == mtG_Balances) {
      t.SetColumn(6, viEArray);
      // Columns 7 to 10 depend on self-consumption, storage strategy and injection. For example,
      // self-consumption without storage and with injection allowed gives viE_User, viE_Solar,
      // viE_Grid and viEFrGrid. SetColumn counts columns from 1, VarMonth from 0, hence index 8
      // for column 9.
      t.SetColumn(7, sc ? viE_User : viE_Grid);
      TVarIdent c8 = viPR;
      if ((sc && g == gsNoStorage) || g == gsSelfConsumption)
        c8 = viE_Solar;
      else if (g == gsWeakGrid)
        c8 = ni ? viEUnused : viE_Grid;
      else if (g == gsPeakShaving)
        c8 = viEBatDis;
      t.SetColumn(8, c8);
      TVarIdent c9 = viNone;
      if (g == gsNoStorage)
        c9 = sc ? (ni ? viEUnused : viE_Grid) : viNone;
      else if (g == gsSelfConsumption)
        c9 = ni ? viEUnused : viE_Grid;
      else if (g == gsPeakShaving)
        c9 = viPR;
      else if (g == gsWeakGrid)
        c9 = viEFrGrid;
      t.VarMonth[8] = c9;
      t.VarMonth[9] = (g == gsNoStorage || g == gsSelfConsumption) ? viEFrGrid : (g == gsWeakGrid ? viE_Miss : viNone);
    }
    if (i == mtGDBP_EffectiveEnergy && conc) t.SetValues("GlobInc; DifLoss; BeamInc; HrzBLss; ShdBLss; FocLoss; GlobEff;");
    if (i == mtGDBP_OpticalFactors && conc)
      t.SetValues("GlobHor; FTransp; GlobInc; FHrzBm; FShdBm; FDifLss; FFocLss; GlobEff");
    // The user's columns overwrite the defaults from column 7 on. An empty one doesn't advance the
    // position, so the next moves left, and columns not reached keep their default: three
    // variables set fill columns 7 to 9 and leave column 10.
    if (!aDefault && i >= 1 && i <= 4) {
      int col = 7;
      for (TVarIdent c : {TableCol_7, TableCol_8, TableCol_9, TableCol_10})
        if (c != viNone) t.VarMonth[static_cast<size_t>(col++ - 1)] = c;
    }
  }
}

// Copies columns 7 to 10 of the balance table, as it stands now, into the TableCol fields. The
// result tells whether one of them differed; the variant isn't marked as edited here.
bool TVCalcul::MTable_Default_To_Custom() {
  const tMonthTableIdent b = BalanceTable(GetSystemType());
  if (b == mtbNone) return false;
  const TMonthTable& t = MonthTables[static_cast<size_t>(b)];
  bool changed = false;
  TVarIdent* cols[4] = {&TableCol_7, &TableCol_8, &TableCol_9, &TableCol_10};
  for (int k = 7; k <= 10; ++k) {
    if (*cols[k - 7] != t.Column(k)) changed = true;
    *cols[k - 7] = t.Column(k);
  }
  return changed;
}

std::array<TVarIdent, 4> TVCalcul::DefaultTableColumns() {
  std::array<TVarIdent, 4> cols{viNone, viNone, viNone, viNone};
  const tMonthTableIdent b = BalanceTable(GetSystemType());
  if (b == mtbNone || !Systeme) return cols;
  // The defaults are built in MonthTables itself, so the second call must follow the reading to
  // bring the user's columns back.
  SetContextMonthTables(true);
  for (int k = 7; k <= 10; ++k) cols[static_cast<size_t>(k - 7)] = MonthTables[static_cast<size_t>(b)].Column(k);
  SetContextMonthTables(false);
  return cols;
}

bool TVCalcul::MTable_Custom_To_Default() {
  if (!Systeme) return false;
  // The comparison below needs the pure defaults, so the tables are first rebuilt without the
  // user's columns.
  SetContextMonthTables(true);
  const tMonthTableIdent b = BalanceTable(GetSystemType());
  if (b == mtbNone) return false;
  TMonthTable& t = MonthTables[static_cast<size_t>(b)];
  TVarIdent* cols[4] = {&TableCol_7, &TableCol_8, &TableCol_9, &TableCol_10};
  bool changed = false;
  for (int k = 7; k <= 10; ++k) {
    if (*cols[k - 7] != t.Column(k)) {
      SetObjectEdited();
      changed = true;
    }
    t.VarMonth[static_cast<size_t>(k - 1)] = *cols[k - 7];
  }
  // Empty columns and repeated variables go; the following columns move left.
  for (int k = 10; k >= 7; --k) {
    const TVarIdent c = t.Column(k);
    bool drop = c == viNone;
    // The comparison covers all columns to the left, the first six included, so the leftmost of
    // two equal variables stays.
    for (int j = 1; j < k && !drop; ++j) drop = t.Column(j) == c;
    if (!drop) continue;
    // Going from right to left, the shift moves only columns already checked. With A, none, A, B
    // in columns 7 to 10, the second A goes, then the empty one, which leaves A, B, none, none.
    for (int j = k; j < 10; ++j) t.VarMonth[static_cast<size_t>(j - 1)] = t.VarMonth[static_cast<size_t>(j)];
    t.VarMonth[9] = viNone;
  }
  // The fields take the compacted order, so that the next SetContextMonthTables(false) gives the
  // same columns.
  for (int k = 7; k <= 10; ++k) *cols[k - 7] = t.Column(k);
  return changed;
}

// ---- Getters ----

double TVCalcul::TotalOf(TVarIdent aVarIdent, tVarAcc aVarAcc, tUnitIdent aUnit) const {
  if (!VarList) return 0.0;
  // A variable absent from the list counts as zero, so the getters below can't tell it from a true
  // zero. These two identifiers are asked of the list even when it doesn't contain them.
  if (aVarIdent != viTMeas && aVarIdent != viEUseful && !VarList->Contains(aVarIdent)) return 0.0;
  return VarList->ValueN(aVarIdent, 14, aVarAcc, aUnit, 1.0);
}

double TVCalcul::GetUsefulEnergy(tUnitIdent aUnits, bool aRenormYear) const {
  double e = TotalOf(viEUseful, vaYear, aUnits);
  if (aRenormYear) {
    const double h = TotalOf(viTMeas, vaYear, uiNone);
    // A partial year is scaled to 8760 hours: 4380 hours double the energy. From 8750 hours on,
    // the year counts as complete.
    if (h > 0 && h < 8750) e *= 8760.0 / h;
  }
  return e;
}

double TVCalcul::GetAnnualProduction(tUnitIdent aUnit) const {
  if (GetSystemType() == stPumping) return 0.0;
  const double x = TotalOf(viTMeas, vaYear, uiNone);
  // Without simulated hours there is no production to give, and the scaling below would divide by
  // zero.
  if (x <= 1) return 0.0;
  const bool gridOnly = GetSystemType() == stGrid && !UsesSelfConsumption() && !usesGridStorage();
  double e = TotalOf(gridOnly ? viE_Grid : viE_Avail, vaYear, aUnit);
  // Unlike GetUsefulEnergy, this scaling isn't optional: 2190 hours multiply the energy by four.
  if (x < 8750) e *= 8760.0 / x;
  return e;
}

double TVCalcul::GetMaxEnergykWh() const {
  double e = 0.0;
  if (HasValidResults() && VarList) {
    if (VarList->Contains(viEArrMPP))
      e = TotalOf(viEArrMPP, vaMonth, uikWh);
    else if (VarList->Contains(viEArrNom))
      e = TotalOf(viEArrNom, vaMonth, uikWh);
  }
  // Without usable results, the array's nominal power times 1000 stands in, so that a unit can be
  // suggested before any simulation.
  if (e < 1e-9) e = PNomArray() * 1000.0;
  return e;
}

tUnitIdent TVCalcul::SuggestedEnergyUnits() const {
  const double e = GetMaxEnergykWh();
  // The limits themselves belong to the smaller unit. An array of nominal power 60 without results
  // counts as 60000 and gets MWh.
  if (e > 5000000.0) return uiGWh;
  if (e > 50000.0) return uiMWh;
  return uikWh;
}

// The energy isn't scaled to a full year here, so a partial simulation gives the yield of its own
// period.
double TVCalcul::GetSpecificProd() const {
  const double p = PNomPV();
  return p > 1e-9 ? GetUsefulEnergy(uikWh, false) / p : 0.0;
}

double TVCalcul::GetEArrMPP(tUnitIdent aUnits) const { return TotalOf(viEArrMPP, vaYear, aUnits); }
double TVCalcul::GetWPumped(tUnitIdent aUnits) const { return TotalOf(viWPumped, vaYear, aUnits); }
double TVCalcul::GetEnergyPump(tUnitIdent aUnits) const { return TotalOf(viE_PmpOp, vaYear, aUnits); }
double TVCalcul::GetUnusedEnergy(tUnitIdent aUnits) const { return TotalOf(viETkFull, vaYear, aUnits); }
double TVCalcul::GetEHydro(tUnitIdent aUnits) const { return TotalOf(viE_Hydro, vaMonth, aUnits); }

double TVCalcul::GetWNeeds(tUnitIdent aUnits) const {
  if (!UserNeeds || !UserNeeds->WaterUse) return 0.0;
  return UserNeeds->WaterUse->FlowValAn() / TUnits::Mult(aUnits, vaYear, 13, 1.0);
}

double TVCalcul::GetMissingWater() const {
  const double w = GetWNeeds(uim3_year);
  // Needs of 1000 and 900 pumped give 10 percent missing. Needs near zero give 0 instead of a
  // division by zero.
  return w > 0.01 ? (w - GetWPumped(uim3_year)) * 100.0 / w : 0.0;
}

double TVCalcul::GetUnusedFrac() const {
  const double e = GetEArrMPP(uikWh);
  return e > 0.01 ? GetUnusedEnergy(uikWh) * 100.0 / e : 0.0;
}

double TVCalcul::GetPumpSpecEnergy() const {
  const double w = GetWPumped(uim3);
  return w > 0.01 ? GetEnergyPump(uikWh) / w : 0.0;
}

// Share of the array's energy at maximum power that reaches the pump; GetPumpEffic continues from
// there to hydraulic energy. With 1000, 800 and 320 kWh the two give 80 and 40 percent.
double TVCalcul::GetSystemEffic() const {
  const double e = GetEArrMPP(uikWh);
  return e > 0.01 ? GetEnergyPump(uikWh) * 100.0 / e : 0.0;
}

double TVCalcul::GetPumpEffic() const {
  const double p = GetEnergyPump(uikWh);
  return p > 0.1 ? GetEHydro(uikWh) * 100.0 / p : 0.0;
}

double TVCalcul::GetBifacialPR() const {
  const double pr = TotalOf(viPR, vaMonth, uiNone);
  const double g = TotalOf(viGlobInc, vaMonth, uiNone);
  const double b = TotalOf(viGlobBak, vaMonth, uiNone);
  const double s = TotalOf(viBackShd, vaMonth, uiNone);
  // The ratio is referred to front and rear irradiation together: a PR of 0.88 with 1800 in front
  // and 180 behind becomes 0.88 / 1.1 = 0.8. Without rear variables the sum is zero and the PR
  // stays unchanged.
  return std::fabs(g) > 1e-9 ? pr / ((b + s) / g + 1.0) : pr;
}

}  // namespace tarvik
