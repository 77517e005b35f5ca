/*
 * Warns of each object whose tracks all occur in a newly made object, whatever their order or
 * number.
 */
#include "host/cli/sample_tracks.h"

#include <cstdio>

void WarnOfSampleTracks(const Plugin& plugin, const std::string& projectPath,
                        const Project& project, const std::vector<ObjectPtr>& objects) {
  ObjectPtr fresh = plugin.NewObject();
  // Without sample tracks to compare with, no warning is possible.
  if (!fresh || fresh->tracks.IsEmpty()) return;
  auto isSample = [&fresh](const CString& track) {
    for (int i = 0; i < fresh->tracks.GetSize(); ++i) {
      if (fresh->tracks[i] == track) return true;
    }
    return false;
  };
  // The two lists run in parallel: the tracks come from objects[k], the element id from
  // project.objects[k].
  for (size_t k = 0; k < objects.size() && k < project.objects.size(); ++k) {
    const CStringArray& tracks = objects[k]->tracks;
    // An empty playlist gives no warning, and the first track that is no sample ends the search.
    bool onlySamples = !tracks.IsEmpty();
    for (int i = 0; onlySamples && i < tracks.GetSize(); ++i) onlySamples = isSample(tracks[i]);
    if (!onlySamples) continue;
    std::fprintf(stderr,
                 "lumora: warning: %s plays only the sample tracks of a new project; replace "
                 "them with 'lumora track %s remove --all' and 'track import' (or start with "
                 "'lumora new --empty')\n",
                 project.objects[k].elementId.ToUtf8().c_str(), projectPath.c_str());
  }
}
