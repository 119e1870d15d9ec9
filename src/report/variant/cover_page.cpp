#include "report/variant/cover_page.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "base/objects/contact.h"
#include "report/document/picture_file.h"
#include "report/document/print_block.h"
#include "report/objects/contact_print.h"
#include "tarvik/build_info.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/text/encoding.h"

namespace tarvik {

namespace {

// The contact's lines the flags ask for, without labels (the contact prints them).
struct TCoverContactFlags {
  bool Company, Name, Address, CityZip, Country, PhoneFax, Email, Web, FiscalID;
};

void AddCoverContactLines(TPrint& p, TPrintBlock& b, const TContact& c, const TCoverContactFlags& f) {
  TPrintOptions o;
  const std::pair<bool, TPrintOption> lines[] = {
      {f.Company, TPrintOption::proAddrCompanyName}, {f.Name, TPrintOption::proAddrName},
      {f.Address, TPrintOption::proAddrBothLines},   {f.CityZip, TPrintOption::proAddrCity},
      {f.Country, TPrintOption::proAddrCountry},     {f.PhoneFax, TPrintOption::proAddrPhone},
      {f.Email, TPrintOption::proAddrEmail},         {f.Web, TPrintOption::proAddrURL},
      {f.FiscalID, TPrintOption::proAddrFiscalID}};
  for (const auto& [on, option] : lines)
    if (on) o.Include(option);
  TContactPrint(c).Print(p, o, &b);
}

}  // namespace

void TCoverPage::Print(TPrint& p, const TPrintOptions&, TPrintBlock*) {
  p.AddCoverPage(p.Tr("CoverPage", true));
  PrintHeader(p);
  PrintTitles(p);
  const double titlesEnd = p.YPos;
  PrintContacts(p);
  const double contactsTop = p.YPos;
  p.YPos = titlesEnd + 1.5 * p.Interligne;
  PrintCoverImageOrText(p, contactsTop - p.YPos);
}

namespace {

// Under a contact's column (a further block of the row at the column's position, two columns of its own): the
// contact's logo, at most three lines high, and beside it the signature box; the logo takes both columns without a
// box, the box the first without a logo (a missing or broken picture is none). Nothing when neither is shown.
void AddCoverLogoAndSignature(TPrint& p, TPrintBlock& aRow, int aPosition, const std::string& aLogo,
                              const std::string& aLogoName, bool aSignature, const std::string& aSignatureName) {
  const bool logo = !aLogo.empty() && p.Picture(aLogo) != nullptr;
  if (!logo && !aSignature) return;
  TPrintBlock& holder = aRow.CreateChildBlock({}, {});
  holder.SetNColInParent(8);
  holder.SetPosition(aPosition, true);
  holder.SetChildNColumns(2);
  holder.SetTextMargin(0);
  if (logo) {
    TPrintImageBlock& img = holder.CreateChildImageBlock({}, aLogoName);
    img.SetNColInParent(aSignature ? 1 : 2);
    img.SetPosition(1, true);
    img.SetImageFile(aLogo);
    img.SetMaxSize(3);
    img.SetDrawFrame(false);
    img.SetAlignment(TPrintImageBlock::tAlignment::taLeftJustify);
  }
  if (aSignature) {
    TPrintBlock& sig = holder.CreateChildBlock(p.Tr("Signature", true), aSignatureName);
    sig.SetPosition(logo ? 2 : 1, true);
    sig.SetTextMargin(0);
    sig.AddLine(" ");
    sig.AddLine("___________________");
  }
}

}  // namespace

std::string TCoverPage::ProgramLogoFile() { return ProgramImageFile(kCoverLogoFileName); }

void TCoverPage::PrintHeader(TPrint& p) {
  // The program's logo, 75 mm wide at the top left; a missing or broken picture is told, and its band keeps the
  // height of an empty logo. Without a known program folder (the library used on its own) there is no logo.
  double logoHeight = 40;
  if (const std::string file = ProgramLogoFile(); !file.empty()) {
    std::error_code ec;
    std::shared_ptr<const TPlotImage> logo;
    if (std::filesystem::is_regular_file(file, ec)) {
      tErrorRec failure;
      logo = p.Picture(file, "MissingCorruptFilesInTarvik", "ShowImage", &failure);
      if (logo == nullptr) WriteLogMsg("Logo " + file + ": can not load file as TGraphic", "TPrint", "PrintPage", ltErr);
      // A failure of no file or image kind is the program's own: it goes on to the document.
      if (failure.ErrCode == efGEN_Err) p.Raise(failure);
    } else {
      p.Warnings.push_back(T("MissingCorruptFilesInTarvik", {WrapPathAtDelimiters(file, 60)}, toCapital));
      WriteLogMsg("Logo " + file + ": can not load file as TGraphic", "TPrint", "PrintPage", ltErr);
    }
    if (logo != nullptr && logo->Width > 0 && logo->Height > 0) {
      constexpr double kLogoWidth = 75;
      logoHeight = kLogoWidth / (static_cast<double>(logo->Width) / logo->Height);
      const int x1 = p.XPix(p.MargeG), y1 = p.YPix(p.MargeH);
      const int x2 = p.XPix(p.MargeG + kLogoWidth), y2 = p.YPix(p.MargeH + logoHeight);
      p.DrawImage(p.Canvas, ShrinkPicture(*logo, x2 - x1, y2 - y1), x1, y1, x2 - x1, y2 - y1, file);
    }
  }
  p.SetFontType(tFontType::ftBigHeader);
  const std::string version = p.Tr("Version", true) + " " + build_info::kVersion;
  p.XPos = p.DXmmPage - p.MargeD - 1;
  p.YPos = p.MargeH + 0.25 * p.Interligne;
  const double w = p.TextWidthmm(version);
  p.TextOutPr(2, version);
  p.Cadre(p.DXmmPage - p.MargeD - 2 - w, p.DXmmPage - p.MargeD, p.MargeH, p.MargeH + 1.5 * p.Interligne, 0.2);
  p.YPos = p.MargeH + logoHeight;
}

void TCoverPage::PrintTitles(TPrint& p) {
  const double I = p.Interligne;
  // A line is highlighted when the compared report reads otherwise under its key, not by the one field named for
  // it: the cover holds its lines, not the variants, and a project name or country that differs is as plain a
  // difference on the page as a differing comment or site.
  const auto centred = [&p](const std::string& text, const std::string& key) {
    p.XPos = p.DXmmPage / 2;
    p.TextOutPr(1, text, p.Highlight(key, text));
    p.SendToDictionnary(key, text);
  };
  // A long line wrapped at blanks to 188 mm, its lines centred aLineStep apart, at most aMaxLines of them (the
  // names and comments are the user's, of any length); answers the lines written.
  const auto wrapped = [&](const std::string& text, const std::string& key, double aLineStep,
                           size_t aMaxLines = kUserTextMaxLines) {
    const double w = p.TextWidthmm(text);
    if (w <= 188) {
      centred(text, key);
      return 1;
    }
    const auto n = static_cast<size_t>(std::lround(Utf8Length(text) * 188 / w));
    const std::vector<std::string> lines = WrapAtSpaces(text, n, aMaxLines, true);
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) p.YPos += aLineStep * I;
      centred(lines[i], key);
    }
    return static_cast<int>(lines.size());
  };
  p.YPos += 3 * I;
  p.SetFontType(tFontType::ftCoverPageBigHeader);
  centred("Tarvik - " + p.Tr("SimReport"), "CoverReportTitle");
  p.YPos += 3 * I;
  p.SetFontType(tFontType::ftCoverPageMedHeader);
  centred(SystemTypeStr, "CoverSystemType");
  if (!SystemTypeStr.empty()) {
    const double w = p.TextWidthmm(SystemTypeStr);
    p.LigneHor(p.DXmmPage / 2 - w / 2, p.DXmmPage / 2 + w / 2, p.YPos + 2 * I, 0.2);
  }
  const std::string project = p.Settings.CoverPageCustomPJName ? p.Settings.CoverPagePJNameText : SystemPJNameStr;
  if (!project.empty()) {
    p.YPos += 3 * I;
    p.SetFontType(tFontType::ftCoverPageSmallHeader);
    // One line, cut at the page's width.
    wrapped(project, "CoverProjectComment", 0, 1);
  } else {
    p.YPos += I;
  }
  p.SetFontType(tFontType::ftBigHeader);
  if (!SystemVCNameStr.empty()) {
    p.YPos += 2 * I;
    // A line of room under the last line, however many it takes: the system kind is written half a line below.
    wrapped(SystemVCNameStr, "CoverSystemVCNameStr", 1.5);
    p.YPos += I;
  }
  if (!SystemKindStr.empty()) {
    p.YPos += 0.5 * I;
    if (wrapped(SystemKindStr, "CoverSystemKindStr", 1) > 1) p.YPos -= I;
  } else {
    p.SendToDictionnary("CoverSystemKindStr", SystemKindStr);
  }
  if (!SystemPowerStr.empty()) {
    p.YPos += 1.5 * I;
    centred(SystemPowerStr, "CoverSystemPowerStr");
  }
  if (!SystemLocationStr.empty()) {
    p.YPos += 1.5 * I;
    centred(SystemLocationStr, "CoverSystemLocationStr");
  }
  p.SetFontType(tFontType::ftBodyText);
}

