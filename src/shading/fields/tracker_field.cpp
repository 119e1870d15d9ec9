/*
 * Models a row of sun-tracking tables: a shed field that also owns a tracking plane, PlanSuiv,
 * holding the kind of tracking and its limits. The kind decides which of LongShed and LargShed
 * lies across the axis and whether PitchEW or PitchNS separates the tables, so nearly every size,
 * pitch and band method branches on it. The row itself holds the axis azimuth in DAzimut; reading
 * and both BackTracking_Transfer methods move any azimuth found in the plane there and set the
 * plane's AzimAxe to zero, so that it counts once. The plane must exist with its kind set before
 * default sizes are asked for, and the shape has to be built before coordinates, neighbour
 * distances or heights are measured.
 */
#include "shading/fields/tracker_field.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <string>

#include "base/objects/tag_pv_object.h"
#include "geometry/vertex_arrays.h"
#include "project/project/project.h"
#include "shading/elementary/elem_object.h"
#include "shading/lists/shd_object_group.h"
#include "shading/lists/shd_object_list.h"
#include "site/geo_site.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/math/math_angles.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_int.h"
#include "util/tags/tags_real.h"
#include "util/text/enum_info.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace tracker_field_detail {

constexpr double kTrkNaN = std::numeric_limits<double>::quiet_NaN();
// Marks a pitch that could not be determined. GetPitchForBT compares with it, and being negative
// it also fails the "above 0.01" tests of the two ratio methods.
constexpr double kTrkUndefPitch = -9999;

// For these kinds LargShed runs along the axis and LongShed across it. The vertical and two-axis
// kinds are side by side as well but are not among them, so the two tests cannot replace each
// other.
bool AxisAlongWidth(TFieldType k) { return k == ftTrackHorizNSAxis || k == ftTrackTiltedAxis || k == ftTrackFrameEW; }
// Trackers side by side east-west (their pitch is PitchEW, their width across the axis LongShed).
bool SideBySide(TFieldType k) {
  return k == ftTrackHorizNSAxis || k == ftTrackTiltedAxis || k == ftTrackVertAxis || k == ftTrackTwoAxis ||
         k == ftTrackFrameEW;
}
// Here the pitch is PitchNS and the width across the axis LargShed. No kind is in both groups; a
// kind in neither gets a pitch and width of 0 from PitchBT and LargBT.
bool BehindOneAnother(TFieldType k) { return k == ftTrackHorizAxis || k == ftTrackFrameNS || k == ftTrackSunShield; }
bool IsTrackerKind(TFieldType k) { return SideBySide(k) || BehindOneAnother(k); }

// A difference equal to the tolerance already counts as a change, so a tolerance of 0 sets any
// finite value. With 3 m stored and a tolerance of 0.03, 3.02 is reported unchanged and 3.05 is
// set. NaN and infinity never reach the target.
tErrorRec SetSize(double& target, double value, double tol, const char* name) {
  tErrorRec e;
  if (std::isfinite(value) && std::fabs(target - value) >= tol) {
    target = value;
    e.SetError(eiBTM_ParameterWasSet, {}, name);
  } else {
    e.SetError(ewBTM_ParameterUnchanged, {}, name);
  }
  return e;
}

// The site a new row's tracking plane follows: the site of the project whose variant holds the scene the row is
// made in (a simulation reads the scenes of its own project, which need not be the open one), else the open
// project's. A site whose latitude is not known yet is no site: the row then takes its scene's hemisphere.
const TGeoSite* NewTrackerSite(const TObjPV* aParent) {
  const TGeoSite* site = nullptr;
  if (const auto* scene = dynamic_cast<const TShdSceneContext*>(aParent))
    if (const TPlanCapteurs* plane = scene->EnIncid_PlanCapteurs()) site = plane->Site();
  std::shared_ptr<TProjet> open;
  if (site == nullptr && (open = CurrentProject())) site = &open->SitePrj;
  return site != nullptr && std::isfinite(site->Latitude) ? site : nullptr;
}

// The kinds whose pitch to the neighbouring row is not computed were told of once in the run: a scene of hundreds
// of such trackers asks for it at every pitch list, which would repeat the same line for every row.
std::atomic<uint32_t> gPitchKindsTold{0};

}  // namespace tracker_field_detail

// Clears the bit of every kind at once, so the next unsupported GetPitch call for a kind warns
// again.
void TShdTrackerField::ForgetPitchWarnings() { tracker_field_detail::gPitchKindsTold = 0; }

TShdTrackerField::TShdTrackerField(TObjPV* parent) : TShdShedField(parent) {
  ObjPVType = pvShdArrayTracking;
  Comment = ObjName();
  NElements = int32_t(NTablesInArray) * 3;
  // While this bit is set, BackTracking_TransferFrom_PlanSuiv takes only the concentration flag
  // and leaves the row's angles alone. ReadLegacyBody clears it for a stored row.
  SetModifBit(kTrkModifCreated);
  PlanSuiv = std::make_unique<TPlanCapteurs>();
  PlanSuiv->SetParentObj(this);
  PlanSuiv->FieldType = ftTrackTwoAxis;
  PlanSuiv->NOrient = 0;
  PlanSuiv->NoOrientSel = 0;
  // The plane keeps a copy: the project may be closed while the row lives on.
  if (const TGeoSite* site = tracker_field_detail::NewTrackerSite(parent)) PlanSuiv->SetOwnedSite(*site);
  fNoOrient = 0;
}

TShdTrackerField::~TShdTrackerField() = default;

