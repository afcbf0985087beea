#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the tree, validates the
# desktop entry and the AppStream metainfo, then builds the Debian package,
# checks what it unpacks to and what it depends on, and runs lintian on it.
set -euo pipefail
export LC_ALL=C.UTF-8
build=$1
version=$2
arch=${3:-$(dpkg --print-architecture)}
id=example.norbesta.quenvaro
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cmake --install "$build" --prefix "$scratch/usr" > /dev/null
expected=(
    usr/bin/quenvaro
    usr/share/applications/$id.desktop
    usr/share/metainfo/$id.metainfo.xml
    usr/share/icons/hicolor/scalable/apps/$id.svg
    usr/share/doc/quenvaro/copyright
    usr/share/doc/quenvaro/changelog.gz
    usr/share/man/man1/quenvaro.1.gz
    usr/share/man/es/man1/quenvaro.1.gz
    usr/share/lintian/overrides/quenvaro
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=(usr/share/icons/hicolor/${size}x${size}/apps/$id.png)
done
for f in "${expected[@]}"; do
    [ -f "$scratch/$f" ] || { echo "missing from the installed tree: $f"; exit 1; }
done
for size in 16 32 256; do
    file "$scratch/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -q "$size x $size" \
        || { echo "the ${size}x${size} icon has another size"; exit 1; }
done
[ -x "$scratch/usr/bin/quenvaro" ] || { echo "the program is not executable"; exit 1; }
desktop-file-validate "$scratch/usr/share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$scratch/usr/share/metainfo/$id.metainfo.xml"
grep -q "<release version=\"$version\"" "$scratch/usr/share/metainfo/$id.metainfo.xml" || { echo "metainfo release is not the project version"; exit 1; }

(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" > /dev/null)
deb=$(ls "$scratch"/package/*.deb)
dpkg-deb -f "$deb" Package Version Depends
dpkg-deb -f "$deb" Version | grep -qx "$version" || { echo "package version"; exit 1; }
dpkg-deb -f "$deb" Architecture | grep -qx "$arch" || { echo "package architecture is not $arch"; exit 1; }
file -L "$scratch/usr/bin/quenvaro" | grep -q "$(case $arch in arm64) echo aarch64 ;; amd64) echo x86-64 ;; *) echo ELF ;; esac)" \
    || { echo "the program is not built for $arch"; exit 1; }
for dep in libqt6widgets6 libqt6gui6 libqt6core6 libc6 "fonts-liberation | fonts-liberation2 | fonts-croscore"; do
    dpkg-deb -f "$deb" Depends | grep -qF "$dep" || { echo "package does not depend on $dep"; exit 1; }
done
mkdir "$scratch/root"
dpkg -x "$deb" "$scratch/root"
for f in "${expected[@]}"; do
    [ -f "$scratch/root/$f" ] || { echo "missing from the package: $f"; exit 1; }
done
echo "installed tree and package hold the ${#expected[@]} expected files"
file -L "$scratch/root/usr/bin/quenvaro" | grep -q ", stripped" || { echo "the packaged program is not stripped"; exit 1; }
# No error, warning or pedantic remark; the one override is the caption
# "STANDAR CONDITIONS TEST", spelled as the window has always shown it.
report=$(lintian --pedantic --fail-on error,warning,pedantic "$deb" 2>&1) || { echo "$report"; exit 1; }
echo "lintian --pedantic: no error, warning or pedantic tag"
