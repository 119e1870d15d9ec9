// The data stage of an import: the lines are read period by period (a .MET file holds at most one year), each
// year is completed, reported and written, and the dialog's site gathers the monthly values of all the years.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "meteo/import/meteo_import.h"
#include "meteo/meteo_sources.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/path_utils.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {
constexpr int kAnswerNo = 7;
constexpr uint16_t kYesNoQuestion = 4 | 32;  // Yes and No buttons, question icon
constexpr uint16_t kInfoIcon = 64;

std::string DateHM(const TDate& d) { return DateStr(d, "dd/mm/yy hh:nn", ThreadGlobalVars().IsDateUS); }
std::string DateD(const TDate& d) { return DateStr(d, "dd/mm/yy", ThreadGlobalVars().IsDateUS); }
std::string Year4(const TDate& d) { return std::to_string(FullYear(d.Year)); }

// Days from a to b plus one (both ends).
int SpanDays(const TDate& a, const TDate& b) { return TDateDayDiff(b, a) + 1; }
}  // namespace

tErrorRec TMeteoImport::ReadHourlyData() {
  tErrorRec result;
  InitSiteAccumulation();
  const int nLines = std::max(1, fCsvTable.NLines());
  while (true) {
    result.KeepFirstError(InitYearImport());
    bool stoppedEarly = false;
    if (result.HasNoErrorOrWarning()) {
      while (LineIndex < fCsvTable.NLines() && !TooManyErrors()) {
        // The period ends when the line read reaches its last hour, compared in legal time: a source in universal
        // time would otherwise stop hours before (or after) the end of the year.
        if (PeriodReadToEnd()) break;
        ++LineIndex;
        if ((LineIndex & 4095) == 0 && !Progress(static_cast<double>(LineIndex) / nLines, {})) break;
        const tErrorRec lineRec = ReadLineValues(LineIndex);
        if (lineRec.HasFatalError()) {
          WriteLogMsg("Line read error: " + ErrorCodeName(lineRec.ErrCode, false) + " " + lineRec.EMessage +
                          "\r\nLine: " + LineText(LineIndex),
                      "TMeteoImport", "ProcessLine", ltNorm);
          AddLineError(lineRec);
        }
      }
      if (fAborted) {
        // A stopped import writes nothing: a half-read year would look like a complete file.
        result.SetError(efIMP_ImportAborted);
        break;
      }
      stoppedEarly = LineIndex >= fCsvTable.NLines();
      FinishSubHourly();
      PostProcessSingleYear(stoppedEarly);
      result.KeepFirstError(CheckYearErrors());
      result = WriteYearFile(result);
      if (rSiteDlg && result.GetSeverity() <= esWarning) rSiteDlg->AccumMonthlyValues(SiteMet);
    }
    const bool next = result.ErrCode != efGEN_Abort && NextYearPeriod();
    if (result.ErrCode == efIMP_IncompleteFileDontSave) result.Clear();
    WriteLogMsg("DateEndFile = " + DateHM(DateEndFile) + ", DateEff(DateRead) = " + DateHM(ShiftFileDate(DateRead)) +
                    "\r\nDateDebF = " + DateHM(DateDebF) + ", DateFinF = " + DateHM(DateFinF) + "\r\nValidYear = " +
                    (result.HasNoFatalError() ? "True" : "False") + ", LineErrorCount = " +
                    std::to_string(ErrorList.Count()) + "\r\nResult.Error = " +
                    result.EMessage,
                "TMeteoImport", "ReadHourlyData", ltNorm);
    if (LineIndex >= fCsvTable.NLines() || TooManyErrors() || !next) break;
    if (TDateDayDiff(DateEndFile, ShiftFileDate(DateRead)) < 1 && TDateHourDiff(DateEndFile, ShiftFileDate(DateRead)) < 24)
      break;
  }
  UpdateSiteAverages();
  Progress(0, {});
  return result;
}

