// The parts of a publication that run beside the main thread: the font
// lookup, the composing of the page and the copy.
#pragma once

#include <functional>
#include <future>
#include <string>
#include <vector>

#include "host/cli/font_folders.h"
#include "host/publish/page_writer.h"
#include "host/publish/publish_plan.h"
#include "host/publish/publish_steps.h"
#include "host/text/options.h"

struct FontLookup {
  FontFolders folders;
  std::string error;
  bool ok = false;
};

struct ComposedPage {
  std::vector<PublishedPlayer> players;
  std::string stylesheet;
};

// Three parts of a publication run beside the main thread, each because it
// would otherwise be waited for: asking fontconfig takes as long as the rest
// of a re-publication, so it runs while the project is read and planned; the
// markup reads only the file names of the references, so the objects compose
// the page (once the fonts are known) while the plan looks at the files; and
// the copy needs the plan alone, so it runs while the objects finish the
// page, which is written last, once the files are in place.
class CPublishInParallel {
 public:
  // parsed must outlive the lookup.
  void LookUpFonts(const ParsedArgs& parsed);
  const FontLookup& Fonts() const { return fonts_.get(); }

  // compose runs once the fonts are found; without them the page is empty.
  void Compose(std::function<ComposedPage()> compose) {
    composing_ = std::async(std::launch::async, [this, compose = std::move(compose)] {
      return Fonts().ok ? compose() : ComposedPage();
    });
  }
  ComposedPage Composed() { return composing_.get(); }

  // plan must outlive the copy.
  void Copy(const PublishPlan& plan, bool quiet);
  CopyOutcome Copied() { return copying_.get(); }

 private:
  std::shared_future<FontLookup> fonts_;
  std::future<ComposedPage> composing_;
  std::future<CopyOutcome> copying_;
};
