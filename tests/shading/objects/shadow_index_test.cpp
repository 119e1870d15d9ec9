#include <gtest/gtest.h>

#include <random>

#include "shading/objects/shadow_index.h"
#include "shading/objects/shd_object.h"
#include "shading/shading_fixtures.h"

namespace tarvik {
namespace {

// Boxes of every shape the projection can give (flat, inverted by an empty outline, touching by an edge or a corner,
// far apart, at the engine's edge values): a query finds exactly the boxes the plain pairwise test finds, in order.
TEST(ShadowIndex, QueryFindsExactlyTheMeetingBoxesInOrder) {
  std::mt19937 rng(7);
  // Corners on a coarse lattice, so that many boxes touch by an edge or a corner only.
  std::uniform_int_distribution<int64_t> pos(-40, 40), size(0, 6);
  std::uniform_int_distribution<int> kind(0, 19);
  std::vector<std::unique_ptr<TShdObject>> objects;
  std::vector<TRect64> boxes;
  for (int i = 0; i < 900; ++i) {
    TRect64 b;
    b.Left = 50 * pos(rng);
    b.Bottom = 50 * pos(rng);
    b.Right = b.Left + 50 * size(rng);
    b.Top = b.Bottom + 50 * size(rng);
    const int k = kind(rng);
    if (k == 0) std::swap(b.Left, b.Right);                  // inverted
    if (k == 1) b = {INT64_MAX / 2, INT64_MIN / 2, 5, 9};    // inverted, at the edge values
    if (k == 2) b.Right = b.Left;                             // flat
    if (k == 3) b = {-4700000000000000000, 4700000000000000000, 10, 0};  // the whole width
    boxes.push_back(b);
  }
  // One object of three faces per three boxes; every fifth object casts no shadow and is left out.
  std::vector<int> expectedOwner;
  for (size_t i = 0; i < boxes.size(); i += 3) {
    auto o = shading_test::Plate(0, 0, 1, 1, 1);
    o->AddFace(TFaceKind::fkBasic, {0, 1, 2});
    o->AddFace(TFaceKind::fkBasic, {0, 2, 3});
    o->SetShadowCasting((i / 3) % 5 != 4);
    for (size_t k = 0; k < 3; ++k) {
      TFace& f = *o->Faces()[k];
      f.ProjectShadows = k != 1 || (i / 3) % 2 == 0;  // odd objects' middle faces project no shadow
      f.Sun->AABBProj2D = boxes[i + k];
    }
    objects.push_back(std::move(o));
  }
  TShadowIndex index;
  index.Build(objects);
  std::vector<int32_t> found;
  int hits = 0;
  for (size_t q = 0; q < boxes.size(); q += 7) {
    index.Query(boxes[q], found);
    std::vector<std::pair<const TShdObject*, int>> plain, got;
    for (const auto& o : objects) {
      if (!o->IsCastingShadows()) continue;
      for (size_t k = 0; k < 3; ++k)
        if (o->Faces()[k]->ProjectShadows && ProjectedBoxesMeet(boxes[q], o->Faces()[k]->Sun->AABBProj2D))
          plain.emplace_back(o.get(), int(k));
    }
    for (int32_t e : found) got.emplace_back(index.Entries()[size_t(e)].Owner, index.Entries()[size_t(e)].FaceIndex);
    EXPECT_EQ(got, plain) << "query box " << q;
    hits += int(plain.size());
  }
  EXPECT_GT(hits, 200);  // the boxes do meet: the comparison is not one of empty lists
  TShadowIndex empty;
  empty.Build({});
  empty.Query(boxes[0], found);
  EXPECT_TRUE(found.empty());
}

}  // namespace
}  // namespace tarvik
