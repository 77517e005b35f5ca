// Shared by the output tests: expected texts kept in testdata/ with LF line
// ends, read back with the CR LF that the object writes.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/cstring.h"

inline std::string ReadTestData(const std::string& name) {
  std::ifstream file(std::string(LUMORA_OUTPUT_TESTDATA) + "/" + name, std::ios::binary);
  EXPECT_TRUE(file) << "missing test data " << name;
  std::stringstream text;
  text << file.rdbuf();
  std::string crlf;
  for (char c : text.str()) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

// Replaces the one occurrence of what; fails the test when it is absent, so
// that an expectation cannot silently stop applying.
inline void ReplaceOnce(std::string& text, const std::string& what, const std::string& with) {
  size_t at = text.find(what);
  ASSERT_NE(at, std::string::npos) << "expected text lacks: " << what;
  text.replace(at, what.size(), with);
}
