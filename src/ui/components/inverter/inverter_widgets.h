#pragma once
// Small builders the grid inverter dialog's pages share: every control gets the object name the dialog gives it
// (the tests and the bindings find it by that name), and the texts are set by name.
#include <utility>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QString>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/framework/form_rows.h"

namespace tarvik::ui {

template <class W>
W* InvNamed(QWidget* aParent, const char* aName) {
  return NewNamed<W>(aParent, QLatin1String(aName));
}
inline QLineEdit* InvEdit(QWidget* aParent, const char* aName, int aMaxWidth = 80) {
  auto* e = InvNamed<QLineEdit>(aParent, aName);
  e->setMaximumWidth(aMaxWidth);
  return e;
}
// An up-down pair beside an edit: a small column of two arrow buttons named aName + "Up" and aName + "Down".
struct TInvUpDown {
  QWidget* Frame = nullptr;
  QToolButton* Up = nullptr;
  QToolButton* Down = nullptr;
};
inline TInvUpDown InvUpDown(QWidget* aParent, const char* aName) {
  TInvUpDown r;
  r.Frame = InvNamed<QWidget>(aParent, aName);
  auto* l = new QVBoxLayout(r.Frame);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  const QString n = QLatin1String(aName);
  r.Up = new QToolButton(r.Frame);
  r.Up->setObjectName(n + QStringLiteral("Up"));
  r.Up->setArrowType(Qt::UpArrow);
  r.Down = new QToolButton(r.Frame);
  r.Down->setObjectName(n + QStringLiteral("Down"));
  r.Down->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {r.Up, r.Down}) {
    b->setFixedSize(16, 11);
    l->addWidget(b);
  }
  return r;
}
// The text of the label, button or group named aName among aPage's children (nothing when there is none).
inline void InvSetText(const QWidget& aPage, const char* aName, const QString& aText) {
  QWidget* w = aPage.findChild<QWidget*>(QLatin1String(aName));
  if (auto* l = qobject_cast<QLabel*>(w))
    l->setText(aText);
  else if (auto* b = qobject_cast<QAbstractButton*>(w))
    b->setText(aText);
  else if (auto* g = qobject_cast<QGroupBox*>(w))
    g->setTitle(aText);
}
// Shows, enables a list of aPage's children by name.
inline void InvSetVisible(const QWidget& aPage, std::initializer_list<const char*> aNames, bool aOn) {
  for (const char* n : aNames)
    if (QWidget* w = aPage.findChild<QWidget*>(QLatin1String(n))) w->setVisible(aOn);
}
inline void InvSetEnabled(const QWidget& aPage, std::initializer_list<const char*> aNames, bool aOn) {
  for (const char* n : aNames)
    if (QWidget* w = aPage.findChild<QWidget*>(QLatin1String(n))) w->setEnabled(aOn);
}

}  // namespace tarvik::ui
