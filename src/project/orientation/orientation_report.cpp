/*
 * Builds the printable description of a collector plane as a tree of titled blocks, plus a
 * histogram of diffuse light by incidence angle. The section builder reads a set of print options
 * and appends child blocks in a fixed order: site, orientation, tracking algorithm, configuration,
 * models. Angles and sizes come from the plane itself, while table counts, spacing and limit
 * angles come from its owner, so blocks that need an owner or a site are left out when there is
 * none. The histogram can be made in one call, or through an object that keeps its last
 * distribution between paints.
 */
#include "project/orientation/orientation_report.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "meteo/meteo.h"
#include "site/geo_site.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// Takes radians and returns the number without its unit; callers pass DegUnit() as a separate
// column of the line.
std::string Deg(double rad) { return DegStrCompact(rad, 1); }
std::string DegUnit() { return TUnits::UName(uiDeg); }

// Winter months of a seasonal plane, from July in the northern hemisphere so that the winter is one run.
std::string WinterMonthsText(int32_t months, int sgnLat) {
  std::string s;
  // Bit 0 of the mask is January. With November to February set, a start in July meets them as
  // November, December, January, February, whereas a start in January would split them into two
  // groups. A latitude sign of 0 or less starts in January.
  const int first = sgnLat < 1 ? 1 : 7;
  for (int k = 0; k < 12; ++k) {
    const int m = (first - 1 + k) % 12 + 1;
    if ((months >> (m - 1)) & 1) s += MonthName(m, 4, true) + "-";
  }
  // Drops the dash left after the last month. An empty mask gives an empty string, on which
  // pop_back would be undefined.
  if (!s.empty()) s.pop_back();
  return s;
}

