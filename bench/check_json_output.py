#!/usr/bin/env python3
"""Runs benchmark programs on one short case each with --benchmark_format=json
and checks that what each writes to standard output is JSON a tool can read:
one document with the case in its "benchmarks", strict JSON (no NaN or
Infinity, which Python's reader takes but other tools refuse). The figures
are not looked at.

Arguments: pairs of a program and the name of its short case.
"""

import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

# Generous: a short case still builds its data (200,000 goods) or prints on a
# simulated device at its real baud rate.
RUN_TIMEOUT_S = 240
# Programs run side by side (the ctest case claims as many processors).
WORKERS = 4


def refuse_constant(name):
    raise ValueError("%s is no JSON number" % name)


def check(program, case):
    name = os.path.basename(program)
    with tempfile.TemporaryDirectory(prefix=name + "-") as folder:
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        try:
            run = subprocess.run(
                [program, "--benchmark_filter=^" + case + "(/|$)", "--benchmark_min_time=0.01",
                 "--benchmark_format=json"],
                cwd=folder, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=RUN_TIMEOUT_S)
        except subprocess.TimeoutExpired:
            return "%s: %s did not end within %d s" % (name, case, RUN_TIMEOUT_S)
    if run.returncode != 0:
        return "%s: exit code %d\n%s" % (name, run.returncode, run.stderr.decode(errors="replace")[-2000:])
    text = run.stdout.decode(errors="replace")
    try:
        document = json.loads(text, parse_constant=refuse_constant)
    except ValueError as error:
        return "%s: standard output is not JSON (%s):\n%s" % (name, error, text[-2000:])
    names = [b.get("name", "") for b in document.get("benchmarks", []) if isinstance(b, dict)]
    if not any(n == case or n.startswith(case + "/") for n in names):
        return "%s: the JSON names no run of %s (it names %s)" % (name, case, names)
    return None


def main(args):
    if not args or len(args) % 2:
        print("usage: check_json_output.py PROGRAM CASE [PROGRAM CASE ...]", file=sys.stderr)
        return 2
    pairs = list(zip(args[0::2], args[1::2]))
    with concurrent.futures.ThreadPoolExecutor(max_workers=WORKERS) as pool:
        problems = list(pool.map(lambda pair: check(*pair), pairs))
    failures = []
    for (program, case), problem in zip(pairs, problems):
        print("%s %s: %s" % (os.path.basename(program), case, "FAILED" if problem else "JSON"))
        if problem:
            failures.append(problem)
    for problem in failures:
        print(problem, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
