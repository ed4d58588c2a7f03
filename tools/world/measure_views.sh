#!/bin/sh
# Frames per second of the open map at fixed viewpoints, and a screenshot of each.
#
#   tools/world/measure_views.sh [salvo binary] [screenshot folder] [view ...]
#
# A view is either a level start on the game map (Level0 .. Level10: scene 1 as a player meets
# it, with the HUD, the level's soldiers and the player's weapon) or a camera of the viewing
# scene (ViewCity, ViewBase, ViewAirfield, ViewVillage, ViewArena, ViewOverview: the world
# alone). The default is three level starts that look over much of the map: Level1 (the city
# from the highway), Level3 (the hill outpost) and Level4 (the airfield road). Levels with an
# intro fly-over (5 and 10) measure the fly-over's camera, not the start.
#
# Runs in a 1280 x 720 window under Xvfb, so on a machine without a GPU it measures Mesa's
# software renderer. Each view runs twice, for 60 and for 360 frames; the difference of the two
# wall times is the cost of 300 frames with the map loaded and warm, so loading does not count.
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
salvo=${1:-$here/build/salvo}
shots=${2:-$here/docs}
if [ $# -ge 2 ]; then shift 2; else shift $#; fi
views=${*:-Level1 Level3 Level4}
scene_of() {
  python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['scenes'].index('scenes/' + sys.argv[2]))" \
    "$here/assets/scenes.json" "$1"
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # view frames [screenshot]
  case $1 in
    Level*) where="--level ${1#Level}"; : >"$work/input" ;;
    *) where="--scene $(scene_of world_view.json)"
       printf '1 call ViewCity Hide\n1 call %s Show\n' "$1" >"$work/input" ;;
  esac
  extra=""
  if [ $# -gt 2 ]; then extra="--screenshot $3 --at-frame $(($2 - 5))"; fi
  start=$(date +%s.%N)
  # shellcheck disable=SC2086
  xvfb-run -a -s "-screen 0 1280x720x24" "$salvo" $where --frames "$2" --width 1280 \
    --height 720 --input "$work/input" --store "$work/store.db" --report "$work/report.json" \
    $extra >"$work/log" 2>&1
  end=$(date +%s.%N)
  errors=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['errors'])" "$work/report.json")
  if [ "$errors" != 0 ]; then
    echo "$1: $errors error lines" >&2
    python3 -c "import json,sys; [print(l['text']) for l in json.load(open(sys.argv[1]))['log'] if l['level'] == 'error']" "$work/report.json" >&2
    exit 1
  fi
  echo "$start $end" | awk '{ printf "%.3f", $2 - $1 }'
  # What the last frame drew: the same on any machine, whatever its load.
  python3 -c "import json,sys; r=json.load(open(sys.argv[1])).get('render', {}); \
print('', r.get('drawCalls', 0), r.get('shadowDrawCalls', 0), r.get('triangles', 0), \
r.get('fragments', 0))" \
    "$work/report.json"
}

mkdir -p "$shots"
echo "load $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-14s %8s %10s %7s %7s %9s %10s\n' view fps ms/frame draws shadow triangles fragments
for view in $views; do
  case $view in
    Level*) name=map_level${view#Level} ;;
    *) name=world_$(echo "$view" | sed 's/^View//' | tr '[:upper:]' '[:lower:]') ;;
  esac
  short=$(run "$view" 60)
  long=$(run "$view" 360 "$shots/$name.png")
  echo "$view $short $long" | awk '{ d = $7 - $2; printf "%-14s %8.1f %10.2f %7d %7d %9d %10d\n",
    $1, 300 / d, d * 1000 / 300, $8, $9, $10, $11 }'
done
