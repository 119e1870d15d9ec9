#include "meteo/import/meteo_import.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>
#include <utility>

#include "base/environment/init_var.h"
#include "meteo/meteo_sources.h"
#include "meteo/meteo_timeshift.h"
#include "site/irradiance_models.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/orient_calc.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/buf_str.h"
#include "util/files/file_errors.h"
#include "util/files/read_limits.h"
#include "util/files/path_utils.h"
#include "util/text/date_parse.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Fewer lines would not find the separator of a file whose header is long; more would only cost time.
constexpr int kSeparatorScanLines = 500;

std::string DateHM(const TDate& d) { return DateStr(d, "dd/mm/yy hh:nn", ThreadGlobalVars().IsDateUS); }

bool IsDigitLine15(std::string_view line) {
  int n = 0;
  for (char c : line)
    if (c >= '0' && c <= '9') ++n;
  return n > 15;
}

std::string StripSepars(std::string_view line, char separ) {
  std::string s;
  s.reserve(line.size());
  for (char c : line)
    if (c != separ && c != ' ' && c != '\t') s.push_back(c);
  return s;
}
}  // namespace

// ------------------------------------------------------------------------------------------------ table

void TImportTable::Clear() {
  fLines.clear();
  fCachedLine = -1;
  fFields.clear();
}

void TImportTable::SetLines(std::vector<std::string> lines) {
  fLines = std::move(lines);
  fCachedLine = -1;
}

void TImportTable::Truncate(int n) {
  if (n >= 0 && n < NLines()) fLines.resize(static_cast<size_t>(n));
  fCachedLine = -1;
}

const std::string& TImportTable::LineStr(int i) const {
  static const std::string kEmpty;
  return i >= 0 && i < NLines() ? fLines[static_cast<size_t>(i)] : kEmpty;
}

const std::vector<std::string_view>& TImportTable::Fields(int i) const {
  if (i == fCachedLine) return fFields;
  fFields.clear();
  fCachedLine = i;
  if (i < 0 || i >= NLines()) return fFields;
  std::string_view line = fLines[static_cast<size_t>(i)];
  if (fSepar == 0) {
    fFields.push_back(line);
    return fFields;
  }
  size_t start = 0;
  while (true) {
    const size_t p = line.find(fSepar, start);
    if (p == std::string_view::npos) {
      fFields.push_back(line.substr(start));
      break;
    }
    fFields.push_back(line.substr(start, p - start));
    start = p + 1;
  }
  while (!fFields.empty() && fFields.back().empty()) fFields.pop_back();
  return fFields;
}

std::string_view TImportTable::Field(int i, int f) const {
  const auto& fields = Fields(i);
  return f >= 0 && f < static_cast<int>(fields.size()) ? fields[static_cast<size_t>(f)] : std::string_view{};
}

// ------------------------------------------------------------------------------------------------ numbers

double ImportIrradianceMJ(double aWm2, double aConvWMJ) {
  if (!(aWm2 >= kImportNegativeLimit)) return kImportUndefined;
  // A small negative value is a sensor's night offset: no light. A larger one is no measurement at all.
  return aWm2 < 0 ? 0.0 : aWm2 * aConvWMJ;
}

bool IsPVGISKind(tSourceTypeMet aKind) {
  return aKind >= tSourceTypeMet::stPVGISweb && aKind <= tSourceTypeMet::stPVGIS5_ERA5;
}

std::string QueryValue(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

double ParseImportNumber(std::string_view s, bool aDecimalComma) {
  size_t i = 0, n = s.size();
  while (i < n && (s[i] == ' ' || s[i] == '\t' || s[i] == '"')) ++i;
  while (n > i && (s[n - 1] == ' ' || s[n - 1] == '\t' || s[n - 1] == '"' || s[n - 1] == '\r')) --n;
  if (i >= n) return kNaN;
  bool neg = false;
  if (s[i] == '-' || s[i] == '+') {
    neg = s[i] == '-';
    ++i;
  }
  double v = 0;
  int digits = 0;
  while (i < n && s[i] >= '0' && s[i] <= '9') {
    v = v * 10 + (s[i] - '0');
    ++i;
    ++digits;
  }
  if (i < n && (s[i] == '.' || (aDecimalComma && s[i] == ','))) {
    ++i;
    double scale = 0.1;
    while (i < n && s[i] >= '0' && s[i] <= '9') {
      v += (s[i] - '0') * scale;
      scale *= 0.1;
      ++i;
      ++digits;
    }
  }
  if (digits == 0) return kNaN;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool eneg = false;
    if (i < n && (s[i] == '-' || s[i] == '+')) {
      eneg = s[i] == '-';
      ++i;
    }
    int e = 0, ed = 0;
    while (i < n && s[i] >= '0' && s[i] <= '9' && e < 400) {
      e = e * 10 + (s[i] - '0');
      ++i;
      ++ed;
    }
    if (ed == 0) return kNaN;
    v *= std::pow(10.0, eneg ? -e : e);
  }
  if (i != n) return kNaN;
  return neg ? -v : v;
}

