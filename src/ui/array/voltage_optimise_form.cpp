/*
 * Runs the dialog for studying a fixed operating voltage, with the settings and results held in
 * the session and the controls bound to it through the transfer controller. A change in a bound
 * control reaches StoreVariables with the identity of its sender; the session recomputes, and the
 * resistance text, the plot and the controls are then brought up to date from it. The meteo and
 * module boxes are not bound: their handlers take the typed values, load the file into the session
 * and end in the same StoreVariables. OnExecute fills the lists, loads the first files and binds
 * the controls before the first refresh.
 */
#include "ui/array/voltage_optimise_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "base/databases/database_list.h"
#include "base/databases/database_lists.h"
#include "base/objects/obj_pv_types.h"
#include "plot/content/curve_set_plot.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/ui_text.h"
#include "util/files/file_utils.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

// Ids 114 and 115 are taken although they have no name here: OnExecute gives them to summer and
// winter as kVOYearId + 1 and + 2. A new control must not reuse them.
constexpr int kVOTiltId = 101, kVOAzimId = 102, kVOSerieId = 103, kVOParallId = 104, kVOLengthId = 105,
              kVODiodeId = 106, kVOSectId = 107, kVOShowArrayId = 111, kVOShowResId = 112, kVOYearId = 113,
              kVOUnitId = 116;

QLineEdit* VOEdit(QWidget* aParent, const char* aName) {
  auto* e = new QLineEdit(aParent);
  e->setObjectName(QLatin1String(aName));
  e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("000000000")));
  return e;
}

}  // namespace

