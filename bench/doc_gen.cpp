/*
 * Builds a JSON document of at least a requested size from records generated by a seeded
 * pseudo-random source, so equal seeds give equal bytes. Each loop round adds a quote, an invoice
 * and a delivery note for one customer, then one payment, two stock moves and three audit entries
 * that all point at the invoice just added. A new customer is added every 20 rounds and a new item
 * every 10. Collections hold their records as comma-joined text plus ids and spans, so the final
 * pass only wraps them in arrays behind a fixed header, and the middle invoice can be cut out byte
 * for byte.
 */
#include "bench/doc_gen.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

namespace orbela::bench {

namespace {

class Random {
 public:
  // The whole sequence depends only on the seed.
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t next() {  // splitmix64
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // n must be positive; the result lies in 0 to n-1.
  int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
  template <typename T, size_t N>
  const T& pick(const std::array<T, N>& list) { return list[below(N)]; }

 private:
  uint64_t state_;
};

constexpr std::array<std::string_view, 8> kProducts = {
    "LEDビジョン P3.9 屋外用", "LEDビジョン P2.5 屋内用", "カラオケ機器 JOYSOUND MAX GO",
    "防犯カメラ 4K ドーム型", "ネットワークレコーダー 8ch", "セルフオーダー端末 10インチ",
    "設置工事費", "保守点検費（年間）"};
constexpr std::array<std::string_view, 5> kUnits = {"台", "式", "枚", "本", "回"};
constexpr std::array<std::string_view, 6> kTowns = {"東京都渋谷区神宮前", "大阪府大阪市北区梅田",
                                                    "愛知県名古屋市中区栄", "福岡県福岡市博多区",
                                                    "北海道札幌市中央区", "神奈川県横浜市西区"};
constexpr std::array<std::string_view, 4> kActions = {"invoice.save", "quote.save",
                                                      "payment.add", "delivery.save"};

// The prefix, an underscore and nine characters from the 36-character alphabet; for example, the
// prefix "c" gives an 11-character id.
std::string id(Random& random, std::string_view prefix) {
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string text(prefix);
  text.push_back('_');
  for (int i = 0; i < 9; ++i) text.push_back(kDigits[random.below(36)]);
  return text;
}

// Years 2023 to 2025, months 1 to 12 and days 1 to 28, so every date exists in every month.
std::string date(Random& random) {
  char text[16];
  std::snprintf(text, sizeof text, "20%02d-%02d-%02d", 23 + random.below(3), 1 + random.below(12),
                1 + random.below(28));
  return text;
}

// A date followed by a time with milliseconds and a Z suffix.
std::string stamp(Random& random) {
  char text[40];
  std::snprintf(text, sizeof text, "%sT%02d:%02d:%02d.%03dZ", date(random).c_str(), random.below(24),
                random.below(60), random.below(60), random.below(1000));
  return text;
}

// Formats with printf rules into a 1024-byte buffer and appends as many bytes as snprintf reports,
// so each piece passed here is kept well under that size.
void append(std::string& out, const char* format, auto... values) {
  char buffer[1024];
  const int length = std::snprintf(buffer, sizeof buffer, format, values...);
  out.append(buffer, static_cast<size_t>(length));
}

// One collection being filled: its records joined by commas.
struct Collection {
  explicit Collection(std::string_view collectionName) : name(collectionName) {}
  std::string_view name;
  std::string text;
  std::vector<std::string> ids;
  // The offset and length of each record, without its separating comma. Records of 100 and 80
  // bytes give (0,100) and (101,80).
  std::vector<std::pair<size_t, size_t>> spans;  // each record's place in `text`
  void add(std::string recordId, const std::string& record) {
    // A comma goes before every record but the first, which keeps text a valid array body.
    if (!text.empty()) text.push_back(',');
    spans.emplace_back(text.size(), record.size());
    text.append(record);
    ids.push_back(std::move(recordId));
  }
};

// n is the customer's ordinal, which the name and email reuse.
std::string customer(Random& random, const std::string& recordId, int n) {
  std::string out;
  append(out,
         R"({"id":"%s","name":"株式会社サンプル商事%d","kana":"サンプルショウジ","honor":"御中",)"
         R"("zip":"150-%04d","address":"%s%d-%d-%d","tel":"03-%04d-%04d","email":"info%d@example.jp",)"
         R"("note":"","createdAt":"%s"})",
         recordId.c_str(), n, random.below(10000), std::string(random.pick(kTowns)).c_str(),
         1 + random.below(9), 1 + random.below(30), 1 + random.below(20), random.below(10000),
         random.below(10000), n, stamp(random).c_str());
  return out;
}

std::string item(Random& random, const std::string& recordId) {
  // Prices are multiples of 1000 from 5000 to 304000. Cost is three quarters with integer
  // division, so 5000 gives 3750.
  const int price = 1000 * (5 + random.below(300));
  std::string out;
  append(out,
         R"({"id":"%s","name":"%s","cat":"LEDビジョン","unit":"%s","price":%d,"cost":%d,)"
         R"("stock":%d,"minStock":2,"note":""})",
         recordId.c_str(), std::string(random.pick(kProducts)).c_str(),
         std::string(random.pick(kUnits)).c_str(), price, price * 3 / 4, random.below(50));
  return out;
}

std::string salesDocument(Random& random, const std::string& recordId, char prefix, int n,
                          const std::string& customerId, const std::vector<std::string>& items) {
  std::string lines;
  long long sub = 0;
  // One to six lines per document.
  const int count = 1 + random.below(6);
  for (int i = 0; i < count; ++i) {
    const int qty = 1 + random.below(5);
    const int price = 1000 * (5 + random.below(300));
    // Summed in long long; a single line is at most 5 × 304000.
    sub += static_cast<long long>(qty) * price;
    if (!lines.empty()) lines.push_back(',');
    append(lines,
           R"({"id":"%s","itemId":"%s","name":"%s","qty":%d,"unit":"%s","price":%d,"rate":10})",
           id(random, "ln").c_str(), items[random.below(static_cast<int>(items.size()))].c_str(),
           std::string(random.pick(kProducts)).c_str(), qty,
           std::string(random.pick(kUnits)).c_str(), price);
  }
  const std::string created = stamp(random);
  std::string out;
  // The number combines the prefix letter, 2024, a month from n and a sequence from n; n = 25 with
  // 'B' gives "B202402-025".
  append(out, R"({"id":"%s","no":"%c%04d%02d-%03d","customerId":"%s","date":"%s","due":"%s",)",
         recordId.c_str(), prefix, 2024, 1 + n % 12, n % 1000, customerId.c_str(),
         date(random).c_str(), date(random).c_str());
  out.append(R"("status":"sent","lines":[)").append(lines).append("],");
  append(out,
         R"("subject":"店舗設備一式","note":"納期はご相談ください。\n振込手数料はご負担ください。",)"
         R"("totals":{"sub":%lld,"tax":%lld,"total":%lld},"createdAt":"%s","updatedAt":"%s"})",
         sub, sub / 10, sub + sub / 10, created.c_str(), created.c_str());
  return out;
}

}  // namespace

GeneratedDoc generateDocument(size_t targetBytes, uint32_t seed) {
  Random random(seed);
  Collection customers{"customers"}, items{"items"}, quotes{"quotes"}, invoices{"invoices"},
      deliveries{"deliveries"}, payments{"payments"}, stockMoves{"stockMoves"},
      auditLog{"auditLog"};
  Collection* all[] = {&customers, &items,    &quotes,     &invoices,
                       &deliveries, &payments, &stockMoves, &auditLog};
  // Counts only the collected record text, not the header or array wrappers.
  auto total = [&] {
    size_t size = 0;
    for (const Collection* c : all) size += c->text.size();
    return size;
  };
  // Stops once record text alone reaches the target, so the finished JSON, with its header and
  // wrappers, is at least that long.
  for (int n = 0; total() < targetBytes; ++n) {
    // Round 0 adds a customer, so the pick below always has one to choose.
    if (n % 20 == 0) {
      const std::string recordId = id(random, "c");
      customers.add(recordId, customer(random, recordId, n / 20));
    }
    if (n % 10 == 0) {
      const std::string recordId = id(random, "it");
      items.add(recordId, item(random, recordId));
    }
    const std::string& customerId = customers.ids[random.below(static_cast<int>(customers.ids.size()))];
    const std::pair<Collection*, char> documents[] = {{&quotes, 'Q'}, {&invoices, 'B'}, {&deliveries, 'N'}};
    for (auto [collection, prefix] : documents) {
      // OR-ing 0x20 lowers the ASCII capital, so the ids start "q_", "b_" and "n_".
      const std::string recordId = id(random, std::string(1, static_cast<char>(prefix | 0x20)));
      collection->add(recordId, salesDocument(random, recordId, prefix, n, customerId, items.ids));
    }
    std::string record;
    const std::string paymentId = id(random, "p");
    // invoices.ids.back() is the invoice added earlier in this round.
    append(record, R"({"id":"%s","invoiceId":"%s","date":"%s","amount":%d,"method":"振込","note":""})",
           paymentId.c_str(), invoices.ids.back().c_str(), date(random).c_str(),
           1000 * random.below(500));
    payments.add(paymentId, record);
    for (int i = 0; i < 2; ++i) {
      const std::string moveId = id(random, "sm");
      record.clear();
      append(record, R"({"id":"%s","itemId":"%s","qty":-%d,"type":"out","ref":"%s","date":"%s","note":""})",
             moveId.c_str(), items.ids[random.below(static_cast<int>(items.ids.size()))].c_str(),
             1 + random.below(5), invoices.ids.back().c_str(), date(random).c_str());
      stockMoves.add(moveId, record);
    }
    for (int i = 0; i < 3; ++i) {
      const std::string entryId = id(random, "al");
      record.clear();
      append(record,
             R"({"id":"%s","at":"%s","user":"u_admin","action":"%s","target":"%s","detail":"請求書 B2024-%03d を保存しました"})",
             entryId.c_str(), stamp(random).c_str(), std::string(random.pick(kActions)).c_str(),
             invoices.ids.back().c_str(), n % 1000);
      auditLog.add(entryId, record);
    }
  }

  GeneratedDoc doc;
  std::string& out = doc.json;
  // 4096 bytes of headroom for the header, the collection names and the closing members.
  out.reserve(total() + 4096);
  out.append(R"({"v":1,"company":{"name":"ORBELA株式会社","enName":"ORBELA Co., Ltd.","rep":"山田 太郎",)"
             R"("zip":"150-0001","address":"東京都渋谷区神宮前1-2-3","tel":"03-1234-5678",)"
             R"("regNo":"T1234567890123","rounding":"floor","quoteDays":30,"dueDays":30,"seal":true},)"
             R"("meta":{"updatedAt":"2024-06-01T00:00:00.000Z","lastBackup":"","lang":"ja"},)"
             R"("cats":{"item":["LEDビジョン","カラオケ","防犯カメラ"],"equip":["LED"],"unit":["台","式"]},)"
             R"("chart":[{"code":"111","name":"普通預金","type":"asset","side":"debit"}])");
  // Each collection becomes ,"name":[records] in the order of all.
  for (const Collection* c : all) {
    out.append(",\"").append(c->name).append("\":[").append(c->text).append("]");
  }
  // The remaining collections are empty arrays, and this closes the top-level object.
  out.append(R"(,"receipts":[],"equipment":[],"users":[],"purchases":[],"suppliers":[],"journal":[],"bank":[]})");

  // Seven invoices, for example, give index 3.
  const size_t middle = invoices.ids.size() / 2;
  doc.middleInvoiceId = invoices.ids[middle];
  // The span yields the record exactly as it appears in the JSON, without neighbouring commas.
  doc.middleInvoice = invoices.text.substr(invoices.spans[middle].first, invoices.spans[middle].second);
  return doc;
}

}  // namespace orbela::bench
