#pragma once
// Pictures of a cell table: the table rendered at a resolution into an image (the image copy for the clipboard,
// as pixels) or into a PNG, BMP or JPEG file. The table's geometry and target are the same afterwards.
#include <string>

#include "plot/engine/canvas.h"
#include "util/core/error_rec.h"
#include "util/tables/cell_table.h"

namespace tarvik {

// The table as aWidth x aHeight screen pixels rendered at aDPI (96: that size), narrowed to the table and its
// margin.
tErrorRec RenderTableImage(TTableau& aTable, int aWidth, int aHeight, int aDPI, TPlotImage& out);
// The same written to a file whose extension chooses the format (.png, .bmp, .jpg); another one is an error.
tErrorRec SaveTablePicture(TTableau& aTable, const std::string& fileName, int aWidth, int aHeight, int aDPI);

}  // namespace tarvik
