#pragma once
// The interactive tools of the 3D editor and the dispatcher that offers them the view's mouse and keyboard events.
//
// Every tool receives the events through the same protocol: the dispatcher keeps its tools in one ordered list and
// offers a press, a move, a release or a key to each visible and enabled tool in turn, until one sets the handled
// flag; a tool that does not want the event leaves the flag alone, so that the event reaches the later tools and
// then the view (camera, selection). The wheel goes to every tool. Before a mouse event the dispatcher empties the
// shared tooltip and after it places the tooltip at the pointer; after a press it runs the move handling at the
// same place, so that the tools write their guidance for the new state.
//
// Tools draw in two ways: batches in the scene frame (handles over the scene, pickable by colour, see
// PickableColor) and shapes in window pixels over the view (rubber bands). They tell what they changed through their
// own notifications; the editor records the history (shading_history.h). Coordinates are the view's pixels, x to
// the right and y downwards from its top-left corner; keys are the virtual-key codes below.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "geometry/clipping.h"
#include "geometry/vertex_arrays.h"
#include "shading/tools/view_tooltip.h"
#include "shading/view/pick_registry.h"
#include "shading/view/scene_nodes.h"

namespace tarvik {

enum class TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };
// Beside ssShift, ssAlt and ssCtrl: the buttons held and the double click.
inline constexpr TShiftState ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64;
inline constexpr int kVKEscape = 27, kVKLeft = 37, kVKUp = 38, kVKRight = 39, kVKDown = 40;
// The editor's cursors the tools ask for (numbers of ui/framework/screen_cursors.h); kNotAllowedCursor is the
// system's "not allowed".
inline constexpr int kCrossCursor = 102, kMoveCursor = 111, kRotateCursor = 112, kNotAllowedCursor = -18;

// What the tools ask of the view that shows the scene.
class TToolViewer {
 public:
  virtual ~TToolViewer() = default;
  virtual TViewCamera& Camera() = 0;
  // The element under the pixel by a pick pass; null over nothing.
  virtual PPickEntry PickObjectAt(int aX, int aY, bool aTolerant) = 0;
  virtual void Repaint() = 0;
  virtual void SetCursor(int aCursor) = 0;
  // The scene's node (the objects and the editor's selection); null when the view shows none.
  virtual TGLShdScene* SceneObjects() = 0;
  // The view's dpi (the overlay's pixels grow with it).
  virtual int Dpi() const { return 96; }
};

// The sign of the latitude of the site of the scene the view shows; +1 without one.
int ToolSgnLatProjet(TToolViewer& aViewer);
// The point where the ray meets the plane through aPoint with normal aNormal; false when the ray runs parallel to
// it (|ray . normal| <= 1e-30) or meets it behind its start.
bool RayPlaneHit(const TVector4f& aRayStart, const TVector4f& aRayVector, TVector3f aPoint, TVector3f aNormal,
                 TVector3f& bHit);
// The first letter of a text in upper case.
std::string ToolCapitalized(std::string aText);

// A shape in window pixels over the view (x to the right, y downwards): a polygon filled in Fill (alpha 0: no fill;
// Triangles holds its fill, three points each, when it is not convex) and outlined in Outline, dashed by Pattern
// (bit i lit for pixel i of each 16; 0 solid), closed or open.
struct TToolOverlayShape {
  std::vector<TVector3f> Points;
  std::vector<TVector3f> Triangles;
  TVector4f Fill{0, 0, 0, 0};
  TVector4f Outline{0, 0, 0, 1};
  uint16_t Pattern = 0;
  float Width = 1.0f;
  bool Closed = true;
  // A text shape (Text not empty) is written centred on Points[0] in the Outline colour, FontSize pixels high;
  // the fill, pattern and width are then unused.
  std::string Text;
  int FontSize = 0;
};

class TGLMouseKeyboardHandlingTool : public TPickOwner {
 public:
  TGLMouseKeyboardHandlingTool(TToolViewer* aViewer, TGLTooltip* aTooltip);
  ~TGLMouseKeyboardHandlingTool() override = default;
  TGLMouseKeyboardHandlingTool(const TGLMouseKeyboardHandlingTool&) = delete;
  TGLMouseKeyboardHandlingTool& operator=(const TGLMouseKeyboardHandlingTool&) = delete;

  virtual void OnMouseDown(TMouseButton aButton, TShiftState aShift, int aX, int aY, bool& bHandled) = 0;
  virtual void OnMouseMove(TShiftState aShift, int aX, int aY, bool& bHandled) = 0;
  virtual void OnMouseUp(TMouseButton aButton, TShiftState aShift, int aX, int aY, bool& bHandled) = 0;
  virtual void OnMouseWheel(TShiftState /*aShift*/, int /*aWheelDelta*/, int /*aX*/, int /*aY*/, bool& /*bHandled*/) {}
  virtual void OnKeyDown(int& /*bKey*/, TShiftState /*aShift*/, bool& /*bHandled*/) {}
  virtual void OnKeyUp(int& /*bKey*/, TShiftState /*aShift*/, bool& /*bHandled*/) {}

  // What the tool draws in the scene frame (bList.Node stays null), and over the view in pixels.
  virtual void BuildList(const TNodeRenderInfo& /*aInfo*/, TNodeDrawList& /*bList*/) const {}
  // Every list the tool draws this frame: its own (BuildList) unless empty; a tool that holds nodes of its own,
  // each placed by its own matrix, adds theirs.
  virtual void CollectDrawLists(const TNodeRenderInfo& aInfo, std::vector<TNodeDrawList>& bLists) const;
  virtual void BuildOverlay(std::vector<TToolOverlayShape>& /*bShapes*/) const {}

