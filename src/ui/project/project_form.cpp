#include "ui/project/project_form.h"

#include "shading/scene/shd_scene.h"
#include "shading/scene/shd_scene_description.h"
#include "ui/shading/editor/perspective_form.h"
#include "ui/shading/dialogs/shadings_form.h"

#include <algorithm>

#include <filesystem>
#include <string_view>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/environment/analytics.h"
#include "base/environment/env_manager.h"
#include "base/environment/init_var.h"
#include "project/orientation/coll_plane.h"
#include "project/system/system.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "simulation/output/simul_analytics.h"
#include "site/horizon.h"
#include "site/geo_site.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/economics/eco_evaluation_form.h"
#include "ui/gridsystem/grid_system_form.h"
#include "ui/gridsystem/additional_settings_form.h"
#include "ui/gridsystem/dc_grid_form.h"
#include "ui/gridsystem/grid_storage_form.h"
#include "util/core/log.h"
#include "ui/gridsystem/summary_form.h"
#include "ui/system/pumping_system_form.h"
#include "ui/system/standalone_system_form.h"
#include "ui/losses/detailed_losses_form.h"
#include "ui/project/orientation_form.h"
#include "ui/project/project_settings_form.h"
#include "project/modulelayout/module_layout.h"
#include "ui/modulelayout/module_layout_form.h"
#include "ui/results/result_form.h"
#include "ui/results/simul_fich_form.h"
#include "ui/results/simul_plot_def_form.h"
#include "ui/measured/compare_mes_form.h"
#include "project/variant/vcalcul_mes.h"
#include "project/variant/vcalcul_check_source.h"
#include "project/variant_checks/variant_checks.h"
#include "ui/simulation/simulation_form.h"
#include "ui/simulation/simulation_rules.h"
#include "ui/simulation/variant_manage_form.h"
#include "ui/simulation/variant_selection_form.h"
#include "ui/session/variant_selection_rules.h"
#include "project/project/variant_files.h"
#include "ui/report/report_options_form.h"
#include "ui/report/report_options_rules.h"
#include "ui/report/report_preview_form.h"
#include "ui/site/horizon_form.h"
#include "ui/meteo/meteo_file_form.h"
#include "ui/site/site_form.h"
#include "ui/userneeds/dashboard_needs.h"
#include "util/core/error_codes.h"
#include "util/core/texts.h"
#include "util/files/file_utils.h"

