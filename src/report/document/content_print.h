#pragma once
// Any object that describes its print-out as report content, as a printable object: its section on a page of its
// own, or, printed inside another object's block, into that block. Component, site, project and system prints go
// through it with the content builders of their own areas.
#include <functional>
#include <string>

#include "components/content/report_content.h"
#include "report/document/print_options.h"

namespace tarvik {

class TContentPrint final : public IPrintable {
 public:
  using TMakeContent = std::function<TReportBlockContent(const TPrintOptions&)>;

  TContentPrint(std::string aSection, std::string aTitle, TPrintOptions aDefaults, TMakeContent aMake)
      : fSection(std::move(aSection)), fTitle(std::move(aTitle)), fDefaults(aDefaults), fMake(std::move(aMake)) {}

  TPrintOptions GetPrintOptions() const override { return fDefaults; }
  std::string GetPrintTitle() const override { return fTitle; }
  // Without a parent block: a page of the section, the content's blocks as main blocks; with one: the content
  // goes into that block.
  void Print(TPrint& aPrint, const TPrintOptions& aOpt, TPrintBlock* aParentBlock) override;

 private:
  std::string fSection, fTitle;
  TPrintOptions fDefaults;
  TMakeContent fMake;
};

}  // namespace tarvik
