#pragma once
// The one summary and notes window of the program. For the dashboard's current variant (read anew at every use)
// it shows, on three cards, the read-only system summary (simulation/output/variant_summary.h), the variant's notes
// and the project's notes, both rich text with editing tools and a choice to print them in the report. It is not
// modal: it stays beside the dashboard, and beside the dialogs whose "System overview" button shows it, usable
// while they are open. The summary is rendered again only when the variant changed since it was last rendered (or
// a refresh is asked), since rendering a large system takes a while.
//
// The notes are written into the variant and the project at every keystroke; saving them is the dashboard's
// business (it is told through the link's NotesEdited, and the variant's NotesNeedsSaving says so).
//
// Other windows reach it only through the class routines below. Without a dashboard, or without a current
// variant, they do nothing.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QPointer>
#include <QString>
#include <QTextCharFormat>

#include "ui/framework/form_anc.h"

class QAction;
class QCheckBox;
class QFrame;
class QStackedWidget;
class QTextDocument;
class QTextEdit;
class QTimer;
class QToolBar;

namespace tarvik::ui {
class TRichTextTools;
}

namespace tarvik {
class TProjet;
class TVCalcul;
}  // namespace tarvik

namespace tarvik::ui {

// Binding ids of the two preference boxes.
inline constexpr int kSummaryAlwaysOpenId = 100, kSummaryAutoRefreshId = 101;
inline constexpr int kSummaryHelpScreen = 1000;
// The pause after the last resize before the summary is laid out again.
inline constexpr int kSummaryResizeDelayMs = 750;

// What the window knows of the dashboard: the widget that owns it (the window goes with it), the current variant
// and its project, whom to tell that notes were typed, and which of the windows of the folders above this one
// (the dashboard itself, the stand-alone and pumping system dialogs) the window may stand beside.
struct TSummaryDashboardLink {
  QWidget* Owner = nullptr;
  std::function<TVCalcul*()> Variant;
  std::function<TProjet*()> Project;
  std::function<void()> NotesEdited;
  std::function<bool(const QWidget*)> IsCompanion;
};

// The action bars' height and how far above their bottom their title is written.
inline constexpr int kSummaryBarHeight = 40, kSummaryBarCaptionRise = 15;

class TSummaryForm : public TFormAnc {
 public:
  enum tSummaryCard { scSummary = 0, scVariantNotes = 1, scProjectNotes = 2 };

  // ---- Class routines ----
  // The dashboard registers itself (a second one takes the first one's place); cleared, the window is released.
  static void SetDashboard(TSummaryDashboardLink aLink);
  static void ClearDashboard(const QWidget* aOwner);
  // False without a dashboard or without a current variant; otherwise makes the window when there is none yet.
  static bool InitSummaryForm();
  static bool IsVisible();
  // Closes and releases the window when there is one.
  static void ReleaseSummaryForm();
  // When the window is visible: rendered again if the variant changed.
  static void Refresh();
  // Show the window and one of its cards; nothing when aParentForm is not one of the dialogs the window may stand
  // beside, or when there is no dashboard or current variant. Shown from a modal dialog, the window stays usable
  // over it until that dialog closes, then goes back beside the dashboard.
  static void ShowSummary(QWidget* aParentForm);
  static void ShowVariantNotes(QWidget* aParentForm);
  static void ShowProjectNotes(QWidget* aParentForm);
  // The system summary scrolled to its near-shading part.
  static void ShowShdSummary(QWidget* aParentForm);
  // InitSummaryForm, then the window (null when it failed).
  static TSummaryForm* Form();
  // The window when it exists (null otherwise), without making one.
  static TSummaryForm* Instance();
  // Whether aForm (or the window it is in) is one of the dialogs the window may stand beside: the dashboard, the
  // module layout editor, the user needs dialog, the horizon editor, and the window itself.
  static bool IsSummaryCompanion(const QWidget* aForm);

  ~TSummaryForm() override;

  // The render: when the variant differs from the one last rendered (or a refresh is forced) the notebooks are
  // loaded from the variant and the project and the summary is written again; then every binding is shown.
  void StoreVariables();
  void RefreshIfChanged();
  // "Refresh summary": rendered again whatever changed.
  void OnRefreshSummary();
  void SetCard(tSummaryCard aCard);
  tSummaryCard Card() const;
  // "Copy to clipboard": the selection, or the whole summary when nothing is selected (the caret stays where it was).
  void CopySummaryToClipboard();
  // Font size of the active notebook's selection one point up or down, within 6 to 36.
  void ChangeFontSize(int aStep);
  // How many times the summary was written (it is written only when needed).
  int RenderCount() const { return fRenderCount; }
  // The window the summary was last shown over (the dashboard, or a modal dialog it stands beside).
  QWidget* HostWindow() const { return fHost.data(); }
  // The character position of the summary's near-shading part, as last rendered.
  int ShadingStart() const { return fShadingStart; }

