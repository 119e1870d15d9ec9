/*
 * Shows the shading loss curves of a scene in a plot window and edits their levels in a small
 * dialog. The window's plot object holds the state behind the picture: orientation, table kind,
 * the two toggles and the five levels. Execute resets the first two, then OnExecute fills the
 * controls from the scene and the plot. After that each control or menu command changes the plot
 * and invalidates the view. The levels dialog works on the same plot by reference, so the repaint
 * after it closes picks up its changes.
 */
#include "ui/shading/dialogs/iso_shading_form.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "plot/shading/shading_factor_plot.h"
#include "project/orientation/coll_plane.h"
#include "shading/scene/shd_scene.h"
#include "ui/framework/button_row.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_text.h"
#include "ui/shading/dialogs/shading_texts.h"
#include "ui/site/sun_path_form.h"
#include "util/tags/enum_labels.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

// The window and its diagram both work on the caller's scene, held here by reference, so the scene
// must outlive the window.
TIsoShadingPlotForm::TIsoShadingPlotForm(QWidget* aParent, TShdScene& bScene, const std::string& aTitle)
    : TPlotForm(aParent), fScene(bScene) {
  setObjectName(QStringLiteral("IsoShadingPlotForm"));
  SetHelpScreen(kIsoShadingHelpTopic);
  fDiagram = std::make_unique<TShdFactorPlot>(tPlotMode::pmForm, aTitle, 1, foLinear, bScene);
  // The base class only borrows the diagram; fDiagram stays its owner.
  Plot = fDiagram.get();
  SolarTimeIOMenu = AddFormMenuItem(this, PlotMenu, "SolarTimeIOMenu", [this] { OnClickSolarTime(); });
  PolarCoordIOMenu = AddFormMenuItem(this, PlotMenu, "PolarCoordIOMenu", [this] { OnClickPolarMenu(); });
  CurveParametersIOMenu = AddFormMenuItem(this, PlotMenu, "CurveParametersIOMenu", [this] { OnClickCurveParam(); });

  auto* top = new QHBoxLayout;
  top->setContentsMargins(6, 4, 6, 4);
  auto* orientBox = new QGroupBox(this);
  orientBox->setObjectName(QStringLiteral("OrientGroupB"));
  SetCaption(orientBox, {"PlaneOrientation", toCapital});
  auto* ol = new QVBoxLayout(orientBox);
  fFieldType = new QLabel(orientBox);
  fFieldType->setObjectName(QStringLiteral("FieldTypeLabel"));
  ol->addWidget(fFieldType);
  fOrientCombo = new QComboBox(orientBox);
  fOrientCombo->setObjectName(QStringLiteral("NoOrientComboB"));
  ol->addWidget(fOrientCombo);
  top->addWidget(orientBox, 2);
  fShowBox = new QGroupBox(this);
  fShowBox->setObjectName(QStringLiteral("ShowGroupB"));
  SetCaption(fShowBox, {"Show", toCapital});
  auto* sl = new QHBoxLayout(fShowBox);
  fLinear = new QRadioButton(fShowBox);
  fLinear->setObjectName(QStringLiteral("LinearTableRadioB"));
  SetCaption(fLinear, {"ShdTableLinear", toCapital});
  fStrings = new QRadioButton(fShowBox);
  fStrings->setObjectName(QStringLiteral("ModuleStringsRadioB"));
  SetCaption(fStrings, {"ShdTableStrings", toCapital});
  sl->addWidget(fLinear);
  sl->addWidget(fStrings);
  top->addWidget(fShowBox, 1);
  // The cast is unchecked: it relies on the base constructor having installed a vertical box
  // layout. Index 0 puts the controls above what the base laid out.
  static_cast<QVBoxLayout*>(layout())->insertLayout(0, top);

  // Qt emits activated only for a user's choice, so refilling the list in OnExecute redraws
  // nothing. The orientation number comes from the item's data, as the index counts from 0 and
  // orientations from 1.
  connect(fOrientCombo, &QComboBox::activated, this,
          [this](int aIndex) { ShowOrientation(fOrientCombo->itemData(aIndex).toInt()); });
  connect(fLinear, &QRadioButton::clicked, this, [this] { ShowKind(foLinear); });
  connect(fStrings, &QRadioButton::clicked, this, [this] { ShowKind(foModules); });
}