// Writes the lines that suit the plane's kind into a block the caller has already titled. Stored
// angles are in radians, and the per-orientation arrays are read from index 1.
void OrientationLines(const TPlanCapteurs& p, TReportBlockContent& b) {
  const std::string deg = DegUnit();
  // A plane may have no owner, so the pointer is tested first. The flag only changes the labels of
  // the horizontal north-south and tilted axis kinds; the printed values are the same fields
  // either way.
  const bool averaged = p.Owner() != nullptr && p.Owner()->IsTiltedAxisAverage();
  switch (p.FieldType) {
    case ftHorizontal: b.AddLine(T("HorizontalPlane", toCapital)); break;
    case ftFixedPlane:
      // A fixed plane with practically no tilt is reported as horizontal and its azimuth is
      // omitted, since a flat plane faces no direction.
      if (std::fabs(p.InclPlR) < 1e-9) {
        b.AddLine(T("HorizontalPlane"));
      } else {
        b.AddLine(T("FixedPlane", toCapital));
        b.AddLine(T("Tilt_Azimuth", toCapital), Deg(p.InclPlR) + " / " + Deg(p.AzPlR), deg);
      }
      break;
    case ftMultiOrient:
      b.AddLine(T("FixedPlanes"), std::to_string(p.NOrient) + " " + T("Orientations"), "");
      // At most eight rows are read from the arrays, at indices 1 to 8. Only the first row carries
      // the label; the following ones leave it blank so that they read as one list.
      for (int i = 1; i <= std::clamp<int>(p.NOrient, 0, 8); ++i)
        b.AddLine(i == 1 ? T("Tilts_Azimuths", toCapital) : std::string(),
                  Deg(p.InclPlMulti[i]) + " / " + Deg(p.AzimPlMulti[i]), deg);
      break;
    case ftSeasonalTilt:
      b.AddLine(T("SeasonalTiltAdjustment"));
      // Entry 1 of the arrays holds the summer tilt and the azimuth that is printed for the whole
      // year; entry 2 holds the winter tilt.
      b.AddLine(T("Azimuth"), Deg(p.AzimPlMulti[1]), deg);
      b.AddLine(T("SummerTilt"), Deg(p.InclPlMulti[1]), deg);
      b.AddLine(T("Winter"), Deg(p.InclPlMulti[2]), deg);
      b.AddLine(WinterMonthsText(p.WinterMonths, p.SgnLat()));
      break;
    case ftUnlimTracking:
      b.AddLine(T("TrackingHorizAxis"));
      // The axis azimuth is printed only when it differs from zero, unlike for the horizontal
      // north-south axis below, which prints it in all cases.
      if (std::fabs(p.AzimAxe) > 1e-9) b.AddLine(T("AxisAzimuth", toCapital), Deg(p.AzimAxe), deg);
      break;
    case ftTrackHorizNSAxis:
      b.AddLine(T("TrackingPlaneHorizNSAxis"));
      b.AddLine(T(averaged ? "AvgAxisAzimuth" : "AxisAzimuth", toCapital), Deg(p.AzimAxe), deg);
      break;
    case ftTrackTiltedAxis:
      b.AddLine(T("TrackingPlaneTiltedAxis"));
      b.AddLine(T(averaged ? "AvgAxisTilt" : "AxisTilt", toCapital), Deg(p.InclAxe), deg);
      b.AddLine(T(averaged ? "AvgAxisAzimuth" : "Azimuth", toCapital), Deg(p.AzimAxe), deg);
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
    case ftTrackTwoAxis: {
      b.AddLine(T("TrackingPlaneTwoAxes"));
      double full = 0, null = 0;
      if (p.IsConcentrating() && p.Owner()->AcceptAngles(full, null)) {
        b.AddLine(T("Concentration"));
        // Held in degrees: at most one decimal, as every angle of the section.
        b.AddLine(T("AcceptAngle_Short"), ReStrCompact(full, 1) + " /Lim " + ReStrCompact(null, 1), deg);
      }
      break;
    }
    case ftTrackFrameNS: b.AddLine(T("TrackingTwoAxesFrameNS")); break;
    case ftTrackFrameEW: b.AddLine(T("TrackingTwoAxesFrameEW")); break;
    case ftSheds:
    case ftSunShields:
      b.AddLine(T(p.FieldType == ftSheds ? "Sheds" : "SunShields", toCapital));
      b.AddLine(T("Tilt", toCapital), Deg(p.InclPlR), deg);
      b.AddLine(T("Azimuth", toCapital), Deg(p.AzPlR), deg);
      break;
    // Kinds without a case add nothing, so their block keeps just its title.
    default: break;
  }
}

}  // namespace

// The tracker and shed details are not in this set: a caller that wants the configuration block
// must include proPCShedTrackDetails itself.
TPrintOptions PlaneGetPrintOptions() {
  return {TPrintOption::proGlbNewPage, TPrintOption::proObjNameAndComment, TPrintOption::proObjFileNameAndDate,
          TPrintOption::proPCSiteName,  TPrintOption::proPCLocation,        TPrintOption::proPCAlbedo,
          TPrintOption::proPCOrientation, TPrintOption::proPCModels};
}

// Each of the three options adds one child block of its own, independently of the others.
// OrientationReportSection relies on this and calls it with one option at a time.
void AddSiteReportContent(TReportBlockContent& parent, const TGeoSite& site, const TPrintOptions& opt) {
  if (opt.Has(TPrintOption::proObjNameAndComment)) {
    TReportBlockContent& b = parent.AddChild(T("GeographicalSite", toCapital), "SiteNameAndComment");
    // A site without a name is identified by its comment instead.
    b.AddLine(site.SiteName.empty() ? site.Comment : site.SiteName, site.Country, {});
  }
  if (opt.Has(TPrintOption::proSitLocation)) {
    TReportBlockContent& b = parent.AddChild(T("Situation", toCapital), "SiteLocation");
    b.AddLine(T("Latitude", toCapital), DegStr(site.Latitude, 0, 2), DegUnit() + (site.Latitude < 0 ? " S" : " N"));
    b.AddLine(T("Longitude", toCapital), DegStr(site.Longitude, 0, 2),
              DegUnit() + (site.Longitude < 0 ? " W" : " E"));
    b.AddLine(T("Altitude", toCapital), ReStr(site.Altitude, 0, 0), TUnits::UName(uim));
    // The plus sign is added by hand for zero and positive offsets; a negative one already brings
    // its own sign from the number.
    b.AddLine(T("TimeZone", toCapital), "UTC" + std::string(site.TimeZone >= 0 ? "+" : "") +
                                            ReStrCompact(site.TimeZone, 1), {});
  }
  if (opt.Has(TPrintOption::proSitAlbedo)) {
    TReportBlockContent& b = parent.AddChild({}, "SiteAlbedo");
    b.AddLine(T("Albedo", toCapital), ReStr(site.Albedo, 0, 2), {});
  }
}

