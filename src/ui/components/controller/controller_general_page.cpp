// The controller dialog's "General data" page: identity, technology and control mode, external controls,
// electrical limits, temperature compensation and the battery pack voltages.
#include <algorithm>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "base/environment/params.h"
#include "base/objects/commercial.h"
#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "components/storage/storage_views.h"
#include "util/text/number_format.h"
#include "ui/components/controller/controller_rules.h"
#include "ui/components/controller/controller_widgets.h"
#include "ui/components/controller/sa_controller_form.h"
#include "ui/framework/control_adaptor.h"
#include "ui/framework/enum_combo.h"
#include "ui/framework/transfer_controller.h"
#include "util/core/texts.h"
#include "util/tags/enum_labels.h"

namespace tarvik::ui {

namespace {

// The ids are the keys by which GetTransferControl finds a binding. The dialog's pages share one
// transfer controller, so a new id must not repeat one used on another page.
constexpr int kCtlDisplayId = 113, kCtlCorrTempModeId = 121;
// Blue marks a value that follows from the system, as the ValuesForSystemLabel text tells the
// user; black marks one specified for the device.
constexpr const char* kCtlGenBlue = "blue";
constexpr const char* kCtlGenBlack = "black";
// The bindings of the general page (the ids the other pages and the tests name are in sa_controller_form.h).
constexpr int kCtlModelId = 101, kCtlManufacturerId = 102, kCtlDataSourceId = 103, kCtlFileId = 104;
constexpr int kCtlVoltageControlId = 116, kCtlSOCControlId = 117, kCtlLoadManagementId = 118, kCtlBackUpControlId = 119;
constexpr int kCtlBackUpUsedId = 120, kCtlCoeffTempId = 122, kCtlTempBRefId = 123, kCtlOperTempMinId = 124;
constexpr int kCtlOperTempMaxId = 125, kCtlControlsLAId = 126, kCtlControlsLIId = 127, kCtlIMaxBackUpId = 133;
constexpr int kCtlSelfCurrChId = 135, kCtlSelfCurrNightId = 136, kCtlVNom1Id = 141, kCtlVNom2Id = 142;
constexpr int kCtlVNomSwitchableId = 143, kCtlVNom1PosId = 144, kCtlVNom2PosId = 145;
// Defaults of the temperature compensation (mV/°C per cell) and its reference temperature (°C).
constexpr double kCtlDefaultCoeffTemp = -5, kCtlDefaultTempRef = 20;
}  // namespace

// Builds the page's widgets and leaves the values to others: BindGeneralPage ties the controls to
// the controller, StoreVarGeneral sets their state and TextsGeneral the texts composed at run
// time. They find the widgets by the object names given here.
QWidget* TSAControllerForm::BuildGeneralPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("GeneralTab"));
  auto* v = new QVBoxLayout(page);
  auto* ident = new QGridLayout;
  const struct {
    const char* Role;
    const char* Name;
    const char* Caption;
  } names[4] = {{"Model", "ModelEdit", "Model_comp"},
                {"Manufacturer", "ManufacturerEdit", "Manufacturer"},
                {"File", "FileEdit", "FileName"},
                {"DataSource", "DataSourceEdit", "DataSource_Short"}};
  // Fills two rows of two pairs: i / 2 is the row and (i % 2) * 2 the column of the caption. Model
  // (0) starts at row 0, column 0, Manufacturer (1) at row 0, column 2, and DataSource (3) at row
  // 1, column 2. The two labels that follow thus stand in columns 1 and 3, below the edits.
  for (int i = 0; i < 4; ++i)
    NameRowLabels(*this,
                  AddRow(ident, i / 2, {names[i].Caption, toCapital}, new QLineEdit(page), {},
                         QLatin1String(names[i].Name), (i % 2) * 2),
                  QLatin1String(names[i].Role));
  ident->addWidget(NewNamed<QLabel>(page, QStringLiteral("OrigDatabaseLabel")), 2, 1);
  ident->addWidget(NewNamed<QLabel>(page, QStringLiteral("AvailabilityLabel")), 2, 3);
  auto* univ = new QHBoxLayout;
  auto* univBox =
      NewCaptioned<QCheckBox>(*this, page, QStringLiteral("UniversalCheckB"), {"UnivDefaultController", toCapital});
  univ->addWidget(univBox);
  univ->addWidget(
      NewCaptioned<QLabel>(*this, page, QStringLiteral("UniversalLabel"), {"UnivDefaultController", toCapital}));
  univ->addWidget(ComponentHelpButton(page, *this, 444, "HelpUniversalBtn"));
  univ->addStretch(1);
  v->addLayout(ident);
  v->addLayout(univ);
  // The signal clicked comes from the user and not from setChecked, so a refresh that sets the box
  // from the controller does not start OnClickDefaultRegul.
  connect(univBox, &QCheckBox::clicked, this, [this] { OnClickDefaultRegul(); });
  // A row of a combo box over the unit column, its labels under the role's names.
  const auto comboRow = [this](QGridLayout* aGrid, int aRow, const char* aRole, const TTextKey& aCaption,
                               const char* aName) {
    // The combo box takes its parent from the grid, so the helper needs a grid already installed
    // on a widget, as the group boxes' grids are. The row has no unit, and the control spans two
    // columns to use the space.
    SpanRowControl(
        aGrid,
        NameRowLabels(*this,
                      AddRow(aGrid, aRow, aCaption, new QComboBox(aGrid->parentWidget()), {}, QLatin1String(aName)),
                      QLatin1String(aRole)),
        2);
  };

  auto* cols = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* gen = NewCaptioned<QGroupBox>(*this, page, QStringLiteral("GeneralGroupB"), "DeviceGeneralFeatures");
  auto* gg = new QGridLayout(gen);
  comboRow(gg, 0, "Technology", {"Technology", toCapital}, "TechnologyCBox");
  comboRow(gg, 1, "Display", {"DataDisplay", toCapital}, "DisplayCBox");
  // The control mode's two buttons on one row, under the caption "ControlModeLabel".
  auto* byVoltage = NameRowLabels(
      *this,
      AddRow(gg, 2, {"ControlMode", toCapital}, new QRadioButton(gen), {}, QStringLiteral("VoltageControlRadioB")),
      QStringLiteral("ControlMode"));
  // The row's caption names the choice as a whole, so the button needs a text of its own. The
  // second button has the same parent, which makes the two exclusive, and stands in the unit
  // column.
  SetCaption(byVoltage, {"BatteryVoltage", toCapital});
  gg->addWidget(NewCaptioned<QRadioButton>(*this, gen, QStringLiteral("SOCControlRadioB"), {"SOCBased", toCapital}), 2, 2);
  left->addWidget(gen);
  auto* ext = NewCaptioned<QGroupBox>(*this, page, QStringLiteral("ExtControlGroupB"), {"ExternalControls", toCapital});
  auto* eg = new QVBoxLayout(ext);
  eg->addWidget(NewCaptioned<QCheckBox>(*this, ext, QStringLiteral("LoadManagementCheckB"), {"LoadManagement", toCapital}));
  eg->addWidget(
      NewCaptioned<QCheckBox>(*this, ext, QStringLiteral("BackUpControlCheckB"), {"BackupGenControl", toCapital}));
  eg->addWidget(
      NewCaptioned<QCheckBox>(*this, ext, QStringLiteral("BackUpUsedCheckB"), {"BackupEffectivelyUsed", toCapital}));
  eg->addWidget(ComponentHelpButton(ext, *this, 443, "ExternalControlsHelpBtn"));
  left->addWidget(ext);
  auto* bc = NewCaptioned<QGroupBox>(*this, page, QStringLiteral("BatteryControlGroupB"), {"BatteryControl", toCapital});
  auto* bcg = new QVBoxLayout(bc);
  bcg->addWidget(NewCaptioned<QCheckBox>(*this, bc, QStringLiteral("ControlsLACBox"), "ManagesLABatteries"));
  bcg->addWidget(NewCaptioned<QCheckBox>(*this, bc, QStringLiteral("ControlsLICBox"), "ManagesLIBatteries"));
  left->addWidget(bc);
  auto* temp = NewCaptioned<QGroupBox>(*this, page, QStringLiteral("BatteryTempGroupB"), {"BatteryTempCompens", toCapital});
  auto* tg = new QGridLayout(temp);
  comboRow(tg, 0, "CorrTempType", {"Type", toCapital}, "CorrtempCBox");
  tg->addWidget(NewCaptioned<QLabel>(*this, temp, QStringLiteral("TempDefautLabel"), {"Default", toCapital}), 0, 3);
  // The unit, millivolts per degree, is composed from two parts and written by TextsGeneral.
  QLineEdit* coeffEdit =
      AddEditRow(tg, 1, {"CorrectionCoefficient", toCapital}, TRowUnit::Later(), QStringLiteral("CoefftempEdit"), kCtlEditDigits);
  tg->addWidget(NewNamed<QCheckBox>(temp, QStringLiteral("CoeffTempCheckB")), 1, 3);
  QLineEdit* trefEdit =
      AddEditRow(tg, 2, {"ReferenceTemperature", toCapital}, TRowUnit(uiDegC), QStringLiteral("TempBRefEdit"), kCtlEditDigits);
  tg->addWidget(NewNamed<QCheckBox>(temp, QStringLiteral("TempBRefCheckB")), 2, 3);
  // These two unit labels get names ending in "UnitLabel", while most rows of the page use
  // "ULabel". StoreVarGeneral shows and hides them under the names given here.
  RowUnit(coeffEdit)->setObjectName(QStringLiteral("CoefftempUnitLabel"));
  RowUnit(trefEdit)->setObjectName(QStringLiteral("TempBRefUnitLabel"));
  AddEditRow(tg, 3, {"MinOperatingTemper", toCapital}, TRowUnit(uiDegC), QStringLiteral("OperTempMinEdit"), kCtlEditDigits);
  AddEditRow(tg, 4, {"MaxOperatingTemper", toCapital}, TRowUnit(uiDegC), QStringLiteral("OperTempMaxEdit"), kCtlEditDigits);
  left->addWidget(temp);
  left->addStretch(1);
  cols->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  auto* el = NewCaptioned<QGroupBox>(*this, page, QStringLiteral("ElectricalGroupB"), {"ElectricalCharact", toCapital});
  auto* elg = new QGridLayout(el);
  // The three maximum currents: the edit's row, what the value follows (shown for a universal controller) and,
  // for the charging and discharging ones, the default box.
  const struct {
    const char* Name;
    const char* Caption;
    TTextKey Source;
    // Left empty for the back-up current, which then gets no check box in the loop below.
    TTextKey Default;
  } currents[3] = {{"IMax_Charging", "MaxChargingCurrent", "AccToSTC", {"ConvPVOut", toCapital}},
                   {"IMax_Disch", "MaxDischCurrent", "AccToLoad", {"MaxCurrentLoad", toCapital}},
                   {"IMax_BackUp", "MaxBackUpCurrent", {"Genset", toCapital}, {}}};
  for (int i = 0; i < 3; ++i) {
    // The name is a stem: "IMax_Charging" gives IMax_ChargingEdit, IMax_ChargingILabel for what
    // the value follows, and IMax_ChargingCheckB for the default.
    const QString n = QLatin1String(currents[i].Name);
    AddEditRow(elg, i, {currents[i].Caption, toCapital}, uiA, n + QStringLiteral("Edit"), kCtlEditDigits);
    elg->addWidget(NewCaptioned<QLabel>(*this, el, n + QStringLiteral("ILabel"), currents[i].Source), i, 3);
    if (!currents[i].Default.Empty())
      elg->addWidget(NewCaptioned<QCheckBox>(*this, el, n + QStringLiteral("CheckB"), currents[i].Default), i, 4);
  }
  AddEditRow(elg, 3, {"ConverterNomPower", toCapital}, TRowUnit(uiW), QStringLiteral("ConvPowerEdit"), kCtlEditDigits);
  AddEditRow(elg, 4, {"Selfconsumption", toCapital}, TRowUnit(uimA), QStringLiteral("SelfCurrChEdit"), kCtlEditDigits);
  AddEditRow(elg, 5, {"NightConsumption", toCapital}, TRowUnit(uimA), QStringLiteral("SelfCurrNightEdit"), kCtlEditDigits);
  right->addWidget(el);
  auto* batt = NewCaptioned<QGroupBox>(*this, page, QStringLiteral("BatteryGroupBox"), "AssociatedBattPack");
  auto* bg = new QGridLayout(batt);
  comboRow(bg, 0, "BatteryTechnol", {"Technol_Short", toCapital}, "BatteryTechnolCBox");
  bg->addWidget(NewCaptioned<QLabel>(*this, batt, QStringLiteral("BatteryTechnolVLabel"), {"BatteryTechnol", toCapital}), 0,
                3);
  AddEditRow(bg, 1, {"BatteryPackVoltage", toCapital}, TRowUnit(uiV), QStringLiteral("VNom1Edit"), kCtlEditDigits);
  bg->addWidget(NewNamed<QRadioButton>(batt, QStringLiteral("VNom1Button")), 1, 3);
  bg->addWidget(NewCaptioned<QCheckBox>(*this, batt, QStringLiteral("VNomSwichableCheck"), "Switchable2ndVoltage"), 2, 0, 1,
                2);
  bg->addWidget(ComponentHelpButton(batt, *this, 445, "SwitchPositionhelpBtn"), 2, 3);
  // The second voltage has no caption of its own; the check box in the row above, which makes the
  // voltage switchable, serves as one.
  AddEditRow(bg, 3, {}, TRowUnit(uiV), QStringLiteral("VNom2Edit"), kCtlEditDigits);
  bg->addWidget(NewNamed<QRadioButton>(batt, QStringLiteral("VNom2Button")), 3, 3);
  bg->addWidget(NewCaptioned<QLabel>(*this, batt, QStringLiteral("SwichPositionLabel"), "SwitchPos"), 4, 0, 1, 2);
  bg->addWidget(NewNamed<QLabel>(batt, QStringLiteral("DefaultInfoLabel")), 5, 0, 1, 4);
  bg->addWidget(ComponentHelpButton(batt, *this, 441, "BattTechnolHelpBtn"), 0, 4);
  right->addWidget(batt);
  auto* sys = NewCaptioned<QGroupBox>(*this, page, QStringLiteral("SystemBatteryGroupB"), "SystemBatteryPack");
  auto* sg = new QGridLayout(sys);
  // The system's battery as the variant has it: values shown only (StoreSystemBattery).
  const struct {
    const char* Role;
    const char* Value;
    TTextKey Caption;
  } sysRows[5] = {{"SystBattTechnol", "SystBattTechnolVLabel", {"Technol_Short", toCapital}},
                  {"SystBattVoltage", "SystBattVoltageVLabel", {"BatteryPackVoltage", toCapital}},
                  {"SystBattCapacity", "SystBattCapacityVLabel", {"BatteryPackCapacity", toCapital, QStringLiteral(" (C10)")}},
                  {"SystBattFraction", "SystBattFractionVLabel", {"FractionForThisContr"}},
                  {"SystBattSuited", "SystBattSuitedVLabel", {"Suited"}}};
  for (int i = 0; i < 5; ++i)
    NameRowLabels(*this, AddRow(sg, i, sysRows[i].Caption, new QLabel(sys), {}, QLatin1String(sysRows[i].Value)),
                  QLatin1String(sysRows[i].Role));
  sg->addWidget(NewNamed<QLabel>(sys, QStringLiteral("SystBattDefaultInfoLabel")), 5, 0, 1, 2);
  // How a controller is matched with the system's battery pack.
  sg->addWidget(ComponentHelpButton(sys, *this, 445, "SystBattAssocHelpLabel"), 0, 2, Qt::AlignRight);
  right->addWidget(sys);
  right->addWidget(CtlStatusPanel(page, "GeneralErrorPanel", "GeneralErrorLabel"));
  right->addWidget(NewNamed<QLabel>(page, QStringLiteral("ValuesForSystemLabel")));
  right->addStretch(1);
  cols->addLayout(right, 1);
  v->addLayout(cols, 1);
  auto* technol = page->findChild<QComboBox*>(QStringLiteral("BatteryTechnolCBox"));
  // The signal activated is sent when the user picks an entry and not when the program sets the
  // index. Filling the combo box or refreshing it therefore does not raise the question about the
  // thresholds.
  connect(technol, &QComboBox::activated, this, [this] { OnChangeBatteryTechnol(true); });
  return page;
}

