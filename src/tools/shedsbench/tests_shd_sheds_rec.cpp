// The sheds test bench's case: its derived sizes, its "TS_" line in both directions, the comparison with the
// references and the list of a test file.
#include "tools/shedsbench/tests_shd_sheds_rec.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <fstream>

#include "base/environment/workspace.h"
#include "components/pv_module/pv_module.h"
#include "util/core/global_vars.h"
#include "util/files/file_utils.h"
#include "util/text/date_parse.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/numeric.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// The entry at index n - 1 names quantity n. VarName, CalcValue and RefValue index their own lists
// the same way, so a change of order here has to be made in all three, or a mismatch would be
// reported under another quantity's name.
constexpr std::array<const char*, kShdTestsNVars> kShdTestsVarNames = {
    "ShdFactorLin3DRef", "ShdFactorElec3DRef", "ShdFactorDiffRef", "ShdLossLinMLRef", "ShdLossElecMLRef",
    "PmppGlEffRef",      "PmppDifEffRef",      "VmppGlEffRef",     "PmppShdLinRef",   "PmppShadedRef",
    "VmppShadedRef"};

// The options that column 5 of a line may name. The reader compares each item with the text of
// these entries, and an option left out of this list is reported as not recognized.
constexpr std::array<TShdTestsSpec, 7> kShdTestsSpecsInLine = {spTable_Modules, spCirSolSep,  spChimney,  spFull_Year,
                                                               spJanuary,       spHSun_Curve, spDay_Curve};

// Used for the inactive bands, which start at -9999: added as they stand, they would take
// thousands of metres off the shed's height.
double ShdTestsOr0(double x) { return IsUndefVal(x) ? 0.0 : x; }

// The module's sizes along and across a shed for the record's orientation (0 without module or orientation).
double ShdTestsModAlong(const TTestsShdShedsRec& aRec, const TPVModule* aModule) {
  // The null test comes first because both orientation branches call the module. Landscape puts
  // LongEff along the shed and LargEff across it; portrait swaps them, and ShdTestsModAcross must
  // stay the mirror of this choice.
  if (aModule == nullptr) return 0;
  if (aRec.ModOrient == moLandScape) return aModule->LongEff();
  if (aRec.ModOrient == moPortrait) return aModule->LargEff();
  return 0;
}
double ShdTestsModAcross(const TTestsShdShedsRec& aRec, const TPVModule* aModule) {
  if (aModule == nullptr) return 0;
  if (aRec.ModOrient == moLandScape) return aModule->LargEff();
  if (aRec.ModOrient == moPortrait) return aModule->LongEff();
  return 0;
}

// An angle of the line: degrees with the spreadsheet's factor; an undefined angle (in either unit) is blank.
std::string ShdTestsAngleStr(double aRad, uint8_t aDecimals) {
  // Two forms of "undefined" reach this point: -9999 itself, and -9999 multiplied by the factor
  // (about -174.515), which the writer stores for a year run's sun angles. Only the division
  // brings the second one back to -9999.
  if (IsUndefVal(aRad) || IsUndefVal(aRad / kShdTestsDegToRad)) return {};
  // An inclination of 20 * 0.01745329 = 0.3490658 rad is divided by the same factor and comes out
  // as 20.0 with one decimal.
  return ReStr(aRad / kShdTestsDegToRad, 0, aDecimals);
}

