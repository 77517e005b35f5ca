// Limits on what a project may hold. A project file comes from outside (a
// shared folder, a download, a repository), and a few bytes of it can ask for
// a great deal of work: every page breakpoint adds rules for every player,
// every track a row of markup, every object a load through the plug-in. Each
// limit lies far beyond any real page, so it only ever refuses a damaged or
// hostile file. They are checked when a project is read and again before one
// is written, so an edit can never produce a file that would be refused.
#pragma once

#include <cstddef>
#include <cstdint>

// The whole file. A page of a few players with long playlists is well under a
// megabyte; the reader refuses anything larger before decoding it.
constexpr std::uintmax_t kMaxProjectFileSize = 256u << 20;

// Player objects on the page. Pages carry one player, rarely a few; each
// object is a load through the plug-in and a copy of its stylesheet.
constexpr std::size_t kMaxProjectObjects = 1000;

// Breakpoints of the page. Responsive layouts use two to five; each one is a
// media query with rules for every player.
constexpr std::size_t kMaxPageBreakpoints = 100;

// Width of a page breakpoint, in pixels: wider than any screen a layout
// targets.
constexpr int kMaxBreakpointWidth = 10000;

// Publish rules of the page. The defaults are fifteen, one per file type;
// every published file looks through them.
constexpr std::size_t kMaxPublishRules = 1000;

// Code units of the page's description: search engines show a line or two
// of it.
constexpr std::size_t kMaxPageDescriptionLength = 1000;

// Code units of the site's address and of the sharing picture's path: an
// address that long is already past what sharing sites take.
constexpr std::size_t kMaxSiteUrlCodeUnits = 2000;
constexpr std::size_t kMaxShareImagePathLength = 4096;

// Code units of an element id. An id stands wherever the page texts hold the
// placeholder, hundreds of times per player.
constexpr std::size_t kMaxElementIdLength = 256;

// Tracks of the whole project, all players together (so of each player too).
// The largest real collections stay within tens of thousands; every track is
// a row of markup and a file to publish.
constexpr std::size_t kMaxProjectTracks = 100000;

// Breakpoint entries of one player. There is one per breakpoint the player
// has been edited for, old ones included; a thousand outlasts any page's
// history.
constexpr std::size_t kMaxBreakpointEntries = 1000;

// What `track import` takes from audio files and playlists, whose authors
// are not the user. Beyond these it warns and takes less, and the rest of
// the file is imported as usual.

// Characters (code points) of a title, artist or genre. A real tag is a line
// of text; a longer one is cut at a character boundary.
constexpr std::size_t kMaxImportedTextLength = 1000;

// Bytes of an embedded picture written as a cover. Album art is rarely over
// a few megabytes, and every cover is published with the page; a larger
// picture is left out and the track takes its folder's cover, if any.
constexpr std::size_t kMaxCoverBytes = 16u << 20;
