// A file written in full under a temporary name beside its destination, then
// renamed over it: readers see the old file or the new one, never half of
// one, and a rename replaces a symbolic link at the destination instead of
// writing through it.
//
// The temporary file never outlives a failure that can run code: the
// destructor removes it unless Commit succeeded, and while any pending file
// exists, SIGINT, SIGTERM, SIGHUP and SIGQUIT remove it before they end the
// process as they would have (signals that were being ignored stay ignored).
// SIGXFSZ is ignored meanwhile, so a file-size limit makes the write fail
// with an error instead of killing the process. Only SIGKILL and a power cut
// can leave a temporary file behind.
#pragma once

#include <cstddef>
#include <string>

class PendingFile {
 public:
  PendingFile() = default;
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  ~PendingFile();

  // Creates the empty temporary file, named after destination with an
  // unpredictable suffix and readable and writable by its owner only.
  // Returns false with the reason (the system's error text) in reason.
  bool Create(const std::string& destination, std::string& reason);
  int fd() const { return fd_; }
  const std::string& temp_path() const { return temp_; }

  // Writes all of size bytes; false with the reason on a write error.
  bool Write(const void* data, std::size_t size, std::string& reason);
  // Flushes the file to disk, closes it and renames it over the destination.
  bool Commit(std::string& reason);

 private:
  void Abandon();

  std::string destination_;
  std::string temp_;
  int fd_ = -1;
  int slot_ = -1;  // index in the table the signal handler reads
};
