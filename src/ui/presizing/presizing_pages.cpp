#include "ui/presizing/presizing_pages.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QVBoxLayout>

#include "base/environment/init_var.h"
#include "base/objects/obj_pv_types.h"
#include "plot/presizing/presizing_plots.h"
#include "project/needs/household.h"
#include "report/document/print.h"
#include "report/objects/object_print.h"
#include "project/needs/user_needs.h"
#include "project/needs/water_use.h"
#include "tools/presizing/dimens_grid.h"
#include "tools/presizing/dimens_isole.h"
#include "tools/presizing/dimens_pump.h"
#include "tools/presizing/presizing_economics.h"
#include "ui/framework/button_row.h"
#include "ui/framework/form_rows.h"
#include "ui/framework/object_choice_form.h"
#include "ui/framework/param_edit_form.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/presizing/presizing_form.h"
#include "ui/presizing/presizing_rules.h"
#include "ui/report/report_preview_form.h"
#include "ui/shell/save_object_form.h"
#include "ui/userneeds/water_use_form.h"
#include "util/core/global_vars.h"
#include "util/core/param_ident.h"
#include "util/core/ui_bridge.h"
#include "util/files/path_utils.h"
#include "util/text/dates.h"
#include "util/text/string_utils.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

QString PagesText(const std::string& s) { return QString::fromStdString(s); }
QString PagesFixed(double v, int aDecimals) { return PagesText(FixedPointText(v, aDecimals)); }
QString PagesUnitName(tUnitIdent aUnit) { return PagesText(TUnits::UName(aUnit)); }

// Radio buttons of one choice in a group, each named, captioned and kept by its binding id.
QGroupBox* PsRadioGroup(TFormAnc& aParent, const char* aGroupKey, std::initializer_list<std::pair<const char*, const char*>> aButtons,
                      int aFirstID, std::vector<QRadioButton*>& bRadios, bool aInARow = false) {
  auto* box = new QGroupBox(&aParent);
  aParent.SetCaption(box, {aGroupKey, toCapital});
  QBoxLayout* v = aInARow ? static_cast<QBoxLayout*>(new QHBoxLayout(box)) : new QVBoxLayout(box);
  int id = aFirstID;
  for (const auto& [name, key] : aButtons) {
    auto* r = new QRadioButton(box);
    r->setObjectName(QLatin1String(name));
    aParent.SetCaption(r, {key, toCapital});
    v->addWidget(r);
    const size_t at = static_cast<size_t>(id++ - kPaTiltId);
    if (bRadios.size() <= at) bRadios.resize(at + 1, nullptr);
    bRadios[at] = r;
  }
  return box;
}

// The head shown in the water needs' own unit (the model holds bar).
double PsHeadMult(const TWaterUse& w) { return 1.0 / TUnits::Mult(w.UnitHead, vaMonth, 4, 1); }
// The daily volume shown in the water needs' own unit (the model holds m³ a day).
double PsFlowMult(const TWaterUse& w) { return 1.0 / TUnits::Mult(w.UnitVolPmp, vaMonth, -4, 1); }

constexpr tUsesModul kPsFlowModuls[] = {umYearly, umSeasonal, umMonthly};
constexpr tTypeRegulPmp kPsReguls[] = {rpDirectCpl, rpBooster, rpCascade, rpMPPT_DCConv};
constexpr TPumpLayout kPsLayouts[] = {plSurface, plDeepWell};

}  // namespace

// ---- the array and needs page ----

