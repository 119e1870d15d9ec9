#include "ui/losses/array_behaviour_form.h"

#include <algorithm>
#include <memory>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "base/databases/database_list.h"
#include "base/databases/database_lists.h"
#include "base/environment/init_var.h"
#include "base/objects/obj_load.h"
#include "components/pv_module/pv_module.h"
#include "plot/content/curve_set_plot.h"
#include "project/losses/mismatch.h"
#include "ui/array/voltage_optimise_session.h"
#include "ui/framework/button_row.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/transfer_control.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_text.h"
#include "ui/shell/tools_form.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

constexpr int kAbIrradId = 201, kAbTempId = 202, kAbCellsId = 203, kAbModulesId = 204, kAbSortedId = 205,
              kAbNSerieId = 206, kAbNParallId = 207, kAbDistribId = 210, kAbIscRmsId = 211, kAbIscPcId = 212,
              kAbVocRmsId = 213, kAbVocPcId = 214;
// The module shown first when none was chosen before.
constexpr int kAbDefaultModule = 3;
// Curve points of the study.
constexpr int kAbCurvePoints = 100;

TListeObjetsPV* AbModuleList() {
  TListeObjetsPV* list = DatabaseListOfType(pvModule);
  if (list == nullptr) list = CreateDatabaseListOfType(nullptr, pvModule, true, false);
  if (list != nullptr && list->NObjets == 0) list->SetListeTriee(1, 0);
  return list;
}

}  // namespace

void RegisterArrayBehaviourTool() {
  RegisterToolOpener(TToolKind::ArrayBehaviour, [](TFormAnc& aParent) { TArrayCharactForm::Execute(&aParent, 1); });
}

int TArrayCharactForm::Execute(QWidget* aParent, int aOption, const TMainArray* aArray) {
  TArrayCharactForm form(aParent, aOption, aArray);
  return form.TFormAnc::Execute();
}

TArrayCharactForm::TArrayCharactForm(QWidget* aParent, int aOption, const TMainArray* aArray)
    : TFormAnc(aParent, QStringLiteral("ArrayCharactForm")), fOption(aOption == 2 && aArray ? 2 : 1),
      fMismatch(std::make_unique<TMismatch>(nullptr, kAbCurvePoints)) {
  setObjectName(QStringLiteral("ArrayCharactForm"));
  SetHelpScreen(kArrayBehaviourHelpTopic);
  SetCaption(this, "ArrCharacTitle");
  fMismatch->GlobInc = 1000;
  fMismatch->TempPann = 45;
  if (fOption == 2 && MisTakeArray(*fMismatch, *aArray)) {
    fModule = std::make_unique<TPVModule>();
    fModule->CopyInst(*fMismatch->PVModuleObj());
  }
  // Wide enough for the captions of both groups side by side.
  setMinimumWidth(720);
  auto* layout = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  Pages->setObjectName(QStringLiteral("PageControl"));
  auto* page = new QWidget(Pages);
  page->setObjectName(QStringLiteral("MismatchTab"));
  Pages->addTab(page, QString());
  SetTabCaption(Pages, 0, "Mismatch");
  BuildMismatchPage(page);
  layout->addWidget(Pages, 1);
  TButtonRow* row = AddButtonRow(layout, brClose | brHelp);
  GraphBtn = row->AddButton(QStringLiteral("GraphBtn"), "ShowGraph", [this] { OnClickGraph(); });
  HistoBtn = row->AddButton(QStringLiteral("HistoBtn"), "ShowHistogram", [this] { OnClickHisto(); });
  TransferController().OnVariableChanged = [this] { OnVariableChanged(); };
}

