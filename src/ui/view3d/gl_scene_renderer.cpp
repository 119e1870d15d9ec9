/*
 * Draws a described frame with two shader programs: a lit one for the visible scene, and a flat
 * one for pick colours, shadow volumes and the darkening quadrilateral. Both read from one vertex
 * array and one vertex buffer, which is refilled before each draw, so only the latest upload is
 * ever in it. Init comes first and Release last, with the same context current; in between Render
 * draws a frame and ReadSquare or ReadFrame fetch its pixels. GL state is shared by the drawing
 * methods, so each puts back what the next one counts on.
 */
#include "ui/view3d/gl_scene_renderer.h"

#include "shading/view/screen_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tarvik::ui {

namespace {

// The first lets the vertex shaders set the point size through gl_PointSize. The second clamps
// depths to the near and far planes instead of clipping there, so that shadow volumes reaching
// past them stay whole for the stencil count.
constexpr GLenum kGlProgramPointSize = 0x8642;
constexpr GLenum kGlDepthClamp = 0x864F;
// Shadow volumes reach this far from their occluders (m): beyond any scene, clamped to the far plane.
constexpr float kShadowReach = 20000.0f;

// With uLit set the colour is scaled by ambient plus diffuse times d: ambient 0.2, diffuse 0.6 and
// d 0.5 give 0.5. Without it only uAmbient.a scales the colour, so callers keep that at 1. The
// picture coordinates come from gl_VertexID, which fits only quadrilaterals split in the order of
// View3DTriangles and drawn from vertex 0: vertex 4 is corner 2 and gets (1, 0).
const char* const kView3DVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec3 aNormal;
uniform mat4 uMVP;
uniform mat4 uModel;
uniform vec3 uLightDir;
uniform vec4 uAmbient;
uniform vec4 uDiffuse;
uniform int uLit;
uniform float uPointSize;
out vec4 vColor;
out vec2 vUV;
// A picture's quadrilateral comes as the triangles (0, 1, 2) and (0, 2, 3) of its corners.
const vec2 kUV[6] = vec2[6](vec2(0, 1), vec2(0, 0), vec2(1, 0), vec2(0, 1), vec2(1, 0), vec2(1, 1));
void main() {
  gl_Position = uMVP * vec4(aPos, 1.0);
  gl_PointSize = uPointSize;
  vUV = kUV[gl_VertexID % 6];
  if (uLit != 0) {
    vec3 n = normalize(mat3(uModel) * aNormal);
    // Faces are lit from either side: thin objects and PV tables show both.
    float d = abs(dot(n, normalize(uLightDir)));
    vColor = vec4(aColor.rgb * (uAmbient.rgb + uDiffuse.rgb * d), aColor.a);
  } else {
    vColor = vec4(aColor.rgb * uAmbient.a, aColor.a);
  }
}
)";

// Dashed lines (the fixed pipeline's stipple): the pattern's bit for the pixel's place along the window's diagonal.
const char* const kView3DFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUV;
uniform vec4 uTint;
uniform int uDash;
uniform int uTextured;
uniform int uBlend;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  if (uDash != 0) {
    int i = int(mod(floor(gl_FragCoord.x + gl_FragCoord.y), 16.0));
    if (((uDash >> i) & 1) == 0) discard;
  }
  vec4 c = vColor;
  if (uTextured != 0) c = vec4(texture(uTex, vUV).rgb * vColor.rgb, vColor.a);
  // Only what blends keeps its alpha: the frame stays opaque for whoever shows it.
  if (uBlend == 0) c.a = 1.0;
  fragColor = uTint.a > 0.0 ? uTint : c;
}
)";

// The pick pass: every element exactly in its pick colour, never interpolated.
const char* const kView3DPickVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uMVP;
uniform float uPointSize;
flat out vec4 vColor;
void main() {
  gl_Position = uMVP * vec4(aPos, 1.0);
  gl_PointSize = uPointSize;
  vColor = aColor;
}
)";

// The pick pass and the flat overlays: every fragment in the uniform colour when one is set, else in its vertex's
// colour. The nodes hand their pick colours as vertex colours, so no separate shader painting one uniform colour is
// made for picking (and a core profile has no gl_FragColor to write it to).
const char* const kView3DPickFragment = R"(#version 330 core
flat in vec4 vColor;
uniform vec4 uTint;
out vec4 fragColor;
void main() { fragColor = uTint.a > 0.0 ? uTint : vec4(vColor.rgb, 1.0); }
)";

// The order of the elements is kept: the matrices are column by column, with the translation in
// elements 12 to 14, as GL expects when asked not to transpose.
std::array<float, 16> View3DFloats(const TMatrix4d& m) {
  std::array<float, 16> f{};
  for (int k = 0; k < 16; ++k) f[static_cast<size_t>(k)] = static_cast<float>(m[static_cast<size_t>(k)]);
  return f;
}

