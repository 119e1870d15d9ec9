// The grid pre-sizing model on a plane receiving 500 MJ/m² every month, by hand: the factors of a polycrystalline
// (10.5 %), ventilated (0.95) array with the default wiring (0.95), incidence (0.97) and inverter (0.92) factors
// give 0.95 x 0.95 x 0.97 x 0.92 = 0.805391, so 10 kWp deliver 500 x 10 x 0.805391 = 4026.955 MJ a month,
// 48323.46 MJ = 13.42318 MWh a year, on 10 / 0.105 = 95.238 m².
#include <gtest/gtest.h>

#include <memory>

#include "tools/presizing/dimens_grid.h"
#include "base/environment/init_var.h"
#include "common/legacy_bytes.h"
#include "tools/presizing/presizing_legacy_fixture.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

void FlatPlane(TDimensGrid& g, double aMJ) {
  for (int m = 0; m < 12; ++m) {
    g.Meteo.DirectMens[4][static_cast<size_t>(m)] = aMJ * 0.6;
    g.Meteo.DiffusMens[4][static_cast<size_t>(m)] = aMJ * 0.4;
  }
  g.Meteo.DirectMens[4][12] = aMJ * 0.6 * 12;
  g.Meteo.DiffusMens[4][12] = aMJ * 0.4 * 12;
}

TEST(DimensGrid, SizesFromTheQuantityGiven) {
  const struct {
    const char* what;
    uint8_t given, module, technology;  // the quantity given (1 area, 2 power, 3 energy), module kind, technology
    double area, pnom, energy;          // given
    double wantArea, wantPNom, wantMWh;  // by hand
  } cases[] = {
      {"power", 2, 1, 2, 0, 10, 0, 95.238, 10, 13.42318},
      {"area", 1, 1, 2, 95.238095, 0, 0, 95.238, 10, 13.42318},
      {"energy", 3, 1, 2, 0, 0, 13.42318, 95.238, 10, 13.42318},
      {"area below 1 m2 raised", 1, 1, 2, 0.4, 0, 0, 1, 0.105, 0.140943},
      {"translucent: half the cells, twice the area", 2, 2, 2, 0, 10, 0, 190.476, 10, 13.42318},
      {"technology 7 read as thin film", 2, 1, 7, 0, 10, 0, 166.667, 10, 13.42318},
  };
  for (const auto& c : cases) {
    TDimensGrid g;
    FlatPlane(g, 500);
    g.TypeSpec = c.given;
    g.TypeModule = c.module;
    g.Technology = c.technology;
    g.SurfActive = c.area;
    g.ArrayPNom = c.pnom;
    g.AnnualYield = c.energy;
    g.CalculSysteme();
    EXPECT_NEAR(g.SurfActive, c.wantArea, 1e-3) << c.what;
    EXPECT_NEAR(g.ArrayPNom, c.wantPNom, 1e-5) << c.what;
    EXPECT_NEAR(g.AnnualYield, c.wantMWh, 1e-5) << c.what;
    EXPECT_EQ(g.Technology, c.technology) << c.what;  // kept as read
    double sum = 0;
    for (int m = 1; m <= 12; ++m) sum += g.EOutOndul[static_cast<size_t>(m)];
    EXPECT_NEAR(sum, g.AnnualYield * 3600, 1e-6) << c.what;
    EXPECT_NEAR(g.EOutOndul[13], g.AnnualYield * 3600, 1e-6) << c.what;
  }
}

TEST(DimensGrid, NoIrradiationKeepsTheDivisionsDefined) {
  // Less than 1 MJ a year for 1 kWp: the yearly sum is taken as 1 MJ, and the power follows from it.
  TDimensGrid g;
  FlatPlane(g, 0);
  g.TypeSpec = 3;
  g.AnnualYield = 2;
  g.CalculSysteme();
  EXPECT_DOUBLE_EQ(g.ArrayPNom, 2 / (1.0 / 3600));
  EXPECT_DOUBLE_EQ(g.EOutOndul[13], 2 * 3600.0);
}

