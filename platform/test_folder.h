// Temporary files and folders of tests: removed when the test passed, kept
// and named on standard error when it failed, so that what the test left
// can be looked at.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

inline void RemoveUnlessFailed(const std::filesystem::path& path) {
  if (::testing::Test::HasFailure()) {
    std::fprintf(stderr, "kept %s of the failed test\n", path.string().c_str());
    return;
  }
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}
