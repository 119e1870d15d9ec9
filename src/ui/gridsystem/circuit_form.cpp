/*
 * Shows the circuit held by a TCircuitBuilder in one shared window: a tree of circuit nodes drawn
 * as symbols and wires with the chosen node's properties, and a page with the single-line diagram
 * on paper. ShowCircuit records the opener and its builder, and ReleaseCircuit hands the window to
 * the last remaining opener or destroys it. CircuitUpdated checks a changed circuit, then renews
 * rows, diagram, legend and controls. A selection passes through SetCurrent into the current node,
 * row and cable, which the bindings of OnExecute read. Rows hold plain pointers to the circuit's
 * nodes, so replaced nodes require new rows before anything reads them.
 */
#include "ui/gridsystem/circuit_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPdfDocument>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <utility>

#include "base/environment/init_var.h"
#include "base/objects/contact.h"
#include "base/objects/user_contact.h"
#include "project/circuit/circuit_builder.h"
#include "project/circuit/circuit_grouping.h"
#include "report/document/print.h"
#include "report/document/print_options.h"
#include "report/pdf/report_pdf.h"
#include "ui/framework/circuit_tree_nodes.h"
#include "ui/framework/circuit_window.h"
#include "ui/framework/control_adaptor.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/phys_quant_adaptor.h"
#include "ui/gridsystem/circuit_form_rules.h"
#include "ui/gridsystem/circuit_node_grouping_form.h"
#include "ui/gridsystem/single_line_diagram_view.h"
#include "ui/report/report_output.h"
#include "ui/report/report_preview_form.h"
#include "util/core/error_codes.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

// Column positions in the tree. The delegate paints kColDrawing itself and leaves the other two to
// Qt's ordinary text painting.
constexpr int kColSubArray = 0, kColModel = 1, kColDrawing = 2;

// The object of a tree row: the circuit node it stands for (the circuit owns the node, the row its object).
// One class serves every kind of row, and it keeps no geometry: Qt paints a row's cells through the view's item
// delegate, a cell at a time, only the rows exposed and in no set order, so a row cannot take its wires' places
// from fields its parent row set while being painted just before it, as a tree that paints parents first allows.
// The kinds' heights, colours, texts, symbols and wires are rules by kind (circuit_form_rules.h, DrawSymbol and
// the delegate below), and each cell works its geometry out along its chain of rows from the root (RowGeometry).
class TCircuitRowObject final : public TCircuitVTNode {
 public:
  explicit TCircuitRowObject(TCircuitNode* aNode) : fNode(aNode) {}
  TCircuitNode* CircuitNode() const override { return fNode; }

 private:
  // Not owned. It dangles as soon as the circuit replaces its nodes, so after a structure change
  // the tree has to be rebuilt before a row is read or painted.
  TCircuitNode* fNode;
};

// The one place that holds the window. The QPointer empties itself when the window is destroyed,
// so readers get null and not a dead pointer; it is created on first use, after the application's
// own start-up.
QPointer<TSystemCircuitForm>& CircuitInstance() {
  static QPointer<TSystemCircuitForm> instance;
  return instance;
}

QColor Qc(const TRgb& c) { return QColor(c.R, c.G, c.B); }

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Sets the look of a wire from its current, its cable and whether the row is open. The painter
// keeps the pen until the next call, so each run of lines of one kind needs its own call first.
void SetWirePen(QPainter& p, TCurrent aCurrent, bool aCable, bool aExpanded) {
  const TCircuitWirePen w = CircuitWirePen(aCurrent, aCable, aExpanded);
  QPen pen(Qc(w.Color));
  pen.setWidth(w.Width);
  pen.setStyle(w.Dotted ? Qt::DotLine : Qt::SolidLine);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
}

// Qt accepts point sizes above 0 only, hence the floor of 1 for symbols whose size rounds down to
// nothing.
QFont BoldFont(int aSize) {
  QFont f;
  f.setBold(true);
  f.setPointSize(std::max(1, aSize));
  return f;
}

// The geometry of a row's Drawing cell, following the chain of rows from the root (a row's output meets its parent's
// input bus).
TCircuitRowGeometry RowGeometry(const QTreeWidgetItem* aItem, int aCellWidth, int aRowHeight) {
  // The chain is collected from the row up to the root and then walked backwards, because each
  // geometry starts from its parent's input bus. A null item gives an empty chain and a default
  // geometry.
  std::vector<const QTreeWidgetItem*> chain;
  for (const QTreeWidgetItem* i = aItem; i != nullptr; i = i->parent()) chain.push_back(i);
  TCircuitRowGeometry g;
  bool first = true;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const TCircuitNode* n = TSystemCircuitForm::RowNode(*it);
    const TCircuitRowKind kind = CircuitRowKind(n);
    // The row being painted has the height of its real cell; its ancestors are not being painted,
    // so theirs comes from the rule for their kind.
    const int h = *it == aItem ? aRowHeight : CircuitRowHeight(kind);
    // The root is placed from the cell's width, less 2 pixels: a cell 400 wide starts the chain at
    // 398. Every later row takes only LeftInputWire from the one before it, which is what makes a
    // child's output line fall exactly on its parent's bus.
    g = first ? CircuitRootGeometry(h, aCellWidth - 2) : CircuitRowGeometry(kind, h, g.LeftInputWire);
    first = false;
  }
  return g;
}

// Looks at all the siblings below the row, not just the next one: the bus that passes the row
// leads to each of them, so one cable among them is enough. The root has no siblings and gives
// false.
bool NextSiblingHasCable(const QTreeWidgetItem* aItem) {
  const QTreeWidgetItem* parent = aItem->parent();
  if (parent == nullptr) return false;
  // The search starts one past the row itself. The const_cast is there because indexOfChild takes
  // a non-const pointer, though it changes nothing.
  for (int i = parent->indexOfChild(const_cast<QTreeWidgetItem*>(aItem)) + 1; i < parent->childCount(); ++i)
    if (const TCircuitNode* n = TSystemCircuitForm::RowNode(parent->child(i)); n != nullptr && n->CableDefined())
      return true;
  return false;
}

// One row's symbol with its copies and labels; returns the left edge the input wire starts from.
int DrawSymbol(QPainter& p, const TCircuitNode* aNode, const TCircuitRowGeometry& g, int h,
               const TCircuitBuilder* aBuilder) {
  const TCircuitRowKind kind = CircuitRowKind(aNode);
  // A missing node is drawn as a single element, so the code below can use the count without
  // another test.
  const int32_t n = aNode != nullptr ? aNode->NElements : 1;
  const int copies = CircuitSymbolCopies(kind, n);
  const int shift = CircuitSymbolShift(kind);
  const int w = RoundEven(g.SymbolWidth), sh = RoundEven(g.SymbolHeight);
  QPen black(Qt::black);
  // Drawn from the rearmost copy to the front one, so that copy 0 ends on top at LeftSymbol. With
  // 3 copies, a shift of 4 and LeftSymbol 100 the copies are drawn at x = 92, 96 and 100.
  for (int i = copies - 1; i >= 0; --i) {
    const int x = g.LeftSymbol - i * shift, y = CircuitCopyTop(kind, g.Top, i);
    const QRect r(x, y, w, sh);
    switch (kind) {
      case TCircuitRowKind::rkInjectionPoint:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(255, 0, 0));
        p.drawEllipse(r);
        break;
      case TCircuitRowKind::rkTransformer: {
        p.fillRect(r, QColor(0, 255, 255));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, 1));
        // Two circles half as wide as the symbol, their centres a ninth of the width to each side,
        // so they overlap like a transformer sign. For w = 36 the diameter is 18, the centres lie
        // 4 left and right of the middle, and the pair spans 26 pixels.
        const double d = w / 2.0, cx = x + w / 2.0, cy = y + sh / 2.0;
        p.drawEllipse(QRectF(cx - w / 9.0 - d / 2, cy - d / 2, d, d));
        p.drawEllipse(QRectF(cx + w / 9.0 - d / 2, cy - d / 2, d, d));
        p.setPen(QPen(Qt::black, 2));
        p.drawRect(r);
        break;
      }
      case TCircuitRowKind::rkInverter: {
        p.fillRect(r, QColor(51, 242, 56));
        // A third of the symbol's width, but at least 6 so that it can still be read: a width of
        // 30 gives 10, a width of 15 would give 5 and gets 6.
        const int fs = std::max(6, RoundEven(g.SymbolWidth / 3));
        p.setFont(BoldFont(fs));
        p.setPen(black);
        p.drawText(QRect(x, y, w, sh), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("="));
        // The "≈" from its top-left corner, a font size left of the square's right edge and half way down.
        const int side = static_cast<int>(std::floor(g.SymbolWidth));
        p.drawText(QRect(x + side - fs, y + static_cast<int>(std::floor(g.SymbolWidth / 2)), 3 * fs, 2 * fs),
                   Qt::AlignLeft | Qt::AlignTop, QString(QChar(0x2248)));
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        // Drawn last, over the fill and the signs; it separates the direct current sign at the top
        // left from the alternating one at the lower right.
        p.drawLine(r.bottomLeft(), r.topRight());
        break;
      }
      case TCircuitRowKind::rkMPPT:
        p.fillRect(r, QColor(255, 205, 138));
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        // The count is written inside the box, and a single MPPT gets none.
        if (n > 1) {
          p.setFont(BoldFont(std::max(6, RoundEven(g.SymbolWidth / 3))));
          p.setPen(black);
          p.drawText(r.adjusted(1, 1, -1, -1), Qt::AlignCenter, QString::number(n) + QStringLiteral(" x"));
        }
        break;
      case TCircuitRowKind::rkString:
        p.setBrush(Qt::white);
        p.setPen(QPen(QColor(129, 167, 228), 2));
        p.drawRect(r);
        // Only the front copy carries the text, since it covers the middle of those behind it.
        if (i == 0) {
          p.setFont(BoldFont(std::max(6, RoundEven(g.SymbolHeight / 2))));
          p.setPen(QColor(129, 167, 228));
          p.drawText(r.adjusted(1, 1, -1, -1), Qt::AlignCenter, Q(CircuitStringsText(n)));
        }
        break;
      case TCircuitRowKind::rkCombinerBox:
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QColor(195, 195, 195));
        p.drawRoundedRect(r, 2, 2);
        break;
      // A kind without a symbol of its own, which stays visible as a grey disc with a question
      // mark instead of leaving a gap in the wiring.
      default:
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QColor(128, 128, 128));
        p.drawEllipse(r);
        p.setFont(BoldFont(std::max(6, RoundEven(g.SymbolWidth / 3))));
        p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
  }
  const int mid = g.Mid;
  // A box 120 wide that ends 10 pixels before the symbol and lies just above the input wire. With
  // LeftSymbol 200 and Mid 40 it covers x 70 to 189 and y 25 to 37. In a low row the top is held
  // at 0 so the text is not pushed out of the cell.
  const QRect labelRect(g.LeftSymbol - 130, std::max(0, mid - 15), 120, 13);
  if (kind == TCircuitRowKind::rkInverter && aNode != nullptr) {
    p.fillRect(labelRect, Qt::white);
    p.setFont(BoldFont(7));
    p.setPen(QColor(51, 204, 56));
    p.drawText(labelRect, Qt::AlignRight | Qt::AlignVCenter, Q(CircuitInverterPowerText(*aNode, aBuilder)));
  } else if (kind == TCircuitRowKind::rkCombinerBox && n > 1) {
    p.fillRect(labelRect, Qt::white);
    p.setFont(BoldFont(7));
    p.setPen(QColor(128, 128, 128));
    p.drawText(labelRect, Qt::AlignRight | Qt::AlignVCenter, Q(T("XXCombiners", {IntStr(n)})));
  } else if (kind == TCircuitRowKind::rkString && aNode != nullptr) {
    const std::string mult = CircuitMultiplicityText(*aNode, aBuilder);
    if (!mult.empty()) {
      // The count stands left of the rearmost copy, 4 pixels away from it, over the full height of
      // the row. With LeftSymbol 100, w 40 and 3 copies the box runs from x = 60 to 100 - 8 - 4 =
      // 88. The 4 per copy has to agree with the shift the copies are drawn with.
      const QRect mr(QPoint(g.LeftSymbol - w, 0), QPoint(g.LeftSymbol - (copies - 1) * 4 - 4, h - 1));
      p.setPen(Qt::black);
      p.setFont(BoldFont(std::max(6, RoundEven(g.SymbolHeight / 2))));
      p.drawText(mr, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, Q(mult));
      // Framed in the box's white, which keeps the count apart from the bus lines beside it.
      p.setPen(QPen(Qt::white, 1));
      p.setBrush(Qt::NoBrush);
      p.drawRect(mr);
    }
  }
  // The copies behind the front one reach further left than LeftSymbol, so the caller starts the
  // input wire from this value and not from the geometry's.
  return CircuitLeftSymbolAfterDraw(kind, n, g.LeftSymbol);
}

