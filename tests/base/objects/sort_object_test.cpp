/*
 * Checks how TSortObject draws list keys out of object files and how it reports files it can't
 * use. Nearly all tests write a small text file to a temporary folder, set ObjPVType on a new
 * object and call ReadFromFile, then compare fields, status bits or the returned tErrorRec. The
 * kind has to be set before the read, because it decides which header is accepted and which keys
 * are looked for. Keys come either straight from a tag or by derivation from flags, versions or
 * several values. The last test does without files and covers copying and display text.
 */
#include "base/objects/sort_object.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/databases/database_list.h"
#include "common/test_paths.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own. The process id in the name keeps test programs
// running side by side apart, and TearDown deletes the folder with all it holds, so files written
// by one test can't reach the next.
class SortObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tarvik_sortobj_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Returns the full path of a file that is already complete: the temporary stream is destroyed,
  // and so flushed and closed, at the end of its statement. Binary mode keeps the "\r\n" line ends
  // exactly as given. A name used again replaces the former content, which the loops below rely
  // on.
  std::string Write(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  fs::path dir_;
};

// Builds a complete module file with str5Line placed inside the Remarks block. The argument must
// be a whole line with its indentation and "\r\n", or empty. The block announces Count=5 in either
// case, so the tests also cover a list with fewer lines than its count.
std::string Module(const std::string& str5Line) {
  return "PVObject_=pvModule\r\n"
         "  Comment=Mono 400\r\n"
         "  Version=7.2.1\r\n"
         "  Flags=$02800000\r\n"
         "  PVObject_Commercial=pvCommercial\r\n"
         "    Manufacturer=Sun Co\r\n"
         "    Model=SC-400\r\n"
         "    DataSource=Sun 2021\r\n"
         "    YearBeg=2021\r\n"
         "    Remarks, Count=5\r\n"
         "      Str_1=first remark\r\n"
         "      Str_2=second\r\n" +
         str5Line +
         "    End of Remarks\r\n"
         "  End of PVObject pvCommercial\r\n"
         "  Technol=mtSiMono\r\n"
         "  NCelS=72\r\n"
         "  NCelP=1\r\n"
         "  PNom=400.0\r\n"
         "  Vmp=41.2\r\n"
         "End of PVObject pvModule\r\n";
}

TEST_F(SortObjectTest, ModuleKeysAndSandiaRemark) {
  struct Case {
    const char* line;
    const char* sandia;
  };
  const Case cases[] = {
      {"", ""},                                        // no fifth remark line
      {"      Str_5=plain remark\r\n", ""},            // a remark without the word is dropped
      {"      Str_5=SANDIA: SC400 model\r\n", "SANDIA: SC400 model"},  // any letter case stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TSortObject s;
    s.ObjPVType = pvModule;
    tErrorRec r = s.ReadFromFile(Write("m.PAN", Module(c.line)));
    EXPECT_FALSE(r.HasFatalError()) << r.EMessage;
    // The remark is kept whole, with its leading word, and not just the model named after it.
    EXPECT_EQ(s.SandiaMod, c.sandia);
    EXPECT_EQ(s.Comment, "Mono 400");
    EXPECT_EQ(s.Manuf, "Sun Co");
    EXPECT_EQ(s.Model, "SC-400");
    EXPECT_EQ(s.YearBeg, 2021);
    EXPECT_EQ(s.Technol, mtSiMono);
    EXPECT_EQ(s.NCellS, 72);
    EXPECT_DOUBLE_EQ(s.PNom, 400);
    // The module has no tag for a nominal voltage here; the key takes the value of Vmp.
    EXPECT_DOUBLE_EQ(s.VNom, 41.2);
    EXPECT_TRUE(s.StatusBit(kSortTagsRead));
    // Flags=$02800000 is 0x02000000 + 0x00800000, that is bits 25 and 23, and each of them must
    // arrive in its own status bit.
    EXPECT_TRUE(s.StatusBit(kSortModuleFlag23));  // flag bit 23
    EXPECT_TRUE(s.StatusBit(kSortOptimizerMod));  // flag bit 25
  }
}

