// A component opened from a system dialog, edited and saved under its own file name, as a user does it (the
// component's Open button, a value typed in its dialog, OK, Save in the save dialog, then the system dialog's OK):
// the variant holds the component as saved, and the next run in the window simulates it, as the run of the project
// read again from its files does. Over the stand-alone, pumping, grid and DC-grid dialogs and the components they
// open; the save writes into the workspace, whose file is given back as it was afterwards.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "base/objects/commercial.h"
#include "base/objects/obj_pv_types.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/pumping/pump.h"
#include "components/pumping/pump_controller.h"
#include "components/storage/battery.h"
#include "components/storage/generator.h"
#include "components/storage/sa_controller.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "simulation/engine/variant_run.h"
#include "simvars/var_ident.h"
#include "simvars/var_simul_list.h"
#include "util/files/dos_str.h"
#include "ui/components/common/component_form.h"
#include "ui/components/common/save_component_form.h"
#include "ui/gridsystem/dc_grid_form.h"
#include "ui/gridsystem/grid_system_form.h"
#include "ui/session/project_session.h"
#include "ui/system/pumping_system_form.h"
#include "ui/system/standalone_system_form.h"
#include "presizing_test_support.h"
#include "system_dialog_fixture.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;

// The component an Open button edits, in the variant.
TObjPV* Module(TVCalcul& aVariant) { return aVariant.GetMainArray()->SubArrayEff()->PVModule.get(); }

TObjPV* Inverter(TVCalcul& aVariant) { return aVariant.GetMainArray()->SubArrayEff()->Inverter.get(); }
TObjPV* Battery(TVCalcul& aVariant) { return aVariant.Systeme->Batterie.get(); }
TObjPV* Pump(TVCalcul& aVariant) { return aVariant.Systeme->Pump.get(); }
TObjPV* Controller(TVCalcul& aVariant) { return aVariant.GetMainArray()->SubArrayEff()->Controller.get(); }
TObjPV* Generator(TVCalcul& aVariant) { return aVariant.Systeme->Generatrice.get(); }

// The values the user types.
double Isc(const TObjPV& aModule) { return static_cast<const TPVModule&>(aModule).ISC; }
double PThresh(const TObjPV& aInverter) { return static_cast<const TGridInverter&>(aInverter).Converter->PThresh; }
double C10(const TObjPV& aBattery) { return static_cast<const TBattery&>(aBattery).CapNomC10; }
double PMaxAbs(const TObjPV& aPump) { return static_cast<const TPump&>(aPump).PMax_Abs; }
double PNomHMax(const TObjPV& aPump) { return static_cast<const TPump&>(aPump).PNom_HMax; }
double SelfCurrentCh(const TObjPV& aController) { return static_cast<const TSAController&>(aController).SelfCurrentCh; }
// 1 when the datasheet's source is the one typed.
double SourceMeasuredOnSite(const TObjPV& aController) {
  const auto& c = static_cast<const TPmpController&>(aController);
  return c.Commercial && c.Commercial->DataSource == "Measured on site" ? 1 : 0;
}
double FuelPerHour(const TObjPV& aGenerator) { return static_cast<const TGenerator&>(aGenerator).CFuelHor; }

template <class TDialog>
std::unique_ptr<TFormAnc> Make(QWidget* aParent, TVCalcul& aVariant) {
  return std::make_unique<TDialog>(aParent, aVariant);
}

struct TSavedComponentCase {
  const char* Name;
  const char* Project;  // of the demo tree
  std::function<std::unique_ptr<TFormAnc>(QWidget*, TVCalcul&)> Dialog;
  const char* OpenButton;
  std::function<TObjPV*(TVCalcul&)> Component;
  // What the user types in the component's dialog, and the component's value then.
  const char* Edit;
  const char* Typed;
  std::function<double(const TObjPV&)> Value;
  double Expected;
  // A yearly result the component's value changes.
  TVarIdent Result;
  tUnitIdent Unit;
  // The component's saved text after OK is the one of the component read back (the modules' reading still
  // derives their gamma and year again).
  bool TextAsRead = true;
  // The value typed moves the result (the demo's pumping array never reaches its pump's power limits).
  bool MovesResult = true;
};

