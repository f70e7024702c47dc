#pragma once

#include <QByteArray>

namespace kavro::demo {

// A small company logo as a Windows BMP file: a coloured band and an emblem whose colours and
// shape follow the company code, drawn pixel by pixel so that the bytes never depend on fonts.
QByteArray companyLogoBmp(int companyCode);

} // namespace kavro::demo
