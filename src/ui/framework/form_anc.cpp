#include "ui/framework/form_anc.h"

#include <algorithm>
#include <utility>

#include <QToolButton>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QAction>
#include <QBoxLayout>
#include <QEventLoop>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVariant>
#include <QWindowStateChangeEvent>

#include "base/environment/analytics.h"
#include "base/environment/init_var.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/filter_tree.h"
#include "ui/framework/help_window.h"
#include "ui/framework/screen_cursors.h"
#include "ui/framework/screen_fit.h"
#include "ui/framework/ui_prefs.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/system_folders.h"
#include "util/core/ui_bridge.h"
#include "util/tags/enum_codes.h"
#include "util/core/texts.h"

namespace tarvik::ui {

TFormAnc::TFormAnc(QWidget* aParent, const QString& aName)
    : QDialog(aParent), fBalloonHint(new TBalloonHint(this)) {
  setObjectName(aName);
  // A help topic named for an earlier box must not follow into the boxes this dialog opens.
  ThreadGlobalVars().WMHelpSection = -1;
  fController.OnShowHint = [this](const QString& aText, const QRect& aRect) { fBalloonHint->ShowHint(aText, aRect); };
  fController.OnHideHint = [this] { fBalloonHint->HideHint(); };
  fController.OnRestoreVariables = [this] { return RestoreVariables(); };
  fController.OnStoreVariables = [this] { StoreVariables(); };
  fController.OnTimerChanged = [this] { OnChangeTimer(); };
  fController.OnControlClickDefault = [this](QCheckBox* aBox) { OnClickDefault(aBox); };
  ApplyDialogFont();
  AskAfterCrash();
}

void TFormAnc::ApplyDialogFont() {
  // Set on the dialog, the family reaches every child it has and will have (a child's own font keeps its size
  // and style and takes the family unless it set one of its own).
  const tFont font = InitVar ? InitVar->DialogFont : fnTahoma;
  if (font == fnNone) return;
  QFont f = this->font();
  f.setFamily(QString::fromStdString(FontStr(font)));
  setFont(f);
}

void TFormAnc::StoreVariables() { fController.StoreVariables(); }

void TFormAnc::OnChangeTimer() { fController.DoChangeTimer(); }

void TFormAnc::OnClickDefault(QCheckBox* aBox) { fController.DoClickDefault(aBox); }

void TFormAnc::SetModalResult(int aResult) {
  if (isVisible() && fIsModal) done(aResult);
  else fCloseAtOnce = aResult;
}

TAfterCrashHooks& AfterCrashHooks() {
  static TAfterCrashHooks hooks;
  return hooks;
}

void TFormAnc::AskAfterCrash() {
  const TAfterCrashHooks& hooks = AfterCrashHooks();
  if (!hooks.CrashReported || !hooks.CrashReported()) return;
  const QString caption = QString::fromStdString(T("Warning", toCapital));
  const QString text = QString::fromStdString(T("AfterCrashWarning"));
  const bool goOn = hooks.AskGoOn ? hooks.AskGoOn(caption, text)
                                  : QMessageBox(QMessageBox::Critical, caption, text,
                                                QMessageBox::Yes | QMessageBox::No, parentWidget())
                                            .exec() == QMessageBox::Yes;
  if (goOn) return;
  fTerminated = true;
  WriteLogMsg("The user ends the program after an unexpected error", "TFormAnc", "Create", ltNorm);
  if (hooks.Terminate) hooks.Terminate();
  else QCoreApplication::exit(1);
}

TFormAnc::~TFormAnc() { DimParent(false); }

int TFormAnc::Execute() {
  if (fTerminated) return mrCancel;
  try {
    fIsModal = true;
    ++fExecCount;
    fCloseAtOnce = mrNone;
    BeforeFirstShow();
    // Closed by its preparation (the object to edit is missing ...): the dialog is not shown at all, rather than
    // flashing open and shut, and the caller gets the result it was closed with.
    if (fCloseAtOnce != mrNone) return std::exchange(fCloseAtOnce, mrNone);
    const int result = exec();
    // The user is back in the parent.
    if (TAnalytics* a = GlobalAnalytics(); a != nullptr && parentWidget() != nullptr && TrackNavigation)
      a->AddNavigation(parentWidget()->window()->objectName().toStdString());
    return result;
  } catch (const std::exception& e) {
    ReportError(e.what(), ObjClassName(this), "Execute");
    throw;
  }
}

int TFormAnc::ExecuteMDI() {
  if (fTerminated) return 0;
  fIsModal = false;
  ++fExecCount;
  BeforeFirstShow();
  show();
  if (TAnalytics* a = GlobalAnalytics()) a->AddEvent("Tool", "Tool_Open", objectName().toStdString(), 0);
  return 1;
}

void TFormAnc::OnClickClose() {
  if (fIsModal) done(mrClose);
  else close();
}

void TFormAnc::FocusTransferControl(int aID) {
  if (TTransferControl* c = fController.GetTransferControl(aID)) SetFocusSafe(c->Control());
}

void TFormAnc::SetFocusSafe(QWidget* aControl) {
  if (aControl == nullptr || !aControl->isVisible() || !aControl->isEnabled() || aControl->focusPolicy() == Qt::NoFocus ||
      aControl->hasFocus())
    return;
  aControl->setFocus(Qt::OtherFocusReason);
}

QString TFormAnc::ActualSenderStr() const {
  const QWidget* w = fController.ActualSender();
  return w != nullptr ? w->objectName() : QString();
}

QRect TFormAnc::GetActualScreenWorkareaRect() const {
  const QScreen* s = screen();
  return s != nullptr ? s->availableGeometry() : QRect();
}

QRect TFormAnc::GetActualScreenSizeRect() const {
  const QScreen* s = screen();
  return s != nullptr ? s->geometry() : QRect();
}

TTransferControlEdit* TFormAnc::ControlByUpDown(const QAbstractButton* aButton) const {
  if (aButton == nullptr) return nullptr;
  for (const auto& c : fController.TableTransfer())
    if (auto* edit = dynamic_cast<TTransferControlEdit*>(c.get()); edit != nullptr && (edit->UpButton() == aButton || edit->DownButton() == aButton))
      return edit;
  return nullptr;
}

TTransferControlEdit* TFormAnc::TransferControlEdit(int aID) const {
  return dynamic_cast<TTransferControlEdit*>(TransferControl(aID));
}

TTransferControlEdit* TFormAnc::TransferControlEdit(const QLineEdit* aEdit) const {
  return dynamic_cast<TTransferControlEdit*>(TransferControl(static_cast<const QWidget*>(aEdit)));
}

int TFormAnc::RestoreVariables() {
  if (!fReady) return 0;
  try {
    return fController.RestoreVariables();
  } catch (const std::exception& e) {
    WriteLogMsg(std::string(e.what()) + "\r\n" + "Called by ActualSender = " + ActualSenderStr().toStdString(),
                "TFormAnc", "RestoreVariables", ltErr);
    throw;
  }
}

bool TFormAnc::ControlChanged(const QWidget* aControl) const {
  const TTransferControl* c = fController.GetTransferControl(aControl);
  return c != nullptr && fController.HasVariableChanged(c->ID());
}

void TFormAnc::WatchColumnBox(QAbstractItemView* aList) {
  if (aList == nullptr) return;
  aList->viewport()->setProperty("TarvikColumnBox", true);
  aList->viewport()->installEventFilter(this);
}

void TFormAnc::WatchPageControl(QTabWidget* aTabs) {
  if (aTabs == nullptr) return;
  aTabs->installEventFilter(this);
  aTabs->tabBar()->installEventFilter(this);
  aTabs->tabBar()->setProperty("TarvikPageControl", true);
  connect(aTabs, &QTabWidget::currentChanged, this, [this, aTabs] { OnChangePageControl(aTabs); });
}

bool TFormAnc::MayChangePage() {
  if (!fReady) return true;
  const int id = RestoreVariables();
  if (id == 0) return true;
  // The wrong entry keeps its page; reading it back once more shows why.
  if (TTransferControl* c = fController.GetTransferControl(id)) {
    SetFocusSafe(c->Control());
    fController.RestoreVariable(c, false);
  }
  return false;
}

void TFormAnc::OnChangePageControl(QTabWidget* aTabs) {
  fController.ClearActualSender();
  const QWidget* page = aTabs->currentWidget();
  WriteLogMsg("Enters page  \"" + (page != nullptr ? page->objectName().toStdString() : std::string()) + "\"",
              "TFormAnc", "OnChangePageControl", ltDev);
  if (fReady) StoreVariables();
  fController.StopChangeTimer();
}

void TFormAnc::KeepRowLabelNamesApart() {
  for (const TFormRowRec& r : fRows) {
    if (!r.Control) continue;
    const QString name = r.Control->objectName();
    const QString stem = RowLabelStem(name);
    if (stem == name) continue;
    for (const auto& [label, suffix] : {std::pair{r.Caption.data(), QStringLiteral("Label")},
                                        std::pair{r.Unit.data(), QStringLiteral("ULabel")}}) {
      if (label == nullptr || label->objectName() != stem + suffix) continue;
      if (findChildren<QWidget*>(label->objectName()).size() > 1) label->setObjectName(name + suffix);
    }
  }
}

void TFormAnc::BeforeFirstShow() {
  // Once per instance, not at every Execute: the dialogs register their bindings in OnExecute without emptying
  // the controller first, so a second OnExecute would bind every control twice; and a dialog shown again keeps
  // the texts and the title its caller gave it since (F9 and the language switch text it again meanwhile).
  if (fExecuted) return;
  fExecuted = true;
  KeepRowLabelNamesApart();
  SetTextLanguage();
  LoadScreenCursors();
  OnExecute();
}

void TFormAnc::SetTextLanguage() {
  SetFrameworkTexts();
  if (windowTitle().isEmpty()) setWindowTitle(QStringLiteral("Tarvik"));
  if (const auto& refresh = AfterCrashHooks().RefreshCrashReportTexts) refresh();
}

void TFormAnc::showEvent(QShowEvent* aEvent) {
  // What the dialog does to its size as it fills, while the window manager frames it, must reach the frame.
  FollowWindowWhileFramed(*this);
  SizeNativeWindowBeforeMapping(*this);
  QDialog::showEvent(aEvent);
  BeforeFirstShow();
  if (!fReady) {
    PlaceBeforeMapping();
    // Filled once the window has its size: the controls then show their values from the start.
    QPointer<TFormAnc> self(this);
    QTimer::singleShot(0, this, [self] {
      if (self) self->OnFormReady();
    });
  }
}

void TFormAnc::PlaceBeforeMapping() {
  // The show event comes before the window system maps the window: placed and fitted to the screen now, it is
  // framed by the window manager at the size and place it keeps, the same on every opening (a window resized once
  // mapped may be framed at its former size, and drawn so, before the resize reaches the window manager). A
  // placement the user left is put back once the window is ready (OnFormReady), and fitted then.
  PosForm();
  if (!HasKeptPlacement()) KeepWindowOnScreen(*this);
}

namespace {

// The window's outer rectangle: its client area and the frame the window manager draws around it (or will, once
// it has framed it, WindowFrameMargins), the rectangle the placement codes and the kept edges and sizes speak of.
QRect OuterRect(const QWidget& aWindow) { return aWindow.geometry().marginsAdded(WindowFrameMargins(aWindow)); }

QRect DesktopRect(const QWidget& aWindow) {
  const QScreen* s = aWindow.screen() != nullptr ? aWindow.screen() : QGuiApplication::primaryScreen();
  return s != nullptr ? s->virtualGeometry() : QRect();
}

}  // namespace

void TFormAnc::PosForm() {
  const QWidget* parent = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
  // A maximised or full-screen window has the place the window system gives it.
  if (parent == nullptr || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0) return;
  const QRect area = WindowWorkArea(*this);
  const QRect desk = DesktopRect(*this);
  if (area.isEmpty() || desk.isEmpty()) return;
  const QRect outer = OuterRect(*this);
  const QPoint at = PlaceByCodes(PosX, PosY, outer, area, OuterRect(*parent).topLeft(),
                                 style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this), desk);
  // Placed through the client area, which every platform positions alike, framed or not yet.
  if (at != outer.topLeft()) move(pos() + (at - outer.topLeft()));
}

