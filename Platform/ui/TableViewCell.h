#pragma once

#include "Platform/ui/Palette.h"

#include <QColor>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace platform {

class TableView;

// One row of a table view. Subclasses lay their own widgets out in contentView(); the built-in styles
// give a text label, a detail label and an image view, made on first use. A cell with a reuse
// identifier is kept by its table when it leaves the screen and handed out again by
// TableView::dequeueReusableCell, after prepareForReuse().
class TableViewCell : public QWidget {
    Q_OBJECT
public:
    enum class Style { Default, Value1, Value2, Subtitle };
    enum class SelectionStyle { None, Blue, Gray, Default };
    enum class AccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };

    explicit TableViewCell(
        Style style = Style::Default, const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
    ~TableViewCell() override;

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    Style style() const { return m_style; }
    QWidget* contentView() const { return m_contentView; }
    QLabel* textLabel();
    QLabel* detailTextLabel();
    QLabel* imageView();

    void setSelectionStyle(SelectionStyle style) { m_selectionStyle = style; }
    SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setAccessoryType(AccessoryType type);
    AccessoryType accessoryType() const { return m_accessoryType; }
    // The cell takes the view over; the previous accessory view is deleted.
    void setAccessoryView(QWidget* view);
    QWidget* accessoryView() const { return m_accessoryView; }
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return m_background; }
    void setSelectedBackgroundColor(const QColor& color);
    // The colour of the check mark and the detail button; the system blue when none is set.
    void setTintColor(const QColor& color);
    QColor tintColor() const;
    // Where the bottom hairline starts; negative keeps the table's setting.
    void setSeparatorInset(int left);

    virtual void setSelected(bool selected, bool animated = false);
    bool isSelected() const { return m_selected; }
    virtual void setHighlighted(bool highlighted, bool animated = false);
    bool isHighlighted() const { return m_highlighted; }

    // Called before the table hands the cell out again for another row.
    // In a table's several-choice editing: the content moves right for a check circle, drawn filled
    // while the row is chosen.
    void setEditing(bool editing);
    bool isEditing() const { return m_editing; }
    static constexpr int kEditingIndent = 38;

    virtual void prepareForReuse();
    // Places the content view, the accessory and the built-in labels; runs on every resize.
    virtual void layoutSubviews();

    TableView* tableView() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TableView;
    void setSeparators(bool bottom, int bottomInset, bool topLine, const QColor& color);
    QLabel* makeLabel();
    void paintAccessory(QPainter& painter);
    int accessoryWidth() const;

    Style m_style;
    bool m_subtitleShown = false;
    QString m_reuseIdentifier;
    QWidget* m_contentView;
    QLabel* m_textLabel = nullptr;
    QLabel* m_detailTextLabel = nullptr;
    QLabel* m_imageView = nullptr;
    QPointer<QWidget> m_accessoryView;
    AccessoryType m_accessoryType = AccessoryType::None;
    SelectionStyle m_selectionStyle = SelectionStyle::Default;
    QColor m_background { platform::palette::kWhite };
    QColor m_selectedBackground = platform::palette::kSelectedGrey;
    QColor m_tint;
    bool m_selected = false;
    bool m_editing = false;
    bool m_highlighted = false;
    int m_ownSeparatorInset = -1;
    QWidget* m_bottomLine;
    QWidget* m_topLine;
    int m_tableSeparatorInset = 15;
    // Set by the table: whether the table made itself the cell's owner when it first got it.
    bool m_ownedByTable = false;
    bool m_adopted = false;
    QPointer<TableView> m_tableView;
};

} // namespace platform
