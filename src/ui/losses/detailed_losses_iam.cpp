// The IAM page of the detailed losses dialog: the selected sub-array's incidence angle modifier, its module's own
// or one of the models (ASHRAE b0, Fresnel with normal glass or with an anti-reflective coating, Sandia, or the
// user's profile edited in six point rows and with the mouse on the plot).
// The page edits the sub-array's law in place, as the other pages edit their values: the dialog's Cancel gives the
// whole array back.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "base/environment/params.h"
#include "components/pv_module/iam.h"
#include "components/pv_module/iam_plot_data.h"
#include "components/pv_module/pv_module.h"
#include "plot/content/curve_set_plot.h"
#include "plot/editing/iam_plot.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "util/core/log.h"
#include "ui/components/common/model_image.h"
#include "ui/components/pvmodule/model_widgets.h"
#include "ui/framework/captioned_widgets.h"
#include "ui/framework/form_rows.h"
#include "ui/framework/transfer_control.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/losses/detailed_losses_form.h"

namespace tarvik::ui {

namespace {
// The model list, in its order: caption key and law.
struct TIAMModeItem {
  const char* Key;
  tIAMMode Mode;
};
constexpr TIAMModeItem kIAMModeItems[] = {{"ASHRAEModel", imAshrae},
                                          {"FresnelNormalGlass", imFresnelSmooth},
                                          {"FresnelARcoating", imFresnelAR},
                                          {"SandiaModelAccToDB", imSandia},
                                          {"UserDefinedProfile", imUserProfile}};
// The clipboard takes a profile of at most this many characters.
constexpr int kIAMClipMax = 2000;

QLabel* IAMLabel(TFormAnc& aForm, QWidget* aParent, const char* aObjectName, const TTextKey& aKey) {
  auto* l = new QLabel(aParent);
  l->setObjectName(QString::fromLatin1(aObjectName));
  aForm.SetCaption(l, aKey);
  return l;
}

QCheckBox* IAMDefaultBox(QWidget* aParent, const char* aObjectName) {
  auto* b = new QCheckBox(aParent);
  b->setObjectName(QString::fromLatin1(aObjectName));
  return b;
}
}  // namespace

void TDetailedLossesForm::IAMTextLanguage() {
  const auto hint = [this](const char* aName, const QString& aText) {
    if (auto* b = fPage[lpIAM] != nullptr ? fPage[lpIAM]->findChild<QPushButton*>(QLatin1String(aName)) : nullptr)
      b->setToolTip(aText);
  };
  hint("IAMCopyBtn", UiText("CopyToClipboard_Excel"));
  hint("IAMPasteBtn", UiText("PasteAsaTable_2Col") + QStringLiteral(" (") + UiText("AngleAndIAMFactor") +
                          QStringLiteral(") ") + UiText("FrommsEXCEL"));
  fIAMRows->Insert->setToolTip(UiText("AddAPoint") + QStringLiteral(": ") + UiText("RightClickOnPlot"));
  fIAMRows->Delete->setToolTip(UiText("SuppressAPoint") + QStringLiteral(": ") + UiText("RightClickOnPoint"));
}

QWidget* TDetailedLossesForm::BuildIAM() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("IAMTab"));
  auto* h = new QHBoxLayout(page);
  auto* left = new QVBoxLayout;
  fIAMFromModule = NewCaptioned<QCheckBox>(*this, page, "IAMUsesPanneauPVCheckB", "UsePVModDefinition");
  left->addWidget(fIAMFromModule);
  left->addWidget(IAMLabel(*this, page, "IAMModelLabel", "IncidenceAngleModel"));
  fIAMMode = new QComboBox(page);
  fIAMMode->setObjectName(QStringLiteral("IAMProfilesComboB"));
  for (const TIAMModeItem& item : kIAMModeItems) fIAMMode->addItem(UiText(item.Key), static_cast<int>(item.Mode));
  left->addWidget(fIAMMode);
  fIAMInfo = IAMLabel(*this, page, "IAMInfoLabel", "IAMModelDeprecated");
  fIAMInfo->setWordWrap(true);
  fIAMInfo->setStyleSheet(QStringLiteral("color: maroon;"));
  left->addWidget(fIAMInfo);

  auto* g = new QGridLayout;
  fIAMB0Label = new QLabel(QStringLiteral("bo = "), page);
  fIAMB0Label->setObjectName(QStringLiteral("IAMb0Label"));
  fIAMB0 = NewEdit(QStringLiteral("IAMB0Edit"), 6, page);
  fIAMB0Label->setBuddy(fIAMB0);
  fIAMB0Def = IAMDefaultBox(page, "IAMB0CheckB");
  fIAMNGlassLabel = IAMLabel(*this, page, "IAMnGlassLabel", "GlassRefrIndexN");
  fIAMNGlass = NewEdit(QStringLiteral("IAMnGlassEdit"), 6, page);
  fIAMNGlassLabel->setBuddy(fIAMNGlass);
  fIAMNGlassDef = IAMDefaultBox(page, "IAMnGlassCheckB");
  fIAMNARLabel = IAMLabel(*this, page, "IAMnARCoatingLabel", "ARCoatingRefrIndexN");
  fIAMNAR = NewEdit(QStringLiteral("IAMnARCoatingEdit"), 6, page);
  fIAMNARLabel->setBuddy(fIAMNAR);
  fIAMNARDef = IAMDefaultBox(page, "IAMnARCoatingCheckB");
  const QWidget* rows[3][3] = {{fIAMB0Label, fIAMB0, fIAMB0Def},
                               {fIAMNGlassLabel, fIAMNGlass, fIAMNGlassDef},
                               {fIAMNARLabel, fIAMNAR, fIAMNARDef}};
  // The default boxes stand under one "Default" heading.
  fIAMDefaultLabel = IAMLabel(*this, page, "IAMDefaultLabel", TTextKey("Default", toCapital));
  g->addWidget(fIAMDefaultLabel, 0, 2);
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) g->addWidget(const_cast<QWidget*>(rows[r][k]), r + 1, k);
  g->setColumnStretch(3, 1);
  left->addLayout(g);

  auto* points = NewCaptioned<QGroupBox>(*this, page, "IAMPointsGroupB", {"Points", toCapital});
  fIAMPoints = points;
  auto* pg = new QGridLayout(points);
  pg->addWidget(IAMLabel(*this, points, "IAMIncidLabel", "IncidAngle"), 0, 1);
  pg->addWidget(IAMLabel(*this, points, "IAMFactorLabel", "IAM"), 0, 2);
  auto* grid = new QGridLayout;
  fIAMRows = std::make_unique<TIAMPointRows>(BuildIAMPointRows(points, grid, kLossIAMRows));
  fIAMRows->Insert->setObjectName(QStringLiteral("IAMInsertButton"));
  fIAMRows->Delete->setObjectName(QStringLiteral("IAMDeleteButton"));
  SetCaption(fIAMRows->Insert, TTextKey("Insert", toCapital));
  SetCaption(fIAMRows->Delete, TTextKey("Delete_Short", toCapital));
  fIAMRows->Scroll->setObjectName(QStringLiteral("IAMScrollB"));
  for (int r = 0; r < kLossIAMRows; ++r) {
    if (fIAMRows->Labels[r] != nullptr) fIAMRows->Labels[r]->setObjectName(QStringLiteral("P%1Label").arg(r + 1));
    fIAMRows->Inc[r]->setObjectName(QStringLiteral("Inc%1Edit").arg(r + 1));
    fIAMRows->Val[r]->setObjectName(QStringLiteral("IAM%1Edit").arg(r + 1));
  }
  pg->addLayout(grid, 1, 0, 1, 3);
  left->addWidget(points);

  auto* buttons = new QHBoxLayout;
  const auto button = [&](const char* aName, const TTextKey& aKey, auto aSlot) {
    auto* b = NewCaptioned<QPushButton>(*this, page, QString::fromLatin1(aName), aKey);
    connect(b, &QPushButton::clicked, this, aSlot);
    buttons->addWidget(b);
    return b;
  };
  // Their hints are texted with the page's other texts (IAMTextLanguage).
  button("IAMCopyBtn", TTextKey("Copy", toCapital), [this] { OnIAMCopy(); });
  button("IAMPasteBtn", TTextKey("Paste", toCapital), [this] { OnIAMPaste(); });
  fIAMTool = button("IAMDetailedBtn", "DetailedStudy", [this] { OnOpenIAMTool(); });
  buttons->addWidget(PageHelpButton(page, "IAMHelpBtn", kLossPageHelpTopics[lpIAM]));
  buttons->addStretch(1);
  left->addLayout(buttons);
  left->addStretch(1);
  h->addLayout(left);

  fIAMImage = new TPVModelImage(page);
  fIAMImage->setObjectName(QStringLiteral("IAMImage"));
  h->addWidget(fIAMImage, 1);
  fIAMMouse = new QLabel(fIAMImage);
  fIAMMouse->setObjectName(QStringLiteral("MouseLabel"));
  fIAMMouse->setStyleSheet(QStringLiteral("background-color: #FFFF80"));
  fIAMMouse->hide();

  connect(fIAMRows->Scroll, &QScrollBar::valueChanged, this, [this](int aRow) {
    if (TransferController().RestoreVariables() != 0) return;
    if (fIAMPlot) {
      fIAMPlot->NoPtDeb = aRow;
      fIAMPlot->PStoreVariables();
    }
    TransferController().SetActualSender(nullptr);
    OnStore();
    TransferController().StoreVariables();
  });
  connect(fIAMRows->Insert, &QPushButton::clicked, this, [this] { OnIAMPointMode(true); });
  connect(fIAMRows->Delete, &QPushButton::clicked, this, [this] { OnIAMPointMode(false); });
  // A press grabs or edits a point (an insertion or deletion armed by the insert and delete commands is the plot's
  // own: any button carries it out); a move drags the grabbed point; the release lets it go. The rows follow each
  // edit.
  fIAMImage->OnPress = [this](bool aRight, int aX, int aY) {
    if (!fIAMPlot || TransferController().RestoreVariables() != 0) return;
    fIAMPlot->OnButtonDown(aRight, aX, aY);
    TransferController().SetActualSender(fIAMImage);
    OnStore();
    TransferController().StoreVariables();
    ShowIAMReadOut(aX, aY);
  };
  fIAMImage->OnMove = [this](int aX, int aY) {
    if (fIAMPlot && fIAMPlot->OnMouseMove(aX, aY)) {
      fIAMPlot->PStoreVariables();
      fIAMRows->Follow(*fIAMPlot, fIAMImage);
      TransferController().StoreVariables();
      fIAMImage->Redraw();
    }
    ShowIAMReadOut(aX, aY);
  };
  fIAMImage->OnRelease = [this] {
    fIAMMouse->hide();
    if (!fIAMPlot) return;
    fIAMPlot->OnButtonUp();
    TransferController().SetActualSender(nullptr);
    OnStore();
    TransferController().StoreVariables();
  };
  return page;
}

