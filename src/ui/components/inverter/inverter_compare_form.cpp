/*
 * Compares measured hourly energies of the array and the inverters with the efficiency model of
 * one inverter, and hands the chosen graph to the shared plot window. The constructor builds the
 * controls and tests the data, OnExecute binds them to the measured data and picks an inverter,
 * and ShowGraph collects the hours and runs the plot. Edits and choices pass through ShowState,
 * which keeps the graph types in step with the inverter held. fInverter is owned here; drags and
 * adjustments in the plot change it in memory and raise fInverterChanged, which OfferSave settles
 * before the dialog closes.
 */
#include "ui/components/inverter/inverter_compare_form.h"

#include <algorithm>
#include <tuple>

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/databases/component_lists.h"
#include "base/databases/database_list.h"
#include "base/databases/database_lists.h"
#include "base/environment/init_var.h"
#include "base/objects/obj_load.h"
#include "base/objects/sort_object.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "meteo/meteo.h"
#include "plot/comparison/inverter_compare.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "ui/components/common/save_component_form.h"
#include "ui/components/inverter/grid_inverter_form.h"
#include "ui/framework/button_row.h"
#include "ui/framework/column_list_box.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/save_object_form.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"
#include "util/files/file_utils.h"
#include "util/text/dates.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

// Modification bits of the measured data.
constexpr int kModifArrayPower = 0, kModifNInverter = 1, kModifInverterFile = 2;

QString IcQ(const std::string& s) { return QString::fromStdString(s); }

// The grid inverter list's column of the model: what the combo shows of the row chosen.
constexpr int kInvCmpModelColumn = 4;

// The hourly values of a measured variable over the period (MJ); empty without the variable.
std::vector<double> IcHours(const TMeteo& aData, TVarIdent aVar, const TDate& aFirst, const TDate& aLast) {
  std::vector<double> v;
  TVarSimul* var = aData.VarMeteo ? aData.VarMeteo->VarSimulByIdent(aVar) : nullptr;
  if (var == nullptr || var->NValHor < 1) return v;
  // The hours as stored, singles or words alike.
  const int from = std::max(TDateHourDiff(aFirst, var->DateDebut) + 1, 1);
  // Hours are numbered from 1 and aLast is included: an aFirst 24 hours after DateDebut gives from
  // = 25, one 24 hours before it gives -23, raised to 1. A period outside the stored hours leaves
  // from above to, and the list stays empty.
  const int to = std::min(TDateHourDiff(aLast, var->DateDebut) + 1, var->NValHor);
  for (int h = from; h <= to; ++h) v.push_back(var->ValueN(h, vaHour));
  return v;
}

}  // namespace

