// How deep an HTML parser nests the elements of a page, found by one pass
// over its text before the parser sees it. The parser takes time that grows
// with the depth for each tag, and frees its tree recursively; a page nested
// 100,000 deep would stall a publish for minutes or overflow the stack.
//
// The pass follows the parser's tree builder as far as its stack of open
// elements goes: which tags are void, which hold raw text, the end tags a
// new start tag implies (a <p>, <li>, <td> left open), the tables' implied
// rows and bodies, the formatting elements opened again after a misnested
// end tag (the adoption agency), and foreign (SVG, MathML) elements that
// close themselves. The tree can be deeper than that stack where the parser
// drops an element from the stack's middle and keeps its children (a form
// ended early, a misnested bold), at most about twice; the depth of the
// parser's own tree is checked again after it has read the page.
#pragma once

#include <cstddef>
#include <string_view>

// Browsers stop nesting at this depth; a real page needs a few dozen levels.
constexpr size_t kMaxTemplateNesting = 512;

struct TemplateNesting {
  size_t depth = 0;  // of the deepest element, html and body not counted
  size_t at = 0;     // where the start tag that went past the limit starts
};

// The nesting of text's elements. The pass stops at the first element that
// goes past limit, with depth limit + 1.
TemplateNesting ScanNesting(std::string_view text, size_t limit);
