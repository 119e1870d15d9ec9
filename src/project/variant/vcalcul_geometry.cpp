// Orientation geometry of a variant: tilt, azimuth, pitch, width, ground area, ground cover ratio and limit angle,
// read from and written to the legacy collector plane (unlimited sheds, sun shields and trackers), and kept the
// same in the rows of a 2D bifacial model; the other layouts are the fields of the near-shading scene, read and
// edited through the variant's view of its scene (averages weighted by the fields' active areas).
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "project/array/main_array.h"
#include "project/scene_link/variant_scene.h"
#include "project/variant/en_incidente.h"
#include "simvars/par_simul.h"
#include "util/core/global_vars.h"
#include "util/core/ui_bridge.h"
#include "project/variant/vcalcul.h"

namespace tarvik {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int32_t kBitUndef = 1 << 4;
bool RowsKind(TFieldType f) { return f == ftUnlimTracking || f == ftSheds; }

bool TrackerAcrossRows(TFieldType f) { return f == ftTrackHorizAxis || f == ftTrackSunShield || f == ftTrackFrameNS; }

// Two widths agree within 0.01 both in absolute and relative terms.
bool WidthsAgree(double a, double b) {
  const double d = std::fabs(a - b);
  return d <= 0.01 || d <= 0.01 * std::max(std::fabs(a), std::fabs(b));
}

// The weighted mean of the fields' values with its agreement bits: bit 1 when one differs from the first, bit 0
// when several agree.
struct TFieldMean {
  double SumVW = 0, SumW = 0;
  bool Any = false, Differ = false;
  int Count = 0;
  double First = 0;
  template <class Agree>
  void Add(double v, double w, Agree agree) {
    if (!Any) First = v;
    else if (!agree(First, v, w)) Differ = true;
    Any = true;
    ++Count;
    SumVW += v * w;
    SumW += w;
  }
  RealI Result(int32_t flags) const {
    RealI r{SumW > 1e-9 ? SumVW / SumW : 0.0, flags};
    if (Differ) r.I |= 1 << 1;
    else if (Count > 1) r.I |= 1 << 0;
    return r;
  }
};

// The scene whose fields the geometry reads: one with fields and linear shadings chosen.
const TVariantScene* FieldsScene(const TVCalcul& v) {
  const TVariantScene* s = v.Scene();
  return s != nullptr && s->NFields() > 0 && s->SimulUses(TSceneShading::Linear) ? s : nullptr;
}

// The rows of the 2D shed model of a bifacial array (only that model keeps its own copy of tilt, pitch and width).
TBiFacialRows* ShedModel2D(TBifacialModel* aModel) {
  return aModel != nullptr && aModel->BifacialModelKind() == bmSheds2D ? aModel->ShedModel() : nullptr;
}
}  // namespace

double TVCalcul::GetTilt() const {
  const TPlanCapteurs* pc = GetPlanCapteurs();
  return pc != nullptr ? pc->GetTilt() : kNaN;
}

double TVCalcul::GetAzimuth() const {
  const TPlanCapteurs* pc = GetPlanCapteurs();
  return pc != nullptr ? pc->AzPlR : kNaN;
}

int TVCalcul::GetNTables() const {
  const TPlanCapteurs* pc = GetPlanCapteurs();
  if (pc != nullptr && RowsKind(pc->FieldType)) return pc->NSheds;
  const TVariantScene* s = Scene();
  return s != nullptr ? s->NTables() : 0;
}

RealI TVCalcul::GetPitch(int aNoOrient, int aOption) const {
  RealI r{kNaN, kBitUndef};
  const TPlanCapteurs* pc = GetPlanCapteurs();
  const TVariantScene* s = Scene();
  if (pc != nullptr && RowsKind(pc->FieldType)) r = RealI{pc->Pitch, 0};
  else if (s != nullptr && s->SimulUses(TSceneShading::Linear)) r = s->GetPitch(aNoOrient, aOption);
  // No pitch at all (no rows, no scene, or a scene without rows: not a number) is as unusable as a pitch of 0.
  if (!(r.R >= 1e-9)) r.I |= 1 << 9;
  return r;
}

