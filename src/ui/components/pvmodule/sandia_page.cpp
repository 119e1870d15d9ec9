/*
 * Offers a list of Sandia modules as a combo box with columns under its own title grid, and a page
 * that sets the Sandia parameters beside the module's own values with two correction plots. In the
 * list, the title grid holds the column widths: filling it or dragging a title leads to
 * ApplyWidths, which copies them to the open list and the closed box. In the page, the constructor
 * only builds widgets, DefVar binds the air mass controls and makes the plots, and StoreVar fills
 * in the values. StoreVar also writes SandiaAirMassPC to the module, so DefVar must have loaded it
 * first.
 */
#include "ui/components/pvmodule/sandia_page.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "base/databases/database_list.h"

#include "components/pv_module/pv_module.h"
#include "base/objects/sort_object.h"
#include "components/pv_module/sandia_module.h"
#include "plot/content/module_plots.h"
#include "ui/components/common/model_image.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_text.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

// The closed box shows its current row in the title grid's columns, as the open list does.
class TSandiaChoiceCombo : public QComboBox {
 public:
  explicit TSandiaChoiceCombo(QWidget* aParent) : QComboBox(aParent) {}
  // Pixel widths in column order, given by ApplyWidths. While it is empty, paintEvent draws the
  // frame and arrow but no text.
  std::vector<int> Widths;

 protected:
  // The style draws the frame and arrow, then the loop draws the current row cell by cell, with
  // its own elision in each column.
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    p.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // The option carries no text, so the row's text comes only from the loop below.
    opt.currentText.clear();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    const int row = currentIndex();
    // An empty list has current index -1: the box stays blank.
    if (row < 0 || model() == nullptr) return;
    const int nCol = std::min(model()->columnCount(), static_cast<int>(Widths.size()));
    int x = field.left();
    for (int c = 0; c < nCol && x < field.right(); ++c) {
      // The last column takes what is left of the field, whatever its own width. With Widths 80
      // and 120 and a field from 3 to 250, the columns run from 3 to 83 and from 83 to 250; the
      // first one's text gets 76 pixels after the margins.
      const int right = c + 1 == nCol ? field.right() : std::min(field.right(), x + Widths[static_cast<size_t>(c)]);
      const QRect r(x + 2, field.top(), std::max(0, right - x - 4), field.height());
      const QString text = model()->index(row, c).data().toString();
      p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(text, Qt::ElideRight, r.width()));
      x = right;
    }
  }
};

}  // namespace

// The header stands alone above the box, with a model (fTitles) that holds titles and no rows; the
// rows are in fRows, shared by the box and its list. Nothing is selectable until Fill has run.
TSandiaChoice::TSandiaChoice(QWidget* aParent) : QWidget(aParent) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  fTitles = new QStandardItemModel(this);
  fGrid = new QHeaderView(Qt::Horizontal, this);
  fGrid->setObjectName(QStringLiteral("SandiaStringGrid"));
  fGrid->setModel(fTitles);
  fGrid->setSectionsClickable(false);
  fGrid->setStretchLastSection(false);
  // One line of titles (a header alone would take the height of the row it stands in).
  fGrid->setFixedHeight(fGrid->fontMetrics().height() + 8);
  fRows = new QStandardItemModel(this);
  auto* combo = new TSandiaChoiceCombo(this);
  combo->setObjectName(QStringLiteral("SandiaAssocComboB"));
  fCombo = combo;
  fCombo->setModel(fRows);
  // A plain tree: the drop-down list of a combo box, read only and without a header, where the shared tree's
  // filters and editors cannot be reached.
  fView = new QTreeView(fCombo);
  fView->setHeaderHidden(true);
  fView->setRootIsDecorated(false);
  fView->setUniformRowHeights(true);
  fView->setAllColumnsShowFocus(true);
  fView->setSelectionBehavior(QAbstractItemView::SelectRows);
  fView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The combo box takes ownership of the view and gives it its own model, so fView gets no
  // setModel here.
  fCombo->setView(fView);
  v->addWidget(fGrid);
  v->addWidget(fCombo);
  // A title dragged by the user moves the columns of the list and of the closed box with it.
  connect(fGrid, &QHeaderView::sectionResized, this, [this] { ApplyWidths(); });
}

