#include "ui/shading/dialogs/object_selection_form.h"
#include "ui/shading/dialogs/tracker_list.h"
#include "ui/shading/editor/shd_object_icons.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QStyledItemDelegate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QRegularExpression>
#include <QPushButton>
#include <QKeyEvent>
#include <QShowEvent>
#include <QSortFilterProxyModel>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "shading/building/building_object.h"
#include "shading/fields/dome_field.h"
#include "shading/fields/rect_field.h"
#include "shading/scene/shd_scene.h"
#include "ui/framework/button_row.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/filter_tree.h"
#include "ui/framework/popup_form.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_prefs.h"
#include "ui/framework/ui_text.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/text/separated_fields.h"

namespace tarvik::ui {

namespace {
constexpr int kSortRole = Qt::UserRole + 1;
// "Yes" in any language, as Copy writes it.
// The text of aKey in any language of the program.
bool KeyInAnyLanguage(const QString& aText, const char* aKey) {
  for (int lg = lgNone; lg <= lgJapanese; ++lg)
    if (aText.compare(QString::fromStdString(T(aKey, toCapital, false, static_cast<tLanguage>(lg))), Qt::CaseInsensitive) == 0)
      return true;
  return false;
}
constexpr quintptr kTop = 0;
QString SelQ(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// The scene's objects as rows: each top-level row an object, its rectangles or parts below it. Nothing but the
// object references is kept; the cells are read from the objects.
class TObjSelModel final : public QAbstractItemModel {
 public:
  struct TTop {
    TObjSelRow Row;
    std::vector<TObjSelRow> Children;
  };

  void Fill(const TShdScene& aScene, const tObjPVTypeSet& aKinds, const std::vector<const TShdObject*>& aExcluded) {
    beginResetModel();
    fTops.clear();
    for (const TObjSelRow& r : SelectionRows(aScene, aKinds, aExcluded)) {
      TTop t{r, {}};
      if (const auto* rect = dynamic_cast<const TShdRectField*>(r.Obj))
        for (int n = 1; n <= rect->NTablesInArray; ++n) t.Children.push_back({r.Obj, n});
      if (const auto* b = dynamic_cast<const TShdBuildingObject*>(r.Obj))
        for (int n = 1; n <= b->ListeObjetsElem->Count(); ++n)
          t.Children.push_back({b->ListeObjetsElem->ShdObject(n), 0, r.Obj, n});
      fTops.push_back(std::move(t));
    }
    endResetModel();
  }
  void Clear() {
    beginResetModel();
    fTops.clear();
    endResetModel();
  }
  // Takes the objects' rows out of the list, leaving the scene and the other rows (and their expansion) as they are.
  void RemoveObjects(const std::vector<TShdObject*>& aObjects) {
    for (int i = int(fTops.size()) - 1; i >= 0; --i) {
      if (std::find(aObjects.begin(), aObjects.end(), fTops[size_t(i)].Row.Obj) == aObjects.end()) continue;
      beginRemoveRows({}, i, i);
      fTops.erase(fTops.begin() + i);
      endRemoveRows();
    }
  }
  const std::vector<TTop>& Tops() const { return fTops; }
  const TObjSelRow* RowOf(const QModelIndex& i) const {
    if (!i.isValid()) return nullptr;
    if (i.internalId() == kTop) return i.row() < int(fTops.size()) ? &fTops[size_t(i.row())].Row : nullptr;
    const size_t p = size_t(i.internalId() - 1);
    if (p >= fTops.size() || i.row() >= int(fTops[p].Children.size())) return nullptr;
    return &fTops[p].Children[size_t(i.row())];
  }
  void Refresh() {
    if (!fTops.empty()) emit dataChanged(index(0, 0), index(int(fTops.size()) - 1, kSelectionColumnCount - 1));
  }

  QModelIndex index(int aRow, int aColumn, const QModelIndex& aParent = {}) const override {
    if (aColumn < 0 || aColumn >= kSelectionColumnCount || aRow < 0) return {};
    if (!aParent.isValid()) return aRow < int(fTops.size()) ? createIndex(aRow, aColumn, kTop) : QModelIndex();
    if (aParent.internalId() != kTop || aParent.row() >= int(fTops.size())) return {};
    if (aRow >= int(fTops[size_t(aParent.row())].Children.size())) return {};
    return createIndex(aRow, aColumn, quintptr(aParent.row() + 1));
  }
  QModelIndex parent(const QModelIndex& aChild) const override {
    if (!aChild.isValid() || aChild.internalId() == kTop) return {};
    return createIndex(int(aChild.internalId() - 1), 0, kTop);
  }
  int rowCount(const QModelIndex& aParent = {}) const override {
    if (!aParent.isValid()) return int(fTops.size());
    if (aParent.internalId() != kTop || aParent.column() != 0) return 0;
    return aParent.row() < int(fTops.size()) ? int(fTops[size_t(aParent.row())].Children.size()) : 0;
  }
  int columnCount(const QModelIndex& = {}) const override { return kSelectionColumnCount; }
  QVariant data(const QModelIndex& aIndex, int aRole) const override {
    const TObjSelRow* r = RowOf(aIndex);
    if (r == nullptr) return {};
    const auto col = static_cast<TSelectionColumn>(aIndex.column() + 1);
    switch (aRole) {
      case Qt::DisplayRole: return SelQ(CellText(*r, col));
      case Qt::CheckStateRole:
        if (col == scThinObject || col == scPartition || col == scShadowCasting) {
          if (!ColumnApplies(*r, col)) return {};
          const int c = CellCheck(*r, col);
          return c == 1 ? Qt::Checked : c == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
        }
        return {};
      case Qt::DecorationRole:
        if (col == scColor && ColumnApplies(*r, col)) return QColorOfBgr(r->Obj->ColorSurf);
        // The type is told by the object's picture too.
        if (col == scType && r->Obj != nullptr) return ShdObjectIcon(r->Obj->GetIconName());
        return {};
      case kSortRole: {
        const TCellSortKey k = CellSortKey(*r, col);
        if (k.IsText) return SelQ(k.Text);
        return k.Number;
      }
      default: return {};
    }
  }
  Qt::ItemFlags flags(const QModelIndex& aIndex) const override {
    Qt::ItemFlags f = QAbstractItemModel::flags(aIndex);
    const TObjSelRow* r = RowOf(aIndex);
    const auto col = static_cast<TSelectionColumn>(aIndex.column() + 1);
    // The check and colour cells change by a click, the others in their editor.
    if (r != nullptr && Editable && col != scThinObject && col != scPartition && col != scShadowCasting &&
        col != scColor && ColumnEditable(*r, col))
      f |= Qt::ItemIsEditable;
    return f;
  }
  bool setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole) override {
    if (aRole != Qt::EditRole || !OnEdit) return false;
    TCellValue v;
    v.Text = aValue.toString().toStdString();
    return OnEdit(static_cast<TSelectionColumn>(aIndex.column() + 1), v);
  }
  bool Editable = false;
  // An edit of one cell, applied by the window to every selected row.
  std::function<bool(TSelectionColumn, const TCellValue&)> OnEdit;
  QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole) const override {
    if (aOrientation != Qt::Horizontal) return {};
    const auto col = static_cast<TSelectionColumn>(aSection + 1);
    if (aRole == Qt::DisplayRole) return SelQ(SelectionColumnTitle(col));
    if (aRole == Qt::ToolTipRole) return SelQ(SelectionColumnHint(col));
    // The shadow-casting column has no title: its picture stands in the header.
    if (aRole == Qt::DecorationRole && col == scShadowCasting) return CastsShadowIcon();
    return {};
  }
  // Texts follow the language: every header and cell told to draw again.
  void Retext() {
    emit headerDataChanged(Qt::Horizontal, 0, kSelectionColumnCount - 1);
    Refresh();
  }

