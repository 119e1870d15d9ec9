// The ".PAN" file of a PV module: tagged round trip, write rules, the older binary layout built byte by byte, and
// the demonstration modules shipped in the data folder.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "common/shipped_texts.h"

#include "base/environment/app_version.h"
#include "base/objects/obj_pv.h"
#include "components/pv_module/iam.h"
#include "components/pv_module/meas_points.h"
#include "components/pv_module/oper_points.h"
#include "components/pv_module/pv_module.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"
#include "util/text/string_utils.h"

namespace tarvik {
namespace {

// The front surface and the incidence modifier that goes with it, as the module dialog sets them.
void SetFrontSurface(TPVModule& m, tFrontSurface fs) {
  m.FrontSurface = fs;
  m.IAM->IAMMode = TIAM::IAMModeDefault(fs);
  m.IAM->InitProfil();
}

// A made-up 60-cell polycrystalline module with consistent datasheet values.
void FillDemoPoly(TPVModule& m) {
  m.Comment = "Demo generic poly 270";
  m.Technol = mtSiPoly;
  m.NCelS = 60;
  m.NCelP = 1;
  m.NDiode = 3;
  m.SubModLayout = slInLength;
  SetFrontSurface(m, fsNormalGlass);
  m.PNom = 270;
  m.PNomTolLow = 0;
  m.PNomTolUp = 3;
  m.ISC = 9.1;
  m.Voc = 38.4;
  m.Imp = 8.6;
  m.Vmp = 31.4;
  m.MuISC = 5.0;
  m.muVocSpec = -120;
  m.muPMaxReq = -0.41;
  m.Rshunt = 600;
  m.RShunt_0 = 2400;
  m.RShuntExp = 5.5;
  m.Rserie = 0.32;
  m.muGamma = 0;
  m.VMaxIEC = 1000;
  m.BRev = 10.92;
  m.IMaxDiode = 12;
  m.Commercial->Manufacturer = "Generic";
  m.Commercial->Model = "Demo-Poly-270";
  m.Commercial->DataSource = "Made-up demonstration values";
  m.Commercial->YearBeg = "2016";
  m.Commercial->Largeur = 0.992;
  m.Commercial->Hauteur = 1.65;
  m.Commercial->Weight = 18.5;
}

std::string WriteToText(TPVModule& m) {
  auto s = TDOSStr::FromString({}, dosCreate);
  m.Write(*s);
  return s->Text();
}

// The stream is named like a module file: the reader's checks want the module to have a file name.
tErrorRec ReadFromText(TPVModule& m, const std::string& text) {
  auto s = TDOSStr::FromString(text);
  s->NomFich = "Demo_Module.PAN";
  return m.Read(*s);
}

// Bits that the reader recomputes or sets itself.
constexpr uint32_t kReaderBits = (1u << kPVMValidModel) | (1u << kPVMWritten);

TEST(PVModuleFile, TaggedRoundTrip) {
  TPVModule a;
  FillDemoPoly(a);
  a.SetCalculBit(kPVMCellSizesSpec, true);
  a.CellWidthSpec = 0.156;
  a.CellHeightSpec = 0.156;
  a.RelEffic200 = -2.5;
  const std::string text = WriteToText(a);
  EXPECT_NE(text.find("PVObject_=pvModule"), std::string::npos) << text;
  EXPECT_NE(text.find("PVObject_Commercial=pvCommercial"), std::string::npos);
  EXPECT_NE(text.find("End of PVObject pvModule"), std::string::npos);
  EXPECT_NE(text.find("Technol=mtSiPoly"), std::string::npos);
  EXPECT_NE(text.find("CellWidth=0.156"), std::string::npos);
  TPVModule b;
  const tErrorRec rec = ReadFromText(b, text);
  EXPECT_TRUE(rec.HasNoFatalError()) << rec.EMessage;
  EXPECT_EQ(b.Comment, a.Comment);
  EXPECT_EQ(b.Commercial->Model, "Demo-Poly-270");
  EXPECT_EQ(b.Technol, mtSiPoly);
  EXPECT_EQ(b.SubModLayout, slInLength);
  EXPECT_EQ(b.FrontSurface, fsNormalGlass);
  EXPECT_DOUBLE_EQ(b.PNom, 270);
  EXPECT_DOUBLE_EQ(b.Voc, 38.4);
  EXPECT_DOUBLE_EQ(b.Rshunt, 600);
  EXPECT_DOUBLE_EQ(b.RShunt_0, 2400);
  EXPECT_DOUBLE_EQ(b.RelEffic200, -2.5);
  EXPECT_NEAR(b.CellAreaSpec, 0.156 * 0.156 * 1e4, 1e-9);
  EXPECT_EQ(b.Calcul & ~kReaderBits, a.Calcul & ~kReaderBits);
  b.NomF = a.NomF;
  EXPECT_EQ(a.isEqual(b, true) & ~(1u << 12), 0u);
}

TEST(PVModuleFile, WriteRules) {
  TPVModule m;
  FillDemoPoly(m);
  m.PNom = 0;
  m.NCelS = kPVUndefInt;
  m.NCelP = 0;
  m.D2MuTau = 0;
  m.Rserie = 0;
  std::string text = WriteToText(m);
  EXPECT_EQ(text.find("PNom="), std::string::npos);
  EXPECT_NE(text.find("NCelS=-9999"), std::string::npos) << text;
  EXPECT_NE(text.find("NCelP=0"), std::string::npos);
  EXPECT_EQ(text.find("D2MuTau="), std::string::npos);
  EXPECT_NE(text.find("RSerie=0.000"), std::string::npos);
  EXPECT_EQ(text.find("ConcentrFactor="), std::string::npos);
  EXPECT_EQ(text.find("ConcParams="), std::string::npos);
  EXPECT_EQ(text.find("CellWidth="), std::string::npos);
  EXPECT_EQ(text.find("PmpDegradFactor="), std::string::npos);

  m.PNom = kPVUndef;
  m.SetCalculBit(kPVMConcentrating, true);
  m.FullAcceptAngle = 0.5 * 0.01745329;
  text = WriteToText(m);
  EXPECT_NE(text.find("PNom="), std::string::npos);
  EXPECT_NE(text.find("ConcentrFactor=500.00"), std::string::npos) << text;
  EXPECT_NE(text.find("FullAcceptAngle=0.50"), std::string::npos);
  EXPECT_NE(text.find("NullAcceptAngle=2.00"), std::string::npos);
  EXPECT_NE(text.find("ConcParams="), std::string::npos);
}

TEST(PVModuleFile, FlagsValidBitIsRecomputed) {
  TPVModule a;
  FillDemoPoly(a);
  a.NCelS = 0;  // no model can be fitted without cells
  a.SetCalculBit(kPVMValidModel, true);
  TPVModule b;
  ReadFromText(b, WriteToText(a));
  EXPECT_FALSE(b.IsValidModel());
}

// A module that cannot be fitted (no cells) reports it once: the trial fits of the searches that follow the read
// (series-resistance bound, default resistance) fail for the same reason and are not logged one by one.
TEST(PVModuleFile, UnfittableModuleLoggedOnceNotPerTrialFit) {
  namespace fs = std::filesystem;
  TPVModule a;
  FillDemoPoly(a);
  a.NCelS = 0;
  const std::string text = WriteToText(a);
  const fs::path dir = fs::temp_directory_path() / ("tarvik_pan_log_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  SetGlobalLog(std::make_unique<TLogFile>(dir.string() + "/", 16, 20, 5, 5));
  TPVModule b;
  ReadFromText(b, text);
  b.SetFullModele();
  CloseGlobalLog();
  std::string log;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    log.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::remove_all(dir);
  const std::string message = T("NCellS_undefined");
  size_t count = 0;
  for (size_t p = log.find(message); p != std::string::npos; p = log.find(message, p + 1)) ++count;
  EXPECT_FALSE(b.IsValidModel());
  EXPECT_GE(count, 1u) << log;
  EXPECT_LE(count, 10u) << log;
}

// ---- The older layout with binary reals ----

// Six-byte real: exponent byte (bias 129), 39-bit fraction little-endian, sign in the top bit of the last byte.
std::string Real48(double x) {
  std::string b(6, '\0');
  if (x == 0) return b;
  int e2 = 0;
  const double fr = std::frexp(std::fabs(x), &e2);  // |x| = fr * 2^e2, fr in [0.5, 1)
  b[0] = static_cast<char>(e2 + 128);
  auto f = static_cast<uint64_t>(std::llround((fr * 2 - 1) * 549755813888.0));  // 2^39
  if (x < 0) f |= uint64_t{1} << 39;
  for (int i = 1; i <= 5; ++i) {
    b[static_cast<size_t>(i)] = static_cast<char>(f & 0xFF);
    f >>= 8;
  }
  return b;
}

std::string Reals(std::initializer_list<double> values) {
  std::string s;
  for (double v : values) s += Real48(v);
  return s;
}

TEST(PVModuleFile, Real48EncoderMatchesKnownBytes) {
  // 1.0: exponent 129, fraction 0; -2.5: exponent 130, fraction 0.25 -> 0x20 in the top byte with the sign.
  EXPECT_EQ(Real48(1.0), std::string("\x81\0\0\0\0\0", 6));
  EXPECT_EQ(Real48(-2.5), std::string("\x82\0\0\0\0\xA0", 6));
}

// Datasheet block: PNom, VMaxIEC, VMaxUL (old tolerance), area, cell area, GRef, TRef, Absorb, Isc, muIsc, Voc,
// muVoc, Imp, Vmp, VRevDiode, ARev, BRev, Rshunt, Rserie, RSMax, IPhRef, I0Ref, Gamma.
std::string DatasheetBlock(double oldTolerance, double absorb, double vMaxIEC) {
  return Reals({150, vMaxIEC, oldTolerance, 1.2, 0, 1000, 25, absorb, 8.5, 5, 22.5, -80, 8, 18.75, -0.7, 3.2, 10,
                300, 0.25, 0.5, 8.5, 0.1, 1.1});
}

std::string ShuntBlock() { return Reals({1200, 5.5, -0.45, 0, 0, 1.5, 10}); }

TEST(PVModuleFile, LegacyLayoutWithTextIdentity) {
  std::string bytes = "pvModule;Legacy demo 150\r\n";
  bytes += "Version=5.80;Flags=$00000302;2008;2012\r\n";
  bytes += "Si-poly;36;1;2;0;0;1;0;0\r\n";
  bytes += DatasheetBlock(0.03, 0.5, 1000);
  bytes += ShuntBlock();
  bytes += "/\r\n";
  auto s = TDOSStr::FromBytes(bytes);
  TPVModule m;
  const tErrorRec rec = m.Read(*s);
  EXPECT_NE(rec.ErrCode, efIOE_UnrecognizedPVObject) << rec.EMessage;
  EXPECT_FALSE(m.UsesTags);
  EXPECT_EQ(m.Comment, "Legacy demo 150");
  EXPECT_EQ(m.Technol, mtSiPoly);
  EXPECT_EQ(m.NCelS, 36);
  EXPECT_EQ(m.NCelP, 1);
  EXPECT_EQ(m.NDiode, 2);
  EXPECT_EQ(m.SubModLayout, slInLength);
  EXPECT_EQ(m.ParObj1, 2008);
  EXPECT_DOUBLE_EQ(m.PNom, 150);
  EXPECT_DOUBLE_EQ(m.VMaxIEC, 1000);
  EXPECT_TRUE(IsPVUndef(m.VMaxUL));
  EXPECT_NEAR(m.PNomTolLow, -3, 1e-6);  // old tolerance 0.03
  EXPECT_NEAR(m.PNomTolUp, 3, 1e-6);
  EXPECT_DOUBLE_EQ(m.Absorb, 0.9);  // 0.5 is out of range
  EXPECT_DOUBLE_EQ(m.ISC, 8.5);
  EXPECT_DOUBLE_EQ(m.Voc, 22.5);
  EXPECT_DOUBLE_EQ(m.Vmp, 18.75);
  EXPECT_DOUBLE_EQ(m.Rshunt, 300);
  EXPECT_DOUBLE_EQ(m.RShunt_0, 1200);
  EXPECT_DOUBLE_EQ(m.RShuntExp, 5.5);
  EXPECT_NEAR(m.muPMaxReq, -0.45, 1e-9);
  EXPECT_DOUBLE_EQ(m.IMaxDiode, 10);
  EXPECT_DOUBLE_EQ(m.D2MuTau, 0);
  EXPECT_FALSE(m.CalculBit(kPVMSpectralCorr));
}

TEST(PVModuleFile, LegacyToleranceAndVoltageRules) {
  struct Case {
    double OldTol;
    double VMaxIEC;
    double Low, Up, VMax;
  };
  const Case cases[] = {{0.03, 600, -3, 3, 600}, {-0.03, 1.5, 0, 3, kPVUndef}, {0, 1000, kPVUndef, kPVUndef, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.OldTol);
    std::string bytes = "pvModule;t\r\nVersion=5.80;Flags=$00000302;0;0\r\nSi-mono;36;1;2;0;0;1;0;0\r\n";
    bytes += DatasheetBlock(c.OldTol, 0.9, c.VMaxIEC) + ShuntBlock() + "/\r\n";
    auto s = TDOSStr::FromBytes(bytes);
    TPVModule m;
    m.Read(*s);
    EXPECT_NEAR(m.PNomTolLow, c.Low, 1e-6);
    EXPECT_NEAR(m.PNomTolUp, c.Up, 1e-6);
    EXPECT_NEAR(m.VMaxIEC, c.VMax, 1e-6);
  }
}

TEST(PVModuleFile, LegacyLayoutWithBinaryIdentity) {
  struct Case {
    uint8_t Code;
    tModTechnol Technol;
  };
  const Case cases[] = {{2, mtSiPoly}, {9, mtGaInP2GaAsGe}, {40, mtNotSpec}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Code);
    std::string bytes = "pvModule;old\r\nVersion=3.30;Flags=$00000302;0;0\r\n";
    bytes += static_cast<char>(c.Code);
    bytes += static_cast<char>(36);
    bytes += static_cast<char>(1);
    bytes += static_cast<char>(2);
    bytes += DatasheetBlock(0.05, 0.9, 600) + ShuntBlock() + "/\r\n";
    auto s = TDOSStr::FromBytes(bytes);
    TPVModule m;
    m.Read(*s);
    EXPECT_EQ(m.Technol, c.Technol);
    EXPECT_EQ(m.NCelS, 36);
    EXPECT_EQ(m.NDiode, 2);
    EXPECT_DOUBLE_EQ(m.PNom, 150);
    EXPECT_DOUBLE_EQ(m.RShunt_0, 1200);
  }
}

// ---- Operating points, measured points and the older layout written back ----

TEST(PVModuleFile, OperatingPointsRoundTrip) {
  TPVModule a;
  FillDemoPoly(a);
  a.RelEffic400 = -1.5;
  a.RelEffic200 = -4.0;
  RelEfficToOperPoints(a);  // the STC point and the two low-light points
  ASSERT_TRUE(a.OperPoints);
  ASSERT_EQ(a.OperPoints->Count(), 3);
  const std::string text = WriteToText(a);
  EXPECT_NE(text.find("\n  OperPoints, list of=3 tOperPoint"), std::string::npos) << text;
  EXPECT_NE(text.find("\n    Point_2="), std::string::npos);
  EXPECT_NE(text.find("\n  End of List OperPoints"), std::string::npos);
  EXPECT_EQ(text.find("MeasPoints"), std::string::npos);  // no measured points: no block
  EXPECT_EQ(a.NOperPts, 3);
  TPVModule b;
  ReadFromText(b, text);
  ASSERT_TRUE(b.OperPoints);
  EXPECT_EQ(b.NOperPts, 3);
  EXPECT_EQ(b.OperPoints->Count(), 3);
  ASSERT_TRUE(b.OperPoints->PVModuleWrk);  // the reader gives the points their working module
  const TOperPoint* p = b.OperPoints->OperPoint_G_T(200, 25);
  ASSERT_NE(p, nullptr);
  EXPECT_NEAR(p->OPRelEffic, -4.0, 1e-9);
  // IsCopyRelEffic is not stored; the powers of points given by a relative efficiency are derived again by
  // the reader from its fitted model (bit 7).
  EXPECT_EQ(a.OperPoints->IsEqual(*b.OperPoints) & ~0x84u, 0u);
  // A module without points reads back without a list.
  TPVModule c;
  FillDemoPoly(c);
  TPVModule d;
  ReadFromText(d, WriteToText(c));
  EXPECT_FALSE(d.OperPoints);
  EXPECT_EQ(d.NOperPts, 0);
}

TEST(PVModuleFile, MeasuredPointsRoundTrip) {
  TPVModule a;
  FillDemoPoly(a);
  a.MeasPoints.reset(new TMeasPoints(nullptr, 0));
  // Ten points of a 38.4 V / 9.1 A curve (a rough knee, only the storage is checked).
  for (int k = 0; k < 10; ++k) {
    const double v = 4.0 * k;
    a.MeasPoints->AddItem(v, v < 30 ? 9.1 - 0.01 * v : 9.1 * (38.4 - v) / 8.4);
  }
  const std::string text = WriteToText(a);
  EXPECT_NE(text.find("MeasPoints, list of=10 tMeasPoint"), std::string::npos) << text;
  EXPECT_NE(text.find("Point_3=8.000,9.020"), std::string::npos);
  EXPECT_NE(text.find("End of List MeasPoints"), std::string::npos);
  TPVModule b;
  ReadFromText(b, text);
  ASSERT_TRUE(b.MeasPoints);
  ASSERT_EQ(b.MeasPoints->Count(), 10);
  EXPECT_EQ(b.NMeasPts, 10);  // every point has a voltage or a current
  EXPECT_NEAR(b.MeasPoints->MeasPoint(10)->MeasVoltage, 36.0, 1e-9);
  EXPECT_NEAR(b.MeasPoints->MeasPoint(10)->MeasCurrent, 9.1 * 2.4 / 8.4, 1e-3);
  // Fewer than 8 points are no measurement: nothing is written.
  a.MeasPoints->ClearAll();
  for (int k = 0; k < 5; ++k) a.MeasPoints->AddItem(5.0 * k, 9.0);
  EXPECT_EQ(WriteToText(a).find("MeasPoints"), std::string::npos);
}

// The point lists keep the text that files hold (an empty line, the list line, the points two spaces further in,
// the end line), and a count above the points held stops at the end line without taking the module's next fields.
TEST(PVModuleFile, PointListsKeepTheirStoredTextAndStopAtTheirEnd) {
  TPVModule a;
  FillDemoPoly(a);
  a.MeasPoints.reset(new TMeasPoints(nullptr, 0));
  for (int k = 0; k < 10; ++k) {
    const double v = 4.0 * k;
    a.MeasPoints->AddItem(v, v < 30 ? 9.1 - 0.01 * v : 9.1 * (38.4 - v) / 8.4);
  }
  const std::string text = WriteToText(a);
  const std::string block =
      "\r\n\r\n  MeasPoints, list of=10 tMeasPoint\r\n    Point_1=0.000,9.100\r\n    Point_2=4.000,9.060\r\n"
      "    Point_3=8.000,9.020\r\n    Point_4=12.000,8.980\r\n    Point_5=16.000,8.940\r\n"
      "    Point_6=20.000,8.900\r\n    Point_7=24.000,8.860\r\n    Point_8=28.000,8.820\r\n"
      "    Point_9=32.000,6.933\r\n    Point_10=36.000,2.600\r\n  End of List MeasPoints\r\n";
  ASSERT_NE(text.find(block), std::string::npos) << text;
  TPVModule b;
  ReadFromText(b, text);
  ASSERT_TRUE(b.MeasPoints);
  EXPECT_EQ(b.MeasPoints->Count(), 10);
  const std::string again = WriteToText(b);  // the reader fits the model: only the list is compared
  EXPECT_NE(again.find(block), std::string::npos) << again;

  std::string damaged = text;
  damaged.replace(damaged.find("list of=10"), 10, "list of=13");
  TPVModule c;
  ReadFromText(c, damaged);
  ASSERT_TRUE(c.MeasPoints);
  EXPECT_EQ(c.MeasPoints->Count(), 10);
  EXPECT_EQ(WriteToText(c), again);
}

TEST(PVModuleFile, OlderLayoutWrittenAndReadBack) {
  TPVModule a;
  FillDemoPoly(a);
  a.SetCalculBit(kPVMConcentrating, true);
  a.ConcentrFactor = 300;
  a.ConcParams[3] = 0.25;
  a.SetModifBit(kModifOldLayout);
  auto out = TDOSStr::FromString({}, dosCreate);
  a.Write(*out);
  EXPECT_EQ(a.Calcul & (1u << kPVMRpMesure), 0u);
  const std::string bytes = out->Text();
  EXPECT_EQ(bytes.rfind("pvModule;Demo generic poly 270\r\nVersion=6.39;Flags=$", 0), 0u) << bytes.substr(0, 80);
  EXPECT_NE(bytes.find("Si-poly;60;1;3\r\n"), std::string::npos);
  auto in = TDOSStr::FromBytes(bytes);
  in->NomFich = "Demo_Module.PAN";
  TPVModule b;
  const tErrorRec rec = b.Read(*in);
  EXPECT_TRUE(rec.HasNoFatalError()) << rec.EMessage;
  EXPECT_FALSE(b.UsesTags);
  EXPECT_EQ(b.Comment, a.Comment);
  EXPECT_EQ(b.Technol, mtSiPoly);
  EXPECT_EQ(b.NCelS, 60);
  EXPECT_EQ(b.NDiode, 3);
  EXPECT_NEAR(b.PNom, 270, 1e-9);
  EXPECT_NEAR(b.Vmp, 31.4, 1e-9);
  EXPECT_NEAR(b.PNomTolUp, 3, 1e-9);
  EXPECT_NEAR(b.RShunt_0, 2400, 1e-6);
  EXPECT_NEAR(b.ConcentrFactor, 300, 1e-9);
  EXPECT_NEAR(b.ConcParams[3], 0.25, 1e-9);
  EXPECT_EQ(b.Commercial->Model, "Demo-Poly-270");
  EXPECT_NEAR(b.Commercial->Hauteur, 1.65, 1e-9);
}

TEST(PVModuleFile, LegacyOperatingPointsAreRead) {
  std::string bytes = "pvModule;pts\r\nVersion=5.80;Flags=$00000302;0;0\r\nSi-poly;36;1;2;0;0;1;1;8\r\n";
  bytes += DatasheetBlock(0.03, 0.9, 600) + ShuntBlock();
  // One point: RelEfficCalc false, 200 W/m2, 25 degC, -3 %, then Pmp, Voc, Isc, Imp.
  bytes += std::string(1, '\0') + Reals({200, 25, -3, 0, 0, 0, 0}) + "\r\n";
  // Eight measured points (voltage, current) on one line.
  for (int k = 0; k < 8; ++k) bytes += Reals({3.0 * k, k < 6 ? 8.5 : 8.5 - 3.0 * (k - 5)});
  bytes += "\r\n/\r\n";
  auto s = TDOSStr::FromBytes(bytes);
  TPVModule m;
  const tErrorRec rec = m.Read(*s);
  EXPECT_NE(rec.ErrCode, efGEN_FormatNoLongerSupp) << rec.EMessage;
  ASSERT_TRUE(m.OperPoints);
  EXPECT_EQ(m.NOperPts, 2);  // the point read and the STC point made from the module
  const TOperPoint* p = m.OperPoints->OperPoint_G_T(200, 25);
  ASSERT_NE(p, nullptr);
  EXPECT_NEAR(p->OPRelEffic, -3, 1e-9);
  ASSERT_TRUE(m.MeasPoints);
  EXPECT_EQ(m.NMeasPts, 8);
  EXPECT_NEAR(m.MeasPoints->MeasPoint(8)->MeasVoltage, 21, 1e-9);
  EXPECT_NEAR(m.MeasPoints->MeasPoint(8)->MeasCurrent, 2.5, 1e-9);
  EXPECT_DOUBLE_EQ(m.PNom, 150);  // what follows the points is still in place
}

// A header that claims two billion operating or measured points once made the reader allocate them all (over
// 2 GB) before reading one, or loop two billion times past the end of the data. The points are made only as the
// data hold them: the read ends at once with no more points than the bytes can carry.
TEST(PVModuleFile, LegacyPointCountsClaimOnlyWhatTheDataHold) {
  struct Case {
    const char* counts;  // operating points; measured points
    size_t maxOper, maxMeas;
  };
  // The data below: one operating point (43 bytes and its line end), three measured points (36 bytes), the end.
  const Case cases[] = {
      {"2000000000;3", 4, 1},  // the operating points swallow the rest: at most 128 / 45 of them, then STC
      {"1;2000000000", 2, 3 + 1},  // three points, and the end line's bytes read as a fourth
      {"2000000000;2000000000", 4, 1},
      {"5;8", 5, 3},  // smaller false counts: also only what is there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counts);
    std::string bytes = "pvModule;pts\r\nVersion=5.80;Flags=$00000302;0;0\r\nSi-poly;36;1;2;0;0;1;";
    bytes += std::string(c.counts) + "\r\n" + DatasheetBlock(0.03, 0.9, 600) + ShuntBlock();
    bytes += std::string(1, '\0') + Reals({200, 25, -3, 0, 0, 0, 0}) + "\r\n";
    bytes += Reals({0, 8.5, 10, 8.2, 20, 0}) + "\r\n/\r\n";
    auto s = TDOSStr::FromBytes(bytes);
    TPVModule m;
    m.Read(*s);
    EXPECT_LE(m.OperPoints ? static_cast<size_t>(m.OperPoints->Count()) : 0u, c.maxOper);
    EXPECT_LE(m.MeasPoints ? static_cast<size_t>(m.MeasPoints->Count()) : 0u, c.maxMeas);
    EXPECT_TRUE(s->EndFile());
  }
}

// ---- Demonstration modules of the data folder ----

// Made-up modules of typical present-day sizes: 60 full cells, 72 full cells, 108 half cells (54 x 2).
struct TDemoModule {
  const char* model;
  int nCelS, nCelP;
  tSubModLayout layout;
  tFrontSurface front;
  double pNom, isc, voc, imp, vmp, muIsc, muVoc, muPMax, rShunt, rShunt0, rSerie, vMaxIEC, iMaxDiode;
  const char* year;
  double width, height, weight;
};
constexpr TDemoModule kDemoModules[] = {
    {"Tarvik Demo 330M", 60, 1, slInLength, fsNormalGlass, 330, 10.30, 40.90, 9.71, 34.00, 5.2, -115, -0.37, 450,
     1800, 0.22, 1000, 15, "2019", 0.996, 1.675, 18.6},
    {"Tarvik Demo 400M", 72, 1, slInLength, fsARCoating, 400, 10.35, 49.60, 9.71, 41.20, 5.2, -139, -0.36, 550, 2200,
     0.27, 1500, 15, "2020", 1.002, 2.008, 22.5},
    {"Tarvik Demo 410MH", 54, 2, slTwinHalfCells, fsARCoating, 410, 13.90, 37.40, 13.10, 31.30, 6.9, -103, -0.35, 300,
     1200, 0.13, 1500, 20, "2022", 1.134, 1.722, 21.5},
};

void FillDemo(TPVModule& m, const TDemoModule& d) {
  m.Comment = d.model;
  m.D2MuTau = 0;  // no recombination term for crystalline cells
  m.Technol = mtSiMono;
  m.NCelS = d.nCelS;
  m.NCelP = d.nCelP;
  m.NDiode = 3;
  m.SubModLayout = d.layout;
  SetFrontSurface(m, d.front);
  m.PNom = d.pNom;
  m.PNomTolLow = 0;
  m.PNomTolUp = 5;
  m.ISC = d.isc;
  m.Voc = d.voc;
  m.Imp = d.imp;
  m.Vmp = d.vmp;
  m.MuISC = d.muIsc;
  m.muVocSpec = d.muVoc;
  m.muPMaxReq = d.muPMax;
  m.Rshunt = d.rShunt;
  m.RShunt_0 = d.rShunt0;
  m.RShuntExp = 5.5;
  m.Rserie = d.rSerie;
  m.SetRShuntDefault(false);
  m.SetRSerieDefault(false);
  m.VMaxIEC = d.vMaxIEC;
  m.IMaxDiode = d.iMaxDiode;
  m.Commercial->Manufacturer = "Tarvik Demo";
  m.Commercial->Model = d.model;
  m.Commercial->DataSource = "Made-up demonstration values";
  m.Commercial->YearBeg = d.year;
  m.Commercial->Largeur = d.width;
  m.Commercial->Hauteur = d.height;
  m.Commercial->Weight = d.weight;
}

// Run once with TARVIK_WRITE_DEMO_MODULES=1 to (re)write the files from the values above.
TEST(PVModuleFile, DemoModulesReadBack) {
  const std::filesystem::path dir = std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo/PVModules";
  const bool regenerate = std::getenv("TARVIK_WRITE_DEMO_MODULES") != nullptr;
  for (const TDemoModule& demo : kDemoModules) {
    TPVModule built;
    FillDemo(built, demo);
    const std::string name = built.NomFDefault();
    SCOPED_TRACE(name);
    if (regenerate) {
      // The shipped file holds the fitted model (one pass through the reader) and this program's version.
      const TVersion savedVersion = RuntimeVersion();
      SetRuntimeVersion(kAppVersion);
      TPVModule fitted;
      ReadFromText(fitted, WriteToText(built));
      ASSERT_TRUE(fitted.IsValidModel());
      std::filesystem::create_directories(dir);
      TDOSStr out((dir / name).string(), dosCreate);
      fitted.Write(out);
      out.Close();
      SetRuntimeVersion(savedVersion);
      ASSERT_EQ(out.IOError, 0);
    }
    TDOSStr in((dir / name).string(), dosRead);
    ASSERT_EQ(in.IOError, 0);
    TPVModule read;
    const tErrorRec rec = read.Read(in);
    EXPECT_TRUE(rec.HasNoFatalError()) << rec.EMessage;
    EXPECT_EQ(read.Commercial->Model, built.Commercial->Model);
    EXPECT_EQ(read.Commercial->Manufacturer, "Tarvik Demo");
    EXPECT_EQ(read.Technol, built.Technol);
    EXPECT_DOUBLE_EQ(read.PNom, built.PNom);
    EXPECT_DOUBLE_EQ(read.Voc, built.Voc);
    EXPECT_DOUBLE_EQ(read.ISC, built.ISC);
    // The datasheet point is consistent with the nameplate power (within 0.1 %), and the fit accepted the
    // stored series resistance as it is.
    EXPECT_NEAR(built.Vmp * built.Imp, built.PNom, 0.001 * built.PNom);
    EXPECT_TRUE(read.IsValidModel());
    EXPECT_LT(read.Rserie, read.RSMax);
    EXPECT_NEAR(read.Rserie, built.Rserie, 1e-9);
    EXPECT_NEAR(read.Rshunt, built.Rshunt, 1e-9);
    // The maximum power point was brought up to date after reading: the one-diode model gives back the
    // datasheet's Pmpp within 0.5 %, and its Voc at STC.
    EXPECT_NEAR(read.PMax, built.PNom, 0.005 * built.PNom);
    EXPECT_NEAR(read.CaractV(1000, 25, 0, 1, 1e-5), built.Voc, 0.01 * built.Voc);
    read.NomF = built.NomF;
    EXPECT_EQ(read.isEqual(built, true), 0u);
  }
}

// A file cut short is not a module, also when the values read up to the cut raise a warning of their own (half a
// datasheet gives a model that cannot be fitted): the reader says the file is incomplete instead of handing half a
// module, with defaults for the rest, to a simulation.
TEST(PVModuleFile, FileCutShortIsAnError) {
  const std::string src = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan";
  std::ifstream in(src, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t endLine = text.find("End of PVObject pvModule");
  ASSERT_NE(endLine, std::string::npos);
  const std::string path =
      (std::filesystem::temp_directory_path() / ("tarvik_cut_" + std::to_string(::getpid()) + ".pan")).string();
  struct Case {
    const char* what;
    size_t length;
    bool complete;
  };
  const Case cases[] = {{"inside the commercial block", 600, false},
                        {"before the end line", endLine, false},
                        {"whole", text.size(), true}};
  for (const Case& c : cases) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text.substr(0, c.length);
    TPVModule m;
    const int r = m.ReadObjet(path);
    EXPECT_EQ(r == 0, c.complete) << c.what << ": " << m.LastReadError.EMessage;
    if (!c.complete) {
      EXPECT_EQ(m.LastReadError.ErrCode, efGEN_ReadFileAbort) << c.what;
    }
  }
  std::filesystem::remove(path);
}

// Datasheet values no module has are refused by name before any model is fitted to them: a nameplate power of
// 1e308 Wp made the array's power infinite and the inverter sizing endless, a current coefficient of 1e308 mA/°C
// every current away from 25 °C infinite, a negative series resistance a module above its datasheet power. The
// limits are those of the module dialog; values the checks accept with a warning keep it. The demo module, one
// value changed.
TEST(PVModuleFile, ValuesNoModuleHasAreRefusedByName) {
  const test::TShippedTexts texts;
  const std::string src = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan";
  std::ifstream in(src, std::ios::binary);
  const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  constexpr TErrorCode kRange = efGEN_ValueOutOfRangeRead;
  const struct {
    const char *Line, *Value;
    TErrorCode Code;  // the refusal's, or what the checks say of a module accepted
  } cases[] = {
      {"PNom=400.0", "1e308", kRange},  {"PNom=400.0", "1e20", kRange},
      {"PNom=400.0", "6001", kRange},   {"PNom=400.0", "inf", efGEN_InvalidNumFormatRead},
      {"PNom=400.0", "6000", eiPAN_Pnom_VmpImp_Strict},
      {"muISC=5.20", "1e308", kRange},  {"muISC=5.20", "-11", kRange},
      {"muISC=5.20", "NaN", efPAN_muISC_Null}, {"muISC=5.20", "30", ewPAN_muISC_TooHigh},
      {"muISC=5.20", "40", ewPAN_muISC_TooHigh}, {"muISC=5.20", "40.1", kRange},
      {"muISC=5.20", "400", kRange},   {"muISC=5.20", "-10", ecNone},
      {"muISC=5.20", "5.20", ecNone},   {"RSerie=0.270", "-1", kRange},
      {"RSerie=0.270", "-0.001", kRange}, {"RSerie=0.270", "0", ecNone},
  };
  for (const auto& c : cases) {
    std::string text = good;
    const size_t at = text.find(c.Line);
    ASSERT_NE(at, std::string::npos) << c.Line;
    const std::string tag(c.Line, std::strchr(c.Line, '=') - c.Line);
    text.replace(at, std::strlen(c.Line), tag + "=" + c.Value);
    TPVModule m;
    const tErrorRec rec = ReadFromText(m, text);
    const std::string what = tag + "=" + c.Value + ": " + rec.EMessage;
    EXPECT_EQ(rec.ErrCode, c.Code) << what;
    if (!rec.HasFatalError()) {
      EXPECT_TRUE(m.IsValidModel()) << what;
      continue;
    }
    if (c.Code == kRange) {
      EXPECT_NE(LowerCaseStr(rec.EMessage).find(LowerCaseStr(tag) + " read as"), std::string::npos) << what;
      EXPECT_NE(rec.EMessage.find("outside its range"), std::string::npos) << what;
      EXPECT_FALSE(m.IsValidModel()) << what;
    }
  }
}

}  // namespace
}  // namespace tarvik
