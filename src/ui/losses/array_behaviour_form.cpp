/*
 * Runs a dialog with three studies of a PV array: shaded cells, two unlike arrays in parallel, and
 * random mismatch between cells or modules. OnExecute binds the edits to fields of the study
 * objects. An edit comes back through OnVariableChanged, which names what changed and ends in
 * Refresh; Refresh updates studies, limits and labels, writes the values to the controls and
 * redraws an open side window. A change of module must reach the mismatch model and the shading
 * and first-array copies together. Mismatch plots run in the shared plot window, the others in a
 * side window that follows edits.
 */
#include "ui/losses/array_behaviour_form.h"

#include <algorithm>
#include <utility>
#include <cmath>
#include <memory>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QAbstractItemModel>
#include <QScrollBar>
#include <QHeaderView>

#include "base/databases/component_lists.h"
#include "base/databases/database_list.h"
#include "base/databases/database_lists.h"
#include "base/environment/env_manager.h"
#include "base/environment/init_var.h"
#include "base/objects/obj_load.h"
#include "components/iv_shading/pv_module_shd.h"
#include "components/pv_module/pv_module.h"
#include "plot/content/curve_set_plot.h"
#include "project/losses/mismatch.h"
#include "report/document/print.h"
#include "report/document/table_print.h"
#include "report/objects/object_print.h"
#include "ui/components/pvmodule/voltage_optimise_session.h"
#include "ui/components/pvmodule/pv_module_form.h"
#include "ui/framework/button_row.h"
#include "ui/framework/captioned_widgets.h"
#include "ui/framework/column_list_box.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/help_window.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/transfer_control.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/losses/side_plot_form.h"
#include "ui/meteo/meteo_compare_form.h"
#include "site/geo_site.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "site/sun_position.h"
#include "ui/framework/tool_openers.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

// The three pages bind into one transfer controller and look their controls up by these numbers,
// so a number must not be used twice, on whichever page. The two radio ranges touch: study kinds 0
// to 4 take 300 to 304, and the cells kinds run from 1 to 3, so 304 + kind gives 305 to 307 and
// stays clear of the fifth study button.
constexpr int kAbIrradId = 201, kAbTempId = 202, kAbCellsId = 203, kAbModulesId = 204, kAbSortedId = 205,
              kAbNSerieId = 206, kAbNParallId = 207, kAbDistribId = 210, kAbIscRmsId = 211, kAbIscPcId = 212,
              kAbVocRmsId = 213, kAbVocPcId = 214;
// The shaded-cells page: the study kind's radio buttons take 300 + kind, the cells shown 304 + kind.
constexpr int kShdStudyId = 300, kShdCellsKindId = 304, kShdDrawFirstId = 308, kShdForcedId = 311,
              kShdNSerieId = 312, kShdNParallId = 313, kShdNDiodeId = 314, kShdNCellShadedId = 315,
              kShdNSubModId = 316, kShdNCellRevId = 318, kShdNCellShaded2Id = 319, kShdNSubModShadedId = 320,
              kShdIrradId = 321, kShdDiffFracId = 322, kShdTempId = 323, kShdARevMeanId = 324, kShdARevBestId = 325,
              kShdRatioId = 326, kShdWithDiodesId = 309, kShdWithoutDiodesId = 310, kShdNSubMod2Id = 317;
// The module shown first when none was chosen before.
constexpr int kAbDefaultModule = 3;
// Curve points of the study.
constexpr int kAbCurvePoints = 100;

// Finds the program's list of PV modules, creating it when there is none yet. The result can still
// be null, which is why the callers test it before use.
TListeObjetsPV* AbModuleList() {
  TListeObjetsPV* list = DatabaseListOfType(pvModule);
  if (list == nullptr) list = CreateDatabaseListOfType(nullptr, pvModule, true, false);
  // The sorted listing is asked for only while the list counts no objects, so a list that already
  // has its rows is left as it stands. The loaders and FillModuleBox come through here before they
  // read NObjets.
  if (list != nullptr && list->NObjets == 0) list->SetListeTriee(1, 0);
  return list;
}

// Element aNo of the module list, its model completed; null when it cannot be read.
std::unique_ptr<TPVModule> AbLoadModule(int aNo) {
  // Element numbers count from 1: with 5 objects, 1 to 5 are accepted while 0 and 6 give null.
  // Zero therefore serves as "no module" and needs no test by the caller.
  TListeObjetsPV* list = AbModuleList();
  if (list == nullptr || aNo <= 0 || aNo > list->NObjets) return nullptr;
  std::unique_ptr<TObjPV> obj;
  // LoadObjPV is given the list and no number, so the element wanted has to be set on the list
  // first. The list is shared, and its current element stays changed after the call.
  list->NoObjet = aNo;
  const tErrorRec r = LoadObjPV(*list, obj);
  auto* m = dynamic_cast<TPVModule*>(obj.get());
  if (m == nullptr || !r.HasNoFatalError()) return nullptr;
  // Ownership moves only once the cast and the read have both succeeded. Until then obj holds the
  // object, so the early return above destroys it; released sooner, a failed read would leak it.
  obj.release();
  std::unique_ptr<TPVModule> mod(m);
  // A module whose model is incomplete gets it completed here. That may not make it valid, so the
  // pages test IsValidModel again before they offer a graph.
  if (!mod->IsValidModel()) mod->SetFullModele();
  return mod;
}

// The heterogeneous page's bindings.
constexpr int kHetNSerie1Id = 401, kHetNParall1Id = 402, kHetNSerie2Id = 403, kHetNParall2Id = 404,
              kHetTilt1Id = 411, kHetAzim1Id = 412, kHetTilt2Id = 413, kHetAzim2Id = 414, kHetAlbedo1Id = 421,
              kHetAlbedo2Id = 422, kHetFracCCId = 423, kHetFracDiffId = 424,
              kHetDateId = 425;

}  // namespace

// Makes the dialog reachable through the tool openers. The opener asks for option 1 without an
// array: the three pages are shown and the module is chosen from the list.
void RegisterArrayBehaviourTool() {
  RegisterToolOpener(TToolKind::ArrayBehaviour, [](TFormAnc& aParent) { TArrayCharactForm::Execute(&aParent, 1); });
}

// The form lives on the stack, so its studies, side window and report end with this call. The base
// class must be named in the inner call because this static Execute hides the inherited one.
int TArrayCharactForm::Execute(QWidget* aParent, int aOption, const TMainArray* aArray) {
  TArrayCharactForm form(aParent, aOption, aArray);
  return form.TFormAnc::Execute();
}

// Option 2 is taken only when an array comes with it; a request for 2 with a null array falls back
// to 1, as does every other value. The constructor builds widgets and study objects but binds
// nothing: the controls are tied to their variables in OnExecute.
TArrayCharactForm::TArrayCharactForm(QWidget* aParent, int aOption, const TMainArray* aArray)
    : TFormAnc(aParent, QStringLiteral("ArrayCharactForm")), fOption(aOption == 2 && aArray ? 2 : 1),
      fMismatch(std::make_unique<TMismatch>(nullptr, kAbCurvePoints)) {
  setObjectName(QStringLiteral("ArrayCharactForm"));
  SetHelpScreen(kArrayBehaviourHelpTopic);
  SetCaption(this, "ArrCharacTitle");
  if (fOption == 2 && MisTakeArray(*fMismatch, *aArray)) {
    // The dialog works on its own copy of the array's module, so the Open button edits the copy.
    // When MisTakeArray refuses the array, fModule stays null, and Refresh then shows the warning
    // and disables the graph and histogram buttons.
    fModule = std::make_unique<TPVModule>();
    fModule->CopyInst(*fMismatch->PVModuleObj());
  }
  // Wide enough for the captions of both groups side by side.
  setMinimumWidth(720);
  auto* layout = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  Pages->setObjectName(QStringLiteral("PageControl"));
  fShadingPage = new QWidget(Pages);
  fShadingPage->setObjectName(QStringLiteral("ShadingTab"));
  Pages->addTab(fShadingPage, QString());
  SetTabCaption(Pages, 0, "ArrayWithShadedCells");
  // This object must exist before the two plots below, which are constructed on its raw pointer.
  // Later module changes refill it with CopyInstShd instead of replacing it, so that pointer stays
  // good for the life of the form.
  fShdModule = std::make_unique<TPVModuleShd>();
  if (fModule) fShdModule->CopyInstShd(*fModule, msArrCharact);
  fShadingPlot = std::make_unique<TCaractOmbrePlot>(fShdModule.get());
  fSubModPlot = std::make_unique<TShdFactorSubModPlot>(fShdModule.get());
  BuildShadingPage(fShadingPage);
  fHeteroPage = new QWidget(Pages);
  fHeteroPage->setObjectName(QStringLiteral("HeteroTab"));
  Pages->addTab(fHeteroPage, QString());
  SetTabCaption(Pages, 1, "HeterogeneousArrays");
  fHetModule1 = std::make_unique<TPVModuleShd>();
  fHetModule2 = std::make_unique<TPVModuleShd>();
  fHeteroPlot = std::make_unique<TCaractHeteroPlot>();
  // The study keeps raw pointers to the two module copies. They hold because choosing or editing a
  // module copies into these objects and does not make new ones.
  fHeteroPlot->Study.Arrays[0].Module = fHetModule1.get();
  fHeteroPlot->Study.Arrays[1].Module = fHetModule2.get();
  // Angles are held in radians: 30 degrees is stored as about 0.524, and the edits bound with
  // AddRecAngle show it in degrees.
  fHeteroPlot->Study.Arrays[0].Tilt = fHeteroPlot->Study.Arrays[1].Tilt = 30 * kDegToRad;
  BuildHeteroPage(fHeteroPage);
  fMismatchPage = new QWidget(Pages);
  fMismatchPage->setObjectName(QStringLiteral("MismatchTab"));
  Pages->addTab(fMismatchPage, QString());
  SetTabCaption(Pages, 2, "Mismatch");
  BuildMismatchPage(fMismatchPage);
  // The two pages are hidden, not left out. Refresh and SetTextLanguage touch their widgets under
  // option 2 as well, so those widgets have to exist.
  if (fOption == 2) {
    Pages->setTabVisible(0, false);
    Pages->setTabVisible(1, false);
  }
  Pages->setCurrentWidget(fOption == 2 ? fMismatchPage : fShadingPage);
  // A page is left only with every entry shown valid (the framework's refusal); the tool's own steps follow.
  WatchPageControl(Pages);
  // Connected after the first page has been selected. OnPageChanged ends in Refresh, which uses
  // the graph, histogram and curve buttons made further down; a page change signalled earlier
  // would reach null pointers.
  connect(Pages, &QTabWidget::currentChanged, this, [this](int) { OnPageChanged(); });
  layout->addWidget(Pages, 1);
  TestLabel = new QLabel(this);
  TestLabel->setObjectName(QStringLiteral("TestLabel"));
  TestLabel->setVisible(TEnvManager::Instance() != nullptr && TEnvManager::Instance()->Debug());
  layout->addWidget(TestLabel);
  TButtonRow* row = AddButtonRow(layout, brClose | brHelp);
  GraphBtn = row->AddButton(QStringLiteral("GraphBtn"), "ShowGraph", [this] { OnClickGraph(); });
  HistoBtn = row->AddButton(QStringLiteral("HistoBtn"), "ShowHistogram", [this] { OnClickHisto(); });
  IVCurveBtn = row->AddButton(QStringLiteral("IVCurveBtn"), "IVCurve", [this] { OnClickIVCurve(); });
  // An edit made in a bound control reaches the studies through this hook. Controls without a
  // binding, such as the module, maker and site boxes, call their own handlers instead.
  TransferController().OnVariableChanged = [this] { OnVariableChanged(); };
}

// C++ destroys the members of a class before its base class, and the base class is what deletes
// the child widgets. The module views therefore still exist when fShownModules1 and fShownModules2
// are gone, hence the detaching here.
TArrayCharactForm::~TArrayCharactForm() {
  // The side window goes before the plot it shows.
  fSidePlot.reset();
  ClearStudyReport();
  // The drop-downs outlive the rows they show (they go with the widgets): they let them go first.
  for (const auto& [view, list] : fModuleViews) {
    (void)list;
    view->SetColBox(nullptr);
  }
}

// Gives a module box a multi-column drop-down. aList is 1 for the module shared by the three pages
// and 2 for the second heterogeneous array; it selects which rows FillModuleBoxes puts in the
// view.
void TArrayCharactForm::AttachModuleView(QComboBox* aBox, int aList) {
  auto* view = new TColumnListBox(aBox);
  view->setObjectName(aBox->objectName() + QStringLiteral("Grid"));
  // The model has to be set before the view: QComboBox gives a new view the model it holds at that
  // moment, and this view brings its own.
  aBox->setModel(view->model());
  aBox->setView(view);
  // QComboBox reads the closed box's text, itemData and findData from the model column.
  // FillModuleBoxes stores the element numbers in this same column, so the two must agree or no
  // module would be found by number.
  aBox->setModelColumn(kVoltOptModelColumn);
  view->OnTitleClick = [this](int aNoColTri) { SortModuleLists(aNoColTri); };
  fModuleViews.emplace_back(view, aList);
}

// Re-sorts both lists on the pressed column, numbered from 1; zero or less is ignored. The column
// is kept in fModuleSortColumn, so a later change of maker fills its list in the same order.
void TArrayCharactForm::SortModuleLists(int aNoColTri) {
  if (aNoColTri <= 0) return;
  fModuleSortColumn = aNoColTri;
  FillModuleBoxes(1);
  FillModuleBoxes(2);
  for (QComboBox* box : {MISPVModuleCBox, ShdPVModuleCBox, HETPVModule1CBox, HETPVModule2CBox}) {
    const QSignalBlocker block(box);
    // Sorting moves the rows, so the selection is found again by element number and not by row. A
    // module absent from the list gives -1, which leaves the box without a selection.
    box->setCurrentIndex(box->findData(box == HETPVModule2CBox ? fModule2No : fModuleNo));
  }
}

