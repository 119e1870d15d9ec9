/*
 * Studies an IAM law on five pages: its definition, its effect on diffuse and albedo, on beam and
 * on global, and a year's losses. The caller's TIAM is edited in place, and a copy from the
 * opening allows comparison and return. Handlers typically read the controls with
 * RestoreVariables, change the state, name the sender and call StoreVariables, which refreshes the
 * page shown and then fills the controls. The meteo is either borrowed from the project or owned
 * by the form; UseMeteo makes the switch, because the plots and the cache depend on it.
 */
#include "ui/components/pvmodule/iam_tool_form.h"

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
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>

#include "base/databases/database_list.h"
#include "base/databases/database_lists.h"
#include "base/environment/init_var.h"
#include "base/environment/params.h"
#include "base/objects/obj_load.h"
#include "base/objects/sort_object.h"
#include "components/pv_module/iam.h"
#include "plot/content/curve_set_plot.h"
#include "project/orientation/orientation_report.h"
#include "meteo/meteo.h"
#include "plot/meteo/meteo_check_plots.h"
#include "plot/pvmodule/iam_tool_plots.h"
#include "project/project/project.h"
#include "ui/components/common/model_image.h"
#include "ui/components/pvmodule/model_widgets.h"
#include "base/objects/obj_pv_types.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/meteo_list_items.h"
#include "ui/framework/object_choice_form.h"
#include "ui/framework/save_object_form.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_messages.h"
#include "util/core/global_vars.h"
#include "util/core/ui_bridge.h"
#include "ui/framework/ui_text.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

// A frame named aName holding one plot of a page.
QGroupBox* IAMPlotGroup(QWidget* aParent, const char* aName) {
  // The frame comes with a QVBoxLayout installed. Callers add to it through layout(), and
  // BuildYearPage casts it back to QVBoxLayout to add a grid, so the layout's type must stay.
  auto* g = new QGroupBox(aParent);
  g->setObjectName(QLatin1String(aName));
  (void)new QVBoxLayout(g);
  return g;
}

// A line under a plot or a figure saying what it shows (named after its key + "Label").
QLabel* IAMInfoLabel(TFormAnc& aForm, QWidget* aParent, const char* aKey) {
  auto* l = new QLabel(aParent);
  l->setObjectName(QLatin1String(aKey) + QStringLiteral("Label"));
  l->setWordWrap(true);
  aForm.SetCaption(l, {aKey, toCapital});
  return l;
}

}  // namespace

TIAMToolForm::TIAMToolForm(QWidget* aParent, TIAM& aIAM, TMeteo* aMeteo)
    : TFormAnc(aParent, QStringLiteral("IAMToolForm")), fIAM(aIAM) {
  SetHelpScreen(kIAMToolHelpTopic);
  // Taken before the opening gives a law-less IAM the ASHRAE law, so that Cancel gives back the IAM as it came
  // and OK asks only about the user's own changes.
  fIAMCopy = &KeepWholeCopy(fIAM);
  TakeWholeCopies();
  auto* layout = new QVBoxLayout(this);
  auto* cond = new QHBoxLayout;
  fTiltLabel = new QLabel(this);
  fTiltEdit = PVModelEdit(this, "TiltEdit");
  fAzimLabel = new QLabel(this);
  fAzimEdit = PVModelEdit(this, "AzimutEdit");
  // One plane above the pages, shown for those that use it: the tilt and azimuth typed on one page hold on the
  // others, as the edits of each page would after their binding moved to it.
  for (QWidget* w : {static_cast<QWidget*>(fTiltLabel), static_cast<QWidget*>(fTiltEdit),
                     UpDownColumn(this, "TiltUpDown", fTiltUp, fTiltDown), static_cast<QWidget*>(fAzimLabel),
                     static_cast<QWidget*>(fAzimEdit), UpDownColumn(this, "AzimutUpDown", fAzimUp, fAzimDown)})
    cond->addWidget(w);
  cond->addStretch(1);
  layout->addLayout(cond);
  // The order of the addTab calls fixes the page numbers tested elsewhere: 0 definition, 1 diffuse
  // and albedo, 2 beam, 3 global, 4 yearly losses. SetCaptions, ShowPlaneFor and StoreVariables
  // all count on it.
  fPages = new QTabWidget(this);
  layout->addWidget(fPages, 1);

  // ---- IAM definition ----
  QWidget* def = BuildDefinitionPage();
  def->setObjectName(QStringLiteral("IAMDefTab"));
  fPages->addTab(def, QString());
  // ---- Effect on diffuse and albedo ----
  QWidget* diff = BuildDiffusePage();
  diff->setObjectName(QStringLiteral("DiffuseTab"));
  fPages->addTab(diff, QString());
  // ---- Effect on beam, on global ----
  // Each beside its distribution of the year's irradiation by incidence angle.
  for (TPVModelImage** img : {&fBeamImage, &fGlobImage}) {
    // The loop runs over the addresses of the two image members, so one body builds both pages and
    // fills the member through *img. Comparing with &fBeamImage tells which page is being built.
    auto* page = new QWidget(fPages);
    auto* v = new QVBoxLayout(page);
    // StoreVariables writes the comment of page p into fPageComment[p - 1]: page 2, the beam, uses
    // entry 1 and page 3, the global, uses entry 2.
    QLabel*& comment = fPageComment[img == &fBeamImage ? 1 : 2];
    comment = new QLabel(page);
    comment->setObjectName(img == &fBeamImage ? QStringLiteral("BeamCommentLabel") : QStringLiteral("GlobalCommentLabel"));
    v->addWidget(comment);
    AddMeteoRow(page, v, img == &fBeamImage ? 0 : 1);
    auto* h = new QHBoxLayout;
    v->addLayout(h, 1);
    const bool beam = img == &fBeamImage;
    // The loss factor's plot and the distribution's, each in its captioned frame.
    QGroupBox* lossGroup = IAMPlotGroup(page, beam ? "LossFactorBeamGroupB" : "LossFactorGlobalGroupB");
    *img = new TPVModelImage(lossGroup);
    (*img)->setObjectName(beam ? QStringLiteral("BeamPlotImage") : QStringLiteral("GlobalPlotImage"));
    lossGroup->layout()->addWidget(*img);
    h->addWidget(lossGroup, 1);
    QGroupBox* distribGroup = IAMPlotGroup(page, beam ? "BeamDistribGroupB" : "GlobalDistribGroupB");
    TPVModelImage* distrib = new TPVModelImage(distribGroup);
    distrib->setObjectName(beam ? QStringLiteral("BeamDistributionImage") : QStringLiteral("GlobalDistributionImage"));
    distribGroup->layout()->addWidget(distrib);
    h->addWidget(distribGroup, 1);
    (beam ? fBeamDistribImage : fGlobDistribImage) = distrib;
    distribGroup->layout()->addWidget(
        IAMInfoLabel(*this, distribGroup, beam ? "BeamDistribInfo" : "IrradianceDistribInfo"));
    SetCaption(lossGroup, {beam ? "LossFactorOnBeam" : "LossFactorOnGlobal", toCapital});
    SetCaption(distribGroup, {"BeamIrradiancesDistribution", toCapital});
    page->setObjectName(img == &fBeamImage ? QStringLiteral("BeamTab") : QStringLiteral("GlobalTab"));
    fPages->addTab(page, QString());
  }
  // ---- Annual yield ----
  QWidget* year = BuildYearPage();
  year->setObjectName(QStringLiteral("YieldTab"));
  fPages->addTab(year, QString());
  AddButtonRow(layout, brOKCancel);

  // The plots are made after the pages, whose images show them, and before UseMeteo, which writes
  // the meteo into the beam and global plots.
  fIAMPlot = std::make_unique<TIAMToolPlot>(fIAM);
  fIAMPlot->NPEdit = kIAMToolRows;
  fIAMPlot->PScrollB = &fScrollRange;
  fDiffusePlot = std::make_unique<TIAMDiffusePlot>(fIAM);
  // The beam and global plots share one cache and start without a meteo; UseMeteo gives them
  // theirs.
  fBeamPlot = std::make_unique<TIAMBeamPlot>(fIAM, nullptr, 1, &fCache);
  fGlobPlot = std::make_unique<TIAMBeamPlot>(fIAM, nullptr, 2, &fCache);
  // 40 sun heights, 90 azimuths and 18 classes of 5 degrees over the sky (or the ground) seen by the plane.
  fDiffuseDistrib = std::make_unique<TDiffuseDistribPlot>(TOrientParams{}, 40, 90, 18);
  // This view starts empty. StoreVariables puts the result of fDiffuseDistrib->Paint() into its
  // Content, so the image draws a finished set of curves.
  fDiffuseDistribView = std::make_unique<TCurveSetPlot>(TCurveSetContent{});
  fIAMImage->SetPlot(fIAMPlot.get());
  fDiffuseImage->SetPlot(fDiffusePlot.get());
  fDiffuseDistribImage->SetPlot(fDiffuseDistribView.get());
  fBeamImage->SetPlot(fBeamPlot.get());
  fGlobImage->SetPlot(fGlobPlot.get());
  fProjectMeteo = aMeteo;
  // The caller's meteo comes before that of the open project. Either one is only borrowed through
  // a plain pointer, so it must outlive the dialog.
  if (fProjectMeteo == nullptr) {
    if (const std::shared_ptr<TProjet> prj = CurrentProject()) fProjectMeteo = prj->MeteoPrj.get();
  }
  UseMeteo(fProjectMeteo, nullptr);

  // A change of a bound control ends here. The project's meteo box is handled before the refresh,
  // so that the page is drawn with the meteo just chosen and not with the one before.
  TransferController().OnVariableChanged = [this] {
    QWidget* s = TransferController().ActualSender();
    for (QCheckBox* b : fMeteoProjectCheckB)
      if (s == b) OnClickMeteoOfProject();
    StoreVariables();
  };
  ConnectControls();
  SetCaptions();
  resize(1000, 640);
}

