#include "report/pdf/pdf_assembly.h"

#include "util/files/program_module.h"

// Programs that link the libqpdf assembler in define the entry themselves; in the others the weak reference stays
// null and the module is loaded.
extern "C" tarvik::TPdfAssembler* TarvikPdfAssembler(int aVersion) __attribute__((weak));

namespace tarvik {

TPdfAssembler* PdfAssembler(std::string& aWhy) {
  if (TarvikPdfAssembler != nullptr) return TarvikPdfAssembler(kPdfAssemblerVersion);
  return LoadedModuleObject<TPdfAssembler>(kPdfModuleName, kPdfAssemblerEntryName, "the PDF module",
                                           kPdfAssemblerVersion, aWhy);
}

}  // namespace tarvik
