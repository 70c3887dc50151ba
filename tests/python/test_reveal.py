"""reveal() gives the depth back from a stereogram, as dotforge-cli reveal does."""

import os
import subprocess

import dotforge
import numpy as np
import pytest

from conftest import cli_arguments, sample

# Keywords to render with and to reveal with: settings given or not.
CASES = {
    "settings": ({"seed": 3}, {"kind": "fast-random-dot"}),
    "settings-cross-eyed": ({"seed": 3, "cross_eyed": True}, {"cross_eyed": True, "dpi": 72}),
    "relative": ({"seed": 3}, {}),
    "textured": ({"seed": 3, "kind": "random-dot-textured", "oversampling": 4},
                 {"kind": "random-dot-textured", "oversampling": 4}),
}


@pytest.mark.parametrize("name", CASES)
def test_reveal_agrees_with_the_command_line(name, tmp_path):
    render_keywords, reveal_keywords = CASES[name]
    stereogram = dotforge.render(sample("pyramid.png"), **render_keywords)
    depth, confidence, report = dotforge.reveal(stereogram, **reveal_keywords)
    assert depth.shape == confidence.shape == stereogram.shape[:2]
    assert depth.dtype == confidence.dtype == np.uint8
    assert report["levels_from_settings"] == bool(set(reveal_keywords) - {"cross_eyed"})
    assert report["unexplained"] > 0
    dotforge.save(stereogram, tmp_path / "in.png")
    subprocess.run([os.environ["DOTFORGE_CLI"], "reveal", "-q", str(tmp_path / "in.png"),
                    "-o", str(tmp_path / "out.png"), *cli_arguments(reveal_keywords)], check=True)
    assert np.array_equal(dotforge.load(tmp_path / "out.png")[:, :, 0], depth)


def test_the_pyramid_comes_back():
    pyramid = sample("pyramid.png")
    stereogram = dotforge.render(pyramid, seed=5)
    depth, _, report = dotforge.reveal(stereogram, dpi=72)
    assert report["pattern_width"] == pytest.approx(90, abs=1)
    # Away from the edge strips, most levels land in the band of the level that made them.
    height, width = pyramid.shape[:2]
    truth = pyramid if pyramid.ndim == 2 else pyramid[:, :, 0]
    top, left = (depth.shape[0] - height) // 2, (depth.shape[1] - width) // 2
    inner = depth[top:top + height, left:left + width].astype(int)
    assert np.mean(np.abs(inner[:, 50:-50] - truth[:, 50:-50].astype(int)) <= 8) > 0.9


@pytest.mark.parametrize("arguments, error", [
    ({"picture": np.random.default_rng(1).integers(0, 256, (200, 300), dtype=np.uint8)},
     dotforge.Error),
    ({"picture": np.zeros((10, 10), dtype=np.float32)}, ValueError),
    ({"picture": None}, ValueError),
    ({"picture": np.zeros((100, 100), dtype=np.uint8), "seed": 1}, TypeError),
    ({"picture": np.zeros((100, 100), dtype=np.uint8), "speed": 1}, TypeError),
])
def test_reveal_refuses(arguments, error):
    with pytest.raises(error):
        dotforge.reveal(**arguments)
