/*
 * Lets the user change parameters in a tree of category and value lines, working on fParams, a
 * copy of the program's table. Execute refreshes that copy, then SetTextLanguage builds the
 * category list and fills the tree. A click reaches OnItemClicked, which gives a default back or
 * opens the value cell; the committed text reaches OnItemChanged, which stores it and redraws the
 * line through ShowRow. fChanged records that a value was set and makes reject ask before leaving.
 * OnAccepted hands the copy to the program and may write the modification file.
 */
#include "ui/framework/param_edit_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/framework/button_row.h"
#include "ui/framework/param_edit_rules.h"
#include "ui/framework/png_image_list.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "util/core/runtime_env.h"

namespace tarvik::ui {

namespace {
// The order is that of the header labels in SetTextLanguage; a column added or moved here has to
// follow there and in setColumnCount.
enum tParamColumn { pcDescription = 0, pcNumber = 1, pcValue = 2, pcUnit = 3, pcDefault = 4 };
constexpr int kIdentRole = Qt::UserRole + 1;  // the parameter of a line; none on a category line

// Rows of a fixed height, each cell framed by light grid lines.
class TGridRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The height ignores the content, which is what lets the constructor turn on
  // setUniformRowHeights.
  QSize sizeHint(const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override {
    return {QStyledItemDelegate::sizeHint(aOption, aIndex).width(), TParamEditForm::kRowHeight};
  }
  // The base class draws the cell first so that the lines lie on top of it. Drawing just the
  // bottom and right edges is enough, as the cells above and to the left supply the other two. The
  // view uses the same painter for further cells, so the pen is put back.
  void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override {
    QStyledItemDelegate::paint(aPainter, aOption, aIndex);
    aPainter->save();
    aPainter->setPen(QColor(Qt::lightGray));
    const QRect r = aOption.rect;
    aPainter->drawLine(r.bottomLeft(), r.bottomRight());
    aPainter->drawLine(r.topRight(), r.bottomRight());
    aPainter->restore();
  }
};

// kAllCategories is handled first because -1 is not a TParamTitle and must not reach the cast.
QString CategoryText(int aCategory) {
  if (aCategory == kAllCategories) return UiText("AllCategories");
  return UiText("ParamCat_" + std::string(ParamTitleName(static_cast<TParamTitle>(aCategory))));
}
}  // namespace

// Builds and connects the widgets without any text or value: captions come from SetTextLanguage,
// which finds several labels by the object names given here, and the parameters come from Execute.
TParamEditForm::TParamEditForm(QWidget* aParent, TParamTitleSet aCategories)
    : TFormAnc(aParent, QStringLiteral("ParamEditForm")), fCategories(aCategories) {
  setObjectName(QStringLiteral("ParamEditForm"));
  SetHelpScreen(kParamEditHelpScreen);
  // Without an administration folder the name stays empty, and OnAccepted then writes no file. The
  // two parts are joined as they are, so AdminPath has to end with its separator.
  ModifFile = RuntimeEnv().AdminPath.empty() ? std::string() : RuntimeEnv().AdminPath + "Param_Modif.dat";
  auto* layout = new QVBoxLayout(this);
  auto* title = new QHBoxLayout;
  auto* titleImage = new QLabel(this);
  titleImage->setObjectName(QStringLiteral("TitleImage"));
  titleImage->setPixmap(Icons16().ImageOfName(QStringLiteral("Params")));
  auto* titleLabel = new QLabel(this);
  titleLabel->setObjectName(QStringLiteral("TitleLabel"));
  QFont big = titleLabel->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.3);
  titleLabel->setFont(big);
  auto* warning = new QLabel(this);
  warning->setObjectName(QStringLiteral("WarningLabel"));
  warning->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  warning->setWordWrap(true);
  title->addWidget(titleImage);
  title->addWidget(titleLabel);
  title->addWidget(warning, 1);
  layout->addLayout(title);
  // The title row stands apart from the filters under it.
  auto* titleLine = new QFrame(this);
  titleLine->setObjectName(QStringLiteral("TitleBevel"));
  titleLine->setFrameShape(QFrame::HLine);
  titleLine->setFrameShadow(QFrame::Sunken);
  layout->addWidget(titleLine);
  auto* filters = new QHBoxLayout;
  auto* categoryLabel = new QLabel(this);
  categoryLabel->setObjectName(QStringLiteral("CategoryLabel"));
  fCategory = new QComboBox(this);
  fCategory->setObjectName(QStringLiteral("CategoryComboB"));
  fCategory->setMaxVisibleItems(12);
  categoryLabel->setBuddy(fCategory);
  fModifiedOnly = new QCheckBox(this);
  fModifiedOnly->setObjectName(QStringLiteral("ModifiedOnlyCBox"));
  auto* searchLabel = new QLabel(this);
  searchLabel->setObjectName(QStringLiteral("SearchLabel"));
  fSearch = new QLineEdit(this);
  fSearch->setObjectName(QStringLiteral("SearchEdit"));
  fSearch->setClearButtonEnabled(true);
  searchLabel->setBuddy(fSearch);
  auto* reset = new QToolButton(this);
  reset->setObjectName(QStringLiteral("ResetFilterBtn"));
  reset->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
  filters->addWidget(categoryLabel);
  filters->addWidget(fCategory, 1);
  filters->addWidget(fModifiedOnly);
  filters->addSpacing(12);
  filters->addWidget(searchLabel);
  filters->addWidget(fSearch, 1);
  filters->addWidget(reset);
  layout->addLayout(filters);
  // A plain tree widget: its rows are narrowed by the category, search and modified-only boxes above, not column
  // filters, and a click edits the value cell itself (or gives the default back in the last column).
  fTree = new QTreeWidget(this);
  fTree->setObjectName(QStringLiteral("ParamsTree"));
  fTree->setColumnCount(5);
  // setItemDelegate does not take ownership; the tree as parent deletes the delegate.
  fTree->setItemDelegate(new TGridRowDelegate(fTree));
  fTree->setUniformRowHeights(true);
  fTree->setIconSize(QSize(16, 16));  // the program's 16-pixel icons
  fTree->setSelectionBehavior(QAbstractItemView::SelectRows);
  fTree->setEditTriggers(QAbstractItemView::NoEditTriggers);  // a click starts the edit of the value itself
  fTree->header()->setStretchLastSection(false);
  fTree->setColumnWidth(pcDescription, 410);
  fTree->setColumnWidth(pcValue, 75);
  fTree->setColumnWidth(pcUnit, 70);
  layout->addWidget(fTree, 1);
  fSave = new QCheckBox(this);
  fSave->setObjectName(QStringLiteral("SaveCheckB"));
  fSave->setChecked(true);
  layout->addWidget(fSave);
  AddButtonRow(layout, brOKCancel | brHelp);
  resize(770, 661);
  setMinimumSize(770, 400);

