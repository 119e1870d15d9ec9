#pragma once
// The address book's dialogs. TContactForm edits one contact on a copy: a seller (".REV"), a client (".CLT"), or
// the user's own identity kept in the settings. OK with option 1 saves the contact's file through the component
// save dialog (the caller's contact takes the edits once it is saved; the save dialog's Cancel keeps this dialog
// open), with option 2 writes the settings; OK without a change closes with 2 and writes nothing. Cancel, Escape
// and the close box leave the caller's contact as it was (2).
// TContactSelectForm chooses a seller, or creates one (New), to give the component a price from that seller: OK
// adds an empty current price of that seller in the price list (1); a seller who already has one is refused and
// the dialog stays open. Cancel adds nothing (2); a seller created through New stays stored.
#include <functional>
#include <memory>
#include <string>

#include "base/objects/obj_pv_types.h"
#include "ui/framework/form_anc.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvik {
class TContact;
}

namespace tarvik::ui {

class TSaveComponentForm;

// Binding ids of the contact dialog.
inline constexpr int kContactCompanyId = 101;
inline constexpr int kContactPersonId = 102;
inline constexpr int kContactAddressId = 1030;
inline constexpr int kContactAddress2Id = 1031;
inline constexpr int kContactCityId = 1040;
inline constexpr int kContactZipId = 1041;
inline constexpr int kContactCountryId = 105;
inline constexpr int kContactURLId = 106;
inline constexpr int kContactEMailId = 107;
inline constexpr int kContactPhoneId = 108;
inline constexpr int kContactFAXId = 109;
inline constexpr int kContactFiscalId = 110;
inline constexpr int kContactRemarkId = 111;
inline constexpr int kContactRemarkMaxLen = 6000;
inline constexpr int kContactHelpTopic = 491;
inline constexpr int kContactStoredHelpTopic = 86;

class TMemoEdit;

class TContactForm : public TFormAnc {
 public:
  // aOption 1: a stored seller or client; 2: the user's own identity in the settings.
  TContactForm(QWidget* aParent, TContact& aContact, int aOption);
  ~TContactForm() override;

  // Runs the dialog: 2 cancelled or nothing changed; option 1: 13 or 14 saved (2 when the save dialog's window was
  // closed); option 2: 1.
  static int Run(QWidget* aParent, TContact& aContact, int aOption);

  TContact& WorkingCopy() { return *fContact; }
  // The save dialog shown without its own loop (tests); unset: the save dialog runs modally.
  std::function<void(TSaveComponentForm&)> WhileSaveOpen;
  // Option 2: keeps the user's identity in the settings and writes their file; false (said by it) keeps the dialog
  // open with the caller's contact as it was. Unset: the identity goes into the running settings only.
  std::function<bool(const TContact&)> WriteSettings;

  QLineEdit* CompanyEdit() const { return fEdits[0]; }
  QLineEdit* Edit(int aIndex) const { return fEdits[aIndex]; }
  QCheckBox* CategoryBox(int aIndex) const { return fCategories[aIndex]; }
  QPushButton* OkButton() const { return ButtonRow()->OkButton(); }
  QPushButton* CancelButton() const { return ButtonRow()->CancelButton(); }
  QWidget* SellerPanel() const { return fSellerPanel; }
  QGroupBox* LogoGroup() const { return fLogoGroup; }

 protected:
  void OnExecute() override;
  int CanClose() override;
  void SetTextLanguage() override;
  // The bindings edit a working copy, written into the caller's contact only by OK: Cancel leaves the copy as typed.
  void RevertModel() override {}

 private:
  void OnClickImportImage();
  void ShowLogo();

  TContact& fContactIN;
  std::unique_ptr<TContact> fContact;
  int fOption;
  QWidget* fSellerPanel = nullptr;
  QGroupBox* fManufGroup = nullptr;
  QGroupBox* fComponentGroup = nullptr;
  QLabel* fCategoryLabel = nullptr;
  QCheckBox* fCategories[9] = {};
  QLineEdit* fEdits[12] = {};
  QLabel* fEditLabels[12] = {};
  QLabel* fRemarksLabel = nullptr;
  TMemoEdit* fRemarks = nullptr;
  QGroupBox* fLogoGroup = nullptr;
  QLabel* fLogoImage = nullptr;
  QPushButton* fImportLogo = nullptr;
  QPushButton* fHelp = nullptr;
};

class TContactSelectForm : public TFormAnc {
 public:
  TContactSelectForm(QWidget* aParent, tObjPVType aComponentType, std::string aComponentNameF,
                     std::string aCurrencyCode);
  // 1 when a seller's price was added, 2 cancelled.
  static int Run(QWidget* aParent, tObjPVType aComponentType, const std::string& aComponentNameF,
                 const std::string& aCurrencyCode);

  // The stored sellers again (file names as item data), the one of file aSelectNomF chosen (the first without).
  void FillSellers(const std::string& aSelectNomF = {});
  // New: a retailer of the component's kind edited in the contact dialog (tests replace the run).
  std::function<int(TContactSelectForm& aForm, TContact& aSeller)> RunNewContact;

  QComboBox* SellerBox() const { return fSellerBox; }
  QPushButton* NewButton() const { return fNew; }
  QPushButton* OkButton() const { return ButtonRow()->OkButton(); }
  QPushButton* CancelButton() const { return ButtonRow()->CancelButton(); }

  void NewActionExecute();

 protected:
  void OnExecute() override;
  // OK adds the chosen seller's price for the component; a seller already listed for it is said and keeps the
  // dialog open, as does no seller chosen.
  int CanClose() override;

 private:
  tObjPVType fComponentType;
  std::string fComponentNameF;
  std::string fCurrencyCode;
  QComboBox* fSellerBox = nullptr;
  QPushButton* fNew = nullptr;
};

}  // namespace tarvik::ui
