// The pump controller dialog's pages: General (category, identity, protections, the category's group), the input
// converter, Battery management and Commercial Data.
#include <algorithm>
#include <functional>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/environment/env_manager.h"
#include "base/objects/commercial.h"
#include "components/converters/converter.h"
#include "components/pumping/pump.h"
#include "components/pumping/pump_controller.h"
#include "components/pumping/pump_controller_edit.h"
#include "meteo/meteo.h"
#include "simvars/var_simul_list.h"
#include "plot/content/curve_set_plot.h"
#include "project/array/sub_array.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "project/array_settings/controller_settings.h"
#include "ui/components/pvmodule/voltage_optimise_form.h"
#include "ui/components/pvmodule/voltage_optimise_session.h"
#include "ui/components/common/component_commercial_block.h"
#include "ui/components/common/component_plot_pane.h"
#include "ui/components/common/component_texts.h"
#include "ui/components/common/effic_profile_editor.h"
#include "ui/components/common/effic_profile_widget.h"
#include "ui/components/common/model_image.h"
#include "ui/components/pumpcontroller/pump_controller_form.h"
#include "ui/framework/plot_form.h"
#include "ui/components/pvmodule/model_widgets.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"
#include "util/tags/enum_labels.h"

namespace tarvik::ui {

namespace {

// The variant's simulation meteo once it holds its hours, else the project's; null without hours.
const TMeteo* PCVariantMeteo(TObjPV* aVCalcul) {
  // A null meteo, a meteo without its hourly list and a list of 0 entries all come out as null, so
  // the fallback below needs a single test for the three cases.
  const auto hourly = [](const TMeteo* aMeteo) {
    return aMeteo != nullptr && aMeteo->VarMeteo && aMeteo->VarMeteo->Count() > 0 ? aMeteo : nullptr;
  };
  // The cast gives null both for a null variant and for an object that is not a TVCalcul, so a
  // dialog opened without a variant simply gets no meteo.
  auto* variant = dynamic_cast<TVCalcul*>(aVCalcul);
  if (variant == nullptr) return nullptr;
  // The project is asked for its meteo only when the variant's own has no hours. The pointer
  // returned still belongs to the variant or the project: OnClickVOptimisation copies the meteo
  // before handing it to its session.
  const TMeteo* meteo = hourly(variant->MeteoSimul.get());
  if (meteo == nullptr && variant->Projet) meteo = hourly(variant->Projet->MeteoPrj.get());
  return meteo;
}

// The project's meteo of the variant, null without hours: the full graph studies it.
const TMeteo* PCProjectMeteo(TObjPV* aVCalcul) {
  // Unlike PCVariantMeteo, the variant's simulation meteo is not considered here. A null answer
  // has a visible effect in OnClickFullVoltageGraph: the tool's meteo list then stays enabled and
  // no meteo is preset.
  auto* variant = dynamic_cast<TVCalcul*>(aVCalcul);
  const TMeteo* meteo = variant != nullptr && variant->Projet ? variant->Projet->MeteoPrj.get() : nullptr;
  return meteo != nullptr && meteo->VarMeteo && meteo->VarMeteo->Count() > 0 ? meteo : nullptr;
}

// The system's first converter, whose voltage the studies show as the operating one.
const TConverter* PCSystemConverter(TObjPV* aVCalcul) {
  // Null when there is no variant or no system. PCPresetVoltageStudy accepts that null and
  // switches the display from the operating voltage to the MPP.
  auto* variant = dynamic_cast<TVCalcul*>(aVCalcul);
  return variant != nullptr && variant->Systeme ? variant->Systeme->Converter(0) : nullptr;
}

// The fixed-voltage study of a sub-array: its plane, modules in series and strings, its own wiring (mOhm) and its
// diode, with the losses shown.
void PCPresetVoltageStudy(TVoltageOptimiseSession& bStudy, const TSubArray& aSubArray, const TConverter* aConverter) {
  // Fills in the study's inputs and display choices but computes nothing, so the caller must
  // refresh afterwards: OnClickVOptimisation does so with Refresh, the full tool with
  // StoreVariables. The module and the meteo are not set here either; both callers give them
  // separately, as copies.
  bStudy.TiltPl = aSubArray.PlaneTilt();
  bStudy.AzimPl = aSubArray.PlaneAzim();
  // Counts under 1 are raised to 1: a sub-array whose strings are not defined yet (0 in series, 0
  // in parallel) is studied as a single module rather than as an empty array.
  bStudy.NPSerie = std::max<int>(aSubArray.NModSerie, 1);
  bStudy.NPParall = std::max<int>(aSubArray.NStringCh, 1);
  bStudy.VDiode = aSubArray.VDiodeSerie;
  // Divided by 1000 on the way into the study: a wiring value of 250 becomes 0.25.
  bStudy.WireRes = aSubArray.RSCablageCh / 1000;
  bStudy.WireResGiven = true;
  bStudy.ShowRes = true;
  // The converter's present voltage is shown against the curves, in place of the MPP operation.
  bStudy.ValueVOper = aConverter != nullptr ? aConverter->VMppMin : 0;
  // Exactly one of the two displays is on: with a converter its voltage is drawn, without one the
  // MPP. Both flags depend on the same test, so a change to one must be mirrored in the other.
  bStudy.ShowOper = aConverter != nullptr;
  bStudy.ShowMPP = aConverter == nullptr;
}

// A click (its release) on a widget, told to aOnClick; the widget keeps the event.
class TPCClickFilter : public QObject {
 public:
  // The parent owns the filter through the usual QObject tree. Constructing it watches nothing
  // yet: the caller still has to pass it to installEventFilter on the widget. The callback must
  // not be empty, since it is called without a test and an empty std::function throws.
  TPCClickFilter(QObject* aParent, std::function<void()> aOnClick) : QObject(aParent), fOnClick(std::move(aOnClick)) {}

 protected:
  // Reacts to the release of whichever mouse button, not to the press. Returning false lets the
  // event go on to the watched widget, so its own mouse handling keeps working.
  bool eventFilter(QObject*, QEvent* aEvent) override {
    if (aEvent->type() == QEvent::MouseButtonRelease) fOnClick();
    return false;
  }

 private:
  std::function<void()> fOnClick;
};

// The voltage tool, given its starting study once it has filled its lists.
class TPCVoltageGraphForm : public TVoltageOptimiseForm {
 public:
  using TVoltageOptimiseForm::TVoltageOptimiseForm;
  // May be left empty, in which case the tool starts just as its base class does. It is set before
  // the form is executed or shown, since it runs from OnExecute.
  std::function<void(TVoltageOptimiseForm&)> Presets;

