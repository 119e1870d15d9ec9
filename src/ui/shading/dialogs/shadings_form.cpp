#include "ui/shading/dialogs/shadings_form.h"

#include <array>
#include <chrono>

#include <QButtonGroup>
#include <QColor>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/environment/init_var.h"
#include "base/environment/params.h"
#include "project/array/main_array.h"
#include "project/orientation/coll_plane.h"
#include "project/variant/vcalcul.h"
#include "project/variant/vcalcul_check_source.h"
#include "project/variant_checks/variant_checks.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/scene/shd_scene_description.h"
#include "ui/components/common/component_texts.h"
#include "ui/framework/button_row.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/save_object_form.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/framework/summary_window.h"
#include "ui/shading/dialogs/backtracking_form.h"
#include "ui/shading/dialogs/iso_shading_form.h"
#include "ui/shading/dialogs/shd_factor_table_form.h"
#include "ui/shading/editor/perspective_form.h"
#include "ui/report/report_preview_form.h"
#include "ui/view3d/scene_picture.h"
#include "ui/framework/object_choice_form.h"
#include "report/document/print.h"
#include "report/objects/scene_print.h"
#include "shading/editing/scene_edit_session.h"
#include "project/project/project.h"
#include "base/objects/obj_pv_types.h"
#include "util/core/error_messages.h"
#include "util/core/log.h"
#include "project/modulelayout/ml_display.h"
#include "project/modulelayout/module_layout.h"
#include "shading/objects/shd_enums.h"
#include "util/core/ui_bridge.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

bool HasBit(TShadingsMode aWord, tFOCalcul aBit) { return (aWord & ShadingsModeBit(aBit)) != 0; }

// The scene's state around an edit in the 3D editor, one item a line, for the support's reading of a scene whose
// tables or shading use went astray after an edit.
std::string SceneStateLog(TShdScene& bScene, bool aAfter) {
  const bool fit = bScene.CheckTablesOmbrage(bScene.SimulShadings, false);
  std::string s = std::string(aAfter ? "Après" : "Avant") + " TPerspectiveForm: Ombrage.Modif = " +
                  HexStrLW(bScene.GetModifVal(), 8) + "\r\nOmbrage.Calcul = " + HexStrLW(bScene.Calcul, 8);
  if (aAfter) s += "\r\nRecalcul tables ($0080) = " + std::string((bScene.GetModifVal() & 0x80u) != 0 ? "True" : "False");
  s += "\r\nShadingsMode = " + ShadingsModeToStr(bScene.ShadingsMode) +
       "\r\nSimulShadings = " + ShadingsModeToStr(bScene.SimulShadings);
  if (aAfter)
    s += "\r\nSurfActive = " + ReStr(bScene.SurfActivePC(0, false), 0, 3) + "\r\nNChamps = " +
         std::to_string(bScene.NFields()) + ", NTables = " + std::to_string(bScene.NTables());
  return s + "\r\nCheckTablesOmbrage(SimulShadings) = " + (fit ? "True" : "False");
}

QRadioButton* AddRadio(QWidget* aFrame, QButtonGroup* aGroup, int aId, const char* aName) {
  auto* b = new QRadioButton(aFrame);
  b->setObjectName(QString::fromLatin1(aName));
  aGroup->addButton(b, aId);
  aFrame->layout()->addWidget(b);
  return b;
}

QLabel* AddLabel(QWidget* aParent, const char* aName) {
  auto* l = new QLabel(aParent);
  l->setObjectName(QString::fromLatin1(aName));
  return l;
}

void SetTextColour(QWidget* aLabel, const QColor& aColour) {
  QPalette p = aLabel->palette();
  p.setColor(QPalette::WindowText, aColour);
  aLabel->setPalette(p);
}

}  // namespace

