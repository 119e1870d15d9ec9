// Stored block of a converter: round trips, reading corrections, copy and comparison.
#include <gtest/gtest.h>

#include <functional>
#include <ios>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/objects/obj_pv.h"
#include "components/converters/converter.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/version_number.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

void FillProfile(TProfile& p, double scale) {
  p.RAZTableC(0);
  for (auto [x, y] : {std::pair{10.0, 0.0}, {100.0, 90.0}, {300.0, 282.0}, {600.0, 570.0}, {1000.0, 940.0}})
    p.AddPoint(x, y * scale);
  ASSERT_TRUE(p.Compile(141));
}

std::string WriteBlock(TConverter& c) {
  auto out = TDOSStr::FromString({}, dosCreate);
  // The indent stays set on the converter after the call. A non-zero value separates these blocks
  // from the fixed record, which the legacy test writes and reads with indent 0.
  c.NSPIndent = 4;
  c.Write(*out);
  return out->Text();
}

tErrorRec ReadBlock(TConverter& c, const std::string& text) {
  auto in = TDOSStr::FromString(text, dosRead);
  // Differs from the 4 used in WriteBlock, so the round trips also need reading to accept a block
  // written at another indent.
  c.NSPIndent = 2;
  return c.Read(*in);
}

// Every number differs from the others, so two fields swapped in the file would show up. PMaxOUT
// lies above PNomConv and Vmpp_PMax within VMppMin..VMPPMax, which keeps the corrections of
// ReadingCorrections out of the plain round trips. The profile is left to the caller.
void FillFields(TConverter& c) {
  c.PNomConv = 1;
  c.PMaxOUT = 1.1;
  c.VOutConv = 230;
  c.VMppMin = 200;
  c.VMPPMax = 600;
  c.VAbsMax = 800;
  c.VmppNom = 350;
  c.Vmpp_PMax = 250;
  c.PThresh = 10;
  c.EfficMax = 95.5;
  c.EfficEuro = 94.2;
  c.IDCMax = 7.5;
  c.INomDC = 4.2;
  c.IMaxDC = 8;
  c.INomAC = 4.35;
  c.IMaxAC = 5;
  c.PNomDC = 1.05;
  c.PMaxDC = 1.3;
  c.TPNom = 45;
  c.TPMax = 30;
  c.CompPMax = clLim;
  c.ModeAff = caPOutf_PIn;
  c.UnitAff = uiW;
}

TEST(ConverterStoredForm, SingleProfileRoundTrip) {
  TObjPV owner(pvGInverter, nullptr);
  TConverter c(&owner);
  FillFields(c);
  FillProfile(*c.ProfilPIO, 1);
  const std::string text = WriteBlock(c);
  EXPECT_NE(text.find("End of TConverter"), std::string::npos) << text;
  EXPECT_NE(text.find("ModeOper=MPPT"), std::string::npos) << text;
  EXPECT_NE(text.find("UnitAffEnum=W"), std::string::npos) << text;

  TObjPV owner2(pvGInverter, nullptr);
  TConverter r(&owner2);
  const tErrorRec rec = ReadBlock(r, text);
  EXPECT_FALSE(rec.HasFatalError()) << rec.EMessage;
  // isEqual returns a mask with bits for the differences found; 0 means that none was found.
  EXPECT_EQ(c.isEqual(r), 0u);
  EXPECT_EQ(r.ProfilPIO->NPtsEff, 5);
  // 450 lies between the nodes at 300 and 600, so the curve is compared away from its stored
  // points.
  EXPECT_NEAR(r.POutBrute(450, clNone, 0, 0), c.POutBrute(450, clNone, 0, 0), 1e-6);
  EXPECT_EQ(r.ModeAff, caPOutf_PIn);
  EXPECT_EQ(r.UnitAff, uiW);
  EXPECT_NEAR(r.Vmpp_PMax, 250, 1e-9);
  EXPECT_EQ(r.NoVEff, 0);
  EXPECT_EQ(owner2.Calcul & (1u << kConvBitProfilAuto), 0u);  // the measured profile is sound
}

