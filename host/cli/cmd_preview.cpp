// lumora preview: the player's design-view mock-up, drawn by the object's own
// Draw into a white picture, as the site builder's design view would show it.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>

#include "extension/settings_fields.h"
#include "host/cli/command.h"
#include "host/cli/project_session.h"
#include "host/text/options.h"
#include "platform/qt_dc.h"
#include "platform/recording_dc.h"

namespace {

// Used when --size is absent; given sizes replace both values together.
constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 120;
// Enough for any design view, small enough that the picture always fits in
// memory.
constexpr int kMaxSide = 10000;

// "WxH" with both sides whole numbers from 1 to kMaxSide.
bool ParseSize(const std::string& text, int& width, int& height) {
  // Splits at the first x of either case. A second one ends up in the height and fails the digit
  // check: "10x20x30" leaves "20x30".
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  auto side = [](const std::string& digits, int& value) {
    // Five digits are enough for kMaxSide and keep atoi far from overflow: "99999" is converted
    // and then refused by the range check, while a longer text is refused unconverted, even one
    // padded with zeros such as "000800".
    if (digits.empty() || digits.size() > 5) return false;
    for (char c : digits) {
      // Admits digits alone, so signs, spaces and units, which atoi would skip or ignore, make the
      // size invalid.
      if (c < '0' || c > '9') return false;
    }
    value = std::atoi(digits.c_str());
    return value >= 1 && value <= kMaxSide;
  };
  // The width may already be overwritten when the height turns out bad; RunPreview returns a usage
  // error then and uses neither.
  return side(text.substr(0, x), width) && side(text.substr(x + 1), height);
}

// Qt's own diagnostics (missing runtime folders and the like) are not the
// command's output; only what ends the program gets through.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  // Debug, info and warning messages are dropped. After a fatal message Qt ends the program itself
  // once the handler returns, so this line is the last chance to say why.
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fprintf(stderr, "lumora: %s\n", message.toLocal8Bit().constData());
  }
}

constexpr OptionSpec kOptions[] = {{"size", OptionKind::kValue},
                                   {"trace", OptionKind::kFlag},
                                   {"object", OptionKind::kValue},
                                   {"breakpoint", OptionKind::kValue}};

int RunPreview(CommandContext& context, const std::vector<std::string>& args) {
  ParsedArgs parsed;
  std::string error;
  if (!ParseCommandLine(context, args, parsed)) return kExitUsage;
  const bool trace = parsed.Has("trace");
  // A trace goes to standard output and has no picture file, so the number of operands depends on
  // the flag. Once both checks have passed, positional[1] exists whenever a picture is drawn.
  if (trace && parsed.positional.size() != 1) {
    return UsageError(context, "with --trace expects only a PROJECT file");
  }
  if (!trace && parsed.positional.size() != 2) {
    return UsageError(context, "expects a PROJECT file and an OUT.png picture");
  }
  int width = kDefaultWidth;
  int height = kDefaultHeight;
  if (const std::string* size = parsed.Get("size")) {
    if (!ParseSize(*size, width, height)) {
      return UsageError(context, "--size expects WxH with sides from 1 to " +
                                     std::to_string(kMaxSide) + ", not '" + *size + "'");
    }
  }
  // -1 is the base layout, the starting value for a command without --breakpoint.
  int breakpoint = -1;
  if (!ReadBreakpointOption(parsed, breakpoint, error)) return UsageError(context, error);

  ProjectSession session;
  const std::string* element = parsed.Get("object");
  if (!session.Open(context.plugin, parsed.positional[0], element ? *element : "", error)) {
    return Fail(kExitBadInput, error);
  }
  // The object is borrowed from the session, which therefore has to stay alive until drawing is
  // done. Its breakpoint data is loaded before either Draw below, so the trace and the picture
  // show the same layout.
  CCorvaneExtension& object = session.object();
  // The design view shows the layout of the breakpoint being edited.
  object.LoadBreakpointData(breakpoint, 0);
  RECT rect{0, 0, width, height};

  // The trace returns before any Qt application or image is created, so it depends on neither a
  // platform plug-in nor memory for the picture.
  if (trace) {
    CRecordingDC dc(width, height);
    object.Draw(&dc, &rect);
    std::fputs(dc.Text().c_str(), stdout);
    return kExitOk;
  }

  // Headless unless the caller chose a platform.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Installed before the application is constructed, since loading the platform plug-in is already
  // a source of messages.
  qInstallMessageHandler(QuietQtMessages);
  // QGuiApplication keeps references to argc and argv, so both must outlive it; static storage
  // ensures that. The name is a writable array because argv holds char*, and the list ends with a
  // null pointer as in main.
  static int argc = 1;
  static char name[] = "lumora";
  static char* argv[] = {name, nullptr};
  // Has to exist before the default font is asked for and before a painter draws text.
  QGuiApplication app(argc, argv);

  QImage image(width, height, QImage::Format_RGB32);
  // QImage reports a failed allocation as a null image instead of throwing. At 4 bytes a pixel the
  // largest size, 10000x10000, needs about 400 MB.
  if (image.isNull()) {
    return Fail(kExitBadInput, "not enough memory for a picture of " + std::to_string(width) + "x" +
                                   std::to_string(height));
  }
  // A new QImage has uninitialized pixels, so whatever the object leaves undrawn would otherwise
  // be random.
  image.fill(Qt::white);
  {
    // The inner block ends the painting before the image is encoded. Within it the device context
    // is destroyed before the painter it draws with, as locals go in reverse order.
    QPainter painter(&image);
    painter.setFont(QGuiApplication::font());
    CQtDC dc(painter);
    object.Draw(&dc, &rect);
  }
  const std::string& out = parsed.positional[1];
  // Opened apart from the encoder so that the message can say why.
  QFile file(QString::fromStdString(out));
  // Opening for writing truncates an existing picture, so it waits until the drawing is finished;
  // an earlier failure leaves the old file as it was.
  if (!file.open(QIODevice::WriteOnly)) {
    return Fail(kExitBadInput,
                "cannot write the picture " + out + ": " + file.errorString().toStdString());
  }
  // The format is named, so the output is PNG whatever extension OUT has.
  if (!image.save(&file, "PNG")) return Fail(kExitBadInput, "cannot write the picture " + out);
  return kExitOk;
}

}  // namespace

extern const Command kPreviewCommand{
    .name = "preview",
    .summary = "draw a player object's design-view mock-up into a PNG picture",
    .arguments = "PROJECT OUT.png",
    .options = kOptions,
    .help =
        "usage: lumora preview PROJECT OUT.png [--size WxH] [--object ID] [--breakpoint WIDTH]\n"
        "       lumora preview PROJECT --trace [--size WxH] [--object ID] [--breakpoint WIDTH]\n"
        "\n"
        "Asks the player object to draw itself, as the design view does, into a\n"
        "white picture of the given size (800x120 unless --size says otherwise) in\n"
        "the host's default font, and writes it as PNG. No display is needed.\n"
        "A picture smaller than 80x60 stays white: the object draws nothing there.\n"
        "\n"
        "  --size WxH          the picture's width and height in pixels (1 to 10000)\n"
        "  --trace             print every drawing call, one per line, instead of\n"
        "                      writing a picture\n"
        "  --object ID         the player object with that element id (default: the\n"
        "                      first)\n"
        "  --breakpoint WIDTH  draw the layout of that breakpoint (default: the base\n"
        "                      layout)\n",
    .handler = RunPreview,
};
