"""A job run from Python is the job the program runs: same output file, same values, on
threads as one after another, and the engine's message when it refuses something."""
import pickle
import subprocess
import threading

import numpy as np
import pandas as pd
import pytest

import kova
from conftest import KOVA_EXE, SOURCE


def masked(path):
    return [line for line in path.read_bytes().split(b"\n") if not line.startswith(b" Date run:")]


def test_a_run_writes_the_output_file_the_program_writes(job_copy, monkeypatch):
    by_program = job_copy("tests/jobs/linear_design")
    subprocess.run([KOVA_EXE, "job.par"], cwd=by_program, check=True, capture_output=True)
    from_python = by_program.parent / "python_copy"
    from_python.mkdir()
    for f in by_program.iterdir():
        if f.is_file() and f.suffix not in (".out", ".log"):
            (from_python / f.name).write_bytes(f.read_bytes())
    monkeypatch.chdir(from_python)
    p = kova.Parameters.read("job.par")
    r = kova.run(p, write_files=True)
    assert r.ok, r.failure
    outputs = sorted(by_program.glob("*.out"))
    assert outputs
    for out in outputs:
        assert masked(from_python / out.name) == masked(out)


def test_values_only_writes_nothing_and_gives_the_same_values(job_copy):
    folder = job_copy("tests/jobs/linear_design")
    before = sorted(f.name for f in folder.iterdir())
    p = kova.Parameters.read(str(folder / "job.par")).absolute()
    quiet = kova.run(p)
    assert sorted(f.name for f in folder.iterdir()) == before
    written = kova.run(p, write_files=True)
    assert quiet.ok and written.ok
    assert quiet.hydrographs.equals(written.hydrographs)
    assert quiet.sites.equals(written.sites)
    assert quiet.log == written.log


def fixture_jobs():
    jobs = [(f"tests/jobs/{d.name}", "job.par") for d in sorted((SOURCE / "tests" / "jobs").iterdir())
            if (d / "job.par").is_file()]
    return jobs + [("examples", "example.par"), ("examples/gated", "gated.par"), ("examples/snowmelt", "alpine.par")]


@pytest.mark.parametrize("folder,par", fixture_jobs())
def test_values_equal_the_csv_files_of_the_program_for_every_fixture(job_copy, monkeypatch, folder, par):
    copy = job_copy(folder)
    done = subprocess.run([KOVA_EXE, "-q", "--csv", par], cwd=copy, capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    stem = next(iter(copy.glob("*_hydrographs.csv"))).name[: -len("_hydrographs.csv")]
    monkeypatch.chdir(copy)
    r = kova.run(kova.Parameters.read(par))
    assert r.ok, r.failure
    by_program = pd.read_csv(copy / f"{stem}_hydrographs.csv", index_col="time (h)").astype(np.float32)
    pd.testing.assert_frame_equal(r.hydrographs, by_program)
    pd.testing.assert_frame_equal(r.sites, kova.read_results(copy / f"{stem}_sites.csv"))
    pd.testing.assert_frame_equal(r.rainfall, kova.read_results(copy / f"{stem}_rainfall.csv"))
    # The index is the time in hours, one increment apart; peaks are the engine's floats.
    assert np.allclose(np.diff(r.hydrographs.index.values), r.time_increment)
    assert (r.sites["peak (m3/s)"].to_numpy(np.float32) == np.array([s.stats1.peak for s in r.raw.sites],
                                                                       dtype=np.float32)).all()


def test_a_changed_kc_changes_the_run_and_leaves_the_read_parameters_alone(job_copy):
    folder = job_copy("tests/jobs/linear_design")
    p = kova.Parameters.read(str(folder / "job.par")).absolute()
    base = kova.run(p)
    q = p.copy()
    q.kc = [x * 2 for x in p.kc]
    slower = kova.run(q)
    assert p.kc != q.kc
    # A larger kc stores more: the outlet peak comes down.
    assert slower.sites["peak (m3/s)"].iloc[-1] < base.sites["peak (m3/s)"].iloc[-1]
    assert pickle.loads(pickle.dumps(q)).kc == q.kc


def test_four_threads_give_the_serial_results(job_copy):
    jobs = [job_copy(f) for f in ("examples", "tests/jobs/linear_design", "tests/jobs/runoff_coefficient",
                                  "tests/jobs/dam_design")]
    pars = [next(iter(sorted(j.glob("*.par")))) for j in jobs]
    params = [kova.Parameters.read(str(p)).absolute() for p in pars]
    serial = [kova.run(p).hydrographs for p in params]
    got = [None] * len(params)

    def work(i):
        for _ in range(3):
            got[i] = kova.run(params[i]).hydrographs

    threads = [threading.Thread(target=work, args=(i,)) for i in range(len(params))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for a, b in zip(got, serial):
        assert a.equals(b)


def test_a_bad_parameter_file_raises_with_the_engine_message(tmp_path):
    with pytest.raises(kova.KovaError, match="parameter file"):
        kova.Parameters.read(str(tmp_path / "missing.par"))


def test_a_job_the_engine_refuses_gives_its_status_and_message(job_copy):
    folder = job_copy("tests/jobs/linear_design")
    p = kova.Parameters.read(str(folder / "job.par")).absolute()
    p.storm_file = str(folder / "no such storm.stm")
    r = kova.run(p)
    assert not r.ok and r.status == 1
    assert r.failure


def test_the_example_script_runs_and_draws_its_plot(tmp_path):
    import os
    import sys
    from pathlib import Path
    from conftest import SOURCE
    plot = tmp_path / "plot.png"
    env = dict(os.environ, PYTHONPATH=str(Path(kova.__file__).resolve().parents[1]))
    done = subprocess.run([sys.executable, str(SOURCE / "examples" / "python" / "run_example.py"), str(plot)],
                          capture_output=True, text=True, env=env, cwd=tmp_path)
    assert done.returncode == 0, done.stderr
    assert "Gully Road gauge" in done.stdout and "best of the grid" in done.stdout
    assert plot.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
