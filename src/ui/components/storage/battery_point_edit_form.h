#pragma once
// The point-edit dialog of the battery's parameter plot, opened by the right button: the two values of the point
// under the mouse, or of a new point where the user clicked, named and in the units of the curve. OK gives the
// values typed (1); "Delete" asks the point to go (also 1, with DeleteAsked; only for an existing point of a curve
// whose points may come and go); Cancel, Escape and the close box give nothing (2). The curve is changed by the
// caller, from Edit, once the dialog closed with 1.
#include "plot/storage/battery_plots.h"
#include "ui/framework/form_anc.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvik::ui {

inline constexpr int kBattPointXId = 1, kBattPointYId = 2;

class TBattPointEditForm : public TFormAnc {
 public:
  explicit TBattPointEditForm(QWidget* aParent);
  // The values shown are aEdit's (times XMultEdit for the abscissa).
  void Prepare(const TBattPointEdit& aEdit);

  TBattPointEdit Edit;
  bool DeleteAsked = false;

  QLineEdit* XEdit() const { return fXEdit; }
  QLineEdit* YEdit() const { return fYEdit; }
  QPushButton* OkButton() const { return ButtonRow()->OkButton(); }
  QPushButton* DeleteButton() const { return fDelete; }
  QPushButton* CancelButton() const { return ButtonRow()->CancelButton(); }

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;

 private:
  QLabel *fXLabel = nullptr, *fXULabel = nullptr, *fYLabel = nullptr, *fYULabel = nullptr;
  QLineEdit *fXEdit = nullptr, *fYEdit = nullptr;
  QPushButton* fDelete = nullptr;
};

}  // namespace tarvik::ui
