/*
 * Keeps one object of a shading scene as local vertices plus faces that name them by index, and
 * derives the rest from these: scene vertices, edge list, boxes, ground outline and sun
 * projection. A reading fills the vertices and an index table, from which the faces are rebuilt
 * through AddFace; Write flattens the faces back into that table. Placement runs from FVertices
 * through LocalToAbsolute into FVerticesAbsolute, which the measures and CalculateProjection read,
 * so a change of origin, angles or parent must be followed by SetAbsoluteVertices or
 * StructureChanged. The vertex index and the edge set are caches with validity flags, rebuilt when
 * next needed. The last two functions test whether an obstacle's edges shade a point or a segment.
 */
#include "shading/objects/shd_object.h"

#include <algorithm>
#include <bit>
#include <exception>
#include <cmath>
#include <limits>
#include <typeindex>
#include <typeinfo>

#include "geometry/space_queries.h"
#include "geometry/tags_geometry.h"
#include "project/orientation/coll_plane.h"
#include "shading/objects/shd_field.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_dynarray.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_int.h"
#include "util/tags/tags_real.h"
#include "util/math/math_angles.h"

namespace tarvik {

// Looks at the direct parent only. A null parent, a parent that is no scene context and a scene
// without a reference plane all give aDefault.
double TShdSceneContext::NewFieldTilt(const TObjPV* aParent, double aDefault) {
  const auto* scene = dynamic_cast<const TShdSceneContext*>(aParent);
  const TPlanCapteurs* plane = scene != nullptr ? scene->EnIncid_PlanCapteurs() : nullptr;
  return plane != nullptr ? plane->InclPlR : aDefault;
}

namespace shd_object_detail {

constexpr double kHalfPiStored = 1.57079633;
// Just below the largest double: the starting value for searches of a minimum, and, negated, of a
// maximum.
constexpr double kFar = 1.79e308;

// One key for an edge whichever way it is walked: the smaller index goes in the high 32 bits, so
// 5-2 and 2-5 both give 2 * 2^32 + 5 = 8589934597. The casts through uint32_t keep a sign bit from
// spreading into the other half.
uint64_t EdgeKey(int32_t a, int32_t b) {
  if (a > b) std::swap(a, b);
  return (uint64_t(uint32_t(a)) << 32) | uint32_t(b);
}

// Works on its own copy of the vector, so that turns can be chained in expressions while the
// caller's vertex stays as it was.
TVector3f RotZ(TVector3f v, double a) {
  RotateVertexAroundZ(v, a);
  return v;
}
TVector3f RotX(TVector3f v, double a) {
  RotateVertexAroundX(v, a);
  return v;
}

}  // namespace shd_object_detail

// The flags are or-ed into Calcul, so those already set by the base constructor survive. A new
// object casts shadows until told otherwise.
TShdObject::TShdObject(TObjPV* parent) : TObjPV(pvShdObject, nullptr) {
  Source = tObjectSource::osTarvik;
  Calcul |= (1u << kShdCreatedBit) | (1u << kShdAbsAzimuthBit);
  SetShadowCasting(true);
  SetParentObj(parent);
}

TShdObject::~TShdObject() {
  // With the flag down, a listener that asks for scene coordinates gets the placed ones, not those
  // of an edit in progress.
  FIsBeingEdited = false;
  // Listeners may drop their references; they see the object still whole.
  const auto listeners = OnDelete;
  // The loop walks a copy of the list, so a listener that unregisters itself does not invalidate
  // the iteration.
  for (const auto& l : listeners) {
    if (l) l(*this);
  }
}

// Copies the derived tables along with the geometry, so nothing has to be recomputed. A source of
// another class, or the object itself, leaves everything untouched.
void TShdObject::CopyInst(const TObjPV& source) {
  const auto* src = dynamic_cast<const TShdObject*>(&source);
  if (!src || src == this) return;
  TObjPV::CopyInst(source);
  NoObjInList = src->NoObjInList;
  NoObjCreated = src->NoObjCreated;
  NPElements = src->NPElements;
  NPElemRes = src->NPElemRes;
  NElements = src->NElements;
  NElemRes = src->NElemRes;
  ColorTechn = src->ColorTechn;
  ColorSurf = src->ColorSurf;
  ColorBord = src->ColorBord;
  DOrigine = src->DOrigine;
  DAzimut = src->DAzimut;
  DInclin = src->DInclin;
  SetParentObj(src->GetParentObj());
  Elements = src->Elements;
  FVertices = src->FVertices;
  FVerticesAbsolute = src->FVerticesAbsolute;
  FVerticesProj = src->FVerticesProj;
  // Not copied: the next GetVertexIndex rebuilds it from the copied vertices.
  fVertexIndexValid = false;
  FFaces.clear();
  FFaces.reserve(src->FFaces.size());
  for (const auto& f : src->FFaces) {
    auto copy = std::make_unique<TFace>(*f);
    // Faces are held by unique_ptr, so each is duplicated, and its Parent must be turned to this
    // object or it would go on reading the source's vertices.
    copy->Parent = this;
    FFaces.push_back(std::move(copy));
  }
  fEdges = src->fEdges;
  fEdgeSet = src->fEdgeSet;
  fEdgeSetValid = src->fEdgeSetValid;
  GroundPoly = src->GroundPoly;
  FAABBAbsolute = src->FAABBAbsolute;
  FAABBProj = src->FAABBProj;
  FAABBProj2D = src->FAABBProj2D;
  FProjectedFrom = src->FProjectedFrom;
  FArea = src->FArea;
  Source = src->Source;
  SelectedVertices = src->SelectedVertices;
  // The copy belongs to no group: sharing the source's would make the copy's removal empty the source's groups.
}

// The result is a bit mask, 0 when nothing differs: bit 0 for another class, 1 for counts or
// source, 2 for colours, 3 for placement, 6 for vertices, added to the bits of the base
// comparison. The angle tolerance of 0.001745329 rad is 0.1 degree.
uint32_t TShdObject::IsEqual(const TObjPV& ref, uint32_t calculMask, bool compareComment) const {
  const auto* r = dynamic_cast<const TShdObject*>(&ref);
  if (!r) return 1;
  uint32_t res = TObjPV::IsEqual(ref, calculMask, compareComment);
  if (NoObjCreated != r->NoObjCreated || NPElements != r->NPElements || NPElemRes != r->NPElemRes ||
      NElements != r->NElements || NElemRes != r->NElemRes || Source != r->Source)
    res |= 1u << 1;
  if (ColorTechn != r->ColorTechn || ColorSurf != r->ColorSurf || ColorBord != r->ColorBord) res |= 1u << 2;
  // An object moved by a metre is not the same object: the origin is compared to the millimetre.
  if (!DOrigine.Equal(r->DOrigine, 0.001) || std::fabs(DInclin - r->DInclin) > 0.001745329 ||
      std::fabs(DAzimut - r->DAzimut) > 0.001745329)
    res |= 1u << 3;
  // Vertices are compared pair by pair in their stored order, so the same points listed in another
  // order count as different. One difference is enough to set the bit.
  if ((Calcul >> kShdOwnGeometryBit) & 1u) {
    if (FVertices.size() != r->FVertices.size()) {
      res |= 1u << 6;
    } else {
      for (size_t i = 0; i < FVertices.size(); ++i) {
        if (!SameVertex(FVertices[i], r->FVertices[i], 0.001)) {
          res |= 1u << 6;
          break;
        }
      }
    }
  }
  return res;
}

// ---- Stored form ----

void TShdObject::SetTagList(int options) {
  TObjPV::SetTagList(options);
  TTagList& list = *TagList;
  const int32_t ind = list.NSPIndent;
  // Bit 0 of options marks a reading. Vertices and faces are then registered whatever the flags
  // say, so that a file carrying them is taken in; a writing registers them only for an object
  // that owns its geometry.
  const bool reading = options & 1;
  list.AddNew<TTagInteger>("NoObjCreated", &NoObjCreated, ind);
  list.AddNew<TTagInteger>("NPElements", &NPElements, ind);
  list.AddNew<TTagInteger>("NPElemRes", &NPElemRes, ind);
  list.AddNew<TTagInteger>("NElements", &NElements, ind);
  list.AddNew<TTagInteger>("NElemRes", &NElemRes, ind);
  list.AddNew<TTagInteger>("ColorTechn", &ColorTechn, ind, kTagOptHex)->HexDigits = 8;
  // Its default is not black: a black surface (cables, handrails) is written, or it would read back orange.
  list.AddNew<TTagInteger>("ColorSurf", &ColorSurf, ind, kTagOptHex | kTagOptWriteZero)->HexDigits = 8;
  list.AddNew<TTagInteger>("ColorBord", &ColorBord, ind, kTagOptHex)->HexDigits = 8;
  list.AddNew<TTagPoint3D>("DOrigine", &DOrigine, ind, 3);
  // A tilt within a turn each way (degrees in the file): beyond, or not a number, places nothing.
  list.AddNew<TTagReal>("DInclin", &DInclin, ind, kTagOptWriteZero | kTagRealAngle, 1)->SetRange(-360, 360);
  list.AddNew<TTagReal>("DAzimut", &DAzimut, ind, kTagOptWriteZero | kTagRealAngle, 1);
  list.AddNew<TTagEnum>("Source", &Source, ind, kTagOptEnumWithPrefix);
  const bool ownGeometry = (Calcul >> kShdOwnGeometryBit) & 1u;
  if (reading || ownGeometry) list.AddNew<TTagVertexArray>("Sommets", &FVertices, ind, 3);
  // Read but not written: this is the index table of the older files, while Write stores the faces
  // through FacesIndices.
  if (reading) list.AddNew<TTagIntegerDynArray>("Elements", &Elements, ind);
  if (reading || ownGeometry) list.AddNew<TTagIntegerDynArray>("Faces", &FacesIndices, ind);
}

// Azimuth, index tables and vertices are emptied first, so that whatever the file does not name
// cannot linger from an earlier content.
tErrorRec TShdObject::Read(TDOSStr& stream) {
  DAzimut = 0.0;
  Elements.clear();
  FacesIndices.clear();
  ClearVertices();
  tErrorRec rec = TObjPV::Read(stream);
  // The vertex tag fills FVertices directly, without passing through AddVertex, so an index built
  // before would no longer match.
  fVertexIndexValid = false;
  Calcul |= 1u << kShdAbsAzimuthBit;
  // Only these types have their faces rebuilt from the stored indices; the others leave here
  // without that step.
  if (ObjPVType == pvShdObject || ObjPVType == pvShdGenObject || ObjPVType == pvShdBifacialGround ||
      ObjPVType == pvShdGround) {
    // A library failure (memory for a huge face list) ends the reading as a system error; the faces built so far
    // stay.
    try {
      RebuildFacesFromStoredForm();
    } catch (const std::exception& e) {
      rec.SetError(egGEN_SystemException, {}, e.what());
    }
  }
  return rec;
}

// Reads a record whose layout is purely positional: each read moves the stream on, so neither the
// order nor the number of reads may change, even where the value is thrown away. What has been
// read before a failure stays in the object.
tErrorRec TShdObject::ReadLegacyBody(TDOSStr& stream) {
  tErrorRec rec;
  const TVersion version = GetVersion();
  const std::string counts = stream.ReadLn();
  NPElements = NPElemRes = ValLongInt(TrimSpaces(NthField(counts, 1)));
  NElements = NElemRes = ValLongInt(TrimSpaces(NthField(counts, 2)));
  NoObjCreated = ValInt(TrimSpaces(NthField(counts, 3)));
  // A count that the rest of the record cannot hold is a damaged file, never an allocation.
  auto fits = [&stream](int64_t n, int64_t bytesEach) {
    // The count arrives as 64 bits, so the product cannot wrap for the 16- and 32-bit counts
    // passed here. A negative count is refused by the first test.
    return n >= 0 && n * bytesEach <= stream.Size() - stream.Position();
  };
  auto damaged = [&]() {
    rec.SetError(efIOF_ReadError, {}, stream.NomFich, std::to_string(stream.NoLigne));
    return rec;
  };
  const int realSize = stream.FormatDble ? 8 : 6;
  if ((Calcul >> kShdOwnGeometryBit) & 1u) {
    const int16_t n = stream.ReadInt();
    // Three reals per vertex: 100 vertices of 8-byte reals need 2400 bytes still ahead in the
    // stream.
    if (!fits(n, 3 * realSize)) return damaged();
    for (int i = 0; i < n; ++i) {
      // Declarators are evaluated from left to right. As arguments of one call the three reads
      // could run in any order and mix up the coordinates.
      const double x = stream.ReadReal(), y = stream.ReadReal(), z = stream.ReadReal();
      // Duplicates are kept on purpose: the element table counts every stored vertex, and merging
      // two would shift all the indices after them.
      AddVertex(x, y, z, true);
    }
    if (!fits(NPElements, 2)) return damaged();
    Elements.resize(size_t(NPElements));
    for (auto& e : Elements) e = stream.ReadInt();
    stream.ReadCLN();
  }
  ColorTechn = uint32_t(stream.ReadInteger());
  // Records older than 3.4.0 hold just the technical colour; the other two then keep the values
  // they had.
  if (version.IsNewerThanOrEqualTo(3, 4, 0)) {
    ColorSurf = uint32_t(stream.ReadInteger());
    ColorBord = uint32_t(stream.ReadInteger());
  }
  const double ox = stream.ReadReal(), oy = stream.ReadReal(), oz = stream.ReadReal();
  DOrigine.SetP(ox, oy, oz);
  DAzimut = stream.ReadReal();
  DInclin = stream.ReadReal();
  stream.ReadByte();
  stream.ReadCLN();
  auto* field = dynamic_cast<TShdField*>(this);
  if (field && ((Calcul >> 6) & 1u)) {
    field->DXStrMod = stream.ReadReal();
    field->DYStrMod = stream.ReadReal();
    stream.ReadCLN();
  }
  Calcul &= ~(1u << 5);
  SetShadowCasting(true);
  // These values are read for every type and kept only for a field, so that the stream ends at the
  // same place either way.
  if (version.IsNewerThan(6, 1, 7)) {
    const std::string modSize = stream.ReadLn();
    const double sx = stream.ReadReal(), sy = stream.ReadReal();
    const int16_t inHeight = stream.ReadInt(), inLength = stream.ReadInt();
    stream.ReadByte();
    stream.ReadInt();
    const uint8_t orient = stream.ReadByte();
    stream.ReadCLN();
    if (field) {
      field->PVModSizeStr = modSize;
      field->ModSpacingX = sx;
      field->ModSpacingY = sy;
      field->NModInHeight = inHeight;
      field->NModInLength = inLength;
      // A byte above moPortrait names no orientation and becomes moUndef, not an enum value
      // outside its range.
      field->ModuleOrient = orient <= moPortrait ? tModuleOrient(orient) : moUndef;
    }
  }
  // One test at the end stands for all the reads above, which do not check the stream one by one.
  if (stream.IOError != 0) return damaged();
  return rec;
}

// Returns how many faces AddFace refused. The edge list is emptied and stays empty, because faces
// are added here with addEdges false; an empty set matches an empty list, hence the valid flag.
int TShdObject::RebuildFacesFromStoredForm() {
  ClearFaces();
  fEdges.clear();
  fEdgeSet.clear();
  fEdgeSetValid = true;
  // Comes before the faces: AddFace runs each face's Init, which must find scene vertices that
  // match the vertices just read.
  SetAbsoluteVertices();
  int skipped = 0;
  const TVersion v = GetVersion();
  const bool ground = ObjPVType == pvShdGround || ObjPVType == pvShdBifacialGround;
  // An unknown version (0.0.0) is no old file: those always name theirs.
  if (v.Major > 0 && v.IsOlderThan(6, 6, 0)) {
    // Old files: NElements triangles, groups of four integers whose last three are vertex indices. The count is
    // bounded by the table actually read.
    const size_t n = std::min<size_t>(size_t(std::max(NElements, 0)), Elements.size() / 4);
    // The first integer of each group is passed over: the table 9 0 1 2 9 0 2 3 with NElements 2
    // gives the triangles 0-1-2 and 0-2-3.
    for (size_t i = 0; i < n; ++i) {
      const std::vector<int32_t> tri{Elements[4 * i + 1], Elements[4 * i + 2], Elements[4 * i + 3]};
      if (!AddFace(ground ? TFaceKind::fkGround : TFaceKind::fkBasic, tri, -1, -1, false)) ++skipped;
    }
    return skipped;
  }
  // In the newer form -1 opens each face: -1 0 1 2 -1 0 2 3 gives 0-1-2 and 0-2-3. Indices before
  // the first -1 belong to no face and are ignored, and an index repeated within a face is taken
  // once. A face left with fewer than three points is dropped without being counted as skipped.
  std::vector<int32_t> current;
  bool open = false;
  auto close = [&]() {
    if (open && current.size() > 2 && !AddFace(ground ? TFaceKind::fkGround : TFaceKind::fkBasic, current, -1, -1, false))
      ++skipped;
    current.clear();
  };
  for (int32_t k : FacesIndices) {
    if (k == -1) {
      close();
      open = true;
    } else if (open && std::find(current.begin(), current.end(), k) == current.end()) {
      current.push_back(k);
    }
  }
  // No -1 follows the last face, so it has to be closed here or it would be lost.
  close();
  return skipped;
}

// Flattens the faces into the form RebuildFacesFromStoredForm reads, before the base class writes
// the members. Two triangles give eight integers, two of them -1, so NElements becomes 2 and
// NPElements 8. An object without its own geometry keeps its counts.
int TShdObject::Write(TDOSStr& stream) {
  if ((Calcul >> kShdOwnGeometryBit) & 1u) {
    NElements = NFaces();
    FacesIndices.clear();
    for (const auto& f : FFaces) {
      FacesIndices.push_back(-1);
      FacesIndices.insert(FacesIndices.end(), f->Indices.begin(), f->Indices.end());
    }
    NPElements = int32_t(FacesIndices.size());
  }
  // Bit 6 tells that a PV field is defined by modules; a plain object never is.
  Calcul &= ~(1u << 6);
  return TObjPV::Write(stream);
}

// ---- Vertices and faces ----

void TShdObject::RemoveFromGroups() {
  // A group's RemoveObject may edit Groupes: work on a copy.
  const auto groups = Groupes;
  for (TShdObjectGroupLink* g : groups) {
    if (g) g->RemoveObject(NoObjCreated, false);
  }
  // Drops whatever links the groups did not take out themselves, null ones included.
  Groupes.clear();
}

// The list keeps ownership: the pointer holds only until that face is deleted or the faces are
// cleared. Null when no face is marked as PV.
PFace TShdObject::FirstPVFace() const {
  for (const auto& f : FFaces)
    if (f->IsPV) return f.get();
  return nullptr;
}

// The key is the exact bit pattern of the three floats, so there is no tolerance: two vertices
// that differ in the last bit stay two vertices.
bool TShdObject::VertexKeyOf(TVector3f v, TVertexKey& key) {
  if (std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z)) return false;  // never equal to anything
  // + 0.0f turns -0 into +0, which compare equal.
  key = {std::bit_cast<uint32_t>(v.x + 0.0f), std::bit_cast<uint32_t>(v.y + 0.0f), std::bit_cast<uint32_t>(v.z + 0.0f)};
  return true;
}

