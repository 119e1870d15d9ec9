#include "ui/shading/dialogs/shd_factor_table_form.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/environment/init_var.h"
#include "plot/shading/shading_factor_views.h"
#include "project/orientation/coll_plane.h"
#include "report/document/print.h"
#include "report/objects/scene_print.h"
#include "shading/scene/factor_tables_thread.h"
#include "shading/scene/shd_scene.h"
#include "shading/tables/shd_factor_table.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/framework/ui_text.h"
#include "ui/shading/dialogs/shading_texts.h"
#include "util/core/ui_bridge.h"
#include "util/tags/enum_labels.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

TShdFactorTableForm::TShdFactorTableForm(QWidget* aParent) : TTablForm(aParent, QStringLiteral("ShdFactorTableForm")) {
  setObjectName(QStringLiteral("ShdFactorTableForm"));
  SetHelpScreen(kShdFactorTableHelpTopic);
  auto* top = new QHBoxLayout;
  top->setContentsMargins(6, 4, 6, 4);
  auto* orientBox = new QGroupBox(this);
  orientBox->setObjectName(QStringLiteral("OrientGroupB"));
  SetCaption(orientBox, {"PlaneOrientation", toCapital});
  auto* orientLayout = new QVBoxLayout(orientBox);
  auto* kindRow = new QHBoxLayout;
  fFieldType = new QLabel(orientBox);
  fFieldType->setObjectName(QStringLiteral("FieldTypeLabel"));
  fFieldOrient = new QLabel(orientBox);
  fFieldOrient->setObjectName(QStringLiteral("FieldOrientLabel"));
  fBacktracking = new QLabel(orientBox);
  fBacktracking->setObjectName(QStringLiteral("BacktrackingLabel"));
  SetCaption(fBacktracking, {"WithBacktracking", toCapital});
  kindRow->addWidget(fFieldType);
  kindRow->addWidget(fFieldOrient);
  kindRow->addWidget(fBacktracking);
  kindRow->addStretch(1);
  orientLayout->addLayout(kindRow);
  fOrientCombo = new QComboBox(orientBox);
  fOrientCombo->setObjectName(QStringLiteral("NoOrientComboB"));
  orientLayout->addWidget(fOrientCombo);
  top->addWidget(orientBox, 2);

  fShowBox = new QGroupBox(this);
  fShowBox->setObjectName(QStringLiteral("ShowGroupB"));
  SetCaption(fShowBox, {"Show", toCapital});
  auto* showLayout = new QHBoxLayout(fShowBox);
  fKindCombo = new QComboBox(fShowBox);
  fKindCombo->setObjectName(QStringLiteral("TableTypeComboB"));
  showLayout->addWidget(fKindCombo);
  fTotal = new QRadioButton(fShowBox);
  fTotal->setObjectName(QStringLiteral("TotalRadioB"));
  SetCaption(fTotal, {"Total", toCapital});
  fSplit = new QRadioButton(fShowBox);
  fSplit->setObjectName(QStringLiteral("SplitRadioB"));
  SetCaption(fSplit, {"Split", toCapital});
  showLayout->addWidget(fTotal);
  showLayout->addWidget(fSplit);
  top->addWidget(fShowBox, 2);

  fRecompute = new QPushButton(this);
  fRecompute->setObjectName(QStringLiteral("RecomputeBtn"));
  SetCaption(fRecompute, {"Recompute", toCapital});
  top->addWidget(fRecompute);
  // Above the table, below the menu.
  static_cast<QVBoxLayout*>(layout())->insertLayout(0, top);

  connect(fRecompute, &QPushButton::clicked, this, [this] { OnClickRecompute(); });
}

TShdFactorTableForm::~TShdFactorTableForm() { Tableau = nullptr; }

int TShdFactorTableForm::Execute(QWidget* aParentForm, TShdScene& bScene, tFOCalcul aFOCalcul) {
  Open(bScene, aFOCalcul);
  const int result = TTablForm::Execute(aParentForm, true);
  Tableau = nullptr;
  fTab.reset();
  fScene = nullptr;
  return result;
}

