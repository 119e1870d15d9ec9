/*
 * Computes the light that reaches the rear side of rows of modules, from the ground and from the
 * sky, and adds it to the front side's effective irradiance. Two 2D models exist, fixed sheds and
 * trackers: fBifacialModelKind picks one, GetBifiModel hands it to the other methods, and the
 * variant and its plane are reached through the parent main array. SimulInitialize must run before
 * the hours, since it fills the ground points and the diffuse profiles that they sum or
 * interpolate. CalculBifacial then does one hour of a simulation, while CalculYearHourly
 * initialises by itself and builds monthly totals from a meteo. Angles are held in radians, and
 * the profiles over the rotation angle are read in degrees.
 */
#include "project/bifacial/bifacial.h"

#include <algorithm>
#include <cmath>

#include "base/environment/params.h"
#include "base/objects/tag_pv_object.h"
#include "components/pv_module/pv_module.h"
#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/scene_link/variant_scene.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "site/geo_site.h"
#include "site/orient_calc.h"
#include "site/sun_position.h"
#include "site/transposition.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/error_messages.h"
#include "util/core/log.h"
#include "util/core/system_folders.h"
#include "util/core/ui_bridge.h"
#include "util/math/math_angles.h"
#include "util/tags/enum_labels.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_real.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {
constexpr double kBfPi = 3.141592653589793;
constexpr double kBfTol = 0.001;
}  // namespace

TBiFacial::TBiFacial(TObjPV* aParentObj) : TObjPV(pvBiFacial, aParentObj) { TBiFacial::InitInst(0); }

TBiFacial::~TBiFacial() = default;

// Gives an object at its defaults; the values of this one are not carried over, which is the work
// of CopyInst.
std::unique_ptr<TTaggedObject> TBiFacial::NewInstance() const { return std::make_unique<TBiFacial>(); }

// Brings the object back to "no model": both models are freed, so a pointer taken earlier from
// GetBifiModel dangles after this call.
void TBiFacial::InitInst(int aOptions) {
  TObjPV::InitInst(aOptions);
  fBifacialModelKind = bmNotUsed;
  GroundAlbedo = 0.3;
  GroundAlbedoM.fill(0.3);
  // Months index this array directly from 1 to 12, so slot 0 is filler that no month reads.
  GroundAlbedoM[0] = 0;
  RearShdFactor = 0.05;
  MismatchLossFactor = 0.1;
  fBiFacialityFactor = 0;
  ShedTransparentFrac = 0;
  ParamsOrigin = boNone;
  BiFacialShedModel.reset();
  BiFacialTrackerModel.reset();
  // The undefined mark means "not computed yet"; RearDiffuseFactor turns it into 0 instead of
  // letting it into a sum.
  RearDiffuseFact = kBifiUndef;
  RearDiffuseFactVal.SetCapacity(7);
  // An empty profile, not an absent one: RearDiffuseFactor interpolates only from two points on,
  // so a count of 0 switches the profile off.
  RearDiffuseFactVal.NPtsEff = 0;
  RAZAccumulators();
}

// Binds the fields to their names in the file, for reading and writing alike. Bit 0 of aOptions
// means reading: every tag is then registered, since the file has not yet told which model it
// holds. On writing, the monthly albedos and the models go out only when they are in use.
void TBiFacial::SetTagList(int aOptions) {
  TObjPV::SetTagList(aOptions);
  TTagList& l = *TagList;
  const int32_t ind = l.NSPIndent;
  const bool rd = (aOptions & 1) != 0;
  l.AddNew<TTagEnum>("BifacialModel", &fBifacialModelKind, ind);
  l.AddNew<TTagEnum>("ParamOrigin", &ParamsOrigin, ind);
  // Each value is a share of light or of energy, held within [0, 1] as read: a file's NaN is the not-available
  // mark, which these are never written as (it was dropped on writing and read back as the default), and the
  // rear side was computed with -9999 meanwhile; a share beyond (an albedo of 1.2) no ground or row gives.
  // Written also when 0: a bare ground (albedo 0) must not read back as the default 0.3.
  l.AddNew<TTagReal>("GroundAlbedo", &GroundAlbedo, ind, kTagOptWriteZero, 3)->SetRange(0, 1);
  // Starts at element 1 and takes 12 values, so January lands in slot 1 and the filler slot 0
  // stays out of the file.
  if (rd || UsesAlbedoMonth()) l.AddNew<TTagRealArray>("GroundAlbedoM", &GroundAlbedoM[1], ind, 0, 12, 3)->SetRange(0, 1);
  l.AddNew<TTagReal>("BiFacialityFactor", &fBiFacialityFactor, ind, kTagOptWriteZero, 3)->SetRange(0, 1);
  l.AddNew<TTagReal>("RearShdFactor", &RearShdFactor, ind, kTagOptWriteZero, 3)->SetRange(0, 1);
  l.AddNew<TTagReal>("MismatchLossFactor", &MismatchLossFactor, ind, kTagOptWriteZero, 3)->SetRange(0, 1);
  l.AddNew<TTagReal>("ShedTransparentFrac", &ShedTransparentFrac, ind, 0, 3)->SetRange(0, 1);
  // The former name of the same value, read only.
  if (rd) l.AddNew<TTagReal>("ModuleTransmFactor", &ShedTransparentFrac, ind, 0, 3)->SetRange(0, 1);
  constexpr int32_t opt = kObjPVOptNoComment | kObjPVOptNoVersion;
  // On writing, a model left over from the other kind is skipped, so the file holds at most the
  // model that its BifacialModel names.
  if (rd || (fBifacialModelKind == bmSheds2D && BiFacialShedModel))
    l.AddNew<TTagPVObject>("BiFacialShedModel", &BiFacialShedModel, ind, pvBiFacialSheds, opt, this);
  if (rd || (fBifacialModelKind == bmTrackers2D && BiFacialTrackerModel))
    l.AddNew<TTagPVObject>("BiFacialTrackerModel", &BiFacialTrackerModel, ind, pvBiFacialTrackers, opt, this);
}

// Adds whichever model is missing and leaves an existing one with its values, so it can be called
// again without loss.
void TBiFacial::CreateModels() {
  if (!BiFacialShedModel) BiFacialShedModel = std::make_unique<TBiFacialShedModel>(this);
  if (!BiFacialTrackerModel) BiFacialTrackerModel = std::make_unique<TBiFacialTrackerModel>(this);
}

// Both models are created before reading, because the kind becomes known only during it and either
// block may come. AfterReadBody then frees the one that the kind does not name.
tErrorRec TBiFacial::ReadBody(TDOSStr& aStream) {
  CreateModels();
  tErrorRec rec = TObjPV::ReadBody(aStream);
  // Only a fatal record drops the model: this reading takes the whole block at once, and its warnings (a line
  // given twice, the first value kept) come with a block whose values were all read.
  if (rec.HasFatalError()) {
    // Falls back to no model, so a geometry read in part cannot enter a simulation. AfterReadBody
    // is skipped, as there is no model left to link.
    fBifacialModelKind = bmNotUsed;
    BiFacialShedModel.reset();
    BiFacialTrackerModel.reset();
    return rec;
  }
  AfterReadBody();
  return rec;
}