// Prepares the printable document of a study in the shared plot window, named after the module
// plus aSuffix. aPlot is null for the studies drawn in the side window, and the document then gets
// no plot object. A call is paired with ClearStudyReport, which ends the document.
void TArrayCharactForm::InitStudyReport(const std::string& aSuffix, const char* aTitleKey, TPlot* aPlot) {
  TPrint& doc = SharedPlotForm().InitPrint((fModule ? fModule->NomF : std::string()) + aSuffix);
  doc.GeneralTitle = T(aTitleKey);
  fReportOpen = true;
  // The document receives plain pointers to this object and to the plot print below. The form
  // keeps them alive in members until the window has cleared its document.
  fReportModule = fModule ? MakeObjectPrint(*fModule) : nullptr;
  if (fReportModule) doc.SetPrintObject(fReportModule.get());
  fReportPlot.reset();
  if (aPlot != nullptr) {
    fReportPlot = std::make_unique<TPlotPrint>(*aPlot);
    doc.AddPrintObject(fReportPlot.get(), {});
  }
}

// Can be called with no report open, as the destructor does. The flag keeps a form that opened no
// report from clearing a document that the shared window may hold for somebody else.
void TArrayCharactForm::ClearStudyReport() {
  // The window forgets the document before the objects it prints go.
  if (fReportOpen) SharedPlotForm().ClearPrint();
  fReportOpen = false;
  fReportPlot.reset();
  fReportModule.reset();
}

// Lays out the mismatch page without values. The warning label starts hidden and without text:
// SetTextLanguage words it, and Refresh decides whether it shows.
void TArrayCharactForm::BuildMismatchPage(QWidget* aPage) {
  auto* v = new QVBoxLayout(aPage);
  auto* info = new QLabel(aPage);
  info->setWordWrap(true);
  SetCaption(info, "MismatchToolInfo");
  v->addWidget(info);

  auto* moduleRow = new QHBoxLayout;
  auto* moduleCaption = new QLabel(aPage);
  SetCaption(moduleCaption, TTextKey("BasicPVModule", toCapital));
  moduleRow->addWidget(moduleCaption);
  MISManufCBox = NewManufacturerBox(aPage, "MISManufCBox", 1);
  moduleRow->addWidget(MISManufCBox);
  MISPVModuleCBox = new QComboBox(aPage);
  MISPVModuleCBox->setObjectName(QStringLiteral("MISPVModuleCBox"));
  MISPVModuleCBox->setMinimumContentsLength(40);
  AttachModuleView(MISPVModuleCBox, 1);
  // The signal activated comes only from a choice by the user. Code that sets the current index,
  // as ChooseModule and OnExecute do, therefore loads nothing by itself.
  connect(MISPVModuleCBox, &QComboBox::activated, this, [this](int aRow) { ChooseModule(aRow); });
  moduleRow->addWidget(MISPVModuleCBox, 1);
  MISPVModuleNameLabel = new QLabel(aPage);
  MISPVModuleNameLabel->setObjectName(QStringLiteral("MISPVModuleNameLabel"));
  moduleRow->addWidget(MISPVModuleNameLabel, 1);
  MISPVModuleOpenBtn = NewCaptioned<QPushButton>(*this, aPage, "MISPVModuleOpenBtn", {"Open", toCapital});
  connect(MISPVModuleOpenBtn, &QPushButton::clicked, this, [this] { OnClickOpenModule(); });
  moduleRow->addWidget(MISPVModuleOpenBtn);
  v->addLayout(moduleRow);
  auto* moduleParams = new QLabel(aPage);
  moduleParams->setWordWrap(true);
  SetCaption(moduleParams, "MismatchModuleParam");
  v->addWidget(moduleParams);
  MISModuleWarningLabel = new QLabel(aPage);
  MISModuleWarningLabel->setObjectName(QStringLiteral("MISModuleWarningLabel"));
  MISModuleWarningLabel->setStyleSheet(QStringLiteral("color: #c00000"));
  MISModuleWarningLabel->hide();
  v->addWidget(MISModuleWarningLabel);

  auto* top = new QHBoxLayout;
  auto* cond = new QGroupBox(aPage);
  SetCaption(cond, TTextKey("ExternalConditions", toCapital));
  auto* cg = new QGridLayout(cond);
  MIS_IrradEdit = AddEditRow(cg, 0, TTextKey("Irradiation", toCapital), uiW_m2, QStringLiteral("MIS_IrradEdit"), 7);
  MIS_CellTempEdit = AddEditRow(cg, 1, TTextKey("CellTemperature", toCapital), uiDegC,
                                QStringLiteral("MIS_CellTempEdit"), 6);
  top->addWidget(cond);

  auto* group = new QGroupBox(aPage);
  SetCaption(group, TTextKey("GroupOf", toCapital));
  auto* gg = new QGridLayout(group);
  CellsRadioB = NewCaptioned<QRadioButton>(*this, group, "CellsRadioB", {"Cells", toCapital});
  ModulesRadioB = NewCaptioned<QRadioButton>(*this, group, "ModulesRadioB", {"Modules", toCapital});
  fGroupButtons = new QButtonGroup(group);
  fGroupButtons->addButton(CellsRadioB);
  fGroupButtons->addButton(ModulesRadioB);
  gg->addWidget(CellsRadioB, 0, 0);
  gg->addWidget(ModulesRadioB, 0, 1);
  SortedCheckB = NewCaptioned<QCheckBox>(*this, group, "SortedCheckB", "CellModInSeriesAccordingISC");
  gg->addWidget(SortedCheckB, 1, 0, 1, 3);
  NSerie2Edit = AddEditRow(gg, 2, TTextKey("UnitsInSeries", toCapital), {}, QStringLiteral("NSerie2Edit"), 5);
  UnitSerieLabel = new QLabel(group);
  UnitSerieLabel->setObjectName(QStringLiteral("UnitSerieLabel"));
  gg->addWidget(UnitSerieLabel, 2, 2);
  NParall2Edit = AddEditRow(gg, 3, TTextKey("ChainsInParallel", toCapital), {}, QStringLiteral("NParall2Edit"), 5);
  top->addWidget(group);
  v->addLayout(top);

  MISMismatchGroupB = new QGroupBox(aPage);
  MISMismatchGroupB->setObjectName(QStringLiteral("MISMismatchGroupB"));
  auto* mg = new QGridLayout(MISMismatchGroupB);
  auto* distrib = new QWidget(MISMismatchGroupB);
  // OnExecute finds this widget again by its object name to bind the distribution, so the name
  // must stay the same in both places.
  distrib->setObjectName(QStringLiteral("DistribTypeRadioG"));
  auto* dl = new QHBoxLayout(distrib);
  dl->setContentsMargins(0, 0, 0, 0);
  auto* distribCaption = new QLabel(distrib);
  SetCaption(distribCaption, TTextKey("RandomDistribType", toCapital | toColonAfter));
  dl->addWidget(distribCaption);
  NormalRadioB = NewCaptioned<QRadioButton>(*this, distrib, "NormalRadioB", {"NormalDistribution", toCapital});
  SquareRadioB = NewCaptioned<QRadioButton>(*this, distrib, "SquareRadioB", {"SquareDistribution", toCapital});
  fDistribButtons = new QButtonGroup(distrib);
  // The button numbers are the values stored in DistribType. Refresh tests for 2 to head the
  // column with the half width instead of the RMS, so renumbering the buttons would change that
  // meaning too.
  fDistribButtons->addButton(NormalRadioB, 1);
  fDistribButtons->addButton(SquareRadioB, 2);
  dl->addWidget(NormalRadioB);
  dl->addWidget(SquareRadioB);
  dl->addStretch(1);
  mg->addWidget(distrib, 0, 0, 1, 6);
  // Each spread as a value and as a share of the unit's value at the study's conditions (shown beside), under the
  // heading of the value's column, which follows the distribution.
  MISRMSValue = new QLabel(MISMismatchGroupB);
  MISRMSValue->setObjectName(QStringLiteral("MISRMSValue"));
  mg->addWidget(MISRMSValue, 1, 3, 1, 2);
  const auto named = [this](QLabel* aLabel, const QString& aName) {
    aLabel->setObjectName(aName);
    return aLabel;
  };
  // Builds one row of seven widgets in columns 0 to 6: caption, symbol, value, absolute spread,
  // its unit, share and percent sign. The heading placed above spans columns 3 and 4, over the
  // absolute spread and its unit. The reference parameters store the value label and both edits in
  // the form's members, and the row is returned so that it can be hidden as a whole.
  const auto spreadRow = [&](int aRow, const char* aKey, const QString& aCaptionName, const char* aSymbol,
                             const QString& aSymbolName, QLabel*& bValue, const QString& aValueName, QLineEdit*& bRms,
                             const QString& aRmsName, tUnitIdent aUnit, const QString& aUnitName, QLineEdit*& bPc,
                             const QString& aPcName, const QString& aPcUnitName) {
    std::vector<QWidget*> row;
    auto* caption = named(new QLabel(MISMismatchGroupB), aCaptionName);
    SetCaption(caption, TTextKey(aKey, toCapital));
    auto* symbol = named(new QLabel(MISMismatchGroupB), aSymbolName);
    SetCaption(symbol, TTextKey(aSymbol, toEqualAfter));
    bValue = named(new QLabel(MISMismatchGroupB), aValueName);
    bRms = NewEdit(aRmsName, 6, MISMismatchGroupB);
    auto* unit = named(new QLabel(QString::fromStdString(TUnits::UName(aUnit)), MISMismatchGroupB), aUnitName);
    bPc = NewEdit(aPcName, 6, MISMismatchGroupB);
    auto* pcUnit = named(new QLabel(QStringLiteral("%"), MISMismatchGroupB), aPcUnitName);
    int col = 0;
    for (QWidget* w : {static_cast<QWidget*>(caption), static_cast<QWidget*>(symbol), static_cast<QWidget*>(bValue),
                       static_cast<QWidget*>(bRms), static_cast<QWidget*>(unit), static_cast<QWidget*>(bPc),
                       static_cast<QWidget*>(pcUnit)}) {
      mg->addWidget(w, aRow, col++);
      row.push_back(w);
    }
    return row;
  };
  spreadRow(2, "ShortCircuitCurrent", QStringLiteral("MIS_ShortCircCurrLabel"), "ISC", QStringLiteral("MIS_IscLabel"),
            MIS_IscVLabel, QStringLiteral("MIS_IscVLabel"), MIS_ISCRMSEdit, QStringLiteral("MIS_ISCRMSEdit"), uiA,
            QStringLiteral("MIS_IscRMSULabel"), MIS_IscPCEdit, QStringLiteral("MIS_IscPCEdit"),
            QStringLiteral("MIS_IscPCULabel"));
  // Only the voltage row is kept: Refresh hides it while cells are grouped, whereas the current
  // row shows for both groupings.
  fVocRow = spreadRow(3, "OpenCircuitVoltage", QStringLiteral("MIS_OpenCircVoltLabel"), "Voc",
                      QStringLiteral("MIS_VocLabel"), MIS_VocVLabel, QStringLiteral("MIS_VocVLabel"), MIS_VOCRMSEdit,
                      QStringLiteral("MIS_VOCRMSEdit"), uiV, QStringLiteral("MIS_VocRMSULabel"), MIS_VOCPCEdit,
                      QStringLiteral("MIS_VOCPCEdit"), QStringLiteral("MIS_VocPCULabel"));
  v->addWidget(MISMismatchGroupB);
  v->addStretch(1);
}

// Makes a maker box whose item data, not its text, carries the maker's name. The entry for the
// whole list has empty data, so its translated wording can change without affecting the choice.
// aList decides whether the first or the second module list follows.
QComboBox* TArrayCharactForm::NewManufacturerBox(QWidget* aParent, const char* aName, int aList) {
  auto* box = new QComboBox(aParent);
  box->setObjectName(QLatin1String(aName));
  box->setMinimumContentsLength(14);
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  connect(box, &QComboBox::activated, this, [this, box, aList](int) {
    const std::string manuf = box->currentData().toString().toStdString();
    if (aList == 1) OnChangeManufacturer1(manuf);
    else OnChangeManufacturer2(manuf);
  });
  return box;
}

// Reads the module list once into entries and columns, fills the four maker boxes from them, then
// fills both module lists. Without a list the entries are empty and the boxes offer no module.
// Changing the maker later filters these stored entries and does not come back here.
void TArrayCharactForm::FillModuleBox() {
  TListeObjetsPV* list = AbModuleList();
  fModuleEntries = list != nullptr ? VoltOptModuleEntries(*list) : std::vector<TVoltOptEntry>{};
  fModuleColumns = list != nullptr ? VoltOptModuleColumns(*list) : TListColBox{};
  const std::vector<std::string> makers = VoltOptManufacturers(fModuleEntries);
  for (QComboBox* box : {MISManufCBox, ShdManufacturerCBox, HETManuf1CBox, HETManuf2CBox}) {
    const QSignalBlocker block(box);
    box->clear();
    // The whole list first, marked as the choosers mark it so that it stands apart from the makers.
    box->addItem(QString::fromStdString(TListeComposants::FixedEntry("AllManufacturers")), QString());
    for (const std::string& m : makers) box->addItem(QString::fromStdString(m), QString::fromStdString(m));
  }
  FillModuleBoxes(1);
  FillModuleBoxes(2);
}

