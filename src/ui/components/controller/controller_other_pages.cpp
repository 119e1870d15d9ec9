// The controller dialog's "Other data / Sizes" and "Commercial data" pages, and the dialog's texts.
#include <QDateEdit>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "base/objects/commercial.h"
#include "components/storage/sa_controller.h"
#include "ui/components/controller/controller_widgets.h"
#include "ui/components/controller/sa_controller_form.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/transfer_controller.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"

namespace tarvik::ui {

namespace {
constexpr const char* kCtlPriceNames[4] = {"UnitPriceEdit", "Quantity1PriceEdit", "Quantity2PriceEdit",
                                           "Quantity3PriceEdit"};
constexpr const char* kCtlQuantityNames[3] = {"Quantity1Edit", "Quantity2Edit", "Quantity3Edit"};
constexpr const char* kCtlCurrencyNames[4] = {"UnitCurrencyLabel", "QXCurrencyLabel", "QYCurrencyLabel",
                                              "QZCurrencyLabel"};
}  // namespace

QWidget* TSAControllerForm::BuildSecondPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("SecondDataTab"));
  auto* v = new QVBoxLayout(page);
  auto* top = new QHBoxLayout;
  top->addWidget(CtlMake<QLabel>(page, "OtherDescriptionLabel"));
  top->addWidget(CtlMake<QLabel>(page, "OtherCommentLabel"), 1);
  v->addLayout(top);
  auto* special = CtlMake<QGroupBox>(page, "OtherSpecialGroupB");
  auto* sl = new QVBoxLayout(special);
  fRemarks = CtlMake<QTextEdit>(special, "RemarksRichEdit");
  sl->addWidget(fRemarks);
  v->addWidget(special, 1);
  auto* sizes = CtlMake<QGroupBox>(page, "SizesGroup");
  auto* g = new QGridLayout(sizes);
  CtlRow(sizes, g, 0, QStringLiteral("Width"));
  CtlRow(sizes, g, 1, QStringLiteral("Depth"));
  CtlRow(sizes, g, 2, QStringLiteral("Height"));
  CtlRow(sizes, g, 3, QStringLiteral("Weight"));
  v->addWidget(sizes);
  return page;
}

void TSAControllerForm::BindSizesPage() {
  TCommercial& m = *ControllerDLG->Commercial;
  TTransferController& t = TransferController();
  t.AddRecReal(421, 6, 0, 0, 0, 1000, m.Largeur, W<QLineEdit>("WidthEdit"));
  t.AddRecReal(422, 6, 0, 0, 0, 1000, m.Profondeur, W<QLineEdit>("DepthEdit"));
  t.AddRecReal(423, 6, 0, 0, 0, 1000, m.Hauteur, W<QLineEdit>("HeightEdit"));
  t.AddRecReal(424, 6, 2, 0, 0, 1, m.Weight, W<QLineEdit>("WeightEdit"));
}

void TSAControllerForm::StoreVarSecond() {
  W<QLabel>("OtherCommentLabel")->setText(QString::fromStdString(ControllerDLG->Commercial->Manuf_Model()));
  W<QGroupBox>("SizesGroup")->setVisible(!ControllerDLG->IsUniversal());
}

