#pragma once
// Popups: a small window opened at a point of the screen that closes on Escape or as soon as it loses the focus
// (a click elsewhere); the filter popup of a tree column: the column's distinct values with check boxes, the
// ones left checked are shown; and a list of check boxes (the columns a tree shows) taken at every close.
#include <functional>
#include <set>
#include <vector>

#include <QFrame>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

class QLineEdit;
class QCheckBox;
class QListWidget;
class QPushButton;

namespace tarvik::ui {

// A frameless window, not a TFormAnc: the program's dialog base is a QDialog with its modal run, button row and
// remembered place, none of which a popup that closes at the first click elsewhere can have.
class TPopupForm : public QFrame {
 public:
  explicit TPopupForm(QWidget* aParent);
  // Shows the popup with its top left at aGlobalPos (kept on the screen) and gives it the focus.
  void PopUp(const QPoint& aGlobalPos);
  // Told once when the popup closes (accepted: closed by its own OK, not by Escape or a click elsewhere). It is told
  // at every close with that flag rather than only after OK, so that one event serves the select popup too, whose
  // checks are taken at every close; the filter's handler returns when the flag is false.
  std::function<void(bool aAccepted)> OnCloseUp;
  void CloseAccepted();
  // While OnCloseUp runs (applying a filter to a long list ...) the pointer shows the wait cursor.
  bool WaitCursor = false;

 // The size the popup opens with (never below what its controls need).
  QSize DesignSize() const { return fDesignSize; }

 protected:
  QSize fDesignSize{570, 328};
  // The popup's end, once per opening: tells OnCloseUp (a popup may first take what the user set).
  virtual void DoCloseUp(bool aAccepted);
  void keyPressEvent(QKeyEvent* aEvent) override;
  void hideEvent(QHideEvent* aEvent) override;
  bool event(QEvent* aEvent) override;

 private:
  bool fAccepted = false;
  bool fTold = false;
};

// What a line of the filter popup shows.
enum TFilterDraw : unsigned { fdCaption = 1u << 0, fdImage = 1u << 1, fdColor = 1u << 2 };

// One value offered by the filter popup: the nodes with the same Key are one line, shown with the Caption of the
// first of them, its image (fdImage) and a square of the colour its Key names (fdColor, a colour name or "#rrggbb").
// The line carries its own Image, not an ImageIndex into an Images list: a Qt tree's rows hold their icons
// themselves, with no shared image list to index. Checked stands for a FilterIndex and Key for the Item pointer:
// which columns hide a value is the filter proxy's, and the popup is given only whether this column shows it.
struct TFilterItem {
  QString Caption;
  bool Checked = true;
  QString Key;  // empty: the text
  QIcon Image;
  // A fresh item draws nothing and is not offered: its creator says what it shows and that it is offered.
  unsigned Draws = 0;
  bool Visible = false;  // false: not offered
  QString KeyOrText() const { return Key.isEmpty() ? Caption : Key; }
};

// A line of the filter popup: its check in column 0 ("Sel."), its caption, image or colour in column 1
// ("Caption"), its key, and its place in the order the values came in (what the "Caption" column sorts by).
// The check is the picture "Checked", "MidChecked" or "Unchecked" of the program's 16-pixel icons in column 0,
// not the style's check box: the line is turned by a click anywhere on it, never through an indicator of its own.
class TFilterLine : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  using QTreeWidgetItem::data;
  using QTreeWidgetItem::icon;
  using QTreeWidgetItem::text;
  Qt::CheckState checkState() const;
  void setCheckState(Qt::CheckState aState);
  QString text() const { return QTreeWidgetItem::text(1); }
  QIcon icon() const { return QTreeWidgetItem::icon(1); }
  QVariant data(int aRole) const { return QTreeWidgetItem::data(1, aRole); }
  // The lines compare by the order of their values, whatever the column asked for.
  bool operator<(const QTreeWidgetItem& aOther) const override;
  static constexpr int kOrderRole = Qt::UserRole + 1;
  // The check, kept in column 0 beside its picture.
  static constexpr int kCheckRole = Qt::UserRole + 2;
};

// The name of the check picture of aState among the program's 16-pixel icons.
QString FilterCheckImageName(Qt::CheckState aState);

// The popup's two-column list, read line by line.
class TFilterList : public QTreeWidget {
 public:
  using QTreeWidget::QTreeWidget;
  using QTreeWidget::findItems;
  int count() const { return topLevelItemCount(); }
  TFilterLine* item(int aRow) const { return static_cast<TFilterLine*>(topLevelItem(aRow)); }
  // The lines whose caption matches.
  QList<TFilterLine*> findItems(const QString& aText, Qt::MatchFlags aFlags) const;
};

