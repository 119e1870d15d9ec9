/*
 * Builds the dialog for a project's shared settings and binds its fields straight to the project
 * object. The constructor makes and lays out the widgets; OnExecute takes a snapshot of the
 * project's values and then registers the entries with the transfer controller. Changes reported
 * by the controller run Refresh, which checks the order of the four temperatures and writes the
 * verdict into the message label. CanClose reads that label to decide whether OK may close the
 * dialog, and OnAccepted compares the project with the snapshot so that the caller can ask what
 * changed.
 */
#include "ui/project/project_settings_form.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "project/project/project.h"
#include "ui/framework/button_row.h"
#include "ui/framework/captioned_widgets.h"
#include "ui/framework/enum_combo.h"
#include "ui/framework/ui_text.h"
#include "util/text/dates.h"

namespace tarvik::ui {

namespace {

// Two radio buttons in a captioned box, their group ids the values they stand for.
QGroupBox* PsRadioBox(TFormAnc& bForm, const char* aName, const TTextKey& aTitle, QButtonGroup*& bGroup,
                      std::initializer_list<std::tuple<const char*, TTextKey, int>> aItems) {
  auto* box = NewCaptioned<QGroupBox>(bForm, &bForm, aName, aTitle);
  auto* layout = new QHBoxLayout(box);
  // The group is a child of the box and dies with it; bGroup merely borrows it.
  bGroup = new QButtonGroup(box);
  for (const auto& [name, caption, id] : aItems) {
    auto* b = NewCaptioned<QRadioButton>(bForm, box, name, caption);
    layout->addWidget(b);
    // With the enum value as its id, a radio is found again by button(trCircSolWithDiff), and the
    // binding can turn the checked id back into the value.
    bGroup->addButton(b, id);
  }
  layout->addStretch(1);
  return box;
}

}  // namespace

TSettingsForm::TSettingsForm(QWidget* aParent, TProjet& bProject)
    : TFormAnc(aParent, QStringLiteral("SettingsForm")), fProject(bProject) {
  setObjectName(QStringLiteral("SettingsForm"));
  SetCaption(this, "UiProjectSettings");
  auto* layout = new QVBoxLayout(this);

  // The albedo of the twelve months, six to a row under their months' names.
  auto* albedoBox = NewCaptioned<QGroupBox>(*this, this, "albedoBox", "MonthlyAlbedo");
  auto* albedoGrid = new QGridLayout(albedoBox);
  for (int m = 1; m <= 12; ++m) {
    // Names take grid rows 0 and 2, the edits the row below. July (m = 7) gives row 6 / 6 * 2 = 2
    // and column 0, with its edit in row 3.
    const int row = (m - 1) / 6 * 2, col = (m - 1) % 6;
    // Made without a text: SetTextLanguage writes the month's name.
    auto* month = NewNamed<QLabel>(albedoBox, QStringLiteral("month%1").arg(m));
    month->setAlignment(Qt::AlignCenter);
    albedoGrid->addWidget(month, row, col);
    QLineEdit* e = NewEdit(QStringLiteral("albedo%1").arg(m), 5, albedoBox);
    month->setBuddy(e);
    albedoGrid->addWidget(e, row + 1, col);
    // Indexed by the month itself, so slot 0 of the 13 stays null.
    fAlbedo[static_cast<size_t>(m)] = e;
    fMonths[static_cast<size_t>(m)] = month;
  }
  layout->addWidget(albedoBox);

  auto* tempBox = NewCaptioned<QGroupBox>(*this, this, "temperaturesBox", "UiPrjSetDesignTemps");
  auto* tempGrid = new QGridLayout(tempBox);
  fDesignTempMin = AddEditRow(tempGrid, 0, "UiPrjSetTempMin", uiDegC, QStringLiteral("designTempMin"), 6);
  fTempOperMin = AddEditRow(tempGrid, 1, "UiPrjSetTempOperMin", uiDegC, QStringLiteral("tempOperMin"), 6);
  fTempOper = AddEditRow(tempGrid, 2, "UiPrjSetTempOper", uiDegC, QStringLiteral("tempOper"), 6);
  fTempOperMax = AddEditRow(tempGrid, 3, "UiPrjSetTempOperMax", uiDegC, QStringLiteral("tempOperMax"), 6);
  fCheck = NewNamed<QLabel>(tempBox, QStringLiteral("check"));
  fCheck->setWordWrap(true);
  tempGrid->addWidget(fCheck, 4, 0, 1, 3);
  layout->addWidget(tempBox);

  auto* checksBox = NewCaptioned<QGroupBox>(*this, this, "checksBox", "UiPrjSetChecks");
  auto* checksGrid = new QGridLayout(checksBox);
  fLimOverloadLoss =
      AddEditRow(checksGrid, 0, "UiPrjSetOverloadLoss", TRowUnit::Text(QStringLiteral("%")), QStringLiteral("limOverloadLoss"), 6);
  fDiscrOrientDiff =
      AddEditRow(checksGrid, 1, "UiPrjSetOrientDiff", TRowUnit::Text(QStringLiteral("°")), QStringLiteral("discrOrientDiff"), 6);
  fSpreadMaxDiff =
      AddEditRow(checksGrid, 2, "UiPrjSetSpreadMax", TRowUnit::Text(QStringLiteral("°")), QStringLiteral("spreadMaxDiff"), 6);
  fShdRatio = AddEditRow(checksGrid, 3, "UiPrjSetShdRatio", {}, QStringLiteral("maxShdRatio"), 6);
  fMeteoDist = AddEditRow(checksGrid, 4, "UiPrjSetMeteoDist", uikm, QStringLiteral("meteoDist"), 6);
  layout->addWidget(checksBox);

  fCircSolBox = PsRadioBox(*this, "circumsolarBox", {"Circumsolar", toCapital}, fCircSol,
                           {{"circSolSeparate", "CircSolSeparate", trCircSolSeparate},
                            {"circSolWithDiffuse", "CircSolWithDiffuse", trCircSolWithDiff}});
  // PsRadioBox puts nothing but QRadioButton into its group, which makes this downcast valid.
  fCircSolSeparate = static_cast<QRadioButton*>(fCircSol->button(trCircSolSeparate));
  fCircSolWithDiff = static_cast<QRadioButton*>(fCircSol->button(trCircSolWithDiff));
  layout->addWidget(fCircSolBox);
  fACLossesBox = PsRadioBox(*this, "acLossesBox", "UiACLossesRef", fACLosses,
                            {{"acLossesAtSTC", "UiACLossesAtSTC", lrSTC}, {"acLossesAtPNom", "UiACLossesAtPNom", lrPNom}});
  fACLossesSTC = static_cast<QRadioButton*>(fACLosses->button(lrSTC));
  fACLossesPNom = static_cast<QRadioButton*>(fACLosses->button(lrPNom));
  layout->addWidget(fACLossesBox);
  AddButtonRow(layout, brOKCancel);
}

// The month labels have no caption key, so their texts are set here after the base class has done
// its part.
void TSettingsForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  for (int m = 1; m <= 12; ++m) fMonths[static_cast<size_t>(m)]->setText(QString::fromStdString(MonthName(m, 3, true)));
}

