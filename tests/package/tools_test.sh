#!/usr/bin/env bash
# Every program the tests start must be on this machine and come from a
# package the set-up script installs: a test that would skip, or pass only
# because the machine happens to have a tool, fails here instead.
set -euo pipefail
root=$1
fail=0

# Tool, then the Debian package that brings it.
tools=(
  file:file                     # cpack's Debian generator
  dpkg-deb:dpkg dpkg-shlibdeps:dpkg-dev cpack:cmake gzip:gzip
  gs:ghostscript
  pdftotext:poppler-utils pdffonts:poppler-utils pdftoppm:poppler-utils pdfinfo:poppler-utils
  pdftops:poppler-utils         # the PostScript file of the banner route
  xmllint:libxml2-utils
  lpadmin:cups-client cupsd:cups-daemon
  appstreamcli:appstream        # the metainfo check
  xvfb-run:xvfb                 # the window killed under a real X server
)
# Started by a test only when present, installed by the set-up script's test mode.
optional=(chromium:chromium)

# The packages the set-up script installs, in every mode.
setup=$root/scripts/setup.sh
packages=$({ sed -n '/^packages=(/,/^)/p' "$setup"; grep -oE 'packages\+=\([^)]*\)' "$setup"; } |
           sed -E 's/#.*//; s/packages\+?=//' | tr -d '()' | tr -s ' \t' '\n' | grep -v '^$')
essential=(dpkg gzip)
listed() {
  local p=$1 e
  for e in "${essential[@]}"; do [ "$e" != "$p" ] || return 0; done
  grep -qx -- "$p" <<<"$packages"
}

known=" "
for entry in "${tools[@]}" "${optional[@]}"; do
  tool=${entry%%:*} pkg=${entry#*:}
  known+="$tool "
  listed "$pkg" || { echo "FAIL: scripts/setup.sh does not install $pkg (for $tool)" >&2; fail=1; }
done
for entry in "${tools[@]}"; do
  tool=${entry%%:*}
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; fail=1; }
done

# A program a test starts by name must be in the table above.
called=$(grep -rhoE '(findExecutable\(QStringLiteral\("|\.start\(QStringLiteral\("|\.start\(")[a-z0-9_.-]+' \
           "$root/tests" | sed -E 's/.*"//' | sort -u)
for tool in $called; do
  [[ $known == *" $tool "* ]] || { echo "FAIL: the tests start $tool, which this check does not know" >&2; fail=1; }
done

[ "$fail" -eq 0 ] && echo "every tool the tests start is installed by the set-up script"
exit "$fail"
