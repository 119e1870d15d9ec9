// The inverter as one line of the inverter database ("InverterDB.csv") and of inverter lines on the clipboard.
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "components/converters/grid_inverter.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/clipboard_str.h"
#include "util/math/math_angles.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Each pair takes two columns, so a profile fills 14. Reader and writer share this count and it is
// part of the file layout.
constexpr int kProfilePairs = 7;
constexpr int kPNomThreshCompileOptions = 32909;

// -9999 marks an undefined value throughout the inverter data. NaN needs its own test because it
// fails every comparison.
bool IsUndefOrNaN(double v) { return std::isnan(v) || std::fabs(v - (-9999.0)) < 1e-8; }

// The value with exactly nDec decimals, "." as decimal point.
std::string Fixed(double v, int nDec) { return FixedPointText(v, nDec); }
bool IsZero(double v) { return std::fabs(v) < 1e-9; }
// Fixed n; 0, undefined and NaN give an empty field.
std::string FixedN(double v, int nDec) { return (IsUndefOrNaN(v) || IsZero(v)) ? std::string() : Fixed(v, nDec); }
// Fixed n with 0 written as well.
std::string FixedZ(double v, int nDec) { return IsUndefOrNaN(v) ? std::string() : Fixed(v, nDec); }
// n decimals without trailing zeros nor trailing point.
std::string Compact(double v, int nDec) {
  std::string s = FixedN(v, nDec);
  // Without a decimal point the zeros are significant: 100 with no decimals must stay "100", while
  // "5.200" becomes "5.2" and "5.000" becomes "5".
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  // A small value can round to zero: 0.0001 with three decimals is "0.000", stripped to "0", and
  // is then written as an empty field like a true zero.
  if (s == "0" || s == "-0") s.clear();
  return s;
}
std::string IntF(int32_t v) { return v == 0 ? std::string() : std::to_string(v); }

bool ContainsCI(std::string_view text, std::string_view what) {
  return SameStrOpt(what, TrimSpaces(text), soIgnoreCase | soTrimLeft | soTrimRight | soContained);
}
// Just the space counts as blank; a tab is content.
bool NonEmpty(std::string_view text) {
  for (char c : text)
    if (c != ' ') return true;
  return false;
}
// Lets "Master / Slave" compare equal to "Master/Slave".
std::string NoBlanks(std::string_view text) {
  std::string s;
  for (char c : text)
    if (c != ' ') s += c;
  return s;
}

// Tests and clears the conversion-error flag; keeps the group's text when it was set.
void CheckGroup(std::string& retained, std::string_view groupText) {
  // The flag is shared by all conversions of the thread, so it is tested after each group of
  // columns to tell where the fault lies. With faults in several groups the last one is reported.
  TGlobalVars& gv = ThreadGlobalVars();
  if (gv.ErrStr != 0) retained = std::string(groupText);
  gv.ErrStr = 0;
}

// Reads the 7 (input kW, efficiency %) pairs into the profile after its threshold point.
void ReadPairs(std::string_view line, int& pos, char sep, TProfile& profile, double pThresh) {
  // The profile is emptied first, since it may hold points from an earlier reading. The threshold
  // point becomes point 1, which is why WritePairs starts at 2.
  profile.RAZTableC(11);
  profile.AddPoint(pThresh, 0);
  for (int k = 0; k < kProfilePairs; ++k) {
    const double p = ValR(ExtractField(line, pos, sep)) * 1000;
    // Read even when the power is empty, so that the position always advances by 14 columns.
    const double eta = ValR(ExtractField(line, pos, sep));
    // The output powers to the watt, as the component files hold them: a line and the file made from it are one
    // component (5.2 kW at 96.8 % gives 5034 W, not 5033.6).
    if (p > 1e-9) profile.AddPoint(p, std::round(p * eta / 100));
  }
}

