"""render() gives exactly the pixels dotforge-cli render writes, for every kind."""

import threading
import time

import dotforge
import numpy as np
import pytest

from conftest import SAMPLES, sample

# (depth sample, texture sample, keywords): every kind, and the settings that change how the
# engine is set up (the size limit before the sizes, a sheet, guides, the cross-eyed swap).
EXACT_CASES = {
    "fast-random-dot": ("pyramid.png", None, {}),
    "fast-random-dot-rgb-heavy-blur": ("pyramid.png", None, {"dot_color": "rgb", "blur": "heavy"}),
    "random-dot-textured": ("sphere.png", None,
                            {"kind": "random-dot-textured", "oversampling": 4}),
    "textured": ("torus.png", "stone.png", {"kind": "textured", "oversampling": 4}),
    "textured-cross-eyed": ("torus.png", "stone.png",
                            {"kind": "textured", "cross_eyed": True, "separation": 70}),
    "colored-dot": ("sphere.png", "sphere-colors.png", {"kind": "colored-dot", "dot_intensity": 80}),
    "clamped-classic-size": ("lettering.png", None, {"width": 5000, "height": -3, "dpi": 5}),
    "large-with-guides": ("lettering.png", None,
                          {"large": True, "width": 1300, "height": 900, "guides": True}),
    "paper-guides-below": ("sphere.png", None,
                           {"paper": "a5:landscape", "dpi": 100, "guides": "bottom",
                            "max_depth": 20.5, "min_depth": 3}),
    "paper-fit": ("sphere.png", None, {"paper": "a5", "dpi": 100, "fit": True}),
    "scaled-texture": ("torus.png", "stone.png",
                       {"kind": "textured", "oversampling": 2, "scale_texture": True}),
}


@pytest.mark.parametrize("case", EXACT_CASES.values(), ids=EXACT_CASES.keys())
def test_render_equals_the_command_line(cli, case):
    depth_name, texture_name, settings = case
    texture = sample(texture_name) if texture_name else None
    texture_file = SAMPLES / texture_name if texture_name else None
    expected = cli.render(SAMPLES / depth_name, texture_file, seed=7, **settings)
    got = dotforge.render(sample(depth_name), texture, seed=7, **settings)
    assert got.shape == expected.shape
    assert np.array_equal(got, expected)


def test_colored_dot_takes_a_depth_larger_than_the_classic_size(cli, tmp_path):
    depth = np.tile(sample("sphere.png"), (2, 2, 1))[:900, :1200]
    colours = np.tile(sample("sphere-colors.png"), (2, 2, 1))[:900, :1200]
    dotforge.save(depth, tmp_path / "depth.png")
    dotforge.save(colours, tmp_path / "colours.png")
    expected = cli.render(tmp_path / "depth.png", tmp_path / "colours.png", seed=5,
                          kind="colored-dot")
    got = dotforge.render(depth, colours, seed=5, kind="colored-dot")
    assert got.shape == (900, 1200, 3)
    assert np.array_equal(got, expected)
    size = dotforge.geometry(depth, colours, kind="colored-dot")
    assert (size["Width"], size["Height"]) == (1200, 900)


def test_grey_array_renders_as_the_grey_file_does(cli):
    # The bundled depth maps are grey PNG files.
    grey = sample("sphere.png")[:, :, 0]
    assert grey.ndim == 2
    expected = cli.render(SAMPLES / "sphere.png", seed=3, kind="random-dot-textured")
    assert np.array_equal(dotforge.render(grey, seed=3, kind="random-dot-textured"), expected)


@pytest.mark.parametrize("layout", ["reversed-rows", "every-other-column", "fortran", "rgb-as-bgr-view"])
def test_any_strides_read_as_their_contiguous_copy(layout):
    base = sample("torus.png")
    views = {
        "reversed-rows": base[::-1],
        "every-other-column": base[:, ::2],
        "fortran": np.asfortranarray(base),
        "rgb-as-bgr-view": base[:, :, ::-1],
    }
    view = views[layout]
    assert not view.flags.c_contiguous
    assert np.array_equal(dotforge.render(view, seed=1), dotforge.render(np.ascontiguousarray(view), seed=1))


def test_the_same_seed_gives_the_same_pixels_at_any_thread_count():
    depth = sample("pyramid.png")
    one = dotforge.render(depth, seed=11, kind="random-dot-textured", threads=1)
    for threads in (None, 0, 2, 5):
        assert np.array_equal(dotforge.render(depth, seed=11, kind="random-dot-textured", threads=threads), one)


def test_result_is_a_new_writable_array():
    result = dotforge.render(sample("pyramid.png"), seed=1)
    assert result.dtype == np.uint8 and result.flags.c_contiguous and result.flags.writeable
    assert result.shape == (600, 800, 3)


def test_other_python_threads_run_while_the_engine_renders():
    # A run that held the GIL would stop this thread for its whole length.
    depth = sample("sphere.png")
    settings = {"paper": "a4", "dpi": 300, "kind": "random-dot-textured", "oversampling": 2, "seed": 1}
    started = time.perf_counter()
    dotforge.render(depth, **settings)
    alone = time.perf_counter() - started

    worker = threading.Thread(target=dotforge.render, args=(depth,), kwargs=settings)
    longest_gap = 0.0
    worker.start()
    last = time.perf_counter()
    while worker.is_alive():
        now = time.perf_counter()
        longest_gap = max(longest_gap, now - last)
        last = now
    worker.join()
    assert longest_gap < alone / 2, f"stalled {longest_gap:.3f} s of a {alone:.3f} s run"
