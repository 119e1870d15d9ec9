// The component database lists judge the user's files against the database lines of the same name: the user's
// file, whether it repeats its line or changes it, stands for the line and stays where it is, fill after fill (one
// fill a program run), whatever database version the previous run read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "base/databases/component_lists.h"
#include "base/databases/database_list.h"
#include "base/objects/commercial.h"
#include "common/shipped_texts.h"
#include "base/environment/init_var.h"
#include "base/objects/obj_load.h"
#include "base/objects/obj_pv.h"
#include "base/objects/obj_pv_types.h"
#include "components/component_registry.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/pumping/pump.h"
#include "components/pumping/pump_controller.h"
#include "components/pv_module/pv_module.h"
#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

class ModuleListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterComponentClasses();
    savedEnv_ = RuntimeEnv();
    dir_ = fs::temp_directory_path() / ("tarvik_modlist_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "DataRO");
    fs::create_directories(UserFolder());
    fs::copy_file(fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / "PVModuleDB.csv", dir_ / "DataRO" / "PVModuleDB.csv");
    RuntimeEnv().DataROPath = (dir_ / "DataRO").string() + "/";
    SetObjPVTypeDataRoot((dir_ / "User" / "Tarvik7.0_Data").string() + "/");
    InitVar = std::make_unique<TInitVar>();
  }
  void TearDown() override {
    InitVar.reset();
    SetObjPVTypeDataRoot("");
    RuntimeEnv() = savedEnv_;
    fs::remove_all(dir_);
  }
  fs::path UserFolder() const { return dir_ / "User" / "Tarvik7.0_Data" / "ComposPV" / "PVmodules"; }
  fs::path RecycleBin() const { return dir_ / "User" / "Tarvik7.0_Data" / "UserRecycleBin"; }
  static std::unique_ptr<TListeObjetsPV> Filled() {
    auto l = std::make_unique<TListeObjetsPV>(nullptr, 0, 0, pvModule);
    l->MessVide = false;
    l->SetMask();
    l->SetListe();
    return l;
  }

  TRuntimeEnv savedEnv_;
  fs::path dir_;
};

// Whether the user's file aName is still where it was written and nothing of that name went to the recycle bin.
::testing::AssertionResult FileKept(const fs::path& aFolder, const fs::path& aBin, const std::string& aName) {
  if (!fs::exists(aFolder / aName)) return ::testing::AssertionFailure() << aName << " is gone from " << aFolder;
  if (fs::exists(aBin / aName)) return ::testing::AssertionFailure() << aName << " is in the recycle bin";
  return ::testing::AssertionSuccess();
}

TEST_F(ModuleListTest, UserCopiesOfLinesStayAndStandForTheirLinesRunAfterRun) {
  // The first fill stores the database version; the user files are written from its lines afterwards, so that the
  // next fills (the next program runs) judge them.
  auto first = Filled();
  ASSERT_GE(first->fNObjCSV, 2);
  const int same = first->fNObjStd + 1;
  const int changed = first->fNObjStd + 2;

  TPVModule copy;
  ASSERT_FALSE(copy.GetFromString(first->ObjectStr(same)).HasFatalError());
  const std::string sameName = first->NomFich(same) + ".PAN";
  ASSERT_FALSE(copy.WriteObj(sameName, UserFolder().string() + "/").HasFatalError());

  TPVModule modified;
  ASSERT_FALSE(modified.GetFromString(first->ObjectStr(changed)).HasFatalError());
  modified.Comment = "Own measurements";
  modified.Rshunt *= 2;
  const std::string changedName = first->NomFich(changed) + ".PAN";
  ASSERT_FALSE(modified.WriteObj(changedName, UserFolder().string() + "/").HasFatalError());

  // Run 2 with the version run 1 stored, run 3 as well; run 4 as after a new database (the version stored by an
  // older program: the copy that repeats its line is judged again, the changed one would be asked about).
  for (int run = 2; run <= 4; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    if (run == 4) {
      InitVar->ModulesBDVersion = TVersion();
      fs::remove(UserFolder() / changedName);
    }
    auto l = Filled();
    EXPECT_TRUE(FileKept(UserFolder(), RecycleBin(), sameName));
    const int user = l->NoObjetFich(sameName);
    ASSERT_GT(user, 0);
    EXPECT_TRUE(l->SortObject(user)->StatusBit(kSortOverriding));
    EXPECT_TRUE(l->SortObject(same)->StatusBit(kSortOverridden));  // one entry shown: the user's file
    if (run == 4) continue;
    EXPECT_TRUE(FileKept(UserFolder(), RecycleBin(), changedName));
    const int own = l->NoObjetFich(changedName);
    ASSERT_GT(own, 0);
    EXPECT_TRUE(l->SortObject(changed)->StatusBit(kSortOverridden));
    EXPECT_TRUE(l->SortObject(own)->StatusBit(kSortOverriding));
  }
}