// Sets values common to all kinds, then overrides them by the plane's kind, so FieldType must be
// chosen beforehand. Without a plane only the common values are set. Nothing is rebuilt here.
void TShdTrackerField::SetDefaultValues() {
  NTablesInArray = 4;
  LongShed = 6;
  LargShed = 3;
  NModInLength = 5;
  NModInHeight = 2;
  ModuleOrient = moLandScape;
  Cadre = {0, 0, 0, 0};
  ModSpacingX = ModSpacingY = DefaultModSpacing();
  PitchNS = 5;
  PitchEW = 0;
  PitchSlope = 0;
  BaseSlope = 0;
  TypeOrigine = 2;
  AxisOrig = 2;
  AxisPosX = AxisPosY = 0;
  FrameLarg = 5.5;
  FrameLong = 22;
  FrameThick = 0.1;
  PitchDeb = 0.5;
  if (!PlanSuiv) return;
  SetCalculBit(kTrkBacktrackingBit, (PlanSuiv->Calcul & kPCBacktracking) != 0);
  // Gives a size taken from the modules, or the fallback when no module is named or the computed
  // size is not positive, so that a frame kind never starts with an empty table.
  auto fromModules = [this](bool length, double fallback) {
    if (PVModSizeStr.empty()) return fallback;
    const double v = length ? GetLengthFromModules(1) : GetHeightFromModules(1);
    return v > 0 ? v : fallback;
  };
  switch (PlanSuiv->FieldType) {
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
      // The 10 m LargShed is the tracker's length along the axis and the 3 m LongShed its width
      // across it, which with a 5 m pitch covers 3 / 5 = 0.6 of the ground.
      PitchNS = 0;
      PitchEW = 5;
      LongShed = 3;
      PlanSuiv->LargCapt = 10;
      LargShed = PlanSuiv->LargCapt;
      if (PlanSuiv->FieldType == ftTrackHorizNSAxis) DInclin = 0;
      // The axis tilt is the field's own tilt (a horizontal axis for kind 5).
      PlanSuiv->InclAxe = DInclin;
      break;
    case ftTrackHorizAxis:
      DAzimut = PlanSuiv->AzimAxe;
      PlanSuiv->LargCapt = 3;
      LargShed = 3;
      LongShed = 10;
      break;
    case ftTrackVertAxis:
      PitchNS = 0;
      PitchEW = 12;
      PlanSuiv->LargCapt = 3;
      LargShed = 3;
      LongShed = 10;
      NModInLength = 4;
      NModInHeight = 5;
      break;
    case ftTrackSunShield:
      PitchNS = 3.3;
      PitchEW = 0;
      // Just under a right angle in radians: the shields are stacked up a wall, not set one behind
      // the other on the ground.
      PitchSlope = 1.5707961;
      PlanSuiv->LargCapt = 1;
      LargShed = 1;
      LongShed = 10;
      NModInLength = 5;
      NModInHeight = 1;
      TypeOrigine = 5;
      DAzimut = PlanSuiv->AzimAxe;
      break;
    case ftTrackTwoAxis:
      PlanSuiv->LargCapt = 5;
      LargShed = 5;
      PitchNS = 0;
      PitchEW = 8;
      NModInLength = 2;
      NModInHeight = 3;
      TypeOrigine = 7;
      DInclin = 0;
      break;
    case ftTrackFrameNS:
      NTablesInArray = 8;
      ModuleOrient = moLandScape;
      NModInLength = 3;
      NModInHeight = 1;
      LongShed = fromModules(true, 5);
      LargShed = fromModules(false, 1.1);
      PlanSuiv->LargCapt = LargShed;
      // The pitch must precede the frame sizes, which are derived from it. With the fallback
      // sizes, 1.1 / 0.6 gives 1.833 m, a frame width of 5 + 0.2 + 0.06 = 5.26 m and a frame
      // length of 7 x 1.833 + 0.2 + 0.2 + 1.1 = 14.33 m.
      PitchNS = LargShed / 0.6;
      PitchEW = 0;
      PitchDeb = 0.2;
      FrameLarg = LongShed + 2 * FrameThick + 0.06;
      FrameLong = (NTablesInArray - 1) * PitchNS + PitchDeb + 2 * FrameThick + LargShed;
      Cadre = {0, 0, 0, 0};
      DAzimut = PlanSuiv->AzimAxe;
      break;
    case ftTrackFrameEW:
      TypeOrigine = 7;
      NTablesInArray = 8;
      ModuleOrient = moPortrait;
      NModInLength = 3;
      NModInHeight = 1;
      LargShed = fromModules(true, 3);
      LongShed = fromModules(false, 1.7);
      PlanSuiv->LargCapt = LargShed;
      PitchNS = 0;
      // Same scheme with the row turned, but PitchDeb is left free at both ends of the frame. With
      // the fallback sizes the pitch is 1.7 / 0.6 = 2.833 m and the frame length 7 x 2.833 + 1 +
      // 0.2 + 1.7 = 22.73 m.
      PitchEW = LongShed / 0.6;
      PitchDeb = 0.5;
      FrameLarg = LargShed + 2 * FrameThick + 0.06;
      FrameLong = (NTablesInArray - 1) * PitchEW + 2 * PitchDeb + 2 * FrameThick + LongShed;
      Cadre = {0, 0, 0, 0};
      DAzimut = PlanSuiv->AzimAxe;
      break;
    default:
      break;
  }
}

// Copies plain values only. The tracking plane and the frame bars are owned objects, which
// CopyInst duplicates itself; a new plain field of the class belongs in this list.
void TShdTrackerField::CopyTrackingData(const TShdTrackerField& s) {
  HSuiv = s.HSuiv;
  AzSuiv = s.AzSuiv;
  PhiSuiv = s.PhiSuiv;
  TiltSuiv = s.TiltSuiv;
  InclPlanSuiv = s.InclPlanSuiv;
  AzimPlanSuiv = s.AzimPlanSuiv;
  PhiPlanSuiv = s.PhiPlanSuiv;
  AxisOrig = s.AxisOrig;
  AxisPosX = s.AxisPosX;
  AxisPosY = s.AxisPosY;
  FrameLarg = s.FrameLarg;
  FrameLong = s.FrameLong;
  FrameThick = s.FrameThick;
  PitchDeb = s.PitchDeb;
  Concentration = s.Concentration;
}

void TShdTrackerField::CopyInst(const TObjPV& source) {
  const auto* src = dynamic_cast<const TShdTrackerField*>(&source);
  // A source that is not a tracker leaves the row untouched. A copy onto itself must stop here
  // too, because the plane is replaced below before the source's is read, and the row would lose
  // its own.
  if (src == nullptr || src == this) return;
  TShdShedField::CopyInst(source);
  CopyTrackingData(*src);
  // A plane of its own: a copy never shares the source's tracking plane.
  PlanSuiv = std::make_unique<TPlanCapteurs>();
  if (src->PlanSuiv) PlanSuiv->CopyInst(*src->PlanSuiv);
  PlanSuiv->SetParentObj(this);
  if (UsesFrame())
    for (size_t i = 0; i < Frame.size(); ++i) {
      // The old bar goes first, so a bar missing in the source is missing in the copy as well.
      Frame[i].reset();
      if (!src->Frame[i]) continue;
      Frame[i] = std::make_unique<TShdElemObject>(src->GetParentObj());
      Frame[i]->CopyInst(*src->Frame[i]);
    }
}