bool TFormAnc::HasKeptPlacement() const {
  TUIPrefs prefs;
  return !fPrefSection.isEmpty() && !UIPrefsPath().isEmpty() && prefs.Load(UIPrefsPath()) &&
         prefs.Window(fPrefSection).has_value();
}

void ApplyKeptWindow(QWidget& bWindow, const TKeptWindow& aWindow) {
  // The kept edges and sizes are those of the outer rectangle; the client area takes them less the frame.
  const QMargins frame = WindowFrameMargins(bWindow);
  QRect g = OuterRect(bWindow);
  // A size the window cannot take (below a smallest it has, above a largest it has) is no size to give it; a
  // window with no smallest takes any, 0 too. The kept size of a maximised window is that of its maximised
  // bounds: the maximised state gives it again.
  const int frameW = frame.left() + frame.right();
  const int frameH = frame.top() + frame.bottom();
  auto fits = [](int aValue, int aFrame, int aMin, int aMax) {
    return (aMin == 0 || aValue - aFrame >= aMin) && (aMax >= QWIDGETSIZE_MAX || aValue - aFrame <= aMax);
  };
  if (!aWindow.Maximized) {
    if (aWindow.Width && fits(*aWindow.Width, frameW, bWindow.minimumWidth(), bWindow.maximumWidth()))
      g.setWidth(std::max(*aWindow.Width, frameW));
    if (aWindow.Height && fits(*aWindow.Height, frameH, bWindow.minimumHeight(), bWindow.maximumHeight()))
      g.setHeight(std::max(*aWindow.Height, frameH));
  }
  // The desktop encloses every monitor: a place kept on one of them stays, one beyond them all comes back. The
  // window is brought back at the size it is given, not at the one it opened with.
  const QRect desk = DesktopRect(bWindow);
  if (aWindow.Left && !desk.isEmpty())
    g.moveLeft(ClampIntoDesktop(*aWindow.Left, g.width(), desk.left(), desk.left() + desk.width()));
  if (aWindow.Top && !desk.isEmpty())
    g.moveTop(ClampIntoDesktop(*aWindow.Top, g.height(), desk.top(), desk.top() + desk.height()));
  bWindow.setGeometry(g.marginsRemoved(frame));
  if (aWindow.Maximized) bWindow.showMaximized();
}

