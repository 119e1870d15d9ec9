/*
 * Wraps a plot it does not own in a modeless window and passes the user's actions on. The track
 * bar and the curve switch call back to the owner through optional functions, while the scale
 * buttons act on the plot directly. Setting a plot, switching the curves and clicking a scale
 * button all end in StoreVariables, which invalidates the view. The view's Drawn hook then counts
 * the paint and puts the scale buttons back in place.
 */
#include "ui/losses/side_plot_form.h"

#include <algorithm>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include "plot/engine/curve_plot.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/ui_text.h"
#include "util/core/log.h"

namespace tarvik::ui {

// Only the right and bottom are bounded; a smaller coordinate passes unchanged. On a 1366 x 768
// area at (0, 0) with the 800 x 600 design size the limits are 564 and 140, so a request for (900,
// 100) gives (564, 100).
QPoint SidePlotPlace(QPoint aRequested, QSize aDesign, const QRect& aScreen) {
  const int right = aScreen.left() + aScreen.width() - aDesign.width() - 2;
  const int bottom = aScreen.top() + aScreen.height() - aDesign.height() - 28;
  return {std::min(aRequested.x(), right), std::min(aRequested.y(), bottom)};
}

TSidePlotForm::TSidePlotForm(QWidget* aParentForm, TPlot* aPlot, int aPosX, int aPosY, int aWidth, int aHeight)
    : TFormAnc(aParentForm, QStringLiteral("SidePlotForm")) {
  setObjectName(QStringLiteral("SidePlotForm"));
  setModal(false);
  // Set before the first show: changing a window flag on a visible Qt window hides it.
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  setMinimumSize(kSidePlotDesignSize);
  auto* layout = new QVBoxLayout(this);
  fView = new TPlotView(this);
  fView->setObjectName(QStringLiteral("Image"));
  fView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  layout->addWidget(fView, 1);
  // The scale buttons lie on the plot where its frame asks for them, as in the plot window.
  const auto scaleButton = [this](const char* aName, Qt::Orientation aOrientation, int aBit) {
    auto* b = new TScaleUpDown(fView, aOrientation, [this, aBit](bool aNext) { OnClickScaleUpDown(aBit, aNext); });
    b->setObjectName(QString::fromLatin1(aName));
    b->hide();
    return b;
  };
  // The last argument codes the button: its low two bits are the axis (0 X, 1 Y, 2 Z), and 4 is
  // added for the second set. OnClickScaleUpDown decodes it.
  ScaleXUpDown = scaleButton("ScaleXUpDown", Qt::Horizontal, 0);
  ScaleYUpDown = scaleButton("ScaleYUpDown", Qt::Vertical, 1);
  ScaleZUpDown = scaleButton("ScaleZUpDown", Qt::Vertical, 2);
  ScaleXLUpDown = scaleButton("ScaleXLUpDown", Qt::Horizontal, 4);
  ScaleYLUpDown = scaleButton("ScaleYLUpDown", Qt::Vertical, 5);
  ScaleZLUpDown = scaleButton("ScaleZLUpDown", Qt::Vertical, 6);
  fView->Drawn = [this] {
    ++fPaints;
    PlaceScaleButtons();
  };
  // The mouse on the plot goes to the owner, which knows what its plot does with it (View()->MousePressed ...).

  auto* row = new QHBoxLayout;
  PlotIVModeBtn = new QPushButton(this);
  PlotIVModeBtn->setObjectName(QStringLiteral("PlotIVModeBtn"));
  PlotIVModeBtn->hide();
  connect(PlotIVModeBtn, &QPushButton::clicked, this, [this] { OnClickPVCurve(); });
  PlotIVModeAction = new QAction(this);
  PlotIVModeAction->setObjectName(QStringLiteral("PlotIVModeItem"));
  connect(PlotIVModeAction, &QAction::triggered, this, [this] { OnClickPVCurve(); });
  fView->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(fView, &QWidget::customContextMenuRequested, this, [this](const QPoint& aAt) {
    // The owner enables this menu simply by showing the button; while the button is hidden a right
    // click does nothing.
    if (PlotIVModeBtn->isHidden()) return;
    QMenu menu(fView);
    menu.addAction(PlotIVModeAction);
    menu.exec(fView->mapToGlobal(aAt));
  });
  row->addWidget(PlotIVModeBtn);
  row->addStretch(1);
  SidePlot1Label = new QLabel(this);
  SidePlot1Label->setObjectName(QStringLiteral("SidePlot1Label"));
  SidePlot1Label->hide();
  row->addWidget(SidePlot1Label);
  SidePlotTrackBar = new QSlider(Qt::Horizontal, this);
  SidePlotTrackBar->setObjectName(QStringLiteral("SidePlotTrackBar"));
  SidePlotTrackBar->setMinimumWidth(240);
  SidePlotTrackBar->hide();
  // Only the user's moves reach the owner: a position the program sets fires nothing.
  // Only the user's moves reach the owner (keys, clicks, drags: the position is already the new one); a position
  // the program sets fires nothing.
  connect(SidePlotTrackBar, &QSlider::actionTriggered, this, [this](int) {
    // At this signal value() is still the old one; only sliderPosition() has moved.
    if (TrackBarChanged) TrackBarChanged(SidePlotTrackBar->sliderPosition());
  });
  row->addWidget(SidePlotTrackBar);
  CloseBtn = new QPushButton(this);
  CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
  connect(CloseBtn, &QPushButton::clicked, this, [this] { close(); });
  row->addWidget(CloseBtn);
  layout->addLayout(row);

  const QScreen* screen = aParentForm != nullptr && aParentForm->screen() != nullptr ? aParentForm->screen()
                                                                                      : QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
  // Placed here, at the place asked, not by the placement codes.
  PosX = PosY = 0;
  move(SidePlotPlace({aPosX, aPosY}, kSidePlotDesignSize, area));
  // The minimum size still applies: 640 x 480 asked for opens at 800 x 600.
  resize(aWidth, aHeight);
  SetPlot(aPlot);
  // Needs the buttons created above, since it writes their captions and tooltips.
  SetTextLanguage();
  WriteLogMsg("Out Create", "TSidePlotForm", "Create", ltNorm);
}

// The caller must keep the plot alive while it is set here. Its mode is set before the view
// receives it.
void TSidePlotForm::SetPlot(TPlot* aPlot) {
  fPlot = aPlot;
  if (fPlot) fPlot->PlotMode = tPlotMode::pmImage;
  fView->SetPlot(fPlot);
  StoreVariables();
}

void TSidePlotForm::StoreVariables() {
  fView->Invalidate();
  TransferController().StoreVariables();
}

// Changes the flag and the captions only; the caller repaints if the plot must follow.
void TSidePlotForm::SetIVPlot(bool aIVPlot) {
  IVPlot = aIVPlot;
  // The button and the menu item name the view they would switch to.
  PlotIVModeBtn->setText(UiText(IVPlot ? "PVCurve" : "IVCurve"));
  PlotIVModeAction->setText(UiText(IVPlot ? "PVCurves" : "IVCurves"));
}

void TSidePlotForm::OnClickPVCurve() {
  SetIVPlot(!IVPlot);
  // Called after the flag has changed and before the repaint, so that the owner can adapt its plot
  // and have it drawn once in the new mode.
  if (IVModeChanged) IVModeChanged(IVPlot);
  StoreVariables();
}

void TSidePlotForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  CloseBtn->setText(UiText("Close", toCapital));
  PlotIVModeBtn->setText(UiText(IVPlot ? "PVCurve" : "IVCurve"));
  PlotIVModeAction->setText(UiText(IVPlot ? "PVCurves" : "IVCurves"));
  // A title given by the owner is kept; only an empty one or the application's name is replaced.
  if (windowTitle().isEmpty() || windowTitle() == QStringLiteral("Tarvik"))
    setWindowTitle(UiText("IVPVCurvesPartialShadings"));
  for (TScaleUpDown* b : {ScaleXUpDown, ScaleXLUpDown}) b->setToolTip(UiText("XScaling", toCapital));
  for (TScaleUpDown* b : {ScaleYUpDown, ScaleYLUpDown}) b->setToolTip(UiText("YScaling", toCapital));
  for (TScaleUpDown* b : {ScaleZUpDown, ScaleZLUpDown}) b->setToolTip(UiText("ZScaling", toCapital));
}

