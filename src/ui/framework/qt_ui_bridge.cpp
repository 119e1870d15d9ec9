#include "ui/framework/qt_ui_bridge.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QShortcut>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

#include "base/environment/web_services.h"
#include "ui/framework/help_window.h"
#include "ui/framework/input_poll.h"
#include "util/files/file_ops.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/texts.h"

namespace tarvik::ui {

namespace {

QString BridgeQ(const std::string& aText) { return QString::fromStdString(aText); }

QMessageBox::Icon BridgeIcon(TMsgDlgType aType) {
  switch (aType) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
  }
}

// The buttons of a box style (low four bits) as dialog buttons.
TMsgDlgButtons BridgeStyleButtons(uint16_t aStyle) {
  TMsgDlgButtons b = 0;
  switch (aStyle & 0xF) {
    case 1: b = DlgButtons({mbOK, mbCancel}); break;
    case 2: b = DlgButtons({mbAbort, mbRetry, mbIgnore}); break;
    case 3: b = DlgButtons({mbYes, mbNo, mbCancel}); break;
    case 4: b = DlgButtons({mbYes, mbNo}); break;
    case 5: b = DlgButtons({mbRetry, mbCancel}); break;
    default: b = DlgButtons({mbOK}); break;
  }
  if ((aStyle & kMbHelp) != 0) b = static_cast<TMsgDlgButtons>(b | (1u << mbHelp));
  return b;
}

// The button a box style makes the default (bits 8-9: first, second or third of the style's buttons, in the order
// the box shows them; the last when the style has fewer, as the headless answer takes it), so that Enter presses
// the one the caller chose.
int BridgeStyleDefaultButton(uint16_t aStyle) {
  static constexpr TMsgDlgBtn kOrder[6][3] = {{mbOK, mbOK, mbOK},         {mbOK, mbCancel, mbCancel},
                                              {mbAbort, mbRetry, mbIgnore}, {mbYes, mbNo, mbCancel},
                                              {mbYes, mbNo, mbNo},          {mbRetry, mbCancel, mbCancel}};
  const int buttons = aStyle & 0xF;
  if (buttons > 5) return mbOK;
  const int which = (aStyle >> 8) & 0x3;
  return kOrder[buttons][which > 2 ? 2 : which];
}

// A modal result as a box answer (the two share their numbers up to 7).
int BridgeBoxAnswer(int aModalResult) { return aModalResult; }

}  // namespace

TQtUiBridge::TQtUiBridge() = default;
TQtUiBridge::~TQtUiBridge() = default;

int TQtUiBridge::ShowDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int defaultButton,
                         const std::vector<std::string>& captions, QCheckBox* aCheck, int aHelpTopic,
                         const std::string& aTitle, bool aScreenCentre) {
  // A box shows under the caption its caller gave it (a warning's title names where it comes from).
  QMessageBox box(BridgeIcon(type), aTitle.empty() ? QStringLiteral("Tarvik") : BridgeQ(aTitle), BridgeQ(text),
                  QMessageBox::NoButton,
                  QApplication::activeWindow());
  if (aHelpTopic > 0) {
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), &box);
    QObject::connect(help, &QShortcut::activated, &box, [&box, aHelpTopic] { OpenHelpTopic(aHelpTopic, &box); });
  }
  std::vector<std::pair<QAbstractButton*, int>> results;
  QAbstractButton* helpButton = nullptr;
  size_t n = 0;
  for (int b = mbYes; b <= mbClose; ++b) {
    if ((buttons & (1u << b)) == 0) continue;
    const auto btn = static_cast<TMsgDlgBtn>(b);
    const QMessageBox::ButtonRole role = btn == mbCancel || btn == mbNo || btn == mbNoToAll || btn == mbClose
                                             ? QMessageBox::RejectRole
                                             : QMessageBox::AcceptRole;
    static const char* const kNames[] = {"Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore", "All",
                                         "NoToAll", "YesToAll", "Help", "Close"};
    const QString caption = n < captions.size() && !captions[n].empty() ? BridgeQ(captions[n]) : QString::fromLatin1(kNames[b]);
    ++n;
    QPushButton* pb = box.addButton(caption, btn == mbHelp ? QMessageBox::HelpRole : role);
    if (btn == mbHelp) {
      helpButton = pb;
      continue;
    }
    results.emplace_back(pb, ModalResultOfButton(btn));
    if (b == defaultButton) box.setDefaultButton(pb);
  }
  if (results.empty()) results.emplace_back(box.addButton(QMessageBox::Ok), mrOk);
  if (aCheck != nullptr) box.setCheckBox(aCheck);
  if (aScreenCentre) {
    // Placed before it shows (a placed dialog is not moved over its parent), at its laid-out size.
    box.adjustSize();
    const QScreen* screen = box.parentWidget() != nullptr ? box.parentWidget()->screen() : box.screen();
    if (screen != nullptr) box.move(screen->availableGeometry().center() - box.rect().center());
  }
  box.exec();
  // Help answers nothing: it opens the topic and the box asks again.
  while (helpButton != nullptr && box.clickedButton() == helpButton) {
    if (aHelpTopic > 0) OpenHelpTopic(aHelpTopic, &box);
    box.exec();
  }
  for (const auto& [button, result] : results)
    if (box.clickedButton() == button) return result;
  return mrCancel;  // closed by Escape or the close box
}

