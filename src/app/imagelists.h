#pragma once
#include <QIcon>
#include <QList>

// The pictures of the ribbon and the action list, drawn for this program and kept in its resources.
namespace images {
// Registers the program's resources (the core is a static library, so nothing registers them by itself).
void initResources();
// The ribbon's 32 x 32 images, by the numbers the ribbon refers to: 0 close, 1 logout, 4 user, 5 setting,
// 6 monitoring, 7 documents in, 8 documents out, 9 master data, 11 reports, 16 about; the others are spares.
QList<QIcon> menu32();
// The action list's 16 x 16 images: 0 documents in, 1 documents out, 2 master data, 3 setting, 4 about.
QList<QIcon> action16();
// The program's picture, shown in the About box and as the window icon.
QIcon programIcon();
}  // namespace images
