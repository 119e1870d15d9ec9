#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "shading/import/ground_points.h"
#include "util/core/texts.h"
#include "util/text/separated_fields.h"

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
                        {"1;2;3 # surveyed", 1, 2, 3}, {"1e0;0.2E1;30e-1", 1, 2, 3}, {"1 2 3,5", 1, 2, 3.5}};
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
      "1e10;2;3\n"       // beyond any survey: ignored
      "1;2;3\n"
      "1;2;9\n" +        // same X Y: ignored, the first Z kept
          kOthers,
      report, err, "g.TXT");
  ASSERT_TRUE(g) << err.Text();
  EXPECT_EQ(report.IgnoredLines, 6);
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

// A cloud on one line gives no triangle: it is refused before the meshing (which starts at half the progress),
// whatever its size; a single point off the line by a centimetre makes it a ground again.
TEST(GroundPoints, PointsOnOneLineAreRefusedBeforeMeshing) {
  auto line = [](int n, double x0, double y0, double dx, double dy, double off) {
    std::string t;
    char buf[96];
    for (int i = 0; i < n; ++i) {
      // Every other point off the line by off, across it.
      const double o = (i % 2) ? off : 0.0, len = std::hypot(dx, dy);
      std::snprintf(buf, sizeof buf, "%.9f;%.9f;%d\n", x0 + i * dx - o * dy / len, y0 + i * dy + o * dx / len, i % 3);
      t += buf;
    }
    return t;
  };
  struct Case {
    const char* name;
    std::string text;
    bool ground;
  };
  const Case cases[] = {
      {"diagonal", "0;0;0\n1;1;0\n2;2;1\n3;3;0\n", false},
      {"projected, 1000 points", line(1000, 600000, 5000000, 3, 7, 0.0), false},
      {"along Y, half a micrometre across", line(1000, 0, 0, 0, 0.5, 5e-7), false},
      {"along X, a centimetre across", line(1000, 0, 0, 0.5, 0, 0.01), true},
      {"a line and one point beside it", line(1000, 0, 0, 1, 1, 0.0) + "10;9.99;0\n", true},
  };
  for (const Case& c : cases) {
    TGroundPointsReport report;
    TImportError err;
    double reached = 0.0;
    const auto g = ImportGroundPointsText(c.text, "line.csv", [&](double f, const std::string&) {
      reached = std::max(reached, f);
      return false;
    }, {}, report, err);
    EXPECT_EQ(g != nullptr, c.ground) << c.name << ": " << err.Text();
    if (c.ground) {
      ASSERT_TRUE(g) << c.name;
      EXPECT_GT(g->NFaces(), 0) << c.name;
      continue;
    }
    EXPECT_EQ(report.MessageKey, "GroundImportTriangulationFailed") << c.name;
    EXPECT_NE(err.Message.find("lie on one line"), std::string::npos) << c.name << ": " << err.Message;
    EXPECT_LT(reached, 0.5) << c.name;
  }
}

// The triangulation's progress runs from a half to nine tenths of the import, under its own stage with the count
// of points inserted.
TEST(GroundPoints, TriangulationReportsItsShareOfTheProgress) {
  std::string text;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j) text += std::to_string(i) + ";" + std::to_string(j) + ";" + std::to_string((i * j) % 3) + "\n";
  TGroundPointsReport report;
  TImportError err;
  double first = -1;
  std::string firstText, half;
  const std::string stage0 = T("ProcessingPoints", toCapital) + " ... (";
  const auto g = ImportGroundPointsText(text, "grid.csv", [&](double f, const std::string& stage) {
    if (stage.rfind(stage0, 0) == 0 && first < 0) first = f, firstText = stage;
    if (f == 0.5) half = stage;
    return false;
  }, {}, report, err);
  ASSERT_TRUE(g) << err.Text();
  // Before the meshing, the whole file is read.
  EXPECT_EQ(half, T("ReadingFile") + " ... (100%)");
  EXPECT_GE(first, 0.5);
  EXPECT_LT(first, 0.55);
  EXPECT_EQ(firstText, stage0 + "1 / 100)");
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

// A point line's separator, one comma taken for a decimal comma.
TEST(GroundPoints, SeparatorDetection) {
  EXPECT_EQ(DetectSeparator("1,5;2,5;3,5", 1), ';');  // tie of ";" and "," (one comma taken for decimal)
  EXPECT_EQ(DetectSeparator("1.5, 2.5, 3.5", 1), ',');  // spaces lose to any other separator
  EXPECT_EQ(DetectSeparator("1 2 3", 1), ' ');
  EXPECT_EQ(DetectSeparator("1 2 3,5", 1), ' ');  // the one comma is the decimal one
  EXPECT_EQ(DetectSeparator("123", 1), ';');
}

}  // namespace
}  // namespace tarvik
