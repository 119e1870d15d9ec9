#pragma once
// A control of the losses' dialogs that carries its own caption (a check box, a button, a group box, a radio
// button): made, named for the tests and the screenshots, and its caption registered with the dialog, which texts
// it again at F9.
#include <QString>
#include <QWidget>

#include "ui/framework/form_anc.h"
#include "ui/framework/ui_text.h"

namespace tarvik::ui {

template <class T>
T* NewCaptioned(TFormAnc& bForm, QWidget* aParent, const char* aName, const TTextKey& aKey) {
  auto* w = new T(aParent);
  w->setObjectName(QLatin1String(aName));
  bForm.SetCaption(w, aKey);
  return w;
}

}  // namespace tarvik::ui
