/*
 * Holds one collector plane for every field kind, reads and writes it, compares it with another
 * plane, and converts it to and from orientation groups. A single set of fields serves all kinds,
 * so FieldType decides what InclMin or AzimMin means and has to be right before the others are
 * interpreted. Both readers end in NormaliseAfterRead, which moves the layouts of older files into
 * the present fields and then calls UpdateVariables to align the single plane with orientation
 * slot 1. Links to the site, variant, array and scene go through the owner when there is one.
 * Orientation slots are counted from 1 to 8.
 */
#include "project/orientation/coll_plane.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "base/environment/params.h"
#include "project/scene_link/variant_scene.h"
#include "simvars/par_simul.h"
#include "site/geo_site.h"
#include "site/tracker_rules.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/math/math_angles.h"
#include "util/tags/enum_labels.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_int.h"
#include "util/tags/tags_real.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik {

namespace {
// Plane angles are held in radians: 30 * kDeg is about 0.5236. Dividing by kDeg gives the degrees
// back, as the group names do.
constexpr double kDeg = kOrDeg;
// The answer of the angle getters for a kind that has no such angle. NaN compares unequal to
// everything, itself included, so a caller has to test for it with std::isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The comparison is strict, so a difference of exactly tol is no difference. A NaN on either side
// also counts as no difference, because NaN > tol is false.
bool Exceeds(double a, double b, double tol) { return std::fabs(a - b) > tol; }
}  // namespace

// A new plane has usable values from InitInst but is not yet defined; reading an old file or
// taking an orientation from the scene sets IsDefined later.
TPlanCapteurs::TPlanCapteurs() : TObjPV(pvCollPlane) {
  InitInst(0);
  IsDefined = false;
}

TPlanCapteurs::~TPlanCapteurs() = default;

// Sets a fixed plane at 30 degrees facing azimuth 0, with values for the other kinds ready in case
// FieldType changes. These values also stand for whatever a file leaves out, so a tag whose value
// here is not zero must be written even when it is zero.
void TPlanCapteurs::InitInst(int aOptions) {
  TObjPV::InitInst(aOptions);
  FieldType = ftFixedPlane;
  AzPlR = 0;
  InclPlR = 30 * kDeg;
  NOrient = 1;
  NoOrientSel = 1;
  for (int i = 1; i <= 8; ++i) {
    InclPlMulti[i] = 30 * kDeg;
    AzimPlMulti[i] = 0;
  }
  NSheds = 3;
  Pitch = 6.6;
  LargCapt = 3.0;
  LargHaut = 0.02;
  LargBas = 0.02;
  LargCell = 0.156;
  ModuleOrient = moUndef;
  NStringLarg = 0;
  InclAxe = 20 * kDeg;
  InclMin = 10 * kDeg;
  InclMax = 80 * kDeg;
  InclPlRDefault = 30 * kDeg;
  AzimMin = -90 * kDeg;
  AzimMax = 90 * kDeg;
  AzimAxe = 0;
  CentralGap = 0;
  PhiAxe = 0;
  PhiOper = 0;
  IsBackTrackingActive = IsPhiLimitActive = UsesWindStow = false;
  // Index 1 holds the backtracking mode: -1 automatic, 0 manual, above 0 a chosen tracker (see
  // BTModeDescription). Entries 1 and 2 are the ones stored in the file.
  BTNoTrackers = {0, -1, -1};
  // One bit per month, January lowest. 3591 is 2048 + 1024 + 512 + 4 + 2 + 1, so October to
  // December and January to March are winter.
  WinterMonths = 3591;
  AzimShdObject = 0;
  PitchSlopeShd = 0;
  Reserve6 = 0;
  ReserveI1 = ReserveI2 = 0;
  SkyIntegralLog = false;
  SkyIntTilt = InclPlR;
  SkyIntAzim = AzPlR;
  // Option bit 0 asks for a horizontal plane without rows or axis. It runs after the general
  // values because it overrides some of them.
  if (aOptions & 1) {
    FieldType = ftHorizontal;
    InclPlR = AzPlR = 0;
    NSheds = 0;
    Pitch = LargCapt = LargHaut = LargBas = 0;
    InclAxe = InclMin = InclMax = 0;
  }
}

// ---- Site ----

const TGeoSite* TPlanCapteurs::Site() const {
  // The plane's own copy of a site wins, then the owner's project site, then the plain reference.
  // An owner without a site falls through to the reference, and the result is null when none of
  // the three exists.
  if (fOwnedSite) return fOwnedSite.get();
  if (fOwner)
    if (const TGeoSite* s = fOwner->ProjectSite()) return s;
  return fSiteRef;
}

// The own copy has to go, or Site() would keep returning it in place of the new reference. The
// plane does not own aSite, which must outlive its use here.
void TPlanCapteurs::SetSiteRef(const TGeoSite* aSite) {
  fOwnedSite.reset();
  Calcul &= ~kPCOwnsSite;
  fSiteRef = aSite;
}

// The copy, its flag in Calcul and the cleared reference change together, so that kPCOwnsSite
// agrees with fOwnedSite.
void TPlanCapteurs::SetOwnedSite(const TGeoSite& aSite) {
  fOwnedSite = std::make_unique<TGeoSite>();
  fOwnedSite->CopyInst(aSite);
  Calcul |= kPCOwnsSite;
  fSiteRef = nullptr;
}

// Latitude 0 and a plane without any site both count as northern, +1.
int TPlanCapteurs::SgnLat() const {
  const TGeoSite* s = Site();
  return (s && s->Latitude < 0) ? -1 : 1;
}

// ---- Copies ----

void TPlanCapteurs::CopyBlock(const TPlanCapteurs& s) {
  // Copies the geometry only. Calcul, the owner, the site, IsDefined, Caller and the transposition
  // algorithm are left to the caller; SetTrackingOrientations relies on this to take over another
  // plane's geometry and keep its own links. A new geometric field has to be added here, or both
  // kinds of copy lose it.
  FieldType = s.FieldType;
  InclPlR = s.InclPlR;
  AzPlR = s.AzPlR;
  InclMin = s.InclMin;
  InclMax = s.InclMax;
  AzimMin = s.AzimMin;
  AzimMax = s.AzimMax;
  InclAxe = s.InclAxe;
  AzimAxe = s.AzimAxe;
  NOrient = s.NOrient;
  CentralGap = s.CentralGap;
  NoOrientSel = s.NoOrientSel;
  InclPlMulti = s.InclPlMulti;
  AzimPlMulti = s.AzimPlMulti;
  NSheds = s.NSheds;
  NStringLarg = s.NStringLarg;
  ReserveI1 = s.ReserveI1;
  ReserveI2 = s.ReserveI2;
  Pitch = s.Pitch;
  LargCapt = s.LargCapt;
  LargHaut = s.LargHaut;
  LargBas = s.LargBas;
  LargCell = s.LargCell;
  ModuleOrient = s.ModuleOrient;
  HeightGr = s.HeightGr;
  Reserve6 = s.Reserve6;
  WinterMonths = s.WinterMonths;
  PhiOper = s.PhiOper;
  PhiAxe = s.PhiAxe;
  InclFrR = s.InclFrR;
  AzFrR = s.AzFrR;
  InclModR = s.InclModR;
  InclPlRDefault = s.InclPlRDefault;
  AzimShdObject = s.AzimShdObject;
  PitchSlopeShd = s.PitchSlopeShd;
  IsBackTrackingActive = s.IsBackTrackingActive;
  IsPhiLimitActive = s.IsPhiLimitActive;
  BTNoTrackers = s.BTNoTrackers;
  UsesWindStow = s.UsesWindStow;
  WindStowTresh = s.WindStowTresh;
  WindStowPos = s.WindStowPos;
}

void TPlanCapteurs::CopyInst(const TObjPV& aSource) {
  // A source of another class, or the plane itself, leaves everything unchanged. The self test
  // matters because SetOwnedSite would otherwise replace the very site it is copying from.
  const auto* s = dynamic_cast<const TPlanCapteurs*>(&aSource);
  if (s == nullptr || s == this) return;
  TObjPV::CopyInst(aSource);
  if (s->fOwnedSite) {
    // The copy of the site is the plane's own and keeps no parent: a link back to the source plane would dangle
    // once the source is freed, and nothing reads the site's parent.
    SetOwnedSite(*s->fOwnedSite);
  } else {
    fOwnedSite.reset();
    fSiteRef = s->fSiteRef;
  }
  // Comes after the site has been settled, since SetOwnedSite writes a flag into Calcul. The
  // source's flags already tell whether it owns its site, and this plane has just followed it in
  // that.
  Calcul = s->Calcul;
  fOwner = s->fOwner;
  IsDefined = s->IsDefined;
  CopyBlock(*s);
  Caller = s->Caller;
  TranspositionAlgorithm = s->TranspositionAlgorithm;
}

// Takes a tracker's kind, stroke limits and axis, leaving the orientation slots and the site
// alone. Backtracking and wind stow are only ever switched on here: a source without them leaves
// this plane's own settings as they are.
void TPlanCapteurs::CopyParamsTrack(const TPlanCapteurs& s) {
  IsDefined = s.IsDefined;
  FieldType = s.FieldType;
  InclMin = s.InclMin;
  InclMax = s.InclMax;
  AzimMin = s.AzimMin;
  AzimMax = s.AzimMax;
  InclAxe = s.InclAxe;
  AzimAxe = s.AzimAxe;
  CentralGap = s.CentralGap;
  // The row dimensions come along only with backtracking; otherwise this plane keeps its own pitch
  // and widths.
  if (s.IsBacktracking()) {
    Calcul |= kPCBacktracking;
    Pitch = s.Pitch;
    LargCapt = s.LargCapt;
    LargHaut = s.LargHaut;
    LargBas = s.LargBas;
  }
  if (s.UsesWindStow) {
    UsesWindStow = true;
    WindStowTresh = s.WindStowTresh;
    WindStowPos = s.WindStowPos;
  }
}

// ---- Defaults ----

