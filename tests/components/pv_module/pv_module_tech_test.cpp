// Technology rules and defaults of the PV module, checked against the values of the technology table and hand
// calculations.
#include <cmath>

#include <gtest/gtest.h>

#include "base/environment/params.h"
#include "components/pv_module/pv_module.h"

namespace tarvik {
namespace {

// Sets a few public fields on a fresh TPVModule, Technol above all, and compares what its query
// methods return with literals or with formulas worked out in the test. The modules are local to
// each test, but EGap and IoMin_pA read the process-wide parameters, so the test that edits those
// puts them back. Some calls also write to the module: SetParamsDefault, RShunt_0Default and the
// remark queries change fields or flags that later checks in the same test read.
struct TechRow {
  tModTechnol Technol;
  double EGap;
  double Gamma;
  // Holds what GammaT divides by, not a result: GammaT(2.8) must give 2.8 / 2 = 1.4 for the tandem
  // row and 2.8 / 2.5 = 1.12 for the triple one.
  double GammaDivisor;
  double MuPmpp;
  // The flags are not exclusive: the amorphous rows are thin film too, while mtGaInP2GaAsGe and
  // the unspecified rows have none of the three.
  bool Crystalline, Amorphous, ThinFilm;
};

TEST(PVModuleTech, TableValuesPerTechnology) {
  const TechRow rows[] = {
      {mteNone, 1.12, 1.3, 1, 0.4, false, false, false},
      {mtSiMono, 1.12, 1.3, 1, 0.42, true, false, false},
      {mtSiPoly, 1.12, 1.35, 1, 0.42, true, false, false},
      {mtSiEFG, 1.12, 1.35, 1, 0.42, true, false, false},
      {mtasiH_Single, 1.7, 1.4, 1, 0.22, false, true, true},
      {mtasiH_Tandem, 1.7, 2.8, 2, 0.22, false, true, true},
      {mtasiH_Tripple, 1.7, 4.2, 2.5, 0.22, false, true, true},
      {mtuCSi_aSiH, 1.7, 2.8, 2, 0.22, false, true, true},
      {mtCdTe, 1.5, 1.5, 1, 0.25, false, false, true},
      {mtCIS, 1.03, 1.5, 1, 0.37, false, false, true},
      {mtCSG, 1.15, 1.3, 1, 0.4, true, false, false},
      {mtHIT, 1.12, 1.3, 1, 0.42, true, false, false},
      {mtGaAs, 1.35, 1.2, 1, 0.4, true, false, false},
      {mtGaInP2GaAsGe, 1.35, 1.2, 3, 0.05, false, false, false},
      {mtOrganic, 1.12, 1.3, 1, 0.4, false, false, true},
      {mtNotSpec, 1.12, 1.3, 1, 0.4, false, false, false},
  };
  TPVModule m;
  for (const TechRow& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.Technol));
    // One module serves all rows, so the answers must follow Technol at the time of the call; a
    // value kept from the row before would fail here.
    m.Technol = r.Technol;
    EXPECT_DOUBLE_EQ(m.EGap(), r.EGap);
    EXPECT_DOUBLE_EQ(m.GammaDefault(), r.Gamma);
    EXPECT_DOUBLE_EQ(m.GammaT(2.8), 2.8 / r.GammaDivisor);
    EXPECT_DOUBLE_EQ(m.muPmppDefault(), r.MuPmpp);
    EXPECT_EQ(m.IsCrystalline(), r.Crystalline);
    EXPECT_EQ(m.IsAmorphous(), r.Amorphous);
    EXPECT_EQ(m.IsThinFilm(), r.ThinFilm);
    // A single technology departs from the 0.1 floor, which is why it has no column in the table.
    EXPECT_DOUBLE_EQ(m.IoMin_pA(), r.Technol == mtGaInP2GaAsGe ? 0.01 : 0.1);
  }
}

// The band gap and the saturation-current floor are read again once the hidden parameters are edited, though
// every evaluation asks for them.
TEST(PVModuleTech, SaturationLawFollowsAnEditOfTheParameters) {
  TParams saved;
  saved.CopyInst(GlobalParams());
  // The destructor also runs when an ASSERT leaves the test early, so the edited parameters cannot
  // reach other tests. It is declared after the saved copy and therefore destroyed before it,
  // which keeps the reference valid.
  struct TRestore {
    const TParams& From;
    ~TRestore() { SetGlobalParams(From); }
  } restore{saved};
  TPVModule m;
  m.Technol = mtSiMono;
  // Reading both values before the edit matters: anything the module keeps from these calls has to
  // give way to the new parameters below.
  ASSERT_DOUBLE_EQ(m.EGap(), 1.12);
  ASSERT_DOUBLE_EQ(m.IoMin_pA(), 0.1);
  TParams changed;
  // Starting from a full copy leaves every other entry as it was, so CdTe still finds its 1.5
  // further down.
  changed.CopyInst(saved);
  ASSERT_TRUE(changed.Add(pi_EGap_SiMono, 1.2));
  ASSERT_TRUE(changed.Add(pi_IoMin_pA, 0.5));
  SetGlobalParams(changed);
  EXPECT_DOUBLE_EQ(m.EGap(), 1.2);
  EXPECT_DOUBLE_EQ(m.IoMin_pA(), 0.5);
  m.Technol = mtCdTe;  // another technology, the same table
  EXPECT_DOUBLE_EQ(m.EGap(), 1.5);
  SetGlobalParams(saved);
  m.Technol = mtSiMono;
  EXPECT_DOUBLE_EQ(m.EGap(), 1.12);
  EXPECT_DOUBLE_EQ(m.IoMin_pA(), 0.1);
}

