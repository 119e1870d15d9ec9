/*
 * Paints a grid of meteo values with the beginning of each period in the first column and one
 * variable in each further column, under a row of names and a row of units. The constructor copies
 * the plot parameters and settles the row count, units and decimals; SetupCadres then sizes the
 * grid. Paint fills it from the meteo object's variable list and hands monthly values to
 * Paint_Monthly, whose last row is a total. Both note the dates of the rows they show in DateDebW
 * and DateFinW, from which PaintFichier works out how many rows an export needs.
 */
#include "plot/meteo/meteo_table.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "simvars/var_ident.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/files/path_utils.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

// The process's display units, or the initial choices when the environment made none (tools, tests).
const TUnits& Units() {
  // Created at the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const TUnits kInitialUnits;
  return GlobalUnits ? *GlobalUnits : kInitialUnits;
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Rnd(double x) { return static_cast<int>(std::nearbyint(x)); }

std::string AccumTitle(tVarAcc acc) {
  switch (acc) {
    case vaHour:
      return T("HourlyValues", toCapital);
    case vaDay:
      return T("DailyAccumulations", toCapital);
    default:
      return T("MonthlyAccumulations", toCapital);
  }
}

// Reads the meteo object's own parameters, because it runs for the base class constructor, when
// the table's copy does not exist yet.
std::string TableCaption(const TMeteo& m) {
  const TMeteoPlotParams& p = m.PlotParams;
  return T(p.TypeForm == 1 ? "MeteoFile" : "MeasuredData") + " " + m.NomF + ",   " + AccumTitle(p.VarAccDisp);
}

// Two rows are headings, and the monthly table adds one for the total: twelve months need 15 rows,
// while 8760 hourly values are cut to 20 and need 22. Longer data are reached by moving the first
// row, not by more rows.
int RowCount(const TMeteo& m) {
  const TVarSimulList* l = m.VarMeteo.get();
  if (l == nullptr) return 3;
  switch (m.PlotParams.VarAccDisp) {
    case vaHour:
      return std::min(l->NValHour(), 20) + 2;
    case vaDay:
      return std::min(l->NValDay(), 20) + 2;
    default:
      return std::min(l->NValMonth(), 12) + 3;
  }
}

void StepPeriods(TDate& d, tVarAcc acc, int n) {
  if (acc == vaHour) TDateAddHours(d, n);
  else if (acc == vaDay) TDateAddDays(d, n);
  else TDateAddMonths(d, n);
}

// The eliminated (or missing) hours of a period as text: whole days, a few hours, or days with decimals.
std::string ElimDayText(int e, bool missing) {
  // Whole days are tested first, so 144 hours read as 6 days although they exceed the 120-hour
  // limit; 100 stays in hours and 130 becomes 5.42 days. Zero would pass this test as 0 days,
  // which is why the callers filter it out.
  if (e % 24 == 0) return T(missing ? "XXdaysMissing" : "XXDaysEliminated", {IntStr(e / 24, 3)});
  if (e <= 120) return T(missing ? "XXHoursMissing" : "XXHoursEliminated", {IntStr(e, 4)});
  return T(missing ? "XXdaysMissing" : "XXDaysEliminated", {ReStr(e / 24.0, 4, 2)});
}

// Keeps the same limits as ElimDayText, with shorter fixed wording.
std::string ElimMonthText(int e, bool missing) {
  if (e % 24 == 0) return IntStr(e / 24, 3) + " " + (missing ? "day miss." : "day elim.");
  if (e > 120) return ReStr(e / 24.0, 4, 2) + " " + (missing ? "day miss." : "day elim.");
  return IntStr(e, 4) + " " + (missing ? "hr miss." : "hr elim.");
}

}  // namespace

std::string MeteoHourFlagsText(uint16_t w) {
  if (w == 0) return {};
  // A missing hour hides its other flags. Otherwise the low eight bits are written from the
  // highest down with a blank in the middle, so 0x25 without a missing bit gives "0010 0101"; bits
  // above these eight are not shown.
  if (w & kFlagsMissingMask) return T("Missing");
  std::string s;
  for (int b = 7; b >= 0; --b) {
    s += ((w >> b) & 1u) ? '1' : '0';
    if (b == 4) s += ' ';
  }
  return s;
}

// Eliminated hours win over missing ones: with 5 eliminated and 30 missing only the 5 are
// reported.
std::string MeteoDayElimText(int e, int m) {
  if (e != 0) return ElimDayText(e, false);
  if (m != 0) return ElimDayText(m, true);
  return {};
}

