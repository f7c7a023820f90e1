"""Runs the Example Creek job from Python, plots each gauge's calculated hydrograph against
the recorded one, and shows how a changed kc moves the outlet peak.

    PYTHONPATH=build/default/python /usr/bin/python3 examples/python/run_example.py [plot.png]
"""
import sys
from pathlib import Path

import matplotlib

matplotlib.use("Agg")  # files only: no display needed
import matplotlib.pyplot as plt

import kova

here = Path(__file__).resolve().parent
params = kova.Parameters.read(str(here.parent / "example.par")).absolute()
result = kova.run(params)
if not result.ok:
    sys.exit("\n".join(result.failure))

print(result.sites[["site", "label", "peak (m3/s)", "time to peak (h)", "volume (m3)"]].to_string(index=False))

hydrographs = result.hydrographs
fig, ax = plt.subplots(figsize=(8, 4.5))
for site in result.raw.sites:
    for label in (site.label1, site.label2):
        if label:
            column = f"{site.title} {label} (m3/s)"
            ax.plot(hydrographs.index, hydrographs[column], label=column)
ax.set_xlabel("time (h)")
ax.set_ylabel("discharge (m3/s)")
ax.legend(fontsize="small")
ax.grid(alpha=0.3)
out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path("example_hydrographs.png")
fig.savefig(out, dpi=100, bbox_inches="tight")
print(f"plot: {out}")

# A sensitivity run: kc half again as large.
slower = params.copy()
slower.kc = [k * 1.5 for k in params.kc]
outlet = result.sites["peak (m3/s)"].iloc[-1]
outlet_slower = kova.run(slower).sites["peak (m3/s)"].iloc[-1]
print(f"outlet peak: {outlet:.2f} m3/s with kc {params.kc}, {outlet_slower:.2f} m3/s with kc {slower.kc}")
