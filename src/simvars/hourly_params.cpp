/*
 * Reads a year of hourly values (a load, grid unavailability or a tariff) from a text file and
 * answers questions about them by date. ReadFromFile checks and loads the file into a
 * THourlyFileLines, which finds the first data line and the separator; GetParSimulFromLines then
 * finds the title, column and unit, checks the dates and fills ParSimulH. The query methods read
 * only ParSimulH, so they also work after Read, which restores the values from tags without the
 * file. Loads are stored in MJ per hour, and dates of any year are mapped onto one common year.
 */
#include "simvars/hourly_params.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "base/environment/workspace.h"
#include "base/objects/obj_pv.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "util/core/global_vars.h"
#include "util/core/ui_bridge.h"
#include "util/files/file_ops.h"
#include "util/files/file_utils.h"
#include "util/files/path_utils.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_date.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_error_list.h"
#include "util/tags/tags_string.h"
#include "util/text/date_parse.h"
#include "util/text/dated_lines.h"
#include "util/text/dates.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Borrowed pointer, shared by all objects here and never deleted: its owner must keep the rates
// alive and set them before a tariff is read, as without them the currency of a tariff file is not
// recognised.
const TCurrencyRates* gCurrencies = nullptr;

// The year onto which every date of a file is mapped.
constexpr int kValuesYear = 1990;
// The undefined marker of the number readers ("N/A").
constexpr double kUndefinedValue = -9999.0;

std::string_view FirstChars(std::string_view s, size_t n) { return s.substr(0, std::min(n, s.size())); }

// Field c (1-based) of a line, trimmed.
std::string FieldTrimmed(std::string_view line, int c, char separ) { return TrimSpaces(NthField(line, c, separ)); }

}  // namespace

void SetHourlyParamsCurrencies(const TCurrencyRates* aCurrencies) { gCurrencies = aCurrencies; }
const TCurrencyRates* HourlyParamsCurrencies() { return gCurrencies; }

// ---- THourlyFileLines ----

bool THourlyFileLines::IsDataLine(std::string_view aLine) {
  if (TrimSpacesView(aLine).empty()) return false;
  if (aLine[0] == '#' || (aLine.size() > 1 && aLine[1] == '#')) return false;
  return true;
}

