/*
 * Answers the model interfaces from public fields: a test sets a field, and the code that calls
 * the virtual method reads it back, mostly with no calculation in between. The battery's setters
 * only record what they were given, so a test can inspect it afterwards. The variant hands out raw
 * pointers to objects that the test builds and keeps alive. The temporary folder is independent of
 * these and gives file tests a directory of their own.
 */
#pragma once
// Small stand-ins of the variant, battery and pump for the system and storage tests: an ideal battery whose SOC
// moves by exactly the charge put in or taken out, a pump with a linear power-flow law, and a variant that gives
// its system, storage, load and inverters from plain fields.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

#include "base/objects/obj_pv.h"
#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "project/system/system_links.h"
#include "common/shipped_texts.h"
#include "util/core/texts.h"

namespace tarvik::testing {

using ShippedTexts = ::tarvik::test::TShippedTexts;

// One 12 V block of 100 Ah whose voltage stays nominal and whose SOC follows the charge exactly.
class IdealBattery : public TSystemBatteryModel {
 public:
  double VNomBattery() const override { return vNom; }
  int NCellSerieTot() const override { return 6; }
  double VNomCell() const override { return vNom / 6.0; }
  double CapNomC10() const override { return cap; }
  int BattTechnol() const override { return technol; }
  bool IsUniversal() const override { return universal; }
  // The three outputs are written on each call, so the caller never reads stale values; the inputs
  // have no effect on the voltage.
  double VBattBlock(double, double, double, double& bIEffL, double& bDVGass, double& bIGass) const override {
    bIEffL = bDVGass = bIGass = 0;
    return vNom;
  }
  // Starts from the SOC passed in, not from the soc field, and changes no state. With cap at 100,
  // SOC 0.5 and a current of 10 over a duration of 2 give 0.7; a negative current discharges.
  // Charge beyond full or empty is dropped by the clamp.
  double GetSOCNextGlob(double aSOCBeg, double aIBatt, double, double, double aDuration) override {
    return std::clamp(aSOCBeg + aIBatt * aDuration / cap, 0.0, 1.0);
  }
  double CapacityEffGlob(double, double) const override { return cap; }
  double LastDischCapacity() const override { return lastDisch; }
  void SetLastDischCapacity(double v) override { lastDisch = v; }
  void SetSOC(double s) override { soc = s; }
  double CapNomC100() const override { return cap100; }
  // Recorded only: the mode does not change what the capacity getters return.
  void SetCapacityMode(TCapacityMode m) override { capacityMode = m; }

