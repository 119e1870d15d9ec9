#include "components/pv_module/oper_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "base/environment/params.h"
#include "components/pv_module/pv_module.h"
#include "components/test_modules.h"
#include "shading/shading_log_capture.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"

namespace tarvik {
namespace {

using testing_modules::FillFromOracle;
using testing_modules::TDiodeOracle;

const char* kTable =
    "Low Light measurements of module XY\r\n"
    "GRef;TRef;Isc;Voc;Imp;Vmp\r\n"
    "1000;25;9.50;40.10;9.00;33.00\r\n"
    "800;25;7.60;39.80;7.20;32.90\r\n"
    "200;25;1.90;37.50;1.80;31.00\r\n";

TEST(OperPoints, ImportFromTable) {
  TOperPoints ops;
  EXPECT_TRUE(TOperPoints::HasValidData(kTable));
  const tErrorRec rec = ops.GetFromText(kTable);
  // No Pmp column, but Imp and Vmp are there: the table is complete.
  EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage;
  ASSERT_EQ(ops.Count(), 3);
  const TOperPoint* p = ops.OperPoint(3);
  EXPECT_EQ(p->OPGRef, 200);
  EXPECT_EQ(p->OPTRef, 25);
  EXPECT_NEAR(p->OPIsc, 1.9, 1e-12);
  EXPECT_NEAR(p->OPVoc, 37.5, 1e-12);
  EXPECT_NEAR(p->OPImp, 1.8, 1e-12);
  EXPECT_NEAR(p->OPVmp, 31.0, 1e-12);
  EXPECT_TRUE(p->RelEfficCalc);
  EXPECT_NEAR(p->PowerMeasured(), 1.8 * 31.0, 1e-12);
  EXPECT_EQ(ops.OperPoint_G_T(1010, 25.5), ops.OperPoint(1));
  EXPECT_EQ(ops.NoOperPoint_G_T(1000, 25, 1), 0);
  EXPECT_EQ(ops.NPoints(25), 3);
  EXPECT_EQ(ops.NOperWithISC(), 3);
  EXPECT_TRUE(ops.ISCDefined());
  EXPECT_TRUE(ops.VerifOperPoints(3).IsEmpty());
}

TEST(OperPoints, ImportErrors) {
  TOperPoints ops;
  ops.AddPoint();
  EXPECT_EQ(ops.GetFromText("short text").ErrCode, efIAM_InvalidClipbContents);
  EXPECT_EQ(ops.Count(), 1);  // left as they were
  const std::string noTitles = std::string("Low Light table, no titles at all here...\r\n") +
                               "a;b;c\r\n1000;25;9.5\r\n";
  tErrorRec rec = ops.GetFromText(noTitles);
  EXPECT_EQ(rec.ErrCode, efGEN_Err);
  EXPECT_EQ(ops.Count(), 0);
  const std::string noTemp = std::string("LowLight table with a missing temperature column\r\n") +
                             "GRef;Isc;Voc;Pmp\r\n1000;9.5;40.1;297.0\r\n";
  rec = ops.GetFromText(noTemp);
  EXPECT_EQ(rec.ErrCode, efGEN_Err);
  EXPECT_NE(rec.EMessage.find("The temperature column (Title TRef) is not defined"), std::string::npos);
  EXPECT_EQ(ops.Count(), 1);  // reading goes on
}

TEST(OperPoints, ChecksOfThePoints) {
  TOperPoints ops;
  EXPECT_EQ(ops.VerifOperPoints(1).ErrCode, efPAN_STCpointNotDef);
  TOperPoint* p = ops.AddPoint();
  p->OPRelEffic = -70;
  EXPECT_EQ(ops.VerifOperPoints(2).ErrCode, efPAN_RelEfficTooLow);
  p->OPRelEffic = -3;
  p->RelEfficCalc = true;
  p->OPIsc = 9.5;
  p->OPImp = 9.4;
  p->OPVoc = 40;
  p->OPVmp = 33;
  const tErrorRec rec = ops.VerifOperPoints(2);
  EXPECT_EQ(rec.ErrCode, efPAN_Imp_TooHigh);  // 9.4 > 0.97 x 9.5
  EXPECT_EQ(rec.EMessage.rfind("Point no 1: ", 0), 0u);
}

TEST(OperPoints, StoredLineAndComparison) {
  TOperPoint p;
  p.RelEfficCalc = true;
  p.OPGRef = 200;
  p.OPTRef = 25;
  p.OPRelEffic = -2.5;
  p.OPVoc = 37.5;
  p.OPIsc = 1.9;
  p.OPImp = 1.8;
  p.OPVmp = 31;
  p.OPPmp = 55.8;
  EXPECT_EQ(p.WriteTagField(), "True,200,25.0,-2.50,37.50,1.900,1.800,31.00,55.80");
  TOperPoint q;
  q.ReadTagField(p.WriteTagField());
  EXPECT_EQ(q.isEqual(p), 0u);
  q.OPGRef = 210;
  EXPECT_EQ(q.isEqual(p), 1u << 4);

  TOperPoints a, b;
  a.AddPoint()->OPTRef = 25;
  a.AddPoint()->OPTRef = 50;
  a.AddPoint()->OPTRef = 25.3;
  EXPECT_EQ(a.SetTempDef(), 2);
  EXPECT_EQ(a.GetNoTempDef(3), 1);

  // A point measured at 0 °C keeps its own temperature class.
  TOperPoints cold;
  cold.AddPoint()->OPTRef = 0;
  cold.AddPoint()->OPTRef = 25;
  cold.AddPoint()->OPTRef = 0.2;
  EXPECT_EQ(cold.SetTempDef(), 2);
  EXPECT_EQ(cold.TempDef[0], 0.0);
  EXPECT_EQ(cold.TempDef[1], 25.0);
  EXPECT_EQ(cold.GetNoTempDef(1), 1);
  EXPECT_EQ(cold.GetNoTempDef(2), 2);
  EXPECT_EQ(cold.GetNoTempDef(3), 1);
  b.CopyInst(a);
  EXPECT_EQ(b.isEqual(a), 0u);
  EXPECT_EQ(b.OperPoint(1)->OperPointsPar, &b);
  b.DeleteItem(2);
  EXPECT_EQ(b.isEqual(a) & 1u, 1u);
}


// ---- Model-dependent operations, against the independent diode oracle ----

class OperPointsModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillFromOracle(mod, oracle);
    ops.PVModulePar = &mod;
    ops.CreateWorkModule();
    ASSERT_NE(ops.PVModuleWrk, nullptr);
    ops.CreateSTCFromModule();
    ASSERT_EQ(ops.Count(), 1);
  }
  // The oracle's relative efficiency at g, %.
  double OracleRelEffic(double g) const { return (oracle.Pmax(g) / g / (oracle.Pmax(1000) / 1000) - 1) * 100; }
  TOperPoint* AddGiven(double g, double relEffic) {
    TOperPoint* p = ops.AddPoint();
    p->OPGRef = g;
    p->OPTRef = 25;
    p->OPRelEffic = relEffic;
    return p;
  }
  TDiodeOracle oracle;
  TPVModule mod;
  TOperPoints ops;
};

