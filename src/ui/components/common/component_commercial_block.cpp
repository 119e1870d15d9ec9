/*
 * Builds the commercial part of a component form (manufacturer, years, sellers with remarks,
 * prices by quantity, currency) and, as a second widget, the group of sizes and weight. DefVar
 * binds the edits, through the form's transfer controller, to the component's TCommercial and to
 * the seller price the form displays. StoreVar then refreshes what is not bound: remarks, currency
 * codes, energy costs and which controls are enabled. Clicks on sellers, currency and rates go
 * straight to the form's handlers, while the remarks are written to the displayed price as the
 * user types.
 */
#include "ui/components/common/component_commercial_block.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/objects/commercial.h"
#include "ui/components/common/component_form.h"
#include "ui/components/common/component_rows.h"
#include "ui/components/common/component_texts.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"

namespace tarvik::ui {

// The values fill the struct by position, so their order here has to stay that of its members.
TCommercialBlockIds TComponentCommercialBlock::IdsFrom(int aFirstId) {
  return {aFirstId + kCommCommentOffset, aFirstId + kCommYearBegOffset, aFirstId + kCommYearEndOffset,
          aFirstId + kCommDateOffset,    aFirstId + kCommUnitPriceOffset, aFirstId + kCommQuantityOffset};
}

TComponentCommercialBlock::TComponentCommercialBlock(TComponentForm& aForm, QWidget* aParent, int aFirstId,
                                                     int aPricesHelp)
    : TComponentCommercialBlock(aForm, aParent, IdsFrom(aFirstId), aPricesHelp) {}

// Creates the widgets first and connects them last, so that no handler can meet a widget that does
// not exist yet. The Qt parents own all of them. Captions are left to SetTextLanguage, except for
// the "?" and the "1", which need no translation.
TComponentCommercialBlock::TComponentCommercialBlock(TComponentForm& aForm, QWidget* aParent,
                                                     const TCommercialBlockIds& aIds, int aPricesHelp)
    : QWidget(aParent), fForm(aForm), fIds(aIds) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The index of a label is its meaning, here and in SetTextLanguage: 0 manufacturer, 1 and 2 the
  // years, 3 the seller's remarks, 4 to 7 the four price rows, 8 the date. All start as children
  // of the block; adding one to the layout of a group box moves it into that group.
  for (auto& l : fLabels) l = new QLabel(this);
  // No remarks edit, and so no "Remarks" caption over it: bound to nothing, it would keep nothing typed in it; the
  // remarks are the comment's (CommentLabel).
  const char* const labelNames[9] = {"ManufCommLabel", "YearDebLabel", "YearEndLabel", "CommentLabel", "ForUnitLabel",
                                     "For1Label",      "For2Label",    "For3Label",    "DateLabel"};
  for (int i = 0; i < 9; ++i) fLabels[i]->setObjectName(QLatin1String(labelNames[i]));
  auto* desc = new QGridLayout;
  fManuf = new QLineEdit(this);
  fManuf->setObjectName(QStringLiteral("ManufEdit"));
  fYearBeg = new QLineEdit(this);
  fYearBeg->setObjectName(QStringLiteral("YearDebEdit"));
  fYearBeg->setMaximumWidth(80);
  fYearEnd = new QLineEdit(this);
  fYearEnd->setObjectName(QStringLiteral("YearEndEdit"));
  fYearEnd->setMaximumWidth(80);
  desc->addWidget(fLabels[0], 0, 0);
  desc->addWidget(fManuf, 0, 1, 1, 4);
  desc->addWidget(fLabels[1], 1, 0);
  desc->addWidget(fYearBeg, 1, 1);
  desc->addWidget(fLabels[2], 1, 2);
  desc->addWidget(fYearEnd, 1, 3);
  // A component without years of availability shows none.
  const bool years = fIds.YearBeg != 0;
  // DefVar tests the same id, so years that are hidden here are not bound there either.
  for (QWidget* w : {static_cast<QWidget*>(fLabels[1]), static_cast<QWidget*>(fYearBeg),
                     static_cast<QWidget*>(fLabels[2]), static_cast<QWidget*>(fYearEnd)})
    w->setVisible(years);
  // The manufacturer edit spans columns 1 to 4; the stretch on column 4 takes the spare width and
  // keeps the year edits close to their captions.
  desc->setColumnStretch(4, 1);
  layout->addLayout(desc);
  auto* row = new QHBoxLayout;
  fSellersGroup = new QGroupBox(this);
  fSellersGroup->setObjectName(QStringLiteral("SellersGroupBox"));
  auto* sg = new QVBoxLayout(fSellersGroup);
  fSellers = new QListWidget(fSellersGroup);
  fSellers->setObjectName(QStringLiteral("SellerListBox"));
  sg->addWidget(fSellers, 1);
  auto* sb = new QHBoxLayout;
  fOpen = new QPushButton(fSellersGroup);
  fAdd = new QPushButton(fSellersGroup);
  fRemove = new QPushButton(fSellersGroup);
  fHelpPrices = new QPushButton(QStringLiteral("?"), fSellersGroup);
  fHelpPrices->setFixedWidth(28);
  fOpen->setObjectName(QStringLiteral("OpenSellerBtn"));
  fAdd->setObjectName(QStringLiteral("AddSellerBtn"));
  fRemove->setObjectName(QStringLiteral("RemoveSellerBtn"));
  fHelpPrices->setObjectName(QStringLiteral("HelpPricesBtn"));
  for (QPushButton* b : {fOpen, fAdd, fRemove, fHelpPrices}) sb->addWidget(b);
  sg->addLayout(sb);
  fCommentMemo = new QPlainTextEdit(fSellersGroup);
  fCommentMemo->setObjectName(QStringLiteral("CommentMemo"));
  fCommentMemo->setMaximumHeight(70);
  sg->addWidget(fLabels[3]);
  sg->addWidget(fCommentMemo);
  row->addWidget(fSellersGroup, 1);
  auto* right = new QVBoxLayout;
  fPricesGroup = new QGroupBox(this);
  fPricesGroup->setObjectName(QStringLiteral("PricesGroupBox"));
  auto* pg = new QGridLayout(fPricesGroup);
  // Each row reads "for <quantity> pieces <price> <currency>", under the price column's title.
  fUnitPriceTitle = new QLabel(fPricesGroup);
  fUnitPriceTitle->setObjectName(QStringLiteral("UnitPriceLabel"));
  pg->addWidget(fUnitPriceTitle, 0, 3, 1, 2);
  const char* const priceNames[4] = {"UnitPriceEdit", "Quantity1PriceEdit", "Quantity2PriceEdit", "Quantity3PriceEdit"};
  const char* const pieceNames[4] = {"PieceLabel", "Pieces1Label", "Pieces2Label", "Pieces3Label"};
  // Row 0 of the grid holds the title, so price i sits on row i + 1. There are four prices but
  // three quantities, hence the i - 1: for i = 2 the row has label 6, fQuantities[1] named
  // Quantity2Edit and fPrices[2], all on grid row 3.
  for (int i = 0; i < 4; ++i) {
    fPieceLabels[i] = new QLabel(fPricesGroup);
    fPieceLabels[i]->setObjectName(QLatin1String(pieceNames[i]));
    fPrices[i] = new QLineEdit(fPricesGroup);
    fPrices[i]->setObjectName(QLatin1String(priceNames[i]));
    fPrices[i]->setMaximumWidth(80);
    fCurrencyLabels[i] = new QLabel(fPricesGroup);
    // Stays empty unless StoreVar is called with aPricePerSize.
    fEnergyCost[i] = new QLabel(fPricesGroup);
    if (i == 0) {
      // The unit price is the price of one piece: its quantity stands as "1" in the quantities' column.
      auto* one = new QLabel(QStringLiteral("1"), fPricesGroup);
      one->setObjectName(QStringLiteral("OnePieceLabel"));
      pg->addWidget(one, 1, 1, Qt::AlignRight);
    } else {
      fQuantities[i - 1] = new QLineEdit(fPricesGroup);
      fQuantities[i - 1]->setObjectName(QStringLiteral("Quantity%1Edit").arg(i));
      fQuantities[i - 1]->setMaximumWidth(60);
      pg->addWidget(fQuantities[i - 1], i + 1, 1);
    }
    pg->addWidget(fLabels[4 + i], i + 1, 0);
    pg->addWidget(fPieceLabels[i], i + 1, 2);
    pg->addWidget(fPrices[i], i + 1, 3);
    pg->addWidget(fCurrencyLabels[i], i + 1, 4);
    pg->addWidget(fEnergyCost[i], i + 1, 5);
  }
  fDate = new QDateEdit(fPricesGroup);
  fDate->setObjectName(QStringLiteral("PriceDatePicker"));
  fDate->setCalendarPopup(true);
  pg->addWidget(fLabels[8], 5, 0);
  pg->addWidget(fDate, 5, 1, 1, 3);
  right->addWidget(fPricesGroup);
  fCurrencyGroup = new QGroupBox(this);
  fCurrencyGroup->setObjectName(QStringLiteral("CurrencyGroupB"));
  auto* cg = new QHBoxLayout(fCurrencyGroup);
  fCurrency = new QComboBox(fCurrencyGroup);
  fCurrency->setObjectName(QStringLiteral("CurrencyBox"));
  fRates = new QPushButton(fCurrencyGroup);
  fRates->setObjectName(QStringLiteral("RatesButton"));
  cg->addWidget(fCurrency, 1);
  cg->addWidget(fRates);
  right->addWidget(fCurrencyGroup);
  right->addStretch(1);
  row->addLayout(right, 1);
  layout->addLayout(row, 1);
  // The base's handlers.
  fForm.SellerBox = fSellers;
  fForm.CurrBox = fCurrency;
  // itemClicked and activated are sent for the user's action, not when code refills or reselects,
  // so the form can update both lists in its handlers without being called back.
  connect(fSellers, &QListWidget::itemClicked, this, [this] { fForm.OnChangeSeller(); });
  connect(fOpen, &QPushButton::clicked, this, [this] { fForm.OnClickOpenSeller(); });
  connect(fAdd, &QPushButton::clicked, this, [this] { fForm.OnClickAddSeller(); });
  connect(fRemove, &QPushButton::clicked, this, [this] { fForm.OnClickRemoveSeller(); });
  connect(fCurrency, &QComboBox::activated, this, [this] { fForm.OnChangeCurrency(); });
  connect(fRates, &QPushButton::clicked, this, [this] { fForm.OnClickRates(); });
  // aPricesHelp is captured by value, as the parameter is gone by the time the button is clicked.
  connect(fHelpPrices, &QPushButton::clicked, this, [this, aPricesHelp] { fForm.WHelp(aPricesHelp); });
  // textChanged also fires when code sets the text. The focus test lets only the user's typing
  // through, and without a displayed seller there is no price to hold the remarks.
  connect(fCommentMemo, &QPlainTextEdit::textChanged, this, [this] {
    if (!fCommentMemo->hasFocus() || !fForm.Pricing().HasDisplayedSeller()) return;
    std::vector<std::string> lines;
    // Empty lines are kept, so an emptied memo is stored as one empty line and not as an empty
    // list.
    for (const QString& l : fCommentMemo->toPlainText().split(QLatin1Char('\n'))) lines.push_back(l.toStdString());
    fForm.DisplayedSellerPrice().Comments = lines;
    fForm.Pricing().WriteDisplayed();
  });
}

