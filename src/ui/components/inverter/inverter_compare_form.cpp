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
#include "ui/framework/plot_form.h"
#include "ui/framework/save_object_form.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "util/files/file_utils.h"
#include "util/text/dates.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

// Modification bits of the measured data.
constexpr int kModifArrayPower = 0, kModifNInverter = 1, kModifInverterFile = 2;

QString IcQ(const std::string& s) { return QString::fromStdString(s); }

// The hourly values of a measured variable over the period (MJ); empty without the variable.
std::vector<double> IcHours(const TMeteo& aData, TVarIdent aVar, const TDate& aFirst, const TDate& aLast) {
  std::vector<double> v;
  TVarSimul* var = aData.VarMeteo ? aData.VarMeteo->VarSimulByIdent(aVar) : nullptr;
  if (var == nullptr || var->NValHor < 1) return v;
  // The hours as stored, singles or words alike.
  const int from = std::max(TDateHourDiff(aFirst, var->DateDebut) + 1, 1);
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
    if (!measured(viEArray) || (!measured(viEOutInv) && !measured(viE_Grid)))
      BufErr = UiText("UiInvCmpNotMeasured")
                   .arg(UiText(!measured(viEArray) ? "UiInvCmpArrayOutput" : "UiInvCmpOutput"))
                   .toStdString();
  }
  SetHelpScreen(kInvCompareHelpTopic);
  SetCaption(this, "UiInvCmpDlgTitle");
  auto* layout = new QVBoxLayout(this);
  auto* installed = new QGroupBox(this);
  SetCaption(installed, "UiInvCmpInstalled");
  auto* il = new QGridLayout(installed);
  fInverters = AddRow(il, 0, "UiInvCmpInverter", new QComboBox(installed), {}, QStringLiteral("InverterComboB"));
  fInverters->setMinimumContentsLength(36);
  fOpen = new QPushButton(installed);
  fOpen->setObjectName(QStringLiteral("OpenBtn"));
  SetCaption(fOpen, "UiOpen");
  connect(fOpen, &QPushButton::clicked, this, [this] { OpenInverter(); });
  il->addWidget(fOpen, 0, 3);
  connect(fInverters, &QComboBox::activated, this, [this](int aIndex) {
    LoadChosen(aIndex);
    ShowState();
  });
  fNInverter = AddEditRow(il, 1, "UiInvCmpNInverters", TRowUnit(), QStringLiteral("NInverterEdit"), 5);
  fPNom = AddEditRow(il, 2, "UiInvCmpArrayPower", TRowUnit::Text(QStringLiteral("kWp")), QStringLiteral("PNomChampEdit"), 6);
  layout->addWidget(installed);
  fTypeFrame = new QGroupBox(this);
  fTypeFrame->setObjectName(QStringLiteral("GraphTypeGroup"));
  SetCaption(fTypeFrame, "UiInvCmpGraphType");
  auto* tl = new QVBoxLayout(fTypeFrame);
  fTypes = new QButtonGroup(fTypeFrame);
  for (const auto& [name, key, type] :
       {std::tuple{"EffRadio", "UiInvCmpType1", 1}, std::tuple{"OutRadio", "UiInvCmpType2", 2},
        std::tuple{"EffModelRadio", "UiInvCmpType3", 3}, std::tuple{"OutModelRadio", "UiInvCmpType4", 4},
        std::tuple{"EffErrRadio", "UiInvCmpType5", 5}, std::tuple{"OutErrRadio", "UiInvCmpType6", 6}}) {
    auto* b = new QRadioButton(fTypeFrame);
    b->setObjectName(QLatin1String(name));
    SetCaption(b, key);
    fTypes->addButton(b, type);
    tl->addWidget(b);
  }
  layout->addWidget(fTypeFrame);
  TButtonRow* row = AddButtonRow(layout, brClose | brHelp);
  row->AddButton(QStringLiteral("GraphBtn"), "UiResGraphBtn", [this] { ShowGraph(); });
  row->SetOnClose([this] { accept(); });
  TransferController().OnVariableChanged = [this] { ShowState(); };
}

