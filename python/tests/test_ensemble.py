"""An ensemble from Python is the ensemble the program runs, on local threads and on a Dask
cluster of worker processes, value for value; bad sets raise the engine's message."""
import subprocess

import pandas as pd
import pytest

import kova
from conftest import KOVA_EXE


def gauged(job_copy):
    folder = job_copy("docs/examples/gauged")
    return folder, kova.Parameters.read(str(folder / "gauged.par")).absolute()


def sets_frame():
    return pd.DataFrame({
        "kc": [1.0 + 0.1 * i for i in range(12)],
        "m": [0.8] * 6 + [0.75] * 6,
        "aep": ["1%"] * 4 + ["2%"] * 4 + ["5%"] * 4,
    })


def test_local_threads_give_the_program_s_results_file(job_copy):
    folder, params = gauged(job_copy)
    sets = sets_frame()
    sets.to_csv(folder / "sets.csv", index=False)
    done = subprocess.run([KOVA_EXE, "ensemble", "gauged.par", "--sets", "sets.csv", "--out", "results.csv",
                           "--threads", "2"], cwd=folder, capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    by_program = kova.read_results(folder / "results.csv")
    from_python = kova.ensemble(params, sets, threads=2)
    pd.testing.assert_frame_equal(from_python, by_program)
    assert list(from_python["set"].unique()) == list(range(1, 13))
    assert (from_python["status"] == "ok").all()
    assert from_python["nse"].notna().all()


def test_a_dask_cluster_of_worker_processes_gives_the_local_results(job_copy):
    distributed = pytest.importorskip("distributed")
    _, params = gauged(job_copy)
    sets = sets_frame()
    local = kova.ensemble(params, sets, threads=1)
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None,
                                  host="127.0.0.1") as cluster, distributed.Client(cluster) as client:
        on_cluster = kova.ensemble(params, sets, client=client, chunks=3)
    pd.testing.assert_frame_equal(on_cluster, local)


def test_an_unknown_column_raises_before_any_run(job_copy):
    _, params = gauged(job_copy)
    with pytest.raises(kova.KovaError, match="kc.9"):
        kova.ensemble(params, pd.DataFrame({"kc.9": [1.0]}))


def test_a_failed_run_keeps_its_row_and_the_others_run(job_copy):
    folder, params = gauged(job_copy)
    sets = pd.DataFrame({"storm": [str(folder / "March24.stm"), str(folder / "missing.stm"),
                                   str(folder / "March24.stm")]})
    results = kova.ensemble(params, sets, threads=2)
    by_set = results.groupby("set")["status"].first()
    assert by_set[1] == "ok" and by_set[3] == "ok"
    assert by_set[2] != "ok"
    assert results.loc[results["set"] == 2, "message"].str.len().gt(0).all()
