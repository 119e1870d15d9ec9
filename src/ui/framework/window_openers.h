#pragma once
// The windows of higher folders that dialogs of lower ones open: the meteo file window (meteo), the plane
// orientation dialog (project), the contact dialog (components), the export of a variant's results and the
// variant chooser (simulation), the workspace's folders (shell). The folder that owns a window is above the
// dialogs that open it, so it sets the opener, and the program sets them all at start-up (InstallWindowOpeners,
// ui/shell/window_openers_install.h). A program that set none still opens nothing silently: each call below then
// tells the user the window is not part of this program, and answers as a cancelled dialog does.
#include <functional>
#include <string>
#include <vector>

#include "util/core/object_utils.h"
#include "util/tags/enum_codes.h"
#include "util/text/units.h"

class QWidget;

namespace tarvik {
class TAzimuthHeightPlot;
class TContact;
class TPlanCapteurs;
class TShdScene;
class TVCalcul;
}  // namespace tarvik

namespace tarvik::ui {

struct TWindowOpeners {
  // The meteo file of that path in the meteo file window, on that file only.
  std::function<void(QWidget* aParent, const std::string& aPath)> MeteoFile;
  // The plane orientation dialog on a plane of no variant (a sensor's plane).
  std::function<void(QWidget* aParent, TPlanCapteurs& bPlane)> PlaneOrientation;
  // The contact dialog (aOption as TContactForm's); true unless cancelled. aLeaveSettings: option 2 leaves the
  // user's identity in the settings alone, its caller writing it.
  std::function<bool(QWidget* aParent, TContact& bContact, int aOption, bool aLeaveSettings)> Contact;
  // The export of a variant's results, its energies in aEnergyUnit.
  // aPercentDecimals: the report's decimals of percentages (negative: the default report settings').
  std::function<void(QWidget* aParent, TVCalcul& bVariant, tUnitIdent aEnergyUnit, int aPercentDecimals)> ResultExport;
  // The chooser of a variant of aKind among the projects of aFolders, aProject the current one: the file chosen,
  // empty when none.
  std::function<std::string(QWidget* aParent, const std::vector<std::string>& aFolders, tSystemType aKind,
                            const std::string& aProject)>
      ChooseVariant;
  // The workspace's folders (from the home window, a switch of workspace goes through it).
  std::function<void(QWidget* aParent)> Workspace;
  // The 3D editor's drawing of a shading scene for a report, aWidth x aHeight at aDpi (empty: not drawn).
  std::function<TBitmap(QWidget* aParent, const TShdScene& aScene, int aWidth, int aHeight, int aDpi)> ScenePicture;
  // The iso-shading curves' parameters dialog (shading) on a sun-path diagram that draws such curves.
  std::function<void(QWidget* aParent, TAzimuthHeightPlot& bDiagram)> CurveParams;
};
void SetWindowOpeners(TWindowOpeners aOpeners);
const TWindowOpeners& WindowOpeners();

void OpenMeteoFileWindow(QWidget* aParent, const std::string& aPath);
void OpenPlaneOrientation(QWidget* aParent, TPlanCapteurs& bPlane);
bool OpenContact(QWidget* aParent, TContact& bContact, int aOption, bool aLeaveSettings);
void OpenResultExport(QWidget* aParent, TVCalcul& bVariant, tUnitIdent aEnergyUnit, int aPercentDecimals = -1);
std::string ChooseVariantFile(QWidget* aParent, const std::vector<std::string>& aFolders, tSystemType aKind,
                              const std::string& aProject);
void OpenWorkspace(QWidget* aParent);
void OpenCurveParams(QWidget* aParent, TAzimuthHeightPlot& bDiagram);

// Says that a window is not part of this program (no opener was set): a warning over aParent.
void TellWindowNotSet(QWidget* aParent);

}  // namespace tarvik::ui