// Replaces titles and rows, and makes the row whose Object is aCurrent the current one. Item texts
// are split at semicolons: with three columns, "A;B" gives A, B and an empty cell, while a fourth
// field would be dropped.
void TSandiaChoice::Fill(const TListColBox& aBox, int aCurrent) {
  const int nCol = std::max(1, aBox.NColDef);
  {
    // Clearing and refilling moves the current index; blocked, the box does not announce that as a
    // choice. The models still signal, so the box follows its rows.
    const QSignalBlocker block(fCombo);
    fTitles->clear();
    fRows->clear();
    QStringList titles;
    for (int c = 0; c < nCol; ++c)
      titles << (c < static_cast<int>(aBox.Titles.size()) ? QString::fromStdString(aBox.Titles[static_cast<size_t>(c)]).trimmed()
                                                           : QString());
    // clear() has removed the columns too, so their count is set again before the labels.
    fTitles->setColumnCount(nCol);
    fTitles->setHorizontalHeaderLabels(titles);
    fRows->setColumnCount(nCol);
    int current = 0;
    for (const TListItem& item : aBox.Items) {
      QStringList fields = QString::fromStdString(item.Text).split(QLatin1Char(';'));
      QList<QStandardItem*> cells;
      for (int c = 0; c < nCol; ++c) {
        auto* cell = new QStandardItem(c < fields.size() ? fields[c].trimmed() : QString());
        // Every cell carries the item's Object, though ObjectOfRow reads it from the first column
        // only.
        cell->setData(item.Object, Qt::UserRole);
        cells << cell;
      }
      // The row count before appending is the index this row will get. An aCurrent of 0 or less,
      // or one not found, leaves the first row current; if several items share the Object, the
      // last one wins.
      if (item.Object == aCurrent && aCurrent > 0) current = fRows->rowCount();
      fRows->appendRow(cells);
    }
    fCombo->setCurrentIndex(fRows->rowCount() > 0 ? current : -1);
  }
  // Each column as wide as the list asks, or as its widest text when that is wider: no value is cut short.
  const QFontMetrics fm = fCombo->fontMetrics();
  for (int c = 0; c < nCol; ++c) {
    // The asked widths are shifted by one: column c reads entry c + 1, and entry 0 is not used.
    // With ColWidths {0, 150}, column 0 asks for 150 and column 1, having no entry, starts from
    // 80.
    const int asked = c + 1 < static_cast<int>(aBox.ColWidths.size()) ? aBox.ColWidths[static_cast<size_t>(c) + 1] : 0;
    int w = std::max(asked > 0 ? asked : 80, fGrid->sectionSizeHint(c));
    for (int r = 0; r < fRows->rowCount(); ++r) w = std::max(w, fm.horizontalAdvance(Cell(r, c)) + 12);
    fGrid->resizeSection(c, w);
  }
  // A section already at its width emits no signal when resized, so the widths are applied once
  // more for that case.
  ApplyWidths();
}

int TSandiaChoice::ColumnCount() const { return fRows->columnCount(); }

// Answers 0 for a row out of range, including the -1 of an empty box, so 0 stands for no choice.
int TSandiaChoice::ObjectOfRow(int aRow) const {
  if (aRow < 0 || aRow >= fRows->rowCount()) return 0;
  return fRows->index(aRow, 0).data(Qt::UserRole).toInt();
}

QString TSandiaChoice::Cell(int aRow, int aColumn) const { return fRows->index(aRow, aColumn).data().toString(); }

// Read from the title grid rather than from the list's ColWidths, so that widths the user dragged
// are included.
std::vector<int> TSandiaChoice::ColumnWidths() const {
  std::vector<int> w;
  for (int c = 0; c < fTitles->columnCount(); ++c) w.push_back(fGrid->sectionSize(c));
  return w;
}

