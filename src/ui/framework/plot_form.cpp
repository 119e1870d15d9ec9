/*
 * Shows a plot in a window with menus to print, copy, save and rescale it, and hands the commands
 * special to some plots to callbacks. Execute prepares the window from Plot, runs it modally, then
 * drops the print document, the callbacks and the links to the plot, so that one window can serve
 * plot after plot. Drawing runs from the view's paintEvent into a cached image; while drawing, the
 * plot records where its scale buttons belong, and the window places them afterwards. Code that
 * changes the plot must call Invalidate or Repaint, otherwise the cached picture stays on screen.
 */
#include "ui/framework/plot_form.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/environment/env_manager.h"
#include "base/environment/init_var.h"
#include "plot/comparison/compare_plot.h"
#include "plot/engine/curve_plot.h"
#include "plot/engine/plot_window_rules.h"
#include "plot/engine/recording_canvas.h"
#include "plot/qt/plot_picture_file.h"
#include "plot/qt/qpainter_canvas.h"
#include "plot/simulation/loss_diagram_plot.h"
#include "report/document/print.h"
#include "report/document/table_print.h"
#include "ui/framework/file_dialogs.h"
#include "ui/framework/plot_axes_form.h"
#include "ui/framework/plot_image.h"
#include "ui/framework/print_preview.h"
#include "ui/framework/ui_text.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/files/file_utils.h"

namespace tarvik::ui {

namespace {

constexpr int kPlotFormDayScrollHelp = 94;

// Draws the plot on a new white image. The sides are raised to at least 1 because a painter cannot
// work on an empty image; without a plot the result is plain white.
QImage PlotFormRender(TPlot* aPlot, int aWidth, int aHeight, int aDpi) {
  QImage image(std::max(aWidth, 1), std::max(aHeight, 1), QImage::Format_RGB32);
  image.fill(Qt::white);
  if (aPlot == nullptr) return image;
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  TQPainterCanvas canvas(painter, image.width(), image.height());
  aPlot->RenderPicture(canvas, aDpi);
  return image;
}

// Does not own the window: it is set by SetSharedPlotForm or by the fallback in SharedPlotForm.
TPlotForm* gSharedPlotForm = nullptr;

}  // namespace

// ---- TPlotView ----

TPlotView::TPlotView(QWidget* aParent, TPlot* aPlot) : QWidget(aParent), fPlot(aPlot) {
  setMinimumSize(320, 240);
  // Moves arrive only while a button is held, until SetHoverTracking turns tracking on.
  setMouseTracking(false);
}

// The view keeps a bare pointer, so the plot must live until another one, or null, is set. The
// picture is dropped even when the same plot is set again.
void TPlotView::SetPlot(TPlot* aPlot) {
  fPlot = aPlot;
  Invalidate();
}

QImage TPlotView::Render(int aWidth, int aHeight) const { return PlotFormRender(fPlot, aWidth, aHeight, 96); }

// An empty image has size 0 by 0, which differs from the view's size, and this is what makes the
// next paintEvent draw the plot again. A plain update() would only copy the old picture.
void TPlotView::Invalidate() {
  fCache = QImage();
  update();
}

void TPlotView::paintEvent(QPaintEvent*) {
  // The plot is drawn only when the cached size does not fit: a 600 by 400 view with a 600 by 400
  // image just copies it, so uncovering the window costs no new drawing.
  if (fCache.size() != size()) {
    // A plot whose paint draws no frame asks for no buttons.
    if (fPlot != nullptr) fPlot->ScaleButtons = {};
    fCache = Render(width(), height());
    // Called after the drawing, since ScaleButtons has its new places only then.
    if (Drawn) Drawn();
  }
  QPainter(this).drawImage(0, 0, fCache);
}

// ---- TScaleUpDown ----

TScaleUpDown::TScaleUpDown(QWidget* aParent, Qt::Orientation aOrientation, std::function<void(bool aNext)> aClicked)
    : QWidget(aParent) {
  const bool horizontal = aOrientation == Qt::Horizontal;
  fNext = new QToolButton(this);
  fNext->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
  fNext->setObjectName(QStringLiteral("Next"));
  fPrev = new QToolButton(this);
  fPrev->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
  fPrev->setObjectName(QStringLiteral("Prev"));
  QBoxLayout* box = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(this)) : new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  // Previous first: left of, or below, next.
  if (horizontal) {
    box->addWidget(fPrev);
    box->addWidget(fNext);
  } else {
    box->addWidget(fNext);
    box->addWidget(fPrev);
  }
  for (QToolButton* b : {fNext, fPrev}) {
    b->setAutoRaise(false);
    // With the Ignored policy the arrows have no minimum size of their own and shrink to whatever
    // rectangle the plot gives the pair.
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // A click on an arrow leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
  }
  connect(fNext, &QToolButton::clicked, this, [aClicked] { aClicked(true); });
  connect(fPrev, &QToolButton::clicked, this, [aClicked] { aClicked(false); });
  // Hidden until PlaceScaleUpDowns gets a visible place for it; an explicit hide also keeps it
  // from appearing along with its parent.
  hide();
}

