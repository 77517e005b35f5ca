// The responsive blocks that end the stylesheet: below the mobile width the
// bar collapses to one column, below the small width everything shrinks, below
// the tiny width the queue loses its time column; on phones and short windows
// the dock is compact. They are always written, in this order, so that a
// narrower viewport gets every block and the last --icon-size wins.
#include <string>

#include "extension/corvane_extension.h"
#include "output/stylesheet.h"
#include "platform/text_helpers.h"

namespace {

// The window heights below which the dock is compact: under the mobile
// width, and at any width.
constexpr int kCompactHeight = 1000;
constexpr int kShortHeight = 500;
// The height below which the full compact player leaves out the waveform.
constexpr int kNoWaveformHeight = 640;

// Block 1, below the mobile width: one column, the dock hugs the edges.
constexpr const char16_t* kMobileLines[] = {
    (u"  #$ID$ { left: 12px; right: 12px; bottom: calc(12px + env(safe-area-inset-bottom, 0px) + "
     u"var(--stack, 0px)); gap: 10px; }"),
    u"  #$ID$ .glass-player { width: 100%; grid-template-columns: minmax(0, 1fr); gap: "
    u"calc(var(--lumora-unit) * .85); }",
    u"  #$ID$ .track-main { width: 100%; }",
    u"  #$ID$ .controls-zone { width: 100%; justify-items: center; }",
    u"  #$ID$ .transport { justify-content: center; }",
    u"  #$ID$ .volume-row { width: min(360px, 100%); }",
    u"  #$ID$ .queue-drawer { width: 100%; max-height: min(320px, var(--drawer-room, 320px)); }",
    u"  #$ID$ .queue-list { max-height: none; }",
    u"}",
};

// Block 2, below the small width, after its first line (which holds the
// small icon size): everything shrinks.
constexpr const char16_t* kSmallLines[] = {
    (u"  #$ID$ .glass-player { padding: calc(var(--lumora-unit) * .75); gap: "
     u"calc(var(--lumora-unit) * .7); border-radius: min(var(--radius), "
     u"24px); }"),
    u"  #$ID$ .track-main { grid-template-columns: 64px minmax(0, 1fr); gap: "
    u"calc(var(--lumora-unit) * .7); }",
    u"  #$ID$ .disc { width: 64px; height: 64px; padding: 4px; }",
    u"  #$ID$ .disc img { border-width: 3px; }",
    u"  #$ID$ .disc::after { width: 10px; height: 10px; border-width: 2px; }",
    u"  #$ID$ .waveform { height: 42px; gap: 1px; }",
    u"  #$ID$ .bar { min-width: 0; }",
    u"  #$ID$ .seek-wrap { grid-template-columns: 36px minmax(0, 1fr) 36px; gap: "
    u"calc(var(--lumora-unit) * .4); }",
    (u"  #$ID$ .play-btn { width: calc(var(--icon-size) + 12px); height: calc(var(--icon-size) + "
     u"12px); }"),
    u"  #$ID$ .queue-head { grid-template-columns: minmax(0, 1fr); gap: calc(var(--lumora-unit) * "
    u".65); padding: calc(var(--lumora-unit) * .8); }",
    // The chips keep one row that scrolls sideways, and the list takes
    // whatever height the drawer has left below the head.
    (u"  #$ID$ .mood-chips { justify-content: flex-start; flex-wrap: nowrap; overflow-x: auto; "
     u"scrollbar-width: thin; }"),
    u"  #$ID$ .chip { flex: none; }",
    // The drawer is tall here: a shorter shadow keeps it off the page's top.
    (u"  #$ID$ .queue-drawer { max-height: min(460px, var(--drawer-room, 460px)); box-shadow: 0 "
     u"12px 32px rgba(0,0,0,.35); }"),
    u"  #$ID$ .queue-list { flex: 1 1 auto; min-height: 0; max-height: none; padding: "
    u"calc(var(--lumora-unit) * .4); }",
    (u"  #$ID$ .queue-row { grid-template-columns: 44px minmax(0, 1fr) auto; gap: "
     u"calc(var(--lumora-unit) * .55); "
     u"padding: calc(var(--lumora-unit) * .45); }"),
    u"  #$ID$ .queue-num { display: none; }",
    u"  #$ID$ .queue-row img { width: 44px; height: 44px; border-radius: 11px; }",
    u"  #$ID$ .queue-song { font-size: calc(var(--lumora-unit) * .9); }",
    u"  #$ID$ .queue-artist { font-size: calc(var(--lumora-unit) * .76); }",
    // Everything a finger taps is at least 44 by 44 pixels.
    u"  #$ID$ .icon-btn, #$ID$ .chip, #$ID$ .queue-toggle { min-width: 44px; min-height: 44px; }",
    u"  #$ID$ input[type=\"range\"] { height: 44px; }",
    u"}",
};

// Block 3, below the tiny width, after its first line: no time column.
constexpr const char16_t* kTinyLines[] = {
    u"  #$ID$ .transport { gap: calc(var(--lumora-unit) * .35); }",
    u"  #$ID$ .queue-row { grid-template-columns: 40px minmax(0, 1fr); }",
    u"  #$ID$ .queue-time { display: none; }",
    u"  #$ID$ .queue-row img { width: 40px; height: 40px; }",
    u"}",
};

// Block 4, on phones and short windows: the compact dock. Shut, it is one
// row (the cover, the texts, play, next and the control that opens the full
// player); open (.is-full), it shows the seek bar, the volume, the modes and
// the queue's toggle as well, and the drawer's rows shrink to fit.
constexpr const char16_t* kCompactLines[] = {
    (u"  #$ID$ .glass-player { grid-template-columns: minmax(0, 1fr) auto auto; "
     u"grid-template-areas: \"track controls toggle\"; gap: calc(var(--lumora-unit) * .5); "
     u"padding: calc(var(--lumora-unit) * .5) calc(var(--lumora-unit) * .6); }"),
    u"  #$ID$ .track-main { grid-area: track; grid-template-columns: 48px minmax(0, 1fr); gap: "
    u"calc(var(--lumora-unit) * .6); }",
    u"  #$ID$ .disc { width: 48px; height: 48px; padding: 3px; }",
    u"  #$ID$ .disc img { border-width: 2px; }",
    u"  #$ID$ .disc::after { width: 8px; height: 8px; border-width: 2px; }",
    u"  #$ID$ .now-label { display: none; }",
    u"  #$ID$ .visual-zone { grid-area: visual; }",
    u"  #$ID$ .controls-zone { grid-area: controls; width: auto; justify-items: stretch; gap: "
    u"calc(var(--lumora-unit) * .5); }",
    u"  #$ID$ .dock-toggle { grid-area: toggle; display: inline-grid; }",
    (u"  #$ID$:not(.is-full) .visual-zone, #$ID$:not(.is-full) .volume-row, "
     u"#$ID$:not(.is-full) #shuffleBtn, #$ID$:not(.is-full) #prevBtn, "
     u"#$ID$:not(.is-full) #loopBtn { display: none; }"),
    (u"  #$ID$.is-full .glass-player { grid-template-columns: minmax(0, 1fr) auto; "
     u"grid-template-areas: \"track toggle\" \"visual visual\" \"controls controls\"; }"),
    u"  #$ID$.is-full .transport { justify-content: center; }",
    u"  #$ID$.is-full .volume-row { width: 100%; justify-self: center; max-width: 360px; }",
    u"  #$ID$.is-full .dock-toggle svg { transform: rotate(180deg); }",
    u"  #$ID$ .queue-head { grid-template-columns: minmax(0, 1fr); gap: calc(var(--lumora-unit) * "
    u".5); padding: calc(var(--lumora-unit) * .6); }",
    (u"  #$ID$ .mood-chips { justify-content: flex-start; flex-wrap: nowrap; overflow-x: auto; "
     u"scrollbar-width: thin; }"),
    u"  #$ID$ .chip { flex: none; }",
    u"  #$ID$ .queue-drawer { max-height: var(--drawer-room, 460px); }",
    u"  #$ID$ .queue-list { max-height: none; padding: calc(var(--lumora-unit) * .4); }",
    (u"  #$ID$ .queue-row { grid-template-columns: 44px minmax(0, 1fr) auto; gap: "
     u"calc(var(--lumora-unit) * .55); "
     u"padding: calc(var(--lumora-unit) * .35); }"),
    u"  #$ID$ .queue-num { display: none; }",
    u"  #$ID$ .queue-row img { width: 44px; height: 44px; border-radius: 11px; }",
    u"}",
};

// Block 5, the full player in a short window: no waveform, and the queue's
// toggle beside the volume.
constexpr const char16_t* kShortLines[] = {
    u"  #$ID$.is-full .waveform { display: none; }",
    u"  #$ID$.is-full .volume-row { max-width: none; }",
    u"  #$ID$.is-full .queue-toggle { grid-column: auto; }",
    u"}",
};

// Block 6, the full player in a window on its side: two columns, the texts
// and the seek bar beside the buttons and the volume, and the drawer's
// title beside its chips.
constexpr const char16_t* kSideLines[] = {
    (u"  #$ID$.is-full .glass-player { grid-template-columns: minmax(0, 1fr) auto auto; "
     u"grid-template-areas: \"track controls toggle\" \"visual controls toggle\"; "
     u"row-gap: calc(var(--lumora-unit) * .3); }"),
    (u"  #$ID$ .queue-head { grid-template-columns: auto minmax(0, 1fr); padding: "
     u"calc(var(--lumora-unit) * .4) calc(var(--lumora-unit) * .6); }"),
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
      u"  #$ID$ { left: 8px; right: 8px; bottom: calc(8px + env(safe-area-inset-bottom, 0px) + "
      u"var(--stack, 0px)); gap: 8px; --icon-size: ";
  css += IntToString(Clamp(p.iconSize, 28, 42)).view();
  css += u"px; }\r\n";
  Lines(css, kSmallLines);

  MediaStart(css, tiny);
  css += u"  #$ID$ { --icon-size: ";
  css += IntToString(Clamp(p.iconSize, 28, 36)).view();
  css += u"px; }\r\n";
  Lines(css, kTinyLines);

  // Below the mobile width the full phone layout stays where the window is
  // tall enough for it (a tablet upright); shorter windows of any width, a
  // phone on its side, get the compact dock too.
  css += u"@media (max-width: ";
  css += IntToString(mobile).view();
  css += u"px) and (max-height: ";
  css += IntToString(kCompactHeight).view();
  css += u"px), (max-height: ";
  css += IntToString(kShortHeight).view();
  css += u"px) {\r\n";
  Lines(css, kCompactLines);
  css += u"@media (max-height: ";
  css += IntToString(kNoWaveformHeight).view();
  css += u"px) {\r\n";
  Lines(css, kShortLines);
  css += u"@media (max-height: ";
  css += IntToString(kShortHeight).view();
  css += u"px) and (orientation: landscape) {\r\n";
  Lines(css, kSideLines);
}
