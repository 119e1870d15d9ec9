#pragma once
// Small COLLADA documents written by the import tests: a geometry of given positions and primitive groups, placed
// by nodes of the one visual scene.
#include <fstream>
#include <sstream>
#include <string>

namespace tarvik::test {

// A geometry whose positions are the numbers given (three a point) and whose primitive groups are given whole
// (their inputs name "#ID-v" for the positions).
inline std::string DaeGeometry(const std::string& id, const std::string& positions, const std::string& prims,
                               const std::string& pv = {}) {
  std::istringstream in(positions);
  std::string piece;
  int n = 0;
  while (in >> piece) ++n;
  return "<geometry id=\"" + id + "\"><mesh><source id=\"" + id + "-pos\"><float_array id=\"" + id +
         "-arr\" count=\"" + std::to_string(n) + "\">" + positions +
         "</float_array><technique_common><accessor source=\"#" + id + "-arr\" count=\"" + std::to_string(n / 3) +
         "\" stride=\"3\"/></technique_common></source><vertices id=\"" + id +
         "-v\"><input semantic=\"POSITION\" source=\"#" + id + "-pos\"/></vertices>\n" + prims + pv +
         "</mesh></geometry>\n";
}

// A triangles group of one input on the positions.
inline std::string DaeTriangles(const std::string& id, const std::string& p, const std::string& material = {}) {
  return "<triangles" + (material.empty() ? std::string() : " material=\"" + material + "\"") +
         "><input semantic=\"VERTEX\" source=\"#" + id + "-v\" offset=\"0\"/>\n<p>" + p + "</p></triangles>\n";
}

inline std::string DaeDocument(const std::string& asset, const std::string& libraries, const std::string& nodes) {
  return "<?xml version=\"1.0\"?>\n<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" "
         "version=\"1.4.1\">\n<asset>" + asset + "</asset>\n" + libraries +
         "<library_visual_scenes><visual_scene id=\"s\">\n" + nodes +
         "</visual_scene></library_visual_scenes>\n</COLLADA>\n";
}

inline void WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

}  // namespace tarvik::test