// Column readers: an empty column leaves the field as it is. A text that is no number (a pasted header, a typo)
// leaves the field undefined (-9999) and is the line's first error, naming its column, instead of silently
// reading as 0.
bool ShdTestsColumnRead(const std::string& aText, int aCol, tErrorRec& bFirst, auto aRead) {
  // The conversion reports failure through the thread's ErrStr, not through its result. The
  // previous code and message setting are saved, ErrStr is zeroed so that an older error is not
  // taken for this column's, and both are put back before the error is recorded.
  TGlobalVars& g = ThreadGlobalVars();
  const int16_t savedErr = g.ErrStr;
  const int32_t savedMessage = g.ValErrMessage;
  g.ErrStr = 0;
  g.ValErrMessage = 0;  // the line's error says it once; no conversion box per column
  aRead();
  const bool bad = g.ErrStr != 0;
  g.ErrStr = savedErr;
  g.ValErrMessage = savedMessage;
  if (bad) {
    // The column number counts from 1 with the "TS_" tag as column 1, so the identifier is column
    // 2.
    const std::string where = "Column " + std::to_string(aCol) + ": \"" + aText + "\"";
    bFirst.SetErrorIfFirst(efGEN_Err, {}, where + " is not a valid number");
  }
  return !bad;
}
void ShdTestsReadInt(const std::vector<std::string>& aCols, int aCol, int32_t& bField, tErrorRec& bFirst) {
  int32_t v = 0;
  // The return on an empty column keeps the value the record came with, so the caller's defaults
  // survive a partly filled line.
  if (aCols[aCol].empty()) return;
  bField = ShdTestsColumnRead(aCols[aCol], aCol, bFirst, [&] { v = ValInt(aCols[aCol]); }) ? v : -9999;
}
void ShdTestsReadReal(const std::vector<std::string>& aCols, int aCol, double& bField, tErrorRec& bFirst) {
  double v = 0;
  if (aCols[aCol].empty()) return;
  bField = ShdTestsColumnRead(aCols[aCol], aCol, bFirst, [&] { v = ValR(aCols[aCol]); }) ? v : kShdTestsUndef;
}
// An undefined angle stays undefined (-9999) instead of becoming -9999 degrees in radians.
void ShdTestsReadAngle(const std::vector<std::string>& aCols, int aCol, double& bField, tErrorRec& bFirst) {
  double v = 0;
  if (aCols[aCol].empty()) return;
  const bool read = ShdTestsColumnRead(aCols[aCol], aCol, bFirst, [&] { v = ValR(aCols[aCol]); });
  // The test for undefined is made on the degrees, before the conversion; afterwards -9999 would
  // have become about -174.5 and look like an ordinary number.
  bField = !read || IsUndefVal(v) ? kShdTestsUndef : v * kShdTestsDegToRad;
}

// The date of column 34: the numbers of day, month, year, hour and minute, other characters separating them.
TDate ShdTestsReadDate(std::string_view aText, bool& bValid) {
  // Both ends are cut back to a digit, so the suffix of a day curve drops out before the
  // conversion: "21/06/90 12:00 Day" becomes "21/06/90 12:00". A text without a digit ends up
  // empty and is invalid.
  std::string t(aText);
  while (!t.empty() && std::isdigit(static_cast<unsigned char>(t.back())) == 0) t.pop_back();
  while (!t.empty() && std::isdigit(static_cast<unsigned char>(t.front())) == 0) t.erase(t.begin());
  TDate d = kDefaultDate;
  bValid = false;
  if (!t.empty()) {
    // The reader's error code tells a failure from a date that happens to be the default one.
    TGlobalVars& g = ThreadGlobalVars();
    const int16_t saved = g.ErrStr;
    g.ErrStr = 0;
    d = ValDate(t, 1);
    // Both conditions are needed: no error from the conversion, and a date that TDateValid
    // accepts. bValid is the only sign of failure, as the value returned is then kDefaultDate.
    bValid = g.ErrStr == 0 && TDateValid(d);
    g.ErrStr = saved;
  }
  return bValid ? d : kDefaultDate;
}

}  // namespace

// ---- Record ----

double TTestsShdShedsRec::ShedLength(const TPVModule* aPVModule) const {
  // N modules have N - 1 gaps between them, hence one spacing taken off at the end. Ten modules of
  // 1.65 m with 0.02 m spacing give 10 * 1.67 - 0.02 = 16.68 m.
  return NModInLength * (ShdTestsModAlong(*this, aPVModule) + ModSpacing) - ModSpacing;
}

double TTestsShdShedsRec::ActiveHeight(const TPVModule* aPVModule) const {
  // The same count of gaps as in ShedLength, across the shed: two modules of 1.00 m with 0.02 m
  // spacing give 2 * 1.02 - 0.02 = 2.02 m, without the inactive bands.
  return NModInHeight * (ShdTestsModAcross(*this, aPVModule) + ModSpacing) - ModSpacing;
}

