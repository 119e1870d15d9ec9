#pragma once
// An interpolation profile drawn as its points and its interpolated curve, and edited by the user: a point dragged
// with the mouse, a point inserted or deleted with the right button or after a command, and up to twelve points
// at a time shown in rows of the owning dialog, scrolled when the profile holds more. The profile belongs to the
// caller and is edited in place (Modified is set). Every edit is a plain operation on pixels and values; the
// dialog forwards its events and copies the point rows to and from its edit fields.
#include <array>
#include <cstdint>
#include <string>

#include "plot/content/curve_set_plot.h"
#include "plot/editing/hour_def_plot.h"
#include "plot/engine/curve_plot.h"

namespace tarvik {

class TProfile;

// Option bits of TCubicPlot::PlotOptions.
inline constexpr uint32_t kCubicDrawCurve = 1u << 0;
inline constexpr uint32_t kCubicDrawPoints = 1u << 1;
inline constexpr uint32_t kCubicCurrentMode = 1u << 2;  // plotted y = profile y times x; voltage and current
inline constexpr uint32_t kCubicPowerMode = 1u << 3;    // voltage and power titles
inline constexpr uint32_t kCubicDragPoints = 1u << 4;
inline constexpr uint32_t kCubicRightButtonEdits = 1u << 5;
inline constexpr uint32_t kCubicScaleButtons = 1u << 8;
inline constexpr uint32_t kCubicCallerAxes = 1u << 9;
inline constexpr uint32_t kCubicRepaintBase = 1u << 10;

// A curve plot whose content is the profile; a plot that draws more beside the profile (comparison curves, legend)
// gives that as content and keeps the editing of the points.
class TCubicPlot : public TCurveSetPlot {
 public:
  static constexpr int kRows = 12;

  // aNPas: steps of the interpolated curve.
  TCubicPlot(tPlotMode aPlotMode, const std::string& aTitle, int aNPas, TProfile* aProfilCubique);

  void Paint() override;
  // The curve and the points in the given colours (white for both erases them).
  void TraceCourbe(TPlotColor aColorP, TPlotColor aColorL);
  // Room for one more point (the profile's capacity grown by 10 up to NPMaxAllowed); false at NPMaxAllowed
  // points, with a warning box (its text also in LastWarning) when aMess.
  bool CheckAddPoints(bool aMess);
  // The point rows from the points shown (from NoPtDeb), and back into the profile.
  void PStoreVariables();
  void PReStoreVariables();
  // The next click inserts (deletes) a point. With aInsertMess (aDeleteMess) the user is first told how to click,
  // and anything but OK leaves nothing armed.
  void OnClickInsert(bool aInsertMess = false);
  void OnClickDelete(bool aDeleteMess = false);

  void OnButtonDown(tMouseButton aButton, int aXP, int aYP);
  void OnMouseMove(int aXP, int aYP);
  void OnButtonUp();

  TProfile* Profil = nullptr;  // not owned
  uint32_t PlotOptions = 0;
  int32_t CompileMode = 129;
  bool Modified = false;
  double MultY = 1;
  TLineFmt LineFmt = TLineFmt::lfDouble;
  TPlotColor ColorLigne = kClBlack, ColorPoint = kClBlack;
  std::string AxeXTitle, AxeYTitle;
  int NPEdit = 0;  // point rows of the dialog, 0..12
  int NoPtDeb = 1;  // profile point of the first row (from 1)
  double XMinP = 0, XMaxP = 0;  // drag limits of the first and last points
  double DXMin = 0.001;         // smallest x gap kept between neighbours while dragging
  // The point rows: coordinates, the number label and whether the row is shown.
  std::array<double, kRows> XAff{}, YAff{};
  std::array<std::string, kRows> RowLabel{};
  std::array<bool, kRows> RowVisible{};
  TScrollRange* PScrollB = nullptr;  // the rows' scroll bar, not owned (null: none)
  int NPMaxAllowed = 1000;
  bool ValStored = false;
  bool InsertMode = false, DeleteMode = false;
  bool HandCursor = false;  // the window shows the hand cursor while an edit is armed
  std::string Title;
  std::string LastWarning;
  std::string LastDevWarning;

 protected:
  // The profile's own drawing is the curve plot's, without content: no content legend, nothing for it to avoid.
  TFrameLegend FrameLegend() override { return TPlotCourbe::FrameLegend(); }
  void FrameObstacles(TFrameObstacles& bObstacles) override { TPlotCourbe::FrameObstacles(bObstacles); }

  // Channel 1 from the profile's points as plotted.
  void FillPointsChannel();

 private:
  static bool AskArming(const std::string& aHowTo, const std::string& aHint, const std::string& aCaption);
  int fNPas = 100;
  int fPressXP = 0, fPressYP = 0;  // the pixel of the press that started the drag
  bool fPressMove = false;         // the move run by the press itself
};

}  // namespace tarvik
