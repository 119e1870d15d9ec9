#pragma once
// The report options of a variant: the page-header line, logo and language, the loss diagram's unit and decimals,
// the monthly table's free columns, the weather-corrected PR plot, the system kind text, the variant's notes, the
// predefined plots (ticked for the report, ordered by drag and drop) and the cover page (project and variant
// names, client block, signature boxes, page number, picture or own text).
//   The dialog edits a working state (TReportOptionsSession); nothing outside it changes while it is open.
//   OK      writes into the project's report settings, the project's client and the variant only what the user
//           changed (an OK without a change writes nothing), then the variant's report is made again and shown in
//           the preview.
//   Cancel  (Escape, the close box) drops the working state: the settings, client and variant stay as they were.
// The notes and the cover page's own text are edited in the rich-text window.
#include <functional>
#include <memory>
#include <string>

#include "report/preview/report_options_model.h"
#include "ui/framework/form_anc.h"
#include "ui/report/report_options_rules.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace tarvik {
class TPrint;
}  // namespace tarvik

namespace tarvik::ui {

inline constexpr int kReportOptionsHelpTopic = 114;

inline constexpr int kRoFirstLineId = 104;  // 104 .. 107: the header line's source
inline constexpr int kRoFirstTextId = 108;
inline constexpr int kRoFirstBoldId = 109;
inline constexpr int kRoLogoId = 129;
inline constexpr int kRoEnergyUnitId = 134;
inline constexpr int kRoDecimalsId = 137;
inline constexpr int kRoLanguageId = 140;
inline constexpr int kRoKindCustomId = 201;
inline constexpr int kRoPRPlotId = 202;
inline constexpr int kRoColumnId = 204;  // 204 .. 207: columns 7 to 10
inline constexpr int kRoKindTextId = 210;
inline constexpr int kRoVariantNotesId = 220;
inline constexpr int kRoPrintClientId = 310;
inline constexpr int kRoClientSignatureId = 311;
inline constexpr int kRoUserSignatureId = 312;
inline constexpr int kRoPageNumberId = 315;
inline constexpr int kRoProjectCustomId = 331;
inline constexpr int kRoProjectNameId = 332;
inline constexpr int kRoVariantNameId = 342;
inline constexpr int kRoUserDesignationId = 351;
inline constexpr int kRoClientDesignationId = 352;
inline constexpr int kRoCoverTextId = 361;

// What the report is made of after OK, besides what the dialog edits.
struct TReportOptionsSource {
  const TProjet* Project = nullptr;
  std::string ProjectName;
  std::string VariantName;
};

class TReportOptionsForm : public TFormAnc {
 public:
  TReportOptionsForm(QWidget* aParent, const TReportOptionsTarget& aTarget, TReportOptionsSource aSource);
  ~TReportOptionsForm() override;

  // Whether the last OK changed the settings, the client or the variant (also through the report options opened
  // again from the preview it showed).
  bool ReportChanged() const { return fReportChanged; }
  // The report made after the last OK (null when none was made), handed over to the caller.
  std::unique_ptr<TVariantReportDocument> TakeReport() { return std::move(fReport); }
  // Opens on the cover page (the preview's cover page button).
  void ShowCoverPage();
  const TReportOptionsSession& Session() const { return fSession; }

  QTabWidget* Pages() const { return fPages; }
  QListWidget* PlotList() const { return fPlots; }

  // How the report made after OK is shown (the preview by default; tests write it instead). An error in making
  // it is told through the program's messages.
  std::function<void(TPrint&)> RunPreview;
  // How the notes and the cover text are edited (the rich-text window by default): false when cancelled.
  std::function<bool(std::vector<std::string>&)> EditRichText;

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  void OnAccepted() override;
  // Nothing outside the working state changes while the dialog is open: Cancel drops it.
  void RevertModel() override {}

 private:
  QWidget* BuildGeneralPage();
  QWidget* BuildReportPage();
  QWidget* BuildCoverPage();
  void FillColumnCombos();
  void FillPlotList();
  void OnPlotsMoved(int aFrom, int aTo);
  void EditNotes();
  void EditCoverText();
  void Refresh();

  TReportOptionsTarget fTarget;
  TReportOptionsSource fSource;
  TReportOptionsSession fSession;
  std::string fDefaultKind;
  bool fReportChanged = false;
  bool fFilling = false;
  std::unique_ptr<TVariantReportDocument> fReport;

  QTabWidget* fPages = nullptr;
  QLineEdit* fFirstText = nullptr;
  QComboBox* fLanguage = nullptr;
  QComboBox* fColumns[4] = {};
  QCheckBox* fKindCustom = nullptr;
  QLineEdit* fKindText = nullptr;
  QCheckBox* fProjectCustom = nullptr;
  QLineEdit* fProjectName = nullptr;
  QPushButton* fCoverTextBtn = nullptr;
  QListWidget* fPlots = nullptr;
};

}  // namespace tarvik::ui
