/*
 * Each fake answers the calls of its view interface from public fields that a test fills in
 * directly, or from fixed values. A variant leads to an array, a system and the user needs, an
 * array lists its sub-arrays, and a sub-array points to its controller and system. These are plain
 * pointers that no fake frees, so the test must keep the targets alive. Setting one direction of a
 * link does not set the other.
 */
#pragma once
// Small stand-ins for the objects that own batteries and controllers (system, array, sub-array, variant, user
// needs), so that the components' links can be exercised without the project classes.
#include <memory>
#include <vector>

#include "base/objects/obj_pv.h"
#include "components/pv_module/pv_module.h"
#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "components/storage/storage_views.h"

namespace tarvik::storage_test {

class FakeSubArray : public TObjPV, public TSubArrayView {
 public:
  FakeSubArray() : TObjPV(pvNone, nullptr) {}
  // The sizing results are constants whatever the arguments: one module in series, one string in
  // parallel and 0 V as array maximum.
  int32_t OptIN_NModSerieEff(int32_t, int32_t) const override { return 1; }
  int32_t OptINNModParall() const override { return 1; }
  double VAbsMaxArray(bool) const override { return 0; }
  TPVModule* ModulePV() const override { return Module; }
  TSAController* SAController() const override { return Controller; }
  int32_t StringCount() const override { return Strings; }
  int32_t InverterCount() const override { return Inverters; }
  double PNomPVkW() const override { return PNomKW; }
  const TStorageSystemView* StorageSystem() const override { return System; }

  TPVModule* Module = nullptr;
  TSAController* Controller = nullptr;
  int32_t Strings = 1;
  int32_t Inverters = 1;
  double PNomKW = 0;
  const TStorageSystemView* System = nullptr;
};

class FakeArray : public TArrayView {
 public:
  // Counts one inverter per listed sub-array; the Inverters field of the sub-arrays is not summed.
  double NInverterTot() const override { return static_cast<double>(SubArrays.size()); }
  int32_t NSubArrayViews() const override { return static_cast<int32_t>(SubArrays.size()); }
  // Numbering starts at 1: with two sub-arrays, 2 gives SubArrays[1], while 0 and 3 give nullptr.
  const TSubArrayView* SubArrayView(int32_t n) const override {
    return n >= 1 && n <= static_cast<int32_t>(SubArrays.size()) ? SubArrays[static_cast<size_t>(n - 1)] : nullptr;
  }
  // The first sub-array, or nullptr while the list is empty.
  const TSubArrayView* SubArrayEff() const override { return SubArrayView(1); }
  std::vector<const TSubArrayView*> SubArrays;
};

class FakeSystem : public TObjPV, public TStorageSystemView {
 public:
  FakeSystem() : TObjPV(pvNone, nullptr) {}
  int16_t NBattSerie() const override { return Serie; }
  int16_t NBattParall() const override { return Parall; }
  TBattery* Batterie() const override { return Battery; }
  TGenerator* Generatrice() const override { return Generator; }
  // The flag alone is not enough: without a Generator this stays false.
  bool UsesBackUp() const override { return BackUp && Generator != nullptr; }
  const TArrayView* MainArray() const override { return Array; }

  int16_t Serie = 1;
  int16_t Parall = 1;
  TBattery* Battery = nullptr;
  TGenerator* Generator = nullptr;
  bool BackUp = false;
  const TArrayView* Array = nullptr;
};

class FakeNeeds : public TUserNeedsView {
 public:
  // Power in kW over voltage: 2.4 kW at 48 V gives 50 A. At 0.1 V or below the result is 0, which
  // also avoids dividing by zero.
  double ILoadMax(double v) const override { return v <= 0.1 ? 0 : PLoadMaxKW * 1000 / v; }
  double PLoadMaxKW = 0;
};

class FakeVariant : public TObjPV, public TStorageVariantView {
 public:
  FakeVariant() : TObjPV(pvNone, nullptr) {}
  const TArrayView* MainArray() const override { return Array; }
  const TStorageSystemView* Systeme() const override { return System; }
  const TUserNeedsView* UserNeeds() const override { return Needs; }
  const TArrayView* Array = nullptr;
  const TStorageSystemView* System = nullptr;
  const TUserNeedsView* Needs = nullptr;
};

}  // namespace tarvik::storage_test
