"""dotforge-cli geometry --plot and dotforge.geometry_plot(): one drawing of the geometry, as SVG
and PNG, whose curve is the engine's separation table and whose marks are the settings' problems."""

import subprocess
import xml.etree.ElementTree as ElementTree

import dotforge
import pytest

from conftest import SAMPLES, cli_arguments

SVG = "{http://www.w3.org/2000/svg}"

# Files and keywords whose problems, as the engine finds them, the drawing must each mark.
PROBLEM_CASES = {
    "viewable": ([], {}),
    "near-plane-in-front": ([], {"min_depth": -5}),
    "near-plane-behind-viewer": ([], {"min_depth": -20}),
    "pattern-too-wide": ([], {"width": 60, "max_depth": 30}),
    "no-far-pattern": ([], {"observ_distance": 0.001, "max_depth": 0.001}),
    "near-beyond-far": ([], {"max_depth": 5, "min_depth": 10}),
    "oversampled": ([], {"kind": "textured", "oversampling": 4, "dpi": 100}),
    "narrow-texture": (["-d", "torus.png", "-t", "stone.png"],
                       {"kind": "textured", "oversampling": 4, "dpi": 100}),
}


def parsed(svg_text):
    root = ElementTree.fromstring(svg_text.encode())
    assert root.tag == SVG + "svg"
    return root


def by_id(root):
    return {element.get("id"): element for element in root.iter() if element.get("id")}


def check_curve(curve, table):
    """The curve carries the table and its points stand at heights in proportion to it."""
    assert [int(v) for v in curve.get("data-values").split()] == table
    heights = [float(point.split(",")[1]) for point in curve.get("points").split()]
    assert len(heights) == 256
    low, high = table.index(min(table)), table.index(max(table))
    assert table[high] > table[low]
    per_pixel = (heights[low] - heights[high]) / (table[high] - table[low])
    assert per_pixel > 0
    for level, value in enumerate(table):
        # Coordinates are written to a hundredth of a unit.
        assert heights[low] - heights[level] == pytest.approx(per_pixel * (value - table[low]),
                                                              abs=0.02)


@pytest.mark.parametrize("case", PROBLEM_CASES.values(), ids=PROBLEM_CASES.keys())
def test_cli_svg_plots_the_engine_table_and_marks_each_problem(cli, case):
    files, settings = case
    files = [SAMPLES / name if name.endswith(".png") else name for name in files]
    output = cli.folder / "geometry.svg"
    report = cli.geometry("--plot", output, *files, *cli_arguments(settings))
    root = parsed(output.read_text(encoding="utf-8"))
    shapes = by_id(root)
    check_curve(shapes["separation"], report["SeparationTable"])
    for plane in ("picture-plane", "near-plane", "far-plane"):
        assert plane in shapes
    marked = {name[len("problem-"):] for name in shapes if name.startswith("problem-")}
    assert marked == {warning["Kind"] for warning in report["Warnings"]}
    texts = [text.text for text in root.iter(SVG + "text")]
    assert "Ojos" in texts and "Imagen" in texts


def test_cli_png_is_the_drawing(cli):
    svg_file, png_file = cli.folder / "geometry.svg", cli.folder / "geometry.PNG"
    cli.run("geometry", "--plot", svg_file, "--min-depth", "-5")
    cli.run("geometry", "--plot", png_file, "--min-depth", "-5")
    root = parsed(svg_file.read_text(encoding="utf-8"))
    picture = dotforge.load(png_file)
    assert picture.shape == (int(root.get("height")), int(root.get("width")), 3)
    # White paper with the drawing's colours on it, among them the marks' red.
    assert (picture == 255).all(axis=2).mean() > 0.5
    assert ((picture[:, :, 0] > 180) & (picture[:, :, 1] < 80) & (picture[:, :, 2] < 90)).any()


def test_python_returns_what_the_command_line_writes(cli):
    settings = {"dpi": 100, "min_depth": -5}
    svg_file, png_file = cli.folder / "geometry.svg", cli.folder / "geometry.png"
    cli.run("geometry", "--plot", svg_file, *cli_arguments(settings))
    cli.run("geometry", "--plot", png_file, *cli_arguments(settings))
    assert dotforge.geometry_plot(**settings) == svg_file.read_text(encoding="utf-8")
    assert dotforge.geometry_plot(format="png", **settings) == png_file.read_bytes()


@pytest.mark.parametrize("arguments, status, message", [
    (["--plot", "{folder}/geometry.gif"], 2, "a plot is written as .svg or .png"),
    (["--plot", "{folder}/geometry"], 2, "a plot is written as .svg or .png"),
    (["--plot", "{folder}/geometry.svg", "--observ-distance", "0", "--max-depth", "0"], 1, ""),
    (["--plot", "{folder}/missing/geometry.svg"], 1, "Cannot create file"),
], ids=["other extension", "no extension", "no geometry", "no folder"])
def test_cli_refuses_and_leaves_files_alone(cli, arguments, status, message):
    existing = cli.folder / "geometry.svg"
    existing.write_text("kept")
    arguments = [a.format(folder=cli.folder) for a in arguments]
    done = subprocess.run([cli.path, "geometry", *arguments], capture_output=True, text=True)
    assert done.returncode == status
    assert message in done.stderr
    assert existing.read_text() == "kept"
    assert sorted(p.name for p in cli.folder.iterdir()) == ["geometry.svg"]


def test_python_refuses_another_format():
    with pytest.raises(ValueError, match="'svg' or 'png'"):
        dotforge.geometry_plot(format="pdf")
