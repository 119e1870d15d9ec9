/*
 * Turns one plane's orientations and the callbacks of a source record into a flat list of coloured
 * text runs. A heading comes first, then for each orientation its position or tracking kind, the
 * sub-arrays with their power and module area, the shading tables, and the message of the area
 * check. Runs are appended in reading order: a label stays on its row and the line pushed after it
 * ends that row. The callbacks may be unset; the counts and figures then read as zero.
 */
#include "simulation/output/params_summary.h"

#include "project/orientation/coll_plane.h"
#include "util/core/texts.h"
#include "util/tags/enum_labels.h"
#include "util/text/number_format.h"

namespace tarvik {

// Exactly 1 kWp still prints in Wp: 0.45 gives "450 Wp", 1 gives "1000 Wp", 3.256 two decimals,
// 7.5 one.
std::string SummaryPNomText(double p) {
  if (p <= 1) return "PNom = " + ReStr(p * 1000, 0, 0) + " Wp";
  if (p <= 5) return "PNom = " + ReStr(p, 0, 2) + " kWp";
  if (p <= 10) return "PNom = " + ReStr(p, 0, 1) + " kWp";
  return "PNom = " + ReStr(p, 0, 0) + " kWp";
}

std::vector<TSummaryRun> ShowParams(const TPlanCapteurs& aPlane, const TParamsSummarySource& s, int aTabMM) {
  std::vector<TSummaryRun> runs;
  auto label = [&](std::string text, uint32_t color) { runs.push_back({std::move(text), color, 8, false, false, aTabMM}); };
  auto line = [&](std::string text, uint32_t color, bool bold = false) {
    runs.push_back({std::move(text), color, 8, bold, true, 0});
  };
  runs.push_back({T(s.SceneDefined ? "CompatibilitySystShd" : "CompatibilitySystDef"), kSummaryBlue, 10, true, true, 0});
  const TFieldType ft = aPlane.FieldType;
  // At least one pass runs, even with no orientation counted; the loop stops at 8.
  const int nOrient = std::max<int>(aPlane.NOrient, 1);
  for (int k = 1; k <= nOrient && k <= 8; ++k) {
    const std::string tiltAzim = T("Tilt_Azim") + " = " + DegStr(aPlane.InclPlMulti[k], 0, 0) + "° / " +
                                 DegStr(aPlane.AzimPlMulti[k], 0, 0) + "°";
    // A range test on the enumerators: the tracking kinds meant here must stay contiguous between
    // these two.
    if (ft >= ftTrackHorizNSAxis && ft <= ftTrackFrameEW) {
      label(T("FullSystem"), kSummaryBlue);
      std::string v = FieldTypeText(ft);
      if (aPlane.IsBacktracking()) v += ", " + T("Backtracking");
      line(v, kSummaryBlack, true);
    } else if (ft == ftSeasonalTilt) {
      label(T(k == 1 ? "SummerOrientation" : "WinterOrientation"), kSummaryBlue);
      line(tiltAzim, kSummaryBlack, true);
    } else {
      label(aPlane.NOrient == 1 ? T("FullSystOrientation") : T("Orientation", toCapital) + " #" + std::to_string(k),
            kSummaryBlue);
      const bool fixed = ft == ftHorizontal || ft == ftFixedPlane || ft == ftMultiOrient || ft == ftSeasonalTilt ||
                         ft == ftSheds || ft == ftSunShields;
      line(fixed ? tiltAzim : T("TrackingSystem"), kSummaryBlack, true);
    }
    // The second seasonal tilt describes the same array, so its counts and areas are not repeated.
    if (!(ft == ftSeasonalTilt && k == 2)) {
      // With a single orientation the callbacks get 0, which stands for all orientations.
      const int o = aPlane.NOrient < 2 ? 0 : k;
      const int nSub = s.NSubArrayOrient ? s.NSubArrayOrient(o) : 0;
      label(nSub == 1 ? "      1 " + T("SubArray") : "      " + std::to_string(nSub) + " " + T("SubArrays"),
            kSummaryBlack);
      const double pNom = s.PNomPV ? s.PNomPV(o) : 0.0;
      const double area = s.ModulesArea ? s.ModulesArea(o) : 0.0;
      // Below 0.1 kWp counts as no sub-array, which also covers an unset callback.
      if (pNom < 0.1)
        line(T("NoSubArrayDefined"), kSummaryRed);
      else
        line(SummaryPNomText(pNom) + ",  " + T("ModulesArea") + " = " + ReStr(area, 0, 0) + " m²", kSummaryBlack);
      if (s.SceneHasFields) {
        label("      " + T("ShadingFields"), kSummaryBlack);
        const int n = s.NTables ? s.NTables(o) : 0;
        if (n > 0)
          line(std::to_string(n) + " " + T("Tables_Module") + ", " + T("TotalRoughArea") + " = " +
                   ReStr(s.SurfActivePC ? s.SurfActivePC(o) : 0.0, 0, 0) + " m²",
               kSummaryBlack);
        else
          line(T("NoShadingFieldsDefined"), kSummaryRed);
      }
    }
    // The check receives the orientation number k itself, not the 0 used above.
    if (s.VerifAreas) {
      const tErrorRec rec = s.VerifAreas(k);
      if (rec.ErrCode != ecNone) line("      " + rec.EMessage, GetErrorColor(rec.ErrCode, kSummaryBlue));
    }
  }
  return runs;
}

}  // namespace tarvik
