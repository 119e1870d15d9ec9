/*
 * Drives pump data through its three stored forms, the tagged file, the older binary layout and
 * the semicolon-separated record, and checks what comes back. Most tests start from a fixture pump
 * whose curves are straight lines or simple parabolas, change or serialise it, and compare a
 * second pump by fields, by a difference mask or by a flow worked out by hand. Checks on slot
 * access, copying, comparison and validation findings sit between the file tests and the record
 * tests. The last two tests swap process-wide objects, the log, the clipboard and the run context,
 * and must put them back before they end.
 */
#include <gtest/gtest.h>

#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/files/clipboard_str.h"

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "components/pumping/pump.h"
#include "pump_fixtures.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

std::string WriteToText(TPump& p) {
  auto s = TDOSStr::FromString({}, dosCreate);
  p.Write(*s);
  return s->Text();
}

// The stream carries the same file name that the fixtures put in NomF, so a pump read back can be
// compared with the one written.
tErrorRec ReadFromText(TPump& p, const std::string& text) {
  auto s = TDOSStr::FromString(text);
  s->NomFich = "Demo_Pump.PMP";
  return p.Read(*s);
}

// The explicit length of 6 keeps zero bytes, which a C-string constructor would stop at. The check
// is an EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
std::string Real48(double v) {
  uint8_t b[6];
  EXPECT_TRUE(DoubleToReal48(v, b));
  return std::string(reinterpret_cast<const char*>(b), 6);
}

// ---- Tagged file ----

TEST(PumpFile, TaggedRoundTripKeepsEveryCurve) {
  struct Case {
    void (*Make)(TPump&);
  };
  // The three models store different families: 2 and 6, then 1 alone, then 3 and 5, the last with
  // three curves in each.
  const Case cases[] = {{test::MakeCentrifugal}, {test::MakeFlowPower}, {test::MakeFlowHead}};
  for (const Case& c : cases) {
    TPump a;
    c.Make(a);
    a.Commercial->Hauteur = 0.8;
    a.Commercial->Remarks = {"stainless", "helical rotor"};
    // A file read takes its nominal powers from the curves; the pump written does so too, to compare alike.
    a.SetBit(kPmpBitPNomFromCurves, true);
    a.VerifPump();
    a.CompleteParams();
    const std::string text = WriteToText(a);
    // Attaches the written text to any failure later in this pass of the loop, which also tells
    // which model failed.
    SCOPED_TRACE(text);
    TPump b;
    const tErrorRec rec = ReadFromText(b, text);
    EXPECT_TRUE(rec.HasNoErrorOrWarning()) << rec.EMessage;
    EXPECT_TRUE(b.isModelValid());
    EXPECT_TRUE(b.isPNom_HFromCurves());  // set by every file read
    // The mask drops the low eight bits of the difference result, so only differences reported
    // from bit 8 upwards fail the test.
    EXPECT_EQ(a.IsEqual(b, 0, false) & ~uint32_t{0xFF}, 0u);
    EXPECT_EQ(b.Commercial->Remarks.size(), 2u);
    EXPECT_NEAR(b.Commercial->Hauteur, 0.8, 1e-9);
  }
}

TEST(PumpFile, WritingPacksAndSortsFamilies) {
  TPump a;
  test::MakeFlowPower(a);  // slots 1 (4 bar) and 2 (2 bar)
  // Move the 2 bar curve to slot 3 and give the first slot the lower head.
  a.Curves[0][2] = std::move(a.Curves[0][1]);
  // Moving the pointer does not move its parameter, so the head is carried over by hand and the
  // emptied slot 2 gets 0. The slots now hold 1.5, nothing, 2: a gap and an ascending order at
  // once.
  a.Params[0][2] = 2;
  a.Params[0][1] = 0;
  a.Params[0][0] = 1.5;
  const std::string text = WriteToText(a);
  // Two curves remain, so a third numbered entry would mean that the gap was written out. After
  // reading, head 2 comes before 1.5 because families are kept in descending parameter order.
  EXPECT_EQ(text.find("F_PCurve_3"), std::string::npos);
  TPump b;
  ReadFromText(b, text);
  EXPECT_EQ(b.NCurves[0], 2);
  EXPECT_DOUBLE_EQ(b.Params[0][0], 2);
  EXPECT_DOUBLE_EQ(b.Params[0][1], 1.5);
  EXPECT_EQ(b.GetCurveByOrd(1, 3), nullptr);
}

