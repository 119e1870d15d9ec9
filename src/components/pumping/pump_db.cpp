// The pump's record of "PumpsDB.csv" (and of spreadsheet lines in the clipboard): header, the pump's values in
// display units (heads in metres of water), then one line per curve, the record closed by "END".
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "components/pumping/pump.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/clipboard_str.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Keeps two number settings of the thread's globals and puts them back at the end of the scope, so
// that each early return of the reader and the writer restores them. ErrStr is not among them. It
// must be a local object, as it refers to the globals of the thread that created it, and it cannot
// be copied, since a copy would restore a second time.
class TNumberSettingsGuard {
 public:
  TNumberSettingsGuard() : fGv(ThreadGlobalVars()), fNA(fGv.NA_Val_Use), fMsg(fGv.ValErrMessage) {}
  ~TNumberSettingsGuard() {
    fGv.NA_Val_Use = fNA;
    fGv.ValErrMessage = fMsg;
  }
  TNumberSettingsGuard(const TNumberSettingsGuard&) = delete;
  TNumberSettingsGuard& operator=(const TNumberSettingsGuard&) = delete;

 private:
  TGlobalVars& fGv;
  uint8_t fNA;
  decltype(TGlobalVars::ValErrMessage) fMsg;
};

// Only the letters a to z change; accented letters and other bytes pass through, whatever the
// locale.
std::string UpperCase(std::string_view t) {
  std::string r(t);
  for (char& ch : r)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return r;
}

bool ContainsCI(std::string_view text, std::string_view what) { return UpperCase(text).find(UpperCase(what)) != std::string::npos; }

// The nearest multiple of the step: 3.14 with a step of 0.1 gives 3.1. The step must not be zero.
double RoundTo(double v, double step) { return std::round(v / step) * step; }

// Recognises the label of a further curve line, such as "PMP2_". The digit is required, so that a
// remark starting with these letters alone, or "PMP_", does not pass for one.
bool IsCurveLineStart(std::string_view col) {
  const std::string_view t = TrimSpacesView(col);
  return t.size() >= 4 && (t.substr(0, 3) == "PMP" || t.substr(0, 3) == "pmp") && t[3] >= '0' && t[3] <= '9';
}

}  // namespace

