/*
 * Lets the user define the batch runs of a variant: the parameters that vary, the files, the
 * result variables and their units. The constructor builds three pages around fBatch, a working
 * copy of the variant's batch settings; OnExecute binds the controls to that copy through the
 * transfer controller and proposes names, variables and units. After a change Refresh sets what is
 * visible or enabled and shows the values again. On OK, CanClose checks the choices and OnAccepted
 * writes the parameter file and puts the copy back in the variant. Many controls are found by
 * object name, so renaming one means changing its lookups too.
 */
#include "ui/tools/batch_simul_form.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/environment/env_manager.h"
#include "base/environment/init_var.h"
#include "base/environment/workspace.h"
#include "project/array/main_array.h"
#include "project/project/project.h"
#include "project/scene_link/variant_scene.h"
#include "project/variant/vcalcul.h"
#include "shading/scene/shd_scene.h"
#include "simvars/var_simul_list.h"
#include "tools/batch/batch_files.h"
#include "tools/batch/batch_param_file.h"
#include "project/batch/batch_table.h"
#include "simvars/var_simul_list.h"
#include "ui/framework/button_row.h"
#include "ui/framework/file_dialogs.h"
#include "ui/framework/result_var_rules.h"
#include "ui/framework/result_var_selector.h"
#include "ui/framework/transfer_control.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/results/simul_fich_form.h"
#include "ui/results/simul_fich_rules.h"
#include "ui/tools/batch_simul_rules.h"
#include "util/files/directory.h"
#include "util/files/file_ops.h"
#include "util/files/path_utils.h"
#include "util/text/string_utils.h"

namespace tarvik::ui {

namespace {

// These numbers identify the controls in the transfer controller. Refresh uses kBatchExistingParId
// again to find the list of existing files and switch its reading back on or off.
constexpr int kBatchActivateId = 101, kBatchParFileKindId = 102, kBatchNewParNameId = 1004, kBatchSeparId = 108;
constexpr int kBatchNewResultId = 104, kBatchExistResultId = 105, kBatchExistingParId = 106, kBatchResultFileId = 107;
// The tag of the results combo box's first item, the new results file; the folder's files have their place (1..).
constexpr int kBatchNewResultTag = 100;
constexpr int kBatchOverwriteId = 1002, kBatchOutputNameId = 109, kBatchPdfId = 114, kBatchSaveModeId = 115;
constexpr int kBatchEnergyId = 301, kBatchEnergyDefId = 302, kBatchIrradId = 303, kBatchIrradDefId = 304;
// The labels that stand beside the limit-angle boxes: they follow their boxes' state.
constexpr const char* kPitchHintLabels[4] = {"Tilt_FixLimAngleLabel", "LimAngle_FixTiltLabel", "ShdTilt_FixLimAngleLabel",
                                             "ShdLimAngle_FixTiltLabel"};
// The status bits of a probed parameter file name that make it unusable (TBatchFilesManager::GetStatusFileNew).
constexpr uint32_t kProbeUnusable = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 6) | (1u << 9);

QString BatchQ(const std::string& aText) { return QString::fromStdString(aText); }

// Both sides of a name comparison pass through this, so that neither the case nor outer spaces
// make two names differ.
std::string TrimUpper(std::string_view aText) { return UpperCaseStr(TrimSpaces(aText)); }

// What the variant's system offers the batch: its field type, its scene and its array.
TBatchVariantKind VariantKind(TVCalcul& aVariant) {
  // A variant without a scene, or with an empty one, keeps the shading, shed and tracking flags at
  // their defaults. ApplyLayout hands the result to BatchLayout, which decides the groups and
  // pages shown.
  TBatchVariantKind k;
  k.FieldType = aVariant.GetFieldType();
  if (const TVariantScene* shading = aVariant.Scene())
    k.HasShadingParams = shading->NFields() > 0 && (shading->SimulUses(TSceneShading::Linear) ||
                                                    shading->SimulUses(TSceneShading::Modules));
  if (const auto* scene = dynamic_cast<const TShdScene*>(aVariant.Scene())) {
    if (scene->ObjectsList.Count() > 0) {
      // The first object alone decides the kind: a scene that starts with a shed array and also
      // holds trackers counts as sheds.
      const tObjPVType first = scene->ObjectsList.Items().front()->ObjPVType;
      k.ShedsArray = first == pvShdArrayShed || first == pvShdArrayDome;
      k.TrackingArray = first == pvShdArrayTracking;
    }
  }
  k.Bifacial = aVariant.MainArray() != nullptr && aVariant.MainArray()->UsesBiFacial();
  k.DegradationPertinent = aVariant.IsPertinent(piNoYearSimul);
  k.Debug = TEnvManager::Instance() != nullptr && TEnvManager::Instance()->Debug();
  return k;
}

}  // namespace

// The box goes to the base class as the generic control and is kept here with its own type. The
// setter and the getter receive fParIdent at each call, so the same pair of functions can serve
// many parameters.
TTransferControlParamBoolCheckB::TTransferControlParamBoolCheckB(int aID, tParIdent aParIdent,
                                                                 TParIdentBooleanSetter aSetter,
                                                                 TParIdentBooleanGetter aGetter, QCheckBox* aCheckBox)
    : TTransferControl(aID, aCheckBox),
      fParIdent(aParIdent),
      fSetter(std::move(aSetter)),
      fGetter(std::move(aGetter)),
      fCheckBox(aCheckBox) {}

// The typed pointer and the base's pointer move together, so they cannot name two different boxes.
// With null or another kind of widget the old binding stays, fMessage tells the class that came,
// and the result is false.
bool TTransferControlParamBoolCheckB::SetControl(QWidget* aControl) {
  auto* box = qobject_cast<QCheckBox*>(aControl);
  if (box == nullptr) {
    fMessage = std::string(ClassName()) + ", trying to assign an invalid control type : " +
               (aControl == nullptr ? std::string("nil") : std::string(aControl->metaObject()->className()));
    return false;
  }
  fCheckBox = box;
  fControl = box;
  return true;
}

// Storing goes from the batch to the box, and DoRestoreVariable goes from the box to the batch.
// Without a box or a getter, or with storing disabled, the box keeps what it shows.
void TTransferControlParamBoolCheckB::DoStoreVariable() {
  if (fCheckBox == nullptr || !fGetter || !fEnableStore) return;
  // Shown without the box's click: showing a value is no user's choice.
  const QSignalBlocker quiet(fCheckBox.data());
  fCheckBox->setChecked(fGetter(fParIdent));
}

// Calls the setter only when the box differs from the stored value, and leaves in fChanged whether
// it did. With no getter there is nothing to compare with, so the value counts as changed. The
// result is true on every path: a check box has no invalid entry that could hold the dialog open.
// fChanged is cleared first, so an early return does not leave the answer of an earlier call.
bool TTransferControlParamBoolCheckB::DoRestoreVariable() {
  fChanged = false;
  if (!fEnableRestore || fCheckBox == nullptr || !fSetter) return true;
  const bool checked = fCheckBox->isChecked();
  fChanged = fGetter ? fGetter(fParIdent) != checked : true;
  if (fChanged) fSetter(fParIdent, checked);
  return true;
}