void TPlanCapteurs::SetDefaultValues() {
  // FieldType must be set before the call. Each case writes only the fields it names, so the
  // others keep what they held under the previous kind.
  switch (FieldType) {
    case ftFixedPlane:
    case ftSheds:
    case ftSunShields:
      NOrient = 1;
      NSheds = 5;
      InclPlR = 20 * kDeg;
      AzPlR = 0;
      break;
    case ftMultiOrient:
      NOrient = 2;
      InclPlMulti[1] = InclPlMulti[2] = 20 * kDeg;
      AzimPlMulti[1] = -90 * kDeg;
      AzimPlMulti[2] = 90 * kDeg;
      break;
    case ftSeasonalTilt:
      NOrient = 2;
      InclPlMulti[1] = 20 * kDeg;
      InclPlMulti[2] = 50 * kDeg;
      AzimPlMulti[1] = AzimPlMulti[2] = 0;
      break;
    case ftUnlimTracking:
      NSheds = 10;
      InclMin = -60 * kDeg;
      InclMax = 60 * kDeg;
      break;
    case ftTrackHorizNSAxis:
      NOrient = 0;
      InclAxe = 0;
      AzimMin = -60 * kDeg;
      AzimMax = 60 * kDeg;
      InclPlR = AzPlR = 0;
      break;
    case ftTrackTiltedAxis:
      NOrient = 0;
      InclAxe = 10 * kDeg;
      AzimMin = -60 * kDeg;
      AzimMax = 60 * kDeg;
      InclPlR = InclAxe;
      AzPlR = 0;
      break;
    case ftTrackHorizAxis:
      NOrient = 0;
      InclAxe = 0;
      InclMin = -30 * kDeg;
      InclMax = 80 * kDeg;
      AzimMin = -45 * kDeg;
      AzimMax = 45 * kDeg;
      // The plane rests at the middle of its stroke: tilts of -30 to 80 degrees give 25, and
      // azimuths of -45 to 45 give 0.
      InclPlR = (InclMin + InclMax) / 2;
      AzPlR = (AzimMin + AzimMax) / 2;
      break;
    case ftTrackVertAxis:
      NOrient = 0;
      InclMin = 30 * kDeg;
      AzimMin = -120 * kDeg;
      AzimMax = 120 * kDeg;
      AzPlR = (AzimMin + AzimMax) / 2;
      AzimAxe = 0;
      break;
    case ftTrackSunShield:
      NOrient = 0;
      InclMin = 5 * kDeg;
      InclMax = 80 * kDeg;
      AzimMin = -45 * kDeg;
      AzimMax = 45 * kDeg;
      InclPlR = (InclMin + InclMax) / 2;
      AzPlR = (AzimMin + AzimMax) / 2;
      break;
    case ftTrackTwoAxis:
      NOrient = 0;
      InclMin = 0;
      InclMax = 80 * kDeg;
      AzimMin = -120 * kDeg;
      AzimMax = 120 * kDeg;
      InclPlR = (InclMin + InclMax) / 2;
      AzPlR = (AzimMin + AzimMax) / 2;
      AzimAxe = 0;
      break;
    case ftTrackFrameNS:
    case ftTrackFrameEW:
      NOrient = 0;
      InclMin = 10 * kDeg;
      InclMax = 80 * kDeg;
      AzimMin = -60 * kDeg;
      AzimMax = 60 * kDeg;
      InclAxe = AzimAxe = 0;
      InclPlR = (InclMin + InclMax) / 2;
      InclFrR = InclPlR;
      PhiAxe = -7 * kDeg;
      break;
    default: break;
  }
}

// Keeps the two descriptions of a plane in step. For fixed planes and rows the single pair
// InclPlR, AzPlR is the master and slot 1 follows; for several orientations and seasonal tilt slot
// 1 is the master and the single pair follows. Call it after editing the master, as an edit of the
// follower is overwritten.
void TPlanCapteurs::UpdateVariables() {
  switch (FieldType) {
    case ftFixedPlane:
    case ftSheds:
    case ftSunShields:
      InclPlMulti[1] = InclPlR;
      AzimPlMulti[1] = AzPlR;
      break;
    case ftSeasonalTilt:
      // Summer and winter differ in tilt alone, so the second slot takes the first one's azimuth
      // before the shared code below copies slot 1.
      AzimPlMulti[2] = AzimPlMulti[1];
      [[fallthrough]];
    case ftMultiOrient:
      InclPlR = InclPlMulti[1];
      AzPlR = AzimPlMulti[1];
      break;
    case ftUnlimTracking:
      InclAxe = 0;
      InclPlR = 0;
      break;
    case ftTrackHorizNSAxis: InclAxe = 0; break;
    case ftTrackTiltedAxis:
      // An axis tilted by less than 0.1 degree is treated as horizontal. Only this direction is
      // handled here; CheckHorizNSAxisFieldType handles both.
      if (std::fabs(InclAxe) < 0.1 * kDeg) FieldType = ftTrackHorizNSAxis;
      break;
    default: break;
  }
}

// Works on the caller's kind and tilt, not on the plane's fields. A horizontal axis given 5
// degrees becomes a tilted one, a tilted axis brought to 0.05 degrees becomes horizontal, and
// other kinds pass through unchanged.
void TPlanCapteurs::CheckHorizNSAxisFieldType(TFieldType& bFieldType, double aInclAxe) {
  if (bFieldType == ftTrackHorizNSAxis && std::fabs(aInclAxe) > 0.1 * kDeg)
    bFieldType = ftTrackTiltedAxis;
  else if (bFieldType == ftTrackTiltedAxis && std::fabs(aInclAxe) < 0.1 * kDeg)
    bFieldType = ftTrackHorizNSAxis;
}

// For the kinds with one linear axis the azimuth is the axis's own plus the rotation taken from
// the scene, and aNoOrient is ignored.
double TPlanCapteurs::AzimPlAff(int aNoOrient) const {
  if (FieldType == ftTrackHorizNSAxis || FieldType == ftTrackTiltedAxis || FieldType == ftTrackHorizAxis ||
      FieldType == ftTrackSunShield)
    return AzimAxe + AzimShdObject;
  // The number is brought into 1..8 before indexing: 0 reads slot 1 and 12 reads slot 8. It is not
  // held to NOrient, so an unused slot can be read.
  return AzimPlMulti[static_cast<size_t>(std::clamp(aNoOrient, 1, 8))];
}

// A kind that is not listed answers false, a newly added one included.
bool TPlanCapteurs::IsPartialShadingPertinent() const {
  switch (FieldType) {
    case ftFixedPlane:
    case ftSeasonalTilt:
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
    case ftTrackHorizAxis:
    case ftTrackVertAxis:
    case ftTrackSunShield:
    case ftTrackTwoAxis:
    case ftTrackFrameNS:
    case ftTrackFrameEW: return true;
    default: return false;
  }
}

// ---- Stored tags ----

namespace {
// The ranges of the stored angles, in degrees as the file gives them.
constexpr double kStoredAngleDeg[2] = {-360, 360};
constexpr double kStoredTiltDeg[2] = {-90, 180};
// The distance between rows (m): what a site holds, as the field dialogs bound it.
constexpr double kStoredPitchM[2] = {0, 1000};
}  // namespace

// Builds the list of stored fields for one read or one write. Option bit 0 means reading: the
// file's kind is not known yet, so the tags of all kinds are registered. A write registers only
// those that matter to the present kind.
void TPlanCapteurs::SetTagList(int aOptions) {
  TObjPV::SetTagList(aOptions);
  const bool rd = (aOptions & 1) != 0;
  TTagList& L = *TagList;
  const int32_t ind = L.NSPIndent;
  const int k = FieldType;
  const bool tracking = IsTracking();
  // Backtracking trackers store the row dimensions too, although they are not a kind of rows.
  const bool rows = k == ftUnlimTracking || k == ftSheds || k == ftSunShields || IsBacktracking();
  // Every stored angle lies within a turn each way, a plane's tilt between facing down and upside down: a value
  // beyond (a damaged file, a typed 1e308, NaN) describes no plane, and the read refuses it by name.
  const auto deg = [&](const char* name, double* v, bool writeZero) {
    return L.AddNew<TTagReal>(name, v, ind, kTagRealAngle | (writeZero ? kTagOptWriteZero : 0), 1)
        ->SetRange(kStoredAngleDeg[0], kStoredAngleDeg[1]);
  };
  const auto tilt = [&](const char* name, double* v, int32_t count) {
    L.AddNew<TTagRealArray>(name, v, ind, kTagRealAngle, count, 1)->SetRange(kStoredTiltDeg[0], kStoredTiltDeg[1]);
  };
  const auto azim = [&](const char* name, double* v, int32_t count) {
    L.AddNew<TTagRealArray>(name, v, ind, kTagRealAngle, count, 1)->SetRange(kStoredAngleDeg[0], kStoredAngleDeg[1]);
  };
  L.AddNew<TTagEnum>("FieldType", &FieldType, ind);
  L.AddNew<TTagBool>("IsDefined", &IsDefined, ind);
  L.AddNew<TTagEnum>("TranspositionAlgorithm", &TranspositionAlgorithm, ind);
  if (rd || k == ftMultiOrient || k == ftSeasonalTilt) L.AddNew<TTagSmallInt>("NOrient", &NOrient, ind);
  if (rd || !tracking) {
    // Zero is written here because InitInst gives 30 degrees, which a horizontal plane would
    // otherwise get back. The second SetRange narrows the full turn set by deg to the range of a
    // tilt.
    deg("InclPlR", &InclPlR, true)->SetRange(kStoredTiltDeg[0], kStoredTiltDeg[1]);
    // A zero azimuth needs no tag, as it equals the initial value. The tag is named AzimPlR while
    // the field is AzPlR; files depend on the tag's name.
    deg("AzimPlR", &AzPlR, false);
  }
  if (rd || k == ftMultiOrient) {
    // A read makes room for all eight slots, since the count in the file is not known when the
    // list is built. A write gives the slots in use, at least one. The address starts at index 1,
    // where the slots begin.
    tilt("InclPlMulti", &InclPlMulti[1], rd ? 8 : std::clamp<int>(NOrient, 1, 8));
    azim("AzimPlMulti", &AzimPlMulti[1], rd ? 8 : std::clamp<int>(NOrient, 1, 8));
  }
  if (rd || k == ftSeasonalTilt) {
    // The seasonal pair is written as two values; a reader accepts either count.
    if (!rd) {
      tilt("InclPlMulti", &InclPlMulti[1], 2);
      azim("AzimPlMulti", &AzimPlMulti[1], 2);
    }
    L.AddNew<TTagInteger>("WinterMonths", &WinterMonths, ind, kTagOptHex);
  }
  if (rd || tracking) {
    // The limits are registered for all trackers together, whatever meaning the kind gives them.
    // All have WriteZero because InitInst gives most of them other values than zero.
    deg("InclMin", &InclMin, true);
    deg("InclMax", &InclMax, true);
    deg("AzimMin", &AzimMin, true);
    deg("AzimMax", &AzimMax, true);
    deg("InclAxe", &InclAxe, true);
    deg("AzimAxe", &AzimAxe, true);
  }
  if (rd || k == ftTrackHorizNSAxis || k == ftTrackTiltedAxis) {
    L.AddNew<TTagReal>("CentralGap", &CentralGap, ind, 0, 2);
    L.AddNew<TTagBool>("UsesWindStow", &UsesWindStow, ind);
    // A speed (m/s) and a rotation held in degrees, both stored through the angle conversion as every file
    // holds them (12 m/s as 687.5); NormaliseAfterRead gives back the tenths they were entered with.
    L.AddNew<TTagReal>("WindStowTresh", &WindStowTresh, ind, kTagRealAngle | kTagOptWriteZero, 1);
    L.AddNew<TTagReal>("WindStowPos", &WindStowPos, ind, kTagRealAngle | kTagOptWriteZero, 1);
  }
  if (rd || rows) {
    // 0 rows is an unlimited field: written, or it would read back as the default count.
    L.AddNew<TTagSmallInt>("NSheds", &NSheds, ind, kTagOptWriteZero);
    L.AddNew<TTagSmallInt>("NStringLarg", &NStringLarg, ind);
    L.AddNew<TTagReal>("Pitch", &Pitch, ind, kTagOptWriteZero, 3)->SetRange(kStoredPitchM[0], kStoredPitchM[1]);
    L.AddNew<TTagReal>("LargCapt", &LargCapt, ind, kTagOptWriteZero, 3);
    L.AddNew<TTagReal>("LargHaut", &LargHaut, ind, kTagOptWriteZero, 3);
    L.AddNew<TTagReal>("LargBas", &LargBas, ind, kTagOptWriteZero, 3);
    L.AddNew<TTagReal>("LargCell", &LargCell, ind, kTagOptWriteZero, 3);
    // Zero means the manual mode and has to be written, since an entry left out would read back as
    // -1, the automatic mode.
    L.AddNew<TTagIntArray>("BTNoTrackers", &BTNoTrackers[1], ind, kTagOptWriteZero, 2);
  }
}

