/*
 * Runs the dialog that fills a caller's horizon from a file or a web service. Prepare ties the
 * form to the horizon and to a new THorizonImportSession, then OnExecute binds the controls to
 * variables of the form, the session and the horizon. A changed control updates the session, and
 * Refresh derives texts, visibility and enabling from it. OnChoose and OnWeb first pull the typed
 * values in, run a reader, hand the outcome to the session and call Refresh again. The session's
 * state alone decides whether OK is enabled.
 */
#include "ui/site/horizon_import_form.h"
#include "ui/framework/value_text.h"

#include <filesystem>

#include <cmath>
#include <limits>

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/environment/analytics.h"
#include "base/environment/init_var.h"
#include "base/environment/web_services.h"
#include "base/objects/obj_pv_types.h"
#include "meteo/import/web_settings.h"
#include "site/horizon.h"
#include "ui/framework/file_dialogs.h"
#include "ui/framework/object_choice_dialog.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/framework/ui_text.h"
#include "ui/site/horizon_form.h"

namespace tarvik::ui {

namespace {
// Ids of the transfer records made in OnExecute; each belongs to one record, so a new control
// needs a number not yet taken.
enum : int {
  kHifCommentId = 100,
  kHifTarvikId = 101,
  kHifMeteonormId = 102,
  kHifCsvId = 103,
  kHifPvgisId = 104,
  kHifMeteonormApiId = 105,
  kHifFileNameId = 110,
  kHifNorthId = 120,
  kHifRotationId = 121,
  kHifLatitudeId = 130,
  kHifLongitudeId = 131,
  kHifVersionId = 200,
};
// The usage statistics count the imports by source.
void HorizonImportEvent(const char* aName) {
  // Without an analytics object nothing is counted, and the result of AddEvent is dropped, so
  // counting has no say in whether an import goes on.
  if (TAnalytics* a = GlobalAnalytics()) (void)a->AddEvent("Horizon", "Horizon_Import", aName, 1);
}
}  // namespace

// Only builds and lays out the controls. The titles and button texts come from SetTextLanguage,
// and the value bindings from OnExecute. fHorizon and fSession are still null here, so the
// constructor must not use them; the two click handlers do, but they run later.
THorizonImportForm::THorizonImportForm(QWidget* aParent) : TFormAnc(aParent, QStringLiteral("HorizonImportForm")) {
  setObjectName(QStringLiteral("HorizonImportForm"));
  SetHelpScreen(kHorizonImportHelpTopic);
  auto* layout = new QVBoxLayout(this);
  fHead = new QLabel(this);
  fHead->setStyleSheet(QStringLiteral("font-weight: bold;"));
  auto* head = new QHBoxLayout;
  head->addWidget(fHead, 1);
  head->addWidget(AddHelpButton(this, kHorizonImportHelpTopic, "HorizonImportHelpBtn"));
  layout->addLayout(head);
  auto* sources = new QHBoxLayout;
  fFiles = new QGroupBox(this);
  auto* fl = new QVBoxLayout(fFiles);
  fTarvik = new QRadioButton(fFiles);
  fMeteonorm = new QRadioButton(fFiles);
  fCsv = new QRadioButton(fFiles);
  for (QRadioButton* b : {fTarvik, fMeteonorm, fCsv}) fl->addWidget(b);
  sources->addWidget(fFiles);
  fWebSources = new QGroupBox(this);
  auto* wl = new QGridLayout(fWebSources);
  fMeteonormApi = new QRadioButton(fWebSources);
  fUnavailable = new QLabel(fWebSources);
  fUnavailable->setWordWrap(true);
  fUnavailable->setStyleSheet(QStringLiteral("color: gray;"));
  fPvgis = new QRadioButton(fWebSources);
  wl->addWidget(fMeteonormApi, 0, 0, 1, 2);
  wl->addWidget(fUnavailable, 1, 0, 1, 2);
  wl->addWidget(fPvgis, 2, 0, 1, 2);
  fVersion = AddRow(wl, 3, {"Version", toCapital}, new QComboBox(fWebSources), {}, QStringLiteral("pvgisVersion"));
  sources->addWidget(fWebSources);
  layout->addLayout(sources);

  fFileParams = new QGroupBox(this);
  auto* pl = new QGridLayout(fFileParams);
  fRotation = AddRow(pl, 0, {"AzimuthRotationDirection", toCapital}, new QComboBox(fFileParams), {},
                     QStringLiteral("rotationDirection"));
  fNorth = AddEditRow(pl, 1, {"NorthAzimuthAngle", toCapital}, {}, QStringLiteral("northAzimuth"), 0);
  // The page on the file's conventions, beside them.
  pl->addWidget(AddHelpButton(fFileParams, kHorizonImportHelpTopic, "AlbedoHelpBtn"), 0, 3, Qt::AlignRight);
  layout->addWidget(fFileParams);

  fInfo = new QLabel(this);
  fInfo->setObjectName(QStringLiteral("info"));
  fInfo->setWordWrap(true);
  fInfo->setMinimumHeight(70);
  fInfo->setStyleSheet(QStringLiteral("background: #DEE8F8; padding: 4px;"));
  layout->addWidget(fInfo);

  auto* fields = new QGridLayout;
  fComment = AddEditRow(fields, 0, {"Description", toCapital, QStringLiteral(": ")}, {}, QStringLiteral("description"), 0);
  fSource = AddEditRow(fields, 1, {"ImportedFileName", toCapital, QStringLiteral(": ")}, {},
                       QStringLiteral("importedFile"), 0);
  // Display only: the name comes from the horizon's NomF, which ReadFile sets, and is not typed by
  // the user.
  fSource->setEnabled(false);
  layout->addLayout(fields);

  fCoords = new QGroupBox(this);
  auto* cl = new QGridLayout(fCoords);
  fLat = AddEditRow(cl, 0, {"Latitude", toCapital}, {}, QStringLiteral("latitude"), 0);
  fLon = AddEditRow(cl, 1, {"Longitude", toCapital}, {}, QStringLiteral("longitude"), 0);
  layout->addWidget(fCoords);

  auto* buttons = new QHBoxLayout;
  fChoose = new QPushButton(this);
  fChoose->setObjectName(QStringLiteral("ChooseBtn"));
  fWeb = new QPushButton(this);
  fWeb->setObjectName(QStringLiteral("ImportFromWebBtn"));
  buttons->addWidget(fChoose);
  buttons->addWidget(fWeb);
  TButtonRow* row = AddButtonRow(buttons, brOKCancel);
  fOk = row->OkButton();
  fCancel = row->CancelButton();
  layout->addStretch(1);
  layout->addLayout(buttons);

  connect(fChoose, &QPushButton::clicked, this, [this] { OnChoose(); });
  connect(fWeb, &QPushButton::clicked, this, [this] { OnWeb(); });

  // The default chooser, which a caller may replace through the public member. It must answer a
  // path, or an empty string for a cancelled choice, because OnChoose stops on an empty one.
  ChooseFile = [this](tSourceTypeHor aSource) -> QString {
    const QString folder = QString::fromStdString(ObjPVTypeDir(pvHorizon));
    if (aSource == shTarvik) {
      TObjectChoiceDialog choice(this, folder, QStringLiteral(".HOR"), QString());
      return choice.exec() == mrOpenObject ? choice.ChosenFile() : QString();
    }
    TCustomOpenDialogVista open(this);
    // The folder from the settings wins when it is set; with no InitVar or an empty HorizonPath
    // the dialog opens in the program's own horizon folder.
    open.DefaultFolder = InitVar && !InitVar->HorizonPath.empty() ? QString::fromStdString(InitVar->HorizonPath) : folder;
    if (aSource == shMeteonorm) {
      open.Title = UiText("MeteonormSoftwareProfile", toCapital);
      open.FileTypes = UiText("MeteonormFile", toCapital) + QStringLiteral(" (*.hor)");
    } else {
      open.Title = UiText("StandardCSVHorizonFile", toCapital);
      // The two filters, parted by ";;", only narrow the list of files. The filter picked is not
      // passed on: ReadFile gets the path alone and finds the format by trying its readers.
      open.FileTypes = UiText("CSVHorizonFile", toCapital) + QStringLiteral(" (*.csv *.txt *.hor);;") +
                       UiText("DiscontinuedFormat", toCapital) + QStringLiteral(" (*.hor *.txt)");
    }
    return open.Execute() ? open.FileName : QString();
  };
}

THorizonImportForm::~THorizonImportForm() = default;

// Gives nullptr for a source without a button, such as shNone. SetTextLanguage uses the result
// untested, so a source added to its list needs a case here first.
QRadioButton* THorizonImportForm::SourceButton(tSourceTypeHor aSource) const {
  switch (aSource) {
    case shTarvik: return fTarvik;
    case shMeteonorm: return fMeteonorm;
    case shCSV: return fCsv;
    case shMeteonormAPI: return fMeteonormApi;
    case shPVGIS: return fPvgis;
    default: return nullptr;
  }
}

// Prepare has to come before the base class runs the dialog, since OnExecute dereferences both
// fSession and fHorizon.
int THorizonImportForm::Execute(TStoredHorizon& aHorizon) {
  Prepare(aHorizon);
  return TFormAnc::Execute();
}

// Keeps a pointer to aHorizon, and the session keeps a reference to it, so the caller's object
// must outlive the use of the form. The new session starts with no source and no error, whatever
// an earlier import left.
void THorizonImportForm::Prepare(TStoredHorizon& aHorizon) {
  fHorizon = &aHorizon;
  fSession = std::make_unique<THorizonImportSession>(aHorizon);
}

void THorizonImportForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("HorizonReadImport", toCapital));
  fHead->setText(UiText("HorizonProfile", toCapital) + QStringLiteral(" - ") + UiText("Source"));
  fFiles->setTitle(UiText("HorizonFromFiles", toCapital));
  fWebSources->setTitle(UiText("HorizonFromWebSources", toCapital));
  for (tSourceTypeHor s : {shTarvik, shMeteonorm, shCSV, shMeteonormAPI, shPVGIS})
    SourceButton(s)->setText(QString::fromStdString(HorizonSourceLabel(s)));
  fUnavailable->setText(QString::fromStdString(THorizonImportSession::UnavailableReason(shMeteonormAPI)));
  fFileParams->setTitle(UiText("UsedParameterSF", toCapital));
  // The combo is filled in OnExecute, so it may still be empty when the texts are set. Once
  // filled, its items are renamed in place, which keeps the current selection.
  if (fRotation->count() == 2) {
    fRotation->setItemText(0, UiText("AntitrigonometricCW", toCapital));
    fRotation->setItemText(1, UiText("TrigonometricCCW", toCapital));
  }
  fCoords->setTitle(UiText("GeographicalCoord", toCapital));
  fChoose->setText(UiText("Choose", toCapital));
  fWeb->setText(UiText("ImportFromWeb", toCapital));
}

