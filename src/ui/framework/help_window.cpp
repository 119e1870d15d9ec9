#include "ui/framework/help_window.h"

#include <QApplication>
#include <QDir>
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

THelpWindow& THelpWindow::Instance() {
  if (HelpWindowRef().isNull()) HelpWindowRef() = new THelpWindow;
  return *HelpWindowRef();
}

THelpWindow* THelpWindow::Existing() { return HelpWindowRef().data(); }

void THelpWindow::ShowPage(const QString& aPath, int aTopic) {
  fTopic = aTopic;
  fBrowser->setSource(QUrl::fromLocalFile(aPath));
  setWindowTitle(QString::fromStdString(T("UiHelp", toCapital)) + QStringLiteral(" - ") + fBrowser->documentTitle());
  show();
  raise();
  activateWindow();
}

bool OpenHelpTopic(int aTopic, QWidget* aOwner, const std::function<void(const QString&)>& aTell) {
  const QString path = HelpPagePath(aTopic);
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    const QString text = QString::fromStdString(T("UiHelpNoPage", {std::to_string(aTopic), path.toStdString()}));
    if (aTell) aTell(text);
    else QMessageBox::information(aOwner, QString::fromStdString(T("UiHelp", toCapital)), text);
    return false;
  }
  THelpWindow::Instance().ShowPage(path, aTopic);
  if (TAnalytics* a = GlobalAnalytics()) a->AddEvent("Help", "Help_Open", std::to_string(aTopic), 1);
  return true;
}

}  // namespace tarvik::ui
