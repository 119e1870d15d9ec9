/*
 * Keeps one process-wide set of window callbacks and hands each open call on to its callback with
 * the caller's arguments. Where the callback is empty the user gets a warning instead, and a call
 * that returns something answers false or an empty text.
 */
#include "ui/framework/window_openers.h"

#include <utility>

#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"

namespace tarvik::ui {

namespace {

// Built on the first call, so the order in which static objects are initialised does not matter.
// Until a set is given, its callbacks are empty.
TWindowOpeners& Openers() {
  static TWindowOpeners openers;
  return openers;
}

}  // namespace

// Replaces the whole set: a callback left empty in aOpeners also clears the one set before.
void SetWindowOpeners(TWindowOpeners aOpeners) { Openers() = std::move(aOpeners); }

const TWindowOpeners& WindowOpeners() { return Openers(); }

void TellWindowNotSet(QWidget* aParent) {
  UiMessages().Tell(aParent, UiText("UiWindowNotSet"), UiText("Warning", toCapital), mtWarning);
}

void OpenMeteoFileWindow(QWidget* aParent, const std::string& aPath) {
  // The test comes first because calling an empty std::function throws std::bad_function_call.
  if (!Openers().MeteoFile) return TellWindowNotSet(aParent);
  Openers().MeteoFile(aParent, aPath);
}

void OpenPlaneOrientation(QWidget* aParent, TPlanCapteurs& bPlane) {
  if (!Openers().PlaneOrientation) return TellWindowNotSet(aParent);
  Openers().PlaneOrientation(aParent, bPlane);
}

bool OpenContact(QWidget* aParent, TContact& bContact, int aOption, bool aLeaveSettings) {
  if (!Openers().Contact) {
    TellWindowNotSet(aParent);
    return false;
  }
  return Openers().Contact(aParent, bContact, aOption, aLeaveSettings);
}

void OpenResultExport(QWidget* aParent, TVCalcul& bVariant, tUnitIdent aEnergyUnit, int aPercentDecimals) {
  if (!Openers().ResultExport) return TellWindowNotSet(aParent);
  Openers().ResultExport(aParent, bVariant, aEnergyUnit, aPercentDecimals);
}

std::string ChooseVariantFile(QWidget* aParent, const std::vector<std::string>& aFolders, tSystemType aKind,
                              const std::string& aProject) {
  if (!Openers().ChooseVariant) {
    TellWindowNotSet(aParent);
    return {};
  }
  return Openers().ChooseVariant(aParent, aFolders, aKind, aProject);
}

void OpenWorkspace(QWidget* aParent) {
  if (!Openers().Workspace) return TellWindowNotSet(aParent);
  Openers().Workspace(aParent);
}

void OpenCurveParams(QWidget* aParent, TAzimuthHeightPlot& bDiagram) {
  if (!Openers().CurveParams) return TellWindowNotSet(aParent);
  Openers().CurveParams(aParent, bDiagram);
}

}  // namespace tarvik::ui
