#pragma once
// A small rich-text editor: it edits a text kept as a list of lines (rich text or plain), with the program's
// clipboard, selection, font and paragraph bars (rich_text_tools.h), and gives the text back as rich text when the
// user confirms. The report options edit the variant's notes and the cover page's own text with it.
//   OK      the caller's lines become the editor's content as rich text (one line per line feed).
//   Cancel  (Escape, the close box) leaves the caller's lines exactly as they were.
// A web address in the text opens in the desktop's browser on a click.
#include <string>
#include <vector>

#include <QStringList>

#include "ui/framework/form_anc.h"

class QLabel;
class QTextEdit;

namespace tarvik::ui {

class TRichTextTools;

inline constexpr int kRichEditHelpScreen = 0;  // the editor has no page of its own in the help

class TRichEditForm : public TFormAnc {
 public:
  explicit TRichEditForm(QWidget* aParent);

  // Runs the dialog on aText; mrOk or mrCancel. Only OK writes aText.
  int Execute(std::vector<std::string>& bText);

  QTextEdit* Editor() const { return fEdit; }
  TRichTextTools& Tools() const { return *fTools; }
  // The caption under a bar as last laid out (a narrow bar shows the first characters of it).
  QString BarCaption(int aBar) const;

 protected:
  void SetTextLanguage() override;
  void OnAccepted() override;
  void resizeEvent(QResizeEvent* aEvent) override;
  // Cancel gives back nothing: the caller's lines are written by OK only.
  void RevertModel() override {}

 private:
  void LayBarCaptions();

  QTextEdit* fEdit = nullptr;
  TRichTextTools* fTools = nullptr;
  QLabel* fCaptions[4] = {};
  std::vector<std::string>* fText = nullptr;
};

}  // namespace tarvik::ui