// Writes 14 columns in every case; missing points and a false write flag give empty fields, so the
// columns after them stay in place.
void WritePairs(std::string& out, char sep, const TProfile* profile, bool write) {
  for (int k = 2; k <= kProfilePairs + 1; ++k) {
    if (write && profile != nullptr && profile->NPtsEff >= k && profile->P(k).X > 1e-9) {
      const TProfilePoint& pt = profile->P(k);
      // A point of 5200 W in and 5034 W out is written as 5.200 and 96.81. Reading gives 5034.12
      // W, rounded back to 5034 W.
      out += Fixed(pt.X / 1000, 3) + sep + Fixed(pt.Y / pt.X * 100, 2) + sep;
    } else {
      out += std::string(1, sep) + sep;
    }
  }
}

// The translated label of a remark column, capitalised and followed by ": ". The writer drops a remark's text up
// to its first ":", so the colon must be there even when no text table is loaded (T then answers the bare key),
// otherwise every write and read would add the label once more.
std::string RemarkPrefix(std::string_view key) {
  std::string prefix = T(key, toCapital | toColonAfter);
  if (prefix.find(':') == std::string::npos) {
    // The cast to unsigned char is needed because toupper is undefined for negative char values,
    // which accented letters can give.
    if (!prefix.empty()) prefix[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(prefix[0])));
    prefix += ": ";
  }
  return prefix;
}

// Restores the thread's conversion-message switch when the reading ends, whatever the path.
class TValErrMessageGuard {
 public:
  TValErrMessageGuard() : fSaved(ThreadGlobalVars().ValErrMessage) { ThreadGlobalVars().ValErrMessage = 0; }
  ~TValErrMessageGuard() { ThreadGlobalVars().ValErrMessage = fSaved; }
  // Not copyable, since a copy would restore the switch a second time, at the wrong moment.
  TValErrMessageGuard(const TValErrMessageGuard&) = delete;
  TValErrMessageGuard& operator=(const TValErrMessageGuard&) = delete;

 private:
  int32_t fSaved;
};

}  // namespace