void TMeteoImport::InitSiteAccumulation() {
  if (!rSiteDlg) return;
  rSiteDlg->RAZValMens();
  rSiteDlg->DateBegAcc = DateBegFile.Hour != 0 ? ShiftFileDate(DateBegFile) : DateBegFile;
  rSiteDlg->DateEndAcc = DateEndFile.Hour != 23 ? ShiftFileDate(DateEndFile) : DateEndFile;
  // A typical year's file dates are those of its months' own years: the site's period is the reference year's.
  if (isRefYear()) {
    rSiteDlg->DateBegAcc = DateDebF;
    rSiteDlg->DateEndAcc = DateFinF;
  }
  if (rSiteDlg->GetSiteOption(lgoMultiYear))
    MessageBoxSafe(T("CreatesMetForXXYears", {ReStrCompact(NbYearsOnFile, 1)}), T("Info"), kInfoIcon);
}

tErrorRec TMeteoImport::InitYearImport() {
  tErrorRec result;
  SiteMet.NomF.clear();
  NoLigErr = NLigErr = NLineMiss = NValGHIMiss = NLineBackwards = NoLigBackwards = 0;
  LigneErr.clear();
  DateLineMiss = DateGHIMiss = fLatestLineDate = DateBackwards = DateBackwardsAfter = kDefaultDate;
  // Each year reports its own faults: the faults of one year neither stop the next nor reappear in its report.
  ErrorList.Clear();
  fNLineErrors = 0;
  const int days = SpanDays(DateDebF, DateFinF);
  if (days < 2 || days > 366) {
    result.SetError(efIMP_DatesDebEndF, {}, DateHM(DateDebF), DateHM(DateFinF));
    return result;
  }
  if (!isRefYear()) {
    TypeM = Year4(DateDebF);
    SiteMet.SourceValM = SourceM + ", " + TypeM;
    SiteMet.DateBegAcc = DateDebF;
    SiteMet.DateEndAcc = DateFinF;
  }
  NewVarMeteo();
  TVarSimulList& list = *VarMeteo;
  list.DateBeg = DateDebF;
  list.DateEnd = DateFinF;
  list.DateSim = DateDebF;
  VarSimGlobHor = VarSimDiffHor = VarSimDNIMeas = VarSimT_Amb = VarSimT_Array = VarSimWindVel = VarSimGlPMeas =
      VarSimPrecWat = VarSimRelHum = VarSimLinke = VarSimAOD = VarSimAlbedo = nullptr;
  fPOASite = nullptr;
  fPOAOrient = TOrientParams{};
  fPOAOrient.SetFieldType(ftHorizontal);
  // The meteo's own orientation carries the same plane: the repair's transpositions and the written file read the
  // measured plane there.
  fOrient.SetFieldType(ftHorizontal);
  VarSimGlobHor = CreateVar(viGlobHor);
  VarSimDiffHor = CreateVar(viDiffHor);
  if (isDNIMeasured()) VarSimDNIMeas = CreateVar(viDNIMeas);
  if (isTAmbDefined()) VarSimT_Amb = CreateVar(viT_Amb);
  if (NoColumn[icTArray] > 0) VarSimT_Array = CreateVar(viTArray);
  if (isWindVelDefined()) VarSimWindVel = CreateVar(viWindVel);
  if (isPOAMeasured()) {
    VarSimGlPMeas = CreateVar(viGlPMeas);
    fPOASite = &SiteMet;
    fPOAOrient.SetFieldType(ftFixedPlane);
    fPOAOrient.Tilt = fPOAOrient.InstTilt = InclSol;
    fPOAOrient.Azim = fPOAOrient.InstAzim = AzimSol;
    fOrient.SetFieldType(ftFixedPlane);
    fOrient.InstTilt = InclSol;
    fOrient.InstAzim = AzimSol;
  }
  if (NoColumn[icPrecWat] > 0) VarSimPrecWat = CreateVar(viPrecWat);
  if (NoColumn[icRelHum] > 0) VarSimRelHum = CreateVar(viRelHum);
  if (NoColumn[icLinke] > 0) VarSimLinke = CreateVar(viLinke);
  if (NoColumn[icAOD] > 0) VarSimAOD = CreateVar(viAoD);
  if (NoColumn[icAlbedo] > 0) VarSimAlbedo = CreateVar(viAlbedo);
  // Every hour starts missing: an hour no line reaches is filled by the repair, never taken as a real zero.
  for (TVarSimul* v : list)
    for (int h = 1; h <= v->NValHor; ++h) v->SetValHorSingle(h, kImportUndefined);
  if (rSiteDlg && rSiteDlg->GetSiteOption(lgoMultiYear)) Progress(0, "Importing " + Year4(DateDebF));
  return result;
}

