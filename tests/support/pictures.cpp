/*
 * Builds small PNG, JPEG, GIF and WebP byte strings with a given size or frame count. PNG and JPEG
 * numbers go high byte first, GIF and WebP numbers low byte first, and the chunk helpers derive
 * lengths from the data. Literals with zero bytes carry an explicit length, because they would
 * otherwise end at the first zero.
 */
#include "support/pictures.hpp"

namespace velmor::test {
namespace {

std::string big_endian(std::uint32_t value, int bytes) {
  std::string text;
  // 258 in two bytes gives 01 02; bits above the asked bytes are dropped.
  for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) text += static_cast<char>((value >> shift) & 0xFF);
  return text;
}

std::string little_endian(std::uint32_t value, int bytes) {
  std::string text;
  for (int shift = 0; shift < bytes * 8; shift += 8) text += static_cast<char>((value >> shift) & 0xFF);
  return text;
}

std::string png_chunk(std::string_view type, const std::string& data) {
  // The length counts the data alone, neither the type nor the four zero bytes in the place of the
  // CRC.
  return big_endian(static_cast<std::uint32_t>(data.size()), 4) + std::string{type} + data + big_endian(0, 4);
}

std::string riff(const std::string& chunks) {
  // The size also covers the four letters "WEBP": 30 bytes of chunks give 34.
  return "RIFF" + little_endian(static_cast<std::uint32_t>(chunks.size() + 4), 4) + "WEBP" + chunks;
}

std::string webp_chunk(std::string_view type, const std::string& data) {
  // RIFF chunks start at even offsets. Three bytes of data get a padding byte that the length,
  // still 3, does not count.
  return std::string{type} + little_endian(static_cast<std::uint32_t>(data.size()), 4) + data +
         (data.size() % 2 == 1 ? std::string(1, '\0') : "");
}

}  // namespace

std::string png(std::uint32_t width, std::uint32_t height, std::uint32_t frames) {
  std::string bytes = "\x89PNG\r\n\x1A\n";
  bytes += png_chunk("IHDR", big_endian(width, 4) + big_endian(height, 4) + std::string{"\x08\x00\x00\x00\x00", 5});
  // An animated PNG needs this chunk before its first IDAT.
  if (frames > 1) bytes += png_chunk("acTL", big_endian(frames, 4) + big_endian(0, 4));
  bytes += png_chunk("IDAT", std::string(4, '\0'));
  return bytes + png_chunk("IEND", "");
}

std::string jpeg(std::uint16_t width, std::uint16_t height) {
  // A JPEG segment's length includes its own two bytes: 2 + 14 = 16 here, and 2 + 9 = 11 in the
  // frame below.
  const std::string app = "\xFF\xE0" + big_endian(16, 2) + std::string{"JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14};
  // JPEG puts the height before the width, unlike the other formats here.
  const std::string frame = "\xFF\xC2" + big_endian(11, 2) + "\x08" + big_endian(height, 2) + big_endian(width, 2) +
                            std::string{"\x01\x01\x11\x00", 4};
  return "\xFF\xD8" + app + frame + "\xFF\xDA" + big_endian(2, 2) + "\xFF\xD9";
}

std::string gif(std::uint16_t width, std::uint16_t height, std::uint32_t frames) {
  std::string bytes = "GIF89a" + little_endian(width, 2) + little_endian(height, 2) + std::string(3, '\0');
  bytes += std::string{"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19};
  for (std::uint32_t frame = 0; frame < frames; ++frame) {
    bytes += "\x21\xF9" + std::string{"\x04\x00\x0A\x00\x00\x00", 6};
    bytes += "\x2C" + std::string(4, '\0') + little_endian(width, 2) + little_endian(height, 2) + std::string(1, '\0');
    bytes += std::string{"\x02\x02\x44\x01\x00", 5};
  }
  return bytes + "\x3B";
}

std::string webp_lossy(std::uint16_t width, std::uint16_t height) {
  return riff(webp_chunk("VP8 ", std::string{"\x30\x01\x00\x9D\x01\x2A", 6} + little_endian(width, 2) +
                                     little_endian(height, 2) + std::string(4, '\0')));
}

std::string webp_lossless(std::uint16_t width, std::uint16_t height) {
  // Both sizes are stored less one, in 14 bits each: 3 by 2 gives 2 | 1 << 14 = 16386. Sizes from
  // 1 to 16384 fit.
  const std::uint32_t bits = (width - 1U) | ((height - 1U) << 14);
  return riff(webp_chunk("VP8L", "\x2F" + little_endian(bits, 4) + std::string(3, '\0')));
}

std::string webp_animated(std::uint32_t width, std::uint32_t height, std::uint32_t frames) {
  std::string chunks =
      webp_chunk("VP8X", "\x12" + std::string(3, '\0') + little_endian(width - 1, 3) + little_endian(height - 1, 3));
  chunks += webp_chunk("ANIM", std::string(6, '\0'));
  // The frame chunks hold zeros alone: their number is what tells the frame count.
  for (std::uint32_t frame = 0; frame < frames; ++frame) chunks += webp_chunk("ANMF", std::string(16, '\0'));
  return riff(chunks);
}

}  // namespace velmor::test
