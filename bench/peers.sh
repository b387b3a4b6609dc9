#!/usr/bin/env bash
# Runs the peer-engine (Godot 3) projects and our matching benchmarks in one
# go and prints our figure over the peer's for each workload (below 1: we are
# faster). Compare ratios only: the machines are shared and noisy.
#
#   bash bench/peers.sh [PEERS_DIR]     (pin it: taskset -c 0,1 bash bench/peers.sh)
#
# PEERS_DIR defaults to ../shared/peers beside the repository (or one level
# further up, for a worktree). Needs godot3 and xvfb-run
# (apt-get install -y godot3 xvfb xauth libgl1-mesa-dri) and a release build
# (build/release/bench/vantorra_bench).
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
peers="${1:-}"
if [[ -z "$peers" ]]; then
    for d in "$repo/../shared/peers" "$repo/../../shared/peers"; do
        [[ -d "$d" ]] && peers="$(cd "$d" && pwd)" && break
    done
fi
[[ -n "$peers" && -d "$peers/godot-update" && -d "$peers/godot-rays" ]] ||
    { echo "peers.sh: no peer projects (pass their folder)" >&2; exit 2; }
command -v godot3 >/dev/null || { echo "peers.sh: godot3 is not installed (apt-get install -y godot3)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "peers.sh: xvfb-run is not installed (apt-get install -y xvfb xauth)" >&2; exit 2; }
bench="$repo/build/release/bench/vantorra_bench"
[[ -x "$bench" ]] || { echo "peers.sh: build the release benchmarks first ($bench)" >&2; exit 2; }

# Godot writes its import cache into a project: run copies, not the originals.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$peers/godot-update" "$peers/godot-rays" "$work/"

godot() { xvfb-run -a godot3 --path "$work/$1" --fixed-fps 60 --no-window "${@:2}" 2>/dev/null | tr -d '\r'; }
echo "peer: update, 10,000 nodes" >&2
godot godot-update --n=10000 >"$work/update10000.txt"
echo "peer: update, 1 node (the empty frame)" >&2
godot godot-update --n=1 >"$work/update1.txt"
echo "peer: rays" >&2
godot godot-rays >"$work/rays.txt"
echo "ours: BM_Peer*" >&2
"$bench" --benchmark_filter='BM_Peer' --benchmark_format=json >"$work/ours.json" 2>/dev/null

python3 - "$work" <<'EOF'
import json, re, sys
work = sys.argv[1]

def peer(file, key):
    text = open(f"{work}/{file}").read()
    m = re.search(rf"\b{key}=([0-9.eE+-]+)", text)
    if not m:
        sys.exit(f"peers.sh: no {key} in the peer's output {file}:\n{text}")
    return float(m.group(1))

ours = {b["name"].split("/min_time")[0]: b for b in json.load(open(f"{work}/ours.json"))["benchmarks"]}
def our(name, key):
    if name not in ours or key not in ours[name]:
        sys.exit(f"peers.sh: our benchmark {name} gave no {key}")
    return float(ours[name][key])

peer_node = (peer("update10000.txt", "frame_us") - peer("update1.txt", "frame_us")) * 1000 / 10000
our_node = (our("BM_PeerSpinnerFrame/10000", "frame_us") - our("BM_PeerSpinnerFrame/1", "frame_us")) * 1000 / 10000
rows = [
    ("update per component per frame (ns)", our_node, peer_node),
    ("object creation (us per object)", our("BM_PeerSpinnerCreate/10000", "create_us_per_node"),
     peer("update10000.txt", "create_us_per_node")),
    ("closest-hit ray, 2,000 boxes (us per ray)", our("BM_PeerClosestRays", "us_per_ray"), peer("rays.txt", "us_per_ray")),
]
print(f"{'workload':44} {'ours':>10} {'peer':>10} {'ours/peer':>10}")
for name, o, p in rows:
    print(f"{name:44} {o:10.3f} {p:10.3f} {o / p:10.3f}")
print(f"ray hit rate: ours {our('BM_PeerClosestRays', 'hit_rate'):.3f}, peer {peer('rays.txt', 'hit_rate'):.3f} (the layouts differ by their seeds)")
EOF
