#include "ui/simulation/result_export_form.h"

#include <cmath>

#include <algorithm>
#include <cstdlib>
#include <string>

#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QPushButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/environment/init_var.h"
#include "project/variant/vcalcul.h"
#include "simvars/var_simul_list.h"
#include "plot/qt/qpainter_canvas.h"
#include "plot/simulation/loss_diagram_plot.h"
#include "simulation/output/loss_tree.h"
#include "ui/framework/button_row.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/picture_margins.h"
#include "ui/framework/result_var_selector.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/results/result_tab_rules.h"
#include "util/text/separated_fields.h"

namespace tarvik::ui {

TResultExportForm::TResultExportForm(QWidget* aParent, TVCalcul& bVariant, tUnitIdent aEnergyUnit)
    : TFormAnc(aParent, QStringLiteral("ResultExportForm")), fVariant(bVariant), fReportUnit(aEnergyUnit), fEnergy(aEnergyUnit == uiMWh ? 1 : 0) {
  setObjectName(QStringLiteral("TResultExportForm"));
  SetHelpScreen(kResultExportHelpTopic);
  SetCaption(this, "ExportSimResults");
  auto* layout = new QVBoxLayout(this);
  auto* kinds = new QGroupBox(this);
  kinds->setObjectName(QStringLiteral("CopyKindGroupB"));
  SetCaption(kinds, {"DataChoice", toCapital});
  auto* kindRow = new QHBoxLayout(kinds);
  const struct {
    const char* Name;
    TTextKey Caption;
  } modes[] = {{"YearlyResultsRadioB", {"YearlyResultsSelVars"}},
               {"MonthlyResultsRadioB", {"SimulationResultsMonthlyTable", toCapital}},
               {"LossDiagramRadioB", {"LossDiagram", toCapital}},
               {"LossVariablesRadioB", {"LossDiagramValues", toCapital}}};
  int n = 0;
  for (const auto& m : modes) {
    auto* r = new QRadioButton(kinds);
    r->setObjectName(QString::fromLatin1(m.Name));
    SetCaption(r, m.Caption);
    fModes[n++] = r;
    kindRow->addWidget(r);
  }
  // The loss diagram's values exist for the systems whose diagram lists its energies so.
  const tSystemType kind = fVariant.GetSystemType();
  fModes[3]->setVisible(kind == stGrid || kind == stBattery);
  layout->addWidget(kinds);
  auto* tables = new QGroupBox(this);
  tables->setObjectName(QStringLiteral("MonthlyTablesGroupB"));
  SetCaption(tables, {"PredefMonthlyTab", toCapital});
  auto* tablesLayout = new QGridLayout(tables);
  fTables = AddRow(tablesLayout, 0, "MonthlyTable", new QComboBox(tables), {}, QStringLiteral("MonthlyTableComboB"));
  tablesLayout->setRowStretch(1, 1);
  fTablesGroup = tables;
  layout->addWidget(tables);
  auto* dpi = new QGroupBox(this);
  dpi->setObjectName(QStringLiteral("DPIGroupB"));
  SetCaption(dpi, "ResolutionClipBoard");
  auto* dpiRow = new QHBoxLayout(dpi);
  fScreenDPI = new QRadioButton(dpi);
  fScreenDPI->setObjectName(QStringLiteral("ScreenDPIRadioB"));
  fHighDPIRadio = new QRadioButton(dpi);
  fHighDPIRadio->setObjectName(QStringLiteral("HighDPIRadioB"));
  dpiRow->addWidget(fScreenDPI);
  dpiRow->addWidget(fHighDPIRadio);
  dpiRow->addStretch(1);
  fDPIGroup = dpi;
  layout->addWidget(dpi);

  auto* panes = new QHBoxLayout;
  auto* vars = new QGroupBox(this);
  vars->setObjectName(QStringLiteral("VariablesGroupB"));
  SetCaption(vars, {"VariablesToBeCopied", toCapital});
  auto* varLayout = new QHBoxLayout(vars);
  // A plain tree widget: the variables' tree of the shared variable selector, which builds and ticks its items.
  // Each side says what it holds and how it is used: ticked in the tree, ordered by dragging and taken out by a
  // right click in the list.
  auto* treeCol = new QVBoxLayout;
  auto* treeLabel = new QLabel(vars);
  treeLabel->setObjectName(QStringLiteral("VarTreeLabel"));
  SetCaption(treeLabel, {"VariablesInSimulation", toCapital});
  treeCol->addWidget(treeLabel);
  fTree = new QTreeWidget(vars);
  fTree->setObjectName(QStringLiteral("VarTreeView"));
  treeCol->addWidget(fTree, 1);
  auto* selectInfo = new QLabel(vars);
  selectInfo->setObjectName(QStringLiteral("VarSelectInfolabel"));
  selectInfo->setWordWrap(true);
  SetCaption(selectInfo, {"ClickVarAddToList", toCapital});
  treeCol->addWidget(selectInfo);
  varLayout->addLayout(treeCol, 3);
  auto* chosenCol = new QVBoxLayout;
  // The selector writes the count before "VariablesToBeStored" here.
  auto* count = new QLabel(vars);
  count->setObjectName(QStringLiteral("VarStoredLabel"));
  chosenCol->addWidget(count);
  fChosen = new QListWidget(vars);
  fChosen->setObjectName(QStringLiteral("VarListB"));
  chosenCol->addWidget(fChosen, 1);
  auto* storedInfo = new QLabel(vars);
  storedInfo->setObjectName(QStringLiteral("VarStoredInfoLabel"));
  storedInfo->setWordWrap(true);
  fStoredInfo = storedInfo;
  chosenCol->addWidget(storedInfo);
  varLayout->addLayout(chosenCol, 2);
  fSelector = new TResultVarSelector(fTree, fChosen, count);
  // A variable's tick is the click that adds it (the tree is the output file dialog's, with its boxes).
  fSelector->InsertBeforeSelected = true;
  panes->addWidget(vars, 3);
  fVarsGroup = vars;
  fRight = new QWidget(this);
  auto* right = new QVBoxLayout(fRight);
  right->setContentsMargins(0, 0, 0, 0);
  auto* params = new QGroupBox(this);
  params->setObjectName(QStringLiteral("ParameterGroupB"));
  SetCaption(params, {"SystemParamToCopy", toCapital});
  auto* paramLayout = new QVBoxLayout(params);
  fParams = new QListWidget(params);
  fParams->setObjectName(QStringLiteral("ParameterListB"));
  fParams->setSelectionMode(QAbstractItemView::MultiSelection);
  paramLayout->addWidget(fParams);
  right->addWidget(params, 1);
  auto* unitsBox = new QGroupBox(this);
  unitsBox->setObjectName(QStringLiteral("UnitsGroupB"));
  SetCaption(unitsBox, "UnitsExport");
  auto* unitsGrid = new QGridLayout(unitsBox);
  fKWh = new QRadioButton(QString::fromStdString(TUnits::UName(uikWh)), unitsBox);
  fKWh->setObjectName(QStringLiteral("kWhRadioB"));
  fMWh = new QRadioButton(QString::fromStdString(TUnits::UName(uiMWh)), unitsBox);
  fMWh->setObjectName(QStringLiteral("MWhRadioB"));
  unitsGrid->addWidget(fKWh, 0, 0);
  unitsGrid->addWidget(fMWh, 0, 1);
  // Its own key: the shared "NbDecimals" reads "Decimals of the percentages" in the report options, and these
  // are significant digits of the yearly values.
  fSignif = AddEditRow(unitsGrid, 1, "UiRexSignif", {}, QStringLiteral("NSignifCarEdit"), 3);
  UpDownBesideEdit(fSignif, "NSignifCarUpDown", fSignifUp, fSignifDown);
  right->addWidget(unitsBox);
  panes->addWidget(fRight, 2);
  layout->addLayout(panes, 1);
  AddButtonRow(layout, brClose | brCloseCancels | brHelp);
  fCopyButton = ButtonRow()->AddButton(QStringLiteral("CopyButton"), "CopyToClipboard_Short", [this] { accept(); });
  fCopyButton->setDefault(true);
  setMinimumSize(900, 600);
  resize(900, 600);
}

void TResultExportForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  // Two texts on two lines, and a hint: the framework texts single captions only.
  fStoredInfo->setText(UiText("YouCanMoveVariable", toCapital) + QLatin1Char('\n') +
                       UiText("RightClickRemoveFromList", toCapital));
  fCopyButton->setToolTip(UiText("CopyToClipboard", toCapital));
}