// Fills the module boxes of one list with what its maker offers, then sets the maker boxes of that
// list to match. List 1 feeds a box on each of the three pages, so these boxes hold the same rows
// and a row number from one is good for the others.
void TArrayCharactForm::FillModuleBoxes(int aList) {
  const std::string& manuf = aList == 1 ? fManuf1 : fManuf2;
  const std::vector<TVoltOptEntry> offered = VoltOptModulesOf(fModuleEntries, manuf);
  const std::vector<QComboBox*> boxes = aList == 1 ? std::vector<QComboBox*>{MISPVModuleCBox, ShdPVModuleCBox, HETPVModule1CBox}
                                                   : std::vector<QComboBox*>{HETPVModule2CBox};
  // The rows are kept in a member because SetColBox is given their address and the drop-downs go
  // on showing them after this method returns. A local object would leave the views pointing at
  // nothing.
  TListColBox& shown = aList == 1 ? fShownModules1 : fShownModules2;
  shown = VoltOptColumnsOf(fModuleColumns, offered);
  // The rows sorted here on the column pressed: the shared list's own sort is given back as it was by the columns'
  // making. Figures by their value, words regardless of case; equal rows keep their order. Every fill sorts again,
  // so the lists keep that order whatever refills them, without a sort at each store.
  if (fModuleSortColumn > 0) {
    // The pressed column counts from 1, the fields of a row from 0. A row is one text split at
    // semicolons: column 2 of "A;B;C" is index 1 and gives "B", and a row with too few fields
    // gives an empty text.
    const size_t col = static_cast<size_t>(fModuleSortColumn - 1);
    const auto field = [col](const TListItem& aItem) {
      const QStringList f = QString::fromStdString(aItem.Text).split(QLatin1Char(';'));
      return col < static_cast<size_t>(f.size()) ? f[static_cast<qsizetype>(col)].trimmed() : QString();
    };
    // Only the first word of a field is tried as a number, so a unit behind it does not matter:
    // "350 W" comes before "1000 W", where a comparison as text would put "1000 W" first. If
    // either side is no number, both are compared as text.
    const auto before = [&field](const TListItem& a, const TListItem& b) {
      const QString x = field(a), y = field(b);
      bool okX = false, okY = false;
      const double vx = x.section(QLatin1Char(' '), 0, 0).toDouble(&okX), vy = y.section(QLatin1Char(' '), 0, 0).toDouble(&okY);
      if (okX && okY) return vx < vy;
      return x.compare(y, Qt::CaseInsensitive) < 0;
    };
    // The stable sort is what keeps rows with equal fields in the order the columns were made in.
    std::stable_sort(shown.Items.begin(), shown.Items.end(), before);
  }
  for (QComboBox* box : boxes) {
    const QSignalBlocker block(box);
    auto* view = static_cast<TColumnListBox*>(box->view());
    view->SetColBox(&shown);
    // Each line carries its element number, which the box's data gives back.
    QAbstractItemModel* rows = view->model();
    // Stored in the column and role that itemData and findData read by default. From here on
    // ChooseModule can turn a row into an element number, and the boxes can be set from a number.
    for (int r = 0; r < rows->rowCount(); ++r) rows->setData(rows->index(r, kVoltOptModelColumn), view->ObjectOfRow(r), Qt::UserRole);
    int width = 0;
    for (int c = 0; c < rows->columnCount(); ++c) width += view->header()->sectionSize(c);
    // The drop-down is made as wide as its columns plus the scroll bar, up to 1000 pixels: columns
    // of 620 with a bar of 17 ask for 637, while columns of 1200 are held at 1000.
    view->setMinimumWidth(std::min(width + view->verticalScrollBar()->sizeHint().width(), 1000));
  }
  const std::vector<QComboBox*> makers = aList == 1 ? std::vector<QComboBox*>{MISManufCBox, ShdManufacturerCBox, HETManuf1CBox}
                                                    : std::vector<QComboBox*>{HETManuf2CBox};
  for (QComboBox* box : makers) {
    const QSignalBlocker block(box);
    // The fixed-string match ignores case. A maker that is not found gives -1, which the maximum
    // turns into 0, the entry for the whole list.
    box->setCurrentIndex(std::max(box->findData(QString::fromStdString(manuf), Qt::UserRole, Qt::MatchFixedString), 0));
  }
}

// Follows a change of maker on any of the three boxes of list 1. The mismatch page's box stands
// for all three, since their rows are alike. Both branches go through ChooseModule, so the module
// is read from the list again and the pages are refreshed. A maker without modules leaves the
// study's module as it is.
void TArrayCharactForm::OnChangeManufacturer1(const std::string& aManuf) {
  fManuf1 = aManuf;
  FillModuleBoxes(1);
  // The module held stays when the maker offers it; otherwise the maker's first module is the study's.
  const int row = MISPVModuleCBox->findData(fModuleNo);
  if (row >= 0) ChooseModule(row);
  else if (MISPVModuleCBox->count() > 0) ChooseModule(0);
}

void TArrayCharactForm::OnChangeManufacturer2(const std::string& aManuf) {
  fManuf2 = aManuf;
  FillModuleBoxes(2);
  const int row = HETPVModule2CBox->findData(fModule2No);
  if (row >= 0) ChooseModule2(row);
  else if (HETPVModule2CBox->count() > 0) ChooseModule2(0);
}

// Makes element aNo the tool's module and passes it to the shading copy, the first heterogeneous
// array and the mismatch model. Nothing is changed before the read has succeeded, so on false the
// former module is still in use everywhere.
bool TArrayCharactForm::LoadModule(int aNo) {
  TListeObjetsPV* list = AbModuleList();
  if (list == nullptr || aNo <= 0 || aNo > list->NObjets) return false;
  std::unique_ptr<TObjPV> obj;
  list->NoObjet = aNo;
  const tErrorRec r = LoadObjPV(*list, obj);
  auto* m = dynamic_cast<TPVModule*>(obj.get());
  if (m == nullptr || !r.HasNoFatalError()) return false;
  obj.release();
  // This destroys the former module, to which the mismatch model still points until SetPVModule is
  // called below. Nothing that reads the mismatch model may be put between the two.
  fModule.reset(m);
  if (!fModule->IsValidModel()) fModule->SetFullModele();
  fModuleNo = aNo;
  fShdModule->CopyInstShd(*fModule, msArrCharact);
  fHetModule1->CopyInstShd(*fModule, msArrCharact);
  fMismatch->SetPVModule(fModule.get());
  // When cells are grouped, the group is one module's cells: a module with 60 cells in series and
  // 1 in parallel sets 60 and 1. The lower limit of 1 covers a module that gives no count. When
  // modules are grouped, the user's counts stay.
  if (fMismatch->CellsGr) {
    fMismatch->NSerieM = std::max<int32_t>(fModule->NCelS, 1);
    fMismatch->NParallM = std::max<int32_t>(fModule->NCelP, 1);
  }
  return true;
}

// Takes the row chosen in any of the three boxes of list 1. The module is remembered as the last
// used only if it could be read; if not, the boxes are set back to the module still held.
void TArrayCharactForm::ChooseModule(int aRow) {
  if (aRow < 0 || aRow >= MISPVModuleCBox->count()) return;
  const int no = MISPVModuleCBox->itemData(aRow).toInt();
  if (LoadModule(no)) {
    if (InitVar) InitVar->LastPVModule = no;
  }
  // Every page's box shows the module the tool holds.
  for (QComboBox* box : {MISPVModuleCBox, ShdPVModuleCBox, HETPVModule1CBox}) {
    const QSignalBlocker block(box);
    box->setCurrentIndex(box->findData(fModuleNo));
  }
  // A new module is handled like new irradiance or temperature, under the same sender that
  // OnVariableChanged uses for those two. The unit's current and voltage differ, so the spreads
  // must be refigured before Refresh shows them.
  MisUpdateSpread(*fMismatch, TMisSender::msConditions);
  Refresh();
}

// Prepares the opened form in a fixed order: the module and site first, then the bindings, the
// arrows that look those bindings up, the spreads, and last Refresh, which writes the values to
// the controls.
void TArrayCharactForm::OnExecute() {
  TMismatch& m = *fMismatch;
  fSidePlotTitle = T("ShadedPVModuleStudy");
  if (fOption == 2) {
    // The array's own module: no list to choose from, its name beside the Open button.
    MISManufCBox->hide();
    MISPVModuleCBox->hide();
  } else {
    MISPVModuleNameLabel->hide();
    FillModuleBox();
    // The last module used is tried first, then the default one, then the first row. If number 12
    // was used last but is no longer listed, the row of number 3 is taken, and row 0 if that is
    // missing too.
    const int last = InitVar && InitVar->LastPVModule > 0 ? InitVar->LastPVModule : kAbDefaultModule;
    int row = MISPVModuleCBox->findData(last);
    if (row < 0) row = MISPVModuleCBox->findData(kAbDefaultModule);
    if (row < 0 && MISPVModuleCBox->count() > 0) row = 0;
    if (row >= 0) {
      // One row number serves the three boxes because they show the same list. The module itself
      // is loaded once, by the call that follows.
      MISPVModuleCBox->setCurrentIndex(row);
      ShdPVModuleCBox->setCurrentIndex(row);
      HETPVModule1CBox->setCurrentIndex(row);
      (void)LoadModule(MISPVModuleCBox->itemData(row).toInt());
      // The second array starts with the same module.
      ChooseModule2(row);
    }
    FillSiteCountryCombo(HETCountryCBox);
    FillSiteListCombo(HETSiteCBox);
    if (HETSiteCBox->currentIndex() < 0 && HETSiteCBox->count() > 0) HETSiteCBox->setCurrentIndex(0);
    if (HETSiteCBox->currentIndex() >= 0) fSite = LoadSiteOfList(HETSiteCBox->currentData().toInt());
  }
  // The radio buttons change this copy and not the model's own flag. OnVariableChanged can then
  // see that the two differ and let MisSetGrouping make the switch; bound directly, the flag would
  // change unnoticed.
  fCells = m.CellsGr;
  // Both reverse parameters start from the module's own value, which is also what RefreshShading
  // sets as their default.
  if (fModule) ARevMoy = ARevGood = fModule->ARev;
  TTransferController& c = TransferController();
  c.AddRecReal(kAbIrradId, 5, 0, 100, 1200, 1, m.GlobInc, MIS_IrradEdit);
  c.AddRecReal(kAbTempId, 5, 0, 0, 80, 1, m.TempPann, MIS_CellTempEdit);
  c.AddRecBoolean(kAbCellsId, true, fCells, CellsRadioB);
  c.AddRecBoolean(kAbModulesId, false, fCells, ModulesRadioB);
  c.AddRecBoolean(kAbSortedId, m.PannTries, SortedCheckB);
  c.AddRecInt(kAbNSerieId, 1, 500, m.NSerieM, NSerie2Edit, tcoForceMinMaxNoMsg);
  c.AddRecInt(kAbNParallId, 1, 500, m.NParallM, NParall2Edit, tcoForceMinMaxNoMsg);
  c.AddRecByte(kAbDistribId, m.DistribType, MISMismatchGroupB->findChild<QWidget*>(QStringLiteral("DistribTypeRadioG")),
               fDistribButtons);
  c.AddRecReal(kAbIscRmsId, 5, 2, 0, 5, 1, m.ISCRMS, MIS_ISCRMSEdit, tcoForceMinMaxNoMsg);
  c.AddRecReal(kAbIscPcId, 5, 1, 0, 100, 100, m.ISCPourCent, MIS_IscPCEdit, tcoForceMinMaxNoMsg);
  c.AddRecReal(kAbVocRmsId, 5, 1, 0, 20, 1, m.VocRMS, MIS_VOCRMSEdit, tcoForceMinMaxNoMsg);
  c.AddRecReal(kAbVocPcId, 5, 1, 0, 100, 100, m.VocPourCent, MIS_VOCPCEdit, tcoForceMinMaxNoMsg);
  // An array's own study has neither page, so their controls stay unbound. AttachUpDowns and
  // RefreshShading check the control they look up before using it for that reason.
  if (fOption != 2) {
    BindShadingPage();
    BindHeteroPage();
  }
  AttachUpDowns();
  MisUpdateSpread(m, TMisSender::msNone);
  Refresh();
}

// Turns the control that changed into the sender MisUpdateSpread expects. Each spread exists as a
// value and as a percentage, and the sender tells which of the two was typed. The first matching
// branch wins, with a change of grouping ahead of the others. An edit on another page passes as
// msOther.
void TArrayCharactForm::OnVariableChanged() {
  TTransferController& c = TransferController();
  TMismatch& m = *fMismatch;
  TMisSender s = TMisSender::msOther;
  if (fCells != m.CellsGr) {
    // fKept is a member handed to each switch of grouping, so what it holds lasts from one switch
    // to the next.
    MisSetGrouping(m, fCells, fKept);
    s = TMisSender::msGrouping;
  } else if (c.HasVariableChanged(kAbIrradId) || c.HasVariableChanged(kAbTempId)) {
    s = TMisSender::msConditions;
  } else if (c.HasVariableChanged(kAbIscRmsId)) {
    s = TMisSender::msIscRms;
  } else if (c.HasVariableChanged(kAbIscPcId)) {
    s = TMisSender::msIscPc;
  } else if (c.HasVariableChanged(kAbVocRmsId)) {
    s = TMisSender::msVocRms;
  } else if (c.HasVariableChanged(kAbVocPcId)) {
    s = TMisSender::msVocPc;
  }
  MisUpdateSpread(m, s);
  // Picking the array study and changing a count are reported to the shading study under their own
  // senders. These calls must stay ahead of Refresh, which calls RefreshShading again with the
  // general sender and then writes the results to the edits.
  if (c.ActualSender() == ShdArrayRadioB && c.HasVariableChanged(kShdStudyId + 2))
    RefreshShading(TShdSender::ssArrayStudy);
  if (c.HasVariableChanged(kShdNSerieId) || c.HasVariableChanged(kShdNParallId) ||
      c.HasVariableChanged(kShdNDiodeId) || c.HasVariableChanged(kShdWithDiodesId) ||
      c.HasVariableChanged(kShdWithoutDiodesId))
    RefreshShading(TShdSender::ssStringCounts);
  Refresh();
}

