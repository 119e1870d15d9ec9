/*
 * Sizes the PV power of a solar pumping system by simulating a water tank day by day, where the
 * base model simulates a battery. The daily and monthly irradiation on the plane must already be
 * in the base's arrays. A first power is derived from the worst month, then a search repeats the
 * year's simulation until the share of missing water matches RequiredLOL. The simulation does
 * nothing while CalculSyst is set, so the search clears that flag before every run. A second class
 * gives another caller a copy of a few fields, exchanged with the model around its calls.
 */
#include "tools/presizing/dimens_pump.h"

#include <algorithm>
#include <cmath>

#include "base/environment/params.h"
#include "site/orient_calc.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"
#include "util/math/solvers.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_error_list.h"
#include "util/tags/tags_int.h"
#include "util/tags/tags_real.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {
// Position 0 is unused so that the month number indexes directly. February has 28 days, in step
// with the 365-day series.
constexpr int kPumpMonthDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Below this head (bar) lifting takes no energy worth counting: the needs are met without power.
constexpr double kPumpMinHead = 1e-6;
}  // namespace

TDimensPump::TDimensPump() : TDimensIsole(pvDimensPump), WaterUse(std::make_unique<TWaterUse>()) {
  // The defaults of the pump kind and control set above (the base's constructor ran its own).
  SetDefaultValues();
  // Bits 8 and 9: the site and the system of the wizard still to be defined.
  SetModifVal(768);
  // Replaces the base's 4 days, and multiplies the largest daily need in TankVolumeAuto.
  NJourStock = 5;
}

TDimensPump::~TDimensPump() = default;

std::unique_ptr<TTaggedObject> TDimensPump::NewInstance() const { return std::make_unique<TDimensPump>(); }

void TDimensPump::SetDefaultValues() {
  TDimensIsole::SetDefaultValues();
  SetEfficiencyDefaults();
}

