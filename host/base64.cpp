/*
 * Decodes base64 through a 256-entry table built at compile time. The table maps each byte to its
 * 6-bit value or to a pad, skip or invalid marker. base64Decode gathers four values at a time into
 * 24 bits and writes up to three bytes from them.
 */
#include "host/base64.h"

#include <array>
#include <cstdint>

namespace orbela::host {

namespace {

constexpr int kInvalid = -1;
constexpr int kPad = -2;
constexpr int kSkip = -3;

constexpr std::array<int, 256> makeTable() {
  std::array<int, 256> t{};
  for (int& v : t) v = kInvalid;
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = i;
  t['='] = kPad;
  t['\r'] = kSkip;
  t['\n'] = kSkip;
  return t;
}

constexpr std::array<int, 256> kTable = makeTable();

}  // namespace

bool base64Decode(std::string_view text, std::string* out) {
  out->clear();
  out->reserve(text.size() / 4 * 3);
  int quad[4];
  int filled = 0;
  int padding = 0;
  for (unsigned char c : text) {
    int v = kTable[c];
    if (v == kSkip) continue;
    if (v == kInvalid) return false;
    if (v == kPad) {
      // Padding only closes the last group, after at least two symbols.
      if (filled < 2) return false;
      ++padding;
      quad[filled++] = 0;
    } else {
      if (padding > 0) return false;
      quad[filled++] = v;
    }
    if (filled == 4) {
      // Example: "QQ==" gives the values 16, 16, 0 and 0. So n is 16<<18 | 16<<12 = 4259840, and
      // only n>>16 = 65 is written, because two pads leave one byte.
      uint32_t n = (quad[0] << 18) | (quad[1] << 12) | (quad[2] << 6) | quad[3];
      out->push_back(static_cast<char>(n >> 16));
      if (padding < 2) out->push_back(static_cast<char>((n >> 8) & 0xFF));
      if (padding < 1) out->push_back(static_cast<char>(n & 0xFF));
      filled = 0;
      if (padding > 0) padding = 3;  // nothing may follow a padded group
    }
  }
  return filled == 0;
}

}  // namespace orbela::host
