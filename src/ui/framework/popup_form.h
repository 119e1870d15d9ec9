#pragma once
// Popups: a small window opened at a point of the screen that closes on Escape or as soon as it loses the focus
// (a click elsewhere), and the filter popup of a tree column: the column's distinct values with check boxes, the
// ones left checked are shown.
#include <functional>
#include <set>

#include <QFrame>
#include <QString>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace tarvik::ui {

class TPopupForm : public QFrame {
 public:
  explicit TPopupForm(QWidget* aParent);
  // Shows the popup with its top left at aGlobalPos (kept on the screen) and gives it the focus.
  void Popup(const QPoint& aGlobalPos);
  // Told once when the popup closes (accepted: closed by its own OK, not by Escape or a click elsewhere).
  std::function<void(bool aAccepted)> OnClosed;
  void CloseAccepted();

 protected:
  void keyPressEvent(QKeyEvent* aEvent) override;
  void hideEvent(QHideEvent* aEvent) override;
  bool event(QEvent* aEvent) override;

 private:
  bool fAccepted = false;
  bool fTold = false;
};

// One value offered by the filter popup.
struct TFilterItem {
  QString Text;
  bool Checked = true;
};

class TFilterPopupForm : public TPopupForm {
 public:
  explicit TFilterPopupForm(QWidget* aParent);
  // The values in their order, each checked or not.
  void SetItems(const std::vector<TFilterItem>& aItems);
  // The values left checked.
  std::set<QString> CheckedValues() const;
  QListWidget* List() const { return fList; }
  QPushButton* OkButton() const { return fOk; }
  QPushButton* AllButton() const { return fAll; }

 private:
  QListWidget* fList = nullptr;
  QPushButton* fOk = nullptr;
  QPushButton* fAll = nullptr;
};

}  // namespace tarvik::ui
