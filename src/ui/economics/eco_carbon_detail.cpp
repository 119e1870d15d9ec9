// The detailed life-cycle emissions of the system, item by item: the modules and their two transports, the
// supports, concrete, inverters and wiring, the maintenance, the dismantling and the rest. An item's emissions per
// unit are typed, or estimated from its grey energy times a conversion factor (typed, or a country's grid factor).
// The figures are shown in the unit chosen for the item: the bindings convert between it and the stored unit, so
// that a unit chosen never changes an item's subtotal.
#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "project/economics/carbon_balance.h"
#include "project/variant/carbon_balance_info.h"
#include "ui/economics/carbon_combo_boxes.h"
#include "ui/economics/eco_evaluation_form.h"
#include "ui/framework/captioned_widgets.h"
#include "ui/framework/ui_text.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

QString LceQ(const std::string& aText) { return QString::fromStdString(aText); }

struct TLceRowDef {
  tLceItem Item;
  const char* Key;
  const char* Name;
  int Id;  // quantity; grey energy + 1, LCE + 2, estimate + 3 (the transports: distance and LCE ids below)
};

const TLceRowDef kLceRows[] = {
    {liModules, "Modules", "Modules", 600},
    {liTransport1, "Transport", "Transport1", 611},
    {liTransport2, "Transport", "Transport2", 612},
    {liSupports, "SupportsTrackers", "Supports", 620},
    {liConcrete, "Concrete", "Concrete", 630},
    {liInverters, "Inverters", "Inverters", 640},
    {liCabling, "Wiring", "Cabling", 650},
    {liMaintenance, "Maintenance", "Maintenance", 660},
    {liDismantling, "Dismantling", "Dismantling", 670},
    {liOther, "Other", "Other", 681},
};

bool HasConversion(tLceItem aItem) {
  return aItem == liModules || aItem == liSupports || aItem == liInverters || aItem == liCabling;
}

// The items whose quantity and whose emissions per unit have a default of the variant's.
bool HasQtyDefault(tLceItem aItem) { return HasConversion(aItem) || aItem == liMaintenance || aItem == liDismantling; }
bool HasLceDefault(tLceItem aItem) { return aItem != liOther; }

QCheckBox* DefaultBox(QWidget* aParent, const QString& aName) {
  auto* b = new QCheckBox(aParent);
  b->setObjectName(aName);
  b->setToolTip(UiText("Default", toCapital));
  return b;
}

}  // namespace

