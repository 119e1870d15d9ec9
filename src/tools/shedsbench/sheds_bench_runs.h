#pragma once
// The calculations of the sheds test bench that need no built variant: the unlimited-sheds model of a case, from
// the rows the case describes (tilt, azimuth, pitch, active height from its module, bands, strings across the
// height and the bottom cell's width).
#include "tools/shedsbench/tests_shd_sheds_rec.h"
#include "site/orient_params.h"

namespace tarvik {

class TGeoSite;
struct TShadingFactorResult;

// The orientation of the case's rows as the unlimited-sheds model takes it (no number of rows).
TOrientParams ShdTestsShedsOrient(const TTestsShdShedsRec& aRec, const TPVModule* aPVModule);
// Completes the sun condition of a case: with a date and a site, the sun's height and azimuth at that date and,
// when the plane irradiance is below 10 W/m² (or undefined), the clear sky's global and diffuse (with the ground's
// reflection) on the rows' plane, computed into orientation 1 of bResult (the scene's shading result; a local one
// without it); a single-position case without sun angles, or a module layout case without irradiances, is refused.
tErrorRec ShdTestsDefineSunConditions(TTestsShdShedsRec& bRec, const TGeoSite* aSite, const TPVModule* aPVModule,
                                      TShadingFactorResult* bResult = nullptr);
// The linear and electrical beam factors at the case's sun, the shaded width, the diffuse factor (outside year
// runs) and the losses of the simplified model with their total.
tErrorRec ShdTestsCalculateUnlimited(TTestsShdShedsRec& bRec, const TPVModule* aPVModule);

}  // namespace tarvik
