/*
 * Turns a variant into a flat set of facts and records those facts as usage statistics. At the
 * start of a run, RecordRunStart finds the meteo source, adds the action, and hands its step
 * together with the facts from SimulAnalyticsFacts to StoreAnalyticsDimensions, which adds the
 * dimensions first and the events after them. The facts are plain values, so the recording
 * functions read nothing from the variant itself. Standard exceptions end in a logged warning,
 * except in StoreRunDimensions, which lets them through to its caller.
 */
#include "simulation/output/simul_analytics.h"

#include <cmath>
#include <exception>

#include "base/environment/analytics.h"
#include "base/objects/contact.h"
#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "shading/scene/shd_scene.h"
#include "site/geo_site.h"
#include "site/horizon.h"
#include "util/core/log.h"
#include "util/tags/enum_labels.h"

namespace tarvik {

int64_t AnalyticsSystemSize(double aPNomPV) {
  // The test must come before the cast, because converting a NaN or an infinity to an integer is
  // undefined in C++.
  if (!std::isfinite(aPNomPV)) return 0;
  // nearbyint follows the current rounding mode: to nearest, a half to the even integer.
  return static_cast<int64_t>(std::nearbyint(aPNomPV));
}

// The order of the tests is a priority when several modes are set: module layout wins over
// strings, and strings over linear. With linear and another mode set the result is "Linear"; the
// other mode shows only when it stands alone, as an empty text.
std::string AnalyticsShadingsMode(const TSimulAnalyticsFacts& f) {
  if (f.ShadingsModLayout) return "ModuleLayout";
  if (f.ShadingsModules) return "Strings";
  if (f.ShadingsLinear) return "Linear";
  if (!f.ShadingsOther) return "None";
  return {};
}

void StoreRunDimensions(TAnalytics& bAnalytics, const TAnalyticsStep& aStep, const TSimulAnalyticsFacts& f) {
  // The text is empty both without a scene and with only other modes set; in both cases the
  // shadings dimension is left out instead of being recorded as "None", which means a scene with
  // no mode at all.
  const std::string shadings = f.HasScene ? AnalyticsShadingsMode(f) : std::string();
  bAnalytics.AddCustomDimension(aStep, acdSystemType, std::string_view(SystemTypeStr(f.SystemType)));
  bAnalytics.AddCustomDimension(aStep, acdSystemSize, AnalyticsSystemSize(f.PNomPV));
  bAnalytics.AddCustomDimension(aStep, acdProjectHasHorizon, f.HasHorizon);
  if (!shadings.empty()) bAnalytics.AddCustomDimension(aStep, acdProjectShadingsMode, std::string_view(shadings));
  bAnalytics.AddCustomDimension(aStep, acdProjectUsesBifacial, f.UsesBiFacial);
  bAnalytics.AddCustomDimension(aStep, acdProjectOrientation, std::string_view(FieldTypeStr(f.FieldType)));
}

void StoreAnalyticsDimensions(TAnalytics* aAnalytics, const TAnalyticsStep& aStep, const TSimulAnalyticsFacts& f) {
  if (aAnalytics == nullptr) return;
  try {
    // These texts are made before anything is recorded, so an exception while making them leaves
    // neither dimensions nor events.
    const std::string systemType = SystemTypeStr(f.SystemType);
    const int64_t size = AnalyticsSystemSize(f.PNomPV);
    const std::string fieldType = FieldTypeStr(f.FieldType);
    // Shares the try block with the events: if a dimension fails, no event of this run is
    // recorded.
    StoreRunDimensions(*aAnalytics, aStep, f);

    constexpr std::string_view kCat = "Simulation";
    aAnalytics->AddEvent(kCat, "Simul_Start", {}, 1);
    // A variant without a site counts as "North"; with a site, a latitude of exactly 0 gives
    // "South".
    aAnalytics->AddEvent(kCat, "Simul_Hemisphere", (!f.HasSite || f.Latitude > 0) ? "North" : "South", 1);
    aAnalytics->AddEvent(kCat, "Simul_System_Type", systemType, 1);
    aAnalytics->AddEvent(kCat, "Simul_System_Size", std::to_string(size), 1);
    // Counts such as this one travel as the event's value with an empty label, while kinds and the
    // size travel as the label with the value 1.
    aAnalytics->AddEvent(kCat, "Simul_System_NbSubArrays", {}, f.NSubArrays);
    aAnalytics->AddEvent(kCat, "Simul_Meteo_Source", f.MeteoSource, 1);
    // Yes/no facts give an event only when true, so a missing event stands for "no".
    if (f.HasHorizon) aAnalytics->AddEvent(kCat, "Simul_Horizon_Enabled", {}, 1);
    if (f.HasBackTracking) aAnalytics->AddEvent(kCat, "Simul_BT_Possible", {}, 1);
    if (f.IsBacktracking) aAnalytics->AddEvent(kCat, "Simul_BT_Enabled", {}, 1);
    if (f.UsesIrradOptTracking) aAnalytics->AddEvent(kCat, "Simul_IrradOptim_Enabled", {}, 1);
    if (f.UsesBiFacial) aAnalytics->AddEvent(kCat, "Simul_Bifacial_Enabled", {}, 1);
    aAnalytics->AddEvent(kCat, "Simul_Orientation_Type", fieldType, 1);
    aAnalytics->AddEvent(kCat, "Simul_GS_Strategy", GridStorageStrategyText(f.Strategy), 1);
    if (f.EcoEvalDefined) aAnalytics->AddEvent(kCat, "Simul_EcoEval_Defined", {}, 1);
    if (f.ClientDefined) aAnalytics->AddEvent(kCat, "Simul_Client_Defined", {}, 1);
    // A scene alone is not enough: with no mode, or only other modes, the 3D events are skipped.
    // Inside the block AnalyticsShadingsMode therefore gives one of its three named modes.
    const bool scene3D = f.HasScene && (f.ShadingsLinear || f.ShadingsModules || f.ShadingsModLayout);
    if (scene3D) {
      aAnalytics->AddEvent(kCat, "Simul_3D_Enabled", {}, 1);
      aAnalytics->AddEvent(kCat, "Simul_3D_NbTables", {}, f.NTables);
      aAnalytics->AddEvent(kCat, "Simul_3D_NbPolygons", {}, f.NFaces);
      aAnalytics->AddEvent(kCat, "Simul_3D_Mode", AnalyticsShadingsMode(f), 1);
    }
  } catch (const std::exception& e) {
    // What was recorded before the exception stays recorded; only the rest is dropped.
    WriteLogMsg(std::string("Exception occured while trying to record simulation analytics : ") + e.what(), "TVCalcul",
                "StoreAnalyticsDimensions", ltWarn);
  }
}

// A part the variant does not have leaves its facts at the defaults of the struct, for example 0
// sub-arrays without a main array.
TSimulAnalyticsFacts SimulAnalyticsFacts(const TVCalcul& v, const std::string& aOpenProjectMeteoSource) {
  TSimulAnalyticsFacts f;
  f.SystemType = v.GetSystemType();
  f.PNomPV = v.PNomPV();
  if (const TMainArray* array = v.GetMainArray()) {
    f.NSubArrays = array->NSubArrays();
    f.UsesBiFacial = array->UsesBiFacial();
  }
  if (const TGeoSite* site = v.GetSiteEff()) {
    f.HasSite = true;
    f.Latitude = site->Latitude;
  }
  f.HasHorizon = v.Horizon && v.Horizon->Horizon.IsDefined();
  f.FieldType = v.GetFieldType();
  if (const TPlanCapteurs* plane = v.GetPlanCapteurs()) {
    f.HasBackTracking = plane->HasBackTracking();
    f.IsBacktracking = plane->IsBacktracking();
    f.UsesIrradOptTracking = plane->UsesIrradOptTracking();
  }
  // The cast gives null both for no scene and for an object of another type; HasScene then stays
  // false.
  if (const auto* scene = dynamic_cast<const TShdScene*>(v.ShdScene.get())) {
    f.HasScene = true;
    const TShadingsMode m = scene->SimulShadings;
    const TShadingsMode known = ShadingsModeBit(foLinear) | ShadingsModeBit(foModules) | ShadingsModeBit(foModLayout);
    f.ShadingsLinear = (m & ShadingsModeBit(foLinear)) != 0;
    f.ShadingsModules = (m & ShadingsModeBit(foModules)) != 0;
    f.ShadingsModLayout = (m & ShadingsModeBit(foModLayout)) != 0;
    // Bits outside the three known modes. A set holding linear and one more bit gives both
    // ShadingsLinear and ShadingsOther.
    f.ShadingsOther = (m & ~known) != 0;
    f.NTables = scene->NTables(0);
    f.NFaces = scene->NFaces();
  }
  f.Strategy = v.GetgsStrategy();
  f.EcoEvalDefined = v.isEcoEvalDefined();
  if (v.Projet) {
    const TClient empty;
    f.ClientDefined = v.Projet->Client.IsEqual(empty) != 0;
  }
  f.MeteoSource = aOpenProjectMeteoSource;
  return f;
}

void RecordRunStart(TAnalytics* aAnalytics, const TVCalcul& aVariant, std::string_view aAction) {
  if (aAnalytics == nullptr) return;
  // This outer try covers what runs before StoreAnalyticsDimensions is entered: finding the open
  // project, adding the action and gathering the facts.
  try {
    // The meteo of the project open in the program, which the variant's project is while the dialogs run.
    std::string source;
    // The shared pointer keeps the open project alive while its source text is copied; without a
    // project or its meteo the source stays empty.
    if (const std::shared_ptr<TProjet> open = CurrentProject(); open && open->MeteoPrj) source = open->MeteoPrj->SourceM;
    StoreAnalyticsDimensions(aAnalytics, aAnalytics->AddAction(aAction), SimulAnalyticsFacts(aVariant, source));
  } catch (const std::exception& e) {
    WriteLogMsg(std::string("Exception occured while trying to record simulation analytics : ") + e.what(), "TVCalcul",
                "StoreAnalyticsDimensions", ltWarn);
  }
}

}  // namespace tarvik
