#pragma once

#include "Controllers/Base/Palette.h"
#include "Platform/ui/TableViewCell.h"

#include <QColor>
#include <QLabel>

// A notice of the message centre: its text, when it was sent, and a "新消息" badge while unread.
class MessageCenterCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "cell";
    static constexpr auto kBadgeText = "新消息";
    static constexpr int kMessageFontSize = 17;
    static constexpr int kMaxTextHeight = 1000;
    static inline const QColor kTextColor = Palette::kBlack;
    static inline const QColor kReadTextColor = Palette::kLightGrey;

    explicit MessageCenterCell(QWidget* parent = nullptr);

    // The height a notice's text needs in the row.
    static int messageHeight(const QString& text);

    void setMessageStr(const QString& text);
    void setDateStr(const QString& text);
    void setFlagStr(int read);

    QLabel* messageLabel() const { return m_messageLabel; }
    QLabel* dateLabel() const { return m_dateLabel; }
    QLabel* badgeLabel() const { return m_badgeLabel; }

private:
    QLabel* m_messageLabel;
    QLabel* m_dateLabel;
    QLabel* m_badgeLabel;
};
