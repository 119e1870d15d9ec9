#include "ui/components/pvmodule/voltage_optimise_form.h"

#include <algorithm>
#include <exception>

#include <QAbstractItemModel>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/databases/component_lists.h"
#include "base/databases/database_list.h"
#include "base/databases/database_lists.h"
#include "base/environment/init_var.h"
#include "base/objects/obj_pv_types.h"
#include "components/pv_module/pv_module.h"
#include "plot/content/curve_set_plot.h"
#include "report/document/content_print.h"
#include "report/document/print.h"
#include "ui/components/pvmodule/pv_module_form.h"
#include "ui/framework/meteo_list_items.h"
#include "ui/framework/column_list_box.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/transfer_control.h"
#include "ui/framework/ui_text.h"
#include "ui/framework/window_openers.h"
#include "ui/report/report_preview_form.h"
#include "util/core/log.h"
#include "util/files/file_utils.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

constexpr int kVOTiltId = 101, kVOAzimId = 102, kVOSerieId = 103, kVOParallId = 104, kVOLengthId = 105,
              kVODiodeId = 106, kVOSectId = 107, kVOShowArrayId = 111, kVOShowResId = 112, kVOYearId = 113,
              kVOUnitId = 116;
// The element the module box opens on when none was chosen before.
constexpr int kVODefaultModule = 3;
// The roles of a box line: the element number (0 for none) and the file's full path.
constexpr int kVONoRole = Qt::UserRole + 1;
constexpr int kVOPathRole = Qt::UserRole;
// The up-down steps: degrees for the orientation, one module or string for the array.
constexpr std::array<double, 4> kVOUpDownSteps{5, 5, 1, 1};

// The edits' width in digits.
constexpr int kVOEditDigits = 9;

QToolButton* VOArrow(QWidget* aParent, const QString& aName, Qt::ArrowType aArrow) {
  auto* b = new QToolButton(aParent);
  b->setObjectName(aName);
  b->setArrowType(aArrow);
  b->setAutoRepeat(true);
  return b;
}

// The meteo list of the workspace, read on first use.
TListeObjetsPV* VOMeteoList() {
  TListeObjetsPV* list = DatabaseListOfType(pvMeteo);
  if (list == nullptr) list = CreateDatabaseListOfType(nullptr, pvMeteo, true, false);
  if (list != nullptr && list->Count() == 0) {
    list->SetMask();
    list->MessVide = false;  // an empty workspace is said by the empty box
    list->SetListe();
  }
  return list;
}

// The PV module list (files and database), read on first use.
TListeObjetsPV* VOModuleList() {
  TListeObjetsPV* list = DatabaseListOfType(pvModule);
  if (list == nullptr) list = CreateDatabaseListOfType(nullptr, pvModule, true, false);
  if (list != nullptr && list->NObjets == 0) list->SetListeTriee(1, 0);
  return list;
}

void VOAddEntries(QComboBox* aBox, const std::vector<TVoltOptEntry>& aEntries) {
  for (const TVoltOptEntry& e : aEntries) {
    aBox->addItem(QString::fromStdString(e.Text), QString::fromStdString(e.Path));
    aBox->setItemData(aBox->count() - 1, e.No, kVONoRole);
  }
}

}  // namespace

