/*
 * Shows a run's losses as a picture, rendered into a bitmap and stretched to the display size kept
 * in fView. Zoom and fit actions change the render size at once and pass the matching display
 * change to Queue; when its timer runs out, OnRenderTimer renders, applies that change and shows
 * the result. ChangeMonth rebuilds the diagram from the session and renders without the delay, as
 * the sizes stay. Copying, saving and printing use the same fDiagram as the screen, so saving and
 * printing end with a Render, which sets the screen's scaling on it again.
 */
#include "ui/results/loss_diagram_form.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "base/environment/env_manager.h"
#include "base/environment/init_var.h"
#include "base/environment/workspace.h"
#include "plot/qt/plot_picture_file.h"
#include "plot/qt/qpainter_canvas.h"
#include "plot/simulation/loss_diagram_plot.h"
#include "project/variant/vcalcul.h"
#include "report/document/print.h"
#include "report/document/table_print.h"
#include "simulation/engine/variant_run.h"
#include "simulation/output/loss_tree.h"
#include "ui/framework/file_dialogs.h"
#include "ui/framework/plot_image.h"
#include "ui/session/project_session.h"
#include "ui/report/report_preview_form.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/files/file_utils.h"
#include "util/files/path_utils.h"
#include "util/text/dates.h"
#include "util/text/separated_fields.h"

