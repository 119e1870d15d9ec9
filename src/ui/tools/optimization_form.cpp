#include "ui/tools/optimization_form.h"

#include <algorithm>
#include <thread>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/environment/workspace.h"
#include "project/variant/vcalcul.h"
#include "tools/scans/scan_list.h"
#include "tools/scans/scan_runs.h"
#include "ui/framework/button_row.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/tools/optimization_rules.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

QString OptQ(const std::string& aText) { return QString::fromStdString(aText); }

// The colours of the message line: an error, a warning, an advice.
constexpr const char* kMsgRed = "color: red";
constexpr const char* kMsgOrange = "color: #FF8000";
constexpr const char* kMsgBlue = "color: blue";
// A simulation of the variant that took this long or less gives no estimate (ms).
constexpr uint32_t kNoEstimateMs = 100;

}  // namespace

TOptimizationToolForm::TOptimizationToolForm(QWidget* aParent, TVCalcul& bVariant, std::string aFolder)
    : TFormAnc(aParent, QStringLiteral("OptimizationToolForm")),
      fVariant(bVariant),
      fFolder(aFolder.empty() ? UserOptimizationDir() : std::move(aFolder)) {
  setObjectName(QStringLiteral("TOptimizationToolForm"));
  SetHelpScreen(kOptimizationHelpTopic);
  SetCaption(this, "Opt_Title");
  auto* layout = new QVBoxLayout(this);
  fPages = new QTabWidget(this);
  fPages->setObjectName(QStringLiteral("PageControl1"));
  fPages->addTab(BuildNewScanPage(), QString());
  fPages->addTab(BuildViewPage(), QString());
  SetTabCaption(fPages, 0, "Opt_NewScan");
  SetTabCaption(fPages, 1, "Opt_ViewResults");
  layout->addWidget(fPages, 1);
  auto* file = new QHBoxLayout;
  fResultFile = new QLabel(this);
  fResultFile->setObjectName(QStringLiteral("ResultFilenameLabel"));
  auto* fileCaption = new QLabel(this);
  fileCaption->setObjectName(QStringLiteral("ResultFileLabel"));
  SetCaption(fileCaption, {"BatchResultsOutFile", toCapital});
  file->addWidget(fileCaption);
  file->addWidget(fResultFile, 1);
  layout->addLayout(file);
  AddButtonRow(layout, brOKCancel | brHelp);
  resize(970, 640);
}

QWidget* TOptimizationToolForm::BuildNewScanPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("NewScanTabSheet"));
  auto* v = new QVBoxLayout(page);
  auto* name = new QHBoxLayout;
  fName = new QLineEdit(page);
  fName->setObjectName(QStringLiteral("ScanNameEdit"));
  fName->setText(QStringLiteral("New Scan"));
  auto* nameLabel = new QLabel(page);
  nameLabel->setObjectName(QStringLiteral("ScanNameLabel"));
  SetCaption(nameLabel, "Opt_ScanName");
  nameLabel->setBuddy(fName);
  name->addWidget(nameLabel);
  name->addWidget(fName, 1);
  v->addLayout(name);
  auto* grid = new QGridLayout;
  const std::pair<const char*, TTextKey> heads[4] = {{"ParameterLabel", {"Parameter", toCapital}},
                                                     {"MinLabel", {"Minimum_Short", toCapital}},
                                                     {"MaxLabel", {"Maximum_Short", toCapital}},
                                                     {"StepLabel", {"Steps", toCapital}}};
  for (int c = 0; c < 4; ++c) {
    auto* l = new QLabel(page);
    l->setObjectName(QLatin1String(heads[c].first));
    SetCaption(l, heads[c].second);
    grid->addWidget(l, 0, c);
  }
  for (int r = 0; r < 3; ++r) {
    const QString n = QString::number(r + 1);
    fPar[r] = new QComboBox(page);
    fPar[r]->setObjectName(QStringLiteral("Par%1ComboB").arg(n));
    fPar[r]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    grid->addWidget(fPar[r], r + 1, 0);
    fMin[r] = NewEdit(QStringLiteral("Par%1MinEdit").arg(n), 8, page);
    fMax[r] = NewEdit(QStringLiteral("Par%1MaxEdit").arg(n), 8, page);
    fSteps[r] = NewEdit(QStringLiteral("Par%1StepEdit").arg(n), 5, page);
    fUnit[r] = new QLabel(page);
    fUnit[r]->setObjectName(QStringLiteral("Par%1UnitLabel").arg(n));
    grid->addWidget(fMin[r], r + 1, 1);
    grid->addWidget(fMax[r], r + 1, 2);
    grid->addWidget(fSteps[r], r + 1, 3);
    grid->addWidget(fUnit[r], r + 1, 4);
    connect(fPar[r], &QComboBox::activated, this, [this] { OnChangeParSelection(); });
    for (QLineEdit* e : {fMin[r], fMax[r], fSteps[r]})
      connect(e, &QLineEdit::editingFinished, this, [this] {
        ReadParSpecs();
        UpdateTimeEstimate();
      });
  }
  grid->setColumnStretch(5, 1);
  v->addLayout(grid);
  auto* run = new QHBoxLayout;
  fRun = new QPushButton(page);
  fRun->setObjectName(QStringLiteral("RunBitBtn"));
  SetCaption(fRun, {"Run", toCapital});
  run->addWidget(fRun);
  fEstimate = new QLabel(page);
  fEstimate->setObjectName(QStringLiteral("TimeEstimateLabel"));
  run->addWidget(fEstimate, 1);
  v->addLayout(run);
  fMessage = new QLabel(page);
  fMessage->setObjectName(QStringLiteral("MessageLabel"));
  fMessage->setWordWrap(true);
  fMessage->setAlignment(Qt::AlignCenter);
  v->addWidget(fMessage);
  v->addStretch(1);
  connect(fRun, &QPushButton::clicked, this, [this] { OnRun(); });
  return page;
}

