#pragma once
// The plot window: the one window in which the program shows a plot of the plot engine on screen (result plots,
// meteo graphs, component curves, sun paths, histograms, comparison plots). One shared instance lives as long as
// the home window (SharedPlotForm); a caller may also make its own.
//
// How a caller uses it, in this order:
//   1. set Plot (not owned: the caller frees it after Execute and clears Plot);
//   2. optionally InitPrint(file name, title) and add the plot to the returned document with its own options;
//      otherwise Execute makes a document "Plot" holding the plot with empty options;
//   3. show the optional menu items it wants and set the matching handler fields; optionally show and set up
//      PlotScrollBarVer (range, steps) and set ChangeScrollBarEvent, or set ResizeEvent;
//   4. Execute(parent).
// Execute always gives the window back neutral: the optional items, the scroll bar, the track bar, the buttons, the
// image button and the mouse label hidden, hover moves off, the handlers empty, no print document, the plot's day
// scroll bar detached.
//
// Menus: Close, Print (the report preview of the document), Export (the plot as an image on the clipboard, as a
// picture file "PVGraphN.png" in the user's "UserData" folder, its values as text on the clipboard), Format/Scale
// (the axes dialog), the optional items, Help. A double click on an axis line opens the axes dialog as well.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include "ui/framework/form_anc.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollBar;
class QSlider;
class QToolButton;

namespace tarvik {
class TPlot;
class TPlotPrint;
class TPrint;
struct TScrollRange;
}  // namespace tarvik

namespace tarvik::ui {

// A plot drawn at the widget's size, redrawn when the size or the plot changes (Invalidate). Mouse presses, moves,
// releases and double clicks are passed to the handlers that the owner sets (positions in the widget's pixels,
// which are the plot's pixels); the button of the press or release being handled is PressedButton.
class TPlotView : public QWidget {
 public:
  explicit TPlotView(QWidget* aParent, TPlot* aPlot = nullptr);
  TPlotView(QWidget* aParent, TPlot& aPlot) : TPlotView(aParent, &aPlot) {}
  void SetPlot(TPlot* aPlot);
  TPlot* Plot() const { return fPlot; }
  // The plot drawn into a picture of aWidth x aHeight pixels (white without a plot); the plot keeps the size of
  // the picture as its pixel extent, as after a paint.
  QImage Render(int aWidth, int aHeight) const;
  // The next paint draws the plot again (its data or scales changed).
  void Invalidate();
  QSize sizeHint() const override { return {640, 480}; }

  std::function<void(int aX, int aY)> MousePressed, MouseMoved, MouseReleased, DoubleClicked;
  // The button of the last press or release (a handler that edits with the right button asks it).
  Qt::MouseButton PressedButton() const { return fButton; }
  // Called after each new drawing of the plot (the plot's scale buttons are then known).
  std::function<void()> Drawn;

 protected:
  void paintEvent(QPaintEvent* aEvent) override;
  void mousePressEvent(QMouseEvent* aEvent) override;
  void mouseMoveEvent(QMouseEvent* aEvent) override;
  void mouseReleaseEvent(QMouseEvent* aEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* aEvent) override;

 private:
  TPlot* fPlot = nullptr;
  QImage fCache;
  Qt::MouseButton fButton = Qt::NoButton;
};

// One scale button pair of a plot axis: two arrows, "next" (up or right) and "previous" (down or left).
class TScaleUpDown : public QWidget {
 public:
  TScaleUpDown(QWidget* aParent, Qt::Orientation aOrientation, std::function<void(bool aNext)> aClicked);
  QToolButton* Next() const { return fNext; }
  QToolButton* Prev() const { return fPrev; }

 private:
  QToolButton *fNext = nullptr, *fPrev = nullptr;
};

// The scale buttons of bits 0..6 (null: none) shown and placed where aPlot's last frame asked for them, the others
// hidden (all without a plot).
void PlaceScaleUpDowns(const TPlot* aPlot, const std::array<TScaleUpDown*, 7>& aButtons);

class TPlotForm : public TFormAnc {
 public:
  // The handlers a caller may set for the duration of one Execute; the sender is the menu item, the scroll bar or
  // the window itself.
  using TPlotEvent = std::function<void(QObject* aSender)>;

