// Runs the built lumora as a user would and checks what `lumora preview`
// writes: the picture's pixels and the trace of drawing calls.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <string>

#include "extension/corvane_extension.h"
#include "platform/recording_dc.h"
#include "platform/test_folder.h"

namespace {

namespace fs = std::filesystem;

// A status of -1 means the command could not be started or did not exit by itself, so it matches
// none of the exit codes the tests expect.
struct Result {
  int status = -1;
  std::string out;  // standard output and standard error together
};

// The command line goes through the shell and args are not quoted, so paths in them must hold no
// spaces or shell characters.
Result Lumora(const std::string& args) {
  Result result;
  const std::string command = std::string(LUMORA_BIN) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  // Reads until end of file before pclose, so that a long trace cannot fill the pipe and leave the
  // command blocked while the test waits for it.
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

class PreviewCommandTest : public ::testing::Test {
 protected:
  // The process id in the folder name keeps test programs running at once apart. Each test starts
  // from a project freshly made by the command itself.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("lumora-preview-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    project_ = (dir_ / "demo.lumora").string();
    ASSERT_EQ(Lumora("new " + project_).status, 0);
  }
  void TearDown() override { RemoveUnlessFailed(dir_); }

  fs::path dir_;
  std::string project_;
};

// A COLORREF keeps red in its lowest byte and a QRgb keeps blue there, so the channels are taken
// apart and put together again rather than copied as one number.
QRgb Rgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Without --size the picture is 800 by 120. Converting to RGB32 makes each pixel opaque, as qRgb
// values are, so the two compare equal whatever format the PNG was stored in.
TEST_F(PreviewCommandTest, WritesThePlayerIntoAWhitePicture) {
  const std::string out = (dir_ / "wide.png").string();
  const Result run = Lumora("preview " + project_ + " " + out);
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, "");
  const QImage image = QImage(QString::fromStdString(out)).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(image.size(), QSize(800, 120));
  // A newly built object supplies the expected colours, which holds because the new project is
  // drawn with the same defaults.
  CCorvaneExtension defaults;
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(106, 100), qRgb(0x11, 0x12, 0x1F));    // panel
  EXPECT_EQ(image.pixel(645, 60), Rgb(defaults.accentColor));  // play button
  EXPECT_EQ(image.pixel(660, 60), Rgb(defaults.shellColor));   // its glyph
  EXPECT_EQ(image.pixel(350, 96), Rgb(defaults.accentColor));  // progress fill
}

TEST_F(PreviewCommandTest, SizeChoosesTheLayout) {
  const std::string out = (dir_ / "compact.png").string();
  ASSERT_EQ(Lumora("preview " + project_ + " " + out + " --size 280x120").status, 0);
  const QImage image = QImage(QString::fromStdString(out)).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(image.size(), QSize(280, 120));
  CCorvaneExtension defaults;
  EXPECT_EQ(image.pixel(140, 110), qRgb(0x11, 0x12, 0x1F));    // panel below the row
  // The point lies 3 pixels inside the button's left edge and at mid height, (72 + 106) / 2 = 89,
  // away from the centre at x = 140.
  EXPECT_EQ(image.pixel(126, 89), Rgb(defaults.accentColor));  // play button (123,72,157,106)

  // At 79 pixels wide nothing is drawn, yet the command still succeeds and writes a picture of the
  // full size asked for.
  const std::string tiny = (dir_ / "tiny.png").string();
  ASSERT_EQ(Lumora("preview " + project_ + " " + tiny + " --size 79x300").status, 0);
  const QImage white = QImage(QString::fromStdString(tiny)).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(white.size(), QSize(79, 300));
  // Every seventh pixel both ways is enough to meet a drawn shape: 12 columns by 43 rows, 516
  // samples. ASSERT stops at the first that is not white.
  for (int y = 0; y < white.height(); y += 7) {
    for (int x = 0; x < white.width(); x += 7) ASSERT_EQ(white.pixel(x, y), qRgb(255, 255, 255));
  }
}

// Draws a default object in this process at the same size and compares the whole text, so one
// extra, absent or reordered call fails the test.
TEST_F(PreviewCommandTest, TraceIsTheObjectsDrawingCalls) {
  const Result run = Lumora("preview " + project_ + " --trace --size 400x300");
  ASSERT_EQ(run.status, 0) << run.out;
  CCorvaneExtension object;
  object.LoadBreakpointData(-1, 0);
  CRecordingDC dc(400, 300);
  RECT rect{0, 0, 400, 300};
  object.Draw(&dc, &rect);
  EXPECT_EQ(run.out, dc.Text());
}

// Status 2 stands for arguments the command cannot accept, 1 for a project, object or output path
// that fails once they are understood.
TEST_F(PreviewCommandTest, RefusesBadArguments) {
  const std::string out = (dir_ / "x.png").string();
  const struct {
    std::string args;
    int status;
    const char* message;
  } kCases[] = {
      {"preview " + project_, 2, "expects a PROJECT file and an OUT.png picture"},
      {"preview " + project_ + " " + out + " --trace", 2, "with --trace expects only"},
      {"preview " + project_ + " " + out + " --size 0x10", 2, "--size expects WxH"},
      {"preview " + project_ + " " + out + " --size 800", 2, "--size expects WxH"},
      {"preview " + project_ + " " + out + " --size 10x99999", 2, "--size expects WxH"},
      {"preview " + project_ + " " + out + " --size -5x10", 2, "--size expects WxH"},
      {"preview " + (dir_ / "missing.lumora").string() + " " + out, 1, "missing.lumora"},
      {"preview " + project_ + " " + out + " --object nobody", 1, "nobody"},
      {"preview " + project_ + " " + (dir_ / "no" / "such" / "x.png").string(), 1,
       "cannot write the picture"},
      // A folder in the picture's place: the message says so.
      {"preview " + project_ + " " + dir_.string(), 1, "Is a directory"},
  };
  for (const auto& k : kCases) {
    const Result run = Lumora(k.args);
    EXPECT_EQ(run.status, k.status) << k.args << "\n" << run.out;
    EXPECT_NE(run.out.find(k.message), std::string::npos) << k.args << "\n" << run.out;
    // The first line break must also be the last character, so a refusal is exactly one finished
    // line.
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << "one line: " << run.out;
  }
  // Most cases share this output path, so one check at the end shows that no refused run left a
  // picture there.
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace
