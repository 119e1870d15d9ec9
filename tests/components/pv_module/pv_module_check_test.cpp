// Module checks: each family on a sound module with one planted fault, the order of the findings, and the power
// balances against hand computations.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/objects/commercial.h"
#include "components/pv_module/pv_module.h"
#include "util/core/texts.h"
#include "common/shipped_texts.h"

namespace tarvik {
namespace {

// Si-poly, 60 cells, Vmp 32.5 V, Imp 9.23 A (Vmp x Imp = 299.975 W), Voc 39.8 V, Isc 9.75 A, 1722 x 1134 mm.
const std::string kSoundLine =
    "PV_;Testing Co;TC-300;Testing_TC300.PAN;test data;2018;;300;0;3;;Si-poly;60;1;1000;25;32.5;9.23;39.8;9.75;"
    "0.05;-0.28;-0.36;2500;5.5;400;0.25;0.9;;;;;;;;1000;1000;3;-0.7;3.2;1722;1134;30;21.5;;;;;;;;;;;;;;"
    "test module;;";

class PVModuleCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    const tErrorRec r = m.GetFromString(kSoundLine);
    ASSERT_TRUE(r.HasNoErrorOrWarning()) << r.EMessage;
    ASSERT_TRUE(m.IsValidModel());
    ASSERT_TRUE(m.VerifPVModule({}, ecNone).HasNoErrorOrWarning());
  }
  TErrorCode Check(tErrOptions options = {}) { return m.VerifPVModule(options, ecNone).ErrCode; }
  TPVModule m;
};

TEST_F(PVModuleCheck, EachErrorFamilyGivesItsCode) {
  struct Case {
    const char* name;
    std::function<void(TPVModule&)> plant;
    TErrorCode code;
  };
  const std::vector<Case> cases = {
      {"GRef", [](TPVModule& x) { x.GRef = 900; }, efPAN_GRef_Irrealistic},
      {"PNom", [](TPVModule& x) { x.PNom = 0.5; }, efPAN_Pnom_Null},
      {"technology", [](TPVModule& x) { x.Technol = mtNotSpec; }, efPAN_UndefinedTechno},
      {"cells", [](TPVModule& x) { x.NCelS = 0; }, efPAN_NCellS_Undefined},
      {"Isc", [](TPVModule& x) { x.ISC = 0; }, efPAN_ISC_Null},
      {"Voc", [](TPVModule& x) { x.Voc = 0; }, efPAN_Voc_Null},
      {"Imp", [](TPVModule& x) { x.Imp = 0; }, efPAN_Imp_Null},
      {"Vmp", [](TPVModule& x) { x.Vmp = 0; }, efPAN_Vmp_Null},
      {"Imp/Isc", [](TPVModule& x) { x.Imp = 0.971 * x.ISC; }, efPAN_Imp_TooHigh},
      {"Vmp/Voc", [](TPVModule& x) { x.Vmp = 0.87 * x.Voc; }, efPAN_Vmp_TooHigh},
      {"muIsc", [](TPVModule& x) { x.MuISC = kPVUndef; }, efPAN_muISC_Null},
      // 32.5 V / 20 cells = 1.625 V a cell, above 1.25 V.
      {"cell voltage", [](TPVModule& x) { x.NCelS = 20; }, efPAN_VCell_Limits},
      {"half cells", [](TPVModule& x) { x.SubModLayout = slTwinHalfCells; }, efPAN_HalfCells_NCelP},
      {"muPmpp",
       [](TPVModule& x) {
         x.SetCalculBit(kPVMCorrMuGamma, true);
         x.muPMaxReq = -0.7;
       },
       efPAN_muPmpp_Limits},
      {"model", [](TPVModule& x) { x.SetCalculBit(kPVMValidModel, false); }, efPAN_Invalid_Rsh_Rs},
      {"RSMax <= 0", [](TPVModule& x) { x.RSMax = 0; }, efPAN_RsMax_LT_zero},
      // 0.1 ohm over 60 cells: 1.67 mOhm a cell, not above 2.
      {"RSMax low", [](TPVModule& x) { x.RSMax = 0.1; }, efPAN_RsMax_Low},
      {"degraded cell voltage",
       [](TPVModule& x) {
         x.NCelS = 20;
         x.SetCalculBit(kPVMDegraded, true);
       },
       efPAN_InvalidModel},
      // 0.3 % of Isc per degree: 0.003 x 9.75 A = 29.25 mA/°C.
      {"muIsc high", [](TPVModule& x) { x.MuISC = 29.25; }, ewPAN_muISC_TooHigh},
      {"bypass diodes", [](TPVModule& x) { x.NDiode = 5; }, ewPAN_NbBypassTooHigh},
      {"bifaciality",
       [](TPVModule& x) {
         x.SetCalculBit(kPVMBiFacial, true);
         x.BiFacialityFactor = 0.3;
       },
       ewPAN_BifiFactor_Low},
      // -0.6 %/°C of 39.8 V.
      {"muVoc", [](TPVModule& x) { x.muVocSpec = -0.6 * 39.8 * 10.0; }, ewPAN_muVocLimits},
      {"area", [](TPVModule& x) { x.Commercial->Largeur = 0; }, ewPAN_Area_NotDefined},
      // Both errors planted: the first check in order wins.
      {"GRef before PNom",
       [](TPVModule& x) {
         x.GRef = 900;
         x.PNom = 0.5;
       },
       efPAN_GRef_Irrealistic},
      {"error before warning",
       [](TPVModule& x) {
         x.NDiode = 5;
         x.ISC = 0;
       },
       efPAN_ISC_Null},
  };
  for (const Case& c : cases) {
    TPVModule x;
    x.CopyInst(m);
    c.plant(x);
    EXPECT_EQ(x.VerifPVModule({}, ecNone).ErrCode, c.code) << c.name;
  }
}

