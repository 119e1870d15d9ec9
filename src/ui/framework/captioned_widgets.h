#pragma once
// A control that carries its own caption (a check box, a button, a group box, a radio button), which the rows of
// form_rows.h do not make: made, named for the tests and the screenshots, and its caption registered with the
// dialog, which texts it again at every texting (before the first show and at F9).
#include <QString>
#include <QWidget>

#include "ui/framework/form_anc.h"
#include "ui/framework/form_rows.h"
#include "ui/framework/ui_text.h"

namespace tarvik::ui {

template <class T>
T* NewCaptioned(TFormAnc& bForm, QWidget* aParent, const QString& aName, const TTextKey& aKey) {
  T* w = NewNamed<T>(aParent, aName);
  bForm.SetCaption(w, aKey);
  return w;
}

template <class T>
T* NewCaptioned(TFormAnc& bForm, QWidget* aParent, const char* aName, const TTextKey& aKey) {
  return NewCaptioned<T>(bForm, aParent, QString(QLatin1String(aName)), aKey);
}

}  // namespace tarvik::ui