TEST_F(OperPointsModelTest, SeriesResistanceFoundFromLowLightEfficiencies) {
  for (double g : {800.0, 600.0, 400.0, 200.0}) AddGiven(g, OracleRelEffic(g));
  // The oracle loses relatively less at low light than a module without series resistance would.
  ASSERT_LT(OracleRelEffic(200), 0.0);
  const double rs = ops.RSerie_Optimize();
  EXPECT_NEAR(rs, oracle.Rs, 0.005);
  // The working module is left fitted with it and reproduces the oracle's curve.
  EXPECT_NEAR(ops.PVModuleWrk->Rserie, rs, 1e-12);
  EXPECT_NEAR(ops.PVModuleWrk->PMaxPV(200, 25, 1, 1e-5), oracle.Pmax(200), 0.005 * oracle.Pmax(200));
  const TAverResult r = ops.RelEfficErrorAver();
  EXPECT_EQ(r.NAccess, 4);
  EXPECT_NEAR(r.Aver, 0.0, 0.02);
}

// With the debug trace on, the error average logs its inputs, each point it takes and its result, and the
// series-resistance search ends with the fitted module's efficiencies.
TEST_F(OperPointsModelTest, TracesOfTheErrorAverageAndOfTheSeriesResistanceSearch) {
  for (double g : {800.0, 200.0}) AddGiven(g, OracleRelEffic(g));
  const TRuntimeEnv savedEnv = RuntimeEnv();
  RuntimeEnv().Debug = true;
  RuntimeEnv().TestMode = false;
  SetDebugTraceOn(true);
  std::string text;
  {
    shading_test::TLogCapture log("oper_points_trace");
    (void)ops.RSerie_Optimize();
    text = log.Text();
  }
  SetDebugTraceOn(false);
  RuntimeEnv() = savedEnv;
  for (const char* expected : {"|RelEfficErr IN", "IN, RSerie = ", ", Rshunt_0 = ", "|RelEfficErr ACC",
                               "OPGRef=200, EffSTC=", ", lWeight=", "|RelEfficErr OUT", "OUT, average: NAccess = 2",
                               "|RSerie_Optimize OUT", "OperPoint(2).RelEffic = ", "Effic at 200W = ",
                               "Effic at STC = "})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text.substr(0, 3000);
}

