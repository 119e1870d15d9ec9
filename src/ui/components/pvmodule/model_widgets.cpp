/*
 * Builds and drives the small controls shared by the model pages: edits, arrows, help buttons,
 * explanation labels and the scrolled rows of points. The rows are built first, then connected to
 * a cubic plot and bound to its displayed values; afterwards either Show or Follow brings labels,
 * visibility and scrollbar up to date. The plot is fetched through a function at each use, so it
 * may be absent or replaced between events. Programmatic changes to checks and scrollbars are made
 * with signals blocked, so that they don't start another store and refresh. The series resistance
 * check at the end tells the user about a value out of limits and corrects one that is too high.
 */
#include "ui/components/pvmodule/model_widgets.h"

#include <algorithm>

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QLineEdit>
#include <QToolButton>

#include "plot/editing/cubic_plot.h"
#include "ui/framework/form_anc.h"
#include "ui/components/common/component_texts.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/framework/value_text.h"
#include "util/text/units.h"
#include "util/math/profile.h"

namespace tarvik::ui {

QLineEdit* PVModelEdit(QWidget* aParent, const char* aName, int aMaxWidth) {
  auto* e = new QLineEdit(aParent);
  e->setObjectName(QString::fromLatin1(aName));
  e->setMaximumWidth(aMaxWidth);
  return e;
}

QToolButton* PVModelArrow(QWidget* aParent, bool aUp) {
  auto* b = new QToolButton(aParent);
  b->setArrowType(aUp ? Qt::UpArrow : Qt::DownArrow);
  return b;
}

// Sets the state without running the handlers. The earlier blocking state is put back, not simply
// cleared, so a caller that had already blocked the button keeps it blocked.
void PVModelSetChecked(QAbstractButton* aButton, bool aOn) {
  const bool was = aButton->blockSignals(true);
  aButton->setChecked(aOn);
  aButton->blockSignals(was);
}

QToolButton* PVModelHelpButton(QWidget* aParent, int aTopic, const char* aName) {
  auto* b = new QToolButton(aParent);
  b->setObjectName(QString::fromLatin1(aName));
  b->setText(QStringLiteral("?"));
  QObject::connect(b, &QToolButton::clicked, b, [b, aTopic] {
    // The dialog is looked up at click time, so the button may be made before its parents are
    // placed in a form. The nearest TFormAnc up the chain answers; without one, the click does
    // nothing.
    for (QWidget* w = b->parentWidget(); w != nullptr; w = w->parentWidget())
      if (auto* form = dynamic_cast<TFormAnc*>(w)) {
        form->WHelp(aTopic);
        return;
      }
  });
  return b;
}

// The caption is handed back through bCaption with no text yet. The row has no parent, so the
// caller must add it to a layout; the value label takes the spare width.
QHBoxLayout* PVModelDescriptionRow(QWidget* aParent, QLabel* aValue, const char* aName, QLabel*& bCaption) {
  bCaption = new QLabel(aParent);
  bCaption->setObjectName(QLatin1String(aName));
  auto* row = new QHBoxLayout;
  row->addWidget(bCaption);
  row->addWidget(aValue, 1);
  return row;
}

QLabel* PVModelInfoLabel(QWidget* aParent, const TPVModelInfoText& aText) {
  auto* l = new QLabel(aParent);
  l->setObjectName(QLatin1String(aText.Name));
  l->setWordWrap(true);
  return l;
}

void PVModelSetInfoText(QLabel* aLabel, const TPVModelInfoText& aText) {
  // A decoration's trailing blank (". ", " ! ") has no use at the end of a label.
  QString text = UiText(aText.Key, aText.Options).trimmed();
  if (aText.Key2 != nullptr) text += QLatin1Char('\n') + UiText(aText.Key2, aText.Options2).trimmed();
  aLabel->setText(text);
}

TIAMPointRows BuildIAMPointRows(QWidget* aParent, QGridLayout* aGrid, int aRows) {
  TIAMPointRows t;
  // The arrays hold kMaxRows entries, so a larger request is cut down; callers should loop on
  // Rows, not on the number they asked for.
  t.Rows = std::min(aRows, TIAMPointRows::kMaxRows);
  for (int r = 0; r < t.Rows; ++r) {
    t.Labels[r] = new QLabel(aParent);
    t.Inc[r] = PVModelEdit(aParent, "");
    t.Val[r] = PVModelEdit(aParent, "");
    // Object names count from 1 while the arrays count from 0: r = 0 gives Inc1Edit and IAM1Edit.
    t.Inc[r]->setObjectName(QStringLiteral("Inc%1Edit").arg(r + 1));
    t.Val[r]->setObjectName(QStringLiteral("IAM%1Edit").arg(r + 1));
    aGrid->addWidget(t.Labels[r], r, 0);
    aGrid->addWidget(t.Inc[r], r, 1);
    aGrid->addWidget(t.Val[r], r, 2);
  }
  t.Scroll = new QScrollBar(Qt::Vertical, aParent);
  aGrid->addWidget(t.Scroll, 0, 3, t.Rows, 1);
  t.Insert = new QPushButton(aParent);
  t.Delete = new QPushButton(aParent);
  aGrid->addWidget(t.Insert, t.Rows, 1);
  aGrid->addWidget(t.Delete, t.Rows, 2);
  return t;
}

void TIAMPointRows::Show(int& aFirstRow, int aNPoints, bool aShown) {
  // The last first row that still fills the grid: 12 points in 5 rows give 8, so a request for 10
  // is brought back to 8 and points 8 to 12 show. With no points it stays 1 and every row is
  // hidden.
  const int last = std::max(1, aNPoints - Rows + 1);
  aFirstRow = std::clamp(aFirstRow, 1, last);
  // Both setRange and setValue can emit valueChanged, which would re-enter the handler connected
  // in ConnectPlot.
  const bool was = Scroll->blockSignals(true);
  Scroll->setRange(1, last);
  Scroll->setValue(aFirstRow);
  Scroll->setVisible(aShown && aNPoints > Rows);
  Scroll->blockSignals(was);
  for (int r = 0; r < Rows; ++r) {
    const bool has = aShown && aFirstRow + r <= aNPoints;
    Labels[r]->setText(QString::number(aFirstRow + r));
    for (QWidget* w : {static_cast<QWidget*>(Labels[r]), static_cast<QWidget*>(Inc[r]), static_cast<QWidget*>(Val[r])})
      w->setVisible(has);
  }
}

// Here the plot has already worked out the scroll range, labels and visibility, and they are only
// copied, unlike Show, which computes them. The plot's row lists must hold at least Rows entries.
void TIAMPointRows::Follow(const TCubicPlot& aPlot, QWidget* aImage) {
  if (aPlot.PScrollB != nullptr) {
    const TScrollRange& r = *aPlot.PScrollB;
    const bool was = Scroll->blockSignals(true);
    Scroll->setRange(r.Min, std::max(r.Min, r.Max));
    Scroll->setValue(r.Position);
    Scroll->setVisible(r.Visible);
    Scroll->blockSignals(was);
  }
  for (int r = 0; r < Rows; ++r) {
    const size_t k = static_cast<size_t>(r);
    Labels[r]->setText(QString::fromStdString(aPlot.RowLabel[k]).trimmed());
    for (QWidget* w : {static_cast<QWidget*>(Labels[r]), static_cast<QWidget*>(Inc[r]), static_cast<QWidget*>(Val[r])})
      w->setVisible(aPlot.RowVisible[k]);
  }
  if (aImage != nullptr) aImage->setCursor(aPlot.HandCursor ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// The button handlers keep the address of this object, so call it on the rows where they are
// finally stored, not on a temporary copy, and keep them alive as long as the connections.
void TIAMPointRows::ConnectPlot(QObject* aContext, std::function<TCubicPlot*()> aPlot, std::function<void()> aRefresh) {
  QObject::connect(Scroll, &QScrollBar::valueChanged, aContext, [aPlot, aRefresh](int aValue) {
    TCubicPlot* p = aPlot();
    if (p == nullptr) return;
    // The first displayed point must be set before the plot stores its variables, and the refresh
    // comes last so that it shows the result.
    p->NoPtDeb = aValue;
    p->PStoreVariables();
    aRefresh();
  });
  const auto arm = [this, aPlot, aRefresh](bool aInsert) {
    TCubicPlot* p = aPlot();
    // BeforeArm is read at each click, so it may be set after connecting; when it returns false
    // the plot is left untouched.
    if (p == nullptr || (BeforeArm && !BeforeArm(aInsert))) return;
    // The explanation was the dialog's own box (shown once in its run): the plot arms without asking again.
    aInsert ? p->OnClickInsert(false) : p->OnClickDelete(false);
    p->PStoreVariables();
    aRefresh();
  };
  QObject::connect(Insert, &QPushButton::clicked, aContext, [arm] { arm(true); });
  QObject::connect(Delete, &QPushButton::clicked, aContext, [arm] { arm(false); });
}

// Binds displayed rows, not points: scrolling changes which point a row stands for. Ids run on
// from aIncId and aValId, so the two ranges of aRows ids must not overlap. Without a plot the
// edits read 0 and typed values are dropped.
void BindCubicPlotRows(TTransferController& aController, int aIncId, int aValId, int aRows,
                       std::function<TCubicPlot*()> aPlot, QLineEdit* const* aIncEdits, QLineEdit* const* aValEdits) {
  for (int r = 0; r < aRows; ++r) {
    const size_t k = static_cast<size_t>(r);
    aController.AddRecReal(
        aIncId + r, 5, 1, 0, 0, 1, [aPlot, k] { return aPlot() ? aPlot()->XAff[k] : 0.0; },
        [aPlot, k](double v) {
          if (TCubicPlot* p = aPlot()) p->XAff[k] = v;
        },
        aIncEdits[r]);
    aController.AddRecReal(
        aValId + r, 5, 3, 0, 0, 1, [aPlot, k] { return aPlot() ? aPlot()->YAff[k] : 0.0; },
        [aPlot, k](double v) {
          if (TCubicPlot* p = aPlot()) p->YAff[k] = v;
        },
        aValEdits[r]);
  }
}

bool IsPointRowEdit(const TIAMPointRows& aRows, const QWidget* aSender) {
  // Must come first: a refresh with no sender is not a point edit.
  if (aSender == nullptr) return false;
  for (int r = 0; r < aRows.Rows; ++r)
    if (aSender == aRows.Inc[r] || aSender == aRows.Val[r]) return true;
  return false;
}

// Returns true only when bRserie was changed. False covers an accepted value as well as one typed
// too small, which is told to the user but leaves bRserie as the edit set it.
bool PVModelTellRSerieLimits(QWidget* aParent, const QString& aTyped, double& bRserie, double aRSMax) {
  // The text as typed: the edit's own reading has already raised a value under its floor to 0.01.
  const TValueCheck typed = CheckValue(aTyped.toStdString(), TValueFormat{});
  if (typed.Valid && !typed.Empty && !typed.NotAvailable && typed.Shown < 0.01 - 1e-9) {
    UiMessages().Tell(aParent, UiText("DefineRSerieGT_001Ohm"), UiText("Error", toCapital), mtWarning);
    return false;
  }
  // The typed value too: the edit may have brought a value above its ceiling down to the maximum itself.
  const double asked = typed.Valid && !typed.Empty && !typed.NotAvailable ? std::max(typed.Shown, bRserie) : bRserie;
  // A maximum of zero or less means no ceiling to check, and the small tolerance lets a value
  // equal to the maximum pass.
  if (aRSMax <= 0 || asked <= aRSMax + 1e-9) return false;
  UiMessages().Tell(aParent,
                    QString::fromStdString(T("RSerieCannotExceedRSMaxXX",
                                             {ComponentNum(aRSMax, 3).toStdString() + " " + TUnits::UName(uiOhm)})) +
                        QStringLiteral("\n\n") + UiText("ForIncreasingRSMaxConsider"),
                    UiText("Error", toCapital), mtWarning);
  bRserie = 0.995 * aRSMax;
  return true;
}

}  // namespace tarvik::ui
