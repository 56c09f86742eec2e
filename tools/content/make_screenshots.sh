#!/usr/bin/env bash
# Pictures of every built screen at four window sizes, for docs/screenshots/WxH/: the game headless against
# the local publisher (so the ads and icons are the ones a first run shows), scripted from the start-up
# scene through the menus, every category's screen and the garage, with every category open.
#
#   tools/content/make_screenshots.sh [--build DIR]      (default build/debug)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build/debug"
[ "${1:-}" = "--build" ] && build="$2"
game="$build/src/app/steelshift"
progress="$build/tools/steelshift-progress/steelshift-progress"
publisher="$build/tools/steelshift-publisher/steelshift-publisher"
for tool in "$game" "$progress" "$publisher"; do
    [ -x "$tool" ] || { echo "make_screenshots: $tool is not built" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'kill "$publisher_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
"$publisher" serve --root "$root/tools/steelshift-publisher/site" --parent $$ >"$work/publisher.txt" &
publisher_pid=$!
for _ in $(seq 50); do [ -s "$work/publisher.txt" ] && break; sleep 0.1; done
origin="$(head -n 1 "$work/publisher.txt")"

# One screen: leave the one before, wait for this one to settle (its interstitial closes after 5 s), picture.
cat >"$work/tour.txt" <<'TOUR'
wait-for object=Loading_Panel_NativeAd 30
wait 1.5
screenshot OUT/01-startup-loading.png
wait-for scene=MainMenu 45
wait 6
screenshot OUT/02-main-menu.png
tap BtnExit
wait 6
screenshot OUT/03-exit-dialog.png
tap BtnExitNo
wait 0.5
tap BtnPlay
wait-for scene=MissionSelection 5
wait 6
screenshot OUT/04-categories.png
tap BtnGarage
wait-for scene=SelectCar 5
wait 1
screenshot OUT/05-garage.png
tap BtnBack
wait-for scene=MissionSelection 5
wait 1
tap BtnCategory5
wait 1.5
screenshot OUT/06-car-missions.png
tap BtnBack
wait-for scene=MissionSelection 5
wait 1
tap BtnCategory6
wait 1.5
screenshot OUT/07-enemy-missions.png
tap BtnBack
wait-for scene=MissionSelection 5
wait 1
tap BtnCategory7
wait 1.5
screenshot OUT/08-truck-missions.png
tap BtnBack
wait-for scene=MissionSelection 5
wait 1
tap BtnCategory8
wait 1.5
screenshot OUT/09-helicopter-missions.png
tap BtnBack
wait-for scene=MissionSelection 5
wait 1
tap BtnCategory9
wait-for scene=HorseSelection 5
wait 1
screenshot OUT/10-vehicle-picker.png
tap BtnSelect
wait-for scene=HorselevelSelection 5
wait 1.5
screenshot OUT/11-vehicle-missions.png
tap BtnBack
wait-for scene=MainMenu 5
wait 6
tap BtnPlay
wait-for scene=MissionSelection 5
wait 6
tap BtnCategory1
wait-for scene=LevelSelection 5
wait 6
screenshot OUT/12-level-screen.png
tap BtnLevel1
wait 6
screenshot OUT/13-level-loading.png
TOUR

for size in 1280x720 900x700 1920x1080 1280x1024; do
    out="$root/docs/screenshots/$size"
    data="$work/data-$size"
    mkdir -p "$out"
    rm -f "$out"/*.png
    "$progress" --data-dir "$data" set MissionOpen int 9 >/dev/null
    # A headless run outpaces the downloads, so a first run caches the icons and the pictured run finds
    # them, as a player's second start does.
    "$game" --headless --data-dir "$data" --seconds 60 --set log.console=error \
        --set "ads.remote_config_override=$origin/adconfig/com.steelshift.game.xml" --set "ads.icon_server=$origin/"
    sed "s|OUT|$out|" "$work/tour.txt" >"$work/tour-$size.txt"
    "$game" --headless --data-dir "$data" --script "$work/tour-$size.txt" \
        --set "window.width=${size%x*}" --set "window.height=${size#*x}" \
        --set "ads.remote_config_override=$origin/adconfig/com.steelshift.game.xml" \
        --set "ads.icon_server=$origin/" 2>&1 | grep -v "screenshot written" || true
    echo "make_screenshots: docs/screenshots/$size/ ($(ls "$out" | wc -l) pictures)"
done