// The tables come from the shed field's count; the frame bars add one for each bar that exists, so
// the result can exceed NTablesInArray.
int TShdTrackerField::NSousObjets() const {
  int n = TShdShedField::NSousObjets();
  if (UsesFrame())
    for (const auto& bar : Frame) n += bar ? 1 : 0;
  return n;
}

uint32_t TShdTrackerField::IsEqual(const TObjPV& ref, uint32_t calculMask, bool compareComment) const {
  const auto* r = dynamic_cast<const TShdTrackerField*>(&ref);
  if (r == nullptr) return 1;
  // Bits 10 to 12 are added to the shed field's result. The axis position counts for the
  // vertical-axis kind and the frame sizes for the two frame kinds; elsewhere a difference in
  // those fields is not reported. Differences up to 0.001 are ignored.
  uint32_t res = TShdShedField::IsEqual(ref, calculMask, compareComment);
  const TFieldType k = FieldType();
  auto differ = [](double a, double b) { return std::fabs(a - b) > 0.001; };
  if (k == ftTrackVertAxis && (AxisOrig != r->AxisOrig || differ(AxisPosX, r->AxisPosX) || differ(AxisPosY, r->AxisPosY)))
    res |= 1u << 10;
  if ((k == ftTrackFrameNS || k == ftTrackFrameEW) &&
      (differ(FrameLarg, r->FrameLarg) || differ(FrameLong, r->FrameLong) || differ(FrameThick, r->FrameThick) ||
       differ(PitchDeb, r->PitchDeb) || differ(AxisPosY, r->AxisPosY)))
    res |= 1u << 11;
  // A plane present on one side only is a difference. The mask leaves bits 2, 8 and 9 out of the
  // comparison of the planes.
  if (bool(PlanSuiv) != bool(r->PlanSuiv) ||
      (PlanSuiv && PlanSuiv->IsEqual(*r->PlanSuiv, 0xFFFFFCFBu, false) != 0))
    res |= 1u << 12;
  return res;
}

void TShdTrackerField::SetTagList(int options) {
  TShdShedField::SetTagList(options);
  const int32_t ind = TagList->NSPIndent;
  // A tracker's rows turn both ways: any tilt within a turn.
  if (TTagElem* tilt = TagList->GetTagByVarAdr(&DInclin)) tilt->SetRange(-360, 360);
  TagList->AddNew<TTagByte>("AxisOrig", &AxisOrig, ind);
  TagList->AddNew<TTagReal>("AxisPosX", &AxisPosX, ind, 0, 3);
  TagList->AddNew<TTagReal>("AxisPosY", &AxisPosY, ind, 0, 3);
  const TFieldType k = FieldType();
  // Option bit 0 adds the frame tags whatever the kind, for a caller that needs the list before
  // the kind is known or for all kinds.
  if ((options & 1) || k == ftTrackFrameNS || k == ftTrackFrameEW) {
    TagList->AddNew<TTagReal>("FrameLarg", &FrameLarg, ind, 0, 3);
    TagList->AddNew<TTagReal>("FrameLong", &FrameLong, ind, 0, 3);
    TagList->AddNew<TTagReal>("FrameThick", &FrameThick, ind, 0, 3);
    TagList->AddNew<TTagReal>("PitchDeb", &PitchDeb, ind, 0, 3);
  }
  // The tag below is given the plane object itself, so one has to exist even in a row that has
  // none yet.
  if (!PlanSuiv) {
    PlanSuiv = std::make_unique<TPlanCapteurs>();
    PlanSuiv->SetParentObj(this);
  }
  TagList->AddNew<TTagPVObject>("PlanSuiv", *PlanSuiv, ind, kObjPVOptNoComment | kObjPVOptNoVersion, this);
}

int TShdTrackerField::Write(TDOSStr& stream) {
  // The order matters: the plane's backtracking state goes into the row's flags first, since the
  // plane's Calcul is then overwritten with bits 0 to 12 of the row's.
  SetCalculBit(kTrkBacktrackingBit, PlanSuiv && PlanSuiv->IsBacktracking());
  SetCalculBit(kTrkConcentrationBit, Concentration);
  if (PlanSuiv) PlanSuiv->Calcul = Calcul & 0x1FFFu;
  return TShdShedField::Write(stream);
}

