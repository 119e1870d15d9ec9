#include "ui/framework/plot_histo_def_form.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "plot/engine/plot_axis.h"
#include "plot/engine/curve_plot.h"
#include "ui/framework/ui_text.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {
constexpr int kHistoThresholdId = 101, kHistoBeginId = 102, kHistoWidthId = 103, kHistoNBinId = 104;
constexpr double kHistoNoUpperLimit = 1e30;
}  // namespace

TPlotHistoDefForm::TPlotHistoDefForm(QWidget* aParent, TPlotCourbe& aPlot, tUnitIdent aUnitAff)
    : TFormAnc(aParent, QStringLiteral("PlotHistoDefForm")), Plot(aPlot), UnitAff(aUnitAff) {
  setObjectName(QStringLiteral("PlotHistoDefForm"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  const auto edit = [this](const char* aName) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(aName));
    e->setMinimumWidth(90);
    e->setMaximumWidth(120);
    return e;
  };
  ThresholdEdit = edit("ThresholdEdit");
  BeginningEdit = edit("BeginningEdit");
  BinWidthEdit = edit("BinWidthEdit");
  NBinEdit = edit("NBinEdit");
  EndValueVLabel = new QLabel(this);
  EndValueVLabel->setObjectName(QStringLiteral("EndValueVLabel"));
  const char* keys[5] = {"AccumulationThreshold", "BeginningValue", "BinStep", "NumberOfBins", "EndValue"};
  QWidget* fields[5] = {ThresholdEdit, BeginningEdit, BinWidthEdit, NBinEdit, EndValueVLabel};
  int unit = 0;
  for (int r = 0; r < 5; ++r) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(keys[r]));
    fTitles.push_back(l);
    grid->addWidget(l, r, 0);
    grid->addWidget(fields[r], r, 1);
    if (r != 3) {
      UnitsLabel[unit] = new QLabel(this);
      UnitsLabel[unit]->setObjectName(QStringLiteral("Units%1Label").arg(unit + 1));
      grid->addWidget(UnitsLabel[unit++], r, 2);
    }
  }
  layout->addLayout(grid);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  OKBtn = buttons->button(QDialogButtonBox::Ok);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  CancelBtn = buttons->button(QDialogButtonBox::Cancel);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
  connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
  layout->addWidget(buttons);
}

int TPlotHistoDefForm::Execute(QWidget* aParentForm, tUnitIdent aUnitAff, TPlotCourbe& aPlot) {
  TPlotHistoDefForm form(aParentForm, aPlot, aUnitAff);
  return form.TFormAnc::Execute();
}

void TPlotHistoDefForm::OnExecute() {
  TTransferController& tc = TransferController();
  tc.AddRecReal(kHistoThresholdId, 6, 2, 0, 0, 1, Plot.SeuilHisto, ThresholdEdit);
  tc.AddRecReal(kHistoBeginId, 6, 2, 0, 0, 1, Plot.XDebHisto, BeginningEdit);
  tc.AddRecReal(kHistoWidthId, 6, 2, 0.001, kHistoNoUpperLimit, 1, Plot.PasHisto, BinWidthEdit);
  tc.AddRecInt(kHistoNBinId, 2, 1000, Plot.NCanHisto, NBinEdit);
  tc.OnVariableChanged = [this] { ShowEndValue(); };
  ShowEndValue();
}

void TPlotHistoDefForm::ShowEndValue() {
  EndValueVLabel->setText(
      QString::fromStdString(ReStr(Plot.XDebHisto + Plot.PasHisto * Plot.NCanHisto, 0, 0)).trimmed());
  const QString unit = QString::fromStdString(TUnits::UName(UnitAff));
  for (QLabel* l : UnitsLabel) l->setText(unit);
  TransferController().StoreVariables();
}

int TPlotHistoDefForm::CanClose() {
  // New bins: every element of both axes is computed again at the next paint.
  if (ModifValues()) {
    if (Plot.AxeX) Plot.AxeX->SetAxe = kSetAxeAll;
    if (Plot.AxeY) Plot.AxeY->SetAxe = kSetAxeAll;
  }
  return TFormAnc::CanClose();
}

void TPlotHistoDefForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("HistogramBinningDefinition", toCapital));
  for (QLabel* l : fTitles) l->setText(UiText(l->objectName().toStdString(), toCapital));
  OKBtn->setText(UiText("OK"));
  CancelBtn->setText(UiText("Cancel", toCapital));
}

}  // namespace tarvik::ui
