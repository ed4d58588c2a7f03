#!/bin/sh
# Frames per second of the open map at its fixed viewpoints, and a screenshot of each.
#
#   tools/world/measure_views.sh [salvo binary] [screenshot folder] [view ...]
#
# Runs the viewing scene (assets/scenes/world_view.json) in a 1280 x 720 window under Xvfb,
# so on a machine without a GPU it measures Mesa's software renderer. Each view runs twice,
# for 60 and for 360 frames; the difference of the two wall times is the cost of 300 frames
# with the world loaded and warm, so loading does not count. Views are ViewCity, ViewBase,
# ViewAirfield (the measured three, the default) and ViewVillage, ViewArena, ViewOverview.
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
salvo=${1:-$here/build/salvo}
shots=${2:-$here/docs}
if [ $# -ge 2 ]; then shift 2; else shift $#; fi
views=${*:-ViewCity ViewBase ViewAirfield}
scene=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['scenes'].index('scenes/world_view.json'))" "$here/assets/scenes.json")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # view frames [screenshot]
  printf '1 call ViewCity Hide\n1 call %s Show\n' "$1" >"$work/input"
  extra=""
  if [ $# -gt 2 ]; then extra="--screenshot $3 --at-frame $(($2 - 5))"; fi
  start=$(date +%s.%N)
  # shellcheck disable=SC2086
  xvfb-run -a -s "-screen 0 1280x720x24" "$salvo" --scene "$scene" --frames "$2" \
    --width 1280 --height 720 --input "$work/input" --report "$work/report.json" $extra \
    >"$work/log" 2>&1
  end=$(date +%s.%N)
  errors=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['errors'])" "$work/report.json")
  if [ "$errors" != 0 ]; then
    echo "$1: $errors error lines" >&2
    python3 -c "import json,sys; [print(l['text']) for l in json.load(open(sys.argv[1]))['log'] if l['level'] == 'error']" "$work/report.json" >&2
    exit 1
  fi
  echo "$start $end" | awk '{ printf "%.3f", $2 - $1 }'
}

mkdir -p "$shots"
printf '%-14s %8s %10s\n' view fps ms/frame
for view in $views; do
  name=$(echo "$view" | sed 's/^View//' | tr '[:upper:]' '[:lower:]')
  short=$(run "$view" 60)
  long=$(run "$view" 360 "$shots/world_$name.png")
  echo "$view $short $long" | awk '{ d = $3 - $2; printf "%-14s %8.1f %10.2f\n", $1, 300 / d, d * 1000 / 300 }'
done