tErrorRec TShdTrackerField::Read(TDOSStr& stream) {
  // Values of 0 are not written: a stored row without them has none.
  PitchNS = PitchEW = PitchSlope = 0;
  AxisPosX = AxisPosY = 0;
  FrameLarg = FrameLong = FrameThick = PitchDeb = 0;
  tErrorRec e = TShdShedField::Read(stream);
  if (e.GetSeverity() >= esSerious) return e;
  if (!PlanSuiv) {
    PlanSuiv = std::make_unique<TPlanCapteurs>();
    PlanSuiv->SetParentObj(this);
  }
  TPlanCapteurs& p = *PlanSuiv;
  p.Calcul = Calcul & 0x1FFFu;
  const TVersion v = GetVersion();
  const TFieldType k = p.FieldType;
  // These older rows can hold the same azimuth in both the plane and the row. Dropping the plane's
  // copy keeps the sum below from doubling it: 0.3 in both must stay 0.3, not become 0.6.
  if (v.IsOlderThan(7, 2, 5) &&
      (k == ftTrackHorizAxis || k == ftTrackSunShield || k == ftTrackFrameNS || k == ftTrackFrameEW) &&
      std::fabs(p.AzimAxe - DAzimut) < 1e-9)
    p.AzimAxe = 0;
  if (k == ftTrackVertAxis || k == ftTrackTwoAxis) DAzimut = p.AzimAxe = 0;
  // Rows stored with the axis azimuth in the plane: the pitches measured along the rotated rows.
  if ((k == ftTrackHorizNSAxis || k == ftTrackTiltedAxis) && NTablesInArray > 1 && std::fabs(p.AzimAxe) > 0.001745329) {
    // PitchNS is corrected first because it needs the PitchEW as stored. For an axis azimuth of 30
    // degrees, PitchEW 6 and PitchNS 0 become 5.196 and -3. This has to run before the plane's
    // azimuth is cleared.
    PitchNS -= PitchEW * std::sin(p.AzimAxe);
    // Near a quarter turn the cosine is almost 0 and would collapse the pitch, so PitchEW is then
    // kept as stored.
    if (std::fabs(std::cos(p.AzimAxe)) > 0.01) PitchEW *= std::fabs(std::cos(p.AzimAxe));
  }
  // From here on the row alone carries the axis azimuth.
  DAzimut += p.AzimAxe;
  p.AzimAxe = 0;
  if (k == ftTrackHorizNSAxis || k == ftTrackHorizAxis || k == ftTrackTwoAxis) p.InclAxe = 0;
  // The vertical-axis kind has its table tilt in InclMin. For the others the row's tilt is that of
  // the axis, which was just set to 0 for the horizontal and two-axis kinds.
  DInclin = k == ftTrackVertAxis ? p.InclMin : p.InclAxe;
  Concentration = (Calcul >> kTrkConcentrationBit) & 1u;
  // A row read in a variant's scene takes that variant's backtracking and tracking limits: the variant's plane is
  // where the user sets them, and a row keeps none of its own.
  const TShdSceneContext* scene = SceneContext();
  BackTracking_TransferTo_PlanSuiv(scene != nullptr ? scene->EnIncid_PlanCapteurs() : nullptr, false);
  // Rows stored before 7.2.10 take their axis origin from the table's origin code.
  if (v.IsOlderThan(7, 2, 10)) AxisOrig = TypeOrigine;
  if (v.IsOlderThan(6, 4, 6)) p.Calcul &= kPCBacktracking;
  // In these versions the partition width still included its share of the central gap. With
  // LongShed 4.2, a width of 2.1 and a gap of 0.2 there are 2 partitions, so each loses 0.1 and
  // becomes 2.0. The tests on both sizes keep the two divisions from dividing by zero.
  if (v.IsOlderThan(7, 2, 21) && DefModules == foModules && IsCentralGapAllowed(0) && std::fabs(DXStrMod) > 1e-9 &&
      std::fabs(LongShed) > 1e-9)
    DXStrMod -= p.CentralGap / std::fabs(LongShed / DXStrMod);
  for (char& c : PVModSizeStr)
    if (c == '#') c = ';';
  CheckDefByModules(7, 0, 0.03);
  // The shape comes last, when angles, pitches, limits and module sizes have all been settled.
  ConstruitObjet3D();
  return e;
}

tErrorRec TShdTrackerField::ReadLegacyBody(TDOSStr& stream) {
  tErrorRec rec = TShdShedField::ReadLegacyBody(stream);
  if (rec.GetSeverity() >= esSerious) return rec;
  RAZModifBit(kTrkModifCreated);
  HSuiv = -0.01745329;
  AzSuiv = PhiSuiv = TiltSuiv = 0;
  const TVersion v = GetVersion();
  if (v.IsNewerThanOrEqualTo(4, 2, 2)) {
    double r[6] = {};
    stream.ReadReals(r, 6);
    AxisPosX = r[0], AxisPosY = r[1], FrameLarg = r[2], FrameLong = r[3], FrameThick = r[4], PitchDeb = r[5];
    stream.ReadCLN();
  }
  // Records up to 4.1.2 counted two elements per table, later ones three. A stored 8 becomes 12
  // here, and the table count below is then 12 / 3 = 4. The clamp keeps a damaged count within the
  // range of the 16-bit field.
  if (v.IsOlderThanOrEqualTo(4, 1, 2)) NElements = (NElements / 2) * 3;
  NTablesInArray = int16_t(std::clamp<int32_t>(NElements / 3, 0, 10000));
  if (!PlanSuiv) PlanSuiv = std::make_unique<TPlanCapteurs>();
  TPlanCapteurs& p = *PlanSuiv;
  p.SetParentObj(this);
  p.SetVersion(v);
  p.Calcul = Calcul & 0x1FFFu;
  p.UsesTags = false;
  // Kept so that the record end looked for below must lie inside the plane's own bytes; one that
  // ended an earlier record does not count.
  const int64_t start = stream.Position();
  const tErrorRec planeRec = p.ReadLegacyBody(stream);
  if (planeRec.GetSeverity() >= esSerious) return planeRec;
  // The plane's record ends with a record end: a stream that ran out before it is a cut block, which must stop
  // the enclosing reader rather than let it go on from the wrong place.
  if (stream.IOError == 0 && stream.Position() >= stream.Size()) {
    const std::string& bytes = stream.Text();
    const auto pos = static_cast<size_t>(stream.Position());
    if (pos < kRecordEnd.size() || pos - static_cast<size_t>(start) < kRecordEnd.size() ||
        bytes.compare(pos - kRecordEnd.size(), kRecordEnd.size(), kRecordEnd) != 0)
      stream.IOError = kIOErrRead;
  }
  if (stream.IOError != 0) rec.SetError(efIOF_ReadError, {}, stream.NomFich, std::to_string(stream.NoLigne));
  return rec;
}

// ---- Sizes seen from the axis ----

double TShdTrackerField::GetSensitiveLength(int /*noTable*/) const {
  // Length means the size along the axis, whichever of the two table sizes holds it.
  return tracker_field_detail::AxisAlongWidth(FieldType()) ? LargShed : LongShed;
}

// The size across the axis without the central gap: a LongShed of 4.2 with a gap of 0.2 gives 4.0.
// SetSensitiveHeight adds the gap back, so the stored size always includes it.
double TShdTrackerField::GetSensitiveHeight(int /*noTable*/) const {
  double h = tracker_field_detail::AxisAlongWidth(FieldType()) ? LongShed : LargShed;
  if (PlanSuiv && IsCentralGapDefined(0)) h -= PlanSuiv->CentralGap;
  return h;
}

tErrorRec TShdTrackerField::SetSensitiveLength(double length, int /*noTable*/, double tol) {
  if (tracker_field_detail::AxisAlongWidth(FieldType()))
    return tracker_field_detail::SetSize(LargShed, length, tol, "Width");
  return tracker_field_detail::SetSize(LongShed, length, tol, "Length");
}