TShadingsForm::TShadingsForm(QWidget* aParent, TVCalcul& bVariant, TShdScene& bScene)
    : TFormAnc(aParent, QStringLiteral("ShadingsForm")),
      fVariant(bVariant),
      fScene(bScene),
      fPlane(bScene.EnIncid_PlanCapteurs()),
      // The editor may rewrite the scene whole, so Cancel gives it back whole.
      fSceneCopy(KeepWholeCopy(bScene)) {
  // The editor, the update of the orientations and the backtracking choice also move the collector plane.
  KeepWholeCopy(fPlane);
  SetHelpScreen(kShadingsHelpTopic);
  SetCaption(this, "NearShadingsDefinition");

  auto* layout = new QVBoxLayout(this);

  auto* sceneBox = new QGroupBox(this);
  sceneBox->setObjectName(QStringLiteral("SceneGroupBox"));
  SetCaption(sceneBox, "ShdNearShadingsScene");
  auto* sceneGrid = new QGridLayout(sceneBox);
  fComment = AddEditRow(sceneGrid, 0, {"Comment_Descr", toCapital}, {}, QStringLiteral("CommentEdit"));
  fComment->setMinimumWidth(fComment->fontMetrics().averageCharWidth() * 50);
  fSummary = AddLabel(sceneBox, "SceneSummaryLabel");
  sceneGrid->addWidget(fSummary, 1, 0, 1, 3);
  auto* sceneButtons = new QHBoxLayout;
  fPerspectiveBtn = new QPushButton(sceneBox);
  fPerspectiveBtn->setObjectName(QStringLiteral("PerspectiveButton"));
  fPerspectiveBtn->setMinimumHeight(40);
  SetCaption(fPerspectiveBtn, "Construction_Perspective");
  connect(fPerspectiveBtn, &QPushButton::clicked, this, [this] { OnClickPerspective(); });
  sceneButtons->addWidget(fPerspectiveBtn, 2);
  // The scene's own files.
  const std::pair<const char*, const char*> files[] = {{"ImportBtn", "Import"}, {"ExportButton", "Export"}};
  for (const auto& [name, key] : files) {
    auto* b = new QPushButton(sceneBox);
    b->setObjectName(QString::fromLatin1(name));
    SetCaption(b, {key, toCapital});
    const bool import = name == files[0].first;
    if (!import) fExportBtn = b;
    connect(b, &QPushButton::clicked, this, [this, import] { import ? OnClickRead() : OnClickSave(); });
    sceneButtons->addWidget(b, 1);
  }
  sceneGrid->addLayout(sceneButtons, 2, 0, 1, 3);
  layout->addWidget(sceneBox);

  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);
  layout->addLayout(columns);

  left->addWidget(BuildCompatibilityBox());

  auto* tables = new QGroupBox(this);
  tables->setObjectName(QStringLiteral("LinearGroupBox"));
  SetCaption(tables, {"ShadingFactorTable", toCapital});
  auto* tablesRow = new QHBoxLayout(tables);
  fTableBtn = new QPushButton(tables);
  fTableBtn->setObjectName(QStringLiteral("TableFOButton"));
  SetCaption(fTableBtn, {"Table", toCapital});
  connect(fTableBtn, &QPushButton::clicked, this, [this] { OnClickTable(); });
  tablesRow->addWidget(fTableBtn);
  fGraphBtn = new QPushButton(tables);
  fGraphBtn->setObjectName(QStringLiteral("GraphLinButton"));
  SetCaption(fGraphBtn, {"Graph", toCapital});
  connect(fGraphBtn, &QPushButton::clicked, this, [this] { OnClickGraph(); });
  tablesRow->addWidget(fGraphBtn);
  left->addWidget(tables);

  auto* useBox = new QGroupBox(this);
  useBox->setObjectName(QStringLiteral("UseInSimulationGroupB"));
  SetCaption(useBox, "UseInSimulation");
  new QVBoxLayout(useBox);
  fUseFrame = useBox;
  fUse = new QButtonGroup(this);
  SetCaption(AddRadio(useBox, fUse, static_cast<int>(tShdUse::None), "NoShadingRadioB"), {"NoShadings", toCapital});
  SetCaption(AddRadio(useBox, fUse, static_cast<int>(tShdUse::Linear), "LinearRadioB"), {"LinearShadings", toCapital});
  SetCaption(AddRadio(useBox, fUse, static_cast<int>(tShdUse::Modules), "ModulesRadioB"),
             {"AccordingToModStrings", toCapital});
  fModLayoutRadio = AddRadio(useBox, fUse, static_cast<int>(tShdUse::ModLayout), "ModLayoutRadioB");
  left->addWidget(useBox);

  right->addWidget(BuildStatusBox(), 1);
  right->addWidget(BuildCalcModeBox());

  AddButtonRow(layout, brOKCancel | brHelp);
  fOverviewBtn = ButtonRow()->AddButton(QStringLiteral("SystemOverviewBtn"), "SystemOverview", [this] {
    // A wrong entry stays in front of the user; the overview reads the variant as it is now.
    if (TransferController().RestoreVariables() != 0) return;
    Refresh();
    ShowShadingSummaryWindow(this);
  });
  fPrintBtn = ButtonRow()->AddButton(QStringLiteral("PrintBtn"), {"Print", toCapital}, [this] { OnClickPrint(); });
  ChooseScene = [this](std::unique_ptr<TObjPV>& bRead) {
    int no = 0;
    return ChoixObjetPV(this, pvShading, 25, no, bRead);
  };
  SaveScene = [this](TShdScene& bScene) {
    return SaveObjPVDialog(bScene, this, 147, UiText("SaveTheShadingScene", toCapital),
                           QString::fromStdString(ObjPVTypeDir(pvShading)));
  };
  RunPreview = [this](TPrint& bPrint) {
    TReportPreviewForm preview;
    preview.Execute(this, bPrint, &fVariant);
  };
}

