// Loading the components of a variant by file name after its file is read, on a small data tree (a project
// folder with the component folders beside it, as a demo keeps them): renamed inverters and optimizers, what
// the loaded inverter and optimizer set on their sub-array, older controller references, and missing or
// unreadable files collected once, with their names kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/environment/app_version.h"
#include "base/objects/obj_pv_types.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/iv_shading/pv_module_shd.h"
#include "components/pv_module/pv_module.h"
#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "project/array_settings/controller_settings.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/losses/ageing.h"
#include "project/project/project.h"
#include "project/project_fakes.h"
#include "project/system/component_files.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "util/core/error_list.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/text/string_utils.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;
using testing::ShippedTexts;
using testing::TempFolder;

const fs::path kDemo = fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / "Demo";

// A data tree: Projects/ for the project and its variants, and the component folders beside it.
class Tree {
 public:
  Tree() {
    for (const char* d : {"Projects", "PVModules", "Inverters", "Regulators", "Batteries"})
      fs::create_directories(tmp.path() / d);
    Copy("PVModules/Tarvik_TarvikDemo400M.pan", "PVModules/Module.pan");
    Copy("Inverters/Generic_Grid_5kW.OND", "Inverters/SMA_Tripower_STP110_60_CORE2.OND");
    Copy("Regulators/Tarvik_DemoPWM48V60A.RLT", "Regulators/Ctrl.RLT");
    Copy("Batteries/Tarvik_DemoOPzS2V500Ah.BTR", "Batteries/Batt.BTR");
    std::ofstream(tmp.path() / "Inverters" / "Broken.OND") << "PVObject_=pvGInverter\n  Version=7.0.0\n  Flags=$zz\n";
  }
  void Copy(const std::string& from, const std::string& to) {
    fs::copy_file(kDemo / from, tmp.path() / to, fs::copy_options::overwrite_existing);
  }
  std::string Projects() const { return (tmp.path() / "Projects").string() + "/"; }
  std::string Folder(const char* d) const { return (tmp.path() / d).string() + "/"; }
  TempFolder tmp;
};

// A variant of the tree's project with one sub-array.
std::unique_ptr<TVCalcul> NewVariant(const Tree& t, tSystemType kind) {
  auto prj = std::make_shared<TProjet>(false);
  prj->CheminS = t.Projects();
  auto v = std::make_unique<TVCalcul>(prj);
  v->Systeme->SystemType = kind;
  TMainArray& a = *v->GetMainArray();
  if (a.NSubArrays() == 0) a.AddSubArray(std::make_unique<TSubArray>(&a));
  TSubArray& sa = *a.SubArray(1);
  sa.NomFPann = "Module.pan";
  sa.NInverter = 2;
  return v;
}

TSubArray& First(TVCalcul& v) { return *v.GetMainArray()->SubArray(1); }

std::string Text(TVCalcul& v) {
  auto out = TDOSStr::FromString("", dosCreate);
  v.Write(*out);
  return out->Text();
}

// The boxes a desktop would show, kept.
struct TBoxes : THeadlessUiBridge {
  struct TBox {
    std::string Caption, Text;
    uint16_t Style;
  };
  int MessageBox(const std::string& aText, const std::string& aCaption, uint16_t aStyle) override {
    Shown.push_back({aCaption, aText, aStyle});
    return kIdOK;
  }
  std::vector<TBox> Shown;
};

// Reads a variant's text as the desktop (aRunContext rcGUI) or the command line does, with the boxes kept.
tErrorRec ReadVariantText(const std::string& aText, TVCalcul& bVariant, TRunContext aRunContext, TBoxes& bBoxes) {
  const TRunContext saved = RuntimeEnv().RunContext;
  RuntimeEnv().RunContext = aRunContext;
  SetUiBridge(&bBoxes);
  auto in = TDOSStr::FromString(aText);
  const tErrorRec r = bVariant.Read(*in);
  SetUiBridge(nullptr);
  RuntimeEnv().RunContext = saved;
  return r;
}

