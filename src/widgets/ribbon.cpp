/*
 * Builds an office-style ribbon: large buttons that paint an image over a caption of one or two
 * lines, captioned panes that group them, tabs that hold panes, and a Ribbon that pairs a tab bar
 * with a stacked body of tab pages. The Ribbon keeps its tabs in a list and rebuilds the whole tab
 * bar from that list whenever a tab is added, gets a new caption or is shown or hidden; only
 * visible tabs get a bar entry. Panes put buttons and separators in a row above their caption
 * label, and tabs insert panes before a trailing stretch so they pack to the left. The whole look
 * comes from one style sheet set on the Ribbon, which reaches the children by class and object
 * name.
 */
#include "widgets/ribbon.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int kIcon = 32;
// The same padding is used by sizeHint; the paint code centres the image and the caption in the
// full width, so the padding only widens the button.
constexpr int kPadX = 2;  // left and right of the widest line: narrow, so the ribbon fits 1366 pixels
constexpr int kPadY = 4;  // above the image, between image and caption, below the caption
}  // namespace

RibbonButton::RibbonButton(const QString& caption, const QIcon& icon, QWidget* parent) : QToolButton(parent) {
    setText(caption);
    setIcon(icon);
    setIconSize(QSize(kIcon, kIcon));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAutoRaise(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

// Tries the caption whole and every split at a space into two trimmed halves, keeping the
// candidate whose wider line is narrowest. Only a strictly narrower candidate wins, so on a tie
// the earlier one stays. A caption without spaces stays on one line. For "Simpan Data Baru" the
// candidates are the whole caption, "Simpan" over "Data Baru", and "Simpan Data" over "Baru".
QStringList RibbonButton::captionLines() const {
    const QString caption = text();
    const QFontMetrics fm(font());
    QStringList best{caption};
    int bestWidth = fm.horizontalAdvance(caption);
    for (int i = caption.indexOf(u' '); i >= 0; i = caption.indexOf(u' ', i + 1)) {
        const QString a = caption.left(i).trimmed();
        const QString b = caption.mid(i + 1).trimmed();
        const int w = std::max(fm.horizontalAdvance(a), fm.horizontalAdvance(b));
        if (w < bestWidth) {
            bestWidth = w;
            best = {a, b};
        }
    }
    return best;
}

// Width is the widest of the image and the caption lines, plus the side padding and 4 more pixels.
// Height always allows two caption lines, so with a 15-pixel font it is 4 + 32 + 4 + 30 + 4 = 74.
QSize RibbonButton::sizeHint() const {
    const QFontMetrics fm(font());
    int w = kIcon;
    for (const QString& line : captionLines()) w = std::max(w, fm.horizontalAdvance(line));
    // Always room for two lines, so the images of one ribbon line up.
    return {w + 2 * kPadX + 4, kPadY + kIcon + kPadY + 2 * fm.height() + kPadY};
}

// The style is given an option with no text and no icon, so it paints only the frame and the hover
// and pressed backgrounds; the image and the lines are then drawn here, which keeps the two-line
// layout in step with sizeHint.
void RibbonButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    opt.text.clear();
    opt.icon = QIcon();
    p.drawComplexControl(QStyle::CC_ToolButton, opt);  // the frame and the hover and pressed backgrounds

    // Disabled wins over hover, and the Active image is used only while the pointer is over an
    // enabled button.
    const QIcon::Mode mode = !isEnabled() ? QIcon::Disabled : (underMouse() ? QIcon::Active : QIcon::Normal);
    const QRect iconRect((width() - kIcon) / 2, kPadY, kIcon, kIcon);
    icon().paint(&p, iconRect, Qt::AlignCenter, mode);

    // The caption colour is set on the painter directly, so style sheet colours do not reach the
    // caption text.
    p.setPen(isEnabled() ? QColor(0x15, 0x29, 0x4b) : QColor(0x8d, 0x9a, 0xab));
    const QFontMetrics fm(font());
    // QRect::bottom() is top + height - 1, so the +1 puts the first line exactly kPadY below the
    // image: 4 + 32 - 1 + 1 + 4 = 40.
    int y = iconRect.bottom() + 1 + kPadY;
    for (const QString& line : captionLines()) {
        p.drawText(QRect(0, y, width(), fm.height()), Qt::AlignHCenter | Qt::AlignTop, line);
        y += fm.height();
    }
}

// The button row gets stretch 1, so the caption label keeps its own height at the bottom of the
// pane.
RibbonPane::RibbonPane(const QString& caption, QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::NoFrame);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 2, 4, 2);
    v->setSpacing(2);
    row_ = new QHBoxLayout;
    row_->setSpacing(2);
    v->addLayout(row_, 1);
    caption_ = new QLabel(caption, this);
    caption_->setObjectName(QStringLiteral("paneCaption"));
    caption_->setAlignment(Qt::AlignCenter);
    v->addWidget(caption_);
}

QString RibbonPane::caption() const {
    return caption_->text();
}
void RibbonPane::setCaption(const QString& caption) {
    caption_->setText(caption);
}

