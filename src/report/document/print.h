#pragma once
// The report document (TPrint): its pages, each kept as a display list, the current page and drawing position in
// millimetres from the page's top-left corner, the page geometry at 600 pixels per inch, the fonts by role, the
// text primitives, the page header, the bookmarks, outline entries and links the PDF writer adds, the objects to
// print with their options, and the texts printed under their block keys (by which two reports are compared).
// Everything a generation needs is held here, per document: its language, energy unit and text dictionary, so two
// reports can be laid out at once on two threads.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/objects/contact.h"
#include "plot/engine/canvas.h"
#include "project/project/print_settings.h"
#include "report/document/page_canvas.h"
#include "report/document/print_options.h"
#include "util/core/error_rec.h"
#include "util/core/runtime_env.h"
#include "util/files/file_errors.h"
#include "util/text/date_type.h"
#include "util/text/units.h"

namespace tarvik {

class TTaggedObject;

enum class tFontType : uint8_t {
  ftCoverPageBigHeader, ftCoverPageMedHeader, ftCoverPageSmallHeader, ftBigHeader, ftBigHeaderTarvikBlue,
  ftSubHeader, ftSubHeaderTarvikBlue, ftTopUserText, ftMainBlockHeader, ftMiddleBlockHeader, ftSmallBlockHeader,
  ftBodyText
};

// The font family of every role: metric-compatible with Arial, and embedded in the PDF.
inline constexpr const char* kReportFontName = "Liberation Sans";

// A named place of the document (a bookmark): links and outline entries lead there.
struct TPrintDestination {
  std::string Name;
  int Page = 1;     // 1-based
  double YMm = 0;   // from the page's top
};
struct TPrintOutline {
  std::string Title;
  int Level = 0;
  std::string Destination;
};
// An invisible link over a rectangle of a page (mm from the page's top-left corner) to a destination.
struct TPrintLink {
  int Page = 1;
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  std::string Destination;
};

// The slices a table of columns c0 .. c1 too wide for a page is printed in: at most 13 columns first, the rest
// after; each slice as (first column, number of columns).
std::vector<std::pair<int, int>> ResultTableSlices(int c0, int c1);

// How many lines a text of the user's (a project's or variant's name or comment, the first comment line) takes at
// most where it is printed whole (the page header, the cover page); the rest is cut, the cut marked by an ellipsis.
// Printed without a bound, a comment of thousands of characters filled every page's header and ran the report to
// hundreds of pages.
inline constexpr size_t kUserTextMaxLines = 3;
// aText in lines of at most n characters (the last line at most n - 1 and an ellipsis when the text is cut), cut
// at the last space at or before n, at n characters (never inside a character) within a word longer than n; at
// most aMaxLines lines, the text cut behind the last one. aKeepQuoted: a space inside a part between double quotes
// is not cut at while a space outside one fits on the line.
std::vector<std::string> WrapAtSpaces(std::string_view aText, size_t n, size_t aMaxLines = SIZE_MAX,
                                      bool aKeepQuoted = false);

// A file's path cut after its folder delimiters into lines of at most aWidth characters (a longer folder name
// keeps a line of its own), for a message box.
std::string WrapPathAtDelimiters(const std::string& aPath, size_t aWidth);

class TPrint {
 public:
  explicit TPrint(std::string aFileName = {}, std::string aDocumentTitle = {});
  TPrint(const TPrint&) = delete;
  TPrint& operator=(const TPrint&) = delete;
  ~TPrint();

  // The options of another document, as a working copy the report options edit: its settings, titles, page
  // switches, dates and date choices, and its option list (the same objects). The pages are not copied.
  void CopyInst(const TPrint& aSource);
  // The same for another variant: when aVCalcul is a calculation variant and the source prints exactly one
  // object, itself a variant, the options go to aVCalcul instead (the source's enabled options that aVCalcul
  // offers, and the cover page when the source's settings print it and its variant had it).
  void CopyInst(const TPrint& aSource, IPrintable* aVCalcul);
  // Whether the options CopyInst copies are the same (the data's first and last dates and step are the data's,
  // not options).
  bool IsEqual(const TPrint& aSource) const;