// The demo's inverter, which a new project copies into the workspace, repeats a line of the shipped inverter
// database: the inverter list keeps it on the first run and on the next, with or without a version stored.
TEST_F(ModuleListTest, TheInverterANewProjectCopiedStaysThroughTheNextRuns) {
  fs::copy_file(fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / "InverterDB.csv", dir_ / "DataRO" / "InverterDB.csv");
  const fs::path inverters = dir_ / "User" / "Tarvik7.0_Data" / "ComposPV" / "Inverters";
  fs::create_directories(inverters);
  const std::string name = "Generic_Grid_5kW.OND";
  fs::copy_file(fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / "Demo" / "Inverters" / name, inverters / name);
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    auto l = std::make_unique<TListeObjetsPV>(nullptr, 0, 0, pvGInverter);
    l->MessVide = false;
    l->SetMask();
    l->SetListe();
    EXPECT_TRUE(FileKept(inverters, RecycleBin(), name));
    const int user = l->NoObjetFich(name);
    ASSERT_GT(user, 0);
    EXPECT_TRUE(l->SortObject(user)->StatusBit(kSortOverriding));
  }
}

// Answers every box with one button and counts the boxes.
class TAnswerBridge : public THeadlessUiBridge {
 public:
  // The desktop's boxes: the command line shows none.
  explicit TAnswerBridge(int aAnswer) : fAnswer(aAnswer) {
    SetUiBridge(this);
    RuntimeEnv().RunContext = rcGUI;
  }
  ~TAnswerBridge() override { SetUiBridge(nullptr); }
  int MessageBox(const std::string& aText, const std::string&, uint16_t) override {
    ++Asked;
    LastText = aText;
    return fAnswer;
  }
  int Asked = 0;
  std::string LastText;

 private:
  int fAnswer;
};

// The lines of a component file from its "Flags" on, without the framing that names the writer.
std::vector<std::string> BodyLines(const fs::path& aFile) {
  std::ifstream in(aFile);
  std::vector<std::string> out;
  std::string line;
  bool started = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find("Flags=") != std::string::npos) started = true;
    if (started) out.push_back(line);
  }
  return out;
}