TEST(ConverterStoredForm, ThreeVoltageBlockRoundTrip) {
  TObjPV owner(pvGInverter, nullptr);
  owner.Calcul |= 1u << kConvBit3Voltages;
  TConverter c(&owner);
  FillFields(c);
  FillProfile(*c.ProfilPIO, 1);
  for (int n = 1; n <= 3; ++n) {
    // Scales 0.99, 0.98 and 0.97 keep the three curves apart, so an exchange of profiles would be
    // seen. At one decimal, 282 * 0.99 = 279.18 becomes 279.2, a shift of 0.02.
    FillProfile(*c.NewVoltageProfile(n), 1 - 0.01 * n);
    // Slots 1 to 3 get 300, 450 and 600; slot 0 is not used here. The 375 asked for below is
    // halfway between the first two and equals none of them.
    c.VNomEff[static_cast<size_t>(n)] = 150.0 + 150 * n;
    c.EfficMaxV[static_cast<size_t>(n)] = 95 - n;
    c.EfficEuroV[static_cast<size_t>(n)] = 93 - n;
  }
  const std::string text = WriteBlock(c);
  TObjPV owner2(pvGInverter, nullptr);
  // The three-voltage flag belongs to the owner, so the reading side must receive it before Read
  // is called.
  owner2.Calcul = owner.Calcul;
  TConverter r(&owner2);
  EXPECT_FALSE(ReadBlock(r, text).HasFatalError());
  EXPECT_EQ(c.isEqual(r), 0u);
  EXPECT_EQ(r.NoVEff, 1);
  for (size_t n = 1; n <= 3; ++n) {
    ASSERT_TRUE(r.ProfilPIOV[n]) << n;
    EXPECT_NEAR(r.VNomEff[n], c.VNomEff[n], 1e-9);
    EXPECT_NEAR(r.EfficMaxV[n], c.EfficMaxV[n], 1e-9);
  }
  // The voltage profiles are stored with one decimal: each point moves by 0.05 W at most.
  EXPECT_NEAR(r.POutBrute(500, clNone, 375, 0), c.POutBrute(500, clNone, 375, 0), 0.0501);
}

// An optimizer working on three boost-ratio curves keeps them through saving and reading.
TEST(ConverterStoredForm, ThreeCurveOptimizerKeepsItsCurves) {
  TObjPV owner(pvDCConverter, nullptr);
  // Optimizers announce their three curves with a flag of their own, but keep them in the same
  // ProfilPIOV and VNomEff slots as the inverter's voltages.
  owner.Calcul |= 1u << kConvBit3BuckRatios;
  TConverter c(&owner);
  FillFields(c);
  FillProfile(*c.ProfilPIO, 1);
  for (int n = 1; n <= 3; ++n) {
    FillProfile(*c.NewVoltageProfile(n), 1 - 0.01 * n);
    c.VNomEff[static_cast<size_t>(n)] = 0.5 * n;
  }
  const std::string text = WriteBlock(c);
  TObjPV owner2(pvDCConverter, nullptr);
  owner2.Calcul = owner.Calcul;
  TConverter r(&owner2);
  EXPECT_FALSE(ReadBlock(r, text).HasFatalError());
  for (size_t n = 1; n <= 3; ++n) {
    ASSERT_TRUE(r.ProfilPIOV[n]) << n;
    EXPECT_NEAR(r.VNomEff[n], 0.5 * static_cast<double>(n), 1e-9);
    // The expected 564.3, 558.6 and 552.9 need no more than one decimal, so the tight tolerance
    // holds even though voltage profiles are rounded when stored.
    EXPECT_NEAR(r.ProfilPIOV[n]->Interpole(600, 1), 570 * (1 - 0.01 * static_cast<double>(n)), 1e-6);
  }
}