bool TVCalcul::SceneRowsStatus(int32_t aNoOrient, uint32_t& bPitchFlags, uint32_t& bWidthFlags) const {
  bPitchFlags = bWidthFlags = 0;
  if (Scene() == nullptr) return false;
  bPitchFlags = static_cast<uint32_t>(GetPitch(aNoOrient, 2).I);
  bWidthFlags = static_cast<uint32_t>(GetWidth(true).I);
  return true;
}

RealI TVCalcul::GetWidth(bool aInactive) const {
  RealI r{kNaN, 0};
  const TPlanCapteurs* pc = GetPlanCapteurs();
  if (pc != nullptr && (RowsKind(pc->FieldType) || pc->FieldType == ftSunShields)) {
    r.R = pc->GetWidth(aInactive);
    return r;
  }
  const TVariantScene* s = FieldsScene(*this);
  if (s == nullptr) {
    r.I |= kBitUndef;
    return r;
  }
  const TFieldType ft = pc != nullptr ? pc->FieldType : ftFixedPlane;
  TFieldMean mean;
  for (const TSceneFieldFacts& f : s->FieldFacts()) {
    if (!f.TableBased) {
      r.I |= kBitUndef;
      continue;
    }
    // A tracker turning about an axis along its rows shows its width across them; the others their length.
    const bool across = f.Kind != pvShdArrayTracking || TrackerAcrossRows(ft);
    double v = across ? f.LargShed : f.LongShed;
    if (aInactive) v += across ? f.Cadre[1] + f.Cadre[3] : f.Cadre[0] + f.Cadre[2];
    mean.Add(v, f.SurfActive, [](double a, double b, double) { return WidthsAgree(a, b); });
  }
  return mean.Result(r.I);
}

RealI TVCalcul::GetInactivebands(bool aSide) const {
  RealI r{kNaN, 0};
  const TPlanCapteurs* pc = GetPlanCapteurs();
  if (pc == nullptr) return RealI{kNaN, kBitUndef};
  switch (pc->FieldType) {
    case ftSeasonalTilt:
    case ftUnlimTracking:
    case ftSheds:
      r.R = aSide ? pc->LargHaut : pc->LargBas;
      break;
    case ftSunShields:
      r.R = aSide ? pc->LargBas : pc->LargHaut;
      break;
    default: {
      const TVariantScene* s = FieldsScene(*this);
      if (s == nullptr) return RealI{kNaN, kBitUndef};
      TFieldMean mean;
      for (const TSceneFieldFacts& f : s->FieldFacts()) {
        if (!f.TableBased) continue;
        double v;
        if (f.Kind == pvShdArrayTracking &&
            (pc->FieldType == ftTrackHorizNSAxis || pc->FieldType == ftTrackTiltedAxis || pc->FieldType == ftTrackFrameEW)) {
          v = aSide ? f.Cadre[0] : f.Cadre[2];
          r.I |= 1 << 8;
        } else if (f.Kind == pvShdArraySunShield) {
          v = aSide ? f.Cadre[1] : f.Cadre[3];
        } else {
          v = aSide ? f.Cadre[3] : f.Cadre[1];
        }
        // Fields agree when their bands do, each weighed by the same area: comparing each field's band times its
        // own area would call equal bands on fields of unlike size different.
        mean.Add(v, f.SurfActive, [&](double a, double b, double w) { return std::fabs(a * w - b * w) <= 0.01; });
      }
      const RealI m = mean.Result(r.I);
      r.R = m.R;
      r.I = m.I;
      break;
    }
  }
  if (std::fabs(r.R) > 0.001) r.I |= 1 << 5;
  if (std::fabs(r.R) > 0.011) r.I |= 1 << 6;
  if (aSide) {
    const RealI bottom = GetInactivebands(false);
    if (std::fabs(bottom.R - r.R) > 0.01) r.I |= 1 << 7;
  }
  return r;
}

