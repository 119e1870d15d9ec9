#pragma once
// A PV field of one horizontal rectangular PV face (length along X, height along Y) at z = 0, cut into partitions of
// dx by dy metres when defined by modules.

#include <memory>

#include "shading/objects/shd_field.h"
#include "shading/shading_fixtures.h"

namespace tarvik::shading_test {

// The field measures its one face: the base field has no table of its own.
class TFaceField : public TBareField {
 public:
  TFaceField(double aLength = 0, double aHeight = 0) : fLength(aLength), fHeight(aHeight) {}
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TFaceField>(); }
  void CopyInst(const TObjPV& source) override {
    TShdField::CopyInst(source);
    if (const auto* s = dynamic_cast<const TFaceField*>(&source)) fLength = s->fLength, fHeight = s->fHeight;
  }
  double GetSensitiveLength(int) const override { return fLength; }
  double GetSensitiveHeight(int) const override { return fHeight; }

 private:
  double fLength, fHeight;
};

inline std::unique_ptr<TShdField> FieldOfModules(float length, float height, double dx, double dy,
                                                 tFOCalcul def = foModules) {
  auto f = std::make_unique<TFaceField>(length, height);
  f->DefModules = def;
  f->DXStrMod = dx;
  f->DYStrMod = dy;
  for (const TVector3f v : {TVector3f{0, 0, 0}, {length, 0, 0}, {length, height, 0}, {0, height, 0}}) f->AddVertex(v);
  TFace face = NewFace(f.get(), {0, 1, 2, 3});
  face.IsPV = true;
  f->AddFace(face);
  return f;
}

}  // namespace tarvik::shading_test
