#include "project/orientation/orientation_report.h"

#include <algorithm>
#include <vector>

#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

std::string Deg(double rad) { return DegStrCompact(rad, 1); }
std::string DegUnit() { return TUnits::UName(uiDeg); }

// Winter months of a seasonal plane, from July in the northern hemisphere so that the winter is one run.
std::string WinterMonthsText(int32_t months, int sgnLat) {
  std::string s;
  const int first = sgnLat < 1 ? 1 : 7;
  for (int k = 0; k < 12; ++k) {
    const int m = (first - 1 + k) % 12 + 1;
    if ((months >> (m - 1)) & 1) s += MonthName(m, 4, true) + "-";
  }
  if (!s.empty()) s.pop_back();
  return s;
}

void OrientationLines(const TPlanCapteurs& p, TReportBlockContent& b) {
  const std::string deg = DegUnit();
  switch (p.FieldType) {
    case ftHorizontal: b.AddLine(T("HorizontalPlane", toCapital)); break;
    case ftFixedPlane:
      if (std::fabs(p.InclPlR) < 1e-9) {
        b.AddLine(T("HorizontalPlane"));
      } else {
        b.AddLine(T("FixedPlane", toCapital));
        b.AddLine(T("Tilt_Azimuth", toCapital), Deg(p.InclPlR) + " / " + Deg(p.AzPlR), deg);
      }
      break;
    case ftMultiOrient:
      b.AddLine(T("FixedPlanes"), std::to_string(p.NOrient) + " " + T("Orientations"), "");
      for (int i = 1; i <= std::clamp<int>(p.NOrient, 0, 8); ++i)
        b.AddLine(i == 1 ? T("Tilts_Azimuths", toCapital) : std::string(),
                  Deg(p.InclPlMulti[i]) + " / " + Deg(p.AzimPlMulti[i]), deg);
      break;
    case ftSeasonalTilt:
      b.AddLine(T("SeasonalTiltAdjustment"));
      b.AddLine(T("Azimuth"), Deg(p.AzimPlMulti[1]), deg);
      b.AddLine(T("SummerTilt"), Deg(p.InclPlMulti[1]), deg);
      b.AddLine(T("Winter"), Deg(p.InclPlMulti[2]), deg);
      b.AddLine(WinterMonthsText(p.WinterMonths, p.SgnLat()));
      break;
    case ftUnlimTracking:
      b.AddLine(T("TrackingHorizAxis"));
      if (std::fabs(p.AzimAxe) > 1e-9) b.AddLine(T("AxisAzimuth", toCapital), Deg(p.AzimAxe), deg);
      break;
    case ftTrackHorizNSAxis:
      b.AddLine(T("TrackingPlaneHorizNSAxis"));
      b.AddLine(T("AxisAzimuth", toCapital), Deg(p.AzimAxe), deg);
      break;
    case ftTrackTiltedAxis:
      b.AddLine(T("TrackingPlaneTiltedAxis"));
      b.AddLine(T("AxisTilt", toCapital), Deg(p.InclAxe), deg);
      b.AddLine(T("Azimuth", toCapital), Deg(p.AzimAxe), deg);
      break;
    case ftTrackHorizAxis:
      b.AddLine(T("TrackingPlaneHorizEWAxis"));
      b.AddLine(T("NormalAzimutToAxis"), Deg(p.AzimAxe), deg);
      break;
    case ftTrackVertAxis:
      b.AddLine(T("TrackingPlaneVertAxis"));
      b.AddLine(T("PlaneTilt_Short"), Deg(p.InclMin), deg);
      break;
    case ftTrackSunShield:
      b.AddLine(T("TrackingSunShields"));
      b.AddLine(T("FacadeOrientation"), Deg(p.AzimAxe), deg);
      break;
    case ftTrackTwoAxis: b.AddLine(T("TrackingPlaneTwoAxes")); break;
    case ftTrackFrameNS: b.AddLine(T("TrackingTwoAxesFrameNS")); break;
    case ftTrackFrameEW: b.AddLine(T("TrackingTwoAxesFrameEW")); break;
    case ftSheds:
    case ftSunShields:
      b.AddLine(T(p.FieldType == ftSheds ? "Sheds" : "SunShields", toCapital));
      b.AddLine(T("Tilt", toCapital), Deg(p.InclPlR), deg);
      b.AddLine(T("Azimuth", toCapital), Deg(p.AzPlR), deg);
      break;
    default: break;
  }
}

}  // namespace

