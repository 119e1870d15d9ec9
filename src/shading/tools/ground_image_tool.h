#pragma once
// The two reference points X1 and X2 of a ground image placed on the picture in the 3D view: each left click
// defines the point whose turn it is (X1, X2, X1, ...), Ctrl / Shift / Ctrl+Shift with an arrow key nudge it by
// 0.01 / 0.1 / 1 m. Two arrows show where the points are carried: X1 onto the image's origin, X2 onto the point
// DistanceX1_X2 from it along -X. Once the image's transformation is on, the tool does nothing.
//
// The handles are the image's points as they stand at each use, never addresses into the image.
#include <functional>
#include <memory>
#include <vector>

#include "shading/tools/tool_input.h"

namespace tarvik {

class TShdGroundImage;

class TGroundImageTool {
 public:
  explicit TGroundImageTool(const TViewCamera* aCamera);
  ~TGroundImageTool();
  TGroundImageTool(const TGroundImageTool&) = delete;
  TGroundImageTool& operator=(const TGroundImageTool&) = delete;

  // Follows the image until another is set or the image is deleted; starts with X1.
  void SetEditedGroundImage(TShdGroundImage* aImage);
  TShdGroundImage* EditedGroundImage() const { return fImage; }
  // 0: the next click defines X1, 1: X2.
  int Tag() const { return fTag; }

  void OnMouseDown(const TToolMouse& aMouse, bool& bHandled, TToolFeedback& bFeedback);
  void OnMouseMove(const TToolMouse& aMouse, bool& bHandled, TToolFeedback& bFeedback);
  void OnMouseUp(const TToolMouse& /*aMouse*/, bool& /*bHandled*/, TToolFeedback& /*bFeedback*/) {}
  void OnKeyUp(TToolKey aKey, TShiftState aShift, bool& bHandled);

  struct TArrow {
    TVector3f From{}, To{};
    double HeadHeight = 0, HeadRadius = 0, ShaftRadius = 0;
  };
  // What is drawn: the handles at X1 and X2 in the scene and the two arrows, sized for the camera; false (nothing
  // drawn) without an image or once its transformation is on.
  bool Drawing(TVector3f& bX1, TVector3f& bX2, TArrow& bArrow1, TArrow& bArrow2) const;

  // The two handles and the two arrows (shaft and head, filled) over the view.
  void BuildOverlay(std::vector<TToolOverlayShape>& bShapes) const;

  std::vector<std::function<void(TGroundImageTool&)>> OnVertexDefined;

 private:
  bool Active() const;
  void ArrowShape(const TArrow& aArrow, TVector4f aColor, std::vector<TToolOverlayShape>& bShapes) const;
  void Defined();

  const TViewCamera* fCamera;
  TShdGroundImage* fImage = nullptr;
  int fTag = 0;
  // The image's listeners reach the tool through this; a new image or the tool's end makes them inert.
  std::shared_ptr<TGroundImageTool*> fToken;
};

}  // namespace tarvik
