#include "ui/components/storage/battery_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tarvik::ui {

namespace {
template <class W>
W* BattNamed(QWidget* aParent, const char* aName) {
  auto* w = new W(aParent);
  w->setObjectName(QLatin1String(aName));
  return w;
}
}  // namespace

QLabel* BattLabel(QWidget* aParent, const char* aName) { return BattNamed<QLabel>(aParent, aName); }
QCheckBox* BattCheck(QWidget* aParent, const char* aName) { return BattNamed<QCheckBox>(aParent, aName); }
QRadioButton* BattRadio(QWidget* aParent, const char* aName) { return BattNamed<QRadioButton>(aParent, aName); }
QComboBox* BattCombo(QWidget* aParent, const char* aName) { return BattNamed<QComboBox>(aParent, aName); }
QPushButton* BattButton(QWidget* aParent, const char* aName) { return BattNamed<QPushButton>(aParent, aName); }
QGroupBox* BattGroup(QWidget* aParent, const char* aName) { return BattNamed<QGroupBox>(aParent, aName); }

QLineEdit* BattRow(QWidget* aParent, QGridLayout* aGrid, int aRow, const char* aLabel, const char* aEdit,
                   const char* aUnit, const char* aCheck) {
  aGrid->addWidget(BattLabel(aParent, aLabel), aRow, 0);
  auto* e = BattNamed<QLineEdit>(aParent, aEdit);
  e->setMaximumWidth(80);
  aGrid->addWidget(e, aRow, 1);
  if (aUnit != nullptr) aGrid->addWidget(BattLabel(aParent, aUnit), aRow, 2);
  if (aCheck != nullptr) aGrid->addWidget(BattCheck(aParent, aCheck), aRow, 3);
  return e;
}

void BattCaption(QWidget* aRoot, const char* aName, const QString& aText) {
  const QString n = QLatin1String(aName);
  if (auto* l = aRoot->findChild<QLabel*>(n)) l->setText(aText);
  else if (auto* g = aRoot->findChild<QGroupBox*>(n)) g->setTitle(aText);
  else if (auto* b = aRoot->findChild<QAbstractButton*>(n)) b->setText(aText);
}

void BattHint(QWidget* aRoot, std::initializer_list<const char*> aNames, const QString& aHint) {
  for (const char* n : aNames)
    if (auto* w = aRoot->findChild<QWidget*>(QLatin1String(n))) w->setToolTip(aHint);
}

}  // namespace tarvik::ui