// The values come as one list (SetItems) made by the tree's filter proxy, in its order (no Comparison here: the
// proxy sorts a column's values by the column's own comparison, SetColumnComparison), and the proxy holds the rows
// and, for each column, which values it hides; the popup keeps no item map of its own to add to item by item, so that a value's
// hiding columns are the proxy's alone and never two copies that could disagree.
class TFilterPopupForm : public TPopupForm {
 public:
  explicit TFilterPopupForm(QWidget* aParent);
  // The values in their order, each checked or not.
  void SetItems(const std::vector<TFilterItem>& aItems);
  // The keys of the values left checked.
  std::set<QString> CheckedValues() const;
  // The keys of every value offered.
  std::set<QString> OfferedValues() const;
  // Column 0, "Sel." (38 pixels), the check; column 1, "Caption" (166 pixels), the value. A click anywhere on a
  // line (or Space) turns its check; a click on the "Caption" header sorts the lines the other way round.
  TFilterList* List() const { return fList; }
  QPushButton* OkButton() const { return fOk; }
  // The select-all line: checked when every line is, unchecked when none is, mixed otherwise; a click sets every
  // line (all unchecked when all were checked, else all checked). It shows its state with the lines' pictures.
  QCheckBox* AllButton() const { return fAll; }
  // Cancel closes without applying anything, as Escape does.
  QPushButton* CancelButton() const { return fCancel; }
  // The search box: only the values that contain its text (in any case) stay listed; their checks do not change,
  // and OK applies the checks of the values hidden by the search too.
  QLineEdit* SearchEdit() const { return fSearch; }
  // The search box's text.
  QString Search() const;
  void SetSearch(const QString& aText);
  // The tree column the popup filters (-1 until a column opens it).
  int Column() const { return fColumn; }
  void SetColumn(int aColumn) { fColumn = aColumn; }
  // Raised at each show, with the popup and its column, before the user sees it.
  std::function<void(TFilterPopupForm& aPopup, int aColumn)> OnAddFilterItems;

 protected:
  void showEvent(QShowEvent* aEvent) override;
  // Raises OnAddFilterItems.
  virtual void DoAddFilterItems();
  // After OnCloseUp the lines are cleared: every opening starts from the caller's values.
  void DoCloseUp(bool aAccepted) override;

 private:
  void ApplySearch();
  void ShowAllState();
  void ToggleLine(QTreeWidgetItem* aLine);
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

  int fColumn = -1;
  Qt::SortOrder fSortOrder = Qt::AscendingOrder;

  QLineEdit* fSearch = nullptr;
  TFilterList* fList = nullptr;
  QPushButton* fOk = nullptr;
  QCheckBox* fAll = nullptr;
  QPushButton* fCancel = nullptr;
};

// One entry of a select popup.
struct TSelectItem {
  QString Caption;
  bool Checked = false;
  bool Enabled = true;
};

// Check boxes (the columns a tree shows ...) whose checks go back into the items at every close, by Close, Escape
// or a click elsewhere alike; OnCloseUp then reads SelectItems. Select all (Ctrl+A) and Unselect all (Ctrl+T) leave
// a disabled entry as it is. After the close the entries and the items are cleared: the caller fills the popup
// again before each opening.
class TSelectPopupForm : public TPopupForm {
 public:
  explicit TSelectPopupForm(QWidget* aParent);
  void AddSelectItem(const TSelectItem& aItem);
  const std::vector<TSelectItem>& SelectItems() const { return fItems; }
  void ClearSelectItems();
  // Every enabled entry checked, or unchecked.
  void SetAllChecked(bool aChecked);
  // Entries 14 pixels high.
  QListWidget* List() const { return fList; }
  static constexpr int kItemHeight = 14;
  QPushButton* SelectAllButton() const { return fSelectAll; }
  QPushButton* UnselectAllButton() const { return fUnselectAll; }
  QPushButton* CloseButton() const { return fClose; }

 protected:
  void showEvent(QShowEvent* aEvent) override;
  void DoCloseUp(bool aAccepted) override;

 private:
  std::vector<TSelectItem> fItems;
  QListWidget* fList = nullptr;
  QPushButton* fSelectAll = nullptr;
  QPushButton* fUnselectAll = nullptr;
  QPushButton* fClose = nullptr;
};

}  // namespace tarvik::ui
