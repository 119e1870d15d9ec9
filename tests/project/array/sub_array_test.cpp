// One sub-array: its stored block (what a new one writes, round trip, the power-sharing tag), its comparisons
// and module-size matching, and the plane it sits on.
#include <gtest/gtest.h>

#include <string>

#include "array_fakes.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "components/storage/sa_controller.h"
#include "project/project/project.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_settings/ac_circuit_clean.h"
#include "util/files/dos_str.h"
#include "util/text/dates.h"
#include "util/text/separated_fields.h"

namespace tarvik {
namespace {

using testing::AddModuleSubArray;
using testing::FakeArrayVariant;
using testing::MakeModule;

std::string Text(TObjPV& o) {
  auto out = TDOSStr::FromString("", dosCreate);
  o.Write(*out);
  return out->Text();
}

bool HasLine(const std::string& text, const std::string& line) {
  return text.find("  " + line + "\r\n") != std::string::npos || text.find("  " + line + "\n") != std::string::npos;
}

TEST(SubArray, NewSubArrayWritesItsDefaultsOnly) {
  TSubArray sa;
  const std::string t = Text(sa);
  for (const char* line : {"Flags2=$0001082A", "NModSerie=1", "NStringCh=1", "NoOrientation=1", "NInverter=1",
                           "NInvMPPT=1", "PowerSharingInverterId=-1", "PNomAC_InMPPT=0.00", "PQualityModP=3.00",
                           "PMismMPP=2.00", "LIDLoss=0.00", "RSCablageCh=0.000", "VDiodeSerie=0.00",
                           "ACWireNoSect=0", "ACWireLength=0.0"})
    EXPECT_TRUE(HasLine(t, line)) << line << "\n" << t;
  EXPECT_NE(t.find("PVObject_IAM=pvIAM"), std::string::npos) << t;
  for (const char* tag : {"SubArrayId=", "PVModule=", "DateFMod=", "NStrOrient1=", "NInvSlave=", "PMismString=",
                          "AreaSizing=", "OptIN_NModSerie=", "WiringResistance=", "MPPTEfficMax=", "TrfResLossFrac="})
    EXPECT_EQ(t.find(tag), std::string::npos) << tag;
}

TEST(SubArray, StoredBlockReadsBack) {
  TSubArray sa;
  sa.Comment = "East roof";
  sa.SubArrayID = 7;
  sa.NomFPann = "Mod.PAN";
  sa.DateFPann = TDate{24, 3, 5, 10, 30, 0};
  sa.NomFInverter = "Inv.OND";
  sa.NModSerie = 14;
  sa.NStringCh = 6;
  sa.NStrOrient1 = 2;
  sa.NoOrientation = 3;
  sa.SetMixedOrientation(true);
  sa.NInverter = 2;
  sa.PMismMPP = 1.25;
  sa.RSCablageCh = 123.456;
  sa.SetMVTransfoDefined(true);
  sa.MVWireLength = 350;
  sa.MVTrfResLossFrac_STC = 0.0123456;
  sa.SetCalculBit(sa_bits::kOptimizer, true);
  sa.NOptSerie = 12;
  const std::string t = Text(sa);

  TSubArray back;
  auto in = TDOSStr::FromString(t);
  const tErrorRec rec = back.Read(*in);
  EXPECT_FALSE(rec.NotEmpty()) << rec.EMessage;
  EXPECT_EQ(back.IsEqual(sa), 0u) << std::hex << back.IsEqual(sa);
  EXPECT_EQ(back.SubArrayID, 7);
  EXPECT_EQ(back.Comment, "East roof");
  EXPECT_EQ(back.NStrOrient1, 2);
  EXPECT_EQ(back.NOptSerie, 12);
  EXPECT_DOUBLE_EQ(back.RSCablageCh, 123.456);
  EXPECT_DOUBLE_EQ(back.MVWireLength, 350);
  EXPECT_NEAR(back.MVTrfResLossFrac_STC, 0.012346, 1e-9);
  EXPECT_EQ(CompareTDate(back.DateFPann, sa.DateFPann, 5), 0);
  EXPECT_EQ(rec.EContext, "SubArray: East roof");
}

TEST(SubArray, PowerSharingIdSwitchesSharingOn) {
  for (const int32_t id : {-1, 0, 3}) {
    TSubArray sa;
    sa.SetPNomSharingConfigId(id);
    const std::string t = Text(sa);
    TSubArray back;
    auto in = TDOSStr::FromString(t);
    back.Read(*in);
    EXPECT_EQ(back.PNomSharingConfigId(), id);
    EXPECT_EQ(back.CalculBit(sa_bits::kPNomSharing), id >= 0) << id;
  }
}

TEST(SubArray, BadNumberIsReportedAndPassedToTheArray) {
  TMainArray a;
  TSubArray sa(&a);
  sa.Comment = "S1";
  std::string t = Text(sa);
  const auto pos = t.find("PMismMPP=2.00");
  ASSERT_NE(pos, std::string::npos);
  t.replace(pos, 13, "PMismMPP=2,x0");
  auto in = TDOSStr::FromString(t);
  const tErrorRec rec = sa.Read(*in);
  EXPECT_TRUE(rec.NotEmpty());
  EXPECT_EQ(rec.EContext, "SubArray: S1");
  EXPECT_FALSE(a.ErrorList.Empty());
}

TEST(SubArray, StandAloneConverterTagsOnlyInStandAloneSystems) {
  FakeArrayVariant v;
  v.System = std::make_unique<TSysteme>();
  TMainArray a(&v);
  TSubArray* sa = a.SubArrayEff();
  sa->VChDecl_syst = 14.2;
  for (const tSystemType kind : {stGrid, stBattery, stPumping}) {
    v.System->SystemType = kind;
    const std::string t = Text(*sa);
    const bool standAlone = kind != stGrid;
    EXPECT_EQ(t.find("MPPTEfficMax=97.00") != std::string::npos, standAlone) << kind;
    EXPECT_EQ(t.find("VChDecl_syst=14.200") != std::string::npos, standAlone) << kind;
    EXPECT_EQ(t.find("VChEncl_syst="), std::string::npos);  // zero: not written
  }
}

TEST(SubArray, ComparisonOfFilesCountsAndOptimizer) {
  TSubArray a;
  a.NomFPann = "Module.PAN";
  a.DateFPann = TDate{24, 3, 5, 10, 30, 0};
  TSubArray b;
  b.CopyInst(a);
  EXPECT_EQ(a.IsEqual(b), 0u);
  b.NomFPann = "  module.pan ";
  b.DateFPann.Second = 40;  // seconds do not count
  b.NomFOptimizer = "Other.OPT";
  EXPECT_EQ(a.IsEqual(b), 0u);
  const struct {
    void (*change)(TSubArray&);
    uint32_t bit;
  } cases[] = {
      {[](TSubArray& s) { s.DateFPann.Minute = 31; }, 1u << 16},
      {[](TSubArray& s) { s.NomFInverter = "X.OND"; }, 1u << 17},
      {[](TSubArray& s) { s.NomFController = "C.RLT"; }, 1u << 18},
      {[](TSubArray& s) { s.NModSerie = 9; }, 1u << 20},
      {[](TSubArray& s) { s.NoOrientation = 2; }, 1u << 23},
      {[](TSubArray& s) { s.NInvSlave = 1; }, 1u << 26},
      {[](TSubArray& s) { s.SetPNomSharingConfigId(2); }, 1u << 29},
      {[](TSubArray& s) { s.LIDLoss = 1.5; }, 1u << 3},
  };
  for (const auto& c : cases) {
    TSubArray d;
    d.CopyInst(a);
    c.change(d);
    EXPECT_EQ(a.IsEqual(d), c.bit) << std::hex << c.bit;
  }
  // Inverter inputs count only where a multi-MPPT inverter is counted input by input.
  a.Inverter = std::make_unique<TGridInverter>();
  a.Inverter->SetMultiMPPT(true);
  a.Inverter->NbMPPT = 4;
  TSubArray e;
  e.CopyInst(a);
  e.NInvMPPT = 4;
  EXPECT_EQ(a.IsEqual(e), 0u);
  a.SetMultiMPPT(true);
  e.SetMultiMPPT(true);
  EXPECT_EQ(a.IsEqual(e), 1u << 25);
}

TEST(SubArray, ModuleSizeMatching) {
  TSubArray sa;
  EXPECT_FALSE(sa.IsEqualModSize(0, "X;1.000;2.000"));  // no module: no size
  sa.PVModule = MakeModule("Alpha 400", 400);
  const std::string own = sa.GetPVModSizeStr();
  ASSERT_FALSE(own.empty());
  const std::string width = NthField(own, 2), length = NthField(own, 3);
  EXPECT_TRUE(sa.IsEqualModSize(0, "anything"));
  EXPECT_FALSE(sa.IsEqualModSize(3, ""));
  EXPECT_TRUE(sa.IsEqualModSize(3, " alpha 400 ;" + width + ";" + length));
  EXPECT_FALSE(sa.IsEqualModSize(2, "Beta;" + width + ";" + length));
  EXPECT_TRUE(sa.IsEqualModSize(1, "Beta;" + width + ";" + length));
}

// The default module quality loss (%) from the module's power tolerances: a quarter of the band above its lower
// end (half of it, pi_ModQTolFrac 0.5, of the way to the middle). A lower tolerance alone is read as the symmetric
// band: a module that may fall short of its nominal power loses, it never gains.
TEST(SubArray, DefaultQualityLossFromThePowerTolerances) {
  TSubArray sa;
  sa.PQualityModP = 0.7;
  sa.SetCalculBit(sa_bits::kDefaultPQuality, true);
  EXPECT_DOUBLE_EQ(sa.GetPQualityModP(), 3);  // no module: the hidden parameter's default
  sa.PVModule = MakeModule("Alpha 400", 400);
  const struct {
    double Low, Up, Loss;
  } cases[] = {{kPVUndef, kPVUndef, 3}, {0, 5, -1.25}, {-3, 3, 1.5}, {-3, kPVUndef, 1.5}, {kPVUndef, 5, 3}};
  for (const auto& c : cases) {
    sa.PVModule->PNomTolLow = c.Low;
    sa.PVModule->PNomTolUp = c.Up;
    EXPECT_DOUBLE_EQ(sa.GetPQualityModP(), c.Loss) << c.Low << " " << c.Up;
  }
  sa.SetCalculBit(sa_bits::kDefaultPQuality, false);
  EXPECT_DOUBLE_EQ(sa.GetPQualityModP(), 0.7);  // one's own value
}

TEST(SubArray, PlaneOfItsOrientation) {
  FakeArrayVariant v;
  v.Plane = std::make_unique<TPlanCapteurs>();
  v.Plane->InclPlR = 0.1;
  v.Plane->AzPlR = 0.2;
  for (int n = 1; n <= 8; ++n) {
    v.Plane->InclPlMulti[static_cast<size_t>(n)] = n * 0.01;
    v.Plane->AzimPlMulti[static_cast<size_t>(n)] = -n * 0.01;
  }
  TMainArray a(&v);
  TSubArray* sa = a.SubArrayEff();
  sa->NoOrientation = 3;
  EXPECT_DOUBLE_EQ(sa->PlaneTilt(), 0.1);
  EXPECT_DOUBLE_EQ(sa->PlaneAzim(true), 0.2);
  v.Plane->FieldType = ftMultiOrient;
  EXPECT_DOUBLE_EQ(sa->PlaneTilt(), 0.03);
  EXPECT_DOUBLE_EQ(sa->PlaneAzim(), -0.03);
  EXPECT_DOUBLE_EQ(sa->PlaneTilt(true), 0.04);
  EXPECT_DOUBLE_EQ(sa->PlaneAzim(true), -0.04);
  TSubArray orphan;
  EXPECT_DOUBLE_EQ(orphan.PlaneTilt(), 0);
  EXPECT_EQ(orphan.NoSubArray(), 0);
}

TEST(SubArray, ItsComponentsSeeTheSubArray) {
  FakeArrayVariant v;
  TProjet project(false);
  project.DesignTempMin = -25;
  TMainArray a(&v);
  TSubArray* sa = a.SubArrayEff();
  sa->NStringCh = 4;
  sa->NInverter = 2;
  sa->Optimizer = std::make_unique<TOptimizer>();
  sa->Controller = std::make_unique<TSAController>();
  sa->SetComponentsParentObj();
  EXPECT_EQ(sa->Optimizer->SubArrayView(), sa);
  EXPECT_EQ(sa->Controller->SubArrayParent(), sa);
  EXPECT_EQ(sa->Controller->SubArrayParent()->StringCount(), 4);
  EXPECT_EQ(sa->Controller->SubArrayParent()->InverterCount(), 2);
  // A copy's optimizer sees the copy.
  TMainArray c;
  c.CopyInst(a);
  EXPECT_EQ(c.SubArray(1)->Optimizer->SubArrayView(), c.SubArray(1));
  // The design temperatures are the project's; without a project, none are given.
  EXPECT_EQ(sa->ProjectDesign(), nullptr);
  v.Projet = &project;
  ASSERT_NE(sa->ProjectDesign(), nullptr);
  EXPECT_DOUBLE_EQ(sa->ProjectDesign()->DesignTempMin, -25);
  // The array as the lower layers see it.
  const TArrayView& view = a;
  EXPECT_EQ(view.NSubArrayViews(), 1);
  EXPECT_EQ(view.SubArrayView(1), sa);
  EXPECT_EQ(view.SubArrayView(2), nullptr);
  EXPECT_EQ(view.SubArrayEff(), sa);
  const TMainArray empty;
  EXPECT_EQ(static_cast<const TArrayView&>(empty).SubArrayEff(), nullptr);
}

TEST(SubArray, OpenCircuitVoltageAtTheProjectsLowestTemperature) {
  std::unique_ptr<TObjPV> m;
  ASSERT_EQ(ReadObjetPV(pvModule, std::string(TARVIK_SOURCE_DATA_DIR) +
                                      "/DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan", m).ErrCode,
            ecNone);
  FakeArrayVariant v;
  TProjet project(false);
  v.Projet = &project;
  TMainArray a(&v);
  TSubArray* sa = a.SubArrayEff();
  sa->NomFPann = "Demo.PAN";
  sa->PVModule.reset(dynamic_cast<TPVModule*>(m.release()));
  sa->NModSerie = 10;
  project.DesignTempMin = -10;
  const double cold = sa->VAbsMaxArray(false);
  project.DesignTempMin = -30;
  const double colder = sa->VAbsMaxArray(false);
  // Voc of the datasheet is 49.6 V at 25 degC and grows as the cells cool.
  EXPECT_GT(cold, 10 * 49.6);
  EXPECT_GT(colder, cold);
  EXPECT_NEAR(sa->VAbsMaxArray(true), colder / 10, 1e-9);  // one module at one optimizer input
}

// Investment lines group the sub-arrays that use the same module (or inverter) file.
TEST(SubArray, IdenticalModulesAndInvertersByFileName) {
  FakeArrayVariant v;
  v.System = std::make_unique<TSysteme>();
  v.System->SystemType = stGrid;
  TMainArray a(&v);
  auto add = [&a](const std::string& aModuleFile, const std::string& aInverterFile) {
    auto sa = std::make_unique<TSubArray>(&a);
    if (!aModuleFile.empty()) {
      sa->PVModule = MakeModule("M", 400);
      sa->PVModule->NomF = aModuleFile;
    }
    if (!aInverterFile.empty()) {
      sa->Inverter = std::make_unique<TGridInverter>();
      sa->Inverter->NomF = aInverterFile;
    }
    TSubArray* raw = sa.get();
    a.AddSubArray(std::move(sa));
    return raw;
  };
  TSubArray* s1 = add("Mono400.PAN", "Inv50.OND");
  add(" mono400.pan ", "INV50.OND");  // 2: same files, other case and blanks
  add("Poly300.PAN", "Inv60.OND");    // 3: other files
  add("", "");                        // 4: no components
  struct Case {
    int32_t other;
    bool module, inverter;
  };
  const Case cases[] = {{2, true, true}, {3, false, false}, {4, false, false}, {0, false, false}, {5, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(s1->HasIdenticalModule(c.other), c.module) << c.other;
    EXPECT_EQ(s1->HasIdenticalInverter(c.other), c.inverter) << c.other;
  }
  // Inverters are compared in grid systems only.
  v.System->SystemType = stBattery;
  EXPECT_TRUE(s1->HasIdenticalModule(2));
  EXPECT_FALSE(s1->HasIdenticalInverter(2));
}

// Own MV transformers compared by data sheet (1 kVA, 1e-4 kW) or by loss fractions (1e-4), as the array says.
TEST(SubArray, SameMVTransformer) {
  FakeArrayVariant v;
  TMainArray a(&v);
  TSubArray* s1 = AddModuleSubArray(a, "A", 400, 10, 2);
  TSubArray* s2 = AddModuleSubArray(a, "A", 400, 10, 2);
  auto setAlike = [&] {
    for (TSubArray* s : {s1, s2}) {
      s->SetMVTransfoDefined(true);
      s->MVTrfIronLossFrac = 0.1;
      s->MVTrfResLossFrac = 1.0;
      s->MVTrfDSNomPower = 250;
      s->MVTrfDSIronLoss = 0.3;
      s->MVTrfDSCopperLoss = 2.5;
    }
  };
  setAlike();
  EXPECT_TRUE(s1->IsEqualMVTransfo(*s2));
  s2->MVTrfIronLossFrac += 2e-4;
  EXPECT_FALSE(s1->IsEqualMVTransfo(*s2));
  a.SetMVTrfFromDataSheets(true);  // the fractions no longer count, the data sheets do
  EXPECT_TRUE(s1->IsEqualMVTransfo(*s2));
  s2->MVTrfDSNomPower += 0.9;
  EXPECT_TRUE(s1->IsEqualMVTransfo(*s2));
  s2->MVTrfDSCopperLoss += 2e-4;
  EXPECT_FALSE(s1->IsEqualMVTransfo(*s2));
  setAlike();
  s2->SetMVTransfoDefined(false);
  EXPECT_FALSE(s1->IsEqualMVTransfo(*s2));
  s1->SetMVTransfoDefined(false);
  EXPECT_FALSE(s1->IsEqualMVTransfo(*s2));  // neither has one: nothing to share
}

// Cleaning the AC side drops the values of what is not used, at the array and in every sub-array.
TEST(SubArray, CleaningTheACCircuit) {
  FakeArrayVariant v;
  TMainArray a(&v);
  TSubArray* s = AddModuleSubArray(a, "A", 400, 10, 2);
  auto fill = [&] {
    a.ACWireLength = a.MVWireLength = a.HVWireLength = 50;
    a.ACWireNoSect = a.MVWireNoSect = a.HVWireNoSect = 4;
    a.MVTrfDSNomPower = a.HVTrfDSNomPower = 250;
    a.VAC_Trf_HV = 110000;
    s->ACWireLength = s->MVWireLength = 20;
    s->ACWireNoSect = 3;
    s->MVTrfDSNomPower = 100;
  };
  // No AC wiring at all: every wire, transformer option and data sheet is dropped.
  fill();
  a.SetResACDefined(false);
  a.SetMVTransfoDefined(false);
  a.SetHVTransfoDefined(true);
  a.SetTrfIronLossDefault(false);
  a.SetResACByInverter(false);
  CleanACCircuit(a);
  EXPECT_FALSE(a.IsHVTransfoDefined());
  EXPECT_TRUE(a.IsTrfIronLossdefault());
  EXPECT_EQ(a.ACWireLength + a.MVWireLength + a.HVWireLength, 0.0);
  EXPECT_EQ(a.ACWireNoSect + a.MVWireNoSect + a.HVWireNoSect, 0);
  EXPECT_EQ(a.MVTrfDSNomPower, -9999);
  EXPECT_EQ(a.VAC_Trf_HV, -9999);
  EXPECT_EQ(s->ACWireLength, 0.0);  // the array's wiring is not by inverter
  EXPECT_EQ(s->MVWireLength, 0.0);  // no own transformer
  EXPECT_EQ(s->MVTrfDSNomPower, -9999);

  // A global MV transformer brings the AC wiring back (its length to be given) and keeps its line.
  fill();
  a.SetResACDefined(false);
  a.SetMVTransfoDefined(true);
  a.SetMVTrfFromDataSheets(true);
  a.SetHVTransfoDefined(true);
  a.SetResACByInverter(true);
  s->SetMVTransfoDefined(true);
  CleanACCircuit(a);
  EXPECT_TRUE(a.IsResACDefined());
  EXPECT_EQ(a.ACWireLength, 0.0);
  EXPECT_EQ(a.MVWireLength, 50.0);
  EXPECT_EQ(a.MVTrfDSNomPower, 250.0);
  EXPECT_EQ(a.HVWireLength, 50.0);
  EXPECT_EQ(s->ACWireLength, 20.0);
  EXPECT_EQ(s->MVWireLength, 20.0);
  EXPECT_EQ(s->MVTrfDSNomPower, 100.0);
}

TEST(SubArray, IdenticalInputsNeedTheOptimizedSimulation) {
  FakeArrayVariant v;
  TMainArray a(&v);
  TSubArray* sa = a.SubArrayEff();
  std::vector<int32_t> served(4, 0);
  EXPECT_EQ(sa->GetNIdenticalMPPT(1, 5, 0, served), 1);
  EXPECT_EQ(served, (std::vector<int32_t>{0, 0, 0, 0}));
  v.Optimized = true;
  EXPECT_EQ(sa->GetNIdenticalMPPT(4, 5, 0, served), 1);  // the last input
  EXPECT_EQ(sa->GetNIdenticalMPPT(2, 6, 0, served), 3);
  EXPECT_EQ(served, (std::vector<int32_t>{0, 6, 6, 6}));
}

}  // namespace
}  // namespace tarvik
