#pragma once
// What the screen-fit tests ask of a window whichever platform draws it (offscreen or a real X display): what a user
// would have to scroll sideways to see, and the grid system dialog brought to the widest content it shows.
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
    if (g.right() > inside.right() || g.left() < inside.left()) cut << w->objectName() + QStringLiteral(" ") + FitRectText(g);
  }
  return cut;
}

// The grid system dialog (shown, filled and active) with a 50 kW inverter of four MPPT inputs chosen and sized for
// 60 kWp: the inputs' rows, the units beside their values and the longest counts, voltages and warnings, the widest
// content it shows. Call it under ASSERT_NO_FATAL_FAILURE.
inline void ShowGridSystemAtItsWidest(tarvik::ui::TSystemegridForm& aDlg) {
  const int inverter = aDlg.InverterCombo()->findText(QStringLiteral("4 MPPT"), Qt::MatchContains);
  ASSERT_GE(inverter, 0) << "no inverter of four MPPT inputs on the list";
  ASSERT_NO_FATAL_FAILURE(Choose(aDlg.InverterCombo(), inverter));
  ASSERT_NO_FATAL_FAILURE(Press(aDlg, QStringLiteral("PlannedPowerRadioB")));
  ASSERT_NO_FATAL_FAILURE(Type(aDlg.findChild<QLineEdit*>(QStringLiteral("PlannedPowerEdit")), QStringLiteral("60")));
  ASSERT_NO_FATAL_FAILURE(Press(aDlg.ResizeButton()));
}

}  // namespace tarvik_testing
