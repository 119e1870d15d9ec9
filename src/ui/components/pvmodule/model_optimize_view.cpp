/*
 * Shows a module's one-diode model in a view beside its dialog, lets the user change resistances,
 * recombination term and low-light efficiencies, and redraws the curves after a change. Clicks and
 * typed values change the module or the edited efficiencies first and then go through
 * StoreVariables, which works out from the transfer controller's last sender what changed,
 * recomputes the model if needed, informs the dialog and refreshes the controls. When the module
 * uses the Sandia model, StoreSandia fills another set of controls that compares both models.
 * Handlers read the typed values back with RestoreVariables before they touch the module, and give
 * up their change if that returns non-zero. The fInRefresh flag keeps a refresh from starting
 * inside another one.
 */
#include "ui/components/pvmodule/model_optimize_view.h"

#include <cmath>

#include <QCheckBox>
#include <QCloseEvent>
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
#include "components/pv_module/pv_module.h"
#include "components/pv_module/sandia_module.h"
#include "plot/content/module_plots.h"
#include "ui/components/common/model_image.h"
#include "ui/components/pvmodule/model_params_page.h"
#include "ui/components/pvmodule/model_widgets.h"
#include "ui/components/pvmodule/pv_module_form.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "util/core/log.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik::ui {

// The bindings of the model's resistances and recombination term, then of the four low-light efficiencies.
constexpr int kOptRShuntId = 101, kOptRSerieId = 102, kOptRecombId = 103, kOptEffic800Id = 104, kOptEffic200Id = 107;

namespace {

// A row of the one-diode parameters: its caption, edit and unit, and the box that keeps the value at its default
// under the column's head.
QLineEdit* OptimizeParamRow(QGridLayout* aGrid, int aRow, QLabel*& aLabel, QLineEdit* aEdit, QLabel*& aUnit,
                            const char* aUnitName, QCheckBox*& aCheck) {
  // The edit must already have its parent: the caption, unit and box are created under the same
  // one. The new widgets go back through the reference parameters, and the edit itself is returned
  // so that the caller can build the row and store the edit in one statement.
  QWidget* parent = aEdit->parentWidget();
  aLabel = new QLabel(parent);
  aUnit = new QLabel(parent);
  aUnit->setObjectName(QLatin1String(aUnitName));
  aCheck = new QCheckBox(parent);
  aGrid->addWidget(aLabel, aRow, 0);
  aGrid->addWidget(aEdit, aRow, 1);
  aGrid->addWidget(aUnit, aRow, 2);
  aGrid->addWidget(aCheck, aRow, 3);
  return aEdit;
}

// " True" / "False" as the log writes flags.
std::string LogFlag(bool aOn) { return PadLeft(aOn ? "True" : "False", 6); }

}  // namespace

