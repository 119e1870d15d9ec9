/*
 * Ties a source kind to a combo box through the int stored as each item's data. Storing selects
 * the item whose data equals the getter's kind; restoring passes the selected item's kind to the
 * setter and reports a difference in fChanged. Items must be added with the same int cast that the
 * search uses, or findData finds none.
 */
#include "ui/meteo/source_type_combo.h"

#include <QVariant>

#include "ui/framework/control_helpers.h"

namespace tarvik::ui {

int SourceTypeComboIndex(const QComboBox* aCombo, tSourceTypeMet aSource) {
  return aCombo == nullptr ? -1 : aCombo->findData(static_cast<int>(aSource));
}

void AddSourceTypeItem(QComboBox* aCombo, const QString& aCaption, tSourceTypeMet aSource) {
  aCombo->addItem(aCaption, static_cast<int>(aSource));
}

TTransferControlSourceTypeComboB::TTransferControlSourceTypeComboB(int aID, TSourceTypeGetter aGetter,
                                                                   TSourceTypeSetter aSetter, QComboBox* aControl)
    : TTransferControl(aID, aControl), fSetter(std::move(aSetter)), fGetter(std::move(aGetter)), fComboBox(aControl) {}

bool TTransferControlSourceTypeComboB::SetControl(QWidget* aControl) {
  auto* combo = qobject_cast<QComboBox*>(aControl);
  if (combo == nullptr) {
    fMessage = std::string(ClassName()) + ", trying to affect an invalid control type : " +
               (aControl == nullptr ? std::string("nil") : std::string(aControl->metaObject()->className()));
    return false;
  }
  fComboBox = combo;
  fControl = combo;
  return true;
}

void TTransferControlSourceTypeComboB::DoStoreVariable() {
  if (!fEnableStore || fComboBox == nullptr || !fGetter) return;
  ComboBoxSetItemIndexNoEvent(fComboBox, SourceTypeComboIndex(fComboBox, fGetter()));
}

bool TTransferControlSourceTypeComboB::DoRestoreVariable() {
  fChanged = false;
  // As every binding, a control the user cannot see holds no choice of his.
  if (!fEnableRestore || fComboBox == nullptr || !fSetter || !Showing()) return true;
  const QVariant data = fComboBox->currentData();
  if (fComboBox->currentIndex() < 0 || !data.isValid()) return true;
  const auto source = static_cast<tSourceTypeMet>(data.toInt());
  // Compared before the setter runs: afterwards the getter would normally return the new kind
  // already and the change would go unseen. Without a getter, a restored selection counts as a
  // change.
  fChanged = !fGetter || fGetter() != source;
  fSetter(source);
  return true;
}

}  // namespace tarvik::ui
