/*
 * Feeds literal argument lists and small option tables to ParseOptions and WantsHelp, covering
 * what is accepted, what is refused and where "--" changes the meaning of what follows.
 */
#include "host/text/options.h"

#include <gtest/gtest.h>

namespace {

constexpr OptionSpec kMediaTitleAll[] = {
    {"media", OptionKind::kValue}, {"title", OptionKind::kValue}, {"all", OptionKind::kFlag}};

TEST(OptionsTest, ValuesFlagsAndPositionalsMix) {
  ParsedArgs parsed;
  std::string error;
  // An ASSERT, because the lines below dereference what Get returns, and that is null for an
  // option that was not stored.
  ASSERT_TRUE(ParseOptions(
      {"p.lum", "add", "--media", "a.mp3", "--title=A b", "--all", "--", "--not-an-option"},
      kMediaTitleAll, parsed, error))
      << error;
  EXPECT_EQ(parsed.positional, (std::vector<std::string>{"p.lum", "add", "--not-an-option"}));
  EXPECT_EQ(*parsed.Get("media"), "a.mp3");
  EXPECT_EQ(*parsed.Get("title"), "A b");
  EXPECT_TRUE(parsed.Has("all"));
  EXPECT_EQ(parsed.Get("genre"), nullptr);
}

TEST(OptionsTest, MistakesAreReported) {
  // In order: an unknown option, a single-dash option, a missing value, a value given to a flag,
  // and an option given twice.
  const std::vector<std::string> cases[] = {
      {"--bogus"}, {"-x"}, {"--media"}, {"--all=yes"}, {"--media", "a", "--media", "b"},
  };
  for (const auto& args : cases) {
    // Fresh for each case, so that a message left by the one before cannot satisfy the check.
    ParsedArgs parsed;
    std::string error;
    EXPECT_FALSE(ParseOptions(args, kMediaTitleAll, parsed, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST(OptionsTest, ARepeatingOptionKeepsEveryValueInOrder) {
  ParsedArgs parsed;
  std::string error;
  constexpr OptionSpec kRuleTitle[] = {{"rule", OptionKind::kRepeated},
                                       {"title", OptionKind::kValue}};
  ASSERT_TRUE(ParseOptions({"--rule", "mp3=a", "p.lum", "--rule=ogg=b", "--title", "T"}, kRuleTitle,
                           parsed, error))
      << error;
  EXPECT_EQ(parsed.All("rule"), (std::vector<std::string>{"mp3=a", "ogg=b"}));
  EXPECT_TRUE(parsed.Has("rule"));
  // The title was given, but All covers repeating options only.
  EXPECT_TRUE(parsed.All("title").empty());
  EXPECT_TRUE(parsed.All("absent").empty());

  constexpr OptionSpec kNamedValue[] = {{"rule", OptionKind::kRepeated, "EXT=FOLDER"}};
  // parsed still holds the first result; ParseOptions clears it before reading. With no argument
  // after "--rule", the text from the table ends the message.
  EXPECT_FALSE(ParseOptions({"p.lum", "--rule"}, kNamedValue, parsed, error));
  EXPECT_EQ(error, "option --rule needs EXT=FOLDER");
}

TEST(OptionsTest, AValueMayLookLikeAnOption) {
  ParsedArgs parsed;
  std::string error;
  constexpr OptionSpec kBreakpoint[] = {{"breakpoint", OptionKind::kValue}};
  // "-1" is consumed as the value of the option before it, while the lone "-" has no option
  // waiting and becomes positional.
  ASSERT_TRUE(ParseOptions({"--breakpoint", "-1", "-"}, kBreakpoint, parsed, error));
  EXPECT_EQ(*parsed.Get("breakpoint"), "-1");
  EXPECT_EQ(parsed.positional, (std::vector<std::string>{"-"}));
}

TEST(OptionsTest, HelpIsSeenBeforeTheEndOfOptions) {
  EXPECT_TRUE(WantsHelp({"p.lum", "--help"}));
  EXPECT_TRUE(WantsHelp({"-h"}));
  // After "--" the word is an ordinary argument, so no help is shown.
  EXPECT_FALSE(WantsHelp({"--", "--help"}));
}

}  // namespace
