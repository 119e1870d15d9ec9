// The battery dialog's Basic Data, Detailed model parameters, Sizes and Commercial pages: widgets, bindings,
// display and texts.
#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/environment/params.h"
#include "base/objects/commercial.h"
#include "components/storage/battery.h"
#include "components/storage/storage_edit.h"
#include "plot/storage/battery_plots.h"
#include "ui/components/common/component_commercial_block.h"
#include "ui/components/common/component_texts.h"
#include "ui/components/storage/battery_form.h"
#include "ui/components/storage/battery_widgets.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"
#include "util/tags/enum_labels.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

// A radio button standing for one value of an enumeration held in the battery.
template <class E>
void BattRadioEnum(TTransferController& aT, int aID, E aValue, E& aVar, QRadioButton* aButton) {
  // The enumeration travels through the controller as a long long, and the two lambdas hold aVar
  // by reference, so the battery must outlive the control. Each button of a group gets its own
  // control and id on the same variable: bmByElement and bmWholeBatt both go to BattModeAff, and
  // the stored value decides which button is on.
  aT.AddTransferControl(std::make_unique<TTransferControlRadioButton>(
      aID, aButton, static_cast<long long>(aValue), [&aVar] { return static_cast<long long>(aVar); },
      [&aVar](long long v) { aVar = static_cast<E>(v); }));
}

// The discharge-rate units in a combo box (the items carry the unit).
void BattFillRateUnits(QComboBox* aCombo) {
  // Clearing first lets the list be filled again without duplicates. The item data is the unit's
  // integer value, the same integer that the rate-unit binding reads and writes in DefVarBasic.
  aCombo->clear();
  for (tUnitIdent u : {uiDisch_Hours, uiDisch_Amps}) aCombo->addItem(ComponentUnit(u), static_cast<int>(u));
}

// Creates the global units on first use, so callers never meet a null pointer. DefVarBasic keeps
// the returned reference inside its lambdas, so GlobalUnits must not be replaced while those
// bindings live.
TUnits& BattUnits() {
  if (!GlobalUnits) GlobalUnits = std::make_unique<TUnits>();
  return *GlobalUnits;
}

