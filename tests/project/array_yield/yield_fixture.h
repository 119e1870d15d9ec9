#pragma once
// A variant of one 12.8 kWp sub-array (16 x 2 of the made-up 400 Wp module) on a 10 kW inverter of flat 97 %
// efficiency, on a plane tilted 30 degrees toward the equator, at a site of latitude 46 N (or any other), whose
// solar time is its clock time and whose months all have a mean temperature of 20 C.
#include <memory>

#include "project/array/array_fakes.h"
#include "project/array/main_array.h"
#include "project/array_operation/array_fixtures.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "site/geo_site.h"

namespace tarvik::testing_yield {

constexpr double kDeg = 0.017453292519943295;

struct TYieldVariant {
  explicit TYieldVariant(double aLatDeg = 46.0) {
    project.SitePrj.Latitude = aLatDeg * kDeg;
    project.SitePrj.Longitude = 15.0 * kDeg;
    project.SitePrj.TimeZone = 1;
    project.SitePrj.Altitude = 400;
    project.SitePrj.HLeg = false;
    for (size_t m = 1; m <= 12; ++m) project.SitePrj.TempM[m] = 20;
    variant.Projet = &project;
    variant.System = std::make_unique<TSysteme>();
    variant.System->SystemType = stGrid;
    variant.Plane = std::make_unique<TPlanCapteurs>();
    variant.Plane->FieldType = ftFixedPlane;
    variant.Plane->InclPlR = 30 * kDeg;
    variant.Plane->AzPlR = 0;
    variant.Plane->InclPlMulti[1] = 30 * kDeg;
    variant.Plane->SetOwnedSite(project.SitePrj);
    array = std::make_unique<TMainArray>(&variant);
  }

  // A sub-array of 16 x aNStrings modules on aNInverters inverters of 10 kW, without any array loss.
  TSubArray& AddSubArray(int aNStrings = 2, int aNInverters = 1) {
    auto sa = std::make_unique<TSubArray>(array.get());
    sa->NomFPann = "Module400.PAN";
    sa->PVModule = testing_array::Module400();
    sa->NomFInverter = "Inverter10.OND";
    sa->Inverter = testing_array::Inverter10kW();
    sa->NModSerie = 16;
    sa->NStringCh = aNStrings;
    sa->NInverter = aNInverters;
    sa->RSCablageCh = 0;
    sa->SetCalculBit(sa_bits::kDefaultPQuality, false);
    sa->SetCalculBit(sa_bits::kDefaultPMismMPP, false);
    sa->SetCalculBit(sa_bits::kDefaultPMismString, false);
    sa->SetCalcul2Bit(sa_bits::kLIDDefault, false);
    sa->SetCalcul2Bit(sa_bits::kLIDFromModule, false);
    sa->PQualityModP = sa->PMismMPP = sa->PMismString = sa->LIDLoss = 0;
    TSubArray* raw = sa.get();
    array->AddSubArray(std::move(sa));
    array->SetComponentsParentObj();
    return *raw;
  }

  TProjet project;
  testing::FakeArrayVariant variant;
  std::unique_ptr<TMainArray> array;
};

}  // namespace tarvik::testing_yield
