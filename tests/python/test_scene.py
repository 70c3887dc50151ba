"""depth_from_model() and depth_from_text() make the depth pictures dotforge-cli makes."""

import dotforge
import numpy as np
import pytest

from conftest import SAMPLES, cli_arguments

MODEL_CASES = {
    "obj-turned": ("trefoil.obj", {"yaw": 20, "pitch": -15}),
    "stl-perspective": ("pawn.stl", {"pitch": 15, "fov": 50, "supersample": 2}),
    "ply-far-plane": ("relief.ply", {"pitch": 25, "fill": 1.2, "base": 0, "up": "y"}),
}


@pytest.mark.parametrize("case", MODEL_CASES.values(), ids=MODEL_CASES.keys())
def test_model_depth_equals_the_command_line(cli, case):
    name, camera = case
    cli.run("depth", "--model", SAMPLES / name, "--width", 320, "--height", 240,
            "-o", cli.folder / "depth.png", *cli_arguments(camera))
    expected = dotforge.load(cli.folder / "depth.png")
    got = dotforge.depth_from_model(SAMPLES / name, 320, 240, **camera)
    assert got.shape == (240, 320)
    assert np.array_equal(np.dstack([got] * 3), expected)


TEXT_CASES = {
    "flat": ("HELLO\nWORLD", {}),
    "round": ("Dotforge", {"profile": "round", "fill": 0.6, "base": 30}),
}


@pytest.mark.parametrize("case", TEXT_CASES.values(), ids=TEXT_CASES.keys())
def test_text_depth_equals_the_command_line(cli, case):
    text, options = case
    cli.run("depth", "--text", text.replace("\n", "\\n"), "--width", 300, "--height", 200,
            "-o", cli.folder / "depth.png", *cli_arguments(options))
    expected = dotforge.load(cli.folder / "depth.png")
    assert np.array_equal(np.dstack([dotforge.depth_from_text(text, 300, 200, **options)] * 3), expected)


def test_rendering_a_made_depth_equals_render_model(cli):
    settings = {"kind": "random-dot-textured", "oversampling": 2, "width": 500, "height": 400}
    cli.run("render", "-q", "--model", SAMPLES / "trefoil.glb", "--fov", 50, "--seed", 9,
            "-o", cli.folder / "cli.png", *cli_arguments(settings))
    size = dotforge.geometry(**settings)
    depth = dotforge.depth_from_model(SAMPLES / "trefoil.glb", size["Width"], size["Height"], fov=50)
    got = dotforge.render(depth, seed=9, **settings)
    assert np.array_equal(got, dotforge.load(cli.folder / "cli.png"))


def test_a_file_that_is_no_model_raises_the_scene_layers_message(tmp_path):
    (tmp_path / "broken.obj").write_text("this is not a model\n")
    with pytest.raises(dotforge.Error, match="cannot read model .*broken.obj"):
        dotforge.depth_from_model(tmp_path / "broken.obj", 100, 100)
    with pytest.raises(dotforge.Error, match="cannot read model"):
        dotforge.depth_from_model(tmp_path / "missing.stl", 100, 100)


BAD_SCENE_ARGUMENTS = {
    "no-width": (lambda: dotforge.depth_from_text("A", 0, 10), ValueError, "0 x 10 pixels"),
    "too-large": (lambda: dotforge.depth_from_model(SAMPLES / "pawn.stl", 70000, 10), ValueError, "70000"),
    "up-w": (lambda: dotforge.depth_from_model(SAMPLES / "pawn.stl", 10, 10, up="w"), ValueError, "up='w'"),
    "fov-beyond": (lambda: dotforge.depth_from_model(SAMPLES / "pawn.stl", 10, 10, fov=500), ValueError,
                   "field of view"),
    "supersample-beyond": (lambda: dotforge.depth_from_model(SAMPLES / "pawn.stl", 10, 10, supersample=9),
                           ValueError, "supersample"),
    "profile-square": (lambda: dotforge.depth_from_text("A", 10, 10, profile="square"), ValueError,
                       "profile='square'"),
    "base-beyond": (lambda: dotforge.depth_from_text("A", 10, 10, base=300), ValueError, "base"),
    "empty-text": (lambda: dotforge.depth_from_text("", 10, 10), dotforge.Error, "empty"),
    "no-ink": (lambda: dotforge.depth_from_text("   ", 10, 10), dotforge.Error, "ink"),
}


@pytest.mark.parametrize("case", BAD_SCENE_ARGUMENTS.values(), ids=BAD_SCENE_ARGUMENTS.keys())
def test_bad_scene_arguments_raise(case):
    call, error, words = case
    with pytest.raises(error, match=words):
        call()