// Both the one-diode and the Sandia controls are built whatever the module uses, because the
// choice is made again at each refresh: StoreVariables shows one set and hides the other. The
// widgets belong to their Qt parents, while the plot is held by the view itself.
TPanneauPVOptimizeForm::TPanneauPVOptimizeForm(TPVModuleForm& aParentForm, TPVModule& aPanneauPV)
    : TFormAnc(&aParentForm, QStringLiteral("PanneauPVOptimizeForm")), fForm(aParentForm), fModule(aPanneauPV) {
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  setMinimumSize(900, 600);
  auto* h = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  fNameLabel = new QLabel(this);
  fNameLabel->setObjectName(QStringLiteral("PVModuleNameLabel"));
  left->addWidget(fNameLabel);
  auto* std = fStdGroup = new QGroupBox(this);
  std->setObjectName(QStringLiteral("StdParamsGroupB"));
  auto* g = new QGridLayout(std);
  fDefaultLabel = new QLabel(std);
  fDefaultLabel->setObjectName(QStringLiteral("DefaultLabel"));
  g->addWidget(fDefaultLabel, 0, 3);
  // Rows 1 to 3 hold the parameters, since row 0 carries the "Default" head above column 3; the
  // read-outs follow in rows 4 to 6.
  fRShuntEdit = OptimizeParamRow(g, 1, fRShuntLabel, PVModelEdit(std, "RShuntEdit", 80), fRShuntULabel,
                                 "RShuntULabel", fRShuntCheckB);
  fRSerieEdit = OptimizeParamRow(g, 2, fRSerieLabel, PVModelEdit(std, "RSerieEdit", 80), fRSerieULabel,
                                 "RSerieULabel", fRSerieCheckB);
  fRecombEdit = OptimizeParamRow(g, 3, fRecombLabel, PVModelEdit(std, "RecombEdit", 80), fRecombULabel,
                                 "RecombULabel", fRecombCheckB);
  fRShuntCheckB->setObjectName(QStringLiteral("RShuntCheckB"));
  fRSerieCheckB->setObjectName(QStringLiteral("RSerieCheckB"));
  fRecombCheckB->setObjectName(QStringLiteral("RecombCheckB"));
  // The read-outs: caption, value and unit in the parameters' columns.
  const auto readOut = [std, g](int aRow, const char* aName, const char* aValueName, const char* aUnitName,
                                QLabel*& bLabel, QLabel*& bValue, QLabel** bUnit) {
    bLabel = new QLabel(std);
    bLabel->setObjectName(QLatin1String(aName));
    bValue = new QLabel(std);
    bValue->setObjectName(QLatin1String(aValueName));
    g->addWidget(bLabel, aRow, 0);
    g->addWidget(bValue, aRow, 1);
    // A read-out without unit passes null for bUnit, and aUnitName is then not read, so it may be
    // null too.
    if (bUnit != nullptr) {
      *bUnit = new QLabel(std);
      (*bUnit)->setObjectName(QLatin1String(aUnitName));
      g->addWidget(*bUnit, aRow, 2);
    }
  };
  readOut(4, "RSerieAppLabel", "RSerieAppVLabel", "RSerieAppULabel", fRSerieAppLabel, fRSerieAppVLabel,
          &fRSerieAppULabel);
  readOut(5, "GammaLabel", "GammaVLabel", nullptr, fGammaLabel, fGammaVLabel, nullptr);
  readOut(6, "D2MuTauMaxLabel", "D2MuTauMaxVLabel", nullptr, fD2MaxLabel, fD2MaxVLabel, nullptr);
  left->addWidget(std);
  {
    // With the Sandia model: the one-diode parameters beside the fits on the Sandia model, and how far apart the
    // two models are.
    fSandiaGroup = new QGroupBox(this);
    fSandiaGroup->setObjectName(QStringLiteral("SandiaGroupB"));
    auto* sg = new QVBoxLayout(fSandiaGroup);
    fSandiaParamsGroup = new QGroupBox(fSandiaGroup);
    fSandiaParamsGroup->setObjectName(QStringLiteral("SandiaParamsGroupB"));
    auto* pg = new QGridLayout(fSandiaParamsGroup);
    auto value = [this](const char* aName) {
      auto* v = new QLabel(fSandiaParamsGroup);
      v->setObjectName(QString::fromLatin1(aName));
      return v;
    };
    fSandiaRShuntVLabel = PVModelCheckRow(pg, 0, fSandiaRShuntLabel, value("SandiaRShuntVLabel"), fSandiaRShuntCheckB);
    fSandiaRSerieVLabel = PVModelCheckRow(pg, 1, fSandiaRSerieLabel, value("SandiaRSerieVLabel"), fSandiaRSerieCheckB);
    fSandiaMuPmppVLabel = PVModelCheckRow(pg, 2, fSandiaMuPmppLabel, value("SandiaMuPmppVLabel"), fSandiaMuPmppCheckB);
    sg->addWidget(fSandiaParamsGroup);
    auto* fits = new QHBoxLayout;
    fRserieOptBtn = new QPushButton(fSandiaGroup);
    fRserieOptBtn->setObjectName(QStringLiteral("RserieOptimizeBtn"));
    fMuPmppOptBtn = new QPushButton(fSandiaGroup);
    fMuPmppOptBtn->setObjectName(QStringLiteral("muPmppOptimizeBtn"));
    fits->addWidget(fRserieOptBtn);
    fits->addWidget(fMuPmppOptBtn);
    sg->addLayout(fits);
    fDiffPMaxGroup = new QGroupBox(fSandiaGroup);
    fDiffPMaxGroup->setObjectName(QStringLiteral("DiffPMaxGroupB"));
    fDiffVocGroup = new QGroupBox(fSandiaGroup);
    fDiffVocGroup->setObjectName(QStringLiteral("DiffVocGroupB"));
    static const char* kDiffNames[4] = {"PMax_MBD1Label", "PMax_MBD2Label", "Voc_MBD1Label", "Voc_MBD2Label"};
    for (int k = 0; k < 4; ++k) {
      // Labels 0 and 1 go into the power box, 2 and 3 into the voltage box. An even k creates the
      // box's grid and the odd k after it fetches that grid back, so the loop must run in
      // ascending order: k = 2 makes the voltage grid and k = 3 fills its second row.
      QGroupBox* box = k < 2 ? fDiffPMaxGroup : fDiffVocGroup;
      auto* dg = k % 2 == 0 ? new QGridLayout(box) : static_cast<QGridLayout*>(box->layout());
      static const char* kDiffTitles[4] = {"Temp1Label", "Temp2Label", "Temp_Voc1Label", "Temp_Voc2Label"};
      fDiffNames[k] = new QLabel(box);
      fDiffNames[k]->setObjectName(QString::fromLatin1(kDiffTitles[k]));
      fDiffLabels[k] = new QLabel(box);
      fDiffLabels[k]->setObjectName(QString::fromLatin1(kDiffNames[k]));
      dg->addWidget(fDiffNames[k], k % 2, 0);
      dg->addWidget(fDiffLabels[k], k % 2, 1);
    }
    sg->addWidget(fDiffPMaxGroup);
    sg->addWidget(fDiffVocGroup);
    left->addWidget(fSandiaGroup);
    // This button and the warning below are children of the view and not of the Sandia group, so
    // hiding the group does not hide them; StoreVariables has to do that separately.
    fAdjustSTCBtn = new QPushButton(this);
    fAdjustSTCBtn->setObjectName(QStringLiteral("SandiaAdjustSTCBtn"));
    left->addWidget(fAdjustSTCBtn);
    fWarningLabel = new QLabel(this);
    fWarningLabel->setObjectName(QStringLiteral("WarningLabel"));
    fWarningLabel->setWordWrap(true);
    left->addWidget(fWarningLabel);
  }
  auto* eff = fRelEffGroup = new QGroupBox(this);
  eff->setObjectName(QStringLiteral("RSerieRelEffGroupB"));
  auto* eg = new QGridLayout(eff);
  // Named after their irradiances as first laid out (the second row reads 700 W/m² for some modules).
  static const char* kEffNames[4] = {"RelEffic800", "RelEffic600", "RelEffic400", "RelEffic200"};
  for (int k = 0; k < 4; ++k) {
    fEffLabels[k] = new QLabel(eff);
    fEffLabels[k]->setObjectName(QLatin1String(kEffNames[k]) + QStringLiteral("Label"));
    fEffEdits[k] = new QLineEdit(eff);
    fEffEdits[k]->setObjectName(QLatin1String(kEffNames[k]) + QStringLiteral("Edit"));
    fEffEdits[k]->setMaximumWidth(80);
    eg->addWidget(fEffLabels[k], k, 0);
    eg->addWidget(fEffEdits[k], k, 1);
  }
  fRSLowLightCheckB = new QCheckBox(eff);
  fRSLowLightCheckB->setObjectName(QStringLiteral("RSLowLightCheckB"));
  eg->addWidget(fRSLowLightCheckB, 4, 0, 1, 2);
  left->addWidget(eff);
  fShowGroup = new QGroupBox(this);
  fShowGroup->setObjectName(QStringLiteral("ShowGroupB"));
  auto* show = new QVBoxLayout(fShowGroup);
  static const char* kShowNames[4] = {"ShowIVIrradRadioB", "ShowIVTemperRadioB", "ShowPVIrradRadioB", "EfficCurveRadioB"};
  // The loop variable must stay a reference to the array element: it stores the new button in
  // fShow, and its address minus the array's start gives the index of the name.
  for (QRadioButton*& r : fShow) {
    r = new QRadioButton(fShowGroup);
    r->setObjectName(QLatin1String(kShowNames[&r - fShow]));
    show->addWidget(r);
  }
  left->addWidget(fShowGroup);
  left->addStretch(1);
  // Held but never shown: the view offers no copy and no test line of its own.
  fCopyBtn = new QPushButton(this);
  fCopyBtn->setObjectName(QStringLiteral("CopyToClipBBtn"));
  fCopyBtn->hide();
  fTestLabel = new QLabel(this);
  fTestLabel->setObjectName(QStringLiteral("TestLabel"));
  fTestLabel->hide();
  left->addWidget(fTestLabel);
  left->addWidget(fCopyBtn, 0, Qt::AlignLeft);
  // Close leaves as the close box does: through Cancel.
  AddButtonRow(left, brClose | brCloseCancels);
  h->addLayout(left);
  // The plot with the arrows of its scales: the ordinate's beside it, the abscissa's below.
  auto* plotCol = new QVBoxLayout;
  auto* plotRow = new QHBoxLayout;
  fImage = new TPVModelImage(this);
  fImage->setObjectName(QStringLiteral("PanneauImage"));
  plotRow->addWidget(fImage, 1);
  const auto arrow = [this](Qt::ArrowType aType, const char* aName) {
    auto* b = new QToolButton(this);
    b->setArrowType(aType);
    b->setObjectName(QLatin1String(aName));
    return b;
  };
  fScaleYUp = arrow(Qt::UpArrow, "ScaleYUpDown");
  fScaleYDown = arrow(Qt::DownArrow, "ScaleYUpDownDown");
  auto* ys = new QVBoxLayout;
  ys->addWidget(fScaleYUp);
  ys->addWidget(fScaleYDown);
  ys->addStretch(1);
  plotRow->addLayout(ys);
  plotCol->addLayout(plotRow, 1);
  fScaleXDown = arrow(Qt::LeftArrow, "ScaleXUpDownDown");
  fScaleXUp = arrow(Qt::RightArrow, "ScaleXUpDown");
  auto* xs = new QHBoxLayout;
  xs->addStretch(1);
  xs->addWidget(fScaleXDown);
  xs->addWidget(fScaleXUp);
  plotCol->addLayout(xs);
  h->addLayout(plotCol, 1);
  // The view owns the plot and the image is given a plain pointer to it, so the plot must not be
  // replaced without calling SetPlot again.
  fPlot = std::make_unique<TPVModulePlot>(fModule);
  fImage->SetPlot(fPlot.get());
  // Each arrow enlarges or reduces its axis's scale by one step; later repaints keep it.
  const auto scale = [this](bool aY, bool aUp) {
    // An axis pointer can still be null, in which case the click does nothing. KeepBounds is set
    // after the scale has changed, so that the redraw keeps the new bounds instead of working out
    // its own.
    TPlotAxe* axis = aY ? fPlot->AxeY : fPlot->AxeX;
    if (axis == nullptr) return;
    fPlot->OnClickScaleUpDown(axis, aUp, false);
    fPlot->KeepBounds = true;
    fImage->Redraw();
  };
  connect(fScaleYUp, &QToolButton::clicked, this, [scale] { scale(true, true); });
  connect(fScaleYDown, &QToolButton::clicked, this, [scale] { scale(true, false); });
  connect(fScaleXUp, &QToolButton::clicked, this, [scale] { scale(false, true); });
  connect(fScaleXDown, &QToolButton::clicked, this, [scale] { scale(false, false); });
  // The handlers hang on clicked, which setChecked does not emit. StoreVariables can therefore set
  // the boxes from the module's flags without this being taken for a command of the user.
  connect(fRShuntCheckB, &QCheckBox::clicked, this, [this] { OnClickRShuntCheck(); });
  connect(fRSerieCheckB, &QCheckBox::clicked, this, [this] { OnClickRSerieCheck(); });
  connect(fRecombCheckB, &QCheckBox::clicked, this, [this] { OnClickRecombCheckB(); });
  connect(fRSLowLightCheckB, &QCheckBox::clicked, this, [this] { OnClickSetRsEffCheckB(); });
  // The Sandia box copies its state to the one-diode box and then calls that box's handler
  // directly, because setChecked alone would not trigger it. Both boxes thus share one path, and
  // the handler needs to look at the one-diode box only.
  connect(fSandiaRShuntCheckB, &QCheckBox::clicked, this, [this] {
    fRShuntCheckB->setChecked(fSandiaRShuntCheckB->isChecked());
    OnClickRShuntCheck();
  });
  connect(fSandiaRSerieCheckB, &QCheckBox::clicked, this, [this] {
    fRSerieCheckB->setChecked(fSandiaRSerieCheckB->isChecked());
    OnClickRSerieCheck();
  });
  connect(fSandiaMuPmppCheckB, &QCheckBox::clicked, this, [this] { OnClickmuPmppCheck(); });
  connect(fRserieOptBtn, &QPushButton::clicked, this, [this] { OnClickSandiaFit(tSandiaFit::RSerie); });
  connect(fMuPmppOptBtn, &QPushButton::clicked, this, [this] { OnClickSandiaFit(tSandiaFit::MuPmpp); });
  connect(fAdjustSTCBtn, &QPushButton::clicked, this, [this] { OnClickAdjustSTC(); });
  // A change reported by the controller leads straight to a full refresh, where the sender tells
  // which edit it came from.
  TransferController().OnVariableChanged = [this] { StoreVariables(); };
  // Beside the dialog, 100 pixels below its top: placed here, not by the placement codes.
  PosX = PosY = 0;
  move(fForm.x() + fForm.width(), fForm.y() + 100);
}