TInverterComparisonForm::TInverterComparisonForm(QWidget* aParent, TMeteo& bData, const TDate& aFirst,
                                                 const TDate& aLast)
    : TFormAnc(aParent, QStringLiteral("InverterComparisonForm")), fData(bData), fFirst(aFirst), fLast(aLast) {
  setObjectName(QStringLiteral("TInverterComparisonForm"));
  // Data without the array's or the inverters' measured energy leave nothing to compare: said before the
  // dialog runs.
  {
    const auto measured = [&bData](TVarIdent aVar) {
      const TVarSimul* v = bData.VarMeteo ? bData.VarMeteo->VarSimulByIdent(aVar) : nullptr;
      return v != nullptr && v->NValHor > 0;
    };
    // The array's energy is required, while one of the two outputs is enough, because ShowGraph
    // falls back on the grid energy. With both sides absent the message names the array only.
    // Building goes on regardless, so the caller must read BufErr before running the dialog.
    if (!measured(viEArray) || (!measured(viEOutInv) && !measured(viE_Grid)))
      BufErr = T("InvCompPowerNotDef", {T(!measured(viEArray) ? "InvCompArrPower" : "InvCompOutPower")});
  }
  SetHelpScreen(kInvCompareHelpTopic);
  SetCaption(this, "InvCompTitle");
  auto* layout = new QVBoxLayout(this);
  auto* installed = new QGroupBox(this);
  SetCaption(installed, "InvCompInstalled");
  auto* il = new QGridLayout(installed);
  fInverters = AddRow(il, 0, {"Type", toCapital}, new QComboBox(installed), {}, QStringLiteral("InverterComboB"));
  fInverters->setMinimumContentsLength(36);
  // The drop-down shows the grid inverter list in its columns (model shown in the box itself); pressing a title
  // sorts the list on that column.
  fInverterView = new TColumnListBox(fInverters);
  fInverterView->setObjectName(QStringLiteral("InverterComboBGrid"));
  // Box and drop-down share one model, so a row index means the same in both.
  fInverters->setModel(fInverterView->model());
  fInverters->setView(fInverterView);
  fInverters->setModelColumn(kInvCmpModelColumn);
  fInverterView->OnTitleClick = [this](int aNoColTri) { SortInverters(aNoColTri); };
  fInverters->setToolTip(UiText("InvCompSortBy"));
  fOpen = new QPushButton(installed);
  fOpen->setObjectName(QStringLiteral("OpenBtn"));
  SetCaption(fOpen, {"Open", toCapital});
  connect(fOpen, &QPushButton::clicked, this, [this] { OpenInverter(); });
  il->addWidget(fOpen, 0, 3);
  // The activated signal comes from the user's choice only, so the setCurrentIndex calls further
  // down load nothing by themselves.
  connect(fInverters, &QComboBox::activated, this, [this](int aIndex) {
    LoadChosen(aIndex);
    ShowState();
  });
  fNInverter = AddEditRow(il, 1, "InvCompNPar", TRowUnit(), QStringLiteral("NInverterEdit"), 5);
  layout->addWidget(installed);
  auto* array = new QGroupBox(this);
  array->setObjectName(QStringLiteral("ArrayInfoGroup"));
  SetCaption(array, "InvCompArrayInfo");
  auto* al = new QGridLayout(array);
  fPNom = AddEditRow(al, 0, {"NominalPower", toCapital}, TRowUnit::Text(QStringLiteral("kWp")), QStringLiteral("PNomChampEdit"), 6);
  layout->addWidget(array);
  fTypeFrame = new QGroupBox(this);
  fTypeFrame->setObjectName(QStringLiteral("GraphTypeGroup"));
  SetCaption(fTypeFrame, {"GraphType", toCapital});
  auto* tl = new QVBoxLayout(fTypeFrame);
  fTypes = new QButtonGroup(fTypeFrame);
  // The number is both the button's id and the value of fTypePlot. Its ranges count: 3 to 6 need
  // an inverter model (ShowState, ShowGraph), and from 5 on the plot window gets the error graphs'
  // help, so a new type cannot simply be slipped in between.
  for (const auto& [name, key, type] :
       {std::tuple{"EffRadio", "InvCompEffPlotVsEOut", 1}, std::tuple{"OutRadio", "InvCompIOAccToData", 2},
        std::tuple{"EffModelRadio", "InvCompEffPlotWithInvCh", 3}, std::tuple{"OutModelRadio", "InvCompIOWithInvCh", 4},
        std::tuple{"EffErrRadio", "InvCompEffErr", 5}, std::tuple{"OutErrRadio", "InvCompIOErr", 6}}) {
    auto* b = new QRadioButton(fTypeFrame);
    b->setObjectName(QLatin1String(name));
    SetCaption(b, key);
    fTypes->addButton(b, type);
    tl->addWidget(b);
  }
  layout->addWidget(fTypeFrame);
  TButtonRow* row = AddButtonRow(layout, brClose | brHelp);
  row->AddButton(QStringLiteral("GraphBtn"), {"Graph", toCapital}, [this] { ShowGraph(); });
  row->SetOnClose([this] { accept(); });
  TransferController().OnVariableChanged = [this] { ShowState(); };
}

TInverterComparisonForm::~TInverterComparisonForm() {
  // The callback holds this dialog's pointer, so it is cleared before the dialog goes.
  TransferController().OnVariableChanged = nullptr;
  // The shared list outlives the dialog: it forgets the rows it was shown in.
  fInverterView->SetColBox(nullptr);
  // Detached only while the list still points to this dialog's box; another dialog may have
  // attached its own since.
  if (TListeObjetsPV* list = DatabaseListOfType(pvGInverter); list != nullptr && list->GetListColBox() == &fColBox)
    list->SetListColBox(static_cast<TListColBox*>(nullptr));
}

void TInverterComparisonForm::SetInverter(std::unique_ptr<TGridInverter> aInverter) {
  fInverter = std::move(aInverter);
  // Before the dialog shows, the refresh is left to OnExecute; an inverter given by then also
  // keeps FillInverters from loading one.
  if (isVisible()) ShowState();
}

