#pragma once

#include <QString>

namespace io {

// The file a write to `path` really replaces. Symbolic links are followed (a link keeps
// pointing at the new contents), also to a target that does not exist yet. Throws
// FileWriteError when the path names something that is not a regular file (a folder, a device,
// a FIFO, a socket), when links loop, or when the folder it would go in does not exist.
QString resolveWriteTarget(const QString& path);

} // namespace io
