#pragma once
// Colour picking of the 3D view: every element that can be picked (a node, a handle of a tool, a part of a gizmo)
// takes an id; the id written as a 24-bit colour (red the low byte) is the colour it is drawn in during a pick
// pass, and the colour read back under the mouse names the element again.
//
// Ids are handed out lowest first from a free list, so that they stay small and are reused after deletions; an
// element finds its id through a hash map, and a colour read back finds its element in one step. The white id
// (16,777,215) is never handed out: it is the background of a pick pass and of pixels outside the window.
#include <cstdint>
#include <queue>
#include <unordered_map>
#include <vector>

#include "geometry/vertex_arrays.h"

namespace tarvik {

// Whatever owns pickable elements derives from this (nodes and tools).
class TPickOwner {
 public:
  virtual ~TPickOwner() = default;
};

struct TPickEntry {
  TPickOwner* Obj = nullptr;
  int SubIndex = 0;  // 0 for the owner itself, 1 and up for its handles
};
using PPickEntry = const TPickEntry*;

inline constexpr int kPickIdCount = 1 << 24;
inline constexpr int kPickBackgroundId = kPickIdCount - 1;
// Half side of the square read around the pointer in a tolerant pick: 21 x 21 pixels.
inline constexpr int kPickTolerance = 10;

class TPickRegistry {
 public:
  void Clear();
  // The lowest free id, now holding (aObj, aSubIndex); -1 when every id is taken. Equal entries are not looked for.
  int Register(TPickOwner* aObj, int aSubIndex);
  // Frees the lowest id holding (aObj, aSubIndex); nothing when none holds it.
  void Unregister(TPickOwner* aObj, int aSubIndex);
  // The lowest id holding (aObj, aSubIndex), or -1.
  int IdOf(const TPickOwner* aObj, int aSubIndex) const;
  // The entry of an id, or null for a free or impossible id.
  PPickEntry Entry(int aId) const;
  int Count() const { return fCount; }

 private:
  struct TKey {
    const TPickOwner* Obj;
    int Sub;
    bool operator==(const TKey&) const = default;
  };
  struct TKeyHash {
    size_t operator()(const TKey& k) const {
      return std::hash<const void*>()(k.Obj) ^ (std::hash<int>()(k.Sub) * 0x9E3779B97F4A7C15ull);
    }
  };
  std::vector<TPickEntry> fSlots;     // slot i: id i (Obj null when free)
  std::priority_queue<int, std::vector<int>, std::greater<int>> fFree;  // freed ids below fSlots.size()
  std::unordered_map<TKey, std::vector<int>, TKeyHash> fIds;  // ids of each pair, ascending
  int fCount = 0;
};

// The registry of the program's 3D views (they all run on the thread that draws).
TPickRegistry& PickRegistry();
// No window clears the registry when it opens a scene: each node, zone and gizmo gives its ids back when it is
// freed, and another 3D view (a free editor window, the module layout's view) may hold ids at that moment, which a
// clearing would hand again to the new scene's nodes (a pick there would then name an object of the other view).
inline void ClearPickRegistry() { PickRegistry().Clear(); }
inline int RegisterPickObject(TPickOwner* aObj, int aSubIndex) { return PickRegistry().Register(aObj, aSubIndex); }
inline void UnregisterPickObject(TPickOwner* aObj, int aSubIndex) { PickRegistry().Unregister(aObj, aSubIndex); }

// The pick colour of an id into aColor (alpha kept).
void PickIdToColor(int aId, TVector4f& aColor);
TVector4f PickIdToColor(int aId);
// Round(r x 255) + 256 Round(g x 255) + 65536 Round(b x 255); -1 when a component does not round into 0..255.
int PickColorToId(const TVector4f& aColor);
inline int PickBytesToId(const uint8_t* aRGB) { return aRGB[0] | (aRGB[1] << 8) | (aRGB[2] << 16); }

// The element under the pointer in a square read back around it: aRGB holds (2 aR + 1)^2 pixels of 3 bytes, rows
// from the bottom of the square up, each left to right (as glReadPixels gives them). The centre pixel first; then
// ring by ring outwards (the pixels whose larger distance to the centre is i), in buffer order: the nearest ring
// wins, within a ring the lower and then the left pixel. Null when no pixel names a registered element.
PPickEntry PickInSquare(const TPickRegistry& aRegistry, const uint8_t* aRGB, int aR);

}  // namespace tarvik
