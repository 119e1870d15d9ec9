#include "project/project/demo_off_grid.h"

#include <filesystem>

#include "base/objects/hydraulic_circuit.h"
#include "components/converters/converter.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/needs/user_needs.h"
#include "project/project/demo_project.h"
#include "project/system/system.h"
#include "project/variant/demo_array.h"

namespace fs = std::filesystem;

namespace tarvik {

namespace {

constexpr const char* kDemoBatteryFile = "Tarvik_DemoOPzS2V500Ah.BTR";
constexpr const char* kDemoChargeControllerFile = "Tarvik_DemoPWM48V60A.RLT";
constexpr const char* kDemoGensetFile = "Tarvik_DemoGenset3kW.GEN";
constexpr const char* kDemoPumpFile = "Demo_Centrifugal_1kW.PMP";
constexpr const char* kDemoStandAloneModuleFile = "Tarvik_TarvikDemo330M.pan";

// The grid demo's project and plane taken for another system kind: its one sub-array of demo modules keeps the
// plane, and loses the inverter an off-grid system has no use for.
std::unique_ptr<TVCalcul> OffGridVariant(std::shared_ptr<TProjet> aProject, tSystemType aKind, const TUserNeeds& aNeeds,
                                         const char* aModule, int aNModSerie, int aNStrings) {
  std::unique_ptr<TVCalcul> v = BuildDemoVariant(std::move(aProject));
  v->Systeme->SystemType = aKind;
  TSubArray& sa = *v->MainArray()->SubArray(1);
  sa.Comment = "Array";
  sa.NomFInverter.clear();
  sa.PNomAC_InMPPT = 0;
  sa.NModSerie = aNModSerie;
  sa.NStringCh = aNStrings;
  SetDemoArrayModule(*v, aModule);
  v->UserNeeds->CopyInst(aNeeds);
  return v;
}

std::shared_ptr<TProjet> OffGridProject(const TGeoSite& aSite, const char* aFile, tSystemType aKind,
                                        const std::string& aComment) {
  std::shared_ptr<TProjet> p = BuildDemoProject(aSite);
  p->NomF = aFile;
  p->Comment = aComment;
  p->SetSystemTypeBit(aKind);
  return p;
}

tErrorRec WriteProject(TProjet& aProject, TVCalcul& aVariant, const std::string& aFolder) {
  tErrorRec rec = aProject.WriteObj(aProject.NomF, aFolder);
  if (rec.HasFatalError()) return rec;
  return aVariant.WriteObj(fs::path(aProject.NomF).replace_extension(".VC0").string(), aFolder);
}

// A component of the demo folder, for the variant to write what it holds of it (the battery's pack, the genset's
// use); null when it cannot be read.
std::unique_ptr<TObjPV> DemoComponent(tObjPVType aKind, const fs::path& aFile, TObjPV* aParent) {
  std::unique_ptr<TObjPV> obj;
  if (ReadObjetPV(aKind, aFile.string(), obj).HasErrorOrWarning() || !obj) return nullptr;
  obj->NomF = aFile.filename().string();
  obj->SetParentObj(aParent);
  return obj;
}

tErrorRec ReadNeeds(const fs::path& aFile, TUserNeeds& bNeeds) {
  tErrorRec rec;
  if (bNeeds.ReadObjet(aFile.string()) != 0) rec = bNeeds.LastReadError;
  if (rec.IsEmpty() && bNeeds.LastReadError.HasFatalError()) rec = bNeeds.LastReadError;
  return rec;
}

}  // namespace

std::unique_ptr<TPmpController> BuildDemoPumpController() {
  auto c = std::make_unique<TPmpController>();
  c->Comment = "Tarvik Demo MPPT converter 1200 W for pumps";
  c->Commercial->Manufacturer = "Tarvik";
  c->Commercial->Model = "Demo MPPT converter 1200 W";
  c->Commercial->DataSource = "Made-up demonstration values";
  c->Commercial->YearBeg = "2020";
  c->TypeRegulPmp = rpMPPT_DCConv;
  c->Converter = std::make_unique<TConverter>(c.get());
  c->SetConverterFromType(rpMPPT_DCConv);
  c->PNomPompe = 1.0;
  c->VNomPompe = 48;
  TConverter& cv = *c->Converter;
  // An input window for two to three of the demo's 400 W modules in series, an output at the pump's voltage.
  cv.PNomConv = 1.2;
  cv.PMaxOUT = 1.2;
  cv.VOutConv = 48;
  cv.VMppMin = 40;
  cv.VMPPMax = 150;
  cv.VmppNom = 80;
  cv.VAbsMax = 160;
  cv.PThresh = 20;
  cv.EfficMax = 96;
  cv.EfficEuro = 94;
  (void)cv.SetAutoProfile(0, false);
  c->NomF = kDemoPumpControllerFile;
  return c;
}

std::unique_ptr<TVCalcul> BuildStandAloneDemoVariant(std::shared_ptr<TProjet> aProject, const TUserNeeds& aHousehold) {
  // A PWM controller ties the array to the battery's voltage: the array's maximum power point must lie a little
  // above the charging voltage of 24 cells (2.35 V each, 56 V), never far above it (the power between goes
  // unused). Two modules of 60 cells in series (34.0 V each) give 68 V at 25 C and about 60 V in the sun at 55 C;
  // two of 72 cells would give 82 V and 72 V, a quarter of their power lost at 54 V. One string of two 330 W
  // modules (0.66 kWp) charges 24 cells of 500 Ah (48 V, 24 kWh) for the household's 1.5 kWh a day; the genset
  // backs the battery up when it runs low in the winter.
  std::unique_ptr<TVCalcul> v =
      OffGridVariant(std::move(aProject), stBattery, aHousehold, kDemoStandAloneModuleFile, 2, 1);
  v->Comment = "Stand-alone household, 48 V OPzS battery, back-up genset";
  v->MainArray()->SubArray(1)->NomFController = kDemoChargeControllerFile;
  TSysteme& s = *v->Systeme;
  s.SetBit(kSysBitBattery, true);
  s.SetBit(kSysBitBackUp, true);
  s.NomFBattery = kDemoBatteryFile;
  s.NomFGenset = kDemoGensetFile;
  s.PEffBackUp = 3;  // kW, the genset's whole power
  s.NBattSerie = 24;
  s.NBattParall = 1;
  // The pre-sizing at the pack's voltage: the system dialog proposes the counts of the pack as it is.
  s.PreSizingUBattery = 48;
  s.TypeTempBatt = 1;
  s.TempBattRef = 20;
  return v;
}

std::unique_ptr<TVCalcul> BuildPumpingDemoVariant(std::shared_ptr<TProjet> aProject, const TUserNeeds& aWater) {
  // The village draws 8136 m3 a year (30 m3 a day at most) from a lake 10 m below: at least 8136 m3 x 10 m x
  // 2.725 Wh/(m3 m) = 222 kWh of hydraulic energy a year, some 500 to 600 kWh at a small centrifugal pump (40 to
  // 45 % efficient) with the pipe's losses. One string of two 400 W modules (0.8 kWp, 82 V at the converter's nominal 80 V) gives
  // about 1300 kWh a year, twice what the pump takes, the rest unused in the seasons of little draw; the tank
  // of 60 m3 holds two days of the largest draw, for the dull days. (Two strings, 1.6 kWp, into a 20 m3 tank left
  // 72 % of the array's energy unused.)
  std::unique_ptr<TVCalcul> v = OffGridVariant(std::move(aProject), stPumping, aWater, kDemoModuleFile, 2, 1);
  v->Comment = "Village water: lake, centrifugal pump, 60 m3 tank";
  v->MainArray()->SubArray(1)->NomFController = kDemoPumpControllerFile;
  TSysteme& s = *v->Systeme;
  s.NomFPump = kDemoPumpFile;
  s.PmpSystLayout = plLake;
  s.StaticDepth = -10;
  s.PumpDepth = -12;  // the deep-well pump lies 2 m under the lake's surface
  s.TankVolume = 60;
  s.TankDiameter = 5;  // 3.1 m high
  s.FeedingAltit = 5;  // the tank's inlet, 5 m above the ground
  auto circuit = std::make_unique<TCircuit>(ftWater, &s);
  circuit->AddPipe(40, "DN40");
  s.HydroCircuit = std::move(circuit);
  return v;
}

tErrorRec WriteOffGridDemoProjects(const std::string& aDemo, const std::string& aFolder) {
  const fs::path demo(aDemo);
  TGeoSite site;
  tErrorRec rec = ReadGeoSiteFile((demo / "Sites" / "Greensboro_USA.SIT").string(), site);
  if (rec.HasFatalError()) return rec;
  TUserNeeds household, water;
  rec = ReadNeeds(demo / "Needs" / "Demo_Household.LOD", household);
  if (rec.HasFatalError()) return rec;
  rec = ReadNeeds(demo / "Needs" / "Demo_Water_Village.LOD", water);
  if (rec.HasFatalError()) return rec;

  std::shared_ptr<TProjet> sa =
      OffGridProject(site, kDemoStandAloneProjectFile, stBattery, "Stand-alone demo at " + site.SiteName);
  sa->CheminS = aFolder;
  std::unique_ptr<TVCalcul> saVariant = BuildStandAloneDemoVariant(sa, household);
  TSysteme& sys = *saVariant->Systeme;
  sys.Batterie = DemoComponent(pvBattery, demo / "Batteries" / kDemoBatteryFile, &sys);
  sys.Generatrice = DemoComponent(pvGenerator, demo / "Gensets" / kDemoGensetFile, &sys);
  if (!sys.Batterie || !sys.Generatrice) {
    rec.SetError(ebIOF_FileNotFound, {}, !sys.Batterie ? kDemoBatteryFile : kDemoGensetFile);
    return rec;
  }
  rec = WriteProject(*sa, *saVariant, aFolder);
  if (rec.HasFatalError()) return rec;

  std::shared_ptr<TProjet> pp =
      OffGridProject(site, kDemoPumpingProjectFile, stPumping, "Pumping demo at " + site.SiteName);
  pp->CheminS = aFolder;
  std::unique_ptr<TVCalcul> ppVariant = BuildPumpingDemoVariant(pp, water);
  ppVariant->Systeme->Pump = DemoComponent(pvPump, demo / "Pumps" / kDemoPumpFile, ppVariant->Systeme.get());
  if (!ppVariant->Systeme->Pump) {
    rec.SetError(ebIOF_FileNotFound, {}, kDemoPumpFile);
    return rec;
  }
  return WriteProject(*pp, *ppVariant, aFolder);
}

tErrorRec WriteDemoPumpController(const std::string& aFolder) {
  std::unique_ptr<TPmpController> c = BuildDemoPumpController();
  return c->WriteObj(c->NomF, aFolder);
}

}  // namespace tarvik
