"""Shared fixtures: the source tree, the program, and a scratch copy of a job's folder."""
import os
import shutil
from pathlib import Path

import pytest

SOURCE = Path(os.environ.get("KOVA_SOURCE", Path(__file__).resolve().parents[2]))
KOVA_EXE = os.environ.get("KOVA_EXE", str(SOURCE / "build" / "default" / "kova"))


@pytest.fixture
def job_copy(tmp_path):
    """Copies a folder of job files (relative to the source tree) into a scratch folder."""

    def copy(folder: str) -> Path:
        target = tmp_path / Path(folder).name
        shutil.copytree(SOURCE / folder, target)
        return target

    return copy