TVoltageOptimiseForm::TVoltageOptimiseForm(QWidget* aParent)
    : TFormAnc(aParent, QStringLiteral("VoltageOptimiseForm")),
      fPlot(std::make_unique<TCurveSetPlot>(TCurveSetContent{}, tPlotMode::pmImage)) {
  setObjectName(QStringLiteral("VoltageOptimiseForm"));
  Tell = [this](const QString& aCaption, const QString& aText) { QMessageBox::warning(this, aCaption, aText); };
  OpenMeteoFile = [this](const std::string& aPath) { OpenMeteoFileWindow(this, aPath); };
  EditModule = [this](TPVModule& bModule) { return TPVModuleForm::Run(this, bModule, kPVModuleEdit); };
  RunPreview = [this](TPrint& aPrint) {
    TReportPreviewForm preview;
    preview.Execute(this, aPrint);
  };
  SetHelpScreen(kVoltageOptimiseHelpTopic);
  setMinimumSize(1000, 640);
  auto* main = new QVBoxLayout(this);
  fInfo = new QLabel(this);
  fInfo->setObjectName(QStringLiteral("InfoLabel"));
  fInfo->setWordWrap(true);
  main->addWidget(fInfo);

  // The meteo file and the module.
  fMainGroup = new QGroupBox(this);
  fMainGroup->setObjectName(QStringLiteral("MainGroupB"));
  auto* mg = new QGridLayout(fMainGroup);
  // A control that spans the unit's column too is laid again over both.
  const auto spanned = [](QGridLayout* aGrid, QWidget* aControl, int aRow) {
    aGrid->removeWidget(aControl);
    aGrid->addWidget(aControl, aRow, 1, 1, 2);
  };
  fMeteoBox = AddRow(mg, 0, {"Meteo", toCapital}, new QComboBox(fMainGroup), {}, QStringLiteral("MeteoCBox"));
  spanned(mg, fMeteoBox, 0);
  UseMeteoItemDrawing(fMeteoBox, kMeteoFileComboCols);
  fMetOpen = new QPushButton(fMainGroup);
  fMetOpen->setObjectName(QStringLiteral("MetOpenBtn"));
  mg->addWidget(fMetOpen, 0, 3);
  // The module's row: its manufacturer, then the model in the unit's column.
  fManufBox = AddRow(mg, 1, {"PVModule", toCapital}, new QComboBox(fMainGroup), {}, QStringLiteral("ManufComboB"));
  fModuleBox = new QComboBox(fMainGroup);
  fModuleBox->setObjectName(QStringLiteral("PVModuleComboB"));
  // The modules drop down in the list's columns under their titles, as the choosers show them; the closed box
  // shows the model. The box and its view share the view's rows.
  fModuleView = new TColumnListBox(fModuleBox);
  fModuleView->setObjectName(QStringLiteral("PVModuleStringGrid"));
  fModuleBox->setModel(fModuleView->model());
  fModuleBox->setView(fModuleView);
  fModuleBox->setModelColumn(kVoltOptModelColumn);
  fModuleOpen = new QPushButton(fMainGroup);
  fModuleOpen->setObjectName(QStringLiteral("ModuleOpenBtn"));
  mg->addWidget(fModuleBox, 1, 2);
  mg->addWidget(fModuleOpen, 1, 3);
  mg->setColumnStretch(1, 1);
  mg->setColumnStretch(2, 2);
  main->addWidget(fMainGroup);

  auto* row = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  // A row of a group's grid whose edit has its up and down buttons in the unit's column.
  const auto editLine = [this](QGridLayout* aGrid, int aRow, const char* aCaption, const char* aEditName, int aUpDown,
                               const char* aName) {
    auto* parent = aGrid->parentWidget();
    QLineEdit* edit = AddEditRow(aGrid, aRow, {aCaption, toCapital}, {}, QLatin1String(aEditName), kVOEditDigits);
    const QString name = QLatin1String(aName);
    fUp[static_cast<size_t>(aUpDown)] = VOArrow(parent, name + QStringLiteral("Up"), Qt::UpArrow);
    fDown[static_cast<size_t>(aUpDown)] = VOArrow(parent, name + QStringLiteral("Down"), Qt::DownArrow);
    auto* arrows = new QHBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(fUp[static_cast<size_t>(aUpDown)]);
    arrows->addWidget(fDown[static_cast<size_t>(aUpDown)]);
    aGrid->addLayout(arrows, aRow, 2);
    return edit;
  };
  fOrientGroup = new QGroupBox(this);
  fOrientGroup->setObjectName(QStringLiteral("OrientationGroupBox"));
  auto* og = new QGridLayout(fOrientGroup);
  fTilt = editLine(og, 0, "Tilt", "TiltEdit", 0, "TiltUpDown");
  fAzim = editLine(og, 1, "Azimuth", "AzimEdit", 1, "AzimUpDown");
  fArrayGroup = new QGroupBox(this);
  fArrayGroup->setObjectName(QStringLiteral("ArrayGroupB"));
  auto* ag = new QGridLayout(fArrayGroup);
  fNSerie = editLine(ag, 0, "NbModInSeries", "NModSerieEdit", 2, "NModSerieUpDown");
  fNParall = editLine(ag, 1, "NbModInParal", "NModParallEdit", 3, "NModParallUpDown");
  auto* orientAndArray = new QHBoxLayout;
  orientAndArray->addWidget(fOrientGroup);
  orientAndArray->addWidget(fArrayGroup);
  left->addLayout(orientAndArray);

  fWiringGroup = new QGroupBox(this);
  fWiringGroup->setObjectName(QStringLiteral("WiringGroupB"));
  auto* wg = new QGridLayout(fWiringGroup);
  fWireLength = AddEditRow(wg, 0, {"WireLength", toCapital}, uim, QStringLiteral("WirelengthEdit"), kVOEditDigits);
  fWireSect = AddRow(wg, 1, {"WireSection_Short", toCapital}, new QComboBox(fWiringGroup), {},
                     QStringLiteral("WireSectComboB"));
  spanned(wg, fWireSect, 1);
  fResValue = AddRow(wg, 2, {"Resistance", toCapital, QStringLiteral(":")}, new QLabel(fWiringGroup), {},
                     QStringLiteral("ResistanceVLabel"));
  spanned(wg, fResValue, 2);
  fDiodeGroup = new QGroupBox(this);
  fDiodeGroup->setObjectName(QStringLiteral("DiodeGroupB"));
  auto* dg = new QGridLayout(fDiodeGroup);
  fVDiode = AddEditRow(dg, 0, {"VoltageDrop", toCapital}, uiV, QStringLiteral("VDiodeEdit"), kVOEditDigits);
  dg->setRowStretch(1, 1);
  auto* wiringAndDiode = new QHBoxLayout;
  wiringAndDiode->addWidget(fWiringGroup);
  wiringAndDiode->addWidget(fDiodeGroup);
  left->addLayout(wiringAndDiode);

  fShowGroup = new QGroupBox(this);
  fShowGroup->setObjectName(QStringLiteral("ShowGroupB"));
  auto* sg = new QGridLayout(fShowGroup);
  fShowArray = new QCheckBox(fShowGroup);
  fShowArray->setObjectName(QStringLiteral("ShowArrayCheckB"));
  fShowRes = new QCheckBox(fShowGroup);
  fShowRes->setObjectName(QStringLiteral("ShowResCheckB"));
  sg->addWidget(fShowArray, 0, 0, 1, 2);
  sg->addWidget(fShowRes, 1, 0, 1, 2);
  fPeriodGroup = new QGroupBox(fShowGroup);
  fPeriodGroup->setObjectName(QStringLiteral("OptimizationForGroupB"));
  auto* pg = new QVBoxLayout(fPeriodGroup);
  static const char* const kSeasonNames[] = {"ShowYearCheckB", "ShowSummerCheckB", "ShowWinterCheckB"};
  for (size_t i = 0; i < 3; ++i) {
    fSeason[i] = new QCheckBox(fPeriodGroup);
    fSeason[i]->setObjectName(QLatin1String(kSeasonNames[i]));
    pg->addWidget(fSeason[i]);
  }
  fUnitGroup = new QGroupBox(fShowGroup);
  fUnitGroup->setObjectName(QStringLiteral("ValuesRadioG"));
  auto* ul = new QVBoxLayout(fUnitGroup);
  fUnit = new QButtonGroup(fUnitGroup);
  for (int i = 0; i < 2; ++i) {
    auto* b = new QRadioButton(fUnitGroup);
    fUnit->addButton(b, i + 1);
    ul->addWidget(b);
    fUnitButtons[static_cast<size_t>(i)] = b;
  }
  sg->addWidget(fPeriodGroup, 2, 0);
  sg->addWidget(fUnitGroup, 2, 1);
  left->addWidget(fShowGroup);
  left->addStretch(1);
  row->addLayout(left);

  fView = new TPlotView(this, fPlot.get());
  fView->setObjectName(QStringLiteral("OptimisImage"));
  // The upper end of the y axis: the plot places the button beside its axis after each drawing.
  fPlot->ScaleUpDownBits = 1 << 1;
  fScaleY = new TScaleUpDown(fView, Qt::Vertical, [this](bool aUp) { OnClickScaleY(aUp); });
  fScaleY->setObjectName(QStringLiteral("ScaleYUpDown"));
  fScaleY->hide();
  fView->Drawn = [this] { PlaceScaleUpDowns(fPlot.get(), {nullptr, fScaleY, nullptr, nullptr, nullptr, nullptr, nullptr}); };
  row->addWidget(fView, 1);
  main->addLayout(row, 1);

  AddButtonRow(main, brClose);
  fPrint = ButtonRow()->AddButton(QStringLiteral("PrintBtn"), {"Print", toCapital}, [this] { OnClickPrint(); });
  fClose = ButtonRow()->Button(brClose);
  setTabOrder(fPrint, fClose);  // the keyboard goes along the row as it shows

  connect(fMetOpen, &QPushButton::clicked, this, [this] { OnClickOpenMet(); });
  connect(fModuleOpen, &QPushButton::clicked, this, [this] { OnClickOpenPVModule(); });
  connect(fMeteoBox, qOverload<int>(&QComboBox::activated), this, [this](int i) { OnChooseMeteo(i); });
  connect(fManufBox, qOverload<int>(&QComboBox::activated), this, [this](int i) { OnChooseManufacturer(i); });
  connect(fModuleBox, qOverload<int>(&QComboBox::activated), this, [this](int i) { OnChooseModule(i); });
  TransferController().OnVariableChanged = [this] {
    const QWidget* s = TransferController().ActualSender();
    const TVoltOptSender sender = s == fShowArray   ? TVoltOptSender::vsShowArray
                                  : s == fShowRes   ? TVoltOptSender::vsShowRes
                                  : s == fSeason[0] ? TVoltOptSender::vsYear
                                  : s == fSeason[1] ? TVoltOptSender::vsSummer
                                  : s == fSeason[2] ? TVoltOptSender::vsWinter
                                                    : TVoltOptSender::vsOther;
    StoreVariables(sender);
  };
}

