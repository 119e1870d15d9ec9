// The PV module's report block and I-V plot content, against values worked out by hand from the module's data.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/objects/commercial.h"
#include "components/pv_module/pv_module.h"
#include "components/pv_module/pv_module_report.h"
#include "components/test_modules.h"

namespace tarvik {
namespace {

using enum TPrintOption;

// A made-up 400 Wp crystalline module of 72 cells of 156 x 156 mm, 1.0 x 2.0 m.
void FillModule(TPVModule& m) {
  testing_modules::Fill400WpModule(m);
  m.CellAreaSpec = 243.36;
  m.Commercial->Manufacturer = "Acme Solar";
  m.Commercial->Model = "AS-400M";
  m.Commercial->DataSource = "Manufacturer 2025";
  m.Commercial->Largeur = 1.0;
  m.Commercial->Hauteur = 2.0;
  m.NomF = "Acme_AS-400M.pan";
}

double Num(const std::string& s) { return std::stod(s); }

class PVModuleReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillModule(m);
    ASSERT_FALSE(m.CalculModele(false, true, false).HasFatalError());
    ASSERT_TRUE(m.IsValidModel());
  }
  // The left and right line blocks of an option block.
  static const TReportBlockContent& Side(const TReportBlockContent& b, int i) { return b.Children.at(i); }
  TPVModule m;
};

TEST_F(PVModuleReportTest, WithoutModuleOptionsOnlyTitleAndCommercialBlocks) {
  const TReportBlockContent top = PVModuleReportContent(m, {proGlbNewPage, proObjNameAndComment});
  EXPECT_EQ(top.Name, "PVModuleMainPrint");
  EXPECT_NE(top.Title.find(" - AS-400M"), std::string::npos);
  EXPECT_EQ(top.ChildColumns, 2);
  ASSERT_EQ(top.Children.size(), 2u);
  EXPECT_EQ(top.Children[0].Name, "PVModGeneralParameters");
  EXPECT_EQ(top.Children[1].Name, "PVModSourceAvailDate");
  // Manufacturer and model alone in the first, the source and file in the second.
  const TReportBlockContent& manuf = top.Children[0].Children.at(0);
  EXPECT_EQ(manuf.Name, "CommercialManufModel");
  ASSERT_EQ(manuf.Lines.size(), 2u);
  EXPECT_EQ(manuf.Lines[0].Value, "Acme Solar");
  EXPECT_EQ(manuf.Lines[1].Value, "AS-400M");
  const TReportBlockContent& source = top.Children[1].Children.at(0);
  EXPECT_EQ(source.Name, "CommercialData");
  ASSERT_EQ(source.Lines.size(), 2u);  // no years given: no availability line
  EXPECT_EQ(source.Lines[0].Value, "Manufacturer 2025");
  EXPECT_EQ(source.Lines[1].Value, "Acme_AS-400M.pan");
}

TEST_F(PVModuleReportTest, GeneralParametersFromTheModuleData) {
  const TReportBlockContent top = PVModuleReportContent(m, {proPannSTCPower});
  ASSERT_EQ(top.Children.size(), 3u);
  const TReportBlockContent& b = top.Children[2];
  EXPECT_EQ(b.Name, "PVModGeneralParameters");
  EXPECT_EQ(b.BlockWidth, 99);
  EXPECT_EQ(b.ChildColumns, 2);
  const TReportBlockContent& l = Side(b, 0);
  const TReportBlockContent& r = Side(b, 1);
  // No apparent sizes (LargApp x LongApp = 0): 3 lines left, 3 right (with the cells' area).
  ASSERT_EQ(l.Lines.size(), 3u);
  EXPECT_EQ(l.Lines[0].Value, "400");
  EXPECT_EQ(l.Lines[0].Unit, "Wp");
  EXPECT_EQ(l.Lines[1].Value, "1.000 x 2.000");
  EXPECT_EQ(l.Lines[1].Unit, "m");
  EXPECT_EQ(l.Lines[2].Value, "1 x 72");
  ASSERT_EQ(r.Lines.size(), 3u);
  EXPECT_EQ(r.Lines[0].Value, "Si-mono");
  EXPECT_EQ(r.Lines[1].Value, "2.00");  // 1.0 x 2.0 m
  EXPECT_EQ(r.Lines[1].Unit, "m²");
  EXPECT_EQ(r.Lines[2].Value, "1.75");  // 243.36 cm² x 72 = 1.752 m²
}