int TPlanCapteurs::Write(TDOSStr& aStream) {
  // This flag tells ReadLegacyBody to skip six more reals. The tag list has no such block, so the
  // flag must not go out with the file.
  Calcul &= ~kPCSixExtraReals;
  return TObjPV::Write(aStream);
}

tErrorRec TPlanCapteurs::ReadBody(TDOSStr& aStream) {
  // The fields are brought to the present layout after the base has read them, even when it
  // reports an error; the error is still what the caller gets.
  tErrorRec rec = TObjPV::ReadBody(aStream);
  NormaliseAfterRead(GetVersion());
  return rec;
}

// Reads the binary body in which fields have no names: the order of the reads is the file layout,
// and moving, adding or dropping one shifts everything after it. Which blocks are present depends
// on the version, the kind and the flags in Calcul.
tErrorRec TPlanCapteurs::ReadLegacyBody(TDOSStr& s) {
  tErrorRec rec;
  const TVersion v = GetVersion();
  // Indexed by the code in the file, so the order is part of the format: code 1 is a fixed plane,
  // code 7 sheds, code 10 a vertical axis.
  static constexpr TFieldType kLegacy[] = {ftHorizontal, ftFixedPlane,    ftSeasonalTilt, ftTrackTwoAxis,
                                           ftTrackTiltedAxis, ftTrackHorizAxis, ftHeteroPlanes, ftSheds,
                                           ftSunShields, ftTrackSunShield, ftTrackVertAxis};
  // Later binary files name the kind on a line of its own ("ft" + name, then the orientation count), the
  // kinds beyond the legacy codes included.
  if (s.ReadTest(2) == "ft") {
    s.ReadWord();
    const std::string line = s.ReadLn(0, kStripSpaces);
    FieldType = StrToFieldType(TrimSpaces(NthField(line, 1)));
    // The count is limited to 0..8 here because it is later used to walk the eight slots.
    NOrient = static_cast<int16_t>(std::clamp<int>(ValInt(TrimSpaces(NthField(line, 2))), 0, 8));
  } else {
    const uint16_t code = s.ReadWord();
    // Eleven kinds, codes 0 to 10. For a higher code the error is recorded and the reading goes on
    // with the kind the plane already had.
    if (code <= 10) {
      FieldType = kLegacy[code];
    } else {
      rec.SetError(efIOE_UnrecognizedEnum);  // code 87: a kind this program does not know
    }
  }
  double r[8];
  s.ReadReals(r, 8);
  InclPlR = r[0];
  AzPlR = r[1];
  InclMin = r[2];
  InclMax = r[3];
  AzimMin = r[4];
  AzimMax = r[5];
  InclAxe = r[6];
  AzimAxe = r[7];
  // With more than one orientation the file holds all eight tilts and then all eight azimuths,
  // however many are in use.
  if (NOrient > 1) {
    s.ReadReals(&InclPlMulti[1], 8);
    s.ReadReals(&AzimPlMulti[1], 8);
  }
  // The short form holds the row count and four dimensions. The full form adds the strings across
  // the width after the count, and the cell width with three further reals at the end.
  const auto rowsBlock = [&](bool full) {
    NSheds = s.ReadInt();
    if (full) NStringLarg = s.ReadInt();
    Pitch = s.ReadReal();
    LargCapt = s.ReadReal();
    LargHaut = s.ReadReal();
    LargBas = s.ReadReal();
    if (full) {
      LargCell = s.ReadReal();
      // Read and dropped: the value keeps its place in the file, and the two reads after it depend
      // on that.
      s.ReadReal();
      HeightGr = s.ReadReal();
      Reserve6 = s.ReadReal();
    }
  };
  // Kinds 5 to 10 have the full block from 5.1.0, the short one from 4.1.5 up to there, and none
  // before. Sheds and sun shields have a block in every version, the short one before 5.1.0.
  if (FieldType >= 5 && FieldType <= 10) {
    if (v.IsNewerThanOrEqualTo(5, 1, 0))
      rowsBlock(true);
    else if (v.IsNewerThanOrEqualTo(4, 1, 5))
      rowsBlock(false);
  } else if (FieldType == ftSheds || FieldType == ftSunShields) {
    NOrient = 1;
    rowsBlock(!v.IsOlderThan(5, 1, 0));
  }
  // The six reals exist only in files before 5.2.2 that carry the flag. They are read to move past
  // them.
  if (v.IsOlderThan(5, 2, 2) && (Calcul & kPCSixExtraReals)) {
    double skip[6];
    s.ReadReals(skip, 6);
  }
  if (v.IsNewerThanOrEqualTo(3, 0, 0)) s.ReadCLN();
  UsesTags = false;
  NormaliseAfterRead(v);
  return rec;
}

// Turns what a file of version v stored into the present meaning of the fields. Older files kept
// tilts, azimuths and even the winter months in the tracker limits, so each value must be moved
// out before its old place is cleared or reused.
void TPlanCapteurs::NormaliseAfterRead(const TVersion& v) {
  // The kind is decided again from the stored axis tilt, whichever of the two the file named: 5
  // degrees gives the tilted axis, 0.05 the horizontal one.
  if (FieldType == ftTrackHorizNSAxis || FieldType == ftTrackTiltedAxis)
    FieldType = std::fabs(InclAxe) > 0.1 * kDeg ? ftTrackTiltedAxis : ftTrackHorizNSAxis;
  switch (FieldType) {
    case ftHorizontal:
      NOrient = 1;
      InclPlR = AzPlR = 0;
      InclPlMulti[1] = 0;
      break;
    case ftFixedPlane:
    case ftSheds:
    case ftSunShields:
      NOrient = 1;
      InclPlMulti[1] = InclPlR;
      AzimPlMulti[1] = AzPlR;
      break;
    default:
      // Relies on the order of the enum: the kinds between these two follow the sun and have no
      // fixed orientations to count.
      if (FieldType >= ftTrackTiltedAxis && FieldType <= ftTrackFrameEW) NOrient = 0;
      break;
  }
  if (FieldType == ftSeasonalTilt) {
    NOrient = 2;
    // Up to 4.0.0 only the first tilt is taken over, from the single plane. Up to 6.1.2 the summer
    // and winter tilts lay in InclMin and InclMax, which are cleared once moved.
    if (v.IsOlderThanOrEqualTo(4, 0, 0)) {
      InclPlMulti[1] = InclPlR;
    } else if (v.IsOlderThanOrEqualTo(6, 1, 2)) {
      InclPlMulti[1] = InclMin;
      InclPlMulti[2] = InclMax;
      AzimPlMulti[1] = AzimPlMulti[2] = AzPlR;
      InclMin = InclMax = 0;
    }
    InclPlR = InclPlMulti[1];
    AzPlR = AzimPlMulti[1];
    // The month set is still in AzimMax at this point, as the step above clears only the two tilt
    // limits. Files after 6.4.7 have it in its own field, and nothing is converted.
    if (v.IsOlderThan(6, 1, 3)) {
      // The month set was kept in the first four bytes of this real.
      int32_t m = 0;
      // Copying the bytes avoids reading a double through an integer pointer, which C++ leaves
      // undefined.
      std::memcpy(&m, &AzimMax, sizeof m);
      WinterMonths = m;
    } else if (v.IsOlderThanOrEqualTo(6, 4, 7)) {
      // In these versions the month set was stored as a number: 3591.0 becomes 3591. A value of 2
      // or less is taken as not set and gives the usual winter half-year.
      WinterMonths = AzimMax > 2.0 ? static_cast<int32_t>(std::lround(AzimMax)) : 3591;
    }
  }
  if (FieldType == ftHeteroPlanes) {
    // Two different planes are now a case of several orientations. The old kind ends here, and the
    // change to ftMultiOrient comes before UpdateVariables so that the right case runs there.
    NOrient = 2;
    if (v.IsOlderThanOrEqualTo(4, 0, 0)) {
      InclPlMulti[1] = InclPlR;
      AzimPlMulti[1] = AzPlR;
      InclPlMulti[2] = InclAxe;
      AzimPlMulti[2] = AzimAxe;
      // Only after the second plane's tilt has been taken from InclAxe may the field be
      // overwritten.
      InclAxe = InclMin;
    } else if (v.IsOlderThanOrEqualTo(6, 1, 2)) {
      InclPlMulti[1] = InclMin;
      AzimPlMulti[1] = AzimMin;
      InclPlMulti[2] = InclMax;
      AzimPlMulti[2] = AzimMax;
      InclMin = InclMax = AzimMin = AzimMax = 0;
    }
    InclPlR = InclPlMulti[1];
    AzPlR = AzimPlMulti[1];
    FieldType = ftMultiOrient;
  }
  // The wind stow went through the angle conversion with one decimal (12 m/s is stored as 687.5 and would read
  // back as 11.9991): both were entered in tenths, which rounding restores.
  WindStowTresh = std::round(WindStowTresh * 10.0) / 10.0;
  WindStowPos = std::round(WindStowPos * 10.0) / 10.0;
  // Last, so that slot 1 and the single plane agree whatever layout the values came from.
  UpdateVariables();
  // Planes from before 6.6.0 count as defined, whatever the file gave for IsDefined.
  if (v.IsOlderThan(6, 6, 0)) IsDefined = true;
}

