/*
 * Runs the PV module dialog: builds its pages and buttons, works directly on the caller's module
 * and keeps the model, the pages and the buttons in step with each edit. Prepare binds the module
 * and must come before OnExecute, which sets the pages up in a fixed order. OnVariableChanged
 * reacts to an edit on the module, and StoreVariables is the refresh that checks or recomputes the
 * model and updates the display. Both find out which control was touched through Sender, or which
 * optimisation change applies through ChangeCode. CanClose compares the module with the copy taken
 * in Prepare to decide whether to save.
 */
#include "ui/components/pvmodule/pv_module_form.h"
#include "util/core/ui_bridge.h"
#include "ui/components/pvmodule/model_optimize_view.h"
#include "base/environment/env_manager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/databases/database_lists.h"
#include "base/environment/params.h"
#include "base/objects/commercial.h"
#include "components/pv_module/oper_points.h"
#include "components/pv_module/pv_module.h"
#include "ui/components/common/component_save_flow.h"
#include "ui/components/common/save_component_form.h"
#include "ui/components/pvmodule/pv_module_page.h"
#include "ui/framework/save_object_form.h"
#include "ui/framework/ui_text.h"
#include "util/core/log.h"
#include "util/files/clipboard_str.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

// ---- Pages ----

TPVModulePage::TPVModulePage(TPVModuleForm& aForm, const QString& aName) : TComponentPage(aForm, aName), Form(aForm) {}

TPVModule& TPVModulePage::Module() const { return Form.Module(); }

// ---- The dialog ----

TPVModuleForm::TPVModuleForm(QWidget* aParent) : TComponentDialog(aParent, QStringLiteral("PVModuleForm")) {
  setObjectName(QStringLiteral("PVModuleForm"));
  auto* layout = new QVBoxLayout(this);
  fPages = new QTabWidget(this);
  fPages->setObjectName(QStringLiteral("PageControl"));
  layout->addWidget(fPages, 1);
  CreatePVModulePages(*this, fPageList);
  AddComponentPages(fPages, fPageList);
  WatchPageControl(fPages);
  // Connected once the pages are in, because filling the tab widget changes its current index
  // while no module is set yet.
  connect(fPages, &QTabWidget::currentChanged, this, [this] { OnChangePageControl(); });

  auto* errRow = new QHBoxLayout;
  fErrModel = new QLabel(this);
  fErrModel->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
  fErrModel2 = new QLabel(this);
  fErrModel2->setStyleSheet(QStringLiteral("color: red"));
  errRow->addWidget(fErrModel);
  errRow->addWidget(fErrModel2, 1);
  layout->addLayout(errRow);
  TButtonRow* bar = AddButtonRow(layout, brOKCancel | brClose | brCloseCancels);
  // The handler is tested at the click because OnShowOptimize is optional; UpdateButtons enables
  // the button only when one is set.
  fOptimize = bar->AddButton(QStringLiteral("OptimizeBtn"), "ShowOptimization", [this] {
    if (OnShowOptimize) OnShowOptimize(*this);
  });
  AddComponentButtons(*bar, {{tComponentButton::Paste, [this] { OnClickPaste(true); }, "PasteFromClipB_EXCEL"},
                             {tComponentButton::CheckLines, [this] { OnClickCheckLinesFromEXCEL(); }},
                             {tComponentButton::Copy, [this] { OnClickExport(); }, "CopyToClipB_Excel"},
                             {tComponentButton::Print, [this] { OnClickPrint(); }}});
  fPaste = BarButton(tComponentButton::Paste);
  fCheckLines = BarButton(tComponentButton::CheckLines);
  // Without the optimisation view the button stays disabled.
  fOptimize->setEnabled(false);
  // Not held at that size: with larger system fonts or longer captions in other languages the pages' layouts need
  // more room than the pixel design gave, and a fixed window would cut their controls.
  setMinimumSize(800, 600);
  resize(800, 600);
  // The pages rewrite many fields at once (a paste, a new model): Cancel gives the module back whole.
  fAtOpen = &KeepComponentCopy(PVModule);
}

TPVModuleForm::~TPVModuleForm() = default;

// The dialog keeps the address and edits the caller's object in place, so the module must outlive
// it. PVModule has to be set before the copy is taken, since the copy is made from it.
void TPVModuleForm::Prepare(TPVModule& aModule, int aOption) {
  PVModule = &aModule;
  TakeComponentCopy();
  Option = aOption;
  ShowEditButtons((aOption & kPVModuleEdit) != 0);
  if (aModule.IsNewObj()) aModule.FrontSurface = fsNormalGlass;
  // Stays false for a new module, which holds back the full model until OnVariableChanged finds
  // the datasheet complete or a paste fills it.
  ParametersForModelReady = !aModule.IsNewObj();
}

