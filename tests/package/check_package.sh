#!/usr/bin/env bash
# Builds the Debian package into a temporary folder and checks it as a packager would: the
# desktop entry and the AppStream metadata validate and speak the app's languages, the files
# sit where desktops look for them, the installed program starts from the unpacked package and
# draws its first frame using only files of the packages it depends on, and lintian finds no
# error.
#   check_package.sh BUILD_DIR SOURCE_DIR APP_ID VERSION "LANG..."
set -euo pipefail
export LC_ALL=C.UTF-8
build=$1 source=$2 app_id=$3 version=$4
read -r -a langs <<<"$5"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
step() { echo "-- $*"; }

for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli lintian strace file; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps.sh"
done

step "building the package"
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack could not build the package"; }
debs=("$work"/out/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then fail "expected one package, found: ${debs[*]}"; fi
deb=${debs[0]}
basename "$deb"

step "control fields"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the version is $(dpkg-deb -f "$deb" Version), not $version"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# The shared libraries come from the program itself: one of them proves that they were read.
grep -Eq '(^|, )libqt6quick6( |,|$)' <<<"$depends" || fail "Depends lacks the program's shared libraries"
if grep -Eq '(^|, )[^ ,]*-dev( |,|$)' <<<"$depends"; then fail "Depends names a package for building"; fi

step "files"
root=$work/root
dpkg-deb -x "$deb" "$root"
outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -Ev '^\./(usr/.*)?$' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
program=$root/usr/bin/elvane_desk
[ -x "$program" ] || fail "no program at /usr/bin/elvane_desk"
desktop=$root/usr/share/applications/$app_id.desktop
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
for f in "$desktop" "$metainfo" "$root/usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
  "$root/usr/share/man/man1/elvane_desk.1.gz" "$root/usr/share/doc/talven-elvane/copyright" \
  "$root/usr/share/doc/talven-elvane/changelog.gz"; do
  [ -f "$f" ] || fail "missing ${f#"$root"}"
done
for size in 16 24 32 48 64 128 256 512; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  file -b "$icon" | grep -q "PNG image data, $size x $size," || fail "the ${size}x${size} icon is $(file -b "$icon")"
done

step "desktop entry and metadata"
desktop-file-validate "$desktop" || fail "desktop-file-validate found errors"
appstreamcli validate --no-net --explain "$metainfo" || fail "appstreamcli found errors"
grep -qx "Exec=elvane_desk" "$desktop" || fail "the desktop entry does not start elvane_desk"
grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry does not show the app's icon"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" \
  || fail "the metadata does not launch the desktop entry"
grep -q "<lang>en</lang>" "$metainfo" || fail "the metadata lacks English"
for lang in "${langs[@]}"; do
  for key in Name GenericName Comment Keywords; do
    grep -q "^$key\[$lang\]=." "$desktop" || fail "the desktop entry lacks ${key}[$lang]"
  done
  grep -q "^Keywords\[$lang\]=.*;$" "$desktop" || fail "Keywords[$lang] does not end with ;"
  grep -q "<lang>$lang</lang>" "$metainfo" || fail "the metadata lacks the language $lang"
done
[ "$(grep -c '^Name\[' "$desktop")" -eq ${#langs[@]} ] || fail "the desktop entry names languages the app lacks"
[ "$(grep -c '<lang>' "$metainfo")" -eq $((${#langs[@]} + 1)) ] || fail "the metadata names languages the app lacks"

step "the installed program"
home=$work/home
mkdir -p "$home"
run() {
  env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software \
    ELVANE_PREFERENCES="$work/preferences.json" "$@"
}
cd "$work"
version_line=$(run "$program" --version)
echo "$version_line"
[[ $version_line =~ ^TALVEN\ Elvane\ ([^ ]+)\ \(build\ ([0-9]+)\)$ ]] || fail "--version printed: $version_line"
[ "${BASH_REMATCH[1]}" = "$version" ] || fail "--version names ${BASH_REMATCH[1]}, the package $version"
# The build number is the build's time in minutes since 2026; the release date follows from it.
released=$(date -u -d "2026-01-01 00:00 UTC + ${BASH_REMATCH[2]} minutes" +%F)
grep -q "<release version=\"$version\" date=\"$released\"" "$metainfo" \
  || fail "the metadata's release is not $version of $released"
zcat "$root/usr/share/doc/talven-elvane/changelog.gz" | grep -q "$(date -u -d "$released" '+%d %b %Y')" \
  || fail "the changelog's last entry is not of $released"
run "$program" --help | grep -q -- "--family-server <url>" || fail "--help does not show --family-server"
code=0
run "$program" --no-such-option >/dev/null 2>"$work/usage.txt" || code=$?
[ $code -eq 2 ] || fail "an unknown option ended with $code, not 2"
grep -q "no-such-option" "$work/usage.txt" || fail "an unknown option gave no message"

# The family server is a closed port here, so nothing leaves the machine.
code=0
run ELVANE_FIRST_FRAME_PROBE=1 timeout 90 strace -f -z -qq -y -e trace=open,openat,openat2,mmap -o "$work/trace.txt" \
  "$program" --family-server http://127.0.0.1:9 >"$work/probe.txt" 2>&1 || code=$?
cat "$work/probe.txt"
[ $code -eq 0 ] || fail "the installed program ended with $code"
grep -q '^first_frame_epoch_ms: [0-9]' "$work/probe.txt" || fail "the installed program drew no frame"

step "what the program read"
# Files it opened, and the libraries and plugins it mapped to run (the toolkit opens every
# plugin of a folder to read its metadata, but runs only those it needs).
grep -v 'PROT_EXEC' "$work/trace.txt" | grep -o 'open[a-z0-9]*([^"]*"[^"]*"' | sed 's/^[^"]*"//; s/"$//' \
  | grep -Ev '\.so(\.[0-9]+)*$' | sort -u >"$work/paths.txt"
grep -o 'PROT_EXEC[^<]*<[^>]*>' "$work/trace.txt" | sed 's/.*<//; s/>$//' | sort -u >>"$work/paths.txt"
for tree in "$source" "$build"; do
  if grep -q "^$tree/" "$work/paths.txt"; then
    grep "^$tree/" "$work/paths.txt" | head -5
    fail "the installed program read files from $tree"
  fi
done
# Every file it read from the system belongs to a package that the package depends on, directly
# or through others.
deps=$(sed 's/([^)]*)//g; s/[,|]/\n/g' <<<"$depends" | awk 'NF {print $1}' | sort -u)
# shellcheck disable=SC2086
apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts --no-breaks \
  --no-replaces --no-enhances $deps | grep -v '^ ' | sed 's/:.*//' | sort -u >"$work/closure.txt"
# Directories are left out: many packages share them. A path may be a link into another package,
# so the owners of both count.
# The C library's locale alias list is read where it is installed and is no need of the program.
mapfile -t files < <(grep -E '^/(usr|etc|lib|lib64)/' "$work/paths.txt" | grep -vx /usr/share/locale/locale.alias \
  | while read -r p; do [ -f "$p" ] && echo "$p"; done)
[ ${#files[@]} -gt 0 ] || fail "the trace shows no files read from the system"
{
  dpkg-query -S "${files[@]}" || true
  realpath -e "${files[@]}" | sort -u | xargs dpkg-query -S || true
} 2>/dev/null | grep -v '^diversion' | sed 's|: /.*||; s/, /\n/g' | sed 's/:.*//' | sort -u >"$work/owners.txt"
missing=()
while read -r owner; do
  # Essential and required packages are on every Debian system; nothing depends on them.
  case $(dpkg-query -W -f='${Essential}/${Priority}' "$owner") in yes/* | */required) continue ;; esac
  missing+=("$owner")
done < <(comm -23 "$work/owners.txt" "$work/closure.txt")
[ ${#missing[@]} -eq 0 ] || fail "read files of packages it does not depend on: ${missing[*]}"
echo "$(wc -l <"$work/owners.txt") packages provided the ${#files[@]} files it read"

step "lintian"
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian found errors"
echo "PASS"
