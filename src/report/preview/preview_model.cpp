#include "report/preview/preview_model.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "report/document/print.h"
#include "util/core/texts.h"
#include "util/files/path_utils.h"

namespace tarvik {

TPdfBookmark BookmarkOfPage(const TPreviewDocument& d, int aPage, const TPdfBookmark& aKeep) {
  for (const TPdfBookmark& b : d.Bookmarks)
    if (b.PageNumber == aPage) return b;
  return aKeep;
}

std::vector<TPdfBookmark> BookmarksOfPage(const TPreviewDocument& d, int aPage) {
  std::vector<TPdfBookmark> r;
  for (const TPdfBookmark& b : d.Bookmarks)
    if (b.PageNumber == aPage) r.push_back(b);
  return r;
}

int PageOfBookmark(const TPreviewDocument& d, const TPdfBookmark& aBookmark) {
  for (const TPdfBookmark& b : d.Bookmarks)
    if (b.Title == aBookmark.Title) return b.PageNumber;
  return 0;
}

TPreviewNavigator::TPreviewNavigator(TPreviewDocument aMain) : fMain(std::move(aMain)) {
  fP = fMain.PageCount > 0 ? 1 : 0;
}

void TPreviewNavigator::StartComparing(TPreviewDocument aCompared) {
  fCmp = std::move(aCompared);
  fComparing = true;
  fTwoPages = false;
  fP = std::min(1, fMain.PageCount);
  fC = std::min(1, fCmp.PageCount);
}

void TPreviewNavigator::SetTwoPages(bool aOn) {
  if (aOn && fComparing) return;  // two pages are not offered while comparing
  fTwoPages = aOn;
  // The left page is always odd.
  if (fTwoPages && fP % 2 == 0) fP = std::max(fP - 1, 0);
}

void TPreviewNavigator::FirstPage() {
  fP = std::min(1, fMain.PageCount);
  if (fComparing) fC = std::min(1, fCmp.PageCount);
}

void TPreviewNavigator::LastPage() {
  const int N = fMain.PageCount;
  if (fTwoPages && N % 2 == 0) {
    fP = std::max(N - 1, 0);
    return;
  }
  fP = N;
  if (fComparing) {
    const int g = PageOfBookmark(fCmp, BookmarkOfPage(fMain, N));
    fC = g > 0 ? g : fCmp.PageCount;
  }
}

void TPreviewNavigator::GoToPage(int aPage) {
  if (aPage < 1 || aPage > fMain.PageCount) return;
  int t = aPage;
  if (fTwoPages && t % 2 == 0) t -= 1;
  fP = t;
  if (fComparing) {
    const int g = PageOfBookmark(fCmp, BookmarkOfPage(fMain, t));
    fC = g > 0 ? g : fCmp.PageCount >= t ? t : fCmp.PageCount;
  }
}

void TPreviewNavigator::NextPage() {
  const int N = fMain.PageCount, M = fCmp.PageCount;
  if (N <= 0) return;
  if (fP >= N && (!fComparing || fC >= M)) return;
  if (fTwoPages && fP < N) {
    fP += fP < N - 1 ? 2 : 1;
    return;
  }
  if (fComparing && fC < M) {
    if (fP < N) {
      const TPdfBookmark A = BookmarkOfPage(fMain, fP + 1), B = BookmarkOfPage(fCmp, fC + 1);
      if (A.Title == B.Title) {
        ++fP, ++fC;
      } else if (PageOfBookmark(fCmp, A) >= fC + 1) {
        ++fC;
      } else {
        if (PageOfBookmark(fMain, B) < fP + 1) ++fC;
        ++fP;
      }
    } else {
      ++fC;
    }
    return;
  }
  if (fP < N) ++fP;
}

void TPreviewNavigator::PreviousPage() {
  if (fP <= 1 && fC <= 1) return;
  if (fTwoPages && fP > 1) {
    fP -= fP < 3 ? 1 : 2;
    return;
  }
  if (fComparing && fC > 1) {
    if (fP < 2) {
      --fC;
      return;
    }
    TPdfBookmark A = BookmarkOfPage(fMain, fP), B = BookmarkOfPage(fCmp, fC);
    const auto both = [this] { --fP, --fC; };
    if (A.Title != B.Title) {
      const int ga = PageOfBookmark(fCmp, A), gb = PageOfBookmark(fMain, B);
      if (ga > 0 && ga < fC) --fC;
      else if (gb > 0 && gb < fP) --fP;
      else both();
      return;
    }
    A = BookmarkOfPage(fMain, fP - 1, A);
    B = BookmarkOfPage(fCmp, fC - 1, B);
    if (A.Title == B.Title) {
      both();
      return;
    }
    for (const TPdfBookmark& e : BookmarksOfPage(fMain, fP - 1))
      if (PageOfBookmark(fCmp, e) == fP - 1) {
        both();
        return;
      }
    const int ga = PageOfBookmark(fCmp, A), gb = PageOfBookmark(fMain, B);
    if (ga > 0 && ga < fC - 1) --fC;
    else if (gb > 0 && gb < fP - 1) --fP;
    else both();
    return;
  }
  if (fP > 1) --fP;
}

TSectionNotice TPreviewNavigator::SectionNotice() const {
  if (!fComparing) return TSectionNotice::snHidden;
  const TPdfBookmark A = BookmarkOfPage(fMain, fP), B = BookmarkOfPage(fCmp, fC);
  if (A.Title == B.Title) return TSectionNotice::snHidden;
  for (const TPdfBookmark& e : BookmarksOfPage(fMain, fP))
    if (PageOfBookmark(fCmp, e) == fP) return TSectionNotice::snHidden;
  return PageOfBookmark(fMain, B) != 0 || PageOfBookmark(fCmp, A) < 1 ? TSectionNotice::snOverCompared
                                                                      : TSectionNotice::snOverMain;
}

int ZoomInWidth(int w) { return w >= 4000 ? w : static_cast<int>(std::lround(w * 1.25)); }
int ZoomOutWidth(int w) { return w <= 200 ? w : static_cast<int>(std::lround(w / 1.25)); }

int FittedPageWidth(bool aHeight, int aAreaW, int aAreaH, double aPageW, double aPageH, int aCurrent,
                    int aPagesAcross, int aSpacing) {
  if (aPageW <= 0 || aPageH <= 0 || (aHeight ? aAreaH : aAreaW) <= 18) return aCurrent;
  double w = aHeight ? aAreaH * aPageW / aPageH : aAreaW - 18.0;
  // Pages shown side by side (two pages, a comparison) fitted to the height stay whole across too: on a screen
  // wider than high the height alone would push the right page out of sight.
  if (aHeight && aPagesAcross > 1)
    w = std::min(w, (aAreaW - static_cast<double>(aPagesAcross - 1) * aSpacing) / aPagesAcross);
  return std::clamp(static_cast<int>(std::lround(w)), 200, 4000);
}

std::string PreviewCaption(const std::string* aVariantNomF, const std::string& aVariantComment) {
  std::string caption = T("Preview");
  if (aVariantNomF == nullptr) return caption;
  std::string ext = ExtensionFich(*aVariantNomF);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return caption + " - " + ext + " " + aVariantComment;
}

std::string PdfFileNameOf(const std::string& aChosen) {
  if (aChosen.size() >= 4) {
    std::string ext = aChosen.substr(aChosen.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".pdf") return aChosen;
  }
  return aChosen + ".pdf";
}

std::vector<int> PrintPageOrder(int aFrom, int aTo, int aCopies, bool aCollate) {
  std::vector<int> r;
  if (aFrom < 1 || aTo < aFrom || aCopies < 1) return r;
  if (aCollate) {
    for (int c = 0; c < aCopies; ++c)
      for (int p = aFrom; p <= aTo; ++p) r.push_back(p);
  } else {
    for (int p = aFrom; p <= aTo; ++p)
      for (int c = 0; c < aCopies; ++c) r.push_back(p);
  }
  return r;
}

tPageRotation GetPageRotation(const TPrint* aPrint, int aPage) {
  if (aPrint == nullptr || aPage < 1 || aPage > aPrint->PageCount()) return tPageRotation::ro0;
  return aPrint->PageLandscape(aPage) ? tPageRotation::ro270 : tPageRotation::ro0;
}

}  // namespace tarvik
