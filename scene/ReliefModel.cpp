#include "scene/SceneErrors.h"
#include "scene/TextDepth.h"

#include <array>

namespace dotforge::scene {
namespace {

class TBlockBuilder {
  public:
    explicit TBlockBuilder(TMesh& mesh) : mesh_(mesh) {}

    // A rectangle from four corners in order around it; which way it faces does not matter, the
    // rasteriser draws both sides.
    void Quad(TVec3f a, TVec3f b, TVec3f c, TVec3f d) {
        const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
        mesh_.vertices.insert(mesh_.vertices.end(), {a, b, c, d});
        mesh_.triangles.push_back({first, first + 1, first + 2});
        mesh_.triangles.push_back({first, first + 2, first + 3});
    }

  private:
    TMesh& mesh_;
};

// The grey value of a pixel, 0 outside the picture.
int ValueAt(const TBitmap& relief, int x, int y) {
    if (x < 0 || y < 0 || x >= relief.Width() || y >= relief.Height()) return 0;
    return relief.GetColor(x, y).g;
}

void AddBlock(TBlockBuilder& blocks, const TBitmap& relief, int x, int y, double unitHeight) {
    const float top = static_cast<float>(ValueAt(relief, x, y) * unitHeight);
    const float left = static_cast<float>(x);
    const float right = left + 1;
    const float upper = static_cast<float>(-y);
    const float lower = upper - 1;
    blocks.Quad({left, upper, top}, {right, upper, top}, {right, lower, top}, {left, lower, top});
    blocks.Quad({left, upper, 0}, {right, upper, 0}, {right, lower, 0}, {left, lower, 0});
    // A side shows only where the neighbour is lower, from the neighbour's top up to this one's.
    const auto side = [&](int nx, int ny, TVec3f a, TVec3f b) {
        const float low = static_cast<float>(ValueAt(relief, nx, ny) * unitHeight);
        if (low >= top) return;
        blocks.Quad({a.x, a.y, low}, {b.x, b.y, low}, {b.x, b.y, top}, {a.x, a.y, top});
    };
    side(x - 1, y, {left, upper, 0}, {left, lower, 0});
    side(x + 1, y, {right, upper, 0}, {right, lower, 0});
    side(x, y - 1, {left, upper, 0}, {right, upper, 0});
    side(x, y + 1, {left, lower, 0}, {right, lower, 0});
}

} // namespace

TModel ReliefModel(const TBitmap& relief, double topOf255) {
    TModel model;
    model.up = TUpAxis::Y;
    TBlockBuilder blocks(model.mesh);
    const double unitHeight = topOf255 / 255;
    for (int y = 0; y < relief.Height(); ++y)
        for (int x = 0; x < relief.Width(); ++x)
            if (ValueAt(relief, x, y) > 0) AddBlock(blocks, relief, x, y, unitHeight);
    if (model.mesh.triangles.empty()) throw ESceneError("the relief has no pixel above 0");
    return model;
}

} // namespace dotforge::scene
