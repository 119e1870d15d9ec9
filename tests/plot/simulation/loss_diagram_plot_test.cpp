// The loss diagram drawn on the recording canvas from loss trees filled from hand-made yearly results, one system
// kind per test: the stages in the order of the tree, the band's width at each main energy against the energy that
// flows there (the balances close: what enters a stage leaves it as its energy plus the arrows' widths), the split
// of the grid energy, the battery's shares, the additions from the left, the pump and water stages, the reduced
// scale of a rear side too wide for the page, the highlighting of a compared variant's differences and the
// preview passes. Every figure is worked out by hand in the comments.
#include "plot/simulation/loss_diagram_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "plot/engine/recording_canvas.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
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

// The page: 1000 x 1300 pixels of 0.2646 mm; the widest band takes 30 % of its width.
constexpr double kPageX = 1000 * 0.2646;
constexpr double kWidest = 0.3 * kPageX;

class LossDiagramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fSaved = PlotSettings();
    PlotSettings().ScreenPixDim = 0.2646;
    SetBaseYear();
  }
  void SetBaseYear() {
    // Every kind starts with the same irradiation and array: 1000 kWh/m2 on the horizontal, 1100 on the plane
    // (the widest band), 1050 effective after the incidence factor (one factor: it is its own main loss), 1250 kWh
    // at the array's nominal efficiency, 50 lost by temperature: 1200 kWh at the maximum power point.
    facts.ModulesArea = 10;
    facts.PNomRef = 2;
    Set(viGlobHor, 1000);
    Set(viGlobInc, 1100);
    Set(viFIAMGl, 1050.0 / 1100);
    Set(viGlobEff, 1050);
    Set(viEArrNom, 1250);
    Set(viTempLss, 50);
  }
  void TearDown() override { PlotSettings() = fSaved; }
  // A stand-alone system with a battery and a back-up generator, its balance closing on the user's load.
  void SetStandAlone() {
    facts.TypeSyst = stBattery;
    facts.BackUp = facts.UsesBackUp = true;
    Set(viEArrMPP, 1200);
    Set(viMPPLoss, 100);
    Set(viEUnused, 50);
    Set(viEArray, 1050);
    Set(viEDirect, 400);
    Set(viEBatCh, 600);
    Set(viESOCBal, 10);
    Set(viEBatLss, 32);
    Set(viEBatEff, 32);
    Set(viEBatDis, 560);
    Set(viE_Solar, 1008);  // 1050 - 10 - 32
    Set(viE_BkUp, 92);
    Set(viE_User, 1100);
    Set(viE_Miss, 0);
    Set(viE_Load, 1100);
  }

  // A yearly value in kWh (kVARh, kVAh), kWh/m2, mWC, m3 or as it is (stored in MJ, MJ/m2, bar, m3).
  void Set(TVarIdent v, double x) {
    TVarSimul* var = list.VarSimulByIdent(v);
    if (var == nullptr) var = list.CreateAndAddVarSimul(v, vaMonth, vsSimul, smSingle);
    using enum tUnitVarType;
    const tUnitVarType k = VarTypeOf(v);
    const bool energy = k == vtEnergy || k == vtEnerPF || k == vtIrrad;
    var->SetValMonth(14, energy ? x * 3.6 : k == vtHead ? x * 0.0981 : x);
  }
  TLossTree Tree() {
    TLossTree t;
    t.Fill(list, facts);
    return t;
  }
  std::unique_ptr<TLossDiagramPlot> Draw(tPlotMode aMode = tPlotMode::pmBitMap, int aHeight = 1300) {
    canvas.Clear();
    canvas.Resize(1000, aHeight);
    auto plot = std::make_unique<TLossDiagramPlot>(Tree(), facts);
    plot->SetCanvas(&canvas, aMode);
    plot->Paint();
    return plot;
  }
  static std::vector<TVarIdent> Vars(const TLossPlot& p) {
    std::vector<TVarIdent> v;
    for (const auto& s : p.Stages) v.push_back(s.Var);
    return v;
  }
  static const TLossPlot::TStageDrawn& Stage(const TLossPlot& p, TVarIdent v) {
    const auto it = std::find_if(p.Stages.begin(), p.Stages.end(), [v](const auto& s) { return s.Var == v; });
    EXPECT_NE(it, p.Stages.end()) << VarIdentToStr(v);
    static const TLossPlot::TStageDrawn none;
    return it == p.Stages.end() ? none : *it;
  }
  static double Width(const TLossPlot& p, TVarIdent v) { return Stage(p, v).XR - Stage(p, v).XL; }
  // The band at the array's nominal energy: the effective irradiation's width, now standing for 1250 kWh.
  static double NominalWidth() { return kWidest * 1050 / 1100; }
  int Highlighted() const {
    int n = 0;
    for (const TRecordedPrimitive* r : canvas.OfKind(TRecordedKind::rkText)) n += r->TransparentText ? 0 : 1;
    return n;
  }
  double LowestLineMm(const TLossPlot& p) const {
    int y = 0;
    for (TRecordedKind k : {TRecordedKind::rkLine, TRecordedKind::rkPolyline})
      for (const TRecordedPrimitive* r : canvas.OfKind(k))
        for (const TPixPoint& q : r->Points) y = std::max(y, q.Y);
    return p.YObjP(y);
  }
  bool VerticalLineAt(const TLossPlot& p, double xMm) const {
    const int x = p.XPix(xMm, true);
    std::vector<const TRecordedPrimitive*> lines = canvas.OfKind(TRecordedKind::rkPolyline);
    for (const TRecordedPrimitive* r : canvas.OfKind(TRecordedKind::rkLine)) lines.push_back(r);
    for (const TRecordedPrimitive* r : lines)
      if (r->Points.size() == 2 && r->Points[0].X == x && r->Points[1].X == x && r->Points[0].Y != r->Points[1].Y)
        return true;
    return false;
  }

  TYear owner;
  TVarSimulList list{&owner};
  TLossTreeFacts facts;
  TRecordingCanvas canvas{1000, 1300};

 private:
  TPlotSettings fSaved;
};