void TDetailedLossesForm::ShowIAMReadOut(int aX, int aY) {
  const std::vector<std::string> lines = fIAMPlot ? fIAMPlot->ReadOut() : std::vector<std::string>{};
  if (lines.size() < 2) {
    fIAMMouse->hide();
    return;
  }
  fIAMMouse->setText(QString::fromStdString(lines[0]) + QLatin1Char('\n') + QString::fromStdString(lines[1]));
  fIAMMouse->adjustSize();
  fIAMMouse->move(aX + 4, aY + 4);
  fIAMMouse->show();
  fIAMMouse->raise();
}

QPushButton* TDetailedLossesForm::IAMButton(const char* aObjectName) const {
  return fPage[lpIAM]->findChild<QPushButton*>(QString::fromLatin1(aObjectName));
}

TIAM* TDetailedLossesForm::SubIAM() const {
  TSubArray* s = Sub();
  return s != nullptr ? s->IAM.get() : nullptr;
}

void TDetailedLossesForm::BindIAM() {
  // The controls edit the selected sub-array's own law and its module bit, with no working copy between: a copy
  // loaded on entry and put back on leaving would have to follow every selection change, and the whole copy taken
  // at opening already gives both back on Cancel.
  TTransferController& c = TransferController();
  // The selected sub-array takes its module's law.
  BindSubArrayBit(kLossIAMFromModuleId, fIAMFromModule, true, sa_bits::kIAMModule);
  c.AddRecEnum(
      kLossIAMModeId, [this] { return static_cast<int>(SubIAM() != nullptr ? SubIAM()->IAMMode : imDefault); },
      [this](int aMode) {
        if (TIAM* iam = SubIAM()) iam->IAMMode = static_cast<tIAMMode>(aMode);
      },
      fIAMMode);
  const auto real = [&](int aID, TEditFormat aFormat, double TIAM::*aField, QLineEdit* aEdit, QCheckBox* aDefault,
                        TParamIdent aParam, double aFallback) {
    auto* t = c.AddRecReal(
        aID, aFormat, [this, aField] { return SubIAM() != nullptr ? SubIAM()->*aField : 0.0; },
        [this, aField](double aV) {
          if (TIAM* iam = SubIAM()) iam->*aField = aV;
        },
        aEdit);
    c.SetDefault(t, aDefault, GlobalParams().GetVal(aParam, aFallback));
  };
  real(kLossIAMB0Id, {.NCar = 5, .NDec = 3, .Min = 0, .Max = 0.8}, &TIAM::B0_IAM, fIAMB0, fIAMB0Def, pi_IAMboFact,
       0.05);
  real(kLossIAMNGlassId, {.NCar = 5, .NDec = 3, .Min = 1.3, .Max = 1.7}, &TIAM::N_Glass, fIAMNGlass, fIAMNGlassDef,
       pi_IAMnGlass, 1.526);
  real(kLossIAMNARId, {.NCar = 5, .NDec = 3, .Min = 1.1, .Max = 1.5}, &TIAM::N_ARCoating, fIAMNAR, fIAMNARDef,
       pi_IAMnARCoating, 1.29);
  // The profile's points in the plot's own arrays, as the module's IAM pages do, but with this page's widths: the
  // angle on 4 characters ("90.0"), the factor on 6.
  for (int r = 0; r < kLossIAMRows; ++r) {
    const size_t k = static_cast<size_t>(r);
    c.AddRecReal(
        kLossIAMInc1Id + r, 4, 1, 0, 0, 1, [this, k] { return fIAMPlot ? fIAMPlot->XAff[k] : 0.0; },
        [this, k](double v) {
          if (fIAMPlot) fIAMPlot->XAff[k] = v;
        },
        fIAMRows->Inc[r]);
    c.AddRecReal(
        kLossIAMVal1Id + r, 6, 3, 0, 0, 1, [this, k] { return fIAMPlot ? fIAMPlot->YAff[k] : 0.0; },
        [this, k](double v) {
          if (fIAMPlot) fIAMPlot->YAff[k] = v;
        },
        fIAMRows->Val[r]);
  }
}

