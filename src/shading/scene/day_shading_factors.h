#pragma once
// The shading results of the time steps of one day: the steps cover the hours when the sun stands at least 2 degrees
// high, on a grid of the step's length; one result per computed step, found again by its date or its sun position.
// The clear-day loss weighs each step's loss by the clear-sky beam on the first field.

#include <vector>

#include "shading/scene/shading_factor_result.h"
#include "util/text/date_type.h"

namespace tarvik {

class TGeoSite;
class TShdScene;

// An owning list of shading results, found again by their date or their sun position.
class TShadingFactorsList {
 public:
  // The first result whose date equals aDate to the second; null when none.
  const TShadingFactorResult* GetFactorByDate(const TDate& aDate) const;
  // The first result within 1e-4 rad of both angles; null when none.
  const TShadingFactorResult* GetFactorBySunHAz(double aH, double aAz) const;
  void Clear() { Results.clear(); }
  std::vector<TShadingFactorResult> Results;
};

class TDayShadingFactors : public TShadingFactorsList {
 public:
  explicit TDayShadingFactors(double aHourStep = 0.25) : fHourStep(aHourStep > 0.0 ? aHourStep : 0.25) {}
  // The day and its steps at the site: from the step before sunrise forward and from the step after sunset back,
  // each end moved while the sun stands below 2 degrees (never past noon). The results are left as they are. The
  // site is the caller's (the scene's variant or project): this layer knows no current project.
  void SetDay(const TDate& aDay, const TGeoSite& aSite);
  // The date of a step (limited to 1..NHourStep).
  TDate DateOfStep(int aStep) const;
  // The step of a date's hour and minute (not limited).
  int StepOfDate(const TDate& aDate) const;
  // The beam loss of the clear day relative to its global irradiance on the first field's plane, from the whole
  // scene's fractions of each result by kind (the module layout's electrical fraction for foModLayout); 0 without
  // field, without result or without sun.
  double PerteOmbrageClearDay(tFOCalcul aKind, const TShdScene& aScene, const TGeoSite& aSite) const;
  void SetHourStep(double aHourStep) { fHourStep = aHourStep > 0.0 ? aHourStep : fHourStep; }

  TDate Day() const { return fDay; }
  int NHourStep() const { return fNHourStep; }
  double HourStep() const { return fHourStep; }
  double StartHour() const { return fStartHour; }
  double EndHour() const { return fEndHour; }

 private:
  TDate fDay = kDefaultDate;
  int fNHourStep = 0;
  double fHourStep = 0.25;
  double fStartHour = 0.0;
  double fEndHour = 0.0;
};

}  // namespace tarvik
