// The defaults of a battery per technology: each parameter, the whole set, the nominal cell voltages, the six
// default profiles and the dummy battery a controller dialog sizes.
#include <cmath>

#include "base/environment/params.h"
#include "components/storage/battery.h"
#include "util/core/ui_bridge.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

// Gives a battery its starting values, chosen by technology. SetDefaultParameters fills the scalar
// fields, mostly through ValDefault, then SetDefaultProfiles loads the six curves through
// SetDefaultProfile. Many values come from the global parameters, with the number written here
// passed as the fallback. CapNomC10 has to be set before the resistance, self-discharge and
// current limits, which are scaled from it. IsDefaultProfile repeats the profile step on a
// temporary battery to compare, and AdjustSize rescales a battery that already has its cell
// voltage.
double Param(TParamIdent id, double fallback) { return GlobalParams().GetVal(id, fallback); }

// Per lithium technology (btLi_LTO .. btLi_NCA).
double LiValue(TBattTechnol t, const double (&values)[7]) { return values[t - btLi_LTO]; }

}  // namespace

// Reads BattTechnol and CapNomC10 from the battery and writes nothing, so both must be right
// before the call.
double TBattery::ValDefault(TBattParam aVariable) const {
  const TBattTechnol t = BattTechnol;
  const bool la = IsLeadAcid(t), li = IsLithium(t);
  switch (aVariable) {
    case bpTempRef: return Param(pi_BattRefTemp, 20);
    // NaN marks a coefficient that does not apply; VBattCell uses it for lead-acid only.
    case bpTempCoeff: return la ? Param(pi_BattTempCoeff_LA, -5) : kBattNaN;
    case bpActiveERes: return Param(pi_ActivEResInt, 30);
    case bpVHalfSOC: return li ? LiValue(t, {3.3, 3.3, 3.3, 3.8, 3.7, 3.8, 3.65}) : Param(pi_BattVRef_LA, 2.045);
    case bpAlphaSOC: return li ? LiValue(t, {0.4, 0.16, 0.16, 0.4, 0.75, 0.7, 0.85}) : Param(pi_AlphaSOC_LA, 0.1782);
    case bpResInterne: {
      if (!(CapNomC10 > 1e-9)) return 0;
      // The parameter is a voltage drop in mV at the C10 current, turned into ohms: lead-acid at
      // 100 Ah gives 0.1 V / 10 A = 0.01 ohm, lithium at 3 Ah gives 0.016 V / 0.3 A = 0.053 ohm.
      const double dv = li ? Param(pi_DV_forResInt_LI, 16) : Param(pi_DV_forResInt_LA, 100);
      return dv * 0.001 / (CapNomC10 / 10);
    }
    case bpEfficI: return Param(pi_Effic_I_LA, 97) / 100;
    case bpPeukert: return Param(pi_PeukertCoeffLi, 1.02);
    case bpSOCLDisch: return la ? Param(pi_SOCQuadrLimit, 0.3) : 0.1;
    case bpDVDisch: return la ? Param(pi_VDiffatSOC_0, 0.2) : 0.5;
    case bpSOCGass: return la ? Param(pi_SOCBegGassing, 0.8) : Param(pi_SOCBegRIncrease, 0.9);
    case bpGassCoeff: return Param(pi_GassingCoeff, 11.7);
    // The parameter is a percentage of C10 lost per hour: 0.008 at 100 Ah gives 0.008 A, or 5.76
    // Ah over the 720 h month of SelfDischMonthFrac.
    case bpISelfDisch: return CapNomC10 > 1e-9 ? Param(pi_IAutoDisch_LA, 0.008) * CapNomC10 / 100 : 0;
    case bpLifeTime: return la ? Param(pi_LAStaticLifeTime, 5) : Param(pi_LIStaticLifeTime, 10);
    case bpResIntAcoeff: return 1 / (li ? LiValue(t, {0.2, 0.06, 0.06, 0.025, 0.5, 0.011, 0.5}) : 0.06);
    case bpResIntExpcoeff: return li ? LiValue(t, {142.9, 138.25, 138.25, 450.45, 25, 750, 50}) : 140;
    case bpVMinDisch: return Param(pi_DischargeCutOff, 1.8);
    case bpVMaxCharge: return Param(pi_ChargeCutOff, 4.2);
    // Half of C10 is also the current at which GetCapa_DischAmps stops lowering the capacity.
    case bpIMaxDisch: return CapNomC10 / 2;
    case bpIMaxCharge: return CapNomC10 / 2;
    case bpTMinDisch: return Param(pi_MinDisChargeTemp, -20);
    case bpTMinCharge: return Param(pi_MinChargeTemp, 0);
    default:
      ShowWarning("Undefined parameter", "TBattery.ValDefault");
      return 0;
  }
}

