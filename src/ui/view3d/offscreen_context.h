#pragma once
// A drawing context without any window: Mesa's surfaceless EGL platform (software rasteriser where no graphics
// card is), core profile 3.3, drawing into a framebuffer object of the picture's size with depth and stencil. The
// 3D view's pictures (report, movie frames, screenshots) are drawn through it, so they need no display.
//
// It shares its thread with the windows' contexts (GLX or EGL, made by the toolkit). The GL dispatch lets a thread
// hold one current context at a time, of one API: a surfaceless EGL context left current makes every later
// glXMakeCurrent of the windows fail, and the toolkit's backing store then crashes at its flush. So the context is
// current only while it draws (TOffscreenGLCurrent), and making it current first lets go of the toolkit's own
// current context through the toolkit, which makes its own current again when it next draws.
#include <memory>
#include <string>

#include "ui/view3d/gl_api.h"

namespace tarvik::ui {

class TOffscreenGLContext {
 public:
  ~TOffscreenGLContext();
  // A context with a framebuffer of aWidth x aHeight, current on return (let go of it by DoneCurrent); null with the
  // reason when none can be made.
  static std::unique_ptr<TOffscreenGLContext> Create(int aWidth, int aHeight, std::string& bReason);
  // Another size for the framebuffer (the context stays); false when the framebuffer cannot be made.
  bool Resize(int aWidth, int aHeight, std::string& bReason);
  // Current on this thread, the toolkit's current context let go first; false when EGL refuses.
  bool MakeCurrent();
  // No context current on this thread any more (the windows' contexts can be made current again).
  void DoneCurrent();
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

// The context current for the time of a scope, none current after it.
class TOffscreenGLCurrent {
 public:
  explicit TOffscreenGLCurrent(TOffscreenGLContext* aContext)
      : fContext(aContext != nullptr && aContext->MakeCurrent() ? aContext : nullptr) {}
  ~TOffscreenGLCurrent() {
    if (fContext != nullptr) fContext->DoneCurrent();
  }
  TOffscreenGLCurrent(const TOffscreenGLCurrent&) = delete;
  TOffscreenGLCurrent& operator=(const TOffscreenGLCurrent&) = delete;
  bool Current() const { return fContext != nullptr; }

 private:
  TOffscreenGLContext* fContext;
};

}  // namespace tarvik::ui
