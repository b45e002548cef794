// Textures through PNG and back, bad picture files, and the per-frame overlay list.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/overlay.h"
#include "engine/render/texture.h"
#include "harness.h"

namespace quillo::test {
namespace {

using engine::Color;
using engine::Texture;

// Sends textures through PNG in memory and back, gives the loaders damaged input, and checks the
// overlay list from frame to frame. SetPixel and GetPixel count y from the bottom, while the
// stored bytes start with the top row. A failed load returns nothing or false and leaves an
// existing texture as it was. The overlay list is shared by the whole program and emptied by each
// new frame, so those tests step one frame before they submit.
TEST(Texture, PngRoundTripKeepsSizeRowsAndAlpha) {
  Texture t(3, 2);
  t.SetPixel(0, 0, Color(1, 0, 0, 1));        // bottom-left
  t.SetPixel(2, 1, Color(0, 0, 1, 0.5f));     // top-right
  std::string png = t.EncodePng();
  ASSERT_GE(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  auto back = Texture::FromPngBytes(png);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Width(), 3);
  EXPECT_EQ(back->Height(), 2);
  EXPECT_EQ(back->GetPixel(0, 0), Color(1, 0, 0, 1));
  Color tr = back->GetPixel(2, 1);
  EXPECT_EQ(tr.b, 1.0f);
  // Half is not exact in eight bits: 127 / 255 is 0.498 and 128 / 255 is 0.502, hence the margin.
  EXPECT_NEAR(tr.a, 0.5f, 0.01f);
  // Rows are kept top first: the top-right pixel is in the first row of the bytes.
  EXPECT_EQ(back->Pixels()[2 * 4 + 2], 255);
  // The bottom-left pixel opens the second stored row, after 3 pixels of 4 bytes: byte 12 is its
  // red.
  EXPECT_EQ(back->Pixels()[(3 + 0) * 4 + 0], 255);
}

TEST(Texture, Rgb24EncodesThreeChannelsAndOpaque) {
  Texture t(4, 4, Texture::Format::RGB24);
  // The alpha of 0 is lost, as the format has no place for it; the pixel reads back opaque.
  t.SetPixel(1, 1, Color(0, 1, 0, 0));
  auto back = Texture::FromPngBytes(t.EncodePng());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetPixel(1, 1), Color(0, 1, 0, 1));
  EXPECT_EQ(back->GetPixel(0, 0), Color(0, 0, 0, 1));
  // PNG colour type (byte 25 of the header chunk) 2 is RGB, 6 would be RGBA.
  EXPECT_EQ(static_cast<int>(t.EncodePng()[25]), 2);
}

TEST(Texture, BrokenOrMissingFilesAreLoggedAndGiveNothing) {
  Harness h;
  std::string bad = (h.DataDir() / "bad.png").string();
  // The temporary stream closes at the end of this statement, so the bytes are on disk before
  // LoadPng opens the file.
  std::ofstream(bad) << "not a png at all";
  EXPECT_FALSE(Texture::LoadPng(bad));
  EXPECT_TRUE(h.Logged("bad.png' is not a PNG"));
  EXPECT_FALSE(Texture::LoadPng((h.DataDir() / "none.png").string()));
  EXPECT_TRUE(h.Logged("cannot read"));
  EXPECT_FALSE(Texture::FromPngBytes(""));
  // One texture takes all the failing loads below; its width is checked after each to show that
  // none left it half changed.
  Texture t(2, 2);
  EXPECT_FALSE(t.LoadImage("\x89PNG broken"));
  EXPECT_EQ(t.Width(), 2);
  // A JPEG Huffman table of more than 256 codes would make the decoder write past its table.
  EXPECT_FALSE(t.LoadImage(std::string("\xFF\xD8\xFF\xC4\x01\x00\x00", 7) + std::string(253, '\x38')));
  EXPECT_EQ(t.Width(), 2);
  // 3 by 3 pixels need 27 bytes at three a pixel or 36 at four, so 4 bytes are refused and the old
  // size stays.
  EXPECT_FALSE(t.SetPixels(3, 3, std::vector<uint8_t>(4)));
  EXPECT_EQ(t.Width(), 2);
}

TEST(Texture, LoadImageTakesThePicturesOwnSize) {
  Texture src(5, 7);
  Texture dst(2, 2, Texture::Format::RGB24);
  // Read before the load, because new contents must also give a new version.
  uint64_t before = dst.Version();
  ASSERT_TRUE(dst.LoadImage(src.EncodePng()));
  EXPECT_EQ(dst.Width(), 5);
  EXPECT_EQ(dst.Height(), 7);
  EXPECT_NE(dst.Version(), before);
}

TEST(Overlay, ListBelongsToOneFrame) {
  Harness h;
  h.Frames(1);
  engine::Overlay::Submit({.min = {0, 0}, .max = {10, 10}, .color = Color(1, 0, 0)});
  engine::Overlay::Submit({.min = {5, 5}, .max = {20, 20}, .color = Color(0, 1, 0)});
  ASSERT_EQ(engine::Overlay::Items().size(), 2u);
  EXPECT_EQ(engine::Overlay::Items()[1].color, Color(0, 1, 0));
  h.Frames(1);
  EXPECT_TRUE(engine::Overlay::Items().empty());
}

TEST(Overlay, ProducersRunOnlyWhenTheListIsReadAndFillTheirPlace) {
  Harness h;
  h.Frames(1);
  int runs = 0;
  // runs is captured by reference, so both times this producer is submitted add to the same count.
  auto produce = [&runs](std::vector<engine::OverlayQuad>& out) {
    ++runs;
    out.push_back({.min = {1, 1}, .max = {2, 2}, .color = Color(0, 0, 1)});
    out.push_back({.min = {3, 3}, .max = {4, 4}, .color = Color(1, 1, 0)});
  };
  engine::Overlay::Submit({.min = {0, 0}, .max = {10, 10}, .color = Color(1, 0, 0)});
  engine::Overlay::SubmitLater(produce);
  engine::Overlay::Submit({.min = {5, 5}, .max = {20, 20}, .color = Color(0, 1, 0)});
  EXPECT_EQ(runs, 0) << "nothing read the list yet";
  std::vector<Color> colours;
  // This read of Items is what runs the producer.
  for (const auto& q : engine::Overlay::Items()) colours.push_back(q.color);
  // The two produced quads stand where SubmitLater was called, between red and green, not at the
  // end. Later quads are drawn on top, so their place matters.
  EXPECT_EQ(colours, (std::vector<Color>{Color(1, 0, 0), Color(0, 0, 1), Color(1, 1, 0), Color(0, 1, 0)}));
  EXPECT_EQ(engine::Overlay::Items().size(), 4u);
  EXPECT_EQ(runs, 1) << "a second read keeps what the first one made";

  // A frame whose list nobody reads never runs its producer.
  h.Frames(1);
  engine::Overlay::SubmitLater(produce);
  // The new frame throws the waiting producer away unrun, so the read below finds an empty list
  // and runs stays at 1.
  h.Frames(1);
  EXPECT_TRUE(engine::Overlay::Items().empty());
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace quillo::test
