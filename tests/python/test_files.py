"""load() and save() go through the picture files: the same bytes as the command line, whole or not at all."""

import dotforge
import numpy as np
import pytest

from conftest import SAMPLES, sample


@pytest.mark.parametrize("extension", ["png", "bmp", "jpg"])
def test_save_writes_the_file_the_command_line_writes(cli, tmp_path, extension):
    settings = {"dpi": 150, "seed": 4}
    cli.run("render", "-q", "-d", SAMPLES / "pyramid.png", "-o", tmp_path / f"cli.{extension}",
            "--dpi", 150, "--seed", 4)
    stereogram = dotforge.render(sample("pyramid.png"), **settings)
    dotforge.save(stereogram, tmp_path / f"module.{extension}", dpi=150)
    assert (tmp_path / f"module.{extension}").read_bytes() == (tmp_path / f"cli.{extension}").read_bytes()


@pytest.mark.parametrize("extension", ["png", "bmp"])
def test_lossless_formats_read_back_what_was_saved(tmp_path, extension):
    colour = np.random.default_rng(1).integers(0, 256, (37, 53, 3), dtype=np.uint8)
    dotforge.save(colour, tmp_path / f"colour.{extension}")
    assert np.array_equal(dotforge.load(tmp_path / f"colour.{extension}"), colour)
    grey = colour[:, :, 1]
    dotforge.save(grey, str(tmp_path / f"grey.{extension}"))
    assert np.array_equal(dotforge.load(tmp_path / f"grey.{extension}"), np.dstack([grey] * 3))


def test_png_states_the_dpi_as_pixels_per_metre(tmp_path):
    dotforge.save(np.zeros((4, 4), np.uint8), tmp_path / "a.png", dpi=300)
    data = (tmp_path / "a.png").read_bytes()
    chunk = data[data.index(b"pHYs") + 4:][:9]
    assert chunk == (11811).to_bytes(4, "big") * 2 + b"\x01"


def test_jpeg_quality_changes_the_file(tmp_path):
    noise = np.random.default_rng(2).integers(0, 256, (64, 64, 3), dtype=np.uint8)
    dotforge.save(noise, tmp_path / "low.jpg", quality=10)
    dotforge.save(noise, tmp_path / "high.jpeg", quality=95)
    assert (tmp_path / "low.jpg").stat().st_size < (tmp_path / "high.jpeg").stat().st_size


BAD_SAVES = {
    "unknown-extension": ({"path": "out.gif"}, ValueError, "must end in .bmp, .jpg, .jpeg or .png"),
    "quality-zero": ({"path": "out.jpg", "quality": 0}, ValueError, "quality=0"),
    "quality-above-100": ({"path": "out.jpg", "quality": 101}, ValueError, "quality=101"),
    "dpi-zero": ({"path": "out.png", "dpi": 0}, ValueError, "dpi=0"),
    "dpi-beyond-jfif": ({"path": "out.png", "dpi": 65536}, ValueError, "dpi=65536"),
    "float-array": ({"path": "out.png", "array": np.zeros((4, 4))}, ValueError, "dtype float64"),
    "missing-folder": ({"path": "missing/out.png"}, OSError, "missing/out.png"),
    "folder-in-the-way": ({"path": "folder.png"}, OSError, "folder.png"),
}


@pytest.mark.parametrize("case", BAD_SAVES.values(), ids=BAD_SAVES.keys())
def test_failed_saves_raise_and_leave_the_folder_as_it_was(tmp_path, case):
    arguments, error, words = case
    (tmp_path / "folder.png").mkdir()
    (tmp_path / "out.png").write_bytes(b"old")
    (tmp_path / "out.jpg").write_bytes(b"old")
    before = sorted(p.name for p in tmp_path.iterdir())
    arguments = {"array": np.zeros((4, 4), np.uint8), **arguments}
    arguments["path"] = tmp_path / arguments["path"]
    with pytest.raises(error) as raised:
        dotforge.save(arguments.pop("array"), arguments.pop("path"), **arguments)
    assert words in str(raised.value)
    assert sorted(p.name for p in tmp_path.iterdir()) == before
    assert (tmp_path / "out.png").read_bytes() == b"old" and (tmp_path / "out.jpg").read_bytes() == b"old"


BAD_LOADS = {
    "missing": (None, "missing.png"),
    "not-a-png": (b"hello", "not.png"),
    "truncated-bmp": (b"BM\x00\x01", "short.bmp"),
    "unknown-extension": (b"GIF89a", "picture.gif"),
}


@pytest.mark.parametrize("case", BAD_LOADS.values(), ids=BAD_LOADS.keys())
def test_unreadable_files_raise_os_error_naming_them(tmp_path, case):
    content, name = case
    if content is not None:
        (tmp_path / name).write_bytes(content)
    with pytest.raises(OSError, match=name):
        dotforge.load(tmp_path / name)
