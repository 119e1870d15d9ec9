#pragma once
// A small window that shows one picture file, a sketch of a system's layout, with a Close button. A bare file name
// is taken from the program's images folder, a name with a folder from that folder. A missing picture leaves the
// window empty; a picture that cannot be read says so (its file name, then why) and leaves it empty too. The window
// is sized to the picture and opens over the dialog that opened it; it changes nothing, so Close and Cancel alike
// just close it.
#include <QString>

#include "ui/framework/form_anc.h"

class QLabel;

namespace tarvik::ui {

inline constexpr int kSystemSchemaHelpTopic = 0;

// The bitmap window of the system dialogs, under the name its callers know it by (the pre-sizing, circuit and
// system dialogs and their tests open it as TSystemSchemaForm); its picture field is fPictureFile, the file being
// any picture the images folder holds, not a BMP only.
class TSystemSchemaForm : public TFormAnc {
 public:
  explicit TSystemSchemaForm(QWidget* aParent);
  // Shows the picture modally over aParentForm (the caller made the window and frees it): the modal result.
  int Execute(const QString& aPictureFile);
  // Opens the window on the picture over aParentForm and frees it afterwards.
  static int ShowSchema(QWidget* aParentForm, const QString& aPictureFile);
  // Where a picture file name is read from (the images folder for a bare name).
  static QString SchemaPicturePath(const QString& aPictureFile);
  // Loads the picture without showing it (Execute does it first); false when there is none to show.
  bool LoadPicture(const QString& aPictureFile);
  const QString& PictureFile() const { return fPictureFile; }
  QLabel* Image() const { return fImage; }

 private:
  QString fPictureFile;
  QLabel* fImage = nullptr;
};

}  // namespace tarvik::ui