// Puts the object in order after reading: the unused model goes first, then the remaining one is
// tied to this parent, and last the origin of an old file is filled in.
void TBiFacial::AfterReadBody() {
  if (fBifacialModelKind != bmSheds2D) BiFacialShedModel.reset();
  if (fBifacialModelKind != bmTrackers2D) BiFacialTrackerModel.reset();
  if (BiFacialShedModel) BiFacialShedModel->SetParentObj(this);
  if (BiFacialTrackerModel) {
    BiFacialTrackerModel->SetParentObj(this);
    // The plane comes through the parent chain or PlaneOverride, so the axis is taken over only if
    // one of them is already in place; otherwise the tracker model keeps the orientation it was
    // read with.
    if (const TPlanCapteurs* pc = PlanCapt()) {
      auto* m = static_cast<TBiFacialShedModel*>(BiFacialTrackerModel.get());
      m->fOrient.InstTilt = pc->InclAxe;
      m->fOrient.InstAzim = pc->AzimAxe;
    }
  }
  // Files of 6.6.8 and before took the rows of unlimited sheds (a version 0 is none read: not an old file); an
  // origin the file itself states is the file's and is kept.
  const TVersion version = GetVersion();
  // For example, a 6.5.0 file with a tracker model and no stated origin gets boUnlimSheds, while
  // the same file from 6.7.0 stays at boNone.
  if ((fBifacialModelKind == bmSheds2D || fBifacialModelKind == bmTrackers2D) && version.Major > 0 &&
      version.IsOlderThanOrEqualTo(6, 6, 8) && ParamsOrigin == boNone)
    ParamsOrigin = boUnlimSheds;
}

// Deep copy: each model of the source is cloned and belongs to this object, so later changes to
// one side do not reach the other. A model that the source lacks is also removed here.
void TBiFacial::CopyInst(const TObjPV& aSource) {
  const auto* s = dynamic_cast<const TBiFacial*>(&aSource);
  // Tested before the base copy, so a source of another type leaves this object entirely
  // unchanged.
  if (s == nullptr) return;
  TObjPV::CopyInst(aSource);
  fBifacialModelKind = s->fBifacialModelKind;
  GroundAlbedo = s->GroundAlbedo;
  GroundAlbedoM = s->GroundAlbedoM;
  RearShdFactor = s->RearShdFactor;
  MismatchLossFactor = s->MismatchLossFactor;
  fBiFacialityFactor = s->fBiFacialityFactor;
  ShedTransparentFrac = s->ShedTransparentFrac;
  ParamsOrigin = s->ParamsOrigin;
  GlobHorMonth = s->GlobHorMonth;
  GlobIncMonth = s->GlobIncMonth;
  GlobGndMonth = s->GlobGndMonth;
  DiffGndMonth = s->DiffGndMonth;
  DiffBackMonth = s->DiffBackMonth;
  GlobBackMonth = s->GlobBackMonth;
  BiFacialShedModel.reset();
  BiFacialTrackerModel.reset();
  if (s->BiFacialShedModel) {
    BiFacialShedModel = std::make_unique<TBiFacialShedModel>(this);
    BiFacialShedModel->CopyInst(*s->BiFacialShedModel);
    // Set after the copy, so the clone points to this object and not to the owner of the source
    // model, whatever the copy did with the link.
    BiFacialShedModel->SetParentObj(this);
  }
  if (s->BiFacialTrackerModel) {
    BiFacialTrackerModel = std::make_unique<TBiFacialTrackerModel>(this);
    BiFacialTrackerModel->CopyInst(*s->BiFacialTrackerModel);
    BiFacialTrackerModel->SetParentObj(this);
  }
  RearDiffuseFactVal.CopyInst(&s->RearDiffuseFactVal);
  RearDiffuseFact = kBifiUndef;
}

// Returns a mask of differences, 0 when nothing differs. The bits of the base class and those of
// the model in use are merged into the same mask, so one bit can have more than one origin.
uint32_t TBiFacial::IsEqual(const TObjPV& aRef, uint32_t aCalculMask, bool aCompareComment) const {
  uint32_t d = TObjPV::IsEqual(aRef, aCalculMask, aCompareComment);
  const auto* r = dynamic_cast<const TBiFacial*>(&aRef);
  if (r == nullptr) return d | (1u << 1);
  // Different kinds end the comparison: their geometries have no counterpart to be compared with.
  if (fBifacialModelKind != r->fBifacialModelKind) return d | (1u << 2);
  // With no model on either side the remaining values are not compared, so two objects with
  // albedos 0.2 and 0.5 count as equal here.
  if (fBifacialModelKind == bmNotUsed) return d;
  // Several values may share a bit: the yearly albedo and the twelve monthly ones all set bit 3.
  // An albedo of 0.30 against 0.31 adds 8 to the mask.
  auto diff = [&](double a, double b, int bit) {
    if (std::fabs(a - b) >= kBfTol) d |= 1u << bit;
  };
  diff(GroundAlbedo, r->GroundAlbedo, 3);
  if (UsesAlbedoMonth())
    for (int m = 1; m <= 12; ++m) diff(GroundAlbedoM[static_cast<size_t>(m)], r->GroundAlbedoM[static_cast<size_t>(m)], 3);
  diff(RearShdFactor, r->RearShdFactor, 4);
  diff(MismatchLossFactor, r->MismatchLossFactor, 7);
  diff(fBiFacialityFactor, r->fBiFacialityFactor, 8);
  diff(ShedTransparentFrac, r->ShedTransparentFrac, 9);
  if (ParamsOrigin != r->ParamsOrigin) d |= 1u << 10;
  if (fBifacialModelKind == bmSheds2D && BiFacialShedModel && r->BiFacialShedModel)
    d |= BiFacialShedModel->IsEqual(*r->BiFacialShedModel, 0xFFFFFFFFu, true);
  if (fBifacialModelKind == bmTrackers2D && BiFacialTrackerModel && r->BiFacialTrackerModel)
    d |= BiFacialTrackerModel->IsEqual(*r->BiFacialTrackerModel, 0xFFFFFFFFu, true);
  return d;
}

// ---- Links ----

TMainArray* TBiFacial::MainArray() const { return dynamic_cast<TMainArray*>(GetParentObj()); }

// Climbs two steps, from this object to the main array and from there to the variant. The result
// is null for an object that stands alone or under another parent, so callers have to test it.
TVCalcul* TBiFacial::VCalcul() const {
  const TMainArray* a = MainArray();
  return a != nullptr ? dynamic_cast<TVCalcul*>(a->GetParentObj()) : nullptr;
}

// PlaneOverride comes before the variant's plane, which lets the object work on a given plane even
// without a variant.
TPlanCapteurs* TBiFacial::PlanCapt() const {
  if (PlaneOverride != nullptr) return PlaneOverride;
  const TVCalcul* v = VCalcul();
  return v != nullptr ? v->GetPlanCapteurs() : nullptr;
}

// Finds a site in order of preference: the simulation's, the variant's own project, the open
// project, then a private copy. The caller does not own the result.
const TGeoSite* TBiFacial::SiteVC() const {
  const TVCalcul* v = VCalcul();
  if (v == nullptr) return nullptr;
  const TGeoSite* simul = v->SiteSimul.get();
  // NaN marks a missing coordinate, and one missing coordinate is enough to pass this site over.
  if (simul != nullptr && !std::isnan(simul->Latitude) && !std::isnan(simul->Longitude)) return simul;
  // A variant whose meteo is not chosen yet has no simulation site: the plots and the ground view then work on
  // the project's site. The variant's own project comes first (a batch may hold one that is not the open one).
  if (const TGeoSite* prj = v->GetSitePrj(); prj != nullptr) return prj;
  if (const std::shared_ptr<TProjet> cur = CurrentProject(); cur != nullptr) return &cur->SitePrj;
  // No project at all: a copy with the missing coordinates at 0, so the variant's own site is left as it was read.
  if (fSiteNoCoord == nullptr) fSiteNoCoord = std::make_unique<TGeoSite>();
  // The same private copy is refilled on each call that gets this far, so a pointer returned
  // earlier shows the new content.
  if (simul != nullptr) fSiteNoCoord->CopyInst(*simul);
  if (std::isnan(fSiteNoCoord->Latitude)) fSiteNoCoord->Latitude = 0;
  if (std::isnan(fSiteNoCoord->Longitude)) fSiteNoCoord->Longitude = 0;
  return fSiteNoCoord.get();
}

