#include "base/databases/database_list.h"
#include "base/databases/database_lists.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "base/environment/init_var.h"
#include "base/objects/obj_pv.h"
#include "base/objects/sort_object.h"
#include "common/developer_boxes.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

const fs::path kFixture = fs::path(TARVIK_TEST_DATA_DIR) / "workspace";

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A copy of the fixture workspace: read-only data in DataRO/, the user's data folder in User/Tarvik7.0_Data/ (its
// component folders spelled "composPV/regulators", unlike the kind's "ComposPV/Regulators").
class DatabaseListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedEnv_ = RuntimeEnv();
    dir_ = fs::temp_directory_path() / ("tarvik_dblist_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::copy(kFixture, dir_, fs::copy_options::recursive);
    RuntimeEnv().DataROPath = (dir_ / "DataRO").string() + "/";
    SetObjPVTypeDataRoot((dir_ / "User" / "Tarvik7.0_Data").string() + "/");
    InitVar = std::make_unique<TInitVar>();
    // The database version is the one of the previous fill: user files are judged without asking.
    InitVar->ControllerBDVersion = TVersion(7, 4, 2);
  }
  void TearDown() override {
    InitVar.reset();
    SetObjPVTypeDataRoot("");
    RuntimeEnv() = savedEnv_;
    fs::remove_all(dir_);
  }
  std::unique_ptr<TListeObjetsPV> FilledList(tObjPVType kind = pvRegulator) {
    auto l = std::make_unique<TListeObjetsPV>(nullptr, 0, 0, kind);
    l->MessVide = false;
    l->SetMask();
    l->SetListe();
    return l;
  }
  fs::path UserFolder() const { return dir_ / "User" / "Tarvik7.0_Data" / "composPV" / "regulators"; }

  TRuntimeEnv savedEnv_;
  fs::path dir_;
};

TEST_F(DatabaseListTest, GroupsStandInOrderAndSetAsideFilesAreNotListed) {
  auto l = FilledList();
  EXPECT_EQ(l->fCSVBDVersion.ToString(), "7.4.2");
  EXPECT_EQ(l->fNObjStd, 0);
  ASSERT_EQ(l->fNObjCSV, 4);  // the "TARVIK" line and the lower-case "reg_" line are not taken
  EXPECT_EQ(l->fNObjRO, 5);
  ASSERT_EQ(l->NObjets, 7);
  ASSERT_EQ(l->Count(), 7);

  const char* csv[] = {"Acme_Reg20", "Beta_Zeta10", "Gamma_Mid30", "Evil_v1"};
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(l->GetNomFByFileNo(k), csv[k - 1]);
    EXPECT_EQ(l->FullPath(k), "[CSV]");
    ASSERT_NE(l->SortObject(k), nullptr);
    EXPECT_TRUE(l->SortObject(k)->IsOriginalDB());
    EXPECT_TRUE(l->SortObject(k)->IsDataRO());
    EXPECT_TRUE(l->isReadCSV(k));
    EXPECT_FALSE(l->ObjectStr(k).empty());
  }
  EXPECT_EQ(l->GetNomFByFileNo(5), "RO_Alpha.RLT");
  EXPECT_TRUE(l->SortObject(5)->IsDataRO());
  // A read-only component file that is not one of the original files counts as user data too.
  EXPECT_TRUE(l->SortObject(5)->IsUserData());
  EXPECT_FALSE(l->isOriginalBD(5));

  std::set<std::string> user{l->GetNomFByFileNo(6), l->GetNomFByFileNo(7)};
  EXPECT_EQ(user, (std::set<std::string>{"Gamma_Mid30.RLT", "User_One.RLT"}));
  for (int k = 1; k <= l->Count(); ++k) EXPECT_NE(l->GetNomFByFileNo(k)[0], '$');
  EXPECT_TRUE(l->SortObject(6)->IsUserData());
  EXPECT_FALSE(l->SortObject(6)->IsDataRO());
}

