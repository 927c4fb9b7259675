#!/usr/bin/env bash
# `cmake --install` into a temporary DESTDIR, at the default prefix and at one given with
# --prefix: every file is where Linux looks for it and nothing lands outside the prefix;
# hosts find the installed plug-ins (lv2ls through LV2_PATH, the VST3 loaded through
# JUCE's hosting), the menu entries validate and name a command and an icon that are
# installed, and the manual pages document every option of corvane-convert's and
# corvane-calibrate's --help.
#   install-puts-every-file-in-place.sh <cmake> <build dir> <corvane_load_plugin> <LV2 URI>
set -euo pipefail
cmake=$1
build=$2
load_plugin=$3
uri=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

icon_sizes="16 22 24 32 48 64 128 256"
expected_files() {
  cat <<'FILES'
bin/corvane-converter
bin/corvane-control
bin/corvane-convert
bin/corvane-calibrate
lib/vst3/CorvaneConverter.vst3/Contents/x86_64-linux/CorvaneConverter.so
lib/lv2/CorvaneConverter.lv2/libCorvaneConverter.so
lib/lv2/CorvaneConverter.lv2/manifest.ttl
lib/lv2/CorvaneConverter.lv2/dsp.ttl
lib/lv2/CorvaneConverter.lv2/ui.ttl
lib/udev/rules.d/70-corvane-microphone.rules
share/applications/com.tarnwick.corvane-converter.desktop
share/applications/com.tarnwick.corvane-control.desktop
share/doc/corvane/README.md
share/doc/corvane/LICENSE
share/doc/corvane/copyright
share/doc/corvane/changelog.gz
share/man/man1/corvane-convert.1.gz
share/man/man1/corvane-calibrate.1.gz
share/man/man1/corvane-converter.1.gz
share/man/man1/corvane-control.1.gz
FILES
  for id in com.tarnwick.corvane-converter com.tarnwick.corvane-control; do
    for size in $icon_sizes; do echo "share/icons/hicolor/${size}x${size}/apps/$id.png"; done
    echo "share/icons/hicolor/scalable/apps/$id.svg"
  done
}

# The width a PNG's header gives.
png_width() {
  od -An -tu1 -j16 -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'
}

check_tree() {
  local dest=$1 prefix=$2
  local root=$dest$prefix

  while read -r file; do
    [ -f "$root/$file" ] || fail "$prefix/$file is missing"
    case $file in bin/*) [ -x "$root/$file" ] || fail "$prefix/$file is not executable" ;; esac
  done < <(expected_files)
  local stray
  stray=$(cd "$dest" && find . -type f | sed 's|^\.||' | grep -v "^$prefix/" || true)
  [ -z "$stray" ] || fail "installed outside $prefix: $stray"

  for entry in "$root"/share/applications/*.desktop; do
    desktop-file-validate "$entry" || fail "$entry does not validate"
    local command icon
    command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
    icon=$(sed -n 's/^Icon=//p' "$entry")
    [ -x "$root/bin/$command" ] || fail "$entry starts $command, which is not installed"
    [ -f "$root/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "$entry names icon $icon, not installed"
    for size in $icon_sizes; do
      local png=$root/share/icons/hicolor/${size}x${size}/apps/$icon.png
      [ "$(png_width "$png")" -eq "$size" ] || fail "$png is not $size pixels wide"
    done
  done
}

# Default prefix: the whole tree, and the installed plug-ins as hosts see them.
DESTDIR=$work/default "$cmake" --install "$build" > "$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install failed"; }
check_tree "$work/default" /usr/local
echo "default prefix: every file in place under /usr/local"

installed=$work/default/usr/local
listed=$(LV2_PATH=$installed/lib/lv2 lv2ls)
[ "$listed" = "$uri" ] || fail "lv2ls lists \"$listed\", not $uri"
echo "lv2ls lists $uri"
"$load_plugin" "$installed/lib/vst3/CorvaneConverter.vst3" > "$work/vst3.log" 2>&1 || { cat "$work/vst3.log"; fail "the installed VST3 does not load and play"; }
cat "$work/vst3.log"
grep -q "^name: Corvane Converter$" "$work/vst3.log" || fail "the installed VST3 is not the Corvane Converter"

for command in corvane-convert corvane-calibrate; do
  page=$(zcat "$installed/share/man/man1/$command.1.gz" | sed 's/\\-/-/g')
  for option in $("$installed/bin/$command" --help | grep -o -- '^ *--[a-z-]*'); do
    grep -q -- "$option" <<<"$page" || fail "the manual page of $command leaves out $option"
  done
done
echo "the manual pages document every option"

# A prefix given at install time.
DESTDIR=$work/opt "$cmake" --install "$build" --prefix /opt/corvane > "$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install --prefix failed"; }
check_tree "$work/opt" /opt/corvane
echo "--prefix /opt/corvane: every file in place"
