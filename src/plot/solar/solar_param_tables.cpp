/*
 * Fills and exports two tables whose rows step through time, each row date being written into the
 * DateL of the shared parameter object before ValParametre is asked for the values. A constructor
 * copies the step and start date from that object, sizes the grid and attaches scroll bars; Paint
 * then draws from DateDebTab and records the period covered in DateDebW and DateFinW. An export
 * goes the other way: the caller's period is put in those two fields first, and PaintFichier
 * derives the number of rows from them. The parameter object belongs to the caller and keeps the
 * changes made here, so the order of date settings matters throughout.
 */
#include "plot/solar/solar_param_tables.h"

#include <algorithm>
#include <cmath>

#include "meteo/meteo_mens.h"
#include "site/irradiance_models.h"
#include "site/orient_calc.h"
#include "site/sun_position.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/files/clipboard_str.h"
#include "util/files/dos_str.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

constexpr int kSpTabRows = 24;  // value rows on screen and on paper (rows 3 to 26)

void SpTabStep(TDate& bDate, tVarAcc aStep, int aValue) {
  // vaNone stands for minute steps here. Whatever is neither vaNone nor vaHour advances by days,
  // so a vaMonth step with value 15 moves 15 days, not 15 months.
  if (aStep == vaNone) TDateAddMinutes(bDate, aValue);
  else if (aStep == vaHour) TDateAddHours(bDate, aValue);
  else TDateAddDays(bDate, aValue);
}

// Rows written for a period: whole days of minute or hour steps, limited.
int SpTabRowsOf(tVarAcc aStep, int aValue, const TDate& aFrom, const TDate& aTo, int aDayExtraMin, int aMax) {
  // A step of zero or less counts as 1, which keeps the divisions below from dividing by zero.
  const int v = std::max(aValue, 1);
  int n = 0;
  // The extra minutes take in the rest of the last day: from a midnight to the same midnight with
  // 1440 extra minutes, a 10-minute step gives 144 rows, not 0. Day steps take no extra.
  if (aStep == vaNone) n = (TDateMinuteDiff(aTo, aFrom) + aDayExtraMin) / v;
  else if (aStep == vaHour) n = (TDateHourDiff(aTo, aFrom) + aDayExtraMin / 60) / v;
  else n = TDateDayDiff(aTo, aFrom) / v;
  // A short period still gives 20 rows, so an export can run past the end date asked for; a long
  // one is cut at aMax without notice.
  return std::clamp(n, 20, aMax);
}

// The hour separator is a colon in exported text and an h on screen and paper.
std::string SpTabDate(const TDate& aDate, bool aWriting) {
  return DateStr(aDate, "dd/mm/yy hh:nn", ThreadGlobalVars().IsDateUS, '/', aWriting ? ':' : 'h');
}

// Minute and hour rows are paged by months: the window gets the month buttons, except on paper.
void SpTabMonthButtons(TTableau& bTable, int aEspX, int aEspY) {
  if (bTable.TablMode == tmPrint || bTable.PrintON) return;
  bTable.MonthButtons = {.Attached = true, .EspX = aEspX, .EspY = aEspY};
}

}  // namespace

// ---------------------------------------------------------------- parameter table

