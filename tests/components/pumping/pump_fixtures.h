#pragma once
// Small demo pumps of several curve models, with curves simple enough to check by hand.
#include <string>

#include "components/pumping/pump.h"

namespace tarvik::test {

// Common data of a complete DC pump without converter: heads 0.5 / 1.5 / 2.5 bar, nominal powers, 48 V.
inline void FillCommon(TPump& p, TPumpModel model, TPumpType type) {
  p.PumpModel = model;
  p.PumpType = type;
  p.MotorType = mtDCBrushless;
  p.PumpLayout = plDeepWell;
  p.IntegrPCU = cvNone;
  p.Head_Min = 0.5, p.Head_Nom = 1.5, p.Head_Max = 2.5;
  p.PNom_HMin = 500, p.PNom_HNom = 700, p.PNom_HMax = 900;
  p.PMax_Abs = 1200;
  p.UMin_Oper = 30, p.UNom_Oper = 48, p.UMax_Oper = 60;
  p.UMax_Abs = 65;
  p.IMax_Abs = 40;
  p.NomF = "Demo_Pump.PMP";
  p.Commercial->Manufacturer = "Demo";
  p.Commercial->Model = "Pump " + PumpModelStr(model);
}

// Similarity model: base head H = 3 - 0.02 Q^2 (bar) and power P = 400 + 60 Q (W), Q in m3/h, at 230 V.
inline void MakeCentrifugal(TPump& p) {
  FillCommon(p, pmHF_PFCurves_ParamU, ptCentrifugal);
  const double q[] = {0, 2, 4, 6, 8, 10, 12};
  double h[7], w[7];
  for (int i = 0; i < 7; ++i) {
    h[i] = 3 - 0.02 * q[i] * q[i];
    w[i] = 400 + 60 * q[i];
  }
  p.AddCurve(2, 230, q, h, 7);
  p.AddCurve(6, 230, q, w, 7);
}

// F(P) at two heads, straight lines: at 4 bar F = 0.006 (P - 200), at 2 bar F = 0.01 (P - 100).
inline void MakeFlowPower(TPump& p) {
  FillCommon(p, pmFPCurves_ParamH, ptPosDisp);
  p.Head_Nom = 2.5, p.Head_Max = 4.0;
  const double p4[] = {200, 600, 1000}, f4[] = {0, 2.4, 4.8};
  const double p2[] = {100, 550, 1000}, f2[] = {0, 4.5, 9};
  p.AddCurve(1, 4, p4, f4, 3);
  p.AddCurve(1, 2, p2, f2, 3);
}

// F(H) and P(H) at 120, 90 and 60 V, straight in head: F = 6 (1 - H/4), 4 (1 - H/3.5), 2 (1 - H/3) m3/h and
// P = 300 + 50 H, 200 + 40 H, 100 + 30 H W.
inline void MakeFlowHead(TPump& p) {
  FillCommon(p, pmFH_PHCurves_ParamU, ptCentrifugal);
  const double hs[] = {0, 1, 2, 3};
  const double u[] = {120, 90, 60}, fa[] = {6, 4, 2}, hz[] = {4, 3.5, 3}, p0[] = {300, 200, 100}, dp[] = {50, 40, 30};
  for (int k = 0; k < 3; ++k) {
    double f[4], w[4];
    for (int i = 0; i < 4; ++i) {
      f[i] = fa[k] * (1 - hs[i] / hz[k]);
      w[i] = p0[k] + dp[k] * hs[i];
    }
    p.AddCurve(3, u[k], hs, f, 4);
    p.AddCurve(5, u[k], hs, w, 4);
  }
}

}  // namespace tarvik::test
