// Orientation geometry of a variant: tilt, azimuth, pitch, width, ground area, ground cover ratio and limit angle,
// read from and written to the legacy collector plane (unlimited sheds, sun shields and trackers), and kept the
// same in the rows of a 2D bifacial model. The fields of a near-shading scene answer once this program reads the
// scene; until then their values are undefined (bit 4) and their sums empty.
#include <algorithm>
#include <cmath>
#include <limits>

#include "project/array/main_array.h"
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
  return 0;
}

RealI TVCalcul::GetPitch(int /*aNoOrient*/, int /*aOption*/) const {
  RealI r{kNaN, kBitUndef};
  const TPlanCapteurs* pc = GetPlanCapteurs();
  if (pc != nullptr && RowsKind(pc->FieldType)) r = RealI{pc->Pitch, 0};
  if (r.R < 1e-9) r.I |= 1 << 9;
  return r;
}

RealI TVCalcul::GetWidth(bool aInactive) const {
  RealI r{kNaN, 0};
  const TPlanCapteurs* pc = GetPlanCapteurs();
  if (pc != nullptr && (RowsKind(pc->FieldType) || pc->FieldType == ftSunShields))
    r.R = pc->GetWidth(aInactive);
  else
    r.I |= kBitUndef;
  return r;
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
    default:
      return RealI{kNaN, kBitUndef};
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
  // Bit 3 sums the scene's own rows (length x width over length x pitch); with no row read the pitch sum is 0 and
  // the ratio stays undefined, bit 4 set.
  if ((aOption & 8) != 0) r.I |= kBitUndef;
  return r;
}

RealI TVCalcul::GetLimitAngle(int aOption) const {
  const TPlanCapteurs* pc = GetPlanCapteurs();
  if (pc == nullptr) return RealI{kNaN, kBitUndef};
  const bool positive = (aOption & 1) == 0;
  if (pc->FieldType == ftUnlimTracking) return RealI{const_cast<TPlanCapteurs*>(pc)->BackTrackingLimitAngle(positive), 0};
  if (pc->FieldType == ftSheds || pc->FieldType == ftSunShields) return RealI{pc->AngPrfLimSheds(pc->Pitch, false), 0};
  return RealI{kNaN, kBitUndef};
}

void TVCalcul::SetTiltR(double aTilt) {
  TPlanCapteurs* pc = GetPlanCapteurs();
  if (pc == nullptr) return;
  pc->InclPlR = aTilt;
  pc->InclPlMulti[1] = aTilt;
  if (TBiFacialRows* m = ShedModel2D(Bifacial())) m->fOrient.Tilt = m->fOrient.InstTilt = aTilt;
}

void TVCalcul::SetAzimuth(double aAzimuth) {
  TPlanCapteurs* pc = GetPlanCapteurs();
  if (pc == nullptr) return;
  pc->AzPlR = aAzimuth;
  pc->AzimPlMulti[1] = aAzimuth;
  if (TBiFacialRows* m = ShedModel2D(Bifacial())) m->fOrient.Azim = m->fOrient.InstAzim = aAzimuth;
}

tErrorRec TVCalcul::SetPitch(double aPitch) {
  TPlanCapteurs* pc = GetPlanCapteurs();
  if (pc != nullptr && RowsKind(pc->FieldType)) pc->Pitch = aPitch;
  if (TBiFacialRows* m = ShedModel2D(Bifacial())) m->ShedPitchSyst = m->fOrient.Pitch = aPitch;
  return {};
}

void TVCalcul::SetGCR(double aGCR) {
  if (aGCR < 1e-9) return;
  TPlanCapteurs* pc = GetPlanCapteurs();
  if (pc != nullptr && (RowsKind(pc->FieldType) || pc->FieldType == ftSunShields))
    pc->Pitch = pc->LargCapt / (aGCR / 100.0);
  ThreadGlobalVars().ErrStr = 0;
  if (TBiFacialRows* m = ShedModel2D(Bifacial()))
    m->ShedPitchSyst = m->fOrient.Pitch = m->fOrient.CollectorWidth / (aGCR / 100.0);
}

tErrorRec TVCalcul::SetWidth(double aWidth, bool aInactive) {
  TPlanCapteurs* pc = GetPlanCapteurs();
  if (pc != nullptr && RowsKind(pc->FieldType)) pc->SetWidth(aWidth, aInactive);
  ThreadGlobalVars().ErrStr = 0;
  if (TBiFacialRows* m = ShedModel2D(Bifacial())) {
    m->fOrient.SetWidth(aWidth, aInactive);
    m->ShedWidthSyst = m->fOrient.GetWidth(aInactive);
  }
  return {};
}

tErrorRec TVCalcul::SetShedLength(double /*aLength*/) {
  // Only the scene's tables have a length; the legacy rows are endless.
  ThreadGlobalVars().ErrStr = 0;
  return {};
}

RealI TVCalcul::GetGroundArea(int aOption) const {
  RealI r{kNaN, kBitUndef};
  if (aOption == 0) {
    ShowWarning("3D ground area to be developed", "TVCalcul.GetGroundArea");
    return r;
  }
  // The rows' footprint: the modules' area spread over rows of the plane's width, one pitch apart. Without
  // legacy rows, the sum over the scene's rows (pitch x length), none of which is read yet.
  const TPlanCapteurs* pc = GetPlanCapteurs();
  if (pc != nullptr && RowsKind(pc->FieldType) && pc->LargCapt > 0)
    r.R = (fMainArray ? fMainArray->ModulesArea(0) : 0.0) / pc->LargCapt * pc->Pitch;
  else
    r.R = 0.0;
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
  return {};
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
  switch (ParIdent) {
    case piTrackPlaneTilt: pc->SetPlaneTilt(aValue); break;
    case piTrackAxisTilt: pc->SetAxisTilt(aValue); break;
    case piTrackTiltMin: pc->SetTrackTiltMin(aValue); break;
    case piTrackTiltMax: pc->SetTrackTiltMax(aValue); break;
    case piTrackAzimMin: pc->SetTrackAzimMin(aValue); break;
    case piTrackAzimMax: pc->SetTrackAzimMax(aValue); break;
    case piTrackPhiMin: pc->SetTrackPhiMin(aValue); break;
    case piTrackPhiMax: pc->SetTrackPhiMax(aValue); break;
    default: break;
  }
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
      return {};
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
      return {};
    default:
      // The north-south pitch and east-west shift place the scene's tracker fields; the east-west pitch is the
      // scene's own.
      return {};
  }
}

}  // namespace tarvik
