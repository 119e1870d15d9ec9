/*
 * Binds the report view's settings to named tags, decodes the older raw record into the same
 * fields, fits a picture size to the kept ratio and copies one view to another. Tagged writing
 * goes through the base class and is let through only for a nested view. The raw record is the
 * other way in: its bytes land in OldBytes and OldReals first, and the camera, drawing mode and
 * sun height are then derived from those.
 */
#include "shading/scene/shd_report_view.h"

#include <cmath>
#include <cstring>

#include "geometry/tags_geometry.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_elem.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_real.h"

namespace tarvik {

void TShdReportView::SetTagList(int aOptions) {
  TTaggedObject::SetTagList(aOptions);
  TTagList& l = *TagList;
  const int32_t ind = l.NSPIndent;
  // The modes by their full value names, written whatever their value (neither default is the first value).
  l.AddNew<TTagEnum>("ObservModeV", &ObservModeV, ind, kTagOptEnumWithPrefix | kTagOptEnumWriteFirst);
  l.AddNew<TTagEnum>("ViewmodeV", &ViewModeV, ind, kTagOptEnumWithPrefix | kTagOptEnumWriteFirst);
  // Among the numbers, those with kTagOptWriteZero have a default other than zero; AzSolEV starts
  // at 0 and goes without it.
  l.AddNew<TTagReal>("HSolEV", &HSolEV, ind, kTagRealAngle | kTagOptWriteZero, 1, 4);
  l.AddNew<TTagReal>("AzSolEV", &AzSolEV, ind, kTagRealAngle, 1, 4);
  l.AddNew<TTagInteger>("ViewerWidth", &ViewerWidth, ind, kTagOptWriteZero);
  l.AddNew<TTagInteger>("ViewerHeight", &ViewerHeight, ind, kTagOptWriteZero);
  l.AddNew<TTagReal>("ViewerRatio", &ViewerRatio, ind, kTagOptWriteZero, 3, 4);
  l.AddNew<TTagReal>("Zoom", &ZoomV, ind, kTagOptWriteZero, 3, 4);
  l.AddNew<TTagVertex>("CameraPos", &CameraPos, ind, 3);
  l.AddNew<TTagVertex>("TargetPos", &TargetPos, ind, 3);
  const std::pair<const char*, bool*> flags[] = {{"ShowModules", &ShowModules},
                                                 {"ShowGrids", &ShowGrids},
                                                 {"ShowAxes", &ShowAxes},
                                                 {"ShowCardinalDirections", &ShowCardinalDirections},
                                                 {"EnableRealTimeShadows", &EnableRealTimeShadows},
                                                 {"EnableAntialiasing", &EnableAntialiasing},
                                                 {"ShowBackfaces", &ShowBackfaces},
                                                 {"IsOldFormat", &IsOldFormat}};
  for (const auto& [name, v] : flags) l.AddNew<TTagBool>(name, v, ind);
}

int TShdReportView::Write(TDOSStr& aStream) {
  if (NSPIndent <= 0) return 0;
  return TTaggedObject::Write(aStream);
}

// The fields are set even when the record is cut short, the unread bytes counting as zero; the
// result only reports it. Fields not assigned here, such as the target and the zoom, keep their
// values.
bool TShdReportView::ReadLegacy(TDOSStr& aStream, const TVersion& aVersion) {
  const int n = LegacyRecordBytes(aVersion);
  uint8_t raw[136] = {};
  int got = 0;
  while (got < n && !aStream.EndFile()) raw[got++] = aStream.ReadByte();
  std::memcpy(OldBytes.data(), raw, OldBytes.size());
  OldReals.fill(0.0);
  // An 80-byte record gives 8 doubles and a 136-byte one 15, so the last entry of OldReals stays
  // 0.
  for (int k = 0; 16 + 8 * (k + 1) <= n; ++k) {
    uint64_t bits = 0;
    // Going from the highest byte down assembles the little-endian value whatever the byte order
    // of the machine.
    for (int b = 7; b >= 0; --b) bits = (bits << 8) | raw[16 + 8 * k + b];
    std::memcpy(&OldReals[static_cast<size_t>(k)], &bits, sizeof(double));
  }
  ObservModeV = omAxonometry;
  // A byte beyond the drawing modes (a damaged record) leaves no mode rather than an unnamed value.
  ViewModeV = OldBytes[4] <= static_cast<uint8_t>(tViewMode::vmRealist) ? static_cast<tViewMode>(OldBytes[4])
                                                                         : tViewMode::vmNone;
  HSolEV = OldReals[6];
  // A unit vector along +Y is tilted about X, then turned about Z. The order matters: swapped, the
  // tilt would act on an already turned vector.
  CameraPos = TVector3f{0.0f, 1.0f, 0.0f};
  RotateVertexAroundX(CameraPos, -OldReals[0]);
  RotateVertexAroundZ(CameraPos, OldReals[1]);
  IsOldFormat = true;
  return got == n;
}

void TShdReportView::ViewerSize(int aWidth, int aHeight, int& bWidth, int& bHeight) const {
  // Asked 600 x 300 with a ratio of 4/3, the height would be 450, so the width becomes 600 * 300 /
  // 450 = 400 and the height 300. A ratio of about zero or below keeps the asked size.
  double w = aWidth, h = ViewerRatio > 1e-9 ? aWidth / ViewerRatio : aHeight;
  if (h > aHeight) {
    w = static_cast<double>(aWidth) * aHeight / h;
    h = aHeight;
  }
  bWidth = static_cast<int>(std::lround(w));
  bHeight = static_cast<int>(std::lround(h));
}

// A new setting needs its own line here as well as its tag, or copies would silently keep their
// former value.
void TShdReportView::CopyInst(const TShdReportView& s) {
  TTaggedObject::CopyInst(s);
  ObservModeV = s.ObservModeV;
  ViewModeV = s.ViewModeV;
  ZoomV = s.ZoomV;
  HSolEV = s.HSolEV;
  AzSolEV = s.AzSolEV;
  ViewerWidth = s.ViewerWidth;
  ViewerHeight = s.ViewerHeight;
  ViewerRatio = s.ViewerRatio;
  CameraPos = s.CameraPos;
  TargetPos = s.TargetPos;
  ShowModules = s.ShowModules;
  ShowGrids = s.ShowGrids;
  ShowAxes = s.ShowAxes;
  ShowCardinalDirections = s.ShowCardinalDirections;
  EnableRealTimeShadows = s.EnableRealTimeShadows;
  EnableAntialiasing = s.EnableAntialiasing;
  ShowBackfaces = s.ShowBackfaces;
  IsOldFormat = s.IsOldFormat;
}

}  // namespace tarvik