std::string MeteoMonthElimText(int e, int m) {
  if (e != 0) return ElimMonthText(e, false);
  if (m != 0) return ElimMonthText(m, true);
  return {};
}

TMeteoTab::TMeteoTab(TMeteo& aMeteo, tTablMode aTablMode, int aWidth, int aHeight)
    : TTableau(aTablMode, TableCaption(aMeteo), aWidth, aHeight), Meteo(aMeteo), Params(aMeteo.PlotParams) {
  // VarIDAff counts from 1 and column 1 holds the dates, so column c shows entry c - 1 throughout
  // this class.
  const int nVar = std::clamp<int>(Params.NVarAff, 0, 8);
  SetNCol(nVar + 1);
  YT = Rnd(10 * TableScreenMetrics().Scale);
  SetNLig(RowCount(aMeteo));
  DateDebTab = aMeteo.DateDebF;
  if (Params.VarAccDisp == vaHour || Params.VarAccDisp == vaDay) {
    WriteOpt = 4;
    DateMinW = aMeteo.DateDebF;
    DateMaxW = aMeteo.DateFinF;
  }
  NomFTab = NomFichSansExt(aMeteo.NomF) + "_0.CSV";
  if (aTablMode == tmPrint) {
    TitTab1.clear();
    TitTab2.clear();
  } else {
    TitTab1 = aMeteo.TitreGen();
    TitTab2 = " ";
  }
  // Comes after the print branch has cleared the titles, so a printed table can still name the
  // plane.
  if (Params.TypeForm == 1 && Params.VarChecked[5]) TitTab2 = aMeteo.TitrePlan();
  // Needs the column and row counts set above and the copied Params, since the sizes depend on all
  // three.
  SetupCadres(7);
  UnitCol.fill(uiNone);
  for (int c = 2; c <= NCol; ++c) {
    const TVarIdent v = Params.VarIDAff[static_cast<size_t>(c - 1)];
    NDecCol[c] = 0;
    // A column without a variable behind it keeps uiNone and zero decimals.
    TVarSimul* var = aMeteo.VarMeteo && v < viM_Graph ? aMeteo.VarMeteo->VarSimulByIdent(v) : nullptr;
    if (var == nullptr) continue;
    UnitCol[c] = Units().UnitByVType(var->VarType, Params.VarAccDisp, utGlob, ucCurrent, usUnits);
    if (v == viT_Amb || v == viWindVel) {
      NDecCol[c] = 1;
    } else if (var->VarType == tUnitVarType::vtIrrad && Units().IrradUnit == uiW_m2) {
      NDecCol[c] = 1;
    } else {
      // The decimals follow from the variable's largest value in the display unit, so a column
      // keeps one precision from top to bottom and while scrolling.
      const double m = var->GetMaxVal(Params.VarAccDisp) / TUnits::Mult(UnitCol[c], Params.VarAccDisp, 4, 1.0);
      NDecCol[c] = static_cast<uint8_t>(SignifDecimals(m, 4, 3));
    }
  }
}

bool TMeteoTab::VarSimulIncInVarIDAff() const {
  for (int k = 1; k <= std::min<int>(Params.NVarAff, 14); ++k) {
    const TVarIdent v = Params.VarIDAff[static_cast<size_t>(k)];
    if (v == viGlPMeas || v == viGlobInc || v == viBeamInc) return true;
  }
  return false;
}

void TMeteoTab::SetupCadres(int Opt) {
  if (Opt & 1) {
    YT = Rnd(10 * TableScreenMetrics().Scale);
    SetupStandard();
    // The date column grows with its text: hourly rows carry date and time, monthly rows only the
    // month.
    const double f = Params.VarAccDisp == vaHour ? 1.5 : Params.VarAccDisp == vaDay ? 1.4 : 1.0;
    if (Colonne.size() > 1) Colonne[1].Dimension = Rnd(Colonne[1].Dimension * f);
    if (Ligne.size() > 2) {
      Ligne[1].Cadre = 0;
      Ligne[1].PosText = 0;
      Ligne[2].Cadre = Rnd(EchellePr);
    }
    if (NLig >= 1 && static_cast<int>(Ligne.size()) > NLig) Ligne[static_cast<size_t>(NLig)].PosText = Rnd(2 * EchellePr);
    if (Params.VarAccDisp == vaMonth) {
      // The year row (the last) is set apart: taller, with a line above it. A row's boundary here is the one
      // above the row, so the year row's own boundary takes the height and the line that a table whose
      // boundaries lie below their rows would give to the row before it.
      if (NLig >= 2 && static_cast<int>(Ligne.size()) > NLig) {
        Ligne[static_cast<size_t>(NLig)].Dimension = Rnd(1.4 * Interligne);
        Ligne[static_cast<size_t>(NLig)].Cadre = 1;
      }
      XP[20] = XT;
      YP[20] = Rnd(0.5 * Interligne);
    } else {
      // XP[3] and YP[3] place the end-of-file text of Paint just below the summed height of the
      // rows; changes to row heights must therefore come before this sum.
      int ht = 0;
      for (size_t k = 1; k < Ligne.size(); ++k) ht += Ligne[k].Dimension;
      XP[3] = Rnd(4 * EchellePr) + XT;
      YP[3] = Rnd(0.2 * Interligne) + YT + ht;
      if (TablMode == tmForm && !PrintON && ScrollBar.Attached) XP[20] = Rnd((ScrollBar.Width + 14) * EchellePr);
      YP[20] = Rnd(1.5 * Interligne);
    }
  }
  TTableau::SetupCadres(Opt);
}

// Counts the values in the data, not the rows of the grid, which RowCount limits.
int TMeteoTab::NValues() const {
  const TVarSimulList* l = Meteo.VarMeteo.get();
  if (l == nullptr) return 0;
  return Params.VarAccDisp == vaHour ? l->NValHour() : Params.VarAccDisp == vaDay ? l->NValDay() : l->NValMonth();
}

