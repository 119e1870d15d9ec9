/*
 * Shows a measured I/V curve as a scrolling table of points, fits a model on it and can give that
 * model to the edited module. The points live in the module's MeasPoints and the fit in a second
 * module they own, PVModuleMeas; every row reaches its point through NoMeasPointDeb, the number of
 * the point in the first row. The handlers read the edits back, change these data and ask for a
 * refresh, while StoreVar rewrites the widgets from them. Changing tab fits the model again when
 * the points were modified or no valid model exists. DefVar must run before StoreVar or a paste,
 * because it makes the plot both use.
 */
#include "ui/components/pvmodule/measured_iv_page.h"

#include <algorithm>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "components/pv_module/meas_points.h"
#include "components/pv_module/pv_module.h"
#include "plot/content/module_plots.h"
#include "ui/components/common/model_image.h"
#include "ui/components/pvmodule/model_widgets.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/units.h"
#include "util/text/number_parse.h"

namespace tarvik::ui {

namespace {

// What the page is for, over it.
const TPVModelInfoText kMeasIVInfo = {"MeasIVInfoLabel", "ImportFullIVCurve"};

}  // namespace

// Builds the widgets and connects the signals; the edits get their variables in DefVar and their
// captions in SetTextLanguage. The handlers connected here therefore test MeasPoints before using
// it.
TMeasuredIVPage::TMeasuredIVPage(QWidget* aParent, TPVModule& aModule, TTransferController& aController)
    : TPVModuleSubPage(aParent, aModule, aController) {
  setObjectName(QStringLiteral("MeaslI_VCurveTab"));
  auto* page = new QVBoxLayout(this);
  fInfoLabel = PVModelInfoLabel(this, kMeasIVInfo);
  page->addWidget(fInfoLabel);
  auto* h = new QHBoxLayout;
  page->addLayout(h, 1);
  fInner = new QTabWidget(this);
  auto* table = new QWidget(fInner);
  auto* g = new QGridLayout(table);
  fNPtsLabel = new QLabel(table);
  fNPtsLabel->setObjectName(QStringLiteral("MeasNbPointsLabel"));
  g->addWidget(fNPtsLabel, 0, 0);
  fNPtsEdit = new QLineEdit(table);
  fNPtsEdit->setObjectName(QStringLiteral("MeasNbPointsEdit"));
  g->addWidget(fNPtsEdit, 0, 1);
  g->addWidget(UpDownColumn(table, "MeasNbPointsUpDown", fNPtsUp, fNPtsDown), 0, 2, Qt::AlignLeft);
  // The columns' titles: the point's number, then the voltage, the current and the power with their units.
  static const char* const kTitleNames[4] = {"MeasNoPt0Label", "MeasV0Label", "MeasI0Label", "MeasP0Label"};
  for (int c = 0; c < 4; ++c) {
    fColTitles[c] = new QLabel(table);
    fColTitles[c]->setObjectName(QLatin1String(kTitleNames[c]));
    g->addWidget(fColTitles[c], 1, c);
  }
  // The object names count from 1 and the array from 0, so fVEdits[0] is MeasV1Edit. Grid rows 0
  // and 1 hold the number of points and the titles, hence r + 2.
  for (int r = 0; r < kMeasRows; ++r) {
    const QString n = QString::number(r + 1);
    fRowLabels[r] = new QLabel(table);
    fVEdits[r] = new QLineEdit(table);
    fIEdits[r] = new QLineEdit(table);
    fPLabels[r] = new QLabel(table);
    fRowLabels[r]->setObjectName(QStringLiteral("MeasNoPt%1Label").arg(n));
    fVEdits[r]->setObjectName(QStringLiteral("MeasV%1Edit").arg(n));
    fIEdits[r]->setObjectName(QStringLiteral("MeasI%1Edit").arg(n));
    fPLabels[r]->setObjectName(QStringLiteral("MeasP%1Label").arg(n));
    fVEdits[r]->setMaximumWidth(80);
    fIEdits[r]->setMaximumWidth(80);
    g->addWidget(fRowLabels[r], r + 2, 0);
    g->addWidget(fVEdits[r], r + 2, 1);
    g->addWidget(fIEdits[r], r + 2, 2);
    g->addWidget(fPLabels[r], r + 2, 3);
  }
  fScroll = new QScrollBar(Qt::Vertical, table);
  fScroll->setObjectName(QStringLiteral("MeasIVScrollB"));
  // Only the table's first and last rows need the filter: between the other rows the arrow keys
  // follow the links set in DefVar.
  for (QLineEdit* e : {fVEdits[0], fIEdits[0], fVEdits[kMeasRows - 1], fIEdits[kMeasRows - 1]}) e->installEventFilter(this);
  g->addWidget(fScroll, 2, 4, kMeasRows, 1);
  fPasteV = new QPushButton(table);
  fPasteI = new QPushButton(table);
  fPasteV->setObjectName(QStringLiteral("MeasVPasteBtn"));
  fPasteI->setObjectName(QStringLiteral("MeasIPasteBtn"));
  g->addWidget(fPasteV, kMeasRows + 2, 1);
  g->addWidget(fPasteI, kMeasRows + 2, 2);
  g->addWidget(PVModelHelpButton(table, 417, "MeasDefineHelpBtn"), kMeasRows + 2, 3);
  fInsert = new QPushButton(table);
  fInsert->setObjectName(QStringLiteral("MeasPtInsertBtn"));
  fDelete = new QPushButton(table);
  fDelete->setObjectName(QStringLiteral("MeasPtSupprBtn"));
  g->addWidget(fInsert, kMeasRows + 3, 1);
  g->addWidget(fDelete, kMeasRows + 3, 2);
  fInner->addTab(table, QString());
  auto* model = new QWidget(fInner);
  // The measured curve's conditions and values in one group, the fitted model's resistances and parameters in the
  // other, side by side (stacked, they would make the page taller than a laptop's screen leaves).
  auto* modelV = new QVBoxLayout(model);
  auto* groupsRow = new QHBoxLayout;
  modelV->addLayout(groupsRow);
  fMeasPointsGroup = new QGroupBox(model);
  fMeasPointsGroup->setObjectName(QStringLiteral("MeasPointsGroupB"));
  fMeasModelParamsGroup = new QGroupBox(model);
  fMeasModelParamsGroup->setObjectName(QStringLiteral("MeasModelParamsGroupB"));
  groupsRow->addWidget(fMeasPointsGroup, 0, Qt::AlignTop);
  groupsRow->addWidget(fMeasModelParamsGroup, 0, Qt::AlignTop);
  auto* measG = new QGridLayout(fMeasPointsGroup);
  auto* mg = new QGridLayout(fMeasModelParamsGroup);
  fGRefLabel = new QLabel(fMeasPointsGroup);
  fGRefEdit = new QLineEdit(fMeasPointsGroup);
  fTRefLabel = new QLabel(fMeasPointsGroup);
  fTRefEdit = new QLineEdit(fMeasPointsGroup);
  measG->addWidget(fGRefLabel, 0, 0);
  measG->addWidget(fGRefEdit, 0, 1);
  measG->addWidget(fTRefLabel, 1, 0);
  measG->addWidget(fTRefEdit, 1, 1);
  fGRefEdit->setObjectName(QStringLiteral("MeasGRefEdit"));
  fTRefEdit->setObjectName(QStringLiteral("MeasTRefEdit"));
  // The resistances of the fitted model, each with its default box.
  fRShLabel = new QLabel(fMeasModelParamsGroup);
  fRShEdit = new QLineEdit(fMeasModelParamsGroup);
  fRShEdit->setObjectName(QStringLiteral("MeasRShuntEdit"));
  fRShCheckB = new QCheckBox(fMeasModelParamsGroup);
  fRShCheckB->setObjectName(QStringLiteral("MeasRShuntCheckB"));
  fRSeLabel = new QLabel(fMeasModelParamsGroup);
  fRSeEdit = new QLineEdit(fMeasModelParamsGroup);
  fRSeEdit->setObjectName(QStringLiteral("MeasRSerieEdit"));
  fRSeCheckB = new QCheckBox(fMeasModelParamsGroup);
  fRSeCheckB->setObjectName(QStringLiteral("MeasRSerieCheckB"));
  mg->addWidget(fRShLabel, 0, 0);
  mg->addWidget(fRShEdit, 0, 1);
  mg->addWidget(fRShCheckB, 0, 2);
  mg->addWidget(fRSeLabel, 1, 0);
  mg->addWidget(fRSeEdit, 1, 1);
  mg->addWidget(fRSeCheckB, 1, 2);
  // The measured curve's values and the fitted model's, each caption with its value.
  static const char* const kValueNames[kMeasValues] = {"MeasIsc", "MeasVoc",   "MeasImp",   "MeasVmp",
                                                       "MeasPmp", "RshFit",    "MeasRsmax", "MeasGamma",
                                                       "MeasIoRef", "MeasResidues"};
  // The first five values belong to the measured curve, the other five to the fitted model. Rows 0
  // and 1 of both grids are taken by the edits above, so k = 6 lands in the model group at row 2 +
  // 6 % 5 = 3.
  for (int k = 0; k < kMeasValues; ++k) {
    QWidget* group = k < 5 ? fMeasPointsGroup : fMeasModelParamsGroup;
    QGridLayout* grid = k < 5 ? measG : mg;
    fValueL[k] = new QLabel(group);
    fValueV[k] = new QLabel(group);
    fValueL[k]->setObjectName(QString::fromLatin1(kValueNames[k]) + QStringLiteral("Label"));
    fValueV[k]->setObjectName(QString::fromLatin1(kValueNames[k]) + QStringLiteral("VLabel"));
    grid->addWidget(fValueL[k], 2 + k % 5, 0);
    grid->addWidget(fValueV[k], 2 + k % 5, 1, 1, 2);
  }
  fOptimize = new QPushButton(model);
  fOptimize->setObjectName(QStringLiteral("MeasOptimizeBtn"));
  modelV->addWidget(fOptimize, 0, Qt::AlignLeft);
  modelV->addStretch(1);
  fInner->addTab(model, QString());
  auto* left = new QVBoxLayout;
  left->addWidget(fInner, 1);
  fSetToModule = new QPushButton(this);
  fSetToModule->setObjectName(QStringLiteral("MeasSetToModuleBtn"));
  fWarning = new QLabel(this);
  fWarning->setWordWrap(true);
  left->addWidget(fSetToModule);
  left->addWidget(fWarning);
  h->addLayout(left);
  fImage = new TPVModelImage(this);
  h->addWidget(fImage, 1);
  // Both buttons share this path; the flag tells PasteText which column the clipboard's values
  // fill.
  auto paste = [this](bool aV) {
    PasteText(QApplication::clipboard()->text().toStdString(), aV);
  };
  connect(fPasteV, &QPushButton::clicked, this, [paste] { paste(true); });
  connect(fPasteI, &QPushButton::clicked, this, [paste] { paste(false); });
  connect(fOptimize, &QPushButton::clicked, this, [this] { OnClickOptimizeOnMeas(); });
  connect(fInsert, &QPushButton::clicked, this, [this] { OnClickInsertMeasPoint(); });
  connect(fDelete, &QPushButton::clicked, this, [this] { OnClickSupprMeasPoint(); });
  // The current row is the one whose edit the user left last: a click on Insert or Delete leaves it too.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* aOld, QWidget* aNow) {
    // Focus that leaves a widget outside the page, or one of the two buttons themselves, keeps the
    // current row. Without the test for the buttons, the row would be lost after the first click
    // and a second Insert would find none.
    if (aOld == nullptr || !isAncestorOf(aOld) || aOld == fInsert || aOld == fDelete) return;
    (void)aNow;
    // Leaving any other widget of the page clears the row. Rows count from 1 here, 0 meaning none:
    // leaving the third row's current edit gives 3.
    fCurrentRow = 0;
    for (int r = 0; r < kMeasRows; ++r)
      if (aOld == fVEdits[r] || aOld == fIEdits[r]) fCurrentRow = r + 1;
  });
  connect(fSetToModule, &QPushButton::clicked, this, [this] { OnClickSetModelToModule(); });
  connect(fScroll, &QScrollBar::valueChanged, this, [this](int v) {
    // The typed values must be read back while NoMeasPointDeb still names the old first point. If
    // it were changed first, a value typed in the first row at point 1 would be written to point 4
    // after a scroll to 4. An invalid field stops the scroll of the table.
    if (fController.RestoreVariables() != 0) return;
    NoMeasPointDeb = v;
    AskRefresh();
  });
  connect(fInner, &QTabWidget::currentChanged, this, [this](int) {
    // Runs at each change of tab, in both directions, and also when DefVar's choice of the opening
    // tab changes the current one.
    TMeasPoints* mp = fModule.MeasPoints.get();
    if (mp == nullptr) {
      AskRefresh();
      return;
    }
    // The points may have been typed or pasted in any order; they are sorted before the profile is
    // built on them and before the curve's values are read for the fit.
    mp->OrderByVoltage();
    mp->SetCubicProfile();
    TPVModule* meas = mp->PVModuleMeas.get();
    // A fit is made only if a point changed since the last one or if there is no valid model yet.
    // Going back and forth between the tabs otherwise leaves the model alone.
    if (meas != nullptr && (mp->MeasModif || !meas->IsValidModel())) {
      meas->Voc = mp->VocMeas();
      meas->ISC = mp->IscMeas();
      meas->Vmp = mp->VmpMeas();
      meas->Imp = mp->ImpMeas();
      // With these bits set the new fit takes its own default resistances rather than those left
      // from an earlier curve.
      for (int b : {kPVMRShuntDefault, kPVMRSerieDefault, kPVMRSh0Default}) meas->SetCalculBit(b, true);
      (void)meas->SetFullModele();
      // The curve is fitted now: the next page change keeps the resistances the user types on the model page
      // rather than fitting the same curve again over them.
      mp->MeasModif = false;
      // What the check of the fitted module finds is said; a serious or blocking fault shows on the page anyway.
      const tErrorRec check = meas->VerifPVModule({}, ecNone);
      const tErrorSeverity sev = check.GetSeverity();
      if (sev == esInfo || sev == esWarning || sev == esFatal)
        UiMessages().Tell(this, QString::fromStdString(check.EMessage), UiText("Warning", toCapital), mtWarning);
      // The fit has just changed both resistances, so the defaults known to the controller must
      // follow.
      SetResistanceDefaults();
    }
    AskRefresh();
  });
}

