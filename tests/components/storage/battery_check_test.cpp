// The checks of a battery definition as a table of cases, each a small change of a valid battery, and the check
// of the cycle-life profile.
#include <functional>

#include <gtest/gtest.h>

#include "components/storage/battery.h"

namespace tarvik {
namespace {

// A valid lead-acid element of 100 Ah (weighed), and a valid lithium cell of 100 Ah.
void LeadAcid(TBattery& b) {
  // The technology is set before the defaults are requested, and explicit values come after them
  // so that they are not overwritten. The weight is needed for a valid battery: the "no weight"
  // case below expects efBTR_UndefinedWeight.
  b.BattTechnol = btPb_Sealed_AGM;
  b.SetDefaultParameters(0);
  b.Commercial->Weight = 6;
}
void Lithium(TBattery& b) {
  b.BattTechnol = btLi_LFP;
  b.SetDefaultParameters(0);
  b.CapNomC10 = 100;
  b.ResInterne = 0.0016;
  b.IMaxCharge = b.IMaxDischarge = 50;
  b.Commercial->Weight = 2;
}

// A capacity profile whose value at 100 h is r (a straight line through 10 h / 1.0 and 100 h / r).
void CapacityRatio(TBattery& b, double r) {
  TProfile& p = *b.Capa_DischRate;
  p.RAZTableC(6);
  // The line passes through 1.0 at 10 h and r at 100 h, hence the 90 h span. For r = 1.149 the
  // slope is about 0.001656, giving 1.149 at 100 h and about 1.315 at 200 h.
  const double slope = (r - 1) / 90;
  for (double t : {5.0, 10.0, 20.0, 50.0, 100.0, 200.0}) p.AddPoint(t, 1 + slope * (t - 10));
  // A failed ASSERT leaves only this helper, not the calling test, so the caller would go on with
  // an uncompiled profile.
  ASSERT_TRUE(p.Compile(137));
}

struct Case {
  const char* what;
  std::function<void(TBattery&)> make;
  TErrorCode expected;
};

TEST(BatteryCheck, FindingsTable) {
  // The base function runs first in each entry, because it would overwrite a change made before
  // it. Some entries sit on either side of a limit: at 10 A, 0.004 ohm gives 40 mV and passes,
  // 0.0041 ohm gives 41 mV and fails. For currents, 100 Ah / 250 A = 0.4 h is too fast and 100 Ah
  // / 5 A = 20 h too slow.
  const Case cases[] = {
      {"valid lead-acid", LeadAcid, ecNone},
      {"valid lithium", Lithium, ecNone},
      {"6 lead-acid cells as an element", [](TBattery& b) { LeadAcid(b); b.NCellSerie = 6; }, efBTR_NCellSerieGT1},
      {"6 lead-acid cells as a rack", [](TBattery& b) { LeadAcid(b); b.NCellSerie = 6; b.Category = bcRack; },
       efBTR_LACategoryError},
      {"6 lead-acid cells as a module", [](TBattery& b) { LeadAcid(b); b.NCellSerie = 6; b.Category = bcBatteryModule; },
       ecNone},
      {"one lead-acid cell as a module", [](TBattery& b) { LeadAcid(b); b.Category = bcBatteryModule; },
       efBTR_NCellSerieShouldBeGT1},
      {"lithium cell with 2 in parallel", [](TBattery& b) { Lithium(b); b.NCellParall = 2; }, efBTR_NCellSerieGT1},
      {"universal skips the layout", [](TBattery& b) { Lithium(b); b.NCellParall = 2; b.Calcul |= 1u << kBattBitUniversal; },
       ecNone},
      {"no technology", [](TBattery& b) { LeadAcid(b); b.BattTechnol = btNone; }, efBTR_UndefinedTechno},
      {"no capacity", [](TBattery& b) { LeadAcid(b); b.CapNomC10 = 0; }, efBTR_CapNomC10Err},
      {"C100 / C10 = 1.15", [](TBattery& b) { LeadAcid(b); CapacityRatio(b, 1.15); }, ecNone},
      {"C100 / C10 = 1.149", [](TBattery& b) { LeadAcid(b); CapacityRatio(b, 1.149); }, efBTR_CapNomCorrErr},
      {"lithium 40 mV at C10", [](TBattery& b) { Lithium(b); b.ResInterne = 0.004; }, ecNone},
      {"lithium 41 mV at C10", [](TBattery& b) { Lithium(b); b.ResInterne = 0.0041; }, efBTR_InternalResMax},
      {"slope 0.15 V", [](TBattery& b) { LeadAcid(b); b.AlphaSOC = 0.15; }, efBTR_AlphaSOCLim},
      {"efficiency 0.995", [](TBattery& b) { LeadAcid(b); b.EfficI = 0.995; }, efBTR_CoulombEffic},
      {"full charge in 0.4 h", [](TBattery& b) { Lithium(b); b.IMaxCharge = 250; }, efBTR_IMaxChTooHigh},
      {"full discharge in 20 h", [](TBattery& b) { Lithium(b); b.IMaxCharge = 100; b.IMaxDischarge = 5; },
       efBTR_IMaxChTooLow},
      {"no charge current given", [](TBattery& b) { Lithium(b); b.IMaxCharge = 0; }, efBTR_IMaxChTooLow},
      {"no weight", [](TBattery& b) { LeadAcid(b); b.Commercial->Weight = 0; }, efBTR_UndefinedWeight},
      {"reference 9.9 °C", [](TBattery& b) { LeadAcid(b); b.BattTempRef = 9.9; }, efBTR_BattTRef_LT_TempMin},
      {"reference 40 °C", [](TBattery& b) { LeadAcid(b); b.BattTempRef = 40; b.ISelfDischRef = 0.002; }, ecNone},
      {"reference 40.1 °C", [](TBattery& b) { LeadAcid(b); b.BattTempRef = 40.1; }, efBTR_BattTRef_GT_TempMax},
      {"400 Wh/kg", [](TBattery& b) { LeadAcid(b); b.Commercial->Weight = 0.5; }, efBTR_SpecNRJ_GT_Max},
      {"20 % a month", [](TBattery& b) { LeadAcid(b); b.ISelfDischRef = 0.03; }, efBTR_SelfDischRate_GT_Max},
  };
  for (const Case& c : cases) {
    // A new battery for each case, so no change leaks into the next one.
    TBattery b;
    c.make(b);
    // The check returns a single code. A new case should therefore contain one fault only, or its
    // result depends on the order of the checks.
    const tErrorRec r = b.VerifBattery({eoNotErr1, eoParam1}, ecNone);
    EXPECT_EQ(r.ErrCode, c.expected) << c.what << ": " << r.EMessage;
  }
}

TEST(BatteryCheck, ArgumentsStartCodeAndReadFindings) {
  TBattery b;
  LeadAcid(b);
  CapacityRatio(b, 1.149);
  tErrorRec r = b.VerifBattery({eoNotErr1, eoParam1}, ecNone);
  ASSERT_EQ(r.ErrCode, efBTR_CapNomCorrErr);

  TBattery none;
  LeadAcid(none);
  none.BattTechnol = btNone;
  // The same battery gives efBTR_UndefinedTechno when started from ecNone, as in the table.
  // Passing that code as the start must not report it again; which code comes instead is left
  // open.
  EXPECT_NE(none.VerifBattery({eoNotErr1, eoParam1}, efBTR_UndefinedTechno).ErrCode, efBTR_UndefinedTechno);

  // A warning met while reading becomes the finding of a battery without fault, under eoAddErr2 only.
  TBattery read;
  LeadAcid(read);
  read.Commercial->Manufacturer = "Generic";
  read.Commercial->Model = "AGM";
  read.NomF = "Generic_AGM.BTR";
  read.ErrorList.Add(ewGEN_InvalidNumFormat, {}, "in main parameters");
  EXPECT_EQ(read.VerifBattery({eoParam1, eoAddErr2}, ecNone).ErrCode, ewGEN_InvalidNumFormat);
  // Same battery and same stored warning: adding eoNotErr1 is enough to keep the warning out of
  // the result.
  EXPECT_EQ(read.VerifBattery({eoParam1, eoAddErr2, eoNotErr1}, ecNone).ErrCode, ecNone);

  // A new battery with manufacturer and model gets its default file name.
  TBattery named;
  LeadAcid(named);
  named.Commercial->Manufacturer = "Big Cells Inc";
  named.Commercial->Model = "OPzV 2 300";
  // The battery carries the name for new batteries when the check starts. The result of the check
  // is discarded below because its side effect on NomF is what is tested.
  named.NomF = named.NewNomF();
  (void)named.VerifBattery({}, ecNone);
  // Built from the first word of the manufacturer, an underscore and the model without its spaces.
  EXPECT_EQ(named.NomF, "Big_OPzV2300.BTR");
}

TEST(BatteryCheck, CycleLifeProfile) {
  TBattery b;
  EXPECT_EQ(b.VerifNbCycleProfile().ErrCode, ecNone);  // 880, 800, 720, 640, 500 against 888.8
  b.NbCycleMax->RAZTableC(5);
  b.NbCycleMax->AddPoint(0.2, 1000);
  // The cycle count falls from 1000 to 600, yet depth times cycles rises from 0.2 × 1000 = 200 to
  // 0.4 × 600 = 240, and the profile must be refused. A falling cycle count alone is not enough.
  b.NbCycleMax->AddPoint(0.4, 600);
  ASSERT_TRUE(b.NbCycleMax->Compile(137));
  const tErrorRec r = b.VerifNbCycleProfile();
  EXPECT_EQ(r.ErrCode, efBTR_NbCycleMonotonous);
}

}  // namespace
}  // namespace tarvik
