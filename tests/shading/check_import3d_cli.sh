#!/bin/sh
# import3d on small files written here: a COLLADA quad of 200 x 200 units at 0.01 m a unit (2 m x 2 m, 4 m2, its
# corner nearest to the origin brought to it), the same at --scale 1 (40000 m2), ground points, a Helios 3D solid
# whose name holds a ";", and files that give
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

# A Helios 3D solid named with a ";": the name's ";" becomes a blank; X and Y mirrored from the tool's frame.
printf 'START\nShadowObject\nShed;north\n0,0,0;4,0,0;0,3,0\nEND\n' > "$work/scene.h2p"
out=$("$cli" import3d "$work/scene.h2p") || fail "import3d scene.h2p failed"
[ "$(echo "$out" | sed -n 2p)" = "Shed north;pvShdGenObject;1;6.000;-4.000;-3.000;0.000;0.000;0.000;0.000" ] ||
  fail "Helios solid: $out"

printf 'not xml' > "$work/bad.dae"
printf '<COLLADA/>' > "$work/empty.dae"
printf '1;2;3\n' > "$work/few.csv"
cp "$work/quad.dae" "$work/quad.obj"
printf 'START\nEND\n' > "$work/empty.h2p"
for bad in bad.dae empty.dae few.csv missing.dae quad.obj empty.h2p; do
  msg=$("$cli" import3d "$work/$bad" 2>&1 >/dev/null); rc=$?
  [ "$rc" = 2 ] || fail "'$bad' exits with $rc"
  [ "$(echo "$msg" | wc -l)" = 1 ] || fail "'$bad' gives more than one line: $msg"
done
msg=$("$cli" import3d "$work/quad.dae" --scale -1 2>&1 >/dev/null); rc=$?
[ "$rc" = 2 ] || fail "a negative scale exits with $rc"

# A document whose node is in another document of its folder ("part.dae#lib"): the scene is never written over
# either of them (a hard link to the second one named .SHD included), nor under another ending than .SHD (letter
# case aside); nothing printed, one line, exit 2.
cat > "$work/part.dae" <<'DAE'
<?xml version="1.0"?>
<COLLADA><library_geometries><geometry id="g"><mesh><source id="p"><float_array count="9">0 0 0 1 0 0 0 1 0</float_array>
<technique_common><accessor count="3" stride="3"/></technique_common></source><vertices id="v"><input
semantic="POSITION" source="#p"/></vertices><triangles count="1"><input semantic="VERTEX" source="#v" offset="0"/>
<p>0 1 2</p></triangles></mesh></geometry></library_geometries>
<library_nodes><node id="lib"><instance_geometry url="#g"/></node></library_nodes></COLLADA>
DAE
sed 's|<node><instance_geometry url="#roof"/></node>|<node><instance_geometry url="#roof"/></node><node><instance_node url="part.dae#lib"/></node>|' \
  "$work/quad.dae" > "$work/main.dae"
ln "$work/part.dae" "$work/part_link.SHD"
sums=$(cksum "$work/main.dae" "$work/part.dae")
for shd in part.dae x.png scene part_link.SHD; do
  out=$("$cli" import3d "$work/main.dae" --shd "$work/$shd" 2>"$work/err"); rc=$?
  [ "$rc" = 2 ] || fail "--shd $shd exits with $rc"
  [ -z "$out" ] && [ "$(wc -l < "$work/err")" = 1 ] || fail "--shd $shd: $out $(cat "$work/err")"
  case $shd in
    *.SHD) grep -q "part_link.SHD is one the command reads (.*part.dae)" "$work/err" || fail "--shd $shd: $(cat "$work/err")" ;;
    *) grep -q "must end with .SHD" "$work/err" || fail "--shd $shd: $(cat "$work/err")" ;;
  esac
done
[ "$(cksum "$work/main.dae" "$work/part.dae")" = "$sums" ] || fail "a document read was changed"
[ ! -e "$work/x.png" ] && [ ! -e "$work/scene" ] || fail "a scene was written under another ending"
out=$("$cli" import3d "$work/main.dae" --shd "$work/main.shd") || fail "import3d main.dae --shd main.shd failed"
[ "$(echo "$out" | wc -l)" = 3 ] || fail "two objects expected: $out"
head -c 40 "$work/main.shd" | grep -q "PVObject_=pvShading" || fail "no scene written for main.dae"
echo "check_import3d_cli: ok"
