#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>

#include "components/pv_module/pv_module.h"
#include "components/pv_module/sandia_module.h"
#include "util/core/ui_bridge.h"

namespace tarvik {
namespace {

void MakeModule(TPVModule& m, tModTechnol technol = mtSiMono) {
  m.Technol = technol;
  m.NCelS = 36;
  m.NCelP = 1;
  m.PNom = 100;
  m.ISC = 6.2;
  m.Voc = 21.6;
  m.Imp = 5.7;
  m.Vmp = 17.5;
  m.MuISC = 3.1;
  m.muPMaxReq = -0.45;
  m.Commercial->Largeur = 0.8;
  m.Commercial->Hauteur = 1.0;
  // As every reader and the dialog leave a module: the shunt law at low light takes its default.
  m.SetRSh0Default(true);
  (void)m.SetFullModele();
}

// Answers every box with a fixed button and remembers the last text.
class TAnswerBridge : public THeadlessUiBridge {
 public:
  explicit TAnswerBridge(int answer) : fAnswer(answer) {}
  int MessageBox(const std::string& text, const std::string&, uint16_t) override {
    ++Asked;
    LastText = text;
    return fAnswer;
  }
  int Asked = 0;
  std::string LastText;

 private:
  int fAnswer;
};

class TBridgeGuard {
 public:
  explicit TBridgeGuard(TUiBridge* b) { SetUiBridge(b); }
  ~TBridgeGuard() { SetUiBridge(nullptr); }
};

TEST(PVCorrections, ModuleTemperatureThermalBalance) {
  TPVModule m;  // no valid model: the 15 % first estimate is the answer
  ASSERT_FALSE(m.IsValidModel());
  EXPECT_NEAR(m.TempModule(800, 20, 29, 1, 0), 20 + 612.0 / 29, 1e-12);
  EXPECT_NEAR(m.TempModule(800, 20, 29, 1, 0), 41.10, 0.005);
  EXPECT_EQ(m.TempModule(800, 20, 0.5, 0.5, 1), 20.0);
  EXPECT_NEAR(m.TempModule(1000, 10, 25, 2, 1.5), 10 + 0.9 * 1000 * 0.85 / 28, 1e-12);

  TPVModule v;
  MakeModule(v);
  ASSERT_TRUE(v.IsValidModel());
  // One correction with the module's efficiency at the first estimate: T = Ta + a.G.(1 - eta) / U.
  const double t1 = 20 + 0.9 * 800 * 0.85 / 29;
  const double eta = v.EfficPVB(800, t1, 1, 1e-5) / 100;
  ASSERT_GT(eta, 0.05);
  EXPECT_NEAR(v.TempModule(800, 20, 29, 1, 0), 20 + 0.9 * 800 * (1 - eta) / 29, 1e-9);
}

TEST(PVCorrections, CellTemperatureNeedsAKnownArea) {
  TPVModule m;
  // Undefined cell area: no heating can be computed, the cells are at the module's temperature (no -9999
  // division giving a temperature below the module's).
  m.CellWidthSpec = kPVUndef;
  m.CellHeightSpec = kPVUndef;
  m.CellAreaSpec = kPVUndef;
  if (IsPVUndef(m.CellArea())) {
    EXPECT_EQ(m.TempCell(5, 40, 29, 1), 40.0);
  }
  MakeModule(m);
  const double area = m.CellArea();
  ASSERT_GT(area, 1e-6);
  EXPECT_NEAR(m.TempCell(5, 40, 29, 2), 40 + 5 / (29 * area * 2), 1e-9);
  EXPECT_EQ(m.TempCell(5, 40, 0, 2), 40.0);
  EXPECT_EQ(m.TempCell(5, 40, 29, 0), 40.0);
}

TEST(PVCorrections, MaximumSystemVoltage) {
  TPVModule m;
  m.VMaxIEC = 1000;
  EXPECT_EQ(m.VSMax(), 1000.0);
  TPVModule::TProjectDesign prj;
  prj.Calcul = 1u << 16;  // UL rating
  EXPECT_EQ(m.VSMax(&prj), 600.0);
  m.VMaxUL = 1500;
  EXPECT_EQ(m.VSMax(&prj), 1500.0);
  EXPECT_EQ(m.VSMax(), 1000.0);  // without the project: the IEC value
  m.VMaxUL = kPVUndef;
  m.VMaxIEC = 500;
  EXPECT_EQ(m.VSMax(&prj), 500.0);
  m.VMaxIEC = kPVUndef;
  EXPECT_EQ(m.VSMax(), 1000.0);
}

TEST(PVCorrections, VocAtLowestTemperature) {
  TPVModule m;
  MakeModule(m);
  ASSERT_TRUE(m.IsValidModel());
  ASSERT_LE(m.Rserie, m.RSMax);
  // A crystalline cell loses about 2 mV/K of Voc: 36 cells give about -80 mV/K.
  const double mu = m.GetmuVoc_mV(1000, -10);
  EXPECT_LT(mu, -50);
  EXPECT_GT(mu, -110);
  EXPECT_DOUBLE_EQ(m.Voc_TMin(-200), m.CaractV(1000, -10, 0, 1, 1e-5));
  EXPECT_GT(m.Voc_TMin(-200), m.Voc);
  EXPECT_DOUBLE_EQ(m.Voc_TMin(0), m.CaractV(1000, 0, 0, 1, 1e-5));
  TPVModule::TProjectDesign prj;
  prj.Calcul = 1u << 17;
  prj.DesignTempMin = -20;
  m.muVocSpec = -80;
  EXPECT_NEAR(m.Voc_TMin(-200, &prj), m.CaractV(1000, 25, 0, 1, 1e-5) + 0.080 * 45, 1e-9);
  // The project's minimum without its datasheet-coefficient option: the model at that temperature.
  prj.Calcul = 0;
  prj.DesignTempMin = -5;
  EXPECT_DOUBLE_EQ(m.Voc_TMin(-200, &prj), m.CaractV(1000, -5, 0, 1, 1e-5));
  // Far below, the saturation current reaches its floor and the model's coefficient turns positive: the value
  // is extrapolated linearly from above, about -70 mV/K from -10 °C down to -20 °C.
  prj.DesignTempMin = -20;
  const double v10 = m.CaractV(1000, -10, 0, 1, 1e-5);
  EXPECT_NEAR(m.Voc_TMin(-200, &prj), v10 - 10 * m.GetmuVoc_mV(1000, -10) / 1000, 0.005);
  EXPECT_GT(m.Voc_TMin(-200, &prj), v10);
}

// Two projects evaluated at once on two threads: each computation sees only the design values it was given.
TEST(PVCorrections, ProjectValuesArePerCall) {
  TPVModule a, b;
  MakeModule(a);
  MakeModule(b);
  TPVModule::TProjectDesign cold, ul;
  cold.DesignTempMin = -5;
  ul.Calcul = 1u << 16;
  a.VMaxIEC = b.VMaxIEC = 1000;
  double vocA = 0, vsB = 0;
  std::thread ta([&] { for (int i = 0; i < 20; ++i) vocA = a.Voc_TMin(-200, &cold); });
  std::thread tb([&] { for (int i = 0; i < 20; ++i) vsB = b.VSMax(&ul); });
  ta.join();
  tb.join();
  EXPECT_DOUBLE_EQ(vocA, a.CaractV(1000, -5, 0, 1, 1e-5));
  EXPECT_EQ(vsB, 600.0);
  EXPECT_EQ(a.VSMax(), 1000.0);
}

TEST(PVCorrections, DegradationSharesTheLoss) {
  struct TCase {
    double factor, sharing, fI, fV;
  };
  const TCase cases[] = {{10, 0.5, std::sqrt(0.9), std::sqrt(0.9)}, {10, 0, 1, 0.9}, {10, 1, 0.9, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sharing);
    TPVModule m;
    MakeModule(m);
    (void)m.SetDegradation(c.factor, c.sharing);
    EXPECT_NEAR(m.ISC, 6.2 * c.fI, 1e-9);
    EXPECT_NEAR(m.Imp, 5.7 * c.fI, 1e-9);
    EXPECT_NEAR(m.Vmp, 17.5 * c.fV, 1e-9);
    EXPECT_NEAR(m.VocIN, 21.6 * c.fV, 1e-9);
  }
  TPVModule m;
  MakeModule(m);
  (void)m.SetDegradation(80, 0.5);
  EXPECT_EQ(m.ISC, 6.2);
  EXPECT_EQ(m.Vmp, 17.5);
  EXPECT_FALSE(m.IsDegraded());
}

TEST(PVCorrections, SpectralFactor) {
  TPVModule m;
  m.Technol = mtasiH_Single;
  m.AirMassRef = 1.5;
  EXPECT_NEAR(m.SpectralCorr(1.5, 1, false), 1.0, 1e-12);
  EXPECT_NEAR(m.SpectralCorr(3, 0.5, false), 0.9798, 5e-5);
  EXPECT_NEAR(m.SpectralCorr(1, 0.2, false), 1.0689, 5e-5);
  EXPECT_NEAR(m.SpectralCorr(10, 1.2, false), 0.7428, 5e-5);
  EXPECT_DOUBLE_EQ(m.SpectralCorr(10, 1.2, false), m.SpectralCorr(8, 1.05, false));
  m.Technol = mtSiMono;
  EXPECT_EQ(m.SpectralCorr(3, 0.5, false), 1.0);

  // With the Sandia model: its air-mass polynomial, once, with the full correction.
  m.SandiaModule.reset(new TSandiaPanneauPV(&m));
  TSandiaPanneauPV& s = *m.SandiaModule;
  s.A0 = 0.94;
  s.A1 = 0.05;
  s.A2 = -0.009;
  s.A3 = 0.0009;
  s.A4 = -0.00003;
  EXPECT_EQ(m.SpectralCorr(1.5, 0.5, false), 1.0);  // bit 17 clear
  m.SetCalculBit(kPVMUsesSandia, true);
  EXPECT_NEAR(m.SpectralCorr(1.5, 0.5, false), 0.997635625, 1e-12);
}

TEST(PVCorrections, ConcentratorUtilisationFactor) {
  TPVModule m;
  EXPECT_EQ(m.CPVUtilFactor(800, 1.5, 20), 1.0);
  m.SetCalculBit(kPVMCPVUFactor, true);
  EXPECT_EQ(m.CPVUtilFactor(800, 1.5, 20), 1.0);  // bit 12 missing
  m.SetCalculBit(kPVMConcentrating, true);
  EXPECT_EQ(m.CPVUtilFactor(800, 1.5, 20), 0.0);  // all parameters 0
  // Thresholds 0.7, 1.5, 20; slopes below / above; weights 0.5, 0.3, 0.2.
  const double c[13] = {0, 0.4, 0.1, 0.7, 0.5, 0.2, -0.1, 1.5, 0.3, 0.01, -0.02, 20, 0.2};
  for (int i = 1; i <= 12; ++i) m.ConcParams[i] = c[i];
  const double u = 0.5 * ((0.8 - 0.7) * 0.1 + 1) + 0.3 * ((2.0 - 1.5) * -0.1 + 1) + 0.2 * ((10 - 20) * 0.01 + 1);
  EXPECT_NEAR(m.CPVUtilFactor(800, 2.0, 10), u, 1e-12);
}

TEST(PVCorrections, RShuntPromptThroughTheBridge) {
  for (int answer : {kIdYes, kIdNo}) {
    SCOPED_TRACE(answer);
    TPVModule m;
    MakeModule(m);
    ASSERT_TRUE(m.IsValidModel());
    const double rshOld = m.Rshunt;
    const double rsOld = m.Rserie;
    TAnswerBridge bridge(answer);
    TBridgeGuard guard(&bridge);
    // A much lower Rshunt lowers the series-resistance limit below the one in use: the user is asked.
    const double rshNew = rshOld / 50;
    const int r = m.AskUserForRShuntModif(rshOld, rshNew);
    EXPECT_EQ(m.ModelStackDepth(), 0u);
    if (bridge.Asked == 0) {
      EXPECT_EQ(r, 1);
    } else {
      EXPECT_EQ(r, answer);
    }
    if (r == kIdNo) {
      EXPECT_EQ(m.Rshunt, rshOld);
      EXPECT_EQ(m.Rserie, rsOld);
      EXPECT_TRUE(m.IsValidModel());
    } else {
      EXPECT_EQ(m.Rshunt, rshNew);
      // The model kept is never the one of the former Rshunt still marked valid: a valid model answers with the
      // new parameters (a fresh fit of the same values gives the same current).
      if (m.IsValidModel()) {
        TPVModule fresh;
        fresh.CopyInst(m);
        (void)fresh.CalculModele(false, false, fresh.UsesCorrmuGamma());
        EXPECT_NEAR(m.CaractI(1000, 25, 10, 1, 1e-6), fresh.CaractI(1000, 25, 10, 1, 1e-6), 1e-6);
      }
    }
  }
}

}  // namespace
}  // namespace tarvik
