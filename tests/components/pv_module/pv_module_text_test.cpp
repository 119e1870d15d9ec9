// The module's description text, the labels of the plot parameters and the report options it offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/objects/commercial.h"
#include "components/content/report_content.h"
#include "components/pv_module/pv_module.h"
#include "components/test_modules.h"
#include "util/core/error_rec.h"
#include "util/core/texts.h"
#include "util/text/units.h"

namespace tarvik {
namespace {

// Asks a module for its description, one bit of the DisplayStr option per section, and compares
// whole texts or telling fragments. The fixture fills a 400 Wp module with fixed names but does
// not calculate its model; a test that needs results calls Fit first, and the one on the invalid
// model relies on its absence. The plot labels and print options are checked on bare modules
// without the fixture.
class PVModuleTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_modules::Fill400WpModule(m);
    m.Commercial->Manufacturer = "Acme Solar";
    m.Commercial->Model = "AS-400M";
    m.NomF = "Acme_AS-400M.PAN";
  }
  // ASSERT needs a function returning void, and a failure leaves only this helper: the calling
  // test goes on with its next line.
  void Fit() {
    ASSERT_FALSE(m.CalculModele(false, true, false).HasFatalError());
    ASSERT_TRUE(m.IsValidModel());
  }
  TPVModule m;
};

bool EndsWith(const std::string& s, const std::string& tail) {
  // The length is compared first because the subtraction is unsigned and would wrap around for a
  // text shorter than the tail.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_F(PVModuleTextTest, SectionsByBit) {
  struct TCase {
    int32_t Opt;
    std::string Text;
  };
  const TCase cases[] = {
      {0, ""},
      {1 << 3, ""},  // bit 3 has no section
      {1 << 0, "PV Module : AS-400M\r\n"},
      {1 << 1, "PNom =    400 Wp, Technol = Si-mono  NCelS = 72,  NCelP = 1\r\n"},
      {(1 << 0) | (1 << 3), "PV Module : AS-400M\r\n"},
  };
  for (const TCase& c : cases) EXPECT_EQ(m.DisplayStr(c.Opt), c.Text) << "Opt " << c.Opt;
}

TEST_F(PVModuleTextTest, CellSizesInMillimetresAndAnUndefinedOneLeftBlank) {
  m.CellWidthSpec = 0.156;
  m.CellHeightSpec = kPVUndef;
  const std::string s = m.DisplayStr(1 << 9);
  EXPECT_NE(s.find(", CellWidthSpec = 156 mm"), std::string::npos) << s;
  // The undefined height keeps its label and unit with nothing between them, so the marker value
  // never shows up as a length.
  EXPECT_NE(s.find(", CellHeightSpec =  mm"), std::string::npos) << s;
}

TEST_F(PVModuleTextTest, InvalidModelReportsTheModuleCheck) {
  ASSERT_FALSE(m.IsValidModel());
  tErrorRec expected;
  // The expected message is built from the error code, so the check follows the wording of the
  // message table.
  expected.SetError(efPAN_Invalid_Rsh_Rs);
  const std::string s = m.DisplayStr(1 << 4);
  EXPECT_EQ(s.rfind("Model not calculated\r\n", 0), 0u) << s;
  EXPECT_TRUE(EndsWith(s, "VerifPVModule: Error = " + expected.EMessage + "\r\n")) << s;
}

TEST_F(PVModuleTextTest, PowerSectionHasNoLineEndAndSeparatorsBecomeSemicolons) {
  Fit();
  const std::string power = m.DisplayStr(1 << 7);
  EXPECT_EQ(power.rfind("PV module: PNom = 400 " + TUnits::UName(uiWp) + ", PSTC_degraded = ", 0), 0u) << power;
  EXPECT_EQ(power.find('\n'), std::string::npos);

  // Bit 11 is added to the model section, and the text then holds neither "=" nor ",", both of
  // which the section of bit 1 keeps.
  const std::string model = m.DisplayStr((1 << 4) | (1 << 11));
  EXPECT_NE(model.find("RelEffic 800; 600; 400; 200 ; "), std::string::npos) << model;
  EXPECT_EQ(model.find_first_of("=,"), std::string::npos) << model;
}

TEST(PVModulePlotParams, LabelsAndUnits) {
  TPVModule m;
  EXPECT_EQ(m.PlotParamStr(1, false), T("IncidentIrrad", toCapital));
  EXPECT_EQ(m.PlotParamStr(3, true), T("SerieRes", toCapital) + " " + TUnits::UName(uimOhm, true));
  // Parameter 5 has no label, so asking for the unit as well must not leave a lone unit or space.
  EXPECT_EQ(m.PlotParamStr(5, true), "");
  EXPECT_EQ(m.PlotParamUnit(2), TUnits::UName(uiDegC));
  EXPECT_EQ(m.PlotParamUnit(4), TUnits::UName(uiOhm));
  EXPECT_EQ(m.PlotParamUnit(0), "");
}

TEST(PVModulePrintOptions, ObjectOptionsAndTheSixModuleBlocks) {
  using enum TPrintOption;
  std::vector<TPrintOption> expected{proGlbNewPage,         proObjNameAndComment,     proObjFileNameAndDate,
                                     proPannSTCPower,       proPannModelSpecs,        proPannSingleDiodeParams,
                                     proPannSpecialParams,  proPannSTCResults,        proPannIVPlot};
  // Vectors compare element by element, so the expected codes are put in ascending order, the
  // order Codes() has to return.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(TPVModule().GetPrintOptions().Codes(), expected);
}

}  // namespace
}  // namespace tarvik