namespace {

// Bits looked for in the flags that the owner's getters hand back by reference. kFlagNA means that
// the value must not be printed; the close and average bits choose the wording about the arrays,
// and the band bit tells whether inactive bands are listed.
constexpr uint32_t kFlagClose = 1u << 0, kFlagAverage = 1u << 1, kFlagNA = 1u << 4, kFlagBand = 1u << 6;

std::string Len(double m) { return ReStrSignif(m, 0, 3, 2); }

// A pair of limits: "-/+ b" when symmetric, else "a / b"; empty when either is undefined.
std::string LimitPair(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return {};
  // The symmetric form needs limits of opposite sign, or one near zero, whose sum is under 0.1
  // degree (0.001745329 rad). Limits of -60 and 60 degrees sum to 0 and share one number; -50 and
  // 60 sum to 10 and are written as a pair.
  if (a * b < 1e-9 && std::fabs(a + b) < 0.001745329) return "-/+ " + DegStr(b, 0, 1);
  return DegStr(a, 0, 1) + " / " + DegStr(b, 0, 1);
}

void LimitAngles(const TPlanCapteurs& p, const TCollPlaneOwner& v, TReportBlockContent& sizes) {
  uint32_t fPlus = 0, fMinus = 0;
  const double lPlus = v.GetLimitAngle(0, fPlus);
  const double lMinus = v.GetLimitAngle(1, fMinus);
  // Both early returns come before AddChild, so a plane without a limit angle, or with several
  // orientations, leaves no empty block behind.
  if (fPlus & kFlagNA) return;
  const TFieldType k = p.FieldType;
  if (k == ftMultiOrient) return;
  TReportBlockContent& b = sizes.AddChild({}, "TPlanCapteursLimitAngle");
  // Trackers, horizontal and heterogeneous planes get a range with two sides, whereas the
  // remaining kinds get the single profile angle of side 0.
  if (k == ftHorizontal || p.IsTracking() || k == ftHeteroPlanes || k == ftHeteroPlane2) {
    b.Title = T(p.IsBacktracking() ? "BacktrackingStrategy" : "ShadingLimitAngles");
    if (lPlus + lMinus < 0.001745329)
      b.AddLine(T("PhiLimitsForBT", toCapital), "-/+ " + DegStr(lPlus, 0, 1), DegUnit());
    else
      b.AddLine(T("PhiLimits", toCapital), DegStr(lMinus, 0, 1) + " / +" + DegStr(lPlus, 0, 1), DegUnit());
    if (p.IsBacktracking()) {
      // Pitch and width are here the plane's own fields, while the sizes listed by Configuration
      // are asked from the owner.
      b.AddLine(T("BacktrackingPitch", toCapital), Len(p.Pitch), TUnits::UName(uim));
      b.AddLine(T("BacktrackingWidth", toCapital), Len(p.LargCapt), TUnits::UName(uim));
      if (p.BTNoTrackers[1] >= 0) b.AddLine(T("ParametersChoice", toCapital), p.BTModeDescription(), {});
    }
  } else {
    b.Title = T("ShadingLimitAngle");
    // For a seasonal plane the title states that the angle holds for the winter position.
    if (k == ftSeasonalTilt) b.Title += " " + T("Winter", toBrackets);
    b.AddLine(T("LimitProfileAngle", toCapital), DegStr(lPlus, 0, 1), DegUnit());
  }
}

void Configuration(const TPlanCapteurs& p, const TCollPlaneOwner& v, TReportBlockContent& section) {
  const TFieldType k = p.FieldType;
  std::string title;
  if (p.IsBacktracking())
    title = T("BacktrackingArray", toCapital);
  else if (p.IsTracking())
    title = T("TrackersConfig", toCapital);
  else if (k == ftFixedPlane || k == ftMultiOrient || k == ftSeasonalTilt || k == ftSheds || k == ftSunShields)
    title = T("ShedsConfiguration", toCapital);
  // Kinds that match none of the titles, such as a plain horizontal plane, get no configuration
  // block at all.
  if (title.empty()) return;
  TReportBlockContent& c = section.AddChild(title, "TPlanCapteursShedTrackDetails");
  const int n = v.GetNTables();
  if (n == 0) {
    c.AddLine(T("No3DSceneDef", toCapital));
    return;
  }
  uint32_t fPitch = 0, fWidth = 0, fGcr = 0;
  const double pitch = v.GetPitch(1, 0, fPitch);
  const double width = v.GetWidth(fWidth);
  // Spacing has no meaning with a single table, so nothing is listed for it, not even the count.
  // The same holds when pitch or width is flagged as not available.
  if ((fPitch & kFlagNA) || (fWidth & kFlagNA) || n == 1) return;
  c.AddLine(T(p.IsTracking() ? "NbOfTrackers" : "NbOfSheds", toCapital), std::to_string(n), UnitSingleOrPlural(n));
  // The order of the tests decides the wording. Unlimited kinds are recognised before any flag is
  // read; two flag words of zero mean a single array; the close bit must be set for both pitch and
  // width; the average bit is read from the pitch alone. Several orientations are named only when
  // no flag has matched.
  if (k == ftSheds)
    c.AddLine(T("UnlimitedSheds", toCapital));
  else if (k == ftUnlimTracking)
    c.AddLine(T("UnlimitedTrackers", toCapital));
  else if (fPitch == 0 && fWidth == 0)
    c.AddLine(T("SingleArray", toCapital));
  else if ((fPitch & kFlagClose) && (fWidth & kFlagClose))
    c.AddLine(T("IdenticalArrays", toCapital));
  else if (fPitch & kFlagAverage)
    c.AddLine(T("AverOfDiffArrays", toCapital));
  else if (k == ftMultiOrient)
    c.AddLine(T("SeveralOrient", toCapital));
  // With several orientations the block ends here, without a list of sizes.
  if (k == ftMultiOrient) return;
  TReportBlockContent& sz = c.AddChild(T("Sizes", toCapital), "TPlanCapteursTrackerSizes");
  sz.BlockWidth = 99;
  sz.ChildColumns = 1;
  const std::string m = TUnits::UName(uim);
  sz.AddLine(p.IsTracking() ? T("TrackerSpacing") : T("ShedSpacing", toCapital), Len(pitch), m);
  sz.AddLine(T("CollectorWidth"), Len(width), m);
  const double gcr = v.GetGCR(0, fGcr);
  // The ratio is a fraction: 0.4 is printed as 40 percent.
  if (!(fGcr & kFlagNA)) sz.AddLine(T("GroundCovRatio") + " (GCR)", ReStr(gcr * 100, 0, 1), TUnits::UName(uiPCent));
  uint32_t fBand1 = 0, fBand0 = 0;
  const double band1 = v.GetInactivebands(1, fBand1);
  const double band0 = v.GetInactivebands(0, fBand0);
  // The flags of band 1 decide whether the two bands are listed. Band 1 is the left or top one,
  // band 0 the right or bottom one.
  if (fBand1 & kFlagBand) {
    const bool sides = k == ftUnlimTracking || k == ftTrackHorizNSAxis || k == ftTrackTiltedAxis || k == ftTrackTwoAxis;
    sz.AddLine(T(sides ? "LeftInactiveBand" : "TopInactiveBand", toCapital), ReStr(band1, 0, 2), m);
    sz.AddLine(T(sides ? "RightInactiveBand" : "BottomInactiveBand", toCapital), ReStr(band0, 0, 2), m);
  }
  if (p.IsTracking()) {
    std::string first, second;
    // Selects the labels for the limit pairs. Two-axis and frame trackers have a second pair; for
    // the others the second label stays empty, which suppresses that line further down.
    switch (k) {
      case ftUnlimTracking:
      case ftTrackHorizNSAxis:
      case ftTrackTiltedAxis: first = T("PhiMinMax", toCapital); break;
      case ftTrackHorizAxis:
      case ftTrackSunShield: first = T("TiltMinMax", toCapital); break;
      case ftTrackTwoAxis:
        first = T("TiltMinMax", toCapital);
        second = T("AzimutMinMax", toCapital);
        break;
      case ftTrackVertAxis: first = T("AzimutMinMax", toCapital); break;
      case ftTrackFrameNS:
        first = T("PhiOnFrameMinMax", toCapital);
        second = T("FramePhiMinMax", toCapital);
        break;
      case ftTrackFrameEW:
        first = T("PhiOnFrameMinMax", toCapital);
        second = T("FrameTiltMinMax", toCapital);
        break;
      default: break;
    }
    // Limits 1 and 2 form the first pair, 3 and 4 the second. An undefined limit makes the text
    // empty, and the line is then skipped rather than printed with a missing number.
    const std::string a = LimitPair(p.GetTrackLimAngle(1), p.GetTrackLimAngle(2));
    if (!first.empty() && !a.empty()) sz.AddLine(first, a, DegUnit());
    const std::string b = LimitPair(p.GetTrackLimAngle(3), p.GetTrackLimAngle(4));
    if (!second.empty() && !b.empty()) sz.AddLine(second, b, DegUnit());
  }
  LimitAngles(p, v, sz);
  if (p.UsesShedsElecShadings()) {
    TReportBlockContent& e = sz.AddChild(T("ShadingElectricalEffect"), "TPlanCapteursElecShadings");
    // The cell width is held in metres: 0.156 is printed as 15.6 cm.
    e.AddLine(T("CellSize"), ReStr(p.LargCell * 100, 0, 1), TUnits::UName(uicm));
    e.AddLine(T("StringsInWidth", toCapital), std::to_string(p.NStringLarg), UnitSingleOrPlural(p.NStringLarg));
  }
}

// The option word may carry several of these bits, so the order of the tests is a priority: a file
// marked both synthetic and with measured DNI is reported as synthetic. With none of the bits set
// the answer is Erbs.
std::string DiffuseModelText(uint32_t o) {
  const auto has = [o](int bit) { return ((o >> bit) & 1u) != 0; };
  if (has(meoUndef_3)) return "Erbs, " + T("MonthlyRenorm");
  if (has(meoSynthetic) || has(meoDiffusefromModel)) return "Perez, Meteonorm";
  if (has(meoDNIMeasured)) return T("DNIImported", toCapital);
  if (has(meoDirectHorMeasured)) return T("DHIImported", toCapital);
  if (has(meoDiffHorMeas)) return T("Imported_masc", toCapital);
  return "Erbs";
}

}  // namespace