QWidget* TOptimizationToolForm::BuildViewPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("ViewScanTabSheet"));
  auto* v = new QVBoxLayout(page);
  auto* box = new QGroupBox(page);
  box->setObjectName(QStringLiteral("OptiScanGroupBox"));
  SetCaption(box, "Opt_ScanSelection");
  auto* h = new QHBoxLayout(box);
  fSelectScan = new QComboBox(box);
  fSelectScan->setObjectName(QStringLiteral("SelectScan"));
  h->addWidget(fSelectScan, 1);
  fDelete = new QPushButton(box);
  fDelete->setObjectName(QStringLiteral("DeleteScanBitBtn"));
  SetCaption(fDelete, "Opt_DeleteScan");
  h->addWidget(fDelete);
  v->addWidget(box);
  v->addStretch(1);
  connect(fSelectScan, &QComboBox::activated, this, [this] { ShowScans(); });
  connect(fDelete, &QPushButton::clicked, this, [this] { OnDeleteScan(); });
  return page;
}

void TOptimizationToolForm::OnExecute() {
  fScans = ReadScanList(fVariant.OptimizationScans);
  // The parameters this variant can scan, with their default ranges.
  for (tParIdent p : ScannableParIdents())
    if (fVariant.IsPertinent(p)) fEditSet.Definition(p);
  fEditSet.InitDefaults();
  fFilling = true;
  for (QComboBox* c : fPar) c->addItem(UiText("NoParameter", toCapital), static_cast<int>(piNone));
  fFilling = false;
  OnChangeParSelection();
  ShowScans();
  // The first scan whose results can be read is shown.
  for (size_t k = 0; k < fScans.size(); ++k)
    if (!fScans[k].HasResults && fScans[k].LoadResults(fFolder).HasNoFatalError()) {
      fSelectScan->setCurrentIndex(static_cast<int>(k));
      fPages->setCurrentIndex(1);
      ShowScans();
      break;
    }
}

tParIdent TOptimizationToolForm::RowParameter(int aRow) const {
  return fPar[aRow]->currentIndex() > 0 ? static_cast<tParIdent>(fPar[aRow]->currentData().toInt()) : piNone;
}

void TOptimizationToolForm::FillParameterCombos() {
  std::vector<tParIdent> candidates;
  for (const auto& [p, spec] : fEditSet.Definitions()) candidates.push_back(p);
  const std::array<tParIdent, 3> selected = {RowParameter(0), RowParameter(1), RowParameter(2)};
  const auto rows = ScanRowChoices(candidates, selected);
  fFilling = true;
  for (int r = 0; r < 3; ++r) {
    fPar[r]->clear();
    fPar[r]->addItem(UiText("NoParameter", toCapital), static_cast<int>(piNone));
    for (tParIdent p : rows[static_cast<size_t>(r)]) fPar[r]->addItem(OptQ(ParIdentToStr(p)), static_cast<int>(p));
    const int at = fPar[r]->findData(static_cast<int>(selected[static_cast<size_t>(r)]));
    fPar[r]->setCurrentIndex(std::max(at, 0));
  }
  fFilling = false;
}

