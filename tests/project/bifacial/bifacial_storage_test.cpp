// The bifacial block as the variant file stores it: its tags in order, what is written only when it matters,
// the former name of the transparent share, the models kept by the kind, and old files' origin of the geometry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "project/bifacial/bifacial.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

// Each test fills a TBiFacial or writes a block by hand, passes it through an in-memory TDOSStr,
// and checks either the text or the object read from it. Written gives the text of an object,
// ReadText loads text into another, and Block frames body lines under a chosen version so that the
// reader's version-dependent choices can be reached. Objects are compared with IsEqual, where 0
// means no difference and a set bit tells which part differs. Where a test needs a given model,
// the kind is set before CreateModels, because the kind decides which model exists.
std::string Written(TBiFacial& b) {
  auto out = TDOSStr::FromString("", dosCreate);
  b.Write(*out);
  return out->Text();
}

// The error record is handed back unjudged, since some tests need a clean read and others a fatal
// error.
tErrorRec ReadText(TBiFacial& b, const std::string& aText) {
  auto in = TDOSStr::FromString(aText);
  return b.Read(*in);
}

// A block as an older program wrote it, with the given version and body lines.
std::string Block(const std::string& aVersion, const std::string& aBody) {
  // The body goes in as it stands, so each of its lines must bring its own indentation and closing
  // CRLF; otherwise the End line would run into the last tag.
  return "PVObject_=pvBiFacial\r\n  Version=" + aVersion + "\r\n  Flags=$00\r\n" + aBody + "End of PVObject pvBiFacial\r\n";
}

TEST(BifacialStorage, TagsInOrderAndReadBack) {
  TBiFacial b;
  b.fBifacialModelKind = bmTrackers2D;
  b.CreateModels();
  b.ParamsOrigin = boEdited;
  b.SetUsesAlbedoMonth(true);
  // The months count from 1. Six at 0.2 and six at 0.4 give a yearly mean of (1.2 + 2.4) / 12 =
  // 0.3, checked after the reading.
  for (int m = 1; m <= 12; ++m) b.GroundAlbedoM[static_cast<size_t>(m)] = m <= 6 ? 0.2 : 0.4;
  b.fBiFacialityFactor = 0.7;
  b.ShedTransparentFrac = 0.05;
  // The cast is unchecked: it relies on CreateModels having filled the tracker slot for this kind.
  static_cast<TBiFacialShedModel*>(b.BiFacialTrackerModel.get())->HeightGr = 2.25;
  const std::string text = Written(b);
  // RearShdFactor and MismatchLossFactor are not set above, so the values expected here are the
  // defaults. The "=" in each tag keeps GroundAlbedo from matching GroundAlbedoM.
  const std::vector<std::string> order = {"BifacialModel=Trackers2D", "ParamOrigin=Edited", "GroundAlbedo=0.300",
                                          "GroundAlbedoM=0.200,0.200,0.200,0.200,0.200,0.200,0.400,",
                                          "BiFacialityFactor=0.700", "RearShdFactor=0.050",
                                          "MismatchLossFactor=0.100", "ShedTransparentFrac=0.050",
                                          "PVObject_BiFacialTrackerModel=pvBiFacialTrackers", "HeightGr=2.250"};
  size_t at = 0;
  for (const std::string& tag : order) {
    // Each search starts where the previous tag was found, so a tag that stands too early in the
    // text is missed and fails the test.
    const size_t p = text.find(tag, at);
    ASSERT_NE(p, std::string::npos) << tag << " in\n" << text;
    at = p;
  }
  EXPECT_EQ(text.find("BiFacialShedModel"), std::string::npos) << "the kind's model only";
  TBiFacial r;
  ASSERT_TRUE(ReadText(r, text).HasNoFatalError());
  EXPECT_EQ(r.IsEqual(b, 0xFFFFFFFFu, true), 0u);
  EXPECT_DOUBLE_EQ(r.GetGroundAlbedoYear(), 0.3);
  ASSERT_NE(r.GetBifiModel(), nullptr);
  EXPECT_DOUBLE_EQ(r.GetBifiModel()->HeightGr, 2.25);
  // The model built by the reading must point to the object that was read, not to the one that was
  // written.
  EXPECT_EQ(r.GetBifiModel()->GetParentObj(), &r);
  EXPECT_EQ(r.BiFacialShedModel, nullptr);
}

