// The loss tree of a variant from hand-made yearly results, one fixture per system kind: each element starts where
// the element before it ends (a detail where its main loss starts), losses are taken off and gains added, factors
// multiply, the array details end on the array's MPP energy, and the step rules of each kind (dropped, hidden and
// kept-but-not-drawn elements, stand-alone corrections against the load, pump heads, versions) give the figures
// worked out by hand in the comments.
#include "simulation/output/loss_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "shading/shading_log_capture.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik {
namespace {

class TYear : public TVarOwnerContext {
 public:
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return TDate{23, 1, 1, 0, 0, 0}; }
  TDate PeriodEnd() const override { return TDate{23, 12, 31, 23, 0, 0}; }
};

// Base units: energies in MJ, irradiations in MJ/m2, heads in bar (10.19 m of water), volumes in m3.
double BaseOf(TVarIdent v, double x) {
  switch (VarTypeOf(v)) {
    case tUnitVarType::vtEnergy:
    case tUnitVarType::vtIrrad: return x * 3.6;
    case tUnitVarType::vtHead: return x * 0.0981;
    default: return x;
  }
}

class LossTreeTest : public ::testing::Test {
 protected:
  // A yearly value in kWh, kWh/m2, mWC, m3 or as it is, with a June value a tenth of it.
  void Set(TVarIdent v, double x) {
    TVarSimul* var = list.VarSimulByIdent(v);
    if (var == nullptr) var = list.CreateAndAddVarSimul(v, vaMonth, vsSimul, smSingle);
    var->SetValMonth(14, BaseOf(v, x));
    var->SetValMonth(6, BaseOf(v, x) / 10);
  }
  TLossTree Tree(int aMonth = 14) {
    TLossTree t;
    t.Fill(list, facts, aMonth);
    return t;
  }
  // The elements in creation order, details after their main loss.
  static std::vector<const TLossElement*> Flat(const TLossTree& t) {
    std::vector<const TLossElement*> out;
    for (const TLossTreeNode& n : t.Nodes) {
      out.push_back(&n.Element);
      for (const TLossTreeNode& d : n.Details) out.push_back(&d.Element);
    }
    return out;
  }
  static std::vector<TVarIdent> TopVars(const TLossTree& t) {
    std::vector<TVarIdent> out;
    for (const TLossTreeNode& n : t.Nodes) out.push_back(n.Element.VaridentL);
    return out;
  }
  // Every element starts where the one before it ends, but a first detail (where its main loss starts) and the
  // elements that start a level of their own.
  static void ExpectChained(const TLossTree& t, std::initializer_list<TVarIdent> aLevelStarts) {
    const TLossElement* before = nullptr;
    const TLossElement* main = nullptr;
    for (const TLossTreeNode& n : t.Nodes) {
      const TLossElement& e = n.Element;
      const bool own = std::find(aLevelStarts.begin(), aLevelStarts.end(), e.VaridentL) != aLevelStarts.end();
      if (before && !own) {
        EXPECT_NEAR(e.EnergyBefore, before->EnergyAfter, 1e-6) << VarIdentToStr(e.VaridentL);
      }
      before = main = &e;
      for (const TLossTreeNode& d : n.Details) {
        const double from = before == main ? main->EnergyBefore : before->EnergyAfter;
        EXPECT_NEAR(d.Element.EnergyBefore, from, 1e-6) << VarIdentToStr(d.Element.VaridentL);
        before = &d.Element;
      }
    }
  }
  TYear owner;
  TVarSimulList list{&owner};
  TLossTreeFacts facts;
};

TEST_F(LossTreeTest, GridChainFromTheHorizontalToTheGrid) {
  facts.ModulesArea = 100;
  facts.PNomRef = 20;  // 20 kWp on 100 m2: 20 % at STC
  facts.ACWiring = true;
  Set(viGlobHor, 1500);
  Set(viGlobInc, 1650);
  Set(viFIAMShd, 0.9603);
  Set(viFHrzGl, 0.99);  // 1650 x 0.99 = 1633.5
  Set(viFIAMGl, 0.97);  // 1633.5 x 0.97 = 1584.495
  Set(viGlobEff, 1584.495);
  Set(viEArrNom, 16000);
  Set(viTempLss, 800);      // 5 % of 16000
  Set(viLigSoak, -152);     // a gain: +1 % of the 15200 left
  Set(viOhmLoss, 153.52);   // 1 % of 15352
  Set(viEArrMPP, 15198.48);
  Set(viInvLoss, 398.48);
  Set(viIL_Oper, 300);
  Set(viIL_Pmax, 98.48);
  Set(viEOutInv, 14800);
  Set(viEACOhmL, 148);      // 1 % of 14800
  Set(viE_Grid, 14652);
  const TLossTree t = Tree();
  EXPECT_EQ(TopVars(t), (std::vector<TVarIdent>{viGlobHor, viGlobInc, viFIAMShd, viGlobEff, viEArrNom, viEArrMPP,
                                                viEArrMPP, viInvLoss, viEOutInv, viEACOhmL, viE_Grid}));
  ExpectChained(t, {viGlobHor, viGlobEff});
  struct TCase {
    TVarIdent Var;
    double EB, EA, LossPC;
  };
  const TCase cases[] = {{viFHrzGl, 1650, 1633.5, -1},       {viFIAMGl, 1633.5, 1584.495, -3},
                         {viTempLss, 16000, 15200, -5},      {viLigSoak, 15200, 15352, 1},
                         {viOhmLoss, 15352, 15198.48, -1},   {viIL_Oper, 15198.48, 14898.48, -100 * 300 / 15198.48},
                         {viIL_Pmax, 14898.48, 14800, -100 * 98.48 / 14898.48},
                         {viEACOhmL, 14800, 14652, -1}};
  for (const TCase& c : cases) {
    const TLossElement* e = t.LossElementByVarIdent(c.Var);
    ASSERT_NE(e, nullptr) << VarIdentToStr(c.Var);
    EXPECT_NEAR(e->EnergyBefore, c.EB, 1e-6) << VarIdentToStr(c.Var);
    EXPECT_NEAR(e->EnergyAfter, c.EA, 1e-6) << VarIdentToStr(c.Var);
    EXPECT_NEAR(e->LossPC(), c.LossPC, 1e-6) << VarIdentToStr(c.Var);
  }
  // The array details end within 0.5 % of the array's energy at MPP.
  const TLossTreeNode& array = t.Nodes[5];
  ASSERT_EQ(array.Details.size(), 3u);
  EXPECT_NEAR(array.Details.back().Element.EnergyAfter / 15198.48, 1, 0.005);
  EXPECT_EQ(t.Nodes[1].Element.LossTypeL, tLossType::ltMainEnergy);
  EXPECT_NEAR(t.LossElementByVarIdent(viEArrNom)->ParamSpec, 20, 1e-9);
  EXPECT_NEAR(t.LossElementByVarIdent(viEArrNom)->ParamSpec1, -1, 1e-9);  // monofacial
  EXPECT_NEAR(t.LossElementByVarIdent(viGlobHor)->ParamSpec1, 100, 1e-9);
  // One month reads that month's values with the same shape.
  const TLossTree june = Tree(6);
  EXPECT_EQ(TopVars(june), TopVars(t));
  EXPECT_NEAR(june.Nodes.front().Element.EnergyAfter, 150, 1e-6);
  EXPECT_NEAR(june.Nodes.back().Element.EnergyAfter, 1465.2, 1e-6);
}

