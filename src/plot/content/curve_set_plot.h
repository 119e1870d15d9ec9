#pragma once
// The drawing of plot content: a curve plot that paints any TCurveSetContent (titles, graded or fixed axes, an
// optional secondary Y axis, channels, marks, texts, straight lines, the legend and the text column), so that
// every model object that describes its plot as content gets a picture.
#include <optional>
#include <string>
#include <vector>

#include "components/content/report_content.h"
#include "components/converters/converter.h"
#include "components/pv_module/iam_plot_data.h"
#include "plot/engine/curve_plot.h"

namespace tarvik {

TLineFmt LineFmtOfContent(TContentLine line);

// The two ways every content plot lays a content axis on its engine axis. A time axis: the engine axis takes its
// kind (hours, days, months, labelled in dates) and its dates; false, the axis untouched, when it is not one.
bool SetContentTimeAxis(TPlotAxe& bAxe, const TContentAxis& a);
// A fixed axis: its bounds kept as they are, its divisions as given or, left at 0, chosen by the engine.
void SetFixedContentAxis(TPlotAxe& bAxe, const TContentAxis& a);

class TCurveSetPlot : public TPlotCourbe {
 public:
  explicit TCurveSetPlot(TCurveSetContent content, tPlotMode mode = tPlotMode::pmBitMap)
      : TPlotCourbe(mode, true), Content(std::move(content)) {}

  void Paint() override;

  // The data values under a canvas pixel, and the page millimetres per data unit of the two axes (the scales that
  // the content's mouse editing measures its selection radius with).
  void DataAt(int px, int py, double& x, double& y) const;
  double MmPerUnitX() const;
  double MmPerUnitY() const;

  TCurveSetContent Content;
  tErrorRec LastFrameError;  // the axes' error of the last paint
  // The scale buttons the frame asks the showing window for (bits of TPlot::ScaleButtons: 1 X, 2 Y, 4 Z and the
  // same shifted by 4 for the lower bounds); none by default.
  int ScaleUpDownBits = 0;
  // False: graded axes at the bottom and on the left only (a plan), none drawn on the top and right sides.
  bool AxesOnFourSides = true;
  // A page layout of the caller's, mm: the margins, and the frame as the page less RightInset and BottomInset; the
  // axis titles' sizes (0: the engine's) and the Y title's distance from the page's left edge (0: beside its labels).
  struct TPageLayout {
    double MargeX = 0, MargeY = 0, RightInset = 0, BottomInset = 0;
    int XTitleSize = 0, YTitleSize = 0;
    double YTitleX = 0;
  };
  std::optional<TPageLayout> PageLayout;
  // Whether the frame is narrowed for the secondary axis's labels and title; a plot that lays out its own room for
  // that axis (AdjustPageLayout) turns it off.
  bool ReserveAxisY2Room = true;

 protected:
  // The content's legend (its skipped lines included) and everything of the content the legend must keep clear
  // of: curves, steps, bars, points, marks, straight lines and texts.
  TFrameLegend FrameLegend() override;
  void FrameObstacles(TFrameObstacles& bObstacles) override;
  // Where the legend starts (TextTitC), chosen once the axes and the curve count are known and before the frame
  // checks that it fits; by default the content's place (LegendPlace) when it gives one, else the engine's.
  virtual void PlaceLegendStart();
  // The legend at a place of the page, its line step included; the frame leaves it there.
  void PlaceLegendAt(const TContentLegendPlace& aPlace);
  // The page's margins and frame once the engine has laid out the page, before the axes are set up; the engine's
  // layout is kept by default, or the fixed one of PageLayout when given.
  virtual void AdjustPageLayout();
  // Whether the frame draws its graded axes and their titles; without them the axes are still scaled (the content
  // is placed by them) but nothing of them is drawn.
  virtual bool FrameHasAxes() const { return true; }
  // Where the content's text column starts (page mm, its first line) and how its lines are anchored (PosHor);
  // false keeps the engine's place, the frame's top right clear of the legend.
  virtual bool PlaceColumn(double& /*bX*/, double& /*bY*/, int& /*bPosHor*/) { return false; }
  // The frame is drawn with its graded axes and no content yet: content that must reach the frame's edges (the
  // graded bounds, not the data's) is added here; nothing by default.
  virtual void AxesGraded() {}

 private:
  void SetUpAxis(TPlotAxe& axe, const TContentAxis& a, bool vertical, int secondaryOnly);
  void DrawChannel(const TContentChannel& ch);
  // The engine's slot of a bar channel laid in bins: its rank among the bar channels (1 to 5).
  int BinSlot(const TContentChannel& aChannel) const;
  // The data of the content as obstacles; with aTexts the content's texts too.
  void ContentObstacles(TFrameObstacles& bObstacles, bool aTexts);
  // Whether a label gated by its shape's size (TContentText::MinSpanMm) is drawn on the axes as they stand.
  bool TextFitsItsShape(const TContentText& aText) const;
  // The engine's bar width, taken back by content that gives none (the plot object is shown again with other
  // content).
  double fEngineBarWidth = LargBin;
  // The legend settings before PlaceLegendAt, taken back at the next paint (content that places no legend).
  bool fLegendAtApplied = false;
  double fSavedTitCDY = 4;
  bool fSavedLegendPlaced = false, fSavedTitCInit = true;
};

class TConvertPlotNew;

// The editable efficiency curve of an inverter on the canvas: mouse events in pixels become the edit operations
// of the curve (select, drag, insert, delete), and every change redraws the curve from the converter. In the
// efficiency modes the frame asks for the scale buttons of both ends of the ordinate (none against the output
// power); a step of one end is kept by the curve until its mode, unit, temperature or voltage set changes.
class TEfficiencyCurveView : public TCurveSetPlot {
 public:
  explicit TEfficiencyCurveView(TConvertPlotNew& aEdit);
  void Paint() override;
  void OnButtonDown(bool rightButton, int px, int py);
  // True when the point moved (the plot was repainted).
  bool OnMouseMove(int px, int py);
  void OnButtonUp();
  // The ordinate's scale buttons: aNext raises, otherwise lowers, its upper (lower) end by one graduation step;
  // nothing before the first paint. The caller repaints.
  void OnClickScaleYUPDown(bool aNext);
  void OnClickScaleYUPDownLow(bool aNext);
  TConvertPlotNew& Edit() const { return fEdit; }

 protected:
  // The titles of the three curves (voltages or boost ratios) by the converter's owner: a grid inverter's voltages
  // as the plain efficiency plot puts them, a DC converter's ratios at the middle of the foot; otherwise the
  // engine's place.
  void PlaceLegendStart() override;

 private:
  void StepOrdinate(bool aNext, bool aLow);
  TConvertPlotNew& fEdit;
};

// The geometry of the grid inverter dialog's plots (its efficiency curve and its output power against
// temperature): the X axis title at 12 pt, the Y axis title at 13 pt standing 2 mm from the page's left edge;
// margins of 12 mm across and 10 mm up, the frame the page less 18 mm across and 15 mm up.
inline constexpr TCurveSetPlot::TPageLayout kInverterPlotLayout{12, 10, 18, 15, 12, 13, 2};
void SetDimPlot(TCurveSetPlot& aPlot);

// The nominal output power of a grid inverter against temperature (its overload and derating), drawn from the
// converter at every paint, in the inverter dialog's geometry (SetDimPlot).
class TConvertTempPlot : public TCurveSetPlot {
 public:
  explicit TConvertTempPlot(const TConverter& aConverter, tPlotMode aMode = tPlotMode::pmImage);
  void Paint() override;
  const TConverter& Converter;
};

}  // namespace tarvik
