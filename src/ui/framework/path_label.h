#pragma once
// Labels and panels every dialog may use.
//
// TPathLabel shows a file or folder path in the room it has: a path wider than the label loses its middle (the
// drive or the first folders and the file's name stay), and the whole path is always the label's tip, so that a
// cut path can still be read. The workspace and batch simulation dialogs show their paths with it.
//
// TFramedPanel is a panel with a thin light grey frame (#EFEFEF) around it and nothing else: the program's
// grouping of controls without a group box's title and raised border.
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