void THorizonImportForm::OnExecute() {
  TTransferController& c = TransferController();
  THorizonImportSession& s = *fSession;
  c.AddRecString(kHifCommentId, 150, fHorizon->Comment, fComment);
  c.AddRecString(kHifFileNameId, 150, fHorizon->NomF, fSource);
  // The five radio buttons share one byte, each record giving the value its button stands for. Qt
  // makes radio buttons exclusive only among siblings, and these sit in two group boxes, so
  // fSourceValue is what holds a single choice across both.
  c.AddRecByte(kHifTarvikId, shTarvik, fSourceValue, fTarvik);
  c.AddRecByte(kHifMeteonormId, shMeteonorm, fSourceValue, fMeteonorm);
  c.AddRecByte(kHifCsvId, shCSV, fSourceValue, fCsv);
  c.AddRecByte(kHifPvgisId, shPVGIS, fSourceValue, fPvgis);
  c.AddRecByte(kHifMeteonormApiId, shMeteonormAPI, fSourceValue, fMeteonormApi);
  // Cleared first so that a second run of the dialog does not double the items. The order matters:
  // the second item stands for Trigonometric being true, and SetTextLanguage relies on the same
  // order.
  fRotation->clear();
  fRotation->addItem(UiText("AntitrigonometricCW", toCapital));
  fRotation->addItem(UiText("TrigonometricCCW", toCapital));
  c.AddRecBoolean(kHifRotationId, s.Trigonometric, fRotation);
  c.AddRecReal(kHifNorthId, 5, 1, -180, 180, 1, s.AzNorth, fNorth, tcoForceMinMaxNoMsg);
  // Each run starts from these defaults. They are set after the binding but still reach the
  // controls, because the Refresh at the end of this method stores the variables into them.
  s.AzNorth = 180;
  s.Trigonometric = false;
  // An undefined coordinate shows "N/A"; a typed "N/A" leaves it undefined.
  c.AddRecAngle(
      kHifLatitudeId, 9, 4, -90, 90, [this] { return fHorizon->Horizon.Latitude; },
      [this](double v) { fHorizon->Horizon.Latitude = v; }, fLat,
      tcoForceMinMaxNoMsg | tcoNAValue);
  // The horizon holds an undefined longitude as NaN while the edit field knows kNAValue, so the
  // getter and the setter translate between the two in both directions.
  c.AddRecAngle(
      kHifLongitudeId, 9, 4, -180, 180,
      [this] { return std::isfinite(fHorizon->Longitude) ? fHorizon->Longitude : kNAValue; },
      [this](double v) { fHorizon->Longitude = v == kNAValue ? std::numeric_limits<double>::quiet_NaN() : v; }, fLon,
      tcoForceMinMaxNoMsg | tcoNAValue);
  fVersion->clear();
  // The enum value travels as item data, because fVersionValue is cast back to tPVGISDBVer and a
  // plain list index would not match it. substr(1) drops the first character of the version's
  // text.
  for (tPVGISDBVer v : {v5_1, v5_2})
    fVersion->addItem(QString::fromStdString(PVGISDBVerToStr(v, true).substr(1)), static_cast<int>(v));
  c.AddRecByte(kHifVersionId, fVersionValue, fVersion, tcoUseItemPointer);
  // The radio buttons and the version reach the session before anything is shown again.
  c.OnVariableChanged = [this] {
    fSession->SourceType = static_cast<tSourceTypeHor>(fSourceValue);
    fSession->PVGISverDB = static_cast<tPVGISDBVer>(fVersionValue);
    Refresh();
  };
  fMeteonormApi->setEnabled(THorizonImportSession::SourceAvailable(shMeteonormAPI));
  Refresh();
}

