#!/usr/bin/env python3
"""What dotforge.render costs over the engine alone on an 800 x 600 depth array.

Runs engine_alone_bench (the engine's own work, in C++) and dotforge.render (the same work plus
the keywords, the array copied in and the result copied out) on the same depth picture, and
prints the fastest time of each and the overhead. Both run on one core (threads=1) and are timed
in CPU time of that thread, so that other work on a shared machine, which stretches the wall
clock of either at random, does not decide the comparison; they run in turns for a few rounds.
Both processes get the same fixed malloc thresholds: left to themselves, glibc's thresholds move
with each process's history, and whether a run's big blocks come from fresh pages (faulted in one
by one) or from reused ones then changes its time by a factor of several.

Usage (from the repository):
    PYTHONPATH=build/python /usr/bin/python3 bench/python/render_overhead.py \
        build/bench/python/engine_alone_bench
"""

import json
import os
import subprocess
import sys
import tempfile
import time

import numpy as np

import dotforge

# As engine_alone_bench: 15 blocks of 10 runs, the fastest block's mean, since single runs vary
# with how the kernel finds the big pages the engine asks for.
BLOCKS = 15
RUNS = 10
ROUNDS = 4
KINDS = {
    "fast-random-dot": ({"kind": "fast-random-dot"}, "EngineAlone/0/1/iterations:10/repeats:15_min"),
    "random-dot-textured, oversampling 4": ({"kind": "random-dot-textured", "oversampling": 4},
                                            "EngineAlone/2/4/iterations:10/repeats:15_min"),
}


def sphere(width=800, height=600):
    y, x = np.mgrid[0:height, 0:width]
    r2 = ((x - width / 2) ** 2 + (y - height / 2) ** 2) / (height / 2) ** 2
    return np.where(r2 < 1, 64 + 191 * np.sqrt(np.clip(1 - r2, 0, 1)), 0).astype(np.uint8)


def fastest_render(depth, settings):
    dotforge.render(depth, seed=1, threads=1, **settings)
    times = []
    for _ in range(BLOCKS):
        started = time.thread_time()
        for _ in range(RUNS):
            dotforge.render(depth, seed=1, threads=1, **settings)
        times.append((time.thread_time() - started) / RUNS)
    return min(times) * 1000


def engine_times(program, depth_file):
    done = subprocess.run([program, "--benchmark_format=json"], capture_output=True, text=True,
                          env={**os.environ, "DOTFORGE_BENCH_DEPTH": depth_file}, check=True)
    return {b["name"]: b["cpu_time"] for b in json.loads(done.stdout)["benchmarks"]}


FIXED_MALLOC = "glibc.malloc.mmap_threshold=268435456:glibc.malloc.trim_threshold=268435456"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    if os.environ.get("GLIBC_TUNABLES") != FIXED_MALLOC:
        os.execve(sys.executable, [sys.executable, *sys.argv], {**os.environ, "GLIBC_TUNABLES": FIXED_MALLOC})
    depth = sphere()
    with tempfile.TemporaryDirectory() as folder:
        depth_file = os.path.join(folder, "depth.png")
        dotforge.save(depth, depth_file)
        engine, module = {}, {}
        for _ in range(ROUNDS):
            for name, time_ms in engine_times(sys.argv[1], depth_file).items():
                engine[name] = min(engine.get(name, time_ms), time_ms)
            for kind, (settings, _) in KINDS.items():
                time_ms = fastest_render(depth, settings)
                module[kind] = min(module.get(kind, time_ms), time_ms)
    print(f"{'kind':40} {'engine CPU ms':>14} {'render() CPU ms':>16} {'overhead':>9}")
    for kind, (settings, name) in KINDS.items():
        alone, module_ms = engine[name], module[kind]
        print(f"{kind:40} {alone:14.2f} {module_ms:16.2f} {(module_ms / alone - 1) * 100:8.1f} %")


if __name__ == "__main__":
    main()
