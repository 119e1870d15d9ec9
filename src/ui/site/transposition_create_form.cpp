/*
 * Builds the creation dialog, fills its source lists, loads the chosen source into the session and
 * runs the calculation from there to the save dialog. The widgets hold no data of their own: the
 * transfer controller moves values between them and fSession, and Refresh brings the screen in
 * line after a change. The handlers rest on what each combo item carries as data, a file path or a
 * list entry number depending on SiteFolder, so filling and reading must agree. MeteoFolder,
 * SiteFolder and the callbacks have to be set before the dialog executes, because OnExecute fills
 * the lists and loads the first sources at once.
 */
#include "ui/site/transposition_create_form.h"

#include <algorithm>
#include <filesystem>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/databases/database_lists.h"
#include "base/environment/init_var.h"
#include "base/objects/obj_pv_types.h"
#include "meteo/outside_generator.h"
#include "site/geo_site.h"
#include "site/horizon.h"
#include "site/site_lists.h"
#include "ui/components/common/save_component_form.h"
#include "ui/framework/save_object_form.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/framework/ui_text.h"
#include "ui/framework/meteo_list_items.h"
#include "ui/site/horizon_form.h"

namespace tarvik::ui {

namespace {
// The resolution id is a base: OnExecute adds 10 for each button, which gives 104, 114 and 124, so
// a new id must avoid those values too.
enum : int { kTcfCommentId = 101, kTcfHourlyId = 102, kTcfMonthlyId = 103, kTcfResolId = 104 };

// Refills a combo with the files of one folder in name order. The text is the name without its
// last suffix and the item data the full path, which is what the handlers read back. Signals are
// blocked so that clearing and refilling does not look like a change of selection.
void TcfFillFiles(QComboBox* aCombo, const QString& aFolder, const QString& aExt) {
  const QSignalBlocker block(aCombo);
  aCombo->clear();
  for (const QString& f : QDir(aFolder).entryList({QStringLiteral("*") + aExt}, QDir::Files, QDir::Name))
    aCombo->addItem(QFileInfo(f).completeBaseName(), QDir(aFolder).filePath(f));
}
}  // namespace

TTransposCreateForm::TTransposCreateForm(QWidget* aParent) : TFormAnc(aParent, QStringLiteral("TransposCreateForm")) {
  setObjectName(QStringLiteral("TransposCreateForm"));
  // On its parent's left edge, 100 pixels below its top.
  PosX = -4;
  PosY = -100;
  SetHelpScreen(kTranspositionHelpTopic);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  fComment = AddEditRow(top, 0, {"Description", toCapital}, {}, QStringLiteral("description"), 0);
  top->setColumnStretch(1, 1);
  layout->addLayout(top);
  fSourceGroup = new QGroupBox(this);
  auto* sl = new QGridLayout(fSourceGroup);
  fHourly = new QRadioButton(fSourceGroup);
  fMeteoCombo = new QComboBox(fSourceGroup);
  fMeteoCombo->setObjectName(QStringLiteral("meteoFiles"));
  UseMeteoItemDrawing(fMeteoCombo, kMeteoFileComboCols);
  fMonthlyB = new QRadioButton(fSourceGroup);
  sl->addWidget(fHourly, 0, 0);
  sl->addWidget(fMeteoCombo, 0, 1, 1, 2);
  sl->addWidget(fMonthlyB, 1, 0);
  fCountryCombo = AddRow(sl, 1, {"Country", toCapital}, new QComboBox(fSourceGroup), {}, QStringLiteral("countries"), 1);
  fSiteCombo = AddRow(sl, 2, {"Site", toCapital}, new QComboBox(fSourceGroup), {}, QStringLiteral("sites"), 1);
  sl->setColumnStretch(2, 1);
  layout->addWidget(fSourceGroup);
  // The resolution buttons have their own parent box because Qt makes radio buttons exclusive
  // among siblings: in the source box, picking a resolution would clear the hourly or monthly
  // choice.
  fResolGroup = new QGroupBox(this);
  auto* rl = new QVBoxLayout(fResolGroup);
  for (int i = 0; i < 3; ++i) {
    fResol[i] = new QRadioButton(fResolGroup);
    rl->addWidget(fResol[i]);
  }
  layout->addWidget(fResolGroup);
  AddButtonRow(layout, brClose);
  fHorizonBtn = ButtonRow()->AddButton(QStringLiteral("HorizonBtn"), {"Horizon", toCapital}, [this] { OnHorizon(); });
  fGenerate = ButtonRow()->AddButton(QStringLiteral("GenerateBtn"), {"Generate", toCapital}, [this] { OnGenerate(); });
  fGenerate->setDefault(true);  // Enter generates the table
  fClose = ButtonRow()->Button(brClose);
  setTabOrder(fGenerate, fClose);  // the keyboard goes along the row as it shows

  MeteoFolder = QString::fromStdString(ObjPVTypeDir(pvMeteo));
  // The activated signal comes from the user's choice only, not from setCurrentIndex. Code that
  // selects an item itself must therefore call the handler, as OnExecute and OnCountryChosen do.
  connect(fMeteoCombo, &QComboBox::activated, this, [this] { OnMeteoChosen(); });
  connect(fSiteCombo, &QComboBox::activated, this, [this] { OnSiteChosen(); });
  connect(fCountryCombo, &QComboBox::activated, this, [this] { OnCountryChosen(); });
  // textEdited fires on typing but not on setText, so a description written by the program does
  // not count as the user's own.
  connect(fComment, &QLineEdit::textEdited, this, [this] { fSession.ModifiedComm = true; });
  // The default actions open real dialogs. They are plain function members, so a caller can
  // replace them once the form is constructed.
  Tell = [this](const QString& aText) { QMessageBox::warning(this, UiText("Error", toCapital), aText); };
  Inform = [this](const QString& aCaption, const QString& aText) { QMessageBox::information(this, aCaption, aText); };
  RunSave = [this](TMeteoTransp& aTable) { return SaveComponentDialog(aTable, this, true, false); };
  RunHorizon = [this](const TGeoSite* aSite, TStoredHorizon& aHorizon) {
    THorizonForm dlg(this);
    return dlg.Execute(aSite, aHorizon);
  };
}

TTransposCreateForm::~TTransposCreateForm() = default;

void TTransposCreateForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("CreatingTranspositionTable", toCapital));
  fSourceGroup->setTitle(UiText("SourceFile", toCapital));
  // Own key: "HourlyMeteo" also heads the meteo report's monthly table, where "file" would not fit.
  fHourly->setText(UiText("HourlyMeteoFile", toCapital));
  fMonthlyB->setText(UiText("MonthlyMeteo", toCapital));
  fResolGroup->setTitle(UiText("GridScaleResolution", toCapital));
  // Entry i of both arrays describes resolution i + 1. For i = 1 the line reads -90..90° by 7.5°
  // in azimuth and 5° in tilt, marked slow; only i = 0 has the 10° tilt step and is marked fast.
  // The uneven spaces pad the lines towards a common alignment.
  const char* ranges[3] = {"   -90..90\u00B0      ", "   -90..90\u00B0      ", "   -180..180\u00B0   "};
  const char* steps[3] = {"15\u00B0", "7.5\u00B0", "15\u00B0"};
  for (int i = 0; i < 3; ++i)
    fResol[i]->setText(UiText("Azimuth") + QString::fromUtf8(ranges[i]) +
                       QString::fromStdString(T("ByXX", {steps[i]})) +
                       (i == 0 ? QStringLiteral(",  ") : QStringLiteral(", ")) + UiText("Tilt") +
                       (i == 0 ? QStringLiteral(" 10\u00B0 (") : QStringLiteral(" 5\u00B0  (")) +
                       UiText(i == 0 ? "Fast" : "Slow") + QStringLiteral(")"));
  // The row texts Close "Close"; this dialog's has always been the lower-case "close".
  fClose->setText(UiText("Close"));
}