TPanneauPVOptimizeForm::~TPanneauPVOptimizeForm() = default;

// Binds the edits and radio buttons to the module's values and to the view's own copy of the
// efficiencies. The identifiers 101 to 107 must stay consecutive, in the order of the rows,
// because the arrow-key chain below is computed from them.
void TPanneauPVOptimizeForm::OnExecute() {
  TTransferController& c = TransferController();
  TPVModule& m = fModule;
  // The lowest shunt resistance accepted is a third of the default, rounded to a multiple of ten:
  // a default of 400 gives 133.3, then 13.33, rounded to 13, hence 130. A default below 15 gives
  // 0.
  const double rMin = std::round(m.RShuntDefault() / 3 / 10) * 10;
  c.AddRecReal(kOptRShuntId, 6, 0, rMin, 50000, 1, m.Rshunt, fRShuntEdit);
  c.AddRecReal(kOptRSerieId, 6, 3, 0, 10, 1, m.Rserie, fRSerieEdit);
  c.AddRecReal(kOptRecombId, 6, 2, 0, 30, 1, m.D2MuTau, fRecombEdit);
  // The four efficiency edits work on this copy and not on the module's figures. EditsIN keeps the
  // opening values, with which closeEvent finds out whether something was changed.
  Edits = EfficRelToGOper(m);
  EditsIN = Edits;
  static constexpr double kMin[4] = {-3, -5, -10, -15}, kMax[4] = {3, 3, 2, 1};
  for (int k = 0; k < 4; ++k)
    c.AddRecReal(104 + k, 6, 2, kMin[k], kMax[k], 1, Edits.EffRelG[k], fEffEdits[k], k == 0 ? tcoForceMinMaxNoMsg : 0);
  // The four buttons share CompPlotType, which takes the values 1 to 4 in the order of fShow.
  for (int k = 0; k < 4; ++k) c.AddRecInt(121 + k, k + 1, CompPlotType, fShow[k]);
  // Up and down walk the edits in their order; without the recombination term its hidden edit is passed over.
  for (int id = kOptRShuntId; id <= kOptEffic200Id; ++id)
    if (TTransferControl* t = c.GetTransferControl(id)) {
      // The ends of the chain get 0 as neighbour. In between, identifier 104, the first
      // efficiency, leads up to 103 and down to 105.
      t->ArrUpID = id > kOptRShuntId ? id - 1 : 0;
      t->ArrDownID = id < kOptEffic200Id ? id + 1 : 0;
    }
  if (!m.UsesRecombD2MuTau()) {
    // Both directions have to be relinked: down from 102 now goes to 104, and up from 104 goes
    // back to 102, so neither stops at the hidden 103.
    if (TTransferControl* t = c.GetTransferControl(kOptRSerieId)) t->ArrDownID = kOptEffic800Id;
    if (TTransferControl* t = c.GetTransferControl(kOptEffic800Id)) t->ArrUpID = kOptRSerieId;
  }
  LogOpening();
  // The view opens on the efficiency curves. The value is set after the buttons are bound, and
  // StoreVariables later passes it on to them and to the plot.
  CompPlotType = 4;
}

