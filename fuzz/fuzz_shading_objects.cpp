// Shading objects of the near-shading scene in their stored form: read, written back and read again, then projected
// for a few sun positions, with their faces triangulated, measured and shaded by one another, as a scene does with
// an object it has just loaded. The first byte chooses the sun positions, the rest is the stored object.
#include <cmath>
#include <memory>

#include "harness_common.h"
#include "shading/objects/shade_pass.h"
#include "shading/objects/shd_object.h"
#include "util/files/dos_str.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  auto in = TDOSStr::FromString(std::string(fuzz::AsText(data + 1, size - 1)), dosRead);
  auto obj = std::make_unique<TShdObject>();
  if (obj->Read(*in).HasFatalError()) return 0;
  // Written back and read again, as a save after loading.
  auto out = TDOSStr::FromString("", dosCreate);
  obj->Write(*out);
  auto again = TDOSStr::FromString(out->TakeText(), dosRead);
  TShdObject copy;
  copy.Read(*again);
  copy.IsEqual(*obj);
  const double phi = (data[0] & 15) * 0.4 - 3.0, theta = ((data[0] >> 4) & 7) * 0.2;
  obj->CalculateProjection(phi, theta);
  double alt = -1e300;
  obj->Altitude(0.5, 0.5, alt);
  obj->CalculateGroundProjection();
  for (const auto& f : obj->Faces()) {
    f->GetTriangles();
    f->IsRectangle();
    if (obj->NFaces() <= 16) ShadeFaceWithObject(*f, *obj);
    f->GetLinearShadingFactor();
    f->IsPV = true;
    f->Generate3DShades();
  }
  return 0;
}