TEST_F(PVModuleCheck, LimitsAtTheirEdges) {
  m.GRef = 0;
  EXPECT_EQ(Check(), efPAN_GRef_Irrealistic);
  EXPECT_DOUBLE_EQ(m.GRef, 50.0);

  TPVModule a;
  a.CopyInst(m);
  a.GRef = 1000;
  a.Imp = 0.97 * a.ISC;
  EXPECT_NE(a.VerifPVModule({}, ecNone).ErrCode, efPAN_Imp_TooHigh);
}

TEST_F(PVModuleCheck, BypassDiodeRule) {
  m.NDiode = 3;  // 20 cells a diode
  EXPECT_NE(Check(), ewPAN_NbBypassTooHigh);
  m.NDiode = 5;  // 12 cells a diode
  EXPECT_EQ(Check(), ewPAN_NbBypassTooHigh);
  EXPECT_NE(Check(eoNotErr1), ewPAN_NbBypassTooHigh);
}

TEST_F(PVModuleCheck, PartialCheckSkipsSizes) {
  m.Commercial->Largeur = 0;
  EXPECT_EQ(Check(), ewPAN_Area_NotDefined);
  EXPECT_NE(Check(eoNotErr1), ewPAN_Area_NotDefined);
}

TEST_F(PVModuleCheck, ReadingFindingsTakenOverOnRequest) {
  m.ErrorList.Add(efGEN_InvalidNumFormat, {}, "when reading PNom");
  EXPECT_TRUE(m.VerifPVModule({}, ecNone).HasNoErrorOrWarning());
  EXPECT_EQ(Check(eoAddErr1), efGEN_InvalidNumFormat);
  TPVModule w;
  w.CopyInst(m);
  w.ErrorList.Clear();
  w.ErrorList.Add(ewGEN_InvalidNumFormat, {}, "in PNom tolerance or LID");
  EXPECT_EQ(w.VerifPVModule(eoAddErr2, ecNone).ErrCode, ewGEN_InvalidNumFormat);
  EXPECT_NE(w.VerifPVModule({eoAddErr2, eoNotErr1}, ecNone).ErrCode, ewGEN_InvalidNumFormat);
}

TEST_F(PVModuleCheck, PowerBalancesAndInformations) {
  // Vmp x Imp = 32.5 x 9.23 = 299.975 W at STC.
  EXPECT_NEAR(m.PmppAtSTC_Lin(), 299.975, 1e-9);
  m.PNom = 310;
  EXPECT_NEAR(m.PNom_VmpImpBalance(), (299.975 - 310.0) / 310.0 * 100.0, 1e-9);
  EXPECT_EQ(Check(), eiPAN_Pnom_VmpImp_Strict);
  // A warning hides every information.
  m.NDiode = 5;
  EXPECT_EQ(Check(), ewPAN_NbBypassTooHigh);
  m.NDiode = 3;
  m.PNom = 300;
  m.SetCalculBit(kPVMBiFacial, true);
  m.BiFacialityFactor = 0;
  EXPECT_EQ(Check(), eiPAN_BiFiFactorNull);
}

// The balance labels come from the language file without their " = ": the lookup adds it, so the value never sticks
// to the label.
TEST_F(PVModuleCheck, PowerBalanceLinesSeparateLabelAndValue) {
  // The shipped texts for this test only: other tests may rely on the bare keys of a program without texts.
  const tarvik::test::TShippedTexts texts;
  m.PNom = 310;
  // 32.5 V x 9.23 A = 299.975 W, shown 300.0; (299.975 - 310) / 310 = -3.234 %.
  EXPECT_EQ(m.PNomBalancesStr(0), T("PNom_Nameplate") + " = 310.0 Wp\r\n" + T("ImpxVmpAtSTC") + " = 300.0 Wp (-3.23%)");
  const std::string withModel = m.PNomBalancesStr(1);
  const std::string third = "\r\n" + T("Pmpp_Model") + " = ";
  ASSERT_NE(withModel.find(third), std::string::npos) << withModel;
  EXPECT_NE(withModel[withModel.find(third) + third.size()], ' ') << withModel;
  for (const char* key : {"PNom_Nameplate", "ImpxVmpAtSTC", "Pmpp_Model"}) {
    const std::string label = T(key);
    EXPECT_NE(label, key);
    EXPECT_NE(label.back(), '=') << key;
  }
}

}  // namespace
}  // namespace tarvik