TEST(BifacialStorage, WhatIsWrittenWhenZero) {
  TBiFacial b;
  b.fBifacialModelKind = bmSheds2D;
  b.CreateModels();
  b.GroundAlbedo = 0;
  b.RearShdFactor = b.MismatchLossFactor = b.fBiFacialityFactor = 0;
  const std::string text = Written(b);
  for (const char* tag : {"RearShdFactor=0.000", "MismatchLossFactor=0.000", "BiFacialityFactor=0.000"})
    EXPECT_NE(text.find(tag), std::string::npos) << tag;
  // Unlike the three factors above, a transparent share of 0 is left out, and so are the monthly
  // albedos when they are not in use.
  EXPECT_EQ(text.find("ShedTransparentFrac"), std::string::npos);
  EXPECT_EQ(text.find("GroundAlbedoM"), std::string::npos);
  // A bare ground keeps its albedo 0 through the file (not the default 0.3).
  TBiFacial r;
  ASSERT_TRUE(ReadText(r, text).HasNoFatalError());
  EXPECT_DOUBLE_EQ(r.GroundAlbedo, 0.0);
}

TEST(BifacialStorage, NotUsedWritesNoModelAndComparesEqual) {
  TBiFacial a, b;
  a.CreateModels();
  b.GroundAlbedo = 0.6;
  b.RearShdFactor = 0.2;
  const std::string text = Written(a);
  EXPECT_EQ(text.find("BifacialModel"), std::string::npos);
  EXPECT_EQ(text.find("PVObject_BiFacial"), std::string::npos);
  // The albedo and the rear shading differ, but neither object uses a bifacial model, so the
  // difference does not count. Once one kind changes, bit 2 reports it.
  EXPECT_EQ(a.IsEqual(b, 0xFFFFFFFFu, true), 0u);
  b.fBifacialModelKind = bmSheds2D;
  EXPECT_NE(a.IsEqual(b, 0xFFFFFFFFu, true) & (1u << 2), 0u);
}

TEST(BifacialStorage, OlderFiles) {
  const std::string sheds = "  BifacialModel=Sheds2D\r\n";
  const std::string both =
      "  BifacialModel=Trackers2D\r\n"
      "  PVObject_BiFacialShedModel=pvBiFacialSheds\r\n    Flags=$00\r\n    HeightGr=1.100\r\n"
      "  End of PVObject pvBiFacialSheds\r\n"
      "  PVObject_BiFacialTrackerModel=pvBiFacialTrackers\r\n    Flags=$00\r\n    HeightGr=2.200\r\n"
      "  End of PVObject pvBiFacialTrackers\r\n";
  struct Case {
    const char* What;
    std::string Text;
    tParamsOrigin Origin;
    double Transparent;
  };
  // Without a ParamOrigin tag the version decides: 6.6.8 gives boUnlimSheds, 6.6.9 gives boNone. A
  // tag in the file wins over that rule.
  const Case cases[] = {
      {"6.6.8 sheds", Block("6.6.8", sheds), boUnlimSheds, 0},
      {"6.6.9 sheds", Block("6.6.9", sheds), boNone, 0},
      {"6.6.8 with an origin", Block("6.6.8", sheds + "  ParamOrigin=Edited\r\n"), boEdited, 0},
      {"former transparency name", Block("7.0.0", sheds + "  ModuleTransmFactor=0.120\r\n"), boNone, 0.12},
      {"both models, trackers named", Block("7.0.0", both), boNone, 0},
  };
  for (const Case& c : cases) {
    TBiFacial b;
    ASSERT_TRUE(ReadText(b, c.Text).HasNoFatalError()) << c.What;
    EXPECT_EQ(b.ParamsOrigin, c.Origin) << c.What;
    EXPECT_DOUBLE_EQ(b.ShedTransparentFrac, c.Transparent) << c.What;
  }
  TBiFacial t;
  ASSERT_TRUE(ReadText(t, cases[1].Text).HasNoFatalError());
  // This text names the kind but holds no model block, so the reader has to create the model
  // itself.
  EXPECT_NE(t.BiFacialShedModel, nullptr);
  TBiFacial b;
  ASSERT_TRUE(ReadText(b, Block("7.0.0", both)).HasNoFatalError());
  // The file holds sheds at 1.1 and trackers at 2.2; the kind named is trackers, so only the
  // second survives the reading.
  EXPECT_EQ(b.BiFacialShedModel, nullptr);
  ASSERT_NE(b.GetBifiModel(), nullptr);
  EXPECT_DOUBLE_EQ(b.GetBifiModel()->HeightGr, 2.2);
  TBiFacial f;
  ASSERT_TRUE(ReadText(f, cases[3].Text).HasNoFatalError());
  // The old name is accepted on reading only: 0.120 comes back out under the present tag.
  EXPECT_NE(Written(f).find("ShedTransparentFrac=0.120"), std::string::npos);
  EXPECT_EQ(Written(f).find("ModuleTransmFactor"), std::string::npos);
}

