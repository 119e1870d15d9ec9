/*
 * These rules turn a plane's field type and backtracking flag into what the dialog shows, and keep
 * the plane consistent when that type changes. The layout is the shared answer: the entry check
 * and the row figures ask it which fields apply before they read the plane, so a field hidden for
 * a type is neither checked nor computed. A change of type reads the values worth keeping, writes
 * the new type's defaults over the plane, then puts the kept values back. The figures that run the
 * plane's own tracking calculations restore its working state afterwards.
 */
#include "ui/project/orientation_rules.h"

#include <cmath>
#include <limits>

#include "project/orientation/coll_plane.h"
#include "site/orient_params.h"
#include "site/tracker_rules.h"
#include "util/core/texts.h"

namespace tarvik::ui {

namespace {

// The kinds between which a change of type carries the tilt and azimuth over.
bool OrRuleIsPlaneKind(TFieldType k) {
  return k == ftHorizontal || k == ftFixedPlane || k == ftSheds || k == ftSunShields || k == ftMultiOrient ||
         k == ftSeasonalTilt;
}

// Sheds, sun shields and unlimited trackers have rows in every case; the other backtracking kinds
// have them only while backtracking is on. Passing false therefore asks about the kind alone.
bool OrRuleHasRows(TFieldType k, bool aBacktracking) {
  return k == ftSheds || k == ftSunShields || k == ftUnlimTracking || (aBacktracking && KindIn(kBacktrackingKinds, k));
}

bool OrRuleHasAxisAzim(TFieldType k) {
  return k == ftUnlimTracking || k == ftTrackHorizNSAxis || k == ftTrackTiltedAxis || k == ftTrackHorizAxis ||
         k == ftTrackSunShield || k == ftTrackFrameNS || k == ftTrackFrameEW;
}

// The plane's own tilt and azimuth, whatever plane kind holds them.
void OrRulePlaneOrientation(const TPlanCapteurs& p, double& bTilt, double& bAzim) {
  // These two kinds hold their orientations in arrays used from index 1; for the seasonal kind
  // index 1 is the summer tilt.
  if (p.FieldType == ftMultiOrient || p.FieldType == ftSeasonalTilt) {
    bTilt = p.InclPlMulti[1];
    bAzim = p.AzimPlMulti[1];
  } else {
    bTilt = p.InclPlR;
    bAzim = p.AzPlR;
  }
}

}  // namespace

TOrientLayout OrientLayoutOf(TFieldType aKind, bool aBacktracking) {
  TOrientLayout l;
  // A backtracking flag on a kind that cannot backtrack is ignored.
  const bool bt = aBacktracking && KindIn(kBacktrackingKinds, aKind);
  switch (aKind) {
    case ftHorizontal:
    case ftFixedPlane: l.Fields = ofTilt | ofAzim; break;
    case ftSeasonalTilt:
      l.Page = tOrientPage::Seasonal;
      l.Fields = ofSeason | ofAzim;
      break;
    case ftMultiOrient:
      l.Page = tOrientPage::Multi;
      l.Fields = ofMulti;
      break;
    case ftSheds:
    case ftSunShields:
      l.Page = tOrientPage::Rows;
      l.Drawing = 2;
      l.Fields = ofTilt | ofAzim | ofPitch | ofTopBand | ofBottomBand | ofNRows | ofLimitAngle | ofGCR;
      break;
    case ftHeteroPlanes:
    case ftHeteroPlane2: l.Page = tOrientPage::Hetero; break;
    // Every kind not named above is laid out as a tracker, so a new fixed kind needs its own case.
    default: {
      l.Page = tOrientPage::Tracker;
      if (KindHasTrackPhi(aKind)) l.Fields |= ofPhiLimits;
      if (KindHasTrackTilt(aKind)) l.Fields |= ofTiltLimits;
      if (KindHasTrackAzim(aKind)) l.Fields |= ofAzimLimits;
      if (aKind == ftTrackTiltedAxis) l.Fields |= ofAxisTilt;
      if (aKind == ftTrackVertAxis) l.Fields |= ofPlaneTilt;
      if (OrRuleHasAxisAzim(aKind)) l.Fields |= ofAxisAzim;
      if (KindIn(kBacktrackingKinds, aKind)) l.Fields |= ofBacktracking;
      if (aKind == ftUnlimTracking || aKind == ftTrackHorizNSAxis || aKind == ftTrackTiltedAxis)
        l.Fields |= ofTrackingLaw;
      if (aKind == ftUnlimTracking) l.Fields |= ofNRows;
      if (aKind == ftTrackHorizNSAxis || aKind == ftTrackTiltedAxis) l.Fields |= ofWindStow;
      // A horizontal N-S axis tracker shows no pitch until backtracking is on, then gains pitch,
      // bands and ground cover ratio. Unlimited trackers show these always, and backtracking adds
      // only their limit angle.
      if (OrRuleHasRows(aKind, bt)) {
        l.Fields |= ofPitch | ofTopBand | ofBottomBand | ofGCR;
        if (aKind == ftUnlimTracking && bt) l.Fields |= ofBTLimit;
      }
      // The trackers' cross-section shows rows turning about their axes: single-axis kinds with rows.
      l.Drawing = (aKind == ftUnlimTracking || ((aKind == ftTrackHorizNSAxis || aKind == ftTrackTiltedAxis) && bt)) ? 3 : 1;
      break;
    }
  }
  return l;
}

TOrientLayout OrientLayoutOf(const TPlanCapteurs& aPlane) {
  return OrientLayoutOf(aPlane.FieldType, (aPlane.Calcul & kPCBacktracking) != 0);
}

std::vector<TFieldType> OfferedFieldTypes(int aCallKind, TFieldType aCurrent) {
  if (aCallKind == kOrientCallMeteoSensor)
    return {ftFixedPlane, ftTrackHorizNSAxis, ftTrackTiltedAxis, ftTrackHorizAxis, ftTrackVertAxis, ftTrackTwoAxis};
  std::vector<TFieldType> kinds{ftFixedPlane,       ftSeasonalTilt,    ftMultiOrient,     ftSheds,
                                ftSunShields,       ftUnlimTracking,   ftTrackHorizNSAxis, ftTrackTiltedAxis,
                                ftTrackHorizAxis,   ftTrackVertAxis,   ftTrackSunShield,  ftTrackTwoAxis,
                                ftTrackFrameNS,     ftTrackFrameEW};
  // The hetero kinds are offered only to a plane that already has one, so that its current type is
  // in the list.
  if (aCurrent == ftHeteroPlanes || aCurrent == ftHeteroPlane2) kinds.push_back(aCurrent);
  return kinds;
}

void ChangeFieldType(TPlanCapteurs& bPlane, TFieldType aKind) {
  const TFieldType old = bPlane.FieldType;
  // Choosing the same type again must not reset the user's entries to defaults.
  if (old == aKind) return;
  double tilt = 0, azim = 0;
  // All that may be kept is read here, before the defaults overwrite it.
  OrRulePlaneOrientation(bPlane, tilt, azim);
  const bool keepOrientation = OrRuleIsPlaneKind(old) && OrRuleIsPlaneKind(aKind);
  // The old backtracking flag counts here: a single tracker's sizes are kept only if it was
  // backtracking. A zero pitch or width is not kept, so the record's sizes stand.
  const bool keepRows = OrRuleHasRows(old, bPlane.IsBacktracking()) && bPlane.Pitch > 0 && bPlane.LargCapt > 0;
  const double pitch = bPlane.Pitch, width = bPlane.LargCapt, top = bPlane.LargHaut, bottom = bPlane.LargBas;
  const bool keepAxis = bPlane.IsTracking() && OrRuleHasAxisAzim(old) && OrRuleHasAxisAzim(aKind);
  const double axisAzim = bPlane.AzimAxe;

  // The new type's record with its defaults, written into the plane: every field the type reads is set.
  TOrientParams o;
  o.SetFieldType(aKind);
  bPlane.FieldType = aKind;
  bPlane.SetDefaultValues();
  bPlane.FromOrientParams(o, 0);
  if (aKind == ftSeasonalTilt) {
    bPlane.InclPlMulti[1] = o.SummerTilt;
    bPlane.InclPlMulti[2] = o.WinterTilt;
    bPlane.AzimPlMulti[1] = bPlane.AzimPlMulti[2] = 0;
  }
  // Kinds that can backtrack get row sizes even though backtracking may be off, so that a pitch
  // and width are there when it is turned on.
  if (OrRuleHasRows(aKind, false) || KindIn(kBacktrackingKinds, aKind)) {
    // Rows the user has not drawn yet take the record's sizes; a single tracker's record has none, its rows for
    // backtracking take those of unlimited trackers.
    if (o.Pitch <= 0) {
      TOrientParams rows;
      rows.SetFieldType(ftUnlimTracking);
      o.Pitch = rows.Pitch;
      o.CollectorWidth = rows.CollectorWidth;
    }
    bPlane.Pitch = o.Pitch;
    bPlane.LargCapt = o.CollectorWidth;
    // Unlimited trackers keep their left and right bands in the fields that other rows use for top
    // and bottom.
    bPlane.LargHaut = aKind == ftUnlimTracking ? o.LeftBandWidth : o.TopBandWidth;
    bPlane.LargBas = aKind == ftUnlimTracking ? o.RightBandWidth : o.BottomBandWidth;
    if (aKind == ftSheds || aKind == ftSunShields) bPlane.NSheds = 5;
  }
  if (keepOrientation) {
    // A fixed plane at tilt 30, azimuth 20 made seasonal gets summer tilt 30 and azimuth 20 for
    // both seasons, while the winter tilt stays the record's.
    if (aKind == ftMultiOrient || aKind == ftSeasonalTilt) {
      bPlane.InclPlMulti[1] = tilt;
      bPlane.AzimPlMulti[1] = azim;
      if (aKind == ftSeasonalTilt) bPlane.AzimPlMulti[2] = azim;
    }
    bPlane.InclPlR = tilt;
    bPlane.AzPlR = azim;
  }
  // This must come after the record's sizes are written, or they would replace the user's.
  if (keepRows) {
    bPlane.Pitch = pitch;
    bPlane.LargCapt = width;
    bPlane.LargHaut = top;
    bPlane.LargBas = bottom;
  }
  if (keepAxis) bPlane.AzimAxe = axisAzim;

  // The flags of the old type that the new one does not have.
  if (!KindIn(kBacktrackingKinds, aKind)) bPlane.Calcul &= ~(kPCBacktracking | kPCIrradOptim);
  if (aKind != ftUnlimTracking && aKind != ftSheds && aKind != ftSunShields) bPlane.Calcul &= ~kPCShedsElec;
  if (aKind != ftTrackHorizNSAxis && aKind != ftTrackTiltedAxis) bPlane.UsesWindStow = false;
  // Called last, once the fields and flags have their final values.
  bPlane.UpdateVariables();
  bPlane.IsDefined = true;
}

// Reports one error at most, the pitch first. A pitch equal to the width is refused too: with a
// width of 4, a pitch of 4 fails and 4.1 passes. A single tracker with backtracking off has no
// pitch field, so its pitch is not checked.
tErrorRec OrientEntryCheck(TPlanCapteurs& aPlane) {
  tErrorRec check;
  const TOrientLayout l = OrientLayoutOf(aPlane);
  if (l.Has(ofPitch) && aPlane.Pitch <= aPlane.GetWidth(true)) {
    check.SetError(efSHT_BTPitchONLtotFarToolow, eoDialog, std::string());
    check.EMessage = T("UiOrientPitchBelowWidth");
  } else if (l.Has(ofMulti) && aPlane.NOrient < 2) {
    check.SetError(efORI_OrientNotDefined, eoDialog);
    check.EMessage = T("UiOrientMultiAtLeastTwo");
  }
  return check;
}

// Figures that do not apply to the type keep the defaults of TRowFigures.
TRowFigures RowFiguresOf(TPlanCapteurs& aPlane) {
  TRowFigures f;
  const TOrientLayout l = OrientLayoutOf(aPlane);
  if (!l.Has(ofPitch)) return f;
  // The ground covered by the collectors themselves, as the report and the sheds drawing give it: the inactive
  // bands are left out (they enter the shading laws, not the ratio the user compares).
  f.GCR = aPlane.GetGCR(false);
  if (l.Has(ofLimitAngle)) f.LimitAngle = aPlane.AngPrfLimSheds(aPlane.Pitch, false);
  if (l.Has(ofBTLimit)) {
    // The operating angle and orientation are put back after the call, so that showing a figure
    // leaves the edited plane as it was.
    const double phi = aPlane.PhiOper, tilt = aPlane.InclPlR, azim = aPlane.AzPlR;
    f.BTStartAngle = aPlane.BackTrackingLimitAngle(true);
    aPlane.PhiOper = phi;
    aPlane.InclPlR = tilt;
    aPlane.AzPlR = azim;
  }
  return f;
}

// Gives NaN for kinds other than the three handled here; test it with std::isnan, as NaN compares
// unequal even to itself.
double TrackerRotationFor(TPlanCapteurs& aPlane, double aSunHeight, double aSunAzim) {
  const double phiOper = aPlane.PhiOper, phiAxe = aPlane.PhiAxe, tilt = aPlane.InclPlR, azim = aPlane.AzPlR;
  const bool bt = aPlane.IsBackTrackingActive, lim = aPlane.IsPhiLimitActive;
  double phi = std::numeric_limits<double>::quiet_NaN();
  if (aPlane.FieldType == ftUnlimTracking) {
    phi = aPlane.PhiUnlimTrackerS(aSunHeight, aSunAzim, true);
  } else if (aPlane.FieldType == ftTrackHorizNSAxis || aPlane.FieldType == ftTrackTiltedAxis) {
    phi = aPlane.SuivAxeOblPhi(aSunHeight, aSunAzim);
  }
  // Restores the angles and both active flags for every kind; an early return added above would
  // skip this and leave the plane at the queried sun position.
  aPlane.PhiOper = phiOper;
  aPlane.PhiAxe = phiAxe;
  aPlane.InclPlR = tilt;
  aPlane.AzPlR = azim;
  aPlane.IsBackTrackingActive = bt;
  aPlane.IsPhiLimitActive = lim;
  return phi;
}

}  // namespace tarvik::ui
