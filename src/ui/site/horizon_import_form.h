#pragma once
// The import of a far horizon into the editor's temporary horizon: from a horizon file of the program chosen among
// the user's files, a file of the outside generator, a standard CSV file (with its azimuth convention), or the
// PVGIS horizon service at the coordinates shown (asked on a worker thread under the progress window, which can
// abort it; the host is a setting). The outside generator's own web service is not part of this platform: its
// choice is disabled and says so. The coloured text tells the state; OK is enabled only after a successful import
// (a file of the program closes the dialog at once). Cancel, Escape and the close box answer mrCancel: the caller
// then drops the temporary horizon, so nothing imported reaches the edited one.
#include <functional>
#include <memory>
#include <string>

#include "ui/framework/form_anc.h"
#include "ui/site/horizon_import_rules.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvik {
class IHttpClient;
}

namespace tarvik::ui {

class TThreadProgressForm;

inline constexpr int kHorizonImportHelpTopic = 511;

class THorizonImportForm : public TFormAnc {
 public:
  explicit THorizonImportForm(QWidget* aParent);
  ~THorizonImportForm() override;
  // Fills aHorizon; mrOk after an import, mrCancel.
  int Execute(TStoredHorizon& aHorizon);
  // What Execute does before the dialog shows.
  void Prepare(TStoredHorizon& aHorizon);

  THorizonImportSession* Session() const { return fSession.get(); }
  QRadioButton* SourceButton(tSourceTypeHor aSource) const;
  QComboBox* VersionCombo() const { return fVersion; }
  QComboBox* RotationCombo() const { return fRotation; }
  QLineEdit* NorthEdit() const { return fNorth; }
  QLineEdit* LatitudeEdit() const { return fLat; }
  QLineEdit* LongitudeEdit() const { return fLon; }
  QLabel* InfoLabel() const { return fInfo; }
  QPushButton* ChooseButton() const { return fChoose; }
  QPushButton* WebButton() const { return fWeb; }
  QPushButton* OkButton() const { return fOk; }
  QPushButton* CancelButton() const { return fCancel; }
  QGroupBox* CoordinatesGroup() const { return fCoords; }
  QGroupBox* FileParamsGroup() const { return fFileParams; }

  // The file chosen for a file source (the open dialog by default; empty: cancelled).
  std::function<QString(tSourceTypeHor aSource)> ChooseFile;
  // The HTTP client of the web import (the program's by default; tests give a loopback one).
  IHttpClient* HttpClient = nullptr;
  // Called with the progress window before a web import runs (tests drive it from there).
  std::function<void(TThreadProgressForm&)> OnWebStart;

  void Refresh();

 protected:
  void SetTextLanguage() override;
  void OnExecute() override;
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  void OnChoose();
  void OnWeb();

  TStoredHorizon* fHorizon = nullptr;
  std::unique_ptr<THorizonImportSession> fSession;
  uint8_t fSourceValue = shNone;  // the radio buttons' binding
  uint8_t fVersionValue = vNone;
  QLabel* fHead = nullptr;
  QGroupBox* fFiles = nullptr;
  QGroupBox* fWebSources = nullptr;
  QRadioButton* fTarvik = nullptr;
  QRadioButton* fMeteonorm = nullptr;
  QRadioButton* fCsv = nullptr;
  QRadioButton* fMeteonormApi = nullptr;
  QRadioButton* fPvgis = nullptr;
  QLabel* fUnavailable = nullptr;
  QComboBox* fVersion = nullptr;
  QGroupBox* fFileParams = nullptr;
  QComboBox* fRotation = nullptr;
  QLineEdit* fNorth = nullptr;
  QLabel* fInfo = nullptr;
  QLineEdit* fComment = nullptr;
  QLineEdit* fSource = nullptr;
  QGroupBox* fCoords = nullptr;
  QLineEdit* fLat = nullptr;
  QLineEdit* fLon = nullptr;
  QPushButton* fChoose = nullptr;
  QPushButton* fWeb = nullptr;
  QPushButton* fOk = nullptr;
  QPushButton* fCancel = nullptr;
};

}  // namespace tarvik::ui
