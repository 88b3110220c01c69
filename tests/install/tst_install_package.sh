#!/usr/bin/env bash
# Packs the build into the Debian package, unpacks it into a temporary root (nothing is
# installed on the machine, no root needed) and runs the installed programs from there:
# vorta-db creates a fresh SQLite database, vorta-host opens the module's screen on it through
# the installed library and ends by itself. Also checks the package's dependencies, the desktop
# entry and its icon, and that the installed tree works wherever it is moved. With
# VORTA_TEST_DB naming a PostgreSQL server, the installed programs run on a database there.
# Usage: tst_install_package.sh BUILD_DIR CPACK
set -uo pipefail

build=$1
cpack=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset VORTA_PLUGIN VORTA_DATABASE XDG_CONFIG_HOME XDG_DATA_HOME
export QT_QPA_PLATFORM=offscreen

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
die() {
  echo "FAIL: $*" >&2
  exit 1
}

# ---- the package
# The build's own package settings; only the install step differs: cpack would first build
# every target of the tree (slow, and the test runs after the build), so it runs the install
# rules of what is built instead.
cat >"$work/stage.cmake" <<EOF
set(CMAKE_INSTALL_PREFIX /usr)
set(CMAKE_INSTALL_DO_STRIP 1)
include("$build/cmake_install.cmake")
EOF
cat >"$work/config.cmake" <<EOF
include("$build/CPackConfig.cmake")
set(CPACK_INSTALL_CMAKE_PROJECTS "")
set(CPACK_INSTALL_SCRIPTS "$work/stage.cmake")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
EOF
"$cpack" -G DEB --config "$work/config.cmake" -B "$work/pack" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; die "cpack could not build the package"; }
debs=("$work"/pack/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || die "expected one .deb in $work/pack: ${debs[*]}"
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6sql6-sqlite libqt6sql6-psql libqt6core6 libqt6widgets6 libqt6gui6 libqt6sql6; do
  grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

root=$work/root
dpkg-deb -x "$deb" "$root" || die "dpkg-deb -x failed"

# ---- the files
for f in usr/bin/vorta-host usr/bin/vorta-db usr/bin/vorta-solicitacao; do
  [ -x "$root/$f" ] || fail "$f missing or not executable"
done
library=$(find "$root/usr/lib" -name libsolicitacao.so 2>/dev/null)
[ -n "$library" ] && [ "$(wc -l <<<"$library")" -eq 1 ] || fail "libsolicitacao.so not installed once: $library"
[ -s "$root/usr/share/doc/vorta-solicitacao/traducaodevexpress.md" ] ||
  fail "grid localizer file documentation missing"

# Nothing installed may point back into the build tree (or anywhere: all its libraries are the
# system's).
for elf in "$root/usr/bin/vorta-host" "$root/usr/bin/vorta-db" $library; do
  paths=$(readelf -d "$elf" | grep -E 'R(UN)?PATH')
  [ -z "$paths" ] || fail "$(basename "$elf") carries a run path: $paths"
done

# ---- desktop entry and icon
desktop=$root/usr/share/applications/vorta-solicitacao.desktop
if [ -f "$desktop" ]; then
  command -v desktop-file-validate >/dev/null || fail "desktop-file-validate not installed"
  desktop-file-validate "$desktop" || fail "desktop entry does not validate"
  exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
  [ -x "$root/usr/bin/$exec_program" ] || fail "desktop entry runs '$exec_program', not installed"
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  [ -n "$icon" ] || fail "desktop entry names no icon"
  hicolor=$root/usr/share/icons/hicolor
  grep -q '<svg' "$hicolor/scalable/apps/$icon.svg" 2>/dev/null || fail "no scalable icon $icon.svg"
  for size in 48 256; do
    png=$hicolor/${size}x${size}/apps/$icon.png
    # PNG signature, then IHDR's width and height (big-endian) at bytes 16..23.
    signature=$(od -An -tx1 -N8 "$png" 2>/dev/null | tr -d ' \n')
    dims=$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null | tr -s ' ' | sed 's/^ //')
    expected="0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256))"
    [ "$signature" = 89504e470d0a1a0a ] && [ "$dims" = "$expected" ] ||
      fail "$png is not a ${size}x${size} PNG (signature $signature, size bytes $dims)"
  done
else
  fail "desktop entry missing"
fi

