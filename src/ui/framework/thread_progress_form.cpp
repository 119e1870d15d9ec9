#include "ui/framework/thread_progress_form.h"

#include <algorithm>
#include <cmath>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "util/core/texts.h"

namespace tarvik::ui {

bool TProgressSink::Update(double aFraction, const std::string& aText) {
  if (std::isfinite(aFraction)) fFraction.store(std::clamp(aFraction, 0.0, 1.0));
  if (!aText.empty()) {
    const std::lock_guard lock(fTextLock);
    fText = aText;
  }
  fUpdates.fetch_add(1);
  return !fAbort.load();
}

std::string TProgressSink::Text() const {
  const std::lock_guard lock(fTextLock);
  return fText;
}

TThreadProgressForm::TThreadProgressForm(QWidget* aParent, const QString& aTitle) : QDialog(aParent) {
  setObjectName(QStringLiteral("ThreadProgressForm"));
  setWindowTitle(aTitle);
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  fText = new QLabel(aTitle, this);
  fBar = new QProgressBar(this);
  fBar->setRange(0, 1000);
  fBar->setTextVisible(true);
  fAbortButton = new QPushButton(QString::fromStdString(T("UiAbort")), this);
  layout->addWidget(fText);
  layout->addWidget(fBar);
  layout->addWidget(fAbortButton, 0, Qt::AlignRight);
  connect(fAbortButton, &QPushButton::clicked, this, [this] { Abort(); });
  fTimer = new QTimer(this);
  fTimer->setInterval(50);
  connect(fTimer, &QTimer::timeout, this, [this] { Refresh(); });
  setMinimumWidth(360);
}

TThreadProgressForm::~TThreadProgressForm() {
  if (fWorker.joinable()) {
    fSink.RequestAbort();
    fWorker.join();
  }
}

int TThreadProgressForm::Run(std::function<bool(TProgressSink&)> aWork) {
  if (fWorker.joinable()) return trFailed;  // one run at a time
  fFinished.store(false);
  fSucceeded.store(false);
  fWorker = std::thread([this, work = std::move(aWork)] {
    fSucceeded.store(work(fSink));
    fFinished.store(true);
  });
  fTimer->start();
  exec();
  fTimer->stop();
  fWorker.join();
  if (fSink.AbortRequested() && !fSucceeded.load()) return trAborted;
  return fSucceeded.load() ? trDone : trFailed;
}

void TThreadProgressForm::Abort() {
  fSink.RequestAbort();
  fAbortButton->setEnabled(false);
  fText->setText(QString::fromStdString(T("UiAborting")));
}

void TThreadProgressForm::reject() {
  // Escape and the close box ask the worker to stop; the window closes when it has.
  Abort();
}

void TThreadProgressForm::Refresh() {
  fBar->setValue(static_cast<int>(std::lround(fSink.Fraction() * 1000)));
  const std::string text = fSink.Text();
  if (!text.empty() && !fSink.AbortRequested()) fText->setText(QString::fromStdString(text));
  if (fFinished.load()) {
    done(fSucceeded.load() ? trDone : fSink.AbortRequested() ? trAborted : trFailed);
    return;
  }
  if (OnRefresh) OnRefresh(*this);
}

}  // namespace tarvik::ui