double TTestsShdShedsRec::ShedHeight(const TPVModule* aPVModule) const {
  return ActiveHeight(aPVModule) + ShdTestsOr0(TopInactive) + ShdTestsOr0(BottomInactive);
}

double TTestsShdShedsRec::GetPitch(const TPVModule* aPVModule) const {
  // Written as a negated comparison so that a NaN returns 0 too, along with zero, tiny values and
  // the undefined -9999. The division below then has a divisor above 0.001.
  if (!(GCR > 0.001)) return 0;
  // With an active height of 2.02 m, a top band of 0.03 m and a GCR of 0.5, the pitch is 2.05 /
  // 0.5 = 4.10 m. GetGCR must use the same height for the two to be inverses.
  return (ActiveHeight(aPVModule) + ShdTestsOr0(TopInactive)) / GCR;
}

double TTestsShdShedsRec::GetGCR(const TPVModule* aPVModule) const {
  if (!(Pitch > 0.001)) return 0;
  return (ActiveHeight(aPVModule) + ShdTestsOr0(TopInactive)) / Pitch;
}

bool TTestsShdShedsRec::isValid() const {
  // The identifier and both names are empty in a new record, so they have to be filled. The string
  // counts start at 1 and fail here only when set to 0 or below, such as the -9999 of an
  // unreadable column. The geometry of the rows is not tested.
  return IDent != 0 && !PVModuleName.empty() && !InverterName.empty() && NModSerie > 0 && NModParall > 0;
}

std::string TTestsShdShedsRec::VarName(int32_t aNoVar) {
  if (aNoVar < 1 || aNoVar > kShdTestsNVars) return "Undefined";
  return kShdTestsVarNames[static_cast<size_t>(aNoVar - 1)];
}

RealI TTestsShdShedsRec::CalcValue(int32_t aNoVar) const {
  // The order must follow kShdTestsVarNames and the list in RefValue, since the comparison pairs
  // the three by number alone.
  const std::array<double, kShdTestsNVars> v = {ShdFactorLin3D, ShdFactorElec3D, ShdFactorDiff, ShdLossLinML,
                                               ShdLossElecML,  PmppGlEff,       PmppDifEff,    VmppGlEff,
                                               PmppShdLin,     PmppShaded,      VmppShaded};
  RealI r;
  // A number outside 1 to 11 gives the undefined value instead of reading past the array.
  r.R = aNoVar >= 1 && aNoVar <= kShdTestsNVars ? v[static_cast<size_t>(aNoVar - 1)] : kShdTestsUndef;
  r.I = aNoVar <= 5 ? 100 : 1;
  return r;
}

RealI TTestsShdShedsRec::RefValue(int32_t aNoVar) const {
  const std::array<double, kShdTestsNVars> v = {ShdFactorLin3DRef, ShdFactorElec3DRef, ShdFactorDiffRef,
                                               ShdLossLinMLRef,   ShdLossElecMLRef,   PmppGlEffRef,
                                               PmppDifEffRef,     VmppGlEffRef,       PmppShdLinRef,
                                               PmppShadedRef,     VmppShadedRef};
  RealI r;
  r.R = aNoVar >= 1 && aNoVar <= kShdTestsNVars ? v[static_cast<size_t>(aNoVar - 1)] : kShdTestsUndef;
  r.I = aNoVar <= 5 ? 100 : 1;
  return r;
}

