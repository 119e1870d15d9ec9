// The older layouts built byte by byte: the battery's layout A (files before 3.9.9: one-byte technology codes,
// 6-byte reals, profiles in their short record) and the controller's byte-coded record of 3.4.5 and older.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

// Six-byte real: exponent byte (bias 129), 39-bit fraction little-endian, sign in the top bit of the last byte.
std::string Real48(double x) {
  std::string b(6, '\0');
  if (x == 0) return b;
  int e2 = 0;
  const double fr = std::frexp(std::fabs(x), &e2);
  b[0] = static_cast<char>(e2 + 128);
  auto f = static_cast<uint64_t>(std::llround((fr * 2 - 1) * 549755813888.0));
  if (x < 0) f |= uint64_t{1} << 39;
  for (int i = 1; i <= 5; ++i) {
    b[static_cast<size_t>(i)] = static_cast<char>(f & 0xFF);
    f >>= 8;
  }
  return b;
}

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// The short profile record of the older files: a spare word, mode, slots and points in use as bytes, then X, Y
// and three coefficients per slot.
std::string OldProfile(std::initializer_list<std::pair<double, double>> pts) {
  std::string s = Bytes({0, 0, 3, static_cast<int>(pts.size()), static_cast<int>(pts.size())});
  for (const auto& [x, y] : pts) s += Real48(x) + Real48(y) + Real48(0) + Real48(0) + Real48(0);
  return s;
}

std::string CommercialBlock(const char* model) {
  TCommercial c;
  c.Model = model;
  auto s = TDOSStr::FromString({}, dosCreate);
  c.Write(*s);
  return s->Text();
}

struct LayoutACase {
  int code;
  TBattTechnol expected;
};

TEST(BatteryOlderLayout, LayoutATechnologyCodesAndConversion) {
  const LayoutACase cases[] = {{1, btPb_Open_Tub},      {2, btPb_Open_Plates},  {3, btPb_Sealed_Tub},
                               {4, btPb_Sealed_Plates}, {5, btPb_Open_Start},   {6, btPb_Sealed_Start},
                               {7, btNiCd_Open_Plates}, {8, btNiCd_Open_Fiber}, {9, btNone}};
  for (const LayoutACase& c : cases) {
    std::string bytes = "pvBattery;Very old\r\n";
    bytes += "Version=3.50;Flags=$00000000;0;0\r\n";
    bytes += Bytes({2, c.code, 0, 12, 0});  // by string, the code, a spare byte, 12 cells (word)
    for (double v : {80.0, 2.0, 20.0, 1.9, 0.22, -0.004, 0.005, 0.9, 0.3, 0.2, 0.8, 11.0, 0.01, 6.0, 0.0, 0.0})
      bytes += Real48(v);
    bytes += "/\r\n";
    bytes += OldProfile({{0, 0.8}, {25, 1.0}});
    for (int k = 0; k < 5; ++k) bytes += OldProfile({});
    bytes += CommercialBlock("Ancient 12V");
    auto s = TDOSStr::FromBytes(bytes);
    TBattery b;
    const tErrorRec rec = b.Read(*s);
    EXPECT_FALSE(rec.HasErrorOrWarning()) << c.code << ": " << rec.EMessage;
    EXPECT_EQ(b.BattTechnol, c.expected) << c.code;
    EXPECT_EQ(b.BattModeAff, bmByString);
    EXPECT_EQ(b.NCellSerie, 12);
    EXPECT_EQ(b.Category, bcBatteryModule);  // 12 cells: a module
    EXPECT_DOUBLE_EQ(b.CapNomC10, 80);
    // V0 1.9 + 0.5 x 0.22 at 20 °C: 2.01 V.
    EXPECT_NEAR(b.VHalfSOC, 2.01, 1e-9);
    EXPECT_NEAR(b.BattCoeffTemp, -4, 1e-9);
    EXPECT_EQ(b.SelfDisch_Temp->NPtsEff, 2);
    EXPECT_EQ(b.Commercial->Model, "Ancient 12V");
  }
}

struct ControllerCodeCase {
  int code;
  tRegTechnol expected;
};

TEST(ControllerOlderLayout, ByteCodedRecord) {
  const ControllerCodeCase cases[] = {{15, rtMPPT_Conv}, {16, rtDCDC_Conv}, {8, rtMPPT_Conv}, {4, rtShuntTrans}};
  for (const ControllerCodeCase& c : cases) {
    std::string bytes = "pvRegulator;Old controller\r\n";
    // Bit 3 of these files is the back-up control (moved to bit 5, then to bit 29); bit 8: SOC thresholds.
    bytes += "Version=3.40;Flags=$00000108;0;0\r\n";
    // mode, battery technology, elements (word), back-up byte, compensation, technology code, display, switch,
    // switch position
    bytes += Bytes({3, 1, 12, 0, 0, 2, c.code, 3, 1, 2});
    for (double v : {12.0, 24.0, 20.0, 15.0, 0.01, 0.005}) bytes += Real48(v);
    for (double v : {0.9, 0.75, 0.2, 0.45, 0.25, 0.45}) bytes += Real48(v);  // SOC thresholds (bit 8 on)
    bytes += Real48(-0.005) + Real48(25) + "/\r\n";
    bytes += CommercialBlock("Old 20A");
    auto s = TDOSStr::FromBytes(bytes);
    TSAController r;
    const tErrorRec rec = r.Read(*s);
    EXPECT_FALSE(rec.HasErrorOrWarning()) << c.code << ": " << rec.EMessage;
    EXPECT_EQ(r.RegTechnol, c.expected) << c.code;
    EXPECT_EQ(r.RegDisplay, rdLCD);
    EXPECT_EQ(r.CorrTempMode, ctInternal);
    EXPECT_TRUE(r.VNomSwich);
    EXPECT_EQ(r.VNomSwichPos, 2);
    EXPECT_DOUBLE_EQ(r.IMax_ChargeSpec, 20);
    EXPECT_NEAR(r.RegCoeffTemp, -5, 1e-9);
    EXPECT_DOUBLE_EQ(r.RegTempBRef, 25);
    EXPECT_TRUE(r.HasLoadControl());
    EXPECT_TRUE(r.HasBackUpControl());
    EXPECT_TRUE(r.ControlsLABattery());
    EXPECT_EQ(r.NBattElemR, 12);  // 24 V at switch position 2, elements of 2 V
    EXPECT_EQ(r.Commercial->Model, "Old 20A");
  }
}

}  // namespace
}  // namespace tarvik