TVoltageOptimiseForm::~TVoltageOptimiseForm() {
  // The view draws the plot: it goes first.
  delete fView;
  // The drop-down outlives the rows it shows (it goes with the widgets): it lets them go first.
  const QSignalBlocker block(fModuleBox);
  fModuleView->SetColBox(nullptr);
}

int TVoltageOptimiseForm::RowOfElement(const QComboBox* aBox, int aNo) {
  if (aNo <= 0) return -1;
  for (int r = 0; r < aBox->count(); ++r)
    if (aBox->itemData(r, kVONoRole).toInt() == aNo) return r;
  return -1;
}

void TVoltageOptimiseForm::FillMeteoBox() {
  const QSignalBlocker block(fMeteoBox);
  fMeteoBox->clear();
  if (TListeObjetsPV* list = VOMeteoList()) {
    VOAddEntries(fMeteoBox, VoltOptMeteoEntries(*list));
    // The list drops down in the meteo list's columns.
    for (int r = 0; r < fMeteoBox->count(); ++r)
      fMeteoBox->setItemData(r, MeteoListLine(*list, fMeteoBox->itemData(r, kVONoRole).toInt()), kMeteoLineRole);
  }
}

void TVoltageOptimiseForm::FillModuleBoxes(std::string aManuf) {
  TListeObjetsPV* list = VOModuleList();
  fModules = list != nullptr ? VoltOptModuleEntries(*list) : std::vector<TVoltOptEntry>{};
  fModuleColumns = list != nullptr ? VoltOptModuleColumns(*list) : TListColBox{};
  {
    const QSignalBlocker block(fManufBox);
    fManufBox->clear();
    // The whole list first, its name marked as the choosers mark it so that it stands apart from the makers.
    fManufBox->addItem(QString::fromStdString(TListeComposants::FixedEntry("AllManufacturers")), QString());
    for (const std::string& m : VoltOptManufacturers(fModules))
      fManufBox->addItem(QString::fromStdString(m), QString::fromStdString(m));
    const int at = aManuf.empty() ? 0 : fManufBox->findData(QString::fromStdString(aManuf), Qt::UserRole,
                                                             Qt::MatchFixedString);
    fManufBox->setCurrentIndex(std::max(at, 0));
  }
  FillModuleBox();
}

