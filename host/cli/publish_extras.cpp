/*
 * Turns the tracks of a publication into the playlist file, the feed and the head tags, describing
 * each track by where its media and cover lie in the site. An empty playlist or feed path in the
 * plan means that the file is not to be written. KeepUsersOwnExtras uses this to protect a user's
 * file by clearing its path, so it has to run before the other two functions read the plan.
 * WriteSiteExtras also needs the outcome of the finished copy, whose results are numbered like the
 * plan's files.
 */
#include "host/cli/publish_extras.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "extension/corvane_extension.h"
#include "host/library/audio_length.h"
#include "host/library/playlist.h"
#include "host/publish/site_extras.h"
#include "host/publish/site_manifest.h"
#include "platform/text_helpers.h"

namespace fs = std::filesystem;

namespace {

// A file of OUTDIR as an earlier publish left it, or empty.
std::string Earlier(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes text unless the file already holds it, so that an unchanged
// publish leaves the file (and its time, which uploads compare) alone.
void WriteIfChanged(const fs::path& path, const std::string& text) {
  // A file that cannot be read counts as empty here, so empty text creates no file where none
  // exists.
  if (Earlier(path) == text) return;
  std::string error;
  if (!WriteFileReplacing(path.string(), text, error)) {
    std::fprintf(stderr, "lumora: warning: %s\n", error.c_str());
  }
}

// Where a reference of the plan was published: relative to OUTDIR with
// '/' when it lies there, else empty; local says whether it is a file.
struct Published {
  std::string location;
  std::string path;
  bool local = false;
};

// A null reference means that the plan holds no file for the text: a URL is then kept as given,
// and other text gives an empty location.
Published LocationOf(const PublishPlan& plan, const PlannedReference* reference,
                     const CString& given) {
  Published published;
  if (!reference) {
    // An address, or nothing to publish.
    if (IsUrl(given)) published.location = given.ToUtf8();
    return published;
  }
  const std::string& destination = plan.files[reference->file].destination;
  // A file outside OUTDIR, for instance below a separate root folder, has no location under the
  // page's folder and is left empty.
  if (destination.empty() || !IsInside(plan.outFolder, destination)) return published;
  // With OUTDIR /site, a destination /site/media/a.mp3 becomes media/a.mp3.
  published.location = fs::path(destination).lexically_relative(plan.outFolder).generic_string();
  published.path = destination;
  published.local = true;
  return published;
}

}  // namespace

void KeepUsersOwnExtras(PublishPlan& plan) {
  // Pointers, because clear() must empty the plan's own paths and not copies of them.
  for (fs::path* path : {&plan.playlist, &plan.feed}) {
    if (path->empty() || !NotWrittenByLumora(plan.outFolder, *path)) continue;
    std::fprintf(stderr, "lumora: warning: left %s as it is: lumora did not write it\n",
                 path->c_str());
    path->clear();
  }
}

std::vector<HeadTag> WriteSiteExtras(const ProjectPage& page, const std::vector<ObjectPtr>& objects,
                                     const PublishPlan& plan, const CopyOutcome& copied) {
  std::map<std::pair<size_t, int>, const PlannedReference*> referenceOf;
  for (const PlannedReference& reference : plan.references) {
    referenceOf[{reference.object, reference.asset}] = &reference;
  }
  // Gives null for a pair the plan has no reference for, which LocationOf accepts.
  const auto find = [&](size_t object, int asset) -> const PlannedReference* {
    const auto found = referenceOf.find({object, asset});
    return found == referenceOf.end() ? nullptr : found->second;
  };

  SiteExtrasInput input;
  input.title = page.title.ToUtf8();
  input.description = page.description.ToUtf8();
  input.siteUrl = page.siteUrl.ToUtf8();
  input.feed = !plan.feed.empty();
  // Lengths of the files this publish left as they were are the earlier
  // playlist file's; the rest are read.
  const std::map<std::string, int> earlierLengths = plan.playlist.empty()
                                                        ? std::map<std::string, int>()
                                                        : PlaylistLengths(Earlier(plan.playlist));
  for (size_t k = 0; k < objects.size(); ++k) {
    const CStringArray& tracks = objects[k]->tracks;
    // An object numbers its media first and its covers after them: with 3 tracks, track 1 has its
    // media at asset 1 and its cover at asset 4.
    for (int t = 0; t < tracks.GetSize(); ++t) {
      const TrackFields fields = TrackFields::FromLine(tracks[t]);
      const PlannedReference* mediaReference = find(k, t);
      const Published media = LocationOf(plan, mediaReference, fields.media);
      const Published cover = LocationOf(plan, find(k, tracks.GetSize() + t), fields.cover);
      input.tracks.push_back({fields.title.ToUtf8(), fields.artist.ToUtf8(), media.location,
                              media.local, media.path, cover.location});
      // Below this line mediaReference is not null, since LocationOf sets local only when it was
      // given a reference.
      if (!media.local) continue;
      // An earlier length is reused only if the copy left the file unchanged, because a new file
      // of the same name may play for a different time. The size check keeps the index within the
      // results.
      const auto known = earlierLengths.find(media.location);
      if (known != earlierLengths.end() && mediaReference->file < copied.results.size() &&
          copied.results[mediaReference->file] == FileResult::kUnchanged) {
        input.knownLengths.insert(*known);
      }
    }
  }
  // The share image is planned as asset 0 of kPageObject, which stands for the page itself.
  input.image = LocationOf(plan, find(kPageObject, 0), page.shareImage).location;
  input.lengthOf = ReadAudioSeconds;
  // Must be read before the new feed replaces the file further down.
  if (!plan.feed.empty()) input.earlierFeed = Earlier(plan.feed);
  input.now = std::time(nullptr);

  const SiteExtras extras = BuildSiteExtras(input);
  if (!plan.playlist.empty()) WriteIfChanged(plan.playlist, extras.playlist);
  if (!plan.feed.empty()) WriteIfChanged(plan.feed, extras.feed);
  return extras.tags;
}

void PrintSiteExtrasDryRun(const PublishPlan& plan) {
  for (const fs::path* path : {&plan.playlist, &plan.feed}) {
    if (!path->empty()) {
      std::printf("would write     %s\n", path->lexically_relative(plan.outFolder).c_str());
    }
  }
}