 private:
  std::vector<TTop> fTops;
};

// The column filters (the framework's), the search (object rows; a child shows with its parent) and the sort by value: numbers as numbers, rows where a
// column does not apply after the others, texts in the locale's order.
class TObjSelProxy final : public TColumnFilterProxy {
 public:
  void SetSearch(const QString& aText) {
    fSearch = aText.toLower().toStdString();
    invalidateFilter();
  }

 protected:
  bool filterAcceptsRow(int aRow, const QModelIndex& aParent) const override {
    if (!TColumnFilterProxy::filterAcceptsRow(aRow, aParent)) return false;
    if (aParent.isValid()) return true;
    const auto* m = static_cast<const TObjSelModel*>(sourceModel());
    const TObjSelRow* r = m->RowOf(m->index(aRow, 0));
    return r != nullptr && MatchesSearch(*r->Obj, fSearch);
  }
  bool lessThan(const QModelIndex& aLeft, const QModelIndex& aRight) const override {
    const QVariant a = aLeft.data(kSortRole), b = aRight.data(kSortRole);
    // Texts as the stored names read, code by code (case counts); a column that does not apply to an object sorts
    // it first, below every value.
    if (a.typeId() == QMetaType::QString) return QString::compare(a.toString(), b.toString(), Qt::CaseSensitive) < 0;
    const double x = a.toDouble(), y = b.toDouble();
    if (std::isnan(x) || std::isnan(y)) return std::isnan(x) && !std::isnan(y);
    return x < y;
  }

 private:
  std::string fSearch;
};

// A list cell (size type, module, orientation, origins, axis type) is chosen in a combo box, any other typed.
class TObjSelDelegate final : public QStyledItemDelegate {
 public:
  TObjSelDelegate(QObject* aParent, TObjSelModel& aModel, TObjSelProxy& aProxy)
      : QStyledItemDelegate(aParent), fModel(aModel), fProxy(aProxy) {}
  // Told when a cell editor opens (true) and when it is gone (false).
  std::function<void(bool)> OnEditing;
  // The cell editor open, if any.
  QWidget* OpenEditor() const { return fEditor; }