  explicit TPlotForm(QWidget* aParent = nullptr);
  ~TPlotForm() override;

  // The plot shown; not owned.
  TPlot* Plot = nullptr;
  // Pixel position (in the plot's pixels) of the last mouse press.
  int XMouse = 0, YMouse = 0;
  // The help topic of the plot shown, for one Execute (0: the window's own).
  int PlotHelpTopic = 0;

  TPlotEvent ResizeEvent, HistoScaleMenuEvent, MonthlyValuesEvent, PrevDayMenuEvent, NextDayMenuEvent,
      PrevMonthMenuEvent, NextMonthMenuEvent, ChangePlaneMenuEvent, ClearSkyMenuEvent, ChangeScrollBarEvent,
      ElimDataMenuEvent, GraphTypeMenuEvent, InverterAdjustEvent;
  // A plot that edits with the mouse takes its presses, moves and releases (in the plot's pixels; the button of
  // a press); without these the curve plot's own drag handling runs. The plot is redrawn after each.
  std::function<void(int aX, int aY, Qt::MouseButton aButton)> PlotMousePressEvent;
  std::function<void(int aX, int aY)> PlotMouseMoveEvent, PlotMouseReleaseEvent;
  // Moves with no button down reach PlotMouseMoveEvent too (a plot that tells what lies under the mouse).
  void SetHoverTracking(bool aOn);
  // The label beside the mouse at (aX, aY) of the plot, one line a text, kept within the plot; hidden when
  // aLines is empty. The window hides it when it gives itself back.
  // aSize, when given, is the label's size (kept at least as large as its text needs); aOffset how far right of and
  // above the mouse it stands.
  void ShowMouseLabel(int aX, int aY, const QStringList& aLines, QSize aSize = {}, QPoint aOffset = {6, 4});
  void HideMouseLabel();
  QLabel* MouseLabel() const { return fMouseLabel; }

  // Runs the window modally over aParentForm (null: its own parent) and answers the modal result; then gives the
  // window back neutral (see above). The window is not reparented for good: a shared window stays owned by its
  // owner.
  int Execute(QWidget* aParentForm = nullptr);
  // What Execute does before the window shows: the print document made when the caller made none, the plot in
  // the view, Copy values enabled for a curve plot that is no loss diagram, the caption from the plot's title.
  void PrepareShow();
  // A new print document (the previous one freed): the file name aFileName, or "Plot" when empty, and the title.
  TPrint& InitPrint(const std::string& aFileName = {}, const std::string& aDocumentTitle = {});
  TPrint* PrintDocument() const { return fPrint.get(); }
  void ClearPrint();
  void ClearEvents();
  // The neutral visibility: only Close, Print, Export (three items), Format/Scale and Help.
  void ClearVisible();

  // ---- Commands (the menu's and the controls' handlers; public so that a caller or a test acts as the user) ----
  void OnClosePlot();
  // The report preview of the print document. An error of the preview is logged ("PrintPreviewForm: " and the
  // message) and passed on as a std::exception.
  virtual void OnClickPrint();
  // The plot as an image of the window's size on the clipboard.
  void OnClickCopyClipB();
  // Asks for a picture file (proposed: ProposedPictureName in PictureFolder) and writes it.
  void OnClickCopyFile();
  // The values of the curves (after the titles) as text on the clipboard, then says so.
  void OnClickCopyValuesClipB();
  // The axes dialog on the plot, then a repaint (nothing without a curve plot).
  void OnClickScale();
  void OnClickHelp();
  void OnClickContinue();
  void OnClickCalculate();

  // The folder of the saved pictures: "UserData" in the user's data folder, created with its parents.
  static std::string PictureFolder();
  // The first free picture name "PVGraphN.png" (N: 0..9, then A..Z) of PictureFolder and of the shipped projects.
  static std::string ProposedPictureName();
  // The plot written as a picture of the window's plot size; false (with bWhy) when it could not be written.
  bool SavePicture(const std::string& aFileName, std::string* bWhy = nullptr);
  // The text that Copy values puts on the clipboard.
  std::string ValuesText();

