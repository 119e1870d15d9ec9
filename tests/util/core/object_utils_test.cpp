/*
 * Pins down small helpers for pointers, JSON text, streams, URLs and bitmaps by comparing exact
 * results on fixed inputs. Input that cannot be used shows as empty text, null or an empty image,
 * and the JSON lookups can add an error text that tells some of these cases apart. The bitmap test
 * paints a black block on a white image, cuts it, and looks for the block at its source column
 * less the left cut.
 */
#include "util/core/object_utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace tarvik {
namespace {

TEST(ObjectUtils, PointerTextAndRelease) {
  EXPECT_EQ(PointerToStr(nullptr), "$0000:$0000");
  EXPECT_EQ(PointerToStr(reinterpret_cast<const void*>(uintptr_t{0x12345678})), "1234:5678");
  // Addresses print in groups of four hex digits. Groups above the low two appear only when
  // needed, but zero groups inside a longer address stay, as the next check shows.
  EXPECT_EQ(PointerToStr(reinterpret_cast<const void*>(uintptr_t{0x112345678})), "0001:1234:5678");
  EXPECT_EQ(PointerToStr(reinterpret_cast<const void*>(uintptr_t{0xABCD000000001234})), "ABCD:0000:0000:1234");
  int* p = new int(3);
  FreeAndNilObj(p);
  EXPECT_EQ(p, nullptr);
  FreeAndNilObj(p);  // nothing to release
  auto u = std::make_unique<int>(4);
  FreeAndNilObj(u);
  EXPECT_EQ(u, nullptr);
  // This address is 4 below the highest one: adding 8 would pass the end, while subtracting 4
  // lands 8 below it.
  const auto top = reinterpret_cast<const void*>(~uintptr_t{0} - 4);
  EXPECT_EQ(OffsetPointer(top, 8), nullptr);  // would wrap around
  EXPECT_EQ(OffsetPointer(top, -4), reinterpret_cast<const void*>(~uintptr_t{0} - 8));
}

TEST(ObjectUtils, JsonSingleValues) {
  const std::string json = R"({"a": "x", "b": 2, "c": true, "d": null, "e": [1, {"b": 5}], "f": -1.5e3,)"
                           R"( "g": "été \u00e9\ud83d\ude00\"q\"", "rates": {"EUR": 0.9, "name": "euro"}})";
  EXPECT_EQ(GetValueFromJson(json, "a"), "x");
  // The array under "e" holds another "b", with the value 5; getting 2 shows that only members of
  // the outermost object are matched.
  EXPECT_EQ(GetValueFromJson(json, "b"), "2");
  EXPECT_EQ(GetValueFromJson(json, "c"), "true");
  EXPECT_EQ(GetValueFromJson(json, "d"), "null");
  EXPECT_EQ(GetValueFromJson(json, "e"), "");
  // Numbers come back as written, so the exponent form does not become -1500.
  EXPECT_EQ(GetValueFromJson(json, "f"), "-1.5e3");
  EXPECT_EQ(GetValueFromJson(json, "g"), "été é😀\"q\"");  // UTF-8 kept, escapes decoded
  EXPECT_EQ(GetValueFromJson(json, "zz"), "");
  EXPECT_EQ(GetNestedValueFromJson(json, "rates", "EUR"), "0.9");
  EXPECT_EQ(GetNestedValueFromJson(json, "rates", "USD"), "");
  EXPECT_EQ(GetNestedValueFromJson(json, "missing", "EUR"), "");

  std::string error;
  // Readable JSON of the wrong shape, a number or an array where an object is needed, sets the
  // error text; the unreadable texts below leave it empty.
  EXPECT_EQ(GetNestedValueFromJson(R"({"rates": 3})", "rates", "EUR", &error), "");
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(GetValueFromJson("[1, 2]", "a", &error), "");
  EXPECT_FALSE(error.empty());
  // Some of these give "a" a readable value before the mistake, such as the one with text after
  // the closing brace. The result must still be empty, so a value counts only once the whole text
  // has parsed.
  for (const char* bad : {"", "not json", R"({"a": "x")", R"({"a": 01})", R"({"a": "x"} trailing)",
                          R"({"a": "tab	inside"})", R"({a: 1})", "{\"a\": [1,]}"}) {
    error.clear();
    EXPECT_EQ(GetValueFromJson(bad, "a", &error), "") << bad;
    EXPECT_TRUE(error.empty()) << bad;  // unreadable text: just empty
  }
  EXPECT_EQ(GetValueFromJson(std::string(100000, '[') + std::string(100000, ']'), "a"), "");  // no stack overflow
}