// The controls bound in OnExecute edit fBatch, and OnAccepted is where that copy goes back to the
// variant's own settings. An empty aFolder selects the user's batch folder. The pages are built
// before the page-change handlers are connected, because these need both fGeneral and fParamPages,
// the second of which BuildParamsPage creates.
TBatchSimulForm::TBatchSimulForm(QWidget* aParent, TVCalcul& bVariant, std::string aFolder)
    : TFormAnc(aParent, QStringLiteral("BatchDefinitionsForm")),
      fVariant(bVariant),
      fFolder(aFolder.empty() ? UserBatchDir() : std::move(aFolder)) {
  SetPrefSection(QStringLiteral("BatchDefinitionsForm"));  // keeps its window between openings
  setObjectName(QStringLiteral("TBatchSimulForm"));
  SetHelpScreen(kBatchSimulHelpTopic);
  SetCaption(this, "BatchFormTitle");
  // The working copy: the variant's settings, the used parameters' flags rebuilt from them.
  (void)fBatch.ReadBlock(fVariant.BatchSimul);
  fBatch.BatchActivated = fVariant.IsBatchModeActivated();
  // The manager gets the address of the working copy, not of the variant's settings, so the file
  // choices are made on the same pending data as the rest of the dialog.
  fFiles = std::make_unique<TBatchFilesManager>(&fBatch, fFolder);
  fFiles->SetProject(fVariant.Projet ? fVariant.Projet->NomF : std::string());

  auto* layout = new QVBoxLayout(this);
  fGeneral = new QTabWidget(this);
  fGeneral->setObjectName(QStringLiteral("GeneralPageControl"));
  fFilesPage = BuildFilesPage();
  fGeneral->addTab(fFilesPage, QString());
  fGeneral->addTab(BuildParamsPage(), QString());
  fGeneral->addTab(BuildResultsPage(), QString());
  SetTabCaption(fGeneral, 0, "BatchCSVFiles");
  SetTabCaption(fGeneral, 1, "BatchSimPars");
  SetTabCaption(fGeneral, 2, "ResultsVariablesSpec");
  layout->addWidget(fGeneral, 1);
  auto* bottom = new QHBoxLayout;
  fActivate = new QCheckBox(this);
  fActivate->setObjectName(QStringLiteral("BatchActivateCheckB"));
  SetCaption(fActivate, "BatchActivate");
  bottom->addWidget(fActivate);
  bottom->addStretch(1);
  layout->addLayout(bottom);
  AddButtonRow(layout, brOKCancel | brHelp);
  // Every page change shows the page's state again, with no control as its cause.
  for (QTabWidget* tabs : {fGeneral, fParamPages})
    connect(tabs, &QTabWidget::currentChanged, this, [this] {
      // ApplyEnabling passes the sender's name to the enabling rules. A sender left over from an
      // earlier click would be taken as the cause of this refresh.
      TransferController().ClearActualSender();
      Refresh();
    });
  setMinimumSize(900, 600);
  resize(900, 600);
}

// Defined here, where the includes give the complete types behind the unique_ptr members, which
// their deletion needs.
TBatchSimulForm::~TBatchSimulForm() = default;

// Creates the controls of the files page and gives them their names; OnExecute binds those that
// hold a value. The connections made here are for actions, such as opening the folder or copying
// parameters, and not for values.
QWidget* TBatchSimulForm::BuildFilesPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("BatchFilesTab"));
  auto* v = new QVBoxLayout(page);
  auto* info = new QLabel(page);
  info->setObjectName(QStringLiteral("BatchInfoLabel"));
  info->setWordWrap(true);
  info->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold"));
  SetCaption(info, {"BatchDescription", toPointAfter});
  v->addWidget(info);
  auto* params = new QGroupBox(page);
  params->setObjectName(QStringLiteral("InputParamsFileGroupB"));
  SetCaption(params, "BatchParAndVar");
  auto* g = new QGridLayout(params);
  fFolderLabel = new QLabel(params);
  fFolderLabel->setObjectName(QStringLiteral("FilesStoredVLabel"));
  fFolderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The label takes the room the row gives it, whatever the folder's length: a long one is cut to it.
  fFolderLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // The resizes of the label and of the page both arrive in eventFilter, which has the folder text
  // cut again to the new width.
  fFolderLabel->installEventFilter(this);
  page->installEventFilter(this);
  AddRow(g, 0, "BatchFilesStoredIn", fFolderLabel, {}, QStringLiteral("FilesStoredVLabel"));
  auto* explore = new QPushButton(params);
  explore->setObjectName(QStringLiteral("OpenInExpPngBitBtn"));
  SetCaption(explore, "WksOpenDirInExplorer");
  g->addWidget(explore, 0, 2);
  // The program's folder opener: a missing folder is offered for creation, never made unasked.
  connect(explore, &QPushButton::clicked, this, [this] { (void)ExploreDir(fFolder); });
  // The items carry 1 to 4 as their data and get their texts in SetTextLanguage by position, 0 to
  // 3. A separator added here needs its text there, and its number in BatchSeparatorChoice and
  // BatchSeparatorChar.
  fSepar = new QComboBox(params);
  for (int k = 1; k <= 4; ++k) fSepar->addItem(QString(), k);
  AddRow(g, 1, {"Separator", toCapital}, fSepar, {}, QStringLiteral("SeparComboB"));
  auto* kind = new QButtonGroup(params);
  fNewParams = new QRadioButton(params);
  fNewParams->setObjectName(QStringLiteral("NewParamsFileRadioB"));
  SetCaption(fNewParams, "BatchNewFile");
  fExistParams = new QRadioButton(params);
  fExistParams->setObjectName(QStringLiteral("ExistParamsFileRadioB"));
  SetCaption(fExistParams, "BatchExistingFile");
  // The ids are the values of the record made in OnExecute: 0 for a new file, 1 for an existing
  // one.
  kind->addButton(fNewParams, 0);
  kind->addButton(fExistParams, 1);
  kind->setObjectName(QStringLiteral("ParamsFileKindGroup"));
  g->addWidget(fNewParams, 2, 0);
  fNewParamName = new QLabel(params);
  fNewParamName->setObjectName(QStringLiteral("NewParamFileLabel"));
  g->addWidget(fNewParamName, 2, 1, 1, 2);
  g->addWidget(fExistParams, 3, 0);
  fExisting = new QComboBox(params);
  fExisting->setObjectName(QStringLiteral("BatchParamsExistingComboB"));
  g->addWidget(fExisting, 3, 1, 1, 2);
  fCopyFrom = AddRow(g, 4, "BatchCopyParFrom", new QComboBox(params), {}, QStringLiteral("BatchParamsCopyComboB"));
  RowCaption(fCopyFrom)->setObjectName(QStringLiteral("CopyParamsLabel"));
  auto* copy = new QPushButton(params);
  copy->setObjectName(QStringLiteral("ParamsCopyBtn"));
  SetCaption(copy, "BatchCopyBtn");
  g->addWidget(copy, 4, 2);
  fCopyBtn = copy;
  auto* save = new QGroupBox(params);
  save->setObjectName(QStringLiteral("ParamsSaveGroupB"));
  auto* sl = new QHBoxLayout(save);
  // These two buttons get their group in OnExecute, with id 1 for replacing the file and 0 for
  // saving under a new name. Refresh shows their box only while an existing file is the choice.
  fOverwrite = new QRadioButton(save);
  fOverwrite->setObjectName(QStringLiteral("ParamFileOverwriteRadioB"));
  SetCaption(fOverwrite, "Replace");
  fSaveAsNew = new QRadioButton(save);
  fSaveAsNew->setObjectName(QStringLiteral("ParamFileSaveAsNewRadioB"));
  SetCaption(fSaveAsNew, "SaveAsNew");
  sl->addWidget(fOverwrite);
  sl->addWidget(fSaveAsNew);
  g->addWidget(save, 5, 0, 1, 3);
  fSaveGroup = save;
  fOutputName = new QLabel(params);
  AddRow(g, 6, "ParameterFiles", fOutputName, {}, QStringLiteral("ParametersFileNameVLabel"));
  g->setColumnStretch(1, 1);
  v->addWidget(params);
  auto* results = new QGroupBox(page);
  results->setObjectName(QStringLiteral("ResultsFileGroupB"));
  SetCaption(results, "BatchResultsOutFile");
  auto* rl = new QVBoxLayout(results);
  auto* resultKind = new QGroupBox(results);
  resultKind->setObjectName(QStringLiteral("ResultsNewGroupB"));
  auto* kl = new QHBoxLayout(resultKind);
  for (const char* name : {"NewResultFileRadioB", "ExistResultFileRadioB"}) {
    auto* b = new QRadioButton(resultKind);
    b->setObjectName(QLatin1String(name));
    kl->addWidget(b);
  }
  SetCaption(Named<QRadioButton>(QStringLiteral("NewResultFileRadioB")), "BatchNewFile");
  SetCaption(Named<QRadioButton>(QStringLiteral("ExistResultFileRadioB")), "BatchExistingFile");
  rl->addWidget(resultKind);
  fResults = new QComboBox(results);
  fResults->setObjectName(QStringLiteral("BatchResultExistingComboB"));
  rl->addWidget(fResults);
  // Created with the page but hidden again in OnExecute, as is the choice between a new and an
  // existing results file.
  auto* append = new QCheckBox(results);
  append->setObjectName(QStringLiteral("AppendResultCheckB"));
  SetCaption(append, "BatchAppendResults");
  rl->addWidget(append);
  v->addWidget(results);
  v->addStretch(1);
  connect(copy, &QPushButton::clicked, this, [this] { OnCopyParams(); });
  connect(fCopyFrom, &QComboBox::activated, this, [this] { fCopyBtn->setEnabled(true); });
  return page;
}

