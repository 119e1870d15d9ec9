// The ".PAN" file of a PV module: tagged round trip, write rules, the older binary layout built byte by byte, and
// the demonstration modules shipped in the data folder.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "components/pv_module.h"
#include "util/dos_str.h"

namespace tarvik {
namespace {

// A made-up 60-cell polycrystalline module with consistent datasheet values.
void FillDemoPoly(TPVModule& m) {
  // The fills assign only some members and never reset the rest, so they expect a freshly
  // constructed module. Whatever is not set here keeps the constructor's value.
  m.Comment = "Demo generic poly 270";
  m.Technol = mtSiPoly;
  m.NCelS = 60;
  m.NCelP = 1;
  m.NDiode = 3;
  m.SubModLayout = slInLength;
  m.FrontSurface = fsNormalGlass;
  m.PNom = 270;
  m.PNomTolLow = 0;
  m.PNomTolUp = 3;
  m.ISC = 9.1;
  m.Voc = 38.4;
  // Imp times Vmp has to agree with PNom: 8.6 × 31.4 = 270.04 against 270. Change the three
  // together.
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

// The half-cell, bifacial variant. Its power point is consistent as well: 9.85 × 40.6 = 399.9 for
// a PNom of 400.
void FillDemoMono(TPVModule& m) {
  m.Comment = "Demo generic mono 400";
  m.Technol = mtSiMono;
  m.NCelS = 72;
  m.NCelP = 2;
  m.NDiode = 3;
  m.SubModLayout = slTwinHalfCells;
  m.FrontSurface = fsARCoating;
  m.PNom = 400;
  m.PNomTolLow = 0;
  m.PNomTolUp = 5;
  m.ISC = 10.4;
  m.Voc = 49.2;
  m.Imp = 9.85;
  m.Vmp = 40.6;
  m.MuISC = 5.2;
  m.muVocSpec = -137;
  m.muPMaxReq = -0.36;
  m.Rshunt = 800;
  m.RShunt_0 = 3200;
  m.RShuntExp = 5.5;
  m.Rserie = 0.25;
  m.muGamma = 0;
  m.VMaxIEC = 1500;
  m.BRev = 12.48;
  m.IMaxDiode = 15;
  m.BiFacialityFactor = 0.7;
  m.SetCalculBit(kPVMBiFacial, true);
  m.Commercial->Manufacturer = "Generic";
  m.Commercial->Model = "Demo-Mono-400-HC";
  m.Commercial->DataSource = "Made-up demonstration values";
  m.Commercial->YearBeg = "2020";
  m.Commercial->Largeur = 1.038;
  m.Commercial->Hauteur = 2.008;
  m.Commercial->Weight = 22.5;
}

// Unlike the two crystalline fills, this one leaves FrontSurface, BRev and IMaxDiode at the
// constructor's values. The power point gives 1.66 × 69.4 = 115.2 for a PNom of 115.
void FillDemoCdTe(TPVModule& m) {
  m.Comment = "Demo generic CdTe 115";
  m.Technol = mtCdTe;
  m.NCelS = 154;
  m.NCelP = 1;
  m.NDiode = 0;
  m.SubModLayout = slStripsL;
  m.PNom = 115;
  m.PNomTolLow = 0;
  m.PNomTolUp = 5;
  m.ISC = 1.83;
  m.Voc = 87.7;
  m.Imp = 1.66;
  m.Vmp = 69.4;
  m.MuISC = 0.7;
  m.muVocSpec = -250;
  m.muPMaxReq = -0.29;
  m.Rshunt = 2500;
  m.RShunt_0 = 10000;
  m.RShuntExp = 5.5;
  m.Rserie = 4.0;
  m.muGamma = 0;
  m.VMaxIEC = 1000;
  m.Commercial->Manufacturer = "Generic";
  m.Commercial->Model = "Demo-CdTe-115";
  m.Commercial->DataSource = "Made-up demonstration values";
  m.Commercial->YearBeg = "2018";
  m.Commercial->Largeur = 0.6;
  m.Commercial->Hauteur = 1.2;
  m.Commercial->Weight = 12;
}

// Writes into an in-memory stream that starts empty and returns its text, so the tagged tests need
// no file on disk.
std::string WriteToText(TPVModule& m) {
  auto s = TDOSStr::FromString({}, dosCreate);
  m.Write(*s);
  return s->Text();
}

// Returns the reader's error record without judging it; the caller decides whether a warning is
// acceptable.
tErrorRec ReadFromText(TPVModule& m, const std::string& text) {
  auto s = TDOSStr::FromString(text);
  return m.Read(*s);
}

// Bits that the reader recomputes or sets itself.
constexpr uint32_t kReaderBits = (1u << kPVMValidModel) | (1u << kPVMWritten);

// The DISABLED_ prefix makes GoogleTest compile this test but skip it unless
// --gtest_also_run_disabled_tests is given.
TEST(PVModuleFile, DISABLED_TaggedRoundTrip) {
  TPVModule a;
  FillDemoPoly(a);
  // The cell sizes are an optional group tied to this bit. WriteRules expects no CellWidth tag
  // when the bit is not set, so the search for CellWidth=0.156 below depends on it.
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
  // The test never assigns an area; the expected one follows from the two sizes: 0.156 × 0.156 ×
  // 10000 = 243.36. The 1e4 factor turns square metres into square centimetres.
  EXPECT_NEAR(b.CellAreaSpec, 0.156 * 0.156 * 1e4, 1e-9);
  EXPECT_EQ(b.Calcul & ~kReaderBits, a.Calcul & ~kReaderBits);
  // b was read from a string, not from a named file, so the name is copied to keep it out of the
  // comparison.
  b.NomF = a.NomF;
  // isEqual returns a mask of differences. Bit 12 is ignored, and a difference reported in another
  // bit fails the test.
  EXPECT_EQ(a.isEqual(b, true) & ~(1u << 12), 0u);
}

// Zero and undefined are treated differently from field to field. A zero PNom or D2MuTau drops its
// line, while a zero NCelP or Rserie is still written, and an undefined cell count appears as
// -9999.
TEST(PVModuleFile, WriteRules) {
  TPVModule m;
  FillDemoPoly(m);
  m.PNom = 0;
  m.NCelS = kPVUndefInt;
  m.NCelP = 0;
  m.D2MuTau = 0;
  m.Rserie = 0;
  std::string text = WriteToText(m);
  // The equals sign is part of the search: a plain "PNom" would also match the PNomTolLow and
  // PNomTolUp lines.
  EXPECT_EQ(text.find("PNom="), std::string::npos);
  EXPECT_NE(text.find("NCelS=-9999"), std::string::npos) << text;
  EXPECT_NE(text.find("NCelP=0"), std::string::npos);
  EXPECT_EQ(text.find("D2MuTau="), std::string::npos);
  EXPECT_NE(text.find("RSerie=0.000"), std::string::npos);
  EXPECT_EQ(text.find("ConcentrFactor="), std::string::npos);
  EXPECT_EQ(text.find("ConcParams="), std::string::npos);
  EXPECT_EQ(text.find("CellWidth="), std::string::npos);
  EXPECT_EQ(text.find("PmpDegradFactor="), std::string::npos);

  // The undefined marker is not treated like zero: the PNom line that was missing above is now
  // expected.
  m.PNom = kPVUndef;
  m.SetCalculBit(kPVMConcentrating, true);
  // The member holds radians and the file degrees. 0.01745329 is one degree in radians, so 0.5
  // degree is stored as about 0.00873 and must come out as 0.50.
  m.FullAcceptAngle = 0.5 * 0.01745329;
  text = WriteToText(m);
  EXPECT_NE(text.find("PNom="), std::string::npos);
  // Neither the factor 500 nor the null angle of 2 degrees is assigned in this test. They are
  // values the module supplies itself, and this bit makes them appear in the file.
  EXPECT_NE(text.find("ConcentrFactor=500.00"), std::string::npos) << text;
  EXPECT_NE(text.find("FullAcceptAngle=0.50"), std::string::npos);
  EXPECT_NE(text.find("NullAcceptAngle=2.00"), std::string::npos);
  EXPECT_NE(text.find("ConcParams="), std::string::npos);
}

TEST(PVModuleFile, DISABLED_FlagsValidBitIsRecomputed) {
  TPVModule a;
  FillDemoPoly(a);
  a.NCelS = 0;  // no model can be fitted without cells
  // Sets the bit by hand although the module has no cells, so a reader that merely copied the
  // stored flags would report a valid model.
  a.SetCalculBit(kPVMValidModel, true);
  TPVModule b;
  ReadFromText(b, WriteToText(a));
  EXPECT_FALSE(b.IsValidModel());
}

// ---- The older layout with binary reals ----

// Six-byte real: exponent byte (bias 129), 39-bit fraction little-endian, sign in the top bit of the last byte.
std::string Real48(double x) {
  std::string b(6, '\0');
  // Zero needs its own exit: frexp returns 0 for it, and the fraction formula below would then
  // give -1 instead of a value in [0, 1).
  if (x == 0) return b;
  int e2 = 0;
  const double fr = std::frexp(std::fabs(x), &e2);  // |x| = fr * 2^e2, fr in [0.5, 1)
  // frexp gives a mantissa in [0.5, 1) while the format implies a leading 1, so the exponent is
  // one lower and the bias of 129 becomes 128 here. 1.0 is 0.5 × 2^1 and gives 129. The result
  // must fit one byte, so e2 has to stay within -127 to 127.
  b[0] = static_cast<char>(e2 + 128);
  // Doubling the mantissa and subtracting 1 leaves the part after the implied 1. With 39 bits,
  // values such as 150 or 18.75 are exact, but 0.03 and -0.45 are rounded, which is why the tests
  // below compare those with a tolerance.
  auto f = static_cast<uint64_t>(std::llround((fr * 2 - 1) * 549755813888.0));  // 2^39
  if (x < 0) f |= uint64_t{1} << 39;
  // Lowest byte first, so bit 39, the sign, ends up as the top bit of the last byte.
  for (int i = 1; i <= 5; ++i) {
    b[static_cast<size_t>(i)] = static_cast<char>(f & 0xFF);
    f >>= 8;
  }
  return b;
}

std::string Reals(std::initializer_list<double> values) {
  // The reals are packed without separators or padding, so a value is identified only by its
  // position. Adding or dropping one shifts all that follow.
  std::string s;
  for (double v : values) s += Real48(v);
  return s;
}

TEST(PVModuleFile, Real48EncoderMatchesKnownBytes) {
  // 1.0: exponent 129, fraction 0; -2.5: exponent 130, fraction 0.25 -> 0x20 in the top byte with the sign.
  EXPECT_EQ(Real48(1.0), std::string("\x81\0\0\0\0\0", 6));
  // Traced: 2.5 is 0.625 × 2^2, so the exponent byte is 130 (0x82). The fraction 0.25 × 2^39 =
  // 2^37 puts 0x20 in the last byte, and the sign adds 0x80, giving 0xA0. The explicit length 6 is
  // needed because the literal contains zero bytes.
  EXPECT_EQ(Real48(-2.5), std::string("\x82\0\0\0\0\xA0", 6));
}

// Datasheet block: PNom, VMaxIEC, VMaxUL (old tolerance), area, cell area, GRef, TRef, Absorb, Isc, muIsc, Voc,
// muVoc, Imp, Vmp, VRevDiode, ARev, BRev, Rshunt, Rserie, RSMax, IPhRef, I0Ref, Gamma.
std::string DatasheetBlock(double oldTolerance, double absorb, double vMaxIEC) {
  // 23 reals, 138 bytes. The third slot carries the old tolerance, and 8 × 18.75 = 150 keeps the
  // power point consistent with PNom.
  return Reals({150, vMaxIEC, oldTolerance, 1.2, 0, 1000, 25, absorb, 8.5, 5, 22.5, -80, 8, 18.75, -0.7, 3.2, 10,
                300, 0.25, 0.5, 8.5, 0.1, 1.1});
}

// Seven reals directly after the datasheet block. The first three are read back as RShunt_0,
// RShuntExp and muPMaxReq, the last one as IMaxDiode.
std::string ShuntBlock() { return Reals({1200, 5.5, -0.45, 0, 0, 1.5, 10}); }

TEST(PVModuleFile, LegacyLayoutWithTextIdentity) {
  std::string bytes = "pvModule;Legacy demo 150\r\n";
  bytes += "Version=5.80;Flags=$00000302;2008;2012\r\n";
  bytes += "Si-poly;36;1;2;0;0;1;0;0\r\n";
  // The binary part starts right after the line end of the identity line. Appending std::string
  // objects keeps the zero bytes inside the reals, which appending a C string would cut off.
  bytes += DatasheetBlock(0.03, 0.5, 1000);
  bytes += ShuntBlock();
  bytes += "/\r\n";
  auto s = TDOSStr::FromBytes(bytes);
  TPVModule m;
  const tErrorRec rec = m.Read(*s);
  // Only a failure to recognise the object is excluded; other findings on these values are
  // tolerated.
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
  // The third real was consumed as the tolerance, so it must not show up as a voltage limit too.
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
  // A positive old tolerance becomes a symmetric range in percent (0.03 gives -3 to +3), a
  // negative one a range upwards only (-0.03 gives 0 to +3), and zero leaves both limits
  // undefined. A VMaxIEC of 1.5 is expected to be discarded as undefined, while 600 and 1000 are
  // kept.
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
  // Codes 2 and 9 map to a technology; 40 must fall back to mtNotSpec without disturbing the
  // fields that follow.
  const Case cases[] = {{2, mtSiPoly}, {9, mtGaInP2GaAsGe}, {40, mtNotSpec}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Code);
    std::string bytes = "pvModule;old\r\nVersion=3.30;Flags=$00000302;0;0\r\n";
    // In this version the identity is four raw bytes: technology code, cells in series, cells in
    // parallel and diodes. No line end follows, so the reals start at the fifth byte; one byte too
    // many or too few would misalign them, which the PNom and RShunt_0 checks would reveal.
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

// ---- Demonstration modules of the data folder ----

using FillFn = void (*)(TPVModule&);
// Pairs a shipped file with the function holding its expected content. Changing a fill function
// means regenerating its file.
struct DemoFile {
  const char* Name;
  FillFn Fill;
};
constexpr DemoFile kDemoFiles[] = {{"Generic_Demo_Poly_270.PAN", FillDemoPoly},
                                   {"Generic_Demo_Mono_400_HC.PAN", FillDemoMono},
                                   {"Generic_Demo_CdTe_115.PAN", FillDemoCdTe}};

TEST(PVModuleFile, DISABLED_DemoModulesReadBack) {
  const std::filesystem::path dir = std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo/PVModules";
  // Only the presence of the variable counts, so setting it to 0 also rewrites the files.
  const bool regenerate = std::getenv("TARVIK_WRITE_DEMO_MODULES") != nullptr;
  for (const DemoFile& d : kDemoFiles) {
    SCOPED_TRACE(d.Name);
    TPVModule built;
    d.Fill(built);
    if (regenerate) {
      std::filesystem::create_directories(dir);
      TDOSStr out((dir / d.Name).string(), dosCreate);
      built.Write(out);
      // The file is closed before IOError is checked and before it is reopened for reading below,
      // so the read does not depend on data still held by the writer.
      out.Close();
      ASSERT_EQ(out.IOError, 0);
    }
    // Runs in both modes. Normally it compares the stored file with the fill function; after
    // regeneration it is a round trip through the file just written. A failed ASSERT here ends the
    // test, so the remaining files are not checked.
    TDOSStr in((dir / d.Name).string(), dosRead);
    ASSERT_EQ(in.IOError, 0);
    TPVModule read;
    const tErrorRec rec = read.Read(in);
    EXPECT_TRUE(rec.HasNoFatalError()) << rec.EMessage;
    EXPECT_EQ(read.Commercial->Model, built.Commercial->Model);
    EXPECT_EQ(read.Technol, built.Technol);
    EXPECT_DOUBLE_EQ(read.PNom, built.PNom);
    EXPECT_DOUBLE_EQ(read.Voc, built.Voc);
    EXPECT_DOUBLE_EQ(read.ISC, built.ISC);
    read.NomF = built.NomF;
    // Datasheet, technology, sizes and options equal; the resistances may be adjusted by the reader.
    EXPECT_EQ(read.isEqual(built, true) & ~(1u << 12), 0u);
  }
}

}  // namespace
}  // namespace tarvik