QWidget* TIAMToolForm::BuildDefinitionPage() {
  auto* def = new QWidget(fPages);
  auto* h = new QHBoxLayout(def);
  auto* left = new QVBoxLayout;
  auto* modes = fModeGroup = new QGroupBox(def);
  modes->setObjectName(QStringLiteral("IncidenceAngleGroupB"));
  auto* ml = new QVBoxLayout(modes);
  // The radios stand in the order of the law numbers: OnExecute binds radio k to the value k + 2,
  // and StoreIAMPage tests them by index. A radio moved here needs both changed.
  static const char* kModeNames[5] = {"AshraeRadioB", "IAMUserDefRadioB", "FresnelNormalRadioB", "FresnelARRadioB",
                                      "SandiaModelRadioB"};
  for (int k = 0; k < 5; ++k) {
    fModeRadio[k] = new QRadioButton(modes);
    fModeRadio[k]->setObjectName(QLatin1String(kModeNames[k]));
    ml->addWidget(fModeRadio[k]);
  }
  left->addWidget(modes);
  auto* g = new QGridLayout;
  fCommentLabel = new QLabel(def);
  fCommentLabel->setObjectName(QStringLiteral("CommentLabel"));
  fCommentEdit = new QLineEdit(def);
  fCommentEdit->setObjectName(QStringLiteral("CommentEdit"));
  g->addWidget(fCommentLabel, 0, 0);
  g->addWidget(fCommentEdit, 0, 1, 1, 2);
  // PVModelCheckRow fills the label and check box members passed to it, so their object names can
  // be set only after these three calls.
  fB0Edit = PVModelCheckRow(g, 1, fB0Label, PVModelEdit(def, "B0IAMEdit"), fB0CheckB);
  fNGlassEdit = PVModelCheckRow(g, 2, fNGlassLabel, PVModelEdit(def, "NGlassEdit"), fNGlassCheckB);
  fNAREdit = PVModelCheckRow(g, 3, fNARLabel, PVModelEdit(def, "NAREdit"), fNARCheckB);
  fB0Label->setObjectName(QStringLiteral("BoLabel"));
  fB0CheckB->setObjectName(QStringLiteral("B0IAMCheckB"));
  fNGlassCheckB->setObjectName(QStringLiteral("NGlassCheckB"));
  fNARCheckB->setObjectName(QStringLiteral("NARCheckB"));
  left->addLayout(g);
  auto* pts = new QGroupBox(def);
  pts->setObjectName(QStringLiteral("IAMPointsGroupB"));
  fPointsGroup = pts;
  auto* pv = new QVBoxLayout(pts);
  auto* heads = new QHBoxLayout;
  fIncAngleHead = new QLabel(pts);
  fIncAngleHead->setObjectName(QStringLiteral("IncAngleLabel"));
  fIAMHead = new QLabel(pts);
  fIAMHead->setObjectName(QStringLiteral("IAMLabel"));
  heads->addStretch(1);
  heads->addWidget(fIncAngleHead, 1);
  heads->addWidget(fIAMHead, 1);
  pv->addLayout(heads);
  auto* pg = new QGridLayout;
  pv->addLayout(pg);
  fRows = BuildIAMPointRows(pts, pg, kIAMToolRows);
  for (int r = 0; r < kIAMToolRows; ++r) fRows.Labels[r]->setObjectName(QStringLiteral("P%1Label").arg(r + 1));
  fRows.Scroll->setObjectName(QStringLiteral("IAMScrollB"));
  fRows.Insert->setObjectName(QStringLiteral("IAMInsertButton"));
  fRows.Delete->setObjectName(QStringLiteral("IAMDeleteButton"));
  left->addWidget(pts);
  auto* comparisons = fComparisonsGroup = new QGroupBox(def);
  comparisons->setObjectName(QStringLiteral("ComparisonsGroupB"));
  auto* cmp = new QGridLayout(comparisons);
  static const char* kShowNames[5] = {"ShowFresnelCheckB", "ShowFresnelARCheckB", "ShowSandiaCheckB",
                                      "ShowAshrae1CheckB", "ShowAshrae2CheckB"};
  for (int k = 0; k < 5; ++k) {
    fShow[k] = new QCheckBox(comparisons);
    fShow[k]->setObjectName(QLatin1String(kShowNames[k]));
    cmp->addWidget(fShow[k], k, 0);
  }
  // These edits stand in rows 3 and 4, beside the two ASHRAE comparison boxes, and give the b0 of
  // each curve.
  fB01Edit = PVModelEdit(comparisons, "AshreaeBo1Edit");
  fB02Edit = PVModelEdit(comparisons, "AshreaeBo2Edit");
  cmp->addWidget(fB01Edit, 3, 1);
  cmp->addWidget(fB02Edit, 4, 1);
  left->addWidget(comparisons);
  auto* copy = new QHBoxLayout;
  fCopyFromBtn = new QPushButton(def);
  fCopyFromBtn->setObjectName(QStringLiteral("CopyUserProfileBtn"));
  fCopyFromCombo = new QComboBox(def);
  fCopyFromCombo->setObjectName(QStringLiteral("CopyUserProfileComboB"));
  // Shown only after a click on the copy button, in place of the comment edit;
  // OnChangeUserProfileCombo hides it again.
  fCopyFromCombo->hide();
  copy->addWidget(fCopyFromBtn);
  copy->addWidget(fCopyFromCombo, 1);
  left->addLayout(copy);
  fExportBtn = new QPushButton(def);
  fExportBtn->setObjectName(QStringLiteral("ExportClipBBtn"));
  left->addWidget(fExportBtn);
  auto* files = new QHBoxLayout;
  fReadBtn = new QPushButton(def);
  fReadBtn->setObjectName(QStringLiteral("ReadIAMBtn"));
  fSaveBtn = new QPushButton(def);
  fSaveBtn->setObjectName(QStringLiteral("SaveIAMBtn"));
  files->addWidget(fReadBtn);
  files->addWidget(fSaveBtn);
  left->addLayout(files);
  left->addStretch(1);
  h->addLayout(left);
  fIAMImage = new TPVModelImage(def);
  fIAMImage->setObjectName(QStringLiteral("IAMImage"));
  h->addWidget(fIAMImage, 1);
  // A child of the image and in no layout, so it floats over the plot and ShowIAMReadOut can place
  // it in the image's own coordinates.
  fIAMMouse = new QLabel(fIAMImage);
  fIAMMouse->setObjectName(QStringLiteral("IAMMouseLabel"));
  // Without a filled background the curves would show through the text.
  fIAMMouse->setAutoFillBackground(true);
  fIAMMouse->hide();
  return def;
}

