#pragma once
// The base of every dialog: one transfer controller for its bindings, filled once the dialog has been shown (its
// placement from "UIPrefs.ini" first), read back when the user leaves a control, pauses typing or confirms. OK
// closes only when every binding holds a valid entry (on a hidden page too: that page is brought forward and the
// entry gets the focus); Cancel, Escape and the close box give the model back as it was when the dialog opened:
// each binding remembers its value once the dialog is filled and gives it back (TTransferController::RestoreValues),
// so a dialog that writes its model only through its bindings needs no code for Cancel. The parent window is dimmed
// while the dialog is open.
#include <functional>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <QDialog>
#include <QModelIndex>
#include <QPointer>
#include <QString>

#include "ui/framework/balloon_hint.h"
#include "ui/framework/button_row.h"
#include "ui/framework/form_rows.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/framework/whole_copy.h"

class QAbstractButton;
class QCheckBox;
class QAbstractItemView;
class QComboBox;
class QFormLayout;
class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QTabWidget;

class QToolButton;

namespace tarvik::ui {

class TUIPrefs;
struct TKeptWindow;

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

// What a dialog does after the program met an unexpected error and went on. The shell, which catches such errors,
// sets CrashReported; every dialog created while it answers true first asks whether to go on, and No ends the
// program (the dialog then never shows: Execute answers mrCancel, ExecuteMDI 0).
struct TAfterCrashHooks {
  std::function<bool()> CrashReported;  // unset: no error met
  // The question (caption, text); true goes on. Unset: a Yes/No box with the stop icon.
  std::function<bool(const QString&, const QString&)> AskGoOn;
  // Ends the program. Unset: the application leaves its event loops with exit code 1.
  std::function<void()> Terminate;
  // The crash report's texts taken again in the current language, whenever a dialog takes its texts.
  std::function<void()> RefreshCrashReportTexts;
};
TAfterCrashHooks& AfterCrashHooks();

// F9's switch of the program's texts: to English, or back to the language it left (one switch for the program,
// whichever window took F9). False when the texts were in English already with nothing to go back to. A window
// that is no dialog (the main window) switches so and texts itself again; a dialog calls SwitchLanguageTemporarily.
bool SwitchTextsToEnglishAndBack();

class TFormAnc : public QDialog {
 public:
  // aName is the dialog's object name (its name in logs and usage statistics).
  TFormAnc(QWidget* aParent, const QString& aName);
  ~TFormAnc() override;

  // ---- Placement ----
  // Where the dialog opens, each time it is executed (PosForm): the codes of PlaceByCodes (ui_prefs.h) for its left
  // and top edges, over its parent window or in the work area of its screen. -3 (one caption height right of and
  // below the parent's corner) unless the dialog or its caller sets another before it shows.
  int PosX = -3;
  int PosY = -3;
  // Places the dialog by PosX and PosY; nothing without a parent window.
  void PosForm();
  // The section of "UIPrefs.ini" that keeps the dialog's size, place and maximised state between openings, with
  // its own items (LoadUIPrefsItems); empty (the default) keeps nothing: the dialog neither reads nor writes the file.
  void SetPrefSection(const QString& aSection) { fPrefSection = aSection; }
  const QString& PrefSection() const { return fPrefSection; }