// None results when no control is recorded as the cause, for instance after ClearActualSender. The
// cast is there only because TransferController is called on a non-const form.
tPVModuleSender TPVModuleForm::Sender() const {
  const QWidget* w = const_cast<TPVModuleForm*>(this)->TransferController().ActualSender();
  return w != nullptr ? PVModuleSenderOf(w->objectName().toStdString()) : tPVModuleSender::None;
}

TPVModulePage* TPVModuleForm::PageByName(const QString& aObjectName) const {
  return ComponentPageNamed(fPageList, aObjectName);
}

TPVModulePage* TPVModuleForm::ActivePage() const { return ComponentActivePage<TPVModulePage>(fPages); }

void TPVModuleForm::SetActivePage(TPVModulePage* aPage) {
  ComponentSetActivePage(fPages, aPage);
}

// A page that is not in the tab widget has index -1 and is ignored. Hiding the current tab makes
// Qt select another one, which comes back through OnChangePageControl; the comparison avoids
// needless calls.
void TPVModuleForm::SetPageShown(TPVModulePage* aPage, bool aShown) {
  const int i = fPages->indexOf(aPage);
  if (i >= 0 && fPages->isTabVisible(i) != aShown) fPages->setTabVisible(i, aShown);
}

bool TPVModuleForm::IsPageShown(const TPVModulePage* aPage) const {
  const int i = fPages->indexOf(const_cast<TPVModulePage*>(aPage));
  return i >= 0 && fPages->isTabVisible(i);
}

void TPVModuleForm::SetTextLanguage() {
  TComponentForm::SetTextLanguage();
  setWindowTitle(UiText("DefinitionOfPVModule"));
  TextComponentPages(fPages, fPageList);
  fErrModel->setText(UiText("ModelNotComputed", toCapital));
  fErrModel2->setText(UiText("SeeBasicDataPage", toCapital));
}

void TPVModuleForm::OnExecute() {
  // The dialog's component pointers are set before the base's OnExecute runs.
  CommercialDlg = PVModule->Commercial.get();
  Component = PVModule;
  CopySize = 0;
  TComponentForm::OnExecute();
  // The shunt resistance logged around the pages' set-ups: the model page's may give it its default.
  const auto logRShunt = [this](const char* aStep) {
    WriteLogMsg("RShunt IN = " + ReStr(PVModule->Rshunt, 0, 2) + "  " + aStep, "TPVModuleForm", "OnExecute", ltDev);
  };
  logRShunt("OnExecute IN");
  // Basic data, model, sizes, commercial, additional data, then the others in tab order.
  std::vector<TPVModulePage*> order;
  for (const char* name : {"BasicTab", "ModelParamTab"})
    if (TPVModulePage* p = PageByName(QString::fromLatin1(name))) order.push_back(p);
  // The number of pages found among the first two, not a fixed 2: if one is absent, the "OnExecute
  // A" log still falls right after the model set-up.
  const size_t modelDone = order.size();
  for (const char* name : {"SizeTab", "CommercialTab", "AdditionalDataTab"})
    if (TPVModulePage* p = PageByName(QString::fromLatin1(name))) order.push_back(p);
  // Pages not named above are appended once each, so a new page gets its DefVar without being
  // added to the lists.
  for (TPVModulePage* p : fPageList)
    if (std::find(order.begin(), order.end(), p) == order.end()) order.push_back(p);
  for (size_t i = 0; i < order.size(); ++i) {
    if (i == modelDone) logRShunt("OnExecute A");
    order[i]->DefVar();
  }
  logRShunt("OnExecute B");
  if (TPVModulePage* first = PageByName((Option & kPVModuleOpenCommercial) != 0 ? QStringLiteral("CommercialTab")
                                                                                 : QStringLiteral("BasicTab"))) {
    // Blocked so that choosing the first page does not run the leave check; what
    // OnChangePageControl would have done, recording the page and entering it, follows by hand.
    const QSignalBlocker block(fPages);
    fPages->setCurrentWidget(first);
  }
  fLastPage = fPages->currentIndex();
  // An undefined coefficient is passed on unchanged, not converted. Otherwise mA/°C becomes a
  // percentage of Isc: 5 mA/°C at 10 A gives 0.05 %/°C.
  muIscPC = PVModule->MuISC < kPVUndef + 1 ? PVModule->MuISC : MuIscPCFromMuIsc(PVModule->MuISC, PVModule->ISC);
  if (TPVModulePage* p = ActivePage()) p->OnEnter();
  logRShunt("OnExecute OUT");
}

