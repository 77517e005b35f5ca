// The responsive blocks that end the stylesheet: below the mobile width the
// bar collapses to one column, below the small width everything shrinks, below
// the tiny width the queue loses its time column. They are always written, in
// this order, so that a narrower viewport gets every block and the last
// --icon-size wins.
#include <string>

#include "extension/corvane_extension.h"
#include "output/stylesheet.h"
#include "platform/text_helpers.h"

namespace {

// Block 1, below the mobile width: one column, the dock hugs the edges.
constexpr const char16_t* kMobileLines[] = {
    (u"  #$ID$ { left: 12px; right: 12px; bottom: calc(12px + env(safe-area-inset-bottom, 0px)); "
     u"gap: 10px; }"),
    u"  #$ID$ .glass-player { width: 100%; grid-template-columns: minmax(0, 1fr); gap: .85rem; }",
    u"  #$ID$ .track-main { width: 100%; }",
    u"  #$ID$ .controls-zone { width: 100%; justify-items: center; }",
    u"  #$ID$ .transport { justify-content: center; }",
    u"  #$ID$ .volume-row { width: min(360px, 100%); }",
    u"  #$ID$ .queue-drawer { width: 100%; max-height: min(42vh, 320px); }",
    u"  #$ID$ .queue-list { max-height: calc(min(42vh, 320px) - 76px); }",
    u"}",
};

// Block 2, below the small width, after its first line (which holds the
// small icon size): everything shrinks.
constexpr const char16_t* kSmallLines[] = {
    (u"  #$ID$ .glass-player { padding: .75rem; gap: .7rem; border-radius: min(var(--radius), "
     u"24px); }"),
    u"  #$ID$ .track-main { grid-template-columns: 64px minmax(0, 1fr); gap: .7rem; }",
    u"  #$ID$ .disc { width: 64px; height: 64px; padding: 4px; }",
    u"  #$ID$ .disc img { border-width: 3px; }",
    u"  #$ID$ .disc::after { width: 10px; height: 10px; border-width: 2px; }",
    u"  #$ID$ .waveform { height: 42px; gap: 1px; }",
    u"  #$ID$ .bar { min-width: 0; }",
    u"  #$ID$ .seek-wrap { grid-template-columns: 36px minmax(0, 1fr) 36px; gap: .4rem; }",
    (u"  #$ID$ .play-btn { width: calc(var(--icon-size) + 12px); height: calc(var(--icon-size) + "
     u"12px); }"),
    u"  #$ID$ .queue-head { grid-template-columns: minmax(0, 1fr); gap: .65rem; padding: .8rem; }",
    // The chips keep one row that scrolls sideways, and the list takes
    // whatever height the drawer has left below the head.
    (u"  #$ID$ .mood-chips { justify-content: flex-start; flex-wrap: nowrap; overflow-x: auto; "
     u"scrollbar-width: thin; }"),
    u"  #$ID$ .chip { flex: none; }",
    // The drawer is tall here: a shorter shadow keeps it off the page's top.
    (u"  #$ID$ .queue-drawer { display: flex; flex-direction: column; max-height: min(56vh, "
     u"460px); box-shadow: 0 12px 32px rgba(0,0,0,.35); }"),
    u"  #$ID$ .queue-list { flex: 1 1 auto; min-height: 0; max-height: none; padding: .4rem; }",
    (u"  #$ID$ .queue-row { grid-template-columns: 44px minmax(0, 1fr) auto; gap: .55rem; "
     u"padding: .45rem; }"),
    u"  #$ID$ .queue-num { display: none; }",
    u"  #$ID$ .queue-row img { width: 44px; height: 44px; border-radius: 11px; }",
    u"  #$ID$ .queue-song { font-size: .9rem; }",
    u"  #$ID$ .queue-artist { font-size: .76rem; }",
    // The search field stands beside the chips, below the title: a row of
    // its own would push the open drawer off a phone's screen.
    u"  #$ID$ .queue-head { grid-template-columns: minmax(0, 1fr) minmax(0, 40%); }",
    u"  #$ID$ .queue-title { grid-column: 1 / -1; }",
    u"  #$ID$ .queue-search { grid-column: 2; grid-row: 2; }",
    // Everything a finger taps is at least 44 by 44 pixels.
    u"  #$ID$ .icon-btn, #$ID$ .chip, #$ID$ .queue-toggle { min-width: 44px; min-height: 44px; }",
    u"  #$ID$ .queue-search, #$ID$ .link-btn { min-height: 44px; }",
    u"  #$ID$ input[type=\"range\"] { height: 44px; }",
    u"}",
};

// Block 3, below the tiny width, after its first line: no time column.
constexpr const char16_t* kTinyLines[] = {
    u"  #$ID$ .transport { gap: .35rem; }",
    u"  #$ID$ .queue-row { grid-template-columns: 40px minmax(0, 1fr); }",
    u"  #$ID$ .queue-time { display: none; }",
    u"  #$ID$ .queue-row img { width: 40px; height: 40px; }",
    u"}",
};

void MediaStart(std::u16string& css, int width) {
  css += u"@media (max-width: ";
  css += IntToString(width).view();
  css += u"px) {\r\n";
}

template <size_t N>
void Lines(std::u16string& css, const char16_t* const (&lines)[N]) {
  for (const char16_t* line : lines) {
    css += line;
    css += u"\r\n";
  }
}

}  // namespace

void AppendResponsiveRules(const CCorvaneExtension& p, std::u16string& css) {
  const int mobile = Clamp(p.mobileBreakpoint, 320, 1600);
  const int small = mobile < 560 ? mobile : 560;
  const int tiny = mobile < 360 ? mobile : 360;

  MediaStart(css, mobile);
  Lines(css, kMobileLines);

  MediaStart(css, small);
  css +=
      u"  #$ID$ { left: 8px; right: 8px; bottom: calc(8px + env(safe-area-inset-bottom, 0px)); "
      u"gap: 8px; --icon-size: ";
  css += IntToString(Clamp(p.iconSize, 28, 42)).view();
  css += u"px; }\r\n";
  Lines(css, kSmallLines);

  MediaStart(css, tiny);
  css += u"  #$ID$ { --icon-size: ";
  css += IntToString(Clamp(p.iconSize, 28, 36)).view();
  css += u"px; }\r\n";
  Lines(css, kTinyLines);
}
