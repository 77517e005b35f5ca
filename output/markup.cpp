// GetHtml: the player's markup. The stylesheet and the browser script address
// its elements by the ids, classes and data attributes written here, so every
// line is part of a contract; the script builds the visible queue rows, the
// waveform bars and the times from the hidden data rows at start-up. The
// dock carries the first track's title, artist and cover itself, so that the
// page's first frame needs no script.
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "extension/corvane_extension.h"
#include "output/case_fold.h"
#include "platform/text_helpers.h"

namespace {

constexpr std::u16string_view kCrLf = u"\r\n";
constexpr int kTrackFields = 5;

// A track's fields, read in one pass, as views into the track.
struct TrackFields {
  explicit TrackFields(const CString& track) { SplitFields(track, u'|', field, kTrackFields); }
  std::u16string_view field[kTrackFields];
};

// A track's genre as chips and rows use it: trimmed, "Chill" when empty.
std::u16string_view GenreOf(std::u16string_view genre) {
  while (!genre.empty() && IsWhiteSpace(genre.front())) genre.remove_prefix(1);
  while (!genre.empty() && IsWhiteSpace(genre.back())) genre.remove_suffix(1);
  return genre.empty() ? u"Chill" : genre;
}

// Each genre once, in order of first appearance and spelled as there; the
// "all" chip is written separately, so a genre reading "All" in any case is
// left out whatever the label of that chip says. Genres are told apart by
// their case-folded keys, the same the script computes (case_fold.h); a
// spelling met before has its key already.
std::vector<CString> MoodList(const CStringArray& tracks) {
  std::vector<CString> moods;
  std::unordered_set<std::u16string_view> spellings;
  std::unordered_set<std::u16string> seen;
  for (const CString& track : tracks) {
    const std::u16string_view genre = GenreOf(TrackFields(track).field[4]);
    if (!spellings.insert(genre).second) continue;
    const CString folded = FoldCase(CString(genre));
    if (folded == u"all") continue;
    if (seen.insert(folded.str()).second) moods.push_back(CString(genre));
  }
  return moods;
}

void Line(std::u16string& out, std::u16string_view text) {
  out.append(text);
  out.append(kCrLf);
}

}  // namespace