  TTransferController& TransferController() { return fController; }
  // The registrations of the controller under their own names, each call passed on unchanged with what the
  // controller returns (a braced format, {.NCar = ...}, cannot be passed on: those go to TransferController()).
#define TARVIK_FORM_ADDREC(Name)                                                                            \
  template <class... A>                                                                                     \
  auto Name(A&&... aArgs)->decltype(std::declval<TTransferController&>().Name(std::forward<A>(aArgs)...)) { \
    return TransferController().Name(std::forward<A>(aArgs)...);                                            \
  }
#define TARVIK_FORM_ADDREC_T(Name)                                                                   \
  TARVIK_FORM_ADDREC(Name)                                                                           \
  template <class T, class... A>                                                                     \
  auto Name(A&&... aArgs)                                                                            \
      ->decltype(std::declval<TTransferController&>().template Name<T>(std::forward<A>(aArgs)...)) { \
    return TransferController().template Name<T>(std::forward<A>(aArgs)...);                         \
  }
  TARVIK_FORM_ADDREC(AddRecString)
  TARVIK_FORM_ADDREC(AddRecFileName)
  TARVIK_FORM_ADDREC(AddRecBoolean)
  TARVIK_FORM_ADDREC_T(AddRecBit)
  TARVIK_FORM_ADDREC(AddRecByte)
  TARVIK_FORM_ADDREC(AddRecShortInt)
  TARVIK_FORM_ADDREC(AddRecWord)
  TARVIK_FORM_ADDREC(AddRecSmallInt)
  TARVIK_FORM_ADDREC(AddRecInt)
  TARVIK_FORM_ADDREC(AddRecSingle)
  TARVIK_FORM_ADDREC(AddRecReal)
  TARVIK_FORM_ADDREC(AddRecAngle)
  TARVIK_FORM_ADDREC(AddRecDate)
  TARVIK_FORM_ADDREC(AddRecEnum)
  TARVIK_FORM_ADDREC(AddRecSingleArray)
  TARVIK_FORM_ADDREC(AddRecRealArray)
  TARVIK_FORM_ADDREC_T(AddRecComboBox)
  TARVIK_FORM_ADDREC_T(AddRecRadioButton)
  TARVIK_FORM_ADDREC_T(AddRecRadioGroup)
  TARVIK_FORM_ADDREC_T(AddRecCheckBox)
  TARVIK_FORM_ADDREC_T(AddRecAdaptor)
#undef TARVIK_FORM_ADDREC_T
#undef TARVIK_FORM_ADDREC
  // The bubble that says why an entry was refused, pointing at it.
  TBalloonHint& BalloonHint() { return *fBalloonHint; }
  bool FormReady() const { return fReady; }
  // Whether the user chose, when the dialog was created, to end the program after an unexpected error.
  bool Terminated() const { return fTerminated; }
  // Runs the dialog modally: mrOk, mrCancel ... With usage statistics, the dialog's opening and the user's return
  // to its parent are recorded as navigation steps (unless TrackNavigation is off).
  int Execute();
  // Shows the dialog as a free window (not modal) and returns 1 at once; recorded as a tool opened.
  int ExecuteMDI();
  bool TrackNavigation = true;
  bool IsModal() const { return fIsModal; }
  // The parent is dimmed while the dialog is open.
  bool IsGrayed() const { return fDimmed; }
  // How many times the dialog was executed (modal or free).
  int ExecCount() const { return fExecCount; }
  // The Close button: a modal dialog ends with mrClose, a free window closes.
  void OnClickClose();
  // Focuses the control of binding aID (nothing when there is no such binding) through SetFocusSafe.
  void FocusTransferControl(int aID);
  // Focuses aControl only when it is showing, enabled, takes the focus and has not got it already.
  static void SetFocusSafe(QWidget* aControl);
  // The name of the control the user touched last (for logs); empty when the cause was no control.
  QString ActualSenderStr() const;
  // The work area and the whole of the screen the dialog is on.
  QRect GetActualScreenWorkareaRect() const;
  QRect GetActualScreenSizeRect() const;
  // The edit binding whose up or down button is aButton (the first in registration order), or null.
  TTransferControlEdit* ControlByUpDown(const QAbstractButton* aButton) const;
  // The binding of id aID, of aControl or of the variable aVar (its bit 0), or null.
  TTransferControl* TransferControl(int aID) const { return fController.GetTransferControl(aID); }
  TTransferControl* TransferControl(const QWidget* aControl) const { return fController.GetTransferControl(aControl); }
  TTransferControl* TransferControl(const void* aVar) const { return fController.GetTransferControl(aVar, 0); }
  // The same when it is an edit's binding, else null.
  TTransferControlEdit* TransferControlEdit(int aID) const;
  TTransferControlEdit* TransferControlEdit(const QLineEdit* aEdit) const;
  // Removes (and destroys) the binding aID.
  void DelRec(int aID) { fController.DelRec(aID); }
  // Binding aID takes aControl in place of its own.
  void ChangeControl(int aID, QWidget* aControl) { (void)fController.SetControl(aID, aControl); }
  // Binding aID shows its variable.
  void StoreVariable(int aID) { fController.StoreVariable(aID); }
  // One binding read back (by id, by control or itself): false when its entry is refused.
  bool RestoreVariable(int aID, bool aNotifyChange) { return fController.RestoreVariable(aID, aNotifyChange); }
  bool RestoreVariable(const QWidget* aControl, bool aNotifyChange) {
    return fController.RestoreVariable(fController.GetTransferControl(aControl), aNotifyChange);
  }
  bool RestoreVariable(TTransferControl* aCtrl, bool aNotifyChange) {
    return fController.RestoreVariable(aCtrl, aNotifyChange);
  }
  // Every binding read back: the id of the first refused entry, 0 when all are valid, and 0 at once while the
  // dialog is not ready (its controls do not show the model yet). A read-back that fails is logged with the
  // control the user touched, then goes on to the caller.
  virtual int RestoreVariables();
  // Every binding shows its variable: when the dialog is ready, and after each change the user makes (a control
  // left, the typing pause, a default box, an up-down button, a page or a list pressed, F9, coming back to the
  // dialog). A dialog that shows computed values overrides it, calls the base and then shows them.
  virtual void StoreVariables();
  // Closes the dialog with aResult; called from OnExecute, the dialog then does not show and Execute answers
  // aResult.
  void SetModalResult(int aResult);
  // Whether the last read-back changed the variable of binding aID, of aControl's binding, or of the variable aVar.
  bool ControlIDChanged(int aID) const { return fController.HasVariableChanged(aID); }
  bool ControlChanged(const QWidget* aControl) const;
  bool VariableChanged(const void* aVar) const { return fController.HasVariableChanged(aVar); }
  // A list without bindings whose press shows every value again, with the list as the control the user touched
  // (a database list whose choice the other controls show).
  void WatchColumnBox(QAbstractItemView* aList);
  // A page control of the dialog: the user may leave a page only when every entry that shows is valid (the wrong
  // one keeps the page and says why); on the new page every binding shows its variable again.
  void WatchPageControl(QTabWidget* aTabs);

