#include "ui/framework/help_window.h"

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "base/environment/analytics.h"
#include "ui/framework/ui_messages.h"
#include "util/core/log.h"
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

QString HelpContentsHtml() {
  const std::string& dataRO = RuntimeEnv().DataROPath;
  QString html = QStringLiteral("<html><head><title>%1</title></head><body><h2>%1</h2><p>%2</p><ul>")
                     .arg(QString::fromStdString(T("UiHelpContents", toCapital)).toHtmlEscaped(),
                          QString::fromStdString(T("UiHelpContentsIntro")).toHtmlEscaped());
  if (!dataRO.empty()) {
    // Each page by its title, in the order of the titles.
    QList<QPair<QString, QString>> pages;
    const QDir help(QDir(QString::fromStdString(dataRO)).filePath(QStringLiteral("Help")));
    for (const QFileInfo& f : help.entryInfoList({QStringLiteral("*.html")}, QDir::Files)) {
      QFile file(f.absoluteFilePath());
      if (!file.open(QIODevice::ReadOnly)) continue;
      const QString text = QString::fromUtf8(file.read(4096));
      const qsizetype from = text.indexOf(QStringLiteral("<title>"), 0, Qt::CaseInsensitive);
      const qsizetype to = from < 0 ? -1 : text.indexOf(QStringLiteral("</title>"), from, Qt::CaseInsensitive);
      const QString title = to > from ? text.mid(from + 7, to - from - 7).trimmed() : f.completeBaseName();
      pages.append({title, QUrl::fromLocalFile(f.absoluteFilePath()).toString()});
    }
    std::sort(pages.begin(), pages.end(),
              [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
    for (const auto& [title, url] : pages)
      html += QStringLiteral("<li><a href=\"%1\">%2</a></li>").arg(url.toHtmlEscaped(), title.toHtmlEscaped());
  }
  return html + QStringLiteral("</ul></body></html>");
}

void THelpWindow::ShowContents() {
  ComeForward(0, [this] {
    fBrowser->setHtml(HelpContentsHtml());
  });
}

void THelpWindow::ShowPage(const QString& aPath, int aTopic) {
  ComeForward(aTopic, [this, aPath] { fBrowser->setSource(QUrl::fromLocalFile(aPath)); });
}

void THelpWindow::ComeForward(int aTopic, const std::function<void()>& aFill) {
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
  aFill();
  setWindowTitle(QString::fromStdString(T("UiHelp", toCapital)) + QStringLiteral(" - ") + fBrowser->documentTitle());
  show();
  raise();
  activateWindow();
}

bool OpenHelpTopic(int aTopic, QWidget* aOwner, const std::function<void(const QString&)>& aTell) {
  const QString path = HelpPagePath(aTopic);
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    // Plain words for the user, and where the help's pages are listed; the topic and its page's file (named within
    // the help, never by the data folder's absolute path) only as the box's details, for whoever writes the page.
    const QString page = QStringLiteral("Help/%1.html").arg(aTopic);
    const QString text = QString::fromStdString(T("UiHelpNoPageYet"));
    const QString detail = QString::fromStdString(T("UiHelpPageOfTopic", {std::to_string(aTopic), page.toStdString()}));
    WriteLogMsg("No help page for topic " + std::to_string(aTopic) + " (" + page.toStdString() + ")", "THelpWindow",
                "OpenHelpTopic", ltNorm);
    if (aTell)
      aTell(text + QStringLiteral("\n") + detail);
    else
      UiMessages().Tell(aOwner, text, QString::fromStdString(T("UiHelp", toCapital)), mtInformation, detail);
    return false;
  }
  THelpWindow::Instance().ShowPage(path, aTopic);
  if (TAnalytics* a = GlobalAnalytics()) a->AddEvent("Help", "Help_Open", std::to_string(aTopic), 1);
  return true;
}

}  // namespace tarvik::ui
