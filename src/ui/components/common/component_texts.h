#pragma once
// Small text helpers the component dialogs' pages share: unit names in the interface language, numbers as the
// pages write them, the colour of a check's severity.
#include <span>

#include <QAbstractButton>
#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QObject>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <QString>

#include "ui/framework/ui_text.h"
#include "util/core/error_rec.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

inline QString ComponentUnit(tUnitIdent aUnit) { return QString::fromStdString(TUnits::UName(aUnit)); }
// A number with its decimals, no field width; the undefined value as "N/A".
inline QString ComponentNum(double aValue, int aNDec) { return QString::fromStdString(ReStr(aValue, 0, static_cast<uint8_t>(aNDec))); }
// A value, a blank and its unit.
inline QString ComponentNumUnit(double aValue, int aNDec, tUnitIdent aUnit) {
  return ComponentNum(aValue, aNDec) + QLatin1Char(' ') + ComponentUnit(aUnit);
}
// The colour of a check record's severity, information in navy blue ($BBGGRR colours of the checks).
inline QColor ComponentSeverityColor(const tErrorRec& aRec) {
  const uint32_t c = GetErrorColor(aRec.ErrCode, 0xCD0000u);
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}
// The bold line at the top of a page that names the module (manufacturer, model).
inline QLabel* ComponentPageTitleLabel(QWidget* aParent) {
  auto* l = new QLabel(aParent);
  QFont bold = l->font();
  bold.setBold(true);
  l->setFont(bold);
  return l;
}
// A "?" button that opens help topic aTopic of the dialog aForm (a TFormAnc), named aName.
template <class TForm>
QToolButton* ComponentHelpButton(QWidget* aParent, TForm& aForm, int aTopic, const char* aName) {
  auto* b = new QToolButton(aParent);
  b->setObjectName(QLatin1String(aName));
  b->setText(QStringLiteral("?"));
  QObject::connect(b, &QToolButton::clicked, aParent, [&aForm, aTopic] { aForm.WHelp(aTopic); });
  return b;
}
// A control's fixed text: the control's object name, the text key and the key's options; a key starting with '='
// is a literal shown as it stands.
struct TComponentText {
  const char* Name;
  const char* Key;
  tTextOptions Options;
};
// Every control of aRoot named in aTexts (labels, buttons, group boxes) takes its text.
inline void SetComponentTexts(QWidget& aRoot, std::span<const TComponentText> aTexts) {
  for (const TComponentText& t : aTexts) {
    const QString text = t.Key[0] == '=' ? QLatin1String(t.Key + 1) : UiText(t.Key, t.Options);
    for (QObject* o : aRoot.findChildren<QObject*>(QLatin1String(t.Name))) {
      if (auto* l = qobject_cast<QLabel*>(o))
        l->setText(text);
      else if (auto* b = qobject_cast<QAbstractButton*>(o))
        b->setText(text);
      else if (auto* g = qobject_cast<QGroupBox*>(o))
        g->setTitle(text);
    }
  }
}
// The background of the warning panels.
inline constexpr const char* kComponentWarningPanelStyle = "background-color: rgb(222, 232, 248);";

// aPanel (made and named by the page) in the background aStyle, filled by one word-wrapped label named aLabelName
// (none: unnamed) that the page writes its message in; the label.
inline QLabel* ComponentNotePanel(QWidget* aPanel, const char* aLabelName = nullptr,
                                  const char* aStyle = kComponentWarningPanelStyle) {
  aPanel->setAttribute(Qt::WA_StyledBackground, true);
  aPanel->setStyleSheet(QLatin1String(aStyle));
  auto* layout = new QVBoxLayout(aPanel);
  auto* label = new QLabel(aPanel);
  if (aLabelName != nullptr) label->setObjectName(QLatin1String(aLabelName));
  label->setWordWrap(true);
  layout->addWidget(label);
  return label;
}

}  // namespace tarvik::ui
