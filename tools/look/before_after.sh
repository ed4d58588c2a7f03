#!/bin/sh
# Before-and-after pictures of what the player looks at, side by side: each view is shot twice
# in a 1280 x 720 window under Xvfb by the same game, once with an older copy of the scene data
# (the "before" assets folder, e.g. `git archive <commit> assets | tar -x -C /tmp/before`) and
# once with this one's.
#
#   tools/look/before_after.sh <salvo> <before assets folder> [out folder, default docs]
#
# ONLY=<name> makes just that picture.
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
salvo=$1
before=$2
out=${3:-$here/docs}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
scene_of() {
  python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['scenes'].index('scenes/' + sys.argv[2]))" \
    "$here/assets/scenes.json" "$1"
}

shot() {  # name where frame script-lines...   (CROP=x,y,width,height[,zoom] keeps a part)
  name=$1 where=$2 frame=$3
  shift 3
  if [ -n "${ONLY:-}" ] && [ "$ONLY" != "$name" ]; then return 0; fi
  printf '%s\n' "$@" > "$work/$name.input"
  for side in before after; do
    assets=$here/assets
    [ $side = before ] && assets=$before
    # shellcheck disable=SC2086
    xvfb-run -a -s "-screen 0 1280x720x24" "$salvo" --assets "$assets" $where --width 1280 \
      --height 720 --input "$work/$name.input" --frames $((frame + 5)) --store "$work/store.db" \
      --settings "$work/settings.conf" --screenshot "$work/${name}_$side.png" --at-frame "$frame" \
      > "$work/$name.log" 2>&1
  done
  python3 "$here/tools/look/side_by_side.py" ${CROP:+--crop "$CROP"} "$out/$name.png" \
    "$work/${name}_before.png" "$work/${name}_after.png"
  echo "$out/$name.png"
}

range="--scene $(scene_of weapons_test.json)"
shot look_grenade "$range" 150 "60 down G"
shot look_detonator "$range" 150 "60 tap 3"
shot look_pickups "$range" 160 "30 look 4.5 0.86 3.0" "170 look off"
shot look_zombie_near "--scene $(scene_of knife_test.json)" 110 "1 look Zombie/Hips/Spine"
air="--scene $(scene_of air_test.json)"
shot look_launcher "$air" 300 "1 look LauncherOnTable" "75 tap E" "110 look JetAI" "200 down Fire2"
shot look_bow "$air" 300 "1 look BowOnTable" "75 tap E" "110 look Car 0 0.8 0" "200 down Fire2"
