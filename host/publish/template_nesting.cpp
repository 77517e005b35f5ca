#include "host/publish/template_nesting.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/publish/html_tokens.h"

namespace {

using Names = std::unordered_set<std::string_view>;

const Names kVoid = {"area",  "base",  "basefont", "bgsound", "br",    "col",    "embed",
                     "frame", "hr",    "image",    "img",     "input", "keygen", "link",
                     "meta",  "param", "source",   "track",   "wbr"};
const Names kFormatting = {"a",    "b", "big",   "code",   "em",     "font", "i",
                           "nobr", "s", "small", "strike", "strong", "tt",   "u"};
// The elements the parser treats as blocks of their own: an end tag of
// another name never closes one.
const Names kSpecial = {
    "address",    "applet",   "area",   "article", "aside",     "base",     "basefont", "bgsound",
    "blockquote", "body",     "br",     "button",  "caption",   "center",   "col",      "colgroup",
    "dd",         "details",  "dir",    "div",     "dl",        "dt",       "embed",    "fieldset",
    "figcaption", "figure",   "footer", "form",    "frame",     "frameset", "h1",       "h2",
    "h3",         "h4",       "h5",     "h6",      "head",      "header",   "hgroup",   "hr",
    "html",       "iframe",   "img",    "input",   "keygen",    "li",       "link",     "listing",
    "main",       "marquee",  "menu",   "meta",    "nav",       "noembed",  "noframes", "noscript",
    "object",     "ol",       "p",      "param",   "plaintext", "pre",      "script",   "search",
    "section",    "select",   "source", "style",   "summary",   "table",    "tbody",    "td",
    "template",   "textarea", "tfoot",  "th",      "thead",     "title",    "tr",       "track",
    "ul",         "wbr",      "xmp"};
// Start tags that end an open <p> first.
const Names kClosesP = {
    "address", "article", "aside",    "blockquote", "center",    "details", "dialog",  "dir",
    "div",     "dl",      "fieldset", "figcaption", "figure",    "footer",  "header",  "hgroup",
    "main",    "menu",    "nav",      "ol",         "p",         "search",  "section", "summary",
    "ul",      "h1",      "h2",       "h3",         "h4",        "h5",      "h6",      "pre",
    "listing", "form",    "hr",       "xmp",        "plaintext", "li",      "dd",      "dt"};
// End tags that close their element, and all inside it, when it is in scope.
const Names kBlockEnd = {"address",    "article", "aside",  "blockquote", "button", "center",
                         "details",    "dialog",  "dir",    "div",        "dl",     "fieldset",
                         "figcaption", "figure",  "footer", "header",     "hgroup", "listing",
                         "main",       "menu",    "nav",    "ol",         "pre",    "search",
                         "section",    "summary", "ul",     "form"};
const Names kScopeBoundary = {"applet", "caption", "html",   "table",   "td",
                              "th",     "marquee", "object", "template"};
// In SVG and MathML, the elements whose content is HTML again.
const Names kMathIntegrationPoint = {"mi", "mo", "mn", "ms", "mtext", "annotation-xml"};
const Names kSvgIntegrationPoint = {"foreignobject", "desc", "title"};
// HTML start tags that end foreign content.
const Names kBreakout = {
    "b",      "big",  "blockquote", "body",  "br",   "center", "code",    "dd",   "div",
    "dl",     "dt",   "em",         "embed", "h1",   "h2",     "h3",      "h4",   "h5",
    "h6",     "head", "hr",         "i",     "img",  "li",     "listing", "menu", "meta",
    "nobr",   "ol",   "p",          "pre",   "ruby", "s",      "small",   "span", "strong",
    "strike", "sub",  "sup",        "table", "tt",   "u",      "ul",      "var"};
const Names kImpliedEnd = {"dd", "dt", "li", "optgroup", "option", "p", "rb", "rp", "rt", "rtc"};
const Names kRawText = {"style", "xmp", "iframe", "noembed", "noframes", "title", "textarea"};
// Start tags that open no element where this pass looks (the parser merges
// or ignores a second html, head or body; frame sets are refused later).
const Names kNoElement = {"html", "head", "body", "frameset"};
const Names kTablePart = {"caption", "table", "tbody", "tfoot", "thead", "tr", "td", "th"};
const Names kBelowTable = {"tbody", "thead", "tfoot", "caption", "colgroup"};
const Names kNoReconstruct = {"table",   "tbody",    "thead",    "tfoot", "tr",  "td", "th",
                              "caption", "colgroup", "template", "rb",    "rtc", "rp", "rt"};

bool Heading(std::string_view name) {
  return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
}

class Scanner {
 public:
  Scanner(std::string_view text, size_t limit) : text_(text), limit_(limit) {}

