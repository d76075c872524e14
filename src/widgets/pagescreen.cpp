/*
 * Builds the screen frame: a tab widget with one page whose layout subclasses fill, and a bottom
 * bar whose Tutup button rejects the dialog. The page caption is the text of tab 0.
 */
#include "widgets/pagescreen.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

PageScreen::PageScreen(QWidget* parent) : QDialog(parent) {
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    // Closing hides the dialog without deleting it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    pg1 = new QTabWidget(this);
    pg1->setObjectName(QStringLiteral("pg1"));
    page_ = new QWidget(pg1);
    pageLayout_ = new QVBoxLayout(page_);
    pageLayout_->setContentsMargins(4, 4, 4, 4);
    pg1->addTab(page_, QString());
    v->addWidget(pg1, 1);
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    btTutup = new QPushButton(QStringLiteral("Tutup"), this);
    btTutup->setObjectName(QStringLiteral("btTutup"));
    // Not auto-default, so Enter in the page does not close the screen.
    btTutup->setAutoDefault(false);
    bar->addWidget(btTutup);
    v->addLayout(bar);
    connect(btTutup, &QPushButton::clicked, this, &QDialog::reject);
}

QString PageScreen::pageCaption() const { return pg1->tabText(0); }
void PageScreen::setPageCaption(const QString& caption) { pg1->setTabText(0, caption); }