TEST_F(DatabaseListTest, KeysComeFromDatabaseLinesAndFileHeads) {
  auto l = FilledList();
  const TSortObject* acme = l->SortObject(1);
  EXPECT_EQ(acme->Manuf, "Acme");
  EXPECT_EQ(acme->Model, "Reg 20A");
  EXPECT_EQ(acme->YearBeg, 2010);
  EXPECT_EQ(acme->YearEnd, 2015);
  EXPECT_DOUBLE_EQ(acme->Vmin, 12);
  EXPECT_DOUBLE_EQ(acme->Vmax, 24);
  EXPECT_DOUBLE_EQ(acme->IMax, 20);
  EXPECT_DOUBLE_EQ(acme->IMaxOut, 15);
  EXPECT_TRUE(acme->ControlsLABattery);
  EXPECT_FALSE(acme->ControlsLIBattery);
  EXPECT_DOUBLE_EQ(acme->PNom, 500);  // converter technologies take field 44
  EXPECT_DOUBLE_EQ(l->SortObject(2)->Vmax, 0);  // "no" in field 13

  const TSortObject* alpha = l->SortObject(5);
  EXPECT_EQ(alpha->Manuf, "Alpha");
  EXPECT_EQ(alpha->Model, "RO 40A");
  EXPECT_EQ(alpha->YearBeg, 2012);
  EXPECT_EQ(alpha->YearEnd, 2019);
  EXPECT_DOUBLE_EQ(alpha->IMax, 40);
  EXPECT_DOUBLE_EQ(alpha->Vmin, 12);
  EXPECT_DOUBLE_EQ(alpha->Vmax, 24);
  EXPECT_NEAR(alpha->PNom, 0.5, 1e-9);
  EXPECT_EQ(alpha->RegTechnol, rtMPPT_Conv);
  // Version 6.6.7: lead-acid handling only, whatever the flags say.
  EXPECT_TRUE(alpha->ControlsLABattery);
  EXPECT_FALSE(alpha->ControlsLIBattery);

  const int one = l->NoObjetFich("User_One.RLT");
  ASSERT_GT(one, 5);
  const TSortObject* u = l->SortObject(one);
  EXPECT_EQ(u->Comment, "My controller");
  EXPECT_FALSE(u->ControlsLABattery);  // 6.6.8: bits 13 and 14 of the flags
  EXPECT_TRUE(u->ControlsLIBattery);
}

TEST_F(DatabaseListTest, UserFileOverridesTheDatabaseLineOfTheSameName) {
  auto l = FilledList();
  const int line = 3;
  const int file = l->NoObjetFich("Gamma_Mid30.RLT");
  ASSERT_GT(file, 5);
  EXPECT_TRUE(l->SortObject(line)->StatusBit(kSortOverridden));
  EXPECT_TRUE(l->SortObject(file)->StatusBit(kSortOverriding));
  EXPECT_FALSE(l->SortObject(1)->StatusBit(kSortOverridden));
  EXPECT_TRUE(l->IsOverridingROData("Gamma_Mid30.RLT"));
  EXPECT_TRUE(l->IsOverridingROData("Gamma_Mid30"));
  EXPECT_FALSE(l->IsOverridingROData("User_One.RLT"));
  EXPECT_TRUE(l->ExistNomFExceptRO("Gamma_Mid30.RLT"));

  // Removing the overriding file gives the line back.
  l->RemoveFromList(file);
  EXPECT_EQ(l->NObjets, 6);
  EXPECT_FALSE(l->SortObject(line)->StatusBit(kSortOverridden));
  EXPECT_TRUE(fs::exists(UserFolder() / "Gamma_Mid30.RLT"));  // the file itself is not touched
}

// The question asked without a list at hand goes to the program's list of the file's kind, made when there is none.
TEST_F(DatabaseListTest, WhetherAFileOverridesTheDatabaseIsAskedOfTheListOfItsKind) {
  CreateDatabaseLists();
  EXPECT_TRUE(TListeObjetsPV::IsFileOverridingROData("Gamma_Mid30.RLT", false));
  EXPECT_FALSE(TListeObjetsPV::IsFileOverridingROData("User_One.RLT", false));
  // A file from elsewhere: whether its name is one of the database's.
  EXPECT_TRUE(TListeObjetsPV::IsFileOverridingROData("/elsewhere/Acme_Reg20.RLT", true));
  EXPECT_FALSE(TListeObjetsPV::IsFileOverridingROData("/elsewhere/User_One.RLT", true));
  EXPECT_FALSE(TListeObjetsPV::IsFileOverridingROData("notes.txt", false));
  // Projects have no list until one is asked for: the question makes it (the folder list of the kind).
  EXPECT_EQ(DatabaseListOfType(pvProject, true), nullptr);
  EXPECT_FALSE(TListeObjetsPV::IsFileOverridingROData("Farm.PRJ", false));
  EXPECT_NE(DatabaseListOfType(pvProject, true), nullptr);
  FreeAllDatabaseLists();
}

