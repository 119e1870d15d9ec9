#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

#include "../../common/heap_count.h"
#include "../../common/temp_folder.h"
#include "common/test_paths.h"
#include "../../common/shipped_texts.h"
#include "../shading_log_capture.h"
#include "import_fixtures.h"
#include "shading/import/collada_model.h"
#include "shading/import/model_import.h"


namespace tarvik {
namespace {

using test::DaeDocument;
using test::DaeGeometry;
using test::DaeTriangles;

const std::string kTri = "0 0 0 1 0 0 0 1 0";

std::string OneNode(const std::string& transforms, const std::string& geometry = "g") {
  return "<node id=\"n\">" + transforms + "<instance_geometry url=\"#" + geometry + "\"/></node>\n";
}

std::string Geometries(const std::string& body) { return "<library_geometries>" + body + "</library_geometries>\n"; }

// The corners of a group in the file's order (the group stores each triangle's corners as 0, 2, 1).
std::vector<TGEVertex> FileCorners(const TGEMesh& g) {
  std::vector<TGEVertex> out;
  for (size_t k = 0; k < g.Vertices.size(); ++k) out.push_back(g.Vertices[k - k % 3 + (k % 3 == 0 ? 0 : 3 - k % 3)]);
  return out;
}
std::vector<TPoint3D> FilePositions(const TGEMesh& g) {
  std::vector<TPoint3D> out;
  for (const TGEVertex& v : FileCorners(g)) out.push_back(v.Pos);
  return out;
}

// Node transforms compose in document order, as column-vector matrices post-multiplied (COLLADA 1.4, 5.7).
TEST(ColladaModel, NodeTransformsComposeInDocumentOrder) {
  struct Case {
    const char* name;
    std::string transforms;
    TPoint3D in, out;
  };
  const Case cases[] = {
      {"rotate 90 about z", "<rotate>0 0 1 90</rotate>", {1, 0, 0}, {0, 1, 0}},
      {"two translates add", "<translate>1 2 3</translate><translate>10 0 0</translate>", {0, 0, 0}, {11, 2, 3}},
      // T R p: the rotation (written last) applies first.
      {"translate then rotate", "<translate>5 0 0</translate><rotate>0 0 1 90</rotate>", {1, 0, 0}, {5, 1, 0}},
      {"rotate then translate", "<rotate>0 0 1 90</rotate><translate>5 0 0</translate>", {1, 0, 0}, {0, 6, 0}},
      {"scale then matrix", "<scale>2 2 2</scale><matrix>1 0 0 10 0 1 0 0 0 0 1 0 0 0 0 1</matrix>", {1, 0, 0},
       {22, 0, 0}},
  };
  for (const Case& c : cases) {
    TDAEModel model;
    TImportError err;
    const std::string doc = DaeDocument("", Geometries(DaeGeometry("g", kTri, DaeTriangles("g", "0 1 2"))),
                                        OneNode(c.transforms));
    ASSERT_TRUE(model.LoadFromText(doc, "t.dae", err)) << c.name << ": " << err.Text();
    ASSERT_EQ(model.SceneRoots().size(), 1u);
    const TPoint3D p = model.SceneRoots()[0]->Transformation.Apply(c.in);
    EXPECT_NEAR(p.X, c.out.X, 1e-9) << c.name;
    EXPECT_NEAR(p.Y, c.out.Y, 1e-9) << c.name;
    EXPECT_NEAR(p.Z, c.out.Z, 1e-9) << c.name;
  }
}

TEST(ColladaModel, AssetUnitAndUpAxis) {
  TDAEModel model;
  TImportError err;
  // No contributor: the unit still counts.
  ASSERT_TRUE(model.LoadFromText(DaeDocument("<unit meter=\"0.0254\"/><up_axis>Y_UP</up_axis>", "", ""), "t.dae", err));
  EXPECT_DOUBLE_EQ(model.UnitScale, 0.0254);
  const TPoint3D up = model.UpAxis.Apply({0, 1, 0});
  EXPECT_NEAR(up.Z, 1.0, 1e-12);
  const TPoint3D towards = model.UpAxis.Apply({0, 0, 1});  // +Z of a Y-up document points at the viewer: -Y
  EXPECT_NEAR(towards.Y, -1.0, 1e-12);
  EXPECT_FALSE(model.IsSketchup);
}

// polylist of 4, 3 and 4 corners with two inputs: polygons start at 0, 4a and 7a of p.
TEST(ColladaModel, PolylistStartsEachPolygonAfterThePrevious) {
  const std::string pos = "0 0 0 1 0 0 1 1 0 0 1 0  5 0 0 6 0 0 5 1 0  0 0 9 1 0 9 1 1 9 0 1 9";
  const std::string prim =
      "<polylist count=\"3\"><input semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/>"
      "<input semantic=\"NORMAL\" source=\"#g-n\" offset=\"1\"/><vcount>4 3 4</vcount>"
      "<p>0 0 1 0 2 0 3 0  4 0 5 0 6 0  7 0 8 0 9 0 10 0</p></polylist>";
  TDAEModel model;
  TImportError err;
  ASSERT_TRUE(model.LoadFromText(DaeDocument("", Geometries(DaeGeometry("g", pos, prim)), ""), "t.dae", err))
      << err.Text();
  const std::vector<TPoint3D> t = FilePositions(model.Meshes()[0]->SubMeshes[0]);
  ASSERT_EQ(t.size(), 15u);  // 2 + 1 + 2 triangles
  // The triangle is the third group of corners, exactly the file's points 4, 5, 6 in order.
  EXPECT_EQ(t[6].X, 5.0);
  EXPECT_EQ(t[7].X, 6.0);
  EXPECT_EQ(t[8].Y, 1.0);
  for (size_t k = 9; k < 15; ++k) EXPECT_EQ(t[k].Z, 9.0);
}

// Which groups a mesh gives, and how many triangles each, by the kinds and inputs it holds.
TEST(ColladaModel, PrimitiveGroups) {
  const std::string in0 = "<input semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/>";
  struct Case {
    const char* name;
    std::string prims;
    std::vector<size_t> triangles;  // per group
  };
  const Case cases[] = {
      {"polygons win over triangles", "<triangles>" + in0 + "<p>0 1 2</p></triangles><polygons>" + in0 +
                                          "<p>0 1 2 3</p></polygons><polygons>" + in0 + "<p>0 1 2</p></polygons>",
       {2, 1}},
      {"lines only: no group", "<lines>" + in0 + "<p>0 1</p></lines>", {}},
      // Two inputs on one offset share the index: the stride of p is 1, not the count of inputs.
      {"inputs sharing an offset", "<triangles>" + in0 + "<input semantic=\"NORMAL\" source=\"#g-v\" offset=\"0\"/>"
                                   "<p>0 1 2 0 2 3</p></triangles>", {2}},
      {"a short last triangle is left out", "<triangles>" + in0 + "<p>0 1 2 0 2</p></triangles>", {1}},
  };
  for (const Case& c : cases) {
    TDAEModel model;
    TImportError err;
    ASSERT_TRUE(model.LoadFromText(
        DaeDocument("", Geometries(DaeGeometry("g", "0 0 0 1 0 0 1 1 0 0 1 0", c.prims)) +
                            Geometries(DaeGeometry("second", kTri, DaeTriangles("second", "0 1 2"))), ""),
        "t.dae", err)) << c.name << ": " << err.Text();
    ASSERT_EQ(model.Meshes().size(), 1u) << c.name;  // the second library is not read
    const auto& groups = model.Meshes()[0]->SubMeshes;
    ASSERT_EQ(groups.size(), c.triangles.size()) << c.name;
    for (size_t k = 0; k < groups.size(); ++k) EXPECT_EQ(groups[k].Vertices.size(), 3 * c.triangles[k]) << c.name;
  }
}

TEST(ColladaModel, DecimalCommasReadAsPoints) {
  auto firstTriangle = [](const std::string& pos) {
    TDAEModel model;
    TImportError err;
    EXPECT_TRUE(model.LoadFromText(
        DaeDocument("", Geometries(DaeGeometry("g", pos, DaeTriangles("g", "0 1 2"))), ""), "t.dae", err));
    return FilePositions(model.Meshes()[0]->SubMeshes[0]);
  };
  const auto a = firstTriangle("0,5 0 0 1,25 0 0 0 2,5 7");
  const auto b = firstTriangle("0.5 0 0 1.25 0 0 0 2.5 7");
  ASSERT_EQ(a.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(a[k].X, b[k].X);
    EXPECT_EQ(a[k].Y, b[k].Y);
  }
  EXPECT_EQ(a[1].X, 1.25);
}

// Images, the effects' ambient, diffuse and specular maps (an image through its sampler and surface, or a colour),
// and the material's colours and image file.
TEST(ColladaModel, ImagesEffectMapsAndMaterials) {
  test::TTempFolder dir;
  test::WriteTextFile(dir.File("Roof.png"), "not decoded");
  const std::string libs =
      "<library_images><image id=\"roof-img\" name=\"roofimage\"><init_from>file://tex/roof.png</init_from></image>"
      "<image id=\"wall-img\"><init_from>wall.jpg</init_from></image></library_images>"
      "<library_effects><effect id=\"roof-fx\"><profile_COMMON>"
      "<newparam sid=\"roof-surface\"><surface type=\"2D\"><init_from>roof-img</init_from></surface></newparam>"
      "<newparam sid=\"roof-sampler\"><sampler2D><source>roof-surface</source></sampler2D></newparam>"
      "<technique sid=\"common\"><blinn><ambient><color>0.1 0.2 0.3 1</color></ambient>"
      "<diffuse><texture texture=\"roof-sampler\" texcoord=\"UV\"/></diffuse>"
      "<specular><color>0.5 0.5 0.5 1</color></specular></blinn></technique></profile_COMMON></effect>"
      // No sampler of that name among two: the last sampler's image.
      "<effect id=\"wall-fx\"><profile_COMMON>"
      "<newparam sid=\"s1\"><surface type=\"2D\"><init_from>roof-img</init_from></surface></newparam>"
      "<newparam sid=\"s2\"><surface type=\"2D\"><init_from>wall-img</init_from></surface></newparam>"
      "<newparam sid=\"p1\"><sampler2D><source>s1</source></sampler2D></newparam>"
      "<newparam sid=\"p2\"><sampler2D><source>s2</source></sampler2D></newparam>"
      "<technique sid=\"common\"><lambert><diffuse><texture texture=\"unknown\"/></diffuse></lambert></technique>"
      "</profile_COMMON></effect>"
      "<effect id=\"paint-fx\"><profile_COMMON><technique sid=\"common\"><phong><diffuse><color>0 1 0 1</color>"
      "</diffuse></phong></technique></profile_COMMON></effect></library_effects>"
      "<library_materials><material id=\"roof\" name=\"Roof.png\"><instance_effect url=\"#roof-fx\"/></material>"
      "<material id=\"wall\" name=\"../Roof.png\"><instance_effect url=\"#wall-fx\"/></material>"
      "<material id=\"paint\" name=\"Paint\"><instance_effect url=\"#paint-fx\"/></material></library_materials>";
  TDAEModel model;
  TImportError err;
  ASSERT_TRUE(model.LoadFromText(DaeDocument("", libs, ""), dir.File("m.dae"), err)) << err.Text();
  ASSERT_EQ(model.Images().size(), 2u);
  EXPECT_EQ(model.Images()[0].FileName, "tex/roof.png");
  EXPECT_EQ(model.Images()[0].Name, "roofimage");
  ASSERT_EQ(model.Effects().size(), 3u);
  const TGEEffect& roof = model.Effects()[0];
  EXPECT_EQ(roof.Id, "#roof-fx");
  EXPECT_EQ(roof.Map(TGEPhongMapMode::Diffuse).Image, 0);
  EXPECT_EQ(roof.Map(TGEPhongMapMode::Diffuse).Color, (TAlphaColorF{1, 1, 1, 1}));
  EXPECT_EQ(roof.Map(TGEPhongMapMode::Ambient).Color, (TAlphaColorF{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_EQ(roof.Map(TGEPhongMapMode::Specular).Color, (TAlphaColorF{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(roof.Map(TGEPhongMapMode::Emission).Image, -1);
  EXPECT_EQ(model.Effects()[1].Map(TGEPhongMapMode::Diffuse).Image, 1);
  EXPECT_EQ(model.Effects()[1].Map(TGEPhongMapMode::Ambient).Color, (TAlphaColorF{0, 0, 0, 1}));
  ASSERT_EQ(model.Materials().size(), 3u);
  const TGEMaterial& m0 = model.Materials()[0];
  EXPECT_EQ(m0.Ambient, (TAlphaColorF{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_EQ(m0.Specular, (TAlphaColorF{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_FALSE(m0.HasDiffuse);  // a texture: the object keeps its own colour
  EXPECT_TRUE(m0.DiffuseMapFound);
  EXPECT_EQ(m0.DiffuseMap, dir.File("Roof.png"));
  // Only the file name is looked for in the document's folder, never above it.
  EXPECT_TRUE(model.Materials()[1].DiffuseMapFound);
  EXPECT_EQ(model.Materials()[1].DiffuseMap, dir.File("Roof.png"));
  const TGEMaterial& paint = model.Materials()[2];
  EXPECT_FALSE(paint.DiffuseMapFound);
  EXPECT_EQ(paint.DiffuseMap, "Paint");
  EXPECT_TRUE(paint.HasDiffuse);
  EXPECT_EQ(paint.Diffuse, 0x00FF00u);
  EXPECT_EQ(paint.DiffuseF, (TAlphaColorF{0, 1, 0, 1}));
}

// Normals and texture coordinates by corner: the file's where it gives them (by the group's offsets, or by the
// vertex index for those of the vertices element), the face's own normal elsewhere, v counted from the top.
TEST(ColladaModel, NormalsAndTextureCoordinatesByCorner) {
  const std::string pos = "0 0 0 1 0 0 1 1 0 0 1 0";
  auto source = [](const std::string& id, const std::string& nums, int stride) {
    std::istringstream in(nums);
    std::string piece;
    int n = 0;
    while (in >> piece) ++n;
    return "<source id=\"" + id + "\"><float_array count=\"" + std::to_string(n) + "\">" + nums +
           "</float_array><technique_common><accessor count=\"" + std::to_string(n / stride) + "\" stride=\"" +
           std::to_string(stride) + "\"/></technique_common></source>";
  };
  const std::string sources = source("g-n", "0 0 -1 0.6 0 0.8", 3) + source("g-t", "0.25 0.75 1 0", 2);
  const std::string in0 = "<input semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/>";
  const std::string inN = "<input semantic=\"NORMAL\" source=\"#g-n\" offset=\"1\"/>";
  const std::string inT = "<input semantic=\"TEXCOORD\" source=\"#g-t\" offset=\"2\" set=\"0\"/>";
  auto load = [&](const std::string& prims, TDAEModel& model, TImportError& err) {
    return model.LoadFromText(DaeDocument("", Geometries(DaeGeometry("g", pos, sources + prims)), ""), "t.dae", err);
  };
  {
    // Second triangle: its normal index 7 lies beyond the normals, so it gets the face's.
    TDAEModel model;
    TImportError err;
    ASSERT_TRUE(load("<triangles>" + in0 + inN + inT + "<p>0 0 0 1 1 1 2 0 0  0 7 1 2 7 1 3 7 1</p></triangles>", model,
                     err)) << err.Text();
    const std::vector<TGEVertex> c = FileCorners(model.Meshes()[0]->SubMeshes[0]);
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c[0].Nor.Z, -1.0);
    EXPECT_FLOAT_EQ(float(c[1].Nor.X), 0.6f);
    EXPECT_FLOAT_EQ(c[0].Tex.X, 0.25f);
    EXPECT_FLOAT_EQ(c[0].Tex.Y, 0.25f);
    EXPECT_FLOAT_EQ(c[1].Tex.Y, 1.0f);
    for (size_t k = 3; k < 6; ++k) EXPECT_NEAR(c[k].Nor.Z, 1.0, 1e-12) << k;  // counter-clockwise in x, y
  }
  {
    // A quad without normals nor coordinates: two triangles facing +Z, coordinates (0, 0).
    TDAEModel model;
    TImportError err;
    ASSERT_TRUE(load("<polygons>" + in0 + "<p>0 1 2 3</p></polygons>", model, err)) << err.Text();
    const std::vector<TGEVertex> c = FileCorners(model.Meshes()[0]->SubMeshes[0]);
    ASSERT_EQ(c.size(), 6u);
    for (size_t k = 0; k < 6; ++k) {
      EXPECT_NEAR(c[k].Nor.Z, 1.0, 1e-12) << k;
      EXPECT_EQ(c[k].Tex.X, 0.0f);
    }
  }
  {
    // Normals of the vertices element follow the vertex index.
    TDAEModel model;
    TImportError err;
    std::string doc = DaeDocument("", Geometries(DaeGeometry("g", pos, sources + "<triangles>" + in0 +
                                                            "<p>1 0 2</p></triangles>")), "");
    const std::string v = "<input semantic=\"POSITION\" source=\"#g-pos\"/>";
    doc.replace(doc.find(v), v.size(), v + "<input semantic=\"NORMAL\" source=\"#g-n\"/>");
    ASSERT_TRUE(model.LoadFromText(doc, "t.dae", err)) << err.Text();
    const std::vector<TGEVertex> c = FileCorners(model.Meshes()[0]->SubMeshes[0]);
    EXPECT_FLOAT_EQ(float(c[0].Nor.X), 0.6f);
    EXPECT_EQ(c[1].Nor.Z, -1.0);
    EXPECT_NEAR(c[2].Nor.Z, -1.0, 1e-12);  // vertex 2: no normal of the file, the face's (clockwise: -Z)
  }
  {
    TDAEModel model;
    TImportError err;
    EXPECT_FALSE(load("<triangles>" + in0 + inN + inT + "<p>0 0 0 1 1 5 2 0 0</p></triangles>", model, err));
    EXPECT_NE(err.Message.find("texture coordinates"), std::string::npos) << err.Text();
  }
}

// Two instances of one geometry with two bindings keep their own materials.
TEST(ColladaImport, BindMaterialPerInstance) {
  test::TTempFolder dir;
  const std::string libs =
      "<library_effects><effect id=\"re\"><profile_COMMON><technique sid=\"common\"><lambert><diffuse>"
      "<color>1 0 0 1</color></diffuse></lambert></technique></profile_COMMON></effect>"
      "<effect id=\"be\"><profile_COMMON><technique sid=\"x\"><phong><diffuse><color>0 0 1 1</color></diffuse>"
      "</phong></technique></profile_COMMON></effect></library_effects>"
      "<library_materials><material id=\"red\" name=\"Red\"><instance_effect url=\"#re\"/></material>"
      "<material id=\"blue\" name=\"Blue\"><instance_effect url=\"#be\"/></material></library_materials>" +
      Geometries(DaeGeometry("g", kTri, DaeTriangles("g", "0 1 2", "sym")));
  auto placed = [](const std::string& x, const std::string& target) {
    return "<node><translate>" + x + " 0 0</translate><instance_geometry url=\"#g\"><bind_material><technique_common>"
           "<instance_material symbol=\"sym\" target=\"#" + target + "\"/></technique_common></bind_material>"
           "</instance_geometry></node>";
  };
  const std::string path = dir.File("m.dae");
  test::WriteTextFile(path, DaeDocument("", libs, placed("0", "red") + placed("5", "blue")));
  TModelImportResult r;
  TImportError err;
  ASSERT_TRUE(ImportModelFile(path, {}, {}, r, err)) << err.Text();
  ASSERT_EQ(r.Objects.size(), 2u);
  EXPECT_EQ(r.Objects[0]->MaterialName, "Red");
  EXPECT_EQ(r.Objects[0]->ColorSurf, 0x0000FFu);
  EXPECT_EQ(r.Objects[1]->MaterialName, "Blue");
  EXPECT_EQ(r.Objects[1]->ColorSurf, 0xFF0000u);
  EXPECT_EQ(r.Objects[0]->Comment, "Object 1");
  EXPECT_EQ(r.Objects[1]->Comment, "Object 2");
  EXPECT_EQ(r.Objects[0]->Source, tObjectSource::osPVCollada);
}

// A material whose colour comes from a picture, or that has none, is drawn white; a group bound to a name that only
// a material id with "ID" after it matches (as SketchUp writes them, in any letters) takes that material.
TEST(ColladaImport, TexturedAndSketchupMaterials) {
  test::TTempFolder dir;
  const std::string libs =
      "<library_images><image id=\"img\"><init_from>brick.png</init_from></image></library_images>"
      "<library_effects><effect id=\"tex\"><profile_COMMON><newparam sid=\"s\"><surface type=\"2D\">"
      "<init_from>img</init_from></surface></newparam><newparam sid=\"s-sampler\"><sampler2D><source>s</source>"
      "</sampler2D></newparam><technique sid=\"c\"><lambert><diffuse><texture texture=\"s-sampler\"/></diffuse>"
      "</lambert></technique></profile_COMMON></effect>"
      "<effect id=\"green\"><profile_COMMON><technique sid=\"c\"><lambert><diffuse><color>0 1 0 1</color>"
      "</diffuse></lambert></technique></profile_COMMON></effect></library_effects>"
      "<library_materials><material id=\"brick\" name=\"Brick\"><instance_effect url=\"#tex\"/></material>"
      "<material id=\"grassID\" name=\"grass\"><instance_effect url=\"#green\"/></material></library_materials>" +
      Geometries(DaeGeometry("g", kTri, DaeTriangles("g", "0 1 2", "sym")));
  auto placed = [](const std::string& x, const std::string& target) {
    return "<node><translate>" + x + " 0 0</translate><instance_geometry url=\"#g\"><bind_material><technique_common>"
           "<instance_material symbol=\"sym\" target=\"#" + target + "\"/></technique_common></bind_material>"
           "</instance_geometry></node>";
  };
  const std::string path = dir.File("m.dae");
  test::WriteTextFile(path, DaeDocument("", libs, placed("0", "brick") + placed("5", "GRASS")));
  TModelImportResult r;
  TImportError err;
  ASSERT_TRUE(ImportModelFile(path, {}, {}, r, err)) << err.Text();
  ASSERT_EQ(r.Objects.size(), 2u);
  EXPECT_EQ(r.Objects[0]->MaterialName, "Brick");
  EXPECT_EQ(r.Objects[0]->ColorSurf, 0xFFFFFFu);
  EXPECT_EQ(r.Objects[1]->MaterialName, "grass");
  EXPECT_EQ(r.Objects[1]->ColorSurf, 0x00FF00u);
}

// The stages name the object read; a file that cannot be read is logged with the reader's message, and one that is
// missing is logged as such.
TEST(ColladaImport, ProgressCountsAndFailuresLogged) {
  test::TShippedTexts texts;
  test::TTempFolder dir;
  const std::string path = dir.File("two.dae");
  test::WriteTextFile(path, DaeDocument("", Geometries(DaeGeometry("g", kTri, DaeTriangles("g", "0 1 2"))),
                                        OneNode("") + "<node><translate>5 0 0</translate><instance_geometry url=\"#g\"/></node>"));
  std::vector<std::string> stages;
  TModelImportResult r;
  TImportError err;
  ASSERT_TRUE(ImportModelFile(path, {}, [&](double, const std::string& s) {
    stages.push_back(s);
    return false;
  }, r, err)) << err.Text();
  EXPECT_NE(std::find(stages.begin(), stages.end(), "Reading object 2 of the model ..."), stages.end())
      << ::testing::PrintToString(stages);
  shading_test::TLogCapture log("ColladaImportLog");
  const std::string missing = dir.File("none.dae");
  EXPECT_FALSE(ImportModelFile(missing, {}, {}, r, err));
  const std::string text = log.Text();
  EXPECT_NE(text.find(missing + " does not exist"), std::string::npos) << text;
  EXPECT_NE(text.find("Can not parse " + missing + "(" + err.Message + ")"), std::string::npos) << text;
}

// On each axis the bound nearest to zero is brought to zero, counted in whole units from the exact texts.
TEST(ColladaImport, AutomaticTranslation) {
  struct Case {
    std::string x0, x1;
    double expected;
  };
  const Case cases[] = {{"-1", "100", 1}, {"-100", "-2", 2}, {"3", "8", -3}, {"30e-1", "8", -3},
                        {"2600000.5", "2600010", -2600000}};
  test::TTempFolder dir;
  for (const Case& c : cases) {
    const std::string pos = c.x0 + " 0 0 " + c.x1 + " 0 0 " + c.x0 + " 1 0";
    const std::string path = dir.File("a.dae");
    test::WriteTextFile(path, DaeDocument("", Geometries(DaeGeometry("g", pos, DaeTriangles("g", "0 1 2"))),
                                          OneNode("")));
    TModelImportResult r;
    TImportError err;
    ASSERT_TRUE(ImportModelFile(path, {}, {}, r, err)) << err.Text();
    EXPECT_EQ(r.Translation.X, c.expected) << c.x0 << ".." << c.x1;
    EXPECT_EQ(r.Translation.Y, 0.0);
    ASSERT_EQ(r.Objects.size(), 1u);
    // The far-off half metre survives the translation.
    if (c.x0 == "2600000.5") {
      EXPECT_FLOAT_EQ(r.Objects[0]->Vertices()[0].x, 0.5f);
    }
  }
}

TEST(ColladaImport, RepeatsKeptOnce) {
  test::TTempFolder dir;
  const std::string path = dir.File("d.dae");
  // A triangle listed twice (once turned), and the geometry placed twice at one place and once elsewhere.
  test::WriteTextFile(path, DaeDocument("", Geometries(DaeGeometry("g", kTri, DaeTriangles("g", "0 1 2 1 2 0"))),
                                        OneNode("") + OneNode("") + OneNode("<translate>0 0 3</translate>")));
  TModelImportResult r;
  TImportError err;
  ASSERT_TRUE(ImportModelFile(path, {true}, {}, r, err)) << err.Text();
  ASSERT_EQ(r.Objects.size(), 2u);
  EXPECT_EQ(r.Objects[0]->NFaces(), 1);
  EXPECT_EQ(r.Objects[0]->Comment, "g");
  // Counter-clockwise seen from above: the face looks up.
  EXPECT_NEAR(r.Objects[0]->Faces()[0]->NormalVect.z, 1.0, 1e-6);
}

TEST(ColladaImport, UpAxisTurnsTheModel) {
  test::TTempFolder dir;
  const std::string path = dir.File("y.dae");
  test::WriteTextFile(path, DaeDocument("<up_axis>Y_UP</up_axis>",
                                        Geometries(DaeGeometry("g", "0 0 0 1 0 0 0 5 0", DaeTriangles("g", "0 1 2"))),
                                        OneNode("")));
  TModelImportResult r;
  TImportError err;
  ASSERT_TRUE(ImportModelFile(path, {}, {}, r, err)) << err.Text();
  ASSERT_EQ(r.Objects.size(), 1u);
  float zMax = 0;
  for (const TVector3f& v : r.Objects[0]->Vertices()) zMax = std::max(zMax, v.z);
  EXPECT_FLOAT_EQ(zMax, 5.0f);
}

TEST(ColladaImport, NodeOfAnotherDocumentInTheSameFolder) {
  test::TTempFolder dir;
  const std::string roof = DaeDocument(
      "", Geometries(DaeGeometry("rg", "0 0 0 2 0 0 0 2 0", DaeTriangles("rg", "0 1 2"))) +
              "<library_nodes><node id=\"roof\"><translate>0 0 4</translate><instance_geometry url=\"#rg\"/></node>"
              "</library_nodes>",
      "");
  test::WriteTextFile(dir.File("parts.dae"), roof);
  for (const std::string url : {"parts.dae#roof", "elsewhere/parts.dae#roof"}) {
    const std::string path = dir.File("main.dae");
    test::WriteTextFile(path, DaeDocument("", "", "<node><instance_node url=\"" + url + "\"/></node>"));
    TModelImportResult r;
    TImportError err;
    ASSERT_TRUE(ImportModelFile(path, {}, {}, r, err)) << url << ": " << err.Text();
    ASSERT_EQ(r.Objects.size(), 1u) << url;
    EXPECT_EQ(r.Translation.Z, -4.0) << url;  // the referenced node's own transform counted
  }
}

TEST(ColladaImport, FaultsNameFileAndLineAndKeepNothing) {
  test::TTempFolder dir;
  // a.dae and b.dae refer to one another.
  test::WriteTextFile(dir.File("a.dae"), DaeDocument("", "<library_nodes><node id=\"na\"><instance_node url=\"b.dae#nb\"/>"
                                                         "</node></library_nodes>", "<node><instance_node url=\"#na\"/></node>"));
  test::WriteTextFile(dir.File("b.dae"), DaeDocument("", "<library_nodes><node id=\"nb\"><instance_node url=\"a.dae#na\"/>"
                                                         "</node></library_nodes>", ""));
  struct Case {
    const char* name;
    std::string doc;  // empty: a.dae itself
    std::string at;   // the text the fault's line holds; empty when the fault has no line
    std::string says;
  };
  const std::string bad = Geometries(DaeGeometry("g", kTri, DaeTriangles("g", "0 1 3")));
  const std::string good = Geometries(DaeGeometry("g", kTri, DaeTriangles("g", "0 1 2")));
  const Case cases[] = {
      {"vertex index past the positions", DaeDocument("", bad, OneNode("")), "<p>0 1 3", "outside the positions"},
      {"unknown geometry", DaeDocument("", "", OneNode("", "nothing")), "#nothing", "#nothing"},
      {"node inside itself", DaeDocument("", "", "<node id=\"me\"><instance_node url=\"#me\"/></node>"), "",
       "contains itself"},
      {"missing document", DaeDocument("", "", "<node><instance_node url=\"gone.dae#x\"/></node>"), "gone.dae",
       "gone.dae#x"},
      {"not well-formed", "<COLLADA><asset>\n</COLLADA>", "</COLLADA>", ""},
      {"rotate of three numbers", DaeDocument("", good, OneNode("<rotate>0 0 1</rotate>")), "<rotate>", "4 numbers"},
      {"documents in a cycle", "", "", "leads back"},
      {"coordinates beyond reach",
       DaeDocument("", Geometries(DaeGeometry("g", "1e13 0 0 1 0 0 0 1 0", DaeTriangles("g", "0 1 2"))), OneNode("")),
       "", "beyond"},
      {"a scale to infinity",
       DaeDocument("", good, OneNode("<scale>1e300 1 1</scale><scale>1e300 1 1</scale>")), "", "no numbers"},
      {"nodes doubling forty times", [] {
         std::string lib = "<library_nodes><node id=\"n0\"/>";
         for (int i = 1; i <= 40; ++i)
           lib += "<node id=\"n" + std::to_string(i) + "\"><instance_node url=\"#n" + std::to_string(i - 1) +
                  "\"/><instance_node url=\"#n" + std::to_string(i - 1) + "\"/></node>";
         return DaeDocument("", lib + "</library_nodes>", "<node><instance_node url=\"#n40\"/></node>");
       }(), "", "more than"},
  };
  for (const Case& c : cases) {
    std::string path = dir.File("a.dae");
    if (!c.doc.empty()) {
      path = dir.File("bad.dae");
      test::WriteTextFile(path, c.doc);
    }
    TModelImportResult r;
    r.Objects.push_back(std::make_unique<TShdGenericObject>());
    TImportError err;
    EXPECT_FALSE(ImportModelFile(path, {}, {}, r, err)) << c.name;
    EXPECT_TRUE(r.Objects.empty()) << c.name;
    EXPECT_EQ(err.File, path) << c.name;
    if (!c.at.empty()) {
      const size_t at = c.doc.find(c.at);
      ASSERT_NE(at, std::string::npos) << c.name;
      EXPECT_EQ(err.Line, 1 + std::count(c.doc.begin(), c.doc.begin() + std::ptrdiff_t(at), '\n'))
          << c.name << ": " << err.Text();
    }
    EXPECT_NE(err.Text().find(c.says), std::string::npos) << c.name << ": " << err.Text();
  }
}

TEST(ColladaImport, TrackerExtension) {
  test::TTempFolder dir;
  const std::string pv =
      "<tracker_parameters><module_x_spacing>20</module_x_spacing><module_y_spacing>10</module_y_spacing>"
      "<tracker_type>single_axis_trackers</tracker_type><min_phi>-60</min_phi><max_phi>60</max_phi>"
      "<min_theta>0</min_theta><max_theta>0</max_theta><axis_vertices><v>1000 0 0</v><v>3000 0 0</v>"
      "</axis_vertices></tracker_parameters>";
  const std::string path = dir.File("t.pvc");
  test::WriteTextFile(
      path, DaeDocument("<unit meter=\"0.001\"/>",
                        Geometries(DaeGeometry("g", "1000 0 0 3000 0 0 1000 1000 0", DaeTriangles("g", "0 1 2"), pv)),
                        OneNode("<translate>0 500 0</translate>")));
  TModelImportResult r;
  TImportError err;
  ASSERT_TRUE(ImportModelFile(path, {}, {}, r, err)) << err.Text();
  ASSERT_EQ(r.Objects.size(), 1u);
  const TShdGenericObject& o = *r.Objects[0];
  EXPECT_TRUE(o.IsPV);
  EXPECT_EQ(o.FieldType, ftTrackTiltedAxis);
  EXPECT_DOUBLE_EQ(r.UnitScale, 0.001);
  EXPECT_NEAR(o.ModSpacingX, 0.02, 1e-12);
  EXPECT_NEAR(o.MinPhi, -60 * 0.01745329, 1e-12);
  // The axis went through the node's move and the automatic translation, as the vertices did.
  ASSERT_EQ(o.AxisVertices.size(), 2u);
  EXPECT_FLOAT_EQ(o.AxisVertices[0].x, 0.0f);
  EXPECT_FLOAT_EQ(o.AxisVertices[0].y, 0.0f);
  EXPECT_FLOAT_EQ(o.AxisVertices[1].x, 2000.0f);
  EXPECT_FLOAT_EQ(o.Vertices()[0].y, 0.0f);
}

TEST(ColladaModel, PVElements) {
  const std::string tracker = [](const std::string& type) {
    return "<tracker_parameters><tracker_type>" + type + "</tracker_type><min_phi>-45.5</min_phi><max_phi>45</max_phi>"
           "<min_theta>0</min_theta><max_theta>10</max_theta><axis_vertices><v>0 0 1</v><v>5 0 1</v><v>9 9 9</v>"
           "</axis_vertices></tracker_parameters>";
  }("single_axis_trackers");
  struct Case {
    const char* name;
    std::string pv;
    bool isPV;
    int32_t type;
    size_t axis;
    double spacingX;
  };
  const Case cases[] = {
      {"no PV element", "", false, ftHorizontal, 0, 0.02},
      {"frame in millimetres", "<frame_parameters><module_x_spacing>25</module_x_spacing></frame_parameters>", true,
       ftFixedPlane, 0, 0.025},
      {"frame and tracker: a frame", "<frame_parameters><module_x_spacing>30</module_x_spacing></frame_parameters>" +
                                         tracker, true, ftFixedPlane, 0, 0.03},
      {"tracker", tracker, true, ftTrackTiltedAxis, 3, 0.02},
      {"tracker type in other letters", [&] {
         std::string t = tracker;
         t.replace(t.find("single_axis_trackers"), 20, "Single_Axis_Trackers");
         return t;
       }(), true, ftHorizontal, 3, 0.02},
  };
  for (const Case& c : cases) {
    TDAEModel model;
    TImportError err;
    ASSERT_TRUE(model.LoadFromText(DaeDocument("<unit meter=\"0.001\"/>",
                                               Geometries(DaeGeometry("g", kTri, DaeTriangles("g", "0 1 2"), c.pv)), ""),
                                   "t.pvc", err)) << c.name << ": " << err.Text();
    const TDAEMesh& m = *model.Meshes()[0];
    EXPECT_EQ(m.IsPV, c.isPV) << c.name;
    EXPECT_EQ(m.FieldType, c.type) << c.name;
    EXPECT_EQ(m.AxisVertices.size(), c.axis) << c.name;
    EXPECT_NEAR(m.ModSpacingX, c.spacingX, 1e-12) << c.name;
    if (c.axis > 0) {
      EXPECT_EQ(m.MinPhi, -45.5) << c.name;
      EXPECT_EQ(m.MaxTheta, 10.0) << c.name;
    }
  }
  // A tracker without its limits is malformed.
  TDAEModel model;
  TImportError err;
  std::string noLimit = tracker;
  noLimit.erase(noLimit.find("<min_phi>"), std::string("<min_phi>-45.5</min_phi>").size());
  EXPECT_FALSE(model.LoadFromText(
      DaeDocument("", Geometries(DaeGeometry("g", kTri, DaeTriangles("g", "0 1 2"), noLimit)), ""), "t.pvc", err));
  EXPECT_NE(err.Message.find("min_phi"), std::string::npos) << err.Text();
}

// Number texts of far-off coordinates evaluated from their whole pieces: no single-precision loss, and a text that
// is no plain number refused.
TEST(ColladaModel, ExactNumberTexts) {
  std::string m, e;
  EXPECT_EQ(SplitExponent("-1.5e3", m, e), -1);
  EXPECT_EQ(m, "-1.5");
  EXPECT_EQ(e, "3");
  EXPECT_EQ(SplitExponent("e5", m, e), 1);  // an "e" in first place is no exponent
  EXPECT_EQ(m, "e5");
  EXPECT_EQ(e, "0");
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  for (const Case& c : {Case{"-12.5", -12.5}, Case{"3", 3.0}, Case{"1e3", 1000.0}, Case{"2600000.123", 2600000.123},
                        Case{"-0.25", -0.25}, Case{"1.5E-2", 0.015}, Case{".5", std::nullopt},
                        Case{"1.2.3", std::nullopt}, Case{"1.-2", std::nullopt}, Case{"x", std::nullopt},
                        Case{"99999999999999999999", std::nullopt}}) {
    const std::optional<double> v = ExactImportValue(c.text);
    ASSERT_EQ(v.has_value(), c.value.has_value()) << c.text;
    if (v) {
      EXPECT_NEAR(*v, *c.value, 1e-9 * std::max(1.0, std::fabs(*c.value))) << c.text;
    }
  }
}

// A tracker's axis moved by the model's whole-unit translation keeps the decimals the file wrote; only the first
// two points move, and a fixed frame is left alone.
TEST(ColladaModel, TrackingAxisTranslatedFromItsTexts) {
  TDAEMesh mesh;
  mesh.FieldType = ftTrackTiltedAxis;
  mesh.AxisVerticesStr = {"2600000.5 1200000.25 450", "2600010 1200000 451", "1 2 3"};
  mesh.AxisVertices = {{2600000.5, 1200000.25, 450}, {2600010, 1200000, 451}, {1, 2, 3}};
  const std::array<int64_t, 3> t{-2600000, -1200000, -450};
  TDAEMesh frame = mesh;
  frame.FieldType = ftFixedPlane;
  EXPECT_TRUE(mesh.TranslateTrackingAxis(t));
  EXPECT_EQ(mesh.AxisVertices[0].X, 0.5);
  EXPECT_EQ(mesh.AxisVertices[0].Y, 0.25);
  EXPECT_EQ(mesh.AxisVertices[0].Z, 0.0);
  EXPECT_EQ(mesh.AxisVertices[1].X, 10.0);
  EXPECT_EQ(mesh.AxisVertices[1].Z, 1.0);
  EXPECT_EQ(mesh.AxisVertices[2].X, 1.0);
  EXPECT_EQ(mesh.AxisVerticesStr[0], "2600000.5 1200000.25 450");
  EXPECT_TRUE(frame.TranslateTrackingAxis(t));
  EXPECT_EQ(frame.AxisVertices[0].X, 2600000.5);
  // The texts are kept as the file wrote them when a tracker is read.
  TDAEModel model;
  TImportError err;
  const std::string pv =
      "<tracker_parameters><tracker_type>single_axis_trackers</tracker_type><min_phi>0</min_phi><max_phi>0</max_phi>"
      "<min_theta>0</min_theta><max_theta>0</max_theta><axis_vertices><v>7.25 0 1</v></axis_vertices>"
      "</tracker_parameters>";
  ASSERT_TRUE(model.LoadFromText(DaeDocument("", Geometries(DaeGeometry("g", kTri, DaeTriangles("g", "0 1 2"), pv)), ""),
                                 "t.pvc", err))
      << err.Text();
  EXPECT_EQ(model.Meshes()[0]->AxisVerticesStr, std::vector<std::string>{"7.25 0 1"});
}

// A shed of projected coordinates, read through its group's corners: each corner keeps the text of its position (an
// exponent as written, a decimal comma made a point), the extents and the automatic translation come from those
// texts, and the faces keep the millimetres and the side the file shows as their front.
TEST(ColladaImport, FarOffShedFromTheTextsOfItsCorners) {
  const std::string path = std::string(TARVIK_TEST_DATA_DIR) + "/far_off_shed.dae";
  {
    TDAEModel model;
    TImportError err;
    ASSERT_TRUE(model.LoadFromFile(path, err)) << err.Text();
    const std::vector<TGEVertex> c = FileCorners(model.Meshes()[0]->SubMeshes[0]);
    ASSERT_EQ(c.size(), 9u);  // the roof's two triangles, then the wall's
    EXPECT_EQ(c[6].PosStr, "2600000.123;1.20000075e6;450.5");
    EXPECT_EQ(c[7].PosStr, "2600000.123;1200000.75;447.5");
    EXPECT_EQ(c[6].Pos.X, 2600000.123);
  }
  TModelImportResult r;
  TImportError err;
  ASSERT_TRUE(ImportModelFile(path, {}, {}, r, err)) << err.Text();
  EXPECT_EQ(r.Translation.X, -2600000.0);
  EXPECT_EQ(r.Translation.Y, -1200000.0);
  EXPECT_EQ(r.Translation.Z, -447.0);
  ASSERT_EQ(r.Objects.size(), 1u);
  const TShdGenericObject& o = *r.Objects[0];
  EXPECT_EQ(o.MaterialName, "roof");
  EXPECT_EQ(o.ColorSurf, 0x3333CCu);
  // The wall's foot, to the millimetre (a single before the translation would put it 2 mm off).
  EXPECT_TRUE(std::any_of(o.VerticesAbsolute().begin(), o.VerticesAbsolute().end(), [](const TVector3f& v) {
    return std::fabs(v.x - 0.123f) < 1e-4f && std::fabs(v.y - 0.75f) < 1e-4f && std::fabs(v.z - 0.5f) < 1e-4f;
  }));
  ASSERT_EQ(o.NFaces(), 2);
  int up = 0, south = 0;
  for (const auto& f : o.Faces()) {
    up += f->NormalVect.z > 0.99f;
    south += f->NormalVect.y < -0.99f;
  }
  EXPECT_EQ(up, 1);
  EXPECT_EQ(south, 1);
}

// A large mesh costs the import little more than the mesh it keeps: the model read goes before the faces are
// joined, the joining's own look-ups are a few bytes a face, and no face holds a sun state before it is projected. A surface of 20,000 triangles no two coplanar.
TEST(ColladaImport, LargeMeshCostsLittleMoreThanItKeeps) {
  if (!test::kHeapCounted) GTEST_SKIP() << "the heap is counted by the address sanitiser's allocator";
  constexpr int nx = 100, ny = 100;
  std::ostringstream pos, p;
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i) pos << i << ' ' << j << ' ' << 0.3 * std::sin(i * 0.1 + j * 0.07) << ' ';
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const int a = j * (nx + 1) + i, b = a + 1, c = a + nx + 1, d = c + 1;
      p << a << ' ' << b << ' ' << d << ' ' << a << ' ' << d << ' ' << c << ' ';
    }
  test::TTempFolder dir;
  const std::string path = dir.File("surface.dae");
  test::WriteTextFile(path, DaeDocument("", Geometries(DaeGeometry("g", pos.str(), DaeTriangles("g", p.str()))),
                                        OneNode("")));
  test::THeapCount heap;
  ASSERT_TRUE(heap.Counting());
  TModelImportResult r;
  TImportError err;
  ASSERT_TRUE(ImportModelFile(path, {}, {}, r, err)) << err.Text();
  ASSERT_EQ(r.Objects.size(), 1u);
  EXPECT_GT(r.Objects[0]->NFaces(), 10000);
  // No face holds a sun state before it is projected.
  EXPECT_TRUE(std::none_of(r.Objects[0]->Faces().begin(), r.Objects[0]->Faces().end(),
                           [](const auto& f) { return f->Sun.Made(); }));
  EXPECT_LT(double(heap.Peak()), 2.1 * double(heap.Held())) << "peak " << heap.Peak() << " bytes, kept " << heap.Held();
}

}  // namespace
}  // namespace tarvik