// The plane and the scene side by side; the check compares them and says what does not match.
QGroupBox* TShadingsForm::BuildCompatibilityBox() {
  auto* compat = new QGroupBox(this);
  compat->setObjectName(QStringLiteral("FieldsGroupBox"));
  SetCaption(compat, "CompatibilityOrientSyst");
  auto* cg = new QGridLayout(compat);
  auto* pvHead = AddLabel(compat, "OrientSystLabel");
  SetCaption(pvHead, "Orient_System");
  SetTextColour(pvHead, QColor(128, 0, 0));
  auto* shdHead = AddLabel(compat, "ShadingsPartLabel");
  SetCaption(shdHead, {"3DScene", toCapital});
  cg->addWidget(pvHead, 0, 1);
  cg->addWidget(shdHead, 0, 2);
  int row = 1;
  for (const auto& [name, key] : {std::pair{"ActiveAreaLabel", "ActiveArea"}, std::pair{"FieldsTiltLabel", "FieldsTilt"},
                                  std::pair{"FieldsAzimutLabel", "FieldsAzimut"}}) {
    SetCaption(AddLabel(compat, name), key);
    cg->addWidget(compat->findChild<QLabel*>(QString::fromLatin1(name)), row++, 0);
  }
  fPVSurf = AddLabel(compat, "PVSurfLabel");
  fPVTilt = AddLabel(compat, "PVTiltLabel");
  fPVAzim = AddLabel(compat, "PVAzimutLabel");
  fShdSurf = AddLabel(compat, "ShadingSurfLabel");
  fShdTilt = AddLabel(compat, "ShadingTiltLabel");
  fShdAzim = AddLabel(compat, "ShadingAzimLabel");
  fSeeOverview = AddLabel(compat, "SeeOverviewLabel");
  cg->addWidget(fPVSurf, 1, 1);
  cg->addWidget(fPVTilt, 2, 1);
  cg->addWidget(fPVAzim, 3, 1);
  cg->addWidget(fShdSurf, 1, 2);
  cg->addWidget(fShdTilt, 2, 2);
  cg->addWidget(fShdAzim, 3, 2);
  cg->addWidget(fSeeOverview, 4, 1, 1, 2);
  return compat;
}

// What the check found, and the remedies it offers.
QGroupBox* TShadingsForm::BuildStatusBox() {
  auto* status = new QGroupBox(this);
  status->setObjectName(QStringLiteral("StatusGroupBox"));
  status->setAutoFillBackground(true);
  QPalette statusColours = status->palette();
  statusColours.setColor(QPalette::Window, QColor(222, 232, 248));
  status->setPalette(statusColours);
  auto* sl = new QVBoxLayout(status);
  fWarning = AddLabel(status, "WarningLabel");
  fWarning->setWordWrap(true);
  fAdvice = AddLabel(status, "AdviceLabel");
  fAdvice->setWordWrap(true);
  QFont bold = fAdvice->font();
  bold.setBold(true);
  fAdvice->setFont(bold);
  sl->addWidget(fWarning);
  sl->addWidget(fAdvice);
  fUpdateBtn = new QPushButton(status);
  fUpdateBtn->setObjectName(QStringLiteral("UpdateEnIncidBtn"));
  SetCaption(fUpdateBtn, "UpdateOrientParams");
  connect(fUpdateBtn, &QPushButton::clicked, this, [this] { OnClickUpdateOrientation(); });
  sl->addWidget(fUpdateBtn);
  fWithBT = new QRadioButton(status);
  fWithBT->setObjectName(QStringLiteral("WithBTRadioB"));
  SetCaption(fWithBT, "WithBacktracking");
  fWithoutBT = new QRadioButton(status);
  fWithoutBT->setObjectName(QStringLiteral("WithoutBTRadioB"));
  SetCaption(fWithoutBT, "WithoutBacktracking");
  for (QRadioButton* b : {fWithBT, fWithoutBT}) {
    SetTextColour(b, QColor(128, 0, 128));
    sl->addWidget(b);
  }
  fBTManageBtn = new QPushButton(status);
  fBTManageBtn->setObjectName(QStringLiteral("BacktrackingBtn"));
  SetCaption(fBTManageBtn, {"BacktrackingManagementBtn", toCapital});
  connect(fBTManageBtn, &QPushButton::clicked, this, [this] { OnClickBacktracking(); });
  sl->addWidget(fBTManageBtn, 0, Qt::AlignLeft);
  sl->addStretch(1);
  return status;
}

// How the shading factor is computed: fast or slow, and the share of the electrical effect of the modules' and
// the thin objects' shadings.
QGroupBox* TShadingsForm::BuildCalcModeBox() {
  auto* modeBox = new QGroupBox(this);
  modeBox->setObjectName(QStringLiteral("CalcModeParamsGroupB"));
  SetCaption(modeBox, "ShdCalcMode");
  auto* modeLayout = new QVBoxLayout(modeBox);
  fSpeedFrame = new QWidget(modeBox);
  new QVBoxLayout(fSpeedFrame);
  fSpeedFrame->layout()->setContentsMargins(0, 0, 0, 0);
  fSpeed = new QButtonGroup(this);
  fFastRadio = AddRadio(fSpeedFrame, fSpeed, 0, "CalculFastRadioB");
  SetCaption(fFastRadio, "ShdCalcModeFast");
  SetCaption(AddRadio(fSpeedFrame, fSpeed, 1, "CalculSlowRadioB"), "ShdCalcModeSlow");
  static_cast<QVBoxLayout*>(fSpeedFrame->layout())
      ->addWidget(HelpButton(fSpeedFrame, "CalculModeHelpBtn", kShadingsHelpTopic), 0, Qt::AlignLeft);
  modeLayout->addWidget(fSpeedFrame);
  auto* fracGrid = new QGridLayout;
  fModulesFrac = AddEditRow(fracGrid, 0, "FractionOfElEffect", TRowUnit::Text(QStringLiteral("%")),
                            QStringLiteral("ModulesFracEdit"));
  fModulesFracUpDown = UpDownBesideEdit(fModulesFrac, "ModulesFracUpDown", fModulesFracUp, fModulesFracDown);
  fModulesFracHelp = HelpButton(modeBox, "ModuleFracHelpBtn", kShdModulesHelpTopic);
  fracGrid->addWidget(fModulesFracHelp, 0, 3);
  // The thin objects' own fraction, under the line that says the scene holds some.
  fThinDef = AddLabel(modeBox, "ThinObjectDefLabel");
  fracGrid->addWidget(fThinDef, 1, 0, 1, 4);
  fThinFrac = AddEditRow(fracGrid, 2, "FractionOfElEffect", TRowUnit::Text(QStringLiteral("%")),
                         QStringLiteral("ThinObjectFracEdit"));
  fThinFracUpDown = UpDownBesideEdit(fThinFrac, "ThinObjectFracUpDown", fThinFracUp, fThinFracDown);
  fThinFracHelp = HelpButton(modeBox, "ThinObjectHelpBtn", kShdThinObjectHelpTopic);
  fracGrid->addWidget(fThinFracHelp, 2, 3);
  modeLayout->addLayout(fracGrid);
  modeLayout->addStretch(1);
  return modeBox;
}

