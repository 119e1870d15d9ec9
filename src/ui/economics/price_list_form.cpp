/*
 * Shows and edits the prices of components, one per component and seller, in three dialogs over
 * one shared TPricingSingleton. The list form fills its tree from that object through two filters
 * and opens the price dialog on a separate TSellerPrice for a new or double-clicked row. That
 * dialog moves values between price and edit boxes through the transfer controller, and its OK
 * writes the price into the shared list once the checks pass. Constructors build the widgets, and
 * OnExecute fills them. A list that has changed goes to disk through the save form when the list
 * form closes by OK; Cancel gives back the list kept at construction.
 */
#include "ui/economics/price_list_form.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <tuple>

#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

#include "base/databases/database_lists.h"
#include "base/environment/env_manager.h"
#include "base/objects/contact.h"
#include "base/objects/sort_object.h"
#include "project/economics/currencies.h"
#include "ui/components/common/contact_form.h"
#include "ui/components/common/contact_rules.h"
#include "ui/components/common/currencies_form.h"
#include "ui/components/common/currency_combo.h"
#include "ui/components/common/save_component_rules.h"
#include "ui/economics/price_list_model.h"
#include "ui/economics/price_list_rules.h"
#include "ui/components/pvmodule/voltage_optimise_session.h"
#include "ui/framework/button_row.h"
#include "ui/framework/captioned_widgets.h"
#include "ui/framework/column_list_box.h"
#include "ui/framework/file_dialogs.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/files/file_utils.h"
#include "util/text/dates.h"
#include "util/text/string_utils.h"

namespace tarvik::ui {

namespace {

// The program's texts are read as UTF-8, which is what fromStdString expects.
QString PriceQ(const std::string& aText) { return QString::fromStdString(aText); }

// The list of a kind as the databases hold it, read on first use.
TListeObjetsPV* KindList(tObjPVType aKind) {
  TListeObjetsPV* list = DatabaseListOfType(aKind);
  if (list == nullptr) list = CreateDatabaseListOfType(nullptr, aKind, true, false);
  // No entries is taken as not yet read, so a list already filled is used as it is, while a
  // database that is really empty is read again at each call.
  if (list != nullptr && list->NObjets == 0) {
    list->SetMask();
    list->MessVide = false;  // an empty database shows as an empty choice
    list->SetListe();
  }
  return list;
}

// The path broken after its folder separators as the save dialog's, so that a word-wrapping label can fold it.
QString WrappablePath(const std::string& aPath, int aWidth) { return PriceQ(WrapPathForLabel(aPath, aWidth)); }

// Every other row from the first on a light grey, so that tall rows are told apart.
const QColor kPriceEvenRowColour(211, 211, 211);

// The rows as the list shows them: even rows grey, a row as many lines high as its tallest cell needs, texts from
// its top, and the check box at the top of its row (on the first line, where the row's names are).
class TPriceRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override {
    // The width is left to the base class; the height is replaced by whole lines, so that a row of
    // 3 lines at 20 pixels a line is 60 high.
    QSize s = QStyledItemDelegate::sizeHint(aOption, aIndex);
    // The line count is kept in column 0 for the whole row, so every cell of a row asks for the
    // same height. A row without that value gives 0 and is shown as one line.
    const int lines = std::max(1, aIndex.siblingAtColumn(0).data(kPriceRowLinesRole).toInt());
    s.setHeight(lines * LineHeight(aOption));
    return s;
  }
  void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override {
    // Drawn before the base class paints, so that texts and the selection come on top. Rows count
    // from 0, so the first one shown is grey.
    if (aIndex.row() % 2 == 0) aPainter->fillRect(aOption.rect, kPriceEvenRowColour);
    // The check column is drawn on its first line; a chosen row stays marked down its whole height.
    if (aIndex.column() == 0 && (aOption.state & QStyle::State_Selected))
      aPainter->fillRect(aOption.rect, aOption.palette.brush(QPalette::Active, QPalette::Highlight));
    QStyleOptionViewItem o(aOption);
    // The base class centres the check box in the rectangle it gets; cut to one line, that
    // rectangle brings the box to the top of a tall row.
    if (aIndex.column() == 0) o.rect = FirstLine(aOption);
    QStyledItemDelegate::paint(aPainter, o, aIndex);
  }
  bool editorEvent(QEvent* aEvent, QAbstractItemModel* aModel, const QStyleOptionViewItem& aOption,
                   const QModelIndex& aIndex) override {
    // A click on the box where it is drawn.
    QStyleOptionViewItem o(aOption);
    // It has to be the same rectangle as in paint: with the full one, the base class would look
    // for the click at the middle of the row, in a 60 pixel row some 20 pixels below the box
    // drawn.
    if (aIndex.column() == 0) o.rect = FirstLine(aOption);
    return QStyledItemDelegate::editorEvent(aEvent, aModel, o, aIndex);
  }

 private:
  static int LineHeight(const QStyleOptionViewItem& aOption) {
    // Four pixels more than the font, and at least 18: a font 16 high gives 20, one 12 high gives
    // 18. Row height, drawing and clicks share this value, which keeps them aligned.
    return std::max(aOption.fontMetrics.height() + 4, 18);
  }
  static QRect FirstLine(const QStyleOptionViewItem& aOption) {
    QRect r = aOption.rect;
    // Never taller than the cell itself, so that the box is not drawn into the next row.
    r.setHeight(std::min(r.height(), LineHeight(aOption)));
    return r;
  }
};

}  // namespace

// ---- Component price ----

