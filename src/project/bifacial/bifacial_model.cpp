/*
 * Works out, for rows of sheds or trackers seen in cross-section, the light reaching the ground
 * between them and what their rear and front get back. System values from the plane or the scene
 * pass to the working geometry fOrient; CalculGroundPoints then integrates the sky for points over
 * one pitch, and PrepareHourSums turns those into the sums and tables that SumReflectedFromPoints
 * reads. Position and rotation travel through XPosShed and fOrient, and const methods write a
 * memo, so one model serves one thread at a time. Finished initialisations can be shared through
 * TBiFacialInitCache, behind a mutex.
 */
#include "project/bifacial/bifacial_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <mutex>

#include "base/objects/tag_pv_object.h"
#include "project/bifacial/bifacial.h"
#include "project/orientation/coll_plane.h"
#include "project/scene_link/variant_scene.h"
#include "project/variant/vcalcul.h"
#include "site/geo_site.h"
#include "site/orient_calc.h"
#include "site/sun_position.h"
#include "site/transposition.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/system_folders.h"
#include "util/core/ui_bridge.h"
#include "util/math/math_angles.h"
#include "util/tags/enum_labels.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_real.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

constexpr double kBmPi = 3.141592653589793;
constexpr double kBmTolAngle = 0.008726645;  // half a degree
// The sky grids: height bands and azimuth sectors of the ground points' integrals and of the rear face's.
constexpr int kBmGroundNH = 30, kBmGroundNAz = 45;
// In degrees, the ground grid has 30 x 45 = 1350 cells of 3 by 8, the rear face's 90 x 24 = 2160
// cells of 1 by 15.
constexpr int kBmRearNH = 90, kBmRearNAz = 24;
// The most ground points whose hour values the trackers' sum computes on the stack (a run has 60).
constexpr size_t kTrkPointsOnStack = 256;

// BifiWrapToPitch beyond a pitch either side (below -P or from 2P on): the binary long division fmod does, |x| less
// the pitch times each power of two that fits, largest first. Each subtraction takes m from a value in [m, 2m),
// which is exact (the two within a factor 2), so the remainder is the exact one, as fmod's; it keeps the sign of x,
// a zero one included. Out of line: the hour's loop over the ground points mostly stays within the quick ranges.
[[gnu::noinline]] double WrapFar(double aX, double aPitch) {
  // With x = -13 and a pitch of 6: the doubling stops at 12, 13 - 12 leaves 1, the sign makes it
  // -1, and one pitch more gives 5.
  const double ax = std::fabs(aX);
  double r = 0;
  // The bound keeps the doubling to about 40 turns. An infinite x would double m for ever, so it
  // goes to fmod with the very large ones, and so does a NaN.
  if (ax < 0x1p40 * aPitch) {
    double m = aPitch;
    while (m * 2 <= ax) m *= 2;
    r = ax;
    // Halving undoes the doubling exactly, so the last m subtracted is the pitch itself.
    for (; m >= aPitch; m *= 0.5)
      if (r >= m) r -= m;
    if (aX < 0) r = -r;
  } else {
    r = std::fmod(aX, aPitch);
  }
  // A negative zero is not below zero: it passes here unchanged.
  if (r < 0) r += aPitch;
  return r;
}

inline double BmWrap(double aX, double aPitch) {
  // Without a pitch there is no period to reduce by, so x comes back as it is.
  if (aPitch <= 1e-9) return aX;
  // Within a pitch either side, the remainder without the division: x - P is exact for P <= x < 2P (the two
  // within a factor 2 of each other), and the remainder of |x| < P is x itself; the same values as fmod.
  if (aX >= 0 && aX < aPitch) return aX;
  if (aX >= aPitch && aX < 2 * aPitch) return aX - aPitch;
  // With a pitch of 6 m, 8 gives 2 and -2 gives 4; exactly -6 is left to WrapFar, which returns a
  // zero.
  if (aX < 0 && aX > -aPitch) return aX + aPitch;
  return WrapFar(aX, aPitch);
}

}  // namespace

double BifiWrapToPitch(double aX, double aPitch) { return BmWrap(aX, aPitch); }

// ---- TGroundPoint ----

double TGroundPoint::DiffuseAcceptance(double aPhi) const {
  // aPhi is in radians, the profile's abscissa in degrees. A sheds point, or a tracking one
  // without its profile, answers with the fixed value and does not read aPhi.
  if (isTracking && pDiffuseAccept) return pDiffuseAccept->Interpole(aPhi / kBifiDeg, 1);
  return fDiffuseAccept;
}

// Same choice as DiffuseAcceptance, for the share of the light leaving this point that the rows'
// rear receives.
double TGroundPoint::ViewfactorBack(double aPhi) const {
  if (isTracking && pViewFactBack) return pViewFactBack->Interpole(aPhi / kBifiDeg, 1);
  return fViewFactBack;
}

double TGroundPoint::ViewfactorFront(double aPhi) const {
  if (isTracking && pViewFactFront) return pViewFactFront->Interpole(aPhi / kBifiDeg, 1);
  return fViewFactFront;
}

// A deep copy: the profiles are duplicated, not shared. A null source leaves this point as it was.
void TGroundPoint::CopyInst(const TGroundPoint* aGroundPoint) {
  if (aGroundPoint == nullptr) return;
  isTracking = aGroundPoint->isTracking;
  X = aGroundPoint->X;
  Y = aGroundPoint->Y;
  fDiffuseAccept = aGroundPoint->fDiffuseAccept;
  fViewFactBack = aGroundPoint->fViewFactBack;
  fViewFactFront = aGroundPoint->fViewFactFront;
  // Dropped before the test below, so that a tracking point overwritten by a sheds point does not
  // keep its old profiles.
  pDiffuseAccept.reset();
  pViewFactBack.reset();
  pViewFactFront.reset();
  if (aGroundPoint->isTracking && aGroundPoint->pDiffuseAccept) {
    // A source profile that is missing becomes an empty one of 7 points, so the copy has all three
    // or none; the diffuse profile decides which.
    auto copy = [](const std::unique_ptr<TProfile>& s) {
      auto p = std::make_unique<TProfile>(3, s ? s->NPtsMax : 7);
      if (s) p->CopyInst(s.get());
      return p;
    };
    pDiffuseAccept = copy(aGroundPoint->pDiffuseAccept);
    pViewFactBack = copy(aGroundPoint->pViewFactBack);
    pViewFactFront = copy(aGroundPoint->pViewFactFront);
  }
}

// Bit 0 gives the values at aPhi on one line; bits 1 to 3 give one profile of a tracking point.
// With option 6 (bits 1 and 2) both match and the later one, the rear view factor, is what
// remains.
std::string TGroundPoint::DisplayStr(int aOption, double aPhi) const {
  std::string s;
  if ((aOption & 1) != 0) {
    if (isTracking) s += ReStr(aPhi / kBifiDeg, 6, 1) + "°, ";
    s += "X = " + ReStr(X, 6, 2) + ", Y = " + ReStr(Y, 6, 2) + " m";
    s += ", DiffuseAccept = " + ReStr(DiffuseAcceptance(aPhi), 6, 3);
    s += ", ViewFactBack = " + ReStr(ViewfactorBack(aPhi), 6, 3);
    s += ", ViewFactFront = " + ReStr(ViewfactorFront(aPhi), 6, 3);
  }
  if (isTracking) {
    // Each profile's own line replaces what came before: one option gives one profile.
    const std::pair<int, std::pair<const char*, const TProfile*>> profiles[] = {
        {1 << 1, {" m, DiffuseAccept (Phi) = ", pDiffuseAccept.get()}},
        {1 << 2, {" m,  ViewFactBack (Phi) = ", pViewFactBack.get()}},
        {1 << 3, {" m, ViewFactFront (Phi) = ", pViewFactFront.get()}}};
    for (const auto& [bit, labelled] : profiles) {
      if ((aOption & bit) == 0) continue;
      s = "X =" + ReStr(X, 6, 2) + labelled.first;
      if (const TProfile* prf = labelled.second)
        for (int32_t k = 1; k <= 7 && k <= prf->NPtsEff; ++k) s += ReStr(prf->P(k).Y, 6, 3);
    }
  }
  return s;
}

// ---- TBiFacialShedModel ----

TBiFacialShedModel::TBiFacialShedModel(TObjPV* aParentObj) : TObjPV(pvBiFacialSheds, aParentObj) {
  // The mode is written directly, so the profile has to be built by hand here: SetIAMMode rebuilds
  // it just when the mode differs, and would find nothing to do.
  IAMSheds = std::make_unique<TIAM>(this);
  IAMSheds->IAMMode = imFresnelSmooth;
  IAMSheds->InitProfil(0);
  // The qualified call gives the sheds' defaults, whatever object is being built; the trackers'
  // constructor applies its own afterwards.
  TBiFacialShedModel::InitInst(0);
}

TBiFacialShedModel::~TBiFacialShedModel() = default;

std::unique_ptr<TTaggedObject> TBiFacialShedModel::NewInstance() const {
  return std::make_unique<TBiFacialShedModel>();
}

// Fills the system values with an example plant: rows 3 m wide every 6 m, tilted 25 degrees, lower
// edge at 0.5 x 3 = 1.5 m. The working geometry gets just its kind here; TransferSystemToOper
// brings it the rest.
void TBiFacialShedModel::InitInst(int aOptions) {
  TObjPV::InitInst(aOptions);
  fOrient.SetFieldType(ftSheds);
  InclPlRSyst = 0.43633225;  // 25 degrees
  AzPlRSyst = 0;
  NShedSyst = 10;
  ShedPitchSyst = 6;
  ShedWidthSyst = 3;
  HeightGr = 0.5 * ShedWidthSyst;
  ProfileAngleSyst = 0.3490658;  // 20 degrees
  // Undefined last parameters make the next IsModifParams report a change, so results of the
  // former geometry are not taken for current ones.
  LastYearHourlyPar = LastSimulInitPar = InitLastParams();
  SkyIntegralLog = false;
  SkyIntTilt = fOrient.InstTilt;
  SkyIntAzim = fOrient.InstAzim;
  XPosShed = 0;
  // -1 equals no transparent share from 0 to 1, which tells SumReflectedFromPoints that its
  // running sums are not ready.
  fPreparedTransm = -1;
}

// Of the model's own values the height is the one tagged for the file; pitch, width, tilt and
// azimuth are taken from the system by SetShedsFromSystem.
void TBiFacialShedModel::SetTagList(int aOptions) {
  TObjPV::SetTagList(aOptions);
  TTagList& l = *TagList;
  // A height above the ground as read (m): the NaN of a damaged file is no height (see the shares of TBiFacial).
  l.AddNew<TTagReal>("HeightGr", &HeightGr, l.NSPIndent, kTagOptWriteZero, 3, 4, 1.0)->SetRange(0, 1000);
}

tErrorRec TBiFacialShedModel::Read(TDOSStr& aStream) { return TObjPV::Read(aStream); }

// A source that is not a sheds model leaves this object untouched, base fields included, since the
// cast is tested before the base copies. A trackers model passes the test and gives its shared
// part.
void TBiFacialShedModel::CopyInst(const TObjPV& aSource) {
  const auto* src = dynamic_cast<const TBiFacialShedModel*>(&aSource);
  if (src == nullptr) return;
  TObjPV::CopyInst(aSource);
  InclPlRSyst = src->InclPlRSyst;
  AzPlRSyst = src->AzPlRSyst;
  ShedPitchSyst = src->ShedPitchSyst;
  ShedWidthSyst = src->ShedWidthSyst;
  ShedHeightSyst = src->ShedHeightSyst;
  NShedSyst = src->NShedSyst;
  HeightGr = src->HeightGr;
  ProfileAngleSyst = src->ProfileAngleSyst;
  XPosShed = src->XPosShed;
  GroundPoints = src->GroundPoints;
  fOrient = src->fOrient;
  DiffOnGroundFracVal.CopyInst(&src->DiffOnGroundFracVal);
  // The derived values of the copy are recomputed by its next initialisation.
  LastYearHourlyPar = LastSimulInitPar = InitLastParams();
  // These sums and tables were made for the points just replaced. Emptied, they send
  // SumReflectedFromPoints to its point-by-point path until PrepareHourSums has run again.
  fCumBack.clear();
  fCumFront.clear();
  fPreparedTransm = -1;
  fTrkPts.clear();
  fTrkByPiece.clear();
  fTrkNPts = 0;
}

// Returns a bit per difference: 0 from the base, 16 for another class, 17 to 23 for the height,
// tilt, azimuth, pitch, width, row height and limit angle. Lengths count as equal under 1 cm,
// angles under half a degree: pitches of 6.00 and 6.02 m set bit 20.
uint32_t TBiFacialShedModel::IsEqual(const TObjPV& aRef, uint32_t aCalculMask, bool aCompareComment) const {
  uint32_t d = TObjPV::IsEqual(aRef, aCalculMask, aCompareComment) & 1u;
  const auto* r = dynamic_cast<const TBiFacialShedModel*>(&aRef);
  if (r == nullptr) return d | (1u << 16);
  auto diff = [&](double a, double b, double tol, int bit) {
    if (std::fabs(a - b) >= tol) d |= 1u << bit;
  };
  diff(HeightGr, r->HeightGr, 0.01, 17);
  diff(InclPlRSyst, r->InclPlRSyst, kBmTolAngle, 18);
  diff(AzPlRSyst, r->AzPlRSyst, kBmTolAngle, 19);
  diff(ShedPitchSyst, r->ShedPitchSyst, 0.01, 20);
  diff(ShedWidthSyst, r->ShedWidthSyst, 0.01, 21);
  diff(ShedHeightSyst, r->ShedHeightSyst, 0.01, 22);
  diff(ProfileAngleSyst, r->ProfileAngleSyst, kBmTolAngle, 23);
  return d;
}

// Null for a model that stands alone, such as the working copy of RearDiffuseTable, so the callers
// test it.
TBiFacial* TBiFacialShedModel::BiFacialParent() const { return dynamic_cast<TBiFacial*>(GetParentObj()); }

// A missing variant or a missing scene counts as a scene without fields.
bool TBiFacialShedModel::SceneHasFields(const TVCalcul* aVariant) {
  const TVariantScene* scene = aVariant != nullptr ? aVariant->Scene() : nullptr;
  return scene != nullptr && scene->NFields() != 0;
}