// QString::fromStdString reads the bytes as UTF-8, so texts with accents or unit signs must arrive
// in that encoding.
QString BattQ(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Basic Data

void TBatteryForm::BuildBasicPage() {
  // The object names given here are the only link to the other methods: DefVarBasic, StoreVarBasic
  // and SetTextsBasic look the widgets up by name. The page must therefore be built before they
  // run, and a renamed widget has to be renamed there too.
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("BasicTab"));
  auto* layout = new QVBoxLayout(page);
  auto* ident = new QGridLayout;
  const char* const idents[4][2] = {{"ModelLabel", "ModelEdit"}, {"ManufacturerLabel", "ManufacturerEdit"},
                                    {"FileLabel", "FileEdit"}, {"DataSourceLabel", "DataSourceEdit"}};
  // Two label and edit pairs go on each grid row: i / 2 is the row and (i % 2) * 2 the label's
  // column, with the edit just right of it. For i = 3 (data source) that is row 1, columns 2 and
  // 3.
  for (int i = 0; i < 4; ++i) {
    ident->addWidget(BattLabel(page, idents[i][0]), i / 2, (i % 2) * 2);
    auto* e = new QLineEdit(page);
    e->setObjectName(QLatin1String(idents[i][1]));
    ident->addWidget(e, i / 2, (i % 2) * 2 + 1);
  }
  // These two labels are display only and sit under the edit columns. StoreVarBasic writes their
  // text from the battery.
  ident->addWidget(BattLabel(page, "OrigDatabaseLabel"), 2, 1);
  ident->addWidget(BattLabel(page, "AvailabilityLabel"), 2, 3);
  ident->addWidget(BattLabel(page, "TechnologyLabel"), 3, 0);
  ident->addWidget(BattCombo(page, "TechnologyCBox"), 3, 1);
  auto* cat = new QHBoxLayout;
  cat->addWidget(BattLabel(page, "CategoryLabel"));
  cat->addWidget(BattCombo(page, "CategoryCBox"), 1);
  // What a cell, a module and a rack are to the model: beside the category, shown with it.
  cat->addWidget(ComponentHelpButton(page, *this, 453, "BaseElemHelpBitBtn"));
  ident->addLayout(cat, 3, 3);
  layout->addLayout(ident);

  auto* counts = new QGridLayout;
  counts->addWidget(BattLabel(page, "NBlocksLabel"), 0, 0);
  auto* blocksS = new QLineEdit(page);
  blocksS->setObjectName(QStringLiteral("NBlocksSerieEdit"));
  auto* blocksP = new QLineEdit(page);
  blocksP->setObjectName(QStringLiteral("NBlocksParallEdit"));
  counts->addWidget(blocksS, 0, 1);
  counts->addWidget(blocksP, 0, 2);
  counts->addWidget(BattLabel(page, "NElementsLabel"), 1, 0);
  auto* cellsS = new QLineEdit(page);
  cellsS->setObjectName(QStringLiteral("NCellSerieEdit"));
  auto* cellsP = new QLineEdit(page);
  cellsP->setObjectName(QStringLiteral("NCellParallEdit"));
  counts->addWidget(cellsS, 1, 1);
  counts->addWidget(cellsP, 1, 2);
  counts->addWidget(BattLabel(page, "NCellsTotVLabel"), 1, 3);
  // The narrow edits keep series and parallel counts side by side as one pair; series is in column
  // 1 and parallel in column 2 on both rows.
  for (QLineEdit* e : {blocksS, blocksP, cellsS, cellsP}) e->setMaximumWidth(60);
  auto* modes = new QHBoxLayout;
  modes->addWidget(BattRadio(page, "PerElementBasicRadioB"));
  modes->addWidget(BattRadio(page, "WholeBattBasicRadioB"));
  counts->addLayout(modes, 0, 3);
  // The empty fifth column takes the spare width, so the counts and the mode buttons stay together
  // at the left.
  counts->setColumnStretch(4, 1);
  layout->addLayout(counts);

  auto* row = new QHBoxLayout;
  auto* params = BattGroup(page, "BasicParamGroup");
  auto* pg = new QGridLayout(params);
  // The internal resistance's caption names the reference temperature too: SetTextsBasic writes it whole.
  BattEditRows(*this, pg, 0,
               {{"NomVoltageLabel", "NomVoltageEdit", "NomVoltageULabel", {"NominalVoltage", toCapital}},
                {"C10CapacityLabel", "CapacityC10Edit", "NomCapacityULabel", {"CapacityAtC10"}},
                {"ReftempLabel", "ReftempEdit", "ReftempULabel", {"ReferenceTemperature", toCapital}, "ReftempCheckB"},
                {"ResInterneLabel", "ResInterneEdit", "ResInterneULabel", {"InternalResistance", toCapital},
                 "ResInterneCheckB"},
                {"CoulombEfficLabel", "CoulombEfficEdit", "CoulombEfficULabel", {"CoulombicEfficiency", toCapital}}});
  // This group is nested in the basic parameters: it is a child of that group box and fills its
  // grid row 5, below the five edit rows 0 to 4. Another row added to the table above would need
  // this position moved down.
  auto* renorm = BattGroup(params, "RenormC10GroupBox");
  auto* rg = new QGridLayout(renorm);
  BattEditRows(
      *this, rg, 0,
      {{"DatasheetCapacityLabel", "DatasheetsCapacityEdit", "DatasheetCapacityULabel", {"DatasheetNomCapacity"}}});
  rg->addWidget(BattLabel(renorm, "DatasheetDischRateLabel"), 1, 0);
  auto* rate = new QHBoxLayout;
  // The rate can be given in amps or in hours, each with its own edit in the same place.
  // StoreVarBasic shows just one of them, following the unit chosen in the combo box beside them.
  for (const char* n : {"DatasheetDischRateEdit", "DatasheetDischHourEdit"}) {
    auto* e = new QLineEdit(renorm);
    e->setObjectName(QLatin1String(n));
    e->setMaximumWidth(80);
    EditKeepValueRoom(e, kEditValueRoomChars);
    rate->addWidget(e);
  }
  rate->addWidget(BattCombo(renorm, "BDDischrateUnitsComboB"));
  rg->addLayout(rate, 1, 1, 1, 3);
  rg->addWidget(BattLabel(renorm, "CorrespC10Label"), 2, 0);
  rg->addWidget(BattLabel(renorm, "CorrespC10VLabel"), 2, 1);
  pg->addWidget(renorm, 5, 0, 1, 4);
  // The groups' help: the basic parameters, the C10 capacity from the rated one.
  pg->addWidget(ComponentHelpButton(params, *this, 451, "BasicParamsHelpBtn"), 0, 4, Qt::AlignRight);
  rg->addWidget(ComponentHelpButton(renorm, *this, 454, "CapNomC10FromRatedHelpBtn"), 0, 4, Qt::AlignRight);
  pg->setColumnStretch(2, 1);
  row->addWidget(params, 1);

  auto* right = new QVBoxLayout;
  auto* limits = BattGroup(page, "BehaviourAtLimitGroupB");
  auto* lg = new QGridLayout(limits);
  BattEditRows(
      *this, lg, 0,
      {{"ChargeCutOffVoltageLabel", "ChargeCutOffVoltageEdit", "ChargeCutOffVoltageULabel", {"ChargeCutOffVoltage"}},
       {"DischargeCutOffVoltageLabel", "DischargeCutOffVoltageEdit", "DischargeCutOffVoltageULabel",
        {"DisChargeCutOffVoltage"}},
       {"MaximumChargeCurrentLabel", "MaximumChargeCurrentEdit", "MaximumChargeCurrentULabel",
        {"MaximumChargingCurrent"}},
       {"MaximumDischargeCurrentLabel", "MaximumDischargeCurrentEdit", "MaximumDischargeCurrentULabel",
        {"MaximumDischCurrent"}},
       {"MinimumChargeTempLabel", "MinimumChargeTempEdit", "MinimumChargeTempULabel", {"MinimumChargingTemp"}},
       {"MinimumDischargeTempLabel", "MinimumDischargeTempEdit", "MinimumDischargeTempULabel", {"MinimumDischTemp"}}});
  // Under the rows: the group's narrow column keeps its edits' width.
  lg->addWidget(ComponentHelpButton(limits, *this, 452, "BehaviourLimitsHelpBtn"), 6, 0, 1, 4, Qt::AlignRight);
  right->addWidget(limits);
  auto* indic = BattGroup(page, "IndicatorsGroupB");
  auto* ig = new QGridLayout(indic);
  ig->addWidget(BattLabel(indic, "StoredEnergyLabel"), 0, 0);
  auto* dod = new QLineEdit(indic);
  dod->setObjectName(QStringLiteral("DODIndicEdit"));
  dod->setMaximumWidth(50);
  ig->addWidget(dod, 0, 1);
  ig->addWidget(BattLabel(indic, "DODIndicULabel"), 0, 2);
  ig->addWidget(BattLabel(indic, "StoredEnergyVLabel"), 0, 3);
  ig->addWidget(BattLabel(indic, "StoredEnergyULabel"), 0, 4);
  const char* const indicRows[3][3] = {{"TotalEnergyLabel", "TotalEnergyVLabel", "TotalEnergyULabel"},
                                       {"SpecificEnergyLabel", "SpecificEnergyVLabel", "SpecificEnergyULabel"},
                                       {"SpecificWeightLabel", "SpecificWeightVLabel", "SpecificWeightULabel"}};
  // Row 0 is taken by the stored energy and its depth-of-discharge edit, hence i + 1. The captions
  // span three columns so that the values and units line up with those of row 0 in columns 3 and
  // 4.
  for (int i = 0; i < 3; ++i) {
    ig->addWidget(BattLabel(indic, indicRows[i][0]), i + 1, 0, 1, 3);
    ig->addWidget(BattLabel(indic, indicRows[i][1]), i + 1, 3);
    ig->addWidget(BattLabel(indic, indicRows[i][2]), i + 1, 4);
  }
  right->addWidget(indic);
  // The warning panel and the indicators share this column, and StoreVarBasic shows one or the
  // other, depending on the outcome of the battery's check.
  auto* warning = BattGroup(page, "WarningPanel");
  warning->setStyleSheet(QStringLiteral("QGroupBox { background-color: rgb(222, 232, 248); }"));
  auto* wl = new QVBoxLayout(warning);
  auto* wlabel = BattLabel(warning, "WarningLabel");
  wlabel->setWordWrap(true);
  wl->addWidget(wlabel);
  right->addWidget(warning);
  right->addStretch(1);
  row->addLayout(right, 1);
  layout->addLayout(row, 1);
  // addTab hands the page to the tab widget, which from then on owns it and, through Qt's parent
  // links, the widgets on it.
  fPages->addTab(page, QString());
}