TEST_F(PVModuleReportTest, ApparentSizesOnlyAboveOneHundredthSquareMetre) {
  m.LargApp = 0.1;
  m.LongApp = 0.1;  // 0.01 m²: not shown
  TReportBlockContent top = PVModuleReportContent(m, {proPannSTCPower});
  EXPECT_EQ(Side(top.Children[2], 0).Lines.size(), 3u);
  EXPECT_EQ(Side(top.Children[2], 1).Lines.size(), 3u);
  m.LargApp = 0.4;
  m.LongApp = 1.2;
  top = PVModuleReportContent(m, {proPannSTCPower});
  ASSERT_EQ(Side(top.Children[2], 0).Lines.size(), 4u);
  EXPECT_EQ(Side(top.Children[2], 0).Lines[2].Value, "0.400 x 1.200");
  ASSERT_EQ(Side(top.Children[2], 1).Lines.size(), 4u);
  EXPECT_EQ(Side(top.Children[2], 1).Lines[2].Value, "0.48");
}

TEST_F(PVModuleReportTest, CommercialDataLinesByOption) {
  m.Commercial->Remarks = {"", "Half-cut cells", ""};
  m.Commercial->Profondeur = 0.035;
  m.Commercial->Weight = 21.5;
  TReportBlockContent parent;
  parent.ChildColumns = 3;
  AddCommercialContent(parent, *m.Commercial, m,
                       {proCommManufModel, proCommRemarks, proCommSizes, proCommPrices, proCommFileNameAndDate});
  ASSERT_EQ(parent.Children.size(), 1u);
  const TReportBlockContent& b = parent.Children[0];
  EXPECT_EQ(b.Name, "CommercialData");
  EXPECT_EQ(b.ChildColumns, 2);
  EXPECT_EQ(b.BlockWidth, 99);
  ASSERT_EQ(b.Lines.size(), 7u);  // manufacturer, model, file, remarks title, one remark, sizes, weight
  EXPECT_EQ(b.Lines[2].Value, "Acme_AS-400M.pan");
  EXPECT_EQ(b.Lines[4].Title, "Half-cut cells");
  EXPECT_EQ(b.Lines[5].Value, "1000 x 2000 x 35");
  EXPECT_EQ(b.Lines[5].Unit, "mm");
  EXPECT_EQ(b.Lines[6].Value, "21.5");
  // A file never saved under a name of the user's is not shown; no commercial option: no block.
  m.NomF = "NEW_Module.pan";
  TReportBlockContent other;
  AddCommercialContent(other, *m.Commercial, m, {proCommFileNameAndDate, proPannSTCPower});
  ASSERT_EQ(other.Children.size(), 1u);
  EXPECT_TRUE(other.Children[0].Lines.empty());
  TReportBlockContent none;
  AddCommercialContent(none, *m.Commercial, m, {proPannSTCPower});
  EXPECT_TRUE(none.Children.empty());
}

TEST(PVModuleReportText, NominalPowerDecimalsAndTechnologyLabels) {
  EXPECT_EQ(PVModulePNomText(250.04), "250");
  EXPECT_EQ(PVModulePNomText(250.5), "250.5");
  EXPECT_EQ(PVModulePNomText(250.0), "250");
  EXPECT_EQ(PVModuleTechnolReportText(mteNone), "None");
  EXPECT_EQ(PVModuleTechnolReportText(mtasiH_Tripple), "a-Si:H tripple");
  EXPECT_EQ(PVModuleTechnolReportText(mtNotSpec), "Not Specified");
}

