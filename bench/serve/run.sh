#!/usr/bin/env bash
# The benchmark of diamax-serve on the 20,000-player terse season. See bench/README.md.
#
#   bench/serve/run.sh [--submissions N] [--rounds R] [--seconds S] [--nginx-workers W] [BUILD_DIR]
#
# Builds diamax-serve in Release (BUILD_DIR, default build-bench at the top of the repository),
# serves a copy of bench/work/terse-20000 and measures: N claims submitted through POST /app/move
# (default 50), median and 90th percentile; wrk -t2 -c50 -dS (default 10 s) on three files of the
# site against diamax-serve and nginx serving the same folder, alternating, R rounds (default 2);
# the server's VmRSS before and after two runs of 100,000 mixed requests. Prints the figures as
# tables with the targets. Exits 0 whether the targets hold or not.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)

submissions=50
rounds=2
seconds=10
nginx_workers=4
build=
while [ $# -gt 0 ]; do
  case $1 in
    --submissions) submissions=${2-}; shift 2 || shift ;;
    --rounds) rounds=${2-}; shift 2 || shift ;;
    --seconds) seconds=${2-}; shift 2 || shift ;;
    --nginx-workers) nginx_workers=${2-}; shift 2 || shift ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "run.sh: unknown option $1" >&2; exit 2 ;;
    *) build=$1; shift ;;
  esac
done
for value in "$submissions" "$rounds" "$seconds" "$nginx_workers"; do
  case $value in ''|*[!0-9]*|0) echo "run.sh: the options need positive numbers" >&2; exit 2 ;; esac
done
[ -n "$build" ] || build=$repo/build-bench

season=$repo/bench/work/terse-20000
if [ ! -f "$season/league.dat" ]; then
  cat >&2 <<EOF
run.sh: $season is missing. bench/run.sh makes it (bench/run.sh --no-scaling --shape terse),
or by hand, with the season generator of a build:
    BUILD_DIR/tools/season_generator bench/work/terse-20000 15 20000 30 1993 1 terse
EOF
  exit 1
fi
for tool in curl wrk python3; do
  command -v $tool >/dev/null || { echo "run.sh: $tool is missing (tools/install-deps --bench)" >&2; exit 1; }
done
nginx=$(command -v nginx || echo /usr/sbin/nginx)
[ -x "$nginx" ] || { echo "run.sh: nginx is missing (tools/install-deps --bench)" >&2; exit 1; }

mkdir -p "$build"
build=$(cd "$build" && pwd)
echo "== build (Release) in $build"
log=$build/serve-bench-build.log
: >"$log"
{ cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DDIAMAX_TESTS=OFF &&
  cmake --build "$build" -j6 --target diamax-serve; } >>"$log" 2>&1 ||
  { tail -n 30 "$log" >&2; echo "run.sh: build failed, see $log" >&2; exit 1; }
serve=$build/diamax-serve

