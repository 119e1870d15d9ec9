#include "keep_awake.h"

#include <unistd.h>

#include <mutex>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QString>

#include "simulation/engine/simulation.h"

namespace tarvik::app {

namespace {

std::mutex gInhibitMutex;
int gInhibitFd = -1;  // the login manager keeps the machine awake while this descriptor is open

bool Inhibit(bool aAwake) {
  std::lock_guard lock(gInhibitMutex);
  if (!aAwake) {
    if (gInhibitFd >= 0) ::close(gInhibitFd);
    gInhibitFd = -1;
    return true;
  }
  if (gInhibitFd >= 0) return true;
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) return false;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
      QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
  call << QStringLiteral("sleep:idle") << QStringLiteral("Tarvik") << QStringLiteral("Simulation in progress")
       << QStringLiteral("block");
  const QDBusReply<QDBusUnixFileDescriptor> reply = bus.call(call, QDBus::Block, 5000);
  if (!reply.isValid() || !reply.value().isValid()) return false;
  // The reply's descriptor closes with it: the inhibitor is held by a duplicate of our own.
  gInhibitFd = ::dup(reply.value().fileDescriptor());
  return gInhibitFd >= 0;
}

}  // namespace

void InstallKeepAwakeInhibitor() { TKeepAwake::SetPlatformHook(&Inhibit); }

}  // namespace tarvik::app
