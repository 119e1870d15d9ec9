#include "ui/framework/rich_edit_form.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include "ui/framework/button_row.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/rich_text_tools.h"
#include "ui/framework/ui_text.h"

namespace tarvik::ui {

namespace {
constexpr const char* kCaptionKeys[4] = {"Clipboard", "ToolsCatSelection", "Font", "Paragraph"};

QStringList ToLines(const std::vector<std::string>& aText) {
  QStringList l;
  for (const std::string& s : aText) l << QString::fromStdString(s);
  return l;
}
constexpr int kBarHeight = 40;

}  // namespace

TRichEditForm::TRichEditForm(QWidget* aParent) : TFormAnc(aParent, QStringLiteral("RichEditForm")) {
  setObjectName(QStringLiteral("RichEditForm"));
  auto* outer = new QHBoxLayout;
  auto* strip = new QFrame(this);
  strip->setObjectName(QStringLiteral("ColorPanel"));
  strip->setFixedWidth(8);
  strip->setAutoFillBackground(true);
  QPalette pal = strip->palette();
  pal.setColor(QPalette::Window, QColor(0xB3, 0xD2, 0xFF));  // the program's light blue strip
  strip->setPalette(pal);
  outer->addWidget(strip);
  auto* content = new QVBoxLayout;
  fEdit = new QTextEdit(this);
  fEdit->setObjectName(QStringLiteral("RichEdit"));
  fEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  fEdit->setTabChangesFocus(false);
  fTools = new TRichTextTools(this, [this] { return fEdit; });
  // Two rows of bars, so that the window stays narrower than a small screen: clipboard, selection and paragraph
  // above, the long font bar below.
  auto* flow = new QFrame(this);
  flow->setObjectName(QStringLiteral("FlowPanel"));
  flow->setAutoFillBackground(true);
  QPalette grey = flow->palette();
  grey.setColor(QPalette::Window, QColor(0xE1, 0xE1, 0xE1));
  flow->setPalette(grey);
  auto* flowRows = new QVBoxLayout(flow);
  flowRows->setContentsMargins(2, 2, 2, 2);
  auto* bars = new QHBoxLayout;
  auto* bars2 = new QHBoxLayout;
  for (int k = 0; k < 4; ++k) {
    auto* cell = new QVBoxLayout;
    QToolBar* b = fTools->Bars()[static_cast<size_t>(k)];
    b->setMinimumHeight(kBarHeight);
    b->setFixedHeight(kBarHeight);
    cell->addWidget(b);
    // The caption sits just under its bar rather than painted inside it: a Qt tool bar centres its buttons over
    // its whole height, so a caption drawn in the bar would run under them.
    fCaptions[k] = new QLabel(this);
    fCaptions[k]->setObjectName(QString::fromLatin1(kCaptionKeys[k]) + QStringLiteral("Caption"));
    fCaptions[k]->setAlignment(Qt::AlignHCenter);
    fCaptions[k]->setForegroundRole(QPalette::PlaceholderText);
    cell->addWidget(fCaptions[k]);
    (k == 2 ? bars2 : bars)->addLayout(cell);
  }
  bars->addStretch(1);
  bars2->addStretch(1);
  flowRows->addLayout(bars);
  flowRows->addLayout(bars2);
  content->addWidget(flow);
  content->addWidget(fEdit, 1);
  outer->addLayout(content, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(outer, 1);
  AddButtonRow(layout, brOKCancel);
  // Enter makes a new line in the text, not the dialog's OK.
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
  setMinimumSize(800, 690);
  resize(800, 690);
  fTools->WatchLinks(fEdit);
  fTools->FollowFormat(fEdit);
}

int TRichEditForm::Execute(std::vector<std::string>& bText) {
  fText = &bText;
  {
    const QSignalBlocker quiet(fEdit);  // the text the program puts in is not an edit
    RichEditLoadLines(fEdit, ToLines(bText));
  }
  return TFormAnc::Execute();
}

void TRichEditForm::OnAccepted() {
  if (fText == nullptr) return;
  fText->clear();
  for (const QString& l : RichEditSaveLines(fEdit)) fText->push_back(l.toStdString());
}

QString TRichEditForm::BarCaption(int aBar) const {
  return aBar >= 0 && aBar < 4 ? fCaptions[aBar]->text() : QString();
}

void TRichEditForm::LayBarCaptions() {
  for (int k = 0; k < 4; ++k) {
    const QString caption = UiText(kCaptionKeys[k], toCapital);
    const int width = fCaptions[k]->fontMetrics().horizontalAdvance(caption);
    fCaptions[k]->setText(FitToolBarCaption(caption, width, fTools->Bars()[static_cast<size_t>(k)]->width()));
    fCaptions[k]->setToolTip(caption);
  }
}

void TRichEditForm::resizeEvent(QResizeEvent* aEvent) {
  TFormAnc::resizeEvent(aEvent);
  LayBarCaptions();
}

void TRichEditForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  SetCaption(this, {"EditText", toCapital});
  fTools->SetTextLanguage();
  LayBarCaptions();
}

}  // namespace tarvik::ui
