#pragma once
// Widgets shared by the SolarEdge-type and Huawei-type inverter list dialogs: a named label, a text colour as a
// style sheet, the pale blue warning panel, the rows' popup menu and the questions.
#include <cstdint>
#include <functional>

#include <QAction>
#include <QMenu>

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QString>
#include <QWidget>

#include "ui/framework/ui_text.h"
#include "util/core/error_rec.h"
#include "util/core/ui_bridge.h"

namespace tarvik::ui {

inline QLabel* InvListLabel(QWidget* aParent, const char* aName) {
  auto* l = new QLabel(aParent);
  l->setObjectName(QString::fromLatin1(aName));
  return l;
}

// A text colour given as 0xRRGGBB.
inline QString InvListRgbStyle(uint32_t aRgb) {
  return QStringLiteral("color: rgb(%1, %2, %3);").arg((aRgb >> 16) & 0xFF).arg((aRgb >> 8) & 0xFF).arg(aRgb & 0xFF);
}

// The colour of a check's severity (blue for an information) as a text colour.
inline QString InvListSeverityStyle(const tErrorRec& aRec) {
  const uint32_t bgr = aRec.FColor(0xCD0000);  // $00BBGGRR
  return InvListRgbStyle(((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF));
}

inline QWidget* InvListWarningPanel(QWidget* aParent) {
  auto* p = new QWidget(aParent);
  p->setObjectName(QStringLiteral("InvWarningPanel"));
  p->setAutoFillBackground(true);
  QPalette pal = p->palette();
  pal.setColor(QPalette::Window, QColor(222, 232, 248));
  p->setPalette(pal);
  return p;
}

// The rows' popup menu: insert, add and delete an inverter.
struct TInvListMenu {
  QMenu* Menu = nullptr;
  QAction* Insert = nullptr;
  QAction* Add = nullptr;
  QAction* Delete = nullptr;
};

inline TInvListMenu InvListMenu(QWidget* aParent) {
  TInvListMenu m;
  m.Menu = new QMenu(aParent);
  m.Menu->setObjectName(QStringLiteral("InverterMenu"));
  m.Insert = m.Menu->addAction(QString());
  m.Insert->setObjectName(QStringLiteral("InsertInverterMenu"));
  m.Add = m.Menu->addAction(QString());
  m.Add->setObjectName(QStringLiteral("AddInverterMenu"));
  m.Delete = m.Menu->addAction(QString());
  m.Delete->setObjectName(QStringLiteral("DeleteInverterMenu"));
  return m;
}

inline void InvListMenuTexts(const TInvListMenu& aMenu) {
  aMenu.Insert->setText(UiText("InsertAnInverter"));
  aMenu.Add->setText(UiText("AddAnInverter"));
  aMenu.Delete->setText(UiText("DeleteAnInverter"));
}

using TInvListAsk = std::function<bool(const QString&, const QString&)>;
using TInvListAskDontAsk = std::function<bool(const QString&, const QString&, bool&)>;

// The deletion question with its don't-ask-again box; once ticked, the answer is Yes without asking.
inline bool InvListConfirmDelete(const TInvListAskDontAsk& aAsk, const QString& aText, bool& bNotConfirm) {
  if (bNotConfirm) return true;
  if (aAsk) return aAsk(UiText("Warning", toCapital), aText, bNotConfirm);
  return MessageDlgDontAsk(aText.toStdString(), mtConfirmation, DlgButtons({mbYes, mbNo}), mbNo, bNotConfirm) ==
         tarvik::mrYes;
}

// A Yes or No question under its own caption ("Error", "Warning"): the dialog's own handler when it has one, else
// the thread-safe box with the question icon (style 36), Yes being its answer 6.
inline bool InvListAskBox(const TInvListAsk& aAsk, const QString& aCaption, const QString& aText) {
  if (aAsk) return aAsk(aCaption, aText);
  return MessageBoxPSafe(aText.toStdString(), aCaption.toStdString(), kMbYesNo | kMbIconQuestion) == kIdYes;
}

}  // namespace tarvik::ui