namespace tarvik::ui {

namespace {

QString LQ(const std::string& s) { return QString::fromStdString(s); }

// The folder proposed for saved pictures: UserData under InitVar->DataPath, or under an empty path
// when InitVar is not set.
std::string PictureFolder() {
  const std::string folder = AddChemin(InitVar ? InitVar->DataPath : std::string(), "UserData");
  ForceDossier(folder);
  return folder;
}

}  // namespace

// Ends by building the year's diagram (fMonth starts at 14), so Diagram and ValuesText can answer
// before the window is executed. Nothing is rendered yet, because the view's sizes are still zero.
TLossDiagramForm::TLossDiagramForm(QWidget* aParent, TProjectSession& aSession)
    : TFormAnc(aParent, QStringLiteral("PlotLossDiagForm")), fSession(aSession) {
  SetPrefSection(QStringLiteral("PlotLossDiagForm"));  // keeps its window between openings
  setObjectName(QStringLiteral("PlotLossDiagForm"));
  SetHelpScreen(kLossDiagramHelpTopic);
  SetCaption(this, "SystemLossFlowChart");
  auto* layout = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  layout->setMenuBar(menu);
  // The handlers capture this and read the action members when they are triggered, so a zoom
  // handler may use FitHeightAction although it is created further down.
  auto action = [this](const QString& aName, const TTextKey& aKey, auto aHandler) {
    auto* a = new QAction(this);
    a->setObjectName(aName);
    SetCaption(a, aKey);
    connect(a, &QAction::triggered, this, aHandler);
    return a;
  };
  QAction* close = action(QStringLiteral("CloseMenu"), {"Close", toCapital}, [this] { accept(); });
  PrintAction = action(QStringLiteral("PrintMenu"), {"Print", toCapital}, [this] { OnPrint(); });
  CopyImageAction = action(QStringLiteral("CopyClipBMenu"), {"CopyImageToClipboard", toCapital}, [this] {
    if (!fDiagram) return;
    const QImage image = ClipboardImage();
    // A picture that could not be made leaves the clipboard as it was.
    if (!image.isNull()) QApplication::clipboard()->setImage(image);
  });
  // The shared "CopyToClipboard_Excel" text names the IAM profile it copies: here it would tell the user a wrong
  // thing, so the diagram's values keep a caption of their own.
  CopyValuesAction = action(QStringLiteral("CopyValuesMenu"), "UiResCopyValues",
                            [this] { QApplication::clipboard()->setText(ValuesText()); });
  SaveImageAction = action(QStringLiteral("SaveImageMenu"), {"SaveAsImage", toCapital}, [this] { OnSaveImage(); });
  MonthlyValuesAction = action(QStringLiteral("MonthlyValuesMenu"), {"MonthlyValues", toCapital},
                               [this] { ChangeMonth(ToggleLossMonthly(fMonth)); });
  PrevMonthAction = action(QStringLiteral("PrevMonthAction"), {"PreviousMonth", toCapital},
                           [this] { ChangeMonth(PrevLossMonth(fMonth)); });
  NextMonthAction = action(QStringLiteral("NextMonthAction"), {"NextMonth", toCapital},
                           [this] { ChangeMonth(NextLossMonth(fMonth)); });
  QAction* help = action(QStringLiteral("HelpMenu"), {"Help", toCapital}, [this] { WHelp(); });
  menu->addAction(close);
  menu->addAction(PrintAction);
  QMenu* exportMenu = menu->addMenu(QString());
  exportMenu->setObjectName(QStringLiteral("ExportMenu"));
  SetCaption(exportMenu->menuAction(), {"Export", toCapital});
  exportMenu->addAction(CopyImageAction);
  exportMenu->addAction(CopyValuesAction);
  exportMenu->addAction(SaveImageAction);
  menu->addAction(MonthlyValuesAction);
  menu->addAction(PrevMonthAction);
  menu->addAction(NextMonthAction);
  menu->addAction(help);

  auto* tools = new QToolBar(this);
  ZoomInAction = action(QStringLiteral("ZoomInAction"), {"ZoomIn", toCapital}, [this] {
    const int sw = SW(), sh = SH();
    if (const tLossDiagResize e = fView.DoZoomIn(sw, sh); e != tLossDiagResize::None) Queue(e);
    // A zoom gives up the fit, so later window resizes leave the size alone. setChecked does not
    // emit triggered, so no fit handler runs from here.
    FitHeightAction->setChecked(false);
    FitWidthAction->setChecked(false);
  });
  ZoomOutAction = action(QStringLiteral("ZoomOutAction"), {"ZoomOut", toCapital}, [this] {
    const int sw = SW(), sh = SH();
    if (const tLossDiagResize e = fView.DoZoomOut(sw, sh); e != tLossDiagResize::None) Queue(e);
    FitHeightAction->setChecked(false);
    FitWidthAction->setChecked(false);
  });
  // Panning also gives up the fit but keeps the present size, so nothing is queued. The dragging
  // itself is done in eventFilter, which reads this action's checked state.
  PanAction = action(QStringLiteral("PanAction"), "PanView", [this] {
    FitHeightAction->setChecked(false);
    FitWidthAction->setChecked(false);
    fView.FitHeight = fView.FitWidth = false;
  });
  PanAction->setCheckable(true);
  FitHeightAction = action(QStringLiteral("FitHeightAction"), "FitInHeight", [this] {
    Queue(fView.DoFitHeight(SW(), SH()));
    // A click on a checkable action that is already on switches it off before its handler runs, so
    // the fit in force is checked again here.
    FitHeightAction->setChecked(true);
    FitWidthAction->setChecked(false);
  });
  FitWidthAction = action(QStringLiteral("FitWidthAction"), "FitInWidth", [this] {
    Queue(fView.DoFitWidth(SW(), SH()));
    FitWidthAction->setChecked(true);
    FitHeightAction->setChecked(false);
  });
  FitHeightAction->setCheckable(true);
  FitWidthAction->setCheckable(true);
  for (QAction* a : {ZoomInAction, ZoomOutAction, PanAction, FitHeightAction, FitWidthAction}) tools->addAction(a);
  tools->addSeparator();
  // The same action objects as in the menu, so ChangeMonth enables or disables them in both places
  // at once.
  tools->addAction(PrevMonthAction);
  fMonthLabel = new QLabel(tools);
  fMonthLabel->setObjectName(QStringLiteral("MonthLabel"));
  fMonthLabel->setMinimumWidth(60);
  fMonthLabel->setAlignment(Qt::AlignCenter);
  tools->addWidget(fMonthLabel);
  tools->addAction(NextMonthAction);
  layout->addWidget(tools);

  fScroll = new QScrollArea(this);
  fScroll->setObjectName(QStringLiteral("PlotScrollBox"));
  fScroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  fImage = new QLabel;
  fImage->setObjectName(QStringLiteral("PlotImage"));
  // Lets a bitmap of one size fill a label of another, which is how a new display size can be
  // shown before its render is made.
  fImage->setScaledContents(true);
  fImage->installEventFilter(this);
  fScroll->setWidget(fImage);
  // Together with the filter on the label, this catches the wheel both over the picture and over
  // the empty area around it.
  fScroll->viewport()->installEventFilter(this);
  layout->addWidget(fScroll, 1);
  setMinimumSize(1180, 690);
  resize(1180, 690);
  BuildDiagram();
}

// Defined here because the header only declares TLossDiagramPlot, and deleting fDiagram needs the
// complete type.
TLossDiagramForm::~TLossDiagramForm() = default;

// The outer size of the scroll box, scroll bars included, so a bar that appears or goes does not
// alter a fit; the view's margin leaves room for it.
int TLossDiagramForm::SW() const { return fScroll->width(); }
int TLossDiagramForm::SH() const { return fScroll->height(); }

bool TLossDiagramForm::RenderWaiting() const { return fTimer != nullptr && fTimer->isActive(); }

// Replaces fDiagram by one for fMonth and the session's present results. The old diagram is
// dropped first, so without a variant, results or run objects, or when the picture cannot be made,
// fDiagram stays null; the methods that draw, copy, save or print test for that.
void TLossDiagramForm::BuildDiagram() {
  fDiagram.reset();
  TVCalcul* v = fSession.Variant();
  if (v == nullptr || !fSession.HasResults() || fSession.RunObjects() == nullptr) return;
  fCtx = {};
  fCtx.List = v->VarList.get();
  fCtx.Variant = v;
  fCtx.Objects = fSession.RunObjects();
  fCtx.Plots = fSession.SimulPlots();
  fCtx.Kind = fSession.RunObjects()->SystemKind;
  fCtx.MeteoWithoutYear = fSession.MeteoWithoutYear();
  fCtx.Month = fMonth;
  std::string why;
  TResultPicture pic = MakeResultPicture(fCtx, "loss_diagram", why);
  // Ownership is taken over only once the cast has succeeded; a plot of another type stays with
  // pic.
  if (auto* d = dynamic_cast<TLossDiagramPlot*>(pic.Plot.get())) {
    (void)pic.Plot.release();
    fDiagram.reset(d);
  } else if (!why.empty()) {
    WriteLogMsg("Loss diagram not drawn: " + why, "TLossDiagramForm", "BuildDiagram", ltErr);
    return;
  }
  if (!fDiagram) return;
  fDiagram->HighDPI = true;
  const std::string period = fMonth >= 1 && fMonth <= 12 ? MonthName(fMonth, 0, true) : T("Year_fem");
  fDiagram->Tit1 = T("LossDiagramFor", {v->Comment}) + "  -  " + period;
}

// Starts on the year, fitted to the height. On a first opening ChangeMonth does not render, since
// the view has no render size yet; the fit triggered here sets one and queues the first render.
void TLossDiagramForm::OnExecute() {
  ChangeMonth(14);
  fView.Scaling = 1;
  FitHeightAction->trigger();
}

void TLossDiagramForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  // These two texts depend on fMonth, so they are set again here, after the base class. The toggle
  // names the values a click leads to, not those on screen.
  fMonthLabel->setText(LQ(MonthName(fMonth, 4, true)));
  MonthlyValuesAction->setText(UiText(fMonth < 13 ? "YearlyValues" : "MonthlyValues", toCapital));
}

