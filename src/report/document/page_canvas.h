#pragma once
// A report page is kept as a display list: every primitive drawn on it is recorded with the pen, brush and font it
// was drawn with, so that a page can be written again later (a table of contents filled in after the sections, page
// numbers added once the count is known) and replayed onto any canvas (a PDF page, a picture, a test record).
// Texts are measured by a measuring canvas shared by the pages of a document: the fonts of the device the pages
// are meant for, or fixed metrics when none is given.
#include "plot/engine/recording_canvas.h"

namespace tarvik {

using TPageCanvas = TRecordingCanvas;
using TPageItem = TRecordedPrimitive;

inline void ReplayPage(const TPageCanvas& aPage, TPlotCanvas& aTarget) { ReplayRecording(aPage, aTarget); }

}  // namespace tarvik