void TMeteoTab::Paint() {
  // A paint requested while one is running returns at once. Each exit below has to clear the flag,
  // or the table would stop painting for good.
  if (fChanging) return;
  fChanging = true;
  TVarSimulList* list = Meteo.VarMeteo.get();
  const tVarAcc acc = Params.VarAccDisp;
  if (Params.TypeForm == 1 && VarSimulIncInVarIDAff()) TitTab2 = Meteo.TitrePlan();
  // Runs before the null test, so a table without data still gets the base class painting.
  TTableau::Paint();
  if (list == nullptr) {
    fChanging = false;
    return;
  }
  TextCell(T("IntervalBeginning", toCapital), 1, 1);
  const bool planeTilted = Meteo.OrientParams().fFieldType != ftHorizontal;
  std::vector<TVarSimul*> vars(static_cast<size_t>(NCol + 1), nullptr);
  for (int c = 2; c <= NCol; ++c) {
    const TVarIdent v = Params.VarIDAff[static_cast<size_t>(c - 1)];
    if (c < static_cast<int>(Colonne.size())) Colonne[static_cast<size_t>(c)].PosText = 0;
    TVarSimul* var = list->VarSimulByIdent(v);
    vars[static_cast<size_t>(c)] = var;
    std::string head = var != nullptr ? list->Acronym(v) : VarAcronym(v);
    // The transposition model affects only a plane that is not horizontal, so the heading names it
    // just there.
    if (v == viGlobInc && planeTilted) head += " (" + T(Meteo.UsesPerez ? "PerezModel" : "HayModel") + ")";
    TextCell(head, c, 1);
  }
  if (acc == vaMonth) {
    Paint_Monthly();
    fChanging = false;
    return;
  }

  const int n = NValues();
  int i = 1;
  // A table without a scroll bar starts at DateDebTab too: the copy that the table window prints is such a table,
  // and its print layout chooses the first row by that date.
  if (PrintON || WriteON == kTabFile || WriteON == kTabClipboard2 || !ScrollBar.Attached)
    i = (acc == vaHour ? TDateHourDiff(DateDebTab, list->DateBeg) : TDateDayDiff(DateDebTab, list->DateBeg)) + 1;
  else
    i = ScrollBar.Position;
  // The upper limit is at least 1 because std::clamp needs ordered bounds; with no values i
  // becomes 1 and the row loop does not run.
  i = std::clamp(i, 1, std::max(n, 1));

  TextCell(i == 1 ? T("FileBeginning") : std::string(), 1, 2);
  for (int c = 2; c <= NCol; ++c) TextCell(TUnits::UName(UnitCol[c]), c, 2);

  const bool typical = Meteo.isRefYear() || Meteo.isSynthetic();
  std::string fmt = "dd/mm/yy";
  // Reference-year and synthetic data show no year on screen, where it would mean little, but
  // files and the clipboard keep it.
  if (acc == vaHour) fmt = (WriteON == kTabDraw && typical) ? "dd/mm hh:nn" : "dd/mm/yy hh:nn";
  else if (WriteON == kTabDraw && typical) fmt = "dd/mm";
  const char timeSep = WriteON == kTabDraw ? 'h' : ':';
  const bool measured = Params.TypeForm >= 2;
  TVarSimul* tMeas = list->VarSimulByIdent(viTMeas);
  TVarSimul* flags = list->VarSimulByIdent(viFlags);

  std::vector<std::string> texts(static_cast<size_t>(NCol + 1));
  for (int r = 3; r <= NLig && i <= n; ++r, ++i) {
    TDate d = list->DateBeg;
    StepPeriods(d, acc, i - 1);
    // Storing the first date lets a print or export, which starts from DateDebTab, begin at the
    // row now on screen.
    if (r == 3) {
      DateDebW = d;
      DateDebTab = d;
    }
    if (r == NLig) DateFinW = d;
    TColor color = kTableDefaultColor;
    // When viTMeas exists it alone decides the colour at this step, and the flags are not
    // consulted.
    if (tMeas != nullptr) {
      if (tMeas->ValueN(i, acc) < 1e-9) color = kMeteoTabEmptyColor;
    } else if (measured && flags != nullptr && flags->GetFlags(i, 1, acc) != 0) {
      color = kMeteoTabFlaggedColor;
    }
    texts[1] = DateStr(d, fmt, ThreadGlobalVars().IsDateUS, '/', timeSep);
    for (int c = 2; c <= NCol; ++c) {
      const TVarIdent v = Params.VarIDAff[static_cast<size_t>(c - 1)];
      TVarSimul* var = vars[static_cast<size_t>(c)];
      std::string& s = texts[static_cast<size_t>(c)];
      // The strings are reused from row to row, so without this a skipped cell would repeat the
      // text of the row above.
      s.clear();
      if (v == viFlags && measured) {
        if (flags == nullptr || Params.MaskElim == 0) continue;
        if (acc == vaHour) {
          s = MeteoHourFlagsText(flags->GetFlags(i, 0, vaHour));
        } else {
          s = MeteoDayElimText(flags->NHourElim(i, kFlagsElimMask, vaDay), flags->NHourElim(i, kFlagsMissingMask, vaDay));
        }
        continue;
      }
      if (var == nullptr) continue;
      const double val = var->ValueN(i, acc, UnitCol[c]);
      s = ReStr(val, 0, NDecCol[c]);
      // One zero daily value colours the whole row as empty, replacing a flagged colour. The cells
      // are therefore written only after every column has been worked out.
      if (acc == vaDay && std::fabs(val) < 1e-9) color = kMeteoTabEmptyColor;
    }
    ColorCell = color;
    for (int c = 1; c <= NCol; ++c) TextCell(texts[static_cast<size_t>(c)], c, r);
  }
  ColorCell = kTableDefaultColor;
  // The index has passed n once the last value is shown. Starting at 11 with 20 value rows, 30
  // values leave i at 31 and the text appears; with 31 values it does not.
  if (i > n) TextOutTab(0, 1, XP[3], YP[3], T("EndOfFile"));
  fChanging = false;
}

