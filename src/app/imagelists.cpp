#include "app/imagelists.h"

#include <QGuiApplication>
#include <QStringList>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerProgramResources() {
    Q_INIT_RESOURCE(farvesta);
}

namespace images {
namespace {
// Pictures need the GUI; a data module made in a program without one (a command-line test) has none.
bool haveGui() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QList<QIcon> load(const QStringList& names, int size) {
    QList<QIcon> out;
    if (!haveGui()) return out;
    initResources();
    for (const QString& n : names) {
        QIcon icon;
        icon.addFile(QStringLiteral(":/icons/%1.svg").arg(n), QSize(size, size));
        out.append(icon);
    }
    return out;
}
}  // namespace

void initResources() {
    static const bool done = (registerProgramResources(), true);
    Q_UNUSED(done);
}

QList<QIcon> menu32() {
    return load({"close", "logout", "login", "password", "user", "setting", "monitoring", "doc_in", "doc_out", "master",
                 "folder", "report", "print", "search", "save", "refresh", "about"},
                32);
}

QList<QIcon> action16() {
    return load({"doc_in", "doc_out", "master", "setting", "about", "report"}, 16);
}

QIcon programIcon() {
    if (!haveGui()) return {};
    initResources();
    return QIcon(QStringLiteral(":/farvesta.svg"));
}
}  // namespace images