double TBattery::VNomElemTechn(TBattTechnol aBattTechnol) const {
  // btNone stands for the battery's own technology; lead-acid has no case below and takes the
  // default of 2.0 V.
  const TBattTechnol t = aBattTechnol == btNone ? BattTechnol : aBattTechnol;
  switch (t) {
    case btNiCd_Open_Plates:
    case btNiCd_Open_Fiber: return 1.2;
    case btLi_LTO: return 3.3;
    case btLi_LFP: return 3.2;
    case btLi_LYP: return 3.3;
    case btLi_LMO: return 3.6;
    case btLi_NMC: return 3.7;
    case btLi_LCO: return 3.7;
    case btLi_NCA: return 3.65;
    default: return 2.0;
  }
}

void TBattery::SetDefaultParameters(int32_t aOption) {
  CylCellRef = crNone;
  // Bit 0 of aOption keeps the present cell and block counts.
  if ((aOption & 1) == 0) NCellSerie = NCellParall = NBlockSerie = NBlockParall = 1;
  // With this marker CapNomC10FromDataSheet reports the capacity as undefined.
  DataSheetCap = kBattUndef;
  DataSheetDischHours = 10;
  VNomCell = VNomElemTechn(BattTechnol);
  VHalfSOC = ValDefault(bpVHalfSOC);
  AlphaSOC = ValDefault(bpAlphaSOC);
  BattTempRef = ValDefault(bpTempRef);
  BattCoeffTemp = ValDefault(bpTempCoeff);
  EfficI = ValDefault(bpEfficI);
  SOCLD = ValDefault(bpSOCLDisch);
  DVDech = ValDefault(bpDVDisch);
  SOCLG = ValDefault(bpSOCGass);
  DureeVie20 = ValDefault(bpLifeTime);
  if (IsLeadAcid(BattTechnol)) {
    Category = bcElement;
    CapNomC10 = 100;
    // A coefficient of 1 makes CapNomC10FromDataSheet use the Capa_DischRate profile instead of
    // the Peukert law.
    PeukertCoeff = 1;
    CVGass = ValDefault(bpGassCoeff);
    VolH2Recomb = 0;
    MEau = 0;
    VMaxCharge = VMinDischarge = IMaxCharge = IMaxDischarge = TempMinCharge = TempMinDisch = ActivEResInt = kBattNaN;
  } else if (IsLithium(BattTechnol)) {
    Category = bcCell;
    CapNomC10 = 3;
    PeukertCoeff = ValDefault(bpPeukert);
    ResInterne = ValDefault(bpResInterne);
    CVGass = 0;
    // GassingMass reads NaN here as no recombination.
    VolH2Recomb = kBattNaN;
    MEau = kBattNaN;
    VMaxCharge = ValDefault(bpVMaxCharge);
    VMinDischarge = ValDefault(bpVMinDisch);
    IMaxCharge = ValDefault(bpIMaxCharge);
    IMaxDischarge = ValDefault(bpIMaxDisch);
    TempMinCharge = ValDefault(bpTMinCharge);
    TempMinDisch = ValDefault(bpTMinDisch);
    ActivEResInt = ValDefault(bpActiveERes);
  }
  // Must follow the branches, because this and the self-discharge are scaled from the CapNomC10
  // set there.
  ResInterne = ValDefault(bpResInterne);
  ISelfDischRef = ValDefault(bpISelfDisch);
  SetDefaultProfiles();
}

void TBattery::SetDefaultProfile(TProfile* p, std::initializer_list<std::pair<double, double>> pts) {
  if (p == nullptr) return;
  // Runs before the empty-list test, so an empty list still resets the profile but skips Compile.
  p->RAZTableC(p->NPtsMax);
  if (pts.size() == 0) return;
  int32_t k = 1;
  for (const auto& [x, y] : pts) {
    // Points beyond the table's size are dropped; indexes start at 1.
    if (k > p->NPtsMax) break;
    p->P(k).X = x;
    p->P(k).Y = y;
    ++k;
  }
  // k is one past the last point written: five points leave k at 6 and NPtsEff at 5.
  p->NPtsEff = k - 1;
  (void)p->Compile(137);
}

void TBattery::SetDefaultProfiles() {
  SetDefaultSelDisch_Temp();
  SetDefaultCapaDischRate();
  SetDefaultCapaTemper();
  SetDefaultVMaxCharge_Rate();
  SetDefaultDVGassShape();
  SetDefaultNbCycleMax();
}

void TBattery::SetDefaultSelDisch_Temp() {
  // Temperature in °C against a multiplier of ISelfDischRef, which is therefore the current at 25
  // °C; at 45 °C it is four times as large.
  SetDefaultProfile(SelfDisch_Temp.get(), {{-5, 0.8}, {15, 0.84}, {25, 1.0}, {35, 2.0}, {45, 4.0}});
}

void TBattery::SetDefaultCapaDischRate() {
  // Discharge hours against capacity relative to C10: 100 Ah gives 140 Ah over 72 h. Lithium needs
  // no points, as GetCapa_DischAmps applies the Peukert law to it.
  if (IsLeadAcid(BattTechnol))
    SetDefaultProfile(Capa_DischRate.get(), {{5, 0.9}, {10, 1.0}, {24, 1.17}, {72, 1.4}, {140, 1.46}, {200, 1.48}});
  else
    SetDefaultProfile(Capa_DischRate.get(), {});
}

