/*
 * Resolves a picture name to a path, decodes the file into a label and runs the form around it.
 * ShowSchema leads to Execute, which loads, then sizes, then shows; LoadPicture can also be called
 * alone, and the same form can load again.
 */
#include "ui/gridsystem/system_schema_form.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "base/environment/env_manager.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"

namespace tarvik::ui {

TSystemSchemaForm::TSystemSchemaForm(QWidget* aParent) : TFormAnc(aParent, QStringLiteral("BitMapForm")) {
  SetCaption(this, {"SimplifiedSketch", toCapital});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  fImage = new QLabel(this);
  fImage->setObjectName(QStringLiteral("Image"));
  fImage->setMinimumSize(200, 120);
  fImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(fImage, 1);
  AddButtonRow(layout, brClose);
}

QString TSystemSchemaForm::SchemaPicturePath(const QString& aPictureFile) {
  // A name equal to its own last path part counts as bare: "a.bmp" goes on to the folder lookup,
  // while "x/a.bmp" comes back unchanged, as does an empty name.
  if (aPictureFile.isEmpty() || QFileInfo(aPictureFile).fileName() != aPictureFile) return aPictureFile;
  std::string folder;
  if (const TEnvManager* env = TEnvManager::Instance(); env != nullptr) folder = env->ImagesPath();
  // Used only when the environment gives no folder; the text is joined directly, so DataROPath has
  // to end with a separator.
  if (folder.empty() && !RuntimeEnv().DataROPath.empty()) folder = RuntimeEnv().DataROPath + "Images/";
  return QDir(QString::fromStdString(folder)).filePath(aPictureFile);
}

bool TSystemSchemaForm::LoadPicture(const QString& aPictureFile) {
  fPictureFile = aPictureFile;
  // Cleared before any check, so a failed load cannot leave the previous picture showing.
  fImage->clear();
  const QString path = SchemaPicturePath(aPictureFile);
  if (path.isEmpty() || !QFileInfo::exists(path)) return false;
  QImageReader reader(path);
  const QImage image = reader.read();
  if (image.isNull()) {
    // A file that is there but is no picture we can read: said, logged, and the window stays empty.
    const QString text = path + QStringLiteral("\n\n") + UiText("ShdGroundImageInvalidImageFormat");
    WriteLogMsg(text.toStdString(), "TSystemSchemaForm", "LoadPicture", ltErr);
    UiMessages().Tell(this, text, UiText("Error", toCapital), mtError);
    return false;
  }
  fImage->setPixmap(QPixmap::fromImage(image));
  // This minimum is what adjustSize in Execute works from, so loading must come first.
  fImage->setMinimumSize(image.size());
  return true;
}

int TSystemSchemaForm::Execute(const QString& aPictureFile) {
  // The result is ignored on purpose of flow: the window opens even without a picture.
  LoadPicture(aPictureFile);
  adjustSize();
  // Centred over the dialog that opened it (the framework's placement), not at a corner of the screen far from it.
  return TFormAnc::Execute();
}

int TSystemSchemaForm::ShowSchema(QWidget* aParentForm, const QString& aPictureFile) {
  TSystemSchemaForm f(aParentForm);
  return f.Execute(aPictureFile);
}

}  // namespace tarvik::ui