 protected:
  // The base class goes first because the presets select items by their text in the module and
  // meteo lists: run earlier, they would search lists not yet filled and find nothing to select.
  void OnExecute() override {
    TVoltageOptimiseForm::OnExecute();
    if (Presets) Presets(*this);
  }
};

// An edit at most 80 pixels wide, as every edit of the pump controller's pages (a row names its edit itself). The
// rows' labels keep the names they have always had, the role + "Label" and + "ULabel" (NameRowLabels).
QLineEdit* PCEdit(QWidget* aParent, const QString& aName = {}) {
  // Rows call this without a name, as AddRow receives the name for them. An edit put straight into
  // a grid, such as NbCascPumpsEdit, must pass its own name here, or the binding code could not
  // find it later.
  auto* e = new QLineEdit(aParent);
  e->setObjectName(aName);
  e->setMaximumWidth(80);
  return e;
}
// A page's first line: its "Description" caption beside the device's manufacturer and model.
void PCDescriptionLine(QWidget* aPage, QBoxLayout* aLayout, const QString& aDescr, const QString& aComment) {
  // The comment label takes the stretch, so a long manufacturer and model text gets the free width
  // while the caption keeps its own. The StoreVar methods of the pages write that second label at
  // each refresh.
  auto* line = new QHBoxLayout;
  line->addWidget(NewNamed<QLabel>(aPage, aDescr));
  line->addWidget(NewNamed<QLabel>(aPage, aComment), 1);
  aLayout->addLayout(line);
}
// A row shown or hidden whole, with the default box beside it when it has one.
void PCShowRow(TFormAnc& aForm, QWidget* aPage, const QString& aRole, bool aShown) {
  // Works purely from the naming rule of the rows: role "VOutMin" leads to "VOutMinEdit", and to
  // "VOutMinCheckB" if such a widget exists. A row whose edit does not follow the rule cannot be
  // shown or hidden through this function.
  aForm.SetRowVisible(aPage->findChild<QLineEdit*>(aRole + QStringLiteral("Edit")), aShown);
  if (auto* w = aPage->findChild<QWidget*>(aRole + QStringLiteral("CheckB"))) w->setVisible(aShown);
}
// Looks a widget up by type and object name below the page. It gives null if the name or the type
// does not match, and nearly all callers use the result at once, so a widget renamed in a Build
// method must be renamed in the matching DefVar and StoreVar methods too.
template <class T>
T* PCFind(QWidget* aPage, const char* aName) {
  return aPage->findChild<T*>(QLatin1String(aName));
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// General page

void TPumpControllerForm::BuildGeneralPage() {
  // Creates the widgets and their layout without reading the controller. DefVarGeneral later finds
  // them by object name to bind them, and StoreVarGeneral decides what the category shows. All the
  // category groups are therefore created here, whatever the device, and the names given are a
  // contract between the three methods.
  QWidget* page = Page("GeneralTab");
  auto* layout = new QVBoxLayout(page);
  auto* ident = new QGridLayout;
  ident->addWidget(NewNamed<QLabel>(page, QStringLiteral("TypeRegulLabel")), 0, 0);
  fTypeCombo = new QComboBox(page);
  fTypeCombo->setObjectName(QStringLiteral("TypeRegulCBox"));
  ident->addWidget(fTypeCombo, 0, 1, 1, 3);
  const char* const names[4] = {"Model", "Manufacturer", "File", "DataSource"};
  for (int i = 0; i < 4; ++i) {
    ident->addWidget(NewNamed<QLabel>(page, QLatin1String(names[i]) + QStringLiteral("Label")), 1 + i / 2, (i % 2) * 2);
    auto* e = new QLineEdit(page);
    e->setObjectName(QLatin1String(names[i]) + QStringLiteral("Edit"));
    ident->addWidget(e, 1 + i / 2, (i % 2) * 2 + 1);
  }
  ident->addWidget(NewNamed<QLabel>(page, QStringLiteral("TechnologyLabel")), 3, 0);
  auto* tech = new QComboBox(page);
  tech->setObjectName(QStringLiteral("TechnologyCBox"));
  ident->addWidget(tech, 3, 1);
  ident->addWidget(NewNamed<QLabel>(page, QStringLiteral("DataDisplayLabel")), 3, 2);
  auto* disp = new QComboBox(page);
  disp->setObjectName(QStringLiteral("DisplayCBox"));
  ident->addWidget(disp, 3, 3);
  ident->addWidget(NewNamed<QCheckBox>(page, QStringLiteral("DefaultDeviceCheckB")), 4, 0, 1, 2);
  ident->addWidget(NewNamed<QLabel>(page, QStringLiteral("DefaultRegulLabel")), 4, 2, 1, 2);
  // Where the device comes from and whether it is still sold.
  ident->addWidget(NewNamed<QLabel>(page, QStringLiteral("OrigDatabaseLabel")), 5, 1);
  ident->addWidget(NewNamed<QLabel>(page, QStringLiteral("AvailabilityLabel")), 5, 3);
  layout->addLayout(ident);
  auto* row = new QHBoxLayout;
  auto* protect = new QGroupBox(page);
  protect->setObjectName(QStringLiteral("PumpProtecGroupB"));
  auto* pg = new QGridLayout(protect);
  pg->addWidget(NewNamed<QLabel>(protect, QStringLiteral("DirCoupled1InfoLabel")), 0, 0, 1, 4);
  pg->addWidget(NewNamed<QLabel>(protect, QStringLiteral("PCUGeneralInfoLabel")), 1, 0, 1, 4);
  // Each role is the stem of several object names: "DirCMaxPower" yields "DirCMaxPowerCheckB",
  // "DirCMaxPowerEdit" and the row's labels. DefVarGeneral and StoreVarGeneral rebuild the same
  // names from the same stems.
  const struct {
    const char* Role;
    const char* Caption;
    tUnitIdent Unit;
  } prot[3] = {{"DirCMaxPower", "Power", uiW}, {"DirCMaxVoltage", "Voltage", uiV}, {"DirCMaxCurrent", "Current", uiA}};
  for (int i = 0; i < 3; ++i) {
    pg->addWidget(NewNamed<QCheckBox>(protect, (std::string(prot[i].Role) + "CheckB").c_str()), 2 + i, 0);
    NameRowLabels(*this,
                  AddRow(pg, 2 + i, {prot[i].Caption, toCapital}, PCEdit(pg->parentWidget()), prot[i].Unit,
                         QLatin1String(prot[i].Role) + QStringLiteral("Edit"), 1),
                  QLatin1String(prot[i].Role));
  }
  auto* lim = new QHBoxLayout;
  // These two buttons stand for the two states of one bit: DefVarGeneral binds both to
  // kPmpRegBitProtectLim, the second one inverted.
  lim->addWidget(NewNamed<QRadioButton>(protect, QStringLiteral("LimRadioB")));
  lim->addWidget(NewNamed<QRadioButton>(protect, QStringLiteral("CutRadioB")));
  pg->addLayout(lim, 5, 0, 1, 4);
  pg->addWidget(NewNamed<QLabel>(protect, QStringLiteral("DirCoupled2InfoLabel")), 6, 0, 1, 4);
  int r = 7;
  // The main switch and the temperature protection are a pump's equipment the simulation does not model: said
  // beside their boxes.
  const struct {
    const char* Box;
    const char* Info;
  } protections[4] = {{"MainSwichCheckB", "MainSwichInfoLabel"},
                      {"TankLevelCheckB", nullptr},
                      {"InletLevelCheckB", nullptr},
                      {"MaxTempCheckB", "MaxTempInfoLabel"}};
  for (const auto& p : protections) {
    auto* line = new QHBoxLayout;
    line->addWidget(NewNamed<QCheckBox>(protect, p.Box));
    // Entries with a null Info get no label at all, so code looking for one beside the tank and
    // inlet boxes would find nothing.
    if (p.Info != nullptr) line->addWidget(NewNamed<QLabel>(protect, QLatin1String(p.Info)));
    line->addStretch(1);
    pg->addLayout(line, r++, 0, 1, 4);
  }
  // The rows stand at the group's top whatever height the page gives it.
  pg->setRowStretch(r, 1);
  row->addWidget(protect, 1);
  // The right column stacks the groups that depend on the category: PCU, booster, cascading,
  // reconfiguration and battery. StoreVarGeneral hides those that do not apply, and the final
  // stretch keeps the remaining ones at the top.
  auto* right = new QVBoxLayout;
  auto* pcu = new QGroupBox(page);
  pcu->setObjectName(QStringLiteral("PCUGroupB"));
  auto* ug = new QVBoxLayout(pcu);
  ug->addWidget(NewNamed<QRadioButton>(pcu, QStringLiteral("PCUDefinedHereRadioB")));
  ug->addWidget(NewNamed<QRadioButton>(pcu, QStringLiteral("PCUWithPumpRadioB")));
  ug->addWidget(ComponentHelpButton(pcu, *this, kPCHelpPCU, "PCUDefinitionHelpBtn"), 0, Qt::AlignRight);
  right->addWidget(pcu);
  auto* booster = new QGroupBox(page);
  booster->setObjectName(QStringLiteral("BoosterGroupB"));
  (new QVBoxLayout(booster))->addWidget(NewNamed<QLabel>(booster, QStringLiteral("BoosterInfoLabel")));
  right->addWidget(booster);
  auto* casc = new QGroupBox(page);
  casc->setObjectName(QStringLiteral("CascadingGroupB"));
  auto* cascLayout = new QVBoxLayout(casc);
  // The command strategy, then the thresholds that switch the pumps on in turn.
  auto* strategy = NewNamed<QGroupBox>(casc, QStringLiteral("CascStrategyGroupB"));
  // The two strategy buttons have a group box of their own, so Qt's automatic exclusion between
  // sibling radio buttons stays limited to this pair.
  auto* sg = new QHBoxLayout(strategy);
  sg->addWidget(NewNamed<QRadioButton>(strategy, QStringLiteral("CascadeIrradRadioB")));
  sg->addWidget(NewNamed<QRadioButton>(strategy, QStringLiteral("CascadePowerRadioB")));
  cascLayout->addWidget(strategy);
  auto* thresholds = NewNamed<QGroupBox>(casc, QStringLiteral("CascThresholdsGroupB"));
  cascLayout->addWidget(thresholds);
  auto* cg = new QGridLayout(thresholds);
  cg->addWidget(NewNamed<QLabel>(thresholds, QStringLiteral("NCascPumpLabel")), 1, 0);
  cg->addWidget(PCEdit(thresholds, QStringLiteral("NbCascPumpsEdit")), 1, 1);
  QToolButton* up = PVModelArrow(thresholds, true);
  up->setObjectName(QStringLiteral("NbCascPumpsUpBtn"));
  QToolButton* down = PVModelArrow(thresholds, false);
  down->setObjectName(QStringLiteral("NbCascPumpsDownBtn"));
  cg->addWidget(up, 1, 2);
  cg->addWidget(down, 1, 3);
  // The cascade's unit follows its kind (irradiance or power), written by the refresh.
  const char* const cascKeys[3] = {"PumpNo1UpTo", "PumpNo2UpTo", "PumpNo3UpTo"};
  // The role numbers start at 1 while the controller's array starts at 0: i = 0 creates
  // "CascPump1Edit", which DefVarGeneral binds to CascThresh[0].
  for (int i = 0; i < 3; ++i)
    NameRowLabels(*this,
                  AddRow(cg, 2 + i, cascKeys[i], PCEdit(cg->parentWidget()), TRowUnit::Later(),
                         QStringLiteral("CascPump%1").arg(i + 1) + QStringLiteral("Edit")),
                  QStringLiteral("CascPump%1").arg(i + 1));
  right->addWidget(casc);
  auto* reconfig = new QGroupBox(page);
  reconfig->setObjectName(QStringLiteral("ReconfigGroupB"));
  auto* rg = new QGridLayout(reconfig);
  NameRowLabels(
      *this, AddRow(rg, 0, "CommutationThreshold", PCEdit(rg->parentWidget()), uiW_m2, QStringLiteral("ReconfigEdit")),
      QStringLiteral("Reconfig"));
  // The threshold's optimisation is offered, and says it is not there yet.
  auto* optim = NewNamed<QPushButton>(reconfig, QStringLiteral("ReconfigOptimBtn"));
  rg->addWidget(optim, 0, 3);
  connect(optim, &QPushButton::clicked, this, [this] {
    MessageBoxSafe(QStringLiteral("Sorry: not yet implemented !"), UiText("Info"), kMbInformationOk);
  });
  // What the commutation threshold switches.
  for (int i = 0; i < 3; ++i) {
    auto* info = NewNamed<QLabel>(reconfig, QStringLiteral("ReconfigInfo%1Label").arg(i + 1));
    info->setWordWrap(true);
    rg->addWidget(info, 1 + i, 0, 1, 3);
  }
  right->addWidget(reconfig);
  auto* batt = new QGroupBox(page);
  batt->setObjectName(QStringLiteral("BatteryGroupB"));
  auto* bg = new QGridLayout(batt);
  NameRowLabels(*this,
                AddRow(bg, 0, {"PumpingThreshold", toCapital}, PCEdit(bg->parentWidget()), uiW_m2,
                       QStringLiteral("BatteryGEffEdit")),
                QStringLiteral("BatteryGEff"));
  // Not bound in DefVarGeneral with the other boxes: StoreVarGeneral attaches it to the irradiance
  // threshold the first time a battery buffer category is displayed.
  bg->addWidget(NewNamed<QCheckBox>(batt, QStringLiteral("BatteryGEffCheckB")), 0, 3);
  // How the battery and the threshold share the pump's running.
  for (int i = 0; i < 3; ++i) {
    auto* info = NewNamed<QLabel>(batt, QStringLiteral("BattBuffInfo%1Label").arg(i + 1));
    info->setWordWrap(true);
    bg->addWidget(info, 1 + i, 0, 1, 4);
  }
  right->addWidget(batt);
  right->addStretch(1);
  row->addLayout(right, 1);
  layout->addLayout(row, 1);
  // Starts hidden. StoreVarGeneral shows the panel when the controller's check returns an error or
  // a warning, and hides it again once the check has nothing to report.
  fWarningPanel = new QWidget(page);
  fWarningPanel->setObjectName(QStringLiteral("WarningPanel"));
  fWarningPanel->setStyleSheet(QLatin1String(kComponentWarningPanelStyle));
  fWarningPanel->setAutoFillBackground(true);
  auto* wl = new QVBoxLayout(fWarningPanel);
  fWarning = NewNamed<QLabel>(fWarningPanel, QStringLiteral("WarningLabel"));
  fWarning->setWordWrap(true);
  wl->addWidget(fWarning);
  fWarningPanel->hide();
  layout->addWidget(fWarningPanel);
}

// Fills the lists and binds the page's widgets to the controller's fields. BuildGeneralPage must
// have run, since the widgets are fetched by name. The bindings refer to the fields of the present
// PmpController object, so that object has to stay in place for as long as they are used.
void TPumpControllerForm::DefVarGeneral() {
  TTransferController& t = TransferController();
  TPmpController& c = *PmpController;
  QWidget* page = Page("GeneralTab");
  {
    // Clearing and filling a combo box changes its current item, which would emit signals as if
    // the user had chosen a category. They are held back until the end of this block.
    const QSignalBlocker block(fTypeCombo);
    fTypeCombo->clear();
    // The two headers shift the positions, so an item's index is not its category: category 1 is
    // at index 1 but category 10 is at index 11, after the second header at index 10. The category
    // is carried as the item's data, and the headers carry 0.
    for (int k = 1; k <= 13; ++k) {
      if (k == 1 || k == 10) {
        fTypeCombo->addItem(QStringLiteral("*** ") + UiText(k == 1 ? "ForDCMotorPumps" : "ForACMotorPumps"), 0);
        // A header is no choice: the keys and the list pass over it.
        if (auto* m = qobject_cast<QStandardItemModel*>(fTypeCombo->model()))
          m->item(fTypeCombo->count() - 1)->setFlags(Qt::NoItemFlags);
      }
      fTypeCombo->addItem(QString::fromStdString(TypeRegulPmpText(static_cast<tTypeRegulPmp>(k))), k);
    }
  }
  // The lambdas capture c by reference, which refers to the controller itself and not to the local
  // name, so they stay valid after this method returns but not after the controller is destroyed.
  t.AddRecEnum(kPCTypeId, [&c] { return static_cast<int>(c.TypeRegulPmp); },
               [&c](int v) { c.TypeRegulPmp = static_cast<tTypeRegulPmp>(v); }, fTypeCombo);
  t.AddRecString(kPCModelId, 40, c.Commercial->Model, PCFind<QLineEdit>(page, "ModelEdit"));
  t.AddRecString(kPCManufacturerId, 40, c.Commercial->Manufacturer, PCFind<QLineEdit>(page, "ManufacturerEdit"));
  t.AddRecFileName(kPCFileId, 50, "RLP", c.NomF, PCFind<QLineEdit>(page, "FileEdit"));
  t.AddRecString(kPCDataSourceId, 50, c.Commercial->DataSource, PCFind<QLineEdit>(page, "DataSourceEdit"));
  t.AddRecBit(kPCUniversalId, kPmpCtlBitUniversal, c.Calcul, PCFind<QCheckBox>(page, "DefaultDeviceCheckB"));
  // Without an environment manager the program counts as not being in debug mode. Exactly one of
  // the two widgets is shown: the box to change the universal bit in debug mode, the plain label
  // otherwise.
  const bool debug = TEnvManager::Instance() != nullptr && TEnvManager::Instance()->Debug();
  PCFind<QWidget>(page, "DefaultDeviceCheckB")->setVisible(debug);
  PCFind<QWidget>(page, "DefaultRegulLabel")->setVisible(!debug);
  auto* tech = PCFind<QComboBox>(page, "TechnologyCBox");
  // A controller whose technology, display or battery technology is not set keeps "none": without that item its
  // OK would be refused on a value the user never typed.
  tech->addItem(QString(), 0);
  // The item data is the enumeration's own value, 1 to 14, with 0 for the empty item added first.
  // The binding thus does not depend on the order of the list.
  for (int k = 1; k <= 14; ++k) tech->addItem(QString::fromStdString(RegTechnolText(static_cast<tRegTechnol>(k))), k);
  t.AddRecEnum(kPCTechnologyId, [&c] { return static_cast<int>(c.RegTechnol); },
               [&c](int v) { c.RegTechnol = static_cast<tRegTechnol>(v); }, tech);
  auto* disp = PCFind<QComboBox>(page, "DisplayCBox");
  disp->addItem(QString(), 0);
  for (int k = 1; k <= 5; ++k) disp->addItem(QString::fromStdString(RegDisplayText(static_cast<tRegDisplay>(k))), k);
  t.AddRecEnum(kPCDisplayId, [&c] { return static_cast<int>(c.RegDisplay); },
               [&c](int v) { c.RegDisplay = static_cast<tRegDisplay>(v); }, disp);
  // One line per flag kept in Calcul, linking the binding's identifier, the bit and the box. A
  // further protection needs its box created in BuildGeneralPage under the same name as here.
  const struct {
    int Id;
    int Bit;
    const char* Box;
  } bits[] = {{kPCMaxPowerBitId, kPmpRegBitMaxPower, "DirCMaxPowerCheckB"},
              {kPCMaxVoltageBitId, kPmpRegBitMaxVoltage, "DirCMaxVoltageCheckB"},
              {kPCMaxCurrentBitId, kPmpRegBitMaxCurrent, "DirCMaxCurrentCheckB"},
              {kPCTempBitId, kPmpRegBitTempProtect, "MaxTempCheckB"},
              {kPCMainSwitchBitId, kPmpRegBitMainSwitch, "MainSwichCheckB"},
              {kPCTankBitId, kPmpRegBitTankFull, "TankLevelCheckB"},
              {kPCInletBitId, kPmpRegBitLowInLevel, "InletLevelCheckB"}};
  for (const auto& b : bits) t.AddRecBit(b.Id, static_cast<uint8_t>(b.Bit), c.Calcul, PCFind<QCheckBox>(page, b.Box));
  // Both radio buttons show the same bit, this one inverted: bit clear checks "defined here", bit
  // set checks "with pump". Neither has a state of its own that could disagree with the other.
  t.AddRecBit(kPCDefinedHereId, kPmpCtlBitConvInPump, c.Calcul, PCFind<QRadioButton>(page, "PCUDefinedHereRadioB"),
              tcoInvert);
  t.AddRecBit(kPCWithPumpId, kPmpCtlBitConvInPump, c.Calcul, PCFind<QRadioButton>(page, "PCUWithPumpRadioB"));
  t.AddRecReal(kPCMaxPowerId, 6, 0, 0, 0, 1, c.PMaxPompe, PCFind<QLineEdit>(page, "DirCMaxPowerEdit"), tcoNAValue);
  t.AddRecReal(kPCMaxVoltageId, 6, 0, 0, 0, 1, c.VMaxPompe, PCFind<QLineEdit>(page, "DirCMaxVoltageEdit"),
               tcoNAValue);
  t.AddRecReal(kPCMaxCurrentId, 6, 0, 0, 0, 1, c.IMaxPompe, PCFind<QLineEdit>(page, "DirCMaxCurrentEdit"),
               tcoNAValue);
  // The same pairing as for the PCU buttons: the bit set means limiting, the bit clear means
  // cutting.
  t.AddRecBit(kPCLimId, kPmpRegBitProtectLim, c.Calcul, PCFind<QRadioButton>(page, "LimRadioB"));
  t.AddRecBit(kPCCutId, kPmpRegBitProtectLim, c.Calcul, PCFind<QRadioButton>(page, "CutRadioB"), tcoInvert);
  // The cascade strategy is one choice over two bits: the display follows the power bit, and a choice sets its own
  // bit and clears the other, since the simulation asks for irradiance levels first and a stored file may have both.
  auto* irrad = PCFind<QRadioButton>(page, "CascadeIrradRadioB");
  auto* power = PCFind<QRadioButton>(page, "CascadePowerRadioB");
  const auto calcul = [&c] { return c.Calcul; };
  // The whole word is stored first and the irradiance bit is then derived from the power bit just
  // written, so the order matters. Choosing power sets the power bit and clears the irradiance
  // one; choosing irradiance, which is bound inverted, clears the power bit and sets the
  // irradiance one. After a choice the two can no longer be both set or both clear.
  const auto choose = [&c](uint32_t aCalcul) {
    c.Calcul = aCalcul;
    c.SetBit(kPmpRegBitIrradCascade, !c.Bit(kPmpRegBitPowerCascade));
  };
  // Both buttons read and write through the same two functions and name the same bit. Binding the
  // second one to the irradiance bit would let a file holding both bits check the two buttons at
  // once.
  t.AddRecBit<uint32_t>(kPCCascPowerId, kPmpRegBitPowerCascade, calcul, choose, power);
  t.AddRecBit<uint32_t>(kPCCascIrradId, kPmpRegBitPowerCascade, calcul, choose, irrad, tcoInvert);
  // The count is limited to 1 to 3, matching the three threshold rows of the page and the three
  // array entries bound below. The arrows change it by 1.
  t.AttachUpDown(t.AddRecWord(kPCNCascId, 3, 1, 3, c.NCascThresh, PCFind<QLineEdit>(page, "NbCascPumpsEdit")),
                 PCFind<QToolButton>(page, "NbCascPumpsUpBtn"), PCFind<QToolButton>(page, "NbCascPumpsDownBtn"), 1,
                 true);
  // The identifiers are kPCCascThreshId and the two numbers after it, so no other binding may use
  // those two.
  for (int i = 0; i < 3; ++i)
    t.AddRecReal(kPCCascThreshId + i, 6, 0, 0, 0, 1, c.CascThresh[static_cast<size_t>(i)],
                 page->findChild<QLineEdit*>(QStringLiteral("CascPump%1Edit").arg(i + 1)), tcoNAValue);
  // The threshold has one binding but two possible edits. It begins on the reconfiguration group's
  // edit, and StoreVarGeneral moves it to the battery group's edit when that group is the one
  // displayed.
  t.AddRecReal(kPCGEffThreshId, 6, 0, 0, 0, 1, c.GEffThresh, PCFind<QLineEdit>(page, "ReconfigEdit"));
}

// Brings the page in line with the controller: which groups and rows the category shows, what a
// universal device locks, the units and the verification message. It relies on the bindings made
// in DefVarGeneral, and each state is set in both directions, so a category or a bit changed back
// restores the earlier display.
void TPumpControllerForm::StoreVarGeneral() {
  TPmpController& c = *PmpController;
  TTransferController& t = TransferController();
  QWidget* page = Page("GeneralTab");
  // Derived once from the category, this view supplies both the group to show on the right and
  // whether the PCU group replaces the direct coupling rows.
  const TPmpCtlCategoryView view = PmpCtlCategoryView(c.TypeRegulPmp);
  PCFind<QLabel>(page, "OrigDatabaseLabel")->setText(QString::fromStdString(c.IsOriginalDBStr()));
  PCFind<QLabel>(page, "AvailabilityLabel")
      ->setText(c.Commercial ? QString::fromStdString(c.Commercial->AvailabilityStr()) : QString());
  // The four tests compare a single value with four different groups, so no more than one of these
  // boxes is visible. A category with none of these groups leaves them all hidden.
  PCFind<QWidget>(page, "BoosterGroupB")->setVisible(view.Group == TPmpCtlGroup::Booster);
  PCFind<QWidget>(page, "CascadingGroupB")->setVisible(view.Group == TPmpCtlGroup::Cascading);
  PCFind<QWidget>(page, "ReconfigGroupB")->setVisible(view.Group == TPmpCtlGroup::Reconfig);
  PCFind<QWidget>(page, "BatteryGroupB")->setVisible(view.Group == TPmpCtlGroup::BatteryBuffer);
  // The protections group's height and its temperature row's place follow from the rows the category shows: the
  // page's layout stacks them, where a hand-placed form would move them by fixed pixel sizes.
  PCFind<QWidget>(page, "PCUGroupB")->setVisible(view.PCUGroup);
  // The two direct coupling texts and the PCU text exclude each other: PCUGroup decides for all of
  // them together with the PCU box above.
  PCFind<QWidget>(page, "DirCoupled1InfoLabel")->setVisible(!view.PCUGroup);
  PCFind<QWidget>(page, "PCUGeneralInfoLabel")->setVisible(view.PCUGroup);
  PCFind<QWidget>(page, "DirCoupled2InfoLabel")->setVisible(!view.PCUGroup);
  // The pump threshold of irradiance is typed where the category shows it.
  if (TTransferControl* g = t.TableTransfer().GetItemByID(kPCGEffThreshId)) {
    if (c.TypeRegulPmp == rpReconfig) t.MoveControl(kPCGEffThreshId, PCFind<QLineEdit>(page, "ReconfigEdit"));
    if (view.Group == TPmpCtlGroup::BatteryBuffer) {
      t.MoveControl(kPCGEffThreshId, PCFind<QLineEdit>(page, "BatteryGEffEdit"));
      // The default of 500 W/m² and its box are attached once only. The page remembers it in a
      // dynamic property, which reads as false while it has not been set, so later refreshes and
      // returns to this category skip the step.
      if (!page->property("GEffDefault").toBool()) {
        t.SetDefault(g, PCFind<QCheckBox>(page, "BatteryGEffCheckB"), 500);
        page->setProperty("GEffDefault", true);
      }
    }
  }

  // A universal device does not have its own limits typed in: the flag disables the limits and the
  // cascade count and hides the technology and display lists, each time through the same test so
  // that clearing the bit gives them back.
  const bool universal = c.Bit(kPmpCtlBitUniversal);
  const struct {
    const char* Role;
    int Bit;
  } prot[] = {{"DirCMaxPower", kPmpRegBitMaxPower},
              {"DirCMaxVoltage", kPmpRegBitMaxVoltage},
              {"DirCMaxCurrent", kPmpRegBitMaxCurrent}};
  for (const auto& p : prot) {
    QLineEdit* edit = page->findChild<QLineEdit*>(QLatin1String(p.Role) + QStringLiteral("Edit"));
    // A limit's value is shown only if its own box is ticked and the category has no PCU. The box
    // itself depends on the category alone, since it must remain reachable to bring the row back.
    SetRowVisible(edit, c.Bit(p.Bit) && !view.PCUGroup);
    // The edit is greyed with its caption and unit so that the row reads as one. The null test
    // covers a row lacking one of these.
    for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(RowCaption(edit)),
                       static_cast<QWidget*>(RowUnit(edit))})
      if (w != nullptr) w->setEnabled(!universal);
    if (auto* b = page->findChild<QWidget*>(QLatin1String(p.Role) + QStringLiteral("CheckB"))) {
      b->setVisible(!view.PCUGroup);
      b->setEnabled(!universal);
    }
  }
  for (const char* n : {"TechnologyLabel", "TechnologyCBox", "DataDisplayLabel", "DisplayCBox"})
    PCFind<QWidget>(page, n)->setVisible(!universal);
  for (const char* n : {"PCUDefinedHereRadioB", "PCUWithPumpRadioB", "NbCascPumpsEdit", "NbCascPumpsUpBtn",
                        "NbCascPumpsDownBtn"})
    PCFind<QWidget>(page, n)->setEnabled(!universal);
  // The sentence ends according to the bit that the input page's MultConverterCheckB sets, so a
  // change there alters this text on the General page at the next refresh.
  QString info = UiText("ControlShouldEnsure") + QLatin1Char(' ') +
                 UiText(c.Bit(kPmpCtlBitConvPerPump) ? "OnEachControlledPump" : "OnGlobalPumpSet");
  if (!info.endsWith(QLatin1Char('.'))) info += QStringLiteral(". ");
  PCFind<QLabel>(page, "DirCoupled2InfoLabel")->setText(info);
  // The first threshold is never hidden here. With a count of 2 the second row shows and the third
  // is hidden; a count of 1 hides both.
  for (int i = 2; i <= 3; ++i) PCShowRow(*this, page, QStringLiteral("CascPump%1").arg(i), c.NCascThresh >= i);
  // The three rows were created without a fixed unit. It is written here at each refresh because
  // choosing the other strategy turns the same numbers from W into W/m², or back. The stored
  // values are not converted.
  const tUnitIdent cascUnit = c.UsesPowerCascade() ? uiW : uiW_m2;
  for (int i = 1; i <= 3; ++i)
    if (QLabel* l = RowUnit(page->findChild<QLineEdit*>(QStringLiteral("CascPump%1Edit").arg(i))))
      l->setText(ComponentUnit(cascUnit));
  // The controller is checked again at each refresh, so the message follows the edits. The colour
  // comes from the severity of the result and the panel's visibility from the same record, so
  // text, colour and panel agree.
  const tErrorRec rec = c.VerifPumpController(VerifOptions, ecNone, nullptr);
  fWarning->setText(QString::fromStdString(rec.EMessage));
  QPalette pal = fWarning->palette();
  pal.setColor(QPalette::WindowText, ComponentSeverityColor(rec));
  fWarning->setPalette(pal);
  fWarningPanel->setVisible(rec.HasErrorOrWarning());
}

// ---------------------------------------------------------------------------------------------------------------
// Input converter page

void TPumpControllerForm::BuildInputPage() {
  // Builds the input and output groups, the efficiency figures and the voltage drawing that takes
  // the place of the last two. The drawing and its buttons are created along with them for a
  // device opened outside a variant too, and StoreVarInput chooses by ViewVoltagePlot which side
  // is visible.
  QWidget* page = Page("MPPTTab");
  auto* layout = new QVBoxLayout(page);
  PCDescriptionLine(page, layout, QStringLiteral("DescrMPPTLabel"), QStringLiteral("CommentMPPTLabel"));
  auto* row = new QHBoxLayout;
  auto* in = new QGroupBox(page);
  in->setObjectName(QStringLiteral("MPPTInputGroupB"));
  auto* ig = new QGridLayout(in);
  int r = 0;
  // The first input voltage's caption follows the converter's mode (InputVoltageCaption).
  const struct {
    const char* Role;
    const char* Caption;
    tUnitIdent Unit;
  } inRows[] = {{"VMPPMin", "MinimumMPPVoltage", uiV},
                {"VMPPMax", "MaximumMPPVoltage", uiV},
                {"VAbsMax", "MaximumArrayVoltage", uiV},
                {"CurrMax", "MaximumInputCurrent", uiA},
                {"PSeuil", "PowerThreshold", uiW}};
  for (const auto& n : inRows)
    NameRowLabels(*this,
                  AddRow(ig, r++, {n.Caption, toCapital}, PCEdit(ig->parentWidget()), n.Unit,
                         QLatin1String(n.Role) + QStringLiteral("Edit")),
                  QLatin1String(n.Role));
  // The default boxes of the input voltages (from the variant's array or its pump).
  ig->addWidget(NewNamed<QCheckBox>(in, QStringLiteral("VMPPMinCheckB")), 0, 3);
  ig->addWidget(NewNamed<QCheckBox>(in, QStringLiteral("VMPPMaxCheckB")), 1, 3);
  // Beside the two boxes when their defaults are the window of the pump's own converter, not the array's.
  ig->addWidget(NewNamed<QLabel>(in, QStringLiteral("PumpDefLabel")), 0, 4, 2, 1);
  row->addWidget(in, 1);
  auto* right = new QVBoxLayout;
  auto* out = new QGroupBox(page);
  out->setObjectName(QStringLiteral("OutputSideGroupB"));
  auto* og = new QGridLayout(out);
  // The counter starts again at 0 because the output group has its own grid. From here on it also
  // numbers the lines of the current, the maximum power and the two hidden groups.
  r = 0;
  const struct {
    const char* Role;
    TTextKey Caption;
    tUnitIdent Unit;
  } outRows[] = {{"VOutNom", {"NominalOutputVoltage"}, uiV},
                 {"VOutMin", {"MinimumOutputVoltage", toCapital}, uiV},
                 {"VOutMax", {"MaximumOutputVoltage", toCapital}, uiV},
                 {"PNom", {"NominalOutputPower", toCapital}, uiW}};
  for (const auto& n : outRows)
    NameRowLabels(
        *this,
        AddRow(og, r++, n.Caption, PCEdit(og->parentWidget()), n.Unit, QLatin1String(n.Role) + QStringLiteral("Edit")),
        QLatin1String(n.Role));
  // The nominal output current, a value shown only.
  NameRowLabels(
      *this,
      AddRow(og, r++, {"NominalOutputCurrent", toCapital}, new QLabel(out), uiA, QStringLiteral("CurrentOutVLabel")),
      QStringLiteral("CurrentOut"));
  // The maximum output power and the behaviours at the nominal power and at the voltage limits are the
  // converter's, kept in its file; a pump controller is never set by them, so they stay hidden and unbound.
  QLineEdit* pMax = PCEdit(og->parentWidget());
  NameRowLabels(*this, AddRow(og, r++, {"MaximumOutputPower", toCapital}, pMax, uiW, QStringLiteral("PMaxEdit")),
                QStringLiteral("PMax"));
  SetRowVisible(pMax, false);
  // The lambda takes r by reference, so each call uses the next free line and advances it: two
  // calls give the two groups consecutive lines. The stem keeps the names apart, for example
  // "CompPMaxLimRadioB" and "CompVMaxLimRadioB".
  const auto behaviour = [out, og, &r](const char* aName, const char* aStem) {
    auto* g = new QGroupBox(out);
    g->setObjectName(QLatin1String(aName));
    auto* gl = new QVBoxLayout(g);
    for (const char* item : {"LimRadioB", "CutRadioB"})
      gl->addWidget(NewNamed<QRadioButton>(g, QLatin1String(aStem) + QLatin1String(item)));
    og->addWidget(g, r++, 0, 1, 3);
    g->hide();
  };
  behaviour("CompPMaxGroup", "CompPMax");
  behaviour("CompVMaxGroup", "CompVMax");
  right->addWidget(out);
  auto* eff = new QGroupBox(page);
  eff->setObjectName(QStringLiteral("EffGroupB"));
  auto* eg = new QGridLayout(eff);
  eg->addWidget(NewNamed<QLabel>(eff, QStringLiteral("EffMaxLabel")), 0, 0);
  eg->addWidget(NewNamed<QLabel>(eff, QStringLiteral("EffMaxVLabel")), 0, 1);
  eg->addWidget(NewNamed<QLabel>(eff, QStringLiteral("EffEurLabel")), 1, 0);
  eg->addWidget(NewNamed<QLabel>(eff, QStringLiteral("EffEurVLabel")), 1, 1);
  eg->addWidget(ComponentHelpButton(eff, *this, kPCHelpEffEur, "HelpEffEurBtn"), 1, 2);
  eg->addWidget(NewNamed<QLabel>(eff, QStringLiteral("EffMaxEurILabel")), 2, 0, 1, 2);
  right->addWidget(eff);
  // The voltage optimisation of a fixed input voltage: drawn here within a variant, in place of the two groups.
  fVoltPane = new TComponentPlotPane(page, nullptr);
  fVoltPane->setObjectName(QStringLiteral("VOptimisImage"));
  fVoltPane->setMinimumHeight(260);
  // A click on the drawing is the refresh's sender: the refresh studies the voltage again, on the converter's
  // voltage as it now stands.
  fVoltPane->View()->installEventFilter(new TPCClickFilter(fVoltPane, [this] {
    // Nothing happens while the drawing is not the active display. Otherwise the pane is named as
    // sender for the length of one refresh: StoreVarInput recognises it by its object name and
    // computes again. The sender must be cleared afterwards, or later refreshes would pass for
    // clicks on the drawing.
    if (!ViewVoltagePlot) return;
    TransferController().SetActualSender(fVoltPane);
    StoreVariables();
    TransferController().ClearActualSender();
  }));
  right->addWidget(fVoltPane, 1);
  auto* graphButtons = new QHBoxLayout;
  for (const char* n : {"FullGraphBtn", "CloseGraphBtn"}) {
    auto* b = new QPushButton(page);
    b->setObjectName(QLatin1String(n));
    graphButtons->addWidget(b);
  }
  right->addLayout(graphButtons);
  right->addStretch(1);
  row->addLayout(right, 1);
  layout->addLayout(row);
  auto* optRow = new QHBoxLayout;
  for (const char* n : {"VOptimisBtn", "VOptimisHelpBtn"}) {
    auto* b = new QPushButton(page);
    b->setObjectName(QLatin1String(n));
    optRow->addWidget(b);
  }
  PCFind<QPushButton>(page, "VOptimisHelpBtn")->setText(QStringLiteral("?"));
  optRow->addStretch(1);
  layout->addLayout(optRow);
  // The true argument says that the call comes from the user, which makes the handler read the
  // edits beforehand and refresh the form afterwards. The call inside StoreVarInput passes false.
  connect(PCFind<QPushButton>(page, "VOptimisBtn"), &QPushButton::clicked, this, [this] { OnClickVOptimisation(true); });
  connect(PCFind<QPushButton>(page, "VOptimisHelpBtn"), &QPushButton::clicked, this, [this] { WHelp(kPCHelpVOptimise); });
  connect(PCFind<QPushButton>(page, "FullGraphBtn"), &QPushButton::clicked, this, [this] { OnClickFullVoltageGraph(); });
  connect(PCFind<QPushButton>(page, "CloseGraphBtn"), &QPushButton::clicked, this, [this] { OnClickCloseGraph(); });
  // Bound in DefVarInput to a bit of the pump controller, not of its converter. StoreVarInput
  // shows it only within a variant that has more than one pump.
  fMultConv = NewNamed<QCheckBox>(page, QStringLiteral("MultConverterCheckB"));
  layout->addWidget(fMultConv);
  layout->addStretch(1);
}

// Looks for the best fixed input voltage and writes it to the converter. With a variant and a
// sub-array the study is computed and drawn on the page itself; otherwise the separate tool is
// opened and its result is taken. The argument tells a button click from a call made during a
// refresh.
void TPumpControllerForm::OnClickVOptimisation(bool aFromButton) {
  // The study should see what is typed on the form, so the edits are read into the controller
  // first, and a non-zero result abandons the click before anything has changed. A call from a
  // refresh skips this step.
  if (aFromButton && TransferController().RestoreVariables() != 0) return;
  TPmpController& c = *PmpController;
  TSubArray* sa = VariantSubArray();
  double v = 0;
  if (VCalcul != nullptr && sa != nullptr) {
    ViewVoltagePlot = true;
    // The session is created at the first study and kept by the form. The meteo and the module are
    // copied into it that one time, while the plane, the module counts, the wiring and the
    // converter's voltage are set again at each call.
    if (!fVoltSession) {
      fVoltSession = std::make_unique<TVoltageOptimiseSession>();
      // Without hourly data the session gets no meteo. The study may then end without a result,
      // which the test on v at the end turns into leaving the voltage alone.
      if (const TMeteo* meteo = PCVariantMeteo(VCalcul)) {
        auto copy = std::make_unique<TMeteo>();
        copy->CopyInst(*meteo);
        fVoltSession->SetMeteo(std::move(copy));
      }
      if (sa->PVModule) {
        auto copy = std::make_unique<TPVModule>();
        copy->CopyInst(*sa->PVModule);
        fVoltSession->SetModule(std::move(copy));
      }
      // The form keeps ownership of the plot and the pane receives a plain pointer, so fVoltPlot
      // must not be replaced or released while the pane still draws it. Later studies change only
      // its Content.
      fVoltPlot = std::make_unique<TCurveSetPlot>(TCurveSetContent{}, tPlotMode::pmImage);
      fVoltPane->SetPlot(fVoltPlot.get());
    }
    TVoltageOptimiseSession& s = *fVoltSession;
    // The hand shows while the study computes, the default cursor back after it.
    struct TCursorBack {
      // The restoration sits in a destructor so that it also happens if the study throws. Qt keeps
      // override cursors on a stack, so one restore must answer each set; the guard is declared
      // right after the cursor is set for that reason.
      ~TCursorBack() { QApplication::restoreOverrideCursor(); }
    };
    QApplication::setOverrideCursor(Qt::PointingHandCursor);
    const TCursorBack back;
    PCPresetVoltageStudy(s, *sa, PCSystemConverter(VCalcul));
    // The presets must be in place before this call, as the curves, the Computed flag and the
    // optimum read below all come from it.
    s.Refresh(TVoltOptSender::vsNone);
    // The content is copied into the plot first and the pane is invalidated second; without the
    // second step the old curves would stay on the screen until something else causes a repaint.
    fVoltPlot->Content = s.Content();
    fVoltPane->Invalidate();
    // 0 stands for "no optimum". It never reaches the converter, since the assignment below asks
    // for v > 0.
    v = s.Computed ? s.OptimVoltage : 0;
  } else {
    // RunVoltageOptimisation replaces the interactive tool when it has been set. Either way the
    // value returned is handled like the optimum of the study on the page.
    v = RunVoltageOptimisation ? RunVoltageOptimisation(this) : ExecuteVoltageOptimisation(this);
  }
  // No optimum found (no meteo, no valid module): the voltage stays as it was.
  if (c.Converter && v > 0) c.Converter->VMppMin = v;
  // Only a click refreshes the form here. In the other case StoreVarInput is already running and
  // has called this method itself, so a refresh would enter it again from within.
  if (aFromButton) StoreVariables();
}

// Opens the complete tool for looking at the study. The converter's voltage is not taken from it,
// unlike in OnClickVOptimisation. On return the page goes back to its ordinary groups, whichever
// way the tool was closed.
void TPumpControllerForm::OnClickFullVoltageGraph() {
  TSubArray* sa = VariantSubArray();
  if (VCalcul == nullptr || sa == nullptr) {
    (void)(RunVoltageOptimisation ? RunVoltageOptimisation(this) : ExecuteVoltageOptimisation(this));
  } else {
    // Within a variant the tool opens on the array: its plane, modules, wiring and diode, its module chosen in the
    // tool's list, and the variant's meteo, which the user does not change there.
    TPCVoltageGraphForm tool(this);
    // Captures the sub-array pointer and the form. Both outlast the tool, which is a local
    // variable of this block and is finished before the method returns.
    tool.Presets = [this, sa](TVoltageOptimiseForm& aTool) {
      TVoltageOptimiseSession& s = aTool.Session();
      PCPresetVoltageStudy(s, *sa, PCSystemConverter(VCalcul));
      if (sa->PVModule) {
        QComboBox* modules = aTool.ModuleCombo();
        // Selecting the module in the list would otherwise signal a user's choice and start the
        // tool's own handling before the remaining presets are in place. The same is done for the
        // meteo list below.
        const QSignalBlocker block(modules);
        // The list is searched by the module's file name. If it is not there, findText gives -1
        // and the list keeps its selection, but the study still uses the array's module, because a
        // copy is handed to the session in either case.
        const int k = modules->findText(QString::fromStdString(sa->PVModule->NomF));
        if (k >= 0) modules->setCurrentIndex(k);
        // The session takes ownership of a copy, so nothing done in the tool reaches the module of
        // the project's array.
        auto copy = std::make_unique<TPVModule>();
        copy->CopyInst(*sa->PVModule);
        s.SetModule(std::move(copy));
      }
      if (const TMeteo* meteo = PCProjectMeteo(VCalcul)) {
        QComboBox* meteos = aTool.MeteoCombo();
        const QSignalBlocker block(meteos);
        const int k = meteos->findText(QString::fromStdString(meteo->NomF));
        if (k >= 0) meteos->setCurrentIndex(k);
        // The list is locked whether or not the name was found in it, since the session is given
        // this meteo directly and another choice in the list would contradict it.
        meteos->setEnabled(false);
        auto copy = std::make_unique<TMeteo>();
        copy->CopyInst(*meteo);
        s.SetMeteo(std::move(copy));
      }
      // One refresh after all the presets, so that the tool computes and displays the complete
      // starting study and not the intermediate states.
      aTool.StoreVariables(TVoltOptSender::vsOther);
    };
    // When this callback is set, the tool is shown without its modal loop and handed over to it.
    // Should the callback leave it open, it is rejected here, before the local object goes out of
    // scope.
    if (WhileVoltageGraphOpen) {
      tool.show();
      WhileVoltageGraphOpen(tool);
      if (tool.isVisible()) tool.reject();
    } else {
      (void)tool.Execute();
    }
  }
  // The flag must be cleared before the refresh, because StoreVarInput reads it to choose between
  // the drawing and the output and efficiency groups.
  ViewVoltagePlot = false;
  StoreVariables();
}

// Goes back from the drawing to the two groups. The session and its plot are kept, and so is the
// voltage already written to the converter, so a further study starts without copying the meteo
// and the module again.
void TPumpControllerForm::OnClickCloseGraph() {
  ViewVoltagePlot = false;
  StoreVariables();
}

// Binds the converter's values to the input page, then attaches the defaults the variant can
// supply. A pump controller without a Converter cannot pass here, as the pointer is dereferenced
// at once. The addresses in the table point into that converter, which must remain the same object
// while the bindings live.
void TPumpControllerForm::DefVarInput() {
  TTransferController& t = TransferController();
  TConverter& v = *PmpController->Converter;
  QWidget* page = Page("MPPTTab");
  const TTransferControlOptions o = tcoForceMinMaxNoMsg | tcoNAValue;
  // Mult is the factor from the stored value to the displayed one. It is 1 except for the nominal
  // power, kept in kW and shown in W: a PNomConv of 1.5 appears as 1500, and a typed 2200 is
  // stored as 2.2.
  const struct {
    int Id;
    const char* Edit;
    int NDec;
    double Min, Max, Mult;
    double* Var;
  } rows[] = {{kPCVMppMinId, "VMPPMinEdit", 0, 1, 2000, 1, &v.VMppMin},
              {kPCVMppMaxId, "VMPPMaxEdit", 0, 1, 5000, 1, &v.VMPPMax},
              {kPCVAbsMaxId, "VAbsMaxEdit", 0, 1, 5000, 1, &v.VAbsMax},
              {kPCIDCMaxId, "CurrMaxEdit", 1, 0, 0, 1, &v.IDCMax},
              {kPCPThreshId, "PSeuilEdit", 1, 0.1, 2000, 1, &v.PThresh},
              {kPCVOutNomId, "VOutNomEdit", 0, 1, 1000, 1, &v.VOutConv},
              {kPCVOutMinId, "VOutMinEdit", 0, 1, 1000, 1, &v.VOutMin},
              {kPCVOutMaxId, "VOutMaxEdit", 0, 1, 1000, 1, &v.VOutMax},
              {kPCPNomId, "PNomEdit", 0, 0, 0, 1000, &v.PNomConv}};
  for (const auto& r : rows)
    t.AddRecReal(r.Id, 6, r.NDec, r.Min, r.Max, r.Mult, *r.Var, page->findChild<QLineEdit*>(QLatin1String(r.Edit)), o);
  // This bit is also read by StoreVarGeneral, where it picks the wording about what the control
  // has to ensure.
  t.AddRecBit(kPCMultConvId, kPmpCtlBitConvPerPump, PmpController->Calcul, fMultConv);
  // Within a variant the input voltages have defaults: the array's, or the window of the pump's own converter.
  if (TSubArray* sa = VariantSubArray()) {
    // The present values go in as starting values, so a limit the function does not change keeps
    // the converter's own figure as its default. No default is attached if the function returns
    // false.
    double vMin = v.VMppMin, vMax = v.VMPPMax;
    if (PmpConverterInputDefaults(*sa, VariantPump(), v.ModeOper, vMin, vMax)) {
      t.SetDefault(t.TableTransfer().GetItemByID(kPCVMppMinId), PCFind<QCheckBox>(page, "VMPPMinCheckB"), vMin);
      // The maximum exists as an input only in MPPT mode. For a fixed voltage its row is hidden by
      // StoreVarInput, so it gets no default there.
      if (v.ModeOper == cvMPPT)
        t.SetDefault(t.TableTransfer().GetItemByID(kPCVMppMaxId), PCFind<QCheckBox>(page, "VMPPMaxCheckB"), vMax);
    }
  }
  // A converter within the variant's pump: its array voltage limit is the pump's, shown but never read back.
  if (const TPump* pump = VariantPump(); pump != nullptr && pump->IntegrPCU != cvNone)
    if (TTransferControl* c = t.TableTransfer().GetItemByID(kPCVAbsMaxId)) c->DisableRestore();
}

QString TPumpControllerForm::InputVoltageCaption() const {
  // A missing controller or converter counts as MPPT, so the caption can be asked for before a
  // device is loaded. Only a converter known to be in another mode changes the wording to a plain
  // DC input voltage.
  const bool mppt = PmpController == nullptr || PmpController->Converter == nullptr ||
                    PmpController->Converter->ModeOper == cvMPPT;
  return UiText(mppt ? "MinimumMPPVoltage" : "DCInputVoltage", toCapital);
}

// Refreshes the input page for the converter's mode, the pump's integrated converter, the
// universal bit and the drawing. It does more than display: it raises the converter's maximum
// output power, can rebuild the automatic profile and, while the drawing is open, can start a new
// study that changes the input voltage.
void TPumpControllerForm::StoreVarInput() {
  TPmpController& c = *PmpController;
  TConverter& v = *c.Converter;
  TTransferController& t = TransferController();
  QWidget* page = Page("MPPTTab");
  PCFind<QLabel>(page, "CommentMPPTLabel")->setText(QString::fromStdString(c.Commercial->Manuf_Model()));
  const bool mppt = v.ModeOper == cvMPPT;
  RowCaption(PCFind<QLineEdit>(page, "VMPPMinEdit"))->setText(InputVoltageCaption());
  // The one edit serves both modes, so its format is set again each time: no decimal for the MPPT
  // minimum, one for a fixed voltage. A value of 57.6 therefore shows its decimal only in the
  // fixed voltage mode. The range of 1 to 2000 is the one given in DefVarInput.
  if (auto* e = dynamic_cast<TTransferControlEdit*>(t.TableTransfer().GetItemByID(kPCVMppMinId)))
    e->SetParams(6, mppt ? 0 : 1, 1, 2000, 1);
  PCShowRow(*this, page, QStringLiteral("VMPPMax"), mppt);
  // The default boxes where a default applies: a fixed voltage, or a converter within the pump.
  const TPump* pump = VariantPump();
  // Outside a variant, or with no pump, the type is cvNone. The two MPPT tests below then fail,
  // and the first default box is left to depend on the converter's own mode.
  const tConvertType integr = pump != nullptr ? pump->IntegrPCU : cvNone;
  PCFind<QWidget>(page, "VMPPMinCheckB")->setVisible(v.ModeOper == cvDCDC || integr == cvMPPT || integr == cvDCDC);
  PCFind<QWidget>(page, "VMPPMaxCheckB")->setVisible(mppt && integr == cvMPPT);
  PCFind<QWidget>(page, "PumpDefLabel")->setVisible(mppt && integr == cvMPPT && VariantSubArray() != nullptr);
  // Both counts start at 1 for the case where PumpCounts leaves them alone. The box needs more
  // than one pump: 2 in series by 1 in parallel gives 2 and shows it, 1 by 1 hides it.
  int32_t ns = 1, np = 1;
  PumpCounts(ns, np);
  fMultConv->setVisible(VCalcul != nullptr && ns * np > 1);
  double current = 0;
  // A current that cannot be determined leaves the label blank, rather than showing the 0 the
  // variable starts with.
  PCFind<QLabel>(page, "CurrentOutVLabel")
      ->setText(PmpCtlNominalOutputCurrent(v, current) ? QString::fromStdString(ReStrSignif(current, 6, 3, 1))
                                                       : QString());
  // The maximum output power has no visible edit, so it is carried along here to stay at or above
  // the nominal power. With a maximum of 2.0, typing a nominal power of 2.2 raises it to 2.2;
  // going back to 1.5 leaves it at 2.2, because it is never lowered here.
  v.PMaxOUT = std::max(v.PMaxOUT, v.PNomConv);
  PCFind<QLabel>(page, "EffMaxVLabel")->setText(QString::fromStdString(PercentStr(v.EfficMax, 0, 1)));
  PCFind<QLabel>(page, "EffEurVLabel")->setText(QString::fromStdString(PercentStr(v.EfficEuro, 0, 1)));
  const bool universal = c.Bit(kPmpCtlBitUniversal);
  // The values of a universal device stay readable in locked edits, whereas its minimum and
  // maximum output voltages are removed from the page by the two lines after this loop.
  for (const char* n : {"VAbsMaxEdit", "CurrMaxEdit", "PSeuilEdit", "VOutNomEdit", "PNomEdit"})
    PCFind<QWidget>(page, n)->setEnabled(!universal);
  PCShowRow(*this, page, QStringLiteral("VOutMin"), !universal);
  PCShowRow(*this, page, QStringLiteral("VOutMax"), !universal);
  // The automatic profile is rebuilt when the power threshold was the edit that caused this
  // refresh. Without the sender test it would be rebuilt at each refresh, whatever had been
  // changed.
  if (v.UsesProfilAuto() && SenderIs("PSeuilEdit")) (void)v.SetAutoProfile(0, false);
  // The optimisation is offered for a fixed input voltage only; in MPPT mode the converter follows
  // the maximum power point and there is no single voltage to choose.
  for (const char* n : {"VOptimisBtn", "VOptimisHelpBtn"}) PCFind<QWidget>(page, n)->setVisible(v.ModeOper == cvDCDC);
  // The same flag hides these two groups and shows the pane with its two buttons, so one side or
  // the other is visible, never both.
  PCFind<QWidget>(page, "OutputSideGroupB")->setVisible(!ViewVoltagePlot);
  PCFind<QWidget>(page, "EffGroupB")->setVisible(!ViewVoltagePlot);
  for (QWidget* w : {static_cast<QWidget*>(fVoltPane), PCFind<QWidget>(page, "FullGraphBtn"),
                     PCFind<QWidget>(page, "CloseGraphBtn")})
    w->setVisible(ViewVoltagePlot);
  // A new input voltage typed, or a click on the drawing, while the drawing shows: the optimum is sought again
  // (and becomes the voltage).
  if (ViewVoltagePlot && (SenderIs("VMPPMinEdit") || SenderIs("VOptimisImage"))) OnClickVOptimisation(false);
}

// ---------------------------------------------------------------------------------------------------------------
// Battery management page

void TPumpControllerForm::BuildBatteryPage() {
  // Lays out the battery page: display mode, charging and discharging thresholds, temperature
  // correction and battery pack. As on the other pages the object names are what DefVarBattery and
  // StoreVarBattery go by, and no value is read here.
  QWidget* page = Page("BatteryRegTab");
  auto* layout = new QVBoxLayout(page);
  PCDescriptionLine(page, layout, QStringLiteral("DescrBattLabel"), QStringLiteral("CommentBattLabel"));
  // A universal device takes its voltage and thresholds from the system's battery: said, and its fields locked.
  auto* universalInfo = NewNamed<QLabel>(page, QStringLiteral("BattDefaultInfoLabel"));
  universalInfo->setWordWrap(true);
  layout->addWidget(universalInfo);
  auto* modes = new QGroupBox(page);
  modes->setObjectName(QStringLiteral("BattModeAffGroup"));
  auto* ml = new QHBoxLayout(modes);
  // The button identifiers are the mode values themselves: 1 and 2. StoreVarBattery treats 1 as
  // "per cell", so the numbering must not be shifted.
  auto* group = new QButtonGroup(modes);
  for (int i = 1; i <= 2; ++i) {
    auto* r = new QRadioButton(modes);
    r->setObjectName(QStringLiteral("BattModeAff%1RadioB").arg(i));
    group->addButton(r, i);
    ml->addWidget(r);
  }
  // The button group is not a widget of the page, so it is left as a property on the box.
  // DefVarBattery reads it back under the same key and casts it to QButtonGroup again.
  modes->setProperty("buttons", QVariant::fromValue(static_cast<QObject*>(group)));
  layout->addWidget(modes);
  auto* row = new QHBoxLayout;
  // The charging and the discharging side alike: the two triggering voltages, each with its default box, and the
  // side's maximum current.
  // The two triggering voltages stand in the side's thresholds group, the current under it.
  const struct {
    const char* Group;
    const char* Thresholds;
    const char* Off;
    const char* On;
    const char* Current;
    const char* CurrentCaption;
  } sides[2] = {
      {"ChargingGroupB", "ChargThrGroupB", "ChargeTriggOff", "ChargeTriggOn", "ChMaxCurrent", "MaximumInputCurrent"},
      {"DischargingGroupB", "DischThrGroupB", "DischTriggOff", "DischTriggOn", "DischMaxCurrent",
       "MaximumOutputCurrent"}};
  for (const auto& side : sides) {
    auto* box = NewNamed<QGroupBox>(page, QLatin1String(side.Group));
    auto* outer = new QVBoxLayout(box);
    auto* thr = NewNamed<QGroupBox>(box, QLatin1String(side.Thresholds));
    auto* tgrid = new QGridLayout(thr);
    auto* grid = new QGridLayout;
    outer->addWidget(thr);
    outer->addLayout(grid);
    const struct {
      const char* Role;
      const char* Caption;
      tUnitIdent Unit;
      bool Default;
    } rows[3] = {{side.Off, "TriggeringOFF", uiV, true},
                 {side.On, "TriggeringON", uiV, true},
                 {side.Current, side.CurrentCaption, uiA, false}};
    for (int i = 0; i < 3; ++i) {
      const QString role = QLatin1String(rows[i].Role);
      QGridLayout* g = rows[i].Default ? tgrid : grid;
      QWidget* parent = rows[i].Default ? static_cast<QWidget*>(thr) : box;
      const int r = rows[i].Default ? i : 0;
      NameRowLabels(*this, AddRow(g, r, rows[i].Caption, PCEdit(parent), rows[i].Unit, role + QStringLiteral("Edit")),
                    role);
      if (rows[i].Default) g->addWidget(NewNamed<QCheckBox>(thr, role + QStringLiteral("CheckB")), r, 3);
    }
    row->addWidget(box);
  }
  layout->addLayout(row);
  auto* row2 = new QHBoxLayout;
  auto* temp = new QGroupBox(page);
  temp->setObjectName(QStringLiteral("BattTempGroupB"));
  auto* tg = new QGridLayout(temp);
  tg->addWidget(NewNamed<QLabel>(temp, QStringLiteral("BattTempTypeLabel")), 0, 0);
  auto* tt = new QComboBox(temp);
  tt->setObjectName(QStringLiteral("BattTempTypeComboB"));
  tg->addWidget(tt, 0, 1, 1, 2);
  NameRowLabels(
      *this,
      AddRow(tg, 1, "CorrectionCoefficient", PCEdit(tg->parentWidget()), uimV_K, QStringLiteral("BattTempCoeffEdit")),
      QStringLiteral("BattTempCoeff"));
  // The default boxes' column caption.
  tg->addWidget(NewNamed<QLabel>(temp, QStringLiteral("TempDefautLabel")), 0, 3);
  tg->addWidget(NewNamed<QCheckBox>(temp, QStringLiteral("BattTempCoeffCheckB")), 1, 3);
  NameRowLabels(
      *this,
      AddRow(tg, 2, "ReferenceTemperature", PCEdit(tg->parentWidget()), uiDegC, QStringLiteral("BattRefTempEdit")),
      QStringLiteral("BattRefTemp"));
  tg->addWidget(NewNamed<QCheckBox>(temp, QStringLiteral("BattRefTempCheckB")), 2, 3);
  row2->addWidget(temp);
  auto* pack = new QGroupBox(page);
  pack->setObjectName(QStringLiteral("BattPackGroupB"));
  auto* pg = new QGridLayout(pack);
  NameRowLabels(
      *this, AddRow(pg, 0, "NominalBatteryVoltage", PCEdit(pg->parentWidget()), uiV, QStringLiteral("BattNomVoltEdit")),
      QStringLiteral("BattNomVolt"));
  pg->addWidget(NewNamed<QCheckBox>(pack, QStringLiteral("SecondVoltCheckB")), 1, 0);
  NameRowLabels(
      *this,
      AddRow(pg, 2, "Switchable2ndVoltage", PCEdit(pg->parentWidget()), uiV, QStringLiteral("BattSecondVoltEdit")),
      QStringLiteral("BattSecondVolt"));
  // The switch's two positions beside the two voltages: they show which voltage is which position, bound to nothing.
  auto* positions = new QButtonGroup(pack);
  // Visual only: the group makes the two positions exclude each other and the nominal one is
  // checked at the start. StoreVarBattery shows both buttons only when a second voltage is in use.
  auto* nomPos = NewNamed<QRadioButton>(pack, QStringLiteral("BattNomVoltRadioB"));
  auto* secondPos = NewNamed<QRadioButton>(pack, QStringLiteral("BattSecondVoltRadioB"));
  positions->addButton(nomPos);
  positions->addButton(secondPos);
  nomPos->setChecked(true);
  pg->addWidget(nomPos, 0, 3);
  pg->addWidget(secondPos, 2, 3);
  pg->addWidget(NewNamed<QLabel>(pack, QStringLiteral("BattTechnolLabel")), 3, 0);
  auto* bt = new QComboBox(pack);
  bt->setObjectName(QStringLiteral("BattTechnolComboB"));
  pg->addWidget(bt, 3, 1, 1, 2);
  auto* switchPos = NewNamed<QLabel>(pack, QStringLiteral("BattSwitchPosLabel"));
  SetCaption(switchPos, {"SwitchPos", toCapital});
  pg->addWidget(switchPos, 4, 0, 1, 2);
  // The help on the pack voltages and the switch position, the topic the stand-alone controller gives them.
  pg->addWidget(ComponentHelpButton(pack, *this, kPCHelpBattVolt, "BattVoltHelpBtn"), 4, 2, Qt::AlignRight);
  row2->addWidget(pack);
  layout->addLayout(row2);
  layout->addStretch(1);
}

// Binds the battery fields and gives the thresholds and the temperature values their defaults. It
// also fills the two lists by appending to them, so running it twice on the same page would double
// their items.
void TPumpControllerForm::DefVarBattery() {
  TTransferController& t = TransferController();
  TPmpController& c = *PmpController;
  QWidget* page = Page("BatteryRegTab");
  auto edit = [page](const char* n) { return page->findChild<QLineEdit*>(QLatin1String(n)); };
  auto box = [page](const char* n) { return page->findChild<QCheckBox*>(QLatin1String(n)); };
  // The defaults are plain numbers computed while the page is being bound, from the battery
  // technology the controller has at that moment. The first argument picks the value: 1 to 4 for
  // the thresholds in the order they are bound here, 7 for the temperature coefficient, 8 for the
  // reference temperature.
  const auto def = [&c](uint8_t aNo) { return c.DefaultValue(aNo, false, c.BattTechnol, -9999); };
  // The format and the factor of 1 given here are only a start: StoreVarBattery sets them again
  // for the threshold voltages and the temperature coefficient according to the display mode.
  t.SetDefault(t.AddRecReal(kPCChTrigOffId, 6, 2, 0, 0, 1, c.VChDeclRef, edit("ChargeTriggOffEdit"), tcoElimRounded),
               box("ChargeTriggOffCheckB"), def(1));
  t.SetDefault(t.AddRecReal(kPCChTrigOnId, 6, 2, 0, 0, 1, c.VChEnclRef, edit("ChargeTriggOnEdit"), tcoElimRounded),
               box("ChargeTriggOnCheckB"), def(2));
  t.AddRecReal(kPCChIMaxId, 6, 1, 0, 0, 1, c.IMax_ChargeSpec, edit("ChMaxCurrentEdit"));
  t.SetDefault(
      t.AddRecReal(kPCDischTrigOffId, 6, 2, 0, 0, 1, c.VDechDeclRef, edit("DischTriggOffEdit"), tcoElimRounded),
      box("DischTriggOffCheckB"), def(3));
  t.SetDefault(
      t.AddRecReal(kPCDischTrigOnId, 6, 2, 0, 0, 1, c.VDechEnclRef, edit("DischTriggOnEdit"), tcoElimRounded),
      box("DischTriggOnCheckB"), def(4));
  t.AddRecReal(kPCDischIMaxId, 6, 1, 0, 0, 1, c.IMax_DischSpec, edit("DischMaxCurrentEdit"));
  auto* modes = page->findChild<QGroupBox*>(QStringLiteral("BattModeAffGroup"));
  // The mode is a member of the form, not of the controller: switching between the cell and the
  // whole battery changes the display and leaves the device's data as they are.
  t.AddRecRadioGroup(kPCBattModeId, [this] { return BattModeAff; }, [this](int v) { BattModeAff = v; }, modes,
                     qobject_cast<QButtonGroup*>(modes->property("buttons").value<QObject*>()));
  t.SetDefault(t.AddRecReal(kPCTempCoeffId, 6, 1, 0, 0, 1, c.RegCoeffTemp, edit("BattTempCoeffEdit")),
               box("BattTempCoeffCheckB"), def(7));
  t.SetDefault(t.AddRecReal(kPCRefTempId, 6, 0, 0, 0, 1, c.RegTempBRef, edit("BattRefTempEdit")),
               box("BattRefTempCheckB"), def(8));
  auto* tt = page->findChild<QComboBox*>(QStringLiteral("BattTempTypeComboB"));
  const char* const tempKeys[3] = {"None", "InternalSensor", "ExternalSensor"};
  // The item data are ctNoCorrTemp and the two values after it, so the three key texts must stay
  // in the order of that enumeration.
  for (int i = 0; i < 3; ++i) tt->addItem(UiText(tempKeys[i], toCapital), static_cast<int>(ctNoCorrTemp) + i);
  t.AddRecEnum(kPCTempTypeId, [&c] { return static_cast<int>(c.CorrTempMode); },
               [&c](int v) { c.CorrTempMode = static_cast<tCorrTempMode>(v); }, tt);
  t.AddRecReal(kPCBattVNomId, 6, 0, 0, 0, 1, c.VNomAssocBatt[0], edit("BattNomVoltEdit"));
  t.AddRecReal(kPCBattV2Id, 6, 0, 0, 0, 1, c.VNomAssocBatt[1], edit("BattSecondVoltEdit"));
  // Ticking this box makes the second voltage's row and the two position buttons appear through
  // StoreVarBattery. The second voltage keeps its stored value while they are hidden.
  t.AddRecBoolean(kPCSwitchableId, c.VNomSwich, box("SecondVoltCheckB"));
  auto* bt = page->findChild<QComboBox*>(QStringLiteral("BattTechnolComboB"));
  bt->addItem(QString(), 0);
  // As in the General page's lists, the data is the enumeration value, 1 to 18, and 0 is the empty
  // item for a technology that is not set.
  for (int k = 1; k <= 18; ++k) bt->addItem(QString::fromStdString(BattTechnolText(static_cast<TBattTechnol>(k))), k);
  t.AddRecEnum(kPCBattTechnolId, [&c] { return static_cast<int>(c.BattTechnol); },
               [&c](int v) { c.BattTechnol = static_cast<TBattTechnol>(v); }, bt);
}

// Refreshes the battery page in three respects: the scale of the voltages, the rows that need a
// temperature correction or a second voltage, and the fields a universal device does not let the
// user set.
void TPumpControllerForm::StoreVarBattery() {
  TPmpController& c = *PmpController;
  TTransferController& t = TransferController();
  QWidget* page = Page("BatteryRegTab");
  PCFind<QLabel>(page, "CommentBattLabel")->setText(QString::fromStdString(c.Commercial->Manuf_Model()));
  // Per cell with two decimals, or for the whole battery (times its cells) with one.
  const bool perCell = BattModeAff == 1;
  // Only the factor and the decimals of the edits change; the controller keeps its values per
  // cell. With 12 cells, 2.45 V per cell is displayed as 29.4 V for the battery, and a typed 28.8
  // is stored as 2.4. The temperature coefficient is scaled in the same way, the reference
  // temperature is not.
  for (int id : {kPCChTrigOffId, kPCChTrigOnId, kPCDischTrigOffId, kPCDischTrigOnId, kPCTempCoeffId})
    if (auto* e = dynamic_cast<TTransferControlEdit*>(t.TableTransfer().GetItemByID(id)))
      e->SetParams(6, perCell ? 2 : 1, 0, 0, perCell ? 1 : c.NBattElemR);
  // The reference temperature has a meaning only with a correction, so its row, its default box
  // and the column caption disappear together when the mode is "none".
  const bool comp = c.CorrTempMode != ctNoCorrTemp;
  PCShowRow(*this, page, QStringLiteral("BattRefTemp"), comp);
  PCFind<QWidget>(page, "TempDefautLabel")->setVisible(comp);
  const bool universal = c.Bit(kPmpCtlBitUniversal);
  // The maximum currents of a universal device are removed, while its thresholds below stay
  // visible but locked, with the information label explaining why.
  for (const char* n : {"ChMaxCurrent", "DischMaxCurrent"}) PCShowRow(*this, page, QLatin1String(n), !universal);
  for (const char* n : {"ChargeTriggOffEdit", "ChargeTriggOffCheckB", "ChargeTriggOnEdit", "ChargeTriggOnCheckB",
                        "DischTriggOffEdit", "DischTriggOffCheckB", "DischTriggOnEdit", "DischTriggOnCheckB",
                        "BattTempTypeComboB", "BattTempCoeffEdit", "BattTempCoeffCheckB", "BattRefTempEdit",
                        "BattRefTempCheckB", "BattNomVoltEdit", "BattTechnolComboB"})
    PCFind<QWidget>(page, n)->setEnabled(!universal);
  PCFind<QWidget>(page, "BattDefaultInfoLabel")->setVisible(universal);
  PCFind<QWidget>(page, "BattSwitchPosLabel")->setVisible(!universal);
  PCFind<QWidget>(page, "BattVoltHelpBtn")->setVisible(!universal);
  // The second voltage needs both conditions: a controller declared switchable and not universal.
  // A universal device whose file still has the switchable flag set does not show the row.
  const bool second = c.VNomSwich && !universal;
  PCShowRow(*this, page, QStringLiteral("BattSecondVolt"), second);
  for (const char* n : {"BattNomVoltRadioB", "BattSecondVoltRadioB"}) PCFind<QWidget>(page, n)->setVisible(second);
  // The box that makes the voltage switchable stays shown while it is not: hidden then, it could never be ticked.
  PCFind<QWidget>(page, "SecondVoltCheckB")->setVisible(!universal);
}

// ---------------------------------------------------------------------------------------------------------------
// Back-up generator page: no bindings, always hidden

void TPumpControllerForm::BuildBackUpPage() {
  // Only creates the widgets. Their names follow the pattern of the other pages, and the two
  // threshold rows are placed in a group box inside the management box.
  QWidget* page = Page("BackUpTab");
  auto* layout = new QVBoxLayout(page);
  auto* descr = new QHBoxLayout;
  descr->addWidget(NewNamed<QLabel>(page, QStringLiteral("DescrBackupLabel")));
  descr->addWidget(NewNamed<QLabel>(page, QStringLiteral("CommentBackUpLabel")), 1);
  layout->addLayout(descr);
  auto* manag = new QGroupBox(page);
  manag->setObjectName(QStringLiteral("BackUpManagGroupB"));
  auto* mg = new QVBoxLayout(manag);
  mg->addWidget(NewNamed<QCheckBox>(manag, QStringLiteral("BackUpCheck")));
  auto* thresholds = new QGroupBox(manag);
  thresholds->setObjectName(QStringLiteral("BkUpThresholdGroupBox"));
  auto* tg = new QGridLayout(thresholds);
  NameRowLabels(*this, AddRow(tg, 0, "TriggeringON", PCEdit(tg->parentWidget()), uiV, QStringLiteral("VBkUpEnclEdit")),
                QStringLiteral("VBkUpEncl"));
  NameRowLabels(*this, AddRow(tg, 1, "TriggeringOFF", PCEdit(tg->parentWidget()), uiV, QStringLiteral("VBkUpDeclEdit")),
                QStringLiteral("VBkUpDecl"));
  tg->setColumnStretch(3, 1);
  mg->addWidget(thresholds);
  layout->addWidget(manag);
  layout->addStretch(1);
}

// ---------------------------------------------------------------------------------------------------------------
// Commercial Data page

void TPumpControllerForm::ShowRemarks() {
  // Puts the stored remarks into the text field, one per line. A controller without commercial
  // data gives an empty field, which also removes the text of a device displayed before.
  QStringList lines;
  if (PmpController->Commercial)
    for (const std::string& l : PmpController->Commercial->Remarks) lines << QString::fromStdString(l);
  // Setting the text emits textChanged, which is connected to OnChangeRemarks. Unblocked, merely
  // showing a device would write its remarks back and mark it as modified.
  const QSignalBlocker block(fRemarks);
  fRemarks->setPlainText(lines.join(QLatin1Char('\n')));
}

// Runs at each change of the text and rebuilds the whole list from the field, so the list and the
// display cannot drift apart. Nothing is stored or marked if the controller has no commercial
// data.
void TPumpControllerForm::OnChangeRemarks() {
  TPmpController& c = *PmpController;
  if (!c.Commercial) return;
  c.Commercial->Remarks.clear();
  const QString text = fRemarks->toPlainText();
  // Splitting an empty string would give one empty line, so an emptied field is treated apart and
  // leaves no remark at all. Otherwise blank lines are kept: "a", a blank line and "b" become
  // three entries, which ShowRemarks joins back into the same text.
  if (!text.isEmpty())
    for (const QString& l : text.split(QLatin1Char('\n'))) c.Commercial->Remarks.push_back(l.toStdString());
  c.SetModifBit(0);
}

void TPumpControllerForm::BuildCommercialPage() {
  // Combines two shared components, the commercial block and the sizes group, with the remarks
  // field. The components receive the identifiers under which their values are bound; the remarks
  // have none and go through ShowRemarks and OnChangeRemarks instead.
  QWidget* page = Page("CommercialTab");
  auto* layout = new QVBoxLayout(page);
  PCDescriptionLine(page, layout, QStringLiteral("DescrCommerciallabel"), QStringLiteral("CommentCommercialLabel"));
  fCommercial = new TComponentCommercialBlock(
      *this, page, TCommercialBlockIds{kPCCommentId, 0, 0, kPCDateId, kPCUnitPriceId, kPCQuantity1Id}, kPCHelpPrices);
  layout->addWidget(fCommercial, 1);
  // The device's remarks, kept with its commercial data: an edit is a modification of the device.
  auto* remarks = new QGroupBox(page);
  remarks->setObjectName(QStringLiteral("TechnFeaturesGroupB"));
  SetCaption(remarks, "TechnicalFeatures");
  auto* rl = new QVBoxLayout(remarks);
  fRemarks = NewNamed<QTextEdit>(remarks, QStringLiteral("RemarksRichEdit"));
  rl->addWidget(fRemarks);
  layout->addWidget(remarks);
  // Since this connection reports changes made by the program as well as by the user, code that
  // sets the text has to block the field's signals, as ShowRemarks does.
  connect(fRemarks, &QTextEdit::textChanged, this, [this] { OnChangeRemarks(); });
  fSizes = new TComponentSizesGroup(page, *this, {kPCWidthId, kPCDepthId, kPCHeightId, kPCWeightId});
  layout->addWidget(fSizes);
}

}  // namespace tarvik::ui

