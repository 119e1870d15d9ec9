/*
 * Reads, writes, checks and models a DC optimizer, whose electrical data live in the TConverter
 * and whose model and maker live in the TCommercial it owns. GetFromString turns a database line
 * into these objects and derives the kind of optimizer, which then steers the other calculations;
 * SetToString writes the same fields in the same order, so the two must change together. For a
 * Maxim optimizer the powers, output voltages and slopes are held per sub-module, and the line
 * holds those of the whole module. VerifOptimizer compares the optimizer with the module and
 * sub-array around it, and also updates the module's summary values and the clipped output
 * voltage. The Ampt functions find operating points on two straight limit lines.
 */
#include "components/converters/optimizer.h"

#include <algorithm>
#include <cmath>

#include "base/environment/params.h"
#include "components/pv_module/pv_module.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/numeric.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// Magnitudes under this count as zero: an absent field, a flat slope or no power.
constexpr double kNullVal = 1e-9;

// Case and surrounding blanks ignored, found anywhere in the text.
bool ContainsText(std::string_view text, std::string_view word) {
  // The word sought comes first and the text second, the reverse of this function's own
  // parameters.
  return SameStrOpt(word, text, soIgnoreCase | soTrimLeft | soTrimRight | soContained);
}

std::string RemoveSpaces(std::string_view text) {
  std::string r;
  for (char c : text)
    if (c != ' ') r += c;
  // Removes inner blanks as well, so that "MMJ - ES50" compares equal to "MMJ-ES50"; tabs stay.
  return r;
}

tConvertLim ReadLimMode(std::string_view text) {
  // Finds the key part of the words LimText writes, "Limitation" and "Cut"; any other text, an
  // empty field included, means no limit.
  if (ContainsText(text, "Lim")) return clLim;
  if (ContainsText(text, "Cut")) return clCut;
  return clNone;
}

std::unique_ptr<TObjPV> NewOptimizerObj() { return std::make_unique<TOptimizer>(nullptr); }

}  // namespace

tOptimizerType OptimizerTypeOf(const TObjPV& parent) {
  const auto* opt = dynamic_cast<const TOptimizer*>(&parent);
  // A parent that is not an optimizer is a normal case here and gives opNone, not an error.
  return opt != nullptr ? opt->OptimizType : opNone;
}

TConverter* ConverterOfOptimizer(TObjPV& owner) {
  auto* opt = dynamic_cast<TOptimizer*>(&owner);
  // The pointer stays owned by the optimizer and must not outlive it.
  return opt != nullptr ? opt->Converter.get() : nullptr;
}

bool RegisterOptimizerClass() { return RegisterObjPVClass(pvDCConverter, &NewOptimizerObj); }

TOptimizer::TOptimizer(TObjPV* aParent) : TObjPV(pvDCConverter, nullptr) {
  SetParentObj(aParent);
  const TParams& params = GlobalParams();
  VRevDiode = params.GetVal(pi_DiodeShuntVolt, -0.7);
  // The parameter is divided by 1000 for storage: the default 10 becomes 0.01.
  RRevDiode = params.GetVal(pi_DiodeShuntRes, 10) / 1000;
  Converter = std::make_unique<TConverter>(this);
  Commercial = std::make_unique<TCommercial>(this);
}

TOptimizer::~TOptimizer() {
  // Both objects hold this optimizer as parent, so they are released while it still exists as a
  // TOptimizer.
  Commercial.reset();
  Converter.reset();
}

std::unique_ptr<TTaggedObject> TOptimizer::NewInstance() const { return std::make_unique<TOptimizer>(nullptr); }

void TOptimizer::CopyInst(const TObjPV& source) {
  const auto* src = dynamic_cast<const TOptimizer*>(&source);
  // A source of another class, or the object itself, leaves everything unchanged, the base part
  // included.
  if (src == nullptr || src == this) return;
  TObjPV::CopyInst(source);
  CnvNInputs = src->CnvNInputs;
  VRevDiode = src->VRevDiode;
  RRevDiode = src->RRevDiode;
  OptimizType = src->OptimizType;
  NModINSerie = src->NModINSerie;
  NModINSerieB = src->NModINSerieB;
  NModINParall = src->NModINParall;
  Plateau = src->Plateau;
  NSubModMaxim = src->NSubModMaxim;
  Converter->CopyInst(src->Converter.get());
  // The parents are set again after the copies, so that both parts belong to this optimizer and
  // not to the source, which may be gone later.
  Converter->Parent = this;
  Commercial->CopyInst(*src->Commercial);
  Commercial->SetParentObj(this);
}

TObjPV* TOptimizer::SubArray() const {
  TObjPV* p = GetParentObj();
  // A parent of another type gives null, just as no parent does, so callers can't tell the two
  // apart.
  return p != nullptr && p->ObjPVType == pvSubArray ? p : nullptr;
}