  // Shows a message (caption, text); an information box by default.
  std::function<void(const QString& aCaption, const QString& aText)> Tell;

  // ---- Menu items (the optional ones hidden by ClearVisible) ----
  QMenuBar* PlotMenu = nullptr;
  QAction *ClosePlot = nullptr, *PrintPlot = nullptr, *CopyClipBMenu = nullptr, *CopyToFileMenu = nullptr,
          *CopyValClipBMenu = nullptr, *ScalePlotMenu = nullptr, *HelpMenu = nullptr, *TextsPlotMenu = nullptr,
          *HistoScaleMenu = nullptr, *MonthValuesMenu = nullptr, *PrevDayMenu = nullptr, *NextDayMenu = nullptr,
          *PrevMonthMenu = nullptr, *NextMonthMenu = nullptr, *ChangePlaneMenu = nullptr, *ClearSkyMenu = nullptr,
          *ElimDataMenu = nullptr, *GraphTypeMenu = nullptr;
  QMenu *ExportMenu = nullptr, *FormatPlotMenu = nullptr;
  // ---- Controls (all hidden in the neutral state but the scale buttons, which the plot places) ----
  QScrollBar* PlotScrollBarVer = nullptr;
  QSlider* TrackBar = nullptr;
  QPushButton *ContinueButton = nullptr, *RecalculButton = nullptr, *InverterAdjust = nullptr;
  QToolButton *ExpandSpeedB = nullptr, *AddImage = nullptr;
  // The upper (and, with L, the lower) bound buttons of the X, Y and Z axes: shown and placed where the plot's
  // frame asks for them after each drawing; a click steps that bound of the axis and redraws.
  TScaleUpDown *ScaleXUpDown = nullptr, *ScaleXLUpDown = nullptr, *ScaleYUpDown = nullptr, *ScaleYLUpDown = nullptr,
               *ScaleZUpDown = nullptr, *ScaleZLUpDown = nullptr;
  TPlotView* View() const { return fView; }
  // The "Adjust" button moved over the drawing, its top left at (aX, aY) of the plot's pixels, and shown.
  void PlaceInverterAdjust(int aX, int aY);
  // The day scroll bar model the plot follows while the window shows it (JoursScrollB of a curve plot).
  TScrollRange& DayScrollRange() { return *fDayRange; }

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  void resizeEvent(QResizeEvent* aEvent) override;

 private:
  void OnDoubleClick(int aX, int aY);
  void OnChangeScrollBar();
  void PlaceScaleButtons();
  // The day scroll bar following the plot's days (range, steps, first day shown), when the plot has one.
  void ApplyDayScrollRange();
  // The bar given the plot's day range as it stands.
  void ShowDayScrollRange();
  void OnClickScaleUpDown(int aButtonBit, bool aNext);
  void Repaint();
  // The window's caption: the plot's own caption when it names one, else its first title (when it has one).
  void ApplyPlotCaption();
  void CallEvent(const TPlotEvent& aEvent, QObject* aSender);

  QLabel* fMouseLabel = nullptr;
  std::unique_ptr<TPrint> fPrint;
  std::unique_ptr<TPlotPrint> fPlotPrint;  // the plot in the document Execute makes
  std::unique_ptr<TScrollRange> fDayRange;
  TPlotView* fView = nullptr;
  QString fDesignCaption;
};

// A menu item named aName in aMenu (a menu bar or a menu), owned by aOwner, that runs aSlot (the menus of the
// plot and table windows).
QAction* AddFormMenuItem(QObject* aOwner, QWidget* aMenu, const char* aName, std::function<void()> aSlot);

// The program's shared plot window: the one the home window owns (SetSharedPlotForm), else one made on first use
// and kept until the program ends (tests, screenshots).
TPlotForm& SharedPlotForm();
// The home window hands over its own instance (null: back to the fallback).
void SetSharedPlotForm(TPlotForm* aForm);

}  // namespace tarvik::ui