// The Drawing column: the row's symbol, its input bus, its output wire up to the parent's bus, and the buses of the
// ancestors that pass through the row.
class TCircuitDrawingDelegate final : public QStyledItemDelegate {
 public:
  TCircuitDrawingDelegate(QObject* aParent, std::function<const TCircuitBuilder*()> aBuilder)
      : QStyledItemDelegate(aParent), fBuilder(std::move(aBuilder)) {}
  // Every row is as high as its kind says.
  QSize sizeHint(const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override {
    // Qt gives a row the largest height its cells ask for, so the default hint is kept for the
    // width and just the height is replaced. A row without a circuit object keeps the default
    // height.
    QSize s = QStyledItemDelegate::sizeHint(aOption, aIndex);
    if (const TCircuitVTNode* row = GetCircuitVTNode(aIndex))
      s.setHeight(CircuitRowHeight(CircuitRowKind(row->CircuitNode())));
    return s;
  }
  void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override {
    // The tree has to be the delegate's parent, as it is when BuildEditPage creates it: that is
    // the way from a model index to the item whose parents and siblings the wires depend on.
    auto* tree = qobject_cast<const QTreeWidget*>(parent());
    const QTreeWidgetItem* item = tree != nullptr ? tree->itemFromIndex(aIndex) : nullptr;
    if (item != nullptr && aIndex.column() != kColDrawing) {
      // The texts, on white, whatever the selection of the other columns says.
      QStyledItemDelegate::paint(aPainter, aOption, aIndex);
      return;
    }
    if (item == nullptr) {
      QStyledItemDelegate::paint(aPainter, aOption, aIndex);
      return;
    }
    QPainter& p = *aPainter;
    // The same painter goes on to other cells, so the translation, clip, pens and fonts set here
    // must be undone by the restore at the end.
    p.save();
    p.fillRect(aOption.rect, Qt::white);
    p.translate(aOption.rect.topLeft());
    // Set after the translation, so both the clip and all the geometry count from the cell's own
    // corner. Lines that run past the top or bottom are cut here and do not reach into
    // neighbouring rows.
    p.setClipRect(QRect(0, 0, aOption.rect.width(), aOption.rect.height()));
    // Wires are pieced together from separate cells; without smoothing the pieces keep the same
    // whole pixels and join without a visible seam.
    p.setRenderHint(QPainter::Antialiasing, false);
    const int h = aOption.rect.height();
    const TCircuitNode* node = TSystemCircuitForm::RowNode(item);
    // Worked out from the root for every cell painted, so the result does not depend on which rows
    // Qt has painted before or whether they were painted at all.
    TCircuitRowGeometry g = RowGeometry(item, aOption.rect.width(), h);
    const TCircuitBuilder* builder = fBuilder();
    const int leftSymbol = DrawSymbol(p, node, g, h, builder);
    // The input side exists only for a row with children: a short line from the symbol to its bus,
    // and the bus down to the bottom edge if the children are shown, where the first child's row
    // takes it up.
    if (item->childCount() > 0 && node != nullptr) {
      SetWirePen(p, node->InputCurrentType(), node->ChildCableDefined(), item->isExpanded());
      p.drawLine(leftSymbol, g.Mid, g.LeftInputWire, g.Mid);
      if (item->isExpanded()) p.drawLine(g.LeftInputWire, g.Mid, g.LeftInputWire, h);
    }
    // The root has nothing above it and so gets no output wire.
    if (item->parent() != nullptr && node != nullptr) {
      SetWirePen(p, node->OutputCurrentType(), node->CableDefined(), true);
      p.drawLine(g.RightSymbol, g.Mid, g.RightOutputWire, g.Mid);
      // Ends one pixel above the cell, so that after clipping the line fills the cell to its very
      // edge and meets the parent's bus in the row above.
      p.drawLine(g.RightOutputWire, g.Mid, g.RightOutputWire, -1);
      const std::string len = node->CableDefined() ? CircuitCableLengthText(node->Cable()) : std::string();
      if (!len.empty()) {
        const int fs = CircuitCableLabelFontSize(h);
        // Centred over the output wire, 2 pixels free at each end and 3 above the line. For Mid 40
        // and a font size of 8 the box is 14 high and starts at 40 - 14 - 3 = 23. It is filled
        // white first, so the text stays readable over whatever is beneath.
        const QRect r(g.RightSymbol + 2, std::max(0, g.Mid - (fs + 6) - 3), g.RightOutputWire - g.RightSymbol - 4,
                      fs + 6);
        p.fillRect(r, Qt::white);
        p.setFont(BoldFont(fs));
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter, Q(len));
      }
    }
    // The buses of this row and of its ancestors that go on below it.
    for (const QTreeWidgetItem* i = item; i != nullptr && i->parent() != nullptr; i = i->parent()) {
      const QTreeWidgetItem* parentRow = i->parent();
      // The last child ends its parent's bus, so nothing goes on below it at this level. The walk
      // still continues upwards: when the last string of the first inverter is painted, that
      // inverter may have others below it, and their bus has to cross the string's row.
      if (parentRow->indexOfChild(const_cast<QTreeWidgetItem*>(i)) + 1 >= parentRow->childCount()) continue;
      const TCircuitNode* in = TSystemCircuitForm::RowNode(i);
      if (in == nullptr) continue;
      // Of this geometry only RightOutputWire is used, the x of the bus that the ancestor shares
      // with its siblings.
      const TCircuitRowGeometry ig = RowGeometry(i, aOption.rect.width(), CircuitRowHeight(CircuitRowKind(in)));
      // The stretch below this row belongs to the siblings still to come, so its cable style is
      // asked from them and not from the row itself.
      SetWirePen(p, in->OutputCurrentType(), NextSiblingHasCable(i), true);
      p.drawLine(ig.RightOutputWire, 0, ig.RightOutputWire, h);
    }
    p.restore();
  }

 private:
  // A function and not a pointer, because the window changes its builder when another opener takes
  // over; each paint asks for the one in force, which can be null.
  std::function<const TCircuitBuilder*()> fBuilder;
};

}  // namespace

// One set of display options for the whole run of the program. The View page's check boxes and
// symbol lists write into it, and Execute shows it again in a new window.
TDiagramDisplay& CircuitDiagramDisplay() {
  static TDiagramDisplay display;
  return display;
}

// ---- The one window ----

TSystemCircuitForm* TSystemCircuitForm::Instance() { return CircuitInstance().data(); }

// Opens the window, or turns the existing one to this opener's builder. The builder is kept by
// address, so it has to live until the opener is destroyed or ReleaseCircuit is called for it.
TSystemCircuitForm* TSystemCircuitForm::ShowCircuit(QWidget* aOpener, TCircuitBuilder& aBuilder) {
  TSystemCircuitForm* f = Instance();
  QWidget* host = aOpener != nullptr ? aOpener->window() : nullptr;
  if (f == nullptr) {
    f = new TSystemCircuitForm(nullptr);
    CircuitInstance() = f;
  }
  // The opener's entry, last: the window works on its builder while it is open.
  auto& op = f->fOpeners;
  // The opener's earlier entry goes before the new one is added, so an opener stands in the list
  // once and the latest stands last: with A and B listed, another call from A leaves B, A. Entries
  // whose widget has been destroyed are swept out on the way.
  std::erase_if(op, [aOpener](const auto& e) { return e.first.isNull() || e.first.data() == aOpener; });
  op.emplace_back(aOpener, &aBuilder);
  if (aOpener != nullptr) {
    // An opener may ask for the window many times. Without this, each call would add one more
    // connection and the handlers would run several times for one signal.
    disconnect(aOpener, nullptr, f, nullptr);
    // By the time destroyed is emitted the opener is no longer a usable widget; ReleaseCircuit
    // just compares its address and does not call into it.
    connect(aOpener, &QObject::destroyed, f, [aOpener] { ReleaseCircuit(aOpener); });
    // An opener's Cancel gives its model back whole, the circuit's nodes with it: the rows must not keep the old
    // ones.
    if (auto* dialog = qobject_cast<QDialog*>(aOpener))
      connect(dialog, &QDialog::finished, f, [f] { f->CircuitUpdated(true, false); });
  }
  // A modal opener blocks every window that is not above it: the window stands over the opener.
  f->winId();
  // The winId call above makes Qt create the native window. Before a first show windowHandle()
  // would otherwise be null and the window would not be tied to its opener.
  if (QWindow* w = f->windowHandle()) w->setTransientParent(host != nullptr ? host->windowHandle() : nullptr);
  // A window not yet executed goes through Execute, which sets up the controls and their bindings.
  // After that a change of builder needs no more than an update and a show, and the window keeps
  // its place.
  if (f->ExecCount() == 0) {
    f->Execute(aOpener, aBuilder, false);
    if (host != nullptr) f->move(host->x() + 300, host->y() + 50);
  } else {
    // Must be set before CircuitUpdated, which verifies and draws whatever fBuilder points to.
    // Both flags are given because the rows still stand for the previous builder's nodes.
    f->fBuilder = &aBuilder;
    f->CircuitUpdated(true, true);
    f->show();
    f->ReEnable(true);
  }
  return f;
}

// The update's error list doubles as the message of what changed: one code for the structure, one
// for the values. A hidden window is skipped, since ShowCircuit makes its rows and diagram again
// before showing it.
void TSystemCircuitForm::CircuitChanged(const TErrorList& aUpdateErrors) {
  TSystemCircuitForm* f = Instance();
  if (f == nullptr || !f->isVisible()) return;
  f->CircuitUpdated(aUpdateErrors.HasErrorCode(eiCRC_CircuitStructureChanged),
                    aUpdateErrors.HasErrorCode(eiCRC_CircuitValuesChanged));
}

// Drops an opener from the list. With openers A and B, releasing B puts the window over A and back
// on A's builder; releasing A as well destroys the window. Calling it for an opener that is not
// listed removes none of the live entries.
void TSystemCircuitForm::ReleaseCircuit(QWidget* aOpener) {
  TSystemCircuitForm* f = Instance();
  if (f == nullptr) return;
  auto& op = f->fOpeners;
  std::erase_if(op, [aOpener](const auto& e) { return e.first.isNull() || e.first.data() == aOpener; });
  if (op.empty()) {
    // The builder went with its opener: nothing may read it any more.
    f->fBuilder = nullptr;
    // Emptied before the delete, so code reached during destruction that asks for the instance
    // finds none.
    CircuitInstance() = nullptr;
    delete f;
    return;
  }
  QWidget* host = op.back().first ? op.back().first->window() : nullptr;
  // The native window may still be tied to the opener that is going, so it is tied to the
  // remaining one before being used again.
  if (QWindow* w = f->windowHandle()) w->setTransientParent(host != nullptr ? host->windowHandle() : nullptr);
  f->fBuilder = op.back().second;
  // The opener that went may have given its circuit back whole (its Cancel): the rows are made again in any case.
  f->CircuitUpdated(true, true);
}

// Gives the framework the window's entry points as a table of functions, so that other dialogs can
// show, update or release it without including this form.
void RegisterCircuitWindow() {
  TCircuitWindow w;
  w.Show = [](QWidget* aOpener, TCircuitBuilder& aBuilder) { TSystemCircuitForm::ShowCircuit(aOpener, aBuilder); };
  w.Changed = &TSystemCircuitForm::CircuitChanged;
  w.IsVisible = [] {
    const TSystemCircuitForm* f = TSystemCircuitForm::Instance();
    return f != nullptr && f->isVisible();
  };
  w.Release = &TSystemCircuitForm::ReleaseCircuit;
  w.ReEnableOver = [](QWidget* aDialog) {
    TSystemCircuitForm* f = TSystemCircuitForm::Instance();
    if (f == nullptr || !f->isVisible()) return;
    // A modal dialog blocks every window that is not above it.
    QWidget* host = aDialog != nullptr ? aDialog->window() : nullptr;
    // Skipped if either window is missing, for example when the dialog passed is null; the window
    // then keeps the parent it had.
    if (QWindow* wh = f->windowHandle(); wh != nullptr && host != nullptr) wh->setTransientParent(host->windowHandle());
    // Made usable but not raised, so the dialog that asked keeps the focus.
    f->ReEnable(false);
  };
  SetCircuitWindow(std::move(w));
}

