// The checks of a user ASCII format: are its date fields, entries and options complete and consistent before the
// format is used to read a file.
#include <string>
#include <vector>

#include "meteo/meteo_format.h"
#include "util/files/path_utils.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Radians of 1 degree: a measured plane tilted less than this is taken as horizontal (not defined).
constexpr double kOneDegree = 0.01745329;

bool InFormats(TDateFmtType f, TDateFmtType first, TDateFmtType last) { return f >= first && f <= last; }

bool MoreLettersThanDigits(std::string_view text) {
  return CountLetters(text, false) > CountCharsInSet(text);
}

}  // namespace

int TMeteoFormat::CheckDateFields() {
  SetDateFields();
  SetCalculBit(kMefNotSequential, DatesMode == dmReadOnFile);
  SetCalculBit(kMefRefYear, DatesMode == dmRefYear);
  if (!isSourceDaily()) SetCalculBit(kMefSynthetic, false);
  if (isDNIMeasured()) SetCalculBit(kMefDNIMeasAux, true);
  for (size_t i = 1; i <= 5; ++i) {
    if (DatesMode == dmRefYear || DatesMode == dmSequencial) DateFields[i] = 0;
    if (DateFields[i] == 0) NoFieldDate[i] = 0;
  }
  for (int i = 1; i <= 5; ++i) {
    const auto si = static_cast<size_t>(i);
    const int code = DateFields[si];
    const int field = NoFieldDate[si];
    bool faulty = code != 0 && field == 0;
    if (Separ == 0 && code != 0)
      faulty = faulty || field > NChampsAff || field > kMaxFixedFields || LargChamps[static_cast<size_t>(field)] == 0;
    if (!faulty) continue;
    // The year may be absent from the year-first layouts; the minutes from hourly data.
    if (i == 1 && InFormats(DateFmtType, dfYY_MM_DD_hh, dfYY_DOY_hh_mm)) continue;
    if (i == 3 && MeasureStep >= 60 &&
        (DateFmtType == dfDDxMMxYY_hh_mm || DateFmtType == dfMMxDDxYY_hh_mm || DateFmtType == dfYYMMDD_hh_mm))
      continue;
    if (i == 4 && MeasureStep >= 60 && (DateFmtType == dfYY_DOY_hh_mm || DateFmtType == dfMM_DD_hh_mm)) continue;
    return i;
  }
  return 0;
}

tErrorRec TMeteoFormat::CheckFirstDate(TDate& bDate) {
  tErrorRec rec;
  bDate = kDefaultDate;
  if (DisplayFile != nullptr && NLigDeb > 0 && DisplayFile->Lignes.size() > NLigDeb)
    rec = GetDateFromLine(DisplayFile->Lignes[NLigDeb], bDate, 90);
  return rec;
}

int TMeteoFormat::CheckAllVarFields() const {
  if (ObjPVType != pvMeteoFormat && ObjPVType != pvDataMeasFmt) return 0;
  for (int i = 1; i <= NVarAscii(); ++i) {
    const int field = VarAscii(i).NoField;
    if (field == 0) return i;
    if (Separ == 0 && (field < 0 || field > kMaxFixedFields || LargChamps[static_cast<size_t>(field)] == 0)) return i;
  }
  return 0;
}

int TMeteoFormat::CheckAllFields() {
  int result = 0;
  if (NoFieldDateOverflow) {
    NoFieldDateOverflow = false;
    result = 1;
  }
  std::vector<int> used;
  auto addOrFind = [&used](int field) {
    for (int u : used)
      if (u == field) return true;
    used.push_back(field);
    return false;
  };
  if (DatesMode == dmReadOnFile) {
    for (size_t i = 1; i <= 5 && result == 0; ++i)
      if (DateFields[i] != 0 && NoFieldDate[i] != 0 && addOrFind(NoFieldDate[i])) result = NoFieldDate[i];
  }
  if (result == 0 && (ObjPVType == pvMeteoFormat || ObjPVType == pvDataMeasFmt)) {
    for (int i = 1; i <= NVarAscii() && result == 0; ++i)
      if (addOrFind(VarAscii(i).NoField)) result = VarAscii(i).NoField;
  }
  return result;
}