int32_t TOptimizer::NOptPerModule() const {
  if (OptimizType != opMaxim) return 1;
  const TPVModule* module = PVModule();
  // One optimizer per bypass diode of the module; 3 are assumed as long as no module is known.
  return module != nullptr ? module->NDiode : 3;
}

double TOptimizer::GetClippedVOutMax() const {
  if (OptimizType != opTigo && OptimizType != opMaxim) return Converter->VOutMax;
  double v = 0;
  // For these two kinds the result is 0 without voltage clipping. The Maxim value is that of the
  // whole module, three times the stored one.
  if (UsesVoltageClipping()) v = OptimizType == opTigo ? Converter->VOutMax : 3 * Converter->VOutMax;
  const TPVModule* module = PVModule();
  if (OptimizType == opTigo && module != nullptr) {
    const std::string& model = Commercial->Model;
    // These models derive their clipping from the module and replace the value above. With Vmp =
    // 30 V and Imp = 8 A, the first gives 31.8 V and the second 30 + 3.2 + 1.6 = 34.8 V.
    if (RemoveSpaces(model) == "MMJ-ES50") v = RoundToMultiple(module->Vmp * 1.06, 0.1);
    if (ContainsText(model, "TS4-L")) v = RoundToMultiple(module->Vmp + 3.2 + 0.2 * module->Imp, 0.1);
  }
  return v;
}

double TOptimizer::EfficDerate_DutyCycle(double aDutyCycle, double aPoper) const {
  if (!Converter) return 1;
  // A buck stage can't raise the voltage, so above 1 there is no conversion to derate.
  if (IsBuckOnly() && aDutyCycle > 1) return 1;
  // Also keeps 1 / aDutyCycle below from growing without bound.
  if (aDutyCycle < 0.01) return 0;
  switch (OptimizType) {
    case opSolarEdge:
    case opTigo:
    case opMaxim:
    case opSungrow: {
      // Both efficiencies are ratios to the power: no power, nothing to derate (the ratio has no value there).
      if (aPoper <= kNullVal) return 1;
      const double e0 = Converter->POutBrute(aPoper, clNone, 1, 0) / aPoper;
      const double eD = Converter->POutBrute(aPoper, clNone, 1 / aDutyCycle, 0) / aPoper;
      // The loss is the difference of the two efficiencies in absolute terms, not their quotient:
      // 0.99 at ratio 1 and 0.97 at the given duty cycle yield 0.98.
      const double factor = 1 - (e0 - eD);
      if (DebugTraceIsOn())
        WriteLogMsg("aDutycycle = " + ReStr(aDutyCycle, 0, 3) + ", lEff0 = " + ReStr(e0, 6, 3) + ", lEffDC = " +
                        ReStr(eD, 6, 3) + ", Result = " + ReStr(factor, 6, 3) + ", Loss = " +
                        ReStr((1 - factor) * 100, 0, 2) + " %",
                    "TOptimizer", "EfficDerate_DutyCycle", ltDev);
      return factor;
    }
    case opHuawei:
      // A linear loss reaching 3 % at duty cycle 0: a duty cycle of 0.8 gives 0.994.
      return 1 - 0.03 * (1 - aDutyCycle);
    default:
      return 1;
  }
}

// ---- Linear limits of the Ampt kinds ----
// For one input of a string optimizer the power and the voltage are halved and the slopes doubled. A zero
// slope has no meaning in the data: the formulas then take their limits (the current limit becomes a flat
// line, the voltage limit a vertical one at Vo).

namespace {
// The two limits as lines of current against voltage: I = Io + si * V for the current limit and I
// = sv * (V - Vo) for the voltage limit. Pn is in W, the slopes in A/V. The functions below solve
// these lines against each other or against P = V * I.
struct TAmptLines {
  double Pn, si, sv, Vo, Io;
};
}  // namespace

static TAmptLines AmptLines(const TOptimizer& o, bool Full) {
  const TConverter& c = *o.Converter;
  TAmptLines l{c.PNomConv * 1000, c.ILimSlope / 1000, c.VLimSlope / 1000, c.VOutMax, c.IMaxAC};
  // Io is not halved: with half the voltage and double slopes, both lines give the same current as
  // before at half the voltage.
  if (o.OptimizType == opAmptStr && !Full) {
    l.Pn /= 2;
    l.si *= 2;
    l.sv *= 2;
    l.Vo /= 2;
  }
  return l;
}

double TOptimizer::AmptV_PLimit(bool Full) const {
  const TAmptLines l = AmptLines(*this, Full);
  // Parallel lines don't cross; Vo stands in and the division by zero is avoided.
  if (std::fabs(l.sv - l.si) < kNullVal) return l.Vo;
  // The voltage where both lines meet. With Io = 10 A, si = 0, sv = -0.1 A/V and Vo = 900 V: (10 -
  // 90) / -0.1 = 800 V, and the power there is 8000 W.
  return (l.Io + l.sv * l.Vo) / (l.sv - l.si);
}