void TMeteoImport::PostProcessSingleYear(bool aStoppedEarly) {
  ReplaceMissingData(viNone);
  if (rSiteDlg && !rSiteDlg->GetSiteOption(lgoMultiYear) && aStoppedEarly && TooManyErrors() &&
      TDateHourDiff(DateFinF, ShiftFileDate(DateRead)) >= 1) {
    DateFinF = ShiftFileDate(DateRead);
    DateFinF.Hour = 23;
    SiteMet.DateEndAcc = DateFinF;
    rSiteDlg->DateEndAcc = DateFinF;
  }
  if (!isTAmbDefined()) GenerAmbientTemperatures(nullptr);
  SetValMens(true, false);
  CalculMonthlyTimeShifts();
  TimeShift = 0;
  SetMetOption(meoTimeShiftUsed, false);
  if (std::fabs(TimeShiftM[0]) > 5) {
    TimeShift = static_cast<int>(std::lround(TimeShiftM[0]));
    SetMetOption(meoTimeShiftUsed, true);
    WriteLogMsg("TimeShiftM[0] = " + ReStr(TimeShiftM[0], 0, 3), "TMeteoImport", "PostProcessSingleYear", ltNorm);
  }
}

tErrorRec TMeteoImport::CheckYearErrors() {
  tErrorRec result;
  const auto firstFatalMessage = [this] {
    for (const tErrorRec& r : ErrorList)
      if (r.HasFatalError()) return r.EMessage;
    return ErrorList.Empty() ? std::string() : ErrorList[0].EMessage;
  };
  // A date the format cannot interpret (efMET_DateInterpret) is a read-date fault of its line as well.
  if (ErrorList.Contains_Code(ewIMP_ReadDateError) || ErrorList.Contains_Code(efIMP_ReadDateError) ||
      ErrorList.Contains_Code(efMET_DateInterpret)) {
    if (NLigErr >= kImportMaxErrors)
      result.SetError(efIMP_ReadDateError, {}, std::to_string(NLigErr), std::to_string(NoLigErr), LigneErr);
    else
      result.SetError(ewIMP_ReadDateError, {}, std::to_string(NoLigErr), LigneErr);
  }
  if (result.HasNoErrorOrWarning() &&
      (ErrorList.Contains_Code(ewIMP_ReadValueError) || ErrorList.Contains_Code(efIMP_ReadValueError))) {
    if (NLigErr >= kImportMaxErrors)
      result.SetError(efIMP_ReadValueError, {}, std::to_string(NLigErr), std::to_string(NoLigErr), LigneErr);
    else
      result.SetError(ewIMP_ReadValueError, {}, std::to_string(NoLigErr), LigneErr);
  }
  if (result.HasNoErrorOrWarning() && SpanDays(DateDebF, DateFinF) < 360) {
    const int answer =
        MessageBoxSafe(T("YearXtoXIncomplete", {DateD(DateDebF), DateD(DateFinF)}) + "\r\n" +
                           T("DoYouWantSaveItFeminine"),
                       T("Info"), kYesNoQuestion);
    if (answer == kAnswerNo) {
      if (rSiteDlg) {
        const bool startsAtFileStart = std::abs(TDateHourDiff(DateDebF, ShiftFileDate(DateBegFile))) < 24;
        const bool endsAtFileEnd = std::abs(TDateHourDiff(DateFinF, ShiftFileDate(DateEndFile))) < 24;
        if (!startsAtFileStart && endsAtFileEnd) {
          rSiteDlg->DateEndAcc = DateDebF;
          TDateAddHours(rSiteDlg->DateEndAcc, -1);
        } else if (startsAtFileStart) {
          rSiteDlg->DateBegAcc = DateFinF;
          TDateAddHours(rSiteDlg->DateBegAcc, 1);
        }
      }
      result.SetError(efIMP_IncompleteFileDontSave);
      return result;
    }
  }
  // Lines out of order come first: the clock counted the hours they skipped as missing before they came.
  if (result.HasNoErrorOrWarning() && NLineBackwards > 0)
    result.SetError(ewGEN_Warn, {},
                    T("XXLinesBeforeALineAboveFirstYYDateZZAfterWW",
                      {std::to_string(NLineBackwards), std::to_string(NoLigBackwards), DateHM(DateBackwards),
                       DateHM(DateBackwardsAfter)}));
  if (result.HasNoErrorOrWarning() && ErrorList.Contains_Code(ewIMP_MissingLines) && NLineMiss > 0)
    result.SetError(ewIMP_MissingLines, {}, std::to_string(NLineMiss), DateHM(DateLineMiss));
  if (result.HasNoErrorOrWarning() && ErrorList.Contains_Code(ewIMP_MissingValues) && NValGHIMiss > 0)
    result.SetError(ewIMP_MissingValues, {}, std::to_string(NValGHIMiss), DateHM(DateGHIMiss));
  if (TooManyErrors()) {
    const std::string sample = T("Sample") + ": " + (result.NotEmpty() ? result.EMessage : firstFatalMessage());
    result.Clear();
    // The count is of the faulty lines (TooManyErrors), the gaps the clock reports being no line's fault.
    result.SetError(efIMP_TooMuchErrors, {}, std::to_string(fNLineErrors), sample);
  } else if (!ErrorList.Empty() && result.IsEmpty()) {
    result.SetError(ewIMP_OtherWarnings, {}, firstFatalMessage());
  }
  return result;
}