  QWidget* createEditor(QWidget* aParent, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override {
    const TObjSelRow* r = fModel.RowOf(fProxy.mapToSource(aIndex));
    if (r == nullptr) return nullptr;
    const std::vector<std::string> choices = CellChoices(*r, static_cast<TSelectionColumn>(aIndex.column() + 1));
    QWidget* editor = nullptr;
    if (choices.empty()) {
      editor = QStyledItemDelegate::createEditor(aParent, aOption, aIndex);
    } else {
      auto* combo = new QComboBox(aParent);
      combo->setObjectName(QStringLiteral("CellCombo"));
      for (const std::string& c : choices) combo->addItem(SelQ(c));
      editor = combo;
    }
    if (editor != nullptr) {
      fEditor = editor;
      connect(editor, &QObject::destroyed, this, [this, editor] {
        if (fEditor != editor) return;
        fEditor = nullptr;
        if (OnEditing) OnEditing(false);
      });
      if (OnEditing) OnEditing(true);
    }
    return editor;
  }
  void setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const override {
    if (auto* combo = qobject_cast<QComboBox*>(aEditor)) {
      combo->setCurrentIndex(std::max(0, combo->findText(aIndex.data().toString())));
      return;
    }
    QStyledItemDelegate::setEditorData(aEditor, aIndex);
  }
  void setModelData(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex) const override {
    if (auto* combo = qobject_cast<QComboBox*>(aEditor)) {
      aModel->setData(aIndex, combo->currentText(), Qt::EditRole);
      return;
    }
    QStyledItemDelegate::setModelData(aEditor, aModel, aIndex);
  }

 private:
  TObjSelModel& fModel;
  TObjSelProxy& fProxy;
  mutable QPointer<QWidget> fEditor;
};

TShdObjectSelectionForm::TShdObjectSelectionForm(QWidget* aParent, TShdScene& bScene, bool aReadonly)
    : TFormAnc(aParent, QStringLiteral("Shd_ObjectSelectionForm")), fScene(bScene), fReadonly(aReadonly) {
  SetPrefSection(QStringLiteral("Shd_ObjectSelectionForm"));  // keeps its window between openings
  setObjectName(QStringLiteral("ShdObjectSelectionForm"));
  SetHelpScreen(kObjectSelectionHelpTopic);
  SetCaption(this, {"AdvancedSelectionModification", toCapital});
  auto* layout = new QVBoxLayout(this);

  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("ObjectsToolBar"));
  const auto add = [bar](QAction* a) { bar->addAction(a); };
  add(NewAction("SelectAllAction", "SelectAll", QKeySequence::SelectAll, [this] {
    ExpandAllRows();
    fTree->selectAll();
  }));
  add(NewAction("UnselectAllAction", "UnselectAll", {}, [this] { fTree->clearSelection(); }));
  add(NewAction("ExpandAllAction", "ResultVarExpandAll", QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus)),
                [this] { ExpandAllRows(); }));
  add(NewAction("CollapseAllAction", "ResultVarCollapseAll",
                QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus)), [this] {
                  fTree->collapseAll();
                  fExpandedNumbers.clear();
                }));
  bar->addSeparator();
  add(NewAction("CopyAction", "Copy", QKeySequence::Copy, [this] {
    const QString t = TableText(true);
    if (!t.isEmpty()) QApplication::clipboard()->setText(t);
  }));
  add(NewAction("PasteAction", "Paste", QKeySequence::Paste, [this] {
    PasteText(QApplication::clipboard()->text(), !SelectedObjects.empty(), false);
  }));
  add(NewAction("PasteVOAction", "PasteVisibleColumnsOnly", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), [this] {
    PasteText(QApplication::clipboard()->text(), !SelectedObjects.empty(), true);
  }));
  add(NewAction("ModifySelectedAction", "GroupObjectModify", QKeySequence(Qt::CTRL | Qt::Key_M), [this] {
    if (!fReadonly && ModifyInEditor) ModifyInEditor();
  }));
  add(NewAction("DeleteSelectedAction", "GroupRemoveSelObjects", QKeySequence::Delete, [this] {
    if (fReadonly || SelectedObjects.empty()) return;
    if (!UiMessages().Ask(this, UiText("DoYouReallyWantToDelete") + QStringLiteral("?"), UiText("Delete", toCapital)))
      return;
    if (DeleteInEditor) {
      DeleteInEditor();
      FillObjectsTree();
      return;
    }
    // With no editor to delete them the scene keeps the objects: only their rows leave the list.
    const std::vector<TShdObject*> gone = SelectedObjects;
    fTree->clearSelection();
    fModel->RemoveObjects(gone);
    std::erase_if(fListedNumbers, [&gone](int aNo) {
      return std::any_of(gone.begin(), gone.end(), [aNo](const TShdObject* o) { return o->NoObjCreated == aNo; });
    });
    UpdateLabel();
    UpdateActionsState();
  }));
  add(NewAction("UndoAction", "Undo", QKeySequence::Undo, [this] {
    if (UndoInEditor) UndoInEditor();
  }));
  add(NewAction("RedoAction", "Redo", QKeySequence(Qt::CTRL | Qt::Key_Y), [this] {
    if (RedoInEditor) RedoInEditor();
  }));
  bar->addSeparator();
  add(NewAction("EditColumnsAction", "EditColumns", {}, [this] { EditColumns(); }));
  add(NewAction("ClearFiltersAction", "ClearFilters", {}, [this] { fProxy->ClearFilteredColumns(); }));
  add(NewAction("DefaultColumnsAction", "DefaultColumns", {}, [this] {
    SetDefaultColumnsVisibility();
    SetDefaultColumnsWidth();
    if (DisplayColumns & dcUser) fUserDefinedColumns = false;
  }));
  layout->addWidget(bar);

  auto* searchRow = new QHBoxLayout;
  auto* searchLabel = new QLabel(this);
  searchLabel->setObjectName(QStringLiteral("SearchLabel"));
  SetCaption(searchLabel, {"Search", toCapital});
  searchRow->addWidget(searchLabel);
  fSearch = new QLineEdit(this);
  fSearch->setObjectName(QStringLiteral("SearchEdit"));
  fSearch->setClearButtonEnabled(true);
  // The edit's own clear button is the search's Clear: named and hinted as the dialog's action.
  if (auto* clear = fSearch->findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction")))
    clear->setObjectName(QStringLiteral("ClearSearchAction"));
  searchLabel->setBuddy(fSearch);
  searchRow->addWidget(fSearch, 1);
  layout->addLayout(searchRow);

  fModel = std::make_unique<TObjSelModel>();
  fProxy = std::make_unique<TObjSelProxy>();
  fProxy->setSourceModel(fModel.get());
  fProxy->setSortRole(kSortRole);
  // The column funnels come from the shared header set on it below; the view itself stays plain, as its own
  // delegate edits the check and colour cells and the rows are never edited several at once.
  fTree = new QTreeView(this);
  fTree->setObjectName(QStringLiteral("ObjectsTree"));
  fTree->setModel(fProxy.get());
  auto* header = new TFilterHeader(fProxy.get(), fTree);
  fTree->setHeader(header);
  header->SetFilter(true);
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(true);
  // The check and colour cells have no text: their filters offer the states and the colours.
  header->OnFilterPopupAddItem = [this](const QModelIndex& aSource, int aColumn, TFilterItem& bItem) {
    const TObjSelRow* r = fModel->RowOf(aSource);
    if (r == nullptr) return;
    const auto col = static_cast<TSelectionColumn>(aColumn + 1);
    if (col == scThinObject || col == scPartition || col == scShadowCasting) {
      if (!ColumnApplies(*r, col)) {
        bItem.Visible = false;
        return;
      }
      const int c = CellCheck(*r, col);
      bItem.Key = c == 1 ? QStringLiteral("True") : c == 2 ? QStringLiteral("Indeterminate") : QStringLiteral("False");
      bItem.Caption = c == 2 ? QStringLiteral("-") : UiText(c == 1 ? "Yes" : "No", toCapital);
    } else if (col == scType && r->Obj != nullptr) {
      bItem.Image = ShdObjectIcon(r->Obj->GetIconName());
    } else if (col == scColor && ColumnApplies(*r, col)) {
      bItem.Key = QString::fromStdString(ColourText(r->Obj->ColorSurf));
      bItem.Caption = bItem.Key;
      QPixmap swatch(16, 16);
      swatch.fill(QColorOfBgr(r->Obj->ColorSurf));
      bItem.Image = QIcon(swatch);
    }
  };
  fTree->setUniformRowHeights(true);
  fTree->setSortingEnabled(true);
  fTree->sortByColumn(ViewColumn(scId), Qt::AscendingOrder);
  fTree->setSelectionBehavior(QAbstractItemView::SelectRows);
  fModel->Editable = !fReadonly;
  fModel->OnEdit = [this](TSelectionColumn aCol, const TCellValue& aValue) { return ApplyToSelection(aCol, aValue); };
  auto* delegate = new TObjSelDelegate(fTree, *fModel, *fProxy);
  fDelegate = delegate;
  fTree->setItemDelegate(delegate);
  // While a cell is edited, Ctrl+C / Ctrl+V belong to its editor, not to the rows.
  delegate->OnEditing = [this](bool aEditing) {
    if (aEditing) {
      for (const char* a : {"CopyAction", "PasteAction", "PasteVOAction"}) Action(a)->setEnabled(false);
      return;
    }
    Action("CopyAction")->setEnabled(!SelectedObjects.empty());
    for (const char* a : {"PasteAction", "PasteVOAction"}) Action(a)->setEnabled(!fReadonly);
  };
  connect(delegate, &QAbstractItemDelegate::closeEditor, this, [delegate](QWidget* aEditor) {
    if (delegate->OpenEditor() == aEditor && delegate->OnEditing) delegate->OnEditing(false);
  });
  fTree->setEditTriggers(fReadonly ? QAbstractItemView::NoEditTriggers
                                   : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  // The check cells toggle and the colour cell opens the colour choice, for every selected row at once.
  connect(fTree, &QTreeView::clicked, this, [this](const QModelIndex& aIndex) {
    if (fReadonly) return;
    const TObjSelRow* r = fModel->RowOf(fProxy->mapToSource(aIndex));
    const auto col = static_cast<TSelectionColumn>(aIndex.column() + 1);
    if (r == nullptr || !ColumnEditable(*r, col)) return;
    TCellValue v;
    if (col == scThinObject || col == scPartition || col == scShadowCasting) {
      v.Kind = TCellValue::cvBool;
      v.Bool = CellCheck(*r, col) != 1;
    } else if (col == scColor) {
      const QColor now = QColorOfBgr(r->Obj->ColorSurf);
      const QColor chosen = ChooseColour ? ChooseColour(now) : QColorDialog::getColor(now, this);
      if (!chosen.isValid()) return;
      v.Kind = TCellValue::cvInt;
      v.Int = static_cast<uint32_t>(chosen.red()) | static_cast<uint32_t>(chosen.green()) << 8 |
              static_cast<uint32_t>(chosen.blue()) << 16;
    } else {
      return;
    }
    ApplyToSelection(col, v);
  });
  fTree->header()->setSectionsMovable(true);
  fTree->header()->setSortIndicator(ViewColumn(scId), Qt::AscendingOrder);
  fTree->header()->setContextMenuPolicy(Qt::CustomContextMenu);
  fTree->setContextMenuPolicy(Qt::CustomContextMenu);
  fTree->setMinimumSize(700, 300);
  layout->addWidget(fTree, 1);
  connect(fTree->header(), &QHeaderView::customContextMenuRequested, this, [this] { EditColumns(); });
  connect(fTree->header(), &QHeaderView::sectionResized, this, [this] {
    if (!fSyncing && FormReady() && (DisplayColumns & dcUser)) fUserDefinedColumns = true;
  });
  connect(fTree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& aSelected, const QItemSelection& aDeselected) {
            OnTreeSelectionChanged(aSelected, aDeselected);
          });
  connect(fTree, &QTreeView::expanded, this, [this](const QModelIndex& aIndex) {
    const TObjSelRow* r = fModel->RowOf(fProxy->mapToSource(aIndex));
    if (r != nullptr && std::find(fExpandedNumbers.begin(), fExpandedNumbers.end(), r->Obj->NoObjCreated) == fExpandedNumbers.end())
      fExpandedNumbers.push_back(r->Obj->NoObjCreated);
  });
  connect(fTree, &QTreeView::collapsed, this, [this](const QModelIndex& aIndex) {
    if (const TObjSelRow* r = fModel->RowOf(fProxy->mapToSource(aIndex))) std::erase(fExpandedNumbers, r->Obj->NoObjCreated);
  });
  connect(fTree, &QTreeView::doubleClicked, this, [this] {
    if (!fReadonly && ModifyInEditor) ModifyInEditor();
  });
  connect(fTree, &QTreeView::customContextMenuRequested, this, [this](const QPoint& aAt) {
    // The menu acts on rows: a cell being edited is given up, not written.
    if (auto* d = static_cast<TObjSelDelegate*>(fDelegate); d != nullptr && d->OpenEditor() != nullptr)
      emit d->closeEditor(d->OpenEditor(), QAbstractItemDelegate::RevertModelCache);
    const QModelIndex at = fTree->indexAt(aAt);
    if (!at.isValid() || !fTree->selectionModel()->isSelected(at)) {
      fTree->clearSelection();
      if (at.isValid()) fTree->selectionModel()->select(at, QItemSelectionModel::Select | QItemSelectionModel::Rows);
      UpdateActionsState();
    }
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("TreeMenu"));
    for (const char* a : {"SelectAllAction", "UnselectAllAction", "ExpandAllAction", "CollapseAllAction"})
      menu.addAction(Action(a));
    menu.addSeparator();
    for (const char* a : {"ModifySelectedAction", "CopyAction", "PasteAction", "PasteVOAction", "DeleteSelectedAction"})
      if (Action(a)->isVisible()) menu.addAction(Action(a));
    menu.exec(fTree->viewport()->mapToGlobal(aAt));
  });
  connect(fSearch, &QLineEdit::textChanged, this, [this](const QString& aText) { fProxy->SetSearch(aText); });

  auto* bottom = new QHBoxLayout;
  fSelected = new QLabel(this);
  fSelected->setObjectName(QStringLiteral("SelectedLabel"));
  bottom->addWidget(fSelected, 1);
  layout->addLayout(bottom);
  AddButtonRow(layout, brOKCancel | brClose | brHelp);
  // Export says where the table went: on the clipboard, for a spreadsheet.
  ButtonRow()->AddButton(QStringLiteral("ExportBtn"), {"Export", toCapital}, [this] { CopyTrackerTable(this, TableText(false)); });
  resize(900, 520);
}