// ---- Comparisons ----

uint32_t TPlanCapteurs::IsEqual(const TObjPV& aRef, uint32_t aMask, bool aCompareComment) const {
  // Returns a set of bits, one for each group of differences, and 0 when the planes match in what
  // their kind uses. Angles count as different beyond 0.1 degree. aMask does not filter every bit:
  // it switches on certain comparisons (3, 8, 9 and 12), and its bit 10 chooses how the axis
  // azimuth is compared.
  uint32_t d = TObjPV::IsEqual(aRef, aMask, aCompareComment);
  const auto* r = dynamic_cast<const TPlanCapteurs*>(&aRef);
  // An object of another class gets the same bit 1 as a plane of another kind, and the comparison
  // stops there.
  if (r == nullptr) return d | 2u;
  const double a = 0.1 * kDeg;
  const auto bit = [&d](int b, bool cond) {
    if (cond) d |= 1u << b;
  };
  const auto rowsDiffer = [&](bool withOrient, bool withHeight) {
    // The collector width is given a looser tolerance, 0.01, than the other dimensions, 0.001. The
    // flags leave out the module orientation or the height for kinds where they do not count.
    return NSheds != r->NSheds || NStringLarg != r->NStringLarg || Exceeds(Pitch, r->Pitch, 0.001) ||
           Exceeds(LargCapt, r->LargCapt, 0.01) || Exceeds(LargHaut, r->LargHaut, 0.001) ||
           Exceeds(LargBas, r->LargBas, 0.001) || Exceeds(LargCell, r->LargCell, 0.001) ||
           (withOrient && ModuleOrient != r->ModuleOrient) || (withHeight && Exceeds(HeightGr, r->HeightGr, 0.001));
  };
  bit(1, FieldType != r->FieldType);
  bit(3, IsBacktracking() != r->IsBacktracking());
  const auto multi = [&]() {
    // Only the slots in use by this plane are compared. If the other one has more, bit 2 already
    // tells so.
    bit(2, NOrient != r->NOrient);
    for (int i = 1; i <= std::clamp<int>(NOrient, 0, 8); ++i)
      bit(4, Exceeds(InclPlMulti[i], r->InclPlMulti[i], a) || Exceeds(AzimPlMulti[i], r->AzimPlMulti[i], a));
  };
  const auto limits4 = [&]() {
    return Exceeds(InclMin, r->InclMin, a) || Exceeds(InclMax, r->InclMax, a) || Exceeds(AzimMin, r->AzimMin, a) ||
           Exceeds(AzimMax, r->AzimMax, a);
  };
  switch (FieldType) {
    case ftFixedPlane: bit(4, Exceeds(InclPlR, r->InclPlR, a) || Exceeds(AzPlR, r->AzPlR, a)); break;
    case ftMultiOrient: multi(); break;
    case ftSeasonalTilt:
      multi();
      bit(3, WinterMonths != r->WinterMonths);
      break;
    case ftUnlimTracking:
      bit(5, Exceeds(AzimAxe, r->AzimAxe, a));
      bit(6, Exceeds(InclMin, r->InclMin, a) || Exceeds(InclMax, r->InclMax, a));
      bit(9, Exceeds(InclPlRDefault, r->InclPlRDefault, a));
      bit(7, rowsDiffer(true, false));
      break;
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
      if (aMask & (1u << 10)) {
        bit(5, Exceeds(InclAxe, r->InclAxe, a) || Exceeds(AzimAxe, r->AzimAxe, a));
        bit(8, Exceeds(AzimShdObject, r->AzimShdObject, a));
      } else {
        // Without mask bit 10 this plane's azimuth from the scene is compared with the axis
        // azimuth of the reference. The two planes then have different roles and cannot be
        // exchanged.
        bit(5, Exceeds(InclAxe, r->InclAxe, a) || Exceeds(AzimShdObject, r->AzimAxe, a));
      }
      bit(6, Exceeds(AzimMin, r->AzimMin, a) || Exceeds(AzimMax, r->AzimMax, a));
      bit(12, (aMask & (1u << 12)) && Exceeds(CentralGap, r->CentralGap, 0.001));
      bit(13, UsesWindStow != r->UsesWindStow);
      bit(14, Exceeds(WindStowPos, r->WindStowPos, 0.1) || Exceeds(WindStowTresh, r->WindStowTresh, 0.01));
      break;
    case ftTrackHorizAxis:
      bit(5, Exceeds(AzimAxe, r->AzimAxe, a));
      bit(6, Exceeds(InclMin, r->InclMin, a) || Exceeds(InclMax, r->InclMax, a));
      bit(9, Exceeds(InclPlRDefault, r->InclPlRDefault, a));
      bit(8, Exceeds(AzimShdObject, r->AzimShdObject, a));
      break;
    case ftTrackVertAxis:
      bit(5, Exceeds(InclMin, r->InclMin, a));
      bit(6, Exceeds(AzimMin, r->AzimMin, a) || Exceeds(AzimMax, r->AzimMax, a));
      break;
    case ftTrackSunShield:
      bit(5, Exceeds(AzimAxe, r->AzimAxe, a));
      bit(6, Exceeds(InclMin, r->InclMin, a) || Exceeds(InclMax, r->InclMax, a));
      break;
    case ftTrackTwoAxis:
      bit(6, limits4());
      bit(9, Exceeds(InclPlRDefault, r->InclPlRDefault, a));
      bit(8, Exceeds(AzimShdObject, r->AzimShdObject, a));
      break;
    case ftTrackFrameNS:
    case ftTrackFrameEW:
      bit(5, (FieldType == ftTrackFrameNS && Exceeds(InclAxe, r->InclAxe, a)) || Exceeds(AzimAxe, r->AzimAxe, a));
      bit(6, limits4());
      bit(9, Exceeds(InclPlRDefault, r->InclPlRDefault, a));
      bit(8, Exceeds(AzimShdObject, r->AzimShdObject, a));
      break;
    case ftSheds:
      bit(4, Exceeds(InclPlR, r->InclPlR, a) || Exceeds(AzPlR, r->AzPlR, a));
      bit(7, rowsDiffer(true, true));
      break;
    case ftSunShields:
      bit(4, Exceeds(InclPlR, r->InclPlR, a) || Exceeds(AzPlR, r->AzPlR, a));
      bit(7, rowsDiffer(false, false));
      break;
    default: break;
  }
  // The row dimensions of a backtracking tracker count only when asked for by mask bit 3; the row
  // kinds were compared above without it.
  if (IsBacktracking() && (aMask & (1u << 3)))
    bit(7, Exceeds(Pitch, r->Pitch, 0.001) || Exceeds(LargCapt, r->LargCapt, 0.01) ||
               Exceeds(LargHaut, r->LargHaut, 0.001) || Exceeds(LargBas, r->LargBas, 0.001) ||
               Exceeds(LargCell, r->LargCell, 0.001));
  bit(11, TranspositionAlgorithm != r->TranspositionAlgorithm);
  // Bits 8 and 9, the azimuth from the scene and the default tilt, are reported only on request,
  // so they are removed here rather than tested in each case.
  if (!(aMask & (1u << 8))) d &= ~(1u << 8);
  if (!(aMask & (1u << 9))) d &= ~(1u << 9);
  return d;
}