tErrorRec TMeteoImport::WriteYearFile(const tErrorRec& aPrevious) {
  tErrorRec result = aPrevious;
  if (TooManyErrors() || result.ErrCode == efIMP_IncompleteFileDontSave) return result;
  const bool multiYear = rSiteDlg && rSiteDlg->GetSiteOption(lgoMultiYear);
  if (FilenameChanged && !NomFCible.empty()) {
    NomF = NomFichSansExt(std::filesystem::path(NomFCible).filename().string());
    if (multiYear && !isRefYear()) NomF += "_" + TypeM;
    NomF += ".MET";
  } else {
    NomF = NomFDefault();
  }
  int answer = 6;
  if (aPrevious.GetSeverity() == esWarning && multiYear && TDateDayDiff(rSiteDlg->DateEndAcc, DateFinF) >= 2) {
    answer = MessageBoxSafe(T("ImportYearXXError", {TypeM, aPrevious.EMessage}) + "\r\n\n" + T("DoYouWantKeepFile"),
                            T("WritingFile"), kYesNoQuestion);
    result.Clear();
  }
  if (answer != kAnswerNo && !aPrevious.HasFatalError()) {
    // The program's list of meteo files and its LastMeteo setting belong to the layers above: they hear of the
    // file through OnMeteoWritten.
    const tErrorRec w = WriteObj(NomF, OutDir);
    if (w.HasFatalError()) return w;
    const std::string dir = OutDir.empty() ? std::string() : OutDir;
    const std::string path = dir.empty() ? NomF : (std::filesystem::path(dir) / NomF).string();
    WrittenFiles.push_back(path);
    if (OnMeteoWritten) OnMeteoWritten(path);
  } else if (answer == kAnswerNo) {
    if (MessageBoxSafe(T("DoYouWantContinueImport"), T("MeteoDataImport"), kYesNoQuestion) == kAnswerNo)
      result.SetError(efGEN_Abort);
  }
  return result;
}

bool TMeteoImport::NextYearPeriod() {
  if (TooManyErrors() || !rSiteDlg || !rSiteDlg->GetSiteOption(lgoMultiYear) || isRefYear()) return false;
  if (TDateHourDiff(rSiteDlg->DateEndAcc, DateFinF) < 24) return false;
  TDate beg = DateFinF;
  TDateAddHours(beg, 1);
  beg.Hour = 0;
  beg.Minute = 0;
  TDate end = beg;
  end.Year = static_cast<uint8_t>((end.Year + 1) % 100);
  TDateAddHours(end, -1);
  TDate accEnd = rSiteDlg->DateEndAcc;
  accEnd.Hour = 23;
  accEnd.Minute = 0;
  if (CompareTDate(accEnd, end, 4) < 0) end = accEnd;
  DateDebF = beg;
  DateFinF = end;
  return TDateDayDiff(DateFinF, DateDebF) + 1 > 3;
}