namespace {

// The help topic the calling thread named for its next box (through the thread's help section), taken by it.
int BridgeTakeHelpTopic() {
  const int topic = ThreadGlobalVars().WMHelpSection;
  ThreadGlobalVars().WMHelpSection = -1;
  return topic;
}

}  // namespace

int TQtUiBridge::MessageBox(const std::string& text, const std::string& caption, uint16_t style) {
  const int topic = BridgeTakeHelpTopic();
  int result = mrCancel;
  RunOnMainThread([&] {
    const int icon = (style >> 4) & 0xF;
    const TMsgDlgType type = icon == 1 ? mtError : icon == 2 ? mtConfirmation : icon == 3 ? mtWarning : icon == 4 ? mtInformation : mtCustom;
    result = ShowDlg(text, type, BridgeStyleButtons(style), BridgeStyleDefaultButton(style), {}, nullptr, topic, caption);
  });
  return BridgeBoxAnswer(result);
}

int TQtUiBridge::MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int defaultButton,
                            const std::vector<std::string>& captions) {
  const int topic = BridgeTakeHelpTopic();
  int result = mrCancel;
  RunOnMainThread([&] { result = ShowDlg(text, type, buttons, defaultButton, captions, nullptr, topic); });
  return result;
}

int TQtUiBridge::MessageDlgDontAsk(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                                   int defaultButton, bool& dontAsk, const std::string& caption,
                                   const std::string& checkCaption) {
  const int topic = BridgeTakeHelpTopic();
  int result = mrCancel;
  RunOnMainThread([&] {
    // The check box goes where the toolkit's box lays one out (below the text, on the buttons' row), not at a
    // pixel position under the last button: the layout keeps it whole in every font and language.
    auto* check = new QCheckBox(BridgeQ(checkCaption.empty() ? T("UiDontAskAgain") : checkCaption));
    check->setChecked(dontAsk);
    QPointer<QCheckBox> guard(check);
    result = ShowDlg(text, type, buttons, defaultButton, {}, check, topic, caption, true);
    if (guard) dontAsk = guard->isChecked();
  });
  return result;
}

void TQtUiBridge::Beep() { QApplication::beep(); }