// Asks the page recorded in fLastPage, not the current one, because the tab widget has already
// switched when currentChanged arrives. With no valid recorded page, leaving is allowed.
bool TPVModuleForm::MayLeavePage() {
  if (fLastPage < 0 || fLastPage >= fPages->count()) return true;
  auto* left = dynamic_cast<TPVModulePage*>(fPages->widget(fLastPage));
  return left == nullptr || left->MayLeave();
}

void TPVModuleForm::OnChangePageControl() {
  // A refusal can only undo the switch. The signals are blocked while the old index is put back,
  // or this handler would run again; fLastPage stays as it was.
  if (!MayLeavePage()) {
    const QSignalBlocker block(fPages);
    fPages->setCurrentIndex(fLastPage);
    return;
  }
  fLastPage = fPages->currentIndex();
  // The paste's extra checks are those of the basic page only.
  EnterComponentPage(*this, ActivePage(), "BasicTab");
}

void TPVModuleForm::UpdateButtons(bool aModelValid) {
  if (TPVModulePage* plot = PageByName(QStringLiteral("PlotTab"))) SetPageShown(plot, aModelValid);
  fOptimize->setText(PVModule->UsesSandiaModel() ? UiText("SandiaDiodeCompar") : UiText("ShowOptimization"));
  const bool basic = ActivePage() != nullptr && ActivePage()->objectName() == QLatin1String("BasicTab");
  // The messages send the user to the basic data page, so they are not shown on that page itself.
  fErrModel->setVisible(!aModelValid && !basic);
  fErrModel2->setVisible(!aModelValid && !basic);
  CopyButton()->setVisible(aModelValid);
  std::string clip;
  const bool clipOk = Clipboard().GetText(clip) == TClipboardAccess::Done;
  // The clipboard is read again at each refresh, so the paste button follows what was copied
  // meanwhile. GetClipBObjKind also receives CopySize.
  const bool paste = clipOk && GetClipBObjKind(clip, CopySize) == 1;
  fPaste->setVisible(paste);
  // The database check is a maintenance tool: shown only where the hidden parameters ask for it.
  const bool checks = GlobalParams().GetVal(141, 0) > 1e-9 || (TEnvManager::Instance() != nullptr && TEnvManager::Instance()->Debug());
  fCheckLines->setVisible(paste && checks);
  // Optimisation and paste are never shown together: a module line on the clipboard hides the
  // former even when the model is valid.
  fOptimize->setVisible(aModelValid && !paste);
  fOptimize->setEnabled(static_cast<bool>(OnShowOptimize));
}