bool LoadKeptWindow(QWidget& bWindow, const QString& aSection) {
  TUIPrefs prefs;
  if (aSection.isEmpty() || UIPrefsPath().isEmpty() || !prefs.Load(UIPrefsPath())) return false;
  const auto w = prefs.Window(aSection);
  if (w) ApplyKeptWindow(bWindow, *w);
  return w.has_value();
}

void SaveKeptWindow(const QWidget& aWindow, const QString& aSection) {
  if (aSection.isEmpty() || UIPrefsPath().isEmpty()) return;
  TUIPrefs prefs;
  // As a dialog's save: the log names the file and the step that failed, there being no exception to name.
  if (!prefs.Load(UIPrefsPath())) {
    WriteLogMsg("Failed to save UI prefs : " + UIPrefsPath().toStdString() + " cannot be read", "TFormAnc",
                "SaveUIPrefs", ltErr);
    return;
  }
  prefs.EraseSection(aSection);
  prefs.SetPlacement(aSection, {OuterRect(aWindow), aWindow.isMaximized()});
  if (!prefs.Save(UIPrefsPath()))
    WriteLogMsg("Failed to save UI prefs : " + UIPrefsPath().toStdString() + " cannot be written", "TFormAnc",
                "SaveUIPrefs", ltErr);
}

void TFormAnc::OnFormReady() {
  if (fReady) return;
  LoadUIPrefs();
  // Wherever it was put, and whenever it grows later, the whole window stays within the screen's work area.
  WatchWindowOnScreen(*this);
  if (!fWholeCopiesTaken)
    for (const auto& c : fWholeCopies) c->Take();
  fCopiesBeforeOpening = fWholeCopiesTaken;
  fWholeCopiesTaken = false;
  SnapshotModel();
  fController.StoreValues();  // what Cancel gives back
  // The bindings only: a dialog shows its computed values in its own opening (its OnExecute ends with its
  // StoreVariables), and some of them say things once per opening (a warning, a first choice), which a second
  // run here would spend before the user sees it.
  fController.StoreVariables();
  fController.SetReady(true);
  fReady = true;
  if (TAnalytics* a = GlobalAnalytics(); a != nullptr && fIsModal && TrackNavigation)
    a->AddNavigation(objectName().toStdString());
  DimParent(true);
}

void TFormAnc::LoadUIPrefs() {
  if (fPrefSection.isEmpty()) return;
  TUIPrefs prefs;
  // A file that is missing or cannot be read counts as empty: the dialog's own items then take their defaults.
  if (!UIPrefsPath().isEmpty() && prefs.Load(UIPrefsPath()))
    if (const auto w = prefs.Window(fPrefSection)) ApplyKeptWindow(*this, *w);
  LoadUIPrefsItems(prefs);
  update();
}

bool TFormAnc::ShowAndFocusTransferControl(int aID) {
  TTransferControl* c = fController.GetTransferControl(aID);
  if (c == nullptr || c->Control() == nullptr) return false;
  BringControlToView(c->Control());
  return false;
}

