// The IAM tool's yearly figures and their cache (see iam_year_table.h).
#include "components/pv_module/iam_year_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "components/pv_module/iam.h"
#include "meteo/meteo.h"
#include "site/orient_calc.h"
#include "site/orient_params.h"

namespace tarvik {

namespace {

// Radians per degree; the tilts and incidence angles below are written in degrees and multiplied
// by this.
constexpr double kIAMYearDeg = 0.017453292519943295;

// The IAM's law, parameters, profile and comment, put back when the scope ends.
class TIAMYearKeep {
 public:
  explicit TIAMYearKeep(TIAM& aIAM) : fIAM(aIAM), fCopy(aIAM.GetParentObj()) { fCopy.CopyInst(aIAM); }
  ~TIAMYearKeep() { fIAM.CopyInst(fCopy); }
  TIAMYearKeep(const TIAMYearKeep&) = delete;
  TIAMYearKeep& operator=(const TIAMYearKeep&) = delete;

 private:
  TIAM& fIAM;
  TIAM fCopy;
};

// The meteo's plane, put back when the scope ends.
class TIAMYearPlaneKeep {
 public:
  // Keeps a reference, so the meteo must outlive the guard. Only the tilt and the azimuth are
  // kept: anything else changed in the meteo meanwhile stays changed.
  explicit TIAMYearPlaneKeep(TMeteo& aMeteo) : fMeteo(aMeteo), fTilt(aMeteo.InclPlan), fAzim(aMeteo.AzimPlan) {}
  ~TIAMYearPlaneKeep() {
    fMeteo.InclPlan = fTilt;
    fMeteo.AzimPlan = fAzim;
  }
  TIAMYearPlaneKeep(const TIAMYearPlaneKeep&) = delete;
  TIAMYearPlaneKeep& operator=(const TIAMYearPlaneKeep&) = delete;

 private:
  TMeteo& fMeteo;
  double fTilt, fAzim;
};

// Address first, then file name: two meteo objects with the same name get different keys, and so
// does one object whose name changes. New data under the same name and address are not noticed,
// hence Invalidate.
std::string IAMYearMeteoKey(const TMeteo& aMeteo) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%p|", static_cast<const void*>(&aMeteo));
  return buf + aMeteo.NomF;
}

}  // namespace

// The order must stay that of kModes in IAMYearTable, because both are indexed by the line number.
const std::array<const char*, kIAMYearLines>& IAMYearLineIds() {
  static const std::array<const char*, kIAMYearLines> ids = {"own",           "ashrae_1",   "ashrae_2",
                                                             "fresnel_glass", "fresnel_ar", "sandia"};
  return ids;
}

