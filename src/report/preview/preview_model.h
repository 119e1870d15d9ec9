#pragma once
// What the report preview decides, without its window: the bookmarks of a PDF document by page and by title,
// the page navigation of one document or of two documents kept aligned section by section (the compared report
// follows the main one through the titles of their bookmarks), the two-page mode, the page buttons, the zoom and
// the notice over a page whose section the other report lacks; and the order of the pages sent to a printer.
#include <cstdint>
#include <string>
#include <vector>

namespace tarvik {

struct TPdfBookmark {
  std::string Title;
  int PageNumber = 0;  // from 1
};

struct TPreviewDocument {
  int PageCount = 0;
  std::vector<TPdfBookmark> Bookmarks;  // in the document's order
};

// The first bookmark of a page (aKeep when the page has none).
TPdfBookmark BookmarkOfPage(const TPreviewDocument& aDoc, int aPage, const TPdfBookmark& aKeep = {});
// All bookmarks of a page, in the document's order.
std::vector<TPdfBookmark> BookmarksOfPage(const TPreviewDocument& aDoc, int aPage);
// The page of the first bookmark of that title; 0 when there is none.
int PageOfBookmark(const TPreviewDocument& aDoc, const TPdfBookmark& aBookmark);

class TPrint;

// The quarter turns of a page on the screen, clockwise.
enum class tPageRotation : uint8_t { ro0, ro90, ro180, ro270 };
// How the preview turns page aPage (from 1) of aPrint: a landscape page a quarter back (ro270), so that every page
// stands in the portrait shape; ro0 for a portrait page, without a report, and for a page outside the report.
tPageRotation GetPageRotation(const TPrint* aPrint, int aPage);

enum class TSectionNotice : uint8_t { snHidden, snOverCompared, snOverMain };

class TPreviewNavigator {
 public:
  static constexpr int kPageButtons = 15;

  explicit TPreviewNavigator(TPreviewDocument aMain);

  // Comparison with another report: on from both first pages, two-page mode off.
  void StartComparing(TPreviewDocument aCompared);
  void StopComparing() { fComparing = false; }
  bool Comparing() const { return fComparing; }
  void SetTwoPages(bool aOn);
  bool TwoPages() const { return fTwoPages; }

  void FirstPage();
  void LastPage();
  void NextPage();
  void PreviousPage();
  // A page button or the page dialog's answer: pages outside 1 .. page count change nothing.
  void GoToPage(int aPage);

  int MainPage() const { return fP; }
  int ComparedPage() const { return fC; }
  // The page shown at the right in two-page mode; 0 when none.
  int RightPage() const { return fTwoPages && fP < fMain.PageCount ? fP + 1 : 0; }
  bool PageButtonsVisible() const { return fMain.PageCount > 1; }
  int VisiblePageButtons() const { return fMain.PageCount < kPageButtons ? fMain.PageCount : kPageButtons; }
  // The pressed page button; 0 for none (pages beyond the fifteenth).
  int PressedPageButton() const { return fP <= kPageButtons ? fP : 0; }
  bool PreviousEnabled() const { return fP > 1; }
  bool NextEnabled() const { return fP < fMain.PageCount; }
  TSectionNotice SectionNotice() const;

 private:
  TPreviewDocument fMain, fCmp;
  bool fComparing = false;
  bool fTwoPages = false;
  int fP = 1, fC = 0;
};

// Zoom steps of the page width in screen pixels: 1.25 times, not beyond 4000 pixels in nor 200 out.
int ZoomInWidth(int aWidth);
int ZoomOutWidth(int aWidth);
// The page width that fits a page of aPageW x aPageH points into a page area of aAreaW x aAreaH pixels: as high as
// the area (aHeight), or as wide as it less 18 pixels for the vertical scroll bar; within the zoom's 200 to 4000
// pixels. aCurrent when the area or the page has no size. With aPagesAcross pages side by side, aSpacing pixels
// apart, a page fitted to the height is at most as wide as its share of the area's width.
int FittedPageWidth(bool aHeight, int aAreaW, int aAreaH, double aPageW, double aPageH, int aCurrent,
                    int aPagesAcross = 1, int aSpacing = 0);

// The preview's caption: the text of "Preview", and for a variant's report " - ", its file's extension upper-cased
// and its comment.
std::string PreviewCaption(const std::string* aVariantNomF, const std::string& aVariantComment);

// A file name chosen for the saved report: ".pdf" (in any case) kept, else appended.
std::string PdfFileNameOf(const std::string& aChosen);

// The pages sent to the printer for pages aFrom .. aTo in aCopies copies: collated, the range again and again;
// not collated, each page its copies in a row.
std::vector<int> PrintPageOrder(int aFrom, int aTo, int aCopies, bool aCollate);

}  // namespace tarvik