  // The control of binding aID brought into view (its page, and the pages around it, made current) and focused.
  // Always false: a dialog answers a page change with it while an entry is wrong, so the change is refused and
  // the entry shown instead. An unknown id changes nothing.
  bool ShowAndFocusTransferControl(int aID);
  // The controls of a group named together shown or hidden, enabled or disabled at once; null ones are skipped.
  // C++ has no walk over a dialog's fields in declaration order, so in place of one walk from a first control to a
  // last by mode (0 enabled, 1 visible) these two take the group as a list: a list cannot run past its end, so no
  // 50-control guard and no warning of a runaway walk is needed.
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

  // ---- Language and help ----
  // F9 shows the dialog's texts in English until F9 is pressed again (in any dialog) or the program ends; the
  // language setting does not change. Every text and value is then shown again.
  void SwitchLanguageTemporarily();
  // The dialog's help topic (0: none); F1 opens it.
  int HelpScreen() const { return fHelpScreen; }
  void SetHelpScreen(int aTopic) { fHelpScreen = aTopic; }
  // Opens help topic aTopic (0: the dialog's own) in the program's help window; nothing for a topic of 0 or less.
  // A page that is not installed is said through TellHelp (a box by default).
  void WHelp(int aTopic = 0);
  std::function<void(const QString&)> TellHelp;
  // A "?" button named aName inside aParent that opens help topic aTopic of the dialog.
  QToolButton* AddHelpButton(QWidget* aParent, int aTopic, const char* aName);