// Binds the basic page's widgets to the battery, its commercial data and the units. The lambdas
// capture the battery by reference, so it must stay alive as long as the bindings do. Decimals and
// multipliers given here are starting values: StoreVarBasic replaces several of them to suit the
// display mode.
void TBatteryForm::DefVarBasic() {
  TBattery& b = *Battery;
  TCommercial& c = *b.Commercial;
  TTransferController& t = TransferController();
  // The technologies offered: lead-acid and lithium (the NiCd model is not built).
  QComboBox* techno = Find<QComboBox>("TechnologyCBox");
  // The loop walks the enumeration by value, so the technologies must stay contiguous between its
  // two ends. The combo box is not cleared here and is expected to be empty. Each item carries its
  // enumeration value, which the technology binding uses, so skipped technologies do not shift the
  // others.
  for (int v = btPb_Open_Tub; v <= btLi_NCA; ++v) {
    const auto tech = static_cast<TBattTechnol>(v);
    // A NiCd battery read from a file shows its technology, which OK then refuses.
    if (IsLeadAcid(tech) || IsLithium(tech) || tech == b.BattTechnol) techno->addItem(BattQ(BattTechnolText(tech)), v);
  }
  BattFillRateUnits(Find<QComboBox>("BDDischrateUnitsComboB"));
  t.AddRecString(kBattModelId, 40, c.Model, Edit("ModelEdit"));
  t.AddRecFileName(kBattFileId, 50, "btr", b.NomF, Edit("FileEdit"));
  t.AddRecString(kBattManufId, 40, c.Manufacturer, Edit("ManufacturerEdit"));
  t.AddRecString(kBattDataSourceId, 40, c.DataSource, Edit("DataSourceEdit"));
  t.AddRecEnum(kBattTechnoId, [&b] { return static_cast<int>(b.BattTechnol); },
               [&b](int v) { b.BattTechnol = static_cast<TBattTechnol>(v); }, techno);
  t.AddRecEnum(kBattCategoryId, [&b] { return static_cast<int>(b.Category); },
               [&b](int v) { b.Category = static_cast<TBattCategory>(v); }, Find<QComboBox>("CategoryCBox"));
  // The counts start at 1, never 0: one block in series and one in parallel is the neutral case,
  // and the totals multiply these numbers.
  t.AddRecInt(kBattNBlockParallId, 1, 100, b.NBlockParall, Edit("NBlocksParallEdit"), tcoForceMinMaxNoMsg);
  t.AddRecInt(kBattNBlockSerieId, 1, 100, b.NBlockSerie, Edit("NBlocksSerieEdit"), tcoForceMinMaxNoMsg);
  BattRadioEnum(t, kBattPerElemBasicId, bmByElement, b.BattModeAff, Find<QRadioButton>("PerElementBasicRadioB"));
  BattRadioEnum(t, kBattWholeBasicId, bmWholeBatt, b.BattModeAff, Find<QRadioButton>("WholeBattBasicRadioB"));
  t.AddRecInt(kBattNCellParallId, 1, 200, b.NCellParall, Edit("NCellParallEdit"), tcoForceMinMaxNoMsg);
  t.AddRecInt(kBattNCellSerieId, 1, 500, b.NCellSerie, Edit("NCellSerieEdit"), tcoForceMinMaxNoMsg);
  t.AddRecReal(kBattVNomId, 6, 1, 1.0, 2000.0, 1, b.VNomCell, Edit("NomVoltageEdit"),
               tcoForceMinMaxNoMsg | tcoElimRounded);
  t.AddRecReal(kBattC10Id, 6, 2, 0, 0, 1, b.CapNomC10, Edit("CapacityC10Edit"));
  // This control and the resistance's are kept because their default check boxes are attached at
  // the end of the method, once all the bindings exist.
  auto* tref = t.AddRecReal(kBattTempRefId, 6, 1, 0, 0, 1, b.BattTempRef, Edit("ReftempEdit"));
  // The factor 1000 shows in milliohms a resistance held in ohms: 0.0015 appears as 1.5.
  auto* res = t.AddRecReal(kBattResIntId, 6, 2, 0, 0, 1000, b.ResInterne, Edit("ResInterneEdit"), tcoElimRounded);
  // The limits are in displayed units, not stored ones. The efficiency is held as a fraction and
  // shown times 100, so 0.97 appears as 97 and is checked against 80 to 100.
  t.AddRecReal(kBattEfficIId, 6, 1, 80, 100, 100, b.EfficI, Edit("CoulombEfficEdit"),
               tcoForceMinMaxNoMsg | tcoElimRounded);
  TUnits& units = BattUnits();
  // The rate unit belongs to the shared units, not to the battery, so a choice made here also
  // holds for whatever else reads GlobalUnits.
  t.AddRecEnum(kBattBDRateUnitId, [&units] { return static_cast<int>(units.BatDischRateUnit); },
               [&units](int v) { units.BatDischRateUnit = static_cast<tUnitIdent>(v); },
               Find<QComboBox>("BDDischrateUnitsComboB"));
  // An undefined datasheet capacity (none given) shows as such.
  t.AddRecReal(kBattDSCapId, 6, 1, 0, 0, 1, b.DataSheetCap, Edit("DatasheetsCapacityEdit"), tcoNAValue);
  // Amps and hours are two views of one rate. Both are bound at all times although one edit is
  // hidden, and StoreVarBasic derives one from the other through the datasheet capacity.
  t.AddRecReal(kBattDSAmpsId, 6, 2, 0.01, 5000, 1, b.DataSheetDischAmps, Edit("DatasheetDischRateEdit"),
               tcoForceMinMaxNoMsg);
  t.AddRecReal(kBattDSHoursId, 6, 2, 1, 200, 1, b.DataSheetDischHours, Edit("DatasheetDischHourEdit"),
               tcoForceMinMaxNoMsg);
  // The depth of discharge only selects the point at which the indicators are computed; it is not
  // a field of the battery. It is held as a fraction, so 0.8 is shown as 80.
  t.AddRecReal(kBattDODIndicId, 6, 0, 0, 100, 100, DODIndicRef, Edit("DODIndicEdit"),
               tcoForceMinMaxNoMsg | tcoElimRounded);
  t.AddRecReal(kBattVMaxChargeId, 6, 1, 1, 2000, 1, b.VMaxCharge, Edit("ChargeCutOffVoltageEdit"),
               tcoForceMinMaxNoMsg | tcoElimRounded);
  t.AddRecReal(kBattVMinDischId, 6, 1, 1, 2000, 1, b.VMinDischarge, Edit("DischargeCutOffVoltageEdit"),
               tcoForceMinMaxNoMsg | tcoElimRounded);
  t.AddRecReal(kBattTMinChargeId, 6, 0, -40, 10, 1, b.TempMinCharge, Edit("MinimumChargeTempEdit"),
               tcoForceMinMaxNoMsg);
  t.AddRecReal(kBattTMinDischId, 6, 0, -40, 10, 1, b.TempMinDisch, Edit("MinimumDischargeTempEdit"),
               tcoForceMinMaxNoMsg);
  t.AddRecReal(kBattIMaxChargeId, 6, 2, 0, 10000, 1, b.IMaxCharge, Edit("MaximumChargeCurrentEdit"),
               tcoForceMinMaxNoMsg);
  t.AddRecReal(kBattIMaxDischId, 6, 2, 0, 10000, 1, b.IMaxDischarge, Edit("MaximumDischargeCurrentEdit"),
               tcoForceMinMaxNoMsg);
  // Records the technology and category at binding time as the reference values; StoreVarBasic
  // brings them up to date on each refresh.
  BattTechnolA = b.BattTechnol;
  BattCategoryA = b.Category;
  // The reference temperature's default is given once, here, whereas StoreVarBasic gives the
  // resistance's again on each refresh.
  t.SetDefault(tref, Find<QCheckBox>("ReftempCheckB"), b.ValDefault(bpTempRef));
  t.SetDefault(res, Find<QCheckBox>("ResInterneCheckB"), b.ValDefault(bpResInterne));
}

