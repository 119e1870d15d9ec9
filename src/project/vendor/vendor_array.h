#pragma once
// What the vendor architectures (SolarEdge, Huawei, Sungrow) read and set of the PV array and its sub-arrays.
// The array objects implement these narrow interfaces; the architecture lists never see their classes.
// Sub-arrays are designated by their 1-based number in the array.
#include <cstdint>
#include <string>

#include "util/tags/enum_codes.h"

namespace tarvik {

class TVendorSubArray {
 public:
  virtual ~TVendorSubArray() = default;
  virtual std::string Comment() const = 0;
  // Identifier kept across edits (Huawei strings refer to it).
  virtual int32_t SubArrayID() const = 0;

  // ---- Inverter (absent: HasInverter false, texts empty, values 0) ----
  virtual bool HasInverter() const = 0;
  virtual std::string NomFInverter() const = 0;
  virtual std::string InverterModel() const = 0;
  virtual std::string InverterManufacturer() const = 0;
  // Nominal AC power (kW).
  virtual double InverterPNomConv() const = 0;
  virtual int32_t InverterNbMPPT() const = 0;
  // The inverter is built for the SolarEdge architecture (its commercial remarks say so).
  virtual bool InverterIsSolarEdge() const { return false; }
  // Nominal MPP voltage and output voltage (V).
  virtual double InverterVmppNom() const { return 0; }
  virtual double InverterVOutConv() const { return 0; }
  // Nominal strings per inverter of a SolarEdge inverter for that string power (W).
  virtual int32_t SENStringNomPerInverter(double /*aPNomString*/) const { return 1; }

  // ---- Optimizer ----
  virtual bool HasOptimizer() const = 0;
  virtual std::string OptimizerModel() const = 0;
  virtual tOptimizerType OptimizerType() const = 0;
  // Largest output voltage of the optimizer (V).
  virtual double OptimizerVOutMax() const { return 0; }

  // ---- Module and layout ----
  virtual bool HasModule() const = 0;
  // Module nominal power (W).
  virtual double ModulePNom() const = 0;
  virtual int32_t NOptSerie() const = 0;
  virtual int32_t OptIN_NModSerie() const { return 1; }
  virtual int32_t OptIN_NModParall() const { return 1; }
  virtual int32_t NModulesPerString() const { return NOptSerie() * OptIN_NModSerie(); }
  // Nominal PV power at nameplate, all orientations (kW).
  virtual double PNomPV() const = 0;
  // Highest operating power per module from the array's power distribution with that tail (kW), and the
  // module's power under the year's highest clear-sky irradiance (W); 0 when unknown.
  virtual double PArrayOperMax(double /*aTailPercent*/) const { return 0; }
  virtual double PMaxModule_ClearSky() const { return 0; }

  // ---- Counts that the architectures give back ----
  virtual int32_t NStringCh() const = 0;
  virtual void SetNStringCh(int32_t aValue) = 0;
  virtual int32_t NInverter() const = 0;
  virtual void SetNInverter(int32_t aValue) = 0;
  virtual int32_t NInvMPPT() const = 0;
  virtual void SetNInvMPPT(int32_t aValue) = 0;
  virtual void SetNModSerie(int32_t /*aValue*/) {}
  virtual double PNomAC_InMPPT() const { return 0; }
  virtual void SetPNomAC_InMPPT(double /*aValue*/) {}
  // Flags the AC power per input as computed by the SolarEdge dispatch.
  virtual void SetSEPnomACComputed() {}
  virtual void SetMultiMPPT(bool /*aValue*/) {}

  // The sub-array uses the SolarEdge architecture (SolarEdge optimizers on a SolarEdge inverter).
  virtual bool IsSolarEdge() const { return OptimizerType() == opSolarEdge && HasInverter(); }
  virtual bool IsHuawei() const { return OptimizerType() == opHuawei; }
};

class TVendorArray {
 public:
  virtual ~TVendorArray() = default;
  virtual int32_t NSubArrays() const = 0;
  // Sub-array aNo (1-based); null outside 1..NSubArrays.
  virtual TVendorSubArray* SubArray(int32_t aNo) const = 0;
  virtual TVendorSubArray* SubArrayById(int32_t aId) const {
    for (int32_t k = 1; k <= NSubArrays(); ++k)
      if (TVendorSubArray* s = SubArray(k); s != nullptr && s->SubArrayID() == aId) return s;
    return nullptr;
  }
  // Number (1-based) of the sub-array with that identifier; 0 when none.
  int32_t NoSubArrayById(int32_t aId) const {
    for (int32_t k = 1; k <= NSubArrays(); ++k)
      if (TVendorSubArray* s = SubArray(k); s != nullptr && s->SubArrayID() == aId) return k;
    return 0;
  }
  // The selected sub-array (1 when none is selected).
  virtual int32_t SubArrayEffNo() const { return 1; }
  // Arrays stored with the former SolarEdge or Huawei definitions.
  virtual bool IsOldSolarEdge() const { return false; }
  virtual bool IsOldHuawei() const { return false; }
  // Nominal PV power at nameplate, all orientations (kW).
  virtual double PNomPV() const {
    double p = 0;
    for (int32_t k = 1; k <= NSubArrays(); ++k)
      if (const TVendorSubArray* s = SubArray(k)) p += s->PNomPV();
    return p;
  }
};

}  // namespace tarvik

namespace tarvik {

// A component as the rules look-ups see it: its commercial model and manufacturer, and the inverter's MPPT inputs.
struct TRulesComponent {
  std::string Model;
  std::string Manufacturer;
  int32_t NbMPPT = 0;
};

}  // namespace tarvik
