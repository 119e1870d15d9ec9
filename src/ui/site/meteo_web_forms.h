#pragma once
// The typical-year downloads of the SolarAnywhere, Solargis and Solcast services for a site being edited. Each
// works on a copy of the caller's site: OK (or Retry, or Wait) runs the download on a worker under the progress
// window, whose Abort stops it; the service's messages are shown in the dialog, which stays open after a failure
// or an abort and offers to start again. A download that succeeded closes the dialog with OK: Meteo() then holds
// the hourly data and GeoSite() the site that goes with them, which the caller takes (it writes the files). Cancel,
// Escape and the close box leave the caller's site and the preferences as they were. The key the service accepted
// is stored in the preferences by this dialog, on the interface's thread, once the worker has ended; keys are typed
// in a password field and never written to the log.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include <QString>
#include <QTemporaryDir>

#include "meteo/import/web_download.h"
#include "site/geo_site.h"
#include "ui/framework/form_anc.h"

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvik {
class IHttpClient;
class TMeteo;
class TMeteoImport;
class TReadSolarAnywhereAPI;
class TReadSolargisAPI;
class TReadSolcastAPI;
}  // namespace tarvik

namespace tarvik::ui {

class TThreadProgressForm;

inline constexpr int kSolarAnywhereHelpTopic = 322;
inline constexpr int kSolargisHelpTopic = 320;
inline constexpr int kSolcastHelpTopic = 305;
// Ids of the bindings: the SolarAnywhere key; Solargis' key, acknowledgement and request; Solcast's e-mail and key.
inline constexpr int kSolarAnywhereKeyId = 1;
inline constexpr int kSolargisKeyId = 100, kSolargisAckId = 101, kSolargisRequestId = 102;
inline constexpr int kSolcastEmailId = 100, kSolcastKeyId = 101;

// What the three dialogs share: the working site, the reader that receives the data, the key, the message line and
// the run on the worker.
class TMeteoWebForm : public TFormAnc {
 public:
  // aButtons: the standard buttons of the row (Retry, the dialog's own, comes before them).
  TMeteoWebForm(QWidget* aParent, const QString& aPrefsName, const TGeoSite& aSite,
                tButtonRowFlags aButtons = brOKCancel | brHelp);
  ~TMeteoWebForm() override;

  // After OK: the downloaded hours and their site.
  TMeteoImport& Meteo() { return *fReader; }
  TGeoSite& GeoSite() { return fGeoSite; }
  const std::string& APIKey() const { return fAPIKey; }

  QLineEdit* KeyEdit() const { return fKeyEdit; }
  QLabel* WarningLabel() const { return fWarning; }
  QPushButton* OkButton() const { return fOk; }
  QPushButton* RetryButton() const { return fRetry; }
  QPushButton* CancelButton() const { return fCancel; }

  // The HTTP client of the requests (tests: a loopback one); the program's own when null.
  IHttpClient* HttpClient = nullptr;
  // The clock of the waits (tests: one that runs without waiting).
  TDownloadClock Clock = TDownloadClock::Steady();
  // The progress window at each of its refreshes (tests press Abort there).
  std::function<void(TThreadProgressForm&)> OnProgress;
  // The question of a download's location far from the site (1 OK, 2 Cancel; default: a box).
  std::function<int(const QString& aText)> AskLocation;
  // The outcome of the last run.
  const TWebDownloadOutcome& LastOutcome() const { return fOutcome; }

 protected:
  void SetTextLanguage() override;
  int CanClose() override;
  // The download itself, on the worker.
  virtual TWebDownloadOutcome Download(const std::atomic<bool>& aAbort, const TDownloadProgress& aProgress) = 0;
  // After the worker: true closes the dialog with OK.
  virtual bool AfterDownload();
  virtual void SetRunning(bool aRunning);
  // The preference key of the accepted key.
  virtual const char* KeyPrefName() const = 0;
  virtual QString ServiceName() const = 0;
  // An empty value leaves the stored one, unless aEvenEmpty.
  void StorePreference(const char* aKey, const std::string& aValue, bool aEvenEmpty = false);
  // The success step: the site as the data gave it, the names by default, the comment.
  void TakeResult();
  void ShowStatus(const tErrorRec& aStatus);
  // OK and Retry offered only with a key to send; a service that gives a key overrides it.
  virtual void RefreshButtons();
  // A row of fFields whose edit spans the two columns right of its caption (the key, the e-mail address).
  QLineEdit* AddWideRow(int aRow, const TTextKey& aCaption, const QString& aName);