TMeasuredIVPage::~TMeasuredIVPage() = default;

// Lets the arrow keys scroll the table when they would leave it at the top or the bottom. With the
// scroll bar hidden the table has no further points to show, and the keys go on to the base class
// like all other events.
bool TMeasuredIVPage::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::KeyPress && !fScroll->isHidden()) {
    const int key = static_cast<QKeyEvent*>(aEvent)->key();
    const bool first = aWatched == fVEdits[0] || aWatched == fIEdits[0];
    const bool last = aWatched == fVEdits[kMeasRows - 1] || aWatched == fIEdits[kMeasRows - 1];
    // The scroll bar's own change reads the rows back first and shows the table again; the focus stays in the row.
    if (key == Qt::Key_Up && first) {
      // One step of the bar moves the table by one point: with point 5 in the first row, Up brings
      // point 4 there. At the end of the range the value does not change and nothing is refreshed,
      // but the key is still consumed.
      fScroll->triggerAction(QAbstractSlider::SliderSingleStepSub);
      return true;
    }
    if (key == Qt::Key_Down && last) {
      fScroll->triggerAction(QAbstractSlider::SliderSingleStepAdd);
      return true;
    }
  }
  return TPVModuleSubPage::eventFilter(aWatched, aEvent);
}

// Hands the fitted resistances to the controller as the default values tied to their check boxes.
// It does nothing without a fitted module, and skips a control that is not registered, so it can
// be called before DefVar has added them.
void TMeasuredIVPage::SetResistanceDefaults() {
  const TPVModule* meas = fModule.MeasPoints ? fModule.MeasPoints->PVModuleMeas.get() : nullptr;
  if (meas == nullptr) return;
  TTransferController& c = fController;
  if (TTransferControl* rsh = c.GetTransferControl(kMeasRShuntId)) c.SetDefault(rsh, fRShCheckB, meas->Rshunt);
  if (TTransferControl* rse = c.GetTransferControl(kMeasRSerieId)) c.SetDefault(rse, fRSeCheckB, meas->Rserie);
}

