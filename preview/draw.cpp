/*
 * Paints the player mock-up from back to front: shadow, panel, cover tile and disc, text, buttons,
 * then waveform and progress bar. The rectangle is normalised and checked before the device
 * context is touched. The content width then picks a compact or a wide layout, and each later part
 * is placed from the earlier ones, so the waveform box needs the tile, text and button row worked
 * out first. Draw is the null-checking entry that passes the extension's own settings in.
 */
#include "preview/draw.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "extension/corvane_extension.h"
#include "platform/text_helpers.h"
#include "preview/preview_colors.h"
#include "preview/preview_shapes.h"

namespace {

// After the insets for shadow and padding, the smallest accepted rectangle still leaves a content
// area of 48 by 32.
constexpr int kMinWidth = 80;
constexpr int kMinHeight = 60;
// Rectangles beyond these bounds are not a design view; refusing them keeps
// every sum and product below in range.
constexpr std::int64_t kMaxCoordinate = 1 << 28;
constexpr std::int64_t kMaxExtent = 1 << 24;

// Ampersands in titles are text, not mnemonic markers.
constexpr UINT kTextFormat = DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;

RECT Inset(const RECT& r, int dx, int dy) {
  return RECT{r.left + dx, r.top + dy, r.right - dx, r.bottom - dy};
}

// Expects a normalised rectangle: a reversed one has a negative width or height and is refused.
bool Drawable(const RECT& r) {
  for (int v : {r.left, r.top, r.right, r.bottom}) {
    // llabs works in long long, so INT_MIN has a magnitude here.
    if (std::llabs(v) > kMaxCoordinate) return false;
  }
  const std::int64_t width = std::int64_t{r.right} - r.left;
  const std::int64_t height = std::int64_t{r.bottom} - r.top;
  return width >= kMinWidth && height >= kMinHeight && width <= kMaxExtent && height <= kMaxExtent;
}

// The pens and brushes are locals, so the previous ones must be selected back before the function
// returns. The dot brush replaces the disc brush without saving it, since oldBrush already holds
// the caller's.
void DrawDisc(CDC& dc, const RECT& tile, int side, const PreviewColors& colors, COLORREF dotColor) {
  CBrush discBrush(colors.disc);
  CPen linePen(PS_SOLID, 1, colors.discLine);
  CBrush* oldBrush = dc.SelectObject(&discBrush);
  CPen* oldPen = dc.SelectObject(&linePen);

  // A tile side of 84 gives an inset of 12 and a disc 60 wide; the inner ring is then inset by 8
  // and is 44 wide.
  const int outerInset = std::max(side / 7, 6);
  const RECT outer = Inset(tile, outerInset, outerInset);
  dc.Ellipse(&outer);
  const int innerInset = std::max(side / 10, 3);
  const RECT inner = Inset(outer, innerInset, innerInset);
  dc.Ellipse(&inner);

  // The label dot, about 8 by 8 at the centre.
  CBrush dotBrush(dotColor);
  dc.SelectObject(&dotBrush);
  const RECT dot =
      Inset(outer, (outer.right - outer.left) / 2 - 4, (outer.bottom - outer.top) / 2 - 4);
  dc.Ellipse(&dot);

  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
}

void DrawWaveform(CDC& dc, const RECT& box, COLORREF from, COLORREF to) {
  const int width = box.right - box.left;
  const int height = box.bottom - box.top;
  // One bar and its gap take about 7 pixels: a width of 208 gives 29 bars, each (208 - 84) / 29 =
  // 4 wide. The lower limit of 8 also keeps count - 1, the divisor of the colour step, above zero.
  const int count = std::clamp(width / 7, 8, 38);
  const int barWidth = std::max((width - 3 * (count - 1)) / count, 2);
  const int middle = (box.top + box.bottom) / 2;
  for (int i = 0; i < count; ++i) {
    const int x = box.left + i * (barWidth + 3);
    // Heights run from 28 to 95 percent of the box in a fixed scattered order: 28, 65, 34 and so
    // on. As 37 and 68 share no factor, no percentage repeats within 38 bars.
    const int barHeight = std::max(height * ((37 * i) % 68 + 28) / 100, 4);
    const RECT bar{x, middle - barHeight / 2, x + barWidth, middle + (barHeight + 1) / 2};
    dc.FillSolidRect(&bar, BlendColor(from, to, 255 * i / (count - 1)));
  }
}

}  // namespace

