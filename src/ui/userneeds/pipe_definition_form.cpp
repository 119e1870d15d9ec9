#include "ui/userneeds/pipe_definition_form.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/components/common/component_texts.h"
#include "ui/framework/button_row.h"
#include "ui/framework/ui_text.h"
#include "ui/userneeds/needs_widgets.h"
#include "util/math/fluids.h"

namespace tarvik::ui {

namespace {

// The kinds offered, then the rectangular duct, which is shown but never offered.
constexpr std::array<const char*, 6> kPipeKindKeys{"NotDefined",        "CopperTube",     "SteelMediumPressure",
                                                   "SteelHighPressure", "PePolyethylene", "RectangularSteel"};
constexpr size_t kPipeKindsOffered = 5;

}  // namespace

TPipeDefinitionForm::TPipeDefinitionForm(QWidget* aParent) : TFormAnc(aParent, QStringLiteral("PipeDefinitionForm")) {
  setObjectName(QStringLiteral("PipeDefinitionForm"));
  auto* layout = new QVBoxLayout(this);
  fInfo = new QLabel(this);
  fInfo->setObjectName(QStringLiteral("InfoLabel"));
  layout->addWidget(fInfo);
  auto* grid = new QGridLayout;
  // The name and the kind reach over the diameters' unit column: the units stand beside their edits.
  const auto wideRow = [&](int aRow, const TTextKey& aCaption, auto* aControl, const char* aName) {
    AddRow(static_cast<QGridLayout*>(nullptr), aRow, aCaption, aControl, {}, QLatin1String(aName));
    grid->addWidget(RowCaption(aControl), aRow, 0);
    grid->addWidget(aControl, aRow, 1, 1, 2);
    return aControl;
  };
  fName = wideRow(0, {"PipeName", toCapital}, new QLineEdit(this), "PipeNameEdit");
  // The name takes its 30 characters and the kinds their whole names.
  fName->setMinimumWidth(fName->fontMetrics().averageCharWidth() * 30);
  fKind = wideRow(1, {"PipeKind", toCapital}, new QComboBox(this), "PipeKindComboB");
  fKind->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  fIntDiam = AddRow(grid, 2, {"InternalDiameter", toCapital}, NeedsNumberEdit(this, QString(), "000000000"), uimm,
                    QStringLiteral("IntDiamEdit"));
  fExtDiam = AddRow(grid, 3, {"ExternalDiameter", toCapital}, NeedsNumberEdit(this, QString(), "000000000"), uimm,
                    QStringLiteral("ExtDiamEdit"));
  fThick = AddRow(grid, 4, {"Thickness", toCapital}, NeedsNumberEdit(this, QString(), "000000000"), uimm,
                  QStringLiteral("ThicknessEdit"));
  // A pipe of the list is shown, not edited: its values stand where the inputs of a customized one are.
  static constexpr std::array<const char*, 5> kValueNames{"PipeNameVLabel", "PipeKindVLabel", "IntDiamVLabel",
                                                          "ExtDiamVLabel", "ThicknessVLabel"};
  static_assert(kValueNames.size() == std::tuple_size_v<decltype(fValues)>);
  for (size_t r = 0; r < fValues.size(); ++r) {
    fValues[r] = new QLabel(this);
    fValues[r]->setObjectName(QLatin1String(kValueNames[r]));
    grid->addWidget(fValues[r], static_cast<int>(r), 1);
  }
  fSection = AddRow(grid, 5, {"Section", toCapital}, new QLabel(this), {}, QStringLiteral("SectionVLabel"));
  fContents = AddRow(grid, 6, {"Content", toCapital}, new QLabel(this), {}, QStringLiteral("ContentsVLabel"));
  layout->addLayout(grid);
  fButtons = AddButtonRow(layout, brOKCancel | brClose);
}

QAbstractButton* TPipeDefinitionForm::OkButton() const { return fButtons->OkButton(); }
QAbstractButton* TPipeDefinitionForm::CancelButton() const { return fButtons->CancelButton(); }
QAbstractButton* TPipeDefinitionForm::CloseButton() const { return fButtons->Button(brClose); }

QLabel* TPipeDefinitionForm::ValueLabel(int aID) const {
  const int r = aID == kPdNameId ? 0 : aID == kPdKindId ? 1 : aID == kPdIntDiamId ? 2 : aID == kPdExtDiamId ? 3 : 4;
  return fValues[static_cast<size_t>(r)];
}

void TPipeDefinitionForm::SetPipe(TPipe& bPipe, int aNoPipe) {
  fPipe = &bPipe;
  fNoPipe = aNoPipe;
}

int TPipeDefinitionForm::Execute(TPipe& bPipe, int aNoPipe) {
  SetPipe(bPipe, aNoPipe);
  return TFormAnc::Execute();
}

void TPipeDefinitionForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("CustomizedPipeDefinition", toCapital));
  {
    const QSignalBlocker block(fKind);
    fKind->clear();
    for (size_t k = 0; k < kPipeKindsOffered; ++k) fKind->addItem(UiText(kPipeKindKeys[k], toCapital), static_cast<int>(k));
  }
}

