// tonetab_png_check FILE WIDTH HEIGHT curves|heatmap
//
// Whether a rendering of response.svg is the picture it should be: a PNG of
// WIDTH x HEIGHT pixels that is not blank. Decodes the PNG (8-bit RGB or
// RGBA, not interlaced) and looks at its pixels where the picture's layout
// puts things (src/response/ResponseSvg.cpp): the title is text (dark
// pixels), the plot of curves holds coloured lines, the heat map is filled
// with many colours, the whole-band plot at the bottom holds its curve, no
// text stands just right of the main plot (every label is drawn inside it),
// and the picture as a whole is far from white. Prints what it found; exits
// 0 when all holds, 1 otherwise.

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// Decodes a PNG into plain RGB pixels and judges the picture by counting pixels in fixed boxes.
// Decode joins and inflates the IDAT chunks, undoes the row filters and leaves an Image, or a
// reason in why. main compares the size before it counts, since the boxes are pixel positions that
// suit one layout per form. CountBox then sums up each box, and the first count beyond its
// threshold ends the run through Fail, whose 1 is the exit status.
unsigned long Big32(const unsigned char* p) {
  return (static_cast<unsigned long>(p[0]) << 24) | (static_cast<unsigned long>(p[1]) << 16) |
         (static_cast<unsigned long>(p[2]) << 8) | p[3];
}

int Fail(const std::string& why) {
  std::fprintf(stderr, "tonetab_png_check: %s\n", why.c_str());
  return 1;
}

// rgb holds the rows from the top, alpha already blended in; channels is the file's own count (3
// or 4), not that of rgb. At checks no bounds, so callers clip. With a width of 10, pixel (2, 1)
// starts at byte (10 + 2) * 3 = 36.
struct Image {
  unsigned long width = 0, height = 0;
  int channels = 0;
  std::vector<unsigned char> rgb;  // 3 bytes a pixel
  const unsigned char* At(unsigned long x, unsigned long y) const { return &rgb[(y * width + x) * 3]; }
};

// Picks the neighbour nearest to a + b - c; ties go to a, then b, an order PNG fixes. For a = 10,
// b = 20, c = 15 the estimate is 15, so c is taken.
int Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

bool Decode(const std::string& file, Image& image, std::string& why) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 33 bytes are the signature (8) and a whole IHDR chunk (4 length, 4 type, 13 data, 4 CRC).
  if (bytes.size() < 33 || std::memcmp(bytes.data(), signature, 8) != 0) {
    why = "not a PNG file";
    return false;
  }
  std::vector<unsigned char> packed;
  // A chunk takes 12 bytes besides its data: length, type and CRC. The CRC is stepped over, not
  // compared.
  for (std::size_t at = 8; at + 12 <= bytes.size();) {
    const unsigned long length = Big32(&bytes[at]);
    const std::string type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
    const unsigned char* data = &bytes[at + 8];
    // A chunk said to run past the end stops the walk; what was gathered so far must then still
    // inflate to the full size.
    if (at + 12 + length > bytes.size()) break;
    if (type == "IHDR") {
      image.width = Big32(data);
      image.height = Big32(data + 4);
      if (data[8] != 8 || (data[9] != 2 && data[9] != 6) || data[12] != 0) {
        why = "not an 8-bit RGB or RGBA PNG without interlace";
        return false;
      }
      image.channels = data[9] == 6 ? 4 : 3;
    } else if (type == "IDAT") {
      // One zlib stream may be split between IDAT chunks at any byte, so they are joined before
      // inflating.
      packed.insert(packed.end(), data, data + length);
    }
    at += 12 + length;
  }
  const std::size_t stride = image.width * static_cast<std::size_t>(image.channels);
  std::vector<unsigned char> raw(image.height * (stride + 1));
  uLongf rawSize = static_cast<uLongf>(raw.size());
  // rawSize goes in as the room and comes out as the bytes inflated, so a stream too long or too
  // short is refused. A width of 0 also means that no IHDR was met.
  if (image.width == 0 || uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      rawSize != raw.size()) {
    why = "its image data does not decode";
    return false;
  }
  // The filters take the row above the first one as zeros.
  std::vector<unsigned char> previous(stride, 0), line(stride);
  image.rgb.resize(image.width * image.height * 3);
  const int bpp = image.channels;
  for (unsigned long y = 0; y < image.height; ++y) {
    const unsigned char filter = raw[y * (stride + 1)];
    const unsigned char* src = &raw[y * (stride + 1) + 1];
    for (std::size_t i = 0; i < stride; ++i) {
      // The neighbours left (a), above (b) and above left (c) are a whole pixel away, not a byte,
      // and are bytes already restored.
      const int a = i >= static_cast<std::size_t>(bpp) ? line[i - bpp] : 0, b = previous[i],
                c = i >= static_cast<std::size_t>(bpp) ? previous[i - bpp] : 0;
      int v = src[i];
      if (filter == 1) v += a;
      if (filter == 2) v += b;
      if (filter == 3) v += (a + b) / 2;
      if (filter == 4) v += Paeth(a, b, c);
      // The sum is kept modulo 256, as PNG wants: 200 + 100 gives 44.
      line[i] = static_cast<unsigned char>(v);
    }
    for (unsigned long x = 0; x < image.width; ++x) {
      const unsigned char* p = &line[x * bpp];
      // Over a white page, as a viewer shows it.
      const int alpha = bpp == 4 ? p[3] : 255;
      // Black at alpha 128 becomes 255 * 127 / 255 = 127; at alpha 255 the colour is unchanged.
      for (int k = 0; k < 3; ++k)
        image.rgb[(y * image.width + x) * 3 + k] = static_cast<unsigned char>((p[k] * alpha + 255 * (255 - alpha)) / 255);
    }
    previous = line;
  }
  return true;
}

