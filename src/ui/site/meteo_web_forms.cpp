/*
 * Runs the dialogs that download a year of weather data from SolarAnywhere, Solargis or Solcast.
 * The shared base lays out the key field and the status area; each service's form prepares its
 * reader and adds its own fields. CanClose drives a try: it runs the form's Download on a worker
 * under a progress window, keeps the accepted key, then lets AfterDownload close the dialog or
 * show the error and leave it open. What the worker yields passes through fOutcome and fReader,
 * and TakeResult turns it into the final site and meteo data. The two functions at the end open a
 * form and hand its result over, one as a file, the other as an object.
 */
#include "ui/site/meteo_web_forms.h"

#include <filesystem>

#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QPointer>
#include <QTimer>

#include "base/environment/init_var.h"
#include "base/environment/web_services.h"
#include "meteo/import/site_source.h"
#include "meteo/import/web_api_readers.h"
#include "meteo/import/web_settings.h"
#include "meteo/meteo_sources.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/framework/ui_text.h"
#include "util/core/log.h"
#include "util/text/string_utils.h"

namespace tarvik::ui {

namespace {

QString MetWebQ(const std::string& aText) { return QString::fromStdString(aText); }
QString MetWebText(std::string_view aKey, const QString& aArg) {
  return MetWebQ(T(aKey, {aArg.toStdString()}, toCapital));
}

}  // namespace

// ------------------------------------------------------------------------------------------------ shared

TMeteoWebForm::TMeteoWebForm(QWidget* aParent, const QString& aPrefsName, const TGeoSite& aSite,
                             tButtonRowFlags aButtons)
    : TFormAnc(aParent, aPrefsName) {
  setObjectName(aPrefsName);
  // The dialog works on its own copy of the site: the caller's is written by the functions at the
  // end of the file, after mrOk.
  fGeoSite.InitInst(0);
  fGeoSite.CopyPartial(3, aSite);
  auto* main = new QVBoxLayout(this);
  fTitle = new QLabel(this);
  fTitle->setWordWrap(true);
  main->addWidget(fTitle);
  fLink = new QLabel(this);
  fLink->setOpenExternalLinks(true);
  main->addWidget(fLink);
  fFields = new QGridLayout;
  fKeyEdit = AddWideRow(0, {"APIKey", toCapital}, QStringLiteral("APIKeyEdit"));
  fKeyEdit->setEchoMode(QLineEdit::Password);
  // Wide enough for about 48 digits in the field's font.
  fKeyEdit->setMinimumWidth(fKeyEdit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 48);
  main->addLayout(fFields);
  fWarning = new QLabel(this);
  fWarning->setObjectName(QStringLiteral("WarningLabel"));
  fWarning->setWordWrap(true);
  fWarning->setMinimumHeight(fWarning->fontMetrics().height() * 4);
  // A label paints its palette's Window colour only with auto-fill on; without it the pale blue
  // set below would not show.
  fWarning->setAutoFillBackground(true);
  fWarning->setMargin(6);
  QPalette pal = fWarning->palette();
  pal.setColor(QPalette::Window, QColor(0xDE, 0xE8, 0xF8));
  fWarning->setPalette(pal);
  main->addWidget(fWarning, 1);
  // Retry runs the download again as OK does.
  TButtonRow* row = AddButtonRow(main, aButtons);
  fRetry = row->AddButton(QStringLiteral("RetryBtn"), {"Retry", toCapital}, [this] { accept(); });
  fOk = row->OkButton();
  fCancel = row->CancelButton();
  // RestoreVariables reads the controls into the bound variables, and StoreVariables writes the
  // variables to the controls. The typed key must be in fAPIKey before the buttons are judged.
  // textEdited fires for the user's typing and not for setText, so StoreVariables does not come
  // back through here.
  connect(fKeyEdit, &QLineEdit::textEdited, this, [this] {
    TransferController().RestoreVariables();
    RefreshButtons();
  });
  TransferController().OnVariableChanged = [this] { RefreshButtons(); };
}

TMeteoWebForm::~TMeteoWebForm() = default;

QLineEdit* TMeteoWebForm::AddWideRow(int aRow, const TTextKey& aCaption, const QString& aName) {
  // The row is the framework's (its caption texted, shown and hidden with it), laid out here across two columns.
  QLineEdit* e = AddRow(static_cast<QGridLayout*>(nullptr), 0, aCaption, NewEdit(aName, 0), {}, aName);
  // The caption takes column 0 and the field columns 1 and 2. This gives the grid the three
  // columns that the forms' links span through columnCount().
  fFields->addWidget(RowCaption(e), aRow, 0);
  fFields->addWidget(e, aRow, 1, 1, 2);
  return e;
}

void TMeteoWebForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
}

