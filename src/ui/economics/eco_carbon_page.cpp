// The carbon balance page of the economic evaluation dialog (grid systems): the CO2 the grid injection avoids over
// the system's lifetime less the system's own life-cycle emissions. The overview sets the lifetime, the yearly
// degradation, where the grid's emission factor comes from (an energy mix, a country's figure, a figure typed)
// and the system's emissions (detailed by the model's items, or typed); the energy mix sets the emissions of each
// kind of energy and the country's shares, a named set or the user's own.
#include <algorithm>
#include <iterator>
#include <string>

#include <QButtonGroup>
#include <QComboBox>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "plot/economics/fin_results.h"
#include "project/economics/carbon_balance.h"
#include "ui/economics/carbon_combo_boxes.h"
#include "ui/economics/eco_evaluation_form.h"
#include "ui/economics/carbon_rules.h"
#include "ui/framework/button_row.h"
#include "ui/framework/captioned_widgets.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/ui_text.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

QString CarbonQ(const std::string& aText) { return QString::fromStdString(aText); }

// The text key of an energy kind's row (the ocean's energy is called marine).
const char* EnergyKindKey(std::string_view aName) { return aName == "Ocean" ? "Marine" : aName.data(); }

// The order of the kinds' bindings (their IDs follow it), each with its place in the set's values.
constexpr const char* kKindRows[TEnergyMixSet::kCount] = {"Coal",         "Oil",     "NaturalGas", "Nuclear",
                                                         "Wind",         "Hydropower", "SolarPV",  "SolarThermal",
                                                         "Geothermal",   "Biomass", "Ocean"};
// The order the page shows them in, top down.
constexpr const char* kKindsShown[TEnergyMixSet::kCount] = {"Coal",         "Hydropower", "Wind",    "Nuclear",
                                                           "NaturalGas",   "Oil",        "SolarThermal", "SolarPV",
                                                           "Geothermal",   "Biomass",    "Ocean"};
// Searches the names in their own order, which is also the order of a set's Values, so the result
// can index Values directly. A name that is not found gives names.size(), one past the last place;
// the spellings in kKindRows must therefore match TEnergyMixSet::Names() exactly.
size_t KindIndex(std::string_view aName) {
  const auto& names = TEnergyMixSet::Names();
  return static_cast<size_t>(std::find(names.begin(), names.end(), aName) - names.begin());
}