TShdObjectSelectionForm::~TShdObjectSelectionForm() {
  // The view lets go of the models before they go.
  fTree->setModel(nullptr);
}

QAction* TShdObjectSelectionForm::NewAction(const char* aName, const char* aKey, const QKeySequence& aKeys,
                                            std::function<void()> aRun) {
  auto* a = new QAction(this);
  a->setObjectName(QString::fromLatin1(aName));
  SetCaption(a, {aKey, toCapital});
  if (!aKeys.isEmpty()) {
    a->setShortcut(aKeys);
    a->setShortcutContext(Qt::WindowShortcut);
  }
  addAction(a);
  connect(a, &QAction::triggered, this, [run = std::move(aRun)] { run(); });
  fActions.push_back(a);
  return a;
}

QAction* TShdObjectSelectionForm::Action(const char* aName) const {
  for (QAction* a : fActions)
    if (a->objectName() == QLatin1String(aName)) return a;
  return nullptr;
}

void TShdObjectSelectionForm::OnExecute() {
  SelectedIndex = -1;
  const bool modal = IsModal();
  if (auto* close = ButtonRow()->findChild<QPushButton*>(QStringLiteral("CloseBtn"))) close->setVisible(!modal);
  for (const char* n : {"OKBtn", "CancelBtn"})
    if (auto* b = ButtonRow()->findChild<QPushButton*>(QString::fromLatin1(n))) b->setVisible(modal);
  Action("SelectAllAction")->setEnabled(AllowMultiSelect);
  Action("UnselectAllAction")->setEnabled(AllowMultiSelect);
  for (const char* n : {"ModifySelectedAction", "DeleteSelectedAction", "PasteAction", "PasteVOAction"})
    Action(n)->setVisible(!fReadonly);
  for (const char* n : {"UndoAction", "RedoAction"}) Action(n)->setVisible(!fReadonly && !modal);
  fTree->setSelectionMode(AllowMultiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  // The layout saved with the full column set is read by LoadUIPrefsItems; the others take the defaults.
  if (!(DisplayColumns & dcUser)) {
    SetDefaultColumnsVisibility();
    SetDefaultColumnsWidth();
  }
  FillObjectsTree();
  UpdateActionsState();
}

void TShdObjectSelectionForm::showEvent(QShowEvent* aEvent) {
  TFormAnc::showEvent(aEvent);
  // Over the editor, the table takes the editor's selection at once (the editor answers through OnObjectSelected).
  // Opened modally, it shows the opener's choice chosen: that choice is the result OK gives back, so rows left
  // unmarked would hide from the user what OK is about to return.
  if ((IsModal() || SelectInEditor) && !SelectedObjects.empty()) SelectFromList(SelectedObjects);
  const QModelIndexList sel = fTree->selectionModel()->selectedRows();
  if (!sel.isEmpty()) fTree->scrollTo(sel.front(), QAbstractItemView::PositionAtCenter);
}

void TShdObjectSelectionForm::keyPressEvent(QKeyEvent* aEvent) {
  // Enter in a cell ends the cell's edit: it must not press the window's default button as well.
  if ((aEvent->key() == Qt::Key_Return || aEvent->key() == Qt::Key_Enter) && fTree->isAncestorOf(QApplication::focusWidget())) {
    aEvent->accept();
    return;
  }
  TFormAnc::keyPressEvent(aEvent);
}

void TShdObjectSelectionForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  fModel->Retext();
  for (QAction* a : fActions) a->setToolTip(a->text());
  if (auto* clear = fSearch->findChild<QAction*>(QStringLiteral("ClearSearchAction")))
    clear->setToolTip(UiText("Clear", toCapital));
  UpdateLabel();
}