tErrorRec TMeteoFormat::VerifFields(int aOptions) {
  tErrorRec rec;
  auto open = [&rec]() { return rec.HasNoErrorOrWarning(); };
  const std::vector<std::string>* lines = DisplayFile != nullptr ? &DisplayFile->Lignes : nullptr;
  // A title line taken for data.
  if (open() && NLigDeb == 0 && lines != nullptr && !lines->empty()) {
    std::string_view line = (*lines)[0];
    if (!HasDigit(line) && CountLetters(line, false) == 0 && lines->size() > 1) line = (*lines)[1];
    if (MoreLettersThanDigits(line)) rec.SetError(efMET_UnDefHeaderLines);
  }
  // The first data line looks like a title.
  if (open() && lines != nullptr && lines->size() > NLigDeb &&
      MoreLettersThanDigits(LeftChars((*lines)[NLigDeb], 10)))
    rec.SetError(efMET_InvalidHeaderLines);
  // Dates.
  if (open() && DatesMode == dmNone) rec.SetError(efMET_UndefDateMode);
  if (open() && DatesMode == dmReadOnFile && DateFmtType == dfNone) rec.SetError(efMET_UndefDateFmt);
  if (open() && CheckDateFields() > 0) rec.SetError(efMET_UndefDateFields);
  if (open() && DatesMode == dmReadOnFile && MeasureStep < 60 &&
      (DateFmtType == dfYY_MM_DD_hh || DateFmtType == dfYY_DOY_hh))
    rec.SetError(efMET_ForbiddenFormat);
  // The first date of the sample file.
  if (open() && DisplayFile != nullptr) {
    TDate first;
    rec = CheckFirstDate(first);
    if (rec.HasErrorOrWarning()) rec.EMessage += "\r\nPlease check the date fields definitions.";
  }
  // Entries.
  if (open() && isSourceDaily() && (NoVarAscii(viDNIMeas) > 0 || NoVarAscii(viGlPMeas) > 0))
    rec.SetError(efMET_DNIGLP_Daily);
  int indicators = -1;
  if (open()) {
    indicators = SetMeteoDataIndicators();
    if (indicators == 1) rec.SetError(efMET_EmptyMeteoFields);
  }
  if (open() && CheckAllVarFields() > 0) rec.SetError(Separ != 0 ? efMET_UndefMeteoFields : efMET_UndefMeteoWidth);
  if (open() && CheckAllFields() > 0) rec.SetError(efMET_ConflictingFields);
  if (open() && indicators == 2) {
    rec.SetError(efMET_RedundantData);
    rec.ErrParam = 3;
  }
  // The measured plane.
  if (open() && isPOAMeasured() && InclSolMF < kOneDegree) {
    rec.SetError(efMET_SolarOrientNotDef);
    rec.ErrParam = 3;
    if (fMeasOrient.fFieldType >= ftTrackHorizNSAxis && fMeasOrient.fFieldType <= ftTrackFrameEW) rec.Clear();
  }
  if (open() && isPOAMeasured() && IsAlbedoMon && IsAlbMonConst()) rec.SetError(ewMET_UndefAlbMon);
  // File name and comment.
  if (open() && SameStrOpt("New", LeftChars(TrimSpaces(NomF), 3), 7)) rec.SetError(efIOF_SignifFileName);
  if (open() && (aOptions & (1 << 12)) != 0) {
    const std::string ext = ObjPVTypeExt(ObjPVType, false);
    const uint16_t r = VerifNomFichStrict(NomF, ext, false);
    if (r != 0) {
      if ((r & kNameWrongExtension) != 0)
        rec.SetError(efIOF_DefValidFileExt, {}, ext);
      else
        rec.SetError(efIOF_DefValidFileName);
    }
  }
  if (open() && (aOptions & (1 << 12)) != 0 && IsNewComment()) rec.SetError(efGEN_SignifComment);
  // Warnings on the irradiances measured.
  if (open() && isGlobHorMeasured() && isPOAMeasured()) rec.SetError(ewMET_GlobHandPOAMesured);
  if (open() && isNormalBeamOnly()) rec.SetError(ewMET_DNI_Only);
  if (open() && isPOAMeasured()) rec.SetError(ewMET_POAHay);
  return rec;
}

}  // namespace tarvik
