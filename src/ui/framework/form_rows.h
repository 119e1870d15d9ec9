#pragma once
// What the row builder of TFormAnc (AddRow, AddEditRow) puts beside a control: its unit. A row is a caption label,
// the control and, when the row has a unit, a unit label; caption and unit are texted again at every texting of
// the dialog (before the first show and at F9), so a dialog sets neither in SetTextLanguage.
#include <utility>

#include <QString>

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

}  // namespace tarvik::ui
