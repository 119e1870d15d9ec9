#include "util/tags/tags_int.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"

namespace tarvik {
namespace {

std::string Written(TTagElem& e) {
  auto s = TDOSStr::FromString({}, dosCreate);
  e.WriteTag(*s);
  return s->TakeText();
}

tErrorRec ReadThrough(std::unique_ptr<TTagElem> e, const std::string& text) {
  TTagList list;
  list.Add(std::move(e));
  auto s = TDOSStr::FromString(text + "EndTags\r\n");
  return list.ReadTagList(*s);
}

TEST(TagBoolArray, WriteAndRead) {
  bool v[3] = {true, false, true};
  TTagBoolArray e("Used", v, 0, 3);
  EXPECT_EQ(Written(e), "Used=True,False,True,\r\n");
  bool back[4] = {false, true, false, true};
  ReadThrough(std::make_unique<TTagBoolArray>("Used", back, 0, 4), "Used=TRUE, false ,true\r\n");
  EXPECT_TRUE(back[0]);
  EXPECT_FALSE(back[1]);
  EXPECT_TRUE(back[2]);
  EXPECT_FALSE(back[3]);  // missing token
}

TEST(TagIntArray, HexadecimalBytesAndWidths) {
  uint8_t b[3] = {1, 255, 16};
  TTagIntArray e("Codes", b, 0, kTagOptHex, 3);
  EXPECT_EQ(Written(e), "Codes=$01,$FF,$10,\r\n");
  uint8_t back[3] = {};
  ReadThrough(std::make_unique<TTagIntArray>("Codes", back, 0, kTagOptHex, 3), "Codes=$01,$FF,$10,\r\n");
  EXPECT_EQ(back[1], 255);
  EXPECT_EQ(back[2], 16);

  int16_t s[2] = {-1, 300};
  TTagIntArray es("S", s, 0, kTagOptHex, 2);
  std::string text = Written(es);
  EXPECT_EQ(text, "S=$FFFF,$012C,\r\n");
  int16_t sback[2] = {};
  ReadThrough(std::make_unique<TTagIntArray>("S", sback, 0, kTagOptHex, 2), text);
  EXPECT_EQ(sback[0], -1);
  EXPECT_EQ(sback[1], 300);

  int32_t l[2] = {-2, 7};
  TTagIntArray el("L", l, 0, 0, 2);
  EXPECT_EQ(Written(el), "L=-2,7,\r\n");
}

TEST(TagIntArray, OutOfRangeTokensReadAsZero) {
  ThreadGlobalVars().ErrStr = 0;
  uint16_t w[2] = {5, 5};
  ReadThrough(std::make_unique<TTagIntArray>("W", w, 0, 0, 2), "W=70000,3,\r\n");
  EXPECT_EQ(w[0], 0);
  EXPECT_EQ(w[1], 3);
  EXPECT_EQ(ThreadGlobalVars().ErrStr & 10, 10);
  ThreadGlobalVars().ErrStr = 0;
}

// With no count every value is read, continuation lines included, but never beyond the array.
TEST(TagIntArray, ReadAllWithinCapacityAndContinuation) {
  std::vector<int32_t> v(200);
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<int32_t>(i * 1001);
  TTagIntArray e("Big", v.data(), 2, 0, 200);
  std::string text = Written(e);
  EXPECT_NE(text.find("contd,\r\n  Big_contd="), std::string::npos);
  std::vector<int32_t> back(200);
  tErrorRec rec = ReadThrough(std::make_unique<TTagIntArray>("Big", back.data(), 2, 0, 0, 200), text);
  EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage;
  EXPECT_EQ(back, v);

  std::vector<int32_t> small(3, -1);
  ReadThrough(std::make_unique<TTagIntArray>("Big", small.data(), 2, 0, 0, 3), text);
  EXPECT_EQ(small, (std::vector<int32_t>{0, 1001, 2002}));
}

// The size of an owned variable: one byte a Boolean, the element width a value (the whole capacity when every
// value of the text is read, so that an owned array holds all it reads), one reference for a list or dictionary.
TEST(TagIntArray, VariableSizes) {
  bool b[3] = {};
  int16_t s[4] = {};
  int32_t l[6] = {};
  EXPECT_EQ(TTagBoolArray("B", b, 0, 3).GetVarSize(), 3u);
  EXPECT_EQ(TTagIntArray("S", s, 0, 0, 4).GetVarSize(), 8u);
  EXPECT_EQ(TTagIntArray("L", l, 0, 0, 6).GetVarSize(), 24u);
  EXPECT_EQ(TTagIntArray("L", l, 0, 0, 0, 6).GetVarSize(), 24u);
  EXPECT_EQ(TTagListInteger("I", nullptr, 0).GetVarSize(), 8u);
  EXPECT_EQ(TTagDictInt_Int("D", nullptr, 0).GetVarSize(), 8u);
}

// A count read outside its range is refused by name, also one beyond 32 bits that would wrap into the range, and
// a text that is no whole number (it would be read as 0 modules in series).
TEST(TagInteger, CountsOutsideTheirRangeAreRefusedByName) {
  const struct {
    const char* Line;
    bool Refused;
  } cases[] = {{"NModSerie=20", false},         {"NModSerie= 20 ", false},       {"NModSerie=0", false},
               {"NModSerie=-1", true},          {"NModSerie=2000000000", true}, {"NModSerie=6442450964", true},
               {"NModSerie=1001", true},        {"NModSerie=abc", true},        {"NModSerie=inf", true},
               {"NModSerie=", true},            {"NModSerie=  ", true},         {"NModSerie=2.5", true},
               {"NModSerie=1E400", true},       {"NModSerie=NaN", true},        {"NModSerie=-", true},
               {"NModSerie=1e3", true}};
  for (const auto& c : cases) {
    int32_t n = 7;
    auto e = std::make_unique<TTagInteger>("NModSerie", &n, 0);
    e->SetRange(0, 1000);
    const tErrorRec rec = ReadThrough(std::move(e), std::string(c.Line) + "\r\n");
    EXPECT_EQ(rec.ErrCode == efGEN_ValueOutOfRangeRead, c.Refused) << c.Line << ": " << rec.EMessage;
    // A count written as no whole number may lie inside the range as a number: the message says what is wrong.
    const std::string_view text = std::string_view(c.Line).substr(10);
    if (c.Refused && text.find_first_of(".eE") != std::string_view::npos) {
      EXPECT_NE(rec.EMessage.find(T("UiValueIntegerInvalidCharacter")), std::string::npos) << c.Line << ": " << rec.EMessage;
    }
    if (c.Refused) {
      EXPECT_EQ(n, 7) << c.Line;
    }
    // The unsigned form keeps the same range: a series number of four thousand million is refused too.
    uint32_t u = 7;
    auto w = std::make_unique<TTagLongWord>("NModSerie", &u, 0);
    w->SetRange(0, 1000);
    const tErrorRec urec = ReadThrough(std::move(w), std::string(c.Line) + "\r\n");
    EXPECT_EQ(urec.ErrCode == efGEN_ValueOutOfRangeRead, c.Refused) << c.Line << " (unsigned): " << urec.EMessage;
    if (c.Refused) {
      EXPECT_EQ(u, 7u) << c.Line;
    } else {
      EXPECT_EQ(u, static_cast<uint32_t>(std::stoul(std::string(c.Line).substr(10)))) << c.Line;
    }
    // The 16-bit kind of the same count (batteries in series) keeps the same rule.
    int16_t s = 7;
    auto si = std::make_unique<TTagSmallInt>("NModSerie", &s, 0);
    si->SetRange(0, 1000);
    const tErrorRec srec = ReadThrough(std::move(si), std::string(c.Line) + "\r\n");
    EXPECT_EQ(srec.ErrCode == efGEN_ValueOutOfRangeRead, c.Refused) << c.Line << " (16 bits): " << srec.EMessage;
    if (c.Refused) {
      EXPECT_EQ(s, 7) << c.Line;
      EXPECT_NE(srec.EMessage.find("NModSerie"), std::string::npos) << c.Line << ": " << srec.EMessage;
    } else {
      EXPECT_EQ(s, n) << c.Line;
    }
  }
}

TEST(TagListInteger, AppendsAndBreaksLongLines) {
  std::vector<int32_t> empty;
  TTagListInteger e("Ids", &empty, 0);
  EXPECT_EQ(Written(e), "");
  std::vector<int32_t> list{1};
  ReadThrough(std::make_unique<TTagListInteger>("Ids", &list, 0), "Ids=5,6,\r\n");
  EXPECT_EQ(list, (std::vector<int32_t>{1, 5, 6}));

  // The break does not count the indentation: the same break at indentation 0 and 20.
  std::vector<int32_t> many(150, 12345);
  TTagListInteger a("Ids", &many, 0), b("Ids", &many, 20);
  std::string ta = Written(a), tb = Written(b);
  EXPECT_EQ(ta.find("contd,"), tb.find("contd,") - 20);
  // The line breaks once text + name + 13 exceeds 284: 6 * n + 3 + 13 > 284 first holds for n = 45 items.
  EXPECT_EQ(ta.find("contd,"), 4 + 45 * 6);
  std::vector<int32_t> back;
  ReadThrough(std::make_unique<TTagListInteger>("Ids", &back, 0), tb);
  EXPECT_EQ(back, many);

  TTagList list2;
  list2.AddNew<TTagListInteger>("Ids", nullptr, 0);
  auto s = TDOSStr::FromString("Ids=1,\r\n");
  EXPECT_EQ(list2.ReadTagList(*s).ErrCode, efIOF_ListNotCreated);
}

TEST(TagDictInt_Int, Pairs) {
  std::map<int32_t, int32_t> d{{7, -2}, {3, 10}};
  TTagDictInt_Int e("Map", &d, 0);
  EXPECT_EQ(Written(e), "Map=3,10,7,-2,\r\n");
  std::map<int32_t, int32_t> back{{7, 99}};
  ReadThrough(std::make_unique<TTagDictInt_Int>("Map", &back, 0), "Map=3,10,7,-2,\r\n");
  EXPECT_EQ(back.at(3), 10);
  EXPECT_EQ(back.at(7), 99);  // a key already held keeps its value
  std::map<int32_t, int32_t> none;
  TTagDictInt_Int empty("Map", &none, 0);
  EXPECT_EQ(Written(empty), "");
}

}  // namespace
}  // namespace tarvik
