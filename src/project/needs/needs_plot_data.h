#pragma once
// The user needs' drawings as content: the profile of the needs' definition (monthly energies, hourly profiles,
// power probabilities, water volumes or heads as histograms), the load curve of the report over hours, days or
// months and its probability histogram, the hourly histogram of one household day, and the table of the
// household appliances of one or two periods. None of them changes the needs: the load curve works on a copy, and
// a profile too small to read in its unit is shown in kW without touching the needs' own unit.
#include <string>
#include <vector>

#include "components/content/report_content.h"
#include "util/text/units.h"

namespace tarvik {

class THouseAppliances;
class THouseHoldUses;
class TUserNeeds;

// The needs' definition as histograms (monthly, daily-profile, probability, water-needs and head kinds; an empty
// plot with the title for the others). In a window (aImage false) every series of the modulation is a curve; as
// an image, only the series NoValAff (1 when 0), with the vertical range from 0 to the largest value.
TCurveSetContent NeedsProfilePlotContent(const TUserNeeds& aNeeds, bool aImage);

struct TNeedsPlotSettings {
  tVarAcc VarDispMin = vaNone;  // vaNone: months for a monthly load, hours for profiles and hourly files
  int ModeProb = 1;             // 1 the load curve, 2 the probability histogram
  int NoJourDeb = 1;            // first day shown (1..365)
  int NJoursPl = 0;             // days shown; 0: the kind's default
  int NoValAff = -1;            // series shown (seasonal periods, probability series); negative: the needs' own
};
// The load curve of the report (or its probability histogram): hours in W / kW / MW, days in kWh/day, months in
// kWh / MWh / GWh; X counts hours, days or months from the first one shown.
TCurveSetContent NeedsLoadPlotContent(const TUserNeeds& aNeeds, const TNeedsPlotSettings& aSettings);

// The hourly histogram of one household day: W up to a 1000 W peak, kW above.
TCurveSetContent HouseAppliancesPlotContent(const THouseAppliances& aDay);
// The household over the year: the working day of January's period (2 January, load forced).
TCurveSetContent HouseHoldUsesPlotContent(const THouseHoldUses& aUses);

// A table as rows of cells (row 1 the header, row 2 the units).
struct TNeedsTable {
  std::string Title;
  std::vector<std::vector<std::string>> Rows;
};
// The appliances of period aNoUtil1 and, when aNoUtil2 is 1..12, of a second period beside it: one row per
// channel 1..9 that uses energy in either period, then the total daily energy. Empty when the first period has no
// day profile.
TNeedsTable HouseUsesTable(const THouseHoldUses& aUses, int aNoUtil1, int aNoUtil2, const std::string& aTitle = {});

// The household's report pages into a parent: the appliances table of each period (one for the year, one per
// season, or six of two months each), then the hourly distribution of the day.
void HouseHoldUsesReport(const THouseHoldUses& aUses, TReportBlockContent& bParent);

}  // namespace tarvik
