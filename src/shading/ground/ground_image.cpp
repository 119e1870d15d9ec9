/*
 * Lays a picture on the ground as a four-cornered face built from its base width, its proportions
 * and two reference points. Read ends by calling LoadImage, which sets the height-to-width ratio,
 * and then ConstruitObjet3D, which needs that ratio for the rectangle's height. RecomputeX1X2
 * follows a change of width by comparing it with the last width remembered. The tag list, CopyInst
 * and IsEqual each name the stored fields by hand, so a new one has to be added to all three.
 */
#include "shading/ground/ground_image.h"

#include <cmath>
#include <numbers>

#include "base/environment/env_manager.h"
#include "geometry/tags_geometry.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/file_utils.h"
#include "util/files/path_utils.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_real.h"
#include "util/tags/tags_string.h"

namespace tarvik {

TShdGroundImage::TShdGroundImage(TObjPV* aParentObj) : TShdObject(aParentObj) {
  ObjPVType = pvShdGroundImage;
  SetShadowCasting(false);
  DAzimut = 0.0;
}

std::string TShdGroundImage::GetBitmapFilename() const {
  if (fFilenameCopy.empty()) return fFilename;
  std::string folder = UserImagesFolder;
  if (folder.empty()) {
    const TEnvManager* env = TEnvManager::Instance();
    if (env && !env->UserRootPath().empty())
      folder = AddChemin(AddChemin(env->UserRootPath(), kUserDataRootName), "UserImages");
  }
  std::string path;
  return AddCheminChecked(folder, fFilenameCopy, path) ? path : std::string();
}

tErrorRec TShdGroundImage::LoadImage(bool aSetModified) {
  tErrorRec rec;
  if (fFilename.empty()) {
    rec.SetError(efIOF_FileNameNotDef, {}, "Filename not defined");
    ErrorList.Add(rec);
    ReportError("Filename not defined", "TShdGroundImage", "LoadImage");
    return rec;
  }
  std::string path = GetBitmapFilename();
  // An older copy named with ".GIM" appended is read where it lies, not moved: reading a scene leaves the user's
  // folders as they are (a scene opened from a shared or read-only folder, other scenes naming the older copy).
  if (!path.empty() && !FichExiste(path) && FichExiste(path + ".GIM")) path += ".GIM";
  if (path.empty() || !FichExiste(path)) {
    fImageFileExists = false;
    return rec;
  }
  int w = 0, h = 0;
  // Without a reader the size stays 0 by 0 and the record empty; the next test turns that into a
  // warning and keeps a zero width away from the division below.
  tErrorRec read = PictureSizeReader ? PictureSizeReader->PictureSize(path, w, h) : tErrorRec{};
  if (read.IsEmpty() && (w <= 0 || h <= 0)) read.SetError(ewGEN_Warn, {}, "The picture has no size: " + path);
  if (read.HasErrorOrWarning()) {
    ErrorList.Add(read);
    if (read.ErrCode == efIOF_ErrorReadingFile) {
      // A file that cannot be opened is logged once: the picture stays flagged missing.
      if (fImageFileExists) WriteLogMsg(read.EMessage, std::string(ClassName()), "LoadImage", ltErr);
      fImageFileExists = false;
    } else {
      MessageBoxSafe(read.EMessage, T("GroundImageError", toCapital), kMbOK | kMbIconWarning);
      WriteLogMsg(read.EMessage, std::string(ClassName()), "LoadImage", ltWarn);
    }
    return read;
  }
  // A picture of 800 by 600 pixels gives 0.75, so a base width of 100 makes a height of 75. Every
  // failure above returns earlier and leaves the former ratio.
  fWidthHeightRatio = double(h) / double(w);
  // The picture is there again: a flag stored false when it was missing would have the scene's reading ask the
  // user to take out an image whose picture it has just read.
  fImageFileExists = true;
  if (aSetModified) SetModified(true);
  return rec;
}

void TShdGroundImage::ConstruitObjet3D() {
  TShdObject::ConstruitObjet3D();
  const double d = VectorLength3f(Vertex1 - Vertex2);
  // The floor of 0.01 keeps the scale finite when X1 and X2 coincide. Points 100 apart with a real
  // distance of 50 give a scale of 0.5.
  fScale = DistanceX1_X2 / std::max(d, 0.01);
  fAngle = std::atan2(double(Vertex1.y) - Vertex2.y, double(Vertex2.x) - Vertex1.x);
  const double W = ImageBaseWidth, H = W * fWidthHeightRatio;
  TVertexArray corners{{0, 0, 0}, {0, float(H), 0}, {float(-W), float(H), 0}, {float(-W), 0, 0}};
  if (TransformOn) {
    for (TVector3f& v : corners) {
      // X1 is brought to the origin first because the turn and the scaling both act about the
      // origin, so X1 stays there whatever the angle. For the default points the angle is pi, the
      // turn a full circle, and the corners stay where they are.
      v = v - Vertex1;
      RotateVertexAroundZ(v, -(fAngle + std::numbers::pi));
      v = v * float(fScale);
    }
    RotateVerticesAroundZ(corners, DAzimut);
  }
  for (const TVector3f& v : corners) AddVertex(v, true);
  AddFace(TFaceKind::fkGroundImage, {0, 1, 2, 3});
  fVertex1Absolute = LocalToAbsolute(Vertex1);
  fVertex2Absolute = LocalToAbsolute(Vertex2);
  SetAbsoluteVertices();
}

void TShdGroundImage::RecomputeX1X2() {
  // A former width near zero would make the factor meaningless, so the points are then left alone.
  // Going from 100 to 200 moves the default X2 from x = -100 to -200; the scale then halves, so
  // with TransformOn the picture keeps its size.
  if (std::fabs(fLastImageBaseWidth) > 1e-12) {
    const float f = float(ImageBaseWidth / fLastImageBaseWidth);
    Vertex1 = Vertex1 * f;
    Vertex2 = Vertex2 * f;
  }
  fLastImageBaseWidth = ImageBaseWidth;
  ConstruitObjet3D();
  StructureChanged();
}

TVector3f TShdGroundImage::LocalToAbsolute(TVector3f aVertex) const {
  if (TransformOn) RotateVertexAroundZ(aVertex, SgnLatProjet() * DAzimut);
  return aVertex + DOrigine.AsVertex();
}

TVector3f TShdGroundImage::AbsoluteToLocal(TVector3f aVertex) const {
  // Undoes LocalToAbsolute in reverse order: the origin comes off first, because the turn was made
  // before it was added.
  aVertex = aVertex - DOrigine.AsVertex();
  if (TransformOn) RotateVertexAroundZ(aVertex, -SgnLatProjet() * DAzimut);
  return aVertex;
}

void TShdGroundImage::SetTagList(int options) {
  TShdObject::SetTagList(options);
  const int32_t ind = TagList->NSPIndent;
  if (options & 1) {
    // Names of older files, bound to the same fields.
    TagList->AddNew<TTagInteger>("lOpacity", &Opacity, ind);
    TagList->AddNew<TTagString>("lFilename", &fFilename, ind);
    TagList->AddNew<TTagString>("lFilenameCopied", &fFilenameCopy, ind);
    TagList->AddNew<TTagVertex>("lPoint3D_X1_T", &Vertex1, ind, 3);
    TagList->AddNew<TTagVertex>("lPoint3D_X2_T", &Vertex2, ind, 3);
    TagList->AddNew<TTagReal>("lDistanceX1_X2", &DistanceX1_X2, ind, 0, 2, 4);
  }
  TagList->AddNew<TTagInteger>("Opacity", &Opacity, ind, kTagOptWriteZero);
  TagList->AddNew<TTagString>("Filename", &fFilename, ind);
  TagList->AddNew<TTagString>("FilenameCopied", &fFilenameCopy, ind);
  TagList->AddNew<TTagBool>("TransformOn", &TransformOn, ind);
  TagList->AddNew<TTagVertex>("X1", &Vertex1, ind, 3);
  TagList->AddNew<TTagVertex>("X2", &Vertex2, ind, 3);
  TagList->AddNew<TTagReal>("Distance", &DistanceX1_X2, ind, kTagOptWriteZero, 2, 4);
  TagList->AddNew<TTagReal>("ImageBaseWidth", &ImageBaseWidth, ind, kTagOptWriteZero, 2, 4);
  TagList->AddNew<TTagBool>("ImageFileExists", &fImageFileExists, ind);
}

tErrorRec TShdGroundImage::Read(TDOSStr& stream) {
  // The value -1 marks a file that stores no width; such a file takes the X1 to X2 distance
  // instead, so a distance of 40 gives a width of 40.
  ImageBaseWidth = -1.0;
  tErrorRec rec = TShdObject::Read(stream);
  if (ImageBaseWidth == -1.0) ImageBaseWidth = DistanceX1_X2;
  fLastImageBaseWidth = ImageBaseWidth;
  LoadImage(false);
  ConstruitObjet3D();
  return rec;
}

void TShdGroundImage::CopyInst(const TObjPV& source) {
  TShdObject::CopyInst(source);
  const auto* src = dynamic_cast<const TShdGroundImage*>(&source);
  if (!src || src == this) return;
  Opacity = src->Opacity;
  fFilename = src->fFilename;
  fFilenameCopy = src->fFilenameCopy;
  fWidthHeightRatio = src->fWidthHeightRatio;
  TransformOn = src->TransformOn;
  DistanceX1_X2 = src->DistanceX1_X2;
  ImageBaseWidth = src->ImageBaseWidth;
  // Takes the source's current width, not its remembered one, so the next RecomputeX1X2 on an
  // unchanged copy applies a factor of 1.
  fLastImageBaseWidth = src->ImageBaseWidth;
  Vertex1 = src->Vertex1;
  Vertex2 = src->Vertex2;
  fImageFileExists = src->fImageFileExists;
  UserImagesFolder = src->UserImagesFolder;
  PictureSizeReader = src->PictureSizeReader;
}

uint32_t TShdGroundImage::IsEqual(const TObjPV& ref, uint32_t calculMask, bool compareComment) const {
  const auto* r = dynamic_cast<const TShdGroundImage*>(&ref);
  if (!r) return 1;
  uint32_t res = TShdObject::IsEqual(ref, calculMask, compareComment);
  // Small rounding differences do not count as a change: widths of 100 and 100.004 are equal, 100
  // and 100.01 are not.
  if (Opacity != r->Opacity || fFilename != r->fFilename || fFilenameCopy != r->fFilenameCopy ||
      TransformOn != r->TransformOn || std::fabs(DistanceX1_X2 - r->DistanceX1_X2) > 0.005 ||
      std::fabs(ImageBaseWidth - r->ImageBaseWidth) > 0.005 || !SameVertex(Vertex1, r->Vertex1, 0.001) ||
      !SameVertex(Vertex2, r->Vertex2, 0.001) || fImageFileExists != r->fImageFileExists)
    res |= 1u << 8;
  return res;
}

}  // namespace tarvik
