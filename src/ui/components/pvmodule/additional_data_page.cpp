/*
 * Builds and runs the module dialog's page of optional data, a set of six tabs under a common
 * header. Four tabs are sub-page objects with their own binding, entry and leaving rules; the
 * secondary parameters and the degradation are plain widgets that this page binds and refreshes
 * itself. DefVar binds the fields to the module through the shared transfer controller, and
 * StoreVar then brings the display in line with the module, with the controller's actual sender
 * telling which control caused the refresh. fCurrent remembers the tab last accepted, and
 * fSwitching marks tab changes made by the code, which must not pass through the leaving checks.
 */
#include "ui/components/pvmodule/additional_data_page.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/databases/database_list.h"
#include "base/databases/database_lists.h"
#include "base/environment/params.h"
#include "base/objects/commercial.h"
#include "base/objects/sort_object.h"
#include "components/pv_module/meas_points.h"
#include "components/pv_module/oper_points.h"
#include "components/pv_module/pv_model_tuning.h"
#include "components/pv_module/pv_module.h"
#include "site/meteo_lists.h"
#include "ui/components/pvmodule/iam_custom_page.h"
#include "ui/components/pvmodule/lowlight_page.h"
#include "ui/components/pvmodule/measured_iv_page.h"
#include "ui/components/pvmodule/model_widgets.h"
#include "ui/components/pvmodule/sandia_page.h"
#include "ui/components/pvmodule/size_page.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "util/core/error_messages.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

// The secondary parameters' and the degradation's explanations: the reverse characteristics (two lines over their
// rows), the absorption coefficient, the specified muVoc, then what Apply does to the module.
const TPVModelInfoText kAddDataInfos[TAdditionalDataPage::kInfoCount] = {
    {"ReverseCharInfo1", "ReverseCharInfo1", toPointAfter}, {"ReverseCharInfo2", "ReverseCharInfo2", toPointAfter},
    {"AbsorbInfoLabel", "AbsorbCoeffInfo"},                 {"muVocSpecInfoLabel", "OnlyUsedWhenInProject", toBrackets},
    {"DegradInfoLabel", "DegradInfoLabel", toCapital},      {"DegradInfo2Label", "DegradInfo2Label", toCapital}};

}  // namespace