// Rebuilds the category list for the battery's current category, since the choices offered depend
// on it. That is why StoreVarBasic settles the category before calling this.
void TBatteryForm::FillLiCategoryCBox() {
  QComboBox* cb = Find<QComboBox>("CategoryCBox");
  // Clearing and refilling a combo box changes its current index. With signals blocked until the
  // method returns, the rebuild cannot pass for a choice by the user and start another transfer.
  const QSignalBlocker block(cb);
  cb->clear();
  for (TBattCategory c : BatteryLiCategories(Battery->Category)) cb->addItem(BattQ(BattCategoryText(c)), c);
}

// Brings the basic page in line with the battery, and also writes to the battery: it may change
// the category, the display mode and the datasheet rate. The order matters, because visibility,
// multipliers and units further down are derived from the values settled at the top.
void TBatteryForm::StoreVarBasic() {
  TBattery& b = *Battery;
  // Two flags are needed because a NiCd battery sets neither: it gets the non-lithium layout, but
  // not the lead-acid caption for the number of elements.
  const bool li = IsLithium(b.BattTechnol), la = IsLeadAcid(b.BattTechnol);
  SetHelpScreen(li ? 462 : 461);
  Find<QLabel>("OrigDatabaseLabel")->setText(BattQ(b.IsOriginalDBStr()));
  Find<QLabel>("AvailabilityLabel")->setText(BattQ(b.Commercial->AvailabilityStr()));
  const QString suffix =
      b.BattModeAff == bmByElement ? QStringLiteral("/ ") + BattQ(b.ElemStr(true)) : QString();
  // The category the counts and technology give.
  const bool countsTyped = SenderIs("NCellSerieEdit") || SenderIs("NCellParallEdit");
  // The sender tells whether the user has just typed a number of cells, as opposed to changing
  // something else, and the category is worked out with that in mind. It has to be written back
  // before the widgets below are shown or hidden.
  b.Category = BatteryCategoryAfterEdit(b, countsTyped);
  BattCategoryA = b.Category;
  for (const char* n : {"CategoryLabel", "CategoryCBox", "BaseElemHelpBitBtn"}) Find<QWidget>(n)->setVisible(li);
  if (li) FillLiCategoryCBox();  // after the category the counts gave
  const bool several = b.NCellSerieTot() > 1 || b.NCellParallTot() > 1;
  // With a single element the whole battery and the element are the same thing, so the
  // whole-battery choice is disabled and the mode falls back to per element. This comes before the
  // multipliers are asked for, because they depend on the mode.
  Find<QRadioButton>("WholeBattBasicRadioB")->setEnabled(several);
  if (!several) b.BattModeAff = bmByElement;
  // This comparison relies on the order of the category enumeration: block counts are shown only
  // for categories placed after bcRackModule. A new category must be inserted on the right side of
  // it.
  const bool blocks = b.Category > bcRackModule;
  for (const char* n : {"NBlocksLabel", "NBlocksSerieEdit", "NBlocksParallEdit"}) Find<QWidget>(n)->setVisible(blocks);
  Edit("NCellParallEdit")->setVisible(li);
  Find<QLabel>("NElementsLabel")->setText(la ? UiText("NbOfElemInSeries")
                                             : BattQ(T("NbOfCellsInSeries", {T("inParallel")})));
  QLabel* tot = Find<QLabel>("NCellsTotVLabel");
  // The total is shown only when it is a real product, with at least two cells in series and two
  // in parallel. For 14 in series and 3 in parallel it gives 42; for 14 and 1 it would merely
  // repeat the series count.
  tot->setVisible(b.NCellSerieTot() >= 2 && b.NCellParallTot() > 1);
  tot->setText(UiText("IE") + QLatin1Char(' ') + QString::number(b.NCellSerieTot() * b.NCellParallTot()) +
               QLatin1Char(' ') + UiText("Cells"));
  // The internal resistance: its default and what it means at the 10-hour rate.
  TTransferController& t = TransferController();
  // The default is given again on each refresh because the battery data it is computed from may
  // just have been edited.
  t.SetDefault(t.GetTransferControl(kBattResIntId), Find<QCheckBox>("ResInterneCheckB"), b.ValDefault(bpResInterne));
  // The hint turns the resistance into a voltage drop at the 10-hour current. With 100 Ah and
  // 0.0015 ohm the current is 100 / 10 = 10 A, and 10 * 0.0015 * 1000 gives 15 mV per element.
  const QString resHint =
      BattQ(T("CorrToVoltageDropOfXX", {ReStr(b.CapNomC10 / 10 * b.ResInterne * 1000, 0, 1) + " " +
                                           TUnits::UName(uimV) + "/" + T("Element")})) +
      QStringLiteral("\n") + UiText("AtDischRateOf10H") + QStringLiteral(" (") + UiText("Ie") + QLatin1Char(' ') +
      BattQ(ReStr(b.CapNomC10 / 10, 0, 1)) + QStringLiteral(" A)");
  BattHint(this, {"ResInterneLabel", "ResInterneEdit", "ResInterneCheckB", "ResInterneULabel"}, resHint);
  // Multipliers and units by display mode.
  const TBattBasicFormats f = BatteryBasicFormats(b);
  // Only the decimals and the multiplier follow the display mode. The limits stay at 1 and 2000
  // and apply to the number as displayed, so they bound an element's voltage in one mode and the
  // whole battery's in the other.
  SetEditFormat(kBattVNomId, f.NomVoltage.NDec, 1.0, 2000.0, f.NomVoltage.Mult);
  SetEditFormat(kBattC10Id, 2, 0, 0, f.Capacity.Mult);
  // Two factors combine here: the display mode's multiplier and the 1000 that turns ohms into
  // milliohms.
  SetEditFormat(kBattResIntId, 2, 0, 0, b.MultResInt(true) * 1000);
  const QString v = ComponentUnit(uiV), ah = ComponentUnit(uiAh), mohm = ComponentUnit(uimOhm);
  Find<QLabel>("NomVoltageULabel")->setText(b.BattModeAff == bmByElement ? v + suffix : v);
  // A string of parallel cells: its capacity and resistance are those of one string.
  const QString perString = b.BattModeAff == bmByString && b.NCellParall >= 2
                                ? QStringLiteral("/") + UiText("String")
                                : QString();
  // Strings in parallel add up their capacity, while cells in series do not change it. The
  // per-element suffix is thus needed only from two strings on: 14 cells in a single string have
  // the capacity of one cell.
  Find<QLabel>("NomCapacityULabel")
      ->setText(b.BattModeAff == bmByElement && b.NCellParallTot() >= 2 ? ah + suffix : ah + perString);
  // Resistance changes with the series count as well as the parallel one, so the test is on the
  // product. The same 14 cells in one string do get the suffix here, though the capacity has none.
  Find<QLabel>("ResInterneULabel")
      ->setText(b.BattModeAff == bmByElement && b.NCellSerieTot() * b.NCellParallTot() >= 2 ? mohm + suffix
                                                                                            : mohm + perString);
  // Lithium: the behaviour at the limits.
  QGroupBox* limits = Find<QGroupBox>("BehaviourAtLimitGroupB");
  limits->setVisible(li);
  limits->setTitle(UiText("BehaviourAtLimits", toCapital));
  if (li) {
    const double mv = b.MultVoltage(true), mi = b.MultCurrent(true);
    // The decimals follow the displayed charge voltage and serve both voltage edits. A cell at
    // 3.65 V gets two decimals; 14 of them in series, shown as 51.1 V, get one.
    const int vDec = b.VMaxCharge * mv < 20 ? 2 : 1;
    const double u = b.IMaxCharge * mi;
    // Larger currents need fewer decimals: 1.5 A gets two, 15 A one and 150 A none. The charge
    // current decides for the discharge edit too, so both limits read alike.
    const int iDec = u < 2 ? 2 : u < 20 ? 1 : 0;
    SetEditFormat(kBattVMaxChargeId, vDec, 1, 2000, mv);
    SetEditFormat(kBattVMinDischId, vDec, 1, 2000, mv);
    SetEditFormat(kBattIMaxChargeId, iDec, 0, 10000, mi);
    SetEditFormat(kBattIMaxDischId, iDec, 0, 10000, mi);
    const QString vu = b.BattModeAff == bmByElement ? v + suffix : v;
    const QString au = b.BattModeAff == bmByElement ? ComponentUnit(uiA) + suffix : ComponentUnit(uiA);
    Find<QLabel>("ChargeCutOffVoltageULabel")->setText(vu);
    Find<QLabel>("DischargeCutOffVoltageULabel")->setText(vu);
    Find<QLabel>("MaximumChargeCurrentULabel")->setText(au);
    Find<QLabel>("MaximumDischargeCurrentULabel")->setText(au);
  }
  // The datasheet capacity and its rate, kept consistent with each other.
  const bool amps = BattUnits().BatDischRateUnit == uiDisch_Amps;
  // Only the edit of the chosen unit is visible. The hidden one keeps its binding, so its value is
  // there when the unit is switched.
  Edit("DatasheetDischRateEdit")->setVisible(amps);
  Edit("DatasheetDischHourEdit")->setVisible(!amps);
  const double mi = b.MultCurrent(true);
  // Capacity and current take the same multiplier, so their quotient, the hours, is the same in
  // each display mode: 100 Ah at 10 A and 200 Ah at 20 A are both 10 h. The hours edit therefore
  // needs no format change.
  SetEditFormat(kBattDSCapId, 1, 0, 0, mi);
  SetEditFormat(kBattDSAmpsId, 2, 0.01, 5000, mi);
  // The value just typed is kept and the other one is derived: with 100 Ah, typing 20 A gives 5 h,
  // and typing 10 h gives 10 A. The sender decides the direction. A capacity that is not positive
  // leaves both untouched, and the 1e-9 thresholds prevent a division by zero.
  if (b.DataSheetCap > 0) {
    if (SenderIs("DatasheetDischRateEdit") && b.DataSheetDischAmps > 1e-9)
      b.DataSheetDischHours = b.DataSheetCap / b.DataSheetDischAmps;
    else if (SenderIs("DatasheetDischHourEdit") && b.DataSheetDischHours > 1e-9)
      b.DataSheetDischAmps = b.DataSheetCap / b.DataSheetDischHours;
  }
  const double c10 = b.CapNomC10FromDataSheet();
  // Two kinds of missing result are caught: the kBattUndef marker and NaN. NaN needs its own test
  // because it compares unequal to everything, the marker included, and would otherwise pass as
  // defined.
  const bool defined = c10 != kBattUndef && !std::isnan(c10);
  Find<QLabel>("CorrespC10Label")->setEnabled(defined);
  Find<QLabel>("CorrespC10VLabel")->setEnabled(defined);
  Find<QLabel>("CorrespC10Label")->setText(
      QStringLiteral("=> ") + BattQ(T("CorrespC10AccTo", {T(li ? "PeukertModel" : "SpecProfile")})));
  // The decimals shrink as the capacity grows: two below 30 Ah, one below 300 Ah, none above. An
  // undefined result shows the not-available text in place of a number.
  Find<QLabel>("CorrespC10VLabel")->setText(
      defined ? BattQ(ReStr(c10, 0, c10 < 30 ? 2 : c10 < 300 ? 1 : 0)) + QLatin1Char(' ') + ah : UiText("N_A"));
  // Indicators at the chosen depth of discharge.
  const double e = b.StoredEnergy(DODIndicRef, 20);
  // Small batteries are shown in Wh, larger ones in kWh: 0.36 kWh appears as 360 Wh. Both branches
  // write the unit label, because an earlier refresh may have left the other unit there.
  if (e < 0.5) {
    Find<QLabel>("StoredEnergyVLabel")->setText(BattQ(ReStrSignif(e * 1000, 0, 3, 2)));
    Find<QLabel>("StoredEnergyULabel")->setText(ComponentUnit(uiWh));
    BattHint(this, {"StoredEnergyLabel", "StoredEnergyVLabel", "StoredEnergyULabel", "DODIndicEdit"},
             UiText("StoredEnergyInfo"));
  } else {
    Find<QLabel>("StoredEnergyVLabel")->setText(BattQ(ReStrSignif(e, 0, 3, 2)));
    Find<QLabel>("StoredEnergyULabel")->setText(ComponentUnit(uikWh));
  }
  const double life = b.LifeTotalEnergy(DODIndicRef);
  // Above 10000 kWh the value is shown in MWh with one decimal, so 12500 becomes 12.5. The unit
  // label repeats the same test on the next line; the two thresholds must change together or
  // number and unit would disagree.
  Find<QLabel>("TotalEnergyVLabel")->setText(BattQ(life > 10000 ? ReStr(life / 1000, 0, 1) : ReStr(life, 0, 0)));
  Find<QLabel>("TotalEnergyULabel")->setText(ComponentUnit(life > 10000 ? uiMWh : uikWh));
  Find<QLabel>("TotalEnergyVLabel")
      ->setToolTip(BattQ(T("TotalStoredEnergyAtXX", {PercentStr(DODIndicRef * 100, 0, 0) + " DOD"})));
  // This caption contains the number of cycles at the chosen depth of discharge, so it is written
  // on each refresh and has no entry in the table of SetTextsBasic.
  Find<QLabel>("TotalEnergyLabel")
      ->setText(UiText("TotalStoredEnergy", toCapital) + QStringLiteral(" (") +
                BattQ(ReStr(b.NbCycles(DODIndicRef), 0, 0)) + QLatin1Char(' ') + UiText("Cycles") +
                QLatin1Char(')'));
  // Without a weight there is no energy per kilogram to give, so dashes are shown and
  // SpecificEnergy is not called.
  Find<QLabel>("SpecificEnergyVLabel")
      ->setText(b.Commercial->Weight < 1e-9 ? QStringLiteral("--") : BattQ(ReStr(b.SpecificEnergy(DODIndicRef), 0, 0)));
  const double sw = b.SpecificWeight(DODIndicRef);
  Find<QLabel>("SpecificWeightVLabel")->setText(sw < 1e-9 ? QStringLiteral("--") : BattQ(ReStr(sw, 0, 0)));
  // The battery's check.
  const tErrorRec rec = b.VerifBattery(VerifOptions, ecNone);
  QLabel* w = Find<QLabel>("WarningLabel");
  w->setText(BattQ(rec.EMessage));
  const QColor col = ComponentSeverityColor(rec);
  w->setStyleSheet(QStringLiteral("color: %1").arg(col.name()));
  // One flag drives both groups, so they are never shown together: any code other than ecNone
  // replaces the indicators with the message.
  const bool warn = rec.ErrCode != ecNone;
  Find<QGroupBox>("WarningPanel")->setVisible(warn);
  Find<QGroupBox>("IndicatorsGroupB")->setVisible(!warn);
  BattTechnolA = b.BattTechnol;
}

