/*
 * Judges an id in one pass over its characters and fills ids into text by a plain search. The two
 * functions share no state and do not call each other, so the replacement inserts whatever id it
 * is given.
 */
#include "host/publish/element_id.h"

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsValidElementId(std::string_view id) {
  if (id.empty()) return false;
  if (IsDigit(id[0])) return false;
  // "#-" and "#-1" are no CSS selectors either.
  if (id[0] == '-' && (id.size() == 1 || IsDigit(id[1]))) return false;
  for (char c : id) {
    if (!IsAsciiLetter(c) && !IsDigit(c) && c != '-' && c != '_') return false;
  }
  return true;
}

std::string ReplaceIdPlaceholder(std::string_view text, std::string_view id) {
  static constexpr std::string_view kPlaceholder = "$ID$";
  std::string out;
  out.reserve(text.size());
  size_t from = 0;
  for (size_t at; (at = text.find(kPlaceholder, from)) != std::string_view::npos;) {
    out.append(text, from, at - from);
    out.append(id);
    // The search goes on behind the placeholder in the source text, so an id that itself contained
    // "$ID$" would not be expanded again.
    from = at + kPlaceholder.size();
  }
  out.append(text, from);
  return out;
}