RibbonButton* RibbonPane::addButton(const QString& caption, const QIcon& icon) {
    auto* b = new RibbonButton(caption, icon, this);
    row_->addWidget(b);
    return b;
}

// The caption is copied from the action once, when the button is made; later changes to the
// action's text do not reach the button. Each click triggers the action.
RibbonButton* RibbonPane::addAction(QAction* action, const QIcon& icon) {
    auto* b = addButton(action->text(), icon);
    QObject::connect(b, &QToolButton::clicked, action, &QAction::trigger);
    return b;
}

void RibbonPane::addSeparator() {
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("separator"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    row_->addWidget(line);
}

// Only buttons parented directly to the pane; separators are plain frames and are not counted.
QList<RibbonButton*> RibbonPane::buttons() const {
    return findChildren<RibbonButton*>(Qt::FindDirectChildrenOnly);
}

// The stretch stays the last item of the row, which addPane relies on.
RibbonTab::RibbonTab(const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(2, 2, 2, 2);
    row_->setSpacing(4);
    row_->addStretch(1);
}

// The Ribbon listens to changed() and rebuilds its tab bar, so the new caption shows at once.
void RibbonTab::setCaption(const QString& caption) {
    caption_ = caption;
    emit changed();
}

RibbonPane* RibbonTab::addPane(const QString& caption) {
    auto* p = new RibbonPane(caption, this);
    // Inserting at count - 1 puts each pane just before the stretch, so panes appear left to right
    // in the order they were added.
    row_->insertWidget(row_->count() - 1, p);
    return p;
}

QList<RibbonPane*> RibbonTab::panes() const {
    return findChildren<RibbonPane*>(Qt::FindDirectChildrenOnly);
}

Ribbon::Ribbon(QWidget* parent) : QWidget(parent) {
    setFixedHeight(140);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    bar_ = new QTabBar(this);
    bar_->setObjectName(QStringLiteral("ribbonTabs"));
    bar_->setDrawBase(false);
    bar_->setExpanding(false);  // tabs sit at the left, sized to their captions
    stack_ = new QStackedWidget(this);
    stack_->setObjectName(QStringLiteral("ribbonBody"));
    stack_->setFrameShape(QFrame::NoFrame);
    // The look of an office ribbon: a light body under a tab row, panes divided by thin lines with their
    // captions along the bottom, flat buttons that light up under the pointer.
    setAttribute(Qt::WA_StyledBackground, true);
    // Selectors name the classes and the object names given in the constructors (ribbonTabs,
    // ribbonBody, paneCaption, separator); renaming any of them drops its styling.
    setStyleSheet(QStringLiteral(
        "Ribbon { background: #dbe5f1; }"
        "QTabBar#ribbonTabs { background: #dbe5f1; }"
        "QTabBar#ribbonTabs::tab { color: #15428b; padding: 4px 16px; margin-left: 6px; margin-top: 3px;"
        "  border: 1px solid #8db2e3; border-bottom: none; border-top-left-radius: 3px;"
        "  border-top-right-radius: 3px; background: #f4f8fc; }"
        "QStackedWidget#ribbonBody { border: 1px solid #8db2e3; border-left: none; border-right: none;"
        "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f8fbfe, stop:0.75 #e6eef8,"
        "  stop:1 #d5e2f2); }"
        "RibbonTab { background: transparent; }"
        "RibbonPane { background: transparent; border: none; border-right: 1px solid #aac3e2; }"
        "QLabel#paneCaption { color: #3e6aaa; background: #cfdcee; border-radius: 2px; padding: 1px 4px; }"
        "QFrame#separator { color: #aac3e2; }"
        "RibbonButton { border: 1px solid transparent; border-radius: 3px; }"
        "RibbonButton:hover { border-color: #e8c063; background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        "  stop:0 #fffbe8, stop:1 #ffe49b); }"
        "RibbonButton:pressed { border-color: #c2913a; background: #ffd36b; }"));
    v->addWidget(bar_);
    v->addWidget(stack_, 1);
}

// The page is parented to the stack. tabs_ keeps the order of adding, which the tab bar follows.
RibbonTab* Ribbon::addTab(const QString& objectName) {
    auto* t = new RibbonTab(objectName, stack_);
    stack_->addWidget(t);
    tabs_.append(t);
    connect(t, &RibbonTab::changed, this, &Ribbon::refresh);
    refresh();
    return t;
}

// Sets the flag through friendship and rebuilds the bar; the page itself stays in the stack.
void Ribbon::setTabVisible(RibbonTab* tab, bool visible) {
    tab->tabVisible_ = visible;
    refresh();
}

// Clears the bar and re-adds one entry per visible tab in list order, so a bar index counts
// visible tabs only and can differ from the tab's place in tabs_. The first visible tab becomes
// the stack's current page; when none is visible the stack keeps its current page.
void Ribbon::refresh() {
    while (bar_->count()) bar_->removeTab(0);
    for (RibbonTab* t : tabs_) {
        if (!t->tabVisible_) continue;
        bar_->addTab(t->caption());
        if (bar_->count() == 1) stack_->setCurrentWidget(t);
    }
}