// Fills the inverter from one line, column by column. A bad header ends the reading at once; most
// later findings go to ErrorList and are picked up by the closing VerifGInverter call, so a single
// record is returned.
tErrorRec TGridInverter::GetFromString(std::string_view strSource) {
  tErrorRec result;
  TValErrMessageGuard guard;
  // fPosC is the reading position shared with the header, size and remark readers of Commercial.
  // Between their calls the local pos is used, so the two must be handed over at each change.
  fPosC = 0;
  fCSVCar = ThreadGlobalVars().CSVCar;
  SetObjectLoaded();
  if (!Commercial) Commercial = std::make_unique<TCommercial>(this);
  if (!Converter) Converter = std::make_unique<TConverter>(this);
  Commercial->SetParentObj(this);
  result = Commercial->GetHeaderFromString(strSource);
  // Returns before any converter value is read. Lesser header findings are dropped by the Clear
  // that follows.
  if (result.ErrCode == efGEN_InvalidClipBLine || result.HasFatalError()) return result;
  result.Clear();
  const char sep = fCSVCar;
  std::string lineBuf(strSource);
  // With a comma as separator a decimal comma could not be told from a column end, so nothing is
  // converted.
  if (sep != ',') {
    // Decimal commas only in the part after the header; the header texts keep their commas.
    const size_t head = static_cast<size_t>(std::max(fPosC, 0));
    // The header part is kept character for character, so fPosC still points to the first column
    // after it.
    if (head < lineBuf.size()) lineBuf = lineBuf.substr(0, head) + DecimalCommaToPoint(lineBuf.substr(head), false);
  }
  const std::string_view line = lineBuf;
  int pos = fPosC;
  // Each call consumes one column, so the order of the calls below is the file format: a call
  // added, removed or moved shifts all later columns.
  auto field = [&]() { return ExtractField(line, pos, sep); };
  auto real = [&]() { return ValR(field()); };
  TConverter& c = *Converter;
  TGlobalVars& gv = ThreadGlobalVars();
  Calcul = 0;
  // Clears a conversion error left by earlier work on this thread, which would otherwise be blamed
  // on the first group.
  gv.ErrStr = 0;
  std::string retained;

  // Output AC (8-14).
  c.PNomConv = real();
  c.PMaxOUT = real();
  c.INomAC = real();
  c.IMaxAC = real();
  c.VOutConv = real();
  CheckGroup(retained, "in Output AC parameters");
  {
    const std::string phases = field();
    c.MonoTri = ContainsCI(phases, "mono") ? coMono
                : ContainsCI(phases, "tri") ? coTri
                : ContainsCI(phases, "bi")  ? coBi
                                            : coNone;
    const std::string freq = field();
    // The tests are independent, so "50/60 Hz" sets both flags.
    if (freq.find("50") != std::string::npos) SetBit(kInvBit50Hz, true);
    if (freq.find("60") != std::string::npos) SetBit(kInvBit60Hz, true);
    if (freq.find("16") != std::string::npos) SetBit(kInvBit17Hz, true);
  }
  // A missing or too small maximum is raised to the nominal power. This precedes the overload flag
  // further down, which compares the two.
  if (c.PNomConv > c.PMaxOUT) c.PMaxOUT = c.PNomConv;
  if (IsZero(c.IMaxAC)) c.IMaxAC = -9999;
  if (IsZero(c.INomAC)) {
    c.INomAC = -9999;
    if (c.VOutConv > 1e-9) {
      // Current from power and voltage: 10 kW at 400 V gives 25 A, and for three phases, divided
      // by the square root of 3, 14.43 A. Without a voltage the current stays undefined.
      c.INomAC = c.PNomConv * 1000 / c.VOutConv;
      if (c.MonoTri == coTri) c.INomAC /= 1.73205081;
      if (c.MonoTri == coBi) c.INomAC /= 1.41421356;
    }
  }

  // Input DC (15-26).
  c.PNomDC = real();
  c.PMaxDC = real();
  SetBit(kInvBitPNomDCContract, NonEmpty(field()));
  c.PThresh = real();
  c.VmppNom = real();
  {
    const std::string f = field();
    // An empty column keeps the value the converter already has instead of setting 0.
    if (!f.empty()) c.VMppMin = ValR(f);
  }
  c.VMPPMax = real();
  c.VAbsMax = real();
  c.Vmpp_PMax = real();
  c.INomDC = real();
  c.IMaxDC = real();
  SetBit(kInvBitIMaxDCContract, NonEmpty(field()));
  CheckGroup(retained, "in Input DC parameters");
  // Has to be settled before the profiles are read, because ReadPairs uses the threshold as first
  // point.
  if (c.PThresh < 0.01) {
    c.PThresh = c.GetPThreshMin();
    c.IsDefaultPThresh = true;
  }
  // An empty column reads as 0; for these values it is turned into the undefined mark, which the
  // writer puts out as an empty field again.
  for (double* v : {&c.PNomDC, &c.PMaxDC, &c.VmppNom, &c.Vmpp_PMax, &c.INomDC, &c.IMaxDC})
    if (IsZero(*v)) *v = -9999;
  // A voltage outside the MPP range is treated as not given.
  if (c.Vmpp_PMax < c.VMppMin || c.Vmpp_PMax > c.VMPPMax) c.Vmpp_PMax = -9999;

  // Inputs (27-37).
  {
    const std::string mode = field();
    c.ModeOper = ContainsCI(mode, "MPP") ? cvMPPT : ContainsCI(mode, "Fix") ? cvDCDC : cvNone;
    const std::string cpm = field();
    // "eve" is tested before "Cut" because the written text "Cut => evening" contains both.
    c.CompPMax = ContainsCI(cpm, "Lim")   ? clLim
                 : ContainsCI(cpm, "eve") ? clCutToEvening
                 : ContainsCI(cpm, "Cut") ? clCut
                                          : clNone;
    const std::string cvm = field();
    c.CompVMax = ContainsCI(cvm, "Lim") ? clLim : ContainsCI(cvm, "Cut") ? clCut : clNone;
  }
  // At least one input and one MPPT, also when the columns are empty or hold 0.
  NbInputs = std::max(ValLongInt(field()), int32_t{1});
  NbMPPT = std::max(ValLongInt(field()), int32_t{1});
  SetMultiMPPT(NbMPPT >= 2);
  SetBit(kInvBitStringInv, ContainsCI(field(), "Y"));
  SetUnbalanced(ContainsCI(field(), "X"));
  IscMaxMain = real();
  IscMaxSec = real();
  NbInputsMain = std::max(ValLongInt(field()), int32_t{1});
  NbInputsSec = std::max(ValLongInt(field()), int32_t{1});
  CheckGroup(retained, "in Nbre inputs");
  if (IsUnbalanced()) {
    // An unbalanced inverter has two MPPT inputs by definition, so the total follows from its
    // parts, such as 3 main and 1 secondary giving 4, and overrides the columns read before.
    SetBit(kInvBitStringInv, false);
    NbMPPT = 2;
    NbInputs = NbInputsMain + NbInputsSec;
  }

  // Additional losses (38-40).
  Aux_Loss = real();
  // The column is in kW, the field in W; the writer divides by 1000.
  Aux_Thresh = real() * 1000;
  Night_Loss = real();
  CheckGroup(retained, "in additional losses");

  // Transformer, master/slave, power factor, overload and temperature derating (41-55).
  Transfo = StrToInvTransfo(field());
  {
    const std::string ms = field();
    const std::string bare = NoBlanks(ms);
    // Compares the whole text, so that "Master" is not also found in "MasterSlave".
    auto same = [&bare](std::string_view w) { return SameStrOpt(bare, w, soIgnoreCase); };
    if (same("Master"))
      MasterSlave = msMaster;
    else if (same("Slave"))
      MasterSlave = msSlave;
    else if (same("M/S") || same("MasterSlave") || same("Master/Slave"))
      MasterSlave = msMasterSlave;
    else if (ContainsCI(ms, "Intern"))
      MasterSlave = msInternalMS;
    else
      MasterSlave = msNo_M_S;
    // An unknown word is read as no master/slave operation and leaves a warning; an empty column
    // is the normal way to say so and leaves none.
    if (!bare.empty() && MasterSlave == msNo_M_S) ErrorList.Add(ewINV_MasterSlaveReading, tErrOptions{});
  }
  NbMSInterne = std::max<int32_t>(ValByte(field()), 2);
  {
    const std::string pf = field();
    SetBit(kInvBitPowerFactor, ContainsCI(pf, "X") || ContainsCI(pf, "Y"));
    const std::string app = field();
    SetBit(kInvBitPNomApparent, ContainsCI(app, "X") || ContainsCI(app, "Y"));
    double v = real();
    if (IsZero(v)) v = 0.1;
    // The limits are held as tangents, the lower one negative: power factors of 0.8 in both
    // columns give -0.75 and +0.75. An empty column counts as 0.1, about 9.95 in size.
    TanPhiMin = TanSafe(-ArcCos(v));
    v = real();
    if (IsZero(v)) v = 0.1;
    TanPhiMax = TanSafe(ArcCos(v));
    const std::string ovl = field();
    // The overload mark is accepted just when the maximum power really exceeds the nominal power.
    SetBit(kInvBitPNomOverload, (ContainsCI(ovl, "X") || ContainsCI(ovl, "Y")) && c.PMaxOUT > c.PNomConv + 1e-9);
  }
  auto realIfNonEmpty = [&](double& target) {
    const std::string f = field();
    // An empty temperature column keeps the converter's value, while a written 0 is taken as a
    // real temperature.
    if (NonEmpty(f)) target = ValR(f);
  };
  realIfNonEmpty(c.TPMax);
  realIfNonEmpty(c.TPNom);
  {
    const std::string tl = field();
    SetBit(kInvBitTempLimit, ContainsCI(tl, "X") || ContainsCI(tl, "Y"));
  }
  realIfNonEmpty(c.TPLim1);
  c.PLim1 = real();
  realIfNonEmpty(c.TPLimAbs);
  c.PLimAbs = real();
  CheckGroup(retained, "in Pmax and Temper. derate");
  {
    // The limits can be adjusted here, and what was found is noted without ending the reading.
    const tErrorRec tpRec = c.VerifAndCorrectsTPLim();
    if (tpRec.NotEmpty()) ErrorList.Add(tpRec);
  }

  // Protections and efficiency definitions (56-66).
  IsolSurvey = StrToYesNo(field());
  DC_Switch = StrToYesNo(field());
  AC_Switch = StrToYesNo(field());
  DiscAdjust = StrToYesNo(field());
  ENS_Protec = StrToYesNo(field());
  SetBit(kInvBitEffic3V, ContainsCI(field(), "X"));
  SetBit(kInvBitProfilAuto, ContainsCI(field(), "X"));
  c.EfficMax = real();
  c.EfficEuro = real();
  {
    const double cec = real();
    // Relies on the automatic flag read a few columns earlier. The CEC value then takes the place
    // of the European efficiency, and the flag records which of the two it is.
    if (cec > 90 && UsesProfilAuto()) {
      c.EfficEuro = cec;
      SetBit(kInvBitCEC, true);
    }
  }
  c.FResNorm = real();
  CheckGroup(retained, "in Efficiencies definitions");

  // Efficiency profile (67-80).
  TProfile* prof = c.ProfilPIO != nullptr ? c.ProfilPIO : c.NewOwnProfile();
  // Read even if the single profile is not used, since the position must pass these columns.
  ReadPairs(line, pos, sep, *prof, c.PThresh);
  CheckGroup(retained, "in Efficiencies profile");
  if (!UsesEffic3Voltages()) {
    // A manual profile is compiled after it passes its check; an automatic one is built from the
    // efficiencies just read.
    if (!UsesProfilAuto()) {
      const tErrorRec pr = c.VerifEfficProfile(0);
      if (pr.HasNoErrorOrWarning())
        (void)prof->CompileE(kPNomThreshCompileOptions);
      else
        ErrorList.Add(pr);
    } else {
      tErrorRec ar = c.SetAutoProfile(0, false);
      if (ar.HasErrorOrWarning()) {
        ar.EContext = "Constructing auto profile";
        // A fatal result is returned to the caller and makes the closing verification be skipped,
        // though the rest of the line is still read.
        if (ar.HasFatalError())
          result = ar;
        else
          ErrorList.Add(ar);
      }
    }
  }

  // Sizes, reserved columns, remarks and comment (81-97).
  fPosC = pos;
  {
    const tErrorRec sr = Commercial->GetSizesFromString(line);
    if (sr.NotEmpty()) ErrorList.Add(sr);
  }
  // Takes the position over from the size reader before the reserved columns are skipped.
  pos = fPosC;
  for (int k = 0; k < 5; ++k) (void)field();
  fPosC = pos;
  {
    const tErrorRec rr = Commercial->GetRemarksFromString(line);
    if (rr.NotEmpty()) ErrorList.Add(rr);
  }
  pos = fPosC;
  {
    static constexpr std::string_view kPrefixes[3] = {"Technology", "Protection", "Control"};
    auto& remarks = Commercial->Remarks;
    // The first three remarks have columns of their own and are stored without a label in the
    // line; the label added here is what SetToString cuts off again.
    for (size_t k = 0; k < 3 && k < remarks.size(); ++k)
      if (!remarks[k].empty()) remarks[k] = RemarkPrefix(kPrefixes[k]) + remarks[k];
    for (std::string& r : remarks) {
      if (r.empty()) continue;
      if (ContainsCI(r, "ACModule") || ContainsCI(r, "AC Module")) {
        const size_t ac = r.find("AC");
        // Drops a label put in front just above, so "Technology: AC Module with M1" is kept as "AC
        // Module with M1", at most 100 characters.
        if (ac != std::string::npos) r = r.substr(ac, 100);
        SetBit(kInvBitACModule, true);
      }
    }
  }
  // Both calls depend on the remarks, so they come after them. IsSolarEdge also overrides the MPPT
  // count and the operating mode read from earlier columns.
  SetBipolar();
  IsSolarEdge();

  // Three-voltage blocks (98-148).
  if (UsesEffic3Voltages()) {
    for (int j = 1; j <= 3; ++j) {
      // A block has 3 values and 14 profile columns, 17 in all, so the three blocks fill the 51
      // columns from 98 to 148.
      c.VNomEff[j] = real();
      c.EfficMaxV[j] = real();
      c.EfficEuroV[j] = real();
      CheckGroup(retained, "in Effic. definition, profile #" + std::to_string(j));
      TProfile* pj = c.NewVoltageProfile(j);
      ReadPairs(line, pos, sep, *pj, c.PThresh);
      CheckGroup(retained, "in Efficiency profile #" + std::to_string(j));
      tErrorRec jr;
      if (!UsesProfilAuto()) {
        if (c.VerifEfficProfile(j).HasNoErrorOrWarning()) (void)pj->CompileE(kPNomThreshCompileOptions);
      } else {
        jr = c.SetAutoProfile(j, false);
      }
      if (jr.NotEmpty()) {
        jr.EContext = T("ConstructingProfile") + " #" + std::to_string(j);
        ErrorList.Add(jr);
      }
    }
  }
  // Selects the first voltage profile, or none when there is a single one.
  c.NoVEff = UsesEffic3Voltages() ? 1 : 0;
  fPosC = pos;

  if (!retained.empty()) ErrorList.Add(ewGEN_InvalidNumFormat, {}, retained);
  // Verifies the finished inverter and, through the two options, also returns what was collected
  // in ErrorList during the reading.
  if (result.HasNoErrorOrWarning()) result = VerifGInverter(kVerifInvTakeReadFatal | kVerifInvTakeReadWarning, 0);
  return result;
}