// Builds the parameter pages from two tables: BatchGroups() gives the group boxes and their page,
// BatchParamBoxes() the check boxes and their group. A parameter added to the second table gets
// its box here and its binding in OnExecute without further code. The save mode, the report box
// and the wiring label are not in the tables and are added by hand afterwards.
QWidget* TBatchSimulForm::BuildParamsPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("ParamsTab"));
  auto* v = new QVBoxLayout(page);
  auto* info = new QLabel(page);
  info->setObjectName(QStringLiteral("ParamSpecInfoLabel"));
  info->setWordWrap(true);
  SetCaption(info, "BatchSimParsInfo");
  v->addWidget(info);
  fParamPages = new QTabWidget(page);
  fParamPages->setObjectName(QStringLiteral("ParamsPageControl"));
  // The order is fixed by the numbers of tBatchPage, since a group's page is used below as an
  // index, and by ApplyLayout, which hides the pages 1 and 2 by position.
  const char* pageNames[5] = {"MeteoParamTab", "PlaneParamsTab", "ShadingsTab", "SystemParamsTab", "LossesTab"};
  const TTextKey pageKeys[5] = {{"BatchMeteoAndSaveMode"}, {"PlaneOrientation", toCapital}, {"3DShadingsParameter"},
                                {"SystemParameter", toCapital}, {"Losses", toCapital}};
  std::vector<QVBoxLayout*> pageLayouts;
  for (int p = 0; p < 5; ++p) {
    auto* w = new QWidget;
    w->setObjectName(QLatin1String(pageNames[p]));
    auto* grid = new QGridLayout(w);
    // Row 0 of the grid is left for the information label, and the two columns stand in row 1.
    // They go to pageLayouts in pairs, so page p has its columns at 2p and 2p + 1.
    auto* col0 = new QVBoxLayout, *col1 = new QVBoxLayout;
    grid->addLayout(col0, 1, 0);
    grid->addLayout(col1, 1, 1);
    // The pages whose parameters need a word first have it above both columns.
    const std::pair<const char*, TTextKey> pageInfos[5] = {{"MeteoInfoLabel", {"BatchMeteoFilesInfo"}},
                                                           {nullptr, {""}},
                                                           {"ShadingTabInfoLabel", {"ParamsRegularTrackers", toExclamAfter}},
                                                           {"SystemParamsInfoLabel", {"OneSubArrayOnlyInfo", toExclamAfter}},
                                                           {nullptr, {""}}};
    if (pageInfos[p].first != nullptr) {
      auto* pageInfo = new QLabel(w);
      pageInfo->setObjectName(QLatin1String(pageInfos[p].first));
      pageInfo->setWordWrap(true);
      SetCaption(pageInfo, pageInfos[p].second);
      grid->addWidget(pageInfo, 0, 0, 1, 2);
    }
    fParamPages->addTab(w, QString());
    SetTabCaption(fParamPages, p, pageKeys[p]);
    pageLayouts.push_back(col0);
    pageLayouts.push_back(col1);
  }
  // The groups, each in the first or second column of its page.
  std::vector<QWidget*> groupBoxes;
  std::map<int, QVBoxLayout*> groupLayouts;
  const auto groups = BatchGroups();
  std::vector<int> perPage(5, 0);
  for (size_t k = 0; k < groups.size(); ++k) {
    const TBatchGroup& gr = groups[k];
    const int p = static_cast<int>(gr.Page);
    // The groups of a page alternate between its two columns. On page 1 the first group takes
    // layout 2, the second layout 3 and the third layout 2 again. A group without a name advances
    // the count too.
    QVBoxLayout* col = pageLayouts[static_cast<size_t>(2 * p + (perPage[static_cast<size_t>(p)]++ % 2))];
    // A group without a name has no frame: its check boxes go straight into the column, and
    // ApplyLayout has no box by which to hide it.
    if (gr.Name[0] == '\0') {
      groupLayouts[static_cast<int>(k)] = col;
      continue;
    }
    auto* box = new QGroupBox(col->parentWidget());
    box->setObjectName(QLatin1String(gr.Name));
    SetCaption(box, {gr.TitleKey, gr.Capital ? toCapital : tTextOptions(0)});
    auto* bl = new QVBoxLayout(box);
    col->addWidget(box);
    groupLayouts[static_cast<int>(k)] = bl;
  }
  for (const TBatchParamBox& b : BatchParamBoxes()) {
    // The group number must be an index of BatchGroups(). The map's operator[] would answer an
    // unknown number with a new null layout, and adding the box to it would fail.
    QVBoxLayout* gl = groupLayouts[b.Group];
    auto* box = new QCheckBox;
    box->setObjectName(QLatin1String(b.Name));
    SetCaption(box, {b.Key, b.Capital ? toCapital : tTextOptions(0)});
    const std::string name = b.Name;
    const bool pitchHint = name == "Tilt_FixLimAngleCheckB" || name == "LimAngle_FixTiltCheckB" ||
                           name == "ShdTilt_FixLimAngleCheckB" || name == "ShdLimAngle_FixTiltCheckB";
    if (pitchHint) {
      auto* row = new QHBoxLayout;
      row->addWidget(box);
      auto* hint = new QLabel;
      // The last six letters, "CheckB", give way to "Label": Tilt_FixLimAngleCheckB gets the hint
      // Tilt_FixLimAngleLabel. ApplyEnabling makes the way back from label to box, so both names
      // must keep this pattern.
      hint->setObjectName(QString::fromStdString(name.substr(0, name.size() - 6) + "Label"));
      SetCaption(hint, "BatchParAdjustPitch");
      row->addWidget(hint);
      row->addStretch(1);
      gl->addLayout(row);
    } else {
      gl->addWidget(box);
    }
  }
  // The save mode, on the first page beside the hourly files.
  QVBoxLayout* save = groupLayouts[1];
  auto* saveInfo = new QLabel;
  saveInfo->setObjectName(QStringLiteral("SaveModeInfoLabel"));
  saveInfo->setWordWrap(true);
  SetCaption(saveInfo, {"ResultsSaveCSVInfo", toPointAfter});

  auto* modes = new QButtonGroup(page);
  modes->setObjectName(QStringLiteral("SaveModeButtons"));
  const std::pair<const char*, const char*> modeRows[3] = {
      {"NeverSaveRadioB", "NeverSaveVCi"}, {"SpecSaveRadioB", "SpecifySaveVCi"}, {"AlwaysSaveradioB", "AlwaysSaveVCi"}};
  for (int m = 0; m < 3; ++m) {
    auto* r = new QRadioButton;
    r->setObjectName(QLatin1String(modeRows[m].first));
    SetCaption(r, modeRows[m].second);
    // The ids run from 1 to 3 and are the save mode itself: OnExecute casts the chosen id to the
    // value given to SetSaveMode. Changing the order of the rows would therefore change what each
    // button stores.
    modes->addButton(r, m + 1);
    save->insertWidget(m, r);
  }
  // Inserted at the top after the three buttons took the places 0 to 2. The column thus reads: the
  // explanation, the three modes, then the check boxes that the table had already put in this
  // group, and last the report box.
  save->insertWidget(0, saveInfo);
  auto* pdf = new QCheckBox;
  pdf->setObjectName(QStringLiteral("CreatePDFReportCheckB"));
  SetCaption(pdf, "BatchParCreatePDF");
  save->addWidget(pdf);
  // Kept hidden and unbound: the inverters' nominal power is not a parameter the batch varies.
  auto* pnomInv = new QCheckBox;
  pnomInv->setObjectName(QStringLiteral("PNomInverterCheckB"));
  SetCaption(pnomInv, "BatchParPnomInv");
  pnomInv->setVisible(false);
  for (size_t k = 0; k < groups.size(); ++k)
    if (groups[k].Page == tBatchPage::System) groupLayouts[static_cast<int>(k)]->addWidget(pnomInv);
  auto* acInfo = new QLabel;
  acInfo->setObjectName(QStringLiteral("ACWireInfoLabel"));
  SetCaption(acInfo, "BatchParACWiringInfo");
  // Group 10 is taken by its place in BatchGroups(), as group 1 is for the save mode. A group
  // inserted ahead of them in that table would send these controls to another box, so the numbers
  // have to follow.
  groupLayouts[10]->addWidget(acInfo);
  // Added last, so that the free height stays below the groups instead of spreading them apart.
  for (QVBoxLayout* l : pageLayouts) l->addStretch(1);
  v->addWidget(fParamPages, 1);
  return page;
}