// The identifier and comment come first whatever the options are, then the error if there is one;
// the bits of aOptions add the blocks. A value of 5 gives components and rows but no wiring.
std::string TTestsShdShedsRec::DisplayStr(int32_t aOptions, const TPVModule* aPVModule) const {
  std::string s = "TestsShdShedsRec, ID = " + std::to_string(IDent) + "\r\nComment = " + Comment + "\r\n";
  if (!Error.empty()) s += "Error = " + Error + "\r\n";
  if ((aOptions & 1) != 0) {
    s += "PVModuleName = " + PVModuleName + ",  SubModLayout = " + SubModLayoutStr(SubModLayout) + "\r\n";
    s += "InverterName = " + InverterName + ",  InvNbMPPT = " + std::to_string(InvNbMPPT) +
         ",  InvVmppMin = " + ReStr(InvVmppMin, 0, 0) + " V\r\n";
    s += "OptimizerName = " + OptimizerName + "\r\n";
  }
  if ((aOptions & 2) != 0) {
    s += "NModSerie = " + std::to_string(NModSerie) + ", NModParall = " + std::to_string(NModParall) + "\r\n";
    if (!OptimizerName.empty())
      s += "NOptSerie = " + std::to_string(NOptSerie) + "  OptIN_NModSerie = " + std::to_string(OptIN_NModSerie) +
           ", OptIN_NModParall = " + std::to_string(OptIN_NModParall) + "\r\n";
    s += "NInvMPPT = " + std::to_string(NInvMPPT) + "\r\n";
  }
  if ((aOptions & 4) != 0) {
    s += "NModInLength = " + std::to_string(NModInLength) + ", NModInHeight = " + std::to_string(NModInHeight);
    // The shed's dimensions are derived from the module's size, so they are shown only when a
    // module is given.
    if (aPVModule != nullptr)
      s += ", => ShedLength = " + ReStr(ShedLength(aPVModule), 0, 2) + ", ShedHeight = " +
           ReStr(ShedHeight(aPVModule), 0, 2) + " m";
    s += "\r\nNBSheds = " + std::to_string(NbSheds) + ", GCR = " + ReStr(GCR * 100, 0, 2) + " %";
    if (aPVModule != nullptr) s += ", => Pitch = " + ReStr(Pitch, 0, 2) + " m";
    s += "\r\nNModInHeight = " + std::to_string(NModInHeight) + ", ModOrient = " + ModuleOrientStr(ModOrient) + "\r\n";
  }
  return s;
}

// ---- The line ----