TEST(ObjectUtils, StreamsAndUrls) {
  std::istringstream stream("line1\nline2");
  stream.get();
  EXPECT_EQ(StreamToStr(&stream), "line1\nline2");  // from the start
  EXPECT_EQ(StreamToStr(nullptr), "");
  EXPECT_EQ(UrlLastSegment("files%2Fsetup.exe"), "setup.exe");
  EXPECT_EQ(UrlLastSegment("setup.exe"), "setup.exe");
  // The escaped slash is recognised in upper case only; with "%2f" the whole text comes back.
  EXPECT_EQ(UrlLastSegment("files%2fsetup.exe"), "files%2fsetup.exe");
  EXPECT_EQ(UrlLastSegment("https://host/a/b.zip"), "b.zip");
}

// Both ends of each range are included and nothing checks them against the image size, so callers
// must stay inside it.
void FillBlack(TBitmap& image, int x0, int x1, int y0, int y1) {
  const int b = BytesPerPixel(image.PixelFormat);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      for (int k = 0; k < b; ++k) image.Row(y)[x * b + k] = 0;
}

TEST(ObjectUtils, TrimBitmapMargins) {
  EXPECT_EQ(BytesPerPixel(pf24bit), 3);
  EXPECT_EQ(BytesPerPixel(pf1bit), 0);
  EXPECT_TRUE(TrimBitmapMargins(nullptr, true).Empty());
  const TBitmap white(1000, 1200, pf24bit);
  EXPECT_TRUE(TrimBitmapMargins(&white, true).Empty());
  TBitmap low(1000, 700, pf24bit);
  FillBlack(low, 300, 599, 100, 199);
  EXPECT_TRUE(TrimBitmapMargins(&low, true).Empty());  // below 800 rows: never cut

  // Content in columns 300-599, rows 100-199; margin m = 20. Left cut 280, right cut 370; the width is raised to
  // 600 and the height to 800.
  TBitmap image(1000, 1200, pf32bit);
  FillBlack(image, 300, 599, 100, 199);
  // Both settings give the same cut: of 280 and 370 the smaller is the left's own, so cut column
  // 20 is source column 300 either way. Nothing is cut at the top, so rows keep their numbers.
  for (bool symmetric : {false, true}) {
    const TBitmap cut = TrimBitmapMargins(&image, symmetric);
    ASSERT_EQ(cut.Width, 600);
    ASSERT_EQ(cut.Height, 800);
    EXPECT_EQ(cut.PixelFormat, pf24bit);
    EXPECT_EQ(cut.Row(150)[20 * 3], 0);       // first content column
    EXPECT_EQ(cut.Row(150)[19 * 3], 0xFF);    // margin before it
    EXPECT_EQ(cut.Row(150)[320 * 3], 0xFF);   // just past the content (column 600)
    EXPECT_EQ(cut.Row(99)[100 * 3], 0xFF);
  }
  // Content far right: the raised width reaches past the image edge; that part stays white.
  TBitmap right(1000, 1200, pf24bit);
  FillBlack(right, 700, 709, 10, 20);
  const TBitmap cut = TrimBitmapMargins(&right, false);
  ASSERT_EQ(cut.Width, 600);
  EXPECT_EQ(cut.Row(15)[20 * 3], 0);
  // Cut column 500 stands for source column 1180, beyond the last one at 999, so it has to be
  // filled, not copied.
  EXPECT_EQ(cut.Row(15)[500 * 3], 0xFF);
  // The same cut as an area, for pixels held otherwise: from column 680, 280 columns past the edge.
  const auto whiteRun = [&right](int y, int x0, int n) {
    // Tells whether n pixels of row y, from column x0 on, are all white. The factor 3 holds
    // because this bitmap is pf24bit.
    const uint8_t* p = right.Row(y) + static_cast<size_t>(x0) * 3;
    return std::all_of(p, p + static_cast<size_t>(n) * 3, [](uint8_t v) { return v == 0xFF; });
  };
  EXPECT_EQ(TrimBitmapMarginsArea(1000, 1200, whiteRun, false), (TTrimArea{680, 600, 800}));
  // The block ends at column 709, leaving 290 white columns on the right, of which 260 may go.
  // Taking 260 from each side would leave 480 columns, so the width is again raised to 600.
  EXPECT_EQ(TrimBitmapMarginsArea(1000, 1200, whiteRun, true), (TTrimArea{260, 600, 800}));  // the smaller cut
  EXPECT_TRUE(TrimBitmapMarginsArea(0, 1200, whiteRun, true).Empty());
}

}  // namespace
}  // namespace tarvik