// ---- The window ----

TSystemCircuitForm::TSystemCircuitForm(QWidget* aParent) : TFormAnc(aParent, QStringLiteral("SystemCircuitForm")) {
  SetPrefSection(QStringLiteral("SystemCircuitForm"));  // keeps its window between openings
  setWindowFlags(Qt::Window);
  setModal(false);
  // The window outlives its closing: closeEvent hides it, and deletion is left to ReleaseCircuit.
  // With deletion on close the current row and the page would be lost each time.
  setAttribute(Qt::WA_DeleteOnClose, false);
  SetHelpScreen(kCircuitHelpTopic);
  SetCaption(this, {"SingleLineDiagram", toCapital});
  // Kept as functions so that the step that opens a dialog can be replaced. OnPrint and
  // OnGroupCustom test them for empty before the call.
  RunPreview = [this](TPrint& aPrint) {
    TReportPreviewForm preview;
    preview.Execute(this, aPrint, nullptr);
  };
  RunGrouping = [this](TElementGrouping& bGrouping) {
    TCircuitNodeGroupingForm dlg(this);
    // Only OK counts as agreement; after any other result OnGroupCustom leaves the circuit as it
    // was.
    return dlg.Execute(bGrouping) == mrOk;
  };
  auto* layout = new QVBoxLayout(this);
  fPages = new QTabWidget(this);
  fPages->setObjectName(QStringLiteral("CircuitPageControl"));
  auto* edit = new QWidget(fPages);
  edit->setObjectName(QStringLiteral("EditTabSheet"));
  auto* view = new QWidget(fPages);
  view->setObjectName(QStringLiteral("DiagramTabSheet"));
  fPages->addTab(edit, QString());
  fPages->addTab(view, QString());
  SetTabCaption(fPages, 0, {"Edit", toCapital});
  SetTabCaption(fPages, 1, {"View", toCapital});
  BuildEditPage(edit);
  // Both pages are built before the page handler is connected below, because that handler uses the
  // view, the zoom and the camera scroll bars created here.
  BuildViewPage(view);
  layout->addWidget(fPages, 1);
  auto* warnings = new QHBoxLayout;
  fLargeWarning = new QLabel(this);
  fLargeWarning->setObjectName(QStringLiteral("LargeWarningLabel"));
  QFont bold = fLargeWarning->font();
  bold.setBold(true);
  fLargeWarning->setFont(bold);
  fLargeWarning->setWordWrap(true);
  fLargeWarning->hide();
  fWarning = new QLabel(this);
  fWarning->setObjectName(QStringLiteral("WarningLabel"));
  fWarning->setWordWrap(true);
  fWarning->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  warnings->addWidget(fLargeWarning, 1);
  warnings->addWidget(fWarning, 1);
  layout->addLayout(warnings);
  AddButtonRow(layout, brClose | brHelp);
  // The tab bar decides before the page changes: the View page only for a diagram that can be printed.
  connect(fPages, &QTabWidget::currentChanged, this, [this](int aIndex) {
    // The signal arrives when the page has already been switched, so a refused View page is left
    // again at once. The change back raises no event, which would run this handler a second time,
    // and setting aIndex to 0 makes the lines below hide the scroll bars.
    if (aIndex == 1 && !OnPageChanging(1)) {
      PageControlSetActivePageNoEvent(fPages, fPages->widget(0));
      aIndex = 0;
    }
    // The camera is placed on each entry, not only given the zoom: it is a point of the sheet in millimetres from
    // the paper's lower left corner, where a fixed start (as at x = -60, y = 0) would show that corner with most of
    // the paper outside the view; the scroll bars' 0 centres the paper and they move it from there.
    if (aIndex == 1) {
      RebuildDiagram();
      // After the rebuild, since the centre is worked out from the sheet size of the diagram just
      // made.
      ApplyCamera();
    }
    fCamX->setVisible(aIndex == 1);
    fCamY->setVisible(aIndex == 1);
  });
  resize(1100, 640);
}

// Covers a window destroyed by some other way than ReleaseCircuit, which has emptied the slot
// already. The comparison keeps one window from clearing the entry of another.
TSystemCircuitForm::~TSystemCircuitForm() {
  if (CircuitInstance() == this) CircuitInstance() = nullptr;
}

// Creates the tree on the left and the property groups on the right, without values. OnExecute
// binds the values and finds several labels again by object name, so a name changed here must be
// changed there too.
void TSystemCircuitForm::BuildEditPage(QWidget* aPage) {
  auto* split = new QSplitter(Qt::Horizontal, aPage);
  auto* pageLayout = new QHBoxLayout(aPage);
  pageLayout->setContentsMargins(2, 2, 2, 2);
  pageLayout->addWidget(split);
  // A plain tree widget: its rows are drawn by the circuit's own delegate (symbols and wires), never filtered or
  // edited in place; each row carries the shared circuit row object that the accessors read.
  fTree = new QTreeWidget(split);
  fTree->setObjectName(QStringLiteral("SystemCircuitTree"));
  fTree->setColumnCount(3);
  // The drawn wires replace Qt's branch lines and indentation. The user cannot collapse a row
  // either; BuildTree and RefillRows open them all.
  fTree->setRootIsDecorated(false);
  fTree->setIndentation(0);
  fTree->setItemsExpandable(false);
  fTree->setExpandsOnDoubleClick(false);
  // Row heights depend on the node's kind, so Qt must ask for each row's height instead of
  // applying the first one to all.
  fTree->setUniformRowHeights(false);
  // Several rows can be picked here, for grouping; OnSelectionChanged then narrows the choice to
  // the children of one parent.
  fTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  fTree->setContextMenuPolicy(Qt::CustomContextMenu);
  fTree->header()->setStretchLastSection(true);
  fTree->header()->setMinimumSectionSize(60);
  fTree->setColumnWidth(kColSubArray, 130);
  fTree->setColumnWidth(kColModel, 180);
  fTree->setItemDelegate(new TCircuitDrawingDelegate(fTree, [this] { return fBuilder; }));
  fTree->setMinimumWidth(560);
  connect(fTree, &QTreeWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
  connect(fTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& aPos) {
    // A right click selects the row under the pointer unless it is already part of the selection.
    if (QTreeWidgetItem* it = fTree->itemAt(aPos); it != nullptr && !it->isSelected()) {
      fTree->clearSelection();
      it->setSelected(true);
      // The clicked row must also be the current one: SelectedRows puts the current row first, and
      // the grouping actions start from that.
      fTree->setCurrentItem(it);
    }
    // The menu entries reflect the selection at the time they were last updated, so they are set
    // again just before the menu opens.
    UpdateNodeMenu();
    fNodeMenu->popup(fTree->viewport()->mapToGlobal(aPos));
  });
  fNodeMenu = new QMenu(this);
  fNodeMenu->setObjectName(QStringLiteral("NodePopupMenu"));
  fGroupAct = fNodeMenu->addAction(QString());
  fGroupAct->setObjectName(QStringLiteral("Group"));
  fUngroupAct = fNodeMenu->addAction(QString());
  fUngroupAct->setObjectName(QStringLiteral("Ungroup"));
  fGroupCustomAct = fNodeMenu->addAction(QString());
  fGroupCustomAct->setObjectName(QStringLiteral("GroupCustom"));
  SetCaption(fGroupAct, {"Group_verb", toCapital});
  SetCaption(fUngroupAct, {"Ungroup", toCapital});
  SetCaption(fGroupCustomAct, {"CustomGroup", toCapital});
  connect(fGroupAct, &QAction::triggered, this, [this] { OnGroup(); });
  connect(fUngroupAct, &QAction::triggered, this, [this] { OnUngroup(); });
  connect(fGroupCustomAct, &QAction::triggered, this, [this] { OnGroupCustom(); });

  auto* scroll = new QScrollArea(split);
  // Lets the properties take the width of the scroll area, so that the labels with word wrap break
  // at the visible edge.
  scroll->setWidgetResizable(true);
  auto* props = new QWidget(scroll);
  auto* col = new QVBoxLayout(props);
  scroll->setWidget(props);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);

  fInverterGroup = new QGroupBox(props);
  fInverterGroup->setObjectName(QStringLiteral("InverterGroupB"));
  SetCaption(fInverterGroup, {"InverterProperties", toCapital});
  auto* inv = new QVBoxLayout(fInverterGroup);
  for (const char* name : {"InverterNrLabel", "InverterModelLabel", "InverterMPPTLabel"}) {
    auto* l = new QLabel(fInverterGroup);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    inv->addWidget(l);
  }
  fStringGroup = new QGroupBox(props);
  fStringGroup->setObjectName(QStringLiteral("StringPropertiesGroupB"));
  SetCaption(fStringGroup, {"StringProperties", toCapital});
  auto* str = new QVBoxLayout(fStringGroup);
  for (const char* name : {"StringNrLabel", "StringPVModuleLabel"}) {
    auto* l = new QLabel(fStringGroup);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    str->addWidget(l);
  }
  fTrafoGroup = new QGroupBox(props);
  fTrafoGroup->setObjectName(QStringLiteral("TransformerPropertiesGroupB"));
  SetCaption(fTrafoGroup, {"TransformerProperties", toCapital});
  auto* trf = new QGridLayout(fTrafoGroup);
  fTrafoVOut = AddEditRow(trf, 0, {"OutputVoltage", toCapital}, TRowUnit::Later(), QStringLiteral("TrafoVOutEdit"), 8);
  fNightDisconnect = new QCheckBox(fTrafoGroup);
  fNightDisconnect->setObjectName(QStringLiteral("NightDisconnectCB"));
  SetCaption(fNightDisconnect, {"NightDisconnect", toCapital});
  trf->addWidget(fNightDisconnect, 1, 0, 1, 3);
  auto* lossTitle = new QLabel(fTrafoGroup);
  lossTitle->setObjectName(QStringLiteral("TrfLossesGroupBox"));
  SetCaption(lossTitle, {"Losses", toCapital});
  trf->addWidget(lossTitle, 2, 0, 1, 3);
  const struct {
    const char* caption;
    const char* name;
    bool percent;
  } trfRows[] = {{"RefPower", "TrfSTCRefPowerVLabel", false},    {"IronLoss", "TrfSTCIronLossVLabel", false},
                 {"IronLoss", "TrfSTCIronLossFracVLabel", true}, {"CopperLoss", "TrfSTCCopperLossFracVLabel", true},
                 {"RefPower", "TrfDSNomPowerVLabel", false},     {"IronLoss", "TrfDSIronLossVLabel", false},
                 {"CopperLoss", "TrfDSCopperLossVLabel", false}};
  // Rows 0 to 2 hold the voltage, the check box and the losses title. From here the first heading
  // takes row 3 and its values 4 to 7, the second heading row 8 and its values 9 to 11.
  int row = 3;
  // Two sets of values, each under its heading: at standard conditions, then as the datasheet gives them.
  const auto heading = [&](const char* aKey, const char* aName) {
    auto* h = new QLabel(fTrafoGroup);
    h->setObjectName(QLatin1String(aName));
    SetCaption(h, {aKey, toCapital});
    QFont f = h->font();
    f.setBold(true);
    h->setFont(f);
    trf->addWidget(h, row++, 0, 1, 3);
  };
  int k = 0;
  for (const auto& r : trfRows) {
    if (k == 0) heading("STC", "TrfSTCLabel");
    // The table lists four values at standard conditions first, so the second heading belongs
    // before the fifth. Adding a value to the first set means changing this 4 as well.
    if (k++ == 4) heading("Datasheet", "TrfDataSheetLabel");
    auto* v = new QLabel(fTrafoGroup);
    AddRow(trf, row++, {r.caption, toCapital}, v,
           r.percent ? TRowUnit::Text("%") : TRowUnit::Text(Q(TUnits::UName(uikVA))), QString::fromLatin1(r.name));
  }
  fCableGroup = new QGroupBox(props);
  fCableGroup->setObjectName(QStringLiteral("CablePropertiesGroupB"));
  SetCaption(fCableGroup, {"CableProperties", toCapital});
  auto* cab = new QGridLayout(fCableGroup);
  fCableTypeLabel = new QLabel(fCableGroup);
  fCableTypeLabel->setObjectName(QStringLiteral("CableTypeLabel"));
  cab->addWidget(fCableTypeLabel, 0, 0, 1, 4);
  fLength = AddEditRow(cab, 1, {"Length", toCapital}, TRowUnit::Later(), QStringLiteral("LengthVEdit"), 8);
  fLengthL = new QLabel(fCableGroup);
  fLengthL->setObjectName(QStringLiteral("LengthVLabel"));
  fLengthL->hide();
  fStdCross =
      AddRow(cab, 2, {"CrossSection", toCapital}, new QComboBox(fCableGroup), {}, QStringLiteral("StdCrosSectComboB"));
  fCrossSection = AddEditRow(cab, 3, {}, TRowUnit::Later(), QStringLiteral("CrossSectionVEdit"), 8);
  fCrossSectionL = new QLabel(fCableGroup);
  fCrossSectionL->setObjectName(QStringLiteral("CrossSectionVLabel"));
  // Stands in the same row as the edit field. Refresh shows or hides the field and the label by
  // the flags of CableControls, so a derived value can appear as plain text where a typed one
  // would be edited. The labels for resistivity and the two resistances work likewise.
  cab->addWidget(fCrossSectionL, 3, 1);
  fMaterial =
      AddRow(cab, 4, {"Material", toCapital}, new QComboBox(fCableGroup), {}, QStringLiteral("WireMaterialComboB"));
  fResistivity =
      AddEditRow(cab, 5, {"Resistivity", toCapital}, TRowUnit::Later(), QStringLiteral("ResistivityVEdit"), 8);
  fResistivityL = new QLabel(fCableGroup);
  fResistivityL->setObjectName(QStringLiteral("ResistivityVLabel"));
  cab->addWidget(fResistivityL, 5, 1);
  fCustomResPerLength = new QCheckBox(fCableGroup);
  fCustomResPerLength->setObjectName(QStringLiteral("CustomResPerLengthCB"));
  SetCaption(fCustomResPerLength, {"Custom", toCapital});
  fResPerLength =
      AddEditRow(cab, 6, {"ResistancePerLength", toCapital}, TRowUnit::Later(), QStringLiteral("ResPerLengthVEdit"), 8);
  fResPerLengthL = new QLabel(fCableGroup);
  fResPerLengthL->setObjectName(QStringLiteral("ResPerLengthVLabel"));
  cab->addWidget(fResPerLengthL, 6, 1);
  cab->addWidget(fCustomResPerLength, 7, 1, 1, 3);
  fCustomResistance = new QCheckBox(fCableGroup);
  fCustomResistance->setObjectName(QStringLiteral("CustomResistanceCB"));
  SetCaption(fCustomResistance, {"Custom", toCapital});
  fResistance = AddEditRow(cab, 8, {"Resistance", toCapital}, TRowUnit::Later(), QStringLiteral("ResistanceVEdit"), 8);
  fResistanceL = new QLabel(fCableGroup);
  fResistanceL->setObjectName(QStringLiteral("ResistanceVLabel"));
  cab->addWidget(fResistanceL, 8, 1);
  cab->addWidget(fCustomResistance, 9, 1, 1, 3);
  // The cable's values are in these units whatever the user's settings (the builder's own).
  RowUnit(fLength)->setText(Q(TUnits::UName(uim)));
  RowUnit(fCrossSection)->setText(Q(TUnits::UName(uimm2)));
  RowUnit(fResistance)->setText(Q(TUnits::UName(uimOhm)));
  RowUnit(fResistivity)->setText(Q(TUnits::UName(uimOhmmm2_m)));
  RowUnit(fResPerLength)->setText(Q(TUnits::UName(uimOhm_m)));
  col->addWidget(fInverterGroup);
  col->addWidget(fTrafoGroup);
  col->addWidget(fStringGroup);
  col->addWidget(fCableGroup);
  // Takes up the spare height, so the groups stay at the top when others are hidden for the chosen
  // node.
  col->addStretch(1);
}