// Ties the page's controls to the controller's fields. Most bindings are given the fields
// themselves, so the controller has to outlive them. Some defaults set here are provisional and
// are replaced by StoreVarGeneral once the state of the controller is known.
void TSAControllerForm::BindGeneralPage() {
  TSAController& c = *ControllerDLG;
  TTransferController& t = TransferController();
  TCommercial& m = *c.Commercial;
  t.AddRecString(kCtlModelId, 50, m.Model, W<QLineEdit>("ModelEdit"));
  t.AddRecString(kCtlManufacturerId, 50, m.Manufacturer, W<QLineEdit>("ManufacturerEdit"));
  t.AddRecString(kCtlDataSourceId, 50, m.DataSource, W<QLineEdit>("DataSourceEdit"));
  t.AddRecFileName(kCtlFileId, 60, "rlt", c.NomF, W<QLineEdit>("FileEdit"));
  t.AddRecBit(kCtlUniversalId, kRegBitUniversal, c.Calcul, W<QCheckBox>("UniversalCheckB"));
  FillEnumCombo<tRegTechnol>(W<QComboBox>("TechnologyCBox"), rtUndef, rtDCDC, RegTechnolText);
  t.AddRecComboBox(kCtlTechnologyId, c.RegTechnol, W<QComboBox>("TechnologyCBox"));
  FillEnumCombo<tRegDisplay>(W<QComboBox>("DisplayCBox"), rdNoDisp, rdLCD_Option, RegDisplayText);
  t.AddRecComboBox(kCtlDisplayId, c.RegDisplay, W<QComboBox>("DisplayCBox"));
  // Two buttons over a single bit: with kRegBitUsesSOC clear the inverted one, the voltage
  // control, is on; with the bit set it is the SOC button. No state is possible in which both or
  // neither apply.
  t.AddRecBit(kCtlVoltageControlId, kRegBitUsesSOC, c.Calcul, W<QRadioButton>("VoltageControlRadioB"), tcoInvert);
  t.AddRecBit(kCtlSOCControlId, kRegBitUsesSOC, c.Calcul, W<QRadioButton>("SOCControlRadioB"));
  t.AddRecBit(kCtlLoadManagementId, kRegBitLoadControl, c.Calcul, W<QCheckBox>("LoadManagementCheckB"));
  t.AddRecBit(kCtlBackUpControlId, kRegBitBackUpControl, c.Calcul, W<QCheckBox>("BackUpControlCheckB"));
  t.AddRecBit(kCtlBackUpUsedId, kRegBitUsesBackUp, c.Calcul, W<QCheckBox>("BackUpUsedCheckB"));
  auto* corr = W<QComboBox>("CorrtempCBox");
  // Emptied first, so that binding the page again does not add the three entries a second time.
  // Each entry carries its enum value as data, which frees the order of the list from the order of
  // the enum.
  corr->clear();
  corr->addItem(UiText("None", toCapital), static_cast<int>(ctNoCorrTemp));
  corr->addItem(UiText("InternalSensor"), static_cast<int>(ctInternal));
  corr->addItem(UiText("ExternalSensor"), static_cast<int>(ctExternal));
  t.AddRecComboBox(kCtlCorrTempModeId, c.CorrTempMode, corr);
  // The limits 0, 0 stand for no range here: the usual coefficient, -5, would not fit otherwise.
  auto* coeff = t.AddRecReal(kCtlCoeffTempId, 6, 1, 0, 0, 1, c.RegCoeffTemp, W<QLineEdit>("CoefftempEdit"));
  t.SetDefault(coeff, W<QCheckBox>("CoeffTempCheckB"), GlobalParams().GetVal(pi_BattTempCoeff_LA, kCtlDefaultCoeffTemp));
  auto* tref = t.AddRecReal(kCtlTempBRefId, 6, 0, 0, 0, 1, c.RegTempBRef, W<QLineEdit>("TempBRefEdit"));
  // The reference temperature of the associated battery takes precedence. Without a battery the
  // general parameter is used, with 20 °C as the value to fall back on.
  t.SetDefault(tref, W<QCheckBox>("TempBRefCheckB"),
               c.BatterieReg != nullptr ? c.BatterieReg->BattTempRef : GlobalParams().GetVal(pi_BattRefTemp, kCtlDefaultTempRef));
  t.AddRecReal(kCtlOperTempMinId, 6, 0, 0, 0, 1, c.OperTempMin, W<QLineEdit>("OperTempMinEdit"));
  t.AddRecReal(kCtlOperTempMaxId, 6, 0, 0, 0, 1, c.OperTempMax, W<QLineEdit>("OperTempMaxEdit"));
  t.AddRecBit(kCtlControlsLAId, kRegBitLABattery, c.Calcul, W<QCheckBox>("ControlsLACBox"));
  t.AddRecBit(kCtlControlsLIId, kRegBitLIBattery, c.Calcul, W<QCheckBox>("ControlsLICBox"));
  auto* ich = t.AddRecReal(kCtlIMaxChargeId, 6, 1, 0, 0, 1, c.IMax_ChargeSpec, W<QLineEdit>("IMax_ChargingEdit"), tcoNAValue);
  // The 0 is a placeholder that attaches the box to the edit. StoreVarGeneral puts in the real
  // default, which depends on the converter for charging and on the load for discharging.
  t.SetDefault(ich, W<QCheckBox>("IMax_ChargingCheckB"), 0);
  auto* idis = t.AddRecReal(kCtlIMaxDischId, 6, 1, 0, 0, 1, c.IMax_DischSpec, W<QLineEdit>("IMax_DischEdit"), tcoNAValue);
  t.SetDefault(idis, W<QCheckBox>("IMax_DischCheckB"), 0);
  t.AddRecReal(kCtlIMaxBackUpId, 6, 1, 0, 0, 1, c.IMax_BackUpSpec, W<QLineEdit>("IMax_BackUpEdit"), tcoNAValue);
  TSAController* ctl = &c;
  // Read through functions because a controller may have no converter: the getter then gives
  // kConvUndef and the setter does nothing. The field is the same PNomConv that the converter page
  // edits, so a change on one page is seen on the other.
  t.AddRecReal(
      kCtlConvPowerId, 6, 0, 0, 0, 1000, [ctl] { return ctl->Converter ? ctl->Converter->PNomConv : kConvUndef; },
      [ctl](double v) {
        if (ctl->Converter) ctl->Converter->PNomConv = v;
      },
      W<QLineEdit>("ConvPowerEdit"), tcoNAValue);
  // The two consumptions are stored in ampere and shown in milliampere: 0.005 appears as 5.
  t.AddRecReal(kCtlSelfCurrChId, 6, 1, 0, 0, 1000, c.SelfCurrentCh, W<QLineEdit>("SelfCurrChEdit"));
  t.AddRecReal(kCtlSelfCurrNightId, 6, 1, 0, 0, 1000, c.SelfCurrentN, W<QLineEdit>("SelfCurrNightEdit"));
  t.AddRecReal(kCtlVNom1Id, 6, 0, 0, 0, 1, c.VNomAssocBatt[0], W<QLineEdit>("VNom1Edit"));
  t.AddRecReal(kCtlVNom2Id, 6, 0, 0, 0, 1, c.VNomAssocBatt[1], W<QLineEdit>("VNom2Edit"));
  t.AddRecBoolean(kCtlVNomSwitchableId, c.VNomSwich, W<QCheckBox>("VNomSwichableCheck"));
  // The switch position is stored as 1 or 2, one more than the index of its voltage: position 1
  // belongs to VNomAssocBatt[0] and position 2 to VNomAssocBatt[1].
  t.AddRecByte(kCtlVNom1PosId, 1, c.VNomSwichPos, W<QRadioButton>("VNom1Button"));
  t.AddRecByte(kCtlVNom2PosId, 2, c.VNomSwichPos, W<QRadioButton>("VNom2Button"));
  // The battery technology can be chosen only when the controller is opened without a variant.
  // Within one the system's battery decides, so the combo box is neither filled nor bound, and the
  // system's group replaces this one.
  if (VCalcul == nullptr) {
    FillEnumCombo<TBattTechnol>(W<QComboBox>("BatteryTechnolCBox"), btPb_Open_Tub, btLi_NCA, BattTechnolText);
    t.AddRecComboBox(kCtlBattTechnolId, c.BattTechnol, W<QComboBox>("BatteryTechnolCBox"));
  }
  W<QGroupBox>("SystemBatteryGroupB")->setVisible(VCalcul != nullptr);
  W<QGroupBox>("BatteryGroupBox")->setVisible(VCalcul == nullptr);
  W<QLabel>("BatteryTechnolVLabel")->setVisible(VCalcul != nullptr);
}

