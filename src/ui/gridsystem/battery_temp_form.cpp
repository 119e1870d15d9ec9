#include "ui/gridsystem/battery_temp_form.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "project/system/system.h"
#include "ui/framework/button_row.h"
#include "ui/framework/ui_text.h"

namespace tarvik::ui {

namespace {
constexpr const char* kMonthKeys[12] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
// Each month's edit is named after its month ("JanuaryEdit" ... "DecemberEdit").
QString MonthEditName(int aMonth) { return QLatin1String(kMonthKeys[aMonth - 1]) + QStringLiteral("Edit"); }
}  // namespace

TSystemeBattTempForm::TSystemeBattTempForm(QWidget* aParent, TSysteme& bSystem)
    : TFormAnc(aParent, QStringLiteral("SystemeBattTempForm")), fSys(bSystem) {
  SetHelpScreen(kBattTempHelpTopic);
  SetCaption(this, {"MonthlyBatteryTemperature", toCapital});
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  // Two columns of six months: the year reads down, then across.
  for (int m = 1; m <= 12; ++m)
    AddEditRow(grid, (m - 1) % 6, {kMonthKeys[m - 1], toCapital}, uiDegC, MonthEditName(m), 4, m <= 6 ? 0 : 3);
  layout->addLayout(grid);
  AddButtonRow(layout, brOKCancel | brHelp);
  // The two columns of months are narrower than the title: the window is kept as wide as the title with room for
  // the window manager's buttons, which otherwise cut it in the middle ("Monthly bat... emperature").
  const QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
  setMinimumWidth(QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + 160);
}

int TSystemeBattTempForm::Execute(QWidget* aParent, TSysteme& bSystem) {
  TSystemeBattTempForm form(aParent, bSystem);
  return form.Execute();
}

void TSystemeBattTempForm::OnExecute() {
  for (int m = 1; m <= 12; ++m)
    TransferController().AddRecSmallInt(kBattTempMonthId + m, 3, -30, 50, fSys.TempBattMois[static_cast<size_t>(m)],
                                        Named<QLineEdit>(MonthEditName(m)));
}

int TSystemeBattTempForm::CanClose() {
  // Only the modified flag: the system's other flags (a battery still to be sized, none chosen yet) are read by
  // the system dialog after this one closes.
  if (ModifValues()) fSys.SetModified(true);
  return mrOk;
}

}  // namespace tarvik::ui
