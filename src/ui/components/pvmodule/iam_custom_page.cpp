/*
 * Lets the user choose a module's incidence angle law and edit its points in rows or on the plot,
 * keeping the module's IAM object in step. The constructor builds the controls and mouse handlers,
 * DefVar binds them, and StoreVar is the refresh that turns the bound choice into a law, keeps or
 * rebuilds the profile and redraws. StoreVar acts on the control that caused it, as the controller
 * reports it. A second profile, IAMProfileIN, holds the user's points while another law is shown.
 */
#include "ui/components/pvmodule/iam_custom_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/environment/params.h"
#include "components/pv_module/iam.h"
#include "components/pv_module/iam_plot_data.h"
#include "components/pv_module/pv_module.h"
#include "plot/content/curve_set_plot.h"
#include "plot/editing/iam_plot.h"
#include "ui/components/common/model_image.h"
#include "ui/components/pvmodule/model_widgets.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"

namespace tarvik::ui {

TIAMCustomPage::TIAMCustomPage(QWidget* aParent, TPVModule& aModule, TTransferController& aController)
    : TPVModuleSubPage(aParent, aModule, aController) {
  setObjectName(QStringLiteral("IAMCustomTab"));
  auto* h = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* fr = new QHBoxLayout;
  fFrontLabel = new QLabel(this);
  fFrontCombo = new QComboBox(this);
  fFrontCombo->setObjectName(QStringLiteral("IAMFrontSurfaceComboB"));
  fr->addWidget(fFrontLabel);
  fr->addWidget(fFrontCombo);
  fr->addWidget(PVModelHelpButton(this, 646, "IAMHelpBtn"));
  left->addLayout(fr);
  // The law's choice, with the default law's text and the ASHRAE parameter, in one group.
  fIncidenceGroup = new QGroupBox(this);
  fIncidenceGroup->setObjectName(QStringLiteral("IncidenceAngleGroupB"));
  // The default law's text beside its choice and the ASHRAE parameter beside the ASHRAE choice: the page stays
  // within a laptop's height.
  auto* modes = new QGridLayout(fIncidenceGroup);
  // The order counts: index 0 is the default, 1 the user's profile and 2 ASHRAE. StoreVar tests
  // the radios by these indices, and DefVar binds radio k to the value k + 1.
  static const char* const kModeNames[3] = {"IAMDefaultRadioB", "IAMUserDefRadioB", "AshraeRadioB"};
  for (int k = 0; k < 3; ++k) {
    fModeRadio[k] = new QRadioButton(fIncidenceGroup);
    fModeRadio[k]->setObjectName(QLatin1String(kModeNames[k]));
    modes->addWidget(fModeRadio[k], k, 0);
  }
  fDefaultVLabel = new QLabel(fIncidenceGroup);
  modes->addWidget(fDefaultVLabel, 0, 1);
  auto* b0 = new QHBoxLayout;
  fB0Label = new QLabel(fIncidenceGroup);
  fB0Label->setObjectName(QStringLiteral("BoLabel"));
  fB0Edit = new QLineEdit(fIncidenceGroup);
  fB0Edit->setObjectName(QStringLiteral("B0IAMEdit"));
  fB0Edit->setMaximumWidth(80);
  fB0CheckB = new QCheckBox(fIncidenceGroup);
  b0->addWidget(fB0Label);
  b0->addWidget(fB0Edit);
  b0->addWidget(fB0CheckB);
  b0->addStretch(1);
  modes->addLayout(b0, 2, 1);
  left->addWidget(fIncidenceGroup);
  auto* group = new QGroupBox(this);
  group->setObjectName(QStringLiteral("IAMPointsGroupB"));
  fPointsGroup = group;
  auto* g = new QGridLayout(group);
  fRows = BuildIAMPointRows(group, g, kIAMCRows);
  left->addWidget(group);
  // The curves to show, their caption before the first.
  auto* show = new QGridLayout;
  fShowLabel = new QLabel(this);
  fShowLabel->setObjectName(QStringLiteral("IAMShow"));
  show->addWidget(fShowLabel, 0, 0);
  for (int k = 0; k < 3; ++k) {
    fShow[k] = new QCheckBox(this);
    show->addWidget(fShow[k], k, 1);
  }
  show->setColumnStretch(2, 1);
  left->addLayout(show);
  left->addStretch(1);
  h->addLayout(left);
  fImage = new TPVModelImage(this);
  fImage->setObjectName(QStringLiteral("IAMImage"));
  h->addWidget(fImage, 1);
  // The plot is passed as a function and not as a pointer, because StoreVar replaces fPlot when
  // the comparison curves change.
  fRows.ConnectPlot(this, [this]() -> TCubicPlot* { return fPlot.get(); }, [this] { AskRefresh(); });
  // The first Insert and the first Delete of the dialog's run say how the plot is then clicked; Cancel gives up.
  fRows.BeforeArm = [this](bool aInsert) {
    // A reference to the member, so clearing it below lasts: the explanation is given once for
    // Insert and once for Delete, even when the user cancels it.
    bool& untold = aInsert ? IAMInsertMess : IAMDeleteMess;
    if (!untold) return true;
    untold = false;
    const QString text = aInsert ? UiText("PleaseClickPointInsert") + QStringLiteral("\n\n") + UiText("YouCanCreatePoint")
                                 : UiText("PleaseClickPointDelete") + QStringLiteral("\n\n") +
                                       UiText("YouCanClickPointRightButton");
    return UiMessages().Confirm(this, text, UiText(aInsert ? "InsertingNewPoint" : "DeletingAPoint"));
  };
  fImage->OnPress = [this](bool aRight, int aX, int aY) {
    if (!fPlot) return;
    // An insertion or deletion armed by the Insert and Delete commands is the plot's own: any button carries it out.
    fPlot->OnButtonDown(aRight, aX, aY);
    // The image becomes the cause of the refresh. Otherwise StoreVar could still find a mode radio
    // or the front surface combo as the sender, and restore a profile or ask its question again.
    fController.SetActualSender(fImage);
    AskRefresh();
  };
  fImage->OnMove = [this](int aX, int aY) {
    if (fPlot && fPlot->OnMouseMove(aX, aY)) {
      // The rows follow the dragged point.
      fPlot->PStoreVariables();
      fRows.Follow(*fPlot, fImage);
      // Only the bound controls are filled during a drag; the page's full refresh waits for the
      // release of the button.
      fController.StoreVariables();
      fImage->Redraw();
    }
  };
  fImage->OnRelease = [this] {
    if (!fPlot) return;
    fPlot->OnButtonUp();
    AskRefresh();
  };
}

// Defined here because the header only declares TIAMPlot, and the unique_ptr needs the complete
// type to delete it.
TIAMCustomPage::~TIAMCustomPage() = default;

// Gives the module an IAM object and a profile when either is absent. DefVar, OnEnter and StoreVar
// call it first, since they go on to dereference them.
void TIAMCustomPage::EnsureIAM() {
  if (!fModule.IAM) fModule.IAM.reset(new TIAM(&fModule));
  if (!fModule.IAM->IAMProfile) fModule.IAM->InitProfil();
}

void TIAMCustomPage::DefVar() {
  EnsureIAM();
  TPVModule& m = fModule;
  TIAM& iam = *m.IAM;
  TTransferController& c = fController;
  static const char* kSurf[5] = {"NotDefined", "NormalGlass", "ARcoating", "TexturedGlass", "Plastic"};
  // Item k carries the number k, and the binding casts that number to tFrontSurface, so the names
  // must stand in the order of the enum's values.
  for (int k = 0; k < 5; ++k) fFrontCombo->addItem(UiText(kSurf[k]), k);
  c.AddRecEnum(
      kIAMCFrontId, [this] { return static_cast<int>(fModule.FrontSurface); },
      [this](int v) { fModule.FrontSurface = static_cast<tFrontSurface>(v); }, fFrontCombo);
  // Without a specified law the choice is 1; with one, a user profile gives 2 and another law 3.
  // StoreVar makes the opposite translation.
  IAMModeDlg = !m.isIAMExtSpecified() ? 1 : iam.IAMMode == imUserProfile ? 2 : 3;
  for (int k = 0; k < 3; ++k) c.AddRecInt(kIAMCModeId + k, k + 1, IAMModeDlg, fModeRadio[k]);
  auto* b0 = c.AddRecReal(
      kIAMCB0Id, 5, 3, 0, 0.2, 1, [this] { return fModule.IAM->B0_IAM; },
      [this](double v) { fModule.IAM->B0_IAM = v; }, fB0Edit);
  c.SetDefault(b0, fB0CheckB, GlobalParams().GetVal(pi_IAMboFact, 0.05));
  for (int k = 0; k < 3; ++k) c.AddRecBoolean(kIAMCShowId + k, fShowFlags[k], fShow[k]);
  BindCubicPlotRows(c, kIAMCIncId, kIAMCValId, kIAMCRows, [this]() -> TCubicPlot* { return fPlot.get(); }, fRows.Inc,
                    fRows.Val);
  // A separate copy is taken, not a pointer, because InitProfil later rebuilds IAMProfile for the
  // other laws.
  if (iam.IAMMode == imUserProfile) {
    iam.IAMProfileIN = std::make_unique<TProfile>();
    iam.IAMProfileIN->CopyInst(iam.IAMProfile.get());
  }
}

// Takes the copy of the user's profile again on entry, so that a profile changed since DefVar is
// the one brought back later.
void TIAMCustomPage::OnEnter() {
  EnsureIAM();
  TIAM& iam = *fModule.IAM;
  if (iam.IAMMode == imUserProfile) {
    iam.IAMProfileIN = std::make_unique<TProfile>();
    iam.IAMProfileIN->CopyInst(iam.IAMProfile.get());
  }
}

void TIAMCustomPage::StoreVar() {
  EnsureIAM();
  TPVModule& m = fModule;
  TIAM& iam = *m.IAM;
  QWidget* s = fController.ActualSender();
  // Kept because the lines below overwrite the law, and the saving of the user's points further
  // down must know which law is being left.
  const tIAMMode atEntry = iam.IAMMode;
  // A typed point goes back into the profile (brought within 0 to 1 and compiled); the rows are filled again below.
  if (fPlot && IsPointRowEdit(fRows, s)) {
    fPlot->PReStoreVariables();
    iam.CheckProfil();
  }
  // The law is written again from the choice at each refresh. Under the default it follows the
  // front surface, so a change of surface alone changes the law.
  if (IAMModeDlg == 1) {
    m.SetCalculBit(kPVMIAMExt, false);
    iam.IAMMode = TIAM::IAMModeDefault(m.FrontSurface);
  } else if (IAMModeDlg == 2) {
    m.SetCalculBit(kPVMIAMExt, true);
    iam.IAMMode = imUserProfile;
  } else {
    m.SetCalculBit(kPVMIAMExt, true);
    iam.IAMMode = imAshrae;
  }
  // Cleared first, so the text naming the default law shows only while the default is the choice.
  fDefaultVLabel->clear();
  if (!m.isIAMExtSpecified()) {
    iam.IAMMode = TIAM::IAMModeDefault(m.FrontSurface);
    const char* key = TIAM::IsAshraeMode(iam.IAMMode)      ? "ASHRAE_b0eq0_05"
                      : iam.IAMMode == imFresnelSmooth     ? "FresnelNormalGlass"
                      : iam.IAMMode == imFresnelAR         ? "FresnelARcoating"
                                                           : "";
    fDefaultVLabel->setText(UiText(key));
  }
  // A new front surface leaves the user's points alone unless the user agrees. The law is then set
  // to the surface's default just long enough for InitProfil to compute its points, and put back
  // to the user's profile.
  if (s == fFrontCombo && iam.IAMMode == imUserProfile) {
    const bool yes = UiMessages().Ask(this, UiText("DoYoiuWantReinitIAMPrf"), UiText("Warning"));
    if (yes) {
      iam.IAMMode = TIAM::IAMModeDefault(m.FrontSurface);
      iam.InitProfil();
      iam.IAMMode = imUserProfile;
      fController.ClearActualSender();
      s = nullptr;
    }
  }
  // Choosing the profile brings the kept copy back. When there is no valid copy, the points of the
  // law shown before stay as the starting profile.
  if (s == fModeRadio[1] && iam.IAMProfileIN && iam.IsValidProfile(*iam.IAMProfileIN))
    iam.IAMProfile->CopyInst(iam.IAMProfileIN.get());
  // On leaving the user's profile its points are copied before InitProfil below replaces them; in
  // the other order the copy would hold the new law's points.
  if ((s == fModeRadio[0] || s == fModeRadio[2]) && atEntry == imUserProfile) {
    iam.IAMProfileIN = std::make_unique<TProfile>();
    iam.IAMProfileIN->CopyInst(iam.IAMProfile.get());
  }
  // Points survive the refresh only in a user profile with more than 3 of them; in the other cases
  // they are computed afresh.
  if (iam.IAMMode != imUserProfile || iam.IAMProfile->NPtsEff <= 3) iam.InitProfil();
  const bool table = TIAM::IsProfileMode(iam.IAMMode);
  fPointsGroup->setVisible(table);
  const TProfileEditLimits lim = IAMPlotEditLimits();
  fRows.Insert->setVisible(iam.IAMProfile->NPtsEff < lim.NPMaxAllowed);
  fRows.Delete->setVisible(iam.IAMProfile->NPtsEff > 3);
  if (table) iam.CheckProfil();
  // The points of a default law can be read in the rows but not typed over.
  const bool custom = m.isIAMExtSpecified();
  for (int r = 0; r < kIAMCRows; ++r) {
    fRows.Inc[r]->setEnabled(custom);
    fRows.Val[r]->setEnabled(custom);
  }
  const bool ashrae = iam.IAMMode == imAshrae;
  fB0Label->setVisible(ashrae);
  fB0Edit->setVisible(ashrae);
  fB0CheckB->setVisible(ashrae);
  fB0Edit->setEnabled(custom);
  fB0CheckB->setEnabled(custom);
  // The plot is made again only for other comparison curves: it keeps a drag in progress.
  if (!fPlot || fPlotFlags[0] != fShowFlags[0] || fPlotFlags[1] != fShowFlags[1] || fPlotFlags[2] != fShowFlags[2]) {
    for (int k = 0; k < 3; ++k) fPlotFlags[k] = fShowFlags[k];
    // The first point shown is carried over to the new plot, so ticking a comparison curve does
    // not scroll the rows back to the top.
    const int firstRow = fPlot ? fPlot->NoPtDeb : 1;
    fPlot = std::make_unique<TIAMPlot>(iam, TIAMPlotSwitches{fShowFlags[0], fShowFlags[1], fShowFlags[2]}, false);
    fPlot->NPEdit = kIAMCRows;
    fPlot->NoPtDeb = firstRow;
    fPlot->PScrollB = &fScrollRange;
    // Until this call the image still points to the plot just freed, so nothing may repaint it in
    // between.
    fImage->SetPlot(fPlot.get());
  } else {
    fImage->Redraw();
  }
  // The rows show the points from the plot's first row on (the rows the controller then fills).
  fPlot->PStoreVariables();
  if (table) fRows.Follow(*fPlot, fImage);
}

void TIAMCustomPage::SetTextLanguage() {
  fFrontLabel->setText(UiText("FrontSurface", toCapital));
  fIncidenceGroup->setTitle(UiText("IncidenceAngleEffect"));
  fModeRadio[0]->setText(UiText("Default", toCapital));
  // Capitalised as the two other choices it stands under.
  fModeRadio[1]->setText(UiText("UserDefinedProfile", toCapital));
  fModeRadio[2]->setText(UiText("ASHRAEModel"));
  fB0Label->setText(UiText("bo"));
  fShowLabel->setText(UiText("ShowOnPlot", toCapital));
  // The member is a plain QWidget pointer, which has no title, hence the cast back.
  if (auto* points = qobject_cast<QGroupBox*>(fPointsGroup)) points->setTitle(UiText("Points", toCapital));
  fB0CheckB->setText(UiText("Default", toCapital));
  fShow[0]->setText(UiText("FresnelARcoating"));
  fShow[1]->setText(UiText("FresnelNormalGlass"));
  fShow[2]->setText(UiText("ASHRAEparam", toCapital));
  fRows.Insert->setText(UiText("Insert", toCapital));
  fRows.Delete->setText(UiText("Delete", toCapital));
}

}  // namespace tarvik::ui