// Brings the page in line with the controller. It also writes to the controller: the SOC control
// may be forced, an unused second voltage is cleared, and StoreSystemBattery can fill in a missing
// charging current.
void TSAControllerForm::StoreVarGeneral() {
  TSAController& c = *ControllerDLG;
  TTransferController& t = TransferController();
  const bool univ = c.IsUniversal();
  W<QLabel>("OrigDatabaseLabel")->setText(QString::fromStdString(c.IsOriginalDBStr()));
  W<QLabel>("AvailabilityLabel")->setText(QString::fromStdString(c.Commercial->AvailabilityStr()));
  W<QCheckBox>("UniversalCheckB")->setVisible(univ);
  W<QLabel>("UniversalLabel")->setVisible(univ && !W<QCheckBox>("UniversalCheckB")->isVisibleTo(this));
  for (const char* n : {"ModelEdit", "ManufacturerEdit", "FileEdit", "TechnologyCBox", "DisplayCBox", "ControlsLACBox",
                        "ControlsLICBox"})
    W<QWidget>(n)->setEnabled(!univ);
  const bool lead = CtlIsLeadAcid(c.AssocBattTechnol());
  W<QRadioButton>("VoltageControlRadioB")->setEnabled(lead);
  // Voltage control is offered for lead-acid batteries alone. For another technology the bit is
  // set whatever was chosen before, and it is not cleared again when the technology returns to
  // lead-acid; the user then has both buttons to choose from.
  if (!lead) c.SetBit(kRegBitUsesSOC, true);
  const char* col = univ ? kCtlGenBlue : kCtlGenBlack;
  // The temperature group shows one of two sets of rows: the coefficient and reference temperature
  // with compensation, the limits of the operating temperature without it.
  const bool corr = c.CorrTempMode != ctNoCorrTemp;
  for (const char* n : {"TempDefautLabel", "CoefftempLabel", "CoefftempEdit", "CoefftempUnitLabel", "CoeffTempCheckB",
                        "TempBRefLabel", "TempBRefEdit", "TempBRefUnitLabel", "TempBRefCheckB"})
    W<QWidget>(n)->setVisible(corr);
  CtlSetColor({W<QWidget>("CoefftempLabel"), W<QWidget>("CoefftempEdit"), W<QWidget>("TempBRefLabel"),
               W<QWidget>("TempBRefEdit")},
              col);
  for (const char* n : {"OperTempMinLabel", "OperTempMinEdit", "OperTempMinULabel", "OperTempMaxLabel",
                        "OperTempMaxEdit", "OperTempMaxULabel"})
    W<QWidget>(n)->setVisible(!corr);
  // Stands before HasConverter is asked, so that the visibility below is decided with the
  // technology already applied.
  CtlApplyTechnology(c);
  const bool p = c.GetParentObj() != nullptr;
  const bool conv = c.HasConverter();
  // Maximum charging current.
  auto* chEdit = W<QLineEdit>("IMax_ChargingEdit");
  chEdit->setReadOnly(univ);
  W<QLabel>("IMax_ChargingILabel")->setVisible(univ && p);
  // The default box makes sense when a converter supplies a reference current. A universal
  // controller shows instead, when it has a parent object, the label telling what the current
  // follows.
  W<QCheckBox>("IMax_ChargingCheckB")->setVisible(!univ && conv);
  QString hint;
  if (univ) hint = UiText("AccordingToYourSystemNominalPow", toCapital);
  else if (conv) hint = UiText("WithConvMaxCharging") + QLatin1Char('\n') + UiText("CorrespToOutputCurr", toPointAfter);
  // Renewed on each refresh, because the reference current can change with the converter's data,
  // and the default set at binding was just 0.
  if (!univ && conv)
    if (TTransferControl* b = t.GetTransferControl(kCtlIMaxChargeId))
      b->SetDefault(W<QCheckBox>("IMax_ChargingCheckB"), c.IMaxConvRef());
  for (const char* n : {"IMax_ChargingLabel", "IMax_ChargingEdit", "IMax_ChargingULabel"}) W<QWidget>(n)->setToolTip(hint);
  CtlSetColor({W<QWidget>("IMax_ChargingLabel"), chEdit, W<QWidget>("IMax_ChargingULabel")}, col);
  // Maximum discharging current.
  auto* disEdit = W<QLineEdit>("IMax_DischEdit");
  // A controller without load control has no discharge limit of its own, so its value is taken
  // from the system and shown in blue, as for a universal one. A device with load control is
  // black, without a hint.
  const bool disBlue = univ || !c.HasLoadControl();
  disEdit->setReadOnly(univ);
  W<QLabel>("IMax_DischILabel")->setVisible(univ && p);
  W<QCheckBox>("IMax_DischCheckB")->setVisible(!univ && !c.HasLoadControl() && p);
  if (!univ && !c.HasLoadControl() && p)
    if (TTransferControl* b = t.GetTransferControl(kCtlIMaxDischId))
      b->SetDefault(W<QCheckBox>("IMax_DischCheckB"), c.IRefDisCharging(VCalcul, 0));
  hint = p ? UiText("ToBeDefinedForYourSystem", toCapital) + QLatin1Char('\n') + UiText("MaxForeseenLoadCurrent")
           : (univ ? UiText("WillBeDefinedAccordingSystemMaxCurr", toCapital) : UiText("WillBeDefinedAccordingSystem", toCapital));
  // The hint above is composed for a value that comes from the system; for one specified by the
  // device it is dropped, which also removes an earlier tooltip from the row.
  if (!disBlue) hint.clear();
  for (const char* n : {"IMax_DischLabel", "IMax_DischEdit", "IMax_DischULabel"}) W<QWidget>(n)->setToolTip(hint);
  CtlSetColor({W<QWidget>("IMax_DischLabel"), disEdit, W<QWidget>("IMax_DischULabel"), W<QWidget>("IMax_DischCheckB")},
              disBlue ? kCtlGenBlue : kCtlGenBlack);
  // Maximum back-up current.
  const bool bkBlue = univ || !c.HasBackUpControl();
  auto* bkEdit = W<QLineEdit>("IMax_BackUpEdit");
  bkEdit->setReadOnly(bkBlue);
  // The row appears if the controller commands the back-up generator or uses one. With a generator
  // used but not commanded, it is shown in blue, read-only and with its source label; with
  // neither, it is hidden.
  const bool bkShown = c.HasBackUpControl() || c.UsesBackUp();
  for (const char* n : {"IMax_BackUpLabel", "IMax_BackUpEdit", "IMax_BackUpULabel"}) W<QWidget>(n)->setVisible(bkShown);
  W<QLabel>("IMax_BackUpILabel")->setVisible(bkShown && bkBlue);
  hint = !bkBlue ? QString()
         : p     ? UiText("ToBeDefinedForYourSystem", toCapital) + QLatin1Char('\n') + UiText("SpecifiedOperatingCurrent")
                 : UiText("WillBeDefinedAccordingSystem", toCapital);
  for (const char* n : {"IMax_BackUpLabel", "IMax_BackUpEdit", "IMax_BackUpULabel"}) W<QWidget>(n)->setToolTip(hint);
  CtlSetColor({W<QWidget>("IMax_BackUpLabel"), bkEdit, W<QWidget>("IMax_BackUpULabel")}, bkBlue ? kCtlGenBlue : kCtlGenBlack);
  // Converter power.
  W<QLineEdit>("ConvPowerEdit")->setEnabled(!univ);
  for (const char* n : {"ConvPowerLabel", "ConvPowerEdit", "ConvPowerULabel"}) W<QWidget>(n)->setVisible(conv);
  CtlSetColor({W<QWidget>("ConvPowerLabel"), W<QWidget>("ConvPowerEdit"), W<QWidget>("ConvPowerULabel")}, col);
  // Battery pack voltages.
  W<QCheckBox>("VNomSwichableCheck")->setVisible(!univ);
  W<QWidget>("SwitchPositionhelpBtn")->setVisible(!univ);
  for (const char* n : {"SwichPositionLabel", "VNom2Edit", "VNom2ULabel", "VNom1Button", "VNom2Button"})
    W<QWidget>(n)->setVisible(c.VNomSwich && !univ);
  CtlSetColor({W<QWidget>("VNom1Label"), W<QWidget>("VNom1Edit"), W<QWidget>("VNom1ULabel"),
               W<QWidget>("BatteryTechnolLabel"), W<QWidget>("BatteryTechnolCBox")},
              col);
  W<QLabel>("DefaultInfoLabel")->setVisible(univ);
  W<QLabel>("SystBattDefaultInfoLabel")->setVisible(univ);
  StoreSystemBattery();
  // Without the switch there is no second voltage. Unticking the box therefore loses the value at
  // the next refresh, and ticking it again starts from 0.
  if (!c.VNomSwich) c.VNomAssocBatt[1] = 0;
  // Status.
  auto* label = W<QLabel>("GeneralErrorLabel");
  ShowPageCheck(label);
  // Comes after the page check on purpose: the offer to import takes the place of the check's text
  // in the same label. The panel's visibility is decided after both.
  if (ClipboardHoldsController()) {
    label->setText(UiText("YouCanImportController", toCapital));
    label->setStyleSheet(QStringLiteral("color: red"));
  }
  W<QWidget>("GeneralErrorPanel")->setVisible(!label->text().isEmpty());
  W<QLabel>("ValuesForSystemLabel")->setVisible(univ);
}

