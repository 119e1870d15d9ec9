#include "site/transposition.h"

#include <algorithm>
#include <cmath>

#include "site/geo_site.h"
#include "site/irradiance_models.h"
#include "site/sun_position.h"

namespace tarvik {

namespace {

struct TPerezCoef {
  double Upper, F11, F12, F13, F21, F22, F23;
};
// Upper clearness bound of each bin and the coefficients of the all-sites composite fit.
constexpr TPerezCoef kPerez[8] = {
    {1.065, -0.008, 0.588, -0.062, -0.060, 0.072, -0.022}, {1.230, 0.130, 0.683, -0.151, -0.019, 0.066, -0.029},
    {1.500, 0.330, 0.487, -0.221, 0.055, -0.064, -0.026},  {1.950, 0.568, 0.187, -0.295, 0.109, -0.152, -0.014},
    {2.800, 0.873, -0.392, -0.362, 0.226, -0.462, 0.001},  {4.500, 1.132, -1.237, -0.412, 0.288, -0.823, 0.056},
    {6.200, 1.060, -1.600, -0.359, 0.264, -1.127, 0.131},  {1e30, 0.678, -0.327, -0.250, 0.156, -1.377, 0.251},
};

// Common parts: plane orientation, beam, albedo; leaves the diffuse split to the model.
struct TPlaneGeom {
  double Tilt, PlaneAz, CosTilt, SinTilt, CosInc, SinH;
  bool Beam;
};

inline TPlaneGeom PrepareGeom(const TTranspositionInput& in) {
  TPlaneGeom g{};
  g.Tilt = in.Tilt;
  g.PlaneAz = in.PlaneAzimuth;
  const bool flip = g.Tilt < 0;
  if (flip) {
    g.Tilt = -g.Tilt;
    g.PlaneAz += kPi;
  }
  if (const TTranspositionTrig* t = in.Trig) {
    // A negative tilt is the positive one facing the other way: its sine and the azimuth's change sign.
    const double sinTilt = flip ? -t->Plane.SinTilt : t->Plane.SinTilt;
    const double sinAz = flip ? -t->Plane.SinAzim : t->Plane.SinAzim;
    const double cosAz = flip ? -t->Plane.CosAzim : t->Plane.CosAzim;
    g.CosTilt = t->Plane.CosTilt;
    g.SinTilt = sinTilt;
    g.SinH = t->SinSunHeight;
    g.CosInc = t->SinSunHeight * g.CosTilt +
               t->CosSunHeight * sinTilt * (t->CosSunAzimuth * cosAz + t->SinSunAzimuth * sinAz);
  } else {
    g.CosTilt = std::cos(g.Tilt);
    g.SinTilt = std::sin(g.Tilt);
    g.SinH = std::sin(in.SunHeight);
    g.CosInc = CosIncidence(in.SunHeight, in.SunAzimuth, g.Tilt, g.PlaneAz);
  }
  g.Beam = in.SunHeight >= kMinBeamSunHeight;
  return g;
}

inline void BeamAndAlbedo(const TTranspositionInput& in, const TPlaneGeom& g, double globH, double diffH,
                   TTranspositionResult& out) {
  out.CosInc = g.CosInc;
  out.BeamH = g.Beam ? std::max(0.0, globH - diffH) : 0.0;
  out.BeamN = g.Beam ? out.BeamH / g.SinH : 0.0;
  out.BeamT = out.BeamN * std::max(0.0, g.CosInc);
  out.AlbV = in.Albedo * globH * 0.5;
  out.AlbT = in.Albedo * globH * (1.0 - g.CosTilt) * 0.5;
}

inline void Finish(TTranspositionResult& out, tTranspositionAlgorithm algorithm) {
  out.TranspositionAlgorithm = algorithm;
  if (algorithm == trCircSolWithDiff) {
    out.DiffIsoH += out.CircSolH;
    out.DiffIsoT += out.CircSolT;
    out.CircSolH = out.CircSolT = out.CircSolN = 0;
  }
  out.DifSIncT = out.DiffIsoT + out.CircSolT + out.HorizonT;
  out.GlobT = out.BeamT + out.DifSIncT + out.AlbT;
}

// Without beam (sun below 2 deg) the whole global is counted as diffuse.
inline double EffectiveDiffuse(const TTranspositionInput& in, const TPlaneGeom& g) {
  const double d = std::clamp(in.DiffH, 0.0, std::max(0.0, in.GlobH));
  return g.Beam ? d : std::max(0.0, in.GlobH);
}

}  // namespace

void TPlaneTrig::Set(double tilt, double azimuth) {
  if (tilt == Tilt && azimuth == Azimuth) return;
  Tilt = tilt;
  Azimuth = azimuth;
  SinTilt = std::sin(tilt);
  CosTilt = std::cos(tilt);
  SinAzim = std::sin(azimuth);
  CosAzim = std::cos(azimuth);
}

double CosIncidence(double sunHeight, double sunAzimuth, double tilt, double planeAzimuth) {
  return std::sin(sunHeight) * std::cos(tilt) + std::cos(sunHeight) * std::sin(tilt) * std::cos(sunAzimuth - planeAzimuth);
}

int PerezBin(double clearness) {
  for (int i = 0; i < 8; ++i)
    if (clearness < kPerez[i].Upper) return i + 1;
  return 8;
}

namespace {

// The models' bodies, inline in the hourly transposition onto a kept plane as well as in the public functions.
inline void HayInto(const TTranspositionInput& in, TTranspositionResult& out, tTranspositionAlgorithm algorithm) {
  out.Init(algorithm);
  const TPlaneGeom g = PrepareGeom(in);
  const double diffH = EffectiveDiffuse(in, g);
  const double globH = std::max(0.0, in.GlobH);
  BeamAndAlbedo(in, g, globH, diffH, out);
  const double ai = in.ExtraNormal > 0 ? std::clamp(out.BeamN / in.ExtraNormal, 0.0, 1.0) : 0.0;
  out.CircSolH = diffH * ai;
  out.DiffIsoH = diffH - out.CircSolH;
  out.CircSolN = g.Beam ? out.CircSolH / g.SinH : 0.0;
  out.CircSolT = out.CircSolN * std::max(0.0, g.CosInc);
  out.DiffIsoT = out.DiffIsoH * (1.0 + g.CosTilt) * 0.5;
  Finish(out, algorithm);
}

inline void PerezInto(const TTranspositionInput& in, TTranspositionResult& out, tTranspositionAlgorithm algorithm) {
  out.Init(algorithm);
  const TPlaneGeom g = PrepareGeom(in);
  const double diffH = EffectiveDiffuse(in, g);
  const double globH = std::max(0.0, in.GlobH);
  BeamAndAlbedo(in, g, globH, diffH, out);
  if (diffH <= 0) {
    Finish(out, algorithm);
    return;
  }
  if (!g.Beam) {
    // Without beam the sky brightness terms lose their meaning (the brightness keeps growing with the air mass near
    // the horizon): the sky is isotropic, f1 = f2 = 0.
    out.DiffIsoH = diffH;
    out.DiffIsoT = diffH * (1.0 + g.CosTilt) * 0.5;
    Finish(out, algorithm);
    return;
  }
  const double zenith = kPi / 2 - std::max(0.0, in.SunHeight);
  const double kz3 = 1.041 * zenith * zenith * zenith;
  const double clearness = ((diffH + out.BeamN) / diffH + kz3) / (1.0 + kz3);
  const double brightness = diffH * std::max(0.0, in.AirMass) / in.ExtraNormal;
  const TPerezCoef& c = kPerez[PerezBin(clearness) - 1];
  const double f1 = std::max(0.0, c.F11 + c.F12 * brightness + c.F13 * zenith);
  const double f2 = c.F21 + c.F22 * brightness + c.F23 * zenith;
  // With the beam the sun is above the horizon: the cosine of the zenith angle is the sine of the height.
  const double cosZenith = g.SinH;
  const double b = std::max(std::cos(85.0 * kDegToRad), cosZenith);
  out.DiffIsoH = diffH * (1.0 - f1);
  out.CircSolH = diffH * f1 * cosZenith / b;
  out.CircSolN = diffH * f1 / b;
  out.CircSolT = out.CircSolN * std::max(0.0, g.CosInc);
  out.DiffIsoT = out.DiffIsoH * (1.0 + g.CosTilt) * 0.5;
  out.HorizonV = diffH * f2;
  out.HorizonT = diffH * f2 * g.SinTilt;
  Finish(out, algorithm);
}

}  // namespace

void TransposeHay(const TTranspositionInput& in, TTranspositionResult& out, tTranspositionAlgorithm algorithm) {
  HayInto(in, out, algorithm);
}

void TransposePerez(const TTranspositionInput& in, TTranspositionResult& out, tTranspositionAlgorithm algorithm) {
  PerezInto(in, out, algorithm);
}

bool ReverseTranspose(const TTranspositionInput& in, double planeGlobal, bool usePerez, double& globH,
                      double& diffH) {
  globH = diffH = 0;
  if (in.SunHeight <= 0 || planeGlobal <= 0) return false;
  TTranspositionInput work = in;
  TTranspositionResult res;
  const auto transpose = [&] {
    if (usePerez)
      TransposePerez(work, res);
    else
      TransposeHay(work, res);
    return res.GlobT;
  };
  if (in.SunHeight < kMinBeamSunHeight) {
    // So low a sun gives no beam: the models count the whole global as isotropic diffuse, of which the plane takes
    // a fixed share.
    work.GlobH = work.DiffH = 1;
    const double share = transpose();
    if (!(share > 0)) return false;
    globH = diffH = planeGlobal / share;
    return true;
  }
  const double sinh = std::sin(in.SunHeight);
  auto planeOf = [&](double gh) {
    work.GlobH = gh;
    work.DiffH = DiffusHorErbs_KT(gh, KT(gh, sinh, in.ExtraNormal));
    return transpose();
  };
  // Over the physical range (clearness index up to 1.2) the plane global need not grow with the horizontal one: with
  // the sun behind the plane a clearer sky brings less diffuse and no beam. The range is walked in steps for the
  // first one that reaches the plane's value, which bisection then narrows; a plane above all the range gives keeps
  // the horizontal value that comes nearest.
  constexpr int kSteps = 48;
  const double top = 1.2 * in.ExtraNormal * sinh;
  double lo = 0, hi = -1, best = 0, bestPlane = 0;
  for (int k = 1; k <= kSteps && hi < 0; ++k) {
    const double gh = top * k / kSteps;
    const double p = planeOf(gh);
    if (p >= planeGlobal)
      hi = gh;
    else
      lo = gh;
    if (p > bestPlane) bestPlane = p, best = gh;
  }
  if (hi < 0) {
    globH = best;
  } else {
    for (int i = 0; i < 60 && hi - lo > 1e-6; ++i) {
      const double mid = 0.5 * (lo + hi);
      (planeOf(mid) < planeGlobal ? lo : hi) = mid;
    }
    globH = 0.5 * (lo + hi);
  }
  diffH = DiffusHorErbs_KT(globH, KT(globH, sinh, in.ExtraNormal));
  return true;
}

namespace {

TTranspositionInput InputOf(double tilt, double planeAzimuth, const TGeoSite& site, const TSunGeom& sun, double globH,
                            double diffH) {
  TTranspositionInput in;
  in.GlobH = globH;
  in.DiffH = diffH;
  in.SunHeight = sun.HSolR;
  in.SunAzimuth = sun.AzSolR;
  in.Tilt = tilt;
  in.PlaneAzimuth = planeAzimuth;
  in.Albedo = site.Albedo;
  in.ExtraNormal = sun.SolarConst;
  // Perez's coefficients were fitted on the relative air mass: the site's pressure correction does not belong here.
  const double relativeAirMass = sun.RelativeAirMass();
  in.AirMass = relativeAirMass > 0 ? relativeAirMass : 1.0;
  return in;
}

}  // namespace

void TransposeOrientWithSun(TTranspositionResult& result, double tilt, double planeAzimuth, bool usePerez,
                            const TGeoSite& site, const TSunGeom& sun, double globH, double diffH,
                            tTranspositionAlgorithm algorithm) {
  const TTranspositionInput in = InputOf(tilt, planeAzimuth, site, sun, globH, diffH);
  if (usePerez)
    TransposePerez(in, result, algorithm);
  else
    TransposeHay(in, result, algorithm);
}

void TransposeOrientWithSun(TTranspositionResult& result, double tilt, double planeAzimuth, bool usePerez,
                            const TGeoSite& site, const TSunGeom& sun, double globH, double diffH,
                            TPlaneTrig& bPlane, tTranspositionAlgorithm algorithm) {
  TTranspositionInput in = InputOf(tilt, planeAzimuth, site, sun, globH, diffH);
  bPlane.Set(tilt, planeAzimuth);
  const TTranspositionTrig trig{sun.SinHSol, sun.CosHSol, sun.SinAzSol, sun.CosAzSol, bPlane};
  // A sun whose angles were set by hand has no sines and cosines of them yet: the model takes its own.
  if (sun.KeptValuesCurrent()) in.Trig = &trig;
  if (usePerez)
    PerezInto(in, result, algorithm);
  else
    HayInto(in, result, algorithm);
}

void SplitSky(TSkySplit& bSky, bool usePerez, const TGeoSite& site, const TSunGeom& sun, double globH, double diffH) {
  // The model on the horizontal plane gives every part of the sky that does not depend on the plane.
  TPlaneTrig horizontal;
  TTranspositionResult h;
  TransposeOrientWithSun(h, 0.0, 0.0, usePerez, site, sun, globH, diffH, horizontal);
  bSky.BeamN = h.BeamN;
  bSky.CircSolN = h.CircSolN;
  bSky.DiffIsoH = h.DiffIsoH;
  bSky.HorizonBand = h.HorizonV;
  bSky.AlbGlobH = site.Albedo * std::max(0.0, globH);
  if (sun.KeptValuesCurrent()) {
    bSky.SinSunHeight = sun.SinHSol;
    bSky.CosSunHeight = sun.CosHSol;
    bSky.SinSunAzimuth = sun.SinAzSol;
    bSky.CosSunAzimuth = sun.CosAzSol;
  } else {
    bSky.SinSunHeight = std::sin(sun.HSolR);
    bSky.CosSunHeight = std::cos(sun.HSolR);
    bSky.SinSunAzimuth = std::sin(sun.AzSolR);
    bSky.CosSunAzimuth = std::cos(sun.AzSolR);
  }
}

void TransposeSplitSky(const TSkySplit& aSky, const TPlaneTrig& aPlane, TTranspositionResult& bResult) {
  const double cosInc =
      aSky.SinSunHeight * aPlane.CosTilt +
      aSky.CosSunHeight * aPlane.SinTilt * (aSky.CosSunAzimuth * aPlane.CosAzim + aSky.SinSunAzimuth * aPlane.SinAzim);
  const double lit = std::max(0.0, cosInc);
  bResult.CosInc = cosInc;
  bResult.BeamT = aSky.BeamN * lit;
  bResult.CircSolT = aSky.CircSolN * lit;
  bResult.DiffIsoT = aSky.DiffIsoH * (1.0 + aPlane.CosTilt) * 0.5;
  bResult.HorizonT = aSky.HorizonBand * aPlane.SinTilt;
  bResult.AlbT = aSky.AlbGlobH * (1.0 - aPlane.CosTilt) * 0.5;
  bResult.DifSIncT = bResult.DiffIsoT + bResult.CircSolT + bResult.HorizonT;
  bResult.GlobT = bResult.BeamT + bResult.DifSIncT + bResult.AlbT;
  bResult.TranspositionAlgorithm = trCircSolSeparate;
}

void TransposeOrientAtDate(TTranspositionResult& result, double tilt, double planeAzimuth, bool usePerez,
                           const TDate& date, const TGeoSite& site, double globH, double diffH,
                           tTranspositionAlgorithm algorithm) {
  const TSunGeom sun(site, date, site.HLeg);
  TransposeOrientWithSun(result, tilt, planeAzimuth, usePerez, site, sun, globH, diffH, algorithm);
}

bool ReverseTransposeAtDate(double tilt, double planeAzimuth, const TGeoSite& site, const TDate& date,
                            double planeGlobal, double& globH, double& diffH, bool usePerez) {
  const TSunGeom sun(site, date, site.HLeg);
  return ReverseTranspose(InputOf(tilt, planeAzimuth, site, sun, 0, 0), planeGlobal, usePerez, globH, diffH);
}

bool TTransposition::Transpose(const TDate& date, bool usePerez) {
  TransposResult.Init(fAlgorithm);
  if (fSite == nullptr) return false;
  if (fSun != nullptr) {
    fSun->SetDate(date);
    TransposeOrientWithSun(TransposResult, fTilt, fPlaneAzimuth, usePerez, *fSite, *fSun, fGlobH, fDiffH,
                           fAlgorithm);
  } else {
    TransposeOrientAtDate(TransposResult, fTilt, fPlaneAzimuth, usePerez, date, *fSite, fGlobH, fDiffH, fAlgorithm);
  }
  return true;
}

}  // namespace tarvik
