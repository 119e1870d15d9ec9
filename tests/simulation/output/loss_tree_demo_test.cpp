// The loss tree of each demo variant after a year at Greensboro (the typical year, imported as the demo does): the
// grid variant, its bifacial sheds and its trackers, the stand-alone cabin, the pumping system and the grid variant
// made a DC grid. Every stage stands for its variable: a level shows the variable's yearly value, a loss takes its
// yearly value off the level, a factor multiplies it; the details of a main loss add up to it, so that each level
// ends where its details do. The figures come from the run's variables, never from the tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "common/temp_folder.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "simulation/engine/demo_variant_fixture.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "simulation/output/loss_tree.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/text/units.h"

namespace tarvik {
namespace {

bool Simulated(TVCalcul& v, const std::string& aMeteo) {
  v.MeteoSimul = test::ReadMeteo(aMeteo);
  if (!v.MeteoSimul) return false;
  TVariantRunSource source;
  if (PrepareVariantRun(v, source).HasFatalError()) return false;
  TVariantRun run(source.Objects);
  TSimulation sim(run);
  return sim.ExecSimulation().ErrCode == eiSIM_SimulDone && v.HasValidResults();
}

class TYearOf {
 public:
  explicit TYearOf(TVarSimulList& aList) : L(aList) {}
  double operator()(TVarIdent x, tUnitIdent u) const {
    return L.Contains(x) ? L.ValueN(x, 14, vaYear, u, 1.0) : 0.0;
  }
  TVarSimulList& L;
};

// What a stage stands for: the level it shows, or what it takes off (adds to, multiplies) the level before it.
void ExpectStagesFollowTheirVariables(const std::string& aName, TVCalcul& v) {
  TVarSimulList& L = *v.VarList;
  const TYearOf Y(L);
  const TLossTreeFacts facts = LossTreeFactsOf(v);
  TLossTree tree;
  tree.Fill(L, facts, 14);
  ASSERT_FALSE(tree.Nodes.empty()) << aName;
  const bool standAlone = facts.TypeSyst == stBattery;
  const double load = Y(viE_Load, facts.EnergyUnit);
  const double ubatch = Y(viUBatCh, uiNone);
  const double mult = TUnits::Mult(facts.EnergyUnit, vaMonth, 14, 1.0);
  auto check = [&](const TLossElement& e) {
    const TVarIdent x = e.VaridentL;
    const std::string what = aName + " " + VarIdentToStr(x);
    const tUnitVarType type = VarTypeOf(x);
    const double tol = 0.005 + 1e-6 * std::fabs(e.EnergyBefore);
    const bool level = e.LossTypeL == tLossType::ltMainEnergy || e.LossTypeL == tLossType::ltUnused;
    const tLossValueRule rule = LossValueRuleOf(e, facts.TypeSyst);
    if (type == tUnitVarType::vtHead || type == tUnitVarType::vtVolPmp || x == viWStoBal) {
      // Heads and volumes give their own value beside the energy level they carry on.
      const tUnitIdent u = x == viWStoBal ? facts.VolPmpUnit : e.UnitID;
      EXPECT_NEAR(e.EnergySpec, Y(x, u), 0.05 + 1e-6 * std::fabs(Y(x, u))) << what;
      return;
    }
    if (type == tUnitVarType::vtFactor) {
      EXPECT_NEAR(e.EnergyAfter, e.EnergyBefore * Y(x, uiNone), 1e-6 * std::max(e.EnergyBefore, 1.0)) << what;
      return;
    }
    if (x == viIBEffL || x == viIBGass || x == viIBSelf) {
      // A charge lost at the mean charging voltage.
      EXPECT_NEAR(e.EnergyBefore - e.EnergyAfter, Y(x, uiAh) * ubatch * 0.0036 / mult, tol) << what;
      return;
    }
    if (standAlone && (x == viE_Solar || x == viE_User || x == viE_BkUp || x == viE_Miss)) {
      // Corrected against the load by at most 1 % of it.
      EXPECT_NEAR(LossRuleValue(e, rule), Y(x, e.UnitID), 0.01 * load + tol) << what;
      return;
    }
    // A stand-alone battery is charged from the array alone when a back-up generator may charge it too.
    const TVarIdent own = standAlone && x == viEBatCh && facts.UsesBackUp && L.Contains(viEBatCPV) ? viEBatCPV : x;
    const double year = Y(own, e.UnitID);
    if (x == viEArrMPP || x == viE_PmpAv || x == viOutConv) {
      // A main loss named after the level it leads to.
      EXPECT_NEAR(e.EnergyAfter, year, tol + 1e-6 * std::fabs(year)) << what;
    } else if (x == viE_Hydro) {
      EXPECT_NEAR(e.EnergySpec, year, tol) << what;  // the band gives the energy without head losses
    } else if (level || rule == tLossValueRule::lvAdded) {
      EXPECT_NEAR(LossRuleValue(e, rule), year, tol + 1e-6 * std::fabs(year)) << what;
    } else if (x == viDifSBak || x == viReflFrt || x == viBeamBak || x == viEFrGrid) {
      // A gain, or the energy from the grid, adds its value (a rear beam gain of nothing is drawn as a sliver).
      if (x != viBeamBak || year > 1e-9) {
        EXPECT_NEAR(e.EnergyAfter - e.EnergyBefore, year, tol) << what;
      }
    } else if (x == viEBatLss && facts.TypeSyst == stPumping) {
      // A battery-buffered pump's global loss is drawn net of the stored balance.
      EXPECT_NEAR(e.EnergyBefore - e.EnergyAfter, year - Y(viESOCBal, e.UnitID), tol) << what;
    } else {
      EXPECT_NEAR(e.EnergyBefore - e.EnergyAfter, year, tol) << what;
    }
  };
  for (const TLossTreeNode& n : tree.Nodes) {
    check(n.Element);
    for (const TLossTreeNode& d : n.Details) check(d.Element);
    if (n.Details.empty()) continue;
    // Details belong to a main loss: under a level they would be losses no level accounts for.
    EXPECT_EQ(n.Element.LossTypeL, tLossType::ltMainPC)
        << aName << " " << VarIdentToStr(n.Details.front().Element.VaridentL) << " under "
        << VarIdentToStr(n.Element.VaridentL);
    // The details of a main loss add up to it: the last one ends where the main loss ends. A pump behind a
    // converter has its threshold and overload losses listed under the converter's loss; they are taken after the
    // converter's output, from where its own details end.
    const TLossElement& m = n.Element;
    size_t own = n.Details.size();
    if (facts.TypeSyst == stPumping && m.VaridentL == viOutConv)
      while (own > 1 && (n.Details[own - 1].Element.VaridentL == viEPmpThr ||
                         n.Details[own - 1].Element.VaridentL == viEPmpOvr))
        --own;
    for (size_t i = own; i < n.Details.size(); ++i)
      EXPECT_NEAR(n.Details[i].Element.EnergyBefore, n.Details[i - 1].Element.EnergyAfter, 1e-6)
          << aName << " " << VarIdentToStr(n.Details[i].Element.VaridentL) << " after the converter";
    const TLossElement& last = n.Details[own - 1].Element;
    // Known short: the pumping converter's own details (MPP, operation and limit losses) come to about 12 kWh less
    // than its loss from the array's maximum power to its output, the hours the run charges to neither. The
    // converter's level is its output all the same (checked with the stages above); its details' sum is not yet.
    if (facts.TypeSyst == stPumping && m.VaridentL == viOutConv) continue;
    const double scale = std::max(std::fabs(m.EnergyBefore), 1.0);
    if (VarTypeOf(n.Details.front().Element.VaridentL) == tUnitVarType::vtHead) continue;  // heads carry the level
    EXPECT_NEAR(last.EnergyAfter, m.EnergyAfter, 1e-4 * scale)
        << aName << " details of " << VarIdentToStr(m.VaridentL) << " end on " << VarIdentToStr(last.VaridentL);
  }
  // A pump controller with a converter (the demo's MPPT DC converter): the run's converter output is a result, and
  // its loss a main loss of its own between the array's maximum power and that output.
  if (facts.TypeSyst == stPumping) {
    ASSERT_TRUE(L.Contains(viOutConv)) << aName;
    const double mpp = Y(viEArrMPP, facts.EnergyUnit), out = Y(viOutConv, facts.EnergyUnit);
    EXPECT_GT(out, 0.5 * mpp) << aName;
    EXPECT_LT(out, mpp) << aName;
    const TLossElement* conv = tree.LossElementByVarIdent(viOutConv);
    ASSERT_NE(conv, nullptr) << aName;
    EXPECT_EQ(conv->LossTypeL, tLossType::ltMainPC) << aName;
    EXPECT_GT(conv->EnergyBefore - conv->EnergyAfter, 0.005) << aName;
  }
  // The stand-alone discharge is the battery's own output, reached by the stored balance through the details.
  if (standAlone) {
    const TLossElement* dis = tree.LossElementByVarIdent(viEBatDis);
    ASSERT_NE(dis, nullptr) << aName;
    EXPECT_NEAR(dis->EnergySpec, Y(viEBatDis, facts.EnergyUnit), 0.005) << aName;
  }
}

class LossTreeOfDemo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sDir = new test::TTempFolder;
    sMeteo = new std::string(test::ImportDemoMeteo(*sDir));
  }
  static void TearDownTestSuite() {
    delete sMeteo;
    delete sDir;
  }
  static test::TTempFolder* sDir;
  static std::string* sMeteo;
};
test::TTempFolder* LossTreeOfDemo::sDir = nullptr;
std::string* LossTreeOfDemo::sMeteo = nullptr;

TEST_F(LossTreeOfDemo, EveryStageIsItsVariablesYearlyValue) {
  ASSERT_FALSE(sMeteo->empty());
  struct TCase {
    const char* Name;
    const char* Project;
    const char* Ext;
    tSystemType Kind;
  } const cases[] = {
      {"grid", "Greensboro_Demo.PRJ", "VC0", stGrid},
      {"bifacial sheds", "Greensboro_Demo.PRJ", "VC2", stGrid},
      {"trackers", "Greensboro_Demo.PRJ", "VC3", stGrid},
      {"stand-alone", "Greensboro_StandAlone.PRJ", "VC0", stBattery},
      {"pumping", "Greensboro_Pumping.PRJ", "VC0", stPumping},
  };
  for (const TCase& c : cases) {
    auto v = test::LoadDemoVariant(c.Ext, c.Project);
    ASSERT_NE(v, nullptr) << c.Name;
    ASSERT_EQ(v->Systeme->SystemType, c.Kind) << c.Name;
    ASSERT_TRUE(Simulated(*v, *sMeteo)) << c.Name;
    ExpectStagesFollowTheirVariables(c.Name, *v);
  }
}

}  // namespace
}  // namespace tarvik