// Lays out the toolbar, the view with its scroll bars, and the column of legend and options.
// Changes take one of two ways: paper and symbol controls go through OnPaperChanged with the ID of
// their binding, while the label, centring and box options are written directly to
// CircuitDiagramDisplay. Both end in a rebuilt diagram.
void TSystemCircuitForm::BuildViewPage(QWidget* aPage) {
  auto* grid = new QGridLayout(aPage);
  grid->setContentsMargins(2, 2, 2, 2);
  auto* bar = new QToolBar(aPage);
  bar->setObjectName(QStringLiteral("DiagramToolBar"));
  auto* rotate = bar->addAction(QString());
  rotate->setObjectName(QStringLiteral("RotatePaperAction"));
  SetCaption(rotate, {"Orientation_paper", toCapital});
  auto* a4 = bar->addAction(QStringLiteral("A4"));
  a4->setObjectName(QStringLiteral("PaperA4Action"));
  auto* a3 = bar->addAction(QStringLiteral("A3"));
  a3->setObjectName(QStringLiteral("PaperA3Action"));
  bar->addSeparator();
  fZoomInAct = bar->addAction(QStringLiteral("+"));
  fZoomInAct->setObjectName(QStringLiteral("ZoomInAction"));
  fZoomOutAct = bar->addAction(QStringLiteral("-"));
  fZoomOutAct->setObjectName(QStringLiteral("ZoomOutAction"));
  bar->addSeparator();
  auto* copy = bar->addAction(QString());
  copy->setObjectName(QStringLiteral("CopyToClipboardAction"));
  SetCaption(copy, {"CopyToClipboard", toCapital});
  auto* print = bar->addAction(QString());
  print->setObjectName(QStringLiteral("PrintAction"));
  SetCaption(print, {"Print", toCapital});
  bar->addSeparator();
  auto* help = bar->addAction(QStringLiteral("?"));
  help->setObjectName(QStringLiteral("SingleLineDiagramHelpAction"));
  SetCaption(help, {"Help", toCapital});
  connect(help, &QAction::triggered, this, [this] { WHelp(kCircuitHelpTopic); });
  // From the keyboard too, while the View page is shown.
  const std::pair<QAction*, QKeySequence> keys[] = {{fZoomInAct, QKeySequence::ZoomIn},
                                                    {fZoomOutAct, QKeySequence::ZoomOut},
                                                    {print, QKeySequence::Print},
                                                    {copy, QKeySequence::Copy}};
  for (const auto& [action, key] : keys) {
    action->setShortcut(key);
    // With this context a shortcut works only while the focus is inside the widget that holds the
    // action. Hence each action is added to the page below, and Copy or Print pressed on the Edit
    // page does not reach the diagram.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    aPage->addAction(action);
  }
  grid->addWidget(bar, 0, 0, 1, 3);
  fView = new TSingleLineDiagramView(aPage);
  grid->addWidget(fView, 1, 0);
  fCamY = new QScrollBar(Qt::Vertical, aPage);
  fCamY->setObjectName(QStringLiteral("CameraYPosScrollBar"));
  fCamX = new QScrollBar(Qt::Horizontal, aPage);
  fCamX->setObjectName(QStringLiteral("CameraXPosScrollBar"));
  for (QScrollBar* s : {fCamX, fCamY}) {
    s->setRange(kDiagramScrollMin, kDiagramScrollMax);
    s->setValue(0);
    s->hide();
    // Connected after the range and value are set, because ApplyCamera reads fZoom and that slider
    // is created further down.
    connect(s, &QScrollBar::valueChanged, this, [this] { ApplyCamera(); });
  }
  grid->addWidget(fCamY, 1, 1);
  grid->addWidget(fCamX, 2, 0);
  // Dragging moves the scroll bars, not the camera. They hold the position, limit it to their
  // range, and their change signal brings the camera along.
  fView->OnDrag = [this](int dx, int dy) {
    fCamX->setValue(fCamX->value() + dx);
    fCamY->setValue(fCamY->value() + dy);
  };
  fView->OnWheel = [this](int aDelta) {
    // Passes through SetZoom like the slider and the buttons, so the slider, the limits and the
    // two zoom actions stay in step.
    if (fPages->currentIndex() == 1) SetZoom(DiagramWheelZoom(fZoom->value(), aDelta));
  };

  auto* side = new QVBoxLayout;
  // A plain tree widget: a fixed legend of the diagram's symbols, read only.
  fLegend = new QTreeWidget(aPage);
  fLegend->setObjectName(QStringLiteral("LegendTreeView"));
  fLegend->setColumnCount(3);
  fLegend->setRootIsDecorated(false);
  fLegend->setMinimumWidth(300);
  fLegend->setColumnWidth(0, 90);
  fLegend->setColumnWidth(1, 150);
  side->addWidget(fLegend, 1);
  auto* paper = new QGroupBox(aPage);
  paper->setObjectName(QStringLiteral("PaperPropertiesGroupB"));
  SetCaption(paper, {"PaperProperties", toCapital});
  auto* pl = new QGridLayout(paper);
  fPaperFormat = AddRow(pl, 0, {"Format", toCapital}, new QComboBox(paper), {}, QStringLiteral("PaperFormatComboB"));
  {
    // Each entry carries its number in this list, which the binding in OnExecute casts to
    // tPaperFormat: A4 is 0, US Letter is 4. An entry inserted in between would change the meaning
    // of those after it, and the A4 and A3 toolbar actions use positions 0 and 1.
    int format = 0;
    for (const char* f : {"A4", "A3", "A2", "A1", "US Letter", "US Legal"})
      fPaperFormat->addItem(QString::fromLatin1(f), format++);
  }
  auto* orient = new QWidget(paper);
  auto* ol = new QHBoxLayout(orient);
  ol->setContentsMargins(0, 0, 0, 0);
  fPortrait = new QRadioButton(orient);
  fPortrait->setObjectName(QStringLiteral("OrientPortraitRadioB"));
  fLandscape = new QRadioButton(orient);
  fLandscape->setObjectName(QStringLiteral("OrientLandscapeRadioB"));
  SetCaption(fPortrait, {"Portrait", toCapital});
  SetCaption(fLandscape, {"Landscape", toCapital});
  ol->addWidget(fPortrait);
  ol->addWidget(fLandscape);
  AddRow(pl, 1, {"Orientation_paper", toCapital}, orient, {}, QStringLiteral("OrientationFrame"));
  side->addWidget(paper);
  auto* options = new QGroupBox(aPage);
  options->setObjectName(QStringLiteral("DiagramOptionsGroupB"));
  SetCaption(options, {"Options", toCapital});
  auto* opl = new QGridLayout(options);
  fZoom = AddRow(opl, 0, {"Zoom", toCapital}, new QSlider(Qt::Horizontal, options), {},
                 QStringLiteral("CameraZoomTrackBar"));
  fZoom->setRange(kDiagramZoomMin, kDiagramZoomMax);
  fZoom->setSingleStep(1);
  // Set before the slider is connected, so choosing the starting zoom does not yet touch the
  // camera.
  fZoom->setValue(kDiagramZoomStart);
  fMainLabels = new QCheckBox(options);
  fMainLabels->setObjectName(QStringLiteral("MainLabelsCheckBox"));
  SetCaption(fMainLabels, {"MainLabels", toCapital});
  fDetailedLabels = new QCheckBox(options);
  fDetailedLabels->setObjectName(QStringLiteral("DetailedLabelsCheckB"));
  SetCaption(fDetailedLabels, {"DetailedLabels", toCapital});
  fCenterChildren = new QCheckBox(options);
  fCenterChildren->setObjectName(QStringLiteral("CenterChildrenCheckB"));
  SetCaption(fCenterChildren, {"CenteredOnInjectionPoint", toCapital});
  // The layout's boxes drawn over the diagram, for seeing why a node stands where it does: a developer's tool, in a
  // group the user never sees.
  auto* debug = new QGroupBox(aPage);
  debug->setObjectName(QStringLiteral("DebugGroupB"));
  auto* dbl = new QVBoxLayout(debug);
  fLayoutBoxes = new QCheckBox(debug);
  fLayoutBoxes->setObjectName(QStringLiteral("ShowBoundingBoxesCheckB"));
  SetCaption(fLayoutBoxes, {"LayoutBoxes", toCapital});
  fShowLegend = new QCheckBox(options);
  fShowLegend->setObjectName(QStringLiteral("ShowLegendCheckB"));
  SetCaption(fShowLegend, {"ShowLegendBox", toCapital});
  opl->addWidget(fMainLabels, 1, 0, 1, 3);
  opl->addWidget(fDetailedLabels, 2, 0, 1, 3);
  opl->addWidget(fCenterChildren, 3, 0, 1, 3);
  dbl->addWidget(fLayoutBoxes);
  opl->addWidget(fShowLegend, 4, 0, 1, 3);
  side->addWidget(options);
  side->addWidget(debug);
  debug->hide();
  auto* symbols = new QGroupBox(aPage);
  symbols->setObjectName(QStringLiteral("DiagramSymbolsGroupB"));
  SetCaption(symbols, {"Symbols", toCapital});
  auto* syl = new QGridLayout(symbols);
  fInverterSymbol =
      AddRow(syl, 0, {"InverterSymbol", toCapital}, new QComboBox(symbols), {}, QStringLiteral("InverterSymbolComboB"));
  fIPSymbol =
      AddRow(syl, 1, {"InjectionPointSymbol", toCapital}, new QComboBox(symbols), {}, QStringLiteral("IPSymbolComboB"));
  side->addWidget(symbols);
  grid->addLayout(side, 1, 2, 2, 1);
  grid->setColumnStretch(0, 1);
  grid->setRowStretch(1, 1);

  connect(fZoom, &QSlider::valueChanged, this, [this](int aZoom) { SetZoom(aZoom); });
  connect(fZoomInAct, &QAction::triggered, this, [this] { SetZoom(fZoom->value() + kDiagramZoomStep); });
  connect(fZoomOutAct, &QAction::triggered, this, [this] { SetZoom(fZoom->value() - kDiagramZoomStep); });
  connect(rotate, &QAction::triggered, this, [this] {
    QRadioButton* other = fPortrait->isChecked() ? fLandscape : fPortrait;
    // Checking a button from code does not emit clicked, so OnPaperChanged has to be called here
    // by hand, with the ID of the button now checked.
    other->setChecked(true);
    OnPaperChanged(other == fPortrait ? kCircuitPortraitId : kCircuitLandscapeId);
  });
  connect(a4, &QAction::triggered, this, [this] {
    // As with the orientation, activated is emitted for a user's choice and not for
    // setCurrentIndex, hence the explicit call after it.
    fPaperFormat->setCurrentIndex(0);
    OnPaperChanged(kCircuitPaperFormatId);
  });
  connect(a3, &QAction::triggered, this, [this] {
    fPaperFormat->setCurrentIndex(1);
    OnPaperChanged(kCircuitPaperFormatId);
  });
  connect(fPaperFormat, &QComboBox::activated, this, [this] { OnPaperChanged(kCircuitPaperFormatId); });
  connect(fPortrait, &QRadioButton::clicked, this, [this] { OnPaperChanged(kCircuitPortraitId); });
  connect(fLandscape, &QRadioButton::clicked, this, [this] { OnPaperChanged(kCircuitLandscapeId); });
  connect(fShowLegend, &QCheckBox::clicked, this, [this] { OnPaperChanged(kCircuitShowLegendId); });
  connect(fMainLabels, &QCheckBox::clicked, this, [this](bool aOn) {
    CircuitDiagramDisplay().ShowMainLabels = aOn;
    RebuildDiagram();
  });
  connect(fDetailedLabels, &QCheckBox::clicked, this, [this](bool aOn) {
    CircuitDiagramDisplay().ShowDetailedLabels = aOn;
    RebuildDiagram();
  });
  connect(fCenterChildren, &QCheckBox::clicked, this, [this](bool aOn) {
    CircuitDiagramDisplay().CenterChildren = aOn;
    RebuildDiagram();
  });
  connect(fLayoutBoxes, &QCheckBox::clicked, this, [this](bool aOn) {
    CircuitDiagramDisplay().ShowBoundingBoxes = aOn;
    RebuildDiagram();
  });
  connect(fInverterSymbol, &QComboBox::activated, this, [this] { OnPaperChanged(kCircuitInverterSymbolId); });
  connect(fIPSymbol, &QComboBox::activated, this, [this] { OnPaperChanged(kCircuitIPSymbolId); });
  connect(copy, &QAction::triggered, this, [this] { OnCopy(); });
  connect(print, &QAction::triggered, this, [this] { OnPrint(); });
}

