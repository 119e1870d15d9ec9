#pragma once
// Typical years from the SolarAnywhere (XML) and Solcast (JSON) services, turned into a table of one title line
// and one line per hour and read by the pipeline with the same steps. SolarAnywhere creates a request, then answers
// "Pending" until the data are ready: the caller polls on a worker thread (FetchSolarAnywhereTGY), never on the
// thread of the interface. Keys travel in request headers only; logs name a key by its last four characters.
#include <atomic>
#include <string>
#include <vector>

#include "meteo/import/meteo_import.h"
#include "meteo/import/vendor_readers.h"

namespace tarvik {

class IHttpClient;

// The 20 configured field names of a service, one per column kind ("" for a kind not asked for): the default list
// with the entries of the setting (a ";"-separated list, an empty entry keeping the default's).
std::vector<std::string> ServiceColumnNames(const std::string& aDefault, const std::string& aSetting);

// The reading steps shared by the two services.
class TReadWebTMY : public TMeteoImport {
 public:
  TReadWebTMY(TGeoSite* aSiteDlg, std::vector<std::string> aColNames);
  tErrorRec ReadHeader(bool aReset) override;
  tErrorRec ReadColumns() override;
  tErrorRec SetSourceInfo() override;
  tErrorRec ReadLineDate(int aLineIndex, TDate& aDate) override;
  tErrorRec ReadLineValues(int aLineIndex) override;
  void SetHttpClient(IHttpClient* aClient) { fClient = aClient; }

 protected:
  // Fills the table from lines built out of a service's answer.
  void FillFromLines(std::vector<std::string> aLines);
  IHttpClient& Client() const;
  std::vector<std::string> fColNames;  // 1..20 used
  IHttpClient* fClient = nullptr;
  bool fStorePrecWat = false;
};

class TReadSolcastAPI : public TReadWebTMY {
 public:
  explicit TReadSolcastAPI(TGeoSite* aSiteDlg);
  std::string_view ClassName() const override { return "TReadSolcastAPI"; }
  tErrorRec CreateAndFillCsvTable(bool aCheckMode) override;
  tErrorRec ReadColumns() override;
  // The typical-year request: a title line and one line per hour into aLines; UTX the answer's time zone.
  tErrorRec APIquery(std::vector<std::string>& aLines, const std::string& aPath);
  // Whether the service covers a point (radians): empty, efIMP_Solcast_ReqNoData or a connection error.
  static tErrorRec CheckCoverage(double aLatitude, double aLongitude, IHttpClient* aClient = nullptr);
  // The key of the data request; empty: the one of the settings (a key the service has just given is used before
  // the preferences hold it).
  std::string APIKey;
};

class TReadSolarAnywhereAPI : public TReadWebTMY {
 public:
  TReadSolarAnywhereAPI(TGeoSite* aSiteDlg, int aReadTimeoutMs = 10000);
  std::string_view ClassName() const override { return "TReadSolarAnywhereAPI"; }
  tErrorRec CreateAndFillCsvTable(bool aCheckMode) override;
  // Creates the weather-data request for the dialog's site with the user's key (64 characters).
  tErrorRec APIRegister(const std::string& aAPIKey);
  // The result of the request: the lines, or the warning ewIMP_SolarAnywhere_ReqPending.
  tErrorRec APIquery(std::vector<std::string>& aLines);
  static tErrorRec CheckCoverage(double aLatitude, double aLongitude, IHttpClient* aClient = nullptr);

  const std::string& RequestId() const { return fRequestId; }

 private:
  tErrorRec APIServiceError(const std::string& aXML, const std::string& aLogPrefix);
  int fReadTimeout;
  std::string fAPIKey;
  std::string fRequestId;
};

// A typical year from the Solargis service: a data request registered with the user's key (92 characters) or
// given by its identifier (36 characters), polled until the service has made the data, downloaded as a zip archive
// into a folder of its own (unpacked with the archive's paths kept inside it) and read with the Solargis file steps.
class TReadSolargisAPI : public TReadSolarGis {
 public:
  TReadSolargisAPI(TGeoSite* aSiteDlg, int aReadTimeoutMs = 100000);
  std::string_view ClassName() const override { return "TReadSolargisAPI"; }
  tErrorRec CreateAndFillCsvTable(bool aCheckMode) override;
  tErrorRec OpenReadHourlyData(const std::string& aNomFCible, bool aFilenameChanged) override;

  static tErrorRec ValidateKeyFormat(const std::string& aKey);
  static tErrorRec ValidateIDFormat(const std::string& aId);
  tErrorRec SetKeyAndID(const std::string& aKey, const std::string& aId);
  tErrorRec APIRegister(const std::string& aKey);
  // Polls the request (every aPollMs, at most aMaxPolls requests), then downloads and unpacks the result; a request
  // still queued or in progress after the last poll gives ewIMP_Solargis_ReqPending.
  tErrorRec APIQuery(std::vector<std::string>& aLines);
  void SetHttpClient(IHttpClient* aClient) { fClient = aClient; }
  void SetPolling(int aPollMs, int aMaxPolls) {
    fPollMs = aPollMs;
    fMaxPolls = aMaxPolls;
  }
  const std::string& RequestId() const { return fRequestId; }

  std::atomic<bool> Aborted{false};
  // Subscription kind of the key; only the file label of a request to the service's test address tells it.
  bool fIsPro = false;

 private:
  IHttpClient& Client() const;
  std::string fAPIKey;
  std::string fRequestId;
  int fReadTimeout;
  int fPollMs = 15000;
  int fMaxPolls = 21;
  IHttpClient* fClient = nullptr;
};

// The whole SolarAnywhere exchange for a worker thread: registration, then the result asked again after every
// "Pending" answer (at least aPollMs apart) until it is there, a fatal error, aCancel set (efIMP_ImportAborted) or
// aMaxWaitMs passed (efAPI_ReadTimeout); then the header stage of the pipeline on the lines.
tErrorRec FetchSolarAnywhereTGY(TReadSolarAnywhereAPI& aReader, const std::string& aAPIKey,
                                const std::atomic<bool>& aCancel, int aPollMs = 1000, int aMaxWaitMs = 300000);

}  // namespace tarvik
