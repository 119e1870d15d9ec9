/*
 * Reduces the results of one simulated year to the compact record a TSimulSpec keeps, and serves
 * them back. CopyResult takes the period, has KeepMonthlyResults turn a few monthly variables into
 * text lines, and reads the yearly totals into plain fields. Value and IsEqual work on the plain
 * fields alone, while ReadKeptResults rebuilds a variable list from the stored lines. The writer
 * and reader of that block must agree on tag name and arguments. MeteoName stands apart from the
 * results and draws a short name and a calendar year from a file name.
 */
#include "tools/ageing/aging_year_runs.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "simvars/var_tags.h"
#include "util/core/log.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

// A run as the owner of its kept variables: their period is the run's.
class TRunVarOwner final : public TVarOwnerContext {
 public:
  TRunVarOwner(const TDate& aBegin, const TDate& aEnd) : fBegin(aBegin), fEnd(aEnd) {}
  bool IsSimulSpec() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return fBegin; }
  TDate PeriodEnd() const override { return fEnd; }

 private:
  TDate fBegin, fEnd;
};


// The yearly value of a result variable; a variable the list does not hold reads as 0 (the useful energy is
// derived from the system's own outputs and is always answered).
double AgingYearValue(TVarSimulList& aList, TVarIdent aVar, tUnitIdent aUnit) {
  // The list is asked first so that a variable this kind of system does not produce becomes a
  // plain 0.
  if (!aList.Contains(aVar) && aVar != viEUseful) return 0.0;
  const double v = aList.ValueN(aVar, 14, vaYear, aUnit, 1.0);
  // NaN and infinity become 0 as well. A NaN would slip through the tolerance test of IsEqual,
  // where every comparison with it is false.
  return std::isfinite(v) ? v : 0.0;
}

// The hour is the finest field compared.
bool AgingDatesDiffer(const TDate& a, const TDate& b) {
  return a.Year != b.Year || a.Month != b.Month || a.Day != b.Day || a.Hour != b.Hour;
}

}  // namespace

void TSimulSpec::CopyResult(TVarSimulList* aVarListSource) {
  // Without results the run keeps its former period, months and totals untouched.
  if (aVarListSource == nullptr) return;
  TVarSimulList& L = *aVarListSource;
  fDateBegF = L.DateBeg;
  fDateEndF = L.DateEnd;
  // The months are cut down on a copy, so the full list is still there for the yearly values read
  // next.
  KeepMonthlyResults(L);
  PR = AgingYearValue(L, viPR, uiNone);
  EUseful = AgingYearValue(L, viEUseful, uikWh);
  E_Array = AgingYearValue(L, viEArray, uikWh);
  E_Grid = AgingYearValue(L, viE_Grid, uikWh);
  E_Avail = AgingYearValue(L, viE_Avail, uikWh);
  E_User = AgingYearValue(L, viE_User, uikWh);
  E_Solar = AgingYearValue(L, viE_Solar, uikWh);
  EUnused = AgingYearValue(L, viEUnused, uikWh);
  // Two losses are stored as one sum, and Value(viIL_Pmax) returns that sum: 120 kWh and 30 kWh
  // read as 150. A part absent from the list adds 0.
  EOverLoad = AgingYearValue(L, viIL_Pmax, uikWh) + AgingYearValue(L, viEGrdLim, uikWh);
  GlobInc = AgingYearValue(L, viGlobInc, uikWh_m2);
  GlobEff = AgingYearValue(L, viGlobEff, uikWh_m2);
  SOWCycl = AgingYearValue(L, viSOWCycl, uiNone);
  SOWStat = AgingYearValue(L, viSOWStat, uiNone);
  WriteLogMsg("New treatment V 7.3.1: reads the yearly values\r\n" + DisplayStr(1 | 2), "TSimulSpec", "CopyResult B",
              ltDev);
}

void TSimulSpec::KeepMonthlyResults(const TVarSimulList& aResults) {
  // The run keeps the months of its main results with it in the variant file (no hours: a study of 25 years
  // would otherwise weigh 25 simulations).
  TVarSimulList kept(aResults.Parent);
  kept.CopyInst(&aResults);
  // Other variables, the useful energy among them, survive only as the yearly totals of
  // CopyResult. A variable wanted by month from ReadKeptResults has to be named here.
  kept.KeepVariables({viEArray, viE_Grid, viE_User, viE_Avail, viPR, viEUnused, viGlobInc, viGlobEff});
  for (int i = 0; i < kept.Count(); ++i)
    if (TVarSimul* v = kept.Items(i)) v->VarAcc = vaMonth;
  WriteLogMsg("OLD V<8: Reading  fVarSimulList = \r\n" + kept.DisplayStr(2), "TSimulSpec", "CopyResult A", ltDev);
  auto s = TDOSStr::FromString({}, dosCreate);
  // Written at a depth of its own; the run's tag list moves it to its place when the variant is written.
  TTagVarSimulList tag("VarSimList", &kept, 2, 0, nullptr);
  (void)tag.WriteTag(*s);
  // Starts from an empty block, or a second simulation of the year would append its lines to those
  // of the first.
  fVarSimulList = TOpaqueBlock{};
  const std::string& text = s->Text();
  for (size_t p = 0; p < text.size();) {
    size_t e = text.find('\n', p);
    // A last line without a line break still counts, while a closing line break adds no empty
    // line. Carriage returns are dropped here and put back by ReadKeptResults.
    if (e == std::string::npos) e = text.size();
    std::string line = text.substr(p, e - p);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    fVarSimulList.Lines.push_back(std::move(line));
    p = e + 1;
  }
}