TParamSolairesTab::TParamSolairesTab(tTablMode aTablMode, int aWidth, int aHeight, TParamSolaires& aParamSol)
    : TTableau(aTablMode,
               T("SolarParameters", toCapital) + " : " + (aParamSol.Site() ? aParamSol.Site()->SiteName : std::string()),
               aWidth, aHeight),
      ParamSolaires(aParamSol) {
  // The limit matches ValMem, whose slots 1 to 8 hold values and whose slot 0 stays unused.
  const int nSel = std::clamp(ParamSolaires.NSelParam, 0, 8);
  // Column 1 holds the dates, so column k shows the parameter ParamR[k - 1] and keeps its values
  // in ValMem[k - 1].
  SetNCol(nSel + 1);
  XT = static_cast<int>(std::lround(5 * TableScreenMetrics().Scale));
  SetNLig(2 + kSpTabRows);
  WriteOpt = 2;
  if (ParamSolaires.OrientParams().FieldType() != ftHorizontal && aTablMode != tmPrint)
    TitTab1 = ParamSolaires.OrientParams().Title(6);
  // A zero marks a value still to be computed, so the used slots start as 24 zeros; the unused
  // slots stay empty.
  for (int k = 1; k <= 8; ++k) ValMem[static_cast<size_t>(k)].assign(k <= nSel ? kSpTabRows : 0, 0.0);
  if (aTablMode != tmPrint) DateDebTab = ParamSolaires.DateDeb;
  VarStepTab = ParamSolaires.VarStep;
  StepValueTab = std::max<int>(ParamSolaires.StepValue, 1);
  DateDebM = DateDebTab;
  // This must follow the setting of VarStepTab, which decides the width of the date column on
  // paper. Inside a constructor the call reaches this class's version, not one of a derived class.
  SetupCadres(7);
  // Steps of a month or more over a year fit the 24 rows: no dates to scroll through.
  if (aTablMode == tmForm && (VarStepTab < vaMonth || StepValueTab < 15)) {
    ScrollBar.Attached = true;
    SetScrollBar(2, 18, 3, NLig);
    SetRangeDate(VarStepTab == vaDay ? 0 : DateDebTab.Month);
    if (VarStepTab != vaDay) SetMonthButtons(15, 5);
  }
}

void TParamSolairesTab::SetMonthButtons(int EspX, int EspY) { SpTabMonthButtons(*this, EspX, EspY); }

void TParamSolairesTab::SetupCadres(int Opt) {
  if (Opt & 1) {
    SetupStandard();
    if (PrintON) {
      Colonne[1].Dimension = std::max(Colonne[1].Dimension,
                                      static_cast<int>(std::lround(EchellePr * (VarStepTab == vaDay ? 56 : 100))));
    } else {
      YT = 34;
      Colonne[1].Dimension = static_cast<int>(std::lround(Colonne[1].Dimension * 1.5));
    }
  }
  // Rows 1 and 2 are the heads (symbol and unit) and the values start at row 3; the test keeps a
  // table with fewer rows from reaching a line it does not have.
  if (NLig >= 3) {
    Ligne[2].Cadre = 0;
    Ligne[2].PosText = 0;
    Ligne[2].Dimension = static_cast<int>(std::lround(Interligne * 1.25));
    Ligne[3].Cadre = 1;
  }
  // No right margin is kept for the scroll bar: the table window lays its scroll bar out as a widget of its own
  // beside the table's surface, never inside the table's client area.
  TTableau::SetupCadres(Opt);
}

// Counts the rows by which the start has moved, negative when it moved back: with 2-hour steps, 6
// hours later is 3. The division drops any remainder, so kept values match their dates only when
// the start moves by whole steps.
int TParamSolairesTab::StepsBetween(const TDate& aFrom, const TDate& aTo) const {
  int d = 0;
  if (VarStepTab == vaNone) d = TDateMinuteDiff(aTo, aFrom);
  else if (VarStepTab == vaHour) d = TDateHourDiff(aTo, aFrom);
  else d = TDateDayDiff(aTo, aFrom);
  return d / std::max(StepValueTab, 1);
}

