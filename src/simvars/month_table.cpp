/*
 * Holds the built-in definitions of the monthly result tables and turns them into TMonthTable
 * objects with variable columns, a title key and system kinds. The constructor calls SetValues,
 * which looks up the definition by ordinal and parses its column text. SetColumn and CleanUp then
 * adjust the columns and NColEff together. SharedMonthTable keeps one changeable object for each
 * identifier, so what one caller sets there is what the next caller finds. A view that wants to
 * drop columns works on its own copy, made with CopyInst.
 */
#include "simvars/month_table.h"

#include "simvars/var_simul_list.h"
#include "util/core/texts.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// One built-in table. Columns holds names separated by ';', and the blanks in it only align the
// source, since SetValues removes them. An entry's place in kMonthTableDefs is its ordinal in
// tMonthTableIdent, so a new identifier needs its entry at the same place or each later table gets
// its neighbour's columns.
struct TMonthTableDef {
  tSystemTypes Systems;
  std::string_view TitleKey;
  std::string_view Columns;
};

// Single bits, so that one entry can serve several kinds: kB | kP marks a table for both battery
// and pumping systems.
constexpr tSystemTypes kG = SystemTypeBit(stGrid);
constexpr tSystemTypes kD = SystemTypeBit(stDCGrid);
constexpr tSystemTypes kB = SystemTypeBit(stBattery);
constexpr tSystemTypes kP = SystemTypeBit(stPumping);

// The built-in tables, in identifier order.
constexpr std::array<TMonthTableDef, kMonthTableCount> kMonthTableDefs = {{
    {0, "", ""},  // mtbNone
    {kG, "BalancesAndMainResults", "GlobHor; DiffHor;   T_Amb; GlobInc; GlobEff;  EArray;  E_Grid;      PR"},
    {kD, "BalancesAndMainResults", "GlobHor;   T_Amb; GlobInc; GlobEff; EArrMPP;  EArray;  E_User;  E_Load"},
    {kB, "BalancesAndMainResults", "GlobHor; GlobEff; E_Avail; EUnused;  E_Miss;  E_User;  E_Load; SolFrac"},
    {kP, "BalancesAndMainResults", "GlobEff; EArrMPP; E_PmpOp; ETkFull;  H_Pump; WPumped;  W_Used;  W_Miss"},
    {kAllSystemKinds, "MeteoAndIncidentEnergy",
     "GlobHor; DiffHor; T_Amb;   WindVel; GlobInc; DifSInc; Alb_Inc; DifS_Gl"},
    {kAllSystemKinds, "EffectiveIncidentEnergy_TransposIAMShadings",
     "GlobHor; GlobInc; GlobHrz; GlobShd; GlobIAM; GlobSlg; GlobEff; DiffEff"},
    {kAllSystemKinds, "OpticalFactors_TransposIAMShadings",
     "GlobHor; GlobInc; FTransp; FIAMBm;   FIAMGl;  FShdBm; FShdGl;  FIAMShd"},
    {kG, "DetailedSystemLosses", "ShdElec; ModQual; MisLoss; OhmLoss; EArrMPP; InvLoss; EACOhmL; EMVTrfL"},
    {kG, "DetailedInverterlosses", "EOutInv; EffInvR; InvLoss; IL_Oper; IL_Pmin; IL_Pmax; IL_Vmin; IL_Vmax; IL_Imax"},
    {kG, "EnergyUseAndUsersNeeds", "E_Avail; E_Load;   E_User; E_Grid;  SolFrac;      PR"},
    {kG, "NormalizedPerformanceCoefficients", "Yr;     Lc;       Ya;      Ls;      Yf;     Lcr;     Lsr;      Pr"},
    {kD, "DetailedSystemLosses", "ModQual; MisLoss; OhmLoss; EArrMPP; EArUfix; EUnused; LigLoss"},
    {kD, "EnergyUse", "EArray;  E_User;  OhmLoss; E_Load;  ESupply; UArray;  U_User;  SolFrac"},
    {kB | kP, "LossesInThePVSystem", "ModQual; MisLoss; OhmLoss; EArrMpp; MPPLoss; EArUFix; EUnused; EArray"},
    {kB, "BatteryOperationAndPerformances", " U_Batt; SOCMean; SOC_End; WeCycle; WeState;   MGass; EffBatI; EffBatE"},
    {kB, "BalancesOfCurrentsInTheSystem", " IArray;  IBatCh; IBatDis;  IBGass;  IBSelf;  I_BkUp; EffBatI; EffBatE"},
    {kB, "EnergyUse", " EArray;  E_Load;  E_User;  E_BkUp; SolFrac;   T_LOL;  Pr_LOL"},
    {kD | kB, "NormalizedPerformanceCoefficients", "     Yr;      Lu;      Yu;      Lc;      Ya;      Ls;      Yf;      PR"},
    {kP, "LossesInThePumpingSystem", "EArrMPP; MPPLoss; EPmpThr; EPmpOvr; E_PmpAv; ELowLev; ETkFull; E_PmpOp"},
    {kAllSystemKinds, "CustomTable", ""},
    {kAllSystemKinds, "", ""},  // mtHourlyAver
    {0, "", ""},                // mtbLast
}};

}  // namespace

