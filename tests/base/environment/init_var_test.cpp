/*
 * Checks the preferences object by feeding it ini text or a file, looking at or changing its
 * fields, and comparing the text it gives back, often byte for byte. ReadIniText and ReadIniFile
 * fill the fields, and IniText and WriteIniFile merge changed values into the text that was read,
 * so unknown lines survive. Reading also acts outside the object: it sets the number format of the
 * thread and the proxy of the web helpers. The fixture therefore restores the thread's variables
 * after each test and provides a folder of its own for files.
 */
#include "base/environment/init_var.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/environment/web_services.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR LF pairs as they are stored, so comparisons see the real bytes. A file that
// cannot be opened gives an empty text.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class InitVarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reading preferences overwrites these variables, such as the decimal separator. Without the
    // copy, a comma set by one test would still apply to the next test on this thread.
    savedVars_ = ThreadGlobalVars();
    // The process number keeps test runs at the same moment apart. The slash at the end lets tests
    // append a file name directly.
    dir_ = (fs::temp_directory_path() / ("tarvik_initvar_" + std::to_string(::getpid()))).string() + "/";
    // A run that was killed leaves its folder behind, and a later process can be given the same
    // number.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    ThreadGlobalVars() = savedVars_;
    fs::remove_all(dir_);
  }
  TGlobalVars savedVars_;
  std::string dir_;
};

// A file as a user or a newer version leaves it: comments, odd spacing, keys this version does not know, a CRLF
// line, a value longer than inih's line buffer.
const std::string kLongList = std::string(260, 'x') + ";end;";
// Built from kLongList at start-up. Objects of one source file are initialised in the order of
// their definitions, so kLongList has to stay above.
const std::string kSample =
    "; Tarvik preferences\n"
    "[System]\n"
    "DataPath=/home/u/Tarvik7.0_Data/\n"
    "FutureKey=kept as is\n"
    "\n"
    "[Preferences]\n"
    "Options = 5636\r\n"
    "AutoRefreshSummary=1\n"
    "Radiation Units=W_m2\n"
    "this line is not understood\n"
    "[Last used]\n"
    "Meteo=7\n"
    "ResultFileVal=" + kLongList + "\n"
    "ModuleRows=TwoRow\n"
    "[Unknown section]\n"
    "A=1\n";

TEST_F(InitVarTest, AFileReadAndWrittenKeepsItsTextAndOnlyChangedValuesMove) {
  TInitVar prefs;
  prefs.ReadIniText(kSample);
  EXPECT_EQ(prefs.DataPath, "/home/u/Tarvik7.0_Data/");
  EXPECT_EQ(prefs.Calcul, 5636);
  EXPECT_FALSE(prefs.UsesPerez());  // bit 0 clear: Hay
  EXPECT_TRUE(prefs.AutoRefreshSummary);
  EXPECT_EQ(prefs.LastMeteo, 7);
  EXPECT_EQ(prefs.ResultFileVal, kLongList);  // not cut at inih's line length
  EXPECT_EQ(prefs.LastModuleRows, "TwoRow");
  EXPECT_EQ(prefs.IniText(), kSample);  // unchanged: byte for byte, no default key added

  prefs.LastMeteo = 12;
  // Sets bit 0 of Calcul: 5636 is even and becomes 5637, which is the value expected in the
  // Options line below.
  prefs.SetPerez();
  prefs.LastSite = 3;  // not in the file: added after the last key of its section
  prefs.ShadingsRenderAntialiasing = true;  // new section at the end
  // The Options line changes its digits only and keeps the spaces around the equals sign and its
  // CR LF. Site follows ModuleRows, the last key of its section, and the new section comes after a
  // blank line.
  const std::string expected =
      "; Tarvik preferences\n"
      "[System]\n"
      "DataPath=/home/u/Tarvik7.0_Data/\n"
      "FutureKey=kept as is\n"
      "\n"
      "[Preferences]\n"
      "Options = 5637\r\n"
      "AutoRefreshSummary=1\n"
      "Radiation Units=W_m2\n"
      "this line is not understood\n"
      "[Last used]\n"
      "Meteo=12\n"
      "ResultFileVal=" + kLongList + "\n"
      "ModuleRows=TwoRow\n"
      "Site=3\n"
      "[Unknown section]\n"
      "A=1\n"
      "\n"
      "[Shadings]\n"
      "RenderAntialiasing=1\n";
  EXPECT_EQ(prefs.IniText(), expected);
}