// What follows a change, on the sub-array shown: the module's own law when it is asked for, the profile rebuilt
// from the model (or kept within 0 to 1 for the user's own), and the controls the model has.
void TDetailedLossesForm::IAMStep() {
  TSubArray* s = Sub();
  if (s == nullptr) return;
  if (!s->IAM) s->IAM = std::make_unique<TIAM>(s);
  TIAM& iam = *s->IAM;
  const bool fromModule = s->UsesIAMModule();
  if (fromModule) {
    iam.CopyInst(*s->PVModule->IAM);
    iam.SetParentObj(s);
  }
  if (!iam.IAMProfile) iam.InitProfil();
  // A typed point goes back into the profile its plot edits (brought within 0 to 1 and compiled below).
  if (!fromModule && fIAMPlot && fIAMPlotOf == &iam && IsPointRowEdit(*fIAMRows, TransferController().ActualSender())) {
    fIAMPlot->BindProfile();
    fIAMPlot->PReStoreVariables();
  }
  if (iam.IAMMode == imUserProfile) iam.CheckProfil();
  else iam.InitProfil();
  const tIAMMode mode = iam.IAMMode;
  const bool ashrae = TIAM::IsAshraeMode(mode);
  const bool fresnel = TIAM::IsFresnelMode(mode);
  fIAMPoints->setVisible(!ashrae);
  for (QWidget* w : {static_cast<QWidget*>(fIAMB0Label), static_cast<QWidget*>(fIAMB0)}) w->setVisible(ashrae);
  fIAMB0Def->setVisible(mode == imAshrae);
  for (QWidget* w : {static_cast<QWidget*>(fIAMNGlassLabel), static_cast<QWidget*>(fIAMNGlass),
                     static_cast<QWidget*>(fIAMNGlassDef)})
    w->setVisible(fresnel);
  for (QWidget* w :
       {static_cast<QWidget*>(fIAMNARLabel), static_cast<QWidget*>(fIAMNAR), static_cast<QWidget*>(fIAMNARDef)})
    w->setVisible(mode == imFresnelAR);
  fIAMDefaultLabel->setVisible(mode == imAshrae || fresnel);
  fIAMInfo->setVisible(mode == imAshrae || mode == imSandia);
  // The user's points are edited only on the sub-array's own profile.
  const bool editable = !fromModule && mode == imUserProfile;
  const int nPoints = iam.IAMProfile->NPtsEff;
  fIAMRows->Insert->setVisible(editable && nPoints < IAMPlotEditLimits().NPMaxAllowed);
  fIAMRows->Delete->setVisible(editable && nPoints > 3);
  for (int r = 0; r < kLossIAMRows; ++r) {
    fIAMRows->Inc[r]->setEnabled(editable);
    fIAMRows->Val[r]->setEnabled(editable);
  }
  for (QWidget* w : {static_cast<QWidget*>(fIAMMode), static_cast<QWidget*>(fIAMB0Label),
                     static_cast<QWidget*>(fIAMB0Def), static_cast<QWidget*>(fIAMNGlassLabel),
                     static_cast<QWidget*>(fIAMNGlass), static_cast<QWidget*>(fIAMNGlassDef),
                     static_cast<QWidget*>(fIAMNARLabel), static_cast<QWidget*>(fIAMNAR),
                     static_cast<QWidget*>(fIAMNARDef), static_cast<QWidget*>(fIAMDefaultLabel)})
    w->setEnabled(!fromModule);
  fIAMB0->setEnabled(!fromModule && mode != imDefault);
  // While the module's law is used, what the tool would change is overwritten by the module's at the next store:
  // the tool opens on the sub-array's own law only, so that no edit made there is lost unseen.
  fIAMTool->setEnabled(!fromModule);
  // The plot follows the law it was made for; another sub-array's law (or the module's taking over) needs another.
  if (!fIAMPlot || fIAMPlotOf != &iam || fIAMPlotOwnerTakes != fromModule) {
    fIAMImage->SetPlot(nullptr);
    fIAMPlot = std::make_unique<TIAMPlot>(iam, TIAMPlotSwitches{false, false, false}, fromModule);
    fIAMPlot->NPEdit = kLossIAMRows;
    fIAMPlot->PScrollB = &fIAMScrollRange;
    fIAMPlotOf = &iam;
    fIAMPlotOwnerTakes = fromModule;
    fIAMImage->SetPlot(fIAMPlot.get());
  } else if (!fIAMPlot->ButtonDown) {
    fIAMImage->Redraw();
  }
  // The rows show the points from the plot's first row on (the rows the controller then fills).
  fIAMPlot->BindProfile();
  fIAMPlot->PStoreVariables();
  if (!ashrae) {
    fIAMRows->Follow(*fIAMPlot, fIAMImage);
  } else {
    int first = 1;
    fIAMRows->Show(first, nPoints, false);
  }
}