TEST(ComponentLoading, RenamedInverterIsLoadedAndKept) {
  Tree t;
  auto v = NewVariant(t, stGrid);
  TSubArray& sa = First(*v);
  sa.NomFInverter = "SMA_Tripower_STP_110_60_CORE2.OND";
  sa.NInvSlave = 5;
  const tErrorRec r = v->Systeme->ReadComponents();
  EXPECT_TRUE(r.IsEmpty()) << r.EMessage;
  EXPECT_EQ(v->Systeme->ErrorList.Count(), 0);
  ASSERT_TRUE(sa.PVModule);
  // The sub-array's copy of the module also computes its shaded curves.
  const auto* shd = dynamic_cast<const TPVModuleShd*>(sa.PVModule.get());
  ASSERT_NE(shd, nullptr);
  EXPECT_EQ(shd->ModShdUse, msUndef);
  EXPECT_EQ(shd->NomF, "Module.pan");
  EXPECT_EQ(shd->GetParentObj(), &sa);
  ASSERT_TRUE(sa.Inverter);
  EXPECT_EQ(sa.NomFInverter, "SMA_Tripower_STP110_60_CORE2.OND");
  EXPECT_EQ(sa.Inverter->GetParentObj(), &sa);
  // An inverter without master-slave operation has no slaves.
  EXPECT_EQ(sa.NInvSlave, 0);
  EXPECT_GT(sa.PNomAC_InMPPT, 0.0);
}

// A file found nowhere is told with the folders looked in, so that the user knows where to put it; a component
// in the project's own folder is not found (components go in their kind's folder).
TEST(ComponentLoading, MissingFileNamesTheFoldersLookedIn) {
  Tree t;
  fs::copy_file(kDemo / "PVModules" / "Tarvik_TarvikDemo400M.pan", t.tmp.path() / "Projects" / "Own.pan");
  std::unique_ptr<TObjPV> obj;
  const tErrorRec missing = ReadComponentFile(pvModule, "Own.pan", t.Projects(), obj);
  EXPECT_EQ(missing.ErrCode, ebIOF_FileNotFound);
  EXPECT_NE(missing.EMessage.find("looked for in "), std::string::npos) << missing.EMessage;
  EXPECT_NE(missing.EMessage.find(t.Folder("PVModules")), std::string::npos) << missing.EMessage;
  EXPECT_EQ(missing.EMessage.find(t.Projects()), std::string::npos) << missing.EMessage;
  EXPECT_TRUE(ReadComponentFile(pvModule, "Module.pan", t.Projects(), obj).HasNoErrorOrWarning());
}

