#pragma once
// An edit with its caption: the label is made with the edit, beside it in the same parent, names the edit as its
// buddy (its mnemonic focuses the edit) and follows the edit's visibility and enabled state.
#include <QLineEdit>
#include <QPointer>
#include <QString>

class QLabel;

namespace tarvik::ui {

class TLabeledEdit : public QLineEdit {
 public:
  explicit TLabeledEdit(const QString& aCaption, QWidget* aParent = nullptr);
  ~TLabeledEdit() override;
  TLabeledEdit(const TLabeledEdit&) = delete;
  TLabeledEdit& operator=(const TLabeledEdit&) = delete;
  QLabel* EditLabel() const { return fLabel; }
  void setVisible(bool aVisible) override;

 protected:
  void changeEvent(QEvent* aEvent) override;

 private:
  QPointer<QLabel> fLabel;  // a sibling: the parent may destroy it first
};

}  // namespace tarvik::ui
