/*
 * Builds four tool bars of edit commands and runs them on whichever editor fTarget answers at that
 * moment. AddCommand ties a key to an action, its picture and a function, and the constructor
 * registers the standard set through it. After a command has run, and when a followed editor's
 * caret or format changes, ShowFormatOf reads the format back into the checkable buttons.
 * Separately, an event filter on watched editors finds web addresses under the mouse, shows them
 * as tips and opens them on a click. Captions stay empty until SetTextLanguage is called.
 */
#include "ui/framework/rich_text_tools.h"

#include <cmath>

#include <QAction>
#include <QColorDialog>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QToolTip>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QIcon>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include "base/environment/web_services.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/ui_text.h"

namespace tarvik::ui {

namespace {
// Index k is the same bar here, in kBarKeys and in fBars, and the accessors such as FontBar() rely
// on that order.
constexpr const char* kBarNames[4] = {"ClipboardToolBar", "SelectionToolBar", "FontToolBar", "ParagraphToolBar"};
constexpr const char* kBarKeys[4] = {"Clipboard", "ToolsCatSelection", "Font", "Paragraph"};
// The commands that show whether the text at the caret has their format.
constexpr const char* kFormatCommands[8] = {"Bold",        "Italic",        "Underline",       "Strikeout",
                                            "BulletPoints", "LeftAlignment", "CenterAlignment", "RightAlignment"};
// Each command's picture: the program's image name (the action's "ImageName") and the desktop theme's icon drawn
// for it. A command whose theme has no such icon, and the two colour commands, which have no picture, show their
// caption on the button instead.
struct TCommandImage {
  // Compared by its characters with the key given to AddCommand.
  const char* Key;
  const char* Image;
  const char* Theme;
};
// AddCommand reads the whole table without stopping at a match, so the order of rows is free, but
// of two rows with one key the later would win.
constexpr TCommandImage kCommandImages[] = {
    {"Copy", "Clipboard", "edit-copy"},
    {"Cut", "Cut", "edit-cut"},
    {"Paste", "Paste", "edit-paste"},
    {"SelectAll", "RectangleSelection", "edit-select-all"},
    {"DeselectAll", "Deselect", "edit-clear"},
    {"Undo", "Undo", "edit-undo"},
    {"Delete", "Delete", "edit-delete"},
    {"Bold", "FontBold", "format-text-bold"},
    {"Italic", "FontItalic", "format-text-italic"},
    {"Underline", "FontUnderline", "format-text-underline"},
    {"Strikeout", "FontStrikethroughAB", "format-text-strikethrough"},
    {"IncreaseFontSize", "FontSizeUp", "zoom-in"},
    {"DecreaseFontSize", "FontSizeDown", "zoom-out"},
    {"ClearFormatting", "FontClear", "edit-clear-all"},
    {"BulletPoints", "Bullet", "format-list-unordered"},
    {"LeftAlignment", "AlignLeft", "format-justify-left"},
    {"CenterAlignment", "AlignCenter", "format-justify-center"},
    {"RightAlignment", "AlignRight", "format-justify-right"},
};
}  // namespace

// Finds each address by pattern and cuts closing punctuation off its end before testing the
// position. For example, a match of 20 characters starting at 5 that ends in a full stop is cut to
// 19: positions 5 to 23 answer the link, and 24, the stop itself, answers empty.
QString RichTextLinkAt(const QString& aText, int aPos) {
  static const QRegularExpression kLink(QStringLiteral(R"((?:https?://|www\.)[^\s<>"]+)"),
                                        QRegularExpression::CaseInsensitiveOption);
  for (auto it = kLink.globalMatch(aText); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    QString link = m.captured();
    while (!link.isEmpty() && QStringLiteral(".,;:!?)]'").contains(link.back())) link.chop(1);
    if (aPos >= m.capturedStart() && aPos < m.capturedStart() + link.size()) return link;
  }
  return {};
}

