/*
 * Paints the table into its own widget: each paint wraps a QPainter in two drawing layers made on
 * the stack, lends them to the table, and takes them back before returning.
 */
#include "ui/framework/tabl_view.h"

#include <QPainter>

#include "plot/qt/qpainter_canvas.h"
#include "plot/tables/table_canvas.h"
#include "util/tables/cell_table.h"

namespace tarvik::ui {

TTablView::TTablView(QWidget* aParent) : QWidget(aParent) {
  setObjectName(QStringLiteral("TableSurface"));
  setMinimumSize(200, 150);
}

void TTablView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (Table == nullptr) return;
  TQPainterCanvas canvas(painter, width(), height());
  TTableCanvas drawing(canvas);
  Table->Drawing = &drawing;
  Table->SetTextMeasure(&drawing);
  // Relayout nulls fLaidOutTable, which no table shown here can equal, so the frames are set up
  // again even at an unchanged size.
  if (fLaidOut != size() || Table != fLaidOutTable) {
    // The frames follow the surface's size.
    Table->WClient = width();
    Table->HClient = height();
    Table->SetupCadres(7);
    fLaidOut = size();
    fLaidOutTable = Table;
  }
  Table->WClient = width();
  Table->HClient = height();
  Table->InitDimTab();
  Table->Paint();
  // The surface lives for this paint only.
  Table->Drawing = nullptr;
  Table->SetTextMeasure(nullptr);
  if (OnPainted) OnPainted();
}

}  // namespace tarvik::ui