tErrorRec ShdTestsLineToRec(std::string_view aLine, TTestsShdShedsRec& bRec) {
  tErrorRec res;
  const char sep = DetectSeparator(aLine);
  const std::vector<std::string> raw = SplitFields(aLine, sep);
  // One element more than the 67 columns, so that col[n] is column n of the spreadsheet and col[0]
  // stays unused. Columns missing at the end of a short line remain empty strings, and fields
  // beyond the 67th are ignored.
  std::vector<std::string> col(68);
  for (size_t i = 0; i < raw.size() && i + 1 < col.size(); ++i) col[i + 1] = TrimSpaces(raw[i]);
  // Tested before anything is stored, so a line without the tag leaves the record as the caller
  // passed it.
  if (col[1] != "TS_") {
    res.SetError(efGEN_InvalidClipBLine, {}, "TS_");
    return res;
  }
  tErrorRec first;
  ShdTestsReadInt(col, 2, bRec.IDent, first);
  // Text columns are assigned even when empty, unlike the numbers and codes: an empty comment or
  // component name clears the record's.
  bRec.Comment = col[3];
  if (!col[4].empty()) bRec.ShdCalcMode = StrToShdCalcMode(col[4]);
  // The options, up to the first empty item or the first that names none.
  if (!col[5].empty()) {
    // The options share column 5 and are split at commas, whatever the separator of the line
    // itself.
    for (const std::string& item : SplitFields(col[5], ',')) {
      const std::string name = TrimSpaces(item);
      if (name.empty()) break;
      const auto hit = std::find_if(kShdTestsSpecsInLine.begin(), kShdTestsSpecsInLine.end(), [&](TShdTestsSpec s) {
        return SameStrOpt(name, ShdTestsSpecStr(s), soIgnoreCase | soTrimLeft | soTrimRight);
      });
      if (hit == kShdTestsSpecsInLine.end()) {
        first.SetError(efGEN_Err, {}, "Special option \"" + name + "\" not recognized");
        break;
      }
      // Add only sets bits, so options already in the record are kept, and the sun condition of
      // column 34 can add further ones.
      bRec.Add(*hit);
    }
  }
  bRec.PVModuleName = col[6];
  if (!col[7].empty()) bRec.SubModLayout = StrToSubModLayout(col[7]);
  bRec.InverterName = col[8];
  ShdTestsReadInt(col, 9, bRec.InvNbMPPT, first);
  ShdTestsReadReal(col, 10, bRec.InvVmppMin, first);
  bRec.OptimizerName = col[11];
  ShdTestsReadInt(col, 12, bRec.NModSerie, first);
  ShdTestsReadInt(col, 13, bRec.NModParall, first);
  ShdTestsReadInt(col, 14, bRec.NOptSerie, first);
  // Column 15 is passed over here, and the writer puts an empty string there. Both sides have to
  // keep the gap, or every later column would shift by one.
  ShdTestsReadInt(col, 16, bRec.OptIN_NModSerie, first);
  ShdTestsReadInt(col, 17, bRec.OptIN_NModParall, first);
  ShdTestsReadInt(col, 18, bRec.NInvMPPT, first);
  ShdTestsReadInt(col, 19, bRec.NbSheds, first);
  ShdTestsReadInt(col, 20, bRec.NModInLength, first);
  ShdTestsReadInt(col, 21, bRec.NModInHeight, first);
  ShdTestsReadReal(col, 22, bRec.StrPartInLength, first);
  ShdTestsReadReal(col, 23, bRec.StrPartInHeight, first);
  ShdTestsReadInt(col, 24, bRec.NRowsInHeight, first);
  ShdTestsReadInt(col, 25, bRec.NRowsElecML, first);
  ShdTestsReadReal(col, 26, bRec.TopInactive, first);
  ShdTestsReadReal(col, 27, bRec.BottomInactive, first);
  ShdTestsReadAngle(col, 28, bRec.InclShed, first);
  ShdTestsReadAngle(col, 29, bRec.AzimShed, first);
  ShdTestsReadReal(col, 30, bRec.Pitch, first);
  ShdTestsReadReal(col, 31, bRec.GCR, first);
  ShdTestsReadReal(col, 32, bRec.CellWidth, first);
  if (!col[33].empty()) bRec.ModOrient = StrToModuleOrient(col[33]);
  // The sun condition: a run keyword, a date with " Day" for a day curve, or a date.
  if (const std::string& d = col[34]; !d.empty()) {
    const uint8_t within = soIgnoreCase | soTrimLeft | soTrimRight | soContained;
    if (SameStrOpt("HSun_Curve", d, within)) {
      bRec.Add(spHSun_Curve);
    } else if (SameStrOpt("Full_Year", d, within)) {
      bRec.Add(spFull_Year);
    } else if (SameStrOpt("January", d, within)) {
      bRec.Add(spJanuary);
    } else {
      bool valid = false;
      // The date is assigned even when it is not recognised, in which case the record holds
      // kDefaultDate and the error below tells of it.
      bRec.DateShd = ShdTestsReadDate(d, valid);
      // The day curve needs a valid date to belong to, so " Day" after an unreadable date sets no
      // option.
      if (valid && SameStrOpt("Day", d, within)) bRec.Add(spDay_Curve);
      if (!valid) first.SetErrorIfFirst(efGEN_Err, {}, "Date \"" + d + "\" not recognized");
    }
  }
  ShdTestsReadReal(col, 35, bRec.GlobP, first);
  ShdTestsReadReal(col, 36, bRec.DiffP, first);
  ShdTestsReadAngle(col, 37, bRec.HSol, first);
  ShdTestsReadAngle(col, 38, bRec.AzSol, first);
  ShdTestsReadInt(col, 39, bRec.NSubModShdTot, first);
  ShdTestsReadReal(col, 40, bRec.ShadedWidth, first);
  // The pointers stand in column order from 41 to 66: fifteen computed values, then the eleven
  // references in the order of their numbers. Index 15, for example, is column 56 and
  // ShdFactorLin3DRef. An entry inserted here moves all columns after it and must be matched in
  // ShdTestsRecToLine.
  double* const computed[] = {&bRec.ShdFactorLinTab, &bRec.ShdFactorElecTab, &bRec.ShdFactorLin3D,
                              &bRec.ShdFactorElec3D, &bRec.ShdFactorDiff,    &bRec.ShdLossLin3D,
                              &bRec.ShdLossElec3D,   &bRec.ShdLossLinML,     &bRec.ShdLossElecML,
                              &bRec.PmppGlEff,       &bRec.PmppDifEff,       &bRec.VmppGlEff,
                              &bRec.PmppShdLin,      &bRec.PmppShaded,       &bRec.VmppShaded,
                              &bRec.ShdFactorLin3DRef, &bRec.ShdFactorElec3DRef, &bRec.ShdFactorDiffRef,
                              &bRec.ShdLossLinMLRef, &bRec.ShdLossElecMLRef, &bRec.PmppGlEffRef,
                              &bRec.PmppDifEffRef,   &bRec.VmppGlEffRef,     &bRec.PmppShdLinRef,
                              &bRec.PmppShadedRef,   &bRec.VmppShadedRef};
  for (size_t i = 0; i < std::size(computed); ++i) ShdTestsReadReal(col, static_cast<int>(41 + i), *computed[i], first);
  // Column 67 is taken from the raw fields, so its inner and leading spaces are kept. A line
  // without that column clears the record's error text.
  bRec.Error = DelTrailingCRLF(raw.size() >= 67 ? std::string(raw[66]) : std::string());
  // An error does not stop the reading: the record has been filled from the other columns by now,
  // and the caller decides whether to keep it.
  return first;
}

