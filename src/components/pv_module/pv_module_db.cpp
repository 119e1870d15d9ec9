// The module's line of the component database ("PVModuleDB.csv") and of module lines on the clipboard: one line
// holds the commercial header, the datasheet values, the model parameters, the low-light efficiencies, limits,
// sizes, layout, remarks and an optional incidence-angle profile.
#include <cctype>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "base/objects/commercial.h"
#include "base/objects/sort_object.h"
#include "components/pv_module/iam.h"
#include "components/pv_module/pv_module.h"
#include "components/pv_module/sandia_module.h"
#include "util/core/error_list.h"
#include "util/core/error_messages.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/clipboard_str.h"
#include "util/tags/enum_codes.h"
#include "util/tags/enum_labels.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

constexpr uint8_t kNAReadEmptyReal = 1 << 4;  // NA_Val_Use: an empty text reads as -9999
constexpr uint8_t kNAWriteBlanks = 13;         // NA_Val_Use: undefined and zero values written as blanks
constexpr uint16_t kIAMProfileCompileOpt = 45453;


std::string NoSpaces(std::string_view s) { return DelChar(s, ' '); }

// Accepts the mark in either case and with blanks around it.
bool IsX(std::string_view s) { return UpperCaseStr(NoSpaces(s)) == "X"; }

// Remark lines 1 to 3 are stored with the label of what they describe ("Frame: ..."); the line keeps them without.
constexpr const char* kRemarkLabelKeys[3] = {"Frame", "Structure", "Connections"};

std::string UpperFirst(std::string s) {
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

// Saves the thread's number-reading settings and restores them on every way out.
class TThreadNumberSettings {
 public:
  // fGv refers to the thread's shared settings, so what is changed through Gv() acts on number
  // reading and writing throughout the thread until this object is destroyed.
  TThreadNumberSettings()
      : fGv(ThreadGlobalVars()), fNAValUse(fGv.NA_Val_Use), fValErrMessage(fGv.ValErrMessage) {}
  ~TThreadNumberSettings() {
    fGv.NA_Val_Use = fNAValUse;
    fGv.ValErrMessage = fValErrMessage;
  }
  // A copy would write the saved settings back a second time, at a moment of its own.
  TThreadNumberSettings(const TThreadNumberSettings&) = delete;
  TThreadNumberSettings& operator=(const TThreadNumberSettings&) = delete;
  TGlobalVars& Gv() { return fGv; }
  uint8_t SavedNAValUse() const { return fNAValUse; }

 private:
  TGlobalVars& fGv;
  uint8_t fNAValUse;
  int32_t fValErrMessage;
};

}  // namespace

