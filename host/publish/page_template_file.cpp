#include "host/publish/page_template_file.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A page template is a page of the user's site: a regular file of text.
constexpr std::uintmax_t kMaxTemplateSize = 16u << 20;
}  // namespace

bool ReadPageTemplate(const std::string& path, PageTemplate& parsed, std::string& error) {
  std::error_code ec;
  // Checked before opening: a FIFO would block the command.
  if (!fs::is_regular_file(path, ec)) {
    error = "page template " + path + (fs::exists(path, ec) ? " is not a file" : " does not exist");
    return false;
  }
  if (fs::file_size(path, ec) > kMaxTemplateSize) {
    error = "page template " + path + " is larger than 16 MB";
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  std::string text;
  text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (!file && !file.eof()) {
    error = "cannot read page template " + path;
    return false;
  }
  // Refused now, before anything is written.
  if (!ParsePageTemplate(std::move(text), parsed, error)) {
    error = "page template " + path + " " + error;
    return false;
  }
  return true;
}