void TQtUiBridge::SetBusyCursor(bool aBusy) {
  if (aBusy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else if (QApplication::overrideCursor() != nullptr)
    QApplication::restoreOverrideCursor();
}

void TQtUiBridge::DebugOutput(const std::string& text) { qDebug("%s", text.c_str()); }

void TQtUiBridge::PostAppMessage(uint32_t, intptr_t) {}

void TQtUiBridge::ProgressMessage(uint32_t message, const TProgressGlobals& state) {
  if (message == kWMCloseForm) {
    if (fShowTimer) fShowTimer->stop();
    if (fProgress) fProgress->hide();
    fProgressOpen = false;
    if (fProgressCursor) QApplication::restoreOverrideCursor();
    fProgressCursor = false;
    return;
  }
  if (message == kWMOpenForm) {
    OpenProgressWindow(state);
  } else if (!fProgressOpen || !fProgress->isVisible()) {
    // Hidden, an update changes nothing; the window still shows once its delay has passed, here when the work gives
    // the event loop no turn for its timer (below).
    if (!fProgressOpen || std::chrono::steady_clock::now() < fShowAt) return;
  }
  if (!fProgress->isVisible() && std::chrono::steady_clock::now() >= fShowAt) fProgress->show();
  if (message != kWMOpenForm && fProgress->isVisible()) {
    // An empty text leaves the one shown.
    if (!state.Title.empty()) fProgressTitle->setText(BridgeQ(state.Title));
    if (!state.Details.empty()) fProgressDetails->setText(BridgeQ(state.Details));
    if (!state.ThirdText.empty()) fProgressThird->setText(BridgeQ(state.ThirdText));
    fAbort->setEnabled(state.CurrentFlags != 0 && !state.AbortRequest);
    fBar->setValue(fBar->minimum() + static_cast<int>(std::lround(std::clamp(state.Fraction, 0.0, 1.0) * 100)));
    fBar2->setValue(fBar2->minimum() + static_cast<int>(std::lround(std::clamp(state.Fraction2, 0.0, 1.0) * 100)));
  }
  // The other windows are disabled (LockDialogs): only this window's drawing and its Abort button get through.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void TQtUiBridge::MakeProgressWindow() {
  // One window for the whole program, kept above the other windows: made at its first use by the bridge that takes
  // the progress messages, rather than with the main window, so that it is there the same wherever work starts.
  fProgress = std::make_unique<QDialog>(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                                                     Qt::WindowTitleHint);
  fProgress->setObjectName(QStringLiteral("ProgressForm"));
  auto* layout = new QVBoxLayout(fProgress.get());
  fProgressTitle = new QLabel(fProgress.get());
  fProgressDetails = new QLabel(fProgress.get());
  fProgressThird = new QLabel(fProgress.get());
  fProgressThird->setObjectName(QStringLiteral("ProgressThirdText"));
  fBar = new QProgressBar(fProgress.get());
  fBar2 = new QProgressBar(fProgress.get());
  fAbort = new QPushButton(fProgress.get());
  QObject::connect(fAbort, &QPushButton::clicked, fProgress.get(), [this] {
    const bool yes = ConfirmAbort ? ConfirmAbort()
                                  : MessageBoxPSafe(T("AbortConfirm"), T("Abort"), kMbYesNo | kMbIconQuestion) == kIdYes;
    if (!yes || !fProgressOpen) return;
    fStop = true;
    ProgressGlobals().AbortRequest = true;
    fAbort->setEnabled(false);
  });
  // The rows: the title, the details over the bar, the second details over the second bar, the Abort button.
  for (QWidget* w : {static_cast<QWidget*>(fProgressTitle), static_cast<QWidget*>(fProgressDetails),
                     static_cast<QWidget*>(fBar), static_cast<QWidget*>(fProgressThird), static_cast<QWidget*>(fBar2),
                     static_cast<QWidget*>(fAbort)})
    layout->addWidget(w);
  fProgress->setMinimumWidth(360);
  fShowTimer = std::make_unique<QTimer>();
  fShowTimer->setSingleShot(true);
  QObject::connect(fShowTimer.get(), &QTimer::timeout, [this] {
    if (fProgressOpen && !fProgress->isVisible()) fProgress->show();
  });
}

void TQtUiBridge::OpenProgressWindow(const TProgressGlobals& state) {
  if (!fProgress) MakeProgressWindow();
  // No rounded corners are asked for: Qt offers no corner style of its own, the desktop's frame draws them.
  const bool reopened = fProgressOpen;
  fProgressOpen = true;
  fStop = false;
  fProgress->setWindowTitle(BridgeQ(state.Caption.empty() ? T("Progression", toCapital) : state.Caption));
  fProgressTitle->setText(BridgeQ(state.Title));
  fProgressTitle->setVisible(!state.Title.empty());
  fProgressDetails->setText(BridgeQ(state.Details));
  fProgressThird->setText(BridgeQ(state.ThirdText));
  // The second details belong to the second bar's row: shown with that bar only.
  fProgressThird->setVisible(state.SecondBar);
  fBar->setRange(0, 100);
  fBar2->setRange(0, 100);
  fBar->setValue(0);
  fBar2->setValue(0);
  fBar2->setVisible(state.SecondBar);
  fAbort->setText(BridgeQ(T("Abort", toCapital)));
  fAbort->setVisible(state.StartFlags != 0);
  fAbort->setEnabled(state.CurrentFlags != 0 && !state.AbortRequest);
  fProgress->adjustSize();
  // Opened again before it was closed (work within work): the window keeps its delay, its timer and its cursor.
  if (reopened) return;
  fShowAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(state.Delay, 0));
  // The window shows at the end of its delay even when the work makes no update by then (one long step). A
  // delay of 0 counts as 1 for the timer, but the window asked without delay is also shown by this opening, at
  // once: work that follows without turning the event loop would otherwise show no window at all.
  fShowTimer->start(std::max(state.Delay, 1));
  // The work may be stopped: the busy cursor that still points; it may not: the hourglass.
  QApplication::setOverrideCursor(state.StartFlags != 0 ? Qt::BusyCursor : Qt::WaitCursor);
  fProgressCursor = true;
}

