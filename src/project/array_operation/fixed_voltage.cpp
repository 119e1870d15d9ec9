// The fixed-voltage optimisation of an array over a year of hours.
#include "project/array_operation/fixed_voltage.h"

#include <algorithm>

#include "components/pv_module/pv_module.h"
#include "util/math/profile.h"

namespace tarvik {

void TFixedVoltageOptimisation::Calculate(const TPVModule& aModule, std::span<const TFixedVoltageHour> aHours) {
  if (NPSerie <= 0) return;
  const double a = aModule.MppPoint(1000, 50, 1, 1e-5).V * NPSerie;
  for (size_t j = 0; j < 7; ++j) Voltages[j] = a * (1 + (static_cast<double>(j) - 3) * 0.1);
  for (size_t k = 0; k < 6; ++k) {
    NValAcc[k] = 0;
    ValuePmpp[k] = ValueVmpp[k] = 0;
    Power[k].fill(0);
  }
  for (const TFixedVoltageHour& h : aHours) {
    const double g = h.GlobInc;
    if (g <= 50) continue;
    const double tp = aModule.TempModule(g, h.TAmb, 29, 0, 0);
    const TPVModule::TMppPoint mpp = aModule.MppPoint(g, tp, 1, 1e-5);
    const size_t season = h.Season == 1 ? 1 : h.Season == 3 ? 2 : 0;  // 0: neither summer nor winter
    auto add = [&](size_t k) {
      ++NValAcc[k];
      ValuePmpp[k] += mpp.P * NPParall * NPSerie;
      ValueVmpp[k] += mpp.V * NPSerie;
    };
    add(0);
    if (season != 0) add(season);
    for (size_t j = 0; j < 7; ++j) {
      const double u = Voltages[j];
      const double i = std::max(aModule.CaractI(g, tp, u / NPSerie, 1.0, 1e-6) * NPParall, 0.0);
      // The module voltage that gives u at the end of the wires, behind the diode; what reaches the load is u times
      // the current the modules give there (the wire and the diode take the rest).
      const double vm = VDiode + (u + WireRes * i) / NPSerie;
      const double i2 = std::max(aModule.CaractI(g, tp, vm, 1.0, 1e-6) * NPParall, 0.0);
      Power[0][j] += u * i;
      Power[3][j] += u * i2;
      if (season != 0) {
        Power[season][j] += u * i;
        Power[season + 3][j] += u * i2;
      }
    }
  }
  for (size_t k = 0; k < 3; ++k) NValAcc[k + 3] = NValAcc[k];
  TProfile curve(3, 7);
  for (size_t k = 0; k < 6; ++k) {
    if (NValAcc[k] <= 0) continue;
    const double n = NValAcc[k];
    for (double& p : Power[k]) p /= n;
    ValuePmpp[k] /= n;
    ValueVmpp[k] /= n;
    auto optimum = [&] {
      curve.RAZTableC(7);
      for (size_t j = 0; j < 7; ++j) curve.AddPoint(Voltages[j], Power[k][j]);
      curve.Compile(kPrfOptSortUnique);
      curve.Maximum(ValueVMax[k], ValuePMax[k], 3);
    };
    optimum();
    if (ShowUnit == 2 && ValuePMax[k] > 1e-9) {
      const double f = 100 / ValuePMax[k];
      for (double& p : Power[k]) p *= f;
      ValuePmpp[k] *= f;
      optimum();
      ValuePMax[k] = 100;
    }
  }
}

}  // namespace tarvik