// A coarser comparison than IsEqual, with its own bit numbers that must not be mixed with that
// method's: angles count from 1 degree, the dimensions from 0.1. Every field is compared first,
// then the bits that mean nothing for the kind are removed. For a fixed plane, tilts of 30 and
// 30.5 degrees give 0, while 30 and 32 give bit 1, the value 2.
uint32_t TPlanCapteurs::GetModif(const TPlanCapteurs& r) const {
  const double a = kDeg;
  uint32_t d = 0;
  const auto bit = [&d](int b, bool cond) {
    if (cond) d |= 1u << b;
  };
  bit(0, FieldType != r.FieldType);
  bool incl = Exceeds(InclPlR, r.InclPlR, a), azim = Exceeds(AzPlR, r.AzPlR, a);
  // All eight slots are compared, used or not. DeleteOrient resets the slot it frees, so an old
  // value there does not show up as a difference.
  for (int i = 1; i <= 8; ++i) {
    incl = incl || Exceeds(InclPlMulti[i], r.InclPlMulti[i], a);
    azim = azim || Exceeds(AzimPlMulti[i], r.AzimPlMulti[i], a);
  }
  bit(1, incl);
  bit(2, azim);
  bit(4, Exceeds(InclMin, r.InclMin, a));
  bit(5, Exceeds(InclMax, r.InclMax, a));
  bit(6, Exceeds(AzimMin, r.AzimMin, a));
  bit(7, Exceeds(AzimMax, r.AzimMax, a));
  bit(8, Exceeds(InclAxe, r.InclAxe, a));
  bit(9, Exceeds(AzimAxe, r.AzimAxe, a));
  bit(10, NOrient != r.NOrient);
  bit(11, NSheds != r.NSheds);
  bit(12, Exceeds(Pitch, r.Pitch, 0.1));
  bit(13, Exceeds(LargCapt, r.LargCapt, 0.1));
  bit(14, Exceeds(LargHaut, r.LargHaut, 0.1));
  bit(15, Exceeds(LargBas, r.LargBas, 0.1));
  bit(16, IsBacktracking() != r.IsBacktracking());
  bit(17, CentralGap != r.CentralGap);
  // Kinds without a case below keep bits 0 to 15.
  uint32_t keep = 0xFFFF;
  const auto bits = [](std::initializer_list<int> l) {
    uint32_t m = 0;
    for (int b : l) m |= 1u << b;
    return m;
  };
  switch (FieldType) {
    case ftFixedPlane: keep = bits({0, 1, 2}); break;
    case ftMultiOrient: keep = bits({0, 1, 2, 10}); break;
    case ftSeasonalTilt: keep = bits({0, 2, 4, 5, 7}); break;
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis: keep = bits({0, 6, 7, 8, 9}); break;
    case ftTrackHorizAxis:
    case ftTrackSunShield: keep = bits({0, 4, 5, 9}); break;
    case ftTrackVertAxis: keep = bits({0, 4, 6, 7}); break;
    case ftTrackTwoAxis: keep = bits({0, 4, 5, 6, 7}); break;
    case ftSheds:
    case ftSunShields: keep = bits({0, 1, 11, 12, 13, 14, 15}); break;
    case ftHeteroPlanes: keep = bits({0, 4, 5, 6, 7, 8}); break;
    default: break;
  }
  // Bits 16 and 17, backtracking and the central gap, pass for every kind.
  return d & (keep | (3u << 16));
}

uint32_t TPlanCapteurs::GetModifSignif(const TPlanCapteurs& r) const {
  // Starts from GetModif and drops stroke limits. When the only change of a horizontal axis
  // tracker is AzimMax from 60 to 50 degrees, GetModif gives 128 and this method 0.
  uint32_t d = GetModif(r);
  switch (FieldType) {
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis: d &= ~((1u << 6) | (1u << 7)); break;
    case ftTrackHorizAxis:
    case ftTrackVertAxis:
    case ftTrackSunShield: d &= ~((1u << 4) | (1u << 5)); break;
    // 0xF0 covers bits 4 to 7, the tilt and azimuth limits of the two axes.
    case ftTrackTwoAxis: d &= ~0xF0u; break;
    default: break;
  }
  return d;
}

// ---- Orientations ----

int TPlanCapteurs::NoOrientMulti(double aTilt, double aAzim) const {
  // Finds the orientation that matches a tilt and azimuth, or 0 when none does. The tolerance is a
  // parameter in degrees, 0.5 being passed as its fallback; both angles must be strictly within
  // it, and the first matching slot wins. Trackers have no fixed orientation and give 0.
  const double tol = GlobalParams().GetVal(pi_Orient_ShdFieldDiscr, 0.5) * kDeg;
  const auto near = [tol](double a, double b) { return std::fabs(a - b) < tol; };
  switch (FieldType) {
    case ftHorizontal: return near(aTilt, 0) && near(aAzim, 0) ? 1 : 0;
    case ftFixedPlane:
    case ftSheds:
    case ftSunShields: return near(aTilt, InclPlR) && near(aAzim, AzPlR) ? 1 : 0;
    case ftMultiOrient:
    case ftSeasonalTilt:
      for (int i = 1; i <= std::min<int>(NOrient, 8); ++i)
        if (near(aTilt, InclPlMulti[i]) && near(aAzim, AzimPlMulti[i])) return i;
      return 0;
    default: return 0;
  }
}

int TPlanCapteurs::NoOrientSeason(const TDate& aDate) const {
  // A date without a valid month gets the summer orientation; the test also keeps the shift below
  // within the twelve month bits.
  if (aDate.Month < 1 || aDate.Month > 12) return 1;
  // Slot 2 is winter and slot 1 summer. With 3591, October shifts by 9 and leaves 7, an odd
  // number, so 2; June shifts by 5 and leaves 112, an even one, so 1.
  return ((WinterMonths >> (aDate.Month - 1)) & 1) ? 2 : 1;
}

// Tells whether two orientations of a multiple field coincide within the tolerance used by
// NoOrientMulti, and gives the number of the later one of a pair, or 0 when all differ.
int TPlanCapteurs::NoOrientDouble() const {
  if (FieldType != ftMultiOrient || NOrient < 2) return 0;
  const double tol = GlobalParams().GetVal(pi_Orient_ShdFieldDiscr, 0.5) * kDeg;
  int result = 0;
  const int n = std::min<int>(NOrient, 8);
  for (int i = 1; i < n; ++i)
    for (int j = i + 1; j <= n; ++j)
      if (std::fabs(InclPlMulti[i] - InclPlMulti[j]) < tol && std::fabs(AzimPlMulti[i] - AzimPlMulti[j]) < tol) {
        result = j;
        // Leaves the inner loop only, so a later pair replaces an earlier one: with 1 equal to 2
        // and 3 equal to 4 the result is 4.
        break;
      }
  return result;
}

int TPlanCapteurs::InsertOrient(int aNoOrient) {
  // A full plane is left as it is and slot 1 is returned, so the result alone does not show that
  // something was inserted.
  if (NOrient >= 8) return 1;
  ++NOrient;
  // The count has already grown, so a new orientation can also go after the last one.
  const int k = std::clamp<int>(aNoOrient, 1, NOrient);
  // Moves from the end towards k, or each slot would be overwritten before it was copied. With
  // three orientations and k = 2, slot 3 goes to 4, slot 2 goes to 3, and slot 2 is then free.
  for (int i = NOrient; i > k; --i) {
    InclPlMulti[i] = InclPlMulti[i - 1];
    AzimPlMulti[i] = AzimPlMulti[i - 1];
  }
  InclPlMulti[k] = 30 * kDeg;
  AzimPlMulti[k] = 0;
  return k;
}

int TPlanCapteurs::DeleteOrient(int aNoOrient) {
  // At least one orientation always stays. A refused call returns 1, without any change.
  if (NOrient < 2 || aNoOrient < 1 || aNoOrient > NOrient) return 1;
  for (int i = aNoOrient; i < NOrient; ++i) {
    InclPlMulti[i] = InclPlMulti[i + 1];
    AzimPlMulti[i] = AzimPlMulti[i + 1];
  }
  // The freed slot gets the initial values again, while NOrient still names it. Deleting the third
  // of three clears slot 3, leaves two and returns 2.
  InclPlMulti[NOrient] = 30 * kDeg;
  AzimPlMulti[NOrient] = 0;
  --NOrient;
  return std::clamp<int>(aNoOrient, 1, NOrient);
}