TEST(PVModuleTech, BuiltInVoltage) {
  TPVModule m;
  m.Technol = mtSiMono;
  EXPECT_DOUBLE_EQ(m.Vbi(), 0.9);
  m.Technol = mtasiH_Tandem;
  EXPECT_DOUBLE_EQ(m.Vbi(60), 1.8);
  m.Technol = mtasiH_Tripple;
  EXPECT_DOUBLE_EQ(m.Vbi(), 2.7);
  m.Technol = mtasiH_Single;
  // Cell count and Vmp are given only for this last technology, whose voltage is Vmp per cell plus
  // 0.45, held at 1.1 or more.
  m.NCelS = 100;
  m.Vmp = 50;  // 0.5 V per cell + 0.45 = 0.95, below the 1.1 floor
  EXPECT_DOUBLE_EQ(m.Vbi(), 1.1);
  m.Vmp = 80;  // 0.8 + 0.45
  EXPECT_DOUBLE_EQ(m.Vbi(), 1.25);
}

TEST(PVModuleTech, RecombinationOnlyForAmorphousAndCdTe) {
  TPVModule m;
  m.Technol = mtCdTe;
  EXPECT_TRUE(m.UsesRecombD2MuTau());
  // External parameters switch the recombination term off even for CdTe. The bit is cleared again
  // before the CIS check, so that the answer there comes from the technology alone.
  m.SetCalculBit(kPVMExternalParams, true);
  EXPECT_FALSE(m.UsesRecombD2MuTau());
  m.SetCalculBit(kPVMExternalParams, false);
  m.Technol = mtCIS;
  EXPECT_FALSE(m.UsesRecombD2MuTau());
}

TEST(PVModuleTech, VocCoefficientInPercent) {
  TPVModule m;
  m.Voc = 40;
  m.muVocSpec = kPVUndef;
  EXPECT_DOUBLE_EQ(m.muVocSpecPC(), kPVUndef);
  m.muVocSpec = -100;
  // The percentage is muVocSpec / (10 x Voc): -100 / 400 = -0.25. The undefined marker goes
  // through both conversions unscaled.
  EXPECT_DOUBLE_EQ(m.muVocSpecPC(), -0.25);
  EXPECT_DOUBLE_EQ(m.muVocSpecFromPC(-0.25), -100);
  EXPECT_DOUBLE_EQ(m.muVocSpecFromPC(kPVUndef), kPVUndef);
}

TEST(PVModuleTech, SetParamsDefaultFillsMissingValues) {
  TPVModule m;
  m.Technol = mtSiPoly;
  m.ISC = 9;
  // Each value from here to RShuntExp is missing or out of range and must be replaced, the reverse
  // voltage because it is positive. BRev comes from ISC: 9 x 1.2 = 10.8.
  m.NDiode = 0;
  m.NCelS = 72;
  m.VRevDiode = 0.5;
  m.BRev = 0;
  m.RShuntExp = 1.0;
  m.SetParamsDefault(false);
  EXPECT_EQ(m.NDiode, 3);
  EXPECT_DOUBLE_EQ(m.VRevDiode, -0.7);
  EXPECT_DOUBLE_EQ(m.BRev, 9 * 1.2);
  EXPECT_DOUBLE_EQ(m.RShuntExp, 5.5);
  // The first call left 3 here; zero makes the count missing again, and 20 cells then get one
  // diode where 72 got three.
  m.NDiode = 0;
  m.NCelS = 20;
  m.SetParamsDefault(false);
  EXPECT_EQ(m.NDiode, 1);

  // Forced: the option bits follow the technology and the Pmpp coefficient.
  m.Technol = mtasiH_Tandem;
  m.muPMaxReq = kPVUndef;
  m.SetParamsDefault(true);
  EXPECT_TRUE(m.CalculBit(kPVMRSh0Default));
  EXPECT_TRUE(m.CalculBit(kPVMSpectralCorr));
  EXPECT_FALSE(m.UsesCorrmuGamma());
  EXPECT_TRUE(m.UsesD2MuTauDefault());
  m.Technol = mtSiMono;
  m.muPMaxReq = -0.4;
  // The module still carries the bits set for the tandem technology, so this call must clear bits
  // as well as set them.
  m.SetParamsDefault(true);
  EXPECT_FALSE(m.CalculBit(kPVMSpectralCorr));
  EXPECT_TRUE(m.UsesCorrmuGamma());
  EXPECT_FALSE(m.CalculBit(kPVMThinFilmD2MuTau));
}

