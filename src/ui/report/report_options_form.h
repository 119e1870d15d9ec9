#pragma once
// The report options: which sections print (the "Section" tree, the variant's predefined plots among them, ticked
// and dragged to their order; the last ticked section stays ticked), the page-header line, logo and language, the
// loss diagram's unit and decimals, the monthly table's free columns, the weather-corrected PR plot, the system
// kind text, the variant's notes, and the cover page (project, variant and kind texts, the author's and client's
// lines, logos, designations and signature boxes, the cover picture or own text, the page number) beside its live
// preview. A document titled "Circuit" (the single-line diagram's print) gets the general page's logo alone; a
// print of dated data gets the range it prints (start and end within the data's dates, the end also as one or two
// date units or a number of them after the start, the data's first and last dates given back by their boxes).
//   The dialog edits a working state (TReportOptionsSession) and working copies of the project's client and of
//   the user's own contact; nothing outside them changes while it is open (a picture chosen is copied into the
//   user images folder, where it stays).
//   OK      writes into the project's report settings, the project's client, the user's contact (the settings
//           file) and the variant only what the user changed (an OK without a change writes nothing), then the
//           variant's report is made again and shown in the preview.
//   Set as default  keeps the settings as the user's defaults for new reports (the preferences file); the dialog
//           stays open.
//   Cancel  (Escape, the close box) drops the working state: the settings, contacts and variant stay as they were.
// The print of an object is edited as a working copy of its whole document (its settings, sections and range):
// OK copies it back when it differs, which makes the print again; Cancel drops it.
// The notes and the cover page's own text are edited in the rich-text window, the contacts in the contact dialog,
// a client loaded from the stored clients.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "report/preview/report_options_model.h"
#include "ui/framework/form_anc.h"
#include "ui/report/report_options_rules.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarvik {
class TContact;
class TPrint;
class TVCalcul;
class TVariantPrint;
struct TVariantPrintInputs;
}  // namespace tarvik

namespace tarvik::ui {

inline constexpr int kReportOptionsHelpTopic = 114;
inline constexpr int kReportClipboardHelpTopic = 105;

inline constexpr int kRoFirstLineId = 104;  // 104 .. 107: the header line's source
inline constexpr int kRoFirstTextId = 108;
inline constexpr int kRoFirstBoldId = 109;
inline constexpr int kRoLogoId = 129;
inline constexpr int kRoEnergyUnitId = 134;
inline constexpr int kRoDecimalsId = 137;
inline constexpr int kRoLanguageId = 140;
inline constexpr int kRoBegDateId = 141;
inline constexpr int kRoEndDateId = 142;
inline constexpr int kRoEndChoiceId = 143;  // 143 .. 146: the end date, one or two date units after the start, n units
inline constexpr int kRoDateStepsId = 147;
inline constexpr int kRoKindCustomId = 201;
inline constexpr int kRoPRPlotId = 202;
inline constexpr int kRoColumnId = 204;  // 204 .. 207: columns 7 to 10
inline constexpr int kRoKindTextId = 210;
inline constexpr int kRoVariantNotesId = 220;
inline constexpr int kRoPrintClientId = 310;
inline constexpr int kRoClientSignatureId = 311;
inline constexpr int kRoUserSignatureId = 312;
inline constexpr int kRoClientLogoId = 313;
inline constexpr int kRoUserLogoId = 314;
inline constexpr int kRoPageNumberId = 315;
inline constexpr int kRoCoverKindCustomId = 321;
inline constexpr int kRoCoverKindTextId = 322;
inline constexpr int kRoProjectCustomId = 331;
inline constexpr int kRoProjectNameId = 332;
inline constexpr int kRoVariantCustomId = 341;
inline constexpr int kRoVariantNameId = 342;
inline constexpr int kRoUserDesignationId = 351;
inline constexpr int kRoClientDesignationId = 352;
inline constexpr int kRoCoverTextId = 361;

// The document of the single-line diagram's print, which gets the reduced dialog.
bool IsCircuitDocument(const TPrint* aDocument);
// A print of an object whose options the dialog edits: the single-line diagram's, or one of dated data (its range).
bool HasObjectPrintOptions(const TPrint* aDocument);

class TReportOptionsForm : public TFormAnc {
 public:
  TReportOptionsForm(QWidget* aParent, const TReportOptionsTarget& aTarget, TReportOptionsSource aSource);
  ~TReportOptionsForm() override;

  // Whether the last OK changed the settings, the client or the variant.
  bool ReportChanged() const { return fReportChanged; }
  // The report made after the last OK (null when none was made), handed over to the caller.
  std::unique_ptr<TVariantReportDocument> TakeReport() { return std::move(fReport); }
  // The simulated copy of the variant the report made after OK shows (null when none was made).
  const TVCalcul* ReportedVariant() const;
  // Opens on the cover page (the preview's cover page button), the cover page on the report.
  void ShowCoverPage();
  const TReportOptionsSession& Session() const { return fSession; }

