#!/usr/bin/env bash
# The development guide's picture of the floors against the build's own
# graph (floors/graph.txt, which the build writes from its targets): the
# lines of every folder the build has, in the same order, and no other
# line but one of a backend or an executable this build leaves out (the
# window without TIRLO_WINDOW, the pages outside the pages' build).
#
#   floors_graph_test.sh GRAPH GUIDE
set -uo pipefail
graph=$1
guide=$2
[ -s "$graph" ] || {
  echo "FAIL: no graph in $graph"
  exit 1
}
# The fenced block right after the marker line.
picture=$(awk '/<!-- the floors of the build: floors\/graph.txt -->/ {marked = 1; next}
  marked && /^```/ {if (inside) exit; inside = 1; next}
  inside {print}' "$guide")
[ -n "$picture" ] || {
  echo "FAIL: $guide has no picture of the floors after its marker"
  exit 1
}
folders=$(awk '{print $3}' "$graph")
shown=$(while IFS= read -r line; do
  folder=$(awk '{print $3}' <<<"$line")
  if grep -qxF -- "$folder" <<<"$folders"; then
    echo "$line"
  elif [[ "$folder" != */*/ ]]; then
    echo "not in the build: $line"
  fi
done <<<"$picture")
if [ "$shown" != "$(cat "$graph")" ]; then
  echo "FAIL: the picture in $guide is not the build's graph $graph:"
  diff <(echo "$shown") "$graph"
  exit 1
fi
echo "the picture is the build's graph ($(wc -l <"$graph") folders)"