int ParseImportInt(std::string_view text, int aFallback) {
  const double v = ParseImportNumber(text, false);
  if (!std::isfinite(v) || v != std::floor(v) || std::fabs(v) > 1e9) return aFallback;
  return static_cast<int>(v);
}

TNumberSettingsGuard::TNumberSettingsGuard() {
  TGlobalVars& g = ThreadGlobalVars();
  fDecCarTR = g.DecCarTR;
  fValErrMessage = g.ValErrMessage;
  fErrStr = g.ErrStr;
  fMathErrMessage = g.MathErrMessage;
}

TNumberSettingsGuard::~TNumberSettingsGuard() {
  TGlobalVars& g = ThreadGlobalVars();
  g.DecCarTR = fDecCarTR;
  g.ValErrMessage = fValErrMessage;
  g.ErrStr = fErrStr;
  g.MathErrMessage = fMathErrMessage;
}

// ------------------------------------------------------------------------------------------------ object

TMeteoImport::TMeteoImport(TGeoSite* aSiteDlg) : rSiteDlg(aSiteDlg) {
  fTimeStep = 60;
  InitColumns();
}

TMeteoImport::~TMeteoImport() = default;

void TMeteoImport::InitInst(int options) {
  TMeteo::InitInst(options);
  fCsvTableRead = false;
  FullFilePath.clear();
  HeaderIdent.clear();
  fCsvTable.Clear();
  InitColumns();
  NoLigErr = NLigErr = NLineMiss = NValGHIMiss = LineIndex = 0;
  NbYearsOnFile = 0;
  LigneErr.clear();
  DateLineMiss = DateGHIMiss = DateRead = DateEndFile = kDefaultDate;
  VarSimGlobHor = VarSimDiffHor = VarSimGlPMeas = VarSimT_Amb = VarSimT_Array = VarSimWindVel = VarSimRelHum =
      nullptr;
  fPOASite = nullptr;
  fPOAOrient = TOrientParams{};
  fPOAOrient.SetFieldType(ftHorizontal);
}

void TMeteoImport::InitColumns() {
  NoColumn.fill(0);
  ColUnit.fill(uiNone);
  ColMult.fill(1.0);
  ColMult[icPrecWat] = 0.01;
  ColMult[icRelHum] = 0.01;
}

bool TMeteoImport::Progress(double aFraction, const std::string& aMessage) {
  if (!fProgressHandler) return true;
  if (!fProgressHandler(aFraction, aMessage)) fAborted = true;
  return !fAborted;
}

// ------------------------------------------------------------------------------------------------ header stage

tErrorRec TMeteoImport::CreateAndFillCsvTable(bool /*aCheckMode*/) {
  tErrorRec result;
  // Decimal commas are accepted while this import reads; the caller's setting comes back when the reader's
  // guard (OpenReadHeader / OpenReadHourlyData) ends.
  ThreadGlobalVars().DecCarTR = true;
  FullFilePath = CheminSource.empty() ? NomFSource : (std::filesystem::path(CheminSource) / NomFSource).string();
  Progress(0, T("ReadingFile"));
  TBufStr stream(FullFilePath, dosRead, 4096, 0, false, false, DOSOptReadKind(rlMeteoImport));
  if (stream.IOError != 0) return ImportOpenError(stream.IOError, FullFilePath);
  result = stream.CheckASCIIFile(300000);
  if (result.HasErrorOrWarning()) return result;
  std::vector<std::string> lines;
  std::string line;
  while (stream.Readln(line)) lines.push_back(line);
  char separ = 0;
  const int nScan = std::min<int>(kSeparatorScanLines, static_cast<int>(lines.size()));
  for (int i = 0; i < nScan; ++i) {
    std::string_view l = lines[static_cast<size_t>(i)];
    while (!l.empty() && l.back() == ',') l.remove_suffix(1);
    if (l.empty()) continue;
    separ = DetectSeparator(l);
  }
  CsvSepar = separ;
  fCsvTable.SetSepar(separ);
  fCsvTable.SetLines(std::move(lines));
  fCsvTableRead = true;
  Progress(0, {});
  return result;
}