# ---- running the installed programs
# run NAME EXPECTED_CODE EXPECTED_LINE COMMAND...: the command's exit code, and a line it must
# print on stdout (the title of the window vorta-host closed) when EXPECTED_LINE is not empty.
run() {
  local name=$1 code=$2 line=$3
  shift 3
  timeout 120 "$@" >"$work/out" 2>"$work/err"
  local got=$?
  if [ "$got" -ne "$code" ]; then
    fail "$name: exit code $got, expected $code; stderr: $(cat "$work/err")"
  elif [ -n "$line" ] && ! grep -Fxq "$line" "$work/out"; then
    fail "$name: no window '$line' was shown; stdout: $(cat "$work/out"); stderr: $(cat "$work/err")"
  fi
}

# On a PostgreSQL server (the database suites' second run): a database of its own, created,
# filled by the installed vorta-db and opened by the installed host.
if [[ ${VORTA_TEST_DB:-} == postgresql:* ]]; then
  pgdb=vorta_pkg_$$
  server=${VORTA_TEST_DB%/*}
  run "CREATE DATABASE" 0 "" "$root/usr/bin/vorta-db" sql "$VORTA_TEST_DB" "CREATE DATABASE $pgdb"
  trap '"$root/usr/bin/vorta-db" sql "$VORTA_TEST_DB" "DROP DATABASE IF EXISTS $pgdb" >/dev/null 2>&1; rm -rf "$work"' EXIT
  run "vorta-db init (PostgreSQL)" 0 "" "$root/usr/bin/vorta-db" init "$server/$pgdb" --demo
  run "vorta-host (PostgreSQL)" 0 "Purchase Requisition" \
    "$root/usr/bin/vorta-host" --database "$server/$pgdb" --language 3 --quit-after 200
  [ "$failures" -eq 0 ] || die "$failures check(s) failed"
  echo "package $(basename "$deb") runs on PostgreSQL"
  exit 0
fi

db=$work/db
run "vorta-db init" 0 "" "$root/usr/bin/vorta-db" init "sqlite:$db" --demo
[ -f "$db/vorta.db" ] || fail "vorta-db init wrote no vorta.db"

# The batch list's title in each language: the installed library carries its translations.
while IFS='|' read -r language title; do
  run "vorta-host --language $language" 0 "$title" \
    "$root/usr/bin/vorta-host" --database "sqlite:$db" --language "$language" --quit-after 200
done <<'EOF'
1|Solicitação de Compra
2|Solicitud de Compra
3|Purchase Requisition
EOF

run "vorta-host --quit-after bad" 2 "" "$root/usr/bin/vorta-host" --database "sqlite:$db" --quit-after soon

# The launcher of the desktop entry: the database from the option, the environment, the
# user's setting, or a demo folder of the user's own created on the first start.
home=$work/home
mkdir -p "$home"
run "launcher, first start" 0 "Solicitação de Compra" \
  env HOME="$home" "$root/usr/bin/vorta-solicitacao" --quit-after 200
[ -f "$home/.local/share/vorta-solicitacao/demo/vorta.db" ] || fail "launcher created no demo database"
mkdir -p "$home/.config/vorta-solicitacao"
echo "sqlite:$work/nowhere" >"$home/.config/vorta-solicitacao/database"
run "launcher, database of the user's setting" 2 "" \
  env HOME="$home" "$root/usr/bin/vorta-solicitacao" --quit-after 200
grep -q "$work/nowhere" "$work/err" || fail "launcher did not use the user's setting: $(cat "$work/err")"
run "launcher, \$VORTA_DATABASE over the setting" 0 "Purchase Requisition" \
  env HOME="$home" VORTA_DATABASE="sqlite:$db" "$root/usr/bin/vorta-solicitacao" --language 3 --quit-after 200
run "launcher, --database over everything" 0 "Solicitud de Compra" \
  env HOME="$home" VORTA_DATABASE="sqlite:$work/nowhere" "$root/usr/bin/vorta-solicitacao" \
  --database "sqlite:$db" --language 2 --quit-after 200

# The library is found relative to the program: the tree works moved elsewhere, and a program
# copied away from its tree reports the library it cannot load.
mv "$root" "$work/moved"
run "moved tree" 0 "Solicitação de Compra" \
  "$work/moved/usr/bin/vorta-host" --database "sqlite:$db" --quit-after 200
mkdir -p "$work/alone"
cp "$work/moved/usr/bin/vorta-host" "$work/alone/"
run "program without its tree" 3 "" "$work/alone/vorta-host" --database "sqlite:$db" --quit-after 200

[ "$failures" -eq 0 ] || die "$failures check(s) failed"
echo "package $(basename "$deb") installs and runs"
