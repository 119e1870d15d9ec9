#include <gtest/gtest.h>

#include <vector>

#include "shading/view/pick_registry.h"

namespace tarvik {
namespace {

struct Owner : TPickOwner {};

TEST(PickRegistry, IdsAndColours) {
  struct Case {
    int Id;
    TVector4f Colour;
  } cases[] = {{0, {0, 0, 0, 1}}, {255, {1, 0, 0, 1}}, {256, {0, 1 / 255.0f, 0, 1}}, {65536, {0, 0, 1 / 255.0f, 1}}};
  for (const Case& c : cases) {
    TVector4f v{0, 0, 0, 0.3f};
    PickIdToColor(c.Id, v);
    EXPECT_FLOAT_EQ(v.x, c.Colour.x) << c.Id;
    EXPECT_FLOAT_EQ(v.y, c.Colour.y) << c.Id;
    EXPECT_FLOAT_EQ(v.z, c.Colour.z) << c.Id;
    EXPECT_FLOAT_EQ(v.w, 0.3f) << c.Id;  // alpha kept
    EXPECT_EQ(PickColorToId(v), c.Id);
  }
  EXPECT_EQ(PickColorToId({1, 1, 1, 1}), kPickBackgroundId);
  EXPECT_EQ(PickColorToId({1.2f, 0, 0, 1}), -1);
}

TEST(PickRegistry, LowestFreeIdsReused) {
  TPickRegistry r;
  Owner a, b;
  for (int k = 0; k < 6; ++k) EXPECT_EQ(r.Register(&a, k), k);
  r.Unregister(&a, 3);
  EXPECT_EQ(r.Entry(3), nullptr);
  r.Unregister(&b, 0);  // not registered: nothing changes
  EXPECT_EQ(r.Count(), 5);
  EXPECT_EQ(r.Register(&b, 9), 3);
  ASSERT_NE(r.Entry(3), nullptr);
  EXPECT_EQ(r.Entry(3)->Obj, &b);
  EXPECT_EQ(r.Entry(3)->SubIndex, 9);
  EXPECT_EQ(r.IdOf(&a, 4), 4);
  // Equal pairs are not merged; the lowest goes first.
  EXPECT_EQ(r.Register(&a, 1), 6);
  r.Unregister(&a, 1);
  EXPECT_EQ(r.IdOf(&a, 1), 6);
  // The last ids freed: new ones start again right after the last taken.
  r.Unregister(&a, 5);
  r.Unregister(&a, 1);
  EXPECT_EQ(r.Register(&a, 7), 1);
  EXPECT_EQ(r.Register(&a, 8), 5);
  EXPECT_EQ(r.Entry(kPickBackgroundId), nullptr);
}

TEST(PickRegistry, ManyHandlesKeepTheirOwnColours) {
  // Far beyond the 8000 elements of a busy editor, every element still finds its own id.
  TPickRegistry r;
  std::vector<Owner> owners(20000);
  for (size_t k = 0; k < owners.size(); ++k) ASSERT_EQ(r.Register(&owners[k], 1), static_cast<int>(k));
  for (size_t k = 0; k < owners.size(); k += 997) EXPECT_EQ(r.IdOf(&owners[k], 1), static_cast<int>(k));
}

// A square of (2R + 1)^2 white pixels with some pixels set to ids.
struct Square {
  int R;
  std::vector<uint8_t> Bytes;
  explicit Square(int aR) : R(aR), Bytes(static_cast<size_t>(3 * (2 * aR + 1) * (2 * aR + 1)), 255) {}
  // dx, dy from the centre; dy upwards (rows from the bottom).
  void Set(int dx, int dy, int id) {
    uint8_t* p = &Bytes[static_cast<size_t>(3 * ((R + dy) * (2 * R + 1) + R + dx))];
    p[0] = static_cast<uint8_t>(id & 255);
    p[1] = static_cast<uint8_t>((id >> 8) & 255);
    p[2] = static_cast<uint8_t>((id >> 16) & 255);
  }
};

TEST(PickRegistry, RingSearchFindsTheNearest) {
  TPickRegistry r;
  Owner o[4];
  const int id0 = r.Register(&o[0], 0), id1 = r.Register(&o[1], 0), id2 = r.Register(&o[2], 0);
  struct Case {
    const char* Name;
    std::vector<std::array<int, 3>> Pixels;  // dx, dy, id
    const Owner* Expected;
  } cases[] = {
      {"background only", {}, nullptr},
      {"a line 7 px right", {{7, -3, id0}, {7, 0, id0}, {7, 4, id0}}, &o[0]},
      {"on the last ring", {{-10, 10, id1}}, &o[1]},
      {"centre first", {{0, 0, id2}, {1, 0, id1}}, &o[2]},
      {"nearer ring wins", {{5, 0, id0}, {0, -3, id1}}, &o[1]},
      {"same ring: lower row first", {{3, 3, id0}, {-3, -3, id1}}, &o[1]},
      {"same ring and row: left first", {{2, -2, id0}, {-2, -2, id2}}, &o[2]},
      {"unregistered colour is nothing", {{1, 1, 77}}, nullptr},
  };
  for (const Case& c : cases) {
    Square s(kPickTolerance);
    for (const auto& p : c.Pixels) s.Set(p[0], p[1], p[2]);
    PPickEntry e = PickInSquare(r, s.Bytes.data(), kPickTolerance);
    EXPECT_EQ(e == nullptr ? nullptr : e->Obj, c.Expected) << c.Name;
  }
}

}  // namespace
}  // namespace tarvik
