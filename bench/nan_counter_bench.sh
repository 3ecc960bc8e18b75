#!/bin/sh
# A benchmark program whose counter is not a number: check_json_output.py
# must refuse its JSON (the ctest case bench_json_refuses_nan).
cat <<'JSON'
{"context": {}, "benchmarks": [{"name": "BM_NotANumber", "ratio": NaN}]}
JSON