// Runs one yearly pass per defined line. The laws are set in turn on the borrowed IAM itself,
// which is why the two guards are created before anything is changed.
TIAMYearTable IAMYearTable(TIAM& aIAM, TMeteo& aMeteo, double aTilt, double aAzim, double aB0_1, double aB0_2,
                           bool aSandia) {
  TIAMYearTable t;
  const TIAMYearKeep keepIAM(aIAM);
  const TIAMYearPlaneKeep keepPlane(aMeteo);
  // Taken before the loop changes the law, since DefaultComment is asked again for each later line
  // and then names the law set at that moment.
  const std::string ownName = aIAM.Comment.empty() ? aIAM.DefaultComment() : aIAM.Comment;
  aMeteo.InclPlan = aTilt;
  aMeteo.AzimPlan = aAzim;
  std::vector<double> res(15, 0.0);
  for (int k = 0; k < kIAMYearLines; ++k) {
    TIAMYearLine& line = t.Lines[static_cast<size_t>(k)];
    // The skipped line keeps Defined false and zero figures, and costs no pass.
    if (k == 5 && !aSandia) continue;
    if (k > 0) {
      static constexpr tIAMMode kModes[kIAMYearLines] = {imNone,          imAshrae,    imAshrae,
                                                         imFresnelSmooth, imFresnelAR, imSandia};
      aIAM.IAMMode = kModes[k];
      if (k == 1) aIAM.B0_IAM = aB0_1;
      if (k == 2) aIAM.B0_IAM = aB0_2;
      aIAM.InitProfil();
    }
    line.Defined = true;
    line.Name = k == 0 ? ownName : aIAM.DefaultComment();
    line.IAM60 = aIAM.FacteurIAM(60 * kIAMYearDeg) * 100;
    line.IAM70 = aIAM.FacteurIAM(70 * kIAMYearDeg) * 100;
    line.IAM80 = aIAM.FacteurIAM(80 * kIAMYearDeg) * 100;
    const TIAM& iam = aIAM;
    (void)aMeteo.YearCalculations(0, 15, &res, [&iam](double a) { return iam.FacteurIAM(a); });
    // A plane that receives nothing would otherwise divide by zero. The table's own GlobInc below
    // stays unclamped.
    const double globInc = std::max(res[2], 1.0);
    // The irradiation on the plane does not depend on the IAM, so the first pass gives it for the
    // whole table.
    if (k == 0) {
      t.GlobInc = res[2];
      t.DiffInc = res[4];
      t.AlbInc = res[5];
    }
    line.LossGlobal = res[6] * 100 / globInc;
    line.LossDiffuse = res[8] * 100 / globInc;
    line.LossAlbedo = res[9] * 100 / globInc;
    // Beam is the remainder, which makes the parts add up: with 1000 received and losses of 30 in
    // all, 8 on diffuse and 2 on albedo, the lines read 3, 0.8 and 0.2 %, and beam gets 2 %.
    line.LossBeam = (res[6] - res[8] - res[9]) * 100 / globInc;
  }
  return t;
}

std::vector<double> IAMTiltLosses(const TIAM& aIAM, TMeteo& aMeteo, double aAzim, bool aGlobal, int aNTilts) {
  std::vector<double> out;
  const TIAMYearPlaneKeep keepPlane(aMeteo);
  // Two tilts at least, so that n - 1 below is never zero; a request for 0 or 1 gives 0° and 90°.
  const int n = std::max(aNTilts, 2);
  aMeteo.AzimPlan = aAzim;
  for (int k = 0; k < n; ++k) {
    // Both ends are included: n = 10 steps by 10°, and k = 3 gives 30°.
    aMeteo.InclPlan = 90.0 * k / (n - 1) * kIAMYearDeg;
    const double f =
        aMeteo.YearCalculations(aGlobal ? 8 : 9, 10, nullptr, [&aIAM](double a) { return aIAM.FacteurIAM(a); });
    out.push_back((1 - f) * 100);
  }
  return out;
}

std::vector<double> IAMDiffuseTiltLosses(const TIAM& aIAM, bool aAlbedo, int aNTilts) {
  std::vector<double> out;
  const int n = std::max(aNTilts, 2);
  // The callback carries its object as a plain void pointer, hence the const_cast; the lambda
  // turns it back into a const TIAM, so the IAM is only read.
  const TFctObjet3Var f{const_cast<TIAM*>(&aIAM), [](void* aObj, double aH, double aAz, double aInc) {
                          return static_cast<const TIAM*>(aObj)->CB_FacteurIAM(aH, aAz, aInc);
                        }};
  TOrientParams orient;
  orient.InstAzim = 0;
  for (int k = 0; k < n; ++k) {
    orient.InstTilt = 90.0 * k / (n - 1) * kIAMYearDeg;
    out.push_back((1 - TOrientCalc::IntegraleDiffus(orient, aAlbedo ? 13 : 3, 30, 48, f)) * 100);
  }
  // With 20 tilts the value copied is the one at 90 / 19, about 4.7°.
  if (aAlbedo && out.size() >= 2) out[0] = out[1];
  return out;
}