// Writes the record column by column in the order in which GetFromString takes it, so a column
// added here must be added there at the same place. A pump whose model is not valid gives a
// message and an empty string. Past that test Commercial is used without a check.
std::string TPump::SetToString() const {
  if (!isModelValid()) {
    const std::string manuf = Commercial ? Commercial->Manufacturer : std::string();
    const std::string model = Commercial ? Commercial->Model : std::string();
    MessageBoxSafe(T("WritingPump") + " " + model + " " + T("OfXX", {manuf}) + " :\n\n" + T("PumpModelNotComputed"),
                   T("Warning", toCapital), kMbOK | kMbIconWarning);
    return {};
  }
  TNumberSettingsGuard guard;
  ThreadGlobalVars().NA_Val_Use = 1;
  const char sep = GetSeparCar();
  const std::string s(1, sep);
  auto r = [&](double v, int dec) { return ReStr(v, 0, static_cast<uint8_t>(dec)) + s; };
  std::string out = Commercial->SetHeaderToString(sep);
  out += PumpTypeStr(PumpType) + s + MotorTypeStr(MotorType) + s + ConvertTypeStr(IntegrPCU) + s +
         PumpLayoutStr(PumpLayout) + s + PumpModelStr(PumpModel) + s;
  // One column holds the letters together, so a pump with both properties gets "PF". The reader
  // searches for each letter, so their order does not matter.
  out += std::string(isPNom_HFromCurves() ? "P" : "") + (isFlowNom_HSpecified() ? "F" : "") + s;
  // Heads are stored in bar and written in metres of water; the reader multiplies by the same
  // factor.
  out += r(Head_Min / kBarPerMWater, 1) + r(Head_Nom / kBarPerMWater, 1) + r(Head_Max / kBarPerMWater, 1);
  out += r(FlowR_HMin, 3) + r(FlowR_HNom, 3) + r(FlowR_HMax, 3);
  out += r(PNom_HMin, 1) + r(PNom_HNom, 1) + r(PNom_HMax, 1) + r(PMax_Abs, 1);
  out += r(PThr_HMin, 1) + r(PThr_HMed, 1) + r(PThr_HMax, 1);
  out += r(UMin_Oper, 1) + r(UNom_Oper, 1) + r(UMax_Oper, 1) + r(UMin_Conv, 1) + r(UNom_Conv, 1) + r(UMax_Conv, 1);
  out += r(UMax_Abs, 1) + r(UThr_HMin, 1) + r(UThr_HMed, 1) + r(UThr_HMax, 1);
  out += r(IMax_Abs, 1) + r(IStart_HMin, 1) + r(IStart_HMed, 1) + r(IStart_HMax, 1);
  out += r(ResDyna_HMin, 2) + r(ResDyna_HMed, 2) + r(ResDyna_HMax, 2) + r(ResThresh, 2);
  out += r(CnvEfficEURO, 2) + r(CnvEfficMax, 2);
  // Built separately because it stands after the first curve and not with the header. Lengths are
  // multiplied by 1000 here and divided again on reading. Separators inside the comment and the
  // remarks are replaced, as they would shift the columns after them.
  auto commercialBlock = [&]() {
    const TCommercial& c = *Commercial;
    std::string b = r(c.Hauteur * 1000, 0) + r(c.Largeur * 1000, 0) + r(c.Profondeur * 1000, 0) + r(c.Weight, 1);
    b += ReplaceSeparCar(c.Comment, sep) + s;
    // No empty columns are added for missing remarks, so the reader must recognise for itself
    // where they end.
    for (size_t i = 0; i < c.Remarks.size() && i < 8; ++i) b += ReplaceSeparCar(c.Remarks[i], sep) + s;
    return b;
  };
  // Counts across all the families, as it numbers the lines of the record and not the curves of
  // one family.
  int nCurve = 0;
  for (int k = 1; k <= kNPumpFamilies; ++k) {
    if (k == 6 && PumpModel == pmHF_EFCurves_ParamU) continue;  // derived again from the efficiencies on reading
    for (int i = 1; i <= cNProfMax; ++i) {
      const TProfile* p = GetCurveByOrd(k, i);
      if (p == nullptr) continue;
      ++nCurve;
      // The first curve stays on the header's line and each later one starts its own. The reader
      // passes over the empty columns after the label.
      if (nCurve > 1) out += "\r\nPMP" + std::to_string(nCurve) + "_" + std::string(46, sep);
      out += PumpParamTypeStr(static_cast<tPumpParamType>(k)) + s + r(Params[static_cast<size_t>(k - 1)][static_cast<size_t>(i - 1)], 2);
      for (int j = 1; j <= 8; ++j) {
        // Eight pairs are written for each curve, with zeros where it has no point, because the
        // reader takes sixteen values whatever the number of points.
        double x = j <= p->NPtsMax && static_cast<size_t>(j) <= p->Pts.size() ? p->P(j).X : 0.0;
        double y = j <= p->NPtsMax && static_cast<size_t>(j) <= p->Pts.size() ? p->P(j).Y : 0.0;
        if (j > p->NPtsEff) x = y = 0;
        // From the second point on, a pair with one null coordinate is written as 0 and 0, like an
        // unused place. The first point may lie on an axis.
        if (j >= 2) {
          if (std::fabs(x) < 1e-9) y = 0;
          if (std::fabs(y) < 1e-9) x = 0;
        }
        // Family 2 has the head as ordinate, families 3 to 5 as abscissa. The reader must convert
        // the same ones back.
        if (k == 2) y = RoundTo(y / kBarPerMWater, 0.1);
        if (k >= 3 && k <= 5) x = RoundTo(x / kBarPerMWater, 0.1);
        out += r(x, 2) + r(y, 2);
      }
      if (nCurve == 1) out += commercialBlock();
    }
  }
  // The reader refuses a record without this mark.
  out += "END" + s;
  return out;
}