tErrorRec TShdTrackerField::SetSensitiveHeight(double height, int /*noTable*/, double tol) {
  if (PlanSuiv && IsCentralGapDefined(-1)) height += PlanSuiv->CentralGap;
  if (tracker_field_detail::AxisAlongWidth(FieldType()))
    return tracker_field_detail::SetSize(LongShed, height, tol, "Length");
  return tracker_field_detail::SetSize(LargShed, height, tol, "Width");
}

// With a central gap the result is the number of partitions on one half of the table. For LongShed
// 4.2, a gap of 0.2 and dx 1 it is (4.2 - 0.2) / 2 = 2. A width of practically 0 gives NaN, not
// infinity.
double TShdTrackerField::GetNTablesInPartitionXFor(double dx) const {
  if (!(std::fabs(dx) > 1e-9)) return tracker_field_detail::kTrkNaN;
  double n = std::fabs(LongShed / dx);
  if (PlanSuiv && IsCentralGapDefined(-1)) n = (n - PlanSuiv->CentralGap / dx) * 0.5;
  return n;
}

double TShdTrackerField::GetNTablesInPartitionYFor(double dy) const {
  if (!(std::fabs(dy) > 1e-9)) return tracker_field_detail::kTrkNaN;
  return std::fabs(LargShed / dy);
}

// Inverse of GetNTablesInPartitionXFor: with the same 4.2 and 0.2, n = 2 per half gives (2.1 -
// 0.1) / 2 = 1.0. A count of practically 0 changes nothing.
void TShdTrackerField::SetNTablesInPartitionX(double n) {
  if (!(std::fabs(n) > 1e-9)) return;
  DXStrMod = std::fabs(LongShed / n);
  if (PlanSuiv && IsCentralGapDefined(-1)) DXStrMod = (DXStrMod - PlanSuiv->CentralGap / n) * 0.5;
}

void TShdTrackerField::SetNTablesInPartitionY(double n) {
  if (std::fabs(n) > 1e-9) DYStrMod = std::fabs(LargShed / n);
}

namespace tracker_field_detail {
// Cadre index (0-based) of the band left, bottom, right, up of the axis, by kind; -1 for no tracker kind.
int BandIndex(TFieldType k, int side) {
  // Sides are asked for as seen along the axis, while Cadre is ordered left, lower, right, upper
  // of the table. For a horizontal-axis row the left band is thus Cadre[3], the upper one, and
  // left plus right always adds to the size that lies across the axis.
  static const int kAcross[4] = {0, 1, 2, 3};  // kinds 5, 6, 8, 10, 12
  static const int kAlong[4] = {3, 0, 1, 2};   // kinds 7, 11
  static const int kShield[4] = {1, 2, 3, 0};  // kind 9
  if (k == ftTrackHorizAxis || k == ftTrackFrameNS) return kAlong[side];
  if (k == ftTrackSunShield) return kShield[side];
  if (SideBySide(k)) return kAcross[side];
  return -1;
}
}  // namespace tracker_field_detail

// The inactive band on one side (0 left, 1 bottom, 2 right, 3 up) as the kind places it in the frame, 0 without a
// tracking plane or where the kind has no band on that side.
double TShdTrackerField::InactiveBand(int aSide) const {
  const int i = PlanSuiv ? tracker_field_detail::BandIndex(FieldType(), aSide) : -1;
  return i < 0 ? 0.0 : Cadre[size_t(i)];
}
double TShdTrackerField::GetInactiveLeft() const { return InactiveBand(0); }
double TShdTrackerField::GetInactiveBottom() const { return InactiveBand(1); }
double TShdTrackerField::GetInactiveRight() const { return InactiveBand(2); }
double TShdTrackerField::GetInactiveUp() const { return InactiveBand(3); }

// The modules' area when modules define the field, otherwise the rectangles less the strip of the
// gap. Four tables of 4.2 by 10 with a gap of 0.2 give (42 - 2) x 4 = 160. A count below 1 is
// taken as one table, and a gap wider than the table gives 0.
double TShdTrackerField::SurfActive() const {
  if (IsDefByModules()) return NModInField() * ModLength() * ModWidth();
  const double g = PlanSuiv && IsCentralGapDefined(-1) ? PlanSuiv->CentralGap * LargShed : 0.0;
  return std::max(0.0, (LongShed * LargShed - g) * std::max<int>(1, NTablesInArray));
}

namespace tracker_field_detail {
// The tracking plane's position for a sun, its five position values put back after.
double TrackedPlaneAngle(TPlanCapteurs* p, double aHSolR, double aAzSolR, bool aTilt) {
  // InclPlan and AzimPlan are const, yet the plane computes its answer in its own position fields.
  // The saved values keep the row's current position, and calls on the same plane must not overlap
  // in time.
  const double kept[5] = {p->InclPlR, p->AzPlR, p->InclFrR, p->AzFrR, p->InclModR};
  p->OrientationPlanSuiveur(aHSolR, aAzSolR);
  const double r = aTilt ? p->InclPlR : p->AzPlR;
  p->InclPlR = kept[0];
  p->AzPlR = kept[1];
  p->InclFrR = kept[2];
  p->AzFrR = kept[3];
  p->InclModR = kept[4];
  return r;
}
}  // namespace tracker_field_detail

double TShdTrackerField::InclPlan(double aHSolR, double aAzSolR) const {
  return PlanSuiv ? tracker_field_detail::TrackedPlaneAngle(PlanSuiv.get(), aHSolR, aAzSolR, true) : DInclin;
}

double TShdTrackerField::AzimPlan(double aHSolR, double aAzSolR) const {
  return PlanSuiv ? tracker_field_detail::TrackedPlaneAngle(PlanSuiv.get(), aHSolR, aAzSolR, false) : DAzimut;
}

double TShdTrackerField::PlaneTilt() const {
  // A tracker not built yet (or built flat to nothing) answers as a table field: the scene's averaged plane when
  // the scene averages its fields, else its own tilt.
  const auto& v = VerticesAbsolute();
  if (v.size() < 3) return TShdTableField::PlaneTilt();
  // The tilt is the angle between the normal of the first table's first three corners and the
  // vertical: n.z / len of 1 gives 0, 0.866 gives 30 degrees. It therefore follows the shape as
  // last built, not DInclin.
  const TVector3f n = CrossProduct3f(v[1] - v[0], v[2] - v[0]);
  const double len = VectorLength3f(n);
  if (!(len > 0)) return TShdTableField::PlaneTilt();
  return ArcCos(n.z / len, "InclReal");
}