// Brings everything shown in line with the studies. The steps depend on each other: the two page
// refreshes set limits, defaults and the date, StoreVariables then writes the values to the
// controls, and only after that does the side window draw them.
void TArrayCharactForm::Refresh() {
  RefreshShading(TShdSender::ssOther);
  TMismatch& m = *fMismatch;
  const bool valid = fModule != nullptr && fModule->IsValidModel();
  MISModuleWarningLabel->setVisible(!valid);
  // Judged here on the first module alone. On the heterogeneous page RefreshHetero, called further
  // down, sets the button again for both modules, so it has to come later than this line.
  GraphBtn->setEnabled(valid);
  HistoBtn->setEnabled(valid);
  if (fOption == 2) MISPVModuleNameLabel->setText(fModule ? QString::fromStdString(fModule->Comment) : QString());
  MISMismatchGroupB->setTitle(UiText(m.CellsGr ? "MismatchedCellsParamDistrib" : "MismatchedModuleParamDistrib", toCapital));
  UnitSerieLabel->setText(UiText(m.CellsGr ? "CellsInSeries" : "ModulesInSeries"));
  // A blank between the words for both laws: "RMS" put straight before "value" would read "RMSvalue".
  MISRMSValue->setText((m.DistribType == 2 ? UiText("HalfWidth") : UiText("RMS")) + QLatin1Char(' ') + UiText("Value"));
  MIS_IscVLabel->setText(QString::fromStdString(ReStr(m.ISCEff, 6, 2)) + QLatin1Char(' ') +
                         QString::fromStdString(TUnits::UName(uiA)));
  // A cell's voltage is well under that of a module, so it gets three decimals against one: 0.652
  // V for a cell, 38.1 V for a module.
  MIS_VocVLabel->setText(QString::fromStdString(ReStr(m.VocEff, 6, m.CellsGr ? 3 : 1)) + QLatin1Char(' ') +
                         QString::fromStdString(TUnits::UName(uiV)));
  // A cell's voltage spread is not studied: its whole row is for modules only, as is the sorting.
  SortedCheckB->setVisible(!m.CellsGr);
  for (QWidget* w : fVocRow) w->setVisible(!m.CellsGr);
  ShdWarningPanel->setVisible(!valid);
  RefreshHetero();
  HistoBtn->setVisible(!OnShadingPage() && !OnHeteroPage());
  IVCurveBtn->setVisible(OnShadingPage() || OnHeteroPage());
  // The button switches the curve of an open side window, so it has nothing to act on until one is
  // showing.
  IVCurveBtn->setEnabled(fSidePlot != nullptr && fSidePlot->isVisible());
  IVCurveBtn->setText(UiText(ShadingStudy().PVMode ? "PVCurve" : "IVCurve"));
  TransferController().StoreVariables();
  // A side window the user closed goes; an open one draws the values just shown.
  if (fSidePlot && fSidePlot->IsClosed) {
    // release() gives up ownership before deleteLater, so the window is not deleted twice. The
    // deferred deletion matters because Refresh can be running inside a callback of that same
    // window.
    fSidePlot.release()->deleteLater();
  } else if (fSidePlot && fSidePlot->isVisible()) {
    WriteLogMsg("Before SidePlot", "TArrayCharactForm", "StoreVariables", ltNorm);
    fSidePlot->StoreVariables();
    if (fSidePlot->Plot() == fShadingPlot.get())
      if (std::string t = ShdSidePlotTitle(ShadingStudy()); !t.empty()) fSidePlotTitle = std::move(t);
    fSidePlot->setWindowTitle(QString::fromStdString(fSidePlotTitle));
    if (fSidePlot->Plot() == fHeteroPlot.get())
      fSidePlot->SidePlot1Label->setText(UiText("TimeOfDay", toCapital) + QLatin1Char(' ') +
                                         HETDatePicker->dateTime().toString(QStringLiteral("hh:mm")));
    WriteLogMsg("After SidePlot", "TArrayCharactForm", "StoreVariables", ltNorm);
  }
}

namespace {

// Watches a plot window while a long drawing runs in it: Escape pressed in it or a close asked stop the drawing
// (the close is held back: the drawing closes the window once it has stopped).
class TDrawingInterruption : public QObject {
 public:
  // The filter sits on the application and not on the window, because a key press goes to the
  // child widget that has the focus. eventFilter then narrows events down to widgets of the
  // watched window. The destructor takes the filter off again, so it works for one summation only.
  explicit TDrawingInterruption(QWidget& aWindow) : fWindow(aWindow) { qApp->installEventFilter(this); }
  ~TDrawingInterruption() override { qApp->removeEventFilter(this); }
  TDrawingInterruption(const TDrawingInterruption&) = delete;
  TDrawingInterruption& operator=(const TDrawingInterruption&) = delete;
  bool Stopped = false;

 protected:
  bool eventFilter(QObject* aTarget, QEvent* aEvent) override {
    auto* w = qobject_cast<QWidget*>(aTarget);
    if (w == nullptr || w->window() != &fWindow) return false;
    if (aEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(aEvent)->key() == Qt::Key_Escape) {
      Stopped = true;
      // Swallowing the key keeps the window from acting on Escape itself while the summation still
      // draws in it.
      return true;
    }
    if (aEvent->type() == QEvent::Close && w == &fWindow) {
      Stopped = true;
      // A close event arrives accepted, so it must be ignored explicitly for the window to stay
      // open; returning true alone would let the close go through.
      aEvent->ignore();
      return true;
    }
    return false;
  }

 private:
  QWidget& fWindow;
};

}  // namespace

// Sums the units of a configuration while the window shows the curves growing. Returns true when
// the sum is complete, and false when one is already running or the user stopped it. After a
// complete sum the window offers Continue in place of Recalculate.
bool TArrayCharactForm::SumUnitByUnit(TPlotForm& aForm, TMismatchPlot& aPlot) {
  if (aPlot.Summing()) return false;  // a click while summing is no new summation
  aForm.ContinueButton->hide();
  aForm.RecalculButton->hide();
  QElapsedTimer drawn;
  drawn.start();
  const auto draw = [&aForm, &drawn] {
    aForm.View()->Invalidate();
    // repaint draws at once, whereas update would wait for the event loop, which does not run
    // normally during the summation. The timer restarts after the drawing, so the time spent
    // drawing does not count towards the next interval.
    aForm.View()->repaint();
    drawn.restart();
  };
  bool summed = false;
  {
    const TDrawingInterruption stop(aForm);
    // Each unit's curve goes into the picture as it comes; the picture is drawn as often as a screen can follow
    // (a small array is summed in an instant, a large one stays watchable and stoppable).
    aPlot.UnitAdded = [&drawn, &draw] {
      // The picture is redrawn when at least 20 ms have passed since the last drawing, so at most
      // about 50 times a second. A sum finished within 5 ms draws nothing here and appears through
      // the last draw below.
      if (drawn.elapsed() >= 20) draw();
    };
    aPlot.Interrupted = [&stop] {
      // Lets waiting key, mouse and close events through between units; without it Escape would be
      // seen only after the sum. It also means that a button click can re-enter this method, hence
      // the test of Summing at the top.
      QCoreApplication::processEvents();
      return stop.Stopped;
    };
    summed = aPlot.PaintIVSums();
    // Both callbacks refer to local variables of this block, so they are removed before those go
    // out of scope.
    aPlot.UnitAdded = nullptr;
    aPlot.Interrupted = nullptr;
  }  // the window's own close is let through again from here
  if (!summed) {
    aForm.OnClosePlot();
    return false;
  }
  draw();
  aForm.RecalculButton->hide();
  aForm.ContinueButton->show();
  return true;
}

// Shows a plot in the program's shared plot window and returns the window's result once it is
// closed. aRecalculate serves the recalculate button; aContinue and aOnShown are optional. The
// window outlives the call, so the connections, plot pointer and size set here are taken back at
// the end.
int TArrayCharactForm::ShowPlot(TCurveSetPlot& aPlot, const QString& aCaption,
                                const std::function<void()>& aRecalculate, const QString& aRecalcCaption,
                                const std::function<void()>& aContinue, const std::function<void()>& aOnShown) {
  TPlotForm& form = SharedPlotForm();
  const QSize size = form.size();
  // The shared plot window's own minimum is 800 x 600: a smaller size asked for the histogram would not hold.
  form.resize(800, 600);
  aPlot.PlotMode = tPlotMode::pmForm;
  form.Plot = &aPlot;
  form.setWindowTitle(aCaption);
  form.RecalculButton->setText(aRecalcCaption);
  form.RecalculButton->show();
  // New draws only on the user's request: a repaint of the window shows the same configuration again.
  const bool continues = static_cast<bool>(aContinue);
  // The lambda refers to aRecalculate by reference, which holds only while this call runs. The
  // connection is kept so that it can be cut before returning.
  const QMetaObject::Connection link =
      connect(form.RecalculButton, &QPushButton::clicked, this, [&form, &aRecalculate, continues] {
        aRecalculate();
        if (continues) return;  // the recalculation offers the continue button itself
        form.ContinueButton->hide();
        form.RecalculButton->show();
      });
  QMetaObject::Connection onward;
  if (continues)
    onward = connect(form.ContinueButton, &QPushButton::clicked, this, [&form, &aContinue] {
      aContinue();
      form.View()->Invalidate();
      form.View()->update();
    });
  // F1 here speaks of the mismatch study while its plot shows.
  SetHelpScreen(kArrayMismatchHelpTopic);
  // The window texts its buttons as it shows: the caption of this study is set once it has shown.
  auto showing = std::make_shared<bool>(true);
  // A timer of 0 ms fires when the event loop next runs, which is inside Execute with the window
  // up. OnClickGraph relies on this to start its first summation in a visible window. If the
  // window closes before that, the shared flag makes the late call do nothing, so aOnShown does
  // not reach a plot that is gone.
  QTimer::singleShot(0, &form, [&form, showing, aRecalcCaption, aOnShown] {
    if (!*showing) return;
    form.RecalculButton->setText(aRecalcCaption);
    form.RecalculButton->show();
    if (aOnShown) aOnShown();
  });
  int result = mrCancel;
  try {
    // RunPlotWindow replaces the normal run when it is set and receives the window fully prepared.
    result = RunPlotWindow ? RunPlotWindow(form) : form.Execute(this);
  } catch (...) {
    *showing = false;
    disconnect(link);
    disconnect(onward);
    // The plot belongs to the caller's stack and dies as the exception passes, so the shared
    // window must let go of it on this way out as well.
    form.Plot = nullptr;
    throw;
  }
  *showing = false;
  disconnect(link);
  disconnect(onward);
  form.Plot = nullptr;
  form.resize(size);
  SetHelpScreen(kArrayBehaviourHelpTopic);
  return result;
}

// Takes over the entries first and stops when that returns anything but 0 or when the module is
// not valid. The two pages with a side window have their own handlers; what follows is for the
// mismatch page.
void TArrayCharactForm::OnClickGraph() {
  if (TransferController().RestoreVariables() != 0 || fModule == nullptr || !fModule->IsValidModel()) return;
  if (OnShadingPage()) {
    OnShadingGraph();
    return;
  }
  if (OnHeteroPage()) {
    OnHeteroGraph();
    return;
  }
  TMismatch& m = *fMismatch;
  m.SetPVModule(fModule.get());
  // The window opens on the summation of a new configuration; continue shows its result, recalculate sums a new
  // one.
  TMismatchPlot plot(m);
  // Points at a local plot, so it is good only while ShowPlot runs. It is set back to null on the
  // normal way out and on an exception.
  fMismatchPlot = &plot;
  TPlotForm& form = SharedPlotForm();
  InitStudyReport("-MismatchCharact", "ArrayMismatchCharacteristics", &plot);
  const auto sum = [this, &form, &plot] { SumUnitByUnit(form, plot); };
  try {
    // The same summation is passed twice: for the recalculate button and as the action once the
    // window has shown. Opening the window therefore sums a first configuration without a click.
    ShowPlot(plot, QString::fromStdString(T("MismatchOfCharOfXX", {T(m.CellsGr ? "Cells" : "Modules")})), sum,
             UiText("Recalculate", toCapital), [&plot] { plot.PaintIVResult(); }, sum);
  } catch (...) {
    fMismatchPlot = nullptr;
    throw;
  }
  fMismatchPlot = nullptr;
  ClearStudyReport();
  MisUpdateSpread(m, TMisSender::msOther);
  Refresh();
}

void TArrayCharactForm::OnClickHisto() {
  if (TransferController().RestoreVariables() != 0 || fModule == nullptr || !fModule->IsValidModel()) return;
  TMismatch& m = *fMismatch;
  m.SetPVModule(fModule.get());
  // The statistics live in the form while the plot is local, so they are emptied at each opening.
  // A new histogram starts with 20 configurations, and clicks bring it to 40, 60 and so on.
  fStats.Clear();
  TMismatchHisto plot(m, fStats);
  plot.AddDraws(20);
  InitStudyReport("-MismatchHisto", "ArrayMismatchLossStatistics", &plot);
  ShowPlot(plot, UiText("ArrayMismatchLossStatistics", toCapital), [&plot] { plot.AddDraws(20); },
           // Each click adds 20 configurations to the statistics drawn so far rather than drawing anew: the
           // caption says so where "Recalculate" would promise a fresh start.
           UiText("MoreStatistics"));
  ClearStudyReport();
  Refresh();
}

// ---- The shaded-cells page ----

namespace {
// Declared ahead because BuildShadingPage needs it to place a pair of arrows, while the definition
// comes after that method.
QGridLayout* AbGridOf(QLayout* aLayout, QWidget* aWidget, int& bRow, int& bCol, int& bRowSpan, int& bColSpan);
}  // namespace

