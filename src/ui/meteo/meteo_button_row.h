#pragma once
// The meteo windows' buttons that stand on the right of the framework's button row, beside its Close: the file
// window's Save, the synthetic generation's Generate, the TMY's Save (the row puts a dialog's own buttons on the
// left, the meteo windows always had these on the right, apart from Print and Delete).
#include <functional>
#include <utility>

#include <QBoxLayout>
#include <QPushButton>

#include "ui/framework/button_row.h"

namespace tarvik::ui {

// A button of the dialog's own, named aName, texted by aKey, placed after the row's stretch, before its standard
// buttons (after the right buttons added before it); its click runs aOnClick.
inline QPushButton* AddMeteoRightButton(TButtonRow& bRow, const QString& aName, const TTextKey& aKey,
                                        std::function<void()> aOnClick) {
  QPushButton* b = bRow.AddButton(aName, aKey, std::move(aOnClick));
  if (auto* buttons = qobject_cast<QBoxLayout*>(bRow.layout())) {
    int standard = 0;
    for (tButtonRowButton s : {brOK, brCancel, brClose, brHelp}) standard += bRow.Button(s) != nullptr ? 1 : 0;
    buttons->removeWidget(b);
    buttons->insertWidget(buttons->count() - standard, b);
  }
  return b;
}

}  // namespace tarvik::ui
