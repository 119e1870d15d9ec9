#pragma once
// The report block of a meteo data object: the data range, the site, the source file's characteristics with the
// parameters used and the measuring solarimeter, and the image blocks of the monthly table, the graph of daily
// values (with the clear-sky model) and the table of the current accumulation. The views of the image blocks are
// made on demand from the block's stored name (MakeMeteoReportTable, MakeMeteoReportPlot); printing changes
// nothing in the meteo object, its plot parameters included.
#include <memory>

#include "components/content/report_content.h"
#include "meteo/meteo.h"
#include "plot/meteo/meteo_plot.h"
#include "plot/meteo/meteo_table.h"

namespace tarvik {

// What a meteo object prints.
struct TMeteoPrintOptions {
  bool FileNameAndDate = true;   // the data range line
  bool SiteName = true;          // the site's name and country
  bool SiteLocation = true;      // its coordinates, altitude and time zone
  bool SiteHour = false;         // its albedo
  bool SourceFileCarac = true;   // the source file block
  bool MonthTable = true;        // the table of monthly sums
  bool DayGraph = true;          // the graph of daily values
  bool HourTable = false;        // the table of the current accumulation
};

// The block named "Meteo". Image blocks "MetMonthTable", "MetDayGraph" and "MetHourTable" carry no picture: the
// report layer asks for their views below.
TReportBlockContent MeteoReportContent(const TMeteo& aMeteo, const TMeteoPrintOptions& aOptions);

// The monthly-sums table ("MetMonthTable": 690 x 300) or the current accumulation's ("MetHourTable": 690 x 280) of
// the report, for printing. The table works on a copy of the plot parameters; null for another name.
std::unique_ptr<TMeteoTab> MakeMeteoReportTable(TMeteo& aMeteo, std::string_view aBlockName);
// The graph of daily values over the whole data period with the clear-sky model ("MetDayGraph"), for printing.
std::unique_ptr<TMeteoPlot> MakeMeteoReportPlot(TMeteo& aMeteo);

}  // namespace tarvik
