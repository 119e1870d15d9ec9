#!/bin/sh
# import3d on small files written here: a COLLADA quad of 200 x 200 units at 0.01 m a unit (2 m x 2 m, 4 m2, its
# corner nearest to the origin brought to it), the same at --scale 1 (40000 m2), ground points, and files that give
# nothing (exit 2, one line).
# Usage: check_import3d_cli.sh TARVIK_CLI WORK_DIR
set -u
cli="$1"; work="$2"
rm -rf "$work"; mkdir -p "$work"
fail() { echo "check_import3d_cli: wrong: $*"; exit 1; }
export TARVIK_HOME="$work/home"
cat > "$work/quad.dae" <<'DAE'
<?xml version="1.0"?>
<COLLADA><asset><unit meter="0.01"/></asset>
<library_geometries><geometry id="roof"><mesh><source id="p"><float_array count="12">100 200 5 300 200 5 300 400 5
100 400 5</float_array><technique_common><accessor count="4" stride="3"/></technique_common></source>
<vertices id="v"><input semantic="POSITION" source="#p"/></vertices><polylist><input semantic="VERTEX" source="#v"
offset="0"/><vcount>4</vcount><p>0 1 2 3</p></polylist></mesh></geometry></library_geometries>
<library_visual_scenes><visual_scene id="s"><node><instance_geometry url="#roof"/></node></visual_scene>
</library_visual_scenes></COLLADA>
DAE
header="object;kind;faces;area_m2;xmin_m;ymin_m;zmin_m;xmax_m;ymax_m;zmax_m"
out=$("$cli" import3d "$work/quad.dae" --shd "$work/quad.SHD") || fail "import3d quad.dae failed"
[ "$(echo "$out" | head -1)" = "$header" ] || fail "header: $out"
[ "$(echo "$out" | sed -n 2p)" = "Object 1;pvShdGenObject;1;4.000;0.000;0.000;0.000;2.000;2.000;0.000" ] ||
  fail "quad at the document's unit: $out"
[ "$(echo "$out" | wc -l)" = 2 ] || fail "one object expected: $out"
head -c 40 "$work/quad.SHD" | grep -q "PVObject_=pvShading" || fail "no scene written"
out=$("$cli" import3d "$work/quad.dae" --scale 1) || fail "import3d --scale 1 failed"
[ "$(echo "$out" | sed -n 2p)" = "Object 1;pvShdGenObject;1;40000.000;0.000;0.000;0.000;200.000;200.000;0.000" ] ||
  fail "quad at scale 1: $out"

# A plane rising 0.1 m a metre eastward: 100 m2 x sqrt(1.01) whatever its diagonal.
printf 'x;y;z\n0;0;1\n10;0;2\n0;10;1\n10;10;2\n' > "$work/ground.csv"
out=$("$cli" import3d "$work/ground.csv") || fail "import3d ground.csv failed"
line=$(echo "$out" | sed -n 2p)
echo "$line" | grep -q ";pvShdGround;2;100.499;0.000;0.000;1.000;10.000;10.000;2.000$" || fail "ground: $line"

printf 'not xml' > "$work/bad.dae"
printf '<COLLADA/>' > "$work/empty.dae"
printf '1;2;3\n' > "$work/few.csv"
cp "$work/quad.dae" "$work/quad.obj"
for bad in bad.dae empty.dae few.csv missing.dae quad.obj; do
  msg=$("$cli" import3d "$work/$bad" 2>&1 >/dev/null); rc=$?
  [ "$rc" = 2 ] || fail "'$bad' exits with $rc"
  [ "$(echo "$msg" | wc -l)" = 1 ] || fail "'$bad' gives more than one line: $msg"
done
msg=$("$cli" import3d "$work/quad.dae" --scale -1 2>&1 >/dev/null); rc=$?
[ "$rc" = 2 ] || fail "a negative scale exits with $rc"
echo "check_import3d_cli: ok"
