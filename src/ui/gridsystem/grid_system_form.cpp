#include "ui/gridsystem/grid_system_form.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStandardItemModel>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "base/databases/component_lists.h"
#include "base/environment/init_var.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "util/text/numeric.h"
#include "util/text/units.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_checks/grid_checks.h"
#include "project/array_report/power_sharing_state.h"
#include "project/losses/power_sharing.h"
#include "project/variant_checks/sharing_view.h"
#include "project/array_checks/grid_system_sizing_changes.h"
#include "project/array_checks/optimizer_sizing.h"
#include "project/array_checks/sub_array_sizing.h"
#include "ui/losses/array_sizing_form.h"
#include "project/array_settings/converter_efficiency.h"
#include "project/array_yield/irradiance_histogram.h"
#include "project/bifacial/bifacial.h"
#include "project/modulelayout/module_layout.h"
#include "project/circuit/circuit_builder.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "project/vendor/huawei.h"
#include "project/vendor/solar_edge.h"
#include "project/array/array_links.h"
#include "ui/framework/button_row.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/form_rows.h"
#include "ui/framework/transfer_control.h"
#include "ui/framework/ui_text.h"
#include "ui/array/hw_inverter_form.h"
#include "ui/components/dcconverter/dc_converter_form.h"
#include "ui/components/inverter/grid_inverter_form.h"
#include "ui/components/powersharing/inv_mppt_adjust_form.h"
#include "ui/components/pvmodule/pv_module_form.h"
#include "ui/array/se_inverter_form.h"
#include "ui/gridsystem/bifacial_form.h"
#include "ui/gridsystem/circuit_form.h"
#include "ui/gridsystem/grid_design_rules.h"
#include "ui/gridsystem/grid_system_lists.h"
#include "ui/gridsystem/grid_system_rules.h"
#include "ui/gridsystem/summary_form.h"
#include "ui/gridsystem/system_widgets.h"
#include "util/core/texts.h"
#include "util/core/error_list.h"
#include "project/array_report/array_texts.h"
#include "project/array_report/array_report.h"
#include "util/core/log.h"
#include "util/tags/enum_labels.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik::ui {

namespace {

constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// The hourglass for the length of a scope, the cursor before it again however the scope is left.
struct THourglass {
  THourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~THourglass() { QGuiApplication::restoreOverrideCursor(); }
  THourglass(const THourglass&) = delete;
  THourglass& operator=(const THourglass&) = delete;
};


QString GridNum(double v, int dec) { return QString::number(v, 'f', dec); }

// "Three significant digits": one decimal below 100, none from 100 on.
QString GridNum3(double v) { return GridNum(v, std::fabs(v) < 100 ? 1 : 0); }

QString ColourStyle(uint32_t aRgb) { return QStringLiteral("color: #%1;").arg(aRgb, 6, 16, QLatin1Char('0')); }

void SetGradeColour(QLabel* aLabel, tOverloadGrade aGrade) {
  const uint32_t rgb = aGrade == tOverloadGrade::Red ? 0xFF0000 : aGrade == tOverloadGrade::Orange ? 0xFF8000 : 0x008000;
  aLabel->setStyleSheet(ColourStyle(rgb));
}

// Two file names of one component: the same name without folder and extension, ignoring case.
// A sub-array of the SolarEdge architecture: on SolarEdge optimizers, or on a SolarEdge inverter whatever its
// optimizers; the counts and powers it shows are those of the inverters' inputs it takes part in.
bool IsSolarEdgeArchitecture(const TSubArray& aSub) { return aSub.IsSolarEdge() || aSub.IsSolarEdgeInv(); }

bool SameFileStem(const std::string& a, const std::string& b) {
  const auto stem = [](const std::string& f) {
    std::string n = f.substr(f.find_last_of("/\\") == std::string::npos ? 0 : f.find_last_of("/\\") + 1);
    if (const size_t dot = n.rfind('.'); dot != std::string::npos) n.resize(dot);
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return n;
  };
  return !a.empty() && !b.empty() && stem(a) == stem(b);
}

// The histograms are filled orientation by orientation through the plane's current orientation: the plane is
// the variant's (outside the array the dialog edits and gives back), so its current orientation is put back.
class TKeepPlaneOrientation {
 public:
  explicit TKeepPlaneOrientation(TPlanCapteurs* aPlane) : fPlane(aPlane) {
    if (fPlane != nullptr) {
      fTilt = fPlane->InclPlR;
      fAzim = fPlane->AzPlR;
    }
  }
  ~TKeepPlaneOrientation() {
    if (fPlane != nullptr) {
      fPlane->InclPlR = fTilt;
      fPlane->AzPlR = fAzim;
    }
  }
  TKeepPlaneOrientation(const TKeepPlaneOrientation&) = delete;
  TKeepPlaneOrientation& operator=(const TKeepPlaneOrientation&) = delete;

 private:
  TPlanCapteurs* fPlane;
  double fTilt = 0, fAzim = 0;
};

QLabel* ValueLabel(QWidget* aParent, const char* aName) {
  auto* l = new QLabel(aParent);
  l->setObjectName(QLatin1String(aName));
  return l;
}

// The item of one optimizer in a string of dual-input ones.
QString DualOptimizerItem(int aNo) {
  return UiText("Optimizer", toSpaceAfter) + QLatin1Char('#') + QString::number(aNo);
}

// A whole count's edit up to aMax, a value beyond its limits brought back to them.
TEditFormat CountFormat(double aMax) {
  return TEditFormat{.NCar = 7, .NDec = 0, .Min = 1, .Max = aMax, .Options = tcoForceMinMaxNoMsg};
}

}  // namespace

TSystemegridForm::TSystemegridForm(QWidget* aParent, TVCalcul& aVariant)
    : TFormAnc(aParent, QStringLiteral("SystemegridForm")), fVariant(aVariant) {
  SetHelpScreen(kGridSystemHelpTopic);
  SetCaption(this, "GsGridSystemDefinition");
  auto* root = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  root->addLayout(columns, 1);

  // ---- The sub-array tree and its tools ----
  auto* left = new QVBoxLayout;
  columns->addLayout(left, 2);
  left->addWidget(BuildSubArrayList(), 1);

  // ---- The selected sub-array: name, orientation, presizing ----
  auto* right = new QVBoxLayout;
  columns->addLayout(right, 5);
  auto* top = new QHBoxLayout;
  right->addLayout(top);
  top->addWidget(BuildNameOrientGroup(), 1);
  top->addWidget(BuildPresizingGroup(), 1);

  // ---- PV module, optimizer, inverter ----
  auto* compRow = new QHBoxLayout;
  right->addLayout(compRow);
  compRow->addWidget(BuildModuleGroup(), 1);
  compRow->addWidget(BuildInverterGroup(), 1);

  // ---- Design of the array: counts, their ranges and proposals; voltages, currents, power ratio ----
  auto* designRow = new QHBoxLayout;
  right->addLayout(designRow);
  QGridLayout* sizGrid = BuildSizingGroup();
  designRow->addWidget(fSizingGroup, 1);
  BuildDesignGroup();
  // The array's figures go under the counts, made after the design's panels.
  AddSizingFigures(sizGrid);
  designRow->addWidget(fDesignGroup, 1);

  // ---- The whole array; the sub-array check ----
  left->addWidget(BuildSummaryGroup());
  fWarning = ValueLabel(this, "WarningLabel");
  fWarning->setWordWrap(true);
  fWarning2 = ValueLabel(this, "Warning2Label");
  fWarning2->setWordWrap(true);
  auto* warningRow = new QHBoxLayout;
  warningRow->addWidget(fWarning, 1);
  fPowerSharErrHelp = HelpButton(this, "PowerSharErrHelpBtn", [this] { return fPowerSharingErrorTopic; });
  fPowerSharErrHelp->setToolTip(UiText("GsPowerSharingErrorHelp"));
  fPowerSharErrHelp->hide();
  warningRow->addWidget(fPowerSharErrHelp, 0, Qt::AlignTop);
  right->addLayout(warningRow);
  right->addWidget(fWarning2);

  // ---- Buttons: the windows opened from here, then OK, Cancel, Help ----
  AddButtons(root);
  ConnectComponentChoices();

  TransferController().OnVariableChanged = [this] { AfterChange(TransferController().ActualSender()); };
  TransferController().OnControlClickDefault = [this](QCheckBox* aBox) {
    if (aBox == fNOptParallDef) OnClickNOptParallDefault();
    else TransferController().DoClickDefault(aBox);
  };
  // The array changes outside the bindings (sub-arrays added, deleted, moved, components chosen): Cancel gives
  // it back whole.
  TMainArray* array = fVariant.GetMainArray();
  if (array != nullptr) {
    // Unbalanced inverters start from their default AC power per input; Cancel gives back the array as it is
    // from here on.
    array->EnsureFirstSubArray();
    for (int i = 1; i <= array->NSubArrays(); ++i) {
      TSubArray* s = array->SubArray(i);
      if (s->Inverter && s->Inverter->IsUnbalanced()) s->SetPNomAC_InMPPT_Default();
    }
    fArrayCopy = &KeepWholeCopy(*array);
    fCircuitBuilder = std::make_unique<TCircuitBuilder>(array);
  }
  resize(1340, 700);
}

QGroupBox* TSystemegridForm::BuildSubArrayList() {
  auto* treeGroup = new QGroupBox(this);
  SetCaption(treeGroup, {"GsListOfSubArrays", toCapital});
  auto* treeLay = new QVBoxLayout(treeGroup);
  // A plain tree: the sub-arrays are chosen, renamed and moved through the bar below, never edited in place,
  // filtered or edited several at once, so the shared tree's additions have nothing to act on here.
  fTree = new QTreeView(treeGroup);
  fTree->setObjectName(QStringLiteral("SubArrayTreeView"));
  fTreeModel = new QStandardItemModel(0, 3, fTree);
  fTree->setModel(fTreeModel);
  fTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  fTree->header()->setStretchLastSection(false);
  fTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  fTree->setMinimumWidth(380);
  fTree->setMinimumHeight(150);
  // The help on the sub-arrays above their list, where the tools' bar leaves it room.
  treeLay->addWidget(HelpButton(treeGroup, "SubArrayListHelpBtn", [] { return kGsSubArrayListHelpTopic; }), 0,
                     Qt::AlignRight);
  treeLay->addWidget(fTree, 1);
  fTreeBar = new QToolBar(treeGroup);
  fTreeBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Short captions on the bar, the whole sentence as the hint: the program ships no pictures for these commands
  // and a desktop theme may have none, which would leave blank buttons.
  const auto action = [this](const char* aName, const char* aKey, auto aSlot) {
    auto* a = fTreeBar->addAction(QString());
    a->setObjectName(QLatin1String(aName));
    SetCaption(a, std::string(aKey) + "Short");
    a->setToolTip(UiText(aKey));
    connect(a, &QAction::triggered, this, aSlot);
    return a;
  };
  fAddAct = action("AddSubArray", "GsSubArrayAdd", [this] { OnAdd(false); });
  fCopyAct = action("CopySubArray", "GsSubArrayCopy", [this] { OnAdd(true); });
  fRenameAct = action("RenameSubArray", "GsSubArrayRename", [this] { OnRename(); });
  fMoveDownAct = action("MoveDownSubArray", "GsSubArrayMoveDown", [this] { OnMove(1); });
  fMoveUpAct = action("MoveUpSubArray", "GsSubArrayMoveUp", [this] { OnMove(-1); });
  fTreeBar->addSeparator();
  fDeleteAct = action("DeleteSubArray", "GsSubArrayDelete", [this] { OnDelete(); });
  fClearAct = action("ClearSubArrays", "GsSubArrayClear", [this] { OnClear(); });
  treeLay->addWidget(fTreeBar);
  // Up and Down go from sub-array to sub-array, over their module and inverter lines.
  fTree->installEventFilter(this);
  connect(fTree, &QTreeView::clicked, this, [this](const QModelIndex& i) {
    QModelIndex top = i.parent().isValid() ? i.parent() : i;
    OnTreeClicked(top.row() + 1);
  });
  return treeGroup;
}

QGroupBox* TSystemegridForm::BuildNameOrientGroup() {
  auto* subGroup = new QGroupBox(this);
  SetCaption(subGroup, "GsSubArrayNameOrient");
  auto* subGrid = new QGridLayout(subGroup);
  subGrid->setVerticalSpacing(3);
  fName = AddEditRow(subGrid, 0, {"GsName", toCapital}, {}, QStringLiteral("SubArrayNameEdit"), 24);
  fOrient = AddRow(subGrid, 1, {"GsOrient_Short", toCapital}, new QComboBox(subGroup), {}, QStringLiteral("OrientComboB"));
  fTiltV = AddRow(subGrid, 2, {"GsTilt", toCapital}, ValueLabel(subGroup, "TiltVLabel"), {}, QStringLiteral("TiltVLabel"));
  fAzimV = AddRow(subGrid, 3, {"GsAzimuth", toCapital}, ValueLabel(subGroup, "AzimutVLabel"), {},
                  QStringLiteral("AzimutVLabel"));
  // The strings of each orientation of a sub-array that mixes two.
  // Their captions are named apart: "MixedOrient1Label" and "MixedOrient2Label" are the slider's counts.
  fMixed1 = NameRowLabels(*this,
                          AddEditRow(subGrid, 2, TTextKey("GsOrient_Short", 0, QStringLiteral(" #1")), {},
                                     QStringLiteral("MixedOrient1Edit"), 5, 3),
                          QStringLiteral("MixedOrient1Desc"));
  fMixed2 = NameRowLabels(*this,
                          AddEditRow(subGrid, 3, TTextKey(nullptr, 0, QStringLiteral("#2")), {},
                                     QStringLiteral("MixedOrient2Edit"), 5, 3),
                          QStringLiteral("MixedOrient2Desc"));
  // Up to ten strings, a slider shares them out between the two orientations, each side saying its count.
  fMixTrack = new QSlider(Qt::Horizontal, subGroup);
  fMixTrack->setObjectName(QStringLiteral("MixStrTrackBar"));
  fMixTrack->setPageStep(1);
  fMixLabel1 = ValueLabel(subGroup, "MixedOrient1Label");
  fMixLabel2 = ValueLabel(subGroup, "MixedOrient2Label");
  auto* mixRow = new QHBoxLayout;
  mixRow->addWidget(fMixLabel1);
  mixRow->addWidget(fMixTrack, 1);
  mixRow->addWidget(fMixLabel2);
  subGrid->addLayout(mixRow, 4, 0, 1, 6);
  // The plane's kind, beside the orientation choice that a plane of several orientations offers; the sub-array's
  // place in the list.
  fFieldKindV = ValueLabel(subGroup, "OrientVLabel");
  subGrid->addWidget(fFieldKindV, 1, 2, 1, 4);
  fOrderLabel = new QLabel(subGroup);
  fOrderLabel->setObjectName(QStringLiteral("OrderLabel"));
  SetCaption(fOrderLabel, {"Order", toCapital});
  subGrid->addWidget(fOrderLabel, 0, 2);
  fOrderV = ValueLabel(subGroup, "OrderVLabel");
  subGrid->addWidget(fOrderV, 0, 3);
  return subGroup;
}

QGroupBox* TSystemegridForm::BuildPresizingGroup() {
  auto* presGroup = new QGroupBox(this);
  SetCaption(presGroup, "GsPresizingHelp");
  auto* presGrid = new QGridLayout(presGroup);
  presGrid->setVerticalSpacing(3);
  auto* presFrame = new QWidget(presGroup);
  presFrame->setObjectName(QStringLiteral("PresizingFrame"));
  auto* presLay = new QVBoxLayout(presFrame);
  presLay->setContentsMargins(0, 0, 0, 0);
  fPresizing = new QButtonGroup(presFrame);
  fNoSizing = new QRadioButton(presFrame);
  fNoSizing->setObjectName(QStringLiteral("NoSizingRadioB"));
  fByPower = new QRadioButton(presFrame);
  fByPower->setObjectName(QStringLiteral("PlannedPowerRadioB"));
  fByArea = new QRadioButton(presFrame);
  fByArea->setObjectName(QStringLiteral("AvailableAreaRadioB"));
  SetCaption(fNoSizing, {"GsNoSizing", toCapital});
  SetCaption(fByPower, "GsEnterPlannedPower");
  SetCaption(fByArea, "GsOrAvailableArea");
  fPresizing->addButton(fNoSizing, 0);
  fPresizing->addButton(fByPower, 1);
  fPresizing->addButton(fByArea, 2);
  for (QRadioButton* b : {fNoSizing, fByPower, fByArea}) presLay->addWidget(b);
  presGrid->addWidget(presFrame, 0, 0, 3, 1);
  fPlannedPower = NewEdit(QStringLiteral("PlannedPowerEdit"), 9, presGroup);
  fArea = NewEdit(QStringLiteral("AvailableAreaEdit"), 9, presGroup);
  presGrid->addWidget(fPlannedPower, 1, 1);
  presGrid->addWidget(new QLabel(QStringLiteral("kWp"), presGroup), 1, 2);
  presGrid->addWidget(fArea, 2, 1);
  presGrid->addWidget(new QLabel(QStringLiteral("m²"), presGroup), 2, 2);
  fResizeBtn = new QPushButton(presGroup);
  fResizeBtn->setObjectName(QStringLiteral("ResizeBtn"));
  SetCaption(fResizeBtn, {"GsResize", toCapital});
  presGrid->addWidget(fResizeBtn, 0, 1);
  presGrid->addWidget(HelpButton(presGroup, "PresizingHelpBtn", [] { return kGridSystemHelpTopic; }), 0, 2);
  fModNeeded = ValueLabel(presGroup, "ModNeededVLabel");
  presGrid->addWidget(fModNeeded, 3, 0, 1, 3);
  connect(fResizeBtn, &QPushButton::clicked, this, [this] { OnResize(); });
  return presGroup;
}

QGroupBox* TSystemegridForm::BuildModuleGroup() {
  auto* modGroup = new QGroupBox(this);
  SetCaption(modGroup, "GsSelectThePVModule");
  auto* modGrid = new QGridLayout(modGroup);
  modGrid->setVerticalSpacing(3);
  fModFilter = AddRow(modGrid, 0, {"GsFilter", toCapital}, new QComboBox(modGroup), {}, QStringLiteral("PVModFilterComboB"));
  fModManuf = new QComboBox(modGroup);
  fModManuf->setObjectName(QStringLiteral("ModManufComboB"));
  modGrid->addWidget(fModManuf, 1, 0);
  fModAvail = new QComboBox(modGroup);
  fModAvail->setObjectName(QStringLiteral("ModuleAvailComboB"));
  modGrid->addWidget(fModAvail, 1, 1);
  fModuleOpen = new QPushButton(modGroup);
  fModuleOpen->setObjectName(QStringLiteral("ModuleOpenBtn"));
  SetCaption(fModuleOpen, {"GsOpen", toCapital});
  modGrid->addWidget(fModuleOpen, 1, 2);
  fModuleCombo = new QComboBox(modGroup);
  fModuleCombo->setObjectName(QStringLiteral("ModuleComboB"));
  fModuleCombo->setMinimumContentsLength(30);
  fModuleCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  modGrid->addWidget(fModuleCombo, 2, 0, 1, 3);
  // The module's voltages the sizing stands on, after their caption.
  fModVOper = ValueLabel(modGroup, "ModVOperLabel");
  SetCaption(fModVOper, TTextKey("GsSizingVoltage", toCapital, QStringLiteral(" :")));
  fModVmpp = ValueLabel(modGroup, "ModVmppVLabel");
  fModVoc = ValueLabel(modGroup, "ModVocVLabel");
  auto* volts = new QHBoxLayout;
  volts->addWidget(fModVOper);
  volts->addWidget(fModVmpp, 1);
  volts->addWidget(fModVoc);
  modGrid->addLayout(volts, 3, 0, 1, 3);
  fModWarning = ValueLabel(modGroup, "ModuleWarningLabel");
  fModWarning->setStyleSheet(ColourStyle(0xFF0000));
  modGrid->addWidget(fModWarning, 4, 0, 1, 3);
  fUseOptimizer = new QCheckBox(modGroup);
  fUseOptimizer->setObjectName(QStringLiteral("UseOptimizerCheckB"));
  SetCaption(fUseOptimizer, {"GsUseOptimizer", toCapital});
  modGrid->addWidget(fUseOptimizer, 5, 0, 1, 3);
  fOptManuf = new QComboBox(modGroup);
  fOptManuf->setObjectName(QStringLiteral("DCConverterManufComboB"));
  fOptimizerCombo = new QComboBox(modGroup);
  fOptimizerCombo->setObjectName(QStringLiteral("DCConverterComboB"));
  fOptimizerCombo->setMinimumContentsLength(30);
  fOptimizerCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  modGrid->addWidget(fOptManuf, 6, 0, 1, 3);
  modGrid->addWidget(fOptimizerCombo, 7, 0, 1, 2);
  fOptimizerOpen = new QPushButton(modGroup);
  fOptimizerOpen->setObjectName(QStringLiteral("DCConverterOpenBtn"));
  SetCaption(fOptimizerOpen, {"GsOpen", toCapital});
  modGrid->addWidget(fOptimizerOpen, 7, 2);
  fVendorOptHelp = HelpButton(modGroup, "SE_HWOptimizersHelpBtn", [this] { return VendorStringsHelpTopic(fSub); });
  modGrid->addWidget(fVendorOptHelp, 7, 3);
  fOptimizerInfo = ValueLabel(modGroup, "DCConverterInfoLabel");
  modGrid->addWidget(fOptimizerInfo, 9, 0, 1, 3);
  // What kind of module it is, when it is not a plain one.
  auto* kinds = new QHBoxLayout;
  fConcentrating = ValueLabel(modGroup, "ConcentratingLabel");
  fACModule = ValueLabel(modGroup, "ACModuleLabel");
  fBifacialModule = ValueLabel(modGroup, "BifacialModuleLabel");
  for (QLabel* l : {fConcentrating, fACModule, fBifacialModule}) {
    l->setStyleSheet(ColourStyle(0x800000));
    kinds->addWidget(l);
  }
  kinds->addStretch(1);
  modGrid->addLayout(kinds, 8, 0, 1, 3);
  // The module's own model or the Sandia model, for the modules that bring the latter.
  const TModelUsedChoice model = BuildModelUsedGroup(*this, modGroup);
  fModelGroup = model.Group;
  fModelChoice = model.Choice;
  modGrid->addWidget(fModelGroup, 10, 0, 1, 3);
  return modGroup;
}

