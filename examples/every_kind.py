#!/usr/bin/env python3
"""Every kind of stereogram from depth maps made with numpy, notebook style.

Run it as a script (`every_kind.py --out FOLDER`), or cell by cell (# %%) in an editor that runs
notebook cells. The pictures are saved as PNG files and, where matplotlib is installed, shown.
"""

# %% Set-up
import argparse
import pathlib

import numpy as np

import dotforge

parser = argparse.ArgumentParser(description="Render every kind of stereogram from numpy depth maps")
parser.add_argument("--out", type=pathlib.Path, default=pathlib.Path("every-kind"))
parser.add_argument("--no-show", action="store_true", help="save only, even where matplotlib is installed")
arguments, _ = parser.parse_known_args()
arguments.out.mkdir(parents=True, exist_ok=True)

HEIGHT, WIDTH = 600, 800
y, x = np.mgrid[0:HEIGHT, 0:WIDTH]

# %% Depth maps: lighter is nearer, 0 is the far plane
# A hemisphere: smooth, for the textured kinds.
radius = 250
r2 = (x - WIDTH / 2) ** 2 + (y - HEIGHT / 2) ** 2
sphere = np.where(r2 < radius**2, 80 + 175 * np.sqrt(np.clip(1 - r2 / radius**2, 0, 1)), 0).astype(np.uint8)

# A stepped pyramid: sharp steps show best in plain random dots.
pyramid_distance = np.maximum(np.abs(x - WIDTH / 2) / 300, np.abs(y - HEIGHT / 2) / 220)
pyramid = (np.floor((1 - pyramid_distance).clip(0) * 5) * 50).astype(np.uint8)

# Ripples spreading from the centre.
ripples = (127 + 100 * np.cos(np.sqrt(r2) / 18) * np.exp(-np.sqrt(r2) / 400)).astype(np.uint8)

# %% Texture and colour picture
# A tileable texture, narrower than the pattern (90 pixels at 72 DPI), in red, green and blue.
ty, tx = np.mgrid[0:80, 0:80]
texture = np.dstack([
    (128 + 127 * np.sin(2 * np.pi * tx / 80)),
    (128 + 127 * np.sin(2 * np.pi * (tx + ty) / 80)),
    (128 + 127 * np.cos(2 * np.pi * ty / 40)),
]).astype(np.uint8)
# colored-dot scatters the colours of a picture of exactly the depth map's size.
colours = np.dstack([sphere, 255 - sphere, (x * 255 // WIDTH)]).astype(np.uint8)

# %% Render every kind
pictures = {
    "fast-random-dot": dotforge.render(pyramid, seed=1),
    "fast-random-dot-rgb": dotforge.render(ripples, seed=1, dot_color="rgb"),
    "random-dot-textured": dotforge.render(sphere, seed=1, kind="random-dot-textured", oversampling=4),
    "textured": dotforge.render(ripples, texture, kind="textured", oversampling=4),
    "colored-dot": dotforge.render(sphere, colours, seed=1, kind="colored-dot", dot_intensity=80),
}
for name, picture in pictures.items():
    dotforge.save(picture, arguments.out / f"{name}.png", dpi=72)
    print(f"{arguments.out / name}.png: {picture.shape[1]} x {picture.shape[0]}")

# %% Show them (72 DPI: view at 100 % from about 14 inches)
try:
    import matplotlib.pyplot as plt
except ImportError:
    plt = None
if plt is not None and not arguments.no_show:
    figure, axes = plt.subplots(len(pictures), 1, figsize=(8, 6 * len(pictures)))
    for axis, (name, picture) in zip(axes, pictures.items()):
        axis.imshow(picture)
        axis.set_title(name)
        axis.axis("off")
    figure.tight_layout()
    figure.savefig(arguments.out / "every-kind-overview.png")
    plt.show()