void TVoltageOptimiseForm::FillModuleBox() {
  const std::string manuf = fManufBox->currentData().toString().toStdString();
  const std::vector<TVoltOptEntry> offered = VoltOptModulesOf(fModules, manuf);
  const QSignalBlocker block(fModuleBox);
  fShownModules = VoltOptColumnsOf(fModuleColumns, offered);
  fModuleView->SetColBox(&fShownModules);
  // The lines carry their element and file as the meteo box's do, read from the model's column.
  QAbstractItemModel* rows = fModuleView->model();
  for (int r = 0; r < rows->rowCount(); ++r) {
    const int no = fModuleView->ObjectOfRow(r);
    const auto e = std::find_if(offered.begin(), offered.end(), [no](const TVoltOptEntry& x) { return x.No == no; });
    const QModelIndex i = rows->index(r, kVoltOptModelColumn);
    rows->setData(i, no, kVONoRole);
    rows->setData(i, e != offered.end() ? QString::fromStdString(e->Path) : QString(), kVOPathRole);
  }
  // The pop-up wide enough for its columns.
  int width = 0;
  for (int c = 0; c < rows->columnCount(); ++c) width += fModuleView->header()->sectionSize(c);
  fModuleView->setMinimumWidth(std::min(width + fModuleView->verticalScrollBar()->sizeHint().width(), 1000));
  fModuleBox->setCurrentIndex(RowOfElement(fModuleBox, fModuleNo));
}