// The older untagged layout: kinds line, a skipped line, 55 reals (6-byte), then the flagged families: a 2-byte
// count, and per curve its parameter and the binary profile.
TEST(PumpFile, LegacyLayoutFromBytes) {
  std::string bytes = "pvPump;Old pump\r\nVersion=6.00;Flags=$00000004;2005;2010\r\n";  // bit 2: family 1 (F(P))
  bytes += "PosDisp;DCBrushless;None;DeepWell;FPCurves_ParamH;None\r\n";
  bytes += "skipped line\r\n";
  // Index 0 stays unused so that the indices match the 1-based positions in the file. The checks
  // below tie position 2 to Head_Nom, 17 to PMax_Abs, 25 to UNom_Oper and 48 to CnvEfficEURO.
  double r[56] = {};
  r[1] = 0.5, r[2] = 1.5, r[3] = 2.5, r[4] = 77, r[11] = 500, r[12] = 700, r[13] = 900, r[17] = 1200;
  r[24] = 30, r[25] = 48, r[26] = 60, r[30] = 65, r[40] = 40, r[48] = 93, r[49] = 95, r[55] = 123;
  // The reals follow each other without separators, 55 x 6 = 330 bytes, so one missing value would
  // shift everything read after it.
  for (int i = 1; i <= 55; ++i) bytes += Real48(r[i]);
  bytes += "/\r\n";
  const int16_t count = 2;
  bytes += std::string(reinterpret_cast<const char*>(&count), 2);
  const double heads[] = {4, 2};
  const double slopes[] = {0.006, 0.01}, p0[] = {200, 100};
  for (int c = 0; c < 2; ++c) {
    bytes += Real48(heads[c]);
    // Three 32-bit integers precede the points, each equal here to the number of points that
    // follow.
    int32_t hdr[3] = {3, 3, 3};
    bytes += std::string(reinterpret_cast<const char*>(hdr), 12);
    const double ps[] = {p0[c], 600, 1000};
    // Each point takes five reals, X, Y and three zeros, 30 bytes in all. The 2 bar curve gets F =
    // 0.01 (P - 100): 0 at 100 W, 5 at 600 W and 9 at 1000 W.
    for (double pw : ps) bytes += Real48(pw) + Real48(slopes[c] * (pw - p0[c])) + Real48(0) + Real48(0) + Real48(0);
    bytes += "/\r\n";
  }
  auto s = TDOSStr::FromBytes(bytes);
  s->NomFich = "Old_Pump.PMP";
  TPump p;
  const tErrorRec rec = p.Read(*s);
  EXPECT_FALSE(p.UsesTags);
  EXPECT_EQ(p.PumpType, ptPosDisp);
  EXPECT_EQ(p.MotorType, mtDCBrushless);
  EXPECT_EQ(p.PumpModel, pmFPCurves_ParamH);
  EXPECT_DOUBLE_EQ(p.Head_Nom, 1.5);
  EXPECT_DOUBLE_EQ(p.PMax_Abs, 1200);
  EXPECT_DOUBLE_EQ(p.UNom_Oper, 48);
  EXPECT_DOUBLE_EQ(p.CnvEfficEURO, 93);
  EXPECT_EQ(p.NCurves[0], 2);
  ASSERT_NE(p.GetCurveByOrd(1, 2), nullptr);
  // At exactly 2 bar the second curve applies without interpolation: 0.01 (600 - 100) = 5.0 m3/h.
  // A wrong head, point or curve order would change this value.
  EXPECT_NEAR(p.FlowR_fromP_H(600, 2.0), 5.0, 1e-6);
  // Only the finding about the F(P) family is ruled out. Other findings may remain, since many of
  // the 55 reals are left at zero.
  EXPECT_NE(rec.ErrCode, efPMP_Model_FP_HParam) << rec.EMessage;
}