void TShdObjectSelectionForm::LoadUIPrefsItems(const TUIPrefs& aPrefs) {
  if (!(DisplayColumns & dcUser)) return;
  SetDefaultColumnsVisibility();
  SetDefaultColumnsWidth();
  const QString s = PrefSection();
  fUserDefinedColumns = aPrefs.Integer(s, QStringLiteral("UserDefinedColumns"), 0) != 0;
  if (!fUserDefinedColumns) return;
  fSyncing = true;
  for (int c = 1; c <= kSelectionColumnCount; ++c) {
    const auto col = static_cast<TSelectionColumn>(c);
    const QString name = QStringLiteral("Column_") + SelQ(SelectionColumnName(col));
    if (col != scId && col != scType && col != scName)
      SetColumnShown(col, aPrefs.Integer(s, name + QStringLiteral("_Visible"), ColumnShown(col) ? 1 : 0) != 0);
    fTree->setColumnWidth(ViewColumn(col), aPrefs.Integer(s, name + QStringLiteral("_Width"), fTree->columnWidth(ViewColumn(col))));
  }
  fSyncing = false;
}

void TShdObjectSelectionForm::SaveUIPrefsItems(TUIPrefs& bPrefs) const {
  if (!(DisplayColumns & dcUser)) return;
  const QString s = PrefSection();
  bPrefs.SetInteger(s, QStringLiteral("UserDefinedColumns"), fUserDefinedColumns ? 1 : 0);
  if (!fUserDefinedColumns) return;
  for (int c = 1; c <= kSelectionColumnCount; ++c) {
    const auto col = static_cast<TSelectionColumn>(c);
    const QString name = QStringLiteral("Column_") + SelQ(SelectionColumnName(col));
    if (col != scId && col != scType && col != scName)
      bPrefs.SetInteger(s, name + QStringLiteral("_Visible"), ColumnShown(col) ? 1 : 0);
    bPrefs.SetInteger(s, name + QStringLiteral("_Width"), fTree->columnWidth(ViewColumn(col)));
  }
}

bool TShdObjectSelectionForm::ColumnShown(TSelectionColumn aCol) const { return !fTree->isColumnHidden(ViewColumn(aCol)); }

void TShdObjectSelectionForm::SetColumnShown(TSelectionColumn aCol, bool aShown) {
  fTree->setColumnHidden(ViewColumn(aCol), !aShown);
}

void TShdObjectSelectionForm::SetDefaultColumnsVisibility() {
  const auto vis = DefaultColumnsVisibility(fScene, DisplayColumns);
  for (int c = 1; c <= kSelectionColumnCount; ++c) SetColumnShown(static_cast<TSelectionColumn>(c), vis[size_t(c)]);
}

void TShdObjectSelectionForm::SetDefaultColumnsWidth() {
  fSyncing = true;
  // The column's width, or its title's when the font makes the title wider: a cut title hides which column it is.
  for (int c = 1; c <= kSelectionColumnCount; ++c)
    fTree->setColumnWidth(c - 1, std::max(SelectionColumnWidth(static_cast<TSelectionColumn>(c)),
                                          fTree->header()->sectionSizeHint(c - 1)));
  fSyncing = false;
}

void TShdObjectSelectionForm::EditColumns() {
  if (fColumnsPopup == nullptr) {
    fColumnsPopup = new TSelectPopupForm(this);
    fColumnsPopup->setObjectName(QStringLiteral("ColumnsPopup"));
    // At the close, whatever ended it: every column takes its entry's tick; with the user's layout, a tick that
    // changes a column makes the layout the user's.
    fColumnsPopup->OnCloseUp = [this](bool) {
      const std::vector<TSelectItem>& items = fColumnsPopup->SelectItems();
      for (size_t i = 0; i < items.size() && i < size_t(kSelectionColumnCount); ++i) {
        const auto col = static_cast<TSelectionColumn>(i + 1);
        if ((DisplayColumns & dcUser) && !fUserDefinedColumns && ColumnShown(col) != items[i].Checked)
          fUserDefinedColumns = true;
        SetColumnShown(col, items[i].Checked);
      }
    };
  }
  fColumnsPopup->ClearSelectItems();
  for (int c = 1; c <= kSelectionColumnCount; ++c) {
    const auto col = static_cast<TSelectionColumn>(c);
    fColumnsPopup->AddSelectItem({SelQ(col == scShadowCasting ? SelectionColumnHint(col) : SelectionColumnTitle(col)),
                                  ColumnShown(col), col != scId && col != scType && col != scName});
  }
  fColumnsPopup->PopUp(QCursor::pos());
  if (OnColumnsPopup) OnColumnsPopup(*fColumnsPopup);
}

