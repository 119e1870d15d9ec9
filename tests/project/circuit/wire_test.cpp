// Wires and cables: the table of standard sections, admissible currents (13.5 x S^0.625 A for copper, 10.5 for
// aluminium, linear above 300 mm²), resistances R = rho L / S with rho = 18.8 mOhm.mm2/m for copper, and the
// cable's Joule loss I² R and voltage drop I R, all worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "project/circuit/wire.h"

namespace tarvik {
namespace {

TEST(Wire, AdmissibleCurrentsAndSections) {
  struct Case {
    TWireMaterial Material;
    int No;
    double Amps;
  };
  // 13.5 x 1.5^0.625 = 17.39; 13.5 x 35^0.625 = 124.56; 300 mm²: 13.5 x 300^0.625 = 477.02; 400 mm²: 477.02 x 4/3.
  for (const Case& c : {Case{wmCopper, 1, 17.39}, Case{wmCopper, 7, 100.94}, Case{wmCopper, 8, 124.56},
                        Case{wmCopper, 16, 477.02}, Case{wmCopper, 17, 636.02}, Case{wmAluminium, 8, 96.88},
                        Case{wmAluminium, 9, 121.07}})
    EXPECT_NEAR(TWire::MaxCurrent(c.Material, c.No), c.Amps, 0.005) << "wire " << c.No;
  EXPECT_EQ(TWire::NoSectionMin(100, wmCopper), 7);
  EXPECT_EQ(TWire::NoSectionMin(100, wmAluminium), 9);
  EXPECT_EQ(TWire::NoSectionMin(0, wmCopper), 1);
  EXPECT_EQ(TWire::NoSectionMin(1e9, wmCopper), 33);
  // A current equal to a maximum is carried by that section.
  EXPECT_EQ(TWire::NoSectionMin(TWire::MaxCurrent(wmCopper, 8), wmCopper), 8);
  EXPECT_EQ(TWire::NoSectionSup(35), 8);
  EXPECT_EQ(TWire::NoSectionSup(36), 9);
  EXPECT_EQ(TWire::NoSectionSup(0), 1);
  EXPECT_EQ(TWire::NoSectionSup(1e6), 33);
  EXPECT_EQ(TWire::Section(0), 1.5);
  EXPECT_EQ(TWire::Section(200), 100000);
}

TEST(Wire, ResistancesByHand) {
  // 18.8 / 35 = 0.537143 mOhm/m; 100 m: 53.714 mOhm.
  EXPECT_NEAR(TWire::SpecResistance(8, wmCopper), 0.537143, 1e-6);
  EXPECT_NEAR(TWire::Resistance(8, 100, wmCopper), 53.7143, 1e-4);
  EXPECT_NEAR(TWire::SpecResistance(9, wmAluminium), 31.5 / 50, 1e-12);
  TCable c;
  EXPECT_EQ(c.Resistance(), 0);
  c.SetLength(100);
  EXPECT_NEAR(c.Resistance(), 0.0537143, 1e-7);
  // 20 A through it: 400 x 0.0537143 = 21.486 W lost, 1.0743 V dropped.
  EXPECT_NEAR(c.PowerLoss(20), 21.4857, 1e-4);
  EXPECT_NEAR(c.VoltageDrop(20), 1.07429, 1e-5);
  // 2 x 50 m of 4 mm² copper at 8 A (a string's round trip): R = 18.8 x 100 / 4 / 1000 = 0.47 Ohm, 30.08 W, 3.76 V.
  TCable s;
  s.SetWireType(TWire(wmCopper, scsISO60228_4));
  s.SetLength(100);
  EXPECT_NEAR(s.Resistance(), 0.47, 1e-12);
  EXPECT_NEAR(s.PowerLoss(8), 30.08, 1e-9);
  EXPECT_NEAR(s.VoltageDrop(8), 3.76, 1e-12);
  // The length for a resistance.
  s.SetLengthForResistance(0.94);
  EXPECT_NEAR(s.Length(), 200, 1e-9);
}

TEST(Wire, WiresOfWireNumbersAndNames) {
  EXPECT_EQ(TWire(wmCopper, 0).StdCrosSect(), scsISO60228_35);
  EXPECT_EQ(TWire(wmCopper, 34).StdCrosSect(), scsISO60228_35);
  EXPECT_EQ(TWire(wmCopper, 1).StdCrosSect(), scsISO60228_1_5);
  // The last wire number is the largest section, never the default.
  EXPECT_EQ(TWire(wmCopper, 33).StdCrosSect(), scsISO60228_100000);
  EXPECT_EQ(TWire(wmCopper, 33).CrossSection(), 100000);
  for (int n = 1; n <= 33; ++n) EXPECT_EQ(StdCrossectSection(StdCrossectOfWireNo(n)), TWire::Section(n)) << n;
  EXPECT_EQ(StdCrossectName(scsISO60228_1_5), "1.5 mm²");
  EXPECT_EQ(StdCrossectName(scsISO60228_700), "700 mm²");
  EXPECT_EQ(StdCrossectName(scsAWG_0000), "0000 AWG");
  EXPECT_EQ(StdCrossectName(scsAWG_10), "10 AWG");
  EXPECT_EQ(StdCrossectName(scsCustom), "Custom");
  EXPECT_EQ(StdCrossectName(scsNone), "");
  EXPECT_EQ(StdCrossectSection(scsAWG_10), 5.26);
  EXPECT_TRUE(std::isnan(StdCrossectSection(scsSomething)));
}

TEST(Wire, CustomValuesAndTheirSwitches) {
  TWire w;
  w.SetMaterial(wmCustomResistivity);
  EXPECT_NEAR(w.Resistivity(), 18.8, 1e-12);  // the copper's, kept as the custom value
  w.SetResistivity(28.2);
  EXPECT_NEAR(w.ResPerLength(), 28.2 / 35, 1e-12);
  // A resistance per length given on a custom wire gives back the section it means, in mm².
  w.SetCustomResPerLength(true);
  EXPECT_NEAR(w.ResPerLength(), 28.2 / 35, 1e-12);
  w.SetResPerLength(0.5);
  EXPECT_TRUE(w.CustomResPerLength());
  EXPECT_NEAR(w.ResPerLength(), 0.5, 1e-12);
  // A standard section switched to custom: the custom section starts from it, not from an older custom one.
  TWire sw;
  sw.SetCrossSection(4);
  sw.SetStdCrosSect(scsISO60228_35);
  sw.SetStdCrosSect(scsCustom);
  EXPECT_DOUBLE_EQ(sw.CrossSection(), 35);
  // A zero section tells no resistance: not an infinite one.
  TWire zero;
  zero.SetCrossSection(0);
  EXPECT_TRUE(std::isnan(zero.ResPerLength()));
  TCable c;
  c.SetWireType(zero);
  c.SetLength(10);
  EXPECT_TRUE(std::isnan(c.Resistance()));
  c.SetLengthForResistance(0.2);
  EXPECT_TRUE(c.CustomResistance());
  EXPECT_EQ(c.Resistance(), 0.2);
  // Setting a resistance makes the cable custom; a length or a wire makes it computed again.
  TCable k;
  k.SetLength(100);
  k.SetResistance(1.5);
  EXPECT_TRUE(k.CustomResistance());
  EXPECT_EQ(k.Resistance(), 1.5);
  k.SetLength(100);
  EXPECT_FALSE(k.CustomResistance());
  k.SetCustomResistance(true);
  EXPECT_NEAR(k.Resistance(), 0.0537143, 1e-7);
  k.SetWireType(TWire(wmAluminium, 8));
  EXPECT_FALSE(k.CustomResistance());
  EXPECT_NEAR(k.Resistance(), 0.09, 1e-12);
  TCable same = k;
  EXPECT_TRUE(same.IsEqual(k));
  same.SetLength(100.1);
  EXPECT_FALSE(same.IsEqual(k));
}

}  // namespace
}  // namespace tarvik
