// How the planes of a scene's PV fields spread (see orientations_plot.h).
#include "plot/shading/orientations_plot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "shading/objects/shd_field.h"
#include "shading/scene/shd_scene.h"
#include "site/orient_params.h"
#include "util/core/texts.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

constexpr double kRadToDeg = 180.0 / M_PI;

// The scene's averaging put back as it was, whatever way the reading ends.
class TAveragingOff {
 public:
  explicit TAveragingOff(TShdScene& bScene) : fScene(bScene), fWasOn(bScene.UsesOrientAverage()) {
    if (fWasOn) fScene.DisableOrientAverage();
  }
  ~TAveragingOff() {
    if (fWasOn) fScene.EnableOrientAverage();
  }
  TAveragingOff(const TAveragingOff&) = delete;
  TAveragingOff& operator=(const TAveragingOff&) = delete;

 private:
  TShdScene& fScene;
  bool fWasOn;
};

std::string AxisTitle(const char* aKey, bool aDegrees) {
  std::string t = T(aKey, toCapital);
  if (aDegrees) t += " " + TUnits::UName(uiDeg, true);
  return t;
}

// An axis narrower than a degree would magnify the planes' rounding: it is opened by 0.9 on each side.
void Widen(double& bMin, double& bMax) {
  if (bMax - bMin < 1) {
    bMin -= 0.9;
    bMax += 0.9;
  }
}

}  // namespace

TCurveSetContent ShdOrientationsContent(TShdScene& bScene, tShdOrientPlotMode aMode, int aNoOrient) {
  TCurveSetContent c;
  const int mode = std::clamp(static_cast<int>(aMode), 1, 4);
  static constexpr const char* kTitleKeys[] = {"ShdOrientPlotMode1", "ShdOrientPlotMode2", "ShdOrientPlotMode3",
                                               "ShdOrientPlotMode4"};
  c.TitleLines.push_back(T(kTitleKeys[mode - 1]));
  TAveragingOff averaging(bScene);

  TContentChannel ch;
  ch.Number = 1;
  ch.Line = TContentLine::clDouble;
  std::vector<double> histo;
  if (mode == 1) histo.assign(kShdOrientHistoBins, 0.0);
  double refTilt = bScene.DInclinAver, refAzim = bScene.DAzimutAver;
  if (aNoOrient >= 1 && aNoOrient <= 8) {
    refTilt = bScene.OrientTilt(aNoOrient);
    refAzim = bScene.OrientAzim(aNoOrient);
  }
  double xMin = std::numeric_limits<double>::max(), xMax = -xMin, yMin = xMin, yMax = -xMin;
  for (TShdField* f : bScene.ObjectsList.Fields()) {
    if (f == nullptr || (aNoOrient != 0 && f->GetNoOrient() != aNoOrient)) continue;
    const double tilt = f->PlaneTilt(), azim = f->PlaneAzim();
    double x = 0, y = 0;
    switch (mode) {
      case 1: {
        const double d = aNoOrient > 8 ? 0.0 : AngBetweenPlanes(tilt, azim, refTilt, refAzim) * kRadToDeg;
        const auto k = static_cast<size_t>(std::floor(std::max(d, 0.0) / kShdOrientHistoStep));
        if (k < histo.size()) histo[k] += 1;
        continue;
      }
      case 2:
        x = azim * kRadToDeg;
        y = tilt * kRadToDeg;
        break;
      default: {
        // Only rows of tables have a base slope.
        const auto* table = dynamic_cast<const TShdTableField*>(f);
        if (table == nullptr) continue;
        x = table->BaseSlope * kRadToDeg;
        y = (mode == 3 ? azim : tilt) * kRadToDeg;
        break;
      }
    }
    ch.Points.push_back({x, y});
    xMin = std::min(xMin, x);
    xMax = std::max(xMax, x);
    yMin = std::min(yMin, y);
    yMax = std::max(yMax, y);
  }

  if (mode == 1) {
    if (bScene.NFields(false, aNoOrient) <= 0) return c;
    // Empty bins at the end are not drawn, but ten bins always are.
    size_t n = histo.size();
    while (n > 10 && histo[n - 1] <= 0) --n;
    double top = 0;
    for (size_t k = 0; k < n; ++k) {
      ch.Points.push_back({static_cast<double>(k) * kShdOrientHistoStep, histo[k]});
      top = std::max(top, histo[k]);
    }
    ch.Kind = TContentCurveKind::ckSteps;
    xMin = 0;
    xMax = static_cast<double>(n - 1) * kShdOrientHistoStep;
    yMin = 0;
    yMax = top;
  } else {
    if (ch.Points.empty()) return c;
    ch.Kind = TContentCurveKind::ckPoints;
    ch.PointStyle = 11;
    ch.PointRadiusMm = 0.7;
  }
  Widen(xMin, xMax);
  Widen(yMin, yMax);
  static constexpr const char* kXKeys[] = {"ShdOrientAngularDevVsAvg", "Azimuth", "ShdOrientBaseSlope",
                                           "ShdOrientBaseSlope"};
  static constexpr const char* kYKeys[] = {"ShdNumberOfTables", "PlaneTilt", "PlaneAzimut", "PlaneTilt"};
  c.AxisX = {AxisTitle(kXKeys[mode - 1], true), xMin, xMax, 0, 0, false};
  c.AxisY = {AxisTitle(kYKeys[mode - 1], mode != 1), yMin, yMax, 0, 0, false};
  // The tilts of mode 2 stand a little above the frame's foot; the engine keeps a positive axis from going below 0.
  if (mode == 2) c.AxisY.ExtMin = 0.05;
  c.Channels.push_back(std::move(ch));
  return c;
}

void TShdOrientationsPlot::Paint() {
  Content = ShdOrientationsContent(fScene, static_cast<tShdOrientPlotMode>(std::clamp(VarAff, 1, 4)), NoOrient);
  if (Content.Channels.empty()) {
    // No value to draw: the title over the cleared page, and no frame or axes around nothing.
    TPlotCourbe::Paint();
    if (!Canvas) return;
    Tit1 = Content.TitleLines.empty() ? std::string() : Content.TitleLines.front();
    TStyleText st1 = TextTit1;
    TextOutmm(0, 0, FitText(Tit1, st1, PageX - 2.0), st1, false);
    return;
  }
  for (TContentChannel& ch : Content.Channels) ch.Color = ColorPt;
  TCurveSetPlot::Paint();
}

}  // namespace tarvik