double TOptimizer::AmptI_PLimit(bool Full) const {
  return Converter->IMaxAC + (Converter->ILimSlope / 1000) * AmptV_PLimit(Full);
}

double TOptimizer::AmptPLimit(bool Full) const { return AmptV_PLimit(Full) * AmptI_PLimit(Full); }

static double AmptOperPower(const TOptimizer& o, double aPoper, bool Full) {
  const TAmptLines l = AmptLines(o, Full);
  // The cap at the crossing power applies only from 98 % of the nominal power on; a lower power
  // passes unchanged.
  if (aPoper > 0.98 * l.Pn) return std::min(aPoper, o.AmptPLimit(Full));
  return aPoper;
}

double TOptimizer::AmptV_CurrentLimit(double aPoper, bool Full) const {
  const TAmptLines l = AmptLines(*this, Full);
  const double P = AmptOperPower(*this, aPoper, Full);
  if (std::fabs(l.si) < kNullVal) return l.Io > kNullVal ? P / l.Io : 0;
  // The root of si * V² + Io * V = P. With a negative slope, a power too high for the line would
  // make the radicand negative; it is held at 0 to avoid NaN.
  return (std::sqrt(std::max(0.0, l.Io * l.Io + 4 * l.si * P)) - l.Io) / (2 * l.si);
}

double TOptimizer::AmptI_CurrentLimit(double aPoper, bool Full) const {
  const TAmptLines l = AmptLines(*this, Full);
  return l.Io + l.si * AmptV_CurrentLimit(aPoper, Full);
}

double TOptimizer::AmptI_VoltageLimit(double aPoper, bool Full) const {
  const TAmptLines l = AmptLines(*this, Full);
  const double P = AmptOperPower(*this, aPoper, Full);
  if (std::fabs(l.sv) < kNullVal) return l.Vo > kNullVal ? P / l.Vo : 0;
  // The root of I² / sv + Vo * I = P. With Vo = 900 V, sv = -0.1 A/V and P = 8000 W, the square
  // root is 700 and the current (700 - 900) * -0.1 / 2 = 10 A, the crossing point found by
  // AmptV_PLimit.
  return (std::sqrt(std::max(0.0, l.Vo * l.Vo + 4 * P / l.sv)) - l.Vo) * l.sv / 2;
}

double TOptimizer::AmptV_VoltageLimit(double aPoper, bool Full) const {
  const TAmptLines l = AmptLines(*this, Full);
  if (aPoper < 1) return l.Vo;
  const double i = AmptI_VoltageLimit(aPoper, Full);
  if (std::fabs(i) < kNullVal) return l.Vo;
  return AmptOperPower(*this, aPoper, Full) / i;
}

// ---- Database line ----

