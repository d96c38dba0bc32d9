/*
 * Writes a ZIP archive strictly in order into a ByteSink. addEntry emits a local header with
 * zeroed sizes, streams the content through one raw-deflate z_stream that is reset for each entry,
 * then writes a data descriptor with the CRC and sizes, and keeps a Record for the entry. finish
 * then builds the central directory and end records from those Records. All output goes through
 * emit, which counts every byte in written_ so that Record offsets are archive positions, and
 * buffers it until flush hands it to the sink. A sink failure sticks in sinkFailed_ and stops
 * every later write.
 */
#include "store/zip_writer.h"

#include <algorithm>

namespace orbela::store {

namespace {

constexpr uint32_t kLocalHeaderSig = 0x04034b50;
constexpr uint32_t kDescriptorSig = 0x08074b50;
constexpr uint32_t kCentralSig = 0x02014b50;
constexpr uint32_t kEndSig = 0x06054b50;
constexpr uint32_t kEnd64Sig = 0x06064b50;
constexpr uint32_t kEnd64LocatorSig = 0x07064b50;
constexpr uint16_t kVersion20 = 20;
constexpr uint16_t kVersion45 = 45;  // ZIP64
constexpr uint16_t kFlagDescriptor = 0x0008;
constexpr uint16_t kFlagUtf8 = 0x0800;
constexpr uint16_t kMethodDeflate = 8;
constexpr uint16_t kZip64ExtraTag = 0x0001;
constexpr uint32_t kMax32 = 0xFFFFFFFFu;
constexpr uint16_t kMax16 = 0xFFFF;

// Output is buffered up to this many bytes before one sink call.
constexpr size_t kFlushAt = 256 * 1024;
constexpr size_t kDeflateChunk = 64 * 1024;
// zlib counts input in 32 bits.
constexpr size_t kMaxDeflateInput = size_t{1} << 30;

// Little-endian, as ZIP requires: put16(s, 0x1234) appends 0x34 then 0x12.
void put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& s, uint32_t v) {
  put16(s, static_cast<uint16_t>(v & 0xFFFF));
  put16(s, static_cast<uint16_t>(v >> 16));
}
void put64(std::string& s, uint64_t v) {
  put32(s, static_cast<uint32_t>(v & kMax32));
  put32(s, static_cast<uint32_t>(v >> 32));
}

uint16_t flagsFor(const std::string& name) {
  bool ascii = std::all_of(name.begin(), name.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  // Every entry sets the data-descriptor bit; a name with any byte of 0x80 or above also sets the
  // UTF-8 bit, so "a.txt" gives 0x0008 and a non-ASCII name gives 0x0808.
  return ascii ? kFlagDescriptor : kFlagDescriptor | kFlagUtf8;
}

}  // namespace

ZipStreamWriter::ZipStreamWriter(ByteSink sink, ZipWriterOptions options)
    : sink_(std::move(sink)), options_(options), deflated_(kDeflateChunk) {
  // Reserving one deflate chunk beyond the flush threshold means a chunk appended just below the
  // threshold needs no reallocation.
  out_.reserve(kFlushAt + kDeflateChunk);
  // Raw deflate (negative window bits): the ZIP records carry the checksums.
  zsReady_ =
      deflateInit2(&zs_, options_.level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
}

ZipStreamWriter::~ZipStreamWriter() {
  // deflateEnd is called only on a stream whose init succeeded; a failed init also makes every
  // addEntry fail.
  if (zsReady_) deflateEnd(&zs_);
}

bool ZipStreamWriter::emit(std::string_view bytes) {
  if (sinkFailed_) return false;
  out_.append(bytes);
  // written_ counts bytes when they are buffered, not when they are sent, so it gives the offset
  // the next byte will have in the archive.
  written_ += bytes.size();
  // Returns false once the sink has failed, either earlier or in the flush triggered here.
  return out_.size() < kFlushAt || flush();
}

bool ZipStreamWriter::flush() {
  if (sinkFailed_) return false;
  // The buffer is dropped even when the sink refuses it, since nothing more will be written after
  // that.
  if (!out_.empty() && !sink_(out_)) sinkFailed_ = true;
  out_.clear();
  return !sinkFailed_;
}

bool ZipStreamWriter::deflateInto(const char* data, size_t len, int mode) {
  do {
    // Input is fed in slices of at most 1 GiB, and only the last slice gets the caller's mode: 2.5
    // GiB goes in as 1 GiB and 1 GiB with Z_NO_FLUSH, then 0.5 GiB with the requested mode.
    size_t take = std::min(len, kMaxDeflateInput);
    zs_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    zs_.avail_in = static_cast<uInt>(take);
    int flushMode = take < len ? Z_NO_FLUSH : mode;
    int rc = Z_OK;
    do {
      zs_.next_out = reinterpret_cast<Bytef*>(deflated_.data());
      zs_.avail_out = static_cast<uInt>(deflated_.size());
      rc = deflate(&zs_, flushMode);
      if (rc == Z_STREAM_ERROR) return false;
      size_t have = deflated_.size() - zs_.avail_out;
      // Counted before emit so the descriptor's compressed size matches what deflate produced.
      entryCompressed_ += have;
      if (have > 0 && !emit(std::string_view(deflated_.data(), have))) return false;
    } while (zs_.avail_out == 0 || (flushMode == Z_FINISH && rc != Z_STREAM_END));
    data += take;
    len -= take;
  } while (len > 0);
  return true;
}

void ZipStreamWriter::writeLocalHeader(const std::string& name) {
  std::string h;
  put32(h, kLocalHeaderSig);
  put16(h, kVersion20);
  put16(h, flagsFor(name));
  put16(h, kMethodDeflate);
  put16(h, 0);  // time: entries carry none
  put16(h, 0);  // date
  put32(h, 0);  // checksum and sizes follow in the data descriptor
  put32(h, 0);
  put32(h, 0);
  // addEntry has already refused names longer than 0xFFFF bytes, so this cast does not truncate.
  put16(h, static_cast<uint16_t>(name.size()));
  put16(h, 0);
  h += name;
  emit(h);
}

void ZipStreamWriter::writeDescriptor(const Record& r) {
  std::string d;
  put32(d, kDescriptorSig);
  put32(d, r.crc);
  // The same test as bigSizes in writeCentralEntry, so the descriptor and the ZIP64 extra field
  // agree; with the default threshold a size of exactly 0xFFFFFFFF already takes 64-bit fields,
  // since that value serves as the marker.
  if (r.compressed >= options_.zip64From || r.size >= options_.zip64From) {
    put64(d, r.compressed);
    put64(d, r.size);
  } else {
    put32(d, static_cast<uint32_t>(r.compressed));
    put32(d, static_cast<uint32_t>(r.size));
  }
  emit(d);
}

void ZipStreamWriter::writeCentralEntry(const Record& r) {
  bool bigSizes = r.compressed >= options_.zip64From || r.size >= options_.zip64From;
  bool bigOffset = r.offset >= options_.zip64From;
  std::string extra;
  if (bigSizes || bigOffset) {
    std::string values;
    if (bigSizes) {
      // In the ZIP64 extra field the uncompressed size comes before the compressed one, and the
      // offset follows, only for the values that overflowed.
      put64(values, r.size);
      put64(values, r.compressed);
    }
    if (bigOffset) put64(values, r.offset);
    put16(extra, kZip64ExtraTag);
    put16(extra, static_cast<uint16_t>(values.size()));
    extra += values;
  }
  // Version 45 is claimed only when a ZIP64 extra field is present.
  uint16_t version = extra.empty() ? kVersion20 : kVersion45;
  std::string c;
  put32(c, kCentralSig);
  put16(c, version);  // made by: MS-DOS host, so no Unix permissions are implied
  put16(c, version);
  put16(c, flagsFor(r.name));
  put16(c, kMethodDeflate);
  put16(c, 0);
  put16(c, 0);
  put32(c, r.crc);
  put32(c, bigSizes ? kMax32 : static_cast<uint32_t>(r.compressed));
  put32(c, bigSizes ? kMax32 : static_cast<uint32_t>(r.size));
  put16(c, static_cast<uint16_t>(r.name.size()));
  put16(c, static_cast<uint16_t>(extra.size()));
  put16(c, 0);  // comment
  put16(c, 0);  // disk
  put16(c, 0);  // internal attributes
  put32(c, 0);  // external attributes
  // A value replaced by kMax32 tells readers to take it from the extra field.
  put32(c, bigOffset ? kMax32 : static_cast<uint32_t>(r.offset));
  c += r.name;
  c += extra;
  emit(c);
}

Status ZipStreamWriter::addEntry(std::string_view name, const ContentWriter& content) {
  if (!zsReady_) return Status::internal("zip: deflate unavailable");
  if (finished_ || sinkFailed_) return Status::internal("zip: write failed");
  if (name.empty() || name.size() > kMax16) return Status::internal("zip: bad entry name");
  // The entry's offset is taken before its local header is written, which is where the central
  // directory must point.
  Record r{std::string(name), 0, 0, 0, written_};
  writeLocalHeader(r.name);
  // Resetting reuses the stream's allocation and starts each entry as an independent deflate
  // stream.
  deflateReset(&zs_);
  entryCompressed_ = 0;
  bool deflateOk = true;
  Status contentStatus = content([&](std::string_view piece) {
    // Once deflating fails, further pieces are refused, which tells the content writer to stop.
    if (!deflateOk) return false;
    // The CRC starts at 0 and runs over the uncompressed pieces in order, matching what a reader
    // will check after inflating.
    r.crc = static_cast<uint32_t>(
        crc32_z(r.crc, reinterpret_cast<const Bytef*>(piece.data()), piece.size()));
    r.size += piece.size();
    deflateOk = deflateInto(piece.data(), piece.size(), Z_NO_FLUSH);
    return deflateOk;
  });
  // The entry is closed in every case, so the archive stays readable.
  if (!deflateInto(nullptr, 0, Z_FINISH)) deflateOk = false;
  r.compressed = entryCompressed_;
  writeDescriptor(r);
  // The record is kept even for a failed entry, so the central directory lists every entry that
  // has a local header.
  records_.push_back(std::move(r));
  // A write or deflate failure is reported ahead of the content writer's own status.
  if (sinkFailed_ || !deflateOk) return Status::internal("zip: write failed");
  return contentStatus;
}

Status ZipStreamWriter::addEntry(std::string_view name, std::string_view bytes) {
  return addEntry(name, [bytes](const ByteSink& sink) {
    return sink(bytes) ? Status::ok() : Status::internal("zip: write failed");
  });
}

Status ZipStreamWriter::finish() {
  if (finished_ || sinkFailed_) return Status::internal("zip: write failed");
  finished_ = true;
  // The central directory starts right after the last descriptor.
  uint64_t cdOffset = written_;
  for (const Record& r : records_) writeCentralEntry(r);
  uint64_t cdSize = written_ - cdOffset;
  uint64_t count = records_.size();
  // ZIP64 end records are added when the entry count reaches 0xFFFF or the directory's size or
  // offset reaches the threshold; the plain end record then carries only markers.
  bool zip64 = count >= kMax16 || cdSize >= options_.zip64From || cdOffset >= options_.zip64From;
  std::string e;
  if (zip64) {
    // The ZIP64 end record's own offset, which the locator written right after it points to.
    uint64_t end64Offset = written_;
    put32(e, kEnd64Sig);
    put64(e, 44);  // size of the rest of this record
    put16(e, kVersion45);
    put16(e, kVersion45);
    put32(e, 0);
    put32(e, 0);
    put64(e, count);
    put64(e, count);
    put64(e, cdSize);
    put64(e, cdOffset);
    put32(e, kEnd64LocatorSig);
    put32(e, 0);
    put64(e, end64Offset);
    put32(e, 1);
  }
  put32(e, kEndSig);
  put16(e, 0);
  put16(e, 0);
  put16(e, zip64 ? kMax16 : static_cast<uint16_t>(count));
  put16(e, zip64 ? kMax16 : static_cast<uint16_t>(count));
  put32(e, zip64 ? kMax32 : static_cast<uint32_t>(cdSize));
  put32(e, zip64 ? kMax32 : static_cast<uint32_t>(cdOffset));
  put16(e, 0);  // no comment
  emit(e);
  // The final flush sends whatever is still buffered; without it a small archive would never reach
  // the sink.
  if (!flush()) return Status::internal("zip: write failed");
  return Status::ok();
}

}  // namespace orbela::store