TEST_F(PVModuleReportTest, DatasheetValuesBlock) {
  const TReportBlockContent top = PVModuleReportContent(m, {proPannModelSpecs});
  const TReportBlockContent& b = top.Children.at(2);
  EXPECT_EQ(b.Name, "PVModModel");
  const TReportBlockContent& l = Side(b, 0);
  const TReportBlockContent& r = Side(b, 1);
  ASSERT_EQ(l.Lines.size(), 4u);
  ASSERT_EQ(r.Lines.size(), 4u);
  EXPECT_EQ(l.Lines[0].Value, "25");
  EXPECT_EQ(l.Lines[1].Value, "49.5");
  EXPECT_EQ(l.Lines[2].Value, "40.4");
  EXPECT_EQ(l.Lines[3].Value, "400.0");  // 9.9 A x 40.404 V = 399.9996 W
  EXPECT_EQ(l.Lines[3].Title.rfind(" => ", 0), 0u);
  EXPECT_EQ(r.Lines[0].Value, "1000");
  EXPECT_EQ(r.Lines[1].Value, "10.50");
  EXPECT_EQ(r.Lines[2].Value, "9.90");
  EXPECT_EQ(r.Lines[3].Value, "5.0");
  EXPECT_EQ(r.Lines[3].Unit, "mA/°C");
}

TEST_F(PVModuleReportTest, OneDiodeBlockAndItsConditionalLines) {
  TReportBlockContent top = PVModuleReportContent(m, {proPannSingleDiodeParams});
  const TReportBlockContent* b = top.Find("PVModOneDiode");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Side(*b, 0).Lines.size(), 2u);
  EXPECT_EQ(Side(*b, 1).Lines.size(), 3u);
  EXPECT_EQ(Side(*b, 0).Lines[0].Value, "500");
  EXPECT_EQ(Side(*b, 0).Lines[1].Value, "0.30");
  EXPECT_EQ(top.Find("PVModThinFilm"), nullptr);  // crystalline: no thin-film block
  // Voc falls with temperature: a crystalline module of 72 cells loses roughly 2 mV per cell and degree.
  const double muVoc = Num(Side(*b, 1).Lines[1].Value);
  EXPECT_LT(muVoc, -100);
  EXPECT_GT(muVoc, -220);

  // Both temperature-coefficient lines appear together with bit 6 or bit 11.
  for (int bit : {kPVMCorrMuGamma, kPVMThinFilmD2MuTau}) {
    m.SetCalculBit(bit, true);
    m.muPMaxReq = -0.41;
    m.muGamma = -0.0005;
    top = PVModuleReportContent(m, {proPannSingleDiodeParams});
    b = top.Find("PVModOneDiode");
    ASSERT_EQ(Side(*b, 0).Lines.size(), 3u) << bit;
    ASSERT_EQ(Side(*b, 1).Lines.size(), 4u) << bit;
    EXPECT_EQ(Side(*b, 0).Lines[2].Value, "-0.41");
    EXPECT_EQ(Side(*b, 1).Lines[3].Value, "-0.001");  // 3 decimals
    m.SetCalculBit(bit, false);
  }
}

TEST_F(PVModuleReportTest, SaturationCurrentDecimals) {
  for (auto [i0, text] : {std::pair{1.5, "1.50"}, std::pair{0.0123, "0.012"}}) {
    m.I0Ref = i0;
    const TReportBlockContent top = PVModuleReportContent(m, {proPannSingleDiodeParams});
    EXPECT_EQ(Side(*top.Find("PVModOneDiode"), 1).Lines[0].Value, text);
    EXPECT_EQ(Side(*top.Find("PVModOneDiode"), 1).Lines[0].Unit, "nA");
  }
}

