// The project file, its variants on disk, the altitude correction, the project-level parameters and the checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/objects/obj_pv_types.h"
#include "meteo/meteo.h"
#include "project/project/project.h"
#include "project/project/variant_files.h"
#include "project/project_fakes.h"
#include "project/system/system.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"
#include "util/text/dates.h"
#include "common/shipped_texts.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

std::string Text(TProjet& p) {
  auto out = TDOSStr::FromString("", dosCreate);
  p.Write(*out);
  return out->Text();
}

void ReadText(const std::string& text, TProjet& p) {
  auto in = TDOSStr::FromString(text);
  p.Read(*in);
}

TEST(Project, NewProjectWritesOnlyWhatItHolds) {
  TProjet p;
  p.SetBit(kPrjBitAltitudeCorr, true);  // without corrections the flag does not survive writing
  const std::string t = Text(p);
  EXPECT_EQ(t.find("PVObject_Client"), std::string::npos);
  EXPECT_EQ(t.find("CorrAltitude="), std::string::npos);
  EXPECT_NE(t.find("DesignTempMin=-10\r\n"), std::string::npos);
  EXPECT_NE(t.find("TempOper=50\r\n"), std::string::npos);
  EXPECT_NE(t.find("TranspositionAlgorithm="), std::string::npos);
  EXPECT_FALSE(p.UsesAltitudeCorrection());
}

TEST(Project, RoundTrip) {
  TProjet p;
  p.Comment = "Rooftop at Greensboro";
  p.Client.Comment = "Acme Solar";
  p.Client.Person = "J. Doe";
  p.DateProjet = MakeTDate(2026, 12, 17, 9, 30, 0);
  p.NomFMeteo = "No_such_meteo_file.MET";
  p.SitePrj.SiteName = "Greensboro";
  p.SitePrj.Latitude = 36.1 * 0.01745329;
  p.SitePrj.Longitude = -79.95 * 0.01745329;
  p.SitePrj.Altitude = 273;
  for (int m = 1; m <= 12; ++m) p.Albedo[m] = m == 1 ? 0.6 : 0.2;
  p.DesignTempMin = -15;
  p.TempOper = 45;
  p.LimOverloadLoss = 2.5;
  p.SpreadMaxDiff = 12;
  p.RegionMeteo = 4;
  p.CorrAltitude.assign(12, 1.0);
  p.CorrAltitude[6] = 1.0465591397849462;
  p.SetBit(kPrjBitAltitudeCorr, true);
  p.SetPerezUse(true);
  p.TranspositionAlgorithm = trCircSolWithDiff;
  p.ACLossesRef = lrPNom;
  TProjet r;
  ReadText(Text(p), r);
  r.NomF = p.NomF;
  EXPECT_EQ(r.IsEqualProject(p, 0xFFFFFFFFu), 0u);
  EXPECT_EQ(r.Client.Person, "J. Doe");
  EXPECT_NEAR(r.CorrAltitude[6], 1.0465591397849462, 1e-13);  // fifteen digits, not the tag default
  EXPECT_TRUE(r.GetPerezUse());
  // A missing meteo file is no reading error: it is kept in MeteoError and the project has no meteo.
  EXPECT_TRUE(r.MeteoError.HasErrorOrWarning());
  EXPECT_EQ(r.MeteoPrj, nullptr);
}

TEST(Project, Comparison) {
  TProjet a, b;
  b.NomF = a.NomF;
  EXPECT_TRUE(a.IsInit());
  b.NomFMeteo = "  geneva.met ";
  a.NomFMeteo = "Geneva.MET";
  EXPECT_EQ(a.IsEqualProject(b, 0xFFFFFFFFu) & (1u << 6), 0u);
  b.Albedo[4] = 0.25;
  EXPECT_EQ(a.IsEqualProject(b, 0xFFFFFFFFu), 1u << 5);
  const tErrorRec rec = a.VerifIsEqual(b);
  EXPECT_EQ(rec.ErrCode, ewPRJ_NotEqualprojectPref);
  EXPECT_FALSE(rec.EAdvice.empty());
  b.Albedo[4] = 0.2;
  b.Comment = "Other";
  EXPECT_EQ(a.VerifIsEqual(b).ErrCode, ewPRJ_NotEqualComment);
  TProjet c;
  c.Albedo[1] = 0.3;
  EXPECT_FALSE(c.IsInit());
  EXPECT_FALSE(c.AlbedoConst());
  EXPECT_TRUE(a.AlbedoConst());
}

