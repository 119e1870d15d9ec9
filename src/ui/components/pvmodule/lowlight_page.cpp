/*
 * Runs the low-light page, where a module's operating points are listed, edited, plotted and used
 * to tune a working copy of the module. The edits work on one copy of the selected point,
 * OperPointDlg, which SyncSelection writes back to the list before the selection moves. The
 * constructor builds the widgets, DefVar ties them to variables, and OnEnter prepares the points
 * and the working model. User actions then name their sender and ask for a refresh, and StoreVar
 * decides by that sender what to recompute. MayLeave offers to carry a changed series resistance
 * over to the module.
 */
#include "ui/components/common/component_texts.h"
#include "ui/components/pvmodule/lowlight_page.h"

#include <cmath>
#include <span>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "components/pv_module/pv_model_tuning.h"
#include "components/pv_module/pv_module.h"
#include "plot/content/module_plots.h"
#include "ui/components/common/model_image.h"
#include "ui/components/pvmodule/model_widgets.h"
#include "ui/components/pvmodule/pv_module_controller.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "util/core/log.h"
#include "util/core/error_messages.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

// What the page's points are, over the page, and how the list orders them, under the list.
const TPVModelInfoText kLowLightInfos[3] = {
    {"LowLightInfoLabel", "MeasuredLowLightPerf"},
    {"LowLightInfo2Label", "CreateModuleMeasured", 0, "DoNotConfusedWithFather"},
    {"AddOperPInfoLabel", "YouCanReorderPoints"}};

// The list's rows in four columns, cut at their semicolons: 70, 40, 60 and 55 pixels, the power and the relative
// efficiency right-aligned; the selected row on the active caption's colour in white.
class TOperPointsRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Draws one row from its text alone. The cells start at 0, 70, 110 and 170 pixels from the row's
  // left edge, and each is drawn one pixel inside its column on both sides. A row with fewer than
  // four fields draws what it has, and a fifth field is ignored.
  void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override {
    // These widths must stay in step with the constructor's title widths 70, 40 + 60 and 55: the
    // second title covers both the temperature and the power columns, so the third one starts at
    // 170 pixels like the efficiencies.
    static constexpr int kWidths[4] = {70, 40, 60, 55};
    const bool selected = (aOption.state & QStyle::State_Selected) != 0;
    aPainter->save();
    const QPalette& pal = aOption.palette;
    aPainter->fillRect(aOption.rect, selected ? pal.color(QPalette::Active, QPalette::Highlight) : pal.color(QPalette::Base));
    aPainter->setPen(selected ? QColor(Qt::white) : pal.color(QPalette::Text));
    const QStringList fields = aIndex.data().toString().split(QLatin1Char(';'));
    int x = aOption.rect.left();
    for (int c = 0; c < 4 && c < fields.size(); ++c) {
      const QRect cell(x + 1, aOption.rect.top(), kWidths[c] - 2, aOption.rect.height());
      aPainter->drawText(cell, (c >= 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, fields[c].trimmed());
      x += kWidths[c];
    }
    aPainter->restore();
  }
};

}  // namespace

