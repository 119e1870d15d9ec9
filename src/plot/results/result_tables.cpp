#include "plot/results/result_tables.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

int ResultTabRound(double x) { return static_cast<int>(std::nearbyint(x)); }

const TUnits& ResultTabUnits() {
  static const TUnits kInitialUnits;
  return GlobalUnits ? *GlobalUnits : kInitialUnits;
}

// The label of the k-th monthly value: the full month name for a reference or synthetic year, else the short
// name and the two-digit year.
std::string ResultTabMonthLabel(const TVarSimulList& aList, int k, bool aWithoutYear) {
  const TDate d = aList.DateMes(k, vaMonth);
  if (aWithoutYear) return MonthName(d.Month, 0, true);
  char yy[8];
  std::snprintf(yy, sizeof yy, "%02d", d.Year % 100);
  return MonthName(d.Month, 1, true) + "  " + yy;
}

std::string ResultTabPeriodLabel(int aNValMens) {
  return T(aNValMens == 12 ? "Year_fem" : "Period", toCapital);
}

// Decimals of a monthly column by its unit kind, for its largest monthly value x.
int ResultTabDecimals(tUnitVarType aKind, double x) {
  using enum tUnitVarType;
  switch (aKind) {
    case vtEnergy: case vtEnerPF: case vtIrrad: case vtFlowR: case vtHead: case vtVolPmp:
      return SignifDecimals(x, 4, 3);
    case vtEffic: return SignifDecimals(x / 2, 3, 2);
    case vtTemper: case vtZIrrad: case vtYFactor: return 2;
    case vtWindVel: case vtVoltage: case vtCurrent: case vtWaterVol: return 1;
    case vtLiqVol: case vtFactor: return 3;
    default: return 0;
  }
}

}  // namespace

// ---- TResultTab ----

TResultTab::TResultTab(tTablMode aTablMode, const TMonthTable& aMonthTable, TVarSimulList& aList,
                       const TResultTabInputs& aIn, bool aPrintTitle, bool aPrintLegend)
    : TTableau(aTablMode, {}, 690, aPrintLegend ? 520 : 350), fList(aList), fIn(aIn) {
  MonthTable.CopyInst(&aMonthTable);
  fPrintLegend = aPrintLegend;
  TypeTab = aTablMode == tmPrint ? 2 : 1;
  if (aPrintTitle) {
    TitTab1 = aIn.Comment;
    TitTab2 = MonthTable.Title();
  }
  DateDebW = aList.DateBeg;
  DateFinW = aList.DateEnd;
  SetUnits_NDec();
  // Twelve month rows at least, more when the list holds more months.
  NLig = std::max(aList.NValMonth(), 12) + 3;
  NCol = MonthTable.CleanUp(&aList) + 1;
  const double s = TableScreenMetrics().Scale;
  Interligne = ResultTabRound((TypeTab == 2 ? 16 : 20) * s);
  XT = YT = ResultTabRound(5 * s);
  WT = 690 - 2 * XT;
  SetupStandard();
  Colonne[1].Dimension += 25;
  Ligne[2].Cadre = 0;
  Ligne[2].PosText = 0;
  Ligne[3].Cadre = 1;
  Ligne[3].PosText = 4;
  Ligne[3].Dimension = Interligne + 4;
  Ligne[static_cast<size_t>(NLig)].Dimension = Interligne + 8;
  Ligne[static_cast<size_t>(NLig)].Cadre = 1;
  Ligne[static_cast<size_t>(NLig) + 1].PosText = 2;
  // A single title keeps the base's place: 50 pixels above a table that made room for one title only is off the
  // top of the page.
  if (!TitTab1.empty() && !TitTab2.empty()) {
    XP[1] = XP[2] = XT + WT / 2;
    YP[1] = YT - 50;
    YP[2] = YT - 30;
  }
  SetupCadres(7);
}