// Writes the flags and both sets of efficiencies, the module's and the edited ones, to the log
// without changing either. The index written for EffRelG counts from 1, although the array starts
// at 0.
void TPanneauPVOptimizeForm::LogOpening() const {
  const TPVModule& m = fModule;
  WriteLogMsg("askRSFromLowLight = " + LogFlag(m.AskRsFromLowLight()) + ", UsesRSerieDefault = " +
                  LogFlag(m.UsesRSerieDefault()) + ", UsesRShuntDefault = " + LogFlag(m.UsesRshuntDefault()),
              "TPanneauPVOptimizeForm", "OnExecute", ltNorm);
  // The module's own four figures, whatever irradiance the second edit stands at.
  const int irrad[4] = {800, 600, 400, 200};
  const double module[4] = {m.RelEffic800, m.RelEffic600, m.RelEffic400, m.RelEffic200};
  for (int k = 0; k < 4; ++k)
    WriteLogMsg("EfficRel" + std::to_string(irrad[k]) + " = " + ReStr(module[k], 0, 3) + ", EffRelG [" +
                    std::to_string(k + 1) + "] = " + ReStr(Edits.EffRelG[k], 0, 3),
                "TPanneauPVOptimizeForm", "OnExecute", ltNorm);
}

// The one refresh the handlers rely on. The order matters: the sender settles the module's flags,
// the boxes are set from these flags, the model is recomputed, and the read-outs, plot and edits
// then take the results. A nested call returns at once, so code added here must not leave before
// fInRefresh is cleared at the end, or later refreshes would do nothing.
void TPanneauPVOptimizeForm::StoreVariables() {
  if (fInRefresh) return;
  fInRefresh = true;
  TPVModule& m = fModule;
  WriteLogMsg("IN: askRSFromLowLight = " + LogFlag(m.AskRsFromLowLight()), "TPanneauPVOptimizeForm", "StoreVariables",
              ltNorm);
  // The sender decides which flags change and whether the model is recomputed. A handler that
  // wants its click to count must therefore set the actual sender before it calls this method.
  QWidget* s = TransferController().ActualSender();
  if (m.Commercial) fNameLabel->setText(QString::fromStdString(m.Commercial->Manufacturer + "  -  " + m.Commercial->Model));
  const bool sandia = m.UsesSandiaModel();
  setWindowTitle(UiText(sandia ? "ComparisonOneDiodeSandia" : "PVModuleModelOptimization"));
  fSandiaGroup->setVisible(sandia);
  fAdjustSTCBtn->setVisible(sandia);
  fStdGroup->setVisible(!sandia);
  fWarningLabel->hide();
  if (sandia) {
    fLastChangeCode = 0;
    StoreSandia();
  } else {
  // A typed value ends the use of the default for that parameter. The low-light box also ends the
  // series resistance's default, since the value then comes from the efficiencies.
  if (s == fRShuntEdit) m.SetRShuntDefault(false);
  if (s == fRSerieEdit || s == fRSLowLightCheckB) m.SetRSerieDefault(false);
  // Typing the recombination term clears both flags, so the box, which is set from
  // kPVMThinFilmD2MuTau below, shows unticked.
  if (s == fRecombEdit) {
    m.SetCalculBit(kPVMD2MuTauDefault, false);
    m.SetCalculBit(kPVMThinFilmD2MuTau, false);
  }
  bool effEdit = false;
  for (QLineEdit* e : fEffEdits) effEdit = effEdit || s == e;
  // Changing the series resistance or an efficiency ends the low-light mode, because the
  // resistance no longer results from the figures shown. The low-light box itself is left out of
  // the test: it has just switched the mode on.
  if (s == fRSerieEdit || s == fRSerieCheckB || effEdit) m.SetCalculBit(kPVMAskRsFromLowLight, false);
  // Sets a box from the module with its signals held off, then restores the former blocking state
  // instead of simply unblocking.
  auto set = [](QCheckBox* b, bool on) {
    const bool was = b->blockSignals(true);
    b->setChecked(on);
    b->blockSignals(was);
  };
  set(fRShuntCheckB, m.UsesRshuntDefault());
  set(fRSerieCheckB, m.UsesRSerieDefault());
  set(fRecombCheckB, m.CalculBit(kPVMThinFilmD2MuTau));
  set(fRSLowLightCheckB, m.AskRsFromLowLight());
  // The recombination controls and the group of apparent resistance and Gamma exclude each other:
  // one of the two is shown, depending on whether the module uses the term.
  const bool recomb = m.UsesRecombD2MuTau();
  for (QWidget* w : {static_cast<QWidget*>(fRecombLabel), static_cast<QWidget*>(fRecombEdit),
                     static_cast<QWidget*>(fRecombULabel), static_cast<QWidget*>(fRecombCheckB),
                     static_cast<QWidget*>(fD2MaxLabel), static_cast<QWidget*>(fD2MaxVLabel)})
    w->setVisible(recomb);
  for (QWidget* w : {static_cast<QWidget*>(fRSerieAppLabel), static_cast<QWidget*>(fRSerieAppVLabel),
                     static_cast<QWidget*>(fRSerieAppULabel), static_cast<QWidget*>(fGammaLabel),
                     static_cast<QWidget*>(fGammaVLabel)})
    w->setVisible(!recomb);
  // The edited efficiencies reach the module only when one of them changed: a refresh alone leaves the module's
  // undefined values undefined.
  if (effEdit) GOperToEfficRel(m, Edits);
  // Counted after the edited efficiencies have been passed to the module, so a third figure that
  // has just been typed enables the box in the same refresh.
  fRSLowLightCheckB->setEnabled(m.NRelEfficValid() >= 3);
  // The code names the parameter that changed: 1 shunt, 2 series, 3 recombination, 4 efficiencies,
  // 0 none of these. With 0 the model is not recomputed here and the dialog is not told. The
  // low-light box yields 0 as well; its handler reports code 2 itself.
  const int code = (s == fRShuntEdit || s == fRShuntCheckB)   ? 1
                   : (s == fRSerieEdit || s == fRSerieCheckB) ? 2
                   : (s == fRecombEdit || s == fRecombCheckB) ? 3
                   : effEdit                                  ? 4
                                                              : 0;
  fLastChangeCode = code;
  if (code != 0) {
    (void)m.SetFullModele();
    // The model has been recomputed by now, so the dialog finds current values. If it answers
    // through AfterDialogRefresh, a nested refresh is stopped by fInRefresh.
    fForm.ChangedByOptimizeView(code);
  }
  // Read after the recomputation, or these figures would belong to the model before the change.
  fRSerieAppVLabel->setText(QString::fromStdString(ReStr(m.RSerieApparent(m.GRef, m.TRef), 0, 2)));
  fGammaVLabel->setText(QString::fromStdString(ReStr(m.Gamma, 0, 2)));
  fD2MaxVLabel->setText(QString::fromStdString(ReStr(m.CalculD2MuTauMax(), 0, 2)) + QStringLiteral(" 1/V"));
  }
  static constexpr double kG[5] = {1000, 800, 600, 400, 200}, kT[5] = {10, 25, 40, 55, 70};
  TPVModuleIVPlotSettings& st = fPlot->Settings;
  // Turns the user's choice into the plot's settings. Choices 1 and 2 share plot type 1 but differ
  // in ParamType; choice 3 becomes plot type 2 with ParamType 1, and choice 4 plot type 3 with
  // ParamType 2.
  st.PlotType = CompPlotType == 3 ? 2 : CompPlotType == 4 ? 3 : 1;
  st.ParamType = CompPlotType == 1 || CompPlotType == 3 ? 1 : 2;
  // ParamType 1 draws a curve for each value of kG with Param1 fixed at 45; ParamType 2 uses the
  // values of kT with Param1 at 1000.
  st.Param1 = st.ParamType == 1 ? 45 : 1000;
  for (int k = 0; k < 5; ++k) st.ParamP[static_cast<size_t>(k)] = st.ParamType == 1 ? kG[k] : kT[k];
  fImage->Redraw();
  // This is the controller's method, not this one: it brings the bound values into the edits. It
  // comes last because the steps above may have changed them, for instance when a default was
  // applied.
  TransferController().StoreVariables();
  WriteLogMsg("OUT: askRSFromLowLight = " + LogFlag(m.AskRsFromLowLight()), "TPanneauPVOptimizeForm",
              "StoreVariables", ltNorm);
  fInRefresh = false;
}

