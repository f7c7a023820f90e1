"""kova: catchment rainfall-runoff routing for flood hydrology, from Python.

    import kova
    p = kova.Parameters.read("examples/example.par").absolute()
    p.kc = [1.8]
    r = kova.run(p)              # text files written only when asked: kova.run(p, write_files=True)
    r.sites                      # one row per reported site: statistics, and the fit at gauges
    r.hydrographs                # time in hours as the index, one column per site and label
    kova.ensemble(p, sets)       # one run per row of a DataFrame, on threads or a Dask cluster

Runs release the interpreter, so Python threads run jobs side by side.
"""

from __future__ import annotations

import io
import os
from pathlib import Path

import numpy as np
import pandas as pd

from . import _kova
from ._kova import Parameters, RawResults
from ._kova import ensemble_text as _ensemble_text
from ._kova import run as _run

__all__ = ["Parameters", "Result", "KovaError", "run", "ensemble", "read_results"]


class KovaError(RuntimeError):
    """A job or a parameter that the engine refused, with the engine's message."""


def _read(path: str) -> Parameters:
    try:
        return Parameters._read(path)
    except RuntimeError as e:
        raise KovaError(str(e)) from None


def _absolute(self: Parameters, base=None) -> Parameters:
    """A copy whose relative file names (catchment, storm, side files) are made absolute
    against `base`, by default the parameter file's folder. The engine takes relative names
    from the working folder, which threads share; jobs run side by side name their files
    in full."""
    folder = Path(base) if base is not None else Path(self.parameter_file).resolve().parent
    q = self.copy()
    for field in ("catchment_file", "storm_file", "gateops_file", "snowmelt_file", "override_file"):
        value = getattr(q, field)
        if value and not os.path.isabs(value):
            setattr(q, field, str(folder / value))
    return q


Parameters._read = staticmethod(Parameters.read)
Parameters.read = staticmethod(_read)
Parameters.absolute = _absolute


def _frame(text: str, **options) -> pd.DataFrame:
    return pd.read_csv(io.StringIO(text), keep_default_na=False, na_values=[""], **options)


class Result:
    """A run's results: `status` (0 when the job ran to its end), `ok`, `failure` and `log`
    (the engine's lines), and as DataFrames with the columns of the files `kova --csv`
    writes: `hydrographs` (index "time (h)", a column per site and label, m3/s, float32 as
    the engine computed them), `sites` (a row per reported site: statistics, recorded values,
    errors and fit statistics at gauges), `rainfall` (per burst, sub-area and increment, with
    the losses used), plus `loss_table` and `storages`. `raw` holds the values as the engine
    hands them over."""

    def __init__(self, raw: RawResults):
        self.raw = raw
        self.status = raw.status
        self.ok = raw.status == 0
        self.failure = list(raw.failure)
        self.log = list(raw.log)
        self.time_increment = raw.time_increment

    @property
    def hydrographs(self) -> pd.DataFrame:
        frame = _frame(_kova.hydrographs_csv(self.raw), index_col="time (h)")
        return frame.astype(np.float32)

    @property
    def sites(self) -> pd.DataFrame:
        return _frame(_kova.sites_csv(self.raw))

    @property
    def rainfall(self) -> pd.DataFrame:
        return _frame(_kova.rainfall_csv(self.raw))

    @property
    def loss_table(self) -> pd.DataFrame:
        rows = []
        for b, (il_row, rate_row) in enumerate(zip(self.raw.initial_loss, self.raw.loss_rate), start=1):
            for a, (il, rate) in enumerate(zip(il_row, rate_row), start=1):
                rows.append({"burst": b, "area": a, "initial loss (mm)": il, "loss": rate})
        return pd.DataFrame(rows, columns=["burst", "area", "initial loss (mm)", "loss"])

    @property
    def storages(self) -> pd.DataFrame:
        return pd.DataFrame([{"storage": s.name, "peak outflow (m3/s)": s.peak_outflow,
                              "peak storage (m3)": s.peak_storage,
                              "peak elevation (m)": s.peak_elevation} for s in self.raw.storages],
                            columns=["storage", "peak outflow (m3/s)", "peak storage (m3)", "peak elevation (m)"])


def run(parameters: Parameters, write_files: bool = False) -> Result:
    """Runs one job. Its text files (the output file, the log beside the parameter file and
    gated dams' diagnostic files) are written only when `write_files` is true; the log's
    lines are in the result's `log` either way."""
    p = parameters.copy()
    p.write_files = write_files
    p.write_log = write_files
    return Result(_run(p))


def read_results(source) -> pd.DataFrame:
    """An ensemble's results file (a path, or its text) as a DataFrame, read the same way
    whatever wrote it: `kova ensemble`, `ensemble()` here, or the shards of either."""
    text = Path(source).read_text(encoding="utf-8") if isinstance(source, (str, Path)) and \
        "\n" not in str(source) else source
    return _frame(text)


def _ensemble_shard(parameters: Parameters, sets_text: str, threads: int, index: int, count: int) -> str:
    try:
        return _ensemble_text(parameters, sets_text, threads, index, count)
    except RuntimeError as e:
        raise KovaError(str(e)) from None


def ensemble(parameters: Parameters, sets: pd.DataFrame, client=None, threads: int | None = None,
             chunks: int | None = None) -> pd.DataFrame:
    """Runs the job once per row of `sets`, whose columns are those of a sets file (`kc`, `m`,
    `kc.<area>`, `il.<burst>.<area>`, `loss.<burst>.<area>`, `storm`, `level.<storage>`, and
    label columns carried through), and returns the results as `kova ensemble` writes them:
    one row per run and site, in set order. A run that fails keeps its row with its status
    and message. A bad column or value raises KovaError before any run.

    Without a client the runs go on `threads` local threads (default: every core). With a
    `dask.distributed` client the sets are split into `chunks` shards (default: the workers'
    threads), one task each, run on the cluster's workers and joined in set order. The job's
    catchment and storm files are read here and sent with the tasks, so workers need no copy
    of them; other files the job names (a storm named in the sets, side files) must be at the
    same paths on the workers."""
    base = parameters.copy()
    for field, text_field in (("catchment_file", "catchment_text"), ("storm_file", "storm_text")):
        path = getattr(base, field)
        if getattr(base, text_field) is None and path and os.path.isfile(path):
            setattr(base, text_field, Path(path).read_bytes())
    sets_text = sets.to_csv(index=False, lineterminator="\n")
    if client is None:
        return read_results(_ensemble_shard(base, sets_text, threads or os.cpu_count() or 1, 0, 1))
    if chunks is None:
        chunks = max(1, sum(client.nthreads().values()))
    count = max(1, min(chunks, len(sets)))
    futures = [client.submit(_ensemble_shard, base, sets_text, 1, k, count, pure=False) for k in range(count)]
    frames = [read_results(text) for text in client.gather(futures)]
    joined = pd.concat(frames, ignore_index=True)
    # Each shard keeps set order within itself; the join restores it across shards.
    return joined.sort_values("set", kind="stable").reset_index(drop=True)