namespace {

// What the user answered while a step of a step-mode run waited.
enum class TFormAncStepAnswer { None, Step, Continue, ToggleOn, Cancel };

// Watches the key presses and clicks that reach the dialog or its controls during ExecPasAPas, and eats the ones
// that decide.
class TFormAncStepFilter : public QObject {
 public:
  TFormAncStepFilter(QWidget* aForm, bool aStepMode, int aKey, QAbstractButton* aStep, QAbstractButton* aContinue,
                     QAbstractButton* aCancel)
      : fForm(aForm), fStepMode(aStepMode), fKey(aKey), fStep(aStep), fContinue(aContinue), fCancel(aCancel) {}

  TFormAncStepAnswer Answer = TFormAncStepAnswer::None;
  QEventLoop* Loop = nullptr;

  bool eventFilter(QObject* aObject, QEvent* aEvent) override {
    if (Answer != TFormAncStepAnswer::None) return false;
    auto* w = qobject_cast<QWidget*>(aObject);
    if (w == nullptr || (w != fForm && !fForm->isAncestorOf(w))) return false;
    TFormAncStepAnswer a = TFormAncStepAnswer::None;
    switch (aEvent->type()) {
      case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(aEvent)->key();
        if (key == Qt::Key_Escape) a = TFormAncStepAnswer::Cancel;
        else if (key == fKey) a = fStepMode ? TFormAncStepAnswer::Continue : TFormAncStepAnswer::ToggleOn;
        else if (fStepMode) a = TFormAncStepAnswer::Step;
        break;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        if (static_cast<QMouseEvent*>(aEvent)->button() != Qt::LeftButton) break;
        const bool dbl = aEvent->type() == QEvent::MouseButtonDblClick;
        if (On(w, fCancel) && !dbl) a = TFormAncStepAnswer::Cancel;
        else if (On(w, fStep)) a = fStepMode ? TFormAncStepAnswer::Step : TFormAncStepAnswer::ToggleOn;
        else if (On(w, fContinue) && fStepMode && !dbl) a = TFormAncStepAnswer::Continue;
        break;
      }
      case QEvent::Timer:
        if (fStepMode && w == fForm) a = TFormAncStepAnswer::Continue;
        break;
      case QEvent::Hide:
      case QEvent::Close:
        if (w == fForm) {
          Answer = TFormAncStepAnswer::Cancel;
          if (Loop != nullptr) Loop->quit();
        }
        return false;
      default:
        break;
    }
    if (a == TFormAncStepAnswer::None) return false;
    Answer = a;
    if (Loop != nullptr) Loop->quit();
    // A timer keeps its own work; the keys and clicks that decided go no further.
    return aEvent->type() != QEvent::Timer;
  }

 private:
  static bool On(const QWidget* aWidget, const QAbstractButton* aButton) {
    return aButton != nullptr && (aWidget == aButton || aButton->isAncestorOf(aWidget));
  }

  QWidget* fForm;
  bool fStepMode;
  int fKey;
  QAbstractButton* fStep;
  QAbstractButton* fContinue;
  QAbstractButton* fCancel;
};

}  // namespace

