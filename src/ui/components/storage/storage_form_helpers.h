#pragma once
// What the battery and back-up generator dialogs share beyond the component dialog base: the remarks edit copied
// to and from the component's commercial data, and the printed data sheet of the component in the report preview.
#include <functional>

#include <QString>

class QPlainTextEdit;

namespace tarvik {
class TCommercial;
class TObjPV;
class TPrint;
}  // namespace tarvik

namespace tarvik::ui {

class TComponentForm;

void StorageRemarksToEdit(const TCommercial& aCommercial, QPlainTextEdit* aEdit);
// The edit's lines into the remarks (trailing empty lines dropped).
void StorageRemarksFromEdit(TCommercial& aCommercial, const QPlainTextEdit* aEdit);
// The component's data sheet alone in the report preview, named after its file; an error of the preview is said and
// logged with aClassName as its place. aPreview, when given, runs in place of the preview window (tests).
void StoragePrintComponent(TComponentForm& aForm, TObjPV& aComponent, const char* aClassName,
                           const std::function<void(TPrint&)>& aPreview = {});

}  // namespace tarvik::ui