TEST(Project, ChecksBeginWithTheSite) {
  TProjet p;
  EXPECT_EQ(p.VerifProjet(0, 0).ErrCode, ewPRJ_DefGeogrSite);
  // A site the site check refuses (no monthly values, a latitude beyond the pole): the project's message says why, on the line after its own.
  p.SitePrj.SiteName = "Nowhere";
  p.SitePrj.NomF = "Nowhere.SIT";
  p.SitePrj.Latitude = 2.0;  // rad, beyond the pole
  const tErrorRec r = p.VerifProjet(0, 0);
  EXPECT_EQ(r.ErrCode, efPRJ_InvalidSite);
  const tErrorRec why = p.SitePrj.VerifSite(0x40500);
  ASSERT_FALSE(why.EMessage.empty());
  EXPECT_NE(r.EMessage.find("\r\n" + why.EMessage), std::string::npos) << r.EMessage;
}

// Meteo data selected with their hours are checked now: data without global irradiance make the project invalid,
// and the meteo check's own message follows the project's.
TEST(Project, SelectedMeteoHoursAreCheckedAndTheReasonTold) {
  TProjet p;
  p.SitePrj.SiteName = "Geneva";
  p.SitePrj.NomF = "Geneva.SIT";
  p.SitePrj.Latitude = 46.2 * 0.017453292519943295;
  p.SitePrj.Longitude = 6.15 * 0.017453292519943295;
  p.SitePrj.TimeZone = 1;
  for (int m = 1; m <= 12; ++m) {
    p.SitePrj.GlobalM[m] = 300;
    p.SitePrj.DiffusM[m] = 150;
    p.SitePrj.TempM[m] = 10;
  }
  for (TLieuGeoOptions o : {lgoGlobMDef, lgoDiffusMDef, lgoTempMDef}) p.SitePrj.SetSiteOption(o, true);
  ASSERT_FALSE(p.SitePrj.VerifSite(0x40500).HasFatalError()) << p.SitePrj.VerifSite(0x40500).EMessage;
  auto meteo = std::make_unique<TMeteo>();
  meteo->SiteMet.CopyInst(p.SitePrj);
  meteo->NomF = "NoGlobal.MET";
  meteo->DateDebF = {90, 1, 1, 0, 0, 0};
  meteo->DateFinF = {90, 1, 3, 23, 0, 0};
  meteo->NewVarMeteo();
  TVarSimul* t = meteo->VarMeteo->CreateAndAddVarSimul(viT_Amb, vaHour, vsMeas, smSingle);
  for (int h = 1; h <= t->NValHor; ++h) t->SetValHorSingle(h, 12.0f);
  meteo->RAZNewObj();  // as read from its file
  meteo->VerifMeteoSeverity = esNone;  // what a last check kept says nothing of these hours
  p.SetMeteoPrj(std::move(meteo));
  p.IsMeteoSelected = true;
  const tErrorRec why = p.MeteoPrj->VerifMeteo(0, 0, false, 0);
  ASSERT_GE(why.GetSeverity(), esFatal);
  const tErrorRec r = p.VerifProjet(0, 0);
  EXPECT_EQ(r.ErrCode, efPRJ_InvalidMeteo) << ErrorCodeName(r.ErrCode, true) << ": " << r.EMessage;
  EXPECT_NE(r.EMessage.find("\r\n" + why.EMessage), std::string::npos) << r.EMessage;
}

// The program's own texts while it lives, the texts before given back after.
struct ProgramTexts {
  ProgramTexts() : Saved(std::move(GlobalTexts)) {
    GlobalTexts = std::make_unique<TTexts>();
    Read = GlobalTexts->ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv") == 0;
  }
  ~ProgramTexts() { GlobalTexts = std::move(Saved); }
  std::unique_ptr<TTexts> Saved;
  bool Read = false;
};