// Quadrilaterals become two triangles each, for the core profile.
const TVertexDataDynArray& View3DTriangles(const TDrawBatch& b, TVertexDataDynArray& bScratch) {
  // The result refers either to the batch's own data or to bScratch, so it holds only until
  // bScratch is filled again.
  if (b.Primitive != TDrawPrimitive::dpQuads) return b.Data;
  bScratch.clear();
  bScratch.reserve(b.Data.size() / 4 * 6);
  // Corners that do not complete a quadrilateral are dropped: ten vertices give two
  // quadrilaterals, so twelve output vertices, and the last two are left out.
  for (size_t k = 0; k + 3 < b.Data.size(); k += 4)
    for (size_t i : {k, k + 1, k + 2, k, k + 2, k + 3}) bScratch.push_back(b.Data[i]);
  return bScratch;
}

// Quadrilaterals fall under the default, which is right only for data that has gone through
// View3DTriangles.
GLenum View3DMode(TDrawPrimitive p) {
  switch (p) {
    case TDrawPrimitive::dpLines:
      return GL_LINES;
    case TDrawPrimitive::dpPoints:
      return GL_POINTS;
    default:
      return GL_TRIANGLES;
  }
}

}  // namespace

// Compiles and links one program and looks up its uniforms. On failure bReason holds the GL log,
// cut to the size of the local buffer. A program that does not link keeps its Id in bP, from where
// Release deletes it.
bool TGLSceneRenderer::Build(TProgram& bP, const char* aVertex, const char* aFragment, std::string& bReason) {
  const TGLApi& gl = *fGL;
  // Gives 0 on failure, after deleting the shader, so the caller only has to clean up what it
  // compiled earlier.
  auto compile = [&](GLenum kind, const char* src) -> GLuint {
    const GLuint s = gl.CreateShader(kind);
    gl.ShaderSource(s, 1, &src, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[1024] = {};
      gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
      bReason = std::string("shader: ") + log;
      gl.DeleteShader(s);
      return 0;
    }
    return s;
  };
  const GLuint v = compile(GL_VERTEX_SHADER, aVertex);
  if (v == 0) return false;
  const GLuint f = compile(GL_FRAGMENT_SHADER, aFragment);
  if (f == 0) {
    gl.DeleteShader(v);
    return false;
  }
  bP.Id = gl.CreateProgram();
  gl.AttachShader(bP.Id, v);
  gl.AttachShader(bP.Id, f);
  gl.LinkProgram(bP.Id);
  // A shader attached to a program is only marked for deletion here and goes away together with
  // the program.
  gl.DeleteShader(v);
  gl.DeleteShader(f);
  GLint ok = 0;
  gl.GetProgramiv(bP.Id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl.GetProgramInfoLog(bP.Id, sizeof log, nullptr, log);
    bReason = std::string("program: ") + log;
    return false;
  }
  // A uniform the program does not have gets location -1. The pick program has just uMVP,
  // uPointSize and uTint of these, and the drawing methods shared by both programs tell by a
  // location below 0 which settings to leave out.
  bP.MVP = gl.GetUniformLocation(bP.Id, "uMVP");
  bP.Model = gl.GetUniformLocation(bP.Id, "uModel");
  bP.LightDir = gl.GetUniformLocation(bP.Id, "uLightDir");
  bP.Ambient = gl.GetUniformLocation(bP.Id, "uAmbient");
  bP.Diffuse = gl.GetUniformLocation(bP.Id, "uDiffuse");
  bP.Lit = gl.GetUniformLocation(bP.Id, "uLit");
  bP.PointSize = gl.GetUniformLocation(bP.Id, "uPointSize");
  bP.Tint = gl.GetUniformLocation(bP.Id, "uTint");
  bP.Dash = gl.GetUniformLocation(bP.Id, "uDash");
  bP.Textured = gl.GetUniformLocation(bP.Id, "uTextured");
  bP.Tex = gl.GetUniformLocation(bP.Id, "uTex");
  bP.Blend = gl.GetUniformLocation(bP.Id, "uBlend");
  return true;
}

// Keeps a pointer to aGL, so the table has to outlive the renderer's use of it. After false,
// Release still frees what had been made up to then.
bool TGLSceneRenderer::Init(const TGLApi& aGL, std::string& bReason) {
  fGL = &aGL;
  if (!Build(fLit, kView3DVertex, kView3DFragment, bReason) || !Build(fPick, kView3DPickVertex, kView3DPickFragment, bReason))
    return false;
  // A core profile does not draw without a vertex array object bound.
  aGL.GenVertexArrays(1, &fVao);
  aGL.GenBuffers(1, &fVbo);
  return true;
}

