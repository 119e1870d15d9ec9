// The shading factor tables of a scene: one computation per grid point of sun positions gives the linear, module and
// thin cells of every orientation at once. In parallel each task of the oneTBB pool works on its own light copy of
// the scene; results land in their grid slot and only the calling thread writes the tables, after every point is in.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <memory>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include <oneapi/tbb/task_arena.h>
#include <oneapi/tbb/task_group.h>

#include "base/environment/env_manager.h"
#include "base/environment/init_var.h"
#include "project/orientation/coll_plane.h"
#include "shading/building/building_object.h"
#include "shading/scene/shd_scene.h"
#include "util/core/caller_settings.h"
#include "util/core/allowed_cores.h"
#include "util/core/global_vars.h"
#include "util/core/keep_awake.h"
#include "util/core/log.h"
#include "util/core/race_check.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace shd_scene_tables_detail {

constexpr double kDeg = 0.01745329;
constexpr double kPi = 3.14159265358979;

// The three values of one orientation at one grid point.
struct TCellValues {
  std::array<double, 9> Lin{}, Mod{}, Thin{};
};

void KeepCells(const TShadingFactorResult& r, TCellValues& c) {
  c.Lin = r.LinFactors;
  c.Mod = r.ModFactors;
  c.Thin = r.ThinFactors;
}

double TableValue(const TShdFactorTable* t, double hd, double ad) {
  if (!t || !t->SFTable || hd > t->SFTable->YFin) return 0.0;
  return t->SFTable->Interpole(ad, hd);
}

}  // namespace shd_scene_tables_detail

// A copy for one worker of the table computation: the settings, the orientations, and only the objects that take
// part in a shading computation (those casting shadows and the active fields), with no tables, zones, groups,
// ground or report view. The objects' 3D forms are copied with them, not built again.
void TShdScene::CopyInstLight(const TShdScene& source) {
  if (&source == this) return;
  TObjPV::CopyInst(source);
  // No parent (the base copy took the source's): the workers run side by side, and the variant's collector plane
  // changes as it is asked (its tracking angles), so it is no object to share between them; the orientation
  // numbers it gave are copied below.
  SetParentObj(nullptr);
  ObjectsList.ClearAll();
  fSgnLat = source.fSgnLat;
  fUsesPartialShadingsFactor = source.fUsesPartialShadingsFactor;
  ShadingsMode = source.ShadingsMode;
  SimulShadings = source.SimulShadings;
  PtsAffiche = source.PtsAffiche;
  TablesPrecision = source.TablesPrecision;
  PartialOmbrageNoRefField = source.PartialOmbrageNoRefField;
  PartialOmbrageNoSubField = source.PartialOmbrageNoSubField;
  PartialGroup = std::make_unique<TShdObjectPartialGroup>(this);
  for (const auto& o : source.ObjectsList.Items()) {
    const auto* field = dynamic_cast<const TShdField*>(o.get());
    const bool active = field != nullptr && field->IsActiveField();
    if (!o->IsCastingShadows() && !active) continue;
    // Each object makes its own kind: a copy never depends on which kinds a program registered.
    std::unique_ptr<TTaggedObject> made = o->NewInstance();
    auto* shd = dynamic_cast<TShdObject*>(made.get());
    if (!shd) continue;
    made.release();
    std::unique_ptr<TShdObject> copy(shd);
    copy->CopyInst(*o);
    copy->SetParentObj(this);
    if (auto* f = dynamic_cast<TShdField*>(copy.get())) {
      f->SetNoOrient(-1);
      if (field->HasCustomOrient()) f->SetNoOrient(field->GetNoOrientRaw());
    }
    // Its memberships name the source's groups, which the copy has not.
    copy->Groupes.clear();
    TShdObject* added = copy.get();
    ObjectsList.Add(std::move(copy));
    if (active) PartialGroup->AddObject(added);
  }
  NOrient_Shd = source.NOrient_Shd;
  NOrientTables = source.NOrientTables;
  NErrTable = source.NErrTable;
  ErrTable = source.ErrTable;
  OrientTolerance = source.OrientTolerance;
  OrientUseZones = source.OrientUseZones;
  OrientTiltZero = source.OrientTiltZero;
  DInclinAver = source.DInclinAver;
  DAzimutAver = source.DAzimutAver;
  DInclin2Aver = source.DInclin2Aver;
  DAzimut2Aver = source.DAzimut2Aver;
  OrientTiltRef = source.OrientTiltRef;
  OrientAzimRef = source.OrientAzimRef;
  OrientTiltMean = source.OrientTiltMean;
  OrientAzimMean = source.OrientAzimMean;
  NoOrientInPC = source.NoOrientInPC;
  FracOmbreMod = source.FracOmbreMod;
  FracOmbreThin = source.FracOmbreThin;
  TrackersConstrEnable = source.TrackersConstrEnable;
  SurfActiveCalc = source.SurfActiveCalc;
  SurfActivePCCalc = source.SurfActivePCCalc;
}

