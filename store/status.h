// A small result type that crosses module boundaries instead of exceptions.
#pragma once

#include <string>
#include <utility>

namespace orbela {

// What kind of failure happened; each route picks its reply's status from it.
enum class Code { kOk, kBadInput, kNotFound, kInternal };

class Status {
 public:
  Status() = default;
  static Status ok() { return Status(); }
  static Status badInput(std::string msg) { return Status(Code::kBadInput, std::move(msg)); }
  static Status notFound(std::string msg) { return Status(Code::kNotFound, std::move(msg)); }
  static Status internal(std::string msg) { return Status(Code::kInternal, std::move(msg)); }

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