tErrorRec THourlyFileLines::ReadFile(const std::string& aPath, int aMaxLines) {
  std::ifstream in(aPath, std::ios::binary);
  if (!in) {
    tErrorRec err;
    err.SetError(efIOF_ErrorReadingFile, {}, aPath);
    return err;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  std::string text = buffer.str();
  // A UTF-8 byte order mark would stand before the first character and hide a leading '#', so that
  // a comment line would be taken as data.
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  tErrorRec err = SetText(text);
  // Cut only after SetText, so the separator and the first data line are found on the whole text.
  // 0 means no limit.
  if (aMaxLines > 0 && static_cast<int>(Lines.size()) > aMaxLines) Lines.resize(static_cast<size_t>(aMaxLines));
  FileDate = GetFileDate(aPath);
  return err;
}

tErrorRec THourlyFileLines::SetText(std::string_view aText) {
  tErrorRec err;
  Lines.clear();
  FirstDataLine = 0;
  Separ = '\0';
  int pos = 1;
  while (pos <= static_cast<int>(aText.size())) Lines.push_back(ExtractLine(aText, pos));
  if (Lines.empty()) {
    err.SetError(efIOF_EmptyFile);
    return err;
  }
  for (size_t i = 0; i < Lines.size(); ++i)
    if (IsDataLine(Lines[i])) {
      FirstDataLine = static_cast<int>(i) + 1;
      break;
    }
  if (FirstDataLine == 0) {
    err.SetError(efIOF_NoDataExceptComm);
    return err;
  }
  // The separator of the data: that of the first value line (two lines below the first data line, which is
  // normally the title line), else that of the first data line.
  for (size_t i = static_cast<size_t>(FirstDataLine) + 1; i < Lines.size() && Separ == '\0'; ++i)
    if (IsDataLine(Lines[i])) Separ = DetectSeparator(Lines[i]);
  if (Separ == '\0') Separ = DetectSeparator(Lines[static_cast<size_t>(FirstDataLine) - 1]);
  return err;
}

// ---- THourlyParams ----

THourlyParams::THourlyParams(TTaggedObject* aParent, TVarIdent aParIdentH)
    : Parent(aParent), ParIdentH(aParIdentH), VarIdentH(aParIdentH) {
  // These titles are searched in the file's title line without regard to case, as parts of a
  // field: "E_Load (kW)" already matches through "Load". An unlisted identifier only raises a
  // warning and the object is still built.
  switch (aParIdentH) {
    case viELoadIN:
      ColTitle = "Load";
      ColTitle2 = "E_Load";
      ColTitle3 = "E_User";
      break;
    case viGrdUnav: ColTitle = "GrdUnav"; break;
    case viTariff: ColTitle = "Price per kWh"; break;
    default:
      ShowWarning("ColTitle and other parameters have not been defined for " + VarIdentToStr(aParIdentH),
                  "THourlyParams.Create");
      break;
  }
  // The values live in a series of the object's own, set up on the common year; 1990 has 365 days,
  // which is why 29 February is dropped on reading.
  ParSimulH = std::make_unique<TVarSimul>(nullptr, aParent, aParIdentH);
  ParSimulH->StandardInit(kValuesYear);
  ParSimulH->UsessmWord = false;
}

THourlyParams::~THourlyParams() = default;

// Each tag holds the address of a field, so reading the list fills the object directly. The values
// themselves join the list when bit 0 of aOptions is set or StoreMode is 2.
void THourlyParams::SetTagList(int aOptions) {
  TTaggedObject::SetTagList(aOptions);
  const int32_t ind = TagList->NSPIndent;
  TagList->EndTag = "End of THourlyParams";
  TagList->AddNew<TTagEnum>("ParIdentH", &ParIdentH, ind);
  TagList->AddNew<TTagEnum>("VarIdentH", &VarIdentH, ind);
  TagList->AddNew<TTagEnum>("VarAccFile", &VarAccFile, ind);
  TagList->AddNew<TTagEnum>("ParUnits", &ParUnits, ind);
  TagList->AddNew<TTagByte>("StoreMode", &StoreMode, ind, 0, 255);
  TagList->AddNew<TTagString>("PathName", &PathName, ind);
  TagList->AddNew<TTagString>("FileName", &FileName, ind);
  TagList->AddNew<TTagDate>("FileDate", &FileDate, ind);
  if (((aOptions & 1) != 0 || StoreMode == 2) && ParSimulH)
    TagList->AddNew<TTagExistingObject>("ParSimulH", "TVarSimul", ParSimulH.get(), ind);
}

tErrorRec THourlyParams::Read(TDOSStr& S) {
  // The values are asked for explicitly: the list is built before StoreMode is read and could
  // otherwise lack their tag.
  SetTagList(1);
  tErrorRec err = TagList->ReadTagList(S);
  if (err.ErrCode == ecNone) {
    DataState = 2;
    if (ParSimulH) ParSimulH->SetSingleMode();
  }
  return err;
}

int THourlyParams::Write(TDOSStr& S) {
  SetTagList(1);
  const int n = TagList->WriteTagList(S);
  DataState = 2;
  return n;
}

// Parent is left alone, so the copy keeps its own owner. The series and the file's lines are
// copied by content, and only where both sides have them; nothing is created here.
void THourlyParams::CopyInst(const THourlyParams* ObjSource) {
  if (!ObjSource || ObjSource == this) return;
  ParIdentH = ObjSource->ParIdentH;
  VarIdentH = ObjSource->VarIdentH;
  VarAccFile = ObjSource->VarAccFile;
  ParUnits = ObjSource->ParUnits;
  DataState = ObjSource->DataState;
  fCSVCar = ObjSource->fCSVCar;
  StoreMode = ObjSource->StoreMode;
  ColTitle = ObjSource->ColTitle;
  ColTitle2 = ObjSource->ColTitle2;
  PathName = ObjSource->PathName;
  FileName = ObjSource->FileName;
  FileDate = ObjSource->FileDate;
  if (ShowFile && ObjSource->ShowFile) ShowFile->CopyInst(*ObjSource->ShowFile);
  if (ParSimulH && ObjSource->ParSimulH) ParSimulH->CopyInst(*ObjSource->ParSimulH);
}

// Modes 0 and 1 look in the user's folder and ignore PathName, mode 2 uses the stored folder, and
// any other mode gives an empty path.
std::string THourlyParams::FullFileName() const {
  if (FileName.empty()) return {};
  if (StoreMode == 0 || StoreMode == 1) return AddChemin(UserHourlyParamsDir(), FileName);
  if (StoreMode == 2) return AddChemin(PathName, FileName);
  return {};
}

tErrorRec THourlyParams::VerifFileToRead() const {
  tErrorRec result;
  if (VerifNomFichStrict(FileName, "", false) != 0) {
    result.SetError(efIOF_InvalidFileName, {}, FileName);
    return result;
  }
  const std::string path = FullFileName();
  if (!FichExiste(path)) {
    result.SetError(ebIOF_FileNotFound, {}, FileName);
    return result;
  }
  if (!std::ifstream(path, std::ios::binary)) result.SetError(efIOF_FileAccessDenied, {}, FileName);
  return result;
}

tErrorRec THourlyParams::ReadFromFile() {
  tErrorRec result = VerifFileToRead();
  if (result.NotEmpty()) return result;
  const std::string path = FullFileName();
  ShowFile.reset();
  if (StoreMode == 0 || StoreMode == 1) PathName = UserHourlyParamsDir();
  ShowFile = std::make_unique<THourlyFileLines>();
  result = ShowFile->ReadFile(path, 0);
  if (result.HasNoErrorOrWarning()) {
    // A file with no separator detected keeps the former one. This must be set before the lines
    // are parsed, as the fields are split by it.
    fCSVCar = ShowFile->Separ != '\0' ? ShowFile->Separ : fCSVCar;
    result = GetParSimulFromLines();
  }
  return result;
}

tErrorRec THourlyParams::GetParSimulFromLines() {
  tErrorRec result;
  if (!ShowFile || ShowFile->Lines.empty() || !ParSimulH) return result;
  const std::vector<std::string>& lines = ShowFile->Lines;
  const int nLines = static_cast<int>(lines.size());
  FileDate = ShowFile->FileDate;
  TGlobalVars& gv = ThreadGlobalVars();
  // The thread's settings are changed below and must be put back on the way out; any return added
  // after this line has to restore them.
  const int32_t savedValErr = gv.ValErrMessage;
  gv.ValErrMessage &= ~1;  // an unreadable value raises no message

  // 1. Title line, value column and unit text.
  const int first = std::max(ShowFile->FirstDataLine, 1);
  int titleLine = 0;  // 1-based
  // Up to six lines from the first data line are tried. The word must lie within the first five
  // characters, so a title that opens with a quote mark still counts while "Time;Date" does not.
  for (int l = first; l <= std::min(first + 5, nLines) && titleLine == 0; ++l) {
    const std::string_view line = lines[static_cast<size_t>(l) - 1];
    if (TrimSpacesView(line).empty() || line[0] == '#') continue;
    if (UpperCaseStr(FirstChars(TrimSpacesView(line), 5)).find("DATE") != std::string::npos) titleLine = l;
  }
  int valueCol = 0;
  std::string unitText;
  if (titleLine > 0) {
    const std::string_view titles = lines[static_cast<size_t>(titleLine) - 1];
    const int nFields = FieldCount(titles, fCSVCar);
    for (int c = 1; c <= nFields && valueCol == 0; ++c) {
      const std::string field = UpperCaseStr(FieldTrimmed(titles, c, fCSVCar));
      for (const std::string* t : {&ColTitle, &ColTitle2, &ColTitle3})
        if (!t->empty() && field.find(UpperCaseStr(*t)) != std::string::npos) {
          valueCol = c;
          break;
        }
    }
    if (valueCol > 0 && titleLine < nLines) {
      // The unit stands on the line below the titles, in the same column: "[kW]" becomes "kW".
      unitText = FieldTrimmed(lines[static_cast<size_t>(titleLine)], valueCol, fCSVCar);
      unitText = TrimSpaces(DelChar(DelChar(unitText, '['), ']'));
      // A number in place of a unit is no unit.
      if (2 * CountCharsInSet(unitText) > static_cast<int>(unitText.size())) unitText.clear();
    }
  }
  // Unavailability has no unit to choose, so the file's text is replaced and a missing unit is no
  // error.
  if (ParIdentH == viGrdUnav) unitText = "Factor";

  // 2. Unit and multiplier.
  double mult = -1;
  ParUnits = unitText.empty() ? uiNone : StrToUnitIdent(unitText, uiNone);
  bool unitFound = ParUnits != uiNone;
  if (unitFound) {
    mult = GetMultiplicator({});
  } else if (ParIdentH == viTariff && !unitText.empty() && gCurrencies && gCurrencies->IdCurrencyNb(unitText) != 0) {
    mult = GetMultiplicator(unitText);
    ParUnits = uiCurrency;
    unitFound = true;
  }

  // 3. Checks, the first finding ends them.
  const bool tariff = ParIdentH == viTariff;
  if (titleLine == 0)
    result.SetError(efHPA_TitlesLineNotFound, {}, ColTitle);
  else if (valueCol == 0)
    result.SetError(efHPA_ColTitleNotFound, {}, ColTitle);
  else if (unitText.empty())
    result.SetError(tariff ? efHPA_UndefinedCurrency : efHPA_UndefinedUnits);
  else if (!unitFound)
    result.SetError(tariff ? efHPA_InvalidCurrency : efHPA_InvalidUnits, {}, unitText);
  else if (mult <= 0)
    result.SetError(efHPA_NotSuitedUnits, {}, unitText);
  int dateFormat = 0;
  if (result.HasNoErrorOrWarning()) {
    int timeStep = 0;
    TDate firstDate, lastDate;
    tErrorRec dates;
    // Gives the date format with which the values are read below; its findings replace the result
    // and, if fatal, stop the reading.
    VerifDatesOnFile(dates, kDatesGenericYear, fCSVCar, lines, dateFormat, timeStep, firstDate, lastDate);
    if (dates.NotEmpty()) result = dates;
  }

  // 4. The values start from zero.
  ParSimulH->RazAccum(vaNone);

  // 5. Values, hour by hour.
  if (!result.HasFatalError()) {
    // Hourly powers are averaged, energies added. Four quarter-hours of 1 kW add 4 × 3.6 = 14.4,
    // divided by 4 when the hour closes: 3.6 MJ. Four of 0.25 kWh add 0.9 each and reach 3.6
    // without a division. ParUnits must be known by now, as the mode depends on it.
    const bool average = GetAccMode() == vmAver;
    const TDate dateDebut = ParSimulH->DateDebut;
    const int nValHor = ParSimulH->NValHor;
    int prevHour = 0, count = 0;
    auto closeHour = [&]() {
      if (average && count > 1 && prevHour >= 1 && prevHour <= nValHor)
        ParSimulH->DivValHorSingle(prevHour, count);
    };
    // Starts below the usual title and unit lines; a further heading line drops out because its
    // first field is no date.
    for (int l = first + 2; l <= nLines; ++l) {
      const std::string_view line = lines[static_cast<size_t>(l) - 1];
      gv.ErrStr = 0;
      TDate date = ValDate(FieldTrimmed(line, 1, fCSVCar), dateFormat);
      if (gv.ErrStr != 0 || TDateIsDefault(date) || !TDateValid(date)) continue;
      // The file's year is dropped, so data of any year fill the same hours. 29 February has no
      // hour in the common year.
      date.Year = dateDebut.Year;
      if (date.Month == 2 && date.Day == 29) continue;
      const int h = TDateHourDiff(date, dateDebut) + 1;
      if (h != prevHour) {
        closeHour();
        count = 0;
        prevHour = h;
      }
      gv.ErrStr = 0;
      // The flag is switched for this one number only and restored at once, as other code on the
      // thread shares it.
      const bool savedDecCarTR = gv.DecCarTR;
      gv.DecCarTR = true;
      const double v = ValR(FieldTrimmed(line, valueCol, fCSVCar));
      gv.DecCarTR = savedDecCarTR;
      // A value that is not available or cannot be read is missing: it never enters a sum or an average.
      if (gv.ErrStr != 0 || v == kUndefinedValue) continue;
      if (h >= 1 && h <= nValHor) {
        ParSimulH->AddValHorSingle(h, v * mult);
        ++count;
      }
    }
    // The last hour has no successor to close it.
    closeHour();
    gv.ErrStr = 0;
  }

  // 7. Day, month and year values.
  if (!result.HasFatalError()) {
    ParSimulH->AccumAllData();
    DataState = 1;
  }
  gv.ValErrMessage = savedValErr;
  return result;
}

// Factor from the file's unit to the stored one; -1 means that the unit does not suit, which the
// caller reports. For an hourly load, kW gives 1000 × 0.0036 = 3.6 MJ in an hour.
double THourlyParams::GetMultiplicator(std::string_view aCurrencyCode) const {
  switch (ParIdentH) {
    case viELoadIN: {
      double m = -1;
      if (VarAccFile == vaHour) {
        switch (ParUnits) {
          case uiWh:
          case uiW: m = 1; break;
          case uikWh:
          case uikW: m = 1000; break;
          case uiMWh:
          case uiMW: m = 1000000; break;
          default: break;
        }
      } else if (VarAccFile == vaDay) {
        switch (ParUnits) {
          case uiW: m = 1; break;
          case uikW: m = 1000; break;
          case uikWh:
          case uikWh_d: m = 1.0 / 24.0; break;
          default: break;
        }
      }
      return m > 0 ? m * 0.0036 : -1;
    }
    case viGrdUnav: return 1;
    case viTariff: {
      if (gCurrencies) {
        const int nb = gCurrencies->IdCurrencyNb(aCurrencyCode);
        const double rate = nb != 0 ? gCurrencies->Rate(nb) : 0.0;
        // Converts from the file's currency to the current one: a current rate of 1.0 and a file
        // rate of 1.25 turn a price of 0.20 into 0.16.
        if (nb != 0 && rate != 0) return gCurrencies->Rate(gCurrencies->CurrentCurrencyNb()) / rate;
      }
      ShowWarning("Undefined Multiplicator for variable " + VarIdentToStr(ParIdentH),
                  "THourlyParams.GetMultiplicator");
      return -1;
    }
    default: return -1;
  }
}

tVarMode THourlyParams::GetAccMode() const {
  switch (ParIdentH) {
    case viELoadIN:
      return VarAccFile == vaHour && (ParUnits == uiW || ParUnits == uikW || ParUnits == uiMW) ? vmAver : vmAccum;
    case viGrdUnav:
    case viTariff: return vmAver;
    default:
      ShowWarning("Debug: Undefined Accumulation mode for variable " + VarIdentToStr(ParIdentH),
                  "THourlyParams.GetAccMode");
      return vmAccum;
  }
}

tErrorRec THourlyParams::VerifParams(uint32_t /*aOptions*/) const {
  tErrorRec err;
  if (FileName.empty()) err.SetError(efHPA_PleaseDefineFile);
  return err;
}

int THourlyParams::HourOfDate(const TDate& aDate) const {
  TDate d = aDate;
  d.Year = ParSimulH->DateDebut.Year;
  return TDateHourDiff(d, ParSimulH->DateDebut) + 1;
}

double THourlyParams::ValueHour(const TDate& aDate) const {
  if (!ParSimulH) return 0;
  const int h = HourOfDate(aDate);
  if (h < 1 || h > ParSimulH->NValHor) return 0;
  return ParSimulH->ValueN(h, vaHour, uiNone, 1);
}

double THourlyParams::ValueN(const TDate& aDate, tVarAcc aVarAcc, tUnitIdent aUnits) const {
  if (!ParSimulH) return 0;
  TDate d = aDate;
  d.Year = kValuesYear % 100;
  return ParSimulH->ValueN(ParSimulH->NoValD(d, aVarAcc), aVarAcc, aUnits, 1);
}

double THourlyParams::YearlySum() const {
  if (!ParSimulH) return 0;
  double sum = 0;
  for (int h = 1; h <= ParSimulH->NValHor; ++h) sum += ParSimulH->ValueN(h, vaHour, uiNone, 1);
  // Stored MJ to kWh: 3.6 MJ is 1 kWh.
  return ParIdentH == viELoadIN ? sum / 3.6 : sum;
}

double THourlyParams::YearlyAver() const {
  if (!ParSimulH) return 0;
  const double aver = YearlySum() / std::max(ParSimulH->NValHor, 1);
  // The load's mean comes out in W: 8760 kWh over 8760 hours is 1, times 1000.
  return ParIdentH == viELoadIN ? aver * 1000 : aver;
}

double THourlyParams::MaxValue() const {
  if (!ParSimulH) return 0;
  // The search starts at 0, so the result is never negative; for a load, a stored 3.6 MJ gives
  // 1000 W.
  double m = 0;
  for (int h = 1; h <= ParSimulH->NValHor; ++h) m = std::max(m, ParSimulH->ValueN(h, vaHour, uiNone, 1));
  return ParIdentH == viELoadIN ? m / 0.0036 : m;
}

// Goes up two steps, from the needs that own this object to the variant above them, and gives null
// as soon as a step fails, for example when Parent is not the user's needs.
const TVariantContext* THourlyParams::VCalcul() const {
  const TVarOwnerContext* owner = OwnerContextOf(Parent);
  if (!owner || !owner->IsUserNeeds()) return nullptr;
  const auto* needs = dynamic_cast<const TObjPV*>(Parent);
  const TVarOwnerContext* above = needs ? OwnerContextOf(needs->GetParentObj()) : nullptr;
  return above ? above->AsVariant() : nullptr;
}

}  // namespace tarvik
