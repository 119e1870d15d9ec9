/*
 * Edits one address book contact on a private copy, and lets the user pick or create a seller to
 * price a component from. Tables pair edits and check boxes with fields of the contact; OnExecute
 * binds them to the copy, and CanClose compares that copy with the caller's contact before writing
 * anything. CanClose also decides whether OK goes through: mrNone keeps a dialog open, any other
 * value ends it. The seller dialog opens the contact dialog for New and finds the created seller
 * again by the file name left in the caller's object.
 */
#include "ui/components/common/contact_form.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/databases/database_lists.h"
#include "base/objects/contact.h"
#include "base/objects/obj_pv_types.h"
#include "project/economics/price_list.h"
#include "ui/components/common/contact_rules.h"
#include "ui/components/common/save_component_form.h"
#include "ui/framework/memo_edit.h"
#include "ui/framework/save_object_form.h"
#include "ui/framework/ui_text.h"
#include "ui/framework/user_images.h"
#include "util/files/file_utils.h"

namespace tarvik::ui {

namespace {

// Binds one edit to a string field of the contact through a member pointer. An entry's index is
// also its index in fEdits, fEditLabels and kContactEditKeys, and the layout tests for 4, 5, 9 and
// 10, so a new or moved entry means changing all of these together.
struct TContactEditDef {
  int Id;
  int MaxLen;
  std::string TContact::*Field;
};
// In the order of the dialog; the company name first.
const TContactEditDef kContactEdits[12] = {
    {kContactCompanyId, 60, &TContact::Comment},   {kContactPersonId, 120, &TContact::Person},
    {kContactAddressId, 120, &TContact::Address},  {kContactAddress2Id, 120, &TContact::Address2},
    {kContactCityId, 60, &TContact::City},         {kContactZipId, 20, &TContact::Zipcode},
    {kContactCountryId, 60, &TContact::Country},   {kContactURLId, 60, &TContact::URL_Addr},
    {kContactEMailId, 60, &TContact::E_mail},      {kContactPhoneId, 30, &TContact::Telephone},
    {kContactFAXId, 30, &TContact::FAX},           {kContactFiscalId, 60, &TContact::FiscalId}};
// Same order as kContactEdits. The keys at 4, 5, 9 and 10 are not used as captions, because those
// two lines get a combined caption in SetTextLanguage.
const char* const kContactEditKeys[12] = {"CompanyInstitution", "PersonalContact", "Address", "Address2", "City",
                                          "ZipCode", "Country", "WebsiteURL", "EmailAddress", "Phone", "FAX",
                                          "FiscalIDVat"};
// Bit is a bit number in Calcul, not a mask: 4 stands for 1u << 4. The bits must stay those of
// kContactCategoryMask, or ticking a box missing there would not count as a change and OK would
// drop it.
struct TContactCategoryDef {
  int Id;
  int Bit;
  const char* Key;
};
// The first three entries go to the contact type group and the rest to the components group, so
// the order here places the boxes.
const TContactCategoryDef kContactCategories[9] = {
    {121, 4, "Manufacturer"}, {122, 5, "Retailer"},      {123, 7, "PersonalContact"},
    {124, 8, "PVModules"},    {125, 9, "Inverters"},     {126, 10, "Batteries"},
    {127, 11, "WksRegulators"}, {128, 12, "Pumps"},      {129, 14, "Genset"}};

}  // namespace

// Keeps a reference to aContact, which must outlive the dialog. The widgets are only laid out
// here; they get their values in OnExecute.
TContactForm::TContactForm(QWidget* aParent, TContact& aContact, int aOption)
    : TFormAnc(aParent, QStringLiteral("ContactForm")), fContactIN(aContact), fOption(aOption) {
  setObjectName(QStringLiteral("ContactForm"));
  fContact = std::make_unique<TContact>(aContact.ObjPVType, aContact.GetParentObj());
  fContact->CopyInst(aContact);
  // Set again after CopyInst, so that the copy ends with the caller's parent whatever CopyInst
  // does to it.
  fContact->SetParentObj(aContact.GetParentObj());
  auto* layout = new QVBoxLayout(this);
  fSellerPanel = new QWidget(this);
  auto* sellerRow = new QHBoxLayout(fSellerPanel);
  sellerRow->setContentsMargins(0, 0, 0, 0);
  fCategoryLabel = new QLabel(fSellerPanel);
  fHelp = new QPushButton(QStringLiteral("?"), fSellerPanel);
  fHelp->setFixedWidth(28);
  auto* catCol = new QVBoxLayout;
  catCol->addWidget(fCategoryLabel);
  catCol->addWidget(fHelp);
  catCol->addStretch(1);
  sellerRow->addLayout(catCol);
  fManufGroup = new QGroupBox(fSellerPanel);
  auto* manufLayout = new QVBoxLayout(fManufGroup);
  fComponentGroup = new QGroupBox(fSellerPanel);
  auto* compLayout = new QGridLayout(fComponentGroup);
  for (int i = 0; i < 9; ++i) {
    fCategories[i] = new QCheckBox(i < 3 ? fManufGroup : fComponentGroup);
    // The component boxes fill rows of three: i = 7 (Pumps) gives 4 / 3 = 1 and 4 % 3 = 1, the
    // second row's middle column.
    if (i < 3)
      manufLayout->addWidget(fCategories[i]);
    else
      compLayout->addWidget(fCategories[i], (i - 3) / 3, (i - 3) % 3);
  }
  sellerRow->addWidget(fManufGroup);
  sellerRow->addWidget(fComponentGroup, 1);
  layout->addWidget(fSellerPanel);

  auto* contactRow = new QHBoxLayout;
  auto* grid = new QGridLayout;
  int row = 0;
  for (int i = 0; i < 12; ++i) {
    fEdits[i] = new QLineEdit(this);
    fEditLabels[i] = new QLabel(this);
    fEditLabels[i]->setBuddy(fEdits[i]);
    // City and postal code on one line, telephone and fax on one line.
    if (i == 5 || i == 10) {
      // The city or telephone edit before this one has already advanced row, hence row - 1. City
      // takes row 4 and leaves row at 5, so the postal code goes back to row 4; skipping the
      // increment leaves no empty line.
      grid->addWidget(fEdits[i], row - 1, 3);
      grid->addWidget(fEditLabels[i], row - 1, 2);
      continue;
    }
    grid->addWidget(fEditLabels[i], row, 0);
    // City and telephone span one column to leave columns 2 and 3 to their partner; the other
    // edits take the full width.
    grid->addWidget(fEdits[i], row, 1, 1, (i == 4 || i == 9) ? 1 : 3);
    ++row;
  }
  fRemarksLabel = new QLabel(this);
  // The remarks keep to 6000 characters, as stored contacts do.
  fRemarks = new TMemoEdit(this, kContactRemarkMaxLen);
  fRemarks->setObjectName(QStringLiteral("RemarksEdit"));
  fRemarks->setMinimumHeight(123);
  grid->addWidget(fRemarksLabel, row, 0, Qt::AlignTop);
  grid->addWidget(fRemarks, row, 1, 1, 3);
  grid->setColumnStretch(1, 2);
  grid->setColumnStretch(3, 1);
  contactRow->addLayout(grid, 1);
  fLogoGroup = new QGroupBox(this);
  auto* logoLayout = new QVBoxLayout(fLogoGroup);
  fLogoImage = new QLabel(fLogoGroup);
  fLogoImage->setFixedSize(200, 100);
  fLogoImage->setAlignment(Qt::AlignCenter);
  fImportLogo = new QPushButton(fLogoGroup);
  fImportLogo->setObjectName(QStringLiteral("ImportLogoBtn"));
  logoLayout->addWidget(fLogoImage, 0, Qt::AlignHCenter);
  logoLayout->addWidget(fImportLogo);
  logoLayout->addStretch(1);
  contactRow->addWidget(fLogoGroup);
  layout->addLayout(contactRow, 1);

  AddButtonRow(layout, brOKCancel);
  SetCaption(this, {"Contact", toCapital});
  SetCaption(fCategoryLabel, {"Category", toCapital});
  SetCaption(fManufGroup, {"ContactType", toCapital});
  SetCaption(fComponentGroup, {"Components", toCapital});
  for (int i = 0; i < 9; ++i) SetCaption(fCategories[i], {kContactCategories[i].Key, toCapital});
  // City and postal code, telephone and fax: one caption for each line (SetTextLanguage), the second edit's own
  // label only its buddy.
  for (int i = 0; i < 12; ++i)
    if (i != 4 && i != 5 && i != 9 && i != 10) SetCaption(fEditLabels[i], {kContactEditKeys[i], toCapital});
  fEditLabels[5]->hide();
  fEditLabels[10]->hide();
  SetCaption(fRemarksLabel, {"Remarks", toCapital});
  SetCaption(fLogoGroup, {"ContactLogo", toCapital});
  SetCaption(fImportLogo, {"ImportLogo", toCapital});
  connect(fHelp, &QPushButton::clicked, this, [this] { WHelp(kContactHelpTopic); });
  connect(fImportLogo, &QPushButton::clicked, this, [this] { OnClickImportImage(); });
  SetHelpScreen(fOption == 1 ? kContactStoredHelpTopic : kContactHelpTopic);
  resize(784, 561);
}

TContactForm::~TContactForm() = default;

// WhileSaveOpen and WriteSettings stay unset on this path, so with option 2 the edits end in
// aContact and no settings writer is called.
int TContactForm::Run(QWidget* aParent, TContact& aContact, int aOption) {
  TContactForm dlg(aParent, aContact, aOption);
  return dlg.Execute();
}

// Binds the edits to the copy's fields. The remarks are not bound: they are filled by hand here
// and must be read back by hand in CanClose.
void TContactForm::OnExecute() {
  TTransferController& c = TransferController();
  for (int i = 0; i < 12; ++i) c.AddRecString(kContactEdits[i].Id, kContactEdits[i].MaxLen, (*fContact).*(kContactEdits[i].Field), fEdits[i]);
  fRemarks->setPlainText(QString::fromStdString(fContact->Remark));
  const bool seller = fContact->ObjPVType == pvAddress;
  // Category boxes are bound for sellers alone; for other contacts Calcul is left untouched.
  if (seller)
    for (int i = 0; i < 9; ++i)
      c.AddRecBit(kContactCategories[i].Id, static_cast<uint8_t>(kContactCategories[i].Bit), fContact->Calcul, fCategories[i]);
  fSellerPanel->setVisible(seller && fOption != 2);
  fRemarks->setVisible(fOption != 2 || !seller);
  // isVisible would answer false as long as the dialog itself is not on screen; isVisibleTo tells
  // what the line above has just set.
  fRemarksLabel->setVisible(fRemarks->isVisibleTo(this));
  fLogoGroup->setVisible(fContact->ObjPVType == pvClient);
  if (fContact->ObjPVType == pvClient && fOption == 2) fEdits[0]->setEnabled(false);
  ShowLogo();
}

// The two shared captions are joined from texts and have no SetCaption entry, so they are rebuilt
// here at each language change.
void TContactForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  fEditLabels[4]->setText(UiText("City", toCapital) + QStringLiteral(" / ") + UiText("ZipCode"));
  fEditLabels[9]->setText(UiText("PhoneFax", toCapital));
}

