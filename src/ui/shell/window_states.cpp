/*
 * Makes the program's dialogs follow the home window down and up. An event filter on that window
 * recognises the two transitions: OnAppMinimize fills fMinimized with the dialogs it takes down,
 * and OnAppRestore walks that list backwards and empties it.
 */
#include "ui/shell/window_states.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include "ui/framework/form_anc.h"

namespace tarvik::ui {

TAppWindowStates::TAppWindowStates(QWidget* aHomeWindow) : QObject(aHomeWindow), fHome(aHomeWindow) {
  if (fHome != nullptr) fHome->installEventFilter(this);
}

void TAppWindowStates::OnAppMinimize() {
  fMinimized.clear();
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* form = dynamic_cast<TFormAnc*>(w);
    // A dialog the user had already minimised is not recorded, so the restore leaves it minimised.
    if (form == nullptr || !form->isVisible() || form->isMinimized()) continue;
    fMinimized.append({form, form->windowState()});
    form->setWindowState((form->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen)) | Qt::WindowMinimized);
  }
}

void TAppWindowStates::OnAppRestore() {
  for (auto it = fMinimized.rbegin(); it != fMinimized.rend(); ++it) {
    TFormAnc* form = it->Form;
    if (form == nullptr || !form->isVisible()) continue;  // closed or hidden meanwhile
    // Only the maximised state is brought back: a full-screen dialog returns as a normal window.
    form->setWindowState(it->PrevState.testFlag(Qt::WindowMaximized) ? Qt::WindowMaximized : Qt::WindowNoState);
    form->raise();
  }
  fMinimized.clear();
}

bool TAppWindowStates::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == fHome && aEvent->type() == QEvent::WindowStateChange) {
    const auto* change = static_cast<QWindowStateChangeEvent*>(aEvent);
    // The old state is compared with the present one, so a change such as normal to maximised
    // moves no dialog.
    if (fHome->isMinimized() && !change->oldState().testFlag(Qt::WindowMinimized)) OnAppMinimize();
    else if (!fHome->isMinimized() && change->oldState().testFlag(Qt::WindowMinimized)) OnAppRestore();
  }
  return QObject::eventFilter(aWatched, aEvent);
}

}  // namespace tarvik::ui