TVarIdent TResultTab::ColumnVar(int aSlot) const {
  TVarIdent v = MonthTable.Column(aSlot);
  if (v == viE_BkUp || v == viE_Miss) v = fIn.UsesBackUp ? viE_BkUp : viE_Miss;
  return v;
}

void TResultTab::SetUnits_NDec() {
  NValMens = 0;
  for (int i = 1; i <= kMonthTableColumns; ++i) {
    TVarSimul* v = fList.VarSimulByIdent(ColumnVar(i));
    if (v == nullptr) continue;
    NValMens = std::max<int>(NValMens, v->NValMonth);
    if (v->VarStore == vsShow && v->VarAssoc1 != viNone)
      if (const TVarSimul* a = fList.VarSimulByIdent(v->VarAssoc1)) NValMens = std::max<int>(NValMens, a->NValMonth);
  }
  // The decimals of every column are taken over all the rows shown, so the row count is settled first: taken in
  // the same walk, a column before a longer one would have its decimals from its first months only.
  for (int i = 1; i <= kMonthTableColumns; ++i) {
    TVarSimul* v = fList.VarSimulByIdent(ColumnVar(i));
    if (v == nullptr) continue;
    UnitCol[static_cast<size_t>(i)] = ResultTabUnits().UnitByVType(v->VarType, vaYear, utGlob, ucCurrent, usUnits);
    double x = 0;
    for (int k = 1; k <= NValMens; ++k) x = std::max(x, v->ValueN(k, vaMonth, UnitCol[static_cast<size_t>(i)]));
    NDecCol[static_cast<size_t>(i)] = ResultTabDecimals(v->VarType, x);
  }
}

void TResultTab::Paint() {
  TTableau::Paint();
  SetUnits_NDec();
  // The packed columns: column c shows the c-1-th variable the list holds.
  std::vector<int> slots;
  for (int i = 1; i <= kMonthTableColumns && static_cast<int>(slots.size()) < NCol - 1; ++i)
    if (fList.Contains(ColumnVar(i))) slots.push_back(i);
  const int nVar = static_cast<int>(slots.size());
  Measure().SetFont(FontSizeT(FontSizeStd), true);
  for (int c = 2; c <= nVar + 1; ++c) {
    Colonne[static_cast<size_t>(c)].PosText = 0;
    TextCell(fList.VarSimulByIdent(ColumnVar(slots[static_cast<size_t>(c - 2)]))->Acronym, c, 1);
  }
  Measure().SetFont(FontSizeT(FontSizeStd), false);
  for (int c = 2; c <= nVar + 1; ++c)
    TextCell(TUnits::UName(UnitCol[static_cast<size_t>(slots[static_cast<size_t>(c - 2)])]), c, 2);
  auto cellText = [&](TVarSimulList& aList, int aSlot, int aNo, tVarAcc aAcc) -> std::string {
    TVarSimul* v = aList.VarSimulByIdent(ColumnVar(aSlot));
    if (v == nullptr) return {};
    const double x = v->ValueN(aNo, aAcc, UnitCol[static_cast<size_t>(aSlot)]);
    return std::isfinite(x) ? ReStr(x, 0, static_cast<uint8_t>(NDecCol[static_cast<size_t>(aSlot)])) : std::string();
  };
  auto row = [&](int r, int aNo, tVarAcc aAcc) {
    for (int c = 2; c <= nVar + 1; ++c) {
      const int slot = slots[static_cast<size_t>(c - 2)];
      const std::string s = cellText(fList, slot, aNo, aAcc);
      bool highlight = false;
      if (fIn.Compared != nullptr && fIn.Compared->Contains(ColumnVar(slot)))
        highlight = cellText(*const_cast<TVarSimulList*>(fIn.Compared), slot, aNo, aAcc) != s;
      TextCell(s, c, r, kColumnPosText, highlight);
      ColorCell = kTableDefaultColor;
    }
  };
  for (int r = 3; r <= NValMens + 2; ++r) {
    Measure().SetFont(FontSizeT(FontSizeStd), true);
    TextCell(ResultTabMonthLabel(fList, r - 2, fIn.MeteoWithoutYear), 1, r);
    Measure().SetFont(FontSizeT(FontSizeStd), false);
    row(r, r - 2, vaMonth);
  }
  const int last = NValMens + 3;
  Measure().SetFont(FontSizeT(FontSizeStd), true);
  TextCell(ResultTabPeriodLabel(NValMens), 1, last);
  Measure().SetFont(FontSizeT(FontSizeStd), false);
  row(last, 14, vaYear);
  if (PrintON && fPrintLegend) {
    const int y0 = YT + HT + Interligne;
    TextOutTab(0, 1, XT, y0, T("Legends") + ":");
    int y = y0;
    const int half = ResultTabRound(NCol / 2.0);
    for (int c = 2; c <= nVar + 1; ++c) {
      const int k = c - 1;
      TVarSimul* v = fList.VarSimulByIdent(ColumnVar(slots[static_cast<size_t>(c - 2)]));
      int x = XT + ResultTabRound(55 * EchellePr);
      if (TypeTab == 2 && k > half) x = ResultTabRound(0.58 * WT);
      TextOutTab(0, 1, x, y, v->Acronym);
      TextOutTab(0, 1, x + ResultTabRound(70 * EchellePr), y, v->Libelle(fIn.SystemKind, fIn.Concentrating, false));
      y += Interligne;
      if (TypeTab == 2 && k == half) y = y0;
    }
  }
}

