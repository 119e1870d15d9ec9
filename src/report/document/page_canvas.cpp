#include "report/document/page_canvas.h"

#include <string>

#include "util/text/encoding.h"

namespace tarvik {

void TDrawableTextCanvas::TextOut(int x, int y, std::string_view s, int a) {
  Sync();
  fT.TextOut(x, y, DrawableText(s), a);
}

TTextSize TDrawableTextCanvas::TextExtent(std::string_view s) {
  Sync();
  return fT.TextExtent(DrawableText(s));
}

}  // namespace tarvik