TEcoComponentPriceForm::TEcoComponentPriceForm(QWidget* aParent, TPricingSingleton& bPrices, TSellerPrice& bPrice)
    : TFormAnc(aParent, QStringLiteral("EcoComponentPriceForm")), fPrices(bPrices), fPrice(bPrice) {
  // Builds widgets and connections and shows no value yet: the lists depend on the price's kind
  // and are filled in OnExecute. fPrice is the caller's object, edited in place, so the caller
  // finds the choices in it after the dialog has closed.
  SetCaption(this, {"Price", toCapital});
  SetHelpScreen(kComponentPriceHelpTopic);
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  v->addLayout(g);
  const auto combo = [&](int aRow, const char* aKey, const QString& aName) {
    auto* c = AddRow(g, aRow, {aKey, toCapital}, new QComboBox(this), {}, aName);
    c->setMinimumWidth(260);
    return c;
  };
  fKind = combo(0, "Type", QStringLiteral("ComponentTypeCBox"));
  fManufacturer = combo(1, "Manufacturer", QStringLiteral("ManufacturerCBox"));
  fModel = combo(2, "Model_Comp", QStringLiteral("ComponentCBox"));
  fModel->setMinimumWidth(360);
  // The models drop down in the kind's columns under their titles (power, technology, ...), as the choosers show
  // them, so that like models can be told apart; the closed box shows the model. Box and view share the rows.
  fModelView = new TColumnListBox(fModel);
  fModelView->setObjectName(QStringLiteral("ComponentStringGrid"));
  // The model is set on the box before the view: Qt asks for this order with a view that brings
  // its own model, as the box hands its current model to the view it is given.
  fModel->setModel(fModelView->model());
  fModel->setView(fModelView);
  fSeller = combo(3, "Seller", QStringLiteral("SellerBox"));
  fSellerView = new TColumnListBox(fSeller);
  fSellerView->setObjectName(QStringLiteral("SellerStringGrid"));
  fSeller->setModel(fSellerView->model());
  fSeller->setView(fSellerView);
  fOpenSeller = NewCaptioned<QPushButton>(*this, this, "OpenSellerBtn", {"Open", toCapital});
  fNewSeller = NewCaptioned<QPushButton>(*this, this, "NewSellerBtn", {"New", toCapital});
  g->addWidget(fOpenSeller, 3, 2);
  g->addWidget(fNewSeller, 3, 3);
  fDate = AddRow(g, 4, {"Date", toCapital}, new QDateEdit(this), {}, QStringLiteral("PriceDatePicker"));
  fDate->setCalendarPopup(true);
  // As wide as a date, not as the boxes above it.
  g->setAlignment(fDate, Qt::AlignLeft);
  auto* remarks = new QLabel(this);
  SetCaption(remarks, {"Remarks", toCapital});
  fComments = new QPlainTextEdit(this);
  fComments->setObjectName(QStringLiteral("CommentMemo"));
  fComments->setMaximumHeight(60);
  fComments->setTabChangesFocus(true);
  remarks->setBuddy(fComments);
  g->addWidget(remarks, 5, 0, Qt::AlignTop);
  g->addWidget(fComments, 5, 1, 1, 3);
  g->setColumnStretch(4, 1);

  auto* row = new QHBoxLayout;
  v->addLayout(row);
  auto* priceBox = NewCaptioned<QGroupBox>(*this, this, "PriceGroupB", {"Price", toCapital});
  auto* pg = new QGridLayout(priceBox);
  // Row 0 is the price of one piece, with a fixed 1 as its quantity; rows 1 to 3 are the quantity
  // prices. The quantity edits therefore sit at k - 1 in an array of three, the price edits and
  // currency labels at k in arrays of four.
  for (int k = 0; k < 4; ++k) {
    auto* caption = new QLabel(priceBox);
    if (k == 0) SetCaption(caption, {"UnitPrice", toCapital});
    pg->addWidget(caption, k, 0);
    auto* forLabel = new QLabel(priceBox);
    // SetTextLanguage finds these labels by this name to give them their text, so the pattern has
    // to stay the same in both places.
    forLabel->setObjectName(QStringLiteral("For%1Label").arg(k));
    pg->addWidget(forLabel, k, 1);
    if (k == 0) {
      pg->addWidget(new QLabel(QStringLiteral("1"), priceBox), k, 2, Qt::AlignRight);
    } else {
      fQuantityEdits[static_cast<size_t>(k - 1)] = NewEdit(QStringLiteral("Quantity%1Edit").arg(k), 6, priceBox);
      pg->addWidget(fQuantityEdits[static_cast<size_t>(k - 1)], k, 2);
    }
    auto* pieces = new QLabel(priceBox);
    SetCaption(pieces, k == 0 ? "Piece" : "Pieces");
    pg->addWidget(pieces, k, 3);
    fPriceEdits[static_cast<size_t>(k)] =
        NewEdit(k == 0 ? QStringLiteral("UnitPriceEdit") : QStringLiteral("Quantity%1PriceEdit").arg(k), 15, priceBox);
    pg->addWidget(fPriceEdits[static_cast<size_t>(k)], k, 4);
    fCurrencyLabels[static_cast<size_t>(k)] = new QLabel(priceBox);
    fCurrencyLabels[static_cast<size_t>(k)]->setObjectName(QStringLiteral("CurrencyLabel%1").arg(k));
    pg->addWidget(fCurrencyLabels[static_cast<size_t>(k)], k, 5);
  }
  row->addWidget(priceBox, 1);
  auto* currencyBox = new QGroupBox(this);
  SetCaption(currencyBox, {"Currency", toCapital});
  auto* cl = new QVBoxLayout(currencyBox);
  fCurrency = new QComboBox(currencyBox);
  fCurrency->setObjectName(QStringLiteral("CurrencyBox"));
  fCurrency->view()->setMinimumWidth(200);
  fRates = NewCaptioned<QPushButton>(*this, currencyBox, "RatesBtn", {"Rates", toCapital});
  cl->addWidget(fCurrency);
  cl->addWidget(fRates);
  cl->addStretch(1);
  row->addWidget(currencyBox);
  AddButtonRow(v, brOKCancel | brHelp);

  // The boxes are connected by activated, which Qt emits for a choice of the user and not for one
  // made by code, so filling a box does not start these handlers.
  connect(fKind, &QComboBox::activated, this, [this] { OnKindChosen(); });
  connect(fManufacturer, &QComboBox::activated, this, [this] {
    // The figures typed are taken into the price first; a result other than 0 stops the change
    // there.
    if (TransferController().RestoreVariables() != 0) return;
    // With no component named, FillModels finds no match and takes the first model of the new
    // manufacturer.
    fPrice.ComponentNameF.clear();
    FillModels();
  });
  connect(fModel, &QComboBox::activated, this, [this] { ReadChoices(); });
  connect(fSeller, &QComboBox::activated, this, [this] { ReadChoices(); });
  connect(fCurrency, &QComboBox::activated, this, [this] { OnCurrencyChosen(); });
  connect(fRates, &QPushButton::clicked, this, [this] { OnRates(); });
  connect(fOpenSeller, &QPushButton::clicked, this, [this] { OnOpenSeller(); });
  connect(fNewSeller, &QPushButton::clicked, this, [this] { OnNewSeller(); });
  // The remarks bypass the transfer controller and are rebuilt in the price at each change. An
  // empty text is tested apart because splitting it would give one empty line instead of none.
  connect(fComments, &QPlainTextEdit::textChanged, this, [this] {
    fPrice.Comments.clear();
    const QString text = fComments->toPlainText();
    if (!text.isEmpty())
      for (const QString& l : text.split(QLatin1Char('\n'))) fPrice.Comments.push_back(l.toStdString());
  });
  resize(820, 420);
}

