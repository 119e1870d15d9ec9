#pragma once
// Whole runs of a variant on synthetic days at Greensboro: a bell of global irradiance from 6:00 to 18:00 (a share
// of it diffuse), the demo's components read from their files, and the run objects wired as the variant source
// wires them. One fixture for every kind of system: stand-alone and pumping cases, grid-connected sub-arrays of the
// demo's 400 W modules on its 5 kW inverters, and the run of any of them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pumping/pump.h"
#include "components/pumping/pump_controller.h"
#include "components/pv_module/pv_module.h"
#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/needs/user_needs.h"
#include "project/orientation/coll_plane.h"
#include "project/system/system.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/math/profile.h"
#include "util/text/dates.h"
#include "site/geo_site.h"

namespace tarvik::kind_run_test {

inline constexpr double kDeg = 0.017453292519943295;
inline constexpr double kWm2 = 0.0036;

inline std::string DemoFile(const std::string& aRelative) {
  return std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/" + aRelative;
}

// An object of the demo data read from its file (null when it cannot be read).
template <class T>
std::unique_ptr<T> ReadDemo(const std::string& aRelative) {
  auto probe = std::make_unique<T>();
  std::unique_ptr<TObjPV> obj;
  (void)ReadObjetPV(probe->ObjPVType, DemoFile(aRelative), obj);
  auto* t = dynamic_cast<T*>(obj.get());
  if (t == nullptr) return nullptr;
  obj.release();
  return std::unique_ptr<T>(t);
}

// The owner of a run's variables: meteo days, or (aCalcVariant) a variant's days.
class TDays : public TVarOwnerContext {
 public:
  TDays(TDate aBeg, TDate aEnd, tSystemType aKind, bool aCalcVariant = false)
      : fBeg(aBeg), fEnd(aEnd), fKind(aKind), fCalcVariant(aCalcVariant) {}
  bool IsMeteo() const override { return !fCalcVariant; }
  bool IsCalcVariant() const override { return fCalcVariant; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return fBeg; }
  TDate PeriodEnd() const override { return fEnd; }
  tSystemType SystemType() const override { return fKind; }

