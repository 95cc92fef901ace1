#pragma once

// TableViewCell.h alone does not compile: its inline tableView() needs the complete TableView.
#include "Controllers/Base/Palette.h"
#include "Platform/ui/TableView.h"

#include <QColor>
#include <QPointer>
#include <optional>

namespace platform {
class GestureRecognizer;
class LongPressGestureRecognizer;
} // namespace platform

class BaseTableCellDelegate {
public:
    virtual ~BaseTableCellDelegate() = default;
    virtual void cellImageViewLongPressAtIndexPath(const platform::IndexPath& indexPath) { (void)indexPath; }
};

// The plain row of the search results and of the group, chatroom and contact lists: a 34-point picture
// at the left, the text beside it and a hairline along the bottom. A long press reaches the delegate
// with the row's index path when both are set.
class BaseTableViewCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static inline const QColor kBottomLineColor = Palette::withAlpha(Palette::kCellLine, 178);

    explicit BaseTableViewCell(
        Style style = Style::Default, const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    // Not owned; the delegate is forgotten when it is a QObject that goes.
    void setDelegate(BaseTableCellDelegate* delegate);
    BaseTableCellDelegate* delegate() const;
    std::optional<platform::IndexPath> indexPath;
    QWidget* bottomLineView() const { return m_bottomLineView; }
    platform::LongPressGestureRecognizer* longPressRecognizer() const { return m_longPress; }

    void layoutSubviews() override;

private:
    void headerLongPress(platform::GestureRecognizer* recognizer);

    QWidget* m_bottomLineView;
    platform::LongPressGestureRecognizer* m_longPress;
    BaseTableCellDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
};
