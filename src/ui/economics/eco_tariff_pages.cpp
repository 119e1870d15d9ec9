// The two tariff pages of the economic evaluation dialog: the sale of the energy (or of the water) and the price of
// the energy self-consumed. Both define a fixed or a variable tariff the same way (peak hours on a dial, summer and
// winter months, the time changes the hours follow); the sale page adds "no sale" for the systems that may sell
// nothing, the sold share of the water and the sale's general parameters, the consumption page the tariff's yearly
// evolution.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <mutex>
#include <tuple>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/environment/workspace.h"
#include "plot/editing/hour_def_plot.h"
#include "plot/simulation/var_simul_plot.h"
#include "project/economics/currencies.h"
#include "project/economics/tariff_import.h"
#include "project/variant/vcalcul.h"
#include "simvars/hourly_params.h"
#include "simvars/var_simul.h"
#include "ui/economics/eco_evaluation_form.h"
#include "ui/economics/sale_tariff_rules.h"
#include "ui/framework/captioned_widgets.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/enum_combo.h"
#include "ui/framework/file_dialogs.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/typed_bindings.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

QString TariffQ(const std::string& aText) { return QString::fromStdString(aText); }

// A small square of a platform colour value (red in the low byte), the legend of a dial's colour.
QLabel* LegendPanel(QWidget* aParent, const QString& aName, uint32_t aColour) {
  // aColour carries red in bits 0-7, green in bits 8-15 and blue in bits 16-23, while a style
  // sheet wants red first. The three bytes are therefore taken from the low end up and written as
  // two hex digits each, padded with 0: 0x0080FF becomes #ff8000. Without the padding a byte below
  // 16 would give one digit and shift the colour.
  auto* l = new QLabel(aParent);
  l->setObjectName(aName);
  l->setFixedSize(14, 14);
  l->setStyleSheet(QStringLiteral("background: #%1%2%3; border: 1px solid gray;")
                       .arg(aColour & 0xFF, 2, 16, QLatin1Char('0'))
                       .arg((aColour >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                       .arg((aColour >> 16) & 0xFF, 2, 16, QLatin1Char('0')));
  return l;
}

}  // namespace

void TTariffHourDial::mousePressEvent(QMouseEvent* aEvent) {
  // The base class handles the press before the commit, because CommitDial reads the hours back
  // from the dial's own state. Only the left and right buttons commit; a press of another button
  // is passed on and nothing is read back.
  THourDialView::mousePressEvent(aEvent);
  if (fCommit && (aEvent->button() == Qt::LeftButton || aEvent->button() == Qt::RightButton)) fCommit();
}

void TTariffHourDial::leaveEvent(QEvent* aEvent) {
  // Leaving the dial commits as well, so hours changed since the last press are taken over before
  // the user reaches another control. This runs on a mere pass of the pointer too, so the callback
  // has to cope with being called when nothing changed; CommitDial has its own guards for that.
  THourDialView::leaveEvent(aEvent);
  if (fCommit) fCommit();
}

// The constructor and destructor are defined here rather than in the class because the controls
// own the dial, the plot, its scroll range and its series through unique_ptr. Deleting those needs
// their complete types, which the includes above bring in.
TEcoEvaluationForm::TTariffControls::TTariffControls() = default;
TEcoEvaluationForm::TTariffControls::~TTariffControls() = default;

// ---- Building ----

void TEcoEvaluationForm::BuildTariffGroups(TTariffControls& t, QWidget* aPage, QVBoxLayout* aLeft,
                                           QVBoxLayout* aRight) {
  // The order of these calls is the order of the boxes from top to bottom in each column: the
  // method and the prices on the left, the months, hours, time changes and imported series on the
  // right. The builders read t.Prefix, t.EditPrefix and t.Consumption, so the page must have set
  // these before.
  BuildTariffKindBox(t, aPage, aLeft);
  BuildTariffPriceBox(t, aPage, aLeft);
  BuildTariffMonthsBox(t, aPage, aRight);
  BuildTariffHoursBox(t, aPage, aRight);
  BuildTariffDstBox(t, aPage, aRight);
  BuildTariffSeriesGroup(t, aPage, aRight);
}

// The pricing method: fixed or variable, and the options of a variable tariff.
void TEcoEvaluationForm::BuildTariffKindBox(TTariffControls& t, QWidget* aPage, QVBoxLayout* aColumn) {
  const QString& p = t.Prefix;
  // The box gets no caption here: the sale page words it by the kind of system, so each page sets
  // its own in the function it hands to BuildTariffPage.
  t.KindBox = new QGroupBox(aPage);
  t.KindBox->setObjectName(p + QStringLiteral("PricingGroupB"));
  auto* kl = new QGridLayout(t.KindBox);
  auto* kindFrame = new QWidget(t.KindBox);
  kindFrame->setObjectName(p + QStringLiteral("TariffKindFrame"));
  auto* kf = new QVBoxLayout(kindFrame);
  kf->setContentsMargins(0, 0, 0, 0);
  // Each button's id in this group is its tTariffType value, and BindTariff hands the group to the
  // binding of the tariff type. The frame around the buttons is that binding's control, which is
  // why TariffSenderOf has to recognise the frame as well as the single buttons.
  t.Kind = new QButtonGroup(kindFrame);
  const auto radio = [&](QRadioButton*& bButton, const QString& aName, const char* aKey, tTariffType aType) {
    bButton = NewCaptioned<QRadioButton>(*this, kindFrame, aName, {aKey, toCapital});
    t.Kind->addButton(bButton, static_cast<int>(aType));
    kf->addWidget(bButton);
  };
  // The consumption page gets no such button. Code shared by both pages must therefore test t.None
  // before using it, as TariffSenderOf does; only code of the sale page may use it directly.
  if (!t.Consumption) radio(t.None, p + QStringLiteral("TariffNoneRadioB"), "NoSale", taNone);
  radio(t.Fixed, p + QStringLiteral("TariffFixedRadioB"), "FixedTariff", taFixed);
  radio(t.Variable, p + QStringLiteral("TariffVariableRadioB"), "VariableTariff", taVariable);
  // The frame spans rows 0 to 2, so the three options of a variable tariff stand beside the
  // buttons, one to a row. Row 3 stays free for the sold share of the water, which BuildSalePage
  // adds to this same grid.
  kl->addWidget(kindFrame, 0, 0, 3, 1);
  const auto option = [&](QCheckBox*& bBox, const QString& aName, const char* aKey, int aRow) {
    bBox = NewCaptioned<QCheckBox>(*this, t.KindBox, aName, {aKey, toCapital});
    kl->addWidget(bBox, aRow, 1);
  };
  option(t.Hourly, p + QStringLiteral("HourlyCheckB"), "HourlyTariff", 0);
  option(t.Seasonal, p + QStringLiteral("SeasonalCheckB"), "SeasonalTariff", 1);
  option(t.Csv, p + QStringLiteral("CsvCheckB"), "CSVTariff", 2);
  t.ImportBtn = NewCaptioned<QPushButton>(
      *this, t.KindBox,
      t.Consumption ? QStringLiteral("ConsumptionCSVTariffBtn") : QStringLiteral("SellingCSVTariffBtn"),
      {"Import", toCapital});
  kl->addWidget(t.ImportBtn, 2, 2);
  t.CsvHelpBtn = new QPushButton(QStringLiteral("?"), t.KindBox);
  t.CsvHelpBtn->setObjectName(p + QStringLiteral("CsvHelpBtn"));
  t.CsvHelpBtn->setFixedWidth(t.CsvHelpBtn->fontMetrics().horizontalAdvance(QStringLiteral("??")) + 12);
  kl->addWidget(t.CsvHelpBtn, 2, 3);
  const bool consumption = t.Consumption;
  connect(t.ImportBtn, &QPushButton::clicked, this, [this, consumption] { OnImportTariff(consumption); });
  connect(t.CsvHelpBtn, &QPushButton::clicked, this, [this] { WHelp(kEcoTariffFileHelpTopic); });
  kl->setColumnStretch(4, 1);
  aColumn->addWidget(t.KindBox);
}

// The prices: a fixed one (with a winter one for a seasonal tariff), or peak and off-peak ones by season.
void TEcoEvaluationForm::BuildTariffPriceBox(TTariffControls& t, QWidget* aPage, QVBoxLayout* aColumn) {
  const QString& p = t.Prefix;
  const bool pumping = IsOpenPumping();
  t.PriceBox = NewCaptioned<QGroupBox>(
      *this, aPage, t.Consumption ? QStringLiteral("ConsumptionTariffGroupB") : QStringLiteral("FeedInGroupB"),
      {t.Consumption ? "ConsumptionTariff"
       : pumping     ? "WaterSellingPrice"
                     : "FeedInTariff",
       toCapital});
  auto* fg = new QGridLayout(t.PriceBox);
  t.PriceGrid = fg;
  // Edits are named from EditPrefix, the other widgets from Prefix, and the two differ on the sale
  // page: its fixed price edit is FeedSummerEdit while its summer heading is
  // SellingSummerHeadLabel. The grid keeps rows 0 and 1 for the fixed prices, 2 for the season
  // headings, 3 and 4 for the peak and off-peak prices; the consumption page adds its evolution in
  // row 5.
  const QString& e = t.EditPrefix;
  t.FixedEdit = AddEditRow(fg, 0, {"FixedFeedInTariff", toCapital}, TRowUnit::Later(), e + QStringLiteral("SummerEdit"), 10);
  t.WinterEdit = AddEditRow(fg, 1,
                            {t.Consumption ? "FixedConsumptionWinterTariff"
                             : pumping     ? "FixedSellingWinterPrice"
                                           : "FixedFeedInWinterTariff",
                             toCapital},
                            TRowUnit::Later(), e + QStringLiteral("WinterEdit"), 10);
  t.SummerHead = new QLabel(t.PriceBox);
  t.SummerHead->setObjectName(p + QStringLiteral("SummerHeadLabel"));
  SetCaption(t.SummerHead, {"Summer", toCapital});
  t.WinterHead = new QLabel(t.PriceBox);
  t.WinterHead->setObjectName(p + QStringLiteral("WinterHeadLabel"));
  SetCaption(t.WinterHead, {"Winter", toCapital});
  fg->addWidget(t.SummerHead, 2, 2);
  fg->addWidget(t.WinterHead, 2, 4);
  const auto priceRow = [&](int aRow, bool aPeak) {
    QLabel*& caption = aPeak ? t.PeakLabel : t.OffPeakLabel;
    caption = new QLabel(t.PriceBox);
    caption->setObjectName(p + (aPeak ? QStringLiteral("PeakTariffLabel") : QStringLiteral("OffPeakTariffLabel")));
    SetCaption(caption, {t.Consumption ? (aPeak ? "ConsPeak" : "ConsOffPeak") : (aPeak ? "PeakTariff" : "OffPeakTariff"),
                         toCapital});
    fg->addWidget(caption, aRow, 0);
    QLabel*& legend = aPeak ? t.PeakLegend : t.OffPeakLegend;
    legend = LegendPanel(t.PriceBox, p + (aPeak ? QStringLiteral("PeakLegendPanel") : QStringLiteral("OffPeakLegendPanel")),
                         aPeak ? kEcoPeakColour : kEcoOffPeakColour);
    fg->addWidget(legend, aRow, 1);
    for (const bool summer : {true, false}) {
      const QString name = e + (summer ? QStringLiteral("Summer") : QStringLiteral("Winter")) +
                           (aPeak ? QStringLiteral("PeakEdit") : QStringLiteral("OffPeakEdit"));
      QLineEdit* edit = NewEdit(name, 10, t.PriceBox);
      const int col = summer ? 2 : 4;
      fg->addWidget(edit, aRow, col);
      auto* u = new QLabel(t.PriceBox);
      u->setObjectName(name + QStringLiteral("Unit"));
      fg->addWidget(u, aRow, col + 1);
      // The index puts the season first and the peak second: 0 is summer peak, 1 summer off-peak,
      // 2 winter peak and 3 winter off-peak. Winter off-peak, for example, gives 2 + 1 = 3.
      // BindTariff and UpdateTariffPage address the edits and units by these fixed numbers, so a
      // change here must be made there too.
      const int k = (summer ? 0 : 2) + (aPeak ? 0 : 1);
      t.SplitEdits[static_cast<size_t>(k)] = edit;
      t.SplitUnits[static_cast<size_t>(k)] = u;
    }
  };
  priceRow(3, true);
  priceRow(4, false);
  fg->setColumnStretch(6, 1);
  aColumn->addWidget(t.PriceBox);
}

// The summer and winter months of a seasonal tariff: each month's pair is a choice of its own.
void TEcoEvaluationForm::BuildTariffMonthsBox(TTariffControls& t, QWidget* aPage, QVBoxLayout* aColumn) {
  const QString& p = t.Prefix;
  t.MonthsBox =
      NewCaptioned<QGroupBox>(*this, aPage, p + QStringLiteral("MonthsGroupB"), {"MonthsDefinition", toCapital});
  auto* mg = new QGridLayout(t.MonthsBox);
  auto* summer = new QLabel(t.MonthsBox);
  SetCaption(summer, {"Summer", toCapital});
  auto* winter = new QLabel(t.MonthsBox);
  SetCaption(winter, {"Winter", toCapital});
  mg->addWidget(summer, 1, 0);
  mg->addWidget(winter, 2, 0);
  for (int m = 1; m <= 12; ++m) {
    auto* head = new QLabel(UiText(kMonthKeys[m - 1], toCapital).left(1), t.MonthsBox);
    head->setAlignment(Qt::AlignCenter);
    mg->addWidget(head, 0, m);
    // Qt makes radio buttons exclusive among those with the same parent. A frame of its own for
    // each month thus gives twelve independent pairs; with the buttons directly in the box,
    // choosing one month's season would clear the choice of the other eleven.
    auto* frame = new QWidget(t.MonthsBox);
    frame->setObjectName(p + QStringLiteral("MonthFrame%1").arg(m));
    auto* fl = new QVBoxLayout(frame);
    fl->setContentsMargins(0, 0, 0, 0);
    for (const bool isSummer : {true, false}) {
      auto* b = new QRadioButton(frame);
      b->setObjectName(p + (isSummer ? QStringLiteral("SummerMonth%1RadioB") : QStringLiteral("WinterMonth%1RadioB")).arg(m));
      b->setToolTip(UiText(kMonthKeys[m - 1], toCapital) + QStringLiteral(": ") +
                    UiText(isSummer ? "Summer" : "Winter"));
      fl->addWidget(b);
      (isSummer ? t.SummerMonths : t.WinterMonths)[static_cast<size_t>(m - 1)] = b;
    }
    // The frame covers rows 1 and 2 of the month's column, which brings its upper button level
    // with the Summer caption and its lower one level with the Winter caption.
    mg->addWidget(frame, 1, m, 2, 1);
  }
  aColumn->addWidget(t.MonthsBox);
  t.MonthsBox->hide();  // until the page shows the tariff: a box it will not show takes no room
}

// The peak hours on the dial, and the periods they make.
void TEcoEvaluationForm::BuildTariffHoursBox(TTariffControls& t, QWidget* aPage, QVBoxLayout* aColumn) {
  const QString& p = t.Prefix;
  t.HoursBox = NewCaptioned<QGroupBox>(*this, aPage, p + QStringLiteral("HoursGroupB"), {"HoursDefinition", toCapital});
  auto* hg = new QGridLayout(t.HoursBox);
  // The dial is made before its view, which works on it by reference. A selected hour means a peak
  // hour: ColorSel takes the same colour as the peak legends, and the day is divided into one
  // value per hour. The callback keeps a pointer to the controls, which are members of the form
  // and so outlast this call.
  t.Dial = std::make_unique<THourDefPlot>(tPlotMode::pmBitMap, false);
  t.Dial->NValPerHour = 1;
  t.Dial->RadiusBase = 1.0;
  t.Dial->RadiusInc = 0.5;
  t.Dial->ColorSel = kEcoPeakColour;
  t.Dial->ColorUnsel = kEcoOffPeakColour;
  TTariffControls* tp = &t;
  t.DialView = new TTariffHourDial(t.HoursBox, *t.Dial, [this, tp] { CommitDial(*tp); });
  t.DialView->setObjectName(p + QStringLiteral("HourDefImage"));
  t.DialView->setMinimumSize(190, 190);
  t.DialView->setToolTip(UiText("PeakDefHelp") + QLatin1Char('\n') + UiText("OffPeakDefHelp"));
  hg->addWidget(t.DialView, 0, 0, 6, 1);
  auto* peakHead = new QLabel(t.HoursBox);
  SetCaption(peakHead, {"PeakTariff", toCapital});
  auto* offHead = new QLabel(t.HoursBox);
  SetCaption(offHead, {"OffPeakTariff", toCapital});
  hg->addWidget(LegendPanel(t.HoursBox, p + QStringLiteral("PeakHoursLegendPanel"), kEcoPeakColour), 0, 1);
  hg->addWidget(peakHead, 0, 2, 1, 2);
  hg->addWidget(LegendPanel(t.HoursBox, p + QStringLiteral("OffPeakHoursLegendPanel"), kEcoOffPeakColour), 0, 4);
  hg->addWidget(offHead, 0, 5, 1, 2);
  for (int kind = 0; kind < 2; ++kind)
    for (int k = 1; k <= kLabelledPeriods; ++k)
      for (int end = 0; end < 2; ++end) {
        auto* l = new QLabel(t.HoursBox);
        l->setObjectName(QStringLiteral("%1%2%3%4Label")
                             .arg(p, kind == 0 ? QStringLiteral("PeakHour") : QStringLiteral("OffPeakHour"))
                             .arg(k)
                             .arg(end == 0 ? QStringLiteral("Start") : QStringLiteral("End")));
        hg->addWidget(l, k, (kind == 0 ? 2 : 5) + end);
        // The labels lie in one flat array: eight places for the peak periods, then eight for the
        // off-peak ones, each period taking a start and an end. The end of the second off-peak
        // period is 1 * 8 + 1 * 2 + 1 = 11. The 8 leaves room for four periods, so
        // kLabelledPeriods cannot exceed 4 without changing it here and in UpdateTariffPage, which
        // computes the same places.
        t.PeriodLabels[static_cast<size_t>(kind * 8 + (k - 1) * 2 + end)] = l;
      }
  hg->setRowStretch(5, 1);
  hg->setColumnStretch(7, 1);
  aColumn->addWidget(t.HoursBox);
  t.HoursBox->hide();  // until the page shows the tariff: a box it will not show takes no room
}

// The summer and winter time changes the hours follow (one pair of dates for both tariffs).
void TEcoEvaluationForm::BuildTariffDstBox(TTariffControls& t, QWidget* aPage, QVBoxLayout* aColumn) {
  const QString& p = t.Prefix;
  // Not the key "Dst": its text is the meteo import's ("summer time in source"), wrong over a tariff's dates.
  t.DstBox = NewCaptioned<QGroupBox>(*this, aPage, p + QStringLiteral("DstGroupB"), {"UiEcoDst", toCapital});
  auto* dg = new QGridLayout(t.DstBox);
  t.UseDst = NewCaptioned<QCheckBox>(*this, t.DstBox, p + QStringLiteral("UseDstCheckB"), {"UseDst", toCapital});
  // The box beside its two dates, not above them: the tariff's right column fits a small screen.
  dg->addWidget(t.UseDst, 0, 0, 2, 1);
  const auto dateRow = [&](int aRow, const char* aKey, QComboBox*& bMonth, QComboBox*& bDay, const QString& aName) {
    auto* caption = new QLabel(t.DstBox);
    SetCaption(caption, {aKey, toCapital});
    dg->addWidget(caption, aRow, 1);
    bMonth = new QComboBox(t.DstBox);
    bMonth->setObjectName(p + aName + QStringLiteral("MonthCombo"));
    for (int m = 1; m <= 12; ++m) bMonth->addItem(UiText(kMonthKeys[m - 1], toCapital), m);
    caption->setBuddy(bMonth);
    dg->addWidget(bMonth, aRow, 2);
    // The day list stays empty here, unlike the month list, because its length depends on the
    // month chosen. FillTimeChangeDays fills it, and BindTariff calls that before it binds the
    // lists.
    bDay = new QComboBox(t.DstBox);
    bDay->setObjectName(p + aName + QStringLiteral("DayCombo"));
    dg->addWidget(bDay, aRow, 3);
  };
  dateRow(0, "WinterTimeStart", t.WinterMonth, t.WinterDay, QStringLiteral("Winter"));
  dateRow(1, "SummerTimeStart", t.SummerMonth, t.SummerDay, QStringLiteral("Summer"));
  dg->setColumnStretch(4, 1);
  aColumn->addWidget(t.DstBox);
  t.DstBox->hide();  // until the page shows the tariff: a box it will not show takes no room
}

void TEcoEvaluationForm::BuildTariffSeriesGroup(TTariffControls& t, QWidget* aPage, QVBoxLayout* aRight) {
  const QString& p = t.Prefix;
  t.CsvBox = new QGroupBox(aPage);
  t.CsvBox->setObjectName(p + QStringLiteral("HoursDefFromCSVGroupB"));
  auto* v = new QVBoxLayout(t.CsvBox);
  // The plot has one curve, numbered from 1, hence the index 1 here and in ShowTariffSeries. The
  // series itself is attached only there, once an imported tariff holds a price to show.
  t.CsvPlot = std::make_unique<TVarSimulPlot>(tPlotMode::pmBitMap, 1);
  t.CsvPlot->CurveType[1] = tCurveType::ctPaliers;
  t.CsvPlot->CurveTitle[1] = T("PeriodAvgPrice", toCapital);
  t.CsvPlot->TypeValP = vaMonth;
  // The plot keeps its position in this range object instead of in the visible scroll bar.
  // ShowTariffSeries copies the position to the real bar afterwards, so the plot decides where the
  // window ends up and the bar follows.
  t.CsvRange = std::make_unique<TScrollRange>();
  t.CsvPlot->DaysScrollBar = t.CsvRange.get();
  t.CsvView = new TPlotView(t.CsvBox, t.CsvPlot.get());
  t.CsvView->setObjectName(p + QStringLiteral("HourTariffPlotImage"));
  t.CsvView->setMinimumSize(320, 200);
  t.CsvView->setMaximumHeight(260);  // the page fits a small screen with its values group under the plot
  v->addWidget(t.CsvView, 1);
  t.CsvScroll = new QScrollBar(Qt::Horizontal, t.CsvBox);
  t.CsvScroll->setObjectName(p + QStringLiteral("HourlyTariffHorizScrollbar"));
  t.CsvScroll->setRange(1, 365);
  t.CsvScroll->setSingleStep(1);
  t.CsvScroll->setPageStep(30);
  v->addWidget(t.CsvScroll);
  TTariffControls* tp = &t;
  // A line step moves one window, a page step one month (the plot's own navigation); the bar then shows where
  // the window went.
  connect(t.CsvScroll, &QScrollBar::valueChanged, this, [this, tp](int aDay) {
    // The other controls are read back first, and a value that cannot be read stops the move. The
    // refresh that ends this handler sets the bar again through ShowTariffSeries, which blocks the
    // bar's signals; otherwise that would call this handler a second time.
    if (TransferController().RestoreVariables() != 0) return;
    tp->CsvPlot->OnChangeDayScrollB(aDay, false);
    Refresh();
  });
  auto* values = NewCaptioned<QGroupBox>(*this, t.CsvBox, p + QStringLiteral("CsvValuesGroupB"), {"Values", toCapital});
  auto* row = new QHBoxLayout(values);
  // The order matters: BindTariff gives these buttons the CsvStep values 1, 2 and 3 by their
  // place, and ShowTariffSeries reads them as hours, days and months. The same words serve as
  // object names and as caption keys.
  static constexpr std::array<const char*, 3> kSteps{"Hourly", "Daily", "Monthly"};
  auto* steps = new QWidget(values);
  steps->setObjectName(p + QStringLiteral("CsvStepFrame"));
  auto* sl = new QHBoxLayout(steps);
  sl->setContentsMargins(0, 0, 0, 0);
  for (size_t k = 0; k < kSteps.size(); ++k) {
    t.CsvSteps[k] = new QRadioButton(steps);
    t.CsvSteps[k]->setObjectName(p + QLatin1String(kSteps[k]) + QStringLiteral("RadioB"));
    SetCaption(t.CsvSteps[k], {kSteps[k], toCapital});
    sl->addWidget(t.CsvSteps[k]);
  }
  row->addWidget(steps);
  t.CsvDaysEdit = NewEdit(p + QStringLiteral("CsvDaysEdit"), 3, values);
  row->addWidget(t.CsvDaysEdit);
  row->addWidget(UpDownColumn(values, (p + QStringLiteral("CsvDaysUpDown")).toLatin1().constData(), t.CsvDaysUp,
                              t.CsvDaysDown));
  t.CsvDaysLabel = new QLabel(values);
  SetCaption(t.CsvDaysLabel, {"Days"});
  t.CsvDaysLabel->setBuddy(t.CsvDaysEdit);
  row->addWidget(t.CsvDaysLabel);
  row->addStretch(1);
  v->addWidget(values);
  aRight->addWidget(t.CsvBox);
  t.CsvBox->hide();  // until the page shows the tariff: a box it will not show takes no room
}

QWidget* TEcoEvaluationForm::BuildTariffPage(TTariffControls& t, const char* aPageName, const char* aPrintName,
                                             const char* aHelpName,
                                             const std::function<void(QWidget*, QVBoxLayout*)>& aFill) {
  auto* page = new QWidget(this);
  page->setObjectName(QLatin1String(aPageName));
  auto* h = new QHBoxLayout(page);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  h->addLayout(left, 1);
  h->addLayout(right, 1);
  auto* print = NewCaptioned<QCheckBox>(*this, page, aPrintName, {"ShowAnalysisInReport", toCapital});
  // The report's box and the tariff's help on one row: the page fits below the summaries of a small screen.
  auto* head = new QHBoxLayout;
  head->addWidget(print);
  head->addStretch(1);
  left->addLayout(head);
  // The shared groups are built before aFill runs, since the page's own function captions
  // t.KindBox and adds rows to the grids made there. It also runs before the stretches are added,
  // so a box it puts in the left column comes right under the prices and not at the bottom of the
  // page.
  BuildTariffGroups(t, page, left, right);
  aFill(page, left);
  left->addStretch(1);
  right->addStretch(1);
  auto* help = NewCaptioned<QPushButton>(*this, page, aHelpName, {"Help", toCapital});
  connect(help, &QPushButton::clicked, this, [this] { WHelp(kEcoTariffHelpTopic); });
  head->addWidget(help);
  return page;
}

QWidget* TEcoEvaluationForm::BuildSalePage() {
  // Without an open evaluation the kind is stNone, so the page is built as for a system that is
  // not connected to a grid: "no sale" is offered, while the import and the general sale
  // parameters are hidden.
  const tSystemType kind = fSession.IsOpen() ? fSession.Variant().GetSystemType() : stNone;
  fSaleToGrid = kind == stGrid || kind == stDCGrid;
  TTariffControls& t = fSaleTariff;
  // These four must be set before BuildTariffPage, as the builders choose captions and object
  // names from them and BindTariff numbers its bindings from IdBase. The two prefixes keep the
  // names of the two pages apart, which lookups by name rely on.
  t.Consumption = false;
  t.Prefix = QStringLiteral("Selling");
  t.EditPrefix = QStringLiteral("Feed");
  t.IdBase = kEcoSalePrintId;
  return BuildTariffPage(t, "SaleTab", "PrintReportCheckB", "TariffHelpBtn", [&](QWidget* page, QVBoxLayout* left) {
    // A grid system always sells, and only a grid system imports its tariff.
    SetCaption(t.KindBox,
               {!fSaleToGrid && kind == stBattery ? "PricingMethodMicroGrid" : "PricingMethod", toCapital});
    t.None->setVisible(!fSaleToGrid);
    t.Csv->setVisible(fSaleToGrid);
    if (IsOpenPumping()) {
      // The edit exists only for a pumping system. BindSale and UpdateSalePage therefore test the
      // pointer before they use it.
      fSoldWaterRatio = AddEditRow(static_cast<QGridLayout*>(t.KindBox->layout()), 3, {"SoldWaterRatio", toCapital},
                                   TRowUnit::Text(QStringLiteral("%")), QStringLiteral("SoldWaterRatioEdit"), 6);
    }
    auto* other = NewCaptioned<QGroupBox>(*this, page, "OtherParamsGroupB", {"OtherGeneralParams", toCapital});
    auto* og = new QGridLayout(other);
    AddEditRow(og, 0, {"AnnTariffVariation", toCapital}, TRowUnit::Text(QStringLiteral("%/") + UiText("Year")),
               QStringLiteral("SaleTariffEvolEdit"), 6);
    AddEditRow(og, 1, {"TariffWarDuration", toCapital}, "Years", QStringLiteral("WarrantyDurationEdit"), 5);
    AddEditRow(og, 2, {"TariffDropAfterWar", toCapital}, TRowUnit::Text(QStringLiteral("%")),
               QStringLiteral("SaleDropEdit"), 6);
    AddEditRow(og, 3, {"AnnConnectionTax", toCapital}, TRowUnit::Later(), QStringLiteral("ConnectionTaxEdit"), 10);
    // For another system the box is hidden rather than left out: BindSale finds its edits by name
    // and binds them whatever the system is, so they have to exist.
    other->setVisible(fSaleToGrid);
    left->addWidget(other);
  });
}

QWidget* TEcoEvaluationForm::BuildConsumptionPage() {
  TTariffControls& t = fConsTariff;
  t.Consumption = true;
  t.Prefix = QStringLiteral("Consumption");
  t.EditPrefix = QStringLiteral("Consumption");
  t.IdBase = kEcoConsPrintId;
  return BuildTariffPage(t, "EconomyTab", "PrintReport3CheckB", "ConsumptionTariffHelpBtn",
                         [&](QWidget*, QVBoxLayout*) {
                           SetCaption(t.KindBox, {"PricingMethod", toCapital});
                           // The tariff's yearly evolution, at the bottom of its prices.
                           AddEditRow(t.PriceGrid, 5, {"AnnTariffVariation", toCapital},
                                      TRowUnit::Text(QStringLiteral("%/") + UiText("Year")),
                                      QStringLiteral("ConsTariffEvolEdit"), 6);
                         });
}

// ---- Bindings ----

void TEcoEvaluationForm::BindTariff(TTariffControls& t) {
  TTransferController& c = TransferController();
  TEcoEvaluation& e = fSession.Eco();
  // f holds pointers to the fields of this page's tariff within the evaluation, which lets one
  // function bind both pages. The lambdas for the tariff type copy f, because they are called long
  // after this function has returned.
  const TTariffFields f = TariffFieldsOf(e, t.Consumption);
  // Identifiers are offsets from the page's base: 1 for the type, 4 to 6 the options, 7 to 12 the
  // prices, 17 to 21 the time changes, 31 to 42 the summer months, 51 to 62 the winter months, 70
  // to 73 the display of the series. The base itself is the report's check box. A new binding
  // needs an offset outside these ranges.
  const int b = t.IdBase;
  AddRecRadioEnumT<tTariffType>(c, b + 1, [f] { return *f.Type; }, [f](tTariffType v) { *f.Type = v; },
                                t.Fixed->parentWidget(), t.Kind);
  c.AddRecBoolean(b + 4, *f.Hourly, t.Hourly);
  c.AddRecBoolean(b + 5, *f.Seasonal, t.Seasonal);
  c.AddRecBoolean(b + 6, *f.Csv, t.Csv);
  // The fixed price and the summer peak one are one field, and so are the fixed winter and winter peak ones: the
  // price typed before the tariff was split is kept. Only the edit shown is read back.
  // From 0 to kEcoMaxTariff: the evaluation's check refuses any other price, so the edit refuses it where it is
  // typed rather than at OK.
  const TEditFormat price{.NCar = 10, .NDec = 5, .Min = 0, .Max = kEcoMaxTariff, .Options = tcoMoney};
  c.AddRecReal(b + 7, price, *f.SummerPeak, t.FixedEdit);
  c.AddRecReal(b + 8, price, *f.WinterPeak, t.WinterEdit);
  c.AddRecReal(b + 9, price, *f.SummerOffPeak, t.SplitEdits[1]);
  c.AddRecReal(b + 10, price, *f.SummerPeak, t.SplitEdits[0]);
  c.AddRecReal(b + 11, price, *f.WinterOffPeak, t.SplitEdits[3]);
  c.AddRecReal(b + 12, price, *f.WinterPeak, t.SplitEdits[2]);
  FillTimeChangeDays();  // every list holds its items before the first check of the controls
  c.AddRecBoolean(b + 17, e.UseDaylightSavingTime, t.UseDst);
  AddRecComboVar(c, b + 18, e.WinterTimeStartMonth, t.WinterMonth);
  AddRecComboVar(c, b + 19, e.WinterTimeStartDay, t.WinterDay);
  AddRecComboVar(c, b + 20, e.SummerTimeStartMonth, t.SummerMonth);
  AddRecComboVar(c, b + 21, e.SummerTimeStartDay, t.SummerDay);
  for (int m = 1; m <= 12; ++m) {
    // MonthType is indexed by the month number, the button arrays from 0. Both buttons of a month
    // are bound to the same byte, which is 1 for summer and 2 for winter. July, for example, uses
    // MonthType[7] with SummerMonths[6] and WinterMonths[6], under b + 37 and b + 57.
    uint8_t& type = (*f.MonthType)[static_cast<size_t>(m)];
    AddRecRadioButtonVar<uint8_t>(c, b + 30 + m, uint8_t{1}, type, t.SummerMonths[static_cast<size_t>(m - 1)]);
    AddRecRadioButtonVar<uint8_t>(c, b + 50 + m, uint8_t{2}, type, t.WinterMonths[static_cast<size_t>(m - 1)]);
  }
  // How the imported series is shown: the dialog's own state, not the evaluation's.
  for (int k = 1; k <= 3; ++k)
    AddRecRadioButtonVar<int>(c, b + 69 + k, k, t.CsvStep, t.CsvSteps[static_cast<size_t>(k - 1)]);
  c.AttachUpDown(c.AddRecInt(b + 73, 1, 93, t.CsvDays, t.CsvDaysEdit), t.CsvDaysUp, t.CsvDaysDown, 1, true);
}

void TEcoEvaluationForm::BindSale() {
  TTransferController& c = TransferController();
  TEcoEvaluation& e = fSession.Eco();
  // PrintFinancial is one field bound to a check box on each of the two pages, so ticking it on
  // one page applies to the other as well.
  c.AddRecBoolean(kEcoSalePrintId, e.PrintFinancial, Named<QCheckBox>("PrintReportCheckB"));
  BindTariff(fSaleTariff);
  // A tax from 0 to kEcoMaxAmount, the bounds of the evaluation's check (as the prices').
  c.AddRecReal(kEcoConnectionTaxId, {.NCar = 10, .NDec = 3, .Min = 0, .Max = kEcoMaxAmount, .Options = tcoMoney}, e.ConnectionTax,
               Named<QLineEdit>("ConnectionTaxEdit"));
  // Within ±100 %/year, as the evaluation's check wants it: refused where it is typed rather than at OK.
  c.AddRecReal(kEcoSaleEvolId, {.NCar = 6, .NDec = 2, .Min = -100, .Max = 100, .Mult = 100}, e.SaleTariffEvol,
               Named<QLineEdit>("SaleTariffEvolEdit"));
  AddRecIntVar(c, kEcoWarrantyId, 1, kEcoMaxYears, e.Warranty_Duration, Named<QLineEdit>("WarrantyDurationEdit"));
  // The evaluation keeps the drop as a fraction while the edit shows percent, which is what the
  // factor of 100 is for: 0.2 is edited as 20. The yearly evolution and the sold share of the
  // water are handled the same way.
  c.AddRecReal(kEcoSaleDropId, {.NCar = 6, .NDec = 1, .Min = -100, .Max = 100, .Mult = 100}, e.SaleDrop_AfterWarr,
               Named<QLineEdit>("SaleDropEdit"));
  if (fSoldWaterRatio != nullptr)
    c.AddRecReal(kEcoSoldWaterRatioId, {.NCar = 6, .NDec = 0, .Min = 0, .Max = 100, .Mult = 100}, e.SoldWaterRatio,
                 fSoldWaterRatio);
}

void TEcoEvaluationForm::BindConsumption() {
  TTransferController& c = TransferController();
  TEcoEvaluation& e = fSession.Eco();
  c.AddRecBoolean(kEcoConsPrintId, e.PrintFinancial, Named<QCheckBox>("PrintReport3CheckB"));
  BindTariff(fConsTariff);
  // No limits: any yearly evolution of the consumption tariff is taken (both limits 0).
  c.AddRecReal(kEcoConsEvolId, {.NCar = 6, .NDec = 2, .Mult = 100}, e.ConsTariffEvol,
               Named<QLineEdit>("ConsTariffEvolEdit"));
}

// ---- Refresh ----

tTariffSender TEcoEvaluationForm::TariffSenderOf(const QWidget* aSender, const TTariffControls& t) const {
  // The sender may be a single button or the frame that stands for the whole choice. The frame
  // counts as "variable" when that button is checked, so this case is tested first; any frame left
  // for the next test means fixed. "No sale" is reported as fixed too, since like a fixed tariff
  // it has no hourly, seasonal or imported part.
  const bool cons = t.Consumption;
  const QWidget* frame = t.Fixed->parentWidget();
  if (aSender == t.Variable || (aSender == frame && t.Variable->isChecked()))
    return cons ? tTariffSender::ConsVariable : tTariffSender::SaleVariable;
  if (aSender == t.Fixed || aSender == frame || (t.None != nullptr && aSender == t.None))
    return cons ? tTariffSender::ConsFixed : tTariffSender::SaleFixed;
  if (aSender == t.Csv) return cons ? tTariffSender::ConsCsv : tTariffSender::SaleCsv;
  if (aSender == t.Hourly || aSender == t.Seasonal)
    return cons ? tTariffSender::ConsHourlyOrSeasonal : tTariffSender::SaleHourlyOrSeasonal;
  return tTariffSender::None;
}

tTariffSender TEcoEvaluationForm::SenderOfTariff() const {
  // The cast is needed only because TransferController() is not const; the sender is read and
  // nothing is changed. A control belongs to one page at most, so it makes no difference to the
  // result that the sale page is asked first.
  const QWidget* s = const_cast<TEcoEvaluationForm*>(this)->TransferController().ActualSender();
  if (s == nullptr) return tTariffSender::None;
  const tTariffSender sale = TariffSenderOf(s, fSaleTariff);
  return sale != tTariffSender::None ? sale : TariffSenderOf(s, fConsTariff);
}

void TEcoEvaluationForm::CommitDial(TTariffControls& t) {
  if (!fSession.IsOpen()) return;
  const TTariffFields f = TariffFieldsOf(fSession.Eco(), t.Consumption);
  // The dial is loaded from HourType only while the tariff is hourly. Committing it in another
  // state could overwrite the stored hours with what the dial happens to hold, for instance when
  // the pointer merely leaves it. Past this guard the hours are stored before the other controls
  // are read back, so they are kept even if one of those holds a value that is refused.
  if (ActivePage() != (t.Consumption ? tEcoPage::Economy : tEcoPage::Sale) || !*f.Hourly) return;
  SetHourTypes(t.Dial->HoursDef[1], *f.HourType);
  // The dial started this refresh, not the control touched before it.
  TransferController().SetActualSender(t.DialView);
  if (TransferController().RestoreVariables() != 0) return;
  Refresh();
}

void TEcoEvaluationForm::FillTimeChangeDays() {
  TEcoEvaluation& e = fSession.Eco();
  // The days of the time-change months; a day the month has not is its last one. Both pages show the same dates.
  for (TTariffControls* t : {&fSaleTariff, &fConsTariff}) {
    if (t->WinterDay == nullptr) continue;
    for (const auto& [month, day, list] : {std::tuple{&e.WinterTimeStartMonth, &e.WinterTimeStartDay, t->WinterDay},
                                           std::tuple{&e.SummerTimeStartMonth, &e.SummerTimeStartDay, t->SummerDay}}) {
      // The day is corrected in the evaluation itself, before the list is looked at. If the month
      // changes from March to April with day 31 stored, n is 30 and the day becomes 30. The second
      // page then finds the day already within range.
      const int n = DaysInMonth(*month);
      *day = std::clamp(*day, 1, n);
      // The items depend only on the number of days, so going from March to May keeps the list as
      // it is. When it is rebuilt, its signals are blocked: clearing and filling move the current
      // item, which would otherwise pass for a choice by the user. The list then stands on its
      // first day until the bindings show the stored one.
      if (list->count() == n) continue;
      const QSignalBlocker quiet(list);
      list->clear();
      for (int d = 1; d <= n; ++d) list->addItem(QString::number(d), d);
    }
  }
}

void TEcoEvaluationForm::UpdateTariffPage(TTariffControls& t) {
  TEcoEvaluation& e = fSession.Eco();
  const TTariffFields f = TariffFieldsOf(e, t.Consumption);
  const bool variable = *f.Type == taVariable;
  // Only a variable tariff may have options. They are cleared in the evaluation and not just on
  // the page, and before H, S and C are copied from it, so everything below can rely on the three
  // being false for a fixed tariff or no sale.
  if (!variable) *f.Hourly = *f.Seasonal = *f.Csv = false;
  const bool H = *f.Hourly, S = *f.Seasonal, C = *f.Csv;
  const bool pumping = IsOpenPumping();
  for (QCheckBox* b : {t.Hourly, t.Seasonal, t.Csv}) b->setEnabled(variable);
  t.PriceBox->setVisible(*f.Type != taNone && !C);
  t.MonthsBox->setVisible(S && !C);
  if (QLabel* l = RowCaption(t.FixedEdit)) {
    const char* key = t.Consumption ? (S ? "FixedConsumptionSummerTariff" : "FixedConsumptionTariff")
                      : pumping     ? (S ? "FixedSellingSummerPrice" : "FixedSellingPrice")
                                    : (S ? "FixedFeedInSummerTariff" : "FixedFeedInTariff");
    SetCaption(l, {key, toCapital});
  }
  if (H) {
    // The dial and the labels are both rebuilt from HourType. The labels are hidden first because
    // the new hours may make fewer periods than the old ones, and a leftover label would show a
    // period that is gone.
    t.Dial->HoursDef[1] = PeakBitsOf(*f.HourType);
    for (QLabel* l : t.PeriodLabels) l->hide();
    for (const TTariffPeriod& period : TariffPeriods(*f.HourType)) {
      if (period.Number > kLabelledPeriods) continue;  // painted on the dial, not labelled
      // These are the places BuildTariffHoursBox gave the labels, with period numbers from 1: the
      // second peak period has its start at 0 + 2 = 2 and its end at 3, the first off-peak period
      // at 8 and 9.
      const size_t at = static_cast<size_t>((period.Type == kPeakHour ? 0 : 8) + (period.Number - 1) * 2);
      t.PeriodLabels[at]->setText(TariffQ(PeriodStartText(period.Start)));
      t.PeriodLabels[at + 1]->setText(TariffQ(PeriodEndText(period.End)));
      t.PeriodLabels[at]->show();
      t.PeriodLabels[at + 1]->show();
    }
    t.DialView->Redraw();
  }
  // Time changes matter only where the price depends on the hour of the day, so the box appears
  // for an hourly or an imported tariff. The dates stay visible but disabled while the time change
  // is not used.
  t.DstBox->setVisible(H || C);
  for (QComboBox* l : {t.WinterMonth, t.WinterDay, t.SummerMonth, t.SummerDay}) l->setEnabled(e.UseDaylightSavingTime);
  // The edits follow the options: a plain tariff shows the fixed price, a seasonal one adds the
  // winter price, an hourly one shows peak and off-peak, and both options together show all four.
  // Hourly without seasons uses the summer pair for the whole year, so the season headings are
  // hidden then.
  SetControlsVisible({RowCaption(t.FixedEdit), t.FixedEdit, RowUnit(t.FixedEdit)}, !H && !C);
  SetControlsVisible({RowCaption(t.WinterEdit), t.WinterEdit, RowUnit(t.WinterEdit)}, S && !H && !C);
  t.HoursBox->setVisible(H);
  SetControlsVisible({t.SplitEdits[0], t.SplitUnits[0], t.SplitEdits[1], t.SplitUnits[1], t.PeakLabel,
                      t.OffPeakLabel, t.PeakLegend, t.OffPeakLegend},
                     H);
  SetControlsVisible({t.SplitEdits[2], t.SplitUnits[2], t.SplitEdits[3], t.SplitUnits[3], t.SummerHead,
                      t.WinterHead},
                     H && S);
  const QString unit = TariffQ(e.Currency + "/" + TUnits::UName(pumping ? uim3 : uikWh));
  for (QLineEdit* edit : {t.FixedEdit, t.WinterEdit})
    if (QLabel* u = RowUnit(edit)) u->setText(unit);
  for (QLabel* u : t.SplitUnits) u->setText(unit);
  // The imported series: its file read only for the option, its plot only once it holds a price.
  t.ImportBtn->setVisible(!t.Csv->isHidden());
  // isHidden() tells whether the check box itself was hidden, as BuildSalePage does for a system
  // without grid. isVisible() would also be false while the page is not the one on screen, and the
  // buttons would then be hidden for the wrong reason.
  t.CsvHelpBtn->setVisible(!t.Csv->isHidden());
  t.ImportBtn->setEnabled(C);
  const std::vector<double>& series = t.Consumption ? e.ConsumptionHourlyCSVTariff : e.SellingHourlyCSVTariff;
  // An empty series has no largest element to read, hence the test before it. A series of zeros
  // counts as no tariff, and its plot stays hidden even with the option ticked.
  const bool priced = !series.empty() && *std::max_element(series.begin(), series.end()) > 0;
  t.CsvBox->setVisible(C && priced);
  t.CsvBox->setTitle(UiText(t.Consumption ? "DailyHourlyConsumptionPrice" : "DailyHourlyFeedIn", toCapital) +
                     QStringLiteral(" (") + TariffQ(e.Currency + "/" + TUnits::UName(uikWh)) + QLatin1Char(')'));
  if (C && priced) ShowTariffSeries(t, series);
  // A price typed puts the financial analysis into the printed report.
  const QWidget* s = TransferController().ActualSender();
  if (s != nullptr && (s == t.FixedEdit || s == t.WinterEdit ||
                       std::find(t.SplitEdits.begin(), t.SplitEdits.end(), s) != t.SplitEdits.end()))
    e.PrintFinancial = true;
}

void TEcoEvaluationForm::ShowTariffSeries(TTariffControls& t, const std::vector<double>& aValues) {
  // Hours start a day's window, days a month's; the days chosen only matter for them.
  const QWidget* s = TransferController().ActualSender();
  // The days are set only when the step's button is what started this refresh. On a later refresh
  // the sender is another control, so a number of days typed after choosing the step is kept.
  if (s == t.CsvSteps[0]) t.CsvDays = 1;
  if (s == t.CsvSteps[1]) t.CsvDays = 30;
  SetControlsVisible({t.CsvDaysEdit, t.CsvDaysUp->parentWidget(), t.CsvDaysLabel, t.CsvScroll}, t.CsvStep != 3);
  // Building the series again is needed only when the prices differ from those last shown, and
  // CsvShown keeps a copy to compare with. Scrolling or changing the step thus reuses the series.
  if (!t.CsvSeries || t.CsvShown != aValues) {
    // The plot reads a series of the year the prices were mapped onto, averaged over days and months.
    t.CsvSeries = std::make_unique<TVarSimul>(nullptr, nullptr, viTariff);
    t.CsvSeries->UsessmWord = false;
    t.CsvSeries->StandardInit(1990);
    t.CsvSeries->VarMode = vmAver;
    t.CsvSeries->VarType = tUnitVarType::vtPriceKWh;
    // The shorter of the two lengths limits the copy, so neither the series nor the vector is read
    // or written past its end. Hours count from 1 in the series and from 0 in the vector: hour 1
    // takes aValues[0].
    const int n = std::min(t.CsvSeries->NValHor, static_cast<int>(aValues.size()));
    for (int h = 1; h <= n; ++h) t.CsvSeries->SetValHorSingle(h, aValues[static_cast<size_t>(h - 1)]);
    // This comes after the last hour is set, as the daily and monthly values are made from the
    // hourly ones. They have to be averages, hence vmAver above: a price of 0.2 over 24 hours is
    // 0.2 for the day, where a sum would give 4.8.
    t.CsvSeries->AccumAllData();
    t.CsvShown = aValues;
  }
  TVarSimulPlot& plot = *t.CsvPlot;
  // The pointer is set on each call because the series above may just have been replaced, and the
  // plot would otherwise keep the address of the deleted one.
  plot.VarSimulP[1] = t.CsvSeries.get();
  plot.TypeValP = t.CsvStep == 1 ? vaHour : t.CsvStep == 2 ? vaDay : vaMonth;
  plot.NDaysPlot = t.CsvDays;
  t.CsvView->Invalidate();
  // Both calls below can change the bar's value, and its handler would start another refresh from
  // within this one. The last start day leaves room for a full window in 365 days: with 30 days
  // the maximum is 336, and the window covers days 336 to 365. The maximum is set before the
  // value, which Qt limits to the current range.
  const QSignalBlocker quiet(t.CsvScroll);
  t.CsvScroll->setMaximum(std::max(1, 366 - t.CsvDays));
  t.CsvScroll->setValue(t.CsvRange->Position);
}

void TEcoEvaluationForm::OnImportTariff(bool aConsumption) {
  // What is typed on the page is read back before the dialog opens, since the import ends with a
  // refresh that shows the evaluation's values again. If a control holds a value that is refused,
  // no file is asked for.
  if (TransferController().RestoreVariables() != 0) return;
  QString path;
  // When ChooseTariffFile is set it supplies the path and no dialog is opened. In both cases an
  // empty path means that nothing was chosen, and the tariff stays as it is.
  if (ChooseTariffFile) {
    path = ChooseTariffFile(aConsumption);
  } else {
    TCustomOpenDialogVista d(this);
    d.Title = UiText(aConsumption ? "DailyConsumptionHourlyFile" : "DailyHourlyFile", toCapital);
    d.DefaultFolder = QString::fromStdString(UserHourlyParamsDir());
    d.FileName = fTariffParams && !fTariffParams->FileName.empty() ? TariffQ(fTariffParams->FileName)
                                                                   : QStringLiteral("*.CSV");
    d.FileTypes = UiText("ParameterFiles", toCapital) + QStringLiteral(" (*.CSV *.csv)");
    if (d.Execute()) path = d.FileName;
  }
  if (path.isEmpty()) return;
  ImportTariffFile(aConsumption, path);
}

void TEcoEvaluationForm::ImportTariffFile(bool aConsumption, const QString& aPath) {
  namespace fs = std::filesystem;
  if (!fSession.IsOpen()) return;
  TEcoEvaluation& e = fSession.Eco();
  // The parameters are created at the first import and kept, so the next dialog can propose the
  // name of the file used last. Both tariffs share this object.
  if (!fTariffParams) fTariffParams = std::make_unique<THourlyParams>(nullptr, viTariff);
  THourlyParams& p = *fTariffParams;
  const fs::path file = fs::path(aPath.toStdString());
  p.DataState = 0;
  p.ParSimulH->UsessmWord = false;
  p.StoreMode = 2;
  p.FileName = file.filename().string();
  p.PathName = file.parent_path().string();
  // The prices come in the evaluation's currency, by the rates of the list as it is now.
  TCurrencies list;
  {
    std::lock_guard lock(ProgramCurrenciesLock());
    // The list is copied under the lock, and the file is read after the lock is released. Other
    // users of the program's currencies do not wait for the reading, and the rates cannot change
    // in the middle of it.
    list = ProgramCurrencies();
  }
  const tErrorRec r = ReadTariffFile(p, list, e.Currency);
  // A warning is treated like an error here: the message is shown and SetTariffSeries is not
  // called, so the series imported earlier remains in the evaluation.
  if (!r.HasNoErrorOrWarning()) {
    UiMessages().Tell(this, TariffQ(T("ErrorWhileReadingFileXX", {p.FileName, r.DisplayStr(0)})),
                      UiText("Error", toCapital), mtWarning);
  } else {
    e.SetTariffSeries(aConsumption, *p.ParSimulH);
  }
  // The control touched before the import must not count as the sender of this refresh. If it were
  // a price edit, UpdateTariffPage would switch the report's analysis on; if it were a step
  // button, ShowTariffSeries would reset the number of days.
  TransferController().ClearActualSender();
  Refresh();
}

void TEcoEvaluationForm::UpdateSalePage() {
  UpdateTariffPage(fSaleTariff);
  TEcoEvaluation& e = fSession.Eco();
  // With "no sale" there is no water to share out, so the ratio cannot be edited; its value stays
  // in the evaluation for when a tariff is chosen again.
  if (fSoldWaterRatio != nullptr) fSoldWaterRatio->setEnabled(e.SellingPriceType != taNone);
  if (QLabel* u = RowUnit(Named<QLineEdit>("ConnectionTaxEdit")))
    u->setText(TariffQ(e.Currency) + QLatin1Char('/') + UiText("Year"));
}

void TEcoEvaluationForm::UpdateConsumptionPage() { UpdateTariffPage(fConsTariff); }

}  // namespace tarvik::ui