tErrorRec TOptimizer::GetFromString(std::string_view aLine) {
  tErrorRec res;
  TGlobalVars& gv = ThreadGlobalVars();
  // Number faults are gathered here instead of being shown one by one. The former setting is put
  // back just before the single return, so an early return added in between would leave it changed
  // for the whole thread.
  const auto savedValErr = gv.ValErrMessage;
  gv.ValErrMessage = 0;
  std::string location;
  fPosC = 0;
  fCSVCar = gv.CSVCar;
  gv.ErrStr = 0;
  SetObjectLoaded();
  // The records of a line read before into this object are not this line's: kept, they would be reported again
  // and could become the result of a line that has no fault.
  ErrorList.Clear();

  res = Commercial->GetHeaderFromString(aLine);
  std::string line(aLine);
  // Where the separator is a comma, a comma can't be a decimal sign, so the line is left alone.
  if (fCSVCar != ',') line = DecimalCommaToPoint(line, false);

  if (res.ErrCode != efGEN_InvalidClipBLine) {
    TConverter& c = *Converter;
    const std::string& manuf = Commercial->Manufacturer;
    // The flags are rebuilt from this line; those of a line read earlier into the same object
    // would otherwise persist.
    Calcul = 0;
    SetCalculBit(kOptBitSolarEdge, ContainsText(manuf, "SolarEdge"));
    SetCalculBit(kOptBitTigo, ContainsText(manuf, "Tigo"));
    SetCalculBit(kOptBitAmpt, ContainsText(manuf, "Ampt"));
    SetCalculBit(kOptBitMaxim, ContainsText(manuf, "Maxim"));
    SetCalculBit(kOptBitHuawei, ContainsText(manuf, "Huawei"));
    SetCalculBit(kOptBitSungrow, ContainsText(manuf, "Sungrow"));
    OptimizType = opNone;
    if (CalculBit(kOptBitSolarEdge))
      OptimizType = opSolarEdge;
    else if (CalculBit(kOptBitTigo))
      OptimizType = opTigo;
    else if (CalculBit(kOptBitAmpt))
      OptimizType = opAmpt;
    // Plain tests, not else branches: a later match replaces the kind found before. A manufacturer
    // that matches none leaves opNone.
    if (CalculBit(kOptBitMaxim)) OptimizType = opMaxim;
    if (CalculBit(kOptBitHuawei)) OptimizType = opHuawei;
    if (CalculBit(kOptBitSungrow)) OptimizType = opSungrow;

    const std::string& model = Commercial->Model;
    const bool buck = OptimizType == opTigo || OptimizType == opMaxim || OptimizType == opHuawei ||
                      OptimizType == opSungrow ||
                      (OptimizType == opSolarEdge && (ContainsText(model, "H1300") || ContainsText(model, "M1600")));
    SetCalculBit(kOptBitBuckOnly, buck);
    // Must be known before the figures are read, since it scales them.
    NSubModMaxim = OptimizType == opMaxim ? 3 : 1;
    gv.ErrStr = 0;

    // Reading a field advances fPosC, so the calls below must follow the order of the line, and a
    // field that isn't used still has to be read.
    const auto field = [&]() { return ExtractField(line, fPosC, fCSVCar); };
    const auto real = [&]() { return ValR(TrimSpaces(field())); };
    const auto noteError = [&](const char* where) {
      // A later block with a fault replaces the location of an earlier one; the reset keeps a
      // fault from being attributed to the next block.
      if (gv.ErrStr != 0) location = where;
      gv.ErrStr = 0;
    };
    const double n = NSubModMaxim;

    // From the line's W to kW, per sub-module: 300 W for a Maxim optimizer is stored as 0.1 kW.
    // The slopes are multiplied instead, because the same change of current happens over a third
    // of the voltage; the current itself is common to the series.
    c.PNomConv = real() / 1000 / n;
    c.VOutMin = real() / n;
    c.VOutMax = real() / n;
    c.IMaxAC = real();
    c.ILimSlope = real() * n;
    c.VLimSlope = real() * n;
    if (OptimizType == opTigo) SetCalculBit(kOptBitVoltageClipping, c.VOutMax > kNullVal);
    // VOutMax is already per sub-module here, so the limit of 19 V corresponds to less than 57 V
    // in the line.
    if (OptimizType == opMaxim) SetCalculBit(kOptBitVoltageClipping, c.VOutMax > kNullVal && c.VOutMax < 19);
    noteError("in Output DC parameters");

    c.PThresh = real();
    c.VMppMin = real();
    c.VMPPMax = real();
    c.VAbsMax = real();
    c.IMaxDC = real();
    noteError("in Input DC parameters");

    const std::string mode = field();
    c.ModeOper = ContainsText(mode, "MPP") ? cvMPPT : ContainsText(mode, "Fix") ? cvDCDC : cvNone;
    c.CompPMax = ReadLimMode(field());
    c.CompVMax = ReadLimMode(field());
    CnvNInputs = ValInt(TrimSpaces(field()));
    // An Ampt optimizer with two inputs is the string kind, which can be told only now that the
    // input count is read. Its flag replaces the plain Ampt one.
    if (OptimizType == opAmpt && CnvNInputs == 2) {
      OptimizType = opAmptStr;
      SetCalculBit(kOptBitAmpt, false);
      SetCalculBit(kOptBitAmptStr, true);
    }
    const std::string ratio = RemoveSpaces(field());
    if (ratio == "x" || ratio == "X") SetCalculBit(kOptBitEffic3BuckRatios, true);
    const std::string autoProf = RemoveSpaces(field());
    // Any text switches the automatic profile on, except a lone lower-case "n".
    SetCalculBit(kOptBitProfilAuto, !autoProf.empty() && autoProf != "n");
    c.EfficMax = real();
    c.EfficEuro = real();
    c.FResNorm = real();
    noteError("in Efficiency parameters");

    for (int k = 1; k <= 3; ++k) {
      std::string ref = TrimSpaces(field());
      // The percent sign tells the two meanings of a reference apart: "80%" is a buck ratio stored
      // as 0.8, "600" is a voltage stored as such. Either one sets the flag that makes this block
      // and the following ones use separate profiles.
      if (ref.find('%') != std::string::npos) {
        SetCalculBit(kOptBitEffic3BuckRatios, true);
        ref.erase(std::remove(ref.begin(), ref.end(), '%'), ref.end());
        c.VNomEff[static_cast<size_t>(k)] = ValR(TrimSpaces(ref)) / 100;
      } else if (!ref.empty()) {
        SetCalculBit(kOptBitEffic3Voltages, true);
        c.VNomEff[static_cast<size_t>(k)] = ValR(ref);
      }
      TProfile* target;
      if (UsesEffic3Voltages() || UsesEffic3BuckRatios()) {
        c.ProfilPIOV[static_cast<size_t>(k)] = std::make_unique<TProfile>(1, 8);
        target = c.ProfilPIOV[static_cast<size_t>(k)].get();
      } else {
        // In single-profile mode the three blocks fill the same profile, cleared at the start of
        // each block, so the last block is the one that remains.
        target = c.ProfilPIO != nullptr ? c.ProfilPIO : c.NewOwnProfile();
      }
      target->RAZTableC(0);
      // The curve starts at the threshold with no output; SetToString leaves this point out, as it
      // is put back here.
      target->AddPoint(c.PThresh, 0);
      for (int j = 0; j < 7; ++j) {
        const double p = real() / n;
        const double eff = real();
        // The line gives efficiencies while the profile holds output powers: 150 W at 98 % becomes
        // 147 W. Empty pairs add no point, but their two fields are consumed, which keeps the next
        // block aligned.
        if (p > kNullVal) target->AddPoint(p, p * eff / 100);
      }
      const tErrorRec check = c.VerifEfficProfile(k);
      // Compiled only when the check finds nothing to report.
      if (check.HasNoErrorOrWarning()) target->Compile(1 | 4 | 8 | 128 | kPrfOptNoLog);
      // No automatic profile is built at 10 W or less. A profile given by points supplies its own
      // maximum and European efficiencies instead.
      if (UsesProfilAuto() && c.PNomConv > 0.01) {
        res = c.SetAutoProfile(0, false);
      } else if (!UsesProfilAuto()) {
        c.EfficMaxV[static_cast<size_t>(k)] = c.EfficMaxEff(k);
        c.EfficEuroV[static_cast<size_t>(k)] = c.EfficEuroEff(k);
      }
    }
    noteError("in Efficiency profiles");

    tErrorRec sizes = Commercial->GetSizesFromString(line);
    ErrorList.AddAndClear(sizes);
    // Five fields without use here; SetToString writes five empty ones in the same place.
    for (int j = 0; j < 5; ++j) field();
    tErrorRec remarks = Commercial->GetRemarksFromString(line);
    ErrorList.AddAndClear(remarks);

    // Added after the parsing, so that a badly written number doesn't stop the remaining fields
    // from being read.
    if (!location.empty()) {
      tErrorRec r;
      r.SetError(ewGEN_InvalidNumFormat, {}, location);
      ErrorList.AddAndClear(r);
    }
  }

  // The order sets the priority: a fault already in res comes first, then the converter's check,
  // and last the highest one collected while reading.
  if (res.HasNoErrorOrWarning()) {
    res = Converter->VerifConverter({}, ecNone);
    if (res.HasNoErrorOrWarning()) res = ErrorList.GetHigherError(esFatal);
  }
  if (res.HasErrorOrWarning()) {
    WriteLogMsg("Optimizer model: " + Commercial->Model + "\r\n" + "VerifOptimizer = " + res.EMessage + "\r\n\n" +
                    DisplayStr(15),
                "TOptimizer", "GetFromString Opt", ltDev);
    ShowWarning("Optimizer model: " + Commercial->Model + "\r\n" + "VerifConverter = " + res.EMessage,
                "TOptimizer.GetFromString Opt");
  }
  gv.ValErrMessage = savedValErr;
  return res;
}

