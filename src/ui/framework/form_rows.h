#pragma once
// What the row builder of TFormAnc (AddRow, AddEditRow) puts beside a control: its unit. A row is a caption label,
// the control and, when the row has a unit, a unit label; caption and unit are texted again at every texting of
// the dialog (before the first show and at F9), so a dialog sets neither in SetTextLanguage.
#include <QGridLayout>
#include <QLabel>
#include <QString>
#include <utility>

#include "ui/framework/ui_text.h"
#include "util/text/units.h"

namespace tarvik::ui {

class TRowUnit {
 public:
  enum class tKind : uint8_t { None, Key, Unit, Text, Later };
  // No unit label.
  TRowUnit() = default;
  // A unit named by its key of Texts.csv.
  TRowUnit(const char* aKey, tTextOptions aOptions = 0) : fKind(tKind::Key), fKey(aKey, aOptions) {}
  // A unit of the program's units, named as the user's settings name it (TUnits::UName), named again each time.
  TRowUnit(tUnitIdent aUnit) : fKind(tKind::Unit), fUnit(aUnit) {}
  // A sign that is the same in every language ("%", "°").
  static TRowUnit Text(QString aText) {
    TRowUnit u;
    u.fKind = tKind::Text;
    u.fText = std::move(aText);
    return u;
  }
  // A unit label left empty for the dialog to fill (a unit the user switches while the dialog is open):
  // TFormAnc::RowUnit(control) gives the label; the framework never writes it.
  static TRowUnit Later() {
    TRowUnit u;
    u.fKind = tKind::Later;
    return u;
  }

  tKind Kind() const { return fKind; }
  bool HasLabel() const { return fKind != tKind::None; }
  // Whether the framework writes the label at each texting.
  bool Texted() const { return fKind == tKind::Key || fKind == tKind::Unit || fKind == tKind::Text; }
  QString Text() const {
    switch (fKind) {
      case tKind::Key: return fKey.Text();
      case tKind::Unit: return QString::fromStdString(TUnits::UName(fUnit));
      case tKind::Text: return fText;
      default: return {};
    }
  }

 private:
  tKind fKind = tKind::None;
  TTextKey fKey;
  tUnitIdent fUnit{};
  QString fText;
};

// ---- Beside the rows ----

// A row's caption and unit labels under names of their own, aStem + "Label" and aStem + "ULabel", in place of the
// control's name + "Label" and + "ULabel": for the rows whose labels have always been named after the row's role
// while the control's name ends otherwise (a value label "VOutVLabel" captioned by "VOutLabel"); tests and pictures
// find them by those names. aForm: the dialog that made the row (TFormAnc: RowCaption, RowUnit). The control.
template <class TForm, class T>
T* NameRowLabels(const TForm& aForm, T* aControl, const QString& aStem) {
  if (QLabel* l = aForm.RowCaption(aControl)) l->setObjectName(aStem + QStringLiteral("Label"));
  if (QLabel* l = aForm.RowUnit(aControl)) l->setObjectName(aStem + QStringLiteral("ULabel"));
  return aControl;
}

// A grid row's control stretched over aSpan columns from its own (a box of a row without unit over the unit column
// of the rows beside it). A control not in aGrid stays as it was. The control.
template <class T>
T* SpanRowControl(QGridLayout* aGrid, T* aControl, int aSpan) {
  const int i = aGrid != nullptr ? aGrid->indexOf(aControl) : -1;
  if (i < 0 || aSpan < 1) return aControl;
  int row = 0, col = 0, rows = 0, cols = 0;
  aGrid->getItemPosition(i, &row, &col, &rows, &cols);
  aGrid->removeWidget(aControl);
  aGrid->addWidget(aControl, row, col, rows, aSpan);
  return aControl;
}

// A control that no row makes (a group box, a check box or radio button of its own, a label the dialog writes),
// made in aParent under aName, the name its dialog, tests and pictures find it by (captioned_widgets.h makes one
// whose caption the dialog texts).
template <class T>
T* NewNamed(QWidget* aParent, const QString& aName) {
  auto* w = new T(aParent);
  w->setObjectName(aName);
  return w;
}

}  // namespace tarvik::ui
