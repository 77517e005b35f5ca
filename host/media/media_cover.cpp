#include "host/media/media_cover.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace {

constexpr int kJpegQuality = 82;
constexpr int kWebpQuality = 80;

std::string Encode(const QImage& image, const char* format, int quality, bool progressive) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setQuality(quality);
  writer.setProgressiveScanWrite(progressive);
  writer.setOptimizedWrite(true);
  if (!writer.write(image)) return {};
  return bytes.toStdString();
}

// The picture formats a cover is scaled from, told by their first bytes. The
// reader is given the format rather than left to probe: probing hands an
// unknown file to every image plug-in installed, and one of those loaded on
// a worker thread has been seen to corrupt the heap that exit then frees.
const char* RasterFormatOf(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  const QByteArray head = file.read(12);
  if (head.startsWith("\x89PNG\r\n\x1a\n")) return "png";
  if (head.startsWith("\xff\xd8\xff")) return "jpeg";
  if (head.startsWith("GIF87a") || head.startsWith("GIF89a")) return "gif";
  if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP") return "webp";
  if (head.startsWith("BM")) return "bmp";
  return nullptr;
}

// Asks the WebP writer alone: the list of every writable format would load
// and ask each installed image plug-in.
bool CanWriteWebp() {
  static const bool can = [] {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return QImageWriter(&buffer, "webp").canWrite();
  }();
  return can;
}

}  // namespace

bool MakeWebCover(const std::string& path, WebCover& cover, std::string& error) {
  // Another format (an SVG, say) is published as it is.
  const char* format = RasterFormatOf(path);
  if (format == nullptr) return false;
  QImageReader reader(QString::fromStdString(path), format);
  reader.setDecideFormatFromContent(false);
  // The orientation tag goes with the metadata, so it is applied now.
  reader.setAutoTransform(true);
  if (!reader.canRead()) return false;
  QImage image = reader.read();
  if (image.isNull()) {
    error = "it is not a picture Qt reads (" + reader.errorString().toStdString() + ")";
    return false;
  }
  if (image.width() > kCoverSide || image.height() > kCoverSide) {
    image = image.scaled(kCoverSide, kCoverSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  // A fresh image carries no text, colour profile or other metadata of the
  // source; transparency is laid on the player's dark glass for JPEG.
  QImage opaque(image.size(), QImage::Format_RGB32);
  opaque.fill(Qt::black);
  {
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
  }
  cover.bytes = Encode(opaque, "jpeg", kJpegQuality, true);
  cover.extension = ".jpg";
  if (CanWriteWebp()) {
    QImage plain(image.size(),
                 image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    plain.fill(Qt::transparent);
    {
      QPainter painter(&plain);
      painter.drawImage(0, 0, image);
    }
    std::string webp = Encode(plain, "webp", kWebpQuality, false);
    if (!webp.empty() && (cover.bytes.empty() || webp.size() < cover.bytes.size())) {
      cover.bytes = std::move(webp);
      cover.extension = ".webp";
    }
  }
  if (cover.bytes.empty()) {
    error = "its web version cannot be encoded";
    return false;
  }
  return true;
}

std::string CoverEncoderVersion() {
  return "cover/" + std::to_string(kCoverSide) + "/jpeg" + std::to_string(kJpegQuality) + "p/webp" +
         std::to_string(kWebpQuality) + "/qt" + qVersion() + (CanWriteWebp() ? "/webp" : "");
}