// Called from StoreVariables when the module uses the Sandia model. Without a Sandia object it
// returns early, and the warning stays hidden as the caller left it.
void TPanneauPVOptimizeForm::StoreSandia() {
  TPVModule& m = fModule;
  TSandiaPanneauPV* s = m.SandiaModule.get();
  if (s == nullptr) return;
  std::string text;
  const int check = s->VerifSandia(0.003, 0.005, text);
  // Blue needs the code to be exactly 256; together with another bit, as in 257, the text is red.
  bool blue = check == 256;
  const bool renorm = m.IsSandiaRenormSTC();
  // The button appears when one of the low four bits is set, or when the module is already
  // renormalized and can be taken back. A code of 256 alone leaves it hidden, while 257 shows it.
  fAdjustSTCBtn->setVisible((check & 0x0F) != 0 || renorm);
  fAdjustSTCBtn->setText(UiText(renorm ? "RetrieveSandiaSTC" : "AdjustSandiaSTC"));
  QString warning = QString::fromStdString(text);
  if (renorm) {
    // The deviation compares the Sandia model's original power with Imp times Vmp: 303 W against
    // 300 W gives (1.01 - 1) * 100 = 1 %. A product of zero or less would make the ratio
    // meaningless, so 0 is shown. This text replaces the one from the check.
    const double p = m.Imp * m.Vmp;
    warning = UiText("SandiaSTCRenormalizedToTarvik")
                  .replace(QStringLiteral("{1}"),
                           QString::fromStdString(ReStr(p > 0 ? (s->PmpOrig / p - 1) * 100 : 0, 0, 2)) +
                               QStringLiteral(" %"));
    blue = true;
  }
  fWarningLabel->setText(warning);
  fWarningLabel->setStyleSheet(blue ? QStringLiteral("color: blue") : QStringLiteral("color: red"));
  fWarningLabel->setVisible(!warning.isEmpty());
  auto set = [](QCheckBox* b, bool on) {
    const bool was = b->blockSignals(true);
    b->setChecked(on);
    b->blockSignals(was);
  };
  set(fSandiaRShuntCheckB, m.UsesRshuntDefault());
  set(fSandiaRSerieCheckB, m.UsesRSerieDefault());
  fSandiaRShuntVLabel->setText(QString::fromStdString(ReStr(m.Rshunt, 0, 0)));
  fSandiaRSerieVLabel->setText(QString::fromStdString(ReStr(m.Rserie, 0, 2)));
  // The Sandia flag is lifted for this one calculation, so that the coefficient comes from the
  // one-diode model. It must be set again before anything else uses the module; true is the right
  // value because this method is called in the Sandia case only.
  m.SetCalculBit(kPVMUsesSandia, false);
  const double mu = m.CalculmuPMax(1000, 25, 0);
  m.SetCalculBit(kPVMUsesSandia, true);
  fSandiaMuPmppVLabel->setText(QString::fromStdString(ReStr(mu, 0, 2)));
  // The modes follow the order of fDiffLabels: 1 and 3 fill the two rows of the power box, 11 and
  // 13 those of the voltage box. StatDiff returns the first figure shown and gives the one after
  // "+/-" through rmsd.
  static constexpr int kModes[4] = {1, 3, 11, 13};
  for (int k = 0; k < 4; ++k) {
    double rmsd = 0;
    const double mbd = s->StatDiff(kModes[k], rmsd);
    fDiffLabels[k]->setText(QString::fromStdString(ReStr(mbd, 5, 2) + " +/- " + ReStr(rmsd, 0, 1) + " %"));
  }
}