// A grid system: every stage in tree order, the band as wide as the energy that flows at each main energy.
TEST_F(LossDiagramTest, GridBandFollowsItsEnergies) {
  Set(viEArrMPP, 1200);
  Set(viInvLoss, 60);  // 5 % of 1200
  Set(viIL_Oper, 60);
  Set(viEOutInv, 1140);
  Set(viE_Grid, 1140);
  const auto p = Draw();
  EXPECT_EQ(Vars(*p), (std::vector<TVarIdent>{viGlobHor, viGlobInc, viGlobEff, viEArrNom, viEArrMPP, viEOutInv,
                                               viE_Grid}));
  const struct {
    TVarIdent Var;
    double Width;  // mm
  } cases[] = {{viGlobHor, kWidest * 1000 / 1100}, {viGlobInc, kWidest},
               {viGlobEff, kWidest * 1050 / 1100}, {viEArrNom, NominalWidth()},
               {viEArrMPP, NominalWidth() * 1200 / 1250}, {viEOutInv, NominalWidth() * 1140 / 1250},
               {viE_Grid, NominalWidth() * 1140 / 1250}};
  for (const auto& c : cases) EXPECT_NEAR(Width(*p, c.Var), c.Width, 1e-6) << VarIdentToStr(c.Var);
  // Stages follow each other down the page.
  for (size_t i = 1; i < p->Stages.size(); ++i) EXPECT_LT(p->Stages[i].Y, p->Stages[i - 1].Y) << i;
  // Values inside the band, shares beside the arrows (one decimal), names in the label column.
  for (const char* t : {"1000 kWh/m²", "1250 kWh", "1200 kWh", "1140 kWh", "+10.0%", "-4.0%", "-5.0%"})
    EXPECT_NE(canvas.FindText(t), nullptr) << t;
  EXPECT_NE(canvas.FindText(T("LossDiagramOverTheWholeYear")), nullptr);
  EXPECT_EQ(p->SplitX, 0);
  EXPECT_EQ(Highlighted(), 0);
  EXPECT_EQ(p->NPasses, 1);
  EXPECT_DOUBLE_EQ(p->InterLig, 5);
  // With a power factor, the reactive and apparent energies below the grid energy, on its band.
  facts.PowerFactor = true;
  Set(viEReGrid, 300);
  Set(viEApGrid, 1180);
  const auto q = Draw();
  const auto vars = Vars(*q);
  ASSERT_GE(vars.size(), 2u);
  EXPECT_EQ(std::vector<TVarIdent>(vars.end() - 2, vars.end()), (std::vector<TVarIdent>{viEReGrid, viEApGrid}));
  for (TVarIdent v : {viEReGrid, viEApGrid}) {
    EXPECT_NEAR(Stage(*q, v).XL, Stage(*q, viE_Grid).XL, 1e-9) << VarIdentToStr(v);
    EXPECT_NEAR(Stage(*q, v).XR, Stage(*q, viE_Grid).XR, 1e-9) << VarIdentToStr(v);
    EXPECT_LT(Stage(*q, v).Y, Stage(*q, viE_Grid).Y) << VarIdentToStr(v);
  }
  EXPECT_NE(canvas.FindText("300 " + TUnits::UName(uikVARh)), nullptr);
  EXPECT_NE(canvas.FindText("1180 " + TUnits::UName(uikVAh)), nullptr);
}

// An exported picture's two titles: the variant above, the period on a line of its own under it, the diagram
// moved down to make room for it; no overlap between the titles.
TEST_F(LossDiagramTest, SecondTitleTakesALineUnderTheFirst) {
  Set(viEArrMPP, 1200);
  Set(viEOutInv, 1140);
  Set(viE_Grid, 1140);
  auto draw = [this](const std::string& aTit2) {
    canvas.Clear();
    auto plot = std::make_unique<TLossDiagramPlot>(Tree(), facts);
    plot->Tit1 = "Tilt 25";
    plot->Tit2 = aTit2;
    plot->SetCanvas(&canvas, tPlotMode::pmBitMap);
    plot->Paint();
    return plot;
  };
  const double topOne = Stage(*draw(""), viGlobHor).Y;
  const auto p = draw("Over the whole year");
  const TRecordedPrimitive* t1 = canvas.FindText("Tilt 25");
  const TRecordedPrimitive* t2 = canvas.FindText("Over the whole year");
  ASSERT_NE(t1, nullptr);
  ASSERT_NE(t2, nullptr);
  // Its top 9 mm under the page's top, under the first (centred 4 mm under it), in pixels of 0.2646 mm (a pixel
  // either way for rounding).
  EXPECT_NEAR(t2->Points[0].Y, 9 / 0.2646, 1.5);
  EXPECT_LT(t1->Points[0].Y + FontPixelHeight(t1->Font.Size, t1->FontDpi), t2->Points[0].Y);
  EXPECT_NEAR(topOne - Stage(*p, viGlobHor).Y, 6, 1e-6);
}

// The curve plot's text styles: the title 13 pt bold centred 4 mm under the page's top, the labels and values at
// 10 pt on screen and 11 printed.
TEST_F(LossDiagramTest, TitleAndLabelSizes) {
  Set(viEArrMPP, 1200);
  Set(viEOutInv, 1140);
  Set(viE_Grid, 1140);
  for (const bool printed : {false, true}) {
    canvas.Clear();
    TLossDiagramPlot plot(Tree(), facts);
    EXPECT_TRUE(plot.DisplayErrors);
    plot.Tit1 = "Tilt 25";
    plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
    plot.PrintON = printed;
    plot.Paint();
    EXPECT_EQ(plot.TextTit1.Size, 13) << printed;
    EXPECT_TRUE(plot.TextTit1.Gras);
    EXPECT_EQ(plot.TextTit1.PosVer, 1);
    EXPECT_EQ(plot.TextTitC.Size, printed ? 11 : 10);
    EXPECT_EQ(plot.TextG.Size, printed ? 11 : 10);
    const TRecordedPrimitive* t1 = canvas.FindText("Tilt 25");
    ASSERT_NE(t1, nullptr);
    EXPECT_TRUE(t1->Font.Bold);
  }
}