// Each number is written with 17 significant digits, enough to tell any two different doubles
// apart, and ends with a semicolon so that 1 and 23 do not read like 12 and 3.
std::string IAMFingerprint(const TIAM& aIAM) {
  std::string s;
  char buf[48];
  auto add = [&](double x) {
    std::snprintf(buf, sizeof buf, "%.17g;", x);
    s += buf;
  };
  add(static_cast<int>(aIAM.IAMMode));
  for (double x : {aIAM.B0_IAM, aIAM.N_Glass, aIAM.N_EVA, aIAM.N_ARCoating, aIAM.DGlass, aIAM.DArCoating}) add(x);
  for (double b : aIAM.BSandia) add(b);
  if (aIAM.IAMProfile) {
    const TProfile& p = *aIAM.IAMProfile;
    // The count goes before the points, so profiles of different lengths differ from the start.
    add(p.NPtsEff);
    for (int32_t i = 1; i <= p.NPtsEff; ++i) {
      add(p.P(i).X);
      add(p.P(i).Y);
    }
  }
  // The comment belongs to the key because the table shows it as the name of the first line.
  return s + aIAM.Comment;
}

// The returned reference is to the cache's own table: a later call with another key overwrites
// what it shows. Angles and coefficients count to 12 significant digits.
const TIAMYearTable& TIAMYearCache::Table(TIAM& aIAM, TMeteo& aMeteo, double aTilt, double aAzim, double aB0_1,
                                          double aB0_2, bool aSandia) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "|%.12g|%.12g|%.12g|%.12g|%d|", aTilt, aAzim, aB0_1, aB0_2, aSandia ? 1 : 0);
  const std::string key = IAMFingerprint(aIAM) + IAMYearMeteoKey(aMeteo) + buf;
  if (key != fTableKey) {
    // The key was taken before this call and still holds after it, because IAMYearTable gives the
    // IAM back as it was.
    fTable = IAMYearTable(aIAM, aMeteo, aTilt, aAzim, aB0_1, aB0_2, aSandia);
    fTableKey = key;
    fPasses += kIAMYearLines;
  }
  return fTable;
}

const std::vector<double>& TIAMYearCache::TiltLosses(const TIAM& aIAM, TMeteo& aMeteo, double aAzim, bool aGlobal) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "|%.12g|", aAzim);
  const std::string key = IAMFingerprint(aIAM) + IAMYearMeteoKey(aMeteo) + buf;
  // Beam and global curves have a slot each, so switching between them does not run either again.
  const size_t k = aGlobal ? 1 : 0;
  if (key != fTiltKey[k]) {
    fTilt[k] = IAMTiltLosses(aIAM, aMeteo, aAzim, aGlobal);
    fTiltKey[k] = key;
    fPasses += static_cast<int64_t>(fTilt[k].size());
  }
  return fTilt[k];
}

std::vector<double> IrradianceDistribution(TMeteo& aMeteo, double aTilt, double aAzim, bool aGlobal,
                                           int aNClasses) {
  const TIAMYearPlaneKeep keepPlane(aMeteo);
  aMeteo.InclPlan = aTilt;
  aMeteo.AzimPlan = aAzim;
  // The vector and the class count passed below are raised to 1 in the same way and must stay
  // equal. The default 18 classes are 5° wide.
  std::vector<double> classes(static_cast<size_t>(std::max(aNClasses, 1)), 0.0);
  (void)aMeteo.YearCalculations(aGlobal ? 23 : 21, std::max(aNClasses, 1), &classes, nullptr);
  return classes;
}

const std::vector<double>& TIAMYearCache::Distribution(TMeteo& aMeteo, double aTilt, double aAzim, bool aGlobal) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "|%.12g|%.12g", aTilt, aAzim);
  const std::string key = IAMYearMeteoKey(aMeteo) + buf;
  const size_t k = aGlobal ? 1 : 0;
  if (key != fDistribKey[k]) {
    fDistrib[k] = IrradianceDistribution(aMeteo, aTilt, aAzim, aGlobal);
    fDistribKey[k] = key;
    ++fPasses;
  }
  return fDistrib[k];
}

// Only the keys are cleared. Every built key contains a bar, so none equals a cleared one and the
// next call computes again; the old figures stay in memory until then, and the pass count goes on.
void TIAMYearCache::Invalidate() {
  fTableKey.clear();
  fTiltKey = {};
  fDistribKey = {};
}

}  // namespace tarvik