TEST(DimensGrid, StoredFormReadsBack) {
  TDimensGrid g;
  g.Site.SiteName = "Greensboro";
  g.Site.Latitude = 36.1 * 3.14159265358979323846 / 180;
  g.Meteo.OrientParams().Tilt = 30 * 3.14159265358979323846 / 180;
  g.Meteo.OrientParams().Azim = 10 * 3.14159265358979323846 / 180;
  g.TypeSpec = 2;
  g.Technology = 1;
  g.Mounting = 3;
  g.ArrayPNom = 12.5;
  g.EfficModule[3] = 0.07;
  std::unique_ptr<TDOSStr> out = TDOSStr::FromString({}, dosCreate);
  g.Write(*out);
  const std::string text = out->Text();
  EXPECT_NE(text.find("PVObject_=pvDimensGrid"), std::string::npos) << text;
  EXPECT_NE(text.find("PlaneTilt=30.0"), std::string::npos) << text;
  TDimensGrid back;
  auto in = TDOSStr::FromString(text);
  const tErrorRec r = back.Read(*in);
  EXPECT_TRUE(r.HasNoFatalError()) << r.EMessage;
  EXPECT_EQ(back.TypeSpec, 2);
  EXPECT_EQ(back.Technology, 1);
  EXPECT_EQ(back.Mounting, 3);
  EXPECT_DOUBLE_EQ(back.ArrayPNom, 12.5);
  EXPECT_DOUBLE_EQ(back.EfficModule[3], 0.07);
  EXPECT_EQ(back.Site.SiteName, "Greensboro");
  EXPECT_NEAR(back.Meteo.OrientParams().Tilt, g.Meteo.OrientParams().Tilt, 1e-6);  // 30.0 deg as written
  // The monthly meteo computes on the plane's instant orientation: the one stored, not a new model's.
  EXPECT_NEAR(back.Meteo.OrientParams().InstTilt, g.Meteo.OrientParams().Tilt, 1e-6);
  EXPECT_NEAR(back.Meteo.OrientParams().InstAzim, g.Meteo.OrientParams().Azim, 1e-6);
}

TEST(DimensGrid, OlderUntaggedLayout) {
  using namespace tarvik_testing::legacy;
  // The monthly meteo part, the choices (energy given, custom modules, thin film, flat roof, ventilated, a reserve
  // byte), 32 reals from SurfActive to Duration, the record end.
  std::string bytes = Header("DimensGrid", "Old roof", "3.20") + PresizingMeteoPart(0.5, 0.125, "Roof site");
  bytes += Bytes({3, 2, 3, 1, 2, 0});
  double r[32];
  for (int k = 0; k < 32; ++k) r[k] = 0.5 + k;
  r[7] = 0.125, r[8] = 0.125, r[9] = 0.0625;  // module efficiencies
  for (double v : r) bytes += Real48(v);
  bytes += CLN();
  TDimensGrid g;
  auto in = TDOSStr::FromBytes(bytes);
  const tErrorRec rec = g.Read(*in);
  EXPECT_TRUE(rec.HasNoFatalError()) << rec.EMessage;
  EXPECT_FALSE(g.UsesTags);
  EXPECT_EQ(g.Site.SiteName, "Roof site");
  EXPECT_DOUBLE_EQ(g.Meteo.OrientParams().Azim, 0.125);
  EXPECT_EQ(g.TypeSpec, 3);
  EXPECT_EQ(g.TypeModule, 2);
  EXPECT_EQ(g.Technology, 3);
  EXPECT_EQ(g.Mounting, 1);
  EXPECT_EQ(g.Ventilation, 2);
  EXPECT_DOUBLE_EQ(g.SurfActive, 0.5);
  EXPECT_DOUBLE_EQ(g.EfficModule[3], 0.0625);
  EXPECT_DOUBLE_EQ(g.TemperCorr[1], 10.5);
  EXPECT_DOUBLE_EQ(g.Duration, 31.5);
  // Cut inside the reals: an error, not a half-read object taken as good.
  TDimensGrid cut;
  auto in2 = TDOSStr::FromBytes(bytes.substr(0, bytes.size() - 60));
  EXPECT_TRUE(cut.Read(*in2).HasErrorOrWarning());
}

TEST(DimensGrid, LoanRateFlowsBackIntoThePreferences) {
  std::unique_ptr<TInitVar> saved = std::move(InitVar);
  InitVar = std::make_unique<TInitVar>();
  InitVar->LastRate = 350;
  {
    TDimensGrid g;
    EXPECT_DOUBLE_EQ(g.TauxInteret, 3.5);
    g.TauxInteret = 4.25;
  }
  EXPECT_EQ(InitVar->LastRate, 425);
  // A model freed as it was taken (read from a file, copied, made new) leaves the rate the user last typed.
  std::string stored;
  {
    TDimensGrid g;
    g.TauxInteret = 7.5;
    std::unique_ptr<TDOSStr> out = TDOSStr::FromString({}, dosCreate);
    g.Write(*out);
    stored = out->Text();
    InitVar->LastRate = 425;
  }
  EXPECT_EQ(InitVar->LastRate, 750);
  InitVar->LastRate = 425;
  {
    TDimensGrid read;
    auto in = TDOSStr::FromString(stored);
    ASSERT_TRUE(read.Read(*in).HasNoFatalError());
    ASSERT_DOUBLE_EQ(read.TauxInteret, 7.5);
    TDimensGrid copy;
    copy.CopyInst(read);
    const std::unique_ptr<TTaggedObject> fresh = read.NewInstance();
  }
  EXPECT_EQ(InitVar->LastRate, 425);
  InitVar.reset();
  { TDimensGrid withoutPreferences; }  // nothing to write back into
  InitVar = std::move(saved);
}

}  // namespace
}  // namespace tarvik