// Acts on ticking only; unticking leaves the module as it is. The flags and the required
// coefficient must be set before CalculModele, which works the model out again from them.
void TPanneauPVOptimizeForm::OnClickmuPmppCheck() {
  if (!fSandiaMuPmppCheckB->isChecked() || TransferController().RestoreVariables() != 0) return;
  TPVModule& m = fModule;
  m.SetCalculBit(kPVMCorrMuGamma, true);
  m.SetCalculBit(kPVMThinFilmD2MuTau, true);
  // A specified coefficient above -0.01 counts as not given and is replaced by the general
  // parameter: 0 takes the parameter, while -0.45 is used as it stands.
  m.muPMaxReq = m.muPMaxReqIN > -0.01 ? GlobalParams().GetVal(56, -0.4) : m.muPMaxReqIN;
  (void)m.CalculModele(false, false, true);
  fForm.ChangedByOptimizeView(0);
  TransferController().SetActualSender(fSandiaMuPmppCheckB);
  StoreVariables();
}

// Runs one of the two fits. A warning is shown even if the fit did not run, and the last refresh
// takes place in both cases, so the controls show the module's state whatever the outcome.
void TPanneauPVOptimizeForm::OnClickSandiaFit(tSandiaFit aFit) {
  if (!fModule.SandiaModule || TransferController().RestoreVariables() != 0) return;
  const TSandiaFitOutcome out = RunSandiaFit(fModule, aFit);
  if (!out.Warning.empty()) UiMessages().Tell(this, QString::fromStdString(out.Warning), UiText("Error"), mtWarning);
  if (out.Ran) {
    // After this fit the temperature coefficient is no longer the default one, so its box is
    // cleared.
    if (aFit == tSandiaFit::MuPmpp) fSandiaMuPmppCheckB->setChecked(false);
    ++NoOptimize;
    StoreVariables();
    fForm.ChangedByOptimizeView(0);
  }
  StoreVariables();
}