bool TFormAnc::ExecPasAPas(int aKeyOnOff, QAbstractButton* aStep, QAbstractButton* aContinue,
                           QAbstractButton* aCancel) {
  TFormAncStepFilter filter(this, fPasAPas, aKeyOnOff, aStep, aContinue, aCancel);
  qApp->installEventFilter(&filter);
  if (fPasAPas) {
    QEventLoop loop;
    filter.Loop = &loop;
    if (isVisible()) loop.exec();
    else filter.Answer = TFormAncStepAnswer::Cancel;  // nobody could answer
    filter.Loop = nullptr;
  } else {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  qApp->removeEventFilter(&filter);
  switch (filter.Answer) {
    case TFormAncStepAnswer::Continue: fPasAPas = false; break;
    case TFormAncStepAnswer::ToggleOn: fPasAPas = true; break;
    default: break;
  }
  QAbstractButton* focus = fPasAPas ? aContinue : aStep;
  if (focus != nullptr && focus->isVisible()) focus->setFocus(Qt::OtherFocusReason);
  fController.StopChangeTimer();
  return filter.Answer != TFormAncStepAnswer::Cancel;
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
  int id = RestoreVariables();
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

void TFormAnc::TakeWholeCopies() {
  for (const auto& c : fWholeCopies) c->Take();
  fWholeCopiesTaken = true;
}

void TFormAnc::reject() {
  WriteLogMsg("OUT by Cancel or case X", "TFormAnc", "OnClickCancel", ltNorm);
  fController.StopChangeTimer();
  if (fReady) {
    if (fCopiesBeforeOpening) {
      // Copies older than what the bindings remembered (the opening prepared the model after them): the bindings
      // first, then the copies over them, so that the model comes back as the caller gave it.
      RevertModel();
      for (const auto& c : fWholeCopies) c->GiveBack();
    } else {
      // The whole copies first: the bindings then find their remembered values and run no setter again.
      for (const auto& c : fWholeCopies) c->GiveBack();
      RevertModel();
    }
    if (!fWholeCopies.empty()) ModelGivenBack();
  }
  done(mrCancel);
}

void TFormAnc::done(int aResult) {
  fController.StopChangeTimer();
  fBalloonHint->HideHint();
  // Not ready again until the next opening is filled: that opening keeps the model afresh (Cancel's values) and
  // fills the controls then; a read-back between the two would write the texts of the last opening over a model
  // the caller may have changed since.
  fController.SetReady(false);
  SaveUIPrefs();
  DimParent(false);
  fReady = false;
  QDialog::done(aResult);
}

void TFormAnc::SaveUIPrefs() {
  if (fPrefSection.isEmpty() || UIPrefsPath().isEmpty() || !fReady) return;
  TUIPrefs prefs;
  // A file that cannot be read is not written over (the other dialogs' sections would be lost); the dialog closes
  // as usual either way. The file is read and written through plain results, so the log names the file and the
  // step that failed where an exception's class and message would stand.
  if (!prefs.Load(UIPrefsPath())) {
    WriteLogMsg("Failed to save UI prefs : " + UIPrefsPath().toStdString() + " cannot be read", "TFormAnc",
                "SaveUIPrefs", ltErr);
    return;
  }
  // Written afresh: keys the dialog no longer writes do not stay behind. A maximised window keeps its maximised
  // bounds with its state, as the file has always held them.
  prefs.EraseSection(fPrefSection);
  prefs.SetPlacement(fPrefSection, {OuterRect(*this), isMaximized()});
  SaveUIPrefsItems(prefs);
  if (!prefs.Save(UIPrefsPath()))
    WriteLogMsg("Failed to save UI prefs : " + UIPrefsPath().toStdString() + " cannot be written", "TFormAnc",
                "SaveUIPrefs", ltErr);
}

namespace {

// The state a window had before the program was minimized with a dialog, kept on the window itself.
constexpr const char* kFormAncStateBefore = "TarvikStateBeforeMinimize";
// Set while the program's windows are minimized or restored together (their own state changes start nothing).
bool gFormAncAllWindows = false;

}  // namespace

namespace {

// The language the texts were in before F9 switched them to English (lgNone: no switch). One for the program: F9
// in another dialog switches back. Kept here rather than in the language's own save slot, which the scoped
// switches of printing and date texts use and overwrite.
tLanguage gFormAncLanguageBeforeF9 = lgNone;

// Back to aLanguage on this thread; when it is the program's own language the thread's switch ends altogether (the
// second switch saves the program's language, which the revert then takes as "no switch").
void FormAncBackToLanguage(tLanguage aLanguage) {
  SetLanguageTemporarily(aLanguage);
  SetLanguageTemporarily(aLanguage);
  RevertLanguage();
}

}  // namespace

bool SwitchTextsToEnglishAndBack() {
  if (CurrentLanguage() == lgEnglish) {
    if (gFormAncLanguageBeforeF9 == lgNone) return false;  // English already, and nothing to go back to
    FormAncBackToLanguage(gFormAncLanguageBeforeF9);
    gFormAncLanguageBeforeF9 = lgNone;
  } else {
    gFormAncLanguageBeforeF9 = CurrentLanguage();
    SetLanguageTemporarily(lgEnglish);
  }
  return true;
}

void TFormAnc::SwitchLanguageTemporarily() {
  if (!SwitchTextsToEnglishAndBack()) return;
  SetTextLanguage();
  // The dialog's own windows (a tool window it keeps, shown or closed) take the new texts with it: they would
  // otherwise come back in the language they were left in.
  for (TFormAnc* child : findChildren<TFormAnc*>())
    if (child->isWindow()) child->SetTextLanguage();
  fController.ClearActualSender();
  StoreVariables();
}

QToolButton* TFormAnc::AddHelpButton(QWidget* aParent, int aTopic, const char* aName) {
  auto* b = new QToolButton(aParent);
  b->setObjectName(QString::fromLatin1(aName));
  b->setText(QStringLiteral("?"));
  b->setAutoRaise(true);
  connect(b, &QToolButton::clicked, this, [this, aTopic] { WHelp(aTopic); });
  return b;
}

void TFormAnc::WHelp(int aTopic) {
  if (aTopic == 0) aTopic = fHelpScreen;
  if (aTopic <= 0) return;
  // A page not installed is said through the message service unless the dialog says it its own way.
  if (TellHelp)
    OpenHelpTopic(aTopic, this, TellHelp);
  else
    OpenHelpTopic(aTopic, this);
}

void TFormAnc::keyPressEvent(QKeyEvent* aEvent) {
  switch (aEvent->key()) {
    case Qt::Key_F1:
      WHelp(0);
      return;
    case Qt::Key_F9:
      SwitchLanguageTemporarily();
      return;
    default:
      QDialog::keyPressEvent(aEvent);
  }
}

void TFormAnc::WatchCombo(QComboBox* aCombo) {
  if (aCombo == nullptr) return;
  aCombo->installEventFilter(this);
  connect(aCombo, &QComboBox::editTextChanged, this, [this, aCombo] {
    // The text the program writes (a store, a choice in the list) is not the user's typing.
    if (aCombo->hasFocus()) OnChangeCombo(aCombo);
  });
}

void TFormAnc::OnEnterCombo(QComboBox* aCombo) {
  if (!fReady || aCombo == nullptr || aCombo->count() == 0) return;
  fCBoxEnterText = aCombo->currentText();
  fCBoxEnterIndex = aCombo->currentIndex();
  fCBoxTextChanged = false;
}

void TFormAnc::OnChangeCombo(QComboBox* aCombo) {
  if (aCombo == nullptr) return;
  const int index = aCombo->findText(aCombo->currentText(), Qt::MatchExactly);
  // What is typed is the user's own text unless it names another item of the list.
  if (index == fCBoxEnterIndex || index == -1) fCBoxTextChanged = true;
}

bool TFormAnc::ComboTextChanged(const QComboBox* aCombo) {
  return aCombo != nullptr && aCombo->findText(aCombo->currentText(), Qt::MatchExactly) < 0;
}

bool TFormAnc::ComboTextDoubled(const QComboBox* aCombo) {
  if (aCombo == nullptr) return false;
  const QString text = aCombo->currentText().trimmed();
  int same = 0;
  for (int i = 0; i < aCombo->count(); ++i)
    if (aCombo->itemText(i).trimmed().compare(text, Qt::CaseInsensitive) == 0) ++same;
  return same > 1;
}

void TFormAnc::SetLinkLabel(QLabel* aLabel) {
  if (aLabel == nullptr) return;
  aLabel->setProperty("TarvikLinkLabel", true);
  aLabel->setCursor(Qt::PointingHandCursor);
  aLabel->setAttribute(Qt::WA_Hover, true);
  aLabel->installEventFilter(this);
}

bool TFormAnc::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::MouseButtonPress)
    if (auto* viewport = qobject_cast<QWidget*>(aWatched); viewport != nullptr && viewport->property("TarvikColumnBox").toBool()) {
      // Shown again once the list has taken the press (its new current row).
      QPointer<QWidget> list(viewport->parentWidget());
      QTimer::singleShot(0, this, [this, list] {
        if (list.isNull() || !fReady) return;
        fController.SetActualSender(list);
        StoreVariables();
      });
    }
  // Leaving a page, by a click on another tab or by the keys that turn the pages: refused over a wrong entry.
  if (aEvent->type() == QEvent::MouseButtonPress || aEvent->type() == QEvent::KeyPress) {
    QTabWidget* tabs = nullptr;
    bool turns = false;
    if (auto* bar = qobject_cast<QTabBar*>(aWatched); bar != nullptr && bar->property("TarvikPageControl").toBool()) {
      tabs = qobject_cast<QTabWidget*>(bar->parentWidget());
      if (aEvent->type() == QEvent::MouseButtonPress) {
        const int at = bar->tabAt(static_cast<QMouseEvent*>(aEvent)->position().toPoint());
        turns = at >= 0 && at != bar->currentIndex();
      } else {
        const int key = static_cast<QKeyEvent*>(aEvent)->key();
        turns = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End;
      }
    } else if (auto* tw = qobject_cast<QTabWidget*>(aWatched); tw != nullptr && aEvent->type() == QEvent::KeyPress) {
      const auto* k = static_cast<QKeyEvent*>(aEvent);
      tabs = tw;
      turns = (k->modifiers() & Qt::ControlModifier) != 0 &&
              (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab || k->key() == Qt::Key_PageUp || k->key() == Qt::Key_PageDown);
    }
    if (tabs != nullptr && turns && !MayChangePage()) return true;
  }
  if (aEvent->type() == QEvent::FocusIn)
    if (auto* combo = qobject_cast<QComboBox*>(aWatched)) OnEnterCombo(combo);
  if (aEvent->type() == QEvent::Enter || aEvent->type() == QEvent::Leave)
    if (auto* label = qobject_cast<QLabel*>(aWatched); label != nullptr && label->property("TarvikLinkLabel").toBool()) {
      QFont f = label->font();
      f.setUnderline(aEvent->type() == QEvent::Enter);
      label->setFont(f);
    }
  return QDialog::eventFilter(aWatched, aEvent);
}