TDimensArrayForm::TDimensArrayForm(QWidget* aParent, TDimensIsole& bModel)
    : TFormAnc(aParent, QStringLiteral("DimensArrayForm")), fModel(bModel), fPump(dynamic_cast<TDimensPump*>(&bModel)) {
  SetHelpScreen(kPresizingHelpTopic);
  SetCaption(this, {"UiPsSystemSpec", toCapital});
  auto* columns = new QHBoxLayout;
  // Left: what the kind asks.
  if (fPump == nullptr) {
    auto* info = new QGroupBox(this);
    info->setObjectName(QStringLiteral("StandAloneGroupB"));
    SetCaption(info, {"UiPsStandaloneInfoTitle", toCapital});
    auto* v = new QVBoxLayout(info);
    for (const char* key : {"UiPsStandaloneInfoBattery", "UiPsStandaloneInfoArray"}) {
      auto* l = new QLabel(info);
      l->setWordWrap(true);
      SetCaption(l, {key});
      v->addWidget(l);
    }
    v->addStretch(1);
    info->setMinimumWidth(360);
    columns->addWidget(info);
  } else {
    auto* pumping = new QGroupBox(this);
    pumping->setObjectName(QStringLiteral("PumpingGroupB"));
    SetCaption(pumping, {"UiPsWaterNeeds", toCapital});
    auto* v = new QVBoxLayout(pumping);
    auto* modul = PsRadioGroup(*this, "UiPsNeedsGiven",
                             {{"YearRadioB", "UiPsYearlyAverage"}, {"SeasonRadioB", "UiPsBySeason"}, {"MonthRadioB", "MonthlyValues"}},
                             kPaFlowYearRadioId, fRadios, true);
    modul->setObjectName(QStringLiteral("WaterNeedsGroupB"));
    v->addWidget(modul);
    fYearGroup = new QGroupBox(pumping);
    auto* yg = new QGridLayout(fYearGroup);
    AddEditRow(yg, 0, {"UiPsWholeYearNeeds", toCapital}, TRowUnit::Later(), "YearFlowEdit");
    v->addWidget(fYearGroup);
    fSeasonGroup = new QGroupBox(pumping);
    auto* sg = new QGridLayout(fSeasonGroup);
    const char* seasons[][2] = {{"Summer", "SummerEdit"}, {"Autumn", "AutumnEdit"}, {"Winter", "WinterEdit"}, {"Spring", "SpringEdit"}};
    int row = 0;
    for (const auto& s : seasons) AddEditRow(sg, row++, {s[0], toCapital}, TRowUnit::Later(), s[1]);
    v->addWidget(fSeasonGroup);
    fMonthBtn = new QPushButton(pumping);
    fMonthBtn->setObjectName(QStringLiteral("MonthBtn"));
    SetCaption(fMonthBtn, {"UiPsMonthlyNeeds", toCapital});
    connect(fMonthBtn, &QPushButton::clicked, this, [this] { OnClickMonthlyNeeds(); });
    v->addWidget(fMonthBtn);
    auto* hydro = new QGridLayout;
    fHead = AddEditRow(hydro, 0, {"Head", toCapital}, TRowUnit::Later(), "HeadEdit");
    AddEditRow(hydro, 1, {"UiPsPipeLength", toCapital}, TRowUnit(uim), "PipeLengthEdit");
    AddEditRow(hydro, 2, {"UiPsPipeDiameter", toCapital}, TRowUnit(uimm), "PipeDiamEdit");
    v->addLayout(hydro);
    auto* kinds = new QGridLayout;
    kinds->addWidget(PsRadioGroup(*this, "UiPsPumpTechnology",
                                {{"DCPosDispRadioB", "UiPsDCPosDisp"}, {"ACPosDispRadioB", "UiPsACPosDisp"}, {"CentrifugRadioB", "UiPsCentrifugal"}},
                                kPaPumpDCPosId, fRadios), 0, 0);
    kinds->addWidget(PsRadioGroup(*this, "UiPsPowerConverter",
                                {{"DirectRadioB", "UiPsDirectCoupling"}, {"BoosterRadioB", "UiPsBooster"},
                                 {"CascadingRadioB", "UiPsCascading"}, {"MPPConvRadioB", "UiPsMPPTConverter"}},
                                kPaDirectId, fRadios), 0, 1);
    kinds->addWidget(PsRadioGroup(*this, "UiPsPumpLayout", {{"SurfaceRadioB", "UiPsSurfacePump"}, {"WellRadioB", "UiPsDeepWell"}},
                                kPaSurfaceId, fRadios), 1, 0);
    v->addLayout(kinds);
    v->addStretch(1);
    columns->addWidget(pumping);
  }
  // Right: the plane.
  auto* plane = new QGroupBox(this);
  plane->setObjectName(QStringLiteral("OrientationGroupB"));
  SetCaption(plane, {"UiPsCollectorPlane", toCapital});
  auto* pv = new QVBoxLayout(plane);
  auto* pg = new QGridLayout;
  AddEditRow(pg, 0, {"UiPsTilt", toCapital}, TRowUnit::Text(QStringLiteral("°")), "TiltEdit");
  AddEditRow(pg, 1, {"UiPsAzimuth", toCapital}, TRowUnit::Text(QStringLiteral("°")), "AzimEdit");
  for (const char* e : {"TiltEdit", "AzimEdit"}) Named<QLineEdit>(QLatin1String(e))->setFixedWidth(70);
  pv->addLayout(pg);
  pv->addWidget(PsRadioGroup(*this, "UiPsFiguresOver",
                           {{"OptimisAnnualRadioB", "UiPsWholeYear"}, {"OptimisSummerRadioB", "UiPsSummerMonths"},
                            {"OptimisWinterRadioB", "UiPsWinterMonths"}},
                           kPaSeasonYearId, fRadios));
  fFigures = new QLabel(plane);
  fFigures->setObjectName(QStringLiteral("FiguresLabel"));
  fFigures->setWordWrap(true);
  pv->addWidget(fFigures);
  pv->addStretch(1);
  columns->addWidget(plane);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  AddButtonRow(layout, brOKCancel | brHelp);
}

int TDimensArrayForm::Execute(QWidget* aParent, TDimensIsole& bModel) {
  TDimensArrayForm dlg(aParent, bModel);
  return dlg.TFormAnc::Execute();
}

QRadioButton* TDimensArrayForm::Radio(int aID) const {
  const int i = aID - kPaTiltId;
  return i >= 0 && i < static_cast<int>(fRadios.size()) ? fRadios[static_cast<size_t>(i)] : nullptr;
}