void TShdScene::CalculateSurfActive() {
  SurfActiveCalc = {};
  for (TShdField* f : ObjectsList.Fields()) {
    if (!f || !f->IsActiveField()) continue;
    double a = 0.0;
    for (const auto& face : f->Faces())
      if (face->IsPV) a += face->Area;
    SurfActiveCalc[0] += a;
    const int no = f->GetNoOrientShd();
    if (no >= 1 && no <= 8) SurfActiveCalc[size_t(no)] += a;
  }
  // Both seasons of a seasonal plane are the whole scene at another tilt.
  if (IsSeasonalPlane()) SurfActiveCalc[1] = SurfActiveCalc[2] = SurfActiveCalc[0];
}

bool TShdScene::HasThinObjects() const {
  // Only the obstacles; a building is thin by its parts: its cables or handrails. The answer is not stored in
  // Calcul bit 10 here: the report, the file writer and the table checks ask it of a scene they only read, and the
  // writer stores the bit itself (ModesToCalcul).
  for (const auto& o : ObjectsList.Items()) {
    if (dynamic_cast<const TShdField*>(o.get()) != nullptr) continue;
    const auto* b = dynamic_cast<const TShdBuildingObject*>(o.get());
    if (b != nullptr ? b->GetThinObjects() > 0 : o->IsThin()) return true;
  }
  return false;
}

void TShdScene::RAZTablesOmbrage() {
  for (auto* set : {&TableOmbrLin, &TableOmbrMod, &TableOmbrThin})
    for (auto& t : *set) t.reset();
  NOrientTables = 0;
  // The effective table belongs to the partial scene, which every reset of the tables may free; the table chosen
  // for printing may be one of the scene's own.
  TableOmbrEff = nullptr;
  TableOmbrPrint = nullptr;
  // The fields' mean height follows their geometry; the ground polygons stay (they may be the user's own).
  fCacheHeightGr = RealI{-9999.0, -1};
}

void TShdScene::OmbragesTabInverse() {
  if (!TableOmbrLin[1]) return;
  for (const auto* set : {&TableOmbrLin, &TableOmbrMod, &TableOmbrThin}) {
    TShdFactorTable* t = (*set)[1].get();
    if (t == nullptr || !t->SFTable) continue;
    // Only the losses turn: a cell not computed (-10) or behind the plane (1.0001) keeps its marker.
    for (double& v : t->SFTable->Table)
      if (v >= 0.0 && v <= 1.0) v = 1.0 - v;
  }
}

namespace shd_scene_tables_detail {

constexpr double kTableOrientTolerance = 0.008726645;  // half a degree

// The tables of the kinds asked of orientation i are there, complete unless partial ones will do.
bool OrientTablesPresent(const TShdScene& scene, int i, TShadingsMode kinds, bool partial) {
  const bool thinObjects = scene.HasThinObjects();
  for (auto [k, set] : {std::pair{foLinear, &scene.TableOmbrLin}, std::pair{foModules, &scene.TableOmbrMod},
                        std::pair{foThinObject, &scene.TableOmbrThin}}) {
    if ((kinds & ShadingsModeBit(k)) == 0) continue;
    const TShdFactorTable* t = (k == foThinObject && !thinObjects ? scene.TableOmbrMod : *set)[size_t(i)].get();
    if (t == nullptr || (!partial && !t->IsFullyDefined())) return false;
  }
  return true;
}

// Orientation i of a plane that does not follow the sun, the same at every date (a seasonal plane's season i):
// read from the plane as it stands, with no site and no sun to place.
void FixedPlaneOrientation(const TPlanCapteurs& pc, int i, double& bTilt, double& bAzim) {
  const size_t n = size_t(std::clamp(i, 1, 8));
  switch (pc.FieldType) {
    case ftMultiOrient:
    case ftSeasonalTilt:
      bTilt = pc.InclPlMulti[n];
      bAzim = pc.AzimPlMulti[n];
      break;
    case ftHeteroPlanes:
      bTilt = pc.InclMin;
      bAzim = pc.AzimMin;
      break;
    case ftHeteroPlane2:
      bTilt = pc.InclMax;
      bAzim = pc.AzimMax;
      break;
    default:
      bTilt = pc.InclPlR;
      bAzim = pc.AzPlR;
      break;
  }
}

bool TrackingPlane(const TPlanCapteurs& pc) { return pc.FieldType >= ftTrackHorizNSAxis && pc.FieldType <= ftTrackFrameEW; }

// The orientations of the collector plane (two seasons for a seasonal plane).
int PlaneOrientCount(const TPlanCapteurs& pc) {
  return pc.FieldType == ftSeasonalTilt ? 2 : std::max<int>(1, pc.NOrient);
}

// Orientation i's linear table stands more than half a degree off the plane it belongs to (TableOrientation).
// Tracking planes and scenes of trackers only have no fixed plane, the scene's orientations past the plane's are
// not the plane's to judge, and a table of an older file that never said its plane (NaN) is not judged.
bool LinearTableOffItsPlane(const TShdScene& scene, int i, const TPlanCapteurs* pc) {
  const TShdFactorTable* t = scene.TableOmbrLin[size_t(i)].get();
  if (t == nullptr || scene.IsTracking() == 2 || std::isnan(t->InclPTable) || std::isnan(t->AzimPTable)) return false;
  if (pc != nullptr && (TrackingPlane(*pc) || i > PlaneOrientCount(*pc))) return false;
  double tilt = 0, azim = 0;
  scene.TableOrientation(i, tilt, azim);
  // Azimuths as directions: a plane facing 179.9 degrees is the table's of -179.9.
  return std::fabs(t->InclPTable - tilt) > kTableOrientTolerance ||
         std::fabs(std::remainder(t->AzimPTable - azim, 2 * kPi)) > kTableOrientTolerance;
}

}  // namespace shd_scene_tables_detail