// Shows the system's battery pack beside the controller and judges whether their voltages match.
// Outside a variant, or without a battery in its system, it stops after clearing the verdict.
void TSAControllerForm::StoreSystemBattery() {
  TSAController& c = *ControllerDLG;
  const auto* variant = StorageVariantViewOf(VCalcul);
  const TStorageSystemView* sys = variant != nullptr ? variant->Systeme() : nullptr;
  TBattery* batt = sys != nullptr ? sys->Batterie() : nullptr;
  auto* suited = W<QLabel>("SystBattSuitedVLabel");
  // Cleared before the early return, so that neither the text nor the red colour of an earlier
  // battery remains.
  suited->clear();
  suited->setStyleSheet(QString());
  if (batt == nullptr) return;
  // The voltage of the whole pack: four batteries of 12 V in series give 48 V.
  const double pack = batt->VNomBattTechn(batt->BattTechnol) * sys->NBattSerie();
  const QString v = QLatin1Char(' ') + ComponentUnit(uiV);
  // Voltages match when they differ by less than 1 V: a pack of 48 V suits 47.5 but not 47, where
  // the difference is exactly 1.
  const auto near = [pack](double aV) { return std::fabs(pack - aV) < 1; };
  // With a switchable voltage either position may match, and the text then gives the voltage to
  // switch to. With a single voltage the verdict is either suited, or in red the one voltage the
  // controller is made for.
  if (c.VNomSwich) {
    if (near(c.VNomAssocBatt[0]) || near(c.VNomAssocBatt[1]))
      suited->setText(QStringLiteral("=> ") + UiText("VSwitchPos", toSpaceAfter) + ComponentNum(pack, 0) + v);
  } else if (near(c.VNomAssocBatt[0])) {
    suited->setText(UiText("Suited", toCommaAfter) + UiText("OK"));
  } else {
    suited->setText(UiText("ControllerOnlySuitedFor", toSpaceAfter) + ComponentNum(c.VNomAssocBatt[0], 0) + v);
    suited->setStyleSheet(QStringLiteral("color: red"));
  }
  W<QLabel>("SystBattTechnolVLabel")->setText(QString::fromStdString(BattTechnolText(batt->BattTechnol)));
  W<QLabel>("SystBattVoltageVLabel")->setText(QString::fromStdString(ReStrCompact(pack, 1)) + v);
  // The pack's: its strings in parallel counted, as the system's summary counts them.
  const double capacity = batt->CapNomC10 * batt->MultCurrent(false) * std::max<int>(sys->NBattParall(), 1);
  W<QLabel>("SystBattCapacityVLabel")->setText(QString::fromStdString(ReStrCompact(capacity, 1)) +
                                               QLatin1Char(' ') + ComponentUnit(uiAh) + QStringLiteral(" (C10)"));
  // The variant can be used without a test here: a battery was found, and that is possible only
  // through a variant and its system. The array and its effective sub-array may still be missing,
  // which counts as one controller.
  const TSubArrayView* sa = variant->MainArray() != nullptr ? variant->MainArray()->SubArrayEff() : nullptr;
  const int nCtl = sa != nullptr ? sa->InverterCount() : 1;
  // The share of the pack that falls to one controller: four controllers give 25 %. The lower
  // bound of 1 avoids a division by zero, and with a single controller the row is hidden, as it
  // would just say 100 %.
  W<QLabel>("SystBattFractionVLabel")->setText(QString::fromStdString(PercentStr(100.0 / std::max(nCtl, 1), 0, 1)));
  SetRowVisible(W<QLabel>("SystBattFractionVLabel"), nCtl > 1);
  // A charging current of 0.1 A or less counts as not given and is replaced by the converter's
  // reference current. A larger value is left alone.
  if (c.IMax_ChargeSpec <= 0.1) c.IMax_ChargeSpec = c.IMaxConvRef();
}