void TShdFactorTableForm::Open(TShdScene& bScene, tFOCalcul aFOCalcul) {
  fScene = &bScene;
  // The window opens on the linear tables whatever kind is named: the kinds box offers the others.
  (void)aFOCalcul;
  fKind = foLinear;
  fOrient = 1;
  fCumul = true;
  fTab = std::make_unique<TShdFactorTableTab>(tmForm, 0, 0, 1, foLinear, bScene);
  Tableau = fTab.get();
  // The pitch of the trackers' rows is read again from the scene: the backtracking follows it.
  bScene.ObjectsList.ClearPitchLists();
  if (TPlanCapteurs* plane = bScene.EnIncid_PlanCapteurs(); plane != nullptr) bScene.SetBackTrackingParams(*plane);
  // Tables that exist and fit the plane are shown as they are. Missing ones are computed here, before the window
  // shows, not once it is up: the progress window's own event loop would otherwise run inside the show, where the
  // queued first paint and the caller's handlers would reach a table still being written by the workers.
  if (!bScene.CheckTablesOmbrage(TShadingsMode(bScene.ShadingsMode | ShadingsModeBit(foLinear)), false))
    ComputeTables();
  else
    ShowChosen();
}

void TShdFactorTableForm::OnExecute() {
  TTablForm::OnExecute();
  SetControlsVisible({static_cast<QWidget*>(ScrollBarF), static_cast<QWidget*>(HScrollBarF),
                     static_cast<QWidget*>(NextMonthButton), static_cast<QWidget*>(PrecMonthButton)},
                    false);
  const TPlanCapteurs* plane = fScene != nullptr ? fScene->EnIncid_PlanCapteurs() : nullptr;
  fBacktracking->setVisible(plane != nullptr && plane->IsBacktracking());
  fFieldType->setText(plane != nullptr ? QString::fromStdString(FieldTypeText(plane->FieldType)) : QString());
  fFieldOrient->clear();
  if (plane != nullptr &&
      (plane->FieldType == ftFixedPlane || plane->FieldType == ftSheds || plane->FieldType == ftSunShields))
    fFieldOrient->setText(UiText("Tilt", toCapital) + QStringLiteral(" = ") + ShdDegText(plane->InclPlR) +
                          QStringLiteral(", ") + UiText("Azimuth", toCapital) + QStringLiteral(" = ") +
                          ShdDegText(plane->AzPlR));
  fOrientCombo->clear();
  const int n = plane != nullptr ? plane->NOrient : 1;
  for (int i = 1; plane != nullptr && i <= n && i <= 8; ++i)
    fOrientCombo->addItem(UiText("Orient_Short") + QStringLiteral(" #%1, ").arg(i) + UiText("Tilt", toCapital) +
                              QStringLiteral(" = ") + ShdDegText(plane->InclPlMulti[size_t(i)]) + QStringLiteral(", ") +
                              UiText("Azimuth", toCapital) + QStringLiteral(" = ") +
                              ShdDegText(plane->AzimPlMulti[size_t(i)]),
                          i);
  fOrientCombo->setVisible(n > 1);
  fOrientCombo->setCurrentIndex(std::max(0, fOrientCombo->findData(fOrient)));
  fShowBox->setVisible(fScene != nullptr &&
                       (fScene->ShadingsMode & (ShadingsModeBit(foModules) | ShadingsModeBit(foThinObject))) != 0);
  FillKinds();
  // The orientation by its position, the kind by the value its item carries, the two views of the one flag.
  TTransferController& c = TransferController();
  c.AddRecInt(kShdTableOrientId, fOrient, fOrientCombo);
  c.AddRecComboBox(kShdTableKindId, fKind, fKindCombo);
  c.AddRecBoolean(kShdTableTotalId, true, fCumul, fTotal);
  c.AddRecBoolean(kShdTableSplitId, false, fCumul, fSplit);
  c.OnVariableChanged = [this] { ShowChosen(); };
}

void TShdFactorTableForm::FillKinds() {
  const int kept = fKindCombo->currentIndex();
  fKindCombo->clear();
  if (fScene == nullptr) return;
  for (auto [kind, key] : {std::pair{foLinear, "ShdTableLinear"}, std::pair{foModules, "ShdTableStrings"},
                           std::pair{foThinObject, "ShdTableThin"}}) {
    // The linear table is always there: the other kinds are computed above it.
    if (kind == foLinear || (fScene->ShadingsMode & ShadingsModeBit(kind)) != 0)
      fKindCombo->addItem(UiText(key, toCapital), static_cast<int>(kind));
  }
  const int at = fKindCombo->findData(static_cast<int>(fKind));
  fKindCombo->setCurrentIndex(at >= 0 ? at : kept);
}

void TShdFactorTableForm::SetTextLanguage() {
  TTablForm::SetTextLanguage();
  setWindowTitle(UiText("ShadingFactorTable", toCapital));
  FillKinds();
}

void TShdFactorTableForm::showEvent(QShowEvent* aEvent) {
  TTablForm::showEvent(aEvent);
  // The grid of 10-degree azimuths is wider than the standard surface: the window takes the table's width.
  if (fTab && TableSurface() != nullptr) {
    const int wanted = fTab->XT + fTab->WT + 12;
    if (wanted > TableSurface()->width()) resize(width() + wanted - TableSurface()->width(), height());
  }
  if (OnShown) OnShown(*this);
}