void TContactForm::ShowLogo() {
  if (fContact->Logo.empty()) {
    fLogoImage->clear();
    return;
  }
  LoadImageFromFile(fLogoImage, QString::fromStdString(fContact->Logo), true, true);
}

void TContactForm::OnClickImportImage() {
  const QString path = SelectImageFromFile(this, UserImagesFolder());
  if (path.isEmpty()) return;
  // The path goes into the working copy alone, so Cancel forgets it; the caller's contact receives
  // it through CanClose.
  fContact->Logo = path.toStdString();
  ShowLogo();
  TransferController().StoreVariables();
}

int TContactForm::CanClose() {
  // Must come before the comparison, or a change made in the remarks alone would be missed and
  // lost.
  fContact->Remark = fRemarks->toPlainText().toStdString();
  if (!ContactChanged(*fContact, fContactIN)) return mrCancel;
  if (fOption == 2) {
    // A refused write returns before CopyInst, which keeps the caller's contact as it was and the
    // typed text on screen.
    if (WriteSettings && !WriteSettings(*fContact)) return mrNone;
    fContactIN.CopyInst(*fContact);
    return mrOk;
  }
  fContact->SetModifVal(1);
  // A contact that already has its file keeps that name, even when the company name was edited; a
  // new name would leave a second file beside the old one.
  if (fContact->NomF.empty() || fContact->IsNewObj())
    fContact->NomF = NewContactFileName(*fContact, ObjPVTypeDir(fContact->ObjPVType));
  const int rc = SaveComponentDialog(*fContact, this, true, false, WhileSaveOpen);
  if (rc == mrAbort) return mrNone;
  // These two answers mean the contact was stored. Any other one that gets here closes the dialog
  // without touching the caller's contact or the list.
  if (rc == mrNoToAll || rc == mrYesToAll) {
    fContactIN.CopyInst(*fContact);
    if (TListeObjetsPV* list = DatabaseListOfType(fContact->ObjPVType)) {
      const int k = list->AddToList(fContact.get());
      // List positions count from 1, so a k of 0 or less points to no entry.
      if (k > 0) list->SetObjetPV(k, fContact->NomF);
    }
  }
  return rc;
}