// Reads the columns strictly in order, then fills in missing model parameters, computes the model
// and checks the outcome. Number errors and unknown names do not stop the reading; they are
// collected and put into ErrorList. SetToString writes the same columns, so a change of order here
// has to be made there as well.
tErrorRec TPVModule::GetFromString(std::string_view StrSource) {
  tErrorRec result;
  TThreadNumberSettings settings;
  TGlobalVars& gv = settings.Gv();
  gv.ValErrMessage = 0;
  std::string fatalContext;
  std::string warningContext;
  std::vector<std::string> unrecognized;
  SetObjectLoaded();

  if (!Commercial) Commercial = std::make_unique<TCommercial>(this);
  result = Commercial->GetHeaderFromString(StrSource);
  // An invalid line leaves before any datasheet value has been taken over.
  if (result.ErrCode == efGEN_InvalidClipBLine) return result;
  const char sep = fCSVCar;
  // Decimal commas become points ("12,5" reads as 12.5) unless the comma separates the columns,
  // where the conversion would destroy them. fPosC is not set in this method: it has to stand
  // behind the header already, and to be valid for the converted text too.
  const std::string line = sep != ',' ? DecimalCommaToPoint(StrSource, false) : std::string(StrSource);

  // Each call consumes one column and moves fPosC on. An unused column still has to be taken, or
  // everything behind it shifts.
  auto field = [&]() { return ExtractField(line, fPosC, sep); };
  auto real = [&]() { return ValR(field()); };
  auto realNoSpaces = [&](std::string& text) {
    text = NoSpaces(field());
    return ValR(text);
  };
  auto beginGroup = [&]() { gv.ErrStr = 0; };
  // Tells whether a number failed since beginGroup. For each severity the first failing group
  // alone is remembered, so one bad line gives one message.
  auto endGroup = [&](bool fatal, const char* context) {
    if (gv.ErrStr == 0) return false;
    std::string& c = fatal ? fatalContext : warningContext;
    if (c.empty()) c = context;
    return true;
  };
  // Between undefOn and undefOff an empty column reads as undefined, which keeps "not given" apart
  // from a value of zero.
  auto undefOn = [&]() { gv.NA_Val_Use = static_cast<uint8_t>(gv.NA_Val_Use | kNAReadEmptyReal); };
  auto undefOff = [&]() { gv.NA_Val_Use = static_cast<uint8_t>(gv.NA_Val_Use & ~kNAReadEmptyReal); };

  // Nameplate power, tolerances, light-induced degradation.
  beginGroup();
  PNom = real();
  endGroup(true, "when reading PNom");
  beginGroup();
  undefOn();
  PNomTolLow = real();
  PNomTolUp = real();
  double lid = real();
  undefOff();
  endGroup(false, "in PNom tolerance or LID");
  // The lower tolerance is stored as a negative number whichever sign the line uses: 3 and -3 both
  // become -3. The degradation below is made positive in the same way.
  if (!IsPVUndef(PNomTolLow) && PNomTolLow > 0) PNomTolLow = -PNomTolLow;
  if (!IsPVUndef(lid) && lid < 0) lid = -lid;
  LidLossF = lid;

  Technol = TechnolByName(TrimSpaces(field()), false);
  // For this technology the same column holds the light soaking value, and SetToString writes it
  // back from there.
  if (Technol == mtCIS) {
    LightSoak = lid;
    LidLossF = kPVUndef;
  }

  beginGroup();
  NCelS = ValLongInt(field());
  NCelP = ValLongInt(field());
  GRef = real();
  TRef = real();
  endGroup(true, "when reading NCelS, NCelP, GRef, TRef");

  beginGroup();
  Vmp = real();
  Imp = real();
  Voc = real();
  ISC = real();
  endGroup(true, "when reading Vmp, Imp, Vco, Vmp");

  beginGroup();
  // The line gives percent per degree, the module keeps mA and mV per degree: 0.05 %/°C at 10 A
  // becomes 0.05 * 10 * 10 = 5 mA/°C. Voc and ISC must therefore be read before.
  MuISC = real() * ISC * 10.0;
  muVocSpec = real() * Voc * 10.0;
  muPMaxReq = real();
  muPMaxReqIN = muPMaxReq;
  endGroup(true, "when reading model parameters");

  beginGroup();
  RShunt_0 = 0.0;
  {
    const std::string t = NoSpaces(field());
    // An empty column sets bit 10, which has RShunt_0 computed once Rshunt is settled; a written 0
    // is kept as a value.
    if (t.empty()) {
      RShunt_0 = 0.0;
      SetCalculBit(10, true);
    } else {
      RShunt_0 = ValR(t);
    }
  }
  RShuntExp = real();
  std::string tRsh;
  std::string tRs;
  std::string tD2;
  Rshunt = realNoSpaces(tRsh);
  // Bits 8 and 9 mark a shunt resistance below 10 and a series resistance below 0.05 as not really
  // given. The completion of the model relies on these marks, so they are set before anything is
  // filled in.
  SetCalculBit(8, Rshunt < 10.0);
  Rserie = realNoSpaces(tRs);
  SetCalculBit(9, Rserie < 0.05);
  D2MuTau = realNoSpaces(tD2);
  // With recombination an empty column is flagged in the result's state, because the values are
  // filled in further down and the gap could no longer be seen afterwards.
  if (UsesRecombD2MuTau()) {
    if (tRsh.empty()) result.EState |= uint32_t{1} << 18;
    if (tRs.empty()) result.EState |= uint32_t{1} << 17;
    if (tD2.empty()) result.EState |= uint32_t{1} << 16;
  }
  field();  // the diode quality factor is an output of the model
  endGroup(true, "when reading model parameters");

  // The low-light efficiencies may determine the series resistance when the line gives none; a
  // given Rserie takes precedence over the mark.
  SetCalculBit(22, IsX(field()) && Rserie < 1e-9);

  beginGroup();
  undefOn();
  double* const relEffic[5] = {&RelEffic800, &RelEffic700, &RelEffic600, &RelEffic400, &RelEffic200};
  bool anyRelEffic = false;
  for (double* r : relEffic) {
    *r = ValR(DelChar(field(), '%'));
    if (!IsPVUndef(*r) && std::fabs(*r) >= 1e-9) anyRelEffic = true;
  }
  endGroup(false, "when reading low-light efficiency parameters");
  // The mark without at least one usable efficiency is withdrawn, since there would be nothing to
  // fit. The five values are then set to undefined so that no stray number remains.
  if (!(CalculBit(22) && anyRelEffic)) {
    SetCalculBit(22, false);
    for (double* r : relEffic) *r = kPVUndef;
  }

  beginGroup();
  VMaxIEC = real();
  VMaxUL = real();
  undefOff();
  NDiode = ValLongInt(field());
  VRevDiode = real();
  BRev = real();
  endGroup(false, "in the secondary parameters");

  TCommercial& com = *Commercial;
  // Sizes are in millimetres in the line and in metres in the module.
  com.Hauteur = real() / 1000.0;
  com.Largeur = real() / 1000.0;
  com.Profondeur = real() / 1000.0;
  com.Weight = real();
  field();
  LongApp = real() / 1000.0;
  LargApp = real() / 1000.0;
  // The apparent size is kept if both its sides lie between half and the whole of the real side,
  // with 1 mm of tolerance. For a width of 1 m, an apparent width of 0.45 m clears both values.
  if (LargApp > com.Largeur + 0.001 || LargApp < 0.5 * com.Largeur || LongApp > com.Hauteur + 0.001 ||
      LongApp < 0.5 * com.Hauteur) {
    LargApp = 0.0;
    LongApp = 0.0;
  }

  undefOn();
  CellWidthSpec = real();
  CellHeightSpec = real();
  undefOff();
  if (!IsPVUndef(CellWidthSpec)) CellWidthSpec /= 1000.0;
  if (!IsPVUndef(CellHeightSpec)) CellHeightSpec /= 1000.0;
  // With both sides valid the area follows in cm²: 0.156 m by 0.156 m gives 0.02434 * 10000 =
  // 243.4 cm².
  if (CheckCellSizesSpec()) {
    SetCalculBit(15, true);
    CellAreaSpec = CellWidthSpec * CellHeightSpec * 10000.0;
  } else {
    // A lone number of 243 was divided to 0.243 by the conversion above; the factor 1000 below
    // restores 243 cm². The width is set to undefined after that, because it never was a length.
    SetCalculBit(15, false);
    // A single number in the width column is a cell area in cm².
    if (CellWidthSpec > 1e-9) CellAreaSpec = CellWidthSpec * 1000.0;
    CellWidthSpec = kPVUndef;
    CellHeightSpec = kPVUndef;
  }

  {
    const std::string t = TrimSpaces(field());
    if (!t.empty()) {
      BiFacialityFactor = ValR(t);
      // Only a factor strictly between 0.01 and 1 marks the module as bifacial; another number is
      // stored as 0. An empty column changes neither the factor nor the mark.
      if (BiFacialityFactor > 0.01 && BiFacialityFactor < 1.0)
        SetCalculBit(23, true);
      else
        BiFacialityFactor = 0.0;
    }
  }

  {
    const std::string t = TrimSpaces(field());
    FrontSurface = t.empty() ? fsNotDef : StrToFrontSurface(t);
    if (!t.empty() && FrontSurface == fsNotDef) unrecognized.push_back("Front Surface; " + t);
    // The default modifier follows from the front surface, so it is set up once that is known. The
    // columns at the end of the line may replace it, and they rely on IAM existing.
    if (!IAM) IAM.reset(new TIAM(this));
    IAM->IAMMode = TIAM::IAMModeDefault(FrontSurface);
    IAM->InitProfil();
  }
  field();
  field();

  {
    const std::string t = TrimSpaces(field());
    SubModLayout = slNotDef;
    // The layout may be written as its number or its name. A number out of range leaves it
    // undefined and is reported like an unknown name, whereas an empty column gives crystalline
    // modules a default.
    if (!t.empty() && std::isdigit(static_cast<unsigned char>(t[0]))) {
      const int n = ValLongInt(t);
      if (n >= 0 && n < static_cast<int>(slLast)) SubModLayout = static_cast<tSubModLayout>(n);
    } else if (!t.empty()) {
      SubModLayout = StrToSubModLayout(t);
    }
    if (!t.empty() && SubModLayout == slNotDef) unrecognized.push_back("SubMod Layout; " + t);
    if (t.empty() && IsCrystalline()) SubModLayout = slInLength;
  }

  {
    // The remarks are taken from the converted line and come before the modifier columns. Their
    // findings go to ErrorList and do not stop the reading.
    tErrorRec remarks = com.GetRemarksFromString(line);
    ErrorList.AddAndClear(remarks);
    for (size_t i = 0; i < 3 && i < com.Remarks.size(); ++i) {
      std::string& r = com.Remarks[i];
      if (r.empty()) continue;
      // A leading underscore marks a free text: it is removed and bit 8 + i set, from which
      // SetToString restores it. Other texts get their label, so that "Aluminium" becomes "Frame:
      // Aluminium" in English.
      if (r[0] == '_') {
        r.erase(0, 1);
        com.Calcul |= uint32_t{1} << (8 + i);
      } else if (!SameStrOpt("Maxim optimizer", r, 15)) {
        r = UpperFirst(T(kRemarkLabelKeys[i])) + ": " + r;
      }
    }
  }

  // The reference is looked up in remarks 4 and 5, so the remarks must have been read before.
  if (SandiaModelDefined(false)) com.DataSource += " + Sandia DB";
  SetSpecificitiesFromRemarks();

  // Module-specific incidence-angle modifier.
  SetCalculBit(20, false);
  // Without this mark the default modifier of the front surface stays, and the columns behind are
  // not read.
  if (IsX(field())) {
    IAM->InitInst();
    SetCalculBit(20, true);
    beginGroup();
    if (IsX(field())) IAM->IAMMode = imUserProfile;
    IAM->B0_IAM = real();
    if (IAM->B0_IAM < 1e-9) IAM->B0_IAM = 0.05;
    if (IAM->UsesProfile()) {
      if (!IAM->IAMProfile) IAM->IAMProfile = std::make_unique<TProfile>(1, 9);
      TProfile& p = *IAM->IAMProfile;
      // The profile may come from elsewhere with fewer points, and nine pairs must fit.
      if (p.NPtsMax < 9) p.RAZTableC(9);
      int n = 0;
      for (int k = 1; k <= 9; ++k) {
        const std::string ta = TrimSpaces(field());
        const std::string tv = TrimSpaces(field());
        // Empty pairs are skipped and the others packed together: if pairs 1, 2 and 5 are filled
        // they become points 1 to 3, and NPtsEff is 3. The unused points are cleared below.
        if (ta.empty() && tv.empty()) continue;
        ++n;
        p.P(n).X = ValR(ta);
        p.P(n).Y = ValR(tv);
      }
      for (int k = n + 1; k <= p.NPtsMax; ++k) TProfile::RAZPoint(p.P(k));
      p.NPtsEff = n;
      // A profile that does not compile, or a number that failed in this group, takes back bit 20,
      // so the module no longer claims a modifier of its own.
      if (!p.Compile(kIAMProfileCompileOpt)) SetCalculBit(20, false);
    }
    if (endGroup(false, "when reading IAM parameters")) SetCalculBit(20, false);
  }

  // A fatal context hides the warning context. The finding goes to ErrorList and reaches the
  // result at the end, if nothing fatal came before it.
  if (!fatalContext.empty())
    ErrorList.Add(efGEN_InvalidNumFormat, {}, fatalContext);
  else if (!warningContext.empty())
    ErrorList.Add(ewGEN_InvalidNumFormat, {}, warningContext);
  if (!unrecognized.empty()) {
    const std::string& u = unrecognized.front();
    ErrorList.Add(ewGEN_UnrecognizedVal, {}, TrimSpaces(NthField(u, 1, ';')), TrimSpaces(NthField(u, 2, ';')));
  }

  // Completing the model.
  tErrorRec scratch = VerifPVModule({}, ecNone);
  // The model has not been computed yet, so the two model errors are expected here and do not
  // prevent the completion. Other fatal errors, such as a missing cell count or a Vmp of zero, do,
  // because the calculation has no usable input then.
  if (scratch.HasNoFatalError() || scratch.ErrCode == efPAN_Invalid_Rsh_Rs || scratch.ErrCode == efPAN_InvalidModel) {
    scratch = tErrorRec();
    SetParamsDefault(false);
    // VocIN keeps the value as read, while Voc itself may be replaced further down.
    VocIN = Voc;
    VocCorr = Voc;
    int opts = (1 << 1) | (1 << 2);
    // Bit 4 of the options is set when the line gives a usable shunt resistance.
    if (!CalculBit(8)) opts |= 1 << 4;
    scratch = SetRSerieRShunt_Default(opts, 0.0);
    if (CalculBit(22)) scratch = SetRSerieRShunt_LowLight(opts);
    // A raised Voc is worth reporting when both resistances were left to the program; with either
    // of them given the information is dropped.
    if (scratch.ErrCode == eiPAN_VocIncreased && (!CalculBit(8) || !CalculBit(9))) scratch = tErrorRec();
    if (scratch.HasErrorOrWarning() || scratch.ErrCode == eiPAN_VocIncreased) ErrorList.Add(scratch);

    if (Rshunt < 1e-9) {
      Rshunt = RshuntDef;
      SetCalculBit(8, true);
    }
    if (CalculBit(10)) RShunt_0 = RShunt_0Default();
    if (Rserie < 1e-9) {
      Rserie = RserieDef;
      SetCalculBit(9, true);
    }
    // The corrected Voc is adopted together with a defaulted series resistance, and before RSMax
    // is computed.
    if (CalculBit(9) && !IsPVUndef(VocCorr)) Voc = VocCorr;
    RSMax = CalculRSMax_Vco();

    if (UsesRecombD2MuTau()) {
      const bool muReq = !IsPVUndef(muPMaxReq) && muPMaxReq < -0.05;
      // A coefficient and no D2MuTau: the recombination term is derived from the coefficient. Both
      // given: both are kept and bit 6 set. Neither given: bit 7 and the default term. D2MuTau
      // alone stays as read. A coefficient counts as required below -0.05.
      if (muReq && D2MuTau < 0.1) {
        SetCalculBit(6, true);
        muPMaxD2mt = muPMaxReq;
        D2MuTau = D2muTauDefault(false);
      } else if (muReq) {
        SetCalculBit(6, true);
      } else if (D2MuTau < 0.1) {
        SetCalculBit(7, true);
        D2MuTau = D2muTauDefault(false);
      }
      // The limit is computed again because the recombination term may have changed, and the
      // default series resistance is renewed after it.
      RSMax = CalculRSMax_Vco();
      RserieDef = RSerieDefault();
      if (CalculBit(9)) Rserie = RserieDef;
      if (Technol != mtCdTe) SetCalculBit(5, true);
    } else {
      D2MuTau = 0.0;
      if ((!IsPVUndef(muPMaxReq) && muPMaxReq < -0.05) || Technol == mtOrganic) SetCalculBit(6, true);
    }
    // Comes last, when the resistances, Voc and the recombination term are settled. Bit 6 tells
    // whether the required power coefficient is to be met.
    scratch = CalculModele(false, true, CalculBit(6));
    result.KeepFirstError(scratch);
  }

  // The model errors excused before the completion now count, since the model should exist by this
  // point.
  if (result.HasNoFatalError()) {
    const tErrorRec check = VerifPVModule({}, ecNone);
    if (check.HasFatalError()) result = check;
  }
  // The findings collected while reading replace a result without fatal error, but do not cover a
  // fatal one.
  if (result.HasNoFatalError()) {
    const tErrorRec worst = ErrorList.GetHigherError(esFatal);
    if (worst.HasErrorOrWarning()) result = worst;
  }
  return result;
}

