#!/usr/bin/env bash
# Writes the pictures of demo/images into the form description demo/Unit1.dfm:
# each image list's strip as its Bitmap = { ... } and Exit1's picture as its
# Bitmap.Data = { ... }, in hex. Run it after a picture changes; everything
# else in the description is left as it is.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
form=$here/Unit1.dfm
images=$here/images

# The picture file of each object whose binary data this script owns.
declare -A picture=(
  [ImageList1]=ImageList1.png
  [ImageList2]=ImageList2.png
  [ImageList3]=ImageList3.png
  [ImageList4]=ImageList4.png
  [Exit1]=Exit1.bmp
)
hex_digits_per_line=64

hex_dir=$(mktemp -d)
trap 'rm -rf "$hex_dir"' EXIT
for name in "${!picture[@]}"; do
  od -An -v -tx1 "$images/${picture[$name]}" | tr -d ' \n' | tr 'a-f' 'A-F' |
    fold -w "$hex_digits_per_line" >"$hex_dir/$name"
  echo >>"$hex_dir/$name"
done

# Inside an object named in hex_dir, the binary property's old hex (one line
# or several) is replaced by the file's, one indentation step deeper.
awk -v hex_dir="$hex_dir" -v owners="${!picture[*]}" '
  BEGIN { split(owners, names, " "); for (i in names) has_picture[names[i]] = 1 }
  function emit_hex(name, indent,   line, first) {
    first = 1
    while ((getline line < (hex_dir "/" name)) > 0) {
      if (line == "") continue
      if (!first) printf "\n"
      printf "%s  %s", indent, line
      first = 0
    }
    close(hex_dir "/" name)
    print "}"
  }
  /^ *object [A-Za-z0-9_]+: / {
    name = $2; sub(/:$/, "", name)
    current = (name in has_picture) ? name : ""
  }
  skipping {
    if (index($0, "}")) skipping = 0
    next
  }
  current != "" && /^ *(Bitmap|Bitmap\.Data) = \{/ {
    match($0, /^ */); indent = substr($0, 1, RLENGTH)
    split($0, parts, "{")
    print parts[1] "{"
    emit_hex(current, indent)
    if (!index($0, "}")) skipping = 1
    next
  }
  { print }
' "$form" >"$hex_dir/form"
mv "$hex_dir/form" "$form"
