// Variant state, geometry, batch parameters, diffuse factors and result variables, against hand figures.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

#include <unistd.h>

#include "base/environment/app_version.h"
#include "base/environment/init_var.h"
#include "components/converters/grid_inverter.h"
#include "components/pumping/pump.h"
#include "components/pumping/pump_controller.h"
#include "components/pv_module/iam.h"
#include "components/pv_module/pv_module.h"
#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/batch/batch_simul.h"
#include "project/needs/user_needs.h"
#include "project/needs/water_use.h"
#include "project/project/p50_p90.h"
#include "project/project/project.h"
#include "project/fake_scene.h"
#include "project/modulelayout/module_layout.h"
#include "project/project_fakes.h"
#include "project/array_settings/controller_settings.h"
#include "project/system/grid_storage.h"
#include "project/system/unavailability.h"
#include "project/system/system.h"
#include "project/system/system_links.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "project/variant/vcalcul_mes.h"
#include "simvars/month_table.h"
#include "simvars/par_simul.h"
#include "simulation/engine/demo_variant_fixture.h"
#include "util/core/value.h"
#include "simvars/var_simul.h"
#include "util/core/log.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "site/horizon.h"
#include "util/core/error_list.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

constexpr double kDeg = 0.017453292519943295;

std::unique_ptr<TVCalcul> NewVariant() { return std::make_unique<TVCalcul>(std::make_shared<TProjet>(false)); }

TPlanCapteurs& Plane(TVCalcul& v) { return *v.fLegacyEnIncidente->PlanCapteurs; }

TEST(VariantState, RunEndKeepsTheSettingBits) {
  auto v = NewVariant();
  v->Calcul = 0xFFFFFFFFu;
  v->SetSimulationSuccessful();
  // Bit 0 and 13..19 stay, as do the settings result export (22), optimised simulation (23), P50-P90 on
  // apparent energy (25) and ageing tool (29); the run bits 1..12 and the other tool bits go.
  EXPECT_EQ(v->Calcul, 0x000FE001u | (1u << 22) | (1u << 23) | (1u << 25) | (1u << 29));
  EXPECT_TRUE(v->HasValidResults());
  EXPECT_TRUE(v->NeedsSaving());
  v->SetSimulationAborted();
  EXPECT_FALSE(v->HasValidResults());
}

TEST(VariantState, AVariantWithoutModulesIsNotReadyToRun) {
  auto v = NewVariant();
  v->Systeme->SystemType = stGrid;
  const tErrorRec rec = v->ReadyForSimulation();
  EXPECT_GT(rec.GetSeverity(), esSerious) << rec.EMessage;
}

// The site a run uses is the variant's own once it is a site (named and placed), else the project's; the meteo
// data are the project's for a plain variant and its own measured data for a measured-data variant.
TEST(VariantState, SiteAndMeteoDataOfARun) {
  auto v = NewVariant();
  v->Projet->MeteoPrj = std::make_unique<TMeteo>();
  EXPECT_EQ(v->GetSitePrj(), &v->Projet->SitePrj);
  EXPECT_EQ(v->GetSiteEff(), &v->Projet->SitePrj) << "an unnamed site of its own";
  v->SiteSimul->SiteName = "Geneva";
  v->SiteSimul->Latitude = 46.2 * kDeg;
  v->SiteSimul->Longitude = 6.1 * kDeg;
  EXPECT_EQ(v->GetSiteEff(), v->SiteSimul.get());
  v->SiteSimul->Longitude = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(v->GetSiteEff(), &v->Projet->SitePrj) << "not placed";
  EXPECT_EQ(v->GetMeteoEff(), v->Projet->MeteoPrj.get());

  TVCalculMes m(v->Projet);
  m.Projet->MeteoPrj = std::make_unique<TMeteo>();
  EXPECT_EQ(m.GetMeteoEff(), m.MeteoSimul.get());
  EXPECT_NE(m.GetMeteoEff(), nullptr);

}

// The diagnostics of saving and of valid results: with only the user's notes changed the variant needs saving
// and every object line says "N"; an absent grid storage gets its nil line, the nine lines each ended by CR LF.
TEST(VariantState, SavingAndResultsDiagnostics) {
  // A variant just read is the image of its file.
  auto written = NewVariant();
  written->Systeme->SystemType = stGrid;
  auto out = TDOSStr::FromString("", dosCreate);
  written->Write(*out);
  auto v = std::make_unique<TVCalcul>(written->Projet);
  auto in = TDOSStr::FromString(out->Text());
  ASSERT_TRUE(v->Read(*in).HasNoFatalError());
  ASSERT_FALSE(v->NeedsSaving());
  EXPECT_EQ(v->NeedsSavingStr(), "TVCalcul.NeedsSaving     = N\r\n");
  v->NotesNeedsSaving = true;
  EXPECT_TRUE(v->NeedsSaving());
  const std::string s = v->NeedsSavingStr();
  EXPECT_EQ(s.rfind("TVCalcul.NeedsSaving     = Y\r\n", 0), 0u) << s;
  size_t lines = 0;
  for (size_t p = s.find("\r\n"); p != std::string::npos; p = s.find("\r\n", p + 2)) {
    if (++lines > 1) {
      EXPECT_EQ(s.substr(p - 3, 3), "= N") << s;
    }
  }
  EXPECT_GE(lines, 6u);

  const std::string r = v->HasValidResultsStr();
  size_t n = 0;
  for (size_t p = r.find("\r\n"); p != std::string::npos; p = r.find("\r\n", p + 2)) ++n;
  EXPECT_EQ(n, 9u) << r;
  EXPECT_EQ(r.rfind("VCalcul HasValidResults     = ", 0), 0u);
  EXPECT_NE(r.find("GridStorage = nil\r\n"), std::string::npos) << r;
  EXPECT_NE(r.find("Systeme.HasValidResults     = "), std::string::npos) << r;
}

// The scene, the module layout and the tool blocks belong to what the results and the saving are about: an edit of
// the shading scene alone makes the results stale and the variant in need of a save.
TEST(VariantState, SceneLayoutAndToolsCountForResultsAndSaving) {
  auto written = NewVariant();
  written->Systeme->SystemType = stGrid;
  written->EcoEvaluation = TOpaqueBlock::Create("EconomicEvaluation", "Start", 2);
  auto out = TDOSStr::FromString("", dosCreate);
  written->Write(*out);
  auto v = std::make_unique<TVCalcul>(written->Projet);
  auto in = TDOSStr::FromString(out->Text());
  ASSERT_TRUE(v->Read(*in).HasNoFatalError());
  v->ShdScene = std::make_unique<TFakeScene>();
  v->SetResultsLoaded();
  ASSERT_TRUE(v->HasValidResults()) << v->HasValidResultsStr();
  ASSERT_FALSE(v->NeedsSaving()) << v->NeedsSavingStr();
  EXPECT_NE(v->HasValidResultsStr().find("ShdScene.HasValidResults    =   True\r\n"), std::string::npos)
      << v->HasValidResultsStr();

  v->ShdScene->SetSimulParEdited();
  EXPECT_FALSE(v->HasValidResults());
  EXPECT_TRUE(v->NeedsSaving());
  EXPECT_NE(v->HasValidResultsStr().find("ShdScene.HasValidResults    =  False\r\n"), std::string::npos);
  EXPECT_NE(v->NeedsSavingStr().find("Ombrage.NeedsSaving       = Y\r\n"), std::string::npos) << v->NeedsSavingStr();
  v->SetSimulationSuccessful();
  EXPECT_TRUE(v->ShdScene->HasValidResults());
  EXPECT_TRUE(v->HasValidResults());

  v->ModuleLayout->SetSimulParEdited();
  EXPECT_FALSE(v->HasValidResults());
  EXPECT_NE(v->HasValidResultsStr().find("ModuleLayout.HasValidResults=  False\r\n"), std::string::npos)
      << v->HasValidResultsStr();
  v->SetResultsLoaded();
  EXPECT_TRUE(v->HasValidResults());

  // The tool blocks carry no state of their own: a block changed since the file needs saving.
  auto w = std::make_unique<TVCalcul>(written->Projet);
  auto in2 = TDOSStr::FromString(out->Text());
  ASSERT_TRUE(w->Read(*in2).HasNoFatalError());
  ASSERT_FALSE(w->NeedsSaving()) << w->NeedsSavingStr();
  for (TOpaqueBlock* block : {&w->EcoEvaluation, &w->CarbonBalance, &w->AgingTool}) {
    const TOpaqueBlock kept = *block;
    *block = TOpaqueBlock::Create("Edited", "1", 2);
    EXPECT_TRUE(w->NeedsSaving()) << block->TagName();
    *block = kept;
    EXPECT_FALSE(w->NeedsSaving());
  }
  w->EcoEvaluation.Lines.push_back("    Edited=1");
  EXPECT_NE(w->NeedsSavingStr().find("EcoEvaluation.NeedsSaving = Y\r\n"), std::string::npos) << w->NeedsSavingStr();
  auto out2 = TDOSStr::FromString("", dosCreate);
  w->Write(*out2);
  EXPECT_FALSE(w->NeedsSaving()) << "written";
}

