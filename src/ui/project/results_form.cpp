#include "ui/project/results_form.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/project/project_session.h"
#include "util/core/texts.h"

namespace tarvik::ui {

namespace {

QTableWidget* ResultsTable(QWidget* aParent, const QStringList& aHeaders, const std::vector<std::vector<std::string>>& aRows) {
  auto* t = new QTableWidget(static_cast<int>(aRows.size()), static_cast<int>(aHeaders.size()), aParent);
  t->setHorizontalHeaderLabels(aHeaders);
  t->verticalHeader()->setVisible(false);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (size_t r = 0; r < aRows.size(); ++r)
    for (size_t c = 0; c < aRows[r].size() && c < static_cast<size_t>(aHeaders.size()); ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(aRows[r][c]));
      if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      t->setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
  t->resizeColumnsToContents();
  return t;
}

QString ResultsText(const char* aKey) { return QString::fromStdString(T(aKey)); }

}  // namespace

TResultsForm::TResultsForm(QWidget* aParent, const TProjectSession& aSession) : QDialog(aParent) {
  setObjectName(QStringLiteral("ResultsForm"));
  setWindowTitle(ResultsText("UiSimulationResults"));
  auto* layout = new QVBoxLayout(this);
  std::vector<std::vector<std::string>> yearly;
  for (const TYearlyValue& y : aSession.Yearly()) yearly.push_back({y.Name, y.Value, y.Unit});
  layout->addWidget(new QLabel(ResultsText("UiYearlyBalance"), this));
  fYearly = ResultsTable(this, {ResultsText("UiVariable"), ResultsText("UiValue"), ResultsText("UiUnit")}, yearly);
  fYearly->setObjectName(QStringLiteral("yearly"));
  layout->addWidget(fYearly, 1);
  layout->addWidget(new QLabel(ResultsText("UiLossDiagram"), this));
  fLosses = ResultsTable(this, {ResultsText("UiStageOrLoss"), ResultsText("UiValue"), ResultsText("UiUnit"), QStringLiteral("%")},
                         aSession.LossTree());
  fLosses->setObjectName(QStringLiteral("losses"));
  layout->addWidget(fLosses, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
  layout->addWidget(buttons);
  resize(560, 640);
}

}  // namespace tarvik::ui