TEST_F(InitVarTest, ByteOrderMarkAndWindowsLineBreaksAreKept) {
  const std::string text = "\xEF\xBB\xBF[Last used]\r\nMeteo=3\r\n";
  TInitVar prefs;
  prefs.ReadIniText(text);
  // Shows that the mark before the bracket does not hide the section header on the first line.
  EXPECT_EQ(prefs.LastMeteo, 3);
  EXPECT_EQ(prefs.IniText(), text);
  prefs.LastSite = 2;
  // The added line ends in CR LF like the lines already there, not in a bare line feed.
  EXPECT_EQ(prefs.IniText(), "\xEF\xBB\xBF[Last used]\r\nMeteo=3\r\nSite=2\r\n");
}

TEST_F(InitVarTest, AMissingFileGivesTheDefaults) {
  TInitVar prefs;
  // A value set beforehand shows that reading resets the fields even when there is no file to
  // read.
  prefs.LastMeteo = 5;
  EXPECT_EQ(prefs.ReadIniFile(dir_ + "Tarvik.ini").ErrCode, ecNone);
  EXPECT_EQ(prefs.LastMeteo, 0);
  // 5637 is odd, so bit 0 is set and UsesPerez is true without any key in a file.
  EXPECT_EQ(prefs.Calcul, 5637);
  EXPECT_TRUE(prefs.UsesPerez());
  EXPECT_EQ(prefs.LastSepar, 1);
  EXPECT_EQ(prefs.LastMetImport, "PVGIS");
  EXPECT_FALSE(prefs.AutoRefreshSummary);
  EXPECT_FALSE(prefs.ShadingsRenderAntialiasing);
  EXPECT_TRUE(prefs.ShadingsRenderCameraAnimation);
  EXPECT_EQ(prefs.LastModulesOrient, "Horizontal");
  EXPECT_EQ(prefs.LastTablesOrient, "Vertical");
  EXPECT_EQ(prefs.SolarAnywhereTGYSource, "SolarAnywhereTGYLatest");
  EXPECT_EQ(prefs.SolcastGetTMY, "tmy_hourly");
  EXPECT_EQ(prefs.MapProtocol, mpOpenLayers);
  EXPECT_EQ(prefs.DialogFont, fnTahoma);
  EXPECT_TRUE(prefs.DefaultPrintSettings.PrintColors);
  EXPECT_EQ(prefs.DefaultPrintSettings.EnergyUnit, 26);
  EXPECT_EQ(prefs.DefaultPrintSettings.PCNDec, 2);
  EXPECT_EQ(prefs.IniText(), "");  // nothing chosen, nothing written
}

TEST_F(InitVarTest, TheTextsPassPhraseIsASettingWithTheShippedDefault) {
  // The shipped enciphered texts are read with the default; a build of the data with another phrase only needs the
  // preference.
  const std::string shipped = "Q#7w!KzR%2m&TpX*4h^Lc@9V(y)N?B";
  // A null pointer is accepted here and gives the default, as does an object whose text lacks the
  // key.
  EXPECT_EQ(TextsPassPhrase(nullptr), shipped);
  TInitVar v;
  v.ReadIniText("[System]\nLanguage=English\n");
  EXPECT_EQ(TextsPassPhrase(&v), shipped);
  v.ReadIniText("[System]\nTextsPassPhrase=An0ther phrase\n");
  EXPECT_EQ(TextsPassPhrase(&v), "An0ther phrase");
}