// Describes the plane as orientation groups and appends them to the list: one fixed group per slot
// for several orientations, one group for the other kinds, none for a horizontal or heterogeneous
// plane. FromOrientParams is the way back, so a field added to a case here needs its counterpart
// there.
void CreateNewOrientGroups(const TPlanCapteurs& p, TOrientationList& bOrients) {
  const TFieldType k = p.FieldType;
  if (k == ftHorizontal || k == ftHeteroPlanes || k == ftHeteroPlane2) return;
  const auto add = [&bOrients](TOrientGroup&& g) {
    // The default name is made from the kind and angles in Params, so they must be filled in
    // before add is called.
    g.SetDefaultName();
    bOrients.push_back(std::move(g));
  };
  if (k == ftMultiOrient) {
    for (int i = 1; i <= std::min<int>(p.NOrient, 8); ++i) {
      TOrientGroup g;
      g.Params.SetFieldType(ftFixedPlane);
      g.Params.Tilt = g.Params.InstTilt = p.InclPlMulti[i];
      g.Params.Azim = g.Params.InstAzim = p.AzimPlMulti[i];
      add(std::move(g));
    }
    return;
  }
  TOrientGroup g;
  TOrientParams& o = g.Params;
  o.SetFieldType(k);
  const bool bt = (p.Calcul & kPCBacktracking) != 0;
  const bool opt = (p.Calcul & kPCIrradOptim) != 0;
  const bool elec = (p.Calcul & kPCShedsElec) != 0;
  // The present position of the plane is given for every kind; a case below may replace it.
  o.InstTilt = p.InclPlR;
  o.InstAzim = p.AzPlR;
  switch (k) {
    case ftFixedPlane:
      o.Tilt = p.InclPlR;
      o.Azim = p.AzPlR;
      break;
    case ftSeasonalTilt:
      o.SummerTilt = p.InclPlMulti[1];
      o.WinterTilt = p.InclPlMulti[2];
      o.WinterMonths = p.WinterMonths;
      o.Azim = o.InstAzim = p.AzimPlMulti[1];
      break;
    case ftUnlimTracking:
      o.NSheds = p.NSheds;
      o.Pitch = p.Pitch;
      o.CollectorWidth = p.LargCapt;
      // LargHaut and LargBas are the left and right bands for collectors turning about their axis,
      // and the top and bottom bands for the kinds that are tilted.
      o.LeftBandWidth = p.LargHaut;
      o.RightBandWidth = p.LargBas;
      o.UsesElectricalEffect = elec;
      o.NModInWidth = p.NStringLarg;
      o.CellWidth = p.LargCell;
      o.AxisAzim = p.AzimAxe;
      o.MinPhi = p.InclMin;
      o.MaxPhi = p.InclMax;
      o.UsesBacktracking = bt;
      o.UsesIrradOptim = opt;
      o.InstPhi = p.PhiOper;
      break;
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
      o.Pitch = p.Pitch;
      o.CollectorWidth = p.LargCapt;
      o.LeftBandWidth = p.LargHaut;
      o.RightBandWidth = p.LargBas;
      // For these axes the rotation limits are kept in AzimMin and AzimMax, whereas the unlimited
      // rows above keep them in InclMin and InclMax.
      o.MinPhi = p.AzimMin;
      o.MaxPhi = p.AzimMax;
      o.AxisTilt = p.InclAxe;
      o.CentralGap = p.CentralGap;
      o.AxisAzim = p.AzimAxe;
      o.UsesBacktracking = bt;
      o.UsesIrradOptim = opt;
      o.InstPhi = p.PhiAxe;
      o.InstBacktrackingApplied = p.IsBackTrackingActive;
      o.UsesWindStow = p.UsesWindStow;
      o.WindStowTresh = p.WindStowTresh;
      o.WindStowPos = p.WindStowPos;
      break;
    case ftTrackHorizAxis:
      o.Pitch = p.Pitch;
      o.CollectorWidth = p.LargCapt;
      o.TopBandWidth = p.LargHaut;
      o.BottomBandWidth = p.LargBas;
      o.AxisAzim = p.AzimAxe;
      o.MinTilt = p.InclMin;
      o.MaxTilt = p.InclMax;
      o.UsesBacktracking = bt;
      o.PitchSlope = p.PitchSlopeShd;
      break;
    case ftTrackVertAxis:
      o.Tilt = o.InstTilt = p.InclMin;
      o.MinAzim = p.AzimMin;
      o.MaxAzim = p.AzimMax;
      o.InstPhi = p.PhiAxe;
      break;
    case ftTrackSunShield:
      o.AxisAzim = p.AzimAxe;
      o.MinTilt = p.InclMin;
      o.MaxTilt = p.InclMax;
      o.NSheds = p.NSheds;
      o.Pitch = p.Pitch;
      o.CollectorWidth = p.LargCapt;
      o.TopBandWidth = p.LargHaut;
      o.BottomBandWidth = p.LargBas;
      break;
    case ftTrackTwoAxis:
      o.MinAzim = p.AzimMin;
      o.MaxAzim = p.AzimMax;
      o.MinTilt = p.InclMin;
      o.MaxTilt = p.InclMax;
      o.UsesBacktracking = bt;
      break;
    case ftTrackFrameNS:
      o.MinTilt = p.InclMin;
      o.MaxTilt = p.InclMax;
      o.FrameMinPhi = p.AzimMin;
      o.FrameMaxPhi = p.AzimMax;
      o.FrameTilt = p.InclAxe;
      o.FrameAzim = p.AzimAxe;
      o.UsesBacktracking = bt;
      o.InstFramePhi = p.PhiAxe;
      o.InstModulesTilt = p.InclModR;
      break;
    case ftTrackFrameEW:
      o.MinPhi = p.AzimMin;
      o.MaxPhi = p.AzimMax;
      o.FrameMinTilt = p.InclMin;
      o.FrameMaxTilt = p.InclMax;
      o.FrameAzim = p.AzimAxe;
      o.UsesBacktracking = bt;
      o.InstFrameTilt = p.InclFrR;
      o.InstModulesPhi = p.InclModR;
      break;
    case ftSheds:
      o.NSheds = p.NSheds;
      o.Pitch = p.Pitch;
      o.CollectorWidth = p.LargCapt;
      o.TopBandWidth = p.LargHaut;
      o.BottomBandWidth = p.LargBas;
      o.UsesElectricalEffect = elec;
      o.NModInWidth = p.NStringLarg;
      o.CellWidth = p.LargCell;
      break;
    case ftSunShields:
      o.Tilt = p.InclPlR;
      o.Azim = p.AzPlR;
      o.NSheds = p.NSheds;
      o.Pitch = p.Pitch;
      o.CollectorWidth = p.LargCapt;
      o.TopBandWidth = p.LargHaut;
      o.BottomBandWidth = p.LargBas;
      break;
    default: break;
  }
  add(std::move(g));
}

// For several orientations the chosen slot is given as a fixed plane, with numbers above 8 giving
// slot 8 and numbers below 1 leaving bOrient untouched. Other kinds ignore the number and give
// their only group.
void TPlanCapteurs::ToOrientParams(int aNoOrient, TOrientParams& bOrient) const {
  if (FieldType == ftMultiOrient) {
    if (aNoOrient < 1) return;
    const int n = std::min(aNoOrient, 8);
    bOrient.SetFieldType(ftFixedPlane);
    bOrient.Tilt = bOrient.InstTilt = InclPlMulti[static_cast<size_t>(n)];
    bOrient.Azim = bOrient.InstAzim = AzimPlMulti[static_cast<size_t>(n)];
    return;
  }
  TOrientationList groups;
  CreateNewOrientGroups(*this, groups);
  // The kinds without a group leave bOrient as the caller passed it.
  if (!groups.empty()) bOrient = groups.front().Params;
}

// Any number above 0 makes this a plane of several orientations and fills that slot alone,
// whatever kind o has. NOrient is not touched, so the caller keeps the count. With 0 the kind
// comes from o, and only its own fields are written.
void TPlanCapteurs::FromOrientParams(const TOrientParams& o, int aNoOrient) {
  FieldType = aNoOrient > 0 ? ftMultiOrient : o.fFieldType;
  // Sets the flag or clears it, so an option that is off in o does not stay on from before.
  const auto setBit = [this](uint32_t b, bool v) { v ? Calcul |= b : Calcul &= ~b; };
  switch (FieldType) {
    case ftFixedPlane:
      InclPlR = o.InstTilt;
      AzPlR = o.InstAzim;
      break;
    case ftMultiOrient:
      if (aNoOrient >= 1) {
        const size_t n = static_cast<size_t>(std::min(aNoOrient, 8));
        // The single pair takes the values of the slot just written, until UpdateVariables sets it
        // to slot 1 again.
        InclPlMulti[n] = InclPlR = o.InstTilt;
        AzimPlMulti[n] = AzPlR = o.InstAzim;
      }
      break;
    case ftSeasonalTilt:
      InclPlMulti[1] = o.SummerTilt;
      InclPlMulti[2] = o.WinterTilt;
      WinterMonths = o.WinterMonths;
      InclPlR = o.InstTilt;
      AzPlR = o.InstAzim;
      AzimPlMulti[1] = o.InstAzim;
      break;
    case ftUnlimTracking:
      NSheds = o.NSheds;
      Pitch = o.Pitch;
      LargCapt = o.CollectorWidth;
      LargHaut = o.LeftBandWidth;
      LargBas = o.RightBandWidth;
      setBit(kPCShedsElec, o.UsesElectricalEffect);
      NStringLarg = o.NModInWidth;
      LargCell = o.CellWidth;
      AzimAxe = o.AxisAzim;
      InclMin = o.MinPhi;
      InclMax = o.MaxPhi;
      setBit(kPCBacktracking, o.UsesBacktracking);
      setBit(kPCIrradOptim, o.UsesIrradOptim);
      InclPlR = o.InstTilt;
      AzPlR = o.InstAzim;
      PhiOper = o.InstPhi;
      break;
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
      AzimMin = o.MinPhi;
      AzimMax = o.MaxPhi;
      InclAxe = o.AxisTilt;
      CentralGap = o.CentralGap;
      AzimAxe = o.AxisAzim;
      setBit(kPCBacktracking, o.UsesBacktracking);
      Pitch = o.Pitch;
      LargCapt = o.CollectorWidth;
      LargHaut = o.LeftBandWidth;
      LargBas = o.RightBandWidth;
      setBit(kPCIrradOptim, o.UsesIrradOptim);
      InclPlR = o.InstTilt;
      AzPlR = o.InstAzim;
      PhiAxe = o.InstPhi;
      IsBackTrackingActive = o.InstBacktrackingApplied;
      UsesWindStow = o.UsesWindStow;
      WindStowTresh = o.WindStowTresh;
      WindStowPos = o.WindStowPos;
      break;
    case ftTrackHorizAxis:
      AzimAxe = o.AxisAzim;
      InclMin = o.MinTilt;
      InclMax = o.MaxTilt;
      setBit(kPCBacktracking, o.UsesBacktracking);
      Pitch = o.Pitch;
      LargCapt = o.CollectorWidth;
      LargHaut = o.TopBandWidth;
      LargBas = o.BottomBandWidth;
      PitchSlopeShd = o.PitchSlope;
      InclPlR = o.InstTilt;
      AzPlR = o.InstAzim;
      break;
    case ftTrackVertAxis:
      // A vertical axis has one constant plane tilt, kept in InclMin, the same place SetPlaneTilt
      // writes to.
      InclMin = o.Tilt;
      AzimMin = o.MinAzim;
      AzimMax = o.MaxAzim;
      InclPlR = o.Tilt;
      AzPlR = o.InstAzim;
      PhiAxe = o.InstPhi;
      break;
    case ftTrackSunShield:
      AzimAxe = o.AxisAzim;
      InclMin = o.MinTilt;
      InclMax = o.MaxTilt;
      NSheds = o.NSheds;
      Pitch = o.Pitch;
      LargCapt = o.CollectorWidth;
      LargHaut = o.TopBandWidth;
      LargBas = o.BottomBandWidth;
      InclPlR = o.InstTilt;
      AzPlR = o.InstAzim;
      break;
    case ftTrackTwoAxis:
      AzimMin = o.MinAzim;
      AzimMax = o.MaxAzim;
      InclMin = o.MinTilt;
      InclMax = o.MaxTilt;
      setBit(kPCBacktracking, o.UsesBacktracking);
      InclPlR = o.InstTilt;
      AzPlR = o.InstAzim;
      break;
    case ftTrackFrameNS:
      InclMin = o.MinTilt;
      InclMax = o.MaxTilt;
      AzimMin = o.FrameMinPhi;
      AzimMax = o.FrameMaxPhi;
      InclAxe = o.FrameTilt;
      AzimAxe = o.FrameAzim;
      setBit(kPCBacktracking, o.UsesBacktracking);
      InclPlR = o.InstTilt;
      AzPlR = o.InstAzim;
      PhiAxe = o.InstFramePhi;
      InclModR = o.InstModulesTilt;
      break;
    case ftTrackFrameEW:
      AzimMin = o.MinPhi;
      AzimMax = o.MaxPhi;
      InclMin = o.FrameMinTilt;
      InclMax = o.FrameMaxTilt;
      AzimAxe = o.FrameAzim;
      setBit(kPCBacktracking, o.UsesBacktracking);
      InclPlR = o.InstTilt;
      AzPlR = o.InstAzim;
      InclFrR = o.InstFrameTilt;
      InclModR = o.InstModulesPhi;
      break;
    case ftSheds:
      NSheds = o.NSheds;
      Pitch = o.Pitch;
      LargCapt = o.CollectorWidth;
      LargHaut = o.TopBandWidth;
      LargBas = o.BottomBandWidth;
      setBit(kPCShedsElec, o.UsesElectricalEffect);
      NStringLarg = o.NModInWidth;
      LargCell = o.CellWidth;
      InclPlR = o.InstTilt;
      AzPlR = o.InstAzim;
      break;
    case ftSunShields:
      NSheds = o.NSheds;
      Pitch = o.Pitch;
      LargCapt = o.CollectorWidth;
      LargHaut = o.TopBandWidth;
      LargBas = o.BottomBandWidth;
      InclPlR = o.InstTilt;
      AzPlR = o.InstAzim;
      break;
    default: break;
  }
}

