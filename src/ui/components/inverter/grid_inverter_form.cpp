#include "ui/components/inverter/grid_inverter_form.h"

#include <QHBoxLayout>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/databases/database_lists.h"
#include "base/environment/env_manager.h"
#include "base/environment/params.h"
#include "base/objects/commercial.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/grid_inverter_edit.h"
#include "ui/components/common/component_save_flow.h"
#include "ui/components/common/component_texts.h"
#include "ui/components/common/save_component_form.h"
#include "ui/components/inverter/grid_inverter_page.h"
#include "ui/framework/save_object_form.h"
#include "ui/framework/ui_text.h"
#include "util/core/ui_bridge.h"
#include "util/files/clipboard_str.h"
#include "util/math/profile.h"

namespace tarvik::ui {

// ---- Pages ----

TGridInverterPage::TGridInverterPage(TGridInverterForm& aForm, const QString& aName)
    : TComponentPage(aForm, aName), Form(aForm) {}

TGridInverter& TGridInverterPage::Inverter() const { return Form.Inverter(); }

QLineEdit* TGridInverterPage::Edit(const char* aObjectName) const {
  return findChild<QLineEdit*>(QLatin1String(aObjectName));
}
QCheckBox* TGridInverterPage::Box(const char* aObjectName) const {
  return findChild<QCheckBox*>(QLatin1String(aObjectName));
}
QRadioButton* TGridInverterPage::Radio(const char* aObjectName) const {
  return findChild<QRadioButton*>(QLatin1String(aObjectName));
}
QLabel* TGridInverterPage::Label(const char* aObjectName) const { return findChild<QLabel*>(QLatin1String(aObjectName)); }

void TGridInverterPage::AddTitleRow(QVBoxLayout* aLayout, const char* aDescrName, const char* aCommentName) {
  auto* row = new QHBoxLayout;
  auto* descr = new QLabel(this);
  descr->setObjectName(QLatin1String(aDescrName));
  row->addWidget(descr);
  fTitle = ComponentPageTitleLabel(this);
  fTitle->setObjectName(QLatin1String(aCommentName));
  row->addWidget(fTitle, 1);
  aLayout->addLayout(row);
}

void TGridInverterPage::ShowTitle() {
  if (fTitle != nullptr) fTitle->setText(QString::fromStdString(Inverter().Commercial->Manuf_Model()));
}

// ---- The dialog ----

TGridInverterForm::TGridInverterForm(QWidget* aParent) : TComponentDialog(aParent, QStringLiteral("GridInverterForm")) {
  setObjectName(QStringLiteral("GridInverterForm"));
  auto* layout = new QVBoxLayout(this);
  fPages = new QTabWidget(this);
  fPages->setObjectName(QStringLiteral("PageControl"));
  layout->addWidget(fPages, 1);
  CreateGridInverterPages(*this, fPageList);
  AddComponentPages(fPages, fPageList);
  WatchPageControl(fPages);
  connect(fPages, &QTabWidget::currentChanged, this, [this] { OnChangePageControl(); });

  AddComponentBar(layout,
                  {{tComponentButton::Paste, [this] { OnClickPaste(); }, "PasteFromClipB_EXCEL"},
                   {tComponentButton::CheckLines, [this] { OnClickCheckLinesFromEXCEL(); }},
                   {tComponentButton::Copy, [this] { OnClickExport(); }, "CopyToClipB_Excel"},
                   {tComponentButton::Print, [this] { OnClickPrint(); }}},
                  true);
  fPaste = BarButton(tComponentButton::Paste);
  fCheckLines = BarButton(tComponentButton::CheckLines);
  setMinimumSize(800, 600);
  resize(920, 640);  // the efficiency page shows its table and plot side by side
  // A paste or a new profile rewrites many fields at once: Cancel gives the inverter back whole.
  fAtOpen = &KeepComponentCopy(GInverter);
}

TGridInverterForm::~TGridInverterForm() = default;

void TGridInverterForm::Prepare(TGridInverter& aInverter, int aOption) {
  GInverter = &aInverter;
  // A new inverter starts with the automatic profile of its default efficiencies.
  if (aInverter.IsNewObj() && aInverter.Converter) (void)aInverter.Converter->SetAutoProfileNew(0, false);
  // The fixed-voltage architecture is read from the remarks before the copy, so that reading it is no edit.
  (void)aInverter.IsSolarEdge();
  TakeComponentCopy();
  ProfilPIOIN.reset();
  if (aInverter.Converter) {
    if (aInverter.Converter->ProfilPIO != nullptr) {
      ProfilPIOIN = std::make_unique<TProfile>();
      ProfilPIOIN->CopyInst(aInverter.Converter->ProfilPIO);
    }
    EfficMaxIN = aInverter.Converter->EfficMax;
    EfficEuroIN = aInverter.Converter->EfficEuro;
  }
  Option = aOption;
  const bool edit = (aOption & kGInverterEdit) != 0;
  ShowEditButtons(edit);
}

TGridInverterPage* TGridInverterForm::PageByName(const QString& aObjectName) const {
  return ComponentPageNamed(fPageList, aObjectName);
}

TGridInverterPage* TGridInverterForm::ActivePage() const { return ComponentActivePage<TGridInverterPage>(fPages); }

void TGridInverterForm::SetActivePage(TGridInverterPage* aPage) {
  ComponentSetActivePage(fPages, aPage);
}

void TGridInverterForm::SetTextLanguage() {
  TComponentForm::SetTextLanguage();
  setWindowTitle(UiText("GridInverterDef"));
  TextComponentPages(fPages, fPageList);
}

void TGridInverterForm::OnExecute() {
  CommercialDlg = GInverter->Commercial.get();
  Component = GInverter;
  CopySize = 0;
  TComponentForm::OnExecute();
  OpenComponentPages(fPages, fPageList,
                     (Option & kGInverterOpenCommercial) != 0 ? QStringLiteral("CommercialTab")
                                                              : QStringLiteral("MainParamTab"));
  if (TGridInverterPage* p = ActivePage()) p->OnEnter();
  MarkReadOnLeaving();
}

// Only the input current, the threshold, the voltage for Pnom and the AC power are read while typed: the dialog's
// other rules act on a value read half typed (a maximal MPP voltage read at its first digit clears the voltage for
// Pnom; an efficiency read at its first digit is forced to its lower limit under the user's fingers). Every other
// edit of every page is read when the user leaves it; marked again at each page change, for a page set up late.
void TGridInverterForm::MarkReadOnLeaving() {
  for (QLineEdit* e : findChildren<QLineEdit*>())
    if (const QString n = e->objectName();
        n != QLatin1String("IMaxInputEdit") && n != QLatin1String("PSeuilEdit") && n != QLatin1String("Vmpp_PNomEdit") &&
        n != QLatin1String("PNomACEdit"))
      TTransferController::SetReadOnLeaving(e);
}

void TGridInverterForm::OnChangePageControl() {
  // A paste's reading errors are reported on the main page only.
  EnterComponentPage(*this, ActivePage(), "MainParamTab");
  MarkReadOnLeaving();
}

void TGridInverterForm::UpdateButtons() {
  std::string clip;
  const bool clipOk = Clipboard().GetText(clip) == TClipboardAccess::Done;
  // The kind test does not compare an inverter line's length: the dialog's own line (CopySize) is left out here.
  const bool paste = clipOk && GetClipBObjKind(clip, CopySize) == 2 &&
                     static_cast<int>(clip.substr(0, clip.find_first_of("\r\n")).size()) != CopySize;
  fPasteOffered = paste;
  fPaste->setVisible(paste);
  // The database check is a maintenance tool: shown only where the hidden parameters ask for it.
  const bool debug = TEnvManager::Instance() != nullptr && TEnvManager::Instance()->Debug();
  fCheckLines->setVisible(paste && (debug || GlobalParams().GetVal(141, 0) > 1e-9));
  // An inverter still in its empty initial state has nothing to save.
  OkButton()->setEnabled(!GInverter->isInit());
}

void TGridInverterForm::StoreVariables() {
  if (GInverter == nullptr || fRefreshing) {
    TComponentForm::StoreVariables();
    return;
  }
  fRefreshing = true;
  if (FormReady()) {
    UpdateButtons();
    if (TGridInverterPage* p = ActivePage()) p->StoreVar();
  }
  TComponentForm::StoreVariables();
  fRefreshing = false;
}

void TGridInverterForm::OnVariableChanged() {
  TComponentForm::OnVariableChanged();
  for (TGridInverterPage* p : fPageList) p->OnVariableChanged();
}

void TGridInverterForm::accept() {
  // The seller's prices are looked at before the controls are read back, so that a wrong price is said first.
  if (!CheckDisplayedPrices()) return;
  TComponentDialog::accept();
}

int TGridInverterForm::CanClose() {
  TGridInverter& inv = *GInverter;
  // Again after the read-back: a price typed and not yet left is read only then.
  if (!CheckDisplayedPrices()) return mrNone;
  InverterFinishForOK(inv, ProfilPIOIN.get(), EfficMaxIN, EfficEuroIN);
  const TGridInverter& in = *fAtOpen->AtOpen();
  const uint32_t diff = inv.IsEqualInv(&in, true) | inv.IsEqual(in);
  const bool prices = PricesChanged();
  if (diff == 0 && !prices) return mrOk;
  // What changed, for the developer (the log in a normal run): never blocks OK.
  const TInverterDiffReport report = InverterDiffReport(inv, in);
  (void)ShowWarning(report.Comparison, "TGridInverterForm.ReturnMessageTestIfNotIsEqual");
  if (!report.Differences.empty()) (void)ShowWarning(report.Differences, "OnClickOK");
  if (TCommercial* c = inv.Commercial.get()) inv.Comment = c->Manufacturer + "\t" + c->Model + "\t" + c->DataSource;
  if ((Option & kGInverterAskSave) != 0 && !AskToSaveComponentChanges(*this)) return mrOk;
  inv.SetModifVal(1);
  const int rc =
      RunSave ? RunSave(*this, diff != 0, prices) : SaveComponentDialog(inv, this, diff != 0, prices, WhileSaveOpen);
  return FinishComponentSave(*this, inv, rc, diff != 0);
}

void TGridInverterForm::keyPressEvent(QKeyEvent* aEvent) {
  if (TGridInverterPage* p = ActivePage()) SetHelpScreen(p->HelpTopic());
  TComponentForm::keyPressEvent(aEvent);
}

}  // namespace tarvik::ui
