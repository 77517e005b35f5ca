// lumora page: the page a project keeps for its players: title, breakpoints
// and publish rules.
#include <algorithm>
#include <cstdio>

#include "extension/settings_fields.h"
#include "host/cli/command.h"
#include "host/cli/page_text.h"
#include "host/cli/project_json.h"
#include "host/cli/project_session.h"
#include "host/project/project_limits.h"
#include "host/publish/publish_rules.h"
#include "host/publish/site_address.h"
#include "host/text/json.h"
#include "host/text/options.h"
#include "host/text/text_args.h"

namespace {

// "W,W,..." into widths, widest first; an empty text clears them.
bool ParseBreakpoints(const std::string& text, std::vector<int>& widths, std::string& error) {
  // The caller's vector is emptied first and filled item by item, so after a failure it holds only
  // the widths read so far and must not be used.
  widths.clear();
  // The loop would take an empty text for one empty item, so clearing the list needs its own way
  // out.
  if (text.empty()) return true;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    // Without a further comma the npos itself serves as the count, and substr takes the rest. For
    // "768,480" the first pass reads 3 characters from 0, the second everything from 4.
    std::string item = text.substr(start, comma == std::string::npos ? comma : comma - start);
    int width = 0;
    if (!ParseWholeInt(CString::FromUtf8(item), width) || width < 1 ||
        width > kMaxBreakpointWidth) {
      error = "--breakpoints expects widths from 1 to " + std::to_string(kMaxBreakpointWidth) +
              " pixels separated by commas, not '" + item + "'";
      return false;
    }
    // Compares the parsed numbers, not their spelling. Duplicates are refused rather than dropped.
    if (std::find(widths.begin(), widths.end(), width) != widths.end()) {
      error = "--breakpoints names " + item + " twice";
      return false;
    }
    widths.push_back(width);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // An ascending sort over reverse iterators leaves the vector descending: 480, 1024, 768 becomes
  // 1024, 768, 480.
  std::sort(widths.rbegin(), widths.rend());
  return true;
}

// Removes the rules for an extension (without regard to case, as the object
// reads them); false when there is none.
bool RemoveRule(std::vector<std::string>& rules, std::string extension) {
  // One leading dot is dropped, so ".MP3" gives the key "mp3". The parameter is a copy, so the
  // caller can still quote the extension as it was typed.
  if (!extension.empty() && extension[0] == '.') extension.erase(0, 1);
  const std::string key = AsciiLower(extension);
  // A stored rule has its extension before '|', unlike the option, which uses '='. With key "mp3"
  // the rule "MP3|audio" matches. All matching rules go, not just the first; remove_if only moves
  // the kept ones forward, and the erase below cuts the tail.
  auto gone = std::remove_if(rules.begin(), rules.end(), [&](const std::string& rule) {
    return AsciiLower(rule.substr(0, rule.find('|'))) == key;
  });
  if (gone == rules.end()) return false;
  rules.erase(gone, rules.end());
  return true;
}

// A page text given on the command line: one line of UTF-8.
bool ReadPageText(const ParsedArgs& parsed, const char* option, CString& text, std::string& error) {
  // A missing option succeeds and leaves text alone, so the caller has to ask parsed.Has to tell
  // it from one given as ''.
  const std::string* given = parsed.Get(option);
  if (!given) return true;
  if (!TextFromArgument(*given, text)) {
    error = std::string("--") + option + " is not valid UTF-8";
    return false;
  }
  // The bytes must be unsigned: where char is signed, the bytes of a letter beyond ASCII, such as
  // 0xC3 0xA9, would be negative and count as below 0x20. Tabs and line breaks are refused here.
  if (std::any_of(given->begin(), given->end(),
                  [](unsigned char c) { return c < 0x20 || c == 0x7F; })) {
    error = std::string("--") + option + " must be one line without control characters";
    return false;
  }
  return true;
}

// --site-url: the site's address, normalized; '' for none.
bool ReadSiteUrl(const ParsedArgs& parsed, CString& siteUrl, std::string& error) {
  const std::string* given = parsed.Get("site-url");
  // Missing and empty both leave siteUrl as it came, empty from RunPage, which then uses
  // parsed.Has to decide whether the stored address is cleared or kept.
  if (!given || given->empty()) return true;
  std::string normalized;
  if (!NormalizeSiteUrl(*given, normalized, error)) {
    error = "--site-url: " + error;
    return false;
  }
  siteUrl = CString::FromUtf8(normalized);
  return true;
}

// RunPage takes every option but json for an edit. A new option that only affects the output must
// be left out of its count for changes as well.
constexpr OptionSpec kOptions[] = {
    {"title", OptionKind::kValue},    {"description", OptionKind::kValue},
    {"json", OptionKind::kFlag},      {"breakpoints", OptionKind::kValue},
    {"rule", OptionKind::kRepeated},  {"remove-rule", OptionKind::kRepeated},
    {"site-url", OptionKind::kValue}, {"image", OptionKind::kValue, "FILE", OptionValue::kFile}};

// The option texts are read before the project is opened, edits are made on the session's page in
// memory, and Save comes after the last check. An error return before it therefore leaves the
// project file as it was, even when some fields of the page are already edited.
int RunPage(CommandContext& context, const std::vector<std::string>& args) {
  ParsedArgs parsed;
  std::string error;
  if (!ParseCommandLine(context, args, parsed)) return kExitUsage;
  if (parsed.positional.size() != 1) return UsageError(context, "expects one PROJECT file");
  const std::string& path = parsed.positional[0];

  CString title, description, siteUrl, image;
  if (!ReadPageText(parsed, "title", title, error) ||
      !ReadPageText(parsed, "description", description, error) ||
      !ReadPageText(parsed, "image", image, error)) {
    return UsageError(context, error);
  }
  if (!ReadSiteUrl(parsed, siteUrl, error)) return UsageError(context, error);
  std::vector<int> breakpoints;
  if (const std::string* text = parsed.Get("breakpoints")) {
    if (!ParseBreakpoints(*text, breakpoints, error)) return UsageError(context, error);
  }
  const std::vector<std::string> added = parsed.All("rule");
  const std::vector<std::string> removed = parsed.All("remove-rule");
  // The two options are collected in separate lists, which lose their order on the command line,
  // so a rule both added and removed has no clear meaning. "--rule MP3=audio --remove-rule .mp3"
  // compares "mp3" with "mp3" and is refused.
  for (const std::string& extension : removed) {
    for (const std::string& rule : added) {
      // For an empty argument, index 0 reads the string's terminating null, which is not a dot, so
      // substr(1) is not reached.
      std::string ext = extension[0] == '.' ? extension.substr(1) : extension;
      if (AsciiLower(rule.substr(0, rule.find('='))) == AsciiLower(ext)) {
        return UsageError(context, "--rule and --remove-rule both name " + ext);
      }
    }
  }

  ProjectSession session;
  if (!session.Open(context.plugin, path, "", error)) return Fail(kExitBadInput, error);
  // A reference into the session, not a copy: the edits below are what Save writes and what is
  // printed at the end.
  ProjectPage& page = session.project().page;
  // Json alone gives 1 > 1, so nothing is saved; title with json gives 2 > 1, and title alone 1 >
  // 0.
  const bool changes = parsed.values.size() > (parsed.Has("json") ? 1u : 0u);
  // Being given decides, not the text: --title '' clears the title, while no --title keeps it.
  if (parsed.Has("title")) page.title = title;
  if (parsed.Has("description")) page.description = description;
  if (parsed.Has("breakpoints")) page.breakpoints = breakpoints;
  if (parsed.Has("site-url")) page.siteUrl = siteUrl;
  if (parsed.Has("image")) page.shareImage = image;
  // The picture is the sharing cards', which only a site address brings.
  if (page.siteUrl.IsEmpty() && !page.shareImage.IsEmpty()) {
    // A picture named in this command is an error the user can mend; one kept from before is
    // dropped quietly, as when --site-url '' removes the address. That clearing does not count as
    // a change, so a command that only shows the page does not save it.
    if (parsed.Has("image")) {
      return UsageError(context, "--image needs the site's address: give --site-url URL too");
    }
    page.shareImage.Empty();
  }
  // The rules are edited as a UTF-8 copy, and the page's own list is replaced only once each
  // removal and addition has succeeded.
  std::vector<std::string> rules;
  for (const CString& rule : page.publishRules) rules.push_back(rule.ToUtf8());
  for (const std::string& extension : removed) {
    // Naming an extension twice fails the second time, since the first pass has removed its rules:
    // ".mp3" and then "mp3" ends here.
    if (!RemoveRule(rules, extension)) {
      return Fail(kExitBadInput, path + " has no publish rule for " + extension);
    }
  }
  for (const std::string& option : added) {
    if (!AddPublishRule(rules, option, error)) return UsageError(context, error);
  }
  page.publishRules.RemoveAll();
  for (const std::string& rule : rules) page.publishRules.Add(CString::FromUtf8(rule));

  // Output follows the save, so a page is not shown as edited when writing it failed.
  if (changes && !session.Save(error)) return Fail(kExitBadInput, error);
  if (parsed.Has("json")) {
    std::printf("{\n  \"file\": %s,\n  \"page\": %s\n}\n", JsonQuote(path).c_str(),
                PageJson(page, 4).c_str());
  } else {
    PrintPage(page);
  }
  return kExitOk;
}

}  // namespace