std::string ShdTestsRecToLine(TTestsShdShedsRec& bRec) {
  const char sep = GetSeparCar();
  TGlobalVars& g = ThreadGlobalVars();
  // The number formatting depends on this thread-wide setting. Bit 0 is set and bit 1 cleared
  // while the line is built (a value of 2 becomes 1, other bits stay), and the old value is
  // restored before returning. A return added in between would have to restore it too.
  const uint8_t savedNA = g.NA_Val_Use;
  g.NA_Val_Use = static_cast<uint8_t>((savedNA | 1u) & ~2u);
  if (bRec.IsYearRun()) {
    // Stored as -9999 degrees converted to radians; ShdTestsAngleStr recognises this form and
    // leaves both columns blank.
    bRec.HSol = bRec.AzSol = kShdTestsUndef * kShdTestsDegToRad;
    bRec.NSubModShdTot = -9999;
    bRec.ShadedWidth = kShdTestsUndef;
  }
  // The tests that follow are ordered by precedence, each replacing the text before it: January
  // wins over Full_Year, and HSun_Curve over both. Only the day curve appends, since its date must
  // stay readable next to the word.
  std::string date = DateStr(bRec.DateShd, "dd/mm/yy hh:nn", false, '/', ':');
  if (bRec.Has(spFull_Year)) date = "Full_Year";
  if (bRec.Has(spJanuary)) date = "January";
  if (bRec.Has(spHSun_Curve)) date = "HSun_Curve";
  if (bRec.Has(spDay_Curve)) date += " Day";
  // Free texts may contain the separator itself; without the replacement, one in a comment would
  // split the column and shift the rest of the line.
  const auto text = [sep](const std::string& t) { return ReplaceSeparCar(t, sep); };
  const auto real = [](double x, uint8_t d) { return ReStr(x, 0, d); };
  // These are columns 2 to 55, in the order ShdTestsLineToRec reads them; the position in the list
  // is all that identifies a value.
  const std::string cols[] = {
      IntStr(bRec.IDent), text(bRec.Comment), ShdCalcModeStr(bRec.ShdCalcMode),
      ShdTestsSpecSetStr(bRec.ShdTestsSpecs, 1), text(bRec.PVModuleName), SubModLayoutStr(bRec.SubModLayout),
      text(bRec.InverterName), IntStr(bRec.InvNbMPPT), real(bRec.InvVmppMin, 0), text(bRec.OptimizerName),
      IntStr(bRec.NModSerie), IntStr(bRec.NModParall), IntStr(bRec.NOptSerie), std::string(),
      IntStr(bRec.OptIN_NModSerie), IntStr(bRec.OptIN_NModParall), IntStr(bRec.NInvMPPT), IntStr(bRec.NbSheds),
      IntStr(bRec.NModInLength), IntStr(bRec.NModInHeight), real(bRec.StrPartInLength, 3),
      real(bRec.StrPartInHeight, 3), IntStr(bRec.NRowsInHeight), IntStr(bRec.NRowsElecML),
      real(bRec.TopInactive, 3), real(bRec.BottomInactive, 3), ShdTestsAngleStr(bRec.InclShed, 1),
      ShdTestsAngleStr(bRec.AzimShed, 0), real(bRec.Pitch, 3), real(bRec.GCR, 3), real(bRec.CellWidth, 3),
      ModuleOrientStr(bRec.ModOrient), date, real(bRec.GlobP, 0), real(bRec.DiffP, 0),
      ShdTestsAngleStr(bRec.HSol, 2), ShdTestsAngleStr(bRec.AzSol, 2), IntStr(bRec.NSubModShdTot),
      real(bRec.ShadedWidth, 3), real(bRec.ShdFactorLinTab, 5), real(bRec.ShdFactorElecTab, 5),
      real(bRec.ShdFactorLin3D, 5), real(bRec.ShdFactorElec3D, 5), real(bRec.ShdFactorDiff, 5),
      real(bRec.ShdLossLin3D, 5), real(bRec.ShdLossElec3D, 5), real(bRec.ShdLossLinML, 5),
      real(bRec.ShdLossElecML, 5), real(bRec.PmppGlEff, 2), real(bRec.PmppDifEff, 2), real(bRec.VmppGlEff, 2),
      real(bRec.PmppShdLin, 2), real(bRec.PmppShaded, 2), real(bRec.VmppShaded, 2)};
  std::string line = "TS_";
  for (const std::string& c : cols) line += sep + c;
  line += sep;
  // From column 56 on, the line has two forms. A curve point writes its hour and six totals where
  // other cases have their eleven references and the error text.
  if (bRec.IsCurve()) {
    line += real(bRec.HourOfDay, 3) + sep;
    for (double x : {bRec.ShdFactorTotUnlim, bRec.ShdFactorTotTab, bRec.ShdFactorTot3D, bRec.ShdLossTotUnlim,
                     bRec.ShdLossTot3D, bRec.ShdLossTotML})
      line += real(x, 5) + sep;
  } else {
    // Fractions (1 to 5) get five decimals and powers and voltages two, the same precision as
    // their computed counterparts above.
    for (int32_t i = 1; i <= kShdTestsNVars; ++i) line += real(bRec.RefValue(i).R, i <= 5 ? 5 : 2) + sep;
    line += bRec.Error;
  }
  g.NA_Val_Use = savedNA;
  return line;
}