TShadingsForm::~TShadingsForm() = default;

QPushButton* TShadingsForm::HelpButton(QWidget* aParent, const char* aName, int aTopic) {
  auto* b = new QPushButton(aParent);
  b->setObjectName(QString::fromLatin1(aName));
  SetCaption(b, {"Help", toCapital});
  connect(b, &QPushButton::clicked, this, [this, aTopic] { WHelp(aTopic); });
  return b;
}

int TShadingsForm::Execute(QWidget* aParent, TVCalcul& bVariant, bool* bChanged,
                           const std::function<void(TShadingsForm&)>& aPrepare) {
  auto* scene = dynamic_cast<TShdScene*>(bVariant.Scene());
  if (scene == nullptr) return mrCancel;
  TShadingsForm dlg(aParent, bVariant, *scene);
  if (aPrepare) aPrepare(dlg);
  const int result = dlg.Execute();
  if (bChanged != nullptr) *bChanged = result == mrOk && dlg.Changed();
  return result;
}

void TShadingsForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("NearShadingsDefinition") + QStringLiteral(", ") + UiText("Variant", toCapital) +
                 QStringLiteral(" \"") + QString::fromStdString(fVariant.Comment) + QStringLiteral("\""));
  fModLayoutRadio->setText(UiText("DetailedElecCalc", toCapital) + QStringLiteral(" (") + UiText("AccToModuleLayout") +
                           QStringLiteral(")"));
  fThinDef->setText(UiText("AThinObjectDefined") + QStringLiteral(" :"));
  Refresh();
}

void TShadingsForm::OnExecute() {
  // The thin objects' flag of the entry word counts only with module strings over thin objects: Cancel gives back
  // the word without it otherwise, and OK judges a change against that word. The copies are taken now, before
  // the opening's own fallbacks below change the scene.
  TakeWholeCopies();
  if (TShdScene* kept = fSceneCopy.Kept();
      kept != nullptr && (!kept->HasThinObjects() || !HasBit(kept->SimulShadings, foModules)))
    kept->SimulShadings &= static_cast<TShadingsMode>(~ShadingsModeBit(foThinObject));
  TTransferController& c = TransferController();
  c.AddRecString(kShdCommentId, 60, fScene.Comment, fComment);
  // The electrical fractions are held from 0 to 1 and shown in percent.
  // The up-downs step the shown percentage by the default step, one.
  c.AttachUpDown(c.AddRecReal(kShdModulesFracId, {.NCar = 6, .NDec = 1, .Min = 0.0, .Max = 100.0, .Mult = 100.0},
                              fScene.FracOmbreMod, fModulesFrac),
                 fModulesFracUp, fModulesFracDown, 1.0);
  c.AttachUpDown(c.AddRecReal(kShdThinFracId, {.NCar = 6, .NDec = 1, .Min = 0.0, .Max = 100.0, .Mult = 100.0},
                              fScene.FracOmbreThin, fThinFrac),
                 fThinFracUp, fThinFracDown, 1.0);
  c.AddRecRadioGroup(
      kShdUseId, [this] { return static_cast<int>(ShdUseOf(fScene.SimulShadings)); },
      [this](int aUse) {
        tShdUse use = static_cast<tShdUse>(aUse);
        if (use == tShdUse::ModLayout && ShdUseOf(fScene.SimulShadings) != tShdUse::ModLayout) use = AllowedUse(use);
        fScene.SimulShadings = ShadingsWord(use, fScene.HasThinObjects(), HasBit(fScene.SimulShadings, foCalculSimul));
      },
      fUseFrame, fUse);
  c.AddRecRadioGroup(
      // The module layout runs in the simulation whatever an older word says.
      kShdSlowId,
      [this] { return HasBit(fScene.SimulShadings, foCalculSimul) || HasBit(fScene.SimulShadings, foModLayout) ? 1 : 0; },
      [this](int aSlow) {
        fScene.SimulShadings = ShadingsWord(ShdUseOf(fScene.SimulShadings), fScene.HasThinObjects(), aSlow != 0);
      },
      fSpeedFrame, fSpeed);
  // The backtracking buttons act only when clicked: neither is chosen as the dialog opens.
  fAllBackTracking = 0;
  c.AddRecByte(kShdWithoutBTId, 1, fAllBackTracking, fWithoutBT);
  c.AddRecByte(kShdWithBTId, 2, fAllBackTracking, fWithBT);
  c.OnVariableChanged = [this] {
    if (QWidget* s = TransferController().ActualSender(); s == fWithBT || s == fWithoutBT) ApplyBacktracking();
    Refresh();
  };
  // A variant stored in the detailed mode whose modules became thin-film is told so as the dialog opens, and
  // falls back to linear shadings.
  if (ShdUseOf(fScene.SimulShadings) == tShdUse::ModLayout && RefusedOnThinFilm())
    fScene.SimulShadings =
        ShadingsWord(tShdUse::Linear, fScene.HasThinObjects(), HasBit(fScene.SimulShadings, foCalculSimul));
  fScene.ShowUpdateEnIncidBtn = false;
  Refresh();
}

