/*
 * Builds JSON objects as strings for a track and for a project's page, with text converted to
 * UTF-8 and quoted by JsonQuote and breakpoints written as bare numbers.
 */
#include "host/cli/project_json.h"

#include "host/text/json.h"

std::string TrackJson(const TrackFields& track) {
  // The order must match kTrackFieldNames, which supplies the key for each index.
  const CString* values[] = {&track.media, &track.title, &track.artist, &track.cover, &track.genre};
  std::string json = "{";
  for (int f = 0; f < 5; ++f) {
    json += std::string(f ? ", " : "") + "\"" + kTrackFieldNames[f] +
            "\": " + JsonQuote(values[f]->ToUtf8());
  }
  return json + "}";
}

std::string PageJson(const ProjectPage& page, int indent) {
  const std::string in(static_cast<size_t>(indent), ' ');
  std::string json = "{\n" + in + "\"title\": " + JsonQuote(page.title.ToUtf8()) + ",\n" + in +
                     "\"description\": " + JsonQuote(page.description.ToUtf8()) + ",\n" + in +
                     "\"siteUrl\": " + JsonQuote(page.siteUrl.ToUtf8()) + ",\n" + in +
                     "\"shareImage\": " + JsonQuote(page.shareImage.ToUtf8()) + ",\n" + in +
                     "\"breakpoints\": [";
  for (std::size_t i = 0; i < page.breakpoints.size(); ++i) {
    json += (i ? ", " : "") + std::to_string(page.breakpoints[i]);
  }
  json += "],\n" + in + "\"publishRules\": [";
  for (int i = 0; i < page.publishRules.GetSize(); ++i) {
    json += (i ? ", " : "") + JsonQuote(page.publishRules[i].ToUtf8());
  }
  // The closing brace sits two spaces left of the members: indent 4 puts it at 2. An indent below
  // 2 makes substr throw std::out_of_range.
  return json + "]\n" + in.substr(2) + "}";
}
