// The scene file reader on assimp: the module tarvik_assimp.so exports it; the programs that test, measure and fuzz
// the import link it in.
#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include "shading/import/scene_file_reader.h"

namespace tarvik {

namespace {

void Flatten(const aiScene& scene, const aiNode* node, int parent, int depth, TSceneFile& out) {
  if (node == nullptr || depth > kSceneFileMaxDepth) return;
  const int self = static_cast<int>(out.Nodes.size());
  TSceneFileNode& n = out.Nodes.emplace_back();
  n.Name = node->mName.length > 0 ? node->mName.C_Str() : "";
  n.Parent = parent;
  for (unsigned i = 0; i < 4; ++i)
    for (unsigned j = 0; j < 4; ++j) n.Transform[i][j] = node->mTransformation[i][j];
  n.Meshes.assign(node->mMeshes, node->mMeshes + node->mNumMeshes);
  for (unsigned i = 0; i < node->mNumChildren; ++i) Flatten(scene, node->mChildren[i], self, depth + 1, out);
}

TSceneFileMesh MeshOf(const aiScene& scene, const aiMesh& mesh) {
  TSceneFileMesh m;
  m.Vertices.reserve(3 * size_t(mesh.mNumVertices));
  for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
    m.Vertices.push_back(mesh.mVertices[v].x);
    m.Vertices.push_back(mesh.mVertices[v].y);
    m.Vertices.push_back(mesh.mVertices[v].z);
  }
  m.FaceSizes.reserve(mesh.mNumFaces);
  for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
    const aiFace& face = mesh.mFaces[f];
    m.FaceSizes.push_back(face.mNumIndices);
    m.FaceIndices.insert(m.FaceIndices.end(), face.mIndices, face.mIndices + face.mNumIndices);
  }
  if (mesh.mMaterialIndex < scene.mNumMaterials && scene.mMaterials[mesh.mMaterialIndex] != nullptr) {
    aiString name;
    if (scene.mMaterials[mesh.mMaterialIndex]->Get(AI_MATKEY_NAME, name) == AI_SUCCESS) m.MaterialName = name.C_Str();
  }
  return m;
}

class TAssimpSceneReader final : public TSceneFileReader {
 public:
  bool Read(const std::string& aPath, TSceneFile& bScene, std::string& bError) const override {
    // One importer per file: it holds the scene it read, and imports may run side by side.
    Assimp::Importer importer;
    // No post-processing: the faces, their order and their groups stay as the file holds them.
    const aiScene* scene = importer.ReadFile(aPath, 0);
    if (scene == nullptr || scene->mRootNode == nullptr) {
      bError = importer.GetErrorString();
      if (bError.empty()) bError = "the file holds no scene";
      return false;
    }
    bScene = {};
    Flatten(*scene, scene->mRootNode, -1, 0, bScene);
    bScene.Meshes.reserve(scene->mNumMeshes);
    for (unsigned k = 0; k < scene->mNumMeshes; ++k)
      bScene.Meshes.push_back(scene->mMeshes[k] != nullptr ? MeshOf(*scene, *scene->mMeshes[k]) : TSceneFileMesh{});
    return true;
  }
};

}  // namespace

}  // namespace tarvik

// The module's one visible symbol.
extern "C" __attribute__((visibility("default"))) const tarvik::TSceneFileReader* TarvikSceneFileReader(int aVersion) {
  static const tarvik::TAssimpSceneReader reader;
  return aVersion == tarvik::kSceneFileReaderVersion ? &reader : nullptr;
}