namespace tarvik::ui {

// ---------------------------------------------------------------------------------------------------------------
// Efficiency page: the automatic profile's two efficiencies and the shared profile editor.

void TPumpControllerForm::BuildEfficiencyPage() {
  // Builds the upper part of the page only. The profile editor below it needs a converter, so
  // DefVarEfficiency creates it and adds it to this page's layout, after the warning label.
  QWidget* page = Page("EfficiencyTab");
  auto* layout = new QVBoxLayout(page);
  PCDescriptionLine(page, layout, QStringLiteral("DescrEfficLabel"), QStringLiteral("CommentEfficLabel"));
  auto* autoGroup = new QGroupBox(page);
  autoGroup->setObjectName(QStringLiteral("AutomaticGroupB"));
  auto* ag = new QGridLayout(autoGroup);
  NameRowLabels(
      *this,
      AddRow(ag, 0, {"MaxEfficiency", toCapital}, PCEdit(ag->parentWidget()), uiPCent, QStringLiteral("MaxEfficEdit")),
      QStringLiteral("MaxEffic"));
  NameRowLabels(*this,
                AddRow(ag, 1, {"EUROEfficiency", toCapital}, PCEdit(ag->parentWidget()), uiPCent,
                       QStringLiteral("EuroEfficEdit")),
                QStringLiteral("EuroEffic"));
  ag->addWidget(NewNamed<QCheckBox>(autoGroup, QStringLiteral("BuildProfileCheckB")), 0, 3, 2, 1);
  ag->addWidget(ComponentHelpButton(autoGroup, *this, kPCHelpAutoProfile, "AutoProfileHelpBtn"), 0, 4);
  ag->setColumnStretch(5, 1);
  layout->addWidget(autoGroup);
  // Hidden until a refresh finds something to say about the profile. It has the same style as the
  // General page's warning panel, but here the style is set on the label itself.
  fEffWarning = NewNamed<QLabel>(page, QStringLiteral("EffWarningLabel"));
  fEffWarning->setWordWrap(true);
  fEffWarning->setStyleSheet(QLatin1String(kComponentWarningPanelStyle));
  fEffWarning->hide();
  layout->addWidget(fEffWarning);
}

// Creates the profile editor on the controller's converter, places its widget on the page and
// binds the efficiencies. The order counts: the editor exists before the widget that refers to it,
// and the widget is in place before its buttons are named and bound.
void TPumpControllerForm::DefVarEfficiency() {
  TTransferController& t = TransferController();
  TPmpController& c = *PmpController;
  TConverter& v = *c.Converter;
  QWidget* page = Page("EfficiencyTab");
  // The editor works directly on the converter through a pointer and does not own it. The form
  // owns the editor, which must live as long as the widget created from it below.
  fEffEditor = std::make_unique<TEfficProfileEditor>(&v, !c.Bit(kPmpCtlBitUniversal));
  fEffEditor->DeleteByButton = true;
  fEffEditor->TranslatedReadout = true;
  // The rows' powers in the converter's own decimals for its unit.
  fEffEditor->NDecPowerOption = 2;
  fEffWidget = new TEfficProfileWidget(page, t, *fEffEditor);
  page->layout()->addWidget(fEffWidget);
  fEffWidget->SetTextLanguage();
  fEffEditor->ValidateStep = false;
  fEffWidget->BracketUnitTitles = false;
  fEffWidget->KeepLockedButtons = true;
  fEffWidget->Image()->setObjectName(QStringLiteral("ProfilImage"));
  // The two mode buttons are created by the shared widget, so they receive their names for this
  // dialog here, where they can be reached by the value of their mode.
  fEffWidget->ModeRadio(caEfficf_PIn)->setObjectName(QStringLiteral("Efficf_PInRadioB"));
  fEffWidget->ModeRadio(caEfficf_POut)->setObjectName(QStringLiteral("Efficf_POutRadioB"));
  // The widget's messages are routed through this form, so that they appear as the form's own
  // boxes and the widget needs no knowledge of the dialog.
  fEffWidget->MessageBox = [this](const QString& aText, const QString& aCaption, int aFlags) {
    return MessageBoxSafe(aText, aCaption, aFlags);
  };
  // Moving a point changes the converter behind the upper fields, so the two efficiencies and the
  // profile box are written out again. Only these three are refreshed, not the whole form.
  fEffWidget->OnPointMoved = [this] {
    TTransferController& tc = TransferController();
    for (int id : {kPCEfficMaxId, kPCEfficEuroId, kPCBuildProfileId}) tc.StoreVariable(id);
  };
  fEffWidget->Bind({kPCModeAffId, kPCUnitWId, kPCUnitkWId, kPCRowXId, kPCRowYId});
  // Small converters in W, others in kW.
  v.UnitAff = v.PNomConv < 5 ? uiW : uikW;
  t.AddRecReal(kPCEfficMaxId, 6, 2, 60, 99.5, 1, v.EfficMax, PCFind<QLineEdit>(page, "MaxEfficEdit"),
               tcoForceMinMaxNoMsg);
  t.AddRecReal(kPCEfficEuroId, 6, 2, 60, 99.5, 1, v.EfficEuro, PCFind<QLineEdit>(page, "EuroEfficEdit"),
               tcoForceMinMaxNoMsg);
  t.AddRecBit(kPCBuildProfileId, 4, c.Calcul, PCFind<QCheckBox>(page, "BuildProfileCheckB"));
  // A converter within the variant's pump: its efficiencies are the pump's, shown but never read back.
  if (const TPump* pump = VariantPump(); pump != nullptr && pump->IntegrPCU != cvNone)
    for (int id : {kPCEfficMaxId, kPCEfficEuroId})
      if (TTransferControl* b = t.TableTransfer().GetItemByID(id)) b->DisableRestore();
}

// Refreshes the efficiency page after a change: first whether the profile may be edited, then the
// profile itself, then the warning and the colour of the two efficiencies. What caused the refresh
// matters, as the fields of the automatic profile are handled differently from the others.
void TPumpControllerForm::StoreVarEfficiency() {
  TPmpController& c = *PmpController;
  QWidget* page = Page("EfficiencyTab");
  PCFind<QLabel>(page, "CommentEfficLabel")->setText(QString::fromStdString(c.Commercial->Manuf_Model()));
  const bool universal = c.Bit(kPmpCtlBitUniversal);
  // The right to edit was given to the editor when it was created, but it is set again here so
  // that it follows the universal bit if that changes while the dialog is open.
  fEffEditor->SetEditable(!universal);
  PCFind<QWidget>(page, "BuildProfileCheckB")->setEnabled(!universal);
  // True when the refresh comes from one of the three widgets that define the automatic profile.
  // The widget is told so, to tell a change of these inputs from an ordinary redisplay.
  const bool byAuto = SenderIs("BuildProfileCheckB") || SenderIs("MaxEfficEdit") || SenderIs("EuroEfficEdit");
  // The converter's fault is told at each refresh until the profile is mended, not only on entering the page.
  fEffWidget->OnEnterPage();
  // The result carries the warning used below. It is read after the refresh, so the message
  // concerns the profile as it now stands and disappears as soon as the profile passes.
  const TEffProfRefresh r = fEffWidget->Refresh(byAuto);
  // A failing profile is said on the page at each refresh, not in a box: without a Validate step every value read
  // back refreshes the page, so a box would come up again at each typed point and each radio until the profile is
  // mended, taking the focus from the row being typed.
  fEffWarning->setText(QString::fromStdString(r.Warning.EMessage));
  fEffWarning->setVisible(r.Warning.HasErrorOrWarning());
  // Maroon marks the two efficiencies while the profile is an automatic one. In the other case an
  // empty style sheet is set, which takes the colour away again.
  const QString color = fEffEditor->ProfilAuto() ? QStringLiteral("color: maroon;") : QString();
  for (const char* n : {"MaxEfficEdit", "EuroEfficEdit"}) PCFind<QWidget>(page, n)->setStyleSheet(color);
}

}  // namespace tarvik::ui