// Creates the widgets and the signal connections, with no captions and no values yet:
// SetTextLanguage gives the captions, DefVar ties the edits, boxes and radio buttons to their
// variables. The object names are part of what the rest of the program can look up, so they are
// set even on widgets reached here through members.
TLowLightPage::TLowLightPage(QWidget* aParent, TPVModule& aModule, TTransferController& aController)
    : TPVModuleSubPage(aParent, aModule, aController) {
  setObjectName(QStringLiteral("LowLightTab"));
  auto* page = new QVBoxLayout(this);
  for (int i = 0; i < 2; ++i) page->addWidget(fInfos[i] = PVModelInfoLabel(this, kLowLightInfos[i]));
  auto* h = new QHBoxLayout;
  page->addLayout(h, 1);
  auto* left = new QVBoxLayout;
  // The points and their efficiencies relative to STC, under titles set over the list's first, second and last
  // columns (the power's column has none).
  auto* relGroup = new QGroupBox(this);
  relGroup->setObjectName(QStringLiteral("RelativeEfficGroupB"));
  fRelativeEfficGroup = relGroup;
  auto* relV = new QVBoxLayout(relGroup);
  auto* titles = new QHBoxLayout;
  titles->setSpacing(0);
  static const char* const kTitleNames[3] = {"REIrradLabel", "RETemperLabel", "REEfficLabel"};
  static constexpr int kTitleWidths[3] = {70, 40 + 60, 55};
  for (int c = 0; c < 3; ++c) {
    fRETitles[c] = new QLabel(relGroup);
    fRETitles[c]->setObjectName(QLatin1String(kTitleNames[c]));
    fRETitles[c]->setFixedWidth(kTitleWidths[c]);
    titles->addWidget(fRETitles[c]);
  }
  titles->addStretch(1);
  relV->addLayout(titles);
  fList = new QListWidget(relGroup);
  fList->setObjectName(QStringLiteral("OperPointListBox"));
  fList->setMinimumWidth(260);
  fList->setItemDelegate(new TOperPointsRowDelegate(fList));
  relV->addWidget(fList, 1);
  relV->addWidget(fInfos[2] = PVModelInfoLabel(relGroup, kLowLightInfos[2]));
  left->addWidget(relGroup, 1);
  auto* buttons = new QHBoxLayout;
  fAddBtn = new QPushButton(this);
  fDeleteBtn = new QPushButton(this);
  fPasteBtn = new QPushButton(this);
  fAddBtn->setObjectName(QStringLiteral("OperPointAddBtn"));
  fDeleteBtn->setObjectName(QStringLiteral("OperPointDeleteBtn"));
  fPasteBtn->setObjectName(QStringLiteral("OPPasteFromExcelBtn"));
  for (QPushButton* b : {fAddBtn, fDeleteBtn, fPasteBtn}) buttons->addWidget(b);
  buttons->addWidget(PVModelHelpButton(this, 4162, "OPPasteFromExcelHelpBtn"));
  buttons->addStretch(1);
  buttons->addWidget(PVModelHelpButton(this, 4160, "OP_HelpBtn"));
  left->addLayout(buttons);
  auto* values = new QGroupBox(this);
  values->setObjectName(QStringLiteral("OP_ValuesGroupB"));
  fValuesGroup = values;
  auto* vg = new QGridLayout(values);
  static const char* kNames[8] = {"OPIrradEdit", "OPTemperEdit", "OPRelEfficEdit", "OP_PmpEdit",
                                  "OP_ISCEdit",  "OP_VOCEdit",   "OP_IMPEdit",     "OP_VMPEdit"};
  // The position k of an edit is used all over the page: 0 irradiance, 1 temperature, 2 relative
  // efficiency, 3 Pmp, 4 Isc, 5 Voc, 6 Imp, 7 Vmp. DefVar gives edit k the id kLLIrradId + k, and
  // StoreVar tests and hides edits by number, so a new order must be made in all of them. Two
  // pairs stand on a grid row: k = 5 goes to row 2, its caption in column 2 and its edit in column
  // 3.
  for (int k = 0; k < 8; ++k) {
    fEditLabels[k] = new QLabel(values);
    fEdits[k] = new QLineEdit(values);
    fEdits[k]->setObjectName(QString::fromLatin1(kNames[k]));
    fEdits[k]->setMaximumWidth(80);
    vg->addWidget(fEditLabels[k], k / 2, (k % 2) * 2);
    vg->addWidget(fEdits[k], k / 2, (k % 2) * 2 + 1);
  }
  fRelEfficCheckB = new QCheckBox(values);
  fRelEfficCheckB->setObjectName(QStringLiteral("OPRelEfficCheckB"));
  fRelEfficVLabel = new QLabel(values);
  vg->addWidget(fRelEfficCheckB, 4, 0, 1, 2);
  vg->addWidget(fRelEfficVLabel, 4, 2, 1, 2);
  left->addWidget(values);
  // The messages on the points and on the resistances, in a panel of their own: shown in every plot kind, not only
  // with the values of the point.
  fInfoPanel = new QFrame(this);
  fInfoPanel->setObjectName(QStringLiteral("OP_InfoPanel"));
  fInfoPanel->setAutoFillBackground(true);
  {
    QPalette pal = fInfoPanel->palette();
    // The colour is set on the Window role, which a plain child frame paints only because its
    // background is filled automatically, as asked above.
    pal.setColor(QPalette::Window, QColor(0xDE, 0xE8, 0xF8));
    fInfoPanel->setPalette(pal);
  }
  auto* ip = new QVBoxLayout(fInfoPanel);
  fInfoLabel = new QLabel(fInfoPanel);
  fInfoLabel->setObjectName(QStringLiteral("OP_InfoLabel"));
  fInfoLabel->setWordWrap(true);
  ip->addWidget(fInfoLabel);
  left->addWidget(fInfoPanel);
  h->addLayout(left);

  auto* right = new QVBoxLayout;
  auto* rs = new QGridLayout;
  fRSerieLabel = new QLabel(this);
  fRSerieEdit = new QLineEdit(this);
  fRSerieEdit->setObjectName(QStringLiteral("OPRSerieEdit"));
  fRShuntLabel = new QLabel(this);
  fRShuntEdit = new QLineEdit(this);
  fRShuntEdit->setObjectName(QStringLiteral("OPRShuntEdit"));
  fRSMaxVLabel = new QLabel(this);
  fPmpSTCVLabel = new QLabel(this);
  fErrVLabel = new QLabel(this);
  fRMSVLabel = new QLabel(this);
  fLinearRMSLabel = new QLabel(this);
  fLinearRMSLabel->setObjectName(QStringLiteral("OPLinearRMSLabel"));
  fLinearRMSVLabel = new QLabel(this);
  fLinearRMSVLabel->setObjectName(QStringLiteral("OPLinearRMSVLabel"));
  fRSMaxVLabel->setObjectName(QStringLiteral("OPRSerieMaxVLabel"));
  rs->addWidget(fRSerieLabel, 0, 0);
  rs->addWidget(fRSerieEdit, 0, 1);
  rs->addWidget(fRSMaxVLabel, 0, 2);
  rs->addWidget(fRShuntLabel, 1, 0);
  rs->addWidget(fRShuntEdit, 1, 1);
  rs->addWidget(fPmpSTCVLabel, 1, 2);
  rs->addWidget(fErrVLabel, 2, 0, 1, 2);
  rs->addWidget(fRMSVLabel, 2, 2);
  rs->addWidget(fLinearRMSLabel, 3, 0, 1, 2);
  rs->addWidget(fLinearRMSVLabel, 3, 2);
  right->addLayout(rs);
  auto* ops = new QHBoxLayout;
  fOptimizeBtn = new QPushButton(this);
  fOptimizeBtn->setObjectName(QStringLiteral("OPOptimizeBtn"));
  fLinearizeBtn = new QPushButton(this);
  fLinearizeBtn->setObjectName(QStringLiteral("OPLinearizeISCBtn"));
  f25DegCheckB = new QCheckBox(this);
  for (QWidget* w : {static_cast<QWidget*>(fOptimizeBtn), static_cast<QWidget*>(fLinearizeBtn),
                     static_cast<QWidget*>(f25DegCheckB)})
    ops->addWidget(w);
  right->addLayout(ops);
  fRserieInfoLabel = new QLabel(this);
  right->addWidget(fRserieInfoLabel);
  auto* kinds = new QHBoxLayout;
  // The place of a button in this row is the value it gives to OPPlotKind in DefVar, and the place
  // of its caption in SetTextLanguage.
  static const char* kKindNames[5] = {"OPDefPointsRadioB", "OPPlotEfficRadioB", "OPPlotRelEfficRadioB",
                                      "OPPlotEfficErrRadioB", "OPPlotISCRadioB"};
  for (size_t k = 0; k < 5; ++k) {
    fPlotKind[k] = new QRadioButton(this);
    fPlotKind[k]->setObjectName(QString::fromLatin1(kKindNames[k]));
    kinds->addWidget(fPlotKind[k]);
  }
  right->addLayout(kinds);
  fShowModuleCheckB = new QCheckBox(this);
  right->addWidget(fShowModuleCheckB);
  fNoDataLabel = new QLabel(this);
  right->addWidget(fNoDataLabel);
  auto* plotRow = new QHBoxLayout;
  fImage = new TPVModelImage(this);
  plotRow->addWidget(fImage, 1);
  // The ends of the plot's ordinate, each on its pair of arrows: the upper end above, the lower end below.
  auto* scale = new QVBoxLayout;
  fScaleUpUp = PVModelArrow(this, true);
  fScaleUpUp->setObjectName(QStringLiteral("OPImageUpUpDown"));
  fScaleUpDown = PVModelArrow(this, false);
  fScaleLowUp = PVModelArrow(this, true);
  fScaleLowUp->setObjectName(QStringLiteral("OPImageLowUpDown"));
  fScaleLowDown = PVModelArrow(this, false);
  scale->addWidget(fScaleUpUp);
  scale->addWidget(fScaleUpDown);
  scale->addStretch(1);
  scale->addWidget(fScaleLowUp);
  scale->addWidget(fScaleLowDown);
  plotRow->addLayout(scale);
  right->addLayout(plotRow, 1);
  h->addLayout(right, 1);

  // The page owns the plot and the image gets a plain pointer to it. The plot is made on the
  // module itself, so it must be replaced if the page ever works on another one.
  fPlot = std::make_unique<TOperPointsPlot>(aModule);
  fImage->SetPlot(fPlot.get());
  // aLow chooses the end of the ordinate, aUp the direction in which it moves: (false, true)
  // lowers the lower end. Without an ordinate axis there is nothing to scale and the click is
  // ignored.
  const auto scaleStep = [this](bool aUp, bool aLow) {
    if (fPlot->AxeY == nullptr) return;
    fPlot->OnClickScaleUpDown(fPlot->AxeY, aUp, aLow);
    fImage->Redraw();
  };
  connect(fScaleUpUp, &QToolButton::clicked, this, [scaleStep] { scaleStep(true, false); });
  connect(fScaleUpDown, &QToolButton::clicked, this, [scaleStep] { scaleStep(false, false); });
  connect(fScaleLowUp, &QToolButton::clicked, this, [scaleStep] { scaleStep(true, true); });
  connect(fScaleLowDown, &QToolButton::clicked, this, [scaleStep] { scaleStep(false, true); });
  connect(fAddBtn, &QPushButton::clicked, this, [this] { OnClickAddOperPoint(); });
  connect(fDeleteBtn, &QPushButton::clicked, this, [this] { OnClickDeleteOperPoint(); });
  connect(fPasteBtn, &QPushButton::clicked, this, [this] { OnClickPasteFromClipboard(); });
  connect(fOptimizeBtn, &QPushButton::clicked, this, [this] { OnClickOptimizeRs(); });
  connect(fLinearizeBtn, &QPushButton::clicked, this, [this] { OnClickLInearizeIsc(); });
  // Qt sends the mouse events over the rows to the list's viewport, not to the list, so the filter
  // has to sit there.
  fList->viewport()->installEventFilter(this);
  // The order matters: SyncSelection writes the edits back to the point NoOperPointSel still
  // names, and only then does the number change. Going from row 0 to row 2 saves the edits into
  // point 1, then loads point 3. With the number changed first, the old point's values would
  // overwrite the new one. Rows count from 0, points from 1, and row -1 (no current row) is
  // ignored.
  connect(fList, &QListWidget::currentRowChanged, this, [this](int aRow) {
    if (aRow < 0 || fList->signalsBlocked()) return;
    SyncSelection();
    NoOperPointSel = aRow + 1;
    if (TOperPoints* pts = fModule.OperPoints.get(); pts && pts->OperPoint(NoOperPointSel))
      OperPointDlg.CopyInst(pts->OperPoint(NoOperPointSel));
    fController.SetActualSender(fList);
    AskRefresh();
  });
}