QWidget* TEcoEvaluationForm::BuildCarbonDetailPage(QWidget* aParent) {
  auto* page = new QWidget(aParent);
  page->setObjectName(QStringLiteral("TabLCEPVDetailed"));
  // The items and the conversion factors side by side: the page keeps the height of the items' table.
  auto* v = new QHBoxLayout(page);
  auto* items = new QGroupBox(page);
  items->setObjectName(QStringLiteral("LceItemsGroupB"));
  auto* g = new QGridLayout(items);
  // A dense table: with the groups' titles the page stays within a small laptop's screen.
  g->setVerticalSpacing(2);
  g->setHorizontalSpacing(2);  // the grey energies' units take their room from the gaps
  // Columns: caption, quantity and its default, unit, estimate, grey energy and its default, emissions and their
  // default, emissions per unit in use, subtotal.
  const std::tuple<const char*, int, int> heads[] = {{"Item", 0, 1},       {"Quantity", 1, 2}, {"Unit", 3, 1},
                                                     {"Estimate", 4, 1},   {"GreyEnergy", 5, 2}, {"LCE", 7, 2},
                                                     {"LCE", 9, 1},        {"Total", 10, 1}};
  for (const auto& [key, column, span] : heads) {
    auto* h = new QLabel(items);
    SetCaption(h, {key, toCapital});
    h->setStyleSheet(QStringLiteral("font-weight: bold;"));
    g->addWidget(h, 0, column, 1, span);
  }
  int row = 1;
  for (const TLceRowDef& d : kLceRows) {
    // The items in their three groups: the modules and their transport, the balance of system, the rest. Titles
    // in the one grid, so that the columns stay aligned across the groups.
    const char* group = d.Item == liModules     ? "PVModules"
                        : d.Item == liSupports  ? "BalanceOfSystem"
                        : d.Item == liMaintenance ? "Additional"
                                                  : nullptr;
    if (group != nullptr) {
      auto* title = new QLabel(items);
      title->setObjectName(QLatin1String(group) + QStringLiteral("GroupLabel"));
      SetCaption(title, {group, toCapital});
      title->setStyleSheet(QStringLiteral("font-weight: bold; color: #000080;"));
      g->addWidget(title, row++, 0, 1, 11);
    }
    TLceRow& r = fLceRows[d.Item];
    const QString n = QLatin1String(d.Name);
    const QString number = d.Item == liTransport1   ? QStringLiteral(" 1")
                           : d.Item == liTransport2 ? QStringLiteral(" 2")
                                                    : QString();
    r.Caption = new QLabel(items);
    SetCaption(r.Caption, {d.Key, toCapital, number});
    g->addWidget(r.Caption, row, 0);
    if (d.Item != liOther) {
      r.Quantity = NewEdit(n + QStringLiteral("QtyEdit"), 8, items);
      g->addWidget(r.Quantity, row, 1);
      if (HasQtyDefault(d.Item)) {
        r.QtyDefault = DefaultBox(items, n + QStringLiteral("QtyDefCheckBox"));
        g->addWidget(r.QtyDefault, row, 2);
      }
      r.Unit = new QComboBox(items);
      r.Unit->setObjectName(n + QStringLiteral("UnitsComboBox"));
      // Its units are filled when the page is bound to the balance (an item never shown takes its default unit).
      g->addWidget(r.Unit, row, 3);
    }
    if (HasConversion(d.Item)) {
      r.Estimate = new QCheckBox(items);
      r.Estimate->setObjectName(n + QStringLiteral("EstimateCheckBox"));
      g->addWidget(r.Estimate, row, 4, Qt::AlignCenter);
      r.GreyEnergy = NewEdit(n + QStringLiteral("GreyEnEdit"), 6, items);
      r.GreyEnergyUnit = new QLabel(items);
      r.GreyEnergyUnit->setObjectName(n + QStringLiteral("GreyEnUnitLabel"));
      auto* grey = new QHBoxLayout;
      grey->setContentsMargins(0, 0, 0, 0);
      grey->setSpacing(2);
      grey->addWidget(r.GreyEnergy);
      grey->addWidget(r.GreyEnergyUnit);
      g->addLayout(grey, row, 5);
      r.GreyEnergyDefault = DefaultBox(items, n + QStringLiteral("GreyEnDefCheckBox"));
      g->addWidget(r.GreyEnergyDefault, row, 6);
    }
    r.Lce = NewEdit(n + QStringLiteral("LceEdit"), 6, items);
    g->addWidget(r.Lce, row, 7);
    if (HasLceDefault(d.Item)) {
      r.LceDefault = DefaultBox(items, n + QStringLiteral("LceDefCheckBox"));
      g->addWidget(r.LceDefault, row, 8);
    }
    r.PerUnit = new QLabel(items);
    r.PerUnit->setObjectName(n + QStringLiteral("LcePerUnitLabel"));
    g->addWidget(r.PerUnit, row, 9);
    r.Subtotal = new QLabel(items);
    r.Subtotal->setObjectName(n + QStringLiteral("SubtotalLabel"));
    r.Subtotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(r.Subtotal, row, 10);
    ++row;
    if (d.Item == liTransport2) {
      auto* caption = new QLabel(items);
      SetCaption(caption, {"TransportLoad", toCapital});
      g->addWidget(caption, row, 0);
      fLceLoad = NewEdit(QStringLiteral("TransportLoadEdit"), 4, items);
      caption->setBuddy(fLceLoad);
      g->addWidget(fLceLoad, row, 1);
      fLceLoadDefault = DefaultBox(items, QStringLiteral("TransportLoadDefCheckBox"));
      g->addWidget(fLceLoadDefault, row, 2);
      g->addWidget(new QLabel(QStringLiteral("t"), items), row, 3);
      ++row;
    }
  }
  fLceSum = AddRow(g, row, {"Sum", toCapital}, new QLabel(items), TRowUnit::Text(QStringLiteral("t CO2")),
                   QStringLiteral("Label_LCE_System"));
  g->setColumnStretch(11, 1);

  auto* conv = NewCaptioned<QGroupBox>(*this, page, "ConvFactGroupB", {"GreyEnergyConvFact", toCapital});
  auto* cg = new QGridLayout(conv);
  const std::tuple<const char*, int, int> convHeads[] = {
      {"Item", 0, 1}, {"CountryOfOrigin", 1, 1}, {"UnitIdent_Factor", 2, 2}, {"UseCountry", 4, 1}, {"UnitIdent_Factor", 5, 1}};
  for (const auto& [key, column, span] : convHeads) {
    auto* h = new QLabel(conv);
    SetCaption(h, {key, toCapital});
    cg->addWidget(h, 0, column, 1, span);
  }
  int crow = 1;
  for (const auto& [item, key, name] : {std::tuple{liModules, "PVCells", "Cell"}, std::tuple{liSupports, "Supports", "Supports"},
                                        std::tuple{liInverters, "Inverters", "Inverters"},
                                        std::tuple{liCabling, "Wiring", "Cabling"}}) {
    TLceRow& r = fLceRows[item];
    const QString n = QLatin1String(name);
    r.ConvCaption = new QLabel(UiText(key, toCapital), conv);
    cg->addWidget(r.ConvCaption, crow, 0);
    r.Country = new QComboBox(conv);
    r.Country->setObjectName(n + QStringLiteral("CountryComboBox"));
    FillCountryEmissionsComboBox(r.Country, {});  // the item's own country is chosen when the page is bound
    cg->addWidget(r.Country, crow, 1);
    r.Factor = NewEdit(n + QStringLiteral("ConvFactEdit"), 5, conv);
    cg->addWidget(r.Factor, crow, 2);
    r.FactorDefault = DefaultBox(conv, n + QStringLiteral("ConvFactDefCheckBox"));
    cg->addWidget(r.FactorDefault, crow, 3);
    r.UseCountry = new QCheckBox(conv);
    r.UseCountry->setObjectName(n + QStringLiteral("UseCountryCheckBox"));
    cg->addWidget(r.UseCountry, crow, 4, Qt::AlignCenter);
    r.FactorInUse = new QLabel(conv);
    r.FactorInUse->setObjectName(n + QStringLiteral("ConvFactVLabel"));
    cg->addWidget(r.FactorInUse, crow, 5);
    ++crow;
  }
  cg->setColumnStretch(6, 1);
  cg->setRowStretch(crow, 1);
  v->addWidget(items, 0, Qt::AlignTop);
  v->addWidget(conv, 1, Qt::AlignTop);
  return page;
}

