#include "ui/shell/app_startup.h"

#include <atomic>
#include <cstdlib>
#include <exception>
#include <mutex>

#include <QDir>
#include <QFile>
#include <QLockFile>

#include "base/databases/component_lists.h"
#include "base/environment/app_version.h"
#include "base/environment/env_manager.h"
#include "base/environment/init_var.h"
#include "base/objects/commercial.h"
#include "base/objects/contact.h"
#include "base/objects/hydraulic_circuit.h"
#include "base/objects/legacy_keys.h"
#include "base/objects/obj_pv_types.h"
#include "components/component_registry.h"
#include "meteo/data_mes.h"
#include "meteo/meteo.h"
#include "meteo/meteo_format.h"
#include "meteo/meteo_transp.h"
#include "project/needs/user_needs.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project_classes.h"
#include "project/vendor/array_parts.h"
#include "shading/shading_classes.h"
#include "simulation/engine/pumping/system_model_adapters.h"
#include "simulation/output/simul_fich.h"
#include "simulation/output/simul_plot.h"
#include "site/geo_site.h"
#include "site/horizon.h"
#include "site/site_lists.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"

namespace tarvik::ui {

namespace {

void RegisterDesktopClasses() {
  RegisterCommercialClass();
  RegisterContactClasses();
  RegisterHydraulicCircuitClass();
  RegisterCircuitPipeElement();
  RegisterLegacyKeysReader();
  RegisterComponentListClasses();
  RegisterGeoSiteClass();
  RegisterHorizonClass();
  RegisterSiteListClasses();
  RegisterMeteoClass();
  RegisterMeteoFormatClasses();
  RegisterDataMesClass();
  RegisterMeteoTranspClass();
  RegisterComponentClasses();
  RegisterCollPlaneClass();
  RegisterUserNeedsClass();
  RegisterProjectClasses();
  RegisterShadingClasses();
  RegisterArrayParts();
  RegisterSystemModelAdapters();
  RegisterSimulPlotClass();
  RegisterSimulFichClass();
}

}  // namespace

void LoadEnvironment() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterDesktopClasses();
    // The version written into every saved file: a file of version 0.0.0 would be read back as an older format.
    SetRuntimeVersion(kAppVersion);
    const TTarvikFolders folders = ResolveSystemFolders();
    std::string dataRO = folders.DataROPath;
    if (!dataRO.empty() && dataRO.back() != '/') dataRO += '/';
    RuntimeEnv().DataROPath = dataRO;
    if (ObjPVTypeDataRoot().empty()) SetObjPVTypeDataRoot(folders.DataPath);
    auto texts = std::make_unique<TTexts>();
    texts->SetEncryption(true);  // a clear file is read as it is
    texts->SetPassPhrase(TextsPassPhrase(InitVar.get()));
    if (texts->ReadFile(dataRO + "Texts.csv") == 0) GlobalTexts = std::move(texts);
  });
}

QString AdminFolder() {
  const QString dir = QString::fromStdString(ResolveSystemFolders().AdminPath);
  QDir().mkpath(dir);
  return dir;
}

TSingleInstance::TSingleInstance(const QString& aLockPath) : fLock(std::make_unique<QLockFile>(aLockPath)) {
  fLock->setStaleLockTime(0);  // a lock left by a crashed program is taken over (its process is gone)
  fAcquired = fLock->tryLock(100);
}

TSingleInstance::~TSingleInstance() {
  if (fAcquired) fLock->unlock();
}

TCrashFlag::TCrashFlag(const QString& aPath) : fPath(aPath) {}

bool TCrashFlag::Start() {
  const bool brokeOff = QFile::exists(fPath);
  QFile f(fPath);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write("running\n");
  return brokeOff;
}

void TCrashFlag::CleanEnd() { QFile::remove(fPath); }

namespace {
std::atomic<bool> gCrashReported{false};
std::terminate_handler gPreviousTerminate = nullptr;
}  // namespace

bool CrashReported() { return gCrashReported.load(); }
void SetCrashReported() { gCrashReported.store(true); }

void InstallCrashHandler() {
  static std::once_flag once;
  std::call_once(once, [] {
    gPreviousTerminate = std::set_terminate([] {
      SetCrashReported();
      if (gPreviousTerminate != nullptr) gPreviousTerminate();
      std::abort();
    });
  });
}

int RemoveAutoSaves(const QString& aShadingsFolder, bool aAfterCrash) {
  if (aAfterCrash || aShadingsFolder.isEmpty()) return 0;
  int removed = 0;
  QDir dir(aShadingsFolder);
  for (const QString& name : dir.entryList({QStringLiteral("__auto__*")}, QDir::Files))
    removed += dir.remove(name) ? 1 : 0;
  return removed;
}

}  // namespace tarvik::ui
