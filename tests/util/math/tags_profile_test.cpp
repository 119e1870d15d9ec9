/*
 * Writes profiles and 2D tables as tagged text blocks, reads them back and compares the text and
 * the restored values. An owner holds both objects behind pointers, placed between two plain
 * integers. One helper writes the owner into an in-memory stream, another parses such a text into
 * a fresh owner. Options are set on an owner before either helper runs, because they are handed
 * over while the tag list is built. The last two tests use the objects' own Read and Write.
 */
#include "util/math/tags_profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/tags/tagged_object.h"

namespace tarvik {
namespace {

// An owner with one profile field and one table field.
class TOwner : public TTaggedObject {
 public:
  std::string_view ClassName() const override { return "TOwner"; }
  void SetTagList(int options) override {
    TTaggedObject::SetTagList(options);
    TagList->AddNew<TTagInteger>("Number", &Number, TagList->NSPIndent, kTagOptWriteZero);
    TagList->AddNew<TTagCProfile>("Prf", &Prf, TagList->NSPIndent, PrfOptions, 3, 3, 4);
    TagList->AddNew<TTagInterpole2D>("Tbl", &Tbl, TagList->NSPIndent, TblOptions, 3);
    // Stands after both blocks: if a block reader took one line too many or left one behind, this
    // value would not arrive.
    TagList->AddNew<TTagInteger>("After", &After, TagList->NSPIndent, kTagOptWriteZero);
    TagList->EndTag = "End of TOwner";
  }
  int32_t Number = 7;
  int32_t After = 9;
  int32_t PrfOptions = 0;
  int32_t TblOptions = 0;
  std::unique_ptr<TProfile> Prf;
  std::unique_ptr<TInterpole2D> Tbl;
};

std::string WriteOwner(TOwner& o) {
  auto s = TDOSStr::FromString("", dosCreate);
  o.NSPIndent = 2;
  o.SetTagList(0);
  o.TagList->WriteTagList(*s, 0);
  return s->TakeText();
}

void ReadOwner(TOwner& o, const std::string& text) {
  auto s = TDOSStr::FromString(text);
  o.NSPIndent = 2;
  o.Read(*s);
}

// Gives a cubic profile with five slots, three of them in use: (0, 1), (1, 3) and (2, 2). These
// lie on the parabola 1 + 3.5 x - 1.5 x^2, from which the interpolated values expected below
// follow. The count is set before Compile, which is told to keep it, so the two zero slots stay
// out of the curve.
std::unique_ptr<TProfile> ThreePointsInFive() {
  auto p = std::make_unique<TProfile>(3, 5);
  const double xs[] = {0, 1, 2}, ys[] = {1, 3, 2};
  for (int i = 0; i < 3; ++i) {
    p->Pts[static_cast<size_t>(i)].X = xs[i];
    p->Pts[static_cast<size_t>(i)].Y = ys[i];
  }
  p->NPtsEff = 3;
  p->Compile(kPrfOptSortUnique | kPrfOptKeepNPtsEff);
  return p;
}

TEST(TagsProfile, ProfileBlockText) {
  TOwner o;
  o.Prf = ThreePointsInFive();
  const std::string text = WriteOwner(o);
  // $91 is the two compile options of ThreePointsInFive in hexadecimal. Each slot gets its Point
  // line, so the unused ones appear as zeros. The After line is part of the match: the indentation
  // must be back at two spaces behind the block.
  EXPECT_NE(text.find("  Prf=TCubicProfile\r\n"
                      "    NPtsMax=5\r\n"
                      "    NPtsEff=3\r\n"
                      "    LastCompile=$91\r\n"
                      "    Mode=3\r\n"
                      "    Point_1=0.000,1.000\r\n"
                      "    Point_2=1.000,3.000\r\n"
                      "    Point_3=2.000,2.000\r\n"
                      "    Point_4=0.000,0.000\r\n"
                      "    Point_5=0.000,0.000\r\n"
                      "  End of TCubicProfile\r\n"
                      "  After=9\r\n"),
            std::string::npos)
      << text;
}

TEST(TagsProfile, ProfileRoundTripIntoEmptyField) {
  TOwner o;
  o.Prf = ThreePointsInFive();
  o.PrfOptions = kTagPrfCoefficients;
  const std::string text = WriteOwner(o);
  TOwner r;
  r.PrfOptions = kTagPrfCoefficients;
  // The field starts at 9, the very value written; without this reset the last check would pass
  // even if the tag were never read.
  r.After = 0;
  ReadOwner(r, text);
  ASSERT_NE(r.Prf, nullptr);
  EXPECT_EQ(r.Prf->NPtsMax, 5);
  EXPECT_EQ(r.Prf->NPtsEff, 3);
  EXPECT_EQ(r.Prf->Mode, 3);
  EXPECT_EQ(r.Prf->LastCompile, kPrfOptSortUnique | kPrfOptKeepNPtsEff);
  // 1 + 3.5 x 0.5 - 1.5 x 0.25 = 2.375, where a straight line between the first two points would
  // give 2. B is the factor of the square term.
  EXPECT_DOUBLE_EQ(r.Prf->Interpole(0.5), 2.375);
  EXPECT_DOUBLE_EQ(r.Prf->P(1).B, -1.5);
  EXPECT_EQ(r.After, 9);
}

TEST(TagsProfile, NoLastCompileReadsWithDefaultOptions) {
  TOwner o;
  o.Prf = ThreePointsInFive();
  // Zero makes the writer leave the LastCompile line out; the reader then compiles with its
  // default options and must still keep 3 points in use, not 5.
  o.Prf->LastCompile = 0;
  const std::string text = WriteOwner(o);
  EXPECT_EQ(text.find("LastCompile"), std::string::npos);
  TOwner r;
  ReadOwner(r, text);
  ASSERT_NE(r.Prf, nullptr);
  EXPECT_EQ(r.Prf->LastCompile, kPrfOptReadDefault);
  EXPECT_EQ(r.Prf->NPtsEff, 3);
}

TEST(TagsProfile, AngleAbscissas) {
  TOwner o;
  o.PrfOptions = kTagPrfXAngle;
  o.Prf = std::make_unique<TProfile>(1, 2);
  o.Prf->Pts[0] = {0, 1, 0, 0, 0};
  // Held in radians but written in degrees: pi / 2 becomes 90.000.
  o.Prf->Pts[1] = {std::numbers::pi / 2, 2, 0, 0, 0};
  o.Prf->NPtsEff = 2;
  const std::string text = WriteOwner(o);
  EXPECT_NE(text.find("Point_2=90.000,2.000"), std::string::npos) << text;
  TOwner r;
  r.PrfOptions = kTagPrfXAngle;
  ReadOwner(r, text);
  ASSERT_NE(r.Prf, nullptr);
  // Equals 90 x 0.01745329, about 2e-7 below pi / 2; at this tolerance a comparison with pi / 2
  // itself would fail.
  EXPECT_NEAR(r.Prf->P(2).X, 1.5707961, 1e-12);
}

TEST(TagsProfile, ShortBlockAndEmptyProfile) {
  // The point lines stop early: the points present are read and compiled.
  const std::string text =
      "  Number=1\r\n  Prf=TCubicProfile\r\n    NPtsMax=4\r\n    NPtsEff=2\r\n    Mode=1\r\n"
      "    Point_1=1,10\r\n    Point_2=2,20\r\n  End of TCubicProfile\r\n  After=3\r\n  End of TOwner\r\n";
  TOwner r;
  ReadOwner(r, text);
  ASSERT_NE(r.Prf, nullptr);
  EXPECT_EQ(r.Prf->NPtsMax, 4);
  EXPECT_EQ(r.Prf->NPtsEff, 2);
  EXPECT_DOUBLE_EQ(r.Prf->Interpole(1.5), 15);
  EXPECT_EQ(r.After, 3);

  // More points in use than the block holds (a cut file): the points present are the ones in use, the slots' zeros
  // none of them; with no point at all, none is in use.
  for (const auto& [points, inUse] : {std::pair<std::string, int>{"", 0},
                                      {"    Point_1=1,10\r\n    Point_2=2,20\r\n    Point_3=3,40\r\n", 3}}) {
    TOwner c;
    ReadOwner(c, "  Number=1\r\n  Prf=TCubicProfile\r\n    NPtsMax=6\r\n    NPtsEff=5\r\n    Mode=1\r\n" + points +
                     "  End of TCubicProfile\r\n  End of TOwner\r\n");
    ASSERT_NE(c.Prf, nullptr);
    EXPECT_EQ(c.Prf->NPtsMax, 6);
    EXPECT_EQ(c.Prf->NPtsEff, inUse) << points;
    if (inUse > 0) {
      EXPECT_DOUBLE_EQ(c.Prf->Interpole(3.0), 40);
    }
  }

  TOwner e;
  // No slots: the pointer is set, yet the writer skips the block unless kTagPrfWriteEmpty asks for
  // it, and then the Mode line is the only one inside.
  e.Prf = std::make_unique<TProfile>(3, 0);
  EXPECT_EQ(WriteOwner(e).find("Prf"), std::string::npos);
  e.PrfOptions = kTagPrfWriteEmpty;
  EXPECT_NE(WriteOwner(e).find("  Prf=TCubicProfile\r\n    Mode=3\r\n  End of TCubicProfile\r\n"), std::string::npos);
}

// A stored count of points in use beyond the slots: with null points the compile stops early, so the reader
// itself brings the count within the slots; every evaluation then stays inside them.
TEST(TagsProfile, PointsInUseBeyondTheSlotsAreCut) {
  const std::string text =
      "  Number=1\r\n  Prf=TCubicProfile\r\n    NPtsMax=2\r\n    NPtsEff=400\r\n    LastCompile=$8091\r\n"
      "    Mode=3\r\n    Point_1=0,0\r\n    Point_2=0,0\r\n  End of TCubicProfile\r\n  End of TOwner\r\n";
  TOwner r;
  ReadOwner(r, text);
  ASSERT_NE(r.Prf, nullptr);
  EXPECT_EQ(r.Prf->NPtsMax, 2);
  EXPECT_LE(r.Prf->NPtsEff, 2);
  EXPECT_DOUBLE_EQ(r.Prf->InterpoleInv(1.0, 1e-5), 0.0);
  // Set by hand past the slots: the inverse gives no point rather than reading beyond them.
  r.Prf->NPtsEff = 9;
  EXPECT_DOUBLE_EQ(r.Prf->InterpoleInv(1.0, 1e-5), 0.0);
}

TEST(TagsProfile, TableBlockRoundTrip) {
  TOwner o;
  // Columns start at 0 in steps of 0.25 and rows at 10 in steps of 5, so the second and last row
  // lies at 10 + 5 = 15.
  o.Tbl = std::make_unique<TInterpole2D>(3, 2, 0, 0.25, 10, 5);
  for (int i = 0; i < 6; ++i) o.Tbl->Table[static_cast<size_t>(i)] = 1.5 * i - 2.0 / 3;
  o.TblOptions = kTagI2DLineAfter;
  const std::string text = WriteOwner(o);
  EXPECT_NE(text.find("    Line_2=3.833,5.333,6.833,\r\n"
                      "    Line_1=-0.667,0.833,2.333,\r\n"
                      "  End of TInterpole2D\r\n"
                      "\r\n"
                      "  After=9\r\n"),
            std::string::npos)
      << text;
  TOwner r;
  ReadOwner(r, text);
  ASSERT_NE(r.Tbl, nullptr);
  EXPECT_EQ(r.Tbl->NBinX, 3);
  EXPECT_EQ(r.Tbl->NBinY, 2);
  EXPECT_DOUBLE_EQ(r.Tbl->XBin, 0.25);
  EXPECT_DOUBLE_EQ(r.Tbl->YFin, 15);
  // Three decimals are written, so a value may come back off by half a unit of the last one,
  // 0.0005.
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(r.Tbl->Table[static_cast<size_t>(i)], 1.5 * i - 2.0 / 3, 5e-4);
  EXPECT_EQ(r.After, 9);

  TOwner none;
  EXPECT_EQ(WriteOwner(none).find("Tbl"), std::string::npos);
  TTagInterpole2D empty("Tbl", &none.Tbl, 2, 0, 3);
  auto s = TDOSStr::FromString("", dosCreate);
  EXPECT_EQ(empty.WriteTag(*s), 0);
}

// The same tag list written a second time (a file saved twice in a session) puts the held blocks at the same
// depth, not two spaces deeper each time.
TEST(TagsProfile, SecondWriteOfTheSameListAtTheSameDepth) {
  TOwner o;
  o.Prf = ThreePointsInFive();
  o.Tbl = std::make_unique<TInterpole2D>(3, 2, 0, 0.25, 10, 5);
  o.NSPIndent = 2;
  // Built once, outside the loop. WriteOwner would build the list again for each text and so hide
  // a depth that grows from one write to the next.
  o.SetTagList(0);
  std::string texts[2];
  for (std::string& text : texts) {
    auto s = TDOSStr::FromString("", dosCreate);
    o.TagList->WriteTagList(*s, 0);
    text = s->TakeText();
  }
  EXPECT_NE(texts[0].find("\r\n    NPtsMax=5\r\n"), std::string::npos) << texts[0];
  EXPECT_EQ(texts[1], texts[0]);
}

TEST(TagsProfile, TableRowThatIsNotALine) {
  TInterpole2D t(2, 2, 0, 1, 0, 1);
  t.NSPIndent = 2;
  auto s = TDOSStr::FromString("NBinX=2,2,\r\nXDeb=0,1,1,\r\nYDeb=0,1,1,\r\nLine_2=1,2,\r\nOther=5\r\n");
  // Line_2 comes first and is stored; then a line other than Line_1 stops the read with an error.
  // That line stays in the stream, so the caller can still read it as a tag of its own.
  tErrorRec rec = t.Read(*s);
  EXPECT_EQ(rec.ErrCode, efIOE_UnexpectedTag);
  EXPECT_EQ(t.Element(2, 2), 2);
  EXPECT_EQ(s->ReadLn(), "Other=5");
}

TEST(TagsProfile, BinaryRecordsRoundTrip) {
  auto p = ThreePointsInFive();
  p->NSPIndent = 0;
  auto w = TDOSStr::FromString("", dosCreate);
  EXPECT_GT(p->Write(*w), 12);
  auto r = TDOSStr::FromString(w->TakeText());
  // Starts in mode 1 and without slots, so the mode, the slot count and the points checked below
  // must come from the record.
  TProfile q(1, 0);
  q.Read(*r, TVersion(6, 0, 0));
  EXPECT_EQ(q.Mode, 3);
  EXPECT_EQ(q.NPtsMax, 5);
  EXPECT_EQ(q.NPtsEff, 3);
  EXPECT_DOUBLE_EQ(q.Interpole(0.5), 2.375);

  TInterpole2D t(3, 2, 0, 0.5, 1, 2);
  t.ExtY = 1;
  for (int i = 0; i < 6; ++i) t.Table[static_cast<size_t>(i)] = i * 0.5;
  auto tw = TDOSStr::FromString("", dosCreate);
  t.Write(*tw);
  auto tr = TDOSStr::FromString(tw->TakeText());
  TInterpole2D u;
  u.Read(*tr);
  EXPECT_EQ(u.NBinX, 3);
  EXPECT_EQ(u.ExtY, 1);
  EXPECT_DOUBLE_EQ(u.YFin, 3);
  EXPECT_DOUBLE_EQ(u.Table[5], 2.5);
}

}  // namespace
}  // namespace tarvik
