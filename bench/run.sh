#!/usr/bin/env bash
# Times zeptor and zeptor-pairs on two print files of bench/make_print_file
# (the default kind and the dense one) held in the page cache, beside a
# plain read of each file, `wc -l` and the scan alone (bench/scan_bench),
# under a header that says what was measured: the commit, the date, the
# compiler, the build type and flags, the CPU. bench/README.md says what
# each figure means.
#
#   bench/run.sh [BUILD_DIR] [MEGABYTES] [ROUNDS]
set -euo pipefail
build=${1:-build}
megabytes=${2:-1024}
rounds=${3:-11}
tmp=${TMPDIR:-/tmp}
small=$tmp/zeptor-bench-1.prt
out=$tmp/zeptor-bench.rpt
other=${ZEPTOR_OTHER:-}
other_pairs=${ZEPTOR_OTHER_PAIRS:-}
perf=$(cd "$(dirname "$0")/../.." && pwd)/shared/perf
generator=$build/bench/make_print_file
cache=$build/CMakeCache.txt
[ -f "$cache" ] || { echo "no $cache: build first (make all)" >&2; exit 1; }

# The value of a variable in the build's CMake cache; empty when unset.
cached() { sed -n "/^$1:[A-Z]*=/{s///p;q}" "$cache"; }

# The commit the build's sources are at, and whether they have changed since.
commit() {
  local described
  if ! described=$(git -C "$(cached CMAKE_HOME_DIRECTORY)" describe --always \
      --dirty --abbrev=12 2>/dev/null); then
    echo "unknown (the sources are not a git checkout)"
  elif [[ $described == *-dirty ]]; then
    echo "$described (the tree has changes not committed)"
  else
    echo "$described"
  fi
}

build_type=$(cached CMAKE_BUILD_TYPE)
type_flags=$(cached "CMAKE_CXX_FLAGS_${build_type^^}")
cpu=$(sed -n '/^model name[[:space:]]*: /{s///p;q}' /proc/cpuinfo)
echo "commit:   $(commit)"
echo "date:     $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "compiler: $("$(cached CMAKE_CXX_COMPILER)" --version | sed -n 1p)"
echo "build:    ${build_type:-no type} (${type_flags:-no flags of its own})," \
  "CMAKE_CXX_FLAGS: $(cached CMAKE_CXX_FLAGS | grep . || echo none)"
echo "scan:     $("$build/bench/scan_bench" --variants)"
echo "cpu:      ${cpu:-unknown}, $(nproc) cores"
echo "rounds:   $rounds, medians"
# The other build's own scan, where its benchmark program lies beside it.
if [ -n "$other" ]; then
  other_scan=$(dirname "$other")/bench/scan_bench
  echo "other:    $other" \
    "($("$other_scan" --variants 2>/dev/null || echo "its scan unknown"))"
fi

# Makes print file $1 with make_print_file's further arguments, unless this
# build's generator made it already: the same arguments give the same bytes.
make_file() {
  local file=$1
  shift
  [ "$file" -nt "$generator" ] || "$generator" "$file" "$@"
}

regular=$tmp/zeptor-bench-${megabytes}.prt
dense=$tmp/zeptor-bench-dense-${megabytes}.prt
make_file "$small" 1
make_file "$regular" "$megabytes"
make_file "$dense" "$megabytes" --dense
files=("$regular" "$dense")
declare -A kind=([$regular]="default kind: eight lines an observation"
  [$dense]="dense kind: an observation every 10 to 20 lines")
prototype=""
if [ -d "$perf" ]; then
  prototype=$tmp/zeptor-scan-prototype
  [ "$prototype" -nt "$perf/scan_prototype.cc" ] ||
    g++ -O2 -o "$prototype" "$perf/scan_prototype.cc"
  echo "prototype: $perf/scan_prototype.cc, g++ -O2"
fi

# Wall time of a command in seconds, its output dropped; 0 for none.
seconds() {
  if [ -z "$1" ]; then echo 0; return; fi
  local start=$EPOCHREALTIME
  "$@" >/dev/null 2>&1
  local end=$EPOCHREALTIME
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f\n", b - a }'
}

# The seconds bench/scan_bench spends scanning file $1, apart from the reads.
scan_seconds() { "$build/bench/scan_bench" "$1" | cut -d' ' -f1; }

for file in "${files[@]}"; do
  cat "$file" >/dev/null # into the page cache
  echo
  echo "$file ($(stat -c %s "$file") bytes, ${kind[$file]})"
  for _ in $(seq "$rounds"); do
    echo "$(seconds "$build/zeptor" "$file" "$out")" \
      "$(seconds dd if="$file" of=/dev/null bs=256k)" \
      "$(seconds wc -l "$file")" \
      "$(seconds "$other" "$file" "$out")" \
      "$(seconds "$prototype" "$file")" \
      "$(seconds "$build/zeptor-pairs" "$file")" \
      "$(seconds "$other_pairs" "$file")" \
      "$(scan_seconds "$file")"
  done | awk -v other="$other" -v prototype="$prototype" \
      -v other_pairs="$other_pairs" '
    function median(values, n,    i, j, t) {
      for (i = 1; i <= n; i++)
        for (j = i + 1; j <= n; j++)
          if (values[j] < values[i]) { t = values[i]; values[i] = values[j]; values[j] = t }
      return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
    }
    function row(name, time, ratio) {
      printf "%-22s %8.3fs %9.2fx\n", name, time, ratio
    }
    { n++; z[n] = $1; d[n] = $2; w[n] = $3; o[n] = $4; s[n] = $5; p[n] = $6
      q[n] = $7; a[n] = $8
      rz[n] = $1 / $2; rw[n] = $3 / $2; ro[n] = $4 / $2; rs[n] = $5 / $2
      ra[n] = $8 / $2
      zo[n] = $1 / ($4 ? $4 : 1); pz[n] = $6 / $1; pq[n] = $6 / ($7 ? $7 : 1) }
    END {
      printf "%-22s %9s %10s\n", "", "time", "vs dd"
      row("dd bs=256k", median(d, n), 1)
      row("wc -l", median(w, n), median(rw, n))
      row("zeptor", median(z, n), median(rz, n))
      row("scan alone", median(a, n), median(ra, n))
      if (other != "") row("other zeptor", median(o, n), median(ro, n))
      if (prototype != "") row("scan_prototype", median(s, n), median(rs, n))
      if (other != "") printf "zeptor / other, paired: %.3f\n", median(zo, n)
      printf "zeptor-pairs %.3fs; zeptor-pairs / zeptor, paired: %.3f\n",
        median(p, n), median(pz, n)
      if (other_pairs != "")
        printf "zeptor-pairs / other zeptor-pairs, paired: %.3f\n", median(pq, n)
    }'
done

echo
if [ -x /usr/bin/time ]; then
  # Peak resident memory in KiB.
  peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
  for file in "$small" "${files[@]}"; do
    echo "peak memory, $(basename "$file"): zeptor" \
      "$(peak "$build/zeptor" "$file" "$out") KiB, zeptor-pairs" \
      "$(peak "$build/zeptor-pairs" "$file") KiB"
  done
else
  echo "peak memory: not measured (no /usr/bin/time; apt-get install time)"
fi