tErrorRec TMeteoImport::OpenReadHeader() {
  TNumberSettingsGuard guard;
  tErrorRec result;
  // A table the recognition of the file or an earlier stage already read is not read a second time.
  if (!fCsvTableRead) {
    result = CreateAndFillCsvTable(false);
    if (result.HasErrorOrWarning()) return result;
  }
  result.KeepFirstError(ReadHeader(true));
  if (result.HasNoFatalError()) result.KeepFirstError(ReadColumns());
  if (result.HasNoFatalError()) result.KeepFirstError(ReadUnits());
  if (result.HasNoFatalError()) result.KeepFirstError(GetDatesBeg_EndFile());
  if (result.HasNoFatalError()) result.KeepFirstError(SetSourceInfo());
  // A file whose hours run backwards would be imported as a period ending before it begins, and its year found
  // wrong only when read back: it is refused here, with both dates named.
  if (result.HasNoFatalError()) result.KeepFirstError(CheckHoursOrder());
  // The imported site keeps the kind of its data: the original source when the file names one, else the format.
  if (SourceTypeOrig != tSourceTypeMet::stNone)
    SiteMet.SetSourceType(SourceTypeOrig);
  else if (SourceTypeFmt != tSourceTypeMet::stNone)
    SiteMet.SetSourceType(SourceTypeFmt);
  return result;
}

tErrorRec TMeteoImport::ReadHeader(bool aReset) {
  InitColumns();
  if (aReset) {
    SiteMet.Latitude = SiteMet.Longitude = SiteMet.Altitude = SiteMet.TimeZone = kImportUndefined;
    InclSol = AzimSol = kImportUndefined;
    TimeShift = 0;
  }
  return {};
}

tErrorRec TMeteoImport::ReadColumns() {
  tErrorRec result;
  if (StripSepars(LineText(LineIndex), CsvSepar).size() <= 3) {
    result.SetError(efIMP_ColumnsNotDef);
    return result;
  }
  const auto has = [this](int k) { return NoColumn[static_cast<size_t>(k)] > 0; };
  using enum tSourceTypeMet;
  switch (SourceTypeFmt) {
    case stTarvikStd:
    case st3E:
      if (!has(1) || !has(2) || !has(3) || !has(4)) result.SetError(efIMP_DatesFieldsSTD);
      break;
    case stNREL_SAM:
    case stNREL_NSRDB30:
    case stNREL_NSRDB60:
    case stNREL_NSRDBTMY: {
      const int n = fCsvTable.NLines() - 3;
      const bool fullYear = n >= 0 && ((n % 8760) <= 4 || (n % 8784) <= 4);
      const bool yearOk = has(1) || YearInStr(TypeM) > 0;
      if (!yearOk || !((has(2) && has(3) && has(4)) || fullYear)) result.SetError(efIMP_DatesInsufficient);
      break;
    }
    case stSolarGISHour:
    case stSolargisAPI:
      if (isRefYear() ? (!has(3) || !has(4)) : (!has(1) || !has(4))) result.SetError(efIMP_DatesInsufficient);
      break;
    default:
      if (IsPVGISKind(SourceTypeFmt) || SourceTypeFmt == stSolarAnywhere || SourceTypeFmt == stVaisala ||
          SourceTypeFmt == stSolarAnywhereTMY3 || SourceTypeFmt == stSolcast || SourceTypeFmt == stSolarAnywhereAPI) {
        if (!has(1)) result.SetError(efIMP_DatesInsufficient);
      } else {
        (void)ShowWarning("Define date requirements for SourceType = " + SourceTypeMetToStr(SourceTypeFmt),
                          "TMeteoImport.ReadColumns");
      }
  }
  if (result.HasNoErrorOrWarning() && !isGlobHorMeasured() && !isPOAMeasured() && !isDNIMeasured())
    result.SetError(efIMP_GlobH_POAMissing);
  if (!isDiffHorMeasured() && !isDNIMeasured()) SetMetOption(meoDiffusefromModel, true);
  if (isPOAMeasured()) {
    if (InclSol == kImportUndefined) result.SetError(efIMP_MissingInclSol);
    if (AzimSol == kImportUndefined) result.SetError(efIMP_MissingAzimSol);
    if (InclSol != kImportUndefined && AzimSol != kImportUndefined) {
      fPOAOrient.SetFieldType(ftFixedPlane);
      fPOAOrient.Tilt = InclSol;
      fPOAOrient.Azim = AzimSol;
    }
  }
  if (result.HasNoErrorOrWarning() && !isTAmbDefined()) result.SetError(ewIMP_TempMissing);
  return result;
}