// Gives the picture's texture, loading it on first use, or 0 when there is none; the batch is then
// drawn in its plain colours.
GLuint TGLSceneRenderer::TextureOf(const std::string& aFile) {
  const auto it = fTextures.find(aFile);
  if (it != fTextures.end()) return it->second;
  GLuint id = 0;
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  // The buffer must hold four bytes per pixel, so 2 by 3 pixels need at least 24. The product
  // starts from size_t so that large pictures do not overflow int.
  if (fLoader && fLoader(aFile, w, h, rgba) && w > 0 && h > 0 && rgba.size() >= size_t(4) * w * h) {
    const TGLApi& gl = *fGL;
    gl.GenTextures(1, &id);
    gl.BindTexture(GL_TEXTURE_2D, id);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Only level 0 is uploaded. The default minifying filter reads mipmaps, and with it the
    // texture would count as incomplete.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  // A failed load is remembered as 0 too, so the loader is not asked for the same file in each
  // frame; Release forgets it.
  fTextures[aFile] = id;
  return id;
}

// Needs the context of Init current. Before Init, or when called a second time, it does nothing,
// because fGL is null; afterwards Init may be called again.
void TGLSceneRenderer::Release() {
  if (fGL == nullptr) return;
  for (const auto& [file, id] : fTextures)
    if (id != 0) fGL->DeleteTextures(1, &id);
  fTextures.clear();
  if (fLit.Id) fGL->DeleteProgram(fLit.Id);
  if (fPick.Id) fGL->DeleteProgram(fPick.Id);
  if (fVbo) fGL->DeleteBuffers(1, &fVbo);
  if (fVao) fGL->DeleteVertexArrays(1, &fVao);
  fLit = {};
  fPick = {};
  fVbo = fVao = 0;
  fGL = nullptr;
}

// Replaces the buffer's whole content. The attribute pointers refer to the buffer object and not
// to its old storage, so they stay valid.
void TGLSceneRenderer::Upload(const void* aData, size_t aBytes) {
  const TGLApi& gl = *fGL;
  gl.BindBuffer(GL_ARRAY_BUFFER, fVbo);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(aBytes), aData, GL_STREAM_DRAW);
}

// Uniforms go to the program in use, so aP must be the current one. The product is formed in
// double and narrowed only then, which keeps more precision for large coordinates than multiplying
// floats would.
void TGLSceneRenderer::SetMatrices(const TProgram& aP, const TMatrix4d& aViewProj, const TMatrix4d& aModel) {
  const auto mvp = View3DFloats(MultiplyMatrix4d(aViewProj, aModel));
  const auto model = View3DFloats(aModel);
  fGL->UniformMatrix4fv(aP.MVP, 1, GL_FALSE, mvp.data());
  if (aP.Model >= 0) fGL->UniformMatrix4fv(aP.Model, 1, GL_FALSE, model.data());
}