QGroupBox* TSystemegridForm::BuildInverterGroup() {
  auto* invGroup = new QGroupBox(this);
  SetCaption(invGroup, "GsSelectTheInverter");
  auto* invGrid = new QGridLayout(invGroup);
  invGrid->setVerticalSpacing(3);
  fF50 = new QCheckBox(QStringLiteral("50 Hz"), invGroup);
  fF50->setObjectName(QStringLiteral("F50HzCheckB"));
  fF60 = new QCheckBox(QStringLiteral("60 Hz"), invGroup);
  fF60->setObjectName(QStringLiteral("F60HzCheckB"));
  invGrid->addWidget(fF50, 0, 0);
  invGrid->addWidget(fF60, 0, 1);
  fInvAvail = new QComboBox(invGroup);
  fInvAvail->setObjectName(QStringLiteral("InverterAvailComboB"));
  invGrid->addWidget(fInvAvail, 0, 2);
  fInvManuf = new QComboBox(invGroup);
  fInvManuf->setObjectName(QStringLiteral("InvManufComboB"));
  invGrid->addWidget(fInvManuf, 1, 0, 1, 2);
  fInverterOpen = new QPushButton(invGroup);
  fInverterOpen->setObjectName(QStringLiteral("InverterOpenBtn"));
  SetCaption(fInverterOpen, {"GsOpen", toCapital});
  invGrid->addWidget(fInverterOpen, 1, 2);
  fInverterCombo = new QComboBox(invGroup);
  fInverterCombo->setObjectName(QStringLiteral("InverterComboB"));
  fInverterCombo->setMinimumContentsLength(30);
  fInverterCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  invGrid->addWidget(fInverterCombo, 2, 0, 1, 3);
  fInvInfo = ValueLabel(invGroup, "InverterInfoLabel");
  fInvVoltages = ValueLabel(invGroup, "InvVoltageOperVLabel");
  fInvPower = ValueLabel(invGroup, "InvPowerVLabel");
  invGrid->addWidget(fInvInfo, 3, 0, 1, 3);
  invGrid->addWidget(fInvVoltages, 4, 0, 1, 3);
  invGrid->addWidget(fInvPower, 5, 0, 1, 3);
  fNInverterLabel = new QLabel(invGroup);
  fNInverterLabel->setObjectName(QStringLiteral("NInverterLabel"));
  fNInverter = NewEdit(QStringLiteral("NInverterEdit"), 7, invGroup);
  fNInverterLabel->setBuddy(fNInverter);
  fNInverterDef = new QCheckBox(invGroup);
  fNInverterDef->setObjectName(QStringLiteral("NInverterCheckB"));
  invGrid->addWidget(fNInverterLabel, 6, 0);
  invGrid->addWidget(fNInverter, 6, 1);
  invGrid->addWidget(fNInverterDef, 6, 2);
  fPowerSharingBtn = new QPushButton(invGroup);
  fPowerSharingBtn->setObjectName(QStringLiteral("PowerSharingBtn"));
  SetCaption(fPowerSharingBtn, {"GsPowerSharing", toCapital});
  invGrid->addWidget(fPowerSharingBtn, 7, 2);
  fPowerSharingHelp = HelpButton(invGroup, "PowerSharingHelpBtn", [] { return kGsPowerSharingHelpTopic; });
  invGrid->addWidget(fPowerSharingHelp, 7, 3);
  fInvKind = ValueLabel(invGroup, "StringInv_MSLabel");
  invGrid->addWidget(fInvKind, 8, 0, 1, 3);
  fMultiMPPTHelp = HelpButton(invGroup, "Multi_MPPT_UseHelpBtn", [this] {
    return fSub != nullptr && fSub->Inverter ? MultiMPPTHelpTopic(*fSub->Inverter) : 0;
  });
  invGrid->addWidget(fMultiMPPTHelp, 8, 3);
  // The slaves of master-slave inverters take the row of the power-sharing state, which they never show with.
  fNSlave = AddEditRow(invGrid, 9, {"Slave", toCapital}, {}, QStringLiteral("NSlaveEdit"), 7);
  fNSlaveLabel = RowCaption(fNSlave);
  fNSlaveLabel->setObjectName(QStringLiteral("NSlaveLabel"));
  fMasterSlaveHelp = HelpButton(invGroup, "MasterSlaveHelpBtn", [] { return kGsMasterSlaveHelpTopic; });
  invGrid->addWidget(fMasterSlaveHelp, 9, 2, Qt::AlignLeft);
  fPowerSharingLabel = ValueLabel(invGroup, "PowerSharingLabel");
  fPowerSharingLabel->setWordWrap(true);
  invGrid->addWidget(fPowerSharingLabel, 9, 0, 1, 3);
  fMultiMPPT = new QCheckBox(invGroup);
  fMultiMPPT->setObjectName(QStringLiteral("UseMultiMPPTCheckB"));
  SetCaption(fMultiMPPT, {"GsUseMultiMPPT", toCapital});
  invGrid->addWidget(fMultiMPPT, 7, 0, 1, 2);
  // Unbalanced inputs take the multi-MPPT row, which they never show with.
  fInputFrame = new QWidget(invGroup);
  fInputFrame->setObjectName(QStringLiteral("UnbalancedInputFrame"));
  auto* inputLay = new QHBoxLayout(fInputFrame);
  inputLay->setContentsMargins(0, 0, 0, 0);
  fInputChoice = new QButtonGroup(fInputFrame);
  fMainInput = new QRadioButton(fInputFrame);
  fMainInput->setObjectName(QStringLiteral("MainInputRadioB"));
  SetCaption(fMainInput, {"MainInput", toCapital});
  fSecondInput = new QRadioButton(fInputFrame);
  fSecondInput->setObjectName(QStringLiteral("SecondInputRadioB"));
  SetCaption(fSecondInput, {"Secondary", toCapital});
  fSecondaryUnused = ValueLabel(fInputFrame, "SecondaryUnusedLabel");
  SetCaption(fSecondaryUnused, "GsSecondaryUnused");
  fInputChoice->addButton(fMainInput, 1);
  fInputChoice->addButton(fSecondInput, 0);
  for (QWidget* w : {static_cast<QWidget*>(fMainInput), static_cast<QWidget*>(fSecondInput),
                     static_cast<QWidget*>(fSecondaryUnused)})
    inputLay->addWidget(w);
  inputLay->addStretch(1);
  invGrid->addWidget(fInputFrame, 7, 0, 1, 2);
  fBiPolarInputs = ValueLabel(invGroup, "BiPolarInputsLabel");
  fBiPolarInputs->setStyleSheet(ColourStyle(0x800000));
  SetCaption(fBiPolarInputs, "BiPolarVoltageInput");
  invGrid->addWidget(fBiPolarInputs, 10, 0, 1, 3);
  return invGroup;
}

QGridLayout* TSystemegridForm::BuildSizingGroup() {
  fSizingGroup = new QGroupBox(this);
  SetCaption(fSizingGroup, "GsNumberModulesStrings");
  auto* sizGrid = new QGridLayout(fSizingGroup);
  sizGrid->setVerticalSpacing(3);
  const auto countRow = [&](int aRow, const char* aKey, const char* aName, QLineEdit*& bEdit, QCheckBox*& bDef,
                            QLabel** bRange, const char* aRangeName) {
    bEdit = AddEditRow(sizGrid, aRow, aKey, {}, QLatin1String(aName), 7);
    bDef = new QCheckBox(fSizingGroup);
    bDef->setObjectName(QLatin1String(aName) + QStringLiteral("Def"));
    sizGrid->addWidget(bDef, aRow, 2);
    if (bRange != nullptr) {
      *bRange = ValueLabel(fSizingGroup, aRangeName);
      sizGrid->addWidget(*bRange, aRow, 3);
    }
  };
  countRow(0, "GsModInSeries", "NModSerieEdit", fNModSerie, fNModSerieDef, &fSeriesRange, "NModSerieReqLabel");
  countRow(1, "GsNbStrings", "NModParallEdit", fNModParall, fNModParallDef, &fStringsRange, "NModParallReqLabel");
  countRow(2, "GsNbOptimizersInSerie", "NPowerBoxSerieEdit", fNOptSerie, fNOptSerieDef, &fNOptSerieLim,
           "NOptSerieLimLabel");
  countRow(3, "GsNbstringsParall", "NPowerBoxParallEdit", fNOptParall, fNOptParallDef, &fNOptParallLim,
           "NOptParallLimLabel");
  countRow(4, "GsInitialDegrad", "InitDegradEdit", fInitDegrad, fInitDegradDef, nullptr, "");
  fShouldBe = ValueLabel(fSizingGroup, "ShouldBeLabel");
  SetCaption(fShouldBe, "GsShouldBe");
  sizGrid->addWidget(fShouldBe, 4, 3);
  fInitDegradHelp = HelpButton(fSizingGroup, "InitDegrad_HelpBtn", [] { return kGsInitDegradHelpTopic; });
  sizGrid->addWidget(fInitDegradHelp, 4, 4, Qt::AlignLeft);
  fOptimizerHelp = HelpButton(fSizingGroup, "OptimizerHelpBtn", [] { return kGsOptimizerHelpTopic; });
  sizGrid->addWidget(fOptimizerHelp, 2, 4, Qt::AlignLeft);
  sizGrid->addWidget(HelpButton(fSizingGroup, "ArraySizingHelpBtn", [] { return kGsArraySizingHelpTopic; }), 0, 4,
                     Qt::AlignLeft);
  // At each optimizer input: the modules in series and in parallel; a dual-input string optimizer has inputs A
  // and B, edited one optimizer of the string at a time. Each beside the most the optimizer takes.
  const auto inputRow = [&](int aRow, const char* aKey, const char* aName, const char* aLimName, QLabel*& bLim) {
    QLineEdit* e = AddEditRow(sizGrid, aRow, aKey, {}, QLatin1String(aName), 7);
    bLim = ValueLabel(fSizingGroup, aLimName);
    sizGrid->addWidget(bLim, aRow, 3);
    return e;
  };
  fOptINSerie = inputRow(5, "NbModulesInSeries", "OptIN_NModSerieEdit", "OptIN_NModSerieLimLabel", fOptINSerieLim);
  fOptINParall = inputRow(6, "NbModulesInParall", "OptIN_NModParallEdit", "OptIN_NModParallLimLabel", fOptINParallLim);
  // The optimizer's dialog on its page of the input modules.
  fOptInputDetails = new QPushButton(fSizingGroup);
  fOptInputDetails->setObjectName(QStringLiteral("OptInputDetailsBtn"));
  fOptInputDetails->setAutoDefault(false);
  SetCaption(fOptInputDetails, {"Details", toCapital});
  sizGrid->addWidget(fOptInputDetails, 5, 4, Qt::AlignLeft);
  connect(fOptInputDetails, &QPushButton::clicked, this, [this] { OnOpenOptimizer(2); });
  fDualNo = AddRow(sizGrid, 7, "GsOptimizerOfString", new QComboBox(fSizingGroup), {}, QStringLiteral("Strc_NoOptComboB"));
  // At most three optimizers in a string of dual-input ones; the list follows the string's.
  for (int i = 1; i <= 3; ++i) fDualNo->addItem(DualOptimizerItem(i), i);
  fDualA = inputRow(8, "GsModSerieA", "StrC_NModSerieAEdit", "StrC_NModSerieALimLabel", fDualALim);
  fDualB = inputRow(9, "GsModSerieB", "StrC_NModSerieBEdit", "StrC_NModSerieBLimLabel", fDualBLim);
  fDualParall = inputRow(10, "GsModParallel", "StrC_NModParallEdit", "StrC_NModParallLimLabel", fDualParallLim);
  // The rows of each input are headed by what they count, at the right of their first row: the optimizers at the
  // inverter's input, the modules at an optimizer's input, the string converter's inputs and one optimizer's.
  // No headings of the inverter's, optimizer's and string converter's inputs beside these figures: a column of
  // them widened the dialog past a small screen (1366 pixels), and each figure's own caption names its input.
  return sizGrid;
}

void TSystemegridForm::BuildDesignGroup() {
  fDesignGroup = new QGroupBox(this);
  fDesignGroup->setObjectName(QStringLiteral("DesignGroupB"));
  SetCaption(fDesignGroup, "GsDesignTheArray");
  auto* desLay = new QVBoxLayout(fDesignGroup);
  desLay->setSpacing(3);
  // A caption the refresh writes (it names a temperature or an irradiance), its value and a unit.
  const auto captionRow = [this](QGridLayout* aGrid, int aRow, const char* aName, const char* aUnit) {
    auto* caption = ValueLabel(aGrid->parentWidget(), (std::string(aName) + "Label").c_str());
    auto* value = ValueLabel(aGrid->parentWidget(), (std::string(aName) + "VLabel").c_str());
    aGrid->addWidget(caption, aRow, 0);
    aGrid->addWidget(value, aRow, 1, Qt::AlignRight);
    QLabel* unit = nullptr;
    if (aUnit != nullptr) {
      unit = ValueLabel(aGrid->parentWidget(), (std::string(aName) + "ULabel").c_str());
      unit->setText(QString::fromUtf8(aUnit));
      aGrid->addWidget(unit, aRow, 2);
    }
    return std::tuple{caption, value, unit};
  };
  const auto panel = [&](QWidget* aPanel) {
    auto* g = new QGridLayout(aPanel);
    g->setVerticalSpacing(2);
    g->setColumnStretch(0, 1);
    desLay->addWidget(aPanel);
    return g;
  };
  // The string's own voltages, without optimizers or with module-integrated ones; bipolar inputs count them from
  // the middle point, either way.
  fArrayOperPanel = new QWidget(fDesignGroup);
  fArrayOperPanel->setObjectName(QStringLiteral("ArrayOperPanel"));
  QGridLayout* opGrid = panel(fArrayOperPanel);
  opGrid->setContentsMargins(0, 0, 0, 0);
  fBiPolarPM = ValueLabel(fArrayOperPanel, "BiPolarP_MLabel");
  fBiPolarPM->setText(QStringLiteral("+/-"));
  opGrid->addWidget(fBiPolarPM, 0, 1, Qt::AlignRight);
  std::tie(fVmppHotCap, fVmppHot, std::ignore) = captionRow(opGrid, 1, "ArrayVmpp60", "V");
  std::tie(fVmppColdCap, fVmppCold, std::ignore) = captionRow(opGrid, 2, "ArrayVmpp20", "V");
  std::tie(fVocColdCap, fVocCold, std::ignore) = captionRow(opGrid, 3, "ArrayVoc", "V");
  // The output side of the strings of optimizers, by their kind.
  fAmptGroup = new QGroupBox(fDesignGroup);
  fAmptGroup->setObjectName(QStringLiteral("AMPTOutVGroupB"));
  SetCaption(fAmptGroup, "GsAmptVoltages");
  QGridLayout* amptGrid = panel(fAmptGroup);
  // The values stand to the right of their cells, as in the other panels; the captions keep their names.
  const auto amptRow = [&](int aRow, const char* aKey, const char* aName, const char* aCaptionName) {
    QLabel* value = AddRow(amptGrid, aRow, aKey, new QLabel(fAmptGroup), {}, QLatin1String(aName));
    amptGrid->setAlignment(value, Qt::AlignRight);
    RowCaption(value)->setObjectName(QLatin1String(aCaptionName));
    return value;
  };
  fAmptRange = amptRow(0, "GsAMPTVOper", "AMPTVmppRangeVLabel", "AMPTVmppRangeLabel");
  fAmptVMax = amptRow(1, "GsAMPTVMax", "AMPTVMaxVLabel", "AMPTVMaxLabel");
  fTigoGroup = new QGroupBox(fDesignGroup);
  fTigoGroup->setObjectName(QStringLiteral("TigoOutVGroupB"));
  SetCaption(fTigoGroup, "GsConvertersOutVoltage");
  QGridLayout* tigoGrid = panel(fTigoGroup);
  std::tie(fTigoVmppCap, fTigoVmpp, std::ignore) = captionRow(tigoGrid, 0, "TigoVmpp", nullptr);
  std::tie(fTigoVMaxCap, fTigoVMax, std::ignore) = captionRow(tigoGrid, 1, "TigoVMax", nullptr);
  std::tie(fTigoImppCap, fTigoImpp, std::ignore) = captionRow(tigoGrid, 2, "TigoIMpp", nullptr);
  fHuaweiGroup = new QGroupBox(fDesignGroup);
  fHuaweiGroup->setObjectName(QStringLiteral("HuaweiOutVGroupB"));
  QGridLayout* hwGrid = panel(fHuaweiGroup);
  fHuaweiModules = ValueLabel(fHuaweiGroup, "HuaweiPVModulesLabel");
  hwGrid->addWidget(fHuaweiModules, 0, 0, 1, 2);
  std::tie(fHuaweiVmppModCap, fHuaweiVmppMod, std::ignore) = captionRow(hwGrid, 1, "HuaweiVmppMod", nullptr);
  std::tie(fHuaweiImppModCap, fHuaweiImppMod, std::ignore) = captionRow(hwGrid, 2, "HuaweiImppMod", nullptr);
  fHuaweiOutput = ValueLabel(fHuaweiGroup, "HuaweiOutputLabel");
  hwGrid->addWidget(fHuaweiOutput, 3, 0, 1, 2);
  std::tie(fHuaweiVmppOutCap, fHuaweiVmppOut, std::ignore) = captionRow(hwGrid, 4, "HuaweiVmppOut", nullptr);
  std::tie(fHuaweiImppOutCap, fHuaweiImppOut, std::ignore) = captionRow(hwGrid, 5, "HuaweiImppOut", nullptr);
  fSERefGroup = new QGroupBox(fDesignGroup);
  fSERefGroup->setObjectName(QStringLiteral("SolarEdgeRefGroupB"));
  SetCaption(fSERefGroup, {"RefForSizing", toCapital});
  QGridLayout* seGrid = panel(fSERefGroup);
  auto* seMaxCaption = new QLabel(fSERefGroup);
  seMaxCaption->setObjectName(QStringLiteral("SEMaxPowerRefLabel"));
  SetCaption(seMaxCaption, {"MaxPower", toCapital});
  fSEMaxPowerRef = ValueLabel(fSERefGroup, "SEMaxPowerRefVLabel");
  fSEMaxPowerRefInfo = ValueLabel(fSERefGroup, "SEMaxPowerRefInfoLabel");
  seGrid->addWidget(seMaxCaption, 0, 0);
  seGrid->addWidget(fSEMaxPowerRef, 0, 1);
  seGrid->addWidget(fSEMaxPowerRefInfo, 1, 0, 1, 2);
  // The strings of optimizers have their own sizing window, in place of the array's currents.
  fOptSizingBtn = new QPushButton(fDesignGroup);
  fOptSizingBtn->setObjectName(QStringLiteral("Opt_SizingBtn"));
  SetCaption(fOptSizingBtn, {"GsShowSizing", toCapital});
  desLay->addWidget(fOptSizingBtn, 0, Qt::AlignLeft);
  connect(fOptSizingBtn, &QPushButton::clicked, this, [this] { ShowArraySizing(this, Array()); });
  // The array's currents at STC or at the highest plane irradiance; the operating power.
  auto* irradFrame = new QWidget(fDesignGroup);
  irradFrame->setObjectName(QStringLiteral("DesignIrradFrame"));
  auto* irradLay = new QHBoxLayout(irradFrame);
  irradLay->setContentsMargins(0, 0, 0, 0);
  fIrradChoice = new QButtonGroup(irradFrame);
  auto* conditions = ValueLabel(irradFrame, "OperatingConditionsLabel");
  SetCaption(conditions, "OperatingConditions");
  irradLay->addWidget(conditions);
  auto* stc = new QRadioButton(irradFrame);
  stc->setObjectName(QStringLiteral("STCPlaneRadioB"));
  SetCaption(stc, "GsSTC");
  auto* maxp = new QRadioButton(irradFrame);
  maxp->setObjectName(QStringLiteral("MaxPlaneRadioB"));
  SetCaption(maxp, "GsMaxInData");
  fIrradChoice->addButton(stc, 0);
  fIrradChoice->addButton(maxp, 1);
  irradLay->addWidget(stc);
  irradLay->addWidget(maxp);
  irradLay->addStretch(1);
  desLay->addWidget(irradFrame);
  auto* operFrame = new QWidget(fDesignGroup);
  operFrame->setObjectName(QStringLiteral("DesignOperFrame"));
  QGridLayout* desGrid = panel(operFrame);
  desGrid->setContentsMargins(0, 0, 0, 0);
  int r = 0;
  fIrrad = AddRow(desGrid, r++, "GsPlaneIrradiance", ValueLabel(operFrame, "IrradMaxVLabel"), TRowUnit::Text("W/m²"),
                  QStringLiteral("IrradMaxVLabel"));
  std::tie(fImppCap, fImpp, fImppU) = captionRow(desGrid, r++, "ArrayImpp", "A");
  std::tie(fIscCap, fIsc, fIscU) = captionRow(desGrid, r++, "ArrayIcc", "A");
  fPowerOper = AddRow(desGrid, r++, "GsMaxOperatingPower", ValueLabel(operFrame, "ArrayPowerOperVLabel"),
                      TRowUnit::Text("kW"), QStringLiteral("ArrayPowerOperVLabel"));
  fPowerOperCap = ValueLabel(operFrame, "ArrayPowerOperCLabel");
  desGrid->addWidget(fPowerOperCap, r++, 0, 1, 3);
  fPNomRatioV = AddRow(desGrid, r++, "GsPnomRatio", ValueLabel(operFrame, "PNomRatioVLabel"), {},
                       QStringLiteral("PNomRatioVLabel"));
  fOverloadV = AddRow(desGrid, r++, "GsOverloadLoss", ValueLabel(operFrame, "OverloadVLabel"), TRowUnit::Text("%"),
                      QStringLiteral("OverloadVLabel"));
  for (const auto& [row, stem] : {std::pair<QWidget*, const char*>{fIrrad, "IrradMax"}, {fPowerOper, "ArrayPowerOper"},
                                  {fPNomRatioV, "PNomRatio"}, {fOverloadV, "Overload"}}) {
    if (QLabel* c = RowCaption(row)) c->setObjectName(QLatin1String(stem) + QStringLiteral("Label"));
    if (QLabel* u = RowUnit(row)) u->setObjectName(QLatin1String(stem) + QStringLiteral("ULabel"));
  }
  desLay->addStretch(1);
}