// The model in use, or null if there is no kind or its model was not created. A tracker model
// comes back under the shed type, whose fOrient and ground points both kinds share; what belongs
// to trackers alone needs a further cast. This object keeps ownership.
TBiFacialShedModel* TBiFacial::GetBifiModel() const {
  if (fBifacialModelKind == bmSheds2D) return static_cast<TBiFacialShedModel*>(BiFacialShedModel.get());
  if (fBifacialModelKind == bmTrackers2D) return static_cast<TBiFacialShedModel*>(BiFacialTrackerModel.get());
  return nullptr;
}

// Reads the rows again from the system and then makes them the working values; the order matters,
// since the second call passes on what the first one set. SimulInitialize does the same pair when
// aSysParams is set.
void TBiFacial::RefreshFromSystem() {
  TBiFacialShedModel* m = GetBifiModel();
  if (m == nullptr) return;
  // A geometry the system does not give leaves the model as it was read: its record is not kept.
  (void)m->SetShedsFromSystem(true);
  m->TransferSystemToOper();
}

// ---- Albedo ----

double TBiFacial::GroundAlbedoEff(int aMonth) const {
  // A month outside 1 to 12 gets the yearly value, even when monthly albedos are in use, so no
  // slot outside the twelve is read.
  if (UsesAlbedoMonth() && aMonth >= 1 && aMonth <= 12) return GroundAlbedoM[static_cast<size_t>(aMonth)];
  return GroundAlbedo;
}

// Plain mean of the months, not weighted by their light: ten months at 0.2 and two snowy ones at
// 0.8 give (2.0 + 1.6) / 12 = 0.3.
double TBiFacial::GetGroundAlbedoYear() const {
  if (!UsesAlbedoMonth()) return GroundAlbedo;
  double s = 0;
  for (int m = 1; m <= 12; ++m) s += GroundAlbedoM[static_cast<size_t>(m)];
  return s / 12;
}

// With aUpdateMonths the twelve months are overwritten by the yearly value. Without it they stay,
// and GetGroundAlbedoYear goes on giving their mean instead of the value set here.
void TBiFacial::SetGroundAlbedoYear(double aGroundAlbedo, bool aUpdateMonths) {
  GroundAlbedo = aGroundAlbedo;
  if (aUpdateMonths && UsesAlbedoMonth())
    for (int m = 1; m <= 12; ++m) GroundAlbedoM[static_cast<size_t>(m)] = aGroundAlbedo;
}

// The switch is a single bit of Calcul; the other bits of that mask are kept.
void TBiFacial::SetUsesAlbedoMonth(bool aValue) {
  if (aValue)
    Calcul |= 1u << kBifiAlbedoMonthBit;
  else
    Calcul &= ~(1u << kBifiAlbedoMonthBit);
}

// ---- Checks ----

// The unit checks read the variant's pitch and width queries; without a variant there is nothing to check against.
bool TBiFacial::CheckPitchIn3DForBiFacial() const {
  // Bit 9 of the status says that the scene gives no usable pitch: a status of 512 fails here,
  // while 3 passes and is refused by CheckPitchForBiFacial.
  const TVCalcul* v = VCalcul();
  return v != nullptr && (v->GetPitch(1, 2).I & (1 << 9)) == 0;
}

namespace {
// A pitch or width status of 0, 1 or 2: equal, or spread below the stricter tolerance levels of the query.
bool BifiStatusWithinTolerance(int32_t aStatus) { return aStatus >= 0 && aStatus <= 2; }

// Every PV field of the scene is a tracker (a scene without fields has none).
bool BifiSceneAllTrackers(const TVariantScene* aScene) {
  if (aScene == nullptr) return false;
  const std::vector<TSceneFieldFacts> facts = aScene->FieldFacts();
  // The test for an empty list is needed, because all_of is true on an empty range and a scene
  // without fields would count as all trackers.
  return !facts.empty() && std::all_of(facts.begin(), facts.end(),
                                       [](const TSceneFieldFacts& f) { return f.Kind == pvShdArrayTracking; });
}

// The simulation takes some shading from the scene: a regular tracker field's rows are known only through it.
bool BifiSceneUsedInSimul(const TVariantScene* aScene) {
  if (aScene == nullptr) return false;
  for (TSceneShading s : {TSceneShading::Linear, TSceneShading::Modules, TSceneShading::ModLayout, TSceneShading::Thin})
    if (aScene->SimulUses(s)) return true;
  return false;
}
}  // namespace

// Also fails when the pitch is not defined, as a status of 512 lies outside 0 to 2. That is why
// the callers ask CheckPitchIn3DForBiFacial first: otherwise an undefined pitch would be reported
// as an unequal one.
bool TBiFacial::CheckPitchForBiFacial() const {
  const TVCalcul* v = VCalcul();
  return v != nullptr && BifiStatusWithinTolerance(v->GetPitch(1, 2).I);
}

bool TBiFacial::CheckWidthForBiFacial() const {
  const TVCalcul* v = VCalcul();
  return v != nullptr && BifiStatusWithinTolerance(v->GetWidth(true).I);
}

// The 2D models take the ground as flat; no ground relief is known to check against.
bool TBiFacial::CheckGroundForBiFacial() const { return true; }