void TDetailedLossesForm::IAMPageEntered() {
  TSubArray* s = Sub();
  fIAMEntrySub = s;
  fIAMAtEntry.reset();
  if (s == nullptr || !s->IAM) return;
  fIAMAtEntry = std::make_unique<TIAM>();
  fIAMAtEntry->CopyInst(*s->IAM);
  fIAMFromModuleAtEntry = s->Calcul2Bit(sa_bits::kIAMModule);
}

// Leaving the page after a change of the law, with several sub-arrays: the user may give it to all of them.
void TDetailedLossesForm::IAMPageLeft() {
  TSubArray* s = Sub();
  const bool same = s == fIAMEntrySub;
  const bool changed = s != nullptr && s->IAM && same &&
                       (fIAMAtEntry == nullptr || s->Calcul2Bit(sa_bits::kIAMModule) != fIAMFromModuleAtEntry ||
                        s->IAM->IsEqual(*fIAMAtEntry, 0) != 0);
  if (changed) {
    const auto definition = [](const TIAM* aIAM, bool aFromModule) {
      return (aIAM != nullptr ? aIAM->DisplayStr(1) : std::string("none")) +
             (aFromModule ? ", module's own" : ", sub-array's own");
    };
    WriteLogMsg("IAM at entry: " + definition(fIAMAtEntry.get(), fIAMFromModuleAtEntry), "TDetailedLossesForm",
                "OnChangingPageControl", ltNorm);
    WriteLogMsg("IAM kept: " + definition(s->IAM.get(), s->Calcul2Bit(sa_bits::kIAMModule)), "TDetailedLossesForm",
                "OnChangingPageControl", ltNorm);
  }
  fIAMAtEntry.reset();
  fIAMEntrySub = nullptr;
  if (changed && fArray.NSubArrays() > 1 && fToolAgeing == nullptr &&
      UiMessages().Ask(this, UiText("DoYouWantExtend"), UiText("Warning", toCapital)))
    fArray.IAMCopyToAll(*s);
}