// The cell-voltage bounds of measured points come from the hidden parameters of the module's technology;
// organic modules use those of unlisted technologies there.
TEST_F(OperPointsModelTest, CellVoltageBoundsFollowTheTechnologyParameters) {
  TParams saved;
  saved.CopyInst(GlobalParams());
  struct TRestore {
    const TParams& From;
    ~TRestore() { SetGlobalParams(From); }
  } restore{saved};
  TParams changed;
  changed.CopyInst(saved);
  auto add = [&changed](TParamIdent ident, double value) {
    const bool added = changed.Add(ident, value);
    SetGlobalParams(changed);
    return added;
  };
  const double vCell = ops.OperPoint(1)->OPVmp / mod.NCelS;  // the STC point, at 25 degC
  ASSERT_GT(vCell, 0.35);
  ASSERT_LT(vCell, 1.25);
  mod.Technol = mtOrganic;
  EXPECT_TRUE(ops.VerifOperPoints(2).IsEmpty());

  ASSERT_TRUE(add(pi_VmppMinOrganic, vCell + 0.1));
  EXPECT_TRUE(ops.VerifOperPoints(2).IsEmpty());
  ASSERT_TRUE(add(pi_VmppMinNotReg, vCell + 0.1));
  EXPECT_EQ(ops.VerifOperPoints(2).ErrCode, efPAN_VCell_Limits);
  mod.Technol = mtSiMono;
  EXPECT_TRUE(ops.VerifOperPoints(2).IsEmpty());
  ASSERT_TRUE(add(pi_VmppMaxSiCryst, vCell - 0.1));
  EXPECT_EQ(ops.VerifOperPoints(2).ErrCode, efPAN_VCell_Limits);
}

