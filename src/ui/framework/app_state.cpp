/*
 * Answers where the user data lie and whether this session or the last one went wrong. The two
 * flags are atomic, so they can be set and read from different threads without a lock.
 */
#include "ui/framework/app_state.h"

#include <atomic>

#include "base/environment/env_manager.h"
#include "base/environment/init_var.h"

namespace tarvik::ui {

namespace {
std::atomic<bool> gCrashReported{false};
std::atomic<bool> gLastSessionBrokeOff{false};
}  // namespace

QString CurrentDataPath() {
  // InitVar may still be null or hold no path; the system folders are then resolved afresh at each
  // call.
  if (InitVar && !InitVar->DataPath.empty()) return QString::fromStdString(InitVar->DataPath);
  return QString::fromStdString(ResolveSystemFolders().DataPath);
}

bool CrashReported() { return gCrashReported.load(); }
void SetCrashReported() { gCrashReported.store(true); }
bool LastSessionBrokeOff() { return gLastSessionBrokeOff.load(); }
void SetLastSessionBrokeOff() { gLastSessionBrokeOff.store(true); }
bool KeepAutoSaves() { return CrashReported() || LastSessionBrokeOff(); }

}  // namespace tarvik::ui