tErrorRec TMeteoImport::ReadUnits() {
  tErrorRec result;
  using enum tSourceTypeMet;
  const tSourceTypeMet k = SourceTypeFmt;
  if (k == stNREL_SAM || k == stNREL_NSRDB30 || k == stNREL_NSRDB60 || k == stNREL_NSRDBTMY || IsPVGISKind(k) ||
      k == stSolarAnywhere || k == stVaisala || k == stSolarAnywhereTMY3 || k == stSolcast ||
      k == stSolarAnywhereAPI || k == stSolargisAPI)
    return result;
  ++LineIndex;
  const std::string& line = LineText(LineIndex);
  if (StripSepars(line, CsvSepar).size() < 3) {
    result.SetError(ewIMP_UnitsLineEmpty);
    return result;
  }
  if (IsDigitLine15(line)) {
    if (k != stSolarGISHour) result.SetError(ewIMP_UnitsLineMissing);
    --LineIndex;
    return result;
  }
  struct TUnitRow {
    const char* Text;
    tUnitIdent Unit;
    double Mult;  // 0: unchanged
  };
  static constexpr TUnitRow kUnits[] = {
      {"W/M2", uiW_m2, 0},     {"WH/M2", uiW_m2, 0}, {"KWH", uikWh, 0},   {"MWH", uiMWh, 0.001},
      {"\xC2\xB0" "C", uiDegC, 0}, {"C", uiDegC, 0}, {"DEG.C", uiDegC, 0}, {"M/S", uim_s, 0},
      {"M/SEC", uim_s, 0},     {"M", uim, 1.0},      {"CM", uicm, 0.01},  {"MM", uimm, 0.001},
      {"%", uiPCent, 0.01},    {"MJ/M2", uiMJ_m2, 277.77778}};
  for (int kind = 1; kind <= kImportColumns; ++kind) {
    const int col = NoColumn[static_cast<size_t>(kind)];
    if (col <= 0) continue;
    std::string u = TrimSpaces(FieldOf(LineIndex, col));
    // Non-breaking spaces as well as blanks surround units in some exports.
    while (u.size() >= 2 && u.compare(0, 2, "\xC2\xA0") == 0) u.erase(0, 2);
    while (u.size() >= 2 && u.compare(u.size() - 2, 2, "\xC2\xA0") == 0) u.erase(u.size() - 2);
    u = TrimSpaces(UpperCaseStr(u));
    if (!u.empty() && u.back() == ',') u.pop_back();
    // "-" is how the units line marks a column without a unit (the date fields, flags): nothing to warn of.
    if (u.empty() || u == "-") continue;
    bool found = false;
    for (const TUnitRow& r : kUnits) {
      if (u != r.Text) continue;
      ColUnit[static_cast<size_t>(kind)] = r.Unit;
      if (r.Mult != 0) ColMult[static_cast<size_t>(kind)] = r.Mult;
      found = true;
      break;
    }
    if (!found)
      ReportError("File " + NomFSource + "\r\nUnits of column #" + std::to_string(kind) + " = \"" + u +
                      "\" not recognized.",
                  "TMeteoImport", "ReadUnits");
  }
  return result;
}

tErrorRec TMeteoImport::GetDatesBeg_EndFile() {
  tErrorRec result;
  if (!fCsvTableRead) return result;
  result = ReadLineDate(LineIndex + 1, DateBegFile);
  if (result.HasErrorOrWarning()) {
    result.EMessage = T("InvalidFirstLine") + ":" + result.EMessage;
    return result;
  }
  const int last = fCsvTable.NLines();
  tErrorRec endRec;
  int lastValid = 0;
  for (int l = last; l >= std::max(LineIndex + 1, last - 30); --l) {
    endRec = ReadLineDate(l, DateEndFile);
    if (endRec.HasNoErrorOrWarning()) {
      lastValid = l;
      break;
    }
  }
  if (lastValid == 0) {
    result = endRec;
    if (result.IsEmpty()) result.SetError(efMET_DateInterpret, {}, "\"\"");
    result.EMessage = T("InvalidLastLine") + ":" + result.EMessage;
    return result;
  }
  fLastDatedLine = lastValid;
  DateDebF = ShiftFileDate(DateBegFile);
  if (DateDebF.Hour > 12) TDateAddDays(DateDebF, 1);
  DateDebF.Hour = 0;
  if (isRefYear() || DateDebF.Year == 59 || DateDebF.Year == 90) {
    SetMetOption(meoRefYear, true);
    SiteMet.SetSiteOption(lgoSourceTMY, true);
    DateDebF = MakeTDate(1990, 1, 1, 0, 0, 0);
    DateFinF = MakeTDate(1990, 12, 31, 23, 0, 0);
  } else {
    DateFinF = ShiftFileDate(DateEndFile);
    if (DateFinF.Hour > 12) DateFinF.Hour = 23;
    TDate oneYear = DateDebF;
    TDateAddDays(oneYear, 365 + (MonthLength(oneYear.Year, 2) == 29 && oneYear.Month <= 2 ? 1 : 0));
    if (MonthLength(oneYear.Year, 2) == 29 && oneYear.Month > 2) TDateAddDays(oneYear, 1);
    TDateAddHours(oneYear, -1);
    const TDate wholeEnd = DateFinF;
    if (TDateBefore(oneYear, DateFinF)) DateFinF = oneYear;
    if (rSiteDlg) rSiteDlg->SetSiteOption(lgoMultiYear, false);
    NbYearsOnFile = TDateDayDiff(DateEndFile, DateBegFile) / 365.0;
    if (std::fabs(NbYearsOnFile - std::round(NbYearsOnFile)) < 0.0033333) NbYearsOnFile = std::round(NbYearsOnFile);
    if (NbYearsOnFile > 1.01 && !(DateDebF.Month == 12 && DateDebF.Day == 31)) {
      if (rSiteDlg) rSiteDlg->SetSiteOption(lgoMultiYear, true);
      SiteMet.SetSiteOption(lgoMultiYear, true);
      DateFinF = DateDebF;
      DateFinF.Month = 12;
      DateFinF.Day = 31;
      DateFinF.Hour = 23;
      DateFinF.Minute = 0;
    }
    (void)wholeEnd;
  }
  WriteLogMsg("CsvTable.NLines = " + std::to_string(last) + ", Last significant line = " + LineText(lastValid) +
                  "\r\nDateBegFile = " + DateHM(DateBegFile) + ", DateEndFile = " + DateHM(DateEndFile) +
                  "\r\nDateDebF = " + DateHM(DateDebF) + ", DateFinF = " + DateHM(DateFinF) +
                  "\r\nSiteDlg.IsMultiYear = " + (rSiteDlg && rSiteDlg->GetSiteOption(lgoMultiYear) ? "True" : "False") +
                  ", NbYearsOnFile = " + ReStr(NbYearsOnFile, 0, 3) + "\r\nHourShift = " +
                  std::to_string(HourShift) + " hours, TimeShift = " + std::to_string(TimeShift) + " Minutes",
              "TMeteoImport", "GetDatesBeg_EndFile", ltNorm);
  return result;
}