void TTransposCreateForm::OnExecute() {
  TTransferController& c = TransferController();
  TMeteoTransp& table = fSession.Table();
  c.AddRecString(kTcfCommentId, 60, table.Comment, fComment);
  c.AddRecByte(kTcfHourlyId, 1, fSession.TypeSource, fHourly);
  c.AddRecByte(kTcfMonthlyId, 2, fSession.TypeSource, fMonthlyB);
  // The three buttons share this one byte, with the values 1 to 3, and not the table's field. It
  // has to be copied back to TypeResol, which the change handler below and OnGenerate both do.
  fResolValue = table.TypeResol;
  for (int i = 0; i < 3; ++i) c.AddRecByte(kTcfResolId + 10 * i, static_cast<uint8_t>(i + 1), fResolValue, fResol[i]);
  c.OnVariableChanged = [this] {
    fSession.Table().TypeResol = fResolValue;
    Refresh();
  };
  // Each opening starts on the hourly source with a description that is free to follow it.
  fSession.TypeSource = 1;
  fSession.ModifiedComm = false;
  TcfFillFiles(fMeteoCombo, MeteoFolder, QStringLiteral(".MET"));
  // The list drops down in the meteo list's columns: the file, its site, source and kind.
  for (int i = 0; i < fMeteoCombo->count(); ++i)
    fMeteoCombo->setItemData(i, MeteoListLine(fMeteoCombo->itemData(i).toString().toStdString(), pvMeteo),
                             kMeteoLineRole);
  // The countries come first: FillSites filters by the country selected here and, with a site
  // folder, lists the fSiteFiles gathered here.
  FillListCountries();
  FillSites();
  // The meteo file last used, when it is one of the folder's.
  if (TListeObjetsPV* meteos = DatabaseListOfType(pvMeteo); meteos != nullptr && InitVar && InitVar->LastMeteo > 0 &&
                                                             InitVar->LastMeteo <= meteos->NObjets) {
    // Canonical paths make two spellings of the same file compare equal. Qt gives an empty one for
    // a file that does not exist, hence the isEmpty test, without which a missing last file would
    // match any missing item.
    const QString last = QFileInfo(QString::fromStdString(meteos->FullPath(InitVar->LastMeteo))).canonicalFilePath();
    for (int i = 0; i < fMeteoCombo->count() && !last.isEmpty(); ++i)
      if (QFileInfo(fMeteoCombo->itemData(i).toString()).canonicalFilePath() == last) fMeteoCombo->setCurrentIndex(i);
  }
  // Both sources are loaded although only the hourly one is selected, since switching the source
  // button later just calls Refresh and loads nothing.
  if (fMeteoCombo->count() > 0) OnMeteoChosen();
  if (fSiteCombo->currentIndex() >= 0) OnSiteChosen();
  Refresh();
}

