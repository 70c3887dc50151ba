"""Bad arrays and settings raise clear Python exceptions; engine failures carry the engine's words."""

import re
import subprocess

import dotforge
import numpy as np
import pytest

from conftest import SAMPLES, cli_arguments, sample

GOOD = np.zeros((60, 80), np.uint8)

BAD_ARRAYS = {
    "float": (np.zeros((60, 80)), "dtype float64"),
    "int-list": ([[1, 2], [3, 4]], "dtype int64"),
    "text": ("depth.png", "dtype <U9"),
    "one-dimensional": (np.zeros(80, np.uint8), "shape (80,)"),
    "four-channels": (np.zeros((60, 80, 4), np.uint8), "shape (60, 80, 4)"),
    "four-dimensional": (np.zeros((2, 60, 80, 3), np.uint8), "shape (2, 60, 80, 3)"),
    "no-rows": (np.zeros((0, 80), np.uint8), "empty"),
    "no-columns": (np.zeros((60, 0, 3), np.uint8), "empty"),
    "too-tall": (np.zeros((70000, 1), np.uint8), "70000 pixels"),
}


@pytest.mark.parametrize("role", ["depth", "texture"])
@pytest.mark.parametrize("case", BAD_ARRAYS.values(), ids=BAD_ARRAYS.keys())
def test_bad_arrays_raise_value_error_naming_them(role, case):
    array, words = case
    arrays = {"depth": GOOD, "texture": None, role: array}
    with pytest.raises(ValueError, match=role) as raised:
        dotforge.render(arrays["depth"], arrays["texture"], kind="textured")
    assert words in str(raised.value)
    with pytest.raises(ValueError, match=re.escape(words)):
        dotforge.geometry(**arrays)


BAD_SETTINGS = {
    "unknown-kind": ({"kind": "fast"}, "is not one of 'fast-random-dot'"),
    "kind-as-ordinal": ({"kind": 3}, "is not one of"),
    "dpi-as-text": ({"dpi": "72"}, "is not a whole number"),
    "dpi-with-fraction": ({"dpi": 72.5}, "is not a whole number"),
    "dpi-as-bool": ({"dpi": True}, "is not a whole number"),
    "width-beyond-int32": ({"width": 2**40}, "out of range"),
    "nan-depth": ({"max_depth": float("nan")}, "not a finite number"),
    "infinite-distance": ({"observ_distance": float("inf")}, "not a finite number"),
    "depth-as-text": ({"min_depth": "7"}, "not a number of inches"),
    "flag-as-text": ({"large": "yes"}, "is not True or False"),
    "negative-seed": ({"seed": -1}, "out of range"),
    "seed-beyond-32-bits": ({"seed": 2**32}, "out of range"),
    "negative-threads": ({"threads": -1}, "out of range"),
    # The command line caps the count at 1024; Python took any.
    "threads-beyond-the-cap": ({"threads": 10**6}, "out of range (0 to 1024)"),
    "guides-left": ({"guides": "left"}, "'top' or 'bottom'"),
    "unknown-paper": ({"paper": "a7"}, "is not one of 'a5'"),
    "paper-and-width": ({"paper": "a4", "width": 500}, "either paper or width/height"),
}


@pytest.mark.parametrize("case", BAD_SETTINGS.values(), ids=BAD_SETTINGS.keys())
def test_bad_settings_raise_value_error_naming_the_keyword(case):
    settings, words = case
    name = next(iter(settings))
    for call in (lambda: dotforge.render(GOOD, **settings), lambda: dotforge.geometry(**settings)):
        with pytest.raises(ValueError, match=name) as raised:
            call()
        assert words in str(raised.value)


def test_numpy_scalars_are_taken_as_numbers():
    expected = dotforge.geometry(dpi=100, max_depth=12.5, large=True)
    assert dotforge.geometry(dpi=np.int64(100), max_depth=np.float32(12.5), large=np.bool_(True)) == expected


def test_unknown_keywords_and_extra_positions_raise_type_error():
    with pytest.raises(TypeError, match="unexpected keyword argument 'colour'"):
        dotforge.render(GOOD, colour="rgb")
    with pytest.raises(TypeError):
        dotforge.render(GOOD, None, 72)


