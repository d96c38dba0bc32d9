// multipart/form-data bodies read through the request's content reader with
// our own limits: the whole body is counted (whatever the transfer encoding),
// values and small files stay in memory up to a budget, and file parts beyond
// it go to anonymous temporary files. The HTTP library's own form parsing is
// never used, since it can buffer an unbounded body in memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "host/router.h"
#include "store/atomic_file.h"
#include "store/temp_file.h"

namespace orbela::host {

struct FormPart {
  std::string name;
  std::string filename;
  bool hasFilename = false;
  std::string contentType;
  // The content while in memory, in blocks, so that growing never copies
  // (and for a moment doubles) what is already held.
  std::vector<std::string> blocks;
  uint64_t memorySize = 0;
  store::TempFile file;  // the content of a spilled part
  bool spilled = false;

  uint64_t size() const { return spilled ? file.size() : memorySize; }
  // The whole content as one text (for values).
  std::string text() const;
  // Hands the whole content to `sink`, piece by piece.
  Status copyTo(const store::ByteSink& sink) const;
  void append(std::string_view bytes);
};

struct MultipartForm {
  std::vector<FormPart> parts;

  // The first file part (one with a file name) of that field; null if none.
  const FormPart* file(std::string_view field) const;
  // The first value (a part without a file name) of that field; empty if none.
  std::string value(std::string_view field) const;
};

struct FormLimits {
  size_t maxBody = 0;
  size_t maxMemory = 0;
  std::filesystem::path spillDir;
};

// True when the request says it carries a multipart form.
bool isMultipartForm(const httplib::Request& req);

// Reads and parses the whole form. False for a malformed form, a body over
// `maxBody`, or values over the memory budget; the connection is then closed
// after the reply, since the rest of the body stays unread.
bool readMultipartForm(Exchange& ex, const FormLimits& limits, MultipartForm* form);

// The parser on its own, fed piece by piece (exposed for tests).
class MultipartParser {
 public:
  MultipartParser(std::string boundary, const FormLimits& limits, MultipartForm* form);
  bool feed(std::string_view bytes);
  // True when the closing delimiter has been seen.
  bool complete() const { return state_ == State::kDone; }

 private:
  enum class State { kPreamble, kAfterDelimiter, kHeaders, kBody, kDone };

  bool step(bool* progressed);
  bool startPart(std::string_view headerBlock);
  bool appendToPart(std::string_view bytes);
  std::string_view pending() const { return std::string_view(buf_).substr(start_); }
  void consume(size_t n);

  std::string delimiter_;  // CRLF "--" boundary
  FormLimits limits_;
  MultipartForm* form_;
  State state_ = State::kPreamble;
  std::string buf_;
  size_t start_ = 0;
  size_t memoryUsed_ = 0;
};

// The boundary parameter of a multipart Content-Type; empty if missing.
std::string multipartBoundary(std::string_view contentType);

}  // namespace orbela::host
