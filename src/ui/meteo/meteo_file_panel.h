#pragma once
// What the meteo file window says of the file it shows, without widgets: the coordinates of the site embedded in
// the file, and the data characteristics (kind of data, dates, time reference and step, the time shifts, the
// summary of multi-year data, the source file, the parameters the file holds). Built when a file is loaded.
#include <string>
#include <vector>

#include "meteo/meteo.h"

namespace tarvik::ui {

struct TMeteoDataPanel {
  // The included site.
  std::string Latitude, Longitude, Altitude, TimeZone;
  // The data: the caption of meteo files (empty for measured data) and its kind.
  bool DataVisible = true;
  std::string DataCaption, DataType, RandomSeed;
  bool Year1990Visible = false;
  // The time shift of the file at load, shown only when it was used then.
  bool TimeShiftVisible = false;
  std::string TimeShift;
  std::string Time, BegHour, EndHour;
  // The source file.
  bool SourceVisible = false, FormatVisible = false;
  bool DateTypeVisible = true;
  std::string DateType, TimeReference, TimeStep;
  bool HrShiftImpVisible = false, TShiftImpVisible = false;
  std::string HrShiftImp, TShiftImp;
  bool SummarizationVisible = false;
  std::string Summarization;
  // The parameters held (at most eight lines), shown for meteo files only; the outside source of temperatures.
  bool UsedParamVisible = true;
  std::vector<std::string> Params;
  bool ExtTempVisible = false;
  std::string ExtTemp;
};
inline constexpr size_t kMeteoPanelParamLines = 8;

// The panel of aMeteo: aMeasured for measured data; the time shift and its flag as the window loaded them; the
// sites folder where an outside source of temperatures named as a site file is looked for.
TMeteoDataPanel MeteoDataPanel(const TMeteo& aMeteo, bool aMeasured, bool aTimeShiftOnAtLoad, int aTimeShiftAtLoad,
                               const std::string& aSitesFolder);

}  // namespace tarvik::ui
