#pragma once
// The binding of a meteo source kind to a combo box whose items carry their source kind as the item's data.
#include <QComboBox>
#include <QPointer>

#include "meteo/meteo_sources.h"
#include "ui/framework/transfer_control.h"

namespace tarvik::ui {

using TSourceTypeGetter = TGetter<tSourceTypeMet>;
using TSourceTypeSetter = TSetter<tSourceTypeMet>;

// The item of aCombo that carries aSource, -1 when none does.
int SourceTypeComboIndex(const QComboBox* aCombo, tSourceTypeMet aSource);
// Adds an item captioned aCaption that stands for aSource.
void AddSourceTypeItem(QComboBox* aCombo, const QString& aCaption, tSourceTypeMet aSource);

class TTransferControlSourceTypeComboB : public TTransferControl {
 public:
  // The variable is the source kind itself: the identifier is all the base binding takes.
  TTransferControlSourceTypeComboB(int aID, TSourceTypeGetter aGetter, TSourceTypeSetter aSetter, QComboBox* aControl);

  QWidget* GetControl() const { return fComboBox.data(); }
  // Any combo box will do; another control is refused with "<class>, trying to affect an invalid control type :
  // <its class>" in Message(). The refusal is an answer, not an exception: the controller that moves a binding to
  // another control reads it (TTransferController::SetControl), as for every binding of the framework.
  bool SetControl(QWidget* aControl) override;
  bool HasControl() const override { return fComboBox != nullptr; }

 protected:
  // Selects the item of the getter's kind without the combo box's own signals (no selection, none carries it).
  void DoStoreVariable() override;
  // The selected item's kind goes to the setter; nothing selected leaves the variable alone. The dialog reacts to
  // the user's choice of another source (its controller collects the bindings that changed), so a kind that
  // differs from the getter's counts as a change.
  bool DoRestoreVariable() override;
  const char* ClassName() const override { return "TTransferControlSourceTypeComboB"; }

 private:
  TSourceTypeSetter fSetter;
  TSourceTypeGetter fGetter;
  QPointer<QComboBox> fComboBox;
};

}  // namespace tarvik::ui