void TSettingsForm::OnExecute() {
  TTransferController& c = TransferController();
  TProjet& p = fProject;
  // Must come before the bindings, which write into the project as entries are left; taken later,
  // it could already hold an edit.
  fAtOpen = TProjectSettingsValues::Of(p);
  // The project file keeps the albedo within 0..1.
  for (int m = 1; m <= 12; ++m)
    c.AddRecReal(kPsAlbedoId + m, {.NCar = 5, .NDec = 2, .Min = 0.0, .Max = 1.0}, p.Albedo[static_cast<size_t>(m)],
                 fAlbedo[static_cast<size_t>(m)]);
  // The hidden parameters' limits of the same temperatures.
  const TEditFormat temp{.NCar = 6, .NDec = 0, .Min = -100.0, .Max = 150.0};
  // The shared format bounds the four temperatures one by one; how they stand to each other is
  // checked in Refresh.
  c.AddRecReal(kPsDesignTempMinId, temp, p.DesignTempMin, fDesignTempMin);
  c.AddRecReal(kPsTempOperMinId, temp, p.TempOperMin, fTempOperMin);
  c.AddRecReal(kPsTempOperId, temp, p.TempOper, fTempOper);
  c.AddRecReal(kPsTempOperMaxId, temp, p.TempOperMax, fTempOperMax);
  c.AddRecReal(kPsLimOverloadLossId, {.NCar = 6, .NDec = 1, .Min = 0.0, .Max = 100.0}, p.LimOverloadLoss, fLimOverloadLoss);
  c.AddRecReal(kPsDiscrOrientDiffId, {.NCar = 6, .NDec = 1, .Min = 0.0, .Max = 10.0}, p.DiscrOrientDiff, fDiscrOrientDiff);
  c.AddRecReal(kPsSpreadMaxDiffId, {.NCar = 6, .NDec = 1, .Min = 0.0, .Max = 100.0}, p.SpreadMaxDiff, fSpreadMaxDiff);
  c.AddRecReal(kPsShdRatioId, {.NCar = 6, .NDec = 2, .Min = 0.0, .Max = 25.0}, p.MaxSystem_ShdRatio, fShdRatio);
  c.AddRecReal(kPsMeteoDistId, {.NCar = 6, .NDec = 0, .Min = 0.0, .Max = 100.0}, p.SiteMeteoMaxDistForList, fMeteoDist);
  // A project of no transposition setting (trNone) shows the separate circumsolar part, which its runs take, and
  // keeps its setting until another is chosen.
  const auto shown = [&p] { return p.TranspositionAlgorithm == trCircSolWithDiff ? trCircSolWithDiff : trCircSolSeparate; };
  AddRecRadioEnumT<tTranspositionAlgorithm>(
      c, kPsTranspositionId, shown,
      [&p, shown](tTranspositionAlgorithm v) {
        // Writing back the value shown is ignored. A project at trNone shows the separate radio
        // and stays at trNone; once trCircSolWithDiff has been chosen, going back stores
        // trCircSolSeparate.
        if (v != shown()) p.TranspositionAlgorithm = v;
      },
      fCircSolBox, fCircSol);
  AddRecRadioEnumT<tACLossesRef>(
      c, kPsACLossesRefId, [&p] { return p.ACLossesRef; }, [&p](tACLossesRef v) { p.ACLossesRef = v; }, fACLossesBox,
      fACLosses);
  c.OnVariableChanged = [this] { Refresh(); };
  // Run once at opening, so that a project whose temperatures are already out of order shows the
  // message before any edit.
  Refresh();
}

// Reads the project, where the bindings have put the entries. The temperatures -10, 20, 50, 60
// clear the message, and equal neighbours pass too; 20, -10, 50, 60 fail at the first comparison
// and show it in red.
void TSettingsForm::Refresh() {
  const std::string fault = ProjectTemperaturesFault(TProjectSettingsValues::Of(fProject));
  fCheck->setText(fault.empty() ? QString() : UiText(fault));
  fCheck->setStyleSheet(fault.empty() ? QString() : QStringLiteral("color: red"));
}

// The label's text serves as the flag, so it is refreshed first; mrNone keeps the dialog open.
int TSettingsForm::CanClose() {
  Refresh();
  return fCheck->text().isEmpty() ? mrOk : mrNone;
}

// The two answers differ in scope: a new meteo distance sets fChanged alone, while a new albedo
// value sets fChangesTheRun as well.
void TSettingsForm::OnAccepted() {
  const TProjectSettingsValues now = TProjectSettingsValues::Of(fProject);
  fChanged = !(now == fAtOpen);
  fChangesTheRun = ProjectSettingsChangeTheRun(fAtOpen, now);
}

}  // namespace tarvik::ui