// A module file is for 1500 V systems when its IEC or its UL maximum system voltage exceeds 1400 V, as a database
// line is; the voltages stand after the fields the keys read before, and a file without them is no such module.
TEST_F(SortObjectTest, ModuleFilesOfMoreThan1400VoltsAreForHighVoltageSystems) {
  struct Case {
    const char* voltages;
    bool high;
  };
  // The second case has an IEC voltage below the limit, so it passes only if the UL voltage is
  // examined as well. The value 1400 itself must not count, which fixes the comparison as strictly
  // greater.
  const Case cases[] = {
      {"  VMaxIEC=1500\r\n", true},
      {"  VMaxIEC=1000\r\n  VMaxUL=1500\r\n", true},
      {"  VMaxIEC=1000\r\n  VMaxUL=1000\r\n", false},
      {"  VMaxIEC=1400\r\n", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.voltages);
    std::string text = Module("");
    // The kind belongs in the searched text: "End of PVObject" alone would first match the end of
    // the nested pvCommercial block, and the voltages would land outside the module's own tags.
    const std::string end = "End of PVObject pvModule";
    text.insert(text.find(end), std::string("  RSerie=0.270\r\n") + c.voltages + "  Absorb=0.90\r\n");
    TSortObject s;
    s.ObjPVType = pvModule;
    const tErrorRec r = s.ReadFromFile(Write("m.PAN", text));
    EXPECT_FALSE(r.HasFatalError()) << r.EMessage;
    EXPECT_EQ(s.StatusBit(kSortHighVoltage), c.high);
    // The maximum voltages must not replace the key already taken from Vmp.
    EXPECT_DOUBLE_EQ(s.VNom, 41.2);
  }
}

TEST_F(SortObjectTest, DerivedKeysByKind) {
  TSortObject batt;
  batt.ObjPVType = pvBattery;
  batt.ReadFromFile(Write("b.BTR",
                          "PVObject_=pvBattery\r\n  Comment=Bank\r\n  Version=7.0.0\r\n  Flags=$00000000\r\n"
                          "  BattTechnol=Pb_Sealed_Gel\r\n  NCellSerie=24\r\n  CapNomC10=500\r\n  VNomCell=2\r\n"
                          "End of PVObject pvBattery\r\n"));
  EXPECT_DOUBLE_EQ(batt.VNom, 48);  // 24 elements of 2 V, one block
  EXPECT_DOUBLE_EQ(batt.CapaNom, 500);

  // A format string for snprintf: %08X writes the flags as eight hexadecimal digits, so 0x60
  // becomes $00000060. The finished text is a little over 100 characters and fits the 200-byte
  // buffer.
  const char* inverter =
      "PVObject_=pvGInverter\r\n  Comment=Inv\r\n  Version=7.0.0\r\n  Flags=$%08X\r\nEnd of PVObject pvGInverter\r\n";
  struct FreqCase {
    unsigned flags;
    const char* text;
  };
  // Bit 5 (0x20) stands for 50 Hz and bit 6 (0x40) for 60 Hz; 0x60 has both. With neither bit the
  // text stays empty instead of falling back to a default.
  for (const FreqCase& c : {FreqCase{0x60, "50/60Hz"}, FreqCase{0x20, "50 Hz"}, FreqCase{0x40, "60 Hz"},
                            FreqCase{0, ""}}) {
    char buf[200];
    std::snprintf(buf, sizeof buf, inverter, c.flags);
    TSortObject s;
    s.ObjPVType = pvGInverter;
    s.ReadFromFile(Write("i.OND", buf));
    EXPECT_EQ(s.FreqStr, c.text) << c.flags;
  }

  // Stands in for the list that owns the sort object and records its callback. The flag is never
  // cleared by the class itself, so a test that expects no call has to reset it first.
  class ProjectList : public TListeObjetsPV {
   public:
    ProjectList() : TListeObjetsPV(nullptr, 0, 0, pvProject) {}
    void NotifyProjectWithoutSystemType() override { notified = true; }
    bool notified = false;
  } projects;
  TSortObject prj(&projects);
  prj.ObjPVType = pvProject;
  prj.ReadFromFile(Write("p.PRJ",
                         "PVObject_=pvProject\r\n  Comment=Roof; east\r\n  Version=7.0.0\r\n  Flags=$00000000\r\n"
                         "End of PVObject pvProject\r\n"));
  EXPECT_EQ(prj.SystemType, stNone);
  EXPECT_TRUE(projects.notified);
  // The semicolon of the file's comment comes back as a comma in the key.
  EXPECT_EQ(prj.Comment, "Roof, east");
  // An empty project file, or one beginning with an empty line, has no keys to derive: no project without a kind.
  for (const char* content : {"", "\r\nPVObject_=pvProject\r\n"}) {
    // Still true from the project read above; without this reset the check below would fail
    // whatever the read does.
    projects.notified = false;
    TSortObject empty(&projects);
    empty.ObjPVType = pvProject;
    EXPECT_TRUE(empty.ReadFromFile(Write("e.PRJ", content)).HasErrorOrWarning()) << content;
    EXPECT_FALSE(projects.notified) << content;
  }

  TSortObject pump;
  pump.ObjPVType = pvPump;
  pump.ReadFromFile(Write("x.PMP",
                          "PVObject_=pvPump\r\n  Comment=P\r\n  Version=7.0.0\r\n  Flags=$00000000\r\n"
                          "  Head_MinNomMax=10.0,20.0,30.0,\r\n  PNom_HMinHNomHMax=100.0,200.0,300.0,\r\n"
                          "End of PVObject pvPump\r\n"));
  // Both lists are ordered minimum, nominal, maximum and end with a comma. The keys take the third
  // value, 30 of 10, 20, 30 and 300 of 100, 200, 300. The file has no voltage tag, hence the zeros
  // that follow.
  EXPECT_DOUBLE_EQ(pump.HeadMax, 30);
  EXPECT_DOUBLE_EQ(pump.PNom, 300);  // power at maximum head
  EXPECT_DOUBLE_EQ(pump.VNom, 0);
  EXPECT_DOUBLE_EQ(pump.Vmin, 0);
}

