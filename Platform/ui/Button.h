#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QMargins>
#include <QPixmap>

namespace platform {

// The phone's button: a title, an image and a stretched background image per control state, the
// state falling back to the normal one where nothing was set. Selected is a state of its own, not a
// check mark; highlighted is the pressed look.
class Button : public QAbstractButton {
    Q_OBJECT
public:
    enum class State { Normal, Highlighted, Selected, Disabled };
    enum class Alignment { Left, Center, Right };

    explicit Button(QWidget* parent = nullptr);

    virtual void setTitle(const QString& title, State state = State::Normal);
    virtual QString title(State state = State::Normal) const;
    virtual void setTitleColor(const QColor& color, State state = State::Normal);
    virtual void setImage(const QPixmap& image, State state = State::Normal);
    virtual QPixmap image(State state = State::Normal) const;
    void setBackgroundImage(const QPixmap& image, State state = State::Normal);
    QPixmap backgroundImage(State state = State::Normal) const;
    void setBackgroundColor(const QColor& color, State state = State::Normal);

    QFont titleFont() const { return m_titleFont; }
    void setTitleFont(const QFont& font);
    void setContentHorizontalAlignment(Alignment alignment);
    void setContentEdgeInsets(const QMargins& insets);
    void setCornerRadius(qreal radius);
    void setAdjustsImageWhenHighlighted(bool adjusts) { m_adjustsImage = adjusts; }

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);

    // The look of the state the button is in now.
    State currentState() const;
    QString currentTitle() const;
    QPixmap currentImage() const;
    QPixmap currentBackgroundImage() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    template <class T> T lookup(const QHash<State, T>& table, State state) const;
    QRect contentRect() const;

    QHash<State, QString> m_titles;
    QHash<State, QColor> m_titleColors;
    QHash<State, QPixmap> m_images;
    QHash<State, QPixmap> m_backgrounds;
    QHash<State, QColor> m_backgroundColors;
    QFont m_titleFont;
    Alignment m_alignment = Alignment::Center;
    QMargins m_insets;
    qreal m_cornerRadius = 0;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_adjustsImage = true;
};

} // namespace platform