// Binds the edits to the points and to the fitted module, then makes the plot and picks the
// opening tab.
void TMeasuredIVPage::DefVar() {
  TPVModule& m = fModule;
  // Entering the page is enough to give the module a set of measured points; the plot made below
  // needs one to refer to.
  if (!m.MeasPoints) m.MeasPoints.reset(new TMeasPoints(&m, 10));
  TTransferController& c = fController;
  NMeasPoints = m.MeasPoints->Count();
  NoMeasPointDeb = 1;
  c.AttachUpDown(c.AddRecInt(kMeasNPtsId, 0, kMeasMaxPoints, NMeasPoints, fNPtsEdit), fNPtsUp, fNPtsDown, 1, true);
  for (int r = 0; r < kMeasRows; ++r) {
    // The point is looked up at each call and no pointer to it is kept, since scrolling, inserting
    // or deleting changes which point a row stands for. With NoMeasPointDeb = 4 the row r = 2
    // reads and writes point 6; past the last point the lookup is tested for null.
    auto point = [this, r]() { return fModule.MeasPoints ? fModule.MeasPoints->MeasPoint(NoMeasPointDeb + r) : nullptr; };
    // A row without a point shows 0 and keeps nothing typed in it.
    c.AddRecReal(
        kMeasVId + r, 7, 3, 0, 0, 1, [point] { return point() ? point()->MeasVoltage : 0.0; },
        [this, point](double v) {
          if (TMeasPoint* p = point()) {
            p->MeasVoltage = v;
            // Marks the curve as changed, which makes the next change of tab fit the model again.
            fModule.MeasPoints->MeasModif = true;
          }
        },
        fVEdits[r]);
    c.AddRecReal(
        kMeasIId + r, 7, 3, 0, 0, 1, [point] { return point() ? point()->MeasCurrent : 0.0; },
        [this, point](double v) {
          if (TMeasPoint* p = point()) {
            p->MeasCurrent = v;
            fModule.MeasPoints->MeasModif = true;
          }
        },
        fIEdits[r]);
  }
  // The rows form a grid: up and down between the rows, left and right between voltage and current.
  for (int r = 0; r < kMeasRows; ++r)
    for (const int col : {kMeasVId, kMeasIId})
      if (TTransferControl* t = c.GetTransferControl(col + r)) {
        // The first row gets no link upwards and the last none downwards: there eventFilter takes
        // the key to scroll the table.
        if (r > 0) t->ArrUpID = col + r - 1;
        if (r + 1 < kMeasRows) t->ArrDownID = col + r + 1;
        if (col == kMeasVId) t->ArrRightID = kMeasIId + r;
        else t->ArrLeftID = kMeasVId + r;
      }
  // The fitted module is also looked up at each call. While there is none, the four fields below
  // read and write fDummy, so their controls can exist without it.
  auto meas = [this]() -> TPVModule* { return fModule.MeasPoints ? fModule.MeasPoints->PVModuleMeas.get() : nullptr; };
  c.AddRecReal(
      kMeasGRefId, 6, 0, 100, 1400, 1, [meas, this] { return meas() ? meas()->GRef : fDummy; },
      [meas, this](double v) { (meas() ? meas()->GRef : fDummy) = v; }, fGRefEdit);
  c.AddRecReal(
      kMeasTRefId, 6, 1, 0, 0, 1, [meas, this] { return meas() ? meas()->TRef : fDummy; },
      [meas, this](double v) { (meas() ? meas()->TRef : fDummy) = v; }, fTRefEdit);
  c.AddRecReal(
      kMeasRShuntId, 6, 0, 0, 0, 1, [meas, this] { return meas() ? meas()->Rshunt : fDummy; },
      [meas, this](double v) { (meas() ? meas()->Rshunt : fDummy) = v; }, fRShEdit);
  c.AddRecReal(
      kMeasRSerieId, 6, 3, 0, 0, 1, [meas, this] { return meas() ? meas()->Rserie : fDummy; },
      [meas, this](double v) { (meas() ? meas()->Rserie : fDummy) = v; }, fRSeEdit);
  // Must follow the two resistance controls above, which it finds by their identifiers.
  SetResistanceDefaults();
  // The page owns the plot and the image gets a bare pointer to it. If DefVar runs again the old
  // plot is destroyed here, so the new one has to be handed over at once.
  fPlot = std::make_unique<TMeasPointsPlot>(*m.MeasPoints);
  fImage->SetPlot(fPlot.get());
  // A curve that already has a valid model opens on the model tab, any other on the table of
  // points.
  fInner->setCurrentIndex(m.MeasPoints->PVModuleMeas && m.MeasPoints->PVModuleMeas->IsValidModel() ? 1 : 0);
}