TEST_F(SortObjectTest, RegulatorBatteryHandlingDependsOnVersion) {
  // Two neighbouring versions enclose the change of meaning. The same flag, $00004000 (bit 14),
  // sets ControlsLABattery up to 6.6.7 and ControlsLIBattery from 6.6.8, and never both in these
  // cases.
  for (const auto& [version, la, li] : {std::tuple{"6.6.7", true, false}, std::tuple{"6.6.8", false, true}}) {
    TSortObject s;
    s.ObjPVType = pvRegulator;
    s.ReadFromFile(Write("r.RLT", std::string("PVObject_=pvRegulator\r\n  Comment=R\r\n  Version=") + version +
                                      "\r\n  Flags=$00004000\r\nEnd of PVObject pvRegulator\r\n"));
    EXPECT_EQ(s.ControlsLABattery, la) << version;
    EXPECT_EQ(s.ControlsLIBattery, li) << version;
  }
}

TEST_F(SortObjectTest, FailuresComeBackAsRecords) {
  TSortObject s;
  s.ObjPVType = pvSite;
  tErrorRec r = s.ReadFromFile(Write("m.SIT", "PVObject_=pvMeteo\r\n  Comment=Geneva\r\nEnd of PVObject pvMeteo\r\n"));
  EXPECT_EQ(r.ErrCode, efIOE_UnexpectedPVObject);
  EXPECT_NE(r.EMessage.find("Site"), std::string::npos);
  EXPECT_NE(r.EMessage.find("Meteo"), std::string::npos);
  // The context gives the bare file name without its folder, so the expected text doesn't depend
  // on the temporary path.
  EXPECT_EQ(r.EContext, "Reading file \"m.SIT\"");
  EXPECT_EQ(s.Comment, "");  // no tag read

  struct Case {
    std::string text;  // empty name: no file
    TErrorCode code;
  };
  // An empty text still creates a file, of zero bytes, whose code differs from that of a missing
  // file, checked last. A first line of blanks counts as empty, and a header that starts with the
  // right kind but runs on is refused.
  const Case cases[] = {{"", efIOF_EmptyFile},
                        {"   \r\nPVObject_=pvSite\r\n", efIOF_EmptyLine},
                        {"PVObject_=pvSite and a header far too long\r\n", efIOF_InvalidSeparator}};
  for (const Case& c : cases) {
    TSortObject t;
    t.ObjPVType = pvSite;
    EXPECT_EQ(t.ReadFromFile(Write("f.SIT", c.text)).ErrCode, c.code) << c.text;
  }
  TSortObject missing;
  missing.ObjPVType = pvSite;
  EXPECT_EQ(missing.ReadFromFile((dir_ / "none.SIT").string()).ErrCode, efIOF_Generic_IOError);
}

TEST_F(SortObjectTest, UnsortedKindsReadTheCommentLineOnly) {
  TSortObject s;
  s.ObjPVType = pvHorizon;
  tErrorRec r = s.ReadFromFile(Write("h.HOR", "PVObject_=pvHorizon\r\n  Comment=Alps = high\r\n  Version=7.0\r\n"));
  EXPECT_TRUE(r.IsEmpty());
  // The line is split at its first "=", so a later one remains part of the comment.
  EXPECT_EQ(s.Comment, "Alps = high");
  EXPECT_FALSE(s.StatusBit(kSortTagsRead));
}

