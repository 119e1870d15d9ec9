/*
 * Holds the rectangles and triangles laid on a table, reads and writes them in two stored forms
 * and builds their outlines. Either way of reading fills the size and origin first and then has
 * the outline built, which may move the origin to a corner or back inside the table. The outline
 * is therefore derived data: after a change of size, origin or position code it is out of date
 * until built again. The list class owns its rectangles and numbers them from 1.
 */
#include "project/modulelayout/ml_sub_rect.h"

#include <cmath>

#include "project/modulelayout/ml_table.h"
#include "util/core/error_messages.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_elem.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_real.h"
#include "util/tags/tags_string.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// aValue kept within [aLow, aHigh] when that range is not empty; an area larger than its table keeps its origin.
double SubRectLimit(double aValue, double aLow, double aHigh) {
  // An equal or reversed pair of limits counts as empty. On a table 10 m wide, an area 4 m wide
  // has the limits 0 and 6, so an origin of 7 becomes 6; an area 12 m wide has 0 and -2 and stays
  // at 7.
  if (!(aLow < aHigh)) return aValue;
  return aValue < aLow ? aLow : aValue > aHigh ? aHigh : aValue;
}

}  // namespace

TSubRect::TSubRect(TMLTable* aParentMLTable, uint8_t aKind) : ParentMLTable(aParentMLTable), Kind(aKind) {}

std::unique_ptr<TTaggedObject> TSubRect::NewInstance() const { return std::make_unique<TSubRect>(); }

void TSubRect::SetTagList(int aOptions) {
  TTaggedObject::SetTagList(aOptions);
  TTagList& l = *TagList;
  const int32_t ind = l.NSPIndent;
  const bool reading = (aOptions & 1) != 0;
  // Modules are stored as their one-line form in their table's list, never as this block.
  if (Kind == kKindModule)
    (void)ShowWarning("Check whether never used for modules !!! ", "TSubRect.SetTagList");
  l.AddNew<TTagString>("Name", &Name, ind);
  // The default colour is left out when writing. When reading, the tag must be there in any case,
  // since the block may contain it.
  if (reading || ColorMod != 0xFFFFFF) l.AddNew<TTagInteger>("ColorMod", &ColorMod, ind, kTagOptWriteZero);
  l.AddNew<TTagByte>("Kind", &Kind, ind, kTagOptWriteZero);
  // The kind is not yet known while the list for reading is built, so the area's tags are
  // registered whatever Kind holds at that moment.
  if (reading || Kind == kKindArea) {
    l.AddNew<TTagBool>("ActiveArea", &ActiveArea, ind);
    l.AddNew<TTagBool>("IsTriangle", &IsTriangle, ind);
    l.AddNew<TTagByte>("PosCode", &PosCode, ind);
    l.AddNew<TTagByte>("TriangleCode", &TriangleCode, ind);
  }
  l.AddNew<TTagBool>("Suppressed", &Suppressed, ind);
  // The tag works on the buffer and not on the four fields: writing fills it here, reading empties
  // it into the fields through TakeWLOrig.
  if (!reading) {
    fWLOrig[0] = RectWidth;
    fWLOrig[1] = RectHeight;
    fWLOrig[2] = OrigX;
    fWLOrig[3] = OrigY;
  }
  l.AddNew<TTagRealArray>("W_L_Orig", fWLOrig, ind, 0, 4, 3, 4, 1.0);
  l.EndTag = "End of TSubRect";
}

// Has to follow each tagged read, or the size and origin just read stay in the buffer. The outline
// comes last because it is computed from these values and from the codes read with them.
void TSubRect::TakeWLOrig() {
  RectWidth = fWLOrig[0];
  RectHeight = fWLOrig[1];
  OrigX = fWLOrig[2];
  OrigY = fWLOrig[3];
  if (Kind != kKindModule) ConstruitRect();
}

bool TSubRect::InLegacyTable() const { return ParentMLTable != nullptr && !ParentMLTable->UsesTags; }