// Builds the page where the result variables are chosen. The tree, the list of chosen variables
// and the count label are handed to one TResultVarSelector, which the tool buttons then drive. The
// tree stays empty until OnExecute gives it the variables of the variant.
QWidget* TBatchSimulForm::BuildResultsPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("ResultsTab"));
  auto* v = new QVBoxLayout(page);
  auto* info = new QLabel(page);
  info->setObjectName(QStringLiteral("ResultsInfolabel"));
  SetCaption(info, "PleaseChooseVariables");
  v->addWidget(info);
  auto* addInfo = new QLabel(page);
  addInfo->setObjectName(QStringLiteral("VariableSelectInfolabel"));
  addInfo->setWordWrap(true);
  SetCaption(addInfo, "ForAddingVariable");
  v->addWidget(addInfo);
  auto* tools = new QHBoxLayout;
  // The order of the rows is tied to the connections at the end of this method, which take the
  // buttons by index 0 to 6. A row inserted here shifts the actions of those after it.
  const std::pair<const char*, const char*> actions[7] = {
      {"SelectAllBtn", "UiSelectAll"},          {"UnselectAllBtn", "UiUnselectAll"},
      {"ExpandAllBtn", "ResultVarExpandAll"},   {"CollapseAllBtn", "ResultVarCollapseAll"},
      {"SaveTemplateBtn", "ResultVarSaveTemplate"}, {"LoadTemplateBtn", "ResultVarLoadTemplate"},
      {"CopyResultVarBtn", "BatchCopyVarFrom"}};
  std::vector<QToolButton*> buttons;
  for (const auto& [name, key] : actions) {
    auto* b = new QToolButton(page);
    b->setObjectName(QLatin1String(name));
    SetCaption(b, {key, toCapital});
    tools->addWidget(b);
    buttons.push_back(b);
  }
  auto* help = new QToolButton(page);
  help->setObjectName(QStringLiteral("HelpAction"));
  SetCaption(help, {"Help", toCapital});
  connect(help, &QToolButton::clicked, this, [this] { WHelp(HelpScreen()); });
  tools->addWidget(help);
  tools->addStretch(1);
  v->addLayout(tools);
  auto* lists = new QHBoxLayout;
  // A plain tree widget: the parameters to choose, read only; the chosen ones are ordered in the list beside it.
  fTree = new QTreeWidget(page);
  fTree->setObjectName(QStringLiteral("ParamsTreeView"));
  lists->addWidget(fTree, 3);
  auto* right = new QVBoxLayout;
  auto* order = new QLabel(page);
  order->setObjectName(QStringLiteral("VariablesStoredInfoLabel"));
  order->setWordWrap(true);
  SetCaption(order, "YouCanMoveVariable");
  right->addWidget(order);
  auto* count = new QLabel(page);
  count->setObjectName(QStringLiteral("ResultVarCountLabel"));
  right->addWidget(count);
  fChosen = new QListWidget(page);
  fChosen->setObjectName(QStringLiteral("ResultVarListView"));
  right->addWidget(fChosen, 1);
  auto* units = new QGroupBox(page);
  units->setObjectName(QStringLiteral("UnitsGroupB"));
  SetCaption(units, "Units");
  auto* ug = new QGridLayout(units);
  fEnergy = new QComboBox(units);
  // Each item carries the unit's identifier as its data, and the records in OnExecute get and set
  // the unit as that number. The position in the list has no meaning of its own.
  for (tUnitIdent u : {uikWh, uiMWh, uiGWh}) fEnergy->addItem(BatchQ(TUnits::UName(u)), static_cast<int>(u));
  AddRow(ug, 0, {"Energy", toCapital}, fEnergy, {}, QStringLiteral("EnergyComboB"));
  auto* energyDef = new QCheckBox(units);
  energyDef->setObjectName(QStringLiteral("EnergyUnitsDefaultCheckB"));
  SetCaption(energyDef, {"Default", toCapital});
  ug->addWidget(energyDef, 0, 2);
  fIrrad = new QComboBox(units);
  for (tUnitIdent u : {uikWh_m2, uiMJ_m2}) fIrrad->addItem(BatchQ(TUnits::UName(u)), static_cast<int>(u));
  AddRow(ug, 1, {"Irradiation", toCapital}, fIrrad, {}, QStringLiteral("IrradComboB"));
  auto* irradDef = new QCheckBox(units);
  irradDef->setObjectName(QStringLiteral("IrradUnitsDefaultCheckB"));
  SetCaption(irradDef, {"Default", toCapital});
  ug->addWidget(irradDef, 1, 2);
  right->addWidget(units);
  lists->addLayout(right, 2);
  v->addLayout(lists, 1);
  // Made only now because it takes the tree, the list and the label, which must exist. The lambdas
  // below reach it through the form's member.
  fSelector = new TResultVarSelector(fTree, fChosen, count);
  connect(buttons[0], &QToolButton::clicked, this, [this] { fSelector->SelectAll(); });
  connect(buttons[1], &QToolButton::clicked, this, [this] { fSelector->UnselectAll(); });
  connect(buttons[2], &QToolButton::clicked, this, [this] { fSelector->ExpandAll(); });
  connect(buttons[3], &QToolButton::clicked, this, [this] { fSelector->CollapseAll(); });
  connect(buttons[4], &QToolButton::clicked, this, [this] { fSelector->SaveAsTemplate(this); });
  connect(buttons[5], &QToolButton::clicked, this, [this] { fSelector->LoadFromTemplate(this); });
  connect(buttons[6], &QToolButton::clicked, this, [this] { OnCopyResultVars(); });
  return page;
}