// Writes the columns in the order GetFromString reads them. Each text is followed by a separator,
// even an empty one, because a column is known by its position alone.
std::string TPVModule::SetToString() const {
  const char sep = GetSeparCar();
  TThreadNumberSettings settings;
  TGlobalVars& gv = settings.Gv();
  // Formatted before the blank-writing setting takes effect, which would turn a lower tolerance of
  // zero into an empty column.
  const std::string tolLow = ReStrCompact(PNomTolLow, 1);
  gv.NA_Val_Use = kNAWriteBlanks;

  std::string col11;
  std::string col30;
  double muPmppCol = muPMaxReq;
  std::string relEffic[5];
  if (IsValidModel()) {
    // Without the recombination term the line holds the coefficient the model gives. The evaluation writes
    // only scratch fields of the module; the module itself keeps its required coefficient.
    if (!UsesRecombD2MuTau()) muPmppCol = CalculmuPMax(GRef, TRef, 0.0);
    col11 = ReStr(Technol == mtCIS ? LightSoak : LidLossF, 0, 1);
    if (CalculBit(22)) {
      col30 = "X";
      const double values[5] = {RelEffic800, RelEffic700, RelEffic600, RelEffic400, RelEffic200};
      for (int k = 0; k < 5; ++k)
        if (!IsPVUndef(values[k])) relEffic[k] = ReStr(values[k], 0, 2) + "%";
    }
  } else {
    // Without a valid model the user is warned, but the line is still written, with the
    // degradation, the low-light mark and the efficiencies left empty.
    const std::string manuf = Commercial ? Commercial->Manufacturer : std::string();
    const std::string model = Commercial ? Commercial->Model : std::string();
    MessageBoxSafe(UpperFirst(T("Module")) + " " + model + " " + T("OfXX", {manuf}) + ":\r\n\r\n" +
                       T("ModuleModelNotComputed"),
                   T("Warning"), kMbIconWarning);
  }

  // Without commercial data seven columns stand in for the header. They begin with the "PV_" that
  // CheckModulesFromClibB looks for.
  std::string s = Commercial ? Commercial->SetHeaderToString(sep) : std::string("PV_") + std::string(7, sep);
  auto add = [&](const std::string& text) {
    s += text;
    s += sep;
  };
  auto addR = [&](double v, int decimals) { add(ReStr(v, 0, static_cast<uint8_t>(decimals))); };
  // Lengths go back to millimetres, and an undefined one gives an empty column.
  auto addMm = [&](double v, int decimals) { add(IsPVUndef(v) ? std::string() : ReStr(v * 1000.0, 0, static_cast<uint8_t>(decimals))); };
  // A separator inside a free text would shift the columns behind it, so it is replaced.
  auto addText = [&](std::string_view text) { add(ReplaceSeparCar(text, sep)); };

  addR(PNom, 1);
  add(tolLow);
  addR(PNomTolUp, 1);
  add(col11);
  addText(ModTechnolLabel(Technol));
  add(IntStr(NCelS));
  add(IntStr(NCelP));
  addR(GRef, 0);
  addR(TRef, 0);
  addR(Vmp, 2);
  addR(Imp, 3);
  addR(Voc, 2);
  addR(ISC, 3);
  // Inverse of the reading: 5 mA/°C at 10 A gives 5 * 0.1 / 10 = 0.05 %/°C. The lower bounds on
  // ISC and Voc prevent a division by zero in an unfinished module.
  addR(MuISC * 0.1 / std::max(ISC, 0.01), 3);
  addR(muVocSpec * 0.1 / std::max(Voc, 0.1), 3);
  addR(muPmppCol, 3);
  addR(RShunt_0, 0);
  addR(RShuntExp, 1);
  addR(Rshunt, 1);
  addR(Rserie, 3);
  addR(D2MuTau, 2);
  addR(Gamma, 3);
  add(col30);
  for (const std::string& r : relEffic) add(r);
  addR(VMaxIEC, 0);
  addR(VMaxUL, 0);
  add(IntStr(NDiode));
  addR(VRevDiode, 2);
  addR(BRev, 2);
  const TCommercial* com = Commercial.get();
  addMm(com ? com->Hauteur : 0.0, 0);
  addMm(com ? com->Largeur : 0.0, 0);
  addMm(com ? com->Profondeur : 0.0, 0);
  addR(com ? com->Weight : 0.0, 2);
  // Holds the place of a column that the reading skips; the two empty ones after the front surface
  // do the same.
  add({});
  addMm(LongApp, 3);
  addMm(LargApp, 3);
  addMm(CellWidthSpec, 1);
  addMm(CellHeightSpec, 1);
  addR(BiFacialityFactor, 3);
  add(FrontSurfaceStr(FrontSurface));
  add({});
  add({});
  add(SubModLayoutStr(SubModLayout));

  // Remarks 1 to 3, the comment, remarks 4 and 5: always these six columns, so that the modifier stays in place.
  for (size_t i = 0; i < 5; ++i) {
    std::string r = com && i < com->Remarks.size() ? com->Remarks[i] : std::string();
    if (i < 3 && !r.empty()) {
      // The mark set at reading is turned back into the underscore, so the text does not receive a
      // label the next time.
      if (com && ((com->Calcul >> (i + 8)) & 1u) != 0) {
        r = "_" + r;
      } else {
        // Removes the label with its colon and blank: "Frame: Aluminium" is written as
        // "Aluminium". A text not beginning with one of the three heads keeps its colon.
        const size_t colon = r.find(':');
        const std::string head = UpperCaseStr(r.substr(0, 3));
        if ((head == "FRA" || head == "STR" || head == "CON") && colon != std::string::npos)
          r.erase(0, std::min(r.size(), colon + 2));
      }
    }
    addText(r);
    if (i == 2) addText(com ? com->Comment : std::string());
  }

  // Without a modifier of its own the line ends with the remarks.
  if (CalculBit(20) && IAM) {
    add("X");
    add(IAM->UsesProfile() ? "X" : "");
    addR(IAM->B0_IAM, 3);
    if (IAM->UsesProfile()) {
      const TProfile* p = IAM->IAMProfile.get();
      // Nine pairs are written whatever the number of points, the missing ones empty, because the
      // reading takes nine.
      for (int k = 1; k <= 9; ++k) {
        if (p && k <= p->NPtsEff) {
          addR(p->P(k).X, 1);
          addR(p->P(k).Y, 3);
        } else {
          add({});
          add({});
        }
      }
    }
  }
  return s;
}

