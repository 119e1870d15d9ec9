#!/bin/sh
# Plants an include against the order in a copy of two folders (the framework including the shell) and runs the
# check on it: it must name that include and fail, and pass over the one running downwards. With "inside" the two
# folders are sub-folders of one folder with its own order (common below pvmodule, the files at its top above both):
# the common folder including pvmodule and pvmodule including a file at the top must be named. With "unordered" the
# two sub-folders include each other in a folder that states no order: both includes must be named.
#   check_ui_layers_refuses.sh CHECK_SCRIPT [inside|unordered]
check=${1:?usage: check_ui_layers_refuses.sh CHECK_SCRIPT [inside|unordered]}
d=$(mktemp -d) || exit 2
if [ "${2:-}" = inside ]; then
  mkdir -p "$d/components/common" "$d/components/pvmodule"
  printf 'components\n' > "$d/layers.txt"
  printf 'common\npvmodule\n' > "$d/components/layers.txt"
  echo '#include "ui/components/pvmodule/model_image.h"' > "$d/components/common/effic_profile_widget.cpp"
  { echo '#include "ui/components/common/component_rows.h"'; echo '#include "ui/components/component_dialogs.h"'; } \
    > "$d/components/pvmodule/basic_page.cpp"
  echo '#include "ui/components/pvmodule/basic_page.h"' > "$d/components/component_dialogs.cpp"
elif [ "${2:-}" = unordered ]; then
  mkdir -p "$d/shading/dialogs" "$d/shading/editor"
  printf 'shading\n' > "$d/layers.txt"
  echo '#include "ui/shading/editor/perspective_form.h"' > "$d/shading/dialogs/shadings_form.cpp"
  echo '#include "ui/shading/dialogs/object_selection_form.h"' > "$d/shading/editor/trees_models.cpp"
else
  mkdir "$d/framework" "$d/shell"
  printf 'framework\nshell\n' > "$d/layers.txt"
  echo '#include "ui/shell/main_window.h"' > "$d/framework/plot_form.cpp"
  echo '#include "ui/framework/plot_form.h"' > "$d/shell/main_window.cpp"
fi
sh "$check" "$d"
echo "rc=$?"
rm -rf "$d"