void TSystemegridForm::AddSizingFigures(QGridLayout* aGrid) {
  fArrayModules = AddRow(aGrid, 11, "GsNbModules", ValueLabel(fSizingGroup, "NBModuleVLabel"), {},
                         QStringLiteral("NBModuleVLabel"));
  fArrayArea = AddRow(aGrid, 12, {"Area", toCapital}, ValueLabel(fSizingGroup, "ArrayAreaVLabel"), TRowUnit::Text("m²"),
                      QStringLiteral("ArrayAreaVLabel"));
  fArrayIscSTC = AddRow(aGrid, 13, "GsIscSTC", ValueLabel(fSizingGroup, "ArrayIscVLabel"), TRowUnit::Text("A"),
                        QStringLiteral("ArrayIscVLabel"));
  fArrayPower = AddRow(aGrid, 14, "GsArrayNomPower", ValueLabel(fSizingGroup, "ArrayPowerVLabel"),
                       TRowUnit::Text("kWp"), QStringLiteral("ArrayPowerVLabel"));
  // Strings of optimizers: the power ratio and overload loss of the optimizer strings, the modules and their area,
  // two by two in the rows the module counts leave.
  const auto pairRow = [&](int aRow, std::initializer_list<std::tuple<const char*, QLabel**, const char*>> aPairs) {
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    for (const auto& [key, value, name] : aPairs) {
      auto* caption = ValueLabel(fSizingGroup, (std::string(name).substr(0, std::string(name).size() - 6) + "Label").c_str());
      SetCaption(caption, key);
      *value = ValueLabel(fSizingGroup, name);
      (*value)->setToolTip(UiText("GsSolarEdgeInfo"));
      caption->setToolTip((*value)->toolTip());
      row->addWidget(caption);
      row->addWidget(*value);
      row->addSpacing(12);
      fSEPairCaptions.push_back(caption);
    }
    row->addStretch(1);
    aGrid->addLayout(row, aRow, 0, 1, 5);
  };
  pairRow(15, {{"GsPnomRatio", &fSEPNomRatio, "SEPNomRatioVLabel"}, {"GsOverloadLoss", &fSEOverload, "SEOverloadLossVLabel"}});
  pairRow(16, {{"GsNbModules", &fSENbModTot, "SENbModTotVLabel"}, {"GsModuleArea", &fSEArea, "SEAreaVLabel"}});
  // What one optimizer and one string take.
  // A value with a caption goes and comes with it; the captions' texts are composed in SetTextLanguage.
  const auto infoRow = [&](int aRow, std::initializer_list<std::tuple<QLabel**, const char*, const char*>> aLabels) {
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    for (const auto& [label, name, captionName] : aLabels) {
      auto* pair = new QHBoxLayout;
      pair->setSpacing(4);
      if (captionName != nullptr) {
        QLabel* caption = ValueLabel(fSizingGroup, captionName);
        pair->addWidget(caption);
        fInfoCaptions.push_back(caption);
      }
      *label = ValueLabel(fSizingGroup, name);
      if (captionName != nullptr) fInfoValues.push_back(*label);
      pair->addWidget(*label);
      row->addLayout(pair);
    }
    row->addStretch(1);
    aGrid->addLayout(row, aRow, 0, 1, 5);
  };
  infoRow(17, {{&fOptPower, "PVPower_PBVLabel", "PVPower_PBLabel"},
               {&fOptIsc, "ISCInfoPBVLabel", "ISCInfoPBLabel"},
               {&fOptVmp, "VmpInfoPBVLabel", "VmpInfoPBLabel"},
               {&fDualTotal, "StrC_TotalPowerVLabel", "StrC_TotalPowerLabel"},
               {&fDualRatio, "StrC_PNomRatioVLabel", nullptr}});
  infoRow(18, {{&fStringPower, "PVPowerStringLabel", nullptr},
               {&fStringPart, "PVPowerStringPartVLabel", "PVPowerStringPartLabel"}});
  aGrid->setRowStretch(19, 1);
}

QGroupBox* TSystemegridForm::BuildSummaryGroup() {
  auto* sumGroup = new QGroupBox(this);
  SetCaption(sumGroup, "GsGlobalSystemSummary");
  auto* sumGrid = new QGridLayout(sumGroup);
  sumGrid->setVerticalSpacing(3);
  fTotModules = AddRow(sumGrid, 0, "GsNbOfModules", ValueLabel(sumGroup, "ModNumberTotVLabel"), {},
                       QStringLiteral("ModNumberTotVLabel"));
  fTotArea = AddRow(sumGrid, 1, {"Area", toCapital}, ValueLabel(sumGroup, "AreaTotVLabel"), TRowUnit::Text("m²"),
                    QStringLiteral("AreaTotVLabel"));
  fTotInverters = AddRow(sumGrid, 2, {"GsNbOfInverters", toCapital}, ValueLabel(sumGroup, "InvNumberTotVLabel"), {},
                         QStringLiteral("InvNumberTotVLabel"));
  fTotPower = AddRow(sumGrid, 3, "GsNominalPVPower", ValueLabel(sumGroup, "PVPowerTotVLabel"), TRowUnit::Text("kWp"),
                     QStringLiteral("PVPowerTotVLabel"));
  fTotAC = AddRow(sumGrid, 4, "GsNominalACPower", ValueLabel(sumGroup, "ACPowerTotVLabel"), TRowUnit::Text("kWac"),
                  QStringLiteral("ACPowerTotVLabel"));
  fTotRatio = AddRow(sumGrid, 5, "GsPnomRatio", ValueLabel(sumGroup, "PNomTotVLabel"), {},
                     QStringLiteral("PNomTotVLabel"));
  fGridLimRatio = AddRow(sumGrid, 6, "GsGridLimPNom", ValueLabel(sumGroup, "GLimPNomRatioVLabel"), {},
                         QStringLiteral("GLimPNomRatioVLabel"));
  return sumGroup;
}

void TSystemegridForm::AddButtons(QVBoxLayout* aRoot) {
  AddButtonRow(aRoot, brOKCancel | brHelp);
  fOverviewBtn = ButtonRow()->AddButton(QStringLiteral("SystemOverviewBtn"), {"GsSystemOverview", toCapital},
                                        [this] { OnOverview(); });
  fCircuitBtn =
      ButtonRow()->AddButton(QStringLiteral("CircuitBtn"), {"GsSingleLineDiagram", toCapital}, [this] { OnCircuit(); });
  fStringsConfigBtn = ButtonRow()->AddButton(QStringLiteral("SEStringsConfigBtn"), {"GsStringsConfiguration", toCapital},
                                             [this] { OnStringsConfig(); });
  // The row's help marks are texted as its other buttons are, by a key whose text is the mark.
  fStringsConfigHelp = ButtonRow()->AddButton(QStringLiteral("SEStringConfigHelpBtn"), "GsHelpMark",
                                              [this] {
                                                if (const int t = VendorStringsHelpTopic(fSub); t > 0) WHelp(t);
                                              });
  fStringsConfigHelp->setMaximumWidth(28);
  fBifacialBtn =
      ButtonRow()->AddButton(QStringLiteral("BifacialBtn"), {"GsBifacialSystem", toCapital}, [this] { OnBifacial(); });
  fShowSizingBtn = ButtonRow()->AddButton(QStringLiteral("SizingBtn"), {"GsShowSizing", toCapital},
                                          [this] { ShowArraySizing(this, Array()); });
  ButtonRow()->AddButton(QStringLiteral("ShowSizingHelpBtn"), "GsHelpMark", [this] { WHelp(kGsShowSizingHelpTopic); })
      ->setMaximumWidth(28);
}

void TSystemegridForm::ConnectComponentChoices() {
  connect(fModManuf, &QComboBox::activated, this, [this](int i) {
    if (fModules) fModules->ChooseManufacturer(i);
    // The maker's first module is the list's choice, not the user's: the controls are not read back.
    OnModuleChosen(fModuleCombo->currentIndex(), false);
  });
  connect(fModAvail, &QComboBox::activated, this, [this](int i) { OnModuleAvailability(i); });
  connect(fInvAvail, &QComboBox::activated, this, [this](int i) {
    if (fInverters) fInverters->ChooseAvailability(i);
    // The availability lists the inverters again: the grid frequencies chosen still filter them.
    if (fInverters && fInverters->List()) {
      fInverters->List()->SetTriOption(0, fFreqChoice);
      fInverters->Mirror();
    }
    OnInverterChosen(fInverterCombo->currentIndex(), false);
  });
  connect(fModuleCombo, &QComboBox::activated, this, [this](int i) { OnModuleChosen(i); });
  connect(fInvManuf, &QComboBox::activated, this, [this](int i) {
    if (!fInverters || fInverters->List() == nullptr) return;
    const std::string before = fInverters->List()->Manufacturer;
    fInverters->ChooseManufacturer(i);
    // SolarEdge optimizers go with SolarEdge inverters only.
    const std::string after = fInverters->List()->Manufacturer;
    const bool dropped = fSub != nullptr && SameStrOpt("SolarEdge", before, soIgnoreCase | soContained | soNoSpaces) &&
                         !SameStrOpt("SolarEdge", after, soIgnoreCase | soContained | soNoSpaces);
    if (dropped) {
      DropOptimizer(*fSub);
      if (fOptimizers && fOptimizers->List()) fOptimizers->List()->NoObjet = 0;
    }
    // The maker's first inverter is taken without reading the controls back: they still show the optimizers just
    // dropped, and reading them would give the sub-array its optimizers again.
    const int no = fInverters->ChooseProduct(fInverterCombo->currentIndex());
    if (no > 0 && TakeInverter(no, true)) AfterChange(fInverterCombo);
    else if (dropped) StoreVariables();
  });
  connect(fInverterCombo, &QComboBox::activated, this, [this](int i) { OnInverterChosen(i); });
  connect(fOptManuf, &QComboBox::activated, this, [this](int i) {
    if (fOptimizers) fOptimizers->ChooseManufacturer(i);
    RefreshOptimizerColours();
  });
  connect(fOptimizerCombo, &QComboBox::activated, this, [this](int i) { OnOptimizerChosen(i); });
  connect(fModuleOpen, &QPushButton::clicked, this, [this] { OnOpenModule(); });
  connect(fInverterOpen, &QPushButton::clicked, this, [this] { OnOpenInverter(); });
  connect(fOptimizerOpen, &QPushButton::clicked, this, [this] { OnOpenOptimizer(); });
  connect(fPowerSharingBtn, &QPushButton::clicked, this, [this] { OnPowerSharing(); });
}

void TSystemegridForm::CloseSizingWindow() { CloseArraySizing(); }

TSystemegridForm::~TSystemegridForm() {
  CloseArraySizing();
  // The circuit window works on this dialog's builder: it falls back to another opener, or goes.
  TSystemCircuitForm::ReleaseCircuit(this);
}

QPushButton* TSystemegridForm::HelpButton(QWidget* aParent, const char* aName, std::function<int()> aTopic) {
  auto* b = new QPushButton(QStringLiteral("?"), aParent);
  b->setObjectName(QLatin1String(aName));
  b->setAutoDefault(false);
  b->setMaximumWidth(28);
  connect(b, &QPushButton::clicked, this, [this, topic = std::move(aTopic)] {
    // Without a topic for what is shown (another vendor's optimizer) the button does nothing.
    if (const int t = topic(); t > 0) WHelp(t);
  });
  return b;
}

void TSystemegridForm::UpdateCircuitState() {
  if (!fCircuitBuilder) return;
  TErrorList errors;
  fCircuitBuilder->UpdateCircuit(errors);
  if (TSystemCircuitForm* w = TSystemCircuitForm::Instance(); w != nullptr && w->isVisible()) {
    TSystemCircuitForm::CircuitChanged(errors);
    return;
  }
  const bool fatal = errors.HasFatalError();
  fCircuitBtn->setEnabled(!fatal);
  fCircuitBtn->setToolTip(fatal ? QString::fromStdString(errors.GetHigherError(esBlocking).EMessage) : QString());
}

void TSystemegridForm::OnCircuit() {
  if (!fCircuitBuilder || fVariant.GetMainArray() == nullptr) return;
  TSystemCircuitForm::ShowCircuit(this, *fCircuitBuilder);
  StoreVariables();
}

TMainArray& TSystemegridForm::Array() const { return *fVariant.GetMainArray(); }

void TSystemegridForm::OnExecute() {
  // How long the opening takes, step by step: the shared component lists are the slow part on a large database.
  const auto start = std::chrono::steady_clock::now();
  // The hourglass while the dialog opens, the normal cursor again on every way out.
  const THourglass busy;
  // Whoever opens it (the sheds bench too, on a variant of its own) gets a grid system: the checks and the
  // simulation read the kind. Cancel leaves it so.
  if (fVariant.Systeme) fVariant.Systeme->SystemType = stGrid;
  TMainArray& a = Array();
  a.EnsureFirstSubArray();
  for (int i = 1; i <= a.NSubArrays(); ++i) {
    TSubArray* s = a.SubArray(i);
    s->IsDefNomFModIN = !s->NomFPann.empty();
    s->IsDefNomFInvIN = !s->NomFInverter.empty();
  }
  // The irradiance histograms of the orientations: the overload loss and the inverter proposals read them.
  (void)FillGlobPHistosKeepingPlane(a, a.IsConcentrating());
  a.SelectSubArray(1);
  fSub = a.SubArrayEff();
  const auto logStep = [start](const char* aStep) {
    const double sec = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    WriteLogMsg(GridNum(sec, 3).toStdString() + aStep, "TSystemegridForm", "OnExecute", ltDev);
  };

  fModFilter->addItem(UiText("GsAllPvModules", toCapital), static_cast<int>(cfAll));
  fModFilter->addItem(UiText("GsBifacialModules", toCapital), static_cast<int>(cfBiFacial));
  fModFilter->addItem(UiText("GsVmax1500", toCapital), static_cast<int>(cf1500V));
  SetupLists(logStep);

  // The dual-input optimizers are shown from the first of the string, as on every sub-array chosen. Inputs A and B
  // are read from the stored count (B x 50 + A), not written into it: they are not stored themselves, so a fresh
  // sub-array holds 0/0 there, and encoding those would wipe the count read from the file.
  fSub->NoOptAMPTStr = 1;
  fSub->OptIN_NModSerieA = fSub->OptIN_NModSerieEff(1, 16);
  fSub->OptIN_NModSerieB = fSub->OptIN_NModSerieEff(1, 32);
  BindSizingAndOrientation();
  BindComponentChoices();
  BindCounts();
  BindOptimizerInputs();
  // The counts step by one with their arrows.
  for (const auto& [id, name] : {std::pair{kGsMixed1Id, "MixedOrient1UpDown"}, std::pair{kGsMixed2Id, "MixedOrient2UpDown"},
                                 std::pair{kGsNInverterId, "NInverterUpDown"}, std::pair{kGsNSlaveId, "NSlaveUpDown"},
                                 std::pair{kGsOptINSerieId, "OptIN_NModSerieUpDown"},
                                 std::pair{kGsOptINParallId, "OptIN_NModParallUpDown"},
                                 std::pair{kGsNOptSerieId, "NPowerBoxSerieUpDown"},
                                 std::pair{kGsNOptParallId, "NPowerBoxParallUpDown"},
                                 std::pair{kGsDualParallId, "StrC_NModParallUpDown"},
                                 std::pair{kGsDualSerieAId, "StrC_NModSerieAUpDown"},
                                 std::pair{kGsDualSerieBId, "StrC_NModSerieBUpDown"},
                                 std::pair{kGsNModSerieId, "NModSerieUpDown"}, std::pair{kGsNModParallId, "NModParallUpDown"}})
    AttachCountUpDown(TransferController(), dynamic_cast<TTransferControlEdit*>(TransferController().GetTransferControl(id)),
                      name);

  FillTree();
  // The SolarEdge list is there from the start, so the rules check and the vendor requests work on the array's
  // own; it weighs nothing in the comparison at closing until the array has SolarEdge.
  if (a.SEInverterList == nullptr) a.SEInverterList = CreateArrayPart(apSEInverterList, &a);
  (void)CheckSolarEdgeRulesAtOpening(a, *fSub, fInverters ? fInverters->List() : nullptr);
  (void)CheckVendorRulesAtOpening(a, fInverters ? fInverters->List() : nullptr);
  SetDefaultValues(*fSub, TSizingSwitches::ComputeOnly(), fDefaults);
  logStep(" Before inherited");
  StoreVariables();
  logStep(" OUT, after InHerited");
}