TEcoComponentPriceForm::~TEcoComponentPriceForm() {
  // The drop-down outlives the rows it shows (it goes with the widgets): it lets them go first.
  const QSignalBlocker quiet(fModel), quietSeller(fSeller);
  fModelView->SetColBox(nullptr);
  fSellerView->SetColBox(nullptr);
}

// On mrOk the price is already stored in bPrices, by CanClose, and bPrice holds the same values.
int TEcoComponentPriceForm::Run(QWidget* aParent, TPricingSingleton& bPrices, TSellerPrice& bPrice) {
  TEcoComponentPriceForm dlg(aParent, bPrices, bPrice);
  return dlg.Execute();
}

void TEcoComponentPriceForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  // "for" is no word of its own in every language.
  for (int k = 0; k < 4; ++k)
    if (auto* l = findChild<QLabel*>(QStringLiteral("For%1Label").arg(k)))
      l->setText(CurrentLanguage() == lgTurkish ? QString() : UiText("For"));
}

void TEcoComponentPriceForm::OnExecute() {
  TSellerPrice& p = fPrice;
  // A price that names its component on opening is an existing one: its component and seller are
  // locked for the whole run, and ReadChoices leaves them alone. The flag is set before any box is
  // filled, as the filling depends on it.
  fFixed = !p.ComponentNameF.empty();
  // A date with neither year nor month counts as not set; one that the caller has filled in is
  // kept.
  if (!fFixed && p.PriceDate.Year == 0 && p.PriceDate.Month == 0) p.PriceDate = GetTDateNow();
  {
    // A price without a currency takes the program's current one.
    std::lock_guard lock(ProgramCurrenciesLock());
    TCurrencies& cur = ProgramCurrencies();
    // The first dialog that shows a price reads the currencies (the user's list, else the default one).
    if (cur.Count() == 0)
      (void)TCurrencies::Init(cur, AddChemin(ResolveSystemFolders().DataPath, "Other"), RuntimeEnv().DataROPath);
    if (p.CurrencyCode.empty()) p.CurrencyCode = cur.CurrencyCode(cur.CurrentCurrencyNb);
  }
  // Called after the block above has released the currencies' lock, since FillCurrencies takes
  // that lock itself.
  FillCurrencies(p.CurrencyCode, true);
  {
    const QSignalBlocker quiet(fKind);
    fKind->clear();
    // The empty first line carries pvNone. A price whose kind is not among those offered falls
    // back to it, which leaves the component and seller buttons disabled.
    fKind->addItem(QString(), static_cast<int>(pvNone));
    for (const tObjPVType k : PricedKinds()) fKind->addItem(PriceQ(ObjPVTypeName(k)), static_cast<int>(k));
    const int at = fKind->findData(static_cast<int>(p.ComponentType));
    fKind->setCurrentIndex(at >= 0 ? at : 0);
  }
  TTransferController& c = TransferController();
  c.AddRecDate(kPriceDateId, [&p] { return p.PriceDate; }, [&p](TDate d) { p.PriceDate = d; }, fDate,
               TDate{80, 1, 1, 0, 0, 0}, TDate{59, 12, 31, 23, 0, 0});
  // In the order of the edit boxes: entry 0 is the price of one piece, 1 to 3 those by quantity.
  // The controller's numbers run on from kPriceUnitId in the same order, so the three after it
  // must stay free.
  double* prices[4] = {&p.UnitPrice, &p.Quantity1UnitPrice, &p.Quantity2UnitPrice, &p.Quantity3UnitPrice};
  for (int i = 0; i < 4; ++i)
    c.AddRecReal(kPriceUnitId + i, {.NCar = 15, .NDec = 2, .Options = tcoMoney}, *prices[i],
                 fPriceEdits[static_cast<size_t>(i)]);
  int16_t* quantities[3] = {&p.Quantity1, &p.Quantity2, &p.Quantity3};
  for (int i = 0; i < 3; ++i)
    c.AddRecSmallInt(kPriceQuantity1Id + i, 6, 0, 0, *quantities[i], fQuantityEdits[static_cast<size_t>(i)]);
  {
    // setPlainText emits textChanged, and the handler would write the text just loaded straight
    // back into the price.
    const QSignalBlocker quiet(fComments);
    fComments->setPlainText(PriceQ(JoinLines(p.Comments)));
  }
  for (QWidget* w : {static_cast<QWidget*>(fKind), static_cast<QWidget*>(fManufacturer),
                     static_cast<QWidget*>(fModel), static_cast<QWidget*>(fSeller), static_cast<QWidget*>(fNewSeller)})
    w->setEnabled(!fFixed);
  // Comes last: it fills the manufacturers, models and sellers from the kind chosen above, and
  // sets the two seller buttons for that kind.
  OnKindChosen();
}

// Selects the line of the price's currency, or adds one for a code that the box does not show. The
// data of a line is the currency's number in the list, from 1; 0 marks the added line, which
// OnCurrencyChosen takes as no change.
void TEcoComponentPriceForm::FillCurrencies(const std::string& aCode, bool aAskUnknown) {
  // Gives the number of the code, or 0 where the list lacks it. The search runs from the end, so
  // the last of several equal codes wins. The caller has to hold the currencies' lock.
  const auto exactNb = [&aCode] {
    const TCurrencies& cur = ProgramCurrencies();
    for (int i = cur.Count(); i >= 1; --i)
      if (cur.CurrencyCode(i) == aCode) return i;
    return 0;
  };
  // Looked up in a block of its own, so that the lock is free again while SetCurrencyList runs.
  // That call may add the code to the list, hence the second lookup after it.
  bool known = false;
  {
    std::lock_guard lock(ProgramCurrenciesLock());
    known = exactNb() > 0;
  }
  // A code the list lacks is offered for adding once, at opening; the price's currency is made the current one.
  SetCurrencyList(this, fCurrency, true, known || aAskUnknown ? aCode : std::string());
  std::lock_guard lock(ProgramCurrenciesLock());
  const int nb = exactNb();
  // Nothing to add when the box already stands on the very currency of the price.
  if (nb > 0 && fCurrency->currentData().toInt() == nb) return;
  // A code the box does not show (not in the list, or just added to it) is the price's own, shown as it is.
  const QSignalBlocker quiet(fCurrency);
  fCurrency->addItem(PriceQ(aCode), 0);
  fCurrency->setCurrentIndex(fCurrency->count() - 1);
}