void TMeteoWebForm::RefreshButtons() {
  // A key made of spaces counts as no key.
  const bool key = !TrimSpaces(fAPIKey).empty();
  fOk->setEnabled(key);
  fRetry->setEnabled(key);
}

// Locks the key during a download and afterwards offers Retry in place of OK. CanClose calls it
// before it knows whether the result is accepted, so it must suit both cases.
void TMeteoWebForm::SetRunning(bool aRunning) {
  fKeyEdit->setReadOnly(aRunning);
  if (!aRunning) {
    fCancel->show();
    fOk->hide();
    fRetry->show();
  }
}

void TMeteoWebForm::ShowStatus(const tErrorRec& aStatus) {
  QPalette pal = fWarning->palette();
  // The severity's colour; an information in dark blue.
  pal.setColor(QPalette::WindowText, QColorOfBgr(GetErrorColor(aStatus.ErrCode, 0xCD0000)));
  fWarning->setPalette(pal);
  fWarning->setText(MetWebQ(aStatus.EMessage));
  fWarning->setToolTip(fWarning->text());
}

// Writes a value both to the field in memory and to the preferences document. An empty value is
// dropped unless aEvenEmpty is set, so a try in which the service accepted no key leaves the
// stored one alone. Without InitVar nothing happens.
void TMeteoWebForm::StorePreference(const char* aKey, const std::string& aValue, bool aEvenEmpty) {
  if (!InitVar || (aValue.empty() && !aEvenEmpty)) return;
  const std::string key = aKey;
  // A name outside these four gives null: it still goes into the document, but no field in memory
  // follows it.
  std::string* field = key == "SolarAnywhereAPIKey" ? &InitVar->SolarAnywhereAPIKey
                       : key == "SolargisAPIKey"      ? &InitVar->SolargisAPIBasicKey
                       : key == "SolcastAPIKey"       ? &InitVar->SolcastAPIKey
                       : key == "SolcastEmail"        ? &InitVar->SolcastEmail
                                                      : nullptr;
  if (field != nullptr) *field = aValue;
  InitVar->Document().Set("API", aKey, aValue);
  // The Solargis key waits for the preferences to be written with the others.
  if (key == "SolargisAPIKey") return;
  // A failed write is logged and does not stop the import; the value stays in memory for this run.
  const tErrorRec w = InitVar->WriteIniFile();
  if (w.HasFatalError()) WriteLogMsg("preferences not written: " + w.EMessage, "TMeteoWebForm", "StorePreference", ltWarn);
}

// Returns mrOk once the data are taken, or mrNone to keep the dialog open for another try.
int TMeteoWebForm::CanClose() {
  // The download runs on a worker under the shared progress window, whose Abort button, elapsed time and service
  // messages stand for the dialog's own: run on the interface's thread it would freeze the window, Abort included,
  // for up to the five minutes of the service's time-out.
  fAbort = false;
  fWarning->clear();
  SetRunning(true);
  fReader->OutDir = fScratch.path().toStdString();
  TThreadProgressForm progress(this, ServiceName());
  // Abort reaches fAbort by two ways: this refresh, which sees it even while the download reports
  // nothing, and the report below, whose Update returns false.
  progress.OnRefresh = [this](TThreadProgressForm& aForm) {
    if (aForm.Sink().AbortRequested()) fAbort = true;
    if (OnProgress) OnProgress(aForm);
  };
  progress.Run([this](TProgressSink& aSink) {
    const TDownloadProgress report = [this, &aSink](const std::string& aText) {
      const bool go = aSink.Update(0, aText);
      if (!go) fAbort = true;
      return go;
    };
    // This runs on the worker: an override of Download must not touch widgets directly. fOutcome
    // is written here and read below only after Run has returned.
    fOutcome = Download(fAbort, report);
    return fOutcome.Status.HasNoFatalError();
  });
  // An aborted download may end with whatever error the broken transfer left, or with none; it is
  // given the one abort status, so that ShowStatus tells the user what happened.
  if (fOutcome.Aborted && fOutcome.Status.ErrCode != efIMP_ImportAborted) fOutcome.Status.SetError(efIMP_ImportAborted);
  // The key the service took is kept for the next time, on this thread, whatever came after.
  StorePreference(KeyPrefName(), fOutcome.AcceptedKey);
  // The fields are released before AfterDownload, which then has the last word on the buttons that
  // fit the outcome.
  SetRunning(false);
  if (AfterDownload()) return mrOk;
  return mrNone;
}