  TGeoSite fGeoSite;
  std::unique_ptr<TMeteoImport> fReader;
  std::string fAPIKey;
  TWebDownloadOutcome fOutcome;
  QTemporaryDir fScratch;
  std::atomic<bool> fAbort{false};
  QLabel* fTitle = nullptr;
  QLineEdit* fKeyEdit = nullptr;
  QLabel* fWarning = nullptr;
  QLabel* fLink = nullptr;
  QPushButton* fOk = nullptr;
  QPushButton* fRetry = nullptr;
  QPushButton* fCancel = nullptr;
  QGridLayout* fFields = nullptr;
};

class TMeteoSolarAnywhereForm : public TMeteoWebForm {
 public:
  TMeteoSolarAnywhereForm(QWidget* aParent, const TGeoSite& aSite);

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  TWebDownloadOutcome Download(const std::atomic<bool>& aAbort, const TDownloadProgress& aProgress) override;
  const char* KeyPrefName() const override { return "SolarAnywhereAPIKey"; }
  QString ServiceName() const override { return QStringLiteral("SolarAnywhere\u00AE"); }

 private:
  QLabel* fDataLink = nullptr;
};

class TMeteoSolargisForm : public TMeteoWebForm {
 public:
  TMeteoSolargisForm(QWidget* aParent, const TGeoSite& aSite);

  QCheckBox* AcknowledgementBox() const { return fAck; }
  QLineEdit* RequestIDEdit() const { return fRequestEdit; }
  QPushButton* WaitButton() const { return fWait; }
  QPushButton* CloseButton() const { return fClose; }
  const std::string& RequestID() const { return fRequestID; }
  // The button set shown: 0 opening, 1 key or request refused, 2 failed or aborted, 3 time-out, 4 running.
  int ButtonMode() const { return fMode; }

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  TWebDownloadOutcome Download(const std::atomic<bool>& aAbort, const TDownloadProgress& aProgress) override;
  bool AfterDownload() override;
  void SetRunning(bool aRunning) override;
  const char* KeyPrefName() const override { return "SolargisAPIKey"; }
  QString ServiceName() const override { return QStringLiteral("Solargis"); }

 private:
  void SetButtons(int aMode);
  void Update();

  bool fAcknowledgement = false;
  std::string fRequestID;
  int fMode = 0;
  QCheckBox* fAck = nullptr;
  QLineEdit* fRequestEdit = nullptr;
  QLabel* fDataLink = nullptr;
  QPushButton* fPaste = nullptr;
  QPushButton* fCopy = nullptr;
  QPushButton* fWait = nullptr;
  QPushButton* fClose = nullptr;
};

class TMeteoSolcastForm : public TMeteoWebForm {
 public:
  TMeteoSolcastForm(QWidget* aParent, const TGeoSite& aSite);
  QLineEdit* EmailEdit() const { return fEmailEdit; }
  const std::string& Email() const { return fEmail; }

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  TWebDownloadOutcome Download(const std::atomic<bool>& aAbort, const TDownloadProgress& aProgress) override;
  bool AfterDownload() override;
  // A new account needs no key (the service gives one): OK and Retry stay offered with the key edit empty.
  void RefreshButtons() override;
  void SetRunning(bool aRunning) override;
  const char* KeyPrefName() const override { return "SolcastAPIKey"; }
  QString ServiceName() const override { return QStringLiteral("Solcast"); }

 private:
  std::string fEmail;
  TSolcastRegistration fRegistration;
  QLineEdit* fEmailEdit = nullptr;
  QLabel* fToolkitLink = nullptr;
  // What the address and key edits ask for, repeated under them.
  QLabel *fEmailInfo = nullptr, *fKeyInfo = nullptr;
};

// The entry of the site dialog's web sources: runs the dialog of a service over aSite; true (aSite and aMeteo
// replaced by what was downloaded) when the user kept a download.
bool RunMeteoWebDownload(QWidget* aParent, int aService, TGeoSite& bSite, std::unique_ptr<TMeteo>& bMeteo);
// The same as the site dialog's service dialogs take it (0 SolarAnywhere, 1 Solargis, 2 Solcast): mrOk with the
// year written as a ".MET" file in a folder of the temporary files (aMeteoPath) and bSite the site it read, or the
// dialog's other result with nothing written and the site unchanged.
int RunMeteoServiceDialog(int aService, QWidget* aOwner, TGeoSite& bSite, std::string& aMeteoPath);

}  // namespace tarvik::ui
