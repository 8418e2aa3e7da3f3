/*
 * Turns a palette-indexed picture into the bytes of an IFF file. Each picture row is split into
 * one bit row per plane, each bit row is packed on its own, and the packed rows form the body. The
 * chunks are gathered in one buffer first, because the outer FORM header needs their total size
 * ahead of them.
 */
#include "sample_data/ilbm_writer.h"

#include "menu/iff_picture.h"

namespace {

void put_be32(std::vector<uint8_t>& out, uint32_t v) {
  for (int32_t shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
void put_be16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

void put_chunk(std::vector<uint8_t>& out, uint32_t id, const std::vector<uint8_t>& data) {
  put_be32(out, id);
  put_be32(out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  // The chunk's size field leaves out this pad byte, though the enclosing form's size counts it: 5
  // bytes of data are followed by one zero, so the next chunk starts on an even offset.
  if ((data.size() & 1) != 0) out.push_back(0);
}

}  // namespace

std::vector<uint8_t> byterun1_pack(const uint8_t* bytes, size_t count) {
  std::vector<uint8_t> out;
  size_t i = 0;
  while (i < count) {
    size_t run = 1;
    while (i + run < count && run < 128 && bytes[i + run] == bytes[i]) ++run;
    // The header byte is 1 minus the run: 3 gives -2 (0xFE), 128 gives -127 (0x81). The cap of 128
    // avoids -128, which ByteRun1 treats as no operation.
    if (run >= 3) {
      out.push_back(static_cast<uint8_t>(static_cast<int8_t>(1 - static_cast<int32_t>(run))));
      out.push_back(bytes[i]);
      i += run;
      continue;
    }
    // Literals up to the next run of three.
    size_t n = 0;
    // n ends at 1 or more, since a run of three at i was taken above, so the header n - 1 stays
    // within 0 to 127. The bytes A A A B C pack as FE A, then 01 B C.
    while (i + n < count && n < 128) {
      if (i + n + 2 < count && bytes[i + n] == bytes[i + n + 1] && bytes[i + n] == bytes[i + n + 2]) break;
      ++n;
    }
    out.push_back(static_cast<uint8_t>(n - 1));
    out.insert(out.end(), bytes + i, bytes + i + n);
    i += n;
  }
  return out;
}

std::vector<uint8_t> ilbm_encode(const ILBM_SOURCE& p) {
  std::vector<uint8_t> bmhd;
  put_be16(bmhd, static_cast<uint32_t>(p.width));
  put_be16(bmhd, static_cast<uint32_t>(p.height));
  put_be16(bmhd, 0);  // x, y
  put_be16(bmhd, 0);
  bmhd.push_back(static_cast<uint8_t>(p.planes));
  bmhd.push_back(0);  // no mask
  bmhd.push_back(1);  // ByteRun1
  bmhd.push_back(0);
  put_be16(bmhd, 0);  // transparent colour
  bmhd.push_back(1);  // aspect
  bmhd.push_back(1);
  put_be16(bmhd, static_cast<uint32_t>(p.width));
  put_be16(bmhd, static_cast<uint32_t>(p.height));

  const int32_t row_width = iff_row_width(p.width);
  const size_t plane_bytes = static_cast<size_t>(row_width / 8);
  std::vector<uint8_t> body, plane(plane_bytes);
  for (int32_t y = 0; y < p.height; ++y) {
    for (int32_t bit = 0; bit < p.planes; ++bit) {
      std::fill(plane.begin(), plane.end(), 0);
      for (int32_t x = 0; x < p.width; ++x) {
        const uint8_t v = p.pixels[static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)];
        // Plane 0 takes the lowest bit of the index, and the leftmost pixel the top bit of its
        // byte: x 10 sets 0x20 in byte 1.
        if (((v >> bit) & 1) != 0) plane[static_cast<size_t>(x / 8)] = static_cast<uint8_t>(plane[static_cast<size_t>(x / 8)] | (0x80 >> (x % 8)));
      }
      const std::vector<uint8_t> packed = byterun1_pack(plane.data(), plane.size());
      body.insert(body.end(), packed.begin(), packed.end());
    }
  }
  std::vector<uint8_t> form;
  put_be32(form, IFF_ILBM);
  put_chunk(form, IFF_BMHD, bmhd);
  put_chunk(form, IFF_CMAP, p.colours);
  put_chunk(form, IFF_BODY, body);
  std::vector<uint8_t> file;
  put_be32(file, IFF_FORM);
  put_be32(file, static_cast<uint32_t>(form.size()));
  file.insert(file.end(), form.begin(), form.end());
  return file;
}
