#pragma once
// An area of a table (kind 1): a named rectangle, or a right triangle, inside a table of the module layout, with
// its colour, its origin and size in the table's plane (metres, x along the rows, y up the table) and its outline.
// An area placed at a corner of the table (PosCode 1 bottom-left, 2 bottom-right, 3 top-right, 4 top-left) follows
// the table's size; a free one (PosCode 0) is kept inside the table. Placed modules are TModule (kind 2), whose
// outline comes from their grid place.
//
// Stored form (in tagged blocks): "Name", "ColorMod" (when not $FFFFFF), "Kind", for an area "ActiveArea",
// "IsTriangle", "PosCode" and "TriangleCode", "Suppressed", and "W_L_Orig" (width, height, origin x and y), then
// "End of TSubRect". The outline is not stored: it is built again after reading.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/polygons.h"
#include "util/tags/tagged_object.h"

namespace tarvik {

class TMLTable;

class TSubRect : public TTaggedObject {
 public:
  static constexpr uint8_t kKindArea = 1, kKindModule = 2;

  explicit TSubRect(TMLTable* aParentMLTable = nullptr, uint8_t aKind = kKindArea);
  std::string_view ClassName() const override { return "TSubRect"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  void SetTagList(int aOptions) override;
  // The tagged block; for a rectangle of a table being read from an older untagged file (the table's UsesTags
  // off), its binary record (ReadLegacyRect; efIOF_ReadError when the stream fails). Both forms rebuild the
  // outline of an area after reading.
  tErrorRec Read(TDOSStr& aStream) override;
  tErrorRec ReadTagReader(const TTagReader& aNode) override;
  // The rectangle's record of older files: the name (a whole line); width, height, origin x and y, one real
  // ignored; the kind; active, triangle; PosCode, TriangleCode; suppressed; two bytes and five integers ignored;
  // the colour; the rest of the line skipped. False when the stream failed.
  bool ReadLegacyRect(TDOSStr& aStream);

  // The outline in table coordinates (Sommets) and at its drawing position (SommetsLayout, the same here). An
  // area first takes its place by PosCode within the table's MainWidth x MainHeight (none without a table); a
  // triangle has its right angle at the corner TriangleCode gives (1 bottom-left, 2 bottom-right, 3 top-right,
  // 4 top-left; 0 becomes 1) and its PosCode then becomes 0 (free).
  virtual void ConstruitRect();
  double RectangleArea() const { return RectWidth * RectHeight; }
  // Bits 0 the name (trimmed), 1 colour, 2 kind, 3 suppressed, 4 and 5 the size, 6 and 7 the origin (lengths more
  // than 0.001 m apart); for an area also 12 active, 13 triangle, 14 PosCode, 15 TriangleCode. 0: equal.
  uint32_t IsEqual(const TSubRect& aRef) const;
  // Name, kind to origin and both outlines; the rectangle then belongs to aParentMLTable.
  void CopyInst(const TSubRect* aSource, TMLTable* aParentMLTable);

  TMLTable* ParentMLTable;
  std::string Name;
  uint8_t Kind;
  bool ActiveArea = false;
  bool IsTriangle = false;
  uint8_t PosCode = 0;
  uint8_t TriangleCode = 0;
  bool Suppressed = false;
  uint32_t ColorMod = 0xFFFFFF;
  double RectWidth = 0, RectHeight = 0;
  double OrigX = 0, OrigY = 0;
  TPoly2D Sommets{4};
  TPoly2D SommetsLayout{4};

 protected:
  // The rectangle's table is being read from an older untagged file.
  bool InLegacyTable() const;

 private:
  // The four reals of "W_L_Orig" while the list is read or written.
  double fWLOrig[4] = {0, 0, 0, 0};
  void TakeWLOrig();
};

class TModuleLayout;

// An owning list of rectangles of the layout's tables, numbered from 1. A table's modules are held by their own
// list (TModules), typed for its callers, rather than by this one.
class TSubRects : public std::vector<std::unique_ptr<TSubRect>> {
 public:
  explicit TSubRects(TModuleLayout* aModuleLayout = nullptr) : ModuleLayout(aModuleLayout) {}
  TSubRects(const TSubRects&) = delete;
  TSubRects& operator=(const TSubRects&) = delete;
  virtual ~TSubRects() { FreeAll(); }

  TModuleLayout* ModuleLayout;
  // Rectangle NoItem (from 1); none outside the list.
  TSubRect* SubRect(int32_t NoItem) const;
  // The list emptied, the source's layout taken and a copy of each of its rectangles appended, each belonging to
  // aSubFieldParent.
  void CopyInst(const TSubRects& aSubRects, TMLTable* aSubFieldParent);
  // Rectangle NoItem (from 1) freed; nothing outside the list.
  virtual void DeleteModule(int32_t NoItem);
  // Every rectangle freed, from the last one.
  void FreeAll();
};

}  // namespace tarvik