void TEcoComponentPriceForm::OnKindChosen() {
  // OnExecute calls this too, before the form is ready and with the price's values not yet typed
  // over; only a user's change has something to take back.
  if (FormReady() && TransferController().RestoreVariables() != 0) return;
  const auto kind = static_cast<tObjPVType>(fKind->currentData().toInt());
  // Another kind makes the component named so far meaningless, so its name is dropped. An existing
  // price keeps both.
  if (!fFixed && kind != fPrice.ComponentType) {
    fPrice.ComponentType = kind;
    fPrice.ComponentNameF.clear();
  }
  // Both are emptied first, so that pvNone, or a kind without a list, leaves no models of the kind
  // chosen before.
  fComponents.clear();
  fKindColumns = TListColBox{};
  if (kind != pvNone)
    if (TListeObjetsPV* list = KindList(kind)) {
      for (int k = 1; k <= list->NObjets; ++k) {
        const TSortObject* keys = list->SortObject(k);
        const std::string name = list->NomFich(k);
        // An entry whose keys could not be read, or that has no file, cannot be offered as a
        // component and is left out.
        if (keys == nullptr || keys->StatusBit(kSortReadFailed) || name.empty()) continue;
        // The entry's number in the database, from 1, goes along as the link by which FillModels
        // finds the component of a line shown.
        fComponents.push_back({k, keys->Manuf, keys->Model, name});
      }
      fKindColumns = VoltOptModuleColumns(*list);
    }
  // Sorted by manufacturer, then model; the manufacturers' box below is filled in this order and
  // so comes out sorted as well.
  std::sort(fComponents.begin(), fComponents.end(), [](const TPriceComponent& a, const TPriceComponent& b) {
    return std::tie(a.Manufacturer, a.Model) < std::tie(b.Manufacturer, b.Model);
  });
  {
    // The manufacturers, the price's component's chosen.
    const QSignalBlocker quiet(fManufacturer);
    fManufacturer->clear();
    std::string chosen;
    for (const TPriceComponent& e : fComponents) {
      // Added once however many components a manufacturer has. The comparison is exact, so names
      // that differ in their capitals make two lines.
      if (fManufacturer->findText(PriceQ(e.Manufacturer)) < 0) fManufacturer->addItem(PriceQ(e.Manufacturer));
      if (e.NomF == fPrice.ComponentNameF) chosen = e.Manufacturer;
    }
    if (fFixed && fComponents.empty()) {
      // A component of no database line is shown by its own names.
      fManufacturer->addItem(PriceQ(fPrice.Manufacturer()));
    }
    // Where the price's component is not found, the first manufacturer is taken; an empty box
    // stays without a choice at -1.
    const int at = fManufacturer->findText(PriceQ(chosen));
    fManufacturer->setCurrentIndex(at >= 0 ? at : (fManufacturer->count() > 0 ? 0 : -1));
  }
  FillModels();
  // The sellers of the kind's components: makers and retailers of that kind.
  if (TListeObjetsPV* list = DatabaseListOfType(pvAddress)) list->SelOption = AddSellerSelOption(kind);
  // For a new price, FillModels has just read the seller from the box as it stood, so the seller
  // chosen under the previous kind is asked for again here.
  FillSellers(fPrice.SellerNameF);
  // An existing price may still open its seller's sheet, but gets no new seller: that button needs
  // an unlocked price as well as a kind.
  fOpenSeller->setEnabled(kind != pvNone);
  fNewSeller->setEnabled(!fFixed && kind != pvNone);
  if (FormReady()) TransferController().StoreVariables();
  ShowChoices();
}

// Offers the models of the manufacturer chosen, selects the price's own or else the first, and
// ends in ReadChoices so that a new price takes over what the box shows.
void TEcoComponentPriceForm::FillModels() {
  const QSignalBlocker quiet(fModel);
  const QString manufacturer = fManufacturer->currentText();
  std::vector<TPriceComponent> offered;
  for (const TPriceComponent& e : fComponents)
    if (PriceQ(e.Manufacturer) == manufacturer) offered.push_back(e);
  if (fFixed && std::none_of(offered.begin(), offered.end(),
                             [this](const TPriceComponent& e) { return e.NomF == fPrice.ComponentNameF; }))
    // A component of no database line is shown by its own names.
    offered.push_back({0, fPrice.Manufacturer(), fPrice.Model().empty() ? fPrice.ComponentNameF : fPrice.Model(),
                       fPrice.ComponentNameF});
  fShownModels = PriceComponentRows(fKindColumns, offered, T("Model_Comp", toCapital), T("Manufacturer", toCapital));
  // The view keeps a pointer to these rows, so they are a member and not a local.
  fModelView->SetColBox(&fShownModels);
  // A negative column means that none was found; the first one is then shown in the closed box.
  const int modelColumn = std::max(PriceModelColumn(fShownModels), 0);
  fModel->setModelColumn(modelColumn);
  // Each line carries its component's file, read back as the price's component.
  QAbstractItemModel* rows = fModelView->model();
  for (int r = 0; r < rows->rowCount(); ++r) {
    // Lines are matched to components by number, not by position. The number 0 given above to a
    // component outside the database cannot clash, since the database's numbers start at 1.
    const int no = fModelView->ObjectOfRow(r);
    const auto e = std::find_if(offered.begin(), offered.end(), [no](const TPriceComponent& c) { return c.No == no; });
    // Stored in the column the closed box shows, because a combo box looks for its data in its
    // model column; in another column findData and currentData would miss it.
    rows->setData(rows->index(r, modelColumn), e != offered.end() ? PriceQ(e->NomF) : QString(), Qt::UserRole);
  }
  // The drop-down wide enough for its columns.
  int width = 0;
  for (int c = 0; c < rows->columnCount(); ++c) width += fModelView->header()->sectionSize(c);
  // The scroll bar's width is added so that it does not cover the last column, and the whole stops
  // at 1000 pixels.
  fModelView->setMinimumWidth(std::min(width + fModelView->verticalScrollBar()->sizeHint().width(), 1000));
  // A component not among the lines shown gives way to the first line; ReadChoices then puts that
  // one in a new price.
  const int at = fModel->findData(PriceQ(fPrice.ComponentNameF));
  fModel->setCurrentIndex(at >= 0 ? at : (fModel->count() > 0 ? 0 : -1));
  ReadChoices();
}