TEST_F(DatabaseListTest, DeletingAllFilesMovesThemIntoTheWorkspacesRecycleFolder) {
  auto l = FilledList();
  l->DeleteAllFiles();
  EXPECT_EQ(l->Count(), 0);
  const fs::path bin = dir_ / "User" / "Tarvik7.0_Data" / "UserRecycleBin";
  for (const char* name : {"Gamma_Mid30.RLT", "User_One.RLT"}) {
    EXPECT_FALSE(fs::exists(UserFolder() / name)) << name;
    EXPECT_TRUE(fs::exists(bin / name)) << name;
  }
}

TEST_F(DatabaseListTest, AddingAFileNamedLikeADatabaseLineOverridesTheLine) {
  auto l = FilledList();
  std::ofstream(UserFolder() / "Beta_Zeta10.RLT", std::ios::binary)
      << "PVObject_=pvRegulator\r\n  Comment=Beta own\r\nEnd of PVObject pvRegulator\r\n";
  TObjPV obj(pvRegulator);
  obj.NomF = "Beta_Zeta10.RLT";
  const int n = l->AddToList(&obj);
  EXPECT_EQ(n, 8);
  EXPECT_TRUE(l->SortObject(2)->StatusBit(kSortOverridden));
  EXPECT_EQ(l->GetNomFByFileNo(8), "Beta_Zeta10.RLT");
  ASSERT_NE(l->SortObject(8), nullptr);
  EXPECT_TRUE(l->SortObject(8)->IsUserData());
  // Found again by name, not added twice.
  EXPECT_EQ(l->AddToList(&obj), 8);
  EXPECT_EQ(l->Count(), 8);
}

// A component read from outside the list's folders (beside a project) is listed from the folder it was read from
// (where the list's reader looks for it again); an object found nowhere gives no element and leaves the others' keys alone.
TEST_F(DatabaseListTest, AnObjectReadElsewhereIsListedFromItsOwnFolder) {
  auto l = FilledList();
  const fs::path beside = dir_ / "Demo" / "Controllers";
  fs::create_directories(beside);
  std::ofstream(beside / "Demo_Reg.RLT", std::ios::binary)
      << "PVObject_=pvRegulator\r\n  Comment=Demo own\r\n  PVObject_Commercial=pvCommercial\r\n"
         "    Manufacturer=Demo Maker\r\n    Model=Reg 9A\r\n  End of PVObject pvCommercial\r\n"
         "End of PVObject pvRegulator\r\n";
  const std::string lastName = l->GetNomFByFileNo(l->Count());
  TObjPV nowhere(pvRegulator);
  nowhere.NomF = "Nowhere.RLT";
  nowhere.CheminS = (dir_ / "Missing").string() + "/";
  EXPECT_EQ(l->AddToList(&nowhere), 0);
  EXPECT_EQ(l->Count(), 7);
  EXPECT_EQ(l->GetNomFByFileNo(7), lastName);
  TObjPV obj(pvRegulator);
  obj.NomF = "Demo_Reg.RLT";
  obj.CheminS = beside.string() + "/";
  const int k = l->AddToList(&obj);
  ASSERT_EQ(k, 8);
  EXPECT_EQ(l->GetNomFByFileNo(k), "Demo_Reg.RLT");
  EXPECT_EQ(fs::path(l->GetCheminByFileName("Demo_Reg.RLT")), fs::path(beside.string() + "/"));
  // Its keys are read from its file, as the others'.
  ASSERT_NE(l->SortObject(k), nullptr);
  EXPECT_EQ(l->SortObject(k)->Manuf, "Demo Maker");
  EXPECT_EQ(l->SortObject(k)->Model, "Reg 9A");
  // A file of the user's folder keeps being read there.
  EXPECT_EQ(fs::path(l->GetCheminByFileName("User_One.RLT")).lexically_normal(),
            fs::path(l->Chemin).lexically_normal());
}