// Only creates and lays out the widgets. Captions stay empty until SetTextLanguage and no field is
// bound to the module until DefVar, so both must run before the page is usable.
TAdditionalDataPage::TAdditionalDataPage(QWidget* aParent, TPVModule& aModule, TTransferController& aController)
    : TPVModuleSubPage(aParent, aModule, aController) {
  setObjectName(QStringLiteral("AdditionalDataTab"));
  auto* layout = new QVBoxLayout(this);
  fCommentLabel = new QLabel(this);
  layout->addLayout(PVModelDescriptionRow(this, fCommentLabel, "Description5Label", fDescription));
  // The header: the Sandia association's box, then (on the Sandia sub-page) the choice of the Sandia module, or
  // the note on optional data and the box at the right.
  fHeader = new QHBoxLayout;
  layout->addLayout(fHeader);
  fAssocSandiaCheckB = new QCheckBox(this);
  fAssocSandiaCheckB->setObjectName(QStringLiteral("AssociateSandiaCheckB"));
  fAssocSandiaLabel = new QLabel(this);
  fAssocSandiaLabel->setObjectName(QStringLiteral("AssocSandiaLabel"));
  fSandiaChoice = new TSandiaChoice(this);
  fSandiaCombo = fSandiaChoice->Combo();
  fInfoLabel = new QLabel(this);
  fInfoLabel->setObjectName(QStringLiteral("AddDataInfoLabel"));
  fHeader->addWidget(fAssocSandiaLabel);
  fHeader->addWidget(fSandiaChoice);
  fHeader->addWidget(fInfoLabel);
  fHeader->addStretch(1);
  fHeader->addWidget(fAssocSandiaCheckB);
  // The activated signal comes from the user's choice only, not from setCurrentIndex. Code that
  // moves the combo box itself must therefore call ApplySandiaChoice afterwards, as
  // StoreSandiaHeader does.
  connect(fSandiaCombo, &QComboBox::activated, this, [this] { OnChangeSandiaModule(fSandiaCombo); });
  fSubPages = new QTabWidget(this);
  fSubPages->setObjectName(QStringLiteral("AddDataPageControl"));
  layout->addWidget(fSubPages, 1);
  fLowLight = new TLowLightPage(fSubPages, aModule, aController);
  fMeas = new TMeasuredIVPage(fSubPages, aModule, aController);
  fSandia = new TSandiaPage(fSubPages, aModule, aController);
  // A module whose check fails is to be mended first: its basic data, the secondary parameters here. Once the
  // page changes in progress have ended.
  fLowLight->OnEntryRefused = [this] {
    // The context object makes Qt drop the call if this page is destroyed before the timer fires.
    // As fSwitching silences OnChangingDataPage, fCurrent has to be brought up to date by hand;
    // otherwise the next tab change would question the wrong sub-page.
    QTimer::singleShot(0, this, [this] {
      fSwitching = true;
      fSubPages->setCurrentWidget(fSecondaryTab);
      fSwitching = false;
      fCurrent = fSubPages->currentIndex();
      if (OnShowBasicData) OnShowBasicData();
    });
  };
  fIAM = new TIAMCustomPage(fSubPages, aModule, aController);
  // The order here gives these pages the tab indices 0 to 3, and SetTextLanguage sets the tab
  // texts by those numbers. A refresh asked by a sub-page is passed up, so that the whole dialog
  // follows its change.
  for (TPVModuleSubPage* p : std::initializer_list<TPVModuleSubPage*>{fLowLight, fMeas, fSandia, fIAM}) {
    fSubPages->addTab(p, QString());
    p->Refresh = [this] { AskRefresh(); };
  }

  fSecondaryTab = new QWidget(fSubPages);
  {
    // Three groups: the reverse characteristics, the absorption, and the specific losses or gains. The rows are
    // built into the current group's grid (its widgets move into the group as the grid takes them).
    auto* page = new QVBoxLayout(fSecondaryTab);
    // Makes a titled box, adds it to the page and returns its grid. A row uses column 0 for the
    // caption, 1 for the edit, 2 for the default box or a note and 3 for the help button; the
    // stretched column 4 takes the spare width and keeps them together at the left.
    const auto group = [&](QGroupBox*& aBox, const char* aName) {
      aBox = new QGroupBox(fSecondaryTab);
      aBox->setObjectName(QLatin1String(aName));
      page->addWidget(aBox);
      auto* grid = new QGridLayout(aBox);
      grid->setColumnStretch(4, 1);
      return grid;
    };
    QGridLayout* g = group(fReverseGroup, "ReverseCharactGroupB");
    fSecDefaultLabel = new QLabel(fSecondaryTab);
    g->addWidget(fSecDefaultLabel, 0, 2);
    int row = 1;
    // The explanation spans all five columns of whichever grid g points to at the time, since g
    // and row are captured by reference.
    const auto info = [&](int aInfo) {
      fInfos[aInfo] = PVModelInfoLabel(fSecondaryTab, kAddDataInfos[aInfo]);
      g->addWidget(fInfos[aInfo], row++, 0, 1, 5);
    };
    fSingleCellReverseLabel = new QLabel(fSecondaryTab);
    fSingleCellReverseLabel->setObjectName(QStringLiteral("SingleCellReverseLabel"));
    g->addWidget(fSingleCellReverseLabel, row++, 0, 1, 5);
    info(0);
    info(1);
    // Adds one caption and edit, with a default box only when a place for its pointer is given. It
    // leaves row on the next free line, so anything added afterwards to the same line goes to row
    // - 1.
    auto line = [&](QLabel*& l, QLineEdit*& e, const char* name, QCheckBox** box) {
      l = new QLabel(fSecondaryTab);
      e = PVModelEdit(fSecondaryTab, name);
      g->addWidget(l, row, 0);
      g->addWidget(e, row, 1);
      if (box != nullptr) {
        *box = new QCheckBox(fSecondaryTab);
        g->addWidget(*box, row, 2);
      }
      ++row;
    };
    line(fQuadLabel, fQuadEdit, "QuadraticFactorEdit", &fQuadCheckB);
    g->addWidget(PVModelHelpButton(fSecondaryTab, 413, "QuadraticFactorHelpBtn"), row - 1, 3);
    line(fDiodeRevLabel, fDiodeRevEdit, "DiodeRevVoltageEdit", &fDiodeRevCheckB);
    line(fDiodeMaxLabel, fDiodeMaxEdit, "DiodeMaxCurrentEdit", nullptr);
    // The count of by-pass diodes, edited on the sizes page, is edited here too (the binding comes here while this
    // page is shown).
    line(fByPassLabel, fByPassEdit, "NBypassDiodesEdit", nullptr);
    g->addWidget(UpDownColumn(fSecondaryTab, "NByPassdiodesUpDown", fByPassUp, fByPassDown), row - 1, 2,
                 Qt::AlignLeft);
    g = group(fAbsorbGroup, "AbsorbGroupB");
    // Each group has its own grid, so the line count starts again; here from 0, as there is no
    // heading line as in the first group.
    row = 0;
    line(fAbsorbLabel, fAbsorbEdit, "AbsorbCoeffEdit", &fAbsorbCheckB);
    g->addWidget(PVModelHelpButton(fSecondaryTab, 639, "AbsorbCoeffHelpBtn"), row - 1, 3);
    info(2);
    g = group(fSpecificLossGroup, "SpecificLossGroupB");
    row = 0;
    line(fLidLabel, fLidEdit, "LidLossEdit", nullptr);
    g->addWidget(PVModelHelpButton(fSecondaryTab, 650, "SpecificLossHelpBtn"), row - 1, 3);
    line(fLightSoakLabel, fLightSoakEdit, "LightSoakingEdit", nullptr);
    line(fMuVocLabel, fMuVocEdit, "muVocSpecPCEdit", nullptr);
    fMuVocVLabel = new QLabel(fSecondaryTab);
    g->addWidget(fMuVocVLabel, row - 1, 2);
    g->addWidget(PVModelHelpButton(fSecondaryTab, 410, "muVcoSpecHelpBtn"), row - 1, 3);
    info(3);
    page->addStretch(1);
  }
  // This becomes tab 4 and the degradation tab 5, the indices under which SetTextLanguage names
  // them.
  fSubPages->addTab(fSecondaryTab, QString());

  fDegradTab = new QWidget(fSubPages);
  {
    auto* page = new QVBoxLayout(fDegradTab);
    fDegradationGroup = new QGroupBox(fDegradTab);
    fDegradationGroup->setObjectName(QStringLiteral("DegradationGroupB"));
    page->addWidget(fDegradationGroup);
    page->addStretch(1);
    auto* g = new QGridLayout(fDegradationGroup);
    fDegradLabel = new QLabel(fDegradTab);
    fDegradEdit = PVModelEdit(fDegradTab, "PmppDegradFactorEdit");
    fDegradUp = PVModelArrow(fDegradTab, true);
    fDegradDown = PVModelArrow(fDegradTab, false);
    fDegradShareLabel = new QLabel(fDegradTab);
    fDegradShareEdit = PVModelEdit(fDegradTab, "ImpDegradShareEdit");
    fShareUp = PVModelArrow(fDegradTab, true);
    fShareDown = PVModelArrow(fDegradTab, false);
    g->addWidget(fDegradLabel, 0, 0);
    g->addWidget(fDegradEdit, 0, 1);
    g->addWidget(fDegradUp, 0, 2);
    g->addWidget(fDegradDown, 0, 3);
    g->addWidget(PVModelHelpButton(fDegradTab, 4163, "DegradHelpBtn"), 0, 4);
    g->addWidget(fDegradShareLabel, 1, 0);
    g->addWidget(fDegradShareEdit, 1, 1);
    g->addWidget(fShareUp, 1, 2);
    g->addWidget(fShareDown, 1, 3);
    // One label under two names: through fInfos it gets its text, through fDegradInfoLabel its
    // colour.
    fDegradInfoLabel = fInfos[4] = PVModelInfoLabel(fDegradTab, kAddDataInfos[4]);
    g->addWidget(fDegradInfoLabel, 2, 0, 1, 5);
    fInfos[5] = PVModelInfoLabel(fDegradTab, kAddDataInfos[5]);
    g->addWidget(fInfos[5], 3, 0, 1, 5);
    fDegradApplyBtn = new QPushButton(fDegradTab);
    fDegradApplyBtn->setObjectName(QStringLiteral("DegradApplyBtn"));
    g->addWidget(fDegradApplyBtn, 4, 0);
    fDegradedLabel = new QLabel(fDegradTab);
    fDegradedLabel->setObjectName(QStringLiteral("DegradedModLabel"));
    g->addWidget(fDegradedLabel, 5, 0, 1, 5);
    g->setColumnStretch(5, 1);
  }
  fSubPages->addTab(fDegradTab, QString());
  connect(fDegradApplyBtn, &QPushButton::clicked, this, [this] { OnClickApplyDegradation(); });
  // Connected after all tabs are in place, because adding the first tab to an empty QTabWidget
  // already emits currentChanged, and the handler would then run on a half-built page.
  connect(fSubPages, &QTabWidget::currentChanged, this, [this](int aNew) { OnChangingDataPage(aNew); });
}