TReportBlockContent OrientationReportSection(const TPlanCapteurs& p, const TPrintOptions& opt) {
  TReportBlockContent section;
  section.Name = "TPlanCapteursPrint";
  section.Title = T("PVFieldOrientation");
  // Owner and site may each be null; the blocks that depend on them are then skipped while the
  // rest of the section is still built.
  const TCollPlaneOwner* variant = p.Owner();
  if (const TGeoSite* site = p.Site()) {
    if (opt.Has(TPrintOption::proPCSiteName)) AddSiteReportContent(section, *site, {TPrintOption::proObjNameAndComment});
    if (opt.Has(TPrintOption::proPCLocation)) AddSiteReportContent(section, *site, {TPrintOption::proSitLocation});
    if (opt.Has(TPrintOption::proPCAlbedo)) AddSiteReportContent(section, *site, {TPrintOption::proSitAlbedo});
  }
  if (opt.Has(TPrintOption::proPCOrientation)) {
    // Index the orientation block will get, which depends on the site blocks added before it: 3
    // when all three are present, 0 when there are none. The block is found again by this index
    // once the reference below has gone out of scope.
    const size_t oIndex = section.Children.size();
    {
      TReportBlockContent& o = section.AddChild(T("Orientation", toCapital), "TPlanCapteursOrientation");
      OrientationLines(p, o);
    }
    // A tracker describes its wind stow in a separate algorithm block; a fixed plane adds a single
    // line to the orientation block instead.
    if (p.IsTracking()) {
      TReportBlockContent& t = section.AddChild(T("TrackingAlgorithm"), "TPlanCapteursShedTrackDetails");
      t.AddLine(T(p.UsesIrradOptTracking() ? "IrradianceOptimization" : "AstronomicCalculation"));
      if (p.IsBacktracking()) t.AddLine(T("BacktrackingActivated", toCapital));
      if (p.UsesWindStowTracking()) {
        t.AddLine(T("WindStow", toCapital));
        t.AddLine(T("WindStowThresh"), ReStrCompact(p.WindStowTresh, 1), "m/s");
        t.AddLine(T("WindStowPos", toCapital), ReStrCompact(p.WindStowPos, 1), DegUnit());
      }
    } else {
      TReportBlockContent& o = section.Children[oIndex];
      if (p.UsesWindStow) o.AddLine(T("WindStow", toCapital));
      // When orientation is the only thing asked for, the section title is enough and the block's
      // own title is removed. This is an exact comparison of the sets, so one more option keeps
      // the title.
      if (opt == TPrintOptions{TPrintOption::proPCOrientation}) o.Title.clear();
    }
  }
  if (opt.Has(TPrintOption::proPCShedTrackDetails) && variant != nullptr) Configuration(p, *variant, section);
  if (opt.Has(TPrintOption::proPCModels)) {
    TReportBlockContent& m = section.AddChild(T("ModelsUsed", toCapital), "TPlanCapteursUsedModels");
    if (variant != nullptr) {
      m.AddLine(T("Transposition", toCapital), variant->PerezUsedInSimul() ? "Perez" : "Hay", "");
      uint32_t metOptions = 0;
      // The diffuse model is named only if the owner can supply its meteo options; the
      // transposition line needs just the owner, and the circumsolar line below needs neither.
      if (variant->MeteoOptions(metOptions)) m.AddLine(T("Diffuse", toCapital), DiffuseModelText(metOptions), "");
    }
    if (p.TranspositionAlgorithm != trNone)
      m.AddLine(T("Circumsolar", toCapital),
                T(p.TranspositionAlgorithm == trCircSolSeparate ? "CircSolSeparate" : "CircSolWithDiffuse"), "");
  }
  // One column per block, between 1 and 3. An empty section still gets one column, and a fixed
  // plane with three site blocks, orientation and models has five blocks, so three columns.
  const int c = std::clamp(static_cast<int>(section.Children.size()), 1, 3);
  section.ChildColumns = c;
  section.BlockWidth = c;
  return section;
}

