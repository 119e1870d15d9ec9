// Older binary files of the battery, the stand-alone controller, the pump, the pump controller and the grid
// inverter, whole, cut short and out of step: a file that does not hold its whole record is refused with a read
// error naming it, never read as a component of zeros.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/objects/commercial.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/pumping/pump.h"
#include "components/pumping/pump_controller.h"
#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "util/core/runtime_env.h"
#include "util/core/version_number.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace legacy_record_cut_test {

std::string R48(double v) {
  uint8_t b[6];
  EXPECT_TRUE(DoubleToReal48(v, b));
  return std::string(reinterpret_cast<const char*>(b), 6);
}
std::string Raw(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}
std::string I32(int32_t v) { return Raw({v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, (v >> 24) & 0xFF}); }
std::string W16(int v) { return Raw({v & 0xFF, (v >> 8) & 0xFF}); }

std::string CommercialText(const char* model) {
  TCommercial c;
  c.Manufacturer = "Oldmaker";
  c.Model = model;
  auto s = TDOSStr::FromString({}, dosCreate);
  c.Write(*s);
  return s->Text();
}

// A profile record of files of 5.9.2 and later: mode, slots and points in use (32-bit), five reals per point.
std::string Profile(std::initializer_list<std::pair<double, double>> pts) {
  const auto n = static_cast<int32_t>(pts.size());
  std::string s = I32(3) + I32(n) + I32(n);
  for (const auto& [x, y] : pts) s += R48(x) + R48(y) + R48(0) + R48(0) + R48(0);
  return s;
}

// Each old file: its bytes up to its commercial block (the binary part), and what a whole read must give.
struct TOldFile {
  const char* kind;
  const char* fileName;
  std::string body;
  std::string commercial;
  // Reads the bytes; returns the record and whether the values that prove a good read are there.
  std::function<tErrorRec(TDOSStr&, bool& sound)> read;
};

TOldFile Battery() {
  std::string b = "pvBattery;Old open tubular\r\nVersion=6.00;Flags=$00000000;1999;2005\r\n3;1;Pb Open Tub\r\n";
  for (double v : {250.0, 2.0, 25.0, 1.95, 0.2, -0.005, 0.002, 0.95, 0.25, 0.15, 0.85, 12.0, 0.02, 8.0, 0.5, 1.5})
    b += R48(v);
  for (int k = 0; k < 10; ++k) b += R48(99);
  b += "/\r\n" + Profile({{0, 0.9}, {20, 1.0}, {40, 2.0}});
  for (int k = 0; k < 5; ++k) b += Profile({});
  return {"battery", "Old.BTR", b, CommercialText("OPzS 250"), [](TDOSStr& s, bool& sound) {
            TBattery x;
            const tErrorRec rec = x.Read(s);
            sound = x.CapNomC10 == 250 && x.SelfDisch_Temp->NPtsEff == 3 && x.Commercial->Model == "OPzS 250";
            return rec;
          }};
}

TOldFile Controller() {
  std::string b = "pvRegulator;Old controller\r\nVersion=3.40;Flags=$00000108;0;0\r\n";
  b += Raw({3, 1, 12, 0, 0, 2, 15, 3, 1, 2});
  for (double v : {12.0, 24.0, 20.0, 15.0, 0.01, 0.005, 0.9, 0.75, 0.2, 0.45, 0.25, 0.45, -0.005, 25.0}) b += R48(v);
  b += "/\r\n";
  return {"controller", "Old.RLT", b, CommercialText("Old 20A"), [](TDOSStr& s, bool& sound) {
            TSAController x;
            const tErrorRec rec = x.Read(s);
            sound = x.IMax_ChargeSpec == 20 && x.RegTempBRef == 25 && x.Commercial->Model == "Old 20A";
            return rec;
          }};
}

TOldFile Pump() {
  std::string b = "pvPump;Old pump\r\nVersion=6.00;Flags=$00000004;2005;2010\r\n";  // bit 2: the F(P) curves
  b += "PosDisp;DCBrushless;None;DeepWell;FPCurves_ParamH;None\r\nskipped line\r\n";
  double r[56] = {};
  r[1] = 0.5, r[2] = 1.5, r[3] = 2.5, r[11] = 500, r[12] = 700, r[13] = 900, r[17] = 1200;
  r[24] = 30, r[25] = 48, r[26] = 60, r[30] = 65, r[40] = 40, r[48] = 93, r[49] = 95;
  for (int i = 1; i <= 55; ++i) b += R48(r[i]);
  b += "/\r\n" + W16(2);
  for (double head : {4.0, 2.0}) {
    b += R48(head) + I32(3) + I32(3) + I32(3);
    for (double pw : {200.0, 600.0, 1000.0}) b += R48(pw) + R48(0.01 * (pw - 100) / head) + R48(0) + R48(0) + R48(0);
    b += "/\r\n";
  }
  return {"pump", "Old.PMP", b, CommercialText("Old deep well"), [](TDOSStr& s, bool& sound) {
            TPump x;
            const tErrorRec rec = x.Read(s);
            sound = x.PMax_Abs == 1200 && x.NCurves[0] == 2 && x.Commercial->Model == "Old deep well";
            return rec;
          }};
}

