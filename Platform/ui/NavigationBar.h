#pragma once

#include "Platform/ui/NavigationItem.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QWidget>

namespace platform {

// The phone's navigation bar: 64 points high with the 20-point status strip above the 44-point bar.
// It shows the top screen's navigation item: the title (or title view) in the middle, the left and
// right bar button items, and a back button to the screen below when the top screen sets no left
// item and does not hide it.
class NavigationBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 64;
    static constexpr int kStatusStripHeight = 20;
    static constexpr int kBarHeight = 44;
    static constexpr int kSideMargin = 16;

    // The look every navigation bar of the application shares; changing it restyles the bars at once.
    struct Style {
        QColor barTint;
        QColor tint; // items and the back button
        QFont titleFont;
        QColor titleColor;
    };
    static Style appearance();
    static void setAppearance(const Style& style);

    explicit NavigationBar(QWidget* parent = nullptr);
    ~NavigationBar() override;

    // `backTitle` is the title of the screen below; no back button without one below (`hasBack`).
    void setItems(NavigationItem* top, bool hasBack, const QString& backTitle);
    NavigationItem* topItem() const { return m_top; }

    // Parts of the bar that transitions fade or leave out of a picture of it.
    QWidget* backgroundView() const { return m_background; }
    QLabel* defaultTitleView() const { return m_titleLabel; }
    QAbstractButton* backButtonView() const { return m_backButton; }
    QWidget* backIndicatorView() const;

signals:
    void backRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyStyle();
    void relayout();
    void lend(QWidget* widget);

    QWidget* m_background = nullptr;
    QLabel* m_titleLabel = nullptr;
    QAbstractButton* m_backButton = nullptr;
    QPointer<NavigationItem> m_top;
    bool m_hasBack = false;
    QString m_backTitle;
    QList<QPair<QPointer<NavigationItem>, QPointer<QWidget>>> m_lent;
};

} // namespace platform