bool TShadingsForm::RefusedOnThinFilm() {
  const TMainArray* array = fVariant.GetMainArray();
  if (array == nullptr || !array->UsesThinFilm()) return false;
  UiMessages().Tell(this, QString::fromStdString(GetErrorMessage(efMLA_NotWithThinFilm)),
                    UiText("ModuleLayout", toCapital), mtError);
  return true;
}

tShdUse TShadingsForm::AllowedUse(tShdUse aUse) {
  if (aUse != tShdUse::ModLayout) return aUse;
  // The detailed mode needs crystalline modules and a module layout that can be simulated: it is refused here,
  // on the click, rather than at the run.
  if (RefusedOnThinFilm()) return tShdUse::Linear;
  // The layout's check judges the scene in that mode, whatever the shading check says of it: a fatal shading
  // finding would otherwise let a layout that cannot run be chosen, to fail only at the simulation.
  const TShadingsMode word = fScene.SimulShadings;
  fScene.SimulShadings = ShadingsWord(tShdUse::ModLayout, false, true);
  TVCalculCheckSource source(fVariant);
  TVariantChecks checks(source);
  const tErrorRec layout = checks.VerifModuleLayout({}, ecNone);
  fScene.SimulShadings = word;
  if (layout.HasFatalError()) {
    // The layout's own finding tells the user what to mend there.
    UiMessages().Tell(this, UiText("ShdModLayoutNotReady") + QStringLiteral("\n\n") + QString::fromStdString(layout.EMessage),
                      UiText("Error", toCapital), mtWarning);
    return tShdUse::Linear;
  }
  return aUse;
}

void TShadingsForm::ApplyBacktracking() {
  if (fPlane == nullptr || fAllBackTracking == 0) return;
  const bool with = fAllBackTracking == 2;
  if (with) {
    fPlane->Calcul |= kPCBacktracking;
    fScene.SetBackTrackingParams(*fPlane);
  } else {
    fPlane->Calcul &= ~kPCBacktracking;
  }
  for (TShdField* f : fScene.ObjectsList.Fields()) {
    auto* trk = dynamic_cast<TShdTrackerField*>(f);
    if (trk == nullptr || trk->MutableTrackingPlane() == nullptr) continue;
    TPlanCapteurs& own = *trk->MutableTrackingPlane();
    if (with) {
      own.Calcul |= kPCBacktracking;
      own.Pitch = fPlane->Pitch;
      own.LargCapt = fPlane->LargCapt;
      own.LargBas = fPlane->LargBas;
      own.LargHaut = fPlane->LargHaut;
      own.BTNoTrackers[1] = fPlane->BTNoTrackers[1];
      own.BTNoTrackers[2] = fPlane->BTNoTrackers[2];
    } else {
      own.Calcul &= ~kPCBacktracking;
    }
    const uint32_t bit = 1u << kTrkBacktrackingBit;
    trk->Calcul = (own.Calcul & kPCBacktracking) != 0 ? (trk->Calcul | bit) : (trk->Calcul & ~bit);
  }
  fScene.Transfer_To_EnIncidente(*fPlane);
  // The trackers turn otherwise: the tables no longer hold.
  fScene.RAZTablesOmbrage(true);
  fScene.RAZModifBit(10);
  fPlaneEdited = true;
}

void TShadingsForm::ShowCompatibility() {
  const TMainArray* array = fVariant.GetMainArray();
  const auto modulesArea = [array](int aOrient) { return array != nullptr ? array->ModulesArea(aOrient) : 0.0; };
  const auto put = [](QLabel* aArea, QLabel* aTilt, QLabel* aAzim, const TShdCompatColumn& aColumn) {
    aArea->setText(QString::fromStdString(aColumn.Area));
    aTilt->setText(QString::fromStdString(aColumn.Tilt));
    aAzim->setText(QString::fromStdString(aColumn.Azim));
  };
  if (fPlane != nullptr) put(fPVSurf, fPVTilt, fPVAzim, PlaneColumn(*fPlane, modulesArea));
  put(fShdSurf, fShdTilt, fShdAzim, SceneColumn(fScene));
  // The scene's orientations, as the column above shows them, for the developer.
  WriteLogMsg(ShdSceneDisplayStr(fScene, 1 << 8, 1), "TShadingsForm", "Storevariables", ltDev);
  const bool overview = fPlane != nullptr && fPlane->NOrient > 2 && fScene.NOrient_Shd > 2;
  fSeeOverview->setText(UiText("ShdCfOverview"));
  fSeeOverview->setVisible(overview);
  fPVAzim->setVisible(!overview);
  fShdAzim->setVisible(!overview);
}