void TShdObjectSelectionForm::Clear() {
  fModel->Clear();
  fListedNumbers.clear();
  SelectedObjects.clear();
  ExcludedObjects.clear();
  UpdateLabel();
}

void TShdObjectSelectionForm::ExpandAllRows() {
  fTree->expandAll();
  fExpandedNumbers = fListedNumbers;
}

void TShdObjectSelectionForm::FillObjectsTree() {
  // A refill (a field's rectangles changed, an object added) leaves each row expanded or collapsed as it was. The
  // rows are known by the creation numbers kept as they expanded: the rows' objects may be gone (an undo freed them).
  const std::vector<int> expanded = fExpandedNumbers;
  fSyncing = true;
  fModel->Fill(fScene, FilterTypes, ExcludedObjects);
  for (int i = 0; i < fProxy->rowCount(); ++i) {
    const QModelIndex top = fProxy->index(i, 0);
    const TObjSelRow* r = fModel->RowOf(fProxy->mapToSource(top));
    if (r != nullptr && std::find(expanded.begin(), expanded.end(), r->Obj->NoObjCreated) != expanded.end())
      fTree->expand(top);
  }
  fListedNumbers.clear();
  for (const auto& t : fModel->Tops()) fListedNumbers.push_back(t.Row.Obj->NoObjCreated);
  fSyncing = false;
  for (const auto& t : fModel->Tops())
    if (auto* f = dynamic_cast<TShdField*>(t.Row.Obj)) (void)f->CheckDefByModules(7, 0, 0.03);
  fModel->Refresh();
  UpdateLabel();
}

std::vector<TObjSelRow> TShdObjectSelectionForm::ShownRows() const {
  std::vector<TObjSelRow> rows;
  for (int i = 0; i < fProxy->rowCount(); ++i)
    if (const TObjSelRow* r = fModel->RowOf(fProxy->mapToSource(fProxy->index(i, 0)))) rows.push_back(*r);
  return rows;
}

void TShdObjectSelectionForm::SortByColumn(TSelectionColumn aCol) {
  const int c = ViewColumn(aCol);
  const bool again = fTree->header()->sortIndicatorSection() == c && fTree->header()->sortIndicatorOrder() == Qt::AscendingOrder;
  fTree->sortByColumn(c, again ? Qt::DescendingOrder : Qt::AscendingOrder);
}

QString TShdObjectSelectionForm::TableText(bool aCopyMode) const {
  // The numbers go to a spreadsheet with the user's decimal character, as every table the program exchanges;
  // the setting is the thread's, put back once the text is made.
  struct TDecimalCharScope {
    TGlobalVars& Vars = ThreadGlobalVars();
    const bool Saved = Vars.DecCarW;
    TDecimalCharScope() { Vars.DecCarW = true; }
    ~TDecimalCharScope() { Vars.DecCarW = Saved; }
  } decimalChar;
  // A list separator equal to a decimal character would split the numbers: ";" is taken then.
  QChar sep = QLatin1Char(GetSeparCar());
  if (sep == QLatin1Char('.') || sep == QLatin1Char(',')) sep = QLatin1Char(';');
  const QString eol = QStringLiteral("\r\n");
  std::vector<TSelectionColumn> cols;
  for (int c = 1; c <= kSelectionColumnCount; ++c)
    if (aCopyMode || ColumnShown(static_cast<TSelectionColumn>(c))) cols.push_back(static_cast<TSelectionColumn>(c));
  QStringList header;
  for (TSelectionColumn c : cols) header << SelQ(c == scShadowCasting ? SelectionColumnHint(c) : SelectionColumnTitle(c));
  QString out = header.join(sep) + eol;
  int rows = 0;
  const auto line = [&](const TObjSelRow& r) {
    ++rows;
    QStringList cells;
    for (TSelectionColumn c : cols) {
      if (!ColumnApplies(r, c)) {
        cells << QString();
        continue;
      }
      switch (c) {
        case scId:
          cells << (r.Rect > 0 ? QString::number(r.Obj->NoObjCreated) + QLatin1Char('_') + QString::number(r.Rect)
                    : r.Building != nullptr
                        ? QString::number(r.Building->NoObjCreated) + QLatin1Char('_') + QString::number(r.Part)
                        : QString::number(r.Obj->NoObjCreated));
          break;
        case scName: cells << SelQ(CellText(r, c)).replace(sep, QLatin1Char(' ')); break;
        case scThinObject: case scPartition: case scShadowCasting: {
          const int k = CellCheck(r, c);
          cells << (k == 2 ? QString() : UiText(k == 1 ? "Yes" : "No", toCapital));
          break;
        }
        case scColor: cells << QStringLiteral("%1").arg(r.Obj->ColorSurf, 8, 16, QLatin1Char('0')).toUpper(); break;
        default: cells << SelQ(CellText(r, c));
      }
    }
    out += cells.join(sep) + eol;
  };
  // Export: the rows as shown (in their order, the expanded children too); Copy: the selected rows.
  const QItemSelectionModel* selModel = fTree->selectionModel();
  for (int i = 0; i < fProxy->rowCount(); ++i) {
    const QModelIndex top = fProxy->index(i, 0);
    const auto take = [&](const QModelIndex& aIndex) {
      if (aCopyMode && !selModel->isSelected(aIndex)) return;
      if (const TObjSelRow* r = fModel->RowOf(fProxy->mapToSource(aIndex))) line(*r);
    };
    take(top);
    if (aCopyMode || fTree->isExpanded(top))
      for (int k = 0; k < fProxy->rowCount(top); ++k) take(fProxy->index(k, 0, top));
  }
  // No row to give: nothing for the clipboard (what the user had there stays) and nothing to tell.
  return rows > 0 ? out : QString();
}

