// The chain of a grid system's yearly results as stages and losses: each array loss is a share of what is left
// before it, gains are negative losses, the inverter's efficiency loss is what its output and limits leave.
#include "simulation/output/loss_tree.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"

namespace tarvik {
namespace {

class TYear : public TVarOwnerContext {
 public:
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return TDate{23, 1, 1, 0, 0, 0}; }
  TDate PeriodEnd() const override { return TDate{23, 12, 31, 23, 0, 0}; }
};

class LossTreeTest : public ::testing::Test {
 protected:
  // A yearly total in kWh (or kWh/m2), with a June value a tenth of it.
  void Set(TVarIdent v, double kWh) {
    TVarSimul* var = list.VarSimulByIdent(v);
    if (var == nullptr) var = list.CreateAndAddVarSimul(v, vaMonth, vsSimul, smSingle);
    var->SetValMonth(14, kWh * 3.6);
    var->SetValMonth(6, kWh * 0.36);
  }
  const TLossNode* Find(const std::vector<TLossNode>& aTree, const std::string& aLabel) {
    auto it = std::find_if(aTree.begin(), aTree.end(), [&](const TLossNode& n) { return n.Label == aLabel; });
    return it == aTree.end() ? nullptr : &*it;
  }
  TYear owner;
  TVarSimulList list{&owner};
};

TEST_F(LossTreeTest, GridChainFromTheHorizontalToTheGrid) {
  Set(viGlobHor, 1500);
  Set(viGlobInc, 1650);
  Set(viIAMBLss, 40);
  Set(viIAMDLss, 9.5);
  Set(viGlobEff, 1600.5);
  Set(viEArrNom, 16000);
  Set(viTempLss, 800);   // 5 % of 16000
  Set(viLigSoak, -152);  // a gain: -1 % of the 15200 left
  Set(viOhmLoss, 153.52);  // 1 % of 15352
  Set(viEArrMPP, 15198.48);
  Set(viIL_Pmax, 98.48);
  Set(viEOutInv, 14800);
  Set(viEACOhmL, 148);
  Set(viE_Grid, 14652);
  const std::vector<TLossNode> tree = BuildLossTree(list, stGrid);
  ASSERT_FALSE(tree.empty());
  EXPECT_EQ(tree.front().Kind, tLossNodeKind::lnStage);
  EXPECT_DOUBLE_EQ(tree.front().Value, 1500);
  const TLossNode* t = Find(tree, "Global incident in the plane");
  ASSERT_NE(t, nullptr);
  EXPECT_NEAR(t->Share, 10, 1e-4);
  const TLossNode* iam = Find(tree, "Incidence angle (IAM)");
  ASSERT_NE(iam, nullptr);
  EXPECT_NEAR(iam->Value, 49.5, 1e-3);
  EXPECT_NEAR(iam->Share, 3, 1e-4);
  // The array losses in the diagram's order, each against what is left: 5 %, -1 %, 1 %.
  const TLossNode* temp = Find(tree, list.Libelle(viTempLss));
  const TLossNode* soak = Find(tree, list.Libelle(viLigSoak));
  const TLossNode* ohm = Find(tree, list.Libelle(viOhmLoss));
  ASSERT_TRUE(temp && soak && ohm);
  EXPECT_NEAR(temp->Share, 5, 1e-4);
  EXPECT_NEAR(soak->Share, -1, 1e-4);
  EXPECT_NEAR(ohm->Share, 1, 1e-4);
  EXPECT_LT(temp, soak);
  EXPECT_LT(soak, ohm);
  // Losses without energy are left out of the array part.
  EXPECT_EQ(Find(tree, list.Libelle(viGIncLss)), nullptr);
  // The inverter: 15198.48 - 98.48 - 14800 = 300 kWh of efficiency loss, about 1.97 % of the MPP energy.
  const TLossNode* eff = Find(tree, "Inverter loss during operation (efficiency)");
  ASSERT_NE(eff, nullptr);
  EXPECT_NEAR(eff->Value, 300, 1e-2);
  EXPECT_NEAR(eff->Share, 100 * 300 / 15198.48, 1e-3);
  // AC losses of 1 % of the inverter output, then the grid.
  EXPECT_NEAR(Find(tree, "AC losses (wiring, transformers)")->Share, 1, 1e-4);
  EXPECT_EQ(tree.back().Label, "Energy injected into grid");
  EXPECT_NEAR(tree.back().Value, 14652, 1e-2);
  // One month reads that month's values.
  const std::vector<TLossNode> june = BuildLossTree(list, stGrid, 6);
  EXPECT_NEAR(june.front().Value, 150, 1e-4);
  EXPECT_NEAR(june.back().Value, 1465.2, 1e-2);
}

TEST_F(LossTreeTest, NoHorizontalGlobalGivesNoShare) {
  Set(viGlobInc, 100);
  const std::vector<TLossNode> tree = BuildLossTree(list, stGrid);
  ASSERT_GE(tree.size(), 2u);
  EXPECT_FALSE(tree[1].HasShare);
  for (const TLossNode& n : tree) EXPECT_TRUE(std::isfinite(n.Value)) << n.Label;
}

}  // namespace
}  // namespace tarvik
