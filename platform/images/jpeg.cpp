#include "platform/images/images.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace platform {

namespace {

// Output larger than this is refused as libjpeg's own out-of-memory error; it keeps a forged header
// (65500 x 65500 in a few bytes) from reserving gigabytes.
constexpr std::uint64_t kMaxOutputBytes = 256u * 1024 * 1024;

struct ErrorManager
{
    jpeg_error_mgr pub; // first, so libjpeg's pointer is ours too
    std::jmp_buf jump;
};

void onErrorExit(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// libjpeg-turbo's output matching QImage::Format_RGB32 (0xffRRGGBB words); its padding byte is 0xff.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr J_COLOR_SPACE kRgb32Space = JCS_EXT_BGRX;
#else
constexpr J_COLOR_SPACE kRgb32Space = JCS_EXT_XRGB;
#endif

// Warnings and trace messages are dropped: the class library never prints them.
void onEmitMessage(j_common_ptr, int) {}
void onOutputMessage(j_common_ptr) {}

// The phases below are the only frames between a setjmp and libjpeg's longjmp; they hold nothing
// with a destructor. Each returns 0 or libjpeg's message code.

int startDecoding(jpeg_decompress_struct* cinfo, ErrorManager* err, const unsigned char* data, unsigned long size)
{
    if (setjmp(err->jump)) {
        return err->pub.msg_code;
    }
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, data, size);
    jpeg_read_header(cinfo, TRUE);
    // YCCK comes out as CMYK too; everything else as RGB, grayscale expanded by libjpeg, in the byte
    // order of a 32-bit RGB image, which paints without a conversion.
    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    cinfo->out_color_space = cmyk ? JCS_CMYK : kRgb32Space;
    jpeg_calc_output_dimensions(cinfo);
    const std::uint64_t bytes = std::uint64_t(cinfo->output_width) * cinfo->output_height * 4;
    if (bytes == 0 || bytes > kMaxOutputBytes) {
        err->pub.msg_code = JERR_OUT_OF_MEMORY;
        return err->pub.msg_code;
    }
    jpeg_start_decompress(cinfo);
    return 0;
}

int readRows(jpeg_decompress_struct* cinfo, ErrorManager* err, unsigned char* bits, std::size_t stride)
{
    if (setjmp(err->jump)) {
        return err->pub.msg_code;
    }
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = bits + std::size_t(cinfo->output_scanline) * stride;
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    return 0;
}

// Adobe writes CMYK inverted (0 = full ink); plain CMYK is not.
void cmykToRgb(QImage& image, bool inverted)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* pixel = reinterpret_cast<unsigned char*>(image.scanLine(y));
        auto* out = reinterpret_cast<QRgb*>(pixel);
        for (int x = 0; x < image.width(); ++x, pixel += 4) {
            int c = pixel[0], m = pixel[1], yel = pixel[2], k = pixel[3];
            if (!inverted) {
                c = 255 - c;
                m = 255 - m;
                yel = 255 - yel;
                k = 255 - k;
            }
            out[x] = qRgb(c * k / 255, m * k / 255, yel * k / 255);
        }
    }
}

struct Decompressor
{
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};

    // Harmless on a zeroed struct, so it also covers a failed jpeg_create_decompress.
    ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
};

} // namespace

QImage DecodeJpeg(const void* data, std::size_t size)
{
    Decompressor d;
    d.cinfo.err = jpeg_std_error(&d.err.pub);
    d.err.pub.error_exit = onErrorExit;
    d.err.pub.emit_message = onEmitMessage;
    d.err.pub.output_message = onOutputMessage;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // libjpeg takes an unsigned long length; larger inputs are cut, never wrapped.
    const unsigned long length = size > 0xFFFFFFFFu ? 0xFFFFFFFFul : static_cast<unsigned long>(size);
    if (int code = startDecoding(&d.cinfo, &d.err, bytes, bytes ? length : 0)) {
        throw EJPEGError(code);
    }

    const bool cmyk = d.cinfo.out_color_space == JCS_CMYK;
    QImage image(int(d.cinfo.output_width), int(d.cinfo.output_height), QImage::Format_RGB32);
    if (image.isNull()) {
        throw EJPEGError(JERR_OUT_OF_MEMORY);
    }
    if (int code = readRows(&d.cinfo, &d.err, image.bits(), std::size_t(image.bytesPerLine()))) {
        throw EJPEGError(code);
    }
    if (cmyk) {
        cmykToRgb(image, d.cinfo.saw_Adobe_marker);
    }
    return image;
}

} // namespace platform
