/*
 * Checks ElidedPath against widths measured with a one-line text layout, in the application's
 * font, so an application object must exist before the tests run. The first test pins exact
 * results at widths where the expected text just fits. The others sweep or pick widths and check
 * what must hold of the result: which ends of a name survive, that surrogate pairs stay whole, and
 * that the text fits with one ellipsis at most.
 */
#include "dialogs/elided_path.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QTextLayout>
#include <cmath>

#include "dialogs/dialog_test_support.h"

namespace {

// The width of text as the style's own text layout measures it when it
// draws a cell: wider than the cell, and the style shortens it again.
qreal LaidOutWidth(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  // Wide enough that these texts stay on one line; a wrapped line would report only part of the
  // width.
  line.setLineWidth(1e6);
  layout.endLayout();
  return line.naturalTextWidth();
}

TEST(ElidedPath, LeavesOutTheFoldersMiddleAndKeepsTheName) {
  const QFontMetrics metrics(QApplication::font());
  const QString path = QStringLiteral("/tmp/review-ux/Music/Songs for a Long Night/01 Intro.mp3");
  const QString address = QStringLiteral("https://example.com/media/2024/night/track.mp3");
  // Each width is that of the text expected, so that it just fits.
  const struct {
    QString path;
    QString shown;
  } cases[] = {
      {path, path},
      {path, QStringLiteral("/tmp/review-ux/Mu\u2026/01 Intro.mp3")},
      {path, QStringLiteral("/t\u2026/01 Intro.mp3")},
      {path, QStringLiteral("\u2026/01 Intro.mp3")},
      {address, QStringLiteral("https://exam\u2026/track.mp3")},
      {QStringLiteral("/x.mp3"), QStringLiteral("/x.mp3")},
  };
  for (const auto& c : cases) {
    // Rounded up because ElidedPath takes whole pixels: a text 100.4 wide needs 101, and at 100 a
    // shorter one would come back.
    const int width = static_cast<int>(std::ceil(LaidOutWidth(c.shown, QApplication::font())));
    EXPECT_EQ(ElidedPath(c.path, QApplication::font(), width), c.shown) << width;
  }
}

TEST(ElidedPath, ANameThatDoesNotFitLosesItsOwnMiddle) {
  const QFontMetrics metrics(QApplication::font());
  const QString name = QStringLiteral("A Very Long Name of a Track, Live.mp3");
  // With the folder, "…/" and the name are too wide, so the name alone is elided; without a slash
  // the name is elided directly. Both must meet the same checks.
  for (const QString& path : {QStringLiteral("/music/") + name, name}) {
    const int width = metrics.horizontalAdvance(QStringLiteral("A Very Long Name"));
    const QString shown = ElidedPath(path, QApplication::font(), width);
    EXPECT_LE(LaidOutWidth(shown, QApplication::font()), width) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(u"A Ve")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(u"mp3")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
  }
}

TEST(ElidedPath, NeverSplitsACharacterOutsideTheBasicPlane) {
  const QFontMetrics metrics(QApplication::font());
  // Each symbol is two QChars, so a cut can fall inside one: keeping 6 would end on the high half
  // at index 5, and ElidedPath steps back to 5.
  const QString path = QStringLiteral("/tmp/\U0001F3B5\U0001F3B6\U0001F3B5\U0001F3B6/x.mp3");
  for (int width = 0; width < metrics.horizontalAdvance(path) + 2; ++width) {
    const QString shown = ElidedPath(path, QApplication::font(), width);
    for (qsizetype i = 0; i < shown.size(); ++i) {
      if (shown[i].isHighSurrogate()) {
        ASSERT_TRUE(i + 1 < shown.size() && shown[i + 1].isLowSurrogate()) << width;
      } else {
        ASSERT_FALSE(shown[i].isLowSurrogate() && (i == 0 || !shown[i - 1].isHighSurrogate()))
            << width;
      }
    }
  }
}

TEST(ElidedPath, IsShortenedOnceWhateverTheWidth) {
  // Names that do not fit after "…/", and folders that do not fit before
  // the name, at every width from none to the whole path's.
  const QFont font = QApplication::font();
  const QFontMetrics metrics(font);
  const QString paths[] = {
      QStringLiteral("/home/l\u00e9a/Music/Live at No\u00ebl/07 A Very Long Name of a Track, "
                     "Recorded Live in the Hall.flac"),
      QStringLiteral("A Very Long Name of a Track Without Any Folder at All.mp3"),
      QStringLiteral("https://example.com/media/2024/night/some-longer-file-name-here.mp3"),
  };
  for (const QString& path : paths) {
    for (int width = 0; width <= metrics.horizontalAdvance(path) + 2; ++width) {
      const QString shown = ElidedPath(path, font, width);
      EXPECT_LE(shown.count(QChar(0x2026)), 1) << shown.toStdString();
      // Compared in fractions of a pixel: 100.4 fails at width 100. At width 0 only a text without
      // any width passes.
      EXPECT_LE(LaidOutWidth(shown, font), width) << width << " " << shown.toStdString();
    }
  }
}

}  // namespace
