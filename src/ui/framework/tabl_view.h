#pragma once
// A surface that paints one cell table (TTableau) at its own size: the table window's client area, and the tables
// that dialogs show in a page. The frames are laid out again when the size or the table changes.
#include <functional>

#include <QSize>
#include <QWidget>

namespace tarvik {
class TTableau;
}

namespace tarvik::ui {

class TTablView : public QWidget {
 public:
  explicit TTablView(QWidget* aParent);
  // The table shown; not owned. Null paints a blank surface.
  TTableau* Table = nullptr;
  // The frames laid out again at the next paint (a new table may live where the last one did).
  void Relayout() { fLaidOutTable = nullptr; }
  // Called after each paint of a table: what the table wrote while painting (its titles) is known only then.
  std::function<void()> OnPainted;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QSize fLaidOut;
  const TTableau* fLaidOutTable = nullptr;
};

}  // namespace tarvik::ui
