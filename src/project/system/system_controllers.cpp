// The controllers and converters of the sub-arrays as the system sees them, through its variant: which
// converters the array uses, their total power and each unit's share of it, the controllers' discharge current.
#include <algorithm>

#include "components/converters/converter.h"
#include "components/pumping/pump_controller.h"
#include "components/storage/sa_controller.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/needs/user_needs.h"
#include "project/system/system.h"

namespace tarvik {

namespace {

// Answers the system's questions about its sub-arrays' controllers and converters by asking the
// variant, through Links(), at the moment of each call. Without a variant or an array, lookups
// give null, sums give 0 and yes/no questions give false, so callers need no check of their own
// before asking. Sub-arrays are numbered from 1; the single-unit lookups turn 0 or a negative
// number into 1 here, whereas IMaxControllers reads 0 as the whole array.
int SubArrayNo(int aNoSubArray) { return std::max(aNoSubArray, 1); }

// Pump control strategies whose controller converts the array's power.
bool ConvertingStrategy(tTypeRegulPmp t) {
  // A strategy that is not listed counts as not converting, so a new converting one has to be
  // added here for UsesConverter to see it.
  switch (t) {
    case rpMPPT_DCConv:
    case rpDC_DCConv:
    case rpDC_Cascade:
    case rpMPPT_Batt:
    case rpMPPT_ACInv:
    case rpDC_ACInv:
    case rpDC_Batt_ACInv:
    case rpMPPT_Batt_ACInv: return true;
    default: return false;
  }
}

}  // namespace

// Only the components present at the call get this system as parent, so an object put in place
// later needs the call again.
void TSysteme::SetComponentsParentObj() {
  for (TObjPV* c : {Batterie.get(), Generatrice.get(), Pump.get(), HydroCircuit.get()})
    if (c != nullptr) c->SetParentObj(this);
}

// The parent is handed out only if it offers the variant links; under any other parent the result
// is null.
TObjPV* TSysteme::VCalcul() const { return Links() != nullptr ? GetParentObj() : nullptr; }

TMainArray* TSysteme::MainArray() const {
  TSystemVariantLinks* links = Links();
  return links != nullptr ? links->SystemMainArray() : nullptr;
}

// Although const, this changes the array's selected sub-array: it selects the number asked for,
// then returns the effective one. Code that relies on the selection, such as the pumping case of
// UsesConverter, sees the change.
TSubArray* TSysteme::SubArray(int aNoSubArray) const {
  TMainArray* array = MainArray();
  if (array == nullptr) return nullptr;
  array->SelectSubArray(aNoSubArray);
  return array->SubArrayEff();
}

TUserNeeds* TSysteme::UserNeeds() const {
  TSystemVariantLinks* links = Links();
  return links != nullptr ? links->UserNeeds() : nullptr;
}

TWaterUse* TSysteme::WaterUse() const {
  TUserNeeds* needs = UserNeeds();
  return needs != nullptr ? needs->WaterUse.get() : nullptr;
}

TGridStorage* TSysteme::GridStorage() const {
  TSystemVariantLinks* links = Links();
  return links != nullptr ? links->GridStorage() : nullptr;
}

const TMeteo* TSysteme::MeteoSys() const {
  const TSystemVariantLinks* links = Links();
  return links != nullptr ? links->MeteoSimul() : nullptr;
}

// Takes sub-array 1 from the array itself, not through SubArray() above, which would move the
// selection. The cast gives null when the controller is absent or is not a pump controller.
TPmpController* TSysteme::PumpController() const {
  TMainArray* array = MainArray();
  if (array == nullptr || array->NSubArrays() < 1) return nullptr;
  TSubArray* first = array->SubArray(1);
  return first != nullptr ? dynamic_cast<TPmpController*>(first->Controller.get()) : nullptr;
}

void TSysteme::SetSystem_to_Controllers() {
  if (TSystemVariantLinks* links = Links(); links != nullptr && links->HasMainArray())
    links->SystemToControllers(stBattery);
}

void TSysteme::SetSystem_to_PmpControllers() {
  if (TSystemVariantLinks* links = Links(); links != nullptr && links->HasMainArray())
    links->SystemToControllers(stPumping);
}

// The system's own kind decides here, so a grid system gets null even if a sub-array holds a
// controller.
TSAController* TSysteme::Controller(int aNoSubArray) const {
  TSystemVariantLinks* links = Links();
  if (links == nullptr || (SystemType != stBattery && SystemType != stPumping)) return nullptr;
  return links->Controller(SubArrayNo(aNoSubArray));
}

const TConverter* TSysteme::Converter(int aNoSubArray) const {
  const TSystemVariantLinks* links = Links();
  return links != nullptr ? links->SubArrayConverter(SubArrayNo(aNoSubArray)) : nullptr;
}

// Units times nominal power, summed over the sub-arrays; one without a converter adds nothing. Two
// units of 3 kW and one of 4 kW give 10 kW.
double TSysteme::PNom_Controllers() const {
  const TSystemVariantLinks* links = Links();
  if (links == nullptr || !links->HasMainArray()) return 0.0;
  double total = 0.0;
  for (int i = 1; i <= links->NSubArrays(); ++i)
    if (const TConverter* c = links->SubArrayConverter(i)) total += links->SubArrayNUnits(i) * c->PNomConv;
  return total;
}

double TSysteme::Frac_Controller(int aNoSubArray) const {
  const double total = PNom_Controllers();
  const TConverter* c = Converter(aNoSubArray);
  return total > 1e-9 && c != nullptr ? c->PNomConv / total : 1.0;
}

bool TSysteme::UsesConverter() const {
  TSystemVariantLinks* links = Links();
  if (links == nullptr || !links->HasMainArray()) return false;
  // A battery array needs just one sub-array with a converter, while a pumping array is judged by
  // the control strategy of the selected sub-array's controller alone.
  switch (links->ArraySystemType()) {
    case stBattery:
      for (int i = 1; i <= links->NSubArrays(); ++i)
        if (links->SubArrayConverter(i) != nullptr) return true;
      return false;
    case stPumping: {
      const auto* pc = dynamic_cast<const TPmpController*>(links->Controller(std::max(links->SelectedSubArrayNo(), 1)));
      return pc != nullptr && ConvertingStrategy(pc->TypeRegulPmp);
    }
    default: return false;
  }
}

namespace {

bool AnyConverterInMode(const TSystemVariantLinks* links, tConvertType aMode) {
  if (links == nullptr || !links->HasMainArray()) return false;
  const tSystemType kind = links->ArraySystemType();
  // Grid arrays are ruled out first, because SubArrayConverter would return their inverters there.
  if (kind != stBattery && kind != stPumping) return false;
  for (int i = 1; i <= links->NSubArrays(); ++i)
    if (const TConverter* c = links->SubArrayConverter(i); c != nullptr && c->ModeOper == aMode) return true;
  return false;
}

}  // namespace

bool TSysteme::UsesConverterMPPT() const { return AnyConverterInMode(Links(), cvMPPT); }
bool TSysteme::UsesConverterDCDC() const { return AnyConverterInMode(Links(), cvDCDC); }

bool TSysteme::UsesDirectCoupling() const {
  TSystemVariantLinks* links = Links();
  if (links == nullptr || !links->HasMainArray()) return false;
  for (int i = 1; i <= links->NSubArrays(); ++i)
    if (const TSAController* c = links->Controller(i); c != nullptr && c->IsDirectCoupling()) return true;
  return false;
}

// Sub-array 0 asks for the sum over the array, got by calling this method for each number from 1.
// Two units of 30 A and one of 20 A give 80 A; a number out of range or a missing controller gives
// 0.
double TSysteme::IMaxControllers(int aNoSubArray) const {
  TSystemVariantLinks* links = Links();
  if (links == nullptr || !links->HasMainArray() || aNoSubArray < 0 || aNoSubArray > links->NSubArrays())
    return 0.0;
  if (aNoSubArray == 0) {
    double total = 0.0;
    for (int i = 1; i <= links->NSubArrays(); ++i) total += IMaxControllers(i);
    return total;
  }
  const TSAController* c = links->Controller(aNoSubArray);
  return c != nullptr ? links->SubArrayNUnits(aNoSubArray) * c->IMax_DischOper : 0.0;
}

}  // namespace tarvik