tErrorRec TMeteoImport::CheckHoursOrder() const {
  tErrorRec result;
  if (TDateIsDefault(DateBegFile) || TDateIsDefault(DateEndFile)) return result;
  // A typical year is made of months of several years (January of 2008, December of 2003): its order is that of
  // the months, days and hours, which the source information has just told apart.
  TDate first = DateBegFile, last = DateEndFile;
  if (isRefYear()) first.Year = last.Year = 90;
  // Hours that run backwards (a file sorted the wrong way) would be read as a period that ends before it begins:
  // the input is said to be out of order, rather than the year written from it found wrong on reading it back.
  if (TDateBefore(last, first)) {
    result.SetError(efGEN_Error, {});
    result.EMessage = T("HoursOutOfOrderLastDatedXXBeforeFirstYY", {DateHM(DateEndFile), DateHM(DateBegFile)});
    result.IValue = fLastDatedLine;
  }
  return result;
}

TDate TMeteoImport::ShiftFileDate(const TDate& aDate) {
  TDate d = aDate;
  if (IsSourceUT || UTX != 0) {
    const double offset = SiteMet.TimeZone - UTX;
    const double whole = std::trunc(offset);
    TDateAddHours(d, static_cast<int>(whole));
    // A zone of a fraction of an hour (India, Newfoundland ...) leaves records that do not sit on the legal hour:
    // the fraction becomes the data's time shift, set once from the header's value (adding it at every line made
    // the shift grow with each date converted).
    if (!fTimeShiftFromZoneSet) {
      fHeaderTimeShift = TimeShift;
      fTimeShiftFromZoneSet = true;
    }
    TimeShift = fHeaderTimeShift + static_cast<int>(std::lround((offset - whole) * 60.0));
  }
  if (HourShift != 0) TDateAddHours(d, HourShift);
  return d;
}

// ------------------------------------------------------------------------------------------------ data stage

tErrorRec TMeteoImport::OpenReadHourlyData(const std::string& aNomFCible, bool aFilenameChanged) {
  TNumberSettingsGuard guard;
  tErrorRec result;
  FilenameChanged = aFilenameChanged;
  NomFCible = aNomFCible;
  if (rSiteDlg && rSiteDlg->IsValid() && !fKeepHeaderSite) {
    // The dialog's site (the header's, completed by the user) wins; a dialog without a site (its coordinates
    // undefined) leaves the header's, and an undefined value there does not erase the header's either.
    const auto defined = [](double x) { return std::isfinite(x) && x != kImportUndefined; };
    if (defined(rSiteDlg->Latitude)) SiteMet.Latitude = rSiteDlg->Latitude;
    if (defined(rSiteDlg->Longitude)) SiteMet.Longitude = rSiteDlg->Longitude;
    if (defined(rSiteDlg->Altitude)) SiteMet.Altitude = rSiteDlg->Altitude;
    if (defined(rSiteDlg->TimeZone)) {
      SiteMet.TimeZone = rSiteDlg->TimeZone;
      SiteMet.HLeg = rSiteDlg->HLeg;
    }
    if (rSiteDlg->Albedo > 0) SiteMet.Albedo = rSiteDlg->Albedo;
  }
  if (!fCsvTableRead) {
    result = OpenReadHeader();
    if (result.ErrCode == ewIMP_TempMissing) result.Clear();
  }
  if (result.HasNoFatalError()) {
    if (rSiteDlg && rSiteDlg->IsValid() && !fKeepHeaderSite && std::isfinite(rSiteDlg->TimeZone) &&
        rSiteDlg->TimeZone != kImportUndefined)
      SiteMet.TimeZone = rSiteDlg->TimeZone;
    SiteM = SiteMet.SiteName;
    result.KeepFirstError(ReadHourlyData());
  }
  return result;
}