void TShdScene::TableOrientation(int aNoOrient, double& bTilt, double& bAzim) const {
  using namespace shd_scene_tables_detail;
  const size_t n = size_t(std::clamp(aNoOrient, 1, 8));
  const TPlanCapteurs* pc = EnIncid_PlanCapteurs();
  // Tables that follow the sun are stored flat: their integrals take the plane the trackers turn to at the sun of
  // the moment, not one position of theirs. A scene of trackers under a fixed plane counts too: its plane is made
  // tracking from the scene before a run.
  if (TablesFollowTheSun()) {
    bTilt = bAzim = 0.0;
    return;
  }
  // The plane the simulation turns to the sun: the tables of its orientations are made for it, as the scene gave
  // it its orientations; the stamp then never disagrees with the plane the tables are judged against.
  if (pc != nullptr && aNoOrient <= PlaneOrientCount(*pc)) {
    FixedPlaneOrientation(*pc, aNoOrient, bTilt, bAzim);
    return;
  }
  bTilt = OrientTiltMean[n];
  bAzim = OrientAzimMean[n];
}

bool TShdScene::TablesFollowTheSun() const {
  const TPlanCapteurs* pc = EnIncid_PlanCapteurs();
  return (pc != nullptr && shd_scene_tables_detail::TrackingPlane(*pc)) || IsTracking() == 2;
}

bool TShdScene::TablesOmbrageValid(TShadingsMode aOmbresCheck, bool aPartiel) const {
  using namespace shd_scene_tables_detail;
  if (NOrient_Shd < 1) return false;
  const TPlanCapteurs* pc = EnIncid_PlanCapteurs();
  for (int i = 1; i <= std::min(NTableOrients(), 8); ++i) {
    if (!OrientTablesPresent(*this, i, aOmbresCheck, aPartiel)) return false;
    if ((aOmbresCheck & ShadingsModeBit(foLinear)) != 0 && LinearTableOffItsPlane(*this, i, pc)) return false;
  }
  return true;
}

