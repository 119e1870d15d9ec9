// A set of shading objects stored without a scene: written with its count in its flags, read back with its objects
// (a tracker's axis azimuth moved from its tracking plane into its field), copied.
#include <gtest/gtest.h>

#include "project/orientation/coll_plane.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_composed_object.h"
#include "shading/shading_fixtures.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

constexpr double kComposedDeg = 0.017453292519943295;

TEST(ShdComposedObject, StoredReadBackAndCopied) {
  TShdComposedObject set;
  set.Comment = "Selection";
  auto table = std::make_unique<TShdTableField>();
  table->LongShed = 10.0;
  table->LargShed = 2.0;
  table->DInclin = 20 * kComposedDeg;
  table->ConstruitObjet3D();
  set.ObjectsList.Add(std::move(table));
  auto box = shading_test::Box({0, 0, 0}, {1, 1, 3});
  box->Calcul |= 1u << kShdOwnGeometryBit;
  set.ObjectsList.Add(std::move(box));
  auto tracker = std::make_unique<TShdTrackerField>();
  tracker->PlanSuiv->FieldType = ftTrackHorizNSAxis;
  tracker->SetDefaultValues();
  tracker->DAzimut = 5 * kComposedDeg;
  tracker->PlanSuiv->AzimAxe = 10 * kComposedDeg;
  tracker->ConstruitObjet3D();
  set.ObjectsList.Add(std::move(tracker));
  for (const auto& o : set.ObjectsList.Items()) o->SetParentObj(&set);

  auto out = TDOSStr::FromString("", dosCreate);
  set.Write(*out);
  const std::string text = out->TakeText();
  EXPECT_EQ(text.rfind("PVObject_=pvShdObjects\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("  Flags=$03\r\n"), std::string::npos) << "the flags count the objects";
  EXPECT_NE(text.find("ListeObjets, list of=3"), std::string::npos);

  TShdComposedObject back;
  auto in = TDOSStr::FromString(text, dosRead);
  ASSERT_TRUE(back.Read(*in).HasNoErrorOrWarning());
  EXPECT_EQ(back.Comment, "Selection");
  ASSERT_EQ(back.ObjectsList.Count(), 3);
  // The fields lead the list: the table, the tracker, then the box.
  for (int k : {1, 3}) EXPECT_EQ(back.ObjectsList.ShdObject(k)->IsEqual(*set.ObjectsList.ShdObject(k)), 0u) << k;
  auto* t = dynamic_cast<TShdTrackerField*>(back.ObjectsList.ShdObject(2));
  ASSERT_NE(t, nullptr);
  EXPECT_NEAR(t->DAzimut, 15 * kComposedDeg, 1e-6) << "the plane's axis azimuth is the field's now";
  EXPECT_EQ(t->PlanSuiv->AzimAxe, 0.0);
  for (const auto& o : back.ObjectsList.Items()) EXPECT_EQ(o->GetParentObj(), &back);

  TShdComposedObject copy;
  copy.CopyInst(back);
  EXPECT_EQ(copy.ObjectsList.IsEqual(&back.ObjectsList), 0u);
  EXPECT_EQ(copy.Comment, "Selection");
  for (const auto& o : copy.ObjectsList.Items()) EXPECT_EQ(o->GetParentObj(), &copy);
}

}  // namespace
}  // namespace tarvik
