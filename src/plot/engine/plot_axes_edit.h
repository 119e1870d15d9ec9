#pragma once
// The editing of a curve plot's X and Y axes by the axes dialog, without a screen: every change goes straight into
// the plot's axes (there is no Cancel of these changes: the dialog's bindings are the plot's own fields).
//
// The "Default" elements of an axis are the bits of TPlotAxe::SetAxe: saValLow (lower extremity), saValUp (upper
// extremity), saValDiv (main division and number of divisions), saSubDiv (subdivisions). A logarithmic axis
// (atLogHor for X, atLogVert for Y) keeps its divisions: its number of divisions is 1 and is not edited.
#include <cstdint>
#include <string>
#include <vector>

namespace tarvik {

class TPlotAxe;
class TPlotCourbe;

enum class tPlotAxisId : uint8_t { X, Y };

// What the user touched last, for the recomputation that follows it (StoreValues).
enum class tPlotAxesSender : uint8_t { None, Extremity, MainDiv, NDiv };

class TPlotAxesEdit {
 public:
  explicit TPlotAxesEdit(TPlotCourbe& aPlot);

  // As the dialog opens: the decimals of the labels (3 significant digits of the data range, at most 4), the
  // numbers of divisions from the axes, the grid flags from the grid styles.
  void Open();
  TPlotCourbe& Plot() const { return fPlot; }
  TPlotAxe& Axis(tPlotAxisId aAxis) const;
  bool IsLog(tPlotAxisId aAxis) const;
  // Whether the axis's values may be edited (its SetAxe is empty: X only; Y always).
  bool AxisEditable(tPlotAxisId aAxis) const;
  int& NDiv(tPlotAxisId aAxis) { return aAxis == tPlotAxisId::X ? NDivX : NDivY; }

  // After a value of aAxis changed through aSender: the division recomputed for an extremity, the number of
  // divisions for a division (the upper extremity put on a whole number of divisions when that number is below 3
  // or above NDivMax), the upper
  // extremity for a number of divisions. Nothing on a logarithmic axis.
  void StoreValues(tPlotAxisId aAxis, tPlotAxesSender aSender);
  // The extremity arrows: the range grows or shrinks by one main division at that end (never below one division,
  // at most NDivMax + 1 divisions), then the division recomputed when it is automatic (SetValDiv, which also brings
  // an automatic extremity back to its data bound) and the count with it.
  void StepUpper(tPlotAxisId aAxis, bool aUp);
  void StepLower(tPlotAxisId aAxis, bool aUp);
  // A "Default" box ticked: the element back to the automatic scaling (bits 0, 1 of both axes cleared, the axis's
  // values computed again, numbers of divisions updated).
  void SetDefault(tPlotAxisId aAxis, uint8_t aSetAxeBit);
  // A value edited by the user: its element no longer automatic.
  void ClearDefault(tPlotAxisId aAxis, uint8_t aSetAxeBit);
  bool IsDefault(tPlotAxisId aAxis, uint8_t aSetAxeBit) const;
  // The grid flags into the axes' grid styles (a dotted line or none).
  void ApplyGrid();

  // The largest number of points of the series 1..5, and the titles of the series that have points ("" for none).
  int PointCount() const;
  std::vector<std::string> SeriesTitles() const;

  int NDivX = 1, NDivY = 1;
  bool GrilleXOpt = false, GrilleYOpt = false;

 private:
  void UpdateNDiv(tPlotAxisId aAxis);
  TPlotCourbe& fPlot;
};

}  // namespace tarvik
