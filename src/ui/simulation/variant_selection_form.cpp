/*
 * Shows projects as top-level items with their variants as children, and gives back the path of
 * the one variant chosen. Expanding a project runs FillVariants, which reads its variants at that
 * moment. Having a parent item is what marks an item as a variant: UpdateOk, the Enter and
 * double-click handlers and CanClose all test for it. CanClose moves the path from the selected
 * item into fSelected, so SelectedFile and SelectedPath are empty until a choice has been
 * accepted.
 */
#include "ui/simulation/variant_selection_form.h"

#include <filesystem>
#include <utility>

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/framework/button_row.h"
#include "ui/session/variant_selection_rules.h"

namespace tarvik::ui {

namespace {
// Column 0 of a variant item carries the variant's path under this role; project items carry none.
constexpr int kPathRole = Qt::UserRole;
}  // namespace

TVCalculSelectionForm::TVCalculSelectionForm(QWidget* aParent, std::vector<std::string> aFolders, tSystemType aKind,
                                             const std::string& aCurrent, bool aForComparison)
    : TFormAnc(aParent, QStringLiteral("VCalculSelectionForm")), fFolders(std::move(aFolders)), fKind(aKind) {
  setObjectName(QStringLiteral("TVCalculSelectionForm"));
  SetHelpScreen(kVariantSelectionHelpTopic);
  SetCaption(this, aForComparison ? TTextKey("ProjectVariantSelForComparison", toCapital) : TTextKey("VcsWindowTitle"));
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(this);
  title->setObjectName(QStringLiteral("TitleLabel"));
  SetCaption(title, "VcsSelectVariant");
  layout->addWidget(title);
  auto* info = new QLabel(this);
  info->setObjectName(QStringLiteral("InfoLabel"));
  info->setWordWrap(true);
  SetCaption(info, aForComparison ? "ProjectVariantSelForComparisonInfo" : "VcsHelpSelectVariant");
  layout->addWidget(info);
  // A plain tree widget without header: projects and their variants to choose, read only.
  fTree = new QTreeWidget(this);
  fTree->setObjectName(QStringLiteral("VCalculTreeView"));
  fTree->setHeaderHidden(true);
  fTree->installEventFilter(this);
  layout->addWidget(fTree, 1);
  AddButtonRow(layout, brOKCancel | brHelp);
  setMinimumSize(700, 500);
  resize(700, 500);

  for (const TSelectableProject& p : SelectableProjects(fFolders, fKind, aCurrent)) {
    // The text is also the key by which FillVariants looks the project up, so it has to stay the
    // bare project name.
    auto* item = new QTreeWidgetItem(fTree, {QString::fromStdString(p.Name)});
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // Its variants are read when it opens.
    item->setChildIndicatorPolicy(p.HasVariants ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicator);
  }
  // Connected before the current project is expanded below, since that expansion is what fills in
  // its variants.
  connect(fTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* aItem) { FillVariants(aItem); });
  connect(fTree, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateOk(); });
  connect(fTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* aItem, int) {
    if (aItem->parent() != nullptr) accept();
  });
  // The current project comes first, open.
  if (!aCurrent.empty() && fTree->topLevelItemCount() > 0 &&
      fTree->topLevelItem(0)->text(0).toStdString() == std::filesystem::path(aCurrent).stem().string())
    fTree->topLevelItem(0)->setExpanded(true);
  UpdateOk();
}

void TVCalculSelectionForm::FillVariants(QTreeWidgetItem* aProject) {
  if (aProject->parent() != nullptr) return;
  // While the tree's signals are held, closing the other projects and replacing the children runs
  // none of the handlers connected in the constructor.
  const QSignalBlocker block(fTree);
  // One project open at a time: the others close, and a project opened again reads its variants again.
  for (int i = 0; i < fTree->topLevelItemCount(); ++i)
    if (QTreeWidgetItem* other = fTree->topLevelItem(i); other != aProject) other->setExpanded(false);
  // takeChildren hands the old items to the caller, who must delete them. Without this step a
  // project opened again would list its variants twice.
  qDeleteAll(aProject->takeChildren());
  for (const TSelectableVariant& v : SelectableVariants(fFolders, aProject->text(0).toStdString(), fKind)) {
    auto* item = new QTreeWidgetItem(aProject, {QString::fromStdString(v.Text)});
    item->setData(0, kPathRole, QString::fromStdString(v.Path));
  }
  // A project that turns out to have no variants loses its expand mark.
  aProject->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void TVCalculSelectionForm::UpdateOk() {
  const QList<QTreeWidgetItem*> s = fTree->selectedItems();
  if (QPushButton* ok = ButtonRow()->OkButton()) ok->setEnabled(!s.isEmpty() && s.front()->parent() != nullptr);
}

bool TVCalculSelectionForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // Enter on a variant chooses it; on a project it does nothing (the project opens with the arrow keys).
  if (aWatched == fTree && aEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(aEvent)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      const QList<QTreeWidgetItem*> s = fTree->selectedItems();
      if (!s.isEmpty() && s.front()->parent() != nullptr) accept();
      // Both keys end here, on a project too: passed on, Enter could press the dialog's default
      // button.
      return true;
    }
  }
  return TFormAnc::eventFilter(aWatched, aEvent);
}

// Keeps the last part of the path only: a path ending in MyProject.VC2 gives MyProject.VC2.
std::string TVCalculSelectionForm::SelectedFile() const {
  return std::filesystem::path(fSelected).filename().string();
}

int TVCalculSelectionForm::CanClose() {
  const QList<QTreeWidgetItem*> s = fTree->selectedItems();
  // The same test as in UpdateOk, made again at the moment of closing: without a variant, mrNone
  // keeps the dialog open and fSelected as it was.
  if (s.isEmpty() || s.front()->parent() == nullptr) return mrNone;
  fSelected = s.front()->data(0, kPathRole).toString().toStdString();
  return mrOk;
}

}  // namespace tarvik::ui