RealI TVCalcul::GetGCR(int aOption) const {
  RealI r{kNaN, kBitUndef};
  const TPlanCapteurs* pc = GetPlanCapteurs();
  const bool inactive = (aOption & 1) != 0;
  if (pc != nullptr && RowsKind(pc->FieldType) && pc->Pitch > 0) {
    const double width = pc->LargCapt + (inactive ? pc->LargBas + pc->LargHaut : 0.0);
    return RealI{width / pc->Pitch, 0};
  }
  if (aOption == 0 || aOption == 1) {
    const RealI w = GetWidth(inactive);
    const RealI p = GetPitch(1, 0);
    // Without a pitch (no rows) the ratio is undefined, not a division by zero.
    if (p.R > 1e-9 && !std::isnan(w.R)) return RealI{w.R / p.R, w.I | p.I};
    r.I |= w.I | p.I;
  }
  if ((aOption & 6) != 0) {
    const RealI ground = GetGroundArea(1);
    r.I = ground.I;
    if (ground.R > 1e-9 && fMainArray) r.R = fMainArray->ModulesArea(0) / ground.R;
  }
  // Bit 3 sums the scene's own rows (length x width over length x pitch); without rows the pitch sum is 0 and the
  // ratio stays undefined, bit 4 set.
  if ((aOption & 8) != 0) {
    const TVariantScene* s = Scene();
    const TFieldType ft = pc != nullptr ? pc->FieldType : ftFixedPlane;
    double num = 0, den = 0, firstRatio = 0;
    bool any = false, differ = false;
    int32_t flags = 0;
    if (s != nullptr)
      for (const TSceneFieldFacts& f : s->FieldFacts()) {
        if (!f.TableBased) {
          flags |= kBitUndef;
          continue;
        }
        double d = f.LongShed, c = f.LargShed, e = 0;
        double n = 1;
        std::array<double, 2> bands{f.Cadre[1], f.Cadre[3]};
        if (f.Kind == pvShdArrayTable) {
          flags |= kBitUndef;
        } else if (f.Kind == pvShdArrayTracking && (ft == ftTrackFrameNS || ft == ftTrackFrameEW)) {
          flags |= kBitUndef;
          continue;
        } else if (f.Kind == pvShdArrayTracking && !TrackerAcrossRows(ft)) {
          c = f.LongShed;
          d = f.LargShed;
          e = f.PitchEW;
          n = f.NTablesInArray;
          // The width taken here is the table's length, so the inactive bands that widen it are the table's left
          // and right ones: its bottom and top bands lie along the other side.
          bands = {f.Cadre[0], f.Cadre[2]};
        } else {
          e = f.PitchNS;
          n = f.NTablesInArray;
        }
        if (inactive) c += bands[0] + bands[1];
        num += d * c * n;
        den += d * e * n;
        const double ratio = c / std::max(e, 0.1);
        if (!any) firstRatio = ratio;
        else if (std::fabs(ratio - firstRatio) > 0.01) differ = true;
        any = true;
      }
    r.R = den > 1e-9 ? num / den : kNaN;
    r.I = flags | (den > 1e-9 ? 0 : kBitUndef);
    if (differ) r.I |= 1 << 1;
    else if (any && s != nullptr && s->NObjects() > 1) r.I |= 1 << 0;
  }
  return r;
}