// bWidth is not written when the pitch is refused, so it may be read after a true result.
bool TBiFacialShedModel::SceneRows(const TVCalcul& aVariant, RealI& bPitch, RealI& bWidth) {
  // Flags 0 to 2: the rows' pitches (or widths) agree, or differ only slightly or between fields.
  auto acceptable = [](const RealI& r) { return r.I >= 0 && r.I <= 2; };
  bPitch = aVariant.GetPitch(1, 2);
  if (!acceptable(bPitch)) return false;
  bWidth = aVariant.GetWidth(true);
  return acceptable(bWidth);
}

// Picks one of four cases by the plane's field type and by whether the scene has fields, and
// records it in the parent's ParamsOrigin: no drawn rows, unlimited sheds or trackers, regular
// rows in the scene, or none. It fills the system values, not fOrient.
tErrorRec TBiFacialShedModel::SetShedsFromSystem(bool aUpdate) {
  tErrorRec rec;
  TBiFacial* parent = BiFacialParent();
  const tParamsOrigin savedOrigin = parent != nullptr ? parent->ParamsOrigin : boNone;
  const double savedPitch = ShedPitchSyst, savedWidth = ShedWidthSyst, savedAngle = ProfileAngleSyst;
  TPlanCapteurs* pc = parent != nullptr ? parent->PlanCapt() : nullptr;
  // Without a parent or its plane there is nothing to read: the error goes back and the model's
  // values stay.
  if (pc == nullptr) {
    rec.SetError(efGEN_UndefInstance, {}, "TPlanCapteurs");
    rec.EContext = "TBiFacial.SetShedsFromSystem";
    return rec;
  }
  tParamsOrigin origin = savedOrigin;
  auto planeValues = [&] {
    InclPlRSyst = pc->InclPlR;
    AzPlRSyst = pc->AzPlR;
    NShedSyst = pc->NSheds;
  };
  const TVCalcul* v = parent != nullptr ? parent->VCalcul() : nullptr;
  const bool sceneHasFields = SceneHasFields(v);
  if (pc->FieldType == ftFixedPlane && !sceneHasFields) {
    // Values that already had an origin are kept: the pitch and width come back from the working
    // geometry and are marked as edited. Otherwise the defaults apply.
    if (origin != boNone) {
      TransferOperToSystem();
      origin = boEdited;
    } else {
      InitInst(0);
      origin = boNoShadings;
    }
    // Has to follow InitInst, which writes its own 25 degrees, zero azimuth and 10 rows over the
    // plane's.
    planeValues();
  } else if (pc->FieldType == ftSheds || pc->FieldType == ftUnlimTracking) {
    origin = boUnlimSheds;
    planeValues();
    ShedPitchSyst = pc->Pitch;
    // A row's width is the sum of three widths of the plane: 3 + 0.02 + 0.02 gives 3.04 m.
    ShedWidthSyst = pc->LargCapt + pc->LargHaut + pc->LargBas;
    ProfileAngleSyst = pc->AngPrfLimSheds(pc->Pitch, true);
  } else if (pc->FieldType == ftFixedPlane) {
    // Rows drawn in the scene: the model takes their pitch and width when they are regular enough.
    RealI pitch{}, width{};
    // The variant cannot be null here: a fixed plane gets past the first case when SceneHasFields
    // was true, and that needs a variant with a scene.
    if (SceneRows(*v, pitch, width)) {
      origin = boRegularSheds;
      planeValues();
      ShedPitchSyst = pitch.R;
      ShedWidthSyst = width.R;
      ProfileAngleSyst = v->GetLimitAngle(0).R;
    } else {
      origin = boNone;
    }
  } else {
    origin = boNone;
  }
  if (parent != nullptr) parent->ParamsOrigin = origin;
  // Without aUpdate, the origin, pitch, width and profile angle go back to what they were on
  // entry.
  if (!aUpdate) {
    if (parent != nullptr) parent->ParamsOrigin = savedOrigin;
    ShedPitchSyst = savedPitch;
    ShedWidthSyst = savedWidth;
    ProfileAngleSyst = savedAngle;
  }
  return rec;
}

// ShedWidthSyst is the whole row with its inactive bands, so it goes entirely to the collector
// width and the bands become zero. Bands left from before would be added a second time by
// ShedWidth.
void TBiFacialShedModel::TransferSystemToOper() {
  fOrient.InstTilt = InclPlRSyst;
  fOrient.InstAzim = AzPlRSyst;
  fOrient.Pitch = ShedPitchSyst;
  fOrient.CollectorWidth = ShedWidthSyst;
  fOrient.NSheds = NShedSyst;
  fOrient.TopBandWidth = fOrient.BottomBandWidth = fOrient.LeftBandWidth = fOrient.RightBandWidth = 0;
}

// The way back carries just the pitch and the full width; the tilt, azimuth and row count remain
// the plane's.
void TBiFacialShedModel::TransferOperToSystem() {
  ShedPitchSyst = fOrient.Pitch;
  ShedWidthSyst = fOrient.ShedWidth();
}

// Tells an edited working geometry from the system's. Differences up to 5 cm in pitch and 2 cm in
// width pass as rounding: 6.04 m against 6.00 is unmodified, 6.06 is not.
bool TBiFacialShedModel::ParamsModified() const {
  return std::fabs(fOrient.Pitch - ShedPitchSyst) > 0.05 || std::fabs(fOrient.ShedWidth() - ShedWidthSyst) > 0.02;
}

// Every field gets the undefined value, which lies beyond the tolerances of IsModifParams for a
// real angle or length.
TLastParamsRec TBiFacialShedModel::InitLastParams() {
  TLastParamsRec r;
  r.rInclPlR = r.rAzPlR = r.rPhiOper = r.rAzimAxe = r.rLargShed = r.rPitch = r.rHeightGr = kBifiUndef;
  r.rMinPhi = r.rMaxPhi = kBifiUndef;
  return r;
}

// A snapshot of the working geometry for a later IsModifParams. Both need the same fields: one
// compared but not stored here would hold whatever the record starts with.
TLastParamsRec TBiFacialShedModel::SetLastParams() const {
  TLastParamsRec r;
  r.rInclPlR = fOrient.InstTilt;
  r.rAzPlR = fOrient.InstAzim;
  r.rPhiOper = fOrient.InstPhi;
  r.rAzimAxe = fOrient.AxisAzim;
  r.rLargShed = fOrient.ShedWidth();
  r.rPitch = fOrient.Pitch;
  r.rHeightGr = HeightGr;
  r.rMinPhi = fOrient.MinPhi;
  r.rMaxPhi = fOrient.MaxPhi;
  return r;
}

// Returns 0 when nothing that matters to the kind has moved, otherwise a bit per parameter: a
// pitch going from 6 to 6.5 m gives bit 5, that is 32. Angles have half a degree of tolerance,
// lengths 2 cm.
int TBiFacialShedModel::IsModifParams(const TLastParamsRec& r) const {
  int bits = 0;
  auto angle = [&](double a, double b, int bit) {
    if (std::fabs(a - b) > kBmTolAngle) bits |= 1 << bit;
  };
  auto length = [&](double a, double b, int bit) {
    if (std::fabs(a - b) > 0.02) bits |= 1 << bit;
  };
  angle(fOrient.InstTilt, r.rInclPlR, 0);
  angle(fOrient.InstAzim, r.rAzPlR, 1);
  angle(fOrient.InstPhi, r.rPhiOper, 2);
  angle(fOrient.AxisAzim, r.rAzimAxe, 3);
  length(fOrient.ShedWidth(), r.rLargShed, 4);
  length(fOrient.Pitch, r.rPitch, 5);
  length(HeightGr, r.rHeightGr, 6);
  if (IsTrackersKind()) {
    // Bits 0 to 2 are the tilt, azimuth and rotation, which a tracker changes with the sun; kept,
    // they would ask for a new calculation at every move.
    bits &= ~0x7;
    // The trackers' profiles are sampled over the rotation range: new limits need new profiles.
    angle(fOrient.MinPhi, r.rMinPhi, 7);
    angle(fOrient.MaxPhi, r.rMaxPhi, 8);
  } else if (IsShedsKind()) {
    // Bits 2 and 3 are the rotation and the axis azimuth, which have no part in fixed rows.
    bits &= ~0xC;
  }
  return bits;
}

// Sets the working value beside the recorded one for each parameter, angles turned into degrees by
// the multiplier and lengths left in metres.
std::string TBiFacialShedModel::DisplayParamRec(const TLastParamsRec& r) const {
  auto line = [](const char* label, double v, double rec, int dec, double mult) {
    return std::string(label) + ReStr(v * mult, 6, dec) + " -A =" + ReStr(rec * mult, 6, dec);
  };
  const double deg = 1 / kBifiDeg;
  return line("InclPlR =", fOrient.InstTilt, r.rInclPlR, 1, deg) + "\r\n" +
         line("AzPlR   =", fOrient.InstAzim, r.rAzPlR, 1, deg) + "\r\n" +
         line("PhiOper =", fOrient.InstPhi, r.rPhiOper, 1, deg) + "\r\n" +
         line("AzimAxe =", fOrient.AxisAzim, r.rAzimAxe, 1, deg) + "\r\n" +
         line("LargShed=", fOrient.ShedWidth(), r.rLargShed, 2, 1) + "\r\n" +
         line("Pitch   =", fOrient.Pitch, r.rPitch, 2, 1) + "\r\n" + line("HeightGr=", HeightGr, r.rHeightGr, 2, 1);
}

// ---- Cross-section ----

double TBiFacialShedModel::ProjectToShedLevel(double aX, double aAngPrf) const {
  // Follows the ray from ground position aX up to the level of the rows' lower edges and brings
  // the result back into one pitch. With a height of 1.5 m, a pitch of 6 m and a ray at 45
  // degrees, aX = 1 gives 1 - 1.5 = -0.5, wrapped to 5.5.
  const double tau = TanSafe(aAngPrf);
  // A ray along the ground does not climb to the rows; dividing by its tangent would send x to
  // infinity.
  if (std::fabs(tau) <= 1e-9) return aX;
  const double p = fOrient.Pitch;
  double x = aX;
  if (IsShedsKind()) {
    x = aX - HeightGr / tau;
  } else if (IsTrackersKind()) {
    const double phi = fOrient.InstPhi, w2 = fOrient.ShedWidth() / 2;
    // The height of a tracker is that of its axis, so the lower edge is |sin phi| x half a width
    // below it: with 2.1 m, a 3 m table and 30 degrees, at 2.1 - 0.75 = 1.35 m.
    x = aX - (HeightGr - std::fabs(std::sin(phi) * w2)) / tau;
    // Moves the origin from the axis to the lower edge, which is on the left for phi < 0 and on
    // the right otherwise; the added pitch is removed by the wrap.
    x += phi < 0 ? w2 * std::cos(phi) : p - w2 * std::cos(phi);
  }
  return BmWrap(x, p);
}

// The sky is seen when the ray passes over the upper edges of the rows on both sides, a ray that
// just touches an edge included. For trackers the answer depends on fOrient.InstPhi, which the
// caller has to set first.
bool TBiFacialShedModel::IsSkyVisible(double aX, double aAngPrf) const {
  if (!IsShedsKind() && !IsTrackersKind()) return false;
  const double x = ProjectToShedLevel(aX, aAngPrf);
  return TOrientCalc::AngPrfTopLeftShed(fOrient, x) <= aAngPrf && aAngPrf <= TOrientCalc::AngPrfTopRightShed(fOrient, x);
}

// Two conditions: the ray comes up on the rear side of the plane, and it goes under the
// neighbour's upper edge instead of over it. For sheds tilted 25 degrees the rear side means
// angles below 180 - 25 = 155.
bool TBiFacialShedModel::IsBackVisible(double aX, double a) const {
  if (!IsShedsKind() && !IsTrackersKind()) return false;
  const double x = ProjectToShedLevel(aX, a);
  if (IsShedsKind()) return a < kBmPi - fOrient.InstTilt && a < TOrientCalc::AngPrfTopLeftShed(fOrient, x);
  const double phi = fOrient.InstPhi;
  if (phi < 0) return a < phi + kBmPi && a < TOrientCalc::AngPrfTopLeftShed(fOrient, x);
  // Turned the other way, the rear is met on the right: at 30 degrees of rotation, by rays above
  // 30.
  return a > phi && a > TOrientCalc::AngPrfTopRightShed(fOrient, x);
}

// Mirror of IsBackVisible: the other side of the plane's own line and the opposite edge. The
// comparisons are strict in both, so a ray exactly along the plane meets neither face.
bool TBiFacialShedModel::IsFrontVisible(double aX, double a) const {
  if (!IsShedsKind() && !IsTrackersKind()) return false;
  const double x = ProjectToShedLevel(aX, a);
  if (IsShedsKind()) return a > kBmPi - fOrient.InstTilt && a > TOrientCalc::AngPrfTopRightShed(fOrient, x);
  const double phi = fOrient.InstPhi;
  if (phi >= 0) return a < phi && a < TOrientCalc::AngPrfTopLeftShed(fOrient, x);
  return a > phi + kBmPi && a > TOrientCalc::AngPrfTopRightShed(fOrient, x);
}

// The reference is the direction across the rows: the plane's azimuth for sheds, the axis azimuth
// less 90 degrees for trackers. Computed anew at each call, as the integrals go through many
// directions; the hour's sun has the kept versions further down.
double TBiFacialShedModel::ProfileAngleOf(double aHSol, double aAzSol) const {
  if (IsShedsKind()) return ProfileAngle(aHSol, aAzSol, fOrient.InstAzim);
  if (IsTrackersKind()) return ProfileAngle(aHSol, aAzSol, fOrient.AxisAzim - kBifiHalfPi);
  return 0;
}

// Changes the object IAMSheds points to, which a const method may do. The new mode stays after the
// call, and the profile is rebuilt just when the mode differs, so asking again costs one
// comparison.
void TBiFacialShedModel::SetIAMMode(tIAMMode aMode) const {
  if (IAMSheds && IAMSheds->IAMMode != aMode) {
    IAMSheds->IAMMode = aMode;
    IAMSheds->InitProfil(0);
  }
}

namespace {
// Without an incidence modifier a face takes light fully up to 90 degrees and nothing beyond.
double BmIAM(const TIAM* aIAM, double aAngle) {
  if (aIAM == nullptr || aIAM->IAMMode == imNone) return aAngle < kBifiHalfPi ? 1.0 : 0.0;
  return aIAM->FacteurIAM(aAngle);
}
}  // namespace

