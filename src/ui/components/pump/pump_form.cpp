/*
 * Builds the pump dialog and keeps its pages, the pump and the plots in step. The constructor
 * makes the widgets, Prepare ties them to a pump, and OnExecute declares the variables and opens
 * the first page; the calls must come in that order. After that, OnChangePageControl handles a
 * change of page and StoreVariables refreshes the page in front, checks the pump and decides which
 * tabs show. Both change tabs themselves, so fChanging and fRefreshing stop them from running
 * inside each other. CanClose compares the pump with the copy taken at the start and leads to
 * saving.
 */
#include "ui/components/pump/pump_form.h"

#include <cmath>

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/databases/database_lists.h"
#include "base/environment/env_manager.h"
#include "base/environment/params.h"
#include "base/objects/commercial.h"
#include "components/pumping/pump.h"
#include "components/pumping/pump_display_units.h"
#include "components/pumping/pump_plot_data.h"
#include "plot/editing/pump_profile_plot.h"
#include "ui/components/common/component_texts.h"
#include "ui/components/common/save_component_form.h"
#include "ui/components/common/model_image.h"
#include "ui/framework/save_object_form.h"
#include "ui/framework/ui_text.h"
#include "util/files/clipboard_str.h"

namespace tarvik::ui {

namespace {

// Entry i names the page whose TPumpPage value is i, so the order must follow that enumeration.
// The names serve as object names and as first tab texts, until SetTextLanguage writes the
// captions.
constexpr const char* kPumpTabNames[kPumpPageCount] = {
    "BasicTab",      "DetailedParamsTab", "InputCurvesTab", "F_PCurveTab", "HF_PFCurveTab",
    "HF_EFCurveTab", "FH_IHCurveTab",     "FH_PHCurveTab",  "I_VCurveTab", "ThresholdTab",
    "SizesTab",      "CommercialTab",     "GraphTab",       "I_HCurveTab"};

}  // namespace

// Length of the text without its closing line breaks: "a\tb\r\n" gives 3, not 5. Breaks inside the
// text still count, and a text of nothing but breaks gives 0.
int PumpTableLength(const std::string& aText) {
  size_t n = aText.size();
  while (n > 0 && (aText[n - 1] == '\r' || aText[n - 1] == '\n')) --n;
  return static_cast<int>(n);
}

// No pump is known yet, so this makes widgets alone; OnChangePageControl and StoreVariables check
// for a missing pump for that reason.
TPumpForm::TPumpForm(QWidget* aParent) : TComponentDialog(aParent, QStringLiteral("PumpForm")) {
  setObjectName(QStringLiteral("PumpForm"));
  auto* layout = new QVBoxLayout(this);
  fPages = new QTabWidget(this);
  fPages->setObjectName(QStringLiteral("PageControl"));
  layout->addWidget(fPages, 1);
  for (int i = 0; i < kPumpPageCount; ++i) {
    fTabs[i] = new QWidget;
    fTabs[i]->setObjectName(QLatin1String(kPumpTabNames[i]));
    fPages->addTab(fTabs[i], QLatin1String(kPumpTabNames[i]));
  }
  BuildGeneral(fTabs[kPumpBasicTab]);
  BuildDetailed(fTabs[kPumpDetailedTab]);
  BuildCurves(fTabs[kPumpInputCurvesTab]);
  // In the order of the pages from kPumpF_PCurveTab to kPumpI_VCurveTab, as the loop below takes
  // each name by its distance from the first.
  const char* const leadNames[] = {"F_PCurveTabLabel",   "HF_PFCurveTabLabel", "HF_EFCurveTabLabel",
                                   "FH_IHCurveTabLabel", "FH_PHCurveTabLabel", "I_VCurveTabLabel"};
  for (int i = kPumpF_PCurveTab; i <= kPumpI_VCurveTab; ++i) {
    auto* l = new QVBoxLayout(fTabs[i]);
    // The curve pages only lead to the Input curves page, which takes their place. Their label says where the
    // curves are, in the user's language, rather than the developer's French note that the page is switched away.
    auto* lead = new QLabel(fTabs[i]);
    lead->setObjectName(QLatin1String(leadNames[i - kPumpF_PCurveTab]));
    SetCaption(lead, "UiPumpCurvesOnInputPage");
    l->addWidget(lead);
  }
  BuildThresholds(fTabs[kPumpThresholdTab]);
  BuildSizes(fTabs[kPumpSizesTab]);
  BuildCommercial(fTabs[kPumpCommercialTab]);
  BuildGraphs(fTabs[kPumpGraphTab]);
  WatchPageControl(fPages);
  // Connected after the pages were added, since adding the first tab already makes it current and
  // would call the handler on a half-built form.
  connect(fPages, &QTabWidget::currentChanged, this, [this] { OnChangePageControl(); });

  // The check and the model's state.
  fWarningPanel = new QGroupBox(this);
  fWarningPanel->setObjectName(QStringLiteral("WarningPanel"));
  fWarningPanel->setStyleSheet(QStringLiteral("QGroupBox { background-color: rgb(222, 232, 248); }"));
  auto* wl = new QVBoxLayout(fWarningPanel);
  fWarningLabel = new QLabel(fWarningPanel);
  fWarningLabel->setObjectName(QStringLiteral("WarningLabel"));
  fWarningLabel->setWordWrap(true);
  wl->addWidget(fWarningLabel);
  layout->addWidget(fWarningPanel);
  auto* state = new QHBoxLayout;
  fModelOK = new QLabel(this);
  fModelOK->setObjectName(QStringLiteral("PumpModelOKLabel"));
  fModelOK->setStyleSheet(QStringLiteral("color: green"));
  fModelNotOK = new QLabel(this);
  fModelNotOK->setObjectName(QStringLiteral("PumpModelNotOKLabel"));
  fModelNotOK->setStyleSheet(QStringLiteral("color: red"));
  auto* modelHelp = new QPushButton(QStringLiteral("?"), this);
  modelHelp->setObjectName(QStringLiteral("CalculModelHelpBtn"));
  modelHelp->setFixedWidth(28);
  connect(modelHelp, &QPushButton::clicked, this, [this] { OnClickModelOKHelp(); });
  state->addWidget(fModelOK);
  state->addWidget(fModelNotOK);
  state->addWidget(modelHelp);
  state->addStretch(1);
  layout->addLayout(state);

  AddComponentBar(layout,
                  {{tComponentButton::Print, [this] { OnClickPrint(); }},
                   {tComponentButton::Copy, [this] { OnClickExport(); }, "CopyToClipB_Excel"},
                   {tComponentButton::Paste, [this] { OnClickPaste(); }, "PasteFromClipB_EXCEL"},
                   {tComponentButton::CheckLines, [this] { OnClickCheckLinesFromEXCEL(); }}},
                  true);
  // Kept because UpdateButtons shows and hides these two by what the clipboard holds.
  fPaste = BarButton(tComponentButton::Paste);
  fCheckLines = BarButton(tComponentButton::CheckLines);
  // The layout's own minimum holds: a smaller window would cut the captions and edits of the pages.
  resize(800, 640);
  // The curves' tables and a paste rewrite the pump's profiles at once: Cancel gives the pump back whole.
  fAtOpen = &KeepComponentCopy(Pompe);
}

// The plots are members of the form and are destroyed before the base class deletes the child
// widgets, so the images live longer than what they draw.
TPumpForm::~TPumpForm() {
  // The pictures draw the plots: they forget them before the plots go.
  for (TPVModelImage* img : {fProfilImage, fThrImage, fGraphImage})
    if (img != nullptr) img->SetPlot(nullptr);
}

// To be called before the dialog runs, as OnExecute uses the pump without a test. The form edits
// this very pump and the curve session and plots refer to it, so it must outlive the form.
void TPumpForm::Prepare(TPump& aPump, int aOption) {
  Pompe = &aPump;
  // Taken before anything can change the pump: CanClose compares with this copy.
  TakeComponentCopy();
  Option = aOption;
  fCurves = std::make_unique<TPumpCurveSession>(aPump);
  fProfilPlot = std::make_unique<TPumpProfilePlot>(*fCurves);
  fThrPlot = std::make_unique<TPumpPlot>(aPump, ppPlotI_V_H);
  fThrPlot->PaintPtsEffic = fThrPlot->PaintPtsThresh = fThrPlot->PaintLimits = false;
  fThrView = std::make_unique<TPumpPlotView>(*fThrPlot);
  // The thresholds page has its scale buttons; the graphs page's preview has none.
  fThrView->ScaleUpDownBits = 3;
  fPompePlot = std::make_unique<TPumpPlot>(aPump, ppPlotH_F_P);
  fPompeView = std::make_unique<TPumpPlotView>(*fPompePlot);
  // The images get bare pointers while the form keeps ownership, so they are set once the plots
  // exist and cleared in the destructor.
  fProfilImage->SetPlot(fProfilPlot.get());
  fThrImage->SetPlot(fThrView.get());
  fGraphImage->SetPlot(fPompeView.get());
  ShowEditButtons((aOption & kPumpEdit) != 0);
}

// A page number is not a tab position, because OnChangePageControl moves the Input curves tab.
// Choosing I(V) from the starting order takes it from position 2 to 7, and the F(P) tab then
// stands at 2 instead of 3. Tab calls must go through this function.
int TPumpForm::TabIndex(TPumpPage aPage) const { return fPages->indexOf(fTabs[static_cast<size_t>(aPage)]); }

// Compares widgets and not positions, for the same reason; without a current page the answer is
// the general page.
TPumpPage TPumpForm::ActivePage() const {
  const QWidget* w = fPages->currentWidget();
  for (int i = 0; i < kPumpPageCount; ++i)
    if (fTabs[static_cast<size_t>(i)] == w) return static_cast<TPumpPage>(i);
  return kPumpBasicTab;
}

bool TPumpForm::PageShown(TPumpPage aPage) const { return fPages->isTabVisible(TabIndex(aPage)); }

// Changing the index runs OnChangePageControl through the signal, so asking for one of the six
// curve pages ends on the Input curves page.
void TPumpForm::SetActivePage(TPumpPage aPage) {
  if (aPage != ActivePage()) fPages->setCurrentIndex(TabIndex(aPage));
}

QString TPumpForm::PageCaption(TPumpPage aPage) const {
  switch (aPage) {
    case kPumpBasicTab: return UiText("GeneralData");
    case kPumpDetailedTab: return UiText("DetailedParameters", toCapital);
    case kPumpInputCurvesTab: return UiText("InputCurves");
    case kPumpF_PCurveTab: return UiText("F_P_Curve");
    case kPumpHF_PFCurveTab: return UiText("H_P_F_Curves");
    case kPumpHF_EFCurveTab: return UiText("H_E_F_Curves");
    case kPumpFH_IHCurveTab: return UiText("F_I_H_Curves");
    case kPumpFH_PHCurveTab: return UiText("F_P_H_Curves");
    case kPumpI_VCurveTab: return UiText("I_V_curve");
    case kPumpThresholdTab: return UiText("Thresholds", toCapital);
    case kPumpSizesTab: return UiText("Sizes", toCapital);
    case kPumpCommercialTab: return UiText("Commercial", toCapital);
    case kPumpGraphTab: return UiText("Graphs", toCapital) + QStringLiteral("/") + UiText("RunningConditions");
    case kPumpI_HCurveTab: return UiText("I_H_curve");
    default: return {};
  }
}

void TPumpForm::SetTextLanguage() {
  TComponentForm::SetTextLanguage();
  setWindowTitle(UiText("SolarPumpDefinition"));
  // While the Input curves page is in front it wears the caption of the curve page it replaces,
  // which the general caption must not overwrite.
  for (int i = 0; i < kPumpPageCount; ++i)
    if (i != kPumpInputCurvesTab || ActivePage() != kPumpInputCurvesTab)
      fPages->setTabText(TabIndex(static_cast<TPumpPage>(i)), PageCaption(static_cast<TPumpPage>(i)));
  SetTextsGeneral();
  SetTextsOthers();
  fModelOK->setText(UiText("PumpModelWellDef"));
  fModelNotOK->setText(UiText("PumpModelNotFullyDef"));
  // The framework texts the value rows by their keys; the captions and units the page writes from the pump (its
  // parameters, the curves' and plots' parameters, width or diameter) are written again over them (another page
  // writes its own when it is shown).
  if (FormReady()) StoreVariables();
}

void TPumpForm::OnExecute() {
  SellerBox = fSellers;
  CommercialDlg = Pompe->Commercial.get();
  Component = Pompe;
  CurrBox = fCurrency;
  // No table copied from this dialog yet, so UpdateButtons has no text of its own to hold back.
  CopySize = 0;
  TComponentForm::OnExecute();
  DefVarGeneral();
  DefVarDetailed();
  DefVarCurves();
  DefVarThresholds();
  DefVarSizesCommercial();
  DefVarGraphs();
  fTool = {};
  fPlotTypeA = pplNone;
  {
    QStringList lines;
    for (const std::string& l : Pompe->Commercial->Remarks) lines << QString::fromStdString(l);
    // Filling the box is not an edit by the user, so its change signals are held back.
    const QSignalBlocker block(fRemarks);
    fRemarks->setPlainText(lines.join(QLatin1Char('\n')));
  }
  // This page comes up when one of the curve pages is chosen, and not by itself.
  fPages->setTabVisible(TabIndex(kPumpInputCurvesTab), false);
  fPages->setTabVisible(TabIndex(kPumpI_HCurveTab), false);
  {
    // The signal is blocked because it would not come at all when the index stays the same; the
    // handler is called by hand below, so it runs once in either case.
    const QSignalBlocker block(fPages);
    fPages->setCurrentIndex(TabIndex((Option & kPumpOpenCommercial) != 0 ? kPumpCommercialTab : kPumpBasicTab));
  }
  // Must be false here, or the call below would return at once and leave the first page unfilled.
  fChanging = false;
  OnChangePageControl();
}

// Paste is shown when the clipboard holds a table of the expected kind that this dialog did not
// write. If it copied 120 characters, the text may come back with a closing line break as 122;
// PumpTableLength gives 120 again, equal to CopySize, and the button stays hidden.
void TPumpForm::UpdateButtons() {
  std::string clip;
  const bool clipOk = Clipboard().GetText(clip) == TClipboardAccess::Done;
  // A line the dialog wrote itself (its length is CopySize) is not offered back.
  const bool paste = clipOk && GetClipBObjKind(clip, CopySize) == 4 && PumpTableLength(clip) != CopySize;
  fPasteOffered = paste;
  fPaste->setVisible(paste);
  const bool debug = TEnvManager::Instance() != nullptr && TEnvManager::Instance()->Debug();
  // Needs a table that can be pasted and, besides, debug mode or a global parameter above
  // practically zero.
  fCheckLines->setVisible(paste && (debug || GlobalParams().GetVal(141, 0) > 1e-9));
}

// The context is put before the message when the complete check found it, since that may concern a
// page not in front; a finding of the page's own check is shown without it.
void TPumpForm::ShowWarning(bool aFromComplete) {
  const tErrorRec& rec = fErrorRec;
  fWarningPanel->setVisible(rec.HasErrorOrWarning());
  QString text = QString::fromStdString(rec.EMessage);
  if (aFromComplete && !rec.EContext.empty())
    text = QString::fromStdString(rec.EContext) + QStringLiteral(":\n") + text;
  fWarningLabel->setText(text);
  fWarningLabel->setToolTip(text);
  fWarningLabel->setStyleSheet(QStringLiteral("color: %1").arg(ComponentSeverityColor(rec).name()));
}

// The refresh after a change: fills the page in front, sets the tabs, then checks the pump. Hiding
// a tab can change the page and so lead back here; fRefreshing sends such a nested call, like one
// made before Prepare, to the base class alone.
void TPumpForm::StoreVariables() {
  if (Pompe == nullptr || fRefreshing || !fCurves) {
    TComponentForm::StoreVariables();
    return;
  }
  fRefreshing = true;
  TPump& p = *Pompe;
  // Emptied first so that what it holds after the switch below comes from this pass; that decides
  // whether the complete check runs.
  fErrorRec = {};
  const QString desc = QString::fromStdString(p.Commercial->Manuf_Model());
  for (const char* n : {"SzDescriptionVLabel", "DPDescriptionVLabel", "ICDescriptionVLabel", "ThrDescriptionVLabel",
                        "ComDescriptionVLabel", "GRDescriptionVLabel"})
    if (QLabel* l = Label(n)) l->setText(desc);
  // The comparison takes a run of consecutive pump types, so it depends on the order in which that
  // enumeration is declared.
  fPages->setTabVisible(TabIndex(kPumpThresholdTab), p.IsI_UDefined(false) && p.PumpType >= ptPosDisp && p.PumpType <= ptProgrCavity);
  if (FormReady()) UpdateButtons();
  fPowerUA = PumpPowerDisplay(p);
  // Small pumps get one more decimal: a nominal flow of 0.8 or of exactly 1 is shown with 3, one
  // of 1.5 with 2.
  fNDecFBase = std::fabs(p.FlowR_HNom) <= 1 ? 3 : 2;
  fMaxEditH = 50 / pump_display::MultH();
  switch (ActivePage()) {
    case kPumpBasicTab: StoreVarGeneral(); break;
    case kPumpDetailedTab: StoreVarDetail(); break;
    case kPumpInputCurvesTab: StoreVarInputCurves(); break;
    case kPumpThresholdTab: StoreVarThreshold(); break;
    case kPumpSizesTab:
      Label("SzWidthLabel")->setText(UiText(p.PumpLayout == plDeepWell ? "Diameter" : "Width", toCapital));
      break;
    case kPumpCommercialTab: StoreVarCommercial(); break;
    case kPumpGraphTab: StoreVarGraphs(); break;
    default: break;
  }
  // While the Input curves page is in front, the curve tab it replaces is hidden and must stay so.
  // On any other page the tabs follow the pump model; pmFP_IUCurves_ParamH is the one model that
  // shows two of them, F(P) and I(V).
  if (ActivePage() != kPumpInputCurvesTab) {
    const TPumpModel m = p.PumpModel;
    fPages->setTabVisible(TabIndex(kPumpHF_PFCurveTab), m == pmHF_PFCurves_ParamU);
    fPages->setTabVisible(TabIndex(kPumpHF_EFCurveTab), m == pmHF_EFCurves_ParamU);
    fPages->setTabVisible(TabIndex(kPumpF_PCurveTab), m == pmFPCurves_ParamH || m == pmFP_IUCurves_ParamH);
    fPages->setTabVisible(TabIndex(kPumpFH_PHCurveTab), m == pmFH_PHCurves_ParamU);
    fPages->setTabVisible(TabIndex(kPumpFH_IHCurveTab), m == pmFH_IHCurves_ParamU);
    fPages->setTabVisible(TabIndex(kPumpI_VCurveTab), m == pmFP_IUCurves_ParamH || m == pmFH_IUCurves);
  }
  // The page's own check is kept when it found something; else the complete check, which marks the model valid.
  bool complete = false;
  if (!fErrorRec.HasErrorOrWarning()) {
    fErrorRec = PumpCheckComplete(p, static_cast<int32_t>(VerifOptions.Bits()));
    complete = true;
  } else {
    // The curves are checked all the same: a warning of another page must not leave the Graphs page and the
    // model's state showing curves the user has since spoiled or mended.
    p.SetBit(kPmpBitModelValid, p.VerifPumpModel().IsEmpty());
  }
  // After both branches above, since each of them renews the validity that isModelValid reports.
  // The Graphs tab goes as soon as the model is no longer valid.
  fPages->setTabVisible(TabIndex(kPumpGraphTab), p.isModelValid());
  ShowWarning(complete);
  fModelOK->setVisible(p.isModelValid());
  fModelNotOK->setVisible(!p.isModelValid());
  TComponentForm::StoreVariables();
  fRefreshing = false;
}

// Runs on a change of tab and once from OnExecute. The first part swaps a chosen curve page for
// the Input curves page; the rest sets up the page that is then really in front. The tab calls
// made here raise the same signal again, which fChanging ignores.
void TPumpForm::OnChangePageControl() {
  if (fChanging || Pompe == nullptr) return;
  fChanging = true;
  TransferController().ClearActualSender();
  const TPumpPage chosen = ActivePage();
  // For each curve page, the main and the associated profile that the curve session opens; ppNone
  // where the page has a single profile.
  static constexpr struct {
    TPumpPage Page;
    tPumpParamType Main, Assoc;
  } kPlaceholders[] = {{kPumpHF_PFCurveTab, ppH_F_UParam, ppP_F_UParam}, {kPumpHF_EFCurveTab, ppH_F_UParam, ppE_F_UParam},
                       {kPumpF_PCurveTab, ppF_P_HParam, ppNone},        {kPumpFH_IHCurveTab, ppF_H_UParam, ppI_H_UParam},
                       {kPumpFH_PHCurveTab, ppF_H_UParam, ppP_H_UParam}, {kPumpI_VCurveTab, ppI_U_HParam, ppNone}};
  bool curves = false;
  for (const auto& ph : kPlaceholders)
    if (ph.Page == chosen) {
      // The Input curves page takes the caption of the curve page chosen; that of the F(P) or of the I(V) curves,
      // which a pump may have both of, its place among the pages too.
      if (ph.Page == kPumpF_PCurveTab || ph.Page == kPumpI_VCurveTab) {
        // Puts the Input curves tab just before the chosen one. Coming from the left, its removal
        // shifts the target down by one: from 2 to before 8 means position 7. Coming from the
        // right nothing shifts: from 7 to before 2 means position 2.
        const int from = TabIndex(kPumpInputCurvesTab), at = TabIndex(ph.Page);
        fPages->tabBar()->moveTab(from, from < at ? at - 1 : at);
      }
      fPages->setTabText(TabIndex(kPumpInputCurvesTab), PageCaption(ph.Page));
      // Shown and made current before the chosen tab is hidden; hiding the current tab first would
      // let Qt pick another page.
      fPages->setTabVisible(TabIndex(kPumpInputCurvesTab), true);
      fPages->setCurrentIndex(TabIndex(kPumpInputCurvesTab));
      fPages->setTabVisible(TabIndex(ph.Page), false);
      // The other tab of the pair stays reachable for a model that has both kinds of curves. It is
      // set here because StoreVariables leaves the curve tabs alone while this page is in front.
      if (ph.Page == kPumpF_PCurveTab || ph.Page == kPumpI_VCurveTab)
        fPages->setTabVisible(TabIndex(ph.Page == kPumpF_PCurveTab ? kPumpI_VCurveTab : kPumpF_PCurveTab),
                              Pompe->PumpModel == pmFP_IUCurves_ParamH);
      SetPumpDataSetBits(*Pompe);
      fCurves->Open(ph.Main, ph.Assoc);
      curves = true;
    }
  // On leaving the curves, the shared page is hidden; StoreVariables then brings back the curve
  // tabs that belong to the model.
  if (!curves && ActivePage() != kPumpInputCurvesTab) fPages->setTabVisible(TabIndex(kPumpInputCurvesTab), false);
  // Read again, because the loop may have replaced the chosen curve page by the Input curves page.
  const TPumpPage page = ActivePage();
  // Leaving the curve page: a pump described by efficiency curves gets its power curves from them.
  if (fLastPage == kPumpInputCurvesTab && page != kPumpInputCurvesTab) (void)Pompe->GetPowerProfile_FromEffic();
  fLastPage = page;
  // The hundreds of a control's number tell its page: 100 to 199 general, 200 to 299 detailed, 300
  // to 399 input curves. A new control needs a number in the range of its page; numbers outside
  // these ranges are left as they are.
  for (const auto& c : TransferController().TableTransfer()) {
    const int id = c->ID();
    if (id >= 100 && id < 200) c->SetEnabled(page == kPumpBasicTab);
    if (id >= 200 && id < 300) c->SetEnabled(page == kPumpDetailedTab);
    if (id >= 300 && id < 400) c->SetEnabled(page == kPumpInputCurvesTab);
  }
  // Enabled after the loop, whatever it did to them, because these two serve several pages.
  for (int id : {kPumpHeadUnitId, kPumpFlowUnitId})
    if (TTransferControl* c = TransferController().GetTransferControl(id)) c->Enable();
  if (page != kPumpBasicTab) {
    VerifOptions.Exclude(eoAddErr1);
    VerifOptions.Exclude(eoAddErr2);
  }
  // One control for the head unit and one for the flow unit are moved between the combo boxes of
  // three pages. On the other pages (-1) they stay on the box they had last.
  const int unitsPage = page == kPumpBasicTab ? 0 : page == kPumpInputCurvesTab ? 1 : page == kPumpGraphTab ? 2 : -1;
  if (unitsPage >= 0) {
    TransferController().MoveControl(kPumpHeadUnitId, fHeadUnitCombos[static_cast<size_t>(unitsPage)]);
    TransferController().MoveControl(kPumpFlowUnitId, fFlowUnitCombos[static_cast<size_t>(unitsPage)]);
  }
  if (page == kPumpInputCurvesTab) {
    FillListeCurves();
  } else if (page == kPumpGraphTab) {
    // The plot is set up again at each entry, since the curves may have changed meanwhile; it
    // starts from this type whatever was chosen before.
    fPompePlot->PlotType = ppPlotH_F_P;
    fPompePlot->SetParametres();
    fPompePlot->SetUnits_Titres();
    (void)fPompePlot->SetCurves();
  }
  // Done while fChanging is still set, so a tab hidden by the refresh does not start a second page
  // change.
  if (FormReady()) StoreVariables();
  fChanging = false;
}

void TPumpForm::OnVariableChanged() {
  TComponentForm::OnVariableChanged();
  if (ActivePage() == kPumpInputCurvesTab && fCurves->EditProfile != nullptr) {
    bool table = false;
    // The curve table has eight rows, and a cell's number is the base of its column plus the row:
    // row 3 of the first column is kPumpXId + 3. However many cells changed, the table is handed
    // over once, and not at all without a profile being edited.
    for (int r = 1; r <= 8; ++r)
      table = table || ControlIDChanged(kPumpXId + r) || ControlIDChanged(kPumpYId + r) || ControlIDChanged(kPumpZId + r);
    if (table) fCurves->TableToCurves(fX1, fY1, fY5, InsertMode == 0);
  }
}

// Gives the result the dialog closes with; mrNone keeps it open. The derived values and the
// remarks are brought into the pump before the comparison, so that it sees the state that would be
// saved.
int TPumpForm::CanClose() {
  TPump& p = *Pompe;
  if (!CheckDisplayedPrices()) return mrNone;
  // What the reading of the saved file derives from the figures typed (the nominal flows among them).
  (void)p.DeriveValues();
  const bool prices = PricesChanged();
  // The remarks go into the pump before the comparison: remarks edited alone are a change to save too.
  TCommercial& c = *p.Commercial;
  // One entry per line, closing empty lines dropped: "a", "b" and two empty lines give two
  // entries. An empty box splits into one empty line and so gives no entry, equal to a pump
  // without remarks.
  std::vector<std::string> remarks;
  for (const QString& l : fRemarks->toPlainText().split(QLatin1Char('\n'))) remarks.push_back(l.toStdString());
  while (!remarks.empty() && remarks.back().empty()) remarks.pop_back();
  const bool remarksChanged = remarks != c.Remarks;
  c.Remarks = remarks;
  const TPump& in = *fAtOpen->AtOpen();
  // IsEqual gives 0 for equal pumps. Prices and remarks are asked separately, so a change in
  // either of them alone also leads on to saving.
  if (p.IsEqual(in) == 0 && !prices && !remarksChanged) return mrOk;
  p.Comment = c.Manufacturer + "\t" + c.Model + "\t" + c.DataSource;
  // Without kPumpAskSave the save dialog comes at once. An answer other than Yes closes with mrOk:
  // nothing is written to a file, but the pump in memory keeps its edits.
  if ((Option & kPumpAskSave) != 0 &&
      MessageBoxSafe(UiText("DoYouWantToSaveComponentModif") + QStringLiteral(" ? \n\n") +
                         QString::fromStdString(T("WhenPressingNo", toPointAfter)),
                     UiText("Warning"), kMbQuestionYesNo) != kIdYes)
    return mrOk;
  // Compared again now that Comment has been rewritten. It can be false when just the prices
  // changed, and the pump list below is then left alone.
  const bool changed = p.IsEqual(in) != 0 || remarksChanged;
  p.SetModifVal(1);
  // RunSave, when set, takes the place of the save dialog and must answer with the same result
  // codes.
  const int rc = RunSave ? RunSave(*this, changed, prices) : SaveComponentDialog(p, this, changed, prices, WhileSaveOpen);
  // Cancelling the save rejects the whole form; mrNone then tells the caller not to close it a
  // second time. mrAbort, by contrast, returns to the open form.
  if (rc == mrCancel) {
    reject();
    return mrNone;
  }
  if (rc == mrAbort) return mrNone;
  if (rc != mrNoToAll && rc != mrYesToAll) return mrOk;
  if (changed)
    if (TListeObjetsPV* list = DatabaseListOfType(pvPump)) {
      const int k = list->AddToList(&p);
      if (k > 0) list->SetObjetPV(k, p.NomF);
    }
  return rc;
}

void TPumpForm::keyPressEvent(QKeyEvent* aEvent) {
  // Picks the help screen and still passes the key on to the base class. Pages without a case
  // leave the screen set earlier.
  if (aEvent->key() == Qt::Key_F1) {
    // By the page in front rather than by its tab's position: the Input curves tab moves among the others, and
    // its position would then give another page's help.
    switch (ActivePage()) {
      case kPumpBasicTab:
      case kPumpHF_EFCurveTab: SetHelpScreen(kPumpHelpGeneral); break;
      case kPumpDetailedTab: SetHelpScreen(kPumpHelpDetailed); break;
      case kPumpInputCurvesTab: SetHelpScreen(kPumpHelpCurves); break;
      case kPumpF_PCurveTab: SetHelpScreen(kPumpHelpThresholds); break;
      case kPumpHF_PFCurveTab: SetHelpScreen(kPumpHelpPrices); break;
      default: break;
    }
  }
  TComponentForm::keyPressEvent(aEvent);
}

// The help screen follows the pump's model and not the page; the two models not implemented yet
// get a message instead.
void TPumpForm::OnClickHelpDataSet() {
  switch (Pompe->PumpModel) {
    case pmHF_PFCurves_ParamU: WHelp(581); break;
    case pmHF_EFCurves_ParamU: WHelp(582); break;
    case pmFPCurves_ParamH:
    case pmFP_IUCurves_ParamH: WHelp(580); break;
    case pmFH_PHCurves_ParamU:
    case pmFH_IHCurves_ParamU: WHelp(579); break;
    case pmFH_IH_IUCurves:
    case pmFH_IUCurves:
      MessageBoxSafe(UiText("ModelNotYetImplemented") + QStringLiteral(" ! "), UiText("Warning"),
                     kMbWarningOk);
      break;
    default: break;
  }
}

void TPumpForm::OnClickModelOKHelp() {
  // Takes the figures now in the controls first; a result other than 0 ends the help without a
  // message from here.
  if (TransferController().RestoreVariables() != 0) return;
  if (Pompe->isModelValid()) {
    MessageBoxSafe(QString::fromStdString(T("PumpModelComplete", toPointAfter) + "\n" + T("HaveALlookOnCurves", toPointAfter)),
                   UiText("Info"), kMbInformationOk);
    return;
  }
  // Checked afresh so that the message tells what is lacking now, and not what the last refresh
  // found.
  fErrorRec = Pompe->VerifPump();
  MessageBoxSafe(QString::fromStdString(T("PumpModelNotCompletelyDef", toColonAfter) + "\n\n" + fErrorRec.EMessage),
                 UiText("Warning"), kMbWarningOk);
}

}  // namespace tarvik::ui