RealI TVCalcul::GetLimitAngle(int aOption) const {
  const TPlanCapteurs* pc = GetPlanCapteurs();
  if (pc == nullptr) return RealI{kNaN, kBitUndef};
  const bool positive = (aOption & 1) == 0;
  if (pc->FieldType == ftUnlimTracking) return RealI{const_cast<TPlanCapteurs*>(pc)->BackTrackingLimitAngle(positive), 0};
  if (pc->FieldType == ftSheds || pc->FieldType == ftSunShields) return RealI{pc->AngPrfLimSheds(pc->Pitch, false), 0};
  const TVariantScene* s = FieldsScene(*this);
  if (s == nullptr) return RealI{kNaN, kBitUndef};
  // The scene's rows as unlimited rows of a plane of their own: pitch, width and bands of the fields.
  const RealI pitchFlags = GetPitch(1, 2);
  if (pitchFlags.I < 0 || pitchFlags.I > 2) return RealI{0.0, kBitUndef};
  double tilt = 0;
  if (pc->FieldType == ftFixedPlane) tilt = pc->InclPlR;
  else if (pc->FieldType == ftMultiOrient) tilt = pc->InclPlMulti[1];
  else if (pc->FieldType == ftSeasonalTilt) tilt = pc->InclPlMulti[2];
  // The plane's own values are taken first and the scene's rows then give pitch, width, bands and tilt: the limit
  // angle is asked of the rows the scene simulates, and a plane that kept the values of an earlier unlimited-rows
  // model would give the angle of rows no longer there.
  TPlanCapteurs temp;
  if (pc->BTNoTrackers[1] != -1) temp.CopyInst(*pc);
  const RealI p0 = GetPitch(1, 0);
  temp.Pitch = p0.R;
  temp.LargCapt = GetWidth(false).R;
  temp.LargBas = temp.LargHaut = 0;
  temp.InclPlR = tilt;
  if (const RealI top = GetInactivebands(true); (top.I & kBitUndef) == 0) {
    temp.LargHaut = top.R;
    temp.LargBas = GetInactivebands(false).R;
  }
  switch (pc->FieldType) {
    case ftFixedPlane:
    case ftMultiOrient:
    case ftSeasonalTilt:
      temp.FieldType = ftSheds;
      return RealI{temp.AngPrfLimSheds(temp.Pitch, false), p0.I};
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
    case ftTrackHorizAxis:
    case ftTrackFrameNS:
      temp.FieldType = ftUnlimTracking;
      return RealI{temp.BackTrackingLimitAngle(positive), GetPitch(1, 1).I};
    default:
      return RealI{0.0, kBitUndef};
  }
}

void TVCalcul::SetTiltR(double aTilt) {
  TPlanCapteurs* pc = GetPlanCapteurs();
  if (pc == nullptr) return;
  pc->InclPlR = aTilt;
  pc->InclPlMulti[1] = aTilt;
  if (TVariantScene* s = Scene(); s != nullptr && (s->SimulUses(TSceneShading::Linear) || s->SimulUses(TSceneShading::Modules))) {
    s->SetFieldsTilt(aTilt);
    s->Transfer_To_EnIncidente(*pc);
  }
  if (TBiFacialRows* m = ShedModel2D(Bifacial())) m->fOrient.Tilt = m->fOrient.InstTilt = aTilt;
}

void TVCalcul::SetAzimuth(double aAzimuth) {
  TPlanCapteurs* pc = GetPlanCapteurs();
  if (pc == nullptr) return;
  pc->AzPlR = aAzimuth;
  pc->AzimPlMulti[1] = aAzimuth;
  if (TVariantScene* s = Scene(); s != nullptr && (s->SimulUses(TSceneShading::Linear) || s->SimulUses(TSceneShading::Modules))) {
    s->SetSceneAzimuth(aAzimuth);
    s->Transfer_To_EnIncidente(*pc);
  }
  if (TBiFacialRows* m = ShedModel2D(Bifacial())) m->fOrient.Azim = m->fOrient.InstAzim = aAzimuth;
}

tErrorRec TVCalcul::SetPitch(double aPitch) {
  TPlanCapteurs* pc = GetPlanCapteurs();
  if (pc != nullptr && RowsKind(pc->FieldType)) pc->Pitch = aPitch;
  tErrorRec rec;
  if (TVariantScene* s = Scene()) rec = s->SetFieldsPitch(aPitch);
  if (TBiFacialRows* m = ShedModel2D(Bifacial())) m->ShedPitchSyst = m->fOrient.Pitch = aPitch;
  return rec;
}

void TVCalcul::SetGCR(double aGCR) {
  if (aGCR < 1e-9) return;
  TPlanCapteurs* pc = GetPlanCapteurs();
  if (pc != nullptr && (RowsKind(pc->FieldType) || pc->FieldType == ftSunShields))
    pc->Pitch = pc->LargCapt / (aGCR / 100.0);
  ThreadGlobalVars().ErrStr = 0;
  if (TVariantScene* s = Scene()) s->SetFieldsGCR(aGCR);
  if (TBiFacialRows* m = ShedModel2D(Bifacial()))
    m->ShedPitchSyst = m->fOrient.Pitch = m->fOrient.CollectorWidth / (aGCR / 100.0);
}