TInverterComparisonForm::~TInverterComparisonForm() { TransferController().OnVariableChanged = nullptr; }

void TInverterComparisonForm::SetInverter(std::unique_ptr<TGridInverter> aInverter) {
  fInverter = std::move(aInverter);
  if (isVisible()) ShowState();
}

void TInverterComparisonForm::OnExecute() {
  TTransferController& t = TransferController();
  fTypePlot = 1;
  fData.NInverter = std::clamp<int32_t>(fData.NInverter, 1, 1000);
  t.AddRecInt(kInvCmpNInverterId, 1, 1000, fData.NInverter, fNInverter);
  t.AddRecRadioGroup(
      kInvCmpTypeId, [this] { return fTypePlot; }, [this](int v) { fTypePlot = v; }, fTypeFrame, fTypes);
  t.AddRecReal(kInvCmpPNomId, {.NCar = 6, .NDec = 1}, fData.PNomChamp, fPNom);
  FillInverters();
  ShowState();
}

void TInverterComparisonForm::FillCombo() {
  fInverters->clear();
  TListeObjetsPV* list = DatabaseListOfType(pvGInverter);
  if (list == nullptr) return;
  if (list->NObjets < 1) {
    list->SetMask();
    list->SetListe();
  }
  int chosen = -1;
  // The file names are the list's; a line reads as its maker and model (a file without them by its comment).
  for (int i = 1; i <= list->NObjets; ++i) {
    const std::string name = list->GetNomFByFileNo(i);
    if (name.empty()) continue;
    const TSortObject* o = list->SortObject(i);
    // Neither a database line that a user file overrides nor a file whose keys could not be read is offered.
    if (o != nullptr && (o->StatusBit(kSortOverridden) || o->StatusBit(kSortReadFailed))) continue;
    std::string text = o == nullptr ? std::string() : o->Manuf.empty() ? o->Model : o->Manuf + "  " + o->Model;
    if (text.empty() && o != nullptr) text = o->Comment;
    fInverters->addItem(IcQ(text.empty() ? name : text + "  (" + name + ")"), i);
    if (!fData.InverterFile.empty() && name == fData.InverterFile) chosen = fInverters->count() - 1;
  }
  fInverters->setCurrentIndex(chosen);
}

void TInverterComparisonForm::FillInverters() {
  FillCombo();
  if (fInverter != nullptr) {
    fInverters->setCurrentIndex(-1);
    return;
  }
  // The data's inverter, else the one used last.
  int chosen = fInverters->currentIndex();
  if (chosen < 0 && InitVar != nullptr) chosen = fInverters->findData(InitVar->LastGridInverter);
  fInverters->setCurrentIndex(chosen);
  if (chosen >= 0) LoadChosen(chosen);
}

void TInverterComparisonForm::LoadChosen(int aIndex) {
  TListeObjetsPV* list = DatabaseListOfType(pvGInverter);
  if (list == nullptr || aIndex < 0) return;
  const int no = fInverters->itemData(aIndex).toInt();
  const std::string file = list->GetNomFByFileNo(no), where = list->FullPath(no);
  if (file.empty()) return;
  std::unique_ptr<TObjPV> obj;
  const tErrorRec rec = LoadObjPV(*list, file, obj);
  auto* inv = dynamic_cast<TGridInverter*>(obj.get());
  if (rec.HasFatalError() || inv == nullptr || !inv->Converter) {
    // The reader's own words when it has any; a file read without fault but holding no inverter says so.
    std::string why = rec.HasFatalError() ? rec.EMessage : std::string();
    if (rec.HasFatalError() && !rec.EAdvice.empty()) why += "\n" + rec.EAdvice;
    const QString reason = why.empty() ? UiText("UiInvCmpNoInverterIn") : IcQ(why);
    UiMessages().Tell(this, UiText("UiInvCmpNotLoaded").arg(IcQ(where.empty() ? file : where), reason),
                      UiText("UiInvCmpDlgTitle"), mtWarning);
    // A file set aside by the reader left the list: the combo follows it, the inverter shown stays.
    FillCombo();
    if (fInverter == nullptr) fInverters->setCurrentIndex(-1);
    return;
  }
  obj.release();
  fInverter.reset(inv);
  fInverterChanged = false;
  if (InitVar != nullptr) InitVar->LastGridInverter = no;
  if (fData.InverterFile != file) {
    fData.InverterFile = file;
    fData.SetModifBit(kModifInverterFile);
  }
}