void TMeteoImport::AddLineError(const tErrorRec& aRec) {
  ErrorList.Add(aRec);
  if (aRec.ErrCode != ewIMP_MissingLines) ++fNLineErrors;
}

TDate TMeteoImport::ProcessLine() {
  TVarSimulList& list = *VarMeteo;
  const int step = fTimeStepMinutes();
  TDate lineDate;
  // A blank line is no record: nothing to read, nothing to report.
  {
    const std::string& text = LineText(LineIndex);
    if (text.find_first_not_of(" \t,;") == std::string::npos) return kDefaultDate;
  }
  const tErrorRec rec = ReadLineDate(LineIndex, DateRead);
  // 29 February of a typical year: 1990 has no such day, so its lines have no hour to go to. They are left out as
  // the lines outside the period are: no unreadable line, and the clock stays on 28 February for 1 March.
  if (rec.ErrCode == ewIOF_Date29FebError) return kDefaultDate;
  if (rec.HasNoErrorOrWarning()) {
    lineDate = ShiftFileDate(DateRead);
  } else {
    tErrorRec dateRec;
    dateRec.SetError(ewIMP_ReadDateError, {}, std::to_string(LineIndex), LineText(LineIndex));
    AddLineError(dateRec);
    ++NLigErr;
    if (NoLigErr == 0) {
      NoLigErr = LineIndex;
      LigneErr = LineText(LineIndex);
    }
    lineDate = list.DateSim;
    TDateAddMinutes(lineDate, step);
    // The unreadable line still moves the reading on: its time follows the clock (back to file time).
    DateRead = lineDate;
    if (IsSourceUT || UTX != 0) TDateAddHours(DateRead, -static_cast<int>(std::trunc(SiteMet.TimeZone - UTX)));
    if (HourShift != 0) TDateAddHours(DateRead, -HourShift);
    // The hour is counted, but values whose time is unknown are not stored at a guessed hour.
    list.DateSim = lineDate;
    list.SetNoValHSim();
    return kDefaultDate;
  }
  if (isRefYear() && lineDate.Year != DateDebF.Year) {
    // A typical year is cyclic: the hours that the time zone moves out of one end of a universal-time year belong
    // to the other end (they would otherwise be missing at the start or dropped at the end).
    TDate wrapped = lineDate;
    wrapped.Year = DateDebF.Year;
    if (TDateValid(wrapped) && !TDateBefore(wrapped, DateDebF) && !TDateBefore(DateFinF, wrapped) &&
        (std::abs(TDateHourDiff(lineDate, DateDebF)) <= 24 || std::abs(TDateHourDiff(lineDate, DateFinF)) <= 24)) {
      const TDate clock = list.DateSim;
      list.DateSim = wrapped;
      list.SetNoValHSim();
      list.DateSim = clock;
      return wrapped;
    }
  }
  // The last hour of the period holds its sub-hourly records too (23:30 belongs to 23:00).
  TDate periodEnd = DateFinF;
  TDateAddMinutes(periodEnd, 60 - step);
  if (TDateBefore(lineDate, DateDebF) || TDateBefore(periodEnd, lineDate)) return kDefaultDate;
  const auto holdYear = [&] {
    if (isRefYear()) list.DateSim.Year = list.DateBeg.Year;
  };
  if (TDateMinuteDiff(lineDate, DateDebF) > 12 * 60) {
    // After lines dated back (a day given twice), the hours up to the latest line were read already: a gap is
    // counted from there, not from the clock the repeated lines took back.
    TDate expected =
        !TDateIsDefault(fLatestLineDate) && TDateBefore(list.DateSim, fLatestLineDate) ? fLatestLineDate : list.DateSim;
    TDateAddMinutes(expected, step);
    if (TDateMinuteDiff(lineDate, expected) >= 60) {
      // A trace for the log file: the gap is a warning of the year's result (the year is written), which says it
      // to the user once; an entry of the error level was echoed as an error of an import that succeeded.
      WriteLogMsg(std::to_string(TDateHourDiff(lineDate, expected)) + " missing records: DateSim = " +
                      DateHM(expected) + ", DateEff = " + DateHM(lineDate) + "\r\nNoLig = " +
                      std::to_string(LineIndex) + ", Line contents = " + LineText(LineIndex),
                  "TMeteoImport", "ProcessLine", ltNorm);
      // One record per gap, the hours counted: a long gap (a logger down for two days) is reported as one
      // warning instead of filling the error list, which would stop the reading and lose the whole year.
      tErrorRec miss;
      miss.SetError(ewIMP_MissingLines, {}, std::to_string(TDateHourDiff(lineDate, expected)), DateHM(expected));
      AddLineError(miss);
      while (TDateMinuteDiff(lineDate, expected) >= 60) {
        ++NLineMiss;
        if (TDateIsDefault(DateLineMiss)) DateLineMiss = expected;
        TDateAddHours(expected, 1);
      }
    } else if (!TDateBefore(list.DateSim, lineDate) && fPreviousDate == lineDate) {
      // The same time stamp twice: the later line wins, and the repetition is reported.
      tErrorRec dup;
      dup.SetError(ewIMP_DoubledMeas, {}, DateHM(lineDate));
      AddLineError(dup);
    }
  }
  // A line dated before one above it (the same stamp twice in a row is told above as a doubled record).
  if (!TDateIsDefault(fLatestLineDate) && !TDateBefore(fLatestLineDate, lineDate)) {
    if (!(fPreviousDate == lineDate)) {
      if (NLineBackwards++ == 0) {
        NoLigBackwards = LineIndex;
        DateBackwards = lineDate;
        DateBackwardsAfter = fLatestLineDate;
      }
    }
  } else {
    fLatestLineDate = lineDate;
  }
  list.DateSim = lineDate;
  holdYear();
  fPreviousDate = lineDate;
  list.SetNoValHSim();
  return lineDate;
}

