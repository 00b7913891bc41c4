# shellcheck shell=bash
# Tells where the time of a run goes: each stage's seconds, in a table at the end. Sourced by the scripts:
#
#   . "$root/scripts/lib/stages.sh"
#   stage "ci build"          the time from here on, up to the next stage, is the ci build's
#   trap stage_table EXIT     prints the table as the script ends, also when a stage failed
#
# The first script of a run that sources this keeps the table (in the file KLVR_STAGE_TIMES names) and
# prints it; the scripts it starts add their stages to it, and their stage_table prints nothing. A stage
# that comes again (the set-up of each script) adds to its seconds. When the run fails, the stage it
# was in is marked; the exit status stays the run's.

if [ -z "${KLVR_STAGE_TIMES:-}" ]; then
  KLVR_STAGE_TIMES=$(mktemp "${TMPDIR:-/tmp}/klvr-stages.XXXXXX")
  export KLVR_STAGE_TIMES
  stages_kept_here=true
  printf 'start\t%s\n' "$EPOCHREALTIME" >"$KLVR_STAGE_TIMES"
else
  stages_kept_here=false
fi

stage() {
  printf '%s\t%s\n' "$1" "$EPOCHREALTIME" >>"$KLVR_STAGE_TIMES"
  echo "== stage: $1"
}

# Prints the table if this script keeps it. Give the run's exit status where the trap runs other
# commands first: stage_table "$status".
stage_table() {
  local status=${1:-$?}
  $stages_kept_here || return 0
  awk -F '\t' -v now="$EPOCHREALTIME" -v status="$status" '
    NR == 1 { first = $2; next }
    {
      if (open != "") seconds[open] += $2 - since
      if (!($1 in seconds)) { order[++count] = $1; seconds[$1] = 0 }
      open = $1; since = $2
    }
    END {
      if (open != "") seconds[open] += now - since
      print ""
      print "Where the time went:"
      for (i = 1; i <= count; i++) {
        name = order[i]
        mark = (status != 0 && name == open) ? "   <- failed here (exit status " status ")" : ""
        printf "  %-14s %6.0f s%s\n", name, seconds[name], mark
      }
      total = now - first
      printf "  %-14s %6.0f s (%d min %02d s)\n", "total", total, int(total / 60), int(total) % 60
    }' "$KLVR_STAGE_TIMES"
  rm -f "$KLVR_STAGE_TIMES"
}