// Depends on TypePump and RegulType, which must be set first. The parameters are percentages and
// the fields fractions: a pump parameter of 30 gives EfficPompe 0.30 and EfficJPompe 0.255. A pump
// or control kind not listed in a switch takes its default branch.
void TDimensPump::SetEfficiencyDefaults() {
  const TParams& p = GlobalParams();
  EfficChamp = p.GetVal(pi_ArrayEffic, 90) / 100;
  switch (TypePump) {
    case 1: EfficPompe = p.GetVal(pi_DCPosPumpEffic, 45) / 100; break;
    case 2: EfficPompe = p.GetVal(pi_ACPosPumpEffic, 45) / 100; break;
    default: EfficPompe = p.GetVal(pi_CentrPumpEffic, 30) / 100; break;
  }
  EfficJPompe = 0.85 * EfficPompe;
  switch (RegulType) {
    case rpDirectCpl: EfficJRegul = p.GetVal(pi_DirectEffic, 50) / 100; break;
    case rpBooster: EfficJRegul = p.GetVal(pi_BoosterEffic, 75) / 100; break;
    case rpCascade:
    case rpReconfig: EfficJRegul = p.GetVal(pi_CascadeEffic, 80) / 100; break;
    case rpMPPT_DCConv:
    case rpMPPT_ACInv: EfficJRegul = p.GetVal(pi_MPPConvEffic, 94) / 100; break;
    default: EfficJRegul = p.GetVal(pi_ConvertEffic, 90) / 100; break;
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Stored form

void TDimensPump::SetTagList(int options) {
  TDimensIsole::SetTagList(options);
  const int32_t ind = TagList->NSPIndent;
  TagList->AddNew<TTagByte>("PumpType", &TypePump, ind);
  TagList->AddNew<TTagEnum>("RegulType", &RegulType, ind, 0, "rp");
  TagList->AddNew<TTagEnum>("PumpLayout", &PumpLayout, ind, 0, "pl");
  auto real = [&](const char* name, double* v, int dec) { TagList->AddNew<TTagReal>(name, v, ind, 0, dec, 4); };
  real("TankVolume", &TankVolume, 1);
  real("LongPipe", &LongPipe, 1);
  real("DiamPipe", &DiamPipe, 3);
  real("GMaxBJMax", &GMaxBJMax, 0);
  real("EfficPompe", &EfficPompe, 3);
  real("EfficJPompe", &EfficJPompe, 3);
  real("EfficJRegul", &EfficJRegul, 3);
  real("SeuilPuiss", &SeuilPuiss, 1);
  real("WaterCost", &WaterCost, 2);
  // A latitude of exactly 0 counts as north.
  WaterUse->SgnLat = Site.Latitude < 0 ? -1 : 1;
  TagList->AddNew<TTagExistingObject>("WaterUse", "TWaterUse", WaterUse.get(), ind, kTagOptBlankLineBefore);
}

// The layout has no tags, so position alone identifies a value: every read below must keep its
// order and size, including those whose result is dropped.
tErrorRec TDimensPump::ReadLegacyBody(TDOSStr& stream) {
  auto ioError = [&] { return PresizingCutError(stream, "Reading the pumping pre-sizing"); };
  tErrorRec rec = PresizingReadLegacyMeteo(stream, Site, Meteo, Horizon, this);
  if (rec.HasFatalError()) return rec;
  if (!ReadLegacyIsoleReals(stream)) return ioError();
  // One line "kind;control;layout", each field at most 50 characters.
  const std::string line = stream.ReadLn();
  auto field = [&](int n) { return TrimSpaces(NthField(line, n).substr(0, 50)); };
  const std::string kind = field(1), regul = field(2), layout = field(3);
  // Clamped before the narrowing to a byte: 300 becomes 255, where a plain cast would wrap to 44.
  TypePump = static_cast<uint8_t>(std::clamp<int>(ValInt(kind), 0, 255));
  RegulType = StrToTypeRegulPmp(regul);
  PumpLayout = StrToPumpLayout(layout);
  // Tested before reading, for the nine fields kept and the three values skipped below.
  if (!PresizingRealsLeft(stream, 12)) return ioError();
  for (double* f : {&TankVolume, &LongPipe, &DiamPipe, &GMaxBJMax, &EfficPompe, &EfficJPompe, &EfficJRegul,
                    &SeuilPuiss, &WaterCost})
    *f = stream.ReadReal();
  // Read and dropped to bring the stream to the line that precedes the water needs.
  for (int k = 0; k < 3; ++k) (void)stream.ReadReal();
  (void)stream.ReadUpToCLN(128);
  if (stream.IOError != 0) return ioError();
  WaterUse->NSPIndent = 1;
  rec = WaterUse->Read(stream);
  // A fatal error reported by the water needs is kept; the stream's own error replaces a milder
  // result.
  if (rec.HasNoFatalError() && stream.IOError != 0) rec = ioError();
  return rec;
}

// A source that is not a pumping model gives the base's fields alone, and the pump, tank and water
// needs here stay as they were.
void TDimensPump::CopyInst(const TObjPV& source) {
  TDimensIsole::CopyInst(source);
  const auto* s = dynamic_cast<const TDimensPump*>(&source);
  if (s == nullptr) return;
  // The whole pumping model: a copy that lost its pump, tank or water needs would size another system.
  TypePump = s->TypePump, RegulType = s->RegulType, PumpLayout = s->PumpLayout;
  WaterUse->CopyInst(s->WaterUse.get());
  TankVolume = s->TankVolume, LongPipe = s->LongPipe, DiamPipe = s->DiamPipe, GMaxBJMax = s->GMaxBJMax;
  EfficPompe = s->EfficPompe, EfficJPompe = s->EfficJPompe, EfficJRegul = s->EfficJRegul;
  SeuilPuiss = s->SeuilPuiss, WaterCost = s->WaterCost;
  WDemande = s->WDemande, WPumped = s->WPumped, WSurplus = s->WSurplus, WLossLoad = s->WLossLoad;
}

// ---------------------------------------------------------------------------------------------------------------
// Sizes

double TDimensPump::NJourAutonomie(int /*aNoMois*/) const {
  // The period is ignored: the tank is measured against the largest daily need of the year.
  // Without any need the result is 1 day, which avoids a division by zero.
  const double need = WaterUse->FlowMaxJour();
  return need > 1e-9 ? TankVolume / need : 1.0;
}

// The inverse of NJourAutonomie: 5 days at 8 m³ a day give 40 m³.
double TDimensPump::TankVolumeAuto() const { return NJourStock * WaterUse->FlowMaxJour(); }

double TDimensPump::HeadOfDay(const TDate& aDate) const {
  // A head given by season or month has no yearly value: the day's own head is taken.
  return WaterUse->HeadModul == umYearly ? WaterUse->HeadAn : WaterUse->HeadValJour(aDate);
}

// The pump's power for a PV power: half of the array's losses are taken off, then the oversizing
// factor is divided out. With EfficChamp 0.9 and 120 %, 1000 W give 1000 * 0.95 / 1.2 = 792 W.
double TDimensPump::PNomPompe(double aPNomPV) const {
  const double overs = GlobalParams().GetVal(pi_OversArrPump, 120) / 100;
  return overs > 0 ? aPNomPV * (1 - (1 - EfficChamp) * 0.5) / overs : 0.0;
}

// Flow in m³/h at the model's own fPNomPV; a head of 0 asks for the yearly mean head. One watt
// during an hour is 3600 J and lifting 1 m³ against 1 bar takes 100000 J, hence 0.036. A pump of
// 800 W at efficiency 0.3 under 2 bar gives 800 * 0.3 * 0.036 / 2 = 4.32 m³/h.
double TDimensPump::FlowRNom(double aHead) const {
  const double head = aHead == 0 ? WaterUse->HeadMoyAn() : aHead;
  return head > kPumpMinHead ? PNomPompe(fPNomPV) * EfficPompe * 0.036 / head : 0.0;
}

// The power that covers the mean day of the worst month, without regard to the tank or to
// RequiredLOL. It also rewrites the efficiencies and GMaxBJMax, even when the monthly meteo is
// incomplete and the result is 0.
double TDimensPump::PNomPVDefault() {
  GMaxBJMax = 0;
  // Only the efficiencies of the pump and control kinds: the whole defaults here would take the loan, rate and
  // costs typed on the pumping page back to the preferences at each refresh (they were set when the model was made).
  SetEfficiencyDefaults();
  if (!Meteo.YearComplete) return 0;
  const double eff = EfficGlobale();
  double result = 0;
  for (int m = 1; m <= 12; ++m) {
    const TDate d = MakeTDate(90, m, 15, 12, 0, 0);
    double hGlob = 0, hDiff = 0, hExt = 0, gMax = 0, lJour = 0;
    TOrientCalc::EnsolBeauJour(Meteo.OrientParams(), Meteo.Site(), d, 12, hGlob, hDiff, hExt, gMax, lJour);
    // Keeps the highest clear-day value found on the 15th of the twelve months.
    GMaxBJMax = std::max(GMaxBJMax, gMax);
    const double a = WaterUse->EnergyValJour(d);
    const double h = Meteo.Global(3, m - 1);
    // Monthly irradiation is brought to a mean day first. A need of 4 MJ a day, 600 MJ/m² in a
    // 30-day month and an efficiency of 0.25 give 4000 / (20 * 0.25) = 800 W. Months without sun
    // are passed over, as they would divide by zero.
    if (std::fabs(h) >= 1e-9 && eff > 0) result = std::max(result, a * 1000 / (h / kPumpMonthDays[m] * eff));
  }
  return result;
}

// Fills the monthly and yearly results for one PV power. To simulate another power, clear
// CalculSyst first, as CalculDiffLOL does; otherwise the previous results stay.
void TDimensPump::CalculSysteme(double aPNomPV) {
  if (CalculSyst) return;
  const double eff = EfficGlobale();
  for (int m = 1; m <= 12; ++m) {
    const size_t k = static_cast<size_t>(m);
    const TDate d = MakeTDate(95, m, 15, 0, 0, 0);
    EOutChamp[k] = EnIncidM[k] * EfficChamp * aPNomPV / 1000;
    WDemande[k] = WaterUse->FlowValMens(d);
    // The overall efficiency includes the array's, so dividing by EfficChamp leaves the pump and
    // control part. The need is thus expressed at the array's output, comparable with EOutChamp.
    EDemande[k] = eff > 0 ? EnergyHydroDay(WDemande[k], HeadOfDay(d)) / (eff / EfficChamp) : 0.0;
    WPumped[k] = SOCMoyen[k] = WSurplus[k] = ESurplus[k] = WLossLoad[k] = ELossLoad[k] = TLossLoad[k] = 0;
  }
  // The starting level is a guess. The extra December run before the year replaces it with a level
  // that follows from the weather and the needs.
  double level = 0.5 * TankVolume;
  TDate date = MakeTDate(94, 11, 30, 0, 0, 0);
  // 31 lead-in days plus 365: j = 1 is 1 December 1994 and uses day 335, j = 32 is 1 January 1995
  // and uses day 1.
  for (int j = 1; j <= 396; ++j) {
    TDateAddDays(date, 1);
    const size_t month = date.Month;
    // December 1994 takes the December days of the series.
    const size_t d = static_cast<size_t>(j <= 31 ? j + 334 : j - 31);
    const double head = HeadOfDay(date);
    const double ea = EnIncidJ[d] * aPNomPV * EfficChamp / 1000;
    const double vn = WaterUse->FlowValJour(date);
    // Without a head the water is moved without energy: the day's need is pumped.
    const double vp = head > kPumpMinHead ? EnIncidJ[d] * aPNomPV * eff / 1000 / (head * 0.1) : vn;
    // Starts as what the pump could deliver; the part that finds no room in the tank is taken off
    // below.
    double pumped = vp;
    const double next = level + vp - vn;
    if (next > TankVolume) {
      const double over = next - TankVolume;
      WSurplus[month] += over;
      // The array energy is lost in proportion to the water refused. In a 40 m³ tank at 38,
      // pumping 10 and using 5 reaches 43: 3 m³ are surplus, 7 count as pumped and 30 % of the
      // day's energy is unused.
      if (vp > 0) ESurplus[month] += ea * over / vp;
      pumped -= over;
      level = TankVolume;
    } else if (next < 0) {
      WLossLoad[month] += -next;
      if (eff > 0) ELossLoad[month] += -next * head * 0.1 * EfficChamp / eff;
      // Counted as a fraction of a day: 4 m³ missing out of 10 add 0.4 day.
      if (vn > 0) TLossLoad[month] += -next / vn;
      level = 0;
    } else {
      level = next;
    }
    // The water pumped goes to the user or into the tank: over a month the pumped and the missing water add up to
    // the needs and what the tank gained (a month that starts empty and ends full pumps more than its needs less
    // what was missing).
    WPumped[month] += pumped;
    if (TankVolume > 1e-9) SOCJour[d] = level / TankVolume;
    SOCMoyen[month] += SOCJour[d];
    // Drops the lead-in December's sums, or month 12 would hold 62 days. The tank level is
    // deliberately carried on into January.
    if (j == 31) WPumped[12] = SOCMoyen[12] = ESurplus[12] = WSurplus[12] = ELossLoad[12] = WLossLoad[12] = TLossLoad[12] = 0;
  }
  SOCMoyen[13] = EOutChamp[13] = WPumped[13] = ESurplus[13] = WSurplus[13] = EDemande[13] = WLossLoad[13] =
      ELossLoad[13] = TLossLoad[13] = 0;
  // Must come before the division by days below: the year's mean then weights the months by their
  // length.
  for (int m = 1; m <= 12; ++m) {
    const size_t k = static_cast<size_t>(m);
    SOCMoyen[13] += SOCMoyen[k];
    EOutChamp[13] += EOutChamp[k], WPumped[13] += WPumped[k], ESurplus[13] += ESurplus[k];
    WSurplus[13] += WSurplus[k], EDemande[13] += EDemande[k], WLossLoad[13] += WLossLoad[k];
    ELossLoad[13] += ELossLoad[k], TLossLoad[13] += TLossLoad[k];
  }
  for (int m = 1; m <= 13; ++m) {
    const double days = m == 13 ? 365 : kPumpMonthDays[m];
    SOCMoyen[static_cast<size_t>(m)] /= days;
    // Days without water become a fraction of the period: 36.5 days in the year give 0.1, which
    // CalculDiffLOL returns as 10.
    TLossLoad[static_cast<size_t>(m)] /= days;
  }
  WDemande[13] = WaterUse->FlowValAn();
  CalculSyst = true;
}

// Returns the loss of load itself in percent, not its distance from RequiredLOL. The monthly
// results are left at the power tried, so the last evaluation decides what the model shows.
double TDimensPump::CalculDiffLOL(double aPNomPVIN) {
  CalculSyst = false;
  CalculSysteme(aPNomPVIN);
  const double r = TLossLoad[13] * 100;
  // One line per evaluation, dozens per search: for development only.
  WriteLogMsg("PNomPVIN = " + ReStrN(aPNomPVIN, 3) + " Result TLossLoad = " + ReStrN(r, 3), "TDimensPump",
              "CalculDiffLOL", ltDev);
  return r;
}

// The power is returned and not stored in fPNomPV, but RequiredLOL may be raised when it is out of
// reach. bBufErr is empty unless there is something to tell the user.
double TDimensPump::CalculPNomPVReq(double aEpsi, std::string& bBufErr) {
  TGlobalVars& g = ThreadGlobalVars();
  const uint32_t savedMessage = g.MathErrMessage;
  bBufErr.clear();
  ++fNPass;
  double p0 = PNomPVDefault();
  // No sun on the plane or nothing to pump: no power to search.
  if (!(p0 > 0)) {
    (void)CalculDiffLOL(0);
    if (WaterUse->FlowValAn() > 1e-9 && EnIncidM[13] <= 1e-9)
      bBufErr = "Solar inputs cannot match this requirement.\r\n\nThere is no irradiation on the plane.";
    return 0;
  }
  // With a large array the loss is flat at zero and gives the solver no slope to follow. The start
  // is therefore cut by 20 % at a time (1000, 800, 640 W) until at least 2 % is missing, or the
  // step limit is met.
  for (int n = 0; n < kMaxPumpSteps && CalculDiffLOL(p0) < 2; ++n) p0 *= 0.8;
  if (RuntimeEnv().Debug) g.MathErrMessage |= 2u;
  auto diff = [this](double p) { return CalculDiffLOL(p); };
  // A failure left by an earlier search says nothing about this one.
  g.MathErrInd &= ~2u;
  const double p = FInverseGauss(RequiredLOL, p0, 0.1 * p0, aEpsi, 20, diff);
  // The solver's answer is checked by a fresh simulation, which also leaves the model's results at
  // the returned power. A loss more than 0.3 points off, or a power outside p0 / 5 to 10 * p0,
  // goes to the stepping below.
  if ((g.MathErrInd & 2u) == 0 && std::fabs(diff(p) - RequiredLOL) <= 0.3 && p >= p0 / 5 && p <= 10 * p0) {
    g.MathErrMessage = savedMessage;
    return p;
  }
  // Five times the starting power stands for the most the search will ask of the sun. If the loss
  // there is still 6.2 %, the message says 6.2 and the requirement becomes 6.5, the margin leaving
  // the stepping a target it can reach.
  const double reach = diff(5 * p0);
  if (reach >= RequiredLOL) {
    RequiredLOL = reach;
    bBufErr = "Solar inputs cannot match this requirement.\r\n\nThe minimum available water missing for this situation is " +
              ReStrN(reach, 1) + " %";
    RequiredLOL += 0.3;
  }
  // Steps of 2 % from p0: upwards until the loss is no longer above the requirement, or downwards
  // until it is no longer below. Reaching the step limit ends the loop without that guarantee.
  double q = p0;
  if (diff(q) > RequiredLOL) {
    for (int n = 0; n < kMaxPumpSteps && diff(q) > RequiredLOL; ++n) q *= 1.02;
  } else {
    for (int n = 0; n < kMaxPumpSteps && diff(q) < RequiredLOL; ++n) q *= 0.98;
  }
  g.MathErrMessage = savedMessage;
  return q;
}

// ---------------------------------------------------------------------------------------------------------------
// The pumping system's view

TDimensPumpPreSizing::TDimensPumpPreSizing(TDimensPump& aModel) : fModel(aModel) { FromModel(); }

// Const for this view, yet it writes into the model it refers to. The remaining model fields, such
// as PumpLayout and the water needs, are left alone.
void TDimensPumpPreSizing::ToModel() const {
  fModel.TypePump = static_cast<uint8_t>(std::clamp(TypePump, 0, 255));
  fModel.RegulType = RegulType;
  fModel.TankVolume = TankVolume;
  fModel.fPNomPV = fPNomPV;
  fModel.EfficPompe = EfficPompe, fModel.EfficJPompe = EfficJPompe, fModel.EfficJRegul = EfficJRegul;
}

void TDimensPumpPreSizing::FromModel() {
  TypePump = fModel.TypePump;
  RegulType = fModel.RegulType;
  TankVolume = fModel.TankVolume;
  fPNomPV = fModel.fPNomPV;
  EfficPompe = fModel.EfficPompe, EfficJPompe = fModel.EfficJPompe, EfficJRegul = fModel.EfficJRegul;
}

// The kinds go to the model first because the default efficiencies depend on them.
void TDimensPumpPreSizing::SetDefaultValues() {
  ToModel();
  fModel.SetDefaultValues();
  FromModel();
}

double TDimensPumpPreSizing::TankVolumeAuto() const {
  ToModel();
  return fModel.TankVolumeAuto();
}

// The view is refreshed afterwards because the search resets the model's efficiencies to the
// defaults of the pump and control kinds.
double TDimensPumpPreSizing::CalculPNomPVReq(double aTolerance, std::string& bMessage) {
  ToModel();
  const double p = fModel.CalculPNomPVReq(aTolerance, bMessage);
  FromModel();
  return p;
}

double TDimensPumpPreSizing::PNomPompe(double aPNomPV) const {
  ToModel();
  return fModel.PNomPompe(aPNomPV);
}

// fPNomPV must reach the model first, since the flow is computed from the model's power.
double TDimensPumpPreSizing::FlowRNom(double aHeadMax) const {
  ToModel();
  return fModel.FlowRNom(aHeadMax);
}

void RegisterDimensPumpClass() {
  RegisterObjPVClass(pvDimensPump, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TDimensPump>(); });
}

}  // namespace tarvik