// ---- Opening and updating ----

int TSystemCircuitForm::Execute(QWidget* aParent, TCircuitBuilder& aBuilder, bool aModal) {
  (void)aParent;
  // Points into a node of the circuit shown before. It is cleared first because UpdateCircuit may
  // replace those nodes.
  fCurrentCable = nullptr;
  fBuilder = &aBuilder;
  TErrorList errors;
  // Opening brings the circuit up to date with the system; later changes arrive through
  // CircuitUpdated, which calls VerifCircuit instead.
  fBuilder->UpdateCircuit(errors);
  ShowWarnings(errors, true);
  fCurrentNode = fBuilder->GetBaseNode();
  fCurrentCable = fCurrentNode != nullptr ? &fCurrentNode->Cable() : nullptr;
  BuildTree();
  // Called directly because BuildTree blocks the tree's signals, so no selection change reports
  // the first row. The root's properties are then the ones shown at opening.
  if (fTree->topLevelItemCount() > 0) SetCurrent(fTree->topLevelItem(0));
  // The controls take over the shared display options without raising events, as each handler
  // would otherwise write the value back and rebuild the diagram. One rebuild follows below for
  // all of them.
  CheckBoxSetCheckedNoEvent(fMainLabels, CircuitDiagramDisplay().ShowMainLabels);
  CheckBoxSetCheckedNoEvent(fDetailedLabels, CircuitDiagramDisplay().ShowDetailedLabels);
  CheckBoxSetCheckedNoEvent(fCenterChildren, CircuitDiagramDisplay().CenterChildren);
  CheckBoxSetCheckedNoEvent(fLayoutBoxes, CircuitDiagramDisplay().ShowBoundingBoxes);
  ComboBoxSetItemIndexNoEvent(fInverterSymbol, CircuitDiagramDisplay().InverterSymbol);
  ComboBoxSetItemIndexNoEvent(fIPSymbol, CircuitDiagramDisplay().IPSymbol);
  RebuildDiagram();
  FillLegend();
  // The window opens on the Edit page. No event is raised, so the camera scroll bars, which the
  // page handler would have hidden, are hidden by hand.
  PageControlSetActivePageNoEvent(fPages, fPages->widget(0));
  fCamX->hide();
  fCamY->hide();
  return aModal ? TFormAnc::Execute() : ExecuteMDI();
}