namespace {

// A component's name: letters, digits and "_", not starting with a digit (empty: no name).
bool FormAncValidName(const QString& aName) {
  for (int i = 0; i < aName.size(); ++i) {
    const QChar c = aName[i];
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
    if (!letter && !(i > 0 && c.isDigit() && c.unicode() < 128)) return false;
  }
  return true;
}

}  // namespace

bool TFormAnc::ValidateRename(const QObject* aComponent, const QString& aCurName, const QString& aNewName,
                              QString* aWhy) {
  QString message;
  if (!FormAncValidName(aNewName)) {
    message = QStringLiteral("\"%1\" is not a valid component name").arg(aNewName);
  } else if (!aNewName.isEmpty() && aNewName.compare(aCurName, Qt::CaseInsensitive) != 0) {
    for (const QObject* o : findChildren<QObject*>())
      if (o != aComponent && o->objectName().compare(aNewName, Qt::CaseInsensitive) == 0) {
        message = QStringLiteral("A component named %1 already exists").arg(aNewName);
        break;
      }
  }
  if (message.isEmpty()) return true;
  ReportRefusedRename(aComponent, aCurName, aNewName, message);
  if (aWhy != nullptr) *aWhy = message;
  return false;
}

void TFormAnc::ReportRefusedRename(const QObject* aComponent, const QString& aCurName, const QString& aNewName,
                                   const QString& aMessage) {
  if (TAnalytics* a = GlobalAnalytics())
    a->AddEvent(aMessage.toStdString(), aCurName.toStdString(), aNewName.toStdString(), 0);
  const QString what =
      aComponent != nullptr
          ? QStringLiteral("Component name=%1 CurName=%2 NewName=%3").arg(aComponent->objectName(), aCurName, aNewName)
          : QStringLiteral("Component not assigned CurName=%1 NewName=%2").arg(aCurName, aNewName);
  WriteLogMsg((aMessage + QStringLiteral(" ") + what).toStdString(), ObjClassName(this), "ValidateRename",
              ltConsole);
}

bool TFormAnc::ValidateItemRename(const QAbstractItemView* aView, const QModelIndex& aCell, const QString& aNewName,
                                  QString* aWhy) {
  const QString name = aNewName.trimmed();
  const QString cur = aCell.data(Qt::EditRole).toString();
  QString message;
  if (name.isEmpty()) {
    message = QString::fromStdString(T("UiRenameEmpty"));
  } else if (const QAbstractItemModel* m = aCell.model()) {
    for (int r = 0; r < m->rowCount(aCell.parent()); ++r) {
      if (r == aCell.row()) continue;
      if (m->index(r, aCell.column(), aCell.parent()).data(Qt::EditRole).toString().trimmed().compare(name, Qt::CaseInsensitive) == 0) {
        message = QString::fromStdString(T("UiRenameTaken", {name.toStdString()}));
        break;
      }
    }
  }
  if (message.isEmpty()) return true;
  ReportRefusedRename(aView, cur, aNewName, message);
  if (aWhy != nullptr) *aWhy = message;
  return false;
}

