#include "ui/framework/result_var_selector.h"

#include <algorithm>
#include <set>

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTreeWidget>

#include "base/environment/init_var.h"
#include "simvars/var_simul_list.h"
#include "ui/framework/file_dialogs.h"
#include "ui/framework/result_var_rules.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "util/core/log.h"

namespace tarvik::ui {

namespace {
constexpr int kVarIdentRole = Qt::UserRole;
TVarIdent IdentOf(const QTreeWidgetItem* aItem) { return static_cast<TVarIdent>(aItem->data(0, kVarIdentRole).toInt()); }
TVarIdent IdentOf(const QListWidgetItem* aItem) { return static_cast<TVarIdent>(aItem->data(kVarIdentRole).toInt()); }
}  // namespace

TResultVarSelector::TResultVarSelector(QTreeWidget* aTree, QListWidget* aList, QLabel* aCount)
    : QObject(aTree), fTree(aTree), fList(aList), fCount(aCount) {
  fTree->setColumnCount(2);
  fTree->header()->setStretchLastSection(true);
  fTree->setColumnWidth(0, 140);
  connect(fTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* i, int c) { OnItemChanged(i, c); });
  // A double click toggles the variable.
  connect(fTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* i, int) {
    SetChecked(i, i->checkState(0) != Qt::Checked);
  });
  fList->setDragDropMode(QAbstractItemView::InternalMove);
  fList->setDefaultDropAction(Qt::MoveAction);
  fList->setSelectionMode(QAbstractItemView::SingleSelection);
  fList->viewport()->installEventFilter(this);
  SetTextLanguage();
}

void TResultVarSelector::SetTextLanguage() {
  fTree->setHeaderLabels({UiText("VariablesInSimulation"), UiText("VariableName")});
  ShowCount();
}

void TResultVarSelector::ShowCount() {
  if (fCount != nullptr) fCount->setText(QString::number(GetNVar()) + QLatin1Char(' ') + UiText("VariablesToBeStored"));
}

void TResultVarSelector::InitializeTree(const TVarSimulList& aVarList) {
  const QSignalBlocker block(fTree);
  fTree->clear();
  fList->clear();
  const bool showAll = InitVar && InitVar->ShowAllVariables;
  for (const TResultVarGroup& g : OfferedResultVars(aVarList, showAll)) {
    auto* heading = new QTreeWidgetItem(fTree);
    heading->setText(0, QString::fromStdString(VarIdentToStr(g.Heading.Ident)));
    heading->setText(1, QString::fromStdString(g.Heading.Label));
    heading->setData(0, kVarIdentRole, static_cast<int>(g.Heading.Ident));
    if (InsertBeforeSelected) {
      heading->setFlags(heading->flags() & ~Qt::ItemIsUserCheckable);
    } else {
      heading->setFlags(heading->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
      heading->setCheckState(0, Qt::Unchecked);
    }
    for (const TResultVarEntry& v : g.Vars) {
      auto* item = new QTreeWidgetItem(heading);
      item->setText(0, QString::fromStdString(VarIdentToStr(v.Ident)));
      item->setText(1, QString::fromStdString(v.Label));
      item->setToolTip(1, item->text(1));
      item->setData(0, kVarIdentRole, static_cast<int>(v.Ident));
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(0, Qt::Unchecked);
    }
  }
  fTree->collapseAll();
  ShowCount();
}

void TResultVarSelector::ForEachVar(const std::function<void(QTreeWidgetItem*)>& aStep) const {
  for (int g = 0; g < fTree->topLevelItemCount(); ++g) {
    QTreeWidgetItem* heading = fTree->topLevelItem(g);
    for (int i = 0; i < heading->childCount(); ++i) aStep(heading->child(i));
  }
}

QTreeWidgetItem* TResultVarSelector::VarItem(TVarIdent aIdent) const {
  QTreeWidgetItem* found = nullptr;
  ForEachVar([&](QTreeWidgetItem* i) {
    if (found == nullptr && IdentOf(i) == aIdent) found = i;
  });
  return found;
}

void TResultVarSelector::SetChecked(QTreeWidgetItem* aItem, bool aOn) {
  if (aItem != nullptr) aItem->setCheckState(0, aOn ? Qt::Checked : Qt::Unchecked);
}

void TResultVarSelector::OnItemChanged(QTreeWidgetItem* aItem, int aColumn) {
  if (aColumn != 0 || aItem->parent() == nullptr) return;  // a heading's state follows its variables
  const TVarIdent ident = IdentOf(aItem);
  // Found by the variable itself, not by its caption: two variables may share a label.
  int row = -1;
  for (int r = 0; r < fList->count() && row < 0; ++r)
    if (IdentOf(fList->item(r)) == ident) row = r;
  if (aItem->checkState(0) == Qt::Checked && row < 0) {
    auto* item = new QListWidgetItem(aItem->text(1));
    item->setData(kVarIdentRole, static_cast<int>(ident));
    item->setToolTip(aItem->text(0));
    const int before = InsertBeforeSelected && !fSetting && fList->currentItem() != nullptr &&
                               fList->currentItem()->isSelected()
                           ? fList->currentRow()
                           : fList->count();
    fList->insertItem(before, item);
  } else if (aItem->checkState(0) != Qt::Checked && row >= 0) {
    delete fList->takeItem(row);
  }
  ShowCount();
}

void TResultVarSelector::SetSelection(const TVarIdentSet& aSelectedVars) {
  fList->clear();
  fSetting = true;
  ForEachVar([this](QTreeWidgetItem* i) { SetChecked(i, false); });
  for (TVarIdent v : aSelectedVars) SetChecked(VarItem(v), true);
  fSetting = false;
  ShowCount();
}

TVarIdentSet TResultVarSelector::GetVarIdents() const {
  TVarIdentSet result;
  for (int r = 0; r < fList->count(); ++r) result.push_back(IdentOf(fList->item(r)));
  return result;
}

int TResultVarSelector::GetNVar() const { return fList->count(); }

void TResultVarSelector::ExpandAll() { fTree->expandAll(); }
void TResultVarSelector::CollapseAll() { fTree->collapseAll(); }

void TResultVarSelector::SelectAll() {
  for (int g = 0; g < fTree->topLevelItemCount(); ++g) SetChecked(fTree->topLevelItem(g), true);
}
void TResultVarSelector::UnselectAll() {
  for (int g = 0; g < fTree->topLevelItemCount(); ++g) SetChecked(fTree->topLevelItem(g), false);
}

void TResultVarSelector::MoveChosen(int aFrom, int aTo) {
  if (aFrom < 0 || aFrom >= fList->count() || aFrom == aTo) return;
  QListWidgetItem* item = fList->takeItem(aFrom);
  const int to = aTo < 0 || aTo >= fList->count() + 1 ? fList->count() : aTo;
  fList->insertItem(to, item);
  fList->setCurrentItem(item);
}

bool TResultVarSelector::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == fList->viewport() && aEvent->type() == QEvent::MouseButtonPress) {
    const auto* e = static_cast<QMouseEvent*>(aEvent);
    if (e->button() == Qt::RightButton) {
      // A right click takes the variable out of the choice.
      if (QListWidgetItem* item = fList->itemAt(e->position().toPoint())) SetChecked(VarItem(IdentOf(item)), false);
      return true;
    }
  }
  return QObject::eventFilter(aWatched, aEvent);
}