// A title longer than the page (a variant's long name) stays within it, written smaller or shortened at its end:
// never cut on both sides by the page's edges ("oss diagram for ... - ye").
TEST_F(LossDiagramTest, ALongTitleStaysWithinThePage) {
  Set(viEArrMPP, 1200);
  Set(viEOutInv, 1140);
  Set(viE_Grid, 1140);
  auto plot = std::make_unique<TLossDiagramPlot>(Tree(), facts);
  plot->Tit1 = "Loss diagram for \"Fixed plane 30 deg toward the equator, east and west roofs with the carport and its "
               "bifacial modules, second study of the owner's variants, with the shed rows of the northern field and the "
               "trackers of the southern one\"  -  year";
  plot->SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot->Paint();
  const TRecordedPrimitive* t = nullptr;
  for (const TRecordedPrimitive* p : canvas.OfKind(TRecordedKind::rkText))
    if (p->Text.rfind("Loss diagram for", 0) == 0) t = p;
  ASSERT_NE(t, nullptr);
  canvas.Font = t->Font;
  const int width = canvas.TextExtent(t->Text).Width;
  EXPECT_GE(t->Points[0].X, 0) << t->Text;
  EXPECT_LE(t->Points[0].X + width, 1000) << t->Text;
}

// The grid energy split between the grid (its right-hand share) and the user, by the bits the tree sets; the user's
// energy from the grid beside the band; the dotted line of a weak grid that also serves the user.
TEST_F(LossDiagramTest, GridSplitBetweenGridAndUser) {
  Set(viEArrMPP, 1200);
  Set(viEOutInv, 1200);
  Set(viE_Avail, 1200);
  Set(viE_Grid, 720);   // 60 % of 1200 to the grid
  Set(viE_Solar, 480);  // 40 % used on site
  Set(viEFrGrid, 300);
  struct TCase {
    const char* Name;
    bool Self, WeakGrid, NoInjection;
    bool Split, Dotted, FromGrid;
    double Band;  // kWh across the band at the grid energy
  };
  // A weak grid's 300 kWh from the grid enter from the left before the split (too wide for an arrow: a band of
  // their own), so the band carries 1500 kWh there.
  const TCase cases[] = {{"self-consumption", true, false, false, true, false, true, 1200},
                         {"weak grid with self-consumption", true, true, false, true, true, true, 1500},
                         {"nothing injected", true, false, true, false, false, true, 1200},
                         {"all to the grid", false, false, false, false, false, false, 1200}};
  for (const TCase& c : cases) {
    facts.SelfConsumption = c.Self;
    facts.GridStorage = facts.GridStorageAssigned = c.WeakGrid;
    facts.Strategy = c.WeakGrid ? gsWeakGrid : gsNoStorage;
    facts.NoGridInjection = c.NoInjection;
    const auto p = Draw();
    EXPECT_NEAR(Width(*p, viE_Grid), NominalWidth() * c.Band / 1250, 1e-6) << c.Name;
    EXPECT_EQ(p->SplitX > 0, c.Split) << c.Name;
    EXPECT_EQ(canvas.FindText(T("ToGrid")) != nullptr, c.Split) << c.Name;
    if (c.Split) {
      // The grid's share on the right is as wide as its 720 kWh.
      EXPECT_NEAR(Stage(*p, viE_Grid).XR - p->SplitX, NominalWidth() * 720 / 1250, 1e-6) << c.Name;
      EXPECT_TRUE(VerticalLineAt(*p, p->SplitX)) << c.Name;
      EXPECT_NE(canvas.FindText("720"), nullptr) << c.Name;
      EXPECT_NE(canvas.FindText("480"), nullptr) << c.Name;
    }
    EXPECT_EQ(p->DottedX > 0, c.Dotted) << c.Name;
    // The grid energy closes the diagram: no line runs below its chevrons (a band from the left that began at a
    // battery title the diagram never drew would start at the page's bottom).
    EXPECT_GT(LowestLineMm(*p), Stage(*p, viE_Grid).Y - 12) << c.Name;
    const auto vars = Vars(*p);
    EXPECT_EQ(std::count(vars.begin(), vars.end(), viEFrGrid) > 0, c.FromGrid) << c.Name;
    if (c.FromGrid && !c.WeakGrid) {
      // 300 from the grid against 480 from the sun, above 30 %: a band of its own left of the main band.
      EXPECT_NEAR(Width(*p, viEFrGrid), NominalWidth() * 300 / 1250, 1e-6) << c.Name;
      EXPECT_LE(Stage(*p, viEFrGrid).XR, Stage(*p, viE_Grid).XL + 1e-9) << c.Name;
      EXPECT_NE(canvas.FindText(T("FromGrid")), nullptr) << c.Name;
    }
  }
}

// The positions' dump: the arrow group under its heading, each group closed by a blank line; the auxiliary points
// of the grid split, X1Aux being where the split was drawn; the options' bits add their groups in order.
TEST_F(LossDiagramTest, PositionsDump) {
  Set(viEArrMPP, 1200);
  Set(viEOutInv, 1200);
  Set(viE_Avail, 1200);
  Set(viE_Grid, 720);
  Set(viE_Solar, 480);
  facts.SelfConsumption = true;
  const auto p = Draw();
  ASSERT_GT(p->SplitX, 0);
  const std::string arrows = p->DisplayStr(1), heights = p->DisplayStr(2), aux = p->DisplayStr(4);
  EXPECT_EQ(arrows.rfind("Arrows positions [mm]\r\nXLCurr  = ", 0), 0u) << arrows;
  EXPECT_EQ(std::count(arrows.begin(), arrows.end(), '\n'), 12 + 3);  // heading, 11 lines, 3 blank lines
  EXPECT_NE(arrows.find("  Last arrow width\r\n\n"), std::string::npos);
  EXPECT_EQ(heights.rfind("YLECurr = ", 0), 0u) << heights;
  EXPECT_EQ(std::count(heights.begin(), heights.end(), '\n'), 3);
  const std::string x1 = "X1Aux  = " + ReStr(p->SplitX, 5, 0) + "\r\n";
  EXPECT_EQ(aux.rfind(x1, 0), 0u) << aux;
  EXPECT_EQ(std::count(aux.begin(), aux.end(), '\n'), 6);
  EXPECT_EQ(p->DisplayStr(7), arrows + heights + aux);
  EXPECT_EQ(p->DisplayStr(6), heights + aux);
  EXPECT_EQ(p->DisplayStr(0), "");
}

