#pragma once
// The demo variant on the demo's four rows of sheds, for the pictures and the tests of the layout editor's later
// pages: its array made eight strings of 15 on eight inverters, its plane tilted as the rows (25 degrees), the rows'
// scene given to it as if read from its file, and its layout built on the rows, every module placed and attributed.
namespace tarvik {
class TVCalcul;
}

namespace tarvik::ui {

// False when the variant has no array or a step refuses (the variant then holds what was done).
bool PutDemoShedsLayout(TVCalcul& bVariant);

}  // namespace tarvik::ui
