#include "ui/framework/thread_progress_form.h"
#include "ui/framework/form_anc.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/text/units.h"

namespace tarvik::ui {

bool TProgressSink::Update(double aFraction, const std::string& aText) {
  if (std::isfinite(aFraction)) fFraction.store(std::clamp(aFraction, 0.0, 1.0));
  if (!aText.empty()) {
    const std::lock_guard lock(fTextLock);
    fText = aText;
  }
  const int report = fUpdates.fetch_add(1) + 1;
  if (fHold.load() && report >= fHoldFrom.load()) {
    std::unique_lock lock(fHoldLock);
    fAbortAsked.wait(lock, [this] { return fAbort.load(); });
  }
  return !fAbort.load();
}

void TProgressSink::RequestAbort() {
  {
    const std::lock_guard lock(fHoldLock);
    fAbort.store(true);
  }
  fAbortAsked.notify_all();
}

void TProgressSink::HoldReportsUntilAbort(int aFromReport) {
  fHoldFrom.store(aFromReport);
  fHold.store(true);
}

bool TProgressSink::Update2(double aFraction, double aFraction2, const std::string& aText, const std::string& aText2) {
  if (std::isfinite(aFraction2)) fFraction2.store(std::clamp(aFraction2, 0.0, 1.0));
  if (!aText2.empty()) {
    const std::lock_guard lock(fTextLock);
    fText2 = aText2;
  }
  return Update(aFraction, aText);
}

std::string TProgressSink::Text() const {
  const std::lock_guard lock(fTextLock);
  return fText;
}

std::string TProgressSink::Text2() const {
  const std::lock_guard lock(fTextLock);
  return fText2;
}

std::string ElapsedTimeText(int64_t aMs) {
  const int64_t seconds = std::max<int64_t>(aMs, 0) / 1000;
  std::string text = std::to_string(seconds % 60) + " " + UName_Sec();
  if (seconds >= 60) text = std::to_string(seconds / 60 % 60) + " " + UName_Min() + " " + text;
  if (seconds >= 3600) text = std::to_string(seconds / 3600) + " " + UName_Hour() + " " + text;
  return text;
}

std::string ElapsedCaption(const std::string& aTitle, int64_t aMs) {
  if (aMs <= kElapsedShownAfterMs) return {};
  const std::string lead =
      aTitle.empty() ? T("ProgressElapsed") + " " : aTitle + T("ElapsedTime", toCommaBefore | toSpaceAfter);
  return lead + ElapsedTimeText(aMs);
}

TBusyCursor::TBusyCursor() { QGuiApplication::setOverrideCursor(Qt::BusyCursor); }

TBusyCursor::~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }

TThreadProgressForm::TThreadProgressForm(QWidget* aParent, const QString& aTitle) : QDialog(aParent), fTitle(aTitle) {
  Clock = [] {
    return static_cast<int64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
  };
  setObjectName(QStringLiteral("ThreadProgressForm"));
  setWindowTitle(QString::fromStdString(T("Progression", toCapital)));  // the title shows in its own row
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  fTitleLabel = new QLabel(aTitle, this);
  fTitleLabel->setAlignment(Qt::AlignCenter);
  fTitleLabel->setToolTip(aTitle);
  QFont bold = fTitleLabel->font();
  bold.setBold(true);
  fTitleLabel->setFont(bold);
  fTitleLabel->setVisible(!aTitle.isEmpty());
  fText = new QLabel(this);
  fBar = new QProgressBar(this);
  fText2 = new QLabel(this);
  fBar2 = new QProgressBar(this);
  for (QProgressBar* bar : {fBar, fBar2}) {
    bar->setRange(0, 100);
    bar->setTextVisible(true);
  }
  fText2->hide();
  fBar2->hide();
  fAbortButton = new QPushButton(QString::fromStdString(T("Abort", toCapital)), this);
  layout->addWidget(fTitleLabel);
  layout->addWidget(fText);
  layout->addWidget(fBar);
  layout->addWidget(fText2);
  layout->addWidget(fBar2);
  layout->addWidget(fAbortButton, 0, Qt::AlignRight);
  connect(fAbortButton, &QPushButton::clicked, this, [this] { Abort(); });
  fTimer = new QTimer(this);
  fTimer->setInterval(50);
  connect(fTimer, &QTimer::timeout, this, [this] { Refresh(); });
  setMinimumWidth(360);
}

TThreadProgressForm::~TThreadProgressForm() {
  if (fWorker) {
    fSink.RequestAbort();
    fWorker->WaitFor();
  }
}