double TShdTrackerField::PlaneAzim() const {
  // Bit 2 of Calcul chooses between the scene vertices and the local ones. A horizontal table has
  // no direction and gets 0; a normal along x is handled apart and gets plus or minus a quarter
  // turn. The sign finally follows the hemisphere.
  const auto& v = ((Calcul >> 2) & 1u) ? VerticesAbsolute() : Vertices();
  if (v.size() < 3) return TShdTableField::PlaneAzim();
  const TVector3f n = CrossProduct3f(v[1] - v[0], v[2] - v[0]);
  double a = 0;
  if (std::fabs(n.y) < 1e-9 && std::fabs(n.x) < 1e-9) a = 0;
  else if (std::fabs(n.y) < 1e-9) a = (n.x > 0 ? 1 : -1) * 1.57079633;
  else a = NormAngle(AngleXY(n.x, n.y, 0), 1);
  const double r = a * SgnLatProjet();
  if (RuntimeEnv().Debug)
    WriteLogMsg("Normal vector = " + VertexToStr(n, 0, 3) + "\r\nSgnLat = " + std::to_string(SgnLatProjet()) +
                    ", Result = " + DegStr(r, 0, 1),
                "TShdTrackerField", "PlaneAzim", ltDev);
  return r;
}

// Measured on point 9 of table 1, or on point 10 with option bit 8. Option bit 7 adds half the
// rise of the row: 4 tables stepping up 0.5 each add 0.5 x 4 / 2 = 1.0. Other kinds and rows not
// built yet give 0.
double TShdTrackerField::HeightGR(int option) const {
  const TFieldType k = FieldType();
  if (k != ftTrackHorizNSAxis && k != ftTrackTiltedAxis && k != ftTrackHorizAxis) return 0.0;
  const int v = NVerticesByTable();
  if (VerticesAbsolute().size() < 10 || v < 10) return 0.0;
  double h = GetTableCoord(1, (option >> 8) & 1 ? 10 : 9).z;
  if (((option >> 7) & 1) && VerticesAbsolute().size() >= size_t(2 * v))
    h += (double(GetTableCoord(2, 9).z) - GetTableCoord(1, 9).z) * NTablesInArray / 2;
  return h;
}

uint32_t TShdTrackerField::Color(int opt, int /*noObjet*/, int noElement) const {
  const bool first = (noElement - 1) % 2 == 0;
  if (opt == 0) return first ? 0u : 16711680u;
  return first ? 5263440u : 16751001u;
}

bool TShdTrackerField::GetPartitionDirection() const { return tracker_field_detail::AxisAlongWidth(FieldType()); }

// ---- Pitches ----

tErrorRec TShdTrackerField::SetPitch(double pitch) {
  tErrorRec e;
  const bool ew = tracker_field_detail::SideBySide(FieldType());
  const double width = ew ? LongShed : LargShed;
  // A pitch below the width puts the trackers inside one another; a value that is not a number never compares.
  if (!(pitch >= width) || !std::isfinite(pitch)) {
    e.SetError(efBTM_InvalidParameterValue, {}, ew ? "Pitch EW < Tracker width !" : "Pitch NS < Tracker width !");
    return e;
  }
  // The tables may touch but not overlap. With a width of 3 and a pitch of 5, 2.9 is refused,
  // 5.005 is reported unchanged and 6 is set.
  double& target = ew ? PitchEW : PitchNS;
  if (std::fabs(target - pitch) > 0.01) {
    target = pitch;
    e.SetError(eiBTM_ParameterWasSet, {}, "Pitch");
  } else {
    e.SetError(ewBTM_ParameterUnchanged, {}, "Pitch");
  }
  return e;
}

// Option bit 0 asks for the pitch inside the row, which needs no scene. Otherwise the distance to
// a neighbouring row is asked for; a sun shield answers with its own pitch, and kinds without such
// a computation give the undefined value.
TRealI TShdTrackerField::GetPitch(int option, double pitchLim) const {
  const TFieldType k = FieldType();
  if (option & 1) {
    double r = tracker_field_detail::kTrkUndefPitch;
    switch (k) {
      case ftTrackHorizNSAxis:
      case ftTrackTiltedAxis:
      case ftTrackVertAxis:
      case ftTrackFrameEW: r = PitchEW; break;
      case ftTrackTwoAxis: r = PitchEW == 0 ? PitchNS : PitchEW; break;
      case ftTrackHorizAxis:
      case ftTrackSunShield:
      case ftTrackFrameNS: r = PitchNS; break;
      default: break;
    }
    return {r, NoObjCreated};
  }
  switch (k) {
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
    case ftTrackHorizAxis:
    case ftTrackVertAxis: return GetExternalPitch(option, pitchLim);
    case ftTrackSunShield: return {PitchNS, NoObjCreated};
    default: break;
  }
  // A developer's warning, once per kind in the run. A worker never waits for a box: the pitch lists are computed
  // on the thread pool while the main thread waits for them, so off the main thread the warning goes to the log.
  const uint32_t bit = k < 32 ? 1u << k : 1u << 31;
  // fetch_or returns the bits from before the call, so when several threads ask at once only one
  // finds the bit clear and tells the message.
  if ((tracker_field_detail::gPitchKindsTold.fetch_or(bit) & bit) == 0) {
    const std::string text = "GetPitch not yet developed for trackers types " + EnumCodeStr(k);
    if (IsMainThread()) ShowWarning(text, "TShdTrackerField.GetPitch");
    else WriteLogMsg(text, "MessageTest", "GetPitch", ltErr);
  }
  return {tracker_field_detail::kTrkUndefPitch, 0};
}