// Writes the captions that depend on the language alone, from tables of widget names and text
// keys. The units are the plain ones, without the per-element or per-string suffix and with kWh
// for the lifetime energy, so StoreVarBasic has to run afterwards to restore what depends on the
// battery.
void TBatteryForm::SetTextsBasic() {
  const struct {
    const char* Name;
    const char* Key;
    bool Cap;
  } keys[] = {{"ModelLabel", "Model_Comp", true},
              {"ManufacturerLabel", "Manufacturer", true},
              {"FileLabel", "FileName", true},
              {"DataSourceLabel", "DataSource_Short", true},
              {"TechnologyLabel", "Technology", true},
              {"CategoryLabel", "Category", true},
              {"NBlocksLabel", "NbBlocksSeries_Parall", false},
              {"PerElementBasicRadioB", "PerElement", true},
              {"WholeBattBasicRadioB", "WholeBattery", true},
              {"BasicParamGroup", "BasicParameters", false},
              // Capitalised as the basic page's refresh writes it, so that a language switch made on another
              // page leaves it as that refresh would.
              {"BehaviourAtLimitGroupB", "BehaviourAtLimits", true},
              {"DatasheetDischRateLabel", "DefinedForDiscRate", false},
              {"IndicatorsGroupB", "FullBatteryIndicators", false},
              {"StoredEnergyLabel", "StoredEnergyAtDOD", false},
              {"SpecificEnergyLabel", "SpecificEnergy", true},
              {"SpecificWeightLabel", "SpecificWeight", true}};
  for (const auto& k : keys) BattCaption(this, k.Name, UiText(k.Key, k.Cap ? toCapital : 0));
  const struct {
    const char* Name;
    tUnitIdent Unit;
  } units[] = {{"NomVoltageULabel", uiV},          {"NomCapacityULabel", uiAh},
               {"ResInterneULabel", uimOhm},       {"CoulombEfficULabel", uiPCent},
               {"ReftempULabel", uiDegC},          {"ChargeCutOffVoltageULabel", uiV},
               {"DischargeCutOffVoltageULabel", uiV}, {"MaximumChargeCurrentULabel", uiA},
               {"MaximumDischargeCurrentULabel", uiA}, {"MinimumChargeTempULabel", uiDegC},
               {"MinimumDischargeTempULabel", uiDegC}, {"DatasheetCapacityULabel", uiAh},
               {"DODIndicULabel", uiPCent},        {"TotalEnergyULabel", uikWh}};
  for (const auto& u : units) BattCaption(this, u.Name, ComponentUnit(u.Unit));
  // Captions composed of several texts do not fit the one-key table, so they are put together
  // here.
  BattCaption(this, "ResInterneLabel", UiText("InternalResistance", toCapital) + QStringLiteral(" @ ") +
                                           UiText("RefTemp"));
  BattCaption(this, "RenormC10GroupBox", UiText("Info", toCapital) + QStringLiteral(" : ") +
                                             UiText("RenormalizationToC10"));
  BattCaption(this, "SpecificEnergyULabel", ComponentUnit(uiWh) + QLatin1Char('/') + ComponentUnit(uikg));
  BattCaption(this, "SpecificWeightULabel", ComponentUnit(uikg) + QLatin1Char('/') + ComponentUnit(uikWh));
}

