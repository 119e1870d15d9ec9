#pragma once
// The Sungrow rules (TSGInverterList): which Sungrow inverters accept which Sungrow optimizers, and the limits of
// a string (optimizers per string, power, voltage), from "Sungrow_Rules.csv" in the read-only data folder. Lines
// beginning with "SG" or "SH" are kept: inverter model; optimizer model; optimizers per string min; max; string
// power max (kW); string voltage max (V).
#include <cstdint>
#include <string>
#include <vector>

#include "project/vendor/vendor_array.h"
#include "util/core/error_rec.h"
#include "util/tags/tagged_object.h"

namespace tarvik {

class TSGInverterList : public TTaggedObject {
 public:
  static constexpr const char* kFileName = "Sungrow_Rules.csv";

  explicit TSGInverterList(TVendorArray* aParent = nullptr) : MainArray(aParent) {}
  std::string_view ClassName() const override { return "TSGInverterList"; }

  // Reads the rules from the read-only data folder (or from aPath).
  tErrorRec ReadCSVFile();
  tErrorRec ReadCSVFileFrom(const std::string& aPath);
  void CopyInst(const TSGInverterList& aSource, TVendorArray* aMainArray);

  // The first kept line that applies to the pair; empty without one, or without inverter or optimizer.
  std::string GetLine(const TRulesComponent* aInverter, const TRulesComponent* aOptimizer);
  // Model texts alone name no component the rules can be asked for: no line.
  static std::string GetLine(const std::string& /*aInverterModel*/, const std::string& /*aOptimizerModel*/) {
    return {};
  }
  bool isInvExisting(const TRulesComponent* aInverter) const;
  // 0 not applicable, 1 not allowed, 2 allowed.
  int32_t isAllowed(const TRulesComponent* aInverter, const TRulesComponent* aOptimizer);
  int32_t NOptMinPerString(const TRulesComponent* aInverter, const TRulesComponent* aOptimizer);
  int32_t NOptMaxPerString(const TRulesComponent* aInverter, const TRulesComponent* aOptimizer);
  // W.
  double MaxPowerPerString(const TRulesComponent* aInverter, const TRulesComponent* aOptimizer);
  double MaxVoltagePerString(const TRulesComponent* aInverter, const TRulesComponent* aOptimizer);
  // Strings per inverter: at least one, at most one per MPPT input of the inverter, whatever the optimizer.
  static int32_t NStrMinPerInverter(const TRulesComponent* /*aInverter*/, const TRulesComponent* /*aOptimizer*/) {
    return 1;
  }
  static int32_t NStrMaxPerInverter(const TRulesComponent* aInverter, const TRulesComponent* /*aOptimizer*/) {
    return aInverter ? aInverter->NbMPPT : 0;
  }

  TVendorArray* MainArray = nullptr;
  std::vector<std::string> SGRulesListLines;
};

}  // namespace tarvik