void TMeteoTab::Paint_Monthly() {
  TVarSimulList* list = Meteo.VarMeteo.get();
  TextCell("", 1, 2);
  for (int c = 2; c <= NCol; ++c) TextCell(TUnits::UName(UnitCol[c]), c, 2);
  const bool typical = Meteo.isRefYear() || Meteo.isSynthetic();
  const std::string fmt = (WriteON == kTabDraw && typical) ? "mmmm" : "mmmm yy";
  const bool measured = Params.TypeForm >= 2;
  TVarSimul* tMeas = list->VarSimulByIdent(viTMeas);
  TVarSimul* flags = list->VarSimulByIdent(viFlags);
  const int nMonths = list->NValMonth();
  const TDate first = list->DateMes(1, vaMonth);
  const TGlobalVars& gv = ThreadGlobalVars();
  std::vector<std::string> texts(static_cast<size_t>(NCol + 1));
  int i = 1;
  for (int r = 3; r <= NLig; ++r) {
    TDate d = list->DateBeg;
    // Index 14 holds the total, and its date lies twelve months after the start: January 1990
    // gives January 1991.
    StepPeriods(d, vaMonth, i == 14 ? 12 : i - 1);
    if (r == 3) {
      DateDebW = d;
      DateDebTab = d;
    }
    if (r == NLig) DateFinW = d;
    TColor color = kTableDefaultColor;
    if (tMeas != nullptr && tMeas->ValueN(i, vaMonth) < 1e-9) color = kMeteoTabEmptyColor;
    bool shortMonth = false;
    // Starts at the longest month length so that the minimum over the columns is the smallest day
    // count found.
    int b = 31;
    const bool lastRow = r == NLig;
    for (int c = NCol; c >= 2; --c) {
      const TVarIdent v = Params.VarIDAff[static_cast<size_t>(c - 1)];
      std::string& s = texts[static_cast<size_t>(c)];
      s.clear();
      if (v == viFlags && measured) {
        if (flags == nullptr || Params.MaskElim == 0) continue;
        s = MeteoMonthElimText(flags->NHourElim(i, kFlagsElimMask, vaMonth),
                               flags->NHourElim(i, kFlagsMissingMask, vaMonth));
        continue;
      }
      TVarSimul* var = list->VarSimulByIdent(v);
      if (var == nullptr) continue;
      s = ReStr(var->ValueN(i, vaMonth, UnitCol[c]), 0, NDecCol[c]);
      // The total row covers no single month, so a day count would have nothing to be compared
      // with.
      if (!lastRow) {
        // Days of the month on which this variable has data, counted with the variable as the measured-time
        // reference (put back afterwards).
        TVarSimul* savedRef = list->VarSimulTMeas;
        list->VarSimulTMeas = var;
        const int nDays = Meteo.NDayMeasure(d.Month);
        list->VarSimulTMeas = savedRef;
        if (nDays < gv.NbJourMois[d.Month]) {
          shortMonth = true;
          b = std::min(b, nDays);
          color = kMeteoTabEmptyColor;
        }
      }
    }
    std::string date;
    if (lastRow) {
      if (nMonths == 12 && first.Month == 1 && d.Month == 1) {
        TDate y = d;
        // Steps back to the year the total covers, within two digits: 91 gives 190 % 100 = 90, and
        // 0 wraps to 99.
        y.Year = static_cast<uint8_t>((y.Year + 99) % 100);
        y.Month = 13;
        date = DateStr(y, fmt, false, '/', ':');
      } else {
        date = "Sum";
      }
    } else {
      date = DateStr(d, fmt, false, '/', ':');
    }
    // If two variables have 28 and 25 days of data in January, the label carries 25, the poorer of
    // the two.
    if (shortMonth) date += " (" + IntStr(b) + " " + T(b == 1 ? "Day" : "Days") + ")";
    texts[1] = date;
    ColorCell = color;
    for (int c = 1; c <= NCol; ++c) TextCell(texts[static_cast<size_t>(c)], c, r);
    // The row before the last jumps to index 14. With five months NLig is 8: rows 3 to 7 take
    // indexes 1 to 5, and row 8 the total.
    i = r == NLig - 1 ? 14 : i + 1;
  }
  ColorCell = kTableDefaultColor;
}

void TMeteoTab::PaintFichier() {
  // The export changes both fields for its own layout; they are put back at the end so that the
  // table on screen keeps its row count and comment.
  const int savedNLig = NLig;
  const std::string savedComm2 = CommTab2;
  if (WriteON == kTabFile || WriteON == kTabClipboard2) {
    DateDebTab = DateDebW;
    if (Params.VarAccDisp == vaHour) {
      // The last day is exported whole. From 1 January 0 h to 2 January the difference is 47
      // hours, and adding 3 gives 50 rows: two headings and 48 values.
      DateFinW.Hour = 23;
      NLig = TDateHourDiff(DateFinW, DateDebW) + 3;
    } else if (Params.VarAccDisp == vaDay) {
      // From 1 to 31 January the difference is 30, giving 33 rows: two headings and 31 days.
      NLig = TDateDayDiff(DateFinW, DateDebW) + 3;
    }
    NLig = std::max(NLig, 4);
  }
  // The site of the data first, then the meteo comment.
  CommTab1 = Meteo.SiteMet.TitreLieu();
  CommTab2 = Meteo.Comment;
  TTableau::PaintFichier();
  CommTab1 = Meteo.Comment;
  CommTab2 = savedComm2;
  NLig = savedNLig;
}

}  // namespace tarvik