void TDimensArrayForm::OnExecute() {
  TTransferController& c = TransferController();
  TOrientParams& o = fModel.Meteo.OrientParams();
  c.AddRecAngle(kPaTiltId, {.NCar = 6, .NDec = 2, .Min = 0.0, .Max = 90.0}, [&o] { return o.InstTilt; },
                [&o](double v) { o.Tilt = o.InstTilt = v; }, Named<QLineEdit>(QStringLiteral("TiltEdit")));
  c.AddRecAngle(kPaAzimId, {.NCar = 7, .NDec = 2, .Min = -180.0, .Max = 180.0}, [&o] { return o.InstAzim; },
                [&o](double v) { o.Azim = o.InstAzim = v; }, Named<QLineEdit>(QStringLiteral("AzimEdit")));
  for (int k = 0; k < 3; ++k) c.AddRecInt(kPaSeasonYearId + k, k, fSeason, Radio(kPaSeasonYearId + k));
  if (fPump != nullptr) {
    TWaterUse& w = *fPump->WaterUse;
    w.SgnLat = fPump->Site.Latitude < 0 ? -1 : 1;
    fFlowModul = static_cast<int>(w.FlowModul);
    for (int k = 0; k < 3; ++k)
      c.AddRecInt(kPaFlowYearRadioId + k, static_cast<int>(kPsFlowModuls[k]), fFlowModul, Radio(kPaFlowYearRadioId + k));
    const double fm = PsFlowMult(w);
    const int fd = TUnits::NDecUnits(w.UnitVolPmp, 1);
    c.AddRecReal(kPaFlowYearId, 8, fd, 0, 0, fm, w.FlowAn, Named<QLineEdit>(QStringLiteral("YearFlowEdit")));
    const char* seasons[] = {"SummerEdit", "AutumnEdit", "WinterEdit", "SpringEdit"};
    for (int s = 0; s < 4; ++s)
      c.AddRecReal(kPaFlowSeasonId + s, 8, fd, 0, 0, fm, w.FlowSais[static_cast<size_t>(s)], Named<QLineEdit>(QLatin1String(seasons[s])));
    c.AddRecReal(kPaHeadId, 8, TUnits::NDecUnits(w.UnitHead, 1), 0, 0, PsHeadMult(w), w.HeadAn, fHead);
    c.AddRecReal(kPaPipeLengthId, 8, 1, 0, 0, 1, fPump->LongPipe, Named<QLineEdit>(QStringLiteral("PipeLengthEdit")));
    c.AddRecReal(kPaPipeDiamId, 8, 1, 0, 0, 1, fPump->DiamPipe, Named<QLineEdit>(QStringLiteral("PipeDiamEdit")));
    for (int k = 0; k < 3; ++k)
      c.AddRecByte(kPaPumpDCPosId + k, static_cast<uint8_t>(k + 1), fPump->TypePump, Radio(kPaPumpDCPosId + k));
    fRegul = static_cast<int>(fPump->RegulType);
    fLayout = static_cast<int>(fPump->PumpLayout);
    for (int k = 0; k < 4; ++k) c.AddRecInt(kPaDirectId + k, static_cast<int>(kPsReguls[k]), fRegul, Radio(kPaDirectId + k));
    for (int k = 0; k < 2; ++k) c.AddRecInt(kPaSurfaceId + k, static_cast<int>(kPsLayouts[k]), fLayout, Radio(kPaSurfaceId + k));
    RowUnit(Named<QLineEdit>(QStringLiteral("YearFlowEdit")))->setText(PagesUnitName(w.UnitVolPmp));
    for (const char* s : seasons) RowUnit(Named<QLineEdit>(QLatin1String(s)))->setText(PagesUnitName(w.UnitVolPmp));
    RowUnit(fHead)->setText(PagesUnitName(w.UnitHead));
  }
  c.OnVariableChanged = [this] { Refresh(); };
  Refresh();
}

void TDimensArrayForm::Refresh() {
  if (fPump != nullptr) {
    TWaterUse& w = *fPump->WaterUse;
    // The choices the radio buttons hold as numbers go to the model's kinds.
    for (tUsesModul m : kPsFlowModuls)
      if (fFlowModul == static_cast<int>(m)) w.FlowModul = m;
    for (tTypeRegulPmp r : kPsReguls)
      if (fRegul == static_cast<int>(r)) fPump->RegulType = r;
    for (TPumpLayout l : kPsLayouts)
      if (fLayout == static_cast<int>(l)) fPump->PumpLayout = l;
    fYearGroup->setVisible(w.FlowModul == umYearly);
    fSeasonGroup->setVisible(w.FlowModul == umSeasonal);
    fMonthBtn->setVisible(w.FlowModul == umMonthly);
    fHead->setEnabled(w.FlowModul != umMonthly);
    if (w.FlowModul == umSeasonal) PresizeSeasonsToMonths(w);
    // Needs given by month for the first time: every month starts from the yearly flow.
    double sum = 0;
    for (double v : w.FlowMois) sum += v;
    if (w.FlowModul == umMonthly && sum < 1e-9) w.FlowMois.fill(w.FlowAn);
  }
  if (!PresizeSiteUsable(fModel.Site)) {
    fFigures->clear();
    return;
  }
  const TPresizePlaneFigures f = PresizePlaneFigures(fModel, fSeason);
  fFigures->setText(UiText("UiPsPlaneFigures").replace(QStringLiteral("{1}"), PagesFixed(f.Transposition, 2))
                        .replace(QStringLiteral("{2}"), PagesFixed(f.GlobPlane, 0)));
}

void TDimensArrayForm::OnClickMonthlyNeeds() {
  if (fPump == nullptr || TransferController().RestoreVariables() != 0) return;
  TWaterUse& w = *fPump->WaterUse;
  TUserNeeds needs;
  needs.LoadType = ltWaterNeeds;
  double heads = 0;
  for (double v : w.HeadMois) heads += v;
  if (heads < 0.01) w.HeadMois.fill(w.HeadAn);
  // The dialog edits the model's own water needs for as long as it runs.
  needs.WaterUse.reset(&w);
  TWaterUseForm dlg(this);
  const int r = dlg.ExecutePreSizing(needs);
  (void)needs.WaterUse.release();
  if (r == mrOk) {
    fPump->SetModifBit(0);
    if (w.HeadModul == umMonthly) {
      double sum = 0;
      for (double v : w.HeadMois) sum += v;
      w.HeadAn = sum / 12;
    }
  }
  TransferController().StoreVariables();
  Refresh();
}

int TDimensArrayForm::CanClose() {
  if (fPump != nullptr) {
    const std::string missing = PresizePumpMissing(*fPump);
    if (!missing.empty()) {
      Tell(UiText(missing.c_str()), mtError);
      return mrNone;
    }
  }
  return mrOk;
}

void TDimensArrayForm::OnAccepted() {
  if (ModifValues()) fModel.SetModifBit(0);
  // The stand-alone plane is always taken; a pumping system is done once something was given.
  if (fPump == nullptr || fModel.GetModifBit(0)) fModel.RAZModifBit(kPresizeSystemBit);
}

// ---- the result pages ----

