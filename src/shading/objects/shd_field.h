#pragma once
// The base of the PV fields of the scene: a shading object whose PV faces carry modules. What the faces read of it:
// whether the field is defined by modules and string partitions, the partition sizes and the sensitive extent they
// divide. The field kinds (tables, sheds, trackers, domes, polygonal fields) derive from it.

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "geometry/polygons.h"
#include "shading/objects/shd_object.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TShdTableField;

// Bit of Calcul that fixes the module orientation of a field.
inline constexpr int kShdModOrientFixedBit = 4;

// One table of a field shaded from the east or the west by a table of another object.
struct TShdMask {
  int32_t NoTable = 0;      // the shaded table, inside its own field
  int32_t MaskNoObj = 0;    // creation number of the object whose table shades it
  int32_t MaskNoTable = 0;  // the shading table inside that object
  int32_t AzimuthMask = 0;  // bit 0: shades with the sun in the east; bit 1: in the west
  std::string DisplayStr() const;
};

// A pitch and the creation number of the neighbouring row it was measured to.
struct TRealI {
  double R = 0.0;
  int32_t I = 0;
};

class TShdField : public TShdObject {
 public:
  explicit TShdField(tObjPVType kind = pvShdArrayTable, TObjPV* parent = nullptr) : TShdObject(parent) {
    ObjPVType = kind;
  }
  std::string_view ClassName() const override { return "TShdField"; }

  // Extent of the module-carrying surface that the partitions divide, metres. Base: the first PV face's first edge
  // (length) and its last edge (height).
  virtual double SensitiveLength() const;
  virtual double SensitiveHeight() const;
  // Partitions along the length and the height: |extent / size|, 0 for a size of 1e-9 m or less.
  double GetNTablesInPartitionX() const;
  double GetNTablesInPartitionY() const;
  // A tracker field whose tracking plane backtracks: tiny shades are left out of the touch model.
  virtual bool UsesBacktracking() const { return false; }

  // The active PV area, m2. Base: the area of the PV faces.
  virtual double SurfActive() const;
  // The distance to the neighbouring row and that row's creation number (option bit 0: the pitch inside the
  // field's own array; bit 1: the other side). The base knows no rows: not-a-number and -1.
  virtual TRealI GetPitch(int /*option*/, double /*pitchLim*/) const {
    return {std::numeric_limits<double>::quiet_NaN(), -1};
  }
  // Height of the module-carrying surface of one table, metres.
  virtual double GetSensitiveHeight(int /*noTable*/) const { return SensitiveHeight(); }
  // The field's orientation number in the system (from 1).
  virtual int GetNoOrientInSystem() const { return 1; }
  bool IsPartialField() const { return isPartialObject(); }
  bool GetModOrientFixed() const { return (Calcul >> kShdModOrientFixedBit) & 1u; }
  void SetModOrientFixed(bool value) {
    if (value) Calcul |= 1u << kShdModOrientFixedBit;
    else Calcul &= ~(1u << kShdModOrientFixedBit);
  }

  // A polygonal field takes the outline of the face it is made from, in the face's own plane (metres, the field's
  // origin at the outline's origin); the kinds without such an outline answer false and take nothing.
  virtual bool SetPlanarOutline(const TPoly2D& /*outline*/) { return false; }
  // A field of trackers builds its rows from a fixed-plane table field (option as the tracker kinds define it),
  // its pitches (tracking plane, north-south, east-west) reset first; false when the rows cannot be built, and for
  // every kind that is no tracker field.
  virtual bool BuildFromFixedPlane(const TShdTableField& /*table*/, int /*option*/, bool /*selectClosestAxis*/) {
    return false;
  }

  int16_t NTablesInArray = 1;
  std::vector<TShdMask> Masks;
  tFOCalcul DefModules = foLinear;
  double DXStrMod = 0.0;  // partition width, metres
  double DYStrMod = 0.0;  // partition height, metres
  double ModSpacingX = 0.0;  // spacing between modules along the length, metres
  double ModSpacingY = 0.0;  // along the height
  tModuleOrient ModuleOrient = moUndef;
};

// A field of PV tables: what the scene's zones and lists read of it (its size, frame, origin and base slope). Its
// construction and full stored form come with the field kinds.
class TShdTableField : public TShdField {
 public:
  explicit TShdTableField(TObjPV* parent = nullptr) : TShdField(pvShdArrayTable, parent) {}
  std::string_view ClassName() const override { return "TShdTableField"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TShdTableField>(); }
  void CopyInst(const TObjPV& source) override;
  // The base bits, then bit 8 for another size, frame, origin type or base slope.
  uint32_t IsEqual(const TObjPV& ref, uint32_t calculMask = 0xFFFFFFFFu, bool compareComment = true) const override;
  // After the base tags: "TypeOrigine", "Cadre" (four widths), "LongShed", "LargShed", "BaseSlope" (degrees).
  void SetTagList(int options) override;

  uint8_t TypeOrigine = 1;          // 1 to 7: the corner or midpoint that is the origin
  std::array<double, 4> Cadre{};     // frame widths, metres
  double LongShed = 0.0;            // table length, metres
  double LargShed = 0.0;            // table width, metres
  double BaseSlope = 0.0;           // slope of the base edge, radians
};

}  // namespace tarvik
