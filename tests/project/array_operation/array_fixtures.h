#pragma once
// A sub-array of the made-up 400 Wp module (72 cells, Isc 10.5 A, Voc 49.5 V, 9.9 A at 40.404 V), and a grid
// inverter with a flat 97 % efficiency, so that the expected figures can be worked out by hand.
#include <memory>

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "components/test_modules.h"
#include "project/array_operation/sub_array_model.h"

namespace tarvik::testing_array {

inline std::unique_ptr<TPVModule> Module400() {
  auto m = std::make_unique<TPVModule>();
  testing_modules::Fill400WpModule(*m);
  m->CalculModele(false, true, false);
  return m;
}

// Output = 0.97 x input from 0 to 2 x the nominal power (W), linear: PInBrute is the exact inverse.
inline void FlatEfficiency(TConverter& c, double aPNomkW) {
  TProfile* p = c.NewOwnProfile();
  p->Mode = 1;
  p->RAZTableC(2);
  p->AddPoint(0, 0);
  p->AddPoint(2000 * aPNomkW, 0.97 * 2000 * aPNomkW);
  p->Compile(kPrfOptSortUnique | kPrfOptKeepNPtsEff);
}

// A 10 kW inverter, window 200..800 V, threshold 50 W, one MPPT input, limitation on overload and voltage.
inline std::unique_ptr<TGridInverter> Inverter10kW() {
  auto inv = std::make_unique<TGridInverter>();
  TConverter& c = *inv->Converter;
  c.ModeOper = cvMPPT;
  c.CompPMax = clLim;
  c.CompVMax = clLim;
  c.PNomConv = 10;
  c.PMaxOUT = 10;
  c.VOutConv = 400;
  c.MonoTri = coTri;
  c.VMppMin = 200;
  c.VMPPMax = 800;
  c.VmppNom = 600;
  c.PThresh = 50;
  c.IMaxDC = 40;
  inv->NbMPPT = 1;
  inv->MS_Thresh = 0.2;
  FlatEfficiency(c, 10);
  return inv;
}

// 16 modules in series, 2 strings (12.8 kWp), no wiring.
inline TSubArrayModel Model(const TPVModule& m) {
  TSubArrayModel s;
  s.Module = &m;
  s.NModSerie = 16;
  s.NStringCh = 2;
  return s;
}

}  // namespace tarvik::testing_array