// Grid storage: the battery divides the band into its stored part and the direct use, in shares of the energy
// available before it.
TEST_F(LossDiagramTest, GridStorageShares) {
  facts.GridStorage = facts.GridStorageAssigned = true;
  facts.Strategy = gsSelfConsumption;
  Set(viEArrMPP, 1200);
  Set(viEOutInv, 1200);
  Set(viE_Avail, 1200);
  Set(viCL_Chrg, 12);
  Set(viEBatCh, 288);  // 288 + 12 = 300 of 1200 go to the battery: 25 %
  Set(viEBatDis, 270);
  Set(viEBatLss, 18);
  Set(viE_Grid, 600);
  const auto p = Draw();
  const auto vars = Vars(*p);
  const auto at = [&vars](TVarIdent v) { return std::find(vars.begin(), vars.end(), v) - vars.begin(); };
  EXPECT_LT(at(viE_Avail), at(viEBatCh));
  EXPECT_LT(at(viEBatCh), at(viE_Grid));
  for (const std::string& t : {T("BatteryStorage"), T("Stored"), T("DirectUse"), std::string("25.0%"),
                               std::string("75.0%")})
    EXPECT_NE(canvas.FindText(t), nullptr) << t;
}

// A stand-alone system: the battery's shares, the sun's energy, the back-up generator entering from the left,
// and the band at the load as wide as the load (the sun's 1008 kWh and the generator's 92).
TEST_F(LossDiagramTest, StandAloneBalanceClosesOnTheLoad) {
  SetStandAlone();
  const auto p = Draw();
  EXPECT_EQ(Vars(*p), (std::vector<TVarIdent>{viGlobHor, viGlobInc, viGlobEff, viEArrNom, viEArray, viEBatCh,
                                               viE_Solar, viE_User, viE_BkUp, viE_Load}));
  EXPECT_NEAR(Width(*p, viEArray), NominalWidth() * 1050 / 1250, 1e-6);
  EXPECT_NEAR(Width(*p, viE_Solar), NominalWidth() * 1008 / 1250, 1e-6);
  EXPECT_NEAR(Width(*p, viE_Load), NominalWidth() * 1100 / 1250, 1e-6);
  // The generator's arrow widens the band on the left by its 92 kWh.
  EXPECT_NEAR(Stage(*p, viE_User).XL - Stage(*p, viE_BkUp).XL, NominalWidth() * 92 / 1250, 1e-6);
  // Direct use 400 of the 1050 kWh, the battery 600; the user's 1100 kWh written inside the band; the long
  // label of the generator on two lines.
  for (const std::string& t : {std::string("38.1%"), std::string("57.1%"), std::string("1100 kWh"),
                               std::string("1008 kWh")})
    EXPECT_NE(canvas.FindText(t), nullptr) << t;
  const TRecordedPrimitive* user = canvas.FindText("1100 kWh");
  ASSERT_NE(user, nullptr);
  // Centred on the band the generator widened.
  const double centre = p->XObjP(user->Points[0].X) + p->LargTextmm("1100 kWh", p->TextG) / 2;
  EXPECT_NEAR(centre, (Stage(*p, viE_BkUp).XL + Stage(*p, viE_User).XR) / 2, 1.0);
}

// The battery's shares of a stand-alone system: whatever the direct use's share (a narrow band of it, 5 % of the
// array's energy, is narrower than its label), its label and its percentage cross no line of the drawing, and the
// stored share's label neither.
TEST_F(LossDiagramTest, StandAloneSharesCrossNoLine) {
  SetStandAlone();
  for (const double direct : {400.0, 150.0, 50.0, 950.0}) {
    Set(viEDirect, direct);
    Set(viEBatCh, 1000 - direct);
    const auto p = Draw();
    std::vector<const TRecordedPrimitive*> labels;
    for (const TRecordedPrimitive* t : canvas.OfKind(TRecordedKind::rkText))
      if (t->Text == T("DirectUse") || t->Text == T("Stored") ||
          (t->Text.back() == '%' && std::isdigit(static_cast<unsigned char>(t->Text[0])) != 0))
        labels.push_back(t);
    ASSERT_GE(labels.size(), 4u) << direct;
    std::vector<const TRecordedPrimitive*> lines = canvas.OfKind(TRecordedKind::rkPolyline);
    for (const TRecordedPrimitive* r : canvas.OfKind(TRecordedKind::rkLine)) lines.push_back(r);
    for (const TRecordedPrimitive* t : labels) {
      canvas.Font = t->Font;
      canvas.FontDpi = t->FontDpi;
      const int x0 = t->Points[0].X, x1 = x0 + canvas.TextExtent(t->Text).Width;
      const int y0 = t->Points[0].Y, y1 = y0 + FontPixelHeight(t->Font.Size, t->FontDpi);
      for (const TRecordedPrimitive* r : lines)
        for (size_t i = 1; i < r->Points.size(); ++i) {
          const TPixPoint a = r->Points[i - 1], b = r->Points[i];
          if (a.X != b.X) continue;
          const bool acrossY = std::min(a.Y, b.Y) < y1 && std::max(a.Y, b.Y) > y0;
          EXPECT_FALSE(acrossY && a.X > x0 && a.X < x1)
              << "'" << t->Text << "' [" << x0 << ", " << x1 << "] crossed at x = " << a.X << ", direct " << direct;
        }
    }
  }
}

