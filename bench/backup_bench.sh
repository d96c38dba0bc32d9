#!/usr/bin/env bash
# Backup ZIP of 1,000 attachments (500 MB in all) through /api/backup, against
# `zip -r` of the same folder in the same run, and the server's peak memory
# above idle. Targets: at most 1.5 times zip -r, under 64 MB above idle. The
# best of two rounds counts, since other work on the machine slows either side.
set -euo pipefail
build=${1:-build}
bin=${ORBELA_BIN:-$PWD/$build/orbela}
files=${BACKUP_BENCH_FILES:-1000}
total_mb=${BACKUP_BENCH_MB:-500}

work=$(mktemp -d "${TMPDIR:-/tmp}/orbela-backup-bench-XXXXXX")
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

cp "$bin" "$work/orbela"
mkdir -p "$work/data/attachments"

# Photo-like content (generated with Node, which the build has anyway): mostly random bytes (as compressed images are), with a
# little compressible structure in every 64 KiB block; sizes vary per file.
node - "$work/data/attachments" "$files" "$total_mb" <<'JS'
const fs = require("fs"), path = require("path"), crypto = require("crypto");
const [folder, count, totalMb] = process.argv.slice(2);
let seed = 42;
const rand = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
const weights = Array.from({ length: +count }, () => 0.2 + 1.6 * rand());
const scale = (+totalMb * 1e6) / weights.reduce((a, b) => a + b, 0);
const pattern = Buffer.from("ORBELA-EXIF-".repeat(200)).subarray(0, 2048);
weights.forEach((w, i) => {
  const size = Math.floor(w * scale), parts = [];
  for (let n = 0; n < size; n += 64 * 1024) parts.push(crypto.randomBytes(62 * 1024), pattern);
  const name = `20250307-${String(Math.floor(i / 60)).padStart(6, "0")}-site-photo-${i}.jpg`;
  fs.writeFileSync(path.join(folder, name), Buffer.concat(parts).subarray(0, size));
});
JS
printf '{"company":{"name":"bench"},"items":[],"note":"%s"}' "$(head -c 1000000 /dev/zero | tr '\0' x)" \
  > "$work/data/orbela-data.json"

# The auto-start entry every start writes stays in the scratch folder.
(cd "$work" && XDG_CONFIG_HOME="$work/xdg-config" exec ./orbela --server >"$work/out.txt" 2>&1) &
pid=$!
port=""
for _ in $(seq 1 100); do
  port=$(grep -o 'Local: http://127.0.0.1:[0-9]*' "$work/out.txt" 2>/dev/null | grep -o '[0-9]*$' || true)
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "backup bench: server did not start"; cat "$work/out.txt"; exit 1; }
url="http://127.0.0.1:$port"
curl -sf "$url/api/health" >/dev/null

kib() { awk -v k="$2" '$1 == k":" {print $2}' "/proc/$1/status"; }
now() { date +%s.%N; }
# Both sides read the folder from the page cache.
cat "$work"/data/attachments/* >/dev/null
idle=$(kib "$pid" VmRSS)

best_zip="" best_backup=""
for round in $(seq 1 "${BACKUP_BENCH_ROUNDS:-2}"); do
  rm -f "$work/baseline.zip" "$work/backup.zip"
  t0=$(now); (cd "$work/data" && zip -q -r "$work/baseline.zip" attachments); t1=$(now)
  curl -sf -o "$work/backup.zip" "$url/api/backup"; t2=$(now)
  best_zip=$(awk -v a="$t0" -v b="$t1" -v m="$best_zip" 'BEGIN { d = b - a; print (m == "" || d < m) ? d : m }')
  best_backup=$(awk -v a="$t1" -v b="$t2" -v m="$best_backup" 'BEGIN { d = b - a; print (m == "" || d < m) ? d : m }')
done
peak=$(kib "$pid" VmHWM)
entries=$(unzip -Z1 "$work/backup.zip" | wc -l)
size_mb=$(du -sm "$work/data/attachments" | cut -f1)
zip_mb=$(( $(stat -c %s "$work/backup.zip") / 1000000 ))
base_mb=$(( $(stat -c %s "$work/baseline.zip") / 1000000 ))

ratio=$(awk -v b="$best_backup" -v z="$best_zip" 'BEGIN { printf "%.2f", b / z }')
growth_mb=$(awk -v p="$peak" -v i="$idle" 'BEGIN { printf "%.1f", (p - i) / 1024 }')
echo "backup_bench: $files attachments, ${size_mb} MB, archive $entries entries, ${zip_mb} MB (zip -r: ${base_mb} MB)"
printf 'backup_bench: /api/backup %.2f s, zip -r %.2f s, ratio %s (target <= 1.5)\n' "$best_backup" "$best_zip" "$ratio"
printf 'backup_bench: server memory idle %d KiB, peak %d KiB, %s MB above idle (target < 64)\n' "$idle" "$peak" "$growth_mb"
[ "$entries" -eq $((files + 2)) ] || { echo "backup_bench: wrong entry count"; exit 1; }
