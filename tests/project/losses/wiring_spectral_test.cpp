// DC wiring resistance and spectral correction: hand-computed figures and the published coefficient sets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/objects/commercial.h"
#include "components/pv_module/pv_module.h"
#include "project/losses/spectral_correction.h"
#include "project/losses/wiring_resistance.h"
#include "simvars/var_simul_list.h"
#include "util/core/error_list.h"
#include "util/files/dos_str.h"
#include "util/tags/tags_object_list.h"

namespace tarvik {
namespace {

// Stands in for the sub-array with plain fields that a test can set before or after the wiring
// object is built on it. By default it is one string of 9 A working into 10 Ω, with MPP tracking.
// ResLoadMPP ignores its two arguments, so the load does not depend on the operating conditions.
struct TFakeWiringSubArray : TWiringSubArray {
  double Imp = 9, IMax = 9, Inom = 9, RMpp = 10;
  int32_t NStr = 1;
  bool Mppt = true;
  double ModuleImp() const override { return Imp; }
  double ModuleIMax() const override { return IMax; }
  int32_t NStringCh() const override { return NStr; }
  double INom() const override { return Inom; }
  double ResLoadMPP(double, double) const override { return RMpp; }
  bool ConverterIsMPPT() const override { return Mppt; }
};

TEST(WiringResistance, AdmissibleCurrentOfSections) {
  TWiringResistance w;
  // 13.5 x 1.5^0.625 for copper; above the 300 mm² limit the current grows linearly with the section.
  EXPECT_NEAR(w.MaxCurrent(1), 17.394, 0.001);
  // The power law gives 13.5 x 300^0.625 = 477.0 A at 300 mm², and the linear part scales that by
  // 400 / 300 to 636.0 A, so the two branches meet at the limit.
  EXPECT_NEAR(w.MaxCurrent(17), 636.02, 0.01);  // 400 mm²
  // Section 1 already carries 17.4 A, more than the 10 A asked for.
  EXPECT_EQ(w.NoSectMin(10), 1);
  w.TypeMetal = 2;
  // Aluminium changes the factor from 13.5 to 10.5 but keeps the exponent.
  EXPECT_NEAR(w.MaxCurrent(1), 10.5 * std::pow(1.5, 0.625), 1e-9);
}

TEST(WiringResistance, MassUsesTheDensityOfTheMetal) {
  TWiringResistance w;
  // 2.5 mm² of copper (8.96 g/cm³) weighs 22.4 g per metre, of aluminium (2.70 g/cm³) 6.75 g.
  EXPECT_NEAR(w.SpecMass(2), 0.0224, 1e-9);
  w.TypeMetal = 2;
  EXPECT_NEAR(w.SpecMass(2), 0.00675, 1e-9);
}

TEST(WiringResistance, GlobalValuesByLayout) {
  TFakeWiringSubArray sa;
  sa.NStr = 4;
  TWiringResistance w(&sa);
  w.Resistivity = 18.8;
  w.LongString = 20;
  w.LongGroup = 5;
  w.LongChamp = 10;
  w.NGroupP = 2;
  // Entry 0 is unused: the levels count from 1, in the order string wires, group wires, main
  // wires.
  w.NoSect = {0, 3, 4, 5};  // 4, 6 and 10 mm²
  // Layout 1: 20 x 18.8 / 4 / 4 strings + 10 x 18.8 / 10; the group wires add mass, not resistance.
  EXPECT_NEAR(w.ResGlobal(), 23.5 + 18.8, 1e-9);
  // The drop follows one current path: a string wire of 20 x 18.8 / 4 = 94 mΩ carries the 9 A of
  // its own string, the main wire of 18.8 mΩ carries all four strings, 36 A. That is 846 + 676.8
  // mV, and the factor 0.001 turns it into 1.5228 V.
  EXPECT_NEAR(w.VoltageDropGlobal(), (94 * 9 + 18.8 * 9 * 4) * 0.001, 1e-9);
  // Each level contributes length x number of wires x section: 320 + 60 + 100 = 480 m·mm², times
  // 8.96e-3 kg per m·mm² gives 4.30 kg. The group wires count here although the layout is still 1.
  EXPECT_NEAR(w.MassGlobal(), (20 * 4 * 4 + 5 * 2 * 6 + 10 * 1 * 10) * 8.96e-3, 1e-9);
  w.TypeLayout = 2;
  // In layout 2 the group wires are in series with the rest: 5 x 18.8 / 6 = 15.67 mΩ each, two in
  // parallel, hence 7.83 mΩ more than in layout 1.
  EXPECT_NEAR(w.ResGlobal(), 23.5 + 5 * 18.8 / 6 / 2 + 18.8, 1e-9);
  w.TypeLayout = 3;
  // The lengths and sections are still set, so the zero comes from layout 3 alone.
  EXPECT_EQ(w.MassGlobal(), 0.0);
}

// A section number out of the stored range counts as the first section (1.5 mm²); the price counts one circuit
// of each level at the price of its section, whatever the number of circuits.
TEST(WiringResistance, SectionGuardAndPriceOfOneCircuitPerLevel) {
  TWiringResistance w;
  w.Resistivity = 18.0;
  const struct {
    int32_t no;
    double mOhmPerM;
  } sections[] = {{1, 12.0}, {3, 4.5}, {33, 18.0e-5}, {34, 18.0e-5}, {0, 12.0}, {-4, 12.0}, {256, 12.0}, {255, 18.0e-5}};
  // The expected value is the resistivity over the section: 18 / 1.5 = 12 and 18 / 4 = 4.5 mΩ per
  // metre. Numbers 33, 34 and 255 must behave like a section of 100 000 mm², practically without
  // resistance, whereas 0, -4 and 256 fall back to the first section.
  for (const auto& c : sections) EXPECT_NEAR(w.SpecResistance(c.no), c.mOhmPerM, 1e-12) << c.no;

  TFakeWiringSubArray sa;
  sa.NStr = 6;
  TWiringResistance p(&sa);
  p.TypeLayout = 2;
  p.NGroupP = 3;
  p.NMPPTEff = 2;
  for (int n = 1; n <= TWiringResistance::kNSections; ++n) p.Price[static_cast<size_t>(n)] = 0.5 * n;
  p.LongString = 20;
  p.LongGroup = 8;
  p.LongChamp = 30;
  p.NoSect = {0, 2, 4, 6};  // 1.0, 2.0 and 3.0 per metre
  // The sum is 20 + 16 + 90 = 126. Multiplying by the 6 strings, 3 groups and 2 inputs would give
  // 120 + 48 + 180 = 348, so the counts set above make the two rules distinguishable.
  EXPECT_NEAR(p.PrixGlobal(), 20 * 1.0 + 8 * 2.0 + 30 * 3.0, 1e-9);
}

TEST(WiringResistance, UsablePrices) {
  struct TCase {
    std::vector<double> prices;
    int32_t expected;
  };
  // A zero price ends the usable range, so a zero in first place leaves nothing usable. Equal
  // neighbouring prices are accepted, and the last list expects 16 although it sets a 17th price.
  const TCase cases[] = {{{0, 1, 2}, 0}, {{1, 2, 3, 0}, 3}, {{1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9}, 16}};
  for (const TCase& c : cases) {
    TWiringResistance w;
    for (size_t k = 0; k < c.prices.size(); ++k) w.Price[k + 1] = c.prices[k];
    EXPECT_EQ(w.NoPrixMax(), c.expected);
  }
}

TEST(WiringResistance, StoredSectionsAndRoundTrip) {
  TWiringResistance w;
  w.TypeLayout = 2;
  w.NGroupP = 3;
  w.LongString = 12.5;
  w.LongChamp = 40;
  // 512 is 2 x 256 and 256 is 1 x 256, so these two must come back divided by 256. The 7 is below
  // 256 and has to pass unchanged.
  w.NoSect = {0, 512, 256, 7};
  auto out = TDOSStr::FromString("", dosCreate);
  w.Write(*out);
  TWiringResistance r;
  auto in = TDOSStr::FromString(out->Text());
  r.Read(*in);
  // Section numbers above 255 were stored shifted by bytes.
  EXPECT_EQ(r.NoSect[1], 2);
  EXPECT_EQ(r.NoSect[2], 1);
  EXPECT_EQ(r.NoSect[3], 7);
  EXPECT_EQ(r.TypeLayout, 2);
  EXPECT_EQ(r.NGroupP, 3);
  EXPECT_DOUBLE_EQ(r.LongChamp, 40);
  TWiringResistance copy;
  copy.CopyInst(&r);
  EXPECT_EQ(copy.IsEqual(r), 0u);
  copy.LongString += 1;
  copy.Price[5] = 3;
  // IsEqual returns a bit mask with 0 for equal objects. The two edits, one to a length and one to
  // a price, must raise two separate bits and no others.
  EXPECT_EQ(copy.IsEqual(r), 4u | 16u);
}

TEST(WiringResistance, OptimiserChoosesTheLightestSectionsMeetingTheTarget) {
  TFakeWiringSubArray sa;  // one string of 9 A, 10 Ω at the MPP: target 1.5 % -> 150 mΩ
  TWiringResistance w(&sa);
  w.Resistivity = 18.8;
  w.TargetLoss = 0.015;
  w.LongString = 100;
  // 100 m x 18.8 / S <= 150 mΩ needs 12.5 mm²: the first section that suffices is 16 mm² (number 6).
  const double measure = w.OptimizeSections(1);
  // On success the optimiser returns the quantity it minimised, here the resistance reached: 117.5
  // mΩ. The next smaller section, 10 mm², would give 188 mΩ and miss the target.
  EXPECT_NEAR(measure, 1880.0 / 16, 1e-9);
  EXPECT_EQ(w.NoSect[1], 6);
  EXPECT_EQ(w.NoSect[3], 2);  // no main wires: the smallest allowed section
  // Without MPP tracking the target is the resistance that drops TargetLoss volts at the nominal current.
  sa.Mppt = false;
  sa.Inom = 10;
  w.TargetLoss = 0.5;
  // 0.5 V at 10 A is 0.05 Ω, expressed in mΩ like the other resistances; the 10 Ω load no longer
  // enters. The 100 m string wire then needs at least 1880 / 50 = 37.6 mm².
  EXPECT_NEAR(w.TargetResistance(), 50, 1e-9);
  EXPECT_GT(w.OptimizeSections(1), 1e-9);
  EXPECT_LE(w.ResGlobal(), 50);
}

TEST(WiringResistance, UnreachableTargetFails) {
  // Layout 1 searches without group wires in the resistance and layout 2 with them, so both
  // searches have to report the failure.
  for (int16_t layout : {1, 2}) {
    TFakeWiringSubArray sa;
    sa.RMpp = 0;  // target 0
    TWiringResistance w(&sa);
    w.TypeLayout = layout;
    w.LongString = 10;
    w.LongGroup = 10;
    w.LongChamp = 10;
    // Exactly 0 is the failure result, with the reason left in Message; this is why successful
    // searches are checked against a small positive bound.
    EXPECT_EQ(w.OptimizeSections(1), 0.0);
    EXPECT_FALSE(w.Message.empty());
  }
}

TEST(WiringResistance, PriceSearchStaysWithinTheSectionTable) {
  TFakeWiringSubArray sa;
  sa.Imp = 900;  // minimum sections near the top of the table
  sa.NStr = 2;
  // A high load resistance makes the allowed wiring resistance large, so the search is governed by
  // the current and the prices rather than by the loss target.
  sa.RMpp = 1000;
  TWiringResistance w(&sa);
  for (int n = 1; n <= TWiringResistance::kNSections; ++n) w.Price[static_cast<size_t>(n)] = n;
  w.LongString = 1;
  w.LongChamp = 1;
  EXPECT_GT(w.OptimizeSections(2), 1e-9);
  // The section numbers index the price table, so a search that starts from a high minimum must
  // stop at the last entry.
  for (int n = 1; n <= 3; ++n) EXPECT_LE(w.NoSect[static_cast<size_t>(n)], TWiringResistance::kNSections);
}

// ---- Spectral correction ----

TEST(SpectralCorrection, PublishedCdTeExample) {
  TSpectralCorrection s;
  s.SetCoeffSet(scCdTe);
  // The arguments are the precipitable water in cm, then the air mass.
  EXPECT_NEAR(s.FirstSolarSpectCorr(1.42, 1.5), 1.003117, 2e-6);
  // Below 0.25 cm of water the last term divides by 0.5, not by the root of the water.
  EXPECT_NEAR(s.FirstSolarSpectCorr(0.1, 1.5), 0.938036, 2e-6);
}

TEST(SpectralCorrection, FactorsOutsideTheModelRangeGiveOne) {
  TSpectralCorrection s;
  for (double c0 : {1.7, 0.3}) {
    // With the other five coefficients at zero the model reduces to the first one, so c0 is itself
    // the raw factor. Results of 1.7 and 0.3 are replaced by 1, not clamped to the nearest bound.
    for (int k = 1; k < 6; ++k) s.SetCoefficient(k, 0);
    s.SetCoefficient(0, c0);
    EXPECT_EQ(s.FirstSolarSpectCorr(1.0, 1.5), 1.0);
  }
  s.SetCoefficient(0, 0.95);
  EXPECT_DOUBLE_EQ(s.FirstSolarSpectCorr(1.0, 1.5), 0.95);
}

TEST(SpectralCorrection, VariablesBeforeARun) {
  struct TCase {
    std::vector<TErrorCode> messages;
    bool useRelHum, keepsFactor, addsHumidity;
  };
  // The messages of the preliminary check decide the source of the water content. Measured
  // precipitable water wins over relative humidity when both are present, and a warning about
  // several module types drops the factor even though humidity remains the chosen source.
  const TCase cases[] = {
      {{eiSPC_PrecWatAvailable}, false, true, false},
      {{eiSPC_RelHumAvailable}, true, true, true},
      {{eiSPC_PrecWatAvailable, eiSPC_RelHumAvailable}, false, true, false},
      {{eiSPC_RelHumAvailable, ewSPC_SeveralModuleTypes}, true, false, false},
      {{ewSPC_PrecWatNotAvailable}, false, false, false},
  };
  for (const TCase& c : cases) {
    TSpectralCorrection s;
    s.SetCoeffSet(scCdTe);
    TVarSimulList vars;
    vars.AddVariable(viSpctCor);
    TErrorList messages;
    for (TErrorCode code : c.messages) messages.Add(code, tErrOptions{});
    s.ConfigureSpectCorr(messages, vars);
    EXPECT_EQ(s.UseRelHum(), c.useRelHum);
    EXPECT_EQ(vars.Contains(viSpctCor), c.keepsFactor);
    EXPECT_EQ(vars.Contains(viRelHum), c.addsHumidity);
    EXPECT_EQ(vars.Contains(viPrecWat), c.addsHumidity);
    bool warned = false;
    // The message list is both input and output: ConfigureSpectCorr reads the availability codes
    // from it and appends its own warning when it falls back on humidity.
    for (const tErrorRec& r : messages) warned = warned || r.ErrCode == ewSPC_UseRelHum;
    EXPECT_EQ(warned, c.addsHumidity);
    // Without the precipitable water there is no factor.
    if (!vars.Contains(viPrecWat)) {
      // This also covers the cases that keep the factor's variable without the water being added:
      // the result is NaN, which cannot be mistaken for a neutral factor of 1.
      EXPECT_TRUE(std::isnan(s.CalculateSpectCorr(vars, 1.5)));
    }
  }
}

TEST(SpectralCorrection, CoefficientEditing) {
  TSpectralCorrection s;
  s.SetCoeffSet(scSiPoly);
  // Valid indices are 0 to 5. Writing to 6 must be ignored entirely, without turning the
  // predefined set into a custom one, and reading it gives 0.
  s.SetCoefficient(6, 5);
  EXPECT_EQ(s.GetCoeffSet(), scSiPoly);
  EXPECT_EQ(s.GetCoefficient(6), 0.0);
  s.SetCoefficient(0, 0.9);
  EXPECT_EQ(s.GetCoeffSet(), scCustom);
  s.SetCoeffSetInt(9);
  EXPECT_EQ(s.GetCoeffSet(), scCustom);
  s.SetCoeffSetInt(7);
  EXPECT_EQ(s.GetCoeffSet(), scCdTeFS42);
  // Choosing a predefined set overwrites the 0.9 edited above with the table's value.
  EXPECT_EQ(s.GetCoefficient(0), 0.86273);
  EXPECT_EQ(TSpectralCorrection::GetCoeffSetStr(scCdTeFS41), "CdTe FirstSolar Series 4-1 and Earlier");
  EXPECT_EQ(TSpectralCorrection::GetCoeffSetStr(scNone), "");
}

TEST(SpectralCorrection, DefaultSetOfAModule) {
  struct TCase {
    tModTechnol technol;
    const char* manufacturer;
    const char* model;
    TSpectCorrCoeffSet expected;
  };
  // For CdTe the manufacturer is compared without regard to case and then the model decides: the
  // same FS-4112-2 gives the general CdTe set under another maker, and so does a First Solar model
  // whose name matches no known series.
  const TCase cases[] = {
      {mtSiMono, "Any", "M1", scSiMono},         {mtSiEFG, "Any", "M1", scSiPoly},
      {mtasiH_Tandem, "Any", "M1", scSiAm},      {mtCIS, "Any", "M1", scCIGS},
      {mtHIT, "Any", "M1", scCustom},            {mtCdTe, "Other CdTe", "FS-4112-2", scCdTe},
      {mtCdTe, "first solar", "FS-4112-2", scCdTeFS42}, {mtCdTe, "First Solar", "FS-4112-1", scCdTeFS41},
      {mtCdTe, "First Solar", "FS-6440A", scCdTeFS42},  {mtCdTe, "First Solar", "FS-380", scCdTeFS41},
      {mtCdTe, "First Solar", "Series X 420", scCdTe},
  };
  for (const TCase& c : cases) {
    TPVModule m;
    m.Technol = c.technol;
    m.Commercial = std::make_unique<TCommercial>(&m);
    m.Commercial->Manufacturer = c.manufacturer;
    m.Commercial->Model = c.model;
    EXPECT_EQ(TSpectralCorrection::GetDefaultCoeffSet(&m), c.expected) << c.manufacturer << " " << c.model;
  }
}

// The array stores the correction as a nested block.
class TSpectralCorrectionHost : public TTaggedObject {
 public:
  void SetTagList(int aOptions) override {
    TTaggedObject::SetTagList(aOptions);
    // The tag receives the address of the owning pointer, so that reading a block can create the
    // object in a host whose Correction is still null.
    TagList->AddNew<TTagComposite<TSpectralCorrection>>("SpectralCorrection", &Correction, TagList->NSPIndent);
  }
  std::unique_ptr<TSpectralCorrection> Correction;
};

std::string WriteHost(TSpectralCorrectionHost& h) {
  auto out = TDOSStr::FromString("", dosCreate);
  h.Write(*out);
  return out->Text();
}

TEST(SpectralCorrection, StoredBlock) {
  TSpectralCorrectionHost h;
  h.Correction = std::make_unique<TSpectralCorrection>();
  const double c[6] = {0.9, -0.01, -0.002, 0.1, 0.05, -0.003};
  // Setting any coefficient switches the set to Custom, which is what makes the stored values
  // count on reading.
  for (int k = 0; k < 6; ++k) h.Correction->SetCoefficient(k, c[k]);
  const std::string text = WriteHost(h);
  EXPECT_NE(text.find("SpectralCorrection=Start"), std::string::npos);
  EXPECT_NE(text.find("CoeffSet=Custom"), std::string::npos);
  TSpectralCorrectionHost r;
  auto in = TDOSStr::FromString(text);
  r.Read(*in);
  ASSERT_TRUE(r.Correction);
  EXPECT_EQ(r.Correction->GetCoeffSet(), scCustom);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(r.Correction->GetCoefficient(k), c[k], 1e-9);

  // A predefined set gets the table's values back, whatever the file says.
  std::string edited = text;
  // 15 is the length of "CoeffSet=Custom". The coefficients line is left as it was, with 0.9 in
  // first place, so 0.85252 below can only come from the table.
  edited.replace(edited.find("CoeffSet=Custom"), 15, "CoeffSet=CIGS");
  TSpectralCorrectionHost p;
  auto in2 = TDOSStr::FromString(edited);
  p.Read(*in2);
  ASSERT_TRUE(p.Correction);
  EXPECT_EQ(p.Correction->GetCoeffSet(), scCIGS);
  EXPECT_EQ(p.Correction->GetCoefficient(0), 0.85252);
}

TEST(SpectralCorrection, ShortCustomListIsSafe) {
  TSpectralCorrectionHost h;
  h.Correction = std::make_unique<TSpectralCorrection>();
  h.Correction->SetCoefficient(0, 0.95);
  std::string text = WriteHost(h);
  const size_t at = text.find("Coefficients=");
  ASSERT_NE(at, std::string::npos);
  const size_t eol = text.find('\n', at);
  // The replacement stops before the line end, so the following lines of the block stay intact.
  // The list now holds one value and a trailing comma instead of six values.
  text.replace(at, eol - at, "Coefficients=0.97,");
  TSpectralCorrectionHost r;
  auto in = TDOSStr::FromString(text);
  r.Read(*in);
  ASSERT_TRUE(r.Correction);
  const double m = r.Correction->FirstSolarSpectCorr(1.42, 1.5);
  EXPECT_TRUE(std::isfinite(m));
  // A result equal to the first coefficient shows that the five missing ones count as zero.
  EXPECT_NEAR(m, 0.97, 1e-9);
}

}  // namespace
}  // namespace tarvik