// ---------------------------------------------------------------------------------------------------------------
// Sizes and technology, Commercial data

void TBatteryForm::BuildSizesPage() {
  // The page has one size group for box-shaped batteries and one for cylindrical cells, side by
  // side in the same row. StoreVarSizesTechno shows the one that suits the category.
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TechnoTab"));
  auto* layout = new QVBoxLayout(page);
  auto* head = new QHBoxLayout;
  head->addWidget(BattLabel(page, "SizesTabDescrLabel"));
  auto* title = ComponentPageTitleLabel(page);
  title->setObjectName(QStringLiteral("SizesTabComment"));
  head->addWidget(title, 1);
  layout->addLayout(head);
  auto* row = new QHBoxLayout;
  auto* sizes = BattGroup(page, "SizesGroupB");
  auto* sg = new QGridLayout(sizes);
  BattEditRows(*this, sg, 0,
               {{"WidthLabel", "WidthEdit", "WidthULabel", {"Width", toCapital}},
                {"DepthLabel", "DepthEdit", "DepthULabel", {"Depth", toCapital}},
                {"HeightLabel", "HeightEdit", "HeightULabel", {"Height", toCapital}},
                {"WeightLabel", "WeightEdit", "WeightULabel", {"Weight", toCapital}, "WeightCheckB"}});
  row->addWidget(sizes);
  auto* cyl = BattGroup(page, "SizesCylGroupB");
  auto* cg = new QGridLayout(cyl);
  cg->addWidget(BattLabel(cyl, "ReferenceCylLabel"), 0, 0);
  cg->addWidget(BattCombo(cyl, "CylCellComboB"), 0, 1, 1, 2);
  // The rows start at 1 because row 0 holds the choice of the reference cell.
  BattEditRows(*this, cg, 1,
               {{"DiameterLabel", "DiameterEdit", "DiameterULabel", {"Diameter", toCapital}},
                {"HeightCylLabel", "HeightCylEdit", "HeightCylULabel", {"Height", toCapital}},
                {"WeightCylLabel", "WeightCylEdit", "WeightCyUlLabel", {"Weight", toCapital}, "WeightCylCheckB"}});
  row->addWidget(cyl);
  row->addStretch(1);
  layout->addLayout(row);
  auto* techno = BattGroup(page, "TechnologyGroupB");
  auto* tl = new QVBoxLayout(techno);
  fRemarks = new QPlainTextEdit(techno);
  fRemarks->setObjectName(QStringLiteral("RemarksRichEdit"));
  tl->addWidget(fRemarks);
  layout->addWidget(techno, 1);
  // textChanged also fires when the program itself sets the text. The focus test limits the
  // modified mark to changes made while the user is in the field, and the other two tests cover
  // the time when the form is not ready or holds no battery.
  connect(fRemarks, &QPlainTextEdit::textChanged, this, [this] {
    if (FormReady() && fRemarks->hasFocus() && Battery != nullptr) Battery->SetModifBit(0);
  });
  fPages->addTab(page, QString());
}