  connect(fCategory, &QComboBox::currentIndexChanged, this, [this] { FillTree(); });
  connect(fModifiedOnly, &QCheckBox::toggled, this, [this] { FillTree(); });
  connect(fSearch, &QLineEdit::textChanged, this, [this] { FillTree(); });
  // QLineEdit sends textChanged only when its text differs, so with an already empty box clear()
  // refills nothing and the second call does it.
  connect(reset, &QToolButton::clicked, this, [this] {
    fSearch->clear();  // refills
    FillTree();
  });
  connect(fTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* aItem, int aColumn) {
    OnItemClicked(aItem, aColumn);
  });
  connect(fTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* aItem, int aColumn) {
    OnItemChanged(aItem, aColumn);
  });
}

// The copy comes before SetTextLanguage, which reads the categories and lines out of fParams. A
// value given to EditValue before this call is overwritten by the copy, so it has to be set while
// the dialog runs.
int TParamEditForm::Execute() {
  fChanged = false;
  fParams.CopyInst(GlobalParams());
  SetTextLanguage();
  return TFormAnc::Execute();
}

// A value set from outside is taken as one typed in: the callers (the pre-sizing cost dialogs) enter a user's
// value through it, so it keeps the limits a typed value keeps and counts as a change, and Cancel asks before it
// is dropped rather than losing it without a word.
void TParamEditForm::EditValue(TParamIdent aIdent, double aValue) {
  // The limits are put in order first because std::clamp requires the lower one first: with MinVal
  // 5 and MaxVal 2, a value of 9 is kept at 5. An unknown parameter sets nothing and leaves
  // fChanged alone.
  if (const TParam* p = fParams.Find(aIdent)) {
    fParams.SetVal(aIdent, std::clamp(aValue, std::min(p->MinVal, p->MaxVal), std::max(p->MinVal, p->MaxVal)));
    fChanged = true;
  }
  FillTree();
}

void TParamEditForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  SetCaption(this, "HiddenParameters");
  SetCaption(findChild<QLabel*>(QStringLiteral("TitleLabel")), "HiddenParameters");
  SetCaption(findChild<QLabel*>(QStringLiteral("WarningLabel")), "ParamsExpertsOnly");
  SetCaption(fModifiedOnly, "ParamsShowModifiedOnly");
  SetCaption(findChild<QLabel*>(QStringLiteral("CategoryLabel")), {"Category", toCapital});
  SetCaption(findChild<QLabel*>(QStringLiteral("SearchLabel")), {"Search", toCapital});
  SetCaption(fSave, "ParamsSaveSession");
  fTree->setHeaderLabels({UiText("Description", toCapital), QStringLiteral("#"), UiText("Value", toCapital),
                          UiText("Unit", toCapital), UiText("Default", toCapital)});
  // The category list again in the current language, the choice kept.
  const int chosen = fCategory->currentData().isValid() ? fCategory->currentData().toInt() : kAllCategories - 1;
  {
    // Clearing and adding would each change the current index and refill the tree; it is filled
    // once, after the block.
    const QSignalBlocker quiet(fCategory);
    fCategory->clear();
    for (int c : ParamCategoryEntries(fParams, fCategories)) fCategory->addItem(CategoryText(c), c);
    const int at = fCategory->findData(chosen);
    fCategory->setCurrentIndex(at >= 0 ? at : 0);
  }
  FillTree();
}

// Builds the tree again from fParams and the filters, so item pointers kept from before are
// dangling afterwards. ParamTreeRows decides which lines there are, and ShowRow writes the cells.
void TParamEditForm::FillTree() {
  fFilling = true;
  const QSignalBlocker quiet(fTree);
  fTree->setUpdatesEnabled(false);
  fTree->clear();
  // An empty category list counts as all categories; ParamTreeRows still holds back those outside
  // fCategories.
  const int entry = fCategory->currentData().isValid() ? fCategory->currentData().toInt() : kAllCategories;
  QTreeWidgetItem* category = nullptr;
  for (const TParamTreeRow& row :
       ParamTreeRows(fParams, entry, fCategories, fModifiedOnly->isChecked(), fSearch->text().toStdString())) {
    if (row.IsCategory) {
      category = new QTreeWidgetItem(fTree, {CategoryText(row.Category)});
      QFont bold = category->font(pcDescription);
      bold.setBold(true);
      category->setFont(pcDescription, bold);
      // Spanning and expanding are kept by the view, so they work only on an item already in the
      // tree; hence fTree is given as its parent at creation.
      category->setFirstColumnSpanned(true);
      category->setExpanded(true);
      continue;
    }
    // The parent is never null: ParamTreeRows puts a category line before the parameter lines that
    // belong to it.
    auto* item = new QTreeWidgetItem(category);
    // The click and change handlers find the parameter through this number, and a category line is
    // recognised by not having one.
    item->setData(pcDescription, kIdentRole, static_cast<int>(row.Param));
    ShowRow(item);
  }
  fTree->setUpdatesEnabled(true);
  fFilling = false;
}