// Const, yet it writes the cache, and GetVertexIndex calls it on demand: two threads must not make
// that first lookup on the same object at once.
void TShdObject::RebuildVertexIndex() const {
  fVertexIndex.clear();
  fVertexIndex.reserve(FVertices.size());
  for (size_t i = 0; i < FVertices.size(); ++i) {
    TVertexKey k;
    if (VertexKeyOf(FVertices[i], k)) fVertexIndex.emplace(k, int32_t(i));  // keeps the first
  }
  fVertexIndexValid = true;
}

// Gives the lowest index among identical vertices, and -1 for a vertex that is absent or has a NaN
// coordinate.
int TShdObject::GetVertexIndex(TVector3f v) const {
  if (!fVertexIndexValid) RebuildVertexIndex();
  TVertexKey k;
  if (!VertexKeyOf(v, k)) return -1;
  const auto it = fVertexIndex.find(k);
  return it == fVertexIndex.end() ? -1 : it->second;
}

// Relies on a box that started inside out, with +inf as minimum and -inf as maximum. A NaN
// coordinate leaves the box alone, since std::min and std::max return their first argument when
// the comparison is false.
void TShdObject::ExtendAABBAbsolute(TVector3f v) {
  FAABBAbsolute.Min = {std::min(FAABBAbsolute.Min.x, v.x), std::min(FAABBAbsolute.Min.y, v.y),
                       std::min(FAABBAbsolute.Min.z, v.z)};
  FAABBAbsolute.Max = {std::max(FAABBAbsolute.Max.x, v.x), std::max(FAABBAbsolute.Max.y, v.y),
                       std::max(FAABBAbsolute.Max.z, v.z)};
}

