#pragma once
// The "Sandia model parameters" sub-page: the associated Sandia module beside the module as defined (technology,
// cells, area, STC values, temperature coefficients, diode factor; a module value shown only where the two differ,
// in orange or red by how much), the share of the Sandia air-mass correction used in comparisons, and the Sandia
// air-mass and incidence-angle corrections.
#include <memory>
#include <vector>

#include <QWidget>

#include "ui/components/pvmodule/model_page.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QHeaderView;
class QGroupBox;
class QLabel;
class QSlider;
class QStandardItemModel;
class QToolButton;
class QTreeView;

namespace tarvik {
class TListColBox;
class TSandiaParamPlot;
}

namespace tarvik::ui {

class TPVModelImage;

inline constexpr int kSandiaUseAMId = 651, kSandiaAMPCId = 652, kSandiaRows = 13;
// Rows of the comparison, in their order on the page.
enum : int {
  kSandiaRowTechnol,
  kSandiaRowCells,
  kSandiaRowArea,
  kSandiaRowPmp,
  kSandiaRowVmp,
  kSandiaRowImp,
  kSandiaRowVoc,
  kSandiaRowIsc,
  kSandiaRowMuVmp,
  kSandiaRowMuImp,
  kSandiaRowMuVoc,
  kSandiaRowMuIsc,
  kSandiaRowDiode
};

// The choice of the Sandia module associated with a module: a title grid over a combo box whose rows, in the list
// and in the box itself, lie in the grid's columns (manufacturer, model, data source, cells, Pmpp, Vmpp). Dragging
// a border of the grid gives the rows the new widths.
class TSandiaChoice : public QWidget {
 public:
  explicit TSandiaChoice(QWidget* aParent);
  // The titles, widths (ColWidths 1..NColDef, pixels) and rows of aBox, in its order; the row carrying element
  // aCurrent becomes the current one (none found: the first row).
  void Fill(const TListColBox& aBox, int aCurrent);
  QComboBox* Combo() const { return fCombo; }
  QHeaderView* Grid() const { return fGrid; }
  QTreeView* View() const { return fView; }
  int ColumnCount() const;
  // The element number of a row (0 for the empty row or out of range) and the text of one of its columns.
  int ObjectOfRow(int aRow) const;
  QString Cell(int aRow, int aColumn) const;
  std::vector<int> ColumnWidths() const;

 private:
  void ApplyWidths();

  QHeaderView* fGrid;
  QStandardItemModel *fTitles, *fRows;
  QComboBox* fCombo;
  QTreeView* fView;
};

// The relative difference d of a row and how it is shown: hidden, orange or red.
struct TSandiaRowShow {
  bool Shown = false;
  bool Red = false;
};
// Shown when |d| > aShowAbove; red when |d| > aRedAbove (aRedAbove 0: never red).
TSandiaRowShow SandiaRowShow(double aDiff, double aShowAbove, double aRedAbove);

class TSandiaPage : public TPVModuleSubPage {
 public:
  TSandiaPage(QWidget* aParent, TPVModule& aModule, TTransferController& aController);
  ~TSandiaPage() override;
  void DefVar() override;
  void StoreVar() override;
  void SetTextLanguage() override;
  QLabel* ModuleValue(int aRow) const { return fModuleV[aRow]; }
  QLabel* SandiaValue(int aRow) const { return fSandiaV[aRow]; }
  // The Sandia coefficients of the maximum power point: C2, C3 (voltage) and C0, C1 (current).
  QLabel* CVmpLabel() const { return fCVmp; }
  QLabel* CImpLabel() const { return fCImp; }
  QToolButton* FitButton() const { return fFitBtn; }
  int SandiaAirMassPC = 50;

 private:
  QLabel* fNames[kSandiaRows];
  QLabel* fSandiaV[kSandiaRows];
  QLabel* fModuleV[kSandiaRows];
  QLabel *fCVmpName, *fCVmp, *fCImpName, *fCImp;
  QGroupBox* fGeneralBox;
  QLabel *fTarvikTitle, *fTarvikDiffTitle, *fTempCoeffTitle, *fIrradCoeffTitle, *fAirMassTitle, *fIAMTitle;
  QCheckBox* fUseAM;
  QSlider* fAMTrack;
  QLabel* fAMPCLabel;
  QToolButton* fFitBtn;
  TPVModelImage *fAMImage, *fIAMImage;
  std::unique_ptr<TSandiaParamPlot> fAMPlot, fIAMPlot;
};

}  // namespace tarvik::ui