TAdditionalDataPage::~TAdditionalDataPage() = default;

// The four tabs that are sub-page objects. The secondary and degradation tabs are plain widgets
// and are missing here on purpose of their type: loops over this list do not reach them, and a
// dynamic_cast of them to TPVModuleSubPage gives null.
std::vector<TPVModuleSubPage*> TAdditionalDataPage::SubPageList() const { return {fLowLight, fMeas, fSandia, fIAM}; }

void TAdditionalDataPage::DefVar() {
  TPVModule& m = fModule;
  (void)m.SandiaModelDefined(false);
  // The first sub-page: the first of the data the module holds.
  QWidget* first = fSecondaryTab;
  // The first match wins, so a module with both low-light and measured curve data opens on the
  // low-light tab. With none of the four kinds of data it opens on the secondary parameters.
  if (m.OperPoints && m.OperPoints->Count() > 0)
    first = fLowLight;
  else if (m.MeasPoints && m.MeasPoints->Count() > 0)
    first = fMeas;
  else if (m.isIAMExtSpecified())
    first = fIAM;
  else if (m.HasSandiaModel())
    first = fSandia;
  for (TPVModuleSubPage* p : SubPageList()) p->DefVar();
  TTransferController& c = fController;
  // The box is bound directly to a bit of m.Calcul. Ticking it changes only that bit;
  // StoreSandiaHeader then makes the association itself agree with it.
  c.AddRecBit(kADAssociateSandiaId, kPVMHasSandia, m.Calcul, fAssocSandiaCheckB);
  FillSandiaCombo();
  auto* quad = c.AddRecReal(kADQuadraticId, 6, 1, 0, 50, 1, m.ARev, fQuadEdit);
  c.SetDefault(quad, fQuadCheckB, QuadraticFactorDefault(m));
  c.SetDefault(c.AddRecReal(kADDiodeRevId, 6, 1, -1.5, 0, 1, m.VRevDiode, fDiodeRevEdit), fDiodeRevCheckB, -0.7);
  c.AddRecReal(kADDiodeMaxId, 6, 1, 0, 0, 1, m.IMaxDiode, fDiodeMaxEdit);
  c.SetDefault(c.AddRecReal(kADAbsorbId, 6, 2, 0.7, 0.95, 1, m.Absorb, fAbsorbEdit), fAbsorbCheckB, 0.9);
  c.AddRecReal(kADLidId, 6, 2, 0, 10, 1, m.LidLossF, fLidEdit, tcoNAValue);
  c.AddRecReal(kADLightSoakId, 6, 2, 0, 10, 1, m.LightSoak, fLightSoakEdit, tcoNAValue);
  // The module keeps muVocSpec in another unit than the percentage shown, so the edit is bound to
  // this member instead. StoreSecondary converts it back after an edit.
  MuVocSpecPCDlg = m.muVocSpecPC();
  c.AddRecReal(kADMuVocId, 6, 3, 0, 0, 1, MuVocSpecPCDlg, fMuVocEdit, tcoNAValue);
  // The diode count is registered by the sizes page, not here. Its binding must already exist when
  // this runs, or the row is hidden as in a dialog that has no such page.
  if (auto* byPass = dynamic_cast<TTransferControlEdit*>(c.GetTransferControl(kPVSizeByPassId)))
    c.AttachUpDown(byPass, fByPassUp, fByPassDown, 1);
  else
    for (QWidget* w : std::initializer_list<QWidget*>{fByPassLabel, fByPassEdit, fByPassUp, fByPassDown})
      w->hide();  // a dialog without the sizes page
  c.AttachUpDown(c.AddRecReal(kADDegradId, 6, 1, 0, 80, 1, m.PmpDegradFactor, fDegradEdit, tcoForceMinMaxNoMsg),
                 fDegradUp, fDegradDown, 0.5);
  // The share is held as a percentage between 5 and 95 while it is edited; OnClickApplyDegradation
  // divides it by 100 before use.
  c.AttachUpDown(c.AddRecReal(kADDegradShareId, 6, 1, 5, 95, 1, m.ImpDegradFactor, fDegradShareEdit,
                              tcoForceMinMaxNoMsg),
                 fShareUp, fShareDown, 5);
  // The opening tab is set silently, so no leaving check or entry runs during the binding. The
  // entry follows when the page is shown, through OnEnter.
  fSwitching = true;
  fSubPages->setCurrentWidget(first);
  fSwitching = false;
  fCurrent = fSubPages->currentIndex();
}