void TSystemegridForm::BindSizingAndOrientation() {
  TTransferController& c = TransferController();
  const auto sub = [this]() -> TSubArray& { return *fSub; };
  c.AddRecRadioGroup(
      kGsPresizingModeId,
      [sub] { return sub().UsesPlannedPower() ? 1 : sub().UsesPlannedArea() ? 2 : 0; },
      [sub](int v) {
        UpdatePresizingMode(sub(), v == 1   ? tPresizingSender::PlannedPower
                                   : v == 2 ? tPresizingSender::PlannedArea
                                            : tPresizingSender::NoSizing);
      },
      fPresizing->buttons().front()->parentWidget(), fPresizing);
  c.AddRecReal(kGsPlannedPowerId, {.NCar = 7, .NDec = 1, .Min = 0, .Max = 9999999},
               [sub] { return sub().PNomSizing; },
               [sub](double v) {
                 sub().PNomSizing = v;
                 UpdatePresizingMode(sub(), tPresizingSender::PlannedPower);
               },
               fPlannedPower);
  c.AddRecReal(kGsAvailableAreaId, {.NCar = 7, .NDec = 0, .Min = 0, .Max = 9999999},
               [sub] { return sub().AreaSizing; },
               [sub](double v) {
                 sub().AreaSizing = v;
                 UpdatePresizingMode(sub(), tPresizingSender::PlannedArea);
               },
               fArea);
  // Seven characters reach the edits' highest value, 9999999: an eighth is refused as it is typed (the binding
  // leaves room for a sign, which these values never have). The edits keep these seven whatever the sub-array's
  // size: as many characters and nines as the size has digits would stop a 45 kWp sub-array from being typed up to
  // 100 kWp, and every change of either edit gives back the seven anyway.
  fPlannedPower->setMaxLength(7);
  fArea->setMaxLength(7);
  c.AddTransferControl(std::make_unique<TTransferControlEditString>(
      kGsNameId, fName, 200, [sub] { return sub().Comment; }, [sub](const std::string& v) { sub().Comment = v; }, 0));
  // The orientation is chosen only on a plane of several orientations (the plane does not change here). The
  // mixed item stands for the sub-array's two orientations; the sub-array keeps its orientation number then.
  const TPlanCapteurs* plane = fVariant.GetPlanCapteurs();
  if (plane != nullptr && plane->IsMultiOrient()) {
    FillOrientCombo();
    c.AddRecEnum(
        kGsOrientId, [sub] { return sub().IsMixedOrientation() ? -1 : static_cast<int>(sub().NoOrientation); },
        [sub](int v) {
          sub().SetMixedOrientation(v == -1);
          if (v == -1) {
            sub().NoOrientation = 1;
            sub().NStrOrient1 = std::clamp(sub().NStringCh / 2, 1, std::max(1, sub().NStringCh - 1));
          } else {
            sub().NoOrientation = static_cast<int16_t>(v);
          }
        },
        fOrient);
  }
  const auto limit1 = [sub](int v) { return std::clamp(v, 1, std::max(1, sub().NStringCh - 1)); };
  // Each orientation of a mixed sub-array keeps at least one string: a count beyond the other's share is refused
  // (the limits follow the strings there are while the sub-array is mixed; otherwise the hidden edits refuse
  // nothing).
  fMixed1Ctrl = c.AddRecReal(kGsMixed1Id, {.NCar = 5, .NDec = 0, .Min = 0, .Max = 1e6},
               [sub] { return static_cast<double>(sub().NStrOrient1); },
               [sub, limit1](double v) { sub().NStrOrient1 = limit1(static_cast<int>(std::nearbyint(v))); }, fMixed1);
  fMixed2Ctrl = c.AddRecReal(kGsMixed2Id, {.NCar = 5, .NDec = 0, .Min = 0, .Max = 1e6},
               [sub] { return static_cast<double>(sub().NStringCh - sub().NStrOrient1); },
               [sub, limit1](double v) {
                 sub().NStrOrient1 = sub().NStringCh - limit1(static_cast<int>(std::nearbyint(v)));
               },
               fMixed2);
  c.AddRecTrackBar(
      kGsMixTrackId, [sub] { return static_cast<int>(sub().NStrOrient1); },
      [sub, limit1](int v) { sub().NStrOrient1 = limit1(v); }, fMixTrack);
}

void TSystemegridForm::BindComponentChoices() {
  TTransferController& c = TransferController();
  const auto sub = [this]() -> TSubArray& { return *fSub; };
  c.AddTransferControl(std::make_unique<TTransferControlCheckBox>(
      kGsUseOptimizerId, fUseOptimizer, [sub] { return sub().UsesOptimizer(); },
      [this, sub](bool v) {
        sub().SetCalculBit(sa_bits::kOptimizer, v);
        if (!v) {
          // Without optimizers the inverter's inputs count again; the model is offered again when they come back.
          if (sub().Optimizer && sub().Optimizer->Commercial) {
            fLastOptimizerManuf = sub().Optimizer->Commercial->Manufacturer;
            fLastOptimizerModel = sub().Optimizer->Commercial->Model;
          }
          sub().OptimizerType = opNone;
          sub().NomFOptimizer.clear();
          sub().Optimizer.reset();
          if (fOptimizers && fOptimizers->List() != nullptr) {
            TListeComposants& l = *fOptimizers->List();
            // A SolarEdge optimizer goes with its maker's inverter only: once the list is open to every maker
            // again it is no longer the one to offer.
            if (l.OptimizTypeL == opSolarEdge) {
              fLastOptimizerManuf.clear();
              fLastOptimizerModel.clear();
            }
            l.OptimizTypeL = opNone;
            l.NoObjet = 0;
          }
          fHWFillStrings = true;
          sub().SetMultiMPPT(true);
        }
      }));
  c.AddRecEnum(
      kGsModuleFilterId, [this] { return fModules && fModules->List() ? static_cast<int>(fModules->List()->ChoiceFilter) : 1; },
      [this](int v) {
        if (!fModules || !fModules->List()) return;
        fModules->List()->ChoiceFilter = static_cast<TChoiceFilter>(v);
        // A module the filter leaves out is dropped from the sub-array; the maker's first module the filter
        // lets through takes its place, and without one the sub-array is left with none and the combo empty.
        // A module the filter lets through stays the user's choice (the maker's first one does not replace it).
        TPVModule* m = fSub->PVModule.get();
        const bool dropped = m != nullptr && ((v == cfBiFacial && !m->isBiFacial()) ||
                                              (v == cf1500V && m->VMaxIEC < 1400 && m->VMaxUL < 1400));
        if (dropped) {
          fSub->NomFPann.clear();
          fSub->DateFPann = kDefaultDate;
          fSub->PVModule.reset();
          fModules->List()->NoObjet = 0;
        }
        fModules->Refill(dropped);
        if (dropped && fModules->List()->NoObjet > 0) (void)TakeModule(fModules->List()->NoObjet, false);
        if (fSub->NomFPann.empty()) {
          const QSignalBlocker block(fModuleCombo);
          fModuleCombo->setCurrentIndex(-1);
        }
      },
      fModFilter);
  const TEditFormat countFormat{.NCar = 7, .NDec = 0, .Min = 1, .Max = 1.79e308, .Options = tcoForceMinMaxNoMsg};
  fNInverterCtrl = c.AddRecReal(
      kGsNInverterId, countFormat, [sub] { return sub().GetNInverterDlg(); },
      [sub](double v) { sub().SetNInverterDlg(v); }, fNInverter);
  c.SetDefault(fNInverterCtrl, fNInverterDef, 1);
  c.AddRecRadioGroup(
      kGsUnbalancedInputId, [sub] { return sub().UsesMainInput() ? 1 : 0; },
      [sub](int v) { sub().SetMainInput(v == 1); }, fInputFrame, fInputChoice);
  c.AddRecReal(kGsNSlaveId, {.NCar = 7, .NDec = 0, .Min = 0, .Max = 10, .Options = tcoForceMinMaxNoMsg},
               [sub] { return static_cast<double>(sub().NInvSlave); },
               [sub](double v) { sub().NInvSlave = static_cast<int32_t>(std::nearbyint(v)); }, fNSlave);
  c.AddTransferControl(std::make_unique<TTransferControlCheckBox>(
      kGsF50HzId, fF50, [this] { return (fFreqChoice & 1) != 0; },
      [this](bool v) { fFreqChoice = v ? (fFreqChoice | 1) : (fFreqChoice & ~1); }));
  c.AddTransferControl(std::make_unique<TTransferControlCheckBox>(
      kGsF60HzId, fF60, [this] { return (fFreqChoice & 2) != 0; },
      [this](bool v) { fFreqChoice = v ? (fFreqChoice | 2) : (fFreqChoice & ~2); }));
  c.AddTransferControl(std::make_unique<TTransferControlCheckBox>(
      kGsMultiMPPTId, fMultiMPPT, [sub] { return sub().IsMultiMPPT(); },
      [sub](bool v) {
        sub().SetMultiMPPT(v);
        if (sub().Inverter) sub().NInvMPPT = v ? sub().NInverter * std::max(sub().Inverter->NbMPPT, 1) : sub().NInverter;
      }));
}

void TSystemegridForm::BindCounts() {
  TTransferController& c = TransferController();
  const auto sub = [this]() -> TSubArray& { return *fSub; };
  c.SetDefault(fNOptSerieCtrl = c.AddRecReal(
                   kGsNOptSerieId, CountFormat(200), [sub] { return static_cast<double>(sub().NOptSerie); },
                   [sub](double v) { sub().NOptSerie = static_cast<int32_t>(std::nearbyint(v)); }, fNOptSerie),
               fNOptSerieDef, 15);
  c.SetDefault(fNOptParallCtrl = c.AddRecReal(
                   kGsNOptParallId, CountFormat(10000), [sub] { return static_cast<double>(sub().NStringCh); },
                   [sub](double v) { sub().NStringCh = static_cast<int32_t>(std::nearbyint(v)); }, fNOptParall),
               fNOptParallDef, 1);
  c.SetDefault(fNModSerieCtrl = c.AddRecReal(
                   kGsNModSerieId, CountFormat(32767), [sub] { return static_cast<double>(sub().NModSerie); },
                   [sub](double v) { sub().NModSerie = static_cast<int32_t>(std::nearbyint(v)); }, fNModSerie),
               fNModSerieDef, 1);
  c.SetDefault(fNModParallCtrl = c.AddRecReal(
                   kGsNModParallId, CountFormat(2147483647.0), [sub] { return static_cast<double>(sub().NStringCh); },
                   [sub](double v) {
                     const int32_t n = static_cast<int32_t>(std::nearbyint(v));
                     sub().NStringCh = n;
                     if (sub().IsMixedOrientation()) sub().NStrOrient1 = std::clamp(sub().NStrOrient1, 1, std::max(1, n - 1));
                   },
                   fNModParall),
               fNModParallDef, 1);
  c.SetDefault(fInitDegradCtrl = c.AddRecReal(kGsInitDegradId, {.NCar = 7, .NDec = 0, .Min = 0, .Max = 30},
                            [sub] { return sub().VInitDegrad; }, [sub](double v) { sub().VInitDegrad = v; },
                            fInitDegrad),
               fInitDegradDef, 0);
  c.AddRecRadioGroup(
      kGsSandiaModelId, [sub] { return sub().UsesSandiaModel() ? 1 : 0; },
      [sub](int v) { sub().SetCalculBit(sa_bits::kSandiaModel, v == 1); }, fModelGroup, fModelChoice);
}

void TSystemegridForm::BindOptimizerInputs() {
  TTransferController& c = TransferController();
  const auto sub = [this]() -> TSubArray& { return *fSub; };
  // A dual-input string optimizer keeps both inputs' modules in OptIN_NModSerie: the single-input edit, hidden
  // then, never writes it.
  const auto dualInput = [sub] { return sub().OptimizerType == opAmptStr; };
  c.AddRecReal(
      kGsOptINSerieId, CountFormat(30), [sub] { return static_cast<double>(std::clamp(sub().OptIN_NModSerie, 1, 30)); },
      [sub, dualInput](double v) {
        if (!dualInput()) sub().OptIN_NModSerie = static_cast<int32_t>(std::nearbyint(v));
      },
      fOptINSerie);
  c.AddRecReal(kGsOptINParallId, CountFormat(10), [sub] { return static_cast<double>(sub().OptIN_NModParall); },
               [sub](double v) { sub().OptIN_NModParall = static_cast<int32_t>(std::nearbyint(v)); }, fOptINParall);
  c.AddRecEnum(
      kGsDualOptNoId, [this, sub] { return std::clamp(static_cast<int>(sub().NoOptAMPTStr), 1, fDualNo->count()); },
      [sub](int v) { sub().NoOptAMPTStr = v; }, fDualNo);
  c.AddRecReal(kGsDualParallId, CountFormat(10), [sub] { return static_cast<double>(sub().OptIN_NModParall); },
               [sub](double v) { sub().OptIN_NModParall = static_cast<int32_t>(std::nearbyint(v)); }, fDualParall);
  // The two inputs of the optimizer shown go back into its count at once.
  c.AddRecReal(kGsDualSerieAId, CountFormat(100), [sub] { return static_cast<double>(std::max(sub().OptIN_NModSerieA, 1)); },
               [sub, dualInput](double v) {
                 if (!dualInput()) return;
                 sub().OptIN_NModSerieA = static_cast<int32_t>(std::nearbyint(v));
                 StoreDualInputSeries(sub());
               },
               fDualA);
  c.AddRecReal(kGsDualSerieBId, CountFormat(100), [sub] { return static_cast<double>(std::max(sub().OptIN_NModSerieB, 1)); },
               [sub, dualInput](double v) {
                 if (!dualInput()) return;
                 sub().OptIN_NModSerieB = static_cast<int32_t>(std::nearbyint(v));
                 StoreDualInputSeries(sub());
               },
               fDualB);
  c.AddRecRadioGroup(kGsDesignIrradId, [this] { return fGlobPOpt ? 1 : 0; }, [this](int v) { fGlobPOpt = v == 1; },
                     fIrradChoice->buttons().front()->parentWidget(), fIrradChoice);
}

void TSystemegridForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  QString caption = UiText("GsGridSystemDefinition");
  const std::string ext = fVariant.NomF.empty() ? std::string() : fVariant.NomF.substr(fVariant.NomF.rfind('.') + 1);
  caption += QStringLiteral(", ") + UiText("GsVariant", toCapital) + QLatin1Char(' ') + QString::fromStdString(ext) +
             QStringLiteral(":   \"") + QString::fromStdString(fVariant.Comment) + QLatin1Char('"');
  setWindowTitle(caption);
  // The design group is titled by the sub-array's optimizers, again in the language shown.
  fDesignGroup->setTitle(UiText(DesignTitleKey()));
  // The count of inverters, or of MPPT inputs, as the sub-array's inverter counts them.
  if (fSub != nullptr) fNInverterLabel->setText(UiText(NInverterKey(), toCapital));
  // The two count columns as whole keys: a translation may put the "#" marks where its language wants them.
  fTreeModel->setHorizontalHeaderLabels({UiText("GsName", toCapital), UiText("GsModInvColumn"), UiText("GsStringMpptColumn")});
  fResizeBtn->setToolTip(UiText("GsPerformsResizingPVarray"));
  if (QLabel* isc = RowCaption(fArrayIscSTC)) isc->setText(UiText("Isc") + QStringLiteral(" (") + UiText("atSTC") + QLatin1Char(')'));
  fByArea->setText(UiText("GsOrAvailableArea") + QStringLiteral(" (") + UiText("Modules") + QLatin1Char(')'));
  // The captions of one optimizer's figures and of the string's share, in the order of fInfoCaptions.
  const QString texts[] = {QStringLiteral("=> ") + UiText("GsPVpowerPerOptimizer"),
                           QStringLiteral("=> ") + UiText("GsIscPerOptimizer"),
                           QStringLiteral("=> ") + UiText("GsVmpPerOptimizer"),
                           QStringLiteral("=> ") + UiText("TotalPVPower"),
                           UiText("Ie") + QLatin1Char(' ') + UiText("GsPartOfInverterCapacity", toCapital) +
                               QStringLiteral(": ")};
  for (size_t i = 0; i < fInfoCaptions.size() && i < std::size(texts); ++i) fInfoCaptions[i]->setText(texts[i]);
}

void TSystemegridForm::ShowInfoCaptions() {
  for (size_t i = 0; i < fInfoCaptions.size() && i < fInfoValues.size(); ++i)
    fInfoCaptions[i]->setVisible(!fInfoValues[i]->isHidden());
}

// ---- Component lists ----

void TSystemegridForm::SetupLists(const std::function<void(const char*)>& aLogStep) {
  fModules = std::make_unique<TGridComponentChoice>(pvModule, fModManuf, fModuleCombo, fModAvail);
  fModules->SetColumns({std::begin(kModuleColumns), std::end(kModuleColumns)});
  fModules->SetupOn(fSub->PVModule.get());
  aLogStep(" after PVModuleList");
  fInverters = std::make_unique<TGridComponentChoice>(pvGInverter, fInvManuf, fInverterCombo, fInvAvail);
  fInverters->SetColumns({std::begin(kInverterColumns), std::end(kInverterColumns)});
  fInverters->SetupOn(fSub->Inverter.get());
  aLogStep(" after GInverterList");
  fOptimizers = std::make_unique<TGridComponentChoice>(pvDCConverter, fOptManuf, fOptimizerCombo, nullptr, true);
  if (fSub->UsesOptimizer()) SetupOptimizerList();
  aLogStep(" after OptimizerList");
  RefreshInverterColours();
  RefreshOptimizerColours();
  aLogStep(" after SetInverterColors");
}

void TSystemegridForm::SetupOptimizerList() {
  if (!fOptimizers) return;
  if (TListeComposants* l = fOptimizers->List()) {
    // Bit 7 of the sort option tells the list that the module has four sub-modules; the sort key is in the low bits.
    const bool four = fSub->PVModule && fSub->PVModule->NDiode == 4;
    l->TriOption = four ? (l->TriOption | kOptimizerListFourSubModules) : (l->TriOption & ~kOptimizerListFourSubModules);
  }
  fOptimizers->SetupOn(fSub->Optimizer.get());
}

void TSystemegridForm::RefreshInverterColours() {
  // The vendor pairing rules of the sub-array's optimizer grade the inverters, each candidate asked once while
  // this sub-array and its optimizer are shown; without such rules the list is not coloured.
  if (!fInverters || fInverters->List() == nullptr) return;
  if (!GradesInverters(*fSub)) {
    fInverters->SetFitness({});
    return;
  }
  fInverters->SetFitness([this](int aNo) {
    TListeComposants* l = fInverters->List();
    return InverterFitness(*fSub, l->ManufName(aNo), l->ModelName(aNo));
  });
}

void TSystemegridForm::RefreshOptimizerColours() {
  if (!fOptimizers || fOptimizers->List() == nullptr || !fSub->UsesOptimizer()) return;
  fOptimizers->SetFitness([this](int aNo) {
    TListeComposants* l = fOptimizers->List();
    const int kept = l->NoObjet;
    l->NoObjet = aNo;
    std::unique_ptr<TObjPV> obj;
    const tErrorRec read = fOptimizers->LoadCurrent(obj);
    l->NoObjet = kept;
    auto* opt = dynamic_cast<TOptimizer*>(obj.get());
    return OptimizerFitness(*fSub, opt, read);
  });
}

void TSystemegridForm::OnModuleChosen(int aRow, bool aUser) {
  if ((aUser && TransferController().RestoreVariables() != 0) || !fModules) return;
  const int no = fModules->ChooseProduct(aRow);
  if (no <= 0) {
    // A list left with no module chosen (a maker without any) leaves the sub-array without one.
    if (fModules->List() == nullptr || fModules->List()->NoObjet > 0 || fSub->NomFPann.empty()) return;
    fSub->NomFPann.clear();
    fSub->DateFPann = kDefaultDate;
    fSub->PVModule.reset();
    AfterChange(fModuleCombo);
    return;
  }
  if (TakeModule(no, aUser)) AfterChange(fModuleCombo);
}

void TSystemegridForm::OnModuleAvailability(int aRow) {
  if (!fModules) return;
  fModules->ChooseAvailability(aRow);
  // Another availability sorts the modules afresh, in the list's plain order.
  if (fModules->List() != nullptr) {
    fModules->List()->SetTriOption(0, 0);
    fModules->Mirror();
  }
  if (fModules->List() != nullptr && fModules->List()->NoObjet > 0) (void)TakeModule(fModules->List()->NoObjet, false);
  // The optimizers are listed on the modules' availability.
  if (fOptimizers && fOptimizers->List() != nullptr && fModules->List() != nullptr) {
    fOptimizers->List()->YearMode = fModules->List()->YearMode;
    SetupOptimizerList();
    if (fSub->NomFOptimizer.empty()) fSub->Optimizer.reset();
    RefreshOptimizerColours();
  }
  AfterChange(fModAvail);
}

