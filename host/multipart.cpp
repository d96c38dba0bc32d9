/*
 * Parses multipart/form-data bodies as they arrive. readMultipartForm pulls raw chunks from the
 * request and feeds them to a MultipartParser, which buffers them and walks a state machine:
 * preamble, delimiter, part headers, body, closing delimiter. Each header block adds a FormPart to
 * the caller's form, and body bytes go to the last part. That content is held in memory blocks
 * under a budget shared by all parts; past the budget, file parts move to an anonymous temporary
 * file. A false from any step aborts the read.
 */
#include "host/multipart.h"

#include <algorithm>
#include <map>

#include "host/http_util.h"

namespace orbela::host {

namespace {

constexpr const char* kMultipartType = "multipart/form-data";
// A header block longer than this fails the parse, whether it was found whole or is still growing.
constexpr size_t kMaxHeaderBlock = 16 * 1024;
constexpr size_t kMaxParts = 1000;
constexpr size_t kMaxBoundary = 200;
// Blanks allowed after a delimiter before its line ends.
constexpr size_t kMaxPadding = 256;
constexpr const char* kSpillPrefix = ".upload-";
constexpr const char* kSpillSuffix = ".tmp";
// Memory blocks are filled to 1 MiB each before a new one is started.
constexpr size_t kBlockSize = 1 << 20;

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Parameters of a header value such as `form-data; name="file"; filename="a.jpg"`,
// keys lower-cased, quoted values unquoted.
std::map<std::string, std::string> headerParams(std::string_view value) {
  std::map<std::string, std::string> params;
  // Parsing starts after the first ';', so the disposition type is skipped: `form-data;
  // name="file"; filename="a.jpg"` gives name → file and filename → a.jpg.
  size_t i = value.find(';');
  while (i != std::string_view::npos && i < value.size()) {
    ++i;
    size_t eq = value.find('=', i);
    if (eq == std::string_view::npos) break;
    std::string key = lower(trim(value.substr(i, eq - i)));
    size_t j = eq + 1;
    while (j < value.size() && (value[j] == ' ' || value[j] == '\t')) ++j;
    std::string v;
    if (j < value.size() && value[j] == '"') {
      for (++j; j < value.size() && value[j] != '"'; ++j) {
        // A backslash takes the next byte literally, so \" inside quotes yields a quote.
        if (value[j] == '\\' && j + 1 < value.size()) ++j;
        v.push_back(value[j]);
      }
      // Scanning resumes at the next ';' after the closing quote, so anything between them is
      // dropped.
      i = value.find(';', j);
    } else {
      size_t end = value.find(';', j);
      v = std::string(trim(value.substr(j, end == std::string_view::npos ? end : end - j)));
      i = end;
    }
    // emplace keeps the first value when a key repeats.
    params.emplace(std::move(key), std::move(v));
  }
  return params;
}

// RFC 5987 value: charset'language'percent-encoded text.
bool decodeExtendedValue(std::string_view v, std::string* out) {
  size_t a = v.find('\'');
  // Both quotes are required. UTF-8''a%20b.jpg gives charset utf-8 and "a b.jpg". The language
  // between the quotes is ignored, and the decoded bytes are not converted.
  size_t b = a == std::string_view::npos ? a : v.find('\'', a + 1);
  if (b == std::string_view::npos) return false;
  std::string charset = lower(v.substr(0, a));
  if (charset != "utf-8" && charset != "us-ascii") return false;
  *out = urlDecode(v.substr(b + 1));
  return true;
}

}  // namespace

void FormPart::append(std::string_view bytes) {
  while (!bytes.empty()) {
    // A new block starts when none exists or the last one is full. Its reservation is at least
    // 4096 bytes and at most one block.
    if (blocks.empty() || blocks.back().size() == kBlockSize) {
      blocks.emplace_back();
      blocks.back().reserve(std::min(kBlockSize, std::max(bytes.size(), size_t{4096})));
    }
    std::string& b = blocks.back();
    // Appending 1.5 MiB to an empty part fills one 1 MiB block and puts the remaining 0.5 MiB in a
    // second.
    size_t take = std::min(bytes.size(), kBlockSize - b.size());
    b.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
    memorySize += take;
  }
}

std::string FormPart::text() const {
  std::string out;
  for (const std::string& b : blocks) out += b;
  return out;
}

Status FormPart::copyTo(const store::ByteSink& sink) const {
  if (spilled) return file.copyTo(sink);
  for (const std::string& b : blocks) {
    // A sink that returns false stops the copy with an internal error.
    if (!sink(b)) return Status::internal("copy stopped");
  }
  return Status::ok();
}

const FormPart* MultipartForm::file(std::string_view field) const {
  for (const FormPart& p : parts) {
    // The first match wins; later parts of the same field are not returned.
    if (p.hasFilename && p.name == field) return &p;
  }
  return nullptr;
}

std::string MultipartForm::value(std::string_view field) const {
  for (const FormPart& p : parts) {
    if (!p.hasFilename && p.name == field) return p.text();
  }
  return {};
}

bool isMultipartForm(const httplib::Request& req) {
  // A prefix test, exact in case, so parameters after the type (such as the boundary) do not
  // affect it.
  return startsWith(req.get_header_value("Content-Type"), kMultipartType);
}

std::string multipartBoundary(std::string_view contentType) {
  auto params = headerParams(contentType);
  auto it = params.find("boundary");
  // A missing boundary, or one longer than kMaxBoundary, gives empty, which readMultipartForm
  // refuses.
  if (it == params.end() || it->second.size() > kMaxBoundary) return {};
  return it->second;
}

MultipartParser::MultipartParser(std::string boundary, const FormLimits& limits,
                                 MultipartForm* form)
    : delimiter_("\r\n--" + boundary), limits_(limits), form_(form) {
  // A body may open with the delimiter itself; a line break in front lets
  // one search find it there and after a preamble alike.
  buf_ = "\r\n";
}

void MultipartParser::consume(size_t n) { start_ += n; }

bool MultipartParser::feed(std::string_view bytes) {
  if (state_ == State::kDone) return true;  // the epilogue is ignored
  buf_.append(bytes);
  bool progressed = true;
  // Steps repeat while one makes progress, so one piece can carry several delimiters and parts.
  // The loop stops when a state needs more bytes.
  while (progressed && state_ != State::kDone) {
    progressed = false;
    if (!step(&progressed)) return false;
  }
  if (state_ == State::kDone) {
    buf_.clear();
    start_ = 0;
  } else {
    // Consumed bytes are erased once per feed rather than once per step, so each piece costs one
    // move of the leftover.
    buf_.erase(0, start_);
    start_ = 0;
  }
  return true;
}

bool MultipartParser::step(bool* progressed) {
  std::string_view p = pending();
  // With boundary "XY" the delimiter is "\r\n--XY", six bytes. Five unmatched bytes are therefore
  // held back in case the next piece completes a delimiter.
  const size_t keep = delimiter_.size() - 1;  // a delimiter may straddle two pieces
  switch (state_) {
    case State::kPreamble: {
      size_t pos = p.find(delimiter_);
      if (pos == std::string_view::npos) {
        // The preamble is discarded, except the last keep bytes.
        if (p.size() > keep) consume(p.size() - keep);
        return true;
      }
      consume(pos + delimiter_.size());
      state_ = State::kAfterDelimiter;
      *progressed = true;
      return true;
    }
    case State::kAfterDelimiter: {
      if (p.size() < 2) return true;
      // "--" right after a delimiter marks the closing one.
      if (p.substr(0, 2) == "--") {
        state_ = State::kDone;
        *progressed = true;
        return true;
      }
      size_t i = p.find_first_not_of(" \t");
      // Only blanks so far: wait for more, but fail once more than kMaxPadding of them pile up.
      if (i == std::string_view::npos) return p.size() <= kMaxPadding;
      if (p.size() < i + 2) return true;
      // Anything other than CRLF after the blanks makes the form malformed.
      if (p.substr(i, 2) != "\r\n") return false;
      consume(i + 2);
      state_ = State::kHeaders;
      *progressed = true;
      return true;
    }
    case State::kHeaders: {
      // A part without headers starts with CRLF at once. Otherwise the block ends at the first
      // blank line, whose four bytes are consumed after it.
      size_t end = p.substr(0, 2) == "\r\n" ? 0 : p.find("\r\n\r\n");
      if (end == std::string_view::npos) return p.size() <= kMaxHeaderBlock;
      if (end > kMaxHeaderBlock) return false;
      if (!startPart(p.substr(0, end))) return false;
      consume(end == 0 ? 2 : end + 4);
      state_ = State::kBody;
      *progressed = true;
      return true;
    }
    case State::kBody: {
      size_t pos = p.find(delimiter_);
      if (pos == std::string_view::npos) {
        if (p.size() > keep) {
          // Held-back bytes may still turn out to be data. The CRLF before a delimiter belongs to
          // the delimiter, so it never reaches the part's content.
          if (!appendToPart(p.substr(0, p.size() - keep))) return false;
          consume(p.size() - keep);
        }
        return true;
      }
      if (!appendToPart(p.substr(0, pos))) return false;
      consume(pos + delimiter_.size());
      state_ = State::kAfterDelimiter;
      *progressed = true;
      return true;
    }
    case State::kDone:
      return true;
  }
  return false;
}

bool MultipartParser::startPart(std::string_view block) {
  // Once kMaxParts parts are stored, any further part is refused.
  if (form_->parts.size() >= kMaxParts) return false;
  FormPart part;
  size_t pos = 0;
  while (pos < block.size()) {
    size_t end = block.find("\r\n", pos);
    if (end == std::string_view::npos) end = block.size();
    std::string_view line = block.substr(pos, end - pos);
    pos = end + 2;
    size_t colon = line.find(':');
    // Lines without a colon are skipped. Header names compare case-insensitively, and other
    // headers are ignored.
    if (colon == std::string_view::npos) continue;
    std::string_view name = trim(line.substr(0, colon));
    std::string_view value = trim(line.substr(colon + 1));
    if (equalsIgnoreCase(name, "Content-Type")) {
      part.contentType = std::string(value);
    } else if (equalsIgnoreCase(name, "Content-Disposition")) {
      auto params = headerParams(value);
      if (auto it = params.find("name"); it != params.end()) part.name = it->second;
      if (auto it = params.find("filename"); it != params.end()) part.filename = it->second;
      if (auto it = params.find("filename*"); it != params.end()) {
        std::string decoded;
        // filename* replaces filename only when its charset is utf-8 or us-ascii.
        if (decodeExtendedValue(it->second, &decoded)) part.filename = decoded;
      }
    }
  }
  // An empty filename, as in filename="", makes the part a value.
  part.hasFilename = !part.filename.empty();
  form_->parts.push_back(std::move(part));
  return true;
}

bool MultipartParser::appendToPart(std::string_view bytes) {
  if (bytes.empty()) return true;
  // startPart always runs before body bytes arrive, so the last part is the one being filled.
  FormPart& part = form_->parts.back();
  if (part.spilled) return part.file.write(bytes).isOk();
  // memoryUsed_ counts every in-memory part of the form, so the budget is shared across parts.
  if (memoryUsed_ + bytes.size() <= limits_.maxMemory) {
    part.append(bytes);
    memoryUsed_ += bytes.size();
    return true;
  }
  // Values never leave memory; a form whose values alone pass the budget is refused.
  if (!part.hasFilename) return false;
  if (!store::TempFile::create(limits_.spillDir, kSpillPrefix, kSpillSuffix, /*anonymous=*/true,
                               &part.file)) {
    return false;
  }
  for (const std::string& b : part.blocks) {
    if (!part.file.write(b)) return false;
  }
  memoryUsed_ -= part.memorySize;
  // Swapping with an empty vector releases the blocks' storage, not just their contents. The
  // subtraction above gives that budget back to later parts.
  std::vector<std::string>().swap(part.blocks);
  part.memorySize = 0;
  part.spilled = true;
  return part.file.write(bytes).isOk();
}

bool readMultipartForm(Exchange& ex, const FormLimits& limits, MultipartForm* form) {
  std::string contentType = ex.req.get_header_value("Content-Type");
  std::string boundary = multipartBoundary(contentType);
  // Without a content reader, a boundary or a multipart type nothing is read. The connection is
  // then closed rather than reused with the body unread.
  if (!ex.reader || boundary.empty() || !isMultipartForm(ex.req)) {
    ex.res.set_header("Connection", "close");
    return false;
  }
  MultipartParser parser(boundary, limits, form);
  size_t total = 0;
  bool ok = true;
  bool readOk = ex.readRaw([&](const char* data, size_t len) {
    // total counts the bytes handed over, whatever the transfer encoding; passing maxBody stops
    // the read.
    total += len;
    if (total > limits.maxBody || !parser.feed(std::string_view(data, len))) {
      ok = false;
      return false;  // the rest is never taken in
    }
    return true;
  });
  // A body that ends before the closing delimiter fails too.
  if (!ok || !readOk || !parser.complete()) {
    ex.res.set_header("Connection", "close");
    return false;
  }
  return true;
}

}  // namespace orbela::host
