#pragma once
// The small pictures of the scene's objects by their icon names (TObjPV::GetIconName: "Table", "Tracker", "Ground",
// "House", "Tree", ...), drawn at 16 pixels: the PV fields in the blue of modules, the grounds green, the shapes and
// buildings grey; with them those of the editor's trees (groups "Open", zones "PolyZone"/"RectZone"/"LassoZone", the
// category nodes "DefaultField"/"DefaultObj", "Check", "Sun"). One picture a name, made once; a name without its own
// picture gets a plain box.
#include <QIcon>

#include <string>

namespace tarvik::ui {

QIcon ShdObjectIcon(const std::string& aIconName);
// Whether the name has a picture of its own (not the plain box).
bool HasShdObjectIcon(const std::string& aIconName);
// The header picture of the shadow-casting column: a box and its shadow.
QIcon CastsShadowIcon();

}  // namespace tarvik::ui