void TInverterComparisonForm::OnExecute() {
  TTransferController& t = TransferController();
  fTypePlot = 1;
  // Brought into the range of the edit control bound next: data with 0 inverters start at 1. The
  // bindings come before FillInverters and ShowState, which ends by writing the bound values to
  // the controls.
  fData.NInverter = std::clamp<int32_t>(fData.NInverter, 1, 1000);
  t.AddRecInt(kInvCmpNInverterId, 1, 1000, fData.NInverter, fNInverter);
  t.AddRecRadioGroup(
      kInvCmpTypeId, [this] { return fTypePlot; }, [this](int v) { fTypePlot = v; }, fTypeFrame, fTypes);
  t.AddRecReal(kInvCmpPNomId, {.NCar = 6, .NDec = 1}, fData.PNomChamp, fPNom);
  FillInverters();
  ShowState();
}

void TInverterComparisonForm::FillCombo() {
  const QSignalBlocker block(fInverters);
  // The view lets go of the box while its rows are emptied and rebuilt, and gets it back once the
  // list has been sorted.
  fInverterView->SetColBox(nullptr);
  fColBox.Clear();
  auto* list = dynamic_cast<TListeComposants*>(DatabaseListOfType(pvGInverter));
  if (list == nullptr) return;
  fColBox.ComboBox = &fColRows;
  list->SetListColBox(&fColBox);
  // Every maker's inverters, whatever maker another dialog left the shared list on; the data's own inverter is
  // listed whatever the availability chosen.
  list->ComponentsListMode = lmAllManuf;
  list->Manufacturer.clear();
  list->ForceAvailModel = fData.InverterFile;
  // The low seven bits, held within 1 to 3: 130 gives 2, 0 gives 1 and 5 gives 3. The forced model
  // has to be set before the sort and is cleared after it, because other dialogs share the list.
  list->TriOption = std::clamp(list->TriOption & 0x7F, 1, 3);
  list->SetListeTriee(list->TriOption, 0);
  list->ForceAvailModel.clear();
  fInverterView->SetColBox(&fColBox);
  // Items carry the inverter's number in the list, not its row, hence findData. A data file name
  // that is empty or gives no number above 0 leaves the box without a selection.
  const int no = fData.InverterFile.empty() ? 0 : list->NoObjetFich(fData.InverterFile);
  fInverters->setCurrentIndex(no > 0 ? fInverters->findData(no) : -1);
}

void TInverterComparisonForm::SortInverters(int aNoColTri) {
  auto* list = DatabaseListOfType(pvGInverter);
  if (list == nullptr || aNoColTri <= 0) return;
  // Remembered by list number, as sorting moves the rows: number 12 in row 3 may come back in row
  // 0, where findData(12) finds it. Without a selection this value is invalid and none is made
  // afterwards.
  const QVariant chosen = fInverters->currentData();
  {
    const QSignalBlocker block(fInverters);
    fInverterView->SetColBox(nullptr);
    list->SetTriOption(aNoColTri, 0);
    fInverterView->SetColBox(&fColBox);
    fInverters->setCurrentIndex(chosen.isValid() ? fInverters->findData(chosen) : -1);
  }
}

void TInverterComparisonForm::FillInverters() {
  FillCombo();
  // An inverter given by the caller need not be in the list, so no entry is selected and nothing
  // is loaded over it.
  if (fInverter != nullptr) {
    fInverters->setCurrentIndex(-1);
    return;
  }
  // The data's inverter, else the one used last.
  int chosen = fInverters->currentIndex();
  if (chosen < 0 && InitVar != nullptr) chosen = fInverters->findData(InitVar->LastGridInverter);
  fInverters->setCurrentIndex(chosen);
  // Setting the index does not send activated, so the load is called here. When the last used
  // inverter stands in, the load also writes its file name into the measured data.
  if (chosen >= 0) LoadChosen(chosen);
}