// Lists the sellers that suit the kind, by company, and selects aSelectNomF. Each seller's file is
// read for its company, country and remark, so the filling costs one read per address.
void TEcoComponentPriceForm::FillSellers(const std::string& aSelectNomF) {
  const QSignalBlocker quiet(fSeller);
  struct TSellerRow {
    std::string Company, Country, Remark, NomF;
  };
  std::vector<TSellerRow> rows;
  // A remark of several lines shows its first.
  const auto firstLine = [](const std::string& aText) { return aText.substr(0, aText.find_first_of("\r\n")); };
  if (TListeObjetsPV* list = CreateDatabaseListOfType(nullptr, pvAddress, true, false)) {
    for (int i = 1; i <= list->Count(); ++i) {
      const std::string nomF = list->NomFich(i);
      TSeller s;
      const bool read = s.ReadObjet(nomF) == 0;
      // A selection of 0 filters nothing. The seller to select stays in the list even when it does
      // not match, or the price would lose it.
      if (read && list->SelOption != 0 && !s.MatchesSelection(list->SelOption) && nomF != aSelectNomF) continue;
      if (read)
        rows.push_back({s.Comment.empty() ? nomF : s.Comment, s.Country, firstLine(s.Remark), nomF});
      else
        rows.push_back({nomF, {}, {}, nomF});
    }
  }
  // A seller that the database no longer has gets a line of its own, under the name the price
  // gives it or else its file name, so that it can still be shown and selected.
  if (!aSelectNomF.empty() && std::none_of(rows.begin(), rows.end(), [&](const TSellerRow& r) { return r.NomF == aSelectNomF; }))
    rows.push_back({fPrice.SellerName().empty() ? aSelectNomF : fPrice.SellerName(), {}, {}, aSelectNomF});
  // The file name decides between sellers of the same company name, which keeps their order the
  // same at each filling.
  std::sort(rows.begin(), rows.end(), [](const TSellerRow& a, const TSellerRow& b) {
    return std::tie(a.Company, a.NomF) < std::tie(b.Company, b.NomF);
  });
  // The fields of a row are ";"-separated: a ";" typed in one becomes a blank.
  const auto field = [](std::string aText) {
    std::replace(aText.begin(), aText.end(), ';', ' ');
    return aText;
  };
  fShownSellers = TListColBox{};
  fShownSellers.SetTitres(3, T("Company", toCapital) + ";" + T("Country", toCapital) + ";" + T("Remarks", toCapital));
  for (int k = 0; k < static_cast<int>(rows.size()); ++k) {
    const TSellerRow& r = rows[static_cast<size_t>(k)];
    fShownSellers.AddObject(field(r.Company) + ";" + field(r.Country) + ";" + field(r.Remark), k + 1);
  }
  fSellerView->SetColBox(&fShownSellers);
  fSeller->setModelColumn(0);
  QAbstractItemModel* model = fSellerView->model();
  // Here position is enough to link lines and sellers, since the rows were added in the order of
  // the sorted vector. The file name goes to column 0, the box's model column.
  for (int k = 0; k < model->rowCount() && k < static_cast<int>(rows.size()); ++k)
    model->setData(model->index(k, 0), PriceQ(rows[static_cast<size_t>(k)].NomF), Qt::UserRole);
  int width = 0;
  for (int c = 0; c < model->columnCount(); ++c) width += fSellerView->header()->sectionSize(c);
  fSellerView->setMinimumWidth(std::min(width + fSellerView->verticalScrollBar()->sizeHint().width(), 1000));
  const int at = fSeller->findData(PriceQ(aSelectNomF));
  fSeller->setCurrentIndex(at >= 0 ? at : (fSeller->count() > 0 ? 0 : -1));
  ReadChoices();
}

void TEcoComponentPriceForm::ReadChoices() {
  if (fFixed) return;  // the component and the seller of an existing price stay
  // A box without a choice gives an empty name, which CanClose refuses, so no earlier choice
  // lingers in the price.
  fPrice.ComponentNameF = fModel->currentIndex() >= 0 ? fModel->currentData().toString().toStdString() : std::string();
  fPrice.SellerNameF = fSeller->currentIndex() >= 0 ? fSeller->currentData().toString().toStdString() : std::string();
}

void TEcoComponentPriceForm::ShowChoices() {
  // One code serves all four amounts: a price has a single currency.
  for (QLabel* l : fCurrencyLabels) l->setText(PriceQ(fPrice.CurrencyCode));
}

void TEcoComponentPriceForm::OnCurrencyChosen() {
  // The price's own code chosen again: nothing changes.
  if (fCurrency->currentData().toInt() <= 0) return;
  // An accepted change makes the chosen currency the program's current one, and its code is read
  // from there below.
  if (!ChangeCurrency(this, fCurrency, true)) {
    // Refused with its message: the box shows the price's currency again.
    FillCurrencies(fPrice.CurrencyCode);
    return;
  }
  std::string code;
  {
    std::lock_guard lock(ProgramCurrenciesLock());
    TCurrencies& cur = ProgramCurrencies();
    // Copied under the lock, so that the code can be used after it is released.
    code = cur.CurrencyCode(cur.CurrentCurrencyNb);
    cur.ChangeFactor = 1;  // the amounts are not converted
  }
  if (TransferController().RestoreVariables() != 0) return;
  // Only the code changes: the amounts typed are amounts in the currency chosen.
  fPrice.CurrencyCode = code;
  TransferController().StoreVariables();
  ShowChoices();
}

void TEcoComponentPriceForm::OnRates() {
  // The amounts typed are taken into the price before the other dialog opens, and put back into
  // the boxes once it has closed.
  if (TransferController().RestoreVariables() != 0) return;
  // After an OK the list of currencies may have changed, and with it the numbers behind the box's
  // lines, so the box is filled again from the price's code.
  if (TCurrenciesForm::Run(this) == mrOk) FillCurrencies(fPrice.CurrencyCode);
  TransferController().StoreVariables();
}

void TEcoComponentPriceForm::OnOpenSeller() {
  if (TransferController().RestoreVariables() != 0) return;
  // Brings the seller chosen in the box into a new price; for an existing one it does nothing and
  // the stored seller is opened.
  ReadChoices();
  TSeller seller;
  // With no seller named, the form opens on an empty one.
  if (!fPrice.SellerNameF.empty()) (void)seller.ReadObjet(fPrice.SellerNameF);
  TContactForm::Run(this, seller, 1);
  TransferController().StoreVariables();
}

void TEcoComponentPriceForm::OnNewSeller() {
  TSeller seller;
  // The categories that go with the price's kind are set in advance, added to those a new seller
  // already has.
  seller.Calcul |= NewSellerCategories(fPrice.ComponentType);
  // RunNewSeller, when set, stands in for the dialog, and its result is handled in the same way.
  const int rc = RunNewSeller ? RunNewSeller(this, seller) : TContactForm::Run(this, seller, 1);
  // These two results add the seller to the address list and select it; after another one the box
  // stays as it was.
  if (rc == mrNoToAll || rc == mrYesToAll) {
    if (TListeObjetsPV* list = DatabaseListOfType(pvAddress)) list->AddToList(&seller);
    // The new seller is passed as the one to select, so it appears even if its categories no
    // longer match the kind.
    FillSellers(seller.NomF);
  }
}

