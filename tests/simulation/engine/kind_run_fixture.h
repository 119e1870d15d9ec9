#pragma once
// Whole runs of a stand-alone or pumping variant on synthetic days at Greensboro: a bell of global irradiance from
// 6:00 to 18:00 (a third of it diffuse), the demo's components read from their files, and the run objects wired as
// the variant source wires them.
#include <cmath>
#include <memory>
#include <string>

#include "components/converters/converter.h"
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

class TDays : public TVarOwnerContext {
 public:
  TDays(TDate aBeg, TDate aEnd, tSystemType aKind) : fBeg(aBeg), fEnd(aEnd), fKind(aKind) {}
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return fBeg; }
  TDate PeriodEnd() const override { return fEnd; }
  tSystemType SystemType() const override { return fKind; }

 private:
  TDate fBeg, fEnd;
  tSystemType fKind;
};

// aDays days from aMonth/1 of 2023 (at most the month's length); aPeak the noon global (W/m2), 0 for dark days.
struct TWeather {
  TMeteo Meteo;
  TWeather(int aMonth, int aDays, double aPeak, double aTAmb) {
    Meteo.DateDebF = TDate{23, static_cast<uint8_t>(aMonth), 1, 0, 0, 0};
    Meteo.DateFinF = TDate{23, static_cast<uint8_t>(aMonth), static_cast<uint8_t>(aDays), 23, 0, 0};
    Meteo.NewVarMeteo();
    TVarSimulList& mv = *Meteo.VarMeteo;
    for (TVarIdent v : {viGlobHor, viDiffHor, viT_Amb, viWindVel})
      if (!mv.Contains(v)) mv.CreateAndAddVarSimul(v, vaHour, vsMeas, smSingle);
    for (int h = 1; h <= 24 * aDays; ++h) {
      const int hour = (h - 1) % 24;
      const double g = (hour >= 6 && hour <= 18) ? aPeak * std::sin(M_PI * (hour - 5.5) / 13.0) : 0.0;
      mv.VarSimulByIdent(viGlobHor)->SetValHorSingle(h, g * kWm2);
      mv.VarSimulByIdent(viDiffHor)->SetValHorSingle(h, g / 3 * kWm2);
      mv.VarSimulByIdent(viT_Amb)->SetValHorSingle(h, aTAmb);
      mv.VarSimulByIdent(viWindVel)->SetValHorSingle(h, 1.0);
    }
  }
};

// One sub-array of the demo's 400 W modules, without the array losses a test does not ask for.
inline TSubArray& AddSubArray(TMainArray& aArray, int aNModSerie, int aNStrings) {
  auto sa = std::make_unique<TSubArray>(&aArray);
  sa->PVModule = ReadDemo<TPVModule>("PVModules/Tarvik_TarvikDemo400M.pan");
  sa->NomFPann = "Tarvik_TarvikDemo400M.pan";
  sa->NModSerie = aNModSerie;
  sa->NStringCh = aNStrings;
  sa->NInverter = 1;
  sa->PMismMPP = 0;
  sa->PQualityModP = 0;
  sa->SetCalculBit(sa_bits::kDefaultPQuality, false);
  sa->SetCalculBit(sa_bits::kDefaultPMismMPP, false);
  sa->LIDLoss = 0;
  sa->RSCablageCh = 0;
  sa->SetCalculBit(sa_bits::kWiringLossPC, false);
  sa->SetCalculBit(sa_bits::kWiringLDefault, false);
  TSubArray& ref = *sa;
  aArray.AddSubArray(std::move(sa));
  aArray.KTh = 29;
  aArray.KThVent = 0;
  return ref;
}

// The run of an array and system over the weather's days, on a plane tilted aTilt toward the equator.
struct TKindRun {
  TGeoSite Site;
  TPlanCapteurs Plane;
  std::unique_ptr<TDays> Owner;
  std::unique_ptr<TVarSimulList> List;
  std::unique_ptr<TVariantRun> Run;
  TKindRun(TWeather& aWeather, TMainArray& aArray, TSysteme& aSystem, const TUserNeeds* aNeeds, double aTilt) {
    Site.Latitude = 36.1 * kDeg;
    Site.Longitude = -79.95 * kDeg;
    Site.TimeZone = -5;
    Plane.FieldType = ftFixedPlane;
    Plane.InclPlR = aTilt * kDeg;
    Plane.AzPlR = 0;
    TRunObjects o;
    o.Meteo = &aWeather.Meteo;
    o.Site = &Site;
    o.Plane = &Plane;
    o.Array = &aArray;
    o.Systeme = &aSystem;
    o.UserNeeds = aNeeds;
    o.SystemKind = aSystem.SystemType;
    o.DateDebS = aWeather.Meteo.DateDebF;
    o.DateFinS = aWeather.Meteo.DateFinF;
    Owner = std::make_unique<TDays>(o.DateDebS, o.DateFinS, aSystem.SystemType);
    List = std::make_unique<TVarSimulList>(Owner.get());
    List->DateBeg = o.DateDebS;
    List->DateEnd = o.DateFinS;
    CreateRunVariables(*List, Owner.get(), aSystem.SystemType);
    o.VarList = List.get();
    Run = std::make_unique<TVariantRun>(o);
  }
  tErrorRec Simulate() {
    TSimulation sim(*Run);
    return sim.ExecSimulation();
  }
  // Over the whole period, in MJ (energies) or the variable's own unit.
  double Total(TVarIdent v) { return List->Contains(v) ? List->ValueN(v, 14, vaYear, uiMJ, 1.0) : 0.0; }
  double Sum(TVarIdent v) { return List->Contains(v) ? List->ValueN(v, 14, vaYear, uiNone, 1.0) : 0.0; }
};

// The demo's 48 V OPzS battery (24 cells of 2 V, 500 Ah) with its PWM charge controller and household load, on
// aNStrings strings of aNModSerie modules.
struct TStandAloneCase {
  TMainArray Array;
  TSysteme Systeme;
  std::unique_ptr<TUserNeeds> Needs = ReadDemo<TUserNeeds>("Needs/Demo_Household.LOD");
  TStandAloneCase(int aNStrings, int aNModSerie = 2) {
    TSubArray& sa = AddSubArray(Array, aNModSerie, aNStrings);
    sa.Controller = ReadDemo<TSAController>("Controllers/Tarvik_DemoPWM48V60A.RLT");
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