bool TShdScene::CheckTablesOmbrage(TShadingsMode aOmbresCheck, bool aPartiel) {
  using namespace shd_scene_tables_detail;
  if (NOrient_Shd < 1) return false;
  const TPlanCapteurs* pc = EnIncid_PlanCapteurs();
  bool valid = true, freed = false;
  for (int i = 1; i <= std::min(NTableOrients(), 8); ++i) {
    if (!OrientTablesPresent(*this, i, aOmbresCheck, aPartiel)) valid = false;
    if ((aOmbresCheck & ShadingsModeBit(foLinear)) == 0 || !LinearTableOffItsPlane(*this, i, pc)) continue;
    const TShdFactorTable& lin = *TableOmbrLin[size_t(i)];
    const std::string crlf = "\r\n";
    ShowWarning("Invalid orientations in TableOmbreLin ! " + crlf + "\nNoOrient = " + std::to_string(i) + crlf +
                    "TableOmbreLin.InclPTable = " + DegStr(lin.InclPTable, 0, 1) + crlf +
                    "TableOmbreLin.AzimPTable = " + DegStr(lin.AzimPTable, 0, 1) + crlf +
                    "And in EnIncid_PlanCapteurs : " + crlf + (pc != nullptr ? pc->DisplayStr(0) : std::string()) +
                    crlf + "\n=> Invalidates the calculated tables !",
                "TShdScene.CheckTablesOmbrage");
    // Whoever reads a table by address (the printed one, the effective one) loses it with the orientation.
    for (auto* set : {&TableOmbrLin, &TableOmbrMod, &TableOmbrThin}) {
      TShdFactorTable* t = (*set)[size_t(i)].get();
      if (t == nullptr) continue;
      if (TableOmbrPrint == t) TableOmbrPrint = nullptr;
      if (TableOmbrEff == t) TableOmbrEff = nullptr;
      (*set)[size_t(i)].reset();
    }
    valid = false;
    freed = true;
  }
  // The orientations with tables are counted up to the last that keeps one.
  if (freed) {
    auto hasTable = [this](int n) {
      return TableOmbrLin[size_t(n)] || TableOmbrMod[size_t(n)] || TableOmbrThin[size_t(n)];
    };
    NOrientTables = int16_t(std::clamp<int>(NOrientTables, 0, 8));
    while (NOrientTables > 0 && !hasTable(NOrientTables)) --NOrientTables;
  }
  return valid;
}

namespace {
TShadingsMode ShdSceneTablesModeOfKinds(TSceneTableKinds aKinds) {
  TShadingsMode kinds = 0;
  if (aKinds.Linear) kinds |= ShadingsModeBit(foLinear);
  if (aKinds.Modules) kinds |= ShadingsModeBit(foModules);
  if (aKinds.Thin) kinds |= ShadingsModeBit(foThinObject);
  return kinds;
}
}  // namespace

bool TShdScene::CheckTablesOmbrage(TSceneTableKinds aKinds, bool aPartial) {
  return CheckTablesOmbrage(ShdSceneTablesModeOfKinds(aKinds), aPartial);
}

bool TShdScene::ShdTableFromOldVersion(TSceneTableKinds aKinds) const {
  return ShdTableFromOldVersion(ShdSceneTablesModeOfKinds(aKinds));
}

