#include "ui/shading/dialogs/shadings_form.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "project/orientation/coll_plane.h"
#include "project/variant/vcalcul.h"
#include "shading/scene/shd_scene.h"
#include "ui/framework/button_row.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/shading/dialogs/shadings_rules.h"
#include "ui/shading/editor/perspective_form.h"
#include "util/core/log.h"

namespace tarvik::ui {

namespace {

bool HasBit(TShadingsMode aWord, tFOCalcul aBit) { return (aWord & ShadingsModeBit(aBit)) != 0; }

QRadioButton* AddRadio(QWidget* aFrame, QButtonGroup* aGroup, int aId, const char* aName) {
  auto* b = new QRadioButton(aFrame);
  b->setObjectName(QString::fromLatin1(aName));
  aGroup->addButton(b, aId);
  aFrame->layout()->addWidget(b);
  return b;
}

}  // namespace

TShadingsForm::TShadingsForm(QWidget* aParent, TVCalcul& bVariant, TShdScene& bScene)
    : TFormAnc(aParent, QStringLiteral("ShadingsForm")),
      fVariant(bVariant),
      fScene(bScene),
      fPlane(bScene.EnIncid_PlanCapteurs()),
      // The editor may rewrite the scene whole, so Cancel gives it back whole.
      fSceneCopy(KeepWholeCopy(bScene)) {
  // The editor also moves the collector plane (the scene's orientations taken into it).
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
  fSummary = new QLabel(sceneBox);
  fSummary->setObjectName(QStringLiteral("SceneSummaryLabel"));
  sceneGrid->addWidget(fSummary, 1, 0, 1, 3);
  auto* sceneButtons = new QHBoxLayout;
  fPerspectiveBtn = new QPushButton(sceneBox);
  fPerspectiveBtn->setObjectName(QStringLiteral("PerspectiveButton"));
  fPerspectiveBtn->setMinimumHeight(40);
  SetCaption(fPerspectiveBtn, "Construction_Perspective");
  connect(fPerspectiveBtn, &QPushButton::clicked, this, [this] { OnClickPerspective(); });
  sceneButtons->addWidget(fPerspectiveBtn, 2);
  layout->addWidget(sceneBox);

  // The pieces that come with the factor tables and the scene's files: shown, not yet active.
  auto* later = new QGroupBox(this);
  later->setObjectName(QStringLiteral("LinearGroupBox"));
  SetCaption(later, {"ShadingFactorTable", toCapital});
  auto* laterBox = new QVBoxLayout(later);
  auto* laterRow = new QHBoxLayout;
  laterBox->addLayout(laterRow);
  for (const auto& [name, key] : {std::pair{"ImportBtn", "Import"}, std::pair{"ExportButton", "Export"},
                                  std::pair{"TableFOButton", "Table"}, std::pair{"GraphLinButton", "Graph"},
                                  std::pair{"IsoShadingBtn", "ShdIsoShadings"}, std::pair{"PrintBtn", "Print"}}) {
    auto* b = new QPushButton(later);
    b->setObjectName(QString::fromLatin1(name));
    SetCaption(b, {key, toCapital});
    b->setEnabled(false);
    laterRow->addWidget(b);
  }
  auto* laterNote = new QLabel(later);
  laterNote->setObjectName(QStringLiteral("NotYetLabel"));
  laterNote->setWordWrap(true);
  SetCaption(laterNote, "ShdTablesNotYetHere");
  laterBox->addWidget(laterNote);
  sceneGrid->addLayout(sceneButtons, 2, 0, 1, 3);
  layout->addWidget(later);

  auto* columns = new QHBoxLayout;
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
  columns->addWidget(useBox, 1);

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
  modeLayout->addWidget(fSpeedFrame);
  auto* fracGrid = new QGridLayout;
  fModulesFrac = AddEditRow(fracGrid, 0, "FractionOfElEffect", TRowUnit::Text(QStringLiteral("%")),
                            QStringLiteral("ModulesFracEdit"));
  fThinFrac = AddEditRow(fracGrid, 1, "ThinObjectFraction", TRowUnit::Text(QStringLiteral("%")),
                         QStringLiteral("ThinObjectFracEdit"));
  modeLayout->addLayout(fracGrid);
  modeLayout->addStretch(1);
  columns->addWidget(modeBox, 1);
  layout->addLayout(columns);

  AddButtonRow(layout, brOKCancel | brHelp);
}

TShadingsForm::~TShadingsForm() = default;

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
  Refresh();
}