TPresizeResultForm::TPresizeResultForm(QWidget* aParent, const QString& aPrefsName) : TFormAnc(aParent, aPrefsName) {
  SetHelpScreen(kPresizingHelpTopic);
  SetCaption(this, {"Results", toCapital});
  fSituation = new QLabel(this);
  fSituation->setObjectName(QStringLiteral("SituationLabel"));
  fResults = new QGroupBox(this);
  fResults->setObjectName(QStringLiteral("PVGeneratorGroupB"));
  SetCaption(fResults, {"Results", toCapital});
  new QGridLayout(fResults);
  fTable = new QTableWidget(this);
  fTable->setObjectName(QStringLiteral("ResultsTable"));
  fTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  fTable->setMinimumSize(640, 400);
  fBar = new QHBoxLayout;
}

void TPresizeResultForm::AddPlotButtons(const char* aName1, const char* aKey1, const char* aName2, const char* aKey2) {
  int kind = 1;
  for (const auto& [name, key] : {std::pair{aName1, aKey1}, std::pair{aName2, aKey2}}) {
    auto* b = new QPushButton(this);
    b->setObjectName(QLatin1String(name));
    SetCaption(b, {key, toCapital});
    connect(b, &QPushButton::clicked, this, [this, kind] { OnClickGraph(kind); });
    fBar->addWidget(b);
    ++kind;
  }
}

void TPresizeResultForm::OnClickGraph(int aKind) {
  if (TransferController().RestoreVariables() != 0) return;
  Refresh();
  const std::unique_ptr<TPlotCourbe> plot = NewPlot(aKind);
  if (!plot) return;
  TPlotForm& window = SharedPlotForm();
  const QSize size = window.size();
  window.resize(640, 480);
  window.Plot = plot.get();
  window.setWindowTitle(UiText("Results", toCapital));
  // The window forgets the plot whatever happens in it: the plot dies with this call.
  struct TLoan {
    TPlotForm& Window;
    QSize Size;
    ~TLoan() {
      Window.Plot = nullptr;
      Window.resize(Size);
    }
  } loan{window, size};
  (void)(RunPlotWindow ? RunPlotWindow(window) : window.Execute(this));
}