namespace shd_scene_tables_detail {

// Every grid point of the table's grid computed on the scene (each on a light copy of it when parallel) into its
// cell values; false after an abort, asked for up to the last point: an abort that comes while the last points are
// computed is not lost. The progress reported runs from aProgressFrom over aProgressShare, and reaches the end of
// the points once they are all computed, before the abort is asked for the last time.
bool ComputeGridCells(TShdScene& scene, const TShdTablesRun& run, const TShdFactorTable& grid,
                      std::vector<TCellValues>& cells, double aProgressFrom, double aProgressShare) {
  const int nAz = grid.NBinAz, nH = grid.NBinH, total = nAz * nH;
  cells.assign(static_cast<size_t>(total), TCellValues{});
  // The points from the top row down, each row from the first azimuth: a cell behind the plane then finds the
  // cells above it computed first whoever computes them. A worker that started the computation stops it by its
  // abort flag.
  TTarvikThread* const starter = CurrentWorkerThread();
  std::vector<TShdFactorCalcParam> points;
  points.reserve(size_t(total));
  for (int noH = nH; noH >= 1; --noH)
    for (int noAz = 1; noAz <= nAz; ++noAz)
      points.push_back({grid.GetSunAzimuth(noAz), grid.GetSunHeight(noH), noAz, noH, starter});
  auto aborted = [&] { return (run.Aborted && run.Aborted()) || (starter != nullptr && starter->Aborted()); };
  // The progress is told at most five times a second: a window's refresh costs more than a point.
  auto last = std::chrono::steady_clock::now();
  auto report = [&](int pointsDone) {
    if (!run.Progress) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - last < std::chrono::milliseconds(200)) return;
    last = now;
    run.Progress(aProgressFrom + aProgressShare * double(pointsDone) / total);
  };
  auto reportAll = [&] {
    if (run.Progress) run.Progress(aProgressFrom + aProgressShare);
  };
  // A run that leaves the threads open follows the user's preference: one thread when computations may not use
  // several, else every core the process may run on. No run takes more threads than those cores.
  const bool several = InitVar == nullptr || InitVar->EnableMultiThreading;
  const int threads = run.Threads > 0 ? PoolThreads(run.Threads) : several ? PoolThreads(0) : 1;
  // A point whose computation fails is logged and has no result; the others go on, and the tables, incomplete,
  // are not installed.
  auto computeOne = [&](TShdScene& s, int k, const std::function<bool()>& stop) {
    try {
      const TShdFactorCalcParam& p = points[size_t(k)];
      s.CalculFactOmbrage(p.SunHeight, p.SunAzimuth, stop);
      KeepCells(s.ShadingFactor, cells[size_t((p.NoHeight - 1) * nAz + p.NoAzimuth - 1)]);
      return true;
    } catch (const std::exception& e) {
      WriteLogMsg(e.what(), "TShdScene", "CalculTablesOmbrageMultiThread", ltErr);
      return false;
    }
  };
  if (threads <= 1) {
    bool all = true;
    for (int k = 0; k < total; ++k) {
      if (aborted()) return false;
      all = computeOne(scene, k, {}) && all;
      report(k + 1);
    }
    reportAll();
    return all && !aborted();
  }
  if (aborted()) return false;
  // The pool's threads and the calling one take the grid points one at a time, each on its own light copy of the
  // scene, made on the thread that uses it so that the copies are made side by side. Every point is a whole
  // shading computation: the hand-out costs nothing beside it, and a point is the smallest piece whose result
  // does not depend on who computes it. The calling thread asks for the abort and reports between its points;
  // the others stop at their next point, or within one, once it is asked.
  const int workers = std::min(threads, total);
  std::atomic<int> next{0};
  std::atomic<int> done{0};
  std::atomic<bool> abort{false};
  const auto stopped = [&] {
    return abort.load(std::memory_order_relaxed) || (starter != nullptr && starter->Aborted());
  };
  auto computePoints = [&](const std::function<bool()>& beforePoint) {
    TShdScene local(scene.SgnLatProjet());
    local.CopyInstLight(scene);
    while (beforePoint()) {
      const int k = next.fetch_add(1);
      if (k >= total) return;
      if (computeOne(local, k, stopped)) done.fetch_add(1);
    }
  };
  // The arena holds the threads asked, the calling one among them; the pool's threads live on between calls.
  tbb::task_arena arena(workers);
  tbb::task_group group;
  const void* const end = &done;
  // A pool thread works with a copy of the caller's settings (number formats, math messages).
  const TCallerSettings settings;
  arena.execute([&] {
    // A task that starts once every point is taken makes no copy. The tasks are made first and handed over after:
    // what a task reads of its own captures was written before the hand-over the checker is told of.
    std::vector<tbb::task_handle> tasks;
    for (int t = 1; t < workers; ++t)
      tasks.push_back(group.defer([&, end] {
        race_check::TakeOverInTask();
        const bool worker = settings.TakeInWorker();
        {
          const TThreadRunningScope running;
          if (next.load() < total && !stopped()) computePoints([&] { return !stopped(); });
        }
        if (worker) TEnvManager::EndThread();
        race_check::HandOver(end);
      }));
    race_check::HandOverToTasks();
    for (tbb::task_handle& task : tasks) group.run(std::move(task));
    const TThreadRunningScope running;
    computePoints([&] {
      if (aborted()) abort.store(true);
      report(done.load());
      return !stopped();
    });
    group.wait();
  });
  race_check::TakeOver(end);
  const int computed = done.load();
  if (!abort.load() && computed == total) reportAll();
  if (!abort.load() && aborted()) abort.store(true);
  return !abort.load() && computed == total;
}

// Fills the tables of one orientation (the thin one may be absent) from the cells' index i, rows from the top
// down, so that a first cell behind the plane finds the two cells above it final.
void FillTables(const std::vector<TCellValues>& cells, size_t i, TShdFactorTable* lin, TShdFactorTable* mod,
                TShdFactorTable* thin) {
  const int nAz = lin->NBinAz, nH = lin->NBinH;
  for (int noH = nH; noH >= 1; --noH)
    for (int noAz = 1; noAz <= nAz; ++noAz) {
      const TCellValues& c = cells[size_t((noH - 1) * nAz + noAz - 1)];
      for (auto [t, v] : {std::pair{lin, &c.Lin}, std::pair{mod, &c.Mod}, std::pair{thin, &c.Thin}}) {
        if (t == nullptr) continue;
        t->SetFOElement(noAz, noH, (*v)[i]);
        t->CheckFOElement(noAz, noH);
      }
    }
}

}  // namespace shd_scene_tables_detail

bool TShdScene::IsSeasonalPlane() const {
  const TPlanCapteurs* pc = EnIncid_PlanCapteurs();
  return pc != nullptr && pc->FieldType == ftSeasonalTilt;
}

int TShdScene::NTableOrients() const { return IsSeasonalPlane() ? 2 : NOrient_Shd; }