// Binds the controls to their variables, each by an ID with a function that reads and, for inputs,
// one that writes. The functions look up the builder, node and cable when they are called and do
// not keep them, so the bindings stay right when the selection or the opener changes. An absent
// circuit or cable gives a neutral value on reading and is ignored on writing.
void TSystemCircuitForm::OnExecute() {
  TTransferController& c = TransferController();
  // The View page: the paper is the circuit's (portrait while there is none), the symbols the program's.
  const auto circuit = [this]() -> TSystemCircuit* { return fBuilder != nullptr ? fBuilder->Circuit() : nullptr; };
  // The index from the list is held to 0..2 before the cast, so a value of 5 would become 2 and no
  // number outside the three kinds reaches the diagram. The injection point's symbol is treated
  // the same way.
  c.AddRecEnum(
      kCircuitInverterSymbolId, [] { return static_cast<int>(CircuitDiagramDisplay().InverterSymbol); },
      [](int v) { CircuitDiagramDisplay().InverterSymbol = static_cast<TInverterSymbol>(std::clamp(v, 0, 2)); },
      fInverterSymbol);
  c.AddRecEnum(
      kCircuitIPSymbolId, [] { return static_cast<int>(CircuitDiagramDisplay().IPSymbol); },
      [](int v) { CircuitDiagramDisplay().IPSymbol = static_cast<TIPSymbol>(std::clamp(v, 0, 2)); }, fIPSymbol);
  // Shared by the two radio buttons below: both read and write the same PaperOrient, each
  // registered with the value it stands for.
  const auto orient = [circuit] {
    const TSystemCircuit* sc = circuit();
    return static_cast<long long>(sc != nullptr ? sc->PaperOrient : poPortrait);
  };
  const auto setOrient = [circuit](long long v) {
    if (TSystemCircuit* sc = circuit()) sc->PaperOrient = static_cast<tPaperOrient>(v);
  };
  c.AddTransferControl(
      std::make_unique<TTransferControlRadioButton>(kCircuitPortraitId, fPortrait, poPortrait, orient, setOrient));
  c.AddTransferControl(
      std::make_unique<TTransferControlRadioButton>(kCircuitLandscapeId, fLandscape, poLandscape, orient, setOrient));
  c.AddRecEnum(
      kCircuitPaperFormatId,
      [circuit] { return circuit() != nullptr ? static_cast<int>(circuit()->PaperFormat) : 0; },
      [circuit](int v) {
        if (TSystemCircuit* sc = circuit()) sc->PaperFormat = static_cast<tPaperFormat>(v);
      },
      fPaperFormat);
  c.AddRecBoolean(
      kCircuitShowLegendId, [circuit] { return circuit() != nullptr && circuit()->ShowLegend; },
      [circuit](bool v) {
        if (TSystemCircuit* sc = circuit()) sc->ShowLegend = v;
      },
      fShowLegend);
  auto cable = [this] { return fCurrentCable; };
  // The number fields are given -9999 when there is nothing to show, which is the case without a
  // cable or when the value is not finite. They are registered with tcoNAValue for this.
  auto undefined = [](double v) { return std::isfinite(v) ? v : -9999.0; };
  const TTransferControlOptions na = tcoNAValue | tcoForceMinMaxNoMsg;
  // A cable with a custom resistance shows no length even if it has one stored, as its resistance
  // no longer follows from it.
  c.AddRecReal(
      kCircuitLengthId, 8, 0, 0, 1e9, 1,
      [cable, undefined] {
        const TCable* k = cable();
        return k == nullptr || k->CustomResistance() ? -9999.0 : undefined(k->Length());
      },
      [this](double v) {
        if (fCurrentNode != nullptr) fCurrentNode->Cable().SetLength(v);
      },
      fLength, na);
  c.AddRecLabel(
      kCircuitLengthLabelId,
      [cable] {
        const TCable* k = cable();
        return k == nullptr || k->CustomResistance() || !std::isfinite(k->Length()) ? std::string("N/A")
                                                                                    : ReStr(k->Length(), 0, 0);
      },
      fLengthL);
  c.AddRecBoolean(
      kCircuitCustomResPerLengthId, [cable] { return cable() != nullptr && cable()->WireType().CustomResPerLength(); },
      [this](bool v) {
        if (fCurrentNode != nullptr) fCurrentNode->Cable().EditWireType().SetCustomResPerLength(v);
      },
      fCustomResPerLength);
  c.AddRecBoolean(
      kCircuitCustomResistanceId, [cable] { return cable() != nullptr && cable()->CustomResistance(); },
      [this](bool v) {
        if (fCurrentNode != nullptr) fCurrentNode->Cable().SetCustomResistance(v);
      },
      fCustomResistance);
  c.AddRecReal(
      kCircuitCrossSectionId, 8, 2, 0, 1e9, 1,
      [cable, undefined] { return cable() == nullptr ? -9999.0 : undefined(cable()->WireType().CrossSection()); },
      [this](double v) {
        if (fCurrentNode != nullptr) fCurrentNode->Cable().EditWireType().SetCrossSection(v);
      },
      fCrossSection, na);
  c.AddRecLabel(
      kCircuitCrossSectionLabelId,
      [cable] { return cable() == nullptr ? std::string() : ReStr(cable()->WireType().CrossSection(), 0, 1); },
      fCrossSectionL);
  // The two lists' items carry their values; the headings of the cross-section list (no value) are no choice.
  c.AddRecEnum(
      kCircuitStdCrossId, [cable] { return cable() == nullptr ? 0 : static_cast<int>(cable()->WireType().StdCrosSect()); },
      [this](int v) {
        if (fCurrentNode != nullptr) fCurrentNode->Cable().EditWireType().SetStdCrosSect(static_cast<TStdCrossect>(v));
      },
      fStdCross, tcoNoNilObject);
  c.AddRecEnum(
      kCircuitMaterialId, [cable] { return cable() == nullptr ? 0 : static_cast<int>(cable()->WireType().Material()); },
      [this](int v) {
        if (fCurrentNode != nullptr) fCurrentNode->Cable().EditWireType().SetMaterial(static_cast<TWireMaterial>(v));
      },
      fMaterial, tcoNoNilObject);
  c.AddRecReal(
      kCircuitResistivityId, 8, 2, 0, 1e12, 1,
      [cable, undefined] { return cable() == nullptr ? -9999.0 : undefined(cable()->WireType().Resistivity()); },
      [this](double v) {
        if (fCurrentNode != nullptr) fCurrentNode->Cable().EditWireType().SetResistivity(v);
      },
      fResistivity, na);
  c.AddRecLabel(
      kCircuitResistivityLabelId,
      [cable] { return cable() == nullptr ? std::string() : ReStr(cable()->WireType().Resistivity(), 0, 2); },
      fResistivityL);
  c.AddRecReal(
      kCircuitResPerLengthId, 8, 4, 0, 1e12, 1,
      [cable, undefined] { return cable() == nullptr ? -9999.0 : undefined(cable()->WireType().ResPerLength()); },
      [this](double v) {
        if (fCurrentNode != nullptr) fCurrentNode->Cable().EditWireType().SetResPerLength(v);
      },
      fResPerLength, na);
  c.AddRecLabel(
      kCircuitResPerLengthLabelId,
      [cable] {
        const double v = cable() == nullptr ? NAN : cable()->WireType().ResPerLength();
        return std::isfinite(v) ? ReStr(v, 0, 4) : std::string("N/A");
      },
      fResPerLengthL);
  // Shown in milliohms and stored in ohms: 0.0125 appears as 12.5, and 20 typed in is stored as
  // 0.02. The label below applies the same factor.
  c.AddRecReal(
      kCircuitResistanceId, 8, 2, 0, 1e12, 1,
      [cable, undefined] { return cable() == nullptr ? -9999.0 : undefined(cable()->Resistance() * 1000); },
      [this](double v) {
        if (fCurrentNode != nullptr) fCurrentNode->Cable().SetResistance(v / 1000);
      },
      fResistance, na);
  c.AddRecLabel(
      kCircuitResistanceLabelId,
      [cable] {
        // A missing cable gives NaN, which fails the finite test below just as an undefined
        // resistance does, so both end as N/A.
        const double v = cable() == nullptr ? NAN : cable()->Resistance() * 1000;
        return std::isfinite(v) ? ReStr(v, 0, 2) : std::string("N/A");
      },
      fResistanceL);
  // The transformer bindings go through this function. The test of Kind() is what makes the
  // static_cast valid; for another node, or none, they receive null and show a default.
  auto trafo = [this]() -> const TTransformerNode* {
    return fCurrentNode != nullptr && fCurrentNode->Kind() == TCircuitNodeKind::ckTransformer
               ? static_cast<const TTransformerNode*>(fCurrentNode)
               : nullptr;
  };
  // One night disconnection for the whole circuit: the HV transformer and every MV one take it together.
  c.AddRecBoolean(
      kCircuitNightDisconnectId, [trafo] { return trafo() != nullptr && trafo()->NightDisconnect; },
      [this](bool v) {
        if (fBuilder == nullptr) return;
        if (TTransformerNode* h = fBuilder->GetHVTransfoNode()) h->NightDisconnect = v;
        for (TTransformerNode* m : fBuilder->GetMVTransfoNodes()) m->NightDisconnect = v;
      },
      fNightDisconnect);
  // The output voltage as a quantity in kV, its unit beside it (0 kV for another node); a typed value goes back
  // into the transformer's field, in volts, only when it differs from the one shown.
  c.AddTransferControl(std::make_unique<TTransferControlAdaptor<TPhysicalQuant>>(
      kCircuitTrafoVOutId,
      [trafo] { return TPhysicalQuant(trafo() != nullptr ? trafo()->OutputVoltage / 1000.0 : 0.0, uikV); },
      [this](const TPhysicalQuant& q) {
        // The quantity carries its own unit, so it is converted to volts whatever unit was shown:
        // 20 kV goes back as 20000.
        if (fCurrentNode != nullptr && fCurrentNode->Kind() == TCircuitNodeKind::ckTransformer)
          static_cast<TTransformerNode*>(fCurrentNode)->OutputVoltage = q.ConvertTo(uiV).Value;
      },
      std::make_unique<TPhysQuantEditLabAdaptor>(fTrafoVOut, RowUnit(fTrafoVOut))));
  // Makes the reading function for one transformer value from a pointer to its field and a factor.
  // Fractions use 100 to match their percent sign, so 0.012 is shown as 1.2; the others use 1. An
  // undefined field is tested before the factor is applied, since a multiplied value would no
  // longer equal kUndefined.
  auto trfValue = [trafo](double TTransformerNode::*aField, double aMult) {
    return [trafo, aField, aMult] {
      const TTransformerNode* t = trafo();
      if (t == nullptr || t->*aField == TTransformerNode::kUndefined) return std::string("N/A");
      return ReStr(t->*aField * aMult, 0, 2);
    };
  };
  c.AddRecLabel(kCircuitTrfSTCRefPowerId, trfValue(&TTransformerNode::STCRefPower, 1),
                Named<QLabel>(QStringLiteral("TrfSTCRefPowerVLabel")));
  c.AddRecLabel(kCircuitTrfSTCIronLossId, trfValue(&TTransformerNode::STCIronLoss, 1),
                Named<QLabel>(QStringLiteral("TrfSTCIronLossVLabel")));
  c.AddRecLabel(kCircuitTrfSTCIronLossFracId, trfValue(&TTransformerNode::STCIronLossFrac, 100),
                Named<QLabel>(QStringLiteral("TrfSTCIronLossFracVLabel")));
  c.AddRecLabel(kCircuitTrfSTCCopperLossFracId, trfValue(&TTransformerNode::STCCopperLossFrac, 100),
                Named<QLabel>(QStringLiteral("TrfSTCCopperLossFracVLabel")));
  c.AddRecLabel(kCircuitTrfDSNomPowerId, trfValue(&TTransformerNode::DSNomPower, 1),
                Named<QLabel>(QStringLiteral("TrfDSNomPowerVLabel")));
  c.AddRecLabel(kCircuitTrfDSIronLossId, trfValue(&TTransformerNode::DSIronLoss, 1),
                Named<QLabel>(QStringLiteral("TrfDSIronLossVLabel")));
  c.AddRecLabel(kCircuitTrfDSCopperLossId, trfValue(&TTransformerNode::DSCopperLoss, 1),
                Named<QLabel>(QStringLiteral("TrfDSCopperLossVLabel")));
  // The inverter and string labels look up the node through the current row. A row of another kind
  // gives null and an empty text, and Refresh hides the whole group in that case.
  c.AddRecLabel(
      kCircuitInverterNrId,
      [this] {
        const TInverterNode* n = GetInverterNode(fCurrentRow);
        return n != nullptr ? CircuitInvertersText(n->NElements) : std::string();
      },
      Named<QLabel>(QStringLiteral("InverterNrLabel")));
  c.AddRecLabel(
      kCircuitInverterModelId,
      [this] {
        const TInverterNode* n = GetInverterNode(fCurrentRow);
        return n != nullptr ? CircuitRowModelText(n, fBuilder) : std::string();
      },
      Named<QLabel>(QStringLiteral("InverterModelLabel")));
  c.AddRecLabel(
      kCircuitInverterMPPTId,
      [this] {
        const TInverterNode* n = GetInverterNode(fCurrentRow);
        if (n == nullptr) return std::string();
        const int32_t m = n->NMPPTs();
        return m > 0 ? T("XXMppts", {IntStr(m)}, toCapital) : std::string();
      },
      Named<QLabel>(QStringLiteral("InverterMPPTLabel")));
  c.AddRecLabel(
      kCircuitStringNrId,
      [this] {
        const TStringNode* n = GetStringNode(fCurrentRow);
        return n != nullptr ? CircuitStringsText(n->NElements) : std::string();
      },
      Named<QLabel>(QStringLiteral("StringNrLabel")));
  c.AddRecLabel(
      kCircuitStringModuleId,
      [this] {
        const TStringNode* n = GetStringNode(fCurrentRow);
        return n != nullptr ? CircuitRowModelText(n, fBuilder) : std::string();
      },
      Named<QLabel>(QStringLiteral("StringPVModuleLabel")));
  // Headings and sizes share one list, and the headings are set in bold to tell them apart.
  for (const TCrossSectionEntry& e : CrossSectionEntries()) {
    fStdCross->addItem(Q(e.Text), static_cast<int>(e.Value));
    if (e.Heading) {
      QFont b = fStdCross->font();
      b.setBold(true);
      fStdCross->setItemData(fStdCross->count() - 1, b, Qt::FontRole);
    }
  }
  fMaterial->addItem(UiText("Custom", toCapital), static_cast<int>(wmCustomResistivity));
  fMaterial->addItem(UiText("Copper", toCapital), static_cast<int>(wmCopper));
  fMaterial->addItem(UiText("Aluminium", toCapital), static_cast<int>(wmAluminium));
  // Comes after the lists have been filled, because a stored value can be selected only once the
  // entry for it exists.
  Refresh();
}

void TSystemCircuitForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  fTree->setHeaderLabels(
      {UiText("SubArray", toCapital), UiText("Model_comp", toCapital), UiText("Drawing", toCapital)});
  fLegend->setHeaderLabels({QString(), UiText("Model_comp", toCapital), UiText("Total", toCapital)});
  // The symbol lists in the order of their kinds.
  const QString type = UiText("Type", toCapital);
  {
    // Clearing and refilling a list moves its current index; the signals are blocked so that this
    // is not taken for a choice by the user.
    const QSignalBlocker blockInv(fInverterSymbol), blockIP(fIPSymbol);
    fInverterSymbol->clear();
    for (int i = 0; i < 3; ++i) fInverterSymbol->addItem(type + QLatin1Char(' ') + QString::number(i + 1), i);
    fIPSymbol->clear();
    int ip = 0;
    for (const char* key : {"FilledArrow", "EmptyArrow", "ElectricMeter"}) fIPSymbol->addItem(UiText(key, toCapital), ip++);
  }
  // Emptying the lists lost the selected entries, so they are set again from the shared options,
  // after the blockers have gone and therefore by the setter that raises no event.
  ComboBoxSetItemIndexNoEvent(fInverterSymbol, CircuitDiagramDisplay().InverterSymbol);
  ComboBoxSetItemIndexNoEvent(fIPSymbol, CircuitDiagramDisplay().IPSymbol);
  FillLegend();
}

// Brings the window in line with a circuit changed elsewhere. The check comes first and also locks
// or unlocks the pages. A new structure remakes the rows, and takes precedence if the values
// changed too; the diagram, the legend and the controls are renewed in either case.
void TSystemCircuitForm::CircuitUpdated(bool aStructureChanged, bool aValuesChanged) {
  if (fBuilder == nullptr) return;
  TErrorList errors;
  fBuilder->VerifCircuit(errors);
  ShowWarnings(errors, false);
  if (aStructureChanged) {
    // Both may point to nodes that no longer exist, so they are cleared before the rows are made.
    // BuildTree reports no selection, so afterwards no node is current and Refresh hides the
    // property groups until a row is chosen.
    fCurrentNode = nullptr;
    fCurrentCable = nullptr;
    BuildTree();
  } else if (aValuesChanged) {
    // The Drawing column reads counts and cable lengths from the nodes while painting, so a
    // repaint is enough to show their new values.
    fTree->viewport()->update();
  }
  RebuildDiagram();
  FillLegend();
  Refresh();
}