// Binds the controls first, then completes the working copy with what it lacks, and shows
// everything with one Refresh at the end. The steps in between have an order: parameters that do
// not apply are dropped before anything is shown, the variables' tree is filled before the
// selection is set in it, and missing units get a value before their records are made.
void TBatchSimulForm::OnExecute() {
  TTransferController& c = TransferController();
  c.AddRecBoolean(kBatchActivateId, fBatch.BatchActivated, fActivate);
  c.AddRecRadioGroup(
      kBatchParFileKindId, [this] { return fFiles->GetUseExistingFile() ? 1 : 0; },
      [this](int v) {
        fFiles->SetUseExistingFile(v == 1);
        // A file of the project without title line cannot give the columns: back to a new file, and the user told.
        if (v == 1 && fFiles->ParFilesExist() && !fFiles->GetUseExistingFile()) {
          tErrorRec r;
          r.SetError(ewBTM_EmptyParameterFile, {}, fFiles->GetExistingParFile());
          UiMessages().Tell(this, BatchQ(r.EMessage), UiText("Error", toCapital), mtWarning);
        }
      },
      fNewParams->parentWidget(),
      fNewParams->group());
  c.AddRecLabel(kBatchNewParNameId, [this] { return fFiles->GetNewParamFileName(); }, fNewParamName)->SetNCar(2000);
  // One flag serves both radio buttons: the first record stands for the value true of
  // fNewFileResult, the second for false.
  const auto newResult = [this] { return fNewFileResult; };
  const auto setNewResult = [this](bool v) { fNewFileResult = v; };
  c.AddRecBoolean(kBatchNewResultId, true, newResult, setNewResult,
                  Named<QRadioButton>(QStringLiteral("NewResultFileRadioB")));
  c.AddRecBoolean(kBatchExistResultId, false, newResult, setNewResult,
                  Named<QRadioButton>(QStringLiteral("ExistResultFileRadioB")));
  c.AddRecString(
      kBatchExistingParId, 2000, [this] { return fFiles->GetExistingParFile(); },
      [this](std::string aFile) {
        fFiles->SetExistingParFile(aFile);
        // A file of the project without title line cannot give the columns: back to a new file, and the user told.
        if (!fFiles->GetUseExistingFile()) {
          tErrorRec r;
          r.SetError(ewBTM_EmptyParameterFile, {}, aFile);
          UiMessages().Tell(this, BatchQ(r.EMessage), UiText("Error", toCapital), mtWarning);
        }
      },
      fExisting);
  c.AddRecEnum(
      kBatchResultFileId, [this] { return fNoFichResult; }, [this](int v) { fNoFichResult = v; }, fResults);
  c.AddRecEnum(
      kBatchSeparId, [this] { return fNoSepar; }, [this](int v) { fNoSepar = v; }, fSepar);
  // A group of their own gives the two buttons the numbers the record works with; the setter turns
  // 1 into overwriting and 0 into a new name.
  auto* overwrite = new QButtonGroup(fOverwrite->parentWidget());
  overwrite->addButton(fOverwrite, 1);
  overwrite->addButton(fSaveAsNew, 0);
  c.AddRecRadioGroup(
      kBatchOverwriteId, [this] { return fFiles->GetOverwriteParFile() ? 1 : 0; },
      [this](int v) { fFiles->SetOverwriteParFile(v == 1); }, fOverwrite->parentWidget(), overwrite);
  c.AddRecLabel(kBatchOutputNameId, [this] { return fFiles->GetOutputParFile(); }, fOutputName)->SetNCar(2000);
  // Binding also hides the boxes of parameters the variant has no use for. The loop further down
  // clears the same parameters in the batch, since a flag kept from earlier would otherwise stay
  // set behind a hidden box.
  for (const TBatchParamBox& b : BatchParamBoxes())
    AddRecParIdentBoolCheckB(b.ID, b.Par, Named<QCheckBox>(QLatin1String(b.Name)));
  c.AddRecBoolean(kBatchPdfId, fBatch.SavePdfReport, Named<QCheckBox>(QStringLiteral("CreatePDFReportCheckB")));
  auto* modes = Named<QRadioButton>(QStringLiteral("NeverSaveRadioB"))->group();
  c.AddRecRadioGroup(
      kBatchSaveModeId, [this] { return static_cast<int>(fBatch.GetSaveMode()); },
      [this](int v) { fBatch.SetSaveMode(static_cast<uint8_t>(v)); }, modes->button(1)->parentWidget(), modes);
  // A parameter that does not apply to this variant is never carried into the batch.
  for (const TBatchParamBox& b : BatchParamBoxes())
    if (!fVariant.IsPertinent(b.Par)) fBatch.UsedForBatch(b.Par, false);
  // Opening the dialog proposes batch mode, whatever was kept.
  fBatch.BatchActivated = true;
  FillParamFileCombos();
  // The working name of the parameter file: the variant's own, moved on past files that cannot take the runs.
  const std::string base = NomFichSansExt(fVariant.NomF);
  // A kept name that does not contain the variant's own, for example one copied from another
  // variant, is replaced: with the base "Town" the proposal is "Town_BatchParams0.CSV". The
  // comparison ignores case.
  if (TrimUpper(fBatch.ParamsFileName).find(TrimUpper(base)) == std::string::npos)
    fBatch.ParamsFileName = base + "_BatchParams0.CSV";
  for (int probe = 0; probe < 36; ++probe) {
    // The search ends at once when bit 0 is set, whatever the other bits, or when none of the
    // kProbeUnusable bits is. A status of 2 moves on to another name; 3 keeps the name because of
    // bit 0, and 16 keeps it because bit 4 is not in the mask. The loop makes at most 36 steps, so
    // a folder full of unusable files cannot hold the dialog.
    const uint32_t status = fFiles->GetStatusFileNew(fBatch.ParamsFileName);
    if ((status & 1u) != 0 || (status & kProbeUnusable) == 0) break;
    fBatch.ParamsFileName = fFiles->FreeName(fBatch.ParamsFileName);
  }
  FillResultFiles();
  // The runs' variables: a variant never simulated offers those a run of its kind makes.
  fSelector->InitializeTree(OfferedRunVariables(fVariant, fOffered));
  // A batch without result variables yet proposes those the user chose for the last one.
  if (fBatch.GetResultVars().empty()) fBatch.GetVariablesFromInitVar();
  // Comes after the tree has been filled and after the empty set has received its proposal, so
  // that the page opens with the same variables as the batch holds.
  fSelector->SetSelection(fBatch.GetResultVars());
  // Only a missing unit is filled in; one the user chose earlier is kept.
  if (fBatch.GetEnergyUnits() == uiNone) fBatch.SetEnergyUnits(fVariant.SuggestedEnergyUnits());
  if (fBatch.GetIrradUnits() == uiNone) fBatch.SetIrradUnits(uikWh_m2);
  c.AddRecEnum(
      kBatchEnergyId, [this] { return static_cast<int>(fBatch.GetEnergyUnits()); },
      [this](int v) { fBatch.SetEnergyUnits(static_cast<tUnitIdent>(v)); }, fEnergy);
  // The default boxes put the suggested unit back when ticked; unticked they change nothing.
  c.AddTransferControl(std::make_unique<TTransferControlCheckBox>(
      kBatchEnergyDefId, Named<QCheckBox>(QStringLiteral("EnergyUnitsDefaultCheckB")),
      [this] { return fBatch.GetEnergyUnits() == fVariant.SuggestedEnergyUnits(); },
      [this](bool) { fBatch.SetEnergyUnits(fVariant.SuggestedEnergyUnits()); }));
  c.AddRecEnum(
      kBatchIrradId, [this] { return static_cast<int>(fBatch.GetIrradUnits()); },
      [this](int v) { fBatch.SetIrradUnits(static_cast<tUnitIdent>(v)); }, fIrrad);
  // The tick is not stored anywhere: it is worked out from the unit at each showing. Choosing
  // MJ/m² clears it, and going back to kWh/m² by the list sets it again.
  c.AddTransferControl(std::make_unique<TTransferControlCheckBox>(
      kBatchIrradDefId, Named<QCheckBox>(QStringLiteral("IrradUnitsDefaultCheckB")),
      [this] { return fBatch.GetIrradUnits() == uikWh_m2; }, [this](bool) { fBatch.SetIrradUnits(uikWh_m2); }));
  BatchFilesTabResize();
  // The results always go to a new file, whose name the dialog only shows.
  Named<QWidget>(QStringLiteral("AppendResultCheckB"))->setVisible(false);
  Named<QWidget>(QStringLiteral("ResultsNewGroupB"))->setVisible(false);
  fResults->setEnabled(false);
  // The stored separator is turned into the number of a list item here, and CanClose turns the
  // number back into the separator when the dialog is accepted.
  fNoSepar = BatchSeparatorChoice(fBatch.StoredSeparator());
  ApplyLayout();
  // Set after the controls are bound and filled, so that the steps above do not run Refresh
  // through it on a half-prepared form.
  c.OnVariableChanged = [this] { Refresh(); };
  fGeneral->setCurrentIndex(0);
  fParamPages->setCurrentIndex(0);
  Refresh();
}