void TResultExportForm::OnExecute() {
  for (int m = 1; m <= 4; ++m) TransferController().AddRecInt(kRexModeId + m - 1, m, fMode, fModes[m - 1]);
  // The predefined tables of the kind, then the user's custom one, each by its identifier.
  for (const tMonthTableIdent id : PredefinedTablesOf(fVariant.GetSystemType()))
    fTables->addItem(QString::fromStdString(SharedMonthTable(id).Title()), static_cast<int>(id));
  const std::string title = InitVar ? InitVar->ResultTabTitle : std::string();
  fTables->addItem(title.empty() ? UiText("PleaseDefineTheTitle")
                                 : UiText("CustomTable") + QStringLiteral(":  ") + QString::fromStdString(title),
                   static_cast<int>(mtGDPB_Custom));
  const int last = InitVar ? std::atoi(InitVar->LastMonthTable.c_str()) : 0;
  fTable = fTables->findData(last) >= 0 ? last : fTables->itemData(0).toInt();
  TransferController().AddRecInt(kRexTableId, fTable, fTables, tcoUseItemPointer);
  if (InitVar && InitVar->ExportMode >= 1 && InitVar->ExportMode <= 4 && fModes[InitVar->ExportMode - 1]->isVisibleTo(this))
    fMode = InitVar->ExportMode;
  SetCaption(fScreenDPI, {"ScreenDPI", 0, QStringLiteral("  (%1 dpi)").arg(ScreenDPI())});
  SetCaption(fHighDPIRadio,
             {"HighDPI", 0, QStringLiteral("  (%1 dpi)").arg(InitVar ? InitVar->PixPerInchClipB : 150)});
  TransferController().AddRecInt(kRexScreenDPIId, 0, fHighDPI, fScreenDPI);
  TransferController().AddRecInt(kRexHighDPIId, 1, fHighDPI, fHighDPIRadio);
  TransferController().OnVariableChanged = [this] { Refresh(); };
  TransferController().AddRecInt(kRexKWhId, 0, fEnergy, fKWh);
  TransferController().AddRecInt(kRexMWhId, 1, fEnergy, fMWh);
  TransferController().AttachUpDown(TransferController().AddRecInt(kRexSignifId, 4, 7, fNSignif, fSignif), fSignifUp,
                                    fSignifDown, 1);
  if (fVariant.VarList) fSelector->InitializeTree(*fVariant.VarList);
  // The choices of the last copy; variables this variant does not hold are dropped.
  TVarIdentSet remembered;
  for (TVarIdent v : VarNamesFromField(InitVar ? InitVar->ExportSelVar : std::string()))
    if (fVariant.VarList && fVariant.VarList->Contains(v)) remembered.push_back(v);
  fSelector->SetSelection(remembered);
  const std::vector<tParIdent> chosen = ParNamesFromField(InitVar ? InitVar->ExportSelParams : std::string());
  fOffered = ExportableParams(fVariant);
  for (tParIdent p : fOffered) {
    TParSimul def(p);
    def.SetDefinitions();
    auto* item = new QListWidgetItem(QString::fromStdString(def.CheckBLabel), fParams);
    // The comment names the line: always chosen at first.
    item->setSelected(p == piComment || std::find(chosen.begin(), chosen.end(), p) != chosen.end());
  }
  Refresh();
}