// True lets the dialog close. On an error or an abort nothing is taken from the reader, and the
// dialog's site stays as it was for the next try.
bool TMeteoWebForm::AfterDownload() {
  if (fOutcome.Status.HasFatalError() || fOutcome.Aborted) {
    ShowStatus(fOutcome.Status);
    return false;
  }
  TakeResult();
  return true;
}

// Makes the downloaded site the dialog's own and names the results. The order matters: the site
// gets its file name first, because the meteo data's source text is built from it.
void TMeteoWebForm::TakeResult() {
  TMeteoImport& m = *fReader;
  fGeoSite.CopyInst(m.SiteMet);
  fGeoSite.NomF = fGeoSite.NomFDefault();
  fGeoSite.ResetModifState();
  // With a site file named A and a source text B, this gives "A -- B".
  m.SiteMet.SourceValM = fGeoSite.NomF + " -- " + fGeoSite.SourceValM;
  m.NomF = m.NomFDefault();
  m.SetModified(true);
  m.SetObjectEdited();
  // With SiteM "A", SourceM "B" and TypeM "TMY", as the forms set it, the comment reads "A;B;TMY".
  m.Comment = m.SiteM + ";" + m.SourceM + ";" + m.TypeM;
}

// ------------------------------------------------------------------------------------------------ SolarAnywhere

TMeteoSolarAnywhereForm::TMeteoSolarAnywhereForm(QWidget* aParent, const TGeoSite& aSite)
    : TMeteoWebForm(aParent, QStringLiteral("MeteoSolarAnywhereForm"), aSite) {
  SetHelpScreen(kSolarAnywhereHelpTopic);
  auto reader = std::make_unique<TReadSolarAnywhereAPI>(&fGeoSite, 10000);
  // The reader has its own site, which starts equal to the dialog's; TakeResult copies it back
  // after the download.
  reader->SiteMet.CopyInst(fGeoSite);
  reader->IsSourceUT = false;
  reader->TypeM = "TMY";
  reader->SourceTypeFmt = tSourceTypeMet::stSolarAnywhereAPI;
  reader->SiteMet.SetSourceType(tSourceTypeMet::stSolarAnywhereAPI);
  // The data's source as the meteo file names it: the service's own name, not the site's former source.
  reader->SiteMet.SourceValM = SourceValMDefault(reader->SiteMet);
  reader->NomFSource = reader->NomFDefault();
  reader->SiteM = reader->SiteMet.NomF;
  // Taken after SourceValM is set above: earlier, it would carry the site's former source.
  reader->SourceM = reader->SiteMet.SourceValM;
  fReader = std::move(reader);
  fAPIKey = ImportWebSettings().SolarAnywhereKey;
  // The provider's API support page, where a key is made: its address shown.
  fDataLink = new QLabel(this);
  fDataLink->setObjectName(QStringLiteral("SolarAnywhereDataLinkLabel"));
  fLink->setObjectName(QStringLiteral("SolarAnywhereLinkLabel"));
  fDataLink->setOpenExternalLinks(true);
  fFields->addWidget(fDataLink, 1, 0, 1, fFields->columnCount());
  // The provider's mark under its link, written in words: the program ships no picture of another
  // company's logo.
  auto* logo = new QLabel(QStringLiteral("<b>SolarAnywhere\u00AE</b>"), this);
  logo->setObjectName(QStringLiteral("SolarAnywhereImage"));
  fFields->addWidget(logo, 2, 0, 1, fFields->columnCount());
}

// Retry stays hidden until a first download has ended, when SetRunning shows it in place of OK.
void TMeteoSolarAnywhereForm::OnExecute() {
  TransferController().AddRecString(kSolarAnywhereKeyId, 0, fAPIKey, fKeyEdit);
  fRetry->hide();
  RefreshButtons();
}