// The direction runs from the ground point up to the row. It reaches the rear when it goes along
// the front's normal, so the incidence angle is the one between the two vectors. The clamp keeps a
// product such as 1.0000000002, due to rounding, within the arc cosine's domain.
double TBiFacialShedModel::BackIAMOf(double aHSol, double aAzSol) const {
  const Vecteur s = VectFromHeightAzim(aHSol, aAzSol), n = VectFromZenAzim(fOrient.InstTilt, fOrient.InstAzim);
  return BmIAM(IAMSheds.get(), ArcCos(std::clamp(ProdScal3D(s, n), -1.0, 1.0)));
}

// The front is met by a ray going against its normal, hence the minus sign. For a flat table and a
// ray straight up the product is 1: 0 degrees on the rear, 180 on the front.
double TBiFacialShedModel::FrontIAMOf(double aHSol, double aAzSol) const {
  const Vecteur s = VectFromHeightAzim(aHSol, aAzSol), n = VectFromZenAzim(fOrient.InstTilt, fOrient.InstAzim);
  return BmIAM(IAMSheds.get(), ArcCos(std::clamp(-ProdScal3D(s, n), -1.0, 1.0)));
}

// A weight and not a flag: 0 when the rear is hidden from this point, otherwise the share
// transmitted at that incidence.
double TBiFacialShedModel::IsBackVisibleIAM(double aHSol, double aAzSol) const {
  return IsBackVisibleHA(aHSol, aAzSol) ? BackIAMOf(aHSol, aAzSol) : 0;
}

double TBiFacialShedModel::IsFrontVisibleIAM(double aHSol, double aAzSol) const {
  if (!IsFrontVisibleHA(aHSol, aAzSol)) return 0;
  // With the trace on, this writes a line for every direction that meets the front, so an integral
  // over the whole grid produces a long log.
  if (DebugTraceIsOn()) {
    const Vecteur sv = VectFromHeightAzim(aHSol, aAzSol), n = VectFromZenAzim(fOrient.InstTilt, fOrient.InstAzim);
    const double prod = ProdScal3D(sv, n);
    const double deg = 1 / kBifiDeg;
    WriteLogMsg("XPosShed = " + ReStr(XPosShed, 0, 3) + ", InclPlR = " + ReStr(fOrient.InstTilt * deg, 0, 1) +
                    ", AzPlR = " + ReStr(fOrient.InstAzim * deg, 0, 1) +
                    ", lAngInc = " + ReStr(ArcCos(std::clamp(-prod, -1.0, 1.0)) * deg, 0, 1) +
                    ", lProdScal = " + ReStr(prod, 0, 4),
                "TPlanCapteurs", "IsFrontVisibleIAM", ltDev);
  }
  return FrontIAMOf(aHSol, aAzSol);
}

// Gives the height angle up to which option 8 of IntegraleDiffus counts the sky seen by the rear
// at position aXPos; 0 leaves practically nothing in that azimuth.
double TBiFacialShedModel::ViewAngleRearSheds(double aXPos, double aTiltShed, double aAzimShed, double aAzimSun) const {
  double c = 0, tau = aTiltShed, az = aAzimShed;
  bool mirrored = false;
  const double p = fOrient.Pitch;
  if (IsTrackersKind()) {
    // The bands counted depend on the kind: both side bands for trackers, just the top band for
    // sheds.
    c = fOrient.CollectorWidth + fOrient.LeftBandWidth + fOrient.RightBandWidth;
    const double phi = fOrient.InstPhi;
    if (phi < 0) {
      tau = -phi;
      az = fOrient.AxisAzim - kBifiHalfPi;
      mirrored = true;
    } else {
      tau = phi;
      az = fOrient.AxisAzim + kBifiHalfPi;
    }
  } else if (IsShedsKind()) {
    c = fOrient.CollectorWidth + fOrient.TopBandWidth;
  } else {
    c = fOrient.ShedWidth();
  }
  const double cosD = std::cos(aAzimSun - az);
  // Directions at right angles to the rear's azimuth or behind it see nothing. The test also keeps
  // the divisions below away from a zero cosine and a zero pitch.
  if (cosD <= 0.001 || p <= 1e-9) return 0;
  if ((!mirrored && c - aXPos > 0.01) || (mirrored && aXPos > 0.01))
    return AngleXY(std::sin(tau) * cosD, (c - aXPos) / p + std::cos(tau), 1);
  return AngleXY(c * std::sin(tau), c * std::cos(tau) / cosD, 2);
}

// ---- Sky integral ----

double TBiFacialShedModel::IntegraleDiffus(int aOption, int NHSol, int NAzSol) {
  // Options 5 to 7 take the tabled path while CalculGroundPoints is running, which tests the same
  // directions with the costly parts computed once. With the log wanted they stay here, as the
  // tabled path does not fill SkyIntegralTable.
  if (fTabledGround && !SkyIntegralLog && aOption >= 5 && aOption <= 7 && (IsShedsKind() || IsTrackersKind()))
    return GroundIntegralTabled(aOption, NHSol, NAzSol);
  // Where a failure happened, for its report: 0 before the loops, 1 in them, 2 direction, 3 weight, 4 visibility,
  // 5 sums, 6 and 7 after the loops.
  int stage = 0, i = 0, j = 0;
  try {
    const double savedTilt = fOrient.InstTilt, savedAzim = fOrient.InstAzim;
    // Records the orientation the integral was made for; SaveInit keeps these with the results.
    SkyIntTilt = fOrient.InstTilt;
    SkyIntAzim = fOrient.InstAzim;
    SkyIntNormPlane = VectFromZenAzim(fOrient.InstTilt, fOrient.InstAzim);
    NHSol = std::max(NHSol, 1);
    NAzSol = std::max(NAzSol, 1);
    // For 30 bands dH is 3 degrees and the first direction lies at its middle, 1.5. The constants
    // fall slightly short of a quarter and a full turn, and SkyTableFor has to use the same ones
    // to give the same sums.
    const double dH = 1.5707961 / NHSol, dAz = 6.2831844 / NAzSol;
    if (SkyIntegralLog) {
      // Row 0 holds the heights and column 0 the azimuths, hence one more of each; the cells with
      // both indices from 1 hold the values.
      SkyIntegralTable.assign(static_cast<size_t>(NAzSol) + 1,
                              std::vector<double>(static_cast<size_t>(NHSol) + 1, 0.0));
      for (int k = 1; k <= NHSol; ++k) SkyIntegralTable[0][static_cast<size_t>(k)] = dH * (k - 0.5);
    } else {
      SkyIntegralTable.clear();
    }
    // The ground options weigh a direction by its incidence on a horizontal surface, the others by
    // its incidence on the plane.
    const bool ground = aOption >= 5 && aOption <= 8;
    double s = 0, sv = 0;
    stage = 1;
    for (i = 1; i <= NHSol; ++i) {
      const double h = (i - 0.5) * dH;
      for (j = 1; j <= NAzSol; ++j) {
        // The sectors go round from the plane's azimuth less 180 degrees, so the grid is symmetric
        // about the plane; the two lines below bring the azimuth back within half a turn.
        double az = fOrient.InstAzim - kBmPi + (j - 0.5) * dAz;
        if (az < -kBmPi) az += 2 * kBmPi;
        if (az > kBmPi) az -= 2 * kBmPi;
        if (SkyIntegralLog && i == 1) SkyIntegralTable[static_cast<size_t>(j)][0] = az;
        stage = 2;
        double c = 0;
        if (ground)
          c = std::sin(h);
        else
          c = CosIncidence(h, az, fOrient.InstTilt, fOrient.InstAzim);
        // The cell's solid angle, cos(h) dH dAz, times the cosine of incidence: an even sky gives
        // the surface this much.
        const double w = dH * dAz * std::cos(h) * c;
        stage = 3;
        // Directions behind the surface enter neither sum, so the result is a share of the sky in
        // front of it.
        if (c <= 1e-9) continue;
        double v = 1;
        switch (aOption) {
          case 5: v = IsSkyVisibleHA(h, az) ? 1 : 0; break;
          case 6: v = IsBackVisibleIAM(h, az); break;
          case 7:
            v = IsFrontVisibleIAM(h, az);
            // With the log on, option 7 keeps the profile angle of the right row's upper edge for
            // each direction, not the visibility.
            if (SkyIntegralLog)
              SkyIntegralTable[static_cast<size_t>(j)][static_cast<size_t>(i)] =
                  TOrientCalc::AngPrfTopRightShed(fOrient, ProjectToShedLevel(XPosShed, ProfileAngleOf(h, az)));
            break;
          case 8:
            // Without an IAM the rear face takes the whole sky it sees, the horizon's edge included.
            v = h > ViewAngleRearSheds(XPosShed, fOrient.InstTilt, fOrient.InstAzim, az) ? 0
                : IAMSheds == nullptr || IAMSheds->IAMMode == imNone        ? 1
                                                                             : IAMSheds->FacteurIAM(1.57079633 - h);
            break;
          default: break;
        }
        stage = 4;
        s += w;
        sv += w * v;
        stage = 5;
      }
    }
    stage = 6;
    fOrient.InstTilt = savedTilt;
    fOrient.InstAzim = savedAzim;
    // With no direction counted, both sums are zero: dividing by 1 gives 0 instead of a NaN.
    if (s == 0) s = 1;
    stage = 7;
    // Option 0 is the view factor of an open sky, about 1 for a horizontal plane and (1 + cos 30)
    // / 2 = 0.933 for one tilted 30 degrees. The others are weighted means of v; an option without
    // a case of its own keeps v = 1 and gives 1.
    return aOption == 0 ? s / kBmPi : sv / s;
  } catch (const std::exception& e) {
    ReportError(std::string(e.what()) + "\r\nOpt = " + std::to_string(aOption) + ", NHSol = " +
                    std::to_string(NHSol) + ", NAzSol = " + std::to_string(NAzSol) + ", PosErr = " +
                    std::to_string(stage) + ", I = " + std::to_string(i) + ", J = " + std::to_string(j),
                "TPlanCapteurs", "IntegraleDiffus");
    // The report adds where it happened; the exception itself still goes on to the caller.
    throw;
  }
}

// Returns the table of these angles, making it at first use. Height, pitch and width are not in
// the comparison although the cells depend on the height and the width, so the list has to be
// emptied when they change, as CalculGroundPoints does. The reference holds until the next table
// is added, since the list may then move.
const TBiFacialShedModel::TSkyTable& TBiFacialShedModel::SkyTableFor(int aOption, int NHSol, int NAzSol) {
  const TOrientParams& o = fOrient;
  const int iam = IAMSheds ? static_cast<int>(IAMSheds->IAMMode) : -1;
  // Compares the bits, so a table serves exactly the angles it was made with.
  auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (const TSkyTable& t : fSkyTables)
    if (t.Option == aOption && t.NH == NHSol && t.NAz == NAzSol && same(t.Tilt, o.InstTilt) &&
        same(t.Azim, o.InstAzim) && same(t.Phi, o.InstPhi) && t.IAMMode == iam)
      return t;
  TSkyTable t;
  t.Option = aOption;
  t.NH = NHSol;
  t.NAz = NAzSol;
  t.Tilt = o.InstTilt;
  t.Azim = o.InstAzim;
  t.Phi = o.InstPhi;
  t.IAMMode = iam;
  // The directions and weights of IntegraleDiffus, and what its visibility tests compute before the point.
  const double dH = 1.5707961 / NHSol, dAz = 6.2831844 / NAzSol;
  const double phi = o.InstPhi, w2 = o.ShedWidth() / 2;
  t.Cells.reserve(static_cast<size_t>(NHSol) * static_cast<size_t>(NAzSol));
  for (int i = 1; i <= NHSol; ++i) {
    const double h = (i - 0.5) * dH;
    for (int j = 1; j <= NAzSol; ++j) {
      double az = o.InstAzim - kBmPi + (j - 0.5) * dAz;
      if (az < -kBmPi) az += 2 * kBmPi;
      if (az > kBmPi) az -= 2 * kBmPi;
      const double c = std::sin(h);
      const double w = dH * dAz * std::cos(h) * c;
      // The same threshold as in IntegraleDiffus: a cell kept by one and dropped by the other
      // would make their results differ.
      if (c <= 1e-9) continue;
      TSkyCell cell;
      cell.W = w;
      const double a = ProfileAngleOf(h, az);
      cell.A = a;
      const double tau = TanSafe(a);
      // Marks the rays ProjectToShedLevel leaves unprojected, for which no offset can be divided
      // out.
      cell.Flat = std::fabs(tau) <= 1e-9;
      if (cell.Flat)
        cell.Q = 0;
      else if (IsShedsKind())
        cell.Q = HeightGr / tau;
      else
        cell.Q = (HeightGr - std::fabs(std::sin(phi) * w2)) / tau;
      // The face's side of the plane and the incidence do not depend on the ground point, so they
      // are settled here for all points. Option 5 uses neither.
      if (aOption == 6) {
        cell.Pre = IsShedsKind() ? a < kBmPi - o.InstTilt : (phi < 0 ? a < phi + kBmPi : a > phi);
        cell.Iam = BackIAMOf(h, az);
      } else if (aOption == 7) {
        cell.Pre = IsShedsKind() ? a > kBmPi - o.InstTilt : (phi >= 0 ? a < phi : a > phi + kBmPi);
        cell.Iam = FrontIAMOf(h, az);
      }
      t.Cells.push_back(cell);
    }
  }
  // Moved in, as a full ground grid holds up to 1350 cells.
  fSkyTables.push_back(std::move(t));
  return fSkyTables.back();
}