QWidget* TSAControllerForm::BuildCommercialPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("CommercialTab"));
  auto* v = new QVBoxLayout(page);
  auto* top = new QHBoxLayout;
  top->addWidget(CtlMake<QLabel>(page, "CommDescrLabel"));
  top->addWidget(CtlMake<QLabel>(page, "CommCommentLabel"), 1);
  v->addLayout(top);
  auto* desc = new QGridLayout;
  desc->addWidget(CtlMake<QLabel>(page, "CommManufLabel"), 0, 0);
  desc->addWidget(CtlMake<QLineEdit>(page, "ManufEdit"), 0, 1, 1, 3);
  desc->addWidget(CtlMake<QLabel>(page, "YearDebLabel"), 1, 0);
  desc->addWidget(CtlEdit(page, "YearDebEdit"), 1, 1);
  desc->addWidget(CtlMake<QLabel>(page, "YearEndLabel"), 1, 2);
  desc->addWidget(CtlEdit(page, "YearEndEdit"), 1, 3);
  v->addLayout(desc);
  auto* row = new QHBoxLayout;
  auto* sellers = CtlMake<QGroupBox>(page, "SellersGroupBox");
  auto* sg = new QVBoxLayout(sellers);
  SellerBox = CtlMake<QListWidget>(sellers, "SellerListBox");
  sg->addWidget(SellerBox, 1);
  auto* sb = new QHBoxLayout;
  auto* open = CtlMake<QPushButton>(sellers, "OpenSellerBtn");
  auto* add = CtlMake<QPushButton>(sellers, "AddSellerBtn");
  auto* remove = CtlMake<QPushButton>(sellers, "RemoveSellerBtn");
  auto* help = ComponentHelpButton(sellers, *this, 492, "HelpPricesBtn");
  sb->addWidget(open);
  sb->addWidget(add);
  sb->addWidget(remove);
  sb->addWidget(help);
  sg->addLayout(sb);
  sg->addWidget(CtlMake<QLabel>(sellers, "CommentLabel"));
  auto* memo = CtlMake<QPlainTextEdit>(sellers, "CommentMemo");
  memo->setMaximumHeight(70);
  sg->addWidget(memo);
  row->addWidget(sellers, 1);
  auto* right = new QVBoxLayout;
  auto* prices = CtlMake<QGroupBox>(page, "PricesGroupBox");
  auto* pg = new QGridLayout(prices);
  const char* forNames[4] = {"ForUnitLabel", "For1Label", "For2Label", "For3Label"};
  for (int i = 0; i < 4; ++i) {
    pg->addWidget(CtlMake<QLabel>(prices, forNames[i]), i + 1, 0);
    if (i > 0) pg->addWidget(CtlEdit(prices, kCtlQuantityNames[i - 1]), i + 1, 1);
    pg->addWidget(CtlEdit(prices, kCtlPriceNames[i]), i + 1, 2);
    pg->addWidget(CtlMake<QLabel>(prices, kCtlCurrencyNames[i]), i + 1, 3);
  }
  pg->addWidget(CtlMake<QLabel>(prices, "UnitPriceLabel"), 0, 2);
  pg->addWidget(CtlMake<QLabel>(prices, "DateLabel"), 5, 0);
  auto* date = CtlMake<QDateEdit>(prices, "PriceDatePicker");
  date->setCalendarPopup(true);
  pg->addWidget(date, 5, 1, 1, 2);
  right->addWidget(prices);
  auto* cur = CtlMake<QGroupBox>(page, "CurrencyGroupB");
  auto* cl = new QHBoxLayout(cur);
  CurrBox = CtlMake<QComboBox>(cur, "CurrencyBox");
  auto* rates = CtlMake<QPushButton>(cur, "RatesButton");
  // The currencies and rates dialog is not built yet.
  rates->setEnabled(false);
  cl->addWidget(CurrBox, 1);
  cl->addWidget(rates);
  right->addWidget(cur);
  right->addStretch(1);
  row->addLayout(right, 1);
  v->addLayout(row, 1);
  connect(SellerBox, &QListWidget::itemClicked, this, [this] { OnChangeSeller(); });
  connect(open, &QPushButton::clicked, this, [this] { OnClickOpenSeller(); });
  connect(add, &QPushButton::clicked, this, [this] { OnClickAddSeller(); });
  connect(remove, &QPushButton::clicked, this, [this] { OnClickRemoveSeller(); });
  connect(CurrBox, &QComboBox::activated, this, [this] { OnChangeCurrency(); });
  connect(rates, &QPushButton::clicked, this, [this] { OnClickRates(); });
  connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] {
    if (!memo->hasFocus() || !Pricing().HasDisplayedSeller()) return;
    std::vector<std::string> lines;
    for (const QString& l : memo->toPlainText().split(QLatin1Char('\n'))) lines.push_back(l.toStdString());
    DisplayedSellerPrice().Comments = lines;
    Pricing().WriteDisplayed();
  });
  return page;
}

void TSAControllerForm::BindCommercialPage() {
  TCommercial& m = *ControllerDLG->Commercial;
  TTransferController& t = TransferController();
  t.AddRecString(401, 60, m.Comment, W<QLineEdit>("ManufEdit"));
  t.AddRecString(403, 10, m.YearBeg, W<QLineEdit>("YearDebEdit"));
  t.AddRecString(404, 10, m.YearEnd, W<QLineEdit>("YearEndEdit"));
  TSellerPrice& p = DisplayedSellerPrice();
  t.AddRecDate(411, [&p] { return p.PriceDate; }, [&p](TDate d) { p.PriceDate = d; }, W<QDateEdit>("PriceDatePicker"),
               TDate{80, 1, 1, 0, 0, 0}, TDate{59, 12, 31, 23, 0, 0});
  double* prices[4] = {&p.UnitPrice, &p.Quantity1UnitPrice, &p.Quantity2UnitPrice, &p.Quantity3UnitPrice};
  for (int i = 0; i < 4; ++i) t.AddRecReal(413 + i, {.NCar = 6, .NDec = 2}, *prices[i], W<QLineEdit>(kCtlPriceNames[i]));
  int16_t* quantities[3] = {&p.Quantity1, &p.Quantity2, &p.Quantity3};
  for (int i = 0; i < 3; ++i) t.AddRecSmallInt(417 + i, 6, 0, 0, *quantities[i], W<QLineEdit>(kCtlQuantityNames[i]));
  QStringList lines;
  for (const std::string& l : m.Remarks) lines << QString::fromStdString(l);
  fRemarks->setPlainText(lines.join(QLatin1Char('\n')));
  fPages->setTabVisible(fPages->indexOf(Page("CommercialTab")), !ControllerDLG->IsUniversal());
}