TEST_F(LossTreeTest, StepRulesOfTheCommonSteps) {
  // One optical factor alone: the grouped optical loss is dropped and the factor is a main loss from the plane.
  Set(viGlobHor, 1000);
  Set(viGlobInc, 1100);
  Set(viFIAMShd, 0.95);
  Set(viFIAMGl, 0.95);
  Set(viGlobEff, 0);  // no new level: keeps the chained value
  Set(viEArrNom, 200);
  Set(viOP_Pmin, 0.05);   // 0.025 % of 200: hidden, the next detail starts at 200
  Set(viOP_Pmax, 2);      // 1 %: shown
  Set(viSoilLss, 3);      // left out: the soiling is in the irradiance
  Set(viSlgLoss, 10);
  Set(viModQual, -1);
  Set(viEArrMPP, 199);
  const TLossTree t = Tree();
  EXPECT_EQ(t.LossElementByVarIdent(viFIAMShd), nullptr);
  const TLossElement* iam = t.LossElementByVarIdent(viFIAMGl);
  ASSERT_NE(iam, nullptr);
  EXPECT_EQ(iam->LossTypeL, tLossType::ltMainPC);
  EXPECT_NEAR(iam->EnergyBefore, 1100, 1e-9);
  EXPECT_NEAR(iam->EnergyAfter, 1045, 1e-9);
  const TLossElement* eff = t.LossElementByVarIdent(viGlobEff);
  ASSERT_NE(eff, nullptr);
  EXPECT_NEAR(eff->EnergyBefore, 1045, 1e-9);
  EXPECT_EQ(t.LossElementByVarIdent(viOP_Pmin), nullptr);
  EXPECT_EQ(t.LossElementByVarIdent(viSoilLss), nullptr);
  const TLossElement* pmax = t.LossElementByVarIdent(viOP_Pmax);
  ASSERT_NE(pmax, nullptr);
  EXPECT_NEAR(pmax->EnergyBefore, 200, 1e-9);
  EXPECT_NEAR(pmax->EnergyAfter, 198, 1e-9);
  EXPECT_NEAR(t.LossElementByVarIdent(viModQual)->EnergyAfter, 199, 1e-9);
}

TEST_F(LossTreeTest, BifacialRearSide) {
  facts.ModulesArea = 60;
  facts.BiFacialModel = true;
  facts.UsesBiFacial = true;
  facts.BiFacialAreaRatio = 2;  // 60 m2 of modules over 30 m2 of ground
  facts.BiFacialityFactor = 0.7;
  Set(viGlobHor, 1000);
  Set(viGlobInc, 1100);
  Set(viGlobGnd, 500);
  Set(viBkVFLss, 50);   // from 500 / 2 = 250 on the module area
  Set(viBeamBak, 0);    // no rear beam: a tiny gain stays visible
  Set(viGlobBak, 200);
  Set(viGlobEff, 1050);
  Set(viEArrNom, 200);
  const TLossTree t = Tree();
  const TLossElement* gnd = t.LossElementByVarIdent(viGlobGnd);
  ASSERT_NE(gnd, nullptr);
  EXPECT_EQ(gnd->EnergyBefore, 0);
  EXPECT_NEAR(gnd->ParamSpec1, 30, 1e-9);
  const TLossElement* vf = t.LossElementByVarIdent(viBkVFLss);
  EXPECT_NEAR(vf->EnergyBefore, 250, 1e-9);
  EXPECT_NEAR(vf->EnergyAfter, 200, 1e-9);
  const TLossElement* beam = t.LossElementByVarIdent(viBeamBak);
  EXPECT_NEAR(beam->EnergyBefore, 0.99998 * 200, 1e-9);
  EXPECT_NEAR(beam->DYBefore, -0.8, 1e-12);
  const TLossElement* bak = t.LossElementByVarIdent(viGlobBak);
  EXPECT_NEAR(bak->EnergyBefore, 1050, 1e-9);
  EXPECT_NEAR(bak->ParamSpec1, 0.7, 1e-12);
  EXPECT_NEAR(t.LossElementByVarIdent(viEArrNom)->ParamSpec1, 0.7, 1e-12);
}

