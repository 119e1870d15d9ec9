#pragma once
// What the bifacial model's rows let through to the ground, shown on a model page of the bifacial dialog: the
// cross-section of the rows with the sun and the irradiance paths of the graph chosen, the graph itself (the clear
// day's irradiances, or the model's factors across one pitch or against the sun's profile angle), and the clear-sky
// values at the day and time chosen (the 21st of a month, in 10-minute steps between sunrise and sunset). The view
// computes nothing of the model: it sets the time and the angles, asks the model and its plots, and shows them.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QElapsedTimer>
#include <QWidget>

#include "ui/framework/ui_text.h"
#include "plot/bifacial/bifacial_day_plot.h"
#include "project/bifacial/bifacial_clear_day.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTimer;
class QVBoxLayout;

namespace tarvik {
class TBiFacial;
class TBiFacialMonthPlot;
class TBiFacialParamPlot;
class TBiFacialShedsPlot;
class TMeteo;
class TBiFacialValPlot;
class TGeoSite;
}  // namespace tarvik

namespace tarvik::ui {

class TComponentPlotPane;

// The clear-sky values of one instant, from the model (fractions 0..1, irradiances W/m2, angles rad).
struct TGroundInstant {
  double ProfileAngle = 0;
  double Beam = 0, Diffuse = 0;
  double BeamFrac = 0, DiffFrac = 0, GlobFrac = 0;
};
// The model's fractions for a sun of that profile angle over clear-sky beam and diffuse (no Qt, no window).
TGroundInstant GroundInstantValues(TBiFacial& bBiFacial, double aProfileAngle, double aBeam, double aDiffuse);

// The view's captions with their text keys, for the dialog to text them again (F9).
using TGroundViewCaptions = std::vector<std::pair<QObject*, TTextKey>>;

class TBifacialGroundView : public QWidget {
 public:
  // aPrefix names the controls of the page ("" sheds, "Trk" trackers).
  TBifacialGroundView(QWidget* aParent, TBiFacial& bBiFacial, bool aTrackers);
  ~TBifacialGroundView() override;

  // Everything again from the model (the dialog calls it after each change while its page shows).
  void Refresh();
  // The hourly meteo the monthly graphs compute the model's year on (none: the graphs stay empty).
  std::function<TMeteo*()> Meteo;
  // Whether the bifacial object changed since the dialog opened (the year is then computed again).
  std::function<bool()> ChangedSinceOpening;

  TBiFacialPlotKind PlotKind() const { return fPlotKind; }
  double SunProfile() const { return fSunProfile; }
  int Minutes() const { return fMinutes; }
  const TGroundInstant& Instant() const { return fInstant; }
  // The clear day shown (the 21st of the month) on the horizontal, and the shares of it on the ground.
  const TClearSkyDay& ClearDay() const { return fDay; }
  double DayBeamFrac() const { return fDayBeamFrac; }
  double DayGlobFrac() const { return fDayGlobFrac; }
  // The sun's profile angle, shown by a scroll bar that follows the hour (moved by hand it goes back).
  QScrollBar* ProfileAngleScroll() const { return fProfileScroll; }
  // Trackers: the model's geometry changed since its view factors were computed; the button computes them again.
  QLabel* ParamsModifiedLabel() const { return fModifLabel; }
  QPushButton* UpdateButton() const { return fUpdateBtn; }
  QComboBox* GraphCombo() const { return fGraph; }
  QComboBox* MonthCombo() const { return fMonth; }
  QScrollBar* HourScroll() const { return fHour; }
  QScrollBar* GroundPointScroll() const { return fXPos; }
  QPushButton* AnimationButton() const { return fAnimBtn; }
  QComboBox* ParameterCombo() const { return fParam; }
  QPushButton* BigGraphButton() const { return fBigGraphBtn; }
  // The dialog's controls read back into the objects (false: one is invalid, the handler then does nothing), and
  // the dialog shown again from them; the month, hour, ground point, animation, update and hidden graph
  // handlers go through them. Without them the view only draws itself again.
  std::function<bool()> ReadControlsBack;
  std::function<void()> StoreControls;
  // The dialog forgets the control last used (a drop on the sketch is none of its controls).
  std::function<void()> ClearSender;
  QGroupBox* ParameterGroup() const { return fParamGroup; }
  TBiFacialParamPlot* ParamPlot() const { return fParamPlot.get(); }
  QWidget* SketchWidget() const;
  // An animation runs (its steps come with the timer).
  bool Animating() const;
  // The time between two steps of an animation (ms): 100 for the sun's day, 150 for the ground point's pitch.
  // Tests set 0 to run through.
  void SetAnimationInterval(int aMs) { fAnimInterval = aMs; }
  TBiFacialShedsPlot* Sketch() const { return fSketch.get(); }
  TBiFacialValPlot* ValuePlot() const { return fValPlot.get(); }
  TComponentPlotPane* GraphPane() const { return fGraphPane; }
  // What the dialog registers as its own captions.
  const TGroundViewCaptions& Captions() const { return fCaptions; }
  // The captions made of several keys (the trackers' phi angle and the note of modified parameters), texted again
  // with the dialog.
  void SetTextLanguage();

 protected:
  // Shown (its page entered): drawn from the model as it is.
  void showEvent(QShowEvent* aEvent) override;