void TPipeDefinitionForm::OnExecute() {
  TTransferController& c = TransferController();
  TPipe& p = *fPipe;
  const bool editable = fNoPipe == kCustomPipeNumber;
  c.AddRecString(kPdNameId, 30, p.PipeName, fName);
  fKindIdx = static_cast<size_t>(p.PipeType) < kPipeKindsOffered ? static_cast<int>(p.PipeType) : 0;
  fKindIdxAtOpen = fKindIdx;
  c.AddRecInt(kPdKindId, fKindIdx, fKind, tcoUseItemPointer);
  c.AddRecReal(kPdIntDiamId, 6, 1, 1, 2000, 1000, p.DiamInt, fIntDiam);
  c.AddRecReal(kPdExtDiamId, 6, 1, 1, 2000, 1000, p.DiamExt, fExtDiam);
  fThickness = (p.DiamExt - p.DiamInt) / 2;
  c.AddRecReal(kPdThicknessId, 6, 1, 1, 200, 1000, fThickness, fThick);
  c.OnVariableChanged = [this] { Refresh(); };
  fInfo->setText(UiText(editable ? "DefinitionsForACustomizedPipe" : "PipeProperties", toCapital));
  SetControlsVisible({fName, fKind, fIntDiam, fExtDiam, fThick, OkButton(), CancelButton()}, editable);
  for (QLabel* v : fValues) v->setVisible(!editable);
  CloseButton()->setVisible(!editable);
  Refresh();
}

void TPipeDefinitionForm::SnapshotModel() { fTypeAtOpen = fPipe->PipeType; }

void TPipeDefinitionForm::RevertModel() {
  // Cancel gives the whole pipe back, as every dialog's Cancel does with its bindings, rather than keeping what
  // was read back: a Cancel that kept some edits would leave a pipe the user did not confirm. The kind is written
  // from the box's index, not through a binding, so it is given back here.
  TFormAnc::RevertModel();
  fPipe->PipeType = fTypeAtOpen;
}

void TPipeDefinitionForm::Refresh() {
  TPipe& p = *fPipe;
  const QWidget* sender = TransferController().ActualSender();
  // Only a kind chosen is written: a kind the box does not offer (a rectangular duct) stays as it was.
  if (fKindIdx != fKindIdxAtOpen) p.PipeType = static_cast<tPipeType>(fKindIdx);
  // A diameter typed keeps the wall's thickness (the other diameter follows) unless the two lie more than 1 m
  // apart; a thickness typed moves the external diameter.
  if (sender == fIntDiam) {
    if (p.DiamExt > p.DiamInt + 1.0) fThickness = (p.DiamExt - p.DiamInt) / 2;
    else p.DiamExt = p.DiamInt + 2 * fThickness;
  } else if (sender == fExtDiam) {
    if (p.DiamExt > p.DiamInt + 1.0) fThickness = (p.DiamExt - p.DiamInt) / 2;
    else p.DiamInt = p.DiamExt - 2 * fThickness;
    // An external diameter too small for the wall would leave no inside: the inside keeps its 1 mm minimum and
    // the wall takes what is left.
    if (p.DiamInt < 0.001) {
      p.DiamInt = 0.001;
      fThickness = std::max(p.DiamExt - p.DiamInt, 0.0) / 2;
    }
  } else if (sender == fThick) {
    p.DiamExt = p.DiamInt + 2 * fThickness;
  }
  const int d = p.DiamInt > 0.03 ? 0 : 1;
  fValues[0]->setText(QString::fromStdString(p.PipeName));
  fValues[1]->setText(UiText(kPipeKindKeys[std::min(static_cast<size_t>(p.PipeType), kPipeKindKeys.size() - 1)], toCapital));
  fValues[2]->setText(ComponentNum(p.DiamInt * 1000, d));
  fValues[3]->setText(ComponentNum(p.DiamExt * 1000, d));
  fValues[4]->setText(ComponentNum(fThickness * 1000, d + 1));
  fSection->setText(ComponentNumUnit(p.SurfInt() * 10000, d + 1, uicm2));
  fContents->setText(ComponentNum(p.SurfInt() * 1000, d + 2) + QLatin1Char(' ') + ComponentUnit(uiLiter));
}

}  // namespace tarvik::ui