void TParamSolairesTab::Paint() {
  TTableau::Paint();
  const bool writing = WriteON != kTabDraw;
  if (VarStepTab != vaDay && ParamSolaires.Site() != nullptr) TextCell(ParamSolaires.Site()->SolarTimeStr(), 1, 1);
  // Row by row: a written table takes its cells in order.
  for (int k = 2; k <= NCol; ++k) {
    Colonne[static_cast<size_t>(k)].PosText = 0;
    TextCell(TParamSolaires::Sigle(ParamSolaires.ParamR[static_cast<size_t>(k - 1)]), k, 1);
  }
  for (int k = 2; k <= NCol; ++k)
    TextCell(TUnits::UName(ParamSolaires.UnitR(ParamSolaires.ParamR[static_cast<size_t>(k - 1)])), k, 2);
  // ValParametre gets only a parameter number and no date; DateL carries the time of the row, so
  // it must be at the table's start before the first row.
  ParamSolaires.DateL = DateDebTab;
  DateDebW = DateDebTab;
  // Kept values serve later screen paints only. Printing and exporting compute each value afresh
  // and leave the memory and its date DateDebM alone, since their rows may cover another period.
  const bool useMem = NPaint > 1 && !PrintON && !writing;
  if (useMem) {
    // Kept values follow their dates.
    const int shift = StepsBetween(DateDebM, DateDebTab);
    for (int k = 1; k < NCol; ++k) {
      std::vector<double>& m = ValMem[static_cast<size_t>(k)];
      std::vector<double> moved(m.size(), 0.0);
      for (int i = 0; i < static_cast<int>(m.size()); ++i) {
        // Scrolled 3 steps forward, row 0 takes what row 3 held, and rows 21 to 23 find no source
        // and stay 0, to be computed below. A jump of 24 rows or more empties the whole memory.
        const int from = i + shift;
        if (from >= 0 && from < static_cast<int>(m.size())) moved[static_cast<size_t>(i)] = m[static_cast<size_t>(from)];
      }
      m = std::move(moved);
    }
    DateDebM = DateDebTab;
  } else if (!writing && !PrintON) {
    DateDebM = DateDebTab;
  }
  const int unitA = ParamSolaires.TypeUnitA, unitE = ParamSolaires.TypeUnitE;
  ParamError.Clear();
  for (int k = 2; k <= NCol; ++k) {
    // The check runs once per column ahead of the rows, so a bad parameter number is logged once
    // per paint and not again for each row.
    tErrorRec e;
    TParamSolaires::TypeValR(ParamSolaires.ParamR[static_cast<size_t>(k - 1)], 1, &e);
    if (e.HasErrorOrWarning() && ParamError.IsEmpty()) {
      ParamError = e;
      WriteLogMsg(e.EMessage, "TParamSolairesTab", "Paint", ltErr);
    }
  }
  for (int r = 3; r <= NLig; ++r) {
    TextCell(SpTabDate(ParamSolaires.DateL, writing), 1, r);
    for (int k = 2; k <= NCol; ++k) {
      const int p = ParamSolaires.ParamR[static_cast<size_t>(k - 1)];
      if (p < 1 || p > kNParamSol) continue;
      const char kind = TParamSolaires::TypeValR(p, 1);
      int dec = 2;
      switch (kind) {
        case 'A': dec = unitA == 2 ? 3 : 1; break;
        case 'F': dec = 3; break;
        case 'E': dec = unitE == 2 ? 2 : 3; break;
        case 'R': dec = 0; break;
        default: break;
      }
      // Written text takes more digits than the screen: a kind not named here gets one more, so an
      // 'A' value with 1 decimal on screen is written with 2.
      if (writing) {
        if (kind == 'F' || kind == 'H') dec = 3;
        else if (kind == 'M') dec = 4;
        else if (kind == 'R') dec = 0;
        else dec += 1;
      }
      double v = 0;
      const size_t row = static_cast<size_t>(r - 3);
      std::vector<double>& mem = ValMem[static_cast<size_t>(k - 1)];
      if (!useMem || row >= mem.size()) {
        v = ParamSolaires.ValParametre(p);
        ++NComputed;
        if (!writing && !PrintON && row < mem.size()) mem[row] = v;
      } else {
        // A result that is truly 0 looks like an empty slot, so it is computed and counted again
        // at each paint; the value shown is the same.
        if (mem[row] == 0) {
          mem[row] = ParamSolaires.ValParametre(p);
          ++NComputed;
        }
        v = mem[row];
      }
      const tUnitIdent unit = ParamSolaires.UnitR(p);
      // The memory holds values as ValParametre returns them; the unit divisor is applied to the
      // local copy at each paint, with a day as time base for 'E' and an hour for the others. 'R'
      // is not converted.
      if (kind == 'E') v /= TUnits::Mult(unit, vaDay, 0, 1.0);
      else if (kind != 'R') v /= TUnits::Mult(unit, vaHour, 0, 1.0);
      std::string text;
      // Times are written as plain numbers and turned into clock style only when drawn. An 'M'
      // value is divided by 60 because the formatter takes hours: 7.5 becomes 0.125.
      if (writing) text = ReStrCompact(v, static_cast<uint8_t>(dec));
      else if (kind == 'H') text = HoursToHMStr(v);
      else if (kind == 'M') text = HoursToMSStr(v / 60);
      else text = ReStr(v, 0, static_cast<uint8_t>(dec));
      TextCell(text, k, r);
    }
    SpTabStep(ParamSolaires.DateL, VarStepTab, StepValueTab);
  }
  // DateL has already been advanced past the last row, so the recorded end is one step after the
  // last date shown.
  DateFinW = ParamSolaires.DateL;
}