QWidget* TIAMToolForm::BuildDiffusePage() {
  auto* diff = new QWidget(fPages);
  auto* v = new QVBoxLayout(diff);
  fPageComment[0] = new QLabel(diff);
  fPageComment[0]->setObjectName(QStringLiteral("DiffuseCommentLabel"));
  v->addWidget(fPageComment[0]);
  auto* r = new QHBoxLayout;
  fDiffuseRadio = new QRadioButton(diff);
  fDiffuseRadio->setObjectName(QStringLiteral("DiffuseDistribRadioB"));
  fAlbedoRadio = new QRadioButton(diff);
  fAlbedoRadio->setObjectName(QStringLiteral("AlbedoDistribRadioB"));
  r->addWidget(fDiffuseRadio);
  r->addWidget(fAlbedoRadio);
  r->addStretch(1);
  v->addLayout(r);
  auto* h = new QHBoxLayout;
  v->addLayout(h, 1);
  QGroupBox* lossGroup = IAMPlotGroup(diff, "LossFactorDiffuseGroupB");
  fDiffuseImage = new TPVModelImage(lossGroup);
  fDiffuseImage->setObjectName(QStringLiteral("DiffusePlotImage"));
  lossGroup->layout()->addWidget(fDiffuseImage);
  lossGroup->layout()->addWidget(IAMInfoLabel(*this, lossGroup, "DiffuseLossInfo"));
  h->addWidget(lossGroup, 1);
  SetCaption(lossGroup, {"LossFactorOnDiffuseOrAlbedo", toCapital});
  // Beside the loss factor, where on the plane the diffuse (or the albedo) comes from, by incidence angle.
  QGroupBox* distribGroup = IAMPlotGroup(diff, "DiffuseDistribGroupB");
  fDiffuseDistribImage = new TPVModelImage(distribGroup);
  fDiffuseDistribImage->setObjectName(QStringLiteral("DiffuseDistributionImage"));
  distribGroup->layout()->addWidget(fDiffuseDistribImage);
  distribGroup->layout()->addWidget(IAMInfoLabel(*this, distribGroup, "DiffuseDistribInfo"));
  h->addWidget(distribGroup, 1);
  SetCaption(distribGroup, {"IrradiancesDistribution", toCapital});
  return diff;
}

// Builds a page's meteo choice; aNo is 0 for the beam page, 1 for the global and 2 for the yearly
// one. The three combos get the same items and show the same selection, so a choice on one page
// holds on the others.
void TIAMToolForm::AddMeteoRow(QWidget* aPage, QBoxLayout* aLayout, int aNo) {
  fMeteoLabel[aNo] = new QLabel(aPage);
  fMeteoCombo[aNo] = new QComboBox(aPage);
  static const char* kMeteoRows[3] = {"Beam", "Global", "Yield"};
  const QString row = QLatin1String(kMeteoRows[aNo]);
  fMeteoCombo[aNo]->setObjectName(row + QStringLiteral("MeteoComboB"));
  fMeteoCombo[aNo]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  fMeteoProjectCheckB[aNo] = new QCheckBox(aPage);
  // The yearly page's box is named "YieldMeteoprojectCheckB", in that spelling.
  fMeteoProjectCheckB[aNo]->setObjectName(row + (aNo == 2 ? QStringLiteral("MeteoprojectCheckB")
                                                          : QStringLiteral("MeteoProjectCheckB")));
  auto* line = new QHBoxLayout;
  line->addWidget(fMeteoLabel[aNo]);
  line->addWidget(fMeteoCombo[aNo], 1);
  line->addWidget(fMeteoProjectCheckB[aNo]);
  aLayout->addLayout(line);
  QComboBox* combo = fMeteoCombo[aNo];
  UseMeteoItemDrawing(combo, kMeteoFileComboCols);
  // The activated signal comes only from the user's choice, not from setCurrentIndex, so filling
  // the combos or restoring their selection does not load a meteo. The combo is captured to tell
  // the handler which of the three was used.
  connect(combo, qOverload<int>(&QComboBox::activated), this, [this, combo](int i) { OnChangeMeteo(combo, i); });
}

QWidget* TIAMToolForm::BuildYearPage() {
  auto* year = new QWidget(fPages);
  auto* v = new QVBoxLayout(year);
  AddMeteoRow(year, v, 2);
  // The conditions of the year's run, then its table, each in its captioned frame.
  QGroupBox* conditions = IAMPlotGroup(year, "ConditionsGroupB");
  {
    auto* cg = new QGridLayout;
    static const char* kRes[3] = {"ResGlobInc", "ResDiffInc", "ResAlbInc"};
    for (int k = 0; k < 3; ++k) {
      const QString name = QLatin1String(kRes[k]);
      fResLabel[k] = new QLabel(conditions);
      fResLabel[k]->setObjectName(name + QStringLiteral("Label"));
      fResValue[k] = new QLabel(conditions);
      fResValue[k]->setObjectName(name + QStringLiteral("VLabel"));
      cg->addWidget(fResLabel[k], k, 0);
      cg->addWidget(fResValue[k], k, 1);
      // The global irradiation is the reference of the percentages and has none of its own:
      // fResPC[0] gets no label, which StoreYearPage tests for.
      if (k > 0) {
        fResPC[k] = new QLabel(conditions);
        fResPC[k]->setObjectName(name + QStringLiteral("PCLabel"));
        cg->addWidget(fResPC[k], k, 2);
      }
    }
    cg->setColumnStretch(3, 1);
    static_cast<QVBoxLayout*>(conditions->layout())->addLayout(cg);
  }
  conditions->layout()->addWidget(IAMInfoLabel(*this, conditions, "PCentRelativeToGlobInc"));
  v->addWidget(conditions);
  SetCaption(conditions, {"Conditions", toCapital});
  QGroupBox* losses = IAMPlotGroup(year, "YearlyLossesGroupB");
  SetCaption(losses, {"YearlyIAMLosses", toCapital});
  auto* g = new QGridLayout;
  static_cast<QVBoxLayout*>(losses->layout())->addLayout(g);
  v->addWidget(losses);
  for (int l = 0; l < 7; ++l)
    for (int c = 0; c < 8; ++c) {
      fYear[l][c] = new QLabel(losses);
      // The six functions' lines by their number (the heading line unnamed): name, factors at 60, 70 and 80°, losses.
      static const char* kYearCols[8] = {"IAMFunction%1Label", "IAM60%1Label", "IAM70%1Label", "IAM80%1Label",
                                         "IAMLoss%1Label",     "IAMBeam%1Label", "IAMDiff%1Label", "IAMAlb%1Label"};
      if (l > 0) fYear[l][c]->setObjectName(QString::fromLatin1(kYearCols[c]).arg(l));
      if (c > 0) fYear[l][c]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      g->addWidget(fYear[l][c], l, c);
    }
  fCopyYearBtn = new QPushButton(year);
  fCopyYearBtn->setObjectName(QStringLiteral("CopyIAMYearBtn"));
  v->addWidget(fCopyYearBtn);
  v->addStretch(1);
  return year;
}

// Connects the controls and mouse handlers. The constructor calls it once the pages and plots
// exist, since the handlers use both.
void TIAMToolForm::ConnectControls() {
  connect(fPages, &QTabWidget::currentChanged, this, [this](int aPage) { OnChangePage(aPage); });
  fRows.ConnectPlot(this, [this]() -> TCubicPlot* { return fIAMPlot.get(); }, [this] { StoreVariables(); });
  // The first Insert and the first Delete of the opening say how the plot is then clicked; Cancel gives up.
  fRows.BeforeArm = [this](bool aInsert) {
    // The typed values are taken first; a non-zero answer means one was refused, and nothing is
    // armed. The same test opens most handlers below, so that they do not work on values older
    // than those on the screen.
    if (TransferController().RestoreVariables() != 0) return false;
    bool& untold = aInsert ? InsertMess : DeleteMess;
    bool armed = true;
    if (untold) {
      // Cleared before the question is put, so a cancelled explanation also counts as given and
      // the next click arms at once.
      untold = false;
      const QString text = aInsert ? UiText("PleaseClickPointInsert") + QStringLiteral("\n\n") + UiText("YouCanCreatePoint")
                                   : UiText("PleaseClickPointDelete") + QStringLiteral("\n\n") +
                                         UiText("YouCanClickPointRightButton");
      armed = UiMessages().Confirm(this, text, UiText(aInsert ? "InsertingNewPoint" : "DeletingAPoint"));
    }
    StoreVariables();
    return armed;
  };
  connect(fExportBtn, &QPushButton::clicked, this, [this] { OnClickCopyClipBoard(QApplication::keyboardModifiers()); });
  connect(fReadBtn, &QPushButton::clicked, this, [this] { OnClickReadIAM(); });
  connect(fSaveBtn, &QPushButton::clicked, this, [this] { OnClickSaveIAM(); });
  // The choice and the saving of an IAM are held as function objects, which OnClickReadIAM and
  // OnClickSaveIAM test before calling.
  ChooseIAM = [this]() -> std::unique_ptr<TIAM> {
    int no = 0;
    std::unique_ptr<TObjPV> obj;
    if (ChoixObjetPV(this, pvIAM, 1, no, obj) != 1 || !obj) return nullptr;
    // The cast is tested before obj releases its object. An object of another type therefore stays
    // with obj and is freed on return, while a TIAM passes to the caller.
    auto* iam = dynamic_cast<TIAM*>(obj.get());
    if (iam == nullptr) return nullptr;
    (void)obj.release();
    return std::unique_ptr<TIAM>(iam);
  };
  SaveIAM = [this](TIAM& aIAM) {
    return SaveObjPVDialog(aIAM, this, kSaveStyleCommentEditable, UiText("SaveIAMProfileAsModel"),
                           QString::fromStdString(ObjPVTypeDir(pvIAM)));
  };
  // The combo opens on item 0, its prompt, and takes the place of the comment edit until an item
  // is chosen.
  connect(fCopyFromBtn, &QPushButton::clicked, this, [this] {
    fCopyFromCombo->setCurrentIndex(0);
    fCommentEdit->hide();
    fCopyFromCombo->show();
  });
  // The clipboard is read only for item 6, the import. The handler receives the text as an
  // argument and does not go to the clipboard itself.
  connect(fCopyFromCombo, qOverload<int>(&QComboBox::activated), this, [this](int aItem) {
    OnChangeUserProfileCombo(aItem, aItem == 6 ? QApplication::clipboard()->text().toStdString() : std::string());
  });
  connect(fCopyYearBtn, &QPushButton::clicked, this, [this] {
    QApplication::clipboard()->setText(QString::fromStdString(YearTableText()));
    UiMessages().Tell(this,
                      UiText("TableValuesAreNowCopied", toCapital) + QStringLiteral("\r\n") +
                          UiText("YouCanPasteThemInEXCEL", toCapital),
                      UiText("Info", toCapital));
  });
  // A right click on a distribution copies its values, a left one refreshes.
  const struct {
    TPVModelImage* Image;
    int Page;
  } distribs[] = {{fDiffuseDistribImage, 1}, {fBeamDistribImage, 2}, {fGlobDistribImage, 3}};
  // The page number is copied into each handler, because this table is local and gone by the time
  // the image is pressed.
  for (const auto& d : distribs)
    d.Image->OnPress = [this, page = d.Page](bool aRight, int, int) {
      if (TransferController().RestoreVariables() != 0) return;
      if (aRight) OnRightClickDistribution(page);
      else StoreVariables();
    };
  fIAMImage->OnPress = [this](bool aRight, int aX, int aY) {
    if (TransferController().RestoreVariables() != 0) return;
    // An insertion or deletion armed by Insert or Delete is the plot's own: any button carries it out.
    fIAMPlot->OnButtonDown(aRight, aX, aY);
    // With the image as sender, StoreIAMPage does not take the press for a change of law or of a
    // typed point, and the profile edited on the plot is not computed again.
    TransferController().SetActualSender(fIAMImage);
    StoreVariables();
  };
  fIAMImage->OnMove = [this](int aX, int aY) {
    if (fIAMPlot->OnMouseMove(aX, aY)) {
      // The rows follow the dragged point.
      fIAMPlot->PStoreVariables();
      fRows.Follow(*fIAMPlot, fIAMImage);
      // This is the controller's transfer and not the form's StoreVariables: a drag fills the
      // controls at each move, and the page's refresh waits for the release.
      TransferController().StoreVariables();
      fIAMImage->Redraw();
    }
    ShowIAMReadOut(aX, aY);
  };
  fIAMImage->OnRelease = [this] {
    fIAMMouse->hide();
    // The plot learns of the release before the refresh, because StoreIAMPage does not redraw the
    // image while the plot's ButtonDown is set.
    fIAMPlot->OnButtonUp();
    StoreVariables();
  };
}