// Reads one record in the order of its columns: header, types and flags, values, then the curves
// until "END". Errors that stop the reading are returned, while unreadable numbers and unknown
// type names are collected and added to ErrorList at the end. The pump is cleared first, so after
// a failure it holds whatever was read up to that point and not its former data.
tErrorRec TPump::GetFromString(std::string_view strSource) {
  tErrorRec result;
  TNumberSettingsGuard guard;
  TGlobalVars& gv = ThreadGlobalVars();
  gv.ValErrMessage = 0;
  // The number conversions report through ErrStr; cleared here, it shows only errors of this
  // record.
  gv.ErrStr = 0;
  Calcul = 0;
  Clear();
  SetObjectLoaded();
  // Set to zero before the header is read and used afterwards as the position where the pump's own
  // columns begin.
  fPosC = 0;
  Commercial->SetParentObj(this);
  result = Commercial->GetHeaderFromString(strSource);
  if (result.ErrCode == efGEN_InvalidClipBLine) return result;
  // Only an invalid line stops the reading; other findings on the header are dropped here.
  result.Clear();
  const char sep = fCSVCar;
  std::string line(strSource);
  const size_t head = static_cast<size_t>(std::max(fPosC, 0));
  std::string rest = head < line.size() ? line.substr(head) : std::string();
  // Applied only after the header, whose texts may contain commas. When the comma is itself the
  // separator it must stay, or the columns would merge.
  if (sep != ',') rest = DecimalCommaToPoint(rest, false);
  // With line breaks turned into separators, a record of several lines is read as one row. A break
  // of two characters leaves an empty field, which the search for the next label skips.
  for (char& ch : rest)
    if (ch == '\r' || ch == '\n') ch = sep;
  // The header part keeps its length, so fPosC is still a valid position in the rebuilt line.
  line = line.substr(0, std::min(head, line.size())) + rest;
  if (!ContainsCI(rest, "END")) {
    result.SetError(efPMP_InvalidPMPLine);
    return result;
  }
  int pos = fPosC;
  // Each call consumes one column, so the order of the calls is the format of the record. They
  // must stay in separate statements or comma expressions, which run from left to right; as
  // arguments of one call their order would be open.
  auto field = [&]() { return ExtractField(line, pos, sep); };
  auto real = [&]() { return ValR(field()); };
  std::string unrecognised, conversion;
  // The value 0 stands for a name that was not recognised. Only the first such name is kept for
  // the message, and an empty column is accepted without one.
  auto enumCol = [&](auto conv, auto& target, const char* label) {
    const std::string t = TrimSpaces(field());
    target = conv(t);
    if (!t.empty() && static_cast<int>(target) == 0 && unrecognised.empty()) unrecognised = std::string(label) + "; " + t;
  };
  enumCol(StrToPumpType, PumpType, "Pump type");
  enumCol(StrToMotorType, MotorType, "Motor type");
  enumCol(StrToConvertType, IntegrPCU, "PCU type");
  enumCol(StrToPumpLayout, PumpLayout, "Pump layout");
  enumCol(StrToPumpModel, PumpModel, "Pump model");
  {
    const std::string flags = UpperCase(field());
    if (flags.find('F') != std::string::npos) SetBit(kPmpBitFlowNomSpec, true);
    if (flags.find('P') != std::string::npos) SetBit(kPmpBitPNomFromCurves, true);
    if (flags.find('I') != std::string::npos) SetBit(kPmpBitIMaxAbsSpec, true);
  }
  // Called after each group of columns. It names the group in which a conversion failed and resets
  // the error, so that the next group is judged alone; with several failures the last group is the
  // one reported.
  auto group = [&](const char* text) {
    if (gv.ErrStr != 0) {
      conversion = text;
      gv.ErrStr = 0;
    }
  };
  // The commas here are operators and not argument separators, so the three columns are read in
  // the order written.
  Head_Min = real() * kBarPerMWater, Head_Nom = real() * kBarPerMWater, Head_Max = real() * kBarPerMWater;
  FlowR_HMin = real(), FlowR_HNom = real(), FlowR_HMax = real();
  group("in Head and FlowRate");
  PNom_HMin = real(), PNom_HNom = real(), PNom_HMax = real(), PMax_Abs = real();
  PThr_HMin = real(), PThr_HMed = real(), PThr_HMax = real();
  group("in Oper. power");
  UMin_Oper = real(), UNom_Oper = real(), UMax_Oper = real();
  UMin_Conv = real(), UNom_Conv = real(), UMax_Conv = real();
  UMax_Abs = real();
  UThr_HMin = real(), UThr_HMed = real(), UThr_HMax = real();
  group("in Oper. voltages");
  IMax_Abs = real(), IStart_HMin = real(), IStart_HMed = real(), IStart_HMax = real();
  ResDyna_HMin = real(), ResDyna_HMed = real(), ResDyna_HMax = real(), ResThresh = real();
  group("in Currents and thresholds");
  CnvEfficEURO = real(), CnvEfficMax = real();
  group("in converter efficiencies");

  // The curves.
  int nCurve = 0;
  bool ended = false;
  // The first curve's kind follows the header values directly, without a label, so it is read
  // before the loop. Each round then starts with the kind of the next curve in col.
  std::string col = TrimSpaces(field());
  const int lineLen = static_cast<int>(line.size());
  while (!ended && result.HasNoErrorOrWarning()) {
    // The end of the text closes the record in the same way as the mark itself.
    if (UpperCase(col) == "END" || (col.empty() && pos >= lineLen)) {
      ended = true;
      break;
    }
    ++nCurve;
    const tPumpParamType t = StrToPumpParamType(col);
    const int k = static_cast<int>(t);
    if (k < 1 || k > kNPumpFamilies) {
      result.SetError(efPMP_InvalidProfileKind, {}, col);
      break;
    }
    const size_t f = static_cast<size_t>(k - 1);
    SetBit(PumpFamilyBit(k), true);
    if (NCurves[f] >= cNProfMax) {
      // A ninth curve of a family has no slot: the record is refused, the pump keeps what was read.
      result.SetError(efPMP_InvalidProfileKind, {}, col + " (> " + std::to_string(cNProfMax) + ")");
      break;
    }
    const int n = ++NCurves[f];
    Params[f][static_cast<size_t>(n - 1)] = real();
    if (Curves[f][static_cast<size_t>(n - 1)]) {
      ErrorList.Add(ewPMP_Profile_AlreadyDef, {});
      // The sixteen values must still be consumed, or the next column would be taken from the
      // middle of this curve.
      for (int j = 0; j < 16; ++j) (void)field();
    } else {
      auto p = std::make_unique<TProfile>(3, cNProfMax);
      const int16_t before = gv.ErrStr;
      for (int j = 1; j <= 8; ++j) {
        double x = real(), y = real();
        if (k == 2) y *= kBarPerMWater;
        if (k >= 3 && k <= 5) x *= kBarPerMWater;
        p->P(j).X = x;
        p->P(j).Y = y;
      }
      // All eight pairs count at first, including the zeros written for missing points, and
      // CompileE works on them from there.
      p->NPtsEff = 8;
      (void)p->CompileE(141 | kPrfOptNoLog);
      Curves[f][static_cast<size_t>(n - 1)] = std::move(p);
      if (gv.ErrStr != 0 && before == 0) {
        conversion = "in profile definition";
        gv.ErrStr = 0;
      }
    }
    bool pmpMet = false;
    // Sizes, comment and remarks follow the first curve only, as they were written.
    if (nCurve == 1) {
      Commercial->Hauteur = real() / 1000;
      Commercial->Largeur = real() / 1000;
      Commercial->Profondeur = real() / 1000;
      Commercial->Weight = real();
      group("in sizes");
      col = field();
      // A record without a comment may already have the next curve's label here. pmpMet notes that
      // the label has been consumed, so that it is not searched for again below.
      if (IsCurveLineStart(col)) {
        pmpMet = true;
      } else {
        Commercial->Comment = TrimSpaces(col);
        Commercial->Remarks.clear();
        // Up to eight remarks, ended early by the next label or by "END". Empty columns are not
        // kept, so two remarks with a gap between them become neighbours.
        for (int j = 0; j < 8; ++j) {
          col = field();
          if (IsCurveLineStart(col)) {
            pmpMet = true;
            break;
          }
          if (UpperCase(TrimSpaces(col)) == "END") {
            ended = true;
            break;
          }
          if (!TrimSpaces(col).empty()) Commercial->Remarks.push_back(TrimSpaces(col));
        }
      }
    }
    if (ended) break;
    // Empty columns left over from the remarks or from a line break are passed over. The first
    // text found must be a label or the end; anything else means that the columns are out of step.
    if (!pmpMet) {
      col = TrimSpaces(field());
      while (col.empty() && pos < lineLen) col = TrimSpaces(field());
      if (UpperCase(col) == "END" || (col.empty() && pos >= lineLen)) {
        ended = true;
        break;
      }
      if (!IsCurveLineStart(col)) {
        result.SetError(efPMP_NewPMPLineWaited, {}, col);
        break;
      }
    }
    // After the label come its empty columns. They are skipped until a text of at least four
    // characters appears, which is taken as the curve's kind, so a shorter name would be missed.
    col = TrimSpaces(field());
    while (col.size() < 4 && pos < lineLen) col = TrimSpaces(field());
  }
  // Needs all the curves, as it supplies the power curves that the writer leaves out for a model
  // defined by efficiencies.
  if (result.HasNoErrorOrWarning()) GetPowerProfile_FromEffic();
  if (!conversion.empty()) ErrorList.Add(ewGEN_InvalidNumFormat, {}, conversion);
  if (!unrecognised.empty()) {
    // The text was stored as label and value, as in "Pump type; xyz", and is split here for the
    // two parts of the message.
    const size_t cut = unrecognised.find(';');
    ErrorList.Add(ewGEN_UnrecognizedVal, {}, unrecognised.substr(0, cut), TrimSpaces(unrecognised.substr(cut + 1)));
  }
  if (result.HasNoErrorOrWarning()) {
    // Parameters are completed only for a pump that passes the check. The number and name warnings
    // above are in ErrorList and do not prevent it.
    result = VerifPump(kPmpVerifAddErr1 | kPmpVerifAddErr2, ecNone);
    if (result.HasNoErrorOrWarning()) CompleteParams();
  }
  // The description without its check table, which runs up to 501 model points: a database holds many pumps.
  WriteLogMsg(DisplayStr(3), "TPump", "GetFromString", ltDev);
  return result;
}

