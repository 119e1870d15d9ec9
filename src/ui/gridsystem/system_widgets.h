#pragma once
// What the dialogs of a variant's system share, whatever its kind (grid, stand-alone, pumping, and the
// pre-sizing's pages): the module's model choice and a plot shown for one call in the program's plot window.
#include <functional>

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSize>
#include <QString>

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

#include "ui/framework/control_helpers.h"
#include "ui/framework/form_anc.h"
#include "ui/framework/transfer_controller.h"
#include "ui/gridsystem/grid_system_rules.h"
#include "ui/framework/plot_form.h"

namespace tarvik::ui {

// A status picture: a coloured dot on the button (the property "status" names it for the tests).
inline void ShowStatus(QPushButton* aButton, tStatusPicture aPicture, const QString& aHint = {}) {
  static const QColor colours[] = {QColor(160, 208, 160), QColor(0, 192, 0), QColor(255, 128, 0), QColor(255, 0, 0)};
  QPixmap dot(12, 12);
  dot.fill(Qt::transparent);
  {
    QPainter p(&dot);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colours[static_cast<int>(aPicture)]);
    p.drawEllipse(1, 1, 10, 10);
  }
  aButton->setIcon(QIcon(dot));
  aButton->setProperty("status", static_cast<int>(aPicture));
  aButton->setToolTip(aHint);
}


// The arrows beside an edit are shown and enabled with it.
class TArrowsFollowEdit : public QObject {
 public:
  TArrowsFollowEdit(QWidget* aEdit, QWidget* aArrows) : QObject(aEdit), fArrows(aArrows) {
    aEdit->installEventFilter(this);
  }
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override {
    auto* edit = static_cast<QWidget*>(aWatched);
    if (fArrows != nullptr) {
      if (aEvent->type() == QEvent::ShowToParent || aEvent->type() == QEvent::HideToParent)
        fArrows->setVisible(!edit->isHidden());
      else if (aEvent->type() == QEvent::EnabledChange)
        fArrows->setEnabled(edit->isEnabled());
    }
    return false;
  }

 private:
  QPointer<QWidget> fArrows;
};

// Up and down arrows right of a bound count edit already laid out: the edit and the arrows (aName + "Up" over
// aName + "Down", in a column named aName) share the edit's cell; each click steps the binding by aIncr within
// its range. The edit keeps the keys, the arrows are for the mouse.
inline void AttachCountUpDown(TTransferController& aTransfer, TTransferControlEdit* aBinding, const char* aName,
                              double aIncr = 1) {
  auto* edit = aBinding != nullptr ? qobject_cast<QLineEdit*>(aBinding->Control()) : nullptr;
  if (edit == nullptr || edit->parentWidget() == nullptr || edit->parentWidget()->layout() == nullptr) return;
  QWidget* parent = edit->parentWidget();
  const QString name = QLatin1String(aName);
  if (parent->objectName() == edit->objectName() + QStringLiteral("Box")) {
    // Laid out by an earlier preparation: the arrows step the new binding.
    aTransfer.AttachUpDown(aBinding, parent->findChild<QToolButton*>(name + QStringLiteral("Up")),
                           parent->findChild<QToolButton*>(name + QStringLiteral("Down")), aIncr);
    return;
  }
  auto* box = new QWidget(parent);
  box->setObjectName(edit->objectName() + QStringLiteral("Box"));
  delete parent->layout()->replaceWidget(edit, box, Qt::FindChildrenRecursively);
  auto* h = new QHBoxLayout(box);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);
  h->addWidget(edit);
  QToolButton *up = nullptr, *down = nullptr;
  QWidget* arrows = UpDownColumn(box, aName, up, down);
  h->addWidget(arrows);
  h->addStretch(1);
  arrows->setVisible(!edit->isHidden());
  arrows->setEnabled(edit->isEnabled());
  new TArrowsFollowEdit(edit, arrows);
  for (QToolButton* b : {up, down}) b->setFocusPolicy(Qt::NoFocus);
  aTransfer.AttachUpDown(aBinding, up, down, aIncr);
}

// The module's model: the program's own (id 0) or the Sandia model (id 1), for a module that brings the latter.
struct TModelUsedChoice {
  QGroupBox* Group = nullptr;
  QButtonGroup* Choice = nullptr;
};

inline TModelUsedChoice BuildModelUsedGroup(TFormAnc& aForm, QWidget* aParent) {
  TModelUsedChoice m;
  m.Group = new QGroupBox(aParent);
  m.Group->setObjectName(QStringLiteral("ModelUsedGroupB"));
  aForm.SetCaption(m.Group, {"ModelUsed", toCapital});
  auto* modelLay = new QHBoxLayout(m.Group);
  modelLay->setContentsMargins(4, 2, 4, 2);
  m.Choice = new QButtonGroup(m.Group);
  auto* standardModel = new QRadioButton(m.Group);
  standardModel->setObjectName(QStringLiteral("StandardModelRadioB"));
  aForm.SetCaption(standardModel, "GsTarvikModel");
  auto* sandiaModel = new QRadioButton(m.Group);
  sandiaModel->setObjectName(QStringLiteral("SandiaModelRadioB"));
  aForm.SetCaption(sandiaModel, {"SandiaModel", toCapital});
  m.Choice->addButton(standardModel, 0);
  m.Choice->addButton(sandiaModel, 1);
  modelLay->addWidget(standardModel);
  modelLay->addWidget(sandiaModel);
  modelLay->addStretch(1);
  return m;
}

// aPlot in the program's plot window at 640 x 480 under aTitle, until the user closes it (aRun, when set, runs
// the window in its place: a test's hook). The window forgets the plot and takes its own size back whatever
// happens in it: the plot dies with the caller's call.
inline void ShowPlotForOneCall(QWidget* aOwner, TPlot& aPlot, const QString& aTitle,
                               const std::function<int(TPlotForm& aWindow)>& aRun) {
  TPlotForm& window = SharedPlotForm();
  const QSize size = window.size();
  window.resize(640, 480);
  window.Plot = &aPlot;
  window.setWindowTitle(aTitle);
  struct TLoan {
    TPlotForm& Window;
    QSize Size;
    ~TLoan() {
      Window.Plot = nullptr;
      Window.resize(Size);
    }
  } loan{window, size};
  (void)(aRun ? aRun(window) : window.Execute(aOwner));
}

}  // namespace tarvik::ui
