#pragma once
// The 3D Studio files (and whatever else assimp reads) are read by assimp in a module loaded the first time such a
// file is imported (tarvik_assimp.so), so that the programs start without assimp and the libraries it brings (draco,
// minizip): hundreds of page faults and a few milliseconds at every start of every command, for a reader few runs
// use. Nothing here is assimp: this header is the whole contract between the program and the module, which holds
// no code of the program's own libraries.
#include <string>
#include <vector>

namespace tarvik {

// One mesh as the file holds it (no post-processing: faces, their order and their groups as stored).
struct TSceneFileMesh {
  std::vector<double> Vertices;       // x, y, z of each vertex
  std::vector<unsigned> FaceSizes;    // the number of corners of each face
  std::vector<unsigned> FaceIndices;  // the faces' vertex indices, face after face (not checked against Vertices)
  std::string MaterialName;           // empty when the mesh has no material or the material no name
};

struct TSceneFileNode {
  std::string Name;
  int Parent = -1;  // index in TSceneFile::Nodes, always before this node; -1 for the root
  // The node's own transform as the file's reader gives it: row i, column j; a point is a column vector (x' = T x).
  double Transform[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  std::vector<unsigned> Meshes;  // indices in TSceneFile::Meshes (not checked)
};

// The node tree depth first from the root, each node after its parent, at most kSceneFileMaxDepth levels below it.
struct TSceneFile {
  std::vector<TSceneFileNode> Nodes;
  std::vector<TSceneFileMesh> Meshes;
};
inline constexpr int kSceneFileMaxDepth = 256;

class TSceneFileReader {
 public:
  // Reads aPath (the caller has checked it is a regular file of a reasonable size); false with bError set when it
  // is no model the reader knows. May run on several threads at once.
  virtual bool Read(const std::string& aPath, TSceneFile& bScene, std::string& bError) const = 0;

 protected:
  ~TSceneFileReader() = default;
};

inline constexpr int kSceneFileReaderVersion = 1;
inline constexpr const char* kSceneFileModuleName = "tarvik_assimp.so";
inline constexpr const char* kSceneFileReaderEntryName = "TarvikSceneFileReader";
using TSceneFileReaderEntry = const TSceneFileReader* (*)(int aVersion);

// The reader of this program: linked in (the tests, benchmarks and fuzzers of the import), or loaded on first use.
// nullptr when the module is missing or cannot be loaded; bWhy then says what was tried and what failed.
const TSceneFileReader* SceneFileReader(std::string& bWhy);

}  // namespace tarvik
