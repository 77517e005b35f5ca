// What the media stage keeps in the cache besides web versions, as text:
// probes (in memo files and in the index's lines), the encoder's version
// for the libraries it was made with, and when the cache was last pruned.
#pragma once

#include <string>
#include <vector>

#include "host/publish/media_audio.h"
#include "host/publish/media_cache.h"

// A probe as lines of text, each field on one line, and back from those
// lines (at least nine).
std::string ProbeText(const AudioProbe& probe);
void ProbeFromLines(const std::vector<std::string>& lines, AudioProbe& probe);

// A track's probe or a cover's web format (empty when it has none) as one
// line of tab-separated facts for the index, and back; false when the
// facts are not of that kind.
std::string TrackFacts(const AudioProbe& probe);
std::string CoverFacts(const std::string& extension);
bool TrackFromFacts(const std::string& facts, AudioProbe& probe);
bool CoverFromFacts(const std::string& facts, std::string& extension);

// The encoder's version for the cache keys, without loading FFmpeg where
// the cache has recorded it for these very files: the module and the
// libraries it links, by identity (a new build or package is a new
// identity), and the library path that could pick others. Loads the
// module otherwise; empty with error when it cannot be loaded.
std::string KnownEncoderVersion(CMediaCache& cache, std::string& error);

// Prunes the cache at most once a day: its entries go after 30 days unused,
// and reading every entry's times would cost an unchanged publish of a
// large site more than all the rest of its media.
void PruneDaily(CMediaCache& cache);