// Binds a check box to one parameter of the working copy. The controller takes ownership of the
// new object, and the pointer returned is for the caller's use only. The cast is sound because the
// object comes straight from the make_unique in the same call.
TTransferControlParamBoolCheckB* TBatchSimulForm::AddRecParIdentBoolCheckB(int aID, tParIdent aParIdent,
                                                                           QCheckBox* aControl) {
  auto* c = static_cast<TTransferControlParamBoolCheckB*>(
      TransferController().AddTransferControl(std::make_unique<TTransferControlParamBoolCheckB>(
          aID, aParIdent, [this](tParIdent p, bool v) { fBatch.UsedForBatch(p, v); },
          [this](tParIdent p) { return fBatch.IsUsedForBatch(p); }, aControl)));
  // A parameter the variant's system has no use for shows no box.
  const bool pertinent = fVariant.IsPertinent(aParIdent);
  aControl->setVisible(pertinent);
  aControl->setEnabled(pertinent);
  return c;
}

// Fills the list of result files: the new file comes first with the tag kBatchNewResultTag, then
// the files of the folder that belong to the project, tagged with their place in the directory. A
// second call empties the directory object and reads it again instead of making another.
void TBatchSimulForm::FillResultFiles() {
  if (fBatchResultDir) fBatchResultDir->FreeAll();
  else fBatchResultDir = std::make_unique<TDirectory>(0, fFolder, "*BatchResults??.CSV", faArchive, false);
  fBatchResultDir->MessagesDir = 0;
  const std::string r = fBatch.GetResultsFileName(fFolder);
  // Zero means that nothing was chosen yet; the new file is then the choice.
  if (fNoFichResult == 0) fNoFichResult = kBatchNewResultTag;
  fResults->clear();
  fResults->addItem(BatchQ(r) + QStringLiteral("  (new)"), kBatchNewResultTag);
  // The part before "BatchResults" stands for the project: "Town_BatchResults0.CSV" gives "TOWN_",
  // with the 12 letters of the mark found at position 5. When the mark is missing the part is
  // empty, and since an empty text is found in every name, the filter then lets all the folder's
  // files through.
  const size_t at = UpperCaseStr(r).find("BATCHRESULTS");
  const std::string project = TrimUpper(r.substr(0, at == std::string::npos ? 0 : at));
  (void)fBatchResultDir->GetDir(false);
  // The directory counts from 1, and the tag k is the place in the whole directory, not in the
  // list: files of other projects leave gaps in the tags.
  for (int k = 1; k <= fBatchResultDir->Count(); ++k) {
    const std::string name = fBatchResultDir->NomFich(k);
    if (TrimUpper(name).find(project) != std::string::npos) fResults->addItem(BatchQ(name), k);
  }
  fNewFileResult = true;
  // The new file is itself an item, so an existing one can be chosen only from two items on.
  Named<QWidget>(QStringLiteral("ExistResultFileRadioB"))->setEnabled(fResults->count() > 1);
}

// Reacts to the resize without consuming it: the event goes on to the base class, whose answer is
// returned.
bool TBatchSimulForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::Resize && (aWatched == fFilesPage || aWatched == fFolderLabel)) BatchFilesTabResize();
  return TFormAnc::eventFilter(aWatched, aEvent);
}

// Fits the folder's path to the width of its label. The loop takes letters from the end until the
// text with its dots is narrower than the room. With letters of 10 pixels, dots of 10 together and
// a room of 100, a path of 15 letters is cut to 8, which makes 90. In a label without width only
// the dots remain.
void TBatchSimulForm::BatchFilesTabResize() {
  if (fFolderLabel == nullptr) return;
  QString s = BatchQ(fFolder);
  const QFontMetrics metrics(font());
  const int room = fFolderLabel->width();
  if (metrics.horizontalAdvance(s) > room) {
    const QString full = s;
    while (!s.isEmpty() && metrics.horizontalAdvance(s + QStringLiteral("...")) >= room) s.chop(1);
    fFolderLabel->setText(s + QStringLiteral("..."));
    // The tip carries the whole path while the label shows a part of it, and it is emptied again
    // once the path fits.
    fFolderLabel->setToolTip(full);
  } else {
    fFolderLabel->setText(s);
    fFolderLabel->setToolTip(QString());
  }
}

// The two lists differ in their source: the files to reuse are those of the project, while
// parameters may be copied from any file the manager lists. Without a file the current index stays
// at -1, which OnCopyParams tests.
void TBatchSimulForm::FillParamFileCombos() {
  fExisting->clear();
  for (const std::string& f : fFiles->ProjParamFiles()) fExisting->addItem(BatchQ(f));
  fCopyFrom->clear();
  for (const std::string& f : fFiles->AllParamFiles()) fCopyFrom->addItem(BatchQ(f));
  if (fCopyFrom->count() > 0) fCopyFrom->setCurrentIndex(0);
}

