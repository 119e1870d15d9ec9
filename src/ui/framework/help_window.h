#pragma once
// The program's help: one HTML page per topic number, "Help/<topic>.html" in the read-only data folder, shown in
// the program's own help window (one for the whole program, a free window that follows the links between pages).
// The help holds pages for a few windows only: a topic without its page is said plainly, and no empty window opens.
#include <functional>

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace tarvik::ui {

// The page of a topic; empty when the read-only data folder is not known.
QString HelpPagePath(int aTopic);
// The help's contents: its pages listed by their titles, linked to their files.
QString HelpContentsHtml();

class THelpWindow : public QWidget {
 public:
  // The program's help window, created on first use (it lives until the application ends).
  static THelpWindow& Instance();
  // The window that is open, or null.
  static THelpWindow* Existing();
  // Shows aPath (an installed page) and brings the window forward, over the modal dialog open if any.
  void ShowPage(const QString& aPath, int aTopic);
  // Shows the list of the help's pages, each by its title and linked (topic 0), as ShowPage does.
  void ShowContents();
  int Topic() const { return fTopic; }
  QTextBrowser* Browser() const { return fBrowser; }

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  THelpWindow();
  // A free window again, where it stood, after the dialog it was shown over.
  void FreeFromOwner();
  // Placed over the modal dialog open if any (else a free window), filled by aFill, titled and brought forward.
  void ComeForward(int aTopic, const std::function<void()>& aFill);
  QTextBrowser* fBrowser;
  int fTopic = 0;
};

// Opens topic aTopic in the help window and records it in the usage statistics. False when it has no page: the
// program's box over aOwner then says that this window has no help page yet and where the help's pages are listed,
// the topic and its page's file behind its details button (and in the log); aTell, when given, takes both texts
// instead, one line each.
bool OpenHelpTopic(int aTopic, QWidget* aOwner, const std::function<void(const QString&)>& aTell = {});

}  // namespace tarvik::ui
