#pragma once
// The part of an outside generator's client that does not depend on how the generator is reached: the checks of
// the site, the request (site in degrees, region code, random seed, the site's monthly values when the year is to
// follow them) and the turning of the generator's answer, six rows of 8763 values, into the hourly variables and
// monthly values of a meteo object. A platform's client only implements the call itself (CallGenerator); tests
// answer with rows of their own.
//
// The answer's rows: 0 global, 1 diffuse horizontal (W/m2), 2 ambient temperature (C), 3 wind speed (m/s), 4
// relative humidity (%), each over the 8760 hours of 1990 from index 0; then at index 8760 the first (row 0) and
// last (row 1) year of the generator's data, the share of satellite data (row 2, 0..1) and the year-to-year
// variability (row 4); at index 8761 of row 0 the generator's error code; at index 8762 of row 2 the altitude; row
// 5 holds the monthly Linke turbidities at indexes 0 to 11.
#include <array>
#include <cstdint>
#include <vector>

#include "meteo/outside_generator.h"

namespace tarvik {

// The generator's code of a kind of terrain around the site (0, open terrain, for any other kind).
int MNRegionCode(tRegionType aRegionType);

struct TMeteonormRequest {
  double LatitudeDeg = 0;
  double LongitudeDeg = 0;  // in (-180, 180]
  double Altitude = 0;
  double TimeZone = 0;
  int RegionCode = 0;
  int16_t RandomSeed = 0;
  // Rows: monthly mean global and diffuse horizontal irradiance (W/m2), temperature (C), wind speed (m/s); column
  // m - 1 for month m; -999 where the site's value is not to be followed.
  std::array<std::array<float, 12>, 4> MonthlyInput{};
};

inline constexpr int kMNAnswerRows = 6;
inline constexpr int kMNAnswerValues = 8763;
inline constexpr std::string_view kMeteonormName = "Meteonorm 8.1";

class TMeteonormClient : public TMeteonorm {
 public:
  // The year of the generator into aMeteo (period 1990, as GetMeteonormDLL prepares it). Refuses as every client
  // does (no meteo object, site out of range, monthly values unusable when they are to be followed); then
  // efMET_DLL_MNDLLOutputWrongSize for an answer of another shape, efMET_DLL_MNErrorX with the generator's code,
  // efIMP_MissingGHI or efIMP_MissingTAmb for a year without sun at noon or with impossible temperatures. aMeteo
  // changes only when everything succeeded, its quality check included.
  tErrorRec GetMeteonormData(TMeteo* aMeteo, const tMNImpOptions& aOptions, tRegionType aRegionType) override;
  // What was sent last (for the log and the tests).
  const TMeteonormRequest& LastRequest() const { return fRequest; }

 protected:
  // The generator's answer for the request (rows as above); an error record when it cannot be reached
  // (efMET_DLL_MNComFailedToLoad).
  virtual tErrorRec CallGenerator(const TMeteonormRequest& aRequest, std::vector<std::vector<float>>& aRows) = 0;

 private:
  TMeteonormRequest fRequest;
};

}  // namespace tarvik