void TBatteryForm::BuildCommercialPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("CommercialTab"));
  auto* layout = new QVBoxLayout(page);
  auto* head = new QHBoxLayout;
  head->addWidget(BattLabel(page, "CommTabDescrLabel"));
  auto* title = ComponentPageTitleLabel(page);
  title->setObjectName(QStringLiteral("CommCommentLabel"));
  head->addWidget(title, 1);
  layout->addLayout(head);
  fCommercial = new TComponentCommercialBlock(*this, page, kCompCommCommentId, 492);
  // Adding the block to the layout makes it a child of the page, so Qt deletes it with the page;
  // fCommercial is only a pointer for later access.
  layout->addWidget(fCommercial, 1);
  fPages->addTab(page, QString());
}

void TBatteryForm::DefVarSizesTechno() {
  TBattery& b = *Battery;
  TCommercial& c = *b.Commercial;
  TTransferController& t = TransferController();
  // The order width, depth, height, weight is fixed by the ids: kBattWidthId + i belongs to entry
  // i, and StoreVarSizesTechno reaches the weight as kBattWidthId + 3. Sizes are held in metres
  // and shown in millimetres, so 0.25 appears as 250, while the weight stays in kilograms.
  double* sizes[4] = {&c.Largeur, &c.Profondeur, &c.Hauteur, &c.Weight};
  const char* const edits[4] = {"WidthEdit", "DepthEdit", "HeightEdit", "WeightEdit"};
  TTransferControl* weight = nullptr;
  for (int i = 0; i < 4; ++i)
    weight = t.AddRecReal(kBattWidthId + i, 6, i < 3 ? 0 : 1, 0, 0, i < 3 ? 1000 : 1, *sizes[i], Edit(edits[i]));
  // After the loop, weight points to the control of the last entry, i = 3, the only one with a
  // default. The 0 is a starting value until StoreVarSizesTechno computes the real one.
  t.SetDefault(weight, Find<QCheckBox>("WeightCheckB"), 0);
  QComboBox* cyl = Find<QComboBox>("CylCellComboB");
  for (int v = crNone; v <= cr21700; ++v) cyl->addItem(BattQ(BattCylCellText(static_cast<tBattCylCell>(v))), v);
  t.AddRecEnum(kBattCylCellId, [&b] { return static_cast<int>(b.CylCellRef); },
               [&b](int v) { b.CylCellRef = static_cast<tBattCylCell>(v); }, cyl);
  t.AddRecReal(kBattDiameterId, 6, 0, 0, 0, 1000, c.Diameter, Edit("DiameterEdit"));
  t.AddRecReal(kBattHeightCylId, 6, 0, 0, 0, 1000, c.Hauteur, Edit("HeightCylEdit"));
  // Height and weight are bound to the same fields as in the box-shaped group, under other ids.
  // Three decimals give the weight to the gram, which a single cell needs: 0.048 kg would show as
  // 0.0 with the one decimal of the other group.
  auto* wc = t.AddRecReal(kBattWeightCylId, 6, 3, 0, 0, 1, c.Weight, Edit("WeightCylEdit"));
  t.SetDefault(wc, Find<QCheckBox>("WeightCylCheckB"), 0);
}