void TFormAnc::WatchItemRenames(QAbstractItemView* aView, int aColumn) {
  if (aView == nullptr) return;
  auto* rename = new TRenameEditDelegate(aView);
  rename->OnValidateRename = [this, aView](const QModelIndex& aCell, const QString& aNewName, QString* bWhy) {
    return ValidateItemRename(aView, aCell, aNewName, bWhy);
  };
  rename->OnRefused = [this, aView](const QModelIndex& aCell, const QString& aWhy) {
    const QRect r = aView->visualRect(aCell);
    fBalloonHint->ShowHint(aWhy, QRect(aView->viewport()->mapToGlobal(r.topLeft()), r.size()));
  };
  aView->setItemDelegateForColumn(aColumn, rename);
}

bool TFormAnc::RenameComponent(QObject* aComponent, const QString& aNewName, QString* aWhy) {
  if (aComponent == nullptr) return false;
  if (!ValidateRename(aComponent, aComponent->objectName(), aNewName, aWhy)) return false;
  aComponent->setObjectName(aNewName);
  return true;
}

void TFormAnc::OnActivateAppl() {
  if (!fReady) return;
  WriteLogMsg("Sender = " + objectName().toStdString(), "TFormAnc", "OnActivateAppl", ltNorm);
  if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()); edit != nullptr && isAncestorOf(edit))
    fController.ControlExit(edit);
  // Only then is the model shown again: reading the other controls back first would write their old texts over
  // what the other window changed.
  StoreVariables();
}

void TFormAnc::changeEvent(QEvent* aEvent) {
  QDialog::changeEvent(aEvent);
  if (aEvent->type() == QEvent::ActivationChange && RefreshOnActivate && isActiveWindow()) OnActivateAppl();
  if (aEvent->type() != QEvent::WindowStateChange || gFormAncAllWindows) return;
  const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(aEvent)->oldState();
  gFormAncAllWindows = true;
  if (isMinimized() && !(before & Qt::WindowMinimized)) {
    setProperty(kFormAncStateBefore, static_cast<int>(before));
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != this && w->isVisible() && !w->isMinimized()) {
        w->setProperty(kFormAncStateBefore, static_cast<int>(w->windowState()));
        w->setWindowState(w->windowState() | Qt::WindowMinimized);
      }
  } else if ((before & Qt::WindowMinimized) && !isMinimized()) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      const QVariant was = w->property(kFormAncStateBefore);
      if (!was.isValid()) continue;
      w->setProperty(kFormAncStateBefore, QVariant());
      if (w == this) {
        // A dialog that was maximized comes back maximized.
        if (static_cast<Qt::WindowStates>(was.toInt()) & Qt::WindowMaximized) setWindowState(Qt::WindowMaximized);
        continue;
      }
      w->setWindowState(static_cast<Qt::WindowStates>(was.toInt()) & ~Qt::WindowMinimized);
      w->raise();
    }
  }
  gFormAncAllWindows = false;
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

// ---- The button row, the captions and the rows ----

TButtonRow* TFormAnc::AddButtonRow(QLayout* aLayout, tButtonRowFlags aFlags) {
  auto* row = new TButtonRow(*this, aFlags);
  if (auto* grid = qobject_cast<QGridLayout*>(aLayout)) grid->addWidget(row, grid->rowCount(), 0, 1, -1);
  else if (auto* form = qobject_cast<QFormLayout*>(aLayout)) form->addRow(row);
  else if (aLayout != nullptr) aLayout->addWidget(row);
  fButtonRows.emplace_back(row);
  return row;
}

void TFormAnc::ApplyCaption(const TCaptionRec& aRec) {
  QObject* o = aRec.Object.data();
  if (o == nullptr) return;
  const QString text = aRec.Key.Text();
  if (aRec.TabIndex >= 0) {
    if (auto* tabs = qobject_cast<QTabWidget*>(o)) tabs->setTabText(aRec.TabIndex, text);
  } else if (auto* label = qobject_cast<QLabel*>(o)) {
    label->setText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(o)) {
    button->setText(text);
  } else if (auto* group = qobject_cast<QGroupBox*>(o)) {
    group->setTitle(text);
  } else if (auto* action = qobject_cast<QAction*>(o)) {
    action->setText(text);
  } else if (auto* w = qobject_cast<QWidget*>(o); w != nullptr && w->isWindow()) {
    w->setWindowTitle(text);
  } else {
    WriteLogMsg("No caption for " + o->objectName().toStdString(), "TFormAnc", "SetCaption", ltWarn);
  }
}

void TFormAnc::SetCaption(QObject* aObject, const TTextKey& aKey) {
  if (aObject == nullptr) return;
  // A row's caption is texted with its row, after the other captions: its new key goes to the row.
  for (TFormRowRec& r : fRows)
    if (r.Caption != nullptr && r.Caption == aObject) {
      r.CaptionKey = aKey;
      r.Caption->setText(aKey.Text());
      return;
    }
  for (TCaptionRec& r : fCaptions)
    if (r.Object == aObject && r.TabIndex < 0) {
      r.Key = aKey;
      ApplyCaption(r);
      return;
    }
  fCaptions.push_back({aObject, aKey, -1});
  ApplyCaption(fCaptions.back());
}

void TFormAnc::SetTabCaption(QTabWidget* aTabs, int aIndex, const TTextKey& aKey) {
  if (aTabs == nullptr || aIndex < 0) return;
  for (TCaptionRec& r : fCaptions)
    if (r.Object == aTabs && r.TabIndex == aIndex) {
      r.Key = aKey;
      ApplyCaption(r);
      return;
    }
  fCaptions.push_back({aTabs, aKey, aIndex});
  ApplyCaption(fCaptions.back());
}

void TFormAnc::SetFrameworkTexts() {
  for (const TCaptionRec& r : fCaptions) ApplyCaption(r);
  for (const TFormRowRec& r : fRows) {
    if (r.Caption) r.Caption->setText(r.CaptionKey.Text());
    if (r.Unit && r.UnitText.Texted()) r.Unit->setText(r.UnitText.Text());
  }
  for (const QPointer<TButtonRow>& row : fButtonRows)
    if (row) row->SetTexts();
}