// One button works both ways: it brings back the original values if the module is renormalized,
// and normalizes it otherwise. The refresh then runs the check again and changes the button's
// caption accordingly.
void TPanneauPVOptimizeForm::OnClickAdjustSTC() {
  TSandiaPanneauPV* s = fModule.SandiaModule.get();
  if (s == nullptr || TransferController().RestoreVariables() != 0) return;
  if (fModule.IsSandiaRenormSTC())
    s->RetrieveSTCOrig();
  else
    (void)s->NormalizeSTC();
  StoreVariables();
}

// Called when the dialog has refreshed. If the view itself asked for it, redrawing the image is
// enough; otherwise the values may have changed in the dialog and the controls are refreshed too.
void TPanneauPVOptimizeForm::AfterDialogRefresh(bool aAskedByView) {
  if (!aAskedByView) StoreVariables();
  fImage->Redraw();
}

// Unticking changes nothing in the module, so the next refresh ticks the box again while the
// default is in use; typing a value is what ends it. The sender is set after RestoreVariables,
// just before the refresh that reads it.
void TPanneauPVOptimizeForm::OnClickRShuntCheck() {
  if (!fRShuntCheckB->isChecked() || TransferController().RestoreVariables() != 0) return;
  (void)ApplyRShuntDefault(fModule, fForm.RShuntLast);
  TransferController().SetActualSender(fRShuntCheckB);
  StoreVariables();
}

// Works as for the shunt resistance. With this box as sender, StoreVariables also ends the
// low-light mode in the one-diode case.
void TPanneauPVOptimizeForm::OnClickRSerieCheck() {
  if (!fRSerieCheckB->isChecked() || TransferController().RestoreVariables() != 0) return;
  (void)ApplyRSerieDefault(fModule);
  TransferController().SetActualSender(fRSerieCheckB);
  StoreVariables();
}

// Unlike the two resistance boxes, this one refreshes even when it is unticked or a typed value is
// refused, so the box goes back at once to what the module's flag says.
void TPanneauPVOptimizeForm::OnClickRecombCheckB() {
  if (TransferController().RestoreVariables() == 0 && fRecombCheckB->isChecked()) {
    TPVModule& m = fModule;
    // The flags are set before the default is asked for. They survive the refresh, because
    // StoreVariables clears them for the edit and not for this box.
    m.SetCalculBit(kPVMThinFilmD2MuTau, true);
    m.SetCalculBit(kPVMD2MuTauDefault, false);
    m.D2MuTau = m.D2muTauDefault(false);
    TransferController().SetActualSender(fRecombCheckB);
  }
  StoreVariables();
}

void TPanneauPVOptimizeForm::OnClickSetRsEffCheckB() {
  if (TransferController().RestoreVariables() != 0 || !fRSLowLightCheckB->isChecked()) return;
  TPVModule& m = fModule;
  // The edited efficiencies are lent to the module for the calculation below and its own figures
  // are put back afterwards. Five are saved although four are edited, because the second row may
  // stand for 600 or for 700 W/m².
  const double saved[5] = {m.RelEffic800, m.RelEffic700, m.RelEffic600, m.RelEffic400, m.RelEffic200};
  GOperToEfficRel(m, Edits);
  m.SetCalculBit(kPVMAskRsFromLowLight, true);
  m.SetRSerieDefault(false);
  m.Rserie = m.RSerieDefault_LowLight(true, true);
  m.RelEffic800 = saved[0];
  m.RelEffic700 = saved[1];
  m.RelEffic600 = saved[2];
  m.RelEffic400 = saved[3];
  m.RelEffic200 = saved[4];
  TransferController().SetActualSender(fRSLowLightCheckB);
  StoreVariables();
  // Told here because StoreVariables gives this box code 0. Code 2 stands for the series
  // resistance, which is what has changed.
  fForm.ChangedByOptimizeView(2);
}

// In low-light mode the edited efficiencies may differ from the module's, so the user is asked
// whether to keep them. Either answer lets the view close, and the question is skipped when a
// typed value is refused.
void TPanneauPVOptimizeForm::closeEvent(QCloseEvent* aEvent) {
  if (TransferController().RestoreVariables() == 0 && fModule.AskRsFromLowLight()) {
    bool changed = false;
    // The edits show two decimals, so a difference of up to 0.01 is not taken as a change: going
    // from -0.50 to -0.48 counts, a rounding of 0.005 does not.
    for (int k = 0; k < 4; ++k) changed = changed || std::fabs(Edits.EffRelG[k] - EditsIN.EffRelG[k]) > 0.01;
    if (changed && UiMessages().Ask(this, UiText("LowLightEfficModified"), UiText("Warning")))
      GOperToEfficRel(fModule, Edits);
  }
  TFormAnc::closeEvent(aEvent);
}