// The one refresh: the check of the variant's shadings, the fallbacks it calls for, then every control.
void TShadingsForm::Refresh() {
  if (fInRefresh) return;
  fInRefresh = true;
  const tErrOptions options{eoDialog, eoDistFields};
  fCheck = fVariant.VerifShadings(options, ecNone);
  WriteLogMsg("VerifShadings, error = " + fCheck.EMessage, "TShadingsForm", "StoreVariables", ltDev);
  if (FallsBackToNoShadings(fCheck.ErrCode) && (fScene.SimulShadings != 0 || fScene.ShadingsMode != 0)) {
    // Nothing here can be used in the simulation: no shadings, and the check's finding for that.
    fScene.ShadingsMode = 0;
    fScene.SimulShadings = 0;
    fCheck = fVariant.VerifShadings(options, ecNone);
  }
  // Linear shadings chosen on a scene with a fatal fault: the shades computed before no longer hold, while the
  // scene's modification state (what the check and the dashboard read) stays.
  // (the use's buttons report their box as the sender; the box's value tells which one was clicked)
  if (fCheck.HasFatalError() && TransferController().ActualSender() == fUseFrame &&
      ShdUseOf(fScene.SimulShadings) == tShdUse::Linear)
    fScene.RAZOmbragesKeepModifState();
  const TShadingsMode w = fScene.SimulShadings;
  const bool modules = HasBit(w, foModules);
  SetRowVisible(fModulesFrac, modules);
  fModulesFracHelp->setVisible(modules);
  fModulesFracUpDown->setVisible(modules);
  const bool thin = modules && fScene.HasThinObjects();
  SetRowVisible(fThinFrac, thin);
  fThinDef->setVisible(thin);
  fThinFracHelp->setVisible(thin);
  fThinFracUpDown->setVisible(thin);
  fSpeedFrame->setVisible(HasBit(w, foLinear));
  fFastRadio->setEnabled(!HasBit(w, foModLayout));
  fModLayoutRadio->setVisible(fVariant.SystemType() == stGrid);
  // The overview draws an inverter's system: the grid-connected ones only.
  fOverviewBtn->setVisible(fVariant.SystemType() == stGrid || fVariant.SystemType() == stDCGrid);
  if (fScene.NOrient_Shd == 0) fScene.FindOrientInFields(false);
  ShowCompatibility();

  const QColor colour = ComponentSeverityColor(fCheck);
  fWarning->setText(QString::fromStdString(fCheck.EMessage));
  fWarning->setToolTip(fWarning->text());
  SetTextColour(fWarning, colour);
  const std::string advice = !fCheck.EAdvice.empty() ? fCheck.EAdvice : fCheck.EContext;
  fAdvice->setText(QString::fromStdString(advice));
  fAdvice->setToolTip(fAdvice->text());
  SetTextColour(fAdvice, colour);
  fAdvice->setVisible(!advice.empty());
  fUpdateBtn->setVisible(fScene.ShowUpdateEnIncidBtn);
  fWithBT->setVisible(fScene.ShowBTCorrRadioB);
  fWithoutBT->setVisible(fScene.ShowBTCorrRadioB);
  // The backtracking settings concern the trackers only.
  fBTManageBtn->setVisible(fPlane != nullptr && fScene.ObjectsList.IsTracking() > 0);

  // The tables can be computed once the scene has no fatal fault, or when the check asks for them.
  fTableBtn->setEnabled(HasBit(w, foLinear) && (fScene.GetModifBit(8) || !fScene.GetFatalError()));
  // The diagram draws the linear tables: only once they exist and fit the plane.
  fGraphBtn->setEnabled(fTableBtn->isEnabled() && fScene.CheckTablesOmbrage(ShadingsModeBit(foLinear), false));
  // An empty scene has nothing to save or to print.
  const bool objects = fScene.ObjectsList.Count() > 0;
  fExportBtn->setEnabled(objects);
  fPrintBtn->setEnabled(objects);
  fSummary->setText(UiText("ShdSceneSummary")
                        .replace(QStringLiteral("{1}"), QString::number(fScene.ObjectsList.Count()))
                        .replace(QStringLiteral("{2}"), QString::number(fScene.NFields())));
  // The check's flags of the scene (tables to be computed among them) stay as the check left them: the
  // simulation and the dashboard read them after this dialog.
  if (SummaryWindowVisible() && InitVar != nullptr && InitVar->AutoRefreshSummary) RefreshSummaryWindow();
  TransferController().StoreVariables();
  WriteLogMsg("OUT: Recalcul table = Ombrage.Modif, bit#8) = " + BoolStr(fScene.GetModifBit(8)) + "\r\n" +
                  "CheckTablesOmbrage(SimulShadings) = " + BoolStr(fScene.CheckTablesOmbrage(fScene.SimulShadings, false)),
              "TShadingsForm", "StoreVariables OUT", ltDev);
  fInRefresh = false;
}