void TVoltageOptimiseForm::OnExecute() {
  // The meteo file and the module chosen last (the third module of the list the first time), else the first.
  FillMeteoBox();
  const TListeObjetsPV* meteos = VOMeteoList();
  const int meteoRow = meteos == nullptr ? -1
                                         : RowOfElement(fMeteoBox, VoltOptStartElement(VoltOptMeteoEntries(*meteos),
                                                                                       InitVar ? InitVar->LastMeteo : 0, 0));
  // At opening a file that cannot be read leaves the tool without it, silently: nothing was asked yet.
  if (meteoRow >= 0) {
    fMeteoBox->setCurrentIndex(meteoRow);
    (void)LoadChosen(fMeteoBox, meteoRow, true, false);
  }
  FillModuleBoxes({});
  const int last = InitVar && InitVar->LastPVModule > 0 ? InitVar->LastPVModule : kVODefaultModule;
  const int moduleNo = VoltOptStartElement(fModules, last, kVODefaultModule);
  const auto at = std::find_if(fModules.begin(), fModules.end(), [moduleNo](const TVoltOptEntry& e) { return e.No == moduleNo; });
  if (at != fModules.end()) {
    // The module's maker chosen, as the list shows a module among its maker's.
    FillModuleBoxes(at->Manuf);
    const int r = RowOfElement(fModuleBox, moduleNo);
    fModuleBox->setCurrentIndex(r);
    (void)LoadChosen(fModuleBox, r, false, false);
  }
  {
    const QSignalBlocker block(fWireSect);
    fWireSect->clear();
    for (const double s : kVoltOptSections)
      fWireSect->addItem(QString::fromStdString(ReStrN(s, s < 2 || s == 2.5 ? 1 : 0)) + QStringLiteral(" mm²"));
  }
  TTransferController& tc = TransferController();
  TVoltageOptimiseSession& s = fSession;
  tc.AttachUpDown(
      tc.AddRecAngle(kVOTiltId, 6, 1, 0, 90, [&s] { return s.TiltPl; }, [&s](double v) { s.TiltPl = v; }, fTilt),
      fUp[0], fDown[0], kVOUpDownSteps[0]);
  tc.AttachUpDown(
      tc.AddRecAngle(kVOAzimId, 6, 1, -180, 180, [&s] { return s.AzimPl; }, [&s](double v) { s.AzimPl = v; }, fAzim),
      fUp[1], fDown[1], kVOUpDownSteps[1]);
  tc.AttachUpDown(tc.AddRecInt(kVOSerieId, 1, 100, s.NPSerie, fNSerie), fUp[2], fDown[2], kVOUpDownSteps[2]);
  tc.AttachUpDown(tc.AddRecInt(kVOParallId, 1, 100, s.NPParall, fNParall), fUp[3], fDown[3], kVOUpDownSteps[3]);
  // A wire of negative length would give a negative resistance, and power gained in the wire: the length is
  // positive (up to 100 km of wire).
  tc.AddRecReal(kVOLengthId, 8, 0, 0, 100000, 1, s.WireLength, fWireLength);
  tc.AddRecReal(kVODiodeId, 8, 2, 0, 2, 1, s.VDiode, fVDiode);
  tc.AddRecInt(kVOSectId, s.NoWire, fWireSect);
  tc.AddRecBoolean(kVOShowArrayId, s.ShowArray, fShowArray);
  tc.AddRecBoolean(kVOShowResId, s.ShowRes, fShowRes);
  for (int i = 0; i < 3; ++i) tc.AddRecBoolean(kVOYearId + i, s.ShowSeason[static_cast<size_t>(i)], fSeason[static_cast<size_t>(i)]);
  tc.AddRecInt(kVOUnitId, s.ShowUnit, fUnitGroup, fUnit);
  StoreVariables(TVoltOptSender::vsNone);
}