// Not a mere query: it clears bit 16, tries to load the data named in remark 4 or else remark 5,
// and sets the bit again on success.
bool TPVModule::SandiaModelDefined(bool aCreate) {
  SetCalculBit(16, false);
  const std::vector<std::string> none;
  const std::vector<std::string>& remarks = Commercial ? Commercial->Remarks : none;
  const std::string* ref = nullptr;
  if (remarks.size() >= 4 && SameStrOpt("Sandia", remarks[3], 15))
    ref = &remarks[3];
  else if (remarks.size() >= 5 && SameStrOpt("Sandia", remarks[4], 15))
    ref = &remarks[4];
  if (ref != nullptr) {
    const size_t colon = ref->find(':');
    const size_t space = ref->find(' ');
    // The name follows the colon or, without one, the first blank. "Sandia: ABC" yields " ABC",
    // which GetSandiaFromCSV trims.
    const size_t at = colon != std::string::npos ? colon : space;
    if (at != std::string::npos) {
      const tErrorRec rec = GetSandiaFromCSV(ref->substr(at + 1), aCreate);
      if (rec.HasNoErrorOrWarning()) SetCalculBit(16, true);
    }
  }
  // Bit 17 cannot stay set without bit 16; when the data is found it keeps its former state.
  if (!CalculBit(16)) SetCalculBit(17, false);
  return CalculBit(16);
}

