#pragma once
// The captions of a window that is no dialog of the framework (the main window's menus, the dashboard): each
// registered once with its key, texted again by Apply (F9 in the main window). A dialog registers its captions with
// TFormAnc::SetCaption instead.
#include <functional>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QString>

#include "ui/framework/ui_text.h"

namespace tarvik::ui {

class TCaptionList {
 public:
  // aObject (a label, a button, a group box, an action, a menu) takes the text of aKey, now and at every Apply.
  void Add(QObject* aObject, const TTextKey& aKey) {
    Add(aObject, [aKey] { return aKey.Text(); });
  }
  // The same with a text made otherwise (a key and a fallback, several keys).
  void Add(QObject* aObject, std::function<QString()> aText) {
    if (aObject == nullptr || !aText) return;
    Set(aObject, aText());
    fRecs.push_back({aObject, std::move(aText)});
  }
  // Every caption in the current language.
  void Apply() const {
    for (const TRec& r : fRecs)
      if (r.Object) Set(r.Object.data(), r.Text());
  }

 private:
  struct TRec {
    QPointer<QObject> Object;
    std::function<QString()> Text;
  };
  static void Set(QObject* aObject, const QString& aText) {
    if (auto* label = qobject_cast<QLabel*>(aObject)) label->setText(aText);
    else if (auto* button = qobject_cast<QAbstractButton*>(aObject)) button->setText(aText);
    else if (auto* group = qobject_cast<QGroupBox*>(aObject)) group->setTitle(aText);
    else if (auto* menu = qobject_cast<QMenu*>(aObject)) menu->setTitle(aText);
    else if (auto* action = qobject_cast<QAction*>(aObject)) action->setText(aText);
  }
  std::vector<TRec> fRecs;
};

}  // namespace tarvik::ui
