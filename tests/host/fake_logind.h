// A private message bus with a stand-in for the login manager, so that the
// keep-awake request can be watched: the stand-in answers Inhibit with the
// write end of a pipe and keeps the read end, which sees end-of-file once
// every copy of the handed-out descriptor is closed.
#pragma once

#include <dbus/dbus.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace orbela::testing {

inline constexpr const char* kDbusDaemon = "/usr/bin/dbus-daemon";

class FakeLogind {
 public:
  struct Request {
    std::string what, who, why, mode;
  };

  // `grant` false: every Inhibit call is refused with an error.
  FakeLogind(const std::filesystem::path& dir, bool grant) : grant_(grant) {
    std::filesystem::path socket = dir / "system_bus_socket";
    address_ = "unix:path=" + socket.string();
    std::filesystem::path conf = dir / "bus.conf";
    std::ofstream(conf)
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
           "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">"
           "<busconfig><listen>"
        << address_
        << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
           "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
           "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>";
    std::string confArg = "--config-file=" + conf.string();
    char* argv[] = {const_cast<char*>(kDbusDaemon), confArg.data(), const_cast<char*>("--nofork"),
                    nullptr};
    // Its complaints about fd limits it may not raise are noise here.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    int rc = ::posix_spawn(&daemon_, kDbusDaemon, &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (rc != 0) {
      daemon_ = -1;
      return;
    }
    for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!connect()) return;
    thread_ = std::thread([this] { serve(); });
  }

  ~FakeLogind() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (conn_) {
      dbus_connection_close(conn_);
      dbus_connection_unref(conn_);
    }
    if (daemon_ > 0) {
      ::kill(daemon_, SIGTERM);
      int status = 0;
      ::waitpid(daemon_, &status, 0);
    }
    for (int fd : held_) ::close(fd);
  }

  bool ready() const { return thread_.joinable(); }
  const std::string& address() const { return address_; }

  std::vector<Request> requests() {
    std::lock_guard<std::mutex> g(mu_);
    return requests_;
  }

  // True while some process still holds the last inhibitor handed out.
  bool inhibitorHeld() {
    std::lock_guard<std::mutex> g(mu_);
    if (held_.empty()) return false;
    pollfd p{held_.back(), POLLIN, 0};
    return ::poll(&p, 1, 0) == 0;
  }

 private:
  bool connect() {
    DBusError err;
    dbus_error_init(&err);
    conn_ = dbus_connection_open_private(address_.c_str(), &err);
    if (conn_ && dbus_bus_register(conn_, &err)) {
      dbus_connection_set_exit_on_disconnect(conn_, false);
      int r =
          dbus_bus_request_name(conn_, "org.freedesktop.login1", DBUS_NAME_FLAG_DO_NOT_QUEUE, &err);
      dbus_error_free(&err);
      return r == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
    }
    dbus_error_free(&err);
    return false;
  }

  void serve() {
    while (!stop_ && dbus_connection_read_write(conn_, 50)) {
      while (DBusMessage* msg = dbus_connection_pop_message(conn_)) {
        if (dbus_message_is_method_call(msg, "org.freedesktop.login1.Manager", "Inhibit")) {
          answer(msg);
        }
        dbus_message_unref(msg);
      }
    }
  }

  void answer(DBusMessage* call) {
    const char *what = "", *who = "", *why = "", *mode = "";
    dbus_message_get_args(call, nullptr, DBUS_TYPE_STRING, &what, DBUS_TYPE_STRING, &who,
                          DBUS_TYPE_STRING, &why, DBUS_TYPE_STRING, &mode, DBUS_TYPE_INVALID);
    DBusMessage* reply = nullptr;
    {
      std::lock_guard<std::mutex> g(mu_);
      requests_.push_back({what, who, why, mode});
      int p[2];
      if (grant_ && ::pipe2(p, O_CLOEXEC) == 0) {
        reply = dbus_message_new_method_return(call);
        dbus_message_append_args(reply, DBUS_TYPE_UNIX_FD, &p[1], DBUS_TYPE_INVALID);
        ::close(p[1]);  // the message carries its own copy
        held_.push_back(p[0]);
      } else {
        reply = dbus_message_new_error(call, "org.freedesktop.DBus.Error.AccessDenied", "refused");
      }
    }
    dbus_connection_send(conn_, reply, nullptr);
    dbus_connection_flush(conn_);
    dbus_message_unref(reply);
  }

  bool grant_;
  std::string address_;
  pid_t daemon_ = -1;
  DBusConnection* conn_ = nullptr;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mu_;
  std::vector<Request> requests_;
  std::vector<int> held_;  // read ends of the handed-out pipes
};

}  // namespace orbela::testing