void TGLSceneRenderer::DrawNodes(const TGLFrame& aFrame, const TProgram& aP, int aPass) {
  // Pass 0: full light; 1: the ambient part (and every unlit batch); 2: the sun's part of the lit batches only;
  // 3: the batches drawn over everything, at full light, after the shadows (which would else light or darken the
  // scene through them). Passes 0 to 2 leave those out.
  const TGLApi& gl = *fGL;
  const TMatrix4d vp = aFrame.Camera.ViewProjection();
  TVertexDataDynArray scratch;
  for (const TNodeDrawList& n : aFrame.Nodes) {
    SetMatrices(aP, vp, n.Model);
    for (const TDrawBatch& b : n.Batches) {
      const bool lit = b.Lit && !aFrame.Picking;
      // Batches on top belong to pass 3 alone, and the others to passes 0 to 2.
      if (b.OnTop != (aPass == 3)) continue;
      if (aPass == 2 && !lit) continue;
      const TVertexDataDynArray& d = View3DTriangles(b, scratch);
      if (d.empty()) continue;
      if (aP.Lit >= 0) {
        gl.Uniform1i(aP.Lit, lit ? 1 : 0);
        // Passes 1 and 2 split the light of pass 0 in two, so that adding them gives the same sum
        // wherever no shadow lies. The fourth component stays 1, since unlit batches are scaled by
        // it.
        const TVector4f a = aPass == 2 ? TVector4f{0, 0, 0, 0} : aFrame.Ambient;
        const TVector4f df = aPass == 1 ? TVector4f{0, 0, 0, 0} : aFrame.Diffuse;
        gl.Uniform4f(aP.Ambient, a.x, a.y, a.z, 1.0f);
        gl.Uniform4f(aP.Diffuse, df.x, df.y, df.z, 1.0f);
      }
      gl.Uniform1f(aP.PointSize, b.Size);
      if (aP.Dash >= 0) gl.Uniform1i(aP.Dash, b.Dashed && !aFrame.Picking ? b.DashPattern : 0);
      // One size serves as the diameter of points and the width of lines; lines are kept at least
      // one pixel wide.
      if (b.Primitive == TDrawPrimitive::dpLines) gl.LineWidth(std::max(1.0f, b.Size));
      // Without the depth test GL does not write depth either, so these batches leave the scene's
      // depths as they were.
      if (b.OnTop) gl.Disable(GL_DEPTH_TEST);
      // Pass 2 runs inside the additive blending set up by Render. Setting another blend function
      // here, or switching blending off after the batch, would spoil it for the batches that
      // follow.
      const bool blend = b.Blend && !aFrame.Picking && aPass != 2;
      if (blend) {
        gl.Enable(GL_BLEND);
        gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      }
      if (aP.Blend >= 0) gl.Uniform1i(aP.Blend, blend ? 1 : 0);
      const GLuint tex = !aFrame.Picking && !b.Texture.empty() && aP.Textured >= 0 ? TextureOf(b.Texture) : 0;
      if (tex != 0) {
        gl.ActiveTexture(GL_TEXTURE0);
        gl.BindTexture(GL_TEXTURE_2D, tex);
        gl.Uniform1i(aP.Tex, 0);
        gl.Uniform1i(aP.Textured, 1);
      }
      Upload(d.data(), d.size() * sizeof(TVertexData));
      gl.DrawArrays(View3DMode(b.Primitive), 0, static_cast<GLsizei>(d.size()));
      // Back to 0 at once, or the next batch without a picture would be painted with this one.
      if (tex != 0) gl.Uniform1i(aP.Textured, 0);
      if (blend) gl.Disable(GL_BLEND);
      if (b.OnTop) gl.Enable(GL_DEPTH_TEST);
    }
  }
}

void TGLSceneRenderer::DrawLines(const TGLFrame& aFrame, const TProgram& aP, bool aOnTop) {
  const TGLApi& gl = *fGL;
  // The points are in world coordinates already, hence no model matrix.
  SetMatrices(aP, aFrame.Camera.ViewProjection(), IdentityMatrix4d());
  if (aP.Lit >= 0) {
    gl.Uniform1i(aP.Lit, 0);
    gl.Uniform4f(aP.Ambient, 1, 1, 1, 1);
  }
  for (const TGLFrameLines& l : aFrame.Lines)
    if (l.OnTop == aOnTop) DrawLineSet(aP, l);
  if (aP.Dash >= 0) gl.Uniform1i(aP.Dash, 0);
}