// Brings the widgets in line with the data: the scroll range, the visible rows, the model's
// values, the warning and the plot. It also fits the model again, but only when a field of the
// model tab caused the refresh.
void TMeasuredIVPage::StoreVar() {
  TMeasPoints* mp = fModule.MeasPoints.get();
  if (mp == nullptr) return;
  const int n = std::min(NMeasPoints, kMeasRows);
  // The highest first point is the one that puts the last point in the last row: with kMeasRows +
  // 5 points it is 6. The floor of 2 matters with few or no points, where the difference can be
  // negative and std::clamp requires an upper bound not below the lower one.
  const int maxDeb = std::max(NMeasPoints - kMeasRows + 1, 2);
  NoMeasPointDeb = std::clamp(NoMeasPointDeb, 1, maxDeb);
  // Setting the range and the value would otherwise fire valueChanged, whose handler reads the
  // fields back and asks for another refresh from within this one.
  const bool was = fScroll->blockSignals(true);
  fScroll->setRange(1, maxDeb);
  fScroll->setValue(NoMeasPointDeb);
  fScroll->setVisible(NMeasPoints > kMeasRows);
  fScroll->blockSignals(was);
  for (int r = 0; r < kMeasRows; ++r) {
    const bool vis = r < n;
    for (QWidget* w : {static_cast<QWidget*>(fRowLabels[r]), static_cast<QWidget*>(fVEdits[r]),
                       static_cast<QWidget*>(fIEdits[r]), static_cast<QWidget*>(fPLabels[r])})
      w->setVisible(vis);
    const int k = NoMeasPointDeb + r;
    fRowLabels[r]->setText(QString::number(k));
    // A visible row can lack a point when the number typed exceeds the points held; its power then
    // stays blank.
    const TMeasPoint* p = mp->MeasPoint(k);
    fPLabels[r]->setText(p ? QString::fromStdString(ReStr(p->MeasVoltage * p->MeasCurrent, 0, 2)) : QString());
  }
  // The points may have changed since the last refresh, so the profile is rebuilt before the
  // measure is checked and its values shown.
  mp->SetCubicProfile();
  std::string why;
  const bool valid = mp->IsValidMeasure(why);
  // The model tab can be reached only while the points form a valid measure.
  fInner->setTabVisible(1, valid);
  if (fInner->currentIndex() == 1 && mp->PVModuleMeas) {
    // The measurement's conditions or a resistance changed: the model is fitted again on them.
    QWidget* sender = fController.ActualSender();
    if (sender != nullptr && (sender == fGRefEdit || sender == fTRefEdit || sender == fRShEdit || sender == fRSeEdit ||
                              sender == fRShCheckB || sender == fRSeCheckB)) {
      TPVModule& fit = *mp->PVModuleMeas;
      // A resistance typed is the fit's own: the fit keeps it rather than taking its default again.
      fit.SetCalculBit(kPVMRShuntDefault, fRShCheckB->isChecked());
      fit.SetCalculBit(kPVMRSerieDefault, fRSeCheckB->isChecked());
      (void)fit.CalculModele(true, true, fit.UsesCorrmuGamma());
      // The sender is used up: a later refresh from another cause must not fit the model again.
      fController.ClearActualSender();
    }
    const TPVModule& mm = *mp->PVModuleMeas;
    const auto unit = [](tUnitIdent aUnit) { return " " + TUnits::UName(aUnit); };
    // The order is tied by index to kValueNames in the constructor and to kValueKeys in
    // SetTextLanguage; a value added or moved has to be changed in all three. Index 5 and above
    // fall in the model's group.
    const std::string values[kMeasValues] = {ReStr(mp->IscMeas(), 0, 3) + unit(uiA),  ReStr(mp->VocMeas(), 0, 2) + unit(uiV),
                                             ReStr(mp->ImpMeas(), 0, 3) + unit(uiA),  ReStr(mp->VmpMeas(), 0, 2) + unit(uiV),
                                             ReStr(mp->PmpMeas(), 0, 2) + unit(uiW),  ReStr(mp->RshMeas(), 0, 0) + unit(uiOhm),
                                             ReStr(mm.RSMax, 0, 2) + unit(uiOhm),     ReStr(mm.Gamma, 0, 2),
                                             ReStr(mm.I0Ref, 0, 1) + unit(uinA),           ReStr(mp->Residues(0), 0, 0) + unit(uimA)};
    for (int k = 0; k < kMeasValues; ++k) fValueV[k]->setText(QString::fromStdString(values[k]));
  }
  double vMax = 0;
  for (const TMeasPoint& p : mp->Points) vMax = std::max(vMax, p.MeasVoltage);
  // The hint on how to enter points shows with fewer than four points, and also when all voltages
  // are practically zero, as for points added but not yet filled.
  const bool warn = vMax < 0.01 || mp->Count() < 4;
  fWarning->setVisible(warn);
  if (warn) fWarning->setText(UiText("DefineMeasuredPoint") + QStringLiteral(" ") + UiText("CopyColumnV_I_fromExcel"));
  fSetToModule->setVisible(mp->PVModuleMeas && mp->PVModuleMeas->IsValidModel());
  fPlot->PlotModel = fInner->currentIndex() == 1;
  fImage->Redraw();
}