bool TSystemegridForm::TakeModule(int aNo, bool aUser) {
  const double pNomOld = fSub->PVModule ? fSub->PVModule->PNom : 0;
  const double vmpOld = fSub->PVModule ? fSub->PVModule->Vmp : 0;
  const bool concentratingOld = fSub->PVModule && fSub->PVModule->IsConcentrating();
  const std::string chosen = fModules->List()->GetNomFByFileNo(aNo);
  if (SameFileStem(chosen, fSub->NomFPann)) return false;
  fModules->List()->NoObjet = aNo;
  std::unique_ptr<TObjPV> obj;
  (void)fModules->LoadCurrent(obj);
  auto* m = dynamic_cast<TPVModule*>(obj.get());
  if (m == nullptr) return false;
  obj.release();
  fSub->PVModule.reset(m);
  m->SetParentObj(fSub);
  if (InitVar) InitVar->LastPVModule = aNo;
  fSub->NomFPann = m->NomF.empty() ? chosen : m->NomF;
  fSub->DateFPann = m->DateF;
  // A module without an area cannot be sized; the user hears it, the module is kept.
  const tErrorRec check = m->VerifPVModule(tErrOptions{eoDialog}, ewPAN_Area_NotDefined);
  if (check.ErrCode == ewPAN_Area_NotDefined || (aUser && check.ErrCode == eiPAN_Pnom_VmpImp_Strict))
    UiMessages().Tell(this, QString::fromStdString(check.EMessage), UiText("Warning", toCapital), mtWarning);
  const int n = std::clamp<int>(std::max<int>(fSub->NoOrientation, 1), 1, 8);
  if (!Array().GlobPHisto[static_cast<size_t>(n)] || concentratingOld != m->IsConcentrating()) {
    const TKeepPlaneOrientation keep(fVariant.GetPlanCapteurs());
    (void)FillGlobPHisto(Array(), n, m->IsConcentrating());
  }
  Array().SetSimulParEdited();
  // A module with its own optimizer brings it; another module drops that optimizer.
  if (m->IsMaximModule()) {
    fSub->SetCalculBit(sa_bits::kOptimizer, true);
    if (fOptimizers && fOptimizers->List() != nullptr) {
      SetupOptimizerList();
      if (fOptimizers->SelectProduct(m->GetMaximOptimizer(0)) && fOptimizers->List()->NoObjet > 0)
        (void)TakeOptimizer(fOptimizers->List()->NoObjet, false);
    }
  } else if (fSub->OptimizerType == opMaxim) {
    DropOptimizer(*fSub);
    if (fOptimizers && fOptimizers->List() != nullptr) fOptimizers->List()->NoObjet = 0;
  }
  // An AC module comes with its inverter, one for each module; without it in the list nothing else changes. Only
  // the inverter's flags follow: the module's sizing below covers the counts.
  if (m->IsACModule() && fInverters && fInverters->List() != nullptr) {
    TListeComposants& l = *fInverters->List();
    const int inv = l.GetNoObjetByModel(m->GetACModuleInverter(3), m->GetACModuleInverter(5));
    if (inv > 0 && inv <= l.NObjets && LoadInverter(inv) != nullptr) {
      UpdateInverterFlags(*fSub, 3);
      const int32_t modules = std::max(fSub->NModSerie * fSub->NStringCh, 1);
      fSub->NModSerie = 1;
      fSub->NStringCh = modules;
      fSub->SetNInverterDlg(modules);
    }
  }
  fSub->VInitDegrad = InitDegradDefault(*fSub);
  UpdatePresizingMode(*fSub, tPresizingSender::Module);
  ProcessRequests(CheckAndCorrectSizing(*fSub, 1, pNomOld, vmpOld, 0, fDefaults));
  ApplyModuleChange(*fSub, pNomOld, vmpOld);
  fSub->SetSimulParEdited();
  RefreshOptimizerColours();
  return true;
}

void TSystemegridForm::OnInverterChosen(int aRow, bool aUser) {
  if ((aUser && TransferController().RestoreVariables() != 0) || !fInverters) return;
  const int no = fInverters->ChooseProduct(aRow);
  if (no <= 0) return;
  if (TakeInverter(no, aUser)) AfterChange(fInverterCombo);
}

bool TSystemegridForm::TakeInverter(int aNo, bool /*aUser*/) {
  TListeComposants* list = fInverters->List();
  if (aNo <= 0 || aNo > list->NObjets) return false;
  const std::string chosen = list->GetNomFByFileNo(aNo);
  if (SameFileStem(chosen, fSub->NomFInverter)) return false;
  const double pnomACOld = fSub->PNomAC_InMPPT;
  TGridInverter* inv = LoadInverter(aNo);
  if (inv == nullptr) return false;
  fSub->SetCalculBit(sa_bits::kMultiMPPT, inv->IsMultiMPPT() && !inv->HasSolarEdgeArchitecture());
  UpdateInverterFlags(*fSub, 3);
  // The inverter of an AC module brings its module, one for each inverter, whoever chose it (the module that
  // brought this inverter is already the sub-array's: its choice stops there). The module goes through the whole
  // module choice, not a bare load: a bare load would keep the former module's irradiance histogram, its Maxim
  // optimizer and a sizing made for its power and voltage.
  if (inv->IsInvACModule() && fModules && fModules->List() != nullptr) {
    TListeComposants& l = *fModules->List();
    const int mod = l.GetNoObjetByModel(inv->GetACModule(3), inv->GetACModule(5));
    if (mod > 0) {
      const int32_t inverters = std::max(fSub->NModSerie * fSub->NStringCh, 1);
      if (TakeModule(mod, false)) {
        fSub->NModSerie = 1;
        fSub->NStringCh = inverters;
        fSub->SetNInverterDlg(inverters);
      }
    }
  }
  ProcessRequests(CheckAndCorrectSizing(*fSub, 4, 0, 0, pnomACOld, fDefaults));
  // SolarEdge inverters take SolarEdge optimizers only; a SolarEdge optimizer goes with another inverter.
  if (fOptimizers && fOptimizers->List() != nullptr) {
    TListeComposants& opt = *fOptimizers->List();
    opt.OptimizTypeL = opNone;
    if (fSub->OptimizerType == opSolarEdge && !inv->HasSolarEdgeArchitecture()) {
      DropOptimizer(*fSub);
      fOptimizers->SetupOn(nullptr);
    } else if (fSub->OptimizerType == opSolarEdge || inv->HasSolarEdgeArchitecture()) {
      fSub->SetCalculBit(sa_bits::kOptimizer, true);
      opt.OptimizTypeL = opSolarEdge;
      SetupOptimizerList();
    }
  }
  RefreshOptimizerColours();
  if (fSub->IsHuawei()) fHWFillStrings = true;
  fSub->SetSimulParEdited();
  return true;
}

TGridInverter* TSystemegridForm::LoadInverter(int aNo) {
  TListeComposants* list = fInverters->List();
  const std::string chosen = list->GetNomFByFileNo(aNo);
  list->NoObjet = aNo;
  std::unique_ptr<TObjPV> obj;
  (void)fInverters->LoadCurrent(obj);
  auto* inv = dynamic_cast<TGridInverter*>(obj.get());
  if (inv == nullptr) return nullptr;
  obj.release();
  fSub->Inverter.reset(inv);
  inv->SetParentObj(fSub);
  if (InitVar) InitVar->LastGridInverter = aNo;
  fSub->NomFInverter = inv->NomF.empty() ? chosen : inv->NomF;
  fSub->DateFInverter = inv->DateF;
  return inv;
}

void TSystemegridForm::OnOptimizerChosen(int aRow) {
  if (TransferController().RestoreVariables() != 0 || !fOptimizers) return;
  // A module with its own optimizer takes no other maker's.
  if (fSub->PVModule && fSub->PVModule->IsMaximModule() && aRow >= 0 &&
      !SameStrOpt("Maxim", fOptimizerCombo->itemText(aRow).toStdString(), soIgnoreCase | soContained | soNoSpaces)) {
    tErrorRec r;
    r.SetError(efSAO_Optimizer_NotMaxim);
    UiMessages().Tell(this, QString::fromStdString(r.EMessage), UiText("Error", toCapital), mtWarning);
    const QSignalBlocker block(fOptimizerCombo);
    fOptimizerCombo->setCurrentIndex(fOptimizers->RowOf(fOptimizers->List() ? fOptimizers->List()->NoObjet : 0));
    return;
  }
  const int no = fOptimizers->ChooseProduct(aRow);
  if (no <= 0) return;
  if (TakeOptimizer(no, true)) AfterChange(fOptimizerCombo);
}

bool TSystemegridForm::TakeOptimizer(int aNo, bool aUser) {
  TListeComposants* list = fOptimizers->List();
  list->NoObjet = aNo;
  const std::string oldName = fSub->NomFOptimizer;
  std::unique_ptr<TObjPV> obj;
  (void)fOptimizers->LoadCurrent(obj);
  auto* opt = dynamic_cast<TOptimizer*>(obj.get());
  if (opt == nullptr) return false;
  obj.release();
  if (InitVar) InitVar->LastOptimizer = aNo;
  const auto modelOf = [](const TOptimizer* o) { return o && o->Commercial ? o->Commercial->Model : std::string(); };
  const bool changed = !fSub->Optimizer || !SameStrOpt(modelOf(fSub->Optimizer.get()), modelOf(opt), soIgnoreCase | soNoSpaces);
  fSub->Optimizer.reset(opt);
  opt->SetParentObj(fSub);
  fSub->NomFOptimizer = opt->NomF;
  fSub->OptimizerType = opt->OptimizType;
  // The model offered when optimizers come back is the last one chosen, however it was dropped since.
  if (opt->Commercial) {
    fLastOptimizerManuf = opt->Commercial->Manufacturer;
    fLastOptimizerModel = opt->Commercial->Model;
  }
  if (changed) {
    fSub->OptIN_NModDefault();
    fSub->SetSimulParEdited();
  }
  // The vendors' optimizers go with their inverters (and Maxim's with its modules): the maker is proposed.
  const tOptimizerType kind = fSub->OptimizerType;
  if (kind == opMaxim && aUser && !(fSub->PVModule && fSub->PVModule->IsMaximModule()) && fModules &&
      fModules->SelectManufacturer("Maxim") && fModules->List()->NoObjet > 0)
    (void)TakeModule(fModules->List()->NoObjet, false);
  if (kind == opHuawei) {
    if (Array().HWInverterList == nullptr) Array().HWInverterList = CreateArrayPart(apHWInverterList, &Array());
    if (THWInverterList* hw = Array().HWInverterList->HWList()) hw->ClearAll();
    fHWFillStrings = true;
  }
  // True when the sub-array's inverter is not of the maker (whether or not the list has one to propose).
  const auto proposeInverter = [this](const char* aMaker, bool aFits) {
    if (aFits) return false;
    if (fInverters && fInverters->List() != nullptr && fInverters->SelectManufacturer(aMaker) &&
        fInverters->List()->NoObjet > 0)
      (void)TakeInverter(fInverters->List()->NoObjet, false);
    return true;
  };
  // Before the proposals below, which then keep the vendor's string.
  if (kind == opHuawei && proposeInverter("Huawei", fSub->Inverter && fSub->Inverter->IsHuawei()))
    SeriesForProposedVendorInverter(*fSub);
  if (kind == opSungrow && proposeInverter("Sungrow", fSub->Inverter && fSub->Inverter->IsSungrow()))
    SeriesForProposedVendorInverter(*fSub);
  if (kind == opSolarEdge) proposeInverter("SolarEdge", fSub->IsSolarEdgeInv());
  RefreshInverterColours();
  if (kind == opSolarEdge && fSub->IsSolarEdgeInv() && Array().SEInverterList == nullptr)
    Array().SEInverterList = CreateArrayPart(apSEInverterList, &Array());
  if (fSub->UsesPlannedPower() || fSub->UsesPlannedArea())
    ProcessRequests(SetDefaultValues(*fSub, {true, changed, true, changed, true, false}, fDefaults));
  else if (kind != opMaxim && kind != opAmptStr && fSub->NOptSerie == 1 && fSub->NStringCh == 1)
    fSub->NOptSerie = std::max(fSub->NModSerie / std::max(fSub->OptIN_NModSerie, 1), 1);
  ApplyOptimizerSeries(*fSub);
  const bool renamed = !SameStrOpt(oldName, fSub->NomFOptimizer, soIgnoreCase | soNoSpaces);
  if (kind == opSolarEdge && fSub->IsSolarEdgeInv() && renamed) fSEFillInputs = true;
  if (kind == opHuawei && fSub->Inverter && fSub->Inverter->IsHuawei() && renamed) fHWFillStrings = true;
  return true;
}

// The vendors' lists of the array follow what the sizing or a choice asked for.
void TSystemegridForm::ProcessRequests(const TSizingRequests& aRequests) {
  fHWFillStrings = fHWFillStrings || aRequests.HWFillStrings;
  fSEFillInputs = fSEFillInputs || aRequests.SEFillInputs;
  fSEAdjustInverters = fSEAdjustInverters || aRequests.SEAdjustInverters;
}

// The optimizer list is set up again (SolarEdge optimizers only on a SolarEdge inverter, the four-sub-module
// filter) where what it depends on changes: the module or inverter chosen, the availability, the optimizers
// switched on, another sub-array bound. The refresh then has no earlier optimizer kind to compare with.
void TSystemegridForm::StoreVendorLists(QWidget* aSender) {
  TMainArray& a = Array();
  if (fSub->IsHuawei()) {
    if (aSender == fNInverter) {
      if (HuaweiStringsAfterInputsEdit(*fSub)) fHWFillStrings = true;
      fHWFillInverters = true;
    } else if (aSender == fNOptParall) {
      HuaweiInputsAfterStringsEdit(*fSub);
      fHWFillStrings = fHWFillInverters = true;
    } else if (aSender == fNOptSerie || aSender == fNOptParallDef || aSender == fOptINSerie ||
               aSender == fOptINParall) {
      fHWFillStrings = fHWFillInverters = true;
    }
  }
  if (a.HasHuawei(3) > 0 && (fHWFillStrings || fHWFillInverters)) {
    if (THWInverterList* hw = a.HWInverterList ? a.HWInverterList->HWList() : nullptr) {
      if (fHWFillStrings) {
        (void)hw->CreateHWStringsList();
        (void)hw->SortHWStringsList();
        fHWFillInverters = true;
      }
      if (fHWFillInverters) (void)hw->CreateHWInverterList();
      a.SetSimulParEdited();
    }
  }
  fHWFillStrings = fHWFillInverters = false;
  if (fSub->IsSolarEdge()) {
    if (aSender == fNOptSerie) fDefaults.NOptParall = fSub->NOptParallNom(fSub->NOptSerie);
    TSEInverterList* se = a.SEInverterList ? a.SEInverterList->SEList() : nullptr;
    if ((aSender == fInverterCombo || aSender == fNInverter || aSender == fNOptParall) && se != nullptr &&
        se->NManualModif <= 2) {
      fSEFillInputs = true;
      WriteLogMsg("Request SEInverterList reinitialization: NManualModif " + std::to_string(se->NManualModif) +
                      ", NStringMax " + std::to_string(se->NStringMax) + ", PNomRatioLim " +
                      GridNum(se->PNomRatioLim, 2).toStdString(),
                  "TSystemegridForm", "StoreOptimizers B", ltDev);
    }
    fSEAdjustInverters = fSEAdjustInverters || (fSEFillInputs && aSender != fNInverter);
    if (aSender == fOptimizerCombo || aSender == fInverterCombo || aSender == fNInverter || aSender == fNOptSerie ||
        aSender == fNOptParall)
      fSEDispatch = true;
    // The optimizers hold a SolarEdge inverter's input at its fixed voltage: that is its operating voltage.
    if (fSub->Inverter && fSub->Inverter->Converter && fSub->Optimizer)
      fInvVoltages->setText(UiText("GsOperatingVoltage", toCapital) + QStringLiteral(": ") +
                            GridNum(fSub->Inverter->Converter->VmppNom, 0) + QStringLiteral(" V"));
  }
  if (a.HasSolarEdge()) {
    if (a.SEInverterList == nullptr) a.SEInverterList = CreateArrayPart(apSEInverterList, &a);
    if (TSEInverterList* se = a.SEInverterList->SEList()) {
      if (fSEFillInputs) {
        se->SetNStringMax();
        se->FillSEInvInputList();
      }
      if (fSEFillInputs || fSEAdjustInverters) se->UpdateSubArraysFromInverters();
      if (fSEFillInputs || fSEDispatch) se->DispatchPNomAC_InMPPT();
    }
  }
  fSEFillInputs = fSEAdjustInverters = fSEDispatch = false;
  // The vendors' lists just rebuilt share the inverters' power out anew: the power shown is the one they left.
  ShowInverterPower();
}

// ---- Sizing ----

void TSystemegridForm::OnResize() {
  if (TransferController().RestoreVariables() != 0) return;
  ProcessRequests(SetDefaultValues(*fSub, TSizingSwitches::All(), fDefaults));
  // The vendors' strings follow the counts just applied.
  if (fSub->UsesOptimizer() && fSub->OptimizerType == opSolarEdge && fSub->IsSolarEdgeInv()) fSEFillInputs = true;
  if (fSub->UsesOptimizer() && fSub->OptimizerType == opHuawei && fSub->Inverter && fSub->Inverter->IsHuawei())
    fHWFillStrings = true;
  AfterChange(fResizeBtn);
}

void TSystemegridForm::OnOpenModule() {
  if (fSub == nullptr || !fSub->PVModule || TransferController().RestoreVariables() != 0) return;
  const bool concentrating = fSub->PVModule->IsConcentrating();
  int result = mrCancel;
  {
    CloseArraySizing();
    TPVModuleForm dlg(this);
    result = dlg.Execute(*fSub->PVModule, 1);
  }
  // Saved under its own name (13) or a new one (14): the sub-array names the file saved.
  if (result == 13 || result == 14) {
    Array().SetSimulParEdited();
    fSub->NomFPann = fSub->PVModule->NomF.empty() ? fSub->NomFPann : fSub->PVModule->NomF;
    fSub->DateFPann = fSub->PVModule->DateF;
    if (fModules) fModules->SetupOn(fSub->PVModule.get());
    if (concentrating != fSub->PVModule->IsConcentrating()) {
      const int n = std::clamp<int>(std::max<int>(fSub->NoOrientation, 1), 1, 8);
      const TKeepPlaneOrientation keep(fVariant.GetPlanCapteurs());
      (void)FillGlobPHisto(Array(), n, fSub->PVModule->IsConcentrating());
    }
    SetDefaultValues(*fSub, {true, false, true, false, false, false}, fDefaults);
  }
  fSub->PVModule->MiseAJourPMax(1000, 25, fSub->ProjectDesign());
  RefreshOptimizerColours();
  StoreVariables();
}

void TSystemegridForm::OnOpenInverter() {
  // Edits the inverter's own file: nothing of the dialog's controls is read back first.
  if (fSub == nullptr || !fSub->Inverter) return;
  int result = mrCancel;
  {
    CloseArraySizing();
    TGridInverterForm dlg(this);
    result = dlg.Execute(*fSub->Inverter, kGInverterEdit);
  }
  if (result == 13 || result == 14) {
    Array().SetSimulParEdited();
    fSub->NomFInverter = fSub->Inverter->NomF.empty() ? fSub->NomFInverter : fSub->Inverter->NomF;
    fSub->DateFInverter = fSub->Inverter->DateF;
    if (fInverters) fInverters->SetupOn(fSub->Inverter.get());
    UpdateInverterFlags(*fSub, 2);
    if (fSub->IsHuawei()) fHWFillStrings = true;
  }
  StoreVariables();
}

void TSystemegridForm::OnOpenOptimizer(int aPage) {
  if (fSub == nullptr || !fSub->Optimizer || !fSub->PVModule || TransferController().RestoreVariables() != 0) return;
  {
    CloseArraySizing();
    TDCConverterForm dlg(this);
    dlg.Execute(aPage, *fSub->Optimizer, fSub->PVModule.get(), fSub);
  }
  StoreVariables();
}

void TSystemegridForm::OnPowerSharing() {
  if (fSub == nullptr || fSub->IsSolarEdge() || TransferController().RestoreVariables() != 0) return;
  const int no = fSub->NoSubArray();
  // As after the vendor dialogs: its Cancel gives the array back whole, the sub-array is found again.
  fSub = nullptr;
  {
    TInvMPPTAdjustForm dlg(this, fVariant, no, fCircuitBuilder.get());
    dlg.Execute();
  }
  for (int i = 1; i <= Array().NSubArrays(); ++i) UpdateNode(i);
  BindSubArray(std::clamp(no, 1, Array().NSubArrays()));
  StoreVariables();
}