// Creates the controls without texts or values: SetTextLanguage writes the texts, OnExecute fills
// the lists and binds the values. fPlot is made in the initializer list with empty content,
// because the view created further down takes a plain pointer to it.
TVoltageOptimiseForm::TVoltageOptimiseForm(QWidget* aParent)
    : TFormAnc(aParent, QStringLiteral("VoltageOptimiseForm")),
      fPlot(std::make_unique<TCurveSetPlot>(TCurveSetContent{}, tPlotMode::pmImage)) {
  setObjectName(QStringLiteral("VoltageOptimiseForm"));
  Tell = [this](const QString& aCaption, const QString& aText) { QMessageBox::warning(this, aCaption, aText); };
  SetHelpScreen(kVoltageOptimiseHelpTopic);
  setMinimumSize(1000, 640);
  auto* main = new QVBoxLayout(this);
  fInfo = new QLabel(this);
  fInfo->setWordWrap(true);
  main->addWidget(fInfo);
  auto* row = new QHBoxLayout;
  auto* g = new QGridLayout;
  int r = 0;
  // Puts a new label and its control on the current grid row, then moves r on. The label is
  // returned through bLabel so that SetTextLanguage can write it later.
  auto pair = [&](QLabel*& bLabel, QWidget* aControl) {
    bLabel = new QLabel(this);
    g->addWidget(bLabel, r, 0);
    g->addWidget(aControl, r++, 1);
  };
  fMeteoBox = new QComboBox(this);
  fMeteoBox->setObjectName(QStringLiteral("MeteoCBox"));
  pair(fMeteoLabel, fMeteoBox);
  fModuleBox = new QComboBox(this);
  fModuleBox->setObjectName(QStringLiteral("PVModuleComboB"));
  pair(fModuleLabel, fModuleBox);
  fTilt = VOEdit(this, "TiltEdit");
  pair(fTiltLabel, fTilt);
  fAzim = VOEdit(this, "AzimEdit");
  pair(fAzimLabel, fAzim);
  fNSerie = VOEdit(this, "NModSerieEdit");
  pair(fSerieLabel, fNSerie);
  fNParall = VOEdit(this, "NModParallEdit");
  pair(fParallLabel, fNParall);
  fWireLength = VOEdit(this, "WirelengthEdit");
  pair(fWireLengthLabel, fWireLength);
  fWireSect = new QComboBox(this);
  fWireSect->setObjectName(QStringLiteral("WireSectComboB"));
  pair(fWireSectLabel, fWireSect);
  fResValue = new QLabel(this);
  fResValue->setObjectName(QStringLiteral("ResistanceVLabel"));
  pair(fResLabel, fResValue);
  fVDiode = VOEdit(this, "VDiodeEdit");
  pair(fDiodeLabel, fVDiode);
  fShowArray = new QCheckBox(this);
  fShowArray->setObjectName(QStringLiteral("ShowArrayCheckB"));
  fShowRes = new QCheckBox(this);
  fShowRes->setObjectName(QStringLiteral("ShowResCheckB"));
  g->addWidget(fShowArray, r++, 0, 1, 2);
  g->addWidget(fShowRes, r++, 0, 1, 2);
  static const char* const kSeasonNames[] = {"ShowYearCheckB", "ShowSummerCheckB", "ShowWinterCheckB"};
  for (size_t i = 0; i < 3; ++i) {
    fSeason[i] = new QCheckBox(this);
    fSeason[i]->setObjectName(QLatin1String(kSeasonNames[i]));
    g->addWidget(fSeason[i], r++, 0, 1, 2);
  }
  fUnitFrame = new QWidget(this);
  auto* ul = new QVBoxLayout(fUnitFrame);
  ul->setContentsMargins(0, 0, 0, 0);
  fUnit = new QButtonGroup(fUnitFrame);
  for (int i = 0; i < 2; ++i) {
    auto* b = new QRadioButton(fUnitFrame);
    // The button ids are 1 and 2, the values of the session's ShowUnit (1 for W, 2 for % of the
    // maximum), since the group is bound to that field.
    fUnit->addButton(b, i + 1);
    ul->addWidget(b);
    fUnitButtons[static_cast<size_t>(i)] = b;
  }
  g->addWidget(fUnitFrame, r++, 0, 1, 2);
  g->setRowStretch(r, 1);
  row->addLayout(g);
  fView = new TPlotView(this, fPlot.get());
  fView->setObjectName(QStringLiteral("OptimisImage"));
  row->addWidget(fView, 1);
  main->addLayout(row, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  fClose = new QPushButton(this);
  fClose->setObjectName(QStringLiteral("CloseBtn"));
  bottom->addWidget(fClose);
  main->addLayout(bottom);
  connect(fClose, &QPushButton::clicked, this, [this] { OnClickClose(); });
  // Qt emits activated for a choice by the user only, so the setCurrentIndex calls in OnExecute
  // and LoadChosen do not load a file through these handlers.
  connect(fMeteoBox, qOverload<int>(&QComboBox::activated), this, [this](int i) { OnChooseMeteo(i); });
  connect(fModuleBox, qOverload<int>(&QComboBox::activated), this, [this](int i) { OnChooseModule(i); });
  // The session needs to know which box was changed, as the period ticked last is the one that
  // stays when both kinds of curves are shown. Controls without a say in this are passed on as
  // vsOther.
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

// Left to Qt, the view would be deleted with the other children by the QWidget base, after the
// member fPlot is gone. A child deleted here leaves its parent's list, so it is not deleted twice.
TVoltageOptimiseForm::~TVoltageOptimiseForm() {
  // The view draws the plot: it goes first.
  delete fView;
}

// Fills a box with the files of one database type, the name as the text and the full path as the
// item's data. Entries without a name are skipped, so a line's index can differ from the file
// number in the database list; the path must be read from the item, not looked up by index.
void TVoltageOptimiseForm::FillList(QComboBox* aBox, int aKind) {
  const QSignalBlocker block(aBox);
  aBox->clear();
  const auto kind = static_cast<tObjPVType>(aKind);
  TListeObjetsPV* list = DatabaseListOfType(kind);
  // The meteo list is made on demand; a list no dialog has used yet is filled now.
  if (list == nullptr) list = CreateDatabaseListOfType(nullptr, kind, true, false);
  if (list != nullptr && list->Count() == 0) list->SetListeTriee(1, 0);
  if (list != nullptr) {
    for (int i = 0; i < list->Count(); ++i) {
      const std::string name = list->GetNomFByFileNo(i);
      if (name.empty()) continue;
      aBox->addItem(QString::fromStdString(name), QString::fromStdString(AddChemin(list->GetCheminByFileNo(i), name)));
    }
  }
}

void TVoltageOptimiseForm::OnExecute() {
  FillList(fMeteoBox, pvMeteo);
  FillList(fModuleBox, pvModule);
  // At opening a first file that cannot be read leaves the tool without it, silently: nothing was asked yet.
  if (fMeteoBox->count() > 0) {
    fMeteoBox->setCurrentIndex(0);
    (void)LoadChosen(fMeteoBox, 0, true, false);
  }
  if (fModuleBox->count() > 0) {
    fModuleBox->setCurrentIndex(0);
    (void)LoadChosen(fModuleBox, 0, false, false);
  }
  {
    // The lines follow the order of kVoltOptSections, because NoWire is the one-based place in
    // that table: its initial 2 is 2.5 mm². Only 1.5 and 2.5 get a decimal, the others read as "4
    // mm²" or "16 mm²".
    const QSignalBlocker block(fWireSect);
    for (const double s : kVoltOptSections)
      fWireSect->addItem(QString::fromStdString(ReStrN(s, s < 2 || s == 2.5 ? 1 : 0)) + QStringLiteral(" mm²"));
  }
  TTransferController& tc = TransferController();
  // The bindings keep references to the session's fields. They stay valid after this method
  // returns because s names the member fSession, not a local object.
  TVoltageOptimiseSession& s = fSession;
  tc.AddRecAngle(kVOTiltId, 6, 1, 0, 90, [&s] { return s.TiltPl; }, [&s](double v) { s.TiltPl = v; }, fTilt);
  tc.AddRecAngle(kVOAzimId, 6, 1, -180, 180, [&s] { return s.AzimPl; }, [&s](double v) { s.AzimPl = v; }, fAzim);
  tc.AddRecInt(kVOSerieId, 1, 100, s.NPSerie, fNSerie);
  tc.AddRecInt(kVOParallId, 1, 100, s.NPParall, fNParall);
  tc.AddRecReal(kVOLengthId, 8, 0, 0, 0, 1, s.WireLength, fWireLength);
  tc.AddRecReal(kVODiodeId, 8, 2, 0, 2, 1, s.VDiode, fVDiode);
  tc.AddRecInt(kVOSectId, s.NoWire, fWireSect);
  tc.AddRecBoolean(kVOShowArrayId, s.ShowArray, fShowArray);
  tc.AddRecBoolean(kVOShowResId, s.ShowRes, fShowRes);
  // Year, summer and winter take the ids 113, 114 and 115, in the order of ShowSeason and fSeason.
  for (int i = 0; i < 3; ++i) tc.AddRecBoolean(kVOYearId + i, s.ShowSeason[static_cast<size_t>(i)], fSeason[static_cast<size_t>(i)]);
  tc.AddRecInt(kVOUnitId, s.ShowUnit, fUnitFrame, fUnit);
  // With vsNone no period is given preference, so the initial choice of periods is shown as the
  // session holds it.
  StoreVariables(TVoltOptSender::vsNone);
}

// Loads the file of one line into the session and tells by the result whether the curves now come
// from it. On failure the session still holds its former object, and the box goes back to that
// object's line.
bool TVoltageOptimiseForm::LoadChosen(QComboBox* aBox, int aIndex, bool aMeteo, bool aTell) {
  const std::string path = aBox->itemData(aIndex).toString().toStdString();
  const void* before = aMeteo ? static_cast<const void*>(fSession.Meteo()) : static_cast<const void*>(fSession.Module());
  const tErrorRec r = aMeteo ? fSession.LoadMeteo(path) : fSession.LoadModule(path);
  const void* after = aMeteo ? static_cast<const void*>(fSession.Meteo()) : static_cast<const void*>(fSession.Module());
  int& shown = aMeteo ? fMeteoShown : fModuleShown;
  // Success is read from the pointer, not from the error record: the session replaces its object
  // only when the file gave one of the right type without a fatal error. The former object is
  // still alive while the new one is read, so the two addresses differ. A result with a non-fatal
  // error therefore counts as loaded.
  if (after != before && after != nullptr) {
    shown = aIndex;
    return true;
  }
  // The curves stay those of the file read before: the box says so again, and the user is told why.
  {
    const QSignalBlocker quiet(aBox);
    // Before a first successful load shown is -1, which leaves the box with no line selected.
    aBox->setCurrentIndex(shown);
  }
  if (aTell && Tell) {
    // An error without a message of its own is told by the path of the file.
    const std::string why = r.EMessage.empty() ? path : r.EMessage;
    Tell(UiText("Error", toCapital), QString::fromStdString(why));
  }
  return false;
}

// Values still being typed are taken into the session first, so that the curves of the new file
// are computed with them. A nonzero answer from RestoreVariables ends the change before the file
// is read.
void TVoltageOptimiseForm::OnChooseMeteo(int aIndex) {
  if (TransferController().RestoreVariables() != 0) return;
  (void)LoadChosen(fMeteoBox, aIndex, true, true);
  StoreVariables(TVoltOptSender::vsOther);
}

void TVoltageOptimiseForm::OnChooseModule(int aIndex) {
  if (TransferController().RestoreVariables() != 0) return;
  (void)LoadChosen(fModuleBox, aIndex, false, true);
  // Runs after a failed load too, since RestoreVariables may have brought new values that the
  // curves must follow.
  StoreVariables(TVoltOptSender::vsOther);
}

// The session comes first because its refresh can change bound values: it limits the section
// number and switches periods off. The controller's StoreVariables comes last, so that the
// controls show the values as adjusted.
void TVoltageOptimiseForm::StoreVariables(TVoltOptSender aSender) {
  fSession.Refresh(aSender);
  fResValue->setText(QString::fromStdString(fSession.ResistanceText()));
  // The content is an empty set when the session could not compute, so curves of earlier settings
  // do not stay on the plot.
  fPlot->Content = fSession.Content();
  fView->Invalidate();
  TransferController().StoreVariables();
}

void TVoltageOptimiseForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("OperVoltOptimizationTool", toCapital));
  fInfo->setText(UiText("OperVoltageOptimizationToolInfo", toCapital));
  fMeteoLabel->setText(UiText("Meteo", toCapital));
  fModuleLabel->setText(UiText("PVModule", toCapital));
  fTiltLabel->setText(UiText("Tilt", toCapital));
  fAzimLabel->setText(UiText("Azimuth", toCapital));
  fSerieLabel->setText(UiText("NbModInSeries", toCapital));
  fParallLabel->setText(UiText("NbModInParal", toCapital));
  fWireLengthLabel->setText(UiText("WireLength", toCapital) + QStringLiteral(" [m]"));
  fWireSectLabel->setText(UiText("WireSection_Short", toCapital));
  fResLabel->setText(UiText("Resistance", toCapital) + QStringLiteral(":"));
  fDiodeLabel->setText(UiText("VoltageDrop", toCapital) + QStringLiteral(" [V]"));
  fShowArray->setText(UiText("ArrayOutput", toCapital));
  fShowRes->setText(UiText("AfterWiringResistanceLoss", toCapital));
  fSeason[0]->setText(UiText("Year", toCapital));
  fSeason[1]->setText(UiText("Summer", toCapital));
  fSeason[2]->setText(UiText("Winter", toCapital));
  fUnitButtons[0]->setText(UiText("AveragePower", toCapital) + QStringLiteral(" W"));
  fUnitButtons[1]->setText(UiText("MaxValuePercentage", toCapital));
  fClose->setText(UiText("Close", toCapital));
}

// The way the dialog was closed plays no part in the result. The voltage is read while dlg still
// exists, as it belongs to the dialog's session, and it is 0 when no refresh has computed one.
double ExecuteVoltageOptimisation(QWidget* aParent) {
  TVoltageOptimiseForm dlg(aParent);
  dlg.Execute();
  return dlg.OptimVoltage();
}

}  // namespace tarvik::ui