void TParamSolairesTab::PaintFichier() {
  const int savedNLig = NLig;
  if (WriteON != kTabDraw) {
    BeginExport();
    if (ParamSolaires.Site() != nullptr) TextOutTab(0, 1, 0, 0, ParamSolaires.Site()->TitreLieu());
    DateDebTab = DateDebW;
    // The count must be taken before Paint, which overwrites DateDebW and DateFinW. Rows run from
    // 3 to NLig, so adding 3 gives one row more than the count: one day in hour steps counts 1439
    // / 60 = 23, NLig becomes 26 and 24 hours are written.
    SetNLig(SpTabRowsOf(VarStepTab, StepValueTab, DateDebW, DateFinW, 1439, 17000) + 3);
  }
  Paint();
  if (WriteON != kTabDraw) FlushExportLine();
  // The export has enlarged the table; the screen needs its own row count back.
  SetNLig(savedNLig);
}

// The period reaches PaintFichier through DateDebW and DateFinW. PaintFichier moves DateDebTab to
// the start of the period, so the start shown on screen is saved and put back around the copy.
std::string TParamSolairesTab::WriteText(const TDate& aFrom, const TDate& aTo, char aSepar) {
  DateDebW = aFrom;
  DateFinW = aTo;
  const TDate keep = DateDebTab;
  std::string s = CopyToString(aSepar);
  DateDebTab = keep;
  return s;
}

int16_t TParamSolairesTab::WriteFile(const std::string& aFileName, const TDate& aFrom, const TDate& aTo, char aSepar) {
  DateDebW = aFrom;
  DateFinW = aTo;
  const TDate keep = DateDebTab;
  // The error code is held while the start date is put back, so a failed write leaves the shown
  // start unchanged too.
  const int16_t e = CopyToFile(aFileName, aSepar);
  DateDebTab = keep;
  return e;
}

// ---------------------------------------------------------------- clear-day multi-plane table