const TSavedComponentCase kCases[] = {
    {"StandaloneModule", "Greensboro_StandAlone.PRJ", Make<TSystemeBattForm>, "ModuleOpenBtn", Module, "ModIscEdit",
     "10.8", Isc, 10.8, viEArrMPP, uikWh, false},
    {"PumpingModule", "Greensboro_Pumping.PRJ", Make<TSystemPumpingForm>, "ModuleOpenBtn", Module, "ModIscEdit", "10.8",
     Isc, 10.8, viEArrMPP, uikWh, false},
    {"GridModule", "Greensboro_Demo.PRJ", Make<TSystemegridForm>, "ModuleOpenBtn", Module, "ModIscEdit", "10.8",
     Isc, 10.8, viEArrMPP, uikWh, false},
    {"DCGridModule", "Greensboro_Demo.PRJ", Make<TSystemegridDCForm>, "ModuleOpenBtn", Module, "ModIscEdit", "10.8",
     Isc, 10.8, viEArrMPP, uikWh, false},
    // The threshold feeds the automatic efficiency profile, which the inverter derives from its figures.
    {"GridInverter", "Greensboro_Demo.PRJ", Make<TSystemegridForm>, "InverterOpenBtn", Inverter, "PSeuilEdit", "200",
     PThresh, 200, viEOutInv, uikWh},
    {"StandaloneBattery", "Greensboro_StandAlone.PRJ", Make<TSystemeBattForm>, "BatterieOpenBtn", Battery,
     "CapacityC10Edit", "250", C10, 250, viEUnused, uikWh},
    // The absolute maximum power and the power at the highest head (in kW) of a pump without converter, the
    // latter given by its curves until typed.
    {"PumpingPumpMaxPower", "Greensboro_Pumping.PRJ", Make<TSystemPumpingForm>, "PumpOpenBtn", Pump, "DPAvParam5Edit",
     "0.9", PMaxAbs, 900, viE_PmpOp, uikWh, true, false},
    {"PumpingPumpPower", "Greensboro_Pumping.PRJ", Make<TSystemPumpingForm>, "PumpOpenBtn", Pump, "GNMaxPowerEdit", "0.6",
     PNomHMax, 600, viE_PmpOp, uikWh, true, false},
    // The controllers and the back-up generator are components of the variant as the others are: one edited and
    // saved in its dialog is the variant's after OK, and the next run's.
    {"StandaloneController", "Greensboro_StandAlone.PRJ", Make<TSystemeBattForm>, "ControllerBtn", Controller,
     "SelfCurrChEdit", "400", SelfCurrentCh, 0.4, viEUnused, uikWh, true, false},
    // The pumping system sets its operating voltages in the controller it holds (not in the file).
    {"PumpingController", "Greensboro_Pumping.PRJ", Make<TSystemPumpingForm>, "ControllerBtn", Controller,
     "DataSourceEdit", "Measured on site", SourceMeasuredOnSite, 1, viE_PmpOp, uikWh, false, false},
    {"StandaloneGenerator", "Greensboro_StandAlone.PRJ", Make<TSystemeBattForm>, "GensetBtn", Generator, "CFuelHorEdit",
     "0.9", FuelPerHour, 0.9, viEUnused, uikWh, true, false},
};

// A file of the workspace as it was before the test, given back when the test ends (the other tests of this program
// read the workspace's components before the project's own).
class TWorkspaceFileKept {
 public:
  explicit TWorkspaceFileKept(fs::path aFile) : fFile(std::move(aFile)) {
    std::ifstream in(fFile, std::ios::binary);
    if (!in) return;
    std::stringstream all;
    all << in.rdbuf();
    fText = all.str();
  }
  ~TWorkspaceFileKept() {
    std::error_code ec;
    if (!fText) {
      fs::remove(fFile, ec);
      return;
    }
    std::ofstream out(fFile, std::ios::binary | std::ios::trunc);
    out << *fText;
  }
  TWorkspaceFileKept(const TWorkspaceFileKept&) = delete;
  TWorkspaceFileKept& operator=(const TWorkspaceFileKept&) = delete;

 private:
  fs::path fFile;
  std::optional<std::string> fText;
};