TArrayCharactForm::~TArrayCharactForm() = default;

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
  MISPVModuleCBox = new QComboBox(aPage);
  MISPVModuleCBox->setObjectName(QStringLiteral("MISPVModuleCBox"));
  MISPVModuleCBox->setMinimumContentsLength(40);
  connect(MISPVModuleCBox, &QComboBox::activated, this, [this](int aRow) { ChooseModule(aRow); });
  moduleRow->addWidget(MISPVModuleCBox, 1);
  MISPVModuleNameLabel = new QLabel(aPage);
  MISPVModuleNameLabel->setObjectName(QStringLiteral("MISPVModuleNameLabel"));
  moduleRow->addWidget(MISPVModuleNameLabel, 1);
  v->addLayout(moduleRow);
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
  CellsRadioB = new QRadioButton(group);
  CellsRadioB->setObjectName(QStringLiteral("CellsRadioB"));
  SetCaption(CellsRadioB, TTextKey("Cells", toCapital));
  ModulesRadioB = new QRadioButton(group);
  ModulesRadioB->setObjectName(QStringLiteral("ModulesRadioB"));
  SetCaption(ModulesRadioB, TTextKey("Modules", toCapital));
  fGroupButtons = new QButtonGroup(group);
  fGroupButtons->addButton(CellsRadioB);
  fGroupButtons->addButton(ModulesRadioB);
  gg->addWidget(CellsRadioB, 0, 0);
  gg->addWidget(ModulesRadioB, 0, 1);
  SortedCheckB = new QCheckBox(group);
  SortedCheckB->setObjectName(QStringLiteral("SortedCheckB"));
  SetCaption(SortedCheckB, "CellModInSeriesAccordingISC");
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
  distrib->setObjectName(QStringLiteral("DistribTypeRadioG"));
  auto* dl = new QHBoxLayout(distrib);
  dl->setContentsMargins(0, 0, 0, 0);
  auto* distribCaption = new QLabel(distrib);
  SetCaption(distribCaption, TTextKey("RandomDistribType", toCapital | toColonAfter));
  dl->addWidget(distribCaption);
  NormalRadioB = new QRadioButton(distrib);
  NormalRadioB->setObjectName(QStringLiteral("NormalRadioB"));
  SetCaption(NormalRadioB, TTextKey("NormalDistribution", toCapital));
  SquareRadioB = new QRadioButton(distrib);
  SquareRadioB->setObjectName(QStringLiteral("SquareRadioB"));
  SetCaption(SquareRadioB, TTextKey("SquareDistribution", toCapital));
  fDistribButtons = new QButtonGroup(distrib);
  fDistribButtons->addButton(NormalRadioB, 1);
  fDistribButtons->addButton(SquareRadioB, 2);
  dl->addWidget(NormalRadioB);
  dl->addWidget(SquareRadioB);
  dl->addStretch(1);
  mg->addWidget(distrib, 0, 0, 1, 6);
  // Each spread as a value and as a share of the unit's value at the study's conditions (shown beside).
  const auto spreadRow = [&](int aRow, const char* aKey, QLabel*& bValue, const QString& aValueName,
                             QLineEdit*& bRms, const QString& aRmsName, tUnitIdent aUnit, QLineEdit*& bPc,
                             const QString& aPcName) {
    auto* caption = new QLabel(MISMismatchGroupB);
    SetCaption(caption, TTextKey(aKey, toCapital));
    mg->addWidget(caption, aRow, 0);
    bValue = new QLabel(MISMismatchGroupB);
    bValue->setObjectName(aValueName);
    mg->addWidget(bValue, aRow, 1);
    bRms = NewEdit(aRmsName, 6, MISMismatchGroupB);
    mg->addWidget(bRms, aRow, 2);
    auto* unit = new QLabel(QString::fromStdString(TUnits::UName(aUnit)), MISMismatchGroupB);
    mg->addWidget(unit, aRow, 3);
    bPc = NewEdit(aPcName, 6, MISMismatchGroupB);
    mg->addWidget(bPc, aRow, 4);
    mg->addWidget(new QLabel(QStringLiteral("%"), MISMismatchGroupB), aRow, 5);
  };
  spreadRow(1, "ShortCircuitCurrent", MIS_IscVLabel, QStringLiteral("MIS_IscVLabel"), MIS_ISCRMSEdit,
            QStringLiteral("MIS_ISCRMSEdit"), uiA, MIS_IscPCEdit, QStringLiteral("MIS_IscPCEdit"));
  spreadRow(2, "OpenCircuitVoltage", MIS_VocVLabel, QStringLiteral("MIS_VocVLabel"), MIS_VOCRMSEdit,
            QStringLiteral("MIS_VOCRMSEdit"), uiV, MIS_VOCPCEdit, QStringLiteral("MIS_VOCPCEdit"));
  v->addWidget(MISMismatchGroupB);
  v->addStretch(1);
}

