#pragma once
// An inverter converter whose efficiency can be worked by hand: 2 kW nominal, 20 W threshold, a linear profile of
// 0 W out at 20 W in, 950 W at 1 kW and 1900 W at 2 kW (95 % from 1 kW on).
#include "components/converters/converter.h"
#include "util/math/profile.h"

namespace tarvik::test {

inline bool MakeLinearConverter(TConverter& bConv) {
  bConv.PNomConv = 2;
  bConv.PThresh = 20;
  TProfile& p = *bConv.ProfilPIO;
  p.RAZTableC(0);
  p.Mode = 1;
  p.AddPoint(20, 0);
  p.AddPoint(1000, 950);
  p.AddPoint(2000, 1900);
  return p.Compile(133);
}

}  // namespace tarvik::test
