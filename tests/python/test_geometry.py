"""geometry() returns the report dotforge-cli geometry prints."""

import dotforge
import pytest

from conftest import SAMPLES, cli_arguments, sample

# (depth sample, texture sample, keywords): the clamps, the derived depths, the pictures' sizes.
GEOMETRY_CASES = {
    "initial": (None, None, {}),
    "dpi-and-separation": (None, None, {"dpi": 100, "separation": 120}),
    "distances-cross-eyed": (None, None,
                             {"observ_distance": 20.25, "max_depth": 9, "min_depth": 1.5,
                              "cross_eyed": True}),
    "clamped": (None, None, {"width": 4000, "height": 0, "dot_intensity": 150, "oversampling": 9,
                             "kind": "random-dot-textured"}),
    "large": (None, None, {"large": True, "width": 3000, "height": 2000, "dpi": 150}),
    "paper": (None, None, {"paper": "a4:landscape", "dpi": 150, "guides": "bottom"}),
    "narrow-texture": ("torus.png", "stone.png", {"kind": "textured", "oversampling": 4,
                                                  "dpi": 100}),
    "colored-dot-takes-the-depth-size": ("sphere.png", "sphere-colors.png",
                                         {"kind": "colored-dot", "width": 300}),
    "far-plane-unreachable": (None, None, {"observ_distance": 0.001, "max_depth": 0.001}),
}


@pytest.mark.parametrize("case", GEOMETRY_CASES.values(), ids=GEOMETRY_CASES.keys())
def test_geometry_equals_the_command_line(cli, case):
    depth_name, texture_name, settings = case
    files = []
    if depth_name:
        files += ["-d", SAMPLES / depth_name]
    if texture_name:
        files += ["-t", SAMPLES / texture_name]
    expected = cli.geometry(*files, *cli_arguments(settings))
    got = dotforge.geometry(sample(depth_name) if depth_name else None,
                            sample(texture_name) if texture_name else None, **settings)
    # Python names keywords where the command line names options; the problems are the same.
    warnings = got.pop("Warnings"), expected.pop("Warnings")
    assert [(w["Kind"], w["Severity"]) for w in warnings[0]] == [(w["Kind"], w["Severity"]) for w in warnings[1]]
    assert got == expected
    assert list(got) == list(expected)


def test_seed_and_threads_are_taken_and_change_nothing():
    assert dotforge.geometry(seed=5, threads=1, dpi=90) == dotforge.geometry(dpi=90)


def test_none_keeps_the_initial_value():
    assert dotforge.geometry(dpi=None, kind=None, paper=None, guides=None) == dotforge.geometry()
