#pragma once
// One value picked among an ordered list by typing it (the nearest is taken when the edit is left), by the up and
// down buttons, or by dragging the slider. The slider's position is the picked index; the edit follows it. Each
// change of the picked value is told once; a typed value that picks the same one tells nothing and leaves the text.
// The edit takes only the characters of a number; Enter there picks the value typed.
#include <QMetaObject>
#include <QPointer>

#include <functional>
#include <vector>

class QAbstractButton;
class QLineEdit;
class QSlider;

namespace tarvik::ui {

class TSpinTrackKeyFilter;

class TEditSpinTrack {
 public:
  TEditSpinTrack(QLineEdit& aEdit, QAbstractButton& aUp, QAbstractButton& aDown, QSlider& aTrack);
  // Its controls may outlive it (a focused edit tells that it was left as its window goes): they let go of it.
  ~TEditSpinTrack();
  TEditSpinTrack(const TEditSpinTrack&) = delete;
  TEditSpinTrack& operator=(const TEditSpinTrack&) = delete;
  // The values to pick from (not owned; null keeps the slider as it is), the middle one picked (the upper of the
  // two middle ones for an even count).
  void SetValues(const std::vector<double>* aValues);
  int Position() const;
  // Told after each change of the picked value.
  std::function<void()> OnSpinTrack;

  void EditChanged();
  void SpinUp();
  void SpinDown();

 private:
  void TrackBarChanged();
  QLineEdit& fEdit;
  QSlider& fTrack;
  const std::vector<double>* fValues = nullptr;
  std::vector<QMetaObject::Connection> fConnections;
  QPointer<TSpinTrackKeyFilter> fKeys;  // the edit's, which owns it
};

}  // namespace tarvik::ui
