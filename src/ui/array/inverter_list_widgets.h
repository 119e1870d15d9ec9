#pragma once
// Widgets shared by the SolarEdge-type and Huawei-type inverter list dialogs: a named label, a text colour as a
// style sheet, and the pale blue warning panel with its labels.
#include <cstdint>

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QString>
#include <QWidget>

#include "util/core/error_rec.h"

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

}  // namespace tarvik::ui