void TMeteoSolarAnywhereForm::SetTextLanguage() {
  TMeteoWebForm::SetTextLanguage();
  setWindowTitle(MetWebText("RegisterWithXX", ServiceName()));
  fTitle->setText(MetWebText("LearnCreateAPIKeyXX", QString()));
  const std::string site = ImportWebSettings().SolarAnywhereSiteUrl;
  const QString home = MetWebQ(site);
  // Both texts go in with one call to arg, which replaces them in a single pass: a percent
  // sequence inside the address, such as %20, is not mistaken for a place marker.
  fLink->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(home.toHtmlEscaped(), MetWebText("LearnMoreAboutXX", ServiceName())));
  // The path is appended as it stands, so the configured site address has to end with a slash.
  const QString api = MetWebQ(site + "support/using-solaranywhere/api");
  // The marker %1 appears twice and one argument fills both: the address is the link's target and
  // its visible text.
  fDataLink->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(api.toHtmlEscaped()));
  fKeyEdit->setToolTip(MetWebText("LearnCreateAPIKeyXX", api));
}

TWebDownloadOutcome TMeteoSolarAnywhereForm::Download(const std::atomic<bool>& aAbort,
                                                      const TDownloadProgress& aProgress) {
  // The cast holds because this form's constructor made the reader of that very type. A client
  // given through HttpClient replaces the reader's own.
  auto& reader = static_cast<TReadSolarAnywhereAPI&>(*fReader);
  if (HttpClient) reader.SetHttpClient(HttpClient);
  return DownloadSolarAnywhere(reader, fAPIKey, aAbort, Clock, aProgress);
}

// ------------------------------------------------------------------------------------------------ Solargis

TMeteoSolargisForm::TMeteoSolargisForm(QWidget* aParent, const TGeoSite& aSite)
    : TMeteoWebForm(aParent, QStringLiteral("MeteoSolargisForm"), aSite, brOKCancel | brClose | brCloseCancels | brHelp) {
  SetHelpScreen(kSolargisHelpTopic);
  auto reader = std::make_unique<TReadSolargisAPI>(&fGeoSite, 100000);
  reader->SiteMet.CopyInst(fGeoSite);
  reader->IsSourceUT = false;
  reader->TypeM = "TMY";
  reader->SourceTypeFmt = tSourceTypeMet::stSolargisAPI;
  reader->SiteMet.SetSourceType(tSourceTypeMet::stSolargisAPI);
  fReader = std::move(reader);
  fAPIKey = ImportWebSettings().SolargisKey;
  fAck = new QCheckBox(this);
  fAck->setObjectName(QStringLiteral("AcknowledgementCBox"));
  fRequestEdit = NewEdit(QStringLiteral("RequestIDEdit"), 0);
  fPaste = new QPushButton(this);
  fPaste->setObjectName(QStringLiteral("PasteIDBtn"));
  fCopy = new QPushButton(this);
  fCopy->setObjectName(QStringLiteral("CopyIDBtn"));
  // The provider's API products, where a key is bought: the page's address shown, the click telling the provider
  // which program sent the user.
  fDataLink = new QLabel(this);
  fDataLink->setObjectName(QStringLiteral("SolargisDataLinkLabel"));
  fLink->setObjectName(QStringLiteral("SolargisLinkLabel"));
  fDataLink->setOpenExternalLinks(true);
  fFields->addWidget(fDataLink, 3, 0, 1, fFields->columnCount());
  fFields->addWidget(fAck, 1, 1, 1, 2);
  AddRow(fFields, 2, {"RequestID", toCapital}, fRequestEdit, {}, QStringLiteral("RequestIDEdit"));
  auto* ids = new QHBoxLayout;
  ids->addWidget(fPaste);
  ids->addWidget(fCopy);
  fFields->addLayout(ids, 2, 2);
  // Wait asks again for the data of the request, as OK does; Close leaves as Cancel does.
  fWait = ButtonRow()->AddButton(QStringLiteral("WaitBtn"), {"Wait", toCapital}, [this] { accept(); });
  fClose = ButtonRow()->Button(brClose);
  connect(fPaste, &QPushButton::clicked, this, [this] {
    // The cut to 40 characters comes before the trim, so spaces copied in front of the id use up
    // part of it: two of them leave room for 38.
    fRequestID = TrimSpaces(QApplication::clipboard()->text().left(40).toStdString());
    // The field must show the new id before Update, which begins by reading the controls back and
    // would otherwise restore the old text over it.
    TransferController().StoreVariables();
    Update();
  });
  connect(fCopy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(MetWebQ(fRequestID)); });
  connect(fAck, &QCheckBox::clicked, this, [this] { Update(); });
  connect(fRequestEdit, &QLineEdit::textEdited, this, [this] {
    TransferController().RestoreVariables();
    Update();
  });
  // Replaces the callback set by the base constructor, which judges the key alone; here the
  // acknowledgement and the request id count too.
  TransferController().OnVariableChanged = [this] { Update(); };
}