// The copy found first (the user's workspace) is the one the variant means: one that reads, with a warning or not,
// is used; an empty or damaged one is refused with its path, never passed over for the copy beside the project,
// which only stands in for a file the workspace does not hold.
TEST(ComponentLoading, WorkspaceCopyIsUsedOrRefusedNeverPassedOver) {
  Tree t;
  const std::string savedRoot = ObjPVTypeDataRoot();
  SetObjPVTypeDataRoot((t.tmp.path() / "Work").string() + "/");
  const fs::path own = fs::path(ObjPVTypeDir(pvModule)) / "Module.pan";
  fs::create_directories(own.parent_path());
  std::string demo;
  {
    std::ifstream in(kDemo / "PVModules" / "Tarvik_TarvikDemo400M.pan", std::ios::binary);
    demo.assign(std::istreambuf_iterator<char>(in), {});
  }
  const auto with = [&](const std::string& from, const std::string& to) {
    std::string s = demo;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  const struct {
    const char* What;
    std::optional<std::string> Own;  // the workspace's copy; none: not there
    bool Refused;
    double MuISC;                    // of the module used
  } cases[] = {
      {"no workspace copy", std::nullopt, false, 5.2},
      {"its own module", with("muISC=5.20", "muISC=6.00"), false, 6.0},
      {"its own module with a warning", with("muISC=5.20", "muISC=30"), false, 30.0},
      {"empty", std::string(), true, 0},
      {"cut short", demo.substr(0, 600), true, 0},
      {"a value out of its range", with("muISC=5.20", "muISC=1e308"), true, 0},
  };
  for (const auto& c : cases) {
    fs::remove(own);
    if (c.Own) std::ofstream(own, std::ios::binary) << *c.Own;
    std::unique_ptr<TObjPV> obj;
    const tErrorRec r = ReadComponentFile(pvModule, "Module.pan", t.Projects(), obj);
    if (c.Refused) {
      EXPECT_TRUE(r.HasFatalError()) << c.What;
      EXPECT_NE(r.EMessage.find(own.string()), std::string::npos) << c.What << ": " << r.EMessage;
      continue;
    }
    EXPECT_FALSE(r.HasFatalError()) << c.What << ": " << r.EMessage;
    const auto* m = dynamic_cast<const TPVModule*>(obj.get());
    ASSERT_NE(m, nullptr) << c.What;
    EXPECT_DOUBLE_EQ(m->MuISC, c.MuISC) << c.What;
  }
  SetObjPVTypeDataRoot(savedRoot);
}

// A project received from someone else names its files as it likes: each is looked for by its file name in the
// places of its kind only. A name with folders (absolute, "../", another machine's path) is not followed, a file
// beside the project that links out of its folder is not read, and a file of another kind is refused with its
// path: no message ever shows a line of a file outside those places (taken as given, "PVModule=/etc/passwd" was
// opened and its first line shown). The meteo file: RunInputs.AProjectsMeteoIsReadFromItsPlacesOnly.
TEST(ComponentLoading, AProjectsNamesReachNoFileOutsideItsPlaces) {
  Tree t;
  const fs::path out = t.tmp.path() / "Outside";
  fs::create_directories(out);
  constexpr const char* kSecret = "secret-line-of-another-file";
  std::ofstream(out / "secret.pan") << kSecret << "\n" << kSecret << "\n";
  fs::copy_file(kDemo / "PVModules" / "Tarvik_TarvikDemo400M.pan", out / "Good.pan");
  fs::copy_file(out / "secret.pan", t.tmp.path() / "PVModules" / "Secret.pan");
  std::error_code ec;
  fs::create_symlink(out / "secret.pan", t.tmp.path() / "PVModules" / "Linked.pan", ec);
  const bool links = !ec;
  if (links) fs::create_symlink(out / "Good.pan", t.tmp.path() / "PVModules" / "LinkedGood.pan", ec);
  const std::string abs = (out / "Good.pan").string();
  const struct {
    std::string Name;
    bool Link;
    bool Read;           // found by its file name in the places and read
    const char* Told;    // in the refusal
  } cases[] = {
      {abs, false, false, "PVModule="},
      {(out / "secret.pan").string(), false, false, "secret.pan"},
      {"../Outside/Good.pan", false, false, "PVModule=../Outside/Good.pan"},
      {"../../../../../../../../Outside/secret.pan", false, false, "secret.pan"},
      {"..", false, false, "PVModule=.."},
      {"Secret.pan", false, false, "not a file of the kind pvModule"},
      {"Linked.pan", true, false, "not followed"},
      {"LinkedGood.pan", true, false, "not followed"},
      // As a project saved elsewhere names its module: found by its file name beside the project.
      {"C:\\Users\\me\\PVmodules\\Module.pan", false, true, ""},
      {"Module.pan", false, true, ""},
  };
  for (const auto& c : cases) {
    if (c.Link && !links) continue;
    SCOPED_TRACE(c.Name);
    std::unique_ptr<TObjPV> obj;
    const tErrorRec r = ReadComponentFile(pvModule, c.Name, t.Projects(), obj);
    EXPECT_EQ(r.EMessage.find(kSecret), std::string::npos) << r.EMessage;
    if (c.Read) {
      EXPECT_FALSE(r.HasFatalError()) << r.EMessage;
      ASSERT_NE(dynamic_cast<const TPVModule*>(obj.get()), nullptr);
      EXPECT_EQ(obj->NomF, "Module.pan");
      continue;
    }
    EXPECT_TRUE(r.HasFatalError()) << r.EMessage;
    EXPECT_NE(r.EMessage.find(c.Told), std::string::npos) << r.EMessage;
    // Nothing of the outside files is loaded.
    EXPECT_TRUE(obj == nullptr || obj->IsNewObj()) << obj->NomF;
  }
}

// One set of folder names everywhere: the demo tree keeps each kind of component in the folder the workspace gives
// that kind (it kept controllers and generators in "Controllers" and "Generators", which the workspace names
// "Regulators" and "Gensets"); a tree copied from such an older demo is still read.
TEST(ComponentLoading, TheDemoTreeUsesTheWorkspacesFolderNamesAndOlderNamesStillRead) {
  const std::string demoProjects = (kDemo / "Projects").string() + "/";
  for (const tObjPVType kind : {pvModule, pvGInverter, pvBattery, pvRegulator, pvGenerator, pvPump, pvRegulPumping}) {
    SCOPED_TRACE(ObjPVTypeValueName(kind));
    const fs::path beside(ComponentFoldersSearched(kind, demoProjects).back());
    EXPECT_EQ(LowerCaseStr(beside.parent_path().filename().string()), LowerCaseStr(std::string(ObjPVTypeSubDir(kind))));
    EXPECT_TRUE(fs::is_directory(beside));
  }
  Tree t;
  fs::create_directories(t.tmp.path() / "Controllers");
  fs::create_directories(t.tmp.path() / "Generators");
  fs::copy_file(kDemo / "Regulators" / "Tarvik_DemoPWM48V60A.RLT", t.tmp.path() / "Controllers" / "Old.RLT");
  fs::copy_file(kDemo / "Gensets" / "Tarvik_DemoGenset3kW.GEN", t.tmp.path() / "Generators" / "Old.GEN");
  for (const auto& [kind, name] : {std::pair{pvRegulator, "Old.RLT"}, std::pair{pvGenerator, "Old.GEN"}}) {
    std::unique_ptr<TObjPV> obj;
    const tErrorRec r = ReadComponentFile(kind, name, t.Projects(), obj);
    EXPECT_FALSE(r.HasFatalError()) << name << ": " << r.EMessage;
    ASSERT_TRUE(obj) << name;
    EXPECT_FALSE(obj->IsNewObj()) << name;
  }
}

TEST(ComponentLoading, MissingAndUnreadableFilesAreCollectedOnce) {
  struct Case {
    const char* what;
    tSystemType kind;
    const char* module;
    const char* inverter;
    const char* controller;
    const char* battery;
    TErrorCode first;
    int count;
  };
  const Case cases[] = {
      {"module missing", stGrid, "None.pan", "SMA_Tripower_STP110_60_CORE2.OND", "", "", efSAR_InvalidPVModule, 1},
      {"no inverter named", stGrid, "Module.pan", "", "", "", ebSAG_InverterNotDefined, 1},
      {"unreadable inverter", stGrid, "Module.pan", "Broken.OND", "", "", efSAR_InvalidGInverter, 1},
      {"stand-alone without controller nor battery", stBattery, "Module.pan", "", "", "", ebSAR_ControllerNotDefined,
       2},
      {"stand-alone complete", stBattery, "Module.pan", "", "Ctrl.RLT", "Batt.BTR", ecNone, 0},
  };
  ShippedTexts texts;
  for (const Case& c : cases) {
    Tree t;
    auto v = NewVariant(t, c.kind);
    TSubArray& sa = First(*v);
    sa.NomFPann = c.module;
    sa.NomFInverter = c.inverter;
    sa.NomFController = c.controller;
    v->Systeme->NomFBattery = c.battery;
    const tErrorRec r = v->Systeme->ReadComponents();
    EXPECT_EQ(r.ErrCode, c.first) << c.what << ": " << r.EMessage;
    EXPECT_EQ(v->Systeme->ErrorList.Count(), c.count) << c.what;
    // An unreadable inverter leaves the reader's empty inverter, as a new sub-array has one.
    if (c.first == efSAR_InvalidGInverter) {
      ASSERT_TRUE(sa.Inverter) << c.what;
      EXPECT_TRUE(sa.Inverter->IsNewObj()) << c.what;
      EXPECT_EQ(sa.Inverter->GetParentObj(), &sa) << c.what;
      EXPECT_EQ(sa.NomFInverter, "Broken.OND") << c.what;
    }
    if (c.count > 0) {
      EXPECT_FALSE(r.EContext.empty()) << c.what;
      EXPECT_NE(r.EFileName.find("  "), std::string::npos) << c.what;
    }
  }
  // The controller of a pack of 24 cells, read from a cell file that also states a string of 24, is set for
  // 48 V, not 24 strings of 24 cells.
  {
    Tree t2;
    auto v2 = NewVariant(t2, stBattery);
    First(*v2).NomFController = "Ctrl.RLT";
    v2->Systeme->NomFBattery = "Batt.BTR";
    v2->Systeme->NBattSerie = 24;
    EXPECT_TRUE(v2->Systeme->ReadComponents().IsEmpty());
    ASSERT_TRUE(First(*v2).Controller);
    ASSERT_NE(First(*v2).Controller->BatterieReg, nullptr);
    EXPECT_DOUBLE_EQ(First(*v2).Controller->VNomBattery(btPb_Open_Tub), 48.0);
  }
  // A missing module keeps its name (to be found once it is where it is looked for), the other components load.
  Tree t;
  auto v = NewVariant(t, stGrid);
  First(*v).NomFPann = "None.pan";
  First(*v).NomFInverter = "SMA_Tripower_STP110_60_CORE2.OND";
  const tErrorRec r = v->Systeme->ReadComponents();
  EXPECT_NE(r.EMessage.find("None.pan"), std::string::npos) << r.EMessage;
  EXPECT_EQ(First(*v).NomFPann, "None.pan");
  EXPECT_FALSE(First(*v).PVModule);
  EXPECT_TRUE(First(*v).Inverter);
}

// A variant read from its file loads its components with the system, whatever the form of the file: a module found
// nowhere is told once in one summary box (nothing shown on the command line, where the log tells it), and the
// variant is read all the same with the rest of its components.
TEST(ComponentLoading, AVariantReadFromItsFileLoadsItsComponentsAndSumsUpWhatIsMissing) {
  ShippedTexts texts;
  // Written and read as this program does.
  struct TVersionScope {
    TVersion Saved = RuntimeVersion();
    TVersionScope() { SetRuntimeVersion(kAppVersion); }
    ~TVersionScope() { SetRuntimeVersion(Saved); }
  } version;
  for (const TRunContext context : {rcGUI, rcCommandLine}) {
    SCOPED_TRACE(context == rcGUI ? "desktop" : "command line");
    Tree t;
    auto v = NewVariant(t, stGrid);
    First(*v).NomFPann = "None.pan";
    First(*v).NomFInverter = "SMA_Tripower_STP_110_60_CORE2.OND";
    const std::string text = Text(*v);
    TBoxes boxes;
    TVCalcul back(v->Projet);
    const tErrorRec r = ReadVariantText(text, back, context, boxes);
    EXPECT_TRUE(r.HasNoFatalError()) << r.EMessage;
    const TSubArray& sa = First(back);
    ASSERT_EQ(back.Systeme->ErrorList.Count(), 1);
    const tErrorRec& e = back.Systeme->ErrorList[0];
    EXPECT_EQ(e.ErrCode, efSAR_InvalidPVModule);
    EXPECT_NE(e.EMessage.find("Error reading the PV module None.pan"), std::string::npos) << e.EMessage;
    EXPECT_NE(e.EMessage.find("File not found"), std::string::npos) << e.EMessage;
    EXPECT_EQ(sa.NomFPann, "None.pan");
    EXPECT_EQ(sa.NomFInverter, "SMA_Tripower_STP110_60_CORE2.OND");
    ASSERT_TRUE(sa.Inverter);
    EXPECT_FALSE(sa.Inverter->IsNewObj());
    if (context == rcCommandLine) {
      EXPECT_TRUE(boxes.Shown.empty());
      continue;
    }
    ASSERT_EQ(boxes.Shown.size(), 1u);
    const TBoxes::TBox& box = boxes.Shown[0];
    EXPECT_EQ(box.Caption, "Reading the PV array parameters  " + back.Systeme->NomF);
    EXPECT_NE(box.Text.find(e.EMessage), std::string::npos) << box.Text;
    EXPECT_NE(box.Text.find("\r\n\r\nYou will have to define it again in the system"), std::string::npos) << box.Text;
    EXPECT_EQ(box.Style, kMbOK | kMbIconWarning);
  }
}

// The shipped demo variants read with every component they name, none reported missing, and no summary box.
TEST(ComponentLoading, TheDemoVariantsReadWithAllTheirComponents) {
  const fs::path projects = kDemo / "Projects";
  for (const char* name : {"Greensboro_Demo.VC0", "Greensboro_Demo.VC2", "Greensboro_Demo.VC3",
                           "Greensboro_StandAlone.VC0", "Greensboro_Pumping.VC0"}) {
    SCOPED_TRACE(name);
    auto prj = std::make_shared<TProjet>(false);
    prj->CheminS = projects.string() + "/";
    std::string text;
    {
      std::ifstream in(projects / name, std::ios::binary);
      text.assign(std::istreambuf_iterator<char>(in), {});
    }
    TBoxes boxes;
    TVCalcul v(prj);
    const tErrorRec r = ReadVariantText(text, v, rcGUI, boxes);
    ASSERT_TRUE(r.HasNoFatalError()) << r.EMessage;
    EXPECT_EQ(v.Systeme->ErrorList.Count(), 0) << v.Systeme->ErrorList.DispMessages(1, 3);
    EXPECT_TRUE(boxes.Shown.empty());
    const TSubArray& sa = First(v);
    EXPECT_TRUE(sa.PVModule && !sa.PVModule->IsNewObj());
    switch (v.Systeme->SystemType) {
      case stGrid: EXPECT_TRUE(sa.Inverter && !sa.Inverter->IsNewObj()); break;
      case stBattery:
        EXPECT_TRUE(sa.Controller && !sa.Controller->IsNewObj());
        EXPECT_TRUE(v.Systeme->Batterie && !v.Systeme->Batterie->IsNewObj());
        EXPECT_TRUE(!v.Systeme->GetBit(kSysBitBackUp) || (v.Systeme->Generatrice && !v.Systeme->Generatrice->IsNewObj()));
        break;
      case stPumping:
        EXPECT_TRUE(sa.Controller && !sa.Controller->IsNewObj());
        EXPECT_TRUE(v.Systeme->Pump && !v.Systeme->Pump->IsNewObj());
        break;
      default: ADD_FAILURE() << "system kind " << v.Systeme->SystemType;
    }
  }
}

TEST(ComponentLoading, OlderOptimizerNameAndItsModuleCounts) {
  Tree t;
  {
    TOptimizer o;
    ASSERT_TRUE(o.WriteObj("SolarEdge_P1100 WW.DCC", t.Folder("Inverters")).IsEmpty());
  }
  auto v = NewVariant(t, stGrid);
  TSubArray& sa = First(*v);
  sa.NomFInverter = "SMA_Tripower_STP110_60_CORE2.OND";
  sa.SetCalculBit(sa_bits::kOptimizer, true);
  sa.NomFOptimizer = "solaredge_p1100 worldwide (old database)";
  sa.OptIN_NModSerie = 52;
  sa.OptIN_NModParall = 2;
  const tErrorRec r = v->Systeme->ReadComponents();
  EXPECT_TRUE(r.IsEmpty()) << r.EMessage;
  EXPECT_EQ(sa.NomFOptimizer, "SolarEdge_P1100 WW.DCC");
  ASSERT_TRUE(sa.Optimizer);
  EXPECT_EQ(sa.Optimizer->NModINSerie, 2);  // 52 modulo 50
  EXPECT_EQ(sa.Optimizer->NModINParall, 2);
}

TEST(ComponentLoading, OlderControllerReferenceMovesToTheFirstSubArray) {
  struct Case {
    TVersion version;
    bool moves;
  };
  for (const Case& c : {Case{{6, 3, 9, 0}, true}, Case{{6, 4, 0, 0}, false}}) {
    Tree t;
    auto v = NewVariant(t, stBattery);
    TSysteme& s = *v->Systeme;
    s.SetVersion(c.version);
    s.NomFBattery = "Batt.BTR";
    s.NomFControllerOld = "Ctrl.RLT";
    (void)s.ReadComponents();
    EXPECT_EQ(First(*v).NomFController.empty(), !c.moves) << c.version.ToString();
    EXPECT_EQ(s.NomFControllerOld.empty(), c.moves) << c.version.ToString();
    EXPECT_EQ(First(*v).Controller != nullptr, c.moves) << c.version.ToString();
  }
}

// Once the modules are loaded the array's ageing model takes them; a model the array does not use is dropped.
TEST(ComponentLoading, AgeingFollowsTheLoadedArrayOrGoes) {
  for (const bool used : {true, false}) {
    Tree t;
    auto v = NewVariant(t, stBattery);
    v->Systeme->NomFBattery = "Batt.BTR";
    First(*v).NomFController = "Ctrl.RLT";
    TMainArray& a = *v->GetMainArray();
    auto ageing = std::make_unique<TAgeing>();
    ageing->NSerieM = -7;
    a.Ageing = std::move(ageing);
    a.SetDegradation(used);
    (void)v->Systeme->ReadComponents();
    if (!used) {
      EXPECT_EQ(a.Ageing, nullptr);
      continue;
    }
    const auto* ag = dynamic_cast<const TAgeing*>(a.Ageing.get());
    ASSERT_NE(ag, nullptr);
    EXPECT_EQ(ag->NSerieM, std::lround(a.NSerieAver(0)));
  }
}

// A stand-alone variant's controller works with its system's battery; the system copied whole over it (as a
// dialog's Cancel gives it back) holds a battery object of its own, which the controller then works with.
TEST(ComponentLoading, TheControllerFollowsTheBatteryOfASystemCopiedOverIt) {
  Tree t;
  auto v = NewVariant(t, stBattery);
  First(*v).NomFController = "Ctrl.RLT";
  v->Systeme->NomFBattery = "Batt.BTR";
  ASSERT_FALSE(v->Systeme->ReadComponents().HasFatalError());
  ASSERT_TRUE(First(*v).Controller);
  ASSERT_TRUE(v->Systeme->Batterie);
  SetSystem_to_Controllers(*v->GetMainArray());
  const TSAController& c = *First(*v).Controller;
  ASSERT_EQ(static_cast<const TObjPV*>(c.BatterieReg), v->Systeme->Batterie.get());
  TSysteme kept;
  kept.CopyInst(*v->Systeme);
  v->Systeme->CopyInst(kept);
  ASSERT_NE(c.BatterieReg, nullptr);
  EXPECT_EQ(static_cast<const TObjPV*>(c.BatterieReg), v->Systeme->Batterie.get());
  EXPECT_EQ(c.BatterieReg->NomF, kept.Batterie->NomF);
}

}  // namespace
}  // namespace tarvik