 private:
  TGroundViewCaptions fCaptions;
  // The constructor's parts, called in this order (the order the controls are made is their tab order).
  void BuildParamGroup(QVBoxLayout* aLayout);
  void BuildValueBoxes(QVBoxLayout* aLayout);
  void ConnectControls();
  void OnGraph(int aRow);
  void OnMonth(int aRow);
  void OnHour(int aPosition);
  void SetMinutesOfDay(int aMinutes);
  // The instant's clear sky at the time shown and the model's shares at fSunProfile.
  void ComputeInstant();
  const TGeoSite* Site() const;
  void OnGroundScroll(int aPosition);
  void OnParameter(int aRow);
  void OnParamRange();
  void OnAnimation();
  bool ReadBack();
  void Store();
  // The hidden graph button's handler.
  void OnBigGraph();
  void AnimationStep();
  // The animation stopped; the ground point back where it was unless aKeepGroundPoint.
  void EndAnimation(bool aKeepGroundPoint = false);
  // The plane the sun's profile angle is taken on: the sheds' azimuth, or across the trackers' axes.
  double PlaneAzim() const;
  // The sketch's x axis (m).
  void SketchRange(double& bLow, double& bUp) const;
  void ShowGroundPoint();
  void SetMouseSketch(int aX, int aY, int aPhase);
  // The profile angle's scroll bar and label: the angle shown, without a change event.
  void ShowProfileAngle();
  // The sketch's second title during the sun's animation: the date and the profile angle, with the sheds' limit
  // angle when the sun is below it, or the trackers' rotation.
  QString AnimationTitle(int aMinutes) const;

  TBiFacial& fBiFacial;
  bool fTrackers;
  TBiFacialPlotKind fPlotKind = TBiFacialPlotKind::bpGlobClearDay;
  int fMonth1 = 6;
  int fMinutes = 12 * 60;
  double fSunProfile = 70 * 0.01745329;
  // The sun was dropped on the sketch: its angle holds over the hour shown until the time, the month or the page
  // changes.
  bool fSunDropped = false;
  TGroundInstant fInstant;
  TClearSkyDay fDay;
  double fDayBeamFrac = 0, fDayGlobFrac = 0;
  std::string fSavedTit1, fSavedTit2;
  std::unique_ptr<TBiFacialShedsPlot> fSketch;
  std::unique_ptr<TBifacialDayPlotNew> fDayPlot;
  std::unique_ptr<TBiFacialValPlot> fValPlot;
  std::unique_ptr<TBiFacialMonthPlot> fMonthPlot;
  std::unique_ptr<TBiFacialParamPlot> fParamPlot;
  // The animation under way: the sun over the clear day, the ground point over one pitch (diffuse or reflected).
  enum class tAnim { None, Beam, Diffuse, Reflected };
  tAnim fAnim = tAnim::None;
  int fAnimStep = 0, fAnimEnd = 0, fAnimInterval = -1;
  double fAnimSavedX = 0, fNoonProfile = 0;
  TBiFacialPlotKind fAnimSavedKind = TBiFacialPlotKind::bpNone;
  QTimer* fAnimTimer = nullptr;
  QElapsedTimer fAnimClock;  // since the animation started, for its log
  // The scan last computed (kind, parameter, range, the rows' geometry): each point of it is a year of the model,
  // so it is computed again only when one of them changes.
  struct TParamScan {
    TBiFacialPlotKind Kind = TBiFacialPlotKind::bpNone;
    int Param = 0;
    double Low = 0, Up = 0;
    double Tilt = 0, Azim = 0, Pitch = 0, Width = 0, Height = 0;
    bool operator==(const TParamScan&) const = default;
  } fParamScan;
  TComponentPlotPane* fSketchPane = nullptr;
  TComponentPlotPane* fGraphPane = nullptr;
  QComboBox* fGraph = nullptr;
  QComboBox* fMonth = nullptr;
  QScrollBar* fHour = nullptr;
  QScrollBar* fXPos = nullptr;
  QLabel* fXPosV = nullptr;
  QPushButton* fAnimBtn = nullptr;
  QPushButton* fBigGraphBtn = nullptr;
  QGroupBox* fParamGroup = nullptr;
  QComboBox* fParam = nullptr;
  QLineEdit *fParamMin = nullptr, *fParamMax = nullptr;
  QLabel *fParamUnitMin = nullptr, *fParamUnitMax = nullptr;
  QLabel* fLimAngleV = nullptr;
  QScrollBar* fProfileScroll = nullptr;
  QLabel *fProfileScrollV = nullptr, *fProfileCaption = nullptr;
  QLabel* fModifLabel = nullptr;
  QLabel* fPhiCaption = nullptr;
  QPushButton* fUpdateBtn = nullptr;
  QLabel *fDayBeamV = nullptr, *fDayDiffV = nullptr, *fDayBeamFracV = nullptr, *fDayDiffFracV = nullptr,
         *fDayGlobFracV = nullptr;
  QLabel *fDate = nullptr, *fHourV = nullptr, *fProfileV = nullptr, *fBeamV = nullptr, *fBeamFracV = nullptr,
         *fDiffFracV = nullptr, *fGlobFracV = nullptr;
};

}  // namespace tarvik::ui
