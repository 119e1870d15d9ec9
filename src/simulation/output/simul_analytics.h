#pragma once
// What kind of system a user simulates, for the usage statistics (recorded locally only, and only when usage
// statistics are on): a few dimensions attached to the action that started the run, and events of the category
// "Simulation". Recording never disturbs the run: a failure is logged and dropped.
#include <cstdint>
#include <string>
#include <string_view>

#include "util/tags/enum_codes.h"

namespace tarvik {

class TAnalytics;
struct TAnalyticsStep;

// The facts of a variant that the statistics record.
struct TSimulAnalyticsFacts {
  tSystemType SystemType = stNone;
  double PNomPV = 0.0;  // kWp
  int NSubArrays = 0;
  bool HasSite = false;
  double Latitude = 0.0;  // radians; the sign gives the hemisphere
  bool HasHorizon = false;
  bool HasScene = false;
  // Shading modes of the scene's simulation.
  bool ShadingsLinear = false;
  bool ShadingsModules = false;
  bool ShadingsModLayout = false;
  bool ShadingsOther = false;  // another mode (thin objects ...) is set
  int NTables = 0;
  int NFaces = 0;
  bool UsesBiFacial = false;
  TFieldType FieldType = ftHorizontal;
  bool HasBackTracking = false;
  bool IsBacktracking = false;
  bool UsesIrradOptTracking = false;
  tGridStorageStrategy Strategy = gsNoStorage;
  bool EcoEvalDefined = false;
  bool ClientDefined = false;  // the project's client differs from a new empty one
  std::string MeteoSource;
};

// The rounded size (half to even) as the statistics give it.
int64_t AnalyticsSystemSize(double aPNomPV);
// "ModuleLayout", "Strings", "Linear", "None" (no mode), or empty for other modes alone.
std::string AnalyticsShadingsMode(const TSimulAnalyticsFacts& aFacts);

// The six dimensions of the system that runs (kind, size, horizon, shadings mode, bifacial, orientation) added to
// aStep; a failure of the recorder is thrown to the caller, who logs it under its own name.
void StoreRunDimensions(TAnalytics& bAnalytics, const TAnalyticsStep& aStep, const TSimulAnalyticsFacts& aFacts);
// Adds the dimensions to aStep and the events to the session. Nothing without a recorder.
void StoreAnalyticsDimensions(TAnalytics* aAnalytics, const TAnalyticsStep& aStep, const TSimulAnalyticsFacts& aFacts);

class TVCalcul;
// The facts of a variant: its system, array, site, horizon, plane, scene, grid storage, economic evaluation, its
// project's client, and the meteo source of the project open in the program (aOpenProjectMeteoSource).
TSimulAnalyticsFacts SimulAnalyticsFacts(const TVCalcul& aVariant, const std::string& aOpenProjectMeteoSource);
// The start of a run as the dialogs record it: the action (aAction: "StartSimul", "StartSimulQuick",
// "StartOptimization", "StartAging"), then its dimensions and events. Nothing while usage statistics are off; a
// failure is logged and dropped.
void RecordRunStart(TAnalytics* aAnalytics, const TVCalcul& aVariant, std::string_view aAction);

}  // namespace tarvik