void TMeteoSolargisForm::OnExecute() {
  TTransferController& tc = TransferController();
  tc.AddRecString(kSolargisKeyId, 320, fAPIKey, fKeyEdit);
  tc.AddRecBoolean(kSolargisAckId, fAcknowledgement, fAck);
  tc.AddRecString(kSolargisRequestId, 50, fRequestID, fRequestEdit);
  SetButtons(0);
  Update();
}

// Works out from the fields whether a download may start. With a key and a request id it may,
// without the tick; with a key and no id, only once the box is ticked; without a key, never.
void TMeteoSolargisForm::Update() {
  TransferController().RestoreVariables();
  const bool collect = !TrimSpaces(fRequestID).empty();
  // An id means that an existing request is being collected, so the acknowledgement is taken as
  // given and its box hidden.
  fAck->setVisible(!collect);
  if (collect) fAcknowledgement = true;
  const bool ready = fAcknowledgement && !TrimSpaces(fAPIKey).empty();
  fOk->setEnabled(ready);
  fRetry->setEnabled(ready);
  fWait->setEnabled(ready);
}

// Chooses the visible buttons for a stage of the dialog: 0 at opening, 1 after an error to be
// corrected in the fields, 2 after other failures, 3 after a read time-out, 4 during a download.
// Stages 0 and 1 offer OK, Cancel and Paste; 2 offers Retry, Close and Copy; 3 has Wait in place
// of Retry; 4 leaves Copy alone of these.
void TMeteoSolargisForm::SetButtons(int aMode) {
  fMode = aMode;
  fOk->setVisible(aMode <= 1);
  fCancel->setVisible(aMode <= 1);
  fPaste->setVisible(aMode <= 1);
  fRetry->setVisible(aMode == 2);
  fWait->setVisible(aMode == 3);
  fClose->setVisible(aMode == 2 || aMode == 3);
  fCopy->setVisible(aMode >= 2);
}

// The end of a run only releases the fields and leaves the buttons at stage 4. Each path of
// AfterDownload that keeps the dialog open must therefore call SetButtons, or the user would have
// no button to try again with.
void TMeteoSolargisForm::SetRunning(bool aRunning) {
  fKeyEdit->setReadOnly(aRunning);
  fRequestEdit->setReadOnly(aRunning);
  fAck->setEnabled(!aRunning);
  if (aRunning) SetButtons(4);
}

void TMeteoSolargisForm::SetTextLanguage() {
  TMeteoWebForm::SetTextLanguage();
  setWindowTitle(UiText("SolargisAPIImport"));
  fTitle->setText(MetWebText("LearnCreateAPIKeyXX", QString()));
  const QString page = MetWebQ(ImportWebSettings().SolargisHelpUrl);
  fLink->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(page.toHtmlEscaped(), MetWebText("LearnMoreAboutXX", ServiceName())));
  const std::string site = ImportWebSettings().SolargisSiteUrl;
  const QString shown = MetWebQ(site + "products/api/");
  const QString opened =
      MetWebQ(site + "products/api/from-external/?utm_source=tarvik&utm_medium=integrator&utm_campaign=tmy-api");
  // The query in the target holds ampersands, which must be escaped inside the attribute.
  fDataLink->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(opened.toHtmlEscaped(), shown.toHtmlEscaped()));
  fAck->setText(UiText("AcknowledgeSolargisToken", toCapital));
  fKeyEdit->setToolTip(UiText("EnterExistingSolargisAPIKey"));
  fRequestEdit->setToolTip(UiText("EnterRequestID"));
  fPaste->setToolTip(UiText("PasteRequestIDCB", toCapital));
  fCopy->setToolTip(UiText("CopyRequestIDCB", toCapital));
  fPaste->setText(UiText("Paste", toCapital));
  fCopy->setText(UiText("Copy", toCapital));
}