namespace {
// Undefined values and values of magnitude below 1e-9 are written as empty fields.
std::string NumField(double v, int dec) {
  // The value -9999 marks an undefined figure. Infinite values and NaN are left out too, as they
  // have no readable form in the line.
  if (std::fabs(v + 9999) < 1e-8 || std::fabs(v) < kNullVal || !std::isfinite(v)) return {};
  return ReStrCompact(v, static_cast<uint8_t>(dec));
}
const char* LimText(tConvertLim l) { return l == clLim ? "Limitation" : l == clCut ? "Cut" : ""; }
}  // namespace

std::string TOptimizer::SetToString() const {
  const char sep = GetSeparCar();
  const TConverter& c = *Converter;
  const double n = NSubModMaxim;
  std::string s = Commercial->SetHeaderToString(sep);
  const auto add = [&](const std::string& f) {
    s += f;
    s += sep;
  };
  // Undoes the scaling of GetFromString: 0.1 kW per sub-module is written as 300 W, and the slopes
  // are divided by n.
  add(NumField(c.PNomConv * 1000 * n, 1));
  add(NumField(c.VOutMin * n, 1));
  add(NumField(c.VOutMax * n, 1));
  add(NumField(c.IMaxAC, 2));
  add(NumField(c.ILimSlope / n, 3));
  add(NumField(c.VLimSlope / n, 3));
  add(NumField(c.PThresh, 2));
  add(NumField(c.VMppMin, 1));
  add(NumField(c.VMPPMax, 1));
  add(NumField(c.VAbsMax, 1));
  add(NumField(c.IMaxDC, 2));
  add(c.ModeOper == cvMPPT ? "MPPT" : c.ModeOper == cvDCDC ? "Fixed" : "");
  add(LimText(c.CompPMax));
  add(LimText(c.CompVMax));
  add(CnvNInputs != 0 ? std::to_string(CnvNInputs) : std::string());
  // Only a ratio flag that the reference fields do not already give.
  add(UsesEffic3BuckRatios() ? "X" : "");
  add(UsesProfilAuto() ? "X" : "");
  add(NumField(c.EfficMax, 2));
  add(NumField(c.EfficEuro, 2));
  add(NumField(c.FResNorm, 3));
  const bool three = UsesEffic3Voltages() || UsesEffic3BuckRatios();
  for (int k = 1; k <= 3; ++k) {
    const double ref = c.VNomEff[static_cast<size_t>(k)];
    if (UsesEffic3BuckRatios())
      add(std::fabs(ref) > kNullVal ? ReStrCompact(ref * 100, 2) + "%" : "");
    else
      add(UsesEffic3Voltages() ? NumField(ref, 1) : "");
    const TProfile* prof = three ? c.ProfilPIOV[static_cast<size_t>(k)].get() : (k == 3 ? c.ProfilPIO : nullptr);
    if (!three && k < 3) prof = c.ProfilPIO;  // the single profile is written in every block
    int written = 0;
    // An automatic profile is rebuilt on reading, so its points are left empty.
    if (prof != nullptr && !UsesProfilAuto()) {
      for (int32_t i = 1; i <= prof->NPtsEff && written < 7; ++i) {
        const TProfilePoint& pt = prof->P(i);
        if (pt.X <= kNullVal || pt.Y <= kNullVal) continue;  // the threshold point is implied
        add(NumField(pt.X * n, 1));
        // Back from output power to efficiency: 147 W out of 150 W gives 98 %.
        add(NumField(pt.Y / pt.X * 100, 3));
        ++written;
      }
    }
    // Pads to seven pairs, the fixed number GetFromString reads for a block.
    for (; written < 7; ++written) {
      add("");
      add("");
    }
  }
  s += Commercial->SetSizesToString(sep);
  for (int j = 0; j < 5; ++j) s += sep;
  s += Commercial->SetRemarksToString(sep);
  return s;
}