TResultExportChoice TResultExportForm::Choice() const {
  TResultExportChoice c;
  for (int i = 0; i < fParams->count(); ++i)
    if (fParams->item(i)->isSelected()) c.Params.push_back(fOffered[static_cast<size_t>(i)]);
  c.Vars = fSelector->GetVarIdents();
  c.NSignif = fNSignif;
  c.EnergyUnit = fEnergy == 1 ? uiMWh : uikWh;
  return c;
}

int TResultExportForm::ScreenDPI() const {
  const QScreen* screen = this->screen();
  return screen != nullptr ? static_cast<int>(screen->logicalDotsPerInch()) : 96;
}

void TResultExportForm::Refresh() {
  // The choices of the yearly results, or the monthly tables, show for their mode alone.
  fVarsGroup->setVisible(fMode == 1);
  fRight->setVisible(fMode == 1);
  fTablesGroup->setVisible(fMode == 2);
  fDPIGroup->setVisible(fMode == 3);
  TransferController().StoreVariables();
}

QString TResultExportForm::ExportText() const {
  const char sep = GetSeparCar();
  switch (fMode) {
    case 1: return QString::fromStdString(YearlyResultsLines(fVariant, Choice(), sep));
    case 2:
      return QString::fromStdString(MonthlyTableText(fVariant, static_cast<tMonthTableIdent>(fTable),
                                                     InitVar ? InitVar->ResultTabTitle : std::string(),
                                                     ReadCustomColumns(InitVar ? InitVar->ResultTabVal : std::string()),
                                                     sep));
    case 4: return QString::fromStdString(LossDiagramValuesText(fVariant, sep));
    default: return {};
  }
}