// Bit 0 stays free because TAgingTool::IsEqual merges these bits with its own and uses bit 0 for a
// differing number of runs. The stored monthly block is not compared. Meteo names must match to
// the letter, although the searches by name ignore case.
uint32_t TSimulSpec::IsEqual(const TSimulSpec& s) const {
  uint32_t bits = 0;
  auto set = [&bits](int aBit, bool aDiffers) {
    if (aDiffers) bits |= 1u << aBit;
  };
  // Tolerances absorb rounding: useful energies of 1000.00 and 1000.05 kWh count as equal, 1000.2
  // sets bit 10. PR and wear, being far smaller numbers, get 1e-4.
  auto far = [](double a, double b, double tol) { return std::fabs(a - b) > tol; };
  set(1, fSimID != s.fSimID);
  set(2, fSerieID != s.fSerieID);
  set(3, fYearSim != s.fYearSim);
  set(4, fMeteoName != s.fMeteoName);
  set(5, fMeteoPrj != s.fMeteoPrj);
  set(6, AgingDatesDiffer(fDateBegF, s.fDateBegF) || AgingDatesDiffer(fDateEndF, s.fDateEndF));
  set(7, fMultYear != s.fMultYear);
  set(8, fSelected != s.fSelected || fSaveVCalcul != s.fSaveVCalcul || fSaveReport != s.fSaveReport ||
             fOutputFile != s.fOutputFile);
  set(9, far(PR, s.PR, 1e-4));
  set(10, far(EUseful, s.EUseful, 0.1));
  set(11, far(E_Array, s.E_Array, 0.1));
  set(12, far(E_Grid, s.E_Grid, 0.1));
  set(13, far(E_Avail, s.E_Avail, 0.1));
  set(14, far(E_User, s.E_User, 0.1));
  set(15, far(E_Solar, s.E_Solar, 0.1));
  set(16, far(EUnused, s.EUnused, 0.1));
  set(17, far(EOverLoad, s.EOverLoad, 0.1));
  set(18, far(GlobInc, s.GlobInc, 0.1) || far(GlobEff, s.GlobEff, 0.1));
  set(19, far(SOWCycl, s.SOWCycl, 1e-4) || far(SOWStat, s.SOWStat, 1e-4));
  return bits;
}

// Variables without a field give kAgingUndefined, not 0, so that they can be told from a true zero
// result.
double TSimulSpec::Value(TVarIdent v) const {
  switch (v) {
    case viPR: return PR;
    case viEUseful: return EUseful;
    case viEArray: return E_Array;
    case viE_Grid: return E_Grid;
    case viE_Avail: return E_Avail;
    case viE_User: return E_User;
    case viE_Solar: return E_Solar;
    case viEUnused: return EUnused;
    case viIL_Pmax: return EOverLoad;
    case viGlobInc: return GlobInc;
    case viGlobEff: return GlobEff;
    case viSOWCycl: return SOWCycl;
    case viSOWStat: return SOWStat;
    default: return kAgingUndefined;
  }
}

// The year is looked for whatever the options, which only shape the text. With option 7,
// "data/Site_12_2014.MET" becomes "Site_12_2014"; group 12 is out of range, 2014 is taken, and the
// text ends as "Site 12 ", its last blank kept.
StringI TSimulSpec::MeteoName(int32_t aOption, const std::string& aMeteoNameExt) const {
  StringI out;
  std::string text = aMeteoNameExt.empty() ? fMeteoName : aMeteoNameExt;
  if ((aOption & 1) != 0) {
    // Folders of either separator, whatever the platform the name was written on.
    const size_t slash = text.find_last_of("/\\");
    // The folder goes before the extension is sought, so a dot in a folder name cannot cut the
    // text. It also keeps digits of the folder out of the year search: without bit 0,
    // "2010/Site_2014.MET" reads as 2010.
    if (slash != std::string::npos) text.erase(0, slash + 1);
    const size_t dot = text.find_last_of('.');
    // A name that begins with its only dot is kept whole rather than emptied.
    if (dot != std::string::npos && dot > 0) text.erase(dot);
  }
  // The first of the first three groups of digits that reads as a year of operation's calendar.
  int groups = 0;
  std::string yearDigits;
  for (size_t i = 0; i < text.size() && groups < 3 && out.I == 0;) {
    if (std::isdigit(static_cast<unsigned char>(text[i])) == 0) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])) != 0) ++j;
    ++groups;
    const std::string digits = text.substr(i, j - i);
    // Nine digits always fit a 32-bit int; a longer group could make std::stoi throw. It is
    // skipped as a year but still uses up one of the three groups.
    if (digits.size() <= 9) {
      const int value = std::stoi(digits);
      if (value >= 1980 && value <= 2060) {
        out.I = value;
        // The digits are kept as written, so that the erasing below finds the same text even with
        // leading zeros.
        yearDigits = digits;
      }
    }
    i = j;
  }
  if ((aOption & 2) != 0)
    for (char& c : text)
      if (c == '_') c = ' ';
  if ((aOption & 4) != 0 && out.I > 1980) {
    const size_t at = text.find(yearDigits);
    if (at != std::string::npos) text.erase(at, yearDigits.size());
  }
  out.S = text;
  return out;
}