void TPlotView::mousePressEvent(QMouseEvent* aEvent) {
  // Stored before the callback runs, because the window's handler asks the view for the pressed
  // button during the call.
  fButton = aEvent->button();
  if (MousePressed) MousePressed(aEvent->pos().x(), aEvent->pos().y());
}

// Qt reports no button of its own for a move, so fButton keeps the value from the press.
void TPlotView::mouseMoveEvent(QMouseEvent* aEvent) {
  if (MouseMoved) MouseMoved(aEvent->pos().x(), aEvent->pos().y());
}

void TPlotView::mouseReleaseEvent(QMouseEvent* aEvent) {
  fButton = aEvent->button();
  if (MouseReleased) MouseReleased(aEvent->pos().x(), aEvent->pos().y());
}

// The base class would treat the second press as an ordinary press; without that call,
// MousePressed runs once for a double click, while MouseReleased runs for both releases.
void TPlotView::mouseDoubleClickEvent(QMouseEvent* aEvent) {
  if (DoubleClicked) DoubleClicked(aEvent->pos().x(), aEvent->pos().y());
}

// ---- TPlotForm ----

TPlotForm::TPlotForm(QWidget* aParent) : TFormAnc(aParent, QStringLiteral("PlotForm")), fDayRange(new TScrollRange) {
  setObjectName(QStringLiteral("PlotForm"));
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  // Messages go through this callable; by default it opens a modal box over the window.
  Tell = [this](const QString& aCaption, const QString& aText) { QMessageBox::information(this, aCaption, aText); };

  PlotMenu = new QMenuBar(this);
  // Keeps the bar inside the window on platforms with a global menu bar; the initial height below
  // counts on it.
  PlotMenu->setNativeMenuBar(false);
  const auto item = [this](QWidget* aMenu, const char* aName, std::function<void()> aSlot) {
    return AddFormMenuItem(this, aMenu, aName, std::move(aSlot));
  };
  ClosePlot = item(PlotMenu, "ClosePlot", [this] { OnClosePlot(); });
  PrintPlot = item(PlotMenu, "PrintPlot", [this] {
    // The preview's error was logged and is shown here; the window stays as it was.
    try {
      // OnClickPrint logs and throws again. An exception must not leave a slot called by Qt, so it
      // ends here.
      OnClickPrint();
    } catch (const std::exception& e) {
      Tell(UiText("Error"), QString::fromStdString(e.what()));
    }
  });
  ExportMenu = PlotMenu->addMenu(QString());
  ExportMenu->setObjectName(QStringLiteral("ExportMenu"));
  CopyClipBMenu = item(ExportMenu, "CopyClipBMenu", [this] { OnClickCopyClipB(); });
  CopyToFileMenu = item(ExportMenu, "CopyToFileMenu", [this] { OnClickCopyFile(); });
  CopyValClipBMenu = item(ExportMenu, "CopyValClipBMenu", [this] { OnClickCopyValuesClipB(); });
  FormatPlotMenu = PlotMenu->addMenu(QString());
  FormatPlotMenu->setObjectName(QStringLiteral("FormatPlotMenu"));
  ScalePlotMenu = item(FormatPlotMenu, "ScalePlotMenu", [this] { OnClickScale(); });
  TextsPlotMenu = item(FormatPlotMenu, "TextsPlotMenu", [] {});
  // The callback is looked up at the click, not now, so one set after construction is found, and
  // an unset one makes the item do nothing.
  HistoScaleMenu = item(FormatPlotMenu, "HistoScaleMenu", [this] { CallEvent(HistoScaleMenuEvent, HistoScaleMenu); });
  MonthValuesMenu = item(PlotMenu, "MonthValuesMenu", [this] { CallEvent(MonthlyValuesEvent, MonthValuesMenu); });
  PrevDayMenu = item(PlotMenu, "PrevDayMenu", [this] { CallEvent(PrevDayMenuEvent, PrevDayMenu); });
  NextDayMenu = item(PlotMenu, "NextDayMenu", [this] { CallEvent(NextDayMenuEvent, NextDayMenu); });
  PrevMonthMenu = item(PlotMenu, "PrevMonthMenu", [this] { CallEvent(PrevMonthMenuEvent, PrevMonthMenu); });
  NextMonthMenu = item(PlotMenu, "NextMonthMenu", [this] { CallEvent(NextMonthMenuEvent, NextMonthMenu); });
  ChangePlaneMenu = item(PlotMenu, "ChangePlaneMenu", [this] { CallEvent(ChangePlaneMenuEvent, ChangePlaneMenu); });
  ClearSkyMenu = item(PlotMenu, "ClearSkyMenu", [this] { CallEvent(ClearSkyMenuEvent, ClearSkyMenu); });
  // The comparison plots' own commands. The data elimination and comparison type dialogs live above this folder
  // (the framework includes nothing of the folders over it), so the caller that shows a comparison plot runs them
  // through the two events; the window then does the rest: a new graph type counts its paints from 0 again, and
  // the plot's own command follows in every case.
  ElimDataMenu = item(PlotMenu, "ElimDataMenu", [this] {
    CallEvent(ElimDataMenuEvent, ElimDataMenu);
    if (auto* c = dynamic_cast<TPlotCourbe*>(Plot)) c->OnClickSpecialMenu(TPlotCourbe::kSpecialMenuElimData);
    Repaint();
  });
  GraphTypeMenu = item(PlotMenu, "GraphTypeMenu", [this] {
    CallEvent(GraphTypeMenuEvent, GraphTypeMenu);
    if (dynamic_cast<TComparePlot*>(Plot) != nullptr) Plot->NPaint = 0;
    if (auto* c = dynamic_cast<TPlotCourbe*>(Plot)) c->OnClickSpecialMenu(TPlotCourbe::kSpecialMenuGraphType);
    Repaint();
  });
  HelpMenu = item(PlotMenu, "HelpMenu", [this] { OnClickHelp(); });
  SetCaption(TextsPlotMenu, "UiPlotTextsMenu");
  SetCaption(HistoScaleMenu, "UiPlotHistogramMenu");
  SetCaption(ChangePlaneMenu, "UiPlotChangePlaneMenu");
  SetCaption(ElimDataMenu, "UiPlotElimOfDataMenu");
  SetCaption(GraphTypeMenu, "UiPlotComparisonTypeMenu");
  SetCaption(HelpMenu, {"UiHelp", toCapital});

  fView = new TPlotView(this);
  fView->setObjectName(QStringLiteral("PlotView"));
  // A caller's press callback replaces the plot's own dragging. Without it, the press sets
  // ButtonDown and FirstMove on a curve plot, the moves go to OnMouseMove while ButtonDown holds,
  // and the release ends the drag with OnMouseUp.
  fView->MousePressed = [this](int aX, int aY) {
    XMouse = aX;
    YMouse = aY;
    if (PlotMousePressEvent) {
      PlotMousePressEvent(aX, aY, fView->PressedButton());
      fView->Invalidate();
      return;
    }
    if (auto* c = dynamic_cast<TPlotCourbe*>(Plot)) {
      c->ButtonDown = true;
      c->FirstMove = true;
    }
  };
  fView->MouseMoved = [this](int aX, int aY) {
    if (PlotMouseMoveEvent) {
      // Unlike press and release, a move does not drop the cached picture: a callback that changes
      // the plot here has to ask for the repaint itself.
      PlotMouseMoveEvent(aX, aY);
      return;
    }
    if (auto* c = dynamic_cast<TPlotCourbe*>(Plot); c != nullptr && c->ButtonDown) c->OnMouseMove(aX, aY);
  };
  fView->MouseReleased = [this](int aX, int aY) {
    if (PlotMouseReleaseEvent) {
      PlotMouseReleaseEvent(aX, aY);
      fView->Invalidate();
      return;
    }
    // A release without a drag under way, such as the second one of a double click, is ignored.
    if (auto* c = dynamic_cast<TPlotCourbe*>(Plot); c != nullptr && c->ButtonDown) {
      c->OnMouseUp();
      c->ButtonDown = false;
      fView->Invalidate();
    }
  };
  fView->DoubleClicked = [this](int aX, int aY) { OnDoubleClick(aX, aY); };
  fMouseLabel = new QLabel(fView);
  fMouseLabel->setObjectName(QStringLiteral("MouseLabel"));
  fMouseLabel->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 225); border: 1px solid gray"));
  // The label lies on the view near the pointer and would otherwise take mouse events away from
  // it.
  fMouseLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  fMouseLabel->hide();
  // The buttons lie on the plot, at the places its frame gives (bits 0..2 upper X, Y, Z; 4..6 lower).
  const auto scaleButton = [this](const char* aName, Qt::Orientation aOrientation, int aBit) {
    // The bit travels with each button and comes back in OnClickScaleUpDown, which works out the
    // axis and the end from it.
    auto* b = new TScaleUpDown(fView, aOrientation, [this, aBit](bool aNext) { OnClickScaleUpDown(aBit, aNext); });
    b->setObjectName(QString::fromLatin1(aName));
    return b;
  };
  ScaleXUpDown = scaleButton("ScaleXUpDown", Qt::Horizontal, 0);
  ScaleYUpDown = scaleButton("ScaleYUpDown", Qt::Vertical, 1);
  ScaleZUpDown = scaleButton("ScaleZUpDown", Qt::Vertical, 2);
  ScaleXLUpDown = scaleButton("ScaleXLUpDown", Qt::Horizontal, 4);
  ScaleYLUpDown = scaleButton("ScaleYLUpDown", Qt::Vertical, 5);
  ScaleZLUpDown = scaleButton("ScaleZLUpDown", Qt::Vertical, 6);
  fView->Drawn = [this] { PlaceScaleButtons(); };

  PlotScrollBarVer = new QScrollBar(Qt::Vertical, this);
  PlotScrollBarVer->setObjectName(QStringLiteral("PlotScrollBarVer"));
  connect(PlotScrollBarVer, &QScrollBar::valueChanged, this, [this] { OnChangeScrollBar(); });
  TrackBar = new QSlider(Qt::Horizontal, this);
  TrackBar->setObjectName(QStringLiteral("TrackBar"));
  connect(TrackBar, &QSlider::valueChanged, this, [this] { Repaint(); });
  InverterAdjust = new QPushButton(this);
  InverterAdjust->setObjectName(QStringLiteral("InverterAdjust"));
  connect(InverterAdjust, &QPushButton::clicked, this, [this] {
    CallEvent(InverterAdjustEvent, InverterAdjust);
    Repaint();
  });
  SetCaption(InverterAdjust, "UiPlotInverterButton");
  ExpandSpeedB = new QToolButton(this);
  ExpandSpeedB->setObjectName(QStringLiteral("ExpandSpeedB"));
  AddImage = new QToolButton(this);
  AddImage->setObjectName(QStringLiteral("AddImage"));
  ContinueButton = new QPushButton(this);
  ContinueButton->setObjectName(QStringLiteral("ContinueButton"));
  connect(ContinueButton, &QPushButton::clicked, this, [this] { OnClickContinue(); });
  RecalculButton = new QPushButton(this);
  RecalculButton->setObjectName(QStringLiteral("RecalculButton"));
  connect(RecalculButton, &QPushButton::clicked, this, [this] { OnClickCalculate(); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setMenuBar(PlotMenu);
  auto* grid = new QGridLayout;
  grid->addWidget(fView, 0, 0);
  grid->addWidget(PlotScrollBarVer, 0, 1);
  grid->setColumnStretch(0, 1);
  grid->setRowStretch(0, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(TrackBar, 1);
  bottom->addWidget(InverterAdjust);
  bottom->addWidget(ExpandSpeedB);
  bottom->addWidget(AddImage);
  bottom->addStretch();
  // Continue and Recalculate share the place at the bottom right: one shows at a time.
  bottom->addWidget(ContinueButton);
  bottom->addWidget(RecalculButton);
  grid->addLayout(bottom, 1, 0, 1, 2);
  layout->addLayout(grid, 1);

  setMinimumSize(500, 300);
  // The 414 is for the area under the menu bar, whose height is added: a bar of 22 pixels gives a
  // window of 638 by 436.
  resize(638, 414 + PlotMenu->sizeHint().height());
  // Has to come last, as it goes through actions and controls created above.
  ClearVisible();
}

// Keeps SharedPlotForm from handing out a destroyed window; a window that is not the shared one
// leaves the pointer alone.
TPlotForm::~TPlotForm() {
  if (gSharedPlotForm == this) gSharedPlotForm = nullptr;
}

// Sets the texts that have no key given through SetCaption in the constructor.
void TPlotForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  ClosePlot->setText(UiText("Close", toCapital));
  PrintPlot->setText(UiText("Print", toCapital));
  ExportMenu->setTitle(UiText("Export", toCapital));
  CopyClipBMenu->setText(UiText("CopyToClipboardAsImage", toCapital));
  CopyToFileMenu->setText(UiText("CopyToFile", toCapital));
  CopyValClipBMenu->setText(UiText("CopyValuesToClipboard", toCapital));
  FormatPlotMenu->setTitle(UiText("Format", toCapital));
  ScalePlotMenu->setText(UiText("Scale", toCapital));
  MonthValuesMenu->setText(UiText("MonthlyValues", toCapital));
  PrevDayMenu->setText(UiText("PreviousDay", toCapital));
  NextDayMenu->setText(UiText("NextDay", toCapital));
  PrevMonthMenu->setText(UiText("PreviousMonth", toCapital));
  NextMonthMenu->setText(UiText("NextMonth", toCapital));
  ClearSkyMenu->setText(UiText("ClearSkyModel", toCapital));
  ContinueButton->setText(UiText("Continue", toCapital));
  RecalculButton->setText(UiText("Recalculate", toCapital));
}

void TPlotForm::ClearPrint() { fPrint.reset(); }

// Callbacks of one caller must not run for the next plot shown in the same window. A new event
// member has to be added here too.
void TPlotForm::ClearEvents() {
  ResizeEvent = HistoScaleMenuEvent = MonthlyValuesEvent = PrevDayMenuEvent = NextDayMenuEvent = PrevMonthMenuEvent =
      NextMonthMenuEvent = ChangePlaneMenuEvent = ClearSkyMenuEvent = ChangeScrollBarEvent = ElimDataMenuEvent =
          GraphTypeMenuEvent = InverterAdjustEvent = nullptr;
  PlotMousePressEvent = nullptr;
  PlotMouseMoveEvent = PlotMouseReleaseEvent = nullptr;
}

void TPlotForm::SetHoverTracking(bool aOn) { fView->setMouseTracking(aOn); }

// Places the label by its final size, so the text and the resizing come before the position is
// worked out. An empty list hides it.
void TPlotForm::ShowMouseLabel(int aX, int aY, const QStringList& aLines, QSize aSize, QPoint aOffset) {
  if (aLines.isEmpty()) {
    HideMouseLabel();
    return;
  }
  fMouseLabel->setText(aLines.join(QLatin1Char('\n')));
  fMouseLabel->adjustSize();
  // The plot's size, grown where the text needs more (a large system font would cut the date).
  if (aSize.isValid()) fMouseLabel->resize(fMouseLabel->size().expandedTo(aSize));
  // Right of and above the mouse, moved back within the plot near its edges.
  const int x = std::clamp(aX + aOffset.x(), 0, std::max(0, fView->width() - fMouseLabel->width()));
  // The inner max keeps the upper bound at 0 or more, which std::clamp needs when the label is
  // larger than the view. With the mouse at y 20, a label 30 high and an offset of 5, the result
  // is -15, moved to 0.
  const int y =
      std::clamp(aY - fMouseLabel->height() - aOffset.y(), 0, std::max(0, fView->height() - fMouseLabel->height()));
  fMouseLabel->move(x, y);
  fMouseLabel->show();
  // The scale buttons share the view as parent, so the label must be brought above them.
  fMouseLabel->raise();
}

void TPlotForm::HideMouseLabel() { fMouseLabel->hide(); }

// Returns to the state before any plot was shown. Items are enabled as well as hidden, so that one
// greyed for a plot does not stay grey for the next.
void TPlotForm::ClearVisible() {
  for (QAction* a : {TextsPlotMenu, HistoScaleMenu, MonthValuesMenu, PrevDayMenu, NextDayMenu, PrevMonthMenu,
                     NextMonthMenu, ChangePlaneMenu, ClearSkyMenu, ElimDataMenu, GraphTypeMenu}) {
    a->setVisible(false);
    a->setEnabled(true);
  }
  SetControlsVisible({PlotScrollBarVer, TrackBar, ContinueButton, RecalculButton, InverterAdjust, AddImage,
                      ExpandSpeedB},
                     false);
}

// Replaces any earlier document, so references from a former call become invalid, and so does this
// one after ClearPrint. It adds no content: a caller that uses it adds its own print objects.
TPrint& TPlotForm::InitPrint(const std::string& aFileName, const std::string& aDocumentTitle) {
  fPrint = std::make_unique<TPrint>(aFileName.empty() ? std::string("Plot") : aFileName, aDocumentTitle);
  return *fPrint;
}

void TPlotForm::PrepareShow() {
  // A document set up through InitPrint before Execute is kept as it is; only without one does the
  // plot itself become the content.
  if (!fPrint) {
    InitPrint();
    if (Plot != nullptr) {
      fPlotPrint = std::make_unique<TPlotPrint>(*Plot);
      // The document gets a bare pointer, so fPlotPrint has to outlive its use in fPrint.
      fPrint->AddPrintObject(fPlotPrint.get(), {});
    }
  }
  auto* curve = dynamic_cast<TPlotCourbe*>(Plot);
  // Copying values is offered for curve plots other than loss diagrams. With no plot the cast
  // gives null and the item is disabled.
  CopyValClipBMenu->setEnabled(curve != nullptr && dynamic_cast<TLossDiagramPlot*>(Plot) == nullptr);
  // The caller's topic, else the plot's own, else the day scroll's for a plot that scrolls by days.
  SetHelpScreen(PlotHelpTopic != 0                                    ? PlotHelpTopic
                : Plot != nullptr && Plot->fHelpScreen != 0          ? Plot->fHelpScreen
                : curve != nullptr && curve->JoursScrollB != nullptr ? kPlotFormDayScrollHelp
                                                                     : 0);
  XMouse = YMouse = 0;
  ApplyDayScrollRange();
  fView->SetPlot(Plot);
  ApplyPlotCaption();
}

// Plot has to be set before the call and must stay alive until it returns, since the curve is used
// again after the modal run.
int TPlotForm::Execute(QWidget* aParentForm) {
  PrepareShow();
  auto* curve = dynamic_cast<TPlotCourbe*>(Plot);
  // A window owned elsewhere (the home window's) runs over the caller's window and goes back to its owner.
  QPointer<QWidget> owner = parentWidget();
  const bool reparent = aParentForm != nullptr && aParentForm != owner;
  // The flags are passed along because setParent without them drops the window type and would turn
  // the dialog into a child widget inside the caller.
  if (reparent) setParent(aParentForm, windowFlags());
  int result = mrCancel;
  try {
    result = TFormAnc::Execute();
  } catch (...) {
    // The parent goes back on failure too; otherwise Qt would delete this window together with the
    // caller's.
    if (reparent) setParent(owner, windowFlags());
    throw;
  }
  // If the owner was destroyed meanwhile, the QPointer is null and the window is left without a
  // parent.
  if (reparent) setParent(owner, windowFlags());

  // The document goes before fPlotPrint, to which it holds a pointer.
  ClearPrint();
  fPlotPrint.reset();
  ClearEvents();
  ClearVisible();
  SetHoverTracking(false);
  HideMouseLabel();
  PlotHelpTopic = 0;
  // Cuts the plot's link to the day scroll; a null JoursScrollB means no scrolling by days in the
  // methods here.
  if (curve != nullptr) curve->JoursScrollB = nullptr;
  fView->SetPlot(nullptr);
  return result;
}

// Takes the form caption, else the first title, and leaves the window title alone when both are
// blank. A caption of two spaces with the title "Yield" gives "Yield".
void TPlotForm::ApplyPlotCaption() {
  if (Plot == nullptr) return;
  const QString caption = QString::fromStdString(Plot->FormCaption).trimmed();
  const QString title = QString::fromStdString(Plot->Tit1).trimmed();
  if (!caption.isEmpty())
    setWindowTitle(caption);
  else if (!title.isEmpty())
    setWindowTitle(QString::fromStdString(Plot->Tit1));
}

// Refreshes the title as well, since a command may have changed the plot's texts. The drawing
// itself waits for the next paintEvent, so several calls in a row cost one drawing.
void TPlotForm::Repaint() {
  ApplyPlotCaption();
  fView->Invalidate();
}

// Calling an empty std::function throws, hence the test.
void TPlotForm::CallEvent(const TPlotEvent& aEvent, QObject* aSender) {
  if (aEvent) aEvent(aSender);
}

void TPlotForm::resizeEvent(QResizeEvent* aEvent) {
  TFormAnc::resizeEvent(aEvent);
  // A caller's callback takes over the whole reaction, the day range included. The view still
  // redraws when its own size changed, as the cached image no longer fits.
  if (ResizeEvent) {
    ResizeEvent(this);
    return;
  }
  ApplyDayScrollRange();
  fView->Invalidate();
}

// Has the plot work out its range again and then shows it, while ShowDayScrollRange only copies
// the range the plot already has.
void TPlotForm::ApplyDayScrollRange() {
  auto* c = dynamic_cast<TPlotCourbe*>(Plot);
  if (c == nullptr || c->JoursScrollB == nullptr) return;
  c->SetJoursScrollB();
  ShowDayScrollRange();
}

void TPlotForm::ShowDayScrollRange() {
  auto* c = dynamic_cast<TPlotCourbe*>(Plot);
  if (c == nullptr || c->JoursScrollB == nullptr) return;
  const TScrollRange& r = *c->JoursScrollB;
  // The program sets the bar: its value change is no user's scroll.
  const QSignalBlocker quiet(PlotScrollBarVer);
  // An upper bound below the lower one shrinks the range to a single value: 1 and -3 give 1 to 1.
  PlotScrollBarVer->setRange(r.Min, std::max(r.Min, r.Max));
  // A step of 0 would make the arrows of the bar do nothing.
  PlotScrollBarVer->setSingleStep(std::max(r.SmallChange, 1));
  PlotScrollBarVer->setPageStep(std::max(r.LargeChange, 1));
  // Only the bar is limited, not the plot: a first day of 360 in a range of 1 to 350 shows as 350,
  // and NoJourDeb stays 360 because the bar's signals are blocked.
  PlotScrollBarVer->setValue(std::clamp(c->NoJourDeb, r.Min, std::max(r.Min, r.Max)));
  PlotScrollBarVer->setVisible(r.Visible);
}

void TPlotForm::OnExecute() {}

void TPlotForm::OnClosePlot() { done(mrOk); }

void TPlotForm::OnClickPrint() {
  // The document may be absent here, for instance after ClearPrint, so it is built the same way as
  // in PrepareShow.
  if (!fPrint) {
    InitPrint();
    if (Plot != nullptr) {
      fPlotPrint = std::make_unique<TPlotPrint>(*Plot);
      fPrint->AddPrintObject(fPlotPrint.get(), {});
    }
  }
  try {
    ShowPrintPreview(this, *fPrint, nullptr);
  } catch (const std::exception& e) {
    WriteLogMsg(std::string("PrintPreviewForm: ") + e.what(), "TPlotForm", "OnClickPrint", ltErr);
    // Passed on so that the menu item can show the message to the user.
    throw;
  }
  fView->Invalidate();
}

void TPlotForm::OnClickCopyClipB() {
  if (Plot == nullptr) return;
  const int dpi = InitVar ? InitVar->PixPerInchClipB : 150;
  tErrorRec e;
  const QImage image = PlotClipboardImage(*Plot, fView->width(), fView->height(), dpi, e);
  // The picture was made from the same plot object that the view shows, so the view lays it out
  // and draws it again at its own size.
  fView->Invalidate();
  if (e.HasFatalError()) {
    Tell(UiText("Error"), QString::fromStdString(e.EMessage));
    return;
  }
  // After a fatal error, or with an empty image, the clipboard keeps what it held.
  if (!image.isNull()) QApplication::clipboard()->setImage(image);
}

std::string TPlotForm::PictureFolder() {
  const std::string folder = AddChemin(InitVar ? InitVar->DataPath : std::string(), "UserData");
  ForceDossier(folder);
  return folder;
}

std::string TPlotForm::ProposedPictureName() {
  const std::string shipped = AddChemin(AddChemin(RuntimeEnv().DataROPath, kUserDataRootName), "Projects");
  return NextPlotPictureName(PictureFolder(), shipped);
}

// Saves at the view's size in pixels, with a resolution of 300 when InitVar is absent. Without a
// plot it answers false and leaves bWhy untouched; bWhy may be null.
bool TPlotForm::SavePicture(const std::string& aFileName, std::string* bWhy) {
  if (Plot == nullptr) return false;
  const int dpi = InitVar ? InitVar->PixPerInchSaveFile : 300;
  const tErrorRec e = SavePlotPicture(*Plot, aFileName, fView->width(), fView->height(), dpi);
  fView->Invalidate();
  if (e.HasFatalError()) {
    if (bWhy) *bWhy = e.EMessage;
    return false;
  }
  return true;
}

void TPlotForm::OnClickCopyFile() {
  if (Plot == nullptr) return;
  TCustomSaveDialogVista dialog(this);
  dialog.DefaultFolder = QString::fromStdString(PictureFolder());
  dialog.FileName = QString::fromStdString(AddChemin(PictureFolder(), ProposedPictureName()));
  dialog.DefaultExtension = QStringLiteral("png");
  dialog.FileTypes = QStringLiteral("Png file (*.png);;Bmp file (*.bmp);;Jpg file (*.jpg)");
  // Cancelling ends here, before anything is drawn or written.
  if (!dialog.Execute()) return;
  std::string why;
  if (!SavePicture(dialog.FileName.toStdString(), &why))
    Tell(UiText("Error"), dialog.FileName + QStringLiteral(": ") + QString::fromStdString(why));
}

std::string TPlotForm::ValuesText() {
  auto* c = dynamic_cast<TPlotCourbe*>(Plot);
  return c != nullptr ? PlotValuesClipText(*c) : std::string();
}

void TPlotForm::OnClickCopyValuesClipB() {
  // The enabled state carries PrepareShow's choice, which leaves out loss diagrams; the cast alone
  // does not check for them.
  if (!CopyValClipBMenu->isEnabled() || dynamic_cast<TPlotCourbe*>(Plot) == nullptr) return;
  QApplication::clipboard()->setText(QString::fromStdString(ValuesText()));
  fView->Invalidate();
  Tell(UiText("Info"), UiText("CurvesValuesAreNowCopiedInClipBoard"));
}

void TPlotForm::OnClickScale() {
  auto* c = dynamic_cast<TPlotCourbe*>(Plot);
  if (c == nullptr) return;
  // The answer is not used: the dialog's changes stand after Cancel too, so the bar and the
  // picture are refreshed in either case.
  TPlotAxesForm::Execute(this, *c);
  // The dialog's OK sets the plot's day range again for the days now shown: the bar follows.
  ShowDayScrollRange();
  Repaint();
}

void TPlotForm::OnDoubleClick(int aX, int aY) {
  if (Plot == nullptr) return;
  XMouse = aX;
  YMouse = aY;
  // The axes where the view drew them: the plot laid out again at the view's size on a scratch surface.
  TRecordingCanvas scratch(std::max(fView->width(), 1), std::max(fView->height(), 1));
  // The hit test borrows the plot: its canvas and mode are kept here and put back below.
  TPlotCanvas* oldCanvas = Plot->Canvas;
  const tPlotMode oldMode = Plot->PlotMode;
  Plot->SetCanvas(&scratch, tPlotMode::pmBitMap);
  // Nothing appears on screen; the paint is needed for the axis positions that PlotAxisHit
  // compares with the mouse.
  Plot->Paint();
  const bool onAxis = PlotAxisHit(*Plot, XMouse, YMouse);
  // Must happen before scratch goes out of scope, or the plot would keep a pointer to a dead
  // canvas. The dimensions are worked out last, once canvas and mode are the old ones again.
  Plot->Canvas = oldCanvas;
  Plot->PlotMode = oldMode;
  Plot->InitDimPlot();
  if (onAxis) OnClickScale();
}

void TPlotForm::OnChangeScrollBar() {
  // A value change of a hidden bar is not taken for a scroll by the user.
  if (!PlotScrollBarVer->isVisible()) return;
  if (ChangeScrollBarEvent) {
    // The callback replaces the scrolling by days: NoJourDeb is not set and no repaint is asked
    // for here.
    ChangeScrollBarEvent(PlotScrollBarVer);
    return;
  }
  if (auto* c = dynamic_cast<TPlotCourbe*>(Plot)) {
    c->NoJourDeb = PlotScrollBarVer->value();
    fView->Invalidate();
  }
}

// The index in the array is the bit of the button in ScaleButtons, and a null entry is skipped.
// Without a plot the buttons are hidden.
void PlaceScaleUpDowns(const TPlot* aPlot, const std::array<TScaleUpDown*, 7>& aButtons) {
  for (size_t bit = 0; bit < aButtons.size(); ++bit) {
    if (aButtons[bit] == nullptr) continue;
    const TScaleButtonPlace place = aPlot != nullptr ? aPlot->ScaleButtons[bit] : TScaleButtonPlace{};
    // Set before the button is shown, so that it does not appear at its former place first.
    if (place.Visible) aButtons[bit]->setGeometry(place.Left, place.Top, place.Width, place.Height);
    aButtons[bit]->setVisible(place.Visible);
  }
}

void TPlotForm::PlaceScaleButtons() {
  // The null fills bit 3, which has no button, so that the lower ends fall on 4 to 6.
  PlaceScaleUpDowns(Plot, {ScaleXUpDown, ScaleYUpDown, ScaleZUpDown, nullptr, ScaleXLUpDown, ScaleYLUpDown,
                           ScaleZLUpDown});
}

void TPlotForm::PlaceInverterAdjust(int aX, int aY) {
  // It leaves the bottom row for good: the only plot that shows it places it at every paint.
  if (InverterAdjust->parentWidget() != fView) InverterAdjust->setParent(fView);
  InverterAdjust->adjustSize();
  InverterAdjust->move(aX, aY + 2);
  InverterAdjust->raise();
  // Changing the parent hides a widget, so it has to be shown again even if it was visible before.
  InverterAdjust->show();
}

void TPlotForm::OnClickScaleUpDown(int aButtonBit, bool aNext) {
  auto* c = dynamic_cast<TPlotCourbe*>(Plot);
  if (c == nullptr) return;
  // The two low bits give the axis and the bit of value 4 the lower end. Button 5 gives 5 & 3 = 1,
  // the Y axis, and 5 & 4 is not 0, so its lower end; button 2 is the upper end of Z.
  const int axis = aButtonBit & 3;
  TPlotAxe* a = axis == 0 ? c->AxeX : axis == 1 ? c->AxeY : c->AxeZ;
  if ((aButtonBit & 4) != 0) c->OnClickScaleUpDownLow(a, aNext);
  else c->OnClickScaleUpDown(a, aNext);
  Repaint();
}

void TPlotForm::OnClickHelp() { WHelp(0); }

// Repaints and swaps the two buttons; the next click then reaches OnClickCalculate, which swaps
// them back.
void TPlotForm::OnClickContinue() {
  WriteLogMsg("Click OnClickContinue", "TPlotForm", "OnClickContinue", ltNorm);
  Repaint();
  ContinueButton->hide();
  RecalculButton->show();
}

void TPlotForm::OnClickCalculate() {
  WriteLogMsg("Click OnClickCalculate", "TPlotForm", "OnClickCalculate", ltNorm);
  Repaint();
  ContinueButton->show();
  RecalculButton->hide();
}

// The owner is both the parent of the action and the context of the connection, so both end with
// it; the menu only shows the action and does not own it. The text is left to the caller.
QAction* AddFormMenuItem(QObject* aOwner, QWidget* aMenu, const char* aName, std::function<void()> aSlot) {
  auto* a = new QAction(aOwner);
  a->setObjectName(QString::fromLatin1(aName));
  aMenu->addAction(a);
  QObject::connect(a, &QAction::triggered, aOwner, std::move(aSlot));
  return a;
}

// The window behind the reference can change with SetSharedPlotForm, so callers should ask again
// rather than keep it. The fallback is held by pointer, so its destructor does not run at exit,
// when the application object may already be gone.
TPlotForm& SharedPlotForm() {
  if (gSharedPlotForm == nullptr) {
    // No home window (tests, pictures): one window kept until the program ends.
    static TPlotForm* fallback = new TPlotForm(nullptr);
    gSharedPlotForm = fallback;
  }
  return *gSharedPlotForm;
}

// Ownership stays with the caller. After null, the next SharedPlotForm call goes back to the
// fallback window.
void SetSharedPlotForm(TPlotForm* aForm) { gSharedPlotForm = aForm; }

}  // namespace tarvik::ui