  double vNom = 12.0;
  double cap = 100.0;
  double cap100 = 0.0;  // none stated
  TCapacityMode capacityMode = cmCapNomC100;
  int technol = 9;
  bool universal = false;
  double lastDisch = 0.0;
  double soc = 0.0;
};

// A pump whose flow is proportional to the hydraulic power it can give: Q = P x eff / (H x 1000 / 36).
class LinearPump : public TSystemPumpModel {
 public:
  double Head_Min() const override { return hMin; }
  double Head_Nom() const override { return hNom; }
  double Head_Max() const override { return hMax; }
  double FlowR_HMin() const override { return qHMin; }
  double FlowR_HNom() const override { return qHNom; }
  double FlowR_HMax() const override { return qHMax; }
  double PNom_HMax() const override { return pNomHMax; }
  // With eff at 0.5, a power of 500 at head 2 gives 250 / 55.6 = 4.5. The guard avoids a division
  // by zero at no head. The flows at the three heads are separate fields, not results of this law.
  double FlowR_fromP_H(double aPower, double aHead) const override {
    return aHead > 1e-9 ? aPower * eff / (aHead * 1000.0 / 36.0) : qHMin;
  }
  double hMin = 1, hNom = 2, hMax = 4, qHMin = 6, qHNom = 4, qHMax = 2, pNomHMax = 500, eff = 0.5;
};

class FakeVariant : public TObjPV, public TSystemVariantLinks {
 public:
  FakeVariant() : TObjPV(pvVCalcul) {}
  TSysteme* Systeme() override { return system; }
  TGridStorage* GridStorage() override { return storage; }
  TUserNeeds* UserNeeds() override { return needs; }
  const TGeoSite* SiteSimul() const override { return site; }
  // The dates are written even when false is returned. The simulation period below reads the same
  // fields, so the two cannot differ.
  bool MeteoPeriod(TDate& first, TDate& last) const override {
    first = meteoFirst;
    last = meteoLast;
    return hasMeteo;
  }
  bool SimulPeriod(TDate& first, TDate& last) const override {
    first = meteoFirst;
    last = meteoLast;
    return hasMeteo;
  }
  bool HasMainArray() const override { return !inverters.empty(); }
  int NSubArrays() const override { return static_cast<int>(inverters.size()); }
  // Sub-arrays are numbered from 1 and the index is not checked: n must lie between 1 and
  // NSubArrays().
  TSubArrayInverterInfo SubArrayInverter(int n) const override { return inverters[static_cast<size_t>(n - 1)]; }
  // An empty std::function throws when called, so an unset one is tested first and gives a power
  // factor of 1.
  double CosPhiAver(int month) const override { return cosPhiAver ? cosPhiAver(month) : 1.0; }
  bool HasWaterNeeds() const override { return waterNeeds; }
  double WaterFlowAn() const override { return flowAn; }
  // The month indexes the 13 slots directly, so January is slot 1.
  double WaterHeadMois(int m) const override { return headMois[static_cast<size_t>(m)]; }
  // The load in kW held for one hour, turned into MJ: 2 kW gives 7.2.
  double NeedsHour(const TDate& d) const override { return load ? load(d) * 3.6 : 0.0; }
  bool NeedsAreValid() const override { return needsValid; }
  double NeedsPLoadAver() const override { return pLoadAver; }
  bool UsesSelfConsumption() const override { return selfConsumption; }
  bool HasValidResults() const override { return validResults; }
  double UsefulEnergy_kWh() const override { return usefulEnergy; }
  bool IsP50_P90EApp() const override { return apparent; }
  double YearlyGlobHor_kWhm2() const override { return globHor; }
  // Points into this object, so it is valid only as long as the variant lives.
  std::vector<std::string>* ResultsInfos() override { return &infos; }
  const TSystemArrayModel* PumpArray() const override { return pumpArray; }
  TSAController* Controller(int) override { return controller; }

  // The raw pointers here are not owned: nothing in this class deletes them.
  TSysteme* system = nullptr;
  TSAController* controller = nullptr;
  TGridStorage* storage = nullptr;
  TUserNeeds* needs = nullptr;
  const TGeoSite* site = nullptr;
  bool hasMeteo = false;
  TDate meteoFirst = kDefaultDate, meteoLast = kDefaultDate;
  std::vector<TSubArrayInverterInfo> inverters;
  std::function<double(int)> cosPhiAver;
  bool waterNeeds = false;
  double flowAn = 0;
  std::array<double, 13> headMois{};
  std::function<double(const TDate&)> load;  // kW
  double pLoadAver = 0;                       // kW, the needs' mean load
  bool needsValid = true;                     // the needs define their load completely
  bool selfConsumption = true;
  bool validResults = false;
  double usefulEnergy = 0;
  bool apparent = false;
  double globHor = 0;
  std::vector<std::string> infos;
  const TSystemArrayModel* pumpArray = nullptr;
};


// A per-test temporary folder, removed at the end.
class TempFolder {
 public:
  TempFolder() {
    // The process id separates test programs running at once, the counter the folders within one
    // process.
    path_ = std::filesystem::temp_directory_path() /
            ("tarvik_project_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    // Process ids get reused, so a folder left by an interrupted run could bear this name;
    // clearing it makes the test start empty.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    // The error_code overload reports a failed removal without throwing; an exception leaving a
    // destructor would end the test program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // Ends with a slash so that a file name can be appended directly, unlike path().
  std::string str() const { return path_.string() + "/"; }
  std::filesystem::path path() const { return path_; }

 private:
  std::filesystem::path path_;
  static inline int counter_ = 0;
};

}  // namespace tarvik::testing