TReportBlockContent OrientationReportSection(const TPlanCapteurs& p, const TPlaneReportOptions& aOptions) {
  TReportBlockContent section;
  section.Name = "TPlanCapteursPrint";
  section.Title = T("PVFieldOrientation");
  if (aOptions.Orientation) {
    TReportBlockContent& o = section.AddChild(T("Orientation", toCapital), "TPlanCapteursOrientation");
    OrientationLines(p, o);
    if (p.IsTracking()) {
      TReportBlockContent& t = section.AddChild(T("TrackingAlgorithm"), "TPlanCapteursShedTrackDetails");
      t.AddLine(T(p.UsesIrradOptTracking() ? "IrradianceOptimization" : "AstronomicCalculation"));
      if (p.IsBacktracking()) t.AddLine(T("BacktrackingActivated", toCapital));
      if (p.UsesWindStowTracking()) {
        t.AddLine(T("WindStow", toCapital));
        t.AddLine(T("WindStowThresh"), ReStrCompact(p.WindStowTresh, 1), "m/s");
        t.AddLine(T("WindStowPos", toCapital), ReStrCompact(p.WindStowPos, 1), DegUnit());
      }
    } else if (p.UsesWindStow) {
      o.AddLine(T("WindStow", toCapital));
    }
    if (!aOptions.Models) o.Title.clear();
  }
  if (aOptions.Models) {
    TReportBlockContent& m = section.AddChild(T("ModelsUsed", toCapital), "TPlanCapteursUsedModels");
    if (p.Owner()) m.AddLine(T("Transposition", toCapital), p.Owner()->PerezUsedInSimul() ? "Perez" : "Hay", "");
    if (p.TranspositionAlgorithm != trNone)
      m.AddLine(T("Circumsolar", toCapital),
                T(p.TranspositionAlgorithm == trCircSolSeparate ? "CircSolSeparate" : "CircSolWithDiffuse"), "");
  }
  const int c = std::clamp(static_cast<int>(section.Children.size()), 1, 3);
  section.ChildColumns = c;
  section.BlockWidth = c;
  return section;
}

TCurveSetContent DiffuseDistributionPlot(const TOrientParams& aOrient, int aMode, int aNHSol, int aNAzSol,
                                         int aNAngInc) {
  TCurveSetContent plot;
  const int n = std::max(aNAngInc, 1);
  std::vector<double> distrib(static_cast<size_t>(n) + 1, 0.0);
  TOrientCalc::DiffusDistrib_AngInc(aOrient, aMode, aNHSol, aNAzSol, n, distrib);
  plot.TitleLines.push_back(aMode == 2 ? T("AlbedoFromGroundLevel", toCapital)
                                       : T("IsotropicDiffuseFromSky", toCapital));
  plot.AxisX = {T("IncidenceAngle", toCapital), 0, 90, 10, 2, true};
  double ymax = 0;
  TContentChannel ch;
  ch.Number = 1;
  ch.Kind = TContentCurveKind::ckCurve;
  ch.Line = TContentLine::clSingle;  // one bar per class, over the middle 60 % of its width
  ch.Color = aMode == 1 ? 0x00FF00u : aMode == 2 ? 0xFF0000u : 0;  // lime, blue ($BBGGRR), black
  const double dx = 90.0 / n;
  for (int k = 0; k < n; ++k) {
    const double y = 100 * distrib[static_cast<size_t>(k)];
    ch.Points.push_back({dx * k, y});
    ymax = std::max(ymax, y);
  }
  plot.Channels.push_back(std::move(ch));
  plot.AxisY = {T(aMode == 2 ? "AlbedoContribution" : "DiffuseContribution", toCapital), 0, ymax, 0, 2, false};
  return plot;
}

}  // namespace tarvik