namespace {
// Counted from zero: the fifth remark, the last of the two that SandiaModelDefined looks at.
constexpr size_t kSandiaRemarkLine = 4;
}

tErrorRec TPVModule::AssociateSandia(const std::string& aSandiaName) {
  // The present data is set aside and put back if the new one cannot be loaded, so a failed choice
  // changes neither the data, the bits nor the remarks.
  TSandiaPanneauPVPtr former = std::move(SandiaModule);
  const tErrorRec rec = GetSandiaFromCSV(aSandiaName, true);
  if (!rec.HasNoErrorOrWarning() || !SandiaModule) {
    SandiaModule = std::move(former);
    return rec;
  }
  SetCalculBit(kPVMHasSandia, true);
  SetCalculBit(kPVMUsesSandia, true);
  // Without a fifth comment line the choice would be lost at saving: the lines are completed up to it.
  if (!Commercial) Commercial = std::make_unique<TCommercial>(this);
  std::vector<std::string>& remarks = Commercial->Remarks;
  if (remarks.size() <= kSandiaRemarkLine) remarks.resize(kSandiaRemarkLine + 1);
  remarks[kSandiaRemarkLine] = "Sandia: " + aSandiaName;
  SetModified(true);
  return rec;
}

void TPVModule::DissociateSandia() {
  // The line is emptied, not removed, so the remarks keep their positions. If the text stayed, the
  // next reading of the module would associate the data again.
  if (Commercial && Commercial->Remarks.size() > kSandiaRemarkLine) Commercial->Remarks[kSandiaRemarkLine].clear();
  SandiaModule.reset();
  SetCalculBit(kPVMHasSandia, false);
  SetCalculBit(kPVMUsesSandia, false);
  SetModified(true);
}

