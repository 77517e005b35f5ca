// The mock-up painted through the Qt device context into an image, written
// as PNG and read back, so that what a user would see is what is checked.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "extension/corvane_extension.h"
#include "platform/qt_dc.h"

namespace {

// COLORREF keeps red in its lowest byte and QRgb keeps blue there, so the channels are moved one
// by one. qRgb also sets alpha to 255, which is what pixel() reports for an RGB32 image.
QRgb Rgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

QImage RenderPng(CCorvaneExtension& ext, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  // A new QImage has undefined contents; the white fill is also what the "outside" points expect.
  image.fill(Qt::white);
  {
    // The inner scope destroys the device context first and then the painter, so painting has
    // ended before the image is saved.
    QPainter painter(&image);
    CQtDC dc(painter);
    RECT rect{0, 0, width, height};
    ext.Draw(&dc, &rect);
  }
  QTemporaryDir dir;
  const QString path = dir.filePath("preview.png");
  EXPECT_TRUE(image.save(path, "PNG"));
  // The pixels are loaded into memory here, so the result stays valid after the temporary
  // directory is deleted on return.
  QImage read(path);
  EXPECT_FALSE(read.isNull());
  return read.convertToFormat(QImage::Format_RGB32);
}

TEST(PreviewPictureTest, PanelButtonsAndProgressHaveTheirColours) {
  CCorvaneExtension ext;
  const QImage image = RenderPng(ext, 800, 120);
  ASSERT_EQ(image.size(), QSize(800, 120));
  // Each point is tied to an 800 x 120 rectangle. The two progress points share row 96: x = 350
  // lies in the filled part and x = 450 in the remaining track.
  const struct {
    const char* what;
    int x;
    int y;
    QRgb colour;
  } kCases[] = {
      {"outside", 0, 0, qRgb(255, 255, 255)},
      {"outside, right of the shadow", 798, 60, qRgb(255, 255, 255)},
      {"shadow beyond the panel", 797, 60, qRgb(0x03, 0x04, 0x09)},
      {"panel outline", 4, 60, qRgb(0x3C, 0x3D, 0x49)},
      {"panel between tile and text", 106, 100, qRgb(0x11, 0x12, 0x1F)},
      {"cover tile", 20, 60, qRgb(0x95, 0xB6, 0xFC)},
      {"disc", 32, 60, qRgb(0x04, 0x04, 0x0A)},
      {"play button", 645, 60, Rgb(ext.accentColor)},
      {"play glyph", 660, 60, Rgb(ext.shellColor)},
      {"other button", 545, 60, qRgb(0x26, 0x27, 0x34)},
      {"progress fill", 350, 96, Rgb(ext.accentColor)},
      {"progress track", 450, 96, qRgb(0x3A, 0x3C, 0x48)},
      {"first bar", 319, 54, Rgb(ext.accentColor)},
  };
  for (const auto& k : kCases) {
    EXPECT_EQ(image.pixel(k.x, k.y), k.colour)
        << k.what << " at " << k.x << "," << k.y << ": " << std::hex << image.pixel(k.x, k.y);
  }
}

TEST(PreviewPictureTest, TextIsDrawnInsideItsLine) {
  CCorvaneExtension ext;
  const QImage image = RenderPng(ext, 800, 120);
  // The label line (112,19,304,35) holds accent-tinted ink; the panel
  // right of the text column holds none.
  int ink = 0;
  // Counts pixels that differ from the default panel colour, so the check does not depend on which
  // font draws the text.
  for (int y = 19; y < 35; ++y) {
    for (int x = 112; x < 304; ++x) ink += image.pixel(x, y) != qRgb(0x11, 0x12, 0x1F);
  }
  EXPECT_GT(ink, 20);
  for (int y = 19; y < 35; ++y) EXPECT_EQ(image.pixel(310, y), qRgb(0x11, 0x12, 0x1F)) << y;
}

}  // namespace

int main(int argc, char** argv) {
  // The platform plugin is chosen when QGuiApplication is constructed, so the variable is set
  // before that; a value already present is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