void TIAMToolForm::SetCaptions() {
  SetCaption(this, {"DetailedStudyIAM", toCapital});
  static const char* kPages[5] = {"IAMDefinition", "EffectOnDiffuseAndAlbedo", "EffectOnBeam", "EffectOnGlobal",
                                  "AnnualYield"};
  for (int k = 0; k < 5; ++k) SetTabCaption(fPages, k, {kPages[k], toCapital});
  static const char* kModes[5] = {"ASHRAEModel", "UserDefinedProfile", "FresnelNormalGlass", "FresnelARcoating",
                                  "SandiaModel"};
  for (int k = 0; k < 5; ++k) SetCaption(fModeRadio[k], {kModes[k], toCapital});
  SetCaption(fCommentLabel, {"Comment_Descr", toCapital});
  SetCaption(fNGlassLabel, "nGlass");
  fNARLabel->setText(QStringLiteral("n(AR)"));  // a symbol, the same in every language
  for (QCheckBox* b : {fB0CheckB, fNGlassCheckB, fNARCheckB}) SetCaption(b, {"Default", toCapital});
  // The last two boxes share one caption; the edit beside each completes it with its own b0.
  static const char* kShow[5] = {"FresnelNormalGlass", "FresnelARcoating", "SandiaModel", "AshraeBoEquals",
                                 "AshraeBoEquals"};
  for (int k = 0; k < 5; ++k) SetCaption(fShow[k], {kShow[k], toCapital});
  SetCaption(fRows.Insert, {"Insert", toCapital});
  SetCaption(fRows.Delete, {"Delete", toCapital});
  SetCaption(fExportBtn, {"Export", toCapital});
  SetCaption(fCopyFromBtn, {"CopyFrom", toCapital});
  SetCaption(fReadBtn, {"Read", toCapital});
  SetCaption(fSaveBtn, {"Save_Infin", toCapital});
  SetCaption(fPointsGroup, {"Points", toCapital});
  SetCaption(fIncAngleHead, {"IncAngle", toCapital});
  SetCaption(fIAMHead, {"IAM", toCapital});
  SetCaption(fModeGroup, {"IncidenceAngleMode", toCapital});
  SetCaption(fComparisonsGroup, {"Comparisons", toCapital});
  SetCaption(fCopyYearBtn, {"CopyToClipboard", toCapital});
  SetCaption(fDiffuseRadio, {"ShowDiffuse", toCapital});
  SetCaption(fAlbedoRadio, {"ShowAlbedo", toCapital});
  SetCaption(fTiltLabel, {"PlaneTilt", toCapital});
  SetCaption(fAzimLabel, {"Azimuth", toCapital});
  for (int k = 0; k < kIAMToolMeteoPages; ++k) {
    SetCaption(fMeteoLabel[k], {"MeteoData", toCapital});
    SetCaption(fMeteoProjectCheckB[k], {"MeteoOfProject", toCapital});
  }
}

TIAMToolForm::~TIAMToolForm() = default;

QAbstractButton* TIAMToolForm::OkButton() const { return ButtonRow()->OkButton(); }
QAbstractButton* TIAMToolForm::CancelButton() const { return ButtonRow()->CancelButton(); }

// Makes the IAM ready to show and binds the controls to it. The law is settled first, because the
// radios are bound to fMode, which is taken from it.
void TIAMToolForm::OnExecute() {
  // None of the five radios stands for "no law" or "default", so such an IAM opens as ASHRAE with
  // the default b0. OnAccepted turns an ASHRAE law with b0 near 0.05 back into the default.
  if (fIAM.IAMMode == imNone || fIAM.IAMMode == imDefault) {
    fIAM.IAMMode = imAshrae;
    fIAM.B0_IAM = GlobalParams().GetVal(pi_IAMboFact, 0.05);
  }
  if (!fIAM.IAMProfile) fIAM.InitProfil();
  // The radios work on this integer, not on the IAM itself. StoreIAMPage copies it into the law at
  // each refresh, so code that changes the law must set fMode as well or its change is undone.
  fMode = static_cast<int>(fIAM.IAMMode);
  TTransferController& c = TransferController();
  // Radio k stands for law number k + 2, so the tIAMMode values from 2 to 6 must keep the radios'
  // order.
  for (int k = 0; k < 5; ++k) c.AddRecInt(kIAMToolModeId + k, k + 2, fMode, fModeRadio[k]);
  c.AddRecString(kIAMToolCommentId, 60, fIAM.Comment, fCommentEdit);
  c.SetDefault(c.AddRecReal(kIAMToolB0Id, 5, 3, 0, 0.5, 1, fIAM.B0_IAM, fB0Edit), fB0CheckB,
               GlobalParams().GetVal(pi_IAMboFact, 0.05));
  c.SetDefault(c.AddRecReal(kIAMToolNGlassId, 5, 3, 1, 2.5, 1, fIAM.N_Glass, fNGlassEdit), fNGlassCheckB,
               GlobalParams().GetVal(pi_IAMnGlass, 1.526));
  c.SetDefault(c.AddRecReal(kIAMToolNARId, 5, 3, 1, 2.5, 1, fIAM.N_ARCoating, fNAREdit), fNARCheckB,
               GlobalParams().GetVal(pi_IAMnARCoating, 1.29));
  BindCubicPlotRows(c, kIAMToolIncId, kIAMToolValId, kIAMToolRows, [this]() -> TCubicPlot* { return fIAMPlot.get(); },
                    fRows.Inc, fRows.Val);
  for (int k = 0; k < 5; ++k) c.AddRecBoolean(kIAMToolShowId + k, fShowFlags[k], fShow[k]);
  // These two edits write straight into the plot's Comparisons, so the plot object must live as
  // long as the bindings.
  c.AddRecReal(kIAMToolB01Id, 5, 3, 0, 0.5, 1, fIAMPlot->Comparisons.B0_IAM_1, fB01Edit);
  c.AddRecReal(kIAMToolB02Id, 5, 3, 0, 0.5, 1, fIAMPlot->Comparisons.B0_IAM_2, fB02Edit);
  // Both radios share fDistribMode: 1 is the diffuse, 2 the albedo. StoreVariables reads 0, no
  // choice yet, as 1.
  c.AddRecInt(kIAMToolDistribId, 1, fDistribMode, fDiffuseRadio);
  c.AddRecInt(kIAMToolDistribId + 1, 2, fDistribMode, fAlbedoRadio);
  // The limits and the arrows' step are given in degrees, but InclPlDlg and AzimPlDlg are kept in
  // radians: the clipboard texts multiply them by 57.2958 to write degrees.
  c.AttachUpDown(c.AddRecAngle(kIAMToolTiltId, 5, 0, 0, 90, [this] { return InclPlDlg; },
                                [this](double v) { InclPlDlg = v; }, fTiltEdit),
                 fTiltUp, fTiltDown, 5, true);
  c.AttachUpDown(c.AddRecAngle(kIAMToolAzimId, 6, 0, -180, 180, [this] { return AzimPlDlg; },
                                [this](double v) { AzimPlDlg = v; }, fAzimEdit),
                 fAzimUp, fAzimDown, 30, true);
  // One "Meteo of the project" binding, on the box of the meteo page shown (moved at each page change).
  c.AddRecBoolean(kIAMToolMeteoProjectId, MeteoOfProject, fMeteoProjectCheckB[0]);
  FillMeteoCombos();
  ShowPlaneFor(fPages->currentIndex());
}

