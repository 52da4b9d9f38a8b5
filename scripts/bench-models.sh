#!/usr/bin/env bash
# The model measurements: the main job's rates and peak memory on a generated 1M-triangle
# mesh, then the model and strip-cache benchmarks. Not part of CI (it times things).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build -j6 --target zeva-render zeva_bench
mesh=build/sheet-1m.ply
python3 - "$mesh" <<'PY'
import math, struct, sys
n = 708  # 2 n^2 triangles
with open(sys.argv[1], "wb") as f:
    f.write(("ply\nformat binary_little_endian 1.0\nelement vertex %d\n"
             "property float x\nproperty float y\nproperty float z\n"
             "property float nx\nproperty float ny\nproperty float nz\n"
             "element face %d\nproperty list uchar int vertex_indices\nend_header\n"
             % ((n + 1) ** 2, 2 * n * n)).encode())
    k, a = 18.0, 0.02
    for y in range(n + 1):
        for x in range(n + 1):
            u, v = x / n - 0.5, y / n - 0.5
            nx = -a * k * math.cos(k * u) * math.cos(k * v)
            ny = a * k * math.sin(k * u) * math.sin(k * v)
            l = math.sqrt(nx * nx + ny * ny + 1)
            f.write(struct.pack("<6f", u, v, a * math.sin(k * u) * math.cos(k * v),
                                nx / l, ny / l, 1 / l))
    at = lambda x, y: y * (n + 1) + x
    for y in range(n):
        for x in range(n):
            f.write(struct.pack("<B3i", 3, at(x, y), at(x + 1, y), at(x + 1, y + 1)))
            f.write(struct.pack("<B3i", 3, at(x, y), at(x + 1, y + 1), at(x, y + 1)))
PY
build/bin/zeva-render --model "$mesh" --frames 20 --out build/sheet-1m.png
build/bin/zeva_bench --benchmark_filter='Model|Strip_Cache'