// ---- TResultMensHorTab ----

TResultMensHorTab::TResultMensHorTab(tTablMode aTablMode, TVarIdent aVarIdent, TVarSimulList& aList,
                                     const TResultTabInputs& aIn)
    : TTableau(aTablMode, {}, aTablMode == tmForm ? 0 : 690, aTablMode == tmForm ? 0 : 140),
      Varident(aVarIdent),
      fList(aList),
      fIn(aIn) {}

void TResultMensHorTab::Accumule() {
  NMonths = std::max(fList.NValMonth(), 1);
  Accum2D = TAccum2D(24, NMonths);
  Accum2D.RAZ();
  TVarSimul* v = fList.VarSimulByIdent(Varident);
  if (v == nullptr) return;
  const tUnitIdent unit = v->VarType == tUnitVarType::vtEnergy  ? uikWh
                          : v->VarType == tUnitVarType::vtIrrad ? uiW_m2
                                                                : uiNone;
  WriteLogMsg("Varident = " + VarIdentToStr(Varident) + ", VarType = " + VarTypeToStr(v->VarType) +
                  ", UnitAcc = " + std::string(TUnits::FixedName(unit)),
              "TResultMensHorTab", "Accumule", ltNorm);
  const TDate beg = fList.DateBeg;
  const int begMonths = FullYear(beg.Year) * 12 + beg.Month;
  const int n = fList.NValHour();
  // The values of June at noon (12 to 13 h) are traced, so that a cell of the table can be checked by hand.
  double sample = 0, sampleMin = 1.79e308, sampleMax = -1.79e308;
  int sampleN = 0;
  for (int i = 1; i <= n; ++i) {
    const TDate d = v->DateN(i, vaHour);
    const int row = FullYear(d.Year) * 12 + d.Month - begMonths + 1;
    const double x = v->ValueN(i, vaHour, unit);
    Accum2D.Accumule(d.Hour + 1, row, x);
    if (d.Month == 6 && d.Hour == 12) {
      sample += x;
      sampleMin = std::min(sampleMin, x);
      sampleMax = std::max(sampleMax, x);
      ++sampleN;
      WriteLogMsg("NoMes=" + IntStr(i, 4) + ", DateV = " + DateStr(d, "dd/mm/yy hh:nn") +
                      ", Value = " + ReStr(x, 6, 1) + ", Accum = " + ReStr(sample, 6, 1),
                  "TResultMensHorTab", "Accumule", ltNorm);
    }
  }
  if (sampleN > 0)
    WriteLogMsg("Mean = " + ReStr(sample / sampleN, 6, 2) + ", MinValue = " + ReStr(sampleMin, 6, 2) +
                    ", MaxValue = " + ReStr(sampleMax, 6, 2),
                "TResultMensHorTab", "Accumule", ltNorm);
}