// The fixed record of old files: the temperature block is there from version 6.2.7 on only, for the writer as for
// the reader, so the fields after it keep their places in both kinds of files.
TEST(ConverterStoredForm, LegacyRecordFollowsTheVersionOfItsFile) {
  // The runtime version is shared by the whole process and must be put back at the end.
  const TVersion saved = RuntimeVersion();
  // One version just before the temperature block appeared in 6.2.7, and one well after it.
  for (const TVersion v : {TVersion{6, 2, 6, 0}, TVersion{6, 8, 0, 0}}) {
    SetRuntimeVersion(v);  // the version the owner stamps and reads back
    TObjPV owner(pvGInverter, nullptr);
    TConverter c(&owner);
    FillFields(c);
    FillProfile(*c.ProfilPIO, 1);
    auto out = TDOSStr::FromString({}, dosCreate);
    c.NSPIndent = 0;
    c.Write(*out);
    TObjPV owner2(pvGInverter, nullptr);
    TConverter r(&owner2);
    auto in = TDOSStr::FromString(out->Text(), dosRead);
    r.NSPIndent = 0;
    EXPECT_FALSE(r.Read(*in).HasFatalError());
    EXPECT_EQ(r.ModeAff, caPOutf_PIn) << v.ToString();
    EXPECT_EQ(r.UnitAff, uiW) << v.ToString();
    EXPECT_EQ(r.ProfilPIO->NPtsEff, 5) << v.ToString();
    EXPECT_NEAR(r.EfficMax, 95.5, 1e-9);
    // Only the newer record holds the temperatures; the older one leaves the initial values.
    EXPECT_DOUBLE_EQ(r.TPNom, v.Minor >= 8 ? 45.0 : TConverter(&owner2).TPNom) << v.ToString();
  }
  // An ASSERT added to the loop could leave the test before this line, and later tests would then
  // run under the wrong version.
  SetRuntimeVersion(saved);
}

TEST(ConverterStoredForm, ReadingCorrections) {
  TObjPV owner(pvGInverter, nullptr);
  TConverter c(&owner);
  FillFields(c);
  FillProfile(*c.ProfilPIO, 1);
  c.PMaxOUT = 0.5;         // below the nominal power
  c.Vmpp_PMax = 700;       // above VMPPMax
  c.ModeAff_Inf644 = 3;    // legacy display mode and unit
  c.UnitAff_Inf660 = 4;
  TObjPV owner2(pvGInverter, nullptr);
  TConverter r(&owner2);
  ReadBlock(r, WriteBlock(c));
  // The two corrections differ: a maximum power below the nominal is raised to it, 0.5 to 1, while
  // 700 is not clipped to VMPPMax = 600 but becomes undefined.
  EXPECT_EQ(r.PMaxOUT, 1);
  EXPECT_EQ(r.Vmpp_PMax, kConvUndef);
  // The legacy numbers 3 and 4 win over the caPOutf_PIn and uiW set by FillFields, and are back at
  // 0 after the reading.
  EXPECT_EQ(r.ModeAff, caEfficf_POut);
  EXPECT_EQ(r.UnitAff, uiGJ_h);
  EXPECT_EQ(r.ModeAff_Inf644, 0);
  EXPECT_EQ(r.UnitAff_Inf660, 0);
}

TEST(ConverterStoredForm, ShortProfileSwitchesToAutomaticProfile) {
  TObjPV owner(pvGInverter, nullptr);
  TConverter c(&owner);
  FillFields(c);
  c.ProfilPIO->RAZTableC(0);
  c.ProfilPIO->AddPoint(10, 0);
  c.ProfilPIO->AddPoint(1000, 950);
  const std::string text = WriteBlock(c);
  // Two points are too few to be stored, so the writer leaves the whole profile out and the reader
  // has only the efficiencies to work from.
  EXPECT_EQ(text.find("ProfilPIO"), std::string::npos);
  TObjPV owner2(pvGInverter, nullptr);
  TConverter r(&owner2);
  ReadBlock(r, text);
  EXPECT_NE(owner2.Calcul & (1u << kConvBitProfilAuto), 0u);
  EXPECT_NEAR(r.GetEurEfficiency(0), 94.2, 1e-3);
}