void TSandiaChoice::ApplyWidths() {
  const std::vector<int> w = ColumnWidths();
  for (int c = 0; c < static_cast<int>(w.size()); ++c) fView->setColumnWidth(c, w[static_cast<size_t>(c)]);
  // The cast holds because the constructor puts nothing but a TSandiaChoiceCombo in fCombo.
  static_cast<TSandiaChoiceCombo*>(fCombo)->Widths = w;
  // The box, its list and the grid as wide as the columns (and the box's arrow).
  const int total = std::accumulate(w.begin(), w.end(), 0);
  fGrid->setMinimumWidth(total);
  fCombo->setMinimumWidth(total + 24);
  fView->setMinimumWidth(total);
  fCombo->update();
}

// Both limits apply to the size of the difference and are strict. With limits 0.01 and 0.02, a
// difference of -0.015 is shown but not red, 0.03 is red, and exactly 0.01 stays hidden. A red
// limit of 0 means the row is never red.
TSandiaRowShow SandiaRowShow(double aDiff, double aShowAbove, double aRedAbove) {
  TSandiaRowShow s;
  s.Shown = std::fabs(aDiff) > aShowAbove;
  s.Red = s.Shown && aRedAbove > 0 && std::fabs(aDiff) > aRedAbove;
  return s;
}

TSandiaPage::TSandiaPage(QWidget* aParent, TPVModule& aModule, TTransferController& aController)
    : TPVModuleSubPage(aParent, aModule, aController) {
  setObjectName(QStringLiteral("SandiaParamTab"));
  auto* h = new QHBoxLayout(this);
  fGeneralBox = new QGroupBox(this);
  fGeneralBox->setObjectName(QStringLiteral("SandiaGeneralBox"));
  auto* g = new QGridLayout(fGeneralBox);
  // The module's column titled over its values: its value shows only where it differs from the Sandia one.
  fTarvikTitle = new QLabel(this);
  fTarvikTitle->setObjectName(QStringLiteral("TarvikModuleLabel"));
  fTarvikDiffTitle = new QLabel(this);
  fTarvikDiffTitle->setObjectName(QStringLiteral("TarvikModuleDiffLabel"));
  g->addWidget(fTarvikTitle, 0, 2);
  g->addWidget(fTarvikDiffTitle, 1, 2);
  // The temperature coefficients and the other coefficients each under their own heading.
  fTempCoeffTitle = new QLabel(this);
  fTempCoeffTitle->setObjectName(QStringLiteral("SandiaTempCoeffLabel"));
  fIrradCoeffTitle = new QLabel(this);
  fIrradCoeffTitle->setObjectName(QStringLiteral("SandiaIrradCoeffLabel"));
  g->addWidget(fTempCoeffTitle, 10, 0, 1, 3);
  g->addWidget(fIrradCoeffTitle, 15, 0, 1, 3);
  // Leaves grid rows 10 and 15 free for the two headings: quantities 0 to 7 go to rows 2 to 9, 8
  // to 11 to rows 11 to 14, and 12 to row 16.
  const auto gridRow = [](int aRow) { return aRow < 8 ? aRow + 2 : aRow < 12 ? aRow + 3 : aRow + 4; };
  // Each quantity's pair of values: the Sandia module's and the module's, named after the quantity.
  static const char* const kQuantities[kSandiaRows] = {"Technol", "Cells", "Area",  "Pmp",   "Vmp",   "Imp",  "Voc",
                                                       "Isc",     "BVmp",  "BImp",  "BVoc",  "BIsc",  "Gamma"};
  // The index r is all that ties a quantity to its labels: kQuantities here, the rows table in
  // StoreVar and kNames in SetTextLanguage must keep the same order.
  for (int r = 0; r < kSandiaRows; ++r) {
    fNames[r] = new QLabel(this);
    fSandiaV[r] = new QLabel(this);
    fModuleV[r] = new QLabel(this);
    fSandiaV[r]->setObjectName(QStringLiteral("Sandia") + QLatin1String(kQuantities[r]) + QStringLiteral("VLabel"));
    fModuleV[r]->setObjectName(QStringLiteral("Tarvik") + QLatin1String(kQuantities[r]) + QStringLiteral("VLabel"));
    g->addWidget(fNames[r], gridRow(r), 0);
    g->addWidget(fSandiaV[r], gridRow(r), 1);
    g->addWidget(fModuleV[r], gridRow(r), 2);
  }
  fCVmpName = new QLabel(this);
  fCVmp = new QLabel(this);
  fCVmp->setObjectName(QStringLiteral("SandiaCVmpVLabel"));
  fCImpName = new QLabel(this);
  fCImp = new QLabel(this);
  fCImp->setObjectName(QStringLiteral("SandiaCImpVLabel"));
  const int afterRows = gridRow(kSandiaRows - 1) + 1;
  g->addWidget(fCVmpName, afterRows, 0);
  g->addWidget(fCVmp, afterRows, 1, 1, 2);
  g->addWidget(fCImpName, afterRows + 1, 0);
  g->addWidget(fCImp, afterRows + 1, 1, 1, 2);
  fUseAM = new QCheckBox(this);
  fUseAM->setObjectName(QStringLiteral("UseAirMassCorrCheckB"));
  fAMTrack = new QSlider(Qt::Horizontal, this);
  fAMTrack->setObjectName(QStringLiteral("SandiaAirMassTrackBar"));
  fAMTrack->setRange(0, 100);
  fAMPCLabel = new QLabel(this);
  fAMPCLabel->setObjectName(QStringLiteral("SandiaAirMassPCVLabel"));
  g->addWidget(fUseAM, afterRows + 2, 0);
  g->addWidget(fAMTrack, afterRows + 2, 1);
  g->addWidget(fAMPCLabel, afterRows + 2, 2);
  // The sub-page's "?" fits the Sandia working model at a low light (200 W/m², 40 °C), as a check of the Sandia
  // parameters: it opens no help page.
  fFitBtn = new QToolButton(this);
  fFitBtn->setObjectName(QStringLiteral("SandiaParamsHelpBtn"));
  fFitBtn->setText(QStringLiteral("?"));
  g->addWidget(fFitBtn, 0, 3);
  connect(fFitBtn, &QToolButton::clicked, this, [this] {
    if (fModule.SandiaModule) fModule.SandiaModule->SetModel(200, 40, 1);
  });
  // The empty row below the last one takes the spare height, which keeps the values together at
  // the top.
  g->setRowStretch(afterRows + 3, 1);
  h->addWidget(fGeneralBox);
  auto* imgs = new QVBoxLayout;
  fAirMassTitle = new QLabel(this);
  fAirMassTitle->setObjectName(QStringLiteral("SandiaAirMassLabel"));
  fIAMTitle = new QLabel(this);
  fIAMTitle->setObjectName(QStringLiteral("SandiaIAMCorrLabel"));
  fAMImage = new TPVModelImage(this);
  fIAMImage = new TPVModelImage(this);
  fAMImage->setObjectName(QStringLiteral("SandiaAirMassImage"));
  fIAMImage->setObjectName(QStringLiteral("SandiaIAMCorrImage"));
  imgs->addWidget(fAirMassTitle);
  imgs->addWidget(fAMImage, 1);
  imgs->addWidget(fIAMTitle);
  imgs->addWidget(fIAMImage, 1);
  h->addLayout(imgs, 1);
}