# (depth sample, texture sample, keywords) the engine refuses.
ENGINE_FAILURES = {
    "separation-beyond-the-eyes": ("sphere.png", None, {"separation": 100000}),
    "textured-without-texture": ("sphere.png", None, {"kind": "textured"}),
    "colored-dot-of-another-size": ("sphere.png", "stone.png", {"kind": "colored-dot"}),
    "depths-without-geometry": ("sphere.png", None, {"max_depth": 1e300, "min_depth": -1e300}),
}


@pytest.mark.parametrize("case", ENGINE_FAILURES.values(), ids=ENGINE_FAILURES.keys())
def test_engine_failures_raise_dotforge_error_with_the_engines_message(cli, case):
    depth_name, texture_name, settings = case
    texture = ["-t", SAMPLES / texture_name] if texture_name else []
    done = subprocess.run([cli.path, "render", "-q", "-d", SAMPLES / depth_name, *texture,
                           "-o", cli.folder / "never.png", *cli_arguments(settings)],
                          capture_output=True, text=True)
    assert done.returncode == 1
    message = done.stderr.strip().removeprefix("dotforge-cli: error: ")
    with pytest.raises(dotforge.Error) as raised:
        dotforge.render(sample(depth_name), sample(texture_name) if texture_name else None, **settings)
    # The same failure, its cause named with the keywords where the command line names options.
    engine_message, _, cause = str(raised.value).partition(": ")
    assert message.startswith(engine_message + ": ")
    assert "--" not in cause
    assert isinstance(raised.value, RuntimeError)


# (keywords, the setting, value, low and high the error carries): a writer's failure names its
# setting; a failure of the pictures names none.
ERROR_DATA = {
    "no-pattern-width": ({"separation": 0}, ("separation", 0, 1.0, None)),
    "textured-without-texture": ({"kind": "textured"}, (None, None, None, None)),
}


@pytest.mark.parametrize("case", ERROR_DATA.values(), ids=ERROR_DATA.keys())
def test_engine_failures_carry_their_setting_as_data(case):
    settings, expected = case
    with pytest.raises(dotforge.Error) as raised:
        dotforge.render(sample("sphere.png"), **settings)
    error = raised.value
    assert (error.setting, error.value, error.low, error.high) == expected


# (keywords, what the command line says, what Python says): one failure, one problem and one
# choice that cannot work, each worded with the front end's names.
WORDED = {
    "failure": ({"separation": 0}, "--separation 0 leaves no pattern width",
                "separation=0 leaves no pattern width"),
    "usage": ({"kind": "fast-random-dot", "texture": True}, "fast-random-dot makes its own dots; -t is not used",
              "fast-random-dot makes its own dots; texture is not used"),
}


@pytest.mark.parametrize("case", WORDED.values(), ids=WORDED.keys())
def test_problems_are_worded_with_keywords(cli, case):
    settings, cli_words, python_words = case
    settings = dict(settings)
    texture = GOOD if settings.pop("texture", False) else None
    texture_file = ["-t", SAMPLES / "stone.png"] if texture is not None else []
    done = subprocess.run([cli.path, "render", "-q", "-d", SAMPLES / "sphere.png", *texture_file,
                           "-o", cli.folder / "never.png", *cli_arguments(settings)],
                          capture_output=True, text=True)
    assert cli_words in done.stderr
    with pytest.raises((dotforge.Error, ValueError), match=re.escape(python_words)):
        dotforge.render(GOOD, texture, **settings)


def test_warnings_name_keywords_and_match_the_command_line(cli):
    settings = {"dpi": 500, "width": 100}
    expected = cli.geometry(*cli_arguments(settings))["Warnings"]
    got = dotforge.geometry(**settings)["Warnings"]
    assert [(w["Kind"], w["Severity"]) for w in got] == [(w["Kind"], w["Severity"]) for w in expected]
    assert "(dpi=500, max_depth=14)" in got[0]["Message"]
    assert "--" not in got[0]["Message"]