// A file put in the user's folder after the list was read (a new project's components copied into the
// workspace) is added by an object naming it or by its name: the element's number comes back, its keys are those
// of its file, and it is found again by name. A name of no file adds nothing and gives no element.
TEST_F(DatabaseListTest, AFileCopiedAfterTheFillIsListedWithTheKeysOfItsFile) {
  const struct {
    const char* Name;
    bool ByObject;  // AddToList with an object naming the file, else AddFromNomFich
  } cases[] = {{"Late_ByObject.RLT", true}, {"Late_ByName.RLT", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto l = FilledList();
    const int before = l->Count();
    std::ofstream(UserFolder() / c.Name, std::ios::binary)
        << "PVObject_=pvRegulator\r\n  Comment=Late one\r\n  PVObject_Commercial=pvCommercial\r\n"
           "    Manufacturer=Late Maker\r\n    Model=Late 12A\r\n  End of PVObject pvCommercial\r\n"
           "End of PVObject pvRegulator\r\n";
    TObjPV obj(pvRegulator);
    obj.NomF = c.Name;
    const int k = c.ByObject ? l->AddToList(&obj) : l->AddFromNomFich(c.Name);
    ASSERT_EQ(k, before + 1);
    EXPECT_EQ(l->GetNomFByFileNo(k), c.Name);
    const TSortObject* keys = l->SortObject(k);
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->ObjPVType, pvRegulator);
    EXPECT_TRUE(keys->IsUserData());
    EXPECT_EQ(keys->Manuf, "Late Maker");
    EXPECT_EQ(keys->Model, "Late 12A");
    EXPECT_EQ(keys->StatusBit(kSortFavorite), !c.ByObject);
    EXPECT_FALSE(l->SetObjetPV(0, c.Name).HasErrorOrWarning());
    EXPECT_EQ(l->NoObjet, k);
    EXPECT_EQ(c.ByObject ? l->AddToList(&obj) : l->AddFromNomFich(c.Name), k);
    EXPECT_EQ(l->Count(), before + 1);
    EXPECT_EQ(l->AddFromNomFich("Never_There.RLT"), 0);
    EXPECT_EQ(l->Count(), before + 1);
  }
}