// Shows the groups and pages that make sense for the variant's system. This depends on the variant
// alone and not on the user's choices, so OnExecute calls it once, while ApplyEnabling follows the
// choices at each refresh.
void TBatchSimulForm::ApplyLayout() {
  const TBatchLayout l = BatchLayout(VariantKind(fVariant));
  const auto show = [this](const char* aName, bool aOn) {
    if (auto* w = Named<QWidget>(QLatin1String(aName))) w->setVisible(aOn);
  };
  show("UnavailabilityGroupB", l.Unavailability);
  // One of the three parameters is enough to keep the group; the boxes of the others were hidden
  // when they were bound.
  const bool ac = fVariant.IsPertinent(piACWireLength) || fVariant.IsPertinent(piACWiringLoss) ||
                  fVariant.IsPertinent(piTransfoLoss);
  show("ACWiringLossGroupB", ac);
  show("DegradationGroupB", l.Degradation);
  show("FixedPlaneGroupB", l.FixedPlane);
  show("ShedsGroupB", l.Sheds);
  show("UnlimTrackGroupB", l.UnlimTrack);
  show("ShedsArrayGroupB", l.ShedsArray);
  show("TrackingArraysGroupB", l.TrackingArrays);
  // Hiding a tab keeps its index, so the numbers of the pages behind it do not move.
  fParamPages->setTabVisible(1, l.PlanePage);
  fParamPages->setTabVisible(2, l.ShadingsPage);
}

// Works only while the parameters page is in front; coming to that page runs Refresh, which
// catches up on the changes made meanwhile. The rules themselves are in BatchEnabling, which gets
// the name of the box just clicked, or an empty name after a page change, and answers with pairs
// of a control name and its state.
void TBatchSimulForm::ApplyEnabling() {
  if (fGeneral->currentIndex() != 1) return;
  QWidget* sender = TransferController().ActualSender();
  const std::string from = sender != nullptr ? sender->objectName().toStdString() : std::string();
  for (const auto& [name, on] : BatchEnabling(from, [this](tParIdent p) { return fBatch.IsUsedForBatch(p); }))
    if (auto* w = Named<QWidget>(BatchQ(name))) w->setEnabled(on);
  // The hints beside the 3D limit-angle boxes show with their boxes.
  for (const char* label : {kPitchHintLabels[2], kPitchHintLabels[3]}) {
    // The five letters of "Label" give way to "CheckB": ShdTilt_FixLimAngleLabel leads to
    // ShdTilt_FixLimAngleCheckB. The box is asked whether it is visible relative to this form,
    // which does not require the form to be on screen yet. A tab page that is not in front counts
    // as hidden, so the answer changes with the page, and the refresh at each page change brings
    // the hint back.
    const std::string box = std::string(label).substr(0, std::string(label).size() - 5) + "CheckB";
    if (auto* l = Named<QWidget>(QLatin1String(label)))
      l->setVisible(Named<QWidget>(BatchQ(box))->isVisibleTo(this));
  }
}

// Brings the controls in line with the working copy and the file manager. Visibility and enabling
// come first and the values last, when StoreVariables puts the stored values into the controls. It
// may run as often as wanted, since it asks for the present state anew at each call.
void TBatchSimulForm::Refresh() {
  // Without a parameter file of the project there is nothing to reuse, so the choice is closed.
  fExistParams->setEnabled(fFiles->ParFilesExist());
  const bool existing = fFiles->GetUseExistingFile();
  fNewParamName->setVisible(!existing);
  fExisting->setVisible(existing);
  for (QWidget* w : {static_cast<QWidget*>(fCopyFrom), fCopyBtn, Named<QWidget>(QStringLiteral("CopyParamsLabel"))})
    w->setEnabled(!existing);
  fSaveGroup->setVisible(existing);
  // The existing files' list is read back only while it is the choice: hidden, it holds none (a project without
  // parameter files), and that must not keep OK from closing.
  if (TTransferControl* b = TransferControl(kBatchExistingParId)) {
    if (existing) b->Enable();
    else b->DisableRestore();
  }
  if (fNewFileResult && fResults->count() > 0) {
    // While a new file is the choice, the first item is selected and takes the manager's current
    // name, which replaces the text given to it when the list was filled.
    fResults->setCurrentIndex(0);
    fResults->setItemText(0, BatchQ(fFiles->GetNewResultFileName()));
  }
  fResults->setEnabled(!fNewFileResult);
  if (fResults->currentIndex() > 0) fNewFileResult = false;
  ApplyEnabling();
  TransferController().StoreVariables();
}

// Reads the parameters of the chosen file into the working copy, and the refresh at the end shows
// them in the boxes. The file is looked for in the batch folder, since the list holds plain names.
void TBatchSimulForm::OnCopyParams() {
  if (fCopyFrom->currentIndex() < 0) return;
  const std::string path = (std::filesystem::path(fFolder) / fCopyFrom->currentText().toStdString()).string();
  const tErrorRec r = fBatch.ReadParametersFromFile(path);
  if (r.HasFatalError()) {
    UiMessages().Tell(this, BatchQ(r.EMessage), UiText("Error", toCapital), mtWarning);
  } else if (r.ErrCode == ewBTM_EmptyParameterFile) {
    // The record is built again with the name as the list shows it, so that the message names the
    // file the user picked. The choice then goes back to a new file.
    tErrorRec empty;
    empty.SetError(ewBTM_EmptyParameterFile, {}, fCopyFrom->currentText().toStdString());
    UiMessages().Tell(this, BatchQ(empty.EMessage), UiText("Error", toCapital), mtWarning);
    fFiles->SetUseExistingFile(false);
  } else {
    fCopyBtn->setEnabled(false);
  }
  TransferController().SetActualSender(fCopyBtn);
  Refresh();
}

// Takes over the result variables of an earlier results file. ChooseResultFile, when set, stands
// in for the file dialog; an empty name from either means that the user gave up, and nothing
// changes.
void TBatchSimulForm::OnCopyResultVars() {
  QString chosen;
  if (ChooseResultFile) {
    chosen = ChooseResultFile(BatchQ(fFolder));
  } else {
    TCustomOpenDialogVista d(this);
    d.Title = UiText("BatchResultsOutFile");
    d.DefaultFolder = BatchQ(fFolder);
    d.FileTypes = QStringLiteral("File filter (*BatchResults*.csv *BatchResults*.CSV)");
    if (d.Execute()) chosen = d.FileName;
  }
  if (chosen.isEmpty()) return;
  const std::string path = chosen.toStdString();
  const uint32_t access = TBatchFilesManager::FileAvailableForRead(path);
  if (access != 0) {
    // A file another program holds locked is passed over without a word; any other failure is said.
    if ((access & 2u) == 0) {
      tErrorRec r;
      // The value 1 alone gives the message of a missing file. Another value without bit 1, such
      // as 4, gives that of a reading error, while 2 and 3 end silently.
      r.SetError(access == 1u ? ebIOF_FileNotExists : efIOF_ErrorReadingFile, {}, path);
      UiMessages().Tell(this, BatchQ(r.EMessage), UiText("Error", toCapital), mtWarning);
    }
    return;
  }
  TBatchParametersTable table;
  // A file that cannot be read, or that has no result column, leaves the user's choice as it was.
  if (const tErrorRec loaded = table.LoadFromFile(path, nullptr, true);
      loaded.HasFatalError() || table.ResultVars().empty()) {
    // The two causes have their own texts: the reader's message when loading failed, and otherwise
    // that the file, named in place of {1}, holds no result variable.
    UiMessages().Tell(this,
                      loaded.HasFatalError() ? BatchQ(loaded.EMessage)
                                             : UiText("UiBatchNoResultVarsInFile").replace(QStringLiteral("{1}"), chosen),
                      UiText("Error", toCapital), mtWarning);
    return;
  }
  fSelector->SetSelection(table.ResultVars());
  // Read back from the selector rather than taken from the table, so that the batch holds what the
  // list on the page holds.
  fBatch.SetResultVars(fSelector->GetVarIdents());
}