void TEcoEvaluationForm::BindCarbonDetail() {
  TTransferController& c = TransferController();
  TCarbonBalance& b = fSession.Carbon();
  TCarbonBalance* bp = &b;
  for (const TLceRowDef& d : kLceRows) {
    const tLceItem item = d.Item;
    TLceRow& r = fLceRows[item];
    TLceItemFields& f = b.Items[item];
    // Shown in the chosen unit: a quantity times the unit's multiplier, an amount per unit divided by it.
    const auto mult = [bp, item] {
      const double m = bp->GetLceSystMultip(item);
      return m > 1e-9 ? m : 1.0;
    };
    const bool transport = item == liTransport1 || item == liTransport2;
    const int qtyId = d.Id;
    const int lceId = transport ? d.Id + 2 : item == liOther ? d.Id : d.Id + (item == liConcrete || item == liMaintenance || item == liDismantling ? 1 : 2);
    // Each default is given as the binding shows its figure: in the unit chosen, the emissions in kg.
    const auto withDefault = [this](TTransferControl* aCtrl, QCheckBox* aBox, std::function<double()> aValue) {
      if (aBox != nullptr) fLceDefaults.push_back({aCtrl, aBox, std::move(aValue)});
    };
    if (r.Quantity != nullptr) {
      TTransferControl* qty =
          c.AddRecReal(qtyId, {.NCar = item == liSupports ? 15 : 8, .NDec = 0}, [&f, mult] { return f.Qty * mult(); },
                       [&f, mult](double aV) { f.Qty = aV / mult(); }, r.Quantity);
      withDefault(qty, r.QtyDefault, [bp, item, mult] { return bp->GetDefaultQuantity(item) * mult(); });
    }
    if (item == liOther) {
      c.AddRecReal(lceId, {.NCar = 8, .NDec = 0, .Mult = 0.001}, b.F_Other_LCE, r.Lce);
    } else if (transport) {
      TTransferControl* lce = c.AddRecReal(lceId, {.NCar = 8, .NDec = 0}, [&f, mult] { return f.LCE / mult(); },
                                           [&f, mult](double aV) { f.LCE = aV * mult(); }, r.Lce);
      withDefault(lce, r.LceDefault, [bp, item, mult] { return bp->GetDefaultLceValue(item) / mult(); });
    } else {
      // Kilograms: whole ones for the concrete, the maintenance and the dismantling, hundredths for an item whose
      // emission per item is small (a module, a support).
      const bool whole = item == liConcrete || item == liMaintenance || item == liDismantling;
      TTransferControl* lce =
          c.AddRecReal(lceId, {.NCar = 8, .NDec = whole ? 0 : 2}, [&f, mult] { return f.LCE * 0.001 / mult(); },
                       [&f, mult](double aV) { f.LCE = aV * 1000.0 * mult(); }, r.Lce);
      withDefault(lce, r.LceDefault, [bp, item, mult] { return bp->GetDefaultLceValue(item) * 0.001 / mult(); });
    }
    if (HasConversion(item)) {
      TTransferControl* grey =
          c.AddRecReal(d.Id + 1, {.NCar = 8, .NDec = 2}, [&f, mult] { return f.GreyEnergy / mult(); },
                       [&f, mult](double aV) { f.GreyEnergy = aV * mult(); }, r.GreyEnergy);
      withDefault(grey, r.GreyEnergyDefault, [bp, item, mult] { return bp->GetDefaultGreyEnergy(item) / mult(); });
      c.AddRecBoolean(d.Id + 3, f.EstimateLce, r.Estimate);
      c.AddRecBoolean(d.Id + 4, f.EstimateConvFactor, r.UseCountry);
      TTransferControl* factor = c.AddRecReal(d.Id + 5, {.NCar = 5, .NDec = 0}, f.ConvFactor, r.Factor);
      withDefault(factor, r.FactorDefault, [bp, item] { return bp->GetDefaultConvFact(item); });
      c.AddRecString(d.Id + 6, 0, f.ConvFactCountry, r.Country);
    }
  }
  TTransferControl* load = c.AddRecReal(610, {.NCar = 4, .NDec = 0}, b.F_Transport_Load, fLceLoad);
  fLceDefaults.push_back({load, fLceLoadDefault, [bp] {
                            return bp->VCalculInfo != nullptr ? bp->VCalculInfo->GetModulesWeight() * 0.001 : 0.0;
                          }});
  SetCarbonDetailDefaults();
  // The units last: a read-back takes the figures in the unit they were shown in before it takes a new unit.
  int id = 690;
  // The lists are filled from a copy of the balance: an item whose unit is none of its list takes the first one
  // when the dialog reads its fields back, so that opening the dialog alone changes nothing in the variant.
  TCarbonBalance shown = b;
  for (const TLceRowDef& d : kLceRows) {
    TLceRow& r = fLceRows[d.Item];
    if (r.Unit == nullptr) continue;
    const tLceItem item = d.Item;
    const std::vector<tUnitIdent> units = TCarbonBalance::UnitList(item);
    {
      const QSignalBlocker quiet(r.Unit);
      r.Unit->clear();
      FillUnitComboBox(r.Unit, shown, item);
    }
    // A stored unit that is none of the item's shows as the first of them (its figures stand as stored).
    c.AddRecEnum(
        id++,
        [bp, item, units] {
          const tUnitIdent u = bp->GetLceSystUnit(item);
          return static_cast<int>(std::find(units.begin(), units.end(), u) != units.end() ? u : units.front());
        },
        [bp, item](int aUnit) { bp->SetLceSystUnit(item, static_cast<tUnitIdent>(aUnit)); }, r.Unit);
  }
}