// Members of this class are destroyed before the base destructor runs, so the borrowed pointer is
// cleared first; otherwise the base would be left holding a freed diagram.
TIsoShadingPlotForm::~TIsoShadingPlotForm() { Plot = nullptr; }

int TIsoShadingPlotForm::Execute(QWidget* aParentForm, tFOCalcul /*aFOCalcul*/) {
  // The linear table first, whatever the caller shows: the module strings' is a choice of the window.
  fDiagram->FOCalculPl = foLinear;
  // Set before the base runs the window, since OnExecute checks the radio buttons from the
  // diagram's state. Orientation 1 also matches the first entry of the refilled list.
  fDiagram->NoOrientPl = 1;
  return TPlotForm::Execute(aParentForm);
}

void TIsoShadingPlotForm::OnExecute() {
  TPlotForm::OnExecute();
  // The scene may have no plane: the type label then stays empty and the orientation list is left
  // empty and hidden.
  const TPlanCapteurs* plane = fScene.EnIncid_PlanCapteurs();
  QString type = plane != nullptr ? QString::fromStdString(FieldTypeText(plane->FieldType)) : QString();
  // Only these three field types get a tilt and azimuth beside their name, taken from index 1, the
  // first orientation.
  if (plane != nullptr &&
      (plane->FieldType == ftFixedPlane || plane->FieldType == ftSheds || plane->FieldType == ftSunShields))
    type += QStringLiteral(", ") + UiText("Tilt", toCapital) + QStringLiteral(" = ") + ShdDegText(plane->InclPlMulti[1]) +
            QStringLiteral(", ") + UiText("Azimuth", toCapital) + QStringLiteral(" = ") + ShdDegText(plane->AzimPlMulti[1]);
  fFieldType->setText(type);
  fOrientCombo->clear();
  // At most 8 orientations are listed, the same limit as the clamp in ShowOrientation; change both
  // together. A plane with 3 gives items #1 to #3 carrying 1 to 3, and one with 12 stops at #8.
  const int n = plane != nullptr ? std::min<int>(plane->NOrient, 8) : 1;
  for (int i = 1; plane != nullptr && i <= n; ++i)
    fOrientCombo->addItem(UiText("Orient_Short", toCapital) + QStringLiteral(" #%1, ").arg(i) + UiText("Tilt_Short") +
                              QStringLiteral(" = ") + ShdDegText(plane->InclPlMulti[size_t(i)]) + QStringLiteral(", ") +
                              UiText("Azimuth_Short") + QStringLiteral(" = ") + ShdDegText(plane->AzimPlMulti[size_t(i)]),
                          i);
  fOrientCombo->setVisible(n > 1);
  // ShadingsMode is a set of bits, one per table kind; without the module strings' bit there is
  // nothing to choose and the linear table stays.
  fShowBox->setVisible((fScene.ShadingsMode & ShadingsModeBit(foModules)) != 0);
  fLinear->setChecked(fDiagram->FOCalculPl == foLinear);
  fStrings->setChecked(fDiagram->FOCalculPl == foModules);
}

void TIsoShadingPlotForm::SetTextLanguage() {
  TPlotForm::SetTextLanguage();
  const TGeoSite* site = fScene.SceneSite();
  std::string title = T("ShadingFactorDiagrams");
  std::string at = T("AtXX");
  // The place name replaces the first {1} of the translated text: "at {1}" becomes "at Geneva" for
  // a site of that name. Without a site the marker is replaced by nothing, and a text without the
  // marker is kept whole.
  if (const size_t p = at.find("{1}"); p != std::string::npos) at.replace(p, 3, site != nullptr ? site->TitreLieu() : "");
  setWindowTitle(QString::fromStdString(title + " " + at));
  // The diagram's window names its copy plainly, not as an image.
  CopyClipBMenu->setText(UiText("CopyToClipboard", toCapital));
  CurveParametersIOMenu->setText(UiText("CurveParameters", toCapital));
  // The two toggles name their subject until a click turns them into "Change to ...".
  SolarTimeIOMenu->setText(UiText("SolarTime", toCapital));
  PolarCoordIOMenu->setText(UiText("PolarCoord", toCapital));
}