  // ---- objects and options ----
  void SetPrintObject(IPrintable* aObject) { SetPrintObject(aObject, aObject ? aObject->GetPrintOptions() : TPrintOptions{}); }
  void SetPrintObject(IPrintable* aObject, const TPrintOptions& aOptions);
  void AddPrintObject(IPrintable* aObject, const TPrintOptions& aOptions);
  TPrtObjOptList& Options() { return fPrintObjsAndOpts; }
  // The global option aOption set to aChecked (added when absent); with aSubRadioButton, aOption is enabled and
  // gets that radio-button sub-option at aChecked.
  void AddPrintOption(TPrintOption aOption, bool aChecked, TPrintOption aSubRadioButton = TPrintOption::proUndefined);
  // The same with a custom sub-option of that name (none when empty).
  void AddPrintCustOption(TPrintOption aOption, bool aChecked, const std::string& aCustomSubOption);
  // An object's option (the global one without object) set, added when needed.
  void SetEnabledPrintObjOpt(IPrintable* aObject, TPrintOption aOption, bool aEnabled);
  bool GetEnabledPrintObjOpt(IPrintable* aObject, TPrintOption aOption) const;
  void ClearPrintOptions() { fPrintObjsAndOpts.Clear(); }
  // The setting PrintedSections from the option list: per object in order, the enabled codes ascending.
  void StoreOptions();

  // ---- document ----
  // Lays the document out anew: the pages of every registered object, then the page numbers. The measuring
  // canvas (null: fixed metrics) measures the texts as the final device will draw them.
  tErrorRec Generate(TPlotCanvas* aMeasure = nullptr);
  int PageCount() const { return static_cast<int>(fPages.size()); }
  const TPageCanvas& Page(int i) const { return *fPages[static_cast<size_t>(i - 1)]; }
  // Whether page i (from 1) is on landscape paper (wider than high); false outside the pages.
  bool PageLandscape(int i) const {
    if (i < 1 || i > static_cast<int>(fPageSizesMm.size())) return false;
    return fPageSizesMm[static_cast<size_t>(i - 1)].first > fPageSizesMm[static_cast<size_t>(i - 1)].second;
  }
  int CurrentPage() const { return fCurrent; }
  const std::vector<TPrintDestination>& Destinations() const { return fDestinations; }
  const std::vector<TPrintOutline>& Outlines() const { return fOutlines; }
  const std::vector<TPrintLink>& Links() const { return fLinks; }
  const std::map<std::string, std::string>& Texts() const { return fTexts; }
  const std::string& FileName() const { return fFileName; }

  // ---- the document's file (PrintDocument, report/pdf/report_pdf.h) ----
  // The temporary PDF: the report temporary folder, a new GUID of 32 hexadecimal digits, ".pdf"; deleted with
  // the report.
  const std::string& FilePath() const { return fFilePath; }
  const std::string& SecureFileName() const { return fSecureFileName; }
  void SetFilePath(std::string aPath) { fFilePath = std::move(aPath); }
  // Forces the next PrintDocument to lay the document out anew: the printed objects' content is not compared,
  // so a caller that changed one sets it.
  bool Refresh = false;
  // Whether the file must be made again: never made, the options changed since (IsEqual), the file gone, or
  // Refresh set.
  bool NeedsGeneration() const;
  // The options the file is being made from, remembered; Refresh cleared.
  void RememberGenerated();

  // ---- pages ----
  int AddPage(const std::string& aSection, const std::string& aGenTitle, bool aDrawPageNumber);
  void AddCoverPage(const std::string& aGenTitle);
  // A page of the given paper size (mm; landscape when wider than high) filled by a picture: aDraw draws it over
  // the whole page canvas. Only the program's version block is written over it; no project or variant line, no
  // footer date. Its section bookmark as AddPage makes it, its outline entry titled by GeneralTitle when set.
  // Returns the new page's number.
  int AddImagePage(const std::function<void(TPlotCanvas&)>& aDraw, const std::string& aSection, double aPaperWidth,
                   double aPaperHeight, bool aDrawPageNumber);
  void GoToPage(int aPage);
  // A month-by-hour result table printed in slices of at most 13 hour columns, each from 20 mm: aObj is the
  // table as a printable object (TTablePrint); any other object is printed as it prints itself.
  void PrintResultMensHorTabs(IPrintable* aObj, const TPrintOptions& aOptions);
  // The bookmark of the last section page added (its name made unique).
  const std::string& LastSectionBookmark() const { return fLastSection; }
  // A link over a rectangle of the current page.
  void AddLink(double x1, double y1, double x2, double y2, const std::string& aDestination);

