#!/bin/bash
# A played session in a real window under Xvfb, with real key and mouse events (xdotool):
# Enter, Enter from the menu into mission 01 (Continue, then Deploy), walk, fire, pause with
# Esc, home with M. The window keeps its size all the way; the session is recorded, and its
# replay headless ends with the same report (frames, clock, scene, store, view).
#   window_session.sh <salvo> <work folder>
set -eu
salvo=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
for tool in xvfb-run xdotool; do
  command -v $tool >/dev/null || { echo "window_session: $tool is missing"; exit 1; }
done

cat > "$work/play.sh" <<'PLAY'
set -eu
salvo=$1
work=$2
"$salvo" --record "$work/session.input" --store "$work/played.db" --settings "$work/settings.conf" \
  --report "$work/played.json" > "$work/played.log" 2>&1 &
game=$!
window=$(xdotool search --sync --name '^Salvo$' | head -1)
size() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'; }
sleep 3
echo "menu $(size)" > "$work/sizes.txt"
xdotool key Return
sleep 1
xdotool key Return
sleep 8
echo "mission $(size)" >> "$work/sizes.txt"
xdotool keydown w
sleep 2
xdotool keyup w
xdotool click 1
sleep 1
xdotool key Escape
sleep 1
xdotool key m
sleep 4
echo "home $(size)" >> "$work/sizes.txt"
kill -TERM $game
wait $game
PLAY
xvfb-run -a -s "-screen 0 1280x720x24" bash "$work/play.sh" "$salvo" "$work"

fail() {
  echo "window_session: $*"
  exit 1
}
while read -r stage geometry; do
  [ "$geometry" = "1280x720" ] || fail "the window is $geometry at the $stage, not 1280x720"
done < "$work/sizes.txt"
[ "$(wc -l < "$work/sizes.txt")" = 3 ] || fail "sizes: $(cat "$work/sizes.txt")"

"$salvo" --headless --input "$work/session.input" --store "$work/replayed.db" \
  --settings "$work/settings.conf" --report "$work/replayed.json" > "$work/replayed.log" 2>&1

python3 - "$work" <<'CHECK'
import json, sys
work = sys.argv[1]
played = json.load(open(work + "/played.json"))
replayed = json.load(open(work + "/replayed.json"))
texts = [line["text"] for line in played["log"]]
problems = []
for wanted in ["关卡选择", "暂停"]:
    if wanted not in texts:
        problems.append("the played session never logged " + wanted)
if played["scene"] != 0:
    problems.append("the session did not end home: scene %s" % played["scene"])
screen = played["screen"]
if (screen["width"], screen["height"]) != (1280, 720):
    problems.append("the game's screen is %sx%s" % (screen["width"], screen["height"]))
if (screen["renderWidth"], screen["renderHeight"]) != (1152, 648):
    problems.append("the mission rendered at %sx%s" % (screen["renderWidth"], screen["renderHeight"]))
for key in ["frames", "gameClock", "scene", "store", "view"]:
    if played[key] != replayed[key]:
        problems.append("%s: played %s, replayed %s" % (key, played[key], replayed[key]))
if problems:
    print("window_session:\n  " + "\n  ".join(problems))
    sys.exit(1)
print("window_session: %d frames played and replayed alike" % played["frames"])
CHECK
