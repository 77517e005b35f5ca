/*
 * Turns each drawing, selection and state call into one line of text and paints nothing.
 * Selections and state changes are also passed on to CDC, so the previous values come back to the
 * caller as usual, while figures are only logged. Text measurements come from fixed character and
 * line sizes, so layouts built on them are the same on every machine. The helpers at the top fix
 * the exact format that tests compare, so changing one changes the expected lines.
 */
#include "platform/recording_dc.h"

#include "platform/text_helpers.h"

namespace {

// Handed to the CDC base by the constructor. The structure is zeroed first, so italic and
// underline are off.
LOGFONTW RecorderFont() {
  LOGFONTW font{};
  font.lfHeight = -12;
  font.lfWeight = FW_NORMAL;
  SetFaceName(font, u"Recorder");
  return font;
}

std::string Hex(COLORREF color) { return ColorToHex(color).ToUtf8(); }

// Built by appending: GCC 12 warns falsely about "literal" + std::string.
std::string Rect(int left, int top, int right, int bottom) {
  std::string text(1, '(');
  text += std::to_string(left);
  text += ',';
  text += std::to_string(top);
  text += ',';
  text += std::to_string(right);
  text += ',';
  text += std::to_string(bottom);
  text += ')';
  return text;
}

std::string Point(int x, int y) {
  std::string text(1, '(');
  text += std::to_string(x);
  text += ',';
  text += std::to_string(y);
  text += ')';
  return text;
}

std::string Points(const POINT* points, int count) {
  std::string text;
  // A null array gives an empty string, so the call is still logged, by its name alone. Each point
  // brings its own leading space.
  for (int i = 0; points != nullptr && i < count; ++i) {
    text += ' ';
    text += Point(points[i].x, points[i].y);
  }
  return text;
}

std::string Quoted(const CString& text) {
  std::string quoted = "\"";
  // Works on UTF-8 bytes. Bytes of multi-byte characters are all 0x80 or above, so none can be
  // mistaken for a quote or backslash.
  for (char ch : text.ToUtf8()) {
    if (ch == '"' || ch == '\\') quoted += '\\';
    quoted += ch;
  }
  return quoted + "\"";
}

}  // namespace

std::string DrawTextFormatName(UINT format) {
  // DT_LEFT is zero and cannot be tested as a bit, so it is the fallback. If both other bits are
  // set, only DT_CENTER is named.
  std::string name = (format & DT_CENTER)  ? "DT_CENTER"
                     : (format & DT_RIGHT) ? "DT_RIGHT"
                                           : "DT_LEFT";
  // Names come out in this table's order, not the caller's: DT_SINGLELINE | DT_VCENTER gives
  // "DT_LEFT|DT_VCENTER|DT_SINGLELINE".
  static constexpr struct {
    UINT flag;
    const char* name;
  } kFlags[] = {{DT_VCENTER, "DT_VCENTER"},     {DT_BOTTOM, "DT_BOTTOM"},
                {DT_WORDBREAK, "DT_WORDBREAK"}, {DT_SINGLELINE, "DT_SINGLELINE"},
                {DT_NOCLIP, "DT_NOCLIP"},       {DT_CALCRECT, "DT_CALCRECT"},
                {DT_NOPREFIX, "DT_NOPREFIX"},   {DT_END_ELLIPSIS, "DT_END_ELLIPSIS"}};
  // Starts with the alignment bits, which were dealt with above, so they are not reported again as
  // leftovers.
  UINT known = DT_CENTER | DT_RIGHT;
  for (const auto& f : kFlags) {
    known |= f.flag;
    if (format & f.flag) {
      name += '|';
      name += f.name;
    }
  }
  // Bits without a name here are added as one decimal number, so an unexpected flag still shows in
  // the log.
  if (format & ~known) {
    name += '|';
    name += std::to_string(format & ~known);
  }
  return name;
}

CRecordingDC::CRecordingDC(int width, int height)
    : CDC(RecorderFont()), width_(width), height_(height) {}

std::string CRecordingDC::Text() const {
  std::string text;
  for (const std::string& line : lines_) text += line + "\n";
  return text;
}

CPen* CRecordingDC::SelectObject(CPen* pen) {
  // The qualified call reaches the base version, which supplies the previous pen. Putting that pen
  // back later through this method logs a line as well.
  CPen* old = CDC::SelectObject(pen);
  if (pen == nullptr || !pen->IsCreated()) {
    Log("SelectObject pen (not created)");
  } else if (pen->GetStyle() == PS_NULL) {
    Log("SelectObject pen null");
  } else {
    Log("SelectObject pen solid " + std::to_string(pen->GetWidth()) + " " + Hex(pen->GetColor()));
  }
  return old;
}

