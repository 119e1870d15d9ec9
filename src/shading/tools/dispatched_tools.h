#pragma once
// An editing tool that computes on plain events (tool_input.h) put in the 3D editor's dispatcher: the view's
// events handed on to it, and the cursor and tooltip rows it answers given to the view. The wrapped tool reads the
// camera of the view it sits in.
#include <memory>
#include <utility>

#include "shading/tools/scene_tool.h"
#include "shading/tools/tool_input.h"

namespace tarvik {

// The event as the plain tools take it.
TToolMouse DispatchedMouse(TMouseButton aButton, TShiftState aShift, int aX, int aY);
TToolMouse DispatchedMove(TShiftState aShift, int aX, int aY);
// The arrow keys and Escape by their key codes, tkOther for the others.
TToolKey DispatchedKey(int aKey);
// The cursor (unless left as it is) and the tooltip rows (when rewritten) applied to the view.
void ApplyToolFeedback(const TToolFeedback& aFeedback, TToolViewer* aViewer, TGLTooltip* aTooltip);

template <class Tool>
class TDispatchedTool final : public TGLMouseKeyboardHandlingTool {
 public:
  // aTool was made with the camera of aViewer.
  TDispatchedTool(TToolViewer* aViewer, TGLTooltip* aTooltip, std::unique_ptr<Tool> aTool)
      : TGLMouseKeyboardHandlingTool(aViewer, aTooltip), fTool(std::move(aTool)) {}

  Tool& Wrapped() { return *fTool; }

  void OnMouseDown(TMouseButton aButton, TShiftState aShift, int aX, int aY, bool& bHandled) override {
    TToolFeedback fb;
    fTool->OnMouseDown(DispatchedMouse(aButton, aShift, aX, aY), bHandled, fb);
    Done(fb);
  }
  void OnMouseMove(TShiftState aShift, int aX, int aY, bool& bHandled) override {
    TToolFeedback fb;
    fTool->OnMouseMove(DispatchedMove(aShift, aX, aY), bHandled, fb);
    Done(fb);
  }
  void OnMouseUp(TMouseButton aButton, TShiftState aShift, int aX, int aY, bool& bHandled) override {
    TToolFeedback fb;
    fTool->OnMouseUp(DispatchedMouse(aButton, aShift, aX, aY), bHandled, fb);
    Done(fb);
  }
  void OnKeyUp(int& bKey, TShiftState aShift, bool& bHandled) override {
    if constexpr (requires(Tool& t, bool& h) { t.OnKeyUp(TToolKey::tkOther, TShiftState{}, h); }) {
      fTool->OnKeyUp(DispatchedKey(bKey), aShift, bHandled);
      if (bHandled) fViewer->Repaint();
    }
  }

  void CollectDrawLists(const TNodeRenderInfo& aInfo, std::vector<TNodeDrawList>& bLists) const override {
    if constexpr (requires(const Tool& t, const TNodeRenderInfo& i, std::vector<TNodeDrawList>& b) {
                    t.CollectDrawLists(i, b);
                  })
      fTool->CollectDrawLists(aInfo, bLists);
  }

  void BuildOverlay(std::vector<TToolOverlayShape>& bShapes) const override {
    // A tool that refreshes its handles before each drawing does so here: the view's drawing is const for the
    // dispatcher, the tool it holds is not.
    if constexpr (requires(Tool& t, std::vector<TToolOverlayShape>& b) { t.DoRender(b); })
      fTool->DoRender(bShapes);
    else if constexpr (requires(const Tool& t, std::vector<TToolOverlayShape>& b) { t.BuildOverlay(b); })
      fTool->BuildOverlay(bShapes);
  }

 private:
  void Done(const TToolFeedback& aFeedback) {
    ApplyToolFeedback(aFeedback, fViewer, fTooltip);
    fViewer->Repaint();
  }
  std::unique_ptr<Tool> fTool;
};

// The tool made on the viewer's camera and put in the dispatcher at aPlace (-1: last); the wrapped tool is
// returned.
template <class Tool, class... Args>
Tool& AddDispatchedTool(TSceneToolDispatcher& aDispatcher, TToolViewer* aViewer, int aPlace, Args&&... aArgs) {
  auto tool = std::make_unique<Tool>(std::forward<Args>(aArgs)..., &aViewer->Camera());
  Tool& wrapped = *tool;
  aDispatcher.Add(std::make_unique<TDispatchedTool<Tool>>(aViewer, &aDispatcher.Tooltip(), std::move(tool)), aPlace);
  return wrapped;
}

}  // namespace tarvik