// Finds the edit from its transfer id, relying on consecutive ids: four from UnitPrice and three
// from Quantity1, the same numbering DefVar uses. With UnitPrice 20 and Quantity1 30, id 22 gives
// fPrices[2] and id 31 gives fQuantities[1]. Any other id gives nullptr, which the caller has to
// expect.
QLineEdit* TComponentCommercialBlock::PriceEdit(int aID) const {
  const int price = aID - fIds.UnitPrice;
  if (price >= 0 && price < 4) return fPrices[price];
  const int quantity = aID - fIds.Quantity1;
  if (quantity >= 0 && quantity < 3) return fQuantities[quantity];
  return nullptr;
}

void TComponentCommercialBlock::SetTextLanguage() {
  fLabels[0]->setText(UiText("Manufacturer", toCapital));
  // Key and capital come from members, so a form can word the first year its own way; the next
  // label carries on from it with "... ".
  fLabels[1]->setText(UiText(YearBegKey, YearBegCapital ? toCapital : 0));
  fLabels[2]->setText(QStringLiteral("... ") + UiText("UpTo"));
  fLabels[3]->setText(UiText("Remarks", toCapital));
  // Turkish shows no word before the quantity. The captions are set to empty text instead of being
  // skipped, so that changing the language clears the earlier word.
  const QString forText = CurrentLanguage() == lgTurkish ? QString() : UiText("For");
  for (int i = 4; i < 8; ++i) fLabels[i]->setText(forText);
  // The first row is always for one piece, hence the singular.
  fPieceLabels[0]->setText(UiText("Piece"));
  for (int i = 1; i < 4; ++i) fPieceLabels[i]->setText(UiText("Pieces"));
  fUnitPriceTitle->setText(UiText("UnitPrice", toCapital));
  fLabels[8]->setText(UiText("Date", toCapital));
  fSellersGroup->setTitle(UiText("WksResellerForCmp", toCapital));
  fOpen->setText(UiText("Open", toCapital));
  fAdd->setText(UiText("Add", toCapital));
  fRemove->setText(UiText("Delete_Short", toCapital));
  fPricesGroup->setTitle(UiText("Price", toCapital));
  fCurrencyGroup->setTitle(UiText("Currency", toCapital));
  fRates->setText(UiText("Rates", toCapital));
}