// Brings all controls in line with the session and is called after each change or import. It
// writes to the controls and does not read them, so a caller that needs what was typed must call
// RestoreVariables first.
void THorizonImportForm::Refresh() {
  THorizonImportSession& s = *fSession;
  s.Refresh();
  // No version yet: the user's preference counts when it is v5_1, and anything else, a missing
  // InitVar included, falls to the other branch or its test. fVersionValue follows, so that the
  // combo shows the same version.
  if (s.PVGISverDB == vNone) {
    const int pref = InitVar ? InitVar->PVGISVersion : 0;
    s.PVGISverDB = pref == v5_1 ? v5_1 : v5_2;
    fVersionValue = s.PVGISverDB;
  }
  // The session parts its texts with "\r\n\n"; this turns that into "\n\n", which the label shows
  // as one blank line.
  fInfo->setText(QString::fromStdString(s.InfoText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  fInfo->setStyleSheet(QStringLiteral("background: #DEE8F8; padding: 4px; color: %1;")
                           .arg(s.InfoSuccess() ? QStringLiteral("green") : QStringLiteral("#CD0000")));
  fFileParams->setVisible(s.FileParamsVisible());
  // The file controls and the web controls replace each other. With no source chosen web is false,
  // so the Choose button shows but stays disabled until a source is picked.
  const bool web = s.WebControlsVisible();
  fCoords->setVisible(web);
  fWeb->setVisible(web);
  fChoose->setVisible(!web);
  SetRowVisible(fSource, !web);
  fChoose->setEnabled(s.ChooseEnabled());
  SetControlsEnabled({fVersion, RowCaption(fVersion)}, s.VersionEnabled());
  fOk->setEnabled(s.OkEnabled());
  // Comes last so that values changed above or by an import, such as the version, the file name or
  // the coordinates, appear in their controls.
  TransferController().StoreVariables();
}

void THorizonImportForm::keyPressEvent(QKeyEvent* aEvent) {
  // From the keyboard the help is the horizon's own page; the help buttons keep the import's.
  SetHelpScreen(kHorizonHelpTopic);
  TFormAnc::keyPressEvent(aEvent);
}

// Imports from a file. A file of the program replaces the whole stored horizon and closes the
// dialog; the other formats go through the session's readers and leave it open, so that the user
// sees the result.
void THorizonImportForm::OnChoose() {
  // Moves the typed values into the variables, the azimuth convention among them, which ReadFile
  // needs. A result other than 0 ends the import before anything is read.
  if (TransferController().RestoreVariables() != 0) return;
  THorizonImportSession& s = *fSession;
  if (s.SourceType == shTarvik) HorizonImportEvent("Horizon_Import_Tarvik");
  const QString file = ChooseFile(s.SourceType);
  // A cancelled choice or a path that does not exist leaves the session as it was, an earlier
  // result included.
  if (file.isEmpty() || !QFileInfo::exists(file)) return;
  if (s.SourceType == shTarvik) {
    std::unique_ptr<TObjPV> read;
    const tErrorRec rec = ReadObjetPV(pvHorizon, file.toStdString(), read);
    auto* chosen = dynamic_cast<TStoredHorizon*>(read.get());
    if (rec.HasFatalError() || chosen == nullptr) {
      s.SetResult(rec.HasFatalError() ? rec : tErrorRec{});
      Refresh();
      return;
    }
    // The object read belongs to the local pointer and dies with this block, so its content is
    // copied into the caller's horizon.
    fHorizon->CopyInst(*chosen);
    s.SetImported();
    Refresh();
    accept();
    return;
  }
  // Only the two foreign file formats get here: the Choose button is hidden for web sources and
  // disabled without a source.
  HorizonImportEvent(s.SourceType == shMeteonorm ? "Horizon_Import_Meteonorm" : "Horizon_Import_CSV");
  s.ReadFile(file.toStdString());
  Refresh();
}

// Imports from the web source chosen. The request runs on a worker thread, while the caller's
// horizon and the session are changed here, after Run has returned.
void THorizonImportForm::OnWeb() {
  if (TransferController().RestoreVariables() != 0) return;
  THorizonImportSession& s = *fSession;
  if (s.SourceType == shMeteonormAPI) {
    HorizonImportEvent("Horizon_Import_MeteonormAPI");
    s.SetResult(fHorizon->Horizon.ReadMeteonormAPI());
    Refresh();
    return;
  }
  if (s.SourceType != shPVGIS) return;
  HorizonImportEvent("Horizon_Import_PVGIS");
  const TImportWebSettings settings = ImportWebSettings();
  // A client set by the caller is borrowed, not owned, and must live until the import ends.
  IHttpClient& client = HttpClient != nullptr ? *HttpClient : DefaultHttpClient();
  // The worker reads into its own copy; the horizon takes it only once the whole answer was read.
  THorizon read = fHorizon->Horizon;
  const double lat = fHorizon->Horizon.Latitude;
  const double lon = std::isfinite(fHorizon->Longitude) ? fHorizon->Longitude : 0.0;
  const std::string version = PVGISDBVerToStr(s.PVGISverDB == vNone ? v5_2 : s.PVGISverDB, false);
  // The worker fills outcome and read through references to these locals; they are looked at again
  // only after Run has given its result.
  tErrorRec outcome;
  TThreadProgressForm progress(this, UiText("PVGISHorizonFromWeb", toCapital));
  if (OnWebStart) OnWebStart(progress);
  TProgressSink* sink = &progress.Sink();
  const int result = progress.Run([&](TProgressSink& aSink) {
    aSink.Update(0.1, settings.PVGISAddress);
    // The reader asks the last argument whether the user has pressed abort, so a running request
    // can be given up.
    outcome = read.ReadPVGISWeb(client, settings.PVGISAddress, version, lat, lon, settings.ReadTimeoutMs,
                                [sink] { return sink->AbortRequested(); });
    aSink.Update(1.0);
    return outcome.IsEmpty();
  });
  if (result == trDone) {
    fHorizon->Horizon = read;
    s.SetImported();
  } else if (result == trAborted) {
    // Whatever the reader recorded while being interrupted is cleared, so the dialog reports the
    // abort and not a side effect of it.
    outcome.Clear();
    outcome.SetError(efGEN_Abort);
    s.SetResult(outcome);
  } else {
    s.SetResult(outcome);
  }
  Refresh();
}

}  // namespace tarvik::ui
