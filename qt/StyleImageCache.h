/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

class QString;

namespace trafocalc {

// Fusion draws every frame's border from a PNG in Qt's resources, loaded with
// QPixmap(fileName). That reader first offers the file to every image-format
// plugin, so the first frame drawn loads them all (gif, ico, jpeg and their
// libraries: about half a MiB and a few milliseconds at start) only to hear
// that none wants a PNG. PreloadStyleImages decodes the same file with the
// built-in PNG reader alone and leaves it where QPixmap(fileName) looks first,
// its pixmap cache: the same pixels, without the plugins. Should the cache key
// ever differ, Qt simply loads the file as before.
void PreloadStyleImages();

// The key under which QPixmap(fileName) caches a file it has read.
QString PixmapFileCacheKey(const QString& fileName);

} // namespace trafocalc