int TEcoComponentPriceForm::CanClose() {
  (void)TransferController().RestoreVariables();
  ReadChoices();
  // A component that can be found, a seller and a currency are all required. This comes before the
  // check of the prices, so a half-filled form gets the message about empty fields.
  const bool complete = fPrice.Component() != nullptr && !fPrice.SellerNameF.empty() && !fPrice.CurrencyCode.empty();
  if (!complete) {
    UiMessages().Tell(this, UiText("PriceEmptyFieldsWarn"), UiText("Error", toCapital), mtWarning);
    return mrNone;
  }
  // mrNone keeps the dialog open with what was typed, here as above.
  if (!fPrice.ArePricesValid()) {
    UiMessages().Tell(this, UiText("PriceInconsistentError"), UiText("Error", toCapital), mtWarning);
    return mrNone;
  }
  // The one place where this dialog writes to the shared list, after both checks; left by Cancel,
  // the dialog has not touched that list.
  fPrices.SetSellerPrice(fPrice, true);
  return mrOk;
}

// ---- Save prices ----

TSavePricesForm::TSavePricesForm(QWidget* aParent, const TPricingSingleton& aPrices, std::string aFile)
    : TFormAnc(aParent, QStringLiteral("SavePricesForm")), fPrices(aPrices), fFile(std::move(aFile)) {
  SetCaption(this, {"Save_Infin", toCapital});
  auto* v = new QVBoxLayout(this);
  auto* what = new QLabel(this);
  SetCaption(what, {"PricesModified", toCapital});
  v->addWidget(what);
  fPath = new QLabel(WrappablePath(fFile, 35), this);
  fPath->setObjectName(QStringLiteral("PathLabel"));
  fPath->setWordWrap(true);
  v->addWidget(fPath);
  // The row brings Cancel alone; the save button is added to it with its own action, because
  // saving may fail and must then leave the form open.
  AddButtonRow(v, brCancel);
  fSave = ButtonRow()->AddButton(QStringLiteral("SaveBtn"), {"Save_Infin", toCapital}, [this] { OnSave(); });
  // The Enter key saves.
  fSave->setDefault(true);
}

void TSavePricesForm::OnSave() {
  const tErrorRec r = fPrices.WriteFile(fFile);
  // A lesser error does not stop the closing: the list then counts as saved.
  if (r.HasFatalError()) {
    // The list is not saved: said, and the question stays.
    UiMessages().Tell(this, PriceQ(r.DisplayStr(0)), UiText("Error", toCapital), mtError);
    return;
  }
  done(mrOk);
}

// ---- Price list ----

TEcoPriceListForm::TEcoPriceListForm(QWidget* aParent, TPricingSingleton& bPrices, std::string aFile)
    : TFormAnc(aParent, QStringLiteral("EcoPriceListForm")), fPrices(bPrices), fFile(std::move(aFile)) {
  // Builds the filters, the tools and the tree, with no rows yet: OnExecute fills them. The list's
  // whole copy is kept here, before the user can change anything.
  SetHelpScreen(kPriceListHelpTopic);
  auto* v = new QVBoxLayout(this);
  auto* filters = new QGroupBox(this);
  // This name and those of the two labels are looked up in SetTextLanguage, which gives them their
  // texts; a name changed here has to change there too.
  filters->setObjectName(QStringLiteral("FiltersGroupB"));
  auto* fl = new QHBoxLayout(filters);
  auto* modelLabel = new QLabel(filters);
  modelLabel->setObjectName(QStringLiteral("ModelFilterLabel"));
  fModelFilter = new QLineEdit(filters);
  fModelFilter->setObjectName(QStringLiteral("ComponentModelEdit"));
  modelLabel->setBuddy(fModelFilter);
  auto* kindLabel = new QLabel(filters);
  kindLabel->setObjectName(QStringLiteral("KindFilterLabel"));
  fKindFilter = new QComboBox(filters);
  fKindFilter->setObjectName(QStringLiteral("ComponentTypeCBox"));
  kindLabel->setBuddy(fKindFilter);
  auto* clear = new QPushButton(filters);
  clear->setObjectName(QStringLiteral("ClearBtn"));
  clear->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
  SetCaption(clear, {"Clear", toCapital});
  for (QWidget* w : {static_cast<QWidget*>(modelLabel), static_cast<QWidget*>(fModelFilter),
                     static_cast<QWidget*>(kindLabel), static_cast<QWidget*>(fKindFilter), static_cast<QWidget*>(clear)})
    fl->addWidget(w);
  fl->addStretch(1);
  v->addWidget(filters);

  auto* tools = new QHBoxLayout;
  // The tool bar's buttons keep their words beside the style's pictures: the pictures alone say too little.
  const auto tool = [&](const char* aName, const char* aKey, QStyle::StandardPixmap aIcon, std::function<void()> aDo) {
    // Each button is also put in fTools, where ToolButton finds it by the name given here, as
    // UpdateTools needs in order to enable or disable it.
    auto* b = new QPushButton(this);
    b->setObjectName(QLatin1String(aName));
    b->setIcon(style()->standardIcon(aIcon));
    SetCaption(b, {aKey, toCapital});
    connect(b, &QPushButton::clicked, this, std::move(aDo));
    tools->addWidget(b);
    fTools.push_back(b);
  };
  tool("CheckAllBtn", "SelectAll", QStyle::SP_DialogYesButton, [this] { OnCheckAll(true); });
  tool("UncheckAllBtn", "UnselectAll", QStyle::SP_DialogNoButton, [this] { OnCheckAll(false); });
  tools->addSpacing(12);
  tool("AddBtn", "New", QStyle::SP_FileIcon, [this] { OnAdd(); });
  tool("DeleteBtn", "Delete", QStyle::SP_TrashIcon, [this] { OnDelete(); });
  tool("ImportBtn", "Import", QStyle::SP_DialogOpenButton, [this] { OnImport(); });
  tool("ExportBtn", "Export", QStyle::SP_DialogSaveButton, [this] { OnExport(); });
  tool("HelpBtn", "Help", QStyle::SP_DialogHelpButton, [this] { WHelp(kPriceListHelpTopic); });
  tools->addStretch(1);
  v->addLayout(tools);

  // A plain tree: its rows are filtered by the model and kind boxes above it, not by column funnels, each row is as
  // high as its lines (its own delegate), and it sorts on a header click; only its check column is toggled (by that delegate), no text is edited in place.
  fTree = new QTreeView(this);
  fTree->setObjectName(QStringLiteral("ComponentTree"));
  fRows = new TPriceListModel(fTree);
  fTree->setModel(fRows);
  SayWhenEmpty(fTree);
  fTree->setRootIsDecorated(false);
  fTree->setItemDelegate(new TPriceRowDelegate(fTree));
  fTree->setSelectionBehavior(QAbstractItemView::SelectRows);
  // With uniform heights the tree would take one row's height for all of them, and the remarks of
  // several lines would be cut.
  fTree->setUniformRowHeights(false);
  fTree->setSortingEnabled(true);
  fTree->header()->setSortIndicatorShown(true);
  // Nine widths for the nine headers of SetTextLanguage, in the same order, the check column
  // first.
  const int widths[9] = {40, 117, 139, 75, 145, 93, 112, 78, 165};
  for (int c = 0; c < 9; ++c) fTree->setColumnWidth(c, widths[c]);
  v->addWidget(fTree, 1);
  // Help is the tool bar's; the row keeps Cancel and OK.
  AddButtonRow(v, brOKCancel);

  connect(fModelFilter, &QLineEdit::textChanged, this, [this] { FillTree(); });
  connect(fKindFilter, &QComboBox::currentIndexChanged, this, [this] { FillTree(); });
  connect(clear, &QPushButton::clicked, this, [this] {
    {
      // Both filters are silent while they are reset, so that the tree is filled once, by the call
      // after the block, and not once per filter.
      const QSignalBlocker a(fModelFilter), b(fKindFilter);
      fModelFilter->clear();
      fKindFilter->setCurrentIndex(0);
    }
    FillTree();
  });
  connect(fTree, &QTreeView::doubleClicked, this, [this](const QModelIndex& aRow) { OnEdit(aRow); });
  connect(fRows, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& aFrom, const QModelIndex&,
                                                                  const QList<int>& aRoles) {
    // A tick in the first column may enable or disable Delete. Qt sends an empty list of roles to
    // say that any of them may have changed, so that case counts too.
    if (aFrom.column() == 0 && (aRoles.isEmpty() || aRoles.contains(Qt::CheckStateRole))) UpdateTools();
  });
  // Cancel gives the list back whole, prices added, edited, deleted and imported.
  KeepWholeCopy(fPrices.PriceList);
  resize(1000, 600);
}