// With a bar 70 wide, a caption of 60 is shown whole and one of 61 is cut, so "Clipboard" becomes
// "Clipb...".
QString FitToolBarCaption(const QString& aCaption, int aCaptionWidth, int aBarWidth) {
  if (aCaptionWidth <= aBarWidth - 10) return aCaption;
  return aCaption.left(5) + QStringLiteral("...");
}

TRichTextTools::TRichTextTools(QWidget* aOwner, std::function<QTextEdit*()> aTarget)
    : QObject(aOwner), fOwner(aOwner), fTarget(std::move(aTarget)) {
  for (int k = 0; k < 4; ++k) {
    fBars[k] = new QToolBar(aOwner);
    fBars[k]->setObjectName(QString::fromLatin1(kBarNames[k]));
    fBars[k]->setToolButtonStyle(Qt::ToolButtonIconOnly);
  }
  // Both callbacks are defaults that the owner may replace. The result of opening is dropped, so a
  // failure is not reported from here.
  OpenLink = [](const QString& aUrl) { (void)OpenWithShell(aUrl.toStdString()); };
  ChooseColor = [this](const QColor& aInitial) { return QColorDialog::getColor(aInitial, fOwner); };
  AddCommand(ClipboardBar(), "Copy", [](QTextEdit* e) { e->copy(); });
  AddCommand(ClipboardBar(), "Cut", [](QTextEdit* e) { e->cut(); });
  AddCommand(ClipboardBar(), "Paste", [](QTextEdit* e) { e->paste(); });
  AddCommand(SelectionBar(), "SelectAll", [](QTextEdit* e) { e->selectAll(); });
  AddCommand(SelectionBar(), "DeselectAll", [](QTextEdit* e) { RichEditResetSelection(e); });
  AddCommand(SelectionBar(), "Undo", [](QTextEdit* e) { e->undo(); });
  AddCommand(SelectionBar(), "Delete", [](QTextEdit* e) { e->textCursor().removeSelectedText(); });
  // The format at the caret decides for the whole selection: any weight below bold becomes bold,
  // bold or heavier becomes normal. Italic, underline and strike-out toggle in the same way.
  AddCommand(FontBar(), "Bold", [this](QTextEdit* e) {
    const bool bold = e->fontWeight() < QFont::Bold;
    MergeFormat([bold](QTextCharFormat& f) { f.setFontWeight(bold ? QFont::Bold : QFont::Normal); });
  }, QKeySequence(QKeySequence::Bold));
  AddCommand(FontBar(), "Italic", [this](QTextEdit* e) {
    const bool on = !e->fontItalic();
    MergeFormat([on](QTextCharFormat& f) { f.setFontItalic(on); });
  }, QKeySequence(QKeySequence::Italic));
  AddCommand(FontBar(), "Underline", [this](QTextEdit* e) {
    const bool on = !e->fontUnderline();
    MergeFormat([on](QTextCharFormat& f) { f.setFontUnderline(on); });
  }, QKeySequence(QKeySequence::Underline));
  AddCommand(FontBar(), "Strikeout", [this](QTextEdit* e) {
    const bool on = !e->currentCharFormat().fontStrikeOut();
    MergeFormat([on](QTextCharFormat& f) { f.setFontStrikeOut(on); });
  });
  AddCommand(FontBar(), "IncreaseFontSize", [this](QTextEdit*) { ChangeFontSize(1); });
  AddCommand(FontBar(), "DecreaseFontSize", [this](QTextEdit*) { ChangeFontSize(-1); });
  AddCommand(FontBar(), "FontColor", [this](QTextEdit* e) {
    const QColor c = ChooseColor(e->textColor());
    // A cancelled colour dialog gives an invalid colour, and the text then keeps the one it has.
    if (c.isValid()) MergeFormat([c](QTextCharFormat& f) { f.setForeground(c); });
  });
  AddCommand(FontBar(), "BackgroundColor", [this](QTextEdit* e) {
    const QColor c = ChooseColor(e->textBackgroundColor());
    if (c.isValid()) RichEditSetSelBackColor(e, c);
  });
  AddCommand(FontBar(), "ClearFormatting", [](QTextEdit* e) { RichEditResetFormat(e); });
  AddCommand(ParagraphBar(), "BulletPoints", [](QTextEdit* e) {
    QTextCursor c = e->textCursor();
    // A caret already in a list means the bullet is taken off again. QTextList leaves a removed
    // block indented, hence the indent set back to 0 afterwards.
    if (QTextList* l = c.currentList()) {
      l->remove(c.block());
      QTextBlockFormat b = c.blockFormat();
      b.setIndent(0);
      c.setBlockFormat(b);
    } else {
      c.createList(QTextListFormat::ListDisc);
    }
  });
  AddCommand(ParagraphBar(), "LeftAlignment", [](QTextEdit* e) { e->setAlignment(Qt::AlignLeft); });
  AddCommand(ParagraphBar(), "CenterAlignment", [](QTextEdit* e) { e->setAlignment(Qt::AlignHCenter); });
  AddCommand(ParagraphBar(), "RightAlignment", [](QTextEdit* e) { e->setAlignment(Qt::AlignRight); });
  // Has to follow the AddCommand calls above: Command answers null for a key not yet registered,
  // and the result is used unchecked here and in ShowFormatOf.
  for (const char* key : kFormatCommands) Command(key)->setCheckable(true);
}