// A pumping system: the operating energy, the hydraulic band of its own, the heads, the water and the band of the
// missing water on the left in the ratio of the missing to the used volume.
TEST_F(LossDiagramTest, PumpingStagesAndMissingWater) {
  facts.TypeSyst = stPumping;
  facts.TypeRegulPmp = rpDirectCpl;
  facts.Well = false;
  Set(viEArrMPP, 1200);
  Set(viE_PmpAv, 1100);
  Set(viMPPLoss, 60);
  Set(viEPIStrt, 10);
  Set(viEPmpThr, 30);
  Set(viETkFull, 20);
  Set(viE_PmpOp, 1080);
  Set(viE_Hydro, 450);
  Set(viH_Pump, 40);
  Set(viH_DrawD, 6);
  Set(viH_Loss, 4);
  Set(viH_Stat, 30);
  Set(viWPumped, 1000);
  Set(viW_Used, 950);
  Set(viW_Miss, 50);
  Set(viWStoBal, -50);
  const auto p = Draw();
  EXPECT_EQ(Vars(*p), (std::vector<TVarIdent>{viGlobHor, viGlobInc, viGlobEff, viEArrNom, viEArrMPP, viE_PmpAv,
                                               viE_PmpOp, viE_Hydro, viH_Stat, viWPumped, viW_Used, viW_Miss}));
  EXPECT_NEAR(Width(*p, viE_PmpAv), NominalWidth() * 1100 / 1250, 1e-6);
  EXPECT_NEAR(Width(*p, viE_PmpOp), NominalWidth() * 1080 / 1250, 1e-6);
  // 450 kWh at 40 m of which 10 are lost in the well and the pipes: the band stands for 450 / 0.75 = 600 kWh.
  EXPECT_NEAR(Width(*p, viE_Hydro), NominalWidth() * 600 / 1250, 1e-6);
  // The missing water 2 mm left of the band, 50 / 950 as wide as the water used.
  const auto& miss = Stage(*p, viW_Miss);
  const auto& used = Stage(*p, viW_Used);
  EXPECT_NEAR(miss.XR, used.XL - 2, 1e-9);
  EXPECT_NEAR(miss.XR - miss.XL, (used.XR - used.XL) * 50 / 950, 1e-6);
  for (const std::string& t : {T("Missing", toCapital) + ": 50 " + TUnits::UName(facts.VolPmpUnit),
                               T("PumpEfficiency") + " = 41.7%", std::string("1080 kWh")})
    EXPECT_NE(canvas.FindText(t), nullptr) << t;
  // No missing-water band for one volume unit or less.
  Set(viW_Miss, 1);
  const auto q = Draw();
  EXPECT_EQ(Vars(*q).back(), viW_Used);
}

// The rear side of a bifacial array beside the band: at full scale when it fits with 15 mm of text, else in a box
// at the first of 2, 5, 10, 20, 50 that fits.
TEST_F(LossDiagramTest, RearSideAtReducedScale) {
  facts.BiFacialModel = facts.UsesBiFacial = true;
  facts.BiFacialAreaRatio = 1;
  facts.BiFacialityFactor = 0.7;
  Set(viGlobBak, 100);
  struct TCase {
    double Ground, ViewLoss;
    bool Scaled;
    double Factor;
  };
  // The rear band starts at the main band's right edge, 26.46 + 79.38 = 105.84 mm, on a page 264.6 mm wide.
  // 500 kWh/m2 make 36.1 mm: it fits. 5000 make 360.8 mm, with 500 left after the view factor (36.1 mm):
  // at 1:2 the section would end at 105.84 + 18.0 + 15 + 180.4 mm, at 1:5 at 105.84 + 28.9 + 15 + 72.2 = 221.9.
  const TCase cases[] = {{500, 250, false, 2}, {5000, 4500, true, 5}};
  for (const TCase& c : cases) {
    Set(viGlobGnd, c.Ground);
    Set(viBkVFLss, c.ViewLoss);
    const auto p = Draw();
    EXPECT_EQ(p->IsScaled(), c.Scaled) << c.Ground;
    EXPECT_DOUBLE_EQ(p->ReducedScale(), c.Factor) << c.Ground;
    const std::string box = T("IrradScale", toCapital) + " 1:5";
    EXPECT_EQ(canvas.FindText(box) != nullptr, c.Scaled) << c.Ground;
    EXPECT_NE(canvas.FindText(T("Bifacial", toCapital)), nullptr);
    // The rear side joins the front at full scale: the band carries the front's 1050 kWh/m2 and what the rear
    // keeps after the view factor (250, and 500 drawn at 1:5 but shifted so that it ends where 500 would).
    EXPECT_NEAR(Width(*p, viGlobEff), kWidest * (1050 + c.Ground - c.ViewLoss) / 1100, 1e-6) << c.Ground;
  }
}

// The values of a variant compared with another are highlighted where they differ or where the other variant has
// no such element, only when the print shows differences.
TEST_F(LossDiagramTest, ComparedValuesHighlighted) {
  Set(viEArrMPP, 1200);
  Set(viEOutInv, 1140);
  Set(viE_Grid, 1140);
  const TLossTree mine = Tree();
  Set(viE_Grid, 1100);
  TLossTree other = Tree();
  struct TCase {
    const char* Name;
    bool Show, DropOutput;
    int Highlighted;
  };
  const TCase cases[] = {{"differences not shown", false, false, 0},
                         {"the grid energy differs", true, false, 1},
                         {"the other lacks the inverter output", true, true, 2}};
  for (const TCase& c : cases) {
    TLossTree o = other;
    if (c.DropOutput)
      std::erase_if(o.Nodes, [](const TLossTreeNode& n) { return n.Element.VaridentL == viEOutInv; });
    canvas.Clear();
    TLossDiagramPlot p(mine, facts);
    p.ComparedPlot = std::make_unique<TLossPlot>(o, facts);
    p.ShowDifferences = c.Show;
    p.SetCanvas(&canvas, tPlotMode::pmBitMap);
    p.Paint();
    EXPECT_EQ(Highlighted(), c.Highlighted) << c.Name;
    if (c.Highlighted > 0) {
      const TRecordedPrimitive* grid = nullptr;
      for (const TRecordedPrimitive* r : canvas.OfKind(TRecordedKind::rkText))
        if (r->Text == "1140 kWh") grid = r;  // the last one written: the grid's
      ASSERT_NE(grid, nullptr);
      EXPECT_FALSE(grid->TransparentText) << c.Name;
    }
  }
}