bool TShdScene::ShdTableFromOldVersion(TShadingsMode aShadingsCheck) const {
  const TVersion running = RuntimeVersion();
  for (int i = 1; i <= std::min(NTableOrients(), 8); ++i)
    for (auto [k, set] : {std::pair{foLinear, &TableOmbrLin}, std::pair{foModules, &TableOmbrMod},
                          std::pair{foThinObject, &TableOmbrThin}}) {
      if ((aShadingsCheck & ShadingsModeBit(k)) == 0) continue;
      const TShdFactorTable* t = (*set)[size_t(i)].get();
      if (t != nullptr && t->CalculatedInVersion.IsOlderThan(running)) return true;
    }
  return false;
}

bool TShdScene::CalculTablesOmbrage(TShadingsMode aShadingsMode, const TShdTablesRun& run) {
  TShdTablesRun here = run;
  here.Threads = 1;
  return CalculTablesOmbrageMultiThread(aShadingsMode, here);
}

bool TShdScene::CalculTablesOmbrageMultiThread(TShadingsMode aShadingsMode, const TShdTablesRun& aRunAsked) {
  using namespace shd_scene_tables_detail;
  const auto started = std::chrono::steady_clock::now();
  // Minutes of computation: the machine must not fall asleep meanwhile.
  const TKeepAwake awake;
  // The scene's progress handler hears the same reports as the run's, and may stop the computation.
  TShdTablesRun aRun = aRunAsked;
  bool handlerAborted = false;
  if (ProgressEvent) {
    aRun.ProgressText = [&, asked = aRunAsked.ProgressText](double f, const std::string& message) {
      if (asked) asked(f, message);
      if (ProgressEvent(f, message) == prsAbort) handlerAborted = true;
    };
    aRun.Aborted = [&, asked = aRunAsked.Aborted] { return handlerAborted || (asked && asked()); };
  }
  for (const auto& o : ObjectsList.Items()) o->SetAbsoluteVertices();
  FindOrientInFields(false);
  CalculateSurfActive();
  if (NOrient_Shd < 1) return false;
  ShadingsMode |= ShadingsModeBit(foLinear);
  const bool tracking = IsTracking() == 2;
  // With any tracker in the scene, no cell is told behind the plane (not only when every field tracks).
  const bool holdsTrackers = IsTracking() != 0;
  const bool thinAsked = (aShadingsMode & ShadingsModeBit(foThinObject)) != 0;
  const bool modAsked = thinAsked || (aShadingsMode & ShadingsModeBit(foModules)) != 0;
  // Without thin objects the thin table would repeat the module one: none is made, as none is stored.
  const bool thinObjects = thinAsked && HasThinObjects();
  // A seasonal plane has a table for each season's tilt, computed with the fields at that tilt; otherwise one
  // computation of each grid point gives the cells of every orientation at once.
  const bool seasonal = IsSeasonalPlane();
  const int nOrient = NTableOrients();
  const int passes = seasonal ? 2 : 1;
  // The new tables, installed only once complete: an abort or a failed point keeps the former complete tables,
  // which a user who only meant to compute them again would otherwise lose (the table dialog frees them itself
  // after an abort, and the simulation never runs on tables it has not checked).
  std::array<std::unique_ptr<TShdFactorTable>, 9> lin, mod, thin;
  // A tracking scene's tables hold the whole scene's factors: every tracker follows the same sun.
  auto cellIndex = [&](int j) { return size_t(tracking ? 0 : j); };
  auto makeTables = [&](int j, double tilt, double azim) {
    WriteLogMsg("Calculates shading tables for Tilt = " + DegStr(tilt, 0, 1) + ", Azim = " + DegStr(azim, 0, 1),
                "TShdScene", "CalculTablesOmbrage", ltDev);
    const tFOCalcul kinds[3] = {foLinear, foModules, foThinObject};
    std::array sets{&lin, &mod, &thin};
    for (int k = 0; k < (thinObjects ? 3 : modAsked ? 2 : 1); ++k) {
      auto t = std::make_unique<TShdFactorTable>(this);
      t->InitInstance(kinds[k], int(cellIndex(j)), TablesPrecision, tilt, azim);
      t->Tracking = holdsTrackers;
      (*sets[size_t(k)])[size_t(j)] = std::move(t);
    }
  };
  std::vector<TCellValues> cells;
  bool complete = true;
  // The orientations a pass fills: a season's, or every one at once.
  auto passMessage = [&](int pass) {
    const std::string orients = seasonal || nOrient == 1 ? std::to_string(pass) : "1-" + std::to_string(nOrient);
    return T("Orientation", toCapital) + "#" + orients + " ...";
  };
  for (int pass = 1; pass <= passes && complete; ++pass) {
    const std::string message = passMessage(pass);
    TShdTablesRun run = aRun;
    if (aRun.ProgressText)
      run.Progress = [&](double f) {
        if (aRun.Progress) aRun.Progress(f);
        aRun.ProgressText(f, message);
      };
    if (seasonal) {
      SetSeasonalTilt(pass);
      for (const auto& o : ObjectsList.Items()) o->SetAbsoluteVertices();
      CalculateSurfActive();
      double tilt = 0, azim = 0;
      TableOrientation(pass, tilt, azim);
      makeTables(pass, tilt, azim);
    } else {
      for (int j = 1; j <= nOrient; ++j) {
        double tilt = 0, azim = 0;
        TableOrientation(j, tilt, azim);
        makeTables(j, tilt, azim);
      }
    }
    const TShdFactorTable& grid = *lin[size_t(seasonal ? pass : 1)];
    complete = ComputeGridCells(*this, run, grid, cells, double(pass - 1) / passes, 1.0 / passes);
    if (!complete) break;
    // A season's table takes the whole scene: every field stands at the season's tilt.
    for (int j = seasonal ? pass : 1; j <= (seasonal ? pass : nOrient); ++j)
      FillTables(cells, seasonal ? 0 : cellIndex(j), lin[size_t(j)].get(), mod[size_t(j)].get(),
                 thin[size_t(j)].get());
  }
  if (seasonal) {
    // The fields back at the first season's tilt, as the scene stands outside a computation.
    SetSeasonalTilt(1);
    for (const auto& o : ObjectsList.Items()) o->SetAbsoluteVertices();
    CalculateSurfActive();
  }
  if (!complete) return false;
  if (aRun.Progress) aRun.Progress(1.0);
  if (aRun.ProgressText)
    aRun.ProgressText(1.0, passMessage(passes));
  // The table chosen for printing may be one of those replaced.
  TableOmbrPrint = nullptr;
  TableOmbrLin = std::move(lin);
  TableOmbrMod = std::move(mod);
  TableOmbrThin = std::move(thin);
  NOrientTables = int16_t(nOrient);
  DureeFactOmb = uint32_t(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
  return true;
}

double TShdScene::FacteurOmbrageTab(tFOCalcul aFOCalcul, int aNoOrient, int aNoTable, double hSolR,
                                    double azSolR) const {
  using namespace shd_scene_tables_detail;
  if (azSolR < -shd_scene_tables_detail::kPi) azSolR += 2 * shd_scene_tables_detail::kPi;
  if (azSolR > shd_scene_tables_detail::kPi) azSolR -= 2 * shd_scene_tables_detail::kPi;
  const double hd = hSolR / kDeg, ad = azSolR / kDeg;
  auto clamp01 = [](double v) { return std::max(0.0, std::min(1.0, v)); };
  // The effective table holds the linear loss alone.
  if (aNoTable == kShdEffectiveTable) return clamp01(TableValue(TableOmbrEff, hd, ad));
  if (aNoTable == 0) aNoTable = 1;
  if (aNoTable < 1 || aNoTable > 8) throw std::out_of_range("FacteurOmbrageTab: table number out of range");
  const size_t t = size_t(aNoTable);
  const double lin = TableValue(TableOmbrLin[t].get(), hd, ad);
  double modV = 0.0, thinV = 0.0;
  tFOCalcul m = aFOCalcul;
  if (m == foModules || m == foThinObject) {
    modV = TableValue(TableOmbrMod[t].get(), hd, ad);
    // A thin table is made only for a scene with thin objects: their loss then counts with the strings'.
    if (const TShdFactorTable* thin = TableOmbrThin[t].get()) {
      thinV = TableValue(thin, hd, ad);
      m = foThinObject;
    }
  }
  if (m == foLinear) return clamp01(lin);
  const double s = SurfActivePC(aNoOrient, false);
  if (!(s > 0.1)) return 0.0;
  const double g = s * lin, l = std::max(s * modV - g, 0.0), th = std::max(s * thinV - l - g, 0.0);
  if (m == foModules) return clamp01((g + FracOmbreMod * l) / s);
  if (m == foThinObject) return clamp01((g + FracOmbreMod * l + FracOmbreThin * th) / s);
  return 0.0;
}

double TShdScene::FactOmbreDiffus(int aNoChamp, bool albedo) const {
  if (aNoChamp == 0) return FactOmbreDiffusOrient(0, albedo);
  const TShdField* field = aNoChamp > 0 ? ObjectsList.Field(aNoChamp) : nullptr;
  if (field == nullptr) return 0.0;
  // Trackers hold no orientation of their own: the tracking scene's one table stands first.
  const int o = field->GetNoOrientInSystem();
  if (o == 0 && IsTrackerField(*field)) return FactOmbreDiffusOrient(1, albedo);
  return o > 0 ? FactOmbreDiffusOrient(o, albedo) : 0.0;
}

double TShdScene::FactOmbreDiffusOrient(int noOrient, bool albedo) const {
  auto of = [&](int i) {
    const TShdFactorTable* t = TableOmbrLin[size_t(i)].get();
    if (!t) return 0.0;
    return albedo ? t->CalculFOAlbedo() : t->CalculFODiffus();
  };
  if (noOrient >= 1 && noOrient <= 8) return of(noOrient);
  if (noOrient != 0) return 0.0;
  // The mean weighted by the orientations' areas: a scene smaller than 1 m2 is no less shaded for being small.
  double sum = 0.0, area = 0.0;
  // An orientation of the scene without a place in the collector plane has no part in the plane's diffuse; a scene
  // outside a variant has no plane, and every one of its orientations counts.
  const bool plane = EnIncid_PlanCapteurs() != nullptr;
  for (int i = 1; i <= NOrient_Shd && i <= 8; ++i) {
    if (!TableOmbrLin[size_t(i)] || (plane && NoOrientInPC[size_t(i)] <= 0)) continue;
    const double s = std::max(SurfActiveCalc[size_t(i)], 0.0);  // an area not computed weighs nothing
    sum += of(i) * s;
    area += s;
  }
  return area > 1e-9 ? sum / area : 0.0;
}

namespace shd_scene_tables_detail {

// The orientations that have tables.
int TablesOrientCount(const TShdScene& scene) { return std::clamp<int>(scene.NOrientTables, 0, 8); }

// Every cell of the lower table at most the same cell of the upper one (within rounding).
bool CellsAtMost(const TShdFactorTable& lower, const TShdFactorTable& upper) {
  const auto& a = lower.SFTable->Table;
  const auto& b = upper.SFTable->Table;
  const size_t n = size_t(upper.NBinAz) * size_t(upper.NBinH);
  if (a.size() < n || b.size() < n) return false;
  for (size_t k = 0; k < n; ++k)
    if (a[k] > b[k] + 1e-9) return false;
  return true;
}

}  // namespace shd_scene_tables_detail

bool TShdScene::IsShdFactTablesConsistent(TShadingsMode aOmbresCheck) const {
  using namespace shd_scene_tables_detail;
  const int n = TablesOrientCount(*this);
  const bool thinObjects = HasThinObjects();
  for (tFOCalcul k : {foModules, foThinObject}) {
    if ((aOmbresCheck & ShadingsModeBit(k)) == 0) continue;
    if (k == foModules && (SimulShadings & ShadingsModeBit(foThinObject)) != 0) continue;
    for (int i = 1; i <= n; ++i) {
      const TShdFactorTable* lin = TableOmbrLin[size_t(i)].get();
      const TShdFactorTable* mod = TableOmbrMod[size_t(i)].get();
      const TShdFactorTable* thin = thinObjects ? TableOmbrThin[size_t(i)].get() : mod;
      if (lin == nullptr || mod == nullptr || thin == nullptr) return false;
      if (k == foModules && !CellsAtMost(*lin, *mod)) return false;
      if (k == foThinObject && (!CellsAtMost(*mod, *thin) || !CellsAtMost(*lin, *thin))) return false;
    }
  }
  return true;
}

std::unique_ptr<TShdFactorTable> TShdScene::GetShdFactorTableClone(int aOrientNo, tFOCalcul aType,
                                                                   bool aCumulOpt) const {
  using namespace shd_scene_tables_detail;
  if (aOrientNo < 1 || aOrientNo > TablesOrientCount(*this) || (SimulShadings & ShadingsModeBit(aType)) == 0)
    return nullptr;
  const size_t i = size_t(aOrientNo);
  // Without thin objects no thin table is made: the module table stands for it.
  const TShdFactorTable* thin = HasThinObjects() ? TableOmbrThin[i].get() : TableOmbrMod[i].get();
  const TShdFactorTable* source = nullptr;
  const TShdFactorTable* below = nullptr;
  switch (aType) {
    case foLinear: source = TableOmbrLin[i].get(); break;
    case foModules: source = TableOmbrMod[i].get(); below = TableOmbrLin[i].get(); break;
    case foThinObject: source = thin; below = TableOmbrMod[i].get(); break;
    default: {
      // Another kind of the simulation's has no table of its own: an empty one.
      auto empty = std::make_unique<TShdFactorTable>(const_cast<TShdScene*>(this));
      return empty;
    }
  }
  if (source == nullptr) return nullptr;
  auto copy = std::make_unique<TShdFactorTable>(const_cast<TShdScene*>(this));
  copy->CopyInst(*source);
  copy->FOCalcul = aType;
  if (aCumulOpt || aType == foLinear) return copy;
  if (below == nullptr || !copy->SubtractCells(*below)) return nullptr;
  return copy;
}

}  // namespace tarvik