void TArrayCharactForm::FillModuleBox() {
  const QSignalBlocker block(MISPVModuleCBox);
  MISPVModuleCBox->clear();
  TListeObjetsPV* list = AbModuleList();
  if (list == nullptr) return;
  for (const TVoltOptEntry& e : VoltOptModuleEntries(*list))
    MISPVModuleCBox->addItem(QString::fromStdString(e.Text), e.No);
}

bool TArrayCharactForm::LoadModule(int aNo) {
  TListeObjetsPV* list = AbModuleList();
  if (list == nullptr || aNo <= 0 || aNo > list->NObjets) return false;
  std::unique_ptr<TObjPV> obj;
  list->NoObjet = aNo;
  const tErrorRec r = LoadObjPV(*list, obj);
  auto* m = dynamic_cast<TPVModule*>(obj.get());
  if (m == nullptr || !r.HasNoFatalError()) return false;
  obj.release();
  fModule.reset(m);
  if (!fModule->IsValidModel()) fModule->SetFullModele();
  fModuleNo = aNo;
  fMismatch->SetPVModule(fModule.get());
  if (fMismatch->CellsGr) {
    fMismatch->NSerieM = std::max<int32_t>(fModule->NCelS, 1);
    fMismatch->NParallM = std::max<int32_t>(fModule->NCelP, 1);
  }
  return true;
}

void TArrayCharactForm::ChooseModule(int aRow) {
  if (aRow < 0 || aRow >= MISPVModuleCBox->count()) return;
  MISPVModuleCBox->setCurrentIndex(aRow);
  const int no = MISPVModuleCBox->itemData(aRow).toInt();
  if (LoadModule(no)) {
    if (InitVar) InitVar->LastPVModule = no;
  } else {
    // The box shows the module the study still holds.
    const QSignalBlocker block(MISPVModuleCBox);
    MISPVModuleCBox->setCurrentIndex(MISPVModuleCBox->findData(fModuleNo));
  }
  MisUpdateSpread(*fMismatch, TMisSender::msConditions);
  Refresh();
}

void TArrayCharactForm::OnExecute() {
  TMismatch& m = *fMismatch;
  if (fOption == 2) {
    MISPVModuleCBox->hide();
  } else {
    MISPVModuleNameLabel->hide();
    FillModuleBox();
    const int last = InitVar && InitVar->LastPVModule > 0 ? InitVar->LastPVModule : kAbDefaultModule;
    int row = MISPVModuleCBox->findData(last);
    if (row < 0) row = MISPVModuleCBox->findData(kAbDefaultModule);
    if (row < 0 && MISPVModuleCBox->count() > 0) row = 0;
    if (row >= 0) {
      MISPVModuleCBox->setCurrentIndex(row);
      (void)LoadModule(MISPVModuleCBox->itemData(row).toInt());
    }
  }
  fCells = m.CellsGr;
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
  MisUpdateSpread(m, TMisSender::msNone);
  Refresh();
}