void TShadingsForm::OnClickPerspective() {
  // Without a drawing context the editor would open blank: the user is told why, and no window opens.
  if (std::string why; !TPerspectiveForm::CanDraw(why)) {
    WriteLogMsg("3D editor not opened: " + why, "TShadingsForm", "OnClickPerspective", ltErr);
    // The two texts are whole sentences that end with their own full stop: no " ! " after them.
    UiMessages().Tell(this,
                      UiText("ShdNearShadingsSceneError", toCapital) + QStringLiteral("\n\n") +
                          UiText("ShdPleaseUpdateDriver", toCapital),
                      UiText("Error", toCapital), mtError);
    return;
  }
  int result = mrCancel;
  const TShadingsMode before = fScene.SimulShadings;
  if (fScene.ObjectsList.Count() > 0)
    WriteLogMsg(SceneStateLog(fScene, false), "TShadingsForm", "OnClickPerspective", ltNorm);
  {
    TPerspectiveForm editor(this, QStringLiteral("GlobalShadingScene"));
    if (OnEditor) OnEditor(editor);
    result = editor.Execute(fScene, PerspectiveOptionsAll);
  }
  if (result == mrOk) fEditorKept = true;
  if (result == mrOk && fScene.ObjectsList.Count() > 0) {
    fScene.CollectModif();
    if (fScene.IsTracking() > 0) fScene.FindOrientInFields(true);
    fScene.RAZNewObj();
    // The use follows what the scene now allows: module strings once every field has them.
    TShadingsMode use = 0;
    if (fScene.VerifModulesDefined())
      use = ShadingsWord(tShdUse::Modules, fScene.HasThinObjects(), HasBit(before, foCalculSimul));
    else if (HasBit(fScene.ShadingsMode, foLinear))
      use = ShadingsWord(tShdUse::Linear, false, HasBit(before, foCalculSimul));
    if (HasBit(before, foModLayout) && AllowedUse(tShdUse::ModLayout) == tShdUse::ModLayout)
      use = ShadingsWord(tShdUse::ModLayout, false, true);
    fScene.SimulShadings = use;
    if (fScene.NOrientTables == 0) {
      fScene.FindOrientInFields(false);
      // The tables to come need the distances of the edited scene.
      const auto steady = [] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
      };
      RecheckDistancesAfterEdit(
          fScene, GlobalParams().GetVal(pi_ShdTablesMinSpacing, 0.02),
          [this](const std::string& aQuestion) {
            return UiMessages().Ask(this, QString::fromStdString(aQuestion), UiText("Warning", toCapital));
          },
          NowMs ? NowMs : std::function<double()>(steady));
    }
    WriteLogMsg(SceneStateLog(fScene, true), "TShadingsForm", "OnClickPerspective", ltNorm);
  }
  // The editor's edits may touch the bound fields (the description) and the scene's content.
  Refresh();
}

void TShadingsForm::OnClickTable() {
  double distMin = 0.0;
  const tErrorRec r = fScene.VerifFieldsDistances(tErrOptions{eoDistFields},
                                                  GlobalParams().GetVal(pi_ShdTablesMinSpacing, 0.02), distMin);
  if (!r.HasFatalError()) {
    TShdFactorTableForm table(this);
    if (OnTableWindow) OnTableWindow(table);
    table.Execute(this, fScene, foLinear);
    if (table.Computations() > 0) fTablesComputed = true;
  } else {
    // Objects that penetrate the fields give no table that can be trusted.
    fScene.RAZTablesOmbrage(false);
    UiMessages().Tell(this, UiText("ShdErrorInScene").replace(QStringLiteral("{1}"), QString::fromStdString(r.EMessage)),
                      UiText("Error", toCapital), mtWarning);
  }
  Refresh();
}

void TShadingsForm::OnClickRead() {
  std::unique_ptr<TObjPV> read;
  const int r = ChooseScene ? ChooseScene(read) : mrCancel;
  auto* scene = dynamic_cast<TShdScene*>(read.get());
  if ((r != mrOk && r != 11) || scene == nullptr) return;
  if (fScene.ObjectsList.Count() > 0 &&
      !UiMessages().Ask(this, UiText("ReadingWillOverwriteShading"), UiText("Warning", toCapital)))
    return;
  fScene.CopyInst(*scene);
  fScene.SetParentObj(&fVariant);
  // The tables of the former scene do not hold for the one read.
  fScene.RAZOmbrages(true);
  fScene.FindOrientInFields(false);
  if (fScene.NFields() > 0)
    fScene.SimulShadings = ShadingsWord(tShdUse::Linear, false, HasBit(fScene.SimulShadings, foCalculSimul));
  Refresh();
}

void TShadingsForm::OnClickSave() {
  // A wrong entry stays in front of the user; the file takes the description as typed.
  if (TransferController().RestoreVariables() != 0) return;
  const bool needed = fScene.NeedsSaving();
  if (fScene.NomF.empty()) {
    const std::string project = fVariant.Projet ? fVariant.Projet->NomF : CurrentProjectFileName();
    if (!project.empty()) fScene.NomF = TSceneEditSession::ProposedFileName(project, "SHD");
  }
  if (SaveScene) SaveScene(fScene);
  // The file is the user's copy: the variant's scene still waits for OK as before.
  if (needed) fScene.SetObjectEdited();
  Refresh();
}

void TShadingsForm::OnClickPrint() {
  if (TransferController().RestoreVariables() != 0) return;
  // Drawn off screen: this dialog has no 3D view of its own.
  const std::unique_ptr<IPrintable> printable = MakeScenePrint(fScene, &ScenePictureRenderer());
  TPrint print(fVariant.NomF + "-ShadingScene", "");
  print.AddPrintObject(printable.get(), printable->GetPrintOptions());
  try {
    if (RunPreview) RunPreview(print);
  } catch (const std::exception& ex) {
    ReportError(std::string("PrintPreviewForm: ") + ex.what(), "TProjectForm", "OpenReportActionExecute");
    // Passed on to the user here: an exception let out of a button's handler would end the program.
    UiMessages().Tell(this, QString::fromStdString(ex.what()), UiText("Error", toCapital), mtWarning);
  }
}

