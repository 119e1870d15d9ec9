#pragma once
// A component page's row through the framework's row builder (caption, control and unit, texted by the framework at
// every texting, shown and hidden whole by SetRowVisible) whose caption and unit labels keep the names the pages and
// their tests have always given them: aRole + "Label" and aRole + "ULabel" (the framework's own would be the
// control's name + "Label"). The control keeps the name it was made with.
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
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
  NameRowLabels(aForm, aControl, aRole);
  QLabel* unit = aForm.RowUnit(aControl);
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

// The identity of a component on two lines of aGrid, each two framework rows: model and manufacturer, file name and
// data source (captions "Model_Comp", "Manufacturer", "FileName" and aDataSourceKey), named ModelLabel / ModelEdit,
// ManufacturerLabel / ManufacturerEdit, FileLabel / FileEdit, DataSourceLabel / DataSourceEdit; the edits at most
// aEditWidth pixels wide (0: as the grid makes them).
struct TComponentIdentityRows {
  QLineEdit* Model = nullptr;
  QLineEdit* Manufacturer = nullptr;
  QLineEdit* File = nullptr;
  QLineEdit* DataSource = nullptr;
};
inline TComponentIdentityRows AddComponentIdentityRows(TFormAnc& aForm, QGridLayout* aGrid, QWidget* aParent,
                                                       const char* aDataSourceKey, int aEditWidth = 0) {
  TComponentIdentityRows ident;
  const struct {
    const char* Role;
    const char* Key;
    QLineEdit*& Edit;
  } rows[] = {{"Model", "Model_Comp", ident.Model},
              {"Manufacturer", "Manufacturer", ident.Manufacturer},
              {"File", "FileName", ident.File},
              {"DataSource", aDataSourceKey, ident.DataSource}};
  for (int i = 0; i < 4; ++i) {
    const QString role = QLatin1String(rows[i].Role);
    auto* e = new QLineEdit(aParent);
    e->setObjectName(role + QStringLiteral("Edit"));
    if (aEditWidth > 0) e->setMaximumWidth(aEditWidth);
    rows[i].Edit = ComponentRow(aForm, aGrid, i / 2, role, {rows[i].Key, toCapital}, e, {}, (i % 2) * 2);
  }
  return ident;
}

}  // namespace tarvik::ui