  // ---- geometry (mm and device pixels) ----
  void InitDimPrn(double aPaperWidth, double aPaperHeight);
  int XPix(double XOmm) const;
  int YPix(double YOmm) const;
  double Xmm(int XPixel) const { return (XPixel - OrigXPage) * fDimPixPr; }
  double Ymm(int YPixel) const { return (YPixel - OrigYPage) * fDimPixPr; }
  double DimPixPr() const { return fDimPixPr; }
  double SetScale(int WP, int HP, double DXSet, double DYSet, double DYTitre, double MaxScale) const;
  // The margins, positions and pitch in device pixels; the right and bottom margins converted as widths.
  int MarginLeftPx() const { return XPix(MargeG); }
  int MarginRightPx() const { return XPix(MargeD); }
  int MarginTopPx() const { return YPix(MargeH); }
  int MarginBottomPx() const { return YPix(MargeB); }
  int YPosBegPrintPx() const { return YPix(YPosBegPrintArea); }
  int YPosPx() const { return YPix(YPos); }
  int InterlinePx() const { return YPix(Interligne); }
  // A font size scaled by the environment's font size factor.
  static int FontSize(int FSize);
  // A printed form (a dialog's page drawn in the report): its pixels are 640 screen pixels (at the screen scale)
  // over the printable width.
  double PixmmForm() const;
  int XPixForm(double aXmmPage) const;
  int YPixForm(double aYmmPage) const;
  double XmmPage(int aXPixForm) const { return MargeG + aXPixForm * PixmmForm(); }
  double YmmPage(int aYPixForm) const { return MargeH + aYPixForm * PixmmForm(); }
  // A length of screen pixels in mm.
  static double DimMm(int DimPixel);
  int FormWidth() const { return fFormWidth; }
  void SetFormWidth(int Value) { fFormWidth = Value; }
  void AdvanceLines(double NLines) { YPos += NLines * Interligne; }
  void CenterLine() { XPos = DXmmPage / 2; }
  void SetTabs(int Opt);

  // ---- lines ----
  void LigneHor(double X1, double X2, double Y, double Largmm) { ColorHorLine(X1, X2, Y, Largmm, kClBlack); }
  void LigneVer(double X, double Y1, double Y2, double Largmm) { ColorVerLine(X, Y1, Y2, Largmm, kClBlack); }
  void Cadre(double X1, double X2, double Y1, double Y2, double Largmm) { ColorFrame(X1, X2, Y1, Y2, Largmm, kClBlack); }
  void ColorFrame(double X1, double X2, double Y1, double Y2, double Largmm, TPlotColor aColor);
  void ColorHorLine(double X1, double X2, double Y, double Largmm, TPlotColor aColor);
  void ColorVerLine(double X, double Y1, double Y2, double Largmm, TPlotColor aColor);
  void LigneSepar(double NLavant, double NLapres);

  // ---- texts ----
  void SetFontType(tFontType aFontType);
  double TextWidthmm(std::string_view Texte);
  double TextHeightmm(std::string_view Texte);
  // PosH 0 left-aligned at XPos, 1 centred on it, 2 right-aligned ending at it. "@" bold, "@@" bold and 1.2 x.
  void TextOutPr(int PosH, std::string_view Str, bool aHighlight = false);
  void TextOutPrLn(int PosH, std::string_view Str);
  void TextOutMultiLine(int aPosH, std::string_view aStr, double aInterline, bool aHighlight = false);
  void TextOut2LignesPrLn(int PosH, std::string_view Str, double WidthAvail);
  // The text of a key in the document's language.
  std::string Tr(std::string_view aKey, bool aCapital = false) const;

  // ---- texts of the document, under their keys ----
  void SendToDictionnary(const std::string& aKey, const std::string& aVal);
  std::string GetUniqueTextKey(const std::string& aKey) const;
  // Asked of the compared report: it holds exactly that text under that (unique) key.
  bool ContainsBlockValue(const std::string& aKey, const std::string& aBlockValue) const;
  // With differences shown: the compared report lacks that text under the key it gets here.
  bool Highlight(const std::string& aKey, const std::string& aValue) const;
  // The same for a text of the page header (project, variant, simulation date), kept once for the other report.
  bool HighlightHeader(const std::string& aKey, const std::string& aValue);