// A family has eight slots, so a count of 9 must stop the reading before a curve is stored. The
// reals are all 1 because they only have to bring the reader to the count.
TEST(PumpFile, LegacyCountAboveEightIsRefused) {
  std::string bytes = "pvPump;Bad\r\nVersion=5.80;Flags=$00000004;0;0\r\nPosDisp;DC;None;Surface;FPCurves_ParamH;None\r\nx\r\n";
  for (int i = 1; i <= 55; ++i) bytes += Real48(1);
  bytes += "/\r\n";
  const int16_t count = 9;
  bytes += std::string(reinterpret_cast<const char*>(&count), 2);
  auto s = TDOSStr::FromBytes(bytes);
  TPump p;
  const tErrorRec rec = p.Read(*s);
  EXPECT_TRUE(rec.HasFatalError());
  EXPECT_EQ(p.NCurves[0], 0);
}

// ---- Accessors, copy and comparison ----

TEST(PumpAccessors, OutOfRangeSlotsAndModelFamilies) {
  TPump p;
  test::MakeFlowPower(p);
  EXPECT_EQ(p.GetCurveByOrd(0, 1), nullptr);
  EXPECT_EQ(p.GetCurveByOrd(9, 1), nullptr);
  EXPECT_EQ(p.GetCurveByOrd(1, 9), nullptr);
  // There is no family 9. The call has no expectation of its own; it must simply return and leave
  // the pump usable for the checks below.
  p.SetCurveByOrd(9, 1, std::make_unique<TProfile>());
  EXPECT_EQ(p.NParCurves(2), 0);
  EXPECT_EQ(p.ParamCurve(1, 2), 0);
  EXPECT_EQ(p.VarTypeP(), tUnitVarType::vtHead);
  EXPECT_EQ(p.VarTypeX(1), tUnitVarType::vtPower);
  EXPECT_EQ(p.VarTypeY(1), tUnitVarType::vtFlowR);
  // Only the model changes, the F(P) curves stay in place: the parameter's kind follows PumpModel
  // and not the stored curves.
  p.PumpModel = pmFH_IUCurves;
  EXPECT_EQ(p.VarTypeP(), tUnitVarType::vtUndef);
}

// Each family of a model is reached up to its own count: 2 F(P) curves do not hide the third of 4 I(U) curves.
TEST(PumpAccessors, SecondFamilyBoundByItsOwnCount) {
  TPump p;
  test::MakeFlowPower(p);
  p.PumpModel = pmFP_IUCurves_ParamH;
  const double us[] = {30, 60}, is[] = {5, 10};
  for (double h : {4.0, 3.0, 2.0, 1.0}) p.AddCurve(8, h, us, is, 2);
  EXPECT_NE(p.ProfilCurve(3, 2), nullptr);
  EXPECT_NE(p.ProfilCurve(4, 2), nullptr);
  // The second argument picks the model's first or second family. Curve 3 is beyond the two F(P)
  // curves, while the I(U) family ends only after curve 4.
  EXPECT_EQ(p.ProfilCurve(3, 1), nullptr);
  EXPECT_EQ(p.ProfilCurve(5, 2), nullptr);
}

TEST(PumpAccessors, CopyIsIndependent) {
  TPump a;
  test::MakeFlowHead(a);
  // Set to a nonzero value so that the last check can show that the copy does not take it over.
  a.ErrPompe = 3;
  TPump b;
  b.CopyInst(a);
  EXPECT_EQ(b.IsEqual(a), 0u);
  // Changing a point through b must not reach a: each pump owns its own profiles.
  b.GetCurveByOrd(3, 2)->P(1).Y = 99;
  EXPECT_NE(a.GetCurveByOrd(3, 2)->P(1).Y, 99);
  EXPECT_EQ(b.ErrPompe, 0);
}