CBrush* CRecordingDC::SelectObject(CBrush* brush) {
  CBrush* old = CDC::SelectObject(brush);
  if (brush == nullptr || !brush->IsCreated()) {
    Log("SelectObject brush (not created)");
  } else if (brush->GetStyle() == BS_NULL) {
    Log("SelectObject brush null");
  } else {
    Log("SelectObject brush solid " + Hex(brush->GetColor()));
  }
  return old;
}

CFont* CRecordingDC::SelectObject(CFont* font) {
  CFont* old = CDC::SelectObject(font);
  if (font == nullptr || !font->IsCreated()) {
    Log("SelectObject font (not created)");
  } else {
    // Height and weight are logged as stored, so a negative height keeps its sign.
    const LOGFONTW& f = font->GetLogFont();
    Log("SelectObject font " + Quoted(font->GetFaceName()) + " " + std::to_string(f.lfHeight) +
        " " + std::to_string(f.lfWeight) + (f.lfItalic ? " italic" : "") +
        (f.lfUnderline ? " underline" : ""));
  }
  return old;
}

COLORREF CRecordingDC::SetTextColor(COLORREF color) {
  Log("SetTextColor " + Hex(color));
  return CDC::SetTextColor(color);
}

COLORREF CRecordingDC::SetBkColor(COLORREF color) {
  Log("SetBkColor " + Hex(color));
  return CDC::SetBkColor(color);
}

int CRecordingDC::SetBkMode(int mode) {
  // The temporary string behind c_str() lives until the whole expression ends, by which time its
  // text has been copied into the line.
  Log(std::string("SetBkMode ") + (mode == TRANSPARENT ? "TRANSPARENT"
                                   : mode == OPAQUE    ? "OPAQUE"
                                                       : std::to_string(mode).c_str()));
  return CDC::SetBkMode(mode);
}

POINT CRecordingDC::MoveTo(int x, int y) {
  Log("MoveTo " + Point(x, y));
  return CDC::MoveTo(x, y);
}

BOOL CRecordingDC::LineTo(int x, int y) {
  Log("LineTo " + Point(x, y));
  // Moves the current position without calling MoveTo, which would log a line of its own.
  SetPosition(x, y);
  return TRUE;
}

BOOL CRecordingDC::Polyline(const POINT* points, int count) {
  Log("Polyline" + Points(points, count));
  // Null or fewer than two points reports failure, but the call has been logged by then. The
  // current position is left alone.
  return points != nullptr && count >= 2;
}

BOOL CRecordingDC::Rectangle(int left, int top, int right, int bottom) {
  Log("Rectangle " + Rect(left, top, right, bottom));
  return TRUE;
}

BOOL CRecordingDC::RoundRect(int left, int top, int right, int bottom, int ellipseWidth,
                             int ellipseHeight) {
  Log("RoundRect " + Rect(left, top, right, bottom) + " " + std::to_string(ellipseWidth) + "," +
      std::to_string(ellipseHeight));
  return TRUE;
}

BOOL CRecordingDC::Ellipse(int left, int top, int right, int bottom) {
  Log("Ellipse " + Rect(left, top, right, bottom));
  return TRUE;
}

BOOL CRecordingDC::Polygon(const POINT* points, int count) {
  Log("Polygon" + Points(points, count));
  return points != nullptr && count >= 2;
}

void CRecordingDC::FillSolidRect(const RECT* rect, COLORREF color) {
  Log("FillSolidRect " + Rect(rect->left, rect->top, rect->right, rect->bottom) + " " + Hex(color));
  // Filling also changes the background colour, so later opaque text would use it. The quiet
  // setter avoids a SetBkColor line the caller never asked for, and the mask drops the top byte.
  SetBkColorQuietly(color & 0x00FFFFFF);
}

int CRecordingDC::DrawText(const CString& text, RECT* rect, UINT format) {
  // Logged before DT_CALCRECT changes the rectangle, so the line shows what the caller passed in.
  // The rectangle must not be null.
  Log("DrawText " + Quoted(text) + " " + Rect(rect->left, rect->top, rect->right, rect->bottom) +
      " " + DrawTextFormatName(format));
  if (format & DT_CALCRECT) {
    const SIZE extent = GetTextExtent(text);
    // Left and top stay put: five characters at left 10 give right = 10 + 5 * 8 = 50, and bottom
    // is top + 16.
    rect->right = rect->left + extent.cx;
    rect->bottom = rect->top + extent.cy;
  }
  // One line's height whatever the format, since text is not wrapped here.
  return kLineHeight;
}

SIZE CRecordingDC::GetTextExtent(const CString& text) {
  // Line breaks count as ordinary characters, so the height stays 16.
  return SIZE{kCharWidth * text.GetLength(), kLineHeight};
}

int CRecordingDC::GetDeviceCaps(int index) const {
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
      return 96;
    case HORZRES:
      return width_;
    case VERTRES:
      return height_;
    case BITSPIXEL:
      return 32;
    default:
      // Indexes not listed answer 0 instead of failing.
      return 0;
  }
}
