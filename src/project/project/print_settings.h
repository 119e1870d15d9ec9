#pragma once
// The report settings that outlive one print-out (TPrintSettings): report language, page-header line and logo,
// colour printing, cover page, client and author blocks of the cover page, variant notes, the unit and decimals of
// the loss diagram, and the report sections last chosen. Three kinds of instance: the user's defaults (from the
// preferences' "Print" section), a project's own (stored in the ".PRJ" file as the nested "PrintSettings" block
// when they differ from the defaults) and the working settings of one report document.
#include <cstdint>
#include <string>
#include <vector>

#include "util/core/runtime_env.h"
#include "util/tags/tagged_object.h"
#include "util/text/units.h"

namespace tarvik {

struct TPrintPrefs;

// What the settings take from the user's defaults and contact.
struct TPrintDefaults {
  const TPrintPrefs* Prefs = nullptr;  // null: the built-in defaults of the preferences
  std::string UserCompany;
  std::string UserName;
  // The program's preferences (InitVar) when they are loaded, else the built-in defaults.
  static TPrintDefaults FromPreferences();
};

class TPrintSettings : public TTaggedObject {
 public:
  TPrintSettings() = default;

  std::string_view ClassName() const override { return "TPrintSettings"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TPrintSettings>(); }

  // Resets the fields; with aLoadUserPrefs, takes the author block, cover options, sections, header, language,
  // colours and loss-diagram units from the defaults. The designations, logos and cover texts are kept, except
  // that an empty designation becomes the translated "Client" / "Author".
  void RazOptions(bool aLoadUserPrefs, const TPrintDefaults& aDefaults);
  void RazOptions(bool aLoadUserPrefs) { RazOptions(aLoadUserPrefs, TPrintDefaults::FromPreferences()); }
  // The user's default settings as an object (RazOptions(false), then every field the preferences keep).
  void SetUserDefaults(const TPrintDefaults& aDefaults);
  void SetUserDefaults() { SetUserDefaults(TPrintDefaults::FromPreferences()); }
  // Whether these settings equal the user's defaults (a project then stores none).
  bool IsUserDefault() const;

  // Bit 0 of options: reading (every tag declared).
  void SetTagList(int options) override;
  // False for a null source; FirstCommentText counts only when FirstCommentDisplay is 2.
  bool IsEqual(const TPrintSettings* aSource) const;
  void CopyInst(const TPrintSettings& aSource);

  tLanguage Lang = lgNone;
  bool HeaderShowLogo = false;
  bool PrintColors = false;
  std::string FirstCommentText;
  bool FirstCommentBold = false;
  int32_t FirstCommentDisplay = 0;  // 0 the user's company, 1 the user's name, 2 the text, 3 nothing
  bool PrintCoverPage = false;
  bool CoverPageNumber = false;
  bool CoverPImgReplaceByTxt = false;
  std::vector<std::string> CoverPageCustomTexts;
  std::string CoverPageImageName;
  bool CoverPageCustomPJName = false;
  std::string CoverPagePJNameText;
  bool PrintClient = false;
  bool PrintClientCompany = false, PrintClientName = false, PrintClientAddress = false, PrintClientCityZip = false,
       PrintClientCountry = false, PrintClientPhoneFax = false, PrintClientEmail = false,
       PrintClientWebURL = false, PrintClientFiscalID = false;
  std::string ClientDesignation;
  bool ClientSignatureBox = false;
  bool ClientShowLogo = false;
  bool PrintUser = false;  // not stored
  bool PrintUserCompany = false, PrintUserName = false, PrintUserAddress = false, PrintUserCityZip = false,
       PrintUserCountry = false, PrintUserPhoneFax = false, PrintUserEmail = false, PrintUserWebURL = false,
       PrintUserFiscalID = false;
  std::string UserDesignation;
  bool UserSignatureBox = false;
  bool UserShowLogo = false;
  bool PrintVariantNotes = false;
  std::vector<int32_t> PrintedSections;
  tUnitIdent EnergyUnit = uiNone;  // uikWh, uiMWh, uiGWh, or uiNone for automatic
  int32_t PCNDec = 0;
  // The decimals of the report's percentages (the loss diagram's), within what a number text takes.
  int PercentDecimals() const { return PCNDec < 0 ? 0 : PCNDec > 9 ? 9 : PCNDec; }
};

}  // namespace tarvik
