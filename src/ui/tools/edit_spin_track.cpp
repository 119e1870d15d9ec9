#include "ui/tools/edit_spin_track.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSlider>

#include "ui/tools/optimization_rules.h"

namespace tarvik::ui {

// Lets into a picked value's edit only what makes a number: digits, one decimal character, a leading "-". Enter
// picks the value typed and goes no further (it does not press the window's default button); other keys that
// type nothing (arrows, Delete, Backspace, shortcuts) go on as they are.
class TSpinTrackKeyFilter : public QObject {
 public:
  explicit TSpinTrackKeyFilter(QLineEdit& aEdit) : QObject(&aEdit), fEdit(aEdit) { aEdit.installEventFilter(this); }
  std::function<void()> OnEnter;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override {
    if (aWatched != &fEdit || aEvent->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(aEvent);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (OnEnter) OnEnter();
      return true;
    }
    const QString text = key->text();
    if (text.size() != 1 || text[0] < QLatin1Char(' ') || text[0] == QChar(0x7F) ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0)
      return false;
    // A selection is replaced by the key: what it holds does not count.
    QString kept = fEdit.text();
    int caret = fEdit.cursorPosition();
    if (fEdit.hasSelectedText()) {
      caret = fEdit.selectionStart();
      kept.remove(caret, static_cast<int>(fEdit.selectedText().size()));
    }
    const char c = text[0].unicode() < 128 ? static_cast<char>(text[0].unicode()) : '\0';
    return !SpinTrackKeyAccepted(c, kept.toStdString(), caret, SpinTrackDecimal());
  }

 private:
  QLineEdit& fEdit;
};

TEditSpinTrack::TEditSpinTrack(QLineEdit& aEdit, QAbstractButton& aUp, QAbstractButton& aDown, QSlider& aTrack)
    : fEdit(aEdit), fTrack(aTrack) {
  fKeys = new TSpinTrackKeyFilter(aEdit);
  fKeys->OnEnter = [this] { EditChanged(); };
  fConnections.push_back(QObject::connect(&aEdit, &QLineEdit::editingFinished, &aEdit, [this] { EditChanged(); }));
  fConnections.push_back(QObject::connect(&aUp, &QAbstractButton::clicked, &aUp, [this] { SpinUp(); }));
  fConnections.push_back(QObject::connect(&aDown, &QAbstractButton::clicked, &aDown, [this] { SpinDown(); }));
  // The slider tells only a real change of its position: each move ends in one notification.
  fConnections.push_back(QObject::connect(&aTrack, &QSlider::valueChanged, &aTrack, [this] { TrackBarChanged(); }));
}

TEditSpinTrack::~TEditSpinTrack() {
  for (const QMetaObject::Connection& c : fConnections) QObject::disconnect(c);
  if (fKeys) fKeys->OnEnter = nullptr;
}

void TEditSpinTrack::SetValues(const std::vector<double>* aValues) {
  fValues = aValues;
  // No values: the slider keeps its range and place (a range of 0 .. -1 is one a slider cannot hold), and the
  // edit and buttons do nothing until values come.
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