// A project with a valid site and no usable meteo data of its own: the advice depends on whether the project
// dialog offers meteo files. A missing file of the project's is said first, and then nothing of the files around.
TEST(Project, MeteoAdviceFollowsTheFilesOffered) {
  struct Case {
    bool named;  // the project names a meteo file that could not be loaded
    int offered;
    TErrorCode code;
    std::string message;
  };
  const Case cases[] = {
      {true, 0, ewPRJ_MeteoNotFoundNoChoice,
       "The project's meteo file Lost.MET was not found. \r\nA synthetic file will be created\r\n"
       "Increase the radius or import meteo data (Meteo database)"},
      {true, 3, efPRJ_MeteoPrjNotFoundWithinList, "Meteo Lost.MET not found in the list"},
      {false, 0, ewPRJ_NoMeteoFilesAround,
       "No meteo files within 30 km\r\nA synthetic file will be created\r\n"
       "Increase the radius or import meteo data (Meteo database)"},
      {false, 2, ewPRJ_HasMeteoFilesAround, "2 meteo files around"},
  };
  const ProgramTexts texts;
  ASSERT_TRUE(texts.Read);
  for (const Case& c : cases) {
    TProjet p;
    p.SitePrj.SiteName = "Geneva";
    p.SitePrj.NomF = "Geneva.SIT";
    p.SitePrj.Latitude = 46.2 * 0.017453292519943295;
    p.SitePrj.Longitude = 6.15 * 0.017453292519943295;
    p.SitePrj.TimeZone = 1;
    for (int m = 1; m <= 12; ++m) {
      p.SitePrj.GlobalM[m] = 300;
      p.SitePrj.DiffusM[m] = 150;
      p.SitePrj.TempM[m] = 10;
    }
    for (TLieuGeoOptions o : {lgoGlobMDef, lgoDiffusMDef, lgoTempMDef}) p.SitePrj.SetSiteOption(o, true);
    p.SiteMeteoMaxDistForList = 30;
    if (c.named) {
      p.NomFMeteo = "Lost.MET";
      p.MeteoError.SetError(ebIOF_FileNotFound, {}, p.NomFMeteo);
    }
    const tErrorRec r = p.VerifProjet(0, c.offered);
    EXPECT_EQ(r.ErrCode, c.code) << c.named << " " << c.offered << ": " << r.EMessage;
    EXPECT_EQ(r.EMessage, c.message) << c.named << " " << c.offered;
  }
}

// The message about the project's meteo file that could not be read names the project and the file, then why.
TEST(Project, MeteoErrorStrNamesTheProjectTheFileAndWhy) {
  const ProgramTexts texts;
  ASSERT_TRUE(texts.Read);
  TProjet p;
  p.Comment = "Farm roof";
  p.NomFMeteo = "Lost.MET";
  p.MeteoError.SetError(ebIOF_FileNotFound, {}, p.NomFMeteo);
  ASSERT_FALSE(p.MeteoError.EMessage.empty());
  EXPECT_EQ(p.MeteoErrorStr(),
            "Project  \"Farm roof\"\r\n\nError while reading the meteo file: \"Lost.MET\"  :" + p.MeteoError.EMessage);
}

