#pragma once
// The base of the PV fields of the scene: a shading object whose PV faces carry modules. What the faces read of it:
// whether the field is defined by modules and string partitions, the partition sizes and the sensitive extent they
// divide. The field kinds (tables, sheds, trackers, domes, polygonal fields) derive from it.

#include "shading/objects/shd_object.h"

namespace tarvik {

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

  int16_t NTablesInArray = 1;
  tFOCalcul DefModules = foLinear;
  double DXStrMod = 0.0;  // partition width, metres
  double DYStrMod = 0.0;  // partition height, metres
};

}  // namespace tarvik
