/*
 * Runs a function in a forked child and collects its returned bytes through a pipe. The parent
 * reads until the child closes its end or the deadline passes, then reaps the child and judges its
 * exit status. Only a clean exit with status 0 counts, so result may hold partial bytes when the
 * call fails.
 */
#include "host/publish/isolated_call.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

// A write to a pipe may take only part of the bytes, so it goes on from done; an interrupted write
// is repeated.
bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool RunIsolated(const std::function<std::string()>& work, int seconds, std::string& result,
                 std::string& error) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error = std::string("cannot start a child process: ") + std::strerror(errno);
    return false;
  }
  const pid_t child = fork();
  if (child < 0) {
    error = std::string("cannot start a child process: ") + std::strerror(errno);
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (child == 0) {
    close(fds[0]);
    // What the library prints as it fails is not ours to show: the caller
    // says what happened, in one line.
    if (const int null = open("/dev/null", O_WRONLY | O_CLOEXEC); null >= 0) {
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    // _exit also keeps stdio buffers copied by the fork from being written a second time. Status 1
    // tells the parent that the result did not get through whole.
    _exit(WriteAll(fds[1], work()) ? 0 : 1);
  }
  // While the parent kept its own write end open, read would never report the end of the data.
  close(fds[1]);
  result.clear();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  bool late = false;
  for (char buffer[65536];;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready = {fds[0], POLLIN, 0};
    // What is left is cut to whole milliseconds, so under 1 ms counts as 0 and gives the same 0 as
    // a poll that timed out: late. The time left is computed anew each round, so neither signals
    // nor a slow trickle of bytes extend the deadline.
    const int polled = left.count() > 0 ? poll(&ready, 1, static_cast<int>(left.count())) : 0;
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) {
      late = polled == 0;
      break;
    }
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    result.append(buffer, static_cast<size_t>(n));
  }
  // Closed before the wait, so that a child still writing after a failed poll gets an error
  // instead of blocking on a full pipe.
  close(fds[0]);
  if (late) kill(child, SIGKILL);
  int status = 0;
  // Waited for in every case, killed or not, so that no zombie remains.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Tested first: a child killed for being late would otherwise be reported as ended by signal 9.
  if (late) {
    error = "took longer than " + std::to_string(seconds) + " s";
  } else if (WIFSIGNALED(status)) {
    error = std::string("ended by signal ") + std::to_string(WTERMSIG(status)) + " (" +
            strsignal(WTERMSIG(status)) + ")";
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = "could not give its result";
  } else {
    return true;
  }
  return false;
}