tErrorRec TSimulSpec::ReadKeptResults(TVarSimulList& bList) const {
  // Cleared first, so a run without stored months yields an empty list instead of the caller's old
  // content.
  bList.Clear();
  std::string text;
  for (const std::string& l : fVarSimulList.Lines) text += l + "\r\n";
  auto in = TDOSStr::FromString(std::move(text));
  std::string header;
  // Skips blank lines up to the tag's opening line. That line is consumed here, so its value is
  // handed over through tag.Field before ReadTag goes on with the rest.
  while (in->ReadLine(header, 0, kStripSpaces) && header.empty()) {
  }
  if (header.empty()) return {};
  TTagVarSimulList tag("VarSimList", &bList, 2, 0, bList.Parent);
  tag.Field = TTagList::GetTagValueFromLine(header);
  return tag.ReadTag(*in);
}

// Each option bit adds its block, in rising order. Every block but the table row of bit 4 ends
// with a line break.
std::string TSimulSpec::DisplayStr(int32_t aOptions) const {
  std::string out;
  if ((aOptions & 1) != 0)
    out += "fSimID    = " + IntStr(static_cast<int32_t>(fSimID), 2) + ", fSerieID  = " +
           IntStr(static_cast<int32_t>(fSerieID), 2) + ", fYearSim  = " + IntStr(fYearSim, 2) +
           ", fMultYear = " + BoolStr(fMultYear, 5) + ", fSelected = " + BoolStr(fSelected, 5) +
           ", fMeteoPrj = " + BoolStr(fMeteoPrj, 5) + ", MeteoFile = " + fMeteoName + "\n";
  if ((aOptions & 2) != 0) {
    out += "fSimID    = " + IntStr(static_cast<int32_t>(fSimID)) + "\n";
    out += "PR        = " + ReStr(PR, 0, 4) + "\n";
    const std::pair<const char*, double> energies[] = {{"EUseful   = ", EUseful},   {"E_Array   = ", E_Array},
                                                       {"E_Grid    = ", E_Grid},    {"E_Avail   = ", E_Avail},
                                                       {"E_Solar   = ", E_Solar},   {"E_User    = ", E_User},
                                                       {"EUnused   = ", EUnused},   {"EOverLoad = ", EOverLoad}};
    for (const auto& [label, v] : energies) out += std::string(label) + ReStr(v, 0, 1) + " kWh\n";
    out += "GlobInc   = " + ReStr(GlobInc, 0, 1) + " kWh/m2\n";
    out += "GlobEff   = " + ReStr(GlobEff, 0, 1) + " kWh/m2\n";
    out += "SOWCycl   = " + ReStr(SOWCycl, 0, 1) + "\n";
    out += "SOWStat   = " + ReStr(SOWStat, 0, 1) + "\n";
  }
  if ((aOptions & 4) != 0) {
    // The kept variables, read back from the block the run stores them in, over the run's period.
    const TRunVarOwner owner(fDateBegF, fDateEndF);
    // The list is given the owner's address, so the owner is declared first and thus destroyed
    // last.
    TVarSimulList kept(&owner);
    (void)ReadKeptResults(kept);
    out += "fVarSimulIist.count = " + IntStr(kept.Count()) + "\n" + kept.DisplayStr(2) + "\n";
  }
  if ((aOptions & 8) != 0) {
    const StringI m = MeteoName(1);
    out += "MeteoFileName = " + fMeteoName + "\nMeteoFile = " + m.S + ", Meteo year = " + IntStr(m.I) + "\n";
  }
  // One row of the table whose heading TAgingTool::DisplayStr prints; columns must change in both
  // places together. The useful energy is shown in MWh, so 12345 kWh appears as 12.3.
  if ((aOptions & 16) != 0)
    out += IntStr(static_cast<int32_t>(fSimID), 4) + IntStr(static_cast<int32_t>(fSerieID), 5) +
           IntStr(fYearSim, 5) + BoolStr(fMeteoPrj, 7) + BoolStr(fMultYear, 7) + BoolStr(fSelected, 7) +
           BoolStr(fSaveVCalcul, 7) + BoolStr(fSaveReport, 7) + BoolStr(fOutputFile, 7) +
           ReStr(EUseful / 1000, 7, 1) + ReStr(PR, 7, 3) + "  " + fMeteoName;
  return out;
}

}  // namespace tarvik
