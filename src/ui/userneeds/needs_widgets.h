#pragma once
// Pieces the needs' dialogs build alike: the pale blue panel of their message lines, the group of a model's load
// and save buttons, and an edit as wide as the numbers it holds.
#include <initializer_list>
#include <utility>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/components/common/component_texts.h"

namespace tarvik::ui {

// A panel named aName holding word-wrapped labels (each made and named as given), one under the other.
inline QWidget* NeedsMessagePanel(QWidget* aParent, const char* aName,
                                  std::initializer_list<std::pair<QLabel**, const char*>> aLabels) {
  auto* panel = new QWidget(aParent);
  panel->setObjectName(QLatin1String(aName));
  panel->setStyleSheet(QLatin1Char('#') + QLatin1String(aName) + QStringLiteral(" { ") +
                       QLatin1String(kComponentWarningPanelStyle) + QStringLiteral(" }"));
  auto* v = new QVBoxLayout(panel);
  for (const auto& [label, name] : aLabels) {
    *label = new QLabel(panel);
    (*label)->setObjectName(QLatin1String(name));
    (*label)->setWordWrap(true);
    v->addWidget(*label);
  }
  return panel;
}

// The model group with its load button and, when bSave is given, its save button.
inline QGroupBox* NeedsModelGroup(QWidget* aParent, QPushButton*& bLoad, QPushButton** bSave) {
  auto* group = new QGroupBox(aParent);
  auto* h = new QHBoxLayout(group);
  bLoad = new QPushButton(group);
  bLoad->setObjectName(QStringLiteral("loadModel"));
  h->addWidget(bLoad);
  if (bSave != nullptr) {
    *bSave = new QPushButton(group);
    (*bSave)->setObjectName(QStringLiteral("saveModel"));
    h->addWidget(*bSave);
  }
  return group;
}

// An edit named aName, as wide as aWidth (a sample of the widest entry).
inline QLineEdit* NeedsNumberEdit(QWidget* aParent, const QString& aName, const char* aWidth) {
  auto* e = new QLineEdit(aParent);
  e->setObjectName(aName);
  e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QLatin1String(aWidth)));
  return e;
}

}  // namespace tarvik::ui