// ---- Checks ----

tErrorRec TOptimizer::VerifOptimizer(tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  // The first finding wins: later checks run only while res is empty. Many also require
  // aErrCodeBeg not to be past their code, which lets a caller skip findings up to a given one.
  tErrorRec res;
  TObjPV* sub = SubArray();
  if (aErrCodeBeg <= efGEN_ParentNotAssigned && sub == nullptr) res.SetError(efGEN_ParentNotAssigned, {});
  if (res.IsEmpty() && aErrCodeBeg <= efGEN_ParentNotSubArray && sub == nullptr)
    res.SetError(efGEN_ParentNotSubArray, {});
  TPVModule* module = PVModule();
  if (res.IsEmpty() && aErrCodeBeg <= efOPT_PVModuleNotAssigned && !aOptions.Contains(eoNotErr1) && module == nullptr)
    res.SetError(efOPT_PVModuleNotAssigned, {});
  // The three messages are fixed texts.
  if (res.ErrCode == efGEN_ParentNotAssigned) res.EMessage = "ParentObj not assigned";
  if (res.ErrCode == efGEN_ParentNotSubArray) res.EMessage = "ParentObj is not a TSubArray";
  if (res.ErrCode == efOPT_PVModuleNotAssigned) res.EMessage = "PanneauPV not assigned";

  if (module == nullptr) return res;
  // The module's summary values at standard conditions, with the Vmpp at the operating temperatures of the
  // sub-array's project (the hidden parameters' without one), which the checks below compare and print. They are
  // the sub-array's own project rather than the open one: a check made for a simulation or a batch works on the
  // project it was given, and the simulations never read the open project.
  const TSubArrayView* prjView = SubArrayView();
  const TPVModule::TProjectDesign* prj = prjView != nullptr ? prjView->ProjectDesign() : nullptr;
  module->MiseAJourPMax(1000, 25, prj);
  // The clipped value of a Maxim optimizer is that of the whole module (three sub-module optimizers in
  // series), while VOutMax holds the value of one sub-module for the profiles and the voltage sums: it is
  // kept per sub-module, so that repeated checks leave it unchanged.
  if (OptimizType == opTigo) Converter->VOutMax = GetClippedVOutMax();
  // Example: 12 V per sub-module gives 36 V for the module and 12 V again after the division.
  if (OptimizType == opMaxim) Converter->VOutMax = GetClippedVOutMax() / 3;
  // With other options the call ends here, having only refreshed the module and the clipped
  // voltage.
  if (!(aOptions.IsEmpty() || aOptions.Contains(eoSpecial))) return res;

  // The counts of the sub-array; without one (dialogs drawing one optimizer on one module) they are 1.
  const TSubArrayView* view = SubArrayView();
  const int32_t ns = view != nullptr ? std::max(1, view->OptIN_NModSerieEff(1, 0)) : 1;
  int32_t ns2 = view != nullptr ? std::max(1, view->OptIN_NModSerieEff(1, kOptINFirstInput)) : 1;
  const int32_t ns3 = view != nullptr ? std::max(1, view->OptIN_NModSerieEff(1, 2)) : 1;
  const int32_t np = view != nullptr ? std::max(1, view->OptINNModParall()) : 1;
  const std::string& model = Commercial->Model;
  // These two models take two modules whatever the sub-array says, for the voltage checks that use
  // ns2.
  if (SameStrOpt(model, "MM-2ES50", soIgnoreCase | soTrimLeft | soTrimRight) ||
      SameStrOpt(model, "MM-2ES75", soIgnoreCase | soTrimLeft | soTrimRight))
    ns2 = 2;
  const TConverter& c = *Converter;
  const double pnomW = c.PNomConv * 1000;
  // Held at 1 or more because it serves as a divisor.
  const double nDiode = std::max(1, module->NDiode);
  const auto pending = [&](TErrorCode code) { return res.IsEmpty() && aErrCodeBeg <= code; };
  const TParams& params = GlobalParams();
  const std::string wp = " " + std::string(UName_Wp()), w = " " + std::string(UName_W());

  if (res.IsEmpty() && OptimizType == opMaxim && !module->IsMaximModule())
    res.SetError(efSAO_PVModule_NotMaxim, aOptions);
  // The counterpart of the check above: a Maxim module accepts no other kind of optimizer, though
  // an optimizer of unknown kind is let through.
  if (res.IsEmpty() && OptimizType != opNone && OptimizType != opMaxim && module->IsMaximModule())
    res.SetError(efSAO_Optimizer_NotMaxim);
  if (pending(efSAO_PNomPV_GT_PMaxInOpt) && OptimizType != opSolarEdge && OptimizType != opMaxim &&
      OptimizType != opAmptStr) {
    // The tolerance factor: at its default of 5 %, a Huawei optimizer of 1000 W accepts up to 1050
    // W of modules. SolarEdge and the Ampt string kind have power checks of their own further
    // down.
    double t = 1;
    if (OptimizType == opHuawei) t = 1 + params.GetVal(pi_HuaweiOverPower, 5) / 100;
    if (OptimizType == opSungrow) t = 1 + params.GetVal(pi_SungrowOverPower, 10) / 100;
    const double p = ns * np * module->PNom;
    if (p > pnomW * t)
      res.SetError(efSAO_PNomPV_GT_PMaxInOpt, ns * np > 1 ? tErrOptions(eoParam3) : tErrOptions(),
                   "(" + ReStr(p, 0, 0) + wp, ReStr(pnomW, 0, 0) + w,
                   t > 1 ? "( tolerance " + PercentStr((t - 1) * 100, 0, 0) + ")" : std::string());
  }
  // The reference power of one optimizer under the SolarEdge sizing rules of the main array.
  double sePNom = 0;
  // SEPNomOptRef fills sePNom and must therefore stand before the comparison that reads it.
  if (pending(efOPT_PNomPV_GT_SEPNomConv) && OptimizType == opSolarEdge && view != nullptr &&
      view->SEPNomOptRef(sePNom) && sePNom > pnomW)
    res.SetError(efOPT_PNomPV_GT_SEPNomConv, aOptions, "(" + ReStr(sePNom, 0, 0) + wp + ")",
                 "(" + ReStr(pnomW, 0, 0) + w + ")");
  // The limits below take part only when the line gives them: an empty field reads 0, which the converter's own
  // check reports when the line is read, and against which every module would fail with a figure of 0 V or 0 A.
  // The highest open-circuit voltage at one optimizer input; for the sub-module optimizers the view already
  // gives the value of one sub-module, compared as it is with the input limit of one optimizer.
  if (pending(efSAO_VocTmin_GT_VMaxInOpt) && view != nullptr) {
    const double v = view->VAbsMaxArray(true);
    // The lowest design temperature is the project's (the hidden parameters' without a project).
    const double tMin = TPVModule::DesignOf(view->ProjectDesign()).DesignTempMin;
    if (c.VAbsMax > 0 && v > c.VAbsMax)
      res.SetError(efSAO_VocTmin_GT_VMaxInOpt, {},
                   ns3 == 1 ? "PVModule" : std::to_string(ns3) + " PV modules in series:",
                   T("Voc", 1) + " (" + ReStr(tMin, 0, 0) + "°C) = " + ReStrCompact(v, 1) + " V",
                   "(VAbsMax = " + ReStr(c.VAbsMax, 0, 0) + " V)");
  }
  if (pending(efOPT_VmppTmin_GT_VmppMax)) {
    double v = ns2 * module->VmppTMin;
    // A sub-module optimizer sees the voltage of one diode section: 36 V with 3 diodes becomes 12
    // V.
    if (OptimizType == opMaxim) v /= nDiode;
    if (c.VMPPMax > 0 && v > c.VMPPMax)
      res.SetError(efOPT_VmppTmin_GT_VmppMax, aOptions, "(" + ReStr(v, 0, 0) + " " + std::string(UName_V()) + ")");
  }
  if (pending(efSAO_ISC_GT_IMaxDC)) {
    // Parallel modules add their currents. The Ampt string kind is judged on the current at
    // maximum power instead of the short-circuit current, and the message names the one used.
    const double i = np * (OptimizType == opAmptStr ? module->IMax : module->ISC);
    const double t = OptimizType == opSungrow ? 1 + params.GetVal(pi_SungrowOverCurrent, 0) / 100 : 1;
    const std::string a = " " + std::string(UName_A());
    if (c.IMaxDC > 0 && i > c.IMaxDC * t)
      res.SetError(efSAO_ISC_GT_IMaxDC, {}, OptimizType == opAmptStr ? "Impp" : "Isc",
                   "(" + ReStrCompact(i, 1) + a + ")", "(" + ReStrCompact(c.IMaxDC, 1) + a + ")");
  }
  const double pStr = ns * np * module->PNom;
  // With the defaults, a 10000 W optimizer gives this error above 16000 W; between 14000 and 16000
  // W it gets only the warning at the end.
  if (res.IsEmpty() && OptimizType == opAmptStr && pStr > pnomW * params.GetVal(pi_AMPTStrPNomR_Err, 160) / 100)
    res.SetError(efOPT_PNomPV_GT_PNomConv, {}, "(" + ReStr(pStr, 0, 0) + wp + ")", "(" + ReStr(pnomW, 0, 0) + w + ")");
  // The operating temperatures at which the module's summary update takes its Vmpp values.
  const TPVModule::TProjectDesign design = TPVModule::DesignOf(prj);
  const double tOperMin = design.TempOperMin, tOperMax = design.TempOperMax;
  if (res.IsEmpty()) {
    const double v = OptimizType == opMaxim ? module->VmppTMin / nDiode : module->VmppTMin * ns2;
    // The same voltage and limit as in the error check above, so this warning appears only when
    // aErrCodeBeg lies past that error's code.
    if (c.VMPPMax > 0 && v > c.VMPPMax)
      res.SetError(ewSAO_Vmpp_GT_VMppMaxInOpt, {},
                   ns2 == 1 ? T("PVModule", 1025) : std::to_string(ns2) + " " + T("PVModulesInSeries", 1025),
                   "Vmpp (" + ReStr(tOperMin, 0, 0) + "°C) = " + ReStrCompact(v, 1) + " V  ",
                   "(VmppMax = " + ReStrCompact(c.VMPPMax, 1) + " V) ");
  }
  if (res.IsEmpty()) {
    // The voltage drops as the module warms, so the lower limit is tested at the highest operating
    // temperature.
    const double v = module->VMppTMax * ns2;
    if (c.VMppMin > 0 && c.VMppMin > v)
      res.SetError(ewSAO_Vmpp_LT_VMppMinInOpt, {},
                   ns2 == 1 ? "PVModule " : std::to_string(ns2) + " PV modules in series: ",
                   "Vmpp (" + ReStr(tOperMax, 0, 0) + "°C) = " + ReStr(v, 0, 1) + " V) ",
                   "(VmppMin = " + ReStr(c.VMppMin, 0, 0) + " V) ");
  }
  if (res.IsEmpty() && OptimizType == opAmptStr && pStr > pnomW * params.GetVal(pi_AMPTStrPNomR_Warn, 140) / 100)
    res.SetError(ewOPT_PNomPV_GT_PNomConv, aOptions, "(" + ReStr(pStr, 0, 0) + wp + ")",
                 "(" + ReStr(pnomW, 0, 0) + w + ")");
  return res;
}