void TResultMensHorTab::SetUnits_NDec(int Opt) {
  const tUnitVarType k = VarTypeOf(Varident);
  const double v = Accum2D.MaxTabValue(TypeHorTab);
  if (k == tUnitVarType::vtEnergy) {
    if (Opt & kHorTabUserUnit) UnitTab = UnitEDlg;
    if (Opt & kHorTabAutoUnit) {
      UnitTab = v < 2000 ? uikWh : uiMWh;
      UnitEDlg = UnitTab;
    }
    const bool mega = UnitTab == uiMWh || UnitTab == uiMW;
    if (TypeHorTab == kHorTabSums) UnitTab = mega ? uiMWh : uikWh;
    else UnitTab = mega ? uiMW : uikW;
  } else if (k == tUnitVarType::vtIrrad) {
    UnitTab = TypeHorTab == kHorTabSums ? uikWh_m2 : uiW_m2;
  } else {
    UnitTab = ResultTabUnits().UnitByVType(k, vaHour, utGlob, ucCurrent, usUnits);
  }
  const bool thousand = (k == tUnitVarType::vtEnergy && (UnitTab == uiMWh || UnitTab == uiMW)) ||
                        (k == tUnitVarType::vtIrrad && UnitTab == uikWh_m2);
  MultTab = thousand ? 1000 : 1;
  if (Opt & kHorTabDecimals) {
    // The digits counted are those of the value shown: in MWh or kWh/m² that is the largest cell divided by 1000
    // (2.5 MWh keeps its decimals; counted in kWh it would read "3").
    NDecTab = SignifDecimals(v / MultTab, 3, 2);
    if (k == tUnitVarType::vtIrrad) NDecTab = UnitTab == uikWh_m2 ? 1 : 0;
    if (k == tUnitVarType::vtTemper) NDecTab = 1;
  }
  if (Opt & kHorTabColumns) {
    NoColDeb = 1;
    NoColEnd = 24;
    if (SupprNull) {
      // Every hour column takes part, the first one too (a value between 0 and 1 h is shown).
      int first = 0, last = 0;
      for (int c = 1; c <= 24; ++c)
        if (Accum2D.ColumnAcc(c) > 1e-9) {
          if (first == 0) first = c;
          last = c;
        }
      if (first > 0) {
        NoColDeb = first;
        NoColEnd = last;
      }
    }
  }
}

void TResultMensHorTab::SetupCadres(int Opt) {
  static const char* kTitles[5] = {"", "MonthlyHourlySumsForXX", "MonthlyHourlyAveragesForXX",
                                   "HourlyMaximumValuesForXX", "HourlyMinimumValuesForXX"};
  TitTab1 = fIn.Comment;
  TitTab2 = T(kTitles[std::clamp(TypeHorTab, 1, 4)], {VarIdentToStr(Varident)}) + " " + TUnits::UName(UnitTab, true);
  if (NoColDeb > 13) {
    TitTab1.clear();
    TitTab2.clear();
  }
  NLig = NMonths + 3;
  NCol = NoColEnd - NoColDeb + 2;
  if (TablMode != tmPrint && WClient < MinClientWidth) WClient = MinClientWidth;
  const double s = TableScreenMetrics().Scale;
  XT = ResultTabRound(5 * s);
  YT = ResultTabRound(40 * s);
  const int d = TablMode == tmPrint ? 25 : NCol;
  WT = ResultTabRound(static_cast<double>(NCol) * WClient / d - 2 * XT - 15);
  SetupStandard();
  Colonne[1].Dimension += 25;
  Ligne[2].Cadre = 0;
  Ligne[2].PosText = 0;
  Ligne[3].Cadre = 1;
  Ligne[3].PosText = 4;
  Ligne[3].Dimension = Interligne + 4;
  Ligne[static_cast<size_t>(NLig)].Dimension = Interligne + 8;
  Ligne[static_cast<size_t>(NLig)].Cadre = 1;
  Ligne[static_cast<size_t>(NLig) + 1].PosText = 2;
  TTableau::SetupCadres(Opt);
}