// Tells whether the variant's system suits the chosen model. The checks run from the general to
// the particular and each one needs a record still free of errors and warnings, so the first
// finding is the one reported. Without a variant the record comes back empty.
tErrorRec TBiFacial::VerifBiFacial(tErrOptions aOptions, TErrorCode /*aErrCodeBeg*/) const {
  tErrorRec rec;
  const TVCalcul* v = VCalcul();
  if (v == nullptr) return rec;
  const TPlanCapteurs* pc = v->GetPlanCapteurs();
  // Without a plane the field counts as fixed, so a tracker type below implies that pc is not
  // null.
  const TFieldType ft = pc != nullptr ? pc->FieldType : ftFixedPlane;
  // This object is the variant's bifacial object (its array's, or a run's copy of it, which keeps the kind): its
  // own kind is the variant's.
  const tBifacialModelKind kind = fBifacialModelKind;
  const TVariantScene* scene = v->Scene();
  auto ok = [&] { return rec.HasNoErrorOrWarning(); };
  // With eoParam4 the caller demands a model. Having none is reported here, and that finding keeps
  // the next check from replacing it.
  if (aOptions.Contains(eoParam4) && kind == bmNotUsed) rec.SetError(ewBIF_NoModelUsed);
  if (ok() && aOptions.Contains(eoParam4) && kind != bmSheds2D && kind != bmTrackers2D)
    rec.SetError(efBIF_ModelNotDefined);
  // A scene that mixes trackers with fixed fields passes this test and is judged by the checks on
  // pitch and width.
  if (ok() && kind == bmSheds2D && BifiSceneAllTrackers(scene)) rec.SetError(efBIF_BiFiSheds_ShdTrk);
  if (ok() && kind == bmTrackers2D && ft != ftUnlimTracking && ft != ftTrackHorizNSAxis && ft != ftTrackTiltedAxis)
    rec.SetError(efBIF_BiFiTrack_ShdNoTrk);
  // This call completes its own message with heading and advice, which is why the same step
  // further down sits inside the tracker branch: outside it, the heading of a refused shed system
  // would appear twice.
  if (ok() && kind == bmSheds2D) VerifShedsForBiFacial(*v, ft, rec);
  // An unlimited tracker field needs no further check: its rows are the plane's own.
  if (ok() && kind == bmTrackers2D && (ft == ftTrackHorizNSAxis || ft == ftTrackTiltedAxis)) {
    if (!BifiSceneUsedInSimul(scene)) {
      rec.SetError(efBIF_ShdSceneNotDefined);
      rec.EAdvice = GetErrorMessage(eiBIF_ChooseTrackers);
    }
    // The limit is held in degrees and InclAxe in radians, hence the factor. The absolute value
    // treats an axis sloping either way alike.
    if (ok() && std::fabs(pc->InclAxe) > GlobalParams().GetVal(pi_MaxTiltAxisForBiFi, 2) * kBifiDeg)
      rec.SetError(efBIF_AxisNotHorizontal);
    if (ok() && !CheckPitchIn3DForBiFacial()) rec.SetError(efBIF_PitchNotDefined);
    if (ok() && !CheckPitchForBiFacial()) {
      rec.SetError(efBIF_PitchNotEqual);
      rec.EAdvice = GetErrorMessage(eiBIF_BifacialShouldBeTrk);
    }
    if (ok() && !CheckWidthForBiFacial()) rec.SetError(efBIF_WidthsNotEqual);
    if (ok() && !CheckGroundForBiFacial()) rec.SetError(efBIF_NotFlatGround);
    if (!ok()) {
      // Folds the advice into the message under a common heading, then empties it so that it is
      // not shown a second time.
      rec.EMessage = GetErrorMessage(efBIF_NotSuitedForBifi) + ":\r\n" + rec.EMessage;
      if (!rec.EAdvice.empty()) rec.EMessage += "\r\n" + rec.EAdvice;
      rec.EAdvice.clear();
    }
  }
  rec.EContext = " ";
  return rec;
}

// Checks for the shed model. Unlimited sheds skip them all, since their rows come from the plane
// and not from a scene. Other fields need a defined pitch, equal pitches and equal widths, and
// must be either a single shed or regular tables.
void TBiFacial::VerifShedsForBiFacial(const TVCalcul& v, TFieldType ft, tErrorRec& rec) const {
  auto ok = [&] { return rec.HasNoErrorOrWarning(); };
  const RealI pitch = v.GetPitch(1, 2);
  const bool unlimited = ft == ftSheds;
  const TSystemKind sk = v.GetSystemKind();
  const bool single = sk == skShedSingle || sk == skShedsGround;
  // The width is held to a stricter limit than in CheckWidthForBiFacial: masking bit 0 leaves 0
  // and 1 as the statuses accepted. With a status of 2 the width check passes, yet the field does
  // not count as tables and is refused below unless it is a single shed.
  const bool tables = ft == ftFixedPlane && BifiStatusWithinTolerance(pitch.I) && (v.GetWidth(true).I & ~0x1) == 0;
  const std::string advice = GetErrorMessage(eiBIF_BifacialShouldBeShed);
  if (!unlimited && !CheckPitchIn3DForBiFacial()) {
    rec.SetError(efBIF_PitchNotDefined);
    rec.EAdvice = advice;
  }
  if (ok() && !unlimited && !CheckPitchForBiFacial()) {
    rec.SetError(efBIF_PitchNotEqual);
    rec.EAdvice = advice;
  }
  if (ok() && !unlimited && !CheckWidthForBiFacial()) {
    rec.SetError(efBIF_WidthsNotEqual);
    rec.EAdvice = advice;
  }
  if (ok() && !unlimited && !single && !tables) rec.SetError(efBIF_NoUnlimNo3DScene);
  if (ok()) return;
  // The values the decision was taken on, for whoever has to tell why a system was refused.
  const RealI width = v.GetWidth(false);
  WriteLogMsg("lFieldType = " + FieldTypeText(ft) + "\r\nGetSystemKind = " + IntStr(static_cast<int32_t>(sk)) +
                  ", lTables3D = " + BoolStr(tables) + ", lSingleShed3D = " + BoolStr(single) +
                  "\r\nGetPitch = " + ReStrN(pitch.R, 2) + " m, Status = " + IntStr(pitch.I) +
                  "\r\nGetWidth = " + ReStrN(width.R, 2) + " m, Status = " + IntStr(width.I) +
                  "\r\nCheckPitchIn3DForBiFacial = " + BoolStr(CheckPitchIn3DForBiFacial()),
              "TBiFacial", "VerifBiFacial A", ltDev);
  rec.EMessage = GetErrorMessage(efBIF_NotSuitedForBifi) + " : \r\n" + rec.EMessage;
  if (!rec.EAdvice.empty()) rec.EMessage += ", " + rec.EAdvice;
  rec.EAdvice.clear();
}

// Tries a kind without adopting it: VerifBiFacial reads the kind from the object, so it is swapped
// for the call and put back. The empty options skip the demand for a model, so bmNotUsed gives no
// error. During the call the object shows the tried kind.
tErrorRec TBiFacial::isSuitedModel(tBifacialModelKind aBifacialModelKind) {
  const tBifacialModelKind saved = fBifacialModelKind;
  fBifacialModelKind = aBifacialModelKind;
  tErrorRec rec = VerifBiFacial({}, ecNone);
  fBifacialModelKind = saved;
  return rec;
}

// ---- The run ----

double TBiFacial::BiFacialityFactor_FromArray() const {
  // Mean of the modules' factors weighted by nominal power: 100 kW at 0.7 and 300 kW at 0.8 give
  // (70 + 240) / 400 = 0.775. Sub-arrays without a module have no weight, and without a main array
  // the result is 0.
  const TMainArray* a = MainArray();
  if (a == nullptr) return 0;
  double s = 0, t = 0;
  for (int32_t i = 1; i <= a->NSubArrays(); ++i) {
    const TSubArray* sa = a->SubArray(i);
    if (sa == nullptr || !sa->PVModule) continue;
    const double p = sa->PNomPV(0, 0);
    s += p;
    t += p * sa->PVModule->BiFacialityFactor;
  }
  // With no power installed the sum t is practically 0 as well; returning it avoids a division by
  // zero.
  return s > 1e-9 ? t / s : t;
}