// Checks several records in one text. Each is read into a temporary pump, so this object lends
// only its separator and is not changed. The result has an entry for each record with a finding;
// the counters also cover the records without one.
std::string TPump::CheckPumpsFromText(std::string_view text, int& nRecords, int& nFindings) const {
  nRecords = nFindings = 0;
  const std::string sep(1, fCSVCar);
  std::vector<std::string> lines;
  {
    std::string cur;
    for (char ch : text) {
      if (ch == '\n') {
        lines.push_back(cur);
        cur.clear();
      } else if (ch != '\r') {
        cur += ch;
      }
    }
    if (!cur.empty()) lines.push_back(cur);
  }
  std::string report;
  size_t li = 0;
  while (li < lines.size()) {
    std::string record;
    bool anyPmp = false;
    // Collects the lines of one record. Only those starting with "PMP" are kept, so titles and
    // blank lines between records do no harm, and the line containing "END" closes the record.
    for (; li < lines.size(); ++li) {
      const std::string& l = lines[li];
      if (l.size() >= 3 && l.compare(0, 3, "PMP") == 0) {
        if (!record.empty()) record += "\r\n";
        record += l;
        anyPmp = true;
      }
      if (l.find("END") != std::string::npos) {
        ++li;
        break;
      }
    }
    // A pass that has found no such line ends the whole check.
    if (!anyPmp) break;
    TPump pump;
    const tErrorRec read = pump.GetFromString(record);
    // A record that could not be read is reported as such; otherwise its curve model judges it.
    tErrorRec rec = read.HasFatalError() ? read : pump.VerifPumpModel();
    // Plain information counts as a finding too, so the number is not one of errors alone.
    if (rec.HasErrorOrWarning() || rec.HasInfo()) {
      ++nFindings;
      std::string message = rec.EMessage;
      const size_t lf = message.find('\n');
      // Keeps two lines of the message at most: "a", "b" and "c" become "a" and, on a new row
      // behind two empty columns, "b". The log below receives the full text.
      if (lf != std::string::npos) {
        const size_t lf2 = message.find('\n', lf + 1);
        message = message.substr(0, lf) + "\n" + sep + sep + message.substr(lf + 1, lf2 == std::string::npos ? std::string::npos : lf2 - lf - 1);
      }
      message.erase(std::remove(message.begin(), message.end(), '\r'), message.end());
      const std::string manuf = pump.Commercial->Manufacturer, model = pump.Commercial->Model;
      WriteLogMsg(manuf + sep + " " + model + "\n  " + rec.EMessage, "TPump", "CheckPumps Err", ltErr);
      report += manuf + sep + " " + model + sep + message + "\r\n";
    }
    ++nRecords;
  }
  return report;
}

