#pragma once
// The faces of a scene that cast shadows for one sun position, indexed by their projected boxes on the plane normal
// to the sun, so that a receiving face meets only the faces whose shadows can reach it instead of every face of
// every object. Built once per sun position, after every object is projected; the pointers it holds are those of
// the objects given, valid until they are projected again or changed.

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/clipping.h"

namespace tarvik {

class TShdObject;

class TShadowIndex {
 public:
  // One casting face: its owner, its index in the owner's faces and its projected box.
  struct TEntry {
    const TShdObject* Owner = nullptr;
    int32_t FaceIndex = 0;
    TRect64 Box{};
  };

  // Every face that projects shadows, of every object casting shadows and of their element objects, in the order
  // the objects and their faces are listed (an object's element objects right after it).
  void Build(const std::vector<std::unique_ptr<TShdObject>>& objects);
  // The entries whose box meets box (edges touching count), as positions in Entries() in ascending order: the
  // order of the objects and faces. found is cleared first.
  void Query(const TRect64& box, std::vector<int32_t>& found) const;
  const std::vector<TEntry>& Entries() const { return FEntries; }

 private:
  // A node bounds its entries by the smallest left and bottom and the largest right and top of their boxes: a box
  // left of every left edge (or past any other bound) meets none of them, whatever their boxes' shapes.
  struct TNode {
    int64_t MinLeft = 0, MaxRight = 0, MinBottom = 0, MaxTop = 0;
    int32_t First = 0;   // a leaf: its first position in FOrder; else the first child (the second follows it)
    int32_t Count = 0;   // a leaf: its entries; 0 for an inner node
  };
  void Fill(int32_t node, int32_t first, int32_t count);

  std::vector<TEntry> FEntries;
  std::vector<int32_t> FOrder;
  std::vector<TNode> FNodes;
};

// Whether two projected boxes meet, edges touching included: the test every shading pass applies before clipping.
inline bool ProjectedBoxesMeet(const TRect64& a, const TRect64& b) {
  return a.Right >= b.Left && b.Right >= a.Left && a.Top >= b.Bottom && b.Top >= a.Bottom;
}

}  // namespace tarvik
