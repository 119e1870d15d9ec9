#include "ui/components/storage/battery_form.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/databases/database_lists.h"
#include "base/environment/env_manager.h"
#include "base/environment/params.h"
#include "base/objects/commercial.h"
#include "components/storage/battery.h"
#include "components/storage/storage_edit.h"
#include "plot/storage/battery_plots.h"
#include "ui/components/common/component_commercial_block.h"
#include "ui/components/common/component_save_flow.h"
#include "ui/components/common/save_component_form.h"
#include "ui/components/storage/storage_form_helpers.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/save_object_form.h"
#include "ui/framework/ui_text.h"
#include "util/files/clipboard_str.h"
#include "util/math/profile.h"

namespace tarvik::ui {

TBatteryForm::TBatteryForm(QWidget* aParent) : TComponentDialog(aParent, QStringLiteral("BatteryForm")) {
  setObjectName(QStringLiteral("BatteryForm"));
  auto* layout = new QVBoxLayout(this);
  fPages = new QTabWidget(this);
  fPages->setObjectName(QStringLiteral("PageControl"));
  layout->addWidget(fPages, 1);
  BuildBasicPage();
  BuildModelPage();
  BuildPlotPage();
  BuildSizesPage();
  BuildCommercialPage();
  WatchPageControl(fPages);
  connect(fPages, &QTabWidget::currentChanged, this, [this] { OnChangePageControl(); });

  AddComponentBar(layout,
                  {{tComponentButton::Paste, [this] { OnClickPaste(); }, "PasteFromClipboardFileOrExcel"},
                   {tComponentButton::CheckLines, [this] { OnClickCheckLinesFromEXCEL(); }},
                   {tComponentButton::Copy, [this] { OnClickExport(); }, "CopyToClipboardFileOrExcel"},
                   {tComponentButton::Print, [this] { OnClickPrint(); }}},
                  true);
  fPaste = BarButton(tComponentButton::Paste);
  fCheckLines = BarButton(tComponentButton::CheckLines);
  resize(900, 680);
  // Cancel gives the battery back whole: a cancelled dialog whose edits stayed in the caller's battery would change
  // it against the user's choice (and the next save would store them).
  fAtOpen = &KeepComponentCopy(Battery);
}

TBatteryForm::~TBatteryForm() {
  // The shared plot window may still show the battery plot: it lets it go before the plot is freed.
  if (BatteryPlot != nullptr) {
    TPlotForm& shared = SharedPlotForm();
    if (shared.View() != nullptr && shared.View()->Plot() == BatteryPlot.get()) shared.View()->SetPlot(nullptr);
    if (shared.Plot == BatteryPlot.get()) {
      shared.Plot = nullptr;
      shared.ClearPrint();
      shared.hide();
    }
  }
}

void TBatteryForm::Prepare(TBattery& aBattery, int aOption) {
  Battery = &aBattery;
  if (aBattery.NCellSerieTot() == 1 && aBattery.NCellParallTot() == 1) aBattery.BattModeAff = bmByElement;
  TakeComponentCopy();
  Option = aOption;
  ShowEditButtons((aOption & kBatteryEdit) != 0);
}

QWidget* TBatteryForm::Page(const char* aObjectName) const { return PageNamed(fPages, aObjectName); }

void TBatteryForm::SetActivePage(const char* aObjectName) {
  if (QWidget* p = Page(aObjectName)) fPages->setCurrentWidget(p);
}

void TBatteryForm::SetEditFormat(int aID, int aNDec, double aMin, double aMax, double aMult) {
  if (auto* c = dynamic_cast<TTransferControlEdit*>(TransferController().GetTransferControl(aID)))
    c->SetParams(6, aNDec, aMin, aMax, aMult);
}

void TBatteryForm::SetTextLanguage() {
  TComponentForm::SetTextLanguage();
  setWindowTitle(UiText("DefinitionOfBattery"));
  SetTextsBasic();
  SetTextsModel();
  SetTextsPlot();
  SetTextsSizes();
  fCommercial->SetTextLanguage();
  const char* const tabs[5] = {"BasicData", "DetailedModelParameters", "Graphs", "SizesAndTechnology",
                               "CommercialData"};
  const tTextOptions tabOptions[5] = {toCapital, 0, toCapital, 0, 0};
  for (int i = 0; i < 5; ++i) fPages->setTabText(i, UiText(tabs[i], tabOptions[i]));
  // The captions that tell the battery's counts and life (written by the page's refresh) follow too.
  if (FormReady()) StoreVariables();
}

void TBatteryForm::OnExecute() {
  TBattery& b = *Battery;
  CommercialDlg = b.Commercial.get();
  Component = Battery;
  CopySize = 0;
  DODIndicRef = IsLeadAcid(b.BattTechnol) ? 0.8 : 0.95;
  BatteryPlot = std::make_unique<TBatteryPlot>(b, tPlotMode::pmImage);
  GetFromNbcycleMax();
  TComponentForm::OnExecute();
  DefVarBasic();
  DefVarModel();
  DefVarSizesTechno();
  fCommercial->DefVar(*b.Commercial);
  StorageRemarksToEdit(*b.Commercial, fRemarks);
  DefVarPlot();
  const QSignalBlocker block(fPages);
  SetActivePage((Option & kBatteryOpenCommercial) != 0 ? "CommercialTab" : "BasicTab");
  OnChangePageControl();
}

void TBatteryForm::OnChangePageControl() {
  // The bindings shown on several pages take part only on the page in front.
  TTransferController& t = TransferController();
  const QWidget* page = fPages->currentWidget();
  const auto enable = [&t](std::initializer_list<int> aIDs, bool aOn) {
    for (int id : aIDs)
      if (TTransferControl* c = t.GetTransferControl(id)) c->SetEnabled(aOn);
  };
  const bool basic = page == Page("BasicTab"), model = page == Page("ModelTab"), plot = page == Page("PlotTab");
  enable({kBattBDRateUnitId, kBattPerElemBasicId, kBattWholeBasicId}, basic);
  enable({kBattPerElemModelId, kBattWholeModelId, kBattMPRateUnitId, kBattCapaCorrId}, model);
  enable({kBattPerElemPlotId, kBattWholePlotId}, plot);
  if (plot && BatteryPlot != nullptr) BatteryPlot->InitParams();
  // A paste's reading errors are reported on the basic page only.
  if (!basic) {
    VerifOptions.Exclude(eoAddErr1);
    VerifOptions.Exclude(eoAddErr2);
  }
  t.ClearActualSender();
  if (FormReady()) StoreVariables();
}

void TBatteryForm::UpdateButtons() {
  std::string clip;
  const bool clipOk = Clipboard().GetText(clip) == TClipboardAccess::Done;
  // A clipboard whose first line is as long as this dialog's own last copy holds that copy: not offered back.
  const bool paste = clipOk && GetClipBObjKind(clip, CopySize) == 6 &&
                     static_cast<int>(clip.substr(0, clip.find_first_of("\r\n")).size()) != CopySize;
  fPaste->setVisible(paste);
  // The table check is a maintenance tool: shown for a new battery only where the hidden parameters ask for it.
  const bool debug = TEnvManager::Instance() != nullptr && TEnvManager::Instance()->Debug();
  fCheckLines->setVisible(paste && Battery->IsNewObj() && (debug || GlobalParams().GetVal(pi_DBChecks, 0) > 1e-9));
}

void TBatteryForm::StoreVariables() {
  if (Battery == nullptr || fRefreshing || !FormReady()) {
    TComponentForm::StoreVariables();
    return;
  }
  fRefreshing = true;
  // The parameters of one technology group only (undefined for the others) take part only for that group.
  const bool li = IsLithium(Battery->BattTechnol), la = IsLeadAcid(Battery->BattTechnol);
  for (int id : {kBattVMaxChargeId, kBattVMinDischId, kBattTMinChargeId, kBattTMinDischId, kBattIMaxChargeId,
                 kBattIMaxDischId, kBattActivEId})
    if (TTransferControl* c = TransferController().GetTransferControl(id)) c->SetEnabled(li);
  if (TTransferControl* c = TransferController().GetTransferControl(kBattCoeffTempId)) c->SetEnabled(la);
  // The category is chosen for lithium only, among those its current one allows (none for a container).
  if (li) FillLiCategoryCBox();
  if (TTransferControl* c = TransferController().GetTransferControl(kBattCategoryId))
    c->SetEnabled(li && Find<QComboBox>("CategoryCBox")->count() > 0);
  StoreLimits();
  const QWidget* page = fPages->currentWidget();
  if (page == Page("BasicTab")) StoreVarBasic();
  else if (page == Page("ModelTab")) StoreVarModel();
  else if (page == Page("PlotTab")) StoreVarPlot();
  else if (page == Page("TechnoTab")) StoreVarSizesTechno();
  // The shared plot window follows the battery from every page while it is open.
  // The graph window shows the curves whatever page is in front, so it does not stand in for the commercial
  // page's own refresh.
  if (page != Page("PlotTab") && BatteryPlot != nullptr && SharedPlotForm().isVisible()) StoreVarPlot();
  if (page == Page("CommercialTab")) {
    Find<QLabel>("CommCommentLabel")->setText(QString::fromStdString(Battery->Commercial->Manuf_Model()));
    fCommercial->StoreVar();
  }
  StoreCylCellSizes();
  UpdateButtons();
  TComponentForm::StoreVariables();
  TransferController().ClearActualSender();
  RepaintPlots();
  fRefreshing = false;
}

void TBatteryForm::OnVariableChanged() {
  TComponentForm::OnVariableChanged();
  if (Battery->BattTechnol != BattTechnolA) OnChangeTechnology();
  if (Battery->Category != BattCategoryA) OnChangeCategory();
  // "Set hyperbola" goes through the lifetime point typed last, else the first one.
  int point = 0;
  for (int i = 0; i < 5; ++i)
    if (ControlIDChanged(kBattLTDOD1Id + i) || ControlIDChanged(kBattLTNb1Id + i)) point = i + 1;
  fHyperbolaPoint = point > 0 ? point : 1;
}

void TBatteryForm::OnChangeTechnology() {
  TBattery& b = *Battery;
  // The new technology's defaults, its reference depth of discharge and its lifetime points: indicators left at
  // the old technology's would describe a battery that is no longer there.
  b.SetDefaultParameters(BatteryTechnologyResetOption(BattTechnolA, b.BattTechnol));
  if (b.NCellSerieTot() == 1 && b.NCellParallTot() == 1) b.BattModeAff = bmByElement;
  DODIndicRef = IsLeadAcid(b.BattTechnol) ? 0.8 : 0.95;
  GetFromNbcycleMax();
  BattTechnolA = b.BattTechnol;
}

void TBatteryForm::OnChangeCategory() {
  TBattery& b = *Battery;
  const bool fromCell = BattCategoryA >= bcElement && BattCategoryA <= bcPrismaticCell;
  const bool fromModule = BattCategoryA == bcBatteryModule || BattCategoryA == bcRackModule;
  const bool toModule = b.Category == bcBatteryModule || b.Category == bcRackModule;
  if ((fromCell && toModule) || (fromModule && b.Category == bcRack)) {
    const bool module = fromCell;
    const QString ask = UiText(module ? "BattDefinedAsCell" : "BattDefinedAsModule") + QStringLiteral(". \n") +
                        UiText(module ? "DoYouWantModule" : "DoYouWantRack") + QStringLiteral(" ? ");
    if (MessageBoxSafe(ask, UiText("Warning", toCapital), kMbQuestionYesNo) == kIdYes) {
      if (!module || b.NCellSerie <= 1)
        MessageBoxSafe(UiText(module ? "DefNbCellsSeries" : "DefNbModulesSeries") + QStringLiteral("\n") +
                           UiText("DefNbSuchStrings") + QStringLiteral(". "),
                       UiText("Info"), kMbInformationOk);
    } else {
      b.Category = BattCategoryA;
    }
  }
  BattCategoryA = b.Category;
}

// Asked at OK, not at each read-back: the framework reads back after every change, so a box there would come up
// at each keystroke in any field of a file's NiCd battery.
bool TBatteryForm::RefuseNiCd() {
  if (!IsNiCd(Battery->BattTechnol)) return false;
  MessageBoxSafe(UiText("ModelNotYetImplemented"), UiText("NiCdBatteryModelization"), kMbInformationOk);
  FocusTransferControl(kBattTechnoId);
  return true;
}

int TBatteryForm::CanClose() {
  TBattery& b = *Battery;
  if (!CheckDisplayedPrices() || RefuseNiCd()) return mrNone;
  // The remarks count as a change like any other field: they go into the battery before the comparison.
  StorageRemarksFromEdit(*b.Commercial, fRemarks);
  // A capacity or a technology typed changes what the battery derives (its C100 the run uses among them).
  b.DeriveValues();
  const uint32_t diff = fAtOpen->AtOpen() != nullptr ? b.IsEqual(*fAtOpen->AtOpen(), 0xFFFFFFFFu, true) : 0;
  const bool prices = PricesChanged();
  if (diff == 0 && !prices) return mrOk;
  if ((Option & kBatteryAskSave) != 0 &&
      MessageBoxSafe(UiText("DoYouWantToSaveComponentModif") + QStringLiteral(" ? \n\n") + UiText("WhenPressingNo") +
                         QStringLiteral(". "),
                     UiText("Warning"), kMbQuestionYesNo) != kIdYes)
    return mrOk;
  b.SetModifVal(1);
  b.Comment = b.Commercial->Manufacturer + "\t" + b.Commercial->Model + "\t" + b.Commercial->DataSource;
  const int rc =
      RunSave ? RunSave(*this, diff != 0, prices) : SaveComponentDialog(b, this, diff != 0, prices, WhileSaveOpen);
  return FinishComponentSave(*this, b, rc, diff != 0);
}

void TBatteryForm::keyPressEvent(QKeyEvent* aEvent) {
  const QWidget* page = fPages->currentWidget();
  if (page == Page("BasicTab")) SetHelpScreen(IsLithium(Battery->BattTechnol) ? 462 : 461);
  else if (page == Page("ModelTab")) SetHelpScreen(463);
  else if (page == Page("PlotTab")) SetHelpScreen(83);
  else if (page == Page("CommercialTab")) SetHelpScreen(492);
  TComponentForm::keyPressEvent(aEvent);
  // The language switch rewrites the fixed texts and refreshes the bindings only; the labels that tell the battery
  // (display mode, units by mode, plot texts) are the pages' own display, run again here.
  if (aEvent->key() == Qt::Key_F9 && FormReady()) StoreVariables();
}

void TBatteryForm::GetFromNbcycleMax() {
  const TProfile& p = *Battery->NbCycleMax;
  for (int i = 0; i < 5; ++i) {
    LTSOCDlg[static_cast<size_t>(i)] = i < p.NPtsEff ? p.P(i + 1).X : 0.2 * (i + 1);
    LTNbCycle[static_cast<size_t>(i)] = i < p.NPtsEff ? p.P(i + 1).Y : 0;
  }
}

void TBatteryForm::SetToNbcycleMax() {
  TProfile& p = *Battery->NbCycleMax;
  // A curve of fewer than five points (an old file) is made of the five shown.
  p.RAZTableC(std::max(p.NPtsMax, 5));
  for (size_t i = 0; i < 5; ++i) p.AddPoint(LTSOCDlg[i], LTNbCycle[i]);
  (void)p.Compile(131);
}

}  // namespace tarvik::ui