std::string TOptimizer::DisplayStr(int32_t aOption) const {
  std::string s = Commercial->Manuf_Model() + "\r\n" + Converter->DisplayStr(aOption);
  // Bits 12 and 13 add the two tables; the value 15 passed by GetFromString sets only bits 0 to 3
  // and so prints neither.
  if ((aOption & (1 << 12)) != 0) {
    for (int i = 0; i < 50; ++i) {
      const double v = 1.0 + 0.01 * i;
      const double pOut = Converter->POutBrute(150, clNone, v, 0);
      s += "lVIn = " + ReStr(v, 0, 2) + ", PIn = " + ReStr(150, 0, 3) + ", POut = " + ReStr(pOut, 0, 3) +
           ", Effic = " + ReStr((pOut / 150 - 1) * 100, 0, 3) + " %" + "\r\n";
    }
  }
  if ((aOption & (1 << 13)) != 0) {
    s += "RelEffic_DutyCycle for PNom = 150 and 600 W\r\n";
    for (int i = 0; i < 20; ++i) {
      // Runs from 1.00 down to 0.05, which stays above the 0.01 under which EfficDerate_DutyCycle
      // returns 0. The columns show the loss, not the efficiency.
      const double d = 1.0 - 0.05 * i;
      s += "lDuty =" + ReStr(d, 5, 2) + ", lEffDC1 = " + ReStr((1 - EfficDerate_DutyCycle(d, 150)) * 100, 5, 2) +
           ", lEffDC2 = " + ReStr((1 - EfficDerate_DutyCycle(d, 600)) * 100, 5, 2) + " %" + "\r\n";
    }
  }
  return s;
}

}  // namespace tarvik
