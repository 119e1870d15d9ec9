/*
 * Creates controls under given object names and later reaches controls by name to set their
 * captions and hints. The lookups search below a root widget, so a page has to be built before it
 * is captioned, and a name must be spelt the same in both steps.
 */
#include "ui/components/storage/battery_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ui/framework/form_anc.h"
#include "ui/framework/form_rows.h"

namespace tarvik::ui {

namespace {
template <class W>
W* BattNamed(QWidget* aParent, const char* aName) {
  return NewNamed<W>(aParent, QLatin1String(aName));
}
}  // namespace

QLabel* BattLabel(QWidget* aParent, const char* aName) { return BattNamed<QLabel>(aParent, aName); }
QCheckBox* BattCheck(QWidget* aParent, const char* aName) { return BattNamed<QCheckBox>(aParent, aName); }
QRadioButton* BattRadio(QWidget* aParent, const char* aName) { return BattNamed<QRadioButton>(aParent, aName); }
QComboBox* BattCombo(QWidget* aParent, const char* aName) { return BattNamed<QComboBox>(aParent, aName); }
QPushButton* BattButton(QWidget* aParent, const char* aName) { return BattNamed<QPushButton>(aParent, aName); }
QGroupBox* BattGroup(QWidget* aParent, const char* aName) { return BattNamed<QGroupBox>(aParent, aName); }

void BattEditRows(TFormAnc& aForm, QGridLayout* aGrid, int aFirstRow, std::initializer_list<TBattEditRow> aRows) {
  // The grid must already be installed on a widget: until then parentWidget() is null and the
  // edits and check boxes would be created without a parent.
  QWidget* parent = aGrid->parentWidget();
  int row = aFirstRow;
  for (const TBattEditRow& r : aRows) {
    auto* e = new QLineEdit(parent);
    e->setMaximumWidth(80);
    aForm.AddRow(aGrid, row, r.Caption, e, r.Unit != nullptr ? TRowUnit::Later() : TRowUnit(), QLatin1String(r.Edit));
    // Both labels are looked up through the edit, so this has to follow AddRow; the unit label is
    // asked for only where a unit name was given.
    aForm.RowCaption(e)->setObjectName(QLatin1String(r.Label));
    if (r.Unit != nullptr) aForm.RowUnit(e)->setObjectName(QLatin1String(r.Unit));
    if (r.Check != nullptr) aGrid->addWidget(BattCheck(parent, r.Check), row, 3);
    ++row;
  }
}

// Tries label, group box, then button, because the title of a box is set through another call than
// a text, and stops at the first match. A name that matches nothing is passed over silently.
void BattCaption(QWidget* aRoot, const char* aName, const QString& aText) {
  const QString n = QLatin1String(aName);
  if (auto* l = aRoot->findChild<QLabel*>(n)) l->setText(aText);
  else if (auto* g = aRoot->findChild<QGroupBox*>(n)) g->setTitle(aText);
  else if (auto* b = aRoot->findChild<QAbstractButton*>(n)) b->setText(aText);
}

// Searching for plain QWidget lets one list mix controls of different kinds; names not found are
// skipped.
void BattHint(QWidget* aRoot, std::initializer_list<const char*> aNames, const QString& aHint) {
  for (const char* n : aNames)
    if (auto* w = aRoot->findChild<QWidget*>(QLatin1String(n))) w->setToolTip(aHint);
}

}  // namespace tarvik::ui