// Keeps the local vertex, its scene copy, the scene box and a valid index in step, so vertices
// added one by one need no SetAbsoluteVertices afterwards. With forceAdd the search is skipped and
// duplicates are allowed.
int TShdObject::AddVertex(TVector3f v, bool forceAdd) {
  if (!forceAdd) {
    const int found = GetVertexIndex(v);
    if (found >= 0) return found;
  }
  const int32_t index = int32_t(FVertices.size());
  FVertices.push_back(v);
  // A stale index is left stale, to be rebuilt whole at the next lookup. For a forced duplicate,
  // emplace keeps the older entry, as a rebuild would.
  if (fVertexIndexValid) {
    TVertexKey k;
    if (VertexKeyOf(v, k)) fVertexIndex.emplace(k, index);
  }
  const TVector3f a = LocalToAbsolute(v);
  FVerticesAbsolute.push_back(a);
  ExtendAABBAbsolute(a);
  return index;
}

// The other overloads end here. A face of fewer than two points or with an index outside the
// vertex list is refused before anything has changed.
bool TShdObject::AddFace(TFace face, int64_t techColor, int64_t realColor, bool addEdges) {
  if (face.NVertices() < 2) return false;
  // A face naming a vertex this object lacks would read outside the vertex arrays.
  for (int32_t i : face.Indices)
    if (i < 0 || i >= NVertices()) return false;
  // The copy's indices are this object's: it belongs to this object whoever made it. It is initialised once in the
  // list, so that what it asks of its owner (a field's partitions) sees it.
  auto copy = std::make_unique<TFace>(std::move(face));
  copy->Parent = this;
  // A colour of -1 stands for the object's own.
  if (techColor == -1) techColor = ColorTechn;
  if (realColor == -1) realColor = ColorSurf;
  // The lowest byte is red: 0x0080FF gives red 255 / 255 = 1, green 128 / 255 = 0.502 and blue 0.
  // The fourth component is 0 for every colour.
  auto toGL = [](int64_t c) {
    return TVector4f{float(c & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f, float((c >> 16) & 0xFF) / 255.0f, 0.0f};
  };
  // The -1 has been replaced by now, so a colour below -1 is the way to keep the one the face came
  // with.
  if (techColor >= -1) copy->TechnicalColor = toGL(techColor);
  if (realColor >= -1) copy->RealisticColor = toGL(realColor);
  if (addEdges) {
    // The outline's edges in order, closed from three points on (two points make one edge); read off the indices
    // rather than through GetEdges, which would build vertices a large ground's million faces do not need.
    if (!fEdgeSetValid) {
      // The set is lost after ReleaseLookups, while the list remains: it is refilled from the list
      // so that known edges are not added twice.
      fEdgeSet.reserve(fEdges.size());
      for (const TSimpleEdge& e : fEdges) fEdgeSet.insert(shd_object_detail::EdgeKey(e.A, e.B));
      fEdgeSetValid = true;
    }
    auto addEdge = [this](int32_t a, int32_t b) {
      // The insertion itself is the test for a duplicate: an edge shared by two faces enters the
      // list once, smaller index first.
      if (fEdgeSet.insert(shd_object_detail::EdgeKey(a, b)).second) fEdges.push_back({std::min(a, b), std::max(a, b)});
    };
    const std::vector<int32_t>& ix = copy->Indices;
    const size_t n = ix.size();
    // Indices 0, 1, 2, 3 give 0-1, 1-2 and 2-3 here, and the closing edge 3-0 below, stored as
    // 0-3.
    for (size_t i = 0; i + 1 < n; ++i) addEdge(ix[i], ix[i + 1]);
    if (n >= 3) addEdge(ix[n - 1], ix[0]);
  }
  FFaces.push_back(std::move(copy));
  FFaces.back()->Init();
  return true;
}

// The indices are tested before NewFaceOfKind is given this object and a list that might not fit
// it.
bool TShdObject::AddFace(TFaceKind kind, const std::vector<int32_t>& indices, int64_t techColor, int64_t realColor,
                         bool addEdges) {
  for (int32_t i : indices)
    if (i < 0 || i >= NVertices()) return false;
  return AddFace(NewFaceOfKind(kind, this, indices), techColor, realColor, addEdges);
}

bool TShdObject::AddFace(TFaceKind kind, std::span<const TVector3f> vertices) {
  std::vector<int32_t> indices(vertices.size());
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int32_t>(i);
  return AddFace(NewFaceOfKind(kind, this, indices), -1, -1, true);
}

// Carries the face over by its coordinates, because its indices belong to another object's list.
// Vertices this object already holds are reused; the others are appended.
bool TShdObject::AddFaceCopy(const TFace& face) {
  TFace f = NewFaceOfKind(face.Kind, this, {});
  for (int i = 0; i < face.NVertices(); ++i) f.AddIndex(AddVertex(face.GetVertex(i), false));
  // The inverse of toGL in AddFace. Rounding matters: a product that falls a hair under 128 must
  // come back as 128, where truncation would give 127.
  auto fromGL = [](TVector4f c) {
    return int64_t(std::lround(c.x * 255.0)) | (int64_t(std::lround(c.y * 255.0)) << 8) |
           (int64_t(std::lround(c.z * 255.0)) << 16);
  };
  return AddFace(f, fromGL(face.TechnicalColor), fromGL(face.RealisticColor), true);
}

// The face is recognised by its address, so a pointer to an equal face elsewhere changes nothing.
// Afterwards the caller's pointer is dangling. The vertices stay, even those no face uses any
// more, so the indices of the other faces remain right.
void TShdObject::DeleteFace(const TFace* face) {
  const auto it = std::find_if(FFaces.begin(), FFaces.end(), [face](const auto& f) { return f.get() == face; });
  if (it == FFaces.end()) return;
  FFaces.erase(it);
  // Edges of the deleted face that no remaining face uses would be drawn and picked as ghosts.
  std::unordered_set<uint64_t> used;
  for (const auto& f : FFaces)
    for (const auto& e : f->GetEdges()) used.insert(shd_object_detail::EdgeKey(e.AObjIndex, e.BObjIndex));
  // Filtering the old list keeps its order, and leaves out the edges of faces that were added
  // without any. The set is refilled alongside, so both agree again.
  std::vector<TSimpleEdge> kept;
  kept.reserve(fEdges.size());
  fEdgeSet.clear();
  fEdgeSetValid = true;
  for (const auto& e : fEdges) {
    const uint64_t k = shd_object_detail::EdgeKey(e.A, e.B);
    if (used.count(k) && fEdgeSet.insert(k).second) kept.push_back(e);
  }
  fEdges.swap(kept);
}

// Leaves the edges in place; callers that need them gone clear them as well, as ClearVertices
// does.
void TShdObject::ClearFaces() { FFaces.clear(); }

// Faces, edges and lookups all hold vertex indices, so they go together with the vertices.
void TShdObject::ClearVertices() {
  FVertices.clear();
  FVerticesAbsolute.clear();
  fVertexIndex.clear();
  fVertexIndexValid = false;
  fEdges.clear();
  fEdgeSet.clear();
  fEdgeSetValid = true;
  ClearFaces();
}

// Swapping with an empty temporary gives the memory back, which clear() need not do. Nothing is
// lost: GetVertexIndex and AddFace rebuild the two tables when they need them.
void TShdObject::ReleaseLookups() {
  std::unordered_map<TVertexKey, int32_t, TVertexKeyHash>().swap(fVertexIndex);
  fVertexIndexValid = false;
  std::unordered_set<uint64_t>().swap(fEdgeSet);
  fEdgeSetValid = false;
}

// The ends are given in local coordinates. The face indices are -1, since the list does not record
// which face an edge came from.
std::vector<TEdge> TShdObject::GetFullEdges() const {
  std::vector<TEdge> out;
  out.reserve(fEdges.size());
  for (const auto& e : fEdges) {
    TEdge f;
    f.A = FVertices[size_t(e.A)];
    f.B = FVertices[size_t(e.B)];
    f.AFaceIndex = -1;
    f.BFaceIndex = -1;
    f.AObjIndex = e.A;
    f.BObjIndex = e.B;
    out.push_back(f);
  }
  return out;
}

// ---- Placement ----

bool TShdObject::IsFieldKind() const {
  // LocalToAbsolute and its inverse leave out the DInclin turn for these types, so a new field
  // type missing from this list would have its vertices tilted.
  switch (ObjPVType) {
    case pvShdArrayTable:
    case pvShdArrayRect:
    case pvShdArrayPoly:
    case pvShdArrayShed:
    case pvShdArraySunShield:
    case pvShdArrayTracking:
    case pvShdArrayDome: return true;
    default: return false;
  }
}

namespace shd_object_detail {
// Considers the direct parent alone and returns null unless it is a building.
const TShdObject* BuildingParent(const TObjPV* parent) {
  const auto* p = dynamic_cast<const TShdObject*>(parent);
  return (p && p->ObjPVType == pvShdBuilding) ? p : nullptr;
}
}  // namespace shd_object_detail

// Climbs from the parent, not from the object itself. The limit of eight steps also ends the
// search should the parents form a loop.
const TShdSceneContext* TShdObject::SceneContext() const {
  const TObjPV* p = GetParentObj();
  for (int depth = 0; p && depth < 8; ++depth) {
    if (const auto* ctx = dynamic_cast<const TShdSceneContext*>(p)) return ctx;
    p = p->GetParentObj();
  }
  return nullptr;
}

// Reduced to a bare sign for the azimuth: -1 for a negative value, 1 for zero, for a positive one
// and for an object outside any scene.
int TShdObject::SgnLatProjet() const {
  const TShdSceneContext* ctx = SceneContext();
  return ctx ? (ctx->SgnLatProjet() < 0 ? -1 : 1) : 1;
}

// Tilt about X, turn about Z, then shift to the origin; the order matters, since turns do not
// commute. A building parent then applies its own placement to the result. During an edit the
// object's own steps are skipped but the building's is not.
TVector3f TShdObject::LocalToAbsolute(TVector3f v) const {
  using namespace shd_object_detail;
  TVector3f r = v;
  if (!FIsBeingEdited) {
    if (!IsFieldKind()) r = RotX(r, DInclin);
    r = RotZ(r, SgnLatProjet() * DAzimut);
    r = r + DOrigine.AsVertex();
  }
  if (const TShdObject* b = BuildingParent(GetParentObj())) r = b->LocalToAbsolute(r);
  return r;
}

// Undoes the steps of LocalToAbsolute in reverse order with opposite angles, hence the building
// first and the tilt last.
TVector3f TShdObject::AbsoluteToLocal(TVector3f v) const {
  using namespace shd_object_detail;
  TVector3f r = v;
  if (const TShdObject* b = BuildingParent(GetParentObj())) r = b->AbsoluteToLocal(r);
  // While edited, the local vertices are the scene ones (LocalToAbsolute leaves them): the inverse does the same, so
  // that a point picked during an edit comes back where it was.
  if (FIsBeingEdited) return r;
  r = r - DOrigine.AsVertex();
  r = RotZ(r, -SgnLatProjet() * DAzimut);
  if (!IsFieldKind()) r = RotX(r, -DInclin);
  return r;
}

namespace shd_object_detail {
// Classes whose scene vertices are those of the base placement (they do not override LocalToAbsolute): the exact
// classes, so that a class derived from one of them with a placement of its own is never taken for it.
std::vector<std::type_index>& BasePlacementClasses() {
  // A static inside the function is built at the first call, so classes may register from static
  // initialisers in any order.
  static std::vector<std::type_index> classes{std::type_index(typeid(TShdObject))};
  return classes;
}
}  // namespace shd_object_detail

// Register only a class that keeps the base LocalToAbsolute: SetAbsoluteVertices does not call
// that method for the classes listed here. Registering twice has no effect.
void RegisterBasePlacementClass(const std::type_info& t) {
  auto& classes = shd_object_detail::BasePlacementClasses();
  if (std::find(classes.begin(), classes.end(), std::type_index(t)) == classes.end()) classes.emplace_back(t);
}

// Recomputes all the scene vertices and their box from the local ones.
void TShdObject::SetAbsoluteVertices() {
  using namespace shd_object_detail;
  constexpr float inf = std::numeric_limits<float>::infinity();
  // Inside out, so that the first vertex sets both corners. An object without vertices keeps this
  // inverted box.
  FAABBAbsolute = {{inf, inf, inf}, {-inf, -inf, -inf}};
  FVerticesAbsolute.resize(FVertices.size());
  const auto& base = BasePlacementClasses();
  // typeid(*this) gives the class of the actual object, so a derived class that is not registered
  // takes the general loop at the end.
  const bool basePlacement = std::find(base.begin(), base.end(), std::type_index(typeid(*this))) != base.end();
  if (basePlacement && !FIsBeingEdited && !FVertices.empty()) {
    // LocalToAbsolute with its turns and its scene looked up once for the whole object (the same arithmetic).
    const bool tilt = !IsFieldKind();
    const double ci = std::cos(DInclin), si = std::sin(DInclin);
    const double az = SgnLatProjet() * DAzimut, ca = std::cos(az), sa = std::sin(az);
    const TVector3f origin = DOrigine.AsVertex();
    const TShdObject* building = BuildingParent(GetParentObj());
    for (size_t i = 0; i < FVertices.size(); ++i) {
      TVector3f r = FVertices[i];
      if (tilt) {
        // Both old values are needed for both results, so they are saved before r.y is
        // overwritten. With a tilt of 30 degrees, (0, -1, 0) becomes (0, -0.866, 0.5): a positive
        // tilt raises the side of negative y.
        const double y = r.y, z = r.z;
        r.y = float(ci * y + si * z);
        r.z = float(ci * z - si * y);
      }
      // With an azimuth of 90 degrees and sign 1, (1, 0, 0) becomes (0, -1, 0); in a southern
      // scene the sign is -1 and it becomes (0, 1, 0).
      const double x = r.x, y = r.y;
      r.x = float(ca * x + sa * y);
      r.y = float(ca * y - sa * x);
      r = r + origin;
      if (building) r = building->LocalToAbsolute(r);
      FVerticesAbsolute[i] = r;
      ExtendAABBAbsolute(r);
    }
    return;
  }
  // Reached by classes with a placement of their own and by an object being edited, for which
  // LocalToAbsolute leaves out the placement.
  for (size_t i = 0; i < FVertices.size(); ++i) {
    FVerticesAbsolute[i] = LocalToAbsolute(FVertices[i]);
    ExtendAABBAbsolute(FVerticesAbsolute[i]);
  }
}

// Scene vertices are refreshed and the cached ground outline dropped before the listeners run, so
// that they read the new state.
void TShdObject::StructureChanged() {
  SetModifBit(kModifModified);
  SetAbsoluteVertices();
  GroundPoly.clear();
  const auto listeners = OnStructureChange;
  for (const auto& l : listeners) {
    if (l) l(*this);
  }
}

// Empties the geometry and turns the box inside out, so that the vertices added next define it
// alone.
void TShdObject::ConstruitObjet3D() {
  ClearVertices();
  FArea = 0.0;
  constexpr float inf = std::numeric_limits<float>::infinity();
  FAABBAbsolute = {{inf, inf, inf}, {-inf, -inf, -inf}};
}

// Moves the origin and leaves the local vertices as they are; StructureChanged carries the shift
// into the scene vertices.
void TShdObject::Translate(double x, double y, double z) {
  DOrigine.X += x;
  DOrigine.Y += y;
  DOrigine.Z += z;
  StructureChanged();
}

// Unlike Translate, these five change the local vertices themselves and do not call
// StructureChanged; the caller has to see to the scene copies.
void TShdObject::VerticesTranslate(TVector3f v) { TranslateVertices(MutableVertices(), v); }
void TShdObject::VerticesScale(double factor) { ScaleVertices(MutableVertices(), factor); }
void TShdObject::VerticesRotateAroundX(double angle) { RotateVerticesAroundX(MutableVertices(), angle); }
void TShdObject::VerticesRotateAroundY(double angle) { RotateVerticesAroundY(MutableVertices(), angle); }
void TShdObject::VerticesRotateAroundZ(double angle) { RotateVerticesAroundZ(MutableVertices(), angle); }

// ---- Measures ----

double TShdObject::HeightGR(int option) const {
  // Bit 0 of option asks for the lowest scene height; without it the answer is 0. The search
  // starts at 10000, which is also the answer for an object without vertices.
  if (!(option & 1)) return 0.0;
  double low = 10000.0;
  for (const auto& v : FVerticesAbsolute) low = std::min(low, double(v.z));
  return low;
}

// alt is both input and output: only a face higher than the value passed in counts. With faces at
// 3 and 8 over the point, a starting alt of 5 returns true with 8, while 10 returns false and
// stays 10.
bool TShdObject::Altitude(double x, double y, double& alt) const {
  bool found = false;
  const ClipperLib::IntPoint pt(ToClipUnits(x), ToClipUnits(y));
  TIntPath path;
  for (const auto& f : FFaces) {
    // A cheap test on the box first, so that the outline is built only for faces that may lie over
    // the point.
    const TAABB box = f->GetAABBAbsolute();
    if (x < box.Min.x || x > box.Max.x || y < box.Min.y || y > box.Max.y) continue;
    path.clear();
    for (int i = 0; i < f->NVertices(); ++i) {
      const TVector3f v = f->GetVertexAbsolute(i);
      path.emplace_back(ToClipUnits(v.x), ToClipUnits(v.y));
    }
    if (PointInPath(pt, path) == 0) continue;
    TVector3f hit{};
    // A ray dropped from z = 10000 onto the plane of the face gives the height at this very x and
    // y, as a sloping face needs.
    if (!RayPlaneIntersect({float(x), float(y), 10000.0f}, {0, 0, -1}, f->GetVertexAbsolute(0), f->NormalVectAbsolute,
                           hit))
      continue;
    if (hit.z > alt) {
      alt = hit.z;
      found = true;
    }
  }
  return found;
}

// Returns kFar for an object without vertices.
double TShdObject::LowestAltitude() const {
  double low = shd_object_detail::kFar;
  for (const auto& v : FVerticesAbsolute) low = std::min(low, double(v.z));
  return low;
}

// Appends to out without clearing it. Vertices within a millimetre of alt count as lying at that
// height.
void TShdObject::LowestVertices(double alt, TVertexArray& out) const {
  for (const auto& v : FVerticesAbsolute)
    if (std::fabs(v.z - alt) <= 0.001) out.push_back(v);
}

void TShdObject::SetAutoAltitude(double groundMargin, tAutoAltAlignment align,
                                 const std::vector<const TShdObject*>& excluded) {
  using shd_object_detail::kFar;
  // An object outside any scene is left where it is; one without any parent is worth a line in the log.
  if (GetParentObj() == nullptr) {
    WriteLogMsg("ParentObj of parameter object is nil", "", "GetParentObjAsShdScene", ltNorm);
    return;
  }
  const TShdSceneContext* scene = dynamic_cast<const TShdSceneContext*>(GetParentObj());
  // Only the direct parent is tried here, whereas SceneContext climbs further.
  if (!scene) return;
  // Rebuilt first, so that the heights measured are those of the current dimensions and origin.
  ConstruitObjet3D();
  const double low = LowestAltitude();
  TVertexArray lowest;
  LowestVertices(low, lowest);
  // Each start is neutral for its rule: 0 for a sum, -kFar for a maximum, kFar for a minimum.
  double ref = (align == tAutoAltAlignment::aaaAverage) ? 0.0 : (align == tAutoAltAlignment::aaaHighest ? -kFar : kFar);
  int found = 0;
  for (const auto& v : lowest) {
    double g = -kFar;
    if (!scene->Altitude(v.x, v.y, g, excluded)) continue;
    ++found;
    if (align == tAutoAltAlignment::aaaAverage) ref += g;
    else if (align == tAutoAltAlignment::aaaHighest) ref = std::max(ref, g);
    else ref = std::min(ref, g);
  }
  // A vertex without an object under it stands on the flat ground at 0, which the mean counts; with no ground found
  // at all (or no lowest vertex) the reference is 0, never a division by zero.
  if (found == 0) ref = 0.0;
  else if (align == tAutoAltAlignment::aaaAverage) ref /= double(lowest.size());
  // Brings the lowest point to the reference plus the margin. With low 2, grounds at 0.5 and 1.0
  // and a margin of 0.1, the origin moves by -0.9 for the highest, -1.15 for the average and -1.4
  // for the lowest.
  DOrigine.Z = DOrigine.Z - low + ref + groundMargin;
  // The vertices still stand at the old height, so they are built again before the listeners are
  // told.
  ConstruitObjet3D();
  StructureChanged();
}

void TShdObject::CalculateAreas(int /*noOrient*/) {
  double s = 0.0;
  for (const auto& f : FFaces) s += f->Area;
  FArea = s;
}

// The outline is kept until StructureChanged clears it, so repeated calls cost nothing. It stays
// empty when no face looks upwards or the union fails, and the next call tries again.
void TShdObject::CalculateGroundProjection() {
  if (!GroundPoly.empty()) return;
  TIntPaths clip;
  for (const auto& f : FFaces) {
    f->CalculateNormalVect();
    // Only faces looking upwards take part. Written as a negation so that a NaN normal is left out
    // too.
    if (!(f->NormalVectAbsolute.z > 1e-9)) continue;
    TIntPath p;
    for (int i = 0; i < f->NVertices(); ++i) {
      const TVector3f v = f->GetVertexAbsolute(i);
      p.emplace_back(ToScaledUnits(v.x, 100.0), ToScaledUnits(v.y, 100.0));
    }
    clip.push_back(std::move(p));
  }
  TIntPaths out;
  if (!clip.empty() && UnionOfPaths(clip, out)) GroundPoly = std::move(out);
}

// Seen from above, with scene coordinates: one face whose outline covers the point is enough,
// whichever way it looks.
bool TShdObject::PointInVertices2D(double x, double y) const {
  const ClipperLib::IntPoint pt(ToClipUnits(x), ToClipUnits(y));
  TIntPath path;
  for (const auto& f : FFaces) {
    path.clear();
    for (int i = 0; i < f->NVertices(); ++i) {
      const TVector3f v = f->GetVertexAbsolute(i);
      path.emplace_back(ToClipUnits(v.x), ToClipUnits(v.y));
    }
    if (PointInPath(pt, path) != 0) return true;
  }
  return false;
}

// ---- Sun projection ----

void TShdObject::CalculateProjection(double phi, double theta) {
  // phi is the sun's azimuth counted from the y axis and theta its angle from the vertical. theta
  // = 0 puts FProjectedFrom at (0, 0, 100000), overhead; theta = 90 degrees with phi = 0 puts it
  // at (0, 100000, 0).
  const double st = std::sin(theta);
  FProjectedFrom = {float(100000.0 * st * std::sin(phi)), float(100000.0 * st * std::cos(phi)),
                    float(100000.0 * std::cos(theta))};
  SetAbsoluteVertices();
  const double ca = std::cos(-phi), sa = std::sin(-phi), ct = std::cos(theta);
  FVerticesProj.resize(FVerticesAbsolute.size());
  for (size_t i = 0; i < FVerticesAbsolute.size(); ++i) {
    const double x = FVerticesAbsolute[i].x, y = FVerticesAbsolute[i].y, z = FVerticesAbsolute[i].z;
    // The third coordinate is the distance along the direction of the sun, so a larger one lies
    // nearer to it; the other two span the plane at right angles. With both angles 0 the vertex
    // comes out unchanged.
    FVerticesProj[i] = {float(ca * x + sa * y), float(-sa * ct * x + ca * ct * y - st * z),
                        float(-sa * st * x + ca * st * y + ct * z)};
  }
  const int nParts = NProjectedParts();
  // A negative count means there are no parts to look at, and the object's own vertices decide. A
  // count of 0 stops here even when it has vertices.
  if ((nParts < 0 && FVerticesProj.empty()) || nParts == 0) {
    FAABBProj = {};
    return;
  }
  // The parts go first, because the box below takes in their projected vertices.
  for (int k = 0; k < nParts; ++k)
    if (TShdObject* part = ProjectedPart(k)) part->CalculateProjection(phi, theta);
  constexpr float inf = std::numeric_limits<float>::infinity();
  FAABBProj = {{inf, inf, inf}, {-inf, -inf, -inf}};
  auto extend = [this](const TVertexArray& aVertices) {
    for (const auto& p : aVertices) {
      FAABBProj.Min = {std::min(FAABBProj.Min.x, p.x), std::min(FAABBProj.Min.y, p.y), std::min(FAABBProj.Min.z, p.z)};
      FAABBProj.Max = {std::max(FAABBProj.Max.x, p.x), std::max(FAABBProj.Max.y, p.y), std::max(FAABBProj.Max.z, p.z)};
    }
  };
  extend(FVerticesProj);
  for (int k = 0; k < nParts; ++k)
    if (const TShdObject* part = ProjectedPart(k)) extend(part->VerticesProj());
  // The order is lowest x, highest x, highest y, lowest y.
  FAABBProj2D = {ToClipUnits(FAABBProj.Min.x), ToClipUnits(FAABBProj.Max.x), ToClipUnits(FAABBProj.Max.y),
                 ToClipUnits(FAABBProj.Min.y)};
  for (auto& f : FFaces) f->CalculateProjection(phi, theta);
  CalculateAreas(0);
}

// True when no vertex stands above the plane, hence also for an object without vertices. A plane
// with C near 0 is vertical and has no height over x, y, so the answer is false.
bool TShdObject::IsBehind(const TPlan& plan, int /*subObj*/) const {
  if (std::fabs(plan.C) < 1e-9) return false;
  for (const auto& v : FVerticesAbsolute)
    if (v.z > plan.ZPlan(v.x, v.y)) return false;
  return true;
}

// Reads the flag each face already carries and tests no geometry. Faces of almost no area are left
// out.
bool TShdObject::HasFaceBehindPlane() const {
  for (const auto& f : FFaces)
    if (f->IsPV && f->Area > 1e-9 && f->IsBehind) return true;
  return false;
}

void TShdObject::SetShadowCasting(bool value) {
  if (value) Calcul |= 1u << kShdCastsShadowsBit;
  else Calcul &= ~(1u << kShdCastsShadowsBit);
}

// Where the scene does not use the partial shadings factor, every object is active; otherwise, and
// outside any scene, isPartialObject decides.
bool TShdObject::isActiveObject() const {
  const TShdSceneContext* scene = SceneContext();
  if (scene && !scene->UsesPartialShadingsFactor()) return true;
  return isPartialObject();
}

TGLShdObject* TShdObject::GetGLShadingObject() const {
  const auto* scene = dynamic_cast<const TShdSceneContext*>(GetParentObj());
  return scene != nullptr ? scene->ViewObjectOf(*this) : nullptr;
}

bool TShdObject::IsSelected() const {
  const auto* scene = dynamic_cast<const TShdSceneContext*>(GetParentObj());
  return scene != nullptr && scene->ViewObjectOf(*this) != nullptr && scene->IsSelectedInView(*this);
}

bool TShdObject::UsesFOCalculOptimization() const {
  const auto* scene = dynamic_cast<const TShdSceneContext*>(GetParentObj());
  return scene != nullptr && scene->UsesFOCalculOptimization();
}

namespace {
// The trace's words for the codes of CheckShadingOnPoint.
const char* ShadingOnPointText(int aCode) {
  switch (aCode) {
    case 1: return "Ombrage Soleil Est";
    case 2: return "Ombrage Soleil Ouest";
    case 3: return "Ombrage Est et Ouest";
    case -1: return "Dessous  (DZ1 et DZ2 < 0)";
    case -2: return "Loin devant  (DZi/DYi) < aLimTan)";
    case -3: return "Derrière le plan ((DZi <= -DYi*TanTilt)";
    case -4: return "Eloignés, même côté  (DZi < Disti * aLimTan)";
    default: return "";
  }
}
}  // namespace

// Cuts the obstacle's edge into short pieces and sorts each one against the point. A positive
// result holds the shading bits, 1 for east and 2 for west; a negative one tells why no piece
// shades. The loop stops once both bits are set, as nothing more can be learnt.
int TShdObject::CheckShadingOnPoint(TVector3f pt, TVector3f obst1, TVector3f obst2, double inclPl, double azimPl,
                                    double limTan) {
  using shd_object_detail::RotZ;
  const TVector3f ptTurned = RotZ(pt, azimPl);
  const double len = VectorLength3f(obst2 - obst1);
  // Pieces of at most about 10 in length: 25 gives n = 4 points and so 3 pieces of 8.33. Adding 2
  // keeps n - 1 at 1 or more, so an edge of no length divides by 1, not by 0.
  const int n = int(std::trunc(len / (0.35 / 0.035))) + 2;
  // The plane through the point stands at the height -dy * t: with 45 degrees and dy = -2 that is
  // 2, so a piece with dz = 1.5 at such ends lies behind it and gets -3.
  const double t = TanSafe(inclPl);
  int bits = 0, worst = 0;
  for (int i = 1; i < n && bits != 3; ++i) {
    const TVector3f a = LerpVertex(obst1, obst2, double(i - 1) / (n - 1));
    const TVector3f b = LerpVertex(obst1, obst2, double(i) / (n - 1));
    const double dxA = double(a.x) - pt.x, dyA = double(a.y) - pt.y, dzA = double(a.z) - pt.z;
    const double dxB = double(b.x) - pt.x, dyB = double(b.y) - pt.y, dzB = double(b.z) - pt.z;
    int code = 0;
    // Each exclusion has to hold at both ends. A piece that only half meets one falls through to
    // the last branch and counts as shading. The dy > 0.1 tests also keep the division that
    // follows them away from zero.
    if (dzA <= 0 && dzB <= 0) {
      code = -1;
    } else if (dyA > 0.1 && dzA / dyA < limTan && dyB > 0.1 && dzB / dyB < limTan) {
      code = -2;
    } else if (dzA <= -dyA * t && dzB <= -dyB * t) {
      code = -3;
    } else if (dzA >= -dyA * t && dzB >= -dyB * t && dzA < std::sqrt(dxA * dxA + dyA * dyA) * limTan &&
               dzB < std::sqrt(dxB * dxB + dyB * dyB) * limTan && dxA * dxB > 0.1) {
      code = -4;
    } else {
      const double dxa = RotZ(a, azimPl).x - ptTurned.x, dxb = RotZ(b, azimPl).x - ptTurned.x;
      // The two ranges overlap by 0.1 on each side, so an end nearly in line with the point, say
      // at 0.05, sets both bits.
      if (dxa > -0.1 || dxb > -0.1) bits |= 2;
      if (dxa < 0.1 || dxb < 0.1) bits |= 1;
    }
    worst = std::min(worst, code);
  }
  // Any shading outweighs the exclusions; failing that, the lowest code met is returned, whichever
  // piece gave it.
  const int result = bits != 0 ? bits : worst;
  if (DebugTraceIsOn())
    WriteLogMsg("Result code = " + IntStr(result) + ":  " + ShadingOnPointText(result), "TShdObject",
                "CheckShadingOnPoint", ltDev);
  return result;
}

// Tests sample points of the segment against each pair of successive obstacle vertices and unites
// the bits, stopping at 3. The pairs follow the vertex list, not the faces.
int TShdObject::CheckShadingOnSegment(TVector3f shaded1, TVector3f shaded2, int /*noSubField*/,
                                      const TShdObject& obstacle, double inclPl, double azimPl) {
  using shd_object_detail::RotZ;
  const double len = VectorLength3f(shaded2 - shaded1);
  const int n = int(std::trunc(len / (0.35 / 0.035))) + 2;
  int result = 0;
  bool havePrev = false, haveCur = false;
  TVector3f prev{}, cur{};
  for (const auto& v : obstacle.VerticesAbsolute()) {
    if (result == 3) break;
    // Such a vertex is passed over before prev and cur move, so the next pair joins its two
    // neighbours.
    if (std::isnan(v.x) || std::fabs(v.x + 9999.0) < 1e-8) continue;
    prev = cur;
    havePrev = haveCur;
    cur = RotZ(v, -azimPl);
    haveCur = true;
    // The first vertex has no predecessor and makes no edge: five usable vertices give four edges.
    if (!havePrev) continue;
    // An edge below every point of the shaded segment cannot shade it, but a later, higher edge still may: it is
    // passed over, not taken as the end of the obstacle.
    for (int j = 1; j <= n && result != 3; ++j) {
      // j runs from 1 to n, so both ends are sampled: a segment of 25 is tested at 0, 8.33, 16.67
      // and 25.
      const TVector3f p = LerpVertex(shaded1, shaded2, double(j - 1) / (n - 1));
      const int rc = CheckShadingOnPoint(p, prev, cur, inclPl, azimPl, 0.035);
      // The negative codes are dropped here, so the result is between 0 and 3.
      if (rc > 0) result |= rc;
    }
  }
  return result;
}

}  // namespace tarvik