// Searches the data file line by line and loads the first match. SandiaModule is replaced as soon
// as a line matches, before its content is read, so a caller who needs the former data has to save
// it, as AssociateSandia does.
tErrorRec TPVModule::GetSandiaFromCSV(const std::string& aSandiaName, bool /*aCreate*/) {
  tErrorRec result;
  std::string name = aSandiaName;
  // Non-breaking spaces (UTF-8 C2 A0) around the name count as blanks.
  auto trimNbsp = [](std::string s) {
    // Blanks and non-breaking spaces can alternate, and removing one kind may expose the other, so
    // the loop runs until a pass removes no more of the latter.
    for (bool changed = true; changed;) {
      changed = false;
      s = TrimSpaces(s);
      if (s.rfind("\xC2\xA0", 0) == 0) { s.erase(0, 2); changed = true; }
      if (s.size() >= 2 && s.compare(s.size() - 2, 2, "\xC2\xA0") == 0) { s.erase(s.size() - 2); changed = true; }
    }
    return s;
  };
  name = trimNbsp(name);
  const std::string key = UpperCaseStr(name);
  const std::string path = RuntimeEnv().DataROPath + "SandiaModuleDB_300712.csv";
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ReportError("Def. Sandia module: " + name + "\r\nfile not found: " + path, std::string(ClassName()),
                "GetSandiaFromCSV");
    result.SetError(ebIOF_FileNotFound, {}, path);
    return result;
  }
  std::string line;
  while (std::getline(in, line)) {
    // The file is opened in binary mode, so a Windows line end leaves its carriage return here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string head = UpperCaseStr(line.substr(0, 60));
    // The name may stand anywhere in the first 60 characters, in either case, and a partial name
    // takes the first line containing it. An empty key is excluded because it would match every
    // line.
    if (!key.empty() && head.find(key) != std::string::npos) {
      SandiaModule.reset(new TSandiaPanneauPV(this));
      return SandiaModule->GetFromString(line);
    }
  }
  result.SetError(ebIOF_FileNotFound, {}, name);
  return result;
}

