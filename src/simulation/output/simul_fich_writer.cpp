#include "simulation/output/simul_fich_writer.h"

#include <cerrno>
#include <cstdio>

#include "base/objects/obj_pv.h"
#include "simulation/output/simul_fich.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/files/file_errors.h"
#include "util/files/file_ops.h"
#include "util/files/file_utils.h"
#include "util/text/dates.h"
#include "util/text/encoding.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

constexpr size_t kFileBufferSize = 1 << 16;
constexpr uint16_t kIconWarning = 48;
constexpr uint16_t kIconInformation = 64;

// The line in the single-byte code page of the CSV tables, in its own buffer (a code-page text is never longer
// than its UTF-8 form, and the hourly lines allocate nothing): a character the code page lacks becomes '?', as
// the table writer makes it.
void ToCodePage1252(std::string& bLine) {
  size_t out = 0;
  for (size_t i = 0; i < bLine.size();) {
    const auto c = static_cast<unsigned char>(bLine[i]);
    if (c < 0x80) {
      bLine[out++] = bLine[i++];
      continue;
    }
    const char32_t code = DecodeUtf8(bLine, i);
    unsigned char b = '?';
    if (!TEncoding1252::FromCodePoint(code, b)) b = '?';
    bLine[out++] = static_cast<char>(b);
  }
  bLine.resize(out);
}

void AppendRightAligned(std::string& line, std::string_view text, size_t width) {
  const size_t len = Utf8Length(text);
  if (len < width) line.append(width - len, ' ');
  line.append(text);
}

void AppendTwoDigits(std::string& line, int value, int width) {
  char buf[8];
  const int n = std::snprintf(buf, sizeof buf, "%*d", width, value);
  line.append(buf, static_cast<size_t>(n));
}

}  // namespace

TSimulFichWriter::TSimulFichWriter(TSimulFich& aDef, TVarSimulList& aList) : fDef(aDef), fList(aList) {}

std::vector<std::string> SimulFichInputFiles(const TSimulFichHeader& aHeader) {
  std::vector<std::string> files;
  for (const TObjPV* o : {aHeader.Project, aHeader.Site, aHeader.Meteo, aHeader.Variant})
    if (o != nullptr && !o->NomF.empty()) files.push_back(AddChemin(o->CheminS, o->NomF));
  return files;
}

TSimulFichWriter::~TSimulFichWriter() {
  // Never closed: the run did not end, and the file it replaces stays as it was.
  if (fFile != nullptr) {
    std::fclose(fFile);
    if (!fTempPath.empty()) std::remove(fTempPath.c_str());
  }
}

bool TSimulFichWriter::HeaderDayFirst() const {
  switch (fDef.DatesFmt) {
    case kDatesDayFirst:
      return true;
    case kDatesMonthFirst:
      return false;
    default:
      return !ThreadGlobalVars().IsDateUS;
  }
}

tUnitIdent SimulFichColumnUnit(const TSimulFich& aDef, const TVarSimul& aVar, tVarAcc aStep) {
  TUnits units;
  if (GlobalUnits) units = *GlobalUnits;
  units.EnergyUnit = aDef.UnitWE;
  units.IrradUnit = aDef.UnitWR;
  units.FlowRUnit = aDef.UnitWF;
  units.HeadUnit = aDef.UnitWH;
  tUnitVarType kind = aVar.VarType;
  if (aVar.VarIdent == viWPumped || aVar.VarIdent == viW_Used) kind = tUnitVarType::vtWaterVol;
  return units.UnitByVType(kind, aStep, utGlob, ucCurrent, usUnits);
}

std::string SimulFichNumberText(const TSimulFich& aDef, double aValue, int aWidth, std::string_view aSep) {
  std::string t = aDef.ASCIIFmt == kSimulFichFixedWidth
                      ? ReStr(aValue, aWidth, 3)
                      : ReStrCompact(aValue, static_cast<uint8_t>(SignifDecimals(aValue, 5, 4)));
  // The number routines follow the user's decimal character; the file follows its definition.
  const char userDec = ThreadGlobalVars().DecCar;
  const bool comma = aDef.DecimalSep == u',' && aSep != ",";
  for (char& c : t) {
    if (c == userDec || c == '.') c = comma ? ',' : '.';
  }
  return t;
}

tUnitIdent TSimulFichWriter::ColumnUnit(const TVarSimul& aVar, tVarAcc aStep) const {
  return SimulFichColumnUnit(fDef, aVar, aStep);
}

