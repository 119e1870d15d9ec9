#include "ui/tools/edit_spin_track.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSlider>

#include "ui/tools/optimization_rules.h"

namespace tarvik::ui {

TEditSpinTrack::TEditSpinTrack(QLineEdit& aEdit, QAbstractButton& aUp, QAbstractButton& aDown, QSlider& aTrack)
    : fEdit(aEdit), fTrack(aTrack) {
  fConnections.push_back(QObject::connect(&aEdit, &QLineEdit::editingFinished, &aEdit, [this] { EditChanged(); }));
  fConnections.push_back(QObject::connect(&aUp, &QAbstractButton::clicked, &aUp, [this] { SpinUp(); }));
  fConnections.push_back(QObject::connect(&aDown, &QAbstractButton::clicked, &aDown, [this] { SpinDown(); }));
  // The slider tells only a real change of its position: each move ends in one notification.
  fConnections.push_back(QObject::connect(&aTrack, &QSlider::valueChanged, &aTrack, [this] { TrackBarChanged(); }));
}

TEditSpinTrack::~TEditSpinTrack() {
  for (const QMetaObject::Connection& c : fConnections) QObject::disconnect(c);
}

void TEditSpinTrack::SetValues(const std::vector<double>* aValues) {
  fValues = aValues;
  if (aValues == nullptr || aValues->empty()) return;
  const int count = static_cast<int>(aValues->size());
  fTrack.setRange(0, count - 1);
  const int middle = count / 2;
  if (fTrack.value() == middle)
    TrackBarChanged();  // the same position with other values: the edit shows the new one all the same
  else
    fTrack.setValue(middle);
}

int TEditSpinTrack::Position() const { return fTrack.value(); }

void TEditSpinTrack::EditChanged() {
  if (fValues == nullptr || fValues->empty()) return;
  fTrack.setValue(NearestIndex(SpinTrackRead(fEdit.text().toStdString()), *fValues));
}

void TEditSpinTrack::SpinUp() {
  if (fTrack.value() < fTrack.maximum()) fTrack.setValue(fTrack.value() + 1);
}

void TEditSpinTrack::SpinDown() {
  if (fTrack.value() > 0) fTrack.setValue(fTrack.value() - 1);
}

void TEditSpinTrack::TrackBarChanged() {
  const int pos = fTrack.value();
  if (fValues == nullptr || pos < 0 || pos >= static_cast<int>(fValues->size())) return;
  fEdit.setText(QString::fromStdString(SpinTrackText((*fValues)[size_t(pos)])));
  if (OnSpinTrack) OnSpinTrack();
}

}  // namespace tarvik::ui