QString TResultVarSelector::Choose(QWidget* aParent, bool aSave) {
  const QString folder = QString::fromStdString(ResultVarTemplateFolder());
  if (ChooseFile) return ChooseFile(aSave, aSave ? folder + QLatin1Char('/') + QLatin1String(kResultVarTemplateName) : folder);
  if (aSave) {
    TCustomSaveDialogVista d(aParent);
    d.Title = UiText("SaveResultVariables");
    d.DefaultFolder = folder;
    d.FileName = QLatin1String(kResultVarTemplateName);
    d.FileTypes = QStringLiteral("Var file (*.rvt)");
    d.DefaultExtension = QStringLiteral("rvt");
    return d.Execute() ? d.FileName : QString();
  }
  TCustomOpenDialogVista d(aParent);
  d.Title = UiText("LoadResultVariablesTemplate");
  d.DefaultFolder = folder;
  d.FileTypes = QStringLiteral("Var filter (*.rvt)");
  return d.Execute() ? d.FileName : QString();
}

bool TResultVarSelector::SaveAsTemplate(QWidget* aParent) {
  const QString path = Choose(aParent, true);
  if (path.isEmpty()) return false;
  TVarIdentSet ticked;
  ForEachVar([&](QTreeWidgetItem* i) {
    if (i->checkState(0) == Qt::Checked) ticked.push_back(IdentOf(i));
  });
  const tErrorRec r = WriteResultVarTemplate(path.toStdString(), ticked);
  if (r.HasErrorOrWarning()) {
    UiMessages().Tell(aParent, QString::fromStdString(r.EMessage), UiText("Error", toCapital), mtWarning);
    return false;
  }
  return true;
}

bool TResultVarSelector::LoadFromTemplate(QWidget* aParent) {
  const QString path = Choose(aParent, false);
  if (path.isEmpty()) return false;
  std::vector<std::string> names;
  const tErrorRec r = ReadResultVarTemplate(path.toStdString(), names);
  if (r.HasErrorOrWarning()) {
    WriteLogMsg(r.EMessage, "TResultVarSelector", "ReadRVT", ltErr);
    UiMessages().Tell(aParent, QString::fromStdString(r.EMessage), UiText("Error", toCapital), mtWarning);
    return false;
  }
  std::set<TVarIdent> wanted;
  for (const std::string& n : names)
    if (const TVarIdent v = StrToVarIdent(n); v != viNone) wanted.insert(v);
  fList->clear();
  ForEachVar([this](QTreeWidgetItem* i) { SetChecked(i, false); });
  ForEachVar([&](QTreeWidgetItem* i) {
    if (wanted.contains(IdentOf(i))) SetChecked(i, true);
  });
  ShowCount();
  return true;
}

}  // namespace tarvik::ui
