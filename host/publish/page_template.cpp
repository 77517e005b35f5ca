#include "host/publish/page_template.h"

#include <gumbo.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "host/publish/element_id.h"
#include "host/publish/isolated_call.h"
#include "host/publish/template_encoding.h"
#include "host/publish/template_nesting.h"

namespace {

constexpr std::string_view kMarkerStart = "<!-- lumora:";
constexpr std::string_view kMarkerEnd = " -->";

std::string_view View(const GumboStringPiece& piece) {
  return piece.data ? std::string_view(piece.data, piece.length) : std::string_view();
}

// Whether an end tag's text ("</BODY >") closes the named element.
bool EndTagNames(std::string_view tag, std::string_view name) {
  if (tag.size() < name.size() + 3 || tag.substr(0, 2) != "</") return false;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = tag[2 + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != name[i]) return false;
  }
  const char after = tag[2 + name.size()];
  return after == '>' || after == '/' || after == ' ' || after == '\t' || after == '\n' ||
         after == '\r' || after == '\f';
}

// The id of a "<!-- lumora:ID -->" comment, else empty. Only a usable
// element id can be a player's (nor is anything else printed back).
std::string MarkerId(std::string_view comment) {
  if (comment.size() <= kMarkerStart.size() + kMarkerEnd.size() ||
      comment.substr(0, kMarkerStart.size()) != kMarkerStart ||
      comment.substr(comment.size() - kMarkerEnd.size()) != kMarkerEnd) {
    return {};
  }
  const std::string_view id =
      comment.substr(kMarkerStart.size(), comment.size() - kMarkerStart.size() - kMarkerEnd.size());
  return IsValidElementId(id) ? std::string(id) : std::string();
}

const char* const kByteOrderMark = "\xEF\xBB\xBF";

std::string AsciiLowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The key a head element of sharing cards or the feed link goes by (as
// share_card.h names them), or empty for any other element.
std::string HeadKeyOf(const GumboElement& element) {
  if (element.tag == GUMBO_TAG_META) {
    for (const char* name : {"property", "name"}) {
      if (const GumboAttribute* key = gumbo_get_attribute(&element.attributes, name)) {
        return AsciiLowered(key->value);
      }
    }
  }
  if (element.tag == GUMBO_TAG_LINK) {
    const GumboAttribute* rel = gumbo_get_attribute(&element.attributes, "rel");
    const GumboAttribute* type = gumbo_get_attribute(&element.attributes, "type");
    if (rel && type && AsciiLowered(rel->value).find("alternate") != std::string::npos &&
        AsciiLowered(type->value) == "application/rss+xml") {
      return "alternate rss";
    }
  }
  return {};
}

// The parser reads the page in a child process: it asserts on some pages
// (and would abort lumora), and however it fails, publish says so instead.
constexpr int kParseSeconds = 30;

// What the child gives back, as fields in this order, each written as its
// length in decimal, ":" and its bytes: "1" when the page has a head and a
// body, else "0"; where the head's content starts, where the head ends,
// where the body ends and the depth of the deepest element (decimal
// numbers, offsets into the text the parser was given); the number of
// markers and each one's id, start and size; the number of element ids and
// each id; the number of head keys (HeadKeyOf) and each key.
struct Places {
  bool found = false;
  size_t headStart = 0;
  size_t headEnd = 0;
  size_t bodyEnd = 0;
  size_t depth = 0;
  std::vector<TemplateMarker> markers;
  std::set<std::string> elementIds;
  std::set<std::string> headKeys;
};

void Put(std::string& out, std::string_view field) {
  out += std::to_string(field.size());
  out += ':';
  out += field;
}
void Put(std::string& out, size_t number) { Put(out, std::to_string(number)); }

bool Take(std::string_view& in, std::string& field) {
  const size_t colon = in.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon > 12) return false;
  size_t size = 0;
  for (char c : in.substr(0, colon)) {
    if (c < '0' || c > '9') return false;
    size = size * 10 + static_cast<size_t>(c - '0');
  }
  if (size > in.size() - colon - 1) return false;
  field.assign(in.substr(colon + 1, size));
  in.remove_prefix(colon + 1 + size);
  return true;
}
bool Take(std::string_view& in, size_t& number) {
  std::string field;
  if (!Take(in, field) || field.empty() || field.size() > 19) return false;
  number = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + static_cast<size_t>(c - '0');
  }
  return true;
}

