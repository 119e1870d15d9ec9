#pragma once
// What the shading-object dialogs decide without a window: the parameter rows of each elementary shape kind (their
// captions, units, limits and decimals), the lines of the kind list with its section headings, the caption of the
// second colour, and the scene whose thin-object ratio an object's dialog shows and keeps.
#include <string>
#include <vector>

#include "shading/objects/shd_enums.h"
#include "util/text/units.h"

namespace tarvik {
class TShdObject;
class TShdScene;
}  // namespace tarvik

namespace tarvik::ui {

// Up to this many parameter rows, the most any kind has room for.
inline constexpr int kElemMaxParams = 20;
// The largest size a row in metres takes: no real shading object comes near it, and it keeps a typing slip from
// building a shape that cannot be drawn.
inline constexpr double kElemMaxSize = 10000.0;
// The most elements a count row builds (segments of a cable, posts of a handrail, arms of a pylon): what the shape
// builder makes at most.
inline constexpr double kElemMaxCount = 1000.0;

enum class tElemRowUnit { Metre, Degree, None };

struct TElemParamRow {
  std::string Key;  // caption key, looked up with the first letter upper-case
  tElemRowUnit Unit = tElemRowUnit::Metre;
  double Min = 0.0;  // both 0: no limits
  double Max = 0.0;
  int NDec = 2;
};

// The rows of a kind in parameter order (Param[1] first), as many as the kind's parameter count; for a kind outside
// the table, ten rows without a caption in metres. A size never takes a negative value and a count stays within
// what the shape is built with.
std::vector<TElemParamRow> ElemParamRows(tObjetElemType aKind);

// One line of the kind list: a section heading (Kind oeNone, its caption key in Key) or a kind (its display name
// is the kind's own).
struct TElemKindLine {
  tObjetElemType Kind = oeNone;
  std::string Key;
};
// Every kind from the triangle to the pylon, each section headed: 31 lines.
const std::vector<TElemKindLine>& ElemKindLines();
// The kind a pick of line aIndex chooses: a heading picks the first kind of its section; oeNone out of range.
tObjetElemType ElemKindOfLine(int aIndex);
// The line that shows aKind; -1 for none.
int ElemLineOfKind(tObjetElemType aKind);

// The caption key of the second colour button ("Roof", "Gables", "Trunk"), empty for a kind without one.
std::string ElemSecondColorKey(tObjetElemType aKind);

// The scene whose thin-object ratio the dialog of aObject shows and keeps: its own scene, or the scene of the
// building it is a part of; null for neither.
TShdScene* ThinRatioScene(const TShdObject& aObject);

}  // namespace tarvik::ui