// Entry is passed on to the visible sub-page alone; for the two plain tabs the cast gives null and
// there is nothing to do.
void TAdditionalDataPage::OnEnter() {
  TPVModule& m = fModule;
  fSubPages->setTabVisible(fSubPages->indexOf(fSandia), m.HasSandiaModel());
  if (auto* p = dynamic_cast<TPVModuleSubPage*>(fSubPages->currentWidget())) p->OnEnter();
}

// Leaving the whole page is subject to the visible sub-page's consent. The two plain tabs have no
// objection to make, so they give true.
bool TAdditionalDataPage::MayLeave() {
  auto* p = dynamic_cast<TPVModuleSubPage*>(fSubPages->currentWidget());
  return p == nullptr || p->MayLeave();
}

// Qt sends the signal when the new tab is already current, so the tab being left is known only
// from fCurrent. Every silent change of tab must therefore set fCurrent itself.
void TAdditionalDataPage::OnChangingDataPage(int aNew) {
  if (fSwitching) return;
  // Leaving a sub-page may be refused by it (a question kept the user there).
  auto* old = dynamic_cast<TPVModuleSubPage*>(fSubPages->widget(fCurrent));
  if (old != nullptr && aNew != fCurrent && !old->MayLeave()) {
    fSwitching = true;
    // Going back emits the signal again; without fSwitching the handler would run a second time
    // for the return.
    fSubPages->setCurrentIndex(fCurrent);
    fSwitching = false;
    return;
  }
  // Set before the entry, so that a change of tab made from within OnEnter starts from the right
  // page.
  fCurrent = aNew;
  if (auto* p = dynamic_cast<TPVModuleSubPage*>(fSubPages->widget(aNew))) p->OnEnter();
  // The control last edited belongs to the former tab; forgetting it keeps the refresh from
  // treating that edit as new.
  fController.ClearActualSender();
  AskRefresh();
}