  // ---- state read by blocks and objects ----
  TPlotCanvas* Canvas = nullptr;  // the current page
  int OrigXPage = 0, OrigYPage = 0;
  int DXPixPage = 0, DYPixPage = 0;
  double DXmmPage = 210, DYmmPage = 297;
  double Interligne = 4.23;
  double XPos = 0, YPos = 0;
  std::array<double, 10> TabC{};
  double MargeG = 10, MargeD = 10, MargeH = 10, MargeB = 10, MargeBFixed = 10;
  double YPosBegPrintArea = 0;

  TPrintSettings Settings;
  std::string GeneralTitle;
  std::string DocumentTitle;
  std::string SimDateAndVersion;
  std::string ProjectName;
  std::string VariantName;
  // Written at the bottom left of every page instead of the day's date, which a generation writes when it is empty.
  std::string FooterDate;
  // The user's own contact, as the header's first comment line and the cover page's author take it: its name
  // (FirstCommentDisplay 0) or its person (1).
  std::string UserComment, UserPerson;
  std::string FirstCommentSource() const;
  bool DrawProgramVersion = true;
  // Copied and compared with the report's options only: nothing of the report draws by them.
  bool DrawFrame = true, DrawTitle = true;
  // The program's small logo at the top left of every page (and over a picture page).
  bool DrawTarvikLogo = true;
  static constexpr const char* kHeaderLogoFileName = "Logo_Tarvik_small_600dpi.png";
  // The generation tells the shared progress window each page it adds; a caller that shows its own clears it.
  void DisableProgress() { fShowProgress = false; }
  bool ShowsProgress() const { return fShowProgress; }
  // Results in the energy unit of the settings (else the unit follows the yearly energy).
  bool ShowUnitsParams = false;
  bool DrawPageNumbers = true;
  std::vector<bool> DrawPageNumber;
  int SummaryPageNumber = -1;
  // The document's language (lgNone: the program's) and energy unit of its results.
  tLanguage Language = lgNone;
  tUnitIdent EnergyUnit = uiNone;
  int CoverPageIndex() const { return fCoverPageIndex; }

  // ---- the dates of a print of dated data (set by the printing object's caller) ----
  // The printed range, chosen in the report options within the data's first and last dates.
  TDate StartDate = kDefaultDate, EndDate = kDefaultDate;
  TDate MinDate = kDefaultDate, MaxDate = kDefaultDate;
  // The data's step (minutes, hours or days) and the number of such steps per printed value.
  tVarAcc VarStepPr = vaHour;
  int StepValuePr = 1;
  // The number of date units the range's fourth end choice runs over.
  int NDateSteps = 1;
  // The date choices the report options offer, a bit set: none at 0; bit 1 data by minutes (the range counted
  // in hours), bit 2 by hours (counted in days), bit 3 by days (counted in months); bit 4 the boxes that give back
  // the data's first and last dates.
  int DatesOptions = 0;

  const TPrint* ComparedPrint = nullptr;
  bool ShowDifferences = false;
  // The objects this report prints, its variant first (not owned): a report compared with this one draws its loss
  // diagram against this one's variant.
  std::vector<const TTaggedObject*> ObjectsToPrint;
  // Faults met while printing (a picture that cannot be read: its path and why), each reported once, for the
  // window that shows the report to tell.
  std::vector<std::string> Warnings;
  // The logo drawn at the top right of every page when the settings show it (HeaderShowLogo): the user's logo
  // file, bare (in the data folder's "UserImages") or with its folder; empty for none.
  std::string HeaderLogoFile;
  // The header's logo, comment line and author taken from the user's contact.
  void SetUserContact(const TContact& aUser);