TLowLightPage::~TLowLightPage() = default;

// The working model belongs to the point list and goes away with it, so it is looked up at each
// use rather than kept. The answer is null without a list or before OnEnter has made the model;
// callers have to test it.
TPVModule* TLowLightPage::Wrk() const {
  return fModule.OperPoints && fModule.OperPoints->PVModuleWrk ? fModule.OperPoints->PVModuleWrk.get() : nullptr;
}

// Sets which edit the arrow keys lead to, 0 meaning none. It needs the controls that DefVar
// registers, and StoreVar calls it again at every refresh because the box for measured values
// changes which edits are shown. Down from the irradiance leads to the relative efficiency when
// that is typed in, and to Pmp when it is computed.
void TLowLightPage::SetPointArrows(bool aRelEfficCalc) {
  // The point's edits as they stand: irradiance | temperature, relative efficiency | Pmp, Isc | Voc, Imp | Vmp;
  // with measured values the relative efficiency is computed, its edit hidden, and the walk goes straight to Pmp.
  const int g = kLLIrradId, t = g + 1, r = g + 2, p = g + 3, isc = g + 4, voc = g + 5, imp = g + 6, vmp = g + 7;
  struct TArrows {
    int Id, Left, Right, Up, Down;
  };
  static constexpr TArrows kGiven[] = {{g, 0, t, 0, r}, {t, g, 0, 0, p}, {r, 0, p, g, 0}, {p, r, 0, t, 0}};
  static constexpr TArrows kMeasured[] = {{g, 0, t, 0, p},       {t, g, 0, 0, p},       {p, 0, 0, t, voc},
                                          {isc, 0, voc, p, imp}, {voc, isc, 0, p, vmp}, {imp, 0, vmp, isc, 0},
                                          {vmp, imp, 0, voc, 0}};
  // All eight are cleared first because the table for given values names only four of them:
  // without this, Isc to Vmp would keep their links from the other mode.
  for (int id = g; id <= vmp; ++id)
    if (TTransferControl* c = fController.GetTransferControl(id))
      c->ArrLeftID = c->ArrRightID = c->ArrUpID = c->ArrDownID = 0;
  for (const TArrows& a : aRelEfficCalc ? std::span<const TArrows>(kMeasured) : std::span<const TArrows>(kGiven))
    if (TTransferControl* c = fController.GetTransferControl(a.Id)) {
      c->ArrLeftID = a.Left;
      c->ArrRightID = a.Right;
      c->ArrUpID = a.Up;
      c->ArrDownID = a.Down;
    }
}

