// The component rules: the docked root, the queue drawer with its chips and
// rows, the glass bar with the disc, the waveform and seek row, the controls
// and the empty-queue message. They read the settings only through the root
// rule's custom properties, so the text is the same for every object.
#include <initializer_list>
#include <string>

#include "output/stylesheet.h"

namespace {

// Chooses the punctuation that BuildComponentRules puts round a rule's strings. A line end follows
// whichever form is used. A new value needs a case in that function's switch: it has no default,
// so an unhandled form would put out its selector and a line end, with the declarations lost.
enum class Form {
  // The strings must come without ";", because this form adds it: "gap: 14px" becomes two spaces,
  // the text, ";" and a line end.
  kBlock,      // selector " {", one indented declaration a line, "}"
  kOneLine,    // selector " { ", each declaration and "; ", "}"
  // Used by the spin animation, whose text already holds both pairs of braces. Strings in the
  // declaration list would be dropped without notice.
  kWhole,      // the selector text is the whole line
  // The pulse steps are strings such as "to { height: var(--height); }", which bring their own
  // braces and semicolons, so an added ";" would stand after a closing brace.
  kKeyframes,  // a block whose inner lines are written as given, without ";"
  // Runs through the same branch as kKeyframes and gives the same layout; the two differ in name
  // alone. The strings are complete rules whose selectors begin with #$ID$, so that they stay
  // limited to this player.
  kNested,     // the same, for rules nested in a media query
};

// One entry of kRules. The list member refers to an array that it does not own. In kRules that
// array lives as long as the table, because the braces initialise the member directly. A copied
// Rule points to the same array, but a list assigned later from braces would be left pointing to
// an array that is gone.
struct Rule {
  Form form;
  // Written as it stands, so it may be a list, an at-rule or text with a line break, as in the
  // .play-pause pair. $ID$ passes through unchanged too, and the names $ID$-spin and $ID$-pulse
  // must be spelled alike in the animation declarations and their @keyframes entries. The -webkit-
  // and -moz- slider parts stand in separate rules because a browser drops a whole selector list
  // when it does not know one member.
  const char16_t* selector;
  // Strings are told apart by their commas: the conic-gradient of .disc is two adjacent literals
  // without a comma between them, which the compiler joins into one declaration. A comma lost
  // between two declarations would join them in the same way and spoil them.
  std::initializer_list<const char16_t*> declarations;
};

const Rule kRules[] = {
    // The player's unit of length: its own text size scaled to the size its
    // lengths were drawn at (16 px with the default 13 px text), so that the
    // player follows its font size setting and never the page's.
    {Form::kWhole,
     u"@property --lumora-unit { syntax: \"<length>\"; inherits: true; initial-value: 16px; }",
     {}},
    // A site's element rules (button, input, img, svg, span, div, * ...)
    // do not reach into the player: every element of it starts from these
    // values, under the id, which outweighs any rule of elements and
    // classes; the rules below then give each part its own.
    {Form::kBlock,
     u"#$ID$ *",
     {u"box-sizing: border-box",
      u"margin: 0",
      u"padding: 0",
      u"border: 0",
      u"font: inherit",
      u"letter-spacing: inherit",
      u"word-spacing: inherit",
      u"text-transform: inherit",
      u"text-align: inherit",
      u"text-indent: 0",
      u"text-shadow: none",
      u"text-decoration: none",
      u"color: inherit",
      u"background: none",
      u"box-shadow: none",
      u"outline: none",
      u"float: none",
      u"width: auto",
      u"height: auto",
      u"min-width: auto",
      u"min-height: auto",
      u"max-width: none",
      u"max-height: none",
      u"vertical-align: baseline",
      u"transition: none",
      u"filter: none",
      u"opacity: 1"}},
    {Form::kBlock,
     u"#$ID$ button, #$ID$ input",
     {u"-webkit-appearance: none", u"appearance: none", u"cursor: pointer", u"overflow: visible"}},
    {Form::kOneLine, u"#$ID$ img, #$ID$ svg", {u"display: block"}},
    {Form::kOneLine, u"#$ID$ .icon-btn span", {u"display: contents"}},
    {Form::kOneLine,
     u"#$ID$ button:disabled, #$ID$ input:disabled",
     {u"opacity: .45", u"cursor: not-allowed"}},
    {Form::kBlock,
     u"#$ID$",
     {u"position: fixed", u"left: var(--player-offset)", u"right: var(--player-offset)",
      // --stack lifts the dock above the docks of the page's other players.
      u"bottom: calc(var(--player-offset) + var(--stack, 0px))", u"z-index: 9999", u"display: grid",
      u"gap: 14px", u"margin: 0", u"padding: 0", u"border: 0", u"width: auto", u"height: auto",
      u"max-width: none", u"background: none", u"--lumora-unit: calc(1em * 16 / 13)",
      u"line-height: 1.5", u"font-weight: 400", u"font-style: normal", u"letter-spacing: normal",
      u"word-spacing: normal", u"text-transform: none", u"text-align: left", u"text-indent: 0",
      u"white-space: normal", u"color: var(--text)"}},
    // The player opened (its drawer or its full view) comes over the others.
    {Form::kOneLine, u"#$ID$.is-front", {u"z-index: 10000"}},
    {Form::kBlock,
     u"#$ID$ .queue-drawer",
     {u"justify-self: center", u"width: min(1120px, 100%)", u"display: flex",
      u"flex-direction: column",
      // The room the dock leaves above it, which the script keeps current.
      u"max-height: min(390px, var(--drawer-room, 390px))", u"overflow: hidden",
      u"border: 1px solid var(--line)", u"border-radius: var(--radius)",
      u"background: var(--glass-strong)", u"box-shadow: var(--shadow)", u"position: relative",
      u"z-index: 0", u"transition: transform .32s ease, opacity .24s ease, max-height .32s ease"}},
    // Each panel's blur is a layer of its own under the panel's content
    // (the tint stays the panel's, under the blur, so that what reads the
    // panel's colours still finds them). A change inside a panel then
    // redraws only what changed, where with the blur on the panel itself
    // the browser blurred the page behind the whole panel again, and the
    // other panel's too, on every frame that changed anything in it.
    {Form::kBlock,
     u"#$ID$ .queue-drawer::before",
     {u"content: \"\"", u"position: absolute", u"inset: 0", u"z-index: -1",
      u"-webkit-backdrop-filter: blur(var(--glass-blur)) saturate(var(--glass-saturation))",
      u"backdrop-filter: blur(var(--glass-blur)) saturate(var(--glass-saturation))",
      u"pointer-events: none"}},
    {Form::kBlock,
     u"#$ID$ .queue-drawer.is-hidden",
     {u"max-height: 0", u"opacity: 0", u"transform: translateY(22px) scale(.98)",
      u"pointer-events: none"}},
    {Form::kBlock,
     u"#$ID$ .queue-head",
     {u"display: grid", u"grid-template-columns: 1fr auto", u"align-items: center",
      u"gap: var(--lumora-unit)",
      u"padding: var(--lumora-unit) calc(var(--lumora-unit) * 1.1) calc(var(--lumora-unit) * .8)",
      u"border-bottom: 1px solid var(--line)"}},
    {Form::kBlock,
     u"#$ID$ .queue-title",
     {u"font-size: calc(var(--lumora-unit) * .82)", u"letter-spacing: .15em",
      u"text-transform: uppercase", u"color: var(--muted)", u"font-weight: 900"}},
    {Form::kBlock,
     u"#$ID$ .mood-chips",
     {u"display: flex", u"gap: calc(var(--lumora-unit) * .5)", u"flex-wrap: wrap",
      u"justify-content: flex-end"}},
    {Form::kBlock,
     u"#$ID$ .chip",
     {u"border: 1px solid var(--line)", u"background: rgba(255,255,255,.07)", u"color: var(--text)",
      u"border-radius: 999px",
      u"padding: calc(var(--lumora-unit) * .45) calc(var(--lumora-unit) * .68)",
      u"font-weight: 800", u"font-size: calc(var(--lumora-unit) * .74)", u"cursor: pointer"}},
    {Form::kBlock,
     u"#$ID$ .chip.is-active, #$ID$ .chip:hover",
     {u"background: linear-gradient(135deg, var(--accent), var(--accent-2))", u"color: var(--bg)",
      u"border-color: transparent"}},
    {Form::kBlock,
     u"#$ID$ .queue-list",
     {u"flex: 1 1 auto", u"min-height: 0", u"max-height: 314px", u"overflow-y: auto",
      u"padding: calc(var(--lumora-unit) * .65)"}},
    {Form::kBlock,
     u"#$ID$ .queue-row",
     {u"width: 100%", u"display: grid", u"grid-template-columns: 36px 54px minmax(0, 1fr) auto",
      u"gap: calc(var(--lumora-unit) * .75)", u"align-items: center",
      u"padding: calc(var(--lumora-unit) * .56)", u"border: 0", u"color: inherit",
      u"background: transparent", u"border-radius: 18px", u"cursor: pointer", u"text-align: left"}},
    {Form::kBlock,
     u"#$ID$ .queue-row:hover, #$ID$ .queue-row.is-active",
     {u"background: rgba(255,255,255,.08)"}},
    {Form::kOneLine, u"#$ID$ .queue-row.is-active .queue-song", {u"color: var(--accent)"}},
    {Form::kBlock,
     u"#$ID$ .queue-num",
     {u"color: var(--muted)", u"font-weight: 900", u"font-size: calc(var(--lumora-unit) * .8)",
      u"text-align: center"}},
    {Form::kBlock,
     u"#$ID$ .queue-row img",
     {u"width: 54px", u"height: 54px", u"object-fit: cover", u"border-radius: 14px"}},
    {Form::kBlock,
     u"#$ID$ .queue-song",
     {u"font-weight: 900", u"overflow: hidden", u"white-space: nowrap",
      u"text-overflow: ellipsis"}},
    {Form::kBlock,
     u"#$ID$ .queue-artist",
     {u"color: var(--muted)", u"font-size: calc(var(--lumora-unit) * .85)",
      u"margin-top: calc(var(--lumora-unit) * .15)", u"overflow: hidden", u"white-space: nowrap",
      u"text-overflow: ellipsis"}},
    {Form::kBlock,
     u"#$ID$ .queue-time",
     {u"color: var(--muted)", u"font-size: calc(var(--lumora-unit) * .82)",
      u"font-variant-numeric: tabular-nums", u"padding-right: calc(var(--lumora-unit) * .35)"}},
    {Form::kBlock,
     u"#$ID$ .glass-player",
     {u"justify-self: center", u"width: min(1120px, 100%)", u"display: grid",
      // The controls' column is never narrower than one row of the five
      // buttons; the other two give way (their texts end in an ellipsis).
      u"grid-template-columns: minmax(0, 1.05fr) minmax(0, 1.55fr) minmax(min-content, .85fr)",
      u"gap: var(--lumora-unit)", u"align-items: center", u"padding: var(--lumora-unit)",
      u"border: 1px solid transparent", u"border-radius: var(--radius)",
      u"background: var(--glass)", u"box-shadow: var(--shadow)", u"position: relative",
      u"z-index: 0"}},
    // The bar's line is drawn by its blur's layer, over the blur.
    {Form::kBlock,
     u"#$ID$ .glass-player::before",
     {u"content: \"\"", u"position: absolute", u"inset: -1px", u"z-index: -1",
      u"border: 1px solid var(--line)", u"border-radius: inherit",
      u"-webkit-backdrop-filter: blur(var(--glass-blur)) saturate(var(--glass-saturation))",
      u"backdrop-filter: blur(var(--glass-blur)) saturate(var(--glass-saturation))",
      u"pointer-events: none"}},
    {Form::kBlock,
     u"#$ID$ .track-main",
     {u"display: grid", u"grid-template-columns: 88px minmax(0, 1fr)",
      u"gap: calc(var(--lumora-unit) * .95)", u"align-items: center", u"min-width: 0"}},
    {Form::kBlock,
     u"#$ID$ .disc",
     {u"width: 88px", u"height: 88px", u"border-radius: 50%", u"padding: 5px",
      u"background: conic-gradient(from 160deg, var(--accent), var(--accent-2), var(--hot), "
      u"var(--accent))",
      u"box-shadow: 0 18px 36px rgba(0,0,0,.35)", u"position: relative",
      u"animation: $ID$-spin 14s linear infinite", u"animation-play-state: paused"}},
    {Form::kOneLine, u"#$ID$.is-playing .disc", {u"animation-play-state: running"}},
    {Form::kBlock,
     u"#$ID$ .disc img",
     {u"width: 100%", u"height: 100%", u"display: block", u"object-fit: cover",
      u"border-radius: 50%", u"border: 4px solid rgba(8, 9, 18, .75)"}},
    {Form::kBlock,
     u"#$ID$ .disc::after",
     {u"content: \"\"", u"position: absolute", u"inset: 50%", u"width: 14px", u"height: 14px",
      u"transform: translate(-50%, -50%)", u"border-radius: 50%", u"background: var(--bg)",
      u"border: 3px solid rgba(255,255,255,.72)"}},
    {Form::kWhole, u"@keyframes $ID$-spin { to { transform: rotate(360deg); } }", {}},
    {Form::kOneLine, u"#$ID$ .meta", {u"min-width: 0"}},
    {Form::kBlock,
     u"#$ID$ .now-label",
     {u"color: var(--accent)", u"font-weight: 900", u"font-size: calc(var(--lumora-unit) * .72)",
      u"text-transform: uppercase", u"letter-spacing: .12em",
      u"margin-bottom: calc(var(--lumora-unit) * .24)"}},
    {Form::kBlock,
     u"#$ID$ .title-marquee",
     {u"overflow: hidden", u"white-space: nowrap", u"font-size: calc(var(--lumora-unit) * 1.08)",
      u"font-weight: 950", u"letter-spacing: -.02em"}},
    {Form::kBlock,
     u"#$ID$ .title-marquee span",
     {u"display: inline-block", u"max-width: 100%", u"overflow: hidden", u"text-overflow: ellipsis",
      u"vertical-align: bottom"}},
    {Form::kBlock,
     u"#$ID$ .artist-line",
     {u"margin-top: calc(var(--lumora-unit) * .28)", u"color: var(--muted)", u"overflow: hidden",
      u"white-space: nowrap", u"text-overflow: ellipsis"}},
    {Form::kBlock,
     u"#$ID$ .visual-zone",
     {u"display: grid", u"gap: calc(var(--lumora-unit) * .65)", u"min-width: 0"}},
    {Form::kBlock,
     u"#$ID$ .waveform",
     {u"height: 52px", u"display: grid", u"grid-template-columns: repeat(64, minmax(0, 1fr))",
      u"align-items: center", u"gap: 3px", u"padding: calc(var(--lumora-unit) * .25) 0"}},
    {Form::kBlock,
     u"#$ID$ .bar",
     {u"min-width: 2px", u"height: 18%", u"border-radius: 999px",
      u"background: linear-gradient(to top, var(--accent), var(--accent-2))", u"opacity: .55",
      u"transition: height .16s ease, opacity .16s ease"}},
    {Form::kBlock,
     u"#$ID$.is-playing .bar",
     {u"opacity: .95", u"animation: $ID$-pulse .82s ease-in-out infinite alternate",
      u"animation-delay: var(--delay)"}},
    {Form::kKeyframes,
     u"@keyframes $ID$-pulse",
     {u"from { height: calc(var(--height) * .55); }", u"to { height: var(--height); }"}},
    {Form::kBlock,
     u"#$ID$ .seek-wrap",
     {u"display: grid", u"grid-template-columns: 45px 1fr 45px", u"align-items: center",
      u"gap: calc(var(--lumora-unit) * .65)", u"color: var(--muted)",
      u"font-size: calc(var(--lumora-unit) * .78)", u"font-variant-numeric: tabular-nums"}},
    {Form::kBlock,
     u"#$ID$ .controls-zone",
     {u"display: grid", u"gap: calc(var(--lumora-unit) * .75)", u"justify-items: end"}},
    {Form::kBlock,
     u"#$ID$ .transport",
     {u"display: flex", u"align-items: center", u"justify-content: flex-end",
      u"gap: calc(var(--lumora-unit) * .5)", u"flex-wrap: nowrap"}},
    {Form::kBlock,
     u"#$ID$ .icon-btn",
     {u"flex: none", u"width: var(--icon-size)", u"height: var(--icon-size)",
      u"border: 1px solid var(--line)", u"color: var(--text)",
      u"background: rgba(255,255,255,.075)", u"border-radius: 999px", u"display: inline-grid",
      u"place-items: center", u"cursor: pointer",
      u"transition: transform .16s ease, background .16s ease, border-color .16s ease",
      u"outline: none"}},
    {Form::kBlock,
     u"#$ID$ .icon-btn:hover",
     {u"transform: translateY(-2px)", u"border-color: rgba(125,211,252,.55)",
      u"background: rgba(255,255,255,.12)"}},
    {Form::kOneLine,
     u"#$ID$ .icon-btn svg",
     {u"width: 1.2em", u"height: 1.2em", u"fill: currentColor"}},
    {Form::kOneLine, u"#$ID$ .volume-icon-btn", {u"padding: 0"}},
    {Form::kOneLine, u"#$ID$ .volume-icon-btn .volume-muted", {u"display: none"}},
    {Form::kOneLine, u"#$ID$ .volume-icon-btn.is-muted .volume-on", {u"display: none"}},
    {Form::kOneLine, u"#$ID$ .volume-icon-btn.is-muted .volume-muted", {u"display: contents"}},
    {Form::kBlock,
     u"#$ID$ .icon-btn.is-on, #$ID$ .like-btn.is-liked",
     {u"color: var(--bg)", u"background: linear-gradient(135deg, var(--accent), var(--accent-2))",
      u"border-color: transparent"}},
    {Form::kBlock,
     u"#$ID$ .play-btn",
     {u"width: calc(var(--icon-size) + 16px)", u"height: calc(var(--icon-size) + 16px)",
      u"color: var(--bg)", u"background: linear-gradient(135deg, var(--accent), var(--accent-2))",
      u"border: 0", u"box-shadow: 0 14px 34px rgba(125, 211, 252, .25)"}},
    {Form::kOneLine, u"#$ID$ .play-btn svg", {u"width: 1.5em", u"height: 1.5em"}},
    {Form::kBlock,
     u"#$ID$ .play-pause .pause,\r\n#$ID$.is-playing .play-pause .play",
     {u"display: none"}},
    {Form::kBlock, u"#$ID$.is-playing .play-pause .pause", {u"display: contents"}},
    {Form::kBlock,
     u"#$ID$ .volume-row",
     {u"width: min(240px, 100%)", u"display: grid", u"grid-template-columns: auto 1fr auto",
      u"align-items: center", u"gap: calc(var(--lumora-unit) * .6)", u"color: var(--muted)",
      u"font-size: calc(var(--lumora-unit) * .86)"}},
    {Form::kBlock,
     u"#$ID$ .queue-toggle",
     {u"grid-column: 1 / -1", u"border: 1px solid var(--line)", u"color: var(--text)",
      u"background: rgba(255,255,255,.075)", u"border-radius: 999px",
      u"padding: calc(var(--lumora-unit) * .62) calc(var(--lumora-unit) * .9)", u"font-weight: 900",
      u"text-align: center", u"cursor: pointer"}},
    {Form::kBlock, u"#$ID$ .queue-toggle:hover", {u"background: rgba(255,255,255,.12)"}},
    // The control that opens the full player shows on the compact dock alone.
    {Form::kOneLine, u"#$ID$ .dock-toggle", {u"display: none"}},
    {Form::kOneLine,
     u"#$ID$ .queue-empty",
     {u"padding: calc(var(--lumora-unit) * 1.25)", u"color: var(--muted)", u"text-align: center",
      u"font-weight: 700"}},
    // Keyboard focus shows a ring on every control; a mouse click does not.
    {Form::kOneLine,
     u"#$ID$ button:focus-visible, #$ID$ input:focus-visible",
     {u"outline: 2px solid var(--accent)", u"outline-offset: 2px"}},
    // The play icon is drawn in the background colour, so the button keeps
    // its gradient when hovered.
    {Form::kOneLine,
     u"#$ID$ .play-btn:hover",
     {u"background: linear-gradient(135deg, var(--accent), var(--accent-2))"}},
    {Form::kOneLine,
     u"#$ID$ .queue-row.is-unplayable .queue-song",
     {u"text-decoration: line-through"}},
    // The sliders in the player's colours: accent-color where the browser
    // draws them, and their parts styled where it lets them be.
    {Form::kBlock,
     u"#$ID$ input[type=\"range\"]",
     {u"-webkit-appearance: none", u"appearance: none", u"min-width: 0", u"height: 20px",
      u"margin: 0", u"background: transparent", u"accent-color: var(--accent)",
      u"cursor: pointer"}},
    {Form::kOneLine,
     u"#$ID$ input[type=\"range\"]::-webkit-slider-runnable-track",
     {u"height: 6px", u"border-radius: 999px",
      u"background: color-mix(in srgb, var(--muted) 40%, transparent)"}},
    {Form::kOneLine,
     u"#$ID$ input[type=\"range\"]::-webkit-slider-thumb",
     {u"-webkit-appearance: none", u"appearance: none", u"width: 16px", u"height: 16px",
      u"margin-top: -5px", u"border: 0", u"border-radius: 50%",
      u"background: linear-gradient(135deg, var(--accent), var(--accent-2))"}},
    {Form::kOneLine,
     u"#$ID$ input[type=\"range\"]::-moz-range-track",
     {u"height: 6px", u"border-radius: 999px",
      u"background: color-mix(in srgb, var(--muted) 40%, transparent)"}},
    {Form::kOneLine,
     u"#$ID$ input[type=\"range\"]::-moz-range-progress",
     {u"height: 6px", u"border-radius: 999px",
      u"background: linear-gradient(90deg, var(--accent), var(--accent-2))"}},
    {Form::kOneLine,
     u"#$ID$ input[type=\"range\"]::-moz-range-thumb",
     {u"width: 16px", u"height: 16px", u"border: 0", u"border-radius: 50%",
      u"background: linear-gradient(135deg, var(--accent), var(--accent-2))"}},
    {Form::kNested,
     u"@media (prefers-reduced-motion: reduce)",
     {u"#$ID$ .disc, #$ID$ .bar, #$ID$.is-playing .bar { animation: none; }",
      u"#$ID$ .queue-drawer, #$ID$ .bar, #$ID$ .icon-btn { transition: none; }"}},
};

// Turns the table into text entry by entry: selector, then the body in the entry's form, then a
// line end. The .meta entry, kOneLine with "min-width: 0", gives "#$ID$ .meta { min-width: 0; }".
// It takes no player and reads no setting, so repeated calls give the same text, which
// AppendComponentRules relies on.
std::u16string BuildComponentRules() {
  std::u16string css;
  // Table order becomes stylesheet order and with it the cascade; sorting or grouping the entries
  // here could change which of two equally specific rules applies.
  for (const Rule& rule : kRules) {
    // No space follows yet: the branches that open a block add it together with the brace, and
    // kWhole needs none.
    css += rule.selector;
    switch (rule.form) {
      case Form::kWhole:
        break;
      case Form::kOneLine:
        css += u" { ";
        // The separator also follows the last declaration, which leaves the blank before the
        // closing brace: "{ opacity: .45; cursor: not-allowed; }".
        for (const char16_t* d : rule.declarations) {
          css += d;
          css += u"; ";
        }
        css += u'}';
        break;
      // Three forms share this layout and part at the semicolon below. The brace follows the last
      // line of a selector that spans two, as in the .play-pause pair.
      case Form::kBlock:
      case Form::kKeyframes:
      case Form::kNested:
        css += u" {\r\n";
        for (const char16_t* d : rule.declarations) {
          css += u"  ";
          css += d;
          // Decided by the form, not by looking at the string: a keyframe step or nested rule ends
          // in "}" and takes none, while the last declaration of a block gets one like the others.
          if (rule.form == Form::kBlock) css += u';';
          css += u"\r\n";
        }
        css += u'}';
        break;
    }
    // Stands after the switch so that kWhole gets its line end too. The text therefore ends in a
    // line break, and whatever is appended next begins on a line of its own.
    css += u"\r\n";
  }
  return css;
}

}  // namespace

// Adds to the end of css and leaves what is there. The place between the root rule and the
// responsive blocks matters: a narrow-viewport rule of equal specificity has to come later to win.
void AppendComponentRules(std::u16string& css) {
  // Built on the first call and kept until the program ends; the language guarantees that
  // concurrent first calls build it once. Sharing one text between players is right only while no
  // rule holds a setting: a colour put into it from one player would show up in the stylesheet of
  // the others. Values that differ belong in the root rule as custom properties, read here through
  // var().
  static const std::u16string kText = BuildComponentRules();
  css += kText;
}
