#include "ui/gridsystem/grid_system_lists.h"

#include <algorithm>

#include <QColor>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QScreen>
#include <QScrollBar>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QSignalBlocker>
#include <QStringList>

#include "base/databases/component_lists.h"
#include "base/databases/database_lists.h"
#include "base/objects/obj_load.h"
#include "project/array_checks/grid_system_sizing.h"
#include "ui/gridsystem/grid_system_rules.h"
#include "util/text/string_utils.h"

namespace tarvik::ui {

namespace {

// A row's shown text: its display fields, without the colour field the list closes it with.
QString ShownText(const std::string& aLine) {
  QStringList fields = QString::fromStdString(aLine).split(QLatin1Char(';'));
  if (!fields.isEmpty() && fields.last().startsWith(QLatin1Char('$'))) fields.removeLast();
  QStringList shown;
  for (const QString& f : fields)
    if (!f.trimmed().isEmpty()) shown << f.trimmed();
  return shown.join(QStringLiteral("  "));
}

// The fields of a row, in their places (empty ones too), without the colour field.
QStringList RowFields(const std::string& aLine) {
  QStringList fields = QString::fromStdString(aLine).split(QLatin1Char(';'));
  if (!fields.isEmpty() && fields.last().startsWith(QLatin1Char('$'))) fields.removeLast();
  for (QString& f : fields) f = f.trimmed();
  return fields;
}

constexpr int kFieldsRole = Qt::UserRole + 1;

// Draws each field of a row in its column, on the row's colour (a selected row in the highlight colour, its text
// white).
class TColumnsDelegate : public QStyledItemDelegate {
 public:
  TColumnsDelegate(std::vector<int> aWidths, QObject* aParent)
      : QStyledItemDelegate(aParent), fWidths(std::move(aWidths)) {
    for (int w : fWidths) fTotal += w > 0 ? w : 120;
  }
  // The columns and the row's width once the rows are known (their fields measured in the list's font).
  void SetWidths(std::vector<int> aWidths, int aTotal) {
    fWidths = std::move(aWidths);
    fTotal = aTotal;
  }
  const std::vector<int>& Widths() const { return fWidths; }
  void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override {
    const QStringList fields = aIndex.data(kFieldsRole).toStringList();
    if (fields.isEmpty()) {
      QStyledItemDelegate::paint(aPainter, aOption, aIndex);
      return;
    }
    aPainter->save();
    const bool selected = (aOption.state & QStyle::State_Selected) != 0;
    const QVariant bg = aIndex.data(Qt::BackgroundRole);
    if (selected)
      aPainter->fillRect(aOption.rect, aOption.palette.highlight());
    else if (bg.canConvert<QBrush>())
      aPainter->fillRect(aOption.rect, bg.value<QBrush>());
    aPainter->setPen(selected ? QColor(Qt::white) : aOption.palette.color(QPalette::Text));
    const std::vector<int> widths = ColumnWidths(fWidths, aOption.rect.width());
    int x = aOption.rect.left();
    for (size_t c = 0; c < widths.size() && c < static_cast<size_t>(fields.size()); ++c) {
      const QRect cell(x + 2, aOption.rect.top(), std::max(0, widths[c] - 4), aOption.rect.height());
      aPainter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                         aOption.fontMetrics.elidedText(fields[static_cast<int>(c)], Qt::ElideRight, cell.width()));
      x += widths[c];
    }
    aPainter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override {
    QSize s = QStyledItemDelegate::sizeHint(aOption, aIndex);
    s.setWidth(std::max(s.width(), fTotal));
    return s;
  }