void TOptimizationToolForm::ShowParSpecs() {
  for (int r = 0; r < 3; ++r) {
    const TParSpec* s = RowParameter(r) != piNone ? fEditSet.FindDefinition(RowParameter(r)) : nullptr;
    fMin[r]->setText(s != nullptr ? OptQ(ReStrCompact(s->Min, 6)) : QString());
    fMax[r]->setText(s != nullptr ? OptQ(ReStrCompact(s->Max, 6)) : QString());
    fSteps[r]->setText(s != nullptr ? QString::number(s->NSteps) : QString());
    fUnit[r]->setText(s != nullptr ? OptQ(TUnits::UName(ParIdentUnit(RowParameter(r)))) : QString());
  }
}

void TOptimizationToolForm::ReadParSpecs() {
  for (const auto& [p, spec] : fEditSet.Definitions()) fEditSet.Definition(p).Active = false;
  for (int r = 0; r < 3; ++r) {
    const tParIdent p = RowParameter(r);
    if (p == piNone) continue;
    TParSpec& s = fEditSet.Definition(p);
    s.Min = ValR(fMin[r]->text().toStdString());
    s.Max = ValR(fMax[r]->text().toStdString());
    s.NSteps = std::clamp(ValLongInt(fSteps[r]->text().toStdString()), -32768, 32767);
    s.Active = true;
  }
}

void TOptimizationToolForm::OnChangeParSelection() {
  if (fFilling) return;
  FillParameterCombos();
  ShowParSpecs();
  bool any = false;
  for (int r = 0; r < 3; ++r) {
    const bool on = fPar[r]->currentIndex() > 0;
    for (QWidget* w : {static_cast<QWidget*>(fMin[r]), static_cast<QWidget*>(fMax[r]),
                       static_cast<QWidget*>(fSteps[r]), static_cast<QWidget*>(fUnit[r])})
      w->setEnabled(on);
    any = any || on;
  }
  fRun->setEnabled(any);
  ReadParSpecs();
  UpdateTimeEstimate();
  UpdateMessages();
}

void TOptimizationToolForm::UpdateTimeEstimate() {
  const bool any = RowParameter(0) != piNone || RowParameter(1) != piNone || RowParameter(2) != piNone;
  fEstimate->setVisible(any);
  if (!any) return;
  if (fVariant.SimDuration <= kNoEstimateMs) {
    fEstimate->setText(UiText("Opt_TimeEstNotAvail"));
    return;
  }
  const uint64_t n = fEditSet.GetTotNSteps();
  const uint64_t ms = n > UINT64_MAX / fVariant.SimDuration ? UINT64_MAX : n * fVariant.SimDuration;
  fEstimate->setText(UiText("Opt_EstimatedTime") + QStringLiteral(": ") + OptQ(ScanDurationText(ms)));
}

void TOptimizationToolForm::UpdateMessages() {
  const bool any = RowParameter(0) != piNone || RowParameter(1) != piNone || RowParameter(2) != piNone;
  // The most severe advice shows: no parameter, then a long simulation, then how to go on.
  if (!any) {
    fMessage->setText(UiText("BatchDefAtLeastOneParam"));
    fMessage->setStyleSheet(QLatin1String(kMsgRed));
  } else if (fVariant.SimDuration / 1000 > 3600) {
    fMessage->setText(UiText("BatchDurationGTOneHour"));
    fMessage->setStyleSheet(QLatin1String(kMsgOrange));
  } else if (fVariant.SimDuration <= kNoEstimateMs) {
    fMessage->setText(UiText("BatchDurationEvaluation"));
    fMessage->setStyleSheet(QLatin1String(kMsgBlue));
  } else {
    fMessage->setText(UiText("BatchPressRunForStarting"));
    fMessage->setStyleSheet(QLatin1String(kMsgBlue));
  }
}

void TOptimizationToolForm::ShowScans() {
  const int at = fSelectScan->currentIndex();
  fSelectScan->clear();
  for (const TOptimizationScan& s : fScans) fSelectScan->addItem(OptQ(s.Title));
  fSelectScan->setCurrentIndex(std::min(std::max(at, 0), fSelectScan->count() - 1));
  const int cur = fSelectScan->currentIndex();
  fDelete->setEnabled(cur >= 0);
  fResultFile->setText(cur >= 0 ? OptQ(fScans[static_cast<size_t>(cur)].ResultFilename) : QString());
}