void TIsoShadingPlotForm::showEvent(QShowEvent* aEvent) {
  TPlotForm::showEvent(aEvent);
  if (OnShown) OnShown(*this);
}

void TIsoShadingPlotForm::ShowOrientation(int aNoOrient) {
  // Numbers outside the list's limits are pulled in: 0, which an item without data would give,
  // becomes 1, and 9 becomes 8.
  fDiagram->NoOrientPl = std::clamp(aNoOrient, 1, 8);
  View()->Invalidate();
}

void TIsoShadingPlotForm::ShowKind(tFOCalcul aKind) {
  fDiagram->FOCalculPl = aKind;
  View()->Invalidate();
}

void TIsoShadingPlotForm::OnClickSolarTime() {
  fDiagram->HLegPlot = !fDiagram->HLegPlot;
  // The flag is flipped first, so the menu text is made from the new state.
  SolarTimeIOMenu->setText(QString::fromStdString(SunPathTimeMenuText(fDiagram->HLegPlot)));
  View()->Invalidate();
}

void TIsoShadingPlotForm::OnClickPolarMenu() {
  fDiagram->AxesPolar = !fDiagram->AxesPolar;
  PolarCoordIOMenu->setText(QString::fromStdString(SunPathAxesMenuText(fDiagram->AxesPolar)));
  View()->Invalidate();
}

void TIsoShadingPlotForm::OnClickCurveParam() {
  {
    // The inner block destroys the dialog before the repaint. The hook runs before Execute, and
    // the repaint follows whatever result the dialog returns.
    TIsoShadingParamForm dlg(this, *fDiagram);
    if (OnParams) OnParams(dlg);
    dlg.Execute();
  }
  View()->Invalidate();
}

// ---------------------------------------------------------------- the curves' parameters

TIsoShadingParamForm::TIsoShadingParamForm(QWidget* aParent, TShdFactorPlot& bPlot)
    : TFormAnc(aParent, QStringLiteral("IsoShadingParamForm")), fPlot(bPlot) {
  setObjectName(QStringLiteral("IsoShadingParamForm"));
  auto* layout = new QVBoxLayout(this);
  auto* box = new QGroupBox(this);
  box->setObjectName(QStringLiteral("GroupBox1"));
  SetCaption(box, "IsoShdParamsPrctShd");
  auto* grid = new QGridLayout(box);
  // Five rows, named Curve1Edit to Curve5Edit, to match the size of fEdits and the loop in
  // OnExecute.
  for (int i = 0; i < 5; ++i)
    fEdits[i] = AddEditRow(grid, i, {}, uiPCent, QStringLiteral("Curve%1Edit").arg(i + 1));
  layout->addWidget(box);
  auto* infoPanel = new QFrame(this);
  infoPanel->setObjectName(QStringLiteral("InfoPanel"));
  auto* infoLayout = new QVBoxLayout(infoPanel);
  infoLayout->setContentsMargins(0, 0, 0, 0);
  auto* info = new QLabel(infoPanel);
  info->setObjectName(QStringLiteral("InfoLabel"));
  info->setWordWrap(true);
  SetCaption(info, "IsoShdParamsInfo");
  infoLayout->addWidget(info);
  layout->addWidget(infoPanel);
  AddButtonRow(layout, brClose);
  // Close keeps what was typed (the levels are the diagram's own): it reads the entries back, refusing a wrong one,
  // and ends with CanClose's mrClose.
  ButtonRow()->SetOnClose([this] { accept(); });
}

void TIsoShadingParamForm::OnExecute() {
  // Each entry is tied to the diagram's own level, so no copy has to be written back here. Row 0
  // gets number 101 and row 4 gets 105, and values are limited to 0 to 100.
  for (int i = 0; i < 5; ++i)
    TransferController().AddRecReal(101 + i, {.NCar = 4, .NDec = 0, .Min = 0.0, .Max = 100.0, .Mult = 1.0},
                                     fPlot.IsoOmbrage[size_t(i)], fEdits[i]);
}

void TIsoShadingParamForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("IsoShdCurveParams"));
}

}  // namespace tarvik::ui