void TPanneauPVOptimizeForm::showEvent(QShowEvent* aEvent) {
  TFormAnc::showEvent(aEvent);
  StoreVariables();
}

// Needs Edits to be filled, since the efficiency captions take their irradiances from it. The
// window title and the text of the adjust button are starting values: StoreVariables and
// StoreSandia replace them according to the model and its state.
void TPanneauPVOptimizeForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("PVModuleModelOptimization"));
  fRShuntLabel->setText(UiText("R_shunt", toCapital));
  fRSerieLabel->setText(UiText("R_serie", toCapital));
  fRecombLabel->setText(UiText("D2MuTau"));
  fDefaultLabel->setText(UiText("Default", toCapital));
  fRShuntULabel->setText(UiText("Ohm"));
  fRSerieULabel->setText(UiText("Ohm"));
  fRecombULabel->setText(UiText("OnePerVolt"));
  fRSerieAppLabel->setText(UiText("R_serieApparent"));
  fRSerieAppULabel->setText(UiText("Ohm"));
  fGammaLabel->setText(UiText("Gamma", toCapital));
  fD2MaxLabel->setText(UiText("D2MuTauMax"));
  fShowGroup->setTitle(UiText("Show", toCapital));
  // The second row too is texted from "PrctAtXWm2" with its irradiance (600, or 700 for a module that gives that
  // value): kept as a fixed English caption "% at 600 W/m2", it alone of the four would not follow the language.
  for (int k = 0; k < 4; ++k)
    fEffLabels[k]->setText(UiText("PrctAtXWm2").replace(QStringLiteral("{1}"), QString::number(Edits.GOper[k])));
  // The first row is hidden, caption and edit together, when Edits does not provide for a figure
  // at 800 W/m².
  fEffLabels[0]->setVisible(Edits.Show800);
  fEffEdits[0]->setVisible(Edits.Show800);
  fRSLowLightCheckB->setText(UiText("SetRsForOptimizing"));
  static const char* kShow[4] = {"IVCurvesIrradiance", "IVCurvesTemperature", "PVCurves", "EfficiencyVsIrrad"};
  for (int k = 0; k < 4; ++k) fShow[k]->setText(UiText(kShow[k]));
  fStdGroup->setTitle(UiText("OneDiodeModelParameter"));
  fRelEffGroup->setTitle(UiText("RSerieAccToRelEffic"));
  fSandiaGroup->setTitle(UiText("OptimAccToSandia"));
  fSandiaParamsGroup->setTitle(UiText("Parameters"));
  fSandiaRShuntLabel->setText(UiText("Rshunt") + QStringLiteral(" [") + QString::fromStdString(TUnits::UName(uiOhm)) +
                              QStringLiteral("]"));
  fSandiaRSerieLabel->setText(UiText("R_serie", toCapital) + QStringLiteral(" [") + UiText("Ohm") +
                              QStringLiteral("]"));
  fSandiaMuPmppLabel->setText(UiText("muPmpp") + QStringLiteral(" [") + QString::fromStdString(TUnits::UName(uiPCent)) +
                              QStringLiteral("/") + QString::fromStdString(TUnits::UName(uiDegC)) +
                              QStringLiteral("]"));
  for (QCheckBox* b : {fSandiaRShuntCheckB, fSandiaRSerieCheckB, fSandiaMuPmppCheckB})
    b->setText(UiText("Default", toCapital));
  fRserieOptBtn->setText(UiText("Rserie"));
  fMuPmppOptBtn->setText(UiText("muPmpp"));
  fDiffPMaxGroup->setTitle(UiText("PmaxLowLightEff"));
  fDiffVocGroup->setTitle(UiText("VocMDBRMSD"));
  // The even labels are the first rows of the two boxes and the odd ones the second, matching the
  // order of the modes in StoreSandia.
  for (int k : {0, 2}) fDiffNames[k]->setText(QStringLiteral("T=25°C"));
  for (int k : {1, 3}) fDiffNames[k]->setText(QStringLiteral("T=") + UiText("All_Fem"));
  fAdjustSTCBtn->setText(UiText("AdjustSandiaSTC"));
  fCopyBtn->setText(UiText("CopyToClipboard_Short"));
  fCopyBtn->setToolTip(UiText("CopyToClipboard", toCapital));
  fTestLabel->clear();
}

// The returned pointer is not the caller's to delete: the view is a child of the dialog and
// deletes itself when closed, so the pointer must not be used after that.
TPanneauPVOptimizeForm* ShowModelOptimizeView(TPVModuleForm& aForm) {
  // One view per dialog: a previous one goes.
  for (TPanneauPVOptimizeForm* old : aForm.findChildren<TPanneauPVOptimizeForm*>(Qt::FindDirectChildrenOnly)) {
    // Hiding takes effect at once, while the deletion waits for the event loop, so an event still
    // being handled by the old view can finish. Hiding does not go through closeEvent, so its
    // question about the efficiencies is not asked here.
    old->hide();
    old->deleteLater();
  }
  auto* view = new TPanneauPVOptimizeForm(aForm, aForm.Module());
  view->setAttribute(Qt::WA_DeleteOnClose);
  view->ExecuteMDI();
  return view;
}

}  // namespace tarvik::ui
