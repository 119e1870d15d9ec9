/*
 * Holds a working copy of a system's yearly and monthly tan phi and passes each change on to the
 * system, if there is one, through SetTanPhi and SetMonthTanPhi. Every value is stored as a signed
 * tan phi; a cos phi exists only at the moment it is read or typed. Since a cosine cannot carry
 * the leading or lagging sense, the setters take the size from the cosine and the sign from the
 * present sense or month kind.
 */
#include "project/system/power_factor.h"

#include <cmath>

#include "project/system/system.h"
#include "util/core/texts.h"
#include "util/math/math_angles.h"

namespace tarvik {

namespace {
// The sign is lost here: tan phi 0.75 and -0.75 both give 0.8.
double PowerFactorCosOfTan(double aTanPhi) { return std::cos(std::atan(aTanPhi)); }
// The size of tan phi for a cos phi (0 for cos phi 1).
double TanOfCos(double aCosPhi) { return std::fabs(TanSafe(ArcCos(aCosPhi, "TPowerFactor"))); }
}  // namespace

TPowerFactor::TPowerFactor(TSysteme* aSystem) : fSystem(aSystem) {
  if (fSystem == nullptr) return;
  fTanPhi = fSystem->TanPhi;
  fMonthlyVal = fSystem->UsesMonthlyPF();
  bool allLagging = true, allLeading = true;
  for (int m = 1; m <= 12; ++m) {
    fMonthlyTanPhi[m] = fSystem->TanPhiM[m];
    if (fMonthlyTanPhi[m] <= -kSignEps) allLagging = false;
    if (fMonthlyTanPhi[m] >= kSignEps) allLeading = false;
  }
  fMonthlyValType = allLagging ? mvtLagging : (allLeading ? mvtLeading : mvtTanPhi);
}

double TPowerFactor::GetCosPhi() const { return PowerFactorCosOfTan(fTanPhi); }

void TPowerFactor::SetCosPhi(double aCosPhi) {
  const double size = TanOfCos(aCosPhi);
  // With a present tan phi of -0.5, a typed cos phi of 0.8 gives size 0.75 and stores -0.75.
  SetTanPhi(fTanPhi < 0 ? -size : size);
}

void TPowerFactor::SetTanPhi(double aTanPhi) {
  fTanPhi = aTanPhi;
  if (fSystem != nullptr) fSystem->TanPhi = aTanPhi;
}

void TPowerFactor::SetLeadLag(bool aIsLagging) { SetTanPhi(aIsLagging ? std::fabs(fTanPhi) : -std::fabs(fTanPhi)); }

std::string TPowerFactor::LeadLagStr() const { return T(GetLeadLag() ? "Lagging" : "Leading", toCapital); }

void TPowerFactor::SetMonthly(bool aIsMonthlyVal) {
  fMonthlyVal = aIsMonthlyVal;
  if (fSystem != nullptr) fSystem->SetBit(kSysBitMonthlyPF, aIsMonthlyVal);
}

// Does no range check of its own, so callers must keep aMonth within 1..12.
void TPowerFactor::SetMonthTanPhi(int aMonth, double aTanPhi) {
  fMonthlyTanPhi[aMonth] = aTanPhi;
  if (fSystem != nullptr) fSystem->TanPhiM[aMonth] = aTanPhi;
}

void TPowerFactor::SetMonthlyType(TMonthValType aMonthlyValType) {
  if (aMonthlyValType == mvtNone) return;
  fMonthlyValType = aMonthlyValType;
  for (int m = 1; m <= 12; ++m) {
    double v = fMonthlyTanPhi[m];
    if (aMonthlyValType == mvtLeading) v = -std::fabs(v);
    else if (aMonthlyValType == mvtLagging) v = std::fabs(v);
    SetMonthTanPhi(m, v);
  }
}

double TPowerFactor::GetMonthlyVal(int aMonth) const {
  if (aMonth < 1 || aMonth > 12) return 0.0;
  switch (fMonthlyValType) {
    case mvtLeading:
    case mvtLagging: return PowerFactorCosOfTan(fMonthlyTanPhi[aMonth]);
    case mvtTanPhi: return fMonthlyTanPhi[aMonth];
    case mvtNone: break;
  }
  return 0.0;
}

void TPowerFactor::SetMonthlyVal(int aMonth, double aValue) {
  if (aMonth < 1 || aMonth > 12) return;
  double v = fMonthlyTanPhi[aMonth];
  switch (fMonthlyValType) {
    case mvtLeading: v = -TanOfCos(aValue); break;
    case mvtLagging: v = TanOfCos(aValue); break;
    case mvtTanPhi: v = aValue; break;
    case mvtNone: break;
  }
  SetMonthTanPhi(aMonth, v);
}

void TPowerFactor::SetFromYearly() {
  for (int m = 1; m <= 12; ++m) SetMonthTanPhi(m, fTanPhi);
  // Zero counts as lagging, by the same threshold as GetLeadLag.
  fMonthlyValType = fTanPhi > -kSignEps ? mvtLagging : mvtLeading;
}

}  // namespace tarvik