namespace {

// The meteo list of the workspace, read on first use.
TListeObjetsPV* IAMToolMeteoList() {
  // The result may be null when no list can be made, and the callers test for that. A list that
  // has elements is returned as it is; an empty one is read again at each call.
  TListeObjetsPV* list = DatabaseListOfType(pvMeteo);
  if (list == nullptr) list = CreateDatabaseListOfType(nullptr, pvMeteo, true, false);
  if (list != nullptr && list->Count() == 0) {
    list->SetMask();
    list->MessVide = false;  // an empty workspace is said by the empty combo box
    list->SetListe();
  }
  return list;
}

// The meteo of element aNo of the list, read (null when it cannot be, with what went wrong in bRec).
std::unique_ptr<TMeteo> IAMToolLoadMeteo(TListeObjetsPV* aList, int aNo, tErrorRec& bRec) {
  // Numbers start at 1. FillMeteoItems gives 0 to a project meteo that the list does not hold, so
  // 0 is not something to read here.
  if (aList == nullptr || aNo <= 0) return nullptr;
  std::unique_ptr<TObjPV> obj;
  // The list is told which element is meant before LoadObjPV, which receives the list and no
  // number.
  aList->NoObjet = aNo;
  bRec = LoadObjPV(*aList, obj);
  // A file that cannot be read gives an empty new meteo with its serious error: no year to show.
  auto* meteo = dynamic_cast<TMeteo*>(obj.get());
  // Until the release below, obj still owns what was read, so this return also frees it.
  if (meteo == nullptr || !bRec.HasNoFatalError()) return nullptr;
  (void)obj.release();
  return std::unique_ptr<TMeteo>(meteo);
}

}  // namespace

// Gathers the items once, then fills the three combos with them. Each item carries its list number
// as data, because its position can differ from that number: when element 2 is left out, elements
// 1 and 3 stand at positions 0 and 1.
void TIAMToolForm::FillMeteoItems() {
  TListeObjetsPV* list = IAMToolMeteoList();
  struct TItem {
    QString Text;
    int No;
    QString Line;  // the meteo list's line, drawn in its columns when the list drops down
  };
  std::vector<TItem> items;
  // The value stays -1 without a project meteo, is 0 for one the list does not hold, and is
  // otherwise its number in the list.
  fProjectMeteoNo = -1;
  if (fProjectMeteo != nullptr) {
    // A file not found is brought to 0 at the lowest, so that it cannot be mixed up with the -1
    // that means no project meteo.
    fProjectMeteoNo = list != nullptr ? std::max(list->NoObjetFich(fProjectMeteo->NomF), 0) : 0;
    // A project's meteo the list does not hold is offered all the same, first.
    if (fProjectMeteoNo == 0)
      items.push_back({QString::fromStdString(fProjectMeteo->NomF + "  -  " + fProjectMeteo->SiteM), 0,
                       QString::fromStdString(fProjectMeteo->NomF + ";" + fProjectMeteo->SiteM)});
  }
  if (list != nullptr)
    for (int k = 1; k <= list->NObjets; ++k) {
      const TSortObject* keys = list->SortObject(k);
      const std::string name = list->NomFich(k);
      // Elements whose keys are absent, could not be read or have no file name are left out, but
      // the others keep their list numbers.
      if (keys == nullptr || keys->StatusBit(kSortReadFailed) || name.empty()) continue;
      // A meteo without a site is described by its comment.
      const std::string site = keys->Site.empty() ? keys->Comment : keys->Site;
      items.push_back({QString::fromStdString(name + "  -  " + site), k, MeteoListLine(*list, k)});
    }
  for (QComboBox* combo : fMeteoCombo) {
    const QSignalBlocker block(combo);
    combo->clear();
    for (const TItem& item : items) {
      combo->addItem(item.Text, item.No);
      combo->setItemData(combo->count() - 1, item.Line, kMeteoLineRole);
    }
  }
}

void TIAMToolForm::FillMeteoCombos() {
  FillMeteoItems();
  TListeObjetsPV* list = IAMToolMeteoList();
  // The constructor has already put the project's meteo in use through UseMeteo; only its number
  // and the box's state remain to be set.
  if (fProjectMeteo != nullptr) {
    fMeteoNo = fProjectMeteoNo;
    MeteoOfProject = true;
  } else {
    // No project: the meteo used last, else the first of the list. One that cannot be read is passed over in
    // silence (the user chose none yet): the loss pages stay empty until a meteo is chosen.
    MeteoOfProject = false;
    const int last = InitVar ? InitVar->LastMeteo : 0;
    const int index = fMeteoCombo[0]->findData(last);
    // With a last meteo numbered 7 that is not offered and items carrying 2 and 5, the number
    // taken is 2. With no item it is 0, for which IAMToolLoadMeteo gives null.
    const int no = index >= 0 ? last : fMeteoCombo[0]->count() > 0 ? fMeteoCombo[0]->itemData(0).toInt() : 0;
    tErrorRec rec;
    if (std::unique_ptr<TMeteo> meteo = IAMToolLoadMeteo(list, no, rec)) {
      // The plain pointer is taken beforehand, because the order in which a call's arguments are
      // evaluated is not fixed and the moved unique_ptr may already be empty.
      TMeteo* m = meteo.get();
      UseMeteo(m, std::move(meteo));
      fMeteoNo = no;
    }
  }
  ShowMeteoSelection();
}

// Brings the three combos and project boxes in line with fMeteoNo. findData gives -1 for a number
// that is not offered, which leaves the combo without a selection. The boxes can be used only when
// there is a project meteo to go back to.
void TIAMToolForm::ShowMeteoSelection() {
  for (int k = 0; k < kIAMToolMeteoPages; ++k) {
    const QSignalBlocker block(fMeteoCombo[k]);
    fMeteoCombo[k]->setCurrentIndex(fMeteoCombo[k]->findData(fMeteoNo));
    fMeteoProjectCheckB[k]->setEnabled(fProjectMeteo != nullptr);
  }
}

// Makes aMeteo the meteo in use. aOwn holds the same object when the form is to own it and is null
// for a borrowed one. aMeteo may be null, in which case the distribution plots are not made and
// the refresh passes over the parts that need a meteo.
void TIAMToolForm::UseMeteo(TMeteo* aMeteo, std::unique_ptr<TMeteo> aOwn) {
  // The plots leave the old meteo before it may be freed.
  fBeamDistribImage->SetPlot(nullptr);
  fGlobDistribImage->SetPlot(nullptr);
  fBeamDistribPlot.reset();
  fGlobDistribPlot.reset();
  fMeteo = aMeteo;
  fBeamPlot->Meteo = aMeteo;
  fGlobPlot->Meteo = aMeteo;
  // This assignment frees a meteo the form owned before, so it comes after the plots have been
  // dropped or given the new pointer.
  fOwnMeteo = std::move(aOwn);
  // Another object may take the freed one's address: nothing cached on the old meteo answers again.
  fCache.Invalidate();
  if (aMeteo == nullptr) return;
  fBeamDistribPlot = std::make_unique<TBeamDistribPlot>(*aMeteo, 18, 1);
  fGlobDistribPlot = std::make_unique<TBeamDistribPlot>(*aMeteo, 18, 2);
  // The plots are told that their classes are supplied: StoreVariables copies them in from the
  // cache.
  for (TBeamDistribPlot* p : {fBeamDistribPlot.get(), fGlobDistribPlot.get()}) p->ClassesGiven = true;
  fBeamDistribImage->SetPlot(fBeamDistribPlot.get());
  fGlobDistribImage->SetPlot(fGlobDistribPlot.get());
}

