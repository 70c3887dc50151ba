#!/usr/bin/env python3
"""A stereo acuity test set: one random-dot stereogram per disparity, with a CSV of what each shows.

Each picture hides a square that floats in front of a random-dot background by a given binocular
disparity, in minutes of arc, for a screen of known pixels per centimetre seen from a known
distance. Show the pictures at 100 % on that screen (one image pixel to one screen pixel) from
that distance.

How disparity follows from the separation
-----------------------------------------
An autostereogram repeats its pattern every s pixels, where s depends on the depth to show. When
the eyes, E apart at distance D from the screen, converge on a point that lies d behind the
screen, their lines of sight cross the screen s = E * d / (D + d) apart (similar triangles). The
vergence angle at that point is E / (D + d) (small angles), which by the same triangles equals
(E - s) / D. The binocular disparity between two surfaces is the difference of their vergence
angles, so between the background (separation s_back) and the square (s_square):

    disparity = (s_back - s_square) / D        (radians; s and D in the same unit)

which no longer depends on the eye separation or on the depths themselves. The engine gives the
separation of every depth level in its geometry report (SeparationTable, in pixels, or in
oversampled columns for the textured kinds), so this script picks, for each wanted disparity, the
depth level whose separation differs from the background's by the right number of pixels. Whole
pixels (or 1/oversampling of a pixel) are the steps available, so the CSV states the disparity
each picture really has next to the one asked for.

Usage: stereo_acuity.py --out FOLDER [--pixels-per-cm 37.8] [--distance-cm 57]
                        [--disparities 0,2,4,8,16,32] [--oversampling 1]
"""

import argparse
import csv
import math
import pathlib

import numpy as np

import dotforge

ARCMIN_PER_RADIAN = 180 / math.pi * 60
CM_PER_INCH = 2.54


def settings_for(pixels_per_cm, distance_cm, oversampling, width, height):
    """The engine's settings for this screen and viewer: the DPI and the viewing distance."""
    settings = {
        "dpi": round(pixels_per_cm * CM_PER_INCH),
        "observ_distance": distance_cm / CM_PER_INCH,
        "width": width,
        "height": height,
    }
    if oversampling > 1:
        # The textured kinds work in 1/oversampling of a pixel, for finer disparity steps.
        settings.update(kind="random-dot-textured", oversampling=oversampling)
    return settings


def disparity_arcmin(separation_difference_px, pixels_per_cm, distance_cm):
    return separation_difference_px / pixels_per_cm / distance_cm * ARCMIN_PER_RADIAN


def nearest_level(table, columns_per_pixel, wanted_arcmin, pixels_per_cm, distance_cm):
    """The depth level whose disparity against level 0 (the background) is nearest the wanted one."""
    def disparity(level):
        return disparity_arcmin((table[0] - table[level]) / columns_per_pixel, pixels_per_cm, distance_cm)

    return min(range(256), key=lambda level: abs(disparity(level) - wanted_arcmin)), disparity


def square_depth(width, height, side, level):
    depth = np.zeros((height, width), np.uint8)
    top, left = (height - side) // 2, (width - side) // 2
    depth[top:top + side, left:left + side] = level
    return depth


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", type=pathlib.Path, required=True, help="folder for the PNGs and CSV")
    parser.add_argument("--pixels-per-cm", type=float, default=37.8, help="screen pixels per centimetre")
    parser.add_argument("--distance-cm", type=float, default=57.0, help="viewing distance in centimetres")
    parser.add_argument("--disparities", default="0,2,4,8,16,32",
                        help="comma-separated disparities in minutes of arc (0 is a catch trial)")
    parser.add_argument("--oversampling", type=int, default=1, help="1..8; above 1 gives sub-pixel steps")
    parser.add_argument("--width", type=int, default=800)
    parser.add_argument("--height", type=int, default=600)
    arguments = parser.parse_args()

    settings = settings_for(arguments.pixels_per_cm, arguments.distance_cm, arguments.oversampling,
                            arguments.width, arguments.height)
    geometry = dotforge.geometry(**settings)
    table = geometry["SeparationTable"]
    columns_per_pixel = geometry["Oversampling"]
    arguments.out.mkdir(parents=True, exist_ok=True)
    with open(arguments.out / "disparities.csv", "w", newline="") as file:
        writer = csv.writer(file)
        writer.writerow(["file", "requested_arcmin", "achieved_arcmin", "depth_level",
                         "background_separation_px", "square_separation_px", "pixels_per_cm",
                         "viewing_distance_cm", "seed"])
        for number, text in enumerate(arguments.disparities.split(","), start=1):
            wanted = float(text)
            # A new dot pattern for every picture, so that no two can be told apart by their dots.
            settings["seed"] = number
            level, disparity = nearest_level(table, columns_per_pixel, wanted,
                                             arguments.pixels_per_cm, arguments.distance_cm)
            name = f"acuity-{wanted:g}arcmin.png"
            depth = square_depth(geometry["Width"], geometry["Height"], geometry["Height"] // 3, level)
            dotforge.save(dotforge.render(depth, **settings), arguments.out / name, dpi=geometry["DPI"])
            writer.writerow([name, wanted, round(disparity(level), 3), level,
                             table[0] / columns_per_pixel, table[level] / columns_per_pixel,
                             arguments.pixels_per_cm, arguments.distance_cm, settings["seed"]])
            print(f"{name}: {disparity(level):.2f} arcmin (asked {wanted:g}), depth level {level}")


if __name__ == "__main__":
    main()