// Writes the columns in the order in which GetFromString reads them, so a change in one needs the
// same change in the other. Undefined values become empty fields.
std::string TGridInverter::SetToString() const {
  TGlobalVars& gv = ThreadGlobalVars();
  // A thread-wide setting, changed for the time of writing and put back before the return.
  const uint8_t savedNA = gv.NA_Val_Use;
  gv.NA_Val_Use = 1;
  const char sep = GetSeparCar();
  std::string out;
  auto put = [&out, sep](std::string_view s) {
    out += s;
    // Each field ends with a separator, the last one too.
    out += sep;
  };
  // Free text may contain the separator itself, which would shift all columns after it, so it is
  // replaced.
  auto text = [&put, sep](std::string_view s) { put(ReplaceSeparCar(s, sep)); };
  const TConverter* cp = Converter.get();
  TConverter fallback(nullptr);
  // Without a converter a default one supplies the values, which keeps the number of columns.
  const TConverter& c = cp != nullptr ? *cp : fallback;
  const TCommercial* com = Commercial.get();

  // The key that CheckInvertersFromClibB demands at the start of the clipboard text.
  put("INV_");
  text(com ? com->Manufacturer : "");
  text(com ? com->Model : "");
  text(NomF);
  text(com ? com->DataSource : "");
  text(com ? com->YearBeg : "");
  text(com ? com->YearEnd : "");
  put(Compact(c.PNomConv, 3));
  put(Compact(c.PMaxOUT, 3));
  put(Compact(c.INomAC, 4));
  put(Compact(c.IMaxAC, 4));
  put(FixedN(c.VOutConv, 0));
  put(c.MonoTri == coMono ? "Mono" : c.MonoTri == coTri ? "Tri" : c.MonoTri == coBi ? "Bi" : "");
  {
    std::string f;
    if (IsGridFrequency50Hz()) f = "50 Hz";
    // Replaces the text instead of adding to it, which gives "50/60 Hz" for both.
    if (IsGridFrequency60Hz()) f = IsGridFrequency50Hz() ? "50/60 Hz" : "60 Hz";
    // 16.7 Hz is written so that it reads back (any text holding "16").
    if (IsGridFrequency17Hz()) f = f.empty() ? "16.7 Hz" : f + " 16.7 Hz";
    put(f);
  }
  put(Compact(c.PNomDC, 4));
  put(Compact(c.PMaxDC, 4));
  put(GetBit(kInvBitPNomDCContract) ? "X" : "");
  put(FixedN(c.PThresh, c.GetPThreshNdec()));
  put(FixedN(c.VmppNom, 0));
  put(FixedN(c.VMppMin, 0));
  put(FixedN(c.VMPPMax, 0));
  put(FixedN(c.VAbsMax, 0));
  put(FixedN(c.Vmpp_PMax, 0));
  put(FixedN(c.INomDC, 2));
  put(FixedN(c.IMaxDC, 2));
  put(GetBit(kInvBitIMaxDCContract) ? "X" : "");
  put(c.ModeOper == cvMPPT ? "MPPT" : c.ModeOper == cvDCDC ? "Fixed voltage" : "");
  put(c.CompPMax == clLim ? "Limitation" : c.CompPMax == clCut ? "Cut" : c.CompPMax == clCutToEvening ? "Cut => evening" : "");
  put(c.CompVMax == clLim ? "Limitation" : c.CompVMax == clCut ? "Cut" : "");
  put(IntF(NbInputs));
  put(IntF(NbMPPT));
  put(IsStringInverter() ? "y" : "n");
  put(IsUnbalanced() ? "X" : "");
  put(FixedN(IscMaxMain, 1));
  put(FixedN(IscMaxSec, 1));
  put(IsUnbalanced() ? IntF(NbInputsMain) : "");
  put(IsUnbalanced() ? IntF(NbInputsSec) : "");
  put(FixedN(Aux_Loss, 0));
  put(FixedN(Aux_Thresh / 1000, 2));
  put(FixedN(Night_Loss, 1));
  put(Transfo == itNone ? std::string() : std::string(EnumTypeInfo<tInvTransfo>().Name(Transfo)).substr(2));
  // The two-letter prefix of the enumeration name is cut: msMaster gives "Master" and msInternalMS
  // gives "InternalMS", both of which the reader recognises.
  put(MasterSlave > msNo_M_S ? std::string(EnumTypeInfo<tMasterSlave>().Name(MasterSlave)).substr(2) : "");
  put(MasterSlave == msInternalMS ? IntF(NbMSInterne) : "");
  put(HasPowerFactor() ? "X" : "");
  put(HasPowerFactor() ? (IsPNomAppPower() ? "y" : "n") : "");
  put(HasPowerFactor() ? FixedZ(CosPhi(TanPhiMin), 3) : "");
  put(HasPowerFactor() ? FixedZ(CosPhi(TanPhiMax), 3) : "");
  put(HasPnomOverload() ? "X" : "");
  // Temperatures are written with their zeros, because the reader would take an empty field as
  // "keep the present value".
  put(FixedZ(c.TPMax, 1));
  put(FixedZ(c.TPNom, 1));
  put(HasTempLimitation() ? "X" : "");
  put(HasTempLimitation() ? FixedZ(c.TPLim1, 1) : "");
  put(HasTempLimitation() ? FixedZ(c.PLim1, 1) : "");
  put(HasTempLimitation() ? FixedZ(c.TPLimAbs, 1) : "");
  put(HasTempLimitation() ? FixedZ(c.PLimAbs, 1) : "");
  put(YesNoStr(IsolSurvey));
  put(YesNoStr(DC_Switch));
  put(YesNoStr(AC_Switch));
  put(YesNoStr(DiscAdjust));
  put(YesNoStr(ENS_Protec));
  put(UsesEffic3Voltages() ? "X" : "");
  put(UsesProfilAuto() ? "X" : "");
  put(FixedN(c.EfficMaxEff(0), 2));
  put(FixedN(c.EfficEuroEff(0), 2));
  put((!UsesEffic3Voltages() && UsesProfilAuto() && UsesCECEfficency()) ? FixedN(c.EfficEuro, 2) : "");
  put(FixedN(c.FResNorm, 2));
  // In automatic mode the points are left out, as the reader rebuilds them from the efficiencies;
  // the 14 columns remain as empty fields.
  WritePairs(out, sep, c.ProfilPIO, !UsesProfilAuto());
  if (com != nullptr) {
    put(FixedZ(com->Hauteur * 1000, 0));
    put(FixedZ(com->Largeur * 1000, 0));
    put(FixedZ(com->Profondeur * 1000, 0));
    put(FixedZ(com->Weight, 1));
  } else {
    for (int k = 0; k < 4; ++k) put("");
  }
  // The five reserved columns that the reader skips.
  for (int k = 0; k < 5; ++k) put("");
  auto remark = [com](size_t k) { return (com != nullptr && k < com->Remarks.size()) ? com->Remarks[k] : std::string(); };
  for (size_t k = 0; k < 3; ++k) {
    const std::string r = remark(k);
    const size_t colon = r.find(':');
    // Only the text up to the first colon goes, so "Control: a: b" is written as "a: b"; a remark
    // without a colon is written whole.
    text(TrimSpaces(colon == std::string::npos ? r : r.substr(colon + 1)));
  }
  text(com ? com->Comment : "");
  // The comment stands between the third and the fourth remark, and remarks after the seventh are
  // not written.
  for (size_t k = 3; k < 7; ++k) text(remark(k));
  if (UsesEffic3Voltages()) {
    for (int j = 1; j <= 3; ++j) {
      if (!c.ProfilPIOV[j]) continue;
      put(FixedN(c.VNomEff[j], 0));
      put(FixedN(c.EfficMaxEff(j), 2));
      put(FixedN(c.EfficEuroEff(j), 2));
      WritePairs(out, sep, c.ProfilPIOV[j].get(), true);
    }
  }
  gv.NA_Val_Use = savedNA;
  return out;
}