// Option bit 3 looks before the first table and bit 2 beyond the last, bit 3 winning when both are
// set; with neither the pitch is undefined. A row without a neighbour gets 10000 and the number
// -1, which callers must not confuse with the undefined value.
TRealI TShdTrackerField::GetExternalPitch(int option, double /*pitchLim*/) const {
  TRealI res{tracker_field_detail::kTrkUndefPitch, -1};
  const bool before = (option & 8) != 0;
  const int n = before ? 1 : (option & 4) ? NTablesInArray : 0;
  if (n <= 0) return res;
  // Turning all points back by the row's azimuth puts its axis along y, so the distance between
  // rows is a plain difference in x and their overlap one in y.
  const double r = ((PlanSuiv ? PlanSuiv->AzimAxe : 0.0) + DAzimut) * SgnLatProjet();
  TVector3f a = GetTableCoord(n, 9), b = GetTableCoord(n, 10);
  RotateVertexAroundZ(a, -r);
  RotateVertexAroundZ(b, -r);
  auto* owner = dynamic_cast<TShdObjectListOwner*>(GetParentObj());
  const TShdObjectList* list = owner ? owner->OwnedObjectsList() : nullptr;
  double best = 10000;
  res = {best, -1};
  if (list == nullptr) return res;
  const auto& items = list->Items();
  int k = -1;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].get() == this) k = int(i);
  if (k < 0) return res;
  auto visit = [&](int idx) {
    const auto* o = dynamic_cast<const TShdTrackerField*>(items[size_t(idx)].get());
    if (o == nullptr || o == this || !o->PlanSuiv) return;
    const TFieldType ok = o->PlanSuiv->FieldType;
    if (ok != ftTrackHorizNSAxis && ok != ftTrackTiltedAxis) return;
    // Rows more than about a degree apart in azimuth are not parallel enough for one distance to
    // describe them.
    if (!(std::fabs(o->DAzimut - DAzimut) < 0.01745329)) return;
    // The neighbour's table that faces this row: its last one when looking before, its first when
    // looking beyond.
    const int m = before ? o->NTablesInArray : 1;
    TVector3f q = o->GetTableCoord(m, 9);
    RotateVertexAroundZ(q, -r);
    // The distance is measured the way the walk looks: with both option bits it looks before the first table, and
    // a distance taken beyond would pick the rows behind the table it starts from.
    const double d = before ? double(a.x) - q.x : double(q.x) - a.x;
    // The lower limit drops rows standing in line with this one or on the other side. The strict
    // comparison keeps the first row found at equal distance.
    if (!(d > 0.2 && d < best)) return;
    TVector3f q2 = o->GetTableCoord(m, 10);
    RotateVertexAroundZ(q2, -r);
    const double lo1 = std::min(a.y, b.y), hi1 = std::max(a.y, b.y);
    const double lo2 = std::min(q.y, q2.y), hi2 = std::max(q.y, q2.y);
    // A row counts only when it stands opposite this one, its axis overlapping in y. A nearer row
    // set off to one side is passed over.
    if (lo1 <= hi2 && lo2 <= hi1) {
      best = d;
      res = {d, o->NoObjCreated};
    }
  };
  // Walks outwards from this row's place in the list, so at equal distance the row closest in the
  // list is kept, the later one before the earlier.
  for (int step = 1;; ++step) {
    const bool up = k + step < int(items.size()), down = k - step >= 0;
    if (!up && !down) break;
    if (up) visit(k + step);
    if (down) visit(k - step);
  }
  return res;
}

TVector3f TShdTrackerField::GetTableCoord(int noTable, int noPoint, bool revert) const {
  // A tracker table can have more than eight vertices, so the step is the row's own count: with 10
  // per table, point 9 of table 2 is index 18. Out of range the answer is the origin, which looks
  // like a real point, so callers check the vertex count when it matters.
  const int v = std::max(1, NVerticesByTable() > 0 ? NVerticesByTable() : 8);
  const long i = long(v) * (noTable - 1) + noPoint - 1;
  if (noTable < 1 || noPoint < 1 || i < 0 || i >= long(VerticesAbsolute().size())) return {};
  TVector3f p = VerticesAbsolute()[size_t(i)];
  if (revert) p.x = -p.x, p.y = -p.y;
  return p;
}

// ---- Backtracking geometry ----

double TShdTrackerField::PitchBT() const {
  if (!PlanSuiv) return 0;
  const TFieldType k = FieldType();
  if (tracker_field_detail::SideBySide(k)) return PitchEW;
  return tracker_field_detail::BehindOneAnother(k) ? PitchNS : 0.0;
}
double TShdTrackerField::LargBT() const {
  if (!PlanSuiv) return 0;
  const TFieldType k = FieldType();
  if (tracker_field_detail::SideBySide(k)) return LongShed;
  return tracker_field_detail::BehindOneAnother(k) ? LargShed : 0.0;
}
double TShdTrackerField::Cadre1BT() const { return GetInactiveLeft(); }
double TShdTrackerField::Cadre2BT() const { return GetInactiveRight(); }

// The sensitive height comes without the central gap, which is added back here with both inactive
// bands: 4.0 + 0.05 + 0.05 + 0.2 = 4.3. GetSensitiveWidthForBT leaves the bands out and gives 4.2.
double TShdTrackerField::GetTableWidthForBT() const {
  double w = GetSensitiveHeight(1) + GetInactiveLeft() + GetInactiveRight();
  if (PlanSuiv && IsCentralGapDefined(-1)) w += PlanSuiv->CentralGap;
  return w;
}

double TShdTrackerField::GetSensitiveWidthForBT() const {
  double w = GetSensitiveHeight(1);
  if (PlanSuiv && IsCentralGapDefined(-1)) w += PlanSuiv->CentralGap;
  return w;
}

TRealI TShdTrackerField::GetPitchForBT() const {
  TRealI res{tracker_field_detail::kTrkUndefPitch, 0};
  if (!PlanSuiv || !KindIn(kBacktrackingKinds, FieldType())) return res;
  const double p0 = GetPitch(1, 0).R, pA = GetPitch(4, 0).R, pB = GetPitch(8, 0).R;
  auto undefined = [](double p) { return std::fabs(p - tracker_field_detail::kTrkUndefPitch) < 1e-8; };
  // A row of several tables uses its own pitch (bit 0 of I); bits 7 and 8 only report a neighbour
  // beyond or before that is more than 1 cm closer. A pitch of 6 with rows at 5.5 beyond and 10000
  // before gives 6 and 1 + 128 = 129.
  if (NTablesInArray >= 2) {
    res = {p0, 1};
    if (pA < p0 - 0.01) res.I |= 1 << 7;
    if (pB < p0 - 0.01) res.I |= 1 << 8;
    return res;
  }
  // A single table has no inner pitch and takes the nearer neighbour, bit 2 for beyond and bit 3
  // for before; at equal distances the one before is reported.
  if (undefined(pB)) return {pA, 1 << 2};
  if (undefined(pA)) return {pB, 1 << 3};
  return pB > pA ? TRealI{pA, 1 << 2} : TRealI{pB, 1 << 3};
}

