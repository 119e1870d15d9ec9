#pragma once
// One array of tables (a sheds field with a common pitch) made from separate single tables: the tables ordered
// along the rows in the frame of their mean azimuth, their dimensions and module data averaged, the pitch taken
// from the steps between consecutive tables. The fit says where the tables differ from the array, so that the user
// decides before they are replaced; tables of different module orientations are refused.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvik {

class TShdShedField;
class TShdTableField;

struct TSingleArrayFit {
  std::unique_ptr<TShdShedField> Array;  // null when refused
  // The text key of the refusal ("ShdTransformOrientationError"); empty when the array was made.
  std::string ErrorKey;
  // Text keys of the differences between the tables and the array, each once, in the order found.
  std::vector<std::string> WarningKeys;
  // The tables in the array's order (rows from the front, then along the row).
  std::vector<TShdTableField*> Sorted;
};

// aSgnLat: the sign of the site's latitude (+1 or -1). Needs two tables or more; each placed (vertices built).
// aStep, when given, is told how far the fit is (0 to 0.735: the tables read, their pairs, the array's box, a
// quarter of 0.245 each) and the number of the table just done.
TSingleArrayFit FitSingleArray(const std::vector<TShdTableField*>& aTables, int aSgnLat,
                               const std::function<void(double aFraction, int aNo)>& aStep = {});

}  // namespace tarvik