void TDetailedLossesForm::OnIAMPointMode(bool aInsert) {
  if (TransferController().RestoreVariables() != 0) return;
  bool& once = aInsert ? fInsertMess : fDeleteMess;
  bool go = true;
  if (once) {
    const QString text = aInsert ? UiText("PleaseClickPointInsert") + QStringLiteral("\n\n") + UiText("YouCanCreatePoint")
                                 : UiText("PleaseClickPointDelete") + QStringLiteral("\n\n") +
                                       UiText("YouCanClickPointRightButton");
    go = UiMessages().Confirm(this, text, UiText(aInsert ? "InsertingNewPoint" : "DeletingAPoint"));
    once = false;
  }
  if (go && fIAMPlot) {
    // The explanation was the dialog's own box (shown once in its run): the plot arms without asking again.
    aInsert ? fIAMPlot->OnClickInsert(false) : fIAMPlot->OnClickDelete(false);
    fIAMPlot->PStoreVariables();
    fIAMRows->Follow(*fIAMPlot, fIAMImage);
  }
  TransferController().StoreVariables();
}

void TDetailedLossesForm::OnIAMCopy() {
  if (TransferController().RestoreVariables() != 0) return;
  if (TIAM* iam = SubIAM()) {
    const QString text = QString::fromStdString(iam->ExportAsColumns(1)).left(kIAMClipMax);
    if (WriteClipboard) WriteClipboard(text);
    else QApplication::clipboard()->setText(text);
  }
  TransferController().StoreVariables();
}