// A diagram that runs past the bottom of its page (about 90 mm of drawing on 53 mm): a picture closes its lines
// up once, by at most 15 %, then grows its page; a preview closes its lines up pass after pass.
TEST_F(LossDiagramTest, PreviewPassesFitThePage) {
  Set(viEArrMPP, 1200);
  Set(viEOutInv, 1140);
  Set(viE_Grid, 1140);
  const auto bitmap = Draw(tPlotMode::pmBitMap, 200);
  EXPECT_GT(bitmap->NPasses, 1);
  EXPECT_DOUBLE_EQ(bitmap->InterLig, 5 / 1.15);
  EXPECT_GT(bitmap->PageY, 200 * 0.2646 * 1.15);
  const auto preview = Draw(tPlotMode::pmPreview, 200);
  EXPECT_GT(preview->NPasses, 2);
  EXPECT_LE(preview->NPasses, 6);
  EXPECT_LT(preview->InterLig, 5 / 1.15 / 1.15 + 1e-12);
  EXPECT_NEAR(preview->PageY, 200 * 0.2646, 1e-9);
}

// The picture the loss diagram window fits in its height (1.2 times as high as wide, 500 pixels at the least): the
// longest diagram, a stand-alone system's down to the user's load, has every text whole within it.
TEST_F(LossDiagramTest, EveryTextIsInsideAPictureFittedInHeight) {
  SetStandAlone();
  for (const int height : {500, 600, 900}) {
    const int width = static_cast<int>(std::lround(height / 1.2));
    canvas.Clear();
    canvas.Resize(width, height);
    TLossDiagramPlot plot(Tree(), facts);
    plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
    plot.Paint();
    ASSERT_NE(canvas.FindText("Energy need of the user (load)"), nullptr) << height;
    for (const TRecordedPrimitive* t : canvas.OfKind(TRecordedKind::rkText)) {
      const int bottom = t->Points[0].Y + FontPixelHeight(t->Font.Size, t->FontDpi);
      EXPECT_GE(t->Points[0].Y, 0) << t->Text << " at " << height;
      EXPECT_LE(bottom, height) << t->Text << " at " << height;
    }
  }
}

// Texts of a screen at 125 % (fonts of 120 pixels an inch on the picture's 96): the labels that would run past the
// right edge move the drawing left and narrow the band until each one is whole; nothing runs off the left.
TEST_F(LossDiagramTest, LargeFontsKeepTheLabelsWholeAtTheRight) {
  SetStandAlone();
  for (const int height : {500, 600, 665, 900}) {
    const int width = static_cast<int>(std::lround(height / 1.2));
    canvas.Clear();
    canvas.Resize(width, height);
    const int dpi = canvas.FontDpi;
    canvas.FontDpi = 120;
    TLossDiagramPlot plot(Tree(), facts);
    plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
    plot.Paint();
    ASSERT_NE(canvas.FindText("Energy need of the user (load)"), nullptr) << height;
    for (const TRecordedPrimitive* t : canvas.OfKind(TRecordedKind::rkText)) {
      canvas.Font = t->Font;
      canvas.FontDpi = t->FontDpi;
      const int w = canvas.TextExtent(t->Text).Width;
      EXPECT_GE(t->Points[0].X, 0) << t->Text << " at " << height;
      EXPECT_LE(t->Points[0].X + w, width) << t->Text << " at " << height;
    }
    canvas.FontDpi = dpi;
  }
}

// A label written left of the band (a small direct use's) moves the drawing right to be read whole: the labels at
// the right, moved with it, are still whole within the picture (the stand-alone report cut "Effective
// energy at the output of the array" at its edge).
TEST_F(LossDiagramTest, LabelsAtTheLeftMoveTheDrawingWithoutCuttingThoseAtTheRight) {
  SetStandAlone();
  Set(viEDirect, 50);
  Set(viEBatCh, 950);
  for (const int dpi : {96, 120})
    for (const int height : {665, 900, 1300}) {
      const int width = height;
      canvas.Clear();
      canvas.Resize(width, height);
      canvas.FontDpi = dpi;
      TLossDiagramPlot plot(Tree(), facts);
      plot.TitleTextSize = 14;
      plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
      plot.Paint();
      for (const TRecordedPrimitive* t : canvas.OfKind(TRecordedKind::rkText)) {
        canvas.Font = t->Font;
        canvas.FontDpi = t->FontDpi;
        const int w = canvas.TextExtent(t->Text).Width;
        EXPECT_GE(t->Points[0].X, 0) << t->Text << " at " << height << ", " << dpi;
        EXPECT_LE(t->Points[0].X + w, width) << t->Text << " at " << height << ", " << dpi;
      }
    }
  canvas.FontDpi = 96;
}

