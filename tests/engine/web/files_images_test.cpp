// Local files through every URL form the game builds, images decoded from a fetch, and
// certificate checks on HTTPS.
#include <fstream>

#include "engine/web/web_texture.h"
#include "loopback_server.h"
#include "web_test_support.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace quillo::test {
namespace {
namespace fs = std::filesystem;

// Feeds hand-made bytes to the image decoder, then drives whole fetches: local files under several
// URL spellings, pictures from disk and loopback, and HTTPS with and without the certificate
// configured. The decoder test calls DecodeImage directly and needs no harness. The fixture tests
// share one path: build a request, pass it to Sent(), pump frames until it is done, then read the
// result.
void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A 2 x 1 PNG: one opaque red pixel, one half-transparent blue one.
std::string TwoPixelPng() {
  // Four bytes a pixel, red, green, blue, alpha, so the row length passed below is 2 x 4 = 8. PNG
  // is lossless, which lets tests compare decoded pixels with these exact values.
  const unsigned char pixels[] = {255, 0, 0, 255, 0, 0, 255, 128};
  std::string out;
  stbi_write_png_to_func([](void* context, void* data, int size) {
    // The writer takes a plain function pointer, so the lambda captures nothing and reaches the
    // output string through context.
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
  }, &out, 2, 1, 4, pixels, 8);
  return out;
}

// A PNG signature and header chunk claiming a picture of the given size, and nothing else:
// 33 bytes. The decoder reads no checksums, so none is computed.
std::string PngHeaderClaiming(uint32_t width, uint32_t height) {
  std::string out("\x89PNG\r\n\x1a\n", 8);
  auto be32 = [&](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
  };
  // The chunk length counts its data alone: 4 bytes of width, 4 of height and 5 of format make 13.
  // The whole is 8 signature + 4 length + 4 name + 13 data + 4 checksum = 33.
  be32(13);
  out += "IHDR";
  be32(width);
  be32(height);
  // The explicit length keeps the zero bytes, at which a plain C string would end.
  out += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey, deflate, no filter, no interlace
  be32(0);                                         // checksum
  return out;
}

TEST(DecodeImage, PicturesPastTheLimitsOrOfOtherFormatsAreRefusedBeforeDecoding) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  };
  // The JPEG cases declare a segment of 0x0100 = 256 bytes: 2 of length, 1 table id and 253 more.
  // The first 16 of those are code counts of 0x38 = 56, so the table claims 896 codes where 256 is
  // the most. The cut-short case still holds all 16 counts, so it must fail for the same reason
  // and not merely as truncated.
  const Case cases[] = {
      {"33 bytes claiming 65535 x 6168", PngHeaderClaiming(65535, 6168), "65535 x 6168"},
      {"one side too long", PngHeaderClaiming(engine::kMaxImageSide + 1, 1), "larger than the limit"},
      {"too many pixels", PngHeaderClaiming(8000, 8000), "larger than the limit"},
      {"a GIF", std::string("GIF89a\x02\x00\x01\x00\x00\x00\x00", 13), "not a PNG or JPEG"},
      {"a bitmap", std::string("BM") + std::string(60, '\0'), "not a PNG or JPEG"},
      {"too many bytes", std::string(engine::kMaxImageBytes + 1, '\0'), "more than the"},
      // A Huffman table of 16 x 56 codes, which the decoder would write past its table.
      {"a JPEG table of too many codes", std::string("\xFF\xD8\xFF\xC4\x01\x00\x00", 7) + std::string(253, '\x38'),
       "more than 256 codes"},
      {"a PNG chunk claiming 1.5 GB", PngHeaderClaiming(3, 2) + std::string("\x60\x00\x00\x10IDATx", 9),
       "claims more bytes"},
      {"the same table cut short", std::string("\xFF\xD8\xFF\xC4\x01\x00\x00", 7) + std::string(88, '\x38'),
       "more than 256 codes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(engine::DecodeImage(c.bytes, &error).has_value());
    // Matching the text pins down which check refused the bytes; a case turned away for another
    // reason fails here.
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  // A picture within the limits still decodes, and a header that passes but no pixels
  // behind it is a damaged image, not a crash.
  EXPECT_TRUE(engine::DecodeImage(TwoPixelPng()).has_value());
  std::string error;
  EXPECT_FALSE(engine::DecodeImage(PngHeaderClaiming(64, 64), &error).has_value());
  EXPECT_NE(error.find("damaged"), std::string::npos) << error;
}

using Files = WebTest;

TEST_F(Files, EveryFileUrlFormReadsThePresentFile) {
  const fs::path file = h.DataDir() / "Linux" / "Version.txt";
  // The leading three bytes are a UTF-8 byte order mark, which the body must keep.
  Write(file, "\xEF\xBB\xBF{\"Version\":3}");
  const std::string path = file.string();  // begins with "/"
  // As the path brings its own slash, the second form has four slashes in a row.
  const std::string forms[] = {"file://" + path, "file:///" + path, "file://localhost" + path, path,
                               "FILE://" + path};
  for (const std::string& url : forms) {
    SCOPED_TRACE(url);
    auto r = Sent(engine::WebRequest::Get(url));
    EXPECT_FALSE(r->IsDone()) << "a fetch completes on a later frame";
    // One frame has to be enough for a local file, so this does not use Finish().
    h.Frames(1);
    ASSERT_TRUE(r->IsDone());
    EXPECT_FALSE(r->IsConnectionError());
    EXPECT_EQ(r->Error(), "");
    EXPECT_EQ(r->StatusCode(), 200);
    EXPECT_EQ(r->Body(), "\xEF\xBB\xBF{\"Version\":3}");
  }
}

TEST_F(Files, MissingFileOrFolderIsAConnectionErrorWithText) {
  const std::string missing = (h.DataDir() / "nothing" / "ResInfoJson.txt").string();
  // The last form names an existing folder, which must fail just as a missing file does.
  const std::string forms[] = {"file://" + missing, "file:///" + missing, missing, h.DataDir().string()};
  for (const std::string& url : forms) {
    SCOPED_TRACE(url);
    auto r = Sent(engine::WebRequest::Get(url));
    ASSERT_TRUE(Finish(r));
    EXPECT_TRUE(r->IsConnectionError());
    EXPECT_NE(r->Error(), "");
    EXPECT_EQ(r->StatusCode(), 0);
    EXPECT_EQ(r->Body(), "");
  }
}

TEST_F(Files, ImageFetchDecodesPixelsFromFileAndServer) {
  const std::string png = TwoPixelPng();
  const fs::path file = h.DataDir() / "House3.jpg";  // PNG bytes whatever the name says
  Write(file, png);
  LoopbackServer server;
  server.Routes().Get("/pic", [&](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
  server.Start();

  for (const std::string& url : {"file://" + file.string(), server.Url("/pic")}) {
    SCOPED_TRACE(url);
    auto r = Sent(engine::WebRequest::GetImage(url));
    ASSERT_TRUE(Finish(r));
    ASSERT_TRUE(r->Image().has_value()) << r->Error();
    EXPECT_EQ(r->Error(), "");
    EXPECT_EQ(r->Image()->width, 2);
    EXPECT_EQ(r->Image()->height, 1);
    // Both sources must give the same RGBA bytes, row by row without padding.
    EXPECT_EQ(r->Image()->rgba, (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
    std::shared_ptr<engine::Texture> texture = engine::WebTexture(*r);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->Pixels(), r->Image()->rgba);
  }
}

TEST_F(Files, BytesThatAreNoImageGiveAnErrorAndNoPixels) {
  const fs::path file = h.DataDir() / "Win.jpg";
  Write(file, "this is text, not a picture");
  auto r = Sent(engine::WebRequest::GetImage("file://" + file.string()));
  ASSERT_TRUE(Finish(r));
  EXPECT_FALSE(r->Image().has_value());
  EXPECT_EQ(engine::WebTexture(*r), nullptr);
  EXPECT_NE(r->Error(), "");
  // The transfer itself worked, so the raw bytes stay readable although decoding failed.
  EXPECT_EQ(r->Body(), "this is text, not a picture");
}

class Https : public WebTest {
 protected:
  void SetUp() override {
    WebTest::SetUp();
    server.Routes().Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("secure", "text/plain"); });
    server.Start();
  }
  // The certificate and key are loaded when the fixture is built; the port is known only after
  // Start() in SetUp.
  LoopbackServer server{QUILLO_TEST_FIXTURES "/fixtures/loopback_cert.pem", QUILLO_TEST_FIXTURES "/fixtures/loopback_key.pem"};
};

TEST_F(Https, UnknownCertificateIsRefused) {
  // No caFile is set here, so the handshake has nothing to vouch for the loopback certificate.
  auto r = Sent(engine::WebRequest::Get(server.Url("/ok", "https")));
  ASSERT_TRUE(Finish(r));
  EXPECT_TRUE(r->IsConnectionError());
  EXPECT_EQ(r->Body(), "");
  EXPECT_NE(r->Error(), "");
}

TEST_F(Https, TrustedCertificateIsAccepted) {
  engine::WebSettings trusting;
  // Naming the server's own certificate as the CA file makes it verifiable. TearDown puts the
  // saved settings back, so later tests do not inherit this.
  trusting.caFile = QUILLO_TEST_FIXTURES "/fixtures/loopback_cert.pem";
  engine::WebServer::SetSettings(trusting);
  auto r = Sent(engine::WebRequest::Get(server.Url("/ok", "https")));
  ASSERT_TRUE(Finish(r));
  EXPECT_FALSE(r->IsConnectionError()) << r->Error();
  EXPECT_EQ(r->Text(), "secure");
}

}  // namespace
}  // namespace quillo::test