void TLossDiagramForm::ChangeMonth(int aMonth) {
  // 13 is not a period: it and everything above become 14, the year.
  fMonth = aMonth < 13 ? aMonth : 14;
  const bool monthly = fMonth < 13;
  PrevMonthAction->setEnabled(monthly && fMonth > 1);
  // Stays enabled in December, from which the next step leads to the year (12 gives 14).
  NextMonthAction->setEnabled(monthly);
  MonthlyValuesAction->setText(UiText(monthly ? "YearlyValues" : "MonthlyValues", toCapital));
  fMonthLabel->setText(LQ(MonthName(fMonth, 4, true)));
  BuildDiagram();
  // The zoom, pan and fit stay; the new period is drawn at the render size in force.
  if (fView.BmpW > 0 && fView.BmpH > 0) {
    Render();
    ShowImage();
  }
}

// Puts the render off and remembers the display change that goes with it. A zoom multiplies the
// size shown, so a superseded one has to be applied, not dropped: of three zooms in within the
// delay, the first two are applied here and the third in OnRenderTimer, after a single render at
// the size all three have reached.
void TLossDiagramForm::Queue(tLossDiagResize aEvent) {
  if (fTimer == nullptr) {
    fTimer = new QTimer(this);
    fTimer->setSingleShot(true);
    connect(fTimer, &QTimer::timeout, this, [this] { OnRenderTimer(); });
  } else if (fTimer->isActive()) {
    // The display size of the render superseded is taken at once; its render is not made.
    fView.ApplyResize(fPending, SW(), SH());
    ShowImage();
  }
  fPending = aEvent;
  // Starting a running timer begins its delay again, so the render waits for the last change of a
  // burst.
  fTimer->start(kLossDiagramRenderDelayMs);
}

