/*
 * Builds the household and user-needs drawings by asking the needs' own content functions for
 * texts and curves, then handing the result to the table or curve-set base class to draw. The day
 * plot and the needs plot make their content anew at each paint, so a change of their settings
 * shows at the next one. The report's load curve works on a private copy, whose sums are computed
 * before its unit is chosen. The profile functions work on the caller's needs and come in pairs:
 * PlotProfil prepares page and error flag, then calls PaintProfil, which can also be called alone.
 */
#include "plot/needs/needs_plots.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "project/needs/household.h"
#include "project/needs/needs_plot_data.h"
#include "project/needs/user_needs.h"
#include "util/core/global_vars.h"
#include "util/text/numeric.h"

namespace tarvik {

namespace {

// A channel (1..8) used in either period: the table's rows beside the header, units and total.
int UsedChannels(const THouseHoldUses& aUses, int aNoUtil1, int aNoUtil2) {
  // A period outside 1..12, such as the 0 that stands for no second period, or one without a
  // profile gives null and counts as using nothing.
  auto profile = [&](int p) -> const THouseAppliances* {
    return p >= 1 && p <= 12 ? aUses.HouseAppls[static_cast<size_t>(p)].get() : nullptr;
  };
  const THouseAppliances* p1 = profile(aNoUtil1);
  const THouseAppliances* p2 = profile(aNoUtil2);
  // A channel used in both periods counts once, since the two share its row: channels 1 and 3 in
  // the first and 3 and 5 in the second give 3.
  int n = 0;
  for (int c = 1; c <= 8; ++c)
    if ((p1 != nullptr && p1->EnerDayCan(c, 0, 23, 0) > 1e-9) || (p2 != nullptr && p2->EnerDayCan(c, 0, 23, 0) > 1e-9))
      ++n;
  return n;
}

}  // namespace

// ---- The appliances table ----

THouseUsesTab::THouseUsesTab(const std::string& aTitle, int aNoUtil1, int aNoUtil2,
                             const THouseHoldUses& aHouseHoldUses, tTablMode aTablMode)
    : TTableau(aTablMode, aTitle, aNoUtil2 > 0 ? 690 : 345, 200),
      HouseHoldUses(aHouseHoldUses),
      NoUtil1(aNoUtil1),
      NoUtil2(aNoUtil2) {
  PrtTitle = aTitle;
  SetNCol(aNoUtil2 > 0 ? 9 : 5);
  SetNLig(4 + UsedChannels(aHouseHoldUses, aNoUtil1, aNoUtil2));
  XT = Round32(2 * EchellePr);
  // -249 has bit 0 set (its low byte is 0x07), so the override below takes its scaling branch. The
  // columns and rows must already have their number here, as their sizes are set one by one.
  SetupCadres(-249);
}

void THouseUsesTab::SetupCadres(int Opt) {
  if ((Opt & 1) == 0) {
    TTableau::SetupCadres(Opt);
    return;
  }
  // The standard sizes come first because the factors below multiply them; without this reset a
  // second call would scale columns that are already scaled.
  SetupStandard();
  // Name, then by group: number, power, use, energy.
  static constexpr double kWidth[10] = {0, 2.5, 0.5, 1.1, 1.0, 0.85, 0.5, 1.1, 1.0, 0.85};
  // Column 0 is skipped, as columns count from 1. With one period NCol is 5 and the factors of the
  // second group, 6 to 9, stay unused.
  for (int k = 1; k <= NCol && k <= 9; ++k) {
    TCellule& c = Colonne[static_cast<size_t>(k)];
    c.Dimension = Round32(c.Dimension * kWidth[k]);
  }
  if (Ligne.size() > 1) Ligne[1].Dimension = Round32(Ligne[1].Dimension * 1.1);
  // Frames above the first channel row and above the last two rows.
  for (int k : {3, NLig - 1, NLig})
    if (k >= 1 && static_cast<size_t>(k) < Ligne.size()) Ligne[static_cast<size_t>(k)].Cadre = 1;
  TTableau::SetupCadres(Opt);
}

void THouseUsesTab::Paint() {
  // Leaves before the base paints, so without a first period not even the empty grid appears.
  if (NoUtil1 < 1 || NoUtil1 > 12 || !HouseHoldUses.HouseAppls[static_cast<size_t>(NoUtil1)]) return;
  TTableau::Paint();
  Measure().SetFont(FontSizeT(Round32(FontSizeStd * 1.1)), false);
  const TNeedsTable t = HouseUsesTable(HouseHoldUses, NoUtil1, NoUtil2);
  for (size_t r = 0; r < t.Rows.size(); ++r)
    for (size_t c = 0; c < t.Rows[r].size(); ++c) {
      // The week's working days stand at the right of the name column's header.
      const int pos = r == 0 && c == 0 ? -5 : kColumnPosText;
      // The content's rows and columns count from 0, the table's cells from 1.
      TextCell(t.Rows[r][c], static_cast<int>(c) + 1, static_cast<int>(r) + 1, pos);
    }
}

// ---- The household day ----

THouseUsesPlot::THouseUsesPlot(const THouseAppliances& aHouseAppliances, tPlotMode aPlotMode)
    : TCurveSetPlot(HouseAppliancesPlotContent(aHouseAppliances), aPlotMode), HouseAppliances(&aHouseAppliances) {}

// The plot keeps only the address of the uses and reads them again at each paint, so they must
// outlive it.
THouseUsesPlot::THouseUsesPlot(const THouseHoldUses& aHouseHoldUses, tPlotMode aPlotMode)
    : TCurveSetPlot(HouseHoldUsesPlotContent(aHouseHoldUses), aPlotMode), HouseHoldUses(&aHouseHoldUses) {}

// The margin is taken off the frame again, so its far edges stand at 0.96 and 0.91 of the page: on
// a page 200 wide the frame is 182 and ends at 192. The household uses' plot leaves the layout as
// it is.
void THouseUsesPlot::AdjustPageLayout() {
  if (HouseAppliances == nullptr) return;
  MargeX = MargeY = 10;
  CadreX = 0.96 * PageX - 10;
  CadreY = 0.91 * PageY - 10;
}

void THouseUsesPlot::Paint() {
  if (HouseAppliances != nullptr) Content = HouseAppliancesPlotContent(*HouseAppliances);
  else if (HouseHoldUses != nullptr) Content = HouseHoldUsesPlotContent(*HouseHoldUses);
  TCurveSetPlot::Paint();
}

// ---- The report's load curve ----

TUserNeedsPlot::TUserNeedsPlot(const TUserNeeds& aUserNeeds, tVarAcc aVarDispMin, tPlotMode aPlotMode)
    : TCurveSetPlot(TCurveSetContent{}, aPlotMode),
      fUserNeeds(std::make_unique<TUserNeeds>(nullptr, aUserNeeds.Context())) {
  // Everything below reads and changes the copy, so the sums and the display choices made here
  // never reach the caller's needs.
  TUserNeeds& n = *fUserNeeds;
  n.CopyInst(aUserNeeds);
  VarDispMin = aVarDispMin;
  if (VarDispMin == vaNone) {
    if (n.LoadType == ltMonthly) VarDispMin = vaMonth;
    else if (n.LoadType == ltDailyProfile || n.LoadType == ltProbability || n.LoadType == ltHourlyFile)
      VarDispMin = vaHour;
  }
  VarDisp = VarDispMin;
  // 31 days remain for the load kinds not named below. An hourly file shows 7 days by hours, 30 by
  // days and otherwise 12, which then counts months.
  NJoursPl = 31;
  const bool yearlyOrSeasonal = n.UsesModul == umYearly || n.UsesModul == umSeasonal;
  if (n.LoadType == ltDailyProfile) NJoursPl = yearlyOrSeasonal ? 1 : 7;
  else if (n.LoadType == ltProbability) NJoursPl = n.UsesModul == umWeekly ? 7 : 1;
  else if (n.LoadType == ltHourlyFile) NJoursPl = VarDisp == vaHour ? 7 : VarDisp == vaDay ? 30 : 12;
  // The unit is chosen last, from the summed copy and the final VarDisp.
  n.CalculSommes();
  UnitAff = NeedsLoadUnit(n, VarDisp);
}

// Defined here, where TUserNeeds is a complete type; the header only declares it, and the
// unique_ptr could not delete it there.
TUserNeedsPlot::~TUserNeedsPlot() = default;

// Any ModeProb other than 2 draws the load curve.
void TUserNeedsPlot::Paint() {
  if (ModeProb == 2) PaintProbabilite();
  else PaintProfil();
}

void TUserNeedsPlot::PaintProfil() {
  TNeedsPlotSettings s;
  // The content gets the step shown now, VarDisp, and not the member VarDispMin, which only gave
  // it its starting value.
  s.VarDispMin = VarDisp;
  s.ModeProb = 1;
  s.NoJourDeb = NoJourDeb;
  s.NJoursPl = NJoursPl;
  s.DateAxis = true;
  Content = NeedsLoadPlotContent(*fUserNeeds, s);
  TCurveSetPlot::Paint();
}

void TUserNeedsPlot::PaintProbabilite() {
  TUserNeeds& n = *fUserNeeds;
  // Series count from 1; the choice stays in the private copy for later paints.
  if (n.NoValAff == 0) n.NoValAff = 1;
  // The class width in the unit the histogram is drawn in.
  if (const std::vector<double>* ser = n.ValHoraire.Series(n.NoValAff); ser != nullptr && ser->size() > 14) {
    // Element 14 holds the class width, hence the size test above. The floor of 0.01 keeps a zero
    // width from reaching the choice of unit.
    const double w = std::max((*ser)[14], 0.01);
    double mult = 1;
    uint8_t dec = 0;
    // The unit is chosen for the whole span of 12 classes, not for one: a width of 500 is judged
    // as 6000. If that gives a factor of 0.001, PasPuissance becomes 0.5. It must be set before
    // the content is made.
    TUnits::SetUnitPower(12 * w, 0, mult, dec);
    n.PasPuissance = w * mult;
  }
  TNeedsPlotSettings s;
  s.VarDispMin = VarDisp;
  s.ModeProb = 2;
  s.DateAxis = true;
  Content = NeedsLoadPlotContent(n, s);
  TCurveSetPlot::Paint();
}

// ---- The profile of the definition ----

namespace {

// An image's page: margins of 10 and 5 mm, the frame the page less 15 and 12 mm.
constexpr double kImageMargeX = 10, kImageMargeY = 5, kImageRightInset = 15, kImageBottomInset = 12;

void ClearProfilePlotError() {
  // Clears bit 3 alone and keeps the other messages: 0x000C becomes 0x0004.
  ThreadGlobalVars().PlotErrMessage = static_cast<uint16_t>(ThreadGlobalVars().PlotErrMessage & ~(1u << 3));
}

TCurveSetContent ProfileContent(TUserNeeds& aNeeds, tLoadType aLoadType, bool aImage) {
  aNeeds.CalculSommes();
  if (aLoadType == aNeeds.LoadType) return NeedsProfilePlotContent(aNeeds, aImage);
  // Another kind of the same definition (the dialogs show the monthly energies of a daily profile too).
  TUserNeeds shown(nullptr, aNeeds.Context());
  // The load kind is changed on a copy, so the caller's definition keeps its own.
  shown.CopyInst(aNeeds);
  shown.LoadType = aLoadType;
  return NeedsProfilePlotContent(shown, aImage);
}

}  // namespace

// Sets the image's page before painting, since the paint lays the frame out; a plot of another
// mode keeps its layout. A caller that goes straight to PaintProfil keeps the layout and the error
// bit as they stand.
void PlotProfil(TUserNeeds& aNeeds, TCurveSetPlot& aPlot, tLoadType aLoadType) {
  if (aPlot.PlotMode == tPlotMode::pmImage)
    aPlot.PageLayout = TCurveSetPlot::TPageLayout{kImageMargeX, kImageMargeY, kImageRightInset, kImageBottomInset};
  ClearProfilePlotError();
  PaintProfil(aNeeds, aPlot, aLoadType);
}

void PaintProfil(TUserNeeds& aNeeds, TCurveSetPlot& aPlot, tLoadType aLoadType) {
  aPlot.Content = ProfileContent(aNeeds, aLoadType, aPlot.PlotMode == tPlotMode::pmImage);
  aPlot.Paint();
}

void PlotProfil(TUserNeeds& aNeeds, TContentStandardPlot& aPlot, tLoadType aLoadType,
                const std::function<void(TCurveSetContent&)>& aFinish) {
  if (aPlot.PlotMode == tPlotMode::pmImage)
    aPlot.PageLayout =
        TContentStandardPlot::TPageLayout{kImageMargeX, kImageMargeY, kImageRightInset, kImageBottomInset};
  ClearProfilePlotError();
  PaintProfil(aNeeds, aPlot, aLoadType, aFinish);
}

void PaintProfil(TUserNeeds& aNeeds, TContentStandardPlot& aPlot, tLoadType aLoadType,
                 const std::function<void(TCurveSetContent&)>& aFinish) {
  TCurveSetContent content = ProfileContent(aNeeds, aLoadType, aPlot.PlotMode == tPlotMode::pmImage);
  // The caller's marks must be in the content before SetContent hands it to the plot. An empty
  // function is skipped, as calling it would throw.
  if (aFinish) aFinish(content);
  aPlot.SetContent(content);
  aPlot.Paint();
}

}  // namespace tarvik