void TPresizeResultForm::OnClickCopy() {
  QStringList lines;
  QStringList head{QString()};
  for (int c = 0; c < fTable->columnCount(); ++c) head << fTable->horizontalHeaderItem(c)->text();
  lines << head.join(QLatin1Char('\t'));
  for (int r = 0; r < fTable->rowCount(); ++r) {
    QStringList row{fTable->verticalHeaderItem(r) ? fTable->verticalHeaderItem(r)->text() : QString()};
    for (int c = 0; c < fTable->columnCount(); ++c) row << (fTable->item(r, c) ? fTable->item(r, c)->text() : QString());
    lines << row.join(QLatin1Char('\t'));
  }
  QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

int TPresizeResultForm::CanClose() {
  TObjPV& m = ResultModel();
  if (ModifValues()) m.SetModifBit(0);
  if (m.GetModifBit(0)) {
    if (UiMessages().Ask(this, UiText("PreProjectChangedSave"), UiText("Warning", toCapital))) OnClickSave();
    m.RAZModifBit(0);
  }
  return mrOk;
}

void TPresizeResultForm::OnClickEditCosts() {
  if (TransferController().RestoreVariables() != 0) return;
  TParamEditForm editor(this, ParamTitleBit(static_cast<TParamTitle>(CostCategory())) | ParamTitleBit(pt_PreSizeCosts));
  if (editor.Execute() == mrOk) DefaultsChanged();
  TransferController().StoreVariables();
  Refresh();
}

void TPresizeResultForm::OnClickLoad() {
  if (TransferController().RestoreVariables() != 0) return;
  CanClose();
  TObjPV& m = ResultModel();
  std::unique_ptr<TObjPV> loaded;
  const int r = ChoixObjetPV(this, m.ObjPVType, 25, fLastSysteme, loaded);
  if (r != mrOk || !loaded || loaded->ObjPVType != m.ObjPVType) return;
  m.CopyInst(*loaded);
  m.NomF = loaded->NomF;
  m.SetModifVal(4);
  PrepareLoaded();
  TransferController().StoreVariables();
  Refresh();
}

void TPresizeResultForm::OnClickPrint() {
  if (TransferController().RestoreVariables() != 0) return;
  Refresh();
  const std::unique_ptr<IPrintable> sheet = MakePresizingPrint(ResultModel(), false);
  if (!sheet) return;
  TPrint doc(ReportName(), {});
  doc.SetPrintObject(sheet.get());
  TReportPreviewForm preview(this);
  try {
    preview.Execute(this, doc, nullptr);
  } catch (const std::exception& e) {
    // Said and logged; the page goes on.
    ReportError(std::string("PrintPreviewForm: ") + e.what(), "TPresizeResultForm", "OnClickPrint");
    UiMessages().Tell(this, QString::fromStdString(std::string("PrintPreviewForm: ") + e.what()),
                      UiText("Error", toCapital), mtWarning);
  }
}

void TPresizeResultForm::OnClickSave() {
  if (TransferController().RestoreVariables() != 0) return;
  TObjPV& m = ResultModel();
  // A pre-sizing never saved is proposed under its site's name.
  if (TrimSpaces(m.NomF).empty()) {
    const std::string site = NomFichValide(SiteName(), true, false);
    m.NomF = (site.empty() ? std::string("Presizing") : site) + ObjPVTypeExt(m.ObjPVType, true);
  }
  const int r = SaveObjPVDialog(m, this, 130, UiText("Save_Infin", toCapital) + QStringLiteral(" ..."),
                                QString::fromStdString(ObjPVTypeDir(m.ObjPVType)));
  if (r == 13 || r == 14) m.SetModifVal(4);
  Refresh();
}

void TPresizeResultForm::Build(QWidget* aParameters) {
  auto* left = new QVBoxLayout;
  left->addWidget(fSituation);
  left->addWidget(aParameters);
  left->addWidget(fResults);
  left->addStretch(1);
  auto* copy = new QPushButton(this);
  copy->setObjectName(QStringLiteral("ClipBoardSpeedB"));
  SetCaption(copy, {"CopyToClipboard", toCapital});
  connect(copy, &QPushButton::clicked, this, [this] { OnClickCopy(); });
  fBar->addWidget(copy);
  fBar->addStretch(1);
  auto* costs = new QPushButton(this);
  costs->setObjectName(QStringLiteral("EditCostsBtn"));
  SetCaption(costs, {"EditCosts", toCapital});
  connect(costs, &QPushButton::clicked, this, [this] { OnClickEditCosts(); });
  fBar->addWidget(costs);
  auto* load = new QPushButton(this);
  load->setObjectName(QStringLiteral("LoadProjectBtn"));
  SetCaption(load, {"LoadProject", toCapital});
  connect(load, &QPushButton::clicked, this, [this] { OnClickLoad(); });
  fBar->addWidget(load);
  auto* print = new QPushButton(this);
  print->setObjectName(QStringLiteral("PrintBtn"));
  SetCaption(print, {"Print", toCapital});
  connect(print, &QPushButton::clicked, this, [this] { OnClickPrint(); });
  fBar->addWidget(print);
  auto* save = new QPushButton(this);
  save->setObjectName(QStringLiteral("SaveBtn"));
  SetCaption(save, {"Save_Infin", toCapital});
  connect(save, &QPushButton::clicked, this, [this] { OnClickSave(); });
  fBar->addWidget(save);
  auto* right = new QVBoxLayout;
  right->addWidget(fTable, 1);
  right->addLayout(fBar);
  auto* columns = new QHBoxLayout;
  columns->addLayout(left);
  columns->addLayout(right, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  AddButtonRow(layout, brOKCancel | brHelp);
  // The edits hold a few digits: wide enough for them, not more.
  for (QLineEdit* e : aParameters->findChildren<QLineEdit*>()) e->setFixedWidth(70);
  setMinimumSize(layout->minimumSize());
  // Opened at the size its table and buttons ask for.
  resize(layout->sizeHint());
}

QLabel* TPresizeResultForm::AddResult(const char* aKey, const char* aName, const TRowUnit& aUnit) {
  auto* grid = static_cast<QGridLayout*>(fResults->layout());
  auto* v = AddRow(grid, fResultRows++, {aKey, toCapital}, new QLabel(fResults), aUnit, aName);
  QFont f = v->font();
  f.setBold(true);
  v->setFont(f);
  v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return v;
}

QLabel* TPresizeResultForm::Value(const char* aName) const { return findChild<QLabel*>(QLatin1String(aName)); }

void TPresizeResultForm::FillTable(const std::vector<QString>& aColumns, const std::vector<std::vector<double>>& aValues,
                                   const std::vector<int>& aDecimals) {
  fTable->setColumnCount(static_cast<int>(aColumns.size()));
  fTable->setRowCount(13);
  QStringList heads;
  for (const QString& c : aColumns) heads << c;
  fTable->setHorizontalHeaderLabels(heads);
  QStringList rows;
  for (int m = 1; m <= 13; ++m) rows << PagesText(MonthName(m, 3, true));
  fTable->setVerticalHeaderLabels(rows);
  for (size_t c = 0; c < aValues.size(); ++c)
    for (int m = 1; m <= 13; ++m) {
      auto* item = new QTableWidgetItem(PagesFixed(aValues[c][static_cast<size_t>(m)], aDecimals[c]));
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      fTable->setItem(m - 1, static_cast<int>(c), item);
    }
  fTable->resizeColumnsToContents();
}

namespace {

// The loan's two edits, shared by both pages.
void PsAddLoanRows(TFormAnc& aForm, QGridLayout* aGrid, int aRow) {
  aForm.AddEditRow(aGrid, aRow, {"UiPsLoanRate", toCapital}, TRowUnit::Text(QStringLiteral("%")), "RateEdit");
  aForm.AddEditRow(aGrid, aRow + 1, {"UiPsLoanDuration", toCapital}, TRowUnit("Years"), "DurationEdit");
}

QString PsSituationText(const TDimensIsole& aModel) {
  const TOrientParams& o = const_cast<TDimensIsole&>(aModel).Meteo.OrientParams();
  return UiText("UiPsSituation")
      .replace(QStringLiteral("{1}"), PagesText(aModel.Site.SiteName))
      .replace(QStringLiteral("{2}"), PagesFixed(o.InstTilt / 0.01745329, 0))
      .replace(QStringLiteral("{3}"), PagesFixed(o.InstAzim / 0.01745329, 0));
}

// Each month's value of a monthly array over its days (1..12, 13 the year), then a unit factor.
std::vector<double> PsPerDay(const TDimensIsole::TMonthly& a, double aFactor) {
  std::vector<double> out(14, 0.0);
  for (int m = 1; m <= 13; ++m) out[static_cast<size_t>(m)] = a[static_cast<size_t>(m)] / NeedsMonthDays(m) * aFactor;
  return out;
}
std::vector<double> PsScaled(const TDimensIsole::TMonthly& a, double aFactor) {
  std::vector<double> out(14, 0.0);
  for (int m = 1; m <= 13; ++m) out[static_cast<size_t>(m)] = a[static_cast<size_t>(m)] * aFactor;
  return out;
}

}  // namespace

// ---- grid results ----

namespace {

// The three sizes of a grid pre-sizing, by the kind given (1 area, 2 nominal power, 3 yearly energy): caption key,
// value text, unit.
struct TPsGridSize {
  const char* Key;
  QString Value;
  const char* Unit;
};
TPsGridSize PsGridSize(const TDimensGrid& aModel, int aKind) {
  switch (aKind) {
    case 1: return {"UiPsArea", PagesFixed(aModel.SurfActive, 0), "m²"};
    case 2: return {"UiPsNominalPower", PagesText(ReStrSignif(aModel.ArrayPNom, 0, 3, 1)), "kW"};
    default: return {"UiPsAnnualYield", PagesText(ReStrSignif(aModel.AnnualYield, 0, 3, 1)), "MWh/yr"};
  }
}

}  // namespace

TDimensGridResultForm::TDimensGridResultForm(QWidget* aParent, TDimensGrid& bModel)
    : TPresizeResultForm(aParent, QStringLiteral("DimensGridResultForm")), fModel(bModel) {
  // The size given on the system page is the one edited here (the wizard gives the nominal power).
  if (fModel.TypeSpec < 1 || fModel.TypeSpec > 3) fModel.TypeSpec = 2;
  auto* params = new QGroupBox(this);
  params->setObjectName(QStringLiteral("ParamGroupB"));
  SetCaption(params, {"Parameters", toCapital});
  auto* g = new QGridLayout(params);
  const TPsGridSize given = PsGridSize(fModel, fModel.TypeSpec);
  AddEditRow(g, 0, {given.Key, toCapital}, TRowUnit::Text(QString::fromUtf8(given.Unit)), "ValueEdit");
  AddEditRow(g, 1, {"ModulesCost", toCapital}, TRowUnit::Text(QStringLiteral("/Wp")), "CostEdit");
  auto* technology = new QComboBox(params);
  technology->setObjectName(QStringLiteral("TechnolComboB"));
  technology->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  technology->setMinimumContentsLength(22);
  AddRow(g, 2, {"Technology", toCapital}, technology, {}, QStringLiteral("TechnolComboB"));
  PsAddLoanRows(*this, g, 3);
  const int other1 = fModel.TypeSpec == 1 ? 2 : 1, other2 = fModel.TypeSpec == 3 ? 2 : 3;
  AddResult(PsGridSize(fModel, other1).Key, "Value2VLabel", TRowUnit::Text(QString::fromUtf8(PsGridSize(fModel, other1).Unit)));
  AddResult(PsGridSize(fModel, other2).Key, "Value3VLabel", TRowUnit::Text(QString::fromUtf8(PsGridSize(fModel, other2).Unit)));
  AddResult("UiPsInvestment", "CostLabel", {});
  AddResult("EnergyCost", "EnCostVLabel", {});
  fResults->setObjectName(QStringLiteral("ResultsGroupB"));
  AddPlotButtons("IrradiationSpeedB", "IrradiationPlot", "ProductionSpeedB", "SystemOutput");
  Build(params);
}

TObjPV& TDimensGridResultForm::ResultModel() { return fModel; }
std::string TDimensGridResultForm::SiteName() const { return fModel.Site.SiteName; }
std::unique_ptr<TPlotCourbe> TDimensGridResultForm::NewPlot(int aKind) {
  return std::make_unique<TDimensGridPlot>(fModel, aKind, tPlotMode::pmForm);
}

void TDimensGridResultForm::PrepareLoaded() {
  if (fModel.TypeSpec < 1 || fModel.TypeSpec > 3) fModel.TypeSpec = 2;
}

int TDimensGridResultForm::CostCategory() const { return pt_GridPreSiz; }
void TDimensGridResultForm::DefaultsChanged() { fModel.SetDefaultValues(); }

int TDimensGridResultForm::Execute(QWidget* aParent, TDimensGrid& bModel) {
  TDimensGridResultForm dlg(aParent, bModel);
  return dlg.TFormAnc::Execute();
}

void TDimensGridResultForm::OnExecute() {
  TTransferController& c = TransferController();
  double* given[] = {&fModel.SurfActive, &fModel.ArrayPNom, &fModel.AnnualYield};
  c.AddRecReal(101, {.NCar = 7, .NDec = 1, .Min = 0.1, .Max = 1e6}, *given[fModel.TypeSpec - 1],
               Named<QLineEdit>(QStringLiteral("ValueEdit")));
  c.AddRecReal(102, {.NCar = 7, .NDec = 2, .Min = 0, .Max = 1e4}, fModel.PrixSpecMod, Named<QLineEdit>(QStringLiteral("CostEdit")));
  // The loan within the other pages' range: a duration beyond it has no annuity to compute.
  c.AddRecReal(103, {.NCar = 4, .NDec = 0, .Min = 1, .Max = 50}, fModel.Duration, Named<QLineEdit>(QStringLiteral("DurationEdit")));
  c.AddRecReal(104, {.NCar = 5, .NDec = 1, .Min = 0, .Max = 20}, fModel.TauxInteret, Named<QLineEdit>(QStringLiteral("RateEdit")));
  auto* technology = Named<QComboBox>(QStringLiteral("TechnolComboB"));
  for (const char* key : {"UiPsMonoCells", "UiPsPolyCells", "UiPsThinFilm"}) technology->addItem(UiText(key, toCapital));
  fModel.Technology = std::clamp<uint8_t>(fModel.Technology, 1, 3);
  technology->setCurrentIndex(fModel.Technology - 1);
  connect(technology, &QComboBox::activated, this, [this](int aRow) {
    if (TransferController().RestoreVariables() != 0) return;
    fModel.Technology = static_cast<uint8_t>(aRow + 1);
    Refresh();
  });
  c.OnVariableChanged = [this] { Refresh(); };
  Refresh();
}

void TDimensGridResultForm::Refresh() {
  // A price typed is the user's from now on; a rate typed becomes the next pre-sizings' default.
  if (ControlIDChanged(102)) DeriveGridPrices(fModel, true);
  if (ControlIDChanged(104) && InitVar) InitVar->LastRate = static_cast<int>(std::lround(fModel.TauxInteret * 100));
  PresizeGridCompute(fModel);
  const TOrientParams& o = fModel.Meteo.OrientParams();
  fSituation->setText(UiText("UiPsSituation")
                          .replace(QStringLiteral("{1}"), PagesText(fModel.Site.SiteName))
                          .replace(QStringLiteral("{2}"), PagesFixed(o.InstTilt / 0.01745329, 0))
                          .replace(QStringLiteral("{3}"), PagesFixed(o.InstAzim / 0.01745329, 0)));
  Value("Value2VLabel")->setText(PsGridSize(fModel, fModel.TypeSpec == 1 ? 2 : 1).Value);
  Value("Value3VLabel")->setText(PsGridSize(fModel, fModel.TypeSpec == 3 ? 2 : 3).Value);
  const TPresizingCosts cost = CalculEconomiqueGrid(fModel);
  Value("CostLabel")->setText(cost.Error.empty() ? PagesFixed(cost.Investment, 0) : QString());
  Value("EnCostVLabel")->setText(cost.Error.empty() ? PagesFixed(cost.EnergyCost, 2) : QString());
  std::vector<double> hor(14, 0.0), plane(14, 0.0), perDay(14, 0.0), out(14, 0.0);
  for (int m = 1; m <= 13; ++m) {
    const size_t k = static_cast<size_t>(m);
    const double days = NeedsMonthDays(m);
    hor[k] = fModel.Meteo.Global(1, m - 1) / 3.6 / days;
    plane[k] = fModel.PlaneIrradiation(m) / 3.6 / days;
    out[k] = fModel.EOutOndul[k] / 3.6;
    perDay[k] = out[k] / days;
  }
  FillTable({UiText("UiPsColGlobHor"), UiText("UiPsColGlobPlane"), UiText("UiPsColOutputDay"), UiText("UiPsColOutput")},
            {hor, plane, perDay, out}, {2, 2, 2, 0});
}

// ---- stand-alone results ----

TDimensIsoleResultForm::TDimensIsoleResultForm(QWidget* aParent, TDimensIsole& bModel)
    : TPresizeResultForm(aParent, QStringLiteral("DimensIsoleResultForm")), fModel(bModel) {
  auto* params = new QGroupBox(this);
  params->setObjectName(QStringLiteral("StorageGroupB"));
  SetCaption(params, {"UiPsRequiredParameters", toCapital});
  auto* g = new QGridLayout(params);
  AddEditRow(g, 0, {"UiPsRequiredAutonomy", toCapital}, TRowUnit("Days"), "AutonomyEdit");
  AddEditRow(g, 1, {"UiPsBatteryVoltage", toCapital}, TRowUnit(uiV), "BattVoltageEdit");
  AddEditRow(g, 2, {"RequiredLOL", toCapital}, TRowUnit::Text(QStringLiteral("%")), "LOLEdit");
  PsAddLoanRows(*this, g, 3);
  AddResult("UiPsDailyUse", "DailyUseVLabel", TRowUnit(uikWh_d));
  AddResult("UiPsArrayPower", "PVPowerVLabel", TRowUnit(uiWp));
  AddResult("UiPsBatteryCapacity", "CapacityVLabel", TRowUnit(uiAh));
  AddResult("UiPsInvestment", "CostVLabel", {});
  AddResult("EnergyCost", "EnCostVLabel", {});
  AddPlotButtons("ProdPlotSpeedB", "ProductionUseGraph", "LOLPlotSpeedB", "LOLSOCGraph");
  Build(params);
}

TObjPV& TDimensIsoleResultForm::ResultModel() { return fModel; }
std::string TDimensIsoleResultForm::SiteName() const { return fModel.Site.SiteName; }
std::unique_ptr<TPlotCourbe> TDimensIsoleResultForm::NewPlot(int aKind) {
  return std::make_unique<TDimensIsolePlot>(fModel, aKind, tPlotMode::pmForm);
}

// The battery is not stored with the model: it is sized again for the autonomy loaded, as at opening.
void TDimensIsoleResultForm::PrepareLoaded() { PresizeStandaloneOpen(fModel); }

int TDimensIsoleResultForm::CostCategory() const { return pt_BattPreSiz; }
void TDimensIsoleResultForm::DefaultsChanged() { fModel.SetDefaultValues(); }

int TDimensIsoleResultForm::Execute(QWidget* aParent, TDimensIsole& bModel) {
  TDimensIsoleResultForm dlg(aParent, bModel);
  return dlg.TFormAnc::Execute();
}

void TDimensIsoleResultForm::OnExecute() {
  TTransferController& c = TransferController();
  c.AddRecReal(102, 5, 1, 0.5, 30, 1, fModel.NJourStock, Named<QLineEdit>(QStringLiteral("AutonomyEdit")));
  c.AddRecReal(103, 5, 0, 12, 500, 1, fModel.UBatterie, Named<QLineEdit>(QStringLiteral("BattVoltageEdit")));
  c.AddRecReal(104, 5, 1, 0, 50, 1, fModel.RequiredLOL, Named<QLineEdit>(QStringLiteral("LOLEdit")));
  c.AddRecReal(105, 5, 1, 0, 20, 1, fModel.TauxInteret, Named<QLineEdit>(QStringLiteral("RateEdit")));
  c.AddRecReal(106, 4, 0, 1, 50, 1, fModel.Amortiss, Named<QLineEdit>(QStringLiteral("DurationEdit")));
  PresizeStandaloneOpen(fModel);
  c.OnVariableChanged = [this] { Refresh(); };
  Refresh();
}

void TDimensIsoleResultForm::Refresh() {
  const bool resize = ControlIDChanged(102) || ControlIDChanged(103);
  const double p = PresizeStandaloneRefresh(fModel, resize);
  fSituation->setText(PsSituationText(fModel));
  Value("DailyUseVLabel")->setText(PagesText(ReStrSignif(fModel.PMoyUtile * 24 / 1000, 0, 3, 2)));
  Value("PVPowerVLabel")->setText(PagesFixed(p, 0));
  Value("CapacityVLabel")->setText(PagesFixed(fModel.CBatteries, 0));
  const TPresizingCosts cost = CalculEconomiqueIsole(fModel, p);
  Value("CostVLabel")->setText(cost.Error.empty() ? PagesFixed(cost.Investment, 0) : QString());
  Value("EnCostVLabel")->setText(cost.Error.empty() ? PagesFixed(cost.EnergyCost, 2) : QString());
  std::vector<double> lol = PsPerDay(fModel.TLossLoad, 100);
  FillTable({UiText("UiPsColIncident"), UiText("UiPsColPVAvailable"), UiText("UiPsColNeeds"), UiText("UiPsColMissing"),
             UiText("UiPsColSOC"), UiText("UiPsColLOL")},
            {PsPerDay(fModel.EnIncidM, 1 / 3.6), PsScaled(fModel.EOutChamp, 1 / 3.6), PsScaled(fModel.EDemande, 1 / 3.6),
             PsScaled(fModel.ELossLoad, 1 / 3.6), PsScaled(fModel.SOCMoyen, 100), lol},
            {2, 1, 1, 1, 0, 1});
}

// ---- pumping results ----

TDimensPumpResultForm::TDimensPumpResultForm(QWidget* aParent, TDimensPump& bModel)
    : TPresizeResultForm(aParent, QStringLiteral("DimensPumpResultForm")), fModel(bModel) {
  auto* params = new QGroupBox(this);
  params->setObjectName(QStringLiteral("StorageGroupB"));
  SetCaption(params, {"UiPsOptimisationParameters", toCapital});
  auto* g = new QGridLayout(params);
  AddEditRow(g, 0, {"TankVolume", toCapital}, TRowUnit(uim3), "TankVolumeEdit");
  AddEditRow(g, 1, {"Autonomy", toCapital}, TRowUnit("Days"), "AutonomyEdit");
  AddEditRow(g, 2, {"UiPsRequiredMissing", toCapital}, TRowUnit::Text(QStringLiteral("%")), "LOLEdit");
  PsAddLoanRows(*this, g, 3);
  AddResult("UiPsArrayPower", "PVPowerVLabel", TRowUnit(uiWp));
  AddResult("PumpPower", "PumpPowerVLabel", TRowUnit(uiW));
  AddResult("UiPsInvestment", "CostVLabel", {});
  AddResult("WaterCost", "WatCostVLabel", {});
  AddPlotButtons("ProdPlotSpeedB", "ProductionUseGraph", "LOLPlotSpeedB", "LOLSOCGraph");
  Build(params);
}

TObjPV& TDimensPumpResultForm::ResultModel() { return fModel; }
std::string TDimensPumpResultForm::SiteName() const { return fModel.Site.SiteName; }
std::unique_ptr<TPlotCourbe> TDimensPumpResultForm::NewPlot(int aKind) {
  return std::make_unique<TDimensPumpPlot>(fModel, aKind, tPlotMode::pmForm);
}

void TDimensPumpResultForm::PrepareLoaded() { PresizePumpOpen(fModel); }

int TDimensPumpResultForm::CostCategory() const { return pt_PumpPreSiz; }
void TDimensPumpResultForm::DefaultsChanged() { fModel.SetDefaultValues(); }

int TDimensPumpResultForm::Execute(QWidget* aParent, TDimensPump& bModel) {
  TDimensPumpResultForm dlg(aParent, bModel);
  return dlg.TFormAnc::Execute();
}

void TDimensPumpResultForm::OnExecute() {
  TTransferController& c = TransferController();
  // The tank follows the autonomy before the edits show it.
  PresizePumpOpen(fModel);
  c.AddRecReal(102, 5, 1, 0.1, 10000, 1, fModel.TankVolume, Named<QLineEdit>(QStringLiteral("TankVolumeEdit")));
  c.AddRecReal(103, 5, 1, 0.5, 60, 1, fModel.NJourStock, Named<QLineEdit>(QStringLiteral("AutonomyEdit")));
  c.AddRecReal(104, 5, 1, 0, 50, 1, fModel.RequiredLOL, Named<QLineEdit>(QStringLiteral("LOLEdit")));
  c.AddRecReal(105, 5, 1, 0, 20, 1, fModel.TauxInteret, Named<QLineEdit>(QStringLiteral("RateEdit")));
  c.AddRecReal(106, 4, 0, 1, 50, 1, fModel.Amortiss, Named<QLineEdit>(QStringLiteral("DurationEdit")));
  c.OnVariableChanged = [this] { Refresh(); };
  Refresh();
}

void TDimensPumpResultForm::Refresh() {
  const double p = PresizePumpRefresh(fModel, ControlIDChanged(103), ControlIDChanged(102));
  fSituation->setText(PsSituationText(fModel));
  Value("PVPowerVLabel")->setText(PagesFixed(p, 0));
  Value("PumpPowerVLabel")->setText(PagesFixed(fModel.PNomPompe(p), 0));
  const TPresizingCosts cost = CalculEconomiquePump(fModel);
  Value("CostVLabel")->setText(cost.Error.empty() ? PagesFixed(cost.Investment, 0) : QString());
  Value("WatCostVLabel")->setText(cost.Error.empty() ? PagesFixed(cost.WaterCost, 2) : QString());
  std::vector<double> missing = PsScaled(fModel.TLossLoad, 100);
  FillTable({UiText("UiPsColIncident"), UiText("UiPsColPVAvailableDay"), UiText("UiPsColPumped"), UiText("UiPsColMissingWater"),
             UiText("UiPsColMissingShare")},
            {PsPerDay(fModel.EnIncidM, 1 / 3.6), PsPerDay(fModel.EOutChamp, 1 / 3.6), PsPerDay(fModel.WPumped, 1),
             PsPerDay(fModel.WLossLoad, 1), missing},
            {2, 2, 2, 2, 1});
}

}  // namespace tarvik::ui
