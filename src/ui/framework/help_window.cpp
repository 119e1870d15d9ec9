#include "ui/framework/help_window.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "base/environment/analytics.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"

namespace tarvik::ui {

namespace {
QPointer<THelpWindow>& HelpWindowRef() {
  static QPointer<THelpWindow> window;
  return window;
}
}  // namespace

QString HelpPagePath(int aTopic) {
  const std::string& dataRO = RuntimeEnv().DataROPath;
  if (dataRO.empty()) return {};
  return QDir(QString::fromStdString(dataRO)).filePath(QStringLiteral("Help/%1.html").arg(aTopic));
}

THelpWindow::THelpWindow() : QWidget(nullptr, Qt::Window), fBrowser(new QTextBrowser(this)) {
  setObjectName(QStringLiteral("HelpWindow"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  fBrowser->setOpenExternalLinks(true);  // a web address goes to the browser, a page of the help stays here
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(fBrowser);
  resize(640, 560);
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, this, &QObject::deleteLater);
}

void THelpWindow::FreeFromOwner() {
  QWidget* owner = parentWidget();
  if (owner == nullptr) return;
  owner->removeEventFilter(this);
  const bool shown = isVisible();
  const QRect at = geometry();
  setParent(nullptr, Qt::Window);
  setGeometry(at);
  if (shown) show();
}

bool THelpWindow::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // The dialog that owned the help goes (closed or hidden): the help stays, a free window.
  if (aWatched == parentWidget() && (aEvent->type() == QEvent::Hide || aEvent->type() == QEvent::Close))
    FreeFromOwner();
  return QWidget::eventFilter(aWatched, aEvent);
}

THelpWindow& THelpWindow::Instance() {
  if (HelpWindowRef().isNull()) HelpWindowRef() = new THelpWindow;
  return *HelpWindowRef();
}

THelpWindow* THelpWindow::Existing() { return HelpWindowRef().data(); }

void THelpWindow::ShowPage(const QString& aPath, int aTopic) {
  fTopic = aTopic;
  // Over a modal dialog the help is that dialog's own window, so that the dialog's modality neither blocks it nor
  // keeps it behind; the dialog hidden, the help is a free window again.
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == this) modal = nullptr;
  if (modal != nullptr && parentWidget() != modal) {
    const QRect at = geometry();
    setParent(modal, Qt::Window);
    setGeometry(at);
    modal->installEventFilter(this);
  } else if (modal == nullptr && parentWidget() != nullptr) {
    FreeFromOwner();
  }
  fBrowser->setSource(QUrl::fromLocalFile(aPath));
  setWindowTitle(QString::fromStdString(T("UiHelp", toCapital)) + QStringLiteral(" - ") + fBrowser->documentTitle());
  show();
  raise();
  activateWindow();
}

bool OpenHelpTopic(int aTopic, QWidget* aOwner, const std::function<void(const QString&)>& aTell) {
  const QString path = HelpPagePath(aTopic);
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    // The page's name within the help, not the data folder's absolute path, which tells a user nothing.
    const QString page = QStringLiteral("Help/%1.html").arg(aTopic);
    const QString text = QString::fromStdString(T("UiHelpNoPage", {std::to_string(aTopic), page.toStdString()}));
    if (aTell) aTell(text);
    else QMessageBox::information(aOwner, QString::fromStdString(T("UiHelp", toCapital)), text);
    return false;
  }
  THelpWindow::Instance().ShowPage(path, aTopic);
  if (TAnalytics* a = GlobalAnalytics()) a->AddEvent("Help", "Help_Open", std::to_string(aTopic), 1);
  return true;
}

}  // namespace tarvik::ui
