"""Shared fixtures: the command-line tool the module must agree with, and the bundled samples."""

import json
import os
import pathlib
import subprocess

import dotforge
import pytest


SAMPLES = pathlib.Path(os.environ.get("DOTFORGE_SAMPLES") or pathlib.Path(__file__).parents[2] / "samples")


def sample(name):
    """A bundled picture as the module reads it."""
    return dotforge.load(SAMPLES / name)


def cli_arguments(settings):
    """The command line's spelling of render()'s keywords."""
    arguments = []
    for key, value in settings.items():
        option = "--" + key.replace("_", "-")
        if key == "guides":
            arguments.append("--guides" if value is True else f"--guides={value}")
        elif value is True:
            arguments.append(option)
        else:
            arguments += [option, str(value)]
    return arguments


class Cli:
    def __init__(self, path, folder):
        self.path = path
        self.folder = folder

    def run(self, *arguments):
        done = subprocess.run([self.path, *map(str, arguments)], capture_output=True, text=True)
        assert done.returncode == 0, done.stderr
        return done.stdout

    def render(self, depth_file, texture_file=None, **settings):
        """The pixels dotforge-cli render writes for these files and settings."""
        output = self.folder / "cli-render.png"
        texture = ["-t", texture_file] if texture_file else []
        self.run("render", "-q", "-d", depth_file, *texture, "-o", output, *cli_arguments(settings))
        return dotforge.load(output)

    def geometry(self, *arguments):
        return json.loads(self.run("geometry", *arguments))


@pytest.fixture
def cli(tmp_path):
    path = os.environ.get("DOTFORGE_CLI")
    if not path:
        pytest.skip("DOTFORGE_CLI names no dotforge-cli to compare with (ctest sets it)")
    return Cli(path, tmp_path)
