#pragma once
// A PV array and sub-arrays for the vendor architecture tests: plain fields behind the narrow interfaces.
#include <memory>
#include <string>
#include <vector>

#include "project/vendor/vendor_array.h"

namespace tarvik::test {

struct TFakeVendorSA : TVendorSubArray {
  std::string Name = "SA", File = "SE5K.OND", InvModel = "SE5K", InvManuf = "SolarEdge", OptModel = "P404 EU";
  int32_t Id = 0, NbMPPT = 1, NOpt = 10, NStr = 1, NInv = 1, NMPPT = 1, NModSerieSet = 0;
  double PConv = 5, ModP = 400, PAC = 0, VmppNom = 0, VOutConv = 230, OptVOut = 60, ClearSky = 400;
  tOptimizerType OptKind = opSolarEdge;
  bool Inv = true, Opt = true, Mod = true, PacComputed = false;
  bool SEArchitecture = true;  // the inverter's remarks name the SolarEdge architecture

  std::string Comment() const override { return Name; }
  int32_t SubArrayID() const override { return Id; }
  bool HasInverter() const override { return Inv; }
  std::string NomFInverter() const override { return Inv ? File : std::string(); }
  std::string InverterModel() const override { return Inv ? InvModel : std::string(); }
  std::string InverterManufacturer() const override { return Inv ? InvManuf : std::string(); }
  double InverterPNomConv() const override { return Inv ? PConv : 0; }
  int32_t InverterNbMPPT() const override { return Inv ? NbMPPT : 0; }
  bool InverterIsSolarEdge() const override { return Inv && SEArchitecture; }
  double InverterVmppNom() const override { return VmppNom; }
  double InverterVOutConv() const override { return VOutConv; }
  bool HasOptimizer() const override { return Opt; }
  std::string OptimizerModel() const override { return Opt ? OptModel : std::string(); }
  tOptimizerType OptimizerType() const override { return Opt ? OptKind : opNone; }
  double OptimizerVOutMax() const override { return OptVOut; }
  bool HasModule() const override { return Mod; }
  double ModulePNom() const override { return ModP; }
  int32_t NOptSerie() const override { return NOpt; }
  double PNomPV() const override { return ModP * NOpt * NStr / 1000.0; }
  double PMaxModule_ClearSky() const override { return ClearSky; }
  int32_t NStringCh() const override { return NStr; }
  void SetNStringCh(int32_t v) override { NStr = v; }
  int32_t NInverter() const override { return NInv; }
  void SetNInverter(int32_t v) override { NInv = v; }
  int32_t NInvMPPT() const override { return NMPPT; }
  void SetNInvMPPT(int32_t v) override { NMPPT = v; }
  void SetNModSerie(int32_t v) override { NModSerieSet = v; }
  double PNomAC_InMPPT() const override { return PAC; }
  void SetPNomAC_InMPPT(double v) override { PAC = v; }
  void SetSEPnomACComputed() override { PacComputed = true; }
};

struct TFakeVendorArray : TVendorArray {
  std::vector<std::unique_ptr<TFakeVendorSA>> SAs;
  bool OldSE = false, OldHW = false;
  TFakeVendorSA& Add(const std::string& name) {
    SAs.push_back(std::make_unique<TFakeVendorSA>());
    SAs.back()->Name = name;
    SAs.back()->Id = static_cast<int32_t>(SAs.size()) * 10;
    return *SAs.back();
  }
  int32_t NSubArrays() const override { return static_cast<int32_t>(SAs.size()); }
  TVendorSubArray* SubArray(int32_t n) const override {
    return n >= 1 && n <= NSubArrays() ? SAs[static_cast<size_t>(n - 1)].get() : nullptr;
  }
  bool IsOldSolarEdge() const override { return OldSE; }
  bool IsOldHuawei() const override { return OldHW; }
};

}  // namespace tarvik::test