void TIAMToolForm::OnChangeMeteo(QComboBox* aCombo, int aIndex) {
  // When a typed value is refused the choice is given up. The combo already shows the item
  // clicked, so the selection is put back to the meteo in use.
  if (FormReady() && TransferController().RestoreVariables() != 0) {
    ShowMeteoSelection();
    return;
  }
  const QVariant data = aCombo->itemData(aIndex);
  if (!data.isValid()) return;
  const int no = data.toInt();
  // Choosing the meteo already in use reads nothing again, unless none is in use because an
  // earlier reading failed.
  if (no != fMeteoNo || fMeteo == nullptr) {
    // The project's own object is borrowed here instead of its file being read, so the dialog
    // works on the meteo as the project holds it.
    if (fProjectMeteo != nullptr && no == fProjectMeteoNo) {
      UseMeteo(fProjectMeteo, nullptr);
    } else {
      TListeObjetsPV* list = IAMToolMeteoList();
      tErrorRec rec;
      std::unique_ptr<TMeteo> meteo = IAMToolLoadMeteo(list, no, rec);
      if (!meteo) {
        // The meteo in use stays, and the choice shows it again.
        const std::string name = list != nullptr && no > 0 ? list->NomFich(no) : std::string();
        const QString text = QString::fromStdString(name + (rec.EMessage.empty() ? "" : "\n" + rec.EMessage));
        UiMessages().Tell(this, text, UiText("Error"), mtWarning);
        // The reading may have set the file aside and read the list again: its numbers are taken again.
        FillMeteoItems();
        // The meteo in use is looked up again by file name, because its number may have moved: if
        // an earlier element leaves the list, number 5 becomes 4. The project's meteo takes the
        // number FillMeteoItems has just found.
        if (fMeteo != nullptr && fMeteo != fProjectMeteo && list != nullptr)
          fMeteoNo = list->NoObjetFich(fMeteo->NomF);
        else if (fMeteo != nullptr)
          fMeteoNo = fProjectMeteoNo;
        ShowMeteoSelection();
        return;
      }
      TMeteo* m = meteo.get();
      UseMeteo(m, std::move(meteo));
    }
    // Reached only when the meteo was changed successfully; a failed reading returned above with
    // the former choice.
    fMeteoNo = no;
  }
  MeteoOfProject = fProjectMeteo != nullptr && fMeteoNo == fProjectMeteoNo;
  ShowMeteoSelection();
  if (!FormReady()) return;
  TransferController().SetActualSender(aCombo);
  StoreVariables();
}

void TIAMToolForm::OnClickMeteoOfProject() {
  // Without a project meteo, or already on it, the box only shows the state again.
  if (fProjectMeteo != nullptr && fMeteoNo != fProjectMeteoNo) {
    UseMeteo(fProjectMeteo, nullptr);
    fMeteoNo = fProjectMeteoNo;
  }
  // Worked out again from the meteo in use and not from the click. Clearing the box while on the
  // project's meteo therefore sets it again; one leaves that meteo by choosing another in the
  // combo.
  MeteoOfProject = fProjectMeteo != nullptr && fMeteoNo == fProjectMeteoNo;
  ShowMeteoSelection();
}

// Shows the plane's controls that a page uses: none on page 0, the tilt alone on page 1, both from
// page 2 on. The arrows are reached through the parent of the up button, the column holding both,
// so that they appear and vanish together.
void TIAMToolForm::ShowPlaneFor(int aPage) {
  // The tilt for the four loss pages, the azimuth for the three that use the meteo's sun.
  for (QWidget* w : {static_cast<QWidget*>(fTiltLabel), static_cast<QWidget*>(fTiltEdit),
                     static_cast<QWidget*>(fTiltUp->parentWidget())})
    w->setVisible(aPage >= 1);
  for (QWidget* w : {static_cast<QWidget*>(fAzimLabel), static_cast<QWidget*>(fAzimEdit),
                     static_cast<QWidget*>(fAzimUp->parentWidget())})
    w->setVisible(aPage >= 2);
}

void TIAMToolForm::OnChangePage(int aPage) {
  ShowPlaneFor(aPage);
  // The meteo-of-the-project binding follows the page that shows a meteo choice.
  if (aPage >= kIAMToolFirstMeteoPage && aPage < kIAMToolFirstMeteoPage + kIAMToolMeteoPages)
    (void)TransferController().MoveControl(kIAMToolMeteoProjectId,
                                           fMeteoProjectCheckB[aPage - kIAMToolFirstMeteoPage]);
  // The control used last on the page being left must not count as the cause. Otherwise a return
  // to the definition page after a click on a law's radio would compute the profile again.
  TransferController().ClearActualSender();
  StoreVariables();
}

// Replaces the IAM's content by the source chosen in the combo. Items 1 to 4 take a law's points,
// 5 the state at the opening and 6 the clipboard; item 0 is the prompt and changes nothing.
void TIAMToolForm::OnChangeUserProfileCombo(int aItem, const std::string& aClipText) {
  static constexpr tIAMMode kLaws[5] = {imNone, imAshrae, imFresnelSmooth, imFresnelAR, imSandia};
  if (aItem >= 1 && aItem <= 4) {
    // The law is set only while InitProfil computes its points, then the result is declared the
    // user's own profile, which can be edited.
    fIAM.IAMMode = kLaws[aItem];
    fIAM.InitProfil();
    fIAM.IAMMode = imUserProfile;
  } else if (aItem == 5 && fIAMCopy->AtOpen() != nullptr) {
    // The whole IAM comes back, its law and parameters included, and not only its points.
    fIAM.CopyInst(*fIAMCopy->AtOpen());
    if (fIAM.IAMMode == imNone || fIAM.IAMMode == imDefault) fIAM.IAMMode = imAshrae;
  } else if (aItem == 6) {
    // The text is first tried with 0 and taken with 1 only if that call answers 0; an unusable
    // clipboard ends in the message instead.
    if (fIAM.GetFromText(aClipText, 0) != 0)
      UiMessages().Tell(this, UiText("ClipboardInvalidIAMContent"), UiText("Info"));
    else
      (void)fIAM.GetFromText(aClipText, 1);
  }
  if (!fIAM.IAMProfile) fIAM.InitProfil();
  // Must follow the law just set: StoreIAMPage copies fMode into the IAM and would otherwise bring
  // the former law back.
  fMode = static_cast<int>(fIAM.IAMMode);
  fCopyFromCombo->hide();
  fCommentEdit->show();
  // The combo is the cause: the refresh keeps the profile just taken.
  TransferController().SetActualSender(fCopyFromCombo);
  StoreVariables();
}

// Copies the profile in one of three forms: a single line with Shift, points of the curve with
// Ctrl, and the table without either. Shift is tested first, so it wins when both are held.
void TIAMToolForm::OnClickCopyClipBoard(Qt::KeyboardModifiers aModifiers) {
  if (TransferController().RestoreVariables() != 0) return;
  std::string text;
  const char* key = "IAMStoredAsTable";
  {
    // A spreadsheet of the user's reads his decimal character.
    TGlobalVars& gv = ThreadGlobalVars();
    // The setting belongs to the whole thread, so it is kept here and put back after the export;
    // other number texts would otherwise change their decimal character.
    const bool decCarW = gv.DecCarW;
    gv.DecCarW = true;
    if ((aModifiers & Qt::ShiftModifier) != 0) {
      text = fIAM.ExportAsLine();
      key = "IAMStoredAsLine";
    } else if ((aModifiers & Qt::ControlModifier) != 0) {
      text = fIAM.ExportAsColumns(19);
      key = "IAMStoredAsCurvePoints";
    } else {
      text = fIAM.ExportAsColumns(1);
    }
    gv.DecCarW = decCarW;
  }
  // With nothing to export, the clipboard keeps what it had and no message claims a copy.
  if (text.empty()) return;
  QApplication::clipboard()->setText(QString::fromStdString(text));
  UiMessages().Tell(this, UiText(key, toCapital) + QStringLiteral(".\r\n") + UiText("YouCanPasteThemInEXCEL", toCapital),
                    UiText("Info", toCapital));
}

void TIAMToolForm::OnClickReadIAM() {
  if (TransferController().RestoreVariables() != 0 || !ChooseIAM) return;
  const std::unique_ptr<TIAM> read = ChooseIAM();
  if (!read) return;
  // The content is copied into the IAM being edited, which the plots and bindings refer to; the
  // object read is freed on return.
  fIAM.CopyInst(*read);
  // A stored IAM of no law opens as the tool opens one: the ASHRAE law.
  if (fIAM.IAMMode == imNone || fIAM.IAMMode == imDefault) fIAM.IAMMode = imAshrae;
  if (!fIAM.IAMProfile) fIAM.InitProfil();
  // The radios' value is taken from the law read, before the refresh writes fMode back into the
  // IAM.
  fMode = static_cast<int>(fIAM.IAMMode);
  // The profile read is kept as it is: the refresh does not rebuild it from the law.
  TransferController().SetActualSender(fReadBtn);
  StoreVariables();
}

