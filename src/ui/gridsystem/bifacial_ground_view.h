#pragma once
// What the bifacial model's rows let through to the ground, shown on a model page of the bifacial dialog: the
// cross-section of the rows with the sun and the irradiance paths of the graph chosen, the graph itself (the clear
// day's irradiances, or the model's factors across one pitch or against the sun's profile angle), and the clear-sky
// values at the day and time chosen (the 21st of a month, in 10-minute steps between sunrise and sunset). The view
// computes nothing of the model: it sets the time and the angles, asks the model and its plots, and shows them.
#include <functional>
#include <memory>

#include <QWidget>

#include "plot/bifacial/bifacial_day_plot.h"

class QComboBox;
class QLabel;
class QScrollBar;

namespace tarvik {
class TBiFacial;
class TBiFacialMonthPlot;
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
  QComboBox* GraphCombo() const { return fGraph; }
  QComboBox* MonthCombo() const { return fMonth; }
  QScrollBar* HourScroll() const { return fHour; }
  TBiFacialShedsPlot* Sketch() const { return fSketch.get(); }
  TComponentPlotPane* GraphPane() const { return fGraphPane; }

 protected:
  // Shown (its page entered): drawn from the model as it is.
  void showEvent(QShowEvent* aEvent) override;

 private:
  void OnGraph(int aRow);
  void OnMonth(int aRow);
  void OnHour(int aPosition);
  void SetMinutesOfDay(int aMinutes);
  const TGeoSite* Site() const;

  TBiFacial& fBiFacial;
  bool fTrackers;
  TBiFacialPlotKind fPlotKind = TBiFacialPlotKind::bpGlobClearDay;
  int fMonth1 = 6;
  int fMinutes = 12 * 60;
  double fSunProfile = 70 * 0.01745329;
  TGroundInstant fInstant;
  std::unique_ptr<TBiFacialShedsPlot> fSketch;
  std::unique_ptr<TBifacialDayPlotNew> fDayPlot;
  std::unique_ptr<TBiFacialValPlot> fValPlot;
  std::unique_ptr<TBiFacialMonthPlot> fMonthPlot;
  TComponentPlotPane* fSketchPane = nullptr;
  TComponentPlotPane* fGraphPane = nullptr;
  QComboBox* fGraph = nullptr;
  QComboBox* fMonth = nullptr;
  QScrollBar* fHour = nullptr;
  QLabel *fDate = nullptr, *fHourV = nullptr, *fProfileV = nullptr, *fBeamV = nullptr, *fBeamFracV = nullptr,
         *fDiffFracV = nullptr, *fGlobFracV = nullptr;
};

}  // namespace tarvik::ui
