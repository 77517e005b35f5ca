#include "host/publish/page_template.h"

#include <gumbo.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include "host/publish/element_id.h"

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

}  // namespace

bool ParsePageTemplate(std::string text, PageTemplate& parsed, std::string& error) {
  parsed = PageTemplate{};
  parsed.text = std::move(text);
  const std::string& page = parsed.text;
  if (const size_t lf = page.find('\n');
      lf != std::string::npos && lf > 0 && page[lf - 1] == '\r') {
    parsed.lineEnd = "\r\n";
  }
  // A browser takes the mark for the encoding; the parser would take it for
  // text, which starts the body before the template's own head.
  const size_t skipped = page.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;  // nobody reads them
  const auto destroy = [&options](GumboOutput* output) { gumbo_destroy_output(&options, output); };
  const std::unique_ptr<GumboOutput, decltype(destroy)> output(
      gumbo_parse_with_options(&options, page.data() + skipped, page.size() - skipped), destroy);
  const char* const base = page.data();

  const GumboNode* head = nullptr;
  const GumboNode* body = nullptr;
  // Iterative: a deeply nested page must not exhaust the stack.
  std::vector<const GumboNode*> pending = {output->document};
  while (!pending.empty()) {
    const GumboNode* node = pending.back();
    pending.pop_back();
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
          parsed.elementIds.insert(id->value);
        }
        if (std::string key = HeadKeyOf(element); !key.empty()) {
          parsed.headKeys.insert(std::move(key));
        }
        children = &element.children;
        break;
      }
      case GUMBO_NODE_COMMENT: {
        const std::string_view comment = View(node->v.text.original_text);
        std::string id = MarkerId(comment);
        if (!id.empty()) {
          parsed.markers.push_back(
              {std::move(id), static_cast<size_t>(comment.data() - base), comment.size()});
        }
        break;
      }
      default:
        break;
    }
    if (children) {
      for (unsigned i = children->length; i > 0; --i) {
        pending.push_back(static_cast<const GumboNode*>(children->data[i - 1]));
      }
    }
  }
  if (!head || !body) {
    error = "has no body (a frame set has none): the players need one to stand in";
    return false;
  }
  // The parser ends the head at the token that ends it: its end tag, or the
  // first of the body's content, before which the head's lines still go
  // into the head.
  parsed.headEnd = skipped + head->v.element.end_pos.offset;
  const GumboElement& bodyElement = body->v.element;
  const GumboElement& html = output->root->v.element;
  if (EndTagNames(View(bodyElement.original_end_tag), "body")) {
    parsed.bodyEnd = skipped + bodyElement.end_pos.offset;
  } else if (EndTagNames(View(html.original_end_tag), "html")) {
    parsed.bodyEnd = skipped + html.end_pos.offset;
  } else {
    parsed.bodyEnd = page.size();
  }
  parsed.bodyEnd = std::max(parsed.bodyEnd, parsed.headEnd);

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
