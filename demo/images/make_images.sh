#!/usr/bin/env bash
# Regenerates the demonstration's pictures from the SVG sources in src/:
#   ImageList1.png .. ImageList4.png  image list strips (32-bit RGBA, images side by side in index order)
#   Exit1.bmp                         Exit's own 16 x 16 picture (8 bits per pixel, 256-colour palette)
#   preview.png                       every strip and Exit1 enlarged four times, for the README
# Needs rsvg-convert (Debian: librsvg2-bin) and ImageMagick's convert (Debian: imagemagick).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
src=$here/src

# Index order of each list; the names are the source files in src/<size>/.
list1=(floppy book page folder printer magnifier checklist go)
list2=(magnifier book page folder printer floppy checklist)
# The grey twins hold the first seven images of lists 1 and 2: the check mark button has none.
list3=("${list1[@]:0:7}")
list4=("${list2[@]:0:7}")

# Disabled pictures: luma, then lifted toward white so they read as unavailable, alpha untouched.
grey_black_point=30%
grey_white_point=97%

# Fully transparent pixels get black colour values, so the files depend on the pictures alone.
clean_transparent=(-background black -alpha background)

# Exit1's background is the colour the menu item takes as transparent; it must come out exactly.
exit_background="rgb(254,0,254)"
palette_size=256
bmp_palette_offset=54 # file header 14 bytes + BITMAPINFOHEADER 40 bytes

preview_background="#f2f2f2"

for tool in rsvg-convert convert; do
  command -v "$tool" >/dev/null 2>&1 || {
    echo "make_images.sh: $tool is missing (apt-get install librsvg2-bin imagemagick)" >&2
    exit 1
  }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# strip SIZE OUT NAME...: renders each source at SIZE x SIZE and joins them left to right.
strip() {
  local size=$1 out=$2 name frames=()
  shift 2
  for name in "$@"; do
    rsvg-convert --width "$size" --height "$size" --format png \
      --output "$work/$size-$name.png" "$src/$size/$name.svg"
    frames+=("$work/$size-$name.png")
  done
  convert -background none "${frames[@]}" +append "${clean_transparent[@]}" -strip PNG32:"$out"
}

# grey_strip IN OUT: the same pictures in lightened shades of grey.
grey_strip() {
  convert "$1" -channel RGB -grayscale Rec601Luma \
    +level "$grey_black_point,$grey_white_point" +channel "${clean_transparent[@]}" -strip PNG32:"$2"
}

strip 16 "$here/ImageList1.png" "${list1[@]}"
strip 24 "$here/ImageList2.png" "${list2[@]}"
strip 16 "$work/list3-colour.png" "${list3[@]}"
strip 24 "$work/list4-colour.png" "${list4[@]}"
grey_strip "$work/list3-colour.png" "$here/ImageList3.png"
grey_strip "$work/list4-colour.png" "$here/ImageList4.png"

# Exit1: drawn without antialiasing, so it holds only the background and the cross colours. The
# BMP writer picks 1, 4 or 8 bits per pixel by the size of the colour map, so the map is filled up
# to 256 entries with a ramp of greys (unused) and the picture remapped onto it, without dithering.
rsvg-convert --width 16 --height 16 --format png --output "$work/exit.png" "$src/16/exit.svg"
convert "$work/exit.png" -background "$exit_background" -alpha remove -alpha off "$work/exit-rgb.png"
used=$(convert "$work/exit-rgb.png" -unique-colors -format %w info:)
convert "$work/exit-rgb.png" -unique-colors \
  \( -size "$((palette_size - used))x1" gradient:black-white \) +append +repage \
  -unique-colors -depth 8 "$work/palette.png"
convert "$work/exit-rgb.png" +dither -remap "$work/palette.png" -compress none BMP3:"$here/Exit1.bmp"

# The menu takes Exit1's bottom-left pixel as its transparent colour, and the class library expects a
# plain 8-bit BMP: check the file itself rather than trust the writer's choices.
bmp=$here/Exit1.bmp
u16() { od -An -tu2 -j "$1" -N 2 "$bmp" | tr -d ' '; }
u32() { od -An -tu4 -j "$1" -N 4 "$bmp" | tr -d ' '; }
bytes() { od -An -tx1 -j "$1" -N "$2" "$bmp" | tr -d ' '; }
bits=$(u16 28) compression=$(u32 30) colours=$(u32 46) pixels=$(u32 10)
bottom_left=$(od -An -tu1 -j "$pixels" -N 1 "$bmp" | tr -d ' ') # rows are stored bottom-up
entry=$(bytes $((bmp_palette_offset + 4 * bottom_left)) 3)        # blue, green, red
if [ "$bits" != 8 ] || [ "$compression" != 0 ] || [ "$colours" != "$palette_size" ] || [ "$entry" != fe00fe ]; then
  echo "make_images.sh: Exit1.bmp came out wrong: $bits bits, compression $compression," \
    "$colours colours, bottom-left colour $entry (blue green red)" >&2
  exit 1
fi

# preview.png: each strip and Exit1 (its background made transparent) enlarged without smoothing.
convert -background "$preview_background" \
  "$here/ImageList1.png" "$here/ImageList3.png" "$here/ImageList2.png" "$here/ImageList4.png" \
  \( "$bmp" -transparent "$exit_background" \) \
  -alpha remove -bordercolor "$preview_background" -border 2 -append \
  -filter point -resize 400% -strip PNG24:"$here/preview.png"
