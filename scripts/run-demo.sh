#!/usr/bin/env bash
# Sets up, builds and runs the development build against the demo page in demo/, served at the
# development address. Without a display it runs under Xvfb with a window manager, leaves a
# screenshot in build/demo-screenshot.png and closes the window after a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh

python3 -m http.server 3036 --bind 127.0.0.1 --directory demo > /dev/null 2>&1 &
server=$!
children=("$server")
cleanup() { kill "${children[@]}" 2> /dev/null || true; }
trap cleanup EXIT
for _ in $(seq 50); do
  python3 -c 'import socket; socket.create_connection(("127.0.0.1", 3036), 1)' 2> /dev/null && break
  sleep 0.1
done

if [[ -n "${DISPLAY:-}" ]]; then
  echo "Running velmoria-dev on display $DISPLAY; close the window to end it."
  build/app/velmoria-dev
  exit $?
fi

echo "No display found: running under Xvfb with the openbox window manager."
exec 3< <(exec Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp 2> /dev/null)
children+=("$!")
read -r display <&3
export DISPLAY=":$display"
openbox > /dev/null 2>&1 &
children+=("$!")
build/app/velmoria-dev &
app=$!
for _ in $(seq 100); do
  xdotool search --name '^Velmoria$' > /dev/null 2>&1 && break
  sleep 0.1
done
sleep 3
import -window root build/demo-screenshot.png
echo "Screenshot of the window: build/demo-screenshot.png"
wmctrl -c Velmoria
wait "$app" && status=0 || status=$?
echo "velmoria-dev exited with status $status after its window was closed."
exit "$status"