QString TFormAnc::RowLabelStem(const QString& aName) {
  for (const QLatin1String kind : {QLatin1String("VLabel"), QLatin1String("Edit")})
    if (aName.size() > kind.size() && aName.endsWith(kind)) return aName.left(aName.size() - kind.size());
  return aName;
}

TFormAnc::TFormRowRec TFormAnc::MakeRow(const TTextKey& aCaption, QWidget* aControl, const TRowUnit& aUnit,
                                        const QString& aName) {
  TFormRowRec r;
  r.Control = aControl;
  r.CaptionKey = aCaption;
  r.UnitText = aUnit;
  if (aControl != nullptr) aControl->setObjectName(aName);
  QWidget* parent = aControl != nullptr && aControl->parentWidget() != nullptr ? aControl->parentWidget() : this;
  const QString stem = RowLabelStem(aName);
  // A caption of a sign alone (the same in every language) is a caption too.
  if (!aCaption.Empty() || !aCaption.Suffix.isEmpty()) {
    r.Caption = new QLabel(aCaption.Text(), parent);
    r.Caption->setObjectName(stem + QStringLiteral("Label"));
    r.Caption->setBuddy(aControl);
  }
  if (aUnit.HasLabel()) {
    r.Unit = new QLabel(aUnit.Text(), parent);
    r.Unit->setObjectName(stem + QStringLiteral("ULabel"));
  }
  return r;
}

void TFormAnc::AddGridRow(QGridLayout* aGrid, int aRow, int aCol, const TTextKey& aCaption, QWidget* aControl,
                          const TRowUnit& aUnit, const QString& aName) {
  TFormRowRec r = MakeRow(aCaption, aControl, aUnit, aName);
  if (aGrid != nullptr) {
    if (r.Caption) aGrid->addWidget(r.Caption, aRow, aCol);
    if (aControl != nullptr) aGrid->addWidget(aControl, aRow, aCol + 1);
    if (r.Unit) aGrid->addWidget(r.Unit, aRow, aCol + 2);
  }
  fRows.push_back(std::move(r));
}

void TFormAnc::AddFormRow(QFormLayout* aForm, const TTextKey& aCaption, QWidget* aControl, const TRowUnit& aUnit,
                          const QString& aName) {
  TFormRowRec r = MakeRow(aCaption, aControl, aUnit, aName);
  r.Form = aForm;
  if (aForm != nullptr) {
    if (r.Unit) {
      auto* field = new QHBoxLayout;
      field->addWidget(aControl);
      field->addWidget(r.Unit);
      field->addStretch(1);
      r.Field = field;
      if (r.Caption) aForm->addRow(r.Caption, field);
      else aForm->addRow(field);
    } else if (r.Caption) {
      aForm->addRow(r.Caption, aControl);
    } else {
      aForm->addRow(aControl);
    }
  }
  fRows.push_back(std::move(r));
}

QLineEdit* TFormAnc::NewEdit(const QString& aName, int aWidthChars, QWidget* aParent) {
  auto* e = new QLineEdit(aParent != nullptr ? aParent : this);
  e->setObjectName(aName);
  if (aWidthChars > 0) {
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QString(aWidthChars, QLatin1Char('0'))));
    EditKeepValueRoom(e, std::min(aWidthChars, kEditValueRoomChars));
  }
  return e;
}

QLineEdit* TFormAnc::AddEditRow(QGridLayout* aGrid, int aRow, const TTextKey& aCaption, const TRowUnit& aUnit,
                                const QString& aName, int aWidthChars, int aCol) {
  QWidget* parent = aGrid != nullptr && aGrid->parentWidget() != nullptr ? aGrid->parentWidget() : this;
  return AddRow(aGrid, aRow, aCaption, NewEdit(aName, aWidthChars, parent), aUnit, aName, aCol);
}

QLineEdit* TFormAnc::AddEditRow(QFormLayout* aForm, const TTextKey& aCaption, const TRowUnit& aUnit,
                                const QString& aName, int aWidthChars) {
  QWidget* parent = aForm != nullptr && aForm->parentWidget() != nullptr ? aForm->parentWidget() : this;
  return AddRow(aForm, aCaption, NewEdit(aName, aWidthChars, parent), aUnit, aName);
}

const TFormAnc::TFormRowRec* TFormAnc::FindRow(const QWidget* aControl) const {
  if (aControl == nullptr) return nullptr;
  for (const TFormRowRec& r : fRows)
    if (r.Control == aControl) return &r;
  return nullptr;
}

QLabel* TFormAnc::RowCaption(const QWidget* aControl) const {
  const TFormRowRec* r = FindRow(aControl);
  return r != nullptr ? r->Caption.data() : nullptr;
}

QLabel* TFormAnc::RowUnit(const QWidget* aControl) const {
  const TFormRowRec* r = FindRow(aControl);
  return r != nullptr ? r->Unit.data() : nullptr;
}

void TFormAnc::SetRowVisible(const QWidget* aControl, bool aVisible) {
  const TFormRowRec* r = FindRow(aControl);
  if (r == nullptr) return;
  if (r->Form) {
    // The form hides its row's label and field together (and gives the room back).
    if (r->Field) r->Form->setRowVisible(r->Field.data(), aVisible);
    else if (r->Control) r->Form->setRowVisible(r->Control.data(), aVisible);
    return;
  }
  for (QWidget* w : {static_cast<QWidget*>(r->Caption.data()), r->Control.data(), static_cast<QWidget*>(r->Unit.data())})
    if (w != nullptr) w->setVisible(aVisible);
}

// ---- Messages ----

void TFormAnc::Tell(const QString& aText, TMsgDlgType aType) {
  UiMessages().Tell(this, aText, windowTitle(), aType);
}

bool TFormAnc::Ask(const QString& aText) {
  return UiMessages().Ask(this, aText, windowTitle());
}

bool TFormAnc::Confirm(const QString& aText) {
  return UiMessages().Confirm(this, aText, windowTitle());
}

}  // namespace tarvik::ui
