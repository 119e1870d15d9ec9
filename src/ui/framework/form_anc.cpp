#include "ui/framework/form_anc.h"

#include <QGraphicsOpacityEffect>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include "ui/framework/control_helpers.h"
#include "ui/framework/ui_prefs.h"

namespace tarvik::ui {

TFormAnc::TFormAnc(QWidget* aParent, const QString& aPrefsName) : QDialog(aParent), fPrefsName(aPrefsName) {
  setObjectName(aPrefsName);
}

TFormAnc::~TFormAnc() { DimParent(false); }

int TFormAnc::Execute() {
  if (!fExecuted) {
    fExecuted = true;
    OnExecute();
  }
  return exec();
}

void TFormAnc::showEvent(QShowEvent* aEvent) {
  QDialog::showEvent(aEvent);
  if (!fExecuted) {
    fExecuted = true;
    OnExecute();
  }
  if (!fReady) {
    // Filled once the window has its size: the controls then show their values from the start.
    QPointer<TFormAnc> self(this);
    QTimer::singleShot(0, this, [self] {
      if (self) self->OnFormReady();
    });
  }
}

void TFormAnc::OnFormReady() {
  if (fReady) return;
  if (!UIPrefsPath().isEmpty()) {
    TUIPrefs prefs;
    if (prefs.Load(UIPrefsPath()))
      if (const auto p = prefs.Placement(fPrefsName)) {
        // A placement from another screen layout is moved back onto the current one.
        QRect g = p->Geometry;
        if (const QScreen* s = screen(); s != nullptr && !s->availableGeometry().intersects(g))
          g.moveTopLeft(s->availableGeometry().topLeft());
        setGeometry(g);
        if (p->Maximized) showMaximized();
      }
  }
  SnapshotModel();
  fController.StoreVariables();
  fController.SetReady(true);
  fReady = true;
  DimParent(true);
}

bool TFormAnc::ShowAndFocusTransferControl(int aID) {
  TTransferControl* c = fController.GetTransferControl(aID);
  if (c == nullptr || c->Control() == nullptr) return false;
  BringControlToView(c->Control());
  return false;
}

void TFormAnc::SetControlsVisible(std::initializer_list<QWidget*> aControls, bool aVisible) {
  for (QWidget* w : aControls)
    if (w != nullptr) w->setVisible(aVisible);
}

void TFormAnc::SetControlsEnabled(std::initializer_list<QWidget*> aControls, bool aEnabled) {
  for (QWidget* w : aControls)
    if (w != nullptr) w->setEnabled(aEnabled);
}

void TFormAnc::accept() {
  int id = fController.RestoreVariables();
  if (id == 0) id = fController.FirstInvalidHidden();
  if (id != 0) {
    // Stays open on the wrong entry.
    if (TTransferControl* c = fController.GetTransferControl(id)) {
      BringControlToView(c->Control());
      fController.RestoreVariable(c, false);  // shows why, now that it is showing
    }
    return;
  }
  const int result = CanClose();
  if (result == mrNone) return;
  OnAccepted();
  done(result);
}

void TFormAnc::reject() {
  fController.StopChangeTimer();
  if (fReady) RevertModel();
  done(mrCancel);
}

void TFormAnc::done(int aResult) {
  fController.StopChangeTimer();
  fController.SetReady(false);
  SavePlacement();
  DimParent(false);
  fReady = false;
  QDialog::done(aResult);
}

void TFormAnc::SavePlacement() {
  if (UIPrefsPath().isEmpty() || !fReady) return;
  TUIPrefs prefs;
  if (!prefs.Load(UIPrefsPath())) return;
  prefs.SetPlacement(fPrefsName, {isMaximized() ? normalGeometry() : geometry(), isMaximized()});
  prefs.Save(UIPrefsPath());
}

void TFormAnc::DimParent(bool aDim) {
  QWidget* parent = parentWidget();
  if (auto* main = qobject_cast<QMainWindow*>(parent)) parent = main->centralWidget();
  if (parent == nullptr || aDim == fDimmed) return;
  fDimmed = aDim;
  if (aDim) {
    auto* effect = new QGraphicsOpacityEffect(parent);
    effect->setOpacity(0.6);
    parent->setGraphicsEffect(effect);  // the parent owns it
  } else {
    parent->setGraphicsEffect(nullptr);
  }
}

}  // namespace tarvik::ui
