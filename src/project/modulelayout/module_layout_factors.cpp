// The layout's powers, losses and shading factors of the last computed sun position, per orientation (1 to 8) and
// for all orientations (0): the inputs' powers summed, the diffuse and albedo losses from the plane's factors, and
// the factors as fractions of the power without shading. The linear factors count the sun behind a plane as a
// whole loss, the electrical ones count no electrical loss there.
#include <algorithm>
#include <vector>

#include "project/modulelayout/module_layout_factors.h"

#include "project/modulelayout/module_layout.h"
#include "util/core/log.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

// The orientation an input counts in (a tracking array's inputs, orientation 0, count in the first).
int32_t MLFactOrient(const TInvCircuit& c) { return std::max<int32_t>(c.NoOrientChPar, 1); }

}  // namespace

// At least 1, so a layout reporting 0 orientations still has its loops run once, over the
// orientation that tracking inputs count in. The upper bound keeps the loops within the
// orientations the plane arrays are indexed by.
int32_t TMLShadingFactors::NOrientFactors() const { return std::clamp<int32_t>(L.NOrientations, 1, TModuleLayout::kMLNOrient); }

// An input that fails does not stop the loop: the inputs after it are still computed, and the
// errors are merged into one record.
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

// With 0 or less all inputs count, whatever their orientation. That total equals the sum over
// orientations only while no input has an orientation above NOrientFactors().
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
    // Summed plane by plane because each orientation has its own ratio of plane to effective
    // irradiance.
    for (int32_t o = 1; o <= NOrientFactors(); ++o) s += PMppBaseGlob(o);
    return s;
  }
  if (L.isSimulation()) return PmppGlEffSum(aNoOrient);
  const double g = L.GlobPlEff(aNoOrient);
  // For example, 900 W obtained at an effective 900 W/m² on a plane receiving 1000 W/m² give a
  // base of 1000 W. At 1 W/m² or less the base is 0, and the factors then take their no-power
  // value instead of dividing by it.
  return g > 1 ? PmppGlEffSum(aNoOrient) * L.GlobPlane(aNoOrient) / g : 0.0;
}

double TMLShadingFactors::PMppShdLin_Loss(int32_t aNoOrient) const {
  return PmppGlEffSum(aNoOrient) - PmppShdLinSum(aNoOrient);
}

// The second step of a chain: with sums of 1000 W, 900 W after the linear shading and 850 W after
// the full shading, the linear loss is 100 W and this one 50 W.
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
  // The loss is the base times the diffuse's share of the plane times the diffuse factor: 1000 W,
  // 200 of 800 W/m² and a factor of 0.1 give 25 W.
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

// The test is strict: a sun exactly in the plane is not in front, so the sums over all
// orientations skip it, yet the single-orientation tests for a negative cosine do not treat it as
// behind. An argument of 0 asks about orientation 1.
bool TMLShadingFactors::IsFrontOrient(int32_t aNoOrient) const {
  return L.CosIncML[static_cast<size_t>(std::clamp(aNoOrient, 1, TModuleLayout::kMLNOrient))] > 0;
}

double TMLShadingFactors::FactShd_Global(int32_t aNoOrient) const {
  if (aNoOrient >= 1) {
    if (L.CosIncML[static_cast<size_t>(std::min(aNoOrient, TModuleLayout::kMLNOrient))] < 0) return 1;
    const double b = PMppBaseGlob(aNoOrient);
    return b > 0 ? PMppShdGlobal_Loss(aNoOrient) / b : 0.0;
  }
  // Losses and bases are summed before dividing, so each orientation weighs by its power: 100 W of
  // 400 W and 60 W of 1200 W give 160 / 1600 = 0.1, not the mean 0.15 of the two fractions.
  double loss = 0, base = 0;
  for (int32_t o = 1; o <= NOrientFactors(); ++o) {
    if (!IsFrontOrient(o)) continue;
    loss += PMppShdGlobal_Loss(o);
    base += PMppBaseGlob(o);
    WriteLogMsg("Global system: orientation " + std::to_string(o) + ", PMppShdGlobal_Loss = " +
                    ReStr(PMppShdGlobal_Loss(o), 0, 3) + ", PMppBaseGlob = " + ReStr(PMppBaseGlob(o), 0, 3),
                "TModuleLayout", "FactShd_Global", ltNorm);
  }
  // With no orientation facing the sun nothing is added to the base, and the whole is counted as
  // lost.
  return base > 0 ? loss / base : 1.0;
}