void TTransposCreateForm::FillListCountries() {
  // The countries of the sites, to narrow a long list down: all of them first, the country of the site last used
  // chosen.
  const QSignalBlocker block(fCountryCombo);
  fCountryCombo->clear();
  fCountryCombo->addItem(UiText("AllCountries", toCapital), QString());
  fSiteFiles.clear();
  if (!SiteFolder.isEmpty()) {
    QStringList countries;
    for (const QString& f : QDir(SiteFolder).entryList({QStringLiteral("*.SIT")}, QDir::Files, QDir::Name)) {
      const QString path = QDir(SiteFolder).filePath(f);
      TGeoSite site;
      // A site file that cannot be read stays in the list with an empty country, so it shows under
      // "all countries" only.
      const bool read = ReadGeoSiteFile(path.toStdString(), site).HasNoFatalError();
      const QString country = read ? QString::fromStdString(site.Country) : QString();
      fSiteFiles.emplace_back(path, country);
      if (!country.isEmpty() && !countries.contains(country)) countries << country;
    }
    countries.sort(Qt::CaseInsensitive);
    for (const QString& c : countries) fCountryCombo->addItem(c, c);
    // The first item added to an empty combo becomes current, so a site folder opens on all
    // countries whatever site was last used.
    return;
  }
  auto* sites = dynamic_cast<TListeLieuGeogr*>(DatabaseListOfType(pvSite));
  if (sites == nullptr) return;
  if (sites->NObjets == 0) {
    // Read once for the program (the database towns and the user's site files).
    std::unique_ptr<TObjPV> first;
    sites->SetupListe(first, 0, 2);
  }
  for (const std::string& country : sites->SiteCountries())
    fCountryCombo->addItem(QString::fromStdString(country), QString::fromStdString(country));
  // Entries are numbered from 1, and 0 means no last site. When there is none, or its country is
  // not in the list, findData's -1 is raised to 0, the "all countries" row.
  const int last = InitVar ? InitVar->LastSite : 0;
  const TSortObject* lastSite = last > 0 && last <= sites->NObjets ? sites->SortObject(last) : nullptr;
  const int at = lastSite != nullptr ? fCountryCombo->findData(QString::fromStdString(lastSite->Pays)) : -1;
  fCountryCombo->setCurrentIndex(std::max(0, at));
}

