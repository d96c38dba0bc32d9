// Realistic data documents of a chosen size for benchmarks: customers,
// items, quotations, invoices and delivery notes with lines, payments, stock
// moves and audit entries, shaped like the web client's records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace orbela::bench {

struct GeneratedDoc {
  std::string json;
  std::string middleInvoiceId;  // an invoice near the middle of its list
  std::string middleInvoice;    // that invoice's exact text
};

// At least `targetBytes` long; the same seed gives the same document.
GeneratedDoc generateDocument(size_t targetBytes, uint32_t seed = 7);

}  // namespace orbela::bench
