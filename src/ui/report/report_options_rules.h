#pragma once
// What the report options dialog reads and writes, without its window: the state it edits taken from the project's
// report settings, the project's client, the user's contact and the variant; and that state written back on OK,
// field by field and only where it differs from what the dialog opened on, so that an OK without a change writes
// nothing (a default kind text shown for a variant whose kind is not custom stays a default, never stored).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "report/preview/report_options_model.h"
#include "simvars/var_ident.h"

namespace tarvik {
class TVCalcul;
class TPrintSettings;
class TClient;
class TPrint;
class TProjet;
}  // namespace tarvik

namespace tarvik::ui {

// The objects the dialog edits; Variant and Client may be null (a report without a variant, a project without a
// client).
struct TReportOptionsTarget {
  TPrintSettings* Settings = nullptr;
  TVCalcul* Variant = nullptr;
  TClient* Client = nullptr;
  const TClient* User = nullptr;
};

// What the report is made of after OK, besides what the dialog edits; Document, for the print of an object (no
// variant), is the document the dialog edits the settings of.
struct TReportOptionsSource {
  const TProjet* Project = nullptr;
  std::string ProjectName;
  std::string VariantName;
  TPrint* Document = nullptr;
};

TReportOptionsState ReportOptionsStateOf(const TReportOptionsTarget& aTarget);

// The free columns 7 to 10 of the variant's monthly table as its system kind has them by default (names of the
// variables, "viNone" for none, and for a variable the variant's results do not hold).
std::array<std::string, 4> DefaultTableColumns(TVCalcul& aVariant);
// The variables offered for the free columns, none first: those of the monthly tables of the variant's kind, then
// aColumns' own, each once, and only those the variant's results hold (a column given a variable its run does not
// compute printed nothing); all of them while the variant holds no results.
std::vector<TVarIdent> OfferedTableColumns(TVCalcul& aVariant, const std::array<std::string, 4>& aColumns);

// The kind text shown for a variant whose kind is not custom: the label of its system kind.
std::string DefaultKindText(const TVCalcul& aVariant);

// The cover names the dialog shows for a variant: a project or variant name not made the user's own is the
// project's name or "Variant", ":  " and the comment.
void SetCoverNameDefaults(TReportOptionsState& bState, const std::string& aProjectName, const std::string& aProjectComment,
                          const std::string& aVariantComment);
// An empty author or client designation takes its default title.
void SetCoverDesignationDefaults(TPrintSettings& bSettings);
// The page header's own line as its source gives it (aDisplay: 0 the company of the user's contact, 1 its person,
// 2 the text typed, 3 none): aText for 2.
std::string HeaderTextFor(int aDisplay, const std::string& aText, const TClient& aUser);

// The variant's notes as one text (a line feed between lines) and back.
std::string NotesText(const std::vector<std::string>& aLines);
std::vector<std::string> NotesLines(const std::string& aText);

// Writes into the target what the dialog changed (aEntry: the state at opening, aWork: the state on OK); answers
// whether the report is to be made again.
bool ApplyReportOptions(const TReportOptionsState& aEntry, const TReportOptionsState& aWork,
                        const TReportOptionsTarget& bTarget);

// The variant's report as the preview shows it after OK: a copy of the variant simulated in memory (the variant and
// its files stay as they are), its report laid out with the project's report settings. What the report reads lives here as long as the
// document.
class TVariantReportDocument {
 public:
  TVariantReportDocument();
  ~TVariantReportDocument();
  // aProjectName names the project on the report. Answers why no document was made (the variant cannot be
  // simulated, the run failed), empty when it was.
  // aSettings (null: the project's) are the report settings laid out with: a report compared with another one is
  // laid out with that one's settings, so that both hold the same sections in the same order.
  std::string Make(const TVCalcul& aVariant, const TProjet* aProject, const std::string& aProjectName,
                 const std::string& aVariantName, const TPrintSettings* aSettings = nullptr);
  TPrint* Print() const;
  // The simulated copy the report shows (its run's warnings and errors); null before a Make succeeded.
  const TVCalcul* Variant() const;

 private:
  struct TParts;
  std::unique_ptr<TParts> fParts;
};

// A variant file of any project read with its own project (the project file of the same name in its folder), as
// the report of another variant is compared with the current one. Answers why it could not be read (empty when
// it was).
struct TComparedVariant {
  std::shared_ptr<TProjet> Project;
  std::unique_ptr<TVCalcul> Variant;
  TComparedVariant();
  TComparedVariant(TComparedVariant&&) noexcept;
  TComparedVariant& operator=(TComparedVariant&&) noexcept;
  ~TComparedVariant();
};
std::string ReadComparedVariant(const std::string& aVariantPath, TComparedVariant& bRead);

}  // namespace tarvik::ui