// Both signals are needed, because the caret can move to a paragraph with another alignment or a
// bullet while the character format stays the same. The last call sets the buttons at once,
// provided fTarget already answers aEdit.
void TRichTextTools::FollowFormat(QTextEdit* aEdit) {
  connect(aEdit, &QTextEdit::currentCharFormatChanged, this, [this, aEdit] { ShowFormatOf(aEdit); });
  connect(aEdit, &QTextEdit::cursorPositionChanged, this, [this, aEdit] { ShowFormatOf(aEdit); });
  ShowFormatOf(aEdit);
}

void TRichTextTools::ShowFormatOf(QTextEdit* aEdit) {
  // Only the editor the commands act on: another notebook's caret says nothing about it.
  if (aEdit == nullptr || !fTarget || fTarget() != aEdit) return;
  const QTextCharFormat f = aEdit->currentCharFormat();
  const Qt::Alignment align = aEdit->alignment();
  // Left is what remains when the text is neither centred, right-aligned nor justified, so a
  // justified paragraph presses none of the three alignment buttons.
  const bool center = (align & Qt::AlignHCenter) != 0, right = (align & Qt::AlignRight) != 0;
  const bool on[8] = {f.fontWeight() >= QFont::Bold,
                      f.fontItalic(),
                      f.fontUnderline(),
                      f.fontStrikeOut(),
                      aEdit->textCursor().currentList() != nullptr,
                      !center && !right && (align & Qt::AlignJustify) == 0,
                      center,
                      right};
  // The values above stand in the order of kFormatCommands, and the two must change together.
  // setChecked does not emit triggered, so showing a state runs no command.
  for (size_t k = 0; k < 8; ++k) Command(kFormatCommands[k])->setChecked(on[k]);
}