// Offers the current IAM for saving. SaveIAM takes it by reference and may change it, so the
// controls are filled again whether or not the user saved.
void TIAMToolForm::OnClickSaveIAM() {
  if (TransferController().RestoreVariables() != 0 || !SaveIAM) return;
  ShowWarning("Comment = " + fIAM.Comment + "\r\nIAMProfile=" + (fIAM.IAMProfile ? fIAM.IAMProfile->Comment : std::string()),
              "TIAMToolForm.OnClickSaveIAM");
  // A new IAM is offered under the open project's name.
  if (fIAM.NomF.empty())
    if (const std::shared_ptr<TProjet> prj = CurrentProject(); prj && !prj->NomF.empty())
      fIAM.NomF = std::filesystem::path(prj->NomF).stem().string() + ".IAM";
  (void)SaveIAM(fIAM);
  StoreVariables();
}

void TIAMToolForm::OnAccepted() {
  // The state at the opening, before OnExecute replaced an absent law by ASHRAE. Without such a
  // copy the IAM is left as it stands.
  const TIAM* atOpen = fIAMCopy->AtOpen();
  if (atOpen == nullptr) return;
  // A non-zero answer counts as a change.
  if (fIAM.IsEqual(*atOpen, 15) != 0) {
    const bool keep = UiMessages().Ask(
        this, UiText("YouHaveModifiedIAM") + QStringLiteral(",\n") + UiText("DoYouWantKeepModif"), UiText("Info"));
    // Answering no still closes the dialog with OK, but gives the caller the IAM as it was at the
    // opening.
    if (!keep) fIAM.CopyInst(*atOpen);
  }
  // The default law is ASHRAE at b0 0.05: it leaves as such.
  if (fIAM.IAMMode == imAshrae && std::fabs(fIAM.B0_IAM - 0.05) < 0.001) fIAM.IAMMode = imDefault;
}

void TIAMToolForm::showEvent(QShowEvent* aEvent) {
  TFormAnc::showEvent(aEvent);
  StoreVariables();
}

// Refreshes the page shown, then fills the controls. The controller's transfer comes last, because
// the page's refresh sets values that it displays, such as the default comment and the point rows.
// The other pages stay as they were until OnChangePage calls this again.
void TIAMToolForm::StoreVariables() {
  // Filling the controls can raise their change handlers, which lead back here; the flag ends such
  // a nested call at once.
  if (fInRefresh) return;
  fInRefresh = true;
  const int page = fPages->currentIndex();
  if (page == 0) StoreIAMPage();
  if (page >= 1 && page <= 3) fPageComment[page - 1]->setText(QString::fromStdString(fIAM.Comment));
  if (page == 1) {
    // The radios start with neither chosen, value 0, which is drawn as the diffuse.
    fDiffusePlot->DiffuseMode = fDistribMode == 0 ? 1 : fDistribMode;
    fDiffuseImage->Redraw();
    // The distribution is computed again for another sky part or another tilt only.
    const QWidget* s = TransferController().ActualSender();
    if (s == fDiffuseRadio || s == fAlbedoRadio || fDiffuseDistrib->DistribMode != fDiffusePlot->DiffuseMode)
      fDiffuseDistrib->Reset();
    fDiffuseDistrib->DistribMode = fDiffusePlot->DiffuseMode;
    fDiffuseDistrib->Orient.Tilt = InclPlDlg;
    fDiffuseDistrib->Orient.InstTilt = InclPlDlg;
    // The curves are computed here and handed to the view, whose image then only draws them.
    fDiffuseDistribView->Content = fDiffuseDistrib->Paint();
    fDiffuseDistribImage->Redraw();
  }
  if (fMeteo != nullptr && (page == 2 || page == 3)) {
    // The plots take the dialog's plane; the meteo, borrowed, keeps its own.
    (page == 2 ? fBeamPlot : fGlobPlot)->Azimuth = AzimPlDlg;
    (page == 2 ? fBeamImage : fGlobImage)->Redraw();
    // The distribution comes from the cache: a year runs once per meteo and plane, never in a repaint.
    TBeamDistribPlot& d = page == 2 ? *fBeamDistribPlot : *fGlobDistribPlot;
    // The last argument asks for the global distribution on page 3 and the beam's on page 2. The
    // reference belongs to the cache, so its values are copied into the plot at once.
    const std::vector<double>& classes = fCache.Distribution(*fMeteo, InclPlDlg, AzimPlDlg, page == 3);
    // The plot's own number of classes rules: if the cache gives fewer, the remaining ones are set
    // to 0 and do not keep an earlier plane's values.
    for (size_t k = 0; k < d.fBeamDistrib.size(); ++k) d.fBeamDistrib[k] = k < classes.size() ? classes[k] : 0.0;
    (page == 2 ? fBeamDistribImage : fGlobDistribImage)->Redraw();
  }
  if (page == 4) StoreYearPage();
  TransferController().StoreVariables();
  fInRefresh = false;
}

// Refreshes the definition page: the law from the radios, then the profile, then what is shown of
// it. The profile is settled before the rows and the plot read it.
void TIAMToolForm::StoreIAMPage() {
  TIAM& iam = fIAM;
  iam.IAMMode = static_cast<tIAMMode>(fMode);
  QWidget* s = TransferController().ActualSender();
  // The plot is bound to the profile twice. Here a reading or a copy may have changed the profile
  // before a typed point is written into it; further down InitProfil may have rebuilt it.
  fIAMPlot->BindProfile();
  // A typed point goes back into the profile (brought within 0 to 1 and compiled below).
  if (IsPointRowEdit(fRows, s)) fIAMPlot->PReStoreVariables();
  // The points are computed only when one of these controls is the cause. For this reason
  // OnClickReadIAM and OnChangeUserProfileCombo name their own control as the sender: the points
  // they bring in are kept.
  if (s == fModeRadio[1] || s == fModeRadio[2] || s == fModeRadio[3] || s == fModeRadio[4] || s == fB0Edit ||
      s == fNGlassEdit || s == fNAREdit)
    iam.InitProfil();
  // Only a user profile keeps a comment of its own. For the other laws it is written again at each
  // refresh, which is why the edit is disabled for them below.
  if (iam.IAMMode != imUserProfile) iam.Comment = iam.DefaultComment();
  const bool profile = TIAM::IsProfileMode(iam.IAMMode);
  if (profile && iam.IAMProfile) iam.CheckProfil();
  const bool user = iam.IAMMode == imUserProfile;
  const int n = iam.IAMProfile ? iam.IAMProfile->NPtsEff : 0;
  // A user profile can be edited between 3 and 9 points: with 9 Insert disappears, with 3 Delete
  // does, and with 4 both are there.
  fRows.Insert->setVisible(user && n < 9);
  fRows.Delete->setVisible(user && n > 3);
  fCommentEdit->setEnabled(user);
  fCopyFromBtn->setVisible(user);
  // The rows show the points from the plot's first row on (the rows the controller then fills).
  fIAMPlot->BindProfile();
  fIAMPlot->PStoreVariables();
  if (profile) {
    fRows.Follow(*fIAMPlot, fIAMImage);
  } else {
    int first = 1;
    fRows.Show(first, n, false);
  }
  // A law without points shows no empty points frame.
  fPointsGroup->setVisible(profile);
  // The points of a computed law can be read but not typed over.
  for (int r = 0; r < kIAMToolRows; ++r)
    for (QWidget* w : {static_cast<QWidget*>(fRows.Labels[r]), static_cast<QWidget*>(fRows.Inc[r]),
                       static_cast<QWidget*>(fRows.Val[r])})
      w->setEnabled(user);
  // The check boxes are bound to fShowFlags, so their values must reach the plot before the redraw
  // below.
  TIAMToolComparisons& cmp = fIAMPlot->Comparisons;
  cmp.DrawFresnel = fShowFlags[0];
  cmp.DrawFresnelAR = fShowFlags[1];
  cmp.DrawSandia = fShowFlags[2];
  cmp.DrawAshrae1 = fShowFlags[3];
  cmp.DrawAshrae2 = fShowFlags[4];
  // While a button is held on the plot, the move handler redraws the image itself.
  if (!fIAMPlot->ButtonDown) fIAMImage->Redraw();
}