std::string_view MonthTableColumnsText(tMonthTableIdent aMonthTableIdent) {
  if (aMonthTableIdent >= kMonthTableCount) return {};
  return kMonthTableDefs[aMonthTableIdent].Columns;
}

// MonthTableIdent must be set before the body runs, because SetValues picks the definition by it.
// NColEff is set here since SetValues leaves it alone.
TMonthTable::TMonthTable(tMonthTableIdent aMonthTableIdent) : MonthTableIdent(aMonthTableIdent) {
  TitleCustom.clear();
  NColEff = kMonthTableColumns;
  SetValues({});
}

void TMonthTable::SetValues(std::string_view aMonthTableStr) {
  if (MonthTableIdent != mtbNone && MonthTableIdent < mtbLast) {
    const TMonthTableDef& def = kMonthTableDefs[MonthTableIdent];
    Systems = def.Systems;
    TitleIdent = MonthTableIdent == mtHourlyAver ? std::string() : std::string(def.TitleKey);
  }
  // An empty argument restores the built-in columns, which also undoes earlier SetColumn or
  // CleanUp changes to them.
  const std::string_view text = aMonthTableStr.empty() ? MonthTableColumnsText(MonthTableIdent) : aMonthTableStr;
  int pos = 1;
  // All ten columns are rewritten. A text with eight names leaves columns 9 and 10 at viNone,
  // while NColEff keeps its former value.
  for (int col = 0; col < kMonthTableColumns; ++col) {
    const std::string name = RemoveAllSpaces(ExtractField(text, pos, ';'));
    VarMonth[col] = name.empty() ? viNone : StrToVarIdent(name);
  }
}

// viNone is ignored, so a column cannot be emptied this way. Going from NColEff 3 to column 7
// makes it 7, and columns 4 to 6 keep what they held.
void TMonthTable::SetColumn(int aNoCol, TVarIdent aVarident) {
  if (aNoCol < 1 || aNoCol > kMonthTableColumns || aVarident == viNone) return;
  VarMonth[aNoCol - 1] = aVarident;
  if (aNoCol > NColEff) NColEff = aNoCol;
}

// Packs in place: NColEff never passes i, so no unread column is overwritten. With held variables
// in columns 1 and 3 only, column 3 moves to 2, its old place becomes viNone and the result is 2.
// Variables the list lacks are skipped, not erased, so only the first NColEff columns count
// afterwards. A null list gives 0.
int TMonthTable::CleanUp(const TVarSimulList* aVarList) {
  NColEff = 0;
  for (int i = 1; i <= kMonthTableColumns; ++i) {
    const TVarIdent id = VarMonth[i - 1];
    if (id == viNone || !aVarList || !aVarList->Contains(id)) continue;
    ++NColEff;
    VarMonth[NColEff - 1] = id;
    if (i > NColEff) VarMonth[i - 1] = viNone;
  }
  return NColEff;
}

std::string TMonthTable::Title() const {
  if (MonthTableIdent == mtGDPB_Custom && !TitleCustom.empty()) return TitleCustom;
  if (TitleIdent.empty()) return {};
  return T(TitleIdent);
}

// Lists all ten columns, including those beyond NColEff.
std::string TMonthTable::DisplayStr() const {
  std::string s = "NColEff = " + std::to_string(NColEff) + "\r\n";
  for (TVarIdent id : VarMonth) s += VarIdentToStr(id) + "; ";
  return s;
}

// Copies field by field, so a field added to the class must be added here too.
void TMonthTable::CopyInst(const TMonthTable* aMonthTable) {
  if (!aMonthTable || aMonthTable == this) return;
  MonthTableIdent = aMonthTable->MonthTableIdent;
  NColEff = aMonthTable->NColEff;
  TitleCustom = aMonthTable->TitleCustom;
  TitleIdent = aMonthTable->TitleIdent;
  Systems = aMonthTable->Systems;
  VarMonth = aMonthTable->VarMonth;
}

TMonthTable& SharedMonthTable(tMonthTableIdent aMonthTableIdent) {
  // Created in the order of the enumeration at their first use rather than at start-up, freed with the program's
  // statics: no static of another file may then meet them unmade, and a table holds the same columns and title key
  // whenever it is made (its title is translated only when asked for).
  static std::array<TMonthTable, kMonthTableCount> tables = [] {
    std::array<TMonthTable, kMonthTableCount> t;
    for (int i = 0; i < kMonthTableCount; ++i) t[i] = TMonthTable(static_cast<tMonthTableIdent>(i));
    return t;
  }();
  // An identifier beyond the enumeration gets the mtbNone table, so the index stays inside the
  // array.
  const int i = aMonthTableIdent < kMonthTableCount ? aMonthTableIdent : mtbNone;
  return tables[i];
}

}  // namespace tarvik
