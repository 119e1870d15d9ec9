#pragma once
// What the IAM plot shows: the incidence angle modifier of one TIAM against the angle of incidence (0 to 90
// degrees), the points of its profile when the law uses one, up to three reference laws for comparison, and
// whether (and within which limits) the user may edit the profile's points. The plot layer draws this content
// and passes the mouse edits to the profile editing rules with IAMPlotEditLimits().
#include <cstdint>

#include "components/content/profile_edit_rules.h"
#include "components/content/report_content.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TIAM;

// The comparison switches of the plot (check boxes of the dialogs).
struct TIAMPlotSwitches {
  bool IAMShowFresnelAR = true;   // Fresnel law with anti-reflective layer
  bool IAMShowFresnel = false;    // Fresnel law for smooth glass
  bool IAMShowAshrae = false;     // ASHRAE law
  int Count() const { return (IAMShowFresnelAR ? 1 : 0) + (IAMShowFresnel ? 1 : 0) + (IAMShowAshrae ? 1 : 0); }
};

// Fixed settings of the plot.
inline constexpr int kIAMPlotEffectiveValues = 60;   // values of the effective curve (channel 2)
inline constexpr int kIAMPlotCompareValues = 50;     // values of each comparison curve
inline constexpr int kIAMPlotMaxPoints = 9;          // most points the editing may reach
inline constexpr double kIAMPlotDXMin = 1.0;         // least distance between neighbouring points, degrees
inline constexpr double kIAMPlotPointRadius = 0.8;   // mm
inline constexpr uint32_t kIAMPlotColorEditable = 0x0000FF;  // red: points the user may move
inline constexpr uint32_t kIAMPlotColorFixed = 0xFF0080;     // violet: computed points
inline constexpr uint32_t kIAMPlotNegColor = 50331648;       // the engine's "no separate negative colour"

// Bits of the editable plot's options that the content sets.
inline constexpr int32_t kIAMPlotOptCurve = 1 << 0;
inline constexpr int32_t kIAMPlotOptPoints = 1 << 1;
inline constexpr int32_t kIAMPlotOptDrag = 1 << 4;
inline constexpr int32_t kIAMPlotOptInsertDelete = 1 << 5;
inline constexpr int32_t kIAMPlotOptFixedAxes = 1 << 9;
inline constexpr int32_t kIAMPlotOptRepaint = 1 << 10;

struct TIAMPlotContent {
  // Channel 1: the profile's points (profile laws only); channel 2: the effective curve; channels 3 and up: the
  // comparison curves in drawing order (AR Fresnel, smooth Fresnel, ASHRAE). A dotted line marks y = 1.
  TCurveSetContent Plot;
  bool UsesProfile = false;  // the law is evaluated through the profile (its points are shown)
  bool Editable = false;     // the points may be dragged, inserted and deleted
  uint32_t PointColor = kIAMPlotColorEditable;
  int32_t PlotOptions = 0;   // kIAMPlotOpt* bits
};

// Limits of the mouse edits of the IAM profile: at most 9 points, at least 3, abscissae within 0..90 degrees and
// at least 1 degree apart; every edit recompiles the profile with the IAM's options.
TProfileEditLimits IAMPlotEditLimits();

// The content of the plot for an IAM. aOwnerTakesModuleIAM: the IAM belongs to a sub-array that takes its
// module's IAM (its points are then not editable). aButtonDown: a mouse button is held (the profile is not
// recompiled while a point is dragged). The profile is compiled; the law, the profile and the comment are as
// before the call.
TIAMPlotContent IAMPlotContent(TIAM& aIAM, const TIAMPlotSwitches& aSwitches, bool aOwnerTakesModuleIAM,
                               bool aButtonDown = false);

// One comparison curve of the IAM plot, as it paints it: the law aMode computed with the IAM's own parameters
// (50 values from 0 to 90 degrees), titled and coloured by law. The IAM's law, profile and comment are restored
// afterwards.
TContentChannel PaintProfile(TIAM& aIAM, tIAMMode aMode, int aChannel = 3);

}  // namespace tarvik
