/*
 * Runs PendingFile against a real folder: a new file is created beside a destination, written, and
 * then committed over it or dropped. The fixture gives each test a destination holding "old", so
 * reading it back and listing the other names tells a replacement from a leftover. Cases with a
 * fatal signal or a process limit run in a forked child, whose end the parent reads with waitpid
 * before it inspects the folder.
 */
#include "host/project/pending_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class PendingFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps runs at the same time apart. A forked child inherits the finished path,
    // so it works in its parent's folder.
    folder_ = fs::temp_directory_path() / ("pending_file_test-" + std::to_string(getpid()));
    fs::create_directories(folder_);
    destination_ = (folder_ / "p.lum").string();
    std::ofstream(destination_) << "old";
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(folder_);
  }

  // The names in the folder besides the destination.
  std::vector<std::string> Others() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      // Comparing strings is enough, since both paths are folder_ joined with a name.
      if (entry.path().string() != destination_) names.push_back(entry.path().filename());
    }
    return names;
  }
  std::string Content() const {
    std::ifstream in(destination_);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path folder_;
  std::string destination_;
};

TEST_F(PendingFileTest, CommitReplacesTheDestinationAndLeavesNothingElse) {
  PendingFile file;
  std::string reason;
  ASSERT_TRUE(file.Create(destination_, reason)) << reason;
  ASSERT_TRUE(file.Write("new", 3, reason)) << reason;
  EXPECT_EQ(Content(), "old");
  ASSERT_TRUE(file.Commit(reason)) << reason;
  EXPECT_EQ(Content(), "new");
  EXPECT_TRUE(Others().empty());
}

TEST_F(PendingFileTest, AnAbandonedFileIsRemoved) {
  {
    PendingFile file;
    std::string reason;
    ASSERT_TRUE(file.Create(destination_, reason)) << reason;
    ASSERT_TRUE(file.Write("new", 3, reason));
    // The pending file is a visible name in the folder while the object lives, so the empty list
    // after the block proves a removal.
    EXPECT_EQ(Others().size(), 1u);
  }
  EXPECT_EQ(Content(), "old");
  EXPECT_TRUE(Others().empty());
}

// The child creates a pending file, tells the parent, and is then ended by
// the signal; the parent checks how it ended and what it left.
TEST_F(PendingFileTest, ASignalThatEndsTheProcessRemovesTheFileFirst) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      PendingFile file;
      std::string reason;
      // Leaving by _exit keeps the child out of the parent's remaining tests and teardown. Codes 3
      // (no file) and 4 (signal survived) both make WIFSIGNALED false in the parent.
      if (!file.Create(destination_, reason) || !file.Write("half", 4, reason)) _exit(3);
      raise(signal_number);
      _exit(4);  // not reached: the signal ends the process
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "signal " << signal_number << ", status " << status;
    EXPECT_EQ(WTERMSIG(status), signal_number);
    EXPECT_TRUE(Others().empty()) << "signal " << signal_number;
    EXPECT_EQ(Content(), "old");
  }
}

// One file a core on a machine of many: the table the handler reads grows
// with them, and a signal still removes every one.
TEST_F(PendingFileTest, ManyFilesAtOnceAreAllRemovedBySignal) {
  constexpr int kFiles = 100;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::vector<std::unique_ptr<PendingFile>> files;
    std::string reason;
    for (int i = 0; i < kFiles; ++i) {
      files.push_back(std::make_unique<PendingFile>());
      if (!files.back()->Create(destination_ + std::to_string(i), reason)) _exit(3);
    }
    // Drops indices 10 to 29, so 80 files stay; the 20 created next bring the number back to 100
    // when the signal comes.
    files.erase(files.begin() + 10, files.begin() + 30);  // slots freed and taken again
    for (int i = 0; i < 20; ++i) {
      files.push_back(std::make_unique<PendingFile>());
      if (!files.back()->Create(destination_ + "again" + std::to_string(i), reason)) _exit(3);
    }
    raise(SIGTERM);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_TRUE(Others().empty()) << Others().size() << " files left";
}

TEST_F(PendingFileTest, AFileSizeLimitFailsTheWriteInsteadOfEndingTheProcess) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The limit is set in the child alone, as it could not be raised again without privilege. The
    // 8192 bytes below cross it, which by default raises SIGXFSZ and ends the process.
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string big(8192, 'x');
    int result;
    {
      PendingFile file;
      std::string reason;
      result = !file.Create(destination_, reason)           ? 3
               : file.Write(big.data(), big.size(), reason) ? 4
               : reason == std::strerror(EFBIG)             ? 0
                                                            : 5;
    }
    _exit(result);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(Others().empty());
  EXPECT_EQ(Content(), "old");
}

TEST_F(PendingFileTest, IgnoredSignalsStayIgnored) {
  // Set before Create, so the query below shows whether creating a file replaced it.
  signal(SIGHUP, SIG_IGN);
  {
    PendingFile file;
    std::string reason;
    ASSERT_TRUE(file.Create(destination_, reason)) << reason;
    struct sigaction current {};
    sigaction(SIGHUP, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_IGN);
  }
  // Signal dispositions belong to the whole process, so later tests would inherit this one.
  signal(SIGHUP, SIG_DFL);
}

}  // namespace