  TemplateNesting Run() {
    size_t i = 0;
    const size_t n = text_.size();
    while (i < n) {
      const size_t lt = text_.find('<', i);
      if (lt != i) {
        tokenAt_ = i;
        Text();
      }
      if (lt == std::string_view::npos || failed_) break;
      i = lt;
      tokenAt_ = i;
      const char next = i + 1 < n ? text_[i + 1] : '\0';
      if (next == '!') {
        if (text_.compare(i, 4, "<!--") == 0) {
          i = HtmlCommentEnd(text_, i + 4);
        } else if (InForeign() && text_.compare(i, 9, "<![CDATA[") == 0) {
          Text();
          const size_t end = text_.find("]]>", i + 9);
          i = end == std::string_view::npos ? n : end + 3;
        } else {
          i = AfterNext(text_, '>', i + 2);
        }
      } else if (next == '?') {
        i = AfterNext(text_, '>', i + 2);
      } else if (next == '/') {
        const char first = i + 2 < n ? text_[i + 2] : '\0';
        if (AsciiLetter(first)) {
          HtmlTag tag = ReadHtmlTag(text_, i + 2);
          if (tag.end > n) break;  // a tag cut off by the end is no tag
          EndTag(tag.name);
          i = tag.end;
        } else if (first == '>') {
          i += 3;
        } else {
          i = AfterNext(text_, '>', i + 2);
        }
      } else if (AsciiLetter(next)) {
        HtmlTag tag = ReadHtmlTag(text_, i + 1);
        if (tag.end > n) break;
        textOpened_ = false;
        if (!StartTag(tag)) break;
        i = tag.end;
        if (textOpened_ && tag.name == "plaintext") break;
        if (textOpened_) {
          i = tag.name == "script" ? ScriptEnd(text_, i) : RawTextEnd(text_, i, tag.name);
        }
      } else {
        Text();
        i += 1;
      }
      if (failed_) break;
    }
    return {failed_ ? limit_ + 1 : deepest_, failed_ ? tokenAt_ : 0};
  }

 private:
  struct Open {
    std::string name;
    uint64_t id;
    bool foreign;
    bool svg = false;     // of a foreign element: SVG, else MathML
    bool marker = false;  // a cell's or caption's marker goes when it closes
  };
  struct Formatting {  // an entry of the list of active formatting elements
    std::string name;  // empty for a marker
    std::string_view attrs;
    uint64_t id;  // of its element while open; 0 for a marker
  };

  // --- The stack of open elements ---