double TResultMensHorTab::CellValue(int aCol, int aRow) const {
  double x = 0;
  switch (TypeHorTab) {
    case kHorTabSums: x = Accum2D.ValueAcc(aCol, aRow); break;
    case kHorTabMeans: x = Accum2D.MeanValue(aCol, aRow); break;
    case kHorTabMaxima: x = Accum2D.NValAcc(aCol, aRow) > 0 ? Accum2D.MaxValue(aCol, aRow) : 0; break;
    default: x = Accum2D.NValAcc(aCol, aRow) > 0 ? Accum2D.MinValue(aCol, aRow) : 0; break;
  }
  return x / MultTab;
}

double TResultMensHorTab::TotalValue(int aCol) const {
  double x = 0;
  const bool any = Accum2D.ColumnNVal(aCol) > 0;
  switch (TypeHorTab) {
    case kHorTabSums: x = Accum2D.ColumnAcc(aCol); break;
    case kHorTabMeans: x = Accum2D.ColumnMean(aCol); break;
    case kHorTabMaxima: x = any ? Accum2D.ColumnMax(aCol) : 0; break;
    default: x = any ? Accum2D.ColumnMin(aCol) : 0; break;
  }
  return x / MultTab;
}

void TResultMensHorTab::Paint() {
  TTableau::Paint();
  Measure().SetFont(FontSizeT(FontSizeStd), true);
  for (int c = 2; c <= NCol; ++c) {
    Colonne[static_cast<size_t>(c)].PosText = 0;
    TextCell(std::to_string(NoColDeb + c - 3) + "H", c, 1);
  }
  for (int m = 1; m <= NMonths; ++m) {
    const int r = m + 2;
    Measure().SetFont(FontSizeT(FontSizeStd), true);
    TextCell(ResultTabMonthLabel(fList, m, fIn.MeteoWithoutYear), 1, r);
    Measure().SetFont(FontSizeT(FontSizeStd), false);
    for (int c = 2; c <= NCol; ++c)
      TextCell(ReStr(CellValue(NoColDeb + c - 2, m), 0, static_cast<uint8_t>(std::max(NDecTab, 0))), c, r);
  }
  const int last = NMonths + 3;
  Measure().SetFont(FontSizeT(FontSizeStd), true);
  TextCell(ResultTabPeriodLabel(NMonths), 1, last);
  Measure().SetFont(FontSizeT(FontSizeStd), false);
  for (int c = 2; c <= NCol; ++c)
    TextCell(ReStr(TotalValue(NoColDeb + c - 2), 0, static_cast<uint8_t>(std::max(NDecTab, 0))), c, last);
}

void TResultMensHorTab::CopyInst(const TResultMensHorTab& aRef) {
  TTableau::CopyInst(&aRef);
  Varident = aRef.Varident;
  TypeHorTab = aRef.TypeHorTab;
  SupprNull = aRef.SupprNull;
  NoColDeb = aRef.NoColDeb;
  NoColEnd = aRef.NoColEnd;
  MultTab = aRef.MultTab;
  UnitTab = aRef.UnitTab;
  UnitEDlg = aRef.UnitEDlg;
  NDecTab = aRef.NDecTab;
  NMonths = aRef.NMonths;
  Accum2D = aRef.Accum2D;
}

}  // namespace tarvik