bool TVoltageOptimiseForm::LoadChosen(QComboBox* aBox, int aIndex, bool aMeteo, bool aTell) {
  if (aIndex < 0 || aIndex >= aBox->count()) return false;
  const std::string path = aBox->itemData(aIndex, kVOPathRole).toString().toStdString();
  const int no = aBox->itemData(aIndex, kVONoRole).toInt();
  const void* before = aMeteo ? static_cast<const void*>(fSession.Meteo()) : static_cast<const void*>(fSession.Module());
  tErrorRec r;
  if (aMeteo) {
    r = fSession.LoadMeteo(path);
  } else if (TListeObjetsPV* list = VOModuleList(); list != nullptr && no > 0) {
    // Through the list: a module of the database has no file of its own.
    r = fSession.LoadModule(*list, no);
  } else {
    r = fSession.LoadModule(path);
  }
  const void* after = aMeteo ? static_cast<const void*>(fSession.Meteo()) : static_cast<const void*>(fSession.Module());
  if (after != before && after != nullptr) {
    (aMeteo ? fMeteoNo : fModuleNo) = no;
    if (aMeteo) fMeteoPath = path;
    // The user's choice: the next opening of the tool, and the other choosers, start from it.
    if (InitVar && no > 0 && aTell) (aMeteo ? InitVar->LastMeteo : InitVar->LastPVModule) = no;
    return true;
  }
  // The curves stay those of the file read before: the box says so again, and the user is told why.
  {
    const QSignalBlocker quiet(aBox);
    int shown = RowOfElement(aBox, aMeteo ? fMeteoNo : fModuleNo);
    if (aMeteo && shown < 0 && !fMeteoPath.empty())
      shown = aBox->findData(QString::fromStdString(fMeteoPath), kVOPathRole);
    aBox->setCurrentIndex(shown);
  }
  if (aTell && Tell) {
    const std::string why = r.EMessage.empty() ? (path.empty() ? aBox->itemText(aIndex).toStdString() : path) : r.EMessage;
    Tell(UiText("Error", toCapital), QString::fromStdString(why));
  }
  return false;
}