bool TMeteoImport::CurrentHourValid() const {
  return VarMeteo && VarMeteo->NoValHSim >= 1 && VarMeteo->NoValHSim <= VarMeteo->NValHour();
}

double TMeteoImport::ColValue(int aLineIndex, int aKind) const {
  const int col = NoColumn[static_cast<size_t>(aKind)];
  if (col <= 0) return kNaN;
  return ParseImportNumber(FieldOf(aLineIndex, col)) * ColMult[static_cast<size_t>(aKind)];
}

void TMeteoImport::AddValueError(int aLineIndex) {
  tErrorRec rec;
  rec.SetError(ewIMP_ReadValueError, {}, std::to_string(aLineIndex), LineText(aLineIndex));
  AddLineError(rec);
  ++NLigErr;
  if (NoLigErr == 0) {
    NoLigErr = aLineIndex;
    LigneErr = LineText(aLineIndex);
  }
}

void TMeteoImport::LogReadError(int aLineIndex, std::span<const int> aKinds) const {
  TGlobalVars& gv = ThreadGlobalVars();
  const int16_t keptErr = gv.ErrStr;
  const int32_t keptMessage = gv.ValErrMessage;
  gv.ErrStr = 0;
  gv.ValErrMessage = 0;
  for (const int kind : aKinds)
    if (const int col = NoColumn[static_cast<size_t>(kind)]; col > 0) (void)ValRAlt(FieldOf(aLineIndex, col));
  const int16_t status = gv.ErrStr;
  gv.ErrStr = keptErr;
  gv.ValErrMessage = keptMessage;
  WriteLogMsg("Read error GlobalVars.ErrStr=" + HexStr(static_cast<uint16_t>(status), 4, 4).substr(1) +
                  ": NoLig = " + std::to_string(LineIndex) + ", Line = " + LineText(aLineIndex),
              "TMeteo", "ReadTarvikStd", ltErr);
}

void TMeteoImport::StoreHour(TVarSimul* aVar, double aValue) {
  const int h = VarMeteo->NoValHSim;
  if (fTimeStep >= 60) {
    aVar->SetValHorSingle(h, aValue);
    return;
  }
  // Sub-hourly records are summed and counted here for each variable, not in the variables' own running sums
  // (SetValSubHour, or the list's A slots through AccumValH_ASimul and GetAccumValA_HSimul): those count every
  // record of the hour alike, so that one missing record (-99) would enter the hour's mean. Each value is kept in
  // its hour's unit (an irradiance as the energy of a whole hour at that level), so the hour is the mean of its
  // own valid records, and an hour without any is marked missing (FinishSubHourly).
  if (aValue <= kImportMissingLimit) return;
  auto it = std::find_if(fSubHour.begin(), fSubHour.end(), [aVar](const auto& p) { return p.first == aVar; });
  if (it == fSubHour.end()) {
    fSubHour.push_back({aVar, {std::vector<double>(static_cast<size_t>(aVar->NValHor) + 1, 0.0),
                               std::vector<int>(static_cast<size_t>(aVar->NValHor) + 1, 0)}});
    it = fSubHour.end() - 1;
  }
  it->second.Sum[static_cast<size_t>(h)] += aValue;
  ++it->second.N[static_cast<size_t>(h)];
}