// Counts over a box of the image.
struct Counts {
  // The classes overlap: a dark pixel is also not white, and (90, 0, 0) is dark and coloured at
  // once.
  long pixels = 0, notWhite = 0, dark = 0, coloured = 0;
  std::set<unsigned long> colours;
};

// x1 and y1 are outside the box, and what lies beyond the image is not counted.
Counts CountBox(const Image& image, unsigned long x0, unsigned long y0, unsigned long x1, unsigned long y1) {
  Counts c;
  for (unsigned long y = y0; y < y1 && y < image.height; ++y) {
    for (unsigned long x = x0; x < x1 && x < image.width; ++x) {
      const unsigned char* p = image.At(x, y);
      const int lo = std::min(p[0], std::min(p[1], p[2])), hi = std::max(p[0], std::max(p[1], p[2]));
      ++c.pixels;
      // (200, 40, 40) is not white and coloured (a spread of 160) but not dark; (60, 60, 60) is
      // dark without colour.
      c.notWhite += lo < 245;
      c.dark += hi < 100;
      c.coloured += hi - lo >= 80;
      c.colours.insert((static_cast<unsigned long>(p[0]) << 16) | (p[1] << 8) | p[2]);
    }
  }
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return Fail("usage: tonetab_png_check FILE WIDTH HEIGHT curves|heatmap");
  const std::string form = argv[4];
  Image image;
  std::string why;
  if (!Decode(argv[1], image, why)) return Fail(std::string(argv[1]) + ": " + why);
  const unsigned long width = std::strtoul(argv[2], nullptr, 10), height = std::strtoul(argv[3], nullptr, 10);
  if (image.width != width || image.height != height)
    return Fail("the picture is " + std::to_string(image.width) + " x " + std::to_string(image.height) + ", not " +
                argv[2] + " x " + argv[3]);

  const Counts all = CountBox(image, 0, 0, width, height);
  const Counts title = CountBox(image, 20, 8, 700, 36);
  std::printf("%s: %lu x %lu, %ld of %ld pixels not white, %zu colours, %ld dark pixels in the title\n", argv[1],
              image.width, image.height, all.notWhite, all.pixels, all.colours.size(), title.dark);
  // Under 5 % of the pixels; the product avoids a division.
  if (all.notWhite * 20 < all.pixels) return Fail("the picture is almost blank");
  if (title.dark < 300) return Fail("the title is not there (no text drawn)");
  if (form == "curves") {
    const Counts plot = CountBox(image, 80, 90, 820, 470), band = CountBox(image, 80, 570, 820, 750);
    const Counts right = CountBox(image, 823, 90, 838, 470);
    std::printf("  plot: %ld coloured pixels; whole band: %ld; %ld dark pixels right of the plot\n", plot.coloured,
                band.coloured, right.dark);
    if (plot.coloured < 3000) return Fail("the plot holds no curves");
    if (band.coloured < 500) return Fail("the whole-band plot holds no curve");
    if (right.dark > 0) return Fail("text is drawn outside the plot, right of it");
  } else if (form == "heatmap") {
    const Counts heat = CountBox(image, 85, 105, 895, 495), curve = CountBox(image, 80, 590, 900, 790);
    const Counts band = CountBox(image, 80, 870, 900, 1050), right = CountBox(image, 903, 100, 914, 500);
    std::printf("  heat map: %ld of %ld pixels not white, %zu colours; curve below: %ld coloured pixels; whole band: "
                "%ld; %ld dark pixels right of the map\n",
                heat.notWhite, heat.pixels, heat.colours.size(), curve.coloured, band.coloured, right.dark);
    // 95 % of the 810 x 390 box, that is 300105 of its 315900 pixels, must not be white.
    if (heat.notWhite * 100 < heat.pixels * 95) return Fail("the heat map is not filled");
    if (heat.colours.size() < 16) return Fail("the heat map has too few colours");
    if (curve.coloured < 1000) return Fail("the curve below the heat map is not there");
    if (band.coloured < 500) return Fail("the whole-band plot holds no curve");
    if (right.dark > 0) return Fail("text is drawn outside the heat map, right of it");
  } else {
    return Fail("the form must be curves or heatmap");
  }
  return 0;
}