// Ties the controls to the page's variables. The point list may not exist yet at this moment, so
// the selection starts at 0 and moves to the first point only when there is one; OnEnter completes
// both later.
void TLowLightPage::DefVar() {
  TTransferController& c = fController;
  NoOperPointSel = 0;
  // The edits are tied to the fields of this one object, so a change of selection copies the point
  // into it with CopyInst and leaves the ties alone.
  OperPointDlg = TOperPoint(fModule.OperPoints.get());
  if (fModule.OperPoints && fModule.OperPoints->Count() > 0) {
    NoOperPointSel = 1;
    OperPointDlg.CopyInst(fModule.OperPoints->OperPoint(1));
    fModule.OperPoints->OptimizeOpt = 3;
  }
  TOperPoint& b = OperPointDlg;
  c.AddRecReal(kLLIrradId, 6, 1, 100, 1300, 1, b.OPGRef, fEdits[0], tcoElimRounded);
  c.AddRecReal(kLLIrradId + 1, 6, 1, -10, 80, 1, b.OPTRef, fEdits[1], tcoElimRounded);
  c.AddRecReal(kLLIrradId + 2, 6, 2, -80, 10, 1, b.OPRelEffic, fEdits[2]);
  double* vals[5] = {&b.OPPmp, &b.OPIsc, &b.OPVoc, &b.OPImp, &b.OPVmp};
  static constexpr int kDec[5] = {3, 3, 2, 3, 2};
  for (int k = 0; k < 5; ++k) c.AddRecReal(kLLIrradId + 3 + k, 6, kDec[k], 0, 0, 1, *vals[k], fEdits[3 + k], tcoElimRounded);
  c.AddRecBoolean(kLLIrradId + 8, b.RelEfficCalc, fRelEfficCheckB);
  SetPointArrows(b.RelEfficCalc);
  // The two resistances go through functions because the working model may be absent now and made
  // later by OnEnter. Each access asks for the current model, and fRDummy takes the value while
  // there is none.
  c.AddRecReal(
      kLLRSerieId, 6, 3, 0.01, 10, 1, [this] { return Wrk() ? Wrk()->Rserie : fRDummy; },
      [this](double v) { (Wrk() ? Wrk()->Rserie : fRDummy) = v; }, fRSerieEdit, tcoForceMinMaxNoMsg);
  c.AddRecReal(
      kLLRShuntId, 6, 1, 10, 100000, 1, [this] { return Wrk() ? Wrk()->Rshunt : fRDummy; },
      [this](double v) { (Wrk() ? Wrk()->Rshunt : fRDummy) = v; }, fRShuntEdit, tcoForceMinMaxNoMsg);
  c.AddTransferControl(std::make_unique<TTransferControlCheckBox>(
      kLL25DegId, f25DegCheckB,
      [this] {
        // Bit 2 of OptimizeOpt is the reverse of the box. With 3 the box shows unticked; ticking
        // it gives 3 & ~2 = 1, unticking it again 1 | 2 = 3. The other bits are kept. Without a
        // point list, fLDummy stands in for the options.
        const int32_t o = fModule.OperPoints ? fModule.OperPoints->OptimizeOpt : fLDummy;
        return (o & 2) == 0;  // ticked: the points at 25 °C only
      },
      [this](bool v) {
        int32_t& o = fModule.OperPoints ? fModule.OperPoints->OptimizeOpt : fLDummy;
        o = v ? (o & ~2) : (o | 2);
      }));
  // Five buttons share one variable, each with its own value: 0 the definition of the points, 1
  // the efficiencies, 2 the relative efficiencies, 3 the efficiency errors, 4 the Isc check.
  // StoreVar shows the edits for 0 and the plot for the values above it.
  for (int k = 0; k < 5; ++k) c.AddRecInt(kLLPlotKindId + k, k, OPPlotKind, fPlotKind[k]);
  c.AddRecBoolean(kLLShowModuleId, OPShowModule, fShowModuleCheckB);
  OPPlotKind = 1;
  OPShowModule = false;
}

// Makes the page ready each time it is opened: the module's check, the list, the working model, a
// first point, then the model's resistances and the selection. Later steps use what earlier ones
// made, so their order has to stay.
void TLowLightPage::OnEnter() {
  TPVModule& m = fModule;
  const tErrorRec check = m.VerifPVModule({}, ecNone);
  // A module with a fatal error is refused before a list or a working model is made for it. The
  // user is told why, and OnEntryRefused, when set, lets the owner react.
  if (check.HasFatalError()) {
    UiMessages().Tell(this,
                      UiText("LowLightToolAvailable") + QStringLiteral("\n\n") + UiText("PleaseCorrectError") +
                          QStringLiteral("\n") + QString::fromStdString(check.EMessage),
                      UiText("Error"), mtWarning);
    if (OnEntryRefused) OnEntryRefused();
    return;
  }
  if (!m.OperPoints) {
    m.OperPoints.reset(new TOperPoints(&m));
    // With 1 the box for the 25 °C points opens ticked, unlike a list found by DefVar, whose
    // options are set to 3.
    m.OperPoints->OptimizeOpt = 1;
  }
  TOperPoints& pts = *m.OperPoints;
  if (!pts.PVModuleWrk) pts.CreateWorkModule();
  // An empty list first gets the point made from the module. The module's stored relative
  // efficiencies are then turned into points only while that list holds a single point, so that a
  // list the user has already filled is not added to at every opening.
  if (pts.Count() == 0) pts.CreateSTCFromModule();
  if (m.NRelEfficValid() > 0 && pts.Count() == 1) RelEfficToOperPoints(m);
  const tErrorRec rec = pts.VerifOperPoints(1);
  TPVModule* wrk = Wrk();
  if (wrk != nullptr && (rec.HasNoErrorOrWarning() || rec.ErrCode == 378)) {
    // A series resistance set earlier on this page carries a mark and is kept with its shunt.
    // Without the mark, both resistances go back to the model's defaults.
    if (!wrk->IsRsFromLowLight()) {
      (void)wrk->SetRSerieRShunt_Default(8, 0);
      wrk->Rserie = wrk->RserieDef;
      wrk->Rshunt = wrk->RshuntDef;
    }
    (void)pts.SetModeleFromSTCPoint(0);
  }
  pts.SetAllRelEffic();
  if (wrk != nullptr) {
    // Taken after the defaults above, so that MayLeave sees only what changes while the page is
    // open: its question depends on the difference between Rserie and this value.
    OPRSerieIN = wrk->Rserie;
    OPRShuntIN = wrk->Rshunt;
    if (auto* e = dynamic_cast<TTransferControlEdit*>(fController.GetTransferControl(kLLRSerieId))) e->SetValMax(wrk->RSMax);
    if (auto* e = dynamic_cast<TTransferControlEdit*>(fController.GetTransferControl(kLLRShuntId)))
      e->SetValMin(wrk->RShuntMin(true));
  }
  // OperPointDlg may have been made by DefVar when there was no list, and MayLeave clears this
  // pointer when it drops one, so it is set again here.
  OperPointDlg.OperPointsPar = &pts;
  NoOperPointSel = pts.Count() > 0 ? 1 : 0;
  if (NoOperPointSel > 0) OperPointDlg.CopyInst(pts.OperPoint(1));
  FillOperPointsListB(NoOperPointSel);
  // The working model was left as it was: the log says why its points may not fit it.
  if (rec.HasFatalError())
    WriteLogMsg("Error when setting the model on STC point\n" + rec.EMessage, "TPVModuleForm", "OnChangeDataPage", ltErr);
}