TEST(PumpAccessors, ComparisonTolerancesAndCurves) {
  struct Case {
    double PNom2;
    bool Bit9;
  };
  // The nominal power tolerance lies between 1.4 % and 1.6 %: 1014 against 1000 counts as equal,
  // 1016 does not.
  const Case cases[] = {{1000, false}, {1014, false}, {1016, true}};
  for (const Case& c : cases) {
    TPump a, b;
    test::MakeFlowPower(a);
    b.CopyInst(a);
    a.PNom_HNom = 1000;
    b.PNom_HNom = c.PNom2;
    EXPECT_EQ((a.IsEqual(b) & kPmpDiffHeadsNominal) != 0, c.Bit9) << c.PNom2;
  }
  // Same counts and parameters but another curve: the family differs.
  TPump a, b;
  test::MakeFlowPower(a);
  b.CopyInst(a);
  // Points are numbered from 1, so this raises the middle point of the 4 bar curve from 2.4 to 2.9
  // m3/h while counts and heads stay the same.
  b.GetCurveByOrd(1, 1)->P(2).Y += 0.5;
  EXPECT_NE(a.IsEqual(b) & PumpFamilyDiffBit(1), 0u);
}

// ---- Checks ----

TEST(PumpChecks, FirstFindingOfEachCase) {
  struct Case {
    const char* Name;
    void (*Edit)(TPump&);
    int32_t Options;
    TErrorCode Code;
  };
  // Each edit is applied to a fresh F(P) pump, and only the first finding is returned, so the
  // order of the checks inside VerifPump matters here. Two cases probe margins: a nominal head of
  // 10.05 is refused although it lies between 10 and 20, and a nominal power may exceed the
  // absolute maximum by 1 % (1010 of 1000) but not by 1.1 %.
  const Case cases[] = {
      {"new pump", [](TPump& p) { p.InitInst(0); }, kPmpVerifNoHeader, efPMP_HeadsNotDef},
      {"heads 10, 10.05, 20", [](TPump& p) { p.Head_Min = 10, p.Head_Nom = 10.05, p.Head_Max = 20; }, 0,
       efPMP_HeadNom_BW_HMinMax},
      {"PNom 1010 of 1000", [](TPump& p) { p.PMax_Abs = 1000, p.PNom_HMax = 1010, p.PNom_HNom = p.PNom_HMin = 900; }, 0,
       ecNone},
      {"PNom 1011 of 1000", [](TPump& p) { p.PMax_Abs = 1000, p.PNom_HMax = 1011, p.PNom_HNom = p.PNom_HMin = 900; }, 0,
       ewPMP_PNom_GT_PMaxAbs},
      {"no current", [](TPump& p) { p.IMax_Abs = 0; }, 0, efPMP_IMax_NotDef},
      {"MPPT without conversion voltages", [](TPump& p) { p.IntegrPCU = cvMPPT; }, 0, efPMP_UMin_Conv},
      {"DC-DC without nominal voltage", [](TPump& p) { p.IntegrPCU = cvDCDC; }, 0, efPMP_UNom_Conv},
      {"single F(P) curve", [](TPump& p) { p.Curves[0][1].reset(); }, 0, efPMP_Model_FP_HParam},
      {"no pump kind", [](TPump& p) { p.PumpType = ptNone; }, 0, efPMP_PumpTechnolNotDef},
      {"no starting current, thresholds asked",
       [](TPump& p) { p.PumpModel = pmFP_IUCurves_ParamH; const double u[] = {20, 60}, i[] = {4, 12};
                      p.AddCurve(8, 2, u, i, 2); },
       kPmpVerifThresholds, ewPMP_IStart_HNotDef},
      {"no starting current, general page only",
       [](TPump& p) { p.PumpModel = pmFP_IUCurves_ParamH; const double u[] = {20, 60}, i[] = {4, 12};
                      // The same pump as in the case before. Only the options differ, so the
                      // missing starting current is reported when thresholds are asked for and
                      // passed over for the general page.
                      p.AddCurve(8, 2, u, i, 2); },
       kPmpVerifGeneral, ecNone},
      {"no motor", [](TPump& p) { p.MotorType = mtNone; }, 0, ewPMP_MotorTypeNotDef},
      {"curveless model 8", [](TPump& p) { p.PumpModel = pmFH_IUCurves; }, 0, efPMP_Model_FH_IH_UParam_F},
  };
  for (const Case& c : cases) {
    TPump p;
    test::MakeFlowPower(p);
    c.Edit(p);
    const tErrorRec rec = p.VerifPump(c.Options);
    EXPECT_EQ(rec.ErrCode, c.Code) << c.Name << ": " << rec.EMessage;
  }
}