void TGLSceneRenderer::DrawLineSet(const TProgram& aP, const TGLFrameLines& aLines) {
  if (aLines.Points.size() < 2) return;
  const TGLApi& gl = *fGL;
  TVertexDataDynArray d;
  d.reserve(aLines.Points.size());
  // The normal is only a filler, as the lines are drawn unlit.
  for (const TVector3f& p : aLines.Points) d.push_back({aLines.Color, {0, 0, 1}, p});
  // A pattern of 0 means solid. With 0x00FF the pixels whose x + y leaves 0 to 7 when divided by
  // 16 are drawn, and those leaving 8 to 15 are discarded.
  if (aP.Dash >= 0) gl.Uniform1i(aP.Dash, aLines.Pattern);
  gl.LineWidth(std::max(1.0f, aLines.Width));
  Upload(d.data(), d.size() * sizeof(TVertexData));
  if (aLines.Smooth) {
    gl.Enable(GL_LINE_SMOOTH);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  // Five points give four segments as a strip, but two as separate lines, with the last point
  // unused.
  gl.DrawArrays(aLines.Strip ? GL_LINE_STRIP : GL_LINES, 0, static_cast<GLsizei>(d.size()));
  if (aLines.Smooth) {
    gl.Disable(GL_BLEND);
    gl.Disable(GL_LINE_SMOOTH);
  }
}

// Runs last in both kinds of frame, with the depth test off, so handles cover the scene and
// overlays cover the handles.
void TGLSceneRenderer::DrawHandlesAndOverlays(const TGLFrame& aFrame, const TProgram& aP) {
  const TGLApi& gl = *fGL;
  gl.Disable(GL_DEPTH_TEST);
  if (aP.Lit >= 0) {
    gl.Uniform1i(aP.Lit, 0);
    gl.Uniform4f(aP.Ambient, 1, 1, 1, 1);
  }
  if (aP.Dash >= 0) gl.Uniform1i(aP.Dash, 0);
  SetMatrices(aP, aFrame.Camera.ViewProjection(), IdentityMatrix4d());
  for (const TGLFrameHandle& h : aFrame.Handles) {
    const TVertexData rim{{1, 1, 1, 1}, {0, 0, 1}, h.World}, dot{h.Color, {0, 0, 1}, h.World};
    // The white rim, one pixel wide around the dot (size 8 inside size 10), is left out when
    // picking, where white stands for the background.
    if (!aFrame.Picking) {
      gl.Uniform1f(aP.PointSize, static_cast<float>(h.Size + 2));
      Upload(&rim, sizeof rim);
      gl.DrawArrays(GL_POINTS, 0, 1);
    }
    gl.Uniform1f(aP.PointSize, static_cast<float>(h.Size));
    Upload(&dot, sizeof dot);
    gl.DrawArrays(GL_POINTS, 0, 1);
  }
  for (const TGLFrameOverlay& o : aFrame.Overlays) {
    // The layer's matrix goes in as the model with an identity view-projection, so only the
    // window's size, and not where the camera looks, affects the overlay.
    SetMatrices(aP, IdentityMatrix4d(), TGL2DLayerMatrix(o.Anchor, o.Dpi, aFrame.Camera.Width, aFrame.Camera.Height));
    for (const TGLFrameLines& l : o.Lines) DrawLineSet(aP, l);
  }
  if (aP.Dash >= 0) gl.Uniform1i(aP.Dash, 0);
  gl.Enable(GL_DEPTH_TEST);
}

// Counts one light's volumes in the stencil buffer. Render has to prepare the masks, the depth
// function and the stencil test first, and aFrame.Shadows must not be null.
void TGLSceneRenderer::DrawShadowVolumes(const TGLFrame& aFrame, int aLight) {
  const TGLApi& gl = *fGL;
  TGLShadowVolume& v = *aFrame.Shadows;
  const TMatrix4d vp = aFrame.Camera.ViewProjection();
  gl.UseProgram(fPick.Id);
  gl.Uniform4f(fPick.Tint, 0, 0, 0, 1);
  gl.Uniform1f(fPick.PointSize, 1);
  // Volume vertices are bare positions, so the colour array is switched off and a constant takes
  // its place; left on, it would read the buffer with the node layout's stride.
  gl.DisableVertexAttribArray(1);
  gl.VertexAttrib4f(1, 0, 0, 0, 1);
  std::vector<TVector3f> tri;
  auto draw = [&](const std::vector<TVector3f>& aPoints) {
    gl.BindBuffer(GL_ARRAY_BUFFER, fVbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(aPoints.size() * sizeof(TVector3f)), aPoints.data(),
                  GL_STREAM_DRAW);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TVector3f), nullptr);
    gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(aPoints.size()));
  };
  // Nodes have no hidden state of their own: every node drawn is visible for the casting modes.
  const auto shown = [](const TGLShdObject&) { return true; };
  const int k = aLight;
  {
    for (const TNodeDrawList& n : aFrame.Nodes) {
      if (!n.CastsShadow || n.Node == nullptr) continue;
      bool capped = v.Capping == TGLShadowVolumeCapping::svcAlways;
      // With a list of occluders only the nodes found in it cast shadows, and each entry decides
      // about its own caps. With an empty list each casting node counts, capped only under
      // svcAlways.
      if (v.Occluders.size() > 0) {
        const int at = v.Occluders.IndexOfCaster(n.Node);
        if (at < 0) continue;
        const TGLShadowVolumeCaster& o = v.Occluders.Items()[static_cast<size_t>(at)];
        // The translation of the model matrix, which is the node's place in the world.
        const TVector3f place{static_cast<float>(n.Model[12]), static_cast<float>(n.Model[13]),
                              static_cast<float>(n.Model[14])};
        if (!v.OccluderTakesPart(o, aFrame.Camera.Position, place, shown)) continue;
        capped = v.OccluderCapped(o);
      }
      const TGLSilhouette& s = v.Silhouette(*n.Node, k, capped);
      // Seen only when Render leaves the colour mask open: light 0 gives (0, 0.1, 0) and light 2
      // gives (0.1, 0.1, 0).
      if (v.Has(TGLShadowVolumeOption::svoShowVolumes)) gl.Uniform4f(fPick.Tint, 0.05f * k, 0.1f, 0, 1);
      if (s.Indices.empty()) continue;
      const std::vector<TVector3f> q = SilhouetteSideQuadsFinite(s, kShadowReach);
      tri.clear();
      for (size_t i = 0; i + 3 < q.size(); i += 4)
        for (size_t j : {i, i + 1, i + 2, i, i + 2, i + 3}) tri.push_back(q[j]);
      SetMatrices(fPick, vp, n.Model);
      if (s.CapIndices.empty()) {
        // Depth-pass: counted where the volume's faces lie in front of what is seen.
        gl.StencilOpSeparate(GL_FRONT, GL_KEEP, GL_KEEP, GL_INCR_WRAP);
        // The wrapping operations make the order of the faces irrelevant: with eight stencil bits
        // a count of 0 goes down to 255 and back up to 0, where a clamped one would end at 1.
        gl.StencilOpSeparate(GL_BACK, GL_KEEP, GL_KEEP, GL_DECR_WRAP);
        draw(tri);
      } else {
        // Depth-fail on the closed volume: counted where its faces lie behind what is seen, right also with the
        // camera inside a shadow; the caps a little behind the occluder's own faces.
        gl.StencilOpSeparate(GL_BACK, GL_KEEP, GL_INCR_WRAP, GL_KEEP);
        gl.StencilOpSeparate(GL_FRONT, GL_KEEP, GL_DECR_WRAP, GL_KEEP);
        draw(tri);
        gl.Enable(GL_POLYGON_OFFSET_FILL);
        gl.PolygonOffset(1, 1);
        draw(SilhouetteCapsFinite(s, kShadowReach));
        gl.Disable(GL_POLYGON_OFFSET_FILL);
      }
    }
  }
  // Back to the node layout.
  gl.EnableVertexAttribArray(1);
  // Only location 0 had been pointed at the bare positions; the colour and normal pointers still
  // hold their node layout.
  gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TVertexData),
                         reinterpret_cast<const void*>(offsetof(TVertexData, Vertex)));
  // An alpha of 0 makes the shader use the vertex colours again.
  gl.Uniform4f(fPick.Tint, 0, 0, 0, 0);
}

