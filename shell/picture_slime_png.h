// The picture scene's saved captures: a PNG encoder for RGB images (no compression: the deflate
// stream is made of stored blocks, so it needs no library and is valid for every reader), the
// pictures folder and the file name of a capture.
#pragma once

#include <ctime>
#include <string>

#include "platform/render.h"

namespace squish {

// The PNG bytes of `image` (8-bit RGB, top row first in the file; the image's rows run from the
// bottom).
[[nodiscard]] std::string EncodePng(const Texture2D& image);

// $XDG_PICTURES_DIR when it is an absolute path, else $HOME/Pictures when HOME is absolute, else
// empty (no place for pictures).
[[nodiscard]] std::string PicturesFolder();

// "squish-YYYYMMDD-HHMMSS.png" for the local time `when`.
[[nodiscard]] std::string CaptureFileName(std::time_t when);

}  // namespace squish
