/*
 * Expands the function list of the header into one lookup by name per row, stopping at the first
 * name that aResolve answers with null.
 */
#include "ui/view3d/gl_api.h"

namespace tarvik::ui {

bool TGLApi::Load(const std::function<void*(const char*)>& aResolve, std::string& bMissing) {
#define TARVIK_GL_LOAD(type, name, symbol)                     \
  name = reinterpret_cast<type>(aResolve(#symbol));            \
  if (name == nullptr) {                                       \
    bMissing = #symbol;                                        \
    return false;                                              \
  }
  TARVIK_GL_FUNCTIONS(TARVIK_GL_LOAD)
#undef TARVIK_GL_LOAD
  return true;
}

}  // namespace tarvik::ui
