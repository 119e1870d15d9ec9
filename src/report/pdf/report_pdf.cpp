#include "report/pdf/report_pdf.h"

// The qpdf headers without the deprecated pointer holder.
#define POINTERHOLDER_TRANSITION 4
#include <openssl/rand.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>
#undef POINTERHOLDER_TRANSITION

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>
#include <unistd.h>

#include "plot/qt/picture_backend.h"

namespace tarvik {

namespace {

constexpr int kDpi = 600;

// The 95 printable ASCII characters: a password of bytes that every reader encodes alike (31 of them hold
// over 200 bits).
constexpr std::string_view kPasswordAlphabet =
    " 0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";

std::string PdfDate() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "D:%Y%m%d%H%M%SZ", &tm);
  return buf;
}

struct TTempFolder {
  std::filesystem::path Path;
  ~TTempFolder() {
    std::error_code ec;
    if (!Path.empty()) std::filesystem::remove_all(Path, ec);
  }
};

double PointsOfPixels(int px) { return px * 72.0 / kDpi; }

}  // namespace

std::string NewOwnerPassword() {
  static_assert(kPasswordAlphabet.size() == 95);
  constexpr size_t kLength = 31;
  std::array<char, kLength> pw{};
  size_t k = 0;
  // Uniform draws: bytes at or above the largest multiple of the alphabet's size are thrown away.
  const unsigned n = static_cast<unsigned>(kPasswordAlphabet.size());
  const unsigned limit = 256 - 256 % n;
  while (k < kLength) {
    unsigned char buf[64];
    if (RAND_bytes(buf, sizeof buf) != 1) return {};
    for (unsigned char b : buf)
      if (b < limit && k < kLength) pw[k++] = kPasswordAlphabet[b % n];
  }
  return std::string(pw.data(), kLength);
}

