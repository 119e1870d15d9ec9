/*
 * Builds one button per TToolKind value from the two tables below, with a close button under them.
 * The constructor creates and connects the buttons without captions; SetTextLanguage then gives
 * them their texts and enables those whose tool has an opener. The loops and ToolButton share one
 * index, the numeric value of the kind.
 */
#include "ui/shell/tools_form.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/framework/ui_text.h"

namespace tarvik::ui {

namespace {

// Both tables must follow the order of TToolKind, as they are read by its value. A table left one
// entry short still compiles and ends in a null pointer; one too many does not compile.
constexpr std::array<const char*, kToolCount> kToolTextKeys{"UiToolSolarParameters", "UiToolPlaneOrientation",
                                                           "UiToolMonthlyMeteo", "UiToolArrayBehaviour",
                                                           "UiToolMeteoCompare", "UiToolSynthetic",
                                                           "UiToolMeteoFiles", "UiToolTMY"};
constexpr std::array<const char*, kToolCount> kToolButtonNames{"SolarParamBtn", "PlaneOrientBtn", "MonthlyMeteoBtn",
                                                              "ArrayCharactBtn", "MeteoCompareBtn", "SyntheticBtn",
                                                              "MeteoFilesBtn", "TMYBtn"};

}  // namespace

TToolsForm::TToolsForm(QWidget* aParent) : TFormAnc(aParent, QStringLiteral("ToolsForm")) {
  setObjectName(QStringLiteral("ToolsForm"));
  SetHelpScreen(kToolsHelpTopic);
  auto* layout = new QVBoxLayout(this);
  for (int i = 0; i < kToolCount; ++i) {
    const auto kind = static_cast<TToolKind>(i);
    auto* b = new QPushButton(this);
    b->setObjectName(QLatin1String(kToolButtonNames[static_cast<size_t>(i)]));
    // Half as high again as the style's hint. Multiplying first keeps the half in integers: 25
    // gives 37, where 3 / 2 taken alone would be 1.
    b->setMinimumHeight(b->sizeHint().height() * 3 / 2);
    layout->addWidget(b);
    // The opener is looked up at the click: a tool registered while the window is open is there at once.
    connect(b, &QPushButton::clicked, this, [this, kind] {
      if (const TToolOpener& open = ToolOpener(kind)) open(*this);
    });
    fButtons[static_cast<size_t>(i)] = b;
  }
  layout->addStretch(1);
  auto* bottom = new QHBoxLayout;
  fClose = new QPushButton(this);
  bottom->addStretch(1);
  bottom->addWidget(fClose);
  layout->addLayout(bottom);
  connect(fClose, &QPushButton::clicked, this, [this] { done(mrClose); });
}

void TToolsForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("UiToolsWindow"));
  for (int i = 0; i < kToolCount; ++i) {
    QPushButton* b = fButtons[static_cast<size_t>(i)];
    b->setText(UiText(kToolTextKeys[static_cast<size_t>(i)]));
    b->setEnabled(HasToolOpener(static_cast<TToolKind>(i)));
  }
  fClose->setText(UiText("UiClose"));
}

}  // namespace tarvik::ui