  // The colour element aIndex of the tool is drawn in: aColor, or in a pick pass the pick colour of the lowest id
  // registered for (tool, aIndex) with alpha 1, opaque black when none is.
  TVector4f PickableColor(const TNodeRenderInfo& aInfo, TVector4f aColor, int aIndex) const;
  TVector4f PickableColor(const TNodeRenderInfo& aInfo, float aR, float aG, float aB, float aA, int aIndex) const {
    return PickableColor(aInfo, TVector4f{aR, aG, aB, aA}, aIndex);
  }

  bool Visible = true;
  bool Enabled = true;

 protected:
  TToolViewer* fViewer = nullptr;
  TGLTooltip* fTooltip = nullptr;
};

// The rubber-band rectangle of the selection and of the zoom by rectangle, drawn while the left button is held and
// handed over at the release, not normalised (Right may lie left of Left).
class TGLRectangleSelectionLayer final : public TGLMouseKeyboardHandlingTool {
 public:
  struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
  };
  TGLRectangleSelectionLayer(TToolViewer* aViewer, TGLTooltip* aTooltip);
  void OnMouseDown(TMouseButton aButton, TShiftState aShift, int aX, int aY, bool& bHandled) override;
  void OnMouseMove(TShiftState aShift, int aX, int aY, bool& bHandled) override;
  void OnMouseUp(TMouseButton aButton, TShiftState aShift, int aX, int aY, bool& bHandled) override;
  void BuildOverlay(std::vector<TToolOverlayShape>& bShapes) const override;
  void Reset();
  bool Drawing() const { return fDrawing; }

  std::function<void(const TRect& aRect, TShiftState aShift)> OnSelectionEnd;

 private:
  bool fDrawing = false;
  int fStartX = 0, fStartY = 0, fEndX = 0, fEndY = 0;
};

// The free-hand lasso: the pointer's positions (a new one only more than 10 pixels from the last), filled from the
// fourth point on, handed over at the release.
class TGLLassoSelectionLayer final : public TGLMouseKeyboardHandlingTool {
 public:
  struct TPoint {
    int X = 0, Y = 0;
    bool operator==(const TPoint&) const = default;
  };
  TGLLassoSelectionLayer(TToolViewer* aViewer, TGLTooltip* aTooltip);
  void OnMouseDown(TMouseButton aButton, TShiftState aShift, int aX, int aY, bool& bHandled) override;
  void OnMouseMove(TShiftState aShift, int aX, int aY, bool& bHandled) override;
  void OnMouseUp(TMouseButton aButton, TShiftState aShift, int aX, int aY, bool& bHandled) override;
  void BuildOverlay(std::vector<TToolOverlayShape>& bShapes) const override;
  void Reset();
  const std::vector<TPoint>& Points() const { return fPoints; }
  // The fill's triangles, three points each.
  const std::vector<TPoint>& TesselatedPoints() const { return fTesselatedPoints; }

  std::function<void(const TIntPath& aPoints, TShiftState aShift)> OnSelectionEnd;

 private:
  bool fDrawing = false;
  std::vector<TPoint> fPoints;
  std::vector<TPoint> fTesselatedPoints;
};

// The ordered list of the editor's tools and the protocol above. The dispatcher owns its tools.
class TSceneToolDispatcher {
 public:
  explicit TSceneToolDispatcher(TGLTooltip& aTooltip) : fTooltip(aTooltip) {}

  // Puts the tool at aPlace (clamped into the list; past the end for a negative place); the tools at places 0 and
  // 1 are offered events first.
  template <class T>
  T* Add(std::unique_ptr<T> aTool, int aPlace = -1) {
    T* t = aTool.get();
    Insert(std::unique_ptr<TGLMouseKeyboardHandlingTool>(std::move(aTool)), aPlace);
    return t;
  }
  void Remove(const TGLMouseKeyboardHandlingTool* aTool);
  const std::vector<std::unique_ptr<TGLMouseKeyboardHandlingTool>>& Tools() const { return fTools; }
  TGLTooltip& Tooltip() { return fTooltip; }

  // Each answers whether a tool handled the event.
  bool MouseDown(TMouseButton aButton, TShiftState aShift, int aX, int aY);
  bool MouseMove(TShiftState aShift, int aX, int aY);
  bool MouseUp(TMouseButton aButton, TShiftState aShift, int aX, int aY);
  bool MouseWheel(TShiftState aShift, int aWheelDelta, int aX, int aY);
  bool KeyDown(int& bKey, TShiftState aShift);
  bool KeyUp(int& bKey, TShiftState aShift);

  // The visible tools' batches (one list per tool, after the scene's) and overlay shapes, in list order.
  void CollectDrawLists(const TNodeRenderInfo& aInfo, std::vector<TNodeDrawList>& bLists) const;
  void CollectOverlays(std::vector<TToolOverlayShape>& bShapes) const;

 private:
  void Insert(std::unique_ptr<TGLMouseKeyboardHandlingTool> aTool, int aPlace);
  template <class F>
  bool Offer(F&& aCall, bool aStopAtHandled);
  bool MoveOnly(TShiftState aShift, int aX, int aY);

  TGLTooltip& fTooltip;
  std::vector<std::unique_ptr<TGLMouseKeyboardHandlingTool>> fTools;
};

}  // namespace tarvik
