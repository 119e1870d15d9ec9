#pragma once
// A help button pressed as the user does, and whether the page it opened is its topic's.
#include <QPushButton>
#include <QString>
#include <QTest>

#include "ui/framework/form_anc.h"
#include "ui/framework/help_window.h"

namespace tarvik_testing {

// Presses the help button aName of aForm; true when it is shown and its topic aTopic opened, in the help window
// or said missing by its page.
inline bool HelpButtonOpens(tarvik::ui::TFormAnc& aForm, const char* aName, int aTopic) {
  auto* b = aForm.findChild<QPushButton*>(QLatin1String(aName));
  if (b == nullptr || !b->isVisible() || !b->isEnabled()) return false;
  QString told;
  aForm.TellHelp = [&told](const QString& aText) { told = aText; };
  if (tarvik::ui::THelpWindow::Existing() != nullptr) tarvik::ui::THelpWindow::Instance().close();
  QTest::mouseClick(b, Qt::LeftButton);
  aForm.TellHelp = {};
  if (told.contains(QString::number(aTopic) + QStringLiteral(".html"))) return true;
  return told.isEmpty() && tarvik::ui::THelpWindow::Existing() != nullptr &&
         tarvik::ui::THelpWindow::Instance().Topic() == aTopic;
}

}  // namespace tarvik_testing
