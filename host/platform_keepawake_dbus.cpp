// Keep-awake on Linux: a sleep inhibitor from the login manager (logind),
// asked for over the system bus. The inhibitor lasts as long as the file
// descriptor it hands back stays open, so that descriptor is kept until the
// process ends.
#include <dbus/dbus.h>
#include <fcntl.h>
#include <unistd.h>

#include "host/config.h"
#include "host/platform.h"

namespace orbela::host::platform {

namespace {

constexpr const char* kLoginService = "org.freedesktop.login1";
constexpr const char* kLoginPath = "/org/freedesktop/login1";
constexpr const char* kLoginManager = "org.freedesktop.login1.Manager";
// Sleep only: the display may still turn off, as with the Windows request.
constexpr const char* kInhibitWhat = "sleep";
constexpr const char* kInhibitMode = "block";

DBusMessage* inhibitRequest() {
  DBusMessage* msg =
      dbus_message_new_method_call(kLoginService, kLoginPath, kLoginManager, "Inhibit");
  if (!msg) return nullptr;
  const char* what = kInhibitWhat;
  const char* who = config::kAutoStartName;
  const char* why = config::kKeepAwakeWhy;
  const char* mode = kInhibitMode;
  if (!dbus_message_append_args(msg, DBUS_TYPE_STRING, &what, DBUS_TYPE_STRING, &who,
                                DBUS_TYPE_STRING, &why, DBUS_TYPE_STRING, &mode,
                                DBUS_TYPE_INVALID)) {
    dbus_message_unref(msg);
    return nullptr;
  }
  return msg;
}

// The inhibitor's descriptor, or -1 when there is no bus or logind refuses.
int askForInhibitor(DBusConnection* bus) {
  DBusMessage* msg = inhibitRequest();
  if (!msg) return -1;
  DBusError err;
  dbus_error_init(&err);
  DBusMessage* reply =
      dbus_connection_send_with_reply_and_block(bus, msg, config::kKeepAwakeTimeoutMs, &err);
  dbus_message_unref(msg);
  int fd = -1;
  if (reply) {
    // The descriptor read from the reply is our own copy.
    if (!dbus_message_get_args(reply, &err, DBUS_TYPE_UNIX_FD, &fd, DBUS_TYPE_INVALID)) fd = -1;
    dbus_message_unref(reply);
  }
  dbus_error_free(&err);
  return fd;
}

}  // namespace

void inhibitSleep() {
  DBusError err;
  dbus_error_init(&err);
  DBusConnection* bus = dbus_bus_get_private(DBUS_BUS_SYSTEM, &err);
  dbus_error_free(&err);
  if (!bus) return;
  dbus_connection_set_exit_on_disconnect(bus, false);
  int fd = askForInhibitor(bus);
  // The connection is not needed to hold the inhibitor.
  dbus_connection_close(bus);
  dbus_connection_unref(bus);
  if (fd < 0) return;
  // Deliberately never closed; a program started from here (the file manager)
  // must not inherit it and keep the PC awake after we end.
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

}  // namespace orbela::host::platform
