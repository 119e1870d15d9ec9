#include <gtest/gtest.h>

#include <assimp/Exporter.hpp>
#include <assimp/scene.h>

#include <algorithm>
#include <fstream>

#include "../../common/temp_folder.h"
#include "shading/import/model_import.h"
#include "shading/import/scene_file_reader.h"
#include "util/files/program_module.h"

namespace tarvik {
namespace {

// A node "Box" of two meshes (two materials): a floor triangle at z = 0 and a wall triangle up to z = 3, written by
// assimp's own 3D Studio exporter (which makes each mesh a mesh object "Box_N" and each material "NAME_N").
void Write3DS(const std::string& path) {
  aiScene scene;
  scene.mRootNode = new aiNode("root");
  aiNode* box = new aiNode("Box");
  scene.mRootNode->addChildren(1, &box);
  box->mNumMeshes = 2;
  box->mMeshes = new unsigned[2]{0, 1};
  scene.mNumMaterials = 2;
  scene.mMaterials = new aiMaterial*[2];
  const char* names[2] = {"Floor", "Wall"};
  for (unsigned m = 0; m < 2; ++m) {
    scene.mMaterials[m] = new aiMaterial();
    aiString n(names[m]);
    scene.mMaterials[m]->AddProperty(&n, AI_MATKEY_NAME);
  }
  const aiVector3D pts[2][3] = {{{1, 1, 0}, {2, 1, 0}, {1, 3, 0}}, {{1, 1, 0}, {2, 1, 0}, {2, 1, 3}}};
  scene.mNumMeshes = 2;
  scene.mMeshes = new aiMesh*[2];
  for (unsigned m = 0; m < 2; ++m) {
    aiMesh* mesh = new aiMesh();
    mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    mesh->mMaterialIndex = m;
    mesh->mNumVertices = 3;
    mesh->mVertices = new aiVector3D[3]{pts[m][0], pts[m][1], pts[m][2]};
    mesh->mNumFaces = 1;
    mesh->mFaces = new aiFace[1];
    mesh->mFaces[0].mNumIndices = 3;
    mesh->mFaces[0].mIndices = new unsigned[3]{0, 1, 2};
    scene.mMeshes[m] = mesh;
  }
  Assimp::Exporter exporter;
  ASSERT_EQ(exporter.Export(&scene, "3ds", path), AI_SUCCESS) << exporter.GetErrorString();
}

TEST(Import3DS, FaceGroupsBecomeObjectsInTheFilesFrame) {
  test::TTempFolder dir;
  const std::string path = dir.File("box.3DS");
  Write3DS(path);
  TModelImportResult r;
  TImportError err;
  ASSERT_TRUE(ImportModelFile(path, {}, {}, r, err)) << err.Text();
  ASSERT_EQ(r.Objects.size(), 2u);
  // The corner nearest to the origin on each axis is brought to it: x and y by -1, z already 0.
  EXPECT_FLOAT_EQ(float(r.Translation.X), -1.0f);
  EXPECT_FLOAT_EQ(float(r.Translation.Y), -1.0f);
  EXPECT_FLOAT_EQ(float(r.Translation.Z), 0.0f);
  std::vector<std::string> materials;
  for (const auto& o : r.Objects) {
    EXPECT_TRUE(o->Comment.starts_with("Box_")) << o->Comment;
    EXPECT_EQ(o->Source, tObjectSource::osAutoDesk3DS);
    EXPECT_EQ(o->NFaces(), 1);
    materials.push_back(o->MaterialName);
    float zMax = 0, yMax = 0;
    for (const TVector3f& v : o->Vertices()) zMax = std::max(zMax, v.z), yMax = std::max(yMax, v.y);
    if (o->MaterialName.starts_with("Wall")) {
      EXPECT_NEAR(zMax, 3.0f, 1e-5);  // Z stays up
      EXPECT_NEAR(yMax, 0.0f, 1e-5);
    } else {
      EXPECT_NEAR(zMax, 0.0f, 1e-5);
      EXPECT_NEAR(yMax, 2.0f, 1e-5);
    }
  }
  std::sort(materials.begin(), materials.end());
  EXPECT_EQ(materials, (std::vector<std::string>{"Floor_0", "Wall_1"}));
}

TEST(Import3DS, UnreadableFileGivesNothing) {
  test::TTempFolder dir;
  const std::string path = dir.File("bad.3ds");
  { std::ofstream(path) << "not a 3D Studio file"; }
  TModelImportResult r;
  TImportError err;
  EXPECT_FALSE(ImportModelFile(path, {}, {}, r, err));
  EXPECT_TRUE(r.Objects.empty());
  EXPECT_EQ(err.File, path);
  EXPECT_FALSE(err.Message.empty());
}

// The programs read these files through the module built beside them; this one links the same reader in. Both
// must hand over the same scene.
TEST(Import3DS, TheModuleReadsWhatTheLinkedReaderReads) {
  test::TTempFolder dir;
  const std::string path = dir.File("box.3ds");
  Write3DS(path);
  const TProgramModule m = LoadProgramModule(kSceneFileModuleName, kSceneFileReaderEntryName, "the 3D file module");
  ASSERT_NE(m.Entry, nullptr) << m.Why;
  const TSceneFileReader* fromModule = reinterpret_cast<TSceneFileReaderEntry>(m.Entry)(kSceneFileReaderVersion);
  ASSERT_NE(fromModule, nullptr);
  EXPECT_EQ(reinterpret_cast<TSceneFileReaderEntry>(m.Entry)(kSceneFileReaderVersion + 1), nullptr);
  std::string why;
  const TSceneFileReader* linked = SceneFileReader(why);
  ASSERT_NE(linked, nullptr) << why;
  ASSERT_NE(linked, fromModule);
  TSceneFile a, b;
  ASSERT_TRUE(fromModule->Read(path, a, why)) << why;
  ASSERT_TRUE(linked->Read(path, b, why)) << why;
  ASSERT_EQ(a.Nodes.size(), b.Nodes.size());
  ASSERT_EQ(a.Meshes.size(), b.Meshes.size());
  for (size_t i = 0; i < a.Nodes.size(); ++i) {
    EXPECT_EQ(a.Nodes[i].Name, b.Nodes[i].Name);
    EXPECT_EQ(a.Nodes[i].Parent, b.Nodes[i].Parent);
    EXPECT_EQ(a.Nodes[i].Meshes, b.Nodes[i].Meshes);
  }
  for (size_t i = 0; i < a.Meshes.size(); ++i) {
    EXPECT_EQ(a.Meshes[i].Vertices, b.Meshes[i].Vertices);
    EXPECT_EQ(a.Meshes[i].FaceIndices, b.Meshes[i].FaceIndices);
    EXPECT_EQ(a.Meshes[i].MaterialName, b.Meshes[i].MaterialName);
  }
  // Two triangles in all, each of 3 vertices.
  size_t vertices = 0;
  for (const TSceneFileMesh& mesh : a.Meshes) vertices += mesh.Vertices.size() / 3;
  EXPECT_EQ(vertices, 6u);
  EXPECT_FALSE(fromModule->Read(dir.File("missing.3ds"), a, why));
  EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// A reader of a made-up kind, to see the registry pick readers by extension.
class TCountingImporter : public IModelImporter {
 public:
  std::string GetDescription() const override { return "Counting"; }
  std::string GetExt() const override { return "cnt"; }
  bool LoadFromFile(const std::string&, const TModelImportSettings&, const TImportProgress&, TModelImportResult& r,
                    TImportError&) override {
    r.Objects.push_back(std::make_unique<TShdGenericObject>());
    return true;
  }
};

TEST(ModelImportServices, RegisterFindUnregister) {
  const int before = TModelImportServices::GetSupportedFileTypesCount();
  ASSERT_GE(before, 3);
  EXPECT_EQ(TModelImportServices::GetFileExt(0), "DAE");
  EXPECT_EQ(TModelImportServices::GetFileDescription(0), "Collada");
  EXPECT_EQ(TModelImportServices::GetFileExt(before), "");
  const int at = TModelImportServices::RegisterImporter(std::make_shared<TCountingImporter>());
  EXPECT_EQ(at, before);
  TModelImportResult r;
  TImportError err;
  // Extension in capitals, reader's in lower case.
  EXPECT_TRUE(ImportModelFile("/nowhere/model.CNT", {}, {}, r, err));
  EXPECT_EQ(r.Objects.size(), 1u);
  EXPECT_TRUE(IsModelFileExtension("x.Cnt"));
  TModelImportServices::UnregisterImporter(at);
  EXPECT_EQ(TModelImportServices::GetSupportedFileTypesCount(), before);
  // A reader registered again takes a number never given before; the position moves down, the number does not.
  const int again = TModelImportServices::RegisterImporter(std::make_shared<TCountingImporter>());
  const int second = TModelImportServices::RegisterImporter(std::make_shared<TCountingImporter>());
  const int firstId = TModelImportServices::GetImporterId(again);
  EXPECT_GE(firstId, before + 1);
  EXPECT_EQ(TModelImportServices::GetImporterId(second), firstId + 1);
  TModelImportServices::UnregisterImporter(again);
  EXPECT_EQ(TModelImportServices::GetImporterId(again), firstId + 1);
  EXPECT_EQ(TModelImportServices::GetImporterId(again + 1), -1);
  TModelImportServices::UnregisterImporter(again);
  EXPECT_EQ(TModelImportServices::GetSupportedFileTypesCount(), before);
  EXPECT_FALSE(ImportModelFile("/nowhere/model.cnt", {}, {}, r, err));
  EXPECT_TRUE(r.Objects.empty());
  EXPECT_NE(err.Message.find(".cnt"), std::string::npos);
  EXPECT_FALSE(IsModelFileExtension("model.obj"));
}

}  // namespace
}  // namespace tarvik
