// The stored-object classes of the areas up to the projects, registered before the tests as the programs' start-up
// does; and the check that none of them registered itself before (from a static initialiser, which a static
// library may never run and whose order no one controls).
#include "class_registration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "base/objects/commercial.h"
#include "base/objects/contact.h"
#include "base/objects/hydraulic_circuit.h"
#include "base/objects/obj_pv.h"
#include "components/component_registry.h"
#include "meteo/data_mes.h"
#include "meteo/meteo_format.h"
#include "meteo/meteo_transp.h"
#include "project/needs/user_needs.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project_classes.h"
#include "site/geo_site.h"
#include "site/horizon.h"

namespace {
// The kinds already registered when the start-up registration began (main has run every static initialiser).
std::vector<int> gRegisteredBeforeStartUp;

void RegisterAreaClasses() {
  for (int k = 0; k <= tarvik::pvLast; ++k)
    if (tarvik::IsObjPVClassRegistered(static_cast<tarvik::tObjPVType>(k))) gRegisteredBeforeStartUp.push_back(k);
  tarvik::RegisterCommercialClass();
  tarvik::RegisterContactClasses();
  tarvik::RegisterHydraulicCircuitClass();
  tarvik::RegisterGeoSiteClass();
  tarvik::RegisterHorizonClass();
  tarvik::RegisterMeteoFormatClasses();
  tarvik::RegisterDataMesClass();
  tarvik::RegisterMeteoTranspClass();
  tarvik::RegisterComponentClasses();
  tarvik::RegisterCollPlaneClass();
  tarvik::RegisterUserNeedsClass();
  tarvik::RegisterProjectClasses();
}
[[maybe_unused]] ::testing::Environment* const kRegistration =
    tarvik::testing_start::AddRegistration(&RegisterAreaClasses);

TEST(ClassRegistration, NoClassRegistersItselfBeforeTheStartUp) {
  EXPECT_EQ(gRegisteredBeforeStartUp, std::vector<int>{}) << "kinds registered from a static initialiser";
  for (tarvik::tObjPVType k : {tarvik::pvCollPlane, tarvik::pvProject, tarvik::pvSystem, tarvik::pvGridStorage,
                               tarvik::pvUnavail, tarvik::pvLoad})
    EXPECT_TRUE(tarvik::IsObjPVClassRegistered(k)) << k;
}

// The factory makes every kind whose class the program has, the older arrays and the Sandia models included (a
// kind without class is told "not supported" to whoever reads one).
TEST(ClassRegistration, KindsOfTheOlderArraysAndOfTheSandiaModelsHaveTheirClasses) {
  const struct {
    tarvik::tObjPVType Kind;
    std::string_view Class;
  } cases[] = {{tarvik::pvArray, "TLegacyChampPV"}, {tarvik::pvSandiaModule, "TSandiaPanneauPV"}};
  for (const auto& c : cases) {
    std::unique_ptr<tarvik::TObjPV> obj;
    EXPECT_TRUE(tarvik::CreateObjPVOfType(c.Kind, obj).IsEmpty()) << c.Class;
    ASSERT_NE(obj, nullptr) << c.Class;
    EXPECT_EQ(obj->ClassName(), c.Class);
    EXPECT_EQ(obj->ObjPVType, c.Kind);
  }
}
}  // namespace