  // Prints the active card's document (its text under its title); by default the user picks a printer first.
  std::function<void(QTextDocument&)> RunPrint;
  // A left click on a web address in a notebook opens it (the desktop's browser unless set otherwise).
  std::function<void(const QString&)> OpenLink;
  // The web address (http://, https:// or www.) that covers character aPos of aText; empty when none does.
  static QString LinkAt(const QString& aText, int aPos);

  QTextEdit* SummaryEdit() const { return fSummary; }
  QTextEdit* VariantNotesEdit() const { return fVariantNotes; }
  QTextEdit* ProjectNotesEdit() const { return fProjectNotes; }
  QCheckBox* AlwaysOpenCheck() const { return fAlwaysOpen; }
  QCheckBox* AutoRefreshCheck() const { return fAutoRefresh; }
  QCheckBox* ReportCheck() const { return fReportCheck; }
  QToolBar* SummaryToolBar() const { return fSummaryBar; }
  QToolBar* FontToolBar() const { return fFontBar; }
  QAction* CardAction(tSummaryCard aCard) const { return fCardActions[aCard]; }
  QFrame* ColorStrip() const { return fColorStrip; }

 protected:
  void OnExecute() override;
  // Closing keeps what was typed and chosen: the window has nothing to give back.
  void RevertModel() override {}
  void SetTextLanguage() override;
  void resizeEvent(QResizeEvent* aEvent) override;
  void closeEvent(QCloseEvent* aEvent) override;
  void changeEvent(QEvent* aEvent) override;

 private:
  explicit TSummaryForm(QWidget* aOwner);
  static void ShowCard(QWidget* aParentForm, tSummaryCard aCard, bool aShading);
  void AttachTo(QWidget* aParentForm);
  void BuildWindow();
  void Render(TVCalcul& bVariant);
  void UpdateCardTools();
  void OnCardChanged();
  void OnVariantNotesChanged();
  void OnProjectNotesChanged();
  void OnReportCheck();
  void UpdateNotesNeedsSaving(TVCalcul& bVariant);
  void PrintActiveCard();
  QTextEdit* ActiveNotebook() const;
  bool VariantDiffers(TVCalcul& aVariant) const;

  std::unique_ptr<TVCalcul> fVCalculIN;  // the variant as it was last rendered
  const TVCalcul* fRendered = nullptr;    // which variant that was
  bool fForceRefresh = false;
  int fShadingStart = 0;  // where the summary's near-shading part starts
  std::string fRenderedText;  // the summary last written, as plain text
  std::vector<std::string> fNotesAtRender;  // the variant's notes and report choice when last rendered
  bool fReportAtRender = false;
  int fRenderCount = 0;
  QPointer<QWidget> fHost;
  QTimer* fResizeTimer = nullptr;
  QStackedWidget* fCards = nullptr;
  QTextEdit* fSummary = nullptr;
  QTextEdit* fVariantNotes = nullptr;
  QTextEdit* fProjectNotes = nullptr;
  QCheckBox* fAlwaysOpen = nullptr;
  QCheckBox* fAutoRefresh = nullptr;
  QCheckBox* fReportCheck = nullptr;
  QFrame* fColorStrip = nullptr;
  QToolBar* fCardBar = nullptr;
  QToolBar* fSummaryBar = nullptr;
  QToolBar* fClipboardBar = nullptr;
  QToolBar* fSelectionBar = nullptr;
  QToolBar* fFontBar = nullptr;
  QToolBar* fParagraphBar = nullptr;
  QAction* fCardActions[3] = {};
  QAction* fCopySummary = nullptr;
  QAction* fSelectAllSummary = nullptr;
  QAction* fDeselectSummary = nullptr;
  QAction* fPrintSummary = nullptr;
  QAction* fRefresh = nullptr;
  QAction* fClose = nullptr;
  // The notebooks' editing commands, shared with the program's other rich-text window.
  TRichTextTools* fRichTools = nullptr;
  bool fAlwaysOpenPref = false, fAutoRefreshPref = false;  // without preferences loaded
};

}  // namespace tarvik::ui
