#!/usr/bin/env python3
"""Works out expected/Snow_Thaw.out for the snowmelt job from the rules alone.

A DESIGN run with the hyetographs printed (print option 2) and a FIT snowmelt file: sub-area
A (open, 0.6 in the zone 1000-1500 and 0.4 in 1500-2000) and B (forested, 0.25 and 0.75),
the temperature station at 1200 with a lapse rate of 0.6 per 100, packs of 5 and 8 cm at
30 %. Each pluviograph is scaled to its sub-area's depth, each zone's snowpack is run
through the four increments of the series, and the water leaving the packs is the rainfall
the losses (IL 2 mm, CL 0.2 mm/h) and the non-linear reaches (kc 2, m 0.8) work on. The
fifth increment of the burst lies beyond the series and gets no water.
Run it from this folder: python3 expected.py
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the fixture folders free of caches

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import jobcalc  # noqa: E402

SNOW = {
    "zones": [1000.0, 1500.0, 2000.0], "shares": [[0.6, 0.4], [0.25, 0.75]], "flags": [1, 2],
    "station_elevation": 1200.0, "lapse": 0.6, "temps": [-2.0, 1.0, 6.0, 9.0],
    "winds": [10.0, 20.0, 15.0, 5.0], "wc": [5.0, 8.0], "density": 30.0,
    "melt_rate": 1.0, "base_temp": 0.0, "wind_factor": 1.0, "intercept": 1.0, "slope": 1.0,
    "threshold": 40.0,
}
PLUVIOS = [[2.0, 4.0, 4.0, 0.0, 2.0], [1.0, 1.0, 1.0, 1.0, 1.0]]
DEPTHS = [24.0, 10.0]

JOB = {
    "catchment_file": "Snow.cat", "storm_file": "Thaw.stm", "print_option": 2,
    "title": "Snow Creek", "storm_title": "Rain on snow",
    "loss_model": 1, "kc": 2.0, "m": 0.8, "losses": [(2.0, 0.2)],
    "dt_h": 6.0, "n_incs": 12, "bursts": [(0, 5)], "pluvio": PLUVIOS[0],
    "areal_flag": 1, "imperv_flag": 0, "areas": [3.0, 2.0], "fracs": [0.0, 0.0],
    "depths": [DEPTHS], "pluvio_refs": [1, 2],
    "sub_rain": jobcalc.snowmelt_rain(SNOW, 6.0, 5, PLUVIOS, DEPTHS),
    "reaches": [(1, 2.0, 0.0), (1, 1.5, 0.0)],
    "vector": [(1, None), (1, None), (7, "Snow Creek outlet"), (0, None)],
}

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    print("snowpack outflow (mm):", [["%.4f" % v for v in r] for r in JOB["sub_rain"]])
    jobcalc.write(os.path.join(here, "expected", "Snow_Thaw.out"), jobcalc.run_design_job(JOB))
