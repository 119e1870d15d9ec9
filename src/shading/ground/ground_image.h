#pragma once
// A picture laid flat on the ground of the 3D scene: one rectangular face of kind ground image that casts no shadow.
// The object stores the picture's file name, its width on the ground, its opacity in the 3D view, and two reference
// points X1 and X2 with the real distance between them, by which the picture is scaled and turned to fit the site.
// The picture's proportions come through a picture size reader (headless by default).
#include <string>

#include "shading/ground/picture_size.h"
#include "shading/objects/shd_object.h"

namespace tarvik {

class TShdGroundImage : public TShdObject {
 public:
  explicit TShdGroundImage(TObjPV* aParentObj = nullptr);
  std::string_view ClassName() const override { return "TShdGroundImage"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TShdGroundImage>(); }

  void SetFileName(const std::string& aFileName) { fFilename = fFilenameCopy = aFileName; }
  // The picture's copy in the user image folder when there is one (a stored name that would leave that folder
  // gives ""), else the file name given.
  std::string GetBitmapFilename() const;
  // Learns the picture's proportions. An empty name is reported; a missing file only clears fImageFileExists; a
  // file that cannot be opened is logged once; any other reading error is shown in a warning box and logged. An
  // older copy stored with ".GIM" appended is read where it lies. Errors also go to ErrorList.
  tErrorRec LoadImage(bool aSetModified);
  // The rectangle of the picture, placed by X1 and X2 when TransformOn. An override: the scene rebuilds its objects
  // through the virtual call (after reading, moving, a change of the site's hemisphere), and the object's own
  // construction would leave the picture without its rectangle.
  void ConstruitObjet3D() override;
  // After ImageBaseWidth changed: both reference points scaled by the new width over the former.
  void RecomputeX1X2();
  // Turned about Z by the latitude sign times DAzimut only when TransformOn, then moved by the origin; no tilt, no
  // parent.
  TVector3f LocalToAbsolute(TVector3f aVertex) const override;
  TVector3f AbsoluteToLocal(TVector3f aVertex) const override;

  void SetTagList(int options) override;
  tErrorRec Read(TDOSStr& stream) override;
  void CopyInst(const TObjPV& source) override;
  // The base bits, then bit 8 for another picture, placement of the picture or opacity: the scene's comparison
  // with its stored form must see a picture changed, moved or faded, or the user's change is not offered for saving.
  uint32_t IsEqual(const TObjPV& ref, uint32_t calculMask = 0xFFFFFFFFu, bool compareComment = true) const override;

  double WidthHeightRatio() const { return fWidthHeightRatio; }
  double Angle() const { return fAngle; }
  double Scale() const { return fScale; }
  bool ImageFileExists() const { return fImageFileExists; }
  TVector3f Vertex1Absolute() const { return fVertex1Absolute; }
  TVector3f Vertex2Absolute() const { return fVertex2Absolute; }
  const std::string& FileName() const { return fFilename; }
  const std::string& FileNameCopy() const { return fFilenameCopy; }

  double ImageBaseWidth = 100.0;
  int32_t Opacity = 255;
  bool TransformOn = false;
  double DistanceX1_X2 = 100.0;
  TVector3f Vertex1{0, 0, 0};
  TVector3f Vertex2{-100, 0, 0};
  // The folder of the pictures' copies ("UserImages" of the user data folder unless set).
  std::string UserImagesFolder;
  const TPictureSizeReader* PictureSizeReader = &DefaultPictureSizeReader();

 private:
  double fLastImageBaseWidth = 100.0;
  double fWidthHeightRatio = 0.0;
  double fAngle = 0.0;
  double fScale = 1.0;
  std::string fFilename;
  std::string fFilenameCopy;
  TVector3f fVertex1Absolute{};
  TVector3f fVertex2Absolute{};
  bool fImageFileExists = true;
};

}  // namespace tarvik
