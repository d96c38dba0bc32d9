// A small result type that crosses module boundaries instead of exceptions.
#pragma once

#include <string>
#include <utility>

namespace orbela {

// What kind of failure happened; the host turns it into an HTTP status in one place.
enum class Code { kOk, kBadInput, kNotFound, kConflict, kInternal, kForbidden };

class Status {
 public:
  Status() = default;
  static Status ok() { return Status(); }
  static Status badInput(std::string msg) { return Status(Code::kBadInput, std::move(msg)); }
  static Status notFound(std::string msg) { return Status(Code::kNotFound, std::move(msg)); }
  // The request was made for a state that has changed since; asking again may help.
  static Status conflict(std::string msg) { return Status(Code::kConflict, std::move(msg)); }
  static Status internal(std::string msg) { return Status(Code::kInternal, std::move(msg)); }
  static Status forbidden(std::string msg) { return Status(Code::kForbidden, std::move(msg)); }

  bool isOk() const { return code_ == Code::kOk; }
  explicit operator bool() const { return isOk(); }
  Code code() const { return code_; }
  const std::string& message() const { return message_; }

 private:
  Status(Code code, std::string msg) : code_(code), message_(std::move(msg)) {}
  Code code_ = Code::kOk;
  std::string message_;
};

}  // namespace orbela