scratch=$(mktemp -d "${TMPDIR:-/tmp}/diamax-serve-bench.XXXXXX")
server_pid=
nginx_pid=
finish() {
  [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
  [ -z "$nginx_pid" ] || kill -QUIT "$nginx_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap finish EXIT

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# The server appends to its data file and keeps its state beside it: it gets a copy.
cp -r "$season" "$scratch/league"
rm -rf "$scratch/league/.diamax-serve"
data=$scratch/league/league.dat
port=$(free_port)
url=http://127.0.0.1:$port
site=$scratch/league/.diamax-serve/site
team=$(awk '$1 == "team" { print $2; exit }' "$data")

echo "== diamax-serve on $season (copied), $url"
started=$(date +%s.%N)
# The data file names its other files from the folder it is read in, as for diamax.
# --front: wrk's 50 connections all come from 127.0.0.1, as a TLS front's do; without it the cap
# of 32 connections from one address would turn the rest away.
(cd "$scratch/league" && exec "$serve" --front -p "$port" league.dat) >"$scratch/serve.out" 2>"$scratch/serve.err" &
server_pid=$!
for _ in $(seq 600); do
  grep -q 'diamax-serve: serving' "$scratch/serve.out" && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$scratch/serve.err" >&2; echo "run.sh: diamax-serve ended" >&2; exit 1; }
  sleep 0.5
done
grep -q 'diamax-serve: serving' "$scratch/serve.out" || { echo "run.sh: diamax-serve did not start" >&2; exit 1; }
startup=$(python3 -c "import time; print(f'{time.time() - $started:.1f}')")
for _ in $(seq 600); do
  [ -f "$site/free-agent-links.js" ] && break
  sleep 0.5
done
[ -f "$site/free-agent-links.js" ] || { echo "run.sh: the server wrote no site" >&2; exit 1; }
site_ready=$(python3 -c "import time; print(f'{time.time() - $started:.1f}')")
echo "serving after $startup s; its site written after $site_ready s"

# An account for TEAM (or commissioner) named NAME, invited, signed up and signed in: prints
# its session's cookie.
passphrase='benchmark passphrase'
account() {
  local invited
  invited=$(cd "$scratch/league" && "$serve" --invite "$1" -p "$port" league.dat |
    sed -n 's/.*token=\([A-Za-z0-9_-]*\).*/\1/p')
  curl -s -o /dev/null -H "Origin: $url" --data-urlencode "token=$invited" --data-urlencode "name=$2" \
    --data-urlencode "passphrase=$passphrase" --data-urlencode "again=$passphrase" "$url/app/signup"
  curl -s -o /dev/null -D - -H "Origin: $url" --data-urlencode "name=$2" \
    --data-urlencode "passphrase=$passphrase" "$url/app/signin" |
    sed -n 's/^[Ss]et-[Cc]ookie: \(diamax_session=[^;]*\).*/\1/p'
}

# The owner of the first team, and the form fields of his session.
cookie=$(account "$team" bench_owner)
[ -n "$cookie" ] || { echo "run.sh: the owner could not sign in" >&2; exit 1; }
read -r csrf version < <(curl -s -H "Cookie: $cookie" "$url/app/me" |
  python3 -c 'import json, sys; m = json.load(sys.stdin); print(m["csrf"], m["version"])')

# The commissioner refuses each claim once it is answered (untimed), so that the team never
# reaches the queue's limit of 30 waiting moves.
boss=$(account commissioner bench_boss)
[ -n "$boss" ] || { echo "run.sh: the commissioner could not sign in" >&2; exit 1; }
boss_csrf=$(curl -s -H "Cookie: $boss" "$url/app/me" | python3 -c 'import json, sys; print(json.load(sys.stdin)["csrf"])')

# (a) Claims of distinct free agents, each checked by the engine and answered.
echo "== $submissions claims through POST /app/move"
python3 - "$site/free-agent-links.js" "$submissions" >"$scratch/keys" <<'EOF'
import re, sys
keys = re.findall(r'"(b-[^"]+)"', open(sys.argv[1]).read())
print("\n".join(keys[: int(sys.argv[2])]))
EOF
: >"$scratch/claims"
while read -r key; do
  read -r status took receipt < <(curl -s -o /dev/null -w '%{http_code} %{time_total} %{redirect_url}\n' \
    -H "Cookie: $cookie" -H "Origin: $url" \
    --data-urlencode "csrf=$csrf" --data-urlencode "version=$version" --data-urlencode "kind=claim" \
    --data-urlencode "player=$key" --data-urlencode "slot=UT" "$url/app/move")
  echo "$status $took" >>"$scratch/claims"
  move=${receipt##*/}
  if [ -n "$move" ]; then
    curl -s -o /dev/null -H "Cookie: $boss" -H "Origin: $url" --data-urlencode "csrf=$boss_csrf" \
      --data-urlencode "move=$move" --data-urlencode "reason=benchmark" "$url/app/refuse"
  fi
done <"$scratch/keys"

# (b) nginx on the same folder, its own configuration in the scratch folder, in the foreground.
nginx_port=$(free_port)
mkdir -p "$scratch/nginx"
user_line=
[ "$(id -u)" = 0 ] && user_line="user root root;"  # the state folder is 0700: workers read it as root
mime=
[ -f /etc/nginx/mime.types ] && mime="include /etc/nginx/mime.types;"
cat >"$scratch/nginx/nginx.conf" <<EOF
$user_line
daemon off;
worker_processes $nginx_workers;
pid $scratch/nginx/nginx.pid;
error_log $scratch/nginx/error.log warn;
events { worker_connections 1024; }
http {
  $mime
  access_log off;
  sendfile on;
  tcp_nopush on;
  keepalive_requests 100000;
  client_body_temp_path $scratch/nginx/body;
  proxy_temp_path $scratch/nginx/proxy;
  fastcgi_temp_path $scratch/nginx/fastcgi;
  uwsgi_temp_path $scratch/nginx/uwsgi;
  scgi_temp_path $scratch/nginx/scgi;
  server {
    listen 127.0.0.1:$nginx_port;
    root $site;
  }
}
EOF
"$nginx" -p "$scratch/nginx" -c "$scratch/nginx/nginx.conf" -e "$scratch/nginx/error.log" &
nginx_pid=$!
for _ in $(seq 50); do
  curl -s -o /dev/null "http://127.0.0.1:$nginx_port/style.css" && break
  sleep 0.1
done

# One wrk run: "REQUESTS_PER_SECOND BYTES_PER_SECOND ERRORS" (errors: non-2xx/3xx and socket).
wrk_run() {
  wrk -t2 -c50 -d"${seconds}s" --latency "$1" >"$scratch/wrk.out" 2>&1 || true
  python3 - "$scratch/wrk.out" <<'EOF'
import re, sys
text = open(sys.argv[1]).read()
def number(pattern, default="0"):
    m = re.search(pattern, text)
    return m.group(1) if m else default
units = {"B": 1, "KB": 1 << 10, "MB": 1 << 20, "GB": 1 << 30}
rate, unit = re.search(r"Transfer/sec:\s+([\d.]+)(\w+)", text).groups() if "Transfer/sec" in text else ("0", "B")
errors = int(number(r"Non-2xx or 3xx responses: (\d+)"))
errors += sum(int(n) for n in re.findall(r"(?:connect|read|write|timeout) (\d+)", text))
print(number(r"Requests/sec:\s+([\d.]+)"), float(rate) * units.get(unit, 1), errors)
EOF
}

files="free-agents.html index.html style.css"
echo "== wrk -t2 -c50 -d${seconds}s, $rounds rounds, alternating (nginx: $nginx_workers workers)"
: >"$scratch/static"
for round in $(seq "$rounds"); do
  for file in $files; do
    for server in diamax-serve nginx; do
      if [ $server = nginx ]; then base=http://127.0.0.1:$nginx_port; else base=$url; fi
      echo "$round $file $server $(wrk_run "$base/$file")" | tee -a "$scratch/static"
    done
  done
done

kill -QUIT "$nginx_pid" 2>/dev/null || true
wait "$nginx_pid" 2>/dev/null || true
nginx_pid=

# (c) Memory over mixed requests: the static pages and /app/me in turn, 100,000 a run.
rss() { awk '/^VmRSS/ { print $2 }' "/proc/$server_pid/status"; }
cat >"$scratch/mix.lua" <<'EOF'
-- Three pages of the site and /app/me in turn. Each thread stops after its share of requests
-- and leaves a mark, so that the script can end wrk (which would wait out its duration).
local paths = {"/free-agents.html", "/index.html", "/style.css", "/app/me"}
local limit = tonumber(os.getenv("BENCH_PER_THREAD"))
local cookie = os.getenv("BENCH_COOKIE")
local marks = os.getenv("BENCH_MARKS")
local threads = 0
function setup(thread)
  threads = threads + 1
  thread:set("id", threads)
end
local i, n = 0, 0
function request()
  i = i % #paths + 1
  return wrk.format("GET", paths[i], {Cookie = cookie})
end
function response(status, headers, body)
  n = n + 1
  if n == limit then
    io.open(marks .. "." .. id, "w"):close()
    wrk.thread:stop()
  end
end
EOF
echo "== memory: VmRSS over two runs of 100,000 mixed requests"
rss_start=$(rss)
mix() {
  rm -f "$scratch"/mark.*
  BENCH_PER_THREAD=50000 BENCH_COOKIE=$cookie BENCH_MARKS=$scratch/mark \
    wrk -t2 -c50 -d300s -s "$scratch/mix.lua" "$url/" >"$scratch/mix.out" 2>&1 &
  local wrk_pid=$!
  for _ in $(seq 3000); do
    [ "$(ls "$scratch"/mark.* 2>/dev/null | wc -l)" -ge 2 ] && break
    sleep 0.1
  done
  kill -INT "$wrk_pid" 2>/dev/null || true
  wait "$wrk_pid" 2>/dev/null || true
  local count refused
  count=$(sed -n 's/^ *\([0-9]*\) requests in \([^,]*\),.*/\1 requests in \2/p' "$scratch/mix.out")
  refused=$(sed -n 's/.*Non-2xx or 3xx responses: \([0-9]*\).*/\1/p' "$scratch/mix.out")
  echo "$count, ${refused:-0} not 2xx or 3xx"
}
mix1=$(mix)
rss_first=$(rss)
mix2=$(mix)
rss_second=$(rss)
echo "start $rss_start KiB; after $mix1: $rss_first KiB; after $mix2 more: $rss_second KiB"

kill -TERM "$server_pid"
wait "$server_pid" 2>/dev/null && stop_status=0 || stop_status=$?
server_pid=

python3 - "$scratch/claims" "$scratch/static" "$rss_start" "$rss_first" "$rss_second" \
  "$submissions" "$startup" "$stop_status" <<'EOF'
import statistics, sys
claims_file, static_file, rss0, rss1, rss2, wanted, startup, stop_status = sys.argv[1:]
rss0, rss1, rss2 = int(rss0), int(rss1), int(rss2)

def verdict(ok):
    return "HOLDS" if ok else "MISSED"

claims = [line.split() for line in open(claims_file) if line.strip()]
times = sorted(float(t) * 1000 for _, t in claims)
codes = {}
for code, _ in claims:
    codes[code] = codes.get(code, 0) + 1
median = statistics.median(times)
p90 = times[min(len(times) - 1, int(0.9 * len(times)))]
print()
print(f"diamax-serve started in {startup} s; it stopped with status {stop_status} on SIGTERM")
print()
print("| submissions | answers | median ms | p90 ms | fastest ms | slowest ms |")
print("|---|---|---|---|---|---|")
answers = ", ".join(f"{n} x {c}" for c, n in sorted(codes.items()))
print(f"| {len(claims)} | {answers} | {median:.1f} | {p90:.1f} | {times[0]:.1f} | {times[-1]:.1f} |")

runs = {}
for line in open(static_file):
    _, name, server, rate, transfer, errors = line.split()
    runs.setdefault(name, {}).setdefault(server, []).append((float(rate), float(transfer), int(errors)))
print()
print("| file | diamax-serve req/s | nginx req/s | ratio | diamax-serve MiB/s | nginx MiB/s | errors |")
print("|---|---|---|---|---|---|---|")
ratios = {}
for name, by in runs.items():
    s = statistics.median(r for r, _, _ in by["diamax-serve"])
    n = statistics.median(r for r, _, _ in by["nginx"])
    sb = statistics.median(b for _, b, _ in by["diamax-serve"]) / (1 << 20)
    nb = statistics.median(b for _, b, _ in by["nginx"]) / (1 << 20)
    errors = sum(e for _, _, e in by["diamax-serve"]) + sum(e for _, _, e in by["nginx"])
    ratios[name] = s / n if n else 0
    print(f"| {name} | {s:.0f} | {n:.0f} | {ratios[name]:.2f} | {sb:.0f} | {nb:.0f} | {errors} |")

print()
print("| VmRSS at start | after 100,000 | after 200,000 | growth, first run | growth, second run |")
print("|---|---|---|---|---|")
print(f"| {rss0 / 1024:.1f} MiB | {rss1 / 1024:.1f} MiB | {rss2 / 1024:.1f} MiB | "
      f"{(rss1 - rss0) / 1024:+.1f} MiB | {(rss2 - rss1) / 1024:+.1f} MiB |")

print()
ok = len(claims) == int(wanted) and median <= 150
print(f"claim submitted and answered, median <= 150 ms: {median:.1f} ms (p90 {p90:.1f}) {verdict(ok)}")
for name, ratio in ratios.items():
    print(f"{name}: diamax-serve >= 0.5 x nginx req/s: {ratio:.2f} {verdict(ratio >= 0.5)}")
grown = rss2 - rss1
print(f"memory flat over the second 100,000 requests (within 1 MiB): {grown / 1024:+.1f} MiB "
      f"{verdict(grown <= 1024)}")
EOF
