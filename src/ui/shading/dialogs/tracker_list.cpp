/*
 * Builds the widgets that windows over trackers have in common and turns a tree into clipboard
 * text. The edit returned with the filter box is what the filter reader takes later, so a window
 * keeps that pointer and asks again when the text changes. The table text is made first and then
 * handed to the copy function, which tells the user how it went. No state is kept here between
 * calls.
 */
#include "ui/shading/dialogs/tracker_list.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>

#include "ui/framework/form_anc.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "util/text/separated_fields.h"

namespace tarvik::ui {

QLineEdit* AddTrackerNameFilter(TFormAnc& bForm, QBoxLayout* aLayout, QWidget*& bBox, std::function<void()> aChanged) {
  auto* filter = new QGroupBox(&bForm);
  filter->setObjectName(QStringLiteral("FilterGroupB"));
  bForm.SetCaption(filter, {"Filter", toCapital});
  bBox = filter;
  auto* fl = new QHBoxLayout(filter);
  auto* nameLabel = new QLabel(filter);
  bForm.SetCaption(nameLabel, {"Name", toCapital});
  fl->addWidget(nameLabel);
  auto* edit = new QLineEdit(filter);
  edit->setObjectName(QStringLiteral("TrackerFieldNameEdit"));
  nameLabel->setBuddy(edit);
  fl->addWidget(edit, 1);
  auto* clear = new QPushButton(filter);
  clear->setObjectName(QStringLiteral("ClearFilterBtn"));
  bForm.SetCaption(clear, {"Clear", toCapital});
  QObject::connect(clear, &QPushButton::clicked, edit, &QLineEdit::clear);
  // The Clear button needs no call of its own: emptying the edit emits textChanged, which runs
  // aChanged. The callback must not be empty, since calling an empty std::function throws.
  QObject::connect(edit, &QLineEdit::textChanged, &bForm, [run = std::move(aChanged)] { run(); });
  fl->addWidget(clear);
  aLayout->addWidget(filter);
  return edit;
}

QString TrackerNameFilter(const QLineEdit* aEdit) {
  const QString t = aEdit != nullptr ? aEdit->text().toLower() : QString();
  // "Ab" gives no filter and "Abc" gives "abc"; a name must be lowered too before it is compared.
  return t.size() > 2 ? t : QString();
}

QLabel* AddTrackerInfoPanel(QWidget* aParent, QBoxLayout* aLayout, const QString& aLabelName) {
  auto* panel = new QWidget(aParent);
  panel->setObjectName(QStringLiteral("InfoPanel"));
  // A plain QWidget does not fill its background by itself; without this the palette colour would
  // not show.
  panel->setAutoFillBackground(true);
  QPalette p = panel->palette();
  p.setColor(QPalette::Window, QColor(222, 232, 248));
  panel->setPalette(p);
  auto* l = new QVBoxLayout(panel);
  auto* label = new QLabel(panel);
  label->setObjectName(aLabelName);
  label->setWordWrap(true);
  l->addWidget(label);
  aLayout->addWidget(panel);
  return label;
}

QString TrackerTableText(const QTreeWidget* aTree, const std::function<QString(int aRow)>& aFirst) {
  const QChar sep = QLatin1Char(GetSeparCar());
  const QString eol = QStringLiteral("\r\n");
  QStringList header;
  for (int col = 0; col < aTree->columnCount(); ++col) header << aTree->headerItem()->text(col);
  QString out = header.join(sep) + eol;
  for (int i = 0; i < aTree->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = aTree->topLevelItem(i);
    if (item->isHidden()) continue;
    // aFirst gets the row's index in the tree, hidden rows counted: with the second of three rows
    // hidden it is called with 0 and 2.
    QStringList cells{aFirst(i)};
    for (int col = 1; col < aTree->columnCount(); ++col) cells << item->text(col);
    out += cells.join(sep) + eol;
  }
  return out;
}

void CopyTrackerTable(QWidget* aParent, const QString& aText) {
  if (aText.isEmpty()) return;
  QApplication::clipboard()->setText(aText);
  // setText returns no result, so reading the text back is how a refusal is noticed.
  if (QApplication::clipboard()->text() != aText) {
    UiMessages().Tell(aParent, UiText("ShdTrackerTableNotCopied"), UiText("Error", toCapital), mtError);
    return;
  }
  UiMessages().Tell(aParent, UiText("ShadingObjectsCopied", toCapital) + QStringLiteral("\r\n") +
                                 UiText("YouCanPasteThemInEXCEL", toCapital),
                    UiText("Information", toCapital), mtInformation);
}

}  // namespace tarvik::ui
