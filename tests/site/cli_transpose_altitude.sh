#!/bin/sh
# transpose takes the relative air mass for Perez's brightness, as the simulation does: the same sky on a vertical
# plane facing south gives the same irradiance at 2168 m as at sea level. Golden (39.74 N, 105.18 W, UTC-7) on
# 17 October 2003 at 12:30, global 600 and diffuse 200 W/m2, albedo 0.2: an independent Perez 1990 model (all-sites
# coefficients, Spencer's sun, Kasten and Young's relative air mass 1.546) gives 712.5 W/m2 on the plane; the
# pressure-corrected air mass at 2168 m would give 729.0 W/m2.
# Arguments: the tarvik-cli program.
cli="$1"
run() {
  printf '2003-10-17;12:30;600;200\n' |
    "$cli" transpose --lat 39.74 --lon -105.18 --tz -7 --alt "$1" --tilt 90 --azimuth 0 --albedo 0.2 --model perez |
    tail -n 1 | cut -d ';' -f 3
}
high=$(run 2168) || exit 1
low=$(run 0) || exit 1
echo "global on the plane: $high W/m2 at 2168 m, $low W/m2 at sea level"
if [ -z "$high" ] || [ "$high" != "$low" ]; then
  echo "wrong: the altitude changed the plane's irradiance"
  exit 1
fi
# Within 1 % of the independent model (the two sun models differ by a few hundredths of a degree).
if ! awk -v g="$high" 'BEGIN { d = g - 712.5; if (d < 0) d = -d; exit !(d <= 7.1) }'; then
  echo "wrong: $high W/m2 is not within 1 % of 712.5 W/m2"
  exit 1
fi
echo "transpose altitude: ok"