TEST_F(OperPointsModelTest, ModelPowersAndEfficiencies) {
  ASSERT_TRUE(ops.SetModeleFromSTCPoint(oracle.Rs).HasNoErrorOrWarning());
  TOperPoint* stc = ops.OperPoint(1);
  // The STC point's power becomes the model's maximum power, which is the oracle's.
  EXPECT_NEAR(stc->OPPmp, oracle.Pmax(), 0.002 * oracle.Pmax());
  // Efficiency at 1000 W/m² on 1.6 m².
  EXPECT_NEAR(ops.Efficiency_1000(25), oracle.Pmax() / 1600 * 100, 0.002 * oracle.Pmax() / 16);
  EXPECT_NEAR(ops.Power_1000(25), mod.Imp * mod.Vmp, 1e-9);  // the measured STC values
  EXPECT_TRUE(IsPVUndef(ops.Power_1000(50)));

  // A measured point at 200 W/m²: the oracle's maximum power point there.
  TOperPoint* p = ops.AddPoint();
  p->RelEfficCalc = true;
  p->OPGRef = 200;
  p->OPVmp = oracle.Vmp(200);
  p->OPImp = oracle.Current(p->OPVmp, 200);
  p->OPVoc = oracle.Voc(200);
  p->OPIsc = oracle.Current(0, 200);
  EXPECT_NEAR(p->Efficiency(1), p->OPImp * p->OPVmp / 320 * 100, 1e-9);
  EXPECT_NEAR(p->Rel_Effic(2), OracleRelEffic(200), 0.03);
  EXPECT_NEAR(p->Rel_Effic(3), OracleRelEffic(200), 0.03);
  p->SetRelEffic();
  EXPECT_NEAR(p->OPRelEffic, OracleRelEffic(200), 0.03);
  EXPECT_NEAR(p->OPPmp, p->OPImp * p->OPVmp, 1e-12);
  EXPECT_NEAR(p->Power(3), oracle.Pmax(200), 0.003 * oracle.Pmax(200));
  EXPECT_EQ(p->Power(2), 0.0);  // the datasheet power belongs to the STC point only
  EXPECT_NEAR(stc->Power(2), mod.Imp * mod.Vmp, 1e-9);
  EXPECT_EQ(p->Power(7), 0.0);
  // Within 10 W/m² of 1000 the relative efficiency is 0 whatever the values.
  p->OPGRef = 992;
  EXPECT_EQ(p->Rel_Effic(2), 0.0);
  p->SetRelEffic();
  EXPECT_EQ(p->OPRelEffic, 0.0);
}

TEST_F(OperPointsModelTest, GivenRelativeEfficiencyGivesThePower) {
  ASSERT_TRUE(ops.SetModeleFromSTCPoint(oracle.Rs).HasNoErrorOrWarning());
  TOperPoint* p = AddGiven(200, -2);
  p->SetRelEffic();
  // STC model power x 0.2 x 0.98.
  EXPECT_NEAR(p->OPPmp, oracle.Pmax() * 0.2 * 0.98, 0.002 * oracle.Pmax() * 0.2);
  // Option 6: the STC efficiency lowered by 2 %.
  EXPECT_NEAR(p->Efficiency(6), ops.Efficiency_1000(25) * 0.98, 1e-9);
}

TEST_F(OperPointsModelTest, ErrorAverageWeightsFavourHighIrradiances) {
  ASSERT_TRUE(ops.SetModeleFromSTCPoint(oracle.Rs).HasNoErrorOrWarning());
  // Errors of +1 point at low light and 0 at 500 W/m²: the weighted mean is w / (w + 1).
  struct TCase {
    double g, w;
  };
  for (const TCase c : {TCase{200, 0.4}, TCase{220, 0.6}, TCase{300, 0.6}, TCase{400, 0.8}}) {
    ops.ClearAll();
    ops.CreateSTCFromModule();
    (void)ops.SetModeleFromSTCPoint(oracle.Rs);
    AddGiven(c.g, OracleRelEffic(c.g) + 1);
    AddGiven(500, OracleRelEffic(500));
    ops.OptimizeOpt = 1;
    EXPECT_NEAR(ops.RelEfficErrorAver().Aver, c.w / (c.w + 1), 0.02) << c.g;
    ops.OptimizeOpt = 0;
    EXPECT_NEAR(ops.RelEfficErrorAver().Aver, 0.5, 0.02) << c.g;
  }
  // A point at 50 degC is left out unless every temperature is asked for (it has no efficiency at 1000 W/m²
  // at 50 degC anyway, so it stays out).
  AddGiven(400, 10)->OPTRef = 50;
  ops.OptimizeOpt = 2;
  EXPECT_EQ(ops.RelEfficErrorAver().NAccess, 2);
}