// ---- Groups ----

void TOrientGroup::SetDefaultName() {
  Name = FieldTypeText(Params.fFieldType);
  const std::string deg = TUnits::UName(uiDeg);
  if (Params.fFieldType == ftFixedPlane)
    Name += ", " + T("Tilt_VShort", toCapital) + ": " + ReStr(Params.Tilt / kDeg, 0, 1) + deg + " / " +
            T("Azimuth_Short", toCapital) + ": " + ReStr(Params.Azim / kDeg, 0, 1) + deg;
  if (Params.fFieldType == ftUnlimTracking)
    Name += ", " + T("Azimuth_Short") + ": " + ReStr(Params.AxisAzim / kDeg, 0, 1) + deg;
  if (Params.SupportsBacktracking() && Params.UsesBacktracking) Name += " - " + T("BacktrackingActivated", toCapital);
}

// Returns a sum of bits: 1 for the name, 2 for the average setting, 4 for the parameters, 8 for
// the fields. A different name and different parameters give 5.
uint32_t TOrientGroup::IsEqual(const TOrientGroup& r) const {
  uint32_t d = 0;
  if (Name != r.Name) d |= 1u;
  if (IsAverage != r.IsAverage) d |= 2u;
  if (Params.IsEqual(r.Params, false) != 0) d |= 4u;
  if (Fields != r.Fields) d |= 8u;
  return d;
}

// ---- Accessors ----

bool TPlanCapteurs::Is3DBacktrackingDefined(bool aDefPitch) {
  // Manual mode or a chosen tracker is enough, and the scene is not asked. In automatic mode a
  // reference plane must be found in the scene, through the owner or, without one, through the
  // parents.
  if (BTNoTrackers[1] != -1) return true;
  double pitch = 0, width = 0, top = 0, bottom = 0;
  bool found = false;
  if (fOwner != nullptr) {
    found = fOwner->SceneTrackerRefPlane(pitch, width, top, bottom);
  } else if (const auto* scene = dynamic_cast<const TVariantScene*>(OmbrageAss())) {
    found = scene->TrackingRefPlane(pitch, width, top, bottom);
  }
  if (!found) return false;
  // The dimensions are taken over only on request and only when the scene gave them, so a failed
  // search keeps the plane's own.
  if (aDefPitch) {
    Pitch = pitch;
    LargCapt = width;
    LargHaut = top;
    LargBas = bottom;
  }
  return true;
}

bool TPlanCapteurs::HasStrokeAngle(int aAngleIdent) const {
  // Uses the same tests on the kind as the getters below, so true means that the matching getter
  // answers with the stored limit and not with NaN.
  switch (aAngleIdent) {
    case piTrackTiltMin:
    case piTrackTiltMax: return KindHasTrackTilt(FieldType);
    case piTrackAzimMin:
    case piTrackAzimMax: return KindHasTrackAzim(FieldType);
    case piTrackPhiMin:
    case piTrackPhiMax: return KindHasTrackPhi(FieldType);
    default: return false;
  }
}

// The plane keeps a kind's tilt range in InclMin..InclMax, its azimuth range in AzimMin..AzimMax, and its
// rotation range in InclMin..InclMax for the unlimited rows, in AzimMin..AzimMax for the other kinds.
double TPlanCapteurs::GetTrackTiltMin() const { return KindHasTrackTilt(FieldType) ? InclMin : kNaN; }
double TPlanCapteurs::GetTrackTiltMax() const { return KindHasTrackTilt(FieldType) ? InclMax : kNaN; }
// A kind without this angle ignores the call. This matters because the field may hold something
// else for it, as InclMin holds the plane tilt of a vertical axis.
void TPlanCapteurs::SetTrackTiltMin(double v) {
  if (KindHasTrackTilt(FieldType)) InclMin = v;
}
void TPlanCapteurs::SetTrackTiltMax(double v) {
  if (KindHasTrackTilt(FieldType)) InclMax = v;
}
double TPlanCapteurs::GetTrackAzimMin() const { return KindHasTrackAzim(FieldType) ? AzimMin : kNaN; }
double TPlanCapteurs::GetTrackAzimMax() const { return KindHasTrackAzim(FieldType) ? AzimMax : kNaN; }
void TPlanCapteurs::SetTrackAzimMin(double v) {
  if (KindHasTrackAzim(FieldType)) AzimMin = v;
}
void TPlanCapteurs::SetTrackAzimMax(double v) {
  if (KindHasTrackAzim(FieldType)) AzimMax = v;
}
double TPlanCapteurs::GetTrackPhiMin() const {
  if (!KindHasTrackPhi(FieldType)) return kNaN;
  return FieldType == ftUnlimTracking ? InclMin : AzimMin;
}
double TPlanCapteurs::GetTrackPhiMax() const {
  if (!KindHasTrackPhi(FieldType)) return kNaN;
  return FieldType == ftUnlimTracking ? InclMax : AzimMax;
}
void TPlanCapteurs::SetTrackPhiMin(double v) {
  if (!KindHasTrackPhi(FieldType)) return;
  (FieldType == ftUnlimTracking ? InclMin : AzimMin) = v;
}
void TPlanCapteurs::SetTrackPhiMax(double v) {
  if (!KindHasTrackPhi(FieldType)) return;
  (FieldType == ftUnlimTracking ? InclMax : AzimMax) = v;
}
double TPlanCapteurs::GetPlaneTilt() const { return FieldType == ftTrackVertAxis ? InclMin : kNaN; }
void TPlanCapteurs::SetPlaneTilt(double v) {
  if (FieldType == ftTrackVertAxis) InclMin = v;
}
double TPlanCapteurs::GetAxisTilt() const { return KindAxisTilt(FieldType, InclAxe); }
void TPlanCapteurs::SetAxisTilt(double v) { InclAxe = KindSetAxisTilt(FieldType, InclAxe, v); }
// For several orientations and seasonal tilt this is slot 1, so the summer tilt in the seasonal
// case. Trackers have no constant tilt and give NaN.
double TPlanCapteurs::GetTilt() const {
  switch (FieldType) {
    case ftHorizontal:
    case ftFixedPlane:
    case ftSheds:
    case ftSunShields: return InclPlR;
    case ftMultiOrient:
    case ftSeasonalTilt: return InclPlMulti[1];
    default: return kNaN;
  }
}

// Options 1 and 2 are the lower and upper limit of a kind's main movement, whichever fields hold
// it. Options 3 and 4 are the azimuth fields of the kinds with a second movement and give NaN for
// the rest.
double TPlanCapteurs::GetTrackLimAngle(int aOption) const {
  switch (FieldType) {
    case ftUnlimTracking:
    case ftTrackHorizAxis:
    case ftTrackSunShield: return aOption == 1 ? InclMin : aOption == 2 ? InclMax : kNaN;
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
    case ftTrackVertAxis: return aOption == 1 ? AzimMin : aOption == 2 ? AzimMax : kNaN;
    case ftTrackTwoAxis:
    case ftTrackFrameNS:
    case ftTrackFrameEW:
      switch (aOption) {
        case 1: return InclMin;
        case 2: return InclMax;
        case 3: return AzimMin;
        case 4: return AzimMax;
        default: return kNaN;
      }
    default: return kNaN;
  }
}

// Gives the widest limits allowed for the value that GetTrackLimAngle returns under the same
// option. They are in degrees times aMult: 1 keeps degrees, kDeg gives radians. Both stay NaN when
// the kind has no such limit.
void TPlanCapteurs::GetTrackLimAngleBounds(int aOption, double& bMin, double& bMax, double aMult) const {
  bMin = bMax = kNaN;
  const auto set = [&](double lo, double hi) {
    bMin = lo * aMult;
    bMax = hi * aMult;
  };
  if (aOption == 1 || aOption == 2) {
    // Options 1 and 2 are azimuths for a vertical axis, hence the full turn. The ranges of kinds
    // tested after it rely on the order of the enum.
    if (FieldType == ftTrackVertAxis)
      set(-180, 180);
    else if ((FieldType >= ftUnlimTracking && FieldType <= ftTrackHorizAxis) ||
             (FieldType >= ftTrackSunShield && FieldType <= ftTrackFrameEW))
      set(-90, 90);
  } else if (aOption == 3 || aOption == 4) {
    if (FieldType == ftTrackTwoAxis)
      set(-180, 180);
    else if (FieldType == ftTrackFrameNS || FieldType == ftTrackFrameEW)
      set(-90, 90);
  }
}