// Reads each clipboard line into a temporary inverter, verifies it and collects the findings. The
// report is shown as a summary, replaces the clipboard content and is returned; a refused
// clipboard is left as it was and gives an empty string.
std::string TGridInverter::CheckInvertersFromClibB() {
  const std::string clip = ReadFromClipB(0, true);
  // The start and a minimum of 100 characters are checked once for the whole text, not for each
  // line.
  if (clip.size() < 100 || clip.rfind("INV_", 0) != 0) {
    tErrorRec refused;
    refused.SetError(efGEN_InvalidClipBLine, {}, "INV_");
    MessageBoxSafe(refused.EMessage, T("Error"), kMbOK | kMbIconWarning);
    return {};
  }
  std::vector<std::string> lines;
  SplitToStringList(&lines, clip, '\n');
  WriteLogMsg("IN: InvertersList.Count = " + std::to_string(lines.size()), "TGridInverter", "CheckInverters IN",
              ltNorm);
  const std::string sep(1, fCSVCar);
  std::string report;
  int found = 0;
  for (std::string& line : lines) {
    // Lines are split at the line feed, so Windows line ends leave a carriage return to remove.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    // A new object for each line, so no flag or error passes from one inverter to the next.
    TGridInverter inv;
    (void)inv.GetFromString(line);
    // The verification is repeated here with the reading errors included, in place of the result
    // returned by GetFromString.
    const tErrorRec rec = inv.VerifGInverter(kVerifInvTakeReadFatal | kVerifInvTakeReadWarning, 0);
    // Information records are reported and counted like errors and warnings.
    if (!rec.HasErrorOrWarning() && !rec.HasInfo()) continue;
    ++found;
    // At most the first two lines of the message, kept on one report line; carriage returns removed.
    std::string message;
    for (char ch : rec.EMessage)
      if (ch != '\r') message += ch;
    std::vector<std::string> parts;
    SplitToStringList(&parts, message, '\n');
    message = parts.empty() ? std::string() : parts[0];
    // The second message line starts with two empty columns, so in a table it stands below the
    // first one, after manufacturer and model.
    if (parts.size() > 1) message += "\n" + sep + sep + parts[1];
    const std::string manuf = inv.Commercial ? inv.Commercial->Manufacturer : std::string();
    const std::string model = inv.Commercial ? inv.Commercial->Model : std::string();
    WriteLogMsg(manuf + sep + " " + model + "\n  " + message, "TGridInverter", "CheckInverters E", ltNorm);
    report += manuf + sep + " " + model + sep + message + "\r\n";
  }
  std::string summary = std::to_string(lines.size()) + " inverters analyzed, " + std::to_string(found) +
                        " errors or infos found.";
  if (found > 0) summary += "\n\nYou can get the results in the clipboard or the Logs";
  MessageBoxSafe(summary, "Inverters check", kMbOK | kMbIconInformation);
  std::string text = summary + "\r\n\r\n" + report;
  // The list that was checked is overwritten in the clipboard, also when nothing was found.
  WriteToClipB(text, 8196);
  return text;
}

}  // namespace tarvik
