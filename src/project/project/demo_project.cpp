#include "project/project/demo_project.h"

#include <filesystem>

#include "project/economics/carbon_balance.h"
#include "project/economics/eco_demo.h"
#include "project/project/variant_files.h"
#include "project/system/system.h"
#include "project/variant/demo_array.h"
#include "project/variant/en_incidente.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"
#include "util/tags/tags_real.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/string_utils.h"

namespace fs = std::filesystem;

namespace tarvik {

std::unique_ptr<TProjet> BuildDemoProject(const TGeoSite& aSite) {
  auto p = std::make_unique<TProjet>(false);
  p->Comment = "Grid-connected demo at " + aSite.SiteName;
  p->NomF = kDemoProjectFile;
  p->DateProjet = MakeTDate(2026, 12, 17, 9, 0, 0);
  p->SetSitePrj(aSite);
  p->SitePrj.NomF = "Greensboro_USA.SIT";
  p->NomFMeteo = kDemoMeteoFile;
  p->SetSystemTypeBit(stGrid);
  p->SetPerezUse(true);
  p->Albedo.fill(0.2);
  p->Client.Comment = "Tarvik demonstration";
  return p;
}

namespace {
constexpr double kDemoDeg = 0.017453292519943295;
}  // namespace

std::unique_ptr<TVCalcul> BuildDemoVariant(std::shared_ptr<TProjet> aProject) {
  auto v = std::make_unique<TVCalcul>(std::move(aProject));
  v->Comment = "Fixed plane 30 deg toward the equator";
  TPlanCapteurs& pc = *v->fLegacyEnIncidente->PlanCapteurs;
  pc.FieldType = ftFixedPlane;
  pc.IsDefined = true;
  pc.InclPlR = kDemoPlaneTiltDeg * kDemoDeg;
  pc.InclPlMulti[1] = pc.InclPlR;
  pc.AzPlR = 0.0;  // azimuths count from the equator
  v->Systeme->SystemType = stGrid;
  v->Systeme->Calcul = 0;
  // One sub-array: one string of 15 demo modules of 400 W on the 5 kW demo inverter, 6.0 kWp.
  BuildDemoArray(*v);
  return v;
}

tErrorRec WriteDemoProject(const TGeoSite& aSite, const std::string& aFolder) {
  std::shared_ptr<TProjet> p = BuildDemoProject(aSite);
  tErrorRec rec = p->WriteObj(kDemoProjectFile, aFolder);
  if (rec.HasFatalError()) return rec;
  p->CheminS = aFolder;
  std::unique_ptr<TVCalcul> v = BuildDemoVariant(p);
  // The fixed-plane demo carries an economic evaluation.
  TEcoEvaluation eco;
  FillDemoEcoEvaluation(eco);
  v->EcoEvaluation = eco.ToBlock(2, false);
  v->SetEcoEvalDefined(true);
  // And a carbon balance: the grid of its country replaced, the system's own emissions by the default per kWh
  // produced, over 30 years losing 1 % a year. The country tables first: what the variant gives by default (its
  // country among them) is not written, and the file is the same whoever writes it.
  (void)TCarbonBalance::ReadDefinitions(RuntimeEnv().DataROPath);
  // The variant's site is the project's, as the file will hold it (the balance's country is that site's).
  v->RAZSimul();
  TCarbonBalance carbon(v.get());
  carbon.PrintInReport = true;
  carbon.SystemLifetime = 30;
  carbon.AnnualDegradation = 0.01;
  carbon.LCE_Grid_Selection = lcegridCountry;
  carbon.Key_CO2_Emission_Dict = "USA";
  carbon.Key_LCE_Definitions_Dict = "IPCC 50 percentile";
  carbon.LCE_System_Selection = lcesysDefault;
  v->CarbonBalance = carbon.ToBlock(2);
  return v->WriteObj(fs::path(kDemoProjectFile).replace_extension(".VC0").string(), aFolder);
}

tErrorRec ReadDemoProject(const std::string& aProjectPath, TDemoProjectSummary& s) {
  TProjet p(false);
  p.LoadMeteoOnRead = false;
  TDOSStr in(aProjectPath, dosRead, false, 40000, false);
  if (in.IOError != 0) return StreamErrorRec(in, "ReadDemoProject");
  tErrorRec rec = p.Read(in);
  if (rec.HasFatalError()) return rec;
  s.Comment = p.Comment;
  s.SiteName = p.SitePrj.SiteName;
  s.Latitude = p.SitePrj.Latitude / kTagAngleFactor;
  s.Longitude = p.SitePrj.Longitude / kTagAngleFactor;
  s.Altitude = p.SitePrj.Altitude;
  s.MeteoFile = p.NomFMeteo;
  s.Albedo = p.Albedo[1];
  s.DesignTempMin = p.DesignTempMin;
  s.TempOper = p.TempOper;
  s.Perez = p.GetPerezUse();
  const fs::path path(aProjectPath);
  const auto variants = ListVariantFiles(path.parent_path().string(), path.filename().string(), kVariantCalc);
  s.Variants = static_cast<int>(variants.size());
  if (variants.empty()) return rec;
  s.SystemKind = ReadVariantSystemType(variants.front());
  // The plane's tilt and azimuth from its block (the collector plane class reads the whole block).
  TDOSStr v(variants.front(), dosRead);
  std::string line;
  bool inPlane = false;
  while (v.ReadLine(line)) {
    const std::string t = TrimSpaces(line);
    if (t.rfind("PVObject_PlanCapteurs", 0) == 0) inPlane = true;
    if (!inPlane) continue;
    if (t.rfind("End of PVObject", 0) == 0) break;
    if (t.rfind("InclPlR=", 0) == 0) s.PlaneTiltDeg = ValR(t.substr(8));
    if (t.rfind("AzimPlR=", 0) == 0) s.PlaneAzimDeg = ValR(t.substr(8));
  }
  if (s.PlaneTiltDeg != -9999 && s.PlaneAzimDeg == -9999) s.PlaneAzimDeg = 0;  // not written when 0
  return rec;
}

}  // namespace tarvik