// Prepares the model for the hours: takes the geometry, then either keeps what is there, restores
// a cached result or computes it anew. It must be called again after a change to the geometry, and
// each successful path ends with PrepareHourSums.
void TBiFacial::SimulInitialize(bool aSysParams, bool /*aViewFactorCalc*/, bool aSimul) {
  const uint64_t startTick = TickCount64();
  TBiFacialShedModel* m = GetBifiModel();
  // Only here are the rows and the bifaciality factor taken from the system. With aSysParams
  // false, as CalculYearHourly calls it, the values already in the model are used.
  if (aSysParams && m != nullptr) {
    fBiFacialityFactor = BiFacialityFactor_FromArray();
    (void)m->SetShedsFromSystem(true);
    m->TransferSystemToOper();
  }
  if (m == nullptr) {
    WriteLogMsg("Call SimulInitialize with specified Model = " + BifacialModelKindStr(fBifacialModelKind) +
                    "\r\nbut  BiFacialShedModel not defined",
                "TBiFacial", "SimulInitialize", ltErr);
    return;
  }
  // Parameters equal to the last record are not enough: a model whose ground points were never built (or were
  // dropped since) has nothing for the hours to sum, so it is initialised whatever its record says.
  if (m->IsModifParams(m->LastSimulInitPar) == 0 && !m->GroundPoints.empty()) {
    WriteLogMsg("Call SimulInitialize with specified Model = " + BifacialModelKindStr(fBifacialModelKind) +
                    "\r\nNo initialization because no modifications in the model parameters",
                "TBiFacial", "SimulInitialize", ltNorm);
    // Runs on the short path too: it takes the transparent share as an argument, so the hour sums
    // follow the present value.
    m->PrepareHourSums(ShedTransparentFrac);
    return;
  }
  // Empties both profiles first, so that no point of an earlier geometry remains valid if a step
  // below fills fewer of them.
  m->DiffOnGroundFracVal.NPtsEff = 0;
  RearDiffuseFactVal.NPtsEff = 0;
  // The integrals depend on the geometry alone: a second initialisation of the same rows takes the kept one (not
  // while the sky integral's table is logged, which only a computation fills).
  const TBiFacialInitKey key = m->InitKey(aSimul);
  std::shared_ptr<const TBiFacialInitValue> kept = m->SkyIntegralLog ? nullptr : TBiFacialInitCache::Find(key);
  if (kept) {
    m->RestoreInit(*kept);
    // Fixed rows have one rear factor. For trackers it varies with the rotation, so they depend on
    // the profile restored next.
    if (m->IsShedsKind()) RearDiffuseFact = kept->RearDiffuseFact;
    RearDiffuseFactVal.CopyInst(&kept->RearDiffuseFactVal);
  } else {
    m->CalculRearDiffuseFactors();
    // The model's own text exists in debug mode only.
    if (const std::string text = m->DisplayStr((1 << 16) | (1 << 17)); !text.empty())
      WriteLogMsg(text, "TBiFacial", "SimulInitialize", ltDev);
    m->CalculGroundPoints(aSimul);
    WriteLogMsg(DisplayStr(fBifacialModelKind == bmTrackers2D ? 1792 : 4096), "TBiFacial", "SimulInitialize", ltDev);
    CalculDiffOnGroundFraction();
    if (!m->SkyIntegralLog) {
      // Built after the three computations, so the entry holds the finished results. It is handed
      // over to the cache and not touched again here, since other initialisations may share it.
      auto value = std::make_shared<TBiFacialInitValue>();
      m->SaveInit(*value);
      value->RearDiffuseFact = RearDiffuseFact;
      value->RearDiffuseFactVal.CopyInst(&RearDiffuseFactVal);
      TBiFacialInitCache::Store(key, std::move(value));
    }
  }
  // Recorded once the results are in place: a later call compares against this record to decide
  // whether it may skip the work.
  m->LastSimulInitPar = m->SetLastParams();
  m->PrepareHourSums(ShedTransparentFrac);
  WriteLogMsg("Model = " + BifacialModelKindStr(fBifacialModelKind) + ", BiFacialityFactor = " +
                  ReStr(fBiFacialityFactor, 0, 3) + ", NGroundPoints = " + std::to_string(m->GroundPoints.size()) +
                  "\r\nCalculGroundPoints " + ElapsedSecStr(startTick, 3) + ": DiffOnGroundFraction (0) = " +
                  ReStr(DiffOnGroundFraction(0), 0, 3) + ", EmissViewFactor = " + ReStr(EmissViewFactor(), 0, 3),
              "TBiFacial", "SimulInitialize", ltNorm);
}

// Hands over to the method of the model in use, cast to its real type because the two have
// different names. It does nothing when no model is chosen or the chosen one is absent, and warns
// for a kind that is neither sheds nor trackers.
void TBiFacial::CalculDiffOnGroundFraction() {
  if (fBifacialModelKind == bmSheds2D && BiFacialShedModel)
    static_cast<TBiFacialShedModel*>(BiFacialShedModel.get())->CalculDiffOnGroundFractionSheds();
  else if (fBifacialModelKind == bmTrackers2D && BiFacialTrackerModel)
    static_cast<TBiFacialTrackerModel*>(BiFacialTrackerModel.get())->CalculDiffOnGroundFractionTrackers();
  else if (fBifacialModelKind != bmNotUsed && fBifacialModelKind != bmSheds2D &&
           fBifacialModelKind != bmTrackers2D)
    ShowWarning("BifacialModelKind = " + BifacialModelKindStr(fBifacialModelKind) + "\r\nModel to be developed",
                "TBiFacial.CalculDiffOnGroundFraction");
}

// Share of the horizontal diffuse light that reaches the ground between the rows. Fixed rows have
// a single average; trackers interpolate a profile at the rotation aPhi, given in radians. Without
// a profile the result is the undefined mark, so callers clip it at 0 before multiplying.
double TBiFacial::DiffOnGroundFraction(double aPhi) const {
  // Read every hour: a fault of the model is said once by this object (each run has its own), not once an hour.
  if (fBifacialModelKind == bmNotUsed) return 0;
  if (fBifacialModelKind != bmSheds2D && fBifacialModelKind != bmTrackers2D) {
    if (!fKindWarned) ShowWarning("Bifacial Model not defined", "TBiFacial.DiffOnGroundFraction");
    fKindWarned = true;
    return 0;
  }
  const TBiFacialShedModel* m = GetBifiModel();
  if (m == nullptr) return 0;
  if (fBifacialModelKind == bmSheds2D) return m->DiffOnGroundFracAver;
  // Two points are the least that can be interpolated. The profile runs in degrees: a rotation of
  // 0.5236 rad is looked up at 30.
  if (m->DiffOnGroundFracVal.NPtsEff >= 2) return m->DiffOnGroundFracVal.Interpole(aPhi / kBifiDeg, 1);
  if (!fProfileWarned) ShowWarning("Use  DiffOnGroundFracValues not initialized", "TBiFacial.DiffOnGroundFraction");
  fProfileWarned = true;
  return kBifiUndef;
}

double TBiFacial::DiffOnGroundFracAver() const {
  const TBiFacialShedModel* m = GetBifiModel();
  return m != nullptr ? m->DiffOnGroundFracAver : 0;
}

double TBiFacial::BeamOnGroundFraction(double aHSol, double aAzSol) {
  TBiFacialShedModel* m = GetBifiModel();
  if (m == nullptr) return 0;
  TOrientParams& o = m->fOrient;
  if (fBifacialModelKind == bmSheds2D) return m->BeamOnGroundFraction(m->SunProfileAngle(aHSol, aAzSol));
  // PhiUnlimTrackerS writes the rotation of this sun position into the shared fOrient, which the
  // profile angle then reads. The former values are put back afterwards, because the rest of the
  // hour works with the orientation set by the caller.
  const double phi = o.InstPhi, tilt = o.InstTilt, azim = o.InstAzim;
  TOrientCalc::PhiUnlimTrackerS(o, aHSol, aAzSol, true);
  const double r = m->BeamOnGroundFraction(m->TrackerSunProfileAngle(aHSol, aAzSol));
  o.InstPhi = phi;
  o.InstTilt = tilt;
  o.InstAzim = azim;
  return r;
}