void TInverterComparisonForm::OpenInverter() {
  if (fInverter == nullptr || TransferController().RestoreVariables() != 0) return;
  int result = mrCancel;
  {
    TGridInverterForm dlg(this);
    result = dlg.Execute(*fInverter, kGInverterEdit);
  }
  if (result == mrSavedOwnName || result == mrSavedAsNew) {
    // Saved: the inverter is the file's now, and the data's.
    fInverterChanged = false;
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

bool TInverterComparisonForm::OfferSave() {
  if (!fInverterChanged || fInverter == nullptr) return true;
  if (!UiMessages().Ask(this, UiText("UiInvCmpSaveAdjusted"), UiText("UiInvCmpDlgTitle"))) return true;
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

void TInverterComparisonForm::reject() {
  if (OfferSave()) TFormAnc::reject();
}

void TInverterComparisonForm::ShowState() {
  const bool model = fInverter != nullptr && fInverter->Converter != nullptr;
  for (int t = 3; t <= 6; ++t) fTypes->button(t)->setEnabled(model);
  fOpen->setEnabled(fInverter != nullptr);
  if (!model && fTypePlot >= 3) fTypePlot = 1;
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
  if (plot.EArr.empty() || plot.EOut.empty()) {
    const QString what = UiText(plot.EArr.empty() ? "UiInvCmpArrayOutput" : "UiInvCmpOutput");
    UiMessages().Tell(this, UiText("UiInvCmpNotMeasured").arg(what), UiText("UiInvCmpDlgTitle"), mtWarning);
    return;
  }
  plot.NInverter = fData.NInverter;
  plot.Converter = fInverter != nullptr && fTypePlot >= 3 ? fInverter->Converter.get() : nullptr;
  if (fInverter != nullptr) plot.InverterTitle = fInverter->Comment;
  const tUnitIdent unit = GlobalUnits != nullptr ? TUnits::UnitHour(GlobalUnits->EnergyUnit) : uikWh;
  plot.Mult = TUnits::Mult(unit, vaHour, 4, 1.0);
  plot.UnitName = TUnits::UName(unit);
  // The window's caption, from the plot's title, names the data from the start.
  plot.DataName = NomFichSansChemin(fData.NomF);
  plot.SetTitles();
  TPlotForm& window = SharedPlotForm();
  window.Plot = &plot;
  // The error graphs have a help of their own.
  window.PlotHelpTopic = fTypePlot >= 5 ? kInvCompareErrorHelpTopic : kInvCompareHelpTopic;
  window.InverterAdjust->setVisible(plot.Converter != nullptr);
  if (plot.Converter != nullptr)
    plot.OnStatBlockPlaced = [&window](int aX, int aY) { window.PlaceInverterAdjust(aX, aY); };
  window.InverterAdjustEvent = [&plot](QObject*) { (void)plot.AdjustInverter(); };
  window.PlotMousePressEvent = [&plot](int aX, int aY, Qt::MouseButton) { (void)plot.OnPointDown(aX, aY); };
  window.PlotMouseMoveEvent = [&plot, &window](int aX, int aY) {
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
  window.Plot = nullptr;
  if (plot.Modified) fInverterChanged = true;
}

}  // namespace tarvik::ui