void TCoverPage::PrintContacts(TPrint& p) {
  const TPrintSettings& s = p.Settings;
  TPrintBlock contacts(p, "CoverPageContacts", {});
  contacts.SetDrawFrame(false);
  contacts.SetChildNColumns(1);
  TPrintBlock& row = contacts.CreateChildBlock({}, "CoverPageContactsRow");
  row.SetNColInParent(1);
  row.SetChildNColumns(19);
  const bool clientShown = s.PrintClient && Client != nullptr && Client->IsEqual(TClient()) != 0;
  const auto column = [&row](const std::string& title, const std::string& name, int pos) -> TPrintBlock& {
    TPrintBlock& c = row.CreateChildBlock(title, name);
    c.SetNColInParent(8);
    c.SetPosition(pos, true);
    c.SetTextMargin(0);
    return c;
  };
  if (clientShown) {
    TPrintBlock& c = column(s.ClientDesignation.empty() ? p.Tr("Client", true) : s.ClientDesignation,
                            "CoverPageClientColumn", 2);
    AddCoverContactLines(p, c, *Client,
                         {s.PrintClientCompany, s.PrintClientName, s.PrintClientAddress, s.PrintClientCityZip,
                          s.PrintClientCountry, s.PrintClientPhoneFax, s.PrintClientEmail, s.PrintClientWebURL,
                          s.PrintClientFiscalID});
  }
  // An author column without a line, logo or signature box to show would be a title alone: it is left out.
  const bool userShown = s.UserSignatureBox ||
                         (User != nullptr && (User->IsEqual(TClient()) != 0 || (s.UserShowLogo && !User->Logo.empty())));
  if (userShown) {
    TPrintBlock& u = column(s.UserDesignation.empty() ? p.Tr("Author", true) : s.UserDesignation,
                            "CoverPageUserColumn", 11);
    if (User != nullptr)
      AddCoverContactLines(p, u, *User,
                           {s.PrintUserCompany, s.PrintUserName, s.PrintUserAddress, s.PrintUserCityZip,
                            s.PrintUserCountry, s.PrintUserPhoneFax, s.PrintUserEmail, s.PrintUserWebURL,
                            s.PrintUserFiscalID});
  }
  // The logos and signature boxes in the row under the columns: the last column ends the first row.
  if (row.HasChildren()) row.Child(row.GetChildrenCount() - 1).ForceLineReturn(true);
  if (clientShown)
    AddCoverLogoAndSignature(p, row, 2, s.ClientShowLogo ? Client->Logo : std::string(), "CoverPageClientLogo",
                             s.ClientSignatureBox, "CoverPageSignatureClient");
  if (userShown)
    AddCoverLogoAndSignature(p, row, 11, User != nullptr && s.UserShowLogo ? User->Logo : std::string(),
                             "CoverPageUserLogo", s.UserSignatureBox, "CoverPageSignatureUser");
  if (!clientShown && !userShown) {
    p.YPos = p.DYmmPage - p.MargeBFixed;
    return;
  }
  const double interline = p.Interligne;
  p.Interligne = 5;
  const double n = contacts.CoverPageUserClientBlockSize(5);
  const double y = p.DYmmPage - p.MargeBFixed - 5 * (n + 1.1);
  p.YPos = y;
  // The bar parts the client's column from the author's: with one column alone it stood before it, parting nothing.
  if (clientShown && userShown) p.LigneVer(p.DXmmPage / 2, y + 7.5, p.DYmmPage - p.MargeBFixed - 12.5, 0.2);
  contacts.Print();
  p.Interligne = interline;
  p.YPos = y;
}

void TCoverPage::PrintCoverImageOrText(TPrint& p, double aHeight) {
  if (!p.Settings.CoverPImgReplaceByTxt) {
    if (p.Settings.CoverPageImageName.empty() || p.Picture(p.Settings.CoverPageImageName) == nullptr) return;
    TPrintBlock holder(p, "CoverPageImageHolder", {});
    holder.SetDrawFrame(false);
    holder.SetChildNColumns(1);
    TPrintImageBlock& img = holder.CreateChildImageBlock({}, "CoverPageImage");
    img.SetImageFile(p.Settings.CoverPageImageName);
    img.SetImageMargin(10);
    img.SetMaxSize(static_cast<int>(aHeight / p.Interligne));
    img.SetDrawFrame(false);
    holder.Print();
    return;
  }
  p.YPos += 2 * p.Interligne;
  std::string text;
  for (const std::string& l : p.Settings.CoverPageCustomTexts) text += l + "\n";
  TRichEditBlock b(p, "PJUserNotes", {});
  b.SetTextForRichEdit(text);
  b.SetStartOnNewPage(false);
  b.SetMultiPage(false);
  b.SetDrawFrame(false);
  b.SetTextMargin(15);
  b.Print();
}

}  // namespace tarvik