std::string TPump::CheckPumpsFromClibB() const {
  // The clipboard is emptied as it is read: afterwards it holds the check's report, or nothing when its text held
  // no pump records.
  const std::string text = ReadFromClipB(0, true);
  // Text too short for a record, or not starting with the label of a first line, is refused with a
  // message before anything is analysed.
  if (text.size() < 100 || text.compare(0, 4, "PMP_") != 0) {
    tErrorRec rec;
    rec.SetError(efGEN_InvalidClipBLine, {}, "PMP_");
    MessageBoxSafe(rec.EMessage, T("Error"), kMbOK | kMbIconWarning);
    return {};
  }
  int nRecords = 0, nFindings = 0;
  const std::string report = CheckPumpsFromText(text, nRecords, nFindings);
  const std::string summary = std::to_string(nRecords) + " pumps analyzed, " + std::to_string(nFindings) +
                              " errors or infos found.";
  MessageBoxSafe(summary + (nFindings > 0 ? "\n\nYou can get the results in the clipboard or the Logs" : ""),
                 "Pumps check", kMbOK | kMbIconInformation);
  // The summary comes first, then an empty line and the findings, and the same text is returned to
  // the caller.
  const std::string out = summary + "\r\n\r\n" + report;
  WriteToClipB(out, 8196);
  return out;
}

