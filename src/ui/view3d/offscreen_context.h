#pragma once
// A drawing context without any window: Mesa's surfaceless EGL platform (software rasteriser where no graphics
// card is), core profile 3.3, drawing into a framebuffer object of the picture's size with depth and stencil. The
// 3D view's pictures (report, movie frames, screenshots) are drawn through it, so they need no display.
#include <memory>
#include <string>

#include "ui/view3d/gl_api.h"

namespace tarvik::ui {

class TOffscreenGLContext {
 public:
  ~TOffscreenGLContext();
  // A current context with a framebuffer of aWidth x aHeight; null with the reason when none can be made.
  static std::unique_ptr<TOffscreenGLContext> Create(int aWidth, int aHeight, std::string& bReason);
  // Another size for the framebuffer (the context stays); false when the framebuffer cannot be made.
  bool Resize(int aWidth, int aHeight, std::string& bReason);
  bool MakeCurrent();
  const TGLApi& GL() const { return fGL; }
  int Width() const { return fWidth; }
  int Height() const { return fHeight; }
  std::string Renderer() const;

 private:
  TOffscreenGLContext() = default;
  void ReleaseFramebuffer();
  void* fDisplay = nullptr;
  void* fContext = nullptr;
  TGLApi fGL;
  unsigned fFbo = 0, fColor = 0, fDepth = 0;
  int fWidth = 0, fHeight = 0;
};

}  // namespace tarvik::ui