// A profile pasted as two columns (angle, factor): checked first, so that a wrong table changes nothing.
void TDetailedLossesForm::OnIAMPaste() {
  if (TransferController().RestoreVariables() != 0) return;
  TIAM* iam = SubIAM();
  if (iam == nullptr) return;
  const std::string text = (ReadClipboard ? ReadClipboard() : QApplication::clipboard()->text()).toStdString();
  if (iam->GetFromText(text, 0) != 0) {
    UiMessages().Tell(this, UiText("ClipboardContentsNotValid") + QStringLiteral("\n") + UiText("PleaseCopyIAMProfile"),
                      UiText("Information"), mtInformation);
  } else {
    if (TSubArray* s = Sub()) s->SetCalcul2Bit(sa_bits::kIAMModule, false);  // the pasted law is the sub-array's own
    iam->GetFromText(text, 1);
  }
  TransferController().SetActualSender(nullptr);
  OnStore();
  TransferController().StoreVariables();
}

void TDetailedLossesForm::ModelGivenBack() {
  // The array came back whole: the plot's law may be gone with the sub-array it belonged to.
  if (fIAMImage != nullptr) fIAMImage->SetPlot(nullptr);
  fIAMPlot.reset();
  fIAMPlotOf = nullptr;
}

}  // namespace tarvik::ui
