#include "ui/gridsystem/bifacial_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "project/array/main_array.h"
#include "project/bifacial/bifacial.h"
#include "ui/framework/button_row.h"
#include "ui/framework/enum_combo.h"
#include "ui/framework/ui_text.h"
#include "util/text/dates.h"

namespace tarvik::ui {

namespace {

QString BifiWarningColor(const tErrorRec& aRec) {
  const uint32_t c = GetErrorColor(aRec.ErrCode, 0xCD0000);
  return QStringLiteral("#%1%2%3")
      .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

TBiFacial& BifiOf(TMainArray& bArray) { return static_cast<TBiFacial&>(*bArray.BiFacial); }

}  // namespace

TBifacialForm::TBifacialForm(QWidget* aParent, TMainArray& bArray)
    : TFormAnc(aParent, QStringLiteral("BifacialForm")), fArray(bArray), fBifacial(BifiOf(bArray)) {
  // What Cancel gives back is kept before opening brings the model's figures up to date.
  fAtOpen = std::make_unique<TBiFacial>();
  fAtOpen->CopyInst(fBifacial);
  SetHelpScreen(kBifacialHelpTopic);
  SetCaption(this, "BifacialSystemDefinition");
  auto* layout = new QVBoxLayout(this);

  auto* modelGroup = new QGroupBox(this);
  SetCaption(modelGroup, "BifacialModel");
  auto* modelLayout = new QVBoxLayout(modelGroup);
  auto* modelButtons = new QButtonGroup(modelGroup);
  auto radio = [&](const char* aKey, const char* aName, tBifacialModelKind aKind) {
    auto* b = new QRadioButton(modelGroup);
    b->setObjectName(QLatin1String(aName));
    SetCaption(b, aKey);
    modelButtons->addButton(b, static_cast<int>(aKind));
    modelLayout->addWidget(b);
    return b;
  };
  fNotUsed = radio("DontUseInSimul", "NotUsedInSimulRadioB", bmNotUsed);
  fSheds = radio("UseUnlimSheds2D", "Sheds2DModelRadioB", bmSheds2D);
  fTrackers = radio("UseUnlimTrackers2D", "Trackers2DModelRadioB", bmTrackers2D);
  modelGroup->setProperty("buttons", QVariant::fromValue(static_cast<QObject*>(modelButtons)));
  layout->addWidget(modelGroup);

  auto* params = new QGroupBox(this);
  SetCaption(params, "GeneralParamsAllModels");
  auto* grid = new QGridLayout(params);
  fDiffGround = AddEditRow(grid, 0, "DiffuseGroundFactor", TRowUnit::Text(QStringLiteral("%")), "DiffGroundFactEdit");
  fTransparent = AddEditRow(grid, 1, "ShedTransparentFrac", TRowUnit::Text(QStringLiteral("%")), "ShedTransparFracEdit");
  fAlbedo = AddEditRow(grid, 2, "GroundAlbedo", {}, "GroundAlbedoEdit");
  fAlbedoDefault = new QCheckBox(params);
  fAlbedoDefault->setObjectName(QStringLiteral("GroundAlbedoCheckB"));
  SetCaption(fAlbedoDefault, {"Default", toCapital});
  grid->addWidget(fAlbedoDefault, 2, 3);
  fMonthlyAlbedo = new QCheckBox(params);
  fMonthlyAlbedo->setObjectName(QStringLiteral("MonthlyAlbedoCheckB"));
  SetCaption(fMonthlyAlbedo, {"MonthlyValues", toCapital});
  grid->addWidget(fMonthlyAlbedo, 3, 1, 1, 3);
  fEmissView = AddEditRow(grid, 4, "ReemissionFormFactor", TRowUnit::Text(QStringLiteral("%")), "EmissViewFactorEdit");
  fRearShading = AddEditRow(grid, 5, "StructureShadingFactor", TRowUnit::Text(QStringLiteral("%")), "RearShadingFactEdit");
  fMismatch = AddEditRow(grid, 6, "MismatchLossFactor", TRowUnit::Text(QStringLiteral("%")), "MismatchLossEdit");
  fBifaciality = AddEditRow(grid, 7, "ModuleBifacialityFactor", TRowUnit::Text(QStringLiteral("%")), "BifacialityFactorEdit");
  layout->addWidget(params);

  // Three columns of four months; the arrow keys of the edits move as the columns read.
  fMonthlyGroup = new QGroupBox(this);
  fMonthlyGroup->setObjectName(QStringLiteral("AlbedoMonthlyGroupB"));
  SetCaption(fMonthlyGroup, "MonthlyGroundAlbedoValues");
  auto* months = new QGridLayout(fMonthlyGroup);
  for (int m = 1; m <= 12; ++m) {
    const int col = (m - 1) / 4, row = (m - 1) % 4;
    auto* label = new QLabel(QString::fromStdString(MonthName(m, 3, true)), fMonthlyGroup);
    fMonths[m - 1] = NewEdit(QStringLiteral("AlbedoMonth%1Edit").arg(m), 6, fMonthlyGroup);
    label->setBuddy(fMonths[m - 1]);
    months->addWidget(label, row, col * 2);
    months->addWidget(fMonths[m - 1], row, col * 2 + 1);
  }
  auto* setAll = new QPushButton(fMonthlyGroup);
  setAll->setObjectName(QStringLiteral("SetAlbedoYearBtn"));
  SetCaption(setAll, "SetAllAsJanuary");
  months->addWidget(setAll, 4, 0, 1, 6);
  connect(setAll, &QPushButton::clicked, this, [this] { OnSetAllAsJanuary(); });
  layout->addWidget(fMonthlyGroup);

  fWarning = new QLabel(this);
  fWarning->setObjectName(QStringLiteral("GeneralWarningLabel"));
  fWarning->setWordWrap(true);
  fWarning->setAutoFillBackground(true);
  fWarning->setStyleSheet(QStringLiteral("background-color: #DEE8F8; padding: 4px;"));
  layout->addWidget(fWarning);
  layout->addStretch(1);

  AddButtonRow(layout, brOKCancel | brHelp);
  ButtonRow()->AddButton(QStringLiteral("EraseBtn"), "EraseDef", [this] { OnErase(); });
}

TBifacialForm::~TBifacialForm() = default;

int TBifacialForm::Execute(QWidget* aParent, TMainArray& bArray) {
  if (!bArray.BiFacial) bArray.BiFacial = std::make_unique<TBiFacial>(&bArray);
  TBifacialForm form(aParent, bArray);
  const int result = form.Execute();
  // The array models its bifacial modules only with a model chosen.
  if (result == mrOk) bArray.SetCalculBit(ma_bits::kBiFacial, form.Bifacial().BifacialModelKind() != bmNotUsed);
  return result;
}

QRadioButton* TBifacialForm::ModelButton(tBifacialModelKind aKind) const {
  switch (aKind) {
    case bmNotUsed: return fNotUsed;
    case bmSheds2D: return fSheds;
    case bmTrackers2D: return fTrackers;
    default: return nullptr;
  }
}

QLineEdit* TBifacialForm::AlbedoMonthEdit(int aMonth) const {
  return aMonth >= 1 && aMonth <= 12 ? fMonths[aMonth - 1] : nullptr;
}

void TBifacialForm::OnExecute() {
  TTransferController& c = TransferController();
  auto* group = qobject_cast<QButtonGroup*>(fNotUsed->parentWidget()->property("buttons").value<QObject*>());
  AddRecRadioEnumT<tBifacialModelKind>(
      c, kBifiModelId, [this] { return fBifacial.BifacialModelKind(); },
      [this](tBifacialModelKind k) { SetModelKind(k); }, fNotUsed->parentWidget(), group);
  c.AddRecReal(kBifiDiffGroundId, {.NCar = 6, .NDec = 1, .Min = 0, .Max = 100, .Mult = 100, .Options = tcoNAValue},
               [this] { return fBifacial.DiffOnGroundFracAver(); }, [](double) {}, fDiffGround);
  fDiffGround->setEnabled(false);
  const TTransferControlOptions clip = tcoForceMinMaxNoMsg;
  c.AddRecReal(kBifiTransparentId, {.NCar = 6, .NDec = 1, .Min = 0, .Max = 60, .Mult = 100, .Options = clip},
               fBifacial.ShedTransparentFrac, fTransparent);
  auto* albedo = c.AddRecReal(kBifiAlbedoId, {.NCar = 6, .NDec = 3, .Min = 0, .Max = 0.95, .Options = clip},
                              [this] { return fBifacial.GetGroundAlbedoYear(); },
                              [this](double v) { fBifacial.SetGroundAlbedoYear(v); }, fAlbedo);
  c.SetDefault(albedo, fAlbedoDefault, 0.3);
  c.AddRecBit(kBifiMonthlyAlbedoId, kBifiAlbedoMonthBit, fBifacial.Calcul, fMonthlyAlbedo);
  for (int m = 1; m <= 12; ++m)
    c.AddRecReal(kBifiAlbedoJanId + m - 1, {.NCar = 6, .NDec = 3, .Min = 0, .Max = 0.95, .Options = clip},
                 fBifacial.GroundAlbedoM[static_cast<size_t>(m)], fMonths[m - 1]);
  c.AddRecReal(kBifiEmissViewId, {.NCar = 6, .NDec = 1, .Min = 0, .Max = 100, .Mult = 100, .Options = tcoNAValue},
               [this] { return fBifacial.EmissViewFactor(); }, [](double) {}, fEmissView);
  fEmissView->setEnabled(false);
  c.AddRecReal(kBifiRearShadingId, {.NCar = 6, .NDec = 1, .Min = 0, .Max = 100, .Mult = 100, .Options = clip},
               fBifacial.RearShdFactor, fRearShading);
  c.AddRecReal(kBifiMismatchId, {.NCar = 6, .NDec = 1, .Min = 0, .Max = 80, .Mult = 100, .Options = clip},
               fBifacial.MismatchLossFactor, fMismatch);
  // The bifaciality comes from the modules.
  c.AddRecReal(kBifiBifacialityId, {.NCar = 6, .NDec = 1, .Min = 10, .Max = 100, .Mult = 100, .Options = clip},
               [this] { return fBifacial.BiFacialityFactor(); }, [](double) {}, fBifaciality);
  fBifaciality->setEnabled(false);
  // The two read-only values and the bifaciality are what the model gives for the array as it stands.
  if (fBifacial.BifacialModelKind() != bmNotUsed) {
    fBifacial.SimulInitialize(true, true, false);
  } else {
    fBifacial.fBiFacialityFactor = fBifacial.BiFacialityFactor_FromArray();
  }
  c.OnVariableChanged = [this] { Refresh(); };
  Refresh();
}

void TBifacialForm::RevertModel() {
  TFormAnc::RevertModel();
  if (fAtOpen) fBifacial.CopyInst(*fAtOpen);
}

void TBifacialForm::SetModelKind(tBifacialModelKind aKind) {
  if (aKind == fBifacial.BifacialModelKind()) return;
  if (aKind != bmNotUsed) {
    // A model the array cannot take is refused: the former one stays.
    const tErrorRec suited = fBifacial.isSuitedModel(aKind);
    if (suited.HasErrorOrWarning()) {
      Tell(QString::fromStdString(suited.EMessage), mtWarning);
      return;
    }
  }
  fBifacial.fBifacialModelKind = aKind;
  if (aKind != bmNotUsed) {
    fBifacial.CreateModels();
    fBifacial.SimulInitialize(true, true, false);
  }
}

void TBifacialForm::OnSetAllAsJanuary() {
  for (int m = 2; m <= 12; ++m) fBifacial.GroundAlbedoM[static_cast<size_t>(m)] = fBifacial.GroundAlbedoM[1];
  Refresh();
}

void TBifacialForm::OnErase() {
  if (TransferController().RestoreVariables() != 0) return;
  fBifacial.fBifacialModelKind = bmNotUsed;
  fArray.SetCalculBit(ma_bits::kBiFacial, false);
  // The buttons show the erased model, so that the closing reads no other back.
  TransferController().StoreVariables();
  // Closes as OK does: the closing checks and the edited flag apply.
  accept();
}

int TBifacialForm::CanClose() {
  fChanged = fAtOpen && (fBifacial.IsEqual(*fAtOpen, 0xFFFFFFFFu, true) & 0x3FFFFu) != 0;
  if (fChanged) fArray.SetSimulParEdited();
  return mrOk;
}

void TBifacialForm::Refresh() {
  const bool monthly = fBifacial.UsesAlbedoMonth();
  fAlbedo->setEnabled(!monthly);
  fAlbedoDefault->setEnabled(!monthly);
  fMonthlyGroup->setVisible(monthly);
  const tErrorRec check = fBifacial.VerifBiFacial({}, ecNone);
  fWarning->setVisible(check.HasErrorOrWarning());
  fWarning->setText(QString::fromStdString(check.EMessage));
  fWarning->setToolTip(fWarning->text());
  fWarning->setStyleSheet(QStringLiteral("background-color: #DEE8F8; padding: 4px; color: %1;%2")
                              .arg(BifiWarningColor(check), check.ErrCode == ewBIF_NoModelUsed
                                                            ? QStringLiteral(" font-weight: bold;")
                                                            : QString()));
  TransferController().StoreVariables();
}

}  // namespace tarvik::ui
