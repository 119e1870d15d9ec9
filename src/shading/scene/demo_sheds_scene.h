#pragma once
// The near-shading scene of the demo project's sheds variant (".VC1"): four rows of fixed sheds (collector width
// 2.03 m, tilt 25 deg, pitch 5.0 m, rows 30.4 m long, two lines of 15 landscape modules each) facing the equator,
// flat ground. The command line writes it into the demo project; the tests, benchmarks and screenshots build it.
namespace tarvik {

class TShdField;
class TShdScene;

void BuildDemoShedsScene(TShdScene& bScene);
// The gaps between the demo's modules (2 cm along a row, 2.6 cm between its two lines, landscape), which a field
// read back takes again before its tables are built.
void SetDemoShedsModuleGaps(TShdField& bRows);

}  // namespace tarvik