// Draws the whole frame into the framebuffer that is bound. A picking frame stops after the flat
// pass, without grids, hooks or shadows.
void TGLSceneRenderer::Render(const TGLFrame& aFrame) {
  const TGLApi& gl = *fGL;
  const TViewCamera& c = aFrame.Camera;
  gl.Viewport(0, 0, c.Width, c.Height);
  const TVector4f bg = aFrame.Picking ? TVector4f{1, 1, 1, 1} : aFrame.Background;
  gl.ClearColor(bg.x, bg.y, bg.z, 1);
  gl.ClearStencil(0);
  // The masks apply to clearing too, so they have to be open before it.
  gl.DepthMask(GL_TRUE);
  gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (!aFrame.Picking && aFrame.BeginRender) aFrame.BeginRender();
  gl.Enable(GL_DEPTH_TEST);
  // Equal depths must pass, because the light passes draw the same surfaces a second time.
  gl.DepthFunc(GL_LEQUAL);
  gl.Disable(GL_BLEND);
  gl.Disable(GL_CULL_FACE);
  gl.Disable(GL_STENCIL_TEST);
  gl.Enable(kGlProgramPointSize);
  // Filled faces a little behind their own edges, so that the edges stay seen.
  gl.Enable(GL_POLYGON_OFFSET_FILL);
  gl.PolygonOffset(1, 1);
  gl.BindVertexArray(fVao);
  gl.BindBuffer(GL_ARRAY_BUFFER, fVbo);
  gl.EnableVertexAttribArray(0);
  gl.EnableVertexAttribArray(1);
  gl.EnableVertexAttribArray(2);
  gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TVertexData),
                         reinterpret_cast<const void*>(offsetof(TVertexData, Vertex)));
  gl.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(TVertexData),
                         reinterpret_cast<const void*>(offsetof(TVertexData, Color)));
  gl.VertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(TVertexData),
                         reinterpret_cast<const void*>(offsetof(TVertexData, Normal)));
  if (aFrame.Picking) {
    gl.UseProgram(fPick.Id);
    gl.Uniform4f(fPick.Tint, 0, 0, 0, 0);
    DrawNodes(aFrame, fPick, 0);
    DrawNodes(aFrame, fPick, 3);
    DrawHandlesAndOverlays(aFrame, fPick);
    // Waits until the drawing is complete, before the caller goes on to read pixels.
    gl.Finish();
    return;
  }
  gl.UseProgram(fLit.Id);
  gl.Uniform4f(fLit.Tint, 0, 0, 0, 0);
  gl.Uniform1i(fLit.Blend, 0);
  const TVector3f L = aFrame.SunDirection;
  gl.Uniform3f(fLit.LightDir, L.x, L.y, L.z);
  DrawLines(aFrame, fLit, false);
  if (aFrame.AfterGrids) {
    // The hook may leave its own program and arrays bound: the renderer's again after it.
    aFrame.AfterGrids();
    gl.BindVertexArray(fVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, fVbo);
    gl.UseProgram(fLit.Id);
  }
  const bool shadows = aFrame.Shadows != nullptr && aFrame.Shadows->Active &&
                       aFrame.Shadows->Mode != TGLShadowVolumeMode::svmOff && aFrame.Shadows->AnyLightShines();
  const bool accurate = shadows && aFrame.Shadows->Mode == TGLShadowVolumeMode::svmAccurate;
  // Accurate shadows start from the ambient part, and each light is added later. Otherwise the
  // scene is fully lit here and darkened afterwards where shadows fall.
  DrawNodes(aFrame, fLit, accurate ? 1 : 0);
  if (shadows) {
    const TGLShadowVolume& sv = *aFrame.Shadows;
    // The scene's box bounds every light's scissor when the volume asks for it.
    TAABB world{};
    const bool hasWorld = sv.Has(TGLShadowVolumeOption::svoWorldScissorClip) && ShadowWorldBox(aFrame.Nodes, world);
    gl.Enable(GL_STENCIL_TEST);
    // Light by light: its volumes counted in the stencil, then its light added (or the shadow darkened) where the
    // count is 0, within the window rectangle its shadows can reach.
    for (int k = 0; k < static_cast<int>(sv.Lights.size()); ++k) {
      const TGLShadowVolumeLight& light = sv.Lights[static_cast<size_t>(k)];
      if (!light.Shines()) continue;
      TScissorRect rect;
      // When no rectangle is wanted, or SetupScissor gives none, the test is switched off, so that
      // the rectangle of the light before does not linger.
      if ((hasWorld || sv.Has(TGLShadowVolumeOption::svoScissorClips)) &&
          light.SetupScissor(c, hasWorld ? &world : nullptr, rect)) {
        gl.Enable(GL_SCISSOR_TEST);
        gl.Scissor(rect.X, rect.Y, rect.Width, rect.Height);
      } else {
        gl.Disable(GL_SCISSOR_TEST);
      }
      // Stencil counting: entering a volume adds one, leaving it takes one away; lit where the count is 0.
      gl.Clear(GL_STENCIL_BUFFER_BIT);
      gl.Enable(kGlDepthClamp);
      // The volumes are compared with the scene's depths but must not change them, as the light
      // pass and the next light's volumes need them.
      gl.DepthMask(GL_FALSE);
      gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      gl.Disable(GL_POLYGON_OFFSET_FILL);
      gl.DepthFunc(GL_LESS);
      gl.StencilFunc(GL_ALWAYS, 0, 0xFF);
      // Shown volumes: drawn faintly in a colour per light, over the scene.
      const bool showVolumes = sv.Has(TGLShadowVolumeOption::svoShowVolumes);
      if (showVolumes) {
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl.Enable(GL_BLEND);
        gl.BlendFunc(GL_SRC_ALPHA, GL_ONE);
      }
      DrawShadowVolumes(aFrame, k);
      if (showVolumes) gl.Disable(GL_BLEND);
      gl.Disable(kGlDepthClamp);
      gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      // From here on the count is only read, so overlapping faces see the same value.
      gl.StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
      gl.Enable(GL_BLEND);
      if (accurate) {
        gl.UseProgram(fLit.Id);
        const TVector3f d = DirectionTowardsLight(*light.LightSource);
        gl.Uniform3f(fLit.LightDir, d.x, d.y, d.z);
        // The same offset as in the first pass, or the depths would not match and the faces would
        // fail the test.
        gl.Enable(GL_POLYGON_OFFSET_FILL);
        gl.StencilFunc(GL_EQUAL, 0, 0xFF);
        gl.DepthFunc(GL_LEQUAL);
        // Adds to what is there: a pixel at 0.2 from the ambient pass that receives 0.3 from this
        // light ends at 0.5, and a shadowed one stays at 0.2.
        gl.BlendFunc(GL_ONE, GL_ONE);
        DrawNodes(aFrame, fLit, 2);
      } else {
        // Darkening: the shadowed pixels covered with the darkening colour, by its alpha.
        const TVector4f dc = sv.DarkeningColor;
        gl.StencilFunc(GL_NOTEQUAL, 0, 0xFF);
        gl.Disable(GL_DEPTH_TEST);
        gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl.UseProgram(fPick.Id);
        const TVertexData quad[6] = {{dc, {}, {-1, -1, 0}}, {dc, {}, {1, -1, 0}}, {dc, {}, {1, 1, 0}},
                                     {dc, {}, {-1, -1, 0}}, {dc, {}, {1, 1, 0}},  {dc, {}, {-1, 1, 0}}};
        SetMatrices(fPick, IdentityMatrix4d(), IdentityMatrix4d());
        // A tint alpha of exactly 0 would make the shader fall back to the opaque vertex colour
        // and cover the shadows fully, so a tiny alpha stands in for it.
        gl.Uniform4f(fPick.Tint, dc.x, dc.y, dc.z, dc.w > 0 ? dc.w : 1e-6f);
        Upload(quad, sizeof quad);
        gl.DrawArrays(GL_TRIANGLES, 0, 6);
        gl.Uniform4f(fPick.Tint, 0, 0, 0, 0);
        gl.Enable(GL_DEPTH_TEST);
      }
      gl.Disable(GL_BLEND);
    }
    gl.Disable(GL_SCISSOR_TEST);
    gl.Disable(GL_STENCIL_TEST);
    gl.DepthMask(GL_TRUE);
    gl.DepthFunc(GL_LEQUAL);
    gl.UseProgram(fLit.Id);
    // The accurate mode has left the last light's direction in the uniform, and the batches on top
    // are lit by the sun again.
    gl.Uniform3f(fLit.LightDir, L.x, L.y, L.z);
  }
  DrawNodes(aFrame, fLit, 3);
  gl.Disable(GL_DEPTH_TEST);
  DrawLines(aFrame, fLit, true);
  gl.Enable(GL_DEPTH_TEST);
  DrawHandlesAndOverlays(aFrame, fLit);
  if (aFrame.EndRender) aFrame.EndRender();
  gl.Finish();
}