// Binds references to the fields, not copies, so both aCommercial and the displayed seller price
// must outlive the records made here.
void TComponentCommercialBlock::DefVar(TCommercial& aCommercial) {
  TCommercial& c = aCommercial;
  TTransferController& t = fForm.TransferController();
  // The field named Comment is what the manufacturer edit shows. The remarks memo has no record:
  // its textChanged handler and StoreVar do that work.
  t.AddRecString(fIds.Comment, 60, c.Comment, fManuf);
  if (fIds.YearBeg != 0) {
    t.AddRecString(fIds.YearBeg, 10, c.YearBeg, fYearBeg);
    t.AddRecString(fIds.YearEnd, 10, c.YearEnd, fYearEnd);
  }
  TSellerPrice& p = fForm.DisplayedSellerPrice();
  // The lambdas refer to the displayed price itself, not to the local name p, so they stay valid
  // after DefVar returns as long as that object does.
  t.AddRecDate(fIds.Date, [&p] { return p.PriceDate; }, [&p](TDate d) { p.PriceDate = d; }, fDate,
               TDate{80, 1, 1, 0, 0, 0}, TDate{59, 12, 31, 23, 0, 0});
  // The order must match the rows built in the constructor, since i picks the id, the field and
  // the edit together.
  double* prices[4] = {&p.UnitPrice, &p.Quantity1UnitPrice, &p.Quantity2UnitPrice, &p.Quantity3UnitPrice};
  for (int i = 0; i < 4; ++i) t.AddRecReal(fIds.UnitPrice + i, {.NCar = 6, .NDec = 2}, *prices[i], fPrices[i]);
  int16_t* quantities[3] = {&p.Quantity1, &p.Quantity2, &p.Quantity3};
  for (int i = 0; i < 3; ++i) t.AddRecSmallInt(fIds.Quantity1 + i, 6, 0, 0, *quantities[i], fQuantities[i]);
}

