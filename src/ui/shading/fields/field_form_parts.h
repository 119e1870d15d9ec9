#pragma once
// What the PV-field dialogs share besides the partition page: their default options, the colour buttons, the
// arrows beside an edit, the module's name out of its size text, the unit names and the question asked on Cancel.
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/framework/ui_text.h"
#include "ui/shading/editor/perspective_options.h"
#include "util/text/units.h"

class QColor;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;
class QGridLayout;
class QToolButton;
class QWidget;

namespace tarvik {
class TPVModule;
class TShdField;
class TShdObject;
}

namespace tarvik::ui {

class TFormAnc;
class TPerspectiveForm;

inline constexpr int kFieldHelpTopic = 28;
// Calcul bit of a field that casts shadows on the others.
inline constexpr int kShadowCastingBit = 25;
// Module counts and sizes fit within this (m).
inline constexpr double kFieldSizeTol = 0.03;

// The options of the field dialogs when their opener gives none: the view, the camera and the measures, undo,
// help and the right panel; nothing that edits the scene around the field.
extern const TPerspectiveOptions kFieldDialogOptions;

inline QString FieldQ(const std::string& s) { return QString::fromStdString(s); }
inline QString FieldUnit(tUnitIdent u) { return FieldQ(TUnits::UName(u)); }

// The colour of the model ($00BBGGRR) as the colour dialog takes it, and back.
QColor FieldQColor(uint32_t aColor);
uint32_t FieldModelColor(const QColor& aColor);
// The button shows its colour as a band at its left.
void ShowFieldColor(QToolButton* aBtn, uint32_t aColor);
// The colour dialog on aColor: true and the new colour when the user chose one.
bool PickFieldColor(QWidget* aParent, uint32_t& bColor);

// The up and down arrows beside the edit of row aRow (named aName + "Up", aName + "Down").
std::pair<QToolButton*, QToolButton*> AddFieldUpDown(QGridLayout* aGrid, int aRow, const QString& aName, int aCol = 3);

// The choices of a module orientation and of a table's origin, in the user's language (the choice kept).
void SetFieldOrientTexts(QComboBox* bCombo);
void SetFieldOriginTexts(QComboBox* bCombo);
// The frame around the modules: left and right on row aRow of aGrid, top and bottom on the next, into
// bFrame (left, bottom, right, top as the field holds them).
void AddFieldFrameEdits(TFormAnc& aHost, QGridLayout* aGrid, int aRow, QLineEdit* (&bFrame)[4]);

// The sizes' definition and the module rows, shared by the field dialogs and the table sizes page.
struct TFieldModuleRows {
  QRadioButton* ByModules = nullptr;
  QRadioButton* ByOther = nullptr;
  QComboBox* RefModule = nullptr;
  QLabel* RefModuleV = nullptr;
  QLabel* ModWidth = nullptr;
  QLabel* ModLength = nullptr;
  QComboBox* ModOrient = nullptr;
};
// By modules or the other way (captioned aOther), with the help button; into bRows.
void AddFieldDefinitionBox(TFormAnc& aHost, QVBoxLayout* aPage, QWidget* aParent, const TTextKey& aCaption,
                           const TTextKey& aOther, TFieldModuleRows& bRows);
// The reference module, its sizes and orientation from row aRow of aGrid into bRows: the next row.
int AddFieldModuleRows(TFormAnc& aHost, QGridLayout* aGrid, QWidget* aParent, int aRow, TFieldModuleRows& bRows);
// The module of the field's text among the variant's sub-arrays, of that size and model name: of two models of one
// size the field keeps its own. None without a system or a text.
TPVModule* FieldModuleOfText(const TShdField& aField);
// The variant's module sizes aList offered (one needs no choice: its name shows), bField's own chosen, and its
// module found; "by modules" only with a module.
void FillFieldModuleChoice(TFormAnc& aHost, const TFieldModuleRows& aRows, const std::vector<std::string>& aList,
                           TShdField& bField);

// The model's name, the first field of a module text "model;width;length".
QString FieldModelName(const std::string& aSizeStr);

// "Keep the changes?" on Cancel: 6 Yes, 7 No, anything else stays open. aAsk (the editor's, when set) answers it,
// else a Yes/No/Cancel box through the program's messages.
int AskKeepFieldChanges(QWidget* aParent, const std::function<int()>& aAsk);

// The dialogs' own undo history: each step keeps a copy of the working field (the object the window edits alone)
// as it stood after its change (the first step, stored when the dialog has opened, the field as it opened). Undo
// and Redo move in the history and hand the step's copy to aRestore, which puts it into the working field and
// shows it.
void ConnectFieldUndo(TPerspectiveForm& bForm, std::function<void(const TShdObject&)> aRestore);

}  // namespace tarvik::ui
