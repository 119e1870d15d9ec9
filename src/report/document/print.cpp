#include "report/document/print.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ios>
#include <random>
#include <system_error>

#include "base/environment/env_manager.h"
#include "base/environment/init_var.h"
#include "plot/results/result_tables.h"
#include "report/document/picture_file.h"
#include "report/document/table_print.h"
#include "tarvik/build_info.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/system_folders.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/text/dates.h"
#include "util/text/encoding.h"
#include "util/text/text_tokens.h"

namespace tarvik {

namespace {

constexpr double kDevicePixelMm = 25.4 / 600;
constexpr int kDeviceDpi = 600;
constexpr TPlotColor kTarvikBlue = 0x7C310C;  // RGB (12, 49, 124) as $BBGGRR
constexpr TPlotColor kHighlight = 0x00FFFF;   // yellow

struct TFontRole {
  int Size;
  bool Bold;
  TPlotColor Color;
};

TFontRole FontRoleOf(tFontType t) {
  switch (t) {
    case tFontType::ftCoverPageBigHeader: return {24, false, kClBlack};
    case tFontType::ftCoverPageMedHeader: return {16, false, kClBlack};
    case tFontType::ftCoverPageSmallHeader: return {14, false, kClBlack};
    case tFontType::ftBigHeader: return {12, false, kClBlack};
    case tFontType::ftBigHeaderTarvikBlue: return {12, false, kTarvikBlue};
    case tFontType::ftSubHeader: return {10, false, kClBlack};
    case tFontType::ftSubHeaderTarvikBlue: return {10, false, kTarvikBlue};
    case tFontType::ftTopUserText: return {9, false, kClBlack};
    case tFontType::ftMainBlockHeader: return {10, true, kClBlack};
    case tFontType::ftMiddleBlockHeader: return {9, true, kClBlack};
    case tFontType::ftSmallBlockHeader: return {8, true, kClBlack};
    case tFontType::ftBodyText: return {8, false, kClBlack};
  }
  return {8, false, kClBlack};
}

bool IsTrimmed(unsigned char c) { return c <= ' '; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsTrimmed(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && IsTrimmed(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

std::vector<std::string> WrapAtSpaces(std::string_view aText, size_t n, size_t aMaxLines, bool aKeepQuoted) {
  static constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
  std::vector<std::string> lines;
  n = std::max<size_t>(n, 1);
  aMaxLines = std::max<size_t>(aMaxLines, 1);
  std::string_view text = TrimBlanks(aText);
  while (Utf8Length(text) > n) {
    if (lines.size() + 1 == aMaxLines) {
      // The last line the text may take: what fits before the ellipsis.
      std::string last(TrimBlanks(text.substr(0, Utf8PrefixBytes(text, n > 1 ? n - 1 : 1))));
      lines.push_back(last + std::string(kEllipsis));
      return lines;
    }
    const size_t limit = Utf8PrefixBytes(text, n);
    size_t cut = text.rfind(' ', limit);
    if (aKeepQuoted) {
      size_t outside = std::string_view::npos;
      bool quoted = false;
      for (size_t i = 0; i <= limit && i < text.size(); ++i) {
        if (text[i] == '"') quoted = !quoted;
        else if (text[i] == ' ' && !quoted && i > 0) outside = i;
      }
      if (outside != std::string_view::npos) cut = outside;
    }
    if (cut == std::string_view::npos || cut == 0) cut = limit;
    lines.emplace_back(TrimBlanks(text.substr(0, cut)));
    text = TrimBlanks(text.substr(cut));
  }
  if (!text.empty() || lines.empty()) lines.emplace_back(text);
  return lines;
}

std::vector<std::pair<int, int>> ResultTableSlices(int c0, int c1) {
  std::vector<std::pair<int, int>> r;
  const int n = c1 - c0 + 1;
  if (n <= 0) return r;
  const int k = std::min(n, 13);
  r.emplace_back(c0, k);
  if (c0 + k - 1 < c1) r.emplace_back(c0 + k, n - k);
  return r;
}

TPrint::TPrint(std::string aFileName, std::string aDocumentTitle)
    : fFileName(aFileName.empty() ? "TempFile" : aFileName) {
  DocumentTitle = !aDocumentTitle.empty() ? aDocumentTitle : !aFileName.empty() ? aFileName : "Tarvik document";
  Settings.RazOptions(false, TPrintDefaults{});
  InitDimPrn(210, 297);
  // A page to draw on before the first generation, never part of a document.
  fPlaceholder = std::make_unique<TPageCanvas>(DXPixPage, DYPixPage, nullptr);
  fPlaceholder->FontDpi = kDeviceDpi;
  Canvas = fPlaceholder.get();
  fSecureFileName = NewGuidHex();
  const std::string folder = ReportTempFolder();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  fFilePath = folder + fSecureFileName + ".pdf";
}

TPrint::~TPrint() {
  std::error_code ec;
  const std::string folder = ReportTempFolder();
  // Only a file of the report temporary folder is the report's own to delete.
  if (fFilePath.compare(0, folder.size(), folder) != 0 || !std::filesystem::exists(fFilePath, ec)) return;
  if (!std::filesystem::remove(fFilePath, ec))
    WriteLogMsg("File " + fFilePath + " can not be deleted", "TPrint", "Destroy", ltErr);
}

std::string ReportTempFolder() {
  std::string base = GetLocalAppDataPath();
  if (base.empty()) base = GetTempDir();
  return (std::filesystem::path(base) / "Tarvik" / "Temp").string() + "/";
}

std::string NewGuidHex() {
  std::random_device rd;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (int i = 0; i < 4; ++i) {  // 128 bits
    const uint32_t w = rd();
    for (int k = 0; k < 8; k += 2) {
      const unsigned b = (w >> (k * 4)) & 0xFF;
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    }
  }
  // The version 4 (random) GUID's marks: the 13th digit 4, the 17th one of 8, 9, A, B.
  out[12] = '4';
  out[16] = kHex[8 + (out[16] - (out[16] >= 'A' ? 'A' - 10 : '0')) % 4];
  return out;
}

int TPrint::FontSize(int FSize) {
  const TEnvManager* env = TEnvManager::Instance();
  return static_cast<int>(std::lround(FSize * (env != nullptr ? env->FontSizeFactor() : 1.0)));
}

double TPrint::PixmmForm() const {
  const TEnvManager* env = TEnvManager::Instance();
  return (DXmmPage - MargeG - MargeD) / ((env != nullptr ? env->ScreenScale() : 1.0) * 640);
}

int TPrint::XPixForm(double aXmmPage) const { return static_cast<int>(std::lround((aXmmPage - MargeG) / PixmmForm())); }
int TPrint::YPixForm(double aYmmPage) const { return static_cast<int>(std::lround((aYmmPage - MargeH) / PixmmForm())); }

double TPrint::DimMm(int DimPixel) {
  const TEnvManager* env = TEnvManager::Instance();
  return DimPixel * (env != nullptr ? env->ScreenPixDim() : 25.4 / 96);
}

bool TPrint::NeedsGeneration() const {
  std::error_code ec;
  return fLastPrintCopy == nullptr || !fLastPrintCopy->IsEqual(*this) || !std::filesystem::exists(fFilePath, ec) ||
         Refresh;
}

void TPrint::RememberGenerated() {
  fLastPrintCopy = std::make_unique<TPrint>(fFileName, DocumentTitle);
  // The copy never writes a file: it keeps no path, so its destructor deletes nothing.
  fLastPrintCopy->fFilePath.clear();
  fLastPrintCopy->CopyInst(*this);
  Refresh = false;
}

void TPrint::CopyInst(const TPrint& a, IPrintable* aVCalcul) {
  CopyInst(a);
  const std::vector<IPrintable*> objects = a.fPrintObjsAndOpts.GetObjects();
  if (aVCalcul == nullptr || !aVCalcul->IsCalculVariant() || objects.size() != 1 || objects[0] == nullptr ||
      !objects[0]->IsCalculVariant())
    return;
  TPrintOptions opts;
  const TPrintOptions offered = aVCalcul->GetPrintOptions();
  for (TPrintOption c : a.fPrintObjsAndOpts.GetEnabledObjOpts(objects[0]).Codes())
    if (offered.Has(c)) opts.Include(c);
  if (a.Settings.PrintCoverPage && a.fPrintObjsAndOpts.GetEnabledObjOpt(objects[0], TPrintOption::proCoverPage))
    opts.Include(TPrintOption::proCoverPage);
  fPrintObjsAndOpts.Clear();
  fPrintObjsAndOpts.AddObjOpts(aVCalcul, opts);
}

void TPrint::AddPrintOption(TPrintOption aOption, bool aChecked, TPrintOption aSubRadioButton) {
  if (aSubRadioButton == TPrintOption::proUndefined) {
    fPrintObjsAndOpts.Add(aOption, aChecked);
    return;
  }
  fPrintObjsAndOpts.Add(aOption, true);
  fPrintObjsAndOpts.AddSubOption(aOption, aSubRadioButton, aChecked, true);
}

void TPrint::AddPrintCustOption(TPrintOption aOption, bool aChecked, const std::string& aCustomSubOption) {
  if (aCustomSubOption.empty()) {
    fPrintObjsAndOpts.Add(aOption, aChecked);
    return;
  }
  fPrintObjsAndOpts.Add(aOption, aChecked);
  fPrintObjsAndOpts.AddCustOption(aOption, aCustomSubOption, aChecked);
}

void TPrint::SetEnabledPrintObjOpt(IPrintable* aObject, TPrintOption aOption, bool aEnabled) {
  if (aObject != nullptr) fPrintObjsAndOpts.AddSetEnabledObjOpt(aObject, aOption, aEnabled);
  else fPrintObjsAndOpts.Add(aOption, aEnabled);
}

bool TPrint::GetEnabledPrintObjOpt(IPrintable* aObject, TPrintOption aOption) const {
  return aObject != nullptr ? fPrintObjsAndOpts.GetEnabledObjOpt(aObject, aOption)
                            : fPrintObjsAndOpts.GetEnabledGlobOpt(aOption);
}

void TPrint::CopyInst(const TPrint& a) {
  Refresh = a.Refresh;
  Settings.CopyInst(a.Settings);
  GeneralTitle = a.GeneralTitle;
  // The working copy of the report options is previewed under the report's own title.
  DocumentTitle = a.DocumentTitle;
  DrawFrame = a.DrawFrame;
  DrawTitle = a.DrawTitle;
  DrawProgramVersion = a.DrawProgramVersion;
  DrawPageNumbers = a.DrawPageNumbers;
  SummaryPageNumber = a.SummaryPageNumber;
  ShowUnitsParams = a.ShowUnitsParams;
  StartDate = a.StartDate;
  EndDate = a.EndDate;
  // The report options offer the range within the data's dates, at the data's step: a copy without them would
  // offer no range at all.
  MinDate = a.MinDate;
  MaxDate = a.MaxDate;
  VarStepPr = a.VarStepPr;
  StepValuePr = a.StepValuePr;
  NDateSteps = a.NDateSteps;
  DatesOptions = a.DatesOptions;
  fPrintObjsAndOpts = a.fPrintObjsAndOpts;
}

bool TPrint::IsEqual(const TPrint& a) const {
  return Settings.IsEqual(&a.Settings) && GeneralTitle == a.GeneralTitle && DrawFrame == a.DrawFrame &&
         DrawTitle == a.DrawTitle && DrawProgramVersion == a.DrawProgramVersion && DrawPageNumbers == a.DrawPageNumbers &&
         SummaryPageNumber == a.SummaryPageNumber && ShowUnitsParams == a.ShowUnitsParams &&
         StartDate == a.StartDate && EndDate == a.EndDate && NDateSteps == a.NDateSteps &&
         DatesOptions == a.DatesOptions && fPrintObjsAndOpts.IsEqual(a.fPrintObjsAndOpts);
}

void TPrint::SetPrintObject(IPrintable* aObject, const TPrintOptions& aOptions) {
  fPrintObjsAndOpts.Clear();
  AddPrintObject(aObject, aOptions);
}

void TPrint::AddPrintObject(IPrintable* aObject, const TPrintOptions& aOptions) {
  fPrintObjsAndOpts.AddObjOpts(aObject, aOptions);
}

void TPrint::StoreOptions() {
  Settings.PrintedSections.clear();
  for (IPrintable* o : fPrintObjsAndOpts.GetObjects()) {
    // The object that holds the cover page decides it; the others have no say.
    if (fPrintObjsAndOpts.ContainsObjOpt(o, TPrintOption::proCoverPage))
      Settings.PrintCoverPage = fPrintObjsAndOpts.GetEnabledObjOpt(o, TPrintOption::proCoverPage);
    for (TPrintOption c : fPrintObjsAndOpts.GetEnabledObjOpts(o).Codes())
      Settings.PrintedSections.push_back(static_cast<int32_t>(c));
  }
}

// ---- geometry ----

void TPrint::InitDimPrn(double aPaperWidth, double aPaperHeight) {
  OrigXPage = OrigYPage = 0;
  DXmmPage = aPaperWidth;
  DYmmPage = aPaperHeight;
  fDimPixPr = kDevicePixelMm;
  DXPixPage = static_cast<int>(std::lround(DXmmPage / kDevicePixelMm));
  DYPixPage = static_cast<int>(std::lround(DYmmPage / fDimPixPr));
  fDimPixPr = DXmmPage / DXPixPage;  // the page's width in pixels is exact
  if (Canvas != nullptr) Canvas->FontDpi = kDeviceDpi;
}

int TPrint::XPix(double XOmm) const {
  const long v = std::lround(XOmm / fDimPixPr);
  return static_cast<int>(std::clamp<long>(v, 0, DXPixPage)) + OrigXPage;
}

int TPrint::YPix(double YOmm) const {
  const long v = std::lround(YOmm / fDimPixPr);
  return static_cast<int>(std::clamp<long>(v, 0, DYPixPage)) + OrigYPage;
}

double TPrint::SetScale(int WP, int HP, double DXSet, double DYSet, double DYTitre, double MaxScale) const {
  if (DXSet < 0) DXSet = -DXSet * (DXmmPage - MargeG - MargeD);
  if (DYSet < 0) DYSet = -DYSet * (DYmmPage - MargeH - MargeB);
  double r = MaxScale;
  if (DXSet > 0 && WP > 0) r = std::min(DXSet / (WP * 0.2646), r);
  if (DYSet > 0 && HP > 0) r = std::min(DYSet / (HP * 0.2646 + DYTitre), r);
  return r;
}

void TPrint::SetTabs(int Opt) {
  static constexpr std::array<std::array<double, 9>, 5> kPresets{{
      {2, 50, 70, 90, 110, 130, 150, 170, 190},
      {2, 72, 83, 84, 95, 158, 169, 170, 0},
      {2, 120, 132, 133, 158, 159, 0, 0, 0},
      {2, 93, 105, 106, 146, 158, 159, 0, 0},
      {2, 40, 51, 54, 60, 120, 145, 170, 0},
  }};
  if (Opt < 1 || Opt > 5) return;
  TabC.fill(0);
  for (size_t i = 0; i < 9; ++i) {
    const double t = kPresets[static_cast<size_t>(Opt - 1)][i];
    TabC[i] = t != 0 ? t + MargeG : 0;
  }
}

// ---- lines ----

// The line operations give the whole pen back (colour, width and style), the coloured ones as the black ones,
// which are these in black: a coloured line leaving its width and solid style to the caller's next figure would
// change that figure for no reason of its own.
void TPrint::ColorFrame(double X1, double X2, double Y1, double Y2, double Largmm, TPlotColor aColor) {
  const TCanvasPen old = Canvas->Pen;
  Canvas->Pen = {aColor, std::max(1, static_cast<int>(std::lround(Largmm / fDimPixPr))), TPenStyle::psSolid};
  const std::array<TPixPoint, 5> p{TPixPoint{XPix(X1), YPix(Y1)}, TPixPoint{XPix(X2), YPix(Y1)},
                                   TPixPoint{XPix(X2), YPix(Y2)}, TPixPoint{XPix(X1), YPix(Y2)},
                                   TPixPoint{XPix(X1), YPix(Y1)}};
  Canvas->Polyline(p);
  Canvas->Pen = old;
}

void TPrint::ColorHorLine(double X1, double X2, double Y, double Largmm, TPlotColor aColor) {
  const TCanvasPen old = Canvas->Pen;
  Canvas->Pen = {aColor, std::max(1, static_cast<int>(std::lround(Largmm / fDimPixPr))), TPenStyle::psSolid};
  Canvas->Line({XPix(X1), YPix(Y)}, {XPix(X2), YPix(Y)});
  Canvas->Pen = old;
}

void TPrint::ColorVerLine(double X, double Y1, double Y2, double Largmm, TPlotColor aColor) {
  const TCanvasPen old = Canvas->Pen;
  Canvas->Pen = {aColor, std::max(1, static_cast<int>(std::lround(Largmm / fDimPixPr))), TPenStyle::psSolid};
  Canvas->Line({XPix(X), YPix(Y1)}, {XPix(X), YPix(Y2)});
  Canvas->Pen = old;
}

void TPrint::LigneSepar(double NLavant, double NLapres) {
  YPos += NLavant * Interligne;
  LigneHor(MargeG, DXmmPage - MargeD, YPos, 0.3);
  YPos += NLapres * Interligne;
}

// ---- texts ----

void TPrint::SetFontType(tFontType aFontType) {
  const TFontRole r = FontRoleOf(aFontType);
  Canvas->Font = {kReportFontName, r.Size, r.Bold, false, r.Color};
  Canvas->FontDpi = kDeviceDpi;
}

double TPrint::TextWidthmm(std::string_view Texte) { return Canvas->TextWidth(Texte) * fDimPixPr; }
double TPrint::TextHeightmm(std::string_view Texte) { return Canvas->TextExtent(Texte).Height * fDimPixPr; }

void TPrint::TextOutPr(int PosH, std::string_view Str, bool aHighlight) {
  if (Str.empty() || Str == "@") return;
  const int size = Canvas->Font.Size;
  const bool bold = Canvas->Font.Bold;
  Canvas->Font.Bold = false;
  if (Str.front() == '@') {
    Canvas->Font.Bold = true;
    Str.remove_prefix(1);
    if (!Str.empty() && Str.front() == '@') {
      Canvas->Font.Size = static_cast<int>(std::lround(size * 1.2));
      Str.remove_prefix(1);
    }
  }
  if (!Str.empty()) {
    const TTextSize ext = Canvas->TextExtent(Str);
    int x = XPix(XPos);
    if (PosH == 1) x -= ext.Width / 2;
    else if (PosH == 2) x -= ext.Width;
    const int y = YPix(YPos);
    if (aHighlight) {
      const TCanvasBrush old = Canvas->Brush;
      Canvas->Brush = {kHighlight, TBrushStyle::bsSolid};
      Canvas->FillRect(x, y, x + ext.Width, y + ext.Height);
      Canvas->Brush = old;
    }
    Canvas->TransparentText = true;
    Canvas->TextOut(x, y, Str, 0);
    if (PosH == 0) XPos += ext.Width * fDimPixPr;
    else if (PosH == 1) XPos += ext.Width * fDimPixPr / 2;
  }
  Canvas->Font.Bold = bold;
  Canvas->Font.Size = size;
  Canvas->TransparentText = true;
}

void TPrint::TextOutPrLn(int PosH, std::string_view Str) {
  const double x = XPos;
  TextOutPr(PosH, Str, false);
  XPos = x;
  YPos += Interligne;
}

void TPrint::TextOutMultiLine(int aPosH, std::string_view aStr, double aInterline, bool aHighlight) {
  if (aStr.find('\n') == std::string_view::npos) {
    TextOutPr(aPosH, aStr, aHighlight);
    return;
  }
  const double x = XPos;
  size_t start = 0;
  while (start <= aStr.size()) {
    size_t end = aStr.find('\n', start);
    if (end == std::string_view::npos) end = aStr.size();
    XPos = x;
    TextOutPr(aPosH, TrimBlanks(aStr.substr(start, end - start)), aHighlight);
    YPos += aInterline;
    start = end + 1;
  }
  XPos = x;
}

void TPrint::TextOut2LignesPrLn(int PosH, std::string_view Str, double WidthAvail) {
  if (Str.empty()) return;
  if (WidthAvail <= 0) WidthAvail = DXmmPage - MargeD - XPos;
  const bool bold = Str.front() == '@';
  const double w = TextWidthmm(Str) * (bold ? 1.1 : 1.0);
  const size_t chars = Utf8Length(Str);
  const size_t n = w > 0 ? static_cast<size_t>(std::lround(chars * WidthAvail / w)) : chars;
  if (chars <= n) {
    TextOutPrLn(PosH, Str);
    return;
  }
  // Each line cut at its last blank within n characters (hard when it has none).
  const int width = static_cast<int>(std::max<size_t>(n, 1));
  int cut = 0;
  TextOutPrLn(PosH, TrimBlanks(CutLine(Str, 1, width, cut)));
  const std::string_view rest = Str.substr(Utf8PrefixBytes(Str, static_cast<size_t>(cut)));
  std::string second = std::string(TrimBlanks(NextCutLine(Str, 1, width, cut)));
  if (cut != 0) {
    // More than two lines' worth: the second ends in an ellipsis, so that the reader sees text was left out
    // rather than a sentence that seems to end there.
    int last = 0;
    second = std::string(TrimBlanks(CutLine(rest, 1, std::max(width - 1, 1), last))) + "\xE2\x80\xA6";
  }
  if (!second.empty()) TextOutPrLn(PosH, (bold ? "@" : "") + second);
}

std::string TPrint::Tr(std::string_view aKey, bool aCapital) const {
  return T(aKey, aCapital ? toCapital : 0, false, Language);
}

// ---- texts of the document ----

std::string TPrint::GetUniqueTextKey(const std::string& aKey) const {
  std::string key = aKey;
  int i = 0;
  while (fTexts.count(key) != 0) {
    if (i > 0) key = key.substr(0, key.find(';'));
    ++i;
    key += ";line" + std::to_string(i);
  }
  return key;
}

void TPrint::SendToDictionnary(const std::string& aKey, const std::string& aVal) {
  fTexts[GetUniqueTextKey(aKey)] = aVal;
}

bool TPrint::ContainsBlockValue(const std::string& aKey, const std::string& aBlockValue) const {
  const auto it = fTexts.find(aKey);
  return it != fTexts.end() && it->second == aBlockValue;
}

bool TPrint::Highlight(const std::string& aKey, const std::string& aValue) const {
  if (!ShowDifferences || ComparedPrint == nullptr) return false;
  // The key this text is about to get here, looked up among the compared report's texts.
  return !ComparedPrint->ContainsBlockValue(GetUniqueTextKey(aKey), aValue);
}

bool TPrint::HighlightHeader(const std::string& aKey, const std::string& aValue) {
  // Every page repeats its header: the text is kept once under its own key, and compared under that key whatever
  // the page (the two reports need not have as many pages).
  fTexts.emplace(aKey, aValue);
  return ShowDifferences && ComparedPrint != nullptr && !ComparedPrint->ContainsBlockValue(aKey, aValue);
}

// ---- pages ----

void TPrint::NewPageCanvas() {
  fPages.push_back(std::make_unique<TPageCanvas>(DXPixPage, DYPixPage, fMeasure));
  fPageSizesMm.emplace_back(DXmmPage, DYmmPage);
  fCurrent = PageCount();
  Canvas = fPages.back().get();
  Canvas->FontDpi = kDeviceDpi;
}

std::string TPrint::UniqueBookmark(const std::string& aSection) {
  std::string name = aSection;
  for (int k = 1; std::find(fSectionBookmarks.begin(), fSectionBookmarks.end(), name) != fSectionBookmarks.end(); ++k)
    name = aSection + "-" + std::to_string(k);
  fSectionBookmarks.push_back(name);
  return name;
}

void TPrint::AddDestination(const std::string& aName, double aYMm) {
  fDestinations.push_back({aName, fCurrent, aYMm});
}

int TPrint::AddPage(const std::string& aSection, const std::string& aGenTitle, bool aDrawPageNumber) {
  WriteLogMsg("Printing page " + aSection, "TPrint", "AddPage", ltNorm);
  InitDimPrn(210, 297);
  NewPageCanvas();
  DrawPageNumber.resize(fPages.size(), true);
  DrawPageNumber.back() = aDrawPageNumber;
  const std::string name = UniqueBookmark(aSection);
  fLastSection = name;
  AddDestination(name, 0);
  // The reader's outline shows the page's title; an untitled page that goes on with a titled section is listed as
  // that section's next page, and only another untitled page by its section's name.
  std::string outline = aGenTitle;
  if (!aGenTitle.empty()) {
    fContinuedTitle = aGenTitle;
    fContinuedPages = 1;
  } else if (!fContinuedTitle.empty()) {
    outline = fContinuedTitle + " (" + std::to_string(++fContinuedPages) + ")";
  } else {
    outline = name;
  }
  fOutlines.push_back({outline, 0, name});
  if (!aGenTitle.empty()) AddDestination(UniqueBookmark(aGenTitle), 0);
  PageProgress(!aGenTitle.empty() ? aGenTitle : GeneralTitle);
  XPos = MargeG;
  YPos = MargeH + Interligne / 2;
  DrawPageHeader();
  if (PageCount() == 1) SetTabs(1);
  return PageCount();
}

void TPrint::AddCoverPage(const std::string& aGenTitle) {
  WriteLogMsg("Printing cover page", "TPrint", "AddCoverPage", ltNorm);
  InitDimPrn(210, 297);
  NewPageCanvas();
  fCoverPageIndex = PageCount() - 1;
  // The cover keeps an entry too (its number follows the settings, not the entry): without it every later page's
  // flag would stand one place before its page and the wrong pages would go unnumbered.
  DrawPageNumber.resize(fPages.size(), true);
  fContinuedTitle.clear();
  if (!aGenTitle.empty()) {
    AddDestination(aGenTitle, 0);
    fOutlines.push_back({aGenTitle, 0, aGenTitle});
  }
  PageProgress(Tr("CoverPage"));
  XPos = MargeG;
  YPos = MargeH;
  YPosBegPrintArea = MargeH;
}

int TPrint::AddImagePage(const std::function<void(TPlotCanvas&)>& aDraw, const std::string& aSection,
                         double aPaperWidth, double aPaperHeight, bool aDrawPageNumber) {
  WriteLogMsg("Printing page " + aSection, "TPrint", "AddImagePage", ltNorm);
  InitDimPrn(aPaperWidth, aPaperHeight);
  NewPageCanvas();
  DrawPageNumber.resize(fPages.size(), true);
  DrawPageNumber.back() = aDrawPageNumber;
  const std::string name = UniqueBookmark(aSection);
  fLastSection = name;
  AddDestination(name, 0);
  fOutlines.push_back({GeneralTitle.empty() ? name : GeneralTitle, 0, name});
  fContinuedTitle.clear();
  PageProgress(GeneralTitle);
  if (aDraw) {
    const TCanvasPen pen = Canvas->Pen;
    const TCanvasBrush brush = Canvas->Brush;
    const TCanvasFont font = Canvas->Font;
    aDraw(*Canvas);
    Canvas->Pen = pen, Canvas->Brush = brush, Canvas->Font = font;
    Canvas->FontDpi = kDeviceDpi;
  }
  DrawProgramLogo(Interligne * 3 + 2 - 2);
  if (DrawProgramVersion) DrawVersionBlock();
  XPos = MargeG;
  YPos = MargeH;
  YPosBegPrintArea = MargeH;
  SetFontType(tFontType::ftBodyText);
  return PageCount();
}

void TPrint::GoToPage(int aPage) {
  if (aPage < 1 || aPage > PageCount()) return;
  fCurrent = aPage;
  // A page of another paper (a landscape picture page) brings its own geometry back.
  const auto [w, h] = fPageSizesMm[static_cast<size_t>(aPage - 1)];
  if (w != DXmmPage || h != DYmmPage) InitDimPrn(w, h);
  Canvas = fPages[static_cast<size_t>(aPage - 1)].get();
}

void TPrint::PrintResultMensHorTabs(IPrintable* aObj, const TPrintOptions& aOptions) {
  auto* printed = dynamic_cast<TTablePrint*>(aObj);
  auto* table = printed != nullptr ? dynamic_cast<TResultMensHorTab*>(&printed->Table()) : nullptr;
  if (table == nullptr) {
    if (aObj != nullptr) aObj->Print(*this, aOptions, nullptr);
    return;
  }
  printed->Layout(*this);
  if (PageCount() == 0) AddPage("Table", {}, true);
  TResultMensHorTab copy(table->TablMode, table->Varident, table->List(), table->Inputs());
  for (const auto& [first, count] : ResultTableSlices(table->NoColDeb, table->NoColEnd)) {
    copy.CopyInst(*table);
    copy.NoColDeb = first;
    copy.NoColEnd = first + count - 1;
    copy.PrtTypePosX = 1;
    XPos = 20;
    TTablePrint(copy).Print(*this, aOptions, nullptr);
  }
}

void TPrint::AddLink(double x1, double y1, double x2, double y2, const std::string& aDestination) {
  if (fCurrent < 1) return;
  fLinks.push_back({fCurrent, x1, y1, x2, y2, aDestination});
}

double TPrint::WrappedCentredLines(std::string_view aText, double aAvail, double aInterlineFactor, bool aHighlight) {
  const double w = TextWidthmm(aText);
  if (w <= aAvail || w <= 0) {
    TextOutPr(1, aText, aHighlight);
    return 1;
  }
  const auto n = static_cast<size_t>(std::lround(Utf8Length(aText) * aAvail / w));
  const std::vector<std::string> lines = WrapAtSpaces(aText, n, kUserTextMaxLines);
  const double x = XPos;
  for (const std::string& l : lines) {
    XPos = x;
    TextOutPr(1, l, aHighlight);
    YPos += aInterlineFactor * Interligne;
  }
  XPos = x;
  return static_cast<double>(lines.size());
}

void TPrint::DrawPageHeader() {
  if (!fFooterDateShown.empty()) {
    const double x = XPos, y = YPos;
    SetFontType(tFontType::ftBodyText);
    XPos = MargeG + 1.5;
    YPos = DYmmPage - MargeB - Interligne;
    TextOutPr(0, fFooterDateShown);
    XPos = x, YPos = y;
  }
  const double h = Interligne * 3 + 2;
  const double w = Interligne * 6 + 2;
  const double g = Interligne * 2;
  const double avail = DXmmPage - 2 * (w + g) - (MargeG + MargeD);
  double leftLow = MargeH;
  DrawProgramLogo(h - 2);
  if (Settings.HeaderShowLogo && !HeaderLogoFile.empty()) {
    // A missing or broken logo is left out of this document only (its pictures are read once, a failure kept as
    // none): the contact stays as the user set it, as a file gone for a moment (a drive or share not mounted) must
    // not cost the user the setting.
    if (const std::shared_ptr<const TPlotImage> logo = Picture(HeaderLogoFile, "MissingCorruptFilesInWKS", "PrintPage")) {
      // A wide logo fills the wide box, any other the box's height.
      const double r = static_cast<double>(logo->Width) / logo->Height;
      const double lw = r > 2 ? w - 2 : (h - 2) * r;
      const double lh = r > 2 ? (w - 2) / r : h - 2;
      const int x1 = XPix(DXmmPage - MargeD - lw), y1 = YPix(MargeH);
      const int x2 = XPix(DXmmPage - MargeD), y2 = YPix(MargeH + lh);
      // Every page holds its copy: the logo is kept at the size it is drawn.
      if (fHeaderLogo == nullptr) fHeaderLogo = std::make_shared<TPlotImage>(ShrinkPicture(*logo, x2 - x1, y2 - y1));
      DrawImage(Canvas, *fHeaderLogo, x1, y1, x2 - x1, y2 - y1, HeaderLogoFile);
    }
  }
  if (DrawProgramVersion) leftLow = DrawVersionBlock();
  YPos = MargeH;
  if (!ProjectName.empty()) {
    SetFontType(tFontType::ftBigHeaderTarvikBlue);
    XPos = DXmmPage / 2;
    const std::string text = Tr("Project_", true) + ": " + ProjectName;
    if (WrappedCentredLines(text, avail, 1.3, HighlightHeader("ProjectName", ProjectName)) > 1) YPos -= 0.3 * Interligne;
    else YPos += Interligne;
  }
  if (!VariantName.empty()) {
    YPos += 0.75 * Interligne;
    SetFontType(tFontType::ftSubHeaderTarvikBlue);
    XPos = DXmmPage / 2;
    const std::string text = Tr("Variant", true) + ": " + VariantName;
    if (WrappedCentredLines(text, avail, 1.1, HighlightHeader("VariantName", VariantName)) > 1) YPos -= 0.1 * Interligne;
    else YPos += Interligne;
  }
  YPos += 0.5 * Interligne;
  const int32_t d = Settings.FirstCommentDisplay;
  const std::string comment = d == 2 ? Settings.FirstCommentText : FirstCommentSource();
  // Without a text there is no line: a bare rule on every page would only push the content down.
  if ((d == 0 || d == 1 || d == 2) && !comment.empty()) {
    LigneHor(DXmmPage / 2 - 20, DXmmPage / 2 + 20, YPos, 0.2);
    YPos += 0.5 * Interligne;
    SetFontType(tFontType::ftTopUserText);
    XPos = DXmmPage / 2;
    if (WrappedCentredLines((Settings.FirstCommentBold ? "@" : "") + comment, avail, 0.9, false) <= 1)
      YPos += 0.9 * Interligne;
  } else {
    YPos += 0.5 * Interligne;
  }
  YPosBegPrintArea = std::max(YPos, leftLow);
  YPos = YPosBegPrintArea;
  XPos = MargeG;
  SetFontType(tFontType::ftBodyText);
}

void TPrint::DrawProgramLogo(double aHeight) {
  if (!DrawTarvikLogo) return;
  const std::string file = ProgramImageFile(kHeaderLogoFileName);
  std::error_code ec;
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return;
  tErrorRec failure;
  const std::shared_ptr<const TPlotImage> logo = Picture(file, "MissingCorruptFilesInTarvik", "AddPage", &failure);
  // The program's own file failing in no known way is the program's fault: the document ends with it.
  if (failure.ErrCode == efGEN_Err) Raise(failure);
  if (logo == nullptr || logo->Height <= 0) return;
  const double width = aHeight * logo->Width / logo->Height;
  const int x1 = XPix(MargeG), y1 = YPix(MargeH);
  const int x2 = XPix(MargeG + width), y2 = YPix(MargeH + aHeight);
  DrawImage(Canvas, ShrinkPicture(*logo, x2 - x1, y2 - y1), x1, y1, x2 - x1, y2 - y1, file);
}

void TPrint::PageProgress(const std::string& aTitle) {
  if (!fProgressOpen) return;
  std::string text = T("PrintingPageXX", {std::to_string(PageCount())});
  if (!aTitle.empty()) text += " \"" + aTitle + "\"";
  ProgressUpdate(0.5, {}, text);
}

double TPrint::DrawVersionBlock() {
  const double x = XPos, y = YPos;
  SetFontType(tFontType::ftTopUserText);
  XPos = MargeG;
  YPos = MargeH + Interligne * 3 + 2;  // under the program's logo box
  TextOutPr(0, std::string("@Tarvik V") + build_info::kVersion);
  if (!SimDateAndVersion.empty()) {
    XPos = MargeG;
    YPos += Interligne;
    SetFontType(tFontType::ftBodyText);
    TextOutMultiLine(0, SimDateAndVersion, 0.75 * Interligne, HighlightHeader("SimDateAndVersion", SimDateAndVersion));
    if (SimDateAndVersion.find('\n') == std::string::npos) YPos += Interligne;
  }
  const double low = YPos;
  XPos = x, YPos = y;
  return low;
}

void TPrint::DrawPageNumbersPass() {
  const int n = PageCount();
  for (int i = 1; i <= n; ++i) {
    GoToPage(i);
    const bool cover = i - 1 == fCoverPageIndex;
    if (cover && !Settings.CoverPageNumber) continue;
    if (!cover && static_cast<size_t>(i - 1) < DrawPageNumber.size() && !DrawPageNumber[static_cast<size_t>(i - 1)])
      continue;
    SetFontType(tFontType::ftBodyText);
    YPos = DYmmPage - MargeB - Interligne;
    XPos = DXmmPage - MargeD - 1.5;
    TextOutPr(2, Tr("Page", true) + " " + std::to_string(i) + "/" + std::to_string(n));
  }
}

namespace {
// The document's language on this thread for the time of a generation, given back on every way out.
class TPrintLanguageSwitch {
 public:
  explicit TPrintLanguageSwitch(tLanguage l) : fOn(l != lgNone) {
    if (fOn) SetLanguageTemporarily(l);
  }
  ~TPrintLanguageSwitch() {
    if (fOn) RevertLanguage();
  }
  TPrintLanguageSwitch(const TPrintLanguageSwitch&) = delete;
  TPrintLanguageSwitch& operator=(const TPrintLanguageSwitch&) = delete;

 private:
  bool fOn;
};
}  // namespace

std::string ProgramImageFile(std::string_view aName) {
  std::string folder;
  if (const TEnvManager* env = TEnvManager::Instance(); env != nullptr) folder = env->ImagesPath();
  if (folder.empty() && !RuntimeEnv().DataROPath.empty())
    folder = (std::filesystem::path(RuntimeEnv().DataROPath) / "Images").string();
  if (folder.empty()) return {};
  return (std::filesystem::path(folder) / aName).string();
}

std::string WrapPathAtDelimiters(const std::string& aPath, size_t aWidth) {
  std::string out, line;
  size_t start = 0;
  while (start < aPath.size()) {
    // Pieces end after a folder delimiter; a line takes pieces while it stays within aWidth.
    size_t end = aPath.find_first_of("/\\", start);
    end = end == std::string::npos ? aPath.size() : end + 1;
    const std::string piece = aPath.substr(start, end - start);
    if (!line.empty() && line.size() + piece.size() > aWidth) {
      out += line + "\n";
      line.clear();
    }
    line += piece;
    start = end;
  }
  return out + line;
}

std::string TPrint::FirstCommentSource() const {
  switch (Settings.FirstCommentDisplay) {
    case 0:
      return UserComment;
    case 1:
      return UserPerson;
    default:
      return {};
  }
}

void TPrint::SetUserContact(const TContact& aUser) {
  HeaderLogoFile = aUser.Logo;
  UserComment = aUser.Comment;
  UserPerson = aUser.Person;
}

std::shared_ptr<const TPlotImage> TPrint::Picture(const std::string& aName, std::string_view aBrokenKey,
                                                  std::string_view aMethod, tErrorRec* bFailure) {
  if (aName.empty()) return nullptr;
  if (const auto it = fPictures.find(aName); it != fPictures.end()) return it->second;
  std::shared_ptr<const TPlotImage>& slot = fPictures[aName];
  std::error_code ec;
  std::string path = aName;
  if (!std::filesystem::is_regular_file(path, ec)) {
    const std::string data = InitVar && !InitVar->DataPath.empty() ? InitVar->DataPath : ResolveSystemFolders().DataPath;
    path = (std::filesystem::path(data) / "UserImages" / aName).string();
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
  }
  if (PictureKindOfName(path) == tPictureKind::pkUnknown) {
    // A kind no reader knows is the program's limit, not the file's fault: logged, the page printed without it.
    const size_t dot = path.rfind('.');
    WriteLogMsg("Logo extension " + (dot == std::string::npos ? std::string() : path.substr(dot + 1)) +
                    " can not be handled",
                "TPrint", "PrintPage", ltErr);
    return nullptr;
  }
  auto image = std::make_shared<TPlotImage>();
  std::string why;
  tImageFileFailure failure = ifOther;
  bool read = false;
  tErrorRec rec;
  try {
    read = PictureReader ? PictureReader(path, *image, why, &failure) : ReadPictureFile(path, *image, why, &failure);
    // Logged as a file that could not be opened; the page is printed without the picture, the user told below.
    if (!read) rec = ImageFileExceptionError(std::ios_base::failure(why), failure, "TPrint", std::string(aMethod), path, true);
  } catch (const std::exception& e) {
    // A reader that fails in a way of no file and no image: its record (efGEN_Err) tells the caller so.
    rec = ImageFileExceptionError(e, ifOther, "TPrint", std::string(aMethod), path, true);
  }
  if (!read) {
    if (bFailure != nullptr) *bFailure = rec;
    const std::string wrapped = WrapPathAtDelimiters(path, 60);
    Warnings.push_back(aBrokenKey == kPictureBrokenKey ? wrapped + "\n\n" + T(aBrokenKey) : T(aBrokenKey, {wrapped}));
    return nullptr;
  }
  if (image->Height < 1) {
    WriteLogMsg("Logo " + path + ": can not load file as TGraphic", "TPrint", "PrintPage", ltErr);
    return nullptr;
  }
  // Nothing of the report draws a picture larger than the page: a larger one is kept at the page's size.
  *image = ShrinkPicture(*image, DXPixPage, DYPixPage);
  slot = std::move(image);
  return slot;
}

bool TPrint::DrawImage(TPlotCanvas* aCanvas, const TPlotImage& aImage, int aPosX, int aPosY, int aWidth, int aHeight,
                       const std::string& aImageName) {
  TPlotCanvas* canvas = aCanvas != nullptr ? aCanvas : Canvas;
  // The pictures reach here flattened onto white: the decoders blend a transparent part over white as they read
  // it, so what is drawn is the opaque picture stretched over the rectangle.
  const bool valid = aImage.Width > 0 && aImage.Height > 0 &&
                     aImage.Pixels.size() == static_cast<size_t>(aImage.Width) * static_cast<size_t>(aImage.Height);
  if (!valid) {
    const std::string why = T(kPictureBrokenKey);
    if (!aImageName.empty()) MessageBoxSafe(why + " - Can not load\n" + aImageName, T("Image", toCapital), kMbIconWarning);
    WriteLogMsg(why + " - Can not load " + aImageName, "TPrint", "DrawImage", ltWarn);
    return false;
  }
  if (canvas == nullptr || aWidth <= 0 || aHeight <= 0) return false;
  canvas->DrawImage(aPosX, aPosY, aPosX + aWidth, aPosY + aHeight, aImage);
  return true;
}

tErrorRec TPrint::Generate(TPlotCanvas* aMeasure) {
  tErrorRec er;
  const TPrintLanguageSwitch language(Language != lgNone ? Language : Settings.Lang);
  // Texts measured as they are drawn: without their control characters.
  fMeasureView = aMeasure != nullptr ? std::make_unique<TDrawableTextCanvas>(*aMeasure) : nullptr;
  fMeasure = fMeasureView.get();
  fPlaceholder = std::make_unique<TPageCanvas>(DXPixPage, DYPixPage, fMeasure);
  Canvas = fPlaceholder.get();
  fTexts.clear();
  fPages.clear();
  fPageSizesMm.clear();
  fSectionBookmarks.clear();
  fDestinations.clear();
  fOutlines.clear();
  fLinks.clear();
  DrawPageNumber.clear();
  Warnings.clear();
  fPictures.clear();
  fHeaderLogo.reset();
  fRaised = tErrorRec{};
  // Every page of a report says the day it was made, in the user's order of day and month.
  fFooterDateShown = !FooterDate.empty() ? FooterDate : DateStr(GetTDateNow(), "dd/mm/yy", ThreadGlobalVars().IsDateUS);
  fCoverPageIndex = -1;
  fCurrent = 0;
  Interligne = 4.23;
  MargeG = MargeH = 10;
  MargeD = MargeG;
  MargeB = MargeH;
  MargeBFixed = MargeB;
  fFormWidth = DXPixPage;
  // The shared progress window is the main thread's: a report laid out on another thread tells it nothing.
  fProgressOpen = fShowProgress && IsMainThread();
  const std::vector<IPrintable*> objects = fPrintObjsAndOpts.GetObjects();
  if (objects.empty()) AddPage("FirstPage", {}, true);
  for (IPrintable* o : objects) {
    if (fRaised.ErrCode != 0) break;
    fContinuedTitle.clear();  // each object's pages are its own
    TPrintOptions opts = fPrintObjsAndOpts.GetEnabledObjOpts(o);
    if (opts.Has(TPrintOption::proGlbNewPage)) AddPage("GlbNewPage", {}, true);
    PrintResultMensHorTabs(o, opts);
  }
  if (PageCount() == 0) AddPage("FirstPage", {}, true);
  fProgressOpen = false;
  if (DrawPageNumbers) DrawPageNumbersPass();
  if (fRaised.ErrCode != 0) er = fRaised;
  return er;
}

}  // namespace tarvik