// Does for one ground point what does depend on it: the projection and the edges' angles. The sums
// run in the order of IntegraleDiffus, so that both paths add the same terms alike.
double TBiFacialShedModel::GroundIntegralTabled(int aOption, int NHSol, int NAzSol) {
  SkyIntTilt = fOrient.InstTilt;
  SkyIntAzim = fOrient.InstAzim;
  SkyIntNormPlane = VectFromZenAzim(fOrient.InstTilt, fOrient.InstAzim);
  // Emptied as the other path does without a log, so that no table of an earlier integral is left.
  SkyIntegralTable.clear();
  NHSol = std::max(NHSol, 1);
  NAzSol = std::max(NAzSol, 1);
  const TSkyTable& t = SkyTableFor(aOption, NHSol, NAzSol);
  // The rows' edges as ProjectToShedLevel and TOrientCalc's upper-edge profile angles give them: the point's
  // projection x' = wrap(x - Q + R); the left edge's angle AngleUp(Y, x' - L), the right one's
  // pi - AngleUp(Y, (P - x') + Rt).
  const TOrientParams& o = fOrient;
  const double p = o.Pitch, wt = o.ShedWidth(), w2 = wt / 2, phi = o.InstPhi;
  const bool sheds = IsShedsKind();
  double r = 0, y = 0, l = 0, rt = 0;
  if (sheds) {
    // y is the height of a row's upper edge over its lower one, l the horizontal distance between
    // them: a 3 m row at 25 degrees gives 1.268 and 2.719 m.
    y = wt * std::sin(o.InstTilt);
    l = wt * std::cos(o.InstTilt);
    rt = wt * std::cos(o.InstTilt);
  } else {
    // Same shift as in ProjectToShedLevel. Turned to phi >= 0, a table has its upper edge on the
    // other side of the lower one, hence the negative distances: at 30 degrees, y = 1.5 and l =
    // -2.598 m for 3 m.
    r = phi < 0 ? w2 * std::cos(phi) : p - w2 * std::cos(phi);
    y = phi < 0 ? wt * std::sin(-phi) : wt * std::sin(phi);
    l = phi < 0 ? wt * std::cos(phi) : -(wt * std::cos(phi));
    rt = phi < 0 ? wt * std::cos(phi) : -(wt * std::cos(phi));
  }
  const double x0 = XPosShed;
  auto project = [&](const TSkyCell& c) {
    if (c.Flat) return x0;
    double x = x0 - c.Q;
    if (!sheds) x += r;
    return BmWrap(x, p);
  };
  // For x' = 5.5 with the 3 m rows at 25 degrees every 6 m, the left edge is seen at atan(1.268 /
  // 2.781) = 24.5 degrees and the right one at 180 - 21.5 = 158.5; a ray at 45 passes between them
  // and sees the sky.
  auto left = [&](double x) { return AngleXY(y, x - l, 3); };
  auto right = [&](double x) { return kBmPi - AngleXY(y, p - x + rt, 3); };
  // The faces' edge: rear of sheds and of trackers turned east (phi < 0) below the left edge, else above the right
  // one; front of sheds and of trackers turned east above the right edge, else below the left one.
  const bool backLeft = sheds || phi < 0, frontRight = sheds || phi < 0;
  double s = 0, sv = 0;
  for (const TSkyCell& c : t.Cells) {
    double v = 0;
    if (aOption == 5) {
      const double x = project(c);
      v = left(x) <= c.A && c.A <= right(x) ? 1 : 0;
    } else if (c.Pre) {
      const double x = project(c);
      bool seen = false;
      if (aOption == 6)
        seen = backLeft ? c.A < left(x) : c.A > right(x);
      else
        seen = frontRight ? c.A > right(x) : c.A < left(x);
      v = seen ? c.Iam : 0;
    }
    // Added for hidden directions too: the result is a share of the whole sky and not of the part
    // seen.
    s += c.W;
    sv += c.W * v;
  }
  if (s == 0) s = 1;
  return sv / s;
}

// The share of an even sky's horizontal diffuse that reaches ground position aX past the rows.
// XPosShed is how the visibility tests learn the position, and it stays set after the call.
double TBiFacialShedModel::GroundDiffuseAcceptance(double aX, double aPhiOper) {
  XPosShed = aX;
  if (IsShedsKind()) return IntegraleDiffus(5, kBmGroundNH, kBmGroundNAz);
  if (!IsTrackersKind()) return 0;
  const double saved = fOrient.InstPhi;
  // The visibility tests read the rotation from fOrient, so it is lent for the integral and put
  // back.
  fOrient.InstPhi = aPhiOper;
  const double r = IntegraleDiffus(5, kBmGroundNH, kBmGroundNAz);
  fOrient.InstPhi = saved;
  return r;
}

namespace {
// The view factor of one face from ground position aX, option 6 for the rear and 7 for the front.
// Sheds do not read aPhi.
double BmViewFactor(TBiFacialShedModel& m, double aX, double aPhi, int aOption) {
  m.XPosShed = aX;
  TOrientParams& o = m.OrientParams();
  if (m.IsShedsKind()) return m.IntegraleDiffus(aOption, kBmGroundNH, kBmGroundNAz);
  if (!m.IsTrackersKind()) return 0;
  const double saved = o.InstPhi;
  o.InstPhi = aPhi;
  // A turned table is a plane tilted by the absolute rotation and facing 90 degrees to one side of
  // its axis: with the axis at 0, phi = -30 degrees gives tilt 30 and azimuth -90.
  o.InstTilt = std::fabs(aPhi);
  o.InstAzim = aPhi < 0 ? o.AxisAzim - kBifiHalfPi : o.AxisAzim + kBifiHalfPi;
  const double r = m.IntegraleDiffus(aOption, kBmGroundNH, kBmGroundNAz);
  // The rotation goes back, while the tilt and azimuth stay on the last one asked for. SaveInit
  // keeps them, so a restored model ends in the state a computed one has.
  o.InstPhi = saved;
  return r;
}
}  // namespace

double TBiFacialShedModel::ViewFactorBack(double aX, double aPhi) { return BmViewFactor(*this, aX, aPhi, 6); }
double TBiFacialShedModel::ViewFactorFront(double aX, double aPhi) { return BmViewFactor(*this, aX, aPhi, 7); }

// Mean of the points' stored rear view factors, without any new integral, so CalculGroundPoints
// has to come first; 0 when there are no points.
double TBiFacialShedModel::ViewFactorBackGlobal(double aPhi) const {
  if (GroundPoints.empty()) return 0;
  double s = 0;
  for (const TGroundPoint& g : GroundPoints) s += g.ViewfactorBack(aPhi);
  return s / static_cast<double>(GroundPoints.size());
}

// The same mean for the front.
double TBiFacialShedModel::ViewFactorFrontGlobal(double aPhi) const {
  if (GroundPoints.empty()) return 0;
  double s = 0;
  for (const TGroundPoint& g : GroundPoints) s += g.ViewfactorFront(aPhi);
  return s / static_cast<double>(GroundPoints.size());
}

namespace {
// Averages new integrals between x1 and x2 at the start of each step, x2 itself left out. From 0
// to 3 m that is 15 samples 0.2 m apart; from 0 to 0.5 m the step is held at 0.1 m and 5 samples
// are enough.
double BmAverage(TBiFacialShedModel& m, double x1, double x2, double aPhi, bool aBack) {
  double step = (x2 - x1) / 15;
  int n = 15;
  if (step < 0.1) {
    step = 0.1;
    n = static_cast<int>(std::lround((x2 - x1) / 0.1));
  }
  // An empty or reversed interval still takes one sample, at x1, which avoids a division by zero.
  n = std::max(n, 1);
  double s = 0;
  for (int k = 1; k <= n; ++k) {
    const double x = x1 + (k - 1) * step;
    s += aBack ? m.ViewFactorBack(x, aPhi) : m.ViewFactorFront(x, aPhi);
  }
  return s / n;
}
}  // namespace

double TBiFacialShedModel::ViewFactorBackAverage(double x1, double x2, double aPhi) {
  return BmAverage(*this, x1, x2, aPhi, true);
}
double TBiFacialShedModel::ViewFactorFrontAverage(double x1, double x2, double aPhi) {
  return BmAverage(*this, x1, x2, aPhi, false);
}

// The way of the diffuse light by one ground point: down to the ground, reflected, up to the rear.
// A share of 0.5, an albedo of 0.3 and a view factor of 0.4 give 0.06. The albedo is the parent's,
// so without one the result is 0.
double TBiFacialShedModel::DiffuseOnBackFactor(double aX, double aPhi) {
  const TBiFacial* parent = BiFacialParent();
  if (parent == nullptr) return 0;
  return GroundDiffuseAcceptance(aX, aPhi) * parent->GetGroundAlbedoYear() * ViewFactorBack(aX, aPhi);
}

// ---- Ground points ----

int TBiFacialShedModel::ChooseNGroundPoints(bool aSimul) const {
  // A run uses fewer points than the display. Each tracker point needs 7 rotations x 3 integrals,
  // so 60 points make 1260 integrals, against 300 for 100 points of sheds.
  if (aSimul) return IsTrackersKind() ? 60 : 100;
  if (IsTrackersKind()) return 31;
  return IsShedsKind() ? 400 : 100;
}

// Replaces the ground points by new ones spread evenly over a pitch and computes the three factors
// of each from the working geometry. Whatever was derived from the old points is dropped at the
// end, so PrepareHourSums has to follow before the quick sums can be used.
void TBiFacialShedModel::CalculGroundPoints(bool aSimul) {
  const uint64_t startTick = TickCount64();
  const bool trace = DebugTraceIsOn();
  GroundPoints.clear();
  // Every point of the pitch integrates over the same few working geometries.
  fSkyTables.clear();
  // Sends the integrals below to the tables. This holds while height, pitch and width stand still,
  // so the flag is taken back after the loop.
  fTabledGround = true;
  const int n = ChooseNGroundPoints(aSimul);
  const double p = fOrient.Pitch;
  // Both ends of the pitch are points: 100 points over 6 m are 6 / 99 = 0.0606 m apart.
  const double step = p / (n - 1);
  GroundPoints.resize(static_cast<size_t>(n));
  for (int k = 1; k <= n; ++k) {
    TGroundPoint& g = GroundPoints[static_cast<size_t>(k - 1)];
    const double x = step * (k - 1);
    if (IsTrackersKind()) {
      // Tracker positions count from the axis, from -P/2 to P/2, those of sheds from a lower edge,
      // from 0 to P. ProjectToShedLevel relies on this difference.
      g.X = x - p / 2;
      XPosShed = g.X;
      g.pDiffuseAccept = std::make_unique<TProfile>(3, 7);
      g.pViewFactBack = std::make_unique<TProfile>(3, 7);
      g.pViewFactFront = std::make_unique<TProfile>(3, 7);
      g.isTracking = true;
      // Seven rotations over the range: limits of -60 and 60 degrees give steps of 20. The floor
      // of one degree keeps the profile's abscissas apart when the limits coincide.
      const double dphi = std::max((fOrient.MaxPhi - fOrient.MinPhi) / 6, kBifiDeg);
      for (int m = 1; m <= 7; ++m) {
        const double phi = fOrient.MinPhi + (m - 1) * dphi;
        // Stored against degrees, which is what DiffuseAcceptance and the view factors look up.
        g.pDiffuseAccept->AddPoint(phi / kBifiDeg, GroundDiffuseAcceptance(g.X, phi));
        g.pViewFactBack->AddPoint(phi / kBifiDeg, ViewFactorBack(g.X, phi));
        g.pViewFactFront->AddPoint(phi / kBifiDeg, ViewFactorFront(g.X, phi));
      }
      g.pDiffuseAccept->Compile(kPrfOptNoLog);
      g.pViewFactBack->Compile(kPrfOptNoLog);
      g.pViewFactFront->Compile(kPrfOptNoLog);
    } else if (IsShedsKind()) {
      g.X = x;
      XPosShed = x;
      g.fDiffuseAccept = GroundDiffuseAcceptance(x, 0);
      g.fViewFactBack = ViewFactorBack(x, 0);
      g.fViewFactFront = ViewFactorFront(x, 0);
      g.isTracking = false;
    }
    if (trace)
      WriteLogMsg("lNoP =" + IntStr(k, 3) + g.DisplayStr(1, 0) + ", " + ElapsedSecStr(startTick, 3),
                  "TBiFacialShedModel", "CalculGroundPoints", ltDev);
  }
  fTabledGround = false;
  fSkyTables.clear();
  // Clearing frees the cells; this also asks for the list's own storage to be given back, since
  // the hours do not use it.
  fSkyTables.shrink_to_fit();
  fPreparedTransm = -1;
  fTrkPts.clear();
  fTrkByPiece.clear();
  fTrkNPts = 0;
}

// Mean of the points' diffuse acceptance, all points weighing the same as they are evenly spread.
// It needs CalculGroundPoints first and gives 0 without points.
void TBiFacialShedModel::CalculDiffOnGroundFractionSheds() {
  if (GroundPoints.empty()) {
    DiffOnGroundFracAver = 0;
    return;
  }
  double s = 0;
  for (const TGroundPoint& g : GroundPoints) s += g.DiffuseAcceptance(0);
  DiffOnGroundFracAver = s / static_cast<double>(GroundPoints.size());
}

// ---- Ground reflection ----

namespace {
// One ground point's contribution to a face: the light it receives, times the albedo, times its
// view factor. With 800 W/m2 global, 200 diffuse, an acceptance of 0.5, 10 % transparency, albedo
// 0.3 and view factor 0.4, a sunlit point gives (600 + 200 x 0.55) x 0.3 x 0.4 = 85.2.
double BmFromPoint(TBiFacialShedModel& m, double aAngPrf, double aPhi, double aGlobH, double aDiffH, double aT,
                   double aAlbedo, const TGroundPoint* g, bool aBack) {
  // Hours of 5 W/m2 or less count as dark, and a beam of 4 or less is neglected below.
  // SumReflectedFromPoints has the same two limits, so a point and the sum agree.
  if (aGlobH <= 5 || g == nullptr) return 0;
  const double d = g->DiffuseAcceptance(aPhi);
  const double beam = aGlobH - aDiffH;
  double b = 0;
  if (beam > 4) {
    TOrientParams& o = m.OrientParams();
    const double saved = o.InstPhi;
    // IsSkyVisible reads the rotation from the geometry, so the hour's is lent for the test.
    o.InstPhi = aPhi;
    // A shaded point still gets the part of the beam that passes through the rows' transparent
    // share.
    b = m.IsSkyVisible(g->X, aAngPrf) ? beam : beam * aT;
    o.InstPhi = saved;
  }
  const double vf = aBack ? g->ViewfactorBack(aPhi) : g->ViewfactorFront(aPhi);
  return (b + aDiffH * (d + aT * (1 - d))) * aAlbedo * vf;
}
}  // namespace