void TEcoEvaluationForm::SetCarbonDetailDefaults() {
  for (const TLceDefault& d : fLceDefaults) TransferController().SetDefault(d.Control, d.Box, d.Value());
}

void TEcoEvaluationForm::UpdateCarbonDetailPage() {
  TCarbonBalance& b = fSession.Carbon();
  // The defaults follow the units chosen and the variant (a concrete's default follows its unit).
  SetCarbonDetailDefaults();
  const QString kg = LceQ(TUnits::UName(uikg)) + QStringLiteral(" CO2");
  for (const TLceRowDef& d : kLceRows) {
    const tLceItem item = d.Item;
    TLceRow& r = fLceRows[item];
    const TLceItemFields& f = b.Items[item];
    QString unitName;
    if (r.Unit != nullptr) {
      // The stored unit, or the first one offered when it is none of them (its figures then stand as stored).
      const QSignalBlocker quiet(r.Unit);
      const int at = r.Unit->findData(static_cast<int>(f.Unit));
      r.Unit->setCurrentIndex(at >= 0 ? at : 0);
      unitName = r.Unit->currentText();
    }
    const bool transport = item == liTransport1 || item == liTransport2;
    const bool on = item == liOther || (transport ? f.Qty > 1e-9 && b.F_Transport_Load > 1e-9 : f.Qty > 1e-9);
    // A row without quantity is greyed but for its quantity (and a transport's distance) and their defaults: the
    // whole row disabled would leave no way to type the quantity that brings it back.
    for (QWidget* w : {static_cast<QWidget*>(r.Caption), static_cast<QWidget*>(r.Unit), static_cast<QWidget*>(r.Estimate),
                       static_cast<QWidget*>(r.GreyEnergy), static_cast<QWidget*>(r.Lce), static_cast<QWidget*>(r.PerUnit),
                       static_cast<QWidget*>(r.Subtotal)})
      if (w != nullptr) w->setEnabled(on);
    const bool estimate = HasConversion(item) && f.EstimateLce;
    if (r.GreyEnergy != nullptr) r.GreyEnergy->setEnabled(on && estimate);
    if (r.GreyEnergyUnit != nullptr) {
      r.GreyEnergyUnit->setText(LceQ(TUnits::UName(uikWh)) + QLatin1Char('/') + unitName);
      r.GreyEnergyUnit->setEnabled(on);
    }
    if (r.GreyEnergyDefault != nullptr) r.GreyEnergyDefault->setEnabled(on && estimate);
    r.Lce->setVisible(!estimate);
    if (r.LceDefault != nullptr) {
      r.LceDefault->setVisible(!estimate);
      r.LceDefault->setEnabled(on);
    }
    r.PerUnit->setText(
        transport ? QStringLiteral("g CO2/t/") + unitName
                  : LceQ(ReStrCompact(b.GetLceSystValue(item) * 0.001, 3)) + QLatin1Char(' ') + kg +
                        (unitName.isEmpty() ? QString() : QLatin1Char('/') + unitName));
    r.Subtotal->setText(LceQ(ReStr(b.GetLceSystSubtotal(item) * 0.001, 0, 0)) + QLatin1Char(' ') + kg);
    if (HasConversion(item)) {
      const bool convOn = on && estimate;
      for (QWidget* w : {static_cast<QWidget*>(r.ConvCaption), static_cast<QWidget*>(r.UseCountry),
                         static_cast<QWidget*>(r.Factor), static_cast<QWidget*>(r.FactorInUse)})
        w->setEnabled(convOn);
      r.Country->setEnabled(convOn && f.EstimateConvFactor);
      r.Factor->setVisible(!f.EstimateConvFactor);
      r.FactorDefault->setVisible(!f.EstimateConvFactor);
      r.FactorDefault->setEnabled(convOn);
      r.FactorInUse->setText(LceQ(ReStr(b.GetLceSystConvFact(item), 0, 0)) + QStringLiteral(" g CO2/") +
                             LceQ(TUnits::UName(uikWh)));
    }
  }
  fLceSum->setText(LceQ(ReStr(b.GetLCE_System() * 1e-6, 0, 2)));
}

}  // namespace tarvik::ui