TWebDownloadOutcome TMeteoSolargisForm::Download(const std::atomic<bool>& aAbort, const TDownloadProgress& aProgress) {
  auto& reader = static_cast<TReadSolargisAPI&>(*fReader);
  if (HttpClient) reader.SetHttpClient(HttpClient);
  // The id of a new request is shown as soon as the service gives it, while the data are still prepared.
  const auto showId = [this](const std::string& aId) {
    // The id arrives on the worker, while widgets belong to the interface's thread, so the update
    // is queued there. The lambda holds a copy of the id because the reference may no longer be
    // valid when it runs.
    QMetaObject::invokeMethod(
        this,
        [this, aId] {
          fRequestID = aId;
          TransferController().StoreVariables();
        },
        Qt::QueuedConnection);
  };
  const std::string key = fAPIKey, id = fRequestID;  // the main thread writes the id the service gives
  return DownloadSolargis(reader, key, id, aAbort, Clock, aProgress, showId);
}

bool TMeteoSolargisForm::AfterDownload() {
  // The request the service gave is kept: a later start collects it instead of paying for another.
  if (!fOutcome.RequestId.empty()) fRequestID = fOutcome.RequestId;
  // The id has to be in its field before the calls to Update below, which read the fields back.
  TransferController().StoreVariables();
  const int code = fOutcome.Status.ErrCode;
  if (fOutcome.Status.HasFatalError() || fOutcome.Aborted) {
    ShowStatus(fOutcome.Status);
    // For these errors the dialog returns to the stage with OK and Paste, where the key or the
    // request id can be changed before the next try.
    if (code == efIMP_Solargis_RegInvalidAPIKey || code == efIMP_Solargis_ReqInvalidID ||
        code == efIMP_Solargis_ReqUnauthorized || code == efIMP_Solargis_ReqThrottled) {
      fAck->setEnabled(true);
      SetButtons(1);
    } else if (code == efAPI_ReadTimeout) {
      // After a time-out the request may still be in preparation: Wait runs the download again,
      // with the id kept above if the service gave one.
      SetButtons(3);
    } else {
      SetButtons(2);
    }
    Update();
    return false;
  }
  // Compares the site asked for with the site of the data, which may differ when the request id
  // was made for another place. It must come before TakeResult, which overwrites fGeoSite with the
  // data's site and would make the distance 0. A distance of exactly 1.0 passes without a
  // question.
  const double km = fGeoSite.DistanceSite(fReader->SiteMet);
  if (km > 1.0) {
    const QString text = UiText("ImportedDifferentLocation", toCapital) + QStringLiteral("\r\n\n") +
                         UiText("DoYouAgreeReplaceSiteFromData", toCapital);
    // AskLocation, when set, answers in place of the message box: 1 accepts the data's site, any
    // other value refuses it.
    const int answer = AskLocation ? AskLocation(text)
                                   : (QMessageBox::warning(this, UiText("Warning"), text,
                                                           QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok
                                          ? 1
                                          : 2);
    if (answer != 1) {
      tErrorRec refused;
      // A refusal is shown as an invalid request id, and the dialog stays open with Retry, Close
      // and Copy.
      refused.SetError(efIMP_Solargis_ReqInvalidID, {}, ImportWebSettings().SolargisSiteUrl + "docs/product-guides/api-tmy");
      ShowStatus(refused);
      SetButtons(2);
      fAck->setEnabled(true);
      return false;
    }
  }
  TakeResult();
  return true;
}

// ------------------------------------------------------------------------------------------------ Solcast

TMeteoSolcastForm::TMeteoSolcastForm(QWidget* aParent, const TGeoSite& aSite)
    : TMeteoWebForm(aParent, QStringLiteral("MeteoSolcastForm"), aSite) {
  SetHelpScreen(kSolcastHelpTopic);
  auto reader = std::make_unique<TReadSolcastAPI>(&fGeoSite);
  reader->SiteMet.CopyInst(fGeoSite);
  // The two other forms set this to false: keep the difference when aligning the constructors.
  reader->IsSourceUT = true;
  reader->TypeM = "TMY";
  reader->SourceTypeFmt = tSourceTypeMet::stSolcast;
  reader->SiteMet.SetSourceType(tSourceTypeMet::stSolcast);
  reader->SiteMet.SourceValM = SourceValMDefault(reader->SiteMet);
  reader->NomFSource = reader->NomFDefault();
  reader->SiteM = reader->SiteMet.NomF;
  reader->SourceM = reader->SiteMet.SourceValM;
  fReader = std::move(reader);
  fAPIKey = ImportWebSettings().SolcastKey;
  // Without InitVar the address simply starts empty.
  if (InitVar) fEmail = InitVar->ReadString("API", "SolcastEmail");
  fEmailEdit = AddWideRow(1, "Email", QStringLiteral("EmailEdit"));
  // The address field is created after the key field, so Qt would otherwise visit the key first.
  setTabOrder(fEmailEdit, fKeyEdit);
  // Where a registered user finds the key: the provider's toolkit page for this program.
  fToolkitLink = new QLabel(this);
  fToolkitLink->setObjectName(QStringLiteral("SolcastToolkitLinkLabel"));
  fLink->setObjectName(QStringLiteral("SolcastLinkLabel"));
  fToolkitLink->setOpenExternalLinks(true);
  fFields->addWidget(fToolkitLink, 2, 0, 1, fFields->columnCount());
  // Creates the two hint labels in one loop, in rows 3 and 4; each tuple holds the address of the
  // member to fill.
  for (auto [label, name, row] : {std::tuple{&fEmailInfo, "EmailInfoLabel", 3}, std::tuple{&fKeyInfo, "APIKeyInfoLabel", 4}}) {
    *label = new QLabel(this);
    (*label)->setObjectName(QString::fromLatin1(name));
    (*label)->setWordWrap(true);
    fFields->addWidget(*label, row, 1, 1, 2);
  }
}

void TMeteoSolcastForm::OnExecute() {
  TTransferController& tc = TransferController();
  tc.AddRecString(kSolcastEmailId, 320, fEmail, fEmailEdit);
  tc.AddRecString(kSolcastKeyId, 32, fAPIKey, fKeyEdit);
  fRetry->hide();
  // Nothing is sent before the user asks for it: the keyboard starts on Cancel.
  QTimer::singleShot(0, fCancel, [c = QPointer<QPushButton>(fCancel)] {
    if (c) c->setFocus();
  });
  // A new account needs no key: the service gives one.
  RefreshButtons();
  TransferController().OnVariableChanged = [this] { RefreshButtons(); };
}

void TMeteoSolcastForm::SetRunning(bool aRunning) {
  // Each OK runs the registration and the import again whole: OK stays, with no Retry beside it.
  fKeyEdit->setReadOnly(aRunning);
  fEmailEdit->setReadOnly(aRunning);
}

// Sets aside the base's rule that a key is needed, since an empty key is a valid start here. The
// base's callbacks reach this override, so typing in the key field never disables OK.
void TMeteoSolcastForm::RefreshButtons() {
  fOk->setEnabled(true);
  fRetry->setEnabled(true);
}

void TMeteoSolcastForm::SetTextLanguage() {
  TMeteoWebForm::SetTextLanguage();
  setWindowTitle(MetWebText("RegisterWithXX", ServiceName()));
  fTitle->setText(MetWebText("EnterValidEmailForXX", ServiceName()));
  fEmailEdit->setToolTip(MetWebText("EnterValidEmailForXX", ServiceName()));
  // The hints repeat the tooltips, so each tooltip must be set before its label.
  fEmailInfo->setText(fEmailEdit->toolTip());
  fKeyEdit->setToolTip(MetWebText("EnterXXAPIKey", ServiceName()));
  fKeyInfo->setText(fKeyEdit->toolTip());
  const QString page = MetWebQ(ImportWebSettings().SolcastInfoUrl);
  fLink->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(page.toHtmlEscaped(), MetWebText("LearnMoreAboutXX", ServiceName())));
  const QString toolkit = MetWebQ(ImportWebSettings().SolcastToolkitUrl);
  fToolkitLink->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(toolkit.toHtmlEscaped(), MetWebText("FindAPIKeyAtXX", toolkit).toHtmlEscaped()));
}