// The central refresh. A call arriving while one is running, for example from a page that changes
// a control, does the base's part only; this stops endless recursion and a second model
// calculation. fRefreshing is cleared by hand at the end, so an early return added in between must
// clear it too.
void TPVModuleForm::StoreVariables() {
  if (PVModule == nullptr || fRefreshing) {
    TComponentForm::StoreVariables();
    return;
  }
  fRefreshing = true;
  TPVModule& m = *PVModule;
  const tPVModuleSender sender = Sender();
  // Which edit a refresh follows is what one needs to trace a value the dialog rewrote.
  const QWidget* actual = TransferController().ActualSender();
  const std::string senderName = actual != nullptr ? actual->objectName().toStdString() : std::string();
  WriteLogMsg("StoreVariables IN  ActualSender = " + senderName, "TPVModuleForm", "StoreVariables", ltDev);
  // The first typed Voc also becomes the entered and the corrected value; a VocIN already defined
  // is left alone here.
  if (sender == tPVModuleSender::Voc && m.VocIN < kPVUndef + 1) {
    m.VocIN = m.Voc;
    m.VocCorr = m.Voc;
  }
  // The limit is set at every refresh because it depends on the module's cells, which an edit may
  // have changed.
  if (auto* c = dynamic_cast<TTransferControlEdit*>(TransferController().GetTransferControl(313)))
    c->SetValMax(ByPassDiodeMax(m));
  if (FormReady()) {
    // Two fields show one coefficient: the one just edited drives the other. The module stores
    // only MuISC; the percentage lives in the dialog. This precedes the model calculation, which
    // then sees the new coefficient.
    if (sender == tPVModuleSender::MuIsc) muIscPC = MuIscPCFromMuIsc(m.MuISC, m.ISC);
    if (sender == tPVModuleSender::MuIscPC) m.MuISC = MuIscFromPC(muIscPC, m.ISC);
    LastModelUpdate = CalculPVModel_FromDefaults(m, ParametersForModelReady, sender, ChangeCode, senderName);
    const tErrorRec& rec = LastModelUpdate.Rec;
    const tErrorSeverity sev = rec.GetSeverity();
    // These four errors concern the model's own parameters, so the model page stays reachable to
    // correct them. A blocking efPAN_RsMax_Low keeps the page shown, while a blocking error with
    // another code hides it.
    const bool modelCode = rec.ErrCode == efPAN_muPmpp_Limits || rec.ErrCode == efPAN_Invalid_Rsh_Rs ||
                           rec.ErrCode == efPAN_RsMax_LT_zero || rec.ErrCode == efPAN_RsMax_Low;
    if (TPVModulePage* model = PageByName(QStringLiteral("ModelParamTab")))
      SetPageShown(model, !((sev == esFatal || sev == esBlocking) && !modelCode));
    // Only the active page stores its values here, whereas AfterRefresh further down goes to every
    // page, after the base's part.
    if (TPVModulePage* p = ActivePage()) p->StoreVar();
    UpdateButtons(m.IsValidModel());
  }
  TComponentForm::StoreVariables();
  if (FormReady())
    for (TPVModulePage* p : fPageList) p->AfterRefresh();
  // The resistances as this refresh leaves them; OnVariableChanged compares the next typed shunt
  // with RShuntLast and returns to it when the user refuses.
  RShuntLast = m.Rshunt;
  RSerieLast = m.Rserie;
  // A change code counts for one refresh only; left set, it would make later, unrelated edits look
  // like optimisation changes.
  ChangeCode = 0;
  WriteLogMsg("StoreVariables OUT  ActualSender = " + senderName, "TPVModuleForm", "StoreVariables", ltDev);
  fRefreshing = false;
}

// The code must be set first, since both calls below read it and StoreVariables resets it. The
// sender is cleared so that the last control touched in the dialog is not taken for the cause.
void TPVModuleForm::ChangedByOptimizeView(int aChangeCode) {
  ChangeCode = aChangeCode;
  TransferController().ClearActualSender();
  OnVariableChanged();
  StoreVariables();
}

void TPVModuleForm::OnVariableChanged() {
  TComponentForm::OnVariableChanged();
  TPVModule& m = *PVModule;
  const tPVModuleSender sender = Sender();
  if (sender == tPVModuleSender::Voc && m.Voc < kPVUndef + 1) m.VocIN = m.Voc;
  const auto undefined = [](double v) { return v < kPVUndef + 1; };
  // A new module computes nothing until its four datasheet values are known.
  if (m.IsNewObj() && (undefined(m.ISC) || undefined(m.Voc) || undefined(m.Imp) || undefined(m.Vmp))) return;
  // Once its datasheet is complete a new module gets its default resistances and its model, as the model page's
  // first showing would give them: the user sees the model of the values he typed without visiting that page.
  if (!ParametersForModelReady) {
    (void)m.SetRSerieRShunt_Default(6, 0);
    // From here on the refresh may compute the full model. Set once, so later edits do not put the
    // default resistances back through this branch.
    ParametersForModelReady = true;
  }
  // A page that returns true has dealt with the edit itself: the remaining pages, the shunt
  // question and PVModuleAfterEdit are all skipped.
  for (TPVModulePage* p : fPageList)
    if (p->OnVariableChangedFirst()) return;
  if (sender == tPVModuleSender::RShunt && std::fabs(m.Rshunt - RShuntLast) > 1e-9) {
    // A typed shunt resistance is put to the user when it moves the model's limits. Accepted (or nothing to ask),
    // the module's question itself takes RShunt_0 along in proportion and refits; refused, the former value stays.
    const int answer = m.AskUserForRShuntModif(RShuntLast, m.Rshunt);
    if (answer != kIdOK && answer != kIdYes) m.Rshunt = RShuntLast;
    // Accepted or refused, the edit ends here: PVModuleAfterEdit and the pages' OnVariableChanged
    // do not run for a changed shunt resistance.
    return;
  }
  PVModuleAfterEdit(m, ParametersForModelReady, m.IsNewObj(), sender, ChangeCode);
  // The pages are told last, so they see the module with its model already updated.
  for (TPVModulePage* p : fPageList) p->OnVariableChanged();
}