// Fills the yearly page from the cache's table. Without a meteo there is nothing to compute, and
// the labels keep their present texts.
void TIAMToolForm::StoreYearPage() {
  if (fMeteo == nullptr) return;
  // The table is asked for with the IAM, the meteo, the plane and both comparison values of b0,
  // the inputs the page's figures depend on.
  const TIAMYearTable& t = fCache.Table(fIAM, *fMeteo, InclPlDlg, AzimPlDlg, fIAMPlot->Comparisons.B0_IAM_1,
                                        fIAMPlot->Comparisons.B0_IAM_2, true);
  // The year's energies: the unit per year.
  const std::string kwh = " " + TUnits::UName(uikWh_m2) + "/" + T("Year_Short");
  // The divisor is at least 1, so a year without irradiation gives 0 % and no division by zero.
  // With 1200 global and 600 diffuse the second line shows 50.0 %.
  const double g = std::max(t.GlobInc, 1.0);
  const char* kResKeys[3] = {"GlobInc_Short", "DiffInc_Short", "AlbInc_Short"};
  const double kRes[3] = {t.GlobInc, t.DiffInc, t.AlbInc};
  for (int k = 0; k < 3; ++k) {
    fResLabel[k]->setText(QString::fromStdString(T(kResKeys[k])));
    fResValue[k]->setText(QString::fromStdString(ReStr(kRes[k], 0, 0) + kwh));
    if (fResPC[k] != nullptr) fResPC[k]->setText(QString::fromStdString(ReStr(kRes[k] * 100 / g, 0, 1) + " %"));
  }
  static const char* kHead[8] = {"IAMFunction", "IAMFactor", nullptr, nullptr, "IamLoss2", "Beam", "Diffuse",
                                 "Albedo"};
  // Columns 2 and 3 have no heading key; they are written below as bare angles under the heading
  // that column 1 begins.
  for (int c = 0; c < 8; ++c)
    if (kHead[c] != nullptr) fYear[0][c]->setText(UiText(kHead[c], toCapital));
  // The heading was set anew just above, so the angle is not added a second time at the next
  // refresh.
  fYear[0][1]->setText(fYear[0][1]->text() + QStringLiteral(" 60°"));
  fYear[0][2]->setText(QStringLiteral("70°"));
  fYear[0][3]->setText(QStringLiteral("80°"));
  for (int l = 0; l < kIAMYearLines; ++l) {
    const TIAMYearLine& line = t.Lines[static_cast<size_t>(l)];
    // The order is that of the table's columns 1 to 7: three factors, then the losses on global,
    // beam, diffuse and albedo.
    const double vals[7] = {line.IAM60,    line.IAM70,    line.IAM80,      line.LossGlobal,
                            line.LossBeam, line.LossDiffuse, line.LossAlbedo};
    fYear[l + 1][0]->setText(QString::fromStdString(line.Name));
    // Factors are written with one decimal and losses with two. A line that is not defined keeps
    // its name and has blank cells.
    for (int c = 0; c < 7; ++c)
      fYear[l + 1][c + 1]->setText(line.Defined ? QString::fromStdString(ReStr(vals[c], 0, c < 3 ? 1 : 2) + " %")
                                                : QString());
  }
}

std::string TIAMToolForm::DistributionClipText(int aPage) {
  TPlotCourbe* plot = aPage == 1 ? static_cast<TPlotCourbe*>(fDiffuseDistribView.get())
                      : aPage == 2 ? static_cast<TPlotCourbe*>(fBeamDistribPlot.get())
                                   : static_cast<TPlotCourbe*>(fGlobDistribPlot.get());
  // The diffuse distribution needs no meteo, but the heading of the two other pages reads its
  // site.
  if (plot == nullptr || (aPage != 1 && fMeteo == nullptr)) return {};
  std::string values = plot->CopyValuesText();
  // The curve's block opens with a blank line and its "Curve no" line; the heading below says what follows.
  for (int i = 0; i < 2; ++i) {
    // Each pass drops the text up to and including the next line end, or all of it when there is
    // none.
    const size_t eol = values.find('\n');
    values.erase(0, eol == std::string::npos ? values.size() : eol + 1);
  }
  // The plane's angles are in radians: 0.5236 is written as 30.0°.
  const std::string tilt = T("PlaneTilt") + " = " + ReStr(InclPlDlg * 57.29577951308232, 0, 1) + "°;";
  std::string head;
  if (aPage == 1) {
    head = T(fDiffuseDistrib->DistribMode == 2 ? "AlbedoFromGroundFIncidenceAngle"
                                               : "IsotropicDiffuseDistributionFIncidenceAngle") +
           "\r\n" + tilt + "\r\n";
  } else {
    head = T(aPage == 2 ? "BeamDistributionFIncidenceAngle" : "GlobalDistributionFIncidenceAngle") + "\r\n" +
           fMeteo->SiteM + "\r\n" + tilt + T("Azimuth") + " = " + ReStr(AzimPlDlg * 57.29577951308232, 0, 1) +
           "°;\r\n";
  }
  // The column titles come directly before the values, after the lines that tell the case.
  return head + "AOI;Weight;\r\n" + values;
}

void TIAMToolForm::OnRightClickDistribution(int aPage) {
  const std::string text = DistributionClipText(aPage);
  (aPage == 1 ? fDiffuseDistribImage : aPage == 2 ? fBeamDistribImage : fGlobDistribImage)->Redraw();
  // Without a plot or a meteo the text is empty, and the clipboard keeps its content.
  if (text.empty()) return;
  QApplication::clipboard()->setText(QString::fromStdString(text));
  UiMessages().Tell(this, UiText("CurvesValuesAreNowCopiedInClipBoard"), UiText("Info", toCapital));
}

// Builds the text for the clipboard from the labels as they stand, so it holds what the last
// refresh of the yearly page displayed, with the same rounding and units.
std::string TIAMToolForm::YearTableText() const {
  // The separator is the thread's CSVCar setting, a single character made into a string.
  const std::string sep(1, ThreadGlobalVars().CSVCar);
  std::string s = T("YearlyIAMLosses") + sep + "\r\n";
  if (fMeteo != nullptr) s += T("MeteoForXX", {fMeteo->SiteM}) + sep + "\r\n";
  s += T("PlaneTilt") + " = " + ReStr(InclPlDlg * 57.29577951308232, 0, 1) + "°" + sep + T("Azimuth") + " = " +
       ReStr(AzimPlDlg * 57.29577951308232, 0, 1) + "°" + sep + "\r\n\n";
  for (const auto& row : fYear) {
    // Blank cells are written too, each with its separator, so the columns stay aligned for a
    // function that is not defined.
    for (const QLabel* l : row) s += l->text().toStdString() + sep;
    s += "\r\n";
  }
  return s;
}

// Shows the plot's values beside the mouse pointer. The plot answers with two lines when there is
// something to read; with fewer the label is hidden, so no earlier values stay on the plot.
void TIAMToolForm::ShowIAMReadOut(int aX, int aY) {
  const std::vector<std::string> lines = fIAMPlot->ReadOut();
  if (lines.size() < 2) {
    fIAMMouse->hide();
    return;
  }
  fIAMMouse->setText(QString::fromStdString(lines[0]) + QLatin1Char('\n') + QString::fromStdString(lines[1]));
  // No layout sizes this label, so it is fitted to its new text at each move.
  fIAMMouse->adjustSize();
  // Set 4 pixels right of and below the pointer, so that the point itself stays visible.
  fIAMMouse->move(aX + 4, aY + 4);
  fIAMMouse->show();
  fIAMMouse->raise();
}

void TIAMToolForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  // The sign is added to the translated text, so this label is written again here at each change
  // of language.
  fB0Label->setText(UiText("Bo", toCapital) + QStringLiteral(" ="));
  // What the profile's buttons do with a file or the clipboard.
  fExportBtn->setToolTip(UiText("CopyProfileToClipboard", toCapital));
  fReadBtn->setToolTip(UiText("ReadFromIAMModelFile", toCapital));
  fSaveBtn->setToolTip(UiText("SaveAsIAMModelFile", toCapital));
  fCopyFromBtn->setToolTip(UiText("UserProfileWithSpecifiedModel"));
  // The order is that of the item numbers OnChangeUserProfileCombo acts on: 0 the prompt, 1 to 4
  // the laws, 5 the profile at the opening, 6 the clipboard.
  static const char* kCopy[7] = {"ChooseAProfileAsModel", "AshraeModel", "FresnelNormalGlass", "FresnelARcoating",
                                 "SandiaModel", "RetrieveInputProfile", "ImportFromExcelClipboard"};
  // Clearing the combo loses its selection, so the index is kept over the refill. At the first
  // call the combo is empty and the index is -1, which is raised to 0, the prompt.
  const int was = fCopyFromCombo->currentIndex();
  fCopyFromCombo->clear();
  for (const char* k : kCopy) fCopyFromCombo->addItem(UiText(k, toCapital));
  fCopyFromCombo->setCurrentIndex(std::max(was, 0));
}

}  // namespace tarvik::ui
