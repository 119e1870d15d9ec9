#pragma once
// The program's own standard hourly CSV format: "#" header lines (site, coordinates, time reference, ...), one line
// of column names, one line of units, then one line per hour. Several providers deliver their data in it.
#include <string>
#include <string_view>

#include "meteo/import/meteo_import.h"

namespace tarvik {

class TReadTarvikStd : public TMeteoImport {
 public:
  explicit TReadTarvikStd(TGeoSite* aSiteDlg);
  std::string_view ClassName() const override { return "TReadTarvikStd"; }

  tErrorRec ReadHeader(bool aReset) override;
  tErrorRec ReadColumns() override;
  tErrorRec SetSourceInfo() override;
  tErrorRec ReadLineDate(int aLineIndex, TDate& aDate) override;
  tErrorRec ReadLineValues(int aLineIndex) override;

  // 0-based table line of the column names; -1 while none is found.
  int fColumnHeaderIndex = -1;

 private:
  void ReadTimeReference(int aLine);
  void ReadSummarizationPeriod(int aLine);
};

// "dd/mm/yyyy" as a date at 0:00, or the default date.
TDate DateFromDMYStr(std::string_view aText);

}  // namespace tarvik
