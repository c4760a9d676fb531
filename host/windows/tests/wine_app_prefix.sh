# Sourced by the scripts that run the Windows app under Wine: makes the prefix in $WINEPREFIX ready
# for the app as a Windows user's machine would be.
#   wine_app_prefix
wine_app_prefix() {
  local tests
  tests=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  mkdir -p "$(dirname "$WINEPREFIX")"
  "$tests/wine_run.sh" init "$WINEPREFIX"
  # Wine would add the Linux system's fonts through fontconfig; a Windows machine has none of
  # them, and Wine's GDI gives broken metrics for the colour emoji font among them, which crashes
  # Qt's font engine. An empty configuration leaves the prefix's own Fonts folder and Wine's own
  # faces. One file per prefix: the cases of two prefixes run side by side.
  export FONTCONFIG_FILE=$WINEPREFIX-fonts.conf
  printf '<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig></fontconfig>\n' \
    >"$FONTCONFIG_FILE"
  # A Windows 10 user has Segoe UI and Nirmala UI, which Wine has not; the app then asks for Noto
  # Sans, which a Wine user would install into the prefix's Fonts folder as here, and Qt's font
  # merging finds the Noto faces of the Indian scripts.
  local face weight
  for face in NotoSans NotoSansDevanagari NotoSansTamil; do
    for weight in Regular Bold; do
      cp -u "/usr/share/fonts/truetype/noto/$face-$weight.ttf" "$WINEPREFIX/drive_c/windows/Fonts/"
    done
  done
}
