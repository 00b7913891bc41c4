#include "ui/qt/jpeg_decode.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <string>

#include <jpeglib.h>

namespace klvr {
namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to the
// decoder, which then gives up in an orderly way.
struct TJpegErrorManager {
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JumpOnError(j_common_ptr info) {
  auto* errors = reinterpret_cast<TJpegErrorManager*>(info->err);
  (*info->err->format_message)(info, errors->Message);
  std::longjmp(errors->Jump, 1);
}

// A warning (data cut short, a corrupt segment) would leave part of the picture grey: that is an error too.
void FailOnWarning(j_common_ptr info, int level) {
  if (level < 0) JumpOnError(info);
}

class TJpegDecoder {
 public:
  TJpegDecoder() {
    info_.err = jpeg_std_error(&errors_.Manager);
    errors_.Manager.error_exit = JumpOnError;
    errors_.Manager.emit_message = FailOnWarning;
    errors_.Message[0] = '\0';
  }
  ~TJpegDecoder() {
    if (created_) jpeg_destroy_decompress(&info_);
  }
  TJpegDecoder(const TJpegDecoder&) = delete;
  TJpegDecoder& operator=(const TJpegDecoder&) = delete;

  // Holds no object with a destructor, so that a jump out of libjpeg lands here safely.
  bool Decode(QByteArrayView bytes, QImage& image) {
    if (setjmp(errors_.Jump)) return false;
    jpeg_create_decompress(&info_);
    created_ = true;
    jpeg_mem_src(&info_, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info_, TRUE);
    info_.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info_);
    image = QImage(static_cast<int>(info_.output_width), static_cast<int>(info_.output_height), QImage::Format_RGB888);
    while (info_.output_scanline < info_.output_height) {
      JSAMPROW row = image.scanLine(static_cast<int>(info_.output_scanline));
      jpeg_read_scanlines(&info_, &row, 1);
    }
    jpeg_finish_decompress(&info_);
    return true;
  }

  std::string Message() const { return errors_.Message; }

 private:
  jpeg_decompress_struct info_{};
  TJpegErrorManager errors_{};
  bool created_ = false;
};

}  // namespace

QImage DecodeJpeg(QByteArrayView bytes) {
  TJpegDecoder decoder;
  QImage image;
  if (!decoder.Decode(bytes, image)) throw EPictureError("A picture cannot be read: " + decoder.Message());
  return image;
}

}  // namespace klvr