void TSAControllerForm::TextsGeneral() {
  QWidget* p = Page("GeneralTab");
  fPages->setTabText(fPages->indexOf(p), UiText("GeneralData"));
  const auto set = [p](const char* aName, const QString& aText) { CtlSetText(p, aName, aText); };
  const QString degC = ComponentUnit(uiDegC), vv = ComponentUnit(uiV);
  RowUnit(W<QLineEdit>("CoefftempEdit"))->setText(ComponentUnit(uimV) + QLatin1Char('/') + degC);
  set("ValuesForSystemLabel", UiText("InBlue", toCapital) + QStringLiteral(" : ") + UiText("ValuesDefForSystem"));
  // Until the page shows the system's pack voltage; a language switch leaves the one shown.
  if (W<QLabel>("SystBattVoltageVLabel")->text().isEmpty()) set("SystBattVoltageVLabel", QStringLiteral("12 ") + vv);
  set("VNom1Button", QString());
  set("VNom2Button", QString());
  // One text for two labels, since the battery group and the system group carry the same note and
  // are not shown together.
  const QString def = UiText("DefaultController", toCapital | toColonAfter) + UiText("NomVoltAccBattSyst");
  set("DefaultInfoLabel", def);
  set("SystBattDefaultInfoLabel", def);
  // The controller's origin and availability, in the new language once a controller is there.
  TSAController* c = ControllerDLG;
  set("OrigDatabaseLabel", c != nullptr ? QString::fromStdString(c->IsOriginalDBStr()) : QString());
  set("AvailabilityLabel",
      c != nullptr && c->Commercial ? QString::fromStdString(c->Commercial->AvailabilityStr()) : QString());
}