// The progress callback is not used: during this download Abort arrives only through the progress
// window's refresh in CanClose.
TWebDownloadOutcome TMeteoSolcastForm::Download(const std::atomic<bool>& aAbort, const TDownloadProgress&) {
  auto& reader = static_cast<TReadSolcastAPI&>(*fReader);
  if (HttpClient) reader.SetHttpClient(HttpClient);
  // Read on the worker; SetRunning has made both fields read-only, so the user cannot edit them
  // meanwhile.
  fRegistration.Email = fEmail;
  fRegistration.APIKey = fAPIKey;
  TCurlHttpClient curl;
  // The local client serves when no other was given, and it lives until the call returns. The cast
  // gives both branches the common interface type that the conditional needs.
  return DownloadSolcast(reader, HttpClient ? *HttpClient : static_cast<IHttpClient&>(curl), fRegistration, aAbort);
}

bool TMeteoSolcastForm::AfterDownload() {
  // Comes before the test for errors, so that an account made in this try is kept even when the
  // import after it fails.
  if (fOutcome.Registered) {
    // The registration went through: the address (and the key, stored with the other services' keys in the
    // preferences, which only their user may read) are the user's from now on.
    if (!fOutcome.AcceptedKey.empty()) fAPIKey = fOutcome.AcceptedKey;
    // Trimmed as the registration sent it: the address stored is the one the account was made for.
    StorePreference("SolcastEmail", TrimSpaces(fEmail));
    // An empty key is stored too: otherwise the key of a former account would stay beside the new
    // address.
    StorePreference("SolcastAPIKey", fAPIKey, true);
    TransferController().StoreVariables();
  }
  if (fOutcome.Status.HasFatalError() || fOutcome.Aborted) {
    ShowStatus(fOutcome.Status);
    return false;
  }
  TakeResult();
  return true;
}