void TInverterComparisonForm::LoadChosen(int aIndex) {
  TListeObjetsPV* list = DatabaseListOfType(pvGInverter);
  if (list == nullptr || aIndex < 0) return;
  const int no = fInverters->itemData(aIndex).toInt();
  // Name and path are read before loading, since a failed load may take the file off the list and
  // the message still needs them.
  const std::string file = list->GetNomFByFileNo(no), where = list->FullPath(no);
  if (file.empty()) return;
  std::unique_ptr<TObjPV> obj;
  const tErrorRec rec = LoadObjPV(*list, file, obj);
  // obj keeps ownership through the checks, so a failed load frees the object and leaves fInverter
  // as it was.
  auto* inv = dynamic_cast<TGridInverter*>(obj.get());
  if (rec.HasFatalError() || inv == nullptr || !inv->Converter) {
    // The reader's own words when it has any; a file read without fault but holding no inverter says so.
    std::string why = rec.HasFatalError() ? rec.EMessage : std::string();
    if (rec.HasFatalError() && !rec.EAdvice.empty()) why += "\n" + rec.EAdvice;
    const QString reason = why.empty() ? UiText("UiInvCmpNoInverterIn") : IcQ(why);
    UiMessages().Tell(this, UiText("UiInvCmpNotLoaded").arg(IcQ(where.empty() ? file : where), reason),
                      UiText("InvCompTitle"), mtWarning);
    // A file set aside by the reader left the list: the combo follows it, the inverter shown stays.
    FillCombo();
    if (fInverter == nullptr) fInverters->setCurrentIndex(-1);
    return;
  }
  // Ownership passes from obj to fInverter: inv is the same object, and without the release it
  // would be deleted twice.
  obj.release();
  fInverter.reset(inv);
  fInverterChanged = false;
  if (InitVar != nullptr) InitVar->LastGridInverter = no;
  // Choosing the file already named leaves the data unmodified.
  if (fData.InverterFile != file) {
    fData.InverterFile = file;
    fData.SetModifBit(kModifInverterFile);
  }
}

void TInverterComparisonForm::OpenInverter() {
  // A non-zero answer is the id of a control that does not read back; the inverter is then not
  // opened.
  if (fInverter == nullptr || TransferController().RestoreVariables() != 0) return;
  int result = mrCancel;
  {
    TGridInverterForm dlg(this);
    result = dlg.Execute(*fInverter, kGInverterEdit);
  }
  if (result == mrSavedOwnName || result == mrSavedAsNew) {
    // Saved: the inverter is the file's now, and the data's.
    fInverterChanged = false;
    // Added to the list before FillCombo, which looks the data's file up there and could not
    // select an inverter saved under a new name otherwise.
    if (TListeObjetsPV* list = DatabaseListOfType(pvGInverter); list != nullptr && !fInverter->NomF.empty())
      (void)list->AddFromNomFich(fInverter->NomF);
    if (!fInverter->NomF.empty() && fData.InverterFile != fInverter->NomF) {
      fData.InverterFile = fInverter->NomF;
      fData.SetModifBit(kModifInverterFile);
    }
    FillCombo();
  }
  ShowState();
}

// True lets the dialog close: nothing changed, the user declined, or the save succeeded. Only
// leaving the save dialog without saving gives false.
bool TInverterComparisonForm::OfferSave() {
  if (!fInverterChanged || fInverter == nullptr) return true;
  if (!UiMessages().Ask(this, UiText("UiInvCmpSaveAdjusted"), UiText("InvCompTitle"))) return true;
  const int rc = SaveComponentDialog(*fInverter, this, true, false, WhileSaveOpen);
  // Back to editing, or the save dialog closed: nothing was written, the changes stay here.
  if (rc != mrSavedOwnName && rc != mrSavedAsNew) return false;
  fInverterChanged = false;
  if (TListeObjetsPV* list = DatabaseListOfType(pvGInverter); list != nullptr) {
    const int no = list->AddFromNomFich(fInverter->NomF);
    if (InitVar != nullptr && no > 0) InitVar->LastGridInverter = no;
  }
  if (fData.InverterFile != fInverter->NomF) {
    fData.InverterFile = fInverter->NomF;
    fData.SetModifBit(kModifInverterFile);
  }
  return true;
}

int TInverterComparisonForm::CanClose() { return OfferSave() ? mrOk : mrNone; }

// Escape and the close box come here without passing through accept, so the offer is made here
// too.
void TInverterComparisonForm::reject() {
  if (OfferSave()) TFormAnc::reject();
}