void TMeasuredIVPage::PasteText(const std::string& aTextIn, bool aVoltages) {
  // The framework tells the user of the invalid field; the trace says which one stopped the paste.
  if (const int bad = fController.RestoreVariables(); bad != 0) {
    WriteLogMsg("RestoreVariables = " + std::to_string(bad), "TPVModuleForm", "OnClickPasteMeas", ltDev);
    return;
  }
  // A spreadsheet's copy ends with a line break: no empty last point comes of it.
  std::string aText = aTextIn;
  while (!aText.empty() && (aText.back() == '\n' || aText.back() == '\r' || aText.back() == ' ' || aText.back() == '\t'))
    aText.pop_back();
  TMeasPoints* mp = fModule.MeasPoints.get();
  if (mp == nullptr) return;
  const int before = NMeasPoints;
  // Room for every value the text may hold (each is at least two characters with its separator), never less than
  // the 400 a spreadsheet column usually gives: nothing is cut without a word.
  const size_t room = std::max<size_t>(400, aText.size() / 2 + 1);
  std::vector<double> v(room, 0.0), i(room, 0.0);
  // Stays at -1 if the text is shorter than one character per point: with 30 points, a text of 12
  // characters is not even parsed. No point is then touched and the message on invalid data
  // follows.
  int count = -1;
  char s1 = 0, s2 = 0, dec = 0;
  if (aText.size() >= static_cast<size_t>(std::max(NMeasPoints, 1))) {
    count = aVoltages ? ValRList2(aText, v, i, s1, s2, dec) : ValRList(aText, static_cast<int>(room), i);
  }
  const int kept = std::min(count, kMeasMaxPoints);
  if (kept > 0) {
    for (int k = 1; k <= kept; ++k) {
      // Missing points are added as the values come: with 12 points and 15 values, the last three
      // passes each add one.
      if (mp->Count() < k) mp->AddItem(0, 0);
      TMeasPoint* p = mp->MeasPoint(k);
      if (aVoltages) {
        p->MeasVoltage = v[static_cast<size_t>(k - 1)];
        // The currents are replaced only if the parser reported a separator in s1 or s2. A plain
        // list of voltages thus leaves the currents entered before as they are.
        if (s1 != 0 || s2 != 0) p->MeasCurrent = i[static_cast<size_t>(k - 1)];
      } else {
        p->MeasCurrent = i[static_cast<size_t>(k - 1)];
      }
    }
    mp->MeasModif = true;
    mp->SetCubicProfile();
    NMeasPoints = kept;
    NoMeasPointDeb = 1;
  } else {
    NMeasPoints = before;
  }
  if (count > kMeasMaxPoints)
    UiMessages().Tell(this,
                      UiText("UiMeasPointsCut")
                          .replace(QStringLiteral("{1}"), QString::number(count))
                          .replace(QStringLiteral("{2}"), QString::number(kMeasMaxPoints)),
                      UiText("Warning"), mtWarning);
  if (count < 5)
    UiMessages().Tell(this,
                      UiText("InvalidDataClipB") + QStringLiteral(" ") + UiText("PleaseCopy") + QStringLiteral(" ") +
                          UiText("FromExternalProgram") + QStringLiteral("\nActual ClipB contents = \n") +
                          QString::fromStdString(aText),
                      UiText("Warning"), mtWarning);
  fPlot->NPaint = 0;
  AskRefresh();
}