bool TShdObjectSelectionForm::PasteText(const QString& aText, bool aToSelection, bool aVisibleOnly) {
  if (fReadonly) return false;
  QStringList lines = aText.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
  std::vector<std::string> texts;
  for (const QString& l : lines) texts.push_back(l.toStdString());
  std::vector<tLanguage> languages;
  const int header = SelectionHeaderLine(texts, &languages);
  if (header < 0 || header + 1 >= lines.size()) return false;
  // The separator: the one the header holds most of.
  const QChar sep = QLatin1Char(DetectSeparator(texts[size_t(header)]));
  std::vector<TSelectionColumn> cols;
  // One column per header field, at most one per column of the table: the fields beyond are not read.
  for (const QString& h : lines[header].split(sep)) {
    if (int(cols.size()) == kSelectionColumnCount) break;
    cols.push_back(SelectionColumnFromTitle(h.trimmed().toStdString(), languages));
  }
  lines.erase(lines.begin(), lines.begin() + header + 1);
  // The rows a line goes to: by its number, or the selection in turn.
  std::vector<std::pair<TObjSelRow, int>> targets;
  // The selection in the tree's order, however its ranges were made.
  QModelIndexList selected = fTree->selectionModel()->selectedRows();
  const auto treeOrder = [](const QModelIndex& aIndex) {
    return aIndex.parent().isValid() ? std::pair{aIndex.parent().row(), aIndex.row() + 1} : std::pair{aIndex.row(), 0};
  };
  std::sort(selected.begin(), selected.end(),
            [&treeOrder](const QModelIndex& a, const QModelIndex& b) { return treeOrder(a) < treeOrder(b); });
  if (aToSelection) {
    int k = 0;
    for (const QModelIndex& i : selected)
      if (const TObjSelRow* r = fModel->RowOf(fProxy->mapToSource(i))) targets.push_back({*r, k++ % int(lines.size())});
  } else {
    const auto idCol = std::find(cols.begin(), cols.end(), scId);
    if (idCol == cols.end()) return false;
    const int idAt = int(idCol - cols.begin());
    for (int l = 0; l < lines.size(); ++l) {
      const QStringList parts = lines[l].split(sep).value(idAt).split(QLatin1Char('_'));
      const int no = parts.value(0).toInt(), sub = parts.value(1).toInt();
      for (const auto& t : fModel->Tops()) {
        if (t.Row.Obj->NoObjCreated != no) continue;
        if (sub == 0) targets.push_back({t.Row, l});
        for (const TObjSelRow& c : t.Children)
          if (sub > 0 && (c.Rect == sub || c.Part == sub)) targets.push_back({c, l});
      }
    }
  }
  if (targets.empty()) return false;
  std::vector<TShdObject*> touched;
  for (const auto& [row, line] : targets) touched.push_back(row.Building != nullptr ? row.Building : row.Obj);
  std::sort(touched.begin(), touched.end());
  touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
  if (BeginEdit) BeginEdit(WithDomePairs(touched));
  bool changed = false;
  for (const auto& [row, line] : targets) {
    const QStringList cells = lines[line].split(sep);
    for (size_t c = 0; c < cols.size() && int(c) < cells.size(); ++c) {
      const TSelectionColumn col = cols[c];
      if (col == scNone || col == scId || (aVisibleOnly && !ColumnShown(col))) continue;
      const QString text = cells[int(c)].trimmed();
      // An empty cell is a column that does not apply to that row: it changes nothing (the name aside).
      if (text.isEmpty() && col != scName) continue;
      TCellValue v;
      if (col == scThinObject || col == scPartition || col == scShadowCasting) {
        // Yes or No in any language; another word says nothing and changes nothing.
        const bool yes = KeyInAnyLanguage(text, "Yes");
        if (!yes && !KeyInAnyLanguage(text, "No")) continue;
        v.Kind = TCellValue::cvBool;
        v.Bool = yes;
      } else if (col == scColor) {
        // Hexadecimal, with or without the "$" older tables put before it.
        bool ok = false;
        v.Kind = TCellValue::cvInt;
        v.Int = (text.startsWith(QLatin1Char('$')) ? text.mid(1) : text).toUInt(&ok, 16);
        if (!ok) continue;
      } else {
        v.Text = text.toStdString();
      }
      changed = ApplyCellValue(fScene, row, col, v) || changed;
    }
  }
  if (EndEdit) EndEdit(changed);
  fModel->Refresh();
  fRefused = !changed;
  UpdateLabel();
  UpdateActionsState();
  return changed;
}

// A dome's other half follows every edit of its main half: the undo step takes it too, selected or not.
std::vector<TShdObject*> TShdObjectSelectionForm::WithDomePairs(std::vector<TShdObject*> aObjects) {
  const size_t n = aObjects.size();
  for (size_t i = 0; i < n; ++i)
    if (const auto* d = dynamic_cast<const TShdDomeField*>(aObjects[i]))
      if (TShdDomeField* pair = d->GetPairField();
          pair != nullptr && std::find(aObjects.begin(), aObjects.end(), pair) == aObjects.end())
        aObjects.push_back(pair);
  return aObjects;
}

bool TShdObjectSelectionForm::ApplyToSelection(TSelectionColumn aCol, const TCellValue& aValue) {
  if (fReadonly) return false;
  // One edit of every selected row is one undo step of the editor, none when nothing took the value.
  if (BeginEdit) BeginEdit(WithDomePairs(SelectedObjects));
  bool changed = false;
  for (const QModelIndex& i : fTree->selectionModel()->selectedRows())
    if (const TObjSelRow* r = fModel->RowOf(fProxy->mapToSource(i))) changed = ApplyCellValue(fScene, *r, aCol, aValue) || changed;
  if (EndEdit) EndEdit(changed);
  fModel->Refresh();
  // A value no row took is said, not dropped in silence.
  fRefused = !changed;
  UpdateLabel();
  return changed;
}

int TShdObjectSelectionForm::SelectedCount() const {
  int n = static_cast<int>(SelectedObjects.size());
  if (EnableDomePairSelection)
    for (const TShdObject* o : SelectedObjects)
      if (IsSecondaryDome(*o)) --n;
  return n;
}

void TShdObjectSelectionForm::UpdateLabel() {
  if (fRefused) {
    fRefused = false;
    fSelected->setText(UiText("ShdObjSelValueRefused"));
    return;
  }
  const int n = SelectedCount();
  if (n <= 0) {
    fSelected->setText(UiText("EmptySelection"));
  } else if (n == 1) {
    const auto it = std::find_if(SelectedObjects.begin(), SelectedObjects.end(),
                                 [this](const TShdObject* o) { return !EnableDomePairSelection || !IsSecondaryDome(*o); });
    fSelected->setText(it != SelectedObjects.end() ? SelQ((*it)->Comment) : QString());
  } else {
    fSelected->setText(UiText("XXObjectsSelected").replace(QStringLiteral("{1}"), QString::number(n)));
  }
}

void TShdObjectSelectionForm::UpdateActionsState() {
  Action("CopyAction")->setEnabled(!SelectedObjects.empty());
  if (fReadonly) return;
  const int n = SelectedCount();
  Action("ModifySelectedAction")->setEnabled(n == 1 && static_cast<bool>(ModifyInEditor));
  Action("DeleteSelectedAction")->setEnabled(n > 0);
  if (IsModal()) return;
  Action("UndoAction")->setEnabled(CanUndo && CanUndo());
  Action("RedoAction")->setEnabled(CanRedo && CanRedo());
}