double TBiFacialShedModel::GlobalBackFromPoint(double aAngPrf, double aPhi, double aGlobH, double aDiffH, double aT,
                                               double aAlbedo, const TGroundPoint* g) {
  return BmFromPoint(*this, aAngPrf, aPhi, aGlobH, aDiffH, aT, aAlbedo, g, true);
}

double TBiFacialShedModel::GlobalFrontFromPoint(double aAngPrf, double aPhi, double aGlobH, double aDiffH, double aT,
                                                double aAlbedo, const TGroundPoint* g) {
  return BmFromPoint(*this, aAngPrf, aPhi, aGlobH, aDiffH, aT, aAlbedo, g, false);
}

// Turns the test of IsSkyVisible into an interval of x', the same for all points of one sun
// position, so a point costs one wrap and two comparisons. For trackers, fOrient.InstPhi has to be
// the hour's rotation already.
TBiFacialShedModel::TSkyWindow TBiFacialShedModel::SkyWindow(double aAngPrf) const {
  TSkyWindow w;
  const double tau = TanOf(aAngPrf);
  if ((!IsShedsKind() && !IsTrackersKind()) || std::fabs(tau) <= 1e-9 || fOrient.Pitch <= 1e-9) {
    // Exact means that no interval can be given, the ray being flat or the geometry having no
    // pitch or another kind: the caller then asks IsSkyVisible for each point.
    w.Exact = true;
    return w;
  }
  const double p = fOrient.Pitch, wt = fOrient.ShedWidth();
  // The ray from x' at the lower edges' level reaches the sky between the upper edge of the row in front
  // (seen at or below the ray when x' >= D + Y / tan a) and that of the row behind (x' <= that + P).
  double dx = 0, dy = 0;
  if (IsShedsKind()) {
    double cosT = 1, sinT = 0;
    TiltTrig(cosT, sinT);
    dx = wt * cosT;
    dy = wt * sinT;
    // The whole way from a ground position to x' in one number, x' = wrap(x - Shift); the
    // trackers' version includes the move to the lower edge.
    w.Shift = HeightGr / tau;
  } else {
    const double phi = fOrient.InstPhi, cp = std::cos(phi), sp = std::sin(phi);
    dx = phi < 0 ? wt * cp : -wt * cp;
    dy = wt * std::sin(std::fabs(phi));
    const double w2 = wt / 2;
    w.Shift = (HeightGr - std::fabs(sp * w2)) / tau - (phi < 0 ? w2 * cp : p - w2 * cp);
  }
  // For 3 m rows at 25 degrees, 1.5 m up, a pitch of 6 m and the sun at 45 degrees: Shift = 1.5,
  // Lo = 2.719 + 1.268 = 3.987, Hi = 9.987. The ground point at 1 m has x' = 5.5 and is lit.
  w.Lo = dx + dy / tau;
  w.Hi = w.Lo + p;
  return w;
}

// The window must come from SkyWindow for the same profile angle and rotation; here just the point
// changes.
bool TBiFacialShedModel::InWindow(const TSkyWindow& aWindow, double aX, double aAngPrf) const {
  if (aWindow.Exact) return IsSkyVisible(aX, aAngPrf);
  const double x = BmWrap(aX - aWindow.Shift, fOrient.Pitch);
  return x >= aWindow.Lo && x <= aWindow.Hi;
}

// Gathers the points' profiles in flat arrays so that the hour finds the rotation's piece once for
// all of them. If one profile is missing or differs in its abscissas, the tables stay empty and
// each point interpolates its own.
void TBiFacialShedModel::PrepareTrackerTable() {
  fTrkPts.clear();
  fTrkByPiece.clear();
  fTrkNPts = 0;
  if (!IsTrackersKind() || GroundPoints.empty() || !GroundPoints[0].pDiffuseAccept) return;
  const TProfile& first = *GroundPoints[0].pDiffuseAccept;
  const int32_t nk = first.NPtsEff;
  if (nk < 2) return;
  // The abscissas must be exactly equal, because one piece number and one distance will serve
  // every profile.
  auto sameKnots = [&](const std::unique_ptr<TProfile>& p) {
    if (!p || p->NPtsEff != nk || p->Mode != first.Mode || p->Pts.size() < static_cast<size_t>(nk)) return false;
    for (int32_t i = 0; i < nk; ++i)
      if (p->Pts[static_cast<size_t>(i)].X != first.Pts[static_cast<size_t>(i)].X) return false;
    return true;
  };
  std::vector<TProfilePoint> pts;
  pts.reserve(GroundPoints.size() * 3 * static_cast<size_t>(nk));
  for (const TGroundPoint& g : GroundPoints) {
    for (const std::unique_ptr<TProfile>* p : {&g.pDiffuseAccept, &g.pViewFactBack, &g.pViewFactFront}) {
      if (!g.isTracking || !sameKnots(*p)) return;
      pts.insert(pts.end(), (*p)->Pts.begin(), (*p)->Pts.begin() + nk);
    }
  }
  // Written after all profiles have passed, so that an early return cannot leave half a table. The
  // points of quantity j of ground point k start at (3k + j) x nk.
  fTrkPts = std::move(pts);
  fTrkNPts = nk;
  fTrkMode = first.Mode;
  const size_t n = GroundPoints.size(), nks = static_cast<size_t>(nk);
  // The same numbers again in the order the hour reads them: by piece, then quantity, then
  // coefficient, each a run of n values. With 7 abscissas and 60 points that is 7 x 12 x 60 = 5040
  // numbers, and the rear factors of piece 2 start at (2 x 3 + 1) x 4 x 60 = 1680.
  fTrkByPiece.assign(nks * 12 * n, 0.0);
  for (size_t at = 0; at < nks; ++at)
    for (size_t j = 0; j < 3; ++j) {
      double* c = fTrkByPiece.data() + (at * 3 + j) * 4 * n;
      for (size_t k = 0; k < n; ++k) {
        const TProfilePoint& q = fTrkPts[(3 * k + j) * nks + at];
        c[k] = q.Y;
        c[n + k] = q.A;
        c[2 * n + k] = q.B;
        c[3 * n + k] = q.C;
      }
    }
}

// Prepares the hours, after CalculGroundPoints or RestoreInit and again whenever the transparent
// share changes. The sheds get running sums and the trackers their table.
void TBiFacialShedModel::PrepareHourSums(double aT) {
  PrepareTrackerTable();
  const size_t n = GroundPoints.size();
  fCumBack.assign(n + 1, 0.0);
  fCumFront.assign(n + 1, 0.0);
  fDiffBackSum = fDiffFrontSum = 0;
  for (size_t k = 0; k < n; ++k) {
    const TGroundPoint& g = GroundPoints[k];
    // Entry k is the sum of the first k points, so a range is one subtraction: factors 0.2, 0.3,
    // 0.4 give 0, 0.2, 0.5, 0.9, and the last two points make 0.9 - 0.2 = 0.7.
    fCumBack[k + 1] = fCumBack[k] + g.fViewFactBack;
    fCumFront[k + 1] = fCumFront[k] + g.fViewFactFront;
    const double d = g.fDiffuseAccept;
    // The diffuse part does not depend on the sun, so its sum is made once: what passes between
    // the rows plus the transparent share of the rest.
    fDiffBackSum += (d + aT * (1 - d)) * g.fViewFactBack;
    fDiffFrontSum += (d + aT * (1 - d)) * g.fViewFactFront;
  }
  // Written last, as the sign that the sums above belong to this transparent share.
  fPreparedTransm = aT;
}

void TBiFacialShedModel::SumReflectedFromPoints(double aAngPrf, double aPhi, double aGlobH, double aDiffH, double aT,
                                                double aAlbedo, double& bBack, double& bFront) const {
  // Gives both faces' sums over the ground points, not their means. Sheds that are prepared use
  // the running sums at the end; trackers use their table, or each point's own profiles when there
  // is none.
  bBack = bFront = 0;
  const size_t n = GroundPoints.size();
  if (aGlobH <= 5 || n == 0) return;
  const double beam = aGlobH - aDiffH;
  // The transparent share is built into the prepared sums, so another value, or a count that no
  // longer matches the points, sends the hour to the slower path.
  const bool fast = IsShedsKind() && n >= 2 && fPreparedTransm == aT && fCumBack.size() == n + 1;
  if (!fast) {
    // Trackers (and a model not prepared): point by point, the beam test at the hour's rotation.
    auto& self = const_cast<TBiFacialShedModel&>(*this);
    // The rotation is lent to the geometry although the method is const, and put back at each of
    // the three exits of this block; a new return in between has to do the same.
    const double saved = self.fOrient.InstPhi;
    self.fOrient.InstPhi = aPhi;
    // After the rotation is set, since the window is computed from it.
    const TSkyWindow win = SkyWindow(aAngPrf);
    // The size shows that the table was made for the present number of points.
    if (fTrkNPts >= 2 && fTrkPts.size() == 3 * n * static_cast<size_t>(fTrkNPts)) {
      // The profiles' values at the rotation, as DiffuseAcceptance and the view factors interpolate them.
      const double x = aPhi / kBifiDeg;
      const size_t nk = static_cast<size_t>(fTrkNPts);
      const int32_t piece = TProfile::PieceOfPoints(fTrkPts.data(), fTrkNPts, x);
      const TProfilePoint* p = fTrkPts.data();
      const int mode = fTrkMode;
      // An inner piece of a cubic profile (the usual rotation) spelt out, the other cases as ValueInPiece has them.
      const bool inner = (mode == 2 || mode == 3) && piece >= 2;
      const size_t at = piece >= 1 ? static_cast<size_t>(piece - 1) : 0;
      auto value = [&](const TProfilePoint* q) {
        if (!inner) return TProfile::ValueInPiece(q, mode, piece, x);
        const TProfilePoint& c = q[at];
        const double dx = x - c.X;
        // The cubic in nested form, Y + C dx + B dx^2 + A dx^3, with dx counted from the start of
        // the piece.
        return c.Y + ((c.A * dx + c.B) * dx + c.C) * dx;
      };
      const double pitch = fOrient.Pitch, litBeam = beam, shadedBeam = beam * aT;
      const bool withBeam = beam > 4;
      double sumBack = 0, sumFront = 0;  // summed in locals: the outputs may alias
      // The values go into an array on the stack, so the hour allocates nothing; more than 256
      // points take the loop below instead.
      if (inner && n <= kTrkPointsOnStack && fTrkByPiece.size() == static_cast<size_t>(12 * fTrkNPts) * n) {
        // The three values of every point first (the pieces share their abscissa: one dx for all), each as the
        // loop below computes it; then the sums in the points' order.
        const double dx = x - p[at].X;
        // Not initialised: the first 3n entries are filled by the loops before they are read,
        // diffuse first, then rear, then front.
        std::array<double, 3 * kTrkPointsOnStack> v;
        const double* coef = fTrkByPiece.data() + static_cast<size_t>(at) * 12 * n;
        for (size_t j = 0; j < 3; ++j) {
          // The four coefficient runs follow one another in the order PrepareTrackerTable wrote
          // them: Y, A, B, C.
          const double *cy = coef + j * 4 * n, *ca = cy + n, *cb = ca + n, *cc = cb + n;
          double* out = v.data() + j * n;
          for (size_t k = 0; k < n; ++k) out[k] = cy[k] + ((ca[k] * dx + cb[k]) * dx + cc[k]) * dx;
        }
        for (size_t k = 0; k < n; ++k) {
          const double d = v[k];
          double b = 0;
          if (withBeam) {
            bool lit = false;
            if (win.Exact) {
              lit = IsSkyVisible(GroundPoints[k].X, aAngPrf);
            } else {
              const double xw = BmWrap(GroundPoints[k].X - win.Shift, pitch);
              lit = xw >= win.Lo && xw <= win.Hi;
            }
            b = lit ? litBeam : shadedBeam;
          }
          // The light leaving the point, common to both faces; the view factors then share it out.
          const double e = (b + aDiffH * (d + aT * (1 - d))) * aAlbedo;
          sumBack += e * v[n + k];
          sumFront += e * v[2 * n + k];
        }
        bBack = sumBack;
        bFront = sumFront;
        self.fOrient.InstPhi = saved;
        return;
      }
      for (const TGroundPoint& g : GroundPoints) {
        const double d = value(p);
        double b = 0;
        if (withBeam) {
          bool lit = false;
          if (win.Exact) {
            lit = IsSkyVisible(g.X, aAngPrf);
          } else {
            const double xw = BmWrap(g.X - win.Shift, pitch);
            lit = xw >= win.Lo && xw <= win.Hi;
          }
          b = lit ? litBeam : shadedBeam;
        }
        const double e = (b + aDiffH * (d + aT * (1 - d))) * aAlbedo;
        sumBack += e * value(p + nk);
        sumFront += e * value(p + 2 * nk);
        // Steps over this point's three profiles to those of the next.
        p += 3 * nk;
      }
      bBack = sumBack;
      bFront = sumFront;
      self.fOrient.InstPhi = saved;
      return;
    }
    // Without a common table each point finds its own place in its profiles, with the same formula
    // and the same limits.
    for (const TGroundPoint& g : GroundPoints) {
      const double d = g.DiffuseAcceptance(aPhi);
      double b = 0;
      if (beam > 4) b = InWindow(win, g.X, aAngPrf) ? beam : beam * aT;
      const double e = (b + aDiffH * (d + aT * (1 - d))) * aAlbedo;
      bBack += e * g.ViewfactorBack(aPhi);
      bFront += e * g.ViewfactorFront(aPhi);
    }
    self.fOrient.InstPhi = saved;
    return;
  }
  double visBack = 0, visFront = 0;
  if (beam > 4) {
    const TSkyWindow win = SkyWindow(aAngPrf);
    // A flat ray has no interval, so the running sums cannot be cut by it: the points are tested
    // one by one.
    if (win.Exact) {
      for (size_t k = 0; k < n; ++k)
        if (IsSkyVisible(GroundPoints[k].X, aAngPrf)) {
          visBack += GroundPoints[k].fViewFactBack;
          visFront += GroundPoints[k].fViewFactFront;
        }
    } else {
      // Points x_k = X0 + k step; x' = x_k - Shift - m P for the pitch m that holds it; visible for x' in
      // [lo, hi] within [0, P) (the upper end open when it is the pitch's end).
      const double p = fOrient.Pitch, x0 = GroundPoints[0].X, step = (GroundPoints[n - 1].X - x0) / (n - 1);
      const double lo = std::max(win.Lo, 0.0), hi = std::min(win.Hi, p);
      const bool openEnd = win.Hi >= p;
      // A single point, or points all in one place, has no step to divide by and counts as shaded.
      if (lo <= hi && step > 0) {
        const double u0 = x0 - win.Shift, u1 = GroundPoints[n - 1].X - win.Shift;
        // One pitch more at either end covers rounding; a pitch without points gives kmax < kmin
        // and is passed over.
        const long m0 = static_cast<long>(std::floor((u0 - hi) / p)) - 1, m1 = static_cast<long>(std::ceil((u1 - lo) / p)) + 1;
        for (long m = m0; m <= m1; ++m) {
          const double a = m * p + lo - u0, b = m * p + hi - u0;  // k step in [a, b]
          // The small tolerance keeps a point that lies on the limit but for rounding.
          long kmin = static_cast<long>(std::ceil(a / step - 1e-9));
          // When the window runs up to the pitch's end, the point exactly there is left out,
          // because it wraps to x' = 0, the start of the next pitch.
          long kmax = openEnd ? static_cast<long>(std::ceil(b / step - 1e-9)) - 1 : static_cast<long>(std::floor(b / step + 1e-9));
          kmin = std::max(kmin, 0L);
          kmax = std::min(kmax, static_cast<long>(n) - 1);
          if (kmax < kmin) continue;
          visBack += fCumBack[static_cast<size_t>(kmax) + 1] - fCumBack[static_cast<size_t>(kmin)];
          visFront += fCumFront[static_cast<size_t>(kmax) + 1] - fCumFront[static_cast<size_t>(kmin)];
        }
      }
    }
    const double allBack = fCumBack[n], allFront = fCumFront[n];
    // Lit points take the full beam and the others the transparent share, written as the share on
    // all points plus the remainder on the lit ones.
    bBack = beam * (aT * allBack + (1 - aT) * visBack);
    bFront = beam * (aT * allFront + (1 - aT) * visFront);
  }
  // The albedo comes in here and not in the prepared sums, so it may differ from hour to hour
  // without a new preparation.
  bBack = (bBack + aDiffH * fDiffBackSum) * aAlbedo;
  bFront = (bFront + aDiffH * fDiffFrontSum) * aAlbedo;
}

