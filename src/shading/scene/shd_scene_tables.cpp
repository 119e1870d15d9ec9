// The shading factor tables of a scene: one computation per grid point of sun positions gives the linear, module and
// thin cells of every orientation at once. In parallel each task works on its own light copy of the scene; results
// land in their grid slot and only the calling thread writes the tables, after every point is in.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>


#include "shading/scene/shd_scene.h"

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

void TShdScene::CopyInstLight(const TShdScene& source) {
  if (&source == this) return;
  ObjectsList.ClearAll();
  fSgnLat = source.fSgnLat;
  fUsesPartialShadingsFactor = source.fUsesPartialShadingsFactor;
  // Each object makes its own kind: a copy never depends on which kinds a program registered.
  for (const auto& o : source.ObjectsList.Items()) {
    std::unique_ptr<TTaggedObject> made = o->NewInstance();
    auto* shd = dynamic_cast<TShdObject*>(made.get());
    if (!shd) continue;
    made.release();
    std::unique_ptr<TShdObject> copy(shd);
    copy->CopyInst(*o);
    copy->SetParentObj(this);
    ObjectsList.Add(std::move(copy));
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
}

void TShdScene::CalculateSurfActive() {
  SurfActiveCalc = {};
  for (TShdField* f : ObjectsList.Fields()) {
    if (!f || !f->IsActiveField()) continue;
    double a = 0.0;
    for (const auto& face : f->Faces())
      if (face->IsPV) a += face->Area;
    SurfActiveCalc[0] += a;
    if (f->GetNoOrient() >= 1 && f->GetNoOrient() <= 8) SurfActiveCalc[size_t(f->GetNoOrient())] += a;
  }
}

bool TShdScene::HasThinObjects() const {
  for (const auto& o : ObjectsList.Items())
    if (o->IsThin()) return true;
  return false;
}

void TShdScene::RAZTablesOmbrage() {
  for (auto* set : {&TableOmbrLin, &TableOmbrMod, &TableOmbrThin})
    for (auto& t : *set) t.reset();
  NOrientTables = 0;
  // The effective table belongs to the partial scene, which every reset of the tables may free.
  TableOmbrEff = nullptr;
  RAZGroundCaches();
}

bool TShdScene::CheckTablesOmbrage() const {
  if (NOrient_Shd < 1) return false;
  const bool thin = HasThinObjects();
  for (int i = 1; i <= NOrient_Shd; ++i)
    for (const auto* set : {&TableOmbrLin, &TableOmbrMod, &TableOmbrThin}) {
      if (set == &TableOmbrThin && !thin) continue;
      const auto& t = (*set)[size_t(i)];
      if (!t || !t->IsFullyDefined()) return false;
    }
  return true;
}

bool TShdScene::CalculTablesOmbrage(const TShdTablesRun& run) {
  using namespace shd_scene_tables_detail;
  for (const auto& o : ObjectsList.Items()) o->SetAbsoluteVertices();
  FindOrientInFields(false);
  CalculateSurfActive();
  const int nOrient = NOrient_Shd;
  if (nOrient < 1) return false;
  const bool tracking = IsTracking() == 2;
  // Without thin objects the thin table would repeat the module one: none is made, as none is stored.
  const bool thinObjects = HasThinObjects();
  // The new tables, installed only once complete.
  std::array<std::unique_ptr<TShdFactorTable>, 9> lin, mod, thin;
  for (int j = 1; j <= nOrient; ++j) {
    const tFOCalcul kinds[3] = {foLinear, foModules, foThinObject};
    std::array sets{&lin, &mod, &thin};
    for (int k = 0; k < (thinObjects ? 3 : 2); ++k) {
      auto t = std::make_unique<TShdFactorTable>(this);
      t->InitInstance(kinds[k], j, TablesPrecision, OrientTiltRef[size_t(j)], OrientAzimRef[size_t(j)]);
      t->Tracking = tracking;
      (*sets[size_t(k)])[size_t(j)] = std::move(t);
    }
  }
  const TShdFactorTable& grid = *lin[1];
  const int nAz = grid.NBinAz, nH = grid.NBinH, total = nAz * nH;
  std::vector<TCellValues> cells(static_cast<size_t>(total));
  std::atomic<bool> abort{false};
  std::atomic<int> done{0};
  auto pointOf = [&](int k, double& h, double& az) {
    const int noH = k / nAz + 1, noAz = k % nAz + 1;
    h = grid.GetSunHeight(noH);
    az = grid.GetSunAzimuth(noAz);
  };
  const int threads =
      run.Threads > 0 ? run.Threads : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  if (threads <= 1) {
    auto last = std::chrono::steady_clock::now();
    for (int k = 0; k < total; ++k) {
      if (run.Aborted && run.Aborted()) return false;
      double h = 0, az = 0;
      pointOf(k, h, az);
      CalculFactOmbrage(h, az);
      KeepCells(ShadingFactor, cells[size_t(k)]);
      const auto now = std::chrono::steady_clock::now();
      if (run.Progress && now - last >= std::chrono::milliseconds(200)) {
        run.Progress(double(k + 1) / total);
        last = now;
      }
    }
  } else {
    if (run.Aborted && run.Aborted()) return false;
    // Plain threads, each with its light copy of the scene made here before any starts, take the grid points one
    // by one: every point is a whole shading computation, so nothing finer is needed, and the thread build's
    // checker sees every hand-over (a task library's own, unseen, would only give it false races).
    const int workers = std::min(threads, total);
    std::vector<std::unique_ptr<TShdScene>> copies(static_cast<size_t>(workers));
    for (auto& copy : copies) {
      copy = std::make_unique<TShdScene>(fSgnLat);
      copy->CopyInstLight(*this);
    }
    std::atomic<int> next{0};
    std::atomic<int> running{workers};
    std::vector<std::thread> pool;
    pool.reserve(static_cast<size_t>(workers));
    for (int t = 0; t < workers; ++t)
      pool.emplace_back([&, t] {
        TShdScene& local = *copies[size_t(t)];
        for (int k = next.fetch_add(1); k < total && !abort.load(std::memory_order_relaxed); k = next.fetch_add(1)) {
          double h = 0, az = 0;
          pointOf(k, h, az);
          local.CalculFactOmbrage(h, az, [&] { return abort.load(std::memory_order_relaxed); });
          KeepCells(local.ShadingFactor, cells[size_t(k)]);
          done.fetch_add(1, std::memory_order_relaxed);
        }
        running.fetch_sub(1);
      });
    // The calling thread reports and listens for the abort while the points are computed.
    auto last = std::chrono::steady_clock::now();
    while (running.load() > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (run.Aborted && run.Aborted()) abort.store(true);
      const auto now = std::chrono::steady_clock::now();
      if (run.Progress && now - last >= std::chrono::milliseconds(200)) {
        run.Progress(double(done.load()) / total);
        last = now;
      }
    }
    for (std::thread& th : pool) th.join();
    if (abort.load() || done.load() != total) return false;
  }
  // Rows from the top down, so that a first cell behind the plane finds the two cells above it final.
  for (int noH = nH; noH >= 1; --noH)
    for (int noAz = 1; noAz <= nAz; ++noAz) {
      const TCellValues& c = cells[size_t((noH - 1) * nAz + noAz - 1)];
      for (int j = 1; j <= nOrient; ++j) {
        lin[size_t(j)]->SetFOElement(noAz, noH, c.Lin[size_t(j)]);
        mod[size_t(j)]->SetFOElement(noAz, noH, c.Mod[size_t(j)]);
        lin[size_t(j)]->CheckFOElement(noAz, noH);
        mod[size_t(j)]->CheckFOElement(noAz, noH);
        if (!thinObjects) continue;
        thin[size_t(j)]->SetFOElement(noAz, noH, c.Thin[size_t(j)]);
        thin[size_t(j)]->CheckFOElement(noAz, noH);
      }
    }
  if (run.Progress) run.Progress(1.0);
  TableOmbrLin = std::move(lin);
  TableOmbrMod = std::move(mod);
  TableOmbrThin = std::move(thin);
  NOrientTables = int16_t(nOrient);
  return true;
}

double TShdScene::FacteurOmbrageTab(tFOCalcul kind, int noOrient, double hSolR, double azSolR) const {
  using namespace shd_scene_tables_detail;
  if (azSolR < -shd_scene_tables_detail::kPi) azSolR += 2 * shd_scene_tables_detail::kPi;
  if (azSolR > shd_scene_tables_detail::kPi) azSolR -= 2 * shd_scene_tables_detail::kPi;
  const double hd = hSolR / kDeg, ad = azSolR / kDeg;
  auto clamp01 = [](double v) { return std::max(0.0, std::min(1.0, v)); };
  // The effective table holds the linear loss alone.
  if (noOrient == kShdEffectiveTable) return clamp01(TableValue(TableOmbrEff, hd, ad));
  if (noOrient == 0) noOrient = 1;
  if (noOrient < 1 || noOrient > 8) return 0.0;
  const size_t t = size_t(noOrient);
  const double lin = TableValue(TableOmbrLin[t].get(), hd, ad);
  double modV = 0.0, thinV = 0.0;
  tFOCalcul m = kind;
  if (m == foModules || m == foThinObject) {
    modV = TableValue(TableOmbrMod[t].get(), hd, ad);
    thinV = TableValue(TableOmbrThin[t].get(), hd, ad);
  }
  if (m == foLinear) return clamp01(lin);
  const double s = SurfActiveCalc[t];
  if (!(s > 0.1)) return 0.0;
  const double g = s * lin, l = std::max(s * modV - g, 0.0), th = std::max(s * thinV - l - g, 0.0);
  if (m == foModules) return clamp01((g + FracOmbreMod * l) / s);
  if (m == foThinObject) return clamp01((g + FracOmbreMod * l + FracOmbreThin * th) / s);
  return 0.0;
}

double TShdScene::FactOmbreDiffus(int noOrient, bool albedo) const {
  auto of = [&](int i) {
    const TShdFactorTable* t = TableOmbrLin[size_t(i)].get();
    if (!t) return 0.0;
    return albedo ? t->CalculFOAlbedo() : t->CalculFODiffus();
  };
  if (noOrient >= 1 && noOrient <= 8) return of(noOrient);
  if (noOrient != 0) return 0.0;
  // The mean weighted by the orientations' areas: a scene smaller than 1 m2 is no less shaded for being small.
  double sum = 0.0, area = 0.0;
  for (int i = 1; i <= NOrient_Shd && i <= 8; ++i) {
    if (!TableOmbrLin[size_t(i)]) continue;
    sum += of(i) * SurfActiveCalc[size_t(i)];
    area += SurfActiveCalc[size_t(i)];
  }
  return area > 1e-9 ? sum / area : 0.0;
}

}  // namespace tarvik