// Compares top-level windows, as an opener can be a widget inside a dialog while the active window
// is the dialog itself. The circuit window counts as its own opener.
bool TSystemCircuitForm::IsCircuitFormOpener(const QWidget* aWindow) const {
  if (aWindow == nullptr) return false;
  if (aWindow == this) return true;
  return std::any_of(fOpeners.begin(), fOpeners.end(),
                     [aWindow](const auto& e) { return !e.first.isNull() && e.first->window() == aWindow; });
}

// Enables the window again after a dialog has blocked it. If the active window is neither this one
// nor an opener's, some other dialog is in front and nothing is changed, so that dialog keeps its
// hold.
void TSystemCircuitForm::ReEnable(bool aBringToFront) {
  if (!isVisible()) return;
  // With no active window at all (the program in the background, or a platform that activates none) the call can
  // only come from an opener: it is taken as such.
  if (const QWidget* active = QApplication::activeWindow(); active != nullptr && !IsCircuitFormOpener(active)) return;
  // A dialog that dimmed this window while it was its parent leaves it usable again.
  if (qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect()) != nullptr) setGraphicsEffect(nullptr);
  setEnabled(true);
  if (aBringToFront) {
    raise();
    activateWindow();
  }
  update();
}

// At opening, both labels show the single worst message and the pages are left alone. Later the
// small label lists all messages separated by commas and the large one puts each on its own line.
// The large label is visible only for a fatal error.
void TSystemCircuitForm::ShowWarnings(const TErrorList& aErrors, bool aAtOpening) {
  const tErrorRec worst = aErrors.GetHigherError(esFatal);
  const QColor color = [&] {
    // The colour is packed with red in the lowest byte, then green, then blue. The default
    // 0xCD0000 therefore gives red 0, green 0 and blue 205.
    const uint32_t c = GetErrorColor(worst.ErrCode, 0xCD0000u);
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
  }();
  QString small, large;
  if (aAtOpening) {
    small = large = Q(worst.EMessage);
  } else {
    small = Q(aErrors.AllMessages(","));
    large = Q(aErrors.AllMessages("\n"));
  }
  for (QLabel* l : {fWarning, fLargeWarning}) {
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
  }
  fWarning->setText(small);
  fLargeWarning->setText(large);
  const bool fatal = aErrors.HasFatalError();
  fLargeWarning->setVisible(fatal);
  // A circuit that cannot be drawn is not to be used until the system is corrected.
  if (!aAtOpening) {
    // These calls both lock and unlock: the first later check without a fatal error makes the
    // pages usable again.
    fPages->widget(0)->setEnabled(!fatal);
    fPages->widget(1)->setEnabled(!fatal);
    fPages->setTabEnabled(0, !fatal);
    fPages->setTabEnabled(1, !fatal);
  }
}

// ---- The tree ----

QModelIndex TSystemCircuitForm::RowIndex(const QTreeWidgetItem* aItem) {
  // A null item, or one that belongs to no tree, gives an invalid index, and RowNode turns that
  // into a null node.
  const QTreeWidget* tree = aItem != nullptr ? aItem->treeWidget() : nullptr;
  if (tree == nullptr) return {};
  const QTreeWidgetItem* parent = aItem->parent();
  auto* item = const_cast<QTreeWidgetItem*>(aItem);
  const int row = parent != nullptr ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item);
  // A model index is built upon its parent's, so the function calls itself up to the root. For the
  // root's second child it takes row 1 under the index of top-level row 0.
  return tree->model()->index(row, 0, parent != nullptr ? RowIndex(parent) : QModelIndex());
}

// Null for no item and for a row without a circuit object. SetCurrent relies on this when the
// selection is empty.
TCircuitNode* TSystemCircuitForm::RowNode(const QTreeWidgetItem* aItem) {
  const TCircuitVTNode* row = GetCircuitVTNode(RowIndex(aItem));
  return row != nullptr ? row->CircuitNode() : nullptr;
}

// Adds a row for the node and then, by recursion, rows for its children below it, in the order the
// circuit keeps them. aNode must not be null; a null aParentRow makes a top-level row.
QTreeWidgetItem* TSystemCircuitForm::AddCircuitNodes(TCircuitNode* aNode, QTreeWidgetItem* aParentRow) {
  auto* row = aParentRow != nullptr ? new QTreeWidgetItem(aParentRow) : new QTreeWidgetItem(fTree);
  const TCircuitRowKind kind = CircuitRowKind(aNode);
  // The row object is stored in the first column, the one RowIndex points to and RowNode therefore
  // reads. The item's data shares its ownership, so it goes away with the row.
  row->setData(kColSubArray, kNodeObjectRole, NodeObjectData(std::make_shared<TCircuitRowObject>(aNode)));
  row->setText(kColSubArray, Q(CircuitRowSubArrayText(aNode)));
  row->setText(kColModel, Q(CircuitRowModelText(aNode, fBuilder)));
  row->setForeground(kColModel, Qc(CircuitRowTextColor(kind)));
  QFont f = row->font(0);
  f.setBold(true);
  f.setPointSize(10);
  row->setFont(kColSubArray, f);
  row->setFont(kColModel, f);
  for (const auto& child : aNode->Children()) AddCircuitNodes(child.get(), row);
  return row;
}

void TSystemCircuitForm::BuildTree() {
  // Clearing the tree would report a changed selection while rows are being deleted. Callers
  // therefore have to set the current row, or clear it, themselves.
  const QSignalBlocker block(fTree);
  fTree->clear();
  if (fBuilder != nullptr) {
    if (TCircuitNode* base = fBuilder->GetBaseNode()) AddCircuitNodes(base, nullptr);
  }
  fTree->expandAll();
}

// Remakes the rows below one parent after its nodes were merged, split or regrouped. The parent's
// own node has to survive that step; rows elsewhere are untouched. The diagram is not redrawn
// here, as entering the View page rebuilds it.
void TSystemCircuitForm::RefillRows(QTreeWidgetItem* aParentRow) {
  const QSignalBlocker block(fTree);
  TCircuitNode* node = RowNode(aParentRow);
  // The rows are taken out of the tree before they are deleted. The nodes they stood for may be
  // gone already, and deleting a row does not read its node.
  qDeleteAll(aParentRow->takeChildren());
  for (const auto& child : node->Children()) AddCircuitNodes(child.get(), aParentRow);
  fTree->expandAll();
  fTree->clearSelection();
  // The rows the user had selected no longer exist, so the parent becomes the current row. With
  // the signals blocked, SetCurrent has to be called explicitly below.
  fTree->setCurrentItem(aParentRow);
  aParentRow->setSelected(true);
  SetCurrent(aParentRow);
}

std::vector<QTreeWidgetItem*> TSystemCircuitForm::SelectedRows() const {
  // In the tree's order, beginning with the current row when it is selected (the row the user started from).
  std::vector<QTreeWidgetItem*> rows;
  QTreeWidgetItem* cur = fTree->currentItem();
  if (cur != nullptr && cur->isSelected()) rows.push_back(cur);
  // The current row was added above and is left out here, so no row appears twice. With rows 1, 2
  // and 3 selected and 3 current the result is 3, 1, 2.
  for (QTreeWidgetItemIterator it(fTree, QTreeWidgetItemIterator::Selected); *it; ++it)
    if (*it != cur) rows.push_back(*it);
  return rows;
}

// In the same order as SelectedRows, so the first node is the one of the current row when that is
// selected.
std::vector<TCircuitNode*> TSystemCircuitForm::SelectedNodes() const {
  std::vector<TCircuitNode*> out;
  for (QTreeWidgetItem* r : SelectedRows()) out.push_back(RowNode(r));
  return out;
}

void TSystemCircuitForm::OnSelectionChanged() {
  // Handled at once: this tree reports one change per click or key, so there is no burst of changes to let settle.
  // Several rows only among the children of one parent: rows elsewhere leave the selection.
  const std::vector<QTreeWidgetItem*> rows = SelectedRows();
  if (rows.size() > 1) {
    // Deselecting rows in the handler would call it again for each of them.
    const QSignalBlocker block(fTree);
    // Row 0 sets the parent the others must share, so the loop starts at 1. It is the current row
    // if that is selected, so a click under another parent keeps the row just clicked and drops
    // the earlier ones.
    for (size_t i = 1; i < rows.size(); ++i)
      if (rows[i]->parent() != rows[0]->parent()) rows[i]->setSelected(false);
  }
  SetCurrent(rows.empty() ? nullptr : rows.front());
}

void TSystemCircuitForm::SetCurrent(QTreeWidgetItem* aRow) {
  // The Model text of the selected row is black, the others in their kind's colour.
  for (QTreeWidgetItemIterator it(fTree); *it; ++it)
    (*it)->setForeground(kColModel,
                         *it == aRow ? QColor(Qt::black) : Qc(CircuitRowTextColor(CircuitRowKind(RowNode(*it)))));
  // Node, row and cable are replaced together before Refresh, whose bindings read all three;
  // changing one alone would mix the properties of two nodes. The cable belongs to the node and is
  // valid as long as the node is.
  fCurrentNode = RowNode(aRow);
  fCurrentRow = RowIndex(aRow);
  fCurrentCable = fCurrentNode != nullptr ? &fCurrentNode->Cable() : nullptr;
  Refresh();
}

// Shows the group that fits the kind of the current node, fills the controls through their
// bindings, then applies the rules for the cable fields. Without a current node the four property
// groups are hidden.
void TSystemCircuitForm::Refresh() {
  const TCircuitNodeKind kind = fCurrentNode != nullptr ? fCurrentNode->Kind() : TCircuitNodeKind::ckEmpty;
  fInverterGroup->setVisible(kind == TCircuitNodeKind::ckInverter);
  fTrafoGroup->setVisible(kind == TCircuitNodeKind::ckTransformer);
  fTrafoGroup->setEnabled(false);
  fStringGroup->setVisible(kind == TCircuitNodeKind::ckString);
  // The builder sets cables and transformers from the sub-arrays: they are shown here, not edited.
  fCableGroup->setEnabled(false);
  fCableGroup->setVisible(fCurrentCable != nullptr);
  // At the first opening Execute selects the root before the base class has run the form, when the
  // controls are not bound yet. The values are then left for the Refresh at the end of OnExecute.
  if (FormReady() || ExecCount() > 0) TransferController().StoreVariables();
  if (fCurrentCable != nullptr) {
    // The node needs no test of its own: wherever the cable is set, it is taken from fCurrentNode.
    const TCurrent current = fCurrentNode->OutputCurrentType();
    fCableTypeLabel->setText(UiText(current == TCurrent::cuAC   ? "ACCable"
                                    : current == TCurrent::cuDC ? "DCCable"
                                                                : "NoCable",
                                    toCapital));
    const TCableControls cc = CableControls(*fCurrentCable);
    // While the group as a whole is disabled, Qt keeps its fields disabled whatever is set here.
    // The visibility flags below do take effect and choose between edit field and label.
    fLength->setEnabled(cc.LengthEnabled);
    fStdCross->setEnabled(cc.StdCrossEnabled);
    fMaterial->setEnabled(cc.StdCrossEnabled);
    fCrossSection->setEnabled(cc.CrossSectionEditEnabled);
    fCrossSection->setVisible(cc.CrossSectionEditVisible);
    fCrossSectionL->setVisible(cc.CrossSectionLabelVisible);
    if (QLabel* u = RowUnit(fCrossSection)) u->setVisible(cc.CrossSectionUnitVisible);
    fResistivity->setEnabled(cc.ResistivityEditEnabled);
    fResistivity->setVisible(cc.ResistivityEditVisible);
    fResistivityL->setVisible(cc.ResistivityLabelVisible);
    fCustomResPerLength->setEnabled(cc.CustomResPerLengthEnabled);
    fResPerLength->setVisible(cc.ResPerLengthEditVisible);
    fResPerLengthL->setVisible(cc.ResPerLengthLabelVisible);
    fResistance->setVisible(cc.ResistanceEditVisible);
    fResistanceL->setVisible(cc.ResistanceLabelVisible);
  }
  // The paper of the circuit (the variant's) is shown by its bindings above; the zoom's actions here.
  fZoomInAct->setEnabled(DiagramZoomInEnabled(fZoom->value()));
  fZoomOutAct->setEnabled(DiagramZoomOutEnabled(fZoom->value()));
}