// A user chooses the generic 50 kW inverter of the database in a new workspace and saves the project: the copy of
// the line written into the workspace is the shipped file, flags and efficiency points alike; at the next start the
// inverter nobody edited is not called modified, whichever answer a box would get, and stays where the project
// finds it.
TEST_F(ModuleListTest, AnUneditedDatabaseInverterIsNotCalledModifiedAtTheNextStart) {
  fs::copy_file(fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / "InverterDB.csv", dir_ / "DataRO" / "InverterDB.csv");
  const fs::path inverters = dir_ / "User" / "Tarvik7.0_Data" / "ComposPV" / "Inverters";
  fs::create_directories(inverters);
  const fs::path ini = dir_ / "User" / "prefs.ini";
  InitVar->FileName = ini.string();
  const std::string name = "Generic_Grid_50kW.OND";
  TAnswerBridge no(kIdNo);
  {
    // The first start: the list is filled once, the line chosen and written as the project's save writes it.
    auto l = std::make_unique<TListeObjetsPV>(nullptr, 0, 0, pvGInverter);
    l->MessVide = false;
    l->SetMask();
    l->SetListe();
    ASSERT_GT(l->NoObjetFich("Generic_Grid_50kW"), 0);
    l->NoObjet = l->NoObjetFich("Generic_Grid_50kW");
    std::unique_ptr<TObjPV> inv;
    ASSERT_TRUE(LoadObjPV(*l, inv).HasNoFatalError());
    ASSERT_FALSE(inv->WriteObj(name, inverters.string() + "/").HasFatalError());
  }
  {
    const auto a = BodyLines(inverters / name), b = BodyLines(fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo/Inverters" / name);
    EXPECT_EQ(a.size(), b.size());
    for (size_t k = 0; k < std::min(a.size(), b.size()); ++k) EXPECT_EQ(a[k], b[k]) << k;
  }
  // The next start reads the preferences the first one left.
  InitVar = std::make_unique<TInitVar>();
  (void)InitVar->ReadIniFile(ini.string());
  auto l = std::make_unique<TListeObjetsPV>(nullptr, 0, 0, pvGInverter);
  l->MessVide = false;
  l->SetMask();
  l->SetListe();
  EXPECT_EQ(no.Asked, 0) << no.LastText;
  EXPECT_TRUE(FileKept(inverters, RecycleBin(), name));
}

// A copy of the 50 kW inverter the user changed: in a workspace that never recorded a database version (a new one)
// nobody is asked; after a new database version the user is asked, and "No" puts the database's version in place
// of the copy (the projects that name the file still find it) and says where the copy went.
TEST_F(ModuleListTest, ANewDatabaseVersionAsksAboutAChangedCopyAndNoAnswerTakesItFromTheProjects) {
  fs::copy_file(fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / "InverterDB.csv", dir_ / "DataRO" / "InverterDB.csv");
  const fs::path inverters = dir_ / "User" / "Tarvik7.0_Data" / "ComposPV" / "Inverters";
  fs::create_directories(inverters);
  const std::string name = "Generic_Grid_50kW.OND";
  const test::TShippedTexts texts;
  for (const bool olderVersion : {false, true}) {
    SCOPED_TRACE(olderVersion ? "a version 6.0.0 recorded" : "no version recorded");
    fs::remove_all(RecycleBin());
    TObjPV* copy = nullptr;
    std::unique_ptr<TObjPV> changed;
    ASSERT_TRUE(CreateObjPVOfType(pvGInverter, changed).HasNoFatalError());
    {
      auto first = std::make_unique<TListeObjetsPV>(nullptr, 0, 0, pvGInverter);
      first->MessVide = false;
      first->SetMask();
      first->SetListe();
      ASSERT_FALSE(changed->GetFromString(first->ObjectStr(first->NoObjetFich("Generic_Grid_50kW"))).HasFatalError());
    }
    copy = changed.get();
    copy->Comment = "Own measurements";
    auto* inv = dynamic_cast<TGridInverter*>(copy);
    ASSERT_NE(inv, nullptr);
    inv->Night_Loss += 1.0;
    ASSERT_FALSE(copy->WriteObj(name, inverters.string() + "/").HasFatalError());
    InitVar = std::make_unique<TInitVar>();
    if (olderVersion) InitVar->InverterBDVersion = TVersion(6, 0, 0);
    TAnswerBridge no(kIdNo);
    auto l = std::make_unique<TListeObjetsPV>(nullptr, 0, 0, pvGInverter);
    l->MessVide = false;
    l->SetMask();
    l->SetListe();
    ASSERT_TRUE(fs::exists(inverters / name));
    std::unique_ptr<TObjPV> back;
    ASSERT_TRUE(CreateObjPVOfType(pvGInverter, back).HasNoFatalError());
    ASSERT_EQ(back->ReadObjet((inverters / name).string()), 0);
    const double nightLoss = dynamic_cast<TGridInverter&>(*back).Night_Loss;
    if (!olderVersion) {
      EXPECT_EQ(no.Asked, 0) << no.LastText;
      EXPECT_NEAR(nightLoss, inv->Night_Loss, 1e-9);
      continue;
    }
    // The question, then the word of where the copy is.
    EXPECT_EQ(no.Asked, 2);
    EXPECT_NE(no.LastText.find("UserRecycleBin"), std::string::npos) << no.LastText;
    EXPECT_TRUE(fs::exists(RecycleBin() / name));
    EXPECT_NEAR(nightLoss, inv->Night_Loss - 1.0, 1e-9);
    EXPECT_GT(l->NoObjetFich(name), 0);
  }
}

// A database component held as a file (not a line) is compared with the user's copy of the same name read from the
// database's own folder: a changed copy brings the question after a new version of the database.
TEST_F(ModuleListTest, ANewDatabaseVersionAsksAboutAChangedCopyOfADatabaseFile) {
  const std::string name = "CX-M500_2450Wp_1_00_086.PAN";  // a file the database ships
  const test::TShippedTexts texts;
  std::unique_ptr<TObjPV> module;
  ASSERT_TRUE(CreateObjPVOfType(pvModule, module).HasNoFatalError());
  ASSERT_FALSE(module->GetFromString(Filled()->ObjectStr(1)).HasFatalError());
  const std::string ro = ObjPVTypeDir(pvModule, true);
  fs::create_directories(ro);
  ASSERT_FALSE(module->WriteObj(name, ro).HasFatalError());
  auto* pv = dynamic_cast<TPVModule*>(module.get());
  ASSERT_NE(pv, nullptr);
  pv->PNom += 5;
  module->Comment = "Own measurements";
  ASSERT_FALSE(module->WriteObj(name, UserFolder().string() + "/").HasFatalError());
  InitVar = std::make_unique<TInitVar>();
  InitVar->ModulesBDVersion = TVersion(6, 0, 0);
  TAnswerBridge no(kIdNo);
  auto l = Filled();
  EXPECT_EQ(no.Asked, 2) << no.LastText;  // the question, then the word of where the copy is
  EXPECT_TRUE(fs::exists(RecycleBin() / name));
}

// A database line may name its file by the stem alone (the sample batteries, controllers and pumps do) or with its
// extension (the modules, the inverters): the component read from it carries its kind's extension once, so that
// the variant that names it passes its check and reads it back.
TEST(DatabaseLineFileName, TheComponentOfALineCarriesItsKindsExtensionOnce) {
  RegisterComponentClasses();
  const struct {
    tObjPVType Kind;
    const char* Database;
    const char* Model;
    const char* Expected;
  } cases[] = {
      {pvBattery, "BatteriesDB.csv", ";Lead-acid AGM 12V 100Ah;", "Generic_AGM_100.BTR"},
      {pvRegulator, "ControllersDB.csv", ";MPPT 48V 60A;", "Generic_MPPT_60A.RLT"},
      {pvRegulator, "ControllersDB.csv", ";Universal controller, MPPT converter;", "Universal_Controller_LA_MPPT.RLT"},
      {pvPump, "PumpsDB.csv", ";Deep well helical AC 1.5 kW;", "Generic_WellHelical_1500.PMP"},
      {pvGInverter, "InverterDB.csv", ";Grid 5 kW 1 MPPT;", "Generic_Grid_5kW.OND"},
  };
  for (const auto& k : cases) {
    std::ifstream in(fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / k.Database);
    std::string line, found;
    while (found.empty() && std::getline(in, line))
      if (line.find(k.Model) != std::string::npos) found = line;
    ASSERT_FALSE(found.empty()) << k.Database << " has no" << k.Model;
    std::unique_ptr<TObjPV> obj;
    ASSERT_FALSE(CreateObjPVOfType(k.Kind, obj).HasFatalError());
    ASSERT_NE(obj, nullptr);
    // The name is read whatever the rest of the line holds.
    (void)obj->GetFromString(found);
    EXPECT_EQ(obj->NomF, k.Expected) << k.Model;
  }
}


// Every component the sample battery, controller and pump databases offer reads from its line whole and passes the
// check the run makes of it in a system: a user who chooses one from the lists can simulate with it. The universal
// battery and controllers as well: alone, a universal controller's converter has no voltages of its own to be
// judged on (the system gives them), and the universal NiCd cell's capacity follows its Peukert coefficient.
TEST_F(ModuleListTest, TheSampleStorageAndPumpLinesPassTheChecksOfARun) {
  const struct {
    tObjPVType Kind;
    const char* Database;
  } kinds[] = {{pvBattery, "BatteriesDB.csv"},
               {pvRegulator, "ControllersDB.csv"},
               {pvRegulPumping, "PumpControllersDB.csv"},
               {pvPump, "PumpsDB.csv"}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.Database);
    fs::copy_file(fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / k.Database, dir_ / "DataRO" / k.Database);
    auto l = std::make_unique<TListeObjetsPV>(nullptr, 0, 0, k.Kind);
    l->MessVide = false;
    l->SetMask();
    l->SetListe();
    int lines = 0;
    for (int i = 1; i <= l->NObjets; ++i) {
      if (!l->isReadCSV(i)) continue;
      ++lines;
      std::unique_ptr<TObjPV> obj;
      ASSERT_FALSE(CreateObjPVOfType(k.Kind, obj).HasFatalError());
      const tErrorRec read = obj->GetFromString(l->ObjectStr(i));
      EXPECT_FALSE(read.HasErrorOrWarning()) << l->NomFich(i) << ": " << ErrorCodeName(read.ErrCode, true) << " " << read.EMessage;
      tErrorRec check;
      if (auto* b = dynamic_cast<TBattery*>(obj.get())) check = b->VerifBattery({}, ecNone);
      if (auto* c = dynamic_cast<TPmpController*>(obj.get()))
        check = c->VerifPumpController({}, ecNone, nullptr);
      else if (auto* c = dynamic_cast<TSAController*>(obj.get()))
        check = c->VerifController({}, ecNone, nullptr, false, 0, 0, 0, 0, 0);
      if (auto* p = dynamic_cast<TPump*>(obj.get())) {
        check = p->VerifPump(0, ecNone);
        EXPECT_TRUE(p->isModelValid() && p->PumpModel != pmdNone) << l->NomFich(i);
      }
      EXPECT_FALSE(check.HasErrorOrWarning()) << l->NomFich(i) << ": " << ErrorCodeName(check.ErrCode, true) << " " << check.EMessage;
    }
    EXPECT_GT(lines, 0);
  }
}