  // ---- Combo boxes ----
  // A combo box watched by the dialog: when the user enters it, its text and choice are kept (CBoxEnterText,
  // CBoxEnterIndex) and CBoxTextChanged is cleared; typing a text of its own (the choice is still the one
  // entered, or none) sets CBoxTextChanged. A dialog tells so whether the user typed a new name or chose one.
  void WatchCombo(QComboBox* aCombo);
  void OnEnterCombo(QComboBox* aCombo);
  void OnChangeCombo(QComboBox* aCombo);
  const QString& CBoxEnterText() const { return fCBoxEnterText; }
  int CBoxEnterIndex() const { return fCBoxEnterIndex; }
  bool CBoxTextChanged() const { return fCBoxTextChanged; }
  // The combo's text is none of its items (exact comparison).
  static bool ComboTextChanged(const QComboBox* aCombo);
  // More than one item equals the combo's text, in any case and without leading and trailing blanks.
  static bool ComboTextDoubled(const QComboBox* aCombo);

  // ---- Link labels ----
  // A label that acts as a link: underlined while the pointer is over it.
  void SetLinkLabel(QLabel* aLabel);

  // ---- Renaming ----
  // Whether aComponent (a child of the dialog; null allowed) may take the name aNewName: a name is empty or made of
  // letters, digits and "_" not starting with a digit, and no other child of the dialog has it (in any case).
  // A refused name is recorded in the usage statistics and logged; aWhy (when given) then says why.
  bool ValidateRename(const QObject* aComponent, const QString& aCurName, const QString& aNewName,
                      QString* aWhy = nullptr);
  // Renames aComponent when ValidateRename lets it.
  bool RenameComponent(QObject* aComponent, const QString& aNewName, QString* aWhy = nullptr);
  // The user renames the items of aView's column aColumn in their editor: a name that is empty (blanks only) or
  // that another item of the same level has (in any case) is refused there, recorded and logged as above, and the
  // bubble at the item says why; the item keeps its name.
  void WatchItemRenames(QAbstractItemView* aView, int aColumn);
  bool ValidateItemRename(const QAbstractItemView* aView, const QModelIndex& aCell, const QString& aNewName,
                          QString* aWhy = nullptr);

  // ---- The button row ----
  // The row of OK, Cancel, Close, Help (the buttons of aFlags) and the dialog's own buttons (button_row.h), added at
  // the end of aLayout (a box layout's last widget, a grid's or a form's last row across all columns), texted at
  // every texting of the dialog. The first row added is ButtonRow().
  TButtonRow* AddButtonRow(QLayout* aLayout, tButtonRowFlags aFlags = brOKCancel);
  TButtonRow* ButtonRow() const { return fButtonRows.empty() ? nullptr : fButtonRows.front().data(); }

  // ---- Captions ----
  // aObject's caption from Texts.csv, set now and again at every texting (before the first show and at F9): a
  // label's or a button's text, a group box's title, an action's text, the window title of a window (the dialog
  // itself too). A dialog whose captions are all registered so writes no SetTextLanguage.
  void SetCaption(QObject* aObject, const TTextKey& aKey);
  // The title of page aIndex of aTabs, the same way.
  void SetTabCaption(QTabWidget* aTabs, int aIndex, const TTextKey& aKey);