// A share read as the not-available mark (NaN) or beyond what a ground or a row gives, and a height that is no
// height, are refused by the tag: NaN was read as -9999, left out of the next writing and read back as the default
// (the block's writing did not read back to the same text), and the rear side was computed with it meanwhile.
TEST(BifacialStorage, ImpossibleSharesAndHeightsAreRefusedByTheirTag) {
  // The text stops after "HeightGr=" so that each case supplies the height. Most give a valid
  // 2.100, which leaves the tag under test as the sole cause of the refusal.
  const std::string model = "  PVObject_BiFacialTrackerModel=pvBiFacialTrackers\r\n    Flags=$00\r\n    HeightGr=";
  const std::string end = "\r\n  End of PVObject pvBiFacialTrackers\r\n";
  const std::string trackers = "  BifacialModel=Trackers2D\r\n";
  struct Case {
    const char* Tag;
    std::string Body;
  };
  const Case cases[] = {
      {"RearShdFactor", trackers + "  RearShdFactor=NaN\r\n" + model + "2.100" + end},
      {"RearShdFactor", trackers + "  RearShdFactor=1.5\r\n" + model + "2.100" + end},
      {"MismatchLossFactor", trackers + "  MismatchLossFactor=N/A\r\n" + model + "2.100" + end},
      {"ShedTransparentFrac", trackers + "  ShedTransparentFrac=-0.1\r\n" + model + "2.100" + end},
      {"GroundAlbedo", trackers + "  GroundAlbedo=NaN\r\n" + model + "2.100" + end},
      {"GroundAlbedoM", trackers + "  GroundAlbedoM=0.2,1.2,0.2,0.2,0.2,0.2,0.2,0.2,0.2,0.2,0.2,0.2,\r\n" + model + "2.100" + end},
      {"HeightGr", trackers + model + "NaN" + end},
  };
  for (const Case& c : cases) {
    TBiFacial b;
    const tErrorRec rec = ReadText(b, Block("8.0.0", c.Body));
    EXPECT_TRUE(rec.HasFatalError()) << c.Tag << ": " << c.Body;
    EXPECT_NE(rec.EMessage.find(c.Tag), std::string::npos) << rec.EMessage;
  }
  // The same framing with a possible share must be read, which shows that the refusals above come
  // from the values.
  TBiFacial good;
  ASSERT_TRUE(ReadText(good, Block("8.0.0", trackers + "  RearShdFactor=0.080\r\n" + model + "2.100" + end)).HasNoFatalError());
  EXPECT_DOUBLE_EQ(good.RearShdFactor, 0.08);
}

TEST(BifacialStorage, CopyOwnsItsModels) {
  TBiFacial a;
  a.fBifacialModelKind = bmSheds2D;
  a.CreateModels();
  a.GetBifiModel()->HeightGr = 1.8;
  a.RearDiffuseFact = 0.3;
  TBiFacial c;
  c.CopyInst(a);
  // Equality holds although RearDiffuseFact is not carried over: a computed factor is no
  // difference between blocks.
  EXPECT_EQ(c.IsEqual(a, 0xFFFFFFFFu, true), 0u);
  ASSERT_NE(c.GetBifiModel(), nullptr);
  EXPECT_NE(c.GetBifiModel(), a.GetBifiModel());
  EXPECT_EQ(c.GetBifiModel()->GetParentObj(), &c);
  EXPECT_EQ(c.RearDiffuseFact, kBifiUndef) << "recomputed by the copy's initialisation";
  c.GetBifiModel()->HeightGr = 2.5;
  // Bit 17 reports the model's height, 2.5 against 1.8. With a shared model both would have moved
  // together and no bit would be set.
  EXPECT_NE(c.IsEqual(a, 0xFFFFFFFFu, true) & (1u << 17), 0u);
}

TEST(BifacialStorage, AlbedoOfTheMonth) {
  TBiFacial b;
  // Chosen apart from the monthly mean of 0.3, so that the checks below can tell which of the two
  // was returned.
  b.GroundAlbedo = 0.25;
  b.SetUsesAlbedoMonth(true);
  for (int m = 1; m <= 12; ++m) b.GroundAlbedoM[static_cast<size_t>(m)] = m <= 6 ? 0.2 : 0.4;
  EXPECT_DOUBLE_EQ(b.GetGroundAlbedoYear(), 0.3);
  EXPECT_DOUBLE_EQ(b.GroundAlbedoEff(7), 0.4);
  // Months outside 1 to 12 fall back to the single albedo, even while the monthly values are in
  // use.
  EXPECT_DOUBLE_EQ(b.GroundAlbedoEff(0), 0.25);
  EXPECT_DOUBLE_EQ(b.GroundAlbedoEff(13), 0.25);
  b.SetGroundAlbedoYear(0.5);
  EXPECT_DOUBLE_EQ(b.GroundAlbedoM[3], 0.2) << "the one-argument form keeps the months";
  // With the second argument true the months follow, so that their mean becomes the 0.5 asked for.
  b.SetGroundAlbedoYear(0.5, true);
  EXPECT_DOUBLE_EQ(b.GetGroundAlbedoYear(), 0.5);
}

}  // namespace
}  // namespace tarvik
