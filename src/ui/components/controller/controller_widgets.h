#pragma once
// The small pieces the controller dialogs' pages share: the narrow edit, the status panel, finding and texting a
// control by name, a colour for a set of controls. Rows, and every other control, come from the framework's rows
// (form_rows.h).
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/components/common/component_texts.h"
#include "ui/framework/captioned_widgets.h"
#include "ui/framework/form_anc.h"
#include "ui/framework/ui_text.h"

namespace tarvik::ui {

// The control of that class and object name under aRoot.
template <class T>
T* CtlFind(const QObject* aRoot, const char* aName) {
  return aRoot->findChild<T*>(QLatin1String(aName));
}

// An edit at most 90 pixels wide: the state-of-charge edits beside the threshold rows and the input voltages of the
// efficiency profiles (a row names its control itself).
inline QLineEdit* CtlEdit(QWidget* aParent, const QString& aName = {}) {
  auto* e = NewNamed<QLineEdit>(aParent, aName);
  e->setMaximumWidth(90);
  return e;
}

// How many digits the edits of the pages' rows (the framework's row builder) show.
constexpr int kCtlEditDigits = 12;

// A status panel (pale blue, hidden while empty) holding one wrapped label; the panel.
inline QWidget* CtlStatusPanel(QWidget* aParent, const char* aPanel, const char* aLabel) {
  auto* panel = NewNamed<QWidget>(aParent, QLatin1String(aPanel));
  panel->setStyleSheet(QLatin1String(kComponentWarningPanelStyle));
  auto* layout = new QVBoxLayout(panel);
  auto* label = NewNamed<QLabel>(panel, QLatin1String(aLabel));
  label->setWordWrap(true);
  layout->addWidget(label);
  return panel;
}

// The text of the label, button or group box of that object name under aRoot.
inline void CtlSetText(const QObject* aRoot, const char* aName, const QString& aText) {
  QObject* o = aRoot->findChild<QObject*>(QLatin1String(aName));
  if (auto* l = qobject_cast<QLabel*>(o)) l->setText(aText);
  else if (auto* b = qobject_cast<QAbstractButton*>(o)) b->setText(aText);
  else if (auto* g = qobject_cast<QGroupBox*>(o)) g->setTitle(aText);
}

// A text colour for a set of controls (blue: values a universal controller takes from the system).
inline void CtlSetColor(std::initializer_list<QWidget*> aControls, const char* aColor) {
  for (QWidget* w : aControls)
    if (w != nullptr) w->setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(aColor)));
}

}  // namespace tarvik::ui
