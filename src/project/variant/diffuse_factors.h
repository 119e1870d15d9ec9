#pragma once
// The diffuse and albedo loss fractions (0..1) of one plane position of a variant: by the far horizon; by the
// horizon and the near shadings; by the horizon, the near shadings and the incidence angle; and by the incidence
// angle alone.

namespace tarvik {

struct TDiffuseFactors {
  double FHrzDiffus = 0, FHrzAlbedo = 0;
  double FHrz_ShdDiffus = 0, FHrz_ShdAlbedo = 0;
  double FHrz_Shd_IAMDiffus = 0, FHrz_Shd_IAMAlbedo = 0;
  double FIAMDiffus = 0, FIAMAlbedo = 0;
};

}  // namespace tarvik
