#include <gtest/gtest.h>

#include <assimp/Exporter.hpp>
#include <assimp/scene.h>

#include <algorithm>
#include <fstream>

#include "../../common/temp_folder.h"
#include "shading/import/model_import.h"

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

}  // namespace
}  // namespace tarvik