// The order matters: the Sandia header may change the current tab, so it comes before the current
// sub-page is asked to refresh and before the test for the degradation tab. The secondary fields
// are refreshed whichever tab is shown.
void TAdditionalDataPage::StoreVar() {
  TPVModule& m = fModule;
  if (m.Commercial) fCommentLabel->setText(QString::fromStdString(m.Commercial->Manuf_Model()));
  StoreSandiaHeader();
  // There is one binding for the diode count and two edits for it; each refresh of this page draws
  // it to the edit here.
  if (fController.GetTransferControl(kPVSizeByPassId) != nullptr) (void)fController.MoveControl(kPVSizeByPassId, fByPassEdit);
  if (auto* p = dynamic_cast<TPVModuleSubPage*>(fSubPages->currentWidget())) p->StoreVar();
  StoreSecondary();
  if (fSubPages->currentWidget() == fDegradTab) StoreDegradation();
}

namespace {
// Returns the shared list of Sandia modules, creating it if the database has none yet. The result
// may be null, when no list could be made or it is of another type, and the callers test for it.
TListeSandiaMod* AddDataSandiaList() {
  TListeObjetsPV* list = DatabaseListOfType(pvSandiaModule);
  if (list == nullptr) list = CreateDatabaseListOfType(nullptr, pvSandiaModule, true, false);
  // The global lists are made empty; their first user fills them, from the Sandia folder and database only (a
  // list without its mask would take every file of the working folder for a Sandia module).
  if (list != nullptr && list->NObjets == 0) {
    list->SetMask();
    list->SetListe();
  }
  return dynamic_cast<TListeSandiaMod*>(list);
}
}  // namespace

// Fills fSandiaEntries and the combo box together, in the same order. They must stay in step, as a
// choice is turned back into a module by its position alone.
void TAdditionalDataPage::FillSandiaCombo() {
  TPVModule& m = fModule;
  TListeSandiaMod* list = AddDataSandiaList();
  const std::string manuf = m.Commercial ? m.Commercial->Manufacturer : std::string();
  // The association is offered only if the manufacturer is known, the nominal power is above zero
  // and the list has a module of that manufacturer. StoreSandiaHeader hides the tick box
  // otherwise.
  SandiaAvailable = list != nullptr && !manuf.empty() && list->NoObjByManuf(manuf, m.PNom) > 0 && m.PNom > 0;
  fSandiaEntries.clear();
  // The list lays out its rows and titles in a multi-column list of the page's: the shared list is given it for
  // this fill only, and keeps no pointer to the page.
  TListColBox box;
  if (list != nullptr) {
    TListColBox* former = list->fListColBox;
    list->fListColBox = &box;
    list->SetListeTriee(1, 0);
    list->fListColBox = former;
  }
  // The entries sorted by manufacturer, then model, after the empty one; the associated module's entry is the
  // current one.
  std::vector<TListItem> rows;
  for (const TListItem& item : box.Items)
    if (list != nullptr && list->SortObject(item.Object) != nullptr) rows.push_back(item);
  // Rows without a sort object were left out above, so both dereferences are valid here. Rows with
  // equal manufacturer and model keep the order of the list.
  std::stable_sort(rows.begin(), rows.end(), [list](const TListItem& a, const TListItem& b) {
    const TSortObject &ka = *list->SortObject(a.Object), &kb = *list->SortObject(b.Object);
    return ka.Manuf != kb.Manuf ? ka.Manuf < kb.Manuf : ka.Model < kb.Model;
  });
  // The association is recorded as text in the fifth remark, "Sandia: " followed by the file name.
  // A comment with fewer remarks gives an empty string, which matches no row.
  const std::string current = m.Commercial && m.Commercial->Remarks.size() > 4 ? m.Commercial->Remarks[4] : "";
  // This is an object number of the list, not a position in the combo box; 0 stands for no
  // associated module.
  int currentNo = 0;
  for (const TListItem& row : rows) {
    fSandiaEntries.push_back(row.Object);
    if (m.HasSandiaModel() && current == "Sandia: " + list->GetNomFByFileNo(row.Object)) currentNo = row.Object;
  }
  // The blank item in front is the choice of no module. It shifts the others by one: combo index i
  // stands for fSandiaEntries[i - 1].
  box.Items.assign(1, TListItem{});
  box.Items.insert(box.Items.end(), rows.begin(), rows.end());
  fSandiaChoice->Fill(box, currentNo);
}

