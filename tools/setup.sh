#!/bin/bash
# Installs what the build and the tests need on a Debian machine, as root,
# non-interactively. Packages already present are left alone.
set -eu
packages=(cmake g++ make file libgtest-dev googletest clang libclang-rt-14-dev
          libfltk1.3-dev libx11-dev xvfb xdotool x11-utils imagemagick locales
          fonts-liberation fonts-wine liburing-dev libhivex-dev libhivex-bin ntfs-3g
          python3 chromium firefox-esr desktop-file-utils xdg-utils appstream openbox groff-base dpkg-dev lintian strace patchelf libidn2-dev pkg-config php-cli php-netscape-bookmark-parser
          g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
          binutils-mingw-w64-x86-64 binutils-mingw-w64-i686 wine64 wine)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' ||
    missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