double TMLShadingFactors::FactShd_Areas(int32_t aNoOrient) const {
  // Index 0 reads the arrays' own entry for the whole layout; nothing is summed over orientations
  // here.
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
    // Behind the plane the linear factor is already 1, so a 0 here keeps the two from adding up to
    // more than the whole.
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
    // Only the beam's part of the base is the reference: 1000 W with 600 of 800 W/m² as beam give
    // 750 W, so a linear loss of 75 W is 0.1 here and 0.075 in FactShd_Glob_Lin.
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
  // The planes' factors are weighted by the diffuse part of their base power, including planes the
  // sun is behind; those at 1 W/m² or less are left out.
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

// ---- Factors of one table ----

namespace {

struct MLTableFactorSums {
  double GlEff = 0, ShdLin = 0, Shaded = 0;
  int32_t NCircuits = 0;
};

// Shares each input's power evenly over its modules and adds up the shares of those on this table:
// an input of 6000 W with 20 modules, 10 of them here, brings 3000 W.
MLTableFactorSums MLTableFactorsOf(const TMLTable& aTable) {
  MLTableFactorSums s;
  const TModuleLayout* l = aTable.Layout();
  if (l == nullptr) return s;
  std::vector<int32_t> seen;
  for (const auto& m : aTable.Modules) {
    const TInvCircuit* c = m->NoInvCircuitPar > 0 ? l->InvCircuit(m->NoInvCircuitPar) : nullptr;
    // Modules without an input bring nothing, and an input without modules would make the share
    // below a division by zero.
    if (c == nullptr || c->NModTotal() <= 0) continue;
    const double share = 1.0 / c->NModTotal();
    // The irradiances come from the input's orientation, not from the table's own.
    const int32_t oc = MLFactOrient(*c);
    // The module's beam lost in the area-proportional estimate; an orientation without irradiance loses none.
    const double g = l->GlobPlane(oc);
    const double area = m->ModuleArea();
    const double shaded = m->ShadedAreas.empty() ? 0.0 : m->ShadedAreas[0];
    // The shaded part of the area times the beam's share: a module shaded over a quarter, with 600
    // of 800 W/m² as beam, loses 0.1875, so 300 W become 243.75 W.
    const double f = g > 0 && area > 0 ? l->BeamPlane(oc) * (shaded / area) / g : 0.0;
    s.GlEff += c->PmppGlEff * share;
    s.ShdLin += c->PmppGlEff * share * (1 - f);
    // The shaded power is the input's average, whichever of its modules carry the shade, while the
    // linear estimate above follows this module's own shadow.
    s.Shaded += c->PmppShaded * share;
    // An input is counted once, however many of its modules the table holds.
    if (std::find(seen.begin(), seen.end(), m->NoInvCircuitPar) == seen.end()) seen.push_back(m->NoInvCircuitPar);
  }
  s.NCircuits = static_cast<int32_t>(seen.size());
  return s;
}

int32_t MLTableFactorsOrient(const TMLTable& aTable) {
  return std::clamp<int32_t>(aTable.NoOrient3D, 1, TModuleLayout::kMLNOrient);
}

bool MLTableFactorsBehind(const TMLTable& aTable) {
  const TModuleLayout* l = aTable.Layout();
  return l != nullptr && l->CosIncML[static_cast<size_t>(MLTableFactorsOrient(aTable))] < 0;
}

// The beam's share of the table's plane irradiance (aNone when the plane has none).
double MLTableFactorsBeamShare(const TMLTable& aTable, double aNone) {
  const TModuleLayout* l = aTable.Layout();
  if (l == nullptr) return aNone;
  const int32_t o = MLTableFactorsOrient(aTable);
  return l->GlobPlane(o) > 0 ? l->BeamPlane(o) / l->GlobPlane(o) : aNone;
}

}  // namespace

double TMLTable::PmppGlEff_SF() const { return MLTableFactorsOf(*this).GlEff; }

double TMLTable::PmppShdLin_SF() const { return MLTableFactorsOf(*this).ShdLin; }

RealI TMLTable::PmppShaded_SF() const {
  const MLTableFactorSums s = MLTableFactorsOf(*this);
  return {s.Shaded, s.NCircuits};
}

// Scales the table's power as PMppBaseGlob does, with the irradiances of the table's own
// orientation.
double TMLTable::PmppBase_SF() const {
  const TModuleLayout* l = Layout();
  if (l == nullptr) return 0;
  const int32_t o = MLTableFactorsOrient(*this);
  const double g = l->GlobPlEff(o);
  return g > 1 ? PmppGlEff_SF() * l->GlobPlane(o) / g : 0.0;
}

RealI TMLTable::FactShd_Global() const {
  if (Layout() == nullptr) return {};
  // Taken before the sun's side is tested, so the count of inputs is also returned with the whole
  // loss.
  const RealI shaded = PmppShaded_SF();
  if (MLTableFactorsBehind(*this)) return {1.0, shaded.I};
  const double base = PmppBase_SF();
  // One difference covers all losses: a base of 3000 W and a shaded power of 2400 W give 0.2.
  return {base > 0.01 ? (base - shaded.R) / base : 0.0, shaded.I};
}

double TMLTable::FactShd_Beam_Lin() const {
  if (Layout() == nullptr) return 0;
  if (MLTableFactorsBehind(*this)) return 1.0;
  const MLTableFactorSums s = MLTableFactorsOf(*this);
  // On a plane without irradiance the share falls back to 1, so the reference is then the table's
  // whole power.
  const double b = s.GlEff * MLTableFactorsBeamShare(*this, 1.0);
  return b > 0.1 ? (s.GlEff - s.ShdLin) / b : 0.0;
}

RealI TMLTable::FactShd_Beam_Elec() const {
  if (Layout() == nullptr) return {};
  if (MLTableFactorsBehind(*this)) return {1.0, 0};
  const MLTableFactorSums s = MLTableFactorsOf(*this);
  const double v = s.GlEff * MLTableFactorsBeamShare(*this, 0.0);
  const double d = s.ShdLin - s.Shaded;
  // The difference can be negative, since the shaded power is averaged over the input: two modules
  // sharing 400 W hold 200 W each, even one whose linear estimate is 150 W. Such a table counts no
  // electrical loss.
  return {v > 0.1 && d > 0 ? d / v : 0.0, 0};
}

// Multiplying by the beam's share turns the fraction of the beam into one of the table's power:
// 300 W lost of 3000 W with a share of 0.75 is 0.133 of the beam and 0.1 here.
double TMLTable::RelLoss_Beam_Lin() const { return FactShd_Beam_Lin() * MLTableFactorsBeamShare(*this, 0.0); }

RealI TMLTable::RelLoss_Beam_Elec() const { return {FactShd_Beam_Elec().R * MLTableFactorsBeamShare(*this, 0.0), 0}; }

}  // namespace tarvik