TReportPdfResult WriteReportPdf(TPrint& aPrint, const std::string& aFileName) {
  TReportPdfResult r;
  std::string why;
  TPictureBackend* backend = PictureBackend(why);
  if (backend == nullptr) {
    r.Why = why;
    return r;
  }
  // The measuring canvas: a painter on a one-pixel image measures with the fonts the PDF pages are drawn with.
  TPictureRequest measureReq;
  measureReq.Format = TPictureFormat::pfPng;
  measureReq.Width = measureReq.Height = 1;
  measureReq.Dpi = kDpi;
  std::unique_ptr<TPictureDevice> measure = backend->Open(measureReq);
  if (!measure) {
    r.Why = "no canvas to measure the report's texts";
    return r;
  }
  const tErrorRec er = aPrint.Generate(&measure->Canvas());
  if (er.HasFatalError()) {
    r.Why = er.EMessage;
    return r;
  }

  const std::filesystem::path target = std::filesystem::absolute(aFileName);
  std::error_code ec;
  TTempFolder tmp;
  tmp.Path = target.parent_path() / (".tarvik-report-" + std::to_string(::getpid()) + "-" +
                                     std::to_string(reinterpret_cast<uintptr_t>(&aPrint)));
  if (!std::filesystem::create_directory(tmp.Path, ec)) {
    tmp.Path.clear();
    r.Why = "the folder " + target.parent_path().string() + " cannot be written";
    return r;
  }

  // Each page into a PDF page of its own.
  std::vector<std::string> pageFiles;
  for (int i = 1; i <= aPrint.PageCount(); ++i) {
    const TPageCanvas& page = aPrint.Page(i);
    TPictureRequest req;
    req.Format = TPictureFormat::pfPdf;
    req.FileName = (tmp.Path / ("page" + std::to_string(i) + ".pdf")).string();
    req.Width = page.Width();
    req.Height = page.Height();
    req.Dpi = kDpi;
    std::unique_ptr<TPictureDevice> dev = backend->Open(req);
    if (!dev) {
      r.Why = "the PDF page " + std::to_string(i) + " cannot be made";
      return r;
    }
    ReplayPage(page, dev->Canvas());
    if (!dev->End()) {
      r.Why = "the PDF page " + std::to_string(i) + " cannot be written";
      return r;
    }
    dev.reset();
    pageFiles.push_back(req.FileName);
  }

  const std::string password = NewOwnerPassword();
  if (password.empty()) {
    r.Why = "no random bytes for the document's password";
    return r;
  }
  const std::filesystem::path partial = tmp.Path / "report.pdf";
  try {
    QPDF out;
    out.emptyPDF();
    QPDFPageDocumentHelper outPages(out);
    std::vector<std::unique_ptr<QPDF>> sources;
    for (const std::string& f : pageFiles) {
      auto src = std::make_unique<QPDF>();
      src->processFile(f.c_str());
      for (QPDFPageObjectHelper& pg : QPDFPageDocumentHelper(*src).getAllPages()) outPages.addPage(pg, false);
      sources.push_back(std::move(src));
    }
    std::vector<QPDFPageObjectHelper> pages = outPages.getAllPages();
    // Pages of whole points, as the page size in device pixels gives them (A4: 595 x 842).
    for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
      const TPageCanvas& page = aPrint.Page(i + 1);
      pages[static_cast<size_t>(i)].getObjectHandle().replaceKey(
          "/MediaBox", QPDFObjectHandle::parse("[0 0 " + std::to_string(std::lround(PointsOfPixels(page.Width()))) +
                                               " " + std::to_string(std::lround(PointsOfPixels(page.Height()))) + "]"));
    }
    const auto pageHeightPt = [&](int page) { return std::lround(PointsOfPixels(aPrint.Page(page).Height())); };
    const auto destArray = [&](int page, double yMm) {
      QPDFObjectHandle a = QPDFObjectHandle::newArray();
      a.appendItem(pages[static_cast<size_t>(page - 1)].getObjectHandle());
      a.appendItem(QPDFObjectHandle::newName("/XYZ"));
      a.appendItem(QPDFObjectHandle::newInteger(0));
      a.appendItem(QPDFObjectHandle::newReal(pageHeightPt(page) - yMm / 25.4 * 72, 2));
      a.appendItem(QPDFObjectHandle::newNull());
      return a;
    };
    QPDFObjectHandle root = out.getRoot();
    // Named destinations, sorted by name as a name tree's leaf wants them.
    std::map<std::string, const TPrintDestination*> dests;
    for (const TPrintDestination& d : aPrint.Destinations()) dests.emplace(d.Name, &d);
    QPDFObjectHandle names = QPDFObjectHandle::newArray();
    for (const auto& [name, d] : dests) {
      names.appendItem(QPDFObjectHandle::newUnicodeString(name));
      names.appendItem(destArray(d->Page, d->YMm));
    }
    QPDFObjectHandle destTree = QPDFObjectHandle::newDictionary();
    destTree.replaceKey("/Names", names);
    QPDFObjectHandle namesDict = QPDFObjectHandle::newDictionary();
    namesDict.replaceKey("/Dests", out.makeIndirectObject(destTree));
    root.replaceKey("/Names", namesDict);
    // Outline entries, all of level 0, in page order.
    const std::vector<TPrintOutline>& ol = aPrint.Outlines();
    if (!ol.empty()) {
      QPDFObjectHandle outlines = out.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines >>"));
      std::vector<QPDFObjectHandle> items;
      for (const TPrintOutline& o : ol) {
        QPDFObjectHandle it = out.makeIndirectObject(QPDFObjectHandle::newDictionary());
        it.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(o.Title));
        it.replaceKey("/Parent", outlines);
        const auto d = dests.find(o.Destination);
        if (d != dests.end()) it.replaceKey("/Dest", destArray(d->second->Page, d->second->YMm));
        items.push_back(it);
      }
      for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) items[i].replaceKey("/Prev", items[i - 1]);
        if (i + 1 < items.size()) items[i].replaceKey("/Next", items[i + 1]);
      }
      outlines.replaceKey("/First", items.front());
      outlines.replaceKey("/Last", items.back());
      outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(items.size())));
      root.replaceKey("/Outlines", outlines);
      r.Outlines = static_cast<int>(items.size());
    }
    // Invisible links to the named destinations.
    for (const TPrintLink& l : aPrint.Links()) {
      if (l.Page < 1 || l.Page > static_cast<int>(pages.size())) continue;
      const double h = static_cast<double>(pageHeightPt(l.Page));
      const auto pt = [](double mm) { return mm / 25.4 * 72; };
      QPDFObjectHandle a = out.makeIndirectObject(QPDFObjectHandle::parse(
          "<< /Type /Annot /Subtype /Link /Border [0 0 0] /BS << /W 0 /S /U >> >>"));
      QPDFObjectHandle rect = QPDFObjectHandle::newArray();
      rect.appendItem(QPDFObjectHandle::newReal(pt(l.X1), 2));
      rect.appendItem(QPDFObjectHandle::newReal(h - pt(l.Y2), 2));
      rect.appendItem(QPDFObjectHandle::newReal(pt(l.X2), 2));
      rect.appendItem(QPDFObjectHandle::newReal(h - pt(l.Y1), 2));
      a.replaceKey("/Rect", rect);
      a.replaceKey("/Dest", QPDFObjectHandle::newUnicodeString(l.Destination));
      QPDFObjectHandle pg = pages[static_cast<size_t>(l.Page - 1)].getObjectHandle();
      if (!pg.getKey("/Annots").isArray()) pg.replaceKey("/Annots", QPDFObjectHandle::newArray());
      pg.getKey("/Annots").appendItem(a);
    }
    QPDFObjectHandle info = out.makeIndirectObject(QPDFObjectHandle::newDictionary());
    info.replaceKey("/Author", QPDFObjectHandle::newUnicodeString("Tarvik"));
    info.replaceKey("/Creator", QPDFObjectHandle::newUnicodeString("Tarvik"));
    info.replaceKey("/Producer", QPDFObjectHandle::newUnicodeString("Tarvik"));
    info.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(aPrint.DocumentTitle));
    info.replaceKey("/CreationDate", QPDFObjectHandle::newString(PdfDate()));
    out.getTrailer().replaceKey("/Info", info);

    QPDFWriter w(out, partial.c_str());
    w.setStaticID(false);
    // Print (high resolution), copy and extract, assemble; no changes, annotations or form filling.
    w.setR3EncryptionParametersInsecure("", password.c_str(), true, true, true, false, false, false, qpdf_r3p_full);
    w.write();
  } catch (const std::exception& e) {
    r.Why = std::string("the PDF file cannot be made: ") + e.what();
    return r;
  }
  std::filesystem::rename(partial, target, ec);
  if (ec) {
    r.Why = "the PDF file " + target.string() + " cannot be written: " + ec.message();
    return r;
  }
  r.Ok = true;
  r.Pages = aPrint.PageCount();
  return r;
}

}  // namespace tarvik