// Meteo data chosen for a new project: the project is to be saved, unless the data hold tracking-plane
// measurements whose transposition model (Perez in the meteo file) is not the project's: that says so instead.
TEST(Project, ChosenTrackingMeteoOfAnotherTranspositionModelIsSaid) {
  struct Case {
    TFieldType kind;
    bool projectPerez;
    TErrorCode code;
  };
  const Case cases[] = {
      {ftUnlimTracking, false, ewPRJ_MeteoPrjSelectedAskforSave},   // not a tracking plane of the measurements
      {ftTrackHorizNSAxis, false, ewPRJ_NotEqualMetModel},
      {ftTrackFrameEW, false, ewPRJ_NotEqualMetModel},
      {ftSheds, false, ewPRJ_MeteoPrjSelectedAskforSave},
      {ftTrackHorizNSAxis, true, ewPRJ_MeteoPrjSelectedAskforSave},  // the same model
  };
  const ProgramTexts texts;
  ASSERT_TRUE(texts.Read);
  for (const Case& c : cases) {
    TProjet p;
    p.SitePrj.SiteName = "Geneva";
    p.SitePrj.NomF = "Geneva.SIT";
    p.SitePrj.Latitude = 46.2 * 0.017453292519943295;
    p.SitePrj.Longitude = 6.15 * 0.017453292519943295;
    p.SitePrj.TimeZone = 1;
    for (int m = 1; m <= 12; ++m) {
      p.SitePrj.GlobalM[m] = 300;
      p.SitePrj.DiffusM[m] = 150;
      p.SitePrj.TempM[m] = 10;
    }
    for (TLieuGeoOptions o : {lgoGlobMDef, lgoDiffusMDef, lgoTempMDef}) p.SitePrj.SetSiteOption(o, true);
    p.SetPerezUse(c.projectPerez);
    auto meteo = std::make_unique<TMeteo>();
    meteo->SiteMet.CopyInst(p.SitePrj);
    meteo->NomF = "Tracker.MET";
    meteo->UsesPerez = true;
    meteo->ImportedOrientRW().SetFieldType(c.kind);
    meteo->RAZNewObj();  // as read from its file
    meteo->VerifMeteoSeverity = esNone;
    p.SetMeteoPrj(std::move(meteo));
    ASSERT_TRUE(p.IsMeteoSelected);
    ASSERT_TRUE(p.IsNewObj());
    const tErrorRec r = p.VerifProjet(0, 0);
    EXPECT_EQ(r.ErrCode, c.code) << static_cast<int>(c.kind) << " " << c.projectPerez << ": " << r.EMessage;
    EXPECT_NE(r.EMessage.find("Tracker.MET"), std::string::npos) << r.EMessage;
  }
}

// The project's own limits override the hidden parameters for that project, whichever project is open.
TEST(Project, ProjectParameters) {
  TProjet p;
  p.SpreadMaxDiff = 0;
  const double hidden = ProjectParamVal(nullptr, pi_SpreadMaxDiff, 10);
  EXPECT_DOUBLE_EQ(ProjectParamVal(&p, pi_SpreadMaxDiff, 10), hidden);
  p.SpreadMaxDiff = 12;
  EXPECT_DOUBLE_EQ(ProjectParamVal(&p, pi_SpreadMaxDiff, 10), 12);
  auto open = std::make_shared<TProjet>();
  open->SpreadMaxDiff = 7;
  SetCurrentProject(open);
  EXPECT_DOUBLE_EQ(ProjectParamVal(&p, pi_SpreadMaxDiff, 10), 12);
  EXPECT_DOUBLE_EQ(ProjectParamVal(pi_SpreadMaxDiff, 10), 7);
  EXPECT_DOUBLE_EQ(ProjectParamVal(&p, pi_TempOper, 50), ProjectParamVal(nullptr, pi_TempOper, 50));
  SetCurrentProject(nullptr);
}