tErrorRec TVCalcul::SetWidth(double aWidth, bool aInactive) {
  TPlanCapteurs* pc = GetPlanCapteurs();
  if (pc != nullptr && RowsKind(pc->FieldType)) pc->SetWidth(aWidth, aInactive);
  ThreadGlobalVars().ErrStr = 0;
  tErrorRec rec;
  if (TVariantScene* s = Scene()) rec = s->SetFieldsWidth(aWidth, aInactive);
  if (TBiFacialRows* m = ShedModel2D(Bifacial())) {
    m->fOrient.SetWidth(aWidth, aInactive);
    m->ShedWidthSyst = m->fOrient.GetWidth(aInactive);
  }
  return rec;
}

tErrorRec TVCalcul::SetShedLength(double aLength) {
  // Only the scene's tables have a length; the legacy rows are endless.
  ThreadGlobalVars().ErrStr = 0;
  TVariantScene* s = Scene();
  return s != nullptr ? s->SetFieldsLength(aLength) : tErrorRec{};
}

RealI TVCalcul::GetGroundArea(int aOption) const {
  RealI r{kNaN, kBitUndef};
  if (aOption == 0) {
    ShowWarning("3D ground area to be developed", "TVCalcul.GetGroundArea");
    return r;
  }
  // Any other option gives the rows' footprint: the ratio by ground asks it with option 1, the footprint's own
  // option is bit 1 (2), and the two must agree for the ratio to have a ground at all.
  // The rows' footprint: the modules' area spread over rows of the plane's width, one pitch apart. Without
  // legacy rows, the sum over the scene's rows (pitch x length; a dome's pitch holds two rows).
  const TPlanCapteurs* pc = GetPlanCapteurs();
  if (pc != nullptr && RowsKind(pc->FieldType) && pc->LargCapt > 0) {
    r.R = (fMainArray ? fMainArray->ModulesArea(0) : 0.0) / pc->LargCapt * pc->Pitch;
    return r;
  }
  r.R = 0.0;
  const TFieldType ft = pc != nullptr ? pc->FieldType : ftFixedPlane;
  if (const TVariantScene* s = Scene())
    for (const TSceneFieldFacts& f : s->FieldFacts()) {
      if (f.Kind == pvShdArrayShed) r.R += f.PitchNS * f.LongShed;
      else if (f.Kind == pvShdArrayDome) r.R += f.PitchNS / 2 * f.LongShed;
      else if (f.Kind == pvShdArrayTracking) r.R += TrackerAcrossRows(ft) ? f.PitchNS * f.LongShed : f.PitchEW * f.LargShed;
    }
  return r;
}

const TOrientGroup* TVCalcul::GetFirstOrientGroup() const { return Orientations.empty() ? nullptr : &Orientations.front(); }

const TOrientParams* TVCalcul::GetFirstOrientParams() const {
  const TOrientGroup* g = GetFirstOrientGroup();
  return g != nullptr ? &g->Params : nullptr;
}

void TVCalcul::SetHeight(double aHeight) {
  TBifacialModel* m = Bifacial();
  if (m == nullptr || (m->BifacialModelKind() != bmSheds2D && m->BifacialModelKind() != bmTrackers2D)) return;
  if (TBiFacialRows* rows = m->ShedModel()) rows->HeightGr = aHeight;
}

double TVCalcul::GetHeightBiFi() const {
  TBifacialModel* m = Bifacial();
  if (m == nullptr || (m->BifacialModelKind() != bmSheds2D && m->BifacialModelKind() != bmTrackers2D)) return 0.0;
  const TBiFacialRows* rows = m->ShedModel();
  return rows != nullptr ? rows->HeightGr : 0.0;
}