// ---- Beam on the ground ----

double TBiFacialShedModel::BeamOnGroundLimits(double a, double& bLim1, double& bLim2) const {
  // Finds the two edges of the sunlit strip on the ground and returns its share of the pitch. Both
  // edges stay 0, and so does the share, when the sun is on the horizon or the rows shade the
  // whole gap.
  bLim1 = bLim2 = 0;
  const double p = fOrient.Pitch, w = fOrient.ShedWidth();
  if (p <= 1e-9) return 0;
  // The trackers' sun angle from the zenith and second edge, for the log of a fraction above 1.
  double psi = 0, c = 0, b = 0;
  if (IsTrackersKind()) {
    if (a > 1e-9 && a < 3.141592652589793) {
      const double phi = fOrient.InstPhi, h = HeightGr, w2 = w / 2, cp = std::cos(phi), sp = std::sin(phi);
      // From the zenith, the shadow of an edge at height z moves by z tan(psi). With flat 3 m
      // tables every 6 m and the sun overhead, the strip runs from 1.5 to 4.5 m: a share of 0.5.
      psi = a - kBifiHalfPi;
      double e, d;
      // The sun is on the table's front side here; otherwise it lights the rear and the two edges
      // change places.
      if (phi < a && a < phi + kBmPi) {
        e = w2 * cp;
        d = h - w2 * sp;
        c = p - w2 * cp;
        b = h + w2 * sp;
      } else {
        e = -w2 * cp;
        d = h + w2 * sp;
        c = p + w2 * cp;
        b = h - w2 * sp;
      }
      bLim1 = std::fabs(psi) < 1e-8 ? e : e - d * TanOf(psi);
      bLim2 = std::fabs(psi - kBifiHalfPi) < 1e-8 ? c : c - b * TanOf(psi);
    }
  } else if (IsShedsKind()) {
    if (a > 1e-9 && a - kBmPi < 1e-9) {
      const double t = fOrient.InstTilt, h = HeightGr;
      double cosT = 1, sinT = 0;
      TiltTrig(cosT, sinT);
      const double e = w * cosT, l = h + w * sinT;
      // At or below the limit profile angle each row's shadow reaches the next one, and the strip
      // is empty.
      const double lim = LimitProfileAngle();
      if (a > lim && a <= kBmPi - t) {
        // With the sun at the zenith the shadows fall straight down, and the tangent is not used.
        if (std::fabs(a - kBifiHalfPi) < 1e-8) {
          bLim1 = e;
          bLim2 = p;
        } else {
          // 3 m rows at 25 degrees, 1.5 m up, pitch 6 m, sun at 45 degrees: the strip goes from
          // 2.719 + 2.768 = 5.487 to 6 + 1.5 = 7.5 m, so 2.013 / 6 = 0.336 of the ground is lit.
          // The edges may lie beyond the pitch; their distance is what counts.
          bLim1 = e + l / TanOf(a);
          bLim2 = p + h / TanOf(a);
        }
      } else if (a > kBmPi - t) {
        // The sun is behind the plane: the lower edge's shadow now starts the strip and the upper
        // edge's ends it. At the angle r the two meet, and beyond it the gap is fully shaded.
        const double r = AngleXY(w * sinT, -(p + e), 1);
        if (a < r) {
          bLim1 = p + h / TanOf(a);
          bLim2 = 2 * p + e + l / TanOf(a);
        }
      }
    }
  }
  // Edges that have crossed mean no light, not a negative share.
  const double fraction = bLim2 > bLim1 ? (bLim2 - bLim1) / p : 0;
  // A share above 1 is written to the log with its inputs and returned unchanged.
  if (fraction > 1) {
    const auto deg = [](double x) { return ReStr(x / 0.01745329, 0, 3); };
    WriteLogMsg("Error BeamOnGroundFraction = (bLim2 - bLim1) / Pitch = " + ReStr(fraction, 0, 3) + " ! \r\n" +
                    "aAngPrf =" + deg(a) + ", PhiOper = " + deg(fOrient.InstPhi) + ", lPhiSun = " + deg(psi) +
                    ", lXR = " + ReStr(c, 0, 3) + ", lYR = " + ReStr(b, 0, 3) + ", Lim1 = " + ReStr(bLim1, 0, 3) +
                    ", Lim2 = " + ReStr(bLim2, 0, 3),
                "TBiFacialShedModel", "BeamOnGroundLimits", ltDev);
  }
  return fraction;
}

// The value is the parent's to give; a model without a parent answers 0.
double TBiFacialShedModel::DiffOnGroundFraction(double aPhi) const {
  const TBiFacial* parent = BiFacialParent();
  return parent != nullptr ? parent->DiffOnGroundFraction(aPhi) : 0;
}

namespace {
// The clear day's sums on the rows: steps per hour, the beam and diffuse on the horizontal and the beam on the
// ground (W/m2 summed).
struct TCSDaySums {
  double Beam = 0, Diffuse = 0, BeamOnGround = 0;
};

// Goes through the 24 hours in equal steps, each taken at its start: two per hour means minutes 0
// and 30. The tracker is left turned to the last step's sun, so the callers save its angles before
// and put them back after.
TCSDaySums CSDaySums(TBiFacialShedModel& aModel, const TGeoSite& aSite, const TDate& aDate, double aLinke,
                            int aStepsPerHour) {
  TCSDaySums s;
  // The clear sky moves the site's sun: a copy, so that the caller's site stays as it was.
  TGeoSite site;
  site.CopyInst(aSite);
  TOrientParams& o = aModel.OrientParams();
  // A second sun beside the site's own, set to the same moment at each step.
  TSunGeom sun(site, aDate, site.HLeg);
  double alpha = 0;
  for (int h = 0; h < 24; ++h) {
    for (int k = 0; k < aStepsPerHour; ++k) {
      TDate t = aDate;
      t.Hour = static_cast<uint8_t>(h);
      t.Minute = static_cast<uint8_t>(k * 60 / aStepsPerHour);
      t.Second = 0;
      double dcs = 0;
      const double gcs = site.GlobalCielClairHor(t, dcs, aLinke);
      const double bcs = gcs - dcs;
      sun.SetDate(t);
      if (aModel.IsShedsKind()) {
        alpha = ProfileAngle(sun.HSolR, sun.AzSolR, o.InstAzim);
      } else if (aModel.IsTrackersKind()) {
        // The angle is needed first, as the tracker is turned by it. BeamOnGroundFraction then
        // reads the rotation from the geometry, so the call below is wanted for what it does to o.
        alpha = ProfileAngle(sun.HSolR, sun.AzSolR, o.AxisAzim - kBifiHalfPi);
        (void)TOrientCalc::PhiUnlimTracker(o, alpha, true);
      }
      // Irradiances are summed without the step's length: the callers use ratios, in which it
      // cancels.
      s.Beam += bcs;
      s.Diffuse += dcs;
      // A step without beam (the night) adds nothing: its lit strip is not asked for.
      if (bcs > 0) s.BeamOnGround += bcs * aModel.BeamOnGroundFraction(alpha);
    }
  }
  return s;
}
}  // namespace

double TBiFacialShedModel::BeamOnGroundCSDayFraction(const TGeoSite* aSite, const TDate& aDate, double aLinke) {
  if (aSite == nullptr) return 0;
  // The tracker's angles are given back whole: the tilt and azimuth a step turned it to would otherwise stay.
  const double keepPhi = fOrient.InstPhi, keepTilt = fOrient.InstTilt, keepAzim = fOrient.InstAzim;
  // Two steps an hour, 48 in the day.
  const TCSDaySums s = CSDaySums(*this, *aSite, aDate, aLinke, 2);
  fOrient.InstPhi = keepPhi, fOrient.InstTilt = keepTilt, fOrient.InstAzim = keepAzim;
  // A day without beam, such as a polar night, gives 0 and not a division by zero.
  return s.Beam > 1e-9 ? s.BeamOnGround / s.Beam : 0;
}

double TBiFacialShedModel::GlobOnGroundCSDayFraction(const TGeoSite* aSite, const TDate& aDate, double aLinke) {
  if (aSite == nullptr) return 0;
  const double keepPhi = fOrient.InstPhi, keepTilt = fOrient.InstTilt, keepAzim = fOrient.InstAzim;
  // A diffuse share not computed yet counts as none.
  const double fd = std::max(DiffOnGroundFraction(fOrient.InstPhi), 0.0);
  // Four steps an hour here. The diffuse share above was read once, at the rotation the model had
  // on entry, and stands for the whole day.
  const TCSDaySums s = CSDaySums(*this, *aSite, aDate, aLinke, 4);
  fOrient.InstPhi = keepPhi, fOrient.InstTilt = keepTilt, fOrient.InstAzim = keepAzim;
  return s.Beam > 1e-9 ? (s.BeamOnGround + s.Diffuse * fd) / (s.Beam + s.Diffuse) : 0;
}

double TBiFacialShedModel::GlobOnGroundFraction(double aAngPrf, double aPhiOper, double aBeam, double aDiffuse) const {
  // The beam's and the diffuse's shares weighted by their irradiance: 600 W/m2 at 0.336 and 200 at
  // 0.5 give 301.6 / 800 = 0.377.
  if (aBeam + aDiffuse <= 1e-9) return 0;
  // A trackers' diffuse share not computed yet is -9999: it counts as none rather than as a negative sum.
  return (aBeam * BeamOnGroundFraction(aAngPrf) + aDiffuse * std::max(DiffOnGroundFraction(aPhiOper), 0.0)) /
         (aBeam + aDiffuse);
}

// ---- Rear diffuse ----

double TBiFacialShedModel::CalculRearDiffuseFactor(tIAMMode aIAMMode, double aX) {
  // The share of the diffuse sky that the rear receives, at position aX along the width or as a
  // mean over the row. The IAM mode asked for remains set afterwards.
  SetIAMMode(aIAMMode);
  const double w = fOrient.ShedWidth();
  double s = 0;
  int n = 0;
  auto one = [&](double x) {
    XPosShed = x;
    s += IntegraleDiffus(8, kBmRearNH, kBmRearNAz);
    ++n;
  };
  // -1 is no position but asks for the mean of five, both edges included: 0, 0.75, 1.5, 2.25 and 3
  // m on a 3 m row.
  if (std::fabs(aX + 1) > 1e-9)
    one(aX);
  else
    for (int k = 1; k <= 5; ++k) one(w * (k - 1) / 4);
  return s / n;
}

// Writes its results into the parent, one number for sheds and a profile over the rotation for
// trackers; without a parent there is no place for them and nothing is done.
void TBiFacialShedModel::CalculRearDiffuseFactors() {
  TBiFacial* parent = BiFacialParent();
  if (parent == nullptr) return;
  if (IsShedsKind()) {
    parent->RearDiffuseFact = CalculRearDiffuseFactor(imFresnelSmooth, -1);
  } else if (IsTrackersKind()) {
    parent->RearDiffuseFactVal.SetCapacity(7);
    // Emptied first, or a second initialisation would add its points to the former ones.
    parent->RearDiffuseFactVal.NPtsEff = 0;
    const double dphi = std::max(std::fabs(fOrient.MinPhi - fOrient.MaxPhi) / 6, kBifiDeg);
    for (int k = 1; k <= 7; ++k) {
      // The same seven rotations as the ground points have, from the lower limit up, at least one
      // degree apart.
      fOrient.InstPhi = fOrient.MinPhi + (k - 1) * dphi;
      // The rear face of a turned table: its tilt and azimuth follow the rotation.
      fOrient.InstTilt = std::fabs(fOrient.InstPhi);
      fOrient.InstAzim = fOrient.InstPhi < 0 ? fOrient.AxisAzim - kBifiHalfPi : fOrient.AxisAzim + kBifiHalfPi;
      parent->RearDiffuseFactVal.AddPoint(fOrient.InstPhi / kBifiDeg, CalculRearDiffuseFactor(imFresnelSmooth, -1));
    }
    parent->RearDiffuseFactVal.Compile(kPrfOptNoLog);
  }
}

// ---- Kept angles ----