  // ---- pictures ----
  // The picture of a file name, with its folder or bare (then in the data folder's "UserImages"), read once per
  // document: null for a missing file (nothing to tell) and for a broken or unknown picture, which goes to
  // Warnings once; the user's settings and contacts keep their names.
  // aBrokenKey: the text told for a broken file (an argument {1} takes its wrapped path; the default text follows it).
  static constexpr std::string_view kPictureBrokenKey = "ShdGroundImageInvalidImageFormat";
  // aMethod: the caller named in the log record of a broken file.
  // bFailure, when given, receives the record of a file that could not be read (untouched otherwise).
  std::shared_ptr<const TPlotImage> Picture(const std::string& aName, std::string_view aBrokenKey = kPictureBrokenKey,
                                            std::string_view aMethod = "SetImage", tErrorRec* bFailure = nullptr);
  // Draws a picture into the rectangle (aPosX, aPosY, aWidth x aHeight device pixels) of aCanvas (the page's when
  // null). A picture that cannot be drawn (empty or damaged) is told in a box naming aImageName when there is one,
  // logged, and skipped: false, and the caller goes on.
  bool DrawImage(TPlotCanvas* aCanvas, const TPlotImage& aImage, int aPosX, int aPosY, int aWidth, int aHeight,
                 const std::string& aImageName);
  // The reader of picture files. A reader failing in a way of no file or image kind (efGEN_Err) is refused as
  // the program's own fault; the default never does, another reader (a test's) may.
  std::function<bool(const std::string&, TPlotImage&, std::string&, tImageFileFailure*)> PictureReader;
  // An error that ends the document: the objects after the one printing stop, and Generate returns it (the
  // first one raised is kept).
  void Raise(const tErrorRec& aError) {
    if (fRaised.ErrCode == 0) fRaised = aError;
  }

 private:
  void NewPageCanvas();
  std::string UniqueBookmark(const std::string& aSection);
  void AddDestination(const std::string& aName, double aYMm);
  void DrawPageHeader();
  // The program's logo at the top left, aHeight mm high (nothing without the file or when switched off).
  void DrawProgramLogo(double aHeight);
  // The progress window's last text: the page count and the quoted title when there is one.
  void PageProgress(const std::string& aTitle);
  // The program's version and the simulation's date and version at the top left; returns the lowest ordinate.
  double DrawVersionBlock();
  double WrappedCentredLines(std::string_view aText, double aAvail, double aInterlineFactor, bool aHighlight);
  void DrawPageNumbersPass();

  std::string fFileName;
  std::string fSecureFileName;
  std::string fFilePath;
  std::unique_ptr<TPrint> fLastPrintCopy;
  std::string fLastSection;
  std::string fFooterDateShown;
  // The title of the last titled page and how many pages its section has run to: a page a block adds when it runs
  // past the page end is listed in the outline as that section's next page, not by its bookmark.
  std::string fContinuedTitle;
  int fContinuedPages = 0;
  std::map<std::string, std::shared_ptr<const TPlotImage>> fPictures;  // null: missing or broken
  tErrorRec fRaised;
  std::shared_ptr<const TPlotImage> fHeaderLogo;                      // at the size it is drawn
  std::map<std::string, std::string> fTexts;
  std::vector<std::unique_ptr<TPageCanvas>> fPages;
  std::vector<std::pair<double, double>> fPageSizesMm;  // each page's paper, for the geometry on going back to it
  std::vector<std::string> fSectionBookmarks;
  std::vector<TPrintDestination> fDestinations;
  std::vector<TPrintOutline> fOutlines;
  std::vector<TPrintLink> fLinks;
  TPrtObjOptList fPrintObjsAndOpts;
  TPlotCanvas* fMeasure = nullptr;
  std::unique_ptr<TDrawableTextCanvas> fMeasureView;
  std::unique_ptr<TPageCanvas> fPlaceholder;
  double fDimPixPr = 1.0;
  int fFormWidth = 0;
  int fCoverPageIndex = -1;
  int fCurrent = 0;
  bool fShowProgress = true;
  bool fProgressOpen = false;  // a generation on the main thread tells the progress window
};

// The report temporary folder: the user's local application data + "Tarvik" + "Temp", with a trailing delimiter
// (the system's temporary folder + "Tarvik" + "Temp" without a home).
std::string ReportTempFolder();
// A new GUID as 32 hexadecimal digits, upper case, without braces or dashes.
std::string NewGuidHex();

// The path of a picture of the program's own "Images" folder; empty when the program's folder is not known (the
// library used on its own).
std::string ProgramImageFile(std::string_view aName);

}  // namespace tarvik
