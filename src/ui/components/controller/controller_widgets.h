#pragma once
// The small builders of the controller dialogs' pages: controls made with the object names the dialogs look them up
// by. Rows of caption, edit and unit come from the framework's row builder.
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
#include "ui/framework/form_anc.h"
#include "ui/framework/ui_text.h"

namespace tarvik::ui {

template <class T>
T* CtlMake(QWidget* aParent, const char* aName) {
  auto* w = new T(aParent);
  w->setObjectName(QLatin1String(aName));
  return w;
}

// A framework row (caption, control and unit, texted by the framework at every texting) whose caption and unit labels
// keep the names the pages have always given them, aRole + "Label" and aRole + "ULabel" (the framework's own would
// be the control's name + "Label"); the control keeps the name it was made with. aSpan: the grid columns the
// control takes (2 for a box over the unit's column of a row without unit, as the pages' boxes always had).
template <class T>
T* CtlRow(TFormAnc& aForm, QGridLayout* aGrid, int aRow, const char* aRole, const TTextKey& aCaption, T* aControl,
          const TRowUnit& aUnit = {}, int aCol = 0, int aSpan = 1) {
  aForm.AddRow(aGrid, aRow, aCaption, aControl, aUnit, aControl->objectName(), aCol);
  if (QLabel* l = aForm.RowCaption(aControl)) l->setObjectName(QLatin1String(aRole) + QStringLiteral("Label"));
  if (QLabel* l = aForm.RowUnit(aControl)) l->setObjectName(QLatin1String(aRole) + QStringLiteral("ULabel"));
  if (aSpan > 1) {
    aGrid->removeWidget(aControl);
    aGrid->addWidget(aControl, aRow, aCol + 1, 1, aSpan);
  }
  return aControl;
}

// The control of that class and object name under aRoot.
template <class T>
T* CtlFind(const QObject* aRoot, const char* aName) {
  return aRoot->findChild<T*>(QLatin1String(aName));
}

inline QLineEdit* CtlEdit(QWidget* aParent, const char* aName) {
  auto* e = CtlMake<QLineEdit>(aParent, aName);
  e->setMaximumWidth(90);
  return e;
}

// How many digits the edits of the pages' rows (the framework's row builder) show.
constexpr int kCtlEditDigits = 12;

// A status panel (pale blue, hidden while empty) holding one wrapped label; the panel.
inline QWidget* CtlStatusPanel(QWidget* aParent, const char* aPanel, const char* aLabel) {
  auto* panel = CtlMake<QWidget>(aParent, aPanel);
  panel->setStyleSheet(QLatin1String(kComponentWarningPanelStyle));
  auto* layout = new QVBoxLayout(panel);
  auto* label = CtlMake<QLabel>(panel, aLabel);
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
