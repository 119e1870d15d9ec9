#pragma once
// Test programs start as the programs do: before any test, the classes of the areas a test program links are
// registered through the same explicit calls (no class registers itself from a static initialiser).
#include <gtest/gtest.h>

namespace tarvik::testing_start {

class TRegisterClasses : public ::testing::Environment {
 public:
  explicit TRegisterClasses(void (*aRegister)()) : fRegister(aRegister) {}
  void SetUp() override { fRegister(); }

 private:
  void (*fRegister)();
};

// Adds the registration to the test program's start; used once per test program.
inline ::testing::Environment* AddRegistration(void (*aRegister)()) {
  return ::testing::AddGlobalTestEnvironment(new TRegisterClasses(aRegister));
}

}  // namespace tarvik::testing_start
