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
  bool isInvExisting(const TRulesComponent* aInverter) const;
  // 0 not applicable, 1 not allowed, 2 allowed.
  int32_t isAllowed(const TRulesComponent* aInverter, const TRulesComponent* aOptimizer);
  int32_t NOptMinPerString(const TRulesComponent* aInverter, const TRulesComponent* aOptimizer);
  int32_t NOptMaxPerString(const TRulesComponent* aInverter, const TRulesComponent* aOptimizer);
  // W.
  double MaxPowerPerString(const TRulesComponent* aInverter, const TRulesComponent* aOptimizer);
  double MaxVoltagePerString(const TRulesComponent* aInverter, const TRulesComponent* aOptimizer);
  static int32_t NStrMinPerInverter() { return 1; }
  static int32_t NStrMaxPerInverter(const TRulesComponent* aInverter) { return aInverter ? aInverter->NbMPPT : 0; }

  TVendorArray* MainArray = nullptr;
  std::vector<std::string> SGRulesListLines;

 private:
  // A read was attempted and failed: look-ups do not try the file again (only an explicit read does).
  bool fReadFailed = false;
  tErrorRec fLastRead;
};

}  // namespace tarvik