void TSAControllerForm::StoreVarCommercialPage() {
  StoreVarCommercial();
  TSellerPrice& p = DisplayedSellerPrice();
  auto* memo = W<QPlainTextEdit>("CommentMemo");
  QStringList lines;
  for (const std::string& l : p.Comments) lines << QString::fromStdString(l);
  {
    const QSignalBlocker block(memo);
    if (!memo->hasFocus()) memo->setPlainText(lines.join(QLatin1Char('\n')));
  }
  W<QLabel>("CommCommentLabel")->setText(QString::fromStdString(ControllerDLG->Commercial->Manuf_Model()));
  for (const char* n : kCtlCurrencyNames) W<QLabel>(n)->setText(QString::fromStdString(p.CurrencyCode));
  const bool selected = Pricing().HasDisplayedSeller();
  SetChildrenEnabled(W<QGroupBox>("SellersGroupBox"), selected);
  memo->setEnabled(selected);
  SellerBox->setEnabled(true);
  W<QWidget>("AddSellerBtn")->setEnabled(true);
  W<QWidget>("HelpPricesBtn")->setEnabled(true);
}

void TSAControllerForm::TextsSecond() {
  QWidget* p = Page("SecondDataTab");
  fPages->setTabText(fPages->indexOf(p), UiText("OtherData", toCapital) + QStringLiteral(" / ") + UiText("Sizes", toCapital));
  W<QLabel>("OtherDescriptionLabel")->setText(UiText("Description", toCapital));
  W<QGroupBox>("OtherSpecialGroupB")->setTitle(UiText("SpecialFeatures"));
  W<QGroupBox>("SizesGroup")->setTitle(UiText("Sizes", toCapital));
  const QString mm = ComponentUnit(uimm);
  CtlRowTexts(p, "Width", UiText("Width", toCapital), mm);
  CtlRowTexts(p, "Depth", UiText("Depth", toCapital), mm);
  CtlRowTexts(p, "Height", UiText("Height", toCapital), mm);
  CtlRowTexts(p, "Weight", UiText("Weight", toCapital), ComponentUnit(uikg));
}

void TSAControllerForm::TextsCommercial() {
  QWidget* p = Page("CommercialTab");
  fPages->setTabText(fPages->indexOf(p), UiText("CommercialData"));
  const auto set = [p](const char* aName, const QString& aText) { CtlSetText(p, aName, aText); };
  set("CommDescrLabel", UiText("Description", toCapital));
  set("CommManufLabel", UiText("Manufacturer", toCapital));
  set("YearDebLabel", UiText("AvailableFrom", toCapital));
  set("YearEndLabel", QStringLiteral("... ") + UiText("UpTo"));
  set("SellersGroupBox", UiText("WksResellerForCmp", toCapital));
  set("CommentLabel", UiText("Remarks", toCapital));
  set("DateLabel", UiText("Date", toCapital));
  set("OpenSellerBtn", UiText("Open", toCapital));
  set("AddSellerBtn", UiText("Add", toCapital));
  set("RemoveSellerBtn", UiText("Delete_Short", toCapital));
  set("PricesGroupBox", UiText("Price", toCapital));
  set("UnitPriceLabel", UiText("UnitPrice", toCapital));
  const QString forText = CurrentLanguage() == lgTurkish ? QString() : UiText("For");
  set("ForUnitLabel", forText + QStringLiteral(" 1 ") + UiText("Piece"));
  for (const char* n : {"For1Label", "For2Label", "For3Label"}) set(n, forText);
  set("CurrencyGroupB", UiText("Currency", toCapital));
  set("RatesButton", UiText("Rates", toCapital));
}

void TSAControllerForm::SetTextLanguage() {
  TComponentForm::SetTextLanguage();
  setWindowTitle(UiText("StandAloneSystems", 2049) + UiText("BattChControllerDef"));
  TextsGeneral();
  TextsThresholds();
  TextsMPPT();
  TextsEfficiency();
  TextsSecond();
  TextsCommercial();
  fPaste->setText(UiText("PasteFromTable", toCapital));
  fPaste->setToolTip(UiText("PasteFromClipboardFileOrExcel", toCapital));
  fCopy->setText(UiText("CopyToTable", toCapital));
  fCopy->setToolTip(UiText("CopyToClipboardFileOrExcel", toCapital));
  fPrint->setText(UiText("Print", toCapital));
  fCancel->setText(UiText("Cancel", toCapital));
  fOk->setText(UiText("OK", toCapital));
}

}  // namespace tarvik::ui