TClearDayMultiTab::TClearDayMultiTab(tTablMode aTablMode, int aWidth, int aHeight, TParamSolaires& aParamSol)
    : TTableau(aTablMode,
               T("ClearDayGlobalIrradiancesForXX",
                 {aParamSol.Site() ? std::string_view(aParamSol.Site()->SiteName) : std::string_view()}),
               aWidth, aHeight),
      ParamSolaires(aParamSol) {
  TParamSolaires& ps = ParamSolaires;
  XT = static_cast<int>(std::lround(5 * TableScreenMetrics().Scale));
  SetNLig(2 + kSpTabRows);
  WriteOpt = 2;
  if (aTablMode != tmPrint) {
    const std::string where = ps.Site() ? ps.Site()->TitreLieu() : std::string();
    TitTab1 = T("ClearSkyModelAtXX", {std::string_view(where)}, toCapital);
    if (std::fabs(ps.CDB0IAM) > 1e-9)
      TitTab2 = T("Albedo", toCapital) + " = " + ReStr(ps.CDAlbedo, 0, 2) + ", " + T("IAMWithBo", toCapital) + " = " +
                ReStr(ps.CDB0IAM, 0, 2);
    else if (std::fabs(ps.CDAlbedo - 0.2) > 0.01)
      TitTab2 = T("Albedo", toCapital) + " = " + ReStr(ps.CDAlbedo, 0, 2);
  }
  // This changes the orientation of the caller's own parameter object, and ValeurGlobalCS later
  // overwrites its tilt and azimuth as well.
  ps.OrientParams().SetFieldType(ftFixedPlane);
  // The table's albedo and b0 are those of its planes; they stay with the tool afterwards, the caller's site is
  // left as it is.
  ps.AlbedoOverride = ps.CDAlbedo;
  ps.B0IAM = ps.CDB0IAM;
  // Value columns 1 and 2 are the horizontal ones, kept at zero tilt and azimuth; the planes of
  // the grid follow from 3.
  TiltCol[1] = TiltCol[2] = AzimCol[1] = AzimCol[2] = 0;
  int n = 2;
  for (int i = 1; i <= ps.TiltNbVal; ++i) {
    const double tilt = ps.TiltBegin + (i - 1) * ps.TiltStep;
    // A flat plane would repeat the horizontal column for each azimuth, so it gets none: tilts 0,
    // 30, 60 and 90 degrees with 3 azimuths give 9 planes and n = 11.
    if (std::fabs(tilt) <= 1e-9) continue;
    // The limit is the last index of TiltCol and AzimCol; planes beyond it are left out.
    for (int j = 1; j <= ps.AzimNBVal && n < kMaxValCols; ++j) {
      ++n;
      TiltCol[static_cast<size_t>(n)] = tilt;
      AzimCol[static_cast<size_t>(n)] = ps.AzimBegin + (j - 1) * ps.AzimStep;
    }
  }
  ps.NbValTotal = static_cast<int16_t>(n);
  // The count is that of the columns just built, not the caller's: a caller's count other than the grid's would
  // show columns without a plane or hide planes that have one.
  SetNCol(std::min(n + 1, 9));
  if (aTablMode != tmPrint) DateDebTab = ps.DateDeb;
  VarStepTab = ps.CDVarStep;
  StepValueTab = std::max<int>(ps.CDStepValue, 1);
  ps.StepValue = static_cast<int16_t>(StepValueTab);
  SetupCadres(7);
  // Screen column 3 shows value column ColDebRange, so 2 starts with the diffuse or
  // extraterrestrial column next to the global, which never scrolls.
  ColDebRange = 2;
  if (aTablMode == tmForm) {
    ScrollBar.Attached = true;
    SetScrollBar(2, 17, 3, NLig);
    SetRangeDate(VarStepTab == vaDay ? 0 : DateDebTab.Month);
    if (NCol - 1 < n) {
      HScrollBar.Attached = true;
      SetHScrollBar(2, 17, 3, NCol);
      HScrollBar.Min = 2;
      // At the last position the last plane stands in the last screen column: with n = 11 the
      // maximum is 5, and screen columns 3 to 9 show value columns 5 to 11.
      HScrollBar.Max = std::max(n - 6, 2);
      HScrollBar.Position = HScrollBar.Min;
      ColDebRange = HScrollBar.Position;
    }
  }
  if (VarStepTab != vaDay) SetMonthButtons(15, 5);
}

void TClearDayMultiTab::SetMonthButtons(int EspX, int EspY) { SpTabMonthButtons(*this, EspX, EspY); }

void TClearDayMultiTab::SetupCadres(int Opt) {
  if (Opt & 1) {
    SetupStandard();
    if (PrintON) {
      Colonne[1].Dimension = std::max(Colonne[1].Dimension,
                                      static_cast<int>(std::lround(EchellePr * (VarStepTab == vaDay ? 56 : 100))));
    } else {
      // The second title is set before the layout is computed, because the table moves down by one
      // line when there is one.
      YT = 34 + (TitTab2.empty() ? 0 : Interligne);
      Colonne[1].Dimension = static_cast<int>(std::lround(Colonne[1].Dimension * 1.5));
    }
  }
  if (NLig >= 3) {
    Ligne[2].Cadre = 0;
    Ligne[2].PosText = 0;
    Ligne[2].Dimension = static_cast<int>(std::lround(Interligne * 1.25));
    Ligne[3].Cadre = 1;
  }
  TTableau::SetupCadres(Opt);
}