TEST(PumpChecks, CheckProfilesSortsAndCounts) {
  TPump p;
  const double x[] = {0, 1}, y[] = {1, 2};
  p.AddCurve(3, 0, x, y, 2);
  p.AddCurve(3, 230, x, y, 2);
  p.AddCurve(3, 180, x, y, 2);
  EXPECT_EQ(p.CheckProfiles(ppF_H_UParam), "");
  EXPECT_DOUBLE_EQ(p.Params[2][0], 230);
  EXPECT_DOUBLE_EQ(p.Params[2][1], 180);
  EXPECT_DOUBLE_EQ(p.Params[2][2], 0);
  // No curve is removed here. With the family bit cleared, the check returns a message and the
  // family's count drops to 0.
  p.SetBit(PumpFamilyBit(3), false);
  EXPECT_NE(p.CheckProfiles(ppF_H_UParam), "");
  EXPECT_EQ(p.NCurves[2], 0);
}

// ---- Database record ----

// Columns 1 to 46 of a record: header, kinds, flags, heads 5/15/25 m, powers, 30/48/60 V, 65 V, 40 A.
std::string RecordHead(const std::string& model) {
  // This string fills 13 columns and the array below 33, so the text a caller appends starts at
  // column 47, where the curve families begin.
  std::string head = "PMP_;Demo;" + model + ";Demo_" + model + ".PMP;;;;PosDisp;DC;;DeepWell;FPCurves_ParamH;;";
  const char* values[33] = {"5", "15", "25", "", "", "", "500", "700", "900", "1200", "", "", "", "30", "48", "60",
                            "", "", "", "65", "", "", "", "40", "", "", "", "", "", "", "", "", ""};
  for (const char* v : values) head += std::string(v) + ";";
  return head;
}

TEST(PumpRecord, RoundTripAndItsLosses) {
  TPump a;
  test::MakeFlowHead(a);
  a.SetBit(kPmpBitIMaxAbsSpec, true);  // never written
  a.PumpLayout = plDeepWell;
  ASSERT_TRUE(a.VerifPump().HasNoErrorOrWarning());
  const std::string line = a.SetToString();
  ASSERT_FALSE(line.empty());
  EXPECT_EQ(line.substr(0, 4), "PMP_");
  // One pump takes two lines, the second opening with its own tag, so a record cannot be split at
  // line ends alone.
  EXPECT_NE(line.find("\r\nPMP2_"), std::string::npos);
  EXPECT_EQ(line.substr(line.size() - 4), "END;");
  TPump b;
  const tErrorRec rec = b.GetFromString(line);
  EXPECT_TRUE(rec.HasNoErrorOrWarning()) << rec.EMessage;
  EXPECT_EQ(b.PumpModel, pmFH_PHCurves_ParamU);
  EXPECT_FALSE(b.isIMaxAbsSpecified());
  EXPECT_EQ(b.NCurves[2], 3);
  EXPECT_EQ(b.NCurves[4], 3);
  EXPECT_NEAR(b.Head_Max, a.Head_Max, 0.005);
  // Heads of the curves go through metres rounded to 0.1 m: within 0.005 bar.
  EXPECT_NEAR(b.GetCurveByOrd(3, 1)->P(2).X, 1.0, 0.005);
  // At 2 bar the 120 V curves give 300 + 50 x 2 = 400 W and 6 (1 - 2/4) = 3 m3/h, so the expected
  // flow falls on a stored curve. The tolerance allows for the rounding of the record.
  EXPECT_NEAR(b.FlowR_fromP_H(400, 2.0), 3.0, 0.02);
}