// Writes the edits' copy back to the selected point. It has to run before anything changes
// NoOperPointSel or the order of the points; with no such point it does nothing.
void TLowLightPage::SyncSelection() {
  TOperPoints* pts = fModule.OperPoints.get();
  if (pts == nullptr) return;
  if (TOperPoint* p = pts->OperPoint(NoOperPointSel)) p->CopyInst(&OperPointDlg);
}

// Follows the left button to let the user reorder points by dragging. Answering false passes the
// event on to the list, true stops it here. Events that are not mouse events, and any event
// without a point list, go straight through.
bool TLowLightPage::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched != fList->viewport()) return TPVModuleSubPage::eventFilter(aWatched, aEvent);
  TOperPoints* pts = fModule.OperPoints.get();
  const auto* e = dynamic_cast<QMouseEvent*>(aEvent);
  if (pts == nullptr || e == nullptr) return false;
  const int row = fList->indexAt(e->position().toPoint()).row() + 1;  // 0: no row there
  switch (aEvent->type()) {
    case QEvent::MouseButtonPress:
      if (e->button() != Qt::LeftButton || row == 0) return false;
      // Pressing the row already selected changes no row and so does not reach the row handler;
      // the edits are saved here so that a drag moves the point with its latest values.
      SyncSelection();
      fOperPointButtonDown = true;
      return false;  // the list selects the row pressed (and the page follows it)
    case QEvent::MouseMove:
      if (!fOperPointButtonDown) return false;
      if (row > 0 && NoOperPointSel > 0 && row != NoOperPointSel) {
        // The point moves as the mouse crosses each row, not at the release. Dragging point 2 onto
        // row 3 moves it to place 3 and makes 3 the selection, so further movement inside that row
        // does nothing until another row is reached.
        pts->MovePoint(NoOperPointSel, row);
        NoOperPointSel = row;
        FillOperPointsListB(NoOperPointSel);
      }
      return true;  // the list's own drag would select other rows
    case QEvent::MouseButtonRelease:
      if (!fOperPointButtonDown) return false;
      // The end of the drag reloads the edits from the point at its new place, or empties them
      // when there is none, before the refresh can use them.
      fOperPointButtonDown = false;
      if (const TOperPoint* p = pts->OperPoint(NoOperPointSel))
        OperPointDlg.CopyInst(p);
      else
        OperPointDlg.InitInst();
      fController.SetActualSender(fList);
      AskRefresh();
      FillOperPointsListB(NoOperPointSel);
      return false;
    default: return false;
  }
}

// Rebuilds all rows and selects point aOperSel, counted from 1. Signals are blocked because
// clearing the list and setting its row would call the row handler, which saves the edits and asks
// for a refresh in the middle of the rebuild. The former blocking state is put back rather than
// simply released, so a caller may block the list around this call.
void TLowLightPage::FillOperPointsListB(int aOperSel) {
  const bool was = fList->blockSignals(true);
  fList->clear();
  if (TOperPoints* pts = fModule.OperPoints.get()) {
    for (int i = 1; i <= pts->Count(); ++i) {
      TOperPoint& p = *pts->OperPoint(i);
      // The row delegate depends on this form: irradiance, temperature, power and relative
      // efficiency, each closed by a semicolon. The last semicolon yields an empty fifth field,
      // which is not drawn.
      fList->addItem(QString::fromStdString(ReStr(p.OPGRef, 4, 0) + " W/m2;" + ReStr(p.OPTRef, 4, 0) + " °C;" +
                                            ReStr(p.Power(5), 5, 1) + " W;" + ReStr(p.Rel_Effic(1), 0, 2) + "%;"));
    }
    // A number beyond the end falls back to the last point: 5 with four points selects row 3. With
    // 0, or an empty list, no row is selected.
    const int sel = std::min(aOperSel, pts->Count());
    if (sel > 0) fList->setCurrentRow(sel - 1);
  }
  fList->blockSignals(was);
}