  QTabWidget* Pages() const { return fPages; }
  // The working copy of an object print's document (null for a variant's report).
  const TPrint* WorkingDocument() const { return fWork.get(); }
  // The "Section" tree of the report options page.
  QTreeWidget* SectionTree() const { return fSections; }
  QTreeWidget* ClientTree() const { return fClientTree; }
  QTreeWidget* AuthorTree() const { return fAuthorTree; }
  // The cover page as its preview shows it (a null image before the first preview).
  QImage CoverPreviewImage() const;
  int CoverPreviews() const { return fCoverPreviews; }

  // How the report made after OK is shown (the dialog's opener shows it in the preview; tests write it instead);
  // unset, no report is made. An error in making it is told through the program's messages.
  std::function<void(TPrint&)> RunPreview;
  // How the notes and the cover text are edited (the rich-text window by default): false when cancelled.
  std::function<bool(std::vector<std::string>&)> EditRichText;
  // The picture chosen for a logo or the cover (the image open dialog over the user images folder, then copied
  // there, by default): its path, empty when the user gave up.
  std::function<QString()> SelectImage;
  // The contact dialog on a contact (aOption 1 a client, 2 the user's own identity), by default the program's:
  // true when the user kept edits (the contact then holds them).
  std::function<bool(TContact&, int aOption)> EditContact;

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  void OnAccepted() override;
  // Nothing outside the working state changes while the dialog is open: Cancel drops it.
  void RevertModel() override {}

 private:
  QWidget* BuildGeneralPage();
  QWidget* BuildDatesGroup(QWidget* aParent);
  // The date unit of the printed range: 1 hours, 2 days, 3 months; 0 without a range.
  int DateUnit() const;
  void RegisterDates();
  void OnDatesChanged();
  QWidget* BuildReportPage();
  QWidget* BuildCoverPage();
  void FillColumnCombos();
  // The monthly table's free columns back to the defaults of the variant's system kind.
  void OnRevertColumns();
  // The section tree from the working document's option list and the working plots.
  void FillSectionTree();
  void OnSectionChecked(QTreeWidgetItem* aItem);
  // A plot node dropped on another plot (aAbove: above it) or on the plots' node (aTarget null: it goes first).
  void OnPlotDropped(QTreeWidgetItem* aDragged, QTreeWidgetItem* aTarget, bool aAbove);
  void FillContactTree(QTreeWidget* aTree, const TContact* aContact, bool aClient);
  void OnContactTreeChecked(QTreeWidget* aTree, bool aClient);
  void OnImportImage(int aWhat);  // 0 the header logo, 1 the author's logo, 2 the client's logo, 3 the cover picture
  void OnViewClient();
  void OnViewUser();
  void OnLoadClient();
  void OnNewClient();
  void OnDeselectClient();
  void OnSetDefault();
  void EditNotes();
  void EditCoverText();
  void FollowHeaderSource();
  void Refresh();
  // The logos shown and the cover page's preview made again.
  void RefreshCover();
  void ShowLogo(QLabel* aLabel, const std::string& aFile);

  TReportOptionsTarget fTarget;
  TReportOptionsSource fSource;
  TReportOptionsSession fSession;
  std::unique_ptr<TPrint> fWork;  // an object print's document, as the dialog edits it
  int fEndOption = 1;             // the end choice of the range (1 to 4)
  std::string fDefaultKind;
  bool fReportChanged = false;
  bool fFilling = false;
  bool fCircuit = false;
  std::unique_ptr<TVariantReportDocument> fReport;
  // The sections offered: the variant registered in a document of its own, as its report registers it.
  std::unique_ptr<TVCalcul> fSectionVariant;  // a copy: what is asked of it (its circuit brought in step) changes it
  std::unique_ptr<TVariantPrintInputs> fSectionInputs;
  std::unique_ptr<TVariantPrint> fSectionObject;
  std::unique_ptr<TPrint> fSectionDoc;
  std::vector<TPrintOptionNode> fTree;
  std::vector<int> fLastUnchecked;
  int fCoverPreviews = 0;
  struct TCoverPreview;
  std::unique_ptr<TCoverPreview> fCover;

  QTabWidget* fPages = nullptr;
  QGroupBox* fHeaderGroup = nullptr;
  QLineEdit* fFirstText = nullptr;
  QComboBox* fLanguage = nullptr;
  QComboBox* fColumns[4] = {};
  QCheckBox* fKindCustom = nullptr;
  QLineEdit* fKindText = nullptr;
  QCheckBox* fProjectCustom = nullptr;
  QLineEdit* fProjectName = nullptr;
  QLineEdit* fVariantName = nullptr;
  QLineEdit* fCoverKindText = nullptr;
  QPushButton* fCoverTextBtn = nullptr;
  QTreeWidget* fSections = nullptr;
  QTreeWidget* fClientTree = nullptr;
  QTreeWidget* fAuthorTree = nullptr;
  QLabel* fLogoImage = nullptr;
  QLabel* fAuthorLogoImage = nullptr;
  QLabel* fClientLogoImage = nullptr;
  QLabel* fCoverPreviewLabel = nullptr;
  QLabel* fGraphsInfo = nullptr;
  QGroupBox* fDatesGroup = nullptr;
};

}  // namespace tarvik::ui