// The page that holds aWidget brought forward as the user does, by a click on its tab (tabs within tabs too).
void ShowPageOf(QWidget* aWidget) {
  std::vector<std::pair<QTabWidget*, QWidget*>> tabs;
  for (QWidget* w = aWidget; w != nullptr; w = w->parentWidget())
    if (auto* t = qobject_cast<QTabWidget*>(w->parentWidget() != nullptr ? w->parentWidget()->parentWidget() : nullptr))
      if (t->indexOf(w) >= 0) tabs.emplace_back(t, w);
  for (auto it = tabs.rbegin(); it != tabs.rend(); ++it)
    if (it->first->currentWidget() != it->second) {
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::ClickTab(it->first, it->first->indexOf(it->second)));
    }
}

// In the component's dialog: the case's value typed on its page, OK, and Save under its own name in the save
// dialog; bEdited once typed.
void TypeAndSave(TComponentForm& aDialog, const TSavedComponentCase& aCase, bool& bEdited) {
  QLineEdit* edit = aDialog.Edit(aCase.Edit);
  ASSERT_NE(edit, nullptr) << aCase.Edit;
  ASSERT_NO_FATAL_FAILURE(ShowPageOf(edit));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(edit, QString::fromLatin1(aCase.Typed)));
  bEdited = true;
  tarvik_testing::WhenModal<TSaveComponentForm>([](TSaveComponentForm& aSave) { tarvik_testing::Press(aSave.SaveButton()); });
  tarvik_testing::Press(aDialog.OkButton());
}

// The component as its file holds it.
std::string SavedText(TObjPV& aComponent) {
  auto out = TDOSStr::FromString({}, dosCreate);
  aComponent.Write(*out);
  return out->Text();
}

// The run of the current variant in the window: its yearly aVar.
double YearlyResultOfARun(TProjectSession& aSession, TVarIdent aVar, tUnitIdent aUnit) {
  const tErrorRec r = aSession.Simulate({});
  EXPECT_TRUE(r.HasNoFatalError()) << r.EMessage;
  const TRunObjects* run = aSession.RunObjects();
  if (run == nullptr || run->VarList == nullptr) return NAN;
  return run->VarList->ValueN(aVar, 14, vaYear, aUnit, 1.0);
}

class SavedComponentTest : public tarvik_testing::SystemDialogTest,
                           public ::testing::WithParamInterface<TSavedComponentCase> {};

TEST_P(SavedComponentTest, IsTheVariantsAfterOKAndTheOneTheNextRunSimulates) {
  const TSavedComponentCase& c = GetParam();
  tarvik_testing::TMessageHook hook;  // the component dialogs' notices are read and passed
  ASSERT_NO_FATAL_FAILURE(OpenDemo(QString::fromLatin1(c.Name), QString::fromLatin1(c.Project)));
  const double before = YearlyResultOfARun(Window->Session(), c.Result, c.Unit);
  ASSERT_TRUE(Variant->HasValidResults());
  std::unique_ptr<TFormAnc> form = c.Dialog(Window->ProjectForm(), *Variant);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*form));
  TObjPV* component = c.Component(*Variant);
  ASSERT_NE(component, nullptr);
  const std::string file = component->NomF;
  const TWorkspaceFileKept kept(fs::path(ObjPVTypeDir(component->ObjPVType)) / file);

  // Open, the value typed, OK; Save under its own name. The dialog is closed whatever failed in it.
  bool edited = false;
  tarvik_testing::WhenModal<TComponentForm>([&](TComponentForm& aDialog) {
    TypeAndSave(aDialog, c, edited);
    if (aDialog.isVisible()) aDialog.reject();
  });
  auto* open = form->findChild<QPushButton*>(QLatin1String(c.OpenButton));
  ASSERT_NE(open, nullptr) << c.OpenButton;
  ASSERT_NO_FATAL_FAILURE(ShowPageOf(open));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(open));
  ASSERT_TRUE(edited);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*form, QStringLiteral("OKBtn")));
  ASSERT_EQ(form->result(), mrOk);
  form.reset();

  // The variant's component is the one saved, under the same name.
  component = c.Component(*Variant);
  ASSERT_NE(component, nullptr);
  EXPECT_EQ(component->NomF, file);
  EXPECT_NEAR(c.Value(*component), c.Expected, 1e-9);
  const std::string asEdited = SavedText(*component);
  // The results of the run before are out of date.
  EXPECT_FALSE(Variant->HasValidResults());

  // The run in the window gives what the run of the project read again gives, which reads the component saved.
  const double here = YearlyResultOfARun(Window->Session(), c.Result, c.Unit);
  const QString project = QDir(Projects).filePath(QString::fromLatin1(c.Project));
  ASSERT_TRUE(Window->SaveProject());
  ASSERT_TRUE(Window->OpenProject(project));
  Variant = Window->Session().Variant();
  ASSERT_NE(Variant, nullptr);
  ASSERT_NE(c.Component(*Variant), nullptr);
  EXPECT_NEAR(c.Value(*c.Component(*Variant)), c.Expected, 1e-9);
  // What the reading derives from the figures, the component after its dialog's OK held already.
  if (c.TextAsRead) {
    EXPECT_EQ(SavedText(*c.Component(*Variant)), asEdited);
  }
  const double read = YearlyResultOfARun(Window->Session(), c.Result, c.Unit);
  EXPECT_NEAR(here, read, 1e-4 * std::abs(read)) << VarIdentToStr(c.Result);
  // The value typed shows in the result (else the runs alike would prove nothing).
  if (c.MovesResult) {
    EXPECT_GT(std::abs(read - before), 1e-3 * std::abs(before)) << VarIdentToStr(c.Result);
  }
}

