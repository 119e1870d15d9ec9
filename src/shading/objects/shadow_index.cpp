/*
 * Builds a binary tree of boxes over the faces that cast shadows and finds those whose box meets a
 * given one. Build collects the entries, then Fill reorders FOrder so that each node covers a
 * consecutive run of it; the entries themselves never move. Query descends from the root, drops
 * nodes whose bounds miss the box and tests the entries of the leaves it reaches.
 */
#include "shading/objects/shadow_index.h"

#include <algorithm>
#include <array>

#include "shading/objects/shd_object.h"

namespace tarvik {

namespace shadow_index_detail {

constexpr int32_t kLeafEntries = 8;

// The centre of a box along one axis, without overflowing at the engine's edge values.
int64_t Centre(const TRect64& b, bool alongX) {
  // Halving first can lose a unit (3 and 5 give 3, not 4), which only shifts where a node is
  // split, not what a query finds.
  return alongX ? b.Left / 2 + b.Right / 2 : b.Bottom / 2 + b.Top / 2;
}

void AddFaces(std::vector<TShadowIndex::TEntry>& entries, const TShdObject& o) {
  if (!o.IsCastingShadows()) return;
  const auto& faces = o.Faces();
  for (size_t i = 0; i < faces.size(); ++i)
    if (faces[i] && faces[i]->ProjectShadows) entries.push_back({&o, int32_t(i), faces[i]->Sun->AABBProj2D});
}

}  // namespace shadow_index_detail

void TShadowIndex::Build(const std::vector<std::unique_ptr<TShdObject>>& objects) {
  using namespace shadow_index_detail;
  FEntries.clear();
  FOrder.clear();
  FNodes.clear();
  for (const auto& o : objects) {
    if (!o) continue;
    AddFaces(FEntries, *o);
    for (int k = 0; k < o->NElementObjects(); ++k)
      if (const TShdObject* e = o->ElementObject(k)) AddFaces(FEntries, *e);
  }
  if (FEntries.empty()) return;
  FOrder.resize(FEntries.size());
  for (size_t i = 0; i < FOrder.size(); ++i) FOrder[i] = int32_t(i);
  FNodes.reserve(2 * (FEntries.size() / size_t(kLeafEntries) + 1));
  FNodes.emplace_back();
  Fill(0, 0, int32_t(FOrder.size()));
}

// Writes the node's bounds, then either makes it a leaf or splits its run of FOrder between two
// new children.
void TShadowIndex::Fill(int32_t node, int32_t first, int32_t count) {
  using namespace shadow_index_detail;
  TNode n;
  n.MinLeft = n.MinBottom = INT64_MAX;
  n.MaxRight = n.MaxTop = INT64_MIN;
  int64_t lowX = INT64_MAX, highX = INT64_MIN, lowY = INT64_MAX, highY = INT64_MIN;
  for (int32_t i = first; i < first + count; ++i) {
    const TRect64& b = FEntries[size_t(FOrder[size_t(i)])].Box;
    n.MinLeft = std::min(n.MinLeft, b.Left);
    n.MaxRight = std::max(n.MaxRight, b.Right);
    n.MinBottom = std::min(n.MinBottom, b.Bottom);
    n.MaxTop = std::max(n.MaxTop, b.Top);
    const int64_t cx = Centre(b, true), cy = Centre(b, false);
    lowX = std::min(lowX, cx);
    highX = std::max(highX, cx);
    lowY = std::min(lowY, cy);
    highY = std::max(highY, cy);
  }
  if (count <= kLeafEntries) {
    n.First = first;
    n.Count = count;
    FNodes[size_t(node)] = n;
    return;
  }
  // Halves at the median centre along the wider spread of centres: a balanced tree whatever the boxes' sizes.
  const bool alongX = double(highX) - double(lowX) >= double(highY) - double(lowY);
  const int32_t half = count / 2;
  auto begin = FOrder.begin() + first;
  // A partial ordering is enough: only which side of the median an entry falls on matters.
  std::nth_element(begin, begin + half, begin + count, [&](int32_t a, int32_t b) {
    return Centre(FEntries[size_t(a)].Box, alongX) < Centre(FEntries[size_t(b)].Box, alongX);
  });
  const auto child = int32_t(FNodes.size());
  n.First = child;
  n.Count = 0;
  // Stored by index before the children are appended, since growing FNodes can move its elements.
  // Both children are appended before either is filled, which keeps the second at First + 1.
  FNodes[size_t(node)] = n;
  FNodes.emplace_back();
  FNodes.emplace_back();
  Fill(child, first, half);
  Fill(child + 1, first + half, count - half);
}

void TShadowIndex::Query(const TRect64& box, std::vector<int32_t>& found) const {
  found.clear();
  if (FNodes.empty()) return;
  // Halving at each level keeps the depth within log2 of the entries: two slots a level are enough.
  std::array<int32_t, 128> stack{};
  size_t top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const TNode& n = FNodes[size_t(stack[--top])];
    if (n.MinLeft > box.Right || n.MaxRight < box.Left || n.MinBottom > box.Top || n.MaxTop < box.Bottom) continue;
    // A leaf never has a count of 0: an empty index has no nodes, and a run is halved only above 8
    // entries, 9 giving 4 and 5.
    if (n.Count == 0) {
      stack[top++] = n.First;
      stack[top++] = n.First + 1;
      continue;
    }
    for (int32_t i = n.First; i < n.First + n.Count; ++i) {
      const int32_t e = FOrder[size_t(i)];
      if (ProjectedBoxesMeet(box, FEntries[size_t(e)].Box)) found.push_back(e);
    }
  }
  // Leaves are reached in tree order, so sorting restores the order of the entries.
  std::sort(found.begin(), found.end());
}

}  // namespace tarvik
