#include "ui/framework/button_row.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "ui/framework/form_anc.h"

namespace tarvik::ui {

TButtonRow::TButtonRow(TFormAnc& aForm, tButtonRowFlags aFlags)
    : QWidget(&aForm), fForm(aForm), fFlags(aFlags), fLayout(new QHBoxLayout(this)) {
  setObjectName(QStringLiteral("ButtonRow"));
  // As high as its buttons: a dialog's free room goes to its content, never under the buttons.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  fLayout->setContentsMargins(0, 0, 0, 0);
  fLayout->addStretch(1);
  fOK = Standard(brOK, "OKBtn");
  fCancel = Standard(brCancel, "CancelBtn");
  fClose = Standard(brClose, "CloseBtn");
  fHelp = Standard(brHelp, "HelpBtn");
  if (fOK != nullptr) {
    fOK->setDefault(true);
    connect(fOK, &QPushButton::clicked, this, [this] { fForm.accept(); });
  }
  if (fCancel != nullptr)
    connect(fCancel, &QPushButton::clicked, this, [this] {
      if (fOnCancel) fOnCancel();
      else fForm.reject();
    });
  if (fClose != nullptr)
    connect(fClose, &QPushButton::clicked, this, [this] {
      if (fOnClose) fOnClose();
      else if ((fFlags & brCloseCancels) != 0) fForm.reject();
      else fForm.OnClickClose();
    });
  if (fHelp != nullptr) connect(fHelp, &QPushButton::clicked, this, [this] { fForm.WHelp(fForm.HelpScreen()); });
  SetTexts();
}

QPushButton* TButtonRow::Standard(tButtonRowButton aButton, const char* aName) {
  if ((fFlags & aButton) == 0) return nullptr;
  auto* b = new QPushButton(this);
  b->setObjectName(QLatin1String(aName));
  fLayout->addWidget(b);
  return b;
}

QPushButton* TButtonRow::Button(tButtonRowButton aButton) const {
  switch (aButton) {
    case brOK: return fOK;
    case brCancel: return fCancel;
    case brClose: return fClose;
    case brHelp: return fHelp;
  }
  return nullptr;
}

QPushButton* TButtonRow::AddButton(const QString& aName, const TTextKey& aKey, std::function<void()> aOnClick) {
  auto* b = new QPushButton(this);
  b->setObjectName(aName);
  // Enter in an edit reads the entry back and goes no further: only OK is pressed by Enter.
  b->setAutoDefault(false);
  fLayout->insertWidget(fOwnCount++, b);
  if (aOnClick) connect(b, &QPushButton::clicked, this, [f = std::move(aOnClick)] { f(); });
  fOwn.push_back({b, aKey});
  b->setText(aKey.Text());
  return b;
}

void TButtonRow::SetOKKey(const TTextKey& aKey) {
  fOKKey = aKey;
  if (fOK != nullptr) fOK->setText(fOKKey.Text());
}

void TButtonRow::SetTexts() {
  if (fOK != nullptr) fOK->setText(fOKKey.Text());
  if (fCancel != nullptr) fCancel->setText(UiText("UiCancel"));
  if (fClose != nullptr) fClose->setText(UiText("UiClose"));
  if (fHelp != nullptr) fHelp->setText(UiText("UiHelp", toCapital));
  for (const TOwn& o : fOwn) o.Button->setText(o.Key.Text());
}

}  // namespace tarvik::ui