void TSystemegridForm::OnBifacial() {
  if (fSub == nullptr || TransferController().RestoreVariables() != 0) return;
  const int no = fSub->NoSubArray();
  // The bifacial dialog works on the array; nothing of its sub-arrays is kept here across it.
  fSub = nullptr;
  TBifacialForm::Execute(this, Array());
  BindSubArray(std::clamp(no, 1, Array().NSubArrays()));
  StoreVariables();
}

void TSystemegridForm::OnStringsConfig() {
  if (fSub == nullptr || !(fSub->IsSolarEdge() || fSub->IsHuawei())) return;
  if (const tErrorRec r = fSub->AllInvertersDefined(); r.HasErrorOrWarning()) {
    UiMessages().Tell(this, QString::fromStdString(r.EMessage), UiText("Error", toCapital), mtWarning);
    StoreVariables();
    return;
  }
  const int no = fSub->NoSubArray();
  const bool solarEdge = fSub->IsSolarEdge();
  // The vendor dialog gives the array back whole on its Cancel, sub-arrays made anew: nothing of the old ones is
  // kept here across it, the sub-array is found again by its number afterwards. The dialogs are given the array
  // alone: they edit the inverters of every sub-array at once and have no use for the selected one's number.
  fSub = nullptr;
  if (solarEdge) {
    TSEInverterDefForm dlg(this, Array());
    dlg.Execute();
    // The dialog left the inputs and their power as the user set them: no request of before undoes that.
    fSEFillInputs = fSEDispatch = false;
  } else {
    THWInverterDefForm dlg(this, Array());
    dlg.Execute();
  }
  for (int i = 1; i <= Array().NSubArrays(); ++i) UpdateNode(i);
  BindSubArray(std::clamp(no, 1, Array().NSubArrays()));
  TransferController().ClearActualSender();
  StoreVariables();
}

// The strings' proposal under optimizers: a click takes it, unless the strings are at it already, when the proposal
// is brought up to the optimizers in series as they stand. The SolarEdge inputs follow the strings.
void TSystemegridForm::OnClickNOptParallDefault() {
  if (fSub == nullptr || TransferController().RestoreVariables() != 0) return;
  const int32_t d = static_cast<int32_t>(std::nearbyint(fDefaults.NOptParall));
  if (d == fSub->NStringCh) {
    fDefaults.NOptParall = fSub->NOptParallNom(fSub->NOptSerie);
    TransferController().SetDefault(fNOptParallCtrl, fNOptParallDef, fDefaults.NOptParall);
  } else {
    fSub->NStringCh = d;
    fSEFillInputs = true;
  }
  TransferController().SetActualSender(fNOptParallDef);
  StoreVariables();
}

void TSystemegridForm::OnOverview() {
  if (TransferController().RestoreVariables() != 0) return;
  StoreVariables();
  TSummaryForm::ShowSummary(this);
}

void TSystemegridForm::AfterChange(QWidget* aSender) {
  if (fSub == nullptr) return;
  // A change of what the SolarEdge inverters are given makes their last check stale: the next check goes through
  // every inverter again.
  if (TSEInverterList* se = Array().SEInverterList ? Array().SEInverterList->SEList() : nullptr;
      se != nullptr && se->SEInvListChecked &&
      (aSender == fModuleCombo || aSender == fOptimizerCombo || aSender == fInverterCombo || aSender == fNInverter ||
       aSender == fNOptSerie || aSender == fNOptParall || aSender == fDualA || aSender == fDualParall))
    se->SEInvListChecked = false;
  if (aSender == fPlannedPower || aSender == fArea || aSender == fByPower || aSender == fByArea)
    SetDefaultValues(*fSub, TSizingSwitches::All(), fDefaults);
  // The inverter count's default box reaches here with the count's edit as sender (a default box's click names
  // its value's control): the Huawei and SolarEdge couplings keyed on the edit follow the box too.
  else if (aSender == fNInverter || aSender == fNInverterDef)
    SetDefaultValues(*fSub, {true, false, true, false, false, false}, fDefaults);
  if (aSender == fF50 || aSender == fF60) {
    if (fInverters && fInverters->List()) {
      fInverters->List()->SetTriOption(0, fFreqChoice);
      fInverters->Mirror();
    }
  }
  if (aSender == fUseOptimizer && fSub->UsesOptimizer() && fOptimizers) {
    SetupOptimizerList();
    RefreshOptimizerColours();
    // The optimizer the module integrates, else the last one used, is proposed at once.
    const bool maxim = fSub->PVModule && fSub->PVModule->IsMaximModule();
    const std::string manuf = maxim ? std::string("Maxim") : fLastOptimizerManuf;
    const std::string offer = maxim ? fSub->PVModule->GetMaximOptimizer(0) : fLastOptimizerModel;
    if (!offer.empty() && fOptimizers->List() != nullptr) {
      const int no = fOptimizers->List()->GetNoObjetByModel(manuf, offer);
      const int row = no > 0 ? fOptimizerCombo->findData(no) : -1;
      if (row >= 0) {
        fOptimizerCombo->setCurrentIndex(row);
        OnOptimizerChosen(row);
        return;
      }
    }
  }
  StoreVariables();
}

void TSystemegridForm::UpdateSizingRadioB(bool aRAZ) {
  if (fSub == nullptr) return;
  if (aRAZ) {
    fSub->SetCalculBit(sa_bits::kPlannedPower, false);
    fSub->SetCalculBit(sa_bits::kPlannedArea, false);
  }
  if (fSub->UsesPlannedPower() || fSub->UsesPlannedArea()) return;
  const QSignalBlocker quietGroup(fPresizing), quietNone(fNoSizing), quietPower(fByPower), quietArea(fByArea);
  fNoSizing->setChecked(true);
}

void TSystemegridForm::UpdatePresizingEdits() {
  UpdateSizingRadioB(false);
  const bool power = fSub->UsesPlannedPower(), area = fSub->UsesPlannedArea();
  fPlannedPower->setStyleSheet(ColourStyle(power ? 0x0000FF : 0x808080));
  fArea->setStyleSheet(ColourStyle(area ? 0x0000FF : 0x808080));
  fResizeBtn->setVisible(power || area);
  fModNeeded->setVisible(power || area);
  // The count means something only for a valid module and a planned size.
  fModNeeded->setEnabled(fSub->IsValidModule() &&
                         ((power && fSub->PNomSizing > 0.1) || (area && !power && fSub->AreaSizing > 0.1)));
  if (power || area)
    fModNeeded->setText(UiText(power ? "GsApproxNeededModules" : "GsMaximumNbOfModules") + QStringLiteral(" ") +
                        QString::number(NModuleSizing(SizingInputsOf(*fSub))));
}

// ---- The refresh cycle ----

void TSystemegridForm::StoreVariables() {
  // Without a sub-array (a vendor dialog's run, a deletion) nothing is refreshed and the change is forgotten.
  if (fSub == nullptr) {
    TransferController().ClearActualSender();
    return;
  }
  if (fInRefresh) return;
  // The hourglass while the refresh recomputes the sub-array; nested refreshes stack and unstack in turn.
  const THourglass busy;
  fInRefresh = true;
  ++fRefreshCount;
  const QWidget* sender = TransferController().ActualSender();
  WriteLogMsg("StoreVariables IN  " + (sender != nullptr ? sender->objectName().toStdString() : std::string("nil")) +
                  "  " + SubArrayDisplayStr(*fSub, 1u << 11),
              "TSystemegridForm", "StoreVariables", ltDev);
  const double pNomSizingIn = fSub->PNomSizing, areaSizingIn = fSub->AreaSizing;
  // The module's values at the design temperatures follow the project's, which may have changed since the module
  // was read: the sizing, the voltages and the captions naming the temperatures then agree.
  if (fSub->IsValidModule()) fSub->PVModule->MiseAJourPMax(fSub->PVModule->GRef, fSub->PVModule->TRef, fSub->ProjectDesign());
  // The orientation group: the plane of the variant. Its current tilt and azimuth are only read: Cancel gives back
  // the array alone, so a plane moved to the sub-array's orientation here would stay moved after it.
  const TPlanCapteurs* plane = fVariant.GetPlanCapteurs();
  const bool multi = plane != nullptr && plane->IsMultiOrient();
  SetRowVisible(fOrient, multi);
  const bool mixed = multi && fSub->IsMixedOrientation();
  fFieldKindV->setVisible(plane != nullptr);
  if (plane != nullptr) fFieldKindV->setText(QString::fromStdString(FieldTypeText(plane->FieldType)));
  // The order only means something beside another sub-array: caption and number go together.
  fOrderLabel->setVisible(Array().NSubArrays() > 1);
  fOrderV->setVisible(Array().NSubArrays() > 1);
  fOrderV->setText(QStringLiteral("#") + QString::number(fSub->NoSubArray()));
  // A plane that follows the sun has no tilt and azimuth of its own to show.
  const bool fixedAngles = plane != nullptr && (plane->FieldType == ftFixedPlane || multi ||
                                                plane->FieldType == ftSeasonalTilt || plane->FieldType == ftSheds ||
                                                plane->FieldType == ftSunShields);
  SetRowVisible(fTiltV, fixedAngles);
  SetRowVisible(fAzimV, fixedAngles);
  // A few strings are shared out on the slider, more in the two edits; the slider takes the place of the module
  // count and area (StoreDesignGroup).
  const bool fewStrings = fSub->NStringCh <= 10;
  for (TTransferControlEdit* e : {fMixed1Ctrl, fMixed2Ctrl}) {
    if (e == nullptr) continue;
    e->SetValMin(mixed ? 1 : 0);
    e->SetValMax(mixed ? std::max(1, fSub->NStringCh - 1) : 1e6);
  }
  fMixSliderShown = mixed && fewStrings;
  SetRowVisible(fMixed1, mixed && !fewStrings);
  SetRowVisible(fMixed2, mixed && !fewStrings);
  for (QWidget* w : {static_cast<QWidget*>(fMixTrack), static_cast<QWidget*>(fMixLabel1),
                     static_cast<QWidget*>(fMixLabel2)})
    w->setVisible(mixed && fewStrings);
  if (mixed) {
    fSub->NStrOrient1 = std::clamp(fSub->NStrOrient1, 1, std::max(1, fSub->NStringCh - 1));
    TrackBarSetMinMaxNoEvent(fMixTrack, 0, fSub->NStringCh);
    const QString orient = UiText("GsOrient_Short", toCapital);
    const QString str = QLatin1Char(' ') + UiText("GsStr_Short");
    fMixLabel1->setText(orient + QStringLiteral(" #1\n") + QString::number(fSub->NStrOrient1) + str);
    fMixLabel2->setText(orient + QStringLiteral(" #2\n") + QString::number(fSub->NStringCh - fSub->NStrOrient1) + str);
  }
  if (plane != nullptr) {
    double tilt = plane->InclPlR, azim = plane->AzPlR;
    if (multi && fSub->NoOrientation >= 1 && fSub->NoOrientation <= 8) {
      tilt = plane->InclPlMulti[static_cast<size_t>(fSub->NoOrientation)];
      azim = plane->AzimPlMulti[static_cast<size_t>(fSub->NoOrientation)];
    }
    fTiltV->setText(GridNum(tilt * kRadToDeg, 0) + QStringLiteral("°"));
    fAzimV->setText(GridNum(azim * kRadToDeg, 0) + QStringLiteral("°"));
    // A plane tilted by the seasons: its summer and winter tilts, on one azimuth.
    if (plane->FieldType == ftSeasonalTilt) {
      fTiltV->setText(UiText("GsSummer_Short", toCapital) + QStringLiteral(": ") +
                      GridNum(plane->InclPlMulti[1] * kRadToDeg, 0) + QStringLiteral("°/") +
                      UiText("GsWinter_Short", toCapital) + QStringLiteral(" : ") +
                      GridNum(plane->InclPlMulti[2] * kRadToDeg, 0) + QStringLiteral("°"));
      fAzimV->setText(GridNum(plane->AzimPlMulti[1] * kRadToDeg, 0) + QStringLiteral("°"));
    }
    if (mixed) {
      fTiltV->setText(GridNum(plane->InclPlMulti[1] * kRadToDeg, 0) + QStringLiteral("° / ") +
                      GridNum(plane->InclPlMulti[2] * kRadToDeg, 0) + QStringLiteral("°"));
      fAzimV->setText(GridNum(plane->AzimPlMulti[1] * kRadToDeg, 0) + QStringLiteral("° / ") +
                      GridNum(plane->AzimPlMulti[2] * kRadToDeg, 0) + QStringLiteral("°"));
    }
  }
  fWarning->clear();
  UpdatePresizingEdits();
  StoreModuleGroup();
  StoreInverterGroup();
  StoreSizingGroup();
  StoreVendorLists(TransferController().ActualSender());
  StoreDesignGroup();
  StoreSummary();
  StoreWarning();
  UpdateNode(fSub->NoSubArray());
  // The inverters' count has no copy of its own in the dialog: its binding reads and writes the sub-array's through
  // GetNInverterDlg / SetNInverterDlg, so the refresh has nothing to write back.
  const bool several = Array().NSubArrays() > 1;
  const bool vendorStrings = fSub->IsSolarEdge() || fSub->IsHuawei();
  fStringsConfigBtn->setVisible(vendorStrings);
  fStringsConfigHelp->setVisible(vendorStrings);
  fVendorOptHelp->setVisible(vendorStrings);
  fBifacialBtn->setVisible(fSub->PVModule != nullptr && fSub->PVModule->isBiFacial());
  // The approximate count and the bifacial button share their place on the module row.
  if (fBifacialBtn->isVisibleTo(this)) fModNeeded->setVisible(false);
  fModuleOpen->setEnabled(!fSub->NomFPann.empty() && fSub->PVModule != nullptr);
  fInverterOpen->setEnabled(!fSub->NomFInverter.empty() && fSub->Inverter != nullptr);
  fOptimizerOpen->setVisible(fSub->UsesOptimizer());
  // The optimizer's line goes with its list, which an invalid module hides.
  const TOptimizerInfo optInfo = OptimizerInfoText(*fSub);
  fOptimizerInfo->setVisible(fSub->UsesOptimizer() && fSub->IsValidModule());
  fOptimizerInfo->setText(QString::fromStdString(optInfo.Text));
  fOptimizerInfo->setStyleSheet(ColourStyle(optInfo.Rgb));
  fOptimizerOpen->setEnabled(fSub->Optimizer != nullptr && fSub->PVModule != nullptr && !fSub->NomFOptimizer.empty());
  // The optimizer's and the bifacial model's checks on their buttons.
  if (fSub->Optimizer) {
    const tErrorRec r = fSub->Optimizer->VerifOptimizer({}, ecNone);
    ShowStatus(fOptimizerOpen, StatusPictureOf(r, true), r.HasNoErrorOrWarning() ? QString() : QString::fromStdString(r.EMessage));
  } else {
    ShowStatus(fOptimizerOpen, tStatusPicture::GreenOff);
  }
  auto* bifi = dynamic_cast<TBiFacial*>(Array().BiFacial.get());
  // The rear side of a module that has none is not modelled.
  if (bifi != nullptr && fSub->PVModule != nullptr && !fSub->PVModule->isBiFacial()) bifi->fBifacialModelKind = bmNotUsed;
  if (bifi != nullptr && bifi->BifacialModelKind() != bmNotUsed) {
    const tErrorRec r = bifi->VerifBiFacial({eoParam4}, ecNone);
    ShowStatus(fBifacialBtn, StatusPictureOf(r, false), r.HasNoErrorOrWarning() ? QString() : QString::fromStdString(r.EMessage));
  } else {
    ShowStatus(fBifacialBtn, tStatusPicture::GreenOff);
  }
  if (vendorStrings) {
    const TStatusHint config = StringsConfigStatus(Array(), fSub->NoSubArray());
    ShowStatus(fStringsConfigBtn, config.Picture, QString::fromStdString(config.Hint));
  }
  fDeleteAct->setEnabled(several);
  fMoveUpAct->setEnabled(several);
  fMoveDownAct->setEnabled(several);
  if (InitVar && InitVar->AutoRefreshSummary) TSummaryForm::Refresh();
  TransferController().StoreVariables();
  // Not before the dialog kept its copy of the array: the circuit the builder adds to the array is given back by
  // Cancel with the rest.
  const double nInv = Array().NInverterTot();
  if (FormReady() && std::isfinite(nInv) && nInv > 0.1) UpdateCircuitState();
  fSub->IsNewSubarray = !(fSub->IsValidModule() && fSub->Inverter) && !fSub->IsDefNomFModIN && !fSub->IsDefNomFInvIN;
  if (std::fabs(fSub->PNomSizing - pNomSizingIn) > 0.1 || std::fabs(fSub->AreaSizing - areaSizingIn) > 0.1)
    WriteLogMsg("Planned power " + GridNum(pNomSizingIn, 1).toStdString() + " -> " + GridNum(fSub->PNomSizing, 1).toStdString() +
                    " kWp, area " + GridNum(areaSizingIn, 0).toStdString() + " -> " + GridNum(fSub->AreaSizing, 0).toStdString() +
                    " m2",
                "TSystemegridForm", "StoreVariables", ltDev);
  WriteLogMsg("StoreVariables OUT", "TSystemegridForm", "StoreVariables", ltDev);
  TransferController().ClearActualSender();
  fInRefresh = false;
  RefreshArraySizing(Array());
}

void TSystemegridForm::StoreModuleGroup() {
  if (fSub->NomFPann.empty()) fSub->PVModule.reset();
  const bool valid = fSub->IsValidModule();
  fModWarning->setVisible(fSub->PVModule != nullptr && !valid);
  fModWarning->setText(UiText("GsInvalidPVModule"));
  fUseOptimizer->setEnabled(valid);
  if (!valid) fSub->SetCalculBit(sa_bits::kOptimizer, false);
  fOptManuf->setVisible(fSub->UsesOptimizer());
  fOptimizerCombo->setVisible(fSub->UsesOptimizer());
  const TPVModule* m = fSub->PVModule.get();
  fConcentrating->setText(UiText("ConcPVModule_CPV"));
  fACModule->setText(UiText("GsACModule"));
  fBifacialModule->setText(UiText("BifacialModule", toCapital));
  // CheckSandiaModel also forgets the Sandia choice of a module without it, or under optimizers.
  fModelGroup->setVisible(fSub->CheckSandiaModel());
  fConcentrating->setVisible(m != nullptr && m->IsConcentrating());
  fACModule->setVisible(m != nullptr && m->IsACModule());
  fBifacialModule->setVisible(m != nullptr && m->isBiFacial());
  // Each voltage with the temperature it holds for: the hottest operating one for Vmpp, the design minimum for Voc
  // (the datasheet's figures are at 25 °C). Greyed with an invalid module; their captions stay, their values go,
  // as those of the module chosen before would be read as this one's.
  const TPVModule::TProjectDesign design = TPVModule::DesignOf(fSub->ProjectDesign());
  const QString degC = QString::fromStdString(TUnits::UName(uiDegC));
  fModVOper->setEnabled(valid);
  fModVmpp->setEnabled(valid);
  fModVoc->setEnabled(valid);
  const QString vmpp = QStringLiteral("%1 (%2 %3)").arg(UiText("Vmpp", toCapital), GridNum(design.TempOperMax, 0), degC);
  const QString voc = QStringLiteral("%1 (%2 %3)").arg(UiText("Voc", toCapital), GridNum(design.DesignTempMin, 0), degC);
  if (!valid) {
    fModVmpp->setText(vmpp);
    fModVoc->setText(voc);
    return;
  }
  const TSizingInputs in = SizingInputsOf(*fSub);
  fModVmpp->setText(vmpp + QLatin1Char(' ') + GridNum(in.VMppTMax, 1) + QStringLiteral(" V"));
  fModVoc->setText(voc + QLatin1Char(' ') + GridNum(in.VocDesignMin, 1) + QStringLiteral(" V"));
}

