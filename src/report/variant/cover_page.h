#pragma once
// The cover page of a variant's report: version, report title, system type, project, variant, system kind,
// power and location, then a custom text (or the cover picture's place), and at the bottom the client and author
// columns with their signature boxes, as the report settings ask.
#include <string>

#include "report/document/print.h"

namespace tarvik {

class TContact;

class TCoverPage final : public IPrintable {
 public:
  TPrintOptions GetPrintOptions() const override { return {}; }
  std::string GetPrintTitle() const override { return {}; }
  void Print(TPrint& aPrint, const TPrintOptions& aOpt, TPrintBlock* aParentBlock) override;

  std::string SystemTypeStr, SystemPJNameStr, SystemVCNameStr, SystemKindStr, SystemPowerStr, SystemLocationStr;
  const TContact* User = nullptr;
  const TContact* Client = nullptr;

  // The program's logo of the cover page, installation data in the program's "Images" folder.
  static constexpr const char* kCoverLogoFileName = "Logo_Tarvik_75mm_600dpi.png";
  // Its path; empty when the program's folder is not known.
  static std::string ProgramLogoFile();

 private:
  void PrintHeader(TPrint& p);
  void PrintTitles(TPrint& p);
  void PrintContacts(TPrint& p);
  void PrintCoverImageOrText(TPrint& p, double aHeight);
};

}  // namespace tarvik
