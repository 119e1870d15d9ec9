#pragma once
// The PV elements a ".pvc" document adds to a geometry's mesh: frame_parameters (a fixed-plane field) or
// tracker_parameters (trackers: their type, the angle limits in degrees and the axis), with the module spacings.
// Spacings are model units made metres by the document's unit; the axis stays in model units, so that it goes
// through the same transforms and scale as the mesh's vertices (collada_import.h).
#include <functional>
#include <string>

#include <pugixml.hpp>

namespace tarvik {

struct TDAEMesh;

// Fills the PV data of mesh from the mesh element; fail is called (and does not return) with the element at fault.
void ReadColladaPV(const pugi::xml_node& meshElement, double unitScale, TDAEMesh& mesh,
                   const std::function<void(const pugi::xml_node&, const std::string&)>& fail);

}  // namespace tarvik
