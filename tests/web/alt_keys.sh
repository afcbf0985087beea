#!/usr/bin/env bash
# Which Alt keys reach a web page in a real browser window: each key is
# pressed on the X server (XTEST, as a keyboard does) with the probe page
# focused, and the page names in its title the keys it saw. Run on an X
# display with a window manager (with_window_manager.sh under tools/with-xvfb.sh).
#
#   alt_keys.sh BROWSER...      (chromium, firefox-esr)
# Prints, per browser, the keys a browser or the window manager keeps
# (Alt+F4, which closes the window, is not tried). Fails
# when any Alt+letter or Alt+digit, the window's access letters, does not
# reach the page.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
keys=(a b c d e f g h i j k l m n o p q r s t u v w x y z 0 1 2 3 4 5 6 7 8 9
      minus period comma space Return BackSpace Delete Home End Left Right Up Down Tab Escape)
status=0
for browser in "$@"; do
    profile=$(mktemp -d)
    node "$root/tools/web/serve.mjs" "$here/alt_keys" > "$profile/address" &
    server=$!
    for _ in $(seq 50); do [ -s "$profile/address" ] && break; sleep 0.1; done
    url=$(cat "$profile/address")
    case "$browser" in
    chromium) chromium --no-sandbox --no-first-run --no-default-browser-check --disable-gpu \
                  --user-data-dir="$profile/data" --window-size=500,400 "$url" >/dev/null 2>&1 & ;;
    *) "$browser" --no-remote --profile "$profile" --width 500 --height 400 "$url" >/dev/null 2>&1 & ;;
    esac
    pid=$!
    window=
    for _ in $(seq 300); do
        window=$(xdotool search --onlyvisible --name '^probe ready' 2>/dev/null | head -1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    if [ -z "$window" ]; then
        echo "$browser: no window"
        status=1
    else
        xdotool windowactivate --sync "$window" 2>/dev/null
        # A click in the page gives it the keyboard (a browser busy starting
        # may leave it with its address bar).
        xdotool mousemove --window "$window" 250 300 click 1
        sleep 1
        kept=()
        before=$(xdotool getwindowname "$window")
        for key in "${keys[@]}"; do
            xdotool windowactivate --sync "$window" 2>/dev/null
            xdotool key --clearmodifiers "alt+$key"
            # The title changes as soon as the page has the key; a busy
            # machine may take a while.
            for _ in $(seq 20); do
                sleep 0.1
                name=$(xdotool getwindowname "$window" 2>/dev/null || echo gone)
                [ "$name" != "$before" ] && break
            done
            if [ "$name" = "$before" ]; then
                kept+=("Alt+$key")
                [[ "$key" =~ ^[a-z0-9]$ ]] && status=1
                # Whatever took it (a window menu) is closed again.
                xdotool key Escape
                sleep 0.2
            fi
            before=$name
            if ! kill -0 "$pid" 2>/dev/null; then
                echo "$browser ended at Alt+$key"
                break
            fi
        done
        echo "$browser ($("$browser" --version 2>/dev/null | head -1)): kept from the page: ${kept[*]:-none}"
    fi
    kill "$pid" "$server" 2>/dev/null
    wait "$pid" "$server" 2>/dev/null
    rm -rf "$profile"
done
exit $status
