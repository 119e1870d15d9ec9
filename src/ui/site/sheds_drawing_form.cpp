#include "ui/site/sheds_drawing_form.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "plot/solar/orientation_plot.h"
#include "plot/solar/sheds_drawing.h"
#include "site/geo_site.h"
#include "ui/framework/button_row.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_text.h"
#include "ui/framework/orientation_views.h"
#include "ui/site/optimise_param_form.h"
#include "ui/site/sun_path_form.h"

namespace tarvik::ui {

namespace {
// The sun-path diagram of the rows' mutual shading: the plane's and the rows' limits, months, dates, hours and
// the zone above the highest path.
constexpr int kShedsGraphOptions = 0x7007C;
constexpr int kShedsGraphSteps = 60;

// An edit with its up and down arrows.
QWidget* ShedsUpDown(QWidget* aParent, QLineEdit*& bEdit, QToolButton*& bUp, QToolButton*& bDown, const char* aName) {
  auto* row = new QWidget(aParent);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  bEdit = new QLineEdit(row);
  bEdit->setObjectName(QString::fromLatin1(aName));
  bEdit->setMaximumWidth(bEdit->fontMetrics().horizontalAdvance(QStringLiteral("000000000")));
  bUp = new QToolButton(row);
  bUp->setArrowType(Qt::UpArrow);
  bDown = new QToolButton(row);
  bDown->setArrowType(Qt::DownArrow);
  h->addWidget(bEdit);
  h->addWidget(bUp);
  h->addWidget(bDown);
  h->addStretch(1);
  return row;
}
}  // namespace

bool TDessinShedForm::Drawable(const TOrientParams& aOrient) {
  return aOrient.FieldType() == ftSheds || aOrient.FieldType() == ftSunShields;
}

int TDessinShedForm::Run(QWidget* aParent, TOrientParams& bOrient, const TGeoSite* aSite) {
  if (!Drawable(bOrient)) return mrCancel;
  TDessinShedForm dlg(aParent, bOrient, aSite);
  const int r = dlg.Execute();
  // The record the dialog holds goes back whatever the way out (the openers take it as it stands).
  bOrient = dlg.Orient();
  return r;
}

TDessinShedForm::TDessinShedForm(QWidget* aParent, const TOrientParams& aOrient, const TGeoSite* aSite)
    : TFormAnc(aParent, QStringLiteral("DessinShedForm")), fOrient(aOrient), fSite(aSite) {
  setObjectName(QStringLiteral("DessinShedForm"));
  const bool shields = fOrient.FieldType() == ftSunShields;
  SetCaption(this, {shields ? "VisualizationOptimizationSunShields" : "VisualizationOptimizationSheds", toCapital});
  fDrawing = std::make_unique<TDessinSheds>(tPlotMode::pmBitMap);
  fDrawing->DragMode = true;

  setMinimumSize(500, 450);
  auto* top = new QVBoxLayout(this);
  // Sheds: the drawing above the two groups; sun shields stand on a facade, the drawing at their left.
  auto* body = shields ? static_cast<QBoxLayout*>(new QHBoxLayout) : static_cast<QBoxLayout*>(new QVBoxLayout);
  top->addLayout(body, 1);
  fView = new TOrientDrawView(this, *fDrawing);
  fView->setObjectName(shields ? QStringLiteral("SunShieldImage") : QStringLiteral("ShedImage"));
  fView->setMinimumSize(shields ? QSize(297, 329) : QSize(553, 201));
  body->addWidget(fView, 1);
  auto* groups = shields ? static_cast<QBoxLayout*>(new QVBoxLayout) : static_cast<QBoxLayout*>(new QHBoxLayout);
  body->addLayout(groups);

  fShedGroup = new QGroupBox(this);
  fShedGroup->setObjectName(QStringLiteral("ShedGroupBox"));
  SetCaption(fShedGroup, {shields ? "SunShields" : "Sheds", toCapital});
  auto* sg = new QGridLayout(fShedGroup);
  fPitch = AddEditRow(sg, 0, {"Pitch", toCapital}, TRowUnit(uim), QStringLiteral("PitchEdit"), 8);
  fWidth = AddEditRow(sg, 1, {"CollectorBandWidth"}, TRowUnit(uim), QStringLiteral("LargCaptEdit"), 8);
  fTopBand = AddEditRow(sg, 2, {"TopInactiveBandWidth", toCapital}, TRowUnit(uim), QStringLiteral("TopBandEdit"), 8);
  fBottomBand =
      AddEditRow(sg, 3, {"BottomInactiveBandWidth", toCapital}, TRowUnit(uim), QStringLiteral("BottomBandEdit"), 8);
  fDragBtn = new QToolButton(fShedGroup);
  fDragBtn->setObjectName(QStringLiteral("DragSButton"));
  fDragBtn->setCheckable(true);
  fDragBtn->setChecked(true);
  // A button with no word would not say what it toggles: it carries the program's text for its handles.
  SetCaption(fDragBtn, {"DragHandles", toCapital});
  sg->addWidget(fDragBtn, 4, 0, 1, 3);
  groups->addWidget(fShedGroup);

  fOrientGroup = new QGroupBox(this);
  fOrientGroup->setObjectName(QStringLiteral("OrientationGroupBox"));
  SetCaption(fOrientGroup, {"Orientation", toCapital});
  auto* og = new QGridLayout(fOrientGroup);
  AddRow(og, 0, {"Tilt", toCapital}, ShedsUpDown(fOrientGroup, fTilt, fTiltUp, fTiltDown, "TiltEdit"), TRowUnit(uiDeg),
         QStringLiteral("TiltRow"));
  AddRow(og, 1, {"Azimuth", toCapital}, ShedsUpDown(fOrientGroup, fAzim, fAzimUp, fAzimDown, "AzimEdit"),
         TRowUnit(uiDeg), QStringLiteral("AzimRow"));
  groups->addWidget(fOrientGroup);
  groups->addStretch(1);

  TButtonRow* buttons = AddButtonRow(top, brClose);
  fOptimiseBtn = buttons->AddButton(QStringLiteral("OptimiseBtn"), {"ShowOptimization", toCapital},
                                    [this] { OnShowOptimisation(); });
  fGraphBtn = buttons->AddButton(QStringLiteral("ShedGraphBtn"), {"ShadingGraph", toCapital},
                                 [this] { OnShadingGraph(); });
  // The yield against the limit angle is a plot of rows on the ground: sun shields have none.
  fOptimiseBtn->setVisible(!shields);

  connect(fDragBtn, &QToolButton::toggled, this, [this](bool aOn) {
    fDrawing->DragMode = aOn;
    fView->Redraw();
  });
  fView->OnPress = [this](int x, int y) { fDrawing->OnMouseDown(x, y); };
  fView->OnMove = [this](int x, int y) { fDrawing->OnMouseMove(x, y); };
  // A click on the drawing (its release comes before the end of any drag) first takes what the edits hold.
  fView->OnRelease = [this] {
    OnClickShedImage();
    fDrawing->OnMouseUpL();
  };
  // Each move of a handle writes the drawing's record into the dialog's and shows only the value it changed.
  fView->OnDragged = [this] {
    fOrient = fDrawing->Orient();
    if (const int id = ShedsHandleBinding(fDrawing->NoPointDrag, fOrient.FieldType() == ftSunShields))
      TransferController().StoreVariable(id);
  };
}

TDessinShedForm::~TDessinShedForm() = default;

void TDessinShedForm::OnExecute() {
  TTransferController& c = TransferController();
  const TEditFormat length{.NCar = 6, .NDec = 2, .Min = 0.1, .Max = 1000.0};
  const TEditFormat band{.NCar = 6, .NDec = 2, .Min = 0.0, .Max = 1000.0};
  c.AddRecReal(kShedsPitchId, length, fOrient.Pitch, fPitch);
  c.AddRecReal(kShedsWidthId, length, fOrient.CollectorWidth, fWidth);
  c.AddRecReal(kShedsTopBandId, band, fOrient.TopBandWidth, fTopBand);
  c.AddRecReal(kShedsBottomBandId, band, fOrient.BottomBandWidth, fBottomBand);
  TTransferControlEdit* tilt = c.AddRecAngle(kShedsTiltId, {.NCar = 6, .NDec = 1, .Min = 0.0, .Max = 90.0},
                                             [this] { return fOrient.InstTilt; },
                                             [this](double v) { fOrient.InstTilt = v; }, fTilt);
  c.AttachUpDown(tilt, fTiltUp, fTiltDown, 1.0, true);
  TTransferControlEdit* azim = c.AddRecAngle(kShedsAzimId, {.NCar = 6, .NDec = 1, .Min = -180.0, .Max = 180.0},
                                             [this] { return fOrient.InstAzim; },
                                             [this](double v) { fOrient.InstAzim = v; }, fAzim);
  c.AttachUpDown(azim, fAzimUp, fAzimDown, 5.0, true);
  c.OnVariableChanged = [this] { Refresh(); };
  Refresh();
}

void TDessinShedForm::Refresh() {
  fGraphBtn->setEnabled(fSite != nullptr);
  fDrawing->SetOrient(fOrient);
  TransferController().StoreVariables();
  fView->Redraw();
}

void TDessinShedForm::OnClickShedImage() {
  // An edit that does not read keeps its focus and the drawing stays as it is.
  if (TransferController().RestoreVariables() != 0) return;
  fDrawing->SetOrient(fOrient);
  fView->Redraw();
}

void TDessinShedForm::OnShowOptimisation() {
  // A wrong entry keeps its focus and message; without a site or sheds there is nothing to optimise, and the
  // controls already show what they hold.
  if (TransferController().RestoreVariables() != 0 || fSite == nullptr || fOrient.FieldType() != ftSheds) return;
  if (RunOptimisation) {
    RunOptimisation(*this);
  } else {
    TOrientationPlot plot(tPlotMode::pmForm, 4, fOrient, *fSite);
    TPlotForm& form = SharedPlotForm();
    form.Plot = &plot;
    // The window's plane command becomes the plot's parameters for this showing, then its usual hidden self.
    if (form.ChangePlaneMenu != nullptr) {
      form.ChangePlaneMenu->setText(UiText("ChangeParameter", toCapital));
      form.ChangePlaneMenu->setVisible(true);
    }
    form.ChangePlaneMenuEvent = [this, &form, &plot](QObject*) {
      TOptimiseParamForm dlg(&form);
      dlg.Execute(plot);
      plot.SetOrient(fOrient);
      form.View()->Invalidate();
    };
    form.Execute(this);
    form.Plot = nullptr;
    form.ChangePlaneMenuEvent = {};
    if (form.ChangePlaneMenu != nullptr) {
      form.ChangePlaneMenu->setText(UiText("ChangePlane", toCapital));
      form.ChangePlaneMenu->setVisible(false);
    }
  }
  Refresh();
}

void TDessinShedForm::OnShadingGraph() {
  if (TransferController().RestoreVariables() != 0 || fSite == nullptr) return;
  if (RunShadingGraph) {
    RunShadingGraph(*this);
    return;
  }
  // The diagram has no plane menu here: the site is never written, a copy serves.
  TGeoSite site;
  site.CopyInst(*fSite);
  const std::string title =
      UiText("ShedMutualShadingAtXX").replace(QStringLiteral("{1}"), QString::fromStdString(fSite->TitreLieu())).toStdString();
  TAzimuthHeightForm form(this, title, kShedsGraphSteps, kShedsGraphOptions, fOrient, site, nullptr);
  form.Execute(this);
}

}  // namespace tarvik::ui
