#!/usr/bin/env bash
# Checks that every folder of src/ includes only the folders below it in the layer table, and that
# only sdl/ and app/ include SDL. Prints one line per wrong include (file:line: header: rule) and
# exits 1 when there is any.
#
#   scripts/check_layers.sh [--root DIR] [FOLDER...]   check FOLDERs (default: every folder)
#   scripts/check_layers.sh [--root DIR] --deps FOLDER print the folders FOLDER's library links
#
# The build runs the check before it compiles a folder's library and links each library with
# --deps, so this table is the only place that says which folder may use which.
set -euo pipefail

# The folders each folder of src/ may include besides its own.
declare -A MAY_INCLUDE=(
  [core]=""
  [engine]="core"
  [progress]="core engine"
  [board]="core engine progress"
  [shell]="core engine progress board"
  [screen]="core engine progress board shell"
  [ads]="core engine progress shell"
  [sdl]="core engine"
  [app]="core engine progress board shell screen ads sdl"
  [web]="core engine progress board shell screen ads sdl app"
)
# The only folders that talk to SDL.
SDL_FOLDERS="sdl app web"


root="$(cd "$(dirname "$0")/.." && pwd)"
deps_of=""
folders=()
while [ $# -gt 0 ]; do
  case "$1" in
    --root)
      root="$2"
      shift 2
      ;;
    --deps)
      deps_of="$2"
      shift 2
      ;;
    -h | --help)
      sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    *)
      folders+=("$1")
      shift
      ;;
  esac
done

known() { [ -n "${MAY_INCLUDE[$1]+set}" ]; }

if [ -n "$deps_of" ]; then
  if ! known "$deps_of"; then
    echo "check_layers: src/$deps_of has no row in the layer table" >&2
    exit 2
  fi
  echo ${MAY_INCLUDE[$deps_of]}
  exit 0
fi

if [ ${#folders[@]} -eq 0 ]; then
  for dir in "$root"/src/*/; do
    folders+=("$(basename "$dir")")
  done
fi


include_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]+)[>"]'
failures=0
for folder in "${folders[@]}"; do
  if ! known "$folder"; then
    echo "src/$folder: no row in the layer table of scripts/check_layers.sh"
    failures=$((failures + 1))
    continue
  fi
  [ -d "$root/src/$folder" ] || continue
  allowed=" $folder ${MAY_INCLUDE[$folder]} "
  below="${MAY_INCLUDE[$folder]}"
  rule="$folder may include only ${below// /, }"
  [ -z "$below" ] && rule="$folder includes no other folder"
  while IFS= read -r hit; do
    path="${hit%%:*}"
    rest="${hit#*:}"
    line="${rest%%:*}"
    text="${rest#*:}"
    [[ "$text" =~ $include_pattern ]] || continue
    header="${BASH_REMATCH[2]}"
    file="${path#"$root"/}"
    if [[ "$header" == SDL* ]]; then
      if [[ " $SDL_FOLDERS " != *" $folder "* ]]; then
        echo "$file:$line: $header: only ${SDL_FOLDERS// /, } include SDL"
        failures=$((failures + 1))
      fi
      continue
    fi
    [ "${BASH_REMATCH[1]}" = '"' ] && [[ "$header" == */* ]] || continue
    target="${header%%/*}"
    known "$target" || continue
    [[ "$allowed" == *" $target "* ]] && continue
    echo "$file:$line: $header: $rule"
    failures=$((failures + 1))
  done < <(grep -rHnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
    --include='*.inl' '^[[:space:]]*#[[:space:]]*include' "$root/src/$folder" | sort -t: -k1,1 -k2,2n)
done

if [ "$failures" -gt 0 ]; then
  echo "check_layers: $failures include(s) break the layers" >&2
  exit 1
fi