TEcoPriceListForm::~TEcoPriceListForm() = default;

int TEcoPriceListForm::Run(QWidget* aParent) {
  // Works on the program's own price list and its default file; the constructor takes others as
  // well.
  TEcoPriceListForm dlg(aParent, TPricingSingleton::GetInstance(), TPricingSingleton::DefaultFileName());
  return dlg.Execute();
}

void TEcoPriceListForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  SetCaption(this, {"Prices", toCapital});
  findChild<QGroupBox*>(QStringLiteral("FiltersGroupB"))->setTitle(UiText("Filters", toCapital));
  findChild<QLabel*>(QStringLiteral("ModelFilterLabel"))->setText(UiText("Model_Comp", toCapital) + QStringLiteral(" : "));
  findChild<QLabel*>(QStringLiteral("KindFilterLabel"))->setText(UiText("Type", toCapital) + QStringLiteral(" : "));
  fRows->SetHeaders({QString(), UiText("Manufacturer", toCapital), UiText("Model_Comp", toCapital),
                          UiText("Type", toCapital), UiText("Seller", toCapital), UiText("Price", toCapital),
                          UiText("EnergyCost", toCapital), UiText("Date", toCapital), UiText("Remarks", toCapital)});
  // The first line, for all kinds, gets its text again in the new language. The box is still empty
  // until OnExecute has filled it, hence the test.
  if (fKindFilter->count() > 0) fKindFilter->setItemText(0, UiText("All_Masc", toCapital));
}

void TEcoPriceListForm::OnExecute() {
  // The state on opening, which Changed compares with; it is taken before any row can be edited.
  fPriceListIN = fPrices.PriceListCopy();
  {
    // Without the block, the first line added would become current and set off a FillTree before
    // the box is complete.
    const QSignalBlocker quiet(fKindFilter);
    fKindFilter->clear();
    fKindFilter->addItem(UiText("All_Masc", toCapital), static_cast<int>(pvNone));
    for (const tObjPVType k : PricedKinds()) fKindFilter->addItem(PriceQ(ObjPVTypeName(k)), static_cast<int>(k));
    fKindFilter->setCurrentIndex(0);
  }
  fTree->sortByColumn(static_cast<int>(tPriceColumn::Model), Qt::AscendingOrder);
  FillTree();
}

// Null for an unknown name, which the callers test for.
QPushButton* TEcoPriceListForm::ToolButton(const char* aName) const {
  for (QPushButton* b : fTools)
    if (b->objectName() == QLatin1String(aName)) return b;
  return nullptr;
}

const TSellerPrice* TEcoPriceListForm::RowPrice(int aRow) const { return fRows->RowPrice(aRow); }

// Found by comparing the whole list with the one on opening, not by a flag that each edit would
// have to set.
bool TEcoPriceListForm::Changed() const { return !TPricingSingleton::ArePriceListEqual(fPrices.PriceList, fPriceListIN); }

void TEcoPriceListForm::FillTree() {
  // The row chosen stays chosen while the filters let it through.
  std::string component, seller;
  // The names are copied, not the pointer kept, since Fill below replaces the rows it points into.
  // They identify the price again afterwards, wherever the sorting has put it.
  if (const TSellerPrice* chosen = RowPrice(fTree->currentIndex().row())) {
    component = chosen->ComponentNameF;
    seller = chosen->SellerNameF;
  }
  QFont bold = fTree->font();
  bold.setBold(true);
  fRows->SetFont(bold);
  // The filters are set before Fill, which applies them while it builds the rows.
  fRows->SetFilters(fModelFilter->text().toStdString(), static_cast<tObjPVType>(fKindFilter->currentData().toInt()));
  fRows->Fill(fPrices.PriceList);
  if (!component.empty())
    for (int r = 0; r < fRows->rowCount(); ++r)
      if (const TSellerPrice* p = RowPrice(r); p->ComponentNameF == component && p->SellerNameF == seller) {
        fTree->setCurrentIndex(fRows->index(r, 0));
        break;
      }
  UpdateTools();
}

void TEcoPriceListForm::UpdateTools() {
  // Delete works on the ticked rows, not on the row chosen, so it follows the ticks.
  if (QPushButton* d = ToolButton("DeleteBtn")) d->setEnabled(fRows->AnyChecked());
  // Ticking and unticking need rows shown; the export writes the whole list, whatever the filters show.
  for (const char* name : {"CheckAllBtn", "UncheckAllBtn"})
    if (QPushButton* b = ToolButton(name)) b->setEnabled(fRows->rowCount() > 0);
  if (QPushButton* e = ToolButton("ExportBtn")) e->setEnabled(!fPrices.PriceList.empty());
}

void TEcoPriceListForm::OnCheckAll(bool aChecked) {
  fRows->SetAllChecked(aChecked);
  UpdateTools();
}