TEST_F(OperPointsModelTest, IscLinearityAndItsCorrection) {
  TOperPoint* stc = ops.OperPoint(1);
  stc->OPIsc = 9.0;
  auto addIsc = [&](double g, double t, double isc) {
    TOperPoint* p = ops.AddPoint();
    p->RelEfficCalc = true;
    p->OPGRef = g;
    p->OPTRef = t;
    p->OPIsc = isc;
    p->OPImp = isc * 0.94;
    p->OPVmp = 30;
    p->OPVoc = 36;
    return p;
  };
  TOperPoint* p500 = addIsc(500, 25, 4.545);  // +1 %
  TOperPoint* p200 = addIsc(200, 25, 1.782);  // -1 %
  EXPECT_NEAR(p500->GetISCError(), 1.0, 1e-9);
  EXPECT_NEAR(p200->GetISCError(), -1.0, 1e-9);
  // Deviations +1, -1 and 0 (the STC point): their spread is sqrt(2/3), although they average to zero.
  EXPECT_NEAR(ops.ISC_GRef_RMS(), std::sqrt(2.0 / 3.0), 1e-9);
  EXPECT_FALSE(ops.ISCLinearized());
  // Without a point at 1000 W/m² and 50 degC, the STC Isc is carried with MuISC = 5 mA/degC: 9.125 A.
  TOperPoint* p50 = addIsc(500, 50, 4.6);
  EXPECT_NEAR(ops.ReferenceIsc(*p50), 9.125, 1e-12);
  EXPECT_NEAR(p50->GetISCError(), (4.6 / 500 / 0.009125 - 1) * 100, 1e-9);

  const double dMax = ops.ISCLinearize();
  EXPECT_NEAR(p500->OPGRef, 505.0, 1e-9);
  EXPECT_NEAR(p200->OPGRef, 198.0, 1e-9);
  EXPECT_NEAR(p50->OPGRef, 1000 * 4.6 / 9.125, 1e-9);
  EXPECT_NEAR(dMax, 5.0, 1e-9);  // the point at 500 W/m² moved most
  EXPECT_EQ(stc->OPGRef, 1000.0);
  EXPECT_TRUE(ops.ISCLinearized());

  ops.GRefErrorMax = 7;  // step 20
  ops.ISCRetrieve();
  EXPECT_EQ(p500->OPGRef, 500.0);
  EXPECT_EQ(p200->OPGRef, 200.0);
  p200->OPGRef = 214;
  ops.GRefErrorMax = 23;  // step 30
  ops.ISCRetrieve();
  EXPECT_EQ(p200->OPGRef, 210.0);
  EXPECT_EQ(p500->OPGRef, 510.0);
}

TEST_F(OperPointsModelTest, ChecksWithTheModule) {
  // The STC point without its Vmp: a warning, and the module's values are taken.
  ops.OperPoint(1)->OPVmp = 0;
  tErrorRec rec = ops.VerifOperPoints(1);
  EXPECT_EQ(rec.ErrCode, ewPAN_STCpointNotFullyDef);
  EXPECT_NEAR(ops.OperPoint(1)->OPVmp, mod.Vmp, 1e-12);
  EXPECT_TRUE(ops.VerifOperPoints(1).IsEmpty());

  // 15 V over 60 cells is 0.25 V a cell, below the 0.35 V of crystalline cells.
  TOperPoint* p = ops.AddPoint();
  p->RelEfficCalc = true;
  p->OPGRef = 200;
  p->OPIsc = 1.8;
  p->OPImp = 1.6;
  p->OPVoc = 30;
  p->OPVmp = 15;
  rec = ops.VerifOperPoints(2);
  EXPECT_EQ(rec.ErrCode, efPAN_VCell_Limits);
  EXPECT_EQ(rec.EMessage.rfind("Point no 2: ", 0), 0u) << rec.EMessage;
  EXPECT_NE(rec.EMessage.find("0.25 V"), std::string::npos) << rec.EMessage;
  p->OPVmp = 25;
  EXPECT_TRUE(ops.VerifOperPoints(2).IsEmpty());

  // Readiness: point 2 at 200 W/m²; then four points at 25 degC, the count message is the one left.
  EXPECT_EQ(ops.VerifOperPoints(4).ErrCode, eiPAN_Ready_Optimize_200W);
  AddGiven(400, -1);
  AddGiven(600, -0.5);
  EXPECT_EQ(ops.VerifOperPoints(4).ErrCode, eiPAN_Ready_Optimize_All);
  // A fault comes before the information.
  AddGiven(800, -80);
  EXPECT_EQ(ops.VerifOperPoints(6).ErrCode, efPAN_RelEfficTooLow);
}