void TShdFactorTableForm::ShowChosen() {
  if (fScene == nullptr || !fTab) return;
  fTab->NoOrientTab = std::max(1, fOrient);
  fTab->FOCalculTab = fKind;
  // A kind or an orientation without table shows the headers only.
  const std::unique_ptr<TShdFactorTable> clone = fScene->GetShdFactorTableClone(fTab->NoOrientTab, fKind, fCumul);
  const TShdFactorTable none;
  fTab->ShowTable(clone ? *clone : none);
  fTab->NoOrientTab = std::max(1, fOrient);
  fTab->FOCalculTab = fKind;
  TableSurface()->update();
}

void TShdFactorTableForm::OnClickPrint() {
  if (fScene == nullptr || !fTab || fTab->Table() == nullptr) return TTablForm::OnClickPrint();
  // The copy keeps the kind and the orientation of the table shown.
  auto printed = std::make_unique<TShdFactorTable>(fScene);
  printed->CopyInst(*fTab->Table());
  const std::unique_ptr<IPrintable> scene = MakeScenePrint(*fScene);
  // The scene points at the copy and the document at the scene only while it prints, also when the print fails.
  struct TLent {
    TShdFactorTableForm& Form;
    TShdScene& Scene;
    ~TLent() {
      Scene.TableOmbrPrint = nullptr;
      Form.ClearPrint();
    }
  } lent{*this, *fScene};
  fScene->TableOmbrPrint = printed.get();
  // The scene's report with its factor table alone: a set holding the first option only would print nothing of
  // the table.
  InitPrint().AddPrintObject(scene.get(), TPrintOptions{TPrintOption::proShdShadingFactorTable});
  TTablForm::OnClickPrint();
}

void TShdFactorTableForm::ComputeTables() {
  if (fScene == nullptr) return;
  // The view keeps a table of its own, never one the workers are writing: it shows nothing meanwhile, and the
  // surface is not painted until they are done.
  fTab->ShowTable(TShdFactorTable{});
  TableSurface()->setUpdatesEnabled(false);
  TShdScene& scene = *fScene;
  const bool several = InitVar == nullptr || InitVar->EnableMultiThreading;
  int result = trFailed;
  {
    TThreadProgressForm progress(this, UiText("CompShdFactTable", toCapital));
    if (OnProgress) OnProgress(progress);
    // The tables' thread hands its reports to the main thread: the window's loop serves them while it runs, even
    // where nothing else wakes the main thread for them.
    QTimer serve;
    serve.setInterval(50);
    QObject::connect(&serve, &QTimer::timeout, [] { (void)ProcessMainThreadCalls(); });
    serve.start();
    result = progress.Run([this, &scene, several](TProgressSink& aSink) {
      TFactorTablesCalcThread job(scene, several);
      // The thread's reports arrive on the main thread, which must stay free to run this window: they are only
      // kept there, and this worker passes them on to the window, where a report may wait for the user.
      std::mutex reportLock;
      double fraction = 0.0;
      std::string message;
      std::atomic<bool> stop{false};
      job.SetProgressHandler(TProgressEvent::Make(this, &aSink, [&](double aFraction, const std::string& aMessage) {
        const std::lock_guard lock(reportLock);
        fraction = aFraction;
        message = aMessage;
        return stop.load() ? prsAbort : prsContinue;
      }));
      job.Start();
      while (!job.Finished()) {
        double f = 0.0;
        std::string m;
        {
          const std::lock_guard lock(reportLock);
          f = fraction;
          m = message;
        }
        if (!aSink.Update(f, m) && !stop.exchange(true)) job.Terminate();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      job.WaitFor();
      // An abort that came as the last point ended still leaves no table in use (freed below).
      return job.Succeeded() && !aSink.AbortRequested();
    });
  }
  TableSurface()->setUpdatesEnabled(true);
  ++fComputations;
  fLastDone = result == trDone;
  if (result == trAborted) {
    // An aborted computation leaves no table behind: half a set would not fit what the simulation expects.
    scene.RAZTablesOmbrage(true);
  }
  PrintMenu->setEnabled(result != trAborted);
  ExportMenu->setEnabled(result != trAborted);
  fOrient = 1;
  if (fOrientCombo->count() > 0) fOrientCombo->setCurrentIndex(0);
  ShowChosen();
}

void TShdFactorTableForm::OnClickRecompute() {
  if (fScene == nullptr) return;
  ComputeTables();
  fScene->SetSimulParEdited();
}

}  // namespace tarvik::ui