// Decides whether OK may close the dialog; mrNone keeps it open. The checks that can refuse come
// first, and the steps that outlive the dialog, such as the proposal for the next batch, come
// after them. Writing the file and updating the variant's batch settings is left to OnAccepted.
int TBatchSimulForm::CanClose() {
  const TVarIdentSet vars = fSelector->GetVarIdents();
  if (vars.empty()) {
    UiMessages().Tell(this, UiText("PleaseDefineVariables") + QStringLiteral(" ! "), UiText("Warning", toCapital),
                      mtWarning);
    // Brings the results page to the front, where the missing choice has to be made.
    fGeneral->setCurrentIndex(2);
    return mrNone;
  }
  fBatch.SetResultVars(vars);
  if (fBatch.IsUsedForBatch(piHourlyFile) && !fVariant.isSimulFichDefined()) {
    // The runs' hourly files follow the variant's output file definition: it is made here, and the batch is
    // kept only once it exists.
    UiMessages().Tell(this, UiText("YouHaveToDefineHourlyFile") + QStringLiteral(" ! "),
                      UiText("Warning", toCapital), mtWarning);
    OpenOutputFile();
    // The variant is asked again instead of trusting how the dialog was closed: leaving it without
    // a definition keeps this form open.
    if (!fVariant.isSimulFichDefined()) return mrNone;
  }
  // The variables chosen become the next batch's proposal only once OK is taken.
  fBatch.SetVariablesToInitVar();
  fBatch.SetStoredSeparator(BatchSeparatorChar(fNoSepar));
  return mrOk;
}

// Works on the variant itself and not on fBatch, so a definition accepted here stays with the
// variant even if the batch dialog is then cancelled.
void TBatchSimulForm::OpenOutputFile() {
  // The definition a batch's runs write by: proposed under the project's and the variant's names, in the output
  // folder of the definition (the program's when it has none).
  std::string folder;
  const std::string project = fVariant.Projet ? fVariant.Projet->NomF : std::string();
  TSimulFichForm dlg(this, fVariant, kSimulFichFromBatch, project, fVariant.NomF, folder);
  // The hook receives the dialog before it runs, while its controls can still be reached from
  // outside.
  if (OnOutputFileDialog) OnOutputFileDialog(dlg);
  // The variant is marked as edited only when the dialog was accepted and did change something, so
  // merely looking at the definition leaves no trace.
  if (dlg.Execute() == mrOk && dlg.VariantChanged()) fVariant.SetObjectEdited();
}

// Carries out the accepted batch: it writes the parameter file, tells the user what to do with it,
// and stores the settings in the variant. The order matters, because the outcome of the writing
// decides whether the batch mode is switched on at the end.
void TBatchSimulForm::OnAccepted() {
  // The batch mode is the variant's till the program ends (never stored): the next simulation runs the batch.
  // Cleared first, whatever the box: an unticked box must not leave an earlier batch running.
  fVariant.DeactivateBatchMode();
  // With the box unticked, or a batch that is not defined, nothing is written: the variant keeps
  // its former batch settings, and its batch mode has just been cleared.
  if (!fBatch.BatchActivated || !fBatch.IsDefined()) return;
  // The manager gives the final name, which takes into account the choice between a new file,
  // replacing and saving as new. It is set before the writing, because the same name goes into the
  // messages and into the stored settings.
  fBatch.ParamsFileName = fFiles->GetOutputParFile();
  const std::string project = fVariant.Projet ? fVariant.Projet->NomF : std::string();
  const std::string variantName = ExtensionFich(fVariant.NomF);
  const uint32_t written =
      WriteBatchParametersFile(fBatch, fVariant, fFolder, project, variantName, fVariant.Comment);
  // The bits 1 to 7 of the result count as failure, and bit 0 does not: 1 passes, while 4 or 5
  // gives the error message.
  if ((written & 0xFEu) != 0) {
    UiMessages().Tell(this, UiText("BatchMessErrorParFile").replace(QStringLiteral("{1}"), BatchQ(fBatch.ParamsFileName)),
                      UiText("Error", toCapital), mtWarning);
    // After a failed writing the settings are still stored below, so the user's choices are kept,
    // but the batch mode stays off for the next simulation.
    fBatch.BatchActivated = false;
  } else {
    QString text = UiText("YouShouldNowOpenXX").replace(QStringLiteral("{1}"), QLatin1Char('"') + BatchQ(fBatch.ParamsFileName) + QLatin1Char('"'));
    text += QStringLiteral("\n\n(") + UiText("InTheDirectory") + QStringLiteral("\n  \"") + BatchQ(fFolder) +
            QStringLiteral("\")\n\n");
    QString sheet = UiText("InASpreadsheet");
    if (!sheet.endsWith(QLatin1Char('.'))) sheet += QStringLiteral(". ");
    text += sheet + QStringLiteral("\n\n") + UiText("ThenSaveKeepingName") + QStringLiteral(" ! ");
    UiMessages().Tell(this, text, UiText("Information", toCapital), mtInformation);
  }
  fBatch.WriteBlock(fVariant.BatchSimul, 2);
  // The flag follows the content just written and is set before the next line asks the variant
  // whether a batch is defined. The mode is switched on only if both the user's choice and that
  // answer agree.
  fVariant.SetBit(kVCBitBatchDefined, !fVariant.BatchSimul.IsEmpty());
  fVariant.BatchActivated = fBatch.BatchActivated && fVariant.isBatchDefined();
}

// Gives the texts that do not come from a control's registered caption: the separators, the hints
// and the selector's own texts. It uses the separator list and the selector directly, so it must
// not run before the pages are built.
void TBatchSimulForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  const int sep = fSepar->currentIndex();
  // The texts go by position and must keep the order of the numbers 1 to 4 given to the items in
  // BuildFilesPage. The signs themselves stay the same in all languages; only the words beside
  // them are translated.
  fSepar->setItemText(0, UiText("WindowsSettings", toCapital));
  fSepar->setItemText(1, QStringLiteral("; ") + UiText("SemiCol", toCapital));
  fSepar->setItemText(2, QStringLiteral(", ") + UiText("Comma", toCapital));
  fSepar->setItemText(3, UiText("TAB", toCapital));
  fSepar->setCurrentIndex(sep);
  // The hints of the boxes and of the results tool bar, whose captions are their own texts.
  const std::pair<const char*, const char*> hints[] = {
      {"MeteoSpecCheckB", "BatchMeteoHint"},          {"SiteSpecCheckB", "BatchSiteHint"},
      {"VCiSpecCheckB", "BatchParVCiHint"},           {"CreateHourlyFileCheckB", "BatchParHourlyFileHint"},
      {"OpenInExpPngBitBtn", "ClickToOpenFolderInWindows"}, {"SelectAllBtn", "ResultVarSelectAll"},
      {"UnselectAllBtn", "ResultVarUnselectAll"},     {"ExpandAllBtn", "ResultVarExpandAll"},
      {"CollapseAllBtn", "ResultVarCollapseAll"},     {"LoadTemplateBtn", "ResultVarLoadTemplate"},
      {"SaveTemplateBtn", "ResultVarSaveTemplate"},   {"CopyResultVarBtn", "BatchCopyVarFrom"},
      {"HelpAction", "Help"}};
  for (const auto& [name, key] : hints)
    if (auto* w = Named<QWidget>(QLatin1String(name))) w->setToolTip(UiText(key));
  fSelector->SetTextLanguage();
}

}  // namespace tarvik::ui