// The form's own part runs first; everything after it reads the displayed price as that call
// leaves it.
void TComponentCommercialBlock::StoreVar(bool aPricePerSize) {
  fForm.StoreVarCommercial();
  TSellerPrice& p = fForm.DisplayedSellerPrice();
  QStringList lines;
  for (const std::string& l : p.Comments) lines << QString::fromStdString(l);
  {
    // Setting the text would emit textChanged; the blocker silences it until the end of this
    // block, so a refresh is not taken for an edit.
    const QSignalBlocker block(fCommentMemo);
    // A memo being typed in is left alone, because setPlainText would throw away the cursor
    // position and the undo history.
    if (!fCommentMemo->hasFocus()) fCommentMemo->setPlainText(lines.join(QLatin1Char('\n')));
  }
  // Same order as the price rows, as i serves for both.
  const tQuantityPriceType kinds[4] = {tQuantityPriceType::unitPrice, tQuantityPriceType::quantity1Price,
                                       tQuantityPriceType::quantity2Price, tQuantityPriceType::quantity3Price};
  for (int i = 0; i < 4; ++i) {
    fCurrencyLabels[i]->setText(QString::fromStdString(p.CurrencyCode));
    if (aPricePerSize) fEnergyCost[i]->setText(QString::fromStdString(p.EnergyCost(kinds[i])));
  }
  // Without a displayed seller there is nothing to price, so both groups are disabled as a whole.
  const bool selected = fForm.Pricing().HasDisplayedSeller();
  SetChildrenEnabled(fSellersGroup, selected);
  SetChildrenEnabled(fPricesGroup, selected);
  fCommentMemo->setEnabled(selected);
  // These three must come after the calls on the groups, which would otherwise leave them
  // disabled: with no seller selected, the user still has to be able to pick or add one.
  fSellers->setEnabled(true);
  fAdd->setEnabled(true);
  fHelpPrices->setEnabled(true);
}