void TShdObjectSelectionForm::OnTreeSelectionChanged(const QItemSelection& aSelected,
                                                     const QItemSelection& aDeselected) {
  if (fSyncing) return;
  QItemSelectionModel* sm = fTree->selectionModel();
  // Each row that changed takes its family and its dome pair to its own new state: a member of a family clicked off
  // takes the family off with it (rather than being put back by its still selected brothers). The rows are set
  // directly, without a further round of this handler.
  fSyncing = true;
  const auto follow = [&](const QModelIndexList& aRows, QItemSelectionModel::SelectionFlags aState) {
    for (const QModelIndex& i : aRows) {
      if (i.column() != 0) continue;
      const TObjSelRow* r = fModel->RowOf(fProxy->mapToSource(i));
      if (r == nullptr) continue;
      if (EnableChildSelection) {
        const QModelIndex family = i.parent().isValid() ? i.parent() : i;
        sm->select(family, aState | QItemSelectionModel::Rows);
        for (int k = 0; k < fProxy->rowCount(family); ++k)
          sm->select(fProxy->index(k, 0, family), aState | QItemSelectionModel::Rows);
      }
      if (EnableDomePairSelection && !i.parent().isValid())
        if (const auto* d = dynamic_cast<const TShdDomeField*>(r->Obj))
          if (const TShdDomeField* pair = d->GetPairField())
            for (int k = 0; k < fProxy->rowCount(); ++k) {
              const QModelIndex j = fProxy->index(k, 0);
              if (const TObjSelRow* pr = fModel->RowOf(fProxy->mapToSource(j)); pr != nullptr && pr->Obj == pair)
                sm->select(j, aState | QItemSelectionModel::Rows);
            }
    }
  };
  follow(aDeselected.indexes(), QItemSelectionModel::Deselect);
  follow(aSelected.indexes(), QItemSelectionModel::Select);
  fSyncing = false;
  SelectedObjects.clear();
  for (const QModelIndex& i : sm->selectedRows()) {
    const QModelIndex top = i.parent().isValid() ? i.parent() : i;
    const TObjSelRow* r = fModel->RowOf(fProxy->mapToSource(top));
    if (r != nullptr && std::find(SelectedObjects.begin(), SelectedObjects.end(), r->Obj) == SelectedObjects.end())
      SelectedObjects.push_back(r->Obj);
  }
  // In list order, as the editor's selection is.
  std::vector<TShdObject*> ordered;
  for (const auto& o : fScene.Objects())
    if (std::find(SelectedObjects.begin(), SelectedObjects.end(), o.get()) != SelectedObjects.end()) ordered.push_back(o.get());
  SelectedObjects = ordered;
  if (UpdateParentSelection && SelectInEditor) SelectInEditor(SelectedObjects);
  UpdateLabel();
  UpdateActionsState();
}

void TShdObjectSelectionForm::SelectFromList(const std::vector<TShdObject*>& aObjects) {
  QItemSelectionModel* sm = fTree->selectionModel();
  fSyncing = true;
  sm->clearSelection();
  const auto listed = [&aObjects](const TShdObject* aObj) {
    return aObj != nullptr && std::find(aObjects.begin(), aObjects.end(), aObj) != aObjects.end();
  };
  // With a single selection the first row that matches wins.
  const auto take = [this, sm](const QModelIndex& aRow) {
    if (!AllowMultiSelect && sm->hasSelection()) return;
    sm->select(aRow, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  };
  for (int k = 0; k < fProxy->rowCount(); ++k) {
    const QModelIndex j = fProxy->index(k, 0);
    const TObjSelRow* r = fModel->RowOf(fProxy->mapToSource(j));
    if (r == nullptr) continue;
    const bool own = listed(r->Obj);
    if (own) take(j);
    // A building picked in the view shows its parts picked too.
    const bool building = own && dynamic_cast<const TShdBuildingObject*>(r->Obj) != nullptr;
    for (int c = 0; c < fProxy->rowCount(j); ++c) {
      const QModelIndex i = fProxy->index(c, 0, j);
      const TObjSelRow* child = fModel->RowOf(fProxy->mapToSource(i));
      if (child != nullptr && (building || listed(child->Obj))) take(i);
    }
  }
  fSyncing = false;
  SelectedObjects = aObjects;
  const QModelIndexList sel = sm->selectedRows();
  if (!sel.isEmpty()) fTree->scrollTo(sel.front(), QAbstractItemView::PositionAtCenter);
  UpdateLabel();
  UpdateActionsState();
}

namespace {

// What the rows stand on: each listed object (by address and number: an object freed by an undo and another made at
// its address are told apart) with the count of its rectangle or part rows.
struct TObjSelListed {
  const TShdObject* Obj;
  int No;
  int Children;
  bool operator==(const TObjSelListed&) const = default;
};

int ObjSelChildRows(const TShdObject* aObj) {
  if (const auto* rect = dynamic_cast<const TShdRectField*>(aObj)) return std::max(0, int(rect->NTablesInArray));
  if (const auto* b = dynamic_cast<const TShdBuildingObject*>(aObj)) return b->ListeObjetsElem->Count();
  return 0;
}

}  // namespace

bool TShdObjectSelectionForm::ListingChanged() const {
  std::vector<TObjSelListed> listed;
  for (const TObjSelRow& r : SelectionRows(fScene, FilterTypes, ExcludedObjects))
    listed.push_back({r.Obj, r.Obj->NoObjCreated, ObjSelChildRows(r.Obj)});
  if (listed.size() != fModel->Tops().size()) return true;
  for (size_t i = 0; i < listed.size(); ++i) {
    const auto& t = fModel->Tops()[i];
    if (listed[i] != TObjSelListed{t.Row.Obj, fListedNumbers[i], int(t.Children.size())}) return true;
  }
  return false;
}

void TShdObjectSelectionForm::OnObjectSelected(const std::vector<TShdObject*>& aEditorSelection) {
  if (!isVisible()) return;
  // A scene whose listed objects changed is listed again first, the selection kept the editor's: the one held may
  // name objects an undo freed.
  if (ListingChanged()) {
    SelectedObjects = aEditorSelection;
    FillObjectsTree();
  }
  SelectFromList(aEditorSelection);
}

void TShdObjectSelectionForm::SceneChanged(const std::vector<TShdObject*>& aEditorSelection) {
  if (!isVisible()) return;
  SelectedObjects = aEditorSelection;
  if (ListingChanged()) FillObjectsTree();
  else fModel->Refresh();
  SelectFromList(aEditorSelection);
}

}  // namespace tarvik::ui