TEST(ConverterCopy, ProfileReferencesFollowTheCopy) {
  TObjPV owner(pvGInverter, nullptr);
  owner.Calcul |= 1u << kConvBit3Voltages;
  TConverter c(&owner);
  FillFields(c);
  for (int n = 1; n <= 3; ++n) FillProfile(*c.NewVoltageProfile(n), 1);
  // ProfilPIO now points into the converter's own ProfilPIOV. A plain copy of that pointer would
  // leave the copy working on the source's profile; CopyInst has to aim it at slot 2 of the copy.
  c.SetProfilPIOToVoltage(2);
  TConverter d(nullptr);
  d.CopyInst(&c);
  // The owner is shared by both converters, unlike the profiles, which are duplicated.
  EXPECT_EQ(d.Parent, &owner);
  EXPECT_EQ(d.ProfilPIO, d.ProfilPIOV[2].get());
  EXPECT_NE(d.ProfilPIO, c.ProfilPIO);
  EXPECT_EQ(c.isEqual(d), 0u);
}

TEST(ConverterCopy, ComparisonTolerances) {
  TObjPV owner(pvGInverter, nullptr);
  owner.Calcul |= 1u << kConvBitProfilAuto;
  TConverter a(&owner), b(&owner);
  FillFields(a);
  FillFields(b);
  b.EfficMax += 0.005;
  const uint32_t d = a.isEqual(b);
  // The same 0.005 passes the check behind bit 19 but not the one behind bit 27, so the two bits
  // work with different tolerances.
  EXPECT_EQ(d & (1u << 19), 0u);
  EXPECT_NE(d & (1u << 27), 0u);
  // Assigned rather than reduced by 0.005, which could leave a rounding residue. The last check
  // compares the whole mask and allows bit 18 alone.
  b.EfficMax = a.EfficMax;
  b.PThresh += 2;
  EXPECT_EQ(a.isEqual(b), 1u << 18);
}

// A converter whose reading fails with a given exception as its tag list is set up.
class TFailingConverter : public TConverter {
 public:
  TFailingConverter(TObjPV* aParent, std::function<void()> aFail) : TConverter(aParent), fFail(std::move(aFail)) {}
  void SetTagList(int options) override {
    // Runs before the base class sets up its tags; when it throws, the base call is never reached.
    fFail();
    TConverter::SetTagList(options);
  }

 private:
  std::function<void()> fFail;
};

// A stream or encoding failure becomes the reading's error; any other exception is a fault the caller must hear.
TEST(ConverterStoredForm, ReadTellsStreamAndEncodingFailuresAndRaisesOthers) {
  TObjPV owner(pvGInverter, nullptr);
  struct Case {
    const char* name;
    std::function<void()> fail;
    const char* told;  // the exception's text in the error, none when raised again
  } cases[] = {
      {"stream", [] { throw std::ios_base::failure("disk gone"); }, "disk gone"},
      {"encoding", [] { throw std::range_error("bad UTF-8"); }, "bad UTF-8"},
      {"logic", [] { throw std::logic_error("a fault"); }, nullptr},
  };
  // ios_base::failure and range_error both derive from runtime_error, logic_error does not.
  // Catching std::exception in Read would swallow the third case.
  for (const Case& c : cases) {
    TFailingConverter conv(&owner, c.fail);
    if (c.told == nullptr) {
      EXPECT_THROW((void)ReadBlock(conv, "  PNomConv=1\r\n"), std::logic_error) << c.name;
      continue;
    }
    const tErrorRec r = ReadBlock(conv, "  PNomConv=1\r\n");
    EXPECT_EQ(r.ErrCode, egGEN_SystemException) << c.name;
    EXPECT_EQ(r.EContext, T("ReadingConverter")) << c.name;
    // Searched for rather than compared, since the library may add its own words to the text of an
    // ios_base::failure.
    EXPECT_NE(r.EMessage.find(c.told), std::string::npos) << c.name;
  }
}

}  // namespace
}  // namespace tarvik