TSandiaPage::~TSandiaPage() = default;

void TSandiaPage::DefVar() {
  TPVModule& m = fModule;
  fController.AddRecBit(kSandiaUseAMId, kPVMPlotOption, m.Calcul, fUseAM);
  // The slider works on a whole number, so the module's value is rounded into SandiaAirMassPC
  // (37.6 becomes 38) and StoreVar gives it back.
  SandiaAirMassPC = static_cast<int>(std::lround(m.SandiaAMCorr));
  fController.AddRecInt(kSandiaAMPCId, 0, 100, SandiaAirMassPC, fAMTrack);
  fAMPlot = std::make_unique<TSandiaParamPlot>(m, 1);
  fIAMPlot = std::make_unique<TSandiaParamPlot>(m, 2);
  // The images get plain pointers while the page owns the plots, so a replaced plot must be set
  // again here.
  fAMImage->SetPlot(fAMPlot.get());
  fIAMImage->SetPlot(fIAMPlot.get());
}

// Without an associated Sandia model it returns at once: the labels keep their last text and the
// module is not touched.
void TSandiaPage::StoreVar() {
  TPVModule& m = fModule;
  const TSandiaPanneauPV* s = m.SandiaModule.get();
  if (s == nullptr || !m.HasSandiaModel()) return;
  auto num = [](double v, int d) { return QString::fromStdString(ReStr(v, 0, static_cast<uint8_t>(d))); };
  auto signif = [](double v, int d) {
    return QString::fromStdString(ReStrSignif(v, 0, static_cast<uint8_t>(d), static_cast<uint8_t>(d)));
  };
  auto technol = [](tModTechnol t) {
    const std::string_view n = ModTechnolLabel(t);
    return QString::fromUtf8(n.data(), static_cast<qsizetype>(n.size()));
  };
  // Relative to the module's value, its size kept off zero by the floor: the voltage coefficients are negative, and a
  // floor over the signed value would always win and make every small difference look huge.
  auto rel = [](double a, double x, double floor) { return (a - x) / std::max(std::fabs(x), floor); };
  // The module's coefficients are computed with the Sandia bit off, so that the Sandia values are
  // compared with the module's own model and not with themselves. The bit must be put back before
  // anything else uses the module.
  const bool sandia = m.UsesSandiaModel();
  m.SetCalculBit(kPVMUsesSandia, false);
  const double muVmp = m.GetmuVmpp(1000, 25), muVoc = m.GetmuVoc_mV(1000, 25);
  // From mA/°C to %/°C: 5 mA/°C on 10 A gives 5 * 0.1 / 10 = 0.05. The floor avoids a division by
  // zero when Imp is not set.
  const double muImp = m.CalculmuImpp(1000, 25) * 0.1 / std::max(m.Imp, 0.001);
  m.SetCalculBit(kPVMUsesSandia, sandia);
  // The module's Isc coefficient in %/°C, compared in that unit (not against the mA/°C value it comes from).
  const double muIsc = m.MuISC * 0.1 / std::max(m.ISC, 0.001);
  const double area = m.ModuleAreaEff();
  // Diff is judged against Show and Red by SandiaRowShow. Quantities that are either equal or not
  // use 1 or 0 against a limit of 0.5.
  struct TRow {
    QString Sandia, Module;
    double Diff, Show, Red;
  };
  // Each value with a space and its unit's display name.
  const auto unit = [](tUnitIdent aUnit) { return QStringLiteral(" ") + QString::fromStdString(TUnits::UName(aUnit)); };
  const QString m2 = unit(uim2), wp = unit(uiWp), v = unit(uiV), a = unit(uiA);
  const QString perC = QStringLiteral("/") + QString::fromStdString(TUnits::UName(uiDegC));
  const QString mvC = unit(uimV) + perC, pcC = unit(uiPCent) + perC;
  // The electrical rows print the Orig values, but their differences come from Vmpo, Impo, Voco
  // and Isco. A Vmpo of 30.5 against 30 gives 0.017, above 0.01 and below 0.02: shown in orange.
  // The larger floors of the current coefficients calm values near zero: 0.004 against 0.003 %/°C
  // gives 0.001 / 0.03 = 0.033 and stays hidden.
  const TRow rows[kSandiaRows] = {
      {technol(s->Technol), technol(m.Technol), s->Technol != m.Technol ? 1.0 : 0.0, 0.5, 0},
      {QString::number(s->NCelS) + " x " + QString::number(s->NCelP),
       QString::number(m.NCelS) + " x " + QString::number(m.NCelP),
       (s->NCelS != m.NCelS || s->NCelP != m.NCelP) ? 1.0 : 0.0, 0.5, 0},
      {num(s->ModAreaRead, 3) + m2, num(area, 3) + m2, std::fabs(rel(s->ModAreaRead, area, 0.001)), 0.02, 0},
      {num(s->PmpOrig, 1) + wp, num(m.Imp * m.Vmp, 1) + wp, rel(s->Vmpo * s->Impo, m.Imp * m.Vmp, 0.001), 0.005,
       0.01},
      {num(s->VmpOrig, 2) + v, num(m.Vmp, 2) + v, rel(s->Vmpo, m.Vmp, 0.001), 0.01, 0.02},
      {num(s->ImpOrig, 2) + a, num(m.Imp, 2) + a, rel(s->Impo, m.Imp, 0.001), 0.01, 0.02},
      {num(s->VocOrig, 2) + v, num(m.Voc, 2) + v, rel(s->Voco, m.Voc, 0.001), 0.01, 0.02},
      {num(s->IscOrig, 2) + a, num(m.ISC, 2) + a, rel(s->Isco, m.ISC, 0.001), 0.01, 0.02},
      {num(s->BVmpo * 1000, 0) + mvC, num(muVmp, 0) + mvC, rel(s->BVmpo * 1000, muVmp, 0.001), 0.05, 0.1},
      {num(s->aImp * 100, 2) + pcC, num(muImp, 2) + pcC, rel(s->aImp * 100, muImp, 0.03), 0.05, 0.1},
      {num(s->BVoco * 1000, 0) + mvC, num(muVoc, 0) + mvC, rel(s->BVoco * 1000, muVoc, 0.001), 0.05, 0.1},
      {num(s->aIsc * 100, 2) + pcC, num(muIsc, 2) + pcC, rel(s->aIsc * 100, muIsc, 0.05), 0.05, 0.1},
      {signif(s->ndiode, 4), signif(m.Gamma, 4), std::fabs(s->ndiode - m.Gamma) / std::max(s->ndiode, 0.01), 0.05,
       0},
  };
  for (int r = 0; r < kSandiaRows; ++r) {
    fSandiaV[r]->setText(rows[r].Sandia);
    fModuleV[r]->setText(rows[r].Module);
    const TSandiaRowShow show = SandiaRowShow(rows[r].Diff, rows[r].Show, rows[r].Red);
    fModuleV[r]->setVisible(show.Shown);
    // A row without a red limit keeps the normal text colour; the others turn orange, then red.
    fModuleV[r]->setStyleSheet(rows[r].Red == 0 ? QString()
                               : show.Red       ? QStringLiteral("color: red")
                                                : QStringLiteral("color: #FF8000"));
  }
  fCVmp->setText(num(s->C2, 5) + QStringLiteral(", ") + num(s->C3, 5));
  fCImp->setText(signif(s->C0, 5) + QStringLiteral(", ") + signif(s->C1, 5));
  // Stored before the redraw below, since both plots are built on this module.
  m.SandiaAMCorr = SandiaAirMassPC;
  fAMPCLabel->setText(QString::number(SandiaAirMassPC) + QString::fromStdString(TUnits::UName(uiPCent)));
  // The same bit that DefVar binds to the check box: the slider and its percentage show only while
  // it is ticked.
  const bool use = m.CalculBit(kPVMPlotOption);
  fAMTrack->setVisible(use);
  fAMPCLabel->setVisible(use);
  fAMImage->Redraw();
  fIAMImage->Redraw();
}