std::string EncodePlaces(const Places& places) {
  std::string out;
  Put(out, places.found ? "1" : "0");
  for (size_t n : {places.headStart, places.headEnd, places.bodyEnd, places.depth}) Put(out, n);
  Put(out, places.markers.size());
  for (const TemplateMarker& marker : places.markers) {
    Put(out, marker.id);
    Put(out, marker.at);
    Put(out, marker.size);
  }
  Put(out, places.elementIds.size());
  for (const std::string& id : places.elementIds) Put(out, id);
  Put(out, places.headKeys.size());
  for (const std::string& key : places.headKeys) Put(out, key);
  return out;
}

bool DecodePlaces(std::string_view in, Places& places) {
  std::string found;
  size_t count = 0;
  if (!Take(in, found) || !Take(in, places.headStart) || !Take(in, places.headEnd) ||
      !Take(in, places.bodyEnd) || !Take(in, places.depth) || !Take(in, count)) {
    return false;
  }
  places.found = found == "1";
  for (; count > 0; --count) {
    TemplateMarker marker;
    if (!Take(in, marker.id) || !Take(in, marker.at) || !Take(in, marker.size)) return false;
    places.markers.push_back(std::move(marker));
  }
  if (!Take(in, count)) return false;
  for (std::string id; count > 0; --count) {
    if (!Take(in, id)) return false;
    places.elementIds.insert(id);
  }
  if (!Take(in, count)) return false;
  for (std::string key; count > 0; --count) {
    if (!Take(in, key)) return false;
    places.headKeys.insert(key);
  }
  return in.empty();
}

// Reads the page with the HTML5 parser. Offsets are into page.
Places FindPlaces(std::string_view page) {
  Places places;
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;  // nobody reads them
  // Never freed: the child that calls this ends when it returns, and the
  // parser frees a tree recursively.
  const GumboOutput* output = gumbo_parse_with_options(&options, page.data(), page.size());
  const char* const base = page.data();

  const GumboNode* head = nullptr;
  const GumboNode* body = nullptr;
  // Iterative: a deeply nested page must not exhaust the stack.
  std::vector<std::pair<const GumboNode*, size_t>> pending = {{output->document, 0}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    places.depth = std::max(places.depth, depth);
    const GumboVector* children = nullptr;
    switch (node->type) {
      case GUMBO_NODE_DOCUMENT:
        children = &node->v.document.children;
        break;
      case GUMBO_NODE_ELEMENT:
      case GUMBO_NODE_TEMPLATE: {
        const GumboElement& element = node->v.element;
        if (node->parent == output->root) {
          if (element.tag == GUMBO_TAG_HEAD && !head) head = node;
          if (element.tag == GUMBO_TAG_BODY && !body) body = node;
        }
        if (const GumboAttribute* id = gumbo_get_attribute(&element.attributes, "id")) {
          places.elementIds.insert(id->value);
        }
        if (std::string key = HeadKeyOf(element); !key.empty()) {
          places.headKeys.insert(std::move(key));
        }
        children = &element.children;
        break;
      }
      case GUMBO_NODE_COMMENT: {
        const std::string_view comment = View(node->v.text.original_text);
        std::string id = MarkerId(comment);
        if (!id.empty()) {
          places.markers.push_back(
              {std::move(id), static_cast<size_t>(comment.data() - base), comment.size()});
        }
        break;
      }
      default:
        break;
    }
    if (children) {
      for (unsigned i = children->length; i > 0; --i) {
        pending.push_back({static_cast<const GumboNode*>(children->data[i - 1]), depth + 1});
      }
    }
  }
  // html is at depth 1, body (or head) at 2: the count starts below them.
  places.depth = places.depth > 2 ? places.depth - 2 : 0;
  if (!head || !body) return places;
  places.found = true;
  const GumboElement& headElement = head->v.element;
  // An explicit head tag's content starts after it, an implied head's where
  // its first element (or, empty, the body) begins.
  places.headStart = headElement.start_pos.offset + headElement.original_tag.length;
  // The parser ends the head at the token that ends it: its end tag, or the
  // first of the body's content, before which the head's lines still go
  // into the head.
  places.headEnd = headElement.end_pos.offset;
  places.headStart = std::min(places.headStart, places.headEnd);
  const GumboElement& bodyElement = body->v.element;
  const GumboElement& html = output->root->v.element;
  if (EndTagNames(View(bodyElement.original_end_tag), "body")) {
    places.bodyEnd = bodyElement.end_pos.offset;
  } else if (EndTagNames(View(html.original_end_tag), "html")) {
    places.bodyEnd = html.end_pos.offset;
  } else {
    places.bodyEnd = page.size();
  }
  return places;
}