void TEcoPriceListForm::OnDelete() {
  // The ticked rows are gathered first, so that the question is asked once for all of them, and
  // not at all when none is ticked.
  std::vector<int> checked;
  for (int r = 0; r < fRows->rowCount(); ++r)
    if (fRows->IsChecked(r)) checked.push_back(r);
  if (checked.empty() || !UiMessages().Ask(this, UiText("PriceDeleteConfirm"), UiText("Delete", toCapital))) return;
  // The prices go from the shared list first, while the row numbers gathered still lead to them;
  // removing the rows earlier would shift those that follow.
  for (const int r : checked) fPrices.DeleteSellerPrice(*RowPrice(r));
  fRows->RemoveRows(checked);
  UpdateTools();
}

void TEcoPriceListForm::OnAdd() {
  TSellerPrice price;
  // A new price starts with today's date and no component, which leaves the dialog's component and
  // seller boxes open to choice.
  price.PriceDate = GetTDateNow();
  // RunComponentPrice, when set, takes the place of the dialog. Otherwise the dialog itself stores
  // the price on OK, and what follows concerns the rows shown.
  const int rc = RunComponentPrice ? RunComponentPrice(price) : TEcoComponentPriceForm::Run(this, fPrices, price);
  if (rc != mrOk) return;
  // A price the filters leave out is stored all the same; it shows once they let it through.
  if (const int row = fRows->SetPrice(price); row >= 0) {
    // The new price is brought into view and chosen, as the sorting may have placed it far from
    // the rows now visible.
    fTree->scrollTo(fRows->index(row, 0), QAbstractItemView::PositionAtCenter);
    fTree->setCurrentIndex(fRows->index(row, 0));
    fTree->setFocus();
  }
  UpdateTools();
}

void TEcoPriceListForm::OnEdit(const QModelIndex& aRow) {
  const TSellerPrice* shown = RowPrice(aRow.isValid() ? aRow.row() : -1);
  if (shown == nullptr) return;
  TSellerPrice edited;
  // Edited on a copy, so that a cancelled dialog leaves the row shown as it was.
  edited.CopyInst(*shown);
  const int rc = RunComponentPrice ? RunComponentPrice(edited) : TEcoComponentPriceForm::Run(this, fPrices, edited);
  // The row's number goes along so that this row takes the new values; its component and seller
  // cannot have changed, as the dialog locks them.
  if (rc == mrOk) fRows->SetPrice(edited, aRow.row());
}

void TEcoPriceListForm::OnImport() {
  QString path;
  if (ChoosePriceFile) {
    path = ChoosePriceFile(false);
  } else {
    TCustomOpenDialogVista d(this);
    d.Title = UiText("Import", toCapital);
    // The dialog opens in the folder of the list's own file, for the import as for the export.
    d.DefaultFolder = PriceQ(std::filesystem::path(fFile).parent_path().string());
    d.FileTypes = UiText("PriceFile", toCapital) + QStringLiteral(" (*.pri *.PRI)");
    if (d.Execute()) path = d.FileName;
  }
  if (path.isEmpty() || !UiMessages().Ask(this, UiText("PriceFileImportConfirm"), UiText("Question", toCapital))) return;
  // ReadFile works on the shared list itself, so the list is copied beforehand to be put back if
  // the reading goes wrong.
  const TPriceList kept = fPrices.PriceListCopy();
  const tErrorRec r = fPrices.ReadFile(path.toStdString());
  // A mere warning is enough to refuse the file, unlike in the export and the save, where a fatal
  // error is needed.
  if (r.HasErrorOrWarning()) {
    // An unreadable file replaces nothing.
    fPrices.SetPriceList(kept);
    UiMessages().Tell(this, UiText("PriceFileCorrupted"), UiText("Error", toCapital), mtWarning);
    return;
  }
  {
    // The filters are reset so that what has been imported shows in full, again with one filling
    // instead of several.
    const QSignalBlocker a(fModelFilter), b(fKindFilter);
    fModelFilter->clear();
    fKindFilter->setCurrentIndex(0);
  }
  FillTree();
}

void TEcoPriceListForm::OnExport() {
  QString path;
  if (ChoosePriceFile) {
    path = ChoosePriceFile(true);
  } else {
    TCustomSaveDialogVista d(this);
    d.Title = UiText("Export", toCapital);
    d.DefaultFolder = PriceQ(std::filesystem::path(fFile).parent_path().string());
    d.FileName = PriceQ(std::filesystem::path(fFile).filename().string());
    d.FileTypes = UiText("PriceFile", toCapital) + QStringLiteral(" (*.pri *.PRI)");
    d.DefaultExtension = QStringLiteral("pri");
    d.OverwritePrompt = false;  // asked below, in the list's own words
    if (d.Execute()) path = d.FileName;
  }
  if (path.isEmpty()) return;
  std::error_code ec;
  // The question comes for a file that exists already; when its presence cannot be determined,
  // exists gives false and the writing goes on.
  if (std::filesystem::exists(path.toStdString(), ec) &&
      !UiMessages().Ask(this, UiText("PriceFileExportConfirm"), UiText("Question", toCapital)))
    return;
  // Writes the whole list, edits included, to the file chosen. fFile and the list of the opening
  // stay as they are, so an export does not replace the save asked for on closing.
  const tErrorRec r = fPrices.WriteFile(path.toStdString());
  if (r.HasFatalError()) UiMessages().Tell(this, PriceQ(r.DisplayStr(0)), UiText("Error", toCapital), mtError);
}

int TEcoPriceListForm::CanClose() {
  // An unchanged list closes at once, without a question and without writing the file.
  if (!Changed()) return mrOk;
  int rc = mrCancel;
  // RunSavePrices, when set, answers in place of the save form; the result is read in the same way
  // below.
  if (RunSavePrices) {
    rc = RunSavePrices();
  } else {
    TSavePricesForm save(this, fPrices, fFile);
    rc = save.Execute();
  }
  if (rc == mrOk) return mrOk;
  // Its own Cancel goes back to the list; closed otherwise, the editor leaves as by its Cancel.
  if (rc != 3) QMetaObject::invokeMethod(this, &TEcoPriceListForm::reject, Qt::QueuedConnection);
  // The closing under way is refused in either case. Where the editor is to leave as by Cancel,
  // reject has been queued and runs after this function has returned, not in the middle of it.
  return mrNone;
}

void TEcoPriceListForm::reject() {
  // Asked when the form is ready and the list differs from the one on opening, so an unchanged
  // list is left without a word. A refusal returns before the base class is reached.
  if (FormReady() && Changed() && !UiMessages().Confirm(this, UiText("PriceCancelWarn"), UiText("Warning", toCapital)))
    return;  // the editor stays, with the changed list
  TFormAnc::reject();
}

}  // namespace tarvik::ui