// A loaded component gives its list element the keys of its kind and its commercial data, whatever the database
// line said: each kind's object is changed after reading its line, and the element must show the object.
TEST_F(ModuleListTest, ALoadedComponentSetsTheKeysOfItsKind) {
  struct TCase {
    tObjPVType Kind;
    const char* Database;
    void (*Change)(TObjPV&);
    void (*Check)(const TSortObject&);
  };
  const TCase cases[] = {
      {pvModule, "PVModuleDB.csv",
       [](TObjPV& o) {
         auto& m = dynamic_cast<TPVModule&>(o);
         m.Technol = mtCIS;
         m.PNom = 123.5;
         m.Vmp = 31.25;
       },
       [](const TSortObject& k) {
         EXPECT_EQ(k.Technol, mtCIS);
         EXPECT_DOUBLE_EQ(k.PNom, 123.5);
         EXPECT_DOUBLE_EQ(k.VNom, 31.25);
       }},
      {pvGInverter, "InverterDB.csv",
       [](TObjPV& o) {
         auto& inv = dynamic_cast<TGridInverter&>(o);
         inv.SetBit(kInvBit50Hz, true);
         inv.SetBit(kInvBit60Hz, true);
         inv.Converter->PNomConv = 7.5;
         inv.Converter->VMppMin = 111;
         inv.Converter->VMPPMax = 777;
         inv.Converter->ModeOper = cvDCDC;
       },
       [](const TSortObject& k) {
         EXPECT_EQ(k.FreqStr, "50/60Hz");
         EXPECT_DOUBLE_EQ(k.PNom, 7.5);
         EXPECT_DOUBLE_EQ(k.Vmin, 111);
         EXPECT_DOUBLE_EQ(k.Vmax, 777);
         EXPECT_EQ(k.ModeOper, cvDCDC);
       }},
      {pvBattery, "BatteriesDB.csv",
       [](TObjPV& o) {
         auto& b = dynamic_cast<TBattery&>(o);
         b.NCellSerie = 6, b.NCellParall = 2, b.NBlockSerie = 3, b.NBlockParall = 4;
         b.VNomCell = 2.1;
         b.CapNomC10 = 50;
         b.BattTechnol = btLi_LFP;
         b.Category = bcRack;
       },
       [](const TSortObject& k) {
         EXPECT_EQ(k.NCellSerie, 6);
         EXPECT_EQ(k.NBlockParall, 4);
         EXPECT_NEAR(k.VNom, 2.1 * 6 * 3, 1e-12);  // cells in series in each block, blocks in series
         EXPECT_NEAR(k.CapaNom, 50.0 * 2 * 4, 1e-12);
         EXPECT_EQ(k.BattTechnol, btLi_LFP);
         EXPECT_EQ(k.Category, bcRack);
       }},
      {pvRegulator, "ControllersDB.csv",
       [](TObjPV& o) {
         auto& r = dynamic_cast<TSAController&>(o);
         r.RegTechnol = rtShunt;
         r.VNomAssocBatt[0] = 24, r.VNomAssocBatt[1] = 48;
         r.IMax_ChargeSpec = 33, r.IMax_DischSpec = 22;
         r.SetBit(kRegBitLABattery, false);
         r.SetBit(kRegBitLIBattery, true);
       },
       [](const TSortObject& k) {
         EXPECT_EQ(k.RegTechnol, rtShunt);
         EXPECT_DOUBLE_EQ(k.Vmin, 24);
         EXPECT_DOUBLE_EQ(k.Vmax, 48);
         EXPECT_DOUBLE_EQ(k.IMax, 33);
         EXPECT_DOUBLE_EQ(k.IMaxOut, 22);
         EXPECT_FALSE(k.ControlsLABattery);
         EXPECT_TRUE(k.ControlsLIBattery);
       }},
      {pvPump, "PumpsDB.csv",
       [](TObjPV& o) {
         auto& p = dynamic_cast<TPump&>(o);
         p.PMax_Abs = 950, p.Head_Min = 5, p.Head_Max = 40;
         p.PumpType = ptMembrane, p.MotorType = mtACTri, p.PumpLayout = plSurface;
       },
       [](const TSortObject& k) {
         EXPECT_DOUBLE_EQ(k.PNom, 950);
         EXPECT_DOUBLE_EQ(k.HeadMin, 5);
         EXPECT_DOUBLE_EQ(k.HeadMax, 40);
         EXPECT_EQ(k.PumpType, ptMembrane);
         EXPECT_EQ(k.MotorType, mtACTri);
         EXPECT_EQ(k.PumpLayout, plSurface);
       }},
      {pvRegulPumping, "PumpControllersDB.csv",
       [](TObjPV& o) { dynamic_cast<TPmpController&>(o).TypeRegulPmp = rpCascade; },
       [](const TSortObject& k) { EXPECT_EQ(k.TypeRegulPmp, rpCascade); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Database);
    if (!fs::exists(dir_ / "DataRO" / c.Database))
      fs::copy_file(fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / c.Database, dir_ / "DataRO" / c.Database);
    TListeComposants l(nullptr, 0, 0, c.Kind);
    l.MessVide = false;
    l.SetMask();
    l.SetListe();
    ASSERT_GE(l.NObjets, 1);
    std::unique_ptr<TObjPV> obj;
    ASSERT_FALSE(CreateObjPVOfType(c.Kind, obj).HasFatalError());
    (void)obj->GetFromString(l.ObjectStr(1));
    c.Change(*obj);
    TCommercial* com = nullptr;
    if (auto* m = dynamic_cast<TPVModule*>(obj.get())) com = m->Commercial.get();
    if (auto* i = dynamic_cast<TGridInverter*>(obj.get())) com = i->Commercial.get();
    if (auto* b = dynamic_cast<TBattery*>(obj.get())) com = b->Commercial.get();
    if (auto* r = dynamic_cast<TSAController*>(obj.get())) com = r->Commercial.get();
    if (auto* p = dynamic_cast<TPump*>(obj.get())) com = p->Commercial.get();
    ASSERT_NE(com, nullptr);
    com->Manufacturer = "Maker of the object";
    com->YearBeg = "2011";
    l.UpdateSortObjectFromPVObject(1, obj.get());
    const TSortObject* k = l.SortObject(1);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->ObjPVType, c.Kind);
    EXPECT_EQ(k->Manuf, "Maker of the object");
    EXPECT_EQ(k->YearBeg, 2011);
    c.Check(*k);
  }
}

}  // namespace
}  // namespace tarvik
