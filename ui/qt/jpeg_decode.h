// JPEG bytes to an image, through libjpeg.
#pragma once

#include <stdexcept>

#include <QByteArrayView>
#include <QImage>

namespace klvr {

class EPictureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An RGB image of the JPEG's size; bytes that are no JPEG throw EPictureError with libjpeg's reason.
QImage DecodeJpeg(QByteArrayView bytes);

}  // namespace klvr