// Light on the ground per square metre of ground. With 600 W/m2 global, 200 diffuse, a beam share
// of 0.5 and a diffuse share of 0.4, it is 400 * 0.5 + 200 * 0.4 = 280. Up to 5 W/m2 global the
// result is 0.
double TBiFacial::GlobalOnGround(double aHSol, double aAzSol, double aPhi, double aGlobH, double aDiffH) {
  if (aGlobH <= 5) return 0;
  const double beam = aGlobH - aDiffH;
  const double b = BeamOnGroundFraction(aHSol, aAzSol);
  // A fraction not yet computed (-9999) counts as no diffuse on the ground rather than a huge negative one.
  const double d = std::max(DiffOnGroundFraction(aPhi), 0.0);
  double r = beam * b + aDiffH * d;
  // The transparent share applies to what the rows intercept, that is, the complements of both
  // fractions. With the figures above, a share of 0.1 adds 0.1 * 400 * 0.5 + 0.1 * 200 * 0.6 = 32,
  // which makes 312.
  const double t = ShedTransparentFrac;
  if (t > 1e-9) r += t * beam * (1 - b) + t * aDiffH * (1 - d);
  return r;
}

// Sun angle in the plane across the rows. The model must exist, which the caller has to check.
// bPhi is input and output: the undefined mark asks for the rotation that follows the sun, and
// another value is kept. For fixed rows it is left alone.
double TBiFacial::ModelProfileAngle(double aHSol, double aAzSol, double& bPhi) const {
  const TBiFacialShedModel* m = GetBifiModel();
  if (fBifacialModelKind == bmSheds2D) return m->SunProfileAngle(aHSol, aAzSol);
  const double a = m->TrackerSunProfileAngle(aHSol, aAzSol);
  if (bPhi == kBifiUndef) bPhi = TOrientCalc::PhiUnlimTrackerExt(m->fOrient, a, true);
  return a;
}

// Light reflected by the ground onto the rear and the front, per square metre of collector, found
// in one pass over the ground points.
void TBiFacial::ReflectedBothSides(double aHSol, double aAzSol, double aPhi, double aGlobH, double aDiffH,
                                   double aAlbedo, double& bBack, double& bFront) {
  bBack = bFront = 0;
  const TBiFacialShedModel* m = GetBifiModel();
  // The outputs are already 0 at this point, so a dark hour or a model without ground points adds
  // nothing.
  if (aGlobH <= 5 || m == nullptr || m->GroundPoints.empty()) return;
  double phi = aPhi;
  const double a = ModelProfileAngle(aHSol, aAzSol, phi);
  m->SumReflectedFromPoints(a, phi, aGlobH, aDiffH, ShedTransparentFrac, aAlbedo, bBack, bFront);
  const double w = m->fOrient.ShedWidth();
  // Each point stands for an equal strip of the pitch, and dividing by the width turns light per
  // ground area into light per collector area. A pitch of 6 m, a width of 3 m and 100 points give
  // 6 / 3 / 100 = 0.02.
  const double k = w > 1e-9 ? m->fOrient.Pitch / w / static_cast<double>(m->GroundPoints.size()) : 0.0;
  bBack *= k;
  bFront *= k;
}

// Computes the front as well and discards it. Where both sides are wanted, as in CalculBifacial,
// one call of ReflectedBothSides saves the second sum.
double TBiFacial::GlobalReflBackSide(double aHSol, double aAzSol, double aPhi, double aGlobH, double aDiffH,
                                     double aGroundAlbedo) {
  double b = 0, f = 0;
  ReflectedBothSides(aHSol, aAzSol, aPhi, aGlobH, aDiffH, aGroundAlbedo, b, f);
  return b;
}

double TBiFacial::GlobalReflFrontSide(double aHSol, double aAzSol, double aPhi, double aGlobH, double aDiffH,
                                      double aGroundAlbedo) {
  double b = 0, f = 0;
  ReflectedBothSides(aHSol, aAzSol, aPhi, aGlobH, aDiffH, aGroundAlbedo, b, f);
  return f;
}

// Share of the horizontal diffuse light that the rear receives from the sky. Unlike
// DiffOnGroundFraction, it gives a plain 0 without a warning when nothing has been computed, so a
// missing initialisation shows up as a rear side without sky light.
double TBiFacial::RearDiffuseFactor(double aPhi) const {
  if (fBifacialModelKind == bmSheds2D) return RearDiffuseFact == kBifiUndef ? 0.0 : RearDiffuseFact;
  if (fBifacialModelKind == bmTrackers2D && RearDiffuseFactVal.NPtsEff >= 2)
    return RearDiffuseFactVal.Interpole(aPhi / kBifiDeg, 1);
  return 0;
}

// Averages the rear view factor over one whole pitch, from 0 to Pitch; the rows repeat, so one
// interval stands for the field.
double TBiFacial::EmissViewFactor() {
  TBiFacialShedModel* m = GetBifiModel();
  return m != nullptr ? m->ViewFactorBackAverage(0, m->fOrient.Pitch, 0) : 0;
}

// Collector area per ground area: rows 3 m wide at a pitch of 6 m give 0.5. The fallback of 1
// leaves a value unchanged when divided by it.
double TBiFacial::AreaRatio() const {
  const TBiFacialShedModel* m = GetBifiModel();
  if (m == nullptr || m->fOrient.Pitch <= 1e-9) return 1;
  return m->fOrient.ShedWidth() / m->fOrient.Pitch;
}

void TBiFacial::RAZAccumulators() {
  for (auto* a : {&GlobHorMonth, &GlobIncMonth, &GlobGndMonth, &DiffGndMonth, &DiffBackMonth, &GlobBackMonth})
    a->fill(0.0);
}

double TBiFacial::ShadingFactorBack(double aHSol, double aAzSol) const {
  const TBiFacialShedModel* m = GetBifiModel();
  return m != nullptr ? m->ShadingFactorBackSide(aHSol, aAzSol) : 0.0;
}

// Without a model the factor is 1, the neutral value of a product; the beam itself is then already
// 0 through BeamIncOnBack.
double TBiFacial::BeamIAMFactorBack(double aHSol, double aAzSol) const {
  const TBiFacialShedModel* m = GetBifiModel();
  return m != nullptr ? m->BeamIAMFactorBack(aHSol, aAzSol) : 1.0;
}

double TBiFacial::BeamIncOnBack(double aHSol, double aAzSol, double aBeamH, double /*aPhi*/) const {
  const TBiFacialShedModel* m = GetBifiModel();
  return m != nullptr ? m->BeamIncOnBack(aHSol, aAzSol, aBeamH) : 0.0;
}

double TBiFacial::BeamEffOnBack(double aHSol, double aAzSol, double aBeamH, double /*aPhi*/) const {
  const TBiFacialShedModel* m = GetBifiModel();
  return m != nullptr ? m->BeamEffOnBack(aHSol, aAzSol, aBeamH) : 0.0;
}