// ---- Seller choice ----

TContactSelectForm::TContactSelectForm(QWidget* aParent, tObjPVType aComponentType, std::string aComponentNameF,
                                       std::string aCurrencyCode)
    : TFormAnc(aParent, QStringLiteral("ContactSelectForm")),
      fComponentType(aComponentType),
      fComponentNameF(std::move(aComponentNameF)),
      fCurrencyCode(std::move(aCurrencyCode)) {
  setObjectName(QStringLiteral("ContactSelectForm"));
  setMinimumSize(500, 150);
  auto* layout = new QVBoxLayout(this);
  fSellerBox = new QComboBox(this);
  layout->addWidget(fSellerBox);
  layout->addStretch(1);
  AddButtonRow(layout, brOKCancel);
  fNew = ButtonRow()->AddButton(QStringLiteral("NewBtn"), {"New", toCapital}, [this] { NewActionExecute(); });
  SetCaption(this, {"Seller", toCapital});
  resize(484, 111);
}

int TContactSelectForm::Run(QWidget* aParent, tObjPVType aComponentType, const std::string& aComponentNameF,
                            const std::string& aCurrencyCode) {
  TContactSelectForm dlg(aParent, aComponentType, aComponentNameF, aCurrencyCode);
  return dlg.Execute();
}

