/*
 * Builds an OpenGL 3.3 core context on a surfaceless EGL display, with a framebuffer object as its
 * only drawing target. Create goes from display to context to loaded entry points to framebuffer,
 * and each step needs the one before. Resizing and releasing the framebuffer issue GL calls, so
 * the context must be current on the calling thread by then.
 */
#include "ui/view3d/offscreen_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <QCoreApplication>
#include <QOpenGLContext>

namespace tarvik::ui {

// The framebuffer's objects can be deleted only while the context is current. It is let go before
// eglDestroyContext because EGL puts off destroying a context that is still current.
TOffscreenGLContext::~TOffscreenGLContext() {
  if (fContext != nullptr) {
    if (MakeCurrent()) ReleaseFramebuffer();
    DoneCurrent();
    eglDestroyContext(static_cast<EGLDisplay>(fDisplay), static_cast<EGLContext>(fContext));
  }
  // The display stays initialised: other contexts of the program may share it, and EGL counts no references.
}

std::unique_ptr<TOffscreenGLContext> TOffscreenGLContext::Create(int aWidth, int aHeight, std::string& bReason) {
  // An extension entry, so it is looked up at run time and may be absent.
  auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getDisplay == nullptr) {
    bReason = "EGL without platform displays";
    return nullptr;
  }
  EGLDisplay d = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  // Initialising a display that is already initialised is allowed and only returns its version, so
  // further contexts can be made this way.
  if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
    bReason = "no surfaceless EGL display";
    return nullptr;
  }
  // The bound API is a per-thread setting that starts as OpenGL ES; without this call
  // eglCreateContext would not make a desktop OpenGL context.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    bReason = "EGL without desktop OpenGL";
    return nullptr;
  }
  const EGLint core[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
                         EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  // No config is needed, as the context is never bound to an EGL surface.
  EGLContext c = eglCreateContext(d, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, core);
  if (c == EGL_NO_CONTEXT) {
    bReason = "no OpenGL 3.3 core context";
    return nullptr;
  }
  // From here the object owns the context, so each early return below destroys it through the
  // destructor.
  std::unique_ptr<TOffscreenGLContext> r(new TOffscreenGLContext());
  r->fDisplay = d;
  r->fContext = c;
  if (!r->MakeCurrent()) {
    bReason = "the context could not be made current";
    return nullptr;
  }
  std::string missing;
  if (!r->fGL.Load([](const char* n) { return reinterpret_cast<void*>(eglGetProcAddress(n)); }, missing)) {
    bReason = "OpenGL entry missing: " + missing;
    return nullptr;
  }
  if (!r->Resize(aWidth, aHeight, bReason)) return nullptr;
  return r;
}

bool TOffscreenGLContext::MakeCurrent() {
  // Through the toolkit, so that it knows its context is no longer current (it would else draw into this one).
  if (QCoreApplication::instance() != nullptr)
    if (QOpenGLContext* c = QOpenGLContext::currentContext()) c->doneCurrent();
  // Both surfaces are absent, so nothing can be drawn until a framebuffer object is bound.
  return eglMakeCurrent(static_cast<EGLDisplay>(fDisplay), EGL_NO_SURFACE, EGL_NO_SURFACE,
                        static_cast<EGLContext>(fContext)) == EGL_TRUE;
}

void TOffscreenGLContext::DoneCurrent() {
  eglMakeCurrent(static_cast<EGLDisplay>(fDisplay), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

// Names that are 0 are skipped and all are zeroed afterwards. It can therefore run twice, or after
// a failed Load, when no framebuffer exists and the delete entries may not be loaded.
void TOffscreenGLContext::ReleaseFramebuffer() {
  if (fFbo != 0) fGL.DeleteFramebuffers(1, &fFbo);
  if (fColor != 0) fGL.DeleteRenderbuffers(1, &fColor);
  if (fDepth != 0) fGL.DeleteRenderbuffers(1, &fDepth);
  fFbo = fColor = fDepth = 0;
}

// A size out of range is refused before anything is released, so the present framebuffer survives
// it. With a limit of 16384, 20000 x 100 is refused and 16384 x 100 goes on.
bool TOffscreenGLContext::Resize(int aWidth, int aHeight, std::string& bReason) {
  GLint maxSize = 0;
  fGL.GetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  if (aWidth <= 0 || aHeight <= 0 || aWidth > maxSize || aHeight > maxSize) {
    bReason = "picture size out of the renderer's range";
    return false;
  }
  ReleaseFramebuffer();
  fGL.GenFramebuffers(1, &fFbo);
  fGL.BindFramebuffer(GL_FRAMEBUFFER, fFbo);
  fGL.GenRenderbuffers(1, &fColor);
  fGL.BindRenderbuffer(GL_RENDERBUFFER, fColor);
  fGL.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, aWidth, aHeight);
  fGL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, fColor);
  fGL.GenRenderbuffers(1, &fDepth);
  fGL.BindRenderbuffer(GL_RENDERBUFFER, fDepth);
  // Depth and stencil share one renderbuffer, attached to both points at once; the stencil bits
  // are needed for shadows drawn by stencil volumes.
  fGL.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, aWidth, aHeight);
  fGL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, fDepth);
  if (fGL.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    bReason = "incomplete framebuffer";
    ReleaseFramebuffer();
    return false;
  }
  fWidth = aWidth;
  fHeight = aHeight;
  return true;
}

// Gives the renderer and the version joined by a bar. GetString returns null when it fails, as
// without a current context, and a question mark then stands in for that part.
std::string TOffscreenGLContext::Renderer() const {
  const GLubyte* r = fGL.GetString(GL_RENDERER);
  const GLubyte* v = fGL.GetString(GL_VERSION);
  return std::string(r ? reinterpret_cast<const char*>(r) : "?") + " | " + (v ? reinterpret_cast<const char*>(v) : "?");
}

}  // namespace tarvik::ui
