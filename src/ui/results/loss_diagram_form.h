#pragma once
// The loss diagram of the session's last run, for the year or month by month: zoomed in and out, fitted to the
// window's height or width, panned with the mouse, printed through the report preview, copied to the clipboard as
// a picture or as values (one line per stage and loss, tab-separated, for a spreadsheet) and saved as an image.
// The diagram is the same picture the command line writes (plot/results/result_pictures.h). It renders off-screen
// at the render size; a burst of zooms or a window drag renders once, 200 ms after the last change, while the shown
// picture takes its new display size at once.
//   Close   (Escape, the close box) closes; the window edits nothing.
//   Help    opens the window's topic (kLossDiagramHelpTopic).
#include <QImage>
#include <QPoint>
#include <functional>
#include <memory>

#include "plot/results/result_pictures.h"
#include "ui/framework/form_anc.h"
#include "ui/results/loss_diagram_rules.h"

class QAction;
class QLabel;
class QScrollArea;
class QTimer;

namespace tarvik {
class TLossDiagramPlot;
}

namespace tarvik::ui {

class TProjectSession;

inline constexpr int kLossDiagramHelpTopic = 649;
inline constexpr int kLossDiagramRenderDelayMs = 200;

class TLossDiagramForm : public TFormAnc {
 public:
  TLossDiagramForm(QWidget* aParent, TProjectSession& aSession);
  ~TLossDiagramForm() override;

  // The image file to save into, the proposed name given (empty: none chosen). Unset: the save dialog.
  std::function<QString(const QString& aProposed)> ChooseImageFile;

  const TLossDiagramView& View() const { return fView; }
  TLossDiagramPlot* Diagram() const { return fDiagram.get(); }
  int Month() const { return fMonth; }
  int Renders() const { return fRenders; }
  bool RenderWaiting() const;
  const QImage& Rendered() const { return fBitmap; }
  QLabel* Image() const { return fImage; }
  QScrollArea* ScrollBox() const { return fScroll; }
  // The values of the period shown, as Copy values puts them on the clipboard: the result export's loss table.
  QString ValuesText() const;
  // The picture Copy image puts on the clipboard (null, the error told, when it cannot be made).
  QImage ClipboardImage();
  QAction *ZoomInAction = nullptr, *ZoomOutAction = nullptr, *PanAction = nullptr, *FitHeightAction = nullptr,
          *FitWidthAction = nullptr, *PrevMonthAction = nullptr, *NextMonthAction = nullptr,
          *MonthlyValuesAction = nullptr, *SaveImageAction = nullptr, *CopyValuesAction = nullptr,
          *CopyImageAction = nullptr, *PrintAction = nullptr;

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  void RevertModel() override {}  // nothing edited
  void resizeEvent(QResizeEvent* aEvent) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void BuildDiagram();
  void ChangeMonth(int aMonth);
  void Queue(tLossDiagResize aEvent);
  void OnRenderTimer();
  void Render();
  void ShowImage();
  void OnSaveImage();
  void OnPrint();
  int SW() const;
  int SH() const;

  TProjectSession& fSession;
  TResultPictureContext fCtx;
  std::unique_ptr<TLossDiagramPlot> fDiagram;
  TLossDiagramView fView;
  tLossDiagResize fPending = tLossDiagResize::None;
  QTimer* fTimer = nullptr;
  QImage fBitmap;
  int fMonth = 14;
  int fRenders = 0;
  bool fDragging = false;
  QPoint fDragPoint;
  QScrollArea* fScroll = nullptr;
  QLabel* fImage = nullptr;
  QLabel* fMonthLabel = nullptr;
};

}  // namespace tarvik::ui
