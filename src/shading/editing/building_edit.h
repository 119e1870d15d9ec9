#pragma once
// The editor's file commands when it edits a building rather than a scene: the building's parts are the objects
// edited, so a new scene empties the building, a building read gives its parts, and a collection read gives only
// its elementary objects (a building holds shapes, never PV fields or other buildings).
#include <string>
#include <vector>

namespace tarvik {

class TShdBuildingObject;
class TShdObject;
class TShdObjectList;

// Every part removed; the building's simulation parameters then differ from its file.
void ClearBuildingParts(TShdBuildingObject& bBuilding);
// The parts of the building read moved over in their order, each with the next creation number of the edited
// building and the edited building as parent; the building read is left empty. Answers the parts added.
std::vector<TShdObject*> AddBuildingParts(TShdBuildingObject& bBuilding, TShdBuildingObject& bRead);
// Copies of the collection's elementary objects added in order, each with the next creation number; the other
// kinds are passed over. Answers the copies.
std::vector<TShdObject*> AddElementaryCopies(TShdBuildingObject& bBuilding, const TShdObjectList& aObjects);
// The file a building never saved is first proposed under: the project's file name with the extension "BLD"
// (the building's own name when it has one).
std::string ProposedBuildingFileName(const TShdBuildingObject& aBuilding, const std::string& aProjectFile);
// A save went through: the building matches its file.
void BuildingSaved(TShdBuildingObject& bBuilding);

}  // namespace tarvik
