#pragma once
// Draws one frame of the 3D view with the current OpenGL context: the nodes' batches (one vertex buffer per frame,
// a lit and an unlit shader), the lines of the surroundings (grid, axes, the sun's wedge), the sun's shadows by
// stencil volumes, and the pick pass (every element in its pick colour, nothing blended or lit) with its read-back
// of the square under the pointer.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shading/view/scene_nodes.h"
#include "shading/view/shadow_volume.h"
#include "ui/view3d/gl_api.h"

namespace tarvik::ui {

// A line set drawn unlit with the scene (the grid, the axes, the sun's wedge).
struct TGLFrameLines {
  TVector4f Color{0, 0, 0, 1};
  float Width = 1.0f;
  bool Strip = false;  // a line strip, else separate segments
  bool OnTop = false;  // drawn over everything (no depth test)
  uint16_t Pattern = 0;  // dashes: bit i lit for pixel i of each 16 along the line (0: solid)
  std::vector<TVector3f> Points;
  bool Smooth = false;  // anti-aliased: edges blended over what lies behind
};

// A handle that follows a vertex (a screen vertex of an edited object): a dot of Size pixels in its colour over a
// white rim 2 pixels wider, over everything; in a pick pass the dot alone, in its pick colour.
struct TGLFrameHandle {
  TVector3f World;
  TVector4f Color{0, 0, 0, 1};
  int Size = 12;
};

// Lines of an overlay layer in window pixels from its anchor (u rightwards, v upwards), drawn last. The views
// leave it empty: their one layer, the tooltip, is texts, painted by the widget in the toolkit's fonts.
struct TGLFrameOverlay {
  TVector3f Anchor{};
  int Dpi = 96;
  std::vector<TGLFrameLines> Lines;
};

struct TGLFrame {
  TViewCamera Camera;
  TVector4f Background{1, 1, 1, 1};
  std::vector<TNodeDrawList> Nodes;
  std::vector<TGLFrameLines> Lines;
  // The sun: its direction (towards it) lights the lit batches; the shadow volume, when active, casts its shadows.
  TVector3f SunDirection{0.3f, -0.5f, 0.8f};
  TVector4f Ambient{0.3f, 0.3f, 0.3f, 1};
  TVector4f Diffuse{0.9f, 0.9f, 0.9f, 1};
  TGLShadowVolume* Shadows = nullptr;
  bool Picking = false;
  std::vector<TGLFrameHandle> Handles;
  std::vector<TGLFrameOverlay> Overlays;
  // Direct drawing run with the context current in a visible frame: first, after the grids and axes, and last.
  std::function<void()> BeginRender, AfterGrids, EndRender;
};

class TGLSceneRenderer {
 public:
  // Compiles the shaders; false with the reason when the context cannot run them.
  bool Init(const TGLApi& aGL, std::string& bReason);
  void Release();
  // Draws the frame into the bound framebuffer (its size is the camera's).
  void Render(const TGLFrame& aFrame);
  // Leaves the context as a painter of the toolkit expects it: no program, buffer or vertex array bound, no depth,
  // stencil, blending or culling.
  void ResetState();
  // The colours of the (2 aR + 1)^2 pixels around window pixel (aX, aY from the top), bottom row first; pixels
  // outside the window stay white.
  std::vector<uint8_t> ReadSquare(int aX, int aY, int aR, int aHeight) const;
  // The whole frame, top row first, 4 bytes (RGBA) per pixel.
  std::vector<uint8_t> ReadFrame(int aWidth, int aHeight) const;
  // Reads a picture file into RGBA rows, bottom row first; false when it cannot (the quad is then drawn plain).
  using TPictureLoader = std::function<bool(const std::string& aFile, int& bWidth, int& bHeight,
                                            std::vector<uint8_t>& bRGBA)>;
  void SetPictureLoader(TPictureLoader aLoader) { fLoader = std::move(aLoader); }

 private:
  struct TProgram {
    GLuint Id = 0;
    GLint MVP = -1, Model = -1, LightDir = -1, Ambient = -1, Diffuse = -1, Lit = -1, PointSize = -1, Tint = -1,
          Dash = -1, Textured = -1, Tex = -1, Blend = -1;
  };
  bool Build(TProgram& bP, const char* aVertex, const char* aFragment, std::string& bReason);
  void DrawNodes(const TGLFrame& aFrame, const TProgram& aP, int aPass);
  void DrawLines(const TGLFrame& aFrame, const TProgram& aP, bool aOnTop);
  void DrawLineSet(const TProgram& aP, const TGLFrameLines& aLines);
  void DrawHandlesAndOverlays(const TGLFrame& aFrame, const TProgram& aP);
  // The volumes of one light of the frame's shadow volume counted into the stencil.
  void DrawShadowVolumes(const TGLFrame& aFrame, int aLight);
  void Upload(const void* aData, size_t aBytes);
  void SetMatrices(const TProgram& aP, const TMatrix4d& aViewProj, const TMatrix4d& aModel);

  // The texture of a picture file, loaded once (0: none can be).
  GLuint TextureOf(const std::string& aFile);

  const TGLApi* fGL = nullptr;
  TPictureLoader fLoader;
  std::map<std::string, GLuint> fTextures;
  TProgram fLit, fPick;
  GLuint fVao = 0, fVbo = 0;
};

}  // namespace tarvik::ui