double TBiFacialShedModel::SunProfileAngle(double aHSol, double aAzSol) const {
  // Several quantities of an hour ask for the sun's profile angle, so the last one is kept with
  // all it depends on. The comparison is exact: the least change of sun or azimuth computes it
  // again.
  TBifiMemo& m = fMemo;
  if (aHSol != m.PrfH || aAzSol != m.PrfAz || fOrient.InstAzim != m.PrfRef) {
    m.PrfH = aHSol;
    m.PrfAz = aAzSol;
    m.PrfRef = fOrient.InstAzim;
    m.Prf = ProfileAngle(aHSol, aAzSol, fOrient.InstAzim);
  }
  return m.Prf;
}

double TBiFacialShedModel::TrackerSunProfileAngle(double aHSol, double aAzSol) const {
  TBifiMemo& m = fMemo;
  // Measured from another reference than SunProfileAngle's and kept apart from it, so that the two
  // do not push each other out within an hour.
  const double ref = fOrient.AxisAzim - kBifiHalfPi;
  if (aHSol != m.TrkH || aAzSol != m.TrkAz || ref != m.TrkRef) {
    m.TrkH = aHSol;
    m.TrkAz = aAzSol;
    m.TrkRef = ref;
    m.Trk = ProfileAngle(aHSol, aAzSol, ref);
  }
  return m.Trk;
}

double TBiFacialShedModel::FrontIncidence(double aHSol, double aAzSol) const {
  TBifiMemo& m = fMemo;
  // Depends on the orientation as well as on the sun, since a tracker's tilt and azimuth move
  // between hours.
  if (aHSol != m.IncH || aAzSol != m.IncAz || fOrient.InstTilt != m.IncTilt || fOrient.InstAzim != m.IncAzim) {
    m.IncH = aHSol;
    m.IncAz = aAzSol;
    m.IncTilt = fOrient.InstTilt;
    m.IncAzim = fOrient.InstAzim;
    double cosT = 1, sinT = 0;
    TiltTrig(cosT, sinT);
    m.Inc = AngIncOfTiltTrig(aHSol, aAzSol, sinT, cosT, fOrient.InstAzim);
  }
  return m.Inc;
}

double TBiFacialShedModel::TanOf(double aAngle) const {
  // Keeps one angle. SkyWindow and the sheds' BeamOnGroundLimits both ask for the tangent of the
  // hour's profile angle, so the second finds it ready.
  if (aAngle != fMemo.TanArg) {
    fMemo.TanArg = aAngle;
    fMemo.Tan = TanSafe(aAngle);
  }
  return fMemo.Tan;
}

void TBiFacialShedModel::TiltTrig(double& bCos, double& bSin) const {
  // For sheds the tilt does not change during a run, so the sine and cosine are computed once and
  // then read.
  if (fOrient.InstTilt != fMemo.TrigTilt) {
    fMemo.TrigTilt = fOrient.InstTilt;
    fMemo.CosTilt = std::cos(fOrient.InstTilt);
    fMemo.SinTilt = std::sin(fOrient.InstTilt);
  }
  bCos = fMemo.CosTilt;
  bSin = fMemo.SinTilt;
}

double TBiFacialShedModel::LimitProfileAngle() const {
  TBifiMemo& m = fMemo;
  const TOrientParams& o = fOrient;
  // Every dimension that can move the limit angle has to be in this comparison: one left out would
  // bring back an old angle after it changed.
  if (o.FieldType() != m.LimKind || o.InstTilt != m.LimTilt || o.InstPhi != m.LimPhi || o.CollectorWidth != m.LimW ||
      o.TopBandWidth != m.LimTop || o.BottomBandWidth != m.LimBottom || o.LeftBandWidth != m.LimLeft ||
      o.RightBandWidth != m.LimRight || o.Pitch != m.LimPitch) {
    m.LimKind = o.FieldType();
    m.LimTilt = o.InstTilt;
    m.LimPhi = o.InstPhi;
    m.LimW = o.CollectorWidth;
    m.LimTop = o.TopBandWidth;
    m.LimBottom = o.BottomBandWidth;
    m.LimLeft = o.LeftBandWidth;
    m.LimRight = o.RightBandWidth;
    m.LimPitch = o.Pitch;
    m.Lim = o.AngPrfLimSheds(o.Pitch, false);
  }
  return m.Lim;
}

// ---- Rear beam ----

double TBiFacialShedModel::ShadingFactorBackSide(double aHSol, double aAzSol) const {
  // An unknown number of rows counts as 100, which makes the one free row weigh 1 %.
  const double n = fOrient.NSheds > 0 ? fOrient.NSheds : 100;
  const double a = SunProfileAngle(aHSol, aAzSol);
  const double t = fOrient.InstTilt, w = fOrient.ShedWidth();
  // The sun's profile angle lies behind the plane: for a tilt of 25 degrees, between 155 and 180.
  if (kBmPi - t < a && a < kBmPi && w > 1e-9) {
    // The lit share of a row that has a neighbour behind it, at most 1. With a pitch of 6, a width
    // of 3, a tilt of 25 degrees and the sun at 177: 2 x 0.0523 / 0.3746 = 0.279.
    const double s = std::min(-(fOrient.Pitch / w) * std::sin(a) / std::sin(t + a), 1.0);
    // One row has no neighbour and is lit fully: with 10 rows, (0.279 x 9 + 1) / 10 = 0.351.
    return (s * (n - 1) + 1) / n;
  }
  return 1 - 1 / n;
}

double TBiFacialShedModel::BeamIAMFactorBack(double aHSol, double aAzSol) const {
  SetIAMMode(imFresnelSmooth);
  // The rear faces the opposite way, so its incidence angle is 180 degrees less the front's: 120
  // on the front is 60 on the rear.
  double a = kBmPi - FrontIncidence(aHSol, aAzSol);
  if (a < 0) a += kBmPi;
  return IAMSheds ? IAMSheds->FacteurIAM(a) : 1;
}

double TBiFacialShedModel::BeamIncOnBack(double aHSol, double aAzSol, double aBeamH) const {
  double a = kBmPi - FrontIncidence(aHSol, aAzSol);
  if (a < 0) a += kBmPi;
  // At 90 degrees or more the sun is not on the rear. With the sun under one degree, dividing by
  // its sine would blow a small horizontal beam up to a huge one.
  if (a >= 1.5707963267948966 || aHSol < kBifiDeg) return 0;
  // Back to the beam facing the sun, then onto the rear: 300 W/m2 horizontal with the sun at 30
  // degrees is 600 facing it, and 300 on a rear met at 60 degrees.
  return aBeamH / std::sin(aHSol) * std::cos(a);
}

// ---- Texts ----

namespace {

// A pointer as the developer's texts show it, to tell one object from another.
std::string BifiAddressStr(const void* aPtr) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%p", aPtr);
  return buf;
}

}  // namespace

std::string TBiFacialShedModel::RearDiffuseTable() const {
  // Computed on a copy: the integrals move the working position, the IAM mode and the sky tables the hours use.
  TBiFacialShedModel work;
  work.CopyInst(*this);
  const bool trackers = IsTrackersKind();
  std::string s = trackers ? "Phi  " : "Tilt ";
  s += "  RearDiffuseFactor imNone (5 positions, mean)      imFresnelSmooth (5 positions, mean)\r\n";
  const double w = work.fOrient.ShedWidth();
  // Trackers are tabled from -50 to 50 degrees of rotation in 21 lines, sheds from 5 to 50 degrees
  // of tilt in 10.
  for (int a = trackers ? -50 : 5; a <= 50; a += 5) {
    TOrientParams& o = work.fOrient;
    if (trackers) {
      o.InstPhi = a * kBifiDeg;
      // The rear's tilt and azimuth have to follow the rotation here too, as in
      // CalculRearDiffuseFactors.
      o.InstTilt = std::fabs(o.InstPhi);
      o.InstAzim = o.InstPhi < 0 ? o.AxisAzim - kBifiHalfPi : o.AxisAzim + kBifiHalfPi;
    } else {
      o.InstTilt = a * kBifiDeg;
    }
    s += IntStr(a, 4) + " ";
    for (tIAMMode mode : {imNone, imFresnelSmooth}) {
      double sum = 0;
      for (int k = 1; k <= 5; ++k) {
        // Asks for one position at a time, to show each; the five are those the -1 option
        // averages, so the printed mean is the factor a run uses at that angle.
        const double f = work.CalculRearDiffuseFactor(mode, w * (k - 1) / 4);
        sum += f;
        s += ReStr(f, 7, 3);
      }
      s += ReStr(sum / 5, 8, 3) + "  ";
    }
    s += "\r\n";
  }
  return s;
}

std::string TBiFacialShedModel::DisplayStr(int aOption) const {
  // Developer's text: empty unless the program runs in debug mode.
  if (!RuntimeEnv().Debug) return {};
  std::string s = fOrient.DisplayStr(aOption);
  if (!s.empty()) s += "\r\n";
  if ((aOption & (1 << 16)) != 0) {
    const double deg = 1 / kBifiDeg;
    const TBiFacial* parent = BiFacialParent();
    s += "BiFacialShedModel for " + FieldTypeText(fOrient.FieldType()) + "\r\n";
    s += "ParamsOrigin = " +
         (parent != nullptr ? std::string(EnumName(parent->ParamsOrigin)) : std::string("none")) + "\r\n";
    s += "InclPlR = " + ReStr(fOrient.InstTilt * deg, 0, 1) + ", AzPlR = " + ReStr(fOrient.InstAzim * deg, 0, 1) +
         ", AngPrfLimSheds = " + ReStr(fOrient.AngPrfLimSheds(fOrient.Pitch, false) * deg, 0, 1) + "\r\n";
    s += "LargCapt = " + ReStr(fOrient.CollectorWidth, 0, 3) + ", LargShed = " + ReStr(fOrient.ShedWidth(), 0, 3) +
         ", Pitch = " + ReStr(fOrient.Pitch, 0, 3) + ", HeightGR = " + ReStr(HeightGr, 0, 3) +
         ", BiFacial.SiteVC = " + BifiAddressStr(parent != nullptr ? parent->SiteVC() : nullptr) + "\r\n";
  }
  if ((aOption & (1 << 17)) != 0) {
    const double deg = 1 / kBifiDeg;
    s += "InclPlRSyst = " + ReStr(InclPlRSyst * deg, 0, 1) + ", AzPlRSyst = " + ReStr(AzPlRSyst * deg, 0, 1) +
         ", ProfileAngleSyst = " + ReStr(ProfileAngleSyst * deg, 0, 1) + "\r\n";
    s += "ShedWidthSyst = " + ReStr(ShedWidthSyst, 0, 2) + ", ShedPitchSyst = " + ReStr(ShedPitchSyst, 0, 2) + "\r\n";
  }
  // Costly compared with the other bits: each line of the table takes ten integrals over 2160
  // directions.
  if ((aOption & (1 << 20)) != 0) s += RearDiffuseTable();
  return s;
}

// Bit 2 shows where the points are stored, bit 12 lists them. For trackers the listed factors are
// those at rotation 0.
std::string TBiFacialShedModel::DisplayStrGroundP(int aOption) const {
  std::string s;
  if ((aOption & (1 << 2)) != 0) {
    // The list is held by value: it always exists, its address is that of its storage.
    s += "GroundPoints = " + BifiAddressStr(&GroundPoints) + ", Count = " + std::to_string(GroundPoints.size());
    if (GroundPoints.size() > 2)
      s += "\r\nGroundPoint[0] = " + BifiAddressStr(&GroundPoints[0]) +
           ", GroundPoint[1] = " + BifiAddressStr(&GroundPoints[1]) +
           ", GroundPoint[2] = " + BifiAddressStr(&GroundPoints[2]);
  }
  if ((aOption & (1 << 12)) != 0) {
    s += "\r\nList of " + std::to_string(GroundPoints.size()) + " GroundPoints\r\n";
    s += "NoP      X     Y  DiffuseAcc ViewBack ViewFront\r\n";
    int k = 0;
    for (const TGroundPoint& g : GroundPoints) {
      s += ReStr(++k, 4, 0) + ReStr(g.X, 6, 2) + ReStr(g.Y, 6, 2) + ReStr(g.DiffuseAcceptance(0), 10, 3) +
           ReStr(g.ViewfactorBack(0), 9, 3) + ReStr(g.ViewfactorFront(0), 9, 3) + "\r\n";
    }
  }
  return s;
}

// ---- TBiFacialTrackerModel ----

TBiFacialTrackerModel::TBiFacialTrackerModel(TObjPV* aParentObj) : TBiFacialShedModel(aParentObj) {
  // The base constructor has just made a sheds object, type and defaults included; both are
  // replaced here.
  ObjPVType = pvBiFacialTrackers;
  TBiFacialTrackerModel::InitInst(0);
}

TBiFacialTrackerModel::~TBiFacialTrackerModel() { RazAccum(255); }

std::unique_ptr<TTaggedObject> TBiFacialTrackerModel::NewInstance() const {
  return std::make_unique<TBiFacialTrackerModel>();
}

void TBiFacialTrackerModel::InitInst(int aOptions) {
  // First the sheds' defaults, because they write the kind and the height that the lines below
  // replace.
  TBiFacialShedModel::InitInst(aOptions);
  ObjPVType = pvBiFacialTrackers;
  fOrient.SetFieldType(ftUnlimTracking);
  AzimAxeSyst = 0;
  MinPhiSyst = -1.0471974;
  MaxPhiSyst = 1.0471974;
  IsBacktrSyst = false;
  // Just limits still at zero are filled, with -60 and 60 degrees; limits the working geometry
  // already has stay.
  if (std::fabs(fOrient.MinPhi) < 1e-8) fOrient.MinPhi = MinPhiSyst;
  if (std::fabs(fOrient.MaxPhi) < 1e-8) fOrient.MaxPhi = MaxPhiSyst;
  // The height of a tracker is its axis', so it is larger than the sheds' default: 0.7 x 3 = 2.1
  // m.
  HeightGr = 0.7 * ShedWidthSyst;
}

void TBiFacialTrackerModel::CopyInst(const TObjPV& aSource) {
  // A plain sheds source gives the shared part, and the axis, limits and backtracking stay as they
  // are.
  TBiFacialShedModel::CopyInst(aSource);
  if (const auto* src = dynamic_cast<const TBiFacialTrackerModel*>(&aSource)) {
    AzimAxeSyst = src->AzimAxeSyst;
    MinPhiSyst = src->MinPhiSyst;
    MaxPhiSyst = src->MaxPhiSyst;
    IsBacktrSyst = src->IsBacktrSyst;
  }
}

