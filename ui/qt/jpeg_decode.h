// JPEG bytes to an image, through libjpeg.
#pragma once

#include <QByteArrayView>
#include <QImage>

#include "rules/errors.h"

namespace klvr {

class EPictureError : public EError {
 public:
  using EError::EError;
};

// An RGB image of the JPEG's size; bytes that are no JPEG throw EPictureError with libjpeg's reason.
QImage DecodeJpeg(QByteArrayView bytes);

}  // namespace klvr
