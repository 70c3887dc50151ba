"""The type stub written at build time must describe the module as it is: every function, and
exactly the keywords each one takes."""

import ast
import inspect
import pathlib

import dotforge
import numpy
import pytest

# What each function needs before its keywords: a flat depth picture, or a picture to reveal.
PICTURES = {"render": (numpy.zeros((8, 8), numpy.uint8),), "reveal": (numpy.zeros((8, 64), numpy.uint8),)}


def stub_functions():
    stub = pathlib.Path(dotforge.__file__).with_name("dotforge.pyi")
    if not stub.exists():
        pytest.skip(f"no stub beside the module at {stub}")
    tree = ast.parse(stub.read_text(), filename=str(stub))
    return {node.name: node for node in tree.body if isinstance(node, ast.FunctionDef)}


def keywords(function):
    return [argument.arg for argument in function.args.kwonlyargs]


def test_every_function_of_the_module_has_a_stub():
    functions = stub_functions()
    public = {name for name, value in vars(dotforge).items() if callable(value) and not name.startswith("_")}
    public.discard("Error")
    assert public == set(functions)


@pytest.mark.parametrize("name", ["render", "geometry", "geometry_plot", "reveal"])
def test_settings_keywords_are_the_ones_taken(name):
    function = stub_functions()[name]
    names = [k for k in keywords(function) if k != "format"]
    assert names, name
    call = getattr(dotforge, name)
    # None counts as not given, so every keyword the stub names must be accepted as None...
    try:
        call(*PICTURES.get(name, ()), **{k: None for k in names})
    except TypeError as error:
        pytest.fail(f"{name}() refuses a keyword its stub names: {error}")
    except (ValueError, dotforge.Error):
        pass  # refused for lack of pictures, after the keywords were read
    # ...and a keyword the stub does not name is refused.
    with pytest.raises(TypeError, match="unexpected keyword"):
        call(*PICTURES.get(name, ()), no_such_keyword=None)


@pytest.mark.parametrize("name", ["depth_from_model", "depth_from_text", "save"])
def test_scene_and_file_keywords_match_the_signature(name):
    function = stub_functions()[name]
    documented = inspect.getdoc(getattr(dotforge, name)).splitlines()[0]
    for keyword in keywords(function):
        assert f"{keyword}:" in documented, f"{name}() has no keyword {keyword}"