TEST_F(DatabaseListTest, NamesFromDataNeverLeaveTheirFolder) {
  auto l = FilledList();
  const int n = l->Count();
  fs::create_directories(dir_ / "User" / "Tarvik7.0_Data" / "composPV");
  std::ofstream(dir_ / "User" / "Tarvik7.0_Data" / "composPV" / "x.RLT") << "PVObject_=pvRegulator\r\n";
  for (const char* name : {"../x.RLT", "..\\x.RLT", "..", "sub/x.RLT"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(l->AddFromNomFich(name), 0);
    EXPECT_EQ(l->Count(), n);
  }
  // The database file name "..\..\Evil.v1.RLT" became a plain name.
  EXPECT_EQ(l->GetNomFByFileNo(4), "Evil_v1");
  EXPECT_EQ(l->GetCheminByFileNo(0), "");
  EXPECT_EQ(l->GetNomFByFileNo(99), "");
  EXPECT_EQ(l->SortObject(0), nullptr);
}

TEST_F(DatabaseListTest, FavouritesAreReadFromTheKindsFileAndWrittenBack) {
  auto l = FilledList();
  ASSERT_TRUE(l->HasFavorites);
  ASSERT_NE(l->FavoriteList, nullptr);
  // "..\elsewhere\Acme_Reg20.RLT;" flags the line of that bare name; "Gamma_Mid30" the overriding user file, not
  // the line; "Missing_One" matches nothing (its database may have been unreadable) and is kept for the file.
  EXPECT_EQ(*l->FavoriteList, (std::vector<std::string>{"ACME_REG20", "GAMMA_MID30", "MISSING_ONE"}));
  const int gammaFile = l->NoObjetFich("Gamma_Mid30.RLT");
  EXPECT_TRUE(l->isFavorite(1));
  EXPECT_FALSE(l->isFavorite(3));
  EXPECT_TRUE(l->isFavorite(gammaFile));
  EXPECT_FALSE(l->isFavorite(0));
  EXPECT_FALSE(l->isFavorite(99));

  l->ChangeFavorite(2);
  l->ChangeFavorite(2);
  EXPECT_FALSE(l->isFavorite(2));
  EXPECT_EQ(l->FavoriteList->size(), 3u);

  l->ChangeFavorite(1);  // no longer a favourite
  l->ChangeFavorite(2);  // new favourite
  l->WriteFavorites();
  const std::string text = ReadAll(UserFolder() / "Regulator.Fav");
  EXPECT_EQ(text, "\xEF\xBB\xBFGAMMA_MID30;\r\nMISSING_ONE;\r\nBeta_Zeta10;\r\n");

  auto again = FilledList();
  EXPECT_FALSE(again->isFavorite(1));
  EXPECT_TRUE(again->isFavorite(2));
  EXPECT_TRUE(again->isFavorite(again->NoObjetFich("Gamma_Mid30.RLT")));
  EXPECT_EQ(again->SetFavoritesToSortObjects(true), 3);  // the entries of the file, "MISSING_ONE" included
}

TEST_F(DatabaseListTest, AvailabilityFilterAndTexts) {
  auto l = FilledList();
  struct Case {
    TYearMode mode;
    int no;
    bool available;
  };
  const Case cases[] = {
      {ymAll, 1, true},          {ymAvailable, 1, false},  // last year 2015 is past
      {ymAvailable, 2, true},    {ymFrom2018, 1, false},   // first year 2010
      {ymFrom2018, 2, true},     {ymFavorite, 1, true},    {ymFavorite, 2, false},
      {ymAvLastyear, 5, false},  {ymSandiaDB, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " / " + std::to_string(c.no));
    l->YearMode = c.mode;
    EXPECT_EQ(l->IsAvailable(c.no), c.available);
  }
  // Texts are not loaded here: T returns the keys.
  EXPECT_EQ(l->AvailabilityStr(1), "UntilYearYYYY");
  EXPECT_EQ(l->AvailabilityStr(2), "SinceYearYYYY");
  TSortObject none;
  EXPECT_EQ(TListeObjetsPV::AvailabilityStr(&none), "");
  EXPECT_EQ(TListeObjetsPV::AvailabilityStr(nullptr), "");

  InitVar->LastRegAvail = ymNone;
  EXPECT_EQ(l->YearModeFromInitVar(), ymAll);
  l->YearMode = ymFrom2010;
  l->YearModeToInitVar();
  EXPECT_EQ(InitVar->LastRegAvail, ymFrom2010);
}

TEST_F(DatabaseListTest, SortColumnsMapToSortOptionsByKind) {
  auto reg = FilledList();
  reg->SetTriOption(3, 0);
  EXPECT_EQ(reg->TriOption, 1);  // a regulator list sorts on one option
  EXPECT_EQ(reg->TriOptionLast, 1);

  TListeObjetsPV mod(nullptr, 0, 0, pvModule);
  struct Case {
    tObjPVType kind;
    int option;
    int column;
  };
  const Case cases[] = {{pvModule, 3, 4}, {pvModule, 2, 2}, {pvGInverter, 3, 5}, {pvPump, 3, 5},
                        {pvAddress, 3, 1}, {pvSite, 3, 3},  {pvModule, 0, 1}};
  for (const Case& c : cases) {
    TListeObjetsPV l(nullptr, 0, 0, c.kind);
    l.TriOption = c.option;
    EXPECT_EQ(l.NoColTri_FromTriOption(), c.column) << ObjPVTypeToStr(c.kind) << " " << c.option;
  }
}

TEST_F(DatabaseListTest, TinyOrMultiLineDatabases) {
  // Fewer than nine lines: no element, the version from line 1.
  std::ofstream(dir_ / "DataRO" / "DCConverters.csv") << "3.1.0;x\r\nh\r\nh\r\nh\r\n";
  TListeObjetsPV dcc(nullptr, 0, 0, pvDCConverter);
  dcc.MessVide = false;
  dcc.SetMask();
  EXPECT_EQ(dcc.SetListeFromCSV(), 0);
  EXPECT_EQ(dcc.fNObjCSV, 0);
  EXPECT_EQ(dcc.fCSVBDVersion.ToString(), "3.1.0");

  // The last maker named wins among "SolarEdge", "Tigo", "Sungrow", "Huawei", "Ampt", "Maxim".
  std::ofstream(dir_ / "DataRO" / "DCConverters.csv")
      << "3.2.0\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n"
      << "DCC_1;Tigo and Huawei;M1;m1;;;;300\r\nDCC_2;Maxim SolarEdge;M2;m2;;;;400\r\n";
  TListeObjetsPV dcc2(nullptr, 0, 0, pvDCConverter);
  dcc2.SetMask();
  EXPECT_EQ(dcc2.SetListeFromCSV(), 0);
  ASSERT_EQ(dcc2.fNObjCSV, 2);
  EXPECT_EQ(dcc2.SortObject(1)->OptimizType, opHuawei);
  EXPECT_EQ(dcc2.SortObject(2)->OptimizType, opMaxim);
  EXPECT_DOUBLE_EQ(dcc2.SortObject(2)->PNom, 400);

  // A pump record runs up to a line holding "END", or to the end of the file.
  std::ofstream(dir_ / "DataRO" / "PumpsDB.csv") << "1.0\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n"
                                                 << "PMP_1;P;One;one;;;;;;;;;;10;20;30\r\nc1\r\nEND\r\n"
                                                 << "PMP_2;P;Two;two\r\nc2\r\nc3\r\n";
  TListeObjetsPV pmp(nullptr, 0, 0, pvPump);
  pmp.SetMask();
  EXPECT_EQ(pmp.SetListeFromCSV(), 0);
  ASSERT_EQ(pmp.fNObjCSV, 2);
  EXPECT_EQ(pmp.ObjectStr(1), "PMP_1;P;One;one;;;;;;;;;;10;20;30;c1;END");
  EXPECT_EQ(pmp.ObjectStr(2), "PMP_2;P;Two;two;c2;c3");
  EXPECT_NEAR(pmp.SortObject(1)->HeadMax, 30 * 0.0981, 1e-12);
}

// Records the boxes (the developer reports show as boxes in debug mode).
class TBoxRecorder : public THeadlessUiBridge {
 public:
  int MessageBox(const std::string& text, const std::string& caption, uint16_t style) override {
    Texts.push_back(caption + "|" + text);
    return DefaultBoxAnswer(style);
  }
  std::vector<std::string> Texts;
};

// A list whose reading of a file's keys fails the way a library call can (out of memory, a broken file system).
class TFailingKeysList : public TListeObjetsPV {
 public:
  TFailingKeysList() : TListeObjetsPV(nullptr, 0, 0, pvRegulator) { MessVide = false; }
  tErrorRec ReadSortKeys(int, TSortObject&, const std::string&) override { throw std::runtime_error("disk gone"); }
};

TEST_F(DatabaseListTest, AFailedFillIsReportedWithItsStepAndPassedOn) {
  TBoxRecorder boxes;
  SetUiBridge(&boxes);
  RuntimeEnv().Debug = true;
  RuntimeEnv().RunContext = rcGUI;
  ResetCancelledWarnings();
  TFailingKeysList l;
  l.SetMask();
  EXPECT_THROW(l.SetListe(), std::runtime_error);
  SetUiBridge(nullptr);
  ASSERT_FALSE(boxes.Texts.empty());
  // The step of the keys of a file element (6), the counts reached and the cause.
  EXPECT_NE(boxes.Texts.back().find("Liste Regulator,   PosErr = 6\r\nNObjets = 7, NObjCSV = 4, NoObjR = 5\r\ndisk gone"),
            std::string::npos)
      << boxes.Texts.back();
}

// A list whose display of its third element fails.
class TFailingLabelList : public TListeObjetsPV {
 public:
  TFailingLabelList() : TListeObjetsPV(nullptr, 0, 0, pvHorizon) { MessVide = false; }
  std::string LabelItem(const std::string& aName, const std::string& aComment) override {
    if (++fLabels == 3) throw std::runtime_error("no label");
    return TListeObjetsPV::LabelItem(aName, aComment);
  }

 private:
  int fLabels = 0;
};

// A failure while the elements are put on display names that step (15) and the element shown.
TEST_F(DatabaseListTest, AFailedDisplayIsReportedWithItsStepAndElement) {
  TBoxRecorder boxes;
  SetUiBridge(&boxes);
  RuntimeEnv().Debug = true;
  RuntimeEnv().RunContext = rcGUI;
  ResetCancelledWarnings();
  // Horizons: a kind shown in the order of its files, without sorting.
  const fs::path folder = ObjPVTypeDir(pvHorizon, false);
  fs::create_directories(folder);
  for (const char* name : {"a.HOR", "b.HOR", "c.HOR"})
    std::ofstream(folder / name) << "PVObject_=pvHorizon\r\n  Comment=" << name << "\r\n  Version=7.0\r\nEnd of PVObject pvHorizon\r\n";
  TFailingLabelList l;
  l.SetMask();
  EXPECT_THROW(l.SetListe(), std::runtime_error);
  SetUiBridge(nullptr);
  ASSERT_FALSE(boxes.Texts.empty());
  EXPECT_NE(boxes.Texts.back().find("PosErr = 15\r\n"), std::string::npos) << boxes.Texts.back();
  EXPECT_NE(boxes.Texts.back().find("NoObjR = 3\r\nno label"), std::string::npos) << boxes.Texts.back();
}

// The progress group of a fill: hidden until the fill starts, coloured, and the label telling what is read.
class TProgressRecorder : public TProgressGroup {
 public:
  void SetVisible(bool aVisible) override { Visible = aVisible; }
  void SetText(const std::string& aText) override { Text = aText; }
  void SetColor(uint32_t aColor) override { Color = aColor; }
  bool Visible = true;
  std::string Text;
  uint32_t Color = 0;
};

TEST(DatabaseListProgress, GroupIsColouredAndShownForTheFill) {
  TProgressRecorder group, label;
  TListeObjetsPV l(nullptr, 0, 0, pvModule);
  l.SetProgressbar(nullptr, &group, &label);
  EXPECT_EQ(group.Color, 0xB0B0FFu);
  EXPECT_FALSE(group.Visible);
  EXPECT_NE(label.Text.find(" - "), std::string::npos);
  l.InitProgressBar();
  EXPECT_TRUE(group.Visible);
  l.CloseProgressBar();
  EXPECT_FALSE(group.Visible);
}

TEST(ListLines, ColourFieldClosesARow) {
  EXPECT_EQ(ListLineColorField(0x00B0B0FF), "$00B0B0FF");
  uint32_t c = 7;
  EXPECT_TRUE(ListLineColor("Acme;Reg 20A;$00FF0000", c));
  EXPECT_EQ(c, 0x00FF0000u);
  c = 7;
  EXPECT_FALSE(ListLineColor("Acme;Reg 20A", c));
  EXPECT_FALSE(ListLineColor("Acme;$12", c));
  EXPECT_FALSE(ListLineColor("Acme;$0000GG00", c));
  EXPECT_EQ(c, 7u);

  TListControl box;
  box.MultiSelect = true;
  TListColBox grid;
  grid.ListBox = &box;
  grid.SetTitres(2, "Manufacturer;Model");
  EXPECT_EQ(grid.Titles, (std::vector<std::string>{"Manufacturer", "Model"}));
  grid.AddObject("A;1", 4);
  grid.AddObject("B;2", 9);
  EXPECT_EQ(box.IndexOfObject(9), 1);
  box.SetSelected(1, true);
  EXPECT_TRUE(grid.Selected(1));
  EXPECT_FALSE(grid.Selected(0));
  EXPECT_FALSE(grid.Selected(5));
}

// A file's date is read from its folder; a folder gone since the list was filled gives no date and a box naming it.
TEST_F(DatabaseListTest, AFilesDateNeedsItsFolderAndAMissingOneIsSaid) {
  auto l = FilledList();
  const int file = l->NoObjetFich("User_One.RLT");
  ASSERT_GT(file, 0);
  EXPECT_GT(l->GetLastModificationDate(file), 0);
  fs::remove_all(UserFolder());
  test::TDeveloperBoxes boxes;
  EXPECT_EQ(l->GetLastModificationDate(file), 0);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].find(T("FolderNotFound") + ": "), std::string::npos) << boxes.shown[0];
  EXPECT_NE(boxes.shown[0].find("egulators"), std::string::npos) << boxes.shown[0];
}

}  // namespace
}  // namespace tarvik
