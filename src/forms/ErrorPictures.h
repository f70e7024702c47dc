#pragma once

#include <QPixmap>

// The error window's two pictures, drawn in code: the framed background with the side band,
// and the round warning sign.
QPixmap errorWindowBackground(); // 479 x 209
QPixmap errorWindowSign();       // 48 x 49
