/*
 * Keeps a two-way table between pickable elements and small ids, and converts ids to colours and
 * back. Register and Unregister update the slots, the free list and the id map together; lookups
 * by id read the slots and lookups by element read the map. A tolerant pick turns pixels into ids
 * and asks the registry for each until one is taken.
 */
#include "shading/view/pick_registry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarvik {

void TPickRegistry::Clear() {
  fSlots.clear();
  fFree = {};
  fIds.clear();
  fCount = 0;
}

// Freed ids lie below the end of the table, so the top of the free list is the lowest free id, and
// the table grows only when that list is empty. A null Obj marks a free slot, so aObj must not be
// null.
int TPickRegistry::Register(TPickOwner* aObj, int aSubIndex) {
  int id;
  if (!fFree.empty()) {
    id = fFree.top();
    fFree.pop();
  } else {
    if (static_cast<int>(fSlots.size()) >= kPickBackgroundId) return -1;
    id = static_cast<int>(fSlots.size());
    fSlots.emplace_back();
  }
  fSlots[id] = {aObj, aSubIndex};
  std::vector<int>& ids = fIds[{aObj, aSubIndex}];
  // Sorted insertion keeps the lowest id in front, where IdOf and Unregister take it.
  ids.insert(std::lower_bound(ids.begin(), ids.end(), id), id);
  ++fCount;
  return id;
}

void TPickRegistry::Unregister(TPickOwner* aObj, int aSubIndex) {
  const auto it = fIds.find({aObj, aSubIndex});
  if (it == fIds.end()) return;
  const int id = it->second.front();
  it->second.erase(it->second.begin());
  if (it->second.empty()) fIds.erase(it);
  fSlots[id] = {};
  --fCount;
  // Trailing free slots shrink the table, so that the free list only holds ids below its end.
  if (id + 1 == static_cast<int>(fSlots.size())) {
    fSlots.pop_back();
    while (!fSlots.empty() && fSlots.back().Obj == nullptr) fSlots.pop_back();
    // A priority queue cannot drop entries from its middle, so it is emptied and refilled. With
    // five slots, 1 and 3 free, releasing 4 cuts the table to three slots and keeps only 1 in the
    // list.
    std::vector<int> keep;
    while (!fFree.empty()) {
      if (fFree.top() < static_cast<int>(fSlots.size())) keep.push_back(fFree.top());
      fFree.pop();
    }
    for (int k : keep) fFree.push(k);
  } else {
    fFree.push(id);
  }
}

int TPickRegistry::IdOf(const TPickOwner* aObj, int aSubIndex) const {
  const auto it = fIds.find({aObj, aSubIndex});
  return it == fIds.end() ? -1 : it->second.front();
}

PPickEntry TPickRegistry::Entry(int aId) const {
  if (aId < 0 || aId >= static_cast<int>(fSlots.size()) || fSlots[aId].Obj == nullptr) return nullptr;
  // Points into the slot vector, so it holds only until the next Register, Unregister or Clear.
  return &fSlots[aId];
}

TPickRegistry& PickRegistry() {
  static TPickRegistry registry;
  return registry;
}

void PickIdToColor(int aId, TVector4f& aColor) {
  // Id 300 is 44 + 1 * 256, so red becomes 44 / 255, green 1 / 255 and blue 0.
  aColor.x = static_cast<float>((aId & 0xFF) / 255.0);
  aColor.y = static_cast<float>(((aId >> 8) & 0xFF) / 255.0);
  aColor.z = static_cast<float>(((aId >> 16) & 0xFF) / 255.0);
}

TVector4f PickIdToColor(int aId) {
  TVector4f c{0, 0, 0, 1};
  PickIdToColor(aId, c);
  return c;
}

int PickColorToId(const TVector4f& aColor) {
  const double c[3] = {std::round(aColor.x * 255.0), std::round(aColor.y * 255.0), std::round(aColor.z * 255.0)};
  // The negated test also refuses a NaN.
  for (double x : c)
    if (!(x >= 0 && x <= 255)) return -1;
  return static_cast<int>(c[0]) + 256 * static_cast<int>(c[1]) + 65536 * static_cast<int>(c[2]);
}

PPickEntry PickInSquare(const TPickRegistry& aRegistry, const uint8_t* aRGB, int aR) {
  const int side = 2 * aR + 1;
  auto at = [&](int row, int col) { return aRegistry.Entry(PickBytesToId(aRGB + 3 * (row * side + col))); };
  if (PPickEntry e = at(aR, aR)) return e;
  for (int i = 1; i <= aR; ++i)
    for (int row = aR - i; row <= aR + i; ++row) {
      const bool edgeRow = std::abs(row - aR) == i;
      // The top and bottom rows of a ring are read in full; the rows between step by 2 * i, which
      // hits just the left and right columns.
      for (int col = aR - i; col <= aR + i; col += (edgeRow ? 1 : 2 * i))
        if (PPickEntry e = at(row, col)) return e;
    }
  return nullptr;
}

}  // namespace tarvik
