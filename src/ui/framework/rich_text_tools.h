#pragma once
// The four tool bars of a rich-text editor: clipboard, selection, font and paragraph. They act on whichever editor
// their owner says is active (the summary window switches them between its two notebooks; the rich-text window
// has one editor), so that every rich-text window of the program edits with the same commands.
#include <functional>
#include <utility>
#include <vector>

#include <QColor>
#include <QKeySequence>
#include <QObject>
#include <QString>

class QAction;
class QTextCharFormat;
class QTextEdit;
class QToolBar;
class QWidget;

namespace tarvik::ui {

class TRichTextTools : public QObject {
 public:
  // The bars are made as children of aOwner (their object names: ClipboardToolBar, SelectionToolBar, FontToolBar,
  // ParagraphToolBar); the owner lays them out. aTarget answers the editor the commands act on (none: nothing).
  TRichTextTools(QWidget* aOwner, std::function<QTextEdit*()> aTarget);

  QToolBar* ClipboardBar() const { return fBars[0]; }
  QToolBar* SelectionBar() const { return fBars[1]; }
  QToolBar* FontBar() const { return fBars[2]; }
  QToolBar* ParagraphBar() const { return fBars[3]; }
  std::vector<QToolBar*> Bars() const { return {fBars, fBars + 4}; }

  // A command of the owner's on one of the bars, captioned and hinted by the text of aKey; the action's object
  // name is aKey + "Action". The keys given stay the window's while its editor is being typed in.
  QAction* AddCommand(QToolBar* aBar, const char* aKey, std::function<void(QTextEdit*)> aDo, QKeySequence aKeys = {});
  // The action of a command by its key; null when there is none.
  QAction* Command(const char* aKey) const;

  // The selection's font size one point up or down, kept within 6 to 36.
  void ChangeFontSize(int aStep);
  // The captions again, in the current language.
  void SetTextLanguage();

  // A left click on a web address of aEdit's text (http://, https:// or www.) opens it through OpenLink, unless
  // text is selected; the mouse over one shows it as a tip.
  void WatchLinks(QTextEdit* aEdit);
  // The checkable commands (bold, italic, underline, strike-out, bullets and the three alignments) show pressed
  // when the text at aEdit's caret (or its selection) has their format, as the caret moves and after each command.
  void FollowFormat(QTextEdit* aEdit);
  std::function<void(const QString&)> OpenLink;

  // The colour dialog of the font and background commands (an invalid colour: the user cancelled). Tests set it.
  std::function<QColor(const QColor& aInitial)> ChooseColor;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void MergeFormat(const std::function<void(QTextCharFormat&)>& aChange);
  void ShowFormatOf(QTextEdit* aEdit);

  QWidget* fOwner;
  std::function<QTextEdit*()> fTarget;
  QToolBar* fBars[4] = {};
  std::vector<std::pair<QAction*, const char*>> fCommands;
  std::vector<QTextEdit*> fLinkEdits;
};

// The web address (http://, https:// or www.) that covers character aPos of aText; empty when none does. A full
// stop or a bracket that ends a sentence is no part of it.
QString RichTextLinkAt(const QString& aText, int aPos);

// A bar's caption as its width allows: the whole caption, or its first five characters and "..." when it is wider
// than the bar less 10 pixels.
QString FitToolBarCaption(const QString& aCaption, int aCaptionWidth, int aBarWidth);

}  // namespace tarvik::ui