// Brings the module in line with the combo box. Index 3, for example, associates
// fSandiaEntries[2]. The blank entry at 0, an empty combo box at -1, an index past the entries or
// a null list all remove the association.
void TAdditionalDataPage::ApplySandiaChoice() {
  TPVModule& m = fModule;
  const int index = fSandiaCombo->currentIndex();
  const TListeSandiaMod* list = AddDataSandiaList();
  if (index > 0 && list != nullptr && index <= static_cast<int>(fSandiaEntries.size())) {
    const tErrorRec rec = m.AssociateSandia(list->GetNomFByFileNo(fSandiaEntries[static_cast<size_t>(index - 1)]));
    if (!rec.HasNoErrorOrWarning())
      UiMessages().Tell(this, QString::fromStdString(rec.EMessage), UiText("Error"), mtWarning);
  } else {
    m.DissociateSandia();
  }
}

void TAdditionalDataPage::OnChangeSandiaModule(QWidget* aSender) {
  // With a sender, pending edits are taken over first, and a nonzero result drops the change
  // before the module is touched. A null sender skips this step.
  if (aSender != nullptr && fController.RestoreVariables() != 0) return;
  ApplySandiaChoice();
  fController.SetActualSender(aSender);
  // An open model optimisation view needs no new module reference: it works on this very module object, whose
  // Sandia association was just changed in place.
  AskRefresh();
}

// Handles a click on the tick box first, then adapts tabs and header to the resulting association.
// It runs at every refresh, so apart from that click it must give the same display when repeated.
void TAdditionalDataPage::StoreSandiaHeader() {
  TPVModule& m = fModule;
  TTransferController& c = fController;
  // The bit and the SandiaModule pointer are compared to find what the click meant: bit set
  // without a module means an association to make, a module without the bit means one to remove.
  // When both agree there is nothing to do.
  if (c.ActualSender() == fAssocSandiaCheckB) {
    const TListeSandiaMod* list = AddDataSandiaList();
    if (m.HasSandiaModel() && !m.SandiaModule && list != nullptr && m.Commercial) {
      // Ticked: the module of the same manufacturer nearest in power, shown on the Sandia sub-page.
      const int no = list->NoObjByManuf(m.Commercial->Manufacturer, m.PNom);
      const auto at = std::find(fSandiaEntries.begin(), fSandiaEntries.end(), no);
      // A module found at position 4 of the entries is combo index 5. One that is not in the
      // entries selects the blank entry, and the call below then dissociates; this is why
      // HasSandiaModel is asked again afterwards.
      fSandiaCombo->setCurrentIndex(at == fSandiaEntries.end() ? 0 : static_cast<int>(at - fSandiaEntries.begin()) + 1);
      ApplySandiaChoice();
      if (m.HasSandiaModel()) {
        // The tab may still be hidden from the time without an association, so it is shown before
        // it is made current.
        fSubPages->setTabVisible(fSubPages->indexOf(fSandia), true);
        fSwitching = true;
        fSubPages->setCurrentWidget(fSandia);
        fSwitching = false;
        fCurrent = fSubPages->currentIndex();
        // The silent switch bypasses OnChangingDataPage, so the entry it would have made is made
        // here.
        fSandia->OnEnter();
      }
    } else if (!m.HasSandiaModel() && m.SandiaModule) {
      // Unticked: the association goes as with the empty entry, or saving would keep it in the comment.
      fSandiaCombo->setCurrentIndex(0);
      ApplySandiaChoice();
    }
    // Forgotten once handled, or a later refresh would take the same click for a new one.
    c.ClearActualSender();
  }
  const bool onSandia = fSubPages->currentWidget() == fSandia;
  // Being on the Sandia tab with a module associated turns the use of the model on. Leaving the
  // tab does not turn it off here.
  if (onSandia && m.HasSandiaModel()) m.SetCalculBit(kPVMUsesSandia, true);
  if (!m.HasSandiaModel() && onSandia) {
    // The association removed on its own sub-page: the page goes with its tab.
    fSwitching = true;
    // The tab is left before it is hidden below. If the current tab were hidden, Qt would pick
    // another by itself and the change would go through the leaving check of a page that has lost
    // its module.
    fSubPages->setCurrentWidget(fSecondaryTab);
    fSwitching = false;
    fCurrent = fSubPages->currentIndex();
  }
  // The page control holds its six sub-pages from the start; the Sandia one's tab shows while a Sandia module is
  // associated, as the module dialog shows that page and as choosing no module hides it: unassociated, it has
  // nothing to compare, and the header's box is the way to associate one (which brings the sub-page forward).
  fSubPages->setTabVisible(fSubPages->indexOf(fSandia), m.HasSandiaModel());
  // Asked anew, since the lines above may have changed the tab.
  const bool showChoice = fSubPages->currentWidget() == fSandia;
  fAssocSandiaLabel->setVisible(showChoice);
  fSandiaChoice->setVisible(showChoice);
  fInfoLabel->setVisible(!showChoice);
  fAssocSandiaCheckB->setVisible(SandiaAvailable);
  // On the Sandia sub-page the box stands bare in front of the choice; elsewhere at the right with its caption.
  fHeader->removeWidget(fAssocSandiaCheckB);
  if (showChoice) {
    fHeader->insertWidget(0, fAssocSandiaCheckB);
    fAssocSandiaCheckB->setText(QString());
  } else {
    fHeader->addWidget(fAssocSandiaCheckB);
    fAssocSandiaCheckB->setText(UiText("AssociateSandiaMod"));
  }
}

