#pragma once
#include <QFrame>
#include <QIcon>
#include <QList>
#include <QString>
#include <QToolButton>
#include <QWidget>

class QAction;
class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QTabBar;

// A large ribbon button: a 32-pixel image over its caption. A caption of several words is drawn on two lines,
// broken where the wider line is narrowest, so the ribbon stays narrow; text() is the caption as given.
class RibbonButton : public QToolButton {
    Q_OBJECT
public:
    RibbonButton(const QString& caption, const QIcon& icon, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The caption's lines as drawn.
    QStringList captionLines() const;

protected:
    void paintEvent(QPaintEvent* e) override;
};

// A captioned group of large buttons; the caption sits under the buttons.
class RibbonPane : public QFrame {
    Q_OBJECT
public:
    RibbonPane(const QString& caption, QWidget* parent = nullptr);
    QString caption() const;
    void setCaption(const QString& caption);
    RibbonButton* addButton(const QString& caption, const QIcon& icon = {});
    // Binds the button to an action: the action's caption and trigger.
    RibbonButton* addAction(QAction* action, const QIcon& icon = {});
    void addSeparator();
    QList<RibbonButton*> buttons() const;

private:
    QHBoxLayout* row_;
    QLabel* caption_;
};

// A ribbon tab: panes from left to right. Shown or hidden as a whole by the ribbon.
class RibbonTab : public QWidget {
    Q_OBJECT
public:
    RibbonTab(const QString& objectName, QWidget* parent = nullptr);
    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    RibbonPane* addPane(const QString& caption);
    QList<RibbonPane*> panes() const;
    bool tabVisible() const { return tabVisible_; }

signals:
    void changed();

private:
    friend class Ribbon;
    QHBoxLayout* row_;
    QString caption_;
    bool tabVisible_ = true;
};

// The ribbon across the top of the main window, 140 pixels high.
class Ribbon : public QWidget {
    Q_OBJECT
public:
    explicit Ribbon(QWidget* parent = nullptr);
    RibbonTab* addTab(const QString& objectName);
    void setTabVisible(RibbonTab* tab, bool visible);

private:
    void refresh();
    QTabBar* bar_;
    QStackedWidget* stack_;
    QList<RibbonTab*> tabs_;
};
