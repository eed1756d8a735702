#!/usr/bin/env bash
# The include-direction check on small trees of its own: each wrong-way include is refused with
# its file named, and the allowed ones (the locator, user/util, a name next to the file) pass.
# Usage: check_layers_test.sh <script> <work folder (made, used, and removed by this test only)>
set -euo pipefail
script=$1
work=$2
[ ! -e "$work" ] || { echo "work folder $work already exists"; exit 1; }
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT

# tree <name> <file>=<included name> ...: a tree whose files each include one name.
tree() {
  local root=$work/$1
  shift
  mkdir -p "$root"
  for pair in "$@"; do
    local file=${pair%%=*} inc=${pair#*=}
    mkdir -p "$root/$(dirname "$file")"
    printf '#pragma once\n#include "%s"\n' "$inc" > "$root/$file"
  done
  echo "$root"
}

fail=0
expect() {  # expect <want exit> <tree> <text the output must hold>
  local want=$1 root=$2 text=$3 out rc=0
  out=$("$script" "$root" 2>&1) || rc=$?
  if [ "$rc" -ne "$want" ] || ! grep -qF -- "$text" <<< "$out"; then
    echo "FAIL: $root: exit $rc (want $want), output:"; echo "$out"; fail=1
  fi
}

clean=$(tree clean engine/core/a.h=engine/core/b.h engine/core/b.h=vector \
  user/util/c.h=engine/core/a.h tables/t.h=user/util/c.h user/u.h=tables/t.h \
  battle/units/o.h=core/managers/obj_mng.h battle/units/p.cpp=../map/m.h battle/map/m.h=battle/units/o.h \
  battle/values/v.cpp=user/util/c.h core/managers/obj_mng.h=battle/units/o.h \
  server/s.cpp=tables/t.h tools/k.cpp=user/util/c.h ui/w.cpp=core/managers/obj_mng.h)
expect 0 "$clean" "every include points down"

while read -r name file inc; do
  root=$(tree "$name" "$file=$inc")
  expect 1 "$root" "$file: #include \"$inc\""
done <<'CASES'
engine_up        engine/core/a.h         battle/units/o.h
util_up          user/util/c.cpp         tables/t.h
tables_up        tables/t.cpp            user/user_info.h
user_to_battle   user/records/u.cpp      battle/values/game_value.h
battle_to_core   battle/units/o.cpp      core/battle/stage_mng.h
battle_to_ui     battle/map/m.cpp        ui/boxes/msg.h
battle_to_user   battle/values/v.cpp     user/user_info.h
units_on_map     battle/units/o.h        battle/map/m.h
relative_up      battle/units/q.cpp      ../../core/battle/stage_mng.h
server_to_user   server/s.cpp            user/records/u_item.h
server_to_core   server/s.cpp            core/net/web_mng.h
tools_to_battle  tools/k.cpp             battle/values/game_value.h
CASES
exit $fail