// Builds the monthly totals of a year from hourly global and diffuse values, outside a simulation.
// The totals are cleared before the meteo is examined, so a missing input leaves zeros and not the
// sums of an earlier run.
void TBiFacial::CalculYearHourly(TMeteo* aMeteo, const TGeoSite* aSite, bool aRecompute) {
  TBiFacialShedModel* m = GetBifiModel();
  // Bits 2 and 3 do not count as a change: a mask of 4, 8 or 12 keeps the totals, 16 recomputes
  // them. Neither aMeteo nor aSite enters this test, so a caller that changes one of them has to
  // pass aRecompute.
  if (m != nullptr && !aRecompute && (m->IsModifParams(m->LastYearHourlyPar) & ~0xC) == 0) return;
  if (m != nullptr) m->LastYearHourlyPar = m->SetLastParams();
  RAZAccumulators();
  if (aMeteo == nullptr || aSite == nullptr || aMeteo->VarMeteo == nullptr) return;
  TVarSimul* glob = aMeteo->VarMeteo->VarSimulByIdent(viGlobHor);
  TVarSimul* diff = aMeteo->VarMeteo->VarSimulByIdent(viDiffHor);
  if (glob == nullptr || diff == nullptr) return;
  SimulInitialize(false, false, false);
  const TVCalcul* variant = VCalcul();
  // Without a variant to ask, the Perez transposition is used.
  const bool perez = variant == nullptr || variant->PerezUsedInSimul;
  // Without a model the hours are summed untransposed: said once for the year, not once an hour.
  if (m == nullptr && fBifacialModelKind != bmNotUsed)
    ShowWarning("Définir TPlanCapteurs pour modèles autres que  BiFacialShedModel", "TBiFacial.CalculYearHourly");
  std::vector<double> g, d;
  std::vector<TDate> dates;
  glob->HourValues(uiNone, g, &dates);
  diff->HourValues(uiNone, d);
  TSunGeom sun(*aSite, dates.empty() ? kDefaultDate : dates.front(), aSite->HLeg);
  const int shift = aMeteo->TimeShift;
  const bool trackers = fBifacialModelKind == bmTrackers2D;
  for (size_t i = 0; i < g.size() && i < d.size() && i < dates.size(); ++i) {
    // Turns hourly energies in MJ/m2 into mean powers in W/m2, as 1 Wh is 0.0036 MJ: a stored 3.6
    // becomes 1000.
    const double globH = g[i] / 0.0036, diffH = d[i] / 0.0036;
    // Must come first in the hour: it moves the sun, and the night test, the height and the
    // azimuth read below all belong to the date set here.
    const double daylight = sun.SetDateToIntervalCenter(dates[i], 60, shift);
    if (sun.IsNightInterval() || daylight <= 5) continue;
    const int month = dates[i].Month;
    // Guards the monthly arrays, which are indexed by this number.
    if (month < 1 || month > 12) continue;
    const double albedo = GroundAlbedoEff(month);
    double phi = 0;
    // Leaves the hour's rotation, tilt and azimuth in the model. The transposition below reads
    // them there, so this has to precede it; BeamOnGroundFraction restores them after its own use.
    if (trackers && m != nullptr) {
      (void)TOrientCalc::PhiUnlimTrackerS(m->OrientParams(), sun.HSolR, sun.AzSolR, true);
      phi = m->OrientParams().InstPhi;
    }
    const double diffGnd = diffH * std::max(DiffOnGroundFraction(phi), 0.0);
    const double globGnd = GlobalOnGround(sun.HSolR, sun.AzSolR, phi, globH, diffH);
    const double reflBack = GlobalReflBackSide(sun.HSolR, sun.AzSolR, phi, globH, diffH, albedo);
    const double diffBack = diffH * RearDiffuseFactor(phi);
    const double beamBack = BeamEffOnBack(sun.HSolR, sun.AzSolR, globH - diffH);
    double globInc = globH;
    if (m != nullptr) {
      TTranspositionResult t;
      TransposeOrientWithSun(t, m->OrientParams().InstTilt, m->OrientParams().InstAzim, perez, *aSite, sun, globH,
                             diffH);
      globInc = t.GlobT;
    }
    const size_t k = static_cast<size_t>(month);
    // One hour at 1000 W/m2 is 1 kWh/m2, hence the division in all six totals.
    GlobHorMonth[k] += globH / 1000;
    GlobIncMonth[k] += globInc / 1000;
    GlobGndMonth[k] += globGnd / 1000;
    DiffGndMonth[k] += diffGnd / 1000;
    // The rear beam is counted together with the sky diffuse, so this total is the rear light that
    // does not come from the ground; the ground's part goes to GlobBackMonth.
    DiffBackMonth[k] += diffBack / 1000 + beamBack / 1000;
    GlobBackMonth[k] += reflBack / 1000;
  }
  // Slot 13 holds the sum of the twelve months; DisplayStr prints it as the last row of its table.
  for (auto* a : {&GlobHorMonth, &GlobIncMonth, &GlobGndMonth, &DiffGndMonth, &DiffBackMonth, &GlobBackMonth}) {
    double y = 0;
    for (int mo = 1; mo <= 12; ++mo) y += (*a)[static_cast<size_t>(mo)];
    (*a)[13] = y;
  }
  if (variant != nullptr) WriteLogMsg(DisplayStr(31), "TBiFacial", "CalculYearHourly", ltDev);
}

namespace {

std::string BifiTraceLine(std::string_view aName, double aValue, std::string_view aUnit) {
  std::string s(aName);
  s += " = ";
  s += ReStr(aValue, 6, 1);
  s += aUnit;
  s += "\r\n";
  return s;
}

}  // namespace

// Text of one hour for the log. Values per square metre of ground and of collector stand side by
// side and differ by the ratio of areas, so they cannot be added directly; each line states its
// own basis.
std::string TBiFacial::HourTraceText(const TBifacialHourIn& h, const TBifacialHourOut& o, double aAlbedo,
                                     double aPhi) {
  std::string s = "Bifacial: GroundAlbedo = " + ReStr(aAlbedo, 0, 3) + "\r\n";
  s += "Tracking: lPhiR        = " + ReStr(aPhi / kBifiDeg, 6, 1) + " deg\r\n";
  s += BifiTraceLine("GlobHor    ", h.GlobH, " W/m2  Global horizontal                /m2 ground");
  s += BifiTraceLine("GlobGnd    ", o.GlobGnd, " W/m2  Global on ground                 /m2 ground");
  s += BifiTraceLine("GlobReflBak", o.ReflBck, " W/m2  Ground reflection on rear side   /m2 capt");
  s += BifiTraceLine("BkVFLss    ", o.BkVFLss, " W/m2  View factor loss for rear side   /m2 capt");
  s += BifiTraceLine("DifSBak    ", o.DifSBak, " W/m2  Sky diffuse on rear side         /m2 capt");
  s += BifiTraceLine("BmIncBk    ", o.BmIncBk, " W/m2  Beam incident on rear side       /m2 capt");
  s += BifiTraceLine("BmSFBak    ", o.BmSFBak, "       Shading factor of rear beam");
  s += BifiTraceLine("BeamBak    ", o.BeamBak, " W/m2  Beam effective on rear side      /m2 capt");
  s += BifiTraceLine("BackShd    ", o.BackShd, " W/m2  Mechanical shading on rear side  /m2 capt");
  s += BifiTraceLine("GlobBak    ", o.GlobBak, " W/m2  Final global on rear side        /m2 capt");
  s += BifiTraceLine("ReflFrt    ", o.ReflFrt, " W/m2  Ground reflection on front side  /m2 capt");
  s += BifiTraceLine("GlobEff    ", o.GlobEff, " W/m2  Effective global on front side   /m2 capt");
  s += BifiTraceLine("GlobEffTot ", o.GlobEffTot, " W/m2  Effective global with rear side  /m2 capt");
  // Relative to the front value that already includes the ground reflection: 860 against 800 W/m2
  // is a gain of 7.5 %. An hour without front light gives 0 instead of a division by zero.
  const double gain = o.GlobEff > 1e-9 ? (o.GlobEffTot - o.GlobEff) * 100 / o.GlobEff : 0.0;
  s += "GlobEff gain= " + ReStr(gain, 6, 2) + "%   Final GlobEff gain\r\n";
  const double rear = h.GlobH > 1e-9 ? o.GlobBak / h.GlobH * 100 : 0.0;
  s += "Rear / Horiz= " + ReStr(rear, 6, 2) + "%";
  return s;
}

