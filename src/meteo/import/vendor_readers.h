#pragma once
// Readers of the providers' CSV files: Solargis time series and typical years (hourly or finer), Vaisala hourly
// files, SolarAnywhere hourly or sub-hourly files. Each reads its header (site, time reference, kind of data),
// its column titles and its lines through the import pipeline.
#include <string>

#include "meteo/import/meteo_import.h"

namespace tarvik {

class TReadSolarGis : public TMeteoImport {
 public:
  explicit TReadSolarGis(TGeoSite* aSiteDlg);
  std::string_view ClassName() const override { return "TReadSolarGis"; }
  tErrorRec ReadHeader(bool aReset) override;
  tErrorRec ReadColumns() override;
  tErrorRec SetSourceInfo() override;
  tErrorRec ReadLineDate(int aLineIndex, TDate& aDate) override;
  tErrorRec ReadLineValues(int aLineIndex) override;

  std::string fSummarizationString;
  // The minute step of a sub-hourly file (from its first line); 60 otherwise.
  bool fMinuteFile = false;
};

class TReadVaisala : public TMeteoImport {
 public:
  explicit TReadVaisala(TGeoSite* aSiteDlg);
  std::string_view ClassName() const override { return "TReadVaisala"; }
  tErrorRec ReadHeader(bool aReset) override;
  tErrorRec ReadColumns() override;
  tErrorRec SetSourceInfo() override;
  tErrorRec ReadLineDate(int aLineIndex, TDate& aDate) override;
  tErrorRec ReadLineValues(int aLineIndex) override;

  int fColumnHeaderIndex = -1;
  int fDateYearDeb = -1;
};

class TReadSolarAnywhere : public TMeteoImport {
 public:
  explicit TReadSolarAnywhere(TGeoSite* aSiteDlg);
  std::string_view ClassName() const override { return "TReadSolarAnywhere"; }
  tErrorRec ReadHeader(bool aReset) override;
  tErrorRec ReadColumns() override;
  tErrorRec SetSourceInfo() override;
  tErrorRec ReadLineDate(int aLineIndex, TDate& aDate) override;
  tErrorRec ReadLineValues(int aLineIndex) override;
};

}  // namespace tarvik