TEST_F(InitVarTest, ValuesThatAreNotUnderstoodKeepTheirDefault) {
  TInitVar prefs;
  prefs.ReadIniText(
      "[Preferences]\nOptions=12abc\nAutoRefreshSummary=maybe\nFile Field separator=\n"
      "[Last used]\nSystemType=Pumping\nRegion=NoSuchRegion\nSitesBDVersion=7.2.4\n"
      "[Web]\nMapProtocol=GoogleMapsAPI\n[Fonts]\nDialog=MS_Sans_Serif\n"
      "[Print]\nPrintedSections=1;x;12;2.5;\n");
  // "12abc" is refused as a whole and not cut to 12. In the same way "maybe" is not taken as a
  // yes, and the empty separator leaves LastSepar at 1.
  EXPECT_EQ(prefs.Calcul, 5637);
  EXPECT_FALSE(prefs.AutoRefreshSummary);
  EXPECT_EQ(prefs.LastSepar, 1);
  // A value that is understood is still taken when its neighbours are not.
  EXPECT_EQ(prefs.LastSystemType, stPumping);
  EXPECT_EQ(prefs.LastRegion, rnNone);
  EXPECT_TRUE(prefs.SitesBDVersion.Equals(7, 2, 4));
  EXPECT_EQ(prefs.MapProtocol, mpOpenLayers);  // held there whatever the file says
  EXPECT_EQ(prefs.DialogFont, fnTahoma);
  // Entries that are not whole numbers are dropped one by one: from "1;x;12;2.5;" only 1 and 12
  // remain, and the closing semicolon adds no entry.
  EXPECT_EQ(prefs.DefaultPrintSettings.PrintedSectionCodes(), (std::vector<int>{1, 12}));
}

TEST_F(InitVarTest, SessionOnlySimulationChoicesAreResetAtReading) {
  TInitVar prefs;
  prefs.ReadIniText("[Preferences]\nSimStartDontWarn=1\nSimEndDontAskToSave=1\nSimPrefOnlyForSession=1\n");
  // The text sets both flags to 1, but SimPrefOnlyForSession=1 limits them to the session that
  // made them, so reading puts them back to false.
  EXPECT_FALSE(prefs.SimStartDontWarn);
  EXPECT_FALSE(prefs.SimEndDontAskToSave);
  prefs.ReadIniText("[Preferences]\nSimStartDontWarn=1\nSimPrefOnlyForSession=0\n");
  EXPECT_TRUE(prefs.SimStartDontWarn);
}

TEST_F(InitVarTest, RequestSettingsTakeTheirDefaultsPartByPart) {
  TInitVar prefs;
  // The first value has four parts, the second of them empty. The other value has only two parts,
  // which is not the number expected for that service.
  prefs.ReadIniText("[API]\nSolarAnywhereAPIRequest=https://x/api;;Data;Res\nSolcastAPIRequest=a;b\n");
  EXPECT_EQ(prefs.SolarAnywhereAPIUrl, "https://x/api");
  EXPECT_EQ(prefs.SolarAnywhereGetAvailability, "WeatherDataAvailability");  // empty part
  EXPECT_EQ(prefs.SolarAnywhereGetRequest, "Data");
  EXPECT_EQ(prefs.SolcastGetAvailability, "availability");  // wrong count: every part
  EXPECT_EQ(prefs.SolcastRequestUrl.find("/integrated/historical") != std::string::npos, true);
  // The helper alone also fills a short list: "A;;C" has three parts, so the empty second becomes
  // b and the absent fourth becomes d.
  EXPECT_EQ(TInitVar::ListWithDefaults("A;;C", {"a", "b", "c", "d"}), (std::vector<std::string>{"A", "b", "C", "d"}));
}