void TInverterComparisonForm::ShowState() {
  const bool model = fInverter != nullptr && fInverter->Converter != nullptr;
  for (int t = 3; t <= 6; ++t) fTypes->button(t)->setEnabled(model);
  fOpen->setEnabled(fInverter != nullptr);
  // A type that needs the model falls back to 1 when there is none, before StoreVariables below
  // writes the type to the radio buttons.
  if (!model && fTypePlot >= 3) fTypePlot = 1;
  // Only an edited control marks the data: bit 0 for the array's power, bit 1 for the number of
  // inverters.
  for (const int id : {kInvCmpNInverterId, kInvCmpPNomId})
    if (ControlIDChanged(id)) fData.SetModifBit(id == kInvCmpPNomId ? kModifArrayPower : kModifNInverter);
  TransferController().StoreVariables();
}

void TInverterComparisonForm::ShowGraph() {
  if (const int bad = TransferController().RestoreVariables(); bad != 0) {
    FocusTransferControl(bad);
    return;
  }
  TEffOnduleurPlot plot(tPlotMode::pmForm, fTypePlot);
  plot.EArr = IcHours(fData, viEArray, fFirst, fLast);
  plot.EOut = IcHours(fData, viEOutInv, fFirst, fLast);
  if (plot.EOut.empty()) plot.EOut = IcHours(fData, viE_Grid, fFirst, fLast);
  // Tested again although the constructor checked the data: a variable can have hours and still
  // none between fFirst and fLast.
  if (plot.EArr.empty() || plot.EOut.empty()) {
    UiMessages().Tell(this, IcQ(T("InvCompPowerNotDef", {T(plot.EArr.empty() ? "InvCompArrPower" : "InvCompOutPower")})),
                      UiText("InvCompTitle"), mtWarning);
    return;
  }
  plot.NInverter = fData.NInverter;
  // The plot works on fInverter's own converter, not on a copy, so dragging a point changes the
  // inverter held here. Types 1 and 2 pass null, which also hides the adjust button below.
  plot.Converter = fInverter != nullptr && fTypePlot >= 3 ? fInverter->Converter.get() : nullptr;
  if (fInverter != nullptr) plot.InverterTitle = fInverter->Comment;
  const tUnitIdent unit = GlobalUnits != nullptr ? TUnits::UnitHour(GlobalUnits->EnergyUnit) : uikWh;
  plot.Mult = TUnits::Mult(unit, vaHour, 4, 1.0);
  plot.UnitName = TUnits::UName(unit);
  // The window's caption names the data from the start.
  plot.DataName = NomFichSansChemin(fData.NomF);
  plot.SetTitles();
  TPlotForm& window = SharedPlotForm();
  window.Plot = &plot;
  // The error graphs have a help of their own.
  window.PlotHelpTopic = fTypePlot >= 5 ? kInvCompareErrorHelpTopic : kInvCompareHelpTopic;
  // Set both ways, as the shared window may still have the button from an earlier graph.
  window.InverterAdjust->setVisible(plot.Converter != nullptr);
  if (plot.Converter != nullptr)
    plot.OnStatBlockPlaced = [&window](int aX, int aY) { window.PlaceInverterAdjust(aX, aY); };
  window.InverterAdjustEvent = [&plot](QObject*) { (void)plot.AdjustInverter(); };
  window.PlotMousePressEvent = [&plot](int aX, int aY, Qt::MouseButton) { (void)plot.OnPointDown(aX, aY); };
  window.PlotMouseMoveEvent = [&plot, &window](int aX, int aY) {
    // Without a point held, moving the mouse redraws nothing. With one, the label's lines are read
    // after the move, so they follow the point's new place.
    if (plot.DraggedPoint() == 0) return;
    plot.OnPointMove(aX, aY);
    window.View()->Invalidate();
    QStringList lines;
    for (const std::string& l : plot.DragLabelLines()) lines << IcQ(l);
    window.ShowMouseLabel(aX, aY, lines);
  };
  window.PlotMouseReleaseEvent = [&plot, &window](int, int) {
    plot.OnPointUp();
    window.HideMouseLabel();
  };
  if (OnPlotWindow) OnPlotWindow(window);
  window.Execute(this);
  // The window is shared and outlives plot, a local object, so its pointer is dropped as soon as
  // the window closes.
  window.Plot = nullptr;
  // Raised here but not lowered: a graph closed without changes must not hide earlier ones still
  // unsaved.
  if (plot.Modified) fInverterChanged = true;
}

}  // namespace tarvik::ui