std::string NestingError(const std::string& text, size_t at) {
  const size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + at, '\n'));
  return "nests elements deeper than " + std::to_string(kMaxTemplateNesting) + " levels (line " +
         std::to_string(line) + "), where browsers stop nesting: a page needs far fewer";
}

}  // namespace

bool ParsePageTemplate(std::string bytes, PageTemplate& parsed, std::string& error) {
  parsed = PageTemplate{};
  DecodedTemplate decoded;
  if (!DecodeTemplate(bytes, decoded, error)) return false;
  bytes.clear();
  parsed.text = std::move(decoded.text);
  std::string& page = parsed.text;
  if (const size_t lf = page.find('\n');
      lf != std::string::npos && lf > 0 && page[lf - 1] == '\r') {
    parsed.lineEnd = "\r\n";
  }
  // A browser takes the mark for the encoding; the parser would take it for
  // text, which starts the body before the template's own head.
  const size_t skipped = page.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
  const std::string_view content = std::string_view(page).substr(skipped);
  // Refused before the parser sees it: its time grows with the depth.
  if (const TemplateNesting nesting = ScanNesting(content, kMaxTemplateNesting);
      nesting.depth > kMaxTemplateNesting) {
    error = NestingError(page, skipped + nesting.at);
    return false;
  }
  std::string result;
  std::string failure;
  Places places;
  if (!RunIsolated([content] { return EncodePlaces(FindPlaces(content)); }, kParseSeconds, result,
                   failure)) {
    error = "cannot be read: the HTML parser " + failure;
    return false;
  }
  if (!DecodePlaces(result, places)) {
    error = "cannot be read: the HTML parser gave no usable result";
    return false;
  }
  if (places.depth > kMaxTemplateNesting) {
    error = NestingError(page, page.size());
    return false;
  }
  if (!places.found) {
    error = "has no body (a frame set has none): the players need one to stand in";
    return false;
  }
  parsed.elementIds = std::move(places.elementIds);
  parsed.headKeys = std::move(places.headKeys);
  parsed.markers = std::move(places.markers);
  for (TemplateMarker& marker : parsed.markers) marker.at += skipped;
  parsed.headEnd = skipped + places.headEnd;
  parsed.bodyEnd = std::max(skipped + places.bodyEnd, parsed.headEnd);
  // The page is written in UTF-8: one that does not say so gets the
  // declaration first in its head.
  if (!decoded.declared) {
    size_t at = skipped + places.headStart;
    std::string meta = "<meta charset=\"utf-8\">";
    if (page.compare(at, parsed.lineEnd.size(), parsed.lineEnd) == 0) {
      at += parsed.lineEnd.size();
      meta += parsed.lineEnd;
    }
    page.insert(at, meta);
    for (TemplateMarker& marker : parsed.markers) {
      if (marker.at >= at) marker.at += meta.size();
    }
    if (parsed.headEnd >= at) parsed.headEnd += meta.size();
    if (parsed.bodyEnd >= at) parsed.bodyEnd += meta.size();
  }

  // The tree may hold nodes out of text order (content moved out of a table).
  std::sort(parsed.markers.begin(), parsed.markers.end(),
            [](const TemplateMarker& a, const TemplateMarker& b) { return a.at < b.at; });
  std::set<std::string> seen;
  for (const TemplateMarker& marker : parsed.markers) {
    if (!seen.insert(marker.id).second) {
      error = "has <!-- lumora:" + marker.id + " --> twice: a player stands in one place";
      return false;
    }
  }
  return true;
}

bool CheckTemplateIds(const PageTemplate& parsed, const std::vector<std::string>& ids,
                      std::string& error, std::vector<std::string>& warnings) {
  for (const std::string& id : ids) {
    if (parsed.elementIds.count(id)) {
      error = "already has an element with the id " + id +
              " of a player (a page published from this project?): give the template it was "
              "made from";
      return false;
    }
  }
  const std::set<std::string> players(ids.begin(), ids.end());
  for (const TemplateMarker& marker : parsed.markers) {
    if (!players.count(marker.id)) {
      warnings.push_back("has <!-- lumora:" + marker.id + " --> but the project has no player " +
                         marker.id + ": the comment stays as it is");
    }
  }
  return true;
}
