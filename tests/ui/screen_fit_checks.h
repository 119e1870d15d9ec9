#pragma once
// What the screen-fit tests ask of a window whichever platform draws it (offscreen or a real X display): what a user
// would have to scroll sideways to see, and the grid system dialog brought to the widest content it shows.
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>

#include <gtest/gtest.h>

#include "ui/gridsystem/grid_system_form.h"
#include "ui/project/project_form.h"
#include "ui/session/project_session.h"
#include "ui/shell/main_window.h"
#include "ui_test_app.h"
#include "user_actions.h"

namespace tarvik_testing {

inline QString FitRectText(const QRect& aRect) {
  return QStringLiteral("%1 x %2 at (%3, %4)").arg(aRect.width()).arg(aRect.height()).arg(aRect.x()).arg(aRect.y());
}

// The panels of aWindow that the framework scrolls (its content taller than the screen) and that scroll sideways:
// they are meant to scroll up and down only. One line per panel.
inline QStringList SidewaysScrolledPanels(const QWidget& aWindow) {
  QStringList faults;
  for (QScrollArea* s : aWindow.findChildren<QScrollArea*>(QStringLiteral("ScreenFitScroll")))
    if (s->isVisibleTo(&aWindow) && s->horizontalScrollBar()->isVisible())
      faults << QStringLiteral("its panel %1 scrolls sideways (%2 wide, its content %3)")
                    .arg(s->objectName())
                    .arg(s->viewport()->width())
                    .arg(s->widget() != nullptr ? s->widget()->width() : 0);
  return faults;
}

// The visible labels, buttons and group boxes of aWindow that reach past its left or right edge (cut off sideways).
inline QStringList CutOffSideways(const QWidget& aWindow) {
  const QRect inside(aWindow.mapToGlobal(QPoint(0, 0)), aWindow.size());
  QStringList cut;
  for (QWidget* w : aWindow.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&aWindow) || (qobject_cast<QLabel*>(w) == nullptr && qobject_cast<QAbstractButton*>(w) == nullptr &&
                                      qobject_cast<QGroupBox*>(w) == nullptr))
      continue;
    const QRect g(w->mapToGlobal(QPoint(0, 0)), w->size());
    if (g.right() > inside.right() || g.left() < inside.left())
      cut << (w->objectName().isEmpty() ? QLatin1String(w->metaObject()->className()) : w->objectName()) +
                 QStringLiteral(" ") + FitRectText(g);
  }
  return cut;
}

// The grid system dialog over the variant of a copy of the demo project opened in the main window (both shown),
// filled and active, with a 50 kW inverter of four MPPT inputs chosen and sized for 60 kWp: the inputs' rows, the
// units beside their values and the longest counts, voltages and warnings, the widest content it shows. Open() under
// ASSERT_NO_FATAL_FAILURE; aName names the test's folders.
class TGridSystemAtItsWidest {
 public:
  explicit TGridSystemAtItsWidest(const QString& aName)
      : fName(aName), Main(UiTestFolder(aName + QStringLiteral("_admin"))) {}

  void Open() {
    Main.ProjectForm()->Tell = [](const QString&) {};
    Main.show();
    ASSERT_TRUE(Main.OpenProject(CopyDemoTree(fName) + QStringLiteral("/Greensboro_Demo.PRJ")));
    ASSERT_NE(Main.Session().Variant(), nullptr);
    Dlg = std::make_unique<tarvik::ui::TSystemegridForm>(&Main, *Main.Session().Variant());
    ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*Dlg));
    const int inverter = Dlg->InverterCombo()->findText(QStringLiteral("4 MPPT"), Qt::MatchContains);
    ASSERT_GE(inverter, 0) << "no inverter of four MPPT inputs on the list";
    ASSERT_NO_FATAL_FAILURE(Choose(Dlg->InverterCombo(), inverter));
    ASSERT_NO_FATAL_FAILURE(Press(*Dlg, QStringLiteral("PlannedPowerRadioB")));
    ASSERT_NO_FATAL_FAILURE(Type(Dlg->findChild<QLineEdit*>(QStringLiteral("PlannedPowerEdit")), QStringLiteral("60")));
    ASSERT_NO_FATAL_FAILURE(Press(Dlg->ResizeButton()));
  }

 private:
  QString fName;

 public:
  tarvik::ui::TMainWindow Main;
  std::unique_ptr<tarvik::ui::TSystemegridForm> Dlg;  // made after the main window, gone before it
};

}  // namespace tarvik_testing
