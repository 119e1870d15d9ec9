/*
 * Builds three dialogs around a comparison plot: the choice of its kind, the criteria that
 * eliminate points from it, and the choice of where eliminations are saved. Constructors create
 * the widgets, and each OnExecute then binds them to variables through the transfer controller.
 * The criteria dialog works on two places at once: limits, hours and dates are bound straight to
 * the plot, while the kind and the on/off flags of both criteria live in fCriteria until Apply
 * passes them on. Its ShowState runs after each change to enable what the current choice uses and
 * show the values again.
 */
#include "ui/measured/data_elim_forms.h"

#include <tuple>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "plot/comparison/compare_plot.h"
#include "ui/framework/button_row.h"
#include "ui/framework/ui_text.h"

namespace tarvik::ui {

namespace {

// The parent matters: Qt makes radio buttons with the same parent exclude each other, so each set
// needs a group box of its own.
QRadioButton* ElimRadio(QWidget* aParent, QLayout* aLayout, const char* aName) {
  auto* b = new QRadioButton(aParent);
  b->setObjectName(QLatin1String(aName));
  aLayout->addWidget(b);
  return b;
}

}  // namespace

// ---- Graph type ----

TComparisonTypeForm::TComparisonTypeForm(QWidget* aParent, TComparePlot& bPlot)
    : TFormAnc(aParent, QStringLiteral("ComparisonTypeForm")), fPlot(bPlot) {
  setObjectName(QStringLiteral("TComparisonTypeForm"));
  SetHelpScreen(kDataElimHelpTopic);
  SetCaption(this, "CompTypeTitle");
  auto* layout = new QVBoxLayout(this);
  fFrame = new QGroupBox(this);
  fFrame->setObjectName(QStringLiteral("CompTypeGroup"));
  SetCaption(fFrame, "CompType");
  auto* fl = new QVBoxLayout(fFrame);
  fKinds = new QButtonGroup(fFrame);
  // The buttons' ids are the plot kinds they stand for.
  for (const auto& [name, key, kind] :
       {std::tuple{"MeasVsSimRadio", "CompMeasVsSim", 1}, std::tuple{"DiffVsTimeRadio", "CompDiffVsTime", 2},
        std::tuple{"RatioVsTimeRadio", "CompRatioVsTime", 3}, std::tuple{"DiffVsSolarRadio", "CompDiffVsSolTime", 4},
        std::tuple{"DiffVsAuxRadio", "DiffVsAuxVal", 5}, std::tuple{"RatioVsAuxRadio", "CompRatioVsAuxVal", 6},
        std::tuple{"BarsRadio", "CompHistoMeasSim", 10}}) {
    QRadioButton* b = ElimRadio(fFrame, fl, name);
    SetCaption(b, key);
    fKinds->addButton(b, kind);
  }
  layout->addWidget(fFrame);
  AddButtonRow(layout, brOKCancel | brHelp);
}

// Kinds that the plot does not offer are hidden, yet their buttons are still bound. Binding ids
// are counted one by one instead of being taken from the kinds, which jump from 6 to 10.
void TComparisonTypeForm::OnExecute() {
  const std::vector<int> offered = ComparisonTypesOffered(fPlot);
  for (QAbstractButton* b : fKinds->buttons())
    b->setVisible(std::find(offered.begin(), offered.end(), fKinds->id(b)) != offered.end());
  // One binding a button, 101 to 107 in the order shown, each writing its kind when chosen.
  int id = kCmpTypeId;
  // The button's id is the value, so choosing the bars button writes 10 into ModeAff.
  for (QAbstractButton* b : fKinds->buttons())
    TransferController().AddRecInt(id++, fKinds->id(b), fPlot.ModeAff, static_cast<QRadioButton*>(b));
}

// ---- Elimination of data ----

TDataElimGraphForm::TDataElimGraphForm(QWidget* aParent, TComparePlot& bPlot)
    : TFormAnc(aParent, QStringLiteral("DataElimGraphForm")), fPlot(bPlot) {
  setObjectName(QStringLiteral("TDataElimGraphForm"));
  SetHelpScreen(kDataElimHelpTopic);
  SetCaption(this, "DataElimTitle2");
  auto* layout = new QVBoxLayout(this);
  fPages = new QTabWidget(this);
  fPages->setObjectName(QStringLiteral("ElimPages"));
  layout->addWidget(fPages, 1);

  auto* general = new QWidget(fPages);
  auto* gl = new QVBoxLayout(general);
  for (const char* key : {"DataElimGenInfo", "DataElimGenInstr1", "DataElimGenInstr2", "DataElimGenInstr3",
                          "DataElimGenInstr4", "DataElimGenInstr5"}) {
    auto* info = new QLabel(general);
    info->setObjectName(QLatin1String(key) + QStringLiteral("Label"));
    info->setWordWrap(true);
    SetCaption(info, key);
    gl->addWidget(info);
  }
  auto* aff = new QGroupBox(general);
  SetCaption(aff, "DataElimDisplayData");
  auto* al = new QVBoxLayout(aff);
  // The order of these rows is their meaning: OnExecute binds fAff[0] to fAff[2] to the values 1
  // to 3 of ElimAff, so a row that moves here changes its value.
  int i = 0;
  for (const auto& [name, key] : std::initializer_list<std::pair<const char*, TTextKey>>{
           {"InColorRadio", "DataElimInColor"},
           {"InColorDateRadio", "DataElimInColorDate"},
           {"HiddenRadio", {"DontShow", toCapital}}}) {
    fAff[static_cast<size_t>(i)] = ElimRadio(aff, al, name);
    SetCaption(fAff[static_cast<size_t>(i++)], key);
  }
  gl->addWidget(aff);
  // Kept as a member because ShowState hides the whole group when ElimMem is 0, a value none of
  // its three buttons stands for.
  fMemGroup = new QGroupBox(general);
  SetCaption(fMemGroup, "DataElimStoreIn");
  auto* ml = new QVBoxLayout(fMemGroup);
  // Starts again from 0 for the second set, whose places 0 to 2 become the values 1 to 3 of
  // ElimMem.
  i = 0;
  for (const auto& [name, key] : {std::pair{"GraphOnlyRadio", "DataElimGraphOnly"},
                                  std::pair{"WholeVariantRadio", "DataElimWholeVariant"},
                                  std::pair{"DataFileRadio", "DataElimOrigData"}}) {
    fMem[static_cast<size_t>(i)] = ElimRadio(fMemGroup, ml, name);
    SetCaption(fMem[static_cast<size_t>(i++)], key);
  }
  gl->addWidget(fMemGroup);
  gl->addStretch(1);
  fPages->addTab(general, QString());
  SetTabCaption(fPages, 0, {"GeneralTab", toCapital});
  // Makes the widgets of fCrit[0], and the call for page 2 those of fCrit[1]; both must come
  // before the connections at the end of this constructor. Captions go by tab index, so they
  // follow the order in which the pages are added.
  fPages->addTab(MakeCriterionPage(0), QString());
  SetTabCaption(fPages, 1, "DataElimCriteria");
  fPages->addTab(MakeCriterionPage(1), QString());
  SetTabCaption(fPages, 2, "DataElimCriteriaSecond");

  auto* hours = new QWidget(fPages);
  auto* hl = new QVBoxLayout(hours);
  auto* cut = new QGroupBox(hours);
  SetCaption(cut, "HourOfDay");
  auto* cl = new QGridLayout(cut);
  // Places 0 to 4 become the values 1 to 5 of TypeCutJour, and i is also the grid row of the
  // button.
  i = 0;
  for (const auto& [name, key] :
       {std::pair{"AllHoursRadio", "DataElimNone"}, std::pair{"SunriseRadio", "DataElimSunrise"},
        std::pair{"Sunrise1Radio", "DataElimSunrise1"}, std::pair{"Sunrise2Radio", "DataElimSunrise2"},
        std::pair{"HoursFromRadio", "DataElimPlotFrom"}}) {
    auto* b = new QRadioButton(cut);
    b->setObjectName(QLatin1String(name));
    SetCaption(b, key);
    cl->addWidget(b, i, 0);
    fCut[static_cast<size_t>(i++)] = b;
  }
  fHMin = NewEdit(QStringLiteral("HMinEdit"), 3, cut);
  fHMax = NewEdit(QStringLiteral("HMaxEdit"), 3, cut);
  auto* to = new QLabel(cut);
  SetCaption(to, "ToDate");
  auto* range = new QHBoxLayout;
  range->addWidget(fHMin);
  range->addWidget(to);
  range->addWidget(fHMax);
  auto* hour = new QLabel(cut);
  SetCaption(hour, "Hour");
  range->addWidget(hour);
  range->addStretch(1);
  // Row 4 is that of the last button, the hour range, so its two hours stand beside it.
  cl->addLayout(range, 4, 1);
  hl->addWidget(cut);
  auto* period = new QGroupBox(hours);
  SetCaption(period, "DataElimMeasPeriod");
  auto* pl = new QGridLayout(period);
  fPeriod[0] = new QRadioButton(period);
  fPeriod[0]->setObjectName(QStringLiteral("WholePeriodRadio"));
  SetCaption(fPeriod[0], "DataElimWholePeriod");
  fPeriod[1] = new QRadioButton(period);
  fPeriod[1]->setObjectName(QStringLiteral("PeriodFromRadio"));
  SetCaption(fPeriod[1], "DataElimMeasFrom");
  fDateDeb = new QDateEdit(period);
  fDateDeb->setObjectName(QStringLiteral("DateDebEdit"));
  fDateFin = new QDateEdit(period);
  fDateFin->setObjectName(QStringLiteral("DateFinEdit"));
  auto* dto = new QLabel(period);
  SetCaption(dto, "ToDate");
  pl->addWidget(fPeriod[0], 0, 0, 1, 4);
  pl->addWidget(fPeriod[1], 1, 0);
  pl->addWidget(fDateDeb, 1, 1);
  pl->addWidget(dto, 1, 2);
  pl->addWidget(fDateFin, 1, 3);
  hl->addWidget(period);
  auto* note = new QGroupBox(hours);
  SetCaption(note, "Note");
  auto* nl = new QVBoxLayout(note);
  for (const char* key : {"DataElimDateSelInfo1", "DataElimDateSelInfo2"}) {
    auto* l = new QLabel(note);
    l->setWordWrap(true);
    SetCaption(l, key);
    nl->addWidget(l);
  }
  hl->addWidget(note);
  hl->addStretch(1);
  fPages->addTab(hours, QString());
  SetTabCaption(fPages, 3, "DataElimDateHourSel");

  TButtonRow* row = AddButtonRow(layout, brClose | brHelp);
  row->AddButton(QStringLiteral("RestoreAllBtn"), "DataElimRestoreAll", [this] { RestoreAll(); });
  row->AddButton(QStringLiteral("ApplyBtn"), {"Apply", toCapital}, [this] { Apply(); });
  // Close ends the dialog through accept(), as RestoreAll does; no Cancel button is added.
  row->SetOnClose([this] { accept(); });

  // Typing a limit ticks its box, typing an hour chooses the hour range: what is typed is meant to apply.
  // The box and its value are set together, so that the next showing of the values keeps the tick.
  for (size_t k = 0; k < 2; ++k) {
    TCriterionControls& c = fCrit[k];
    // The handlers below keep the addresses of this criterion's flags, so fCriteria must stay
    // where it is while the dialog lives.
    TElimCriterion& crit = fCriteria[k];
    for (const auto& [edit, box, on] : {std::tuple{c.Min, c.MinChk, &crit.MinOn}, std::tuple{c.Max, c.MaxChk, &crit.MaxOn},
                                        std::tuple{c.Thr, c.ThrChk, &crit.ThresholdOn}})
      // Copies named for the handler: a structured binding cannot be captured by every compiler the fuzzing uses.
      connect(edit, &QLineEdit::textEdited, box, [chk = box, flag = on] {
        *flag = true;
        // With its signals blocked the box takes the tick without telling anyone, so whatever
        // listens to it does not run in the middle of the typing. The flag has been set by hand
        // just before for that reason.
        const QSignalBlocker block(chk);
        chk->setChecked(true);
      });
  }
  for (QLineEdit* e : {fHMin, fHMax})
    connect(e, &QLineEdit::textEdited, this, [this] {
      // 5 is the value that OnExecute binds to fCut[4], the hour range button ticked below.
      fPlot.TypeCutJour = 5;
      const QSignalBlocker block(fCut[4]);
      fCut[4]->setChecked(true);
    });
  TransferController().OnVariableChanged = [this] { ShowState(); };
}

// The callback holds this dialog's address, so it is removed before the base class and the child
// widgets are destroyed.
TDataElimGraphForm::~TDataElimGraphForm() { TransferController().OnVariableChanged = nullptr; }

// Builds the page of criterion 0 or 1 and fills fCrit[aNo] with its widgets. It binds nothing;
// OnExecute does that for both pages.
QWidget* TDataElimGraphForm::MakeCriterionPage(int aNo) {
  auto* page = new QWidget(fPages);
  auto* pl = new QVBoxLayout(page);
  TCriterionControls& c = fCrit[static_cast<size_t>(aNo)];
  // Both pages use the same base names, so the letter keeps the object names apart:
  // LowerLimitEditA and LowerLimitEditB.
  const QString suffix = aNo == 0 ? QStringLiteral("A") : QStringLiteral("B");
  auto* kind = new QGroupBox(page);
  SetCaption(kind, "DataElimCriteriaFirst");
  auto* kl = new QVBoxLayout(kind);
  int i = 0;
  for (const auto& [name, key] :
       {std::pair{"NoneRadio", "DataElimNone"}, std::pair{"OnMeasuredRadio", "DataElimLimOnMeas"},
        std::pair{"OnSimulatedRadio", "DataElimLimOnSim"}, std::pair{"OnDifferenceRadio", "DataElimLimOnDiff"},
        std::pair{"OnRatioRadio", "DataElimLimOnRatio"}}) {
    auto* b = new QRadioButton(kind);
    b->setObjectName(QLatin1String(name) + suffix);
    SetCaption(b, key);
    kl->addWidget(b);
    // Here the place is the value itself: OnExecute binds Kind[0] to 0, for no criterion, up to
    // Kind[4] to 4.
    c.Kind[static_cast<size_t>(i++)] = b;
  }
  pl->addWidget(kind);
  auto* limits = new QGroupBox(page);
  SetCaption(limits, "DataElimLimitValues");
  auto* ll = new QGridLayout(limits);
  // The box and the edit come in as references to pointers, so each call fills two members of
  // fCrit[aNo].
  const auto limitRow = [&](int aRow, const char* aBox, const char* aKey, const char* aEdit, QCheckBox*& bBox,
                            QLineEdit*& bEdit) {
    bBox = new QCheckBox(limits);
    bBox->setObjectName(QLatin1String(aBox) + suffix);
    SetCaption(bBox, aKey);
    bEdit = NewEdit(QLatin1String(aEdit) + suffix, 8, limits);
    ll->addWidget(bBox, aRow, 0);
    ll->addWidget(bEdit, aRow, 1);
  };
  limitRow(0, "LowerLimitChk", "DataElimLowerLim", "LowerLimitEdit", c.MinChk, c.Min);
  limitRow(1, "UpperLimitChk", "DataElimUpperLim", "UpperLimitEdit", c.MaxChk, c.Max);
  limitRow(2, "ThresholdChk", "DataElimThreshSimul", "ThresholdEdit", c.ThrChk, c.Thr);
  pl->addWidget(limits);
  c.Dotted = new QCheckBox(page);
  c.Dotted->setObjectName(QStringLiteral("PlotLimitsChk") + suffix);
  SetCaption(c.Dotted, "DataElimPlotLimits");
  pl->addWidget(c.Dotted);
  pl->addStretch(1);
  return page;
}

// The criteria are taken from the plot before anything is bound, since the bindings below refer to
// the members of fCriteria. Showing the values comes last, once all bindings exist.
void TDataElimGraphForm::OnExecute() {
  TTransferController& t = TransferController();
  fCriteria = CriteriaOfPlot(fPlot);
  // One binding for each button, with ids that follow each other from kElimAffId while the value
  // runs from 1 to 3.
  for (int v = 1; v <= 3; ++v) t.AddRecInt(kElimAffId + v - 1, v, fPlot.ElimAff, fAff[static_cast<size_t>(v - 1)]);
  for (int v = 1; v <= 3; ++v)
    t.AddRecByte(kElimMemId + v - 1, static_cast<uint8_t>(v), fPlot.ElimMem, fMem[static_cast<size_t>(v - 1)]);
  for (size_t k = 0; k < 2; ++k) {
    // Each criterion has its own base id: the five kinds take the base plus 0 to 4, and the other
    // controls are placed by the offsets added to it.
    const int id = kElimCritId[k];
    TCriterionControls& c = fCrit[k];
    TElimCriterion& crit = fCriteria[k];
    for (int v = 0; v <= 4; ++v) t.AddRecInt(id + v, v, crit.Kind, c.Kind[static_cast<size_t>(v)]);
    t.AddRecBoolean(id + kElimMinChkOff, crit.MinOn, c.MinChk);
    t.AddRecBoolean(id + kElimMaxChkOff, crit.MaxOn, c.MaxChk);
    t.AddRecBoolean(id + kElimThrChkOff, crit.ThresholdOn, c.ThrChk);
    // The limit values go straight into the plot's arrays, unlike the flags above, which stay in
    // fCriteria until Apply.
    t.AddRecReal(id + kElimMinOff, {.NCar = 6, .NDec = 2}, fPlot.ElimMin[k], c.Min);
    t.AddRecReal(id + kElimMaxOff, {.NCar = 6, .NDec = 2}, fPlot.ElimMax[k], c.Max);
    t.AddRecReal(id + kElimThrOff, {.NCar = 6, .NDec = 2}, fPlot.ElimSeuil[k], c.Thr);
    // Both criteria share one variable: the first page drives bit 0 of CritereLimAff and the
    // second page bit 1.
    t.AddRecBit(id + kElimDottedOff, static_cast<uint8_t>(k), fPlot.CritereLimAff, c.Dotted);
  }
  for (int v = 1; v <= 5; ++v) t.AddRecInt(kElimCutId + v - 1, v, fPlot.TypeCutJour, fCut[static_cast<size_t>(v - 1)]);
  // Brought into the range that the two edits accept before they are bound: a stored 0 becomes 1
  // and a stored 24 becomes 23.
  fPlot.HMin = std::clamp(fPlot.HMin, 1, 23);
  fPlot.HMax = std::clamp(fPlot.HMax, 1, 23);
  t.AddRecInt(kElimHMinId, 1, 23, fPlot.HMin, fHMin);
  t.AddRecInt(kElimHMaxId, 1, 23, fPlot.HMax, fHMax);
  for (int v = 1; v <= 2; ++v) t.AddRecInt(kElimPeriodId + v - 1, v, fPlot.TypePeriode, fPeriod[static_cast<size_t>(v - 1)]);
  // Both dates are held between DateDebF and DateFinF, the same bounds that ShowState puts back
  // for the whole period.
  t.AddRecDate(
      kElimDateDebId, [this] { return fPlot.DateDebAff; }, [this](const TDate& d) { fPlot.DateDebAff = d; }, fDateDeb,
      fPlot.DateDebF, fPlot.DateFinF);
  t.AddRecDate(
      kElimDateFinId, [this] { return fPlot.DateFinAff; }, [this](const TDate& d) { fPlot.DateFinAff = d; }, fDateFin,
      fPlot.DateDebF, fPlot.DateFinF);
  // Both criteria's limits are drawn while the dialog is used.
  fPlot.CritereLimAff = 3;
  fPages->setCurrentIndex(0);
  ShowState();
}

// Runs when the dialog opens, after each change reported by the controller, and before Apply uses
// the values. It corrects the plot's dates first and shows the values last, so the corrected dates
// appear at once.
void TDataElimGraphForm::ShowState() {
  // With the whole period chosen, dates picked earlier are overwritten; going back to the date
  // range therefore starts from the full period.
  if (fPlot.TypePeriode == 1) {
    fPlot.DateDebAff = fPlot.DateDebF;
    fPlot.DateFinAff = fPlot.DateFinF;
  }
  fMemGroup->setVisible(fPlot.ElimMem != 0);
  for (size_t k = 0; k < 2; ++k) {
    const TCriterionControls& c = fCrit[k];
    // A criterion of kind 0 leaves its limits, threshold and boxes disabled. Their values are kept
    // and come back into use with another kind.
    SetControlsEnabled({c.MinChk, c.MaxChk, c.ThrChk, c.Min, c.Max, c.Thr}, fCriteria[k].Kind != 0);
  }
  // The hours can be edited while the fifth choice is on, and the dates below while the second one
  // is.
  SetControlsEnabled({fHMin, fHMax}, fPlot.TypeCutJour == 5);
  SetControlsEnabled({fDateDeb, fDateFin}, fPlot.TypePeriode == 2);
  TransferController().StoreVariables();
}

void TDataElimGraphForm::Apply() {
  // A refused entry gets the focus and the method ends there, before any elimination is applied.
  if (const int bad = TransferController().RestoreVariables(); bad != 0) {
    FocusTransferControl(bad);
    return;
  }
  // Comes before the elimination, so that choosing the whole period has already reset the plot's
  // dates when they are used.
  ShowState();
  ApplyEliminations(fPlot, fCriteria);
}

// Unlike Apply, this reads no control first, so a wrong entry in one of the fields does not stop
// it, and it closes the dialog.
void TDataElimGraphForm::RestoreAll() {
  RestoreAllEliminations(fPlot);
  // Both criteria go back to kind 0, the choice for none, while their limit values are not touched
  // here.
  fCriteria[0].Kind = fCriteria[1].Kind = 0;
  accept();
}

// ---- How to save the eliminations ----

TDataElimModeForm::TDataElimModeForm(QWidget* aParent, int aMode)
    : TFormAnc(aParent, QStringLiteral("DataElimModeForm")), fMode(std::clamp(aMode, 0, 3)) {
  // fMode has just been held within 0 to 3, so a mode of 7 becomes 3 and -1 becomes 0: one of the
  // four buttons always stands for it.
  setObjectName(QStringLiteral("TDataElimModeForm"));
  SetHelpScreen(kDataElimHelpTopic);
  SetCaption(this, "DataElimTitle");
  auto* layout = new QVBoxLayout(this);
  for (const char* key : {"DataElimDescr", "DataElimHowToSave"}) {
    auto* l = new QLabel(this);
    l->setWordWrap(true);
    SetCaption(l, key);
    layout->addWidget(l);
  }
  fFrame = new QGroupBox(this);
  fFrame->setObjectName(QStringLiteral("ElimSaveGroup"));
  SetCaption(fFrame, "DataElimSave");
  auto* fl = new QVBoxLayout(fFrame);
  // Each button's id is its mode, and OnExecute uses it twice: as the offset from kElimStoreId and
  // as the value written into fMode.
  fModes = new QButtonGroup(fFrame);
  for (const auto& [name, key, mode] :
       {std::tuple{"DontSaveRadio", "DataElimDontSave", 0}, std::tuple{"WithPlotRadio", "DataElimSaveWithPlot", 1},
        std::tuple{"WithVariantRadio", "DataElimSaveWithVariant", 2},
        std::tuple{"WithDataRadio", "dataElimSaveWithData", 3}}) {
    QRadioButton* b = ElimRadio(fFrame, fl, name);
    SetCaption(b, key);
    fModes->addButton(b, mode);
  }
  layout->addWidget(fFrame);
  AddButtonRow(layout, brOKCancel | brHelp);
}

void TDataElimModeForm::OnExecute() {
  // One binding a button, 101 to 104, each writing its mode (0 to 3) when chosen.
  for (QAbstractButton* b : fModes->buttons())
    TransferController().AddRecInt(kElimStoreId + fModes->id(b), fModes->id(b), fMode, static_cast<QRadioButton*>(b));
}

}  // namespace tarvik::ui