  bool Push(std::string name, bool foreign, bool marker = false, bool svg = false) {
    if (stack_.size() >= limit_) {
      failed_ = true;
      return false;
    }
    if (!foreign) ++counts_[name];
    stack_.push_back({std::move(name), ++lastId_, foreign, svg, marker});
    if (marker) active_.push_back({"", {}, 0});
    open_.insert(lastId_);
    deepest_ = std::max(deepest_, stack_.size());
    return true;
  }
  // A cell or caption takes what was opened in it out of the list when it
  // closes, however it closes (as the parser does).
  void Pop() {
    const bool marker = stack_.back().marker;
    Erase(stack_.size() - 1);
    if (marker) ClearToMarker();
  }
  // Takes one element out of the stack, wherever it stands.
  void Erase(size_t k) {
    if (!stack_[k].foreign) --counts_[stack_[k].name];
    open_.erase(stack_[k].id);
    stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(k));
  }
  // How many HTML elements of the name are open: most tags need not look
  // through the stack.
  size_t Count(const std::string& name) const {
    const auto found = counts_.find(name);
    return found == counts_.end() ? 0 : found->second;
  }
  bool TopIs(std::string_view name) const {
    return !stack_.empty() && !stack_.back().foreign && stack_.back().name == name;
  }
  static bool IntegrationPoint(const Open& e) {
    return e.foreign && (e.svg ? kSvgIntegrationPoint : kMathIntegrationPoint).count(e.name) > 0;
  }
  bool Special(const Open& e) const {
    return e.foreign ? IntegrationPoint(e) : kSpecial.count(e.name) > 0;
  }
  bool Boundary(const Open& e) const {
    return e.foreign ? IntegrationPoint(e) : kScopeBoundary.count(e.name) > 0;
  }
  bool InSelect() const {
    if (!Count("select")) return false;
    for (size_t k = stack_.size(); k-- > 0;) {
      if (!stack_[k].foreign && stack_[k].name == "select") return true;
      if (!stack_[k].foreign && stack_[k].name == "template") return false;
    }
    return false;
  }
  bool SelectInTable() const {
    const size_t select = StackIndexOfName("select");
    for (size_t k = select; k-- > 0;) {
      if (!stack_[k].foreign && stack_[k].name == "table") return true;
    }
    return false;
  }
  // Whether the parser reads tokens as in a table, not in a cell: what it
  // put before the table (foster parented) changes nothing.
  bool InTableMode() const {
    static const Names kRow = {"table", "tbody", "thead", "tfoot", "tr"};
    static const Names kElsewhere = {"td", "th", "caption", "select", "template", "colgroup"};
    for (size_t k = stack_.size(); k-- > 0;) {
      if (stack_[k].foreign) continue;
      if (kRow.count(stack_[k].name)) return true;
      if (kElsewhere.count(stack_[k].name)) return false;
    }
    return false;
  }
  bool InForeign() const {
    return !stack_.empty() && stack_.back().foreign && !IntegrationPoint(stack_.back());
  }
  // Whether an element named name is open with no boundary above it; extra
  // names more boundaries (the button, list item and table scopes).
  bool InScope(const std::string& name, const Names& extra = {}, bool tableScope = false) const {
    if (!Count(name)) return false;
    for (size_t k = stack_.size(); k-- > 0;) {
      const Open& e = stack_[k];
      if (!e.foreign && e.name == name) return true;
      if (tableScope ? !e.foreign && (e.name == "table" || e.name == "template")
                     : Boundary(e) || (!e.foreign && extra.count(e.name))) {
        return false;
      }
    }
    return false;
  }
  bool InStack(const std::string& name) const { return Count(name) > 0; }
  void PopUntil(std::string_view name) {
    while (!stack_.empty()) {
      const bool last = !stack_.back().foreign && stack_.back().name == name;
      Pop();
      if (last) return;
    }
  }
  size_t StackIndexOfName(std::string_view name) const {
    for (size_t k = stack_.size(); k-- > 0;) {
      if (!stack_[k].foreign && stack_[k].name == name) return k;
    }
    return std::string_view::npos;
  }
  size_t StackIndex(uint64_t id) const {
    for (size_t k = stack_.size(); k-- > 0;) {
      if (stack_[k].id == id) return k;
    }
    return std::string_view::npos;
  }

  // --- The list of active formatting elements ---