TEST_F(SortObjectTest, MeteoKeysStopAfterTheSiteBlock) {
  TSortObject s;
  s.ObjPVType = pvMeteo;
  tErrorRec r = s.ReadFromFile(Write("g.MET",
                                     "PVObject_=pvMeteo\r\n  Comment=Geneva TMY\r\n  Version=7.0.0\r\n"
                                     "  Flags=$00000000\r\n  NomF=Geneva.MET\r\n  SiteM=Geneva\r\n"
                                     "  DateDebF=01/01/05 00:00\r\n  DateFinF=31/12/06 23:00\r\n"
                                     "  PVObject_SiteMet=pvSite\r\n    Country=Switzerland\r\n"
                                     "    Latitude=46.2\r\n    TimeZone=1.0\r\n"
                                     "    TAmb=1,2,3,4,5,6,7,8,9,10,11,12,6.5,\r\n"
                                     "  End of PVObject pvSite\r\n  SourceM=late\r\nEnd of PVObject pvMeteo\r\n"));
  EXPECT_FALSE(r.HasFatalError()) << r.EMessage;
  EXPECT_EQ(s.Site, "Geneva");
  EXPECT_EQ(s.Pays, "Switzerland");
  EXPECT_DOUBLE_EQ(s.LatitudeD, 46.2);
  // The array is used from index 1: twelve monthly values, then the yearly one at 13, here the
  // mean 78 / 12 = 6.5.
  EXPECT_DOUBLE_EQ(s.TAmbM[13], 6.5);
  // -99 marks a month without a value, which keeps it distinct from a real zero.
  EXPECT_DOUBLE_EQ(s.GlobHM[1], -99);  // not in the file
  EXPECT_EQ(s.YearBeg, 5);  // the stored two-digit year
  EXPECT_EQ(s.YearEnd, 6);
  EXPECT_EQ(s.SourceM, "");  // after the last key tag: not read
}

// A site file names its site with "SiteName" (as the site object writes it, and as the shipped demo site does):
// the list of sites must show that name, not an empty one.
TEST_F(SortObjectTest, SiteFilesGiveTheirName) {
  TSortObject s;
  s.ObjPVType = pvSite;
  // Reads the demo file from the source data folder, so the values expected below must follow any
  // change to that file.
  const std::string demo = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Sites/Greensboro_USA.SIT";
  tErrorRec r = s.ReadFromFile(demo);
  EXPECT_FALSE(r.HasFatalError()) << r.EMessage;
  EXPECT_EQ(s.Site, "Greensboro");
  EXPECT_EQ(s.Pays, "USA");
  EXPECT_DOUBLE_EQ(s.LatitudeD, 36.1);
  // A file that names its site with the tag "Site" must give the same key.
  TSortObject old;
  old.ObjPVType = pvSite;
  r = old.ReadFromFile(Write("old.SIT", "PVObject_=pvSite\r\n  Version=6.0.0\r\n  Flags=$00\r\n  Site=Bern\r\n"
                                        "  Country=Switzerland\r\n  TimeZone=1.0\r\nEnd of PVObject pvSite\r\n"));
  EXPECT_FALSE(r.HasFatalError()) << r.EMessage;
  EXPECT_EQ(old.Site, "Bern");
}

TEST(SortObject, CopyKeepsKeysButNotFileValues) {
  TSortObject a;
  a.ObjPVType = pvMeteo;
  a.Status = 0x25;
  a.Manuf = "M";
  a.PNom = 3;
  a.GlobHM[1] = 40;
  a.NomF = "x.MET";
  a.fVersion = TVersion(7, 1, 0);
  TSortObject b;
  b.CopyInst(&a);
  // Copying from null must change nothing; the checks below would fail if it cleared the keys
  // taken from a.
  b.CopyInst(nullptr);
  EXPECT_EQ(b.ObjPVType, pvMeteo);
  EXPECT_EQ(b.Status, 0x25);
  EXPECT_EQ(b.Manuf, "M");
  EXPECT_DOUBLE_EQ(b.PNom, 3);
  // The monthly values, file name and version were set in a but must still have their initial
  // values in b.
  EXPECT_DOUBLE_EQ(b.GlobHM[1], -99);
  EXPECT_EQ(b.NomF, "");
  EXPECT_EQ(b.fVersion.ToString(), "0.0.0");
  EXPECT_TRUE(b.IsOriginalDB());
  EXPECT_TRUE(b.IsDataRO());
  EXPECT_FALSE(b.IsUserData());

  TSortObject m;
  m.ObjPVType = pvModule;
  m.Manuf = "Sun Co";
  m.Model = "SC-400";
  m.Technol = mtSiPoly;
  m.PNom = 399.6;
  m.NCellS = 72;
  m.NCellP = 1;
  // The columns are padded with blanks, the last one too, so the trailing blanks belong to the
  // expected text.
  EXPECT_EQ(m.DisplayStr(1), "Module        Sun Co                SC-400                ");
  m.Status = 0x25;
  EXPECT_NE(m.DisplayStr(2).find("Status = 00000025, Calcul = 00000000"), std::string::npos);
  // The power is rounded for display, 399.6 to 400, and Vnom is 0 because m was never given a
  // voltage. This option's text starts with a line break.
  EXPECT_EQ(m.DisplayStr(16), "\r\nTechnol = Si-poly, PNom = 400, Vnom = 0, NCellS=72, NCellP=1, Technol = Si-poly");
}

}  // namespace
}  // namespace tarvik
