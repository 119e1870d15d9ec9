/*
 * Fills, stores, compares and copies the settings of a printed report. Defaults arrive as a
 * TPrintDefaults, and small helpers replace unset or unsuitable preference values before they
 * reach a field. RazOptions prepares settings for use and can resolve the header line to its final
 * text, whereas SetUserDefaults builds the reference object that IsUserDefault compares with.
 * SetTagList binds the fields to their tags for both reading and writing. A field added to the
 * class has to be considered in the reset, the tags, the comparison and the copy alike.
 */
#include "project/project/print_settings.h"

#include "base/environment/init_var.h"
#include "util/core/texts.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_dynarray.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_int.h"
#include "util/tags/tags_string.h"

namespace tarvik {

namespace {

// The built-in preferences are created once and live until the program ends, so the returned
// reference stays valid. With Prefs set, the reference is only as good as the object it points to.
const TPrintPrefs& PrefsOf(const TPrintDefaults& d) {
  static const TPrintPrefs kBuiltIn{};
  return d.Prefs != nullptr ? *d.Prefs : kBuiltIn;
}

// lgNone in the preferences means the language current at the time of the call. The result is then
// stored in Lang, so settings already filled do not follow a later change of language.
tLanguage PrefLanguage(const TPrintPrefs& p) { return p.Language == lgNone ? CurrentLanguage() : p.Language; }

// The preference holds a plain code, so it is checked before use: anything but the three energy
// units becomes uikWh, including uiNone.
tUnitIdent PrefEnergyUnit(const TPrintPrefs& p) {
  const auto u = static_cast<tUnitIdent>(p.EnergyUnit);
  return (u == uikWh || u == uiMWh || u == uiGWh) ? u : uikWh;
}

// An empty preference gives the translated "Author", in the language T uses at the time of the
// call.
std::string PrefUserDesignation(const TPrintPrefs& p) {
  return p.UserDesignation.empty() ? T("Author", toCapital) : p.UserDesignation;
}

}  // namespace

TPrintDefaults TPrintDefaults::FromPreferences() {
  TPrintDefaults d;
  if (InitVar) {
    // Prefs points into InitVar and is not a copy, so the result should be used while InitVar
    // exists, and later edits of the preferences show through it. The company and user name are
    // copies. Without InitVar, Prefs stays null and both names stay empty.
    d.Prefs = &InitVar->DefaultPrintSettings;
    d.UserCompany = InitVar->UserCompany;
    d.UserName = InitVar->UserName;
  }
  return d;
}

// Works in three steps: fixed values first, then the preferences over them if asked for, then the
// empty designations. The client block is not part of the preferences, so its print flags stay off
// in both cases.
void TPrintSettings::RazOptions(bool aLoadUserPrefs, const TPrintDefaults& aDefaults) {
  PrintColors = true;
  Lang = CurrentLanguage();
  FirstCommentDisplay = 0;
  FirstCommentText.clear();
  FirstCommentBold = false;
  // The unit and decimals follow the program's global units when these exist, else kWh and one
  // decimal. The preferences, when loaded, replace both.
  EnergyUnit = GlobalUnits ? GlobalUnits->EnergyUnit : uikWh;
  PCNDec = GlobalUnits ? GlobalUnits->PCNDec : 1;
  PrintCoverPage = true;
  CoverPageNumber = CoverPImgReplaceByTxt = CoverPageCustomPJName = false;
  CoverPagePJNameText.clear();
  CoverPageImageName.clear();
  PrintClient = PrintClientCompany = PrintClientName = PrintClientAddress = PrintClientCityZip = false;
  PrintClientCountry = PrintClientPhoneFax = PrintClientEmail = PrintClientWebURL = PrintClientFiscalID = false;
  ClientSignatureBox = false;
  PrintUser = true;
  PrintUserCompany = true;
  PrintUserName = false;
  PrintUserAddress = PrintUserCityZip = PrintUserCountry = true;
  PrintUserPhoneFax = PrintUserEmail = PrintUserWebURL = PrintUserFiscalID = false;
  PrintVariantNotes = false;
  UserSignatureBox = false;
  PrintedSections.clear();
  if (aLoadUserPrefs) {
    const TPrintPrefs& p = PrefsOf(aDefaults);
    PrintCoverPage = p.PrintCoverPage;
    CoverPageNumber = p.CoverPageNumber;
    CoverPImgReplaceByTxt = p.CoverPImgReplaceByTxt;
    PrintUserCompany = p.PrintUserCompany;
    PrintUserName = p.PrintUserName;
    PrintUserAddress = p.PrintUserAddress;
    PrintUserCityZip = p.PrintUserCityZip;
    PrintUserCountry = p.PrintUserCountry;
    PrintUserPhoneFax = p.PrintUserPhoneFax;
    PrintUserEmail = p.PrintUserEmail;
    PrintUserWebURL = p.PrintUserWebURL;
    PrintUserFiscalID = p.PrintUserFiscalID;
    // The chosen sections replace the list as a whole; nothing is merged with earlier entries.
    const std::vector<int> codes = p.PrintedSectionCodes();
    PrintedSections.assign(codes.begin(), codes.end());
    // Replaces any designation already held, so an author text set before the call survives only
    // without the preferences.
    UserDesignation = PrefUserDesignation(p);
    UserSignatureBox = p.UserSignatureBox;
    UserShowLogo = p.UserShowLogo;
    FirstCommentDisplay = p.FirstCommentDisplay;
    FirstCommentBold = p.FirstCommentBold;
    Lang = PrefLanguage(p);
    HeaderShowLogo = p.ShowLogo;
    PrintColors = p.PrintColors;
    EnergyUnit = PrefEnergyUnit(p);
    PCNDec = p.PCNDec;
    // FirstCommentText receives the text that the mode stands for: with mode 1 and the user name
    // "Anna" it becomes "Anna". The names come from aDefaults, so an empty name there gives an
    // empty header line. Mode 3, like any other value, leaves the text empty.
    switch (FirstCommentDisplay) {
      case 0: FirstCommentText = aDefaults.UserCompany; break;
      case 1: FirstCommentText = aDefaults.UserName; break;
      case 2: FirstCommentText = p.FirstComment; break;
      default: FirstCommentText.clear(); break;
    }
  }
  // Comes last so that it also covers a call without preferences. A designation that is already
  // filled is left alone.
  if (ClientDesignation.empty()) ClientDesignation = T("Client", toCapital);
  if (UserDesignation.empty()) UserDesignation = T("Author", toCapital);
}

// The reference object is built anew at each call from the current preferences and language. The
// same settings can therefore be the defaults now and no longer be so after the user edits the
// preferences. It starts from a fresh TPrintSettings, because fields that the reset keeps would
// otherwise carry over into the comparison.
bool TPrintSettings::IsUserDefault() const {
  TPrintSettings d;
  d.SetUserDefaults();
  return IsEqual(&d);
}

void TPrintSettings::SetUserDefaults(const TPrintDefaults& aDefaults) {
  TPrintSettings& s = *this;
  // Must come before the assignments below, since it would overwrite them. It gives the fields
  // without a preference, such as the client flags and PrintVariantNotes, their fixed values. The
  // cover texts, ClientShowLogo and a filled ClientDesignation keep what the object held.
  s.RazOptions(false, aDefaults);
  const TPrintPrefs& p = PrefsOf(aDefaults);
  s.FirstCommentDisplay = p.FirstCommentDisplay;
  // Takes the preference text as it stands, whatever the mode, where RazOptions would put in the
  // company or user name. The comparison does not suffer, because IsEqual looks at the text only
  // in mode 2.
  s.FirstCommentText = p.FirstComment;
  s.FirstCommentBold = p.FirstCommentBold;
  s.HeaderShowLogo = p.ShowLogo;
  s.PrintColors = p.PrintColors;
  s.EnergyUnit = PrefEnergyUnit(p);
  s.PCNDec = p.PCNDec;
  s.PrintCoverPage = p.PrintCoverPage;
  s.CoverPageNumber = p.CoverPageNumber;
  s.CoverPImgReplaceByTxt = p.CoverPImgReplaceByTxt;
  s.PrintUserCompany = p.PrintUserCompany;
  s.PrintUserName = p.PrintUserName;
  s.PrintUserAddress = p.PrintUserAddress;
  s.PrintUserCityZip = p.PrintUserCityZip;
  s.PrintUserCountry = p.PrintUserCountry;
  s.PrintUserPhoneFax = p.PrintUserPhoneFax;
  s.PrintUserEmail = p.PrintUserEmail;
  s.PrintUserWebURL = p.PrintUserWebURL;
  s.PrintUserFiscalID = p.PrintUserFiscalID;
  s.UserDesignation = PrefUserDesignation(p);
  s.UserSignatureBox = p.UserSignatureBox;
  s.UserShowLogo = p.UserShowLogo;
  s.Lang = PrefLanguage(p);
  const std::vector<int> codes = p.PrintedSectionCodes();
  s.PrintedSections.assign(codes.begin(), codes.end());
}

// Every tag is written, with the values that a reader starting from the user's defaults could not tell from
// "not written" (a zero, an empty header text, the first value of an enumeration) written all the same: a
// project's settings then read back as stored whatever the reader's own defaults are.
void TPrintSettings::SetTagList(int options) {
  // The base call has to come first, as the next line dereferences TagList.
  TTaggedObject::SetTagList(options);
  TTagList& l = *TagList;
  const int32_t ind = l.NSPIndent;
  // Mode 0, the company, is a real choice, so the zero is written. Otherwise a reader whose own
  // default is 2 would keep 2.
  l.AddNew<TTagInteger>("FirstLineOpt", &FirstCommentDisplay, ind, kTagOptWriteZero);
  // In mode 2 an empty text means an intentionally blank header line and must be written. The
  // option is chosen from FirstCommentDisplay when the list is built, so the list has to be
  // rebuilt after the mode changes and before writing.
  l.AddNew<TTagString>("FirstLine", &FirstCommentText, ind, FirstCommentDisplay == 2 ? kTagOptWriteEmpty : 0);
  l.AddNew<TTagBool>("FirstLineBold", &FirstCommentBold, ind);
  // Without this option a language that is the first value of its enumeration could not be told
  // from a tag that was left out.
  l.AddNew<TTagEnum>("Lang", &Lang, ind, kTagOptEnumWriteFirst);
  l.AddNew<TTagBool>("Logo", &HeaderShowLogo, ind);
  l.AddNew<TTagBool>("Colors", &PrintColors, ind);
  l.AddNew<TTagBool>("PrintCoverPage", &PrintCoverPage, ind);
  l.AddNew<TTagString>("CoverImage", &CoverPageImageName, ind);
  l.AddNew<TTagBool>("CoverPageReplaceByText", &CoverPImgReplaceByTxt, ind);
  l.AddNew<TTagBool>("CoverPageNumber", &CoverPageNumber, ind);
  l.AddNew<TTagStringList>("CoverPageCustomTexts", &CoverPageCustomTexts, ind);
  l.AddNew<TTagBool>("CoverCustomProjectName", &CoverPageCustomPJName, ind);
  l.AddNew<TTagString>("CoverPagePJNameText", &CoverPagePJNameText, ind);
  l.AddNew<TTagBool>("ClientSignatureBox", &ClientSignatureBox, ind);
  l.AddNew<TTagBool>("ClientShowLogo", &ClientShowLogo, ind);
  l.AddNew<TTagString>("ClientDesignation", &ClientDesignation, ind);
  l.AddNew<TTagBool>("UserSignatureBox", &UserSignatureBox, ind);
  l.AddNew<TTagBool>("UserShowLogo", &UserShowLogo, ind);
  l.AddNew<TTagString>("UserDesignation", &UserDesignation, ind);
  l.AddNew<TTagBool>("PrintClient", &PrintClient, ind);
  l.AddNew<TTagBool>("PrintClientCompany", &PrintClientCompany, ind);
  l.AddNew<TTagBool>("PrintClientName", &PrintClientName, ind);
  l.AddNew<TTagBool>("PrintClientAddress", &PrintClientAddress, ind);
  l.AddNew<TTagBool>("PrintClientCityZip", &PrintClientCityZip, ind);
  l.AddNew<TTagBool>("PrintClientCountry", &PrintClientCountry, ind);
  l.AddNew<TTagBool>("PrintClientPhoneFax", &PrintClientPhoneFax, ind);
  l.AddNew<TTagBool>("PrintClientEmail", &PrintClientEmail, ind);
  l.AddNew<TTagBool>("PrintClientWebURL", &PrintClientWebURL, ind);
  l.AddNew<TTagBool>("PrintClientFiscalID", &PrintClientFiscalID, ind);
  // PrintUser has no tag, so after reading it holds whatever the object had before.
  l.AddNew<TTagBool>("PrintUserCompany", &PrintUserCompany, ind);
  l.AddNew<TTagBool>("PrintUserName", &PrintUserName, ind);
  l.AddNew<TTagBool>("PrintUserAddress", &PrintUserAddress, ind);
  l.AddNew<TTagBool>("PrintUserCityZip", &PrintUserCityZip, ind);
  l.AddNew<TTagBool>("PrintUserCountry", &PrintUserCountry, ind);
  l.AddNew<TTagBool>("PrintUserPhoneFax", &PrintUserPhoneFax, ind);
  l.AddNew<TTagBool>("PrintUserEmail", &PrintUserEmail, ind);
  l.AddNew<TTagBool>("PrintUserWebURL", &PrintUserWebURL, ind);
  l.AddNew<TTagBool>("PrintUserFiscalID", &PrintUserFiscalID, ind);
  l.AddNew<TTagBool>("PrintVariantNotes", &PrintVariantNotes, ind);
  l.AddNew<TTagEnum>("EnergyUnit", &EnergyUnit, ind, kTagOptEnumWriteFirst);
  // Zero decimals is a valid choice and is written, so that a reader with a default of 1 does not
  // keep 1.
  l.AddNew<TTagInteger>("PCNDec", &PCNDec, ind, kTagOptWriteZero);
  l.AddNew<TTagIntegerDynArray>("PrintedSections", &PrintedSections, ind);
}

// Compares each field of the class, including PrintUser, which is not stored. Base class data is
// not compared.
bool TPrintSettings::IsEqual(const TPrintSettings* s) const {
  if (s == nullptr) return false;
  // The header text takes part only in mode 2: two settings in mode 0 with different texts are
  // equal. The other strings must match exactly, spaces included. Lists compare by order as well
  // as content, so sections {1, 2} and {2, 1} differ.
  return Lang == s->Lang && HeaderShowLogo == s->HeaderShowLogo && PrintColors == s->PrintColors &&
         FirstCommentDisplay == s->FirstCommentDisplay && FirstCommentBold == s->FirstCommentBold &&
         (FirstCommentDisplay != 2 || FirstCommentText == s->FirstCommentText) && EnergyUnit == s->EnergyUnit &&
         PCNDec == s->PCNDec && PrintCoverPage == s->PrintCoverPage && CoverPageNumber == s->CoverPageNumber &&
         CoverPImgReplaceByTxt == s->CoverPImgReplaceByTxt && CoverPageCustomTexts == s->CoverPageCustomTexts &&
         CoverPageImageName == s->CoverPageImageName && CoverPageCustomPJName == s->CoverPageCustomPJName &&
         CoverPagePJNameText == s->CoverPagePJNameText && PrintClient == s->PrintClient &&
         PrintClientCompany == s->PrintClientCompany && PrintClientName == s->PrintClientName &&
         PrintClientAddress == s->PrintClientAddress && PrintClientCityZip == s->PrintClientCityZip &&
         PrintClientCountry == s->PrintClientCountry && PrintClientPhoneFax == s->PrintClientPhoneFax &&
         PrintClientEmail == s->PrintClientEmail && PrintClientWebURL == s->PrintClientWebURL &&
         PrintClientFiscalID == s->PrintClientFiscalID && ClientDesignation == s->ClientDesignation &&
         ClientSignatureBox == s->ClientSignatureBox && ClientShowLogo == s->ClientShowLogo &&
         PrintUser == s->PrintUser && PrintUserCompany == s->PrintUserCompany &&
         PrintUserName == s->PrintUserName && PrintUserAddress == s->PrintUserAddress &&
         PrintUserCityZip == s->PrintUserCityZip && PrintUserCountry == s->PrintUserCountry &&
         PrintUserPhoneFax == s->PrintUserPhoneFax && PrintUserEmail == s->PrintUserEmail &&
         PrintUserWebURL == s->PrintUserWebURL && PrintUserFiscalID == s->PrintUserFiscalID &&
         UserDesignation == s->UserDesignation && UserSignatureBox == s->UserSignatureBox &&
         UserShowLogo == s->UserShowLogo && PrintVariantNotes == s->PrintVariantNotes &&
         PrintedSections == s->PrintedSections;
}

void TPrintSettings::CopyInst(const TPrintSettings& s) {
  if (&s == this) return;
  // Copies the base part first, then each field declared in this class. Strings and lists are
  // copied by value, so the two objects can be edited independently afterwards.
  TTaggedObject::CopyInst(s);
  Lang = s.Lang;
  HeaderShowLogo = s.HeaderShowLogo;
  PrintColors = s.PrintColors;
  // The text is copied in each mode, although IsEqual ignores it outside mode 2, so switching the
  // copy to mode 2 later shows the same text as the source would.
  FirstCommentText = s.FirstCommentText;
  FirstCommentBold = s.FirstCommentBold;
  FirstCommentDisplay = s.FirstCommentDisplay;
  PrintCoverPage = s.PrintCoverPage;
  CoverPageNumber = s.CoverPageNumber;
  CoverPImgReplaceByTxt = s.CoverPImgReplaceByTxt;
  CoverPageCustomTexts = s.CoverPageCustomTexts;
  CoverPageImageName = s.CoverPageImageName;
  CoverPageCustomPJName = s.CoverPageCustomPJName;
  CoverPagePJNameText = s.CoverPagePJNameText;
  PrintClient = s.PrintClient;
  PrintClientCompany = s.PrintClientCompany;
  PrintClientName = s.PrintClientName;
  PrintClientAddress = s.PrintClientAddress;
  PrintClientCityZip = s.PrintClientCityZip;
  PrintClientCountry = s.PrintClientCountry;
  PrintClientPhoneFax = s.PrintClientPhoneFax;
  PrintClientEmail = s.PrintClientEmail;
  PrintClientWebURL = s.PrintClientWebURL;
  PrintClientFiscalID = s.PrintClientFiscalID;
  ClientDesignation = s.ClientDesignation;
  ClientSignatureBox = s.ClientSignatureBox;
  ClientShowLogo = s.ClientShowLogo;
  PrintUser = s.PrintUser;
  PrintUserCompany = s.PrintUserCompany;
  PrintUserName = s.PrintUserName;
  PrintUserAddress = s.PrintUserAddress;
  PrintUserCityZip = s.PrintUserCityZip;
  PrintUserCountry = s.PrintUserCountry;
  PrintUserPhoneFax = s.PrintUserPhoneFax;
  PrintUserEmail = s.PrintUserEmail;
  PrintUserWebURL = s.PrintUserWebURL;
  PrintUserFiscalID = s.PrintUserFiscalID;
  UserDesignation = s.UserDesignation;
  UserSignatureBox = s.UserSignatureBox;
  UserShowLogo = s.UserShowLogo;
  PrintVariantNotes = s.PrintVariantNotes;
  PrintedSections = s.PrintedSections;
  EnergyUnit = s.EnergyUnit;
  PCNDec = s.PCNDec;
}

}  // namespace tarvik