int TThreadProgressForm::Run(std::function<bool(TProgressSink&)> aWork, bool aAllowAbort, bool aShowTwoBars) {
  if (fWorker) return trFailed;  // one run at a time
  fAllowAbort = aAllowAbort;
  fAbortButton->setVisible(aAllowAbort);
  fText2->setVisible(aShowTwoBars);
  fBar2->setVisible(aShowTwoBars);
  fText->setText(QString::fromStdString(T("Initialization", toCapital) + " ..."));
  fText2->clear();
  adjustSize();
  fFinished.store(false);
  fSucceeded.store(false);
  fStartMs = Clock();
  setWindowTitle(QString::fromStdString(T("Progression", toCapital)));
  // In the middle of the screen the work was started from.
  if (const QScreen* screenOf = parentWidget() != nullptr ? parentWidget()->screen() : screen())
    move(screenOf->availableGeometry().center() - rect().center());
  // The work starts once the window shows, after the hook has seen it a first time: work that ends before the
  // first refresh (a short run in an optimised build) is still seen, and may still be stopped, the same way.
  QTimer::singleShot(0, this, [this, work = std::move(aWork)]() mutable {
    if (OnRefresh) OnRefresh(*this);
    // The work reads and writes numbers, dates and lists with the settings of the thread that started it.
    TGlobalVars settings;
    settings.CopyInst(ThreadGlobalVars());
    fWorker = std::make_unique<TTarvikThread>([this, work = std::move(work), settings](TTarvikThread&) {
      ThreadGlobalVars().CopyInst(settings);
      fSucceeded.store(work(fSink));
      fFinished.store(true);
      // The window closes as soon as the work ends, not at the next refresh (up to 50 ms later, on every run).
      QMetaObject::invokeMethod(
          this, [this] {
            if (fWorker && fFinished.load()) Refresh();
          },
          Qt::QueuedConnection);
    });
    fWorker->Start();
  });
  fTimer->start();
  exec();
  fTimer->stop();
  if (fWorker) {
    fWorker->WaitFor();
    fWorker.reset();
  }
  // The work tells only done or not: a false after an abort is taken as the abort it most likely is, not a failure.
  if (fSink.AbortRequested() && !fSucceeded.load()) return trAborted;
  return fSucceeded.load() ? trDone : trFailed;
}

void TThreadProgressForm::Abort() {
  if (!fAllowAbort || fSink.AbortRequested()) return;
  const bool yes = ConfirmAbort ? ConfirmAbort(*this)
                                : QMessageBox::question(this, AbortCaption.isEmpty() ? QString::fromStdString(T("Abort")) : AbortCaption,
                                                        QString::fromStdString(T("AbortConfirm"))) ==
                                      QMessageBox::Yes;
  // The work may have ended while the question was open: nothing is left to stop.
  if (!yes || fFinished.load()) return;
  fSink.RequestAbort();
  fAbortButton->setEnabled(false);
  // Said where the title stands (shown for it even without a title), the last message kept below it.
  std::string aborting = T("Aborting", toCapital);
  if (aborting.empty() || aborting.back() != '.') aborting += ". ";
  fTitleLabel->setText(QString::fromStdString(aborting + T("PleaseWait", toCapital) + " ..."));
  fTitleLabel->setVisible(true);
}

void TThreadProgressForm::keyPressEvent(QKeyEvent* aEvent) {
  if (aEvent->key() == Qt::Key_F9 && aEvent->modifiers() == Qt::NoModifier) {
    if (SwitchTextsToEnglishAndBack()) fAbortButton->setText(QString::fromStdString(T("Abort", toCapital)));
    aEvent->accept();
    return;
  }
  QDialog::keyPressEvent(aEvent);
}

void TThreadProgressForm::reject() {
  // Escape and the close box ask the worker to stop; the window closes when it has.
  Abort();
}

void TThreadProgressForm::Refresh() {
  // Once an abort is confirmed the window only waits for the work to stop: bars, texts and clock stay as they were.
  if (!fSink.AbortRequested()) {
    fBar->setValue(static_cast<int>(std::lround(fSink.Fraction() * 100)));
    if (const std::string text = fSink.Text(); !text.empty()) fText->setText(QString::fromStdString(text));
    if (!fBar2->isHidden()) {
      fBar2->setValue(static_cast<int>(std::lround(fSink.Fraction2() * 100)));
      if (const std::string text2 = fSink.Text2(); !text2.empty()) fText2->setText(QString::fromStdString(text2));
    }
    // The time taken so far, once it is worth telling.
    if (const std::string caption = ElapsedCaption(fTitle.toStdString(), Clock() - fStartMs); !caption.empty())
      setWindowTitle(QString::fromStdString(caption));
  }
  if (fFinished.load()) {
    // A work that stops on an abort returns false like a failed one: after an abort its false counts as aborted.
    done(fSucceeded.load() ? trDone : fSink.AbortRequested() ? trAborted : trFailed);
    return;
  }
  if (OnRefresh) OnRefresh(*this);
}

}  // namespace tarvik::ui
