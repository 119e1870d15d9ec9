#pragma once
// What the pre-sizing wizard's user tests share: the command line's size lines for the same inputs, a step run once
// the next modal window is active, and the demo's site among the workspace's sites while a test runs.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <system_error>

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "base/objects/obj_pv_types.h"
#include "ui/framework/system_clipboard.h"
#include "util/files/clipboard_str.h"
#include "util/tables/cell_table.h"
#include "ui_test_app.h"

namespace tarvik_testing {

// `tarvik-cli presize aKind aArgs` (each item one argument): its size lines (name -> value text); empty when it
// printed none.
inline std::map<std::string, std::string> PresizeCliSizes(const std::string& aKind, const QStringList& aArgs) {
  const std::string text = RunCli(QStringList{QStringLiteral("presize"), QString::fromStdString(aKind)} + aArgs).Text;
  std::map<std::string, std::string> sizes;
  const size_t start = text.find("size;value;unit\n");
  if (start == std::string::npos) return {};
  for (const QString& line : QString::fromStdString(text.substr(start)).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QStringList f = line.split(QLatin1Char(';'));
    if (f.size() == 3) sizes[f[0].toStdString()] = f[1].toStdString();
  }
  return sizes;
}

// A table's export (a copy's text) as its rows of cells, without its blanks: lines end as the platform's text does
// and each cell with the separator, the blank lines before the table left out.
inline QList<QStringList> TableRows(const QString& aText, QChar aSepar = QLatin1Char('\t')) {
  QList<QStringList> rows;
  for (const QString& line : aText.split(QLatin1Char('\n'))) {
    if (line.trimmed().isEmpty()) continue;
    QStringList cells = line.split(aSepar);
    if (cells.size() > 1 && cells.back().trimmed().isEmpty()) cells.removeLast();
    for (QString& c : cells) c = c.trimmed();
    rows << cells;
  }
  return rows;
}

// A cell of a drawn table as its export writes it: aCol and aRow counted from 1 as the table counts them (row 1
// the titles, row 2 the units); empty beyond the table.
inline std::string TableCell(tarvik::TTableau& aTable, int aCol, int aRow) {
  const QList<QStringList> rows = TableRows(QString::fromStdString(aTable.CopyToString('\t')));
  if (aRow < 1 || aRow > rows.size() || aCol < 1 || aCol > rows[aRow - 1].size()) return {};
  return rows[aRow - 1][aCol - 1].toStdString();
}

// The program's clipboard is the system's while it lives (as in the desktop program), the test's own afterwards.
struct TSystemClipboardInUse {
  TSystemClipboardInUse() { tarvik::ui::InstallSystemClipboard(); }
  ~TSystemClipboardInUse() { tarvik::SetClipboard(nullptr); }
  TSystemClipboardInUse(const TSystemClipboardInUse&) = delete;
  TSystemClipboardInUse& operator=(const TSystemClipboardInUse&) = delete;
};

// Runs aAct once the modal window of type T is on screen, filled and active, as a user finds it before typing: keys
// sent to a window that is not active reach no focused edit, so Tab leaves nothing and the edit is never read back
// (the next refresh of the window then writes the model's old value over the typed text). The offscreen platform
// activates a new modal window when it gets round to it, which may be after it is filled.
template <class T>
void WhenModal(std::function<void(T&)> aAct) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, aAct] {
    auto* f = dynamic_cast<T*>(QApplication::activeModalWidget());
    if (f == nullptr || !f->FormReady()) return;
    if (!f->isActiveWindow()) {
      f->activateWindow();
      return;
    }
    poll->stop();
    poll->deleteLater();
    aAct(*f);
  });
  poll->start(10);
}

// The demo's site (of a CopyDemoTree copy's projects folder) among the workspace's sites while it lives; a site
// already there is left as it is (other tests list that folder too).
class TDemoSiteInWorkspace {
 public:
  explicit TDemoSiteInWorkspace(const QString& aProjects)
      : fFile(std::filesystem::path(tarvik::ObjPVTypeDir(tarvik::pvSite)) / "Greensboro_USA.SIT") {
    std::error_code ec;
    std::filesystem::create_directories(fFile.parent_path(), ec);
    fOwn = !std::filesystem::exists(fFile);
    if (fOwn)
      std::filesystem::copy_file(std::filesystem::path(aProjects.toStdString()).parent_path() / "Sites" / "Greensboro_USA.SIT",
                                 fFile, ec);
  }
  ~TDemoSiteInWorkspace() {
    std::error_code ec;
    if (fOwn) std::filesystem::remove(fFile, ec);
  }
  TDemoSiteInWorkspace(const TDemoSiteInWorkspace&) = delete;
  TDemoSiteInWorkspace& operator=(const TDemoSiteInWorkspace&) = delete;
  const std::filesystem::path& File() const { return fFile; }

 private:
  std::filesystem::path fFile;
  bool fOwn = false;
};

}  // namespace tarvik_testing
