#pragma once
// An archive written entry by entry, as a hostile one would be: any entry name, and a link entry (a Unix link
// mode) when aLinkName is given. For the tests of the readers of zip archives.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace tarvik::test {

inline void CraftZip(const std::string& aArchive, const std::vector<std::pair<std::string, std::string>>& aEntries,
                     const std::string& aLinkName = {}) {
  int err = 0;
  zip_t* z = zip_open(aArchive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  ASSERT_NE(z, nullptr);
  auto add = [&](const std::string& name, const std::string& data) -> zip_int64_t {
    char* copy = static_cast<char*>(malloc(data.size() + 1));
    std::copy(data.begin(), data.end(), copy);
    return zip_file_add(z, name.c_str(), zip_source_buffer(z, copy, data.size(), 1), ZIP_FL_ENC_UTF_8);
  };
  for (const auto& [name, data] : aEntries) ASSERT_GE(add(name, data), 0) << name;
  if (!aLinkName.empty()) {
    const zip_int64_t i = add(aLinkName, "/etc");
    ASSERT_GE(i, 0);
    zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                     static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
  }
  ASSERT_EQ(zip_close(z), 0);
}

}  // namespace tarvik::test