// Turns the row last edited into a point number, counted from 1, for Insert and Delete. It returns
// 0 when there is nothing to act on: no points object, no row, an invalid field or a row beyond
// the last point. aNoRowKey is the text shown when no row was chosen.
int TMeasuredIVPage::SelectedMeasPoint(const char* aNoRowKey) {
  const TMeasPoints* mp = fModule.MeasPoints.get();
  if (mp == nullptr) return 0;
  if (fCurrentRow == 0) {
    // A question whose answer changes nothing: no row, no point.
    (void)UiMessages().Ask(this, UiText(aNoRowKey), UiText("information"));
    return 0;
  }
  if (fController.RestoreVariables() != 0) return 0;
  // With point 11 in the first row and the third row current, k = 11 + 3 - 1 = 13.
  const int k = NoMeasPointDeb + fCurrentRow - 1;
  return k >= 1 && k <= mp->Count() ? k : 0;
}

void TMeasuredIVPage::OnClickInsertMeasPoint() {
  const int k = SelectedMeasPoint("PleaseSelectPlaceAddPoint");
  if (k == 0) return;
  TMeasPoints& mp = *fModule.MeasPoints;
  mp.InsertItem(k, 0, 0);
  mp.MeasModif = true;
  AskRefresh();
}

// Asks before deleting, naming the point by its number in the whole curve and not by its row in
// the table.
void TMeasuredIVPage::OnClickSupprMeasPoint() {
  const int k = SelectedMeasPoint("PleaseSelectFirstPointToDelete");
  if (k == 0) return;
  if (!UiMessages().Ask(this, QString::fromStdString(T("ConfirmPointDeletion", {std::to_string(k)})),
                        UiText("Information")))
    return;
  TMeasPoints& mp = *fModule.MeasPoints;
  mp.DeleteItem(k);
  mp.MeasModif = true;
  AskRefresh();
}