// Identical inverter inputs are computed once in an optimised run, but not in an hour when the module layout's
// electrical shading is simulated and the linear shading reaches the sub-array (above 0.005): then each input
// has its own shaded circuit.
TEST(VariantState, IdenticalInputsApartOnlyUnderModuleLayoutShading) {
  auto v = NewVariant();
  v->SetOptimizedSimul(true);
  TMainArray& a = *v->GetMainArray();
  a.AddSubArray(std::make_unique<TSubArray>(&a));
  const TSubArray& sa = *a.SubArray(1);
  auto* scene = new TFakeScene();
  v->ShdScene.reset(scene);
  const struct {
    bool modLayout;
    double factOmbre;
    int32_t identical;
  } cases[] = {{false, 0.5, 4}, {true, 0.004, 4}, {true, 0.006, 1}, {true, 0, 4}};
  for (const auto& c : cases) {
    scene->ModLayoutMode = c.modLayout;
    EXPECT_EQ(v->SimulatesModLayoutShading(), c.modLayout);
    std::vector<int32_t> served(4, 0);
    EXPECT_EQ(sa.GetNIdenticalMPPT(1, 1, c.factOmbre, served), c.identical) << c.modLayout << " " << c.factOmbre;
  }
}

// The batch mode: on while the variant has a batch definition activated, off once declined; a line of a batch
// (bit 21) is not the mode.
TEST(VariantState, BatchModeActivatedAndDeactivated) {
  auto v = NewVariant();
  v->BatchActivated = true;
  EXPECT_FALSE(v->IsBatchModeActivated()) << "no batch definition";
  v->BatchSimul = TOpaqueBlock::Create("BatchSimul", "", 2);
  EXPECT_TRUE(v->IsBatchModeActivated());
  EXPECT_FALSE(v->isBatchUsed());
  // Kept through a run and a save: the mode lasts till declined.
  v->SetSimulationSuccessful();
  auto out = TDOSStr::FromString("", dosCreate);
  v->Write(*out);
  EXPECT_TRUE(v->IsBatchModeActivated());
  v->DeactivateBatchMode();
  EXPECT_FALSE(v->IsBatchModeActivated());
  EXPECT_FALSE(v->BatchSimul.IsEmpty()) << "the definition stays";
}

TEST(VariantState, ResultsInfoAndLatitudeSign) {
  auto v = NewVariant();
  v->ResultsInfos = {"XYZ_1", "BRE_", "BRE_12.5 MWh"};
  EXPECT_EQ(v->GetResultsInfo("BRE_"), "12.5 MWh");
  v->ResultsInfos = {"BRE_"};
  EXPECT_EQ(v->GetResultsInfo("BRE_"), "");
  v->SiteSimul->Latitude = 0.0;
  EXPECT_EQ(v->SgnLat(), 0);
  v->SiteSimul->Latitude = -0.5;
  EXPECT_EQ(v->SgnLat(), -1);
}

TEST(VariantObject, CopyComparesEqualAndGridStorageOrOrientationsGiveBit20) {
  auto a = NewVariant();
  a->Comment = "A";
  a->UserTextNotebook = {"note"};
  auto b = NewVariant();
  b->CopyInst(*a);
  EXPECT_EQ(b->IsEqual(*a), 0u);
  b->GridStorage = std::make_unique<TGridStorage>(b.get());
  EXPECT_NE(b->IsEqual(*a) & (1u << 20), 0u);
  b->CopyInst(*a);
  EXPECT_FALSE(b->GridStorage) << "a source without grid storage frees the receiver's";
  b->Orientations.push_back(b->Orientations.front());
  EXPECT_NE(b->IsEqual(*a) & (1u << 20), 0u);
}

// A copy's objects belong to the copy where the source's belonged to the source; otherwise each keeps the parent
// its own copy gives it: the horizon takes its source's, the module layout keeps the receiver's.
TEST(VariantObject, CopyTakesOwnershipOnlyOfWhatTheSourceOwned) {
  auto theirs = NewVariant(), ours = NewVariant();
  const struct {
    const char* name;
    TObjPV& (*of)(TVCalcul&);
    bool keepsReceiversParent;
  } objects[] = {{"module layout", [](TVCalcul& v) -> TObjPV& { return *v.ModuleLayout; }, true},
                 {"horizon", [](TVCalcul& v) -> TObjPV& { return *v.Horizon; }, false}};
  for (const auto& o : objects)
    for (const bool lent : {false, true}) {
      auto a = NewVariant(), b = NewVariant();
      if (lent) o.of(*a).SetParentObj(theirs.get());
      o.of(*b).SetParentObj(ours.get());
      b->CopyInst(*a);
      const TObjPV* expected = !lent ? b.get() : o.keepsReceiversParent ? ours.get() : theirs.get();
      EXPECT_EQ(o.of(*b).GetParentObj(), expected) << o.name << (lent ? " lent" : " owned");
    }
}

// The meteo data differ only when one variant has them and the other not, or both have them and they differ.
TEST(VariantObject, MeteoDataDifferWhenOneIsMissing) {
  auto a = NewVariant();
  auto b = NewVariant();
  b->CopyInst(*a);
  const uint32_t kMeteo = 1u << 4;
  b->MeteoSimul.reset();
  EXPECT_NE(b->IsEqual(*a) & kMeteo, 0u);
  EXPECT_NE(a->IsEqual(*b) & kMeteo, 0u);
  a->MeteoSimul.reset();
  EXPECT_EQ(b->IsEqual(*a) & kMeteo, 0u);
}

// Freeing what a variant owns leaves every owned field absent or empty; the project stays; the run's comparison
// of measured data is nothing for a plain variant.
TEST(VariantObject, FreeingLeavesEveryOwnedFieldAbsent) {
  auto v = NewVariant();
  v->GridStorage = std::make_unique<TGridStorage>(v.get());
  v->ResultExport = std::make_unique<TResultExportChoice>();
  v->ResultsInfos = {"line"};
  v->UserTextNotebook = {"note"};
  v->DateTest.push_back(kDefaultDate);
  v->ValTest[2].push_back(1);
  v->CompareMesInit();
  v->CompareMesAccum();
  v->CompareMesMoyennes();
  const auto project = v->Projet;
  v->FreeInstanceTVC();
  EXPECT_FALSE(v->SiteSimul || v->MeteoSimul || v->fLegacyEnIncidente || v->Horizon || v->ShdScene ||
               v->MainArray() || v->Systeme || v->ModuleLayout || v->UserNeeds || v->P50_P90 || v->VarList ||
               v->GridStorage || v->ResultExport || v->NSimErrorList);
  EXPECT_TRUE(v->Orientations.empty() && v->ResultsInfos.empty() && v->UserTextNotebook.empty() &&
              v->DateTest.empty() && v->ValTest[2].empty());
  EXPECT_EQ(v->Projet, project);
}

// A battery at the site's temperatures (modes 3, and 4 halfway to the reference) follows the months of the
// variant's own meteo, not those of the project's file.
TEST(VariantObject, BatteryTemperaturesFollowTheVariantsMeteo) {
  for (const int mode : {3, 4}) {
    auto v = NewVariant();
    v->Systeme->SystemType = stBattery;
    v->Systeme->Batterie = std::make_unique<TBattery>();
    v->Systeme->NomFBattery = "B.BTR";
    v->Systeme->TypeTempBatt = static_cast<decltype(v->Systeme->TypeTempBatt)>(mode);
    v->Systeme->TempBattRef = 20;
    v->Projet->MeteoPrj = std::make_unique<TMeteo>();
    for (size_t m = 1; m <= 12; ++m) {
      v->MeteoSimul->SiteMet.TempM[m] = static_cast<double>(m);  // 1 .. 12 degC
      v->Projet->MeteoPrj->SiteMet.TempM[m] = 30;
    }
    TSubArray& sa = *v->MainArray()->SubArrayEff();
    sa.Controller = std::make_unique<TSAController>();
    SetSystem_to_Controller(sa);
    EXPECT_DOUBLE_EQ(v->Systeme->OperTempMin_syst, mode == 3 ? 1 : (1 + 20) / 2.0) << mode;
    EXPECT_DOUBLE_EQ(v->Systeme->OperTempMax_syst, mode == 3 ? 12 : (12 + 20) / 2.0) << mode;
  }
}

// A copied stand-alone variant's controller regulates the copy's battery; a copied pumping variant's pump
// controller is sized on the copy's pumps.
TEST(VariantObject, CopySettlesTheControllersOnItsOwnSystem) {
  {
    auto a = NewVariant();
    a->Systeme->SystemType = stBattery;
    a->Systeme->Batterie = std::make_unique<TBattery>();
    a->Systeme->NomFBattery = "B.BTR";
    a->MainArray()->SubArrayEff()->Controller = std::make_unique<TSAController>();
    auto b = NewVariant();
    b->CopyInst(*a);
    const TSAController* c = b->MainArray()->SubArray(1)->Controller.get();
    ASSERT_NE(c, nullptr);
    ASSERT_NE(b->Systeme->Batterie.get(), a->Systeme->Batterie.get());
    EXPECT_EQ(c->BatterieReg, b->Systeme->Batterie.get());
    // The P50/P90 settings and the result list read the system through their parent: the copy's own.
    EXPECT_EQ(b->P50_P90->ParentObj, b.get());
    EXPECT_EQ(b->VarList->Parent, static_cast<const TVarOwnerContext*>(b.get()));
  }
  {
    auto a = NewVariant();
    a->Systeme->SystemType = stPumping;
    auto pump = std::make_unique<TPump>();
    pump->PNom_HMax = 1000;
    a->Systeme->Pump = std::move(pump);
    a->Systeme->NPumpsESerie = 2;
    a->Systeme->NPumpsEParall = 1;
    auto ctl = std::make_unique<TPmpController>();
    ctl->SetBit(kPmpCtlBitUniversal, true);
    a->MainArray()->SubArrayEff()->Controller = std::move(ctl);
    auto b = NewVariant();
    b->CopyInst(*a);
    const auto* c = dynamic_cast<const TPmpController*>(b->MainArray()->SubArray(1)->Controller.get());
    ASSERT_NE(c, nullptr);
    EXPECT_DOUBLE_EQ(c->PNomPompe, 2000);  // two pumps of 1 kW in series on one controller
  }
}

