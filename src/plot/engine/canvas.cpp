/*
 * Measures text through the device's own TextExtent; a zero width for a non-empty text is logged
 * but still returned, so callers must cope with it.
 */
#include "plot/engine/canvas.h"

#include <string>

#include "util/core/log.h"
#include "util/core/system_folders.h"
#include "util/text/number_format.h"

namespace tarvik {

int TPlotCanvas::TextWidth(std::string_view text) {
  const int width = TextExtent(text).Width;
  if (width == 0 && !text.empty())
    WriteLogMsg("Function returned zero. Font.Size = " + IntStr(Font.Size, 0) + " aText = " + std::string(text),
                ObjClassName(this), "TextWidth", ltErr);
  return width;
}

}  // namespace tarvik
