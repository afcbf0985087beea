#!/usr/bin/env bash
# Installs the Debian packages of tools/debian-packages.txt that are missing,
# as root or through sudo, then the npm packages the page's suites pin
# (tests/web/axe, as its package-lock.json says). Does nothing when
# everything is there. A package named with an architecture
# (qt6-base-dev:arm64) is that architecture's library for the cross builds;
# the architecture is added to dpkg first.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$here/debian-packages.txt" | sed 's/\s*#.*//')
native=$(dpkg --print-architecture)

installed() {
    # Once a foreign architecture is added, a bare name also matches that
    # architecture's copy: ask for the native one (or an all-architecture one).
    local name=${1%%:*} arch=${1#*:}
    [ "$arch" = "$1" ] && arch=$native
    dpkg-query -W -f='${Status} ${Architecture}\n' "$name" 2>/dev/null |
        grep -q -E "^install ok installed ($arch|all)$"
}

missing=()
foreign=()
for p in "${wanted[@]}"; do
    installed "$p" || missing+=("$p")
    case "$p" in *:*) foreign+=("${p#*:}") ;; esac
done
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    for arch in $(printf '%s\n' "${foreign[@]}" | sort -u); do
        dpkg --print-foreign-architectures | grep -qx "$arch" || "${as_root[@]}" dpkg --add-architecture "$arch"
    done
    "${as_root[@]}" apt-get update -qq
    # Bare names are the native architecture's, also beside foreign copies.
    "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
        $(printf '%s\n' "${missing[@]}" | sed "/:/!s/\$/:$native/")
fi

# npm comes with some builds of Node.js (and then conflicts with Debian's
# own package of it); only where it does not is Debian's installed.
if ! command -v npm >/dev/null; then
    echo "Installing: npm"
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" apt-get install -y -qq --no-install-recommends npm
fi

# The npm packages, exactly as each lock file pins them. A folder whose
# packages were installed from the lock it has now is left alone (npm ci
# would fetch them all again); the copy of the lock is written only once
# the install has succeeded.
for folder in "$here/../tests/web/axe"; do
    stamp=$folder/node_modules/.installed-lock.json
    cmp -s "$folder/package-lock.json" "$stamp" && continue
    echo "Installing the npm packages of ${folder#"$here/../"}"
    npm ci --prefix "$folder" --no-audit --no-fund --ignore-scripts --loglevel=error
    cp "$folder/package-lock.json" "$stamp"
done