// Checks the module lines pasted on the clipboard: each line is read and checked as a database line would be,
// and the findings go to the log and, with a summary, back to the clipboard.
void TPVModule::CheckModulesFromClibB() {
  const std::string text = ReadFromClipB(0, true);
  // A text that is too short or does not start with a module line is refused as a whole.
  if (text.size() < 100 || text.rfind("PV_", 0) != 0) {
    (void)MessageBoxSafe(GetErrorMessage(efGEN_InvalidClipBLine, {}, "PV_"), T("Error"), kMbIconWarning);
    return;
  }
  std::vector<std::string> lines;
  SplitToStringList(&lines, DelChar(text, '\r'), '\n');
  WriteLogMsg("IN: ModulesList.Count = " + std::to_string(lines.size()), "TPVModule", "CheckModules IN", ltNorm);
  const std::string sep(1, fCSVCar);
  std::string report;
  size_t found = 0;
  size_t analyzed = 0;  // the empty lines (a final line end) are no modules
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    ++analyzed;
    // A new module for each line, so that no value or finding passes from one line to the next.
    TPVModule module;
    (void)module.GetFromString(line);
    // The two options bring in the findings that the reading left in ErrorList, which is why its
    // own return value can be dropped.
    const tErrorRec rec = module.VerifPVModule({eoAddErr1, eoAddErr2}, ecNone);
    if (!rec.HasErrorOrWarning() && !rec.HasInfo()) continue;
    ++found;
    const std::string manuf = module.Commercial ? module.Commercial->Manufacturer : std::string();
    const std::string model = module.Commercial ? module.Commercial->Model : std::string();
    WriteLogMsg(manuf + sep + " " + model + "\r\n  " + rec.EMessage, "TPVModule", "CheckModules E", ltNorm);
    std::string msg = rec.EMessage;
    const size_t lf = msg.find('\n');
    // The report keeps the first two lines of the message. The second goes into a row of its own
    // behind two empty columns, under the column of the message: "A", "B", "C" becomes "A", then
    // "B" below it.
    if (lf != std::string::npos) {
      const size_t lf2 = msg.find('\n', lf + 1);
      msg = msg.substr(0, lf) + "\r\n" + sep + sep + msg.substr(lf + 1, lf2 == std::string::npos ? std::string::npos : lf2 - lf - 1);
    }
    msg = DelChar(msg, '\r');
    report += manuf + sep + " " + model + sep + msg + "\r\n";
  }
  const std::string summary = std::to_string(analyzed) + " modules analyzed, " + std::to_string(found) +
                              " errors or infos found.";
  std::string boxText = summary;
  if (found > 0) boxText += "\r\n\r\nYou can get the results in the clipboard or the Logs";
  (void)MessageBoxSafe(boxText, "PV modules check", kMbIconInformation);
  (void)WriteToClipB(summary + "\r\n\r\n" + report, 0);
}

}  // namespace tarvik