 private:
  std::vector<int> fWidths;
  int fTotal = 0;
};

// The cell's margins round a field's text (see paint), and a gap before the next field.
constexpr int kCellMargins = 10;

QColor FromWindowsColour(uint32_t aColor) {
  const uint32_t rgb = WindowsColorToRgb(aColor);
  return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace

TGridComponentChoice::TGridComponentChoice(tObjPVType aKind, QComboBox* aManufCombo, QComboBox* aProductCombo,
                                           QComboBox* aAvailCombo, bool aSeparateManufacturers)
    : fKind(aKind),
      fManufCombo(aManufCombo),
      fProductCombo(aProductCombo),
      fAvailCombo(aAvailCombo),
      fSeparateManufacturers(aSeparateManufacturers) {
  fList = dynamic_cast<TListeComposants*>(DatabaseListOfType(aKind));
  if (fList == nullptr) return;
  fColBox.ComboBox = &fProducts;
  fList->ComboManuf = &fManuf;
  fList->fListColBox = &fColBox;
  // The list's own mode (the last one chosen in any dialog) is the one shown.
  fList->FillYearModeCombo(&fYearMode, fList->YearMode != ymNone ? fList->YearMode : fList->YearModeFromInitVar());
  fList->ComboBox2 = &fYearMode;
}

TGridComponentChoice::~TGridComponentChoice() {
  // The list outlives the dialog: it forgets the controls it was shown in.
  if (fList == nullptr) return;
  if (fList->ComboManuf == &fManuf) fList->ComboManuf = nullptr;
  if (fList->fListColBox == &fColBox) fList->fListColBox = nullptr;
  if (fList->ComboBox2 == &fYearMode) fList->ComboBox2 = nullptr;
  if (fList->ObjPVTypeL == pvModule) fList->ChoiceFilter = cfAll;
}

void TGridComponentChoice::SetupOn(TObjPV* aObject) {
  if (fList == nullptr) return;
  TObjPV* obj = aObject;
  // The sub-array's own component is always listed: one the list does not hold yet (a file beside the project,
  // as the demo's) is added to it first, so that the combo opens on it and it can be chosen again.
  if (obj != nullptr && !obj->IsNewObj() && !obj->NomF.empty() && fList->SetObjetPV(0, obj->NomF).HasErrorOrWarning() &&
      fList->AddToList(obj) > 0 && !fList->IsSorted)
    // A list without a sorted table (the generators') makes its rows only when it reads its folders: without its
    // rows made again the element added has none, and selecting it finds no row and drops it.
    fList->FillCLBoxWithoutSorting();
  // The component the sub-array holds, hidden by the availability the user chose last in any dialog: the user is
  // told so, and the list shows every component again (the Sandia modules' filter is only told of).
  if (obj != nullptr && !obj->IsNewObj() && !obj->NomF.empty() && fList->YearMode != ymAll &&
      fList->YearMode != ymNone) {
    const int no = fList->NoObjetFich(obj->NomF);
    if (no > 0 && !fList->IsAvailable(no)) {
      fList->MessageNotAvailable(no, true);
      fYearMode.ItemIndex = fYearMode.IndexOfObject(fList->YearMode);
    }
  }
  // Listed whatever the filters the user left on the shared list (the favourites, an availability, a maker): the
  // combo shows the component the sub-array holds, not an empty choice. Only that one: a component held before
  // (the pumping controller of another mode) is not listed again when the sub-array holds none.
  fList->ForceAvailModel = obj != nullptr && !obj->IsNewObj() ? obj->NomF : std::string();
  fList->SetupListe(obj, 0, static_cast<uint8_t>(std::max(fList->TriOption, 1)));
  Mirror();
}

void TGridComponentChoice::Refill(bool aSetFirst) {
  if (fList == nullptr) return;
  // A filter the user chooses here applies to the component held too: it is listed only if it passes.
  fList->ForceAvailModel.clear();
  fList->FillManufacturersCombo(true);
  fList->OnChangeManufacturer(aSetFirst);
  Mirror();
}

void TGridComponentChoice::ChooseManufacturer(int aRow) {
  if (fList == nullptr || aRow < 0 || aRow >= fManuf.Count()) return;
  fManuf.ItemIndex = aRow;
  fList->OnChangeManufacturer(true);
  Mirror();
}

int TGridComponentChoice::ChooseProduct(int aRow) {
  if (fList == nullptr) return 0;
  const int no = ObjectAt(aRow);
  if (no <= 0) return 0;
  const int index = fProducts.IndexOfObject(no);
  fColBox.SetItemIndex(index);
  fProducts.ItemIndex = index;
  fList->NoObjet = no;
  return no;
}

void TGridComponentChoice::ChooseAvailability(int aRow) {
  if (fList == nullptr || aRow < 0 || aRow >= fYearMode.Count()) return;
  fYearMode.ItemIndex = aRow;
  fList->OnChangeYearMode(true, true);
  fList->OnChangeManufacturer(false);
  Mirror();
}

bool TGridComponentChoice::SelectManufacturer(const std::string& aManufacturer) {
  if (fList == nullptr) return false;
  const int before = fManuf.ItemIndex;
  fList->SetManufComboB(aManufacturer);
  const bool found = fManuf.ItemIndex >= 0 && SameStrOpt(aManufacturer, fManuf.Items[static_cast<size_t>(fManuf.ItemIndex)].Text, soIgnoreCase | soContained);
  if (!found) fManuf.ItemIndex = before;
  Mirror();
  return found;
}

bool TGridComponentChoice::SelectProduct(const std::string& aProduct) {
  if (fList == nullptr || aProduct.empty()) return false;
  for (const TListItem& i : fColBox.Items)
    if (i.Object > 0 && SameStrOpt(aProduct, i.Text, soIgnoreCase | soContained | soNoSpaces)) {
      fList->NoObjet = i.Object;
      const int index = fProducts.IndexOfObject(i.Object);
      fColBox.SetItemIndex(index);
      fProducts.ItemIndex = index;
      Mirror();
      return true;
    }
  return false;
}

int TGridComponentChoice::ObjectAt(int aRow) const {
  if (aRow < 0 || aRow >= fProductCombo->count()) return 0;
  return fProductCombo->itemData(aRow).toInt();
}

int TGridComponentChoice::RowOf(int aNoObjet) const { return aNoObjet > 0 ? fProductCombo->findData(aNoObjet) : -1; }

std::string TGridComponentChoice::RowText(int aNoObjet) const {
  for (const TListItem& i : fColBox.Items)
    if (i.Object == aNoObjet) return i.Text;
  return {};
}

tErrorRec TGridComponentChoice::LoadCurrent(std::unique_ptr<TObjPV>& bObject) {
  if (fList == nullptr) return {};
  const tErrorRec r = LoadObjPV(*fList, bObject);
  fList->ForceAvailModel.clear();
  return r;
}

void TGridComponentChoice::Mirror() {
  {
    const QSignalBlocker block(fManufCombo);
    fManufCombo->clear();
    for (const TListItem& i : fManuf.Items) fManufCombo->addItem(QString::fromStdString(i.Text), i.Object);
    fManufCombo->setCurrentIndex(fManuf.ItemIndex);
  }
  if (fAvailCombo != nullptr) {
    const QSignalBlocker block(fAvailCombo);
    fAvailCombo->clear();
    for (const TListItem& i : fYearMode.Items) fAvailCombo->addItem(QString::fromStdString(i.Text), i.Object);
    fAvailCombo->setCurrentIndex(fYearMode.ItemIndex);
  }
  std::vector<TFitnessRow> rows;
  rows.reserve(fColBox.Items.size());
  for (const TListItem& i : fColBox.Items) {
    TFitnessRow r;
    r.Object = i.Object;
    if (fList != nullptr && i.Object > 0) {
      r.Manufacturer = fList->ManufName(i.Object);
      r.Model = fList->ModelName(i.Object);
    }
    r.Text = i.Text;
    rows.push_back(std::move(r));
  }
  if (fSeparateManufacturers) PushAMPTOptimizersAtEnd(rows);
  const QSignalBlocker block(fProductCombo);
  fProductCombo->clear();
  int current = -1;
  std::string lastManuf;
  for (const TFitnessRow& r : rows) {
    if (r.Object <= 0) continue;
    // One separator between two makers, none on top.
    if (fSeparateManufacturers && !r.Manufacturer.empty() && !lastManuf.empty() &&
        !SameStrOpt(r.Manufacturer, lastManuf, soIgnoreCase | soNoSpaces))
      fProductCombo->insertSeparator(fProductCombo->count());
    if (!r.Manufacturer.empty()) lastManuf = r.Manufacturer;
    fProductCombo->addItem(ShownText(r.Text), r.Object);
    if (!fColumns.empty()) fProductCombo->setItemData(fProductCombo->count() - 1, RowFields(r.Text), kFieldsRole);
    if (fList != nullptr && r.Object == fList->NoObjet) current = fProductCombo->count() - 1;
  }
  fProductCombo->setCurrentIndex(current);
  FitColumns();
  ApplyColours();
}

void TGridComponentChoice::SetColumns(std::vector<int> aWidths) {
  fColumns = aWidths;
  fProductCombo->setItemDelegate(new TColumnsDelegate(std::move(aWidths), fProductCombo));
}

void TGridComponentChoice::FitColumns() {
  auto* delegate = dynamic_cast<TColumnsDelegate*>(fProductCombo->itemDelegate());
  if (delegate == nullptr || fColumns.empty()) return;
  // The pixel columns fit the fields of the program's own rows in a small font; a user's font is often wider:
  // each column takes its widest field, so that the drop-down shows every field whole.
  const QFontMetrics metrics(fProductCombo->view() != nullptr ? fProductCombo->view()->font() : fProductCombo->font());
  std::vector<std::vector<int>> fields;
  for (int r = 0; r < fProductCombo->count(); ++r) {
    const QStringList row = fProductCombo->itemData(r, kFieldsRole).toStringList();
    std::vector<int>& widths = fields.emplace_back();
    for (const QString& f : row) widths.push_back(f.isEmpty() ? 0 : metrics.horizontalAdvance(f) + kCellMargins);
  }
  const int total = ColumnsTotalWidth(fColumns, fields);
  delegate->SetWidths(ColumnsFittingFields(fColumns, fields), total);
  // The drop-down as wide as its rows (their scroll bar and frame beside them), the screen's width at most.
  if (QAbstractItemView* view = fProductCombo->view()) {
    const int around = view->verticalScrollBar()->sizeHint().width() + 2 * view->frameWidth() + 4;
    const QScreen* screen = fProductCombo->screen();
    const int most = screen != nullptr ? screen->availableGeometry().width() : total + around;
    view->setMinimumWidth(std::min(total + around, most));
  }
}

std::vector<int> TGridComponentChoice::DrawnColumns(int aTotal) const {
  const auto* delegate = dynamic_cast<const TColumnsDelegate*>(fProductCombo->itemDelegate());
  return delegate != nullptr ? ColumnWidths(delegate->Widths(), aTotal) : std::vector<int>();
}

void TGridComponentChoice::SetFitness(std::function<uint32_t(int)> aFitness) {
  fFitness = std::move(aFitness);
  fCache.clear();
  ApplyColours();
}

void TGridComponentChoice::ApplyColours() {
  for (int r = 0; r < fProductCombo->count(); ++r) {
    const int no = fProductCombo->itemData(r).toInt();
    if (no <= 0 || !fFitness) {
      fProductCombo->setItemData(r, QVariant(), Qt::BackgroundRole);
      continue;
    }
    auto it = fCache.find(no);
    if (it == fCache.end()) {
      it = fCache.emplace(no, fFitness(no)).first;
      ++fEvaluations;
    }
    fProductCombo->setItemData(r, FromWindowsColour(it->second), Qt::BackgroundRole);
  }
}

}  // namespace tarvik::ui