  // ---- Rows: caption, control, unit ----
  // Puts a caption label (named RowLabelStem(aName) + "Label", its buddy the control), aControl (named aName) and,
  // when aUnit has one, a unit label (RowLabelStem(aName) + "ULabel") into columns aCol, aCol + 1 and aCol + 2 of row aRow of aGrid, or as
  // one row of aForm (the unit beside the control); the caption (by its key) and the unit are texted again at
  // every texting. An empty caption key makes no caption label. The control, for its binding in OnExecute.
  template <class T>
  T* AddRow(QGridLayout* aGrid, int aRow, const TTextKey& aCaption, T* aControl, const TRowUnit& aUnit,
            const QString& aName, int aCol = 0) {
    static_assert(std::is_base_of_v<QWidget, T>);
    AddGridRow(aGrid, aRow, aCol, aCaption, aControl, aUnit, aName);
    return aControl;
  }
  template <class T>
  T* AddRow(QFormLayout* aForm, const TTextKey& aCaption, T* aControl, const TRowUnit& aUnit, const QString& aName) {
    static_assert(std::is_base_of_v<QWidget, T>);
    AddFormRow(aForm, aCaption, aControl, aUnit, aName);
    return aControl;
  }
  // The same with a new edit, at most aWidthChars digits wide (0: as wide as the layout makes it).
  QLineEdit* AddEditRow(QGridLayout* aGrid, int aRow, const TTextKey& aCaption, const TRowUnit& aUnit,
                        const QString& aName, int aWidthChars = 10, int aCol = 0);
  QLineEdit* AddEditRow(QFormLayout* aForm, const TTextKey& aCaption, const TRowUnit& aUnit, const QString& aName,
                        int aWidthChars = 10);
  // A row's caption and unit labels (null for a control of no row, or a row without them).
  QLabel* RowCaption(const QWidget* aControl) const;
  QLabel* RowUnit(const QWidget* aControl) const;
  // A row shown or hidden whole: its caption, control and unit.
  void SetRowVisible(const QWidget* aControl, bool aVisible);
  // A new edit at most aWidthChars digits wide (0: no limit), named aName: the edits of tables the rows do not
  // make (a grid of several orientations).
  QLineEdit* NewEdit(const QString& aName, int aWidthChars = 10, QWidget* aParent = nullptr);

  // ---- Controls by id and by name ----
  // The control bound to aID, as a T (null when there is no such binding or its control is no T).
  template <class T>
  T* Control(int aID) const {
    return fController.Control<T>(aID);
  }
  // The dialog's child of that class and object name (the first in creation order), or null.
  template <class T>
  T* Named(const QString& aName) const {
    return findChild<T*>(aName);
  }

  // ---- Messages (ui_messages.h): through UiMessages(), the dialog the parent, its title the caption ----
  void Tell(const QString& aText, TMsgDlgType aType = mtInformation);
  bool Ask(const QString& aText);
  bool Confirm(const QString& aText);

  void accept() override;
  void reject() override;
  void done(int aResult) override;

