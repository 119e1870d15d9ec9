#pragma once
// A component page's row through the framework's row builder (caption, control and unit, texted by the framework at
// every texting, shown and hidden whole by SetRowVisible) whose caption and unit labels keep the names the pages and
// their tests have always given them: aRole + "Label" and aRole + "ULabel" (the framework's own would be the
// control's name + "Label"). The control keeps the name it was made with.
#include <QGridLayout>
#include <QLabel>
#include <QString>

#include "ui/framework/form_anc.h"
#include "ui/framework/form_rows.h"
#include "ui/framework/ui_text.h"

namespace tarvik::ui {

// The row in aGrid's line aRow from column aCol on. aGap: grid columns left free between caption and control, for a
// sign the page puts there itself (the "+/-" of an inverter's bipolar inputs); control and unit move right by as
// many.
template <class T>
T* ComponentRow(TFormAnc& aForm, QGridLayout* aGrid, int aRow, const QString& aRole, const TTextKey& aCaption,
                T* aControl, const TRowUnit& aUnit = {}, int aCol = 0, int aGap = 0) {
  aForm.AddRow(aGrid, aRow, aCaption, aControl, aUnit, aControl->objectName(), aCol);
  QLabel* unit = aForm.RowUnit(aControl);
  if (QLabel* l = aForm.RowCaption(aControl)) l->setObjectName(aRole + QStringLiteral("Label"));
  if (unit != nullptr) unit->setObjectName(aRole + QStringLiteral("ULabel"));
  if (aGap > 0) {
    aGrid->removeWidget(aControl);
    aGrid->addWidget(aControl, aRow, aCol + 1 + aGap);
    if (unit != nullptr) {
      aGrid->removeWidget(unit);
      aGrid->addWidget(unit, aRow, aCol + 2 + aGap);
    }
  }
  return aControl;
}

}  // namespace tarvik::ui