// Lays out the shading page: module choice and conditions above, the choice of study beside them,
// and below a stack with one group of entries per study. Values come with BindShadingPage, and
// RefreshShading picks the group that shows.
void TArrayCharactForm::BuildShadingPage(QWidget* aPage) {
  auto* v = new QVBoxLayout(aPage);
  auto* info = new QLabel(aPage);
  info->setWordWrap(true);
  SetCaption(info, "ArrayWithShadedCellsInfo");
  v->addWidget(info);
  auto* moduleRow = new QHBoxLayout;
  auto* moduleCaption = new QLabel(aPage);
  SetCaption(moduleCaption, TTextKey("BasicPVModule", toCapital));
  moduleRow->addWidget(moduleCaption);
  ShdManufacturerCBox = NewManufacturerBox(aPage, "ShdManufacturerCBox", 1);
  moduleRow->addWidget(ShdManufacturerCBox);
  ShdPVModuleCBox = new QComboBox(aPage);
  ShdPVModuleCBox->setObjectName(QStringLiteral("ShdPVModuleCBox"));
  ShdPVModuleCBox->setMinimumContentsLength(40);
  AttachModuleView(ShdPVModuleCBox, 1);
  connect(ShdPVModuleCBox, &QComboBox::activated, this, [this](int aRow) { ChooseModule(aRow); });
  moduleRow->addWidget(ShdPVModuleCBox, 1);
  ShdOpenModuleButton = NewCaptioned<QPushButton>(*this, aPage, "ShdOpenModuleButton", {"Open", toCapital});
  connect(ShdOpenModuleButton, &QPushButton::clicked, this, [this] { OnClickOpenModule(); });
  moduleRow->addWidget(ShdOpenModuleButton);
  v->addLayout(moduleRow);
  ShdWarningPanel = new QLabel(aPage);
  ShdWarningPanel->setObjectName(QStringLiteral("ShdWarningPanel"));
  ShdWarningPanel->setStyleSheet(QStringLiteral("background: #DEE8F8; color: #c00000"));
  ShdWarningPanel->hide();
  v->addWidget(ShdWarningPanel);

  auto* top = new QHBoxLayout;
  auto* cond = new QGroupBox(aPage);
  SetCaption(cond, TTextKey("ExternalConditions", toCapital));
  auto* cg = new QGridLayout(cond);
  ShdIrradianceEdit = AddEditRow(cg, 0, TTextKey("Irradiance", toCapital), uiW_m2, QStringLiteral("ShdIrradianceEdit"), 7);
  // Keeps room for five digits in the current font plus 12 pixels, so that a four-digit irradiance
  // is not cut off in a narrow layout.
  ShdIrradianceEdit->setMinimumWidth(ShdIrradianceEdit->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
  ShdTemperEdit = AddEditRow(cg, 1, TTextKey("ModuleTemp", toCapital), uiDegC, QStringLiteral("ShdTemperEdit"), 6);
  ShdRatioEdit = AddEditRow(cg, 2, TTextKey("ShadingRatio", toCapital), {}, QStringLiteral("ShdRatioEdit"), 6);
  cg->addWidget(new QLabel(QStringLiteral("%"), cond), 2, 2);
  auto* ratioInfo = new QLabel(cond);
  ratioInfo->setWordWrap(true);
  SetCaption(ratioInfo, "ShadingRatioInfo");
  cg->addWidget(ratioInfo, 3, 0, 1, 3);
  top->addWidget(cond);

  auto* kind = new QGroupBox(aPage);
  SetCaption(kind, TTextKey("KindOfStudy", toCapital));
  auto* kl = new QVBoxLayout(kind);
  fStudyButtons = new QButtonGroup(kind);
  const auto studyRadio = [&](QRadioButton*& bButton, const char* aName, const char* aKey) {
    bButton = NewCaptioned<QRadioButton>(*this, kind, QString::fromLatin1(aName), TTextKey(aKey, toCapital));
    fStudyButtons->addButton(bButton);
    kl->addWidget(bButton);
  };
  studyRadio(ShdCellReverseRadioB, "ShdCellReverseRadioB", "CellReverseCharactShort");
  studyRadio(ShdOneModuleRadioB, "ShdOneModuleRadioB", "OneShadedModule");
  studyRadio(ShdArrayRadioB, "ShdArrayRadioB", "ArrayOfModules");
  studyRadio(ShdNbCellsEffectRadioB, "ShdNbCellsEffectRadioB", "NbShadedCellEffect");
  studyRadio(ShdLoss_SubModRadioB, "ShdLoss_SubModRadioB", "ByPassDiodeEffectStudy");
  top->addWidget(kind);
  v->addLayout(top);

  // One group of counts per study; only the study's own shows, in the place of the others.
  fStudyStack = new QStackedWidget(aPage);
  fStudyStack->setObjectName(QStringLiteral("ShdStudyStack"));
  v->addWidget(fStudyStack);
  ShdCelRevConfigGroupB = NewCaptioned<QGroupBox>(*this, aPage, "ShdCelRevConfigGroupB", {"Configuration", toCapital});
  auto* rg = new QGridLayout(ShdCelRevConfigGroupB);
  ShdNbCellsRevEdit = AddEditRow(rg, 0, TTextKey("NbShadedCells", toCapital), {}, QStringLiteral("ShdNbCellsRevEdit"), 4);
  auto* rev = NewCaptioned<QGroupBox>(*this, ShdCelRevConfigGroupB, "ShdCellRevParamGroupB", "CellParamReverseCharact");
  auto* revg = new QGridLayout(rev);
  ShdCellARevMeanEdit = AddEditRow(revg, 0, "ARevMeanValue", TRowUnit::Text(QStringLiteral("mA/V²")),
                                   QStringLiteral("ShdCellARevMeanEdit"), 6);
  ShdCellARevBestEdit = AddEditRow(revg, 1, "ARevBestCell", TRowUnit::Text(QStringLiteral("mA/V²")),
                                   QStringLiteral("ShdCellARevBestEdit"), 6);
  ShdCellARevMeanCheckB = NewCaptioned<QCheckBox>(*this, rev, "ShdCellARevMeanCheckB", {"Default", toCapital});
  revg->addWidget(ShdCellARevMeanCheckB, 0, 3);
  ShdCellARevBestCheckB = NewCaptioned<QCheckBox>(*this, rev, "ShdCellARevBestCheckB", {"Default", toCapital});
  revg->addWidget(ShdCellARevBestCheckB, 1, 3);
  rg->addWidget(rev, 1, 0, 1, 4);
  // The stack's pages must be added in the order of the study numbers: 0 cell reverse, 1 one
  // module, 2 array, 3 number of cells, 4 by-pass diodes. RefreshShading uses fStudyKind directly
  // as the stack index, so a group added elsewhere would show the wrong entries.
  fStudyStack->addWidget(ShdCelRevConfigGroupB);

  ShdModuleConfigGroupB = NewCaptioned<QGroupBox>(*this, aPage, "ShdModuleConfigGroupB", {"Configuration", toCapital});
  auto* mg = new QGridLayout(ShdModuleConfigGroupB);
  auto* protection = new QLabel(ShdModuleConfigGroupB);
  SetCaption(protection, TTextKey("ModuleProtection", toCapital));
  mg->addWidget(protection, 0, 0, 1, 4);
  ShdNbDiodeEdit = AddEditRow(mg, 1, TTextKey("Diodes_Mod", toCapital), {}, QStringLiteral("ShdNbDiodeEdit"), 4);
  ShdNbDiodeCheckB = NewCaptioned<QCheckBox>(*this, ShdModuleConfigGroupB, "ShdNbDiodeCheckB", {"Default", toCapital});
  mg->addWidget(ShdNbDiodeCheckB, 1, 2);
  ShdCellsByDiodeLabel = new QLabel(ShdModuleConfigGroupB);
  ShdCellsByDiodeLabel->setObjectName(QStringLiteral("ShdCellsByDiodeLabel"));
  mg->addWidget(ShdCellsByDiodeLabel, 1, 3);
  ShdOneModNShdCellsEdit =
      AddEditRow(mg, 2, TTextKey("NbOfShadedCells", toCapital), {}, QStringLiteral("ShdOneModNShdCellsEdit"), 4);
  auto* eachModule = new QLabel(ShdModuleConfigGroupB);
  SetCaption(eachModule, "ShadedCellEachModule");
  mg->addWidget(eachModule, 2, 2, 1, 2);
  ShdForcedCurrentCheckB = NewCaptioned<QCheckBox>(*this, ShdModuleConfigGroupB, "ShdForcedCurrentCheckB", {"ShowForcedCurrent", toCapital});
  mg->addWidget(ShdForcedCurrentCheckB, 3, 0, 1, 4);
  auto* forced = new QLabel(ShdModuleConfigGroupB);
  forced->setObjectName(QStringLiteral("ForcedCurrentILabel"));
  forced->setWordWrap(true);
  SetCaption(forced, "ForcedCurrentILabel");
  mg->addWidget(forced, 4, 0, 1, 4);
  fStudyStack->addWidget(ShdModuleConfigGroupB);

  ShdDistribGroupB = NewCaptioned<QGroupBox>(*this, aPage, "ShdDistribGroupB", {"ArrayShadedCellConfiguration", toCapital});
  // The array's counts under their heading.
  auto* dv = new QVBoxLayout(ShdDistribGroupB);
  auto* arrayHeading = new QLabel(ShdDistribGroupB);
  arrayHeading->setObjectName(QStringLiteral("ShdArrayLabel"));
  SetCaption(arrayHeading, TTextKey("Array", toCapital));
  dv->addWidget(arrayHeading);
  auto* dg = new QGridLayout;
  dv->addLayout(dg);
  ShdNSerieEdit = AddEditRow(dg, 0, TTextKey("NbModulesInSeries", toCapital), {}, QStringLiteral("ShdNSerieEdit"), 4);
  ShdNParallEdit = AddEditRow(dg, 1, TTextKey("NbModulesInParall", toCapital), {}, QStringLiteral("ShdNParallEdit"), 4);
  ShdNShdCellSubModEdit =
      AddEditRow(dg, 2, TTextKey("NbShadedCells", toCapital), {}, QStringLiteral("ShdNShdCellSubModEdit"), 4);
  ShdNSubModEdit = AddEditRow(dg, 3, TTextKey("NumberOfShadedSubmodules", toCapital), {},
                              QStringLiteral("ShdNSubModEdit"), 4);
  ShdNSubModLabel = new QLabel(ShdDistribGroupB);
  ShdNSubModLabel->setObjectName(QStringLiteral("ShdNSubModLabel"));
  dg->addWidget(ShdNSubModLabel, 3, 2);
  // The shaded sub-modules of the second string, shown once the array has one (RefreshShading).
  ShdNSubMod2Edit = AddEditRow(dg, 4, TTextKey("SubModuleShadedSecondString", toCapital), {},
                               QStringLiteral("ShdNSubMod2Edit"), 4);
  ShdDrawFirstCheckB = NewCaptioned<QCheckBox>(*this, ShdDistribGroupB, "ShdDrawFirstCheckB", {"DrawShadedFirst", toCapital});
  dg->addWidget(ShdDrawFirstCheckB, 5, 0, 1, 3);
  ShdNCellsInfoLabel = new QLabel(ShdDistribGroupB);
  ShdNCellsInfoLabel->setObjectName(QStringLiteral("ShdNCellsInfoLabel"));
  dg->addWidget(ShdNCellsInfoLabel, 6, 0, 1, 3);
  // With or without the modules' bypass diodes: a developer's check of the string study, kept out of an ordinary
  // run (the string takes its module's diodes).
  auto* diodes = new QButtonGroup(ShdDistribGroupB);
  ShdWithDiodesRadioB = NewCaptioned<QRadioButton>(*this, ShdDistribGroupB, QStringLiteral("ShdWithDiodesRadioB"),
                                                   TTextKey("WithDiodes", toCapital));
  ShdWithoutDiodesRadioB = NewCaptioned<QRadioButton>(*this, ShdDistribGroupB, QStringLiteral("ShdWithoutDiodesRadioB"),
                                                      TTextKey("WithoutDiodes", toCapital));
  for (QRadioButton* b : {ShdWithDiodesRadioB, ShdWithoutDiodesRadioB}) {
    diodes->addButton(b);
    b->setVisible(TEnvManager::Instance() != nullptr && TEnvManager::Instance()->Debug());
  }
  dg->addWidget(ShdWithDiodesRadioB, 7, 0);
  dg->addWidget(ShdWithoutDiodesRadioB, 7, 1, 1, 2);
  fStudyStack->addWidget(ShdDistribGroupB);

  ShdNbCellsEffectGroupB = NewCaptioned<QGroupBox>(*this, aPage, "ShdNbCellsEffectGroupB", {"EffectNbShadedCells", toCapital});
  auto* eg = new QGridLayout(ShdNbCellsEffectGroupB);
  fCellsKindButtons = new QButtonGroup(ShdNbCellsEffectGroupB);
  const auto kindRadio = [&](QRadioButton*& bButton, const char* aName, const char* aKey, int aCol) {
    bButton = NewCaptioned<QRadioButton>(*this, ShdNbCellsEffectGroupB, QString::fromLatin1(aName),
                                         TTextKey(aKey, toCapital));
    fCellsKindButtons->addButton(bButton);
    eg->addWidget(bButton, 0, aCol);
  };
  kindRadio(ShdShowOneCellRadioB, "ShdShowOneCellRadioB", "OneCell", 0);
  kindRadio(ShdShowSubModRadioB, "ShdShowSubModRadioB", "OneSubModule", 1);
  kindRadio(ShdShowModuleRadioB, "ShdShowModuleRadioB", "OneModule", 2);
  ShdNbShdSubModEdit = AddEditRow(eg, 1, TTextKey("NumberOfShadedSubmodules", toCapital), {},
                                  QStringLiteral("ShdNbShdSubModEdit"), 4);
  fStudyStack->addWidget(ShdNbCellsEffectGroupB);

  ShdLoss_SubModGroupB = NewCaptioned<QGroupBox>(*this, aPage, "ShdLoss_SubModGroupB", {"ByPassDiodeEffectStudy", toCapital});
  auto* lg = new QGridLayout(ShdLoss_SubModGroupB);
  ShdDiffuseFracEdit = AddEditRow(lg, 0, TTextKey("DiffuseFraction", toCapital), {}, QStringLiteral("ShdDiffuseFracEdit"), 4);
  lg->addWidget(new QLabel(QStringLiteral("%"), ShdLoss_SubModGroupB), 0, 2);
  // The modules in series of the by-pass diode study: its graph takes the string of its own layout, so this count
  // is not read; its arrows step it as the user's note.
  ShdLoss_NModSerieEdit = AddEditRow(lg, 1, TTextKey("NbModulesInSeries", toCapital), {},
                                     QStringLiteral("ShdLoss_NModSerieEdit"), 4);
  ShdLoss_NModSerieEdit->setText(QStringLiteral("1"));
  {
    int row = 0, col = 0, rowSpan = 1, colSpan = 1;
    // The edit's cell is looked up again because AddEditRow chose it. The arrows go into the
    // column right after it, at col + colSpan.
    QGridLayout* grid = AbGridOf(lg, ShdLoss_NModSerieEdit, row, col, rowSpan, colSpan);
    QToolButton *up = nullptr, *down = nullptr;
    QWidget* arrows = UpDownColumn(ShdLoss_SubModGroupB, "ShdLoss_NModSerieUpDown", up, down);
    if (grid != nullptr) grid->addWidget(arrows, row, col + colSpan);
    const auto step = [this](int aBy) {
      // Steps stay between 1 and 30: up from 30 remains 30, down from 1 remains 1. Text that is no
      // number reads as 0, so a step up from it gives 1.
      const int n = std::clamp(ShdLoss_NModSerieEdit->text().toInt() + aBy, 1, 30);
      ShdLoss_NModSerieEdit->setText(QString::number(n));
    };
    connect(up, &QToolButton::clicked, this, [step] { step(1); });
    connect(down, &QToolButton::clicked, this, [step] { step(-1); });
  }
  auto* why = new QLabel(ShdLoss_SubModGroupB);
  why->setWordWrap(true);
  SetCaption(why, "GraphShdLoss_NSubmod");
  lg->addWidget(why, 2, 0, 1, 3);
  auto* sheds = new QLabel(ShdLoss_SubModGroupB);
  sheds->setWordWrap(true);
  SetCaption(sheds, "ShedsOneCellShaded");
  lg->addWidget(sheds, 3, 0, 1, 3);
  ShdLoss_SubModHelpBtn = NewCaptioned<QPushButton>(*this, ShdLoss_SubModGroupB, "ShdLoss_SubModHelpBtn", "BasisForUnderstandingWhy");
  connect(ShdLoss_SubModHelpBtn, &QPushButton::clicked, this, [this] { (void)OpenHelpTopic(kByPassDiodeHelpTopic, this); });
  lg->addWidget(ShdLoss_SubModHelpBtn, 4, 0, 1, 3, Qt::AlignLeft);
  fStudyStack->addWidget(ShdLoss_SubModGroupB);
  v->addStretch(1);
}

namespace {

// The grid holding aWidget, among aLayout and the layouts inside it, with the widget's cell; null when none does.
QGridLayout* AbGridOf(QLayout* aLayout, QWidget* aWidget, int& bRow, int& bCol, int& bRowSpan, int& bColSpan) {
  if (aLayout == nullptr) return nullptr;
  if (auto* grid = qobject_cast<QGridLayout*>(aLayout); grid != nullptr) {
    // indexOf finds only widgets placed directly in this grid. The output parameters are written
    // just when it does, so callers preset them and trust them only with a non-null result.
    const int at = grid->indexOf(aWidget);
    if (at >= 0) {
      grid->getItemPosition(at, &bRow, &bCol, &bRowSpan, &bColSpan);
      return grid;
    }
  }
  // An item that holds a widget has no layout, and the null check at the top ends that branch. The
  // search goes through nested layouts but not into the layouts of child widgets, which is why
  // callers start from the layout of the edit's own parent.
  for (int k = 0; k < aLayout->count(); ++k)
    if (QGridLayout* g = AbGridOf(aLayout->itemAt(k)->layout(), aWidget, bRow, bCol, bRowSpan, bColSpan)) return g;
  return nullptr;
}

// Keeps an edit's up-down shown, hidden, enabled and disabled with the edit.
class TAbUpDownFollower : public QObject {
 public:
  // The follower has the edit as its parent, so it is deleted with it and the caller can create it
  // without keeping a pointer.
  TAbUpDownFollower(QWidget* aEdit, QWidget* aUpDown) : QObject(aEdit), fUpDown(aUpDown) { aEdit->installEventFilter(this); }
  bool eventFilter(QObject* aTarget, QEvent* aEvent) override {
    auto* edit = static_cast<QWidget*>(aTarget);
    switch (aEvent->type()) {
      case QEvent::ShowToParent:
      // These two events come when the edit itself is shown or hidden, even while its page is out
      // of sight. isHidden reports that same explicit state; isVisible would be false on a page in
      // the background and would wrongly hide the arrows.
      case QEvent::HideToParent: fUpDown->setVisible(!edit->isHidden()); break;
      case QEvent::EnabledChange: fUpDown->setEnabled(edit->isEnabled()); break;
      default: break;
    }
    // The events are only observed: returning false lets the edit handle them as usual.
    return false;
  }

 private:
  QWidget* fUpDown;
};

}  // namespace

// Puts up and down arrows beside the stepping edits. It needs the bindings, since it reaches the
// edits through their numbers, and it should run once per form because each run wraps the edits in
// a new box.
void TArrayCharactForm::AttachUpDowns() {
  TTransferController& c = TransferController();
  // Each stepping edit with its up-down and the up-down's step (in the units shown).
  struct TUpDownRec {
    int ID;
    const char* Name;
    // A step counts in the figures the user sees: one click takes an irradiance of 1000 to 1050, a
    // temperature of 45 to 50 and a percentage of 3 to 4.
    double Incr;
  };
  static constexpr TUpDownRec kUpDowns[] = {
      {kAbIrradId, "MIS_IrradUpDown", 50},        {kAbTempId, "MIS_CellTempUpDown", 5},
      {kAbNSerieId, "NSerie2UpDown", 1},          {kAbNParallId, "NParall2UpDown", 1},
      {kAbIscPcId, "MIS_IscPCUpDown", 1},         {kAbVocPcId, "MIS_VOCPCUpDown", 1},
      {kShdNSerieId, "ShdNSerieUpDown", 1},       {kShdNParallId, "ShdNParallUpDown", 1},
      {kShdNDiodeId, "ShdNbDiodeUpDown", 1},      {kShdNCellShadedId, "ShdOneModNShdCellsUpDown", 1},
      {kShdNCellShaded2Id, "ShdNShdCellSubModUpDown", 1}, {kShdNSubModId, "ShdNSubModUpDown", 1},
      {kShdNSubMod2Id, "ShdNSubMod2UpDown", 1},
      {kShdNCellRevId, "ShdNbCellsRevUpDown", 1}, {kShdNSubModShadedId, "ShdNbShdSubModUpDown", 1},
      {kShdIrradId, "ShdIrradianceUpDown", 50},   {kShdDiffFracId, "ShdDiffuseFracUpDown", 5},
      {kShdTempId, "ShdTemperUpDown", 5},         {kShdRatioId, "ShdRatioUpDown", 5},
      {kHetNSerie1Id, "HETNModSerie1UpDown", 1},  {kHetNParall1Id, "HETNModParall1UpDown", 1},
      {kHetNSerie2Id, "HETNModSerie2UpDown", 1},  {kHetNParall2Id, "HETNModParall2UpDown", 1},
      {kHetTilt1Id, "HETTilt1UpDown", 5},         {kHetAzim1Id, "HETAzimut1UpDown", 5},
      {kHetTilt2Id, "HETTilt2UpDown", 5},         {kHetAzim2Id, "HETAzimut2UpDown", 5},
  };
  for (const TUpDownRec& r : kUpDowns) {
    auto* ctl = dynamic_cast<TTransferControlEdit*>(c.GetTransferControl(r.ID));
    QWidget* edit = ctl != nullptr ? ctl->Control() : nullptr;
    QWidget* parent = edit != nullptr ? edit->parentWidget() : nullptr;
    int row = 0, col = 0, rowSpan = 1, colSpan = 1;
    QGridLayout* grid = parent != nullptr ? AbGridOf(parent->layout(), edit, row, col, rowSpan, colSpan) : nullptr;
    // Passes over a number that has no bound edit or no grid cell, as happens for the shading and
    // heterogeneous entries when the dialog studies a given array.
    if (grid == nullptr) continue;
    // The edit and its arrows side by side in the edit's cell.
    auto* box = new QWidget(parent);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    // The edit leaves the grid before it joins the box, and the box then takes over its exact row,
    // column and spans, so the rest of the grid does not move.
    grid->removeWidget(edit);
    h->addWidget(edit);
    QToolButton *up = nullptr, *down = nullptr;
    QWidget* arrows = UpDownColumn(box, r.Name, up, down);
    h->addWidget(arrows);
    h->addStretch(1);
    grid->addWidget(box, row, col, rowSpan, colSpan);
    // The follower reacts only to later changes, so the state the edit has now is copied to the
    // arrows by hand.
    arrows->setVisible(!edit->isHidden());
    arrows->setEnabled(edit->isEnabled());
    new TAbUpDownFollower(edit, arrows);
    c.AttachUpDown(ctl, up, down, r.Incr);
  }
}

void TArrayCharactForm::BindShadingPage() {
  TTransferController& c = TransferController();
  TShadedCellStudy& s = ShadingStudy();
  // The page's irradiance and temperature are the tool's own (1000 W/m², 45 °C at opening); the mismatch page
  // keeps the mismatch model's.
  c.AddRecInt(kShdStudyId + 0, 0, fStudyKind, ShdCellReverseRadioB);
  // The five radio buttons share the variable fStudyKind, each binding carrying the value its
  // button stands for. These values are also the stack's page order.
  c.AddRecInt(kShdStudyId + 1, 1, fStudyKind, ShdOneModuleRadioB);
  c.AddRecInt(kShdStudyId + 2, 2, fStudyKind, ShdArrayRadioB);
  c.AddRecInt(kShdStudyId + 3, 3, fStudyKind, ShdNbCellsEffectRadioB);
  c.AddRecInt(kShdStudyId + 4, 4, fStudyKind, ShdLoss_SubModRadioB);
  c.AddRecReal(kShdDiffFracId, 5, 0, 5, 80, 1, fDiffFraction, ShdDiffuseFracEdit, tcoForceMinMaxNoMsg);
  c.AddRecInt(kShdCellsKindId + 1, 1, s.NbCellsKind, ShdShowOneCellRadioB);
  c.AddRecInt(kShdCellsKindId + 2, 2, s.NbCellsKind, ShdShowSubModRadioB);
  c.AddRecInt(kShdCellsKindId + 3, 3, s.NbCellsKind, ShdShowModuleRadioB);
  c.AddRecBoolean(kShdDrawFirstId, s.DrawShdFirst, ShdDrawFirstCheckB);
  c.AddRecBoolean(kShdForcedId, s.ShowForcedCurrent, ShdForcedCurrentCheckB);
  c.AddRecInt(kShdNSerieId, 1, 30, s.NModSerie, ShdNSerieEdit, tcoForceMinMaxNoMsg);
  c.AddRecInt(kShdNParallId, 1, 10, s.NModParall, ShdNParallEdit, tcoForceMinMaxNoMsg);
  c.AddRecInt(kShdNDiodeId, 0, 10, s.NDiodeReq, ShdNbDiodeEdit, tcoForceMinMaxNoMsg);
  // The shaded cells of the one-module and of the string study are one count, each edit in its own group: only
  // the edit of the study shown gives its value back (the other still shows the count as it was).
  const auto shadedCells = [this, &c](int aID, QLineEdit* aEdit, int aStudy) {
    // Two edits show one count, and a read of all controls would let the hidden one overwrite what
    // was typed. The setter therefore checks the study: with study 1 showing, 5 typed in its edit
    // is stored, while the 3 still standing in the edit of study 2 is ignored.
    c.AddRecReal(
        aID, TEditFormat{4, 0, 1, 100, 1, tcoForceMinMaxNoMsg},
        [this] { return static_cast<double>(ShadingStudy().NCellShaded); },
        [this, aStudy](double aValue) {
          if (fStudyKind == aStudy) ShadingStudy().NCellShaded = static_cast<int32_t>(std::lround(aValue));
        },
        aEdit);
  };
  shadedCells(kShdNCellShadedId, ShdOneModNShdCellsEdit, 1);
  shadedCells(kShdNCellShaded2Id, ShdNShdCellSubModEdit, 2);
  // The upper limits given here are only for the opening: RefreshShading replaces them with those
  // of the module and array. The first string needs at least one shaded sub-module, the second may
  // have none.
  c.AddRecInt(kShdNSubModId, 1, 100, s.NSubMod1Shaded, ShdNSubModEdit, tcoForceMinMaxNoMsg);
  c.AddRecInt(kShdNSubMod2Id, 0, 100, s.NSubMod2Shaded, ShdNSubMod2Edit, tcoForceMinMaxNoMsg);
  c.AddRecBoolean(kShdWithDiodesId, true, s.UsesDiode, ShdWithDiodesRadioB);
  c.AddRecBoolean(kShdWithoutDiodesId, false, s.UsesDiode, ShdWithoutDiodesRadioB);
  c.AddRecInt(kShdNCellRevId, 1, 8, s.NCellRev, ShdNbCellsRevEdit, tcoForceMinMaxNoMsg);
  c.AddRecReal(kShdARevMeanId, 5, 1, 0, 10, 1, ARevMoy, ShdCellARevMeanEdit);
  c.AddRecReal(kShdARevBestId, 5, 1, 0, 10, 1, ARevGood, ShdCellARevBestEdit);
  c.AddRecInt(kShdNSubModShadedId, 0, 4, s.NSubModShaded, ShdNbShdSubModEdit, tcoForceMinMaxNoMsg);
  c.AddRecReal(kShdIrradId, 5, 0, 100, 1200, 1, fShdGlobInc, ShdIrradianceEdit);
  c.AddRecReal(kShdTempId, 5, 0, 0, 80, 1, fShdTempPann, ShdTemperEdit);
  c.AddRecReal(kShdRatioId, 5, 0, 1, 90, 100, s.TauxOmbrage, ShdRatioEdit, tcoForceMinMaxNoMsg);
}

bool TArrayCharactForm::OnShadingPage() const { return Pages->currentWidget() == fShadingPage; }

// Carries the page's values into both shading studies, lets the study follow the module, and
// passes the resulting limits and defaults to the edits. It writes no values to the bound edits
// itself, so StoreVariables has to follow, as it does in Refresh.
void TArrayCharactForm::RefreshShading(TShdSender aSender) {
  TShadedCellStudy& s = ShadingStudy();
  // The number from the radio buttons is cast straight to the enumeration, so the button values
  // and the enumerators must keep the same order.
  s.StudyKind = static_cast<tShdCellStudy>(fStudyKind);
  s.GlobInc = fShdGlobInc;
  s.TempPann = fShdTempPann;
  fSubModPlot->Study.GlobInc = s.GlobInc;
  fSubModPlot->Study.TempPann = s.TempPann;
  fSubModPlot->Study.DiffFraction = fDiffFraction;
  const bool valid = fModule != nullptr && fModule->IsValidModel();
  // Without a valid module the figures cannot be derived. The limits, defaults and labels then
  // keep what they last showed, and only the plain copies above are made.
  if (valid) {
    fShdFigures = ShdFollowStudy(s, *fModule, aSender);
    TTransferController& c = TransferController();
    if (auto* e = dynamic_cast<TTransferControlEdit*>(c.GetTransferControl(kShdNDiodeId))) {
      // The limit depends on the module and so is set again at each refresh, ahead of the values
      // being written.
      e->SetValMax(fShdFigures.NDiodeMax);
      c.SetDefault(e, ShdNbDiodeCheckB, ShdDefaultDiodes(fModule->NCelS));
    }
    // The cells' reverse parameter defaults to the module's own.
    for (const auto& [id, box] : {std::pair{kShdARevMeanId, ShdCellARevMeanCheckB}, std::pair{kShdARevBestId, ShdCellARevBestCheckB}})
      if (auto* e = dynamic_cast<TTransferControlEdit*>(c.GetTransferControl(id))) c.SetDefault(e, box, fModule->ARev);
    for (const int id : {kShdNCellShadedId, kShdNCellShaded2Id})
      if (auto* e = dynamic_cast<TTransferControlEdit*>(c.GetTransferControl(id)))
        e->SetValMax(fShdFigures.NCellShadedMax);
    // The first string's entry starts at 1, so its upper limit may not fall below that: a maximum
    // of 0 becomes 1 here. The second string's entry starts at 0 and takes the maximum as it is.
    if (auto* e = dynamic_cast<TTransferControlEdit*>(c.GetTransferControl(kShdNSubModId)))
      e->SetValMax(std::max(fShdFigures.NSubModMax, 1));
    if (auto* e = dynamic_cast<TTransferControlEdit*>(c.GetTransferControl(kShdNSubMod2Id)))
      e->SetValMax(fShdFigures.NSubModMax);
    ShdCellsByDiodeLabel->setText(
        fShdFigures.CellsPerDiode > 0
            ? QString::fromStdString(T("OneDiodeForXXCells", {IntStr(fShdFigures.CellsPerDiode)}))
            : QString());
    ShdNSubModLabel->setText(UiText("SubmodulesShaded") + QStringLiteral(" (") +
                             QString::fromStdString(ReStr(fShdFigures.SubModShadedPc, 0, 1)) +
                             QStringLiteral(" %)"));
    ShdNCellsInfoLabel->setText(QString::number(fShdFigures.ShadedCells) + QLatin1Char(' ') + UiText("CellsShaded") +
                                QStringLiteral(", ") +
                                QString::fromStdString(T("XXOfArea", {ReStr(fShdFigures.ShadedCellsPc, 0, 1) + " %"})));
  }
  fStudyStack->setCurrentIndex(std::clamp(fStudyKind, 0, fStudyStack->count() - 1));
  SetControlsVisible({ShdNbShdSubModEdit}, s.NbCellsKind == 3);
  // The second string's shaded sub-modules show with a second string, in an ordinary run too: only the opening keeps
  // them out of sight (as it does the diode buttons), and the store shows them once there are two strings.
  SetRowVisible(ShdNSubMod2Edit, s.NModParall > 1);
}

// Opens or reuses the side window for the shading study. Unlike ShowPlot it does not wait: the
// window stays beside the dialog, and each later Refresh redraws it.
void TArrayCharactForm::OnShadingGraph() {
  SetHelpScreen(kArrayShadingHelpTopic);
  InitStudyReport("-Shading", "PartialShadOneSeveralCells", nullptr);
  fShdModule->CopyInstShd(*fModule, msArrCharact);
  fShadingPlot->Paints = 0;
  // The by-pass diode study has a plot of its own; the other four kinds share the shading plot.
  const bool subMod = fStudyKind == static_cast<int>(tShdCellStudy::scSubModLoss);
  TCurveSetPlot* plot = subMod ? static_cast<TCurveSetPlot*>(fSubModPlot.get()) : fShadingPlot.get();
  // A window the user has closed is dropped so that a new one is made below. One still open on
  // another plot is just switched to this plot.
  if (fSidePlot && fSidePlot->IsClosed) fSidePlot.release()->deleteLater();
  if (fSidePlot && fSidePlot->Plot() != plot) fSidePlot->SetPlot(plot);
  if (!fSidePlot) {
    const QRect screen = this->screen() != nullptr ? this->screen()->availableGeometry() : QRect(0, 0, 1366, 768);
    // Placed right of the dialog but held back near the screen's edge, with the dialog's own width
    // as the measure. On a 1920 wide screen, a dialog at 100 and 900 wide gives the smaller of
    // 1000 and 1018, so 1000.
    const int left = std::min(x() + width(), screen.width() - width() - 2);
    const int top = std::min(y() + 100, screen.height() - height() - 28);
    // 720 x 540 asked, as the window was first drawn; its own minimum (800 x 600) holds and it opens at that.
    fSidePlot = std::make_unique<TSidePlotForm>(this, plot, left, top, 720, 540);
    fSidePlot->PlotIVModeBtn->show();
    fSidePlot->SetIVPlot(!ShadingStudy().PVMode);
    // The window reports whether it shows I-V, the study stores whether it shows P-V, so the flag
    // is turned round here and in SetIVPlot above.
    fSidePlot->IVModeChanged = [this](bool aIV) {
      ShadingStudy().PVMode = !aIV;
      Refresh();
    };
    // The forced current's point follows the mouse up and down.
    TPlotView* view = fSidePlot->View();
    // A drag lasts from a press that catches the forced current's point to the release. In
    // between, only a move that DragForcedPoint accepts redraws the window, so moving the mouse
    // elsewhere costs nothing.
    view->MousePressed = [this](int aX, int aY) {
      fDraggingForced = ShadingPlot().GrabForcedPoint(aX, aY);
    };
    view->MouseMoved = [this](int, int aY) {
      if (fDraggingForced && ShadingPlot().DragForcedPoint(aY)) fSidePlot->StoreVariables();
    };
    view->MouseReleased = [this](int, int) { fDraggingForced = false; };
  }
  // Set at each opening and not only at creation, because a reused window may come from the other
  // plot. The sub-module study does not offer the choice between I-V and P-V.
  fSidePlot->PlotIVModeBtn->setVisible(!subMod);
  // The sub-module study's caption is the same text in every language (it has no key). The shading plot's caption
  // is the one its drawing gives the study shown, the arrays study's general one for the cells-effect study.
  if (subMod) {
    fSidePlotTitle = "Shaded string loss as f(Nb. submodules shaded)";
  } else {
    fSidePlotTitle = T("ShadedPVArraysStudy");
    if (std::string t = ShdSidePlotTitle(ShadingStudy()); !t.empty()) fSidePlotTitle = std::move(t);
  }
  fSidePlot->setWindowTitle(QString::fromStdString(fSidePlotTitle));
  fSidePlot->ExecuteMDI();
  // The user goes on in the dialog while the plot follows: the keys stay here.
  activateWindow();
  ClearStudyReport();
  SetHelpScreen(kArrayBehaviourHelpTopic);
  Refresh();
}

// Switches between current and power curves. The mode of the shading study is the leading one:
// RefreshHetero copies it to the heterogeneous study, so both pages stay in the same mode.
void TArrayCharactForm::OnClickIVCurve() {
  TShadedCellStudy& s = ShadingStudy();
  s.PVMode = !s.PVMode;
  fHeteroPlot->Study.PVMode = s.PVMode;
  if (fSidePlot) {
    fSidePlot->SetIVPlot(!s.PVMode);
  }
  Refresh();
}

// Edits the tool's module in place, then repeats the steps that LoadModule takes after a read.
// They run whatever way the module dialog was left, since its result is not looked at.
void TArrayCharactForm::OnClickOpenModule() {
  if (!fModule) return;
  {
    TPVModuleForm dlg(this);
    (void)dlg.Execute(*fModule, 0);
  }
  if (!fModule->IsValidModel()) fModule->SetFullModele();
  // Every page's copy of the module takes the edit: the heterogeneous arrays' first array too.
  fShdModule->CopyInstShd(*fModule, msArrCharact);
  fHetModule1->CopyInstShd(*fModule, msArrCharact);
  fMismatch->SetPVModule(fModule.get());
  if (fMismatch->CellsGr) {
    fMismatch->NSerieM = std::max<int32_t>(fModule->NCelS, 1);
    fMismatch->NParallM = std::max<int32_t>(fModule->NCelP, 1);
  }
  MisUpdateSpread(*fMismatch, TMisSender::msConditions);
  Refresh();
}

// ---- The heterogeneous arrays page ----

void TArrayCharactForm::BuildHeteroPage(QWidget* aPage) {
  // Builds both arrays in one loop and the sky conditions under them. Array 1 uses the module
  // shared with the other pages, while array 2 has its own in fModule2.
  auto* v = new QVBoxLayout(aPage);
  auto* info = new QLabel(aPage);
  info->setWordWrap(true);
  SetCaption(info, "HeterogeneousToolInfo");
  v->addWidget(info);
  auto* sun = new QLabel(aPage);
  sun->setWordWrap(true);
  SetCaption(sun, "ToolAccSunPosition");
  v->addWidget(sun);
  auto* arrays = new QHBoxLayout;
  // Holds the addresses of the form's member pointers, so the loop can store each new widget in
  // the right member. The initialisers below follow this field order; a swapped pair would compile
  // and mix up two edits.
  struct TArrayControls {
    QComboBox** Box;
    QPushButton** Open;
    QLabel** Warning;
    QLineEdit **NSerie, **NParall, **Tilt, **Azim, **Albedo;
  };
  const TArrayControls ctl[2] = {
      {&HETPVModule1CBox, &HETPVModuleOpen1Btn, &HETModuleWarning1Label, &HETNModSerie1Edit, &HETNModParall1Edit,
       &HETTilt1Edit, &HETAzimut1Edit, &HETAlbedo1Edit},
      {&HETPVModule2CBox, &HETPVModuleOpen2Btn, &HETModuleWarning2Label, &HETNModSerie2Edit, &HETNModParall2Edit,
       &HETTilt2Edit, &HETAzimut2Edit, &HETAlbedo2Edit}};
  for (int k = 0; k < 2; ++k) {
    const QString n = QString::number(k + 1);
    auto* g = new QGroupBox(aPage);
    SetCaption(g, TTextKey("Array", toCapital, QLatin1Char(' ') + n));
    auto* gl = new QGridLayout(g);
    QComboBox* manuf = NewManufacturerBox(g, k == 0 ? "HETManuf1CBox" : "HETManuf2CBox", k + 1);
    (k == 0 ? HETManuf1CBox : HETManuf2CBox) = manuf;
    gl->addWidget(manuf, 0, 0, 1, 3);
    QComboBox* box = *ctl[k].Box = new QComboBox(g);
    box->setObjectName(QStringLiteral("HETPVModule%1CBox").arg(n));
    // Array 1 is tied to list 1 and array 2 to list 2, so k + 1 serves as the list number and as
    // the digit in the object names.
    AttachModuleView(box, k + 1);
    box->setMinimumContentsLength(24);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    gl->addWidget(box, 1, 0, 1, 2);
    QPushButton* open = *ctl[k].Open = new QPushButton(g);
    open->setObjectName(QStringLiteral("HETPVModuleOpen%1Btn").arg(n));
    SetCaption(open, TTextKey("Open", toCapital));
    gl->addWidget(open, 1, 2);
    QLabel* warn = *ctl[k].Warning = new QLabel(g);
    warn->setObjectName(QStringLiteral("HETModuleWarning%1Label").arg(n));
    warn->setStyleSheet(QStringLiteral("color: #c00000"));
    warn->setWordWrap(true);
    warn->hide();
    gl->addWidget(warn, 2, 0, 1, 3);
    *ctl[k].NSerie = AddEditRow(gl, 3, TTextKey("NbModulesInSeries", toCapital), {}, QStringLiteral("HETNModSerie%1Edit").arg(n), 5);
    *ctl[k].NParall = AddEditRow(gl, 4, TTextKey("inParallel", toCapital), {}, QStringLiteral("HETNModParall%1Edit").arg(n), 5);
    *ctl[k].Tilt = AddEditRow(gl, 5, TTextKey("PlaneTilt", toCapital), uiDeg, QStringLiteral("HETTilt%1Edit").arg(n), 5);
    *ctl[k].Azim = AddEditRow(gl, 6, TTextKey("Azimuth", toCapital), uiDeg, QStringLiteral("HETAzimut%1Edit").arg(n), 5);
    *ctl[k].Albedo = AddEditRow(gl, 7, TTextKey("Albedo", toCapital), {}, QStringLiteral("HETAlbedo%1Edit").arg(n), 5);
    arrays->addWidget(g);
  }
  connect(HETPVModule1CBox, &QComboBox::activated, this, [this](int aRow) { ChooseModule(aRow); });
  connect(HETPVModule2CBox, &QComboBox::activated, this, [this](int aRow) { ChooseModule2(aRow); });
  connect(HETPVModuleOpen1Btn, &QPushButton::clicked, this, [this] { OnClickOpenModule(); });
  connect(HETPVModuleOpen2Btn, &QPushButton::clicked, this, [this] {
    if (!fModule2) return;
    {
      TPVModuleForm dlg(this);
      (void)dlg.Execute(*fModule2, 0);
    }
    if (!fModule2->IsValidModel()) fModule2->SetFullModele();
    // Only the heterogeneous copy takes this edit, because no other page uses the second module.
    fHetModule2->CopyInstShd(*fModule2, msArrCharact);
    Refresh();
  });
  v->addLayout(arrays);

  auto* sky = new QGroupBox(aPage);
  SetCaption(sky, TTextKey("ExternalConditions", toCapital));
  auto* sl = new QGridLayout(sky);
  HETCountryCBox =
      AddRow(sl, 0, TTextKey("Country", toCapital), new QComboBox(sky), {}, QStringLiteral("HETCountryCBox"));
  HETCountryCBox->setMinimumContentsLength(14);
  connect(HETCountryCBox, &QComboBox::activated, this, [this](int) { OnChangeCountry(); });
  HETSiteCBox = AddRow(sl, 1, TTextKey("Site", toCapital), new QComboBox(sky), {}, QStringLiteral("HETSiteCBox"));
  HETSiteCBox->setMinimumContentsLength(24);
  connect(HETSiteCBox, &QComboBox::activated, this, [this](int aRow) { ChooseSite(aRow); });
  HETDatePicker = AddRow(sl, 2, TTextKey("Date", toCapital), new QDateEdit(sky), {}, QStringLiteral("HETDatePicker"));
  HETDatePicker->setCalendarPopup(true);
  HETDatePicker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  // Today at noon.
  HETDatePicker->setDateTime(QDateTime(QDate::currentDate(), QTime(12, 0)));
  // Reacts to the day alone. The hour is set by the track bar, which calls Refresh itself.
  connect(HETDatePicker, &QDateEdit::dateChanged, this, [this](const QDate&) { Refresh(); });
  auto* incident = new QLabel(sky);
  SetCaption(incident, TTextKey("IncidentIrradiance", toCapital));
  sl->addWidget(incident, 3, 0, 1, 3);
  HETFracClearSkyEdit = AddEditRow(sl, 4, TTextKey("FractionClearSkyModelIrradiation", toCapital), {},
                                   QStringLiteral("HETFracClearSkyEdit"), 5);
  sl->addWidget(new QLabel(QStringLiteral("%"), sky), 4, 2);
  HETDiffuseGlobalEdit = AddEditRow(sl, 5, TTextKey("DiffuseGlobalRatio", toCapital), {},
                                    QStringLiteral("HETDiffuseGlobalEdit"), 5);
  sl->addWidget(new QLabel(QStringLiteral("%"), sky), 5, 2);
  v->addWidget(sky);
  v->addStretch(1);
}

// Binds the page to the study held by the plot. Many bindings refer to its fields directly, so
// fHeteroPlot must not be replaced while the form is open.
void TArrayCharactForm::BindHeteroPage() {
  TTransferController& c = TransferController();
  THeteroStudy& s = fHeteroPlot->Study;
  THeteroArray &a1 = s.Arrays[0], &a2 = s.Arrays[1];
  c.AddRecInt(kHetNSerie1Id, 1, 50, a1.NSerie, HETNModSerie1Edit);
  c.AddRecInt(kHetNParall1Id, 1, 20, a1.NParall, HETNModParall1Edit);
  c.AddRecInt(kHetNSerie2Id, 1, 50, a2.NSerie, HETNModSerie2Edit);
  c.AddRecInt(kHetNParall2Id, 1, 20, a2.NParall, HETNModParall2Edit);
  // bVar is a reference to a study field, so the two small functions refer to that field and
  // remain good after this helper has returned.
  const auto angle = [&](int aId, double& bVar, double aMin, double aMax, QLineEdit* aEdit) {
    c.AddRecAngle(aId, 5, 0, aMin, aMax, [&bVar] { return bVar; }, [&bVar](double aV) { bVar = aV; }, aEdit);
  };
  angle(kHetTilt1Id, a1.Tilt, 1, 90, HETTilt1Edit);
  angle(kHetAzim1Id, a1.Azim, -180, 180, HETAzimut1Edit);
  angle(kHetTilt2Id, a2.Tilt, 1, 90, HETTilt2Edit);
  angle(kHetAzim2Id, a2.Azim, -180, 180, HETAzimut2Edit);
  c.AddRecReal(kHetAlbedo1Id, 5, 2, 0, 1, 1, fAlbedo[0], HETAlbedo1Edit);
  c.AddRecReal(kHetAlbedo2Id, 5, 2, 0, 1, 1, fAlbedo[1], HETAlbedo2Edit);
  c.AddRecReal(kHetFracCCId, 5, 0, 10, 100, 100, s.FracGlobCC, HETFracClearSkyEdit);
  c.AddRecReal(kHetFracDiffId, 5, 0, 10, 100, 100, s.FracDiffus, HETDiffuseGlobalEdit);
  // The day of the study within the program's dates (today at first); its hour is the track bar's.
  const QDateTime today = HETDatePicker->dateTime();
  // The year is kept as two digits: 2025 is stored as 25. RefreshHetero builds the date in the
  // same way and adds the minutes.
  s.Date = TDate{static_cast<uint8_t>(today.date().year() % 100), static_cast<uint8_t>(today.date().month()),
                 static_cast<uint8_t>(today.date().day()), static_cast<uint8_t>(today.time().hour()), 0, 0};
  c.AddRecDateTime(kHetDateId, [&s] { return s.Date; },
                   [&s](TDate aD) {
                     // Only day, month and year are taken back, so the hour and minute set by the
                     // track bar survive a change of date.
                     s.Date.Year = aD.Year;
                     s.Date.Month = aD.Month;
                     s.Date.Day = aD.Day;
                   },
                   HETDatePicker)
      ->SetParams(kDefaultDate, kLatestDate);
}

bool TArrayCharactForm::OnHeteroPage() const { return Pages->currentWidget() == fHeteroPage; }

void TArrayCharactForm::ChooseModule2(int aRow) {
  if (aRow < 0 || aRow >= HETPVModule2CBox->count()) return;
  // The second module is loaded as a separate object even when it is the same element as the
  // first, so that editing one array's module leaves the other alone.
  if (auto m = AbLoadModule(HETPVModule2CBox->itemData(aRow).toInt())) {
    fModule2 = std::move(m);
    fModule2No = HETPVModule2CBox->itemData(aRow).toInt();
    fHetModule2->CopyInstShd(*fModule2, msArrCharact);
    if (InitVar) InitVar->LastPVModule = fModule2No;
  }
  const QSignalBlocker block(HETPVModule2CBox);
  HETPVModule2CBox->setCurrentIndex(aRow);
  // OnExecute calls this before the bindings exist, at a moment when Refresh would come too early.
  // It ends with a Refresh of its own, so nothing is lost.
  if (FormReady()) Refresh();
}

void TArrayCharactForm::OnChangeCountry() {
  // The country's sites only; the site held stays when the country offers it, else the first of them is the study's.
  FillSiteListCombo(HETSiteCBox, HETCountryCBox->currentText().toStdString());
  // FillSiteListCombo leaves a row selected or not, and that decides. Without a site held before,
  // the selection is not trusted and the first site of the country is taken. A country without
  // sites just refreshes and leaves the former site in place.
  const int held = fSite ? HETSiteCBox->currentIndex() : -1;
  if (held >= 0) ChooseSite(held);
  else if (HETSiteCBox->count() > 0) ChooseSite(0);
  else Refresh();
}

void TArrayCharactForm::ChooseSite(int aRow) {
  if (aRow < 0 || aRow >= HETSiteCBox->count()) return;
  const QSignalBlocker block(HETSiteCBox);
  HETSiteCBox->setCurrentIndex(aRow);
  // The list's loader records the site as the last used; its region goes with it for the next list of sites.
  fSite = LoadSiteOfList(HETSiteCBox->itemData(aRow).toInt());
  // The region is noted only when the site could be read; a failed read leaves fSite null, and
  // OnHeteroGraph then refuses to draw.
  if (InitVar && fSite) InitVar->LastRegion = fSite->Region;
  Refresh();
}

// Turns a track bar position, counted in quarter hours from midnight, into the time of the study:
// 48 gives 12:00 and 30 gives 7:30. Calls made while the bar is being set up, or from another
// page, are ignored.
void TArrayCharactForm::OnChangeTrackbar(int aPosition) {
  if (fTrackBarInit || !OnHeteroPage()) return;
  const QSignalBlocker block(HETDatePicker);
  HETDatePicker->setTime(QTime(0, 0).addSecs(aPosition * 15 * 60));
  Refresh();
}

// Brings the heterogeneous study in line with the page. It has to run before StoreVariables,
// because the date binding writes the study's date back to the picker and would otherwise restore
// the old one.
void TArrayCharactForm::RefreshHetero() {
  THeteroStudy& s = fHeteroPlot->Study;
  const bool v1 = fModule && fModule->IsValidModel(), v2 = fModule2 && fModule2->IsValidModel();
  HETModuleWarning1Label->setVisible(!v1);
  HETModuleWarning2Label->setVisible(!v2);
  // Each warning stands where its array's albedo is typed.
  HETAlbedo1Edit->setVisible(v1);
  HETAlbedo2Edit->setVisible(v2);
  // Limited to this page, since the second module has no bearing on the graphs of the other two.
  if (OnHeteroPage()) GraphBtn->setEnabled(v1 && v2);
  // A plain pointer, renewed at each refresh because a change of site replaces the object fSite
  // owns. Until the refresh in ChooseSite has run, the study still points to the former one.
  s.Site = fSite.get();
  const QDateTime d = HETDatePicker->dateTime();
  s.Date = TDate{static_cast<uint8_t>(d.date().year() % 100), static_cast<uint8_t>(d.date().month()),
                 static_cast<uint8_t>(d.date().day()), static_cast<uint8_t>(d.time().hour()),
                 static_cast<uint8_t>(d.time().minute()), 0};
  s.NPts = kAbCurvePoints;
  s.PVMode = ShadingStudy().PVMode;
}

// Opens the side window for the two arrays. The site is checked first because the range of
// daylight hours is worked out from it.
void TArrayCharactForm::OnHeteroGraph() {
  SetHelpScreen(kArrayHeteroHelpTopic);
  // The page's sites are read from the files of the sites list, so none can be unsaved: only a missing one (none
  // chosen, or its file unreadable) is refused.
  if (fSite == nullptr) {
    UiMessages().Tell(this, UiText("PleaseDefineTheSite"), UiText("Info"));
    SetHelpScreen(kArrayBehaviourHelpTopic);
    return;
  }
  // The log says how long the side window took to come, counted from the click.
  QElapsedTimer made;
  made.start();
  // Needed ahead of the window: HeteroDayRange below reads the study's date, which this call takes
  // from the picker.
  RefreshHetero();
  InitStudyReport("-HeterogenCharact", "DoubleOrientArrayChar", nullptr);
  fHeteroPlot->Paints = 0;
  if (fSidePlot && fSidePlot->IsClosed) fSidePlot.release()->deleteLater();
  // A window showing the shading plot is closed and not switched over, because the track bar and
  // its handler are set up only when the window is made below.
  if (fSidePlot && fSidePlot->Plot() != fHeteroPlot.get()) CloseSidePlot();
  if (!fSidePlot) {
    const QRect screen = this->screen() != nullptr ? this->screen()->availableGeometry() : QRect(0, 0, 1366, 768);
    const int left = std::min(x() + width(), screen.width() - width() - 10);
    const int top = std::min(y() + 100, screen.height() - height() - 28);
    WriteLogMsg("Before SidePlotForm.Create, " + std::to_string(made.elapsed()) + " ms", "TArrayCharactForm",
                "OnClickGraph", ltNorm);
    // 720 x 540 asked; the window's own minimum (800 x 600) holds.
    fSidePlot = std::make_unique<TSidePlotForm>(this, fHeteroPlot.get(), left, top, 720, 540);
    WriteLogMsg("After SidePlotForm.Create, " + std::to_string(made.elapsed()) + " ms", "TArrayCharactForm",
                "OnClickGraph", ltNorm);
    fSidePlot->PlotIVModeBtn->show();
    fSidePlot->SetIVPlot(!ShadingStudy().PVMode);
    fSidePlot->IVModeChanged = [this](bool aIV) {
      ShadingStudy().PVMode = !aIV;
      Refresh();
    };
    // The hour of the day in quarter hours, between sunrise and sunset.
    fTrackBarInit = true;
    const THeteroDayRange day = HeteroDayRange(*fSite, fHeteroPlot->Study.Date);
    QSlider* bar = fSidePlot->SidePlotTrackBar;
    bar->setRange(day.Min, day.Max);
    // Starts at noon when that lies in the day's range, else at the nearest end: a range of 20 to
    // 66 gives 48, one ending at 44 gives 44, which is 11:00.
    bar->setValue(std::clamp(48, day.Min, day.Max));
    bar->show();
    fSidePlot->SidePlot1Label->show();
    fTrackBarInit = false;
    fSidePlot->TrackBarChanged = [this](int aPosition) { OnChangeTrackbar(aPosition); };
    // Called by hand because nothing was reported during the setup. It puts the bar's hour into
    // the picker and the study, so the first curve belongs to the time shown.
    OnChangeTrackbar(bar->value());
  }
  // Named after its own study: the side window would otherwise keep the shading study's title it was last given.
  fSidePlotTitle = T("IVCharactPVArrayParallel", toCapital);
  fSidePlot->setWindowTitle(QString::fromStdString(fSidePlotTitle));
  fSidePlot->ExecuteMDI();
  activateWindow();
  ClearStudyReport();
  SetHelpScreen(kArrayBehaviourHelpTopic);
  Refresh();
}

// Hides the window at once and leaves its deletion to the event loop, so that a handler of the
// window still running can finish. After this fSidePlot is null and the next graph makes a new
// window.
void TArrayCharactForm::CloseSidePlot() {
  if (!fSidePlot) return;
  fSidePlot->hide();
  fSidePlot.release()->deleteLater();
}

void TArrayCharactForm::OnPageChanged() {
  // The side window shows the study of the page left.
  CloseSidePlot();
  // Back on the mismatch page the spreads are figured again from the values, not from the last edit typed.
  if (fOption != 2 && Pages->currentWidget() == fMismatchPage) TransferController().SetActualSender(nullptr);
  Refresh();
}

// Renews the texts put together in code. The warning is joined from two translated parts, so it is
// set here and not through a caption key. The rest of such texts come from Refresh, which waits
// until the form is ready.
void TArrayCharactForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  const QString invalid = UiText("InvalidPVModule") + QStringLiteral(" : ") + UiText("PleaseCheckItsParameters");
  for (QLabel* l : {MISModuleWarningLabel, HETModuleWarning1Label, HETModuleWarning2Label}) l->setText(invalid);
  if (FormReady()) Refresh();
}

}  // namespace tarvik::ui
