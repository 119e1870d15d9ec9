#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "shading/import/ground_points.h"

namespace tarvik {
namespace {

// Three points far from the case's point, so that the case's point is the one nearest to the origin.
const std::string kOthers = "10;0;0\n0;10;0\n10;10;0\n";

std::unique_ptr<TShdGroundObject> Read(const std::string& text, TGroundPointsReport& report, TImportError& err,
                                       const std::string& name = "g.csv") {
  return ImportGroundPointsText(text, name, {}, {}, report, err);
}

TEST(GroundPoints, SeparatorsAndDecimalCommas) {
  struct Case {
    const char* line;
    double x, y, z;
  };
  const Case cases[] = {{"1;2;3", 1, 2, 3},         {"1,2,3", 1, 2, 3},           {"1 2 3", 1, 2, 3},
                        {"1    2  3", 1, 2, 3},     {"1\t2\t3", 1, 2, 3},         {"1.5, 2.5, 3.5", 1.5, 2.5, 3.5},
                        {"1,5;2,5;3,5", 1.5, 2.5, 3.5}, {"1;2;3;", 1, 2, 3},     {"\"1\";\"2\";\"3\"", 1, 2, 3},
                        {"1;2;3 # surveyed", 1, 2, 3}, {"1e0;0.2E1;30e-1", 1, 2, 3}};
  for (const Case& c : cases) {
    TGroundPointsReport report;
    TImportError err;
    const auto g = Read(std::string(c.line) + "\n" + kOthers, report, err);
    ASSERT_TRUE(g) << c.line << ": " << err.Text();
    EXPECT_EQ(report.IgnoredLines, 0) << c.line;
    EXPECT_EQ(g->NVertices(), 4) << c.line;
    EXPECT_DOUBLE_EQ(g->DOrigine.X, c.x) << c.line;
    EXPECT_DOUBLE_EQ(g->DOrigine.Y, c.y) << c.line;
    EXPECT_DOUBLE_EQ(g->DOrigine.Z, c.z) << c.line;
    EXPECT_EQ(report.MessageKey, "GroundImportSuccess") << c.line;
  }
}

TEST(GroundPoints, IgnoredAndSkippedLines) {
  TGroundPointsReport report;
  TImportError err;
  const auto g = Read(
      "X;Y;Z\n"          // header: ignored
      "# a comment\n"    // skipped, not counted
      "\n   \n"          // blank: not counted
      "1;2;3;4\n"        // four fields: ignored
      "1;;3\n"           // an empty field: ignored
      "N/A;2;3\n"        // not a number: ignored
      "1;2;3\n"
      "1;2;9\n" +        // same X Y: ignored, the first Z kept
          kOthers,
      report, err, "g.TXT");
  ASSERT_TRUE(g) << err.Text();
  EXPECT_EQ(report.IgnoredLines, 5);
  EXPECT_EQ(report.MessageKey, "GroundImportLinesIgnored");
  EXPECT_EQ(g->NVertices(), 4);
  EXPECT_DOUBLE_EQ(g->DOrigine.Z, 3.0);
  EXPECT_EQ(g->Source, tObjectSource::osGroundTxt);
  // Four points in general position: two triangles, both looking up.
  ASSERT_EQ(g->NFaces(), 2);
  for (const auto& f : g->Faces()) EXPECT_GT(f->NormalVect.z, 0.0f);
}

TEST(GroundPoints, FilesGivingNoGround) {
  struct Case {
    const char* name;
    std::string text;
    std::string key;
  };
  const Case cases[] = {
      {"no point", "a;b;c\nhello\n", "GroundImportWrongFormat"},
      {"three points", "0;0;0\n1;0;0\n0;1;0\n", "GroundImportNotEnoughPoints"},
      {"three points and a header", "x;y;z\n0;0;0\n1;0;0\n0;1;0\n", "GroundImportLinesIgnored"},
      {"points on one line", "0;0;0\n1;1;0\n2;2;1\n3;3;0\n", "GroundImportTriangulationFailed"},
  };
  for (const Case& c : cases) {
    TGroundPointsReport report;
    TImportError err;
    EXPECT_FALSE(Read(c.text, report, err)) << c.name;
    EXPECT_EQ(report.MessageKey, c.key) << c.name;
    EXPECT_EQ(err.File, "g.csv") << c.name;
  }
}

// Projected coordinates: the ground comes next to the origin, and the differences between points are those of
// the file, finer than singles hold at five million.
TEST(GroundPoints, FarCoordinatesKeepTheirCentimetres) {
  TGroundPointsReport report;
  TImportError err;
  const auto g = Read("600000.00;5000000.00;400.10\n600010.00;5000000.30;400.20\n"
                      "600000.00;5000010.70;400.30\n600010.00;5000010.00;400.40\n",
                      report, err);
  ASSERT_TRUE(g) << err.Text();
  EXPECT_EQ(g->DOrigine.X, 0.0);  // farther than 5 km: no origin kept
  const TVertexArray& v = g->Vertices();
  EXPECT_FLOAT_EQ(v[0].x, 0.0f);
  EXPECT_NEAR(v[1].y, 0.30, 1e-5);
  EXPECT_NEAR(v[2].y, 10.70, 1e-5);
  EXPECT_NEAR(v[3].z, 0.30, 1e-5);
}

TEST(GroundPoints, KeepsAtMostTheLimitOfDistinctPoints) {
  std::string text;
  text.reserve(600000 * 16);
  for (int i = 0; i < 600000; ++i) {
    // A jittered grid (no four points on one circle), distinct in X Y.
    const int cx = i % 1000, cy = i / 1000;
    const double jx = 0.1 * std::sin(i * 12.9898), jy = 0.1 * std::cos(i * 78.233);
    text += std::to_string(cx + jx) + ";" + std::to_string(cy + jy) + ";0\n";
  }
  TGroundPointsReport report;
  TImportError err;
  int asked = 0;
  const auto g = ImportGroundPointsText(text, "big.csv", {}, [&](int) { return ++asked, false; }, report, err);
  ASSERT_TRUE(g) << err.Text();
  EXPECT_EQ(report.KeptPoints, 499997);
  EXPECT_EQ(g->NVertices(), 499997);
  EXPECT_EQ(report.IgnoredLines, 600000 - 499997);
  EXPECT_EQ(asked, 1);
}

TEST(GroundPoints, SeparatorDetection) {
  EXPECT_EQ(DetectGroundSeparator("1,5;2,5;3,5"), ';');  // tie of ";" and "," (one comma taken for decimal)
  EXPECT_EQ(DetectGroundSeparator("1.5, 2.5, 3.5"), ',');  // spaces lose to any other separator
  EXPECT_EQ(DetectGroundSeparator("1 2 3"), ' ');
  EXPECT_EQ(DetectGroundSeparator("123"), ';');
}

}  // namespace
}  // namespace tarvik