// The page's refresh, run on the edits' current values. The sender s tells what the user touched:
// a current or voltage edit renews the power, a resistance edit the working model, and any of the
// point's edits writes the point back to the list. The rest brings captions, visibility, errors
// and the plot in line with the result.
void TLowLightPage::StoreVar() {
  TOperPoints* pts = fModule.OperPoints.get();
  if (pts == nullptr) return;
  TPVModule* wrk = Wrk();
  QWidget* s = fController.ActualSender();
  OperPointDlg.OperPointsPar = pts;
  fValuesGroup->setVisible(OPPlotKind == 0);
  // The power follows Isc, Imp and Vmp edits as Imp times Vmp: 9 A and 31 V give 279 W. A change
  // of the power edit itself is left as typed; further down that edit is enabled only while Imp or
  // Vmp is practically zero.
  if (s == fEdits[4] || s == fEdits[6] || s == fEdits[7]) OperPointDlg.OPPmp = OperPointDlg.OPImp * OperPointDlg.OPVmp;
  const bool calc = OperPointDlg.RelEfficCalc;
  SetPointArrows(calc);
  fEdits[2]->setVisible(!calc);
  fEditLabels[2]->setVisible(!calc);
  fRelEfficVLabel->setVisible(calc);
  if (calc) fRelEfficVLabel->setText(ComponentNum(OperPointDlg.Rel_Effic(2), 2) + QStringLiteral(" %"));
  for (int k = 4; k < 8; ++k) {
    fEdits[k]->setVisible(calc);
    fEditLabels[k]->setVisible(calc);
  }
  tErrorRec resistanceRec;
  if ((s == fRShuntEdit || s == fRSerieEdit) && wrk != nullptr) {
    OperPointDlg.SetRelEffic();
    if (s == fRShuntEdit) {
      wrk->RShunt_0 = wrk->RShunt_0Default();
      wrk->SetRShuntDefault(false);
    } else {
      // Marked as set from the low-light points: the page's next opening keeps it rather than the default.
      wrk->SetRSerieDefault(false);
      wrk->SetCalculBit(kPVMRsFromLowLight, true);
    }
    // The largest series resistance is computed again before the limits are told, since the
    // message is given this value, and before the model is calculated from the resistances.
    wrk->RSMax = wrk->CalculRSMax_Vco();
    if (s == fRSerieEdit && fController.HasVariableChanged(kLLRSerieId) &&
        PVModelTellRSerieLimits(this, fRSerieEdit->text(), wrk->Rserie, wrk->RSMax))
      fController.StoreVariables();
    // The page opens only on a module whose check passed: its parameters are ready.
    resistanceRec = CalculPVModelWrk_FromDefaults(wrk, true, true);
  }
  fEdits[3]->setEnabled(OperPointDlg.OPImp < 1e-9 || OperPointDlg.OPVmp < 1e-9);
  // The list says what a click and a drag on its rows do, once it has a row to click and two to reorder.
  // Each sentence on its own line; the first one opens the hint, which holds nothing before it to be parted from.
  QStringList hint;
  if (pts->Count() >= 1) hint << UiText("CanModifyPointByClicking").replace(QStringLiteral("{1}"), UiText("ModifPoint"));
  if (pts->Count() >= 2) hint << UiText("CanReorderByDragging");
  fList->setToolTip(hint.join(QLatin1Char('\n')));
  if (NoOperPointSel > 0) {
    // The selected point's own number goes along with its irradiance and temperature, as the
    // question is whether another point has the same conditions.
    const int other = pts->NoOperPoint_G_T(OperPointDlg.OPGRef, OperPointDlg.OPTRef, NoOperPointSel);
    if (other > 0) {
      fInfoLabel->setText(UiText("PointAleadyExists"));
      fInfoLabel->setStyleSheet(QStringLiteral("color: red"));
    } else {
      fInfoLabel->setText(fValuesGroup->isVisible() ? UiText("PointDefinitionOK") : QString());
      fInfoLabel->setStyleSheet(QStringLiteral("color: green"));
    }
  }
  // A new value of a resistance the working model cannot take is said, in the colour of its severity.
  if (!resistanceRec.HasNoErrorOrWarning()) {
    // Written after the message on the point and therefore in its place. resistanceRec is filled
    // only when a resistance edit was the sender, so other refreshes leave the point's message
    // standing.
    QString info = QString::fromStdString(resistanceRec.EMessage);
    if (!resistanceRec.EAdvice.empty()) info += QLatin1Char('\n') + QString::fromStdString(resistanceRec.EAdvice);
    fInfoLabel->setText(info);
    fInfoLabel->setStyleSheet(QStringLiteral("color: %1").arg(ComponentSeverityColor(resistanceRec).name()));
  }
  fNoDataLabel->setVisible(pts->Count() == 0);
  fPlotKind[2]->setVisible(pts->Efficiency_1000(25) > 1);
  pts->SetAllRelEffic();
  bool valueEdit = false;
  for (QLineEdit* e : fEdits) valueEdit = valueEdit || s == e;
  // Only the point's own edits lead here, because they make OperPointDlg newer than the list. The
  // row texts show these values, so the list is filled again.
  if (valueEdit && NoOperPointSel > 0 && pts->OperPoint(NoOperPointSel)) {
    pts->OperPoint(NoOperPointSel)->CopyInst(&OperPointDlg);
    FillOperPointsListB(NoOperPointSel);
  }
  const tErrorRec v = pts->VerifOperPoints(7, &OperPointDlg);
  fOptimizeBtn->setEnabled(v.ErrCode == 406 || v.ErrCode == 407 || v.ErrCode == 408);
  f25DegCheckB->setVisible(pts->SetTempDef() > 1);
  const bool isc = pts->ISCDefined();
  fLinearizeBtn->setVisible(isc);
  fPlotKind[4]->setVisible(isc);
  // The caption follows the same test as the click: linearized points offer the way back to their
  // irradiances, others the linearization.
  fLinearizeBtn->setText(UiText(pts->ISCLinearized() ? "RetrieveGRef" : "LinearizeIsc_G"));
  const TAverResult err = pts->RelEfficErrorAver();
  fRserieInfoLabel->setText(UiText("RSerieOptimized") + (pts->ISCLinearized() ? QStringLiteral(", ") + UiText("GRefCorr")
                                                                              : QString()));
  // The average error is in percent: 0.015 or -0.015 shows the line that the resistance is
  // optimized, 0.03 hides it.
  fRserieInfoLabel->setVisible(std::fabs(err.Aver) < 0.02);
  const auto unit = [](tUnitIdent aUnit) { return QStringLiteral(" ") + QString::fromStdString(TUnits::UName(aUnit)); };
  if (wrk != nullptr) fRSMaxVLabel->setText(ComponentNum(wrk->RSMax, 3) + unit(uiOhm));
  fPmpSTCVLabel->setText(ComponentNum(pts->Power_1000(25), 1) + unit(uiW));
  // The two read-outs stand in one row with no caption of their own beside them: each says what it is in front of
  // its value, or the average error and its RMS could not be told apart.
  fErrVLabel->setText(UiText("UiMeasModelError") + QStringLiteral(" ") + ComponentNum(err.Aver, 2) + unit(uiPCent));
  fRMSVLabel->setText(QStringLiteral("RMS ") + ComponentNum(err.RMS, 2) + unit(uiPCent));
  fLinearRMSLabel->setVisible(isc);
  fLinearRMSVLabel->setVisible(isc);
  if (isc) fLinearRMSVLabel->setText(ComponentNum(pts->ISC_GRef_RMS(), 2) + unit(uiPCent));
  // Comes after both messages may have been written, so that the coloured panel disappears when
  // neither left any text.
  fInfoPanel->setVisible(!fInfoLabel->text().isEmpty());
  if (wrk != nullptr)
    if (auto* e = dynamic_cast<TTransferControlEdit*>(fController.GetTransferControl(kLLRSerieId))) e->SetValMax(wrk->RSMax);
  if (s == fPlotKind[1] || s == fPlotKind[2]) fPlot->PlotKindA = 0;
  fPlot->PlotKind = OPPlotKind;
  fPlot->ShowModule = OPShowModule;
  fImage->setVisible(OPPlotKind > 0);
  for (QToolButton* b : {fScaleUpUp, fScaleUpDown, fScaleLowUp, fScaleLowDown}) b->setVisible(OPPlotKind > 0);
  if (OPPlotKind > 0) fImage->Redraw();
}

