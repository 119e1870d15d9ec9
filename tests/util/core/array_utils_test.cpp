/*
 * Pins down the results of the array helpers, of the program folder check and of the conversion
 * between code page 1252 and UTF-8. The array and text cases work on local values. The folder case
 * drives its helper through the process environment and removes the variable at the end, so that
 * later tests in the process don't find it set.
 */
#include "util/core/array_utils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "util/text/encoding.h"

namespace tarvik {
namespace {

TEST(ArrayUtils, InsertContainsCopyRange) {
  std::vector<int> a = {1, 2};
  // The result is the highest index of the grown array, not the place of the new element. A
  // position equal to the size appends; one beyond it, or below 0, gives -1 and leaves the array
  // alone.
  EXPECT_EQ(TArrayUtil::Insert(a, 7, 0), 2);
  EXPECT_EQ(a, (std::vector<int>{7, 1, 2}));
  a = {1, 2};
  TArrayUtil::Insert(a, 7, 2);
  EXPECT_EQ(a, (std::vector<int>{1, 2, 7}));
  a = {1, 2};
  EXPECT_EQ(TArrayUtil::Insert(a, 7, 3), -1);
  EXPECT_EQ(a, (std::vector<int>{1, 2}));
  EXPECT_EQ(TArrayUtil::Insert(a, 7, -1), -1);

  int index = 5;
  // Starts at 5 to show that a miss overwrites the index with -1.
  EXPECT_FALSE(TArrayUtil::Contains(std::vector<std::string>{}, "x", &index));
  EXPECT_EQ(index, -1);
  EXPECT_TRUE(TArrayUtil::Contains(std::vector<std::string>{"a", "b", "b"}, "b", &index));
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(TArrayUtil::Contains(std::vector<int>{3, 4}, 4));

  const std::vector<double> v = {10, 20, 30, 40};
  // Positions count from 1, and the result has the requested length, with zeros where the source
  // runs out.
  EXPECT_EQ(TArrayUtil::CopyRange(v, 2, 2), (std::vector<double>{20, 30}));
  EXPECT_EQ(TArrayUtil::CopyRange(v, 4, 3), (std::vector<double>{40, 0, 0}));
  EXPECT_EQ(TArrayUtil::CopyRange(v, 0, 2), (std::vector<double>{10, 0}));  // position 0 supplies nothing
  // Positions -1 to 2 are asked for; 1 and 2 supply 10 and 20, which move to the front.
  EXPECT_EQ(TArrayUtil::CopyRange(v, -1, 4), (std::vector<double>{10, 20, 0, 0}));
  // Position plus count would overflow a 32-bit int here.
  EXPECT_EQ(TArrayUtil::CopyRange(v, 2147483647, 2), (std::vector<double>{0, 0}));

  EXPECT_FLOAT_EQ(TDynArrayUtil::ArraySum(std::vector<float>{1.5f, 2.5f}), 4.0f);
  EXPECT_DOUBLE_EQ(TDynArrayUtil::ArraySum(std::vector<double>{}), 0.0);
  // The second argument is the last index included, not a count.
  EXPECT_EQ(ByteArrayToStr({1, 20, 255}, 2, ";"), "1;20;255");
  EXPECT_EQ(ByteArrayToStr({1, 20, 255}, 1, ", "), "1, 20");
}

TEST(ArrayUtils, ProgramFolders) {
  ::unsetenv("ProgramFiles");
  EXPECT_FALSE(TPathEx::IsUnderProgramFiles("/opt/x"));  // no variable: nothing is under it
  ::setenv("ProgramFiles", "C:\\Program Files", 1);
  // The folder matches regardless of case.
  EXPECT_TRUE(TPathEx::IsUnderProgramFiles("C:\\PROGRAM FILES\\Tarvik\\x.exe"));
  EXPECT_FALSE(TPathEx::IsUnderProgramFiles("D:\\Data\\x"));
  ::unsetenv("ProgramFiles");
}

TEST(Encoding, CodePage1252AndUtf8) {
  const TEncoding1252& enc = GetEncoding1252();
  EXPECT_EQ(enc.ToUtf8("\x80 caf\xE9 \xA0"), "€ café \xC2\xA0");
  // Σ has no place in code page 1252 and becomes a question mark.
  EXPECT_EQ(enc.FromUtf8("€ café Σ"), "\x80 caf\xE9 ?");
  EXPECT_EQ(enc.FromUtf8(enc.ToUtf8("\x9C\xFF")), "\x9C\xFF");
  // Counts code points: these four take 1, 2, 3 and 4 bytes.
  EXPECT_EQ(Utf8Length("aé€😀"), 4u);
  EXPECT_TRUE(IsValidUtf8("aé€😀"));
  EXPECT_FALSE(IsValidUtf8("a\xE9"));
  EXPECT_FALSE(IsValidUtf8("\xC0\x80"));  // overlong
  EXPECT_FALSE(IsValidUtf8("\xE2\x82"));  // truncated
  // A faulty or a valid sequence at every place of a longer ASCII text (the ASCII runs are skipped in blocks), and
  // a sequence cut at the text's end.
  for (size_t at = 0; at <= 24; ++at) {
    const std::string ascii(24, 'x');
    EXPECT_FALSE(IsValidUtf8(ascii.substr(0, at) + "\xE9" + ascii.substr(at))) << at;
    EXPECT_TRUE(IsValidUtf8(ascii.substr(0, at) + "\xC3\xA9" + ascii.substr(at))) << at;
    EXPECT_FALSE(IsValidUtf8(ascii.substr(0, at) + "\xE2\x82")) << at;
  }
  const TEncoding1252* seen[2] = {};
  std::thread t1([&] { seen[0] = &GetEncoding1252(); }), t2([&] { seen[1] = &GetEncoding1252(); });
  t1.join();
  t2.join();
  EXPECT_EQ(seen[0], seen[1]);
}

}  // namespace
}  // namespace tarvik
