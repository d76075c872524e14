#!/usr/bin/env bash
# The Debian package: made by CPack from the build folder given, unpacked with dpkg-deb -x into a scratch
# root, its files and declared dependencies checked, its menu entry validated, and the unpacked program
# started under Xvfb until its login window shows.
set -euo pipefail
build=${1:?build folder}
REPO=$(cd "$(dirname "$0")/../.." && pwd)
fails=0 passes=0
ok() { passes=$((passes + 1)); echo "ok: $1"; }
bad() { fails=$((fails + 1)); echo "FAIL: $1" >&2; }
check() { if [ "$2" == "$3" ]; then ok "$1"; else bad "$1: expected [$2] got [$3]"; fi; }
TMP=$(mktemp -d)
xvfb_pid="" prog_pid=""
cleanup() {
  [ -z "$prog_pid" ] || kill "$prog_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$TMP"
}
trap cleanup EXIT

cpack --config "$build/CPackConfig.cmake" -B "$TMP/out" >"$TMP/cpack.log" 2>&1 || { cat "$TMP/cpack.log" >&2; exit 1; }
deb="$TMP/out/farvesta-karvelo_2.1_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { bad "no $(basename "$deb"): $(ls "$TMP/out")"; exit 1; }
ok "the package is $(basename "$deb")"
check "package name" "farvesta-karvelo" "$(dpkg-deb -f "$deb" Package)"
check "version" "2.1" "$(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6widgets6 libqt6svg6 libqt6network6 libmariadb3 qt6-qpa-plugins; do
  if grep -q "\b$d\b" <<<"$depends"; then ok "depends on $d"; else bad "does not depend on $d: $depends"; fi
done

root=$TMP/root
dpkg-deb -x "$deb" "$root"
for f in usr/bin/farvesta usr/bin/farvesta-db usr/share/farvesta-karvelo/scripts/db; do
  if [ -x "$root/$f" ]; then ok "$f is a program"; else bad "$f missing or not executable"; fi
done
for f in usr/share/applications/farvesta-karvelo.desktop usr/share/doc/farvesta-karvelo/farvesta.conf.example \
         usr/share/icons/hicolor/scalable/apps/farvesta-karvelo.svg usr/share/farvesta-karvelo/config/builtin.env \
         usr/share/farvesta-karvelo/db/schema.sql usr/share/farvesta-karvelo/db/schema_documents.sql \
         usr/share/farvesta-karvelo/db/install.sql usr/share/farvesta-karvelo/db/grants.sql; do
  if [ -f "$root/$f" ]; then ok "$f"; else bad "$f missing"; fi
done
for d in migrations procedures; do
  check "every file of db/$d" "$(cd "$REPO/db/$d" && ls)" "$(cd "$root/usr/share/farvesta-karvelo/db/$d" && ls)"
done
for s in 16 24 32 48 64 128 256; do
  check "icon ${s}x${s}" "${s}x${s}" \
    "$(identify -format '%wx%h' "$root/usr/share/icons/hicolor/${s}x${s}/apps/farvesta-karvelo.png" 2>&1)"
done
check "nothing outside /usr" "usr" "$(ls "$root")"
if out=$(desktop-file-validate "$root/usr/share/applications/farvesta-karvelo.desktop" 2>&1) && [ -z "$out" ]; then
  ok "desktop-file-validate"; else bad "desktop-file-validate: $out"; fi
desk=$root/usr/share/applications/farvesta-karvelo.desktop
for line in "Name=Sistem Informasi Farvesta" "Comment=Persediaan obat dan perbekalan kesehatan gudang farmasi dinas kesehatan dan puskesmas" \
            "Categories=Office;" "Exec=farvesta" "Icon=farvesta-karvelo"; do
  check "menu entry: ${line%%=*}" "$line" "$(grep "^${line%%=*}=" "$desk")"
done
code=0; "$root/usr/bin/farvesta-db" deploy --help 2>"$TMP/help" || code=$?
check "farvesta-db runs the packaged installer: deploy --help" "2 1" "$code $(grep -c '^usage: scripts/db deploy' "$TMP/help")"
check "the packaged program's version" "farvesta 2.1" "$("$root/usr/bin/farvesta" --version)"

# The unpacked program under Xvfb, with a server that does not answer: it says so and shows the login window.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp >"$TMP/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 20 display <&3 || { bad "Xvfb did not start: $(cat "$TMP/xvfb.log")"; exit 1; }
mkdir -p "$TMP/home"
DISPLAY=:$display HOME=$TMP/home XDG_CONFIG_HOME=$TMP/home/.config FARVESTA_SERVER=127.0.0.1:9 \
  QT_QPA_PLATFORM=xcb "$root/usr/bin/farvesta" >"$TMP/prog.log" 2>&1 &
prog_pid=$!
seen=""
for _ in $(seq 1 100); do
  # the main window, maximized: named, and wider than any message box
  if DISPLAY=:$display xwininfo -root -tree 2>/dev/null |
       grep -E '"Sistem Informasi Farvesta": .* 1[0-9]{3}x[0-9]+\+' >/dev/null; then seen=1; break; fi
  kill -0 "$prog_pid" 2>/dev/null || break
  sleep 0.2
done
check "the installed program shows its window" "1" "$seen"
check "and keeps running" "0" "$(kill -0 "$prog_pid" 2>/dev/null; echo $?)"
echo "$passes passed, $fails failed"
[ "$fails" -eq 0 ]