void TArrayCharactForm::OnVariableChanged() {
  TTransferController& c = TransferController();
  TMismatch& m = *fMismatch;
  TMisSender s = TMisSender::msOther;
  if (fCells != m.CellsGr) {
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
  Refresh();
}

void TArrayCharactForm::Refresh() {
  TMismatch& m = *fMismatch;
  const bool valid = fModule != nullptr && fModule->IsValidModel();
  MISModuleWarningLabel->setVisible(!valid);
  GraphBtn->setEnabled(valid);
  HistoBtn->setEnabled(valid);
  if (fModule && fModule->Commercial) MISPVModuleNameLabel->setText(QString::fromStdString(fModule->Commercial->Manuf_Model()));
  MISMismatchGroupB->setTitle(UiText(m.CellsGr ? "MismatchedCellsParamDistrib" : "MismatchedModuleParamDistrib", toCapital));
  UnitSerieLabel->setText(UiText(m.CellsGr ? "CellsInSeries" : "ModulesInSeries"));
  MIS_IscVLabel->setText(QStringLiteral("Isc = ") + QString::fromStdString(ReStr(m.ISCEff, 6, 2)) + QLatin1Char(' ') +
                         QString::fromStdString(TUnits::UName(uiA)));
  MIS_VocVLabel->setText(QStringLiteral("Voc = ") + QString::fromStdString(ReStr(m.VocEff, 6, m.CellsGr ? 3 : 1)) +
                         QLatin1Char(' ') + QString::fromStdString(TUnits::UName(uiV)));
  // A cell's voltage spread is not studied: its controls are for modules only, as is the sorting.
  SetControlsVisible({SortedCheckB, MIS_VocVLabel, MIS_VOCRMSEdit, MIS_VOCPCEdit}, !m.CellsGr);
  TransferController().StoreVariables();
}

int TArrayCharactForm::ShowPlot(TCurveSetPlot& aPlot, const QString& aCaption,
                                const std::function<void()>& aRecalculate, const QString& aRecalcCaption) {
  TPlotForm& form = SharedPlotForm();
  const QSize size = form.size();
  form.resize(800, 600);
  aPlot.PlotMode = tPlotMode::pmForm;
  form.Plot = &aPlot;
  form.setWindowTitle(aCaption);
  form.RecalculButton->setText(aRecalcCaption);
  form.RecalculButton->show();
  // New draws only on the user's request: a repaint of the window shows the same configuration again.
  const QMetaObject::Connection link = connect(form.RecalculButton, &QPushButton::clicked, this, [&form, &aRecalculate] {
    aRecalculate();
    form.ContinueButton->hide();
    form.RecalculButton->show();
  });
  // F1 here speaks of the mismatch study while its plot shows.
  SetHelpScreen(kArrayMismatchHelpTopic);
  // The window texts its buttons as it shows: the caption of this study is set once it has shown.
  auto showing = std::make_shared<bool>(true);
  QTimer::singleShot(0, &form, [&form, showing, aRecalcCaption] {
    if (!*showing) return;
    form.RecalculButton->setText(aRecalcCaption);
    form.RecalculButton->show();
  });
  int result = mrCancel;
  try {
    result = RunPlotWindow ? RunPlotWindow(form) : form.Execute(this);
  } catch (...) {
    *showing = false;
    disconnect(link);
    form.Plot = nullptr;
    throw;
  }
  *showing = false;
  disconnect(link);
  form.Plot = nullptr;
  form.resize(size);
  SetHelpScreen(kArrayBehaviourHelpTopic);
  return result;
}

void TArrayCharactForm::OnClickGraph() {
  if (TransferController().RestoreVariables() != 0 || fModule == nullptr || !fModule->IsValidModel()) return;
  TMismatch& m = *fMismatch;
  m.SetPVModule(fModule.get());
  const double iscRms = m.ISCRMS, vocRms = m.VocRMS;
  const auto draw = [&m, iscRms, vocRms] {
    m.GlobalPResult(false);
    // The drawing recomputes the unit's values: the spread stays the one the user set.
    m.ISCRMS = iscRms;
    m.VocRMS = vocRms;
  };
  draw();
  TCurveSetPlot plot(MismatchResultContent(m), tPlotMode::pmForm);
  ShowPlot(plot,
           UiText("MismatchOfCharOfXX").replace(QStringLiteral("XX"), UiText(m.CellsGr ? "Cells" : "Modules")),
           [&] {
             draw();
             plot.Content = MismatchResultContent(m);
           },
           UiText("Recalculate", toCapital));
  MisUpdateSpread(m, TMisSender::msOther);
  Refresh();
}

void TArrayCharactForm::OnClickHisto() {
  if (TransferController().RestoreVariables() != 0 || fModule == nullptr || !fModule->IsValidModel()) return;
  TMismatch& m = *fMismatch;
  m.SetPVModule(fModule.get());
  fStats.Clear();
  AddMismatchDraws(m, fStats, 20);
  TCurveSetPlot plot(MismatchHistoContent(m, fStats), tPlotMode::pmForm);
  ShowPlot(plot, UiText("ArrayMismatchLossStatistics", toCapital),
           [&] {
             AddMismatchDraws(m, fStats, 20);
             plot.Content = MismatchHistoContent(m, fStats);
           },
           UiText("MoreStatistics"));
  Refresh();
}

void TArrayCharactForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  MISModuleWarningLabel->setText(UiText("InvalidPVModule") + QStringLiteral(" : ") + UiText("PleaseCheckItsParameters"));
  if (FormReady()) Refresh();
}

}  // namespace tarvik::ui
