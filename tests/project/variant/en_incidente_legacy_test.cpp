// The incident-energy object of the older untagged variant files: its plane's record follows its header directly
// and takes the object's version and flags; axis angles of fixed, seasonal and two-axis planes are dropped; a cut
// record is an error that stops the enclosing reader.
#include <gtest/gtest.h>

#include <numbers>
#include <string>

#include "base/environment/init_var.h"
#include "common/legacy_bytes.h"
#include "project/orientation/coll_plane.h"
#include "project/variant/en_incidente.h"
#include "util/files/dos_str.h"
#include "components/content/report_content.h"

namespace tarvik {
namespace {

namespace lb = tarvik_testing::legacy;

// The eight angles of the plane's record (radians): tilt, azimuth, the four limits, axis tilt and azimuth.
std::string Angles(double incl, double azim, double inclAxe, double azimAxe) {
  std::string s;
  for (double v : {incl, azim, 0.0, 0.0, 0.0, 0.0, inclAxe, azimAxe}) s += lb::Real48(v);
  return s;
}

struct PlaneCase {
  const char* name;
  std::string version;
  uint32_t calcul;
  int code;  // the legacy kind code, or -1: the kind named on a line
  std::string extra;  // what the kind and version add before the record end
  TFieldType kind;
  bool axesKept;
  const char* kindLine = "";
};

class EnIncidenteLegacy : public ::testing::TestWithParam<PlaneCase> {};

TEST_P(EnIncidenteLegacy, PlaneRecordAfterTheHeader) {
  const PlaneCase& c = GetParam();
  const std::string kind = c.code >= 0 ? lb::LE16(c.code) : std::string(c.kindLine);
  const std::string bytes = lb::Header("EnIncid", "Orientation", c.version, c.calcul) + kind +
                            Angles(0.5, -0.25, 0.75, 0.125) + c.extra + lb::CLN() + "NEXT";
  TEnIncidente e;
  auto in = TDOSStr::FromBytes(bytes);
  const tErrorRec rec = e.Read(*in);
  EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage;
  EXPECT_EQ(in->IOError, 0);
  EXPECT_EQ(in->ReadTest(4), "NEXT");
  EXPECT_FALSE(e.UsesTags);
  EXPECT_EQ(e.Comment, "Orientation");
  const TPlanCapteurs& p = *e.PlanCapteurs;
  EXPECT_EQ(p.FieldType, c.kind);
  EXPECT_DOUBLE_EQ(p.InclPlR, 0.5);
  EXPECT_DOUBLE_EQ(p.AzPlR, -0.25);
  EXPECT_DOUBLE_EQ(p.InclAxe, c.axesKept ? 0.75 : 0.0);
  EXPECT_DOUBLE_EQ(p.AzimAxe, c.axesKept ? 0.125 : 0.0);
  // Bits 8 to 13 of the object are the plane's.
  EXPECT_EQ(p.Calcul & 0x3F00u, c.calcul & 0x3F00u);
}

// 6.4.1: trackers carry the rows block (two counts and eight reals from 5.1.0); a tilted-axis tracker keeps its
// axis, a two-axis one drops it; a kind without legacy code is named on a line of its own. 5.0.0 with bit 9: six extra reals of the plane.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EnIncidenteLegacy,
    ::testing::Values(PlaneCase{"Fixed", "6.41", (1u << 10) | (1u << 12), 1, "", ftFixedPlane, false},
                      PlaneCase{"TiltedAxis", "6.41", 0, 4,
                                lb::LE16(3) + lb::LE16(2) + std::string(8 * 6, '\0'), ftTrackTiltedAxis, true},
                      PlaneCase{"TwoAxis", "6.41", 0, 3,
                                lb::LE16(3) + lb::LE16(2) + std::string(8 * 6, '\0'), ftTrackTwoAxis, false},
                      PlaneCase{"SixExtraReals", "5.00", 1u << 9, 1, std::string(6 * 6, '\0'), ftFixedPlane,
                                false},
                      PlaneCase{"KindNamed", "6.41", 0, -1,
                                lb::LE16(3) + lb::LE16(2) + std::string(8 * 6, '\0'), ftTrackVertAxis, true,
                                "ftTrackVertAxis;0\r\n"}),
    [](const ::testing::TestParamInfo<PlaneCase>& i) { return std::string(i.param.name); });

TEST(EnIncidenteLegacyErrors, CutRecordStopsTheReader) {
  const std::string full = lb::Header("EnIncid", "x", "6.41", 0) + lb::LE16(1) + Angles(0.5, 0, 0, 0) + lb::CLN();
  const size_t body = full.find("Version=");
  for (size_t cut = full.find('\n', body) + 1; cut < full.size(); ++cut) {
    TEnIncidente e;
    auto in = TDOSStr::FromBytes(full.substr(0, cut));
    const tErrorRec rec = e.Read(*in);
    EXPECT_TRUE(rec.NotEmpty()) << cut;
    EXPECT_NE(in->IOError, 0) << cut;
    EXPECT_NE(in->ErrorBuf.find("TEnIncidente"), std::string::npos) << cut;
  }
}

TEST(EnIncidenteLegacyErrors, ErrorGoesToTheParentsList) {
  TEnIncidente parent;
  TEnIncidente e(&parent);
  auto in = TDOSStr::FromBytes(lb::Header("EnIncid", "x", "6.41", 0) + lb::LE16(1) + lb::Real48(1));
  const tErrorRec rec = e.Read(*in);
  EXPECT_TRUE(rec.IsEmpty());  // handed over to the parent
  EXPECT_NE(in->IOError, 0);   // and the stream says so to whoever reads on
  ASSERT_GE(parent.ErrorList.Count(), 1);
  EXPECT_EQ(parent.ErrorList[0].EContext, "EnIncidente");
}

TEST(EnIncidenteLegacyErrors, ReadUntaggedThenSavedTaggedReadsBackEqual) {
  const std::string bytes =
      lb::Header("EnIncid", "South roof", "6.41", 1u << 10) + lb::LE16(1) + Angles(0.5, 0.25, 0, 0) + lb::CLN();
  TEnIncidente e;
  auto in = TDOSStr::FromBytes(bytes);
  ASSERT_TRUE(e.Read(*in).IsEmpty());
  auto out = TDOSStr::FromString("", dosCreate);
  e.Write(*out);
  const std::string tagged = out->Text();
  TEnIncidente back;
  auto again = TDOSStr::FromString(tagged);
  const tErrorRec rec = back.Read(*again);
  EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage;
  EXPECT_TRUE(back.UsesTags);
  EXPECT_EQ(back.IsEqual(e), 0u) << tagged;
  // The tagged form keeps tenths of a degree.
  EXPECT_NEAR(back.PlanCapteurs->InclPlR, 0.5, 0.001);
  EXPECT_NEAR(back.PlanCapteurs->AzPlR, 0.25, 0.001);
}

// The report section: its own block with its comment, the plane's orientation, and its models only when the
// preferences ask for them; nothing without a parent block.
TEST(EnIncidenteReport, BlocksByOption) {
  const bool own = !InitVar;
  if (own) InitVar = std::make_unique<TInitVar>();
  const int32_t saved = InitVar->Calcul;
  TEnIncidente e;
  e.Comment = "South roof";
  EXPECT_EQ(e.Print(nullptr, {TPrintOption::proObjNameAndComment}), nullptr);

  TReportBlockContent parent;
  TReportBlockContent* b = e.Print(&parent, {TPrintOption::proObjNameAndComment, TPrintOption::proEnIncOrientation});
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Name, "TEnIncident");
  ASSERT_FALSE(b->Lines.empty());
  EXPECT_EQ(b->Lines[0].Title, "South roof");
  EXPECT_NE(b->Find("TPlanCapteursOrientation"), nullptr);
  EXPECT_EQ(b->Find("TPlanCapteursUsedModels"), nullptr);

  for (bool prefModels : {false, true}) {
    SCOPED_TRACE(prefModels);
    InitVar->Calcul = prefModels ? (saved | (1 << 12)) : (saved & ~(1 << 12));
    TReportBlockContent p2;
    EXPECT_EQ(e.Print(&p2, {TPrintOption::proEnIncMeteoModels}), nullptr);  // no block of its own
    ASSERT_EQ(p2.Children.size(), 1u);
    EXPECT_EQ(p2.Find("TPlanCapteursOrientation"), nullptr);
    EXPECT_EQ(p2.Find("TPlanCapteursUsedModels") != nullptr, prefModels);
  }
  InitVar->Calcul = saved;
  if (own) InitVar.reset();
}

}  // namespace
}  // namespace tarvik