void TShadingsForm::OnClickGraph() {
  {
    // The diagram stands under the project's description; a scene opened with no project gives the variant's.
    const std::shared_ptr<TProjet> project = CurrentProject();
    TIsoShadingPlotForm graph(this, fScene, project != nullptr ? project->Comment : fVariant.Comment);
    if (OnIsoWindow) OnIsoWindow(graph);
    graph.Execute(this, foLinear);
  }
  Refresh();
}

void TShadingsForm::OnClickBacktracking() {
  TBacktrackingForm dlg(this, fScene);
  if (OnBacktrackingWindow) OnBacktrackingWindow(dlg);
  if (dlg.Execute() == mrOk && dlg.Changed()) fPlaneEdited = true;
  Refresh();
}

void TShadingsForm::OnClickUpdateOrientation() {
  const tErrorRec r = fScene.VerifFieldsOrientation({}, ecNone);
  if (r.ErrCode == efSHO_TiltOutOfRange || r.ErrCode == efSHO_AzimOutOfRange) {
    UiMessages().Tell(this, QString::fromStdString(r.EMessage), UiText("Error", toCapital), mtCustom);
  } else if (fPlane != nullptr) {
    fScene.Transfer_To_EnIncidente(*fPlane);
    fScene.RAZActiveSurfCalc();
    fPlaneEdited = true;
  }
  // The layout the orientations now hold, refused or not, for the support's reading of a later module-layout fault.
  if (fVariant.ModuleLayout)
    WriteLogMsg(DisplayStr(*fVariant.ModuleLayout, 8192), "TShadingsForm", "OnClickUpdateOrientation", ltNorm);
  fScene.ShowUpdateEnIncidBtn = false;
  Refresh();
}

int TShadingsForm::CanClose() {
  const TShdScene* atOpen = fSceneCopy.AtOpen();
  fChanged = fEditorKept || fTablesComputed || fPlaneEdited;
  WriteLogMsg(fVariant.HasValidResultsStr(), "TShadingsForm", "OnClickOK IN", ltDev);
  if (atOpen != nullptr) {
    fChanged = fChanged || atOpen->SimulShadings != fScene.SimulShadings || atOpen->Comment != fScene.Comment ||
               atOpen->FracOmbreMod != fScene.FracOmbreMod || atOpen->FracOmbreThin != fScene.FracOmbreThin;
    fScene.UpdateAfterEdit(*atOpen);
  }
  WriteLogMsg(fVariant.HasValidResultsStr(), "TShadingsForm", "OnClickOK A", ltDev);
  tErrorRec r = fVariant.VerifShadings(tErrOptions{eoDistFields}, ecNone);
  WriteLogMsg(fVariant.HasValidResultsStr(), "TShadingsForm", "OnClickOK B", ltDev);
  if (r.ErrCode == ewSHD_TableNotComputed &&
      UiMessages().Ask(this, UiText("ForUseInSimulationTable") + QStringLiteral("\n") + UiText("DoYouWantToComputeItNow"),
                       UiText("Warning", toCapital))) {
    OnClickTable();
    fChanged = fChanged || fTablesComputed;
    r = fVariant.VerifShadings({}, ecNone);
  }
  // Trackers whose axes share one tilt are a tilted-axis system at that tilt, whatever the plane said.
  if (fPlane != nullptr && fScene.IsTiltedAxisAverage() &&
      (fPlane->FieldType == ftTrackHorizNSAxis || fPlane->FieldType == ftTrackTiltedAxis)) {
    const TFieldType beforeType = fPlane->FieldType;
    const std::array<double, 6> before{fPlane->InclAxe, fPlane->AzimAxe, fPlane->AzimMin, fPlane->AzimMax,
                                       fPlane->CentralGap, 0.0};
    fPlane->FieldType = ftTrackTiltedAxis;
    fPlane->InclAxe = fScene.GetAverageTilt();
    fPlane->AzimAxe = fScene.GetAverageAzim();
    const TShdFieldArray& trackers = fScene.ObjectsList.Trackers();
    if (const auto* first = trackers.empty() ? nullptr : dynamic_cast<const TShdTrackerField*>(trackers.front());
        first != nullptr && first->TrackingPlane() != nullptr) {
      fPlane->AzimMin = first->TrackingPlane()->AzimMin;
      fPlane->AzimMax = first->TrackingPlane()->AzimMax;
      fPlane->CentralGap = first->TrackingPlane()->CentralGap;
    }
    const std::array<double, 6> after{fPlane->InclAxe, fPlane->AzimAxe, fPlane->AzimMin, fPlane->AzimMax,
                                      fPlane->CentralGap, 0.0};
    fChanged = fChanged || beforeType != fPlane->FieldType || before != after;
  }
  if (r.ErrCode == efMLC_Scene3DNotDefined) {
    // A use that needs a scene the variant does not have: nothing of this dialog is kept.
    fScene.NoShadingsAfterEdit();
    reject();
    return mrNone;
  }
  return mrOk;
}

}  // namespace tarvik::ui
