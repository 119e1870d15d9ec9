#pragma once
// The base of every dialog: one transfer controller for its bindings, filled once the dialog has been shown (its
// placement from "UIPrefs.ini" first), read back when the user leaves a control, pauses typing or confirms. OK
// closes only when every binding holds a valid entry (on a hidden page too: that page is brought forward and the
// entry gets the focus); Cancel gives the model back as it was when the dialog opened. The parent window is dimmed
// while the dialog is open.
#include <initializer_list>

#include <QDialog>
#include <QString>

#include "ui/framework/balloon_hint.h"
#include "ui/framework/transfer_controller.h"

class QAbstractButton;

namespace tarvik::ui {

// The modal results of the program's dialogs.
enum tModalResult : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrClose = 8,
  mrOpenObject = 11,
  mrNewObject = 12,
  mrNoToAll = 13,
  mrYesToAll = 14,
};

class TFormAnc : public QDialog {
 public:
  // aPrefsName names the dialog's section of "UIPrefs.ini".
  TFormAnc(QWidget* aParent, const QString& aPrefsName);
  ~TFormAnc() override;

  TTransferController& TransferController() { return fController; }
  // The bubble that says why an entry was refused, pointing at it.
  TBalloonHint& BalloonHint() { return *fBalloonHint; }
  bool FormReady() const { return fReady; }
  // Runs the dialog modally: mrOk, mrCancel ...
  int Execute();

  // The control of binding aID brought into view (its page, and the pages around it, made current) and focused.
  // Always false: a dialog answers a page change with it while an entry is wrong, so the change is refused and
  // the entry shown instead. An unknown id changes nothing.
  bool ShowAndFocusTransferControl(int aID);
  // The controls of a group named together shown or hidden, enabled or disabled at once; null ones are skipped.
  static void SetControlsVisible(std::initializer_list<QWidget*> aControls, bool aVisible);
  static void SetControlsEnabled(std::initializer_list<QWidget*> aControls, bool aEnabled);
  // Whether the bindings aIDs (all when empty) hold values the user changed since they were remembered
  // (TTransferController::StoreValues), beyond each binding's tolerance.
  bool ModifValues(std::initializer_list<int> aIDs = {}) const { return fController.ModifValues(aIDs); }
  // A dialog left open while another window changes the model shows the new values when the user comes back to
  // it: the edit being typed into is read back as if left, then every binding shows the model as it now is. Off by
  // default (a dialog turns it on when other windows can change what it shows).
  bool RefreshOnActivate = false;
  void OnActivateAppl();

  // Step mode: a computation the dialog runs calls ExecPasAPas between its steps. In step mode it waits for the
  // user: aKeyOnOff or a click on aContinue leaves step mode and goes on, Escape or a click on aCancel cancels, any
  // other key or a click on aStep goes on for one step (a timer event of the dialog leaves step mode too). Out of
  // step mode it only looks at what is waiting: aKeyOnOff or a click on aStep enters step mode, Escape or aCancel
  // cancels. The deciding key or click goes no further; everything else is handled as usual. The focus is then on
  // aContinue in step mode, on aStep otherwise, and the change timer is stopped. False when the user cancelled
  // (or the dialog closed while it waited).
  bool PasAPas() const { return fPasAPas; }
  void SetPasAPas(bool aOn) { fPasAPas = aOn; }
  bool ExecPasAPas(int aKeyOnOff, QAbstractButton* aStep, QAbstractButton* aContinue, QAbstractButton* aCancel);

  void accept() override;
  void reject() override;
  void done(int aResult) override;

 protected:
  // Registers the bindings; called once before the first show.
  virtual void OnExecute() {}
  // Keeps what Cancel must give back, and gives it back.
  virtual void SnapshotModel() {}
  virtual void RevertModel() {}
  // After OK has read everything back: the result to close with (mrOk, or a save dialog's 13 / 14), or mrNone to
  // stay open (a step of the confirmation failed and the dialog said why).
  virtual int CanClose() { return mrOk; }
  // After OK has read everything back (the dialog is about to close with the result of CanClose).
  virtual void OnAccepted() {}
  void showEvent(QShowEvent* aEvent) override;
  // A dialog minimized takes every window of the program down with it; restored, it brings them back as they
  // were (a maximized one maximized again).
  void changeEvent(QEvent* aEvent) override;

 private:
  void OnFormReady();
  void SavePlacement();
  void DimParent(bool aDim);

  TTransferController fController;
  TBalloonHint* fBalloonHint;  // a child of the dialog
  QString fPrefsName;
  bool fExecuted = false;
  bool fReady = false;
  bool fDimmed = false;
  bool fPasAPas = false;
};

}  // namespace tarvik::ui
