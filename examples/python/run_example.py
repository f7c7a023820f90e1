"""Runs the gauged Wattle Gully job from Python, plots its calculated hydrograph against the
recorded one with the fit statistics, and runs a small ensemble of kc and m around it.

    PYTHONPATH=build/default/python /usr/bin/python3 examples/python/run_example.py [plot.png]
"""
import sys
from pathlib import Path

import matplotlib

matplotlib.use("Agg")  # files only: no display needed
import matplotlib.pyplot as plt
import pandas as pd

import kova

source = Path(__file__).resolve().parents[2]
params = kova.Parameters.read(str(source / "docs" / "examples" / "gauged" / "gauged.par")).absolute()
result = kova.run(params)
if not result.ok:
    sys.exit("\n".join(result.failure))

gauge = result.sites.iloc[0]
print(f"{gauge['site']}: peak {gauge['peak (m3/s)']:.2f} m3/s (recorded {gauge['recorded peak (m3/s)']:.2f}), "
      f"NSE {gauge['NSE']:.3f}, KGE {gauge['KGE']:.3f}, PBIAS {gauge['PBIAS (%)']:.2f} %")

hydrographs = result.hydrographs
fig, ax = plt.subplots(figsize=(8, 4.5))
for column in hydrographs.columns:
    ax.plot(hydrographs.index, hydrographs[column], label=column, linestyle="--" if "actual" in column else "-")
ax.set_xlabel("time (h)")
ax.set_ylabel("discharge (m3/s)")
ax.set_title(f"{gauge['site']}: NSE {gauge['NSE']:.3f}")
ax.legend()
ax.grid(alpha=0.3)
out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path("gauged_hydrographs.png")
fig.savefig(out, dpi=100, bbox_inches="tight")
print(f"plot: {out}")

# A small ensemble: kc and m on a grid, on every core, one row per run and site.
sets = pd.DataFrame([{"kc": kc, "m": m} for kc in (1.0, 1.5, 2.0, 2.5) for m in (0.75, 0.8)])
runs = kova.ensemble(params, sets)
best = runs.sort_values("nse", ascending=False).iloc[0]
print(runs[["set", "site", "peak_m3s", "nse", "kge"]].to_string(index=False))
print(f"best of the grid: set {best['set']} (kc {sets.loc[best['set'] - 1, 'kc']}, "
      f"m {sets.loc[best['set'] - 1, 'm']}), NSE {best['nse']:.3f}")