// Fits the resistances to the measured curve on demand, replacing what was typed. MeasModif is
// left alone, so this result survives a change of tab unless the points were modified or the model
// is not valid.
void TMeasuredIVPage::OnClickOptimizeOnMeas() {
  TMeasPoints* mp = fModule.MeasPoints.get();
  if (fController.RestoreVariables() != 0 || mp == nullptr || !mp->PVModuleMeas) return;
  TPVModule& mm = *mp->PVModuleMeas;
  // The order counts: the measured shunt resistance is in the module before the limit RSMax is
  // computed, and both are there before the series resistance is optimised.
  mm.Rshunt = mp->RshMeas();
  mm.RSMax = mm.CalculRSMax_Vco();
  mm.Rserie = mp->RSerie_Optimize();
  (void)mm.CalculModele(true, false, mm.UsesCorrmuGamma());
  AskRefresh();
}

void TMeasuredIVPage::OnClickSetModelToModule() {
  TMeasPoints* mp = fModule.MeasPoints.get();
  if (const int bad = fController.RestoreVariables(); bad != 0) {
    WriteLogMsg("RestoreVariables = " + std::to_string(bad), "TPVModuleForm", "OnClickSetModelToModule", ltDev);
    return;
  }
  if (mp == nullptr || !mp->PVModuleMeas) return;
  // A yes means the user wants to look at the measuring conditions first: the focus goes to the
  // irradiance and nothing is copied. Only a no goes on to replace the module's values.
  if (UiMessages().Ask(this, UiText("OutIVMeasCheckMess5") + QStringLiteral("\n\n") + UiText("OutIVMeasCheckMess1"),
                       UiText("Warning"))) {
    fGRefEdit->setFocus();
    return;
  }
  TPVModule& m = fModule;
  const TPVModule& mm = *mp->PVModuleMeas;
  m.GRef = mm.GRef;
  m.TRef = mm.TRef;
  m.ISC = mm.ISC;
  m.Voc = mm.Voc;
  m.Imp = mm.Imp;
  m.Vmp = mm.Vmp;
  // The module's own calculation bits are kept across CopyModel; the three that describe the new
  // model are then taken from the fit one by one at the end.
  const uint32_t calcul = m.Calcul;
  m.CopyModel(mm);
  m.Calcul = calcul;
  // The module's own values are replaced by the measured model: its modification says so, the measurement's is
  // taken over; the resistances are defaults as their boxes say.
  m.RAZModifBit(13);
  m.RAZModifBit(14);
  m.SetModifBit(0);
  // This is the same object as mm, here open to changes. The bits set through it from the check
  // boxes are therefore already in mm when the last loop copies them to the module, and that order
  // must be kept.
  TPVModule& fit = *mp->PVModuleMeas;
  fit.RAZModifBit(0);
  fit.SetCalculBit(kPVMRShuntDefault, fRShCheckB->isChecked());
  fit.SetCalculBit(kPVMRSerieDefault, fRSeCheckB->isChecked());
  for (int b : {kPVMValidModel, kPVMRShuntDefault, kPVMRSerieDefault}) m.SetCalculBit(b, mm.CalculBit(b));
  AskRefresh();
}