// Adds a point with the selected one's temperature and way of input, at the next irradiance
// proposed for that temperature. These three values are read before OperPointDlg is overwritten by
// the new point, and the edits are saved first so that the proposal sees them.
void TLowLightPage::OnClickAddOperPoint() {
  TOperPoints* pts = fModule.OperPoints.get();
  if (pts == nullptr) return;
  // While the efficiency is computed its edit is hidden, so the computed value is stored in the
  // field here, before the point is written back.
  if (OperPointDlg.RelEfficCalc) OperPointDlg.OPRelEffic = OperPointDlg.Rel_Effic(2);
  SyncSelection();
  const double g = NextOperPointIrradiance(*pts, OperPointDlg.OPTRef);
  const bool calc = OperPointDlg.RelEfficCalc;
  const double t = OperPointDlg.OPTRef;
  TOperPoint* p = pts->AddPoint();
  p->RelEfficCalc = calc;
  p->OPTRef = t;
  p->OPGRef = g;
  OperPointDlg.CopyInst(p);
  NoOperPointSel = pts->Count();
  FillOperPointsListB(NoOperPointSel);
  fController.SetActualSender(fAddBtn);
  AskRefresh();
}

// Deletes the row current in the list. The point within 20 W/m2 of 1000 and 1 °C of 25 is spared:
// 985 W/m2 at 25.5 °C stays, 970 W/m2 at 25 °C can go.
void TLowLightPage::OnClickDeleteOperPoint() {
  TOperPoints* pts = fModule.OperPoints.get();
  if (pts == nullptr) return;
  NoOperPointSel = fList->currentRow() + 1;
  TOperPoint* p = pts->OperPoint(NoOperPointSel);
  // The STC point stays.
  if (p != nullptr && !(std::fabs(p->OPGRef - 1000) <= 20 && std::fabs(p->OPTRef - 25) <= 1)) {
    pts->DeleteItem(NoOperPointSel);
    // After a deletion the same number names the point that followed. Only the last one has no
    // follower: deleting 4 of 4 selects 3, and deleting the sole point gives 0.
    NoOperPointSel = std::min(NoOperPointSel, pts->Count());
    if (NoOperPointSel > 0) OperPointDlg.CopyInst(pts->OperPoint(NoOperPointSel));
  }
  FillOperPointsListB(NoOperPointSel);
  fController.SetActualSender(fDeleteBtn);
  AskRefresh();
}

void TLowLightPage::OnClickPasteFromClipboard() {
  TOperPoints* pts = fModule.OperPoints.get();
  if (pts == nullptr) return;
  const tErrorRec rec = pts->GetFromText(QApplication::clipboard()->text().toStdString());
  if (!rec.HasNoErrorOrWarning()) {
    QString text = QString::fromStdString(rec.EMessage);
    if (!rec.EAdvice.empty()) text += QLatin1Char('\n') + QString::fromStdString(rec.EAdvice);
    UiMessages().Tell(this, text, UiText("Error"), mtWarning);
  } else {
    // Keeps the selection within the pasted list: none becomes 1, 5 among three points becomes 3,
    // and an empty list gives 0, for which nothing is loaded.
    NoOperPointSel = std::min(std::max(NoOperPointSel, 1), pts->Count());
    if (NoOperPointSel > 0) OperPointDlg.CopyInst(pts->OperPoint(NoOperPointSel));
  }
  FillOperPointsListB(NoOperPointSel);
  fController.SetActualSender(fPasteBtn);
  AskRefresh();
}

// Fits the working model's series resistance to the points. The module itself is not touched here;
// MayLeave asks about that when the page is left.
void TLowLightPage::OnClickOptimizeRs() {
  TOperPoints* pts = fModule.OperPoints.get();
  TPVModule* wrk = Wrk();
  if (pts == nullptr || wrk == nullptr) return;
  // The second pass starts from the first one's resistance, with the relative efficiencies renewed
  // for it.
  for (int k = 0; k < 2; ++k) {
    wrk->Rserie = pts->RSerie_Optimize();
    pts->SetAllRelEffic();
  }
  WriteLogMsg("Sender = OPOptimizeBtn\nBefore SetFullModele for PVModuleWrk\n" + wrk->DisplayStr(63), "TPVModuleForm",
              "OnClickOptimizeRs", ltDev);
  (void)wrk->SetFullModele();
  // With this mark OnEnter keeps the optimized resistance at the next opening, where it would
  // otherwise return to the default.
  wrk->SetCalculBit(kPVMRsFromLowLight, true);
  fController.SetActualSender(fOptimizeBtn);
  // The limit is 0.005 percent: an average error of 0.004 passes silently, while 0.3 tells the
  // user that the points cannot be reached with this shunt resistance.
  if (pts->RelEfficErrorAver().Aver > 0.005)
    UiMessages().Tell(this,
                      UiText("LowLightEfficNotAttainable") + QStringLiteral("\n") + UiText("PleaseIncreaseRshunt"),
                      UiText("Info"));
  AskRefresh();
}

// One button for both directions: it linearizes the Isc of the points, or takes the linearization
// back when it is in force. Without defined Isc values there is nothing to do, and StoreVar hides
// the button.
void TLowLightPage::OnClickLInearizeIsc() {
  TOperPoints* pts = fModule.OperPoints.get();
  if (pts == nullptr || !pts->ISCDefined()) return;
  if (pts->ISCLinearized())
    (void)pts->ISCRetrieve();
  else
    pts->GRefErrorMax = pts->ISCLinearize();
  FillOperPointsListB(NoOperPointSel);
  // The points may have changed under the edits. Without this reload, the next SyncSelection would
  // put the former values back into the selected point.
  if (TOperPoint* p = pts->OperPoint(NoOperPointSel)) OperPointDlg.CopyInst(p);
  fController.SetActualSender(fLinearizeBtn);
  AskRefresh();
}