// The colour number holds red in its lowest byte, then green, then blue, while a style sheet wants
// red first, so the bytes are taken from the low end up. For example 12639424 is 0xC0DCC0 and
// gives "#c0dcc0", and 12632284 is 0xC0C0DC and gives "#dcc0c0". Each byte is padded to two
// digits, without which a small value would shorten the string and shift the colours.
QString CarbonStyleColour(uint32_t aColour) {
  return QStringLiteral("#%1%2%3")
      .arg(aColour & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((aColour >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((aColour >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

}  // namespace

// Only creates and lays out the widgets; the values come later from BindCarbon and
// UpdateCarbonPage. Those two find many of the widgets by object name, through Named, and the rest
// through the fCarbon members set here, so this method must run before them and an object name
// changed here must be changed there too.
QWidget* TEcoEvaluationForm::BuildCarbonPage() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("CarbonBalanceTab"));
  auto* v = new QVBoxLayout(page);
  auto* print = NewCaptioned<QCheckBox>(*this, page, "PrintReportCarbonCheckB", {"ShowAnalysisInReport", toCapital});
  fCarbonPages = new QTabWidget(page);
  fCarbonPages->setObjectName(QStringLiteral("CarbonBalancePageControl"));
  // Beside the sub-pages' tabs, not above them: the page keeps its height for a small screen. The help beside it
  // serves the three sub-pages, whose help is one topic.
  auto* corner = new QWidget(fCarbonPages);
  auto* cl = new QHBoxLayout(corner);
  cl->setContentsMargins(0, 0, 0, 0);
  // The check box was created as a child of the page; adding it to this layout moves it into the
  // corner widget, so it is shown beside the tabs.
  cl->addWidget(print);
  auto* help = new QPushButton(corner);
  help->setObjectName(QStringLiteral("CarbonBalanceHelpBtn"));
  help->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
  help->setToolTip(UiText("Help", toCapital));
  connect(help, &QPushButton::clicked, this, [this] { WHelp(kEcoCarbonHelpTopic); });
  cl->addWidget(help);
  fCarbonPages->setCornerWidget(corner, Qt::TopRightCorner);
  v->addWidget(fCarbonPages, 1);

  // ---- Overview ----
  auto* overview = new QWidget(fCarbonPages);
  overview->setObjectName(QStringLiteral("TabOverview"));
  auto* oh = new QHBoxLayout(overview);
  // Two columns of groups beside the plot: the production and the balance, the grid's and the system's factors.
  auto* ol = new QVBoxLayout;
  auto* factors = new QVBoxLayout;
  oh->addLayout(ol);
  oh->addLayout(factors);
  auto* production = new QGroupBox(overview);
  SetCaption(production, {"E_Grid_Short", toCapital});
  auto* pg = new QGridLayout(production);
  // The unit is left open here because it changes with the size of the production;
  // UpdateCarbonPage writes kWh or MWh into it together with the figure.
  fCarbonProductionV = AddRow(pg, 0, {"E_Grid_Short", toCapital}, new QLabel(production), TRowUnit::Later(),
                              QStringLiteral("ProductionVLabel"));
  AddEditRow(pg, 1, {"ProjectLifeTime", toCapital}, "Years", QStringLiteral("SystemLifetimeEdit"), 3);
  AddEditRow(pg, 2, {"AnnualDegradation", toCapital}, TRowUnit::Text(QStringLiteral("%")),
             QStringLiteral("YearlyDegradEdit"), 3);
  ol->addWidget(production);

  // Builds a group box with a row of radio buttons and hands back the box's grid, so that the
  // caller can add its own rows from row 1 on. The button group is returned through bGroup. The ID
  // given to each button is the value of the selection enum itself, which lets BindCarbon cast
  // between the checked ID and the stored selection without a table.
  const auto selection = [&](const char* aName, const char* aKey, QButtonGroup*& bGroup,
                             std::initializer_list<std::tuple<const char*, const char*, int>> aButtons) {
    auto* box = NewCaptioned<QGroupBox>(*this, overview, aName, {aKey, toCapital});
    auto* g = new QGridLayout(box);
    auto* frame = new QWidget(box);
    // BindCarbon looks the frame up under this derived name, for example "LceGridGroupBFrame" for
    // the box "LceGridGroupB".
    frame->setObjectName(QLatin1String(aName) + QStringLiteral("Frame"));
    auto* fl = new QHBoxLayout(frame);
    fl->setContentsMargins(0, 0, 0, 0);
    bGroup = new QButtonGroup(frame);
    for (const auto& [name, key, id] : aButtons) {
      auto* b = NewCaptioned<QRadioButton>(*this, frame, name, {key, toCapital});
      bGroup->addButton(b, id);
      fl->addWidget(b);
    }
    fl->addStretch(1);
    // The buttons take the whole of row 0, across the caption, value and unit columns of the rows
    // below.
    g->addWidget(frame, 0, 0, 1, 3);
    factors->addWidget(box);
    return g;
  };
  QGridLayout* gg = selection("LceGridGroupB", "LCE_Grid", fCarbonGrid,
                              {{"EnergyMixRadioB", "EnergyMix", lcegridEnergy_Mix},
                               {"CountryIEARadioB", "CountryIEA", lcegridCountry},
                               {"ManualGridRadioB", "Manuel", lcegridManual}});
  fCarbonCountry = new QComboBox(gg->parentWidget());
  fCarbonCountry->setObjectName(QStringLiteral("ComboBox_Country_Emissions"));
  gg->addWidget(fCarbonCountry, 1, 0, 1, 3);
  // Shown by UpdateCarbonPage only while the factor is typed. The read-only row under it carries
  // the same caption and shows the factor in force, whichever source it comes from.
  AddEditRow(gg, 2, {"LCE_Grid", toCapital}, TRowUnit::Text(QStringLiteral("g CO2/") + CarbonQ(TUnits::UName(uikWh))),
             QStringLiteral("LceGridEdit"), 4);
  fCarbonGridV = AddRow(gg, 3, {"LCE_Grid", toCapital}, new QLabel(gg->parentWidget()),
                        TRowUnit::Text(QStringLiteral("g CO2/") + CarbonQ(TUnits::UName(uikWh))),
                        QStringLiteral("LceGridVLabel"));
  QGridLayout* sg = selection("LceSystGroupB", "LCE_System", fCarbonSystem,
                              {{"DetailedSystRadioB", "Detailed", lcesysDetailed},
                               {"ManualSystRadioB", "Manuel", lcesysManual},
                               {"DefaultSystRadioB", "Default", lcesysDefault}});
  // A stored default stays until the user chooses another; it is not offered.
  fCarbonSystem->button(lcesysDefault)->hide();
  // The button is hidden and disabled but stays in the group, so a stored lcesysDefault still has
  // an ID there to stand for it. None of the visible buttons has that ID.
  fCarbonSystem->button(lcesysDefault)->setEnabled(false);
  AddEditRow(sg, 1, {"LCE_System", toCapital}, TRowUnit::Text(QStringLiteral("t CO2")), QStringLiteral("LceSystEdit"), 6);
  fCarbonSystemV = AddRow(sg, 2, {"LCE_System", toCapital}, new QLabel(sg->parentWidget()),
                          TRowUnit::Text(QStringLiteral("t CO2")), QStringLiteral("LceSystVLabel"));
  // A figure typed is explained for the report beside it.
  const auto comment = [this](size_t aK, QGridLayout* aGrid, int aRow, int aColumn, int aSpan, const char* aKey,
                              const QString& aName) {
    // The parent is taken from the grid, so the grid must already belong to a widget, directly or
    // through an outer layout, when this is called.
    QWidget* parent = aGrid->parentWidget();
    // The index aK ties together a label, its memo, the list of lines bound in BindCarbon and the
    // visibility flag in UpdateCarbonPage: 0 is the grid's factor, 1 the system's emissions, 2 the
    // emissions set and 3 the fractions set. The order must be the same in all of these places.
    fCarbonCommentLabels[aK] = new QLabel(parent);
    SetCaption(fCarbonCommentLabels[aK], {aKey, toCapital});
    fCarbonComments[aK] = new QPlainTextEdit(parent);
    fCarbonComments[aK]->setObjectName(aName);
    fCarbonComments[aK]->setMaximumHeight(48);
    // Tab moves to the next field instead of being typed into the comment, so the dialog can still
    // be walked through by keyboard.
    fCarbonComments[aK]->setTabChangesFocus(true);
    fCarbonCommentLabels[aK]->setBuddy(fCarbonComments[aK]);
    aGrid->addWidget(fCarbonCommentLabels[aK], aRow, aColumn, 1, aSpan);
    // Label and memo take two grid rows, aRow and aRow + 1. A call with row 4 thus fills rows 4
    // and 5, and the next free row is 6.
    aGrid->addWidget(fCarbonComments[aK], aRow + 1, aColumn, 1, aSpan);
  };
  comment(0, gg, 4, 0, 3, "LCE_Grid_Comment", QStringLiteral("LceGridCommentMemo"));
  comment(1, sg, 3, 0, 3, "LCE_System_Comment", QStringLiteral("LceSystCommentMemo"));
  auto* balance = NewCaptioned<QGroupBox>(*this, overview, "CarbonBalanceGroupB", {"CarbonBalance", toCapital});
  auto* bg = new QGridLayout(balance);
  // The order of these units has to match the modes array in UpdateCarbonPage, since label m here
  // receives the balance of mode m there.
  const char* const units[] = {"t CO2", "t CO2/yr", "t CO2/kWp", "t CO2/kWp/yr"};
  for (int m = 0; m < 4; ++m) {
    fCarbonBalanceV[static_cast<size_t>(m)] = new QLabel(balance);
    fCarbonBalanceV[static_cast<size_t>(m)]->setObjectName(QStringLiteral("BalanceVLabel%1").arg(m));
    fCarbonBalanceV[static_cast<size_t>(m)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bg->addWidget(fCarbonBalanceV[static_cast<size_t>(m)], m, 0);
    bg->addWidget(new QLabel(QLatin1String(units[m]), balance), m, 1);
  }
  fCarbonPanel = new QLabel(balance);
  fCarbonPanel->setObjectName(QStringLiteral("SavedCO2Panel"));
  fCarbonPanel->setAlignment(Qt::AlignCenter);
  fCarbonPanel->setMargin(6);
  bg->addWidget(fCarbonPanel, 0, 2, 4, 1);
  bg->setColumnStretch(2, 1);
  ol->addWidget(balance);
  ol->addStretch(1);
  factors->addStretch(1);
  fCarbonPlotView = new TPlotView(overview);
  fCarbonPlotView->setObjectName(QStringLiteral("BalanceGraph"));
  fCarbonPlotView->setMinimumSize(320, 240);
  oh->addWidget(fCarbonPlotView, 1);
  // The tab is added without text and captioned through SetTabCaption. The order of adding
  // matters: UpdateCarbonPage shows and hides the energy mix as tab 1 and the detailed system as
  // tab 2.
  fCarbonPages->addTab(overview, QString());
  SetTabCaption(fCarbonPages, 0, {"Overview", toCapital});

  // ---- Grid energy mix ----
  auto* mix = new QWidget(fCarbonPages);
  mix->setObjectName(QStringLiteral("TabGridEnergyMix"));
  auto* mg = new QGridLayout(mix);
  auto* lceHead = new QLabel(QStringLiteral("%1 [g CO2/%2]").arg(UiText("LCE"), CarbonQ(TUnits::UName(uikWh))), mix);
  auto* fracHead = new QLabel(UiText("Fraction", toCapital) + QStringLiteral(" [%]"), mix);
  mg->addWidget(lceHead, 0, 1, 1, 2);
  mg->addWidget(fracHead, 0, 3, 1, 2);
  fCarbonLceSets = new QComboBox(mix);
  fCarbonLceSets->setObjectName(QStringLiteral("ComboBox_LCE_definitions"));
  fCarbonFracSets = new QComboBox(mix);
  fCarbonFracSets->setObjectName(QStringLiteral("ComboBox_Country_Selection"));
  mg->addWidget(fCarbonLceSets, 1, 1, 1, 2);
  mg->addWidget(fCarbonFracSets, 1, 3, 1, 2);
  fCarbonCopyLce = NewCaptioned<QPushButton>(*this, mix, "SpeedBtnCustomizeDefinitions", {"CopyToCustom", toCapital});
  fCarbonCopyFrac = NewCaptioned<QPushButton>(*this, mix, "SpeedBtnCustomizeFractions", {"CopyToCustom", toCapital});
  mg->addWidget(fCarbonCopyLce, 2, 1, 1, 2);
  mg->addWidget(fCarbonCopyFrac, 2, 3, 1, 2);
  // Two orders meet in this loop: shown gives the row on the page, and r the place in kKindRows,
  // by which the widget arrays are indexed. Hydropower, for example, is shown = 1 and so sits in
  // grid row 4, but r = 5, so its widgets are stored in slot 5.
  for (int shown = 0; shown < TEnergyMixSet::kCount; ++shown) {
    const std::string_view kind = kKindsShown[shown];
    const int r = static_cast<int>(std::find_if(std::begin(kKindRows), std::end(kKindRows),
                                                [kind](const char* k) { return kind == k; }) -
                                   std::begin(kKindRows));
    const QString name = QString::fromLatin1(kind.data(), static_cast<qsizetype>(kind.size()));
    auto* caption = new QLabel(UiText(EnergyKindKey(kind), toCapital), mix);
    mg->addWidget(caption, 3 + shown, 0);
    // Each figure has a label and an edit in neighbouring columns. UpdateCarbonPage shows one of
    // the two, depending on whether the set is a named one or the user's own.
    auto* lceV = new QLabel(mix);
    lceV->setObjectName(name + QStringLiteral("LceVLabel"));
    lceV->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QLineEdit* lceE = NewEdit(name + QStringLiteral("LceEdit"), 5, mix);
    auto* fracV = new QLabel(mix);
    fracV->setObjectName(name + QStringLiteral("FracVLabel"));
    fracV->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QLineEdit* fracE = NewEdit(name + QStringLiteral("FracEdit"), 3, mix);
    mg->addWidget(lceV, 3 + shown, 1);
    mg->addWidget(lceE, 3 + shown, 2);
    mg->addWidget(fracV, 3 + shown, 3);
    mg->addWidget(fracE, 3 + shown, 4);
    fCarbonLceValues[static_cast<size_t>(r)] = lceV;
    fCarbonLceEdits[static_cast<size_t>(r)] = lceE;
    fCarbonFracValues[static_cast<size_t>(r)] = fracV;
    fCarbonFracEdits[static_cast<size_t>(r)] = fracE;
  }
  fCarbonFracSum = new QLabel(mix);
  fCarbonFracSum->setObjectName(QStringLiteral("FractionSumLabel"));
  mg->addWidget(fCarbonFracSum, 3 + TEnergyMixSet::kCount, 3, 1, 2);
  fCarbonMixGridV = new QLabel(mix);
  fCarbonMixGridV->setObjectName(QStringLiteral("MixLceGridVLabel"));
  mg->addWidget(fCarbonMixGridV, 4 + TEnergyMixSet::kCount, 0, 1, 5);
  // The comments in a column of their own right of the table, which then keeps the page's height.
  auto* notes = new QGridLayout;
  // The notes grid must be added to the outer grid before the two comment calls, which ask it for
  // its parent widget; a layout not yet placed has none, and the labels and memos would be created
  // without a parent.
  mg->addLayout(notes, 0, 6, 5 + TEnergyMixSet::kCount, 1);
  comment(2, notes, 0, 0, 1, "LCE_Grid_DefComment", QStringLiteral("LceDefCommentMemo"));
  comment(3, notes, 2, 0, 1, "LCE_Grid_FracComment", QStringLiteral("LceFracCommentMemo"));
  notes->setRowStretch(4, 1);
  mg->setColumnMinimumWidth(5, 12);
  // Spare width goes to the comments and spare height to the empty row under the table, so the
  // table's rows and columns stay close together.
  mg->setColumnStretch(6, 1);
  mg->setRowStretch(5 + TEnergyMixSet::kCount, 1);
  fCarbonPages->addTab(mix, QString());
  SetTabCaption(fCarbonPages, 1, {"GridEnergyMix", toCapital});
  fCarbonPages->addTab(BuildCarbonDetailPage(fCarbonPages), QString());
  SetTabCaption(fCarbonPages, 2, {"DetailedSysLce", toCapital});

  connect(fCarbonCopyLce, &QPushButton::clicked, this, [this] { CopyCarbonSetToCustom(false); });
  connect(fCarbonCopyFrac, &QPushButton::clicked, this, [this] { CopyCarbonSetToCustom(true); });
  return page;
}

// Ties the widgets to the session's TCarbonBalance. The bindings, the radio group functions and
// the memo handlers refer to that object and its members directly, not to copies, so it must stay
// in place for as long as the page can be used.
void TEcoEvaluationForm::BindCarbon() {
  TTransferController& c = TransferController();
  TCarbonBalance& b = fSession.Carbon();
  c.AddRecBoolean(kEcoCarbonPrintId, b.PrintInReport, Named<QCheckBox>("PrintReportCarbonCheckB"));
  c.AddRecReal(kEcoCarbonPrintId + 1, {.NCar = 3, .NDec = 0, .Min = 0, .Max = 100}, b.SystemLifetime,
               Named<QLineEdit>("SystemLifetimeEdit"));
  // Stored as a fraction and edited in percent: with Mult = 100 a stored 0.005 is shown as 0.5.
  c.AddRecReal(kEcoCarbonPrintId + 2, {.NCar = 3, .NDec = 1, .Min = 0, .Max = 15, .Mult = 100}, b.AnnualDegradation,
               Named<QLineEdit>("YearlyDegradEdit"));
  c.AddRecReal(kEcoCarbonPrintId + 3, {.NCar = 4, .NDec = 0}, b.Custom_LCE_Grid, Named<QLineEdit>("LceGridEdit"));
  // Stored in grams and edited in tonnes: 2,500,000 g times 1e-6 is 2.5 t. UpdateCarbonPage
  // applies the same factor to the figures it shows.
  c.AddRecReal(kEcoCarbonPrintId + 4, {.NCar = 6, .NDec = 1, .Mult = 1e-6}, b.Custom_LCE_System,
               Named<QLineEdit>("LceSystEdit"));
  for (int r = 0; r < TEnergyMixSet::kCount; ++r) {
    // r is the slot of the edit and sets the ID, while k is the kind's place in the stored Values;
    // the two orders need not agree, so they must not be swapped.
    const size_t k = KindIndex(kKindRows[r]);
    // With the eleven kinds these IDs run from offset 5 to 15, directly before offset 16, which
    // the list of emission sets uses. The fractions run from 20 to 30. One more kind would make
    // the first range collide with 16.
    c.AddRecReal(kEcoCarbonPrintId + 5 + r, {.NCar = 5, .NDec = 0}, b.Custom_LCE_Definitions.Values[k],
                 fCarbonLceEdits[static_cast<size_t>(r)]);
    c.AddRecReal(kEcoCarbonPrintId + 20 + r,
                 {.NCar = 3, .NDec = 0, .Min = 0, .Max = r == 0 ? 100.0 : 0.0, .Mult = 100},
                 b.Custom_Fractions.Values[k], fCarbonFracEdits[static_cast<size_t>(r)]);
  }
  // The sets' lists: the named sets in order, the user's own last.
  for (const auto& [combo, keys] : {std::pair{fCarbonLceSets, TCarbonBalance::LCE_DefKeys()},
                                    std::pair{fCarbonFracSets, TCarbonBalance::FractionKeys()}}) {
    // Emptying and refilling a combo box changes its current index; with the signals blocked, this
    // is not reported as a choice of the user.
    const QSignalBlocker quiet(combo);
    combo->clear();
    std::vector<std::string> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    for (const std::string& k : sorted) combo->addItem(CarbonQ(k));
    // This text is the key itself, the same string that CopyCarbonSetToCustom passes on, and so it
    // is not put through UiText. It is added after the sort to keep it at the end.
    combo->addItem(QStringLiteral("Custom"));
  }
  c.AddRecString(kEcoCarbonPrintId + 16, 0, b.Key_LCE_Definitions_Dict, fCarbonLceSets);
  c.AddRecString(kEcoCarbonPrintId + 35, 0, b.Key_Fractions_Dict, fCarbonFracSets);
  {
    const QSignalBlocker quiet(fCarbonCountry);
    fCarbonCountry->clear();
    FillCountryEmissionsComboBox(fCarbonCountry, b.Key_CO2_Emission_Dict);
  }
  // A country chosen is the grid's; one the table does not know never replaces the stored one.
  connect(fCarbonCountry, &QComboBox::activated, this, [this](int aIndex) {
    // A nonzero result ends the handler before the country is set and before the page is
    // refreshed. The handler hangs on activated, which is emitted for a user's choice only, so the
    // index set by UpdateCarbonPage does not come back here as a new country.
    if (TransferController().RestoreVariables() != 0) return;
    fSession.Carbon().Set_CO2_Emission(fCarbonCountry->itemText(aIndex).toStdString());
    Refresh();
  });
  // A selection of lcegridNone is presented as manual, but only when read: the stored value stays
  // as it is until the setter runs. UpdateCarbonPage makes the same substitution, so the typed
  // factor's row is visible along with the checked button. The system's selection below works
  // alike.
  c.AddRecRadioGroup(
      kEcoCarbonGridSelId,
      [&b] { return static_cast<int>(b.LCE_Grid_Selection == lcegridNone ? lcegridManual : b.LCE_Grid_Selection); },
      [&b](int v) { b.LCE_Grid_Selection = static_cast<tLCE_Grid_Selection>(v); },
      Named<QWidget>("LceGridGroupBFrame"), fCarbonGrid);
  c.AddRecRadioGroup(
      kEcoCarbonSystSelId,
      [&b] {
        return static_cast<int>(b.LCE_System_Selection == lcesysNone ? lcesysManual : b.LCE_System_Selection);
      },
      [&b](int v) { b.LCE_System_Selection = static_cast<tLCE_System_Selection>(v); },
      Named<QWidget>("LceSystGroupBFrame"), fCarbonSystem);
  BindCarbonDetail();
  // The comments: shown once, every line the user types taken at once (the change is one OK then keeps).
  const std::array<std::vector<std::string>*, 4> lists = {&b.LCE_Grid_Comment, &b.LCE_System_Comment,
                                                          &b.LCE_Definitions_Comment, &b.LCE_Fractions_Comment};
  for (size_t k = 0; k < lists.size(); ++k) {
    QPlainTextEdit* memo = fCarbonComments[k];
    std::vector<std::string>* list = lists[k];
    QStringList lines;
    for (const std::string& l : *list) lines << CarbonQ(l);
    {
      const QSignalBlocker quiet(memo);
      memo->setPlainText(lines.join(QLatin1Char('\n')));
    }
    connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, list] {
      // The list is rebuilt from the whole text at each change. An empty memo must give an empty
      // list, yet split would return one empty line for it, hence the test. Empty lines inside a
      // text are kept: "a", a blank line and "b" give three entries.
      list->clear();
      const QString text = memo->toPlainText();
      if (!text.isEmpty())
        for (const QString& l : text.split(QLatin1Char('\n'))) list->push_back(l.toStdString());
      // The memos are not registered with the transfer controller, so the handler updates the OK
      // button itself, after the list has its new content.
      ButtonRow()->OkButton()->setEnabled(fSession.Changed());
    });
  }
}

// Makes the set in use the starting point of the user's own set, replacing what that set held
// before, and then selects it. The refresh afterwards swaps the labels for edits.
void TEcoEvaluationForm::CopyCarbonSetToCustom(bool aFractions) {
  if (TransferController().RestoreVariables() != 0) return;
  TCarbonBalance& b = fSession.Carbon();
  if (aFractions) {
    // The copy comes before the switch: once the key is "Custom", the current set would be the
    // user's own, and the figures of the named set would no longer be reached this way.
    b.Custom_Fractions.Copy(b.GetCurrent_Fractions());
    b.Set_Fractions("Custom");
  } else {
    b.Custom_LCE_Definitions.Copy(b.GetCurrent_LCE_Definitions());
    b.Set_LCE_Definitions("Custom");
  }
  Refresh();
}

// Carries the session's state to the widgets and writes nothing back to the balance. It decides
// which rows, memos and sub-pages are visible from the two selections and the two set keys, then
// fills in the computed figures.
void TEcoEvaluationForm::UpdateCarbonPage() {
  TCarbonBalance& b = fSession.Carbon();
  const tLCE_Grid_Selection grid = b.LCE_Grid_Selection == lcegridNone ? lcegridManual : b.LCE_Grid_Selection;
  const QLineEdit* gridEdit = Named<QLineEdit>("LceGridEdit");
  SetControlsVisible({RowCaption(gridEdit), const_cast<QLineEdit*>(gridEdit), RowUnit(gridEdit)},
                     grid == lcegridManual);
  fCarbonCountry->setVisible(grid == lcegridCountry);
  const bool systManual = b.LCE_System_Selection == lcesysManual || b.LCE_System_Selection == lcesysNone;
  // In the index order of the memos. A comment whose figure is not typed is hidden and disabled,
  // but its lines stay in the session and reappear when the selection returns.
  const std::array<bool, 4> commented = {grid == lcegridManual, systManual, b.CheckIfCustomLceDefinitions(),
                                         b.CheckIfCustomFractions()};
  for (size_t k = 0; k < commented.size(); ++k) {
    fCarbonCommentLabels[k]->setVisible(commented[k]);
    fCarbonComments[k]->setVisible(commented[k]);
    fCarbonComments[k]->setEnabled(commented[k]);
  }
  {
    // The stored country, or the last one when the table does not know it (the key is kept).
    const QSignalBlocker quiet(fCarbonCountry);
    const int at = fCarbonCountry->findText(CarbonQ(b.Key_CO2_Emission_Dict));
    // findText gives -1 for an unknown country. Should the list be empty, count() - 1 is -1 as
    // well, which simply leaves nothing selected.
    fCarbonCountry->setCurrentIndex(at >= 0 ? at : fCarbonCountry->count() - 1);
  }
  fCarbonPages->setTabVisible(1, grid == lcegridEnergy_Mix);
  fCarbonPages->setTabVisible(2, b.LCE_System_Selection == lcesysDetailed);
  UpdateCarbonDetailPage();
  const QLineEdit* systEdit = Named<QLineEdit>("LceSystEdit");
  SetControlsVisible({RowCaption(systEdit), const_cast<QLineEdit*>(systEdit), RowUnit(systEdit)},
                     b.LCE_System_Selection == lcesysManual || b.LCE_System_Selection == lcesysNone);

  const double kWh = b.GetSystemProduction(uikWh);
  // The text and the choice between kWh and MWh come from the same result, so the unit label has
  // to be set along with the figure.
  const TCarbonProductionText production = CarbonProductionTextOf(kWh);
  fCarbonProductionV->setText(CarbonQ(production.Text));
  RowUnit(fCarbonProductionV)->setText(CarbonQ(TUnits::UName(production.MWh ? uiMWh : uikWh)));

  // The energy mix: a named set read-only, the user's own set typed.
  const bool customLce = b.CheckIfCustomLceDefinitions();
  const bool customFrac = b.CheckIfCustomFractions();
  const TEnergyMixSet& lce = b.GetCurrent_LCE_Definitions();
  const TEnergyMixSet& frac = b.GetCurrent_Fractions();
  // Both forms of each figure are handled whatever the selection is; the labels are filled even
  // while hidden, and only the visibility tells a named set from the user's own. Fractions are
  // stored as parts of one, so 0.35 is shown as 35.
  for (int r = 0; r < TEnergyMixSet::kCount; ++r) {
    const size_t k = KindIndex(kKindRows[r]);
    fCarbonLceValues[static_cast<size_t>(r)]->setText(CarbonQ(ReStr(lce.Values[k], 0, 0)));
    fCarbonFracValues[static_cast<size_t>(r)]->setText(CarbonQ(ReStr(frac.Values[k] * 100.0, 0, 0)));
    fCarbonLceEdits[static_cast<size_t>(r)]->setVisible(customLce);
    fCarbonLceValues[static_cast<size_t>(r)]->setVisible(!customLce);
    fCarbonFracEdits[static_cast<size_t>(r)]->setVisible(customFrac);
    fCarbonFracValues[static_cast<size_t>(r)]->setVisible(!customFrac);
  }
  fCarbonCopyLce->setVisible(!customLce);
  fCarbonCopyFrac->setVisible(!customFrac);
  const double sum = b.GetSumFractions();
  // The percent sign where the interface language puts it.
  fCarbonFracSum->setText(UiText("Sum", toCapital) + QStringLiteral(": ") + CarbonQ(AddPercentSign(ReStr(sum * 100.0, 0, 0))));
  // The colour is chosen from the sum as a fraction, where 1 stands for 100 %, and not from the
  // percentage shown in the text.
  fCarbonFracSum->setStyleSheet(QStringLiteral("color: %1;").arg(CarbonStyleColour(FractionSumColour(sum))));
  // Formatted once and used on both the overview and the energy mix page, so the two show the same
  // factor.
  const QString gridFactor = CarbonQ(ReStr(b.GetLCE_Grid(), 0, 0));
  fCarbonGridV->setText(gridFactor);
  fCarbonMixGridV->setText(UiText("LCE_Grid", toCapital) + QStringLiteral(": ") + gridFactor +
                           QStringLiteral(" g CO2/") + CarbonQ(TUnits::UName(uikWh)));
  fCarbonSystemV->setText(CarbonQ(ReStr(b.GetLCE_System() * 1e-6, 0, 1)));

  // The balance: over the lifetime, per year, per kWp and per kWp and year, in tonnes.
  const tCO2BalanceMode modes[] = {tCO2BalanceMode::absolut, tCO2BalanceMode::yearly, tCO2BalanceMode::pnom,
                                   tCO2BalanceMode::pnom_yearly};
  for (int m = 0; m < 4; ++m)
    fCarbonBalanceV[static_cast<size_t>(m)]->setText(CarbonQ(ReStr(b.GetCO2Balance(modes[m]) * 1e-6, 0, 3)));
  // The panel repeats the lifetime balance, and its sign picks the background. A balance of
  // exactly zero counts as no saving.
  const double absolute = b.GetCO2Balance(tCO2BalanceMode::absolut);
  fCarbonPanel->setText(UiText("SavedCO2Emissions", toCapital) + QLatin1Char(':') + QLatin1Char('\n') +
                        CarbonQ(ReStr(absolute * 1e-6, 0, 3)) + QLatin1Char(' ') + UiText("Tons"));
  // A saving in money green, no saving in light red.
  fCarbonPanel->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; background: %1; }")
                                  .arg(CarbonStyleColour(absolute <= 0.0 ? 12632284 : 12639424)));
  // The plot is created at the first update and kept; it is built on the session's balance, so
  // later updates only need to have the view redrawn. The view is handed a bare pointer while
  // fCarbonPlot owns the plot, so the plot must not be released while the view still uses it.
  if (!fCarbonPlot) {
    fCarbonPlot = std::make_unique<TCarbonBalancePlot>(b);
    fCarbonPlotView->SetPlot(fCarbonPlot.get());
  }
  fCarbonPlotView->Invalidate();
}

}  // namespace tarvik::ui
