#pragma once
// The view of the near-shading scene kept for its report: the camera (observation and drawing modes, scale,
// position and target), the sun lighting the picture and the display switches, with the viewer's size when the
// view was kept. Stored inside the scene (tag "ReportView", older files "PerspView") as its own tags; the oldest
// scene files hold it as a raw record instead, of which the camera direction, drawing mode and sun height are
// taken (the picture is then fitted to the scene).
#include <array>
#include <cstdint>
#include <memory>

#include "geometry/vertex_arrays.h"
#include "shading/objects/shd_enums.h"
#include "util/core/version_number.h"
#include "util/tags/tagged_object.h"

namespace tarvik {

class TDOSStr;

class TShdReportView : public TTaggedObject {
 public:
  std::string_view ClassName() const override { return "TShdReportView"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TShdReportView>(); }
  void SetTagList(int aOptions) override;
  // Only nested in its scene's block (an indentation above 0): its tags and the end line; nothing otherwise.
  int Write(TDOSStr& aStream) override;
  // The raw record of a scene file of aVersion: 80 bytes before 6.1.6, else 136 (16 bytes, then little-endian
  // doubles); the stream's end stops it. False when the record was cut short.
  bool ReadLegacy(TDOSStr& aStream, const TVersion& aVersion);
  // Every field but the raw record's, and the version.
  void CopyInst(const TShdReportView& aSource);

  // A camera standing on its target sees nothing: such a view is not used (the picture takes the default view).
  bool IsUsable() const {
    return CameraPos.x != TargetPos.x || CameraPos.y != TargetPos.y || CameraPos.z != TargetPos.z;
  }
  // The viewer's size for a picture asked aWidth x aHeight through this view: its own ratio gives the height, and
  // a height that would not fit gives the width instead (both rounded).
  void ViewerSize(int aWidth, int aHeight, int& bWidth, int& bHeight) const;

  static int LegacyRecordBytes(const TVersion& aVersion) { return aVersion.IsOlderThan(6, 1, 6) ? 80 : 136; }

  std::array<uint8_t, 16> OldBytes{};
  std::array<double, 16> OldReals{};
  tObservMode ObservModeV = omAxonometry;
  tViewMode ViewModeV = tViewMode::vmTechnical;
  double HSolEV = 0.78539805;  // radians (45 degrees)
  double AzSolEV = 0.0;
  double ZoomV = 1.0;
  double ViewerRatio = 4.0 / 3.0;
  int32_t ViewerWidth = 600;
  int32_t ViewerHeight = 300;
  TVector3f CameraPos{};
  TVector3f TargetPos{};
  bool ShowModules = false;
  bool ShowGrids = true;
  bool ShowAxes = true;
  bool ShowCardinalDirections = true;
  bool EnableRealTimeShadows = false;
  bool EnableAntialiasing = false;
  bool ShowBackfaces = true;
  bool IsOldFormat = false;
};

}  // namespace tarvik