TEST_F(InitVarTest, SolargisKeyAndAddressAsTheServiceSettingsAskThem) {
  // The key is read from "SolargisAPIKey" (a file of an earlier version: from the field's own name, moved on
  // writing); the register address is the program's own, whatever the file says.
  struct TCase {
    const char* Name;
    std::string Text;
    std::string Key;
  };
  const std::vector<TCase> cases = {
      {"current key", "[API]\nSolargisAPIKey=abc\n", "abc"},
      {"former key", "[API]\nSolargisAPIBasicKey=old\n", "old"},
      {"both", "[API]\nSolargisAPIBasicKey=old\nSolargisAPIKey=new\n", "new"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TInitVar prefs;
    // Each case also names a foreign register address, to show that the file cannot replace the
    // built-in one.
    prefs.ReadIniText(c.Text + "[Web]\nSolargisRegisterUrl=https://elsewhere.example/x\n");
    EXPECT_EQ(prefs.SolargisAPIBasicKey, c.Key);
    EXPECT_EQ(prefs.SolargisRegisterUrl, kSolargisRegisterUrl);
    const std::string written = prefs.IniText();
    EXPECT_NE(written.find("SolargisAPIKey=" + c.Key), std::string::npos) << written;
    // The former name must be gone even if no field was assigned. This move is an exception to the
    // rule that an unchanged object gives back the text it read.
    EXPECT_EQ(written.find("SolargisAPIBasicKey"), std::string::npos) << written;
  }
}

TEST_F(InitVarTest, RecentListsPutTheLatestFirstWithoutDuplicates) {
  TInitVar prefs;
  prefs.AddRecentProject("One", "/p/one.PRJ", stGrid);
  prefs.AddRecentProject("Two", "/p/two.PRJ", stPumping);
  // An entry is recognised by its file, not its name. The first project moves to the front under
  // its new name, so two entries remain instead of three.
  prefs.AddRecentProject("One again", "/p/one.PRJ", stGrid);
  ASSERT_EQ(prefs.RecentProjects.size(), 2u);
  EXPECT_EQ(prefs.RecentProjects[0].Name, "One again");
  for (int i = 0; i < 15; ++i) prefs.AddRecentWorkspace("/w/" + std::to_string(i));
  // The slash at the end does not make it another folder than "/w/3", so the list must not hold
  // both. The new entry pushes "/w/14" to second place while the length stays at the limit.
  prefs.AddRecentWorkspace("/w/3/");
  EXPECT_EQ(prefs.RecentWorkspaces.size(), TInitVar::kMaxRecent);
  EXPECT_EQ(prefs.RecentWorkspaces[0], "/w/3/");
  EXPECT_EQ(prefs.RecentWorkspaces[1], "/w/14");

  // A second object reads the written text, which shows that order, file names and system kinds
  // survive being stored.
  TInitVar again;
  again.ReadIniText(prefs.IniText());
  ASSERT_EQ(again.RecentProjects.size(), 2u);
  EXPECT_EQ(again.RecentProjects[1].FileName, "/p/two.PRJ");
  EXPECT_EQ(again.RecentProjects[1].SystemKind, stPumping);
  EXPECT_EQ(again.RecentWorkspaces, prefs.RecentWorkspaces);

  prefs.SetLastCountryLastRegion("France", rnEurope);
  prefs.SetLastCountryLastRegion("Spain");  // no region box: the region stays
  EXPECT_EQ(prefs.LastCountry, "Spain");
  EXPECT_EQ(prefs.LastRegion, rnEurope);
}

TEST_F(InitVarTest, ReadingSetsTheThreadNumberFormat) {
  TInitVar prefs;
  prefs.ReadIniText("[Preferences]\nDecimal Separator=,\nCSV Separator=\t\nUS Dates=1\n");
  EXPECT_EQ(ThreadGlobalVars().DecCar, ',');
  EXPECT_EQ(ThreadGlobalVars().IsDateUS, true);
}

TEST_F(InitVarTest, TheWebHelpersTakeTheProxyOfThePreferences) {
  TInitVar prefs;
  prefs.ReadIniText("[Web]\nProxyEnabled=1\nProxyServer=proxy.example.org\nProxyPort=3128\nProxyUsername=u\n"
                    "ProxyPassword=p\n");
  // Nothing hands prefs to the web helpers here: ReadIniText itself has already stored the proxy
  // in the settings they share.
  TProxySettings p = GetProxySettings();
  EXPECT_EQ(p.Host, "proxy.example.org");
  EXPECT_EQ(p.Port, 3128);
  EXPECT_EQ(p.UserName, "u");
  EXPECT_EQ(p.Password, "p");
  // Switched off: the helpers connect directly again.
  prefs.ReadIniText("[Web]\nProxyEnabled=0\nProxyServer=proxy.example.org\nProxyPort=3128\n");
  // The server and port are still in the text, so ProxyEnabled alone decides. This reading also
  // leaves no proxy set for tests that run later in the process.
  EXPECT_FALSE(GetProxySettings().IsSet());
}

TEST_F(InitVarTest, AFileHoldingTheProxyPasswordIsForItsOwnerOnly) {
  // A file the user made readable by others keeps its mode until it holds the proxy's password.
  const std::string path = dir_ + "Tarvik.ini";
  struct TCase {
    const char* Name;
    std::string Text;
    unsigned Mode;
  };
  const std::vector<TCase> cases = {
      {"no password", "[Web]\nProxyServer=proxy.example.org\n", 0644},
      {"password", "[Web]\nProxyServer=proxy.example.org\nProxyUsername=u\nProxyPassword=secret\n", 0600},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Truncating empties an existing file but keeps its mode, so each case sets the mode again.
    // The unnamed stream closes at the end of this statement, so the text is on disk before it is
    // read.
    std::ofstream(path, std::ios::trunc) << c.Text;
    ::chmod(path.c_str(), 0644);
    TInitVar prefs;
    ASSERT_EQ(prefs.ReadIniFile(path).ErrCode, ecNone);
    prefs.LastPVModule = 2;
    ASSERT_EQ(prefs.WriteIniFile().ErrCode, ecNone);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits, which stat returns in the same number as the permissions.
    EXPECT_EQ(st.st_mode & 0777, c.Mode);
  }
}

TEST_F(InitVarTest, WritingReplacesTheFileWholeOrNotAtAll) {
  const std::string path = dir_ + "Admin/Tarvik.ini";
  TInitVar prefs;
  // Neither the file nor its folder exists yet. The path is remembered all the same, and the
  // WriteIniFile call without an argument uses it.
  ASSERT_EQ(prefs.ReadIniFile(path).ErrCode, ecNone);
  prefs.LastPVModule = 4;
  ASSERT_EQ(prefs.WriteIniFile().ErrCode, ecNone);  // the folder is made
  EXPECT_EQ(ReadAll(path), "[Last used]\nPVModule=4\n");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask selects the bits of group and others. A file created here starts closed to them even
  // without a proxy password, unlike an existing file, which keeps its mode in that case.
  EXPECT_EQ(st.st_mode & 077, 0u);  // keys inside: for its user only

  TInitVar back;
  back.ReadIniFile(path);
  EXPECT_EQ(back.LastPVModule, 4);

  // A folder that cannot be made.
  std::ofstream(dir_ + "file") << "x";
  // "file" is a regular file, so no folder of that name can be created and writing stops before
  // any text is stored. The message checked below differs from the one for a failure at the final
  // replacement.
  tErrorRec rec = prefs.WriteIniFile(dir_ + "file/Tarvik.ini");
  EXPECT_EQ(rec.ErrCode, efIOF_ErrorWritingFile);
  EXPECT_NE(rec.EMessage.find(T("IniFileNotWritable", toCapital)), std::string::npos);

  // A failure after the text was written (a folder stands where the file should): nothing is left behind.
  fs::create_directories(dir_ + "Other/Tarvik.ini");
  rec = prefs.WriteIniFile(dir_ + "Other/Tarvik.ini");
  EXPECT_EQ(rec.ErrCode, efIOF_ErrorWritingFile);
  EXPECT_NE(rec.EMessage.find(T("IniFileWriteError", toCapital)), std::string::npos);
  // The one entry left is the folder Tarvik.ini itself. A forgotten temporary file would make it
  // two.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ + "Other"), fs::directory_iterator()), 1);

  if (::geteuid() != 0) {  // root writes anywhere
    // Without write permission on the folder, no entry can be created or renamed in it, even
    // though the file itself belongs to the user.
    fs::permissions(dir_ + "Admin", fs::perms::owner_read | fs::perms::owner_exec);
    prefs.LastPVModule = 9;
    rec = prefs.WriteIniFile();
    // Restored before the checks, so that TearDown can empty the folder and ReadAll can open the
    // file whatever they find.
    fs::permissions(dir_ + "Admin", fs::perms::owner_all);
    EXPECT_EQ(rec.ErrCode, efIOF_ErrorWritingFile);
    EXPECT_NE(rec.EMessage.find(T("IniFileNotWritable", toCapital)), std::string::npos);
    EXPECT_EQ(ReadAll(path), "[Last used]\nPVModule=4\n");  // the previous file is untouched
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ + "Admin"), fs::directory_iterator()), 1);
  }
}

}  // namespace
}  // namespace tarvik