void TBattery::SetDefaultCapaTemper() {
  // Factors on the capacity, equal to 1 at 20 °C except for btLi_NMC, whose reference is 25 °C.
  // Lithium types without a case share the default curve with lead-acid.
  switch (BattTechnol) {
    case btLi_LFP:
    case btLi_LYP:
      SetDefaultProfile(Capa_Temperature.get(), {{-20, 0.57}, {-10, 0.75}, {0, 0.9}, {20, 1.0}, {45, 1.02}});
      break;
    case btLi_NMC:
      SetDefaultProfile(Capa_Temperature.get(), {{-10, 0.709}, {0, 0.839}, {5, 0.884}, {10, 0.925}, {25, 1.0}});
      break;
    case btLi_NCA:
      SetDefaultProfile(Capa_Temperature.get(), {{-20, 0.959}, {-10, 0.957}, {0, 0.924}, {20, 1.0}, {45, 1.0}});
      break;
    default:
      SetDefaultProfile(Capa_Temperature.get(), {{-20, 0.6}, {0, 0.79}, {10, 0.91}, {20, 1.0}, {40, 1.12}});
  }
}

void TBattery::SetDefaultVMaxCharge_Rate() {
  // The abscissa is CapNomC10 divided by the charging current, in hours, and the ordinate is volts
  // per cell: 100 Ah charged at 10 A reads 2.647 V.
  SetDefaultProfile(VMaxCharge_Rate.get(), {{5, 2.73}, {7, 2.69}, {10, 2.647}, {20, 2.564}, {50, 2.454},
                                            {70, 2.413}, {100, 2.371}, {200, 2.287}});
}

void TBattery::SetDefaultDVGassShape() {
  // SOC against the share of the gassing amplitude that VBattCell adds to the voltage. The curve
  // starts from 0 at 0.8, the fallback for the start of gassing, so the voltage does not jump
  // there.
  if (IsLeadAcid(BattTechnol))
    SetDefaultProfile(DVGassShape.get(), {{0.8, 0}, {0.85, 0.025}, {0.91, 0.23}, {0.95, 0.523}, {0.97, 0.85},
                                          {1.0, 1.0}, {1.07, 1.07}, {1.15, 1.085}});
  else
    SetDefaultProfile(DVGassShape.get(), {});
}

void TBattery::SetDefaultNbCycleMax() {
  // Depth of discharge against number of cycles. CycleWear uses it so: from SOC 1.0 to 0.6 the
  // mean depth is 0.2, hence 0.4 / (4400 * 0.2) = 0.00045 of the life.
  if (BattTechnol == btPb_Open_Start || BattTechnol == btPb_Sealed_Start)
    SetDefaultProfile(NbCycleMax.get(), {{0.2, 1750}, {0.4, 750}, {0.6, 420}, {0.8, 250}, {1.0, 150}});
  else
    SetDefaultProfile(NbCycleMax.get(), {{0.2, 4400}, {0.4, 2000}, {0.6, 1200}, {0.8, 800}, {1.0, 500}});
}

bool TBattery::IsDefaultProfile(TBattProfile aProfile) const {
  TBattery temp;
  // The copy comes first because the default curves depend on the technology; this battery's own
  // profiles stay as they are.
  temp.CopyInst(*this);
  temp.SetDefaultProfiles();
  const TProfile* mine = GetProfile(aProfile);
  const TProfile* def = temp.GetProfile(aProfile);
  if (mine == nullptr || def == nullptr) return false;
  const int nDec = aProfile == bfCapa_DischRate ? 3 : 2;
  return mine->IsEqual(*def, 48, nDec, nDec, nDec, kBattNaN, kBattNaN) == 0;
}

void TBattery::AdjustSize(double aMaxCurrent, double aNomVoltage) {
  if (!(aMaxCurrent > 0)) return;
  // Sizes for 20 hours at the largest current: 50 A gives 1000 Ah. A zero, negative or NaN current
  // has already left the battery unchanged.
  CapNomC10 = 20 * aMaxCurrent;
  ResInterne = ValDefault(bpResInterne);
  ISelfDischRef = ValDefault(bpISelfDisch);
  // Rounds to whole cells, so the real voltage can differ from the one asked: 48 V needs 24 cells
  // of 2 V or 15 of 3.2 V. VNomCell must not be zero.
  NCellSerie = static_cast<int32_t>(std::nearbyint(aNomVoltage / VNomCell));
  Comment = "Dummy Battery C10 = " + ReStr(CapNomC10, 0, 0) + " Ah, " + ReStr(NCellSerie * VNomCell, 0, 0) + " " +
            UName_V();
  Commercial->Model = Comment;
  NomF = "Dummy.BTR";
}

}  // namespace tarvik
