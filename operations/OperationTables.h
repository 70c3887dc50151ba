#pragma once

// The tables' own pieces: each operation's rows are made in a file of their own, and options that
// several operations share are made once here.

#include "operations/Operations.h"

#include <string>
#include <vector>

namespace dotforge::ops {

TOperation RenderOperation();
TOperation GeometryOperation();
TOperation DepthOperation();
TOperation RevealOperation();
TOperation AnimateOperation(); // in builds with the animation layer only

// The depth picture from a model or a text, in place of a depth picture: render, geometry, depth
// and animate take them alike.
std::vector<TOption> SceneOptions();

// Pictures read and written; the picture formats' own table gives the extensions.
TOption DepthPictureOption();
TOption TexturePictureOption();
TOption JpegQualityOption();
TOption QuietOption(const std::string& help);
TOption StrictOption();

// The print options: the paper, fitting the pictures, the guide marks.
std::vector<TOption> PrintOptions();

// A row is mostly words: these name the parts that differ from a flag for every front end.
TOption Whole(std::string name, std::string valueName, TOptionRange range, std::string initial,
              std::string help);
TOption Real(std::string name, std::string valueName, TOptionRange range, std::string initial,
             std::string help);
TOption Flag(std::string name, std::string help);
TOption Choice(std::string name, std::vector<std::string> choices, std::string initial,
               std::string help);
TOption PathOption(std::string name, std::string valueName, std::string help);
TOption CommandLineOnly(TOption option, char shortName = 0);

} // namespace dotforge::ops