std::unique_ptr<TLossDiagramPlot> TResultExportForm::LossDiagramPlot() const {
  // The report's decimals of percentages, given by the caller, else those of the default report settings.
  const int dec = ReportPercentDecimals >= 0 ? ReportPercentDecimals
                  : InitVar                  ? static_cast<int>(InitVar->DefaultPrintSettings.PCNDec)
                                             : -1;
  return ExportLossDiagramPlot(fVariant, fReportUnit, dec);
}

QImage TResultExportForm::LossDiagramImage() const {
  const std::unique_ptr<TLossDiagramPlot> diagram = LossDiagramPlot();
  if (!diagram) return {};
  TLossDiagramPlot& plot = *diagram;
  // The size and resolution of the report's picture of the year.
  QImage image(700, 1000, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  TQPainterCanvas canvas(painter, image.width(), image.height());
  const int dpi = fHighDPI == 1 ? (InitVar ? InitVar->PixPerInchClipB : 150) : ScreenDPI();
  plot.RenderPicture(canvas, dpi);
  painter.end();
  // The picture tells its resolution, so that a document it is pasted into gives it its size.
  const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
  image.setDotsPerMeterX(dotsPerMetre);
  image.setDotsPerMeterY(dotsPerMetre);
  // Copied as the diagram's window copies it: without the page's white margins (uncut when no cut applies).
  return plot.CropsPictureToContent() ? WithoutWhiteMargins(image) : image;
}

void TResultExportForm::accept() {
  if (const int id = TransferController().RestoreVariables(); id != 0) {
    // Told why (the framework's own message on the entry), then closed without copying.
    if (TTransferControl* c = TransferController().GetTransferControl(id)) TransferController().RestoreVariable(c, false);
    done(mrCancel);
    return;
  }
  TFormAnc::accept();
}

int TResultExportForm::CanClose() {
  const TResultExportChoice c = Choice();
  bool copied = false;
  if (fMode == 3) {
    const QImage image = LossDiagramImage();
    copied = !image.isNull();
    if (copied && ImageToClipboard) ImageToClipboard(image);
    else if (copied) QGuiApplication::clipboard()->setImage(image);
  } else {
    const QString text = ExportText();
    // An empty table copies nothing and says nothing.
    copied = !text.isEmpty();
    if (copied && ToClipboard) ToClipboard(text);
    else if (copied) QGuiApplication::clipboard()->setText(text);
  }
  // The variant keeps the choice its yearly results were exported with.
  if (fMode == 1) fVariant.ResultExport = std::make_unique<TResultExportChoice>(c);
  if (InitVar) {
    if (fMode == 1) {
      InitVar->ExportSelVar = VarNamesField(c.Vars);
      InitVar->ExportSelParams = ParNamesField(c.Params);
    }
    if (fMode == 2) InitVar->LastMonthTable = std::to_string(fTable);
    InitVar->ExportMode = fMode;
  }
  if (copied && fMode <= 2) UiMessages().Tell(this, UiText("ResultsCopiedToClipboard"), UiText("Information", toCapital), mtInformation);
  return mrOk;
}

}  // namespace tarvik::ui
