// The layout's powers, losses and shading factors of the last computed sun position, per orientation (1 to 8) and
// for all orientations (0): the inputs' powers summed, the diffuse and albedo losses from the plane's factors, and
// the factors as fractions of the power without shading. The linear factors count the sun behind a plane as a
// whole loss, the electrical ones count no electrical loss there.
#include <algorithm>

#include "project/modulelayout/module_layout_factors.h"

#include "project/modulelayout/module_layout.h"
#include "util/core/log.h"

namespace tarvik {

namespace {

// The orientation an input counts in (a tracking array's inputs, orientation 0, count in the first).
int32_t MLFactOrient(const TInvCircuit& c) { return std::max<int32_t>(c.NoOrientChPar, 1); }

}  // namespace

int32_t TMLShadingFactors::NOrientFactors() const { return std::clamp<int32_t>(L.NOrientations, 1, TModuleLayout::kMLNOrient); }

tErrorRec TMLShadingFactors::CalculPMaxShadingsGlob() const {
  tErrorRec rec;
  for (const auto& c : L.InvCircuits) {
    tErrorRec r = c->CalculPMaxShadings(nullptr, 0, 0);
    if (r.HasErrorOrWarning()) {
      r.EMessage = "NoInvCircuit = " + std::to_string(c->NoInvCircuit) + "\r\n" + r.EMessage;
      rec.KeepFirstError(r);
    }
  }
  return rec;
}

double TMLShadingFactors::PmppGlEffSum(int32_t aNoOrient) const {
  double s = 0;
  for (const auto& c : L.InvCircuits)
    if (aNoOrient <= 0 || MLFactOrient(*c) == aNoOrient) s += c->PmppGlEff;
  return s;
}

double TMLShadingFactors::PmppShdLinSum(int32_t aNoOrient) const {
  double s = 0;
  for (const auto& c : L.InvCircuits)
    if (aNoOrient <= 0 || MLFactOrient(*c) == aNoOrient) s += c->PmppShdLin;
  return s;
}

double TMLShadingFactors::PmppShadedSum(int32_t aNoOrient) const {
  double s = 0;
  for (const auto& c : L.InvCircuits)
    if (aNoOrient <= 0 || MLFactOrient(*c) == aNoOrient) s += c->PmppShaded;
  return s;
}

double TMLShadingFactors::PMppBaseGlob(int32_t aNoOrient) const {
  if (aNoOrient <= 0) {
    double s = 0;
    for (int32_t o = 1; o <= NOrientFactors(); ++o) s += PMppBaseGlob(o);
    return s;
  }
  if (L.isSimulation()) return PmppGlEffSum(aNoOrient);
  const double g = L.GlobPlEff(aNoOrient);
  return g > 1 ? PmppGlEffSum(aNoOrient) * L.GlobPlane(aNoOrient) / g : 0.0;
}

double TMLShadingFactors::PMppShdLin_Loss(int32_t aNoOrient) const {
  return PmppGlEffSum(aNoOrient) - PmppShdLinSum(aNoOrient);
}

double TMLShadingFactors::PMppShdElec_Loss(int32_t aNoOrient) const {
  return PmppShdLinSum(aNoOrient) - PmppShadedSum(aNoOrient);
}

// A plane without irradiance loses nothing to the diffuse or the albedo.
double TMLShadingFactors::PMppShdDiff_Loss(int32_t aNoOrient) const {
  if (aNoOrient < 1) {
    double s = 0;
    for (int32_t o = 1; o <= NOrientFactors(); ++o) s += PMppShdDiff_Loss(o);
    return s;
  }
  const double g = L.GlobPlane(aNoOrient);
  return g > 0 ? PMppBaseGlob(aNoOrient) * L.FOmbreDiff[static_cast<size_t>(std::min(aNoOrient, TModuleLayout::kMLNOrient))] *
                     L.DiffPlane(aNoOrient) / g
               : 0.0;
}

double TMLShadingFactors::PMppShdAlb_Loss(int32_t aNoOrient) const {
  if (aNoOrient < 1) {
    double s = 0;
    for (int32_t o = 1; o <= NOrientFactors(); ++o) s += PMppShdAlb_Loss(o);
    return s;
  }
  const double g = L.GlobPlane(aNoOrient);
  return g > 0 ? PMppBaseGlob(aNoOrient) * L.FOmbreAlb[static_cast<size_t>(std::min(aNoOrient, TModuleLayout::kMLNOrient))] *
                     L.AlbPlane(aNoOrient) / g
               : 0.0;
}

double TMLShadingFactors::PMppShdGlobal_Loss(int32_t aNoOrient) const {
  return PMppShdLin_Loss(aNoOrient) + PMppShdElec_Loss(aNoOrient) + PMppShdDiff_Loss(aNoOrient) +
         PMppShdAlb_Loss(aNoOrient);
}

bool TMLShadingFactors::IsFrontOrient(int32_t aNoOrient) const {
  return L.CosIncML[static_cast<size_t>(std::clamp(aNoOrient, 1, TModuleLayout::kMLNOrient))] > 0;
}

double TMLShadingFactors::FactShd_Global(int32_t aNoOrient) const {
  if (aNoOrient >= 1) {
    if (L.CosIncML[static_cast<size_t>(std::min(aNoOrient, TModuleLayout::kMLNOrient))] < 0) return 1;
    const double b = PMppBaseGlob(aNoOrient);
    return b > 0 ? PMppShdGlobal_Loss(aNoOrient) / b : 0.0;
  }
  double loss = 0, base = 0;
  for (int32_t o = 1; o <= NOrientFactors(); ++o) {
    if (!IsFrontOrient(o)) continue;
    loss += PMppShdGlobal_Loss(o);
    base += PMppBaseGlob(o);
    WriteLogMsg("Global system: orientation " + std::to_string(o) + ", PMppShdGlobal_Loss = " +
                    std::to_string(PMppShdGlobal_Loss(o)) + ", PMppBaseGlob = " + std::to_string(PMppBaseGlob(o)),
                "TModuleLayout", "FactShd_Global", ltNorm);
  }
  return base > 0 ? loss / base : 1.0;
}

double TMLShadingFactors::FactShd_Areas(int32_t aNoOrient) const {
  const auto o = static_cast<size_t>(std::clamp(aNoOrient, 0, TModuleLayout::kMLNOrient));
  return L.TotalAreaGlob[o] > 0.1 ? L.ShadedAreaGlob[o] / L.TotalAreaGlob[o] : 0.0;
}

double TMLShadingFactors::FactShd_Glob_Lin(int32_t aNoOrient) const {
  if (aNoOrient >= 1) {
    if (L.CosIncML[static_cast<size_t>(std::min(aNoOrient, TModuleLayout::kMLNOrient))] < 0) return 1;
    const double b = PMppBaseGlob(aNoOrient);
    return b > 1 ? PMppShdLin_Loss(aNoOrient) / b : 0.0;
  }
  double loss = 0, base = 0;
  for (int32_t o = 1; o <= NOrientFactors(); ++o)
    if (IsFrontOrient(o)) loss += PMppShdLin_Loss(o), base += PMppBaseGlob(o);
  return base > 0 ? loss / base : 1.0;
}

double TMLShadingFactors::FactShd_Glob_Elec(int32_t aNoOrient) const {
  if (aNoOrient >= 1) {
    const double b = PMppBaseGlob(aNoOrient);
    return IsFrontOrient(aNoOrient) && b > 1 ? PMppShdElec_Loss(aNoOrient) / b : 0.0;
  }
  double loss = 0, base = 0;
  for (int32_t o = 1; o <= NOrientFactors(); ++o)
    if (IsFrontOrient(o)) loss += PMppShdElec_Loss(o), base += PMppBaseGlob(o);
  return base > 1 ? loss / base : 0.0;
}

double TMLShadingFactors::FactShd_Glob_Diff(int32_t aNoOrient) const {
  const double b = PMppBaseGlob(aNoOrient);
  return b > 1 ? PMppShdDiff_Loss(aNoOrient) / b : 0.0;
}

double TMLShadingFactors::FactShd_Glob_Alb(int32_t aNoOrient) const {
  const double b = PMppBaseGlob(aNoOrient);
  return b > 1 ? PMppShdAlb_Loss(aNoOrient) / b : 0.0;
}

double TMLShadingFactors::FactShd_Beam_Lin(int32_t aNoOrient) const {
  if (aNoOrient >= 1) {
    if (L.CosIncML[static_cast<size_t>(std::min(aNoOrient, TModuleLayout::kMLNOrient))] < 0) return 1;
    const double g = L.GlobPlane(aNoOrient);
    const double b = g > 1 ? PMppBaseGlob(aNoOrient) * L.BeamPlane(aNoOrient) / g : 0.0;
    return g > 1 && b > 1 ? PMppShdLin_Loss(aNoOrient) / b : 0.0;
  }
  double loss = 0, base = 0;
  for (int32_t o = 1; o <= NOrientFactors(); ++o)
    if (IsFrontOrient(o))
      loss += PMppShdLin_Loss(o), base += PMppBaseGlob(o) * L.BeamPlane(o) / std::max(L.GlobPlane(o), 1.0);
  return base > 1 ? loss / base : 0.0;
}

double TMLShadingFactors::FactShd_Beam_Elec(int32_t aNoOrient) const {
  if (aNoOrient >= 1) {
    const double g = L.GlobPlane(aNoOrient);
    const double b = g > 1 ? PMppBaseGlob(aNoOrient) * L.BeamPlane(aNoOrient) / g : 0.0;
    return g > 1 && IsFrontOrient(aNoOrient) && b > 1 ? PMppShdElec_Loss(aNoOrient) / b : 0.0;
  }
  double loss = 0, base = 0;
  for (int32_t o = 1; o <= NOrientFactors(); ++o)
    if (IsFrontOrient(o) && L.GlobPlane(o) > 1)
      loss += PMppShdElec_Loss(o), base += PMppBaseGlob(o) * L.BeamPlane(o) / L.GlobPlane(o);
  return base > 1 ? loss / base : 0.0;
}

double TMLShadingFactors::FactShd_Diffuse(int32_t aNoOrient) const {
  if (aNoOrient >= 1) return L.FOmbreDiff[static_cast<size_t>(std::min(aNoOrient, TModuleLayout::kMLNOrient))];
  double loss = 0, base = 0;
  for (int32_t o = 1; o <= NOrientFactors(); ++o)
    if (L.GlobPlane(o) > 1) loss += PMppShdDiff_Loss(o), base += PMppBaseGlob(o) * L.DiffPlane(o) / L.GlobPlane(o);
  return base > 0.1 ? loss / base : 0.0;
}

double TMLShadingFactors::FactShd_Albedo(int32_t aNoOrient) const {
  if (aNoOrient >= 1) return L.FOmbreAlb[static_cast<size_t>(std::min(aNoOrient, TModuleLayout::kMLNOrient))];
  double loss = 0, base = 0;
  for (int32_t o = 1; o <= NOrientFactors(); ++o)
    if (L.GlobPlane(o) > 1) loss += PMppShdAlb_Loss(o), base += PMppBaseGlob(o) * L.AlbPlane(o) / L.GlobPlane(o);
  return base > 0.1 ? loss / base : 0.0;
}

}  // namespace tarvik
