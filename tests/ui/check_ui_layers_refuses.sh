#!/bin/sh
# Plants an include against the order in a copy of two folders (the framework including the shell) and runs the
# check on it: it must name that include and fail, and pass over the one running downwards.
#   check_ui_layers_refuses.sh CHECK_SCRIPT
check=${1:?usage: check_ui_layers_refuses.sh CHECK_SCRIPT}
d=$(mktemp -d) || exit 2
mkdir "$d/framework" "$d/shell"
printf 'framework\nshell\n' > "$d/layers.txt"
echo '#include "ui/shell/main_window.h"' > "$d/framework/plot_form.cpp"
echo '#include "ui/framework/plot_form.h"' > "$d/shell/main_window.cpp"
sh "$check" "$d"
echo "rc=$?"
rm -rf "$d"