// Has two uses. With false it just recomputes the default values of the thresholds; with true,
// from the combo box, it also reads the user's choice, offers to reset the thresholds and
// refreshes the dialog.
void TSAControllerForm::OnChangeBatteryTechnol(bool aBySender) {
  TTransferController& t = TransferController();
  // The restore brings the new choice from the combo box into the controller. Without it the
  // technology asked for below would still be the old one.
  if (aBySender && t.RestoreVariables() != 0) return;
  TSAController& c = *ControllerDLG;
  const TBattTechnol tech = c.AssocBattTechnol();
  const bool soc = c.SpecSOCThresholds();
  // The six thresholds have consecutive ids, so n = 1 gives the base id and n = 6 the base plus 5.
  // The base is that of the SOC or of the voltage thresholds, whichever the controller specifies.
  for (uint8_t n = 1; n <= 6; ++n) {
    const int id = (soc ? kCtlThreshSOCId : kCtlThreshVEffId) + n - 1;
    // A threshold that is not bound is passed over. The control keeps its present default box and
    // gets a new value; the battery temperature enters for voltages, whereas SOC thresholds are
    // asked for with 0.
    if (TTransferControl* b = t.GetTransferControl(id))
      b->SetDefault(b->DefaultCtrl(), c.DefaultValue(n, soc, tech, soc ? 0 : c.TempBEff));
  }
  if (!aBySender) return;
  // Refusing keeps the thresholds as they are, but the technology chosen stays, for it was already
  // restored into the controller.
  if (MessageBoxSafe(UiText("ChangingBatteryTechno", toCapital), UiText("Warning", toCapital), kMbQuestionYesNo) ==
      kIdYes) {
    // The defaults of the technology chosen (lead-acid thresholds would be wrong for a lithium battery).
    const TBattTechnol chosen = CtlIsLeadAcid(c.BattTechnol) ? btPb_Sealed_Plates : c.BattTechnol;
    (void)c.SetDefaultThresholds(chosen);
    // Follows the reset at once, so that the thresholds shown are the new ones before the general
    // refresh runs.
    StoreVarThresholds();
  }
  t.ClearActualSender();
  StoreVariables();
}

}  // namespace tarvik::ui