TEST_F(PVModuleReportTest, ThinFilmBlockOnlyWithRecombinationAndWithoutExternalParameters) {
  TPVModule a;
  FillModule(a);
  a.Technol = mtCdTe;
  a.D2MuTau = 0.9;
  a.CalculModele(false, true, false);
  ASSERT_TRUE(a.UsesRecombD2MuTau());
  a.SetCalculBit(kPVMSpectralCorr, true);
  TReportBlockContent top = PVModuleReportContent(a, {proPannSingleDiodeParams});
  const TReportBlockContent* t = top.Find("PVModThinFilm");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Side(*t, 1).Lines[0].Unit, "1/V");
  EXPECT_EQ(Side(*t, 1).Lines[1].Value.empty(), false);
  EXPECT_EQ(top.Children.back().Name, "PVModThinFilm");  // right after the one-diode block

  a.SetCalculBit(kPVMExternalParams, true);
  top = PVModuleReportContent(a, {proPannSingleDiodeParams});
  EXPECT_EQ(top.Find("PVModThinFilm"), nullptr);
  a.SetCalculBit(kPVMExternalParams, false);
  top = PVModuleReportContent(a, {proPannSTCPower});
  EXPECT_EQ(top.Find("PVModThinFilm"), nullptr);
}

TEST_F(PVModuleReportTest, ReverseBiasBlock) {
  const TReportBlockContent top = PVModuleReportContent(m, {proPannSpecialParams});
  const TReportBlockContent* b = top.Find("PVModSpecialParams");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Side(*b, 0).Lines[0].Value, "3.20");
  EXPECT_EQ(Side(*b, 0).Lines[0].Unit, "mA/V²");
  EXPECT_EQ(Side(*b, 0).Lines[1].Value, " 3");  // width 2
  ASSERT_EQ(Side(*b, 1).Lines.size(), 2u);
  EXPECT_TRUE(Side(*b, 1).Lines[0].Value.empty());  // a text line alone
  EXPECT_EQ(Side(*b, 1).Lines[0].Title.front(), '(');
  EXPECT_EQ(Side(*b, 1).Lines[1].Value, "-0.7");
}

TEST_F(PVModuleReportTest, ResultsAtStandardConditionsMatchHandValues) {
  m.PMax = m.VMax = m.IMax = 0;
  const TReportBlockContent top = PVModuleReportContent(m, {proPannSTCResults});
  const TReportBlockContent* b = top.Find("PVModSTC");
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b->Title.find("(STC:  T=25 °C,  G=1000 W/m²,  AM=1.5)"), std::string::npos);
  const TReportBlockContent& l = Side(*b, 0);
  const TReportBlockContent& r = Side(*b, 1);
  ASSERT_EQ(l.Lines.size(), 4u);
  ASSERT_EQ(r.Lines.size(), 3u);
  // The model goes through the datasheet's maximum power point (40.404 V, 9.9 A).
  EXPECT_NEAR(Num(l.Lines[0].Value), 40.4, 0.25);
  EXPECT_EQ(l.Lines[1].Value.size(), 7u);  // width 7
  EXPECT_NEAR(Num(l.Lines[1].Value), 400.0, 0.6);
  // Efficiencies: 400 W / (1000 W/m² x 2.0 m²) = 20.0 %; over the cells 400 / (1000 x 1.752) = 22.8 %.
  EXPECT_NEAR(Num(l.Lines[2].Value), 20.0, 0.06);
  EXPECT_NEAR(Num(l.Lines[3].Value), 22.8, 0.06);
  EXPECT_NEAR(Num(r.Lines[0].Value), 9.9, 0.06);
  // A crystalline module loses about 0.3 to 0.5 %/°C.
  EXPECT_LT(Num(r.Lines[1].Value), -0.3);
  EXPECT_GT(Num(r.Lines[1].Value), -0.55);
  // Fill factor 400 / (49.5 x 10.5) = 0.770.
  EXPECT_NEAR(Num(r.Lines[2].Value), 0.770, 0.002);
  // No cell area: no cell efficiency line.
  m.CellAreaSpec = 0;
  EXPECT_EQ(Side(*PVModuleReportContent(m, {proPannSTCResults}).Find("PVModSTC"), 0).Lines.size(), 3u);
}