  void ClearToMarker() {
    while (!active_.empty()) {
      const bool marker = active_.back().id == 0;
      active_.pop_back();
      if (marker) return;
    }
  }
  size_t ActiveIndex(uint64_t id) const {
    for (size_t k = active_.size(); k-- > 0;) {
      if (active_[k].id == id) return k;
    }
    return std::string_view::npos;
  }
  // Formatting elements closed by another element's end are opened again
  // before the next text or element.
  bool Reconstruct() {
    if (active_.empty() || active_.back().id == 0 || open_.count(active_.back().id)) return true;
    size_t k = active_.size() - 1;
    while (k > 0 && active_[k - 1].id != 0 && !open_.count(active_[k - 1].id)) --k;
    for (; k < active_.size(); ++k) {
      if (!Push(active_[k].name, false)) return false;
      active_[k].id = lastId_;
    }
    return true;
  }
  bool PushFormatting(const HtmlTag& tag) {
    // At most three alike since the last marker: the earliest goes.
    size_t alike = 0;
    size_t earliest = 0;
    for (size_t k = active_.size(); k-- > 0 && active_[k].id != 0;) {
      if (active_[k].name == tag.name && active_[k].attrs == tag.attrs) {
        ++alike;
        earliest = k;
      }
    }
    if (alike >= 3) active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(earliest));
    if (!Push(tag.name, false)) return false;
    active_.push_back({tag.name, tag.attrs, lastId_});
    return true;
  }

  // The end tag of a formatting element: the adoption agency, as far as it
  // changes the stack and the list.
  void EndFormatting(const std::string& name) {
    if (TopIs(name) && ActiveIndex(stack_.back().id) == std::string_view::npos) {
      Pop();
      return;
    }
    for (int outer = 0; outer < 8; ++outer) {
      size_t entry = std::string_view::npos;
      for (size_t k = active_.size(); k-- > 0 && active_[k].id != 0;) {
        if (active_[k].name == name) {
          entry = k;
          break;
        }
      }
      if (entry == std::string_view::npos) return AnyOtherEndTag(name);
      const uint64_t formattingId = active_[entry].id;
      const size_t at = StackIndex(formattingId);
      if (at == std::string_view::npos) {
        active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(entry));
        return;
      }
      for (size_t k = at + 1; k < stack_.size(); ++k) {
        if (Boundary(stack_[k])) return;  // not in scope
      }
      size_t furthest = at + 1;
      while (furthest < stack_.size() && !Special(stack_[furthest])) ++furthest;
      if (furthest == stack_.size()) {
        while (stack_.size() > at) Pop();
        active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(entry));
        return;
      }
      const uint64_t furthestId = stack_[furthest].id;
      uint64_t lastNode = furthestId;
      size_t bookmark = entry;
      size_t node = furthest;
      for (int inner = 1;; ++inner) {
        --node;
        if (stack_[node].id == formattingId) break;
        // The parser goes three elements up at most, leaving those above.
        if (inner > 3) break;
        const size_t nodeEntry = ActiveIndex(stack_[node].id);
        if (nodeEntry == std::string_view::npos) {
          Erase(node);
          continue;
        }
        // The node is made again, under the same name.
        open_.erase(stack_[node].id);
        stack_[node].id = active_[nodeEntry].id = ++lastId_;
        open_.insert(lastId_);
        if (lastNode == furthestId) bookmark = nodeEntry + 1;
        lastNode = lastId_;
      }
      // The formatting element is made again inside the furthest block.
      Formatting again = active_[entry];
      again.id = ++lastId_;
      active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(entry));
      if (entry < bookmark) --bookmark;
      active_.insert(active_.begin() + static_cast<std::ptrdiff_t>(bookmark), again);
      Erase(StackIndex(formattingId));
      stack_.insert(stack_.begin() + static_cast<std::ptrdiff_t>(StackIndex(furthestId)) + 1,
                    {again.name, again.id, false});
      open_.insert(again.id);
      ++counts_[again.name];
    }
  }

  void AnyOtherEndTag(std::string_view name) {
    for (size_t k = stack_.size(); k-- > 0;) {
      const Open& e = stack_[k];
      if (!e.foreign && e.name == name) {
        while (stack_.size() > k) Pop();
        return;
      }
      if (Special(e)) return;
    }
  }

  // --- Tokens ---

  void Text() {
    if (!InForeign()) Reconstruct();
  }

  bool Breaks(const HtmlTag& tag) const {
    if (tag.name != "font") return kBreakout.count(tag.name) > 0;
    std::string attrs;
    for (char c : tag.attrs) attrs += LowerAscii(c);
    return attrs.find("color") != std::string::npos || attrs.find("face") != std::string::npos ||
           attrs.find("size") != std::string::npos;
  }

  // A cell or row being opened ends the open cell, and what was opened in
  // it.
  void CloseCell() {
    if (InScope("td", {}, true) || InScope("th", {}, true)) {
      while (!stack_.empty() && !TopIs("td") && !TopIs("th")) Pop();
      Pop();
    }
  }
  void PopWhileNot(const Names& names) {
    while (!stack_.empty() && (stack_.back().foreign || !names.count(stack_.back().name))) Pop();
  }

  bool StartTag(const HtmlTag& tag) {
    const std::string& name = tag.name;
    if (InForeign()) {
      // Content of a foreign element is of its own kind.
      if (!Breaks(tag)) return tag.selfClosing || Push(name, true, false, stack_.back().svg);
      while (InForeign()) Pop();
    }
    if (InSelect()) {
      // Inside a select the parser keeps options and groups alone.
      if (name == "option" || name == "optgroup" || name == "hr") {
        if (TopIs("option")) Pop();
        if (name != "option" && TopIs("optgroup")) Pop();
        return name == "hr" || Push(name, false);
      }
      if (name == "select") {
        PopUntil("select");
        return true;
      }
      if (name == "input" || name == "keygen" || name == "textarea" ||
          (kTablePart.count(name) && SelectInTable())) {
        PopUntil("select");
      } else if (name != "script" && name != "template") {
        return true;
      }
    }
    if (kNoElement.count(name)) return true;
    // While a form is open, or one was left without its end tag, the parser
    // ignores a form in it.
    if (name == "form" && !InStack("template")) {
      if (formOpen_) return true;
      formOpen_ = true;
    }
    // A table in a table (not in its cells) ends the first.
    if (name == "table" && InTableMode()) PopUntil("table");
    if (name == "svg" || name == "math") {
      return Reconstruct() && (tag.selfClosing || Push(name, true, false, name == "svg"));
    }
    if (name == "li" || name == "dd" || name == "dt") {
      for (size_t k = stack_.size(); k-- > 0;) {
        const Open& e = stack_[k];
        const bool same =
            !e.foreign && (name == "li" ? e.name == "li" : e.name == "dd" || e.name == "dt");
        if (same) {
          while (stack_.size() > k) Pop();
          break;
        }
        if (Special(e) && e.name != "address" && e.name != "div" && e.name != "p") break;
      }
    }
    if (kClosesP.count(name) && InScope("p", {"button"})) PopUntil("p");
    if (Heading(name) && !stack_.empty() && !stack_.back().foreign && Heading(stack_.back().name)) {
      Pop();
    }
    if (name == "button" && InScope("button")) PopUntil("button");
    if (name == "a") {
      for (size_t k = active_.size(); k-- > 0 && active_[k].id != 0;) {
        if (active_[k].name == "a") {
          const uint64_t id = active_[k].id;
          EndFormatting("a");
          if (const size_t left = ActiveIndex(id); left != std::string_view::npos) {
            active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(left));
          }
          break;
        }
      }
    }
    if (name == "nobr" && InScope("nobr")) {
      if (!Reconstruct()) return false;
      EndFormatting("nobr");
    }
    if (name == "option" && TopIs("option")) Pop();
    if (name == "optgroup") {
      if (TopIs("option")) Pop();
      if (TopIs("optgroup")) Pop();
    }
    if ((name == "rb" || name == "rtc" || name == "rp" || name == "rt") && InScope("ruby")) {
      while (!stack_.empty() && !stack_.back().foreign && kImpliedEnd.count(stack_.back().name) &&
             !((name == "rp" || name == "rt") && stack_.back().name == "rtc")) {
        Pop();
      }
    }
    // Tables: a row or cell outside one is ignored; inside one it closes the
    // open cell and gets the body and row it implies.
    const bool cell = name == "td" || name == "th";
    if (cell || name == "tr" || name == "col" || kBelowTable.count(name)) {
      if (InScope("caption", {}, true)) {
        PopUntil("caption");
      }
      if (!InScope("table", {}, true) && !TopIs("template")) return true;
      CloseCell();
      if (kBelowTable.count(name) || name == "col") {
        PopWhileNot({"table", "template"});
        if (name == "col") return true;
      } else {
        PopWhileNot(cell ? Names{"tr", "table", "tbody", "thead", "tfoot", "template"}
                         : Names{"table", "tbody", "thead", "tfoot", "template"});
        // (In a template the parser may imply fewer.)
        if ((TopIs("table") || TopIs("template")) && !Push("tbody", false)) return false;
        if (cell && !TopIs("tr") && !Push("tr", false)) return false;
      }
    }
    if (!kClosesP.count(name) && !kNoReconstruct.count(name) && !Reconstruct()) return false;
    if (kVoid.count(name)) return true;
    if (kRawText.count(name) || name == "script" || name == "plaintext") {
      // Open only while its text lasts.
      textOpened_ = true;
      if (stack_.size() >= limit_) failed_ = true;
      deepest_ = std::max(deepest_, stack_.size() + 1);
      return !failed_;
    }
    if (kFormatting.count(name)) return PushFormatting(tag);
    if (name == "applet" || name == "marquee" || name == "object" || name == "template") {
      if (!Push(name, false)) return false;
      active_.push_back({"", {}, 0});  // taken out by its own end tag alone
      return true;
    }
    return Push(name, false, cell || name == "caption");
  }

  void EndTag(const std::string& name) {
    // In foreign content an end tag closes the foreign element of its name.
    for (size_t k = stack_.size(); k-- > 0 && stack_[k].foreign;) {
      if (stack_[k].name == name) {
        while (stack_.size() > k) Pop();
        return;
      }
    }
    if (InSelect() && name != "select" && name != "option" && name != "optgroup" &&
        name != "template" && !(kTablePart.count(name) && SelectInTable())) {
      return;
    }
    if (kNoElement.count(name)) return;
    if (name == "br") {
      Reconstruct();
    } else if (name == "form") {
      // The form alone leaves the stack; what was opened in it stays open.
      // (In a template the parser keeps it open.)
      if (!InStack("template")) formOpen_ = false;
      if (!InStack("template") && InScope("form")) {
        const size_t k = StackIndexOfName("form");
        Erase(k);
      }
    } else if (name == "p" || kBlockEnd.count(name)) {
      if (InScope(name, name == "p" ? Names{"button"} : Names{})) PopUntil(name);
    } else if (kFormatting.count(name)) {
      EndFormatting(name);
    } else if (name == "li") {
      if (InScope("li", {"ol", "ul"})) PopUntil("li");
    } else if (name == "dd" || name == "dt") {
      if (InScope(name)) PopUntil(name);
    } else if (Heading(name)) {
      if (InScope("h1") || InScope("h2") || InScope("h3") || InScope("h4") || InScope("h5") ||
          InScope("h6")) {
        while (!stack_.empty()) {
          const bool heading = !stack_.back().foreign && Heading(stack_.back().name);
          Pop();
          if (heading) break;
        }
      }
    } else if (name == "template") {
      if (InStack("template")) {
        PopUntil(name);
        ClearToMarker();
      }
    } else if (name == "applet" || name == "marquee" || name == "object" || name == "td" ||
               name == "th" || name == "caption") {
      // The parser looks for these in table scope, as for a cell.
      if (InScope(name, {}, true)) {
        PopUntil(name);
        if (name != "td" && name != "th" && name != "caption") ClearToMarker();
      }
    } else if (name == "table" || name == "tbody" || name == "thead" || name == "tfoot" ||
               name == "tr" || name == "colgroup") {
      if (InScope(name, {}, true)) PopUntil(name);
    } else if (name == "select") {
      if (InScope("select")) PopUntil("select");
    } else if (name == "option" || name == "optgroup") {
      // Only the open option (or group) itself, as inside a select.
      if (name == "optgroup" && TopIs("option") && stack_.size() > 1 &&
          stack_[stack_.size() - 2].name == "optgroup") {
        Pop();
      }
      if (TopIs(name)) Pop();
    } else {
      AnyOtherEndTag(name);
    }
  }

  std::string_view text_;
  size_t limit_;
  size_t tokenAt_ = 0;
  bool textOpened_ = false;  // the last start tag opened raw text
  bool formOpen_ = false;    // the parser's form element pointer is set
  size_t deepest_ = 0;
  bool failed_ = false;  // an element went past the limit, at tokenAt_
  uint64_t lastId_ = 0;
  std::vector<Open> stack_;
  std::unordered_set<uint64_t> open_;               // ids of the elements on the stack
  std::unordered_map<std::string, size_t> counts_;  // of the HTML elements on it
  std::vector<Formatting> active_;
};

}  // namespace

TemplateNesting ScanNesting(std::string_view text, size_t limit) {
  return Scanner(text, limit).Run();
}