void TShadingsForm::OnExecute() {
  TTransferController& c = TransferController();
  c.AddRecString(kShdCommentId, 60, fScene.Comment, fComment);
  // The electrical fractions are held from 0 to 1 and shown in percent.
  c.AddRecReal(kShdModulesFracId, {.NCar = 6, .NDec = 1, .Min = 0.0, .Max = 100.0, .Mult = 100.0}, fScene.FracOmbreMod,
               fModulesFrac);
  c.AddRecReal(kShdThinFracId, {.NCar = 6, .NDec = 1, .Min = 0.0, .Max = 100.0, .Mult = 100.0}, fScene.FracOmbreThin,
               fThinFrac);
  c.AddRecRadioGroup(
      kShdUseId, [this] { return static_cast<int>(ShdUseOf(fScene.SimulShadings)); },
      [this](int aUse) {
        fScene.SimulShadings = ShadingsWord(static_cast<tShdUse>(aUse), fScene.HasThinObjects(),
                                            HasBit(fScene.SimulShadings, foCalculSimul));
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
  c.OnVariableChanged = [this] { Refresh(); };
  Refresh();
}

// What shows follows the use: the fractions with module strings (the thin objects' with thin objects in the
// scene), the calculation mode with any use, fast refused for the module layout, which runs in the simulation.
void TShadingsForm::Refresh() {
  const TShadingsMode w = fScene.SimulShadings;
  const bool modules = HasBit(w, foModules);
  SetRowVisible(fModulesFrac, modules);
  SetRowVisible(fThinFrac, modules && fScene.HasThinObjects());
  fSpeedFrame->setVisible(HasBit(w, foLinear));
  fFastRadio->setEnabled(!HasBit(w, foModLayout));
  const tSystemType kind = fVariant.SystemType();
  fModLayoutRadio->setVisible(kind == stGrid);
  fSummary->setText(UiText("ShdSceneSummary")
                        .replace(QStringLiteral("{1}"), QString::number(fScene.ObjectsList.Count()))
                        .replace(QStringLiteral("{2}"), QString::number(fScene.NFields())));
}

void TShadingsForm::OnClickPerspective() {
  // Without a drawing context the editor would open blank: the user is told why, and no window opens.
  if (std::string why; !TPerspectiveForm::CanDraw(why)) {
    WriteLogMsg("3D editor not opened: " + why, "TShadingsForm", "OnClickPerspective", ltErr);
    UiMessages().Tell(this, UiText("ShdNearShadingsSceneError") + QStringLiteral("\n\n") + UiText("ShdPleaseUpdateDriver"),
                      UiText("Error", toCapital), mtError);
    return;
  }
  int result = mrCancel;
  {
    TPerspectiveForm editor(this, QStringLiteral("GlobalShadingScene"));
    if (OnEditor) OnEditor(editor);
    result = editor.Execute(fScene, PerspectiveOptionsAll);
  }
  if (result == mrOk) fEditorKept = true;
  // The editor's edits may touch the bound fields (the description) and the scene's content.
  TransferController().StoreVariables();
  Refresh();
}

void TShadingsForm::OnAccepted() {
  const TShdScene* atOpen = fSceneCopy.AtOpen();
  fChanged = fEditorKept;
  if (atOpen != nullptr) {
    fChanged = fChanged || atOpen->SimulShadings != fScene.SimulShadings || atOpen->Comment != fScene.Comment ||
               atOpen->FracOmbreMod != fScene.FracOmbreMod || atOpen->FracOmbreThin != fScene.FracOmbreThin;
    fScene.UpdateAfterEdit(*atOpen);
  }
}

}  // namespace tarvik::ui
