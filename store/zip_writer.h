// A ZIP archive written front to back into a byte sink: every entry deflated
// and followed by a data descriptor, so nothing is ever sought back to and the
// archive can go straight to a socket. Memory stays at a few buffers whatever
// the entries' sizes; ZIP64 records appear only where sizes or offsets need them.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/atomic_file.h"
#include "store/status.h"

namespace orbela::store {

struct ZipWriterOptions {
  int level = Z_DEFAULT_COMPRESSION;
  // Sizes and offsets from this value on use ZIP64 records (lowered by tests).
  uint64_t zip64From = 0xFFFFFFFFu;
};

class ZipStreamWriter {
 public:
  explicit ZipStreamWriter(ByteSink sink, ZipWriterOptions options = {});
  ZipStreamWriter(const ZipStreamWriter&) = delete;
  ZipStreamWriter& operator=(const ZipStreamWriter&) = delete;
  ~ZipStreamWriter();

  // Adds one entry (no time stamp). The content writer's own failure still
  // leaves a complete entry of what it wrote and is returned; a failing sink
  // fails this and every later call.
  Status addEntry(std::string_view name, const ContentWriter& content);
  Status addEntry(std::string_view name, std::string_view bytes);
  // Writes the central directory.
  Status finish();
  // True once the sink refused a write; nothing more can be added then.
  bool failed() const { return sinkFailed_; }

 private:
  struct Record {
    std::string name;
    uint32_t crc;
    uint64_t compressed, size, offset;
  };

  bool emit(std::string_view bytes);
  bool flush();
  bool deflateInto(const char* data, size_t len, int flush);
  void writeLocalHeader(const std::string& name);
  void writeDescriptor(const Record& r);
  void writeCentralEntry(const Record& r);

  ByteSink sink_;
  ZipWriterOptions options_;
  z_stream zs_{};
  bool zsReady_ = false;
  std::string out_;  // buffered output, flushed to the sink when full
  std::vector<char> deflated_;
  uint64_t written_ = 0;
  uint64_t entryCompressed_ = 0;
  bool sinkFailed_ = false;
  bool finished_ = false;
  std::vector<Record> records_;
};

}  // namespace orbela::store