QAction* TRichTextTools::AddCommand(QToolBar* aBar, const char* aKey, std::function<void(QTextEdit*)> aDo,
                                    QKeySequence aKeys) {
  // The target is asked for at each trigger, not stored, so one button serves whichever editor is
  // active then. Reading the format back matters because a click flips a checkable action by
  // itself: a second click on LeftAlignment would otherwise release the button although the text
  // is still left-aligned.
  QAction* a = aBar->addAction(QString(), this, [this, aDo = std::move(aDo)] {
    if (QTextEdit* e = fTarget ? fTarget() : nullptr) {
      aDo(e);
      ShowFormatOf(e);
    }
  });
  a->setObjectName(QString::fromLatin1(aKey) + QStringLiteral("Action"));
  for (const TCommandImage& im : kCommandImages)
    if (QString::fromLatin1(im.Key) == QString::fromLatin1(aKey)) {
      a->setProperty("ImageName", QString::fromLatin1(im.Image));
      a->setIcon(QIcon::fromTheme(QString::fromLatin1(im.Theme)));
    }
  // Comes after the icon is set, since the choice between picture and caption depends on whether
  // the theme supplied one. The button's own style overrides the icon-only style of the bar.
  if (auto* button = qobject_cast<QToolButton*>(aBar->widgetForAction(a)))
    button->setToolButtonStyle(a->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
  // An action's own context would be its tool bar's: the window's, so that the keys work while typing.
  if (!aKeys.isEmpty()) {
    a->setShortcut(aKeys);
    a->setShortcutContext(Qt::WindowShortcut);
  }
  // Only the pointer to the key is kept, so aKey must outlive this object, as a string literal
  // does.
  fCommands.emplace_back(a, aKey);
  return a;
}

// Compares the characters, not the pointers, as equal literals need not share an address.
QAction* TRichTextTools::Command(const char* aKey) const {
  for (const auto& [action, key] : fCommands)
    if (QString::fromLatin1(key) == QString::fromLatin1(aKey)) return action;
  return nullptr;
}

// The change is made on an empty format, so the merge carries just the properties aChange sets,
// and the font, size or colour of the selected text stays as it was.
void TRichTextTools::MergeFormat(const std::function<void(QTextCharFormat&)>& aChange) {
  QTextEdit* e = fTarget ? fTarget() : nullptr;
  if (e == nullptr) return;
  QTextCharFormat f;
  aChange(f);
  e->mergeCurrentCharFormat(f);
}

void TRichTextTools::ChangeFontSize(int aStep) {
  QTextEdit* e = fTarget ? fTarget() : nullptr;
  if (e == nullptr) return;
  // The size is 0 when the text has none of its own, and the editor's font then supplies it.
  // Rounding comes before the step: 10.5 becomes 11, so up gives 12 and down gives 10.
  double size = e->currentCharFormat().fontPointSize();
  if (size <= 0) size = e->font().pointSizeF();
  RichEditSetSelSize(e, std::round(size) + aStep);
}

// Mouse events of a text edit arrive at its viewport, so the filter goes there, and tracking makes
// moves arrive with no button held. The editor is kept by plain pointer and eventFilter uses it,
// so it must live as long as events can reach this object.
void TRichTextTools::WatchLinks(QTextEdit* aEdit) {
  aEdit->viewport()->installEventFilter(this);
  aEdit->viewport()->setMouseTracking(true);
  fLinkEdits.push_back(aEdit);
}

// A click counts on release, when a drag has already made its selection and hasSelection can tell
// the two apart. The event is passed on in every case, so the editor still places its caret.
bool TRichTextTools::eventFilter(QObject* aWatched, QEvent* aEvent) {
  const auto type = aEvent->type();
  if (type == QEvent::MouseButtonRelease || type == QEvent::MouseMove)
    for (QTextEdit* e : fLinkEdits) {
      if (aWatched != e->viewport()) continue;
      const auto* m = static_cast<QMouseEvent*>(aEvent);
      const QTextCursor at = e->cursorForPosition(m->position().toPoint());
      // Text and position are both those of the paragraph, so an address is looked for within one
      // block only.
      const QString link = RichTextLinkAt(at.block().text(), at.positionInBlock());
      if (type == QEvent::MouseMove) {
        if (!link.isEmpty()) QToolTip::showText(m->globalPosition().toPoint(), link, e->viewport());
        else QToolTip::hideText();
      } else if (m->button() == Qt::LeftButton && !link.isEmpty() && !e->textCursor().hasSelection() && OpenLink) {
        OpenLink(link);
      }
      break;
    }
  return QObject::eventFilter(aWatched, aEvent);
}

void TRichTextTools::SetTextLanguage() {
  for (int k = 0; k < 4; ++k) fBars[k]->setWindowTitle(UiText(kBarKeys[k], toCapital));
  for (auto& [action, key] : fCommands) {
    action->setText(UiText(key, toCapital));
    action->setToolTip(UiText(key, toCapital));
  }
  // Done after the new texts are in, because buttons that show a caption change width with the
  // language.
  for (QToolBar* b : fBars) b->setMinimumWidth(b->sizeHint().width());
}

}  // namespace tarvik::ui