// Copies the sizes and weight of the chosen reference cell into the commercial data, overwriting
// what was typed. Batteries that are not cylindrical cells are left alone, and so are the sizes
// when the reference has no entry, as the empty optional shows.
void TBatteryForm::StoreCylCellSizes() {
  TBattery& b = *Battery;
  if (b.Category != bcCylCell) return;
  if (const std::optional<TBattCylCellSize> s = BatteryCylCellSize(b.CylCellRef)) {
    b.Commercial->Diameter = s->Diameter;
    b.Commercial->Hauteur = s->Height;
    b.Commercial->Weight = s->Weight;
  }
}

// Refreshes the sizes page from the battery. The category decides which group is active, so it
// must already be settled, which StoreVarBasic does.
void TBatteryForm::StoreVarSizesTechno() {
  TBattery& b = *Battery;
  Find<QLabel>("SizesTabComment")->setText(BattQ(b.Commercial->Manuf_Model()));
  const bool cyl = b.Category == bcCylCell;
  Find<QGroupBox>("SizesGroupB")->setVisible(!cyl);
  Find<QGroupBox>("SizesCylGroupB")->setVisible(cyl);
  // The two groups show the same height and weight: only the shown group's controls take part in the transfers.
  TTransferController& tc = TransferController();
  // Both loops run over a range of ids, so the ids from kBattWidthId to + 3 and from
  // kBattCylCellId to kBattWeightCylId must stay consecutive and hold nothing but these controls.
  // An id without a control is skipped.
  for (int id = kBattWidthId; id <= kBattWidthId + 3; ++id)
    if (TTransferControl* c = tc.GetTransferControl(id)) c->SetEnabled(!cyl);
  for (int id = kBattCylCellId; id <= kBattWeightCylId; ++id)
    if (TTransferControl* c = tc.GetTransferControl(id)) c->SetEnabled(cyl);
  // The default weight: the technology's kg per kWh times the energy stored at 100 % DOD and the 20-hour rate.
  const double perKWh = IsLithium(b.BattTechnol) ? GlobalParams().GetVal(pi_LIWeight_kWhNom, 0)
                                                 : GlobalParams().GetVal(pi_LAWeight_kWhNom, 0);
  // With 8 kg per kWh and 5 kWh stored, for example, the default is 40 kg. Both weight controls
  // receive it below, since they edit the same field and either may be the active one.
  const double w = perKWh * b.StoredEnergy(1, 20);
  TTransferController& t = TransferController();
  t.SetDefault(t.GetTransferControl(kBattWidthId + 3), Find<QCheckBox>("WeightCheckB"), w);
  t.SetDefault(t.GetTransferControl(kBattWeightCylId), Find<QCheckBox>("WeightCylCheckB"), w);
  // Diameter and height can be typed only when no reference cell is chosen; otherwise they come
  // from the reference. The weight edit is not locked here.
  const bool free = b.CylCellRef == crNone;
  Edit("DiameterEdit")->setEnabled(free);
  Edit("HeightCylEdit")->setEnabled(free);
}

// Writes the language-dependent captions of the sizes page and also the description label of the
// commercial page, so both pages must be built before it is called.
void TBatteryForm::SetTextsSizes() {
  const struct {
    const char* Name;
    const char* Key;
    bool Cap;
  } keys[] = {{"SizesGroupB", "Sizes", true},
              {"SizesCylGroupB", "CylindricalCellSizes", false},
              {"ReferenceCylLabel", "CellRef", false},
              {"TechnologyGroupB", "TechnologySpecificities", false},
              {"SizesTabDescrLabel", "Description", true},
              {"CommTabDescrLabel", "Description", true}};
  for (const auto& k : keys) BattCaption(this, k.Name, UiText(k.Key, k.Cap ? toCapital : 0));
  for (const char* n : {"WidthULabel", "DepthULabel", "HeightULabel", "DiameterULabel", "HeightCylULabel"})
    BattCaption(this, n, ComponentUnit(uimm));
  // The odd spelling WeightCyUlLabel is the object name set in BuildSizesPage; the two must match
  // for the label to be found.
  for (const char* n : {"WeightULabel", "WeightCyUlLabel"}) BattCaption(this, n, ComponentUnit(uikg));
}

}  // namespace tarvik::ui