// Maps two switches onto the print options, so site and configuration blocks cannot be requested
// this way. Orientation alone yields exactly the one-option set for which a fixed plane's block
// loses its title.
TReportBlockContent OrientationReportSection(const TPlanCapteurs& p, const TPlaneReportOptions& aOptions) {
  TPrintOptions opt;
  if (aOptions.Orientation) opt.Include(TPrintOption::proPCOrientation);
  if (aOptions.Models) opt.Include(TPrintOption::proPCModels);
  return OrientationReportSection(p, opt);
}

namespace {

// The histogram of a distribution by incidence class (fractions of 1), in percent.
TCurveSetContent DiffuseDistributionPlotOf(const std::vector<double>& distrib, int aMode, int n) {
  TCurveSetContent plot;
  if (aMode == 1 || aMode == 2)
    plot.TitleLines.push_back(aMode == 2 ? T("AlbedoFromGroundLevel", toCapital)
                                         : T("IsotropicDiffuseFromSky", toCapital));
  plot.AxisX = {T("IncidenceAngle", toCapital), 0, 90, 10, 2, true};
  double ymax = 0;
  TContentChannel ch;
  ch.Number = 1;
  // One bar per class over its middle 60 % (the plot centres a bar on its abscissa).
  plot.BarWidth = 0.6;
  ch.Kind = TContentCurveKind::ckHisto;
  ch.Line = TContentLine::clSingle;
  ch.Color = aMode == 1 ? 0x00FF00u : aMode == 2 ? 0xFF0000u : 0;  // lime, blue ($BBGGRR), black
  // Width of a class in degrees; n must be at least 1, which both callers ensure. With n = 18 the
  // classes are 5 degrees wide and their bars stand at 2.5, 7.5 and so on up to 87.5.
  const double dx = 90.0 / n;
  for (int k = 0; k < n; ++k) {
    const double y = 100 * distrib[static_cast<size_t>(k)];
    ch.Points.push_back({dx * (k + 0.5), y});
    // The highest bar becomes the top of the vertical axis, so the scale follows the data.
    ymax = std::max(ymax, y);
  }
  plot.Channels.push_back(std::move(ch));
  // The page frame (margins, the four axes drawn, the aspect) is left to the curve-set plot that draws every
  // content plot of the program, so that this histogram has the margins of the IAM tool's other plots.
  plot.AxisY = {T(aMode == 2 ? "AlbedoContribution" : "DiffuseContribution", toCapital), 0, ymax, 0, 2, false};
  return plot;
}

}  // namespace