// Region 4 in July, meteo at 400 m and site at 1500 m: band 1 (350 to 1200 m, 50 per 100 m) from 400 to 1200 m
// and band 2 (1200 to 3300 m, 11 per 100 m) from 1200 to 1500 m: 8 x 50 + 3 x 11 = 433.
TEST(Project, AltitudeCorrection) {
  struct Case {
    int region, month;
    double altMet, altSite;
    double sum;
    int sign;
  };
  for (const Case c : {Case{4, 7, 400, 1500, 433, 1}, Case{4, 7, 1500, 400, 433, -1},
                       Case{1, 6, 400, 1200, 6 * 25 - 2 * 27, 1}}) {
    int sign = 0;
    EXPECT_NEAR(TProjet::AltitudeCorrectionSum(c.region, c.month, c.altMet, c.altSite, sign), c.sum, 1e-9)
        << c.region << " " << c.altMet;
    EXPECT_EQ(sign, c.sign);
  }
  EXPECT_EQ(TProjet::AltitudeValidityState(1, 200, 500), 1);
  EXPECT_EQ(TProjet::AltitudeValidityState(4, 400, 1500), 0);
  EXPECT_EQ(TProjet::AltitudeValidityState(4, 400, 3500), 4);

  // The factor of July: 1 + 433 / (10 x 600 x 31 / 200) with a meteo month of 600 global and 200 diffuse.
  TProjet p;
  p.RegionMeteo = 4;
  p.SitePrj.Altitude = 1500;
  p.MeteoPrj = std::make_unique<TMeteo>();
  p.MeteoPrj->SiteMet.Altitude = 400;
  p.MeteoPrj->SiteMet.GlobalM[7] = 600;
  p.MeteoPrj->SiteMet.DiffusM[7] = 200;
  EXPECT_EQ(p.CalculCorrAltitude(), 0);  // the correction is not switched on: nothing to do
  EXPECT_TRUE(p.CorrAltitude.empty());
  p.SetBit(kPrjBitAltitudeCorr, true);
  EXPECT_EQ(p.CalculCorrAltitude(), 0);
  ASSERT_EQ(p.CorrAltitude.size(), 12u);
  EXPECT_NEAR(p.CorrAltitude[6], 1 + 433.0 / (10 * 600.0 * 31 / 200), 1e-12);
  EXPECT_DOUBLE_EQ(p.CorrAltitude[0], 1.0);  // no meteo values in January

  // A site above the region's tables: the user is asked; No leaves the corrections as they were, Yes computes
  // them anyway.
  struct : THeadlessUiBridge {
    int MessageBox(const std::string& text, const std::string& caption, uint16_t style) override {
      asked.push_back(text);
      styles.push_back(style);
      captions.push_back(caption);
      return answer;
    }
    int answer = kIdNo;
    std::vector<std::string> asked, captions;
    std::vector<uint16_t> styles;
  } user;
  const TRuntimeEnv savedEnv = RuntimeEnv();
  RuntimeEnv().RunContext = rcGUI;
  SetUiBridge(&user);
  p.SitePrj.Altitude = 4000;
  p.CorrAltitude.assign(12, 0.5);
  EXPECT_EQ(p.CalculCorrAltitude(), kIdNo);
  EXPECT_DOUBLE_EQ(p.CorrAltitude[6], 0.5);
  user.answer = kIdYes;
  EXPECT_EQ(p.CalculCorrAltitude(), kIdYes);
  EXPECT_GT(p.CorrAltitude[6], 1.0);
  SetUiBridge(nullptr);
  RuntimeEnv() = savedEnv;
  ASSERT_EQ(user.asked.size(), 2u);
  EXPECT_EQ(user.asked[0], p.AltitudeOutOfRangeQuestion(4, 400));
  EXPECT_EQ(user.asked[0].rfind(T("TheAltitudeOfTheSite") + " (4000 m)" + T("IsOutOfValidityLimits", toSpaceBefore), 0),
            0u)
      << user.asked[0];
  EXPECT_NE(user.asked[0].find(" m)\r\n\n" + T("DoYouWantToContinue")), std::string::npos);
  EXPECT_EQ(user.captions[0], T("Warning", toCapital));
  EXPECT_EQ(user.styles[0], kMbYesNo | kMbIconQuestion);
}

// ---- Variant files ----

// The climate of the loaded meteo's site against the project site's: temperatures 2 degrees apart every month
// are 0.2 apart (differences counted in tens of degrees). Without loaded meteo there is nothing to compare, and
// no number in the meteo list.
TEST(Project, ClimateDistanceToTheMeteoSite) {
  TProjet p;
  EXPECT_DOUBLE_EQ(p.GetSitePrjMeteoPrjDistClim(), -9999);
  EXPECT_EQ(p.NoMeteoInList(), 0);
  auto meteo = std::make_unique<TMeteo>();
  for (int m = 1; m <= 12; ++m) {
    p.SitePrj.TempM[m] = 10 + m;
    meteo->SiteMet.TempM[m] = 12 + m;
  }
  p.SitePrj.SetSiteOption(lgoTempMDef, true);
  meteo->SiteMet.SetSiteOption(lgoTempMDef, true);
  p.SetMeteoPrj(std::move(meteo));
  EXPECT_NEAR(p.GetSitePrjMeteoPrjDistClim(), 0.2, 1e-12);
  p.MeteoPrj->SiteMet.SetSiteOption(lgoTempMDef, false);
  EXPECT_DOUBLE_EQ(p.GetSitePrjMeteoPrjDistClim(), -1);  // no month both define
}