 protected:
  // Registers the bindings; called once, before the dialog first shows (see BeforeFirstShow for a second Execute).
  virtual void OnExecute() {}
  // The change timer's end: the pending edit read back (TTransferController::DoChangeTimer).
  virtual void OnChangeTimer();
  // A click on the default box aBox of one or more bindings (TTransferController::DoClickDefault).
  virtual void OnClickDefault(QCheckBox* aBox);
  // Keeps what Cancel must give back, and gives it back. Every binding remembers its value as the dialog opens, after
  // SnapshotModel; the base's RevertModel gives the bindings' values back. A dialog whose model changes otherwise
  // than through its bindings (a list edited in place, a model copied whole) keeps and gives back that itself.
  virtual void SnapshotModel() {}
  virtual void RevertModel() { fController.RestoreValues(); }
  // After Cancel gave the whole copies back (and RevertModel ran): the models are those of the opening again, and
  // what the dialog built over the edited ones (trees, a controller, a view) is rebuilt here. Not called for a
  // dialog without whole copies.
  virtual void ModelGivenBack() {}
  // A model Cancel gives back whole (whole_copy.h), in place of a SnapshotModel and a RevertModel written for it:
  // the copy is taken each time the dialog opens, before SnapshotModel and before the bindings remember their
  // values; Cancel, Escape and the close box give it back first, then call RevertModel. That order lets the
  // bindings' RestoreValues (the default RevertModel) find the copied model's values as they remembered them and
  // skip them, so that no binding's setter runs again over the model given back (a field type's setter rewrites
  // many fields), while the bindings of values outside the copy are still given back. The pointer form follows a
  // pointer the dialog sets later (before it opens); a null pointer keeps nothing and gives nothing back. The
  // returned copy tells what the model was at opening (AtOpen: what OK compares with).
  template <class T>
    requires(!std::is_pointer_v<T>)
  const TWholeCopy<T>& KeepWholeCopy(T& aModel) {
    return AddWholeCopy(std::make_unique<TWholeCopy<T>>(aModel));
  }
  template <class T>
  const TWholeCopy<T>& KeepWholeCopy(T*& aModelPtr) {
    return AddWholeCopy(std::make_unique<TWholeCopy<T>>(&aModelPtr));
  }
  // The copy made by aMake (then CopyInst): a model of a derived kind, or one whose copy needs its owner.
  template <class T>
    requires(!std::is_pointer_v<T>)
  const TWholeCopy<T>& KeepWholeCopy(T& aModel, std::type_identity_t<std::function<std::unique_ptr<T>()>> aMake) {
    return AddWholeCopy(std::make_unique<TWholeCopy<T>>(aModel, std::move(aMake)));
  }
  // The whole copies taken at once, for a dialog whose own opening changes its model before it shows (the model
  // prepared for its pages): Cancel then gives back what the caller gave. That opening takes none again, and its
  // Cancel gives the copies back after RevertModel (the bindings remembered the prepared model: the copies, older,
  // are written over what they give back).
  void TakeWholeCopies();
  // After OK has read everything back: the result to close with (mrOk, or a save dialog's 13 / 14), or mrNone to
  // stay open (a step of the confirmation failed and the dialog said why).
  virtual int CanClose() { return mrOk; }
  // After OK has read everything back (the dialog is about to close with the result of CanClose).
  virtual void OnAccepted() {}
  // The dialog's own items of its section of "UIPrefs.ini" (PrefSection; a panel's height...): read once its placement is
  // set, before it is filled (from an empty set when there is no file, so that each item takes its default), and
  // written with its placement when it closes.
  virtual void LoadUIPrefsItems(const TUIPrefs& /*aPrefs*/) {}
  virtual void SaveUIPrefsItems(TUIPrefs& /*bPrefs*/) const {}
  // The whole section: read when the dialog becomes ready (its kept window, then its own items) and rewritten when
  // it closes (nothing without a section). A dialog that keeps its window elsewhere overrides these.
  virtual void LoadUIPrefs();
  virtual void SaveUIPrefs();
  // The dialog's texts in the current language: set before it first shows and again by F9. A derived dialog sets
  // the texts the framework does not hold, after calling the base; the base texts what was registered with it
  // (SetCaption, SetTabCaption, the rows, the button rows) and names a window without a title "Tarvik".
  virtual void SetTextLanguage();
  void showEvent(QShowEvent* aEvent) override;
  void keyPressEvent(QKeyEvent* aEvent) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
  // A dialog minimized takes every window of the program down with it; restored, it brings them back as they
  // were (a maximized one maximized again).
  void changeEvent(QEvent* aEvent) override;

