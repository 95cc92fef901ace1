#pragma once

#include <QString>
#include <cstddef>

// What a message screen about an order says for what it sends: its title and the placeholder of the
// empty text. A kind the screen's table lacks has neither.
struct MessageScreenTexts {
    const char* title = nullptr;
    const char* placeholder = nullptr;

    // The kinds that change the order say the same on both message screens.
    static constexpr MessageScreenTexts cancel() { return { "取消订单", "请填写取消订单理由" }; }
    static constexpr MessageScreenTexts refuseRefund() { return { "拒绝退款", "请填写拒绝退款理由" }; }

    QString titleText() const { return QString::fromUtf8(title); }
    QString placeholderText() const { return QString::fromUtf8(placeholder); }
};

// A screen's table: what it says for each kind of message it sends.
struct MessageScreenTextsRow {
    unsigned kind;
    MessageScreenTexts texts;
};

template <std::size_t N>
constexpr MessageScreenTexts messageScreenTextsOf(const MessageScreenTextsRow (&table)[N], unsigned kind)
{
    for (const MessageScreenTextsRow& row : table)
        if (row.kind == kind)
            return row.texts;
    return {};
}