void DrawPlayerPreview(CDC& dc, const RECT& rect, const CCorvaneExtension& s) {
  const RECT area = NormalizedRect(rect);
  if (!Drawable(area)) return;

  const PreviewColors colors = DerivePreviewColors(s);

  const RECT outer = Inset(area, 4, 4);
  // The shadow is moved by less than the inset of 4, so it stays inside the given rectangle.
  const RECT shadow{outer.left + 2, outer.top + 3, outer.right + 2, outer.bottom + 3};
  const int radius = std::max(s.borderRadius, 6);
  FillRoundPanel(dc, shadow, radius, colors.shadow, colors.shadow);
  FillRoundPanel(dc, outer, radius, colors.panel, colors.border);

  const RECT content = Inset(outer, 12, 10);
  const int W = content.right - content.left;
  const int H = content.bottom - content.top;
  // The content is 32 narrower than the rectangle, so rectangles less than 622 wide are compact.
  const bool compact = W < 590;

  int button = std::clamp(s.iconSize, 24, compact ? 34 : 42);
  const int gap = compact ? 5 : 8;
  int rowWidth = 5 * button + 4 * gap;

  // Cover tile and its record disc.
  int side = 0;
  int tileTop = content.top;
  if (compact) {
    side = std::clamp(H / 2, 44, 58);
  } else {
    side = std::min(H, 84);
    tileTop = content.top + (H - side) / 2;
  }
  const RECT tile{content.left, tileTop, content.left + side, tileTop + side};
  FillRoundPanel(dc, tile, std::clamp(s.borderRadius / 2, 7, 16), colors.cover, colors.border);
  DrawDisc(dc, tile, side, colors, s.accent2Color);

  // Label, title and artist.
  const COLORREF oldBkColor = dc.GetBkColor();
  const int oldBkMode = dc.SetBkMode(TRANSPARENT);
  // Upper-casing works on a copy; the settings are const and keep their own spelling.
  CString label = s.nowPlayingLabel;
  label.MakeUpper();
  CString title;
  CString artist;
  if (s.tracks.GetSize() > 0) {
    title = ExtractField(s.tracks[0], 1, u'|');
    artist = ExtractField(s.tracks[0], 2, u'|');
  }
  // An empty list, a missing piece and an empty piece all end here, each text falling back on its
  // own.
  if (title.IsEmpty()) title = u"Midnight Reflections";
  if (artist.IsEmpty()) artist = u"Glass Horizon";

  const int textLeft = tile.right + 12;
  const int textRight =
      compact ? content.right : std::min(textLeft + std::max(W / 4, 135), content.right);
  RECT line1{textLeft, tile.top + 1, textRight, tile.top + (compact ? 15 : 17)};
  RECT line2{textLeft, line1.bottom, textRight, line1.bottom + (compact ? 19 : 23)};
  RECT line3{textLeft, line2.bottom, textRight, line2.bottom + (compact ? 17 : 20)};
  const COLORREF oldTextColor = dc.SetTextColor(s.accentColor);
  // DrawText gets a pointer to a scratch copy, so the three line boxes stay as laid out;
  // line3.bottom is used again for the waveform.
  RECT box = line1;
  dc.DrawText(label, &box, kTextFormat);
  dc.SetTextColor(s.textColor);
  box = line2;
  dc.DrawText(title, &box, kTextFormat);
  dc.SetTextColor(s.mutedColor);
  box = line3;
  dc.DrawText(artist, &box, kTextFormat);

  // Transport row.
  RECT row{};
  if (compact) {
    // With 170 pixels of content the buttons shrink to (170 - 20) / 5 = 30, so the row width has
    // to be worked out again.
    const int fit = std::max((W - 4 * gap) / 5, 24);
    button = std::min(button, fit);
    rowWidth = 5 * button + 4 * gap;
    const int centre = (content.left + content.right) / 2;
    row = RECT{centre - rowWidth / 2, content.bottom - button, centre + (rowWidth + 1) / 2,
               content.bottom};
  } else {
    const int middle = (content.top + content.bottom) / 2;
    row = RECT{content.right - rowWidth, middle - button / 2, content.right,
               middle + (button + 1) / 2};
  }
  static constexpr TransportKind kKinds[] = {TransportKind::kShuffle, TransportKind::kPrevious,
                                             TransportKind::kPlay, TransportKind::kNext,
                                             TransportKind::kLoop};
  for (int i = 0; i < 5; ++i) {
    const int x = row.left + i * (button + gap);
    const RECT r{x, row.top, x + button, row.top + button};
    const bool play = i == 2;
    DrawTransportButton(dc, r, kKinds[i], play ? s.accentColor : colors.soft, colors.border,
                        play ? s.shellColor : s.textColor);
  }

  // Waveform and progress bar.
  RECT wave{};
  // The waveform goes between text and buttons when wide, across the full width below the tile
  // when compact and tall, and otherwise beside the tile below the text. The space left under the
  // box is for the progress bar.
  if (!compact) {
    wave = RECT{textRight + 14, content.top + 8, row.left - 16, content.bottom - 19};
  } else if (H >= 145) {
    wave = RECT{content.left, tile.bottom + 8, content.right, row.top - 14};
  } else {
    wave = RECT{textLeft, line3.bottom + 3, content.right, row.top - 8};
  }
  const int waveWidth = wave.right - wave.left;
  // The box can come out tiny or even reversed when space is short; waveform and progress bar are
  // then left out together.
  if (waveWidth > 30 && wave.bottom - wave.top > 8) {
    DrawWaveform(dc, wave, s.accentColor, s.accent2Color);
    const RECT track{wave.left, wave.bottom + 7, wave.right, wave.bottom + 11};
    dc.FillSolidRect(&track, colors.progressTrack);
    const RECT fill{wave.left, wave.bottom + 7, wave.left + waveWidth * 38 / 100, wave.bottom + 11};
    dc.FillSolidRect(&fill, s.accentColor);
  }

  dc.SetTextColor(oldTextColor);
  dc.SetBkMode(oldBkMode);
  // Filling a rectangle sets the background colour; the host's is put back.
  dc.SetBkColor(oldBkColor);
}

void CCorvaneExtension::Draw(HDC hdc, RECT* rect) {
  if (hdc == nullptr || rect == nullptr) return;
  DrawPlayerPreview(*hdc, *rect, *this);
}
