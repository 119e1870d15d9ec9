#pragma once
// The report as a PDF file: the document is laid out with the texts measured in the fonts the pages are drawn
// with, each page is replayed into a PDF page through the picture back end, then the pages are joined by the PDF
// module (pdf_assembly.h), which adds the outline entries (Unicode titles), the named destinations, the invisible links, the
// document information (author and creator "Tarvik") and the standard security handler: RC4 128-bit, anyone may
// open, print, copy and assemble; changing, annotating and form filling need the owner password, drawn at random
// for every file and kept nowhere.
#include <functional>
#include <string>

#include "report/document/print.h"
#include "util/core/error_rec.h"

namespace tarvik {

struct TReportPdfResult {
  bool Ok = false;
  std::string Why;  // what failed, when not Ok
  int Pages = 0;
  int Outlines = 0;  // level-0 outline entries
};

// Generates aPrint and writes it to aFileName. The file appears only complete: it is written beside its target
// under a temporary name and renamed; on failure nothing is left.
// aBeforeSave, when given, runs once the document is laid out, before its pages are written.
TReportPdfResult WriteReportPdf(TPrint& aPrint, const std::string& aFileName,
                                const std::function<void()>& aBeforeSave = {});

// The report's own temporary PDF (TPrint::FilePath), made only when needed (TPrint::NeedsGeneration): the file
// that stands is used as it is otherwise. A file of the name that cannot be deleted gives way to the first free
// name " (i).pdf" of the folder. Differences against aComparedPrint are highlighted when aShowDifferences. With
// aSavePath, a newly made file is copied there as the report's file name + ".pdf" (the first free " (i).pdf"
// when taken). A file that cannot be made is told in a box and returned as the error record.
tErrorRec PrintDocument(TPrint& bPrint, const std::string& aSavePath = {}, const TPrint* aComparedPrint = nullptr,
                        bool aShowDifferences = false);

// An owner password of 31 characters drawn uniformly with the system's random generator from the printable
// ASCII characters; empty when no random bytes could be drawn.
std::string NewOwnerPassword();

}  // namespace tarvik