TEST_F(LossTreeTest, GridStorageAndItsVersions) {
  facts.GridStorage = true;
  facts.GridStorageAssigned = true;
  facts.Strategy = gsSelfConsumption;
  Set(viEArrMPP, 1000);
  Set(viEOutInv, 1000);
  Set(viE_Avail, 1000);
  Set(viCL_Chrg, 10);
  Set(viESOCBal, 5);
  Set(viEBatCh, 300);
  Set(viEBatDis, 280);
  Set(viEBatLss, 29);  // over a mean throughput of (300 + 280) / 2 = 290: 10 %
  Set(viE_Grid, 600);
  struct TCase {
    TVersion Version;
    double BatDisEA, SocEA;
  };
  // The state-of-charge element starts after the charger's loss (990); before 7.4.6 the discharge kept its level
  // and the balance element also took the discharge minus the charge.
  const TCase cases[] = {{TVersion{7, 4, 6}, 280, 985}, {TVersion{7, 4, 5}, 310, 985 - 20}};
  for (const TCase& c : cases) {
    facts.Version = c.Version;
    const TLossTree t = Tree();
    const TLossElement* soc = t.LossElementByVarIdent(viESOCBal);
    ASSERT_NE(soc, nullptr);
    EXPECT_NEAR(soc->EnergyAfter, c.SocEA, 1e-9) << c.Version.Release;
    const TLossElement* dis = t.LossElementByVarIdent(viEBatDis);
    ASSERT_NE(dis, nullptr);
    EXPECT_EQ(dis->LossTypeL, tLossType::ltUnused);
    EXPECT_NEAR(dis->EnergyAfter, c.BatDisEA, 1e-9) << c.Version.Release;
    const TLossElement* ch = t.LossElementByVarIdent(viEBatCh);
    EXPECT_NEAR(ch->EnergyBefore, 1000, 1e-9);
    EXPECT_NEAR(ch->EnergyAfter, 310, 1e-9);
    EXPECT_NEAR(ch->ParamSpec, 300, 1e-9);
    const TLossElement* bl = t.LossElementByVarIdent(viEBatLss);
    EXPECT_NEAR(bl->EnergyBefore, 1000 - 10 - 5, 1e-9);
    EXPECT_NEAR(bl->EnergyAfter, 985 - 29, 1e-9);
    EXPECT_NEAR(bl->EnergySpec, 0.1, 1e-12);
    const TLossElement* grid = t.LossElementByVarIdent(viE_Grid);
    EXPECT_EQ(grid->LossOptions, kLossGridStorage);
  }
  // The loss's share of the throughput is written with the percentage decimals of the units (the program's texts
  // for this check only: the label puts the share into one of them).
  struct TTextsBack {
    std::unique_ptr<TTexts> Kept = std::move(GlobalTexts);
    ~TTextsBack() { GlobalTexts = std::move(Kept); }
  } textsBack;
  GlobalTexts = std::make_unique<TTexts>();
  ASSERT_EQ(GlobalTexts->ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv"), 0);
  for (const int decimals : {0, 2}) {
    facts.PCNDec = decimals;
    const TLossTree t = Tree();
    const TLossTreeNode* node = t.NodeByVarIdent(viEBatLss);
    ASSERT_NE(node, nullptr);
    const std::string share = PercentStr(10, 0, decimals);
    EXPECT_NE(node->Text.find(share), std::string::npos) << node->Text;
  }
}

TEST_F(LossTreeTest, StandAloneEnergiesCorrectedAgainstTheLoad) {
  struct TCase {
    const char* Name;
    double Solar, BackUp, Load;
    bool UsesBackUp;
    double Err, CSolar, CBackUp, CUser, CMiss;
  };
  const TCase cases[] = {
      // 50 above the load: the user gets the load, the back-up gives 50 less.
      {"excess, back-up", 900, 150, 1000, true, 0.05, 900, 100, 1000, 0},
      {"excess, no back-up", 1050, 0, 1000, false, 0.05, 1000, 0, 1000, 0},
      // 2 % below the load: nothing is corrected, 20 are missing.
      {"short by 2 %", 980, 0, 1000, false, -0.02, 980, 0, 980, 20},
      // Within 1 % below: the user gets the load, the solar energy makes up the 5.
      {"short by 0.5 %", 995, 0, 1000, false, -0.005, 1000, 0, 1000, 0},
      {"no load", 500, 0, 0, false, 0, 500, 0, 500, 7}};
  for (const TCase& c : cases) {
    Set(viE_Solar, c.Solar);
    Set(viE_BkUp, c.BackUp);
    Set(viE_Load, c.Load);
    Set(viE_Miss, 7);
    TStandAloneEnergies e;
    shading_test::TDebugModeScope debug(true);
    shading_test::TLogCapture log("loss_sa_correction");
    EXPECT_NEAR(CorrectSA_E_Solar(list, 14, uikWh, c.UsesBackUp, e), c.Err, 1e-9) << c.Name;
    // The developer sees the energies before and after the correction; without a load nothing is corrected.
    const std::string text = log.Text();
    if (c.Load > 0.1) {
      EXPECT_NE(text.find("lError   = " + ReStr(c.Err * 100, 8, 2) + " %"), std::string::npos) << c.Name << text;
      const size_t after = text.find("After correction");
      ASSERT_NE(after, std::string::npos) << c.Name << text;
      EXPECT_NE(text.find("bE_Solar = " + ReStr(c.CSolar, 8, 1) + " kW", after), std::string::npos) << c.Name << text;
      EXPECT_NE(text.find("bE_BkUp  = " + ReStr(c.CBackUp, 8, 1) + " kW", after), std::string::npos) << c.Name << text;
      EXPECT_NE(text.find("bE_Miss  = " + ReStr(c.CMiss, 8, 1) + " kW", after), std::string::npos) << c.Name << text;
    } else {
      EXPECT_EQ(text.find("CorrectSA_E_Solar"), std::string::npos) << c.Name << text;
    }
    EXPECT_NEAR(e.Solar, c.CSolar, 1e-9) << c.Name;
    EXPECT_NEAR(e.BackUp, c.CBackUp, 1e-9) << c.Name;
    EXPECT_NEAR(e.User, c.CUser, 1e-9) << c.Name;
    EXPECT_NEAR(e.Miss, c.CMiss, 1e-9) << c.Name;
  }
}

TEST_F(LossTreeTest, StandAloneTree) {
  facts.TypeSyst = stBattery;
  facts.BackUp = facts.UsesBackUp = true;
  Set(viEArrMPP, 1200);
  Set(viMPPLoss, 100);
  Set(viEUnused, 50);
  Set(viEArray, 1050);
  Set(viEDirect, 400);
  Set(viEBatCh, 600);
  Set(viESOCBal, 10);
  // The global loss is the charge less the discharge and the stored balance: 600 - 550 - 10 = 40 kWh. At 50 V
  // the three currents lose 100 Ah x 50 V = 5 kWh (efficiency), 40 Ah: 2 kWh (gassing) and 60 Ah: 3 kWh
  // (self-discharge); the efficiency loss is the rest, 40 - 10 = 30 kWh.
  Set(viEBatLss, 40);
  Set(viEBatEff, 30);
  Set(viUBatCh, 50);  // V
  Set(viIBEffL, 100);  // Ah
  Set(viIBGass, 40);
  Set(viIBSelf, 60);
  Set(viEBatDis, 550);
  Set(viE_Solar, 900);
  Set(viE_BkUp, 150);
  Set(viE_User, 1000);
  Set(viE_Miss, 0);
  Set(viE_Load, 1000);
  const TLossTree t = Tree();
  ExpectChained(t, {viEBatDis, viE_BkUp, viE_Miss});
  EXPECT_NEAR(t.LossElementByVarIdent(viMPPLoss)->EnergyAfter, 1100, 1e-9);
  EXPECT_NEAR(t.LossElementByVarIdent(viEUnused)->EnergyAfter, 1050, 1e-9);
  const TLossElement* ch = t.LossElementByVarIdent(viEBatCh);
  EXPECT_NEAR(ch->EnergySpec, 600, 1e-9);
  EXPECT_NEAR(ch->ParamSpec, 400, 1e-9);
  // Each battery detail takes off its own loss, and together they are the global loss: the flow ends where the
  // global loss ends, and the stored balance on the discharge.
  const TLossTreeNode* global = t.NodeByVarIdent(viEBatLss);
  ASSERT_NE(global, nullptr);
  struct TDetail {
    TVarIdent Var;
    double Loss, Balance;
  };
  const TDetail details[] = {
      {viEBatEff, 30, 560}, {viIBEffL, 5, 555}, {viIBGass, 2, 553}, {viIBSelf, 3, 550}};
  ASSERT_EQ(global->Details.size(), std::size(details));
  for (size_t i = 0; i < std::size(details); ++i) {
    const TLossElement& d = global->Details[i].Element;
    EXPECT_EQ(d.VaridentL, details[i].Var) << i;
    EXPECT_NEAR(d.EnergyBefore - d.EnergyAfter, details[i].Loss, 1e-6) << VarIdentToStr(d.VaridentL);
    EXPECT_NEAR(d.EnergySpec, details[i].Balance, 1e-6) << VarIdentToStr(d.VaridentL);
  }
  EXPECT_NEAR(global->Details.back().Element.EnergyAfter, global->Element.EnergyAfter, 1e-6);
  // The discharge is its own variable's value, which the balance reaches.
  const TLossElement* dis = t.LossElementByVarIdent(viEBatDis);
  EXPECT_NEAR(LossRuleValue(*dis, LossValueRuleOf(*dis, stBattery)), 550, 1e-9);
  // Corrected against the load: the back-up gives 100, nothing is missing.
  EXPECT_NEAR(t.LossElementByVarIdent(viE_Solar)->EnergyAfter, 900, 1e-9);
  EXPECT_NEAR(t.LossElementByVarIdent(viE_User)->EnergyAfter, 1000, 1e-9);
  const TLossElement* bk = t.LossElementByVarIdent(viE_BkUp);
  EXPECT_NEAR(bk->EnergyBefore, 900, 1e-9);
  EXPECT_NEAR(bk->EnergyAfter, 1000, 1e-9);
  const TLossElement* miss = t.LossElementByVarIdent(viE_Miss);
  ASSERT_NE(miss, nullptr);
  EXPECT_EQ(miss->LossTypeL, tLossType::ltUnused);  // the user has the load within 1 %
  // A lithium battery does not gas: its gassing detail is hidden, the flow still carried past it.
  facts.LithiumBattery = true;
  const TLossTree li = Tree();
  EXPECT_EQ(li.LossElementByVarIdent(viIBGass), nullptr);
  EXPECT_NEAR(li.LossElementByVarIdent(viIBSelf)->EnergySpec, 550, 1e-6);
}

TEST_F(LossTreeTest, DCGridTree) {
  facts.TypeSyst = stDCGrid;
  Set(viEArrMPP, 1000);
  Set(viMPPLoss, 30);
  Set(viEArray, 970);
  Set(viLigLoss, 20);
  Set(viE_User, 900);
  Set(viE_Miss, 100);
  Set(viE_Load, 1000);
  const TLossTree t = Tree();
  EXPECT_EQ(TopVars(t), (std::vector<TVarIdent>{viEArrMPP, viMPPLoss, viEArray, viLigLoss, viE_User, viE_Miss,
                                                viE_Load}));
  EXPECT_NEAR(t.LossElementByVarIdent(viLigLoss)->EnergyAfter, 950, 1e-9);
  const TLossElement* miss = t.LossElementByVarIdent(viE_Miss);
  EXPECT_EQ(miss->LossTypeL, tLossType::ltMainPC);
  EXPECT_NEAR(miss->EnergyAfter - miss->EnergyBefore, 100, 1e-9);
  EXPECT_NEAR(miss->EnergySpec, 1000, 1e-9);
}

TEST_F(LossTreeTest, PumpingHeadsCloseOnTheHydraulicEnergy) {
  facts.TypeSyst = stPumping;
  facts.TypeRegulPmp = rpDirectCpl;
  facts.Well = false;  // a lake: no low-level element
  Set(viEArrMPP, 1000);
  Set(viE_PmpAv, 900);
  Set(viMPPLoss, 50);
  Set(viEPIStrt, 20);
  Set(viEPmpThr, 30);
  Set(viELowLev, 5);
  Set(viETkFull, 20);
  Set(viE_PmpOp, 880);
  Set(viE_Hydro, 440);
  Set(viH_Pump, 40);
  Set(viH_DrawD, 6);
  Set(viH_Loss, 4);
  Set(viH_Stat, 30);
  Set(viWPumped, 1000);
  Set(viW_Used, 950);
  Set(viW_Miss, 50);
  Set(viWStoBal, 50);
  const TLossTree t = Tree();
  ExpectChained(t, {viEArrMPP, viWPumped});
  EXPECT_EQ(t.LossElementByVarIdent(viELowLev), nullptr);
  const TLossTreeNode* av = t.NodeByVarIdent(viE_PmpAv);
  ASSERT_NE(av, nullptr);
  ASSERT_EQ(av->Details.size(), 3u);  // array mismatch, start-up, threshold
  EXPECT_NEAR(av->Details.back().Element.EnergyAfter, 900, 1e-9);
  // 440 kWh of hydraulic energy at 40 m of which 10 are lost in the well and the pipes: 440 / 0.75 without them.
  const TLossElement* hy = t.LossElementByVarIdent(viE_Hydro);
  EXPECT_NEAR(hy->ParamSpec, 0.5, 1e-9);
  EXPECT_NEAR(hy->EnergyAfter, 440 / 0.75, 1e-6);
  EXPECT_NEAR(t.LossElementByVarIdent(viH_Stat)->EnergySpec, 30, 1e-6);
  // The drawdown takes 6 / 40, the pipes 4 / 34 of what is left: back to 440.
  EXPECT_NEAR(t.LossElementByVarIdent(viH_DrawD)->EnergyAfter, 440 / 0.75 * 34 / 40, 1e-6);
  EXPECT_NEAR(t.LossElementByVarIdent(viH_Loss)->EnergyAfter, 440, 1e-6);
  const TLossElement* wp = t.LossElementByVarIdent(viWPumped);
  EXPECT_NEAR(wp->EnergyBefore, 440, 1e-6);
  EXPECT_NEAR(wp->ParamSpec, 40, 1e-6);
  const TLossElement* sto = t.LossElementByVarIdent(viWStoBal);
  EXPECT_NEAR(sto->EnergyAfter, 440 * 0.95, 1e-6);
  EXPECT_NEAR(sto->EnergySpec, 50, 1e-6);  // the tank kept 1000 - 950
  EXPECT_NEAR(t.LossElementByVarIdent(viW_Used)->ParamSpec2, 50, 1e-6);
  EXPECT_NEAR(t.LossElementByVarIdent(viW_Miss)->ParamSpec2, 950, 1e-6);
  // A regulation of no group goes from the array straight to the hydraulic energy.
  facts.TypeRegulPmp = rpDC_Batt_ACInv;
  const TLossTree none = Tree();
  EXPECT_EQ(none.LossElementByVarIdent(viE_PmpOp), nullptr);
  EXPECT_NE(none.LossElementByVarIdent(viE_Hydro), nullptr);
}

// The tree as the separated table of the clipboard: a header, section lines, the grouped optical and array main
// losses and the inverter's main loss without data lines, a factor element inheriting the unit before it, the same
// text when copied twice.
TEST_F(LossTreeTest, ClipboardValuesOfAGridTree) {
  facts.ModulesArea = 100;
  facts.PNomRef = 20;
  Set(viGlobHor, 1500);
  Set(viGlobInc, 1650);
  Set(viFIAMShd, 0.9603);
  Set(viFHrzGl, 0.99);
  Set(viFIAMGl, 0.97);
  Set(viGlobEff, 1584.495);
  Set(viEArrNom, 16000);
  Set(viTempLss, 800);
  Set(viEArrMPP, 15200);
  Set(viInvLoss, 400);
  Set(viIL_Oper, 400);
  Set(viEOutInv, 14800);
  Set(viE_Grid, 14800);
  const TLossTree t = Tree();
  const std::string text = LossTreeClipboardText(t, facts, "VC0", "Variant A", ';');
  EXPECT_EQ(text, LossTreeClipboardText(t, facts, "VC0", "Variant A", ';'));
  // A tree filled again holds its nodes once.
  TLossTree again = t;
  again.Fill(list, facts);
  EXPECT_EQ(LossTreeClipboardText(again, facts, "VC0", "Variant A", ';'), text);
  EXPECT_EQ(text.rfind("VC0;Variant A\r\n", 0), 0u);
  std::vector<std::string> data;
  size_t p = 0;
  while (p < text.size()) {
    const size_t e = text.find("\r\n", p);
    const std::string line = text.substr(p, e - p);
    for (const char* kind : {"MainEnergy;", "MainPC;", "DetailPC;"})
      if (line.rfind(kind, 0) == 0) data.push_back(line);
    p = e == std::string::npos ? text.size() : e + 2;
  }
  // Kind, variable, loss %, value, unit, label: no line for FIAMShd, the array's or the inverter's main loss.
  const std::vector<std::string> expected = {
      "MainEnergy;GlobHor;;1500.0;kWh/m²;",  "MainEnergy;GlobInc;10.000%;1650.0;kWh/m²;",
      "DetailPC;FHrzGl;-1.000%;1633.5;kWh/m²;", "DetailPC;FIAMGl;-3.000%;1584.5;kWh/m²;",
      "MainEnergy;GlobEff;;1584.5;kWh/m²;",  "MainEnergy;EArrNom;;16000;kWh;",
      "DetailPC;TempLss;-5.000%;15200;kWh;",  "MainEnergy;EArrMPP;;15200;kWh;",
      "DetailPC;IL_Oper;-2.632%;14800;kWh;",  "MainEnergy;EOutInv;;14800;kWh;",
      "MainEnergy;E_Grid;;14800;kWh;"};
  ASSERT_EQ(data.size(), expected.size()) << text;
  for (size_t i = 0; i < data.size(); ++i) EXPECT_EQ(data[i].substr(0, expected[i].size()), expected[i]) << text;
  // The effective energy on the collectors: front irradiation alone (no rear side) on 100 m2.
  EXPECT_NE(text.find("1584.5;kWh/m²\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find(";158450;kWh;"), std::string::npos) << text;  // 1584.495 x 100, no decimals as the energies

  // With a decimal comma in the settings the figures paste as numbers; the thread's setting is given back.
  TGlobalVars& gv = ThreadGlobalVars();
  const char savedDecCar = gv.DecCar;
  gv.DecCar = ',';
  const std::string comma = LossTreeClipboardText(t, facts, "VC0", "Variant A", ';');
  const bool decCarWAfter = gv.DecCarW;
  gv.DecCar = savedDecCar;
  EXPECT_NE(comma.find("MainEnergy;GlobHor;;1500,0;"), std::string::npos) << comma;
  EXPECT_FALSE(decCarWAfter);

  // With a power factor, the final energies' title holds the system's cos phi text.
  facts.PowerFactor = true;
  facts.CosPhiGlob = "Cos(phi) = 0.950 Lagging";
  Set(viEReGrid, 4870);
  const TLossTree pf = Tree();
  const TLossTreeNode* reactive = pf.NodeByVarIdent(viEReGrid);
  ASSERT_NE(reactive, nullptr);
  const std::string withPF = LossTreeClipboardText(pf, facts, "VC0", "Variant A", ';');
  EXPECT_NE(withPF.find(T("FinalEnergiesPowerFactor", toCapital) + " (Cos(phi) = 0.950 Lagging)\r\n"),
            std::string::npos)
      << withPF;
  EXPECT_NE(withPF.find("\r\nMainEnergy;EReGrid;;"), std::string::npos) << withPF;
}

// The ageing loss names the year simulated only in a run that ages its modules: without ageing (a loss of 0), the
// array's year number (10 here) says nothing about the figure.
TEST_F(LossTreeTest, AgeingLossNamesItsYearOnlyWhenModulesAge) {
  facts.NoYearSimul = 10;
  for (const bool ageing : {false, true}) {
    facts.UsesDegradation = ageing;
    Set(viGlobHor, 1000);
    Set(viGlobInc, 1100);
    Set(viGlobEff, 1050);
    Set(viEArrNom, 200);
    Set(viDegrLss, ageing ? 4 : 0);
    Set(viEArrMPP, ageing ? 196 : 200);
    const TLossTree t = Tree();
    const TLossTreeNode* node = nullptr;
    for (const TLossTreeNode& n : t.Nodes)
      for (const TLossTreeNode& d : n.Details)
        if (d.Element.VaridentL == viDegrLss) node = &d;
    ASSERT_NE(node, nullptr) << ageing;
    EXPECT_EQ(node->Text, ageing ? T("ModuleDegradLoss") + " ( " + T("ForYear") + " #10)" : T("ModuleDegradLoss"));
  }
}

// The electrical shading loss says what it was computed on: sheds by their strings in width, the scene's module
// strings or the module layout; the operating loss of Maxim optimizers says their efficiency is in it.
TEST_F(LossTreeTest, ShadingAndOptimizerLossesNameWhatTheyCount) {
  Set(viGlobHor, 1000);
  Set(viGlobInc, 1100);
  Set(viGlobEff, 1050);
  Set(viEArrNom, 200);
  Set(viShdElec, 6);
  Set(viOP_Oper, 2);
  Set(viEArrMPP, 192);
  struct TCase {
    int sheds;
    bool strings, layout, maxim;
    std::string shd;
  };
  const std::string name = T("ShadingsElectricalLoss");
  for (const TCase& c : {TCase{3, true, false, false, name + ", " + T("Sheds") + " 3 " + T("StringsInWidth")},
                         TCase{0, true, true, false, name + " " + T("AccToStrings")},
                         TCase{0, false, true, true, name + " " + T("DetailedModCalc")},
                         TCase{0, false, false, false, name}}) {
    SCOPED_TRACE(c.shd);
    facts.ShedsStringsInWidth = c.sheds;
    facts.ShdByStrings = c.strings;
    facts.ShdByModLayout = c.layout;
    facts.MaximOptimizer = c.maxim;
    const TLossTree t = Tree();
    const TLossTreeNode* shd = t.NodeByVarIdent(viShdElec);
    const TLossTreeNode* oper = t.NodeByVarIdent(viOP_Oper);
    ASSERT_NE(shd, nullptr);
    ASSERT_NE(oper, nullptr);
    EXPECT_EQ(shd->Text, c.shd);
    EXPECT_EQ(oper->Text.find(";" + T("MaximEfficIncluded")) != std::string::npos, c.maxim) << oper->Text;
  }
}

// The inverter's output names the system's average cos phi only with a power factor and user needs both defined.
TEST_F(LossTreeTest, InverterOutputNamesTheCosPhiWhenAPowerFactorFeedsUserNeeds) {
  facts.TypeSyst = stGrid;
  facts.CosPhiGlob = "Cos(phi) = 0.950 Lagging";
  Set(viEArrNom, 200);
  Set(viEArrMPP, 192);
  Set(viInvLoss, 8);
  Set(viEOutInv, 184);
  Set(viE_Grid, 184);
  const TLossTree before = Tree();
  const TLossTreeNode* plain = before.NodeByVarIdent(viEOutInv);
  ASSERT_NE(plain, nullptr);
  const std::string label = plain->Text;
  struct TCase {
    bool pf, needs, named;
  };
  for (const TCase& c : {TCase{true, true, true}, TCase{true, false, false}, TCase{false, true, false}}) {
    SCOPED_TRACE(std::to_string(c.pf) + std::to_string(c.needs));
    facts.PowerFactor = c.pf;
    facts.SelfConsumptionDefined = c.needs;
    const TLossTree t = Tree();
    const TLossTreeNode* out = t.NodeByVarIdent(viEOutInv);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->Text, c.named ? label + ";Cos(phi) = 0.950 Lagging" : label);
  }
}

// A pump behind a battery: the charge is the battery's own (not the flow), the stored balance runs down through the
// details to the discharge, and with a converter a limit that takes nothing is dropped.
TEST_F(LossTreeTest, PumpingFromABatteryBuffer) {
  facts.TypeSyst = stPumping;
  facts.TypeRegulPmp = rpBatteryBuff;
  facts.UsesConverter = true;
  Set(viEArrMPP, 1200);
  Set(viMPPLoss, 20);
  Set(viEUnused, 30);
  Set(viE_PmpAv, 1150);
  Set(viEDirect, 650);
  Set(viEBatCh, 500);
  Set(viEBatLss, 45);
  Set(viESOCBal, 5);
  Set(viEBatEff, 40);
  Set(viEBatDis, 450);
  Set(viETkFull, 20);
  Set(viE_PmpOp, 1080);
  const TLossTree t = Tree();
  const TLossElement* ch = t.LossElementByVarIdent(viEBatCh);
  ASSERT_NE(ch, nullptr);
  // The flow goes on at the available energy; the stage's own value is the charge, its direct use beside it.
  EXPECT_NEAR(ch->EnergyAfter, 1150, 1e-9);
  EXPECT_NEAR(LossRuleValue(*ch, LossValueRuleOf(*ch, stPumping)), 500, 1e-9);
  EXPECT_NEAR(ch->ParamSpec, 650, 1e-9);
  // 500 charged, 5 kept in the battery, 40 lost by its efficiency: 455 of it, 450 the discharge itself.
  EXPECT_NEAR(t.LossElementByVarIdent(viESOCBal)->EnergySpec, 495, 1e-9);
  EXPECT_NEAR(t.LossElementByVarIdent(viEBatEff)->EnergySpec, 455, 1e-9);
  const TLossElement* dis = t.LossElementByVarIdent(viEBatDis);
  ASSERT_NE(dis, nullptr);
  EXPECT_NEAR(LossRuleValue(*dis, LossValueRuleOf(*dis, stPumping)), 450, 1e-9);
  const TLossTreeNode* global = t.NodeByVarIdent(viEBatLss);
  ASSERT_NE(global, nullptr);
  EXPECT_EQ(global->Details.size(), 2u);  // the stored balance and the efficiency
  // Through a converter, a limit that takes less than 0.1 kWh is dropped; without one it stays.
  facts.TypeRegulPmp = rpMPPT_DCConv;
  Set(viHeadOvr, 0.05);
  EXPECT_EQ(Tree().LossElementByVarIdent(viHeadOvr), nullptr);
  EXPECT_NE(Tree().LossElementByVarIdent(viETkFull), nullptr);
  facts.UsesConverter = false;
  EXPECT_NE(Tree().LossElementByVarIdent(viHeadOvr), nullptr);
}

// A period without production (every result 0): no element of any system kind divides by its zero energy before.
TEST_F(LossTreeTest, NothingProducedGivesFiniteElements) {
  for (int i = static_cast<int>(kFirstVarIdent); i <= static_cast<int>(kLastVarIdent); ++i) {
    const auto v = static_cast<TVarIdent>(i);
    if (VarStoreFromDefinition(v) != vsGroup) Set(v, 0);
  }
  const struct {
    tSystemType Kind;
    tTypeRegulPmp Regul;
  } cases[] = {{stGrid, rpNone},         {stDCGrid, rpNone},      {stBattery, rpNone},
               {stPumping, rpDirectCpl}, {stPumping, rpMPPT_DCConv}, {stPumping, rpBatteryBuff}};
  for (const auto& c : cases) {
    facts.TypeSyst = c.Kind;
    facts.TypeRegulPmp = c.Regul;
    facts.GridStorage = facts.SelfConsumption = c.Kind == stGrid;
    const TLossTree t = Tree();
    EXPECT_GT(t.Nodes.size(), 3u) << c.Kind;
    for (const TLossElement* e : Flat(t)) {
      for (double x : {e->EnergyBefore, e->EnergyAfter, e->EnergySpec, e->ParamSpec, e->ParamSpec1, e->ParamSpec2,
                       e->LossPC()})
        EXPECT_TRUE(std::isfinite(x)) << c.Kind << " " << VarIdentToStr(e->VaridentL);
    }
  }
}

size_t LogCount(const std::string& aLog, const std::string& aWhat) {
  size_t n = 0;
  for (size_t at = aLog.find(aWhat); at != std::string::npos; at = aLog.find(aWhat, at + 1)) ++n;
  return n;
}

// Filling a tree writes, for the developer, the back-up and battery facts it starts from, each element's energies
// as they are computed, the irradiance components of the whole period and every node of the tree.
TEST_F(LossTreeTest, FillingWritesTheDevelopersLogs) {
  shading_test::TDebugModeScope debug(true);
  shading_test::TLogCapture log("loss_tree_logs");
  facts.TypeSyst = stDCGrid;
  Set(viGlobInc, 1100);
  Set(viEArrMPP, 1000);
  Set(viMPPLoss, 30);
  Set(viEArray, 970);
  Set(viLigLoss, 20);
  Set(viE_User, 900);
  Set(viE_Miss, 100);
  Set(viE_Load, 1000);
  const TLossTree t = Tree();
  const std::string text = log.Text();
  EXPECT_EQ(LogCount(text, "|FillTreeV IN"), 1u);
  EXPECT_NE(text.find("viE_Miss   =   True"), std::string::npos) << text;
  EXPECT_NE(text.find("viEDirect  =  False"), std::string::npos) << text;
  EXPECT_EQ(LogCount(text, "|FillTreeView A"), Flat(t).size());
  EXPECT_NE(text.find("LigLoss, EnergyBefore =      970, EnergyAfter =      950"), std::string::npos) << text;
  // The irradiance table: a flat array has no rows of its diffuse and focusing losses.
  EXPECT_NE(text.find("Incident    1100.0"), std::string::npos) << text;
  EXPECT_EQ(text.find("DifLoss   "), std::string::npos);
  EXPECT_NE(text.find("Effectif  "), std::string::npos);
  // One entry per node, its label last.
  EXPECT_EQ(LogCount(text, "|WriteLogValues"), 1u);
  size_t mains = 0;
  for (const TLossElement* e : Flat(t)) mains += e->LossTypeL == tLossType::ltMainEnergy ? 1 : 0;
  EXPECT_GE(mains, 3u);
  EXPECT_EQ(LogCount(text, "|" + LossTypeStr(tLossType::ltMainEnergy) + " "), mains) << text;
  EXPECT_NE(text.find("  " + t.Nodes.back().Text), std::string::npos);
}

// The balance checks are quiet on figures that add up; an irradiance chain 5 % short of the effective irradiation
// is logged with its figures, an array whose losses do not end on its MPP energy gives a developer warning (logged
// outside debug mode). Before a diagram, only debug mode runs them.
TEST_F(LossTreeTest, BalanceChecksTellWhatDoesNotAddUp) {
  facts.TypeSyst = stDCGrid;
  Set(viGlobHor, 1500);
  Set(viGlobInc, 1650);
  Set(viFHrzGl, 0.99);
  Set(viFIAMGl, 0.97);
  Set(viGlobEff, 1584.495);  // 1650 x 0.99 x 0.97
  Set(viEArrNom, 16000);
  Set(viTempLss, 800);
  Set(viOhmLoss, 152);
  Set(viEArrMPP, 15048);
  {
    shading_test::TLogCapture log("loss_balance_ok");
    VerifLossBalance(list, 14);
    EXPECT_EQ(log.Text().find("VerifLossBalance"), std::string::npos);
  }
  Set(viGlobEff, 1500);
  Set(viEArrMPP, 14900);  // 148 kWh not accounted for: 1 %
  {
    shading_test::TLogCapture log("loss_balance_off");
    VerifLossBalance(list, 14);
    const std::string text = log.Text();
    EXPECT_NE(text.find("EGlobBalance = 1584 kWh/m2"), std::string::npos) << text;
    EXPECT_NE(text.find("EGlobErr = 5.63 %"), std::string::npos) << text;
    EXPECT_NE(text.find("EArrMPPBal = 148.00"), std::string::npos) << text;
    EXPECT_EQ(text.find("OP_Imax"), std::string::npos);  // subtracted, not listed
  }
  Set(viEArrMPP, 15048);
  TVCalcul variant;
  for (const bool on : {false, true}) {
    shading_test::TDebugModeScope debug(on);
    shading_test::TLogCapture log("loss_debug_checks");
    LossTreeDebugChecks(variant, list, facts, 14);
    EXPECT_EQ(log.Text().find("EGlobErr") != std::string::npos, on) << on;
  }
}

// The diagram's units come from the user's, sized to the variant, without changing the user's own: a pumped volume
// per day and an irradiance stay as they were chosen.
TEST(LossTreeFacts, UserUnitsLeftAsTheyAre) {
  std::unique_ptr<TUnits> saved = std::move(GlobalUnits);
  GlobalUnits = std::make_unique<TUnits>();
  GlobalUnits->IrradUnit = uiW_m2;
  GlobalUnits->VolPmpUnit = uim3_day;
  GlobalUnits->EnergyUnit = uiMWh;
  TVCalcul v;
  const TLossTreeFacts f = LossTreeFactsOf(v);
  EXPECT_EQ(GlobalUnits->IrradUnit, uiW_m2);
  EXPECT_EQ(GlobalUnits->VolPmpUnit, uim3_day);
  EXPECT_EQ(GlobalUnits->EnergyUnit, uiMWh);
  EXPECT_EQ(f.IrradUnit, TUnits::UnitGlob(uiW_m2));
  EXPECT_EQ(f.VolPmpUnit, TUnits::UnitGlob(uim3_day));
  // The energy unit the project prints in, when it chose one, is the diagram's.
  auto project = std::make_shared<TProjet>(false);
  project->PrintSettings.EnergyUnit = uikWh;
  TVCalcul printed(project);
  EXPECT_EQ(LossTreeFactsOf(printed).EnergyUnit, uikWh);
  project->PrintSettings.EnergyUnit = uiNone;
  EXPECT_EQ(LossTreeFactsOf(printed).EnergyUnit, uiMWh);  // automatic: the user's
  GlobalUnits = std::move(saved);
}

}  // namespace
}  // namespace tarvik