void TSystemegridForm::StoreInverterGroup() {
  if (fSub->NomFInverter.empty()) {
    fSub->Inverter.reset();
    // The shared list's current inverter is another sub-array's (or another dialog's): none is shown as chosen.
    const QSignalBlocker block(fInverterCombo);
    fInverterCombo->setCurrentIndex(-1);
  }
  const TGridInverter* inv = fSub->Inverter.get();
  const bool has = inv != nullptr && inv->Converter != nullptr;
  fMultiMPPT->setVisible(has && inv->IsMultiMPPT() && !inv->IsUnbalanced() && !IsSolarEdgeArchitecture(*fSub) &&
                         !fSub->IsHuawei());
  fNInverterLabel->setText(UiText(NInverterKey(), toCapital));
  fNInverterDef->setVisible(has && !fSub->NomFInverter.empty() && !IsSolarEdgeArchitecture(*fSub));
  // Its proposal stands on the module as much as on the inverter.
  fNInverterDef->setEnabled(!fSub->NomFPann.empty() && !fSub->NomFInverter.empty());
  const TInverterKindText kind = has ? InverterKindText(*inv, IsSolarEdgeArchitecture(*fSub)) : TInverterKindText{};
  fInvKind->setText(QString::fromStdString(kind.Text));
  fInvKind->setStyleSheet(ColourStyle(kind.Red ? 0xFF0000 : 0x800000));
  fInvKind->setVisible(!kind.Text.empty());
  StorePowerSharing();
  // Master-slave groups within the inverters there are; the slave count and the sharing state share a row.
  const TSlaveCount slaves = SlaveCount(has ? inv : nullptr, fSub->NInverter, fSub->NInvSlave);
  fSub->NInvSlave = slaves.NInvSlave;
  fNSlaveLabel->setVisible(slaves.Shown);
  fNSlave->setVisible(slaves.Shown);
  fMasterSlaveHelp->setVisible(slaves.Shown);
  fPowerSharingLabel->setVisible(!slaves.Shown);
  const bool bipolar = fSub->IsBiPolar();
  fBiPolarInputs->setVisible(bipolar);
  fBiPolarPM->setVisible(bipolar);
  fMultiMPPTHelp->setVisible(has && inv->IsMultiMPPT());
  if (!has) {
    fInputFrame->hide();
    fInvInfo->clear();
    fInvVoltages->clear();
    fInvPower->clear();
    return;
  }
  // Which of two unbalanced inputs the sub-array takes; its share of the AC power follows the input.
  const bool unbalanced = inv->IsMultiMPPT() && inv->IsUnbalanced();
  fInputFrame->setVisible(unbalanced);
  fMainInput->setVisible(unbalanced);
  fSecondInput->setVisible(unbalanced && !fSub->IsSecondaryNotUsed());
  fSecondaryUnused->setVisible(unbalanced && fSub->IsSecondaryNotUsed());
  const QWidget* sender = TransferController().ActualSender();
  if (unbalanced && (sender == fInputFrame || sender == fMainInput || sender == fSecondInput)) fSub->SetPNomAC_InMPPT_Default();
  const TConverter& cv = *inv->Converter;
  fInvInfo->setText(UiText("GsOutputVoltage", toCapital) + QStringLiteral(" ") + GridNum(cv.VOutConv, 0) +
                    QStringLiteral(" V ") + QString::fromStdString(OutputKindAndFrequency(*inv)));
  fInvVoltages->setText(UiText("GsOperatingVoltage", toCapital) + QStringLiteral(": ") +
                        QString::fromStdString(fSub->BiPolarStr) + GridNum(cv.VMppMin, 0) + QLatin1Char('-') +
                        GridNum(cv.VMPPMax, 0) + QStringLiteral(" V, ") + UiText("GsInputMaximumVoltage") +
                        QStringLiteral(": ") + GridNum(cv.VAbsMax, 0) + QStringLiteral(" V"));
  ShowInverterPower();
  // The array as the inverter leaves it (the sharing of the inverters' power among all), for the support.
  WriteLogMsg(ArrayDisplayStr(Array(), 1u << 12), "TSystemegridForm", "StoreInverterGoupB", ltDev);
  // The proposal of the count: for the planned size while presizing is on, else for the modules there are.
  const bool presizing = fSub->UsesPlannedPower() || fSub->UsesPlannedArea();
  fDefaults.NInverter = NInverterNom(*fSub, presizing ? 1 : 2, 0, 0, 0);
  TransferController().SetDefault(fNInverterCtrl, fNInverterDef, fDefaults.NInverter);
  // The power to aim at on the inverter's power and list; on the count, how the strings share a string
  // inverter's inputs, or that power too.
  const QString powerHint = QString::fromStdString(InverterPowerHint(*fSub));
  const QString stringsHint = QString::fromStdString(StringsDistributionHint(*fSub));
  fInvPower->setToolTip(powerHint);
  fInverterCombo->setToolTip(powerHint);
  for (QWidget* w : {static_cast<QWidget*>(fMultiMPPT), static_cast<QWidget*>(fNInverterLabel),
                     static_cast<QWidget*>(fNInverter), findChild<QWidget*>(QStringLiteral("NInverterUpDown"))})
    if (w != nullptr) w->setToolTip(stringsHint.isEmpty() ? powerHint : stringsHint);
  if (!inv->IsMultiMPPT()) fSub->SetCalculBit(sa_bits::kMultiMPPT, false);
  else if (inv->IsUnbalanced()) fSub->SetCalculBit(sa_bits::kMultiMPPT, true);
}

void TSystemegridForm::ShowInverterPower() {
  if (!fSub->Inverter || !fSub->Inverter->Converter) return;
  const bool inputs = fSub->UsesMultiMPPT() || IsSolarEdgeArchitecture(*fSub);
  fInvPower->setText(UiText(inputs ? "GsInverterPowerUsed" : "GsGlobalInverterPower", toCapital) +
                     QStringLiteral(" ") + GridNum3(fSub->PNomInvAC()) + QStringLiteral(" kWac"));
}

void TSystemegridForm::StorePowerSharing() {
  const bool byOrientation = fSub->AllowsMixedOrDailySharing(true);
  // The strings of two orientations are shared out before any inverter is chosen: that page needs none.
  fPowerSharingBtn->setVisible(fSub->AllowsSuppressSecondaryInput() || fSub->AllowsPNomSharing(true) ||
                               fSub->AllowsOrientPNomSharing() || byOrientation);
  fPowerSharingBtn->setText(UiText(byOrientation ? "GsOrientDistrib" : "GsPowerSharing", toCapital));
  fPowerSharingHelp->setVisible(fSub->AllowsPNomSharing(true) || fSub->AllowsOrientPNomSharing());
  const TSharingState state = PNomSharingState(Array(), fSub->NoSubArray());
  fPowerSharingLabel->setText(state.I != 0 ? QString::fromStdString(state.S) : QString());
  ShowStatus(fPowerSharingBtn, PowerSharingPicture(state.I),
             UiText(byOrientation ? "GsOrientDistribHint" : "GsAdjNomPowerSharing", toCapital));
}

void TSystemegridForm::StoreSizingGroup() {
  const bool valid = fSub->IsValidModule();
  const bool modules = fSub->OptimizerType == opNone || fSub->OptimizerType == opMaxim || !fSub->UsesOptimizer();
  const bool ready = valid && !fSub->NomFInverter.empty();
  fSizingGroup->setEnabled(ready);
  SetRowVisible(fNModSerie, modules);
  SetRowVisible(fNModParall, modules);
  SetRowVisible(fNOptSerie, !modules);
  SetRowVisible(fNOptParall, !modules);
  fNModSerieDef->setVisible(modules);
  fNModParallDef->setVisible(modules);
  fNOptSerieDef->setVisible(!modules);
  fNOptParallDef->setVisible(!modules);
  const bool amorphous = fSub->PVModule && fSub->PVModule->IsAmorphous();
  SetRowVisible(fInitDegrad, amorphous);
  fInitDegradDef->setVisible(amorphous);
  fShouldBe->setVisible(amorphous);
  fInitDegradHelp->setVisible(amorphous);
  StoreOptimizerInputs(modules);
  if (!valid) return;
  if (!modules && fSub->Optimizer) {
    // Two-input Tigo optimizers take two modules in series, one in parallel.
    if (fSub->OptimizerType == opTigo && fSub->Optimizer->CnvNInputs == 2) {
      fSub->OptIN_NModSerie = 2;
      fSub->OptIN_NModParall = 1;
    }
    if (fSub->OptimizerType != opAmptStr)
      fSub->NModSerie = fSub->NOptSerie * fSub->OptIN_NModSerie * fSub->OptIN_NModParall;
    else
      fSub->NModSerie = fSub->NModulesPerString();
  }
  fDesignGroup->setTitle(UiText(DesignTitleKey()));
  fDefaults.InitDegrad = InitDegradDefault(*fSub);
  const TSizingInputs in = SizingInputsOf(*fSub);
  // Modules with their own optimizer: the range in series is the optimizers' one (counted in modules).
  const bool maxim = fSub->UsesOptimizer() && fSub->OptimizerType == opMaxim && fSub->Optimizer != nullptr;
  int32_t serieMin = NModSerieMin(in), serieMax = NModSerieMax(in, 255);
  if (maxim) {
    const TOptSizingInputs optIn = OptSizingInputsOf(*fSub, OptRuleValuesOf(*fSub));
    serieMin = NOptSerieMin(optIn);
    serieMax = NOptSerieMax(optIn, 0);
  }
  const TRangeText series = SeriesRangeText(serieMin, serieMax, fSub->NModSerie);
  fDefaults.NModSerie = NModSerieNom(in);
  // The modules' ranges go with their rows, which optimizers of a string replace.
  fSeriesRange->setVisible(series.Visible && modules);
  // The default box goes only with a range that cannot be computed; a maximum below the minimum hides the words.
  fNModSerieDef->setVisible(modules && serieMin != kUndefInt && serieMax != kUndefInt);
  fSeriesRange->setText(QString::fromStdString(series.Text));
  fSeriesRange->setStyleSheet(ColourStyle(series.Rgb));
  const int32_t pmin = NModParallMin(in);
  const int32_t pmax = NModParallMax(*fSub);
  const TRangeText strings = StringsRangeText(pmin, pmax, fSub->NStringCh, fSub->NModSerie, serieMin, serieMax);
  // No range to show: the proposal is the count the overload loss allows.
  if (pmax < pmin) fDefaults.NModParall = NParallNom_Loss(*fSub, 0);
  if (modules) {
    // The optimizers in a string of modules that carry them: one per sub-module.
    if (maxim) fSub->NOptSerie = fSub->NModSerie * fSub->PVModule->NDiode;
    // An AC module is its own string on its own inverter: one module in series, as many strings as inverters,
    // whichever of the two counts was typed, and no optimizer.
    if (fSub->PVModule->IsACModule()) {
      const QWidget* sender = TransferController().ActualSender();
      fSub->NModSerie = 1;
      if (sender == fNInverter) {
        fSub->NStringCh = static_cast<int32_t>(std::nearbyint(fSub->GetNInverterDlg()));
      } else if (sender == fNModParall) {
        fSub->NInverter = fSub->NStringCh;
        fSub->SetNInverterDlg(fSub->NStringCh);
      }
      if (fSub->UsesOptimizer() || fSub->OptimizerType != opNone) DropOptimizer(*fSub);
    }
  }
  // Up to 999 strings are stepped with the arrows; beyond, the count is only typed.
  if (auto* arrows = findChild<QWidget*>(QStringLiteral("NModParallUpDown")))
    arrows->setVisible(modules && pmax < 1000 && !fNModParall->isHidden());
  // The strings' range and proposal go with the planned size.
  const bool presizing = fSub->UsesPlannedPower() || fSub->UsesPlannedArea();
  fStringsRange->setVisible(strings.Visible && modules && presizing);
  fNModParallDef->setVisible(modules && presizing);
  fStringsRange->setText(QString::fromStdString(strings.Text));
  fStringsRange->setStyleSheet(ColourStyle(strings.Rgb));
  TTransferController& c = TransferController();
  c.SetDefault(fNModSerieCtrl, fNModSerieDef, fDefaults.NModSerie);
  c.SetDefault(fNModParallCtrl, fNModParallDef, fDefaults.NModParall);
  c.SetDefault(fNOptSerieCtrl, fNOptSerieDef, fDefaults.NOptSerie);
  c.SetDefault(fNOptParallCtrl, fNOptParallDef, fDefaults.NOptParall);
  c.SetDefault(fInitDegradCtrl, fInitDegradDef, fDefaults.InitDegrad);
}

const char* TSystemegridForm::NInverterKey() const {
  if (fSub->UsesMultiMPPT() || fSub->IsHuawei()) return "GsNbOfMPPTInputs";
  // SolarEdge inverters are shared out over the sub-arrays: the count is of those this sub-array takes part in.
  if (IsSolarEdgeArchitecture(*fSub)) return "GsNbConcernedInverters";
  return "GsNbOfInverters";
}

const char* TSystemegridForm::DesignTitleKey() const {
  if (fSub == nullptr || !fSub->UsesOptimizer()) return "GsDesignTheArray";
  switch (fSub->OptimizerType) {
    case opNone:
    case opMaxim: return "GsDesignTheArray";
    case opSolarEdge: return "GsArrDesignSolarEdge";
    case opTigo: return "GsArrDesignTigoOpt";
    case opAmpt: return "GsArrDesignAMPTOpt";
    case opAmptStr: return "GsArrDesignAMPTString";
    case opHuawei: return "GsArrDesignHuaweiOpt";
    case opSungrow: return "GsArrDesignSungrowOpt";
    default: return "GsArrDesignOptimizers";
  }
}

void TSystemegridForm::StoreOptimizerInputs(bool aModules) {
  const bool opt = !aModules && fSub->Optimizer != nullptr && fSub->IsValidModule();
  const bool dual = opt && fSub->OptimizerType == opAmptStr;
  // Two-input Tigo optimizers take two modules in series, one in parallel: nothing to choose.
  const bool fixed = opt && fSub->OptimizerType == opTigo && fSub->Optimizer->CnvNInputs == 2;
  for (QLineEdit* e : {fOptINSerie, fOptINParall}) {
    SetRowVisible(e, opt && !dual && !fixed);
    e->setEnabled(!fixed);
  }
  fOptINSerieLim->setVisible(opt && !dual && !fixed);
  fOptInputDetails->setVisible(opt && !dual);
  fOptINParallLim->setVisible(opt && !dual && !fixed);
  SetRowVisible(fDualNo, dual && fSub->NOptSerie > 1);
  for (QLineEdit* e : {fDualA, fDualB, fDualParall}) SetRowVisible(e, dual);
  for (QLabel* l : {fDualALim, fDualBLim, fDualParallLim}) l->setVisible(dual);
  fOptimizerHelp->setVisible(opt);
  for (QLabel* l : {fNOptSerieLim, fNOptParallLim, fOptPower, fOptIsc, fOptVmp, fDualTotal, fDualRatio, fStringPower,
                    fStringPart})
    l->setVisible(opt);
  ShowInfoCaptions();
  if (!opt) return;
  const int32_t maxSerie = fSub->OptIN_MaxModSerie(), maxParall = fSub->OptIN_MaxModParall();
  if (dual) {
    // A string holds three dual-input optimizers at most: the sub-array keeps the modules of three.
    fSub->NOptSerie = std::clamp(fSub->NOptSerie, 1, 3);
    const int n = fSub->NOptSerie;
    if (fDualNo->count() != n) {
      const QSignalBlocker block(fDualNo);
      fDualNo->clear();
      for (int i = 1; i <= n; ++i) fDualNo->addItem(DualOptimizerItem(i), i);
    }
    ShowDualInputSeries(*fSub, maxSerie);
  }
  const auto show = [](QLabel* aLabel, const TRangeText& aText) {
    aLabel->setText(QString::fromStdString(aText.Text));
    aLabel->setStyleSheet(ColourStyle(aText.Rgb));
  };
  show(fOptINSerieLim, MaximumText(fSub->OptIN_NModSerie, maxSerie));
  show(fOptINParallLim, MaximumText(fSub->OptIN_NModParall, maxParall));
  show(fDualALim, MaximumText(fSub->OptIN_NModSerieA, maxSerie));
  show(fDualBLim, MaximumText(fSub->OptIN_NModSerieB, maxSerie));
  show(fDualParallLim, MaximumText(fSub->OptIN_NModParall, maxParall));
  // The optimizers in series and the strings within their ranges.
  const TOptSizingInputs in = OptSizingInputsOf(*fSub, OptRuleValuesOf(*fSub));
  const TRangeText series = OptSeriesRangeText(NOptSerieMin(in), NOptSerieMax(in), fSub->NOptSerie);
  show(fNOptSerieLim, series);
  fNOptSerieLim->setVisible(series.Visible);
  const bool presizing = fSub->UsesPlannedPower() || fSub->UsesPlannedArea();
  TOptStringsRange strings;
  strings.SerieMin = NOptSerieMin(in);
  strings.NOptSerie = fSub->NOptSerie;
  strings.Min = NOptParallMin(in, fSub->NOptSerie);
  strings.Max = NOptParallMax(in, fSub->NOptSerie);
  strings.Nom = NOptParallNom(in, fSub->NOptSerie);
  strings.Count = fSub->NStringCh;
  strings.Huawei = fSub->OptimizerType == opHuawei;
  strings.PlannedSE = fSub->IsSolarEdge() && Array().IsValidSolarEdge() && presizing;
  show(fNOptParallLim, OptStringsRangeText(strings));
  // The proposal of strings follows the optimizers in series whenever their least count is known.
  if (strings.SerieMin != kOptUndef && fSub->NOptSerie >= strings.SerieMin) fDefaults.NOptParall = std::max(strings.Nom, 1);
  // The strings' range goes with the planned size, as their proposal does.
  fNOptParallLim->setVisible(presizing);
  fNOptParallDef->setVisible(presizing);
  // One optimizer's inputs at STC (power, current) and at the lowest operating temperature (voltage).
  const TPVModule& m = *fSub->PVModule;
  fOptPower->setVisible(!dual);
  fOptIsc->setVisible(!dual);
  fOptVmp->setVisible(!dual);
  fDualTotal->setVisible(dual);
  fDualRatio->setVisible(dual);
  ShowInfoCaptions();
  const QString stc = QLatin1Char(' ') + UiText("STC");
  fOptPower->setText(GridNum(m.PNom * fSub->OptIN_NModSerie * fSub->OptIN_NModParall, 0) + QStringLiteral(" Wp") + stc);
  fOptIsc->setText(GridNum(m.ISC * fSub->OptIN_NModParall, 1) + QStringLiteral(" A") + stc);
  fOptVmp->setText(GridNum(in.VmppTMin * fSub->OptIN_NModSerie, 0) + QStringLiteral(" V ") + UiText("VOper"));
  if (dual) {
    const double p = m.PNom * fSub->OptIN_NModSerieEff(fSub->NoOptAMPTStr, 0) * fSub->OptIN_NModParall;
    fDualTotal->setText(GridNum(p, 0) + QStringLiteral(" Wp") + stc);
    fDualRatio->clear();
    const double conv = fSub->Optimizer->Converter ? fSub->Optimizer->Converter->PNomConv : 0;
    if (conv > 0.1) {
      const TErrorCode code = fSub->Optimizer->VerifOptimizer({}, ecNone).ErrCode;
      fDualRatio->setText(UiText("GsOptimizerPNomRatio") + QLatin1Char(' ') + GridNum(p * 0.001 / conv, 2));
      fDualRatio->setStyleSheet(ColourStyle(code == efOPT_PNomPV_GT_PNomConv   ? 0xFF0000
                                            : code == ewOPT_PNomPV_GT_PNomConv ? 0xFF8000
                                                                               : 0x008000));
    }
  }
  // One string: its modules and their power, and its share of the inverter input's power.
  const int32_t n = dual ? fSub->OptIN_NModSerieEff(0, 0) * fSub->OptIN_NModParall : fSub->NModulesPerString();
  // SolarEdge sizes its strings on the list's reference power per module, not the modules' nameplate.
  double pModule = m.PNom;
  if (fSub->IsSolarEdge() && Array().SEInverterList) pModule = Array().SEInverterList->SEPNomPVRef(fSub->NoSubArray());
  fStringPower->setText(QStringLiteral("=> 1 ") + UiText("String") + QStringLiteral(" = ") + QString::number(n) +
                        QLatin1Char(' ') + UiText("Modules") + QStringLiteral(", ") + UiText("PNom") +
                        QStringLiteral(" = ") + GridNum(n * pModule, 0) + QStringLiteral(" Wp"));
  fStringPart->setText(GridNum(100 * POptString_PInv_Ratio(in), 1) + QStringLiteral(" %"));
}