TEST(VariantGeometry, GroundCoverRatioOfUnlimitedSheds) {
  auto v = NewVariant();
  TPlanCapteurs& pc = Plane(*v);
  pc.FieldType = ftSheds;
  pc.Pitch = 5.0;
  pc.LargCapt = 2.0;
  const RealI gcr = v->GetGCR(0);
  EXPECT_DOUBLE_EQ(gcr.R, 0.4);
  EXPECT_EQ(gcr.I, 0);
  v->SetGCR(50);
  EXPECT_DOUBLE_EQ(pc.Pitch, 4.0);
  v->SetGCR(0);  // ignored
  EXPECT_DOUBLE_EQ(pc.Pitch, 4.0);
}

TEST(VariantGeometry, NoRowsGiveUndefinedValuesNotDivisions) {
  auto v = NewVariant();
  Plane(*v).FieldType = ftFixedPlane;
  for (int option : {0, 1, 2, 4, 8}) {
    const RealI gcr = v->GetGCR(option);
    EXPECT_TRUE(std::isnan(gcr.R)) << option;
    EXPECT_NE(gcr.I & (1 << 4), 0) << option;
  }
  EXPECT_EQ(v->SetLimitAngleKeepTilt(0.5 * kDeg).ErrCode, efGEN_Error);
}