TEST(OperPointsModule, RelativeEfficienciesBothWays) {
  TDiodeOracle oracle;
  TPVModule mod;
  FillFromOracle(mod, oracle);
  mod.RelEffic800 = -0.5;
  mod.RelEffic200 = -3;
  RelEfficToOperPoints(mod);
  ASSERT_NE(mod.OperPoints, nullptr);
  TOperPoints& ops = *mod.OperPoints;
  ASSERT_EQ(ops.Count(), 3);  // the STC point and two points
  EXPECT_NE(ops.STCPoint(), nullptr);
  EXPECT_EQ(ops.IsCopyRelEffic, 1 | 16);
  EXPECT_EQ(ops.GetRelEffic_G_T(200, 25), -3);

  // Points at 30 degC and at 500 W/m² are not taken back.
  TOperPoint* hot = ops.AddPoint();
  hot->OPGRef = 400;
  hot->OPTRef = 30;
  hot->OPRelEffic = -1;
  TOperPoint* mid = ops.AddPoint();
  mid->OPGRef = 500;
  mid->OPRelEffic = -1;
  mod.RelEffic400 = 7;
  OperPointsToRelEffic(mod);
  EXPECT_EQ(mod.RelEffic800, -0.5);
  EXPECT_EQ(mod.RelEffic200, -3);
  EXPECT_TRUE(IsPVUndef(mod.RelEffic400));
  EXPECT_TRUE(IsPVUndef(mod.RelEffic600));
  EXPECT_TRUE(IsPVUndef(mod.RelEffic700));
}

// The module's description with its low-light section writes no text: it tries the operating points' working copy
// with ten series resistances, 5 mOhm apart below RSMax cut to 10 mOhm, and leaves it with the last; the module's
// own model is left as it was.
TEST(OperPointsModule, DescriptionTriesTheWorkingCopyBelowRSMax) {
  TDiodeOracle oracle;
  TPVModule mod;
  FillFromOracle(mod, oracle);
  (void)mod.SetFullModele();
  ASSERT_TRUE(mod.IsValidModel());
  mod.RelEffic200 = -3;
  RelEfficToOperPoints(mod);
  ASSERT_NE(mod.OperPoints, nullptr);
  mod.OperPoints->CreateWorkModule();
  ASSERT_NE(mod.OperPoints->PVModuleWrk, nullptr);
  const double rs = mod.Rserie, rsMax = mod.RSMax;
  EXPECT_EQ(mod.DisplayStr(1 << 10), "");
  EXPECT_NEAR(mod.OperPoints->PVModuleWrk->Rserie, std::floor(rsMax * 100) / 100 - 0.050, 1e-12);
  EXPECT_DOUBLE_EQ(mod.Rserie, rs);
  EXPECT_DOUBLE_EQ(mod.RSMax, rsMax);
}

TEST(OperPoints, ImportOfAFileTableWithBadRows) {
  std::ifstream f(std::string(TARVIK_TEST_DATA_DIR) + "/points_lowlight.txt", std::ios::binary);
  ASSERT_TRUE(f.good());
  std::stringstream ss;
  ss << f.rdbuf();
  TOperPoints ops;
  const tErrorRec rec = ops.GetFromText(ss.str());
  EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage;
  // The blank and short rows are skipped; the long unreadable one is kept, and the checks point at it.
  ASSERT_EQ(ops.Count(), 4);
  EXPECT_EQ(ops.OperPoint(2)->OPGRef, 800);
  EXPECT_NEAR(ops.OperPoint(3)->OPPmp, 1.7 * 29.5, 1e-12);
  const tErrorRec chk = ops.VerifOperPoints(2);
  EXPECT_EQ(chk.ErrCode, efPAN_DefineOperPoints);
  EXPECT_EQ(chk.EMessage.rfind("Point no 4: ", 0), 0u) << chk.EMessage;
}

}  // namespace
}  // namespace tarvik