// Applies an edited muVoc, then sets limits, defaults and enabling according to the module. An
// empty percentage makes the specified value undefined instead of converting it.
void TAdditionalDataPage::StoreSecondary() {
  TPVModule& m = fModule;
  TTransferController& c = fController;
  // Converted back only when this edit was the cause of the refresh, so that other refreshes leave
  // the module's value exactly as it is.
  if (c.ActualSender() == fMuVocEdit) m.muVocSpec = IsPVUndef(MuVocSpecPCDlg) ? kPVUndef : m.muVocSpecFromPC(MuVocSpecPCDlg);
  auto* mu = dynamic_cast<TTransferControlEdit*>(c.GetTransferControl(kADMuVocId));
  // A value below 1e-9 in size counts as not specified, like an undefined one: the limits return
  // to the 0 and 0 of the registration and the absolute value is hidden.
  if (IsPVUndef(m.muVocSpec) || std::fabs(m.muVocSpec) < 1e-9) {
    if (mu != nullptr) {
      mu->SetValMin(0);
      mu->SetValMax(0);
    }
    fMuVocVLabel->hide();
  } else {
    if (mu != nullptr) {
      // Once a value is specified, its limits come from the global parameters 54 and 55, both
      // taken anew at each refresh.
      mu->SetValMin(GlobalParams().GetVal(54, -0.45));
      mu->SetValMax(GlobalParams().GetVal(55, -0.15));
    }
    fMuVocVLabel->setText(UiText("I_E") + QStringLiteral("  ") + QString::fromStdString(ReStr(m.muVocSpec, 0, 0)) +
                          QStringLiteral("   ") + QString::fromStdString(TUnits::UName(uimV)) + QStringLiteral("/") +
                          QString::fromStdString(TUnits::UName(uiDegC)));
    fMuVocVLabel->show();
  }
  // The default depends on the module's other data, so it is worked out again at each refresh and
  // not only in DefVar.
  c.SetDefault(c.GetTransferControl(kADQuadraticId), fQuadCheckB, QuadraticFactorDefault(m));
  const bool cryst = m.IsCrystalline(), cis = m.Technol == mtCIS;
  // Initial light losses apply to crystalline modules and the light-soaking gain to CIS ones. The
  // other fields are only disabled; their values stay in the module.
  for (QWidget* w : {static_cast<QWidget*>(fLidLabel), static_cast<QWidget*>(fLidEdit)}) w->setEnabled(cryst);
  for (QWidget* w : {static_cast<QWidget*>(fLightSoakLabel), static_cast<QWidget*>(fLightSoakEdit)}) w->setEnabled(cis);
}

// A module is degraded once: as soon as it is marked so, the button and both fields are locked and
// the message appears.
void TAdditionalDataPage::StoreDegradation() {
  TPVModule& m = fModule;
  fDegradInfoLabel->setStyleSheet(QStringLiteral("color: #FF8000"));
  const bool degraded = m.IsDegraded();
  fDegradedLabel->setVisible(degraded);
  // The same state has two messages: success right after the click on Apply, known from the
  // sender, and otherwise the note that the module was degraded before.
  fDegradedLabel->setText(UiText(fController.ActualSender() == fDegradApplyBtn ? "ModuleSuccessfullyDegraded"
                                                                                : "ModuleAlreadyDegraded"));
  // A factor of 0.1 leaves the button disabled, 0.2 is enough to enable it.
  fDegradApplyBtn->setEnabled(!degraded && m.PmpDegradFactor >= 0.2);
  fDegradEdit->setEnabled(!degraded);
  fDegradShareEdit->setEnabled(!degraded);
}