// Brings the controls in line with the session. The description is renewed before StoreVariables,
// which would otherwise show the previous one.
void TTransposCreateForm::Refresh() {
  fMeteoCombo->setEnabled(fSession.TypeSource == 1);
  fSiteCombo->setEnabled(fSession.TypeSource == 2);
  fCountryCombo->setEnabled(fSession.TypeSource == 2);
  fSession.RefreshComment();
  TransferController().StoreVariables();
  // Whatever ran before (a file read, a generation) leaves the default cursor behind it.
  while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
}

// Refresh runs after a failed read as well, so that the controls and the cursor are right again
// once the error has been told.
void TTransposCreateForm::OnMeteoChosen() {
  const tErrorRec rec = fSession.LoadMeteo(fMeteoCombo->currentData().toString().toStdString());
  if (rec.HasFatalError()) Tell(QString::fromStdString(rec.EMessage));
  Refresh();
}

void TTransposCreateForm::OnSiteChosen() {
  tErrorRec rec;
  if (SiteFolder.isEmpty()) {
    // A town of the database from its line, a user's site from its file; the preferences keep it as the last.
    auto* sites = dynamic_cast<TListeLieuGeogr*>(DatabaseListOfType(pvSite));
    // toInt gives 0 when no item is selected, and no entry has that number.
    if (sites == nullptr || fSiteCombo->currentData().toInt() <= 0) return;
    // LoadCurrentSite takes no number: it works on the list's current entry, which must be set
    // first.
    sites->NoObjet = fSiteCombo->currentData().toInt();
    std::unique_ptr<TObjPV> obj;
    rec = sites->LoadCurrentSite(obj);
    if (const auto* site = dynamic_cast<TGeoSite*>(obj.get()); site != nullptr && !rec.HasFatalError()) {
      fSession.SetSite(*site);
      // The site is remembered as soon as it is loaded, whereas the meteo file waits for
      // KeepLastSource after a generation.
      if (InitVar) InitVar->LastSite = sites->NoObjet;
    }
  } else {
    rec = fSession.LoadSite(fSiteCombo->currentData().toString().toStdString());
  }
  if (rec.HasFatalError()) Tell(QString::fromStdString(rec.EMessage));
  Refresh();
}

void TTransposCreateForm::FillSites() {
  // The "all countries" row carries an empty string, which switches the filter off in both
  // branches below.
  const QString country = fCountryCombo->currentData().toString();
  const QSignalBlocker block(fSiteCombo);
  fSiteCombo->clear();
  if (!SiteFolder.isEmpty()) {
    for (const auto& [path, siteCountry] : fSiteFiles)
      if (country.isEmpty() || siteCountry == country) fSiteCombo->addItem(QFileInfo(path).completeBaseName(), path);
    fSiteCombo->setCurrentIndex(fSiteCombo->count() > 0 ? 0 : -1);
    return;
  }
  // The sites of the chosen country by the number of their entry; the site last used chosen when it is listed.
  auto* sites = dynamic_cast<TListeLieuGeogr*>(DatabaseListOfType(pvSite));
  if (sites == nullptr) return;
  const std::string c = country.toStdString();
  const int last = InitVar ? InitVar->LastSite : 0;
  int select = -1;
  for (int k = 1; k <= sites->NObjets; ++k) {
    const TSortObject* o = sites->SortObject(k);
    // Skipped entries make rows and entry numbers differ, which is why k is stored as item data.
    // If entry 2 of 3 is skipped, entry 3 lands on row 1 but still carries 3.
    if (o == nullptr || o->Site.empty() || (!c.empty() && o->Pays != c)) continue;
    // The count before the item is added is the row it is about to take.
    if (k == last) select = fSiteCombo->count();
    fSiteCombo->addItem(QString::fromStdString(o->Site + (o->Pays.empty() ? "" : " (" + o->Pays + ")")), k);
  }
  fSiteCombo->setCurrentIndex(select >= 0 ? select : fSiteCombo->count() > 0 ? 0 : -1);
}

