#pragma once
// Ground points read from a text file (".csv", ".txt"), one point "X Y Z" a line in metres, made a ground object
// triangulated in the horizontal plane (Delaunay). Separators are found line by line (";", tab, "," or spaces), a
// decimal comma reads as a point, "#" starts a comment; header lines, lines of other field counts and repeated X Y
// are counted as ignored lines.
//
// Coordinates are held in double precision until the ground is brought next to the scene origin (its point nearest
// to (0, 0, 0) at the origin), so that projected coordinates (600000, 5000000) keep their centimetres once they are
// singles. At most kGroundMaxPoints distinct points are kept; the others count as ignored lines.
#include <functional>
#include <memory>
#include <string>

#include "shading/ground/ground_object.h"
#include "shading/import/import_common.h"

namespace tarvik {

inline constexpr int kGroundMaxPoints = 499997;
// Above this many vertices the user is asked whether the ground should be simplified to kGroundSimplifyTarget.
inline constexpr int kGroundAskSimplifyAbove = 100000;
inline constexpr int kGroundSimplifyTarget = 50000;

struct TGroundPointsReport {
  int IgnoredLines = 0;
  int KeptPoints = 0;
  bool Aborted = false;
  // Text key of the outcome for the user: "GroundImportSuccess" or "GroundImportLinesIgnored" on success, else
  // "GroundImportWrongFormat", "GroundImportNotEnoughPoints", "GroundImportLinesIgnored" or
  // "GroundImportTriangulationFailed".
  std::string MessageKey;
};

// Asked once when the ground has more than kGroundAskSimplifyAbove vertices: true to simplify it.
using TGroundSimplifyQuestion = std::function<bool(int vertices)>;

// A function that makes the ground rather than a reader class filling a ground the caller made: the reading runs
// on a worker under the progress window, and the ground it makes reaches the main thread whole once the worker has
// ended, so no object of the scene is ever written by the worker.
// The ground object, its source osGroundCSV for a ".csv" file and osGroundTxt otherwise; null with the error (and
// the report's key) when the file cannot be read, holds fewer than four usable points, gives no triangle (points on
// one line) or the progress asked to stop (report.Aborted, no error text).
std::unique_ptr<TShdGroundObject> ImportGroundPoints(const std::string& path, const TImportProgress& progress,
                                                     const TGroundSimplifyQuestion& askSimplify,
                                                     TGroundPointsReport& report, TImportError& error);
// The same on the file's text.
std::unique_ptr<TShdGroundObject> ImportGroundPointsText(std::string_view text, const std::string& path,
                                                         const TImportProgress& progress,
                                                         const TGroundSimplifyQuestion& askSimplify,
                                                         TGroundPointsReport& report, TImportError& error);

}  // namespace tarvik