// The record has no tags, so the order of the reads is the format: dropping or moving one, even of
// an ignored value, shifts all that follow. The fields are assigned before the stream is tested,
// so after false they may be only partly meaningful.
bool TSubRect::ReadLegacyRect(TDOSStr& aStream) {
  Name = aStream.ReadLn();
  RectWidth = aStream.ReadReal();
  RectHeight = aStream.ReadReal();
  OrigX = aStream.ReadReal();
  OrigY = aStream.ReadReal();
  (void)aStream.ReadReal();
  Kind = aStream.ReadByte();
  ActiveArea = aStream.ReadBool();
  IsTriangle = aStream.ReadBool();
  PosCode = aStream.ReadByte();
  TriangleCode = aStream.ReadByte();
  Suppressed = aStream.ReadBool();
  for (int j = 0; j < 2; ++j) (void)aStream.ReadByte();
  for (int j = 0; j < 5; ++j) (void)aStream.ReadInteger();
  ColorMod = static_cast<uint32_t>(aStream.ReadInteger());
  aStream.ReadCLN();
  return aStream.IOError == 0;
}

tErrorRec TSubRect::Read(TDOSStr& aStream) {
  // A rectangle without a table is read in the tagged form.
  if (InLegacyTable()) {
    tErrorRec rec;
    if (!ReadLegacyRect(aStream)) rec.SetError(efIOF_ReadError, {}, aStream.NomFich, std::to_string(aStream.NoLigne));
    if (Kind != kKindModule) ConstruitRect();
    return rec;
  }
  // Clears what an earlier read or write left in the buffer; if the block has no "W_L_Orig", the
  // size and origin then become 0 instead of old values.
  fWLOrig[0] = fWLOrig[1] = fWLOrig[2] = fWLOrig[3] = 0;
  const tErrorRec rec = TTaggedObject::Read(aStream);
  TakeWLOrig();
  return rec;
}

tErrorRec TSubRect::ReadTagReader(const TTagReader& aNode) {
  fWLOrig[0] = fWLOrig[1] = fWLOrig[2] = fWLOrig[3] = 0;
  const tErrorRec rec = TTaggedObject::ReadTagReader(aNode);
  TakeWLOrig();
  return rec;
}

void TSubRect::ConstruitRect() {
  Sommets.FreeAll();
  const double w = RectWidth, h = RectHeight;
  const bool table = ParentMLTable != nullptr;
  const double mw = table ? ParentMLTable->MainWidth : 0, mh = table ? ParentMLTable->MainHeight : 0;
  if (!IsTriangle) {
    if (Kind == kKindArea && table) {
      switch (PosCode) {
        case 0:
          // Only a free area is limited. The corner codes below set the origin outright from the
          // table's present size, so building again after a resize moves the area along with its
          // corner.
          OrigX = SubRectLimit(OrigX, 0, mw - w);
          OrigY = SubRectLimit(OrigY, 0, mh - h);
          break;
        case 1: OrigX = 0, OrigY = 0; break;
        case 2: OrigX = mw - w, OrigY = 0; break;
        case 3: OrigX = mw - w, OrigY = mh - h; break;
        case 4: OrigX = 0, OrigY = mh - h; break;
        default: break;
      }
    }
    Sommets.AddP({OrigX, OrigY});
    Sommets.AddP({OrigX + w, OrigY});
    Sommets.AddP({OrigX + w, OrigY + h});
    Sommets.AddP({OrigX, OrigY + h});
  } else {
    if (table) {
      // For the top right corner the origin is the table's right edge itself, as the triangle with
      // code 3 extends to the left. On a 10 by 5 table, a 4 by 2 triangle gets origin (10, 3) and
      // corners (10, 3), (10, 5) and (6, 5).
      if (PosCode == 1 || PosCode == 4) OrigX = 0;
      else if (PosCode == 2) OrigX = mw - w;
      else if (PosCode == 3) OrigX = mw;
      if (PosCode == 1 || PosCode == 2) OrigY = 0;
      else if (PosCode == 3 || PosCode == 4) OrigY = mh - h;
      if (PosCode == 0) {
        // A triangle with its right angle at the top right stands left of its origin.
        OrigX = TriangleCode == 3 ? SubRectLimit(OrigX, w, mw) : SubRectLimit(OrigX, 0, mw - w);
        OrigY = SubRectLimit(OrigY, 0, mh - h);
      }
    }
    if (TriangleCode == 0) TriangleCode = 1;
    // Cleared only after the corner has been applied. From the next build on, the triangle is a
    // free one: it is kept inside the table but no longer follows the corner.
    PosCode = 0;
    const double x = OrigX, y = OrigY;
    Sommets.AddP({x, y});
    switch (TriangleCode) {
      case 1: Sommets.AddP({x + w, y}), Sommets.AddP({x, y + h}); break;
      case 2: Sommets.AddP({x + w, y}), Sommets.AddP({x + w, y + h}); break;
      case 3: Sommets.AddP({x, y + h}), Sommets.AddP({x - w, y + h}); break;
      case 4: Sommets.AddP({x + w, y + h}), Sommets.AddP({x, y + h}); break;
      // An unknown code gives three equal points: still a triangle by count, but without area.
      default: Sommets.AddP({x, y}), Sommets.AddP({x, y}); break;
    }
  }
  SommetsLayout.Copy(Sommets);
}

