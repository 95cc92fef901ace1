#pragma once

#include "Controllers/Base/Palette.h"
#include "Platform/ui/PlaceholderTextView.h"

#include <QColor>

// A text view that shows its placeholder as its own text, in the placeholder colour, while it holds
// nothing. text() never gives the placeholder.
class EMTextView final : public platform::PlaceholderTextView {
    Q_OBJECT
public:
    explicit EMTextView(QWidget* parent = nullptr);

    QString text() const;
    // An empty text changes nothing.
    void setText(const QString& text);
    void setTextColor(const QColor& color);
    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString& placeholder);
    QColor placeholderColor() const { return m_placeholderColor; }
    void setPlaceholderColor(const QColor& color) { m_placeholderColor = color; }
    // The colour the text is drawn in now.
    QColor displayedColor() const { return m_displayedColor; }
    bool isPlaceholderShown() const;

    void startEditing();
    void finishEditing();

private:
    void display(const QString& text, const QColor& color);

    QString m_placeholder;
    QColor m_placeholderColor { Palette::kSilver };
    QColor m_realTextColor { Palette::kBlack };
    QColor m_displayedColor { Palette::kBlack };
};