// The report's image: 150 mm high first, 20 mm more at each paint until the lines are more than 4.5 mm apart.
TEST_F(LossDiagramTest, PageHeightGrowsUntilTheLinesAreApart) {
  Set(viEArrMPP, 1200);
  Set(viEOutInv, 1140);
  Set(viE_Grid, 1140);
  const TLossTree shortChain = Tree();
  // Thirty more arrows: the array's and the inverter's details.
  for (TVarIdent v : {viDegrLss, viGIncLss, viSpctCor, viShdElec, viOP_Oper, viModQual, viLIDLoss, viMisLoss,
                      viMismBak, viOhmLoss, viMixLoss, viLigSoak})
    Set(v, 1);
  for (TVarIdent v : {viInvLoss, viIL_Oper, viIL_Pmax, viIL_Imax, viIL_Vmax, viIL_Pmin, viIL_Vmin, viIL_Nigh,
                      viAux_Lss, viUnavLss})
    Set(v, 1);
  const TLossTree longChain = Tree();
  const struct {
    const char* Name;
    const TLossTree& Tree;
    double Room;
    bool OnePaint;
  } cases[] = {{"fits at once", shortChain, 400, true},
               {"grows", longChain, 400, false},
               {"no room to grow", longChain, 160, true}};
  for (const auto& c : cases) {
    TLossDiagramPlot plot(c.Tree, facts);
    const TLossDiagramPageSize size = LossDiagramPageHeight(plot, c.Room);
    EXPECT_EQ(size.Paints == 1, c.OnePaint) << c.Name;
    if (!c.OnePaint) {
      EXPECT_GT(plot.InterLig, 4.5) << c.Name;
    }
    EXPECT_NEAR(plot.PageX, 180, 0.05) << c.Name;
  }
}

// The listing of the tree: amounts lost, shares of the level before, details under their main loss.
TEST_F(LossDiagramTest, ListingFromTheLossTree) {
  auto element = [](TVarIdent v, tLossType k, double eb, double ea, tUnitIdent u) {
    TLossElement e(nullptr, v, k);
    e.EnergyBefore = eb;
    e.EnergyAfter = ea;
    e.UnitID = u;
    return e;
  };
  TLossTree tree;
  tree.Nodes.push_back({"Horizontal global", element(viGlobHor, tLossType::ltMainEnergy, 0, 1000, uikWh_m2), {}});
  tree.Nodes.push_back({"Array nominal", element(viEArrNom, tLossType::ltMainEnergy, 0, 200, uikWh), {}});
  TLossTreeNode array{"Array losses", element(viEArrMPP, tLossType::ltMainPC, 200, 189, uikWh), {}};
  array.Details.push_back({"Temperature", element(viTempLss, tLossType::ltDetailPC, 200, 180, uikWh), {}});
  array.Details.push_back({"Light soaking", element(viLigSoak, tLossType::ltDetailPC, 180, 189, uikWh), {}});
  tree.Nodes.push_back(array);
  const std::vector<TLossListingRow> listing = LossTreeListing(tree);
  ASSERT_EQ(listing.size(), 5u);
  EXPECT_EQ(listing[2].Depth, 1);
  EXPECT_EQ(listing[2].Value, "11.00");  // 200 - 189 kWh
  EXPECT_EQ(listing[2].Share, "5.50");
  EXPECT_EQ(listing[4].Depth, 2);
  EXPECT_EQ(listing[4].Value, "-9.00");
  EXPECT_EQ(listing[4].Share, "-5.00");
  EXPECT_EQ(listing[4].Variable, "LigSoak");
}