void TQtUiBridge::LockDialogs() {
  // Every window is disabled, not only the active one: the progress window's updates let the event queue run, and a
  // click in another open window would start its own work inside the running computation. The active window is
  // remembered to come back to the front.
  fLockedActive = QApplication::activeWindow();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isEnabled() && w != fProgress.get()) {
      w->setEnabled(false);
      fLocked.emplace_back(w);
    }
}

void TQtUiBridge::UnlockDialogs() {
  try {
    for (const QPointer<QWidget>& w : fLocked)
      if (w) w->setEnabled(true);
    // The window the user worked in when the work began comes back to the front.
    if (fLockedActive) {
      fLockedActive->raise();
      fLockedActive->activateWindow();
    }
  } catch (const std::exception&) {
    WriteLogMsg("Exception happenend while restoring the locked dialog", "UnlockDialogs", "UnlockDialogs", ltErr);
    fLocked.clear();
    fLockedActive = nullptr;
    throw;
  }
  fLocked.clear();
  fLockedActive = nullptr;
}

// The Abort button of the progress window, or (asked on the main thread, the one that may handle events) Escape
// pressed in the window the user works in.
bool TQtUiBridge::UserWantsToStop() {
  if (fStop) return true;
  if (!IsMainThread()) return false;
  return tarvik::ui::UserWantsToStop(QApplication::activeWindow(), nullptr, 0, false, false, false);
}

void TQtUiBridge::QuitProgram() { std::exit(0); }

intptr_t TQtUiBridge::FocusedWindow() const { return reinterpret_cast<intptr_t>(QApplication::focusWidget()); }

void TQtUiBridge::WakeMainThread() {
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, [] { ProcessMainThreadCalls(); }, Qt::QueuedConnection);
}

void InstallDesktopFolderOpener() {
  SetFolderOpener([](const std::string& aFolder) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(aFolder)));
  });
  // A file or folder path becomes a file address; anything else is read as a web address.
  SetShellOpener([](const std::string& aTarget) {
    return QDesktopServices::openUrl(QUrl::fromUserInput(QString::fromStdString(aTarget)));
  });
}

}  // namespace tarvik::ui
