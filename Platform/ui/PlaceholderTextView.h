#pragma once

#include <QTextEdit>
#include <functional>

namespace platform {

// A multi-line plain text input that shows a grey hint while empty. Every change a person makes
// (typing, deleting, pasting, the Return key, input methods) is first offered to `shouldChangeText`
// as the replaced range of the old text and its replacement; a refused change leaves text and cursor
// as they were. The Return key offers "\n" and inserts nothing unless allowed; with
// `enablesReturnKeyAutomatically` it does nothing at all while the text is empty.
class PlaceholderTextView : public QTextEdit {
    Q_OBJECT
public:
    using ChangeFilter = std::function<bool(int position, int length, const QString& replacement)>;

    explicit PlaceholderTextView(QWidget* parent = nullptr);

    void setPlaceholder(const QString& hint) { setPlaceholderText(hint); }
    QString text() const { return toPlainText(); }
    void setText(const QString& text);

    void setShouldChangeText(ChangeFilter filter) { m_filter = std::move(filter); }
    void setEnablesReturnKeyAutomatically(bool enables) { m_returnNeedsText = enables; }
    void setBorder(const QColor& color, qreal width, qreal radius);

    // The height the view needs to show all its text at its current width, rounded up to a point.
    int contentHeight() const;

signals:
    void willBeginEditing();
    void didBeginEditing();
    void didEndEditing();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void guarded(const std::function<void()>& edit);

    ChangeFilter m_filter;
    bool m_returnNeedsText = false;
    QColor m_borderColor = Qt::transparent;
    qreal m_borderWidth = 0;
    qreal m_radius = 0;
};

} // namespace platform