void TVCalcul::SetGroundAlbedoYear(double aGroundAlbedo) {
  if (TBifacialModel* m = Bifacial()) m->SetGroundAlbedoYear(aGroundAlbedo);
}

double TVCalcul::GetGroundAlbedoYear() const {
  const TBifacialModel* m = Bifacial();
  return m != nullptr ? m->GetGroundAlbedoYear() : 0.0;
}

TBifacialModel* TVCalcul::Bifacial() const {
  return fMainArray ? dynamic_cast<TBifacialModel*>(fMainArray->BiFacial.get()) : nullptr;
}

tErrorRec TVCalcul::SetLimitAngleKeepTilt(double aLimitAngle) {
  tErrorRec rec;
  if (aLimitAngle < 0.01745329) {
    rec.SetError(efGEN_Error, {}, "Invalid limit angle, < 1° !");
    return rec;
  }
  TPlanCapteurs* pc = GetPlanCapteurs();
  if (pc != nullptr && pc->FieldType == ftSheds) pc->Pitch = pc->Pitch_AngPrfLim(aLimitAngle);
  if (TVariantScene* s = Scene()) {
    s->SetFieldsLimitAngle(aLimitAngle);
    s->SetSimulParEdited();
  }
  return rec;
}

tErrorRec TVCalcul::SetTiltKeepLimitAngle(double aTilt) {
  TPlanCapteurs* pc = GetPlanCapteurs();
  if (pc != nullptr && pc->FieldType == ftSheds) {
    const double lim = pc->AngPrfLimSheds(pc->Pitch, false);
    pc->InclPlR = aTilt;
    pc->InclPlMulti[1] = aTilt;
    pc->Pitch = pc->Pitch_AngPrfLim(lim);
  }
  tErrorRec rec;
  if (TVariantScene* s = Scene()) {
    rec = s->SetFieldsTiltKeepLimitAngle(aTilt);
    if (pc != nullptr) {
      pc->InclPlR = aTilt;
      pc->InclPlMulti[1] = aTilt;
    }
    s->FindOrientInFields(false);
    s->SetSimulParEdited();
  }
  return rec;
}

double TVCalcul::GetTrackingParameter(tParIdent ParIdent) const {
  const TPlanCapteurs* pc = GetPlanCapteurs();
  if (pc == nullptr) return kNaN;
  switch (ParIdent) {
    case piTrackPlaneTilt: return pc->GetPlaneTilt();
    case piTrackAxisTilt: return pc->GetAxisTilt();
    case piTrackTiltMin: return pc->GetTrackTiltMin();
    case piTrackTiltMax: return pc->GetTrackTiltMax();
    case piTrackAzimMin: return pc->GetTrackAzimMin();
    case piTrackAzimMax: return pc->GetTrackAzimMax();
    case piTrackPhiMin: return pc->GetTrackPhiMin();
    case piTrackPhiMax: return pc->GetTrackPhiMax();
    default: return kNaN;
  }
}

tErrorRec TVCalcul::SetTrackingParameterReal(tParIdent ParIdent, double aValue) {
  TPlanCapteurs* pc = GetPlanCapteurs();
  if (pc == nullptr) return {};
  // The same setter on the variant's plane and on the tracking plane of every tracker field of the scene; the
  // axis tilt is the field's own tilt too.
  auto apply = [ParIdent, aValue](TPlanCapteurs& p) {
    switch (ParIdent) {
      case piTrackPlaneTilt: p.SetPlaneTilt(aValue); return true;
      case piTrackAxisTilt: p.SetAxisTilt(aValue); return true;
      case piTrackTiltMin: p.SetTrackTiltMin(aValue); return true;
      case piTrackTiltMax: p.SetTrackTiltMax(aValue); return true;
      case piTrackAzimMin: p.SetTrackAzimMin(aValue); return true;
      case piTrackAzimMax: p.SetTrackAzimMax(aValue); return true;
      case piTrackPhiMin: p.SetTrackPhiMin(aValue); return true;
      case piTrackPhiMax: p.SetTrackPhiMax(aValue); return true;
      default: return false;
    }
  };
  if (!apply(*pc)) return {};
  if (TVariantScene* s = Scene())
    s->ForEachTracker([&](TSceneTracker& t) {
      if (t.Plane != nullptr) apply(*t.Plane);
      if (ParIdent == piTrackAxisTilt && t.DInclin != nullptr) *t.DInclin = aValue;
    });
  return {};
}

