#pragma once
// What the carbon balance reads of a calculation variant, without knowing its class: the yearly production, the
// array's size (power, module count, area and weight, inverter count and power), the site's country (which picks
// the grid's emission factors) and the trackers.
#include <cstdint>
#include <string>

#include "util/text/units.h"

namespace tarvik {

// The variant implements these under the same names (GetNModules, GetNInverters, GetNTrackers are its own queries,
// which its other callers use too): one name serves both sides of an override.
class ICarbonBalanceVCalculInfo {
 public:
  virtual ~ICarbonBalanceVCalculInfo() = default;
  // The yearly system production in aUnit, renormalised to a full year (0 for a pumping system or without results).
  virtual double GetAnnualProduction(tUnitIdent aUnit) const = 0;
  virtual double GetPNomPV() const = 0;          // kWp
  virtual double GetPNomInvAC() const = 0;       // kW
  virtual int32_t GetNModules() const = 0;
  virtual int32_t GetNInverters() const = 0;
  virtual double GetModulesArea() const = 0;     // m2
  virtual std::string GetSiteCountry() const = 0;
  virtual int32_t GetNTrackers() const = 0;
  virtual double GetModulesWeight() const = 0;   // kg
  virtual bool HasTracking() const = 0;
};

}  // namespace tarvik
