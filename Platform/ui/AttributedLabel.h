#pragma once

#include "Platform/ui/Palette.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

namespace platform {

// A text with runs of their own colour: one font, one base colour, and coloured ranges (in UTF-16
// units) over it.
struct AttributedText {
    struct Run {
        qsizetype start = 0;
        qsizetype length = 0;
        QColor color;
        bool operator==(const Run&) const = default;
    };
    QString text;
    QFont font;
    QColor color = platform::palette::kBlack;
    QList<Run> runs;
    Qt::Alignment alignment = Qt::AlignLeft;

    // The colour the character at `index` is drawn in.
    QColor colorAt(qsizetype index) const;
};

// A label that draws an attributed text, wrapped to its width, from its top left. The text is always
// drawn as it is: nothing in it is read as markup or a link.
class AttributedLabel final : public QWidget {
public:
    explicit AttributedLabel(QWidget* parent = nullptr);

    void setAttributedText(const AttributedText& text);
    const AttributedText& attributedText() const { return m_text; }
    QString text() const { return m_text.text; }
    // The height the text takes wrapped at `width`.
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AttributedText m_text;
};

} // namespace platform
