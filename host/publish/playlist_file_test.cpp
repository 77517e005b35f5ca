/*
 * Compares one whole playlist with its expected text, so entry order, separators and line ends
 * count too.
 */
#include "host/publish/playlist_file.h"

#include <gtest/gtest.h>

namespace {

TEST(PlaylistFileTest, ListsEveryTrackWithItsLengthAndAddress) {
  // The literals break after \xA9 because a hex escape takes in every hex digit that follows, here
  // the "a".
  EXPECT_EQ(BuildPlaylistFile({
                {"Night",
                 "L\xC3\xA9"
                 "a",
                 "media/L\xC3\xA9"
                 "a/01 Night.m4a",
                 185},
                {"Two\nlines", "", "media/two.mp3", -1},
                {"Radio", "Station", "https://radio.example.org/live?x=1 2", 0},
            }),
            "#EXTM3U\n"
            "#EXTINF:185,L\xC3\xA9"
            "a - Night\n"
            "media/L%C3%A9a/01%20Night.m4a\n"
            "#EXTINF:-1,Two lines\n"
            "media/two.mp3\n"
            "#EXTINF:0,Station - Radio\n"
            "https://radio.example.org/live?x=1 2\n");
}

}  // namespace
