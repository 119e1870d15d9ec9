#pragma once
// A degradation model of the array's kind for the ageing studies' tests: aFactor % a year, the modules' short-circuit
// current and open-circuit voltage dispersed by aRMS % a year (alike when 0).
#include <gtest/gtest.h>

#include <memory>

#include "base/objects/obj_pv.h"
#include "project/losses/ageing.h"

namespace tarvik::test {

inline std::unique_ptr<TObjPV> AgeingModel(double aFactor, double aRMS) {
  std::unique_ptr<TObjPV> obj;
  EXPECT_EQ(CreateObjPVOfType(pvAgeing, obj).ErrCode, ecNone);
  auto* a = dynamic_cast<TAgeing*>(obj.get());
  EXPECT_NE(a, nullptr);
  if (a != nullptr) {
    a->ModuleDegradFactor = aFactor;
    a->SetModulesRMSYearISC(aRMS);
    a->SetModulesRMSYearVoc(aRMS);
  }
  return obj;
}

}  // namespace tarvik::test