std::string TSimulFichWriter::DateTitles() const {
  const bool hourly = fDef.TypeValW == vaHour;
  std::string s;
  switch (fDef.DatesFmt) {
    case kDatesMonthDayHour:
      s = T("Month", toCapital);
      if (fDef.TypeValW != vaMonth) s += fSep + T("Day", toCapital);
      if (hourly) s += fSep + T("Hour", toCapital);
      break;
    case kDatesDayOfYear:
      s = T("DayOfYear", toCapital);
      if (hourly) s += fSep + T("Hour", toCapital);
      break;
    default:
      s = T("Date");
      break;
  }
  return s;
}

tErrorRec TSimulFichWriter::Open(const TSimulFichHeader& aHeader) {
  tErrorRec rec;
  if (!fDef.UsesHourlyFile() || fFile != nullptr) return rec;
  fPath = fDef.FilePath();
  fSep = fDef.SeparatorText();
  if (const std::string input = OutputOverwritesInput(fPath, SimulFichInputFiles(aHeader)); !input.empty()) {
    fDef.ClearOutputBits();
    rec.SetError(efIOF_OutputIsInput, {}, fPath);
    rec.EFileName = fPath;
    return rec;
  }
  // The lines go to a temporary file beside the target, renamed over it when the run closes it: a run killed or
  // failing on the way leaves an existing file whole, never one cut short that nothing marks as incomplete.
  fFile = OpenSaveTemporary(fPath, fTempPath);
  fNotCreated = fFile == nullptr;
  if (fFile == nullptr) {
    const int err = errno;
    fDef.ClearOutputBits();
    rec.SetError(efIOF_ErrorWritingFile, {}, fPath);
    rec.EFileName = fPath;
    const std::string reason = FileErrorText(IOErrorFromErrno(err, true));
    rec.EAdvice = reason;
    MessageBoxSafe(T("File", toCapital) + " : " + fPath + "\r\n" + reason, T("Error", toCapital), kIconWarning);
    return rec;
  }
  fBuffer.resize(kFileBufferSize);
  std::setvbuf(fFile, fBuffer.data(), _IOFBF, fBuffer.size());
  fDef.DateF = aHeader.DateCalcul;
  fLine.reserve(1024);

  // The written columns: the definition's variables that the list holds, in the definition's order.
  fColumns.clear();
  for (TVarIdent v : fDef.VarIdentWr) {
    TVarSimul* var = fList.VarSimulByIdent(v);
    if (var == nullptr) continue;
    fColumns.push_back({var, ColumnUnit(*var, fDef.TypeValW), ColumnUnit(*var, vaYear)});
  }

  const bool dayFirst = HeaderDayFirst();
  const int descrOptions = 15 | (dayFirst ? 0 : 32);
  auto descr = [&](const TObjPV* o) { return o != nullptr ? o->DescrASCII(descrOptions, fSep) : std::string(); };
  const bool fixed = fDef.ASCIIFmt == kSimulFichFixedWidth;
  // A fixed width of 6 gives 7-character title columns without separator: a separator and 6 characters.
  const bool sevenWide = fixed && fDef.NCarCol == 6;
  const std::string titleSep = sevenWide ? std::string() : fSep;
  const size_t width = !fixed ? 0 : sevenWide ? 7 : fDef.NCarCol;

  std::vector<std::string> lines;
  lines.push_back("TARVIK " + aHeader.Version);
  lines.push_back(fSep + "File" + fSep + "File date" + fSep + "Description");
  lines.push_back(descr(aHeader.Project));
  lines.push_back(descr(aHeader.Site));
  lines.push_back(descr(aHeader.Meteo));
  lines.push_back(descr(aHeader.Variant));
  lines.push_back("Simulation date" + fSep + fSep + DateStr(aHeader.DateCalcul, "dd/mm/yy hh:nn", !dayFirst, '/', 'h'));
  lines.emplace_back();
  lines.push_back("Simulation:" + fSep + VarAccValuesText(fDef.TypeValW, toCapital) + fSep +
                  T("FromDate1ToDate2",
                    {DateStr(aHeader.DateDebS, "dd/mm/yy", !dayFirst) + fSep, DateStr(aHeader.DateFinS, "dd/mm/yy", !dayFirst)},
                    toSpaceBefore | toSpaceAfter));
  lines.emplace_back();
  const std::string titles = DateTitles();
  std::string titleLine = titles;
  std::string unitLine = titles;
  if (!fSep.empty())
    for (char& c : unitLine)
      if (c != fSep[0]) c = ' ';
  for (const TColumn& col : fColumns) {
    titleLine += titleSep;
    unitLine += titleSep;
    // The titles right-aligned as the units and values under them: in a fixed-width file a title written flush
    // after the previous one would stand over another column, and with 6 characters (no separator) the titles
    // would run together into one word. Separated files have no width, so nothing changes there.
    AppendRightAligned(titleLine, col.Var->Acronym, width);
    AppendRightAligned(unitLine, TUnits::UName(col.Unit), width);
  }
  lines.push_back(titleLine);
  lines.push_back(unitLine);
  lines.emplace_back();
  for (const std::string& l : lines) {
    fLine = l;
    rec = PutLine();
    if (rec.HasErrorOrWarning()) return rec;
  }
  return rec;
}

