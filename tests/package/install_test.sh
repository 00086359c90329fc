#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a scratch root and starts the
# installed tavolex-cli from there: it must find its bundled files under
# share/tavolex and create the user's configuration on its first start.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch/pkg" >/dev/null)
deb=$(ls "$scratch"/pkg/tavolex_*.deb)
dpkg-deb -x "$deb" "$scratch/root"
fail() { echo "FAIL: $*" >&2; exit 1; }

for f in usr/bin/tavolex usr/bin/tavolex-cli usr/share/tavolex/Kantorix.ini usr/share/tavolex/DS100.csv \
         usr/share/tavolex/fonts/TavolexPiktogramme.ttf usr/share/tavolex/examples/karlsruhe-hbf.csv \
         usr/share/tavolex/Handbuch/index.html usr/share/tavolex/Handbuch/bilder/mainwindow.png \
         usr/share/applications/tavolex.desktop usr/share/metainfo/de.tavolex.Tavolex.metainfo.xml usr/share/icons/hicolor/scalable/apps/tavolex.svg \
         usr/share/man/man1/tavolex.1.gz usr/share/man/de/man1/tavolex-cli.1.gz; do
  [ -e "$scratch/root/$f" ] || fail "package lacks $f"
done
depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6core6 libqt6widgets6 libxml2 libqpdf ghostscript poppler-utils fonts-liberation2; do
  [[ $depends == *"$d"* ]] || fail "Depends lacks $d: $depends"
done

export XDG_CONFIG_HOME=$scratch/config HOME=$scratch/home QT_QPA_PLATFORM=offscreen
cli=$scratch/root/usr/bin/tavolex-cli
user_ini=$XDG_CONFIG_HOME/tavolex/Kantorix.ini
[ ! -e "$user_ini" ] || fail "configuration exists before the first start"
config=$("$cli" config)
[ -f "$user_ini" ] || fail "first start did not create $user_ini"
cmp -s "$user_ini" "$scratch/root/usr/share/tavolex/Kantorix.ini" || fail "user configuration differs from the bundled one"
grep -q "\"file\": \"$user_ini\"" <<<"$config" || fail "config read another file: $config"
grep -q '"ok": true' <<<"$config" || fail "configuration not read completely"
[ -d "$XDG_CONFIG_HOME/tavolex/Daten/Transfer" ] || fail "relative folders not taken from the user's configuration folder"

# The grid pictures come from share/tavolex: a two-colour wagon cell names its picture.
"$cli" cells "$scratch/root/usr/share/tavolex/examples/karlsruhe-hbf.csv" >"$scratch/cells.json"
grep -q '"picture": "' "$scratch/cells.json" || fail "no grid picture found"
echo "installed package works"
