#pragma once
// The far horizon of a site: its points (azimuth, height) in a list of 16 rows and on the sun-path diagram, where
// the left button drags a point (never past a neighbour), the right button inserts one away from the points or
// deletes the one under it (the line keeps at least 3); import from files or web services, export to a horizon
// file, and the diffuse and albedo factors the horizon leaves on the horizontal and on the plane. The dialog edits
// the caller's horizon in place: OK keeps it (its "applied" flag set when the line rises above 2 degrees), Cancel,
// Escape and the close box give it back exactly as it was at Execute, whatever was edited, imported or cleared.
// Export writes the horizon file through the object save dialog and Print previews the diagram's report; both leave
// the dialog open.
#include <functional>
#include <memory>

#include <QImage>
#include <QWidget>

#include "site/geo_site.h"
#include "site/horizon.h"
#include "site/orient_params.h"
#include "ui/framework/form_anc.h"
#include "ui/site/horizon_rules.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSlider;
class QTabWidget;
class QTimer;
class QToolButton;

namespace tarvik {
class TAzimuthHeightPlot;
class TPlanCapteurs;
class TPrint;
}

namespace tarvik::ui {

inline constexpr int kHorizonCommentId = 100;
inline constexpr int kHorizonAlbedoFracId = 101;
inline constexpr int kHorizonAzimuthId = 110;  // + row 1..16
inline constexpr int kHorizonHeightId = 126;   // + row 1..16
inline constexpr int kHorizonOrientId = 200;
inline constexpr int kHorizonHelpTopic = 41;
// The help example stays on the diagram at least this long, and as long as its button is held: a plain click
// leaves it up long enough to read its texts (a blink of less than a second passed for a button doing nothing).
inline constexpr int kHorizonHelpExampleMs = 3000;
// At most one list step per wheel notch within this time.
inline constexpr int kHorizonWheelPauseMs = 10;

// The sun-path diagram drawn at the widget's size; the mouse goes to the form.
class THorizonPlotView : public QWidget {
 public:
  explicit THorizonPlotView(QWidget* aParent) : QWidget(aParent) { setMinimumSize(480, 320); }
  void SetPlot(TAzimuthHeightPlot* aPlot) { fPlot = aPlot; }
  QSize sizeHint() const override { return {640, 420}; }
  std::function<void(QMouseEvent*)> OnPress, OnMove, OnRelease;

 protected:
  void paintEvent(QPaintEvent* aEvent) override;
  void mousePressEvent(QMouseEvent* aEvent) override;
  void mouseMoveEvent(QMouseEvent* aEvent) override;
  void mouseReleaseEvent(QMouseEvent* aEvent) override;

 private:
  TAzimuthHeightPlot* fPlot = nullptr;
};

class THorizonForm : public TFormAnc {
 public:
  explicit THorizonForm(QWidget* aParent);
  ~THorizonForm() override;

  // The plane drawn on the diagram (its shading limit with option bit 2) and whose factors the second page shows.
  void SetOrient(const TOrientParams& aOrient);
  // The plane the horizon belongs to: one of several orientations is then chosen for the diagram and the factors.
  // Not owned; set before Execute.
  void SetPlane(const TPlanCapteurs* aPlane) { fPlane = aPlane; }
  // Edits aHorizon in place; the site of the drawing is aSite. mrOk, mrCancel, or 3 without a site (nothing shown).
  int Execute(const TGeoSite* aSite, TStoredHorizon& aHorizon);
  // What Execute does before the dialog shows (a caller that shows it otherwise, as the tests do); false without a
  // site.
  bool Prepare(const TGeoSite* aSite, TStoredHorizon& aHorizon);
  // Option bits of the diagram (TAzimuthHeightPlot::OptionsPlot); callers change them before Execute.
  int HauteurAzimutOpt = 0x70600;
  // Which buttons the points page shows: "Clear horizon" with the help example (set), or Insert and Delete.
  bool ClearButton = true;

  THorizonEditSession* Session() const { return fSession.get(); }
  TAzimuthHeightPlot* Plot() const { return fPlot.get(); }
  THorizonPlotView* PlotView() const { return fView; }
  QLineEdit* AzimuthEdit(int aRow) const { return fAz[aRow - 1]; }
  QLineEdit* HeightEdit(int aRow) const { return fHe[aRow - 1]; }
  QLabel* RowLabel(int aRow) const { return fNo[aRow - 1]; }
  QLineEdit* CommentEdit() const { return fComment; }
  QScrollBar* PointsScroll() const { return fPointsScroll; }
  QScrollBar* AzimuthScroll() const { return fAzimuthScroll; }
  QTabWidget* Pages() const { return fPages; }
  QPushButton* ImportButton() const { return fImport; }
  QPushButton* ExportButton() const { return fExport; }
  QPushButton* PrintButton() const { return fPrint; }
  QPushButton* ClearHorizonButton() const { return fClear; }
  QPushButton* InsertButton() const { return fInsertBtn; }
  QPushButton* DeleteButton() const { return fDeleteBtn; }
  QToolButton* HelpButton() const { return fHelpBtn; }
  QPushButton* SystemOverviewButton() const { return fOverviewBtn; }
  QGroupBox* OrientGroup() const { return fOrientGroup; }
  QComboBox* OrientCombo() const { return fOrientCombo; }
  bool InsertMode() const { return fInsertMode; }
  bool DeleteMode() const { return fDeleteMode; }
  // The help example on the diagram (while its button is held, and at least kHorizonHelpExampleMs).
  bool HelpExampleShown() const { return fExample != nullptr; }
  // The end of the example's minimum time (what its timer calls).
  void OnHelpTimer();
  QPushButton* OkButton() const { return fOk; }
  QPushButton* CancelButton() const { return fCancel; }
  QLabel* HorizontalFactorLabel() const { return fFactH; }
  QLabel* PlaneDiffuseLabel() const { return fFactPD; }
  QLabel* PlaneAlbedoLabel() const { return fFactPA; }
  QSlider* AlbedoFractionTrack() const { return fAlbedoTrack; }
  QLabel* AlbedoFractionLabel() const { return fAlbedoFracV; }
  QLabel* MouseLabel() const { return fMouseLabel; }