// Writes a parameter line from fParams, for the first fill as well as after a click or an edit, so
// the cells show the stored value rather than the typed one.
void TParamEditForm::ShowRow(QTreeWidgetItem* aItem) {
  const TParam* p = fParams.Find(static_cast<TParamIdent>(aItem->data(pcDescription, kIdentRole).toInt()));
  if (p == nullptr) return;
  // setText would otherwise send itemChanged and lead back into OnItemChanged, which calls this
  // method. The blocker restores the earlier state, so one already held by FillTree stays in
  // force.
  const QSignalBlocker quiet(fTree);
  aItem->setText(pcDescription, QString::fromStdString(p->Caption));
  aItem->setText(pcNumber, QString::number(p->Id));
  aItem->setTextAlignment(pcNumber, Qt::AlignRight | Qt::AlignVCenter);
  aItem->setText(pcValue, QString::fromStdString(ParamValueText(*p, p->ActualVal)));
  aItem->setTextAlignment(pcValue, Qt::AlignRight | Qt::AlignVCenter);
  aItem->setText(pcUnit, QString::fromStdString(p->UnitCaption));
  QFont f = aItem->font(pcValue);
  // Set both ways, so that a value given back to its default loses its bold again.
  f.setBold(!p->IsDefault());
  aItem->setFont(pcValue, f);
  // A picture, not a check box: the user does not tick a value back to its default, a click on a changed one
  // gives it back and a click on a default one edits it.
  aItem->setIcon(pcDefault, Icons16().IconOfName(p->IsDefault() ? QStringLiteral("Checked") : QStringLiteral("Unchecked")));
  aItem->setToolTip(pcDefault, QString::fromStdString(ParamValueText(*p, p->DefaultVal)));
  // The edit flag covers the whole line, but with no edit triggers an editor opens only through
  // editItem, which OnItemClicked calls for the value column.
  aItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
}

void TParamEditForm::OnItemClicked(QTreeWidgetItem* aItem, int aColumn) {
  const QVariant ident = aItem->data(pcDescription, kIdentRole);
  if (!ident.isValid()) return;  // a category line
  const TParam* p = fParams.Find(static_cast<TParamIdent>(ident.toInt()));
  if (p == nullptr) return;
  // A "Default" cell whose value already is the default falls through to the edit below.
  if (aColumn == pcDefault && !p->IsDefault()) {
    fParams.SetVal(p->ParamIdent, p->DefaultVal);
    fChanged = true;
    ShowRow(aItem);
    return;
  }
  // The value cell opens whichever column was clicked.
  fTree->editItem(aItem, pcValue);
}

// Takes the text left by the cell editor. With limits 0 and 10, a typed 12 is stored as 10 and the
// line shows 10; a text that is no number leaves the stored value as it was.
void TParamEditForm::OnItemChanged(QTreeWidgetItem* aItem, int aColumn) {
  if (fFilling || aColumn != pcValue) return;
  const QVariant ident = aItem->data(pcDescription, kIdentRole);
  if (!ident.isValid()) return;
  const TParam* p = fParams.Find(static_cast<TParamIdent>(ident.toInt()));
  if (p == nullptr) return;
  // Find gives read access only, so the text is applied to a copy and the result goes into the
  // table through SetVal.
  TParam edited = *p;
  if (ApplyParamText(edited, aItem->text(pcValue).trimmed().toStdString())) {
    fParams.SetVal(p->ParamIdent, edited.ActualVal);
    fChanged = true;
  }
  ShowRow(aItem);  // a refused text gives way to the value, a kept one shows within its limits
}

// There is nothing to hold back on closing, since typed values were brought within their limits on
// entry.
int TParamEditForm::CanClose() { return mrOk; }

// The program's table takes the values before the file is written, so a failed write is reported
// but the changes still hold for this session.
void TParamEditForm::OnAccepted() {
  SetGlobalParams(fParams);
  if (fSave->isChecked() && !ModifFile.empty()) {
    const tErrorRec rec = fParams.WriteModifs(ModifFile);
    if (rec.HasErrorOrWarning())
      UiMessages().Tell(this, QString::fromStdString(rec.EMessage.empty() ? rec.FullMessage(0) : rec.EMessage),
                        {}, mtError);
  }
}

// fChanged stays set when a value is changed and then put back by hand, so the question comes even
// then. Without changes the dialog closes at once.
void TParamEditForm::reject() {
  if (fChanged) {
    switch (UiMessages().AskOrCancel(this, UiText("DoYouWantKeepModif"), UiText("Warning", toCapital))) {
      // accept() ends the dialog by the OK path; returning keeps the base class from rejecting it
      // as well.
      case tUiAnswer::Yes: accept(); return;
      case tUiAnswer::Cancel: return;
      case tUiAnswer::No: break;
    }
  }
  TFormAnc::reject();
}

}  // namespace tarvik::ui
