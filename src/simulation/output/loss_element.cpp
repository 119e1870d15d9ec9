#include "simulation/output/loss_element.h"

#include <algorithm>
#include <cmath>

#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

std::string LossTypeStr(tLossType aLossType) {
  switch (aLossType) {
    case tLossType::ltUnused:
      return "Unused";
    case tLossType::ltMainEnergy:
      return "MainEnergy";
    case tLossType::ltMainPC:
      return "MainPC";
    case tLossType::ltDetailPC:
      return "DetailPC";
    case tLossType::ltAuxiliary:
      return "Auxiliary";
    default:
      return "";
  }
}

double TLossElement::LossPC() const {
  if (EnergyBefore > 1e-9) return (EnergyAfter - EnergyBefore) * 100.0 / EnergyBefore;
  return 100.0;
}

double TLossElement::DXRLoss() const {
  const double s = ParentObj != nullptr ? ParentObj->HorizontalScale() : 0.0;
  if (s <= 1e-9) return 0.0;
  if ((LossOptions & 1) != 0) return DXLossSpec;
  return LosskWh() / s;
}

double TLossElement::Value(tLossElementValue aValue) const {
  switch (aValue) {
    case ltvEnergyBefore:
      return EnergyBefore;
    case ltvEnergyAfter:
      return EnergyAfter;
    case ltvEnergySpec:
      return EnergySpec;
    case ltvParamspec:
      return ParamSpec;
    case ltvParamspec1:
      return ParamSpec1;
    case ltvParamspec2:
      return ParamSpec2;
    case ltvLossPC:
      return LossPC();
    default:
      return 0.0;
  }
}

std::string TLossElement::DisplayStr(int aOptions) const {
  const std::string U = TUnits::UName(UnitID);
  const std::string V = VarIdentToStr(VaridentL);
  const std::string K = LossTypeStr(LossTypeL);
  if (aOptions == 0) {
    std::string s = "Variable " + V + "\r\nType " + K + "\r\nEnergyBefore = " + ReStr(EnergyBefore, 0, 2) + U +
                    "\r\nEnergyAfter = " + ReStr(EnergyAfter, 0, 2) + U;
    const std::pair<const char*, double> extra[] = {{"EnergySpec", EnergySpec}, {"ParamSpec", ParamSpec},
                                                    {"ParamSpec1", ParamSpec1}, {"ParamSpec2", ParamSpec2},
                                                    {"DXLossSpec", DXLossSpec}};
    for (const auto& [name, v] : extra)
      if (std::fabs(v) > 1e-9) s += "\r\n" + std::string(name) + " = " + ReStr(v, 0, 2);
    s += "\r\n\nFunctions: \r\nLossPC = " + PercentStr(LossPC(), 0, 2) + "\r\nLosskWh = " + ReStr(LosskWh(), 0, 2) +
         " kWh\r\nDXRLoss = " + ReStr(DXRLoss(), 0, 2) + " mm";
    return s;
  }
  std::string s;
  const std::string sep = (aOptions & 1) != 0 ? "; " : "\r\n";
  if ((aOptions & 3) != 0)
    s = "Var. " + V + sep + "Type " + K + sep + "En_before = " + ReStr(EnergyBefore, 0, 2) + U + sep +
        "En_after = " + ReStr(EnergyAfter, 0, 2) + sep + "Loss = " +
        PercentStr((EnergyAfter - EnergyBefore) * 100.0 / std::max(EnergyBefore, 1.0), 0, 2);
  if ((aOptions & 4) != 0) {
    const int d = EnergyBefore < 1.0 ? 1 : SignifDecimals(EnergyBefore, 5, 4);
    const auto dec = static_cast<uint8_t>(d);
    s = PadRight(V, 8) + ReStr(EnergyBefore, 9, dec) + ReStr(EnergyAfter, 9, dec) + ReStr(LossPC(), 9, 3) +
        ReStr(EnergySpec, 9, UnitID == uim3 ? 0 : 2) + ReStr(ParamSpec, 9, 3) + ReStr(ParamSpec1, 9, 3);
  }
  return s;
}

}  // namespace tarvik