// Points the parameter object at the plane of the column and reads the value at its DateL. The
// tilt and azimuth stay there afterwards, and DateL is not restored here, so callers set it before
// each call.
double TClearDayMultiTab::ValeurGlobalCS(int aNoVal) {
  TParamSolaires& ps = ParamSolaires;
  const size_t k = static_cast<size_t>(std::clamp(aNoVal, 1, kMaxValCols));
  ps.OrientParams().InstTilt = TiltCol[k];
  ps.OrientParams().InstAzim = AzimCol[k];
  // Division by 3.6 turns MJ/m2 into the kWh/m2 of the heads: 18 gives 5. Column 1 comes out as
  // the horizontal global because its plane has zero tilt.
  if (VarStepTab == vaDay) return (aNoVal == 2 ? ps.ValParametre(57) : ps.ValParametre(54)) / 3.6;
  if (VarStepTab == vaNone || VarStepTab == vaHour) {
    if (aNoVal == 2) return ps.ValParametre(52);
    if (ps.CDB0IAM == 0) return ps.ValParametre(51);
    const double dif = ps.ValParametre(52), beam = ps.ValParametre(53);
    // With a b0 set, only the beam part is reduced by the incidence factor: a diffuse of 100, a
    // beam of 600 and a factor of 0.95 give 670.
    return dif + beam * IAMAshrae(ps.CDB0IAM, ps.ValParametre(21));
  }
  return 0;
}

void TClearDayMultiTab::Paint() {
  TTableau::Paint();
  TParamSolaires& ps = ParamSolaires;
  const bool writing = WriteON != kTabDraw;
  const bool days = VarStepTab == vaDay;
  TextCell(TUnits::UName(days ? uikWh_m2 : uiW_m2), 1, 1, -3);
  Colonne[1].PosText = 3;
  // Screen column 2 is the horizontal global; from column 3 on, the value columns from the scrolled one.
  auto valCol = [&](int k) { return k == 2 ? 1 : ColDebRange + k - 3; };
  for (int row = 1; row <= 2; ++row) {
    for (int k = 2; k <= NCol; ++k) {
      const int v = valCol(k);
      Colonne[static_cast<size_t>(k)].PosText = 0;
      std::string text;
      if (v == 1) text = row == 1 ? T("Global", toCapital) : T("Horiz_Short", toCapital);
      else if (v == 2) text = row == 1 ? T(days ? "Extraterr_Short" : "Diffuse", toCapital) : T("Horiz_Short", toCapital);
      else if (v <= ps.NbValTotal && row == 1)
        text = T("Tilt", toCapital) + "=" + DegStr(TiltCol[static_cast<size_t>(v)], 0, 0) + TUnits::UName(uiDeg);
      else if (v <= ps.NbValTotal)
        text = T("Azimuth_Short", toCapital) + "=" + DegStr(AzimCol[static_cast<size_t>(v)], 0, 0) + TUnits::UName(uiDeg);
      TextCell(text, k, row);
    }
    if (row == 1 && ps.Site() != nullptr) TextCell(ps.Site()->SolarTimeStr(), 1, 2);
  }
  ps.DateL = DateDebTab;
  DateDebW = DateDebTab;
  for (int r = 3; r <= NLig; ++r) {
    TextCell(SpTabDate(ps.DateL, writing), 1, r);
    const TDate at = ps.DateL;
    for (int k = 2; k <= NCol; ++k) {
      const int v = valCol(k);
      if (v > ps.NbValTotal) continue;
      // The row's date is set again before each column, so that whatever one computation leaves in
      // DateL cannot shift the next.
      ps.DateL = at;
      TextCell(ReStr(ValeurGlobalCS(v), 0, days ? 3 : 0), k, r);
    }
    ps.DateL = at;
    SpTabStep(ps.DateL, VarStepTab, StepValueTab);
  }
  DateFinW = ps.DateL;
}

