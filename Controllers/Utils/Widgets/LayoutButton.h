#pragma once

#include "Platform/ui/Button.h"

#include <QHash>
#include <QMarginsF>
#include <QRectF>

// A button that places its image and its title in rectangles of their own, as the phone's button
// does: by default the image and the title side by side in the middle, each moved by its edge
// insets; subclasses override titleRectForContentRect and imageRectForContentRect to put them
// anywhere. The background (colours, stretched images, corner radius) is the base button's.
//
// Titles, title colours and images go through this class's setters; the base button's own are left
// empty so that it draws only the background.
class LayoutButton : public platform::Button {
    Q_OBJECT
public:
    explicit LayoutButton(QWidget* parent = nullptr);

    void setTitle(const QString& title, State state = State::Normal) override;
    QString title(State state = State::Normal) const override;
    void setTitleColor(const QColor& color, State state = State::Normal) override;
    QColor titleColor(State state = State::Normal) const;
    void setImage(const QPixmap& image, State state = State::Normal) override;
    QPixmap image(State state = State::Normal) const override;

    void setImageEdgeInsets(const QMarginsF& insets);
    QMarginsF imageEdgeInsets() const { return m_imageInsets; }
    void setTitleEdgeInsets(const QMarginsF& insets);
    QMarginsF titleEdgeInsets() const { return m_titleInsets; }

    // Where the title and the image are drawn now, in the button's coordinates.
    QRectF titleRect() const { return titleRectForContentRect(QRectF(rect())); }
    QRectF imageRect() const { return imageRectForContentRect(QRectF(rect())); }

    QSize sizeHint() const override;

protected:
    virtual QRectF titleRectForContentRect(const QRectF& contentRect) const;
    virtual QRectF imageRectForContentRect(const QRectF& contentRect) const;
    // How the title sits inside its rectangle.
    virtual Qt::Alignment titleAlignment() const { return Qt::AlignCenter; }

    QSizeF titleSize() const;
    QSizeF imageSize() const;

    void paintEvent(QPaintEvent* event) override;

private:
    template <class T> T lookup(const QHash<State, T>& table) const;

    QHash<State, QString> m_titles;
    QHash<State, QColor> m_titleColors;
    QHash<State, QPixmap> m_images;
    QMarginsF m_imageInsets;
    QMarginsF m_titleInsets;
};
