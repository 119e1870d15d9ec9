#pragma once
// What the windows over a scene's trackers share: the name filter (three letters at least, case ignored), the
// light information panel under the options, and the table put on the clipboard for a spreadsheet.
#include <functional>

#include <QString>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QWidget;

namespace tarvik::ui {

class TFormAnc;

// The "Filter" box (name edit "TrackerFieldNameEdit", button "ClearFilterBtn") added to aLayout; aChanged runs on
// every change of the text. Answers the edit; bBox the box.
QLineEdit* AddTrackerNameFilter(TFormAnc& bForm, QBoxLayout* aLayout, QWidget*& bBox, std::function<void()> aChanged);
// The filter in force: the text in lower case when it holds three letters or more, else none.
QString TrackerNameFilter(const QLineEdit* aEdit);

// The light blue panel holding one word-wrapped label (named aLabelName), added to aLayout.
QLabel* AddTrackerInfoPanel(QWidget* aParent, QBoxLayout* aLayout, const QString& aLabelName);

// The visible rows of aTree as text: the header, then a line per row, cells separated by the user's list
// separator, lines ended by CR LF; aFirst gives the first cell of a row (the others are the row's texts).
QString TrackerTableText(const QTreeWidget* aTree, const std::function<QString(int aRow)>& aFirst);
// aText on the clipboard and the user told so; a clipboard that refused it is said, not reported as copied.
void CopyTrackerTable(QWidget* aParent, const QString& aText);

}  // namespace tarvik::ui