TCurveSetContent DiffuseDistributionPlot(const TOrientParams& aOrient, int aMode, int aNHSol, int aNAzSol,
                                         int aNAngInc) {
  // A count of zero or less becomes one class, which keeps the division of the 90 degrees defined.
  const int n = std::max(aNAngInc, 1);
  // The calculation is given one entry more than there are classes; the histogram reads only the
  // first n.
  std::vector<double> distrib(static_cast<size_t>(n) + 1, 0.0);
  TOrientCalc::DiffusDistrib_AngInc(aOrient, aMode, aNHSol, aNAzSol, n, distrib);
  return DiffuseDistributionPlotOf(distrib, aMode, n);
}

}  // namespace tarvik

namespace tarvik {

TDiffuseDistribPlot::TDiffuseDistribPlot(const TOrientParams& aOrient, int aNHSol, int aNAzSol, int aNAngInc)
    : Orient(aOrient), fNHSol(aNHSol), fNAzSol(aNAzSol), fNAngInc(std::max(aNAngInc, 1)) {
  // The buffer is sized once, for the class count fixed at construction, and reused by each
  // recalculation.
  fDistrib.assign(static_cast<size_t>(fNAngInc) + 1, 0.0);
}

TCurveSetContent TDiffuseDistribPlot::Paint() {
  // The distribution is recalculated when the stored tilt is below -0.5, which stands for nothing
  // stored yet, or differs from the current one. Exact comparison works because the stored value
  // is copied from the same field. Painting twice at one tilt calculates once.
  if (fInclPlaneA < -0.5 || fInclPlaneA != Orient.InstTilt) {
    TOrientCalc::DiffusDistrib_AngInc(Orient, DistribMode, fNHSol, fNAzSol, fNAngInc, fDistrib);
    fInclPlaneA = Orient.InstTilt;
    // Counts calculations, not paints, so it shows whether the stored distribution was reused.
    ++fComputations;
  }
  TCurveSetContent plot = DiffuseDistributionPlotOf(fDistrib, DistribMode, fNAngInc);
  return plot;
}

}  // namespace tarvik