tErrorRec ShdTestsVerifResults(const TTestsShdShedsRec& aRec) {
  tErrorRec res;
  bool any = false;
  // A case with no reference at all has nothing to be compared with and returns a clear result.
  for (int32_t i = 1; i <= kShdTestsNVars; ++i) any = any || !IsUndefVal(aRec.RefValue(i).R);
  if (!any) return res;
  for (int32_t i = 1; i <= kShdTestsNVars; ++i) {
    const RealI ref = aRec.RefValue(i), calc = aRec.CalcValue(i);
    // A quantity is compared only when both sides are defined; one with a reference but no
    // computed value is skipped and gives no message.
    if (IsUndefVal(ref.R) || IsUndefVal(calc.R)) continue;
    const double s = ref.I, r = ref.R * s, c = calc.R * s;
    const double tol = s == 100 ? 0.01 : 0.001;
    // Fractions are compared by difference in points, powers and voltages relative to the
    // reference. Factors of 0.0500 and 0.0502 become 5.00 and 5.02, off by 0.02 and beyond 0.01;
    // powers of 50 and 50.04 differ by 0.0008 and pass. The floor of 0.001 avoids a division by
    // zero when the reference is 0.
    const double e = s == 1 ? (c - r) / std::max(r, 0.001) : c - r;
    if (std::fabs(e) <= tol) continue;
    std::string msg = TTestsShdShedsRec::VarName(i);
    if (s == 1)
      msg += ", Ref = " + ReStr(r, 0, 1) + ", Calc = " + ReStr(c, 0, 1) + ", Error = " + ReStr(100 * e, 0, 2) + "%";
    else
      msg += ", Ref = " + ReStr(r, 0, 2) + "%, Calc = " + ReStr(c, 0, 2) + "%, Error = " + ReStr(e, 0, 2) + "%";
    // The loop ends at the first deviation, so later quantities may be off as well without being
    // named.
    res.SetError(efGEN_Err, {}, msg);
    return res;
  }
  return res;
}

