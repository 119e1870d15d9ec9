#include "ui/measured/compare_condition_form.h"

#include <algorithm>
#include <tuple>

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "meteo/meteo.h"
#include "project/variant/vcalcul_mes.h"
#include "simvars/var_ident.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "ui/framework/button_row.h"
#include "ui/framework/ui_text.h"

namespace tarvik::ui {

namespace {

QString CndQ(const std::string& s) { return QString::fromStdString(s); }

// Only energies and irradiances are shown in a unit of the user's choice; the others in their own.
bool CndHasUnitChoice(TVarIdent aVar) {
  const tUnitVarType t = VarTypeFromDefinition(aVar);
  return t == tUnitVarType::vtEnergy || t == tUnitVarType::vtIrrad;
}

}  // namespace

TCompareConditionForm::TCompareConditionForm(QWidget* aParent, TVCalculMes& aVariant, TCompareMes& bCompare)
    : TFormAnc(aParent, QStringLiteral("CompareConditionForm")), fVariant(aVariant), fCompare(bCompare) {
  setObjectName(QStringLiteral("TCompareConditionForm"));
  SetHelpScreen(kCompareConditionHelpTopic);
  SetCaption(this, "CompCondTitle");
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  fVar = AddRow(grid, 0, "CondVar", new QComboBox(this), {}, QStringLiteral("CondVarComboB"));
  // The variables' labels are long: the list shows them whole.
  fVar->setMinimumContentsLength(30);
  fVar->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  auto* kind = new QGroupBox(this);
  kind->setObjectName(QStringLiteral("TypeValuesRadioGr"));
  SetCaption(kind, "SetCondition");
  fKindFrame = kind;
  auto* kl = new QVBoxLayout(kind);
  fKindGroup = new QButtonGroup(kind);
  // The buttons' ids are the kinds they stand for: 1 measured, 2 simulated.
  for (const auto& [name, key, id] : {std::tuple{"MeasuredRadioB", "OnMeasuredValues", 1},
                                      std::tuple{"SimulatedRadioB", "OnSimulatedValues", 2}}) {
    auto* b = new QRadioButton(kind);
    b->setObjectName(QLatin1String(name));
    SetCaption(b, key);
    fKindGroup->addButton(b, id);
    kl->addWidget(b);
  }
  layout->addWidget(kind);
  auto* bounds = new QGroupBox(this);
  bounds->setObjectName(QStringLiteral("BoundariesGroupB"));
  SetCaption(bounds, "CondBoundaries");
  auto* bl = new QGridLayout(bounds);
  fMin = AddEditRow(bl, 0, {"Minimum", toCapital}, TRowUnit::Later(), QStringLiteral("MinEdit"), 6);
  fMax = AddEditRow(bl, 1, {"Maximum", toCapital}, TRowUnit::Later(), QStringLiteral("MaxEdit"), 6);
  fUnits = AddRow(bl, 2, {"Units", toCapital}, new QComboBox(bounds), {}, QStringLiteral("UnitsComboB"));
  layout->addWidget(bounds);
  layout->addStretch(1);
  AddButtonRow(layout, brOKCancel | brHelp);
  // The comparison is edited in place: Cancel gives it back whole.
  KeepWholeCopy(fCompare);
  TransferController().OnVariableChanged = [this] {
    const QWidget* sender = TransferController().ActualSender();
    if (sender == fKindFrame) FillVariables();
    if (sender == fKindFrame || sender == fVar) UpdateUnits();
    // The labels beside the bounds name the unit their figures are in.
    for (QLineEdit* e : {fMin, fMax}) RowUnit(e)->setText(CndQ(TUnits::UName(fUnit)));
    TransferController().StoreVariables();
  };
}

TCompareConditionForm::~TCompareConditionForm() = default;

double TCompareConditionForm::Shown(double aStored) const {
  const double m = TUnits::Multiplier(fUnit);
  return m > 0 ? aStored / m : aStored;
}

double TCompareConditionForm::Stored(double aShown) const {
  const double m = TUnits::Multiplier(fUnit);
  return m > 0 ? aShown * m : aShown;
}

void TCompareConditionForm::OnExecute() {
  fCompare.TypeVarCond = static_cast<uint8_t>(std::clamp<int>(fCompare.TypeVarCond, 1, 2));
  fVarAdaptor = TransferController().AddRecAdaptor<TVarIdent>(
      kCndVarId, [this] { return fCompare.VarIDCond; }, [this](TVarIdent v) { fCompare.VarIDCond = v; }, fVar);
  TransferController().AddRecRadioGroup(
      kCndKindId, [this] { return static_cast<int>(fCompare.TypeVarCond); },
      [this](int v) { fCompare.TypeVarCond = static_cast<uint8_t>(v); }, fKindFrame, fKindGroup);
  TransferController().AddRecReal(
      kCndMinId, {.NCar = 6, .NDec = 2}, [this] { return Shown(fCompare.CondMinMax[0]); },
      [this](double v) { fCompare.CondMinMax[0] = Stored(v); }, fMin);
  TransferController().AddRecReal(
      kCndMaxId, {.NCar = 6, .NDec = 2}, [this] { return Shown(fCompare.CondMinMax[1]); },
      [this](double v) { fCompare.CondMinMax[1] = Stored(v); }, fMax);
  // The unit is the dialog's own, opened on the program's current one: written into the program's display units,
  // a choice here would outlive this dialog's Cancel and change the figures of every other window unasked (an
  // obvious fault mended; the bounds are stored in the variable's own unit either way).
  fUnitAdaptor = TransferController().AddRecAdaptor<tUnitIdent>(
      kCndUnitId, [this] { return fUnit; }, [this](tUnitIdent u) { fUnit = u; }, fUnits);
  FillVariables();
  UpdateUnits();
}

void TCompareConditionForm::FillVariables() {
  fVarAdaptor->Clear();
  const TVarSimulList* list =
      fCompare.TypeVarCond == 1 ? (fVariant.MeteoSimul ? fVariant.MeteoSimul->VarMeteo.get() : nullptr)
                                : fVariant.VarList.get();
  TVarIdent first = viNone;
  bool present = false;
  if (list != nullptr)
    for (int i = 0; i < list->Count(); ++i) {
      TVarSimul* v = list->GetVarSimul(i);
      if (v == nullptr || v->VarIdent == viFlags || v->VarIdent == viTMeas) continue;
      fVarAdaptor->AddEntry(CndQ(v->Libelle(stNone, false, false)), v->VarIdent);
      if (first == viNone) first = v->VarIdent;
      present = present || v->VarIdent == fCompare.VarIDCond;
    }
  // A variable the other list lacks gives way to the list's first.
  if (!present && first != viNone) fCompare.VarIDCond = first;
}

void TCompareConditionForm::UpdateUnits() {
  const TVarIdent var = fCompare.VarIDCond;
  const tUnitVarType type = VarTypeFromDefinition(var);
  fUnitAdaptor->Clear();
  const bool choice = CndHasUnitChoice(var);
  const TUnitIdentSet units = choice ? TUnits::GetComboUnits(type, vaHour, 0) : TUnitIdentSet{};
  for (tUnitIdent u : units) fUnitAdaptor->AddEntry(CndQ(TUnits::UName(u)), u);
  fUnit = choice && GlobalUnits != nullptr
              ? GlobalUnits->UnitByVType(type, fCompare.VarAccC, utGlob, ucCurrent, usUnits)
              : uiNone;
  if (choice && std::ranges::find(units, fUnit) == units.end()) fUnit = units.empty() ? uiNone : units.front();
  SetRowVisible(fUnits, choice);
  for (QLineEdit* e : {fMin, fMax}) {
    RowUnit(e)->setText(CndQ(TUnits::UName(fUnit)));
    RowUnit(e)->setVisible(choice);
  }
}

}  // namespace tarvik::ui
