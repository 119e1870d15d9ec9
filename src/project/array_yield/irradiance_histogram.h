#pragma once
// The yearly distribution of the plane irradiance of each orientation of the array (the histograms GlobPHisto of
// the array, with the mean ambient temperature of each class), filled hour by hour from the project's meteo, and
// the highest operating power of a sub-array read from it.
//
// Filling turns the variant's collector plane hour by hour and leaves it at the last hour of the meteo; it must
// not run while the same variant is being simulated.
//
// They are the array's operations, kept here as functions of the array beside the variant's plane, site and
// meteo they turn and read, which the array's own folder, below them, does not reach.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_operation/fixed_voltage.h"
#include "site/orient_calc.h"
#include "util/core/error_rec.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TGeoSite;
class TMeteo;

// Class layout of the irradiance histograms: 60 classes of 20 W/m2 from 7 W/m2 (centres 17 .. 1197 W/m2); hours
// below 20 W/m2 are not entered.
inline constexpr double kGlobPHistoXInf = 7;
inline constexpr double kGlobPHistoXPas = 20;
inline constexpr int kGlobPHistoNCan = 60;
inline constexpr double kGlobPHistoMin = 20;

// Fills the histogram of orientation max(aNoOrient, 1) and its yearly clear-sky maximum GlobMaxPlan from the
// project's hourly meteo: the plane irradiance (the beam normal irradiance with aBeamNor) of every hour, weighted
// 1, with its ambient temperature; a class's temperature is the mean of its hours, a class without hours takes the
// one below it. A meteo with missing values is completed with synthetic values of the project's site first (the
// project's meteo itself is not changed). Without variant, plane, valid site or project nothing is filled and the
// result is empty. A failure inside (an orientation above 8, of the completion, of the transposition or of the
// histogram) is logged with what the meteo check and the completion said, shown as a developer warning and
// returned as efGEN_Error; the histogram keeps what was entered before it.
tErrorRec FillGlobPHisto(TMainArray& aArray, int32_t aNoOrient, bool aBeamNor);
// The class sums of ambient temperature turned into means over the class's hours; a class without hours takes the
// mean of the class below it (the first keeps 0).
void MeanClassTemperatures(THistogramme& bHisto);

// FillGlobPHisto for every orientation of the collector plane; the first error is returned.
tErrorRec FillGlobPHistos(TMainArray& aArray, bool aBeamNor);
// FillGlobPHistos with the plane's tilt and azimuth put back afterwards: what a window that shows the plane (the
// dashboard, the system dialogs) fills, the plane its own inputs left unchanged.
tErrorRec FillGlobPHistosKeepingPlane(TMainArray& aArray, bool aBeamNor);

// The plane-irradiance histograms of arrays that all see one collector plane, site and project meteo (the lines of
// a batch, the runs of a tool that change none of the three), filled once: the first Fill fills its array as
// FillGlobPHistos(aArray, false) does and keeps what that left in the array and its plane (the histograms, the
// yearly maxima, the tracking angles of the last hour); every later Fill gives its array the same and returns the
// same result. Any thread may call it; a call made while the first one fills waits for it. Which arrays may share
// is the caller's knowledge: nothing here compares their planes.
class TGlobPHistoShare {
 public:
  tErrorRec Fill(TMainArray& bArray);

 private:
  void Keep(const TMainArray& aArray);
  void Give(TMainArray& bArray) const;

  std::once_flag fOnce;
  tErrorRec fRec;
  int fNOrient = 1;
  std::array<std::unique_ptr<THistogramme>, cNOrientMax + 1> fHistos;
  std::array<double, cNOrientMax + 1> fGlobMax{};
  bool fPlane = false;
  double fPhiOper = 0, fPhiAxe = 0, fInclFrR = 0, fAzFrR = 0, fInclModR = 0;
};

// The hours of the project's meteo on the sub-array's plane (the sub-array's own orientation, tilt + 0.01 rad as
// the fixed-voltage optimisation takes it): plane irradiance, ambient temperature and season of each hour. Empty
// without project, meteo, plane or site.
std::vector<TFixedVoltageHour> FixedVoltageHoursOf(const TSubArray& aSub);
// The same for the hours of a meteo file on a plane of the given orientation (tilt and azimuth, rad): the plane
// irradiance of the meteo data themselves (their site, time shift and day hours), aSite giving the seasons.
// Empty without hours, with an invalid site, or when the meteo lacks the horizontal global or diffuse (the
// refusal is told to the user).
std::vector<TFixedVoltageHour> FixedVoltageHoursOfMeteo(const TMeteo& aMeteo, const TGeoSite& aSite,
                                                        const TPlaneOrient& aOrient);

// Highest operating DC power (kW) of aNModules modules of the sub-array (1 when 0), from the irradiance histogram
// of its orientation: the highest class whose energy is above aTrailLimPC % of the largest class energy, searched
// downwards from the highest class with energy and never below class 9. 0 without a histogram. aRefEntity names
// the part of the system the figure is for; every caller asks it of the modules themselves (reNone).
double PArrayOperMax(TMainArray& aArray, int32_t aNoSubArray, tRefEntity aRefEntity, double aTrailLimPC,
                     int32_t aNModules = 0);

}  // namespace tarvik