void TSystemegridForm::StoreDesignGroup() {
  const bool valid = fSub->IsValidModule();
  const bool ready = valid && !fSub->NomFInverter.empty();
  fDesignGroup->setEnabled(ready);
  const int kind = fSub->UsesOptimizer() ? static_cast<int>(fSub->OptimizerType) : static_cast<int>(opNone);
  const tDesignPanel panel = DesignPanelOf(kind);
  fArrayOperPanel->setVisible(panel == tDesignPanel::Array);
  fAmptGroup->setVisible(panel == tDesignPanel::Ampt);
  fTigoGroup->setVisible(panel == tDesignPanel::TigoSungrow);
  fHuaweiGroup->setVisible(panel == tDesignPanel::Huawei);
  fSERefGroup->setVisible(panel == tDesignPanel::SolarEdge);
  const bool optSizing = ShowsOptimizerSizing(kind);
  fOptSizingBtn->setVisible(optSizing);
  fOptSizingBtn->setEnabled(ready && !fSub->NomFOptimizer.empty() && fSub->Optimizer != nullptr);
  // The strings of optimizers have their own sizing window: the array's currents give way to it.
  for (QLabel* l : {fImppCap, fImpp, fImppU, fIscCap, fIsc, fIscU}) l->setVisible(!optSizing);
  SetRowVisible(fArrayIscSTC, !optSizing);
  // With optimizers the ratio and the loss are the optimizer strings', shown with their modules and area.
  SetRowVisible(fPNomRatioV, !optSizing);
  SetRowVisible(fOverloadV, !optSizing);
  SetRowVisible(fArrayModules, !optSizing && !fMixSliderShown);
  SetRowVisible(fArrayArea, !optSizing && !fMixSliderShown);
  for (QLabel* l : {fSEPNomRatio, fSEOverload, fSENbModTot, fSEArea}) l->setVisible(optSizing);
  for (QLabel* l : fSEPairCaptions) l->setVisible(optSizing);
  if (!valid) return;
  const TDesignTexts t = DesignTexts(*fSub, fGlobPOpt);
  const auto show = [](QLabel* aCaption, QLabel* aValue, const TCaptionValue& aText) {
    aCaption->setText(QString::fromStdString(aText.Caption));
    aValue->setText(QString::fromStdString(aText.Value));
  };
  show(fVmppHotCap, fVmppHot, t.VmppHot);
  show(fVmppColdCap, fVmppCold, t.VmppCold);
  show(fVocColdCap, fVocCold, t.Voc);
  fAmptRange->setText(QString::fromStdString(t.AmptRange));
  fAmptVMax->setText(QString::fromStdString(t.AmptVMax));
  fTigoGroup->setTitle(QString::fromStdString(t.TigoTitle));
  show(fTigoVmppCap, fTigoVmpp, t.TigoVmpp);
  show(fTigoVMaxCap, fTigoVMax, t.TigoVMax);
  show(fTigoImppCap, fTigoImpp, t.TigoImpp);
  fTigoImppCap->setVisible(t.TigoImppShown);
  fTigoImpp->setVisible(t.TigoImppShown);
  fHuaweiGroup->setTitle(QString::fromStdString(t.HuaweiTitle));
  fHuaweiModules->setText(QString::fromStdString(t.HuaweiModules));
  fHuaweiOutput->setText(QString::fromStdString(t.HuaweiOutput));
  show(fHuaweiVmppModCap, fHuaweiVmppMod, t.HuaweiVmppMod);
  show(fHuaweiImppModCap, fHuaweiImppMod, t.HuaweiImppMod);
  show(fHuaweiVmppOutCap, fHuaweiVmppOut, t.HuaweiVmppOut);
  show(fHuaweiImppOutCap, fHuaweiImppOut, t.HuaweiImppOut);
  fSEMaxPowerRef->setText(QString::fromStdString(t.SEMaxPowerRef));
  fSEMaxPowerRefInfo->setText(QString::fromStdString(t.SEMaxPowerRefInfo));
  // The operating rows read whole in the colour of their irradiance: captions, values and units.
  for (QLabel* l : {RowCaption(fIrrad), fIrrad, RowUnit(fIrrad), fImppCap, fImpp, fImppU, fIscCap, fIsc, fIscU,
                    RowCaption(fPowerOper), fPowerOper, RowUnit(fPowerOper), fPowerOperCap})
    if (l != nullptr) l->setStyleSheet(ColourStyle(t.Rgb));
  fIrrad->setText(QString::fromStdString(t.Irrad));
  show(fImppCap, fImpp, t.Impp);
  show(fIscCap, fIsc, t.Isc);
  show(fPowerOperCap, fPowerOper, t.PowerOper);
  fArrayIscSTC->setText(QString::fromStdString(t.IscSTC));
  if (fSub->Inverter) {
    const double loss = fSub->ELossOverLoad(fSub->NModuleTot(0), fSub->PNomInvAC(), uiPCent);
    fPNomRatioV->setText(GridNum(fSub->PNomRatio(), 2));
    fOverloadV->setText(GridNum(loss, 1));
    const TProjet* p = dynamic_cast<const TProjet*>(Array().ProjectParent());
    const tOverloadGrade grade = OverloadGrade(loss, p != nullptr ? p->LimOverloadLoss : 0);
    for (QLabel* l : {RowCaption(fOverloadV), fOverloadV, RowCaption(fPNomRatioV), fPNomRatioV})
      if (l != nullptr) SetGradeColour(l, grade);
    fOverloadV->setProperty("grade", static_cast<int>(grade));
  } else {
    fPNomRatioV->clear();
    fOverloadV->clear();
  }
  fArrayModules->setText(QString::number(fSub->NModuleTot(0)));
  fArrayArea->setText(GridNum(fSub->ModulesArea(0), 0));
  fArrayPower->setText(GridNum3(fSub->PNomPV(0, 0)));
  if (optSizing) StoreOptimizerStringTotals();
}

void TSystemegridForm::StoreOptimizerStringTotals() {
  // The overload of the optimizer strings' modules: those of one string, over every string.
  const int32_t n = fSub->OptimizerType == opAmptStr ? fSub->OptIN_NModSerieEff(0, 0) * fSub->OptIN_NModParall
                                                     : fSub->NModulesPerString();
  fSEPNomRatio->setText(fSub->Inverter ? GridNum(fSub->PNomRatio(), 2) : QString());
  fSEOverload->setText(fSub->Inverter ? GridNum(fSub->ELossOverLoad(n * fSub->NStringCh, fSub->PNomInvAC(), uiPCent), 1) +
                                            QStringLiteral(" %")
                                      : QString());
  fSENbModTot->setText(QString::number(fSub->NModuleTot(0)));
  fSEArea->setText(GridNum(fSub->ModulesArea(0), 0) + QStringLiteral(" m²"));
}

void TSystemegridForm::StoreSummary() {
  TMainArray& a = Array();
  fTotModules->setText(QString::number(a.NModuleTot(0)));
  // Whole inverters, as the tree and the report count them: inverters shared out by their inputs gave "1.5".
  fTotInverters->setText(QString::fromStdString(WholeInvertersText(a.NInverterTot())));
  const double pv = a.PNomPV(0, 0), ac = a.PNomInvAC();
  fTotPower->setText(GridNum3(pv));
  fTotAC->setText(GridNum3(ac));
  fTotArea->setText(GridNum(a.ModulesArea(0), 0));
  fTotRatio->setText(ac > 1e-9 ? GridNum(pv / ac, 3) : QString());
  const TSysteme* sys = fVariant.Systeme.get();
  const bool lim = sys != nullptr && sys->UsesPowerLimGrid() && sys->PLimGrid > 1e-9;
  SetRowVisible(fGridLimRatio, lim);
  if (lim) fGridLimRatio->setText(GridNum(pv / sys->PLimGrid, 3));
}

void TSystemegridForm::StoreWarning() {
  tErrorRec r = CheckWithOldHuaweiFlagCleared(
      Array(), [this] { return CheckSubArrayGrid(*fSub, tErrOptions{eoDialog}, ecNone); });
  // Inverters shared between sub-arrays: a configuration in error is said in place of a lighter finding.
  fPowerSharingErrorTopic = 0;
  if (r.HasNoFatalError() && Array().AllowsPNomSharing() && Array().UsesPNomSharing()) {
    TArraySharingViews views(Array());
    const tErrorRec s = TPowerSharing(views.Refs).Verify();
    if (s.GetSeverity() == esFatal || s.GetSeverity() == esBlocking) {
      r = s;
      fPowerSharingErrorTopic = PowerSharingErrorHelpTopic(s.ErrCode);
    }
  }
  fPowerSharErrHelp->setVisible(fPowerSharingErrorTopic > 0);
  const uint32_t c = GetErrorColor(r.ErrCode, 0xCD0000);
  fWarning->setStyleSheet(QStringLiteral("color: #%1;").arg(WindowsColorToRgb(c), 6, 16, QLatin1Char('0')));
  fWarning->setText(QString::fromStdString(r.EMessage));
  fWarning->setToolTip(fWarning->text());
  // Without an advice of the check, dual-input string optimizers recall how their inputs are given.
  QString advice = QString::fromStdString(r.EAdvice);
  if (advice.isEmpty() && fSub->UsesOptimizer() && fSub->OptimizerType == opAmptStr) advice = UiText("GsAmptNSerieInfo");
  fWarning2->setText(advice);
  fWarning2->setToolTip(advice);
  fWarning2->setVisible(!advice.isEmpty());
}

// ---- The sub-array tree ----

void TSystemegridForm::FillTree() {
  fTreeModel->removeRows(0, fTreeModel->rowCount());
  for (int i = 1; i <= Array().NSubArrays(); ++i) {
    auto* top = new QStandardItem;
    fTreeModel->appendRow({top, new QStandardItem, new QStandardItem});
    UpdateNode(i);
  }
  fTree->expandAll();
  fTree->setCurrentIndex(fTreeModel->index(fSub->NoSubArray() - 1, 0));
}

void TSystemegridForm::UpdateNode(int aNo) {
  if (aNo < 1 || aNo > fTreeModel->rowCount() || aNo > Array().NSubArrays()) return;
  const TSubArray& s = *Array().SubArray(aNo);
  QStandardItem* top = fTreeModel->item(aNo - 1, 0);
  const TSubArrayNodeTexts t = SubArrayNodeTexts(s);
  top->setText(QString::fromStdString(t.Name));
  top->setData(aNo, Qt::UserRole);
  while (top->rowCount() < 2) top->appendRow({new QStandardItem, new QStandardItem, new QStandardItem});
  const auto setRow = [top](int aRow, const std::string& aText, int aA, int aB) {
    top->child(aRow, 0)->setText(QString::fromStdString(aText));
    top->child(aRow, 1)->setText(QString::number(aA));
    top->child(aRow, 2)->setText(QString::number(aB));
  };
  setRow(0, t.Module, t.ModPerString, t.StringCount);
  setRow(1, t.Inverter, t.InverterCount, t.MPPTCount);
}

void TSystemegridForm::BindSubArray(int aNo) {
  TMainArray& a = Array();
  a.SelectSubArray(aNo);
  fSub = a.SubArrayEff();
  fFreqChoice = fFreqChoice == 0 ? 3 : fFreqChoice;
  if (fModules) fModules->SetupOn(fSub->PVModule.get());
  if (fInverters) fInverters->SetupOn(fSub->Inverter.get());
  // The flags that follow from the inverter (bipolar inputs, the SolarEdge bits) as the sub-array is shown.
  UpdateInverterFlags(*fSub, 0);
  if (fOptimizers && fSub->UsesOptimizer()) SetupOptimizerList();
  else if (fOptimizers && fOptimizers->List() != nullptr) fOptimizers->List()->NoObjet = 0;
  RefreshInverterColours();
  RefreshOptimizerColours();
  // Each sub-array's dual-input optimizers are shown from the first of the string.
  fSub->NoOptAMPTStr = 1;
  fSub->OptIN_NModSerieA = fSub->OptIN_NModSerieEff(1, 16);
  fSub->OptIN_NModSerieB = fSub->OptIN_NModSerieEff(1, 32);
  SetDefaultValues(*fSub, TSizingSwitches::ComputeOnly(), fDefaults);
  FillOrientCombo();
  fTree->setCurrentIndex(fTreeModel->index(fSub->NoSubArray() - 1, 0));
}

void TSystemegridForm::FillOrientCombo() {
  const TPlanCapteurs* plane = fVariant.GetPlanCapteurs();
  const QSignalBlocker block(fOrient);
  fOrient->clear();
  if (plane == nullptr || !plane->IsMultiOrient()) return;
  for (int n = 1; n <= plane->NOrient; ++n)
    fOrient->addItem(UiText("GsOrientation", toCapital) + QStringLiteral(" #") + QString::number(n), n);
  // Two orientations in one sub-array, for a new sub-array or one whose strings can be shared out; one that is mixed
  // already keeps the item too, or the list could not show what the sub-array holds.
  if (fSub != nullptr && (fSub->IsNewSubarray || fSub->IsMixedOrientation() || fSub->AllowsMixedOrDailySharing(false)))
    fOrient->addItem(UiText("GsMixed", toCapital | toSpaceAfter) + QStringLiteral("#1 ") + UiText("And") +
                         QStringLiteral(" #2"),
                     -1);
}

void TSystemegridForm::OnTreeClicked(int aNo) {
  if (fSub != nullptr && aNo == fSub->NoSubArray()) return;
  if (TransferController().RestoreVariables() != 0) return;
  BindSubArray(aNo);
  TransferController().SetActualSender(fTree);
  StoreVariables();
}

bool TSystemegridForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == fTree && aEvent->type() == QEvent::KeyPress && fSub != nullptr) {
    const auto* key = static_cast<const QKeyEvent*>(aEvent);
    if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && key->modifiers() == Qt::NoModifier) {
      const int target = fSub->NoSubArray() + (key->key() == Qt::Key_Up ? -1 : 1);
      if (target >= 1 && target <= Array().NSubArrays()) OnTreeClicked(target);
      return true;
    }
  }
  return TFormAnc::eventFilter(aWatched, aEvent);
}

void TSystemegridForm::OnAdd(bool aCopySelected) {
  if (TransferController().RestoreVariables() != 0) return;
  TMainArray& a = Array();
  const TSubArray* source = aCopySelected ? fSub : a.SubArrayEff();
  auto sa = std::make_unique<TSubArray>(&a);
  sa->CopyInstTyped(*source);
  sa->SubArrayID = 0;
  // The source's mark of an idle secondary input says nothing about the copy, which may well use it.
  sa->SetSecondaryNotUsed(false);
  // An unbalanced inverter's copy takes the other input.
  if (sa->UsesUnbalancedMPPT()) {
    sa->SetMainInput(!source->UsesMainInput());
    sa->SetPNomAC_InMPPT_Default();
  }
  sa->Comment = UiText("GsSubArray", toCapital).toStdString() + " #" + std::to_string(a.NSubArrays() + 1);
  a.AddSubArray(std::move(sa));
  if (a.HasHuawei(3) > 0) fHWFillStrings = true;
  fTreeModel->appendRow({new QStandardItem, new QStandardItem, new QStandardItem});
  BindSubArray(a.NSubArrays());
  fTree->expandAll();
  StoreVariables();
}

void TSystemegridForm::OnDelete() {
  TMainArray& a = Array();
  if (a.NSubArrays() <= 1 || fSub == nullptr) return;
  const int n = fSub->NoSubArray();
  if (!UiMessages().Ask(this, UiText("GsWantSuppressSubArrayXX").replace(QStringLiteral("{1}"), QString::fromStdString(fSub->Comment)),
                        UiText("Warning", toCapital)))
    return;
  fSub = nullptr;
  a.DeleteSubArray(n);
  fTreeModel->removeRow(n - 1);
  for (int i = 1; i <= a.NSubArrays(); ++i) UpdateNode(i);
  BindSubArray(std::min(n, a.NSubArrays()));
  ForgetVendorChecks();
  StoreVariables();
}

void TSystemegridForm::OnClear() {
  TMainArray& a = Array();
  if (a.NSubArrays() <= 1) return;
  if (!UiMessages().Ask(this, UiText("GsWantSuppressSubArrayXX").replace(QStringLiteral("{1}"), QStringLiteral("All")),
                        UiText("Warning", toCapital)))
    return;
  fSub = nullptr;
  for (int n = a.NSubArrays(); n >= 2; --n) {
    a.DeleteSubArray(n);
    fTreeModel->removeRow(n - 1);
  }
  BindSubArray(1);
  ForgetVendorChecks();
  StoreVariables();
}

// The SolarEdge inverters were checked against the sub-arrays as they stood, and the Huawei strings list them:
// with a sub-array gone, both are out of date.
void TSystemegridForm::ForgetVendorChecks() {
  TMainArray& a = Array();
  if (TSEInverterList* se = a.SEInverterList ? a.SEInverterList->SEList() : nullptr) se->SEInvListChecked = false;
  if (a.HasHuawei(3) > 0) fHWFillStrings = true;
}

void TSystemegridForm::OnMove(int aDir) {
  TMainArray& a = Array();
  const int e = fSub != nullptr ? fSub->NoSubArray() : 0;
  const int target = e + aDir;
  if (e < 1 || target < 1 || target > a.NSubArrays()) return;
  a.ChangeOrder(e, target);
  BindSubArray(target);
  UpdateNode(e);
  UpdateNode(target);
  StoreVariables();
}

void TSystemegridForm::OnRename() {
  if (fSub == nullptr) return;
  bool ok = false;
  const QString name = QInputDialog::getText(this, UiText("GsSubArrayRename"), UiText("GsName", toCapital),
                                             QLineEdit::Normal, QString::fromStdString(fSub->Comment), &ok);
  if (!ok) return;
  fSub->Comment = name.toStdString();
  StoreVariables();
}

// ---- Closing ----

void TSystemegridForm::ModelGivenBack() {
  fSub = nullptr;
  TMainArray* a = fVariant.GetMainArray();
  if (a != nullptr && a->UsesUnbalancedMPPT()) (void)a->SetConverterEff();
}

int TSystemegridForm::CanClose() {
  // The availability chosen here is the one the next dialog opens on, whether or not this one closes.
  for (const auto* choice : {fModules.get(), fInverters.get()})
    if (choice != nullptr && choice->List() != nullptr) choice->List()->YearModeToInitVar();
  TMainArray& a = Array();
  // The mixed sub-arrays are stored on their first orientation.
  for (int i = 1; i <= a.NSubArrays(); ++i)
    if (a.SubArray(i)->IsMixedOrientation()) a.SubArray(i)->NoOrientation = 1;
  // The part of the comparison that only tells the display state apart is not a change.
  const TMainArray* open = fArrayCopy != nullptr ? fArrayCopy->AtOpen() : nullptr;
  fChanged = open == nullptr || ArrayChanged(a, *open);
  if (fChanged) a.SetSimulParEdited();
  if (a.HasHuawei(3) > 0)
    if (const THWInverterList* hw = a.HWInverterList ? a.HWInverterList->HWList() : nullptr)
      WriteLogMsg(hw->DisplayStr(3), "TSystemeGridForm", "CanClose HW", ltDev);
  if (a.UsesUnbalancedMPPT()) (void)a.SetConverterEff();
  CloseArraySizing();
  const tErrorRec r = fVariant.VerifSystem({}, ecNone);
  const QString msg = QString::fromStdString(ClosingCheckText(r));
  const tErrorSeverity sev = r.GetSeverity();
  int result = mrOk;
  if (sev == esWarning) {
    // A warning does not stop the close: told for information.
    UiMessages().Tell(this, msg, UiText("Warning", toCapital), mtInformation);
  } else if (sev == esFatal || sev == esBlocking) {
    if (!UiMessages().Ask(this, msg + QStringLiteral("\n\n") + UiText("GsDoYouWantToCloseSizing"), UiText("Error", toCapital)))
      result = mrNone;
  }
  // Other inverters than those the dialog opened with may have other auxiliary losses: the user is told to
  // review them, once, when the array is accepted (after a refused close the same message would come again at
  // the close that follows).
  if (result == mrOk && fChanged && open != nullptr && fVariant.Systeme) {
    std::vector<std::string> before;
    for (int i = 1; i <= open->NSubArrays(); ++i) before.push_back(open->SubArray(i)->NomFInverter);
    (void)fVariant.Systeme->AuxiliariesMessage(&before);
  }
  // Modules placed for a sub-array that is gone or whose module changed size no longer stand for anything, nor
  // strings whose sub-array changed them: the layout follows the array the user accepts.
  // A refused close leaves the mixed sub-arrays on orientation 1: while the dialog is open they keep that number
  // too (the orientation's binding), the mixed item standing for both orientations.
  if (result == mrOk && fChanged && open != nullptr) a.UpdateModuleLayout(*open);
  return result;
}

}  // namespace tarvik::ui
