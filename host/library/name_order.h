// The order names are listed in, as people read them: by the user's
// collation, with runs of digits compared as numbers, so "Track 2" comes
// before "Track 10" and "Ágnes" before "The", and a Swedish user finds "Ä"
// after "Z". The import sorts folders, albums and file names with it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class QCollator;

// The locale that names are collated by: LC_ALL, else LC_COLLATE, else
// LANG, as the C library takes them; empty when none is set.
std::string UserCollationLocale();

class NameOrder {
 public:
  // locale is a POSIX locale name ("sv_SE.UTF-8"). "C", "POSIX", an empty or
  // an unknown name collate as English, which is the root collation: the C
  // locale's order of code points would put every accented letter after "z".
  explicit NameOrder(const std::string& locale = UserCollationLocale());
  ~NameOrder();
  NameOrder(const NameOrder&) = delete;
  NameOrder& operator=(const NameOrder&) = delete;

  // UTF-8 names; names the collation holds equal ("01" and "1") still get
  // one fixed order, by their bytes.
  bool Less(std::string_view a, std::string_view b) const;

 private:
  std::unique_ptr<QCollator> collator_;
};