// Unbinds the renderer's objects and opens the masks, so that other drawing in the same context,
// its clearing included, is not held back by them.
void TGLSceneRenderer::ResetState() {
  const TGLApi& gl = *fGL;
  gl.UseProgram(0);
  gl.BindVertexArray(0);
  gl.BindBuffer(GL_ARRAY_BUFFER, 0);
  gl.Disable(GL_DEPTH_TEST);
  gl.Disable(GL_STENCIL_TEST);
  gl.Disable(GL_SCISSOR_TEST);
  gl.Disable(GL_BLEND);
  gl.Disable(GL_CULL_FACE);
  gl.Disable(GL_POLYGON_OFFSET_FILL);
  gl.DepthMask(GL_TRUE);
  gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Gives the pixels within aR of (aX, aY), with aY counted from the top, as three bytes each and
// the bottom row first. A radius of 2 gives 5 by 5 pixels, 75 bytes.
std::vector<uint8_t> TGLSceneRenderer::ReadSquare(int aX, int aY, int aR, int aHeight) const {
  const int side = 2 * aR + 1;
  std::vector<uint8_t> b(static_cast<size_t>(3 * side * side), 255);
  fGL->PixelStorei(GL_PACK_ALIGNMENT, 1);
  // Row by row, clipped to the window: what lies outside stays white (the background's id, never an element's).
  GLint vp[4] = {0, 0, 0, 0};
  fGL->GetIntegerv(GL_VIEWPORT, vp);
  // GL counts rows from the bottom: with height 100, aY 10 and aR 2 the rows 88 to 92 are read.
  const int x0 = aX - aR, y0 = aHeight - aY - aR;
  for (int r = 0; r < side; ++r) {
    const int y = y0 + r;
    if (y < 0 || y >= vp[3]) continue;
    const int xa = std::max(0, x0), xb = std::min(vp[2] - 1, x0 + side - 1);
    if (xa > xb) continue;
    // The target skips the clipped columns: with aX 1 and aR 2, x0 is -1, so four pixels go to
    // columns 1 to 4 and column 0 stays white.
    fGL->ReadPixels(xa, y, xb - xa + 1, 1, GL_RGB, GL_UNSIGNED_BYTE, &b[static_cast<size_t>(3 * (r * side + xa - x0))]);
  }
  return b;
}

std::vector<uint8_t> TGLSceneRenderer::ReadFrame(int aWidth, int aHeight) const {
  std::vector<uint8_t> b(static_cast<size_t>(4) * aWidth * aHeight);
  // The rows must follow each other without padding, because the flip below steps by exactly four
  // bytes per pixel.
  fGL->PixelStorei(GL_PACK_ALIGNMENT, 1);
  fGL->ReadPixels(0, 0, aWidth, aHeight, GL_RGBA, GL_UNSIGNED_BYTE, b.data());
  // Rows from the top, as pictures run.
  const size_t row = static_cast<size_t>(4) * aWidth;
  std::vector<uint8_t> t(b.size());
  // GL delivers the bottom row first, so with three rows the picture's row 0 is taken from row 2.
  for (int y = 0; y < aHeight; ++y)
    std::copy_n(&b[row * (aHeight - 1 - y)], row, &t[row * y]);
  return t;
}

}  // namespace tarvik::ui