void TVoltageOptimiseForm::OnChooseMeteo(int aIndex) {
  if (TransferController().RestoreVariables() != 0) return;
  (void)LoadChosen(fMeteoBox, aIndex, true, true);
  StoreVariables(TVoltOptSender::vsOther);
}

void TVoltageOptimiseForm::OnChooseManufacturer(int /*aIndex*/) {
  if (TransferController().RestoreVariables() != 0) return;
  FillModuleBox();
  // A maker without the module drawn from: its first module is taken.
  if (fModuleBox->currentIndex() < 0 && fModuleBox->count() > 0) {
    fModuleBox->setCurrentIndex(0);
    (void)LoadChosen(fModuleBox, 0, false, true);
  }
  StoreVariables(TVoltOptSender::vsOther);
}

void TVoltageOptimiseForm::OnChooseModule(int aIndex) {
  if (TransferController().RestoreVariables() != 0) return;
  (void)LoadChosen(fModuleBox, aIndex, false, true);
  StoreVariables(TVoltOptSender::vsOther);
}

void TVoltageOptimiseForm::OnClickOpenMet() {
  if (TransferController().RestoreVariables() != 0) return;
  int row = fMeteoBox->currentIndex();
  if (row < 0 && InitVar) row = RowOfElement(fMeteoBox, InitVar->LastMeteo);
  if (row < 0 || !OpenMeteoFile) return;
  const std::string path = fMeteoBox->itemData(row, kVOPathRole).toString().toStdString();
  if (path.empty()) return;
  const TListeObjetsPV* meteos = DatabaseListOfType(pvMeteo);
  const int countBefore = meteos != nullptr ? meteos->Count() : 0;
  OpenMeteoFile(path);
  meteos = DatabaseListOfType(pvMeteo);
  if (FichExiste(path) && (meteos != nullptr ? meteos->Count() : 0) == countBefore) {
    StoreVariables(TVoltOptSender::vsOther);
    return;
  }
  // The file went (deleted in the meteo window) or the list changed (a file added there): the list is read again
  // and the box takes the line that now stands where it stood, or the last one.
  if (TListeObjetsPV* list = DatabaseListOfType(pvMeteo)) list->FreeAll();
  FillMeteoBox();
  if (fMeteoBox->count() > 0) {
    const int r = std::min(row, fMeteoBox->count() - 1);
    fMeteoBox->setCurrentIndex(r);
    (void)LoadChosen(fMeteoBox, r, true, true);
  }
  StoreVariables(TVoltOptSender::vsOther);
}

void TVoltageOptimiseForm::OnClickOpenPVModule() {
  TPVModule* m = fSession.EditableModule();
  if (m == nullptr || !EditModule || TransferController().RestoreVariables() != 0) return;
  const int result = EditModule(*m);
  if (result == 13 || result == 14) {
    // Saved: the list holds the file now (a new one under another name), and the box shows it among its maker's.
    TListeObjetsPV* list = VOModuleList();
    if (list != nullptr) {
      const int no = list->AddToList(m);
      if (no > 0) {
        fModuleNo = no;
        if (InitVar) InitVar->LastPVModule = no;
      }
    }
    FillModuleBoxes(fManufBox->currentData().toString().toStdString());
  }
  fSession.ModuleEdited();
  StoreVariables(TVoltOptSender::vsOther);
}

