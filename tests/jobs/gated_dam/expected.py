#!/usr/bin/env python3
"""Works out expected/Gated_Design.out for the gated_dam job from the rules alone.

A DESIGN run, flows only, continuing losses (IL 11 mm, 1.0 mm/h), kc 1.5 and m = 1. Sub-area
A over a 2 km reach into the main dam (code 16), which the gate-operations files name: its
gates open at 0.5 per 15-minute step once the level passes 300.8 m, no further than the
opening that passes the inflow; it transfers 0.5 m3/s once triggered, cut to 0.2 m3/s when
outflow and transfer would pass 8 m3/s; a flow series of 0.25 m3/s comes into it for its
first two hours and goes on downstream. Its starting storage is the full-supply 30000 m3
less the record's 500 m3 drawdown. Sub-area B over a 1 km reach below it, then the outlet.
The dam's notes and print show the outflow through its outlet; the outlet gets that plus the
transfer and the downstream series.
Run it from this folder: python3 expected.py
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the fixture folders free of caches

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import jobcalc  # noqa: E402

os.chdir(HERE)  # the control file names its files relative to the job's folder
JOB = {
    "catchment_file": "Gated.cat", "storm_file": "Design.stm", "print_option": 1,
    "title": "Gated dam test catchment", "storm_title": "Gated dam design storm",
    "loss_model": 1, "kc": 1.5, "m": 1.0, "losses": [(11.0, 1.0)],
    "dt_h": 1.0, "n_incs": 10, "bursts": [(0, 4)], "pluvio": [12.0, 30.0, 18.0, 6.0],
    "areal_flag": 0, "imperv_flag": 0, "areas": [3.0, 1.5], "fracs": [0.0, 0.0],
    "depths": None,
    "reaches": [(1, 2.0, 0.0), (1, 1.0, 0.0)],
    "vector": [(1, None), (16, None), (1, None), (7, "Dam outlet"), (0, None)],
    "gated": ["Main dam"],
    "storages": [{"name": "Main dam", "start": -500.0, "gates": jobcalc.gatecalc.read_control(HERE)}],
}

if __name__ == "__main__":
    jobcalc.write(os.path.join(HERE, "expected", "Gated_Design.out"), jobcalc.run_design_job(JOB))