// Adds bits 24 to 27 for the axis azimuth, the two rotation limits and the backtracking, compared
// when the other object is a trackers model too.
uint32_t TBiFacialTrackerModel::IsEqual(const TObjPV& aRef, uint32_t aCalculMask, bool aCompareComment) const {
  uint32_t d = TBiFacialShedModel::IsEqual(aRef, aCalculMask, aCompareComment);
  if (const auto* r = dynamic_cast<const TBiFacialTrackerModel*>(&aRef)) {
    if (std::fabs(AzimAxeSyst - r->AzimAxeSyst) >= kBmTolAngle) d |= 1u << 24;
    if (std::fabs(MinPhiSyst - r->MinPhiSyst) >= kBmTolAngle) d |= 1u << 25;
    if (std::fabs(MaxPhiSyst - r->MaxPhiSyst) >= kBmTolAngle) d |= 1u << 26;
    if (IsBacktrSyst != r->IsBacktrSyst) d |= 1u << 27;
  } else if (dynamic_cast<const TBiFacialShedModel*>(&aRef) == nullptr) {
    d |= 1u << 16;
  }
  // Bits 18 and 19, tilt and azimuth, are taken out: a tracker's follow its rotation and do not
  // tell two plants apart.
  return d & ~((1u << 18) | (1u << 19));
}

// The base runs first, for the part shared with sheds; the axis, rotation limits and backtracking
// are then added by the plane's field type.
tErrorRec TBiFacialTrackerModel::SetShedsFromSystem(bool aUpdate) {
  tErrorRec rec = TBiFacialShedModel::SetShedsFromSystem(aUpdate);
  // An error or a warning from the base ends the work here, before the trackers' own values are
  // touched.
  if (!rec.HasNoErrorOrWarning()) return rec;
  const double sAz = AzimAxeSyst, sMin = MinPhiSyst, sMax = MaxPhiSyst;
  TBiFacial* parent = BiFacialParent();
  TPlanCapteurs* pc = parent != nullptr ? parent->PlanCapt() : nullptr;
  if (pc == nullptr) return rec;
  const TVCalcul* v = parent->VCalcul();
  const bool singleAxis = pc->FieldType == ftTrackHorizNSAxis || pc->FieldType == ftTrackTiltedAxis;
  if (singleAxis && !SceneHasFields(v)) {
    if (parent->ParamsOrigin != boNone) {
      TransferOperToSystem();
      parent->ParamsOrigin = boEdited;
    } else {
      InitInst(0);
      parent->ParamsOrigin = boNoShadings;
    }
    AzimAxeSyst = pc->AzimAxe;
    MinPhiSyst = pc->AzimMin;
    MaxPhiSyst = pc->AzimMax;
    NShedSyst = pc->NSheds;
  } else if (pc->FieldType == ftUnlimTracking) {
    AzimAxeSyst = pc->AzimAxe;
    // The plane keeps the rotation limits in different fields by type: the inclination limits for
    // unlimited trackers, the azimuth limits for those turning about a single axis.
    MinPhiSyst = pc->InclMin;
    MaxPhiSyst = pc->InclMax;
    IsBacktrSyst = pc->IsBacktracking();
  } else if (singleAxis && v != nullptr && v->Scene() != nullptr) {
    // Trackers drawn in the scene: their rows, pitch, width and axis are the model's, the rotation limits and
    // the backtracking those of the tracking plane.
    RealI pitch{}, width{};
    if (SceneRows(*v, pitch, width)) {
      const TVariantScene* scene = v->Scene();
      parent->ParamsOrigin = boRegularSheds;
      // A table's tilt, azimuth and limit angle change with its rotation, so they have no fixed
      // value to take from the scene.
      InclPlRSyst = 0;
      AzPlRSyst = 0;
      // The row count has 16 bits: 40000 tables become 32767 instead of wrapping to a negative
      // number.
      NShedSyst = static_cast<int16_t>(std::clamp(scene->NTablesOfPlaneOrient(0), -32768, 32767));
      ShedPitchSyst = pitch.R;
      ShedWidthSyst = width.R;
      ProfileAngleSyst = 0;
      // Starts as the plane's axis azimuth and is then offered to the scene, whose drawn axis is
      // the one wanted.
      double azim = pc->AzimAxe;
      (void)scene->TrackingRefAxisAzim(azim);
      AzimAxeSyst = NormAngle(azim, 1);
      MinPhiSyst = pc->AzimMin;
      MaxPhiSyst = pc->AzimMax;
      IsBacktrSyst = pc->IsBacktracking();
    } else {
      parent->ParamsOrigin = boNone;
    }
  } else {
    parent->ParamsOrigin = boNone;
  }
  // Without aUpdate the axis and the rotation limits go back as well, as the base did for its own
  // values.
  if (!aUpdate) {
    AzimAxeSyst = sAz;
    MinPhiSyst = sMin;
    MaxPhiSyst = sMax;
  }
  return rec;
}

// After the base's transfer come the axis and the limits, which have to be in place before
// CalculGroundPoints, since they set the rotations it samples.
void TBiFacialTrackerModel::TransferSystemToOper() {
  TBiFacialShedModel::TransferSystemToOper();
  fOrient.AxisAzim = AzimAxeSyst;
  fOrient.MinPhi = MinPhiSyst;
  fOrient.MaxPhi = MaxPhiSyst;
  fOrient.UsesBacktracking = IsBacktrSyst;
}

// The way back, adding the axis, limits and backtracking to the base's pitch and width.
void TBiFacialTrackerModel::TransferOperToSystem() {
  TBiFacialShedModel::TransferOperToSystem();
  AzimAxeSyst = fOrient.AxisAzim;
  MinPhiSyst = fOrient.MinPhi;
  MaxPhiSyst = fOrient.MaxPhi;
  IsBacktrSyst = fOrient.UsesBacktracking;
}

// The trackers' counterpart of the sheds' mean acceptance: a profile of it over the rotation.
// CalculGroundPoints has to come first; without points the profile holds zeros.
void TBiFacialTrackerModel::CalculDiffOnGroundFractionTrackers() {
  DiffOnGroundFracVal.SetCapacity(7);
  DiffOnGroundFracVal.NPtsEff = 0;
  const int n = 7;
  const double dphi = std::max((fOrient.MaxPhi - fOrient.MinPhi) / (n - 1), kBifiDeg);
  for (int k = 1; k <= n; ++k) {
    // The rotations are those at which the points' own profiles were computed, so the means rest
    // on computed values and not on interpolated ones.
    const double phi = fOrient.MinPhi + (k - 1) * dphi;
    double s = 0;
    for (const TGroundPoint& g : GroundPoints) s += g.DiffuseAcceptance(phi);
    DiffOnGroundFracVal.AddPoint(phi / kBifiDeg, GroundPoints.empty() ? 0 : s / static_cast<double>(GroundPoints.size()));
  }
  DiffOnGroundFracVal.Compile(kPrfOptNoLog);
  WriteLogMsg("DiffOnGroundFracVal = " + DiffOnGroundFracVal.DisplayStr(0, 1, 3, 1, 1), "TBiFacialTrackerModel",
              "CalculDiffOnGroundFractionTrackers", ltNorm);
}

std::string TBiFacialTrackerModel::DisplayStr(int aOption) const {
  std::string s = TBiFacialShedModel::DisplayStr(aOption);
  if ((aOption & (1 << 24)) == 0 || GroundDiffuse_Phi.empty()) return s;
  const TProfile& first = GroundDiffuse_Phi.front();
  s += "Phi angle     ";
  // The heading takes the angles of the first profile for all lines below it.
  for (int32_t k = 1; k <= 7 && k <= first.NPtsEff; ++k) s += ReStr(first.P(k).X, 7, 0);
  s += "\r\nGroundPoints:\r\n";
  int32_t no = 0;
  for (const TProfile& prf : GroundDiffuse_Phi) {
    s += "Pt #" + IntStr(++no, 2) + "  " + prf.Comment + ": ";
    for (int32_t k = 1; k <= 7 && k <= prf.NPtsEff; ++k) s += ReStr(prf.P(k).Y, 7, 3);
    s += "\r\n";
  }
  return s;
}

// Bit 0 is the one that acts, emptying the per-point profiles; the other bits do nothing.
void TBiFacialTrackerModel::RazAccum(int aOption) {
  if ((aOption & 1) != 0) GroundDiffuse_Phi.clear();
}

// ---- Kept initialisations ----

TBiFacialInitKey TBiFacialShedModel::InitKey(bool aSimul) const {
  const TOrientParams& o = fOrient;
  TBiFacialInitKey k;
  k.Reals = {o.Pitch,       o.CollectorWidth, o.TopBandWidth, o.BottomBandWidth, o.LeftBandWidth,
             o.RightBandWidth, o.MinPhi,       o.MaxPhi,       o.AxisAzim,        o.InstTilt,
             o.InstAzim,    o.InstPhi,        HeightGr,       0.0};
  k.FieldType = static_cast<int>(o.FieldType());
  k.NPoints = ChooseNGroundPoints(aSimul);
  k.IAMMode = IAMSheds ? static_cast<int>(IAMSheds->IAMMode) : -1;
  return k;
}

bool TBiFacialInitKey::operator==(const TBiFacialInitKey& aOther) const {
  // Bit for bit: a negative zero is not a zero to the integrals' angle tests.
  return std::memcmp(Reals.data(), aOther.Reals.data(), sizeof(double) * Reals.size()) == 0 &&
         FieldType == aOther.FieldType && NPoints == aOther.NPoints && IAMMode == aOther.IAMMode;
}

// Keeps the results together with the state the calculation leaves behind, position, rotation and
// IAM mode, so that a restored model goes on like one that computed them.
void TBiFacialShedModel::SaveInit(TBiFacialInitValue& b) const {
  b.GroundPoints = GroundPoints;
  b.DiffOnGroundFracAver = DiffOnGroundFracAver;
  b.DiffOnGroundFracVal.CopyInst(&DiffOnGroundFracVal);
  b.InstTilt = fOrient.InstTilt;
  b.InstAzim = fOrient.InstAzim;
  b.InstPhi = fOrient.InstPhi;
  b.XPosShed = XPosShed;
  b.SkyIntTilt = SkyIntTilt;
  b.SkyIntAzim = SkyIntAzim;
  b.SkyIntNormPlane = SkyIntNormPlane;
  b.IAMMode = IAMSheds ? IAMSheds->IAMMode : imNone;
}

// Puts back what SaveInit kept. The geometry itself is not checked: the caller finds the value by
// a key equal to its own.
void TBiFacialShedModel::RestoreInit(const TBiFacialInitValue& a) {
  GroundPoints = a.GroundPoints;
  // Only the sheds' initialisation computes the mean acceptance; the trackers keep theirs.
  if (IsShedsKind()) DiffOnGroundFracAver = a.DiffOnGroundFracAver;
  DiffOnGroundFracVal.CopyInst(&a.DiffOnGroundFracVal);
  fOrient.InstTilt = a.InstTilt;
  fOrient.InstAzim = a.InstAzim;
  fOrient.InstPhi = a.InstPhi;
  XPosShed = a.XPosShed;
  SkyIntTilt = a.SkyIntTilt;
  SkyIntAzim = a.SkyIntAzim;
  SkyIntNormPlane = a.SkyIntNormPlane;
  // Through SetIAMMode and not by assignment, so that the modifier's profile is rebuilt if the
  // mode differs.
  SetIAMMode(a.IAMMode);
  // The hour's sums are not among the kept values, as they depend on the transparent share:
  // PrepareHourSums has to run after this.
  fPreparedTransm = -1;
  fTrkPts.clear();
  fTrkByPiece.clear();
  fTrkNPts = 0;
}

namespace {
// One store for the whole process; Entries may be touched just with Lock held.
struct TInitCacheStore {
  std::mutex Lock;
  std::vector<std::pair<TBiFacialInitKey, std::shared_ptr<const TBiFacialInitValue>>> Entries;  // oldest first
};
TInitCacheStore& InitCacheStore() {
  // Made at first use, which the language guarantees to happen once even when several threads
  // arrive together.
  static TInitCacheStore store;
  return store;
}
}  // namespace

// Gives the shared value, or null when these rows have not been kept. The caller's pointer keeps
// the value alive even if the entry is dropped meanwhile, and being const it can be read by
// several runs at once.
std::shared_ptr<const TBiFacialInitValue> TBiFacialInitCache::Find(const TBiFacialInitKey& aKey) {
  TInitCacheStore& s = InitCacheStore();
  std::lock_guard<std::mutex> lock(s.Lock);
  for (const auto& e : s.Entries)
    if (e.first == aKey) return e.second;
  return nullptr;
}

void TBiFacialInitCache::Store(const TBiFacialInitKey& aKey, std::shared_ptr<const TBiFacialInitValue> aValue) {
  TInitCacheStore& s = InitCacheStore();
  std::lock_guard<std::mutex> lock(s.Lock);
  // Runs side by side may compute the same rows at once: the first result stays.
  for (const auto& e : s.Entries)
    if (e.first == aKey) return;
  // When full, the entry stored first leaves, however recently it was used.
  if (s.Entries.size() >= kMaxEntries) s.Entries.erase(s.Entries.begin());
  s.Entries.emplace_back(aKey, std::move(aValue));
}

void TBiFacialInitCache::Clear() {
  TInitCacheStore& s = InitCacheStore();
  std::lock_guard<std::mutex> lock(s.Lock);
  s.Entries.clear();
}

size_t TBiFacialInitCache::Size() {
  TInitCacheStore& s = InitCacheStore();
  std::lock_guard<std::mutex> lock(s.Lock);
  return s.Entries.size();
}

// ---- Factory ----

void RegisterBifacialClasses() {
  // Tells the object factory how to make each class from its type, without a parent. It has to run
  // before a project with these objects is read.
  RegisterObjPVClass(pvBiFacial, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TBiFacial>(); });
  RegisterObjPVClass(pvBiFacialSheds,
                     []() -> std::unique_ptr<TObjPV> { return std::make_unique<TBiFacialShedModel>(); });
  RegisterObjPVClass(pvBiFacialTrackers,
                     []() -> std::unique_ptr<TObjPV> { return std::make_unique<TBiFacialTrackerModel>(); });
}

}  // namespace tarvik