// Each bit of aOption adds one part: 1 the heading, 2 the values at the three heads, 0x10000 the
// check table. An option of 3 therefore gives the first two without the long table.
std::string TPump::DisplayStr(int aOption) {
  const std::string nl = "\r\n";
  auto mW = [](double bar) { return bar / kBarPerMWater; };
  std::string s;
  if ((aOption & 1) != 0)
    s += "Readin Pump " + (Commercial ? Commercial->Model : std::string()) + ", Manuf " +
         (Commercial ? Commercial->Manufacturer : std::string()) + nl + "PumpModel = " + PumpModelStr(PumpModel) +
         ",  PMaxAbs = " + ReStr(PMax_Abs, 7, 0) + " W" + nl;
  if ((aOption & 2) != 0) {
    const struct {
      const char* h;
      const char* f;
      const char* p;
      double head, flow, power;
    } rows[3] = {{"Head_Min = ", "FlowR_HMin = ", "PNom_HMin = ", Head_Min, FlowR_HMin, PNom_HMin},
                 {"Head_Nom = ", "FlowR_HNom = ", "PNom_HNom = ", Head_Nom, FlowR_HNom, PNom_HNom},
                 {"Head_Max = ", "FlowR_HMax = ", "PNom_HMax = ", Head_Max, FlowR_HMax, PNom_HMax}};
    for (const auto& r : rows)
      s += std::string(r.h) + ReStr(mW(r.head), 7, 1) + " mW,  " + r.f + ReStr(r.flow, 7, 2) + " m3/h,  " + r.p +
           ReStr(r.power, 5, 0) + " W" + nl;
  }
  if ((aOption & 0x10000) != 0) {
    const double p = PNom_HMax;
    // The step is a thirtieth of the head range, but the table starts at the maximum head and goes
    // up from there. For heads from 10 to 40 m the step is 1 m, and the 501 rows could reach 540
    // m; the table ends earlier, at the first row without flow.
    const double step = (Head_Max - Head_Min) / 30;
    s += "Check FlowR = f(Head) for Power = " + ReStr(p, 0, 0) + " W" + nl;
    s += "lHeadIncr = " + ReStr(mW(step), 0, 3) + nl;
    for (int i = 0; i < 501; ++i) {
      const double h = Head_Max + i * step;
      const double f = FlowR_fromP_H(p, h, true);
      const double ph = PuissHydr(h, f);
      // The efficiency is the hydraulic power over the electrical one, given as 0 when the latter
      // is practically null.
      s += "Head = " + ReStr(mW(h), 6, 2) + " mWater, FlowR = " + ReStr(f, 6, 2) + " m3/h, PHydro = " +
           ReStr(ph, 6, 0) + "W Effic = " + PercentStr(p > 1e-9 ? ph * 100 / p : 0, 0, 2) + nl;
      if (f < 1e-9) break;
    }
  }
  return s;
}