// One hour of the simulation: sets the orientation, finds the light on the ground, then the rear
// parts from ground, sky and beam, and returns the front irradiance with the weighted rear side
// added. It relies on SimulInitialize having prepared the model, and the parts are left in o for
// the caller.
double TBiFacial::CalculBifacial(const TBifacialHourIn& h, TBifacialHourOut& o) {
  double phi = 0;
  int n = 100;
  if (h.HasPlane) {
    // Both models, if present, receive the plane's tilt and azimuth, since the methods called
    // below read them from fOrient and not from h.
    for (TObjPV* obj : {BiFacialShedModel.get(), BiFacialTrackerModel.get()}) {
      auto* m = static_cast<TBiFacialShedModel*>(obj);
      if (m == nullptr) continue;
      m->fOrient.InstTilt = h.InclPlR;
      m->fOrient.InstAzim = h.AzPlR;
    }
    // The rows and the rotation are those of the model in use (the other one may exist while a dialog is open).
    if (const TBiFacialShedModel* m = GetBifiModel()) {
      n = m->NShedSyst;
      if (fBifacialModelKind == bmTrackers2D) {
        phi = h.PhiAng;
        // An axis described from its other end turns the opposite way. If the two azimuths are
        // more than a quarter turn apart, the sign is reversed: axes 180 degrees apart make a
        // rotation of 20 degrees into -20.
        if (std::fabs(m->fOrient.AxisAzim - h.PlaneAzimAxe) > kBifiHalfPi) phi = -phi;
      }
    }
  }
  // Unlimited rows (no row count) are as many as a field without a first row free of others.
  if (n <= 0) n = 100;
  // The one-hour diagnostic: the trace switch is set for one hour and cleared once that hour is written.
  const bool trace = DebugTraceIsOn();
  if (trace)
    WriteLogMsg(DateStr(h.Date, "dd/mm/yy hh:nn") + "  viPhiAng = " + ReStr(h.PhiAng / kBifiDeg, 0, 1) +
                    ", lPlanCapteurs.AzimAxe = " + ReStr(h.PlaneAzimAxe / kBifiDeg, 0, 1),
                "TBiFacial", "CalculBifacial", ltNorm);
  o.GlobGnd = GlobalOnGround(h.HSol, h.AzSol, phi, h.GlobH, h.DiffH);
  const double albedo = GroundAlbedoEff(h.Month);
  // Part absorbed by the ground, per square metre of ground: 280 W/m2 at an albedo of 0.3 lose
  // 196.
  o.ReflLss = o.GlobGnd * (1 - albedo);
  ReflectedBothSides(h.HSol, h.AzSol, phi, h.GlobH, h.DiffH, albedo, o.ReflBck, o.ReflFrt);
  const double ratio = AreaRatio();
  // Reflected light per collector area less the part that meets the rear. With 280 W/m2 on the
  // ground, an albedo of 0.3 and a ratio of 0.5, 84 / 0.5 = 168 is on offer; if 60 arrives, 108 is
  // lost. Light that reaches the front is inside this loss.
  o.BkVFLss = ratio > 1e-9 ? o.GlobGnd * albedo / ratio - o.ReflBck : 0.0;
  // Every row but one sees the sky through the rear diffuse factor; the first row sees the whole rear hemisphere.
  const double first = h.DiffH - h.DifITrp + h.HBndTrp + h.AlbTrp;
  // Mean over the n rows. With 10 rows, 200 W/m2 diffuse, a rear factor of 0.1 and 100 W/m2 on the
  // first row, it is (20 * 9 + 100) / 10 = 28. n must not be 0, which the fallback to 100 ensures.
  o.DifSBak = (h.DiffH * RearDiffuseFactor(phi) * (n - 1) + first) / n;
  o.BmIncBk = BeamIncOnBack(h.HSol, h.AzSol, h.BeamH);
  o.BmSFBak = ShadingFactorBack(h.HSol, h.AzSol);
  o.BIAMFBk = BeamIAMFactorBack(h.HSol, h.AzSol);
  o.BeamBak = o.BmIncBk * o.BmSFBak * o.BIAMFBk;  // BeamEffOnBack, of the three just found
  // The mechanical shading takes the same share from all three rear parts, so it is applied to
  // their sum.
  o.BackShd = (o.ReflBck + o.DifSBak + o.BeamBak) * RearShdFactor;
  o.GlobBak = o.ReflBck + o.DifSBak + o.BeamBak - o.BackShd;
  o.GlobEff = h.GlobEff + o.ReflFrt;
  // The rear side counts only as far as the modules convert it: 805 W/m2 in front and 76 behind at
  // a factor of 0.75 give 862. MismatchLossFactor has no part in this sum.
  o.GlobEffTot = o.GlobEff + o.GlobBak * fBiFacialityFactor;
  if (trace) {
    WriteLogMsg(HourTraceText(h, o, albedo, phi), "TBiFacial", "CalculBifacial", ltNorm);
    SetDebugTraceOn(false);
  }
  return o.GlobEffTot;
}

// Bits of aOptions choose the blocks: 2 for the geometry, 16 for the monthly table. The whole mask
// is also passed on to the model, which adds its own text, so a new bit here must not clash with
// those.
std::string TBiFacial::DisplayStr(int aOptions) const {
  std::string s = "Bifacial: Model = " + BifacialModelKindStr(fBifacialModelKind) + "\r\n";
  const TBiFacialShedModel* m = GetBifiModel();
  if ((aOptions & 2) != 0 && m != nullptr) {
    const TOrientParams& o = m->fOrient;
    s += "InclplR = " + ReStr(o.InstTilt / kBifiDeg, 0, 1) + ", AzplR = " + ReStr(o.InstAzim / kBifiDeg, 0, 1) +
         ", Width = " + ReStr(o.CollectorWidth, 0, 2) + ", Pitch = " + ReStr(o.Pitch, 0, 2) +
         ", GCR = " + ReStr(o.Pitch > 0 ? o.CollectorWidth / o.Pitch : 0, 0, 3) + "\r\n";
  }
  if ((aOptions & 16) != 0) {
    s += "Month  GlobHor  GlobInc  GlobGnd  BeamGnd  GlobBak\r\n";
    // Row 13 is the year, filled at the end of CalculYearHourly.
    for (size_t k = 1; k <= 13; ++k) {
      // The fourth column is not stored but found as global less diffuse on the ground. With
      // transparent modules it also holds the light passing through them, since DiffGndMonth
      // leaves that out.
      s += MonthName(static_cast<int>(k), 3, false) + ", " + ReStr(GlobHorMonth[k], 8, 1) + "," +
           ReStr(GlobIncMonth[k], 8, 1) + "," + ReStr(GlobGndMonth[k], 8, 1) + "," +
           ReStr(GlobGndMonth[k] - DiffGndMonth[k], 8, 1) + "," + ReStr(GlobBackMonth[k], 8, 1) + "\r\n";
    }
  }
  if (m != nullptr) s += m->DisplayStrGroundP(aOptions);
  return s;
}

}  // namespace tarvik
