#pragma once
// What kind of packaged resource a path (without extension) names under content/Resources:
// an object template, a material, a picture or a sound clip. Lets the tools facade tell "no
// resource at all" (logged) from "a resource of another kind" (silently absent).
#include <string_view>

namespace proQuillo {

enum class ResourceKind { None, Object, Material, Texture, Clip };

// Object templates and materials are both .json files; a material file is an object with a
// "material" member. The first kind found wins in the order object/material, texture, clip.
// Answers are kept per content root and path.
ResourceKind FindResourceKind(std::string_view path);

}  // namespace proQuillo
