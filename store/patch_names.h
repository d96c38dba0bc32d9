// The fixed names a patch may touch: the synchronised collections and the
// keys whose values travel whole. The web client keeps the same two lists.
#pragma once

#include <array>
#include <string_view>

namespace orbela::store {

inline constexpr std::array<std::string_view, 15> kSyncedCollections = {
    "quotes",   "invoices", "deliveries", "receipts",   "equipment",
    "customers", "items",   "payments",   "users",      "stockMoves",
    "purchases", "suppliers", "journal",  "auditLog",   "bank"};

inline constexpr std::array<std::string_view, 5> kWholeValueKeys = {
    "company", "prefs", "meta", "cats", "chart"};

// The member of the document that carries the change stamp.
inline constexpr std::string_view kMetaKey = "meta";
inline constexpr std::string_view kStampKey = "updatedAt";

bool isSyncedCollection(std::string_view name);
bool isWholeValueKey(std::string_view key);

}  // namespace orbela::store
