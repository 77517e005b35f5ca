// The covers folder beside a project: embedded pictures of imported files,
// each written once under a name made from a hash of its bytes, so one
// album's art is one file however many tracks carry it, and a later import
// of the same art finds it there.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kCoversFolder = "covers";

class CoverStore {
 public:
  explicit CoverStore(std::filesystem::path projectFolder);

  // Stores a picture and gives the path to keep in a track ("covers/NAME",
  // relative to the project's folder), or an empty path for bytes that are
  // no image a browser shows. False with one line in error when the file
  // cannot be written, or when the covers folder is a link leading out of
  // the project's folder.
  bool Store(std::string_view bytes, std::string_view mime, std::string& stored,
             std::string& error);

  // The files this store added, for a command that fails after it.
  const std::vector<std::filesystem::path>& written() const { return written_; }
  void RemoveWritten();

 private:
  bool Write(const std::filesystem::path& file, std::string_view bytes, std::string& error);

  std::filesystem::path projectFolder_;
  std::filesystem::path folder_;
  bool folderReady_ = false;
  std::set<std::string> known_;
  std::vector<std::filesystem::path> written_;
};

// The name a picture is written under: a hash of its bytes and an extension
// from its mime type or, failing that, its first bytes; empty for bytes that
// are no image a browser shows.
std::string CoverFileName(std::string_view bytes, std::string_view mime);