void TVoltageOptimiseForm::OnClickPrint() {
  if (TransferController().RestoreVariables() != 0 || !fSession.Computed || !RunPreview) return;
  TPrint print("VoltageOptimization");
  const TVoltageOptimiseSession& s = fSession;
  TContentPrint printable("VoltageOptimization", UiText("OperVoltOptimizationTool", toCapital).toStdString(), {},
                          [&s](const TPrintOptions&) { return s.ReportPage(); });
  print.AddPrintObject(&printable, {});
  try {
    RunPreview(print);
  } catch (const std::exception& e) {
    // Told and logged: the tool stays as it was.
    const std::string text = std::string("PrintPreviewForm: ") + e.what();
    WriteLogMsg(text, "TVoltageOptimiseForm", "OnClickPrint", ltErr);
    if (Tell) Tell(UiText("Error", toCapital), QString::fromStdString(text));
  }
}

void TVoltageOptimiseForm::OnClickScaleY(bool aUp) {
  if (fPlot->AxeY == nullptr || fPlot->NPaint < 1) return;
  StepPumpScale(*fPlot, fSession.Scale, 1, aUp);
  fPlot->Content = fSession.Content();
  fView->Invalidate();
}

void TVoltageOptimiseForm::StoreVariables(TVoltOptSender aSender) {
  fSession.Refresh(aSender);
  fResValue->setText(QString::fromStdString(fSession.ResistanceText()));
  fPlot->Content = fSession.Content();
  fView->Invalidate();
  fPrint->setEnabled(fSession.Computed);
  fModuleOpen->setEnabled(fSession.Module() != nullptr);
  fMetOpen->setEnabled(fMeteoBox->count() > 0);
  TransferController().StoreVariables();
}

void TVoltageOptimiseForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("OperVoltOptimizationTool", toCapital));
  fInfo->setText(UiText("OperVoltageOptimizationToolInfo", toCapital));
  fMainGroup->setTitle(UiText("LocationAndPVArray", toCapital));
  fMetOpen->setText(UiText("Open", toCapital));
  fModuleOpen->setText(UiText("Open", toCapital));
  fOrientGroup->setTitle(UiText("Orientation", toCapital));
  fArrayGroup->setTitle(UiText("PVArray", toCapital));
  fWiringGroup->setTitle(UiText("WiringResistance", toCapital));
  fDiodeGroup->setTitle(UiText("ProtectionByDiode", toCapital));
  fShowGroup->setTitle(UiText("Show", toCapital));
  fShowArray->setText(UiText("ArrayOutput", toCapital));
  fShowRes->setText(UiText("AfterWiringResistanceLoss", toCapital));
  fPeriodGroup->setTitle(UiText("OptimizationFor", toCapital));
  fSeason[0]->setText(UiText("Year", toCapital));
  fSeason[1]->setText(UiText("Summer", toCapital));
  fSeason[2]->setText(UiText("Winter", toCapital));
  fUnitGroup->setTitle(UiText("Values", toCapital));
  fUnitButtons[0]->setText(UiText("AveragePower", toCapital) + QStringLiteral(" ") +
                           QString::fromStdString(TUnits::UName(uiW)));
  fUnitButtons[1]->setText(UiText("MaxValuePercentage", toCapital));
  fScaleY->setToolTip(UiText("YScaling", toCapital));
}

double ExecuteVoltageOptimisation(QWidget* aParent) {
  TVoltageOptimiseForm dlg(aParent);
  dlg.Execute();
  return dlg.OptimVoltage();
}

}  // namespace tarvik::ui