void TTransposCreateForm::KeepLastSource() {
  // The preferences keep the source the table was made from, to offer it first next time.
  if (!InitVar) return;
  // Only the source in use is remembered. A meteo file that is not in the program's list leaves
  // LastMeteo as it was, and sites from a folder have no entry number to keep.
  if (fSession.TypeSource == 1) {
    TListeObjetsPV* meteos = DatabaseListOfType(pvMeteo);
    const QString chosen = QFileInfo(fMeteoCombo->currentData().toString()).canonicalFilePath();
    for (int k = 1; meteos != nullptr && !chosen.isEmpty() && k <= meteos->NObjets; ++k)
      if (QFileInfo(QString::fromStdString(meteos->FullPath(k))).canonicalFilePath() == chosen) {
        InitVar->LastMeteo = k;
        break;
      }
  } else if (SiteFolder.isEmpty() && fSiteCombo->currentData().toInt() > 0) {
    InitVar->LastSite = fSiteCombo->currentData().toInt();
  }
}

void TTransposCreateForm::OnCountryChosen() {
  FillSites();
  if (fSiteCombo->count() > 0) OnSiteChosen();
  else Refresh();
}

void TTransposCreateForm::OnHorizon() {
  // Takes over what is in the fields first; a non-zero answer means they were not accepted and
  // stops the command. OnGenerate starts the same way.
  if (TransferController().RestoreVariables() != 0) return;
  const TGeoSite* site = fSession.SourceSite();
  // Without a source there is no site to draw the horizon for.
  if (site == nullptr) {
    Tell(UiText("ChooseValidMeteo", toCapital));
    return;
  }
  TMeteoTransp& table = fSession.Table();
  // The horizon is created at its first editing and belongs to the table. The cast below is
  // unchecked, so whatever fills table.Horizon must put a TStoredHorizon there.
  if (!table.Horizon) table.Horizon = std::make_unique<TStoredHorizon>(&table);
  RunHorizon(site, *static_cast<TStoredHorizon*>(table.Horizon.get()));
  fSession.HorizonEdited();
  Refresh();
}

void TTransposCreateForm::OnGenerate() {
  if (TransferController().RestoreVariables() != 0) return;
  fSession.Table().TypeResol = fResolValue;
  // The callback lets the session show the import information while it prepares the source, still
  // before the progress window exists.
  const tErrorRec check = fSession.PrepareSource([this] {
    Inform(QStringLiteral("TTransposCreateForm.OnClickGenerate"),
           QString::fromStdString(T("MeteonormImportInfo", {std::string(kMeteonormVersion), std::string(kDotNetVersion)})));
  });
  // Stricter than the choice handlers, which react to fatal errors only: here any code other than
  // ecNone ends the command.
  if (check.ErrCode != ecNone) {
    Tell(QString::fromStdString(check.EMessage));
    return;
  }
  TThreadProgressForm progress(this, UiText("CreatingTranspositionTable", toCapital));
  if (OnRunStart) OnRunStart(progress);
  // Run returns once the accumulation has ended, so capturing the local sink by reference holds.
  // The lambda runs on the worker thread and must not touch widgets; the result of Update goes
  // back to Accumulate, which is how an abort reaches it.
  LastRun = progress.Run([this](TProgressSink& aSink) {
    return fSession.Accumulate([&aSink](double f, const std::string& t) { return aSink.Update(f, t); });
  });
  // A run that went to its end gives factors to save, and so does a table that already held them (an aborted run
  // leaves them as they were); without either the dialog stays open.
  TMeteoTransp& table = fSession.Table();
  // Bit 0 of Calcul marks a table that holds factors. After an aborted run, a Calcul of 3 still
  // goes on to the save and a Calcul of 2 returns here.
  if (LastRun != trDone && (table.Calcul & 1u) == 0) return;
  table.SetModifVal(1);
  fSession.RefreshComment();
  const int saved = RunSave(table);
  // The source is remembered whatever the save dialog answered, and before done ends this one. An
  // answer of mrNone leaves the dialog open for another try.
  KeepLastSource();
  if (saved != mrNone) done(saved);
}

}  // namespace tarvik::ui