void TMeteoImport::FinishSubHourly() {
  for (auto& [var, acc] : fSubHour) {
    for (int h = 1; h <= var->NValHor && h < static_cast<int>(acc.N.size()); ++h) {
      const int n = acc.N[static_cast<size_t>(h)];
      var->SetValHorSingle(h, n > 0 ? acc.Sum[static_cast<size_t>(h)] / n : kImportUndefined);
    }
  }
  fSubHour.clear();
}

bool TMeteoImport::PeriodReadToEnd() {
  if (TDateIsDefault(DateRead)) return false;
  const TDate legal = ShiftFileDate(DateRead);
  if (TDateBefore(legal, DateDebF)) return false;
  return TDateMinuteDiff(DateFinF, legal) <= fTimeStepMinutes() - 60;
}

void TMeteoImport::StoreIrradiance(TVarSimul* aVar, double aWm2) {
  if (!aVar || !CurrentHourValid()) return;
  StoreHour(aVar, ImportIrradianceMJ(aWm2, ConvWMJ));
}

void TMeteoImport::StoreValue(TVarSimul* aVar, double aValue) {
  if (!aVar || !CurrentHourValid()) return;
  // A number that did not read, or a placeholder such as -99 for a missing temperature, is no value: the hour is
  // left to the repair rather than stored as read (a -99 °C hour would be taken for a measurement).
  StoreHour(aVar, std::isfinite(aValue) && aValue > kImportMissingLimit ? aValue : kImportUndefined);
}

void TMeteoImport::StoreComponents(const TDate& aDate, double aG, double aD, double aB) {
  if (!CurrentHourValid()) return;
  const bool hasG = std::isfinite(aG), hasD = std::isfinite(aD), hasB = std::isfinite(aB);
  double g = aG, d = aD;
  const bool fromBeam = hasB && !(hasG && hasD), fromGlobal = !fromBeam && hasG && !hasD;
  if (!fromBeam && !fromGlobal) {
    // Both components were read: no sun to place (the import of a minute year would otherwise spend most of its
    // time there).
    StoreIrradiance(VarSimGlobHor, std::isfinite(g) ? g : kImportUndefined);
    StoreIrradiance(VarSimDiffHor, std::isfinite(d) ? d : kImportUndefined);
    return;
  }
  const int step = fTimeStepMinutes();
  TMeteoSun sun(SiteMet);
  sun.MilieuIntervSol(aDate, step, TimeShift);
  const double sinH = std::max(sun.SinHSol(), 0.0);
  if (fromBeam) {
    const double b = std::max(aB, 0.0);
    double bh = b * sinH;
    if (hasG) {
      if (g > 0) bh = std::clamp(bh, 0.0, g);
      d = g > kImportMissingLimit ? g - bh : g;
    } else if (hasD) {
      g = d > kImportMissingLimit ? d + bh : d;
    } else {
      // The beam alone: the horizontal values from a horizontal fixed plane, with the program's transposition
      // model.
      if (std::fabs(fOrient.InstTilt) < 1e-9) fOrient.SetFieldType(ftFixedPlane);
      UsesPerez = InitVar != nullptr && InitVar->UsesPerez();
      double gh = 0, dh = -1;
      TOrientCalc::GetGlobDiffHor_FromDNI(fOrient, SiteMet, sun.DateMI(), b, gh, dh);
      g = gh;
      d = dh;
      SetMetOption(meoDiffusefromModel, true);
      StoreIrradiance(VarSimDNIMeas, b);
    }
    if ((hasG || hasD) && b > 1 && bh > 1 && sinH > 0) StoreIrradiance(VarSimDNIMeas, bh / sinH);
  } else {
    // The step's own rate (W/m2) goes to the correlation: no correction for the step's share of the hour.
    d = g > kImportMissingLimit ? DiffusHorErbs_KT(std::max(g, 0.0), KT(std::max(g, 0.0), sinH, sun.CteSolaire())) : g;
  }
  StoreIrradiance(VarSimGlobHor, std::isfinite(g) ? g : kImportUndefined);
  StoreIrradiance(VarSimDiffHor, std::isfinite(d) ? d : kImportUndefined);
}

TVarSimul* TMeteoImport::CreateVar(TVarIdent aId) {
  return VarMeteo->CreateAndAddVarSimul(aId, vaHour, vsMeas, smSingle);
}

tErrorRec ImportOpenError(int16_t aIOError, const std::string& aPath) {
  tErrorRec result;
  if (aIOError == kIOErrAccessDenied)
    result.SetError(efIMP_FileAccessDenied, {}, aPath);
  else {
    result.ErrCode = efIOF_Generic_IOError;
    result.EMessage = FileErrorText(aIOError);
    result.EContext = aPath;
  }
  result.EFileName = aPath;
  return result;
}

}  // namespace tarvik
