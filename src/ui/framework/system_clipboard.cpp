/*
 * Reads and writes the desktop clipboard as UTF-8 text from whichever thread asks, and answers
 * Failed with an error text when Qt gives no clipboard object.
 */
#include "ui/framework/system_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMetaObject>
#include <QThread>

namespace tarvik::ui {

namespace {
// The clipboard belongs to the main thread: a worker's access is handed to it and waits for its answer.
template <typename F>
void OnMainThread(F&& f) {
  QCoreApplication* app = QCoreApplication::instance();
  // The main thread runs f directly: a blocking queued call to one's own thread would deadlock.
  if (app == nullptr || QThread::currentThread() == app->thread()) {
    f();
    return;
  }
  // Blocking until f has run keeps the caller's locals, which the lambdas capture by reference,
  // alive and filled in on return.
  QMetaObject::invokeMethod(app, std::forward<F>(f), Qt::BlockingQueuedConnection);
}
}  // namespace

TClipboardAccess TSystemClipboard::GetText(std::string& text) {
  bool ok = false;
  OnMainThread([&] {
    if (QClipboard* c = QGuiApplication::clipboard()) {
      text = c->text().toStdString();
      ok = true;
    }
  });
  if (!ok) fError = "Cannot open clipboard";
  return ok ? TClipboardAccess::Done : TClipboardAccess::Failed;
}

TClipboardAccess TSystemClipboard::SetText(const std::string& text) {
  bool ok = false;
  OnMainThread([&] {
    if (QClipboard* c = QGuiApplication::clipboard()) {
      c->setText(QString::fromStdString(text));
      ok = true;
    }
  });
  if (!ok) fError = "Cannot open clipboard";
  return ok ? TClipboardAccess::Done : TClipboardAccess::Failed;
}

void InstallSystemClipboard() {
  static TSystemClipboard clipboard;
  SetClipboard(&clipboard);
}

}  // namespace tarvik::ui
