#pragma once
// The hint that tells why an entry was refused: a small frameless bubble with the text, pointing at the control
// (under it, or above it when the screen has no room below), that takes no focus, so the user can go on typing.
// It goes by itself after a while, or when the entry is mended.
#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

namespace tarvik::ui {

inline constexpr int kBalloonHintShowMs = 10000;

class TBalloonHint : public QWidget {
 public:
  explicit TBalloonHint(QWidget* aOwner);

  // Shows aText pointing at aRect (screen coordinates); an empty text hides the bubble.
  void ShowHint(const QString& aText, const QRect& aRect);
  void HideHint();
  QString Description() const;
  // The area the bubble points at, and whether it stands under it (true) or above it.
  const QRect& PointedRect() const { return fPointed; }
  bool Below() const { return fBelow; }
  // How long the bubble stays (kBalloonHintShowMs; tests shorten it).
  void SetShowTime(int aMs);

 protected:
  void paintEvent(QPaintEvent* aEvent) override;

 private:
  QLabel* fText;
  QTimer* fHideTimer;
  QRect fPointed;
  bool fBelow = true;
};

}  // namespace tarvik::ui