// The user is asked only if the measure is valid, the module has a valid model and the two do not
// match. A yes keeps the user on the page, hence the negated answer.
bool TMeasuredIVPage::MayLeave() {
  TMeasPoints* mp = fModule.MeasPoints.get();
  if (mp == nullptr) return true;
  std::string why;
  if (mp->IsValidMeasure(why) && fModule.IsValidModel() && mp->IsMatchingMeasure(why) != 0)
    return !UiMessages().Ask(this,
                             UiText("OutIVMeasCheckMess1") + QStringLiteral("\n\n") + UiText("OutIVMeasCheckMess3") +
                                 QStringLiteral(" ") + UiText("OutIVMeasCheckMess4"),
                             UiText("Warning"));
  return true;
}

// All captions are set here and none in the constructor, so that a change of language can set them
// again.
void TMeasuredIVPage::SetTextLanguage() {
  PVModelSetInfoText(fInfoLabel, kMeasIVInfo);
  fInner->setTabText(0, UiText("MeasuredIV"));
  fInner->setTabText(1, UiText("Model_Calc", toCapital));
  // The two paste buttons share one caption: the column each pastes follows it.
  fPasteV->setText(UiText("Paste", toCapital) + QStringLiteral(" V"));
  fPasteI->setText(UiText("Paste", toCapital) + QStringLiteral(" I"));
  fInsert->setText(UiText("Insert", toCapital));
  fDelete->setText(UiText("Delete", toCapital));
  fOptimize->setText(UiText("Optimize"));
  fNPtsLabel->setText(UiText("NbOfMeasuredPoints"));
  fColTitles[0]->setText(UiText("PtNo", toCapital));
  fColTitles[1]->setText(QStringLiteral("V ") + ComponentUnit(uiV));
  fColTitles[2]->setText(QStringLiteral("I ") + ComponentUnit(uiA));
  fColTitles[3]->setText(QStringLiteral("P ") + ComponentUnit(uiW));
  fMeasPointsGroup->setTitle(UiText("MeasuredValues"));
  fMeasModelParamsGroup->setTitle(UiText("ModelParameters"));
  fSetToModule->setText(UiText("SetModelToModule"));
  // With their units, which no label of their own shows here.
  fGRefLabel->setText(UiText("GRef") + QStringLiteral(" [") + ComponentUnit(uiW_m2) + QStringLiteral("]"));
  fTRefLabel->setText(UiText("TRef") + QStringLiteral(" [") + ComponentUnit(uiDegC) + QStringLiteral("]"));
  fRShLabel->setText(UiText("Rshunt") + QStringLiteral(" [\u03A9]"));
  fRSeLabel->setText(UiText("Rserie") + QStringLiteral(" [\u03A9]"));
  fRShCheckB->setText(UiText("Default", toCapital));
  fRSeCheckB->setText(UiText("Default", toCapital));
  static const char* const kValueKeys[kMeasValues] = {"Isc", "Voc", "Impp", "Vmpp", "Pmpp", "R_shunt", "RS_max",
                                                      "Gamma", "IoRef", "Residues"};
  // Gamma (7) and the residues (9) are words and get a capital; the other captions are symbols
  // whose letters must stay as they are.
  for (int k = 0; k < kMeasValues; ++k)
    fValueL[k]->setText(UiText(kValueKeys[k], k == 7 || k == 9 ? toCapital : tTextOptions{0}));
}

}  // namespace tarvik::ui