// Called when the page is left. Both ways out answer true: the user's answers decide what the
// module takes over, not whether the page closes.
bool TLowLightPage::MayLeave() {
  TPVModule& m = fModule;
  TOperPoints* pts = m.OperPoints.get();
  if (pts == nullptr) return true;
  SyncSelection();
  TPVModule* wrk = Wrk();
  // The question comes only with a valid working model whose series resistance differs from the
  // one at the opening. A change of the shunt resistance alone does not raise it.
  if (pts->Count() > 0 && wrk != nullptr && wrk->IsValidModel() && std::fabs(wrk->Rserie - OPRSerieIN) > 1e-9) {
    const bool yes = UiMessages().Ask(
        this, UiText("KeepLowLightInFather") + QStringLiteral("\n\n") + UiText("RSerieDifferentFromFather"),
        UiText("Info"));
    if (yes) {
      // The module's largest series resistance on the first line, the Voc raise on the second: the first line
      // takes the wording that names that resistance, the one wording of the raise reading with its two values only.
      const TLowLightTransfer t = TransferLowLightToModule(m, *wrk, [this](const TLowLightTransfer& aT) {
        const std::string r0 = ComponentNum(aT.RSMaxFather, 3).toStdString() + " " + TUnits::UName(uiOhm);
        const std::string raise = ComponentNum(aT.VocIncreasePC, 2).toStdString() + " %";
        const std::string voc = ComponentNum(aT.VocNew, 2).toStdString() + " " + TUnits::UName(uiV);
        // The answer goes back to the transfer, which calls this function when the module's
        // largest series resistance is too small and its Voc would have to be raised. The text
        // gives the raise in percent and the new Voc.
        return UiMessages().Ask(this,
                                QString::fromStdString(T("RSMaxFatherXXDoesntAllowEff", {r0}) + "\n" +
                                                       T("RSMaxXXDoeasntAllowLowLight", {raise, voc})) +
                                    QStringLiteral("\n\n") + UiText("DoYouWantToDoThat"),
                                UiText("Warning"));
      });
      const std::string ohm = " " + TUnits::UName(uiOhm);
      // In this case the shunt resistance was raised without a question, so the user is told its
      // new value afterwards.
      if (t.Outcome == TLowLightTransfer::ltRShuntRaised)
        UiMessages().Tell(
            this,
            QString::fromStdString(
                T("RSMaxFatherXXDoesntAllowEff", {ComponentNum(t.RSMaxFather, 3).toStdString() + ohm}) + "\n" +
                T("RshuntHasToBeIncreasedToXX", {ComponentNum(t.RShuntNew, 0).toStdString() + ohm})),
            UiText("Info"), mtWarning);
      // The module as it now is, for a user's report of a transfer that went wrong.
      if (t.Outcome != TLowLightTransfer::ltVocRefused)
        WriteLogMsg("PV Module = " + m.DisplayStr(32), "TPVModuleForm", "OnChangingData OUT", ltDev);
    }
  }
  // A module without low-light points keeps no list.
  if (pts->Count() <= 1) {
    // A single point counts as no low-light data, since OnEnter makes that one by itself. Dropping
    // the list also destroys the working model, so wrk must not be used below, and the pointer
    // held by OperPointDlg and the selection are cleared with it.
    m.OperPoints.reset();
    OperPointDlg.OperPointsPar = nullptr;
    NoOperPointSel = 0;
  }
  return true;
}

// Sets the texts that depend on the language alone. The linearization button, the error read-outs
// and the list's hint are missing here because they depend on the points too; StoreVar writes
// them.
void TLowLightPage::SetTextLanguage() {
  for (int i = 0; i < 3; ++i) PVModelSetInfoText(fInfos[i], kLowLightInfos[i]);
  fAddBtn->setText(UiText("AddPoint", toCapital));
  fDeleteBtn->setText(UiText("Delete", toCapital));
  fPasteBtn->setText(UiText("PasteFromExcel"));
  if (auto* values = qobject_cast<QGroupBox*>(fValuesGroup)) values->setTitle(UiText("ValuesForSelOperPoint"));
  // The units in brackets after the captions: this grid has no unit labels of its own.
  const auto withUnit = [](const QString& aCaption, tUnitIdent aUnit) {
    return aCaption + QStringLiteral(" [") + ComponentUnit(aUnit) + QStringLiteral("]");
  };
  // In the order of the edits. Only the first three captions carry a unit.
  const QString labels[8] = {withUnit(UiText("Irradiance", toCapital), uiW_m2),
                             withUnit(UiText("Temperature", toCapital), uiDegC),
                             withUnit(UiText("RelEffic"), uiPCent),
                             UiText("Pmp"),
                             UiText("Isc"),
                             UiText("Voc"),
                             UiText("Impp"),
                             UiText("Vmpp")};
  for (int k = 0; k < 8; ++k) fEditLabels[k]->setText(labels[k]);
  fRelEfficCheckB->setText(UiText("RelEfficFromSTC"));
  fRSerieLabel->setText(UiText("Rserie"));
  fRShuntLabel->setText(UiText("Rshunt"));
  fOptimizeBtn->setText(UiText("Optimize_Rs"));
  f25DegCheckB->setText(UiText("OptimizeOn25DegPoints"));
  static const char* kKinds[5] = {"DefinePoints", "Efficiencies", "RelativeEfficiency", "EfficErrors", "ISCcheck"};
  // In the order of OPPlotKind. The efficiencies' text is the one taken with a capital; the others
  // are used as they stand.
  for (int k = 0; k < 5; ++k) fPlotKind[k]->setText(UiText(kKinds[k], k == 1 ? toCapital : tTextOptions{0}));
  fShowModuleCheckB->setText(UiText("UiShowOriginalModule"));
  fNoDataLabel->setText(UiText("NoAddDataAvailable"));
  fRelativeEfficGroup->setTitle(UiText("RelEffByRespToSTC"));
  fRETitles[0]->setText(UiText("G_Ref"));
  fRETitles[1]->setText(UiText("T_Ref"));
  fRETitles[2]->setText(UiText("RelEffic"));
}

}  // namespace tarvik::ui
