// The page head's part of the player: the script tag that loads the published
// player script and the start-up call with the root selector.
#include "extension/corvane_extension.h"
#include "platform/text_helpers.h"

CString CCorvaneExtension::GetHeaderHtml() {
  // Where CopyFiles writes the script: the rule for the extension js.
  const CString sub = GetPublishSubFolder(u"x.js");
  // Deferred: the page is shown without waiting for the script, which still
  // runs before the start-up call's DOMContentLoaded.
  CString html = u"<script type=\"text/javascript\" defer src=\"";
  // Escaped like every attribute value, so that no folder can end it.
  if (!sub.IsEmpty()) html += HtmlEscape(sub) + u'/';
  html +=
      u"lumora.min.js\"></script>\r\n"
      u"<script type=\"text/javascript\">\r\n"
      u"document.addEventListener('DOMContentLoaded', function(event)\r\n"
      u"{\r\n"
      u"   lumora('#$ID$');\r\n"
      u"});\r\n"
      u"</script>\r\n";
  return html;
}

// The start-up call is already part of the head text.
CString CCorvaneExtension::GetDocumentReadyScript() { return CString(); }