TOldFile PumpController() {
  std::string b = "pvRegulPumping;Old pump controller\r\nVersion=6.63;Flags=$00000500;0;0\r\n";
  b += ";;;;;;0;PackBatt;;0;1\r\nCascade;\r\n" + W16(1) + W16(2) + W16(0) + W16(0);
  for (double v : {900.0, 100.0, 500.0, 48.0, 60.0, 12.0, 0.0, 3.5, 300.0, 450.0, 600.0, 550.0, 0.0, 0.0, 0.0, 0.0})
    b += R48(v);
  b += "spare\r\n";
  return {"pump controller", "Old.RLT", b, CommercialText("Old cascade"), [](TDOSStr& s, bool& sound) {
            TPmpController x;
            const tErrorRec rec = x.Read(s);
            sound = x.PNomPompe == 900 && x.GEffThresh == 550 && x.Commercial->Model == "Old cascade";
            return rec;
          }};
}

// The converter record as the program wrote it in a file of 6.8.0 (its temperature block included).
std::string ConverterRecord() {
  const TVersion saved = RuntimeVersion();
  SetRuntimeVersion(TVersion{6, 8, 0, 0});
  TObjPV owner(pvGInverter, nullptr);
  TConverter c(&owner);
  c.PNomConv = 5;
  c.VMppMin = 200;
  c.VMPPMax = 600;
  c.VAbsMax = 800;
  c.EfficMax = 97.5;
  c.ProfilPIO->RAZTableC(0);
  for (auto [x, y] : {std::pair{50.0, 40.0}, {500.0, 480.0}, {2500.0, 2430.0}, {5200.0, 5060.0}})
    c.ProfilPIO->AddPoint(x, y);
  EXPECT_TRUE(c.ProfilPIO->Compile(141));
  auto s = TDOSStr::FromString({}, dosCreate);
  c.NSPIndent = 0;
  c.Write(*s);
  SetRuntimeVersion(saved);
  return s->Text();
}

TOldFile Inverter() {
  std::string b = "pvGInverter;Old inverter\r\nVersion=6.80;Flags=$00000021;0;0\r\n";
  b += Raw({2, 2, 0, 0, 1, 1, 1, 0}) + Raw({1, 0, 2, 0, 0, 0, 0, 0});  // up to 5.9.2: bytes, then 4 spare bytes
  for (double v : {0.0, 10.0, 2.0, 0.5, 11.0, 11.0, -0.3, 0.3, 0.0, 0.0}) b += R48(v);
  b += "/\r\n" + ConverterRecord();
  return {"inverter", "Old.OND", b, CommercialText("Old string 5k"), [](TDOSStr& s, bool& sound) {
            TGridInverter x;
            const tErrorRec rec = x.Read(s);
            sound = x.Aux_Thresh == 10 && x.Converter->EfficMax == 97.5 && x.Converter->VMPPMax == 600 &&
                    x.Commercial->Model == "Old string 5k";
            return rec;
          }};
}

tErrorRec ReadBytes(const TOldFile& f, const std::string& bytes, bool& sound) {
  auto s = TDOSStr::FromBytes(bytes);
  s->NomFich = f.fileName;
  return f.read(*s, sound);
}

TEST(OlderBinaryFiles, WholeFileReadsAndACutOrOutOfStepOneIsRefused) {
  for (const TOldFile& f : {Battery(), Controller(), Pump(), PumpController(), Inverter()}) {
    bool sound = false;
    const tErrorRec whole = ReadBytes(f, f.body + f.commercial, sound);
    EXPECT_FALSE(whole.HasFatalError()) << f.kind << ": " << whole.EMessage;
    EXPECT_TRUE(sound) << f.kind;

    // The header's two lines end at the second line feed; the binary part follows.
    const size_t binary = f.body.find('\n', f.body.find('\n') + 1) + 1;
    struct Damage {
      const char* what;
      std::string bytes;
    };
    std::vector<Damage> damages = {
        {"cut after its header", f.body.substr(0, binary)},
        {"cut in its binary part", f.body.substr(0, binary + (f.body.size() - binary) / 2)},
        {"cut before its commercial block", f.body},
        {"cut two bytes before its commercial block", f.body.substr(0, f.body.size() - 2)},
    };
    // One byte lost in the values before the first record end: that record end is read out of place.
    if (const size_t end = f.body.find("/\r\n", binary); end != std::string::npos) {
      std::string outOfStep = f.body;
      outOfStep.erase(end - 3, 1);
      damages.push_back({"out of step", outOfStep + f.commercial});
    }
    for (const Damage& d : damages) {
      bool ignored = false;
      const tErrorRec rec = ReadBytes(f, d.bytes, ignored);
      EXPECT_EQ(rec.ErrCode, efIOF_ErrorReadingFile) << f.kind << ", " << d.what << ": " << rec.EMessage;
      EXPECT_EQ(rec.EFileName, f.fileName) << f.kind << ", " << d.what;
    }
  }
}

}  // namespace legacy_record_cut_test
}  // namespace tarvik