// Reading a project sets the distance within which the meteo list shows files from the distance between the
// project's site and the site of the meteo file its name leads to (the workspace's), rounded up to the next 10 km
// and never under the 10 km default. The meteo just read stands for that file only when it is that file: a copy
// kept beside the project is read for the run, but the list's distance stays that of the workspace's file. The
// flat-earth distance of 0.5 degree of latitude is 0.5 * pi/180 * 20000/pi = 55.6 km (60), of 1.5 degrees 166.7 km
// (170); without a workspace file the distance cannot be measured and the default stays.
TEST(Project, MeteoListDistanceIsThatOfTheMeteoFileTheNameLeadsTo) {
  constexpr double kDeg = 3.14159265358979323846 / 180.0;
  struct Case {
    const char* what;
    double besideNorth, workspaceNorth;  // degrees north of the project's site; < 0: no such file
    double distance;
  } cases[] = {
      {"only the workspace's file", -1, 0.5, 60},
      {"a copy beside the project and another in the workspace", 0.5, 1.5, 170},
      {"only a copy beside the project", 0.5, -1, 10},
  };
  RegisterMeteoClass();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder root;
    const std::string savedRoot = ObjPVTypeDataRoot();
    SetObjPVTypeDataRoot(root.str() + "Data");
    fs::create_directories(ObjPVTypeDir(pvMeteo));
    const std::string projectDir = root.str() + "Projects/";
    fs::create_directories(projectDir);
    auto writeMeteo = [&](double north, const std::string& dir) {
      if (north < 0) return;
      TMeteo m;
      m.SiteMet.SiteName = "Meteo";
      m.SiteMet.Latitude = (36.1 + north) * kDeg;
      m.SiteMet.Longitude = -79.95 * kDeg;
      ASSERT_TRUE(m.WriteObj("Site.MET", dir).HasNoFatalError());
    };
    writeMeteo(c.besideNorth, projectDir);
    writeMeteo(c.workspaceNorth, ObjPVTypeDir(pvMeteo));
    TProjet p;
    p.SitePrj.SiteName = "Project";
    p.SitePrj.Latitude = 36.1 * kDeg;
    p.SitePrj.Longitude = -79.95 * kDeg;
    p.NomFMeteo = "Site.MET";
    p.LoadMeteoOnRead = false;
    ASSERT_TRUE(p.WriteObj("P.PRJ", projectDir).HasNoErrorOrWarning());
    TProjet r;
    ASSERT_EQ(r.ReadObjet(projectDir + "P.PRJ"), 0) << r.LastReadError.EMessage;
    EXPECT_NE(r.MeteoPrj, nullptr);
    EXPECT_DOUBLE_EQ(r.SiteMeteoMaxDistForList, c.distance);
    SetObjPVTypeDataRoot(savedRoot);
  }
}

TEST(VariantFiles, Naming) {
  struct Case {
    int index;
    const char* ext;
  };
  for (const Case c : {Case{0, "VC0"}, Case{9, "VC9"}, Case{10, "VCA"}, Case{35, "VCZ"}, Case{36, "VD0"},
                       Case{71, "VDZ"}}) {
    EXPECT_EQ(VariantExtension(c.index), c.ext);
    EXPECT_EQ(VariantIndexFromName(std::string("Project.") + c.ext), c.index);
  }
  EXPECT_EQ(VariantIndexFromName("Project.vca"), 10);
  EXPECT_EQ(VariantIndexFromName("Project.PRJ"), -1);
  EXPECT_EQ(VariantIndexFromName("Project.CM0"), -1);
}

void Touch(const fs::path& p, const std::string& text = "x") { std::ofstream(p) << text; }

// A variant file whose system block is that of the given kind.
std::string VariantWithSystem(tSystemType kind) {
  TSysteme s;
  s.SystemType = kind;
  auto out = TDOSStr::FromString("", dosCreate);
  s.Write(*out);
  std::string block, line;
  std::istringstream in(out->Text());
  while (std::getline(in, line)) block += "  " + line + "\n";
  const size_t h = block.find("PVObject_=");
  block.replace(h, 10, "PVObject_System=");
  return "PVObject_=pvVCalcul\n  Comment=Variant\n" + block + "End of PVObject pvVCalcul\n";
}