// The component opened and its dialog left with Cancel: an OK then changes nothing of the variant (what a save
// writes, the dialog's answer to the dashboard), in the two dialogs that give the variant back on such an OK.
struct TCancelledCase {
  const char* Name;
  const char* Project;
  std::function<std::unique_ptr<TSystemDialogBase>(QWidget*, TVCalcul&)> Dialog;
};

const TCancelledCase kCancelledCases[] = {
    {"Standalone", "Greensboro_StandAlone.PRJ",
     [](QWidget* p, TVCalcul& v) -> std::unique_ptr<TSystemDialogBase> { return std::make_unique<TSystemeBattForm>(p, v); }},
    {"Pumping", "Greensboro_Pumping.PRJ",
     [](QWidget* p, TVCalcul& v) -> std::unique_ptr<TSystemDialogBase> { return std::make_unique<TSystemPumpingForm>(p, v); }},
};

class CancelledComponentTest : public tarvik_testing::SystemDialogTest,
                               public ::testing::WithParamInterface<TCancelledCase> {};

TEST_P(CancelledComponentTest, LeavesTheVariantAsItWasAfterOK) {
  const TCancelledCase& c = GetParam();
  tarvik_testing::TMessageHook hook;
  const QString name = QString::fromLatin1(c.Name) + QStringLiteral("Cancelled");
  ASSERT_NO_FATAL_FAILURE(OpenDemo(name, QString::fromLatin1(c.Project)));
  const QString folder = tarvik_testing::UiTestFolder(name + QStringLiteral("_saved"));
  const std::string before = VariantAsSaved(folder);
  std::unique_ptr<TSystemDialogBase> form = c.Dialog(Window->ProjectForm(), *Variant);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*form));
  bool opened = false;
  tarvik_testing::WhenModal<TComponentForm>([&opened](TComponentForm& aDialog) {
    opened = true;
    aDialog.reject();
  });
  auto* open = form->findChild<QPushButton*>(QStringLiteral("ModuleOpenBtn"));
  ASSERT_NE(open, nullptr);
  ASSERT_NO_FATAL_FAILURE(ShowPageOf(open));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(open));
  ASSERT_TRUE(opened);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*form, QStringLiteral("OKBtn")));
  ASSERT_EQ(form->result(), mrOk);
  EXPECT_FALSE(form->Changed());
  form.reset();
  EXPECT_EQ(VariantAsSaved(folder), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CancelledComponentTest, ::testing::ValuesIn(kCancelledCases),
                         [](const ::testing::TestParamInfo<TCancelledCase>& aInfo) { return aInfo.param.Name; });

INSTANTIATE_TEST_SUITE_P(Kinds, SavedComponentTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TSavedComponentCase>& aInfo) { return aInfo.param.Name; });

}  // namespace
}  // namespace tarvik::ui
