#pragma once
// The rows of sheds (or the sun shields on a facade) of an orientation record in cross-section, their geometry
// changed by the edits or by dragging the drawing's handles: 1 the pitch, 2 the collector width, 3 and 4 the
// inactive bands, 5 the tilt. For sheds it also opens the yield plot of the rows against their limit angle and the
// sun-path diagram with the rows' mutual shading.
//
// The dialog works on its own copy of the record. Run gives the copy back to the caller whatever the way out: after
// Close as the user left it; Escape and the close box have first given every bound value back as it came. A record of another kind has nothing to draw:
// Run refuses it (mrCancel, the record unchanged) rather than opening an empty window.
#include <memory>

#include "site/orient_params.h"
#include "ui/framework/form_anc.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tarvik {
class TDessinSheds;
class TGeoSite;
}  // namespace tarvik

namespace tarvik::ui {

class TOrientDrawView;

inline constexpr int kShedsPitchId = 121;
inline constexpr int kShedsWidthId = 122;
inline constexpr int kShedsTopBandId = 123;
inline constexpr int kShedsBottomBandId = 124;
inline constexpr int kShedsTiltId = 125;
inline constexpr int kShedsAzimId = 126;

// The binding a drag of handle aPoint (1 to 5) changes: the pitch, the width, the bands, the tilt; the bands swap
// for sun shields, whose top and bottom are the rows' other ends. 0 for another point.
constexpr int ShedsHandleBinding(int aPoint, bool aSunShields) {
  if (aPoint < 1 || aPoint > 5) return 0;
  if (aSunShields && aPoint == 3) return kShedsBottomBandId;
  if (aSunShields && aPoint == 4) return kShedsTopBandId;
  return 120 + aPoint;
}

class TDessinShedForm : public TFormAnc {
 public:
  // aSite may be null (no shading graph then).
  TDessinShedForm(QWidget* aParent, const TOrientParams& aOrient, const TGeoSite* aSite);
  ~TDessinShedForm() override;

  // Modal on bOrient (sheds or sun shields): Close writes the edited copy into bOrient; anything else leaves it.
  static int Run(QWidget* aParent, TOrientParams& bOrient, const TGeoSite* aSite);
  static bool Drawable(const TOrientParams& aOrient);

  const TOrientParams& Orient() const { return fOrient; }
  TDessinSheds& Drawing() { return *fDrawing; }
  TOrientDrawView* DrawingView() const { return fView; }
  QToolButton* DragButton() const { return fDragBtn; }
  QPushButton* OptimiseButton() const { return fOptimiseBtn; }
  QPushButton* ShadingGraphButton() const { return fGraphBtn; }
  // The shown plots run here when set (tests); unset: the shared plot window and the sun-path window.
  std::function<void(TDessinShedForm&)> RunOptimisation, RunShadingGraph;

 protected:
  void OnExecute() override;

 private:
  // The drawing takes the record and paints, the up-down positions and the graph button follow.
  void Refresh();
  void OnClickShedImage();
  void OnShowOptimisation();
  void OnShadingGraph();

  TOrientParams fOrient;
  const TGeoSite* fSite = nullptr;
  std::unique_ptr<TDessinSheds> fDrawing;
  TOrientDrawView* fView = nullptr;
  QGroupBox* fShedGroup = nullptr;
  QGroupBox* fOrientGroup = nullptr;
  QLineEdit *fPitch = nullptr, *fWidth = nullptr, *fTopBand = nullptr, *fBottomBand = nullptr, *fTilt = nullptr,
            *fAzim = nullptr;
  QToolButton *fTiltUp = nullptr, *fTiltDown = nullptr, *fAzimUp = nullptr, *fAzimDown = nullptr;
  QToolButton* fDragBtn = nullptr;
  QPushButton* fOptimiseBtn = nullptr;
  QPushButton* fGraphBtn = nullptr;
};

}  // namespace tarvik::ui
