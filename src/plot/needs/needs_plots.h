#pragma once
// The user needs' drawings as plot objects: the household appliances table of one or two periods, the hourly
// histogram of one household day (a day profile, or the household uses' working day of January), the profile of
// the needs' definition on a plot of the dialogs, and the report's load curve and probability histogram. Their
// values and texts are the needs' own contents (project/needs/needs_plot_data.h); these objects lay them out and
// draw them. None of them changes the needs: the load curve works on a private copy.
#include <functional>
#include <memory>
#include <string>

#include "plot/content/curve_set_plot.h"
#include "plot/simulation/simul_plot_paint.h"
#include "util/tables/cell_table.h"
#include "util/tags/enum_codes.h"
#include "util/text/units.h"

namespace tarvik {

class THouseAppliances;
class THouseHoldUses;
class TUserNeeds;

// The appliances of period NoUtil1 and, when NoUtil2 is 1..12, of a second period in a second group of columns:
// 690 wide with two periods, 345 with one, 200 high; one row per channel that uses energy in either period, then
// the total daily energy. Nothing is drawn when the first period has no day profile.
class THouseUsesTab : public TTableau {
 public:
  THouseUsesTab(const std::string& aTitle, int aNoUtil1, int aNoUtil2, const THouseHoldUses& aHouseHoldUses,
                tTablMode aTablMode = tmPrint);
  // Option bit 0: the columns scaled from their standard width (name x 2.5, number x 0.5, power x 1.1, energy x
  // 0.85), the first row 1.1 high, frames above the first channel row and the last two rows; then the base.
  void SetupCadres(int Opt) override;
  void Paint() override;
  const THouseHoldUses& HouseHoldUses;
  int NoUtil1 = 1, NoUtil2 = 0;
};

// The hourly histogram of one household day: a day profile in W (kW above a 1000 W peak), or the household uses'
// working day of January's period.
class THouseUsesPlot : public TCurveSetPlot {
 public:
  THouseUsesPlot(const THouseAppliances& aHouseAppliances, tPlotMode aPlotMode = tPlotMode::pmBitMap);
  THouseUsesPlot(const THouseHoldUses& aHouseHoldUses, tPlotMode aPlotMode = tPlotMode::pmBitMap);
  void Paint() override;
  // One of the two is set; neither is owned.
  const THouseAppliances* HouseAppliances = nullptr;
  const THouseHoldUses* HouseHoldUses = nullptr;

 protected:
  // A day profile's page: margins of 10 mm, the frame 0.96 of the page's width and 0.91 of its height less 10 mm.
  void AdjustPageLayout() override;
};

// The report's drawing of the needs: the load curve over hours, days or months (ModeProb 1) or the probability
// histogram of one series (ModeProb 2), on a private copy of the needs.
class TUserNeedsPlot : public TCurveSetPlot {
 public:
  // aVarDispMin vaNone: months for a monthly load, hours for profiles, probabilities and hourly files.
  TUserNeedsPlot(const TUserNeeds& aUserNeeds, tVarAcc aVarDispMin = vaNone, tPlotMode aPlotMode = tPlotMode::pmPrint);
  ~TUserNeedsPlot() override;
  void Paint() override;
  // The load curve from day NoJourDeb (the middle month of the season shown for seasonal profiles), NJoursPl
  // days (12 months for months), in UnitAff.
  void PaintProfil();
  // The 12 power classes of series NoValAff (1 when 0).
  void PaintProbabilite();
  const TUserNeeds& UserNeeds() const { return *fUserNeeds; }

  tVarAcc VarDisp = vaNone, VarDispMin = vaNone;
  int ModeProb = 1;
  int NoJourDeb = 1;
  int NJoursPl = 31;
  tUnitIdent UnitAff = uiW;

 private:
  std::unique_ptr<TUserNeeds> fUserNeeds;
};

// The profile of the needs' definition (monthly energies, hourly profiles, power probabilities, water volumes or
// heads) on a plot of the needs' dialogs, as load kind aLoadType. An image plot (pmImage) shows the series
// NoValAff only, in a page of its own layout (margins 10 and 5 mm, the frame the page less 15 and 12 mm); a window
// every series of the modulation. A daily profile too small to read in its relative unit is drawn in kW; the
// needs' own UnitIdCh is left as the user chose it, since it is stored with the project and a drawing must not
// change what the user saved.
// Free functions of the drawing layer rather than operations of the needs: the needs are a model object below it.
void PlotProfil(TUserNeeds& aNeeds, TCurveSetPlot& aPlot, tLoadType aLoadType);
// The sums brought up to date, the plot's content made from the needs, then the plot painted.
void PaintProfil(TUserNeeds& aNeeds, TCurveSetPlot& aPlot, tLoadType aLoadType);
// The same on a standard plot (the water needs' monthly plots); aFinish, when given, adds the caller's own marks
// to the content before the plot takes it and paints.
void PlotProfil(TUserNeeds& aNeeds, TContentStandardPlot& aPlot, tLoadType aLoadType,
                const std::function<void(TCurveSetContent&)>& aFinish = {});
void PaintProfil(TUserNeeds& aNeeds, TContentStandardPlot& aPlot, tLoadType aLoadType,
                 const std::function<void(TCurveSetContent&)>& aFinish = {});

}  // namespace tarvik