// Returns a mask of the differences: a different name and width alone give 1 + 16 = 17. The last
// four bits are tested only when this rectangle, not aRef, is an area.
uint32_t TSubRect::IsEqual(const TSubRect& aRef) const {
  uint32_t res = 0;
  const auto differ = [](double a, double b) { return std::fabs(a - b) > 0.001; };
  if (TrimSpaces(Name) != TrimSpaces(aRef.Name)) res |= 1u << 0;
  if (ColorMod != aRef.ColorMod) res |= 1u << 1;
  if (Kind != aRef.Kind) res |= 1u << 2;
  if (Suppressed != aRef.Suppressed) res |= 1u << 3;
  if (differ(RectWidth, aRef.RectWidth)) res |= 1u << 4;
  if (differ(RectHeight, aRef.RectHeight)) res |= 1u << 5;
  if (differ(OrigX, aRef.OrigX)) res |= 1u << 6;
  if (differ(OrigY, aRef.OrigY)) res |= 1u << 7;
  if (Kind == kKindArea) {
    if (ActiveArea != aRef.ActiveArea) res |= 1u << 12;
    if (IsTriangle != aRef.IsTriangle) res |= 1u << 13;
    if (PosCode != aRef.PosCode) res |= 1u << 14;
    if (TriangleCode != aRef.TriangleCode) res |= 1u << 15;
  }
  return res;
}

// The outlines are copied as they are and not rebuilt, so the origin is not fitted to the new
// table here; that happens at the next ConstruitRect. A null source leaves the rectangle
// unchanged.
void TSubRect::CopyInst(const TSubRect* aSource, TMLTable* aParentMLTable) {
  if (aSource == nullptr) return;
  TTaggedObject::CopyInst(*aSource);
  ParentMLTable = aParentMLTable;
  Name = aSource->Name;
  Kind = aSource->Kind;
  ActiveArea = aSource->ActiveArea;
  IsTriangle = aSource->IsTriangle;
  PosCode = aSource->PosCode;
  TriangleCode = aSource->TriangleCode;
  Suppressed = aSource->Suppressed;
  ColorMod = aSource->ColorMod;
  RectWidth = aSource->RectWidth;
  RectHeight = aSource->RectHeight;
  OrigX = aSource->OrigX;
  OrigY = aSource->OrigY;
  Sommets.Copy(aSource->Sommets);
  SommetsLayout.Copy(aSource->SommetsLayout);
}

TSubRect* TSubRects::SubRect(int32_t NoItem) const {
  return NoItem >= 1 && NoItem <= static_cast<int32_t>(size()) ? (*this)[static_cast<size_t>(NoItem - 1)].get() : nullptr;
}

// The source must be another list, because this one is emptied before the copying starts.
void TSubRects::CopyInst(const TSubRects& aSubRects, TMLTable* aSubFieldParent) {
  FreeAll();
  ModuleLayout = aSubRects.ModuleLayout;
  for (const auto& r : aSubRects) {
    // Kind 0 is only provisional; the copy on the next line brings the source's kind.
    auto c = std::make_unique<TSubRect>(aSubFieldParent, 0);
    c->CopyInst(r.get(), aSubFieldParent);
    push_back(std::move(c));
  }
}

// The rectangles behind the freed one move down by one number, and pointers to the freed one
// become invalid.
void TSubRects::DeleteModule(int32_t NoItem) {
  if (NoItem >= 1 && NoItem <= static_cast<int32_t>(size())) erase(begin() + (NoItem - 1));
}

void TSubRects::FreeAll() {
  // Going from the end, no remaining rectangle has to move. The qualified name calls this class's
  // own DeleteModule, so an override in a derived list is not run.
  for (auto n = static_cast<int32_t>(size()); n >= 1; --n) TSubRects::DeleteModule(n);
}

}  // namespace tarvik
