#!/usr/bin/env bash
# Installs the Debian packages of tools/debian-packages.txt that are missing,
# as root or through sudo. Does nothing when everything is there. A package
# named with an architecture (qt6-base-dev:arm64) is that architecture's
# library for the cross builds; the architecture is added to dpkg first.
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
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
for arch in $(printf '%s\n' "${foreign[@]}" | sort -u); do
    dpkg --print-foreign-architectures | grep -qx "$arch" || "${as_root[@]}" dpkg --add-architecture "$arch"
done
"${as_root[@]}" apt-get update -qq
# Bare names are the native architecture's, also beside foreign copies.
"${as_root[@]}" apt-get install -y -qq --no-install-recommends \
    $(printf '%s\n' "${missing[@]}" | sed "/:/!s/\$/:$native/")
