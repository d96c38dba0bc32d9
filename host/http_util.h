// Small text helpers shared by the routes.
#pragma once

#include <string>
#include <string_view>

namespace orbela::host {

inline constexpr const char* kJsonType = "application/json; charset=utf-8";
inline constexpr const char* kHtmlType = "text/html; charset=utf-8";
inline constexpr const char* kTextType = "text/plain; charset=utf-8";

// Name of the stored version a save or patch wrote, and of the one a patch
// was merged into: a client that sees the latter equal to the version it
// last knew learns that no other write came in between.
inline constexpr const char* kRevisionHeader = "X-Orbela-Revision";
inline constexpr const char* kReplacedRevisionHeader = "X-Orbela-Replaced-Revision";
// Sent by a client: store this save or patch only into the version of that
// name (409 otherwise), so that a resend checked against one version never
// lands on a later one.
inline constexpr const char* kIfRevisionHeader = "X-Orbela-If-Revision";
// Sent by a client with a patch: the stored version its copy mirrors. The
// reply then says in kReplyFormHeader whether its body is the whole merged
// document ("whole") or only what changed since that version ("delta").
inline constexpr const char* kSinceRevisionHeader = "X-Orbela-Since-Revision";
inline constexpr const char* kReplyFormHeader = "X-Orbela-Reply-Form";
// Proof for a change of account secrets, as a URL-encoded form:
// "user=ID&password=PW" or "reset=CODE".
inline constexpr const char* kProofHeader = "X-Orbela-Proof";

std::string_view trim(std::string_view s);
bool startsWith(std::string_view s, std::string_view prefix);
bool equalsIgnoreCase(std::string_view a, std::string_view b);
// %XX decoding; '+' stays as it is (cookie values are not form-encoded).
std::string urlDecode(std::string_view s);
std::string urlEncode(std::string_view s);
// A JSON string literal (quotes included) for any UTF-8 text.
std::string jsonString(std::string_view s);

}  // namespace orbela::host
