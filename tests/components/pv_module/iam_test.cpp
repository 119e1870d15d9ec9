/*
 * Compares the factor TIAM returns for an incidence angle with formulas and figures worked out in
 * the tests, for the ASHRAE, Fresnel, Sandia and user profile laws. IAMMode selects the law, and
 * InitProfil then fills the points of IAMProfile for the laws that work from a table. Other tests
 * cover validity checks, comparison, copying, tagged text, export and import. Two fake classes
 * play an array and its sub-arrays, so that averaging by nominal power can be driven through the
 * parent object. Angles are passed in radians, while profile points hold degrees.
 */
#include "components/pv_module/iam.h"
#include "components/converters/sub_array_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "util/files/dos_str.h"

namespace tarvik {
namespace {

// Cut to seven significant digits, so 90 * kDeg is 1.5707961, just short of a right angle.
constexpr double kDeg = 0.01745329;

// With b0 = 0.05 at 60 degrees, 1 / cos is 2 and the result is 1 - 0.05 * 1 = 0.95. Nothing limits
// the result: past about 87 degrees it drops below 0.
double Ashrae(double b0, double deg) { return 1.0 - b0 * (1.0 / std::cos(deg * kDeg) - 1.0); }

// Reflectance of one interface computed here from Snell's law and the Fresnel equations, unpolarised.
double FresnelInterface(double th1, double n1, double n2) {
  // Needs th1 above 0 and a refracted ray. At 0 the ratios below become 0 / 0, and past the
  // critical angle asin gets an argument above 1; both give NaN.
  const double th2 = std::asin(std::sin(th1) * n1 / n2);
  const double rs = std::pow(std::sin(th2 - th1) / std::sin(th2 + th1), 2);
  const double rp = std::pow(std::tan(th2 - th1) / std::tan(th2 + th1), 2);
  return 0.5 * (rs + rp);
}

std::string WriteText(TObjPV& obj) {
  auto s = TDOSStr::FromString({}, dosCreate);
  obj.Write(*s);
  return s->TakeText();
}

TEST(IAM, NewObjectIsDefaultAshrae) {
  TIAM iam;
  EXPECT_EQ(iam.IAMMode, imDefault);
  EXPECT_NEAR(iam.B0_IAM, 0.05, 1e-12);
  EXPECT_EQ(iam.IAMProfile->NPtsEff, 0);
  EXPECT_FALSE(iam.UsesProfile());
}

TEST(IAM, AshraeAgainstHandValues) {
  TIAM iam;
  for (double deg : {0.0, 30.0, 50.0, 60.0, 70.0, 80.0}) {
    const double want = deg == 0 ? 1.0 : Ashrae(0.05, deg);
    EXPECT_NEAR(iam.FacteurIAM(deg * kDeg), want, 1e-12) << deg;
  }
  // A literal figure, so an error shared by TIAM and the Ashrae helper would still show.
  EXPECT_NEAR(iam.FacteurIAM(60 * kDeg), 0.950, 5e-4);
  // Near grazing incidence the law is negative: the factor is limited to 0, and 0 at 90 degrees.
  EXPECT_LT(iam.IAMFactorSimple(88 * kDeg), 0.0);
  // The raw law gives about -0.38 here, since 1 / cos is about 28.7.
  EXPECT_EQ(iam.FacteurIAM(88 * kDeg), 0.0);
  // This angle lies a few 1e-9 beyond pi / 2, where the cosine is negative and the raw law jumps
  // to a large positive value. Limiting the result to 0..1 would give 1, so the angle itself has
  // to be tested.
  EXPECT_EQ(iam.FacteurIAM(1.57079633), 0.0);
}

TEST(IAM, SingleInterfaceMatchesFresnelEquations) {
  const double n = 1.526;
  // Normal incidence: ((n - 1) / (n + 1))^2.
  const double r0 = std::pow((n - 1) / (n + 1), 2);
  // FresnelInterface is undefined at angle 0, hence the closed form: (0.526 / 2.526)^2 = 0.0434.
  EXPECT_NEAR(TIAM::ReflexionElem(pzAver, 0.0, 0.0, 1.0, n), r0, 1e-12);
  for (double deg : {20.0, 45.0, 70.0}) {
    const double th1 = deg * kDeg;
    const double th2 = TIAM::SnellTheta2(th1, 1.0, n);
    EXPECT_NEAR(std::sin(th1), n * std::sin(th2), 1e-12);
    EXPECT_NEAR(TIAM::ReflexionElem(pzAver, th1, th2, 1.0, n), FresnelInterface(th1, 1.0, n), 1e-9) << deg;
  }
  // Beyond the critical angle there is no refracted ray.
  EXPECT_NEAR(TIAM::SnellTheta2(60 * kDeg, 1.526, 1.0), 1.57079633, 1e-12);
}

TEST(IAM, FresnelProfilesAtTheNineAngles) {
  struct Case {
    tIAMMode mode;
    double deg, want;
  };
  const Case cases[] = {
      {imFresnelSmooth, 0, 1.0},    {imFresnelSmooth, 30, 0.998}, {imFresnelSmooth, 50, 0.981},
      {imFresnelSmooth, 60, 0.948}, {imFresnelSmooth, 70, 0.862}, {imFresnelSmooth, 80, 0.636},
      {imFresnelSmooth, 90, 0.0},   {imFresnelAR, 0, 1.0},        {imFresnelAR, 60, 0.962},
      {imFresnelAR, 80, 0.681},     {imFresnelAR, 90, 0.0},
  };
  for (const Case& c : cases) {
    // A new object for each case, so that no profile from the case before can answer for this one.
    TIAM iam;
    iam.IAMMode = c.mode;
    iam.InitProfil();
    ASSERT_EQ(iam.IAMProfile->NPtsEff, 9);
    // Points are numbered from 1, so 0 means that no point has this angle; ASSERT_GE then ends the
    // test before P(k) is read.
    int k = 0;
    for (int i = 1; i <= 9; ++i)
      if (std::fabs(iam.IAMProfile->P(i).X - c.deg) < 1e-9) k = i;
    ASSERT_GE(k, 1) << c.deg;
    EXPECT_NEAR(iam.IAMProfile->P(k).Y, c.want, 5e-4) << int(c.mode) << " at " << c.deg;
    if (c.deg < 90) {
      EXPECT_NEAR(iam.FacteurIAM(c.deg * kDeg), c.want, 5e-4);
    }
  }
}

TEST(IAM, SmoothGlassFactorFromIndependentSlab) {
  // A glass sheet on EVA with one internal reflection, built here from the interface reflectances.
  TIAM iam;
  auto slab = [&](double th) {
    const double n1 = 1.0, n2 = iam.N_Glass, n3 = iam.N_EVA;
    // Follows one polarisation through the sheet. The two are averaged only at the end, because
    // the terms are products of reflectances and a product of averages is not the average of the
    // products.
    auto one = [&](tPolarization pz) {
      const double t1 = TIAM::SnellTheta2(th, n1, n2), t2 = TIAM::SnellTheta2(t1, n2, n3);
      const double a = TIAM::ReflexionElem(pz, th, t1, n1, n2), b = TIAM::ReflexionElem(pz, t1, t2, n2, n3);
      const double c = TIAM::ReflexionElem(pz, t1, th, n2, n1);
      // The share a is reflected at the front. Of the remaining 1 - a, the glass-EVA face reflects
      // b, and 1 - c of that leaves through the front; what c sends back inside is not followed
      // further.
      return a + (1 - a) * b * (1 - c);
    };
    return 0.5 * (one(pzPerp) + one(pzParall));
  };
  for (double deg : {30.0, 60.0, 75.0}) {
    // The factor is relative to normal incidence: the share not reflected at this angle over the
    // share not reflected at 0.
    const double want = (1 - slab(deg * kDeg)) / (1 - slab(0));
    EXPECT_NEAR(iam.IAMFresnel(0, pzAver, deg * kDeg), want, 1e-12);
  }
}

TEST(IAM, SandiaPolynomial) {
  TIAM iam;
  iam.IAMMode = imSandia;
  iam.InitProfil();
  EXPECT_NEAR(iam.FacteurIAM(0), 1.0, 1e-12);
  // The polynomial works in degrees, although IAMSandia is given radians.
  const double d = 60.0;
  const double want = 1 - 0.002438 * d + 3.103e-4 * d * d - 1.246e-5 * std::pow(d, 3) + 2.11e-7 * std::pow(d, 4) -
                      1.36e-9 * std::pow(d, 5);
  EXPECT_NEAR(iam.IAMSandia(0, d * kDeg), want, 1e-12);
  // At 60 degrees the polynomial gives about 0.956, so the limit does not act. It would at 40
  // degrees, where the polynomial gives 1.0024.
  EXPECT_NEAR(iam.FacteurIAM(d * kDeg), std::min(1.0, want), 1e-9);
}

TEST(IAM, UserProfileKeptOrReplaced) {
  TIAM iam;
  iam.IAMMode = imUserProfile;
  // The checks below read through p after InitProfil, so InitProfil must refill this object and
  // not put another in its place.
  TProfile& p = *iam.IAMProfile;
  const double xs[] = {0, 40, 60, 80}, ys[] = {1, 0.99, 0.9, 0.5};
  p.RAZTableC(9);
  for (int k = 0; k < 4; ++k) p.P(k + 1) = {xs[k], ys[k]};
  p.NPtsEff = 4;
  iam.InitProfil();
  ASSERT_EQ(p.NPtsEff, 4);
  EXPECT_NEAR(iam.FacteurIAM(60 * kDeg), 0.9, 1e-9);
  EXPECT_NEAR(iam.FacteurIAM(0), 1.0, 1e-9);
  EXPECT_TRUE(iam.VerifIAM().IsEmpty());
  // Three points: the nine ASHRAE points of b0, the mode staying a user profile.
  p.NPtsEff = 3;
  iam.InitProfil();
  EXPECT_EQ(iam.IAMMode, imUserProfile);
  ASSERT_EQ(p.NPtsEff, 9);
  EXPECT_NEAR(p.P(4).X, 60, 1e-12);
  EXPECT_NEAR(p.P(4).Y, Ashrae(0.05, 60), 1e-12);
}

TEST(IAM, Checks) {
  TIAM iam;
  iam.B0_IAM = 0.12;
  // A b0 of 0.12 passes in the default mode and is reported only once imAshrae is chosen.
  EXPECT_TRUE(iam.VerifIAM().IsEmpty());
  iam.IAMMode = imAshrae;
  EXPECT_EQ(iam.VerifIAM().ErrCode, efIAM_boIrrealistic);
  iam.IAMMode = imNone;
  EXPECT_EQ(iam.VerifIAM().ErrCode, efIAM_ChooseIAMMode);
  iam.IAMMode = imUserProfile;
  TProfile bad(3, 9);
  // Points at 0, 20, 40 and 60 degrees. Each rejected profile differs from the accepted one in a
  // single value: first 0.98 at normal incidence, then a factor of 1.2.
  for (int k = 1; k <= 4; ++k) bad.P(k) = {20.0 * (k - 1), k == 1 ? 0.98 : 0.9};
  bad.NPtsEff = 4;
  EXPECT_FALSE(iam.IsValidProfile(bad));
  bad.P(1).Y = 1.0;
  bad.P(3).Y = 1.2;
  EXPECT_FALSE(iam.IsValidProfile(bad));
  bad.P(3).Y = 0.9;
  EXPECT_TRUE(iam.IsValidProfile(bad));
  EXPECT_EQ(iam.IAMProfile->NPtsEff, 0);  // own profile restored
}

// Comparing two laws must leave both objects as they were.
TEST(IAM, IsEqualChangesNeitherObject) {
  TIAM a, b;
  a.IAMMode = imAshrae;
  a.B0_IAM = 0.0505;
  // imAshrae and imDefault count as the same law, and 0.0505 against 0.05 is within the tolerance.
  EXPECT_EQ(a.IsEqual(b, 0xFF), 0u);
  EXPECT_EQ(a.IAMMode, imAshrae);
  b.B0_IAM = 0.07;
  EXPECT_EQ(b.IsEqual(a, 0xFF), 4u);  // same (default) law, b0 differs
  b.IAMMode = imSandia;
  b.BSandia[2] = 1e-3;
  // Only the bit for the Sandia coefficients is looked at, as other differences may set their own
  // bits.
  EXPECT_EQ(b.IsEqual(a, 0) & 32u, 32u);
}

TEST(IAM, TaggedRoundTrip) {
  TIAM a;
  a.IAMMode = imFresnelAR;
  a.N_Glass = 1.5;
  a.InitProfil();
  const std::string text = WriteText(a);
  EXPECT_NE(text.find("IAMMode=FresnelAR"), std::string::npos) << text;
  EXPECT_NE(text.find("IAMProfile=TCubicProfile"), std::string::npos) << text;
  // The Fresnel law does not use b0, so it is not stored.
  EXPECT_EQ(text.find("B0_IAM"), std::string::npos);
  TIAM b;
  auto s = TDOSStr::FromString(text);
  const tErrorRec rec = b.Read(*s);
  EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage;
  EXPECT_EQ(b.IAMMode, imFresnelAR);
  EXPECT_EQ(a.IsEqual(b, 0x1E), 0u);
  EXPECT_NEAR(b.FacteurIAM(80 * kDeg), a.FacteurIAM(80 * kDeg), 1e-5);

  // The mode name is accepted with its prefix as well.
  std::string pref = text;
  // 17 is the length of "IAMMode=FresnelAR".
  pref.replace(pref.find("IAMMode=FresnelAR"), 17, "IAMMode=imFresnelAR");
  TIAM c;
  auto s2 = TDOSStr::FromString(pref);
  c.Read(*s2);
  EXPECT_EQ(c.IAMMode, imFresnelAR);
}

TEST(IAM, CopyInst) {
  TIAM a, b;
  a.IAMMode = imSandia;
  a.BSandia[0] = -0.003;
  a.InitProfil();
  b.CopyInst(a);
  EXPECT_EQ(b.IsEqual(a, 0x1E), 0u);
  // b is queried without an InitProfil of its own, so the copy has to be usable as it stands.
  EXPECT_NEAR(b.FacteurIAM(50 * kDeg), a.FacteurIAM(50 * kDeg), 1e-12);
}

// A sub-array as the array's IAM sees it: its nominal power and its own law (a three-point profile).
class TFakeSubArray : public TSubArrayView {
 public:
  TFakeSubArray(double aPNomKW, double aFactorAt50) : fPNom(aPNomKW) {
    fIAM.IAMMode = imUserProfile;
    TProfile& p = *fIAM.IAMProfile;
    p.P(1) = {0, 1};
    p.P(2) = {50, aFactorAt50};
    p.P(3) = {90, 0};
    p.NPtsEff = 3;
    // Compiled directly: InitProfil would replace a user profile of three points by the ASHRAE
    // ones.
    p.Compile(45453);
  }
  int32_t OptIN_NModSerieEff(int32_t, int32_t) const override { return 1; }
  int32_t OptINNModParall() const override { return 1; }
  double VAbsMaxArray(bool) const override { return 0; }
  double PNomPVkW() const override { return fPNom; }
  const TIAM* SubArrayIAM() const override { return &fIAM; }
  double fPNom;
  TIAM fIAM;
};

// TObjPV lets it be the parent of a TIAM; TArrayView gives access to the sub-arrays.
class TFakeArray : public TObjPV, public TArrayView {
 public:
  TFakeArray() : TObjPV(pvNone) {}
  int32_t NSubArrayViews() const override { return static_cast<int32_t>(Subs.size()); }
  const TSubArrayView* SubArrayView(int32_t k) const override {
    // k counts from 1; anything outside 1..count gives nullptr, so SubArrayEff is null for an
    // empty array.
    return k >= 1 && k <= NSubArrayViews() ? Subs[static_cast<size_t>(k - 1)] : nullptr;
  }
  const TSubArrayView* SubArrayEff() const override { return SubArrayView(1); }
  double NInverterTot() const override { return 0; }
  // Not owned: the sub-arrays must outlive the array's use of them.
  std::vector<const TSubArrayView*> Subs;
};

TEST(IAM, ArrayAveragesItsSubArraysByNominalPower) {
  // 100 kWp at 0.90 and 300 kWp at 0.95 (at 50 degrees): (90 + 285) / 400 = 0.9375.
  const TFakeSubArray a(100, 0.90), b(300, 0.95);
  TFakeArray arr;
  arr.Subs = {&a, &b};
  TIAM iam(&arr);
  // The IAM's own default law would give about 0.972 here, so 0.9375 can only come from the
  // sub-arrays.
  EXPECT_NEAR(iam.FacteurIAM(50 * kDeg), 0.9375, 1e-9);
  // At normal incidence every law gives 1, at and beyond 90 degrees 0.
  EXPECT_NEAR(iam.FacteurIAM(0), 1.0, 1e-12);
  EXPECT_EQ(iam.FacteurIAM(kIAMAngleMax), 0.0);
  // Without nominal power the mean is undefined: the array's own law (ASHRAE b0 0.05: 0.95 at 60 degrees).
  const TFakeSubArray none(0, 0.5);
  arr.Subs = {&none};
  EXPECT_NEAR(iam.FacteurIAM(60 * kDeg), 0.95, 1e-6);
  // An IAM of anything else is its own law.
  TIAM alone;
  // The own law gives about 0.998 at 0.3 rad; an exact 1 shows that the average without a parent
  // is neutral and does not fall back on that law.
  EXPECT_EQ(alone.IAMFactorAverage(0.3), 1.0);
}

// The law follows whatever parent the IAM is given, however it is given: its parent at construction, a new one set
// later, none, or the one a copy takes over from its source.
TEST(IAM, AveragesFollowTheCurrentParent) {
  const TFakeSubArray a(100, 0.90), b(300, 0.95);
  TFakeArray arr;
  arr.Subs = {&a, &b};
  const double own = Ashrae(0.05, 50);  // the default law at 50 degrees
  TIAM iam;
  EXPECT_NEAR(iam.FacteurIAM(50 * kDeg), own, 1e-6);
  iam.SetParentObj(&arr);
  EXPECT_NEAR(iam.FacteurIAM(50 * kDeg), 0.9375, 1e-9);
  TFakeArray other;
  const TFakeSubArray c(50, 0.80);
  other.Subs = {&c};
  iam.SetParentObj(&other);
  EXPECT_NEAR(iam.FacteurIAM(50 * kDeg), 0.80, 1e-9);
  iam.SetParentObj(nullptr);
  EXPECT_NEAR(iam.FacteurIAM(50 * kDeg), own, 1e-6);
  TIAM child(&arr), copy;
  copy.CopyInst(child);
  EXPECT_EQ(copy.GetParentObj(), &arr);
  EXPECT_NEAR(copy.FacteurIAM(50 * kDeg), 0.9375, 1e-9);
  TIAM plain;
  // The source has no parent, and the copy takes over that too: child loses arr and returns to its
  // own law.
  child.CopyInst(plain);
  EXPECT_EQ(child.GetParentObj(), nullptr);
  EXPECT_NEAR(child.FacteurIAM(50 * kDeg), own, 1e-6);
}

TEST(IAM, TextExport) {
  TIAM iam;
  const std::string line = iam.ExportAsLine();
  // The separator is the thread's list separator.
  const char sep = line[3];
  // The first field, "0.0", takes three characters, which is why index 3 holds the separator.
  std::string want = "0.0;1.000;30.0;0.992;50.0;0.972;60.0;0.950;";
  for (char& c : want)
    if (c == ';') c = sep;
  EXPECT_EQ(line.substr(0, want.size()), want);
  const std::string cols = iam.ExportAsColumns(10);
  EXPECT_NE(cols.find("90.0"), std::string::npos);
  int rows = 0;
  for (size_t p = cols.find("\r\n"); p != std::string::npos; p = cols.find("\r\n", p + 1)) ++rows;
  EXPECT_EQ(rows, 12);  // comment, title, ten angles
  EXPECT_EQ(TIAM().ExportAsColumns(0).empty(), false);
  TIAM none;
  none.IAMMode = imNone;
  none.InitProfil();
  EXPECT_EQ(none.ExportAsLine(), "");
}

TEST(IAM, ImportFromText) {
  // Builds a header and n lines at a0, a0 + 10 and so on; the first factor is 1, the others f.
  auto pairs = [](int n, double f = 0.9, double a0 = 0) {
    std::string s = "Angle;IAM\r\n";
    for (int k = 0; k < n; ++k) s += std::to_string(a0 + 10.0 * k) + ";" + std::to_string(k == 0 ? 1.0 : f) + "\r\n";
    return s;
  };
  TIAM iam;
  EXPECT_EQ(iam.GetFromText("", 0), kIAMClipEmpty);
  EXPECT_EQ(iam.GetFromText(pairs(5), 0), kIAMClipTooFew);
  // The result can combine several flags, so this and the next two checks mask out the one they
  // are after.
  EXPECT_EQ(iam.GetFromText(pairs(10), 0) & kIAMClipTooMany, kIAMClipTooMany);
  EXPECT_EQ(iam.GetFromText(pairs(7, 1.02), 0) & kIAMClipBadFactor, kIAMClipBadFactor);
  // These angles run from 31 to 91 degrees.
  EXPECT_EQ(iam.GetFromText(pairs(7, 0.9, 31), 0) & kIAMClipBadAngle, kIAMClipBadAngle);
  // None of the rejected texts may have changed the mode.
  EXPECT_EQ(iam.IAMMode, imDefault);
  EXPECT_EQ(iam.GetFromText(pairs(7), 1), 0);
  EXPECT_EQ(iam.IAMMode, imUserProfile);
  ASSERT_EQ(iam.IAMProfile->NPtsEff, 7);
  EXPECT_NEAR(iam.IAMProfile->P(7).X, 60, 1e-9);
  // 45 degrees lies between two points of 0.9, with equal neighbours on either side.
  EXPECT_NEAR(iam.FacteurIAM(45 * kDeg), 0.9, 1e-6);
}

TEST(IAM, DefaultLawOfFrontSurface) {
  // An undefined surface gives the mode that a new TIAM starts with.
  EXPECT_EQ(TIAM::IAMModeDefault(fsNotDef), imDefault);
  EXPECT_EQ(TIAM::IAMModeDefault(fsNormalGlass), imFresnelSmooth);
  EXPECT_EQ(TIAM::IAMModeDefault(fsTextured), imFresnelAR);
  EXPECT_EQ(TIAM::IAMModeDefault(fsPlastic), imFresnelSmooth);
}

}  // namespace
}  // namespace tarvik