TEST(VariantBatch, ParametersReadAndSet) {
  auto v = NewVariant();
  TPlanCapteurs& pc = Plane(*v);
  pc.FieldType = ftSheds;
  pc.LargCapt = 2.0;
  pc.Pitch = 5.0;
  TParSimul gcr(piGCR);
  gcr.ParType = TParType::ptReal;
  gcr.ValueReal = 40;
  EXPECT_FALSE(v->SetParSimul(gcr).NotEmpty());
  TParSimul read(piGCR);
  read.SetDefinitions();
  v->GetParSimul(&read);
  EXPECT_NEAR(read.ValueReal, 40.0, 1e-9);
  EXPECT_FALSE(v->GetParSimul(nullptr).NotEmpty());

  // Counts stored in 16 bits: negative is none, too large is the largest.
  struct Case {
    int32_t value;
    int16_t stored;
  } cases[] = {{-3, 0}, {12, 12}, {70000, 32767}};
  for (const Case& c : cases) {
    TParSimul n(piNSheds);
    n.ValueInt = c.value;
    v->SetParSimul(n);
    EXPECT_EQ(pc.NSheds, c.stored) << c.value;
  }
  // A parameter the variant only reads is refused, with a developer warning in the log.
  {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("tarvik_parsimul_log_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    SetGlobalLog(std::make_unique<TLogFile>(dir.string() + "/", 16, 20, 5, 5));
    TParSimul date(piDateDebS);
    const tErrorRec rec = v->SetParSimul(date);
    CloseGlobalLog();
    std::string log;
    for (const auto& e : fs::directory_iterator(dir)) {
      std::ifstream in(e.path(), std::ios::binary);
      log.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    fs::remove_all(dir);
    EXPECT_EQ(rec.ErrCode, efGEN_Error);
    EXPECT_NE(rec.EMessage.find("Trying to set Parameter  DateDebS that is not being used in Variant"),
              std::string::npos) << rec.EMessage;
    const size_t warning = log.find("|SetParamSimul       |Debug warning:");
    EXPECT_NE(warning, std::string::npos) << log;
    EXPECT_NE(log.find("Trying to set Parameter  DateDebS", warning), std::string::npos) << log;
  }
  EXPECT_FALSE(v->IsPertinent(piTrackShiftEW));
  EXPECT_FALSE(v->IsPertinent(piDiscRate));
  EXPECT_TRUE(v->IsPertinent(piShedPitch));
  EXPECT_FALSE(v->IsPertinent(piFixedTilt));
}

// A batch line's PV array parameters reach the array and read back from it; without an array they change nothing.
TEST(VariantBatch, TheArraysParametersAreTheArrays) {
  auto v = NewVariant();
  TMainArray& a = *v->GetMainArray();
  a.EnsureFirstSubArray();
  a.SetCalculBit(ma_bits::kMonthlySoiling, true);
  TParSimul soiling(piSoilingLoss);
  soiling.SetValue(MakeRealValue(2));
  EXPECT_FALSE(v->SetParSimul(soiling).NotEmpty());
  EXPECT_DOUBLE_EQ(a.SoilingLoss, 0.02);
  EXPECT_FALSE(a.UsesMonthlySoiling());
  TParSimul strings(piNParall);
  strings.SetValue(TValue(int32_t{7}));
  EXPECT_FALSE(v->SetParSimul(strings).NotEmpty());
  EXPECT_EQ(a.SubArray(1)->NStringCh, 7);
  TParSimul read(piSoilingLoss);
  v->GetParSimul(&read);
  EXPECT_DOUBLE_EQ(ValueAsReal(read.GetValue()).value_or(0), 2.0);
  TParSimul n(piNParall);
  v->GetParSimul(&n);
  EXPECT_EQ(ValueAsInteger(n.GetValue()).value_or(0), 7);
}

// The simulated year of an ageing array is set and read back by the batch lines (their parameter and result files
// hold it); an array without degradation has no year to give (the value stays reset).
TEST(VariantBatch, TheSimulatedYearOfAnAgeingArray) {
  for (bool ageing : {true, false}) {
    SCOPED_TRACE(ageing);
    auto v = NewVariant();
    TMainArray& a = *v->GetMainArray();
    a.EnsureFirstSubArray();
    a.SetDegradation(ageing);
    TParSimul year(piNoYearSimul);
    year.SetValue(TValue(int32_t{7}));
    EXPECT_FALSE(v->SetParSimul(year).HasFatalError());
    TParSimul read(piNoYearSimul);
    EXPECT_FALSE(v->GetParSimul(&read).NotEmpty());
    EXPECT_EQ(ValueAsInteger(read.GetValue()).value_or(-1), ageing ? 7 : 0);
  }
}

// A weak grid whose outages are read from a file takes the file a batch line names, and its periods follow it.
TEST(VariantBatch, AWeakGridTakesTheOutagesFileOfTheLine) {
  testing::TempFolder dir;
  TUnavailability drawn;
  drawn.RandomInit = 11;
  drawn.NbPeriods = 4;
  drawn.MinDuration = 3;
  drawn.MaxDuration = 6;
  drawn.SetRandomPeriods();
  ASSERT_TRUE(drawn.WriteToCSVFile(dir.str() + "Outages.CSV").IsEmpty());

  auto v = NewVariant();
  v->Systeme->SystemType = stGrid;
  v->Systeme->SetBit(kSysBitGridStorage, true);
  v->GridStorage = std::make_unique<TGridStorage>(v.get());
  v->GridStorage->Strategy = gsWeakGrid;
  auto u = std::make_unique<TUnavailability>(v->GridStorage.get());
  u->DefMode = udReadFile;
  u->HourlyParams = std::make_unique<THourlyParams>(u.get(), viGrdUnav);
  u->HourlyParams->StoreMode = 2;
  u->HourlyParams->PathName = dir.str();
  TUnavailability& unavail = *u;
  v->GridStorage->GridUnavail = std::move(u);
  ASSERT_TRUE(v->usesGridStorage());
  TParSimul file(piGridUnavFile);
  file.SetValueFromString("Outages.CSV");
  const tErrorRec rec = v->SetParSimul(file);
  EXPECT_FALSE(rec.HasFatalError()) << rec.EMessage;
  EXPECT_EQ(unavail.PeriodCount(), drawn.PeriodCount());
  EXPECT_EQ(unavail.NHoursUnavail(-1), drawn.NHoursUnavail(-1));
  TParSimul read(piGridUnavFile);
  v->GetParSimul(&read);
  EXPECT_EQ(std::get<std::string>(read.GetValue()), "Outages.CSV");
}

// The array's and the system's batch parameters are offered only where the variant has what they change.
TEST(VariantBatch, TheArraysParametersArePertinentWhereTheyApply) {
  auto v = NewVariant();
  v->Systeme->SystemType = stGrid;
  TMainArray& a = *v->GetMainArray();
  a.EnsureFirstSubArray();
  const struct {
    tParIdent Par;
    bool Pertinent;
  } oneSubArray[] = {{piNParall, true},      {piInverter, true},     {piRWiringArray, true}, {piRWiringSub1, false},
                     {piACWireLength, false}, {piTransfoLoss, false}, {piNoYearSimul, false}, {piNBattParall, false},
                     {piGridLimit, false},    {piLoadProfFile, false}, {piGridUnavFile, false}, {piSoilingLoss, true}};
  for (const auto& c : oneSubArray) EXPECT_EQ(v->IsPertinent(c.Par), c.Pertinent) << ParIdentToStr(c.Par);
  a.AddSubArray(std::make_unique<TSubArray>(&a));
  a.SetResACDefined(true);
  v->Systeme->SetBit(kSysBitPowerLimGrid, true);
  EXPECT_FALSE(v->IsPertinent(piRWiringArray));
  EXPECT_TRUE(v->IsPertinent(piRWiringSub2));
  EXPECT_TRUE(v->IsPertinent(piACWiringLoss));
  EXPECT_TRUE(v->IsPertinent(piGridLimit));
  v->Systeme->SystemType = stBattery;
  EXPECT_FALSE(v->IsPertinent(piNMPPT));
}

// Whether a batch line's variant is saved under its own name or as a new file reads the batch's save choices.
TEST(VariantBatch, TheSaveChoicesReadTheBatch) {
  auto v = NewVariant();
  auto saved = [&](tParIdent aPar) {
    TParSimul p(aPar);
    v->GetParSimul(&p);
    return std::get<bool>(p.GetValue());
  };
  EXPECT_FALSE(saved(piSaveVCi));
  TBatchSimul batch;
  batch.ParamsFileName = "Batch_Params.CSV";
  batch.SetSaveMode(2);
  batch.SetSaveAs(2);
  batch.WriteBlock(v->BatchSimul, 2);
  EXPECT_TRUE(saved(piSaveVCi));
  EXPECT_FALSE(saved(piSaveasVCi));
  batch.SetSaveAs(1);
  batch.WriteBlock(v->BatchSimul, 2);
  EXPECT_FALSE(saved(piSaveVCi));
  EXPECT_TRUE(saved(piSaveasVCi));
}

// The hourly load file of a batch line is the user's needs' own when they are read from an hourly file.
TEST(VariantBatch, TheLoadProfileFileIsTheNeeds) {
  auto v = NewVariant();
  ASSERT_NE(v->UserNeeds, nullptr);
  TParSimul file(piLoadProfFile);
  file.SetValueFromString("Loads_B.csv");
  // Needs of another kind: nothing to set, and no refusal either.
  EXPECT_FALSE(v->SetParSimul(file).HasErrorOrWarning());
  v->UserNeeds->LoadType = ltHourlyFile;
  v->UserNeeds->HourlyLoad = std::make_unique<THourlyParams>(v->UserNeeds.get(), viELoadIN);
  v->UserNeeds->HourlyLoad->FileName = "Loads_A.csv";
  EXPECT_FALSE(v->SetParSimul(file).HasErrorOrWarning());
  EXPECT_EQ(v->UserNeeds->HourlyLoad->FileName, "Loads_B.csv");
  TParSimul read(piLoadProfFile);
  v->GetParSimul(&read);
  EXPECT_EQ(std::get<std::string>(read.GetValue()), "Loads_B.csv");
}

// A batch line naming another variant of the project: that variant is taken up whole, the batch definition kept;
// its own extension changes nothing, a missing one is told.
TEST(VariantBatch, ALineTakesUpAnotherVariantOfTheProject) {
  std::unique_ptr<TVCalcul> v = test::LoadDemoVariant("VC0");
  ASSERT_NE(v, nullptr);
  v->BatchSimul.Lines = {"  PVObject_BatchSimul=pvBatchSimul", "  End of PVObject pvBatchSimul"};
  TParSimul same(piNoVci);
  same.SetValueFromString("vc0");
  EXPECT_FALSE(v->SetParSimul(same).NotEmpty());
  EXPECT_EQ(v->GetFieldType(), ftFixedPlane);
  TParSimul missing(piNoVci);
  missing.SetValueFromString("VC9");
  const tErrorRec rec = v->SetParSimul(missing);
  EXPECT_EQ(rec.ErrCode, efGEN_Error);
  EXPECT_NE(rec.EMessage.find("Calculation Version file \"Greensboro_Demo.VC9\" not found."), std::string::npos)
      << rec.EMessage;
  TParSimul other(piNoVci);
  other.SetValueFromString("VC3");
  EXPECT_FALSE(v->SetParSimul(other).HasErrorOrWarning());
  EXPECT_EQ(v->GetFieldType(), ftUnlimTracking);
  EXPECT_EQ(v->BatchSimul.Lines.size(), 2u);
}

// The site and meteo parameters: what is refused, what does nothing, and that a change stays with the variant
// whose project it is (batch runs share one project).
TEST(VariantBatch, SiteAndMeteoChanges) {
  auto prj = std::make_shared<TProjet>(false);
  prj->SitePrj.SiteName = "Geneva";
  prj->NomFMeteo = "Geneva.MET";
  TVCalcul v(prj);
  auto site = [&](const char* value) {
    TParSimul p(piSiteDef);
    p.ParType = TParType::ptString;
    p.ValueString = value;
    return v.SetParSimul(p);
  };
  struct Case {
    const char* value;
    TVersion version;
    TErrorCode code;
    const char* message;
  } cases[] = {
      {"", TVersion(4, 9, 0), ecNone, ""},
      {" gen ", TVersion(4, 9, 0), ecNone, ""},  // contained in the current site's name
      {"GENEVA.SIT", TVersion(4, 9, 0), ecNone, ""},
      {"Nowhere Town", TVersion(4, 9, 0), efGEN_Error, "Site change not allowed with VCi files of version < 5.0 !"},
      {" Nowhere Town.SIT ", TVersion(4, 9, 1), efGEN_Err, "Site \"Nowhere Town\" not found in the database"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    v.SetVersion(c.version);
    const tErrorRec rec = site(c.value);
    EXPECT_EQ(rec.ErrCode, c.code);
    EXPECT_NE(rec.EMessage.find(c.message), std::string::npos) << rec.EMessage;
    EXPECT_EQ(prj->SitePrj.SiteName, "Geneva");
    EXPECT_EQ(v.Projet, prj);
  }

  auto meteo = [&](const char* value) {
    TParSimul p(piMeteoDef);
    p.ParType = TParType::ptString;
    p.ValueString = value;
    return v.SetParSimul(p);
  };
  EXPECT_FALSE(meteo(" Geneva ").NotEmpty());  // the same file once ".MET" is added
  const tErrorRec missing = meteo("Nowhere_Meteo");
  EXPECT_EQ(missing.ErrCode, efMET_MeteoFileNotFound);
  EXPECT_EQ(prj->NomFMeteo, "Geneva.MET");
  EXPECT_EQ(v.Projet, prj);

  // The site handler changes the variant's own copy of a shared project, never the one other runs hold.
  prj->MeteoPrj = std::make_unique<TMeteo>();
  prj->MeteoPrj->SiteMet.HLeg = false;
  prj->SitePrj.HLeg = true;
  v.OnpiSiteDefHandleMeteo(15);
  ASSERT_NE(v.Projet, prj);
  EXPECT_FALSE(v.Projet->SitePrj.HLeg);
  EXPECT_EQ(v.Projet->SitePrj.SiteName, "Geneva");
  EXPECT_TRUE(prj->SitePrj.HLeg);
}

// Loss of the isotropic diffuse on a horizontal plane through a modifier, by a fine quadrature over the zenith
// angle: 1 - int(IAM cos sin) / int(cos sin).
double HorizontalIAMLoss(double b0) {
  double num = 0, den = 0;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    const double z = (i + 0.5) * (M_PI / 2) / n;
    const double iam = std::max(0.0, 1.0 - b0 * (1.0 / std::cos(z) - 1.0));
    num += iam * std::cos(z) * std::sin(z);
    den += std::cos(z) * std::sin(z);
  }
  return 1.0 - num / den;
}

// Loss of the isotropic sky diffuse on a plane of tilt beta facing the equator through an ASHRAE modifier b0, by
// a fine independent quadrature over the visible sky (heights 0..90, all azimuths), each direction weighted by
// its solid angle and its cosine of incidence. With aGround, the same over the ground in front of the plane
// (heights -90..0), each ground direction weighted by its own cosine and taken through the modifier at the
// incidence of the horizon point of its azimuth (the ground reflects diffusely toward the plane).
double TiltedIAMLoss(double tilt, double b0, bool aGround = false) {
  double num = 0, den = 0;
  const int nh = 600, naz = 1200;
  for (int i = 0; i < nh; ++i) {
    const double h = (aGround ? -1 : 1) * (i + 0.5) * (M_PI / 2) / nh;
    for (int j = 0; j < naz; ++j) {
      const double az = -M_PI + (j + 0.5) * 2 * M_PI / naz;
      const double c = std::sin(h) * std::cos(tilt) + std::cos(h) * std::sin(tilt) * std::cos(az);
      if (c <= 1e-9) continue;
      const double cu = aGround ? std::sin(tilt) * std::cos(az) : c;
      const double iam = std::max(0.0, 1.0 - b0 * (1.0 / cu - 1.0));
      num += iam * c * std::cos(h);
      den += c * std::cos(h);
    }
  }
  return 1.0 - num / den;
}

// Sub-array aNo (the variant's first, else a new one) of one module of aPNom W with an ASHRAE modifier b0 on
// orientation aNoOrient.
TSubArray& SetIAMSubArray(TVCalcul& v, int aNo, double b0, int aNoOrient, double aPNom) {
  TMainArray& a = *v.GetMainArray();
  if (aNo > a.NSubArrays()) a.AddSubArray(std::make_unique<TSubArray>(&a));
  TSubArray* sa = a.SubArray(aNo);
  sa->IAM->IAMMode = imAshrae;
  sa->IAM->B0_IAM = b0;
  sa->NoOrientation = static_cast<int16_t>(aNoOrient);
  sa->PVModule = std::make_unique<TPVModule>();
  sa->PVModule->PNom = aPNom;
  sa->SetCalcul2Bit(sa_bits::kIAMModule, false);  // the sub-array's own law, not the module's
  sa->NModSerie = 1;
  sa->NStringCh = 1;
  return *sa;
}

TEST(VariantDiffuse, TiltedPlaneUsesTheSubArraysOwnModifier) {
  // The modifier comes from the array itself, with no run to provide it.
  auto v = NewVariant();
  TPlanCapteurs& pc = Plane(*v);
  pc.FieldType = ftFixedPlane;
  pc.InclPlR = 30 * kDeg;
  pc.AzPlR = 0;
  SetIAMSubArray(*v, 1, 0.05, 1, 400);
  const double ref = TiltedIAMLoss(30 * kDeg, 0.05);
  ASSERT_GT(ref, 0.035);  // a 30-degree plane keeps about 95 to 96 % of the sky diffuse through b0 = 0.05
  ASSERT_LT(ref, 0.055);
  v->CalculFacteursDiffus();
  v->GetFacteursDiffus(-1, pc.InclPlR, 0, 0, 0);
  EXPECT_NEAR(v->FIAMDiffus, ref, 0.003);
  EXPECT_NEAR(v->FHrz_Shd_IAMDiffus, ref, 0.003);
  EXPECT_NEAR(v->FacteurIAM(60 * kDeg), 0.95, 1e-9);  // 1 - 0.05 (1/cos 60 - 1)
}

TEST(VariantDiffuse, TheGroundIsSeenAtTheIncidenceOfItsHorizonPoints) {
  // A plane tilted 30 deg sees the horizon in front of it at 60 deg of incidence and more: through b0 = 0.05 it
  // loses more of the albedo than of the sky diffuse (about 4 %).
  for (double tiltDeg : {30.0, 60.0, 90.0}) {
    SCOPED_TRACE(tiltDeg);
    auto v = NewVariant();
    TPlanCapteurs& pc = Plane(*v);
    pc.FieldType = ftFixedPlane;
    pc.InclPlR = tiltDeg * kDeg;
    pc.AzPlR = 0;
    SetIAMSubArray(*v, 1, 0.05, 1, 400);
    const double ref = TiltedIAMLoss(tiltDeg * kDeg, 0.05, true);
    v->CalculFacteursDiffus();
    v->GetFacteursDiffus(-1, pc.InclPlR, 0, 0, 0);
    EXPECT_NEAR(v->FIAMAlbedo, ref, 0.01);
    EXPECT_NEAR(v->FHrz_Shd_IAMAlbedo, ref, 0.01);
    // A plane of little tilt sees the ground near grazing only; a vertical one sees sky and ground alike.
    if (tiltDeg < 45) {
      EXPECT_GT(v->FIAMAlbedo, TiltedIAMLoss(tiltDeg * kDeg, 0.05) + 0.02) << "the ground far off";
    }
  }
}

TEST(VariantDiffuse, EachOrientationSeesTheSkyThroughItsOwnSubArray) {
  auto v = NewVariant();
  TPlanCapteurs& pc = Plane(*v);
  pc.FieldType = ftMultiOrient;
  pc.NOrient = 2;
  pc.InclPlMulti[1] = 10 * kDeg;
  pc.InclPlMulti[2] = 60 * kDeg;
  pc.AzimPlMulti[1] = pc.AzimPlMulti[2] = 0;
  pc.InclPlR = 10 * kDeg;
  pc.AzPlR = 0;
  SetIAMSubArray(*v, 1, 0.05, 1, 1000);
  SetIAMSubArray(*v, 2, 0.10, 2, 3000);
  TMainArray& a = *v->GetMainArray();
  a.SelectSubArray(1);
  const double ref1 = TiltedIAMLoss(10 * kDeg, 0.05), ref2 = TiltedIAMLoss(60 * kDeg, 0.10);
  v->CalculFacteursDiffus();
  ASSERT_EQ(v->NValDiffus, 2);
  EXPECT_NEAR(v->FIAMDiffusT[1], ref1, 0.003);
  EXPECT_NEAR(v->FIAMDiffusT[2], ref2, 0.003);
  EXPECT_GT(v->FIAMDiffusT[2], v->FIAMDiffusT[1] + 0.01) << "the steeper orientation with the stronger modifier";
  // All sub-arrays: their mean weighted by nominal power, each on its own orientation.
  EXPECT_NEAR(v->FacteurDiffus_IAM(0, 0, 3, 30, 48), (1 * ref1 + 3 * ref2) / 4, 0.003);
  EXPECT_EQ(v->FacteurDiffus_IAM(-1, 5, 3, 30, 48), v->FacteurDiffus_IAM(0, 0, 3, 30, 48))
      << "no sub-array on that orientation: all of them";
  EXPECT_EQ(v->FacteurDiffus_IAM(-2, 0, 3, 30, 48), 0.0);
  // The selection and the plane are left as they were.
  EXPECT_EQ(a.NoSubArrayEff(), 1);
  EXPECT_NEAR(pc.InclPlR, 10 * kDeg, 1e-12);
}

TEST(VariantDiffuse, FixedPlaneWithoutHorizonLosesOnlyThroughTheModifier) {
  auto v = NewVariant();
  TPlanCapteurs& pc = Plane(*v);
  pc.FieldType = ftFixedPlane;
  pc.InclPlR = 0.0;
  SetIAMSubArray(*v, 1, 0.0, 1, 250);  // a modifier that loses nothing
  v->CalculFacteursDiffus();
  v->GetFacteursDiffus(-1, 0, 0, 0, 0);
  EXPECT_EQ(v->FHrz_ShdDiffus, 0.0);
  EXPECT_NEAR(v->FIAMDiffus, 0.0, 1e-12);
  EXPECT_EQ(v->FIAMAlbedo, 0.0) << "a horizontal plane sees no ground";

  SetIAMSubArray(*v, 1, 0.05, 1, 250);
  v->CalculFacteursDiffus();
  v->GetFacteursDiffus(-1, 0, 0, 0, 0);
  EXPECT_NEAR(v->FIAMDiffus, HorizontalIAMLoss(0.05), 0.003);
  EXPECT_NEAR(v->FHrz_Shd_IAMDiffus, v->FIAMDiffus, 1e-12);
  EXPECT_EQ(v->FHrz_ShdDiffus, 0.0);
}

// The sky's loss through horizon, rows and modifier together, tabled per orientation, is the integral of their
// product on its grid, whichever way the table was filled: with nothing between plane and sky it is the modifier's
// alone; a horizon or rows of sheds add their own loss to it.
TEST(VariantDiffuse, SkyLossThroughShadingsAndModifierIsTheirProductsIntegral) {
  struct Case {
    const char* name;
    TFieldType field;
    double horizonDeg;  // a flat horizon all around (0: none)
    bool shaded;        // the horizon or the rows hide part of the sky
  } cases[] = {{"open plane", ftFixedPlane, 0, false},
               {"flat horizon", ftFixedPlane, 12, true},
               {"sheds", ftSheds, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = NewVariant();
    TPlanCapteurs& pc = Plane(*v);
    pc.FieldType = c.field;
    pc.InclPlR = 30 * kDeg;
    pc.AzPlR = 0;
    if (c.field == ftSheds) {
      // Rows 1 m wide on a 1.6 m pitch: the row in front hides the lowest part of the sky in front.
      pc.Pitch = 1.6;
      pc.LargCapt = 1.0;
      pc.NSheds = 10;
    }
    if (c.horizonDeg > 0) {
      std::vector<THorizonPoint> line;
      for (int a = -180; a < 180; a += 30) line.push_back({a * kDeg, c.horizonDeg * kDeg});
      v->Horizon->Horizon.SetLine(line);
      v->Horizon->Horizon.Calcul = 1;  // in use, as the input checks switch on a line
    }
    SetIAMSubArray(*v, 1, 0.05, 1, 400);
    v->CalculFacteursDiffus();
    const double tabled = v->FHrz_Shd_IAMDiffusT[1];
    EXPECT_EQ(tabled, v->FactDiffus_Hrz_Shd_IAM(-1, 1, 3, 30, 48));
    if (c.shaded) {
      EXPECT_GT(tabled, v->FIAMDiffusT[1] + 0.005);
    } else {
      EXPECT_EQ(tabled, v->FIAMDiffusT[1]);
      EXPECT_NEAR(tabled, TiltedIAMLoss(30 * kDeg, 0.05), 0.003);
    }
  }
}

TEST(VariantDiffuse, FlatHorizonOnAHorizontalPlane) {
  auto v = NewVariant();
  Plane(*v).InclPlR = 0.0;
  // A horizon 9 degrees high all around hides sin^2(9 deg) of the isotropic diffuse of a horizontal plane.
  std::vector<THorizonPoint> line;
  for (int a = -180; a < 180; a += 30) line.push_back({a * kDeg, 9 * kDeg});
  v->Horizon->Horizon.SetLine(line);
  v->Horizon->Horizon.Calcul = 1;  // in use, as the input checks switch on a line
  v->CalculFacteursDiffus();
  v->GetFacteursDiffus(-1, 0, 0, 0, 0);
  EXPECT_NEAR(v->FHrz_ShdDiffus, std::pow(std::sin(9 * kDeg), 2), 0.002);
}

TEST(VariantDiffuse, SeasonalTiltReadsOneOfItsTwoPositions) {
  auto v = NewVariant();
  TPlanCapteurs& pc = Plane(*v);
  pc.FieldType = ftSeasonalTilt;
  pc.InclPlMulti[1] = 10 * kDeg;
  pc.InclPlMulti[2] = 60 * kDeg;
  SetIAMSubArray(*v, 1, 0.05, 1, 250);
  v->CalculFacteursDiffus();
  ASSERT_EQ(v->NValDiffus, 2);
  // The ground is seen at grazing incidence from a low tilt: its modifier loss is larger there.
  EXPECT_GT(v->FIAMAlbedoT[1], v->FIAMAlbedoT[2]);
  struct Case {
    int noVal;
    double tilt;
    int entry;
  } cases[] = {{-1, 10.5 * kDeg, 1}, {-1, 60 * kDeg, 2}, {-1, 12 * kDeg, 2}, {0, 10 * kDeg, 2}};
  for (const Case& c : cases) {
    v->GetFacteursDiffus(c.noVal, c.tilt, 0, 0, 0);
    EXPECT_EQ(v->FIAMAlbedo, v->FIAMAlbedoT[static_cast<size_t>(c.entry)]) << c.noVal << " " << c.tilt;
  }
}

TEST(VariantResults, DefaultAndContextVariables) {
  auto v = NewVariant();
  v->Systeme->SystemType = stGrid;
  v->SetVersion(TVersion{7, 0, 0, 0});
  v->CreateDefaultVariables();
  v->SetContextVariables();
  EXPECT_TRUE(v->VarList->Contains(viE_Grid));
  EXPECT_FALSE(v->VarList->Contains(viFHrzDif)) << "no horizon, no horizon variables";
  EXPECT_FALSE(v->VarList->Contains(viFShdDif)) << "a fixed plane without scene has no shading variables";
  EXPECT_FALSE(v->VarList->Contains(viE_Solar)) << "no self-consumption";
  std::vector<THorizonPoint> line;
  for (int a = -180; a < 180; a += 30) line.push_back({a * kDeg, 9 * kDeg});
  v->Horizon->Horizon.SetLine(line);
  v->Horizon->Horizon.Calcul = 1;  // in use, as the input checks switch on a line
  v->SetContextVariables();
  EXPECT_TRUE(v->VarList->Contains(viFHrzDif));
  EXPECT_TRUE(v->VarList->Contains(viLCOE));
}

// The variables of a variant derive their values from the variant's own array.
TEST(VariantResults, VariablesReadTheVariantsArray) {
  auto v = NewVariant();
  const TVariantContext& ctx = *v;
  ASSERT_NE(ctx.MainArray(), nullptr);
  EXPECT_EQ(ctx.MainArray(), static_cast<const TArrayContext*>(v->GetMainArray()));
  TSubArray* sa = v->GetMainArray()->SubArrayEff();
  sa->PVModule = std::make_unique<TPVModule>();
  sa->PVModule->PNom = 250;
  sa->NModSerie = 8;
  sa->NStringCh = 5;
  EXPECT_DOUBLE_EQ(ctx.PNomArray(), 10.0);
}

TEST(VariantResults, CustomColumnsCleanedAndTablesKeptPerVariant) {
  auto v = NewVariant();
  v->Systeme->SystemType = stGrid;
  v->TableCol_7 = viE_Solar;
  v->TableCol_8 = viNone;
  v->TableCol_9 = viE_Solar;
  v->TableCol_10 = viPR;
  EXPECT_TRUE(v->MTable_Custom_To_Default());
  EXPECT_EQ(v->TableCol_7, viE_Solar);
  EXPECT_EQ(v->TableCol_8, viPR);
  EXPECT_EQ(v->TableCol_9, viNone);
  EXPECT_EQ(v->TableCol_10, viNone);
  // Adjusting one variant's tables leaves the shared ones and another variant's alone.
  const TVarIdent shared7 = SharedMonthTable(mtG_Balances).Column(7);
  auto w = NewVariant();
  w->Systeme->SystemType = stGrid;
  w->SetContextMonthTables(true);
  v->SetContextMonthTables(false);
  EXPECT_EQ(v->MonthTables[mtG_Balances].Column(7), viE_Solar);
  EXPECT_EQ(w->MonthTables[mtG_Balances].Column(7), viE_Grid);
  EXPECT_EQ(SharedMonthTable(mtG_Balances).Column(7), shared7);
}

// Reverting the custom columns to those of the default balance table: true only when one changed; a variant
// without system kind has no balance table and keeps its columns.
TEST(VariantResults, CustomColumnsTakenFromTheDefaultTable) {
  auto v = NewVariant();
  v->Systeme->SystemType = stGrid;
  v->SetContextMonthTables(true);
  const TMonthTable& t = v->MonthTables[mtG_Balances];
  ASSERT_EQ(t.Column(7), viE_Grid);
  v->TableCol_7 = viPR;
  EXPECT_TRUE(v->MTable_Default_To_Custom());
  EXPECT_EQ(v->TableCol_7, viE_Grid);
  EXPECT_EQ(v->TableCol_8, t.Column(8));
  EXPECT_EQ(v->TableCol_9, t.Column(9));
  EXPECT_EQ(v->TableCol_10, t.Column(10));
  EXPECT_FALSE(v->MTable_Default_To_Custom()) << "already the default";
  v->Systeme->SystemType = stNone;
  v->TableCol_7 = viPR;
  EXPECT_FALSE(v->MTable_Default_To_Custom());
  EXPECT_EQ(v->TableCol_7, viPR);
}

// The variables of a variant added and removed by identifier, the list made when there is none.
TEST(VariantResults, VariableAddedOrRemoved) {
  auto v = NewVariant();
  v->VarList.reset();
  v->SetVariable(viEArrMPP, false);
  ASSERT_TRUE(v->VarList);
  EXPECT_FALSE(v->VarList->Contains(viEArrMPP));
  v->SetVariable(viEArrMPP, true);
  v->SetVariable(viEArrMPP, true);
  EXPECT_TRUE(v->VarList->Contains(viEArrMPP));
  EXPECT_EQ(v->VarList->Count(), 1);
  v->SetVariable(viEArrMPP, false);
  EXPECT_FALSE(v->VarList->Contains(viEArrMPP));
}

TEST(VariantResults, LargestEnergyAndSuggestedUnits) {
  struct Case {
    double kWp;
    tUnitIdent unit;
  } cases[] = {{6, uikWh}, {50, uikWh}, {60, uiMWh}, {5000, uiMWh}, {5001, uiGWh}};
  for (const Case& c : cases) {
    auto v = NewVariant();
    // Without results the largest energy is a thousand hours at the array's nominal power.
    auto sa = std::make_unique<TSubArray>(v->MainArray());
    sa->PVModule = std::make_unique<TPVModule>();
    sa->PVModule->PNom = 250;
    sa->NModSerie = 4;
    sa->NStringCh = static_cast<int>(c.kWp);  // 1 kWp a string
    v->MainArray()->AddSubArray(std::move(sa));
    EXPECT_DOUBLE_EQ(v->GetMaxEnergykWh(), c.kWp * 1000);
    EXPECT_EQ(v->SuggestedEnergyUnits(), c.unit) << c.kWp;
  }
}

// The pumping figures of a run: per month 100 kWh at the array's maximum power point, 60 kWh used by the pump,
// 30 kWh of hydraulic energy, 12 kWh unused with the tank full. The pump takes 60 % of the array's energy and gives
// back 50 % of it as hydraulic energy; 12 % of the array's energy is unused. Without results every ratio is 0.
TEST(VariantResults, PumpingRatiosOfTheYear) {
  auto v = NewVariant();
  EXPECT_EQ(v->GetSystemEffic(), 0);
  EXPECT_EQ(v->GetPumpEffic(), 0);
  EXPECT_EQ(v->GetUnusedFrac(), 0);
  EXPECT_EQ(v->GetPumpSpecEnergy(), 0);
  EXPECT_EQ(v->GetMissingWater(), 0);
  EXPECT_EQ(v->GetSpecificProd(), 0);
  for (auto [id, kWh] : {std::pair{viEArrMPP, 100.0}, {viE_PmpOp, 60.0}, {viE_Hydro, 30.0}, {viETkFull, 12.0}}) {
    TVarSimul* var = v->VarList->Contains(id) ? v->VarList->VarSimulByIdent(id)
                                              : v->VarList->CreateAndAddVarSimul(id, vaMonth, vsShow, smSingle);
    var->VarAcc = vaMonth;
    var->VarStore = vsSimul;
    var->ValMonth.assign(14, 0.0);
    var->NValMonth = 12;
    for (int m = 1; m <= 12; ++m) var->SetValMonth(m, kWh * 3.6);  // MJ
    var->SetValMonth(14, 12 * kWh * 3.6);                           // the period
  }
  EXPECT_NEAR(v->GetEArrMPP(uikWh), 1200, 1e-6);
  EXPECT_NEAR(v->GetSystemEffic(), 60, 1e-9);
  EXPECT_NEAR(v->GetPumpEffic(), 50, 1e-9);
  EXPECT_NEAR(v->GetUnusedFrac(), 12, 1e-9);
}

// The water side of a pumping year: needs of 10 m3 a day (3650 m3 in 1990), 75 m3 pumped a month (900 m3) with
// 60 kWh of pump energy a month.
TEST(VariantResults, WaterPumpedAgainstTheNeeds) {
  auto v = NewVariant();
  v->UserNeeds->LoadType = ltWaterNeeds;
  v->UserNeeds->WaterUse = std::make_unique<TWaterUse>();
  v->UserNeeds->WaterUse->FlowModul = umYearly;
  v->UserNeeds->WaterUse->FlowAn = 10;
  EXPECT_NEAR(v->GetWNeeds(uim3_year), 3650, 1e-6);
  EXPECT_NEAR(v->GetWNeeds(uim3_day), 10, 1e-9);
  EXPECT_NEAR(v->GetMissingWater(), 100, 1e-9) << "nothing pumped yet";
  for (auto [id, perMonth] : {std::pair{viWPumped, 75.0}, {viE_PmpOp, 60.0 * 3.6}}) {
    TVarSimul* var = v->VarList->Contains(id) ? v->VarList->VarSimulByIdent(id)
                                              : v->VarList->CreateAndAddVarSimul(id, vaMonth, vsShow, smSingle);
    var->VarAcc = vaMonth;
    var->VarStore = vsSimul;
    var->ValMonth.assign(14, 0.0);
    var->NValMonth = 12;
    for (int m = 1; m <= 12; ++m) var->SetValMonth(m, perMonth);
    var->SetValMonth(14, 12 * perMonth);
  }
  EXPECT_NEAR(v->GetWPumped(uim3), 900, 1e-6);
  // The year's volume is its volume a year, and 900 / 365 m3 a day.
  EXPECT_NEAR(v->GetWPumped(uim3_year), 900, 1e-6);
  EXPECT_NEAR(v->GetWPumped(uim3_day), 900.0 / 365, 1e-9);
  EXPECT_NEAR(v->GetEnergyPump(uiMJ), 720 * 3.6, 1e-6);
  EXPECT_NEAR(v->GetMissingWater(), (3650 - 900) * 100.0 / 3650, 1e-6);
  EXPECT_NEAR(v->GetPumpSpecEnergy(), 720.0 / 900, 1e-9);
  // Needs too small to make a percentage of.
  v->UserNeeds->WaterUse->FlowAn = 0.005 / 365;
  EXPECT_EQ(v->GetMissingWater(), 0.0);
}

// A result variable of a year run: the same value each month (internal units: MJ for energies, m3 for water).
void SetYearOfMonths(TVCalcul& v, TVarIdent aId, double aYearTotal) {
  TVarSimul* var = v.VarList->Contains(aId) ? v.VarList->VarSimulByIdent(aId)
                                            : v.VarList->CreateAndAddVarSimul(aId, vaMonth, vsShow, smSingle);
  var->VarAcc = vaMonth;
  var->VarStore = vsSimul;
  var->ValMonth.assign(14, 0.0);
  var->NValMonth = 12;
  for (int m = 1; m <= 12; ++m) var->SetValMonth(m, aYearTotal / 12);
  var->SetValMonth(14, aYearTotal);
}

// Water needs of so many m3 a year, the same each day.
void SetWaterNeeds(TVCalcul& v, double aM3Year) {
  v.UserNeeds->LoadType = ltWaterNeeds;
  v.UserNeeds->WaterUse = std::make_unique<TWaterUse>();
  v.UserNeeds->WaterUse->FlowModul = umYearly;
  v.UserNeeds->WaterUse->FlowAn = aM3Year / 365;
}

// Each ratio is 0 when its denominator is too small to divide by: needs or water pumped up to 0.01 m3, array
// energy up to 0.01 kWh, pump energy up to 0.1 kWh.
TEST(VariantResults, PumpingRatiosOfTinyFigures) {
  struct Case {
    const char* name;
    double needsM3, pumpedM3, pumpKWh, hydroKWh, arrayKWh, unusedKWh;
    double missingPC, kWhPerM3, pumpEfficPC, systemEfficPC, unusedPC;
  } const cases[] = {
      {"needs of 0.009 m3", 0.009, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"needs of 0.011 m3, nothing pumped", 0.011, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0},
      {"0.009 m3 pumped with 1 kWh", 0, 0.009, 1, 0, 0, 0, 0, 0, 0, 0, 0},
      {"0.011 m3 pumped with 1 kWh", 0, 0.011, 1, 0, 0, 0, 0, 1 / 0.011, 0, 0, 0},
      {"0.09 kWh to the pump, half of it hydraulic", 0, 0, 0.09, 0.045, 0, 0, 0, 0, 0, 0, 0},
      {"0.11 kWh to the pump, half of it hydraulic", 0, 0, 0.11, 0.055, 0, 0, 0, 0, 50, 0, 0},
      {"0.009 kWh from the array", 0, 0, 0.0045, 0, 0.009, 0.0018, 0, 0, 0, 0, 0},
      {"0.011 kWh from the array, half to the pump, a fifth unused", 0, 0, 0.0055, 0, 0.011, 0.0022, 0, 0, 0, 50,
       20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = NewVariant();
    v->Systeme->SystemType = stPumping;
    if (c.needsM3 > 0) SetWaterNeeds(*v, c.needsM3);
    SetYearOfMonths(*v, viWPumped, c.pumpedM3);
    SetYearOfMonths(*v, viE_PmpOp, c.pumpKWh * 3.6);
    SetYearOfMonths(*v, viE_Hydro, c.hydroKWh * 3.6);
    SetYearOfMonths(*v, viEArrMPP, c.arrayKWh * 3.6);
    SetYearOfMonths(*v, viETkFull, c.unusedKWh * 3.6);
    EXPECT_NEAR(v->GetMissingWater(), c.missingPC, 1e-9);
    EXPECT_NEAR(v->GetPumpSpecEnergy(), c.kWhPerM3, 1e-9);
    EXPECT_NEAR(v->GetPumpEffic(), c.pumpEfficPC, 1e-9);
    EXPECT_NEAR(v->GetSystemEffic(), c.systemEfficPC, 1e-9);
    EXPECT_NEAR(v->GetUnusedFrac(), c.unusedPC, 1e-9);
  }
}

// Inverter losses count on a grid system only; the spectral correction learns what the current project's meteo
// data hold and whether the array's modules are of one technology.
TEST(VariantQueries, InverterLossesAndSpectralCorrectionPossible) {
  auto prj = std::make_shared<TProjet>(false);
  TVCalcul v(prj);
  v.Systeme->SystemType = stGrid;
  EXPECT_FALSE(v.HasAuxLosses());
  EXPECT_FALSE(v.HasNightLosses());
  TSubArray& sa = *v.MainArray()->SubArray(1);
  sa.Inverter = std::make_unique<TGridInverter>();
  sa.Inverter->Aux_Loss = 0;
  sa.Inverter->Night_Loss = 0.5;
  EXPECT_FALSE(v.HasAuxLosses());
  EXPECT_TRUE(v.HasNightLosses());
  v.Systeme->SystemType = stBattery;
  EXPECT_FALSE(v.HasNightLosses());
  EXPECT_EQ(v.GetMeteoPrj(), prj->MeteoPrj.get());

  struct Case {
    bool precWat, relHum;
    TErrorCode expected;
  } const cases[] = {{true, true, eiSPC_PrecWatAvailable},
                     {false, true, eiSPC_RelHumAvailable},
                     {false, false, ewSPC_PrecWatNotAvailable}};
  for (const Case& c : cases) {
    prj->MeteoPrj = std::make_unique<TMeteo>();
    prj->MeteoPrj->DateDebF = TDate{90, 1, 1, 0, 0, 0};
    prj->MeteoPrj->DateFinF = TDate{90, 1, 1, 23, 0, 0};
    prj->MeteoPrj->NewVarMeteo();
    TVarSimulList& mv = *prj->MeteoPrj->VarMeteo;
    if (c.precWat && !mv.Contains(viPrecWat)) mv.CreateAndAddVarSimul(viPrecWat, vaHour, vsMeas, smSingle);
    if (c.relHum && !mv.Contains(viRelHum)) mv.CreateAndAddVarSimul(viRelHum, vaHour, vsMeas, smSingle);
    SetCurrentProject(prj);
    TErrorList list;
    v.SpctCrrPossible(&list);
    SetCurrentProject(nullptr);
    ASSERT_EQ(list.Count(), 2);  // the sub-array has no module: not one technology
    EXPECT_EQ(list[0].ErrCode, c.expected);
    EXPECT_EQ(list[1].ErrCode, ewSPC_SeveralModuleTypes);
  }
  // The desktop sets no current project: the variant's own project's meteo file counts, and its period is the one
  // the unavailability's random periods are drawn in.
  {
    prj->MeteoPrj->VarMeteo->CreateAndAddVarSimul(viRelHum, vaHour, vsMeas, smSingle);
    TErrorList list;
    v.SpctCrrPossible(&list);
    ASSERT_GE(list.Count(), 1);
    EXPECT_EQ(list[0].ErrCode, eiSPC_RelHumAvailable);
    TDate first, last;
    ASSERT_TRUE(v.MeteoPeriod(first, last));
    EXPECT_EQ(first, (TDate{90, 1, 1, 0, 0, 0}));
    EXPECT_EQ(last, (TDate{90, 1, 1, 23, 0, 0}));
  }
  v.SpctCrrPossible(nullptr);
}

TEST(VariantDemo, ShippedVariantReadsBack) {
  // Read and written as the program of the file's version does.
  struct VersionScope {
    VersionScope() { SetRuntimeVersion(kAppVersion); }
    ~VersionScope() { SetRuntimeVersion(saved); }
    TVersion saved = RuntimeVersion();
  } version;
  const std::filesystem::path dir = std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo/Projects";
  auto prj = std::make_shared<TProjet>(false);
  prj->LoadMeteoOnRead = false;
  {
    TDOSStr in((dir / "Greensboro_Demo.PRJ").string(), dosRead);
    ASSERT_TRUE(prj->Read(in).HasNoFatalError());
  }
  prj->CheminS = dir.string() + "/";
  prj->NomF = "Greensboro_Demo.PRJ";
  std::unique_ptr<TVCalcul> v;
  const tErrorRec rec = TVCalcul::LoadVariant("VC0", prj, v);
  ASSERT_TRUE(rec.HasNoFatalError()) << rec.EMessage;
  EXPECT_EQ(v->NoVCalcul, 0);
  EXPECT_EQ(v->GetSystemType(), stGrid);
  EXPECT_EQ(v->GetFieldType(), ftFixedPlane);
  EXPECT_NEAR(v->GetTilt(), 30 * kDeg, 1e-3);
  EXPECT_NEAR(v->GetAzimuth(), 0.0, 1e-9);
  EXPECT_EQ(v->SiteSimul->SiteName, prj->SitePrj.SiteName);
  EXPECT_FALSE(v->SiteSimul->SiteName.empty());
  // Its array: one string of 15 modules on one inverter.
  const TMainArray* a = v->GetMainArray();
  ASSERT_EQ(a->NSubArrays(), 1);
  EXPECT_EQ(a->SubArray(1)->NModSerie, 15);
  EXPECT_EQ(a->SubArray(1)->NStringCh, 1);
  EXPECT_EQ(a->SubArray(1)->NomFInverter, "Generic_Grid_5kW.OND");
  // It saves back byte for byte.
  auto out = TDOSStr::FromString("", dosCreate);
  v->Write(*out);
  std::ifstream shipped(dir / "Greensboro_Demo.VC0", std::ios::binary);
  std::stringstream text;
  text << shipped.rdbuf();
  std::string file = text.str();
  if (file.rfind("\xEF\xBB\xBF", 0) == 0) file.erase(0, 3);  // the byte-order mark of the file
  EXPECT_EQ(out->Text(), file);
}

}  // namespace
}  // namespace tarvik

#include "components/converters/grid_inverter.h"
#include "project/array/sub_array.h"

namespace tarvik {
namespace {

// The system's grid options see the inverters of the variant's array: their auxiliary consumptions times the
// units, and the widest power-factor range of those that allow one.
TEST(VariantLinks, InverterAuxiliariesAndPowerFactorReachTheSystem) {
  auto v = NewVariant();
  v->Systeme->SystemType = stGrid;
  v->SetComponentsParentObj();
  for (int k = 0; k < 2; ++k) {
    auto sa = std::make_unique<TSubArray>(v->MainArray());
    sa->Inverter = std::make_unique<TGridInverter>();
    sa->NomFInverter = "Inv.OND";
    sa->NInverter = 2;
    sa->Inverter->Aux_Loss = 3;
    sa->Inverter->Night_Loss = 0.5;
    if (k == 1) {
      sa->Inverter->SetBit(kInvBitPowerFactor, true);
      sa->Inverter->TanPhiMin = -0.4;
      sa->Inverter->TanPhiMax = 0.3;
    }
    v->MainArray()->AddSubArray(std::move(sa));
  }
  // The array may hold a first sub-array of its own, without inverter: ours are the last two.
  const int n = v->NSubArrays();
  ASSERT_GE(n, 2);
  const TSubArrayInverterInfo second = v->SubArrayInverter(n);
  EXPECT_TRUE(second.HasPowerFactor);
  EXPECT_FALSE(v->SubArrayInverter(n - 1).HasPowerFactor);
  const int units = second.NInverterTot;
  ASSERT_GT(units, 0);
  EXPECT_DOUBLE_EQ(v->Systeme->InvAuxiliaries(1), 2 * units * 3.0);
  EXPECT_DOUBLE_EQ(v->Systeme->InvAuxiliaries(3), 2 * units * 0.5);
  EXPECT_DOUBLE_EQ(v->Systeme->InvTanPhiLim(false), -0.4);
  EXPECT_DOUBLE_EQ(v->Systeme->InvTanPhiLim(true), 0.3);
}

// The pump controller the system reaches through its variant is its first sub-array's, as it stands at each call;
// another kind of controller there is none.
TEST(VariantLinks, PumpControllerOfTheFirstSubArrayReachesTheSystem) {
  auto v = NewVariant();
  v->Systeme->SystemType = stPumping;
  v->SetComponentsParentObj();
  TSubArray* first = v->MainArray()->SubArray(1);
  ASSERT_NE(first, nullptr);
  TSystemVariantLinks* links = v->Systeme->Links();
  ASSERT_NE(links, nullptr);
  EXPECT_EQ(links->PumpController(), nullptr);
  auto c = std::make_unique<TPmpController>();
  c->TypeRegulPmp = rpMPPT_DCConv;
  c->GEffThresh = 180;
  TPmpController& ctl = *c;
  first->Controller = std::move(c);
  TSystemPumpController* seen = links->PumpController();
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->TypeRegulPmp(), rpMPPT_DCConv);
  EXPECT_DOUBLE_EQ(seen->GEffThresh(), 180);
  EXPECT_FALSE(seen->IsUniversal());
  ctl.TypeRegulPmp = rpCascade;
  ctl.SetBit(kRegBitUniversal, true);
  EXPECT_EQ(seen->TypeRegulPmp(), rpCascade);
  EXPECT_TRUE(seen->IsUniversal());
  first->Controller = std::make_unique<TSAController>();
  EXPECT_EQ(links->PumpController(), nullptr);
}

// Answers every question with fixed answers and remembers what it was asked.
class TAnswerBridge : public THeadlessUiBridge {
 public:
  int MessageBox(const std::string& text, const std::string& caption, uint16_t style) override {
    Boxes.push_back(text);
    BoxCaption = caption;
    BoxStyle = style;
    return BoxAnswer;
  }
  int MessageDlgDontAsk(const std::string& text, TMsgDlgType, TMsgDlgButtons, int, bool& dontAsk,
                        const std::string& caption, const std::string& checkCaption) override {
    Dialogs.push_back(text);
    DlgCaption = caption;
    CheckCaption = checkCaption;
    dontAsk = Tick;
    return DlgAnswer;
  }
  int BoxAnswer = kIdNo, DlgAnswer = mrNo;
  bool Tick = false;
  std::vector<std::string> Boxes, Dialogs;
  std::string BoxCaption, DlgCaption, CheckCaption;
  uint16_t BoxStyle = 0;
};

struct TBridgeGuard {
  explicit TBridgeGuard(TUiBridge* b) { SetUiBridge(b); }
  ~TBridgeGuard() { SetUiBridge(nullptr); }
};

TEST(VariantState, QuestionsAroundARun) {
  testing::ShippedTexts texts;
  TAnswerBridge bridge;
  TBridgeGuard guard(&bridge);
  const TRunContext savedContext = RuntimeEnv().RunContext;
  RuntimeEnv().RunContext = rcGUI;
  auto savedPrefs = std::move(InitVar);
  InitVar = std::make_unique<TInitVar>();
  TVCalcul v(std::make_shared<TProjet>(false));
  v.Comment = "South roof";

  // Before a run: the user is asked unless told not to ask again; ticking the box records it.
  bridge.DlgAnswer = mrYes;
  bridge.Tick = true;
  EXPECT_EQ(v.VariantComputedMessage(), mrYes);
  EXPECT_EQ(bridge.Dialogs.size(), 1u);
  EXPECT_TRUE(InitVar->SimStartDontWarn);
  EXPECT_EQ(v.VariantComputedMessage(), kIdYes);
  EXPECT_EQ(bridge.Dialogs.size(), 1u) << "not asked again";

  // After a run: nothing to save, nothing asked.
  bridge.Dialogs.clear();
  bridge.Tick = false;
  EXPECT_EQ(v.VariantSaveMessage(), 0);
  EXPECT_TRUE(bridge.Dialogs.empty());
  EXPECT_TRUE(bridge.Boxes.empty());
  // A run that left valid results not saved: the variant is named in the question.
  v.SetSimulationSuccessful();
  ASSERT_TRUE(v.HasValidResults());
  bridge.DlgAnswer = mrNo;
  EXPECT_EQ(v.VariantSaveMessage(), mrNo);
  ASSERT_EQ(bridge.Dialogs.size(), 1u);
  EXPECT_NE(bridge.Dialogs[0].find("South roof"), std::string::npos) << bridge.Dialogs[0];
  // Declined, with data eliminated by the user: the second question's answer is the answer.
  v.SetModifBit(5);
  bridge.BoxAnswer = kIdYes;
  EXPECT_EQ(v.VariantSaveMessage(), kIdYes);
  EXPECT_EQ(bridge.Boxes.size(), 1u);
  EXPECT_EQ(bridge.BoxStyle, kMbYesNo | kMbIconQuestion);
  // The measured-data question is for comparison variants only.
  EXPECT_TRUE(v.GetModifBit(5));
  EXPECT_FALSE(v.MeasuredDataElimChanged());
  bridge.Boxes.clear();
  EXPECT_EQ(v.DataElimSaveMessage(), 0);
  EXPECT_TRUE(bridge.Boxes.empty());
  // A comparison variant whose measured data hold eliminations: the question names the file, its answer is
  // returned.
  TVCalculMes mes(v.Projet);
  mes.MeteoSimul = std::make_unique<TMeteo>();
  mes.MeteoSimul->NomF = "Measured.MET";
  EXPECT_EQ(mes.DataElimSaveMessage(), 0);
  mes.MeteoSimul->SetModifBit(kModifDataElim);
  bridge.BoxAnswer = kIdYes;
  EXPECT_EQ(mes.DataElimSaveMessage(), kIdYes);
  ASSERT_EQ(bridge.Boxes.size(), 1u);
  EXPECT_EQ(bridge.Boxes[0], mes.DataElimSaveText());
  EXPECT_NE(bridge.Boxes[0].find("\"Measured.MET\"."), std::string::npos) << bridge.Boxes[0];
  EXPECT_EQ(bridge.BoxCaption, T("Warning", toCapital));
  EXPECT_EQ(bridge.BoxStyle, kMbYesNo | kMbIconQuestion);

  // Tables of an older program: Yes drops them for the run to compute again, No keeps them.
  auto* scene = new TFakeScene();
  v.ShdScene.reset(scene);
  bridge.BoxAnswer = kIdNo;
  EXPECT_EQ(v.ComputeShdTableMessage(), kIdNo);
  EXPECT_FALSE(scene->TablesDropped);
  bridge.BoxAnswer = kIdYes;
  EXPECT_EQ(v.ComputeShdTableMessage(), kIdYes);
  EXPECT_TRUE(scene->TablesDropped);

  InitVar = std::move(savedPrefs);
  RuntimeEnv().RunContext = savedContext;
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// The variant's plane reaches the variant, its simulation meteo, its PV array and its scene.
TEST(VariantLinks, ThePlaneReachesItsVariantsObjects) {
  auto v = NewVariant();
  v->ShdScene = std::make_unique<TObjPV>(pvShading);
  const TPlanCapteurs& p = Plane(*v);
  EXPECT_EQ(p.VCalcul(), v.get());
  EXPECT_EQ(p.MeteoAss(), v->MeteoSimul.get());
  EXPECT_EQ(p.ChampPVAss(), v->GetMainArray());
  EXPECT_EQ(p.OmbrageAss(), v->ShdScene.get());
}

}  // namespace
}  // namespace tarvik