namespace tarvik::ui {

namespace {


// Green: defined; orange: a warning; red: an error that stops a run; grey: not defined.
QString LightStyle(int aSeverity) {
  const char* colour = aSeverity >= esSerious ? "#d03030" : aSeverity == esWarning ? "#e0a020" : aSeverity >= esInfo ? "#30a030" : "#a0a0a0";
  return QStringLiteral("color: %1; font-size: 16px;").arg(QLatin1String(colour));
}

}  // namespace

TProjectForm::TProjectForm(QWidget* aParent, TProjectSession& aSession) : QWidget(aParent), fSession(aSession) {
  setObjectName(QStringLiteral("ProjectForm"));
  Ask = [this](const QString& aText) {
    return static_cast<int>(QMessageBox::question(this, windowTitle(), aText,
                                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel));
  };
  Tell = [this](const QString& aText) { QMessageBox::warning(this, windowTitle(), aText); };
  // Every caption keeps its key: F9 in the main window texts the dashboard again.
  const auto captioned = [this]<class W>(W* aWidget, const TTextKey& aKey) {
    fTexts.Add(aWidget, aKey);
    return aWidget;
  };
  auto* layout = new QVBoxLayout(this);
  fTitle = new QLabel(this);
  fTitle->setStyleSheet(QStringLiteral("font-weight: bold;"));
  layout->addWidget(fTitle);

  // The project's title, as the report's cover and the summary show it.
  auto* titleRow = new QHBoxLayout;
  auto* titleLabel = captioned(new QLabel(this), {"ProjectName", toCapital});
  fProjectTitle = new QLineEdit(this);
  fProjectTitle->setObjectName(QStringLiteral("projectTitle"));
  titleLabel->setBuddy(fProjectTitle);
  titleRow->addWidget(titleLabel);
  titleRow->addWidget(fProjectTitle, 1);
  // What every variant of the project shares: its albedo, design temperatures and the limits of its checks.
  fSettingsBtn = captioned(new QPushButton(this), "UiProjectSettings");
  fSettingsBtn->setObjectName(QStringLiteral("projectSettings"));
  titleRow->addWidget(fSettingsBtn);
  layout->addLayout(titleRow);

  auto* variantRow = new QHBoxLayout;
  variantRow->addWidget(captioned(new QLabel(this), "UiDashboardVariant"));
  fVariants = new QComboBox(this);
  fVariants->setObjectName(QStringLiteral("variants"));
  variantRow->addWidget(fVariants, 1);
  fCopy = captioned(new QPushButton(this), "UiCopyVariant");
  fDelete = captioned(new QPushButton(this), "UiDeleteVariant");
  variantRow->addWidget(fCopy);
  variantRow->addWidget(fDelete);
  fManage = captioned(new QPushButton(this), "UiVmButton");
  fManage->setObjectName(QStringLiteral("ManageVariantsBtn"));
  variantRow->addWidget(fManage);
  fImport = captioned(new QPushButton(this), "UiImportVariant");
  fImport->setObjectName(QStringLiteral("ImportVariantBtn"));
  variantRow->addWidget(fImport);
  layout->addLayout(variantRow);

  auto* inputs = captioned(new QGroupBox(this), "UiInputParameters");
  auto* inputRow = new QGridLayout(inputs);
  inputRow->addWidget(captioned(new QLabel(inputs), "UiSiteFile"), 0, 0);
  fSite = new QComboBox(inputs);
  fSite->setObjectName(QStringLiteral("site"));
  inputRow->addWidget(fSite, 0, 1, 1, 2);
  inputRow->addWidget(captioned(new QLabel(inputs), "UiMeteoFile"), 1, 0);
  fMeteo = new QComboBox(inputs);
  fMeteo->setObjectName(QStringLiteral("meteo"));
  inputRow->addWidget(fMeteo, 1, 1, 1, 2);
  auto* meteoView = captioned(new QPushButton(inputs), "UiToolMeteoFiles");
  meteoView->setObjectName(QStringLiteral("meteoFileButton"));
  inputRow->addWidget(meteoView, 1, 4);
  connect(meteoView, &QPushButton::clicked, this, [this] {
    // The meteo file chosen in the combo, among the workspace's meteo files.
    const std::vector<std::string> files = fSession.MeteoFiles();
    const std::string chosen = fMeteo->currentData().toString().toStdString();
    const auto at = std::find(files.begin(), files.end(), chosen);
    if (files.empty()) return;
    {
      TMeteoTablesGraphsForm dlg(this, 1, files, at == files.end() ? 1 : static_cast<int>(at - files.begin()) + 1);
      dlg.Execute();
    }
    // A file saved or deleted there is offered, or no longer, at once.
    Refresh();
  });
  fPlane = captioned(new QPushButton(inputs), "UiOrientation");
  inputRow->addWidget(fPlane, 2, 0);
  fHorizon = captioned(new QPushButton(inputs), {"Horizon", toCapital});
  fHorizon->setObjectName(QStringLiteral("horizon"));
  inputRow->addWidget(fHorizon, 2, 1);
  fSiteBtn = captioned(new QPushButton(inputs), "UiSite");
  fSiteBtn->setObjectName(QStringLiteral("siteButton"));
  inputRow->addWidget(fSiteBtn, 0, 3);
  fNeedsBtn = captioned(new QPushButton(inputs), "UiUserNeeds");
  fNeedsBtn->setObjectName(QStringLiteral("userNeeds"));
  inputRow->addWidget(fNeedsBtn, 1, 3);
  fDomesticBtn = captioned(new QPushButton(inputs), "UiDomesticUse");
  fDomesticBtn->setObjectName(QStringLiteral("domesticUse"));
  inputRow->addWidget(fDomesticBtn, 2, 3);
  fWaterBtn = captioned(new QPushButton(inputs), "UiWaterUse");
  fWaterBtn->setObjectName(QStringLiteral("waterUse"));
  inputRow->addWidget(fWaterBtn, 3, 3);
  fModuleLayoutBtn = captioned(new QPushButton(inputs), "UiModuleLayout");
  fModuleLayoutBtn->setObjectName(QStringLiteral("moduleLayout"));
  inputRow->addWidget(fModuleLayoutBtn, 4, 3);
  // The later versions' dialogs follow the orientation and the horizon, three to a row.
  int col = 8;
  fSystemBtn = captioned(new QPushButton(inputs), "UiSystem");
  fSystemBtn->setObjectName(QStringLiteral("systemButton"));
  inputRow->addWidget(fSystemBtn, col / 3, col % 3);
  ++col;
  for (const char* later : {"UiDetailedLosses", "UiNearShadings", "UiReport"}) {
    auto* b = captioned(new QPushButton(inputs), later);
    if (std::string_view(later) == "UiDetailedLosses") {
      b->setObjectName(QStringLiteral("detailedLosses"));
      fLossesBtn = b;
      connect(b, &QPushButton::clicked, this, [this] { OnDetailedLosses(); });
    } else if (std::string_view(later) == "UiNearShadings") {
      b->setObjectName(QStringLiteral("nearShadings"));
      fNearShadingsBtn = b;
    } else if (std::string_view(later) == "UiReport") {
      b->setObjectName(QStringLiteral("reportButton"));
      fReportBtn = b;
      connect(b, &QPushButton::clicked, this, [this] { OnReport(); });
    } else {
      b->setEnabled(false);  // a later version's dialog
    }
    inputRow->addWidget(b, col / 3, col % 3);
    ++col;
  }
  // A grid system's storage and its additional settings, under the later versions' dialogs.
  fGridStorageBtn = captioned(new QPushButton(inputs), "UiGridStorage");
  fGridStorageBtn->setObjectName(QStringLiteral("gridStorage"));
  inputRow->addWidget(fGridStorageBtn, 4, 0);
  fSystemAddBtn = captioned(new QPushButton(inputs), "UiAdditionalSettings");
  fSystemAddBtn->setObjectName(QStringLiteral("additionalSettings"));
  inputRow->addWidget(fSystemAddBtn, 4, 1);
  // The variant's economic evaluation; its light is the evaluation's check among the others.
  fEcoBtn = captioned(new QPushButton(inputs), "UiEconomicEval");
  fEcoBtn->setObjectName(QStringLiteral("economicsButton"));
  inputRow->addWidget(fEcoBtn, 4, 2);
  connect(fEcoBtn, &QPushButton::clicked, this, [this] {
    if (fSession.Variant() != nullptr && TEcoEvaluationForm::Run(this, *fSession.Variant())) fSession.SetModified();
    Refresh();
  });
  layout->addWidget(inputs);

  auto* status = captioned(new QGroupBox(this), "UiVariantStatus");
  fLightGrid = new QGridLayout(status);
  layout->addWidget(status);
  fCheck = new QLabel(this);
  fCheck->setObjectName(QStringLiteral("check"));
  fCheck->setWordWrap(true);
  layout->addWidget(fCheck);

  auto* runRow = new QHBoxLayout;
  fRun = captioned(new QPushButton(this), "UiSimulation");
  fResults = captioned(new QPushButton(this), "UiResults");
  runRow->addStretch(1);
  runRow->addWidget(fRun);
  runRow->addWidget(fResults);
  layout->addLayout(runRow);
  layout->addStretch(1);

  // Taken as it is typed (only the user's edits: the dashboard's own fill is not one, nor a focus lost while the
  // window goes).
  connect(fProjectTitle, &QLineEdit::textEdited, this,
          [this](const QString& aText) { fSession.SetProjectTitle(aText.trimmed().toStdString()); });
  connect(fVariants, &QComboBox::activated, this, [this](int i) { OnVariantChosen(i); });
  connect(fCopy, &QPushButton::clicked, this, [this] { OnCopy(); });
  connect(fDelete, &QPushButton::clicked, this, [this] { OnDelete(); });
  connect(fManage, &QPushButton::clicked, this, [this] { OnManageVariants(); });
  connect(fImport, &QPushButton::clicked, this, [this] { OnImportVariant(); });
  connect(fSite, &QComboBox::activated, this, [this](int i) { OnSiteChosen(i); });
  connect(fMeteo, &QComboBox::activated, this, [this](int i) { OnMeteoChosen(i); });
  connect(fPlane, &QPushButton::clicked, this, [this] { OnPlane(); });
  connect(fSettingsBtn, &QPushButton::clicked, this, [this] { OnProjectSettings(); });
  connect(fHorizon, &QPushButton::clicked, this, [this] { OnHorizon(); });
  connect(fSiteBtn, &QPushButton::clicked, this, [this] { OnSiteButton(); });
  connect(fNeedsBtn, &QPushButton::clicked, this, [this] { OnUserNeeds(); });
  connect(fDomesticBtn, &QPushButton::clicked, this, [this] { OnDomesticUse(); });
  connect(fWaterBtn, &QPushButton::clicked, this, [this] {
    if (fSession.Variant() != nullptr && RunWaterUseFromDashboard(this, *fSession.Variant())) fSession.SetModified();
    Refresh();
  });
  connect(fModuleLayoutBtn, &QPushButton::clicked, this, [this] { OnModuleLayout(); });
  connect(fSystemBtn, &QPushButton::clicked, this, [this] { OnSystem(); });
  connect(fGridStorageBtn, &QPushButton::clicked, this, [this] { OnSystemDialog(true); });
  connect(fSystemAddBtn, &QPushButton::clicked, this, [this] { OnSystemDialog(false); });
  connect(fNearShadingsBtn, &QPushButton::clicked, this, [this] { OnNearShadings(); });
  connect(fRun, &QPushButton::clicked, this, [this] { OpenSimulation(); });
  connect(fResults, &QPushButton::clicked, this, [this] { OnResults(); });
  // The summary window shows this dashboard's current variant; notes typed there are changes of the project.
  TSummaryForm::SetDashboard({this, [this] { return fSession.Variant(); }, [this] { return fSession.Project(); },
                              [this] { fSession.SetModified(); }, [](const QWidget* aForm) {
                                return dynamic_cast<const TProjectForm*>(aForm) != nullptr ||
                                       dynamic_cast<const TSystemeBattForm*>(aForm) != nullptr ||
                                       dynamic_cast<const TSystemPumpingForm*>(aForm) != nullptr ||
                                       dynamic_cast<const TResultForm*>(aForm) != nullptr ||
                                       dynamic_cast<const TSimulationForm*>(aForm) != nullptr;
                              }});
  Refresh();
}

TProjectForm::~TProjectForm() { TSummaryForm::ClearDashboard(this); }

void TProjectForm::SetTextLanguage() {
  fTexts.Apply();
  Refresh();  // the title, the lights and the check are texts of the variant's state
}

void TProjectForm::RefreshSummaryWindow() {
  const void* project = fSession.IsOpen() ? static_cast<const void*>(fSession.Project()) : nullptr;
  if (project != fSummaryProject) {
    // Another project (or none): the window of the one before goes.
    if (fSummaryProject != nullptr) TSummaryForm::ReleaseSummaryForm();
    fSummaryProject = project;
    fSummaryVariant = fSession.Variant();
    if (project != nullptr && TSummaryForm::InitSummaryForm() && InitVar && InitVar->AlwaysNotesAndSum)
      TSummaryForm::ShowSummary(this);
    return;
  }
  // Another variant is always shown at once (its notes must not stay in the window); the same one after each
  // change only when the user asked for it.
  if (fSession.Variant() != fSummaryVariant || (InitVar && InitVar->AutoRefreshSummary)) {
    fSummaryVariant = fSession.Variant();
    TSummaryForm::Refresh();
  }
}

void TProjectForm::Refresh() {
  const bool open = fSession.IsOpen();
  QString title = open ? QString::fromStdString(std::filesystem::path(fSession.ProjectPath()).filename().string())
                       : UiText("UiNoProjectOpen");
  if (fSession.IsTemplate()) title += QStringLiteral(" (") + UiText("UiTemplateProjectTitle") + QLatin1Char(')');
  // The analysis of measured data lists the project's measured-data variants: the title says so.
  if (fSession.MeasuredData()) title += QStringLiteral("  -  ") + UiText("UiDashMeasuredVariants");
  fTitle->setText(title);
  if (const QString t = QString::fromStdString(fSession.ProjectTitle()); fProjectTitle->text() != t) {
    const QSignalBlocker blocker(fProjectTitle);
    fProjectTitle->setText(t);
  }
  fProjectTitle->setEnabled(open);
  {
    const QSignalBlocker blocker(fVariants);
    fVariants->clear();
    // Each variant with its title: the one being edited as it stands now, the others as their files hold them.
    const std::vector<std::string>& files = fSession.VariantFiles();
    for (size_t i = 0; i < files.size(); ++i) {
      const bool current = static_cast<int>(i) == fSession.CurrentVariant() && fSession.Variant() != nullptr;
      fVariants->addItem(QString::fromStdString(VariantListCaption(files[i], current ? &fSession.Variant()->Comment : nullptr)));
    }
  }
  ComboBoxSetItemIndexNoEvent(fVariants, fSession.CurrentVariant());
  FillSiteCombo();
  FillFileCombo(fMeteo, open ? fSession.MeteoFiles() : std::vector<std::string>{}, fSession.MeteoFileName());
  fHorizon->setEnabled(open);
  fSiteBtn->setEnabled(open);
  fSettingsBtn->setEnabled(open);
  fNeedsBtn->setEnabled(fSession.Variant() != nullptr && fSession.Variant()->UserNeeds != nullptr);
  fDomesticBtn->setEnabled(DomesticUseOffered(fSession.Variant()));
  fWaterBtn->setEnabled(WaterUseOffered(fSession.Variant()));
  fModuleLayoutBtn->setEnabled(open && fSession.Variant() != nullptr && fSession.Variant()->GetMainArray() != nullptr);
  // The system dialog of each kind; a system of no kind has none.
  const bool grid = open && fSession.Variant() != nullptr && fSession.Variant()->Systeme != nullptr &&
                    (fSession.Variant()->Systeme->SystemType == stGrid ||
                     fSession.Variant()->Systeme->SystemType == stDCGrid ||
                     fSession.Variant()->Systeme->SystemType == stBattery ||
                     fSession.Variant()->Systeme->SystemType == stPumping) &&
                    fSession.Variant()->GetMainArray() != nullptr;
  fSystemBtn->setEnabled(grid);
  fSystemBtn->setToolTip(grid ? QString() : UiText("GsSystemLater"));
  {
    const TVCalcul* v = fSession.Variant();
    const bool grid = open && v != nullptr && v->Systeme != nullptr && v->Systeme->SystemType == stGrid;
    fGridStorageBtn->setEnabled(grid);
    fSystemAddBtn->setEnabled(open && v != nullptr && v->Systeme != nullptr);
    fEcoBtn->setEnabled(open && v != nullptr && v->Systeme != nullptr && v->GetMainArray() != nullptr);
    // Each works on the variant: without one there is nothing to open.
    fLossesBtn->setEnabled(open && v != nullptr && v->Systeme != nullptr && v->GetMainArray() != nullptr);
    fNearShadingsBtn->setEnabled(open && v != nullptr);
    fReportBtn->setEnabled(open && v != nullptr);
  }
  for (QWidget* w : {static_cast<QWidget*>(fVariants), static_cast<QWidget*>(fPlane),
                     static_cast<QWidget*>(fRun), static_cast<QWidget*>(fSite), static_cast<QWidget*>(fMeteo)})
    w->setEnabled(open);
  // A template's folder is the program's read-only data: no variant is added or removed there.
  fCopy->setEnabled(open && !fSession.IsTemplate());
  fDelete->setEnabled(open && !fSession.IsTemplate() && fSession.VariantFiles().size() > 1);
  fManage->setEnabled(open && !fSession.IsTemplate());
  fImport->setEnabled(open && !fSession.IsTemplate());
  // The session's results, not the variant's flag: the results window shows what the session holds (its last run
  // or the results read with the variant), and a variant flagged as computed without them would open it empty.
  fResults->setEnabled(fSession.HasResults());
  for (QLabel* l : fLights) delete l;
  fLights.clear();
  int row = 0;
  for (const TAreaStatus& a : fSession.AreaStatus()) {
    // The area's caption from the texts: the key is "UiArea" and the area's name.
    const std::string captionKey = "UiArea" + a.Area;
    auto* light = new QLabel(QStringLiteral("\u25CF ") + QString::fromStdString(T(captionKey)), this);
    // A variant without near shadings has nothing defined there, whatever the check's note says: grey, not the
    // green of a defined area.
    const TVariantScene* scene = fSession.Variant() != nullptr ? fSession.Variant()->Scene() : nullptr;
    const bool noShadings = a.Area == "ShdScene" && (scene == nullptr || scene->NObjects() == 0);
    light->setStyleSheet(LightStyle(noShadings ? esNone : a.Severity));
    QString tip = QString::fromStdString(a.Message);
    // In developer mode the losses light also tells which groups of loss parameters differ from their defaults.
    if (a.Area == "Losses" && fSession.Variant() != nullptr && TEnvManager::Instance() != nullptr &&
        TEnvManager::Instance()->Debug()) {
      TVCalculCheckSource source(*fSession.Variant());
      TVariantChecks checks(source);
      tip += QStringLiteral("\nisLossParamsDefault = 0x%1")
                 .arg(checks.isLossParamsDefault(0xFFFFFFFFu), 8, 16, QLatin1Char('0'));
    }
    light->setToolTip(tip);
    fLightGrid->addWidget(light, row / 4, row % 4);
    fLights.push_back(light);
    ++row;
  }
  if (open) {
    // The project first (its site, its meteo data, with the number of meteo files the list offers for the advice
    // when it has none): a fatal finding there is shown in place of the variant's check, a warning under it.
    const tErrorRec project = fSession.CheckProject(MeteoFilesOffered());
    const tErrorRec check = project.HasFatalError() ? project : fSession.CheckVariant();
    QString text = check.HasErrorOrWarning() ? MessageText(check.EMessage) : UiText("ReadyForSimulation");
    // Results that do not close their balances say where to look: the check's context under the message, and the
    // balance's terms with their values (its advice) when the pointer rests on it.
    if (check.ErrCode == ewSIM_ResultsIncoherency && !check.EContext.empty())
      text += QLatin1Char('\n') + QString::fromStdString(check.EContext);
    fCheck->setToolTip(check.HasErrorOrWarning()
                           ? QString::fromStdString(check.EAdvice).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                           : QString());
    if (!project.HasFatalError() && project.HasErrorOrWarning())
      text += QLatin1Char('\n') + QString::fromStdString(T("Warning", toCapital)) + QStringLiteral(": ") +
              MessageText(project.EMessage);
    // The meteo measured far from the site, as the command line warns before its run; not twice when the project's
    // check said it already of the file the project names.
    if (const std::string far = fSession.SiteMeteoDistanceWarning();
        !far.empty() && project.ErrCode != ewPRJ_MeteoDistToSiteGTLim)
      text += QLatin1Char('\n') + QString::fromStdString(T("Warning", toCapital)) + QStringLiteral(": ") +
              QString::fromStdString(far);
    fCheck->setText(text);
    fCheck->setStyleSheet(check.HasFatalError() ? QStringLiteral("color: #d03030;") : QString());
  } else {
    fCheck->clear();
  }
  RefreshSummaryWindow();
}

int TProjectForm::MeteoFilesOffered() const {
  // Working on measured data the list offers measured-data files, no meteo file. The list offers every meteo file
  // beside the project's folder and of the user's data, whatever the site: each one counts.
  if (fSession.MeasuredData()) return 0;
  int n = 0;
  for (int i = 0; i < fMeteo->count(); ++i) n += !fMeteo->itemData(i).toString().isEmpty();
  return n;
}

QString TProjectForm::MessageText(const std::string& aMessage) {
  // The messages join their parts with "\r\n": one line break each on the screen.
  return QString::fromStdString(aMessage).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void TProjectForm::Report(const tErrorRec& aRec) {
  fLastMessage = QString::fromStdString(aRec.EMessage);
  if (Tell) Tell(fLastMessage);
}

bool TProjectForm::ConfirmDiscardChanges() {
  // The session's flag covers the variant's changes as the dialogs report them and also the project file and its
  // list of variants, which the variant's own flags do not see.
  if (!fSession.IsOpen() || !fSession.Modified()) return true;
  QString question = UiText("UiSaveChangesOfVariant");
  // What changed in the project itself (its site, meteo, settings) is said under the question, with the advice.
  if (const tErrorRec changed = fSession.ProjectChanges(); changed.HasErrorOrWarning()) {
    question += QStringLiteral("\n\n") + QString::fromStdString(T("Project_", toCapital)) + QStringLiteral(": ") +
                MessageText(changed.EMessage);
    if (!changed.EAdvice.empty()) question += QLatin1Char('\n') + MessageText(changed.EAdvice).trimmed();
  }
  const int answer = Ask ? Ask(question) : QMessageBox::No;
  if (answer == QMessageBox::Cancel) return false;
  if (answer == QMessageBox::Yes) {
    if (SaveChanges) return SaveChanges();
    const tErrorRec r = fSession.Save();
    if (!r.HasNoFatalError()) {
      Report(r);
      return false;
    }
  }
  return true;
}

// A variant is read with its results, a while on a large one: the busy cursor meanwhile, given back before any box.
tErrorRec TProjectForm::SelectVariantBusy(int aIndex) {
  const TBusyCursor busy;
  return fSession.SelectVariant(aIndex);
}

void TProjectForm::OnVariantChosen(int aIndex) {
  if (aIndex == fSession.CurrentVariant()) return;
  if (!ConfirmDiscardChanges()) {
    ComboBoxSetItemIndexNoEvent(fVariants, fSession.CurrentVariant());
    return;
  }
  if (const tErrorRec r = SelectVariantBusy(aIndex); !r.HasNoFatalError()) Report(r);
  Refresh();
}

void TProjectForm::OnCopy() {
  if (!ConfirmDiscardChanges()) return;
  if (const tErrorRec r = fSession.CopyVariant(); !r.HasNoFatalError()) Report(r);
  Refresh();
}

void TProjectForm::OnDelete() {
  if (Ask && Ask(UiText("UiDeleteVariantQuestion")) != QMessageBox::Yes) return;
  if (const tErrorRec r = fSession.DeleteVariant(RecycleDir); !r.HasNoFatalError()) Report(r);
  Refresh();
}

void TProjectForm::OnManageVariants() {
  // The variants are read again from the disk afterwards: the one being edited is saved first.
  if (!ConfirmDiscardChanges()) return;
  const std::string project = fSession.ProjectPath();
  TVariantManageForm form(this, project, fSession.VariantKinds(), RecycleDir, fSession.ReadOnlyFolder(), false);
  if (OnManageDialog) OnManageDialog(form);
  // Loading aborted: no dialog, nothing changed.
  if (form.LoadUnderProgress() && form.Execute() == mrOk) {
    tErrorRec r;
    {
      const TBusyCursor busy;  // the project and its current variant are read again
      r = fSession.Open(project);
    }
    if (!r.HasNoFatalError()) Report(r);
  }
  Refresh();
}

void TProjectForm::OnImportVariant() {
  if (fSession.Variant() == nullptr || !ConfirmDiscardChanges()) return;
  std::string chosen;
  if (ChooseImportedVariant) {
    chosen = ChooseImportedVariant();
  } else {
    const std::string project = fSession.ProjectPath();
    TVariantSelectionForm dlg(this, VariantSelectionFolders(std::filesystem::path(project).parent_path().string()),
                              fSession.Variant()->GetSystemType(), project, false);
    if (dlg.Execute() == mrOk) chosen = dlg.SelectedPath();
  }
  if (chosen.empty()) return;
  TComparedVariant read;
  if (const std::string why = ReadComparedVariant(chosen, read); !why.empty()) {
    tErrorRec r;
    r.SetError(efGEN_Error, {}, chosen + ": " + why);
    Report(r);
    return;
  }
  if (const tErrorRec r = fSession.ImportVariant(*read.Variant); !r.HasNoFatalError()) Report(r);
  Refresh();
}

void TProjectForm::FillSiteCombo() {
  // The sites by their names, as every site list shows them; the file is the item's tip.
  const QSignalBlocker blocker(fSite);
  fSite->clear();
  if (!fSession.IsOpen()) return;
  const TVCalcul* v = fSession.Variant();
  const TGeoSite* site = v != nullptr && v->SiteSimul ? v->SiteSimul.get()
                         : fSession.Project() != nullptr ? &fSession.Project()->SitePrj
                                                         : nullptr;
  const std::vector<TSiteChoice> choices =
      SiteChoices(fSession.SiteFiles(), fSession.SiteFile(), fSession.SiteName(), site != nullptr ? site->Country : std::string());
  for (const TSiteChoice& c : choices) {
    fSite->addItem(QString::fromStdString(c.Name), QString::fromStdString(c.Path));
    fSite->setItemData(fSite->count() - 1, QString::fromStdString(c.Path), Qt::ToolTipRole);
    if (c.Current) fSite->setCurrentIndex(fSite->count() - 1);
  }
}

void TProjectForm::FillFileCombo(QComboBox* aCombo, const std::vector<std::string>& aFiles,
                                 const std::string& aCurrent) {
  const QSignalBlocker blocker(aCombo);
  aCombo->clear();
  int current = -1;
  for (const std::string& f : aFiles) {
    const std::filesystem::path p(f);
    if (current < 0 && (p.filename().string() == aCurrent || p.stem().string() == aCurrent)) current = aCombo->count();
    aCombo->addItem(QString::fromStdString(p.filename().string()), QString::fromStdString(f));
  }
  // The current one, even when it lies elsewhere, is shown as chosen.
  if (current < 0 && !aCurrent.empty()) {
    current = aCombo->count();
    aCombo->addItem(QString::fromStdString(aCurrent), QString());
  }
  aCombo->setCurrentIndex(current);
}

void TProjectForm::OnSiteChosen(int aIndex) {
  const std::string path = fSite->itemData(aIndex).toString().toStdString();
  if (path.empty()) return;
  if (const tErrorRec r = fSession.ChooseSite(path); !r.HasNoFatalError()) Report(r);
  Refresh();
}

void TProjectForm::OnMeteoChosen(int aIndex) {
  const std::string path = fMeteo->itemData(aIndex).toString().toStdString();
  if (path.empty()) return;
  if (const tErrorRec r = fSession.ChooseMeteo(path); !r.HasNoFatalError()) Report(r);
  Refresh();
}

void TProjectForm::OnSiteButton() {
  // The project's site is edited here (a copy: Cancel leaves the project as it was); without one a new site is
  // made. Save writes it into the site list, and the project and its variant take the file saved.
  auto site = std::make_unique<TGeoSite>();
  const TVCalcul* variant = fSession.Variant();
  const TGeoSite* current = variant != nullptr ? variant->GetSiteEff() : nullptr;
  const bool edit = current != nullptr && current->isDefined();
  if (edit) site->CopyInst(*current);
  TGeoSiteForm dlg(this);
  if (dlg.Execute(*site, 0, edit ? kSiteFormDashboardEdit : kSiteFormDashboardNew) == mrOk &&
      !dlg.SavedSiteFile().empty()) {
    if (const tErrorRec r = fSession.ChooseSite(dlg.SavedSiteFile()); !r.HasNoFatalError()) Report(r);
  }
  // The files the dialog wrote (the site, an imported year) are offered at once.
  Refresh();
}

void TProjectForm::OnUserNeeds() {
  if (fSession.Variant() != nullptr && RunUserNeedsFromDashboard(this, *fSession.Variant())) fSession.SetModified();
  Refresh();
}

void TProjectForm::OnDomesticUse() {
  if (fSession.Variant() != nullptr && RunDomesticUseFromDashboard(this, *fSession.Variant())) fSession.SetModified();
  Refresh();
}

void TProjectForm::OnPlane() {
  if (fSession.Variant() == nullptr) return;
  TPlanCapteurs* plane = fSession.Variant()->GetPlanCapteurs();
  if (plane == nullptr) return;
  TOrientationForm dlg(this, kOrientCallVariant, fSession.Variant(), *plane);
  // A plane changed makes the last run's results those of another plane, and the year on it another year.
  if (dlg.Execute() == mrOk && dlg.Changed()) {
    VariantResultsReset();
    fSession.FillIrradianceHistograms();
  }
  Refresh();
}

void TProjectForm::OnProjectSettings() {
  TProjet* project = fSession.Project();
  if (project == nullptr) return;
  TSettingsForm dlg(this, *project);
  if (OnSettingsDialog) OnSettingsDialog(dlg);
  if (dlg.Execute() == mrOk && dlg.Changed()) {
    // The albedo, the transposition or the AC losses' reference changed: the last run computed other things.
    if (dlg.ChangesTheRun()) VariantResultsReset();
    fSession.SetModified();
  }
  Refresh();
}

void TProjectForm::OnDetailedLosses() {
  TVCalcul* variant = fSession.Variant();
  if (variant == nullptr || variant->GetMainArray() == nullptr || variant->Systeme == nullptr) return;
  TDetailedLossesForm dlg(this, *variant);
  if (dlg.Execute() == mrOk && dlg.OkChanged()) fSession.SetModified();
  Refresh();
}

void TProjectForm::OnReport() {
  TVCalcul* variant = fSession.Variant();
  TProjet* project = fSession.Project();
  if (variant == nullptr || project == nullptr) return;
  const std::vector<std::string>& files = fSession.VariantFiles();
  const int current = fSession.CurrentVariant();
  const std::string variantFile =
      current >= 0 && current < static_cast<int>(files.size()) ? files[static_cast<size_t>(current)] : std::string();
  const TReportOptionsSource source{project, std::filesystem::path(fSession.ProjectPath()).filename().string(),
                                    std::filesystem::path(variantFile).filename().string()};
  const TReportOptionsTarget target{&project->PrintSettings, variant, &project->Client, nullptr};
  TReportOptionsForm dlg(this, target, source);
  // The report made again on OK shows in the preview, from which the options may be opened and changed again.
  bool changedInPreview = false;
  dlg.RunPreview = [this, &dlg, &target, &source, &changedInPreview](TPrint& aPrint) {
    TReportPreviewForm preview;
    preview.SetReportSource(PreviewReportSourceOf(target, source, dlg.ReportedVariant()));
    preview.Execute(this, aPrint, target.Variant);
    if (preview.ReportChanged()) changedInPreview = true;
  };
  if (dlg.Execute() == mrOk && (dlg.ReportChanged() || changedInPreview)) fSession.SetModified();
  Refresh();
}

void TProjectForm::OnHorizon() {
  TVCalcul* variant = fSession.Variant();
  if (variant == nullptr) return;
  const TGeoSite* site = variant->GetSiteEff() != nullptr ? variant->GetSiteEff() : variant->GetSitePrj();
  const bool had = variant->Horizon != nullptr;
  if (!had) variant->Horizon = std::make_unique<TStoredHorizon>(variant);
  // What the horizon needed saving before is no change the dialog made (a variant read may need it already).
  const bool neededSaving = variant->Horizon->NeedsSaving();
  // A horizon without a line gets a name and the site's position in the dialog: kept as it was when it still has
  // none after OK.
  TStoredHorizon before(variant);
  before.CopyInst(*variant->Horizon);
  THorizonForm dlg(this);
  if (const TPlanCapteurs* plane = variant->GetPlanCapteurs()) {
    TOrientParams orient;
    plane->ToOrientParams(0, orient);
    const TFieldType k = variant->GetFieldType();
    if (k == ftFixedPlane || k == ftSeasonalTilt || k == ftSheds || k == ftSunShields) dlg.HauteurAzimutOpt |= 1 << 2;
    if (k == ftSheds || k == ftSunShields) dlg.HauteurAzimutOpt |= 1 << 3;
    dlg.SetOrient(orient);
    dlg.SetPlane(plane);
  }
  dlg.HauteurAzimutOpt |= 1 << 4;
  const int result = dlg.Execute(site, *variant->Horizon);
  const bool lineless = result == mrOk && !before.Horizon.IsDefined() && !variant->Horizon->Horizon.IsDefined() &&
                        variant->Horizon->Horizon.HorizonLine().empty() && before.Horizon.HorizonLine().empty();
  if (lineless) variant->Horizon->CopyInst(before);
  if (result == mrOk && !neededSaving && variant->Horizon->NeedsSaving()) fSession.SetModified();
  // One made for the dialog and left without a line is none: the variant stays without one.
  if ((result != mrOk || lineless) && !had) variant->Horizon.reset();
  Refresh();
}

void TProjectForm::OnSystem() {
  TVCalcul* variant = fSession.Variant();
  if (variant == nullptr || variant->Systeme == nullptr) return;
  if (variant->Systeme->SystemType == stDCGrid) {
    bool changed = false;
    if (TSystemegridDCForm::Execute(this, *variant, &changed) == mrOk && changed) fSession.SetModified();
    Refresh();
    return;
  }
  if (variant->Systeme->SystemType == stBattery) {
    bool changed = false;
    if (TSystemeBattForm::Execute(this, *variant, &changed) == mrOk && changed) fSession.SetModified();
    Refresh();
    return;
  }
  if (variant->Systeme->SystemType == stPumping) {
    bool changed = false;
    if (TSystemPumpingForm::Execute(this, *variant, &changed) == mrOk && changed) fSession.SetModified();
    Refresh();
    return;
  }
  if (variant->Systeme->SystemType != stGrid) return;
  int result = mrCancel;
  bool changed = false;
  {
    TSystemegridForm dlg(this, *variant);
    result = dlg.Execute();
    changed = dlg.Changed();
  }
  if (result == mrOk && changed) fSession.SetModified();
  Refresh();
}

void TProjectForm::OnSystemDialog(bool aGridStorage) {
  TVCalcul* variant = fSession.Variant();
  if (variant == nullptr || !variant->Systeme) return;
  // A dialog closed with OK as it opened leaves the variant as it was: nothing to save.
  bool changed = false;
  const int result = aGridStorage ? TGridStorageForm::Execute(this, *variant, &changed)
                                  : TSystemeAddForm::Execute(this, *variant, &changed);
  if (result == mrOk && changed) fSession.SetModified();
  Refresh();
}

void TProjectForm::OnModuleLayout() {
  TVCalcul* variant = fSession.Variant();
  if (variant == nullptr) return;
  // A variant without a layout gets one for the editor, kept only when the user confirms it.
  const bool had = variant->ModuleLayout != nullptr;
  if (!had) variant->ModuleLayout = std::make_unique<TModuleLayout>(variant);
  int result = mrCancel;
  bool changed = false;
  {
    TModuleLayoutForm dlg(this, *variant);
    result = dlg.Execute();
    changed = dlg.Changed();
  }
  if (result == mrOk && (changed || !had)) fSession.SetModified();
  if (result != mrOk && !had) variant->ModuleLayout.reset();
  Refresh();
}

void TProjectForm::OnNearShadings() {
  TVCalcul* variant = fSession.Variant();
  if (variant == nullptr) return;
  // A variant without a scene gets an empty one for the dialog, kept only when the user confirms it.
  const bool had = variant->Scene() != nullptr;
  if (!had && dynamic_cast<TShdScene*>(variant->CreateShdScene()) == nullptr) return;
  bool changed = false;
  const int result = TShadingsForm::Execute(this, *variant, &changed, [this](TShadingsForm& aDialog) {
    aDialog.OnEditor = OnNearShadingsEditor;
    if (OnNearShadingsDialog) OnNearShadingsDialog(aDialog);
  });
  if (result == mrOk && changed) fSession.SetModified();
  // The empty scene made for the dialog stays only when the user made something of it.
  if ((result != mrOk || !changed) && !had) variant->ShdScene.reset();
  // The first table's size and modules as the scene leaves the dialog, for the developer.
  if (const auto* scene = dynamic_cast<const TShdScene*>(variant->ShdScene.get()); scene != nullptr)
    WriteLogMsg(ShdSceneDisplayStr(*scene, 1 << 1), "TProjectForm", "OnNearShadings", ltDev);
  Refresh();
}

int TProjectForm::RunVariant(bool aFromSimulationDialog) {
  if (fSession.Variant() == nullptr) return trFailed;
  const tErrorRec check = fSession.CheckBeforeRun();
  if (check.HasFatalError()) {
    Report(check);
    return trFailed;
  }
  // The project's warning (no site chosen, meteo data far or missing) does not stop the run: it is told with what
  // the run itself has to tell, once it is over.
  const std::string projectWarning = check.HasErrorOrWarning() ? MessageText(check.EMessage).toStdString() : std::string();
  // The simulation dialog asks its own questions and records its own start ("StartSimul").
  if (!aFromSimulationDialog) {
    if (!AskBeforeRun(*fSession.Variant())) return trAborted;
    RecordRunStart(GlobalAnalytics(), *fSession.Variant(), "StartSimulQuick");
  }
  TThreadProgressForm progress(this, UiText("UiSimulation"));
  if (OnRunProgress) progress.OnRefresh = OnRunProgress;
  if (OnRunStart) OnRunStart(progress);
  tErrorRec outcome;
  int result = trFailed;
  {
    const TBusyCursor busy;
    result = progress.Run([this, &outcome](TProgressSink& aSink) {
      outcome = fSession.Simulate([&aSink](double f) { return aSink.Update(f); });
      return outcome.HasNoFatalError() && outcome.ErrCode != efSIM_SimulAborted;
    });
  }
  if (result == trFailed) {
    tErrorRec failed = outcome;
    if (!projectWarning.empty()) failed.EMessage = projectWarning + "\n\n" + failed.EMessage;
    Report(failed);
  }
  if (result == trDone) fSession.SetModified();
  // After the run: the project's warning, the warnings of the components it read (each on a line of its own), then
  // the output file made.
  std::string told = result == trDone ? projectWarning : std::string();
  if (result == trDone)
    for (const std::string& w : fSession.LastRunWarnings()) told += (told.empty() ? "" : "\n") + w;
  if (result == trDone && !fSession.LastOutputFile().empty()) {
    const std::string& f = fSession.LastOutputFile();
    told += (told.empty() ? "" : "\n\n") +
            T("FileXXCreatedSuccessFindInYY", {NomFichSansChemin(f), f.substr(0, f.size() - NomFichSansChemin(f).size())},
              toCapital);
  }
  if (!told.empty()) {
    fLastMessage = QString::fromStdString(told);
    if (Tell) Tell(fLastMessage);
  }
  Refresh();
  if (result == trDone && ShowResultsAfterRun) OnResults();
  return result;
}

void TProjectForm::OpenSimulation() {
  TVCalcul* variant = fSession.Variant();
  if (variant == nullptr) return;
  std::string aged;  // the last aged variant the ageing tool saved
  {
    TSimulationForm form(this, *variant);
    form.AgedVariantSaved = [&aged](const std::string& aFileName) { aged = aFileName; };
    form.RunVariant = [this] {
      fResultsClosedWith = 0;
      (void)RunVariant(true);
      return fResultsClosedWith;
    };
    form.CurrentVariant = [this] { return fSession.Variant(); };
    // The tools' "save it now?" saves as the dashboard's Save does; the variant the tool edited counts as changed.
    form.SaveVariant = [this] {
      fSession.SetModified();
      if (SaveChanges) return SaveChanges();
      const tErrorRec r = fSession.Save();
      if (!r.HasNoFatalError()) Report(r);
      return r.HasNoFatalError();
    };
    form.ProjectNeedsSaving = [this] { return fSession.Modified(); };
    // The results shown are those of the session's last run.
    if (fSession.HasResults()) form.ShowResults = [this](QWidget* aParent) { return OnResults(aParent); };
    form.OpenOutputFile = [this](QWidget* aParent, TVCalcul& bVariant) {
      const int n = fSession.CurrentVariant();
      const auto& files = fSession.VariantFiles();
      const std::string variantFile = n >= 0 && n < static_cast<int>(files.size()) ? files[static_cast<size_t>(n)] : "";
      if (fSession.OutputFolder.empty()) fSession.OutputFolder = fSession.OutputFolderOfRun();
      TSimulFichForm dlg(aParent, bVariant, kSimulFichFromSimulation, fSession.ProjectPath(), variantFile,
                         fSession.OutputFolder);
      if (OnOutputFileDialog) OnOutputFileDialog(dlg);
      if (dlg.Execute() == mrOk && dlg.VariantChanged()) fSession.SetModified();
    };
    form.OpenSpecialGraphs = [this](QWidget* aParent, TVCalcul& bVariant) {
      TSimulPlotDefForm dlg(aParent, bVariant);
      if (OnSimulPlotDialog) OnSimulPlotDialog(dlg);
      if (dlg.Execute() == mrOk && dlg.VariantChanged()) VariantResultsReset();
    };
    form.OpenComparisons = [this](QWidget* aParent, TVCalcul& bVariant) {
      auto* measured = dynamic_cast<TVCalculMes*>(&bVariant);
      if (measured == nullptr) return;
      TCompareMesForm dlg(aParent, *measured);
      if (dlg.Execute() == mrOk && dlg.VariantChanged()) VariantResultsReset();
    };
    if (OnSimulationDialog) OnSimulationDialog(form);
    form.Execute();
    if (form.VariantEdited()) fSession.SetModified();
  }
  // The aged variants saved are variants of the project: listed, the last one made current (the dialogs that
  // worked on the variant shown are closed by now; its unsaved changes are asked about first).
  if (!aged.empty()) {
    const int n = fSession.ListVariantsAgain(aged);
    if (n >= 0 && n != fSession.CurrentVariant() && ConfirmDiscardChanges()) {
      if (const tErrorRec r = SelectVariantBusy(n); !r.HasNoFatalError()) Report(r);
    }
  }
  Refresh();
}

void TProjectForm::VariantResultsReset() {
  // The variant's results were reset with what a run accumulates: the last run's results no longer answer for it,
  // and neither the dashboard nor the results window may show them.
  fSession.DropResults();
  fSession.SetModified();
}

int TProjectForm::OnResults(QWidget* aParent) {
  if (!fSession.HasResults()) return 0;
  TResultForm results(aParent != nullptr ? aParent : this, fSession, false);
  if (SaveChanges) results.SaveVariant = SaveChanges;
  if (OnResultsWindow) OnResultsWindow(results);
  fResultsClosedWith = results.Execute();
  Refresh();
  return fResultsClosedWith;
}

}  // namespace tarvik::ui
