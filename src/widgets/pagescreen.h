#pragma once
#include <QDialog>
#include <QString>

class QPushButton;
class QTabWidget;
class QVBoxLayout;

// A resizable screen opened from the ribbon: one page whose caption is the screen's title
// (`pg1`, page 0), and below it the close bar with its single "Tutup" button.
class PageScreen : public QDialog {
    Q_OBJECT
public:
    explicit PageScreen(QWidget* parent = nullptr);
    QString pageCaption() const;
    void setPageCaption(const QString& caption);
    // The page's content area.
    QWidget* page() const { return page_; }
    QVBoxLayout* pageLayout() const { return pageLayout_; }

    // What a ribbon command does between creating the screen and showing it.
    // Starting values: the document lists take the start date's text ("01/01/2024"); the other lists empty
    // their keyword.
    virtual void setStartingValues(const QString& startDateText) { Q_UNUSED(startDateText); }
    // The screen's filter, the same handler as its "Filter" button.
    virtual void runFilter() {}
    // Whether the command runs the filter before showing the screen.
    virtual bool filtersOnOpen() const { return true; }

    QTabWidget* pg1 = nullptr;
    QPushButton* btTutup = nullptr;

private:
    QWidget* page_ = nullptr;
    QVBoxLayout* pageLayout_ = nullptr;
};