TEST(PVModuleTech, ShuntDefaults) {
  TPVModule m;
  m.Technol = mtSiMono;
  m.Vmp = 31.2;
  m.ISC = 9.2;
  m.Imp = 8.7;
  EXPECT_DOUBLE_EQ(m.RShuntDefault(), 300);  // 5 x 31.2 / 0.5 = 312 -> multiple of 50
  m.Technol = mtCdTe;
  EXPECT_DOUBLE_EQ(m.RShuntDefault(), 190);  // 3 x 31.2 / 0.5 = 187.2 -> multiple of 10

  m.Rshunt = 300;
  m.RShuntExp = 0;
  m.Technol = mtSiMono;
  // The dark value is 4 x 300 here and 12 x 300 for CdTe. The call also writes to the module: the
  // zero exponent becomes 5.5.
  EXPECT_DOUBLE_EQ(m.RShunt_0Default(), 1200);
  EXPECT_DOUBLE_EQ(m.RShuntExp, 5.5);
  m.Technol = mtCdTe;
  EXPECT_DOUBLE_EQ(m.RShunt_0Default(), 3600);
}

TEST(PVModuleTech, ShuntLawAgainstHandValues) {
  TPVModule m;
  m.Rshunt = 300;
  m.RShunt_0 = 1200;
  m.RShuntExp = 5.5;
  m.GRef = 1000;
  const double e = std::exp(-5.5);
  // The base is chosen so that the exponential passes through Rshunt exactly at GRef. Here it is
  // about 296.3, and at 200 W/m² the law gives 296.3 + 903.7 x 0.3329 = 597.1.
  const double base = (300 - 1200 * e) / (1 - e);
  EXPECT_NEAR(m.RShuntEff(0), 1200, 1e-9);
  EXPECT_NEAR(m.RShuntEff(200), base + (1200 - base) * std::exp(-1.1), 1e-9);
  EXPECT_NEAR(m.RShuntEff(200), 597.12, 0.01);
  EXPECT_NEAR(m.RShuntEff(1000), 300, 1e-9);
  m.RShuntExp = 1.1;
  // With so small an exponent the law is not applied and Rshunt is returned; the formula would
  // have given about 934.
  EXPECT_DOUBLE_EQ(m.RShuntEff(200), 300);
  m.RShuntExp = 5.5;
  m.RShunt_0 = 300;
  EXPECT_DOUBLE_EQ(m.RShuntEff(0), 300);
}

TEST(PVModuleTech, ShuntChi2OnMeasuredProfile) {
  TPVModule m;
  m.Rshunt = 300;
  m.RShunt_0 = 1200;
  m.RShuntExp = 5.5;
  EXPECT_DOUBLE_EQ(m.RShuntMesChi2(1200, 5.5), 0.0);  // no profile
  m.RpMesure = std::make_unique<TProfile>(1);
  m.RpMesure->AddPoint(0, 1100);
  m.RpMesure->AddPoint(1000, 310);
  // Law with Rp0 = 1200: 1200 at 0 and 300 at 1000 -> deviations 100 and -10.
  EXPECT_NEAR(m.RShuntMesChi2(1200, 5.5), (100.0 * 100 + 10.0 * 10) / 2, 1e-6);
  EXPECT_DOUBLE_EQ(m.RShunt_0, 1200);
  EXPECT_DOUBLE_EQ(m.RShuntExp, 5.5);
}

TEST(PVModuleTech, RemarkProperties) {
  TPVModule m;
  m.Commercial->Remarks = {"Frame: black", "AC Module with INV-250 of (XYZ)", ""};
  m.SetSpecificitiesFromRemarks();
  EXPECT_TRUE(m.IsACModule());
  EXPECT_FALSE(m.IsMaximModule());
  // For this remark, 4 selects the name before "of", while 2 and 6 select the text in parentheses.
  EXPECT_EQ(m.GetACModuleInverter(4), "INV-250");
  EXPECT_EQ(m.GetACModuleInverter(2), "XYZ");
  EXPECT_EQ(m.GetACModuleInverter(6), "XYZ");

  m.Commercial->Remarks = {"ac module, integrated inverter"};
  m.SetSpecificitiesFromRemarks();
  EXPECT_TRUE(m.IsACModule());
  EXPECT_EQ(m.GetACModuleInverter(5), "");
  // The query that found no inverter name has cleared the flag, so the check before it and this
  // one cannot change places.
  EXPECT_FALSE(m.IsACModule());

  m.Commercial->Remarks = {"Maxim optimizer,MX-100"};
  m.SetSpecificitiesFromRemarks();
  EXPECT_TRUE(m.IsMaximModule());
  EXPECT_EQ(m.GetMaximOptimizer(0), "MX-100");
  EXPECT_EQ(m.Commercial->Remarks[0], "Maxim optimizer,MX-100");  // a query leaves the remark as written
  m.Commercial->Remarks = {"Maxim optimizer"};
  // The optimizer name is what follows the comma. Without one the query returns an empty text and
  // drops the flag still set from the former remark.
  EXPECT_EQ(m.GetMaximOptimizer(0), "");
  EXPECT_FALSE(m.IsMaximModule());
}

}  // namespace
}  // namespace tarvik
