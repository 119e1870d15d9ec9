/*
 * One macro list of OpenGL functions drives both the fields of the table and the code that fills
 * them. Here the list is expanded into typed pointers that start as null; the body of Load expands
 * it again, one lookup by name per row, so fields and lookups cannot drift apart. Drawing code
 * calls through the table instead of through linked GL symbols. Load therefore comes after a
 * context has been made current and before the first call through the table.
 */
#pragma once
// The OpenGL entry points the 3D view draws with (core profile 3.3), loaded by name from whichever context is
// current: the window's (through the toolkit) or a surfaceless one without any window (through EGL). One table
// serves both, so that the view and its pictures draw with the same code.
#include <functional>
#include <string>

#include <GL/gl.h>
#include <GL/glext.h>

namespace tarvik::ui {

// A plain table without ownership: it deletes no GL object and does not keep the resolver, and a
// copy of it copies addresses. After Load has returned true no field is null, which the scene
// renderer relies on, since it calls the pointers without testing them. After false the table is
// only partly filled: if glScissor is the first name not found, the rows from GetString to
// Viewport are set, Scissor is null and the rows after it keep what they held before, which is
// null in a fresh table.
struct TGLApi {
#define TARVIK_GL_FUNCTIONS(X)                                                                                   \
  X(decltype(&::glGetString), GetString, glGetString)                                                                  \
  X(decltype(&::glGetError), GetError, glGetError)                                                                     \
  X(decltype(&::glGetIntegerv), GetIntegerv, glGetIntegerv)                                                            \
  X(decltype(&::glEnable), Enable, glEnable)                                                                           \
  X(decltype(&::glDisable), Disable, glDisable)                                                                        \
  X(decltype(&::glViewport), Viewport, glViewport)                                                                     \
  X(decltype(&::glScissor), Scissor, glScissor)                                                                       \
  X(decltype(&::glClearColor), ClearColor, glClearColor)                                                               \
  X(decltype(&::glClear), Clear, glClear)                                                                              \
  X(decltype(&::glClearStencil), ClearStencil, glClearStencil)                                                         \
  X(decltype(&::glDepthFunc), DepthFunc, glDepthFunc)                                                                  \
  X(decltype(&::glDepthMask), DepthMask, glDepthMask)                                                                  \
  X(decltype(&::glColorMask), ColorMask, glColorMask)                                                                  \
  X(decltype(&::glStencilFunc), StencilFunc, glStencilFunc)                                                            \
  X(decltype(&::glStencilOp), StencilOp, glStencilOp)                                                                  \
  X(PFNGLSTENCILOPSEPARATEPROC, StencilOpSeparate, glStencilOpSeparate)                                          \
  X(decltype(&::glBlendFunc), BlendFunc, glBlendFunc)                                                                  \
  X(decltype(&::glPolygonOffset), PolygonOffset, glPolygonOffset)                                                      \
  X(decltype(&::glLineWidth), LineWidth, glLineWidth)                                                                  \
  X(decltype(&::glPixelStorei), PixelStorei, glPixelStorei)                                                            \
  X(decltype(&::glReadPixels), ReadPixels, glReadPixels)                                                               \
  X(decltype(&::glFinish), Finish, glFinish)                                                                           \
  X(decltype(&::glDrawArrays), DrawArrays, glDrawArrays)                                                               \
  X(decltype(&::glGenTextures), GenTextures, glGenTextures)                                                          \
  X(decltype(&::glBindTexture), BindTexture, glBindTexture)                                                          \
  X(decltype(&::glTexImage2D), TexImage2D, glTexImage2D)                                                             \
  X(decltype(&::glTexParameteri), TexParameteri, glTexParameteri)                                                    \
  X(decltype(&::glDeleteTextures), DeleteTextures, glDeleteTextures)                                                 \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture, glActiveTexture)                                                          \
  X(PFNGLGENBUFFERSPROC, GenBuffers, glGenBuffers)                                                               \
  X(PFNGLBINDBUFFERPROC, BindBuffer, glBindBuffer)                                                               \
  X(PFNGLBUFFERDATAPROC, BufferData, glBufferData)                                                               \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, glDeleteBuffers)                                                      \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays, glGenVertexArrays)                                                \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray, glBindVertexArray)                                                \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays, glDeleteVertexArrays)                                       \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, glVertexAttribPointer)                                    \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray, glEnableVertexAttribArray)                        \
  X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray, glDisableVertexAttribArray)                     \
  X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f, glVertexAttrib4f)                                                   \
  X(PFNGLVERTEXATTRIB3FPROC, VertexAttrib3f, glVertexAttrib3f)                                                   \
  X(PFNGLCREATESHADERPROC, CreateShader, glCreateShader)                                                         \
  X(PFNGLSHADERSOURCEPROC, ShaderSource, glShaderSource)                                                         \
  X(PFNGLCOMPILESHADERPROC, CompileShader, glCompileShader)                                                      \
  X(PFNGLGETSHADERIVPROC, GetShaderiv, glGetShaderiv)                                                            \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog, glGetShaderInfoLog)                                             \
  X(PFNGLDELETESHADERPROC, DeleteShader, glDeleteShader)                                                         \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram, glCreateProgram)                                                      \
  X(PFNGLATTACHSHADERPROC, AttachShader, glAttachShader)                                                         \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation, glBindAttribLocation)                                       \
  X(PFNGLLINKPROGRAMPROC, LinkProgram, glLinkProgram)                                                            \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv, glGetProgramiv)                                                         \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog, glGetProgramInfoLog)                                          \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram, glDeleteProgram)                                                      \
  X(PFNGLUSEPROGRAMPROC, UseProgram, glUseProgram)                                                               \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, glGetUniformLocation)                                       \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv, glUniformMatrix4fv)                                             \
  X(PFNGLUNIFORM4FPROC, Uniform4f, glUniform4f)                                                                  \
  X(PFNGLUNIFORM3FPROC, Uniform3f, glUniform3f)                                                                  \
  X(PFNGLUNIFORM1FPROC, Uniform1f, glUniform1f)                                                                  \
  X(PFNGLUNIFORM1IPROC, Uniform1i, glUniform1i)                                                                  \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers, glGenFramebuffers)                                                \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer, glBindFramebuffer)                                                \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers, glDeleteFramebuffers)                                       \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers, glGenRenderbuffers)                                             \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer, glBindRenderbuffer)                                             \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage, glRenderbufferStorage)                                    \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers, glDeleteRenderbuffers)                                    \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer, glFramebufferRenderbuffer)                        \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus, glCheckFramebufferStatus)

// Takes the three arguments the list passes but leaves symbol unused, since only the lookup needs
// it. The row of glEnable becomes decltype(&::glEnable) Enable = nullptr; in the struct. The
// initial null gives a table that was never loaded a defined content. This helper is undefined
// right after its use, while the list itself has to stay defined beyond the struct, because the
// body of Load expands it a second time.
#define TARVIK_GL_FIELD(type, name, symbol) type name = nullptr;
  // The fields come out here in row order. They are variables holding function pointers, not
  // member functions, so gl.Enable(GL_BLEND) is an indirect call without an object argument, and
  // it also works through a const TGLApi&, which is how the renderer uses the table.
  TARVIK_GL_FUNCTIONS(TARVIK_GL_FIELD)
#undef TARVIK_GL_FIELD

  // Every entry from aResolve (a function's address by its name); false, naming the first missing one, when one
  // is not there.
  bool Load(const std::function<void*(const char*)>& aResolve, std::string& bMissing);
};

}  // namespace tarvik::ui
