#pragma once
// Labels and panels every dialog may use.
//
// TPathLabel shows a file or folder path in the room it has: a path wider than the label is cut to its width, in
// its middle so that the drive or first folders and the file's name stay in sight, and the whole path is always
// the label's tip, so that a cut path can still be read. The workspace and batch simulation dialogs show their
// paths with it; the result export dialog copies to the clipboard and shows no path.
//
// TFramedPanel is a panel with a thin light grey frame (#EFEFEF) around it in place of the style's sunken border:
// every framed panel of the dialogs is one.
//
// Actions need no class of their own: a QAction's enabled state reaches its tool buttons and menu items at once
// (Qt has no suspended action list that would hold their update back).
#include <QFrame>
#include <QLabel>
#include <QString>

namespace tarvik::ui {

class TPathLabel : public QLabel {
 public:
  explicit TPathLabel(QWidget* aParent = nullptr);
  // The label's caption and tip both become aPath.
  void SetCaptionHint(const QString& aPath);
  QString Path() const { return fPath; }
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* aEvent) override;

 private:
  void Elide();
  QString fPath;
};

class TFramedPanel : public QFrame {
 public:
  explicit TFramedPanel(QWidget* aParent = nullptr);
  static constexpr QRgb kFrameColor = 0xEFEFEF;

 protected:
  void paintEvent(QPaintEvent* aEvent) override;
};

}  // namespace tarvik::ui
