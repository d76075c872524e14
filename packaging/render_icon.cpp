// Build tool: renders the program's SVG picture into square PNG icons of the hicolor theme.
//   render_icon SOURCE.svg OUTDIR SIZE...   writes OUTDIR/SIZExSIZE/apps/farvesta-karvelo.png
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fputs("usage: render_icon SOURCE.svg OUTDIR SIZE...\n", stderr);
        return 2;
    }
    QSvgRenderer svg(args[1]);
    if (!svg.isValid()) {
        std::fprintf(stderr, "render_icon: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    for (const QString& s : args.mid(3)) {
        const int size = s.toInt();
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The picture keeps its proportions, centred in the square.
        QSizeF fit = svg.defaultSize().toSizeF().scaled(size, size, Qt::KeepAspectRatio);
        svg.render(&p, QRectF(QPointF((size - fit.width()) / 2, (size - fit.height()) / 2), fit));
        p.end();
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(args[2]).arg(size);
        QDir().mkpath(dir);
        if (!image.save(dir + QStringLiteral("/farvesta-karvelo.png"))) return 1;
    }
    return 0;
}