TEST_F(PVModuleReportTest, PrintingLeavesTheModuleAtStandardConditions) {
  // The Pmax coefficient is evaluated at 25 and 45 degrees, the plot at 200..1000 W/m²: neither may leave its
  // maximum power point in the module's results.
  for (const TPrintOptions& o : {TPrintOptions{proPannIVPlot}, TPrintOptions{proPannSTCResults, proPannIVPlot}}) {
    m.PMaxPV(200, 60, 1, 1e-5);
    PVModuleReportContent(m, o);
    EXPECT_NEAR(m.PMax, 400.0, 0.6);
    EXPECT_NEAR(m.VMax, 40.4, 0.25);
    EXPECT_NEAR(m.EfficB, 20.0, 0.05);
    const double mu = m.muPMax;
    EXPECT_NEAR(mu, m.CalculmuPMax(m.GRef, m.TRef, 0), 1e-9);
  }
}

TEST_F(PVModuleReportTest, IVPlotImageAndCurvesEndAtShortAndOpenCircuit) {
  const TReportBlockContent top = PVModuleReportContent(m, {proPannIVPlot});
  const TReportBlockContent* img = top.Find("PVModIV");
  ASSERT_NE(img, nullptr);
  ASSERT_TRUE(img->Image.has_value());
  EXPECT_DOUBLE_EQ(img->Image->Scale, 0.9);
  EXPECT_DOUBLE_EQ(img->Image->AspectRatio, 16.0 / 9.0);
  EXPECT_EQ(img->Image->ColumnsInParent, 3);
  const TCurveSetContent& p = img->Image->Plot;
  // The block names the module: the plot's own title line is left empty in the report.
  ASSERT_EQ(p.TitleLines.size(), 1u);
  EXPECT_TRUE(p.TitleLines[0].empty());
  // Axes: 1.05 x Voc and 1.1 x Isc at 1000 W/m², 25 °C.
  EXPECT_NEAR(p.AxisX.ValMax, 1.05 * 49.5, 0.1);
  EXPECT_NEAR(p.AxisY.ValMax, 1.1 * 10.5, 0.03);
  EXPECT_FALSE(p.AxisX.Fixed);
  ASSERT_EQ(p.Channels.size(), 5u);

  // Independent figures: Isc scales with the irradiance (Rs x Isc / Rsh is negligible), and
  // Voc(G) = Voc(1000) + n Ns kT/q ln(G / 1000) at open circuit, where the series resistance carries no current.
  const double vt = 1.38e-23 * (25 + 273.16) / 1.602e-19;
  const double gs[] = {1000, 800, 600, 400, 200};
  for (int i = 0; i < 5; ++i) {
    const TContentChannel& c = p.Channels[static_cast<size_t>(i)];
    EXPECT_EQ(c.Number, i + 1);
    ASSERT_EQ(c.Points.size(), 60u);
    const TContentPoint& a = c.Points.front();
    const TContentPoint& z = c.Points.back();
    EXPECT_DOUBLE_EQ(a.X, 0.0);
    EXPECT_NEAR(a.Y, 10.5 * gs[i] / 1000, 0.02 * gs[i] / 1000 + 0.01) << gs[i];
    EXPECT_NEAR(z.Y, 0.0, 1e-6);
    const double vocHand = 49.5 + m.Gamma * 72 * vt * std::log(gs[i] / 1000);
    EXPECT_NEAR(z.X, vocHand, 0.35) << gs[i];
    // Current falls along the curve.
    for (size_t k = 1; k < c.Points.size(); ++k) EXPECT_LE(c.Points[k].Y, c.Points[k - 1].Y + 1e-9);
  }
  // One maximum-power dot per curve (on the curve at 1000 W/m²), the irradiance on each curve, and the cell
  // temperature once in the text column.
  ASSERT_EQ(p.Marks.size(), 5u);
  EXPECT_NEAR(p.Marks[0].At.X, 40.4, 0.25);
  EXPECT_NEAR(p.Marks[0].At.Y, 9.9, 0.06);
  EXPECT_EQ(p.Texts.size(), 10u);
  EXPECT_NE(p.Texts[0].Text.find("W"), std::string::npos);
  ASSERT_EQ(p.ColumnLines.size(), 1u);
  EXPECT_NE(p.ColumnLines[0].find("25 °C"), std::string::npos);
}

}  // namespace
}  // namespace tarvik