// ---- Grouping ----

void TSystemCircuitForm::UpdateNodeMenu() {
  // The state of the three actions is also the permission their handlers test, so each handler
  // calls this first and does not depend on the menu having been opened.
  const std::vector<TCircuitNode*> nodes = SelectedNodes();
  const TCircuitGroupingMenu m = CircuitGroupingMenu({nodes.begin(), nodes.end()});
  fGroupAct->setEnabled(m.Group);
  fUngroupAct->setEnabled(m.Ungroup);
  fGroupCustomAct->setEnabled(m.GroupCustom);
}

void TSystemCircuitForm::OnGroup() {
  UpdateNodeMenu();
  const std::vector<QTreeWidgetItem*> rows = SelectedRows();
  // The root has no parent, and grouping works on a parent's children, so it cannot be grouped.
  if (!fGroupAct->isEnabled() || rows.empty() || rows.front()->parent() == nullptr) return;
  QTreeWidgetItem* parentRow = rows.front()->parent();
  // From here until RefillRows the child rows may stand for nodes that are gone, so nothing in
  // between may read them. The parent row is taken beforehand because rows.front() is deleted with
  // the others.
  MergeNodes(*RowNode(parentRow), SelectedNodes());
  RefillRows(parentRow);
}

void TSystemCircuitForm::OnUngroup() {
  UpdateNodeMenu();
  const std::vector<QTreeWidgetItem*> rows = SelectedRows();
  if (!fUngroupAct->isEnabled() || rows.empty() || rows.front()->parent() == nullptr) return;
  // Inputs and inverters are split on the row with the focus; strings on the whole selection.
  QTreeWidgetItem* row = std::find(rows.begin(), rows.end(), fTree->currentItem()) != rows.end() ? fTree->currentItem()
                                                                                                 : rows.front();
  if (row->parent() == nullptr) return;
  QTreeWidgetItem* parentRow = row->parent();
  TCircuitNode* node = RowNode(row);
  // Strings take their own way out, since they are regrouped by count. Other kinds go on to
  // SplitNode, which works on one node.
  if (GetStringNode(RowIndex(rows.front())) != nullptr) {
    // Strings: one per row, sharing the selection's mean cable.
    const std::vector<TCircuitNode*> nodes = SelectedNodes();
    // The grouping starts from the total number of strings selected, then is set to one string per
    // group. Two rows with 3 and 2 strings give a total of 5 and so five rows of one.
    TElementGrouping g(SelectedStringsCount({nodes.begin(), nodes.end()}), 1);
    g.SetNElemPerGroup(1);
    RegroupSelected(g);
    return;
  }
  SplitNode(*RowNode(parentRow), *node);
  RefillRows(parentRow);
}

void TSystemCircuitForm::OnGroupCustom() {
  UpdateNodeMenu();
  if (!fGroupCustomAct->isEnabled()) return;
  const std::vector<TCircuitNode*> nodes = SelectedNodes();
  TElementGrouping g(SelectedStringsCount({nodes.begin(), nodes.end()}), 1);
  // The dialog changes g in place. Without a dialog, or if it is cancelled, g is dropped and the
  // circuit stays as it is.
  if (RunGrouping && RunGrouping(g)) RegroupSelected(g);
}

void TSystemCircuitForm::RegroupSelected(const TElementGrouping& aGrouping) {
  const std::vector<QTreeWidgetItem*> rows = SelectedRows();
  if (rows.empty() || rows.front()->parent() == nullptr) return;
  QTreeWidgetItem* parentRow = rows.front()->parent();
  // The selected nodes are collected while their rows still exist; RefillRows deletes those rows
  // right after.
  RegroupStrings(*RowNode(parentRow), SelectedNodes(), aGrouping);
  RefillRows(parentRow);
}

// ---- The View page ----

bool TSystemCircuitForm::OnPageChanging(int aIndex) {
  if (aIndex != 1) return true;
  // The decision is about the circuit as it is now, so the diagram is made again before it is
  // asked whether it can be printed. Leaving for another page is not subject to this test.
  RebuildDiagram();
  if (fView->Diagram() != nullptr && fView->Diagram()->PrintingAllowed()) return true;
  UiMessages().Tell(this, UiText("DiagramPrintImpossible", toCapital), UiText("Warning", toCapital), mtWarning);
  return false;
}

void TSystemCircuitForm::RebuildDiagram() {
  fView->Rebuild(fBuilder, T("SingleLineDiagram", toCapital), CircuitDiagramDisplay());
  // The flag is set once ApplyCamera has found a diagram. Before that a rebuild leaves the camera
  // alone; after it, a rebuild follows a changed sheet size at once.
  if (fCameraApplied) ApplyCamera();
}

// Derives the camera from the two scroll bars and the zoom slider, which hold its state. Every
// move, whether by dragging, wheel or button, ends here.
void TSystemCircuitForm::ApplyCamera() {
  const TCircuitDiagram* d = fView->Diagram();
  const int zoom = fZoom->value();
  if (d == nullptr) {
    // Without a diagram there is no sheet to centre on, so fixed offsets are used: scroll bars at
    // 0 give (-210, -100). The flag stays as it was.
    fView->SetCamera(fCamX->value() - 210, fCamY->value() - 100, zoom);
    return;
  }
  fCameraApplied = true;
  // Half the sheet's width and height give its middle, so the scroll positions count from the
  // centre of the paper for any format. The vertical position also depends on the zoom.
  fView->SetCamera(DiagramCameraX(fCamX->value(), d->SheetWidth() / 2),
                   DiagramCameraY(fCamY->value(), zoom, d->SheetHeight() / 2), zoom);
}

// The one way to change the zoom, for the slider, the two actions and the wheel.
void TSystemCircuitForm::SetZoom(int aZoom) {
  // Held to the slider's range, so a step past either end stops at the limit.
  aZoom = std::clamp(aZoom, kDiagramZoomMin, kDiagramZoomMax);
  // Without an event, because the slider's own change signal calls this method.
  TrackBarSetPositionNoEvent(fZoom, aZoom);
  fZoomInAct->setEnabled(DiagramZoomInEnabled(aZoom));
  fZoomOutAct->setEnabled(DiagramZoomOutEnabled(aZoom));
  ApplyCamera();
}

// Takes a changed paper or symbol control over into its variable and draws the sheet again. aID is
// the ID under which OnExecute bound the control, and the control must already show the new value,
// since the value is read from it.
void TSystemCircuitForm::OnPaperChanged(int aID) {
  // The changed control's value goes into its variable; only one that differs is written.
  (void)TransferController().RestoreVariable(aID, true);
  RebuildDiagram();
  // A new format or orientation changes the sheet's size, and with it the centre the camera is
  // placed from.
  ApplyCamera();
}

// Rebuilds the legend from the builder's component names: for modules, inverters and strings a
// heading, then one line per short name with its full name and total. Without a builder the legend
// stays empty.
void TSystemCircuitForm::FillLegend() {
  if (fLegend == nullptr) return;
  fLegend->clear();
  if (fBuilder == nullptr) return;
  const TComponentNameManager& m = fBuilder->ComponentNames();
  auto heading = [this](const char* aKey) {
    // An item created with the tree as its parent is appended and owned by it, so the pointers
    // need not be kept; clearing the legend deletes them.
    auto* it = new QTreeWidgetItem(fLegend, {UiText(aKey, toCapital)});
    QFont b = it->font(0);
    b.setBold(true);
    it->setFont(0, b);
  };
  heading("PVModules");
  for (const std::string& s : m.PVModules())
    new QTreeWidgetItem(fLegend, {Q(s), Q(m.GetPVModuleName(s)), QString::number(m.GetNTotPVModule(s))});
  heading("Inverters");
  for (const std::string& s : m.Inverters()) {
    QString total = QString::number(m.GetNTotInverter(s));
    // The number of MPPTs follows the number of inverters in brackets, and is left out when there
    // is none.
    if (m.GetNTotMPPT(s) > 0) total += QStringLiteral(" (") + Q(T("XXMppts", {IntStr(m.GetNTotMPPT(s))})) + ")";
    new QTreeWidgetItem(fLegend, {Q(s), Q(m.GetInverterName(s)), total});
  }
  heading("Strings");
  for (const std::string& s : m.PVStrings())
    new QTreeWidgetItem(fLegend, {Q(s), Q(m.GetPVStringName(s)), QString::number(m.GetNTotString(s))});
}

// The report of the diagram, for the preview and the clipboard alike: the sheet alone, under the header with the
// user's logo, no page number.
void TSystemCircuitForm::PrepareDiagramPrint(TPrint& bPrint, IPrintable& aDiagram) {
  bPrint.Settings.HeaderShowLogo = true;
  // The title block's logo is the user's, as on the report's pages.
  TClient user;
  GetUserContact(InitVar.get(), user);
  bPrint.SetUserContact(user);
  bPrint.DrawPageNumbers = false;
  // The diagram is passed by address. Both callers hold the printable in a local variable until
  // they have finished with the print, and another caller must do the same.
  bPrint.AddPrintObject(&aDiagram, aDiagram.GetPrintOptions());
}

void TSystemCircuitForm::OnPrint() {
  // Grouping on the Edit page does not redraw the diagram by itself, so it is brought up to date
  // before it is printed. OnCopy does the same.
  RebuildDiagram();
  const TCircuitDiagram* d = fView->Diagram();
  if (d == nullptr) return;
  std::unique_ptr<IPrintable> printable = SingleLineDiagramPrintable(*d);
  TPrint print("Circuit", "");
  PrepareDiagramPrint(print, *printable);
  try {
    if (RunPreview) RunPreview(print);
  } catch (const std::exception& e) {
    const std::string text = std::string("PrintPreviewForm: ") + e.what();
    // Reported, not raised again: an exception leaving a Qt slot ends the program. Outside debug mode the
    // report only logs it, so the user is told too.
    ReportError(text, "TSystemCircuitForm", "PrintBtnClick");
    Tell(QString::fromStdString(text), mtError);
  }
}

// Puts the diagram on the clipboard as a picture, by writing it to a temporary PDF and drawing
// that file's first page. The picture thus has the same layout and header as a printed sheet.
void TSystemCircuitForm::OnCopy() {
  RebuildDiagram();
  const TCircuitDiagram* d = fView->Diagram();
  if (d == nullptr) return;
  std::unique_ptr<IPrintable> printable = SingleLineDiagramPrintable(*d);
  TPrint print("Circuit", "");
  PrepareDiagramPrint(print, *printable);
  // The page laid out as the report's file, its first page put on the clipboard as the picture a report page is.
  QTemporaryDir folder;
  // Without a temporary folder the name stays empty and no file is written. The folder is declared
  // before the PDF document, so at the end the document is destroyed first, and then the folder is
  // removed with the file in it.
  const std::string file = folder.isValid() ? folder.filePath(QStringLiteral("Circuit.pdf")).toStdString() : std::string();
  const TReportPdfResult made = file.empty() ? TReportPdfResult{} : WriteReportPdf(print, file);
  QPdfDocument doc;
  if (!made.Ok || doc.load(QString::fromStdString(file)) != QPdfDocument::Error::None) {
    // The reason comes from the writer if the file was not made, and is a fixed text if it was
    // made but could not be loaded. Either way the clipboard keeps its old contents.
    const std::string why = made.Ok ? std::string("the page cannot be read") : made.Why;
    WriteLogMsg(why, "TSystemCircuitForm", "CopyToClipboardBtnClick", ltWarn);
    Tell(QString::fromStdString(why), mtWarning);
    return;
  }
  QApplication::clipboard()->setImage(ReportClipboardPage(doc, 1));
}

// ---- Window events ----

void TSystemCircuitForm::closeEvent(QCloseEvent* aEvent) {
  // Closing hides the window; its openers keep it for the next time.
  hide();
  // Accepted, so that Qt treats the close request as dealt with. The window object and its rows
  // stay in memory.
  aEvent->accept();
}

void TSystemCircuitForm::keyPressEvent(QKeyEvent* aEvent) {
  SetHelpScreen(kCircuitHelpTopic);
  // Escape hides the window just as closing does. The key is not passed on, so the base class does
  // not act on it as well.
  if (aEvent->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  TFormAnc::keyPressEvent(aEvent);
}

}  // namespace tarvik::ui
