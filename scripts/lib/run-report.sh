# shellcheck shell=bash
# What scripts/demo makes of a run: a contact sheet of each part's frames and
# the run's index.html. Sourced, not run.

# Tile of a frame on a sheet: a fifth of the 720x1280 screen.
SHEET_TILE=144x256
SHEET_COLUMNS=8

# Makes DIR/sheet.png from the frames listed in DIR/frames.txt ("frame-NNNN.png"
# and what it belongs to, tab-separated): every distinct frame once, in
# order, scaled down, with its number and its case or menu under it. Prints
# the number of frames on the sheet; fails when there are none.
#   sheet_make DIR
sheet_make() {
  local dir=$1
  [ -s "$dir/frames.txt" ] || return 1
  local args=() seen=" " name label sum n=0
  while IFS=$'\t' read -r name label; do
    [ -f "$dir/$name" ] || continue
    # The runner writes identical screens as identical files.
    sum=$(md5sum <"$dir/$name")
    sum=${sum%% *}
    case "$seen" in *" $sum "*) continue ;; esac
    seen+="$sum "
    n=$((n + 1))
    name=${name#frame-}
    args+=(-label "${name%.png}\n${label//%/%%}" "$dir/frame-$name[$SHEET_TILE]")
  done <"$dir/frames.txt"
  [ "$n" -gt 0 ] || return 1
  montage -font DejaVu-Sans -pointsize 11 -fill '#e8e8e8' -background '#1c1c1c' \
    -geometry "$SHEET_TILE+5+5" -tile "${SHEET_COLUMNS}x" "${args[@]}" "$dir/sheet.png"
  echo "$n"
}

html_escape() { sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's/"/\&quot;/g'; }

# Writes OUT/index.html: the closing table (the lines of TABLE_FILE, the
# first one the header, columns tab-separated), then per part its cases, its
# contact sheet, a link to every frame at full size and to its other files.
#   index_write OUT TABLE_FILE PART...
index_write() {
  local out=$1 table=$2
  shift 2
  local html="$out/index.html" part dir f
  {
    echo '<!DOCTYPE html><html><head><meta charset="utf-8"><title>Velmora demo</title>'
    echo '<style>body{font-family:sans-serif;background:#f4f4f4;margin:2em}'
    echo 'table{border-collapse:collapse}td,th{border:1px solid #bbb;padding:2px 8px;text-align:left}'
    echo 'img{max-width:100%;border:1px solid #888}.frames a{margin-right:.6em}'
    echo '.FAIL,.DIFFERS{color:#b00000}.PASS,.ok{color:#006000}</style></head><body>'
    echo "<h1>Velmora demo, $(date -u '+%Y-%m-%d %H:%M UTC')</h1>"
    echo '<p><a href="build.log">build log</a></p><table>'
    local first=1 row cell
    while IFS= read -r row; do
      echo -n "<tr>"
      while IFS= read -r -d $'\t' cell; do
        cell=$(printf '%s' "$cell" | html_escape)
        if [ $first = 1 ]; then
          echo -n "<th>$cell</th>"
        elif [ "$cell" = ok ] || [ "$cell" = DIFFERS ]; then
          echo -n "<td class=\"$cell\">$cell</td>"
        elif [ -d "$out/$cell" ]; then
          echo -n "<td><a href=\"#$cell\">$cell</a></td>"
        else
          echo -n "<td>$cell</td>"
        fi
      done <<<"$row"
      echo "</tr>"
      first=0
    done <"$table"
    echo '</table>'
    for part in "$@"; do
      dir="$out/$part"
      [ -d "$dir" ] || continue
      echo "<h2 id=\"$part\">$part</h2>"
      if [ -s "$dir/cases.txt" ]; then
        echo '<ul>'
        while IFS=$'\t' read -r got want title; do
          title=$(printf '%s' "$title" | html_escape)
          if [ "$got" = "$want" ]; then
            echo "<li>$title: <span class=\"$got\">$got</span></li>"
          else
            echo "<li>$title: <span class=\"FAIL\">$got (expected $want)</span></li>"
          fi
        done <"$dir/cases.txt"
        echo '</ul>'
      fi
      if [ -f "$dir/sheet.png" ]; then
        echo "<p><a href=\"$part/sheet.png\"><img src=\"$part/sheet.png\" alt=\"frames of $part\"></a></p>"
      fi
      if [ -s "$dir/frames.txt" ]; then
        echo '<details><summary>every frame at full size</summary><p class="frames">'
        while IFS=$'\t' read -r f label; do
          label=$(printf '%s' "$label" | html_escape)
          echo "<a href=\"$part/$f\" title=\"$label\">${f#frame-}</a>"
        done <"$dir/frames.txt"
        echo '</p></details>'
      fi
      echo '<p>files: '
      for f in "$dir"/*; do
        case "$(basename "$f")" in
          frame-*.png | sheet.png) continue ;;
        esac
        [ -f "$f" ] && echo "<a href=\"$part/$(basename "$f")\">$(basename "$f")</a>"
      done
      echo '</p>'
    done
    echo '</body></html>'
  } >"$html"
}