 private:
  TDate fBeg, fEnd;
  tSystemType fKind;
  bool fCalcVariant;
};

// aDays days from aFirst (they may run on into the next months): a bell of global from 6:00 to 18:00 peaking at aPeak
// (W/m2, 0 for dark days), aDiffuseShare of it diffuse, aTAmb and aWind the same every hour.
inline void FillBellDays(TMeteo& bMeteo, TDate aFirst, int aDays, double aPeak, double aDiffuseShare, double aTAmb,
                         double aWind) {
  bMeteo.DateDebF = aFirst;
  bMeteo.DateFinF = aFirst;
  TDateAddHours(bMeteo.DateFinF, 24 * aDays - 1);
  bMeteo.NewVarMeteo();
  TVarSimulList& mv = *bMeteo.VarMeteo;
  for (TVarIdent v : {viGlobHor, viDiffHor, viT_Amb, viWindVel})
    if (!mv.Contains(v)) mv.CreateAndAddVarSimul(v, vaHour, vsMeas, smSingle);
  for (int h = 1; h <= 24 * aDays; ++h) {
    const int hour = (h - 1) % 24;
    const double g = (hour >= 6 && hour <= 18) ? aPeak * std::sin(M_PI * (hour - 5.5) / 13.0) : 0.0;
    mv.VarSimulByIdent(viGlobHor)->SetValHorSingle(h, g * kWm2);
    mv.VarSimulByIdent(viDiffHor)->SetValHorSingle(h, aDiffuseShare * g * kWm2);
    mv.VarSimulByIdent(viT_Amb)->SetValHorSingle(h, aTAmb);
    mv.VarSimulByIdent(viWindVel)->SetValHorSingle(h, aWind);
  }
}

// The days as a meteo file read gives them: named, at Greensboro, the ambient temperature declared, their sums made.
inline void AsReadFile(TMeteo& bMeteo) {
  bMeteo.NomF = "Days.MET";
  bMeteo.SiteMet.Latitude = 36.1 * kDeg;
  bMeteo.SiteMet.Longitude = -79.95 * kDeg;
  bMeteo.SiteMet.TimeZone = -5;
  bMeteo.SetMetOption(meoTAmbDefined, true);
  bMeteo.VarMeteo->AccumValuesFromHours();
}

struct TWeather {
  TMeteo Meteo;
  TWeather(TDate aFirst, int aDays, double aPeak, double aDiffuseShare, double aTAmb, double aWind) {
    FillBellDays(Meteo, aFirst, aDays, aPeak, aDiffuseShare, aTAmb, aWind);
  }
  // aDays days from aMonth/1 of 2023 (at most the month's length), a third diffuse, a wind of 1 m/s.
  TWeather(int aMonth, int aDays, double aPeak, double aTAmb)
      : TWeather(TDate{23, static_cast<uint8_t>(aMonth), 1, 0, 0, 0}, aDays, aPeak, 1.0 / 3, aTAmb, 1.0) {}
  // Another meteo variable, the same every hour.
  void AddConstant(TVarIdent aVar, double aValue) {
    TVarSimulList& mv = *Meteo.VarMeteo;
    TVarSimul* v =
        mv.Contains(aVar) ? mv.VarSimulByIdent(aVar) : mv.CreateAndAddVarSimul(aVar, vaHour, vsMeas, smSingle);
    const int n = mv.VarSimulByIdent(viGlobHor)->NValHor;
    for (int h = 1; h <= n; ++h) v->SetValHorSingle(h, aValue);
  }
};

// No array losses but those a test sets: no mismatch, quality, LID or light soaking, no wiring resistance (the
// resistance as given, not a loss percentage).
inline void WithoutArrayLosses(TSubArray& sa) {
  sa.PMismMPP = 0;
  sa.PQualityModP = 0;
  sa.SetCalculBit(sa_bits::kDefaultPQuality, false);
  sa.SetCalculBit(sa_bits::kDefaultPMismMPP, false);
  sa.LIDLoss = 0;
  sa.SetCalcul2Bit(sa_bits::kLIDFromModule, false);
  sa.SetCalcul2Bit(sa_bits::kLightSoakFromModule, false);
  sa.RSCablageCh = 0;
  sa.SetCalculBit(sa_bits::kWiringLossPC, false);
  sa.SetCalculBit(sa_bits::kWiringLDefault, false);
}

// One optimizer of aType per module of sa, of aPNomkW at a flat 99 % (15 A out at most).
inline TConverter& AddFlatOptimizers(TSubArray& sa, tOptimizerType aType, double aPNomkW) {
  sa.SetCalculBit(sa_bits::kOptimizer, true);
  sa.OptimizerType = aType;
  sa.NOptSerie = sa.NModSerie;
  sa.Optimizer = std::make_unique<TOptimizer>(&sa);
  TConverter& c = *sa.Optimizer->Converter;
  c.PNomConv = aPNomkW;
  c.PThresh = 1;
  c.IMaxAC = 15;
  TProfile* p = c.NewOwnProfile();
  p->Mode = 1;
  p->RAZTableC(2);
  p->AddPoint(0, 0);
  p->AddPoint(10000, 0.99 * 10000);
  p->Compile(kPrfOptSortUnique | kPrfOptKeepNPtsEff);
  return c;
}

// One sub-array of the demo's 400 W modules, without the array losses a test does not ask for.
inline TSubArray& AddSubArray(TMainArray& aArray, int aNModSerie, int aNStrings) {
  auto sa = std::make_unique<TSubArray>(&aArray);
  sa->PVModule = ReadDemo<TPVModule>("PVModules/Tarvik_TarvikDemo400M.pan");
  sa->NomFPann = "Tarvik_TarvikDemo400M.pan";
  sa->NModSerie = aNModSerie;
  sa->NStringCh = aNStrings;
  sa->NInverter = 1;
  WithoutArrayLosses(*sa);
  TSubArray& ref = *sa;
  aArray.AddSubArray(std::move(sa));
  aArray.KTh = 29;
  aArray.KThVent = 0;
  return ref;
}

// The demo's modules and 5 kW inverters on sa: 13 modules in series, aStrings strings over aInverters inverters.
inline void SetDemoGridComponents(TSubArray& sa, int aStrings, int aInverters) {
  sa.PVModule = std::make_unique<TPVModule>();
  sa.Inverter = std::make_unique<TGridInverter>();
  EXPECT_EQ(sa.PVModule->ReadObjet(DemoFile("PVModules/Tarvik_TarvikDemo400M.pan")), 0);
  EXPECT_EQ(sa.Inverter->ReadObjet(DemoFile("Inverters/Generic_Grid_5kW.OND")), 0);
  sa.NomFPann = "Tarvik_TarvikDemo400M.pan";
  sa.NomFInverter = "Generic_Grid_5kW.OND";
  sa.NModSerie = 13;
  sa.NStringCh = aStrings;
  sa.NInverter = aInverters;
  sa.SetComponentsParentObj();
}

// A grid sub-array of the demo's components (SetDemoGridComponents) added to aArray, without the array losses a
// test does not ask for (aWithoutLosses), else with the sub-array's defaults.
inline TSubArray* AddGridSubArray(TMainArray& aArray, int aStrings, int aInverters, bool aWithoutLosses = true) {
  auto sa = std::make_unique<TSubArray>(&aArray);
  SetDemoGridComponents(*sa, aStrings, aInverters);
  if (aWithoutLosses) WithoutArrayLosses(*sa);
  TSubArray* out = sa.get();
  aArray.AddSubArray(std::move(sa));
  return out;
}

// The run of an array over the weather's days at Greensboro, on a plane tilted aTilt toward the equator, with a
// system and user's needs of its own. aSetUp may point the run at other objects or change them: it is called once
// the run's variables are made, before the run object (of class TRun) is.
template <class TRun = TVariantRun>
struct TRunOf {
  using TSetUp = std::function<void(TRunOf&, TRunObjects&)>;
  TGeoSite Site;
  TPlanCapteurs Plane;
  TSysteme Systeme;
  TUserNeeds Needs;
  std::unique_ptr<TDays> Owner;
  std::unique_ptr<TVarSimulList> List;
  std::unique_ptr<TRun> Run;
  TRunOf(TMeteo& aMeteo, TMainArray& aArray, double aTilt, tSystemType aKind = stGrid, const TSetUp& aSetUp = {},
         bool aCalcVariant = false) {
    Site.Latitude = 36.1 * kDeg;
    Site.Longitude = -79.95 * kDeg;
    Site.TimeZone = -5;
    Plane.FieldType = ftFixedPlane;
    Plane.InclPlR = aTilt * kDeg;
    Plane.AzPlR = 0;
    TRunObjects o;
    o.Meteo = &aMeteo;
    o.Site = &Site;
    o.Plane = &Plane;
    o.Array = &aArray;
    o.Systeme = &Systeme;
    o.UserNeeds = &Needs;
    o.SystemKind = aKind;
    o.DateDebS = aMeteo.DateDebF;
    o.DateFinS = aMeteo.DateFinF;
    Owner = std::make_unique<TDays>(o.DateDebS, o.DateFinS, aKind, aCalcVariant);
    List = std::make_unique<TVarSimulList>(Owner.get());
    List->DateBeg = o.DateDebS;
    List->DateEnd = o.DateFinS;
    CreateRunVariables(*List, Owner.get(), aKind);
    o.VarList = List.get();
    if (aSetUp) aSetUp(*this, o);
    Run = std::make_unique<TRun>(o);
  }
  // The whole run: eiSIM_SimulDone when it went through.
  tErrorRec Execute() {
    TSimulation sim(*Run);
    return sim.ExecSimulation();
  }
  // The whole run, which must go through without a fatal error.
  void Simulate() {
    EXPECT_EQ(Execute().ErrCode, eiSIM_SimulDone);
    EXPECT_TRUE(Run->ErrorList().HasNoFatalError()) << Run->ErrorList().DispMessages(27, 5);
  }
  // Over the whole period, in MJ (energies) or the variable's own unit.
  double Total(TVarIdent v) { return List->Contains(v) ? List->ValueN(v, 14, vaYear, uiMJ, 1.0) : 0.0; }
  double Sum(TVarIdent v) { return List->Contains(v) ? List->ValueN(v, 14, vaYear, uiNone, 1.0) : 0.0; }
};

// The run of a stand-alone or pumping case, on its own system and needs.
struct TKindRun : TRunOf<> {
  TKindRun(TWeather& aWeather, TMainArray& aArray, TSysteme& aSystem, const TUserNeeds* aNeeds, double aTilt)
      : TRunOf(aWeather.Meteo, aArray, aTilt, aSystem.SystemType, [&aSystem, aNeeds](TRunOf&, TRunObjects& o) {
          o.Systeme = &aSystem;
          o.UserNeeds = aNeeds;
        }) {}
  tErrorRec Simulate() { return Execute(); }
};

// The demo's 48 V OPzS battery (24 cells of 2 V, 500 Ah) with its PWM charge controller and household load, on
// aNStrings strings of aNModSerie modules.
struct TStandAloneCase {
  TMainArray Array;
  TSysteme Systeme;
  std::unique_ptr<TUserNeeds> Needs = ReadDemo<TUserNeeds>("Needs/Demo_Household.LOD");
  TStandAloneCase(int aNStrings, int aNModSerie = 2) {
    TSubArray& sa = AddSubArray(Array, aNModSerie, aNStrings);
    sa.Controller = ReadDemo<TSAController>("Regulators/Tarvik_DemoPWM48V60A.RLT");
    sa.NomFController = "Tarvik_DemoPWM48V60A.RLT";
    Systeme.SystemType = stBattery;
    Systeme.SetBit(kSysBitBattery, true);
    Systeme.Batterie = ReadDemo<TBattery>("Batteries/Tarvik_DemoOPzS2V500Ah.BTR");
    Systeme.NomFBattery = "Tarvik_DemoOPzS2V500Ah.BTR";
    Systeme.NBattSerie = 24;
    Systeme.NBattParall = 1;
    Systeme.TypeTempBatt = 1;
    Systeme.TempBattRef = 20;
    // What the variant's settings do for a controller of SOC thresholds on its system's battery: the voltages at
    // which it switches, from the battery's curves at its rated currents.
    auto* b = dynamic_cast<TBattery*>(Systeme.Batterie.get());
    if (b != nullptr && sa.Controller != nullptr) {
      TSAController& ctrl = *sa.Controller;
      (void)ctrl.SetAssociatedBattery(b);
      if (ctrl.SpecSOCThresholds())
        ctrl.SetVRefFromSOCThresholds(b, ctrl.IMax_ChargeSpec, ctrl.IMax_DischSpec, ctrl.IMax_BackUpSpec,
                                      ctrl.RegTempBRef);
      else
        ctrl.SetSOCFromVRefThresholds(b, ctrl.IMax_ChargeSpec, ctrl.IMax_DischSpec, ctrl.IMax_BackUpSpec,
                                      ctrl.RegTempBRef);
    }
  }
};

// The demo's 1 kW centrifugal pump behind an MPPT converter of 1.2 kW, fed by two strings of two of the demo's
// modules, lifting lake water 10 m into a 20 m3 tank that the demo village draws from.
struct TPumpingCase {
  TMainArray Array;
  TSysteme Systeme;
  std::unique_ptr<TUserNeeds> Needs = ReadDemo<TUserNeeds>("Needs/Demo_Water_Village.LOD");
  TPumpingCase() {
    TSubArray& sa = AddSubArray(Array, 2, 2);
    auto ctrl = std::make_unique<TPmpController>();
    ctrl->TypeRegulPmp = rpMPPT_DCConv;
    ctrl->Converter = std::make_unique<TConverter>(ctrl.get());
    ctrl->SetConverterFromType(rpMPPT_DCConv);
    TConverter& cv = *ctrl->Converter;
    cv.PNomConv = 1.2;
    cv.VMppMin = 40;
    cv.VMPPMax = 150;
    cv.PThresh = 20;
    cv.EfficMax = 96;
    cv.EfficEuro = 94;
    (void)cv.SetAutoProfile(0, false);
    sa.Controller = std::move(ctrl);
    Systeme.SystemType = stPumping;
    Systeme.Pump = ReadDemo<TPump>("Pumps/Demo_Centrifugal_1kW.PMP");
    Systeme.NomFPump = "Demo_Centrifugal_1kW.PMP";
    Systeme.PmpSystLayout = plLake;
    Systeme.StaticDepth = -10;
    Systeme.TankVolume = 20;
    Systeme.TankDiameter = 3;
  }
};

}  // namespace tarvik::kind_run_test
