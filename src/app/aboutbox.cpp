/*
 * Builds the About dialog in code at fixed geometry: a raised panel with the program icon, name,
 * version, organisation and comments labels, and an OK button that accepts. execute creates a
 * fresh box on each call, fills in its texts, centres it, runs it modally and deletes it
 * afterwards.
 */
#include "app/aboutbox.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "app/imagelists.h"

namespace {
QLabel* label(QWidget* parent, const char* name, const QRect& geometry) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    return l;
}
}  // namespace

TfAboutBox::TfAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(452, 274);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, 436, 217);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setLineWidth(1);

    ProgramIcon = label(Panel1, "ProgramIcon", QRect(8, 8, 65, 57));
    ProgramIcon->setScaledContents(true);
    // The pixmap is requested at the label size times the device pixel ratio so it stays sharp on
    // dense screens; at a ratio of 2 that is 130 by 114. setScaledContents then fits it back into
    // the 65 by 57 label.
    ProgramIcon->setPixmap(images::programIcon().pixmap(QSize(65, 57) * devicePixelRatio()));

    ProductName = label(Panel1, "ProductName", QRect(88, 16, 340, 20));
    QFont bold = ProductName->font();
    bold.setBold(true);
    ProductName->setFont(bold);
    Version = label(Panel1, "Version", QRect(88, 40, 340, 20));
    Copyright = label(Panel1, "Copyright", QRect(8, 80, 250, 20));
    Comments = label(Panel1, "Comments", QRect(8, 104, 250, 100));
    Comments->setWordWrap(true);
    Comments->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(188, 236, 75, 25);
    OKButton->setDefault(true);
    OKButton->setFocus();
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TfAboutBox::execute(const QString& productName, const QString& version, QWidget* parent) {
    // If the box is destroyed while it runs, the guard reads null and the final delete does
    // nothing.
    QPointer<TfAboutBox> box(new TfAboutBox(parent));
    box->setWindowTitle(QStringLiteral("About Box"));
    box->ProductName->setText(productName);
    box->Version->setText(QStringLiteral("Versi ") + version);
    box->Copyright->setText(kOrganisation);
    box->Comments->setText(kComments);
    desktop::centre(box);
    modal::exec(box);
    delete box.data();
}