// The help gives the widest breakpoint as the literal 10000, while ParseBreakpoints takes it from
// kMaxBreakpointWidth; keep the two in step.
extern const Command kPageCommand{
    .name = "page",
    .summary = "show or edit the page: title, description, breakpoints, rules",
    .arguments = "PROJECT",
    .options = kOptions,
    .help =
        "usage: lumora page PROJECT [--title T] [--description TEXT]\n"
        "                           [--breakpoints W,W,...] [--rule EXT=FOLDER]...\n"
        "                           [--remove-rule EXT]... [--site-url URL]\n"
        "                           [--image FILE] [--json]\n"
        "\n"
        "Edits what the project keeps for its page, then prints it; without options\n"
        "it only prints it. The breakpoints are the widths in pixels (1 to 10000)\n"
        "at which the page changes its layout; each gets its own breakpoint rules\n"
        "when publishing. A publish rule puts the files with an extension into a\n"
        "folder of the published site (relative to it, '/' or '\\' separating);\n"
        "files without a rule go to its top. A bad value changes nothing.\n"
        "\n"
        "  --title T              the page's title\n"
        "  --description TEXT     one line saying what the page is: the default page\n"
        "                         shows it under the title and gives it to search\n"
        "                         engines ('' for none, the default)\n"
        "  --breakpoints W,W,...  replace the breakpoints ('' for none)\n"
        "  --rule EXT=FOLDER      add a rule, replacing any rule for EXT (repeatable)\n"
        "  --remove-rule EXT      remove the rule for EXT (repeatable)\n"
        "  --site-url URL         the site's public address (https://example.org/music/),\n"
        "                         where OUTDIR is served: with it publish writes sharing\n"
        "                         cards into the page and an RSS feed, feed.xml ('' for\n"
        "                         none, the default, which also drops --image)\n"
        "  --image FILE           the picture the sharing cards show, published with the\n"
        "                         page; relative to the project's folder ('' for the\n"
        "                         first track's cover, the default)\n"
        "  --json                 print the page as one JSON document, as 'show --json'\n"
        "                         writes it\n",
    .handler = RunPage,
};