namespace {
// 0 is SolarAnywhere, 1 is Solargis, and any other number gives Solcast.
std::unique_ptr<TMeteoWebForm> MakeMeteoWebForm(int aService, QWidget* aOwner, const TGeoSite& aSite) {
  if (aService == 0) return std::make_unique<TMeteoSolarAnywhereForm>(aOwner, aSite);
  if (aService == 1) return std::make_unique<TMeteoSolargisForm>(aOwner, aSite);
  return std::make_unique<TMeteoSolcastForm>(aOwner, aSite);
}
}  // namespace

// Runs the dialog and leaves the result in a new temporary folder, with its path in aMeteoPath.
// Any result other than mrOk is passed on; a folder or file that cannot be written gives mrCancel.
// In all these cases bSite and aMeteoPath keep their values.
int RunMeteoServiceDialog(int aService, QWidget* aOwner, TGeoSite& bSite, std::string& aMeteoPath) {
  std::unique_ptr<TMeteoWebForm> form = MakeMeteoWebForm(aService, aOwner, bSite);
  const int result = form->Execute();
  if (result != mrOk) return result;
  // The year is written again outside the dialog's own folder, which goes with the dialog.
  std::string tmpl = (std::filesystem::temp_directory_path() / "tarvik_service_XXXXXX").string();
  // mkdtemp replaces the six X in place, so tmpl holds the real folder name from here on.
  if (::mkdtemp(tmpl.data()) == nullptr) return mrCancel;
  TMeteoImport& m = form->Meteo();
  const std::string name = m.NomF.empty() ? m.NomFDefault() : m.NomF;
  if (m.WriteObj(name, tmpl).HasFatalError()) return mrCancel;
  aMeteoPath = (std::filesystem::path(tmpl) / name).string();
  bSite.CopyInst(form->GeoSite());
  return mrOk;
}

// Same dialog, with the result handed over in memory. If the user does not finish with mrOk,
// neither bSite nor bMeteo is changed.
bool RunMeteoWebDownload(QWidget* aParent, int aService, TGeoSite& bSite, std::unique_ptr<TMeteo>& bMeteo) {
  std::unique_ptr<TMeteoWebForm> form = MakeMeteoWebForm(aService, aParent, bSite);
  if (form->Execute() != mrOk) return false;
  bMeteo = std::make_unique<TMeteo>();
  // Copied because the reader belongs to the form and is destroyed with it on return.
  bMeteo->CopyInst(form->Meteo());
  bSite.CopyInst(form->GeoSite());
  return true;
}

}  // namespace tarvik::ui
