/*
 * Sizes a grid-connected system from the one quantity the user gives, area, nominal power or
 * yearly energy, and derives the other two with the output of the twelve months. An object starts
 * from the hidden parameters, may then be overwritten by a read or a copy, and is computed in
 * place on its public fields. The computation reads the monthly irradiation on the plane, so the
 * caller must have run the meteo for the year first. The loan rate makes a round trip: it comes
 * from the shared preferences at construction and returns there at destruction if it was changed
 * meanwhile.
 */
#include "tools/presizing/dimens_grid.h"

#include <algorithm>
#include <cmath>

#include "base/environment/init_var.h"
#include "base/environment/params.h"
#include "base/objects/tag_pv_object.h"
#include "tools/presizing/dimens_isole.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_int.h"
#include "util/tags/tags_real.h"

namespace tarvik {

TDimensGrid::TDimensGrid() : TObjPV(pvDimensGrid, nullptr) {
  // Bits 8 and 9: the site and the system of the wizard still to be defined.
  SetModifVal(768);
  SetDefaultValues();
}

TDimensGrid::~TDimensGrid() {
  // Only a rate edited on this object goes back: a model freed unedited (the chooser's loaded copy, a new instance,
  // a copy) would otherwise put its own rate in place of the one the user last typed.
  const auto hundredths = [](double aRate) { return static_cast<int32_t>(std::lround(aRate * 100)); };
  // Both rates are compared in hundredths, the integer unit of LastRate: 5.25 becomes 525, and an
  // edit to 5.252 also rounds to 525 and writes nothing. This is why fRateTaken has to follow
  // TauxInteret wherever the rate arrives other than by an edit.
  if (InitVar && hundredths(TauxInteret) != hundredths(fRateTaken)) InitVar->LastRate = hundredths(TauxInteret);
}

std::unique_ptr<TTaggedObject> TDimensGrid::NewInstance() const { return std::make_unique<TDimensGrid>(); }

void TDimensGrid::SetDefaultValues() {
  const TParams& p = GlobalParams();
  // Position 0 is a filler, so that the choices 1..3 index the arrays directly. The parameters are
  // percentages and the fields fractions: 12 becomes 0.12.
  EfficModule = {0, p.GetVal(pi_MonoModEff, 12) / 100, p.GetVal(pi_PolyModEff, 10.5) / 100,
                 p.GetVal(pi_ThfModEff, 6) / 100};
  TemperCorr = {0, p.GetVal(pi_FreeTempCorr, 96) / 100, p.GetVal(pi_VentTempCorr, 95) / 100,
                p.GetVal(pi_NoventTempCorr, 93) / 100};
  CorrWiring = p.GetVal(pi_Ohm_MismLoss, 95) / 100;
  CorrIAM = p.GetVal(pi_IAMLoss, 97) / 100;
  EfficOndul = p.GetVal(pi_InvEffic, 92) / 100;
  Duration = p.GetVal(pi_LoanDur, 20);
  PrixMod1 = p.GetVal(pi_ModCost_1K, 5);
  PrixMod10 = p.GetVal(pi_ModCost_10K, 4.5);
  PrixMod100 = p.GetVal(pi_ModCost_100K, 3.9);
  PrixMod1000 = p.GetVal(pi_ModCost_GT100K, 3.5);
  PrixCustom = p.GetVal(pi_ModCost_Custom, 1.3);
  PrixSpecInv = {0, p.GetVal(pi_InvCost_LT5K, 800), p.GetVal(pi_InvCost_GT5K, 700), p.GetVal(pi_InvCost_GT20K, 600)};
  PrixSpecSupp = {0, p.GetVal(pi_SupportFlat, 0.65), p.GetVal(pi_FacadeIntegr, 1), p.GetVal(pi_SupportFree, 0.6)};
  PrixSpecTransp = p.GetVal(pi_TranspMountGrid, 1500);
  PrixSpecMaint = p.GetVal(pi_MaintenanceCost, 80);
  ScalingExp = p.GetVal(pi_ScaleExpFactor, 0.8);
  // Without preferences the rate starts at 0, and the destructor has nowhere to write it back.
  TauxInteret = InitVar ? InitVar->LastRate / 100.0 : 0.0;
  fRateTaken = TauxInteret;
}

// The tags are given the addresses of this object's fields. Investment, EnergyCost and EOutOndul
// get none, so after a read the monthly output is filled by the next CalculSysteme.
void TDimensGrid::SetTagList(int options) {
  TObjPV::SetTagList(options);
  const int32_t ind = TagList->NSPIndent;
  AddPresizingPlaneTags(*TagList, ind, Site, Meteo, Horizon, (options & 1) != 0, this);
  TagList->AddNew<TTagByte>("TypeSpec", &TypeSpec, ind);
  TagList->AddNew<TTagByte>("TypeModule", &TypeModule, ind);
  TagList->AddNew<TTagByte>("Technology", &Technology, ind);
  TagList->AddNew<TTagByte>("Mounting", &Mounting, ind);
  TagList->AddNew<TTagByte>("Ventilation", &Ventilation, ind);
  auto real = [&](const char* name, double* v, int dec) { TagList->AddNew<TTagReal>(name, v, ind, 0, dec, 4); };
  auto reals3 = [&](const char* name, std::array<double, 4>& v, int dec) {
    // Starts at position 1 and covers three values, which keeps the filler at position 0 out of
    // the file.
    TagList->AddNew<TTagRealArray>(name, &v[1], ind, 0, 3, dec, 4);
  };
  real("SurfActive", &SurfActive, 1);
  real("ArrayPNom", &ArrayPNom, 3);
  real("AnnualYield", &AnnualYield, 3);
  real("EspaceRatio", &EspaceRatio, 3);
  real("ModulePNom", &ModulePNom, 2);
  real("PrixSpecMod", &PrixSpecMod, 2);
  real("PrixInverter", &PrixInverter, 2);
  reals3("EfficModule", EfficModule, 3);
  reals3("TemperCorr", TemperCorr, 3);
  real("CorrWiring", &CorrWiring, 3);
  real("CorrIAM", &CorrIAM, 3);
  real("EfficOndul", &EfficOndul, 3);
  real("PrixMod1", &PrixMod1, 2);
  real("PrixMod10", &PrixMod10, 2);
  real("PrixMod100", &PrixMod100, 2);
  real("PrixMod1000", &PrixMod1000, 2);
  real("PrixCustom", &PrixCustom, 2);
  reals3("PrixSpecInv", PrixSpecInv, 2);
  reals3("PrixSpecSupp", PrixSpecSupp, 2);
  real("PrixSpecTransp", &PrixSpecTransp, 2);
  real("PrixSpecMaint", &PrixSpecMaint, 2);
  real("ScalingExp", &ScalingExp, 3);
  real("TauxInteret", &TauxInteret, 3);
  real("Duration", &Duration, 0);
}

void TDimensGrid::CopyInst(const TObjPV& source) {
  // A source of another class leaves this object untouched.
  const auto* s = dynamic_cast<const TDimensGrid*>(&source);
  if (s == nullptr) return;
  TObjPV::CopyInst(source);
  Site.CopyInst(s->Site);
  Meteo.TypeCalcul = s->Meteo.TypeCalcul;
  // The cast is there to reach the source's plane, which is read and not changed. The monthly
  // irradiations are not copied here, so the copy's meteo has to be computed before its
  // CalculSysteme.
  Meteo.OrientParams() = const_cast<TDimensGrid*>(s)->Meteo.OrientParams();
  TypeSpec = s->TypeSpec, TypeModule = s->TypeModule, Technology = s->Technology, Mounting = s->Mounting,
  Ventilation = s->Ventilation;
  SurfActive = s->SurfActive, ArrayPNom = s->ArrayPNom, AnnualYield = s->AnnualYield;
  EspaceRatio = s->EspaceRatio, ModulePNom = s->ModulePNom, PrixSpecMod = s->PrixSpecMod,
  PrixInverter = s->PrixInverter;
  EfficModule = s->EfficModule, TemperCorr = s->TemperCorr;
  CorrWiring = s->CorrWiring, CorrIAM = s->CorrIAM, EfficOndul = s->EfficOndul;
  PrixMod1 = s->PrixMod1, PrixMod10 = s->PrixMod10, PrixMod100 = s->PrixMod100, PrixMod1000 = s->PrixMod1000,
  PrixCustom = s->PrixCustom;
  PrixSpecInv = s->PrixSpecInv, PrixSpecSupp = s->PrixSpecSupp;
  PrixSpecTransp = s->PrixSpecTransp, PrixSpecMaint = s->PrixSpecMaint, ScalingExp = s->ScalingExp,
  TauxInteret = s->TauxInteret, Duration = s->Duration;
  fRateTaken = TauxInteret;
  Investment = s->Investment, EnergyCost = s->EnergyCost;
  EOutOndul = s->EOutOndul;
}

tErrorRec TDimensGrid::Read(TDOSStr& stream) {
  const tErrorRec rec = TObjPV::Read(stream);
  fRateTaken = TauxInteret;
  // Meteo refers to the horizon by a plain pointer, so it is set again once the read may have
  // replaced the object.
  PresizingAttachHorizon(Meteo, Horizon);
  // The plane is fixed and only its tilt and azimuth are stored: the monthly meteo computes on them, not on the
  // orientation a new model starts with.
  TOrientParams& o = Meteo.OrientParams();
  o.InstTilt = o.Tilt;
  o.InstAzim = o.Azim;
  return rec;
}

tErrorRec TDimensGrid::ReadLegacyBody(TDOSStr& stream) {
  tErrorRec rec = PresizingReadLegacyMeteo(stream, Site, Meteo, Horizon, this);
  if (rec.HasFatalError()) return rec;
  // The sixth byte is read to keep the stream at the right position; its value is dropped.
  uint8_t choices[6] = {};
  for (uint8_t& c : choices) c = stream.ReadByte();
  bool complete = stream.IOError == 0;
  TypeSpec = choices[0], TypeModule = choices[1], Technology = choices[2], Mounting = choices[3],
  Ventilation = choices[4];
  double r[32] = {};
  // The size is checked before reading, so a short file never gives half a set: no real is read, r
  // stays at zero, all 32 fields become 0 and the error is returned.
  complete = complete && PresizingRealsLeft(stream, 32);
  if (complete) (void)stream.ReadReals(r, 32);
  // The order is the order of the values in the file, so an entry cannot be moved or inserted
  // without misreading what follows it.
  double* fields[32] = {&SurfActive,      &ArrayPNom,       &AnnualYield,     &EspaceRatio,     &ModulePNom,
                        &PrixSpecMod,     &PrixInverter,    &EfficModule[1],  &EfficModule[2],  &EfficModule[3],
                        &TemperCorr[1],   &TemperCorr[2],   &TemperCorr[3],   &CorrWiring,      &CorrIAM,
                        &EfficOndul,      &PrixMod1,        &PrixMod10,       &PrixMod100,      &PrixMod1000,
                        &PrixCustom,      &PrixSpecInv[1],  &PrixSpecInv[2],  &PrixSpecInv[3],  &PrixSpecSupp[1],
                        &PrixSpecSupp[2], &PrixSpecSupp[3], &PrixSpecTransp,  &PrixSpecMaint,   &ScalingExp,
                        &TauxInteret,     &Duration};
  for (int k = 0; k < 32; ++k) *fields[k] = r[k];
  (void)stream.ReadUpToCLN(128);
  if (!complete || stream.IOError != 0) rec = PresizingCutError(stream, "Reading the grid pre-sizing");
  return rec;
}

void TDimensGrid::CalculSysteme() {
  // Choices read from a file outside 1..3 are looked up at the nearest, and kept as they are.
  const int t = std::clamp<int>(Technology, 1, 3), v = std::clamp<int>(Ventilation, 1, 3);
  // Quantities left at zero or below are raised to a small positive value before they serve as
  // input.
  SurfActive = std::max(SurfActive, 1.0);
  ArrayPNom = std::max(ArrayPNom, 0.1);
  AnnualYield = std::max(AnnualYield, 0.1);
  double e = EfficModule[static_cast<size_t>(t)];
  if (TypeModule == 2) e *= EspaceRatio;
  // An efficiency that is not positive gives no area: the area stays as it is.
  const bool eOk = e > 0;
  // At an efficiency of 0.12, 20 m² give 2.4 kWp, and 2.4 kWp need 20 m². A given yearly energy
  // starts from a trial array of 1 kWp, rescaled after the monthly sum.
  switch (TypeSpec) {
    case 1: ArrayPNom = SurfActive * e; break;
    case 2: if (eOk) SurfActive = ArrayPNom / e; break;
    case 3: ArrayPNom = 1; break;
    default: break;
  }
  const double k = TemperCorr[static_cast<size_t>(v)] * CorrWiring * CorrIAM * EfficOndul;
  EOutOndul[13] = 0;
  for (int m = 1; m <= 12; ++m) {
    // MJ/m² on the plane times kWp gives MJ: the nominal power is that at 1 kW/m².
    EOutOndul[static_cast<size_t>(m)] = PlaneIrradiation(m) * ArrayPNom * k;
    EOutOndul[13] += EOutOndul[static_cast<size_t>(m)];
  }
  if (TypeSpec == 1 || TypeSpec == 2) {
    AnnualYield = EOutOndul[13] / 3600;
  } else if (TypeSpec == 3) {
    // The floor keeps the two divisions below defined when the plane receives nothing.
    EOutOndul[13] = std::max(EOutOndul[13], 1.0);
    // If the trial 1 kWp yields 3600 MJ (1 MWh) and 3 MWh are asked, the power becomes 3 kWp.
    ArrayPNom = AnnualYield / (EOutOndul[13] / 3600);
    if (eOk) SurfActive = ArrayPNom / e;
    // The output is proportional to the power, so scaling the trial months replaces a second pass.
    // In the same example f is 3, and position 13 ends at 10800 MJ, the 3 MWh asked.
    const double f = AnnualYield * 3600 / EOutOndul[13];
    for (int m = 1; m <= 13; ++m) EOutOndul[static_cast<size_t>(m)] *= f;
  }
}

void RegisterDimensGridClass() {
  RegisterObjPVClass(pvDimensGrid, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TDimensGrid>(); });
}

}  // namespace tarvik