// A consistency test of the pump model at one working point. Flow and current are computed from
// the given power and head, then fed to the functions that run the other way, which should lead
// back to the inputs.
std::string TPump::DisplayFunctions(double aHead, double aPElec) {
  const std::string nl = "\r\n";
  auto mW = [](double bar) { return bar / kBarPerMWater; };
  auto pc = [](double x) { return PercentStr(x, 0, 1); };
  const double f = FlowR_fromP_H(aPElec, aHead, false);
  const double i = Current_fromP_H(aPElec, aHead, false);
  // The voltage follows from power over current: 500 W at 5 A give 100 V. The lower bound on the
  // current avoids a division by zero when the pump does not run, and the voltage is then very
  // large.
  const double u = aPElec / std::max(i, 0.001);
  const double p2 = PElec_fromF_H(f, aHead, false);
  const double h2 = Head_fromP_F(aPElec, f, false);
  std::string s = "Inputs: Head = " + ReStr(mW(aHead), 0, 2) + " mWater, PElec = " + ReStr(aPElec, 0, 1) + " W" + nl;
  s += "**** Eq. fondamentales: " + nl;
  s += "FlowR_fromP_H = " + ReStr(f, 0, 3) + nl;
  // The deviation is relative to the input: 510 W found for 500 W given is an error of 2 %. With
  // an input near zero it is shown as 0, as there is nothing to relate it to.
  s += "PElec_fromF_H = " + ReStr(p2, 0, 1) + ", err = " +
       pc(std::fabs(aPElec) > 1e-9 ? (p2 - aPElec) * 100 / aPElec : 0) + nl;
  s += "Head_fromP_F = " + ReStr(mW(h2), 0, 2) + ", err = " +
       pc(std::fabs(aHead) > 1e-9 ? (h2 - aHead) * 100 / aHead : 0) + nl;
  s += "**** Currents and Voltages" + nl;
  s += "Current_fromP_H = " + ReStr(i, 0, 2) + nl;
  // From here on, each function gets a pair taken from the same working point, so the currents and
  // voltages printed can be compared with one another.
  s += "Current_fromF_H = " + ReStr(Current_FromF_H(f, aHead), 0, 2) + nl;
  s += "Current_fromU_H = " + ReStr(Current_fromU_H(u, aHead, false), 0, 2) + nl;
  s += "Voltage P/I_UH = " + ReStr(u, 0, 2) + nl;
  s += "Voltage_FromF_H = " + ReStr(Voltage_FromF_H(f, aHead), 0, 2) + nl;
  s += "Voltage_FromI_H = " + ReStr(Voltage_fromI_H(i, aHead, false), 0, 2) + nl;
  s += "**** Power et FlowR selon Current" + nl;
  s += "PElec_fromI_H = " + ReStr(PElec_fromI_H(i, aHead, false), 0, 1) + nl;
  s += "PElec_fromU_H = " + ReStr(PElec_fromU_H(u, aHead), 0, 1) + nl;
  s += "FlowR_fromI_H = " + ReStr(FlowR_fromI_H(i, aHead, false), 0, 3) + nl;
  s += "FlowR_fromU_H = " + ReStr(FlowR_fromU_H(u, aHead), 0, 3) + nl;
  s += "**** Maximum Values selon Head" + nl;
  // The maximum values and the thresholds below depend on the head alone and not on the given
  // power.
  s += "PElecMax = " + ReStr(PElecMax(aHead, true, true), 0, 0) + nl;
  s += "UElecMax = " + ReStr(UElecMax(aHead), 0, 1) + nl;
  s += "IElecMax = " + ReStr(IElecMax(aHead), 0, 1) + nl;
  s += "FlowRMax = " + ReStr(FlowRMax(aHead), 0, 2) + nl + nl;
  s += "**** Fonctions seuil FlowR" + nl;
  s += "UElecSeuil = " + ReStr(UElecSeuil(aHead), 0, 2) + " V" + nl;
  s += "IElecSeuil = " + ReStr(IElecSeuil(aHead, true), 0, 2) + " A" + nl;
  s += "IElecStart = " + ReStr(IElecSeuil(aHead, false), 0, 2) + " A" + nl;
  s += "PElecSeuil = " + ReStr(PElecSeuil(aHead, true), 0, 2) + " W" + nl;
  return s;
}

}  // namespace tarvik