void TContactSelectForm::OnExecute() { FillSellers(); }

// Reads every listed seller's file again and rebuilds the box. If aSelectNomF is empty or not
// among the rows, the first seller is chosen; with no rows the index is -1, which CanClose
// refuses.
void TContactSelectForm::FillSellers(const std::string& aSelectNomF) {
  fSellerBox->clear();
  std::vector<std::pair<std::string, std::string>> rows;  // shown text, file name
  if (TListeObjetsPV* list = CreateDatabaseListOfType(nullptr, pvAddress, true, false)) {
    for (int i = 1; i <= list->Count(); ++i) {
      const std::string nomF = list->NomFich(i);
      TSeller s;
      const bool read = s.ReadObjet(nomF) == 0;
      // Only the sellers of the list's selection (a file that cannot be read is shown, to be seen).
      if (read && list->SelOption != 0 && !s.MatchesSelection(list->SelOption)) continue;
      // A seller without a company name, or whose file cannot be read, is shown by its file name
      // so that its row is never blank.
      const std::string text = read && !s.Comment.empty() ? s.Comment : nomF;
      rows.emplace_back(text, nomF);
    }
  }
  // Sorts by shown text, then by file name, comparing bytes: "Zeta" comes before "alpha". Two
  // sellers of the same name both stay, told apart by their item data.
  std::sort(rows.begin(), rows.end());
  int select = rows.empty() ? -1 : 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    fSellerBox->addItem(QString::fromStdString(rows[i].first), QString::fromStdString(rows[i].second));
    if (!aSelectNomF.empty() && rows[i].second == aSelectNomF) select = static_cast<int>(i);
  }
  fSellerBox->setCurrentIndex(select);
}

void TContactSelectForm::NewActionExecute() {
  TSeller seller;
  // Set before the dialog copies the seller, so the boxes ticked in advance are not a change by
  // themselves: OK with nothing typed stores no seller. For a pump, bits 5 and 12 are added,
  // 0x1020.
  seller.Calcul |= NewSellerCategories(fComponentType);
  const int rc = RunNewContact ? RunNewContact(*this, seller) : TContactForm::Run(this, seller, 1);
  if (rc == mrNoToAll || rc == mrYesToAll) {
    if (TListeObjetsPV* list = DatabaseListOfType(pvAddress)) list->AddToList(&seller);
    // The contact dialog has copied the saved contact back into seller, so NomF now holds the file
    // name to select.
    FillSellers(seller.NomF);
  }
}

// Builds a price entry that carries no amount, just the component, the seller, the currency and
// today's date.
int TContactSelectForm::CanClose() {
  if (fSellerBox->currentIndex() < 0) return mrNone;
  TSellerPrice price;
  price.IsCurrent = true;
  price.ComponentType = fComponentType;
  price.ComponentNameF = fComponentNameF;
  // The file name kept as item data identifies the seller; the shown text may be shared by
  // several.
  price.SellerNameF = fSellerBox->currentData().toString().toStdString();
  price.CurrencyCode = fCurrencyCode;
  const QDate today = QDate::currentDate();
  // The year is kept in two digits to fit its byte: 2031 becomes 31.
  price.PriceDate.Year = static_cast<uint8_t>(today.year() % 100);
  price.PriceDate.Month = static_cast<uint8_t>(today.month());
  price.PriceDate.Day = static_cast<uint8_t>(today.day());
  // A refusal leaves the dialog open, so the user can choose another seller or cancel.
  if (TPricingSingleton::GetInstance().SetSellerPrice(price, false)) return mrOk;
  UiMessages().Tell(this, fSellerBox->currentText() + QLatin1Char(' ') + UiText("SellerAlreadyAdded"),
                    UiText("Error", toCapital), mtWarning);
  return mrNone;
}

}  // namespace tarvik::ui