// Decides how the dialog may close: mrNone keeps it open, mrOk closes it without a list update,
// and mrNoToAll or mrYesToAll is passed on from the save.
int TPVModuleForm::CanClose() {
  TPVModule& m = *PVModule;
  if (TCommercial* c = m.Commercial.get()) m.Comment = c->Manufacturer + "\t" + c->Model + "\t" + c->DataSource;
  if (!CheckDisplayedPrices()) return mrNone;
  // Runs before the comparison, so anything a page writes into the module on closing counts as a
  // difference.
  for (TPVModulePage* p : fPageList) p->OnClose();
  if (!m.isBiFacial()) m.BiFacialityFactor = 0;
  const TPVModule& in = *fAtOpen->AtOpen();
  // The optimisation view's options are no edit of the module: compared as they were at opening.
  uint32_t diff = 0;
  if (m.OperPoints && in.OperPoints) {
    const auto optimizeOpt = m.OperPoints->OptimizeOpt;
    // The opening options are borrowed for the comparison and the current ones put back right
    // after; nothing may return between the two.
    m.OperPoints->OptimizeOpt = in.OperPoints->OptimizeOpt;
    diff = m.isEqual(in, true);
    m.OperPoints->OptimizeOpt = optimizeOpt;
  } else {
    diff = m.isEqual(in, true);
  }
  const bool prices = PricesChanged();
  if (diff != 0) {
    const auto before = [](const TPVModule& a) {
      return "Rshunt " + ReStr(a.Rshunt, 0, 2) + ", RShunt_0 " + ReStr(a.RShunt_0, 0, 2) + ", RShuntExp " +
             ReStr(a.RShuntExp, 0, 3) + ", Rserie " + ReStr(a.Rserie, 0, 3) + ", D2MuTau " + ReStr(a.D2MuTau, 0, 2);
    };
    WriteLogMsg("Canclose: differences " + std::to_string(diff) + ", Calcul $" +
                    HexStr64(static_cast<int64_t>(m.Calcul), 8) + " / $" + HexStr64(static_cast<int64_t>(in.Calcul), 8) +
                    "\nBefore: " + before(in) + "\nAfter: " + before(m),
                "TPVModuleForm", "CanClose", ltErr);
  }
  if (diff == 0 && !prices) return mrOk;
  m.SetOriginalDB(false);
  // Declining the save still closes with mrOk, and the edits stay in the caller's module.
  if ((Option & kPVModuleAskSave) != 0 && !AskToSaveComponentChanges(*this)) return mrOk;
  // The optimisation view works on the module being saved: it goes before the save.
  for (TPanneauPVOptimizeForm* view : findChildren<TPanneauPVOptimizeForm*>(Qt::FindDirectChildrenOnly)) {
    view->hide();
    delete view;
  }
  m.SetModifVal(1);
  m.TagOptions = 0x14000;
  // RunSave, when set, replaces the standard save dialog and must return the same kind of codes.
  const int rc = RunSave ? RunSave(*this, diff != 0, prices) : SaveComponentDialog(m, this, diff != 0, prices, WhileSaveOpen);
  // An aborted save returns to the dialog with the edits kept, but the optimisation views are
  // already gone.
  if (rc == mrAbort) return mrNone;
  if (rc != mrNoToAll && rc != mrYesToAll) return mrOk;
  // A change of prices alone leaves the database list as it is. The list entry is selected only if
  // AddToList gives a positive index.
  if (diff != 0)
    if (TListeObjetsPV* list = DatabaseListOfType(pvModule)) {
      const int k = list->AddToList(&m);
      if (k > 0) list->SetObjetPV(k, m.NomF);
    }
  return rc;
}

void TPVModuleForm::accept() {
  WriteLogMsg("Modalresult = " + std::to_string(result()) + "  OnClickOK IN", "TPVModuleForm", "OnClickOK", ltDev);
  TComponentForm::accept();
  WriteLogMsg("Modalresult = " + std::to_string(result()) + "  OnClickOK OUT", "TPVModuleForm", "OnClickOK", ltDev);
}

void TPVModuleForm::reject() {
  TComponentForm::reject();
  WriteLogMsg("Modalresult = " + std::to_string(result()) + "  OUT by Cancel or case X", "TPVModuleForm",
              "OnClickCancel", ltDev);
}

void TPVModuleForm::keyPressEvent(QKeyEvent* aEvent) {
  // The topic is set before the base handles the key, so a help request made there finds the
  // active page's topic.
  if (TPVModulePage* p = ActivePage()) SetHelpScreen(p->HelpTopic());
  TComponentForm::keyPressEvent(aEvent);
}

}  // namespace tarvik::ui
