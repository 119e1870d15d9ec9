#include "report/pdf/report_pdf.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>
#include <unistd.h>

#include "plot/qt/picture_backend.h"
#include "report/pdf/pdf_assembly.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/files/file_errors.h"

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

// Bytes from the kernel's cryptographic generator (getrandom waits only until it is first seeded, at boot); false
// when it fails.
bool RandomBytes(unsigned char* bBuf, size_t aSize) {
  size_t got = 0;
  while (got < aSize) {
    const ssize_t n = getrandom(bBuf + got, aSize - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    got += static_cast<size_t>(n);
  }
  return true;
}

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
    if (!RandomBytes(buf, sizeof buf)) return {};
    for (unsigned char b : buf)
      if (b < limit && k < kLength) pw[k++] = kPasswordAlphabet[b % n];
  }
  return std::string(pw.data(), kLength);
}

TReportPdfResult WriteReportPdf(TPrint& aPrint, const std::string& aFileName,
                                const std::function<void()>& aBeforeSave) {
  TReportPdfResult r;
  std::string why;
  TPictureBackend* backend = PictureBackend(why);
  TPdfAssembler* assembler = backend != nullptr ? PdfAssembler(why) : nullptr;
  if (assembler == nullptr) {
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
  if (aBeforeSave) aBeforeSave();

  const std::filesystem::path target = std::filesystem::absolute(aFileName);
  std::error_code ec;
  TTempFolder tmp;
  // Reports killed on the way left their work folders here: those go now that the folder is written again.
  RemoveStaleSaveTemporaries(target.parent_path().string());
  tmp.Path = target.parent_path() /
             SaveWorkFolderName("report", std::to_string(reinterpret_cast<uintptr_t>(&aPrint)));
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
  TPdfAssembly doc;
  doc.PageFiles = pageFiles;
  const auto pageHeightPt = [&](int page) { return std::lround(PointsOfPixels(aPrint.Page(page).Height())); };
  // Pages of whole points, as the page size in device pixels gives them (A4: 595 x 842).
  for (int i = 1; i <= aPrint.PageCount(); ++i)
    doc.PageSizes.emplace_back(std::lround(PointsOfPixels(aPrint.Page(i).Width())), pageHeightPt(i));
  const auto pt = [](double mm) { return mm / 25.4 * 72; };
  for (const TPrintDestination& d : aPrint.Destinations())
    if (d.Page >= 1 && d.Page <= aPrint.PageCount())
      doc.Destinations.push_back({d.Name, d.Page, static_cast<double>(pageHeightPt(d.Page)) - pt(d.YMm)});
  for (const TPrintOutline& o : aPrint.Outlines()) doc.Outlines.push_back({o.Title, o.Destination});
  for (const TPrintLink& l : aPrint.Links()) {
    if (l.Page < 1 || l.Page > aPrint.PageCount()) continue;
    const double h = static_cast<double>(pageHeightPt(l.Page));
    doc.Links.push_back({l.Page, pt(l.X1), h - pt(l.Y2), pt(l.X2), h - pt(l.Y1), l.Destination});
  }
  doc.Title = aPrint.DocumentTitle;
  doc.Author = "Tarvik";
  doc.CreationDate = PdfDate();
  doc.OwnerPassword = password;
  doc.OutputFile = partial.string();
  const TPdfAssemblyResult joined = assembler->Assemble(doc);
  if (!joined.Ok) {
    r.Why = joined.Why;
    return r;
  }
  r.Outlines = joined.Outlines;
  std::filesystem::rename(partial, target, ec);
  if (ec) {
    r.Why = "the PDF file " + target.string() + " cannot be written: " + ec.message();
    return r;
  }
  r.Ok = true;
  r.Pages = aPrint.PageCount();
  return r;
}

namespace {

// The first name aStem + " (i).pdf" of the folder (i from 1) that no file holds; empty once i reaches 1000.
std::string FreeNumberedName(const std::string& aFolder, const std::string& aStem) {
  std::error_code ec;
  for (int i = 1; i < 1000; ++i) {
    const std::string candidate = (std::filesystem::path(aFolder) / (aStem + " (" + std::to_string(i) + ").pdf")).string();
    if (!std::filesystem::exists(candidate, ec)) return candidate;
  }
  return {};
}

void TellWritePdfFailed() {
  MessageBoxSafe(T("PrintWritePDFFailed"), T("Error"), kMbOK | kMbIconWarning);
}

}  // namespace

tErrorRec PrintDocument(TPrint& bPrint, const std::string& aSavePath, const TPrint* aComparedPrint,
                        bool aShowDifferences) {
  tErrorRec result;
  WriteLogMsg("Printing document: " + bPrint.FilePath(), "TPrint", "PrintDocument", ltNorm);
  if (!bPrint.NeedsGeneration()) return result;
  bPrint.RememberGenerated();
  // The shared progress window is the main thread's; the generation tells it each page it adds.
  const bool progress = bPrint.ShowsProgress() && IsMainThread();
  if (progress) ProgressStart(T("GeneratingDocument"), T("GeneratingDocumentPleaseWait"), T("GeneratingDocument"), 0);
  // The document's language and energy unit are the report's own (TPrint::Language, EnergyUnit, taken by the
  // generation): nothing process-wide is switched, so a report laid out on another thread changes nothing here.
  std::error_code ec;
  const std::filesystem::path file = bPrint.FilePath();
  if (std::filesystem::exists(file, ec)) {
    if (std::filesystem::remove(file, ec))
      WriteLogMsg("File " + file.string() + " correctly deleted", "TPrint", "PrintDocument", ltNorm);
    else
      WriteLogMsg("File " + file.string() + " can not be deleted", "TPrint", "PrintDocument", ltErr);
  }
  bPrint.ComparedPrint = aComparedPrint;
  bPrint.ShowDifferences = aShowDifferences;
  const std::string folder = file.parent_path().string();
  std::filesystem::create_directories(folder, ec);
  if (std::filesystem::exists(file, ec)) {
    const std::string free = FreeNumberedName(folder, bPrint.SecureFileName());
    if (free.empty()) {
      TellWritePdfFailed();
      WriteLogMsg("PDF print failed", "TPrint", "PrintDocument", ltErr);
    } else {
      bPrint.SetFilePath(free);
    }
  }
  const auto saving = [&] {
    if (progress) ProgressUpdate(0.9, {}, T("SavingFile") + " ...");
    WriteLogMsg("Saving PDF " + bPrint.FilePath(), "TPrint", "PrintDocument", ltNorm);
  };
  const TReportPdfResult written = WriteReportPdf(bPrint, bPrint.FilePath(), saving);
  if (!written.Ok) {
    result = FileExceptionError(std::ios_base::failure(written.Why), "TPrint", "PrintDocument", bPrint.FilePath(),
                                true);
    MessageBoxSafe(T("PrintPDFCreateFailed", {bPrint.FilePath()}), T("Error"), kMbOK | kMbIconError);
    // Errors cross modules as values: a generic error (efGEN_Err) goes back to the caller in the record, as the
    // others do, instead of being raised.
  }
  if (!aSavePath.empty() && result.HasNoErrorOrWarning()) {
    std::string target = (std::filesystem::path(aSavePath) / (bPrint.FileName() + ".pdf")).string();
    if (std::filesystem::exists(target, ec)) target = FreeNumberedName(aSavePath, bPrint.FileName());
    if (target.empty()) TellWritePdfFailed();
    else std::filesystem::copy_file(bPrint.FilePath(), target, std::filesystem::copy_options::none, ec);
  }
  if (progress) ProgressEnd();
  return result;
}

}  // namespace tarvik