 private:
  // A row made by the row builder, texted again at every texting.
  struct TFormRowRec {
    QPointer<QWidget> Control;
    QPointer<QLabel> Caption;
    QPointer<QLabel> Unit;
    TTextKey CaptionKey;
    TRowUnit UnitText;
    QPointer<QFormLayout> Form;   // a row of a form layout
    QPointer<QLayout> Field;      // its field when the unit stands beside the control
  };
  struct TCaptionRec {
    QPointer<QObject> Object;
    TTextKey Key;
    int TabIndex = -1;  // a page's title of a page control
  };
  template <class T>
  const TWholeCopy<T>& AddWholeCopy(std::unique_ptr<TWholeCopy<T>> aCopy) {
    const TWholeCopy<T>& c = *aCopy;
    fWholeCopies.push_back(std::move(aCopy));
    return c;
  }
  void AddGridRow(QGridLayout* aGrid, int aRow, int aCol, const TTextKey& aCaption, QWidget* aControl,
                  const TRowUnit& aUnit, const QString& aName);
  void AddFormRow(QFormLayout* aForm, const TTextKey& aCaption, QWidget* aControl, const TRowUnit& aUnit,
                  const QString& aName);
  TFormRowRec MakeRow(const TTextKey& aCaption, QWidget* aControl, const TRowUnit& aUnit, const QString& aName);
  // The name a row's labels are named after: the control's name without its kind ("TiltEdit" and "TiltVLabel" give
  // "Tilt", so "TiltLabel" and "TiltULabel", the names the dialogs' designs give them); any other name as it is.
  static QString RowLabelStem(const QString& aName);
  // At the first show: a row's label whose short name another control of the dialog has already (a value label
  // "LengthVLabel" beside the row of "LengthVEdit") takes the control's full name + "Label" / "ULabel" again, so
  // that a name always finds one control.
  void KeepRowLabelNamesApart();
  const TFormRowRec* FindRow(const QWidget* aControl) const;
  static void ApplyCaption(const TCaptionRec& aRec);
  // The captions the framework holds (rows, registered captions, button rows) in the current language.
  void SetFrameworkTexts();
  // At the first showing, before the window is mapped: within the screen, unless a placement of the user's is kept.
  void PlaceBeforeMapping();
  bool HasKeptPlacement() const;
  // Puts the window where its section kept it: the kept edges brought onto the desktop with the size the window
  // has, then maximised, or the kept size where the window's size limits allow it.
  void OnFormReady();
  void AskAfterCrash();
  // The family of the dialog font of the preferences, for the dialog and all its controls.
  void ApplyDialogFont();
  void BeforeFirstShow();
  // Whether the user may leave the current page of a page control (every showing entry valid).
  bool MayChangePage();
  void OnChangePageControl(QTabWidget* aTabs);
  void ReportRefusedRename(const QObject* aComponent, const QString& aCurName, const QString& aNewName,
                           const QString& aMessage);
  void DimParent(bool aDim);

  TTransferController fController;
  TBalloonHint* fBalloonHint;  // a child of the dialog
  std::vector<QPointer<TButtonRow>> fButtonRows;
  std::vector<TCaptionRec> fCaptions;
  std::vector<TFormRowRec> fRows;
  std::vector<std::unique_ptr<TWholeCopyBase>> fWholeCopies;
  bool fWholeCopiesTaken = false;  // by TakeWholeCopies, for the opening to come
  bool fCopiesBeforeOpening = false;  // this opening's copies were taken by TakeWholeCopies
  QString fPrefSection;
  bool fExecuted = false;
  int fCloseAtOnce = mrNone;  // set by SetModalResult before the dialog shows
  bool fReady = false;
  bool fDimmed = false;
  bool fPasAPas = false;
  bool fIsModal = false;
  int fExecCount = 0;
  int fHelpScreen = 0;
  bool fTerminated = false;  // the user chose to end the program after an unexpected error
  QString fCBoxEnterText;
  int fCBoxEnterIndex = -1;
  bool fCBoxTextChanged = false;
};

// A top-level window's kept place, size and maximised state put back: the edges and sizes of its outer rectangle,
// each kept edge brought onto the desktop, a kept size applied only within the window's smallest and largest.
void ApplyKeptWindow(QWidget& bWindow, const TKeptWindow& aWindow);
// The kept window of aSection of "UIPrefs.ini" applied to bWindow (see ApplyKeptWindow); false when the file keeps
// none for it (the window keeps the size and place it has).
bool LoadKeptWindow(QWidget& bWindow, const QString& aSection);
// aSection of "UIPrefs.ini" written afresh with aWindow's state, place and outer size as they are now; a file that
// cannot be read or written is logged and left as it was.
void SaveKeptWindow(const QWidget& aWindow, const QString& aSection);

}  // namespace tarvik::ui
