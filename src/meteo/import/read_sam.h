#pragma once
// Files in the CSV layout of NREL's System Advisor Model (two lines of site information, one line of column names,
// then one line per time step), and the NSRDB files and downloads that share it (30-minute or hourly series,
// typical years).
#include <memory>
#include <string>
#include <vector>

#include "meteo/import/meteo_import.h"

namespace tarvik {

class IHttpClient;

class TReadSAMformat : public TMeteoImport {
 public:
  explicit TReadSAMformat(TGeoSite* aSiteDlg);
  std::string_view ClassName() const override { return "TReadSAMformat"; }

  tErrorRec CreateAndFillCsvTable(bool aCheckMode) override;
  tErrorRec ReadHeader(bool aReset) override;
  tErrorRec ReadColumns() override;
  tErrorRec SetSourceInfo() override;
  tErrorRec ReadLineDate(int aLineIndex, TDate& aDate) override;
  tErrorRec ReadLineValues(int aLineIndex) override;

  TDate fDateBegHour = kDefaultDate;

 protected:
  // The year of the header ("Year") when the lines carry none.
  int HeaderYear() const;
};

class TReadNSRDB : public TReadSAMformat {
 public:
  // aImportYears: the datasets available at the site (the first is downloaded); empty for a file import.
  TReadNSRDB(TGeoSite* aSiteDlg, tSourceTypeMet aKind, const std::vector<std::string>& aImportYears = {});
  std::string_view ClassName() const override { return "TReadNSRDB"; }

  tErrorRec CreateAndFillCsvTable(bool aCheckMode) override;
  tErrorRec SetSourceInfo() override;
  tErrorRec ReadHourlyData() override;

  // The download: the answer's lines, or efIMP_NSRDB_NoData / efAPI_ReadTimeout / the provider's message.
  tErrorRec APIquery(std::vector<std::string>& aLines, const std::string& aPath);
  // The web client used by the download (the program's own when not set).
  void SetHttpClient(IHttpClient* aClient) { fClient = aClient; }

  std::vector<std::string> fImportYears;
  bool fCallFromSite = false;

 private:
  IHttpClient* fClient = nullptr;
};

}  // namespace tarvik