// The value each stage shows by its rule, in the listing (the command line's and the result pane's) and in the
// clipboard table, one case per system kind, against the results given: a stand-alone battery's stages follow the
// stored energy (the direct use and the charge split the array's energy; the charge from the array with a back-up
// generator), a grid battery's charge is taken before the charger's loss, the missing and back-up energies are what
// they add (as a share of the load), a weak grid's missing energy is its own level, a pumping battery's charge is
// its own. The listing had shown the flow level at those stages (the array's 1050 kWh as the direct use and again
// as the charge) and the additions as losses of the level before them.
TEST_F(LossDiagramTest, StageValuesFollowTheirRules) {
  struct TShown {
    TVarIdent Var;
    double Value;
    const char* Share;  // the listing's share, nullptr when not checked
  };
  struct TCase {
    const char* Name;
    std::function<void()> SetUp;
    std::vector<TShown> Shown;
  };
  const std::vector<TCase> cases = {
      {"grid with storage for self-consumption",
       [this] {
         facts.GridStorage = facts.SelfConsumption = facts.GridStorageAssigned = true;
         facts.Strategy = gsSelfConsumption;
         for (const auto& [v, x] : std::vector<std::pair<TVarIdent, double>>{
                  {viEArrMPP, 1200}, {viEOutInv, 1150}, {viE_Avail, 1150}, {viCL_Chrg, 12}, {viESOCBal, 3},
                  {viEBatCh, 300}, {viEBatDis, 270}, {viEBatLss, 15}, {viCL_InvB, 9}, {viEAvailB, 1111},
                  {viE_Grid, 700}, {viE_Solar, 411}, {viEFrGrid, 200}})
           Set(v, x);
       },
       {{viEBatCh, 300, nullptr}, {viE_Grid, 700, nullptr}, {viEFrGrid, 200, nullptr}}},
      {"weak grid with storage",
       [this] {
         facts.GridStorage = facts.SelfConsumption = facts.GridStorageAssigned = true;
         facts.Strategy = gsWeakGrid;
         for (const auto& [v, x] : std::vector<std::pair<TVarIdent, double>>{
                  {viEArrMPP, 1200}, {viEOutInv, 1150}, {viE_Avail, 1150}, {viEBatCh, 300}, {viEAvailB, 1111},
                  {viE_Grid, 700}, {viE_Solar, 411}, {viE_Miss, 25}})
           Set(v, x);
       },
       {{viEBatCh, 300, nullptr}, {viE_Miss, 25, nullptr}}},
      {"DC grid with a load",
       [this] {
         facts.TypeSyst = stDCGrid;
         facts.BackUp = true;
         for (const auto& [v, x] : std::vector<std::pair<TVarIdent, double>>{
                  {viEArrMPP, 1200}, {viMPPLoss, 200}, {viEArray, 1000}, {viLigLoss, 20}, {viE_User, 900},
                  {viE_Miss, 100}, {viE_Load, 1000}})
           Set(v, x);
       },
       {{viE_User, 900, nullptr}, {viE_Miss, 100, "10.00"}, {viE_Load, 1000, nullptr}}},
      {"stand-alone without back-up",
       [this] {
         facts.TypeSyst = stBattery;
         for (const auto& [v, x] : std::vector<std::pair<TVarIdent, double>>{
                  {viEArrMPP, 1200}, {viMPPLoss, 150}, {viEArray, 1050}, {viEDirect, 400}, {viEBatCh, 650},
                  {viESOCBal, 10}, {viEBatLss, 40}, {viEBatEff, 40}, {viEBatDis, 600}, {viE_Solar, 980},
                  {viE_User, 980}, {viE_Miss, 20}, {viE_Load, 1000}})
           Set(v, x);
       },
       // 400 + 650 = 1050 from the array; 650 - 10 - 40 = 600 restored; 20 of the 1000 kWh load missing.
       {{viEDirect, 400, nullptr}, {viEBatCh, 650, nullptr}, {viEBatDis, 600, nullptr}, {viE_Miss, 20, "2.00"}}},
      {"stand-alone with back-up",
       [this] {
         facts.TypeSyst = stBattery;
         facts.BackUp = facts.UsesBackUp = true;
         for (const auto& [v, x] : std::vector<std::pair<TVarIdent, double>>{
                  {viEArrMPP, 1200}, {viMPPLoss, 150}, {viEArray, 1050}, {viEDirect, 470}, {viEBatCh, 600},
                  {viEBatCPV, 580}, {viESOCBal, 10}, {viEBatLss, 30}, {viEBatEff, 30}, {viEBatDis, 560},
                  {viE_Solar, 900}, {viE_BkUp, 100}, {viE_User, 1000}, {viE_Miss, 0}, {viE_Load, 1000}})
           Set(v, x);
       },
       // The charge from the array: 470 + 580 = 1050; the generator gives 100 of the 1000 kWh load.
       {{viEDirect, 470, nullptr}, {viEBatCh, 580, nullptr}, {viE_BkUp, 100, "10.00"}, {viE_Miss, 0, "0.00"}}},
      {"pumping from a battery buffer",
       [this] {
         facts.TypeSyst = stPumping;
         facts.TypeRegulPmp = rpBatteryBuff;
         for (const auto& [v, x] : std::vector<std::pair<TVarIdent, double>>{
                  {viEArrMPP, 1200}, {viMPPLoss, 20}, {viEUnused, 30}, {viE_PmpAv, 1150}, {viEBatCh, 500},
                  {viEBatLss, 45}, {viESOCBal, 5}, {viEBatEff, 40}, {viEBatDis, 455}, {viE_PmpOp, 1100},
                  {viWPumped, 8000}})
           Set(v, x);
       },
       {{viEBatCh, 500, nullptr}, {viEBatDis, 455, nullptr}}},
      {"pumping by direct coupling",
       [this] {
         facts.TypeSyst = stPumping;
         facts.TypeRegulPmp = rpDirectCpl;
         for (const auto& [v, x] : std::vector<std::pair<TVarIdent, double>>{
                  {viEArrMPP, 1200}, {viE_PmpAv, 1100}, {viE_PmpOp, 1080}, {viE_Hydro, 450}, {viWPumped, 8000},
                  {viW_Used, 7600}})
           Set(v, x);
       },
       {{viE_PmpOp, 1080, nullptr}, {viWPumped, 8000, nullptr}, {viW_Used, 7600, nullptr}}},
      {"pumping through a converter",
       [this] {
         facts.TypeSyst = stPumping;
         facts.TypeRegulPmp = rpMPPT_DCConv;
         for (const auto& [v, x] : std::vector<std::pair<TVarIdent, double>>{
                  {viEArrMPP, 1200}, {viOutConv, 1150}, {viE_PmpAv, 1100}, {viE_PmpOp, 1080}, {viE_Hydro, 450},
                  {viWPumped, 8000}})
           Set(v, x);
       },
       {{viE_PmpOp, 1080, nullptr}, {viWPumped, 8000, nullptr}}},
  };
  const TLossTreeFacts kept = facts;
  for (const TCase& c : cases) {
    facts = kept;
    list.Clear();
    SetBaseYear();
    c.SetUp();
    const TLossTree tree = Tree();
    const std::vector<TLossListingRow> listing = LossTreeListing(tree);
    const std::string clip = LossTreeClipboardText(tree, facts, "VC0", "Variant", ';');
    for (const TShown& w : c.Shown) {
      const std::string name = VarIdentToStr(w.Var);
      const auto row =
          std::find_if(listing.begin(), listing.end(), [&](const TLossListingRow& r) { return r.Variable == name; });
      ASSERT_NE(row, listing.end()) << c.Name << ": " << name;
      EXPECT_NEAR(std::stod(row->Value), w.Value, 0.005) << c.Name << ": " << name;
      if (w.Share != nullptr) {
        EXPECT_EQ(row->Share, w.Share) << c.Name << ": " << name;
      }
      // The clipboard's data line of the variable: kind, variable, loss %, value, unit, label.
      const size_t at = clip.find(";" + name + ";");
      ASSERT_NE(at, std::string::npos) << c.Name << ": " << name << "\n" << clip;
      const size_t start = clip.rfind("\r\n", at) + 2, end = clip.find("\r\n", at);
      const std::vector<std::string> fields = [&] {
        std::vector<std::string> f;
        std::string line = clip.substr(start, end - start), field;
        for (char ch : line) {
          if (ch == ';') {
            f.push_back(field);
            field.clear();
          } else {
            field += ch;
          }
        }
        f.push_back(field);
        return f;
      }();
      ASSERT_GE(fields.size(), 4u) << c.Name << ": " << name;
      EXPECT_NEAR(std::stod(fields[3]), w.Value, 0.5) << c.Name << ": " << name << "\n" << clip;
    }
  }
}

}  // namespace
}  // namespace tarvik