TEST(VariantFiles, CountListAndNextName) {
  TempFolder dir;
  for (const char* f : {"P.PRJ", "P.VC0", "P.VC1", "P.CM0", "Q.VC0", "P.VCZ"}) Touch(dir.path() / f);
  TProjet p;
  p.NomF = "P.PRJ";
  p.CheminS = dir.str();
  EXPECT_EQ(p.CountVCalcul(), 4);
  const auto calc = ListVariantFiles(dir.str(), "P.PRJ", kVariantCalc);
  ASSERT_EQ(calc.size(), 3u);
  EXPECT_EQ(fs::path(calc[2]).extension(), ".VCZ");
  EXPECT_EQ(fs::path(NextFreeVariantFile(dir.str(), "P.VC0")).filename(), "P.VC2");
  // The first name free in the folder, whichever variant the new one starts from.
  EXPECT_EQ(fs::path(NextFreeVariantFile(dir.str(), "P.VCZ")).filename(), "P.VC2");
  // Measured-data variants step within their own extensions; none when CM0 .. CMZ are all taken.
  EXPECT_EQ(fs::path(NextFreeVariantFile(dir.str(), "P.CM0")).filename(), "P.CM1");
  for (char c : std::string("123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) Touch(dir.path() / (std::string("P.CM") + c));
  EXPECT_EQ(NextFreeVariantFile(dir.str(), "P.CM5"), "");
}

// A project with its variants VC0 .. VCZ: all of them listed in order, counted, a new one named VD0, and a
// variant copied in from another project takes the one free last character or is not copied at all.
TEST(VariantFiles, FullSetOfVariantsListedCountedAndStepped) {
  TempFolder dir;
  const std::string digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  Touch(dir.path() / "P.PRJ");
  for (char c : digits) Touch(dir.path() / (std::string("P.VC") + c));
  // Names the variant mask also takes but which are no variants.
  Touch(dir.path() / "P.VC0.bak");
  Touch(dir.path() / "P.VIEW");
  Touch(dir.path() / "Src.PRJ");
  Touch(dir.path() / "Src.VD4", "copied");
  TProjet p;
  p.NomF = "P.PRJ";
  p.CheminS = dir.str();
  const auto calc = ListVariantFiles(dir.str(), "P.PRJ", kVariantCalc | kVariantMeas);
  ASSERT_EQ(calc.size(), 36u);
  for (size_t i = 0; i < calc.size(); ++i) EXPECT_EQ(fs::path(calc[i]).extension(), std::string(".VC") + digits[i]);
  EXPECT_EQ(p.CountVCalcul(), 36);
  EXPECT_EQ(fs::path(NextFreeVariantFile(dir.str(), "P.VC0")).filename(), "P.VD0");
  // The copy gets the source's extension when free (VD4), and steps only its last character when not.
  EXPECT_EQ(p.CopyVariantsFrom("Src"), 1);
  EXPECT_TRUE(fs::exists(dir.path() / "P.VD4"));
  EXPECT_EQ(p.CopyVariantsFrom("Src"), 1);
  EXPECT_TRUE(fs::exists(dir.path() / "P.VD0"));
  Touch(dir.path() / "Src.VC3", "copied");
  fs::remove(dir.path() / "Src.VD4");
  EXPECT_EQ(p.CopyVariantsFrom("Src"), 0);  // VC0 .. VCZ all taken: no carry into VD
  fs::remove(dir.path() / "P.VC7");
  EXPECT_EQ(p.CopyVariantsFrom("Src"), 1);
  EXPECT_TRUE(fs::exists(dir.path() / "P.VC7"));
  // Once the project's own variant file names run out, no new name is offered.
  TempFolder full;
  Touch(full.path() / "F.PRJ");
  for (char l = 'C'; l <= 'Z'; ++l)
    for (char c : digits) Touch(full.path() / (std::string("F.V") + l + c));
  EXPECT_EQ(NextFreeVariantFile(full.str(), "F.VZ0"), "");
}

// Copying takes the variants of the project named, not of whatever project was opened last, and never
// overwrites a variant of the target.
TEST(VariantFiles, CopyVariantsFromTheNamedProject) {
  TempFolder dir;
  Touch(dir.path() / "Source.PRJ");
  Touch(dir.path() / "Source.VC0", "source 0");
  Touch(dir.path() / "Other.PRJ");
  Touch(dir.path() / "Other.VC0", "other 0");
  Touch(dir.path() / "Q.PRJ");
  Touch(dir.path() / "Q.VC0", "own 0");
  TProjet q;
  q.NomF = "Q.PRJ";
  q.CheminS = dir.str();
  EXPECT_EQ(q.CopyVariantsFrom("Source"), 1);
  std::ifstream own(dir.path() / "Q.VC0"), copied(dir.path() / "Q.VC1");
  std::string a, b;
  std::getline(own, a);
  std::getline(copied, b);
  EXPECT_EQ(a, "own 0");
  EXPECT_EQ(b, "source 0");
}

TEST(VariantFiles, SystemKindFromTheVariants) {
  ThreadGlobalVars().ReadVariantWithResults = true;
  TempFolder dir;
  Touch(dir.path() / "P.CM0", VariantWithSystem(stPumping));
  TProjet p;
  p.NomF = "P.PRJ";
  p.CheminS = dir.str();
  p.SetPerezUse(true);
  p.SetBit(17, true);
  // Only a measured-data variant: its kind, and the measured-data bit.
  EXPECT_EQ(p.SetSystemInfo(false), stPumping);
  EXPECT_TRUE(p.GetBit(kPrjBitMeasVariants));
  EXPECT_EQ(p.GetSystemType(), stPumping);
  // A calculation variant wins; the flags above the kind bits (the Perez choice among them) stay.
  Touch(dir.path() / "P.VC0", VariantWithSystem(stBattery));
  EXPECT_EQ(p.SetSystemInfo(true), stBattery);
  EXPECT_EQ(p.GetSystemType(), stBattery);
  EXPECT_TRUE(p.GetPerezUse());
  EXPECT_TRUE(p.GetBit(17));
  // Rewritten in place, with the flags read back.
  TProjet back;
  TDOSStr in((dir.path() / "P.PRJ").string(), dosRead);
  back.LoadMeteoOnRead = false;
  back.Read(in);
  EXPECT_EQ(back.GetSystemType(), stBattery);
  EXPECT_TRUE(back.GetPerezUse());
  // A calculation variant that reads decides even when its system has no kind: the measured-data variant's kind
  // is not taken, and the project is rewritten.
  Touch(dir.path() / "P.VC0", VariantWithSystem(stNone));
  fs::remove(dir.path() / "P.PRJ");
  EXPECT_EQ(p.SetSystemInfo(true), stNone);
  EXPECT_EQ(p.GetSystemType(), stNone);
  EXPECT_TRUE(fs::exists(dir.path() / "P.PRJ"));
}

TEST(VariantFiles, LoadProjectByName) {
  TempFolder dir;
  TProjet p;
  p.Comment = "Loaded";
  p.LoadMeteoOnRead = false;
  ASSERT_TRUE(p.WriteObj("P.PRJ", dir.str()).HasNoErrorOrWarning());
  std::shared_ptr<TProjet> loaded;
  const tErrorRec rec = LoadProject(dir.str() + "P", loaded);
  EXPECT_TRUE(rec.HasNoFatalError()) << rec.EMessage;
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Comment, "Loaded");
  EXPECT_EQ(CurrentProject(), loaded);
  std::shared_ptr<TProjet> none;
  EXPECT_EQ(LoadProject(dir.str() + "P.prj", none).ErrCode, efCMDMissingProject);
  EXPECT_EQ(none, nullptr);
  // A project file that cannot be read (here a folder of that name) is told to the user, who asked for it.
  class TBoxBridge : public THeadlessUiBridge {
   public:
    int MessageBox(const std::string& text, const std::string& caption, uint16_t style) override {
      Boxes.push_back(text);
      return THeadlessUiBridge::MessageBox(text, caption, style);
    }
    std::vector<std::string> Boxes;
  } bridge;
  fs::create_directory(dir.path() / "Q.PRJ");
  // The box of a failed open is shown once the texts are read, as in the program.
  test::TShippedTexts texts;
  const TRuntimeEnv savedEnv = RuntimeEnv();
  RuntimeEnv().RunContext = rcGUI;  // the command line shows no box
  SetUiBridge(&bridge);
  std::shared_ptr<TProjet> unreadable;
  (void)LoadProject(dir.str() + "Q", unreadable);
  SetUiBridge(nullptr);
  RuntimeEnv() = savedEnv;
  ASSERT_EQ(bridge.Boxes.size(), 1u);
  EXPECT_NE(bridge.Boxes[0].find("Q.PRJ"), std::string::npos) << bridge.Boxes[0];
  SetCurrentProject(nullptr);
}

}  // namespace
}  // namespace tarvik
