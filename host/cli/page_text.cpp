/*
 * Prints a project's page to stdout as labelled rows, passing its text through TerminalText and
 * showing "(none)" for most empty values.
 */
#include "host/cli/page_text.h"

#include <cstdio>

#include "host/text/terminal_text.h"

void PrintPage(const ProjectPage& page) {
  std::printf("title        %s\n", TerminalText(page.title).c_str());
  std::printf("description  %s\n",
              page.description.IsEmpty() ? "(none)" : TerminalText(page.description).c_str());
  std::printf("site         %s\n",
              page.siteUrl.IsEmpty() ? "(none)" : TerminalText(page.siteUrl).c_str());
  // The image row appears just when a site address is set.
  if (!page.siteUrl.IsEmpty()) {
    std::printf("image        %s\n", page.shareImage.IsEmpty()
                                         ? "(the first track's cover)"
                                         : TerminalText(page.shareImage).c_str());
  }
  // The label is one space short of the column because each value, or "(none)", brings its own
  // leading space.
  std::printf("breakpoints ");
  if (page.breakpoints.empty()) std::printf(" (none)");
  for (int width : page.breakpoints) std::printf(" %d", width);
  std::printf("\npublish     ");
  if (page.publishRules.IsEmpty()) std::printf(" (none)");
  for (const CString& rule : page.publishRules) std::printf(" %s", TerminalText(rule).c_str());
  std::printf("\n");
}