void TSimulFichWriter::AppendDatePart(const TDate& aDate, tVarAcc aStep) {
  if (aStep == vaYear) {
    fLine.append(kYearlyTotalText);
    return;
  }
  const bool hourly = aStep == vaHour;
  switch (fDef.DatesFmt) {
    case kDatesMonthDayHour:
      AppendTwoDigits(fLine, aDate.Month, 2);
      if (aStep != vaMonth) {
        fLine.append(fSep);
        AppendTwoDigits(fLine, aDate.Day, 2);
      }
      break;
    case kDatesDayOfYear:
      AppendTwoDigits(fLine, TDateDayOfYear(aDate), 3);
      break;
    default:
      fLine.append(DateStr(aDate, hourly ? "dd/mm/yy hh:nn" : "dd/mm/yy", fDef.DatesFmt == kDatesMonthFirst));
      return;
  }
  if (hourly) {
    fLine.append(fSep);
    AppendTwoDigits(fLine, aDate.Hour, 2);
  }
}

void TSimulFichWriter::AppendNumber(double aValue) {
  fLine.append(SimulFichNumberText(fDef, aValue, fDef.NCarCol, fSep));
}

tErrorRec TSimulFichWriter::WriteValues(tVarAcc aStep) {
  if (fFile == nullptr) return {};
  TDate d = fList.DateSim;
  if (aStep == vaDay || aStep == vaMonth) {
    d.Hour = 0;
    d.Minute = 0;
    d.Second = 0;
    if (aStep == vaMonth) d.Day = 1;
  }
  fLine.clear();
  AppendDatePart(d, aStep);
  for (const TColumn& col : fColumns) {
    fLine.append(fSep);
    AppendNumber(col.Var->ValueD(d, aStep, aStep == vaYear ? col.UnitYear : col.Unit, 1.0));
  }
  return PutLine();
}

tErrorRec TSimulFichWriter::WriteTextLine(std::string_view aLine) {
  if (fFile == nullptr) return {};
  fLine.assign(aLine);
  return PutLine();
}

tErrorRec TSimulFichWriter::PutLine() {
  // The file is 8-bit text, in the code page the same definition written from the stored results has: both ways
  // give one file, and a spreadsheet reads "W/m²" and the comments as they were typed.
  ToCodePage1252(fLine);
  if (std::fwrite(fLine.data(), 1, fLine.size(), fFile) != fLine.size() || std::fwrite("\r\n", 1, 2, fFile) != 2 ||
      std::ferror(fFile) != 0)
    return WriteFailed();
  return {};
}

tErrorRec TSimulFichWriter::WriteFailed() {
  tErrorRec rec;
  rec.SetError(efIOF_ErrorWritingFile, {}, fPath);
  rec.EFileName = fPath;
  std::fclose(fFile);
  fFile = nullptr;
  if (!fTempPath.empty()) std::remove(fTempPath.c_str());
  fDef.ClearOutputBits();
  WriteLogMsg("Output file not written: " + fPath, "TSimulFichWriter", "PutLine", ltErr);
  return rec;
}

tErrorRec TSimulFichWriter::Close() {
  tErrorRec rec;
  if (fFile == nullptr) {
    fDef.ClearOutputBits();
    return rec;
  }
  const bool ok = CommitSaveTemporary(fFile, fTempPath, fPath) == 0;
  fFile = nullptr;
  if (!ok) {
    rec.SetError(efIOF_ErrorWritingFile, {}, fPath);
    rec.EFileName = fPath;
  } else if (!fDef.IsSilent()) {
    MessageBoxSafe(T("FileXXCreatedSuccessFindInYY", {fDef.NomFichWr, fDef.NomChemin}, toCapital),
                   T("Information", toCapital), kIconInformation);
  }
  fDef.ClearOutputBits();
  return rec;
}

void TSimulFichWriter::Abort() {
  if (fFile != nullptr) {
    std::fclose(fFile);
    fFile = nullptr;
    if (!fTempPath.empty()) std::remove(fTempPath.c_str());
  }
  fDef.ClearOutputBits();
}

}  // namespace tarvik
