#pragma once
// Tag elements of points, vertices and polygons.
//   TTagPoint3D / TTagVertex: one line "Name=x,y,z".
//   TTagVertexArray: nothing for an empty array, else "Name=<n> Point3D", one line "Point_<i>=x,y,z" per vertex
//     indented two more places, and "End of TPoly3D" at the tag's indentation.
//   TTagVertexArrays: nothing for an empty list, else "Name=<n> TPoly3D", each array as a TTagVertexArray block
//     "Polygon_<i>" indented two more places, and "End of Name" at the tag's indentation.
//   TTagPoly2D: nothing for an empty polygon, else "Name=<n> Point2D", an indented "Status" line, one indented line
//     "Point_<i>=x,y" per vertex and "End of TPoly2D".
// Bad numbers read as 0 with efGEN_InvalidNumFormatRead; a block without its closing line gives efIOF_ReadError.

#include "geometry/polygons.h"
#include "util/tags/tag_elem.h"

namespace tarvik {

class TTagPoint3D : public TTagElem {
 public:
  TTagPoint3D(std::string tagName, TPoint3D* var, int32_t indent, int32_t nDec = 3);
  std::string_view ClassName() const override { return "TTagPoint3D"; }
  int WriteTag(TDOSStr& stream) override;
  tErrorRec ReadTag(TDOSStr& stream) override;
  tErrorRec SetVar() override;
  uint32_t GetVarSize() const override { return sizeof(TPoint3D); }
  int32_t NDec;
};

class TTagVertex : public TTagElem {
 public:
  TTagVertex(std::string tagName, TVector3f* var, int32_t indent, int32_t nDec = 3);
  std::string_view ClassName() const override { return "TTagVertex"; }
  int WriteTag(TDOSStr& stream) override;
  tErrorRec ReadTag(TDOSStr& stream) override;
  tErrorRec SetVar() override;
  uint32_t GetVarSize() const override { return sizeof(TVector3f); }
  int32_t NDec;
};

class TTagVertexArray : public TTagElem {
 public:
  TTagVertexArray(std::string tagName, TVertexArray* var, int32_t indent, int32_t nDec = 3);
  std::string_view ClassName() const override { return "TTagVertexArray"; }
  int WriteTag(TDOSStr& stream) override;
  tErrorRec ReadTag(TDOSStr& stream) override;
  uint32_t GetVarSize() const override { return sizeof(TVertexArray); }
  int32_t NDec;
};

class TTagVertexArrays : public TTagElem {
 public:
  TTagVertexArrays(std::string tagName, std::vector<TVertexArray>* var, int32_t indent, int32_t nDec = 3);
  std::string_view ClassName() const override { return "TTagVertexArrays"; }
  int WriteTag(TDOSStr& stream) override;
  // The arrays up to the end line, whatever count the header gives.
  tErrorRec ReadTag(TDOSStr& stream) override;
  uint32_t GetVarSize() const override { return sizeof(std::vector<TVertexArray>); }
  int32_t NDec;
};

class TTagPoly2D : public TTagElem {
 public:
  TTagPoly2D(std::string tagName, TPoly2D* var, int32_t indent, int32_t options = 0, int32_t nDec = 3);
  std::string_view ClassName() const override { return "TTagPoly2D"; }
  int WriteTag(TDOSStr& stream) override;
  tErrorRec ReadTag(TDOSStr& stream) override;
  uint32_t GetVarSize() const override { return sizeof(TPoly2D); }
  int32_t NDec;
};

}  // namespace tarvik
