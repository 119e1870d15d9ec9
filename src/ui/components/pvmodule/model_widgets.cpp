#include "ui/components/pvmodule/model_widgets.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QToolButton>

#include "ui/framework/transfer_controller.h"
#include "util/math/profile.h"

namespace tarvik::ui {

QLineEdit* PVModelEdit(QWidget* aParent, const char* aName) {
  auto* e = new QLineEdit(aParent);
  e->setObjectName(QString::fromLatin1(aName));
  e->setMaximumWidth(90);
  return e;
}

QToolButton* PVModelArrow(QWidget* aParent, bool aUp) {
  auto* b = new QToolButton(aParent);
  b->setArrowType(aUp ? Qt::UpArrow : Qt::DownArrow);
  return b;
}

void PVModelSetChecked(QAbstractButton* aButton, bool aOn) {
  const bool was = aButton->blockSignals(true);
  aButton->setChecked(aOn);
  aButton->blockSignals(was);
}

void BindIAMProfileRows(TTransferController& aController, int aIncId, int aValId, int aRows,
                        std::function<TProfile*()> aProfile, const int& aFirstRow, QLineEdit* const* aIncEdits,
                        QLineEdit* const* aValEdits, std::function<void()> aChanged) {
  for (int r = 0; r < aRows; ++r) {
    auto point = [aProfile, &aFirstRow, r]() -> TProfilePoint* {
      TProfile* p = aProfile();
      const int n = aFirstRow + r;
      return p != nullptr && n >= 1 && n <= p->NPtsEff ? &p->P(n) : nullptr;
    };
    aController.AddRecReal(
        aIncId + r, 5, 1, 0, 0, 1, [point] { return point() ? point()->X : 0.0; },
        [point, aChanged](double v) {
          if (TProfilePoint* p = point()) {
            p->X = v;
            if (aChanged) aChanged();
          }
        },
        aIncEdits[r]);
    aController.AddRecReal(
        aValId + r, 5, 3, 0, 0, 1, [point] { return point() ? point()->Y : 0.0; },
        [point, aChanged](double v) {
          if (TProfilePoint* p = point()) {
            p->Y = v;
            if (aChanged) aChanged();
          }
        },
        aValEdits[r]);
  }
}

}  // namespace tarvik::ui
