#pragma once
// The program minimised and restored as one: when the home window is minimised, every visible dialog goes down
// with it, first to last, each remembering its state; when the home window comes back, they come back last to
// first, those that were maximised maximised again, each brought to the front. The splash screen is no dialog of
// the program and is left alone.
#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace tarvik::ui {

class TFormAnc;

class TAppWindowStates : public QObject {
 public:
  // Watches aHomeWindow's minimise and restore from now on (bound at start-up, before the event loop runs).
  explicit TAppWindowStates(QWidget* aHomeWindow);
  void OnAppMinimize();
  void OnAppRestore();

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  struct TMinimized {
    QPointer<TFormAnc> Form;
    Qt::WindowStates PrevState;
  };
  QWidget* fHome = nullptr;
  QList<TMinimized> fMinimized;
};

}  // namespace tarvik::ui