void TSandiaPage::SetTextLanguage() {
  static const char* kNames[kSandiaRows] = {"Technology", "NbOfcells", "ModuleArea_Short", "PmppSTC", "Vmpo",
                                            "Impo",       "Voco",      "Isco",             "BetaVmp", "AlphaImp",
                                            "BetaVoc",    "AlphaIsc",  "DiodeFactor"};
  for (int r = 0; r < kSandiaRows; ++r) fNames[r]->setText(UiText(kNames[r], r == 0 ? toCapital : tTextOptions{0}));
  fGeneralBox->setTitle(UiText("GeneralParameters"));
  fTarvikTitle->setText(UiText("TarvikModel"));
  fTarvikDiffTitle->setText(UiText("WhenDifferent"));
  fTempCoeffTitle->setText(UiText("TemperCoefficients"));
  fIrradCoeffTitle->setText(UiText("Irrad_MiscCoeff"));
  fCVmpName->setText(UiText("Vmp_C2C3"));
  fCImpName->setText(UiText("Imp_C1C2"));
  fAirMassTitle->setText(UiText("AirMassCorrection"));
  fUseAM->setText(UiText("UseInComparisons"));
  fIAMTitle->setText(UiText("IncidenceAngleCorr"));
}

}  // namespace tarvik::ui