TEST(PumpRecord, ReaderFindings) {
  struct Case {
    const char* Name;
    std::string Tail;
    TErrorCode Code;
  };
  const std::string head = RecordHead("X1");
  // The first three tails break the reading itself. The last one is well formed but brings no
  // curves, so the finding comes from the model check, which needs them for F(P).
  const Case cases[] = {
      {"no END", ";", efPMP_InvalidPMPLine},
      {"unknown family", "Q_P_HParam;2;END;", efPMP_InvalidProfileKind},
      {"no curve line", "F_P_HParam;0.4;100;0;1000;9;" + std::string(12 + 4, ';') + "Comment;r1;r2;r3;r4;r5;r6;r7;r8;WRONG;END;", efPMP_NewPMPLineWaited},
      {"no curves at all", "END;", efPMP_Model_FP_HParam},
  };
  for (const Case& c : cases) {
    TPump p;
    const tErrorRec rec = p.GetFromString(head + c.Tail);
    EXPECT_EQ(rec.ErrCode, c.Code) << c.Name << ": " << rec.EMessage;
  }
}

// A record that cannot be read is reported with its reading error, not with what the curve check of a half-read
// pump says.
TEST(PumpRecord, TextCheckKeepsReadingErrors) {
  TPump a;
  test::MakeFlowPower(a);
  ASSERT_TRUE(a.VerifPump().HasNoErrorOrWarning());
  const std::string good = a.SetToString();
  const std::string bad = RecordHead("Broken") + "Q_P;1;END;";
  // One checker reads both records in turn, so the good pump read first must not hide the failure
  // of the second.
  TPump checker;
  int n = 0, found = 0;
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("tarvik_pmp_check_" + std::to_string(::getpid()));
  // The directory is read as a whole further down, so leftovers of an earlier run with the same
  // process id would mix into the log text.
  fs::remove_all(dir);
  SetGlobalLog(std::make_unique<TLogFile>(dir.string() + "/", 16, 20, 5, 5));
  const std::string report = checker.CheckPumpsFromText(good + "\r\n" + bad + "\r\n", n, found);
  // The log is closed before its files are read, so that the lines written are on disk.
  CloseGlobalLog();
  std::string log;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    log.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::remove_all(dir);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(found, 1);
  EXPECT_NE(report.find("Broken"), std::string::npos);
  EXPECT_NE(report.find("Q_P"), std::string::npos) << report;
  // Each finding is logged as an error.
  const size_t at = log.find("CheckPumps Err");
  ASSERT_NE(at, std::string::npos) << log;
  // If the finding is on the first line, rfind returns npos, and adding 1 wraps it to 0, the start
  // of the text. The level mark is then expected 8 characters into that line.
  const size_t lineStart = log.rfind('\n', at) + 1;
  EXPECT_EQ(log.substr(lineStart, at - lineStart).find("|Err"), 8u) << log.substr(lineStart, at - lineStart + 20);
}

// The clipboard check takes the clipboard's text and empties it, even for a text that holds no pump records; after
// a check the clipboard holds the summary and the report.
TEST(PumpRecord, ClipboardCheckEmptiesTheClipboard) {
  TMemoryClipboard clip;
  SetClipboard(&clip);
  const TRunContext context = RuntimeEnv().RunContext;
  RuntimeEnv().RunContext = rcGUI;  // the report goes to the clipboard from the desktop only
  TPump checker;
  // One text has the record tag but is very short, the other is long but has no tag. Both must
  // give an empty report and still be removed from the clipboard.
  for (const std::string& text : {std::string("PMP_short"), std::string(120, 'x')}) {
    clip.SetText(text);
    EXPECT_EQ(checker.CheckPumpsFromClibB(), "") << text;
    EXPECT_FALSE(clip.HasText() && !clip.Text().empty()) << "emptied: " << text;
  }
  TPump a;
  test::MakeFlowPower(a);
  ASSERT_TRUE(a.VerifPump().HasNoErrorOrWarning());
  clip.SetText(a.SetToString() + "\r\n");
  const std::string out = checker.CheckPumpsFromClibB();
  EXPECT_EQ(out.rfind("1 pumps analyzed, 0 errors or infos found.", 0), 0u) << out;
  EXPECT_EQ(clip.Text(), out);
  RuntimeEnv().RunContext = context;
  // The clipboard object lives on this test's stack, so it must be unregistered before the
  // function returns.
  SetClipboard(nullptr);
}

}  // namespace
}  // namespace tarvik