// Sends a line to the target WriteON names; when the file or clipboard object is absent the line
// is dropped.
void TClearDayMultiTab::WriteLine(const std::string& aLine) {
  if (WriteON == kTabString) TabString += aLine + "\r\n";
  else if (WriteON == kTabFile && FichierTab != nullptr) FichierTab->WriteLn(aLine);
  else if ((WriteON == kTabClipboard || WriteON == kTabClipboard2) && ClipBTab != nullptr) ClipBTab->WriteLn(aLine);
}

// An export does not go through the cells of Paint but builds its own lines, so it holds all value
// columns and not just the 8 at most that fit on screen.
void TClearDayMultiTab::PaintFichier() {
  if (WriteON == kTabDraw) {
    Paint();
    return;
  }
  TParamSolaires& ps = ParamSolaires;
  const TGeoSite* site = ps.Site();
  const bool days = VarStepTab == vaDay;
  WriteLine("Table of Global Clear Sky Irradiances on tilted planes");
  WriteLine("At " + (site ? site->TitreLieu() : std::string()));
  WriteLine("Albedo = " + ReStr(ps.Albedo(), 0, 2));
  // The daily values take no IAM.
  if (days) ps.CDB0IAM = 0;
  if (ps.CDB0IAM > 0) WriteLine("IAM calculation with b0 = ;;" + ReStr(ps.CDB0IAM, 0, 2));
  // Without a site, the standard atmosphere at sea level.
  const double p = site ? site->Atmosph_Pressure() : AtmosphPressure(0.0);
  const double t = site ? site->Atmosph_Temperature() : AtmosphTemperature(0.0);
  const double rho = site ? site->Atmosph_Density() : AtmosphDensity(0.0);
  WriteLine("Atmospheric pressure = ;;" + ReStr(p, 0, 3) + "; Bar");
  WriteLine("Atmospheric temperature = ;;" + ReStr(t, 0, 3) + "; °C");
  WriteLine("Air density = ;;" + ReStr(rho, 0, 3) + "; kg/m3");
  WriteLine("");
  std::string h1 = TUnits::UName(days ? uikWh_m2 : uiW_m2) + Separateur + "Global" + Separateur +
                   (days ? "Extraterr." : "Diffuse");
  std::string h2 = (site ? site->SolarTimeStr() : std::string()) + Separateur + "Horiz." + Separateur + "Horiz.";
  for (int v = 3; v <= ps.NbValTotal; ++v) {
    h1 += Separateur + "Tilt=" + DegStr(TiltCol[static_cast<size_t>(v)], 0, 0) + "°";
    h2 += Separateur + "Azim=" + DegStr(AzimCol[static_cast<size_t>(v)], 0, 0) + "°";
  }
  WriteLine(h1);
  WriteLine(h2);
  // The loop writes exactly this many rows, without the additional one of the parameter table,
  // hence 1440 and not 1439: one day in hour steps gives 24.
  const int n = SpTabRowsOf(VarStepTab, StepValueTab, DateDebW, DateFinW, 1440, 8800);
  ps.DateL = DateDebW;
  for (int i = 0; i < n; ++i) {
    const TDate at = ps.DateL;
    std::string line = DateStr(at, "dd/mm/yy hh:nn", ThreadGlobalVars().IsDateUS, '/', ':');
    for (int v = 1; v <= ps.NbValTotal; ++v) {
      ps.DateL = at;
      // The semicolon is fixed here and agrees with the separator that WriteText and WriteFile
      // pass for the head lines.
      line += ";" + ReStr(ValeurGlobalCS(v), 0, days ? 3 : 1);
    }
    WriteLine(line);
    ps.DateL = at;
    SpTabStep(ps.DateL, VarStepTab, StepValueTab);
  }
}

// Nothing has to be saved here, because PaintFichier starts from DateDebW and leaves DateDebTab,
// the start shown on screen, as it is.
std::string TClearDayMultiTab::WriteText(const TDate& aFrom, const TDate& aTo) {
  DateDebW = aFrom;
  DateFinW = aTo;
  return CopyToString(';');
}

int16_t TClearDayMultiTab::WriteFile(const std::string& aFileName, const TDate& aFrom, const TDate& aTo) {
  DateDebW = aFrom;
  DateFinW = aTo;
  return CopyToFile(aFileName, ';');
}

}  // namespace tarvik