void TMeteoImport::UpdateSiteAverages() {
  if (!rSiteDlg || rSiteDlg->GetSiteOption(lgoSourceTMY)) return;
  if (!TDateIsDefault(rSiteDlg->DateBegAcc) && !TDateIsDefault(rSiteDlg->DateEndAcc))
    rSiteDlg->SourceValM = SourceM + " averages " + DateD(rSiteDlg->DateBegAcc) + " to " + DateD(rSiteDlg->DateEndAcc);
  rSiteDlg->AverageMonthlyValues();
}

// No hourglass cursor here (this layer has no windows): the progress notices tell the user the import goes on.
tErrorRec TMeteoImport::ReadMultiFileHourlyData(const std::vector<std::string>& aFiles, const TDate& aDateBeg,
                                                const TDate& aDateEnd) {
  tErrorRec result;
  if (rSiteDlg) {
    rSiteDlg->RAZValMens();
    rSiteDlg->DateBegAcc = ShiftFileDate(aDateBeg);
    rSiteDlg->DateEndAcc = ShiftFileDate(aDateEnd);
  }
  TDate yearStart = aDateBeg;
  TDate yearEnd = aDateBeg;
  for (size_t i = 0; i < aFiles.size(); ++i) {
    NomFSource = aFiles[i];
    fCsvTableRead = false;
    fCsvTable.Clear();
    result.KeepFirstError(OpenReadHeader());
    if (rSiteDlg) rSiteDlg->SetSiteOption(lgoMultiYear, true);
    SetMetOption(meoTimeShiftUsed, false);
    TimeShift = 0;
    if (i == 0 || DateDebF.Year != yearStart.Year) {
      yearStart = DateDebF;
      yearEnd = yearStart;
      yearEnd.Year = static_cast<uint8_t>((yearEnd.Year + 1) % 100);
      TDateAddHours(yearEnd, -1);
      DateFinF = yearEnd;
      result.KeepFirstError(InitYearImport());
    }
    fPreviousDate = kDefaultDate;
    if (result.HasErrorOrWarning()) continue;
    while (LineIndex < fCsvTable.NLines() && !TooManyErrors() && TDateBefore(ShiftFileDate(DateRead), DateFinF)) {
      ++LineIndex;
      if ((LineIndex & 4095) == 0 && !Progress(0, {})) break;
      ReadLineValues(LineIndex);
    }
    if (fAborted) {
      tErrorRec aborted;
      aborted.SetError(efIMP_ImportAborted);
      return aborted;
    }
    FinishSubHourly();
    if (TDateHourDiff(yearEnd, ShiftFileDate(DateRead)) >= 1 && i + 1 < aFiles.size()) continue;
    PostProcessSingleYear(false);
    result.KeepFirstError(CheckYearErrors());
    result = WriteYearFile(result);
    if (rSiteDlg && result.HasNoFatalError()) rSiteDlg->AccumMonthlyValues(SiteMet);
    // The files run past the period asked for, or the user stopped: no further year is read.
    const bool next = result.ErrCode != efGEN_Abort && NextYearPeriod();
    WriteLogMsg("DateEndFile = " + DateHM(DateEndFile) + ", DateEff(DateRead) = " + DateHM(ShiftFileDate(DateRead)) +
                    "\r\nDateDebF = " + DateHM(DateDebF) + ", DateFinF = " + DateHM(DateFinF) + "\r\nResult.Error = " +
                    result.EMessage,
                "TReadNSRDB", "ReadMultiFileHourlyData", ltNorm);
    if (TooManyErrors() || !next) break;
  }
  UpdateSiteAverages();
  Progress(0, {});
  return result;
}

}  // namespace tarvik
