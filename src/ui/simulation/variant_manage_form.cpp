/*
 * Lets the user rearrange the variants of one project in a list and writes nothing until OK. A
 * button or a drop changes fRows and ShowRows then rebuilds the list from it, while a typed
 * comment goes the other way, from the list into fRows. Positions in the list and in fRows must
 * agree, so rows marked for deletion stay in the list as hidden items. The rows are loaded in the
 * constructor or by LoadUnderProgress. On OK, CanClose turns them into a plan, applies it and lets
 * the dialog close only if that worked.
 */
#include "ui/simulation/variant_manage_form.h"

#include <algorithm>

#include <filesystem>

#include <QAction>
#include <QCheckBox>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/environment/init_var.h"
#include "project/project/project.h"
#include "project/project/variant_files.h"
#include "project/project/variant_manage.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/framework/button_row.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"

namespace tarvik::ui {

namespace {

QString VmQ(const std::string& aText) { return QString::fromStdString(aText); }

// The list of the variants: a row dragged onto another takes its place (above its middle: before it).
// An item list, not the shared model view: Qt's internal move with its drop indicator stands for the drop-mode and
// drop-mark hooks, and the dialog renumbers the variants after each drop.
class TVariantList : public QTreeWidget {
 public:
  // Called with the dragged row and the position it is to have after the move, which is what
  // TVariantManageRows::Move expects.
  std::function<void(int, int)> OnDropped;
  explicit TVariantList(QWidget* aParent) : QTreeWidget(aParent) {
    setDragDropMode(QAbstractItemView::InternalMove);
    setDropIndicatorShown(true);
    setRootIsDecorated(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
  }

 protected:
  // Only works out the target position and leaves the move to OnDropped. QTreeWidget's own handler
  // is not called, since it would shift the items while fRows kept the old order.
  void dropEvent(QDropEvent* aEvent) override {
    const int from = currentIndex().row();
    const QModelIndex at = indexAt(aEvent->position().toPoint());
    // After a move action the view would remove the dragged row itself once the drag ends;
    // IgnoreAction leaves the items to ShowRows.
    aEvent->setDropAction(Qt::IgnoreAction);
    aEvent->accept();
    if (from < 0 || !at.isValid() || at.row() == from) return;
    // Row 1 dropped on row 4 goes to 3 above the middle and to 4 below it. Row 4 dropped on row 1
    // goes to 1 above the middle and to 2 below it. The result can equal the old position, as for
    // row 1 dropped on the upper half of row 2; Move then refuses it.
    int to = at.row();
    const QRect r = visualRect(at);
    const bool below = aEvent->position().toPoint().y() > (r.top() + r.bottom()) / 2;
    // The rows after the dragged one move up by one once it leaves its place.
    if (below && to < from) ++to;
    if (!below && to > from) --to;
    if (OnDropped) OnDropped(from, to);
  }
};

}  // namespace

TVariantManageForm::TVariantManageForm(QWidget* aParent, const std::string& aProjectFile, int aKinds,
                                       const std::string& aRecycleDir, const std::string& aReadOnlyFolder, bool aLoadNow)
    : TFormAnc(aParent, QStringLiteral("VCManageForm")),
      fProjectFile(aProjectFile),
      fKinds(aKinds),
      fRecycleDir(aRecycleDir),
      fReadOnlyFolder(aReadOnlyFolder) {
  setObjectName(QStringLiteral("TVariantManageForm"));
  SetHelpScreen(kVariantManageHelpTopic);
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(this);
  title->setObjectName(QStringLiteral("TitleLabel"));
  SetCaption(title, "UiVmTitle");
  layout->addWidget(title);
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("ActionToolBar"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  layout->addWidget(bar);
  auto add = [this, bar](const char* aName, const char* aKey, std::function<void()> aRun) {
    auto* a = new QAction(this);
    a->setObjectName(QLatin1String(aName));
    SetCaption(a, aKey);
    connect(a, &QAction::triggered, this, std::move(aRun));
    bar->addAction(a);
  };
  add("CopyAction", "UiVmCopy", [this] { OnCopy(); });
  add("RenameAction", "UiVmRename", [this] { OnRename(); });
  add("MoveUpAction", "UiVmMoveUp", [this] { ShowRows(fRows.MoveUp(Current())); });
  add("MoveDownAction", "UiVmMoveDown", [this] { ShowRows(fRows.MoveDown(Current())); });
  bar->addSeparator();
  add("DeleteAction", "UiVmDelete", [this] { OnDelete(); });
  auto* info = new QLabel(this);
  info->setObjectName(QStringLiteral("InfoLabel"));
  info->setWordWrap(true);
  SetCaption(info, "UiVmInfo");
  layout->addWidget(info);
  auto* list = new TVariantList(this);
  list->setObjectName(QStringLiteral("VCVariantsTree"));
  list->setColumnCount(3);
  list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  list->header()->setStretchLastSection(true);
  list->setColumnWidth(0, 44);
  list->setColumnWidth(1, 65);
  list->OnDropped = [this](int aFrom, int aTo) { OnDropped(aFrom, aTo); };
  fList = list;
  layout->addWidget(fList, 1);
  connect(fList, &QTreeWidget::itemSelectionChanged, this, [this] { EnableActions(); });
  // Filling the list raises this signal too, so fFilling keeps ShowRows from feeding its own texts
  // back as edits. Column 2 holds the comment, and the item's position gives the row in fRows.
  connect(fList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* aItem, int aColumn) {
    if (fFilling || aColumn != 2) return;
    fRows.SetComment(fList->indexOfTopLevelItem(aItem), aItem->text(2).toStdString());
  });
  fRenumber = new QCheckBox(this);
  fRenumber->setObjectName(QStringLiteral("ReindexCheckB"));
  SetCaption(fRenumber, "UiVmRenumber");
  layout->addWidget(fRenumber);
  AddButtonRow(layout, brOKCancel | brHelp);
  setMinimumSize(650, 448);
  resize(650, 448);

  if (!aLoadNow) return;
  const std::filesystem::path project(aProjectFile);
  fRows.Load(project.parent_path().string(), project.filename().string(), aKinds, aReadOnlyFolder);
  ShowRows(fRows.Count() > 0 ? 0 : -1);
}

bool TVariantManageForm::LoadUnderProgress() {
  const std::filesystem::path project(fProjectFile);
  TThreadProgressForm progress(parentWidget(), UiText("UiVmLoading"));
  if (OnLoadProgress) OnLoadProgress(progress);
  // The dialog is not shown yet: the worker alone touches the rows till it ends.
  bool complete = false;
  const int result = progress.Run([&](TProgressSink& aSink) {
    // The position counts from 1 and is reported before the file is read: the first of 4 files
    // shows 0.25 and (1/4). A false answer from Update makes Load stop and return false.
    complete = fRows.Load(project.parent_path().string(), project.filename().string(), fKinds, fReadOnlyFolder,
                          [&aSink](int aDone, int aCount, const std::string& aFile) {
                            return aSink.Update(static_cast<double>(aDone) / std::max(aCount, 1),
                                                aFile + " (" + std::to_string(aDone) + "/" + std::to_string(aCount) + ")");
                          });
    return complete;
  });
  // A stopped load can leave some of the variants in fRows, so the list is not filled from them.
  if (result == trAborted || !complete) return false;
  ShowRows(fRows.Count() > 0 ? 0 : -1);
  return true;
}

void TVariantManageForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  const std::filesystem::path p(fProjectFile);
  // "Project <its title> (File <its file>)": the title of the open project when it is this one.
  std::string comment;
  if (const std::shared_ptr<TProjet> open = CurrentProject();
      open && std::filesystem::path(open->NomF).filename() == p.filename())
    comment = open->Comment;
  setWindowTitle(VmQ(T("Project", toCapital) + " " + comment + " (" + T("File", toCapital) + " " +
                     p.filename().string() + ")"));
  fList->setHeaderLabels({QStringLiteral("#"), UiText("UiVmVariant"), UiText("UiVmComment")});
}

QAction* TVariantManageForm::Action(const char* aName) const { return findChild<QAction*>(QLatin1String(aName)); }

// The position in fRows of the selected row, or -1 without a selection; the row operations refuse
// -1.
int TVariantManageForm::Current() const {
  const QList<QTreeWidgetItem*> s = fList->selectedItems();
  return s.isEmpty() ? -1 : fList->indexOfTopLevelItem(s.front());
}

void TVariantManageForm::SelectRow(int aRow) {
  fList->clearSelection();
  if (QTreeWidgetItem* item = fList->topLevelItem(aRow)) {
    fList->setCurrentItem(item);
    item->setSelected(true);
  }
  // Called directly as well, because selecting row -1 may change no selection, and then no signal
  // would refresh the buttons.
  EnableActions();
}

void TVariantManageForm::ShowRows(int aSelect) {
  fFilling = true;
  fList->clear();
  int position = 0;
  for (const TManagedVariant& v : fRows.Rows()) {
    auto* item = new QTreeWidgetItem(fList);
    item->setText(0, QString::number(position++));
    item->setText(1, VmQ(std::filesystem::path(v.Row.File).extension().string().substr(1)));
    item->setText(2, VmQ(v.Row.Comment));
    // A read-only row is disabled, so a click cannot select it, and it can be neither dragged nor
    // edited.
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    if (!v.Row.ReadOnly) flags |= Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    else flags &= ~Qt::ItemIsEnabled;
    item->setFlags(flags);
    item->setHidden(v.Row.Deleted);
  }
  fFilling = false;
  SelectRow(aSelect);
}

void TVariantManageForm::EnableActions() {
  const int row = Current();
  // CanDelete is stricter than Editable: the last visible row can still be copied or renamed. The
  // names below must be ones given to add in the constructor, as findChild returns null for
  // others.
  const bool editable = fRows.Editable(row);
  for (const char* name : {"CopyAction", "RenameAction", "MoveUpAction", "MoveDownAction"}) Action(name)->setEnabled(editable);
  Action("DeleteAction")->setEnabled(fRows.CanDelete(row));
}

void TVariantManageForm::OnCopy() {
  const int row = fRows.Copy(Current());
  if (row >= 0) ShowRows(row);
}

// Changes the comment, not the file name: the editor opens on column 2, and its text reaches
// SetComment through itemChanged.
void TVariantManageForm::OnRename() {
  const int row = Current();
  if (!fRows.Editable(row)) return;
  fList->editItem(fList->topLevelItem(row), 2);
}

void TVariantManageForm::OnDelete() { ShowRows(fRows.Delete(Current())); }

// Move refuses a read-only row at either end and a drop that changes nothing; the list then stays
// as it is.
void TVariantManageForm::OnDropped(int aFrom, int aTo) {
  if (fRows.Move(aFrom, aTo)) ShowRows(aTo);
}

// OK closes without writing when nothing changed, unless renumbering is ticked, which is a change
// in itself. mrNone keeps the dialog open with fRows untouched, so the user can correct the list
// and press OK again.
int TVariantManageForm::CanClose() {
  const bool renumber = fRenumber->isChecked();
  if (!fRows.Changed() && !renumber) return mrOk;
  QString deleted;
  int n = 0;
  for (const TManagedVariant& v : fRows.Rows())
    if (v.Row.Deleted) {
      ++n;
      deleted += QStringLiteral("\n") + VmQ(std::filesystem::path(v.Row.File).extension().string().substr(1)) +
                 QStringLiteral(" - \"") + VmQ(v.Row.Comment) + QStringLiteral("\"");
    }
  // No keeps the dialog open with every change: the user may take the deletion back or cancel.
  if (n > 0 && !UiMessages().Ask(this, UiText(n == 1 ? "UiVmDeleteOne" : "UiVmDeleteSeveral") + QStringLiteral("\n") + deleted,
                                 UiText("Warning", toCapital)))
    return mrNone;
  const std::string first = fKinds == kVariantMeas ? "CM0" : "VC0";
  // Plan hands over the rows in list order, the deleted ones included and marked. A warning keeps
  // the dialog open just as an error does.
  if (const tErrorRec r = ApplyVariantManagement(fRows.Plan(renumber), first, fRecycleDir); r.HasErrorOrWarning()) {
    UiMessages().Tell(this, UiText("UiVmFailed") + QStringLiteral("\n") + VmQ(r.EMessage), UiText("Error", toCapital), mtError);
    return mrNone;
  }
  // The variant the preferences remember as used last is gone: nothing is remembered rather than another one.
  if (InitVar && InitVar->LastVCalcul > 0) {
    // The plan was a copy, so the deletion marks in fRows still hold after it is applied.
    // DeletedNumbers counts from 1, which leaves 0 free to mean that no variant is remembered.
    const std::vector<int> gone = fRows.DeletedNumbers();
    if (std::find(gone.begin(), gone.end(), InitVar->LastVCalcul) != gone.end()) InitVar->LastVCalcul = 0;
  }
  return mrOk;
}

}  // namespace tarvik::ui