tErrorRec TVCalcul::SetTrackingParameter(const TParSimul& aParSimul) {
  TPlanCapteurs* pc = GetPlanCapteurs();
  switch (aParSimul.ParIdent) {
    case piNTrackers:
      // Stored in 16 bits: a negative count is none, a count beyond the field's range its largest value. The
      // scene's first tracker field takes the count too once the scene is read.
      if (pc != nullptr && pc->FieldType == ftUnlimTracking)
        pc->NSheds = static_cast<int16_t>(std::clamp<int32_t>(aParSimul.ValueInt, 0, 32767));
      if (TVariantScene* s = Scene(); s != nullptr && aParSimul.ValueInt > 0) {
        bool first = true;
        const auto n = static_cast<int16_t>(std::clamp<int32_t>(aParSimul.ValueInt, 1, 10000));
        s->ForEachTracker([&](TSceneTracker& t) {
          if (first && t.NTables != nullptr) *t.NTables = n;
          first = false;
        });
      }
      return {};
    case piTrackPitchNS: {
      tErrorRec rec;
      const double p = aParSimul.ValueReal;
      // Fields at no distance, or at one that is no number, would stand inside one another.
      if (!(p > 0) || !std::isfinite(p)) {
        rec.SetError(efBTM_InvalidParameterValue, {}, "Pitch NS");
        return rec;
      }
      if (TVariantScene* s = Scene()) {
        bool first = true;
        double y = 0;
        s->ForEachTracker([&](TSceneTracker& t) {
          if (t.OriginY == nullptr) return;
          if (!first) *t.OriginY = y + p;
          y = *t.OriginY;
          first = false;
        });
      }
      return rec;
    }
    case piTrackShiftEW: {
      tErrorRec rec;
      const double shift = aParSimul.ValueReal;
      if (!std::isfinite(shift)) {
        rec.SetError(efBTM_InvalidParameterValue, {}, "Shift EW");
        return rec;
      }
      if (TVariantScene* s = Scene()) {
        int i = 0;
        s->ForEachTracker([&](TSceneTracker& t) {
          double d = shift * i++;
          // Brought back within one east-west pitch; a pitch of 0.1 m or less (or none) has no period to take off.
          const double pitch = std::fabs(t.PitchEW);
          if (pitch > 0.1 && std::isfinite(pitch)) {
            const double lim = std::fabs(t.PitchEW - 0.1);
            const double turns = std::max(0.0, std::ceil((std::fabs(d) - lim) / pitch));
            d -= std::copysign(turns * pitch, d);
          }
          if (t.OriginX != nullptr) *t.OriginX += d;
        });
      }
      return rec;
    }
    case piTrackPlaneTilt:
    case piTrackAxisTilt:
    case piTrackTiltMin:
    case piTrackTiltMax:
    case piTrackAzimMin:
    case piTrackAzimMax:
    case piTrackPhiMin:
    case piTrackPhiMax:
      return SetTrackingParameterReal(aParSimul.ParIdent, aParSimul.ParType == TParType::ptAngle
                                                              ? aParSimul.ValueAngle
                                                              : aParSimul.ValueReal);
    case piTrackBacktr:
      if (pc != nullptr) pc->Calcul = aParSimul.ValueBool ? (pc->Calcul | kPCBacktracking) : (pc->Calcul & ~kPCBacktracking);
      if (TVariantScene* s = Scene())
        s->ForEachTracker([&](TSceneTracker& t) {
          if (t.Plane != nullptr) t.Plane->SetBacktracking(aParSimul.ValueBool);
          if (t.TransferTo) t.TransferTo(nullptr);
        });
      return {};
    default:
      // The east-west pitch is the scene's own.
      return {};
  }
}

}  // namespace tarvik
