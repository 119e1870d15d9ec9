#pragma once
// The report block of the monthly transposition tool: the site and plane lines, the horizon's average height and
// the IAM's parameter under the orientation option, and the monthly table and bar plot of the chosen values under
// their options. The image blocks "MeteoMensTable" and "MeteoMensGraph" carry no picture: the report layer makes
// their views from the block names (MakeMeteoMensReportTable, MakeMeteoMensReportPlot).
#include <memory>

#include "components/content/report_content.h"
#include "meteo/meteo_mens.h"
#include "plot/solar/meteo_mens_views.h"

namespace tarvik {

// What the tool offers: the site's name and location, the orientation, the monthly table and graph.
TPrintOptions MeteoMensPrintOptions();

// The block "MeteoMensPrint" with the children the options select: "MeteoMensPCOrientationAdditionnal" (with
// "MeteoMensPCOrientHorizon" when the horizon switch is on and the horizon defined, "MeteoMensPCOrientIAM" when the
// IAM switch is on), "MeteoMensTableGraph" (titled with the site, full width, the orientation title as its first
// line) holding the image blocks.
TReportBlockContent MeteoMensReportContent(TMeteoMens& aTool, const TPrintOptions& aOpt);

// The table of the report (690 x 600, in print mode) and its plot (print mode, without its own titles).
std::unique_ptr<TMeteoMensTab> MakeMeteoMensReportTable(TMeteoMens& aTool);
std::unique_ptr<TMeteoMensPlot> MakeMeteoMensReportPlot(TMeteoMens& aTool);

}  // namespace tarvik