CString CCorvaneExtension::GetHtml(const char16_t*) {
  // An inline icon: the path data is inserted as the icon code wrote it.
  auto icon = [this](const CString& name) {
    std::u16string svg = u"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1024 1024\">";
    svg += u"<path d=\"";
    svg += GetIconSVG(name).view();
    svg += u"\"/></svg>";
    return svg;
  };
  // Where publishing puts a file; a URL stays as it is. Escaped like every
  // other attribute value, so that a quote in a reference cannot end the
  // attribute (the browser decodes the same value either way). The folder
  // follows the extension alone, so each spelling of one is looked up once.
  const CString shared = GetSharedFolder();
  std::unordered_map<std::u16string_view, CString> folderOfExtension;
  auto reference = [&](std::u16string& to, std::u16string_view field) {
    if (IsUrl(field)) {
      AppendHtmlEscaped(to, field);
      return;
    }
    const size_t separator = field.find_last_of(u"/\\");
    const std::u16string_view name =
        separator == std::u16string_view::npos ? field : field.substr(separator + 1);
    const size_t dot = name.rfind(u'.');
    const std::u16string_view extension =
        dot == std::u16string_view::npos ? std::u16string_view() : name.substr(dot + 1);
    auto folder = folderOfExtension.find(extension);
    if (folder == folderOfExtension.end()) {
      folder = folderOfExtension.emplace(extension, GetPublishSubFolder(CString(field))).first;
    }
    AppendHtmlEscaped(to, shared.view());
    if (!folder->second.IsEmpty()) {
      AppendHtmlEscaped(to, folder->second.view());
      to += u'/';
    }
    AppendHtmlEscaped(to, name);
  };

  const std::u16string emptyState = HtmlEscape(emptyStateLabel).str();
  const std::u16string showLabel = HtmlEscape(showPlaylistLabel).str();
  const std::u16string shuffle = HtmlEscape(shuffleLabel).str();
  const std::u16string loop = HtmlEscape(loopLabel).str();

  std::u16string out;
  out.reserve(6000 + static_cast<size_t>(tracks.GetSize()) * 400);
  Line(out, u"<div id=\"$ID$\">");
  Line(out, u"  <div class=\"queue-drawer is-hidden\" id=\"queueDrawer\">");
  Line(out, u"    <div class=\"queue-head\">");
  Line(out, u"      <div class=\"queue-title\">" + HtmlEscape(queueTitle).str() + u"</div>");
  Line(out, u"      <div class=\"mood-chips\" id=\"moodChips\">");
  Line(out,
       u"        <button class=\"chip is-active\" type=\"button\" data-mood=\"all\" "
       u"aria-pressed=\"true\">" +
           HtmlEscape(allFilterLabel).str() + u"</button>");
  for (const CString& mood : MoodList(tracks)) {
    Line(out, u"        <button class=\"chip\" type=\"button\" data-mood=\"" +
                  HtmlEscape(FoldCase(mood)).str() + u"\" aria-pressed=\"false\">" +
                  HtmlEscape(mood).str() + u"</button>");
  }
  Line(out, u"      </div>");
  // The search field spans the head's row below the title and chips; its
  // placeholder is its accessible name.
  const std::u16string search = HtmlEscape(searchLabel).str();
  Line(out,
       u"      <input class=\"queue-search\" id=\"queueSearch\" type=\"search\" placeholder=\"" +
           search + u"\" aria-label=\"" + search +
           u"\" autocomplete=\"off\" spellcheck=\"false\" />");
  Line(out, u"    </div>");
  Line(out,
       u"    <div class=\"queue-list\" id=\"queueList\" data-empty=\"" + emptyState + u"\"></div>");
  Line(out, u"  </div>");
  Line(out, u"  <div class=\"glass-player\">");
  // First in the bar, so that Tab goes from it to the controls it shows.
  Line(out,
       u"    <button class=\"icon-btn dock-toggle\" id=\"dockToggle\" type=\"button\" "
       u"aria-expanded=\"false\" aria-label=\"Full player\" title=\"Full player\">" +
           icon(CString(u"chevron-up")) + u"</button>");
  Line(out, u"    <div class=\"track-main\">");
  // The dock shows the first track as the page arrives, before the
  // script (which may come later, or not at all) takes it over.
  std::u16string cover = u"        <img id=\"cover\" alt=\"Cover\" />";
  std::u16string title = emptyState;
  std::u16string artistLine;
  if (tracks.GetSize() > 0) {
    const TrackFields first(tracks[0]);
    title = HtmlEscape(CString(first.field[1])).str();
    AppendHtmlEscaped(artistLine, first.field[2]);
    artistLine += u" \u00B7 ";  // as the script joins them, an empty artist too
    AppendHtmlEscaped(artistLine, GenreOf(first.field[4]));
    // An empty cover is published as the shared folder alone: no picture,
    // as the script tells.
    std::u16string address;
    reference(address, first.field[3]);
    if (!first.field[3].empty() && !address.empty() && address.back() != u'/') {
      cover = u"        <img id=\"cover\" alt=\"Cover\" src=\"" + address + u"\" />";
    }
  }
  Line(out, u"      <div class=\"disc\">");
  Line(out, cover);
  Line(out, u"      </div>");
  Line(out, u"      <div class=\"meta\">");
  Line(out, u"        <div class=\"now-label\">" + HtmlEscape(nowPlayingLabel).str() + u"</div>");
  Line(out,
       u"        <div class=\"title-marquee\"><span id=\"songTitle\">" + title + u"</span></div>");
  Line(out, u"        <div class=\"artist-line\" id=\"songArtist\">" + artistLine + u"</div>");
  Line(out, u"      </div>");
  Line(out, u"    </div>");
  Line(out, u"    <div class=\"visual-zone\">");
  Line(out, u"      <div class=\"waveform\" id=\"waveform\" aria-hidden=\"true\"></div>");
  Line(out, u"      <div class=\"seek-wrap\">");
  Line(out, u"        <span id=\"currentTime\">0:00</span>");
  Line(out,
       u"        <input id=\"seek\" type=\"range\" min=\"0\" max=\"100\" value=\"0\" "
       u"step=\"0.1\" aria-label=\"Seek\" />");
  Line(out, u"        <span id=\"duration\">0:00</span>");
  Line(out, u"      </div>");
  Line(out, u"    </div>");
  Line(out, u"    <div class=\"controls-zone\">");
  Line(out, u"      <div class=\"transport\">");
  Line(out, u"        <button class=\"icon-btn\" id=\"shuffleBtn\" type=\"button\" aria-label=\"" +
                shuffle + u"\" aria-pressed=\"false\" title=\"" + shuffle + u"\">" +
                icon(shuffleIcon) + u"</button>");
  Line(out,
       u"        <button class=\"icon-btn\" id=\"prevBtn\" type=\"button\" "
       u"aria-label=\"Previous track\">" +
           icon(prevIcon) + u"</button>");
  Line(out,
       u"        <button class=\"icon-btn play-btn play-pause\" id=\"playBtn\" type=\"button\" "
       u"aria-label=\"Play\"><span class=\"play\">" +
           icon(playIcon) + u"</span><span class=\"pause\">" + icon(pauseIcon) +
           u"</span></button>");
  Line(out,
       u"        <button class=\"icon-btn\" id=\"nextBtn\" type=\"button\" "
       u"aria-label=\"Next track\">" +
           icon(nextIcon) + u"</button>");
  Line(out, u"        <button class=\"icon-btn\" id=\"loopBtn\" type=\"button\" aria-label=\"" +
                loop + u"\" aria-pressed=\"false\" title=\"" + loop + u"\">" + icon(loopIcon) +
                u"</button>");
  Line(out, u"      </div>");
  Line(out, u"      <div class=\"volume-row\">");
  Line(out,
       u"        <button class=\"icon-btn volume-icon-btn\" id=\"volumeIcon\" type=\"button\" "
       u"aria-label=\"Mute\"><span class=\"volume-on\">" +
           icon(volumeIcon) + u"</span><span class=\"volume-muted\">" + icon(muteIcon) +
           u"</span></button>");
  Line(out,
       u"        <input id=\"volume\" type=\"range\" min=\"0\" max=\"1\" value=\"0.8\" "
       u"step=\"0.01\" aria-label=\"Volume\" />");
  // Beside the volume, in the row's third column, which the toggle below
  // leaves free.
  Line(out,
       u"        <button class=\"link-btn\" id=\"copyLinkBtn\" type=\"button\" "
       u"data-copied=\"Link copied\">Copy link</button>");
  Line(out,
       u"        <button class=\"queue-toggle\" id=\"queueToggle\" type=\"button\" "
       u"aria-expanded=\"false\" data-show=\"" +
           showLabel + u"\" data-hide=\"" + HtmlEscape(hidePlaylistLabel).str() + u"\">" +
           showLabel + u"</button>");
  Line(out, u"      </div>");
  Line(out, u"    </div>");
  Line(out, u"  </div>");
  Line(out, u"  <audio id=\"audio\" preload=\"metadata\"></audio>");
  Line(out, u"  <div style=\"display:none\">");
  for (const CString& track : tracks) {
    const TrackFields fields(track);
    out += u"    <span class=\"track-row-data\" data-url=\"";
    reference(out, fields.field[0]);
    out += u"\" data-title=\"";
    AppendHtmlEscaped(out, fields.field[1]);
    out += u"\" data-artist=\"";
    AppendHtmlEscaped(out, fields.field[2]);
    out += u"\" data-genre=\"";
    AppendHtmlEscaped(out, GenreOf(fields.field[4]));
    out += u"\" data-cover=\"";
    reference(out, fields.field[3]);
    Line(out, u"\"></span>");
  }
  Line(out, u"  </div>");
  Line(out, u"</div>");
  return CString(std::move(out));
}
