// The outside generator's client as callers meet it: a fake in place of the Windows component, installed through
// the factory, shows that a year it gives is renormalised onto the site's months and that a failure falls back to
// the program's own generator.
#include <gtest/gtest.h>

#include <memory>

#include "meteo/import/typical_year_readers.h"
#include "meteo/markov_kt.h"
#include "util/core/runtime_env.h"
#include "meteo/outside_generator.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

class TFakeMeteonorm : public TMeteonorm {
 public:
  explicit TFakeMeteonorm(bool aFails) : fFails(aFails) {}
  bool IsAvailable() const override { return true; }
  tErrorRec GetMeteonormData(TMeteo* aMeteo, const tMNImpOptions&, tRegionType) override {
    tErrorRec r;
    if (fFails) {
      r.SetError(efMET_DLL_MNDLLOutputWrongSize);
      return r;
    }
    // A flat year of 1 MJ/m2 every daylight hour and 10 degrees, then renormalised onto the site's months as the
    // client does with the generator's output.
    aMeteo->NewVarMeteo();
    aMeteo->VarMeteo->DateBeg = aMeteo->DateDebF;
    aMeteo->VarMeteo->DateEnd = aMeteo->DateFinF;
    TVarSimul* g = aMeteo->VarMeteo->CreateAndAddVarSimul(viGlobHor, vaHour, vsMeas, smSingle);
    TVarSimul* t = aMeteo->VarMeteo->CreateAndAddVarSimul(viT_Amb, vaHour, vsMeas, smSingle);
    for (int h = 1; h <= g->NValHor; ++h) {
      g->SetValHorSingle(h, (h - 1) % 24 >= 8 && (h - 1) % 24 <= 16 ? 1.0 : 0.0);
      t->SetValHorSingle(h, 10.0);
    }
    RenormToMonthlyValues(*aMeteo, 1, aMeteo->SiteMet);
    RenormToMonthlyValues(*aMeteo, 3, aMeteo->SiteMet);
    aMeteo->SetMetOption(meoMeteonormDll, true);
    return r;
  }

 private:
  bool fFails;
};

struct TFactoryScope {
  explicit TFactoryScope(bool aFails) {
    SetMeteonormFactory([aFails] { return std::make_unique<TFakeMeteonorm>(aFails); });
  }
  ~TFactoryScope() { SetMeteonormFactory({}); }
};

void FillTestSite(TGeoSite& s) {
  s.SiteName = "Fakeville";
  s.Latitude = 46.2 * 0.017453292519943295;
  s.Longitude = 6.15 * 0.017453292519943295;
  s.Altitude = 400;
  s.TimeZone = 1;
  const double glob[13] = {0, 100, 150, 300, 430, 540, 600, 640, 540, 380, 230, 120, 90};
  const double temp[13] = {0, 1, 2, 6, 10, 14, 18, 20, 19, 15, 10, 5, 2};
  for (int m = 1; m <= 12; ++m) {
    s.GlobalM[m] = glob[m];
    s.TempM[m] = temp[m];
  }
  s.SetSiteOption(lgoGlobMDef, true);
  s.SetSiteOption(lgoTempMDef, true);
  s.UpdateYearValues();
}

TEST(OutsideGeneratorClient, AYearFromTheClientMeetsTheSitesMonths) {
  TFactoryScope scope(false);
  TGeoSite site;
  FillTestSite(site);
  TMeteo m;
  const tErrorRec r = m.GetMeteonormDLL(&site, tMNImpOptions{tmnio_UseMthInput}, tRegionType::rtOpen);
  ASSERT_TRUE(r.IsEmpty()) << r.EMessage;
  EXPECT_TRUE(m.isMeteoNormDll());
  TVarSimul* g = m.VarMeteo->VarSimulByIdent(viGlobHor);
  ASSERT_NE(g, nullptr);
  // January's hours add up to the site's 100 MJ/m2.
  double jan = 0;
  for (int h = 1; h <= 31 * 24; ++h) jan += g->ValueN(h, vaHour);
  EXPECT_NEAR(jan, 100.0, 1e-3);
}

// A year the generator makes for a site of its own (not from the site's months) is of the generator's source kind;
// one made from the site's months keeps the site's source.
TEST(OutsideGeneratorClient, TheSourceKindOfTheGeneratedSite) {
  TFactoryScope scope(false);
  for (bool fromMonths : {false, true}) {
    SCOPED_TRACE(fromMonths);
    TGeoSite site;
    FillTestSite(site);
    site.SetSourceType(tSourceTypeMet::stPVGIS);
    site.SourceValM = "My station";
    TMeteo m;
    const tErrorRec r = m.GetMeteonormDLL(&site, fromMonths ? tMNImpOptions{tmnio_UseMthInput} : tMNImpOptions{},
                                          tRegionType::rtOpen);
    ASSERT_TRUE(r.IsEmpty()) << r.EMessage;
    EXPECT_EQ(m.SiteMet.isSourceType(tSourceTypeMet::stMeteonorm81DLL), !fromMonths);
    EXPECT_EQ(m.SiteMet.SourceValM, fromMonths ? "My station" : "MeteoNorm 8.1");
  }
}

TEST(OutsideGeneratorClient, AFailingClientFallsBackToTheProgramsGenerator) {
  // The program's generator draws from the Markov matrices of the read-only data.
  if (RuntimeEnv().DataROPath.empty()) RuntimeEnv().DataROPath = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/";
  ASSERT_TRUE(DefaultMarkovKt().IsLoaded()) << LastDefaultMarkovKtError().EMessage;
  TFactoryScope scope(true);
  TGeoSite probe;
  FillTestSite(probe);
  TMeteo direct;
  // The client's own failure, as the client reports it.
  EXPECT_EQ(direct.GetMeteonormDLL(&probe, tMNImpOptions{tmnio_UseMthInput}, tRegionType::rtOpen).ErrCode,
            efMET_DLL_MNDLLOutputWrongSize);
  TGeoSite site;
  FillTestSite(site);
  TMeteo m;
  const tErrorRec r = m.GenerValSynthe(&site, tRegionType::rtOpen);
  EXPECT_TRUE(r.HasNoFatalError()) << r.EMessage;
  EXPECT_FALSE(m.isMeteoNormDll());
  ASSERT_TRUE(m.VarMeteo);
  EXPECT_NE(m.VarMeteo->VarSimulByIdent(viGlobHor), nullptr);
}

}  // namespace
}  // namespace tarvik