void TLossDiagramForm::OnRenderTimer() {
  Render();
  // Uses the box size of this moment, which may differ from the one the change was queued with.
  fView.ApplyResize(fPending, SW(), SH());
  fPending = tLossDiagResize::None;
  ShowImage();
}

// Draws fDiagram into a new bitmap of the render size. The scaling is copied from fView on each
// call because OnPrint sets another value on the same diagram. Without a diagram or a render size
// the former bitmap is kept.
void TLossDiagramForm::Render() {
  if (!fDiagram || fView.BmpW <= 0 || fView.BmpH <= 0) return;
  fDiagram->Scaling = fView.Scaling;
  fBitmap = QImage(fView.BmpW, fView.BmpH, QImage::Format_RGB32);
  fBitmap.fill(Qt::white);
  QPainter painter(&fBitmap);
  painter.setRenderHint(QPainter::Antialiasing);
  TQPainterCanvas canvas(painter, fBitmap.width(), fBitmap.height());
  fDiagram->RenderPicture(canvas, 96);
  ++fRenders;
}

QImage TLossDiagramForm::ClipboardImage() {
  if (!fDiagram) return {};
  // The picture of the diagram as it is shown, at the clipboard's resolution, without its white margins.
  const int dpi = InitVar ? InitVar->PixPerInchClipB : 150;
  tErrorRec e;
  // The display size is zero until a first change has been applied, hence the lower limit of 1.
  const QImage image = PlotClipboardImage(*fDiagram, std::max(fView.ImgW, 1), std::max(fView.ImgH, 1), dpi, e);
  if (e.HasFatalError()) Tell(LQ(e.EMessage), mtError);
  return image;
}

void TLossDiagramForm::ShowImage() {
  if (fBitmap.isNull()) return;
  fImage->setPixmap(QPixmap::fromImage(fBitmap));
  fImage->setFixedSize(std::max(fView.ImgW, 1), std::max(fView.ImgH, 1));
}

void TLossDiagramForm::resizeEvent(QResizeEvent* aEvent) {
  TFormAnc::resizeEvent(aEvent);
  // fTimer is null until the first Queue, so resizes that come before the first fit are ignored.
  if (!fDiagram || fTimer == nullptr) return;
  // A fitted view follows the window; a zoomed one keeps its size.
  if (FitWidthAction->isChecked())
    Queue(fView.DoFitWidth(SW(), SH()));
  else if (FitHeightAction->isChecked())
    Queue(fView.DoFitHeight(SW(), SH()));
}