// A width of 4.3 at a pitch of 8.6 gives 0.5. An undefined pitch gives 0, for which the inverse
// method answers infinity.
double TShdTrackerField::GetGCRForBT() const {
  const double r = GetPitchForBT().R;
  return r > 0.01 ? GetTableWidthForBT() / r : 0.0;
}

double TShdTrackerField::GetInverseGCRForBT() const {
  const double w = GetTableWidthForBT(), r = GetPitchForBT().R;
  return (w > 0.01 && r > 0.01) ? r / w : std::numeric_limits<double>::infinity();
}

void TShdTrackerField::BackTracking_TransferTo_PlanSuiv(const TPlanCapteurs* e, bool updateFromVariant) {
  if (!PlanSuiv) return;
  TPlanCapteurs& p = *PlanSuiv;
  const TFieldType k = p.FieldType;
  // Only on request do the variant's tilt and azimuth replace the row's own. Read passes false, so
  // a stored row keeps its angles and receives only the limits below.
  if (updateFromVariant && e != nullptr) {
    if (k == ftTrackVertAxis) DInclin = p.InclMin = e->InclMin;
    else DInclin = p.InclAxe = e->InclAxe;
    if (k == ftTrackHorizNSAxis || k == ftTrackTiltedAxis || k == ftTrackHorizAxis || k == ftTrackSunShield ||
        k == ftTrackFrameNS || k == ftTrackFrameEW) {
      // The plane's own azimuth is used here before it is cleared on the next line; swapping the
      // two would change the result.
      DAzimut = e->AzimAxe + e->AzimShdObject - p.AzimAxe;
      p.AzimAxe = 0;
      p.AzimShdObject = 0;
    }
  }
  p.NSheds = NTablesInArray;
  p.InclPlRDefault = DInclin;
  p.AzimShdObject = 0;
  // Below 0.1 degree the tilted axis counts as horizontal, and above it the horizontal one as
  // tilted. The test must follow the update of InclAxe above.
  if (k == ftTrackHorizNSAxis || k == ftTrackTiltedAxis)
    p.FieldType = std::fabs(p.InclAxe) < 0.001745329 ? ftTrackHorizNSAxis : ftTrackTiltedAxis;
  SetCalculBit(kTrkConcentrationBit, Concentration);
  // Without a variant plane the row's plane keeps its present limits and backtracking flag.
  if (e != nullptr) {
    p.SetBacktracking((e->Calcul & kPCBacktracking) != 0);
    p.Pitch = e->Pitch;
    p.LargHaut = e->LargHaut;
    p.LargBas = e->LargBas;
    p.LargCapt = e->LargCapt;
    p.InclMin = e->InclMin;
    p.InclMax = e->InclMax;
    p.AzimMin = e->AzimMin;
    p.AzimMax = e->AzimMax;
    p.CentralGap = e->CentralGap;
    p.UsesWindStow = e->UsesWindStow;
    p.WindStowTresh = e->WindStowTresh;
    p.WindStowPos = e->WindStowPos;
  }
}

void TShdTrackerField::BackTracking_TransferFrom_PlanSuiv() {
  if (!PlanSuiv) return;
  TPlanCapteurs& p = *PlanSuiv;
  Concentration = (p.Calcul >> kTrkConcentrationBit) & 1u;
  if (GetModifBit(kTrkModifCreated)) return;
  const TFieldType k = p.FieldType;
  if (k == ftTrackHorizNSAxis || k == ftTrackTiltedAxis || k == ftTrackHorizAxis || k == ftTrackTwoAxis ||
      k == ftTrackFrameEW)
    DInclin = p.InclAxe;
  if (std::fabs(p.AzimAxe) > 1e-9) {
    // The azimuth is added, then cleared in the plane, so a second call adds nothing.
    DAzimut += p.AzimAxe;
    p.AzimAxe = 0;
    p.AzimShdObject = 0;
  }
}

bool TShdTrackerField::EnsureAxisAzimut_BTW_PiSur2() {
  const TFieldType k = FieldType();
  if (k != ftTrackHorizNSAxis && k != ftTrackTiltedAxis) return false;
  // Only a row described from the middle of its lower edge can be described from its other end.
  if (TypeOrigine != 2) {
    ShowWarning("Try to rotate the Tracker by Pi/2: TypeOrigin = " + std::to_string(TypeOrigine),
                "Error in EnsureAxisAzimut_BTW_PiSur2");
    return false;
  }
  // An axis pointing outside the range is described from its opposite end: same place, azimuth
  // turned, tilt reversed. A change within a degree returns false and leaves the row as it was.
  const double a = NormAngle(DAzimut, 2);
  if (std::fabs(a - DAzimut) <= 0.01745329) return false;
  const int n = NTablesInArray;
  const double b = DInclin, s = SgnLatProjet();
  // The new origin lies one tracker length along the tilted axis and n - 1 pitches across it,
  // because the order of the tables is reversed too. With LargShed 10, no tilt, 4 tables at a
  // pitch of 5 and an azimuth going from pi to 0, it moves by -15 in x and +10 in y. The old
  // DAzimut is needed for this, so it is replaced only afterwards.
  const double e = LargShed * std::cos(b);
  TPoint3D o = DOrigine;
  o.Z = DOrigine.Z + LargShed * std::sin(b);
  o.X = DOrigine.X + e * std::sin(s * a) + PitchEW * std::cos(DAzimut) * (n - 1);
  o.Y = DOrigine.Y + e * std::cos(s * a) - PitchEW * std::sin(DAzimut) * (n - 1);
  DAzimut = a;
  DInclin = -b;
  if (PlanSuiv) {
    PlanSuiv->InclAxe = -b;
    PlanSuiv->AzimAxe = 0;
  }
  // The vertices are not rebuilt here; a caller that gets true has to do it before measuring on
  // them.
  DOrigine = o;
  return true;
}

void RegisterTrackerFieldClass() {
  RegisterObjPVClass(pvShdArrayTracking, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TShdTrackerField>(); });
}

}  // namespace tarvik