// Creates one row per entry of the table below. The place in the table becomes the index in fEdits
// that DefVar counts on, so a reordering has to be made in both.
TComponentSizesGroup::TComponentSizesGroup(QWidget* aParent, TComponentForm& aForm, const TSizesGroupIds& aIds)
    : QWidget(aParent), fForm(aForm), fIds(aIds) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  fGroup = new QGroupBox(this);
  fGroup->setObjectName(QStringLiteral("SizesGroupB"));
  auto* g = new QGridLayout(fGroup);
  // "Width" names WidthLabel, WidthEdit and WidthULabel, and is the caption's key.
  const struct {
    const char* Role;
    tUnitIdent Unit;
  } rows[4] = {{"Width", uimm}, {"Depth", uimm}, {"Height", uimm}, {"Weight", uikg}};
  for (int i = 0; i < 4; ++i) {
    const QString role = QLatin1String(rows[i].Role);
    fEdits[i] = new QLineEdit(fGroup);
    fEdits[i]->setObjectName(role + QStringLiteral("Edit"));
    fEdits[i]->setMaximumWidth(80);
    // The unit goes to the row helper along with the edit, so a new size needs only a table entry
    // here, besides its record in DefVar and room in fEdits.
    ComponentRow(aForm, g, i, role, {rows[i].Role, toCapital}, fEdits[i], rows[i].Unit);
  }
  g->setColumnStretch(3, 1);
  outer->addWidget(fGroup);
}

void TComponentSizesGroup::SetTextLanguage() {
  fGroup->setTitle(UiText("Sizes", toCapital));
  // The rows' captions and units are the framework's.
}

// Largeur, Profondeur and Hauteur are the width, depth and height, bound to edits 0, 1 and 2. As
// in the other block, the records refer to aCommercial's own fields, which must outlive them.
void TComponentSizesGroup::DefVar(TCommercial& aCommercial) {
  TTransferController& t = fForm.TransferController();
  t.AddRecReal(fIds.Width, 6, 0, 0, 0, 1000, aCommercial.Largeur, fEdits[0]);
  t.AddRecReal(fIds.Depth, 6, 0, 0, 0, 1000, aCommercial.Profondeur, fEdits[1]);
  t.AddRecReal(fIds.Height, 6, 0, 0, 0, 1000, aCommercial.Hauteur, fEdits[2]);
  t.AddRecReal(fIds.Weight, 6, 2, 0, 0, 1, aCommercial.Weight, fEdits[3]);
}

}  // namespace tarvik::ui