// For a vertical axis this bounds the tilt of the plane it carries, and for an NS frame the tilt
// of the frame, neither of which may be negative.
void TPlanCapteurs::GetTrackTiltAxisBounds(double& bMin, double& bMax, double aMult) const {
  bMin = bMax = kNaN;
  if (FieldType == ftTrackHorizNSAxis || FieldType == ftTrackTiltedAxis) {
    bMin = -90 * aMult;
    bMax = 90 * aMult;
  } else if (FieldType == ftTrackVertAxis || FieldType == ftTrackFrameNS) {
    bMin = 0;
    bMax = 90 * aMult;
  }
}

void TPlanCapteurs::GetTrackAzimAxisBounds(double& bMin, double& bMax, double aMult) const {
  bMin = bMax = kNaN;
  switch (FieldType) {
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
    case ftTrackSunShield:
    case ftTrackFrameNS:
      bMin = -180 * aMult;
      bMax = 180 * aMult;
      break;
    case ftTrackHorizAxis:
      bMin = -90 * aMult;
      bMax = 90 * aMult;
      break;
    case ftTrackFrameEW:
      bMin = -45 * aMult;
      bMax = 45 * aMult;
      break;
    default: break;
  }
}

double TPlanCapteurs::GetDefaultCellWidth() const {
  // Without an owner, or when the owner gives 0.01 or less, the width is the one InitInst uses.
  const double w = fOwner ? fOwner->GetCellWidth() : 0.0;
  return w > 0.01 ? w : 0.156;
}

// Takes the one fixed orientation found in the scene and returns whether the plane changed. A
// seasonal plane, sheds and sun shields keep their kind; the others become a fixed plane. Both the
// single pair and slot 1 are written, so UpdateVariables finds them equal.
bool TPlanCapteurs::SetFixedSingleOrientation(double aTilt, double aAzim) {
  const auto differs = [](double a, double b) { return std::fabs(a - b) > 1e-9; };
  bool changed = false;
  if (FieldType != ftFixedPlane && FieldType != ftSeasonalTilt && FieldType != ftSheds && FieldType != ftSunShields) {
    FieldType = ftFixedPlane;
    changed = true;
  }
  if (NOrient != 1 || differs(InclPlR, aTilt) || differs(AzPlR, aAzim) || differs(InclPlMulti[1], aTilt) ||
      differs(AzimPlMulti[1], aAzim)) {
    NOrient = 1;
    InclPlR = InclPlMulti[1] = aTilt;
    AzPlR = AzimPlMulti[1] = aAzim;
    changed = true;
  }
  // A seasonal plane needs its second slot at the same azimuth. Its tilt is left alone, since the
  // scene gives only one.
  if (FieldType == ftSeasonalTilt && (NOrient != 2 || differs(AzimPlMulti[2], aAzim))) {
    NOrient = 2;
    AzimPlMulti[2] = aAzim;
    changed = true;
  }
  // The marks of an earlier update go first, and the one for a fixed scene returns only if this
  // call changed something.
  Calcul &= ~(kPCFixedFromScene | kPCTrackingFromScene | kPCBacktracking);
  if (changed) {
    Calcul |= kPCFixedFromScene;
    SetSimulParEdited();
    IsDefined = true;
  }
  return changed;
}

bool TPlanCapteurs::SetFixedMultiOrientations(const double* aTilts, const double* aAzims, int aNOrient) {
  const auto differs = [](double a, double b) { return std::fabs(a - b) > 1e-9; };
  // The plane holds at most 8 orientations: the scene's further ones are not taken (the arrays are read only
  // that far).
  const int n = std::clamp(aNOrient, 0, 8);
  bool changed = false;
  // The test on n comes before the arrays are touched, so with no orientation they are not read.
  if (FieldType != ftMultiOrient || n != NOrient || (n > 0 && (differs(InclPlR, aTilts[0]) || differs(AzPlR, aAzims[0])))) {
    FieldType = ftMultiOrient;
    NOrient = static_cast<int16_t>(n);
    if (n > 0) {
      InclPlR = aTilts[0];
      AzPlR = aAzims[0];
    }
    changed = true;
  }
  // Slots count from 1 and the arrays from 0: aTilts[0] goes to slot 1.
  for (int i = 1; i <= n; ++i)
    if (differs(InclPlMulti[i], aTilts[i - 1]) || differs(AzimPlMulti[i], aAzims[i - 1])) {
      InclPlMulti[i] = aTilts[i - 1];
      AzimPlMulti[i] = aAzims[i - 1];
      changed = true;
    }
  Calcul &= ~(kPCFixedFromScene | kPCTrackingFromScene | kPCBacktracking);
  if (changed) {
    Calcul |= kPCFixedFromScene;
    SetSimulParEdited();
    IsDefined = true;
  }
  return changed;
}

// Takes the tracker aPlanSuiv, but with the azimuth and tilt found in the scene, and returns
// whether the plane changed. The copy in before has to be made first, as the comparison at the end
// needs the old state.
bool TPlanCapteurs::SetTrackingOrientations(const TPlanCapteurs& aPlanSuiv, double aDAzimut, double aDInclin) {
  TPlanCapteurs before;
  before.CopyInst(*this);
  const uint32_t flags = Calcul;
  CopyBlock(aPlanSuiv);
  IsDefined = aPlanSuiv.IsDefined;
  // For a vertical axis the tilt belongs to the plane and is kept in InclMin; for the other kinds
  // it is the tilt of the axis.
  if (FieldType == ftTrackVertAxis)
    InclMin = aDInclin;
  else
    InclAxe = aDInclin;
  AzimAxe = aDAzimut;
  // The scene's azimuth is now in AzimAxe. A value left here would be counted twice, since
  // AzimPlAff adds the two.
  AzimShdObject = 0;
  InclPlRDefault = aDInclin;
  // The plane's own flags stay, and only backtracking is then taken from the new tracker.
  Calcul = flags;
  SetBacktracking(aPlanSuiv.IsBacktracking());
  Calcul &= ~(kPCFixedFromScene | kPCTrackingFromScene);
  // The scene flags themselves are not a change of the plane.
  const bool changed = IsEqual(before, ~(kPCFixedFromScene | kPCTrackingFromScene)) != 0;
  if (changed) {
    Calcul |= kPCTrackingFromScene;
    SetModified(true);
  }
  return changed;
}

// Refreshes the azimuth that AzimPlAff adds to the axis. Without a scene or a tracker in it the
// value goes back to 0, so no azimuth remains from an earlier scene.
double TPlanCapteurs::SetAzimShdObject() {
  double d = 0;
  bool found = false;
  if (fOwner != nullptr) {
    found = fOwner->SceneTrackerAzimuth(d);
  } else if (const auto* scene = dynamic_cast<const TVariantScene*>(OmbrageAss())) {
    // A tracker field's own plane reaches its scene through its parents.
    found = scene->LinearTrackerAzimuth(d);
  }
  AzimShdObject = found ? d : 0.0;
  return AzimShdObject;
}

// ---- Parent links ----

namespace {
// A plane that neither a variant owns nor any object holds: its links are none, which the caller must test.
bool ReportsNoParent(const TPlanCapteurs& p, const TCollPlaneOwner* owner, const char* method) {
  // An owner or a parent is enough to go on. Only a plane with neither is logged, and the callers
  // then return null.
  if (owner != nullptr || p.GetParentObj() != nullptr) return false;
  WriteLogMsg("TPlanCapteurs.ParentObj = nil", "TPlanCapteurs", method, ltNorm);
  return true;
}
}  // namespace

const TObjPV* TPlanCapteurs::VCalcul() const {
  if (ReportsNoParent(*this, fOwner, "VCalcul")) return nullptr;
  // With a parent but no owner the result is null without a log entry.
  return fOwner != nullptr ? fOwner->OwnerVariant() : nullptr;
}

const TObjPV* TPlanCapteurs::MeteoAss() const { return fOwner != nullptr ? fOwner->OwnerMeteo() : nullptr; }

const TObjPV* TPlanCapteurs::ChampPVAss() const {
  try {
    if (ReportsNoParent(*this, fOwner, "ChampPVAss")) return nullptr;
    return fOwner != nullptr ? fOwner->OwnerArray() : nullptr;
  } catch (const std::exception& e) {
    // Records where the exception passed and throws the same one on, so the caller still has to
    // handle it.
    DebugTrace(e.what(), "TPlanCapteurs", "ChampPVAss");
    throw;
  }
}

bool TPlanCapteurs::IsConcentrating() const {
  try {
    return fOwner != nullptr && fOwner->IsConcentrating();
  } catch (const std::exception& e) {
    DebugTrace(e.what(), "TPlanCapteurs", "IsConcentrating");
    throw;
  }
}

// Finds the scene through the owner or, for the plane of a tracker field, two steps up: the
// plane's parent is the field and the field's parent is the scene.
const TObjPV* TPlanCapteurs::OmbrageAss() const {
  if (ReportsNoParent(*this, fOwner, "OmbrageAss")) return nullptr;
  if (fOwner != nullptr) return fOwner->OwnerScene();
  // The plane of a tracker field belongs to the field's scene.
  const TObjPV* field = GetParentObj();
  const TObjPV* scene = field != nullptr ? field->GetParentObj() : nullptr;
  // The field cannot be null here, because a plane with neither owner nor parent has already left
  // above. Both types are checked, so another kind of parent gives null.
  if (field->ObjPVType == pvShdArrayTracking && scene != nullptr &&
      (scene->ObjPVType == pvShading || scene->ObjPVType == pvShadingPartial))
    return scene;
  return nullptr;
}

std::string TPlanCapteurs::BTModeDescription() const {
  // Follows the sign of the stored number: -1 is automatic, 3 a selected tracker, 0 manual.
  if (BTNoTrackers[1] < 0) return T("Automatic");
  if (BTNoTrackers[1] > 0) return T("SelectedTracker");
  return T("Manuel");
}

// ---- Factory ----

bool RegisterCollPlaneClass() {
  // Links the type code to a function that makes an empty plane. It has to run before planes can
  // be created from that code, and the result of the registration is passed on.
  return RegisterObjPVClass(pvCollPlane, [] { return std::unique_ptr<TObjPV>(new TPlanCapteurs()); });
}

}  // namespace tarvik