void TSidePlotForm::closeEvent(QCloseEvent* aEvent) {
  TFormAnc::closeEvent(aEvent);
  // Read after the base class has handled the event, so a refused close leaves the flag false.
  // Nothing in this class resets it.
  if (aEvent->isAccepted()) IsClosed = true;
}

void TSidePlotForm::showEvent(QShowEvent* aEvent) {
  if (!FormReady()) {
    QPointer<TSidePlotForm> self(this);
    // Deferred until control returns to the event loop, after this show event. The plot is read at
    // that time, so one set in between is the one initialised.
    QTimer::singleShot(0, this, [self] {
      if (!self || !self->fPlot) return;
      self->fPlot->Initializations();
      self->fPlot->NPaint = 0;
      self->StoreVariables();
    });
  }
  TFormAnc::showEvent(aEvent);
}

void TSidePlotForm::resizeEvent(QResizeEvent* aEvent) {
  TFormAnc::resizeEvent(aEvent);
  // The view draws again at its new size by itself; the scale buttons follow the new frame.
  fView->Invalidate();
}

void TSidePlotForm::PlaceScaleButtons() {
  // A button's position in this list equals its code; 3 stands for no axis, hence the null entry.
  PlaceScaleUpDowns(fPlot, {ScaleXUpDown, ScaleYUpDown, ScaleZUpDown, nullptr, ScaleXLUpDown, ScaleYLUpDown,
                            ScaleZLUpDown});
}

void TSidePlotForm::OnClickScaleUpDown(int aButtonBit, bool aNext) {
  // The cast also gives null when no plot is set, so the click is then ignored.
  auto* c = dynamic_cast<TPlotCourbe*>(fPlot);
  if (c == nullptr) return;
  // For example, code 5 gives axis 1 (Y) with the second-set flag true, and code 2 gives axis 2
  // (Z) with it false.
  const int axis = aButtonBit & 3;
  TPlotAxe* a = axis == 0 ? c->AxeX : axis == 1 ? c->AxeY : c->AxeZ;
  c->OnClickScaleUpDown(a, aNext, (aButtonBit & 4) != 0);
  StoreVariables();
}

}  // namespace tarvik::ui