void ShdTestsSimplifiedModelGlobalLoss(TTestsShdShedsRec& bRec) {
  const double g = bRec.GlobP;
  // The negated test also returns for a NaN or undefined irradiance, leaving the two losses
  // untouched and keeping the divisions by g well away from zero.
  if (!(g > 10)) return;
  // An undefined diffuse value (-9999) counts as 0, which makes the whole irradiance beam.
  const double d = std::max(bRec.DiffP, 0.0), b = g - d;
  const double fl = bRec.ShdFactorLin3D, fe = bRec.ShdFactorElec3D, fd = bRec.ShdFactorDiff;
  // Each factor is weighted by its share of the irradiance. With g = 800, d = 200, fl = 0.10 and
  // fd = 0.05, the loss is (60 + 10) / 800 = 0.0875. The factors are used as they stand, so they
  // must be computed before the call.
  bRec.ShdLossLin3D = (fl * b + fd * d) / g;
  // The electrical loss on what the beam keeps after its linear loss: B (1 - Fl) / G x Fe / (1 - Fl).
  bRec.ShdLossElec3D = fl < 0.999999999 ? b * (1 - fl) / g * fe / (1 - fl) : 0.0;
}

// ---- The test file ----

tErrorRec TTestsShdShedsRecs::ReadTestsShdShedsRecs() {
  return ReadTestsShdShedsRecs(AddChemin(UserDataDir(), kShdTestsFileName));
}

tErrorRec TTestsShdShedsRecs::ReadTestsShdShedsRecs(const std::string& aFileName) {
  tErrorRec res;
  // The list is emptied before the file is opened, so a failed opening leaves no cases, and record
  // pointers obtained earlier are no longer valid.
  fRecs.clear();
  // Cleared so that an EACCES left by an earlier call is not reported as the reason for this
  // failure.
  errno = 0;
  std::ifstream in(aFileName, std::ios::binary);
  if (!in) {
    res.SetError(errno == EACCES ? efIMP_FileAccessDenied : efIOF_Generic_IOError, {}, aFileName);
    return res;
  }
  // Whole lines: a written case is longer than a fixed reading buffer would hold.
  std::string line;
  int32_t no = 0;
  while (std::getline(in, line)) {
    // Counted before any line is skipped, so the number in an error message is the line's position
    // in the file, headers and blanks included.
    ++no;
    const std::string t = TrimSpaces(DelTrailingCRLF(line));
    // Only the first three characters are tested here. A line starting with "TS_x" goes on to the
    // parser, which requires the exact tag and returns an error.
    if (t.compare(0, 3, "TS_") != 0) continue;
    // A new record for each line, so that empty columns take the defaults and not the values of
    // the case before.
    auto rec = std::make_unique<TTestsShdShedsRec>();
    const tErrorRec r = ShdTestsLineToRec(t, *rec);
    if (r.HasErrorOrWarning()) {
      // Reading goes on after a bad line, but only the first error is kept; a non-empty result can
      // therefore come with a list of usable cases.
      if (res.IsEmpty()) {
        res = r;
        res.EMessage = "Line#" + std::to_string(no) + ": " + r.EMessage;
      }
      continue;
    }
    fRecs.push_back(std::move(rec));
  }
  return res;
}

PTestsShdShedsRec TTestsShdShedsRecs::TestsShdShedsRecByID(int32_t aIdent) const {
  // Identifiers are not required to be unique, and the earliest case in the file wins. The pointer
  // still belongs to the list and is valid until the list is cleared or read again.
  for (const auto& r : fRecs)
    if (r->IDent == aIdent) return r.get();
  return nullptr;
}

PTestsShdShedsRec TTestsShdShedsRecs::TestsShdShedsRecByNo(int32_t aNoRec) const {
  // The range test comes before the cast, where a number of 0 or less would turn into a huge
  // index.
  if (aNoRec < 1 || aNoRec > Count()) return nullptr;
  return fRecs[static_cast<size_t>(aNoRec - 1)].get();
}

}  // namespace tarvik