void TOptimizationToolForm::KeepScans() {
  fVariant.OptimizationScans = WriteScanList(fScans, 2);
  fVariant.SetObjectEdited();
  fModified = true;
}

void TOptimizationToolForm::OnRun() {
  const QString title = fName->text().trimmed();
  if (title.isEmpty()) {
    Tell(UiText("Opt_MsgChooseScanName"));
    return;
  }
  for (const TOptimizationScan& s : fScans)
    if (OptQ(s.Title).compare(title, Qt::CaseInsensitive) == 0) {
      Tell(UiText("Opt_MsgNameAlreadyExists"));
      return;
    }
  ReadParSpecs();
  std::vector<TOptiScanStep> steps;
  if (const tErrorRec r = fEditSet.GetParameterList(steps); r.HasFatalError()) {
    Tell(OptQ(r.EMessage), mtWarning);
    return;
  }
  if (const tErrorRec r = CheckScanParameters(fVariant, fEditSet); r.HasFatalError()) {
    Tell(OptQ(r.EMessage), mtWarning);
    return;
  }
  const std::vector<TVarSpec> vars = ScanResultVars();
  TScanRunResult outcome;
  TThreadProgressForm progress(this, UiText("Opt_Title"));
  const size_t count = steps.size();
  const int result = progress.Run([&](TProgressSink& aSink) {
    TScanRunOptions o;
    o.Threads = Threads > 0 ? Threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    o.AbortRequested = [&aSink] { return aSink.AbortRequested(); };
    o.StepDone = [&aSink](size_t aDone, size_t aCount) {
      (void)aSink.Update(static_cast<double>(aDone) / static_cast<double>(std::max<size_t>(aCount, 1)),
                         T("Opt_StepXOfY", {std::to_string(aDone), std::to_string(aCount)}));
    };
    outcome = RunScanSteps(fVariant, steps, vars, o);
    return outcome.Result.HasNoFatalError();
  });
  size_t succeeded = 0;
  for (const TOptiScanStep& s : steps)
    if (!s.Results.empty()) ++succeeded;
  const bool aborted = result == trAborted || outcome.Result.ErrCode == efGEN_Abort;
  if (aborted) {
    Tell(UiText("Opt_MsgScanAborted"), mtWarning);
  } else if (succeeded == count) {
    Tell(UiText("Opt_MsgScanFinished"));
  } else {
    QString text = UiText("SimulationFailed");
    int shown = 0;
    for (const TErrorList& e : outcome.StepErrors) {
      const std::string m = e.MessagesStr(esFatal, "\r\n", 5, 20);
      if (m.empty() || shown == 5) continue;
      text += QStringLiteral("\r\n") + OptQ(m);
      ++shown;
    }
    Tell(text, mtWarning);
  }
  if (succeeded == 0) return;
  TOptimizationScan scan(title.toStdString(), ScanResultsFileName(fVariant.NomF, title.toStdString()));
  scan.ParameterSet = fEditSet;
  scan.Results = std::move(steps);
  scan.HasResults = true;
  (void)scan.SaveResults(fFolder);
  fScans.push_back(std::move(scan));
  KeepScans();
  ShowScans();
  fSelectScan->setCurrentIndex(fSelectScan->count() - 1);
  ShowScans();
  fPages->setCurrentIndex(1);
}

void TOptimizationToolForm::OnDeleteScan() {
  const int cur = fSelectScan->currentIndex();
  if (cur < 0) return;
  // The results file stays where it is: it is the user's.
  fScans.erase(fScans.begin() + cur);
  KeepScans();
  ShowScans();
}

int TOptimizationToolForm::CanClose() {
  // Without a way to save here, the edited variant is saved with the project as any other change.
  if (!fModified || !SaveVariant) return mrOk;
  QString text = UiText("Opt_MsgScansChanged") + QLatin1Char('\n') +
                 OptQ(T("DoYouWantToSaveTheVariantXX", {fVariant.Comment}));
  switch (UiMessages().AskOrCancel(this, text, UiText("Warning", toCapital))) {
    case tUiAnswer::Yes:
      if (SaveVariant) SaveVariant();
      return mrOk;
    case tUiAnswer::No: return mrOk;
    default: return mrNone;
  }
}

}  // namespace tarvik::ui
