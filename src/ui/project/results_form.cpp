/*
 * Shows the results held by a project session in one window: a first page with the yearly values
 * above the loss tree, then one page for each result plot. The constructor does all the work, and
 * the two tables are copies that do not follow the session afterwards. The accessors hand out the
 * widgets, which stay owned by the window.
 */
#include "ui/project/results_form.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "plot/engine/plot_base.h"

#include "ui/framework/ui_text.h"
#include "ui/project/project_session.h"
#include "util/core/texts.h"

namespace tarvik::ui {

namespace {

// The headers set the width: cells of a row beyond the last header are dropped, and a shorter row
// leaves its remaining cells without an item, so item() returns null there.
QTableWidget* ResultsTable(QWidget* aParent, const QStringList& aHeaders, const std::vector<std::vector<std::string>>& aRows) {
  auto* t = new QTableWidget(static_cast<int>(aRows.size()), static_cast<int>(aHeaders.size()), aParent);
  t->setHorizontalHeaderLabels(aHeaders);
  t->verticalHeader()->setVisible(false);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (size_t r = 0; r < aRows.size(); ++r)
    for (size_t c = 0; c < aRows[r].size() && c < static_cast<size_t>(aHeaders.size()); ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(aRows[r][c]));
      // The first column names the row and keeps the default alignment; the others line up on the
      // right.
      if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      t->setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
  // Has to follow the filling, since the widths are measured on the cells' contents.
  t->resizeColumnsToContents();
  return t;
}


}  // namespace

TResultsForm::TResultsForm(QWidget* aParent, const TProjectSession& aSession) : QDialog(aParent) {
  setObjectName(QStringLiteral("ResultsForm"));
  setWindowTitle(UiText("UiSimulationResults"));
  auto* layout = new QVBoxLayout(this);
  fPages = new QTabWidget(this);
  layout->addWidget(fPages, 1);
  std::vector<std::vector<std::string>> yearly;
  for (const TYearlyValue& y : aSession.Yearly()) yearly.push_back({y.Name, y.Value, y.Unit});
  auto* balance = new QWidget(fPages);
  auto* balanceLayout = new QVBoxLayout(balance);
  balanceLayout->addWidget(new QLabel(UiText("UiYearlyBalance"), balance));
  fYearly = ResultsTable(balance, {UiText("UiVariable"), UiText("UiValue"), UiText("UiUnit")}, yearly);
  fYearly->setObjectName(QStringLiteral("yearly"));
  balanceLayout->addWidget(fYearly, 1);
  balanceLayout->addWidget(new QLabel(UiText("UiDetailedLosses"), balance));
  fLosses = ResultsTable(balance, {UiText("UiStageOrLoss"), UiText("UiValue"), UiText("UiUnit"), QStringLiteral("%")},
                         aSession.LossTree());
  fLosses->setObjectName(QStringLiteral("losses"));
  balanceLayout->addWidget(fLosses, 1);
  fPages->addTab(balance, UiText("UiYearlyBalance"));
  for (const TResultPlot& p : aSession.ResultPlots()) {
    auto* view = new TPlotView(fPages, *p.Plot);
    // Plain pointers in page order, the views themselves belonging to the tab widget. The tables'
    // page comes first, so view 0 is on page 1.
    fPlotViews.push_back(view);
    fPages->addTab(view, UiText(p.TitleKey.c_str()));
  }
  // A plain window shown beside the project (no dialog of the framework): its one button is texted as the
  // framework's Close, not by Qt.
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* close = buttons->addButton(UiText("UiClose"), QDialogButtonBox::RejectRole);
  close->setObjectName(QStringLiteral("CloseBtn"));
  // The button has the reject role, so a click arrives here as rejected and closes the window.
  connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
  layout->addWidget(buttons);
  resize(720, 760);
}

}  // namespace tarvik::ui