  // The Yes/No question before clearing the horizon (a box by default; tests answer themselves).
  std::function<bool(const QString& aText)> AskYesNo;
  // The explanation before inserting or deleting by button; true on OK (a box by default).
  std::function<bool(const QString& aCaption, const QString& aText)> AskOkCancel;
  // Runs the import dialog on the temporary horizon and answers its result (the import form by default).
  std::function<int(TStoredHorizon& aTemporary)> RunImport;
  // Runs the export (the object save dialog by default) and answers its result.
  std::function<int(TStoredHorizon& aHorizon)> RunExport;
  // Previews the report of the diagram (the report preview by default); throws what failed.
  std::function<void(TPrint& aPrint)> RunPreview;
  // Tells a failure (a warning box by default).
  std::function<void(const QString& aText)> Tell;

  // The whole refresh: rows, scroll bars, factors, the diagram repainted unless a point is being dragged.
  void Refresh();

 protected:
  void SetTextLanguage() override;
  void OnExecute() override;
  void RevertModel() override;
  int CanClose() override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void OnPlotPress(QMouseEvent* aEvent);
  void OnPlotMove(QMouseEvent* aEvent);
  void OnPlotRelease(QMouseEvent* aEvent);
  void OnPointsScroll(int aValue);
  void OnAzimuthScroll(int aValue);
  void OnClear();
  void OnInsertButton();
  void OnDeleteButton();
  void OnHelpPressed();
  void OnHelpReleased();
  void EndHelpExample();
  void OnOrientChosen();
  void EndDeleteMode();
  void OnImport();
  void OnExport();
  void OnPrint();
  void UpdateMouseLabel(const QPoint& aAt);
  // The diagram of the horizon as the dialog shows and prints it, with the given option bits.
  std::unique_ptr<TAzimuthHeightPlot> NewDiagram(int aOptions) const;

  TStoredHorizon* fStored = nullptr;
  const TWholeCopy<TStoredHorizon>* fHorizonCopy = nullptr;
  struct {
    uint32_t Modif = 0;
    bool NewObj = true, NeedsSaving = false, HasValidResults = false;
  } fModifAtOpen;
  const TGeoSite* fSite = nullptr;
  const TPlanCapteurs* fPlane = nullptr;
  int fNoOrientAff = 1;
  bool fInsertMode = false, fDeleteMode = false, fInsertMess = true, fDeleteMess = true;
  bool fHelpHeld = false;
  std::unique_ptr<THorizon> fExample;
  TOrientParams fOrient;
  bool fOrientSet = false;
  std::unique_ptr<THorizonEditSession> fSession;
  std::unique_ptr<TAzimuthHeightPlot> fPlot;

  QLineEdit* fComment = nullptr;
  QPushButton* fImport = nullptr;
  QPushButton* fExport = nullptr;
  QPushButton* fPrint = nullptr;
  THorizonPlotView* fView = nullptr;
  QScrollBar* fAzimuthScroll = nullptr;
  QTabWidget* fPages = nullptr;
  QLabel* fNoHead = nullptr;
  QLabel* fAzHead = nullptr;
  QLabel* fHeHead = nullptr;
  QLabel* fNo[THorizonEditSession::kRows] = {};
  QLineEdit* fAz[THorizonEditSession::kRows] = {};
  QLineEdit* fHe[THorizonEditSession::kRows] = {};
  QScrollBar* fPointsScroll = nullptr;
  QLabel* fEditInfo = nullptr;
  QPushButton* fClear = nullptr;
  QPushButton* fInsertBtn = nullptr;
  QPushButton* fDeleteBtn = nullptr;
  QToolButton* fHelpBtn = nullptr;
  QTimer* fHelpTimer = nullptr;
  QTimer* fWheelTimer = nullptr;
  QGroupBox* fOrientGroup = nullptr;
  QLabel* fFieldTypeLabel = nullptr;
  QComboBox* fOrientCombo = nullptr;
  QPushButton* fOverviewBtn = nullptr;
  QLabel* fFactInfo = nullptr;
  QLabel* fFactHLabel = nullptr;
  QLabel* fFactH = nullptr;
  QLabel* fPlaneHead = nullptr;
  QLabel* fFactPD = nullptr;
  QLabel* fFactPA = nullptr;
  // Minus the share of the horizon's cut of the ground's light accounted, in percent (the track's position).
  int16_t fFracAlbedoPC = -100;
  QLabel* fAlbedoFracLabel = nullptr;
  QSlider* fAlbedoTrack = nullptr;
  QLabel* fAlbedoFracV = nullptr;
  QToolButton* fAlbedoHelpBtn = nullptr;
  QLabel* fMouseLabel = nullptr;
  QPushButton* fOk = nullptr;
  QPushButton* fCancel = nullptr;
};

}  // namespace tarvik::ui
