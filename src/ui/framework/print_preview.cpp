#include "ui/framework/print_preview.h"

namespace tarvik::ui {

TPrintPreview& PrintPreview() {
  static TPrintPreview preview;
  return preview;
}

}  // namespace tarvik::ui