// Degrades the module in place, with a full copy taken beforehand to restore it if the calculation
// fails part of the way.
void TAdditionalDataPage::OnClickApplyDegradation() {
  TPVModule& m = fModule;
  TPVModule copy;
  copy.CopyInst(m);
  // The share goes in as a fraction: 40 in the field is passed as 0.4. The degradation factor
  // itself is passed in percent, as edited.
  const tErrorRec rec = m.SetDegradation(m.PmpDegradFactor, m.ImpDegradFactor / 100);
  if (rec.HasNoErrorOrWarning()) {
    // File and model names change after a success only, so the degraded module does not bear the
    // names of the original. A module without a file name keeps it empty.
    if (!m.NomF.empty()) m.NomF = DegradedFileName(m.NomF, m.PmpDegradFactor);
    if (m.Commercial) m.Commercial->Model = DegradedModelName(m.Commercial->Model, m.PmpDegradFactor);
  } else {
    UiMessages().Tell(this,
                      UiText("ErrorDegradProcess") + QStringLiteral("\n\n") + QString::fromStdString(rec.EMessage),
                      UiText("Error"), mtWarning);
    m.CopyInst(copy);
  }
  // Must come before the refresh, as StoreDegradation chooses its message by this sender. It is
  // set after a failure too, but the message is then hidden because the restored module is not
  // degraded.
  fController.SetActualSender(fDegradApplyBtn);
  AskRefresh();
}

// The tab texts go by fixed index and depend on the order in which the constructor added the tabs.
void TAdditionalDataPage::SetTextLanguage() {
  fDescription->setText(UiText("Description", toCapital));
  fSubPages->setTabText(0, UiText("MeasuredLowLightData"));
  fSubPages->setTabText(1, UiText("MeasuredIVCurve"));
  fSubPages->setTabText(2, UiText("SandiaModelParams"));
  fSubPages->setTabText(3, UiText("CustomizedIAM"));
  fSubPages->setTabText(4, UiText("SecondaryParameter", toCapital));
  fSubPages->setTabText(5, UiText("Degradation", toCapital));
  for (TPVModuleSubPage* p : SubPageList()) p->SetTextLanguage();
  fAssocSandiaLabel->setText(UiText("AssociatedSandiaMod"));
  fInfoLabel->setText(UiText("OptionalAddSpec"));
  fSecDefaultLabel->setText(UiText("Default", toCapital));
  // The units in brackets after the captions: these rows have no unit labels of their own.
  const auto unit = [](const QString& aUnit) { return QStringLiteral(" [") + aUnit + QStringLiteral("]"); };
  const QString pc = ComponentUnit(uiPCent);
  fQuadLabel->setText(UiText("QuadraticFactorBRev") +
                      unit(ComponentUnit(uimA) + QStringLiteral("/") + ComponentUnit(uiV) + QStringLiteral("²")));
  fDiodeRevLabel->setText(UiText("DiodeDirectVoltage") + unit(ComponentUnit(uiV)));
  fDiodeMaxLabel->setText(UiText("DiodeMaximumCurrent") + unit(ComponentUnit(uiA)));
  fByPassLabel->setText(UiText("NbOfBypassDiodes", toCapital));
  fAbsorbLabel->setText(UiText("AbsorptivityAlpha"));
  fLidLabel->setText(UiText("LidLosses", toCapital | toSpaceAfter) + QStringLiteral("(") + UiText("CrystallineModules") +
                     QStringLiteral(")") + unit(pc));
  fLightSoakLabel->setText(UiText("LightSoakingGain", toCapital | toSpaceAfter) + QStringLiteral("(") +
                           UiText("CISmodules") + QStringLiteral(")") + unit(pc));
  // The unit is composed of two, percent per degree, and the helper puts the whole in one pair of
  // brackets.
  fMuVocLabel->setText(UiText("SpecifiedmuVco") + unit(pc + QStringLiteral("/") + ComponentUnit(uiDegC)));
  fDegradLabel->setText(UiText("GlobDegradFactorPmpp", toCapital) + unit(pc));
  fDegradShareLabel->setText(UiText("DegradationSharingImp", toCapital) + unit(pc));
  // Relies on the constructor having filled every place of fInfos: 0 to 3 in the secondary tab, 4
  // and 5 in the degradation tab. A text added to the table needs its label there.
  for (int i = 0; i < kInfoCount; ++i) PVModelSetInfoText(fInfos[i], kAddDataInfos[i]);
  fDegradApplyBtn->setText(UiText("Apply", toCapital));
  fReverseGroup->setTitle(UiText("ReverseCharacteristics"));
  fSingleCellReverseLabel->setText(UiText("SingleCellReverse"));
  fAbsorbGroup->setTitle(UiText("AbsorptionCoeffTemp"));
  fSpecificLossGroup->setTitle(UiText("SpecificLossesOrGains"));
  fDegradationGroup->setTitle(UiText("GetDegradedPVModule", toCapital));
}

}  // namespace tarvik::ui