bool TLossDiagramForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // The wheel moves the picture by its own distance: a notch (120) is 120 pixels, away from the user upward.
  if (aEvent->type() == QEvent::Wheel && (aWatched == fImage || aWatched == fScroll->viewport())) {
    QScrollBar* v = fScroll->verticalScrollBar();
    v->setValue(v->value() - static_cast<QWheelEvent*>(aEvent)->angleDelta().y());
    // Returning true ends the event here; otherwise the scroll area would scroll for the same
    // wheel turn as well.
    return true;
  }
  if (aWatched == fImage) {
    switch (aEvent->type()) {
      case QEvent::MouseButtonPress:
        if (PanAction->isChecked()) {
          fDragging = true;
          setCursor(Qt::SizeAllCursor);
          // Global coordinates, because the label itself moves under the pointer while the bars
          // scroll.
          fDragPoint = static_cast<QMouseEvent*>(aEvent)->globalPosition().toPoint();
          return true;
        }
        break;
      case QEvent::MouseMove:
        if (fDragging) {
          const QPoint p = static_cast<QMouseEvent*>(aEvent)->globalPosition().toPoint();
          QScrollBar* h = fScroll->horizontalScrollBar();
          QScrollBar* v = fScroll->verticalScrollBar();
          // The picture follows the pointer.
          if (fView.ImgW > 0)
            h->setValue(h->value() - static_cast<int>(std::lround((p.x() - fDragPoint.x()) * double(h->maximum()) *
                                                                  fView.Scaling / fView.ImgW)));
          if (fView.ImgH > 0)
            v->setValue(v->value() - static_cast<int>(std::lround((p.y() - fDragPoint.y()) * double(v->maximum()) *
                                                                  fView.Scaling / fView.ImgH)));
          // The next move is measured from here, not from the point of the press.
          fDragPoint = p;
          return true;
        }
        break;
      case QEvent::MouseButtonRelease:
        // Tests the drag and not PanAction, so a drag that has begun still ends if Pan is switched
        // off meanwhile.
        if (fDragging) {
          fDragging = false;
          unsetCursor();
          return true;
        }
        break;
      default:
        break;
    }
  }
  return TFormAnc::eventFilter(aWatched, aEvent);
}

QString TLossDiagramForm::ValuesText() const {
  TVCalcul* v = fSession.Variant();
  if (!fDiagram || v == nullptr) return {};
  // The period shown, as the result export's table lays it out, so that a paste lines up with the export's; the
  // tree's nodes go to the log for a look at the figures without a spreadsheet.
  WriteLogValues(fDiagram->Tree);
  return LQ(LossTreeClipboardText(fDiagram->Tree, LossTreeFactsOf(*v), ExtensionFich(v->NomF), v->Comment,
                                  GetSeparCar()));
}

void TLossDiagramForm::OnSaveImage() {
  if (!fDiagram) return;
  const std::string folder = PictureFolder();
  const std::string shipped = AddChemin(AddChemin(RuntimeEnv().DataROPath, kUserDataRootName), "Projects");
  std::string name = GetNextFreeFileName(folder, "LossDiagram01.png", 4, 1, shipped, '/');
  if (name.empty()) name = "LossDiagram00.png";
  const QString proposed = LQ(AddChemin(folder, NomFichSansChemin(name)));
  QString file;
  // Either way an empty file means that nothing was chosen, and the save ends without a message.
  if (ChooseImageFile) {
    file = ChooseImageFile(proposed);
  } else {
    TCustomSaveDialogVista dialog(this);
    dialog.DefaultFolder = LQ(folder);
    dialog.FileName = proposed;
    dialog.DefaultExtension = QStringLiteral("png");
    dialog.FileTypes = QStringLiteral("Png file (*.png);;Bmp file (*.bmp);;Jpg file (*.jpg)");
    if (dialog.Execute()) file = dialog.FileName;
  }
  if (file.isEmpty()) return;
  const int dpi = InitVar ? InitVar->PixPerInchSaveFile : 300;
  const tErrorRec e =
      SavePlotPicture(*fDiagram, file.toStdString(), std::max(fView.ImgW, 1), std::max(fView.ImgH, 1), dpi);
  if (e.HasFatalError()) Tell(LQ(e.EMessage), mtError);
  // The bitmap render is the one on screen again.
  Render();
}

void TLossDiagramForm::OnPrint() {
  if (!fDiagram) return;
  const TLossDiagramView kept = fView;
  TPrint print(std::string(), T("SystemLossFlowChart"));
  // Set on the diagram the screen uses too. Both ways out therefore restore fView and call Render,
  // which puts the view's own scaling back.
  fDiagram->Scaling = 0.7;
  TPlotPrint printed(*fDiagram);
  print.AddPrintObject(&printed, {});
  TReportPreviewForm preview(this);
  try {
    preview.Execute(this, print, nullptr);
  } catch (const std::exception& e) {
    WriteLogMsg(std::string("PrintPreviewForm: ") + e.what(), "TLossDiagramForm", "OnPrint", ltErr);
    fView = kept;
    Render();
    // The caller still gets the exception, after the log entry and with the screen's state
    // restored.
    throw;
  }
  fView = kept;
  Render();
  ShowImage();
}

}  // namespace tarvik::ui
