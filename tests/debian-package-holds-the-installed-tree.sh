#!/usr/bin/env bash
# CPack builds the Debian package from the built tree: it holds exactly the files
# `cmake --install --prefix /usr` puts in place, depends on the libraries the binaries
# link as dpkg-shlibdeps found them, reloads the udev rules after installing, and
# lintian reports no error. Exit status 77 (skipped, with the reason) where lintian is
# missing, after everything else has been checked.
#   debian-package-holds-the-installed-tree.sh <cmake> <cpack> <build dir>
set -euo pipefail
cmake=$1
cpack=$2
build=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

"$cpack" --config "$build/CPackConfig.cmake" -B "$work/packages" > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
package=$(find "$work/packages" -maxdepth 1 -name '*.deb')
[ -n "$package" ] || { cat "$work/cpack.log"; fail "cpack made no .deb"; }
echo "built $(basename "$package")"

DESTDIR=$work/tree "$cmake" --install "$build" --prefix /usr > "$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install failed"; }
(cd "$work/tree" && find . ! -type d | sed 's|^\.||' | sort) > "$work/installed"
dpkg-deb --contents "$package" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\.||' | sort > "$work/packaged"
diff -u "$work/installed" "$work/packaged" || fail "the package does not hold the installed tree (- installed only, + packaged only)"
echo "the package holds the $(wc -l < "$work/installed") installed files"

depends=$(dpkg-deb --field "$package" Depends)
echo "Depends: $depends"
for library in libc6 libstdc++6 libhidapi-hidraw0 libfftw3-single3 libasound2; do
  grep -q "\b$library (>= " <<<"$depends" || fail "Depends lacks $library with the version dpkg-shlibdeps derives"
done

dpkg-deb --ctrl-tarfile "$package" | tar -x -C "$work" ./postinst || fail "the package has no postinst"
[ -x "$work/postinst" ] || fail "postinst is not executable"
grep -q "udevadm control --reload-rules" "$work/postinst" || fail "postinst does not reload the udev rules"

if ! command -v lintian > /dev/null; then
  echo "SKIPPED: lintian is not installed (scripts/install-deps installs it); the package was not checked by it"
  exit 77
fi
status=0
lintian --fail-on error --tag-display-limit 0 "$package" > "$work/lintian.log" 2>&1 || status=$?
cat "$work/lintian.log"
case $status in
  0) echo "lintian reports no error" ;;
  2) fail "lintian reports errors" ;;
  *) fail "lintian could not check the package (exit status $status)" ;;
esac
