// The system summary of the demo variants: the array's totals worked by hand from their files, the text lines
// that state them, and where the near-shading part starts when non-ASCII characters come before it.
#include "simulation/output/variant_summary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "project/variant/vcalcul.h"
#include "shading/scene/demo_sheds_scene.h"
#include "shading/scene/shd_scene.h"
#include "simulation/engine/demo_variant_fixture.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

// The text from code point aChar on.
std::string FromChar(const std::string& aText, int aChar) {
  size_t i = 0;
  for (int n = 0; i < aText.size(); ++i) {
    if ((static_cast<unsigned char>(aText[i]) & 0xC0) == 0x80) continue;
    if (n++ == aChar) break;
  }
  return aText.substr(i);
}

bool HasLine(const std::string& aText, const std::string& aLine) {
  return aText.find("\n" + aLine + "\n") != std::string::npos;
}

struct TDemoCase {
  const char* Project;
  const char* Ext;
  int NModules;
  double PNomKWp, AreaM2, NInverters, PNomACkW, Ratio;
  const char* ModulesLine;  // the value of "Nb. of modules" and of the nominal power, as shown
  const char* PowerLine;
};

// Grid demo: 1 string of 15 modules of 400 W (1.002 x 2.008 m) on one 5 kW inverter: 6 kWp, 15 x 2.012 m² =
// 30.18 m², ratio 6 / 5 = 1.20. Stand-alone: 2 modules of 330 W (0.996 x 1.675 m): 0.66 kWp, 3.34 m², no
// inverter. Pumping: 2 modules of 400 W: 0.8 kWp, 4.02 m².
const TDemoCase kDemoCases[] = {
    {"Greensboro_Demo.PRJ", "VC0", 15, 6.0, 30.180, 1, 5.0, 1.20, "15", "6.00 kWp"},
    {"Greensboro_StandAlone.PRJ", "VC0", 2, 0.66, 3.337, 0, 0, 0, "2", "0.66 kWp"},
    {"Greensboro_Pumping.PRJ", "VC0", 2, 0.80, 4.024, 0, 0, 0, "2", "0.80 kWp"},
};

TEST(VariantSummary, DemoVariantsStateTheirArraysTotals) {
  for (const TDemoCase& c : kDemoCases) {
    SCOPED_TRACE(c.Project);
    std::unique_ptr<TVCalcul> v = test::LoadDemoVariant(c.Ext, c.Project);
    ASSERT_NE(v, nullptr);
    const TVariantTotals t = VariantTotals(*v);
    EXPECT_EQ(t.NModules, c.NModules);
    EXPECT_NEAR(t.PNomKWp, c.PNomKWp, 1e-6);
    EXPECT_NEAR(t.AreaM2, c.AreaM2, 0.01);
    EXPECT_NEAR(t.NInverters, c.NInverters, 1e-9);
    EXPECT_NEAR(t.PNomACkW, c.PNomACkW, 1e-6);
    EXPECT_NEAR(t.PNomRatio, c.Ratio, 1e-9);

    const std::string text = SummaryPlainText(VariantSummary(*v));
    EXPECT_TRUE(HasLine(text, T("NbOfModules") + "\t" + c.ModulesLine)) << text;
    EXPECT_TRUE(HasLine(text, T("NominalPVPower", toCapital) + "\t" + c.PowerLine)) << text;
    EXPECT_NE(text.find(v->Comment), std::string::npos);
    // Every system's sub-arrays are described alike, none of them short of a grid inverter it has no use for.
    EXPECT_NE(text.find(T("PNomArray") + " = "), std::string::npos) << text;
    EXPECT_EQ(text.find(T("InverterNotDef", toCapital)), std::string::npos) << text;
    // The inverters' lines only where there are inverters.
    EXPECT_EQ(HasLine(text, T("NbOfInverters") + "\t1"), c.NInverters > 0) << text;
    if (c.NInverters > 0) {
      EXPECT_TRUE(HasLine(text, T("NominalACPower", toCapital) + "\t5.00 kWac")) << text;
      EXPECT_TRUE(HasLine(text, T("PnomRatio", toCapital) + "\t1.20")) << text;
    }
  }
}

TEST(VariantSummary, TheSystemAndTheSceneAgreeingComesBeforeTheArray) {
  std::unique_ptr<TVCalcul> v = test::LoadDemoVariant("VC0");
  ASSERT_NE(v, nullptr);
  // Without a scene: the system's definition alone, its one orientation with its sub-array and area.
  std::string text = SummaryPlainText(VariantSummary(*v));
  const size_t head = text.find(T("CompatibilitySystDef") + "\n");
  ASSERT_NE(head, std::string::npos) << text;
  EXPECT_NE(text.find(T("FullSystOrientation") + "\t" + T("Tilt_Azim") + " = ", head), std::string::npos) << text;
  EXPECT_NE(text.find("      1 " + T("SubArray") + "\tPNom = 6.0 kWp,  " + T("ModulesArea") + " = 30 m²", head),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find(T("ShadingFields")), std::string::npos);
  // With the demo's sheds scene: the shading fields of the orientation are told too.
  auto* scene = dynamic_cast<TShdScene*>(v->CreateShdScene());
  ASSERT_NE(scene, nullptr);
  BuildDemoShedsScene(*scene);
  text = SummaryPlainText(VariantSummary(*v));
  const size_t shd = text.find(T("CompatibilitySystShd") + "\n");
  ASSERT_NE(shd, std::string::npos) << text;
  EXPECT_NE(text.find("      " + T("ShadingFields") + "\t", shd), std::string::npos) << text;
}

TEST(VariantSummary, ShadingPartStartsWhereTheWindowScrolls) {
  std::unique_ptr<TVCalcul> v = test::LoadDemoVariant("VC0");
  ASSERT_NE(v, nullptr);
  // Without a scene the part says so; the variant's part before it holds "°" and "m²", two bytes each, so a
  // byte count would land past the title.
  TVariantSummary s = VariantSummary(*v);
  std::string text = SummaryPlainText(s);
  ASSERT_NE(text.find("°"), std::string::npos);
  EXPECT_EQ(FromChar(text, s.ShadingStart).rfind(T("3DShadingsParameter") + "\n" + T("NoShadingSceneDefined", toCapital), 0), 0u)
      << FromChar(text, s.ShadingStart);

  // The demo's sheds scene: its part starts with its title and names its field.
  auto* scene = dynamic_cast<TShdScene*>(v->CreateShdScene());
  ASSERT_NE(scene, nullptr);
  BuildDemoShedsScene(*scene);
  s = VariantSummary(*v);
  text = SummaryPlainText(s);
  const std::string shading = FromChar(text, s.ShadingStart);
  EXPECT_EQ(shading.rfind(T("3DShadingsParameter") + "\n", 0), 0u) << shading;
  EXPECT_NE(shading.find(T("ShdXFieldsDefined", {"1"})), std::string::npos) << shading;
  EXPECT_EQ(text.substr(0, text.size() - shading.size()).find(T("3DShadingsParameter")), std::string::npos);
}

}  // namespace
}  // namespace tarvik
