#pragma once
// The module layout's powers, losses and shading factors of the last computed sun position, per orientation (1 to
// 8) and for all orientations (0), from its inputs' powers and its plane values.
#include <cstdint>

#include "util/core/error_rec.h"

namespace tarvik {

class TModuleLayout;

// The layout's own factor operations, kept in a companion read over the layout (TMLShadingFactors(layout).X)
// rather than on TModuleLayout: they only read its powers and plane values, and the layout class keeps to its data
// and editing; the log lines still name the layout ("TModuleLayout").
class TMLShadingFactors {
 public:
  explicit TMLShadingFactors(const TModuleLayout& aLayout) : L(aLayout) {}
  // Every input computed with the layout's plane values (an input's error names it).
  tErrorRec CalculPMaxShadingsGlob() const;
  // The orientations the factors run over: 1 to the layout's NOrientations (at most 8).
  int32_t NOrientFactors() const;
  // The inputs' powers (an input of a tracking array counts in orientation 1), W.
  double PmppGlEffSum(int32_t aNoOrient) const;
  double PmppShdLinSum(int32_t aNoOrient) const;
  double PmppShadedSum(int32_t aNoOrient) const;
  // The power without any shading: the inputs' power raised back from the irradiance they saw to the plane's,
  // except in a simulation, whose inputs see the plane's.
  double PMppBaseGlob(int32_t aNoOrient) const;
  double PMppShdLin_Loss(int32_t aNoOrient) const;
  double PMppShdElec_Loss(int32_t aNoOrient) const;
  double PMppShdDiff_Loss(int32_t aNoOrient) const;
  double PMppShdAlb_Loss(int32_t aNoOrient) const;
  double PMppShdGlobal_Loss(int32_t aNoOrient) const;
  // The sun in front of the orientation's plane.
  bool IsFrontOrient(int32_t aNoOrient) const;
  // Fractions of the base power; for all orientations over those the sun faces. The linear factors count the sun
  // behind a plane as a whole loss, the electrical ones as none.
  double FactShd_Global(int32_t aNoOrient) const;
  double FactShd_Areas(int32_t aNoOrient) const;
  double FactShd_Glob_Lin(int32_t aNoOrient) const;
  double FactShd_Glob_Elec(int32_t aNoOrient) const;
  double FactShd_Glob_Diff(int32_t aNoOrient) const;
  double FactShd_Glob_Alb(int32_t aNoOrient) const;
  double FactShd_Beam_Lin(int32_t aNoOrient) const;
  double FactShd_Beam_Elec(int32_t aNoOrient) const;
  double FactShd_Diffuse(int32_t aNoOrient) const;
  double FactShd_Albedo(int32_t aNoOrient) const;

 private:
  const TModuleLayout& L;
};

}  // namespace tarvik
